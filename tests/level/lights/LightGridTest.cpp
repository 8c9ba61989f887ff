/*
 * Checks how ELightGrid sorts lights into rooms, vertex lists and one table of slots, and what it
 * then answers for a position and a group. Each test fills a Lights list, passes it with a room
 * count to Update, and reads the result back through slot indices, which are turned into light
 * pointers for comparison. Update sorts again only when the grid is marked outdated or the static
 * changed flag of EILight is up; otherwise it just evaluates the lights it already holds. Group 0
 * is the outdoors, which answers without any vertex having been registered.
 */
#include "level/lights/EILight.h"
#include "level/lights/ELightGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// The light's group is the context its location function is given.
void GroupSide(unsigned int context, bool, short& location, short& group)
{
    location = 0;
    group = static_cast<short>(context);
}

// Lights of a test, their list and a grid.
class Lights
{
public:
    // The falloff end is set to four times the radius because a light's range is a quarter of its
    // falloff end: a radius of 1.5 gives an end of 6. The side function is registered before
    // SetPosition, which looks at the light's room as well as its tile.
    EIPointLight* Point(int group, const EVec3& at, float radius, const EVec3& colour = EVec3(1, 1, 1))
    {
        auto light = std::make_unique<EIPointLight>();
        light->RegisterThisSideFn(static_cast<unsigned>(group), GroupSide);
        light->SetPosition(at);
        light->SetFalloff(0.0f, radius * 4.0f, true);
        light->SetColor(colour);
        return Keep(std::move(light));
    }
    // The light stands in one group and passes on the light of the other. With an intensity of 1
    // its colour is the plain sum of what it gathers, so the expected colours can be worked out by
    // hand.
    EIPortalPointLight* Portal(int group, int other, const EVec3& at, float radius)
    {
        auto light = std::make_unique<EIPortalPointLight>();
        light->RegisterThisSideFn(static_cast<unsigned>(group), GroupSide);
        light->RegisterOtherSideFn(static_cast<unsigned>(other), GroupSide);
        light->SetPosition(at);
        light->SetFalloff(0.0f, radius * 4.0f, true);
        light->SetIntensity(1.0f);
        return Keep(std::move(light));
    }
    // There is no position to set: the side function alone decides which group the light belongs
    // to.
    EIDirLight* Directional(int group, const EVec3& colour, float intensity)
    {
        auto light = std::make_unique<EIDirLight>();
        light->RegisterThisSideFn(static_cast<unsigned>(group), GroupSide);
        light->SetColor(colour);
        light->SetIntensity(intensity);
        return Keep(std::move(light));
    }
    EIAmbLight* Ambient(int group, const EVec3& colour)
    {
        auto light = std::make_unique<EIAmbLight>();
        light->RegisterThisSideFn(static_cast<unsigned>(group), GroupSide);
        light->SetColor(colour);
        return Keep(std::move(light));
    }

    // The list holds bare pointers while the vector owns the lights, so a Lights must live as long
    // as a grid is asked about them. Both are appended in the same order, which lets a test find a
    // light by its place in the vector. Growth of the vector moves only the owners, so pointers
    // handed out earlier stay valid.
    template <typename T>
    T* Keep(std::unique_ptr<T> light)
    {
        T* raw = light.get();
        list.AddTail(raw);
        owned.push_back(std::move(light));
        return raw;
    }

    TNodeList<EILight*> list;
    std::vector<std::unique_ptr<EILight>> owned;
};

// Keeps the order of the slot indices, so a comparison checks the ranking of the lights as well as
// which ones are there.
std::vector<EILight*> LightsOf(const ELightGrid& grid, const ELightGrid::LightList& list)
{
    std::vector<EILight*> out;
    for (unsigned short index : list)
        out.push_back(grid.GetLightData(index).light);
    return out;
}

} // namespace

