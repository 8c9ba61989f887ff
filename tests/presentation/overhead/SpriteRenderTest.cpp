// The overhead sprite of an object: what the slot's index picks (numbers,
// wishes, type icons, table sprites), the skill meter's states and pop-in,
// the manager's order of removal and rebuild, and the quads drawn.
#include "engine/formats/graphics/ERModel.h"
#include "presentation/house/EHouse.h"
#include "presentation/overhead/ESpriteRender.h"
#include "presentation/overhead/ESpriteRenderMan.h"
#include "render/context/EDL.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/chunk/ObjectDbLayout.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/presentation/overhead/OverheadFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

using namespace overheadtest;
using modelworld::Id;

// Shared ground for the sprite tests: a model world, the scripted services, a meter model on
// request and a way to let time pass.
class Sprites : public modelworld::ModelWorld
{
protected:
    // The meter model: a fill and a shell sub-model.
    ERModel* AddMeter()
    {
        tavsdisc::ModelDesc desc = Parts({"METER_FILL"});
        // A copy of the first sub-model serves as the shell, so drawing the meter gives two
        // matrices, the fill's and the shell's.
        desc.subModels.push_back(desc.subModels.front());
        // The bounds are worked out again because the list of sub-models has changed.
        tavsdisc::ComputeModelBounds(desc);
        return AddModel(ESpriteRender::kMeterModelName, desc);
    }

    // Frames of dt seconds until `seconds` have passed.
    static void Run(ESpriteRender& sprite, Services& services, float seconds, float dt = 0.01f)
    {
        services.dt = dt;
        // The slack keeps rounding in the sum from adding a frame at the end. When seconds equals
        // dt, exactly one update runs.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            sprite.UpdateSkillMeter();
    }

    Services services;
};

// Style, sprite index and custom picture go into the slot; the rest is what the sprite must
// choose. A number uses the tens and ones shaders and leaves main at 0, a picture does the
// opposite.
struct Pick
{
    const char* name;
    unsigned int style;
    int sprite;
    int custom;
    unsigned int main;
    unsigned int tens;
    unsigned int ones;
    EVec2 size;
    EVec3 offset;
};

class SpritePicks : public Sprites, public testing::WithParamInterface<Pick>
{
};

TEST_P(SpritePicks, ChooseTheirPicturesAndPlace)
{
    const Pick& pick = GetParam();
    // Row 300 has a picture. Row 301 has a size and place but shader 0, to show that the no-sprite
    // picture still uses the row's own layout.
    services.rows[300] = SpriteTableRow{300, 0xABCD, true, {EVec2(0.3f, 0.4f), EVec3(0.1f, 0.2f, 0.9f)}};
    services.rows[301] = SpriteTableRow{301, 0, true, {EVec2(0.5f, 0.5f), EVec3(0.0f, 0.0f, 1.0f)}};
    Thing thing;
    thing.Slot().SetStyle(pick.style);
    thing.Slot().SetSprite(pick.sprite, 1, false);
    thing.Slot().SetCustomSprite(pick.custom);
    ESpriteRender sprite(&thing);
    // SetSprite has to clear this mark, which tells the manager that the sprite needs building.
    sprite.MarkAsNew();
    sprite.SetSprite();
    EXPECT_FALSE(sprite.IsNew());
    EXPECT_EQ(sprite.GetMainShaderId(), pick.main);
    EXPECT_EQ(sprite.GetTensShaderId(), pick.tens);
    EXPECT_EQ(sprite.GetOnesShaderId(), pick.ones);
    EXPECT_EQ(sprite.GetData(0).size, pick.size);
    EXPECT_EQ(sprite.GetData(0).offset, pick.offset);
    EXPECT_EQ(sprite.GetData(0).colour, EVec4(1.0f, 1.0f, 1.0f, 1.0f));
}

// Sizes are half extents: a quad reaches this far from its centre to either side, so an icon is
// 0.4 across and a digit 0.06 wide.
const EVec2 kIcon(0.2f, 0.2f);
const EVec3 kIconAt(0.0f, 0.0f, 0.65f);
const EVec2 kDigit(0.03f, 0.0875f);
const EVec3 kDigitAt(0.0f, 0.0f, 0.8f);

