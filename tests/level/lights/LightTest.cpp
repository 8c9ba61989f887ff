/*
 * Checks lights on their own, without a grid: falloff, bounds, the changed flag, portal lights,
 * creation from a model's record and the parameters handed to the lighting. Rooms come from side
 * functions that read two globals, so a test moves a light or door to another room by setting a
 * global. Those globals and the static changed flag outlive a test, so each test sets the ones it
 * relies on first.
 */
#include "level/lights/EILight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

short gRoom = 0;
short gOtherRoom = 0;

void ThisSide(unsigned int, bool, short& location, short& room)
{
    location = 0;
    room = gRoom;
}

void OtherSide(unsigned int, bool, short& location, short& room)
{
    location = 0;
    room = gOtherRoom;
}

// A door: this side and other side by the two globals, turned by its matrix.
class Door : public EInstance
{
public:
    void GetOrient(EMat4& orient) const override { orient = mOrient; }
    EMat4 mOrient;
};

} // namespace

TEST(Light, FullIntensityFallsOffWithTheGroundDistance)
{
    // The falloff is (end / (4 x distance)) squared, with the end at its default of 20. At 10
    // units that is (20 / 40) squared = 0.25.
    struct Case
    {
        float intensity;
        float distance;
        float expected;
    } const cases[] = {
        {0.0f, 5.0f, 0.5f}, // an intensity of 0 counts as 0.5: (20 / 20)^2 x 0.5
        {1.0f, 2.0f, 1.0f}, // (20 / 8)^2 = 6.25, limited to 1
        {1.0f, 10.0f, 0.25f},
        {3.0f, 0.0f, 3.0f}, // at the light itself: no falloff and no limit
    };
    for (const Case& c : cases)
    {
        EIPointLight light;
        light.SetIntensity(c.intensity);
        // No case expects -1, so a call that left the result unwritten would fail.
        float out = -1.0f;
        // The height does not count.
        light.CalcFullIntensityLightOnPoint(EVec3(c.distance, 0, 7), out);
        EXPECT_FLOAT_EQ(out, c.expected) << c.intensity << " at " << c.distance;
    }
}

TEST(Light, OnlyAMoveToAnotherTileOrRoomRaisesTheChangedFlag)
{
    gRoom = 2;
    EIPointLight light;
    light.RegisterThisSideFn(0, ThisSide);
    // This first placing may raise the flag itself, so it is lowered before the moves under test.
    light.SetPosition(EVec3(3.9f, 1.5f, 0));
    EILight::SetHaveLightsChanged(false);
    // From 3.9 to 3.2 and from 1.5 to 1.1 the light stays in tile (3, 1), and the new height does
    // not count. The step to 4.1 enters tile 4.
    light.SetPosition(EVec3(3.2f, 1.1f, 5));
    EXPECT_FALSE(EILight::HaveLightsChanged());
    light.SetPosition(EVec3(4.1f, 1.1f, 5));
    EXPECT_TRUE(EILight::HaveLightsChanged());
    EILight::SetHaveLightsChanged(false);
    // The position stays the same from here on. SetPosition asks the side function for the room
    // again, and the change from 2 to 3 is enough to raise the flag.
    gRoom = 3;
    light.SetPosition(EVec3(4.1f, 1.1f, 5));
    EXPECT_TRUE(EILight::HaveLightsChanged());
    EILight::SetHaveLightsChanged(false);
}

// The box reaches 20 units from the position on each axis, which would put the top at 23. Because
// the light points down, the top is cut to its own height of 3.
TEST(Light, ASpotLightPointingDownEndsItsBoxAtItsPosition)
{
    EISpotLight light;
    light.SetPositionField(EVec3(1, 2, 3));
    light.SetDirection(EVec3(0, 0, -1));
    light.Setup();
    const EBound3& box = light.GetBounds();
    EXPECT_EQ(box.min, EVec3(-19, -18, -17));
    EXPECT_EQ(box.max, EVec3(21, 22, 3));
    EXPECT_NEAR(light.GetCosOuter(), std::cos(22.5f * 3.14159265f / 180.0f), 1e-6f);
    EXPECT_NEAR(light.GetCosInner(), std::cos(15.0f * 3.14159265f / 180.0f), 1e-6f);
    // Pointing up, the other end of z is cut.
    light.SetDirection(EVec3(0, 0, 1));
    // Setup starts from the full reach again: the top returns to 3 + 20 = 23 and does not keep the
    // earlier cut.
    light.Setup();
    EXPECT_EQ(light.GetBounds().min.z, 3.0f);
    EXPECT_EQ(light.GetBounds().max.z, 23.0f);
}

TEST(Light, LightsWithoutFalloffAndAmbientLightsReachEverywhere)
{
    EIAmbLight ambient;
    ambient.Init();
    // The largest float is about 3.4e38, so these limits test for a box without bounds and do not
    // fix its exact value.
    EXPECT_GT(ambient.GetBounds().max.x, 3e38f);
    EXPECT_LT(ambient.GetBounds().min.z, -3e38f);
    EIPointLight point;
    point.SetFalloff(1, 2, false);
    point.Init();
    EXPECT_GT(point.GetBounds().max.y, 3e38f);
    EXPECT_TRUE(ambient.GetFlags() & EInstance::kInstLight);
}