TEST(LightGrid, AGroupKeepsItsFirstFourDirectionalLightsAndTheTableItsFirst256PointLights)
{
    auto grid = std::make_unique<ELightGrid>();
    Lights lights;
    std::vector<EIDirLight*> directional;
    // Intensities rise from 0.1 to 0.5, so the light that is left out is the strongest of all.
    // This shows that list order decides who is kept, and that the strongest index is chosen among
    // the kept ones: 0.4 at index 3.
    for (int i = 0; i < 5; ++i)
        directional.push_back(lights.Directional(0, EVec3(1, 1, 1), 0.1f * static_cast<float>(i + 1)));
    std::vector<EIPointLight*> points;
    for (int i = 0; i < 257; ++i)
        points.push_back(lights.Point(0, EVec3(5, 5, 0), 1.0f));
    grid->Update(lights.list, 1);

    const ELightGrid::RoomData& outdoors = grid->GetRoomData(0);
    ASSERT_EQ(outdoors.dirCount, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(outdoors.directional[i].light, directional[static_cast<std::size_t>(i)]);
    // The strongest of the four kept, not the fifth.
    EXPECT_EQ(outdoors.GetStrongestDirectionalLightIndex(), 3);
    // Point lights fill the table up to its end, and its last slot holds number 256 (index 255).
    // The 257th light gets no slot and does not push out an earlier one.
    EXPECT_EQ(grid->GetPointEnd(), ELightGrid::kLightSlots);
    EXPECT_EQ(grid->GetLightData(ELightGrid::kLightSlots - 1).light, points[255]);
    EXPECT_EQ(grid->GetLightsAtLocation(EVec3(0, 0, 0), 0).size(), 256u);
}

// Group 1 at vertex (10, 10) with three point lights and two portal lights
// all one unit away, so that each weighs its radius squared.
TEST(LightGrid, AVertexKeepsItsTwoStrongestPointLightsAndFillsTheRestByWeight)
{
    // The weights are 9 for P1, 6.25 for P2, 2.25 for P3 and 4 for Q1. Q2 weighs 2.25 at radius
    // 1.5, equal to P3, and 3.0625 at radius 1.75, which takes the fourth and last place from P3.
    struct Case
    {
        const char* name;
        float secondPortalRadius;
        // Of P1, P2, P3, Q1, Q2 by index, strongest first.
        std::vector<int> expected;
    } const cases[] = {
        // Q1 (4) displaces P3 (2.25); Q2 only ties P3 and stays out.
        {"a tie does not displace", 1.5f, {0, 1, 3, 2}},
        {"a heavier portal light does", 1.75f, {0, 1, 3, 4}},
    };
    for (const Case& c : cases)
    {
        auto grid = std::make_unique<ELightGrid>();
        Lights lights;
        const EVec3 at(11, 10, 0);
        std::vector<EILight*> all = {
            // The weakest point light first: list order is not the ranking.
            lights.Point(1, at, 1.5f),
            lights.Point(1, at, 3.0f),
            lights.Point(1, at, 2.5f),
            lights.Portal(1, 2, at, 2.0f),
            lights.Portal(1, 2, at, c.secondPortalRadius),
        };
        // P1 = 3.0, P2 = 2.5, P3 = 1.5 by radius.
        std::swap(all[0], all[1]);
        // The two swaps turn radii 1.5, 3.0, 2.5 into 3.0, 2.5, 1.5 in this vector only. The list
        // given to the grid still starts with the weakest light.
        std::swap(all[1], all[2]);
        grid->AddRoomToVertex(10, 10, 1);
        grid->Update(lights.list, 3);

        std::vector<EILight*> expected;
        for (int i : c.expected)
            expected.push_back(all[static_cast<std::size_t>(i)]);
        // The position goes to the nearest vertex: 10.2 and 9.9 both round to 10. Cutting off the
        // fraction would give 9 for y and miss the list.
        EXPECT_EQ(LightsOf(*grid, grid->GetLightsAtLocation(EVec3(10.2f, 9.9f, 0), 1)), expected) << c.name;
        // A group that does not touch the vertex finds nothing there.
        EXPECT_TRUE(grid->GetLightsAtLocation(EVec3(10, 10, 0), 2).empty()) << c.name;
    }
}

// The window adds up the sun and the lamp of the other room. In the first case the sums are 1.4,
// 0.6 and 0.3, and all three are divided by 1.4 so the hue is kept. In the second the largest sum
// is 0.5, so nothing is scaled.
TEST(LightGrid, APortalLightBrighterThanWhiteIsScaledToALargestComponentOfOne)
{
    struct Case
    {
        EVec3 sun;
        EVec3 lamp;
        EVec3 expected;
    } const cases[] = {
        {{0.8f, 0.4f, 0.2f}, {0.6f, 0.2f, 0.1f}, {1.0f, 0.6f / 1.4f, 0.3f / 1.4f}},
        {{0.3f, 0.2f, 0.1f}, {0.2f, 0.1f, 0.1f}, {0.5f, 0.3f, 0.2f}},
    };
    for (const Case& c : cases)
    {
        auto grid = std::make_unique<ELightGrid>();
        Lights lights;
        // A window of room 1 looking out: the outdoors' sun and a lamp
        // right at the window (its weight is capped at 1).
        lights.Directional(0, c.sun, 1.0f);
        lights.Point(0, EVec3(20, 20, 1), 2.0f, c.lamp);
        EIPortalPointLight* window = lights.Portal(1, 0, EVec3(20, 20, 1), 2.0f);
        // The rebuild colours the window before its own slot has a position;
        // the next frame's evaluation measures from where it stands.
        grid->Update(lights.list, 2);
        grid->Update(lights.list, 2);

        const EVec3 colour = window->GetColor();
        EXPECT_NEAR(colour.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(colour.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(colour.z, c.expected.z, 1e-5f);
        // The lamp was added second, after the sun, so it is at index 1. Only the point light
        // takes a link; the sun reaches the window's colour without one, and the next link stays
        // null.
        EXPECT_EQ(grid->GetPortalData(0).links[0]->light, lights.owned[1].get());
        EXPECT_EQ(grid->GetPortalData(0).links[1], nullptr);
    }
}

// Within the cell the fractions are 0.25 and 0.75, which add up to exactly 1, the diagonal. The
// upper triangle weighs its base by x + y - 1 = 0, the corner along x by 1 - y = 0.25 and the
// corner along y by 1 - x = 0.75. The choice of triangle shows only in whether an entry of weight
// 0 is written.
TEST(LightGrid, APointOnACellDiagonalTakesTheUpperTriangleWithBaseWeightZero)
{
    struct Case
    {
        const char* name;
        int vertexX, vertexY;
        bool written;
        float weight;
    } const cases[] = {
        // At (10.25, 10.75) the upper triangle's corners are (11, 11) with
        // weight 0, (11, 10) with 0.25 and (10, 11) with 0.75.
        {"its base corner", 11, 11, true, 0.0f},
        {"the corner along x", 11, 10, true, 0.25f},
        {"the corner along y", 10, 11, true, 0.75f},
        {"the lower triangle's base", 10, 10, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        auto grid = std::make_unique<ELightGrid>();
        Lights lights;
        EILight* lamp = lights.Point(1, EVec3(10, 10, 0), 2.0f);
        // Only one corner knows the group in each case, so the weight that comes back is that
        // corner's alone.
        grid->AddRoomToVertex(c.vertexX, c.vertexY, 1);
        grid->Update(lights.list, 2);

        ELightGrid::LightWeight out[ELightGrid::kMaxWeights];
        grid->GetLightWeightsAtLocation(EVec3(10.25f, 10.75f, 0), 1, out);
        if (!c.written)
        {
            EXPECT_EQ(out[0].index, -1) << c.name;
            continue;
        }
        // An index of -1 marks an entry without a light, so it must be ruled out before the index
        // is used on the table.
        ASSERT_GE(out[0].index, 0) << c.name;
        EXPECT_EQ(grid->GetLightData(out[0].index).light, lamp) << c.name;
        EXPECT_FLOAT_EQ(out[0].weight, c.weight) << c.name;
        EXPECT_EQ(out[1].index, -1) << c.name;
    }
}

// The fractions 0.25 and 0.5 add up to 0.75, which is the lower triangle: (10, 10) weighs 0.25,
// (11, 10) 0.25 and (10, 11) 0.5. The lamp is in all three lists and must come out as one entry of
// weight 1, not as three entries.
TEST(LightGrid, WeightsOfTheThreeCornersAddUpPerLight)
{
    auto grid = std::make_unique<ELightGrid>();
    Lights lights;
    EILight* near = lights.Point(1, EVec3(10, 10, 0), 2.0f);
    for (int x = 10; x <= 11; ++x)
        for (int y = 10; y <= 11; ++y)
            grid->AddRoomToVertex(x, y, 1);
    grid->Update(lights.list, 2);

    ELightGrid::LightWeight out[ELightGrid::kMaxWeights];
    grid->GetLightWeightsAtLocation(EVec3(10.25f, 10.5f, 0), 1, out);
    ASSERT_GE(out[0].index, 0);
    EXPECT_EQ(grid->GetLightData(out[0].index).light, near);
    EXPECT_FLOAT_EQ(out[0].weight, 1.0f);
    EXPECT_EQ(out[1].index, -1);
}

TEST(LightGrid, TheOutdoorsAnswersEveryOutdoorPointLightWherever)
{
    auto grid = std::make_unique<ELightGrid>();
    Lights lights;
    EILight* a = lights.Point(0, EVec3(3, 3, 0), 1.0f);
    lights.Point(1, EVec3(3, 3, 0), 1.0f);
    EILight* b = lights.Point(0, EVec3(60, 60, 0), 1.0f);
    grid->Update(lights.list, 2);
    const std::vector<EILight*> both = {a, b};
    // The last position lies far outside the cells, yet the answer is the same: neither distance
    // nor vertex plays a part outdoors. The light of group 1 stays out although it shares its
    // position with the first one.
    for (const EVec3& at : {EVec3(0, 0, 0), EVec3(30, 30, 0), EVec3(500, -40, 0)})
    {
        EXPECT_EQ(LightsOf(*grid, grid->GetLightsAtLocation(at, 0)), both);
        EXPECT_EQ(LightsOf(*grid, grid->GetLightsAtLocation(at, ELightGrid::kOutdoorAlias)), both);
    }
}

TEST(LightGrid, GroupsBeyondTheTableAreLitAsOutdoorsAndCellsFrom64WriteNothing)
{
    auto grid = std::make_unique<ELightGrid>();
    Lights lights;
    lights.Ambient(0, EVec3(0.5f, 0.5f, 0.5f));
    lights.Point(0, EVec3(5, 5, 0), 1.0f);
    // A group past the table gets no vertex list and is only counted.
    grid->AddRoomToVertex(5, 5, 70);
    EXPECT_EQ(grid->GetVertexList(5, 5, 70), nullptr);
    EXPECT_EQ(grid->GetGroupsBeyondTable(), 1);
    grid->Update(lights.list, 80);
    EXPECT_EQ(grid->GetRoomCount(), ELightGrid::kMaxRooms);
    // The addresses are compared: group 70 shares the outdoors' record and has no copy of it.
    EXPECT_EQ(&grid->GetRoomData(70), &grid->GetRoomData(0));
    EXPECT_EQ(grid->GetLightsAtLocation(EVec3(5, 5, 0), 70).size(), 1u);
    EVec3 ambient;
    grid->GetAmbient(ambient, 200);
    EXPECT_FLOAT_EQ(ambient.x, 0.5f);

    grid->AddRoomToVertex(64, 10, 1);
    grid->AddRoomToVertex(63, 10, 1);
    // These leave the cells in three ways: x at exactly 64, y beyond 64 and x below 0. In each
    // case all the entries must read -1.
    for (const EVec3& at : {EVec3(64.0f, 10.5f, 0), EVec3(10.5f, 64.2f, 0), EVec3(-3.0f, 10.0f, 0)})
    {
        ELightGrid::LightWeight out[ELightGrid::kMaxWeights];
        grid->GetLightWeightsAtLocation(at, 1, out);
        for (const ELightGrid::LightWeight& w : out)
            EXPECT_EQ(w.index, -1);
    }
}

// A room beyond a smaller rebuild's count must not keep lights that were
// taken out and destroyed in between.
TEST(LightGrid, ARebuildWithFewerRoomsForgetsTheLightsOfTheRoomsAboveIt)
{
    auto grid = std::make_unique<ELightGrid>();
    Lights lights;
    lights.Directional(2, EVec3(1, 1, 1), 1.0f);
    lights.Ambient(2, EVec3(1, 1, 1));
    grid->Update(lights.list, 3);
    EXPECT_EQ(grid->GetRoomData(2).dirCount, 1);

    // The second list lacks the two lights of room 2, which are still owned here. The grid is
    // marked outdated by hand so that the smaller update really sorts again.
    TNodeList<EILight*> fewer;
    fewer.AddTail(lights.Point(0, EVec3(1, 1, 0), 1.0f));
    grid->SetOutdated(true);
    grid->Update(fewer, 1);
    EXPECT_EQ(grid->GetRoomData(2).dirCount, 0);
    EXPECT_EQ(grid->GetRoomData(2).ambient.light, nullptr);
    EXPECT_EQ(grid->GetRoomData(2).GetStrongestDirectionalLightIndex(), -1);
}

TEST(LightGrid, OnlyAnOutdatedGridOrAChangedLightIsSortedAgain)
{
    auto grid = std::make_unique<ELightGrid>();
    Lights lights;
    EIPointLight* lamp = lights.Point(0, EVec3(5, 5, 0), 1.0f);
    // The first update sorts and then lowers both the grid's own mark and the flag shared by all
    // lights.
    grid->Update(lights.list, 1);
    EXPECT_FALSE(grid->IsOutdated());
    EXPECT_FALSE(EILight::HaveLightsChanged());

    // A new light is not sorted in until something says so ...
    lights.Point(0, EVec3(6, 6, 0), 1.0f);
    // Lowered by hand so that the next update has no reason to sort. A change of colour does not
    // raise the flag either, so the count below stays at 1.
    EILight::SetHaveLightsChanged(false);
    lamp->SetColor(EVec3(0.5f, 0.25f, 0.0f));
    grid->Update(lights.list, 1);
    EXPECT_EQ(grid->GetLightsAtLocation(EVec3(), 0).size(), 1u);
    // ... but the lights already in are evaluated again.
    EXPECT_FLOAT_EQ(grid->GetLightData(ELightGrid::kPortalSlots).colour.y, 0.25f);

    // From tile (5, 5) to (9, 9) the flag goes up, and the sorting it causes also takes in the
    // light that was waiting.
    lamp->SetPosition(EVec3(9, 9, 0));
    EXPECT_TRUE(EILight::HaveLightsChanged());
    grid->Update(lights.list, 1);
    EXPECT_EQ(grid->GetLightsAtLocation(EVec3(), 0).size(), 2u);
    EXPECT_FALSE(EILight::HaveLightsChanged());
}