// Indices 1000 to 1099 show the numbers 0 to 99: 1042 takes the digits 4 and 2, and 1100 is no
// number and has no row either. The wish and custom styles are tested before the index, so 1042 as
// a wish is a shader id and a custom sprite ignores its 300.
INSTANTIATE_TEST_SUITE_P(
    Indices, SpritePicks,
    testing::Values(
        Pick{"FortyTwo", 0, 1042, 0, 0, Id("SEVEN_SEGMENT_4"), Id("SEVEN_SEGMENT_2"), kDigit, kDigitAt},
        Pick{"Zero", 0, 1000, 0, 0, Id("SEVEN_SEGMENT_0"), Id("SEVEN_SEGMENT_0"), kDigit, kDigitAt},
        Pick{"NinetyNine", 0, 1099, 0, 0, Id("SEVEN_SEGMENT_9"), Id("SEVEN_SEGMENT_9"), kDigit, kDigitAt},
        Pick{"WishIconIsItsOwnPicture", SpriteSlot::kWishIcon, 0x5151, 0, 0x5151, 0, 0, kIcon, kIconAt},
        Pick{"WishZeroShowsNoSprite", SpriteSlot::kWishIcon, 0, 0, Id("SHD_____"), 0, 0, kIcon, kIconAt},
        Pick{"WishOfANumberIsAWish", SpriteSlot::kWishIcon, 1042, 0, 1042, 0, 0, kIcon, kIconAt},
        Pick{"TableRow", 0, 300, 0, 0xABCD, 0, 0, EVec2(0.3f, 0.4f), EVec3(0.1f, 0.2f, 0.9f)},
        Pick{"TableRowWithoutPicture", 0, 301, 0, Id("SHD_____"), 0, 0, EVec2(0.5f, 0.5f), EVec3(0.0f, 0.0f, 1.0f)},
        Pick{"NoRowDrawsNothing", 0, 302, 0, 0, 0, 0, EVec2(), EVec3()},
        Pick{"PastTheNumbers", 0, 1100, 0, 0, 0, 0, EVec2(), EVec3()},
        Pick{"CustomPicture", SpriteSlot::kCustomSprite, 300, 0x7777, 0x7777, 0, 0, kIcon, kIconAt},
        Pick{"CustomWithoutPicture", SpriteSlot::kCustomSprite, 300, 0, Id("SHD_____"), 0, 0, kIcon, kIconAt}),
    [](const testing::TestParamInfo<Pick>& row) { return row.param.name; });

// A type's icon: a person's thumbnail or the no-sprite picture; an object's
// own picture, else the first of a sibling under the same master.
TEST_F(Sprites, TypeIconsFallBackAsTheirKindAllows)
{
    // Builds a selector with just its type filled in, stored big-endian at the type's place in the
    // definition block. The selector takes over the block.
    auto kind = [](short type) {
        auto block = std::make_unique<ObjDefinitionBlock>();
        WriteU16BE(block->Bytes() + ObjDefinition::kTypeOffset, static_cast<unsigned short>(type));
        auto selector = std::make_unique<ObjSelector>();
        selector->SetOwnedDefinition(std::move(block));
        return selector;
    };
    // Type 2 is treated as a person and type 4 as an object, which decides the fallback that is
    // tried.
    auto person = kind(2);
    auto master = kind(4);
    auto part = kind(4);
    auto stranger = kind(4);
    part->mpMaster = master.get();
    // The stranger stands first and has a picture, so a search that forgot to compare masters
    // would return 0x11 and fail.
    services.folder = {stranger.get(), part.get(), master.get()};
    services.typeShaders[stranger.get()] = 0x11;
    services.typeShaders[master.get()] = 0x22;

    // Makes a new object and sprite for each question, so no choice carries over from the one
    // before.
    auto icon = [&](ObjSelector* type) {
        Thing thing;
        thing.Slot().SetSprite(type);
        ESpriteRender sprite(&thing);
        sprite.SetSprite();
        EXPECT_EQ(sprite.GetData(0).size, kIcon);
        return sprite.GetMainShaderId();
    };
    EXPECT_EQ(icon(person.get()), Id("SHD_____"));
    services.thumbnail = 0x99;
    EXPECT_EQ(icon(person.get()), 0x99u);
    EXPECT_EQ(icon(master.get()), 0x22u);
    EXPECT_EQ(icon(part.get()), 0x22u) << "the part borrows its master's";
    // Now the part's whole family has no picture, while the stranger still has one.
    services.typeShaders.erase(master.get());
    EXPECT_EQ(icon(part.get()), Id("SHD_____")) << "the stranger's picture is not borrowed";
    EXPECT_EQ(icon(nullptr), Id("SHD_____"));
}