TEST(Light, APortalLightBetweenOneRoomLightsNothing)
{
    Door door;
    door.RegisterThisSideFn(0, ThisSide);
    door.RegisterOtherSideFn(0, OtherSide);
    door.SetPortalSize(3);
    gRoom = 4;
    gOtherRoom = 4;
    EIPortalPointLight light;
    light.SetColor(EVec3(1, 1, 1));
    light.SetPortal(&door, false);
    EXPECT_FALSE(light.IsEnabled());
    EVec3 direction;
    EVec3 position;
    // The 9s show that a light that is off writes black over the caller's colour and does not
    // leave it untouched.
    EVec3 colour(9, 9, 9);
    float range = 0;
    light.LightingParameters(direction, range, position, colour);
    EXPECT_EQ(colour, EVec3(0, 0, 0));
    // A large door of an indoor room.
    EXPECT_FLOAT_EQ(light.GetFalloffEnd(), 24.0f);
    // The range is a quarter of the falloff end, 24 / 4 = 6, and is given even while the light is
    // off. The lumina is the range squared times the intensity, 36 x 0.4.
    EXPECT_FLOAT_EQ(range, 6.0f);
    EXPECT_FLOAT_EQ(light.GetLumina(), 36.0f * 0.4f);

    // The rooms are looked up when the light is asked, so it comes on without another SetPortal.
    // White times the intensity of 0.4 gives the colour below.
    gOtherRoom = 0;
    EXPECT_TRUE(light.IsEnabled());
    light.LightingParameters(direction, range, position, colour);
    EXPECT_EQ(colour, EVec3(0.4f, 0.4f, 0.4f));
}

TEST(Light, APortalLightStandsOffItsPortalOnItsSide)
{
    Door door;
    door.mOrient.Translate(EVec3(10, 20, 0));
    door.SetPortalSize(2);
    door.RegisterThisSideFn(0, ThisSide);
    door.RegisterOtherSideFn(0, OtherSide);
    gRoom = 0;
    gOtherRoom = 5;
    EIPortalPointLight light;
    light.SetPortal(&door, false);
    EVec3 position;
    light.GetPosition(position);
    // The light stands 0.8 from the door along y, on the positive side here and on the negative
    // side when flipped.
    EXPECT_EQ(position, EVec3(10, 20.8f, 0));
    EXPECT_FLOAT_EQ(light.GetFalloffEnd(), 6.0f);
    EXPECT_FLOAT_EQ(light.GetIntensity(), 0.22f);
    // Flipped, it lights the other side from the other side's room.
    light.SetPortal(&door, true);
    light.GetPosition(position);
    EXPECT_EQ(position, EVec3(10, 19.2f, 0));
    EXPECT_EQ(light.GetRoomId(), 5);
    // The same door gives a falloff end of 6 when its light is in room 0 and 8 when it is in room
    // 5.
    EXPECT_FLOAT_EQ(light.GetFalloffEnd(), 8.0f);
}

// Kinds 0 to 3 each give their own class, and the exact type is compared, so a derived class would
// not pass. Kind 5 gives null, which a caller has to expect. The caller owns the light that is
// returned.
TEST(Light, CreateLightMakesTheKindOfTheModelsRecord)
{
    TavsLightInfo info;
    TavsLightInfoEx placement;
    placement.transform.Translate(EVec3(1, 2, 3));
    info.colour = EVec3(0.5f, 0.25f, 1);
    info.intensity = 0.75f;
    struct Case
    {
        unsigned short kind;
        const ETypeInfo* type;
    } const cases[] = {{0, &EIPointLight::m_typeInfo},
                       {1, &EIDirLight::m_typeInfo},
                       {2, &EISpotLight::m_typeInfo},
                       {3, &EIAmbLight::m_typeInfo},
                       {5, nullptr}};
    for (const Case& c : cases)
    {
        info.kind = c.kind;
        std::unique_ptr<EILight> light(EILight::CreateLight(info, placement));
        if (!c.type)
        {
            EXPECT_EQ(light, nullptr);
            continue;
        }
        ASSERT_NE(light, nullptr);
        EXPECT_TRUE(light->IsExactType(c.type));
        EXPECT_EQ(light->GetColor(), info.colour);
        EXPECT_FLOAT_EQ(light->GetIntensity(), 0.75f);
        EXPECT_TRUE(light->GetEnabledField());
        EXPECT_FALSE(light->GetUseScaleIntensity());
        if (c.kind == 0)
        {
            // Row 3 of the matrix holds the translation, so the placement's position must arrive
            // in the light's local transform.
            EXPECT_EQ(static_cast<EIPointLight*>(light.get())->GetLocalTransform().GetRow(3), EVec3(1, 2, 3));
        }
    }
}

TEST(Light, APointLightsColourTakesItsIntensityScaleUnlessItIsNeutral)
{
    EIPointLight light;
    light.SetColor(EVec3(1, 1, 1));
    light.SetIntensity(0.5f);
    EVec3 direction;
    EVec3 position;
    EVec3 colour;
    float range = 0;
    light.LightingParameters(direction, range, position, colour);
    EXPECT_EQ(colour, EVec3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(range, 5.0f);
    // A scale of all zeros counts as no scale and does not turn the light black.
    light.SetIntensityScale(EVec3(0, 0, 0));
    light.LightingParameters(direction, range, position, colour);
    EXPECT_EQ(colour, EVec3(0.5f, 0.5f, 0.5f));
    // One non-zero component is enough for the scale to apply: 1 x 0.5 x 2 = 1 in x, 0.5 in y, and
    // the zero now does put out z.
    light.SetIntensityScale(EVec3(2, 1, 0));
    light.LightingParameters(direction, range, position, colour);
    EXPECT_EQ(colour, EVec3(1, 0.5f, 0));
}