// The balloon behind the sprite and the sign over it come from the table.
TEST_F(Sprites, SecondAndThirdSpritesComeFromTheTable)
{
    // The two table rows feed data 1 and data 2 of the sprite; data 0 belongs to the main picture
    // or number.
    services.rows[100] = SpriteTableRow{100, 0x1000, true, {EVec2(0.5f, 0.6f), EVec3(0.0f, 0.0f, 0.7f)}};
    services.rows[5] = SpriteTableRow{5, 0x2000, true, {EVec2(0.1f, 0.1f), EVec3(0.0f, 0.0f, 0.75f)}};
    Thing thing;
    thing.Slot().SetSprite(1042, 1, false);
    thing.Slot().SetBalloonBackground(100, 5);
    ESpriteRender sprite(&thing);
    sprite.SetSprite();
    EXPECT_EQ(sprite.GetSecondShaderId(), 0x1000u);
    EXPECT_EQ(sprite.GetData(1).size, EVec2(0.5f, 0.6f));
    EXPECT_EQ(sprite.GetThirdShaderId(), 0x2000u);
    EXPECT_EQ(sprite.GetData(2).offset, EVec3(0.0f, 0.0f, 0.75f));

    // Both ways of having nothing: -1 asks for no balloon, and 77 asks for a row that is not in
    // the table. The rebuild must also clear what the first one set.
    thing.Slot().SetBalloonBackground(-1, 77);
    sprite.SetSprite();
    EXPECT_EQ(sprite.GetSecondShaderId(), 0u);
    EXPECT_EQ(sprite.GetThirdShaderId(), 0u) << "no row for 77";
}

// A type's icon in a balloon: the balloon is held while shown and let go
// with the sprite, as often as it was taken.
TEST_F(Sprites, BalloonBehindATypeIconIsReferencedAsOftenAsReleased)
{
    ERShader* balloon = AddShader("BALLOON", 0);
    // The world may hold references of its own, so the test compares with this starting count.
    const int before = balloon->GetNumRefs();
    services.rows[100] = SpriteTableRow{100, Id("BALLOON"), true, {EVec2(0.3f, 0.3f), EVec3(0.0f, 0.0f, 0.65f)}};
    Thing tav(true);
    // The cast picks the overload that takes a type. A null type shows the no-sprite picture, and
    // the balloon must still appear behind it.
    tav.Slot().SetSprite(static_cast<ObjSelector*>(nullptr));
    tav.Slot().SetBalloonBackground(100, -1);
    {
        ESpriteRender sprite(&tav);
        sprite.SetSprite();
        sprite.Update();
        EXPECT_EQ(balloon->GetNumRefs(), before + 1);
        // Building twice is where a reference could leak: without a release the count would now be
        // before + 2.
        sprite.SetSprite();
        sprite.Update();
        EXPECT_EQ(balloon->GetNumRefs(), before + 1) << "a rebuild lets the old reference go";
    }
    // The sprite has left its scope, and its destructor must have given back the last reference.
    EXPECT_EQ(balloon->GetNumRefs(), before);
}

// Waiting and shown are the meter states expected right after SetSprite and after the pop-in.
struct MeterFill
{
    const char* name;
    int index;
    float value;
    int waiting;
    int shown;
    EVec3 colour;
};

class MeterFills : public Sprites, public testing::WithParamInterface<MeterFill>
{
};

// An active slot in the meter style makes SetSprite start the meter by itself and tell the tav
// state 1, which sends the marker away.
TEST_P(MeterFills, FillAndColourTheMeter)
{
    const MeterFill& fill = GetParam();
    AddMeter();
    Thing tav(true);
    FakeTav display;
    services.tavs[&tav] = &display;
    tav.Slot().SetStyle(SpriteSlot::kSkillMeter);
    tav.Slot().SetSprite(fill.index, 1, false);
    tav.Slot().ActivateForever();
    ESpriteRender sprite(&tav);
    sprite.SetSprite();
    EXPECT_FLOAT_EQ(sprite.GetMeterValue(), fill.value);
    EXPECT_EQ(sprite.GetMeterState(), fill.waiting);
    EXPECT_EQ(display.state, 1);
    // Longer than the 0.3 seconds of waiting and the 0.3 of arriving together, so the meter has
    // settled.
    Run(sprite, services, 0.7f);
    EXPECT_EQ(sprite.GetMeterState(), fill.shown);
    EVec3 inner;
    EVec3 outer;
    // This overload returns the scale and fills in the two colours. The outer is 1.2 times the
    // inner, so a skill's blue comes to 1.2.
    EXPECT_FLOAT_EQ(sprite.UpdateSkillMeter(inner, outer), 1.0f);
    EXPECT_EQ(inner, fill.colour);
    EXPECT_EQ(outer, fill.colour * 1.2f);

    tav.Slot().Deactivate();
    sprite.SetSprite();
    EXPECT_EQ(display.state, 0) << "an inactive meter slot gives the marker back";
}

// Index 7 is a skill at 0.7. Index 13 is a repair, with the fill counted from 10: (13 - 10) / 10 =
// 0.3. The two kinds run through their own waiting and shown states, 3 to 1 and 4 to 2.
INSTANTIATE_TEST_SUITE_P(Indices, MeterFills,
                         testing::Values(MeterFill{"Skill", 7, 0.7f, 3, 1, EVec3(0.12f, 0.12f, 1.0f)},
                                         MeterFill{"Repair", 13, 0.3f, 4, 2, EVec3(0.25f, 0.6f, 0.25f)}),
                         [](const testing::TestParamInfo<MeterFill>& row) { return row.param.name; });

// From off, the meter first gives the marker 0.3 seconds to leave and holds no model meanwhile.
// While the marker is on its way back it has not yet arrived, so a new request skips the wait.
TEST_F(Sprites, MeterWaitsForTheMarkerFromOffButNotFromItsReturn)
{
    ERModel* meter = AddMeter();
    Thing tav(true);
    FakeTav display;
    services.tavs[&tav] = &display;
    ESpriteRender sprite(&tav);

    sprite.SetSkillMeterState(1);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kSkillWaiting);
    Run(sprite, services, 0.29f);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kSkillWaiting);
    EXPECT_EQ(sprite.GetMeterModel(), nullptr);
    EXPECT_EQ(display.meter, nullptr);
    // Brings the total to 0.31 seconds, just past the wait. The model and the attachment to the
    // tav come with the change of state.
    Run(sprite, services, 0.02f);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kSkillArriving);
    EXPECT_EQ(sprite.GetMeterModel(), meter);
    EXPECT_EQ(display.meter, &sprite);
    // The timer starts again for the arrival; time left over from the wait is not carried into it.
    EXPECT_FLOAT_EQ(sprite.GetMeterTimer(), 0.0f);

    // Removed while arriving: straight to the marker's return, detached.
    sprite.SetSkillMeterState(0);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kMarkerReturning);
    EXPECT_EQ(sprite.GetMeterModel(), nullptr);
    EXPECT_EQ(display.meter, nullptr);

    // Asked again during the return: model and attachment at once.
    sprite.SetSkillMeterState(1);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kSkillArriving);
    EXPECT_EQ(sprite.GetMeterModel(), meter);
    EXPECT_EQ(display.meter, &sprite);
    // One reference is there before the sprite takes any, the other is the sprite's. Dropping the
    // model on removal has to release it, or this would be 3.
    EXPECT_EQ(meter->GetNumRefs(), 2) << "one reference held, not two";
}

// The scale rises evenly to 1.5 at 0.21 seconds and falls evenly to 1 at 0.3. Half-way up, at
// 0.105, it is 0.75; half-way down, at 0.255, it is 1.25.
TEST_F(Sprites, PopInPeaksAtHalfAgainAndSettles)
{
    AddMeter();
    Thing tav(true);
    ESpriteRender sprite(&tav);
    sprite.SetSkillMeterState(1);
    // A single frame of 0.3 seconds is enough to end the wait, and the arrival then starts at time
    // 0.
    Run(sprite, services, 0.3f, 0.3f);
    ASSERT_EQ(sprite.GetMeterState(), ESpriteRender::kSkillArriving);
    EVec3 inner;
    EVec3 outer;
    const struct
    {
        float at;
        float scale;
    } curve[] = {{0.105f, 0.75f}, {0.21f, 1.5f}, {0.255f, 1.25f}};
    float now = 0.0f;
    for (const auto& point : curve)
    {
        // One frame as long as the gap to the next point, so the clock lands on that point without
        // summing many small steps.
        Run(sprite, services, point.at - now, point.at - now);
        now = point.at;
        EXPECT_NEAR(sprite.UpdateSkillMeter(inner, outer), point.scale, 1e-4f) << point.at;
    }
    Run(sprite, services, 0.3f - now, 0.3f - now);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kSkillShown);
    EXPECT_FLOAT_EQ(sprite.UpdateSkillMeter(inner, outer), 1.0f);
}

// Follows the way out: leaving for 0.3 seconds with the model still held, then the marker's return
// for another 0.3 without it, then off.
TEST_F(Sprites, ShownMeterFadesOutThenTheMarkerReturns)
{
    AddMeter();
    Thing tav(true);
    FakeTav display;
    services.tavs[&tav] = &display;
    ESpriteRender sprite(&tav);
    sprite.SetSkillMeterState(1);
    Run(sprite, services, 0.7f);
    ASSERT_EQ(sprite.GetMeterState(), ESpriteRender::kSkillShown);
    sprite.SetSkillMeterState(0);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kSkillLeaving);
    EXPECT_NE(sprite.GetMeterModel(), nullptr) << "the model leaves with the fade";
    sprite.SetSkillMeterState(0);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kSkillLeaving) << "a second removal changes nothing";
    Run(sprite, services, 0.31f);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kMarkerReturning);
    EXPECT_EQ(sprite.GetMeterModel(), nullptr);
    EXPECT_EQ(display.meter, nullptr);
    Run(sprite, services, 0.31f);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kMeterOff);

    // State 10 suppresses the meter. Taking that back leads through the marker's return and not
    // straight to off.
    sprite.SetSkillMeterState(10);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kMeterSuppressed);
    sprite.SetSkillMeterState(0);
    EXPECT_EQ(sprite.GetMeterState(), ESpriteRender::kMarkerReturning);
}

// An icon over a tav sends the marker away; without an active slot the
// meter goes and the marker comes back.
TEST_F(Sprites, UpdateTellsTheTavWhatShowsAboveIt)
{
    Thing tav(true);
    FakeTav display;
    services.tavs[&tav] = &display;
    // An active wish icon takes the place above the head, so Update reports state 10 to the tav
    // and the marker steps aside.
    tav.Slot().SetStyle(SpriteSlot::kWishIcon);
    tav.Slot().SetSprite(0x5151, 1, false);
    tav.Slot().ActivateForever();
    ESpriteRender sprite(&tav);
    sprite.SetSprite();
    sprite.Update();
    EXPECT_EQ(display.state, 10);
    tav.Slot().Deactivate();
    sprite.Update();
    EXPECT_EQ(display.state, 0);

    Thing lamp;
    ESpriteRender other(&lamp);
    // The lamp gets the same display, so that a wrong call would be recorded; without it the empty
    // list would prove nothing.
    services.tavs[&lamp] = &display;
    display.states.clear();
    other.Update();
    EXPECT_TRUE(display.states.empty()) << "only persons tell their tav";
}

// The meter draws fill then shell while it shows, smaller over a tav that is
// not the selected one, and nothing while waiting, returning or for objects.
TEST_F(Sprites, MeterDrawsOnlyWhileItShowsAndSmallerOverOthers)
{
    ERModel* meter = AddMeter();
    Thing tav(true);
    ESpriteRender sprite(&tav);
    modelworld::CallLog rc;
    sprite.DrawSkillMeter(&rc);
    EXPECT_TRUE(rc.lightsSent.empty()) << "off";
    sprite.SetSkillMeterState(1);
    sprite.DrawSkillMeter(&rc);
    EXPECT_TRUE(rc.lightsSent.empty()) << "waiting for the marker";
    services.selected = &tav;
    // Takes the meter through waiting and arriving to shown, where its scale is 1 and the matrices
    // hold no pop-in.
    Run(sprite, services, 0.7f);
    sprite.SetSkillmeterValue(0.5f);
    sprite.DrawSkillMeter(&rc);
    ASSERT_EQ(rc.matrices.size(), 2u);
    const float k = meter->GetScale();
    // The fill shrinks in height with the value, here to half. The shell keeps the model's full
    // scale.
    EXPECT_FLOAT_EQ(rc.matrices[0].m[2][2], k * 0.5f) << "the fill is scaled by the value";
    EXPECT_FLOAT_EQ(rc.matrices[1].m[2][2], k);
    EXPECT_FLOAT_EQ(rc.matrices[1].m[3][2],
                    services.overheadPoint.z + SkillMeterParams::fTranslateZ + SkillMeterParams::fBobHeight);
    // With nobody selected the tav counts as one of the others, whose meter is drawn at 0.6 of the
    // size.
    services.selected = nullptr;
    rc.matrices.clear();
    sprite.DrawSkillMeter(&rc);
    ASSERT_EQ(rc.matrices.size(), 2u);
    EXPECT_FLOAT_EQ(rc.matrices[1].m[0][0], k * 0.6f) << "not the selected tav";

    Thing lamp;
    ESpriteRender objectSprite(&lamp);
    // The states run for an object as they do for a person; it is the drawing that refuses it.
    objectSprite.SetSkillMeterState(1);
    Run(objectSprite, services, 0.7f);
    rc.matrices.clear();
    objectSprite.DrawSkillMeter(&rc);
    EXPECT_TRUE(rc.matrices.empty()) << "only persons carry a meter";
}

// The tav's slot is an active skill meter, so building its sprite would tell the display state 1.
// An empty list of states therefore proves that the marked sprite was deleted before the rebuild
// could reach it.
TEST_F(Sprites, ManagerDeletesMarkedSpritesBeforeAnyRebuild)
{
    Thing tav(true);
    Thing lamp;
    FakeTav display;
    services.tavs[&tav] = &display;
    tav.Slot().SetStyle(SpriteSlot::kSkillMeter);
    tav.Slot().SetSprite(5, 1, false);
    tav.Slot().ActivateForever();
    {
        ESpriteRenderMan manager;
        ESpriteRender* first = manager.AddSprite(&tav);
        ESpriteRender* second = manager.AddSprite(&tav);
        manager.AddSprite(&lamp);
        EXPECT_EQ(manager.Count(), 3);

        // Marks a sprite for building and leaves the work to the manager's next pass.
        manager.SetSprite(&tav.Slot());
        EXPECT_TRUE(first->IsNew());
        EXPECT_FALSE(second->IsNew()) << "only the object's first sprite";

        // Marks both of the tav's sprites, as the count falls from 3 to 1. After the Update below,
        // first and second are gone and must not be used.
        manager.MarkSprite(&tav);
        manager.Update();
        EXPECT_EQ(manager.Count(), 1);
        EXPECT_EQ(manager.Find(&tav), nullptr);
        EXPECT_TRUE(display.states.empty()) << "the marked sprite was not rebuilt";

        manager.SetSprite(&lamp.Slot());
        ESpriteRender* kept = manager.Find(&lamp);
        EXPECT_TRUE(kept->IsNew());
        // The name tells half of it: this call also builds the sprites that are marked as new.
        manager.RemoveMarkedSprites();
        EXPECT_FALSE(kept->IsNew());
    }
    // The manager deleted the sprite it still held.
}

// The quads the sprites submit: two corners and a colour each.
class QuadLog : public modelworld::CallLog
{
public:
    // Frame memory without a device: a list of its own.
    QuadLog() { mpDL = new EDL; }
    ~QuadLog() override
    {
        delete mpDL;
        mpDL = nullptr;
    }
    void SpriteList(int n, const float* pos, const float*, const unsigned char* colours, const signed char*,
                    const unsigned char*) override
    {
        // The corners arrive four floats apart, so the second one starts at pos[4]. Colours are
        // bytes in the order red, green, blue, alpha, and the first corner's stand for the quad.
        ASSERT_EQ(n, 2);
        quads.push_back({EVec3(pos[0], pos[1], pos[2]), EVec3(pos[4], pos[5], pos[6]), colours[3], colours[0]});
    }
    struct Quad
    {
        EVec3 a;
        EVec3 b;
        unsigned char alpha;
        unsigned char red;
    };
    std::vector<Quad> quads;
};

// Adds what drawing needs: a selected window with a known view, a current house and a log for the
// quads.
class SpriteDraw : public Sprites
{
protected:
    void SetUp() override
    {
        Sprites::SetUp();
        mWindow.SetLookAt(EVec3(0.0f, -10.0f, 10.0f), EVec3(), EVec3(0.0f, 0.0f, 1.0f));
        // Selecting makes this the window whose axes the sprites use to face the camera. There is
        // no render context to pass.
        mWindow.Select(nullptr);
        mHouse = std::make_unique<EHouse>(EVec2(), 0, false);
        SetCurHouse(mHouse.get());
    }
    void TearDown() override
    {
        // The house stops being current before it is destroyed, so the global never points at a
        // deleted one.
        SetCurHouse(nullptr);
        mHouse.reset();
        Sprites::TearDown();
    }

    QuadLog mRc;
    E3DWindow mWindow;
    std::unique_ptr<EHouse> mHouse;
};

TEST_F(SpriteDraw, AnchorsAboveThePersonOrTheInstanceTowardsTheCamera)
{
    // Row 2 of the view matrix points towards the camera; the sprites are moved 0.125 along it.
    const EVec3 towards = mWindow.GetLookAt().GetRow(2) * 0.125f;
    Thing tav(true);
    tav.Slot().z = 0.25f;
    tav.Slot().ActivateForever();
    ESpriteRender sprite(&tav);
    sprite.DrawIntoOrderTable();
    // Over a person the slot's z is added to the overhead point: 1.5 + 0.25 = 1.75.
    EXPECT_EQ(sprite.GetPosition(), services.overheadPoint + EVec3(0.0f, 0.0f, 0.25f) + towards);
    // The entry points into the sprite itself, so the sprite must stay in place and alive until
    // the entry has been drawn.
    EXPECT_EQ(sprite.GetEntry().position, &sprite.GetPosition());

    Thing lamp;
    lamp.Slot().z = 1.75f;
    lamp.Slot().ActivateForever();
    ESpriteRender lampSprite(&lamp);
    lampSprite.DrawIntoOrderTable();
    // Over an object the slot's z is the height itself: the result is 1.75, and the instance
    // centre's own 0.5 is not added.
    EXPECT_EQ(lampSprite.GetPosition(), EVec3(services.instanceCentre.x, services.instanceCentre.y, 1.75f) + towards);

    Thing bare;
    bare.hasInstance = false;
    bare.Slot().ActivateForever();
    ESpriteRender bareSprite(&bare);
    bareSprite.DrawIntoOrderTable();
    EXPECT_EQ(bareSprite.GetEntry().position, nullptr) << "no instance, no filing";
}

TEST_F(SpriteDraw, NumbersDrawTwoDigitQuadsSideBySide)
{
    AddShader("SEVEN_SEGMENT_4", 0);
    AddShader("SEVEN_SEGMENT_2", 0);
    Thing lamp;
    lamp.Slot().SetSprite(1042, 1, false);
    lamp.Slot().ActivateForever();
    ESpriteRender sprite(&lamp);
    sprite.SetSprite();
    sprite.DrawDirectly(&mRc);
    ASSERT_EQ(mRc.quads.size(), 2u);
    const EMat4& look = mWindow.GetLookAt();
    const EVec3 right = look.GetRow(0);
    // From a digit's centre to its corner: half a width along the view's right axis and half a
    // height along its up axis.
    const EVec3 e = right * 0.03f + look.GetRow(1) * 0.0875f;
    const EVec3 anchor = EVec3(services.instanceCentre.x, services.instanceCentre.y, 0.0f) + look.GetRow(2) * 0.125f +
                         EVec3(0.0f, 0.0f, 0.8f);
    // The centres lie half a digit to the left and right of the anchor, so the two quads cover
    // -0.06 to 0 and 0 to 0.06 and touch in the middle.
    const EVec3 centres[2] = {anchor - right * 0.03f, anchor + right * 0.03f};
    for (int i = 0; i < 2; ++i)
    {
        const QuadLog::Quad& quad = mRc.quads[static_cast<size_t>(i)];
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(quad.a[c], (centres[i] + e)[c], 1e-5f) << i;
            EXPECT_NEAR(quad.b[c], (centres[i] - e)[c], 1e-5f) << i;
        }
        EXPECT_EQ(quad.alpha, 255);
    }
}

// The balloon goes behind a number as behind a picture: its passes are
// flagged and it is pushed by its shader's sort offset towards the camera.
TEST_F(SpriteDraw, ABalloonIsDrawnBehindANumber)
{
    AddShader("SEVEN_SEGMENT_4", 0);
    AddShader("SEVEN_SEGMENT_2", 0);
    // The 50 is the sort offset, which moves the balloon by 0.5 along the view axis.
    ERShader* balloon = AddShader("BALLOON", 0, "none", 50);
    services.rows[100] = SpriteTableRow{100, Id("BALLOON"), true, {EVec2(0.3f, 0.3f), EVec3(0.0f, 0.0f, 0.7f)}};
    Thing lamp;
    lamp.Slot().SetSprite(1042, 1, false);
    lamp.Slot().SetBalloonBackground(100, -1);
    lamp.Slot().ActivateForever();
    ESpriteRender sprite(&lamp);
    sprite.SetSprite();
    // SetSprite picks the shader ids; the balloon's shader is held once Update has run, which has
    // to come before drawing.
    sprite.Update();
    sprite.DrawDirectly(&mRc);
    ASSERT_EQ(mRc.quads.size(), 3u) << "the balloon, then the two digits";
    const EMat4& look = mWindow.GetLookAt();
    const EVec3 anchor = EVec3(services.instanceCentre.x, services.instanceCentre.y, 0.0f) + look.GetRow(2) * 0.125f;
    const EVec3 centre = (mRc.quads[0].a + mRc.quads[0].b) * 0.5f;
    // Together with the 0.125 in the anchor, the balloon ends up 0.625 along the view axis, at the
    // height its table row gives.
    const EVec3 expected = anchor + EVec3(0.0f, 0.0f, 0.7f) + look.GetRow(2) * 0.5f;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(centre[c], expected[c], 1e-5f) << c;
    for (const EShaderRenderPassDef& pass : balloon->GetShader()->GetDef().passes)
        EXPECT_NE(pass.passFlags & 0x10u, 0u);
}

TEST_F(SpriteDraw, AnIconTakesTheSlotsSizeAndAlpha)
{
    AddShader("ICON", 0);
    services.rows[300] = SpriteTableRow{300, Id("ICON"), true, {EVec2(0.2f, 0.1f), EVec3(0.0f, 0.0f, 0.5f)}};
    Thing lamp;
    lamp.Slot().SetSprite(300, 1, false);
    lamp.Slot().ActivateForever();
    ESpriteRender sprite(&lamp);
    sprite.SetSprite();
    sprite.Update();
    sprite.DrawDirectly(&mRc);
    ASSERT_EQ(mRc.quads.size(), 1u);
    const QuadLog::Quad& quad = mRc.quads[0];
    EXPECT_EQ(quad.red, 255);
    // Half of the diagonal between the two corners. Its products with the view's right and up axes
    // give back the half width and half height from the table row.
    const EVec3 half = (quad.a - quad.b) * 0.5f;
    EXPECT_NEAR(half * mWindow.GetLookAt().GetRow(0), 0.2f, 1e-5f);
    EXPECT_NEAR(half * mWindow.GetLookAt().GetRow(1), 0.1f, 1e-5f);

    // Emptied first, so that the quad of the active slot is not taken for one drawn after
    // Deactivate.
    mRc.quads.clear();
    lamp.Slot().Deactivate();
    sprite.DrawDirectly(&mRc);
    EXPECT_TRUE(mRc.quads.empty()) << "an inactive slot draws nothing";
}

} // namespace
