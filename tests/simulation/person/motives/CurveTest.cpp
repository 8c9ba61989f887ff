/*
 * Checks the curves behind motives from the bottom up: point lists parsed from integer text, sets
 * of them filled from strings, float curves with slopes and areas, and tuning rows that build such
 * curves from a compiled table. Points() turns a PiecewiseFn into plain pairs, so one comparison
 * covers count, order and values. The table tests go through the Tuning fixture, which compiles a
 * source text, hands the tables to CommodityTuning and clears it afterwards. That clearing matters
 * because the entries sit behind static calls and would otherwise outlive the test that loaded
 * them.
 */
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/motives/DesireCurve.h"
#include "simulation/person/motives/MotiveCurveSet.h"
#include "simulation/person/motives/PiecewiseFn.h"
#include "tools/disc/gamedata/CommodityTuningWriter.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Simulation;

namespace
{

std::vector<std::pair<float, float>> Points(const PiecewiseFn& fn)
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < fn.GetCount(); ++i)
        points.emplace_back(fn.GetPoints()[i].x, fn.GetPoints()[i].y);
    return points;
}

using PointList = std::vector<std::pair<float, float>>;

TEST(PiecewiseFn, PointsStaySortedWithTheirReciprocals)
{
    PiecewiseFn fn;
    fn.SetMaxPoints(3);
    fn.AddPoint({10, 1});
    fn.AddPoint({0, 2});
    fn.AddPoint({5, 3});
    EXPECT_EQ(Points(fn), (PointList{{0, 2}, {5, 3}, {10, 1}}));
    // Reciprocal i belongs to the segment from point i to point i+1: 1/(5-0) and 1/(10-5) are both
    // 0.2. Before 5 went in, the one segment 0..10 had 0.1, so an insertion in the middle has to
    // renew the entries on both sides.
    EXPECT_FLOAT_EQ(fn.GetReciprocals()[0], 0.2f);
    EXPECT_FLOAT_EQ(fn.GetReciprocals()[1], 0.2f);
    // Full: a new x is dropped too.
    fn.AddPoint({7, 9});
    EXPECT_EQ(fn.GetCount(), 3);
    // Reset keeps the arrays.
    const PiecewisePt* arrays = fn.GetPoints();
    // The limit of 3 survives as well, so text can be parsed straight away without another
    // SetMaxPoints.
    fn.Reset();
    fn.AddPointsFromText("(1;1)");
    EXPECT_EQ(fn.GetPoints(), arrays);
    EXPECT_EQ(Points(fn), (PointList{{1, 1}}));
}

struct TextCase
{
    // Both strings are borrowed, so whatever a row points to must live until the tests run; the
    // long texts are namespace constants for that reason.
    const char* name;
    const char* text;
    PointList points;
};

class CurveText : public testing::TestWithParam<TextCase>
{
};

TEST_P(CurveText, Items)
{
    PiecewiseFn fn;
    // Eight is more than any row needs, so a missing point means that the parser refused it and
    // not that the array was full.
    fn.SetMaxPoints(8);
    fn.AddPointsFromText(GetParam().text);
    EXPECT_EQ(Points(fn), GetParam().points);
}

// The first item has 3 + 260 + 2 = 265 characters and is refused whole, yet parsing goes on to
// (3;4). Together with the 255 characters of kEdgeItem this brackets the length limit.
const std::string kLongItem = "(1;" + std::string(260, ' ') + "2)(3;4)";
const std::string kEdgeItem = "(1;" + std::string(250, ' ') + "2)"; // 255 characters in all

// A refused item costs only itself, and the items after it are still read. Spaces may follow the
// separator but not precede it, and an item starts at its first parenthesis, so "((1;2)" loses its
// inner pair too. In the last row 4294967297 is 2^32 + 1: a parser that wrapped would store x = 1,
// so finding only (2;2) shows that such numbers are refused and not cut down to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Syntax, CurveText,
    testing::Values(TextCase{"Three", "(0;100)(50;0)(100;-100)", {{0, 100}, {50, 0}, {100, -100}}},
                    TextCase{"SpacesAndNoise", "(0; 100) x (10;5)", {{0, 100}, {10, 5}}},
                    TextCase{"SpaceBeforeSeparator", "(0 ;100)", {}},
                    TextCase{"SameXKeepsTheFirst", "(5;1)(5;9)", {{5, 1}}}, TextCase{"Unclosed", "(1;2)(3;4", {{1, 2}}},
                    TextCase{"NoClose", "(1;2", {}}, TextCase{"Signs", "(-3;+4)", {{-3, 4}}},
                    TextCase{"ParenInside", "((1;2)", {}}, TextCase{"LongItemRefused", kLongItem.c_str(), {{3, 4}}},
                    TextCase{"LongestItemRead", kEdgeItem.c_str(), {{1, 2}}},
                    TextCase{"ThirtyTwoBitEnds", "(-2147483648;2147483647)", {{-2147483648.0f, 2147483647.0f}}},
                    TextCase{"Beyond32Bits", "(2147483648;1)(1;-2147483649)(4294967297;1)(2;2)", {{2, 2}}}),
    [](const testing::TestParamInfo<TextCase>& row) { return row.param.name; });

TEST(MotiveCurveSet, EachStringFillsItsCurve)
{
    MotiveCurveSet set(3, 4);
    // Two strings for three curves: the null one leaves curve 1 empty, and curve 2, past the end
    // of the array, is left empty too.
    const char* strings[] = {"(0;1)(2;3)", nullptr};
    set.LoadFromStrings(strings, 2);
    EXPECT_EQ(Points(set.GetCurve(0)), (PointList{{0, 1}, {2, 3}}));
    EXPECT_EQ(set.GetCurve(1).GetCount(), 0);
    EXPECT_EQ(set.GetCurve(2).GetCount(), 0);
}

// Rises by 0.005 per unit of x over a width of 200, which keeps the expected values below easy to
// work out by hand.
DesireCurve Ramp()
{
    return DesireCurve({{-100, 0}, {0, 0.5f}, {100, 1}});
}

TEST(DesireCurve, EvaluatesTheRamp)
{
    const DesireCurve curve = Ramp();
    // Outside its first and last point the curve holds the end value, so -150 gives 0 and 150
    // gives 1. Between points it interpolates: 0.5 + 50 * 0.005 = 0.75.
    const struct
    {
        float x;
        float y;
    } values[] = {{-150, 0}, {-100, 0}, {50, 0.75f}, {100, 1}, {150, 1}};
    for (const auto& v : values)
        EXPECT_FLOAT_EQ(curve.GetYFromX(v.x), v.y) << v.x;
    DesireCurve ramp = Ramp();
    EXPECT_FLOAT_EQ(ramp.SlopeAt(0), 0.005f);
    EXPECT_FLOAT_EQ(ramp.SlopeAt(-150), 0.0f);
    EXPECT_FLOAT_EQ(ramp.SlopeAt(150), 0.0f);
    // Two trapezoids, 100 * 0.25 and 100 * 0.75, make 100.
    EXPECT_FLOAT_EQ(ramp.RegionUnder(), 100.0f);
    // The change is taken between two evaluated ends, not as slope times dx: 90 + 20 is held at
    // 100, so the result is 1 - 0.95 = 0.05 and not 0.1.
    EXPECT_FLOAT_EQ(curve.GetDYFromDX(90, 20), 0.05f);
    EXPECT_FLOAT_EQ(curve.GetDYFromDX(10, -20), -0.1f);
    EXPECT_FLOAT_EQ(curve.GetDYFromDX(-200, 400), 1.0f);
    EXPECT_FLOAT_EQ(curve.GetDYFromDX(30, 0), 0.0f);
    EXPECT_FLOAT_EQ(DesireCurve().GetYFromX(3), 0.0f);
}

TEST(DesireCurve, ZeroWidthSegmentHasNoSlope)
{
    // Two points share x = 10 while y jumps from 1 to 5. Dividing by that zero width would give no
    // finite slope, so the segment stores 0.
    DesireCurve step({{0, 0}, {10, 1}, {10, 5}, {20, 5}});
    EXPECT_FLOAT_EQ(step.GetSlopes()[1], 0.0f);
    EXPECT_FLOAT_EQ(step.GetYFromX(15), 5.0f);
}

TEST(DesireCurve, DeltaAndDistance)
{
    DesireCurve ramp = Ramp();
    EXPECT_FLOAT_EQ(DesireCurve::Distance(&ramp, &ramp, 1, 1), 0.0f);
    // Twice a curve minus itself is the curve again.
    std::unique_ptr<DesireCurve> delta(DesireCurve::Delta(&ramp, &ramp, 2, 1));
    // Samples both ends, the middle point and one place inside each segment, so a wrong slope
    // shows up as well as a wrong point.
    for (float x : {-100.0f, -30.0f, 0.0f, 60.0f, 100.0f})
        EXPECT_FLOAT_EQ(delta->GetYFromX(x), ramp.GetYFromX(x)) << x;
    // A flat line at 1 over 0..10 against nothing: its square's integral.
    DesireCurve flat({{0, 1}, {10, 1}});
    DesireCurve none;
    // The empty curve counts as 0 everywhere, which leaves 1 * 1 over a width of 10.
    EXPECT_FLOAT_EQ(DesireCurve::Distance(&flat, &none, 1, 1), 10.0f);
    // The line from (0,0) to (3,3) has the squared integral 27 / 3 = 9, whereas its plain area
    // would be 4.5.
    EXPECT_FLOAT_EQ(DesireCurve::AreaHeightSquared(0, 0, 3, 3), 9.0f);
}

// Tuning tables built by the same writer as the disc's.
class Tuning : public testing::Test
{
protected:
    // The destructor body runs before the members go, so the tuning is cleared while the compiled
    // tables still exist.
    ~Tuning() override { CommodityTuning::Clear(); }

    // Returns only what Initialize answers. A source that fails to compile is reported by its own
    // expectation, so a test expecting false can tell a refused table from a bad source.
    bool Load(const std::string& source)
    {
        EXPECT_TRUE(compiled.Compile(source)) << compiled.Error();
        return CommodityTuning::Initialize(&compiled.Tables());
    }

    tavsdisc::CompiledTableSet compiled;
};

TEST_F(Tuning, RowsByStageWithTheAdultRowAsFallback)
{
    tavsdisc::CommodityTuningSourceRow hunger;
    hunger.kind = kMotiveHunger;
    hunger.stage = 4;
    hunger.weight = 65535;
    hunger.decayHours = 24;
    hunger.spare[1] = 7;
    hunger.desireCurve = {-100, 0, 0, 0.5f, 100, 1, 5};
    hunger.timeOfDayCurve = {0, 10, 24, 90};
    tavsdisc::CommodityTuningSourceRow babyHunger = hunger;
    babyHunger.stage = 0;
    babyHunger.decayHours = 12;
    tavsdisc::CommodityTuningSourceRow ignored = hunger;
    // No other row has this kind, so the null found for it at stage 4 shows that a stage 7 row
    // doesn't supply the adult entry.
    ignored.stage = 7;
    ignored.kind = kMotiveFun;
    tavsdisc::CommodityTuningSourceRow later = hunger;
    later.weight = 3;
    ASSERT_TRUE(Load(tavsdisc::CommodityTuningSource({hunger, babyHunger, ignored, later})));

    const CommodityTuningEntry* adult = CommodityTuning::GetCommodityTuningEntry(kMotiveHunger, 4);
    ASSERT_NE(adult, nullptr);
    // The later row of the same kind and stage wins.
    EXPECT_FLOAT_EQ(adult->mWeight, 3.0f);
    EXPECT_FLOAT_EQ(adult->mDecayTime, 24.0f);
    EXPECT_FLOAT_EQ(adult->mSpare[1], 7.0f);
    // The unpaired last value is left out.
    EXPECT_EQ(adult->mDesireCurve.GetPoints().size(), 3u);
    EXPECT_FLOAT_EQ(adult->mDesireCurve.GetYFromX(50), 0.75f);
    // Halfway between 10 at hour 0 and 90 at hour 24.
    EXPECT_FLOAT_EQ(adult->mTimeOfDayCurve.GetYFromX(12), 50.0f);
    EXPECT_EQ(CommodityTuning::GetCommodityTuningEntry(kMotiveHunger, 1), adult); // a child
    EXPECT_EQ(CommodityTuning::GetCommodityTuningEntry(kMotiveHunger, 9), adult);
    ASSERT_NE(CommodityTuning::GetCommodityTuningEntry(kMotiveHunger, 0), nullptr);
    EXPECT_FLOAT_EQ(CommodityTuning::GetCommodityTuningEntry(kMotiveHunger, 0)->mDecayTime, 12.0f);
    EXPECT_EQ(CommodityTuning::GetCommodityTuningEntry(kMotiveFun, 4), nullptr);
}

TEST_F(Tuning, RowsOfTheWrongSizeAreRefusedWithAReason)
{
    const std::string narrow = R"({"tables": [{"name": "CommodityTuningData", "named": false,
        "fields": [{"name": "kind", "type": "u32"}], "rows": [{"kind": 16777217}]}]})";
    // The source itself compiles; its single u32 field makes rows of 4 bytes, and it is Initialize
    // that refuses them.
    EXPECT_FALSE(Load(narrow));
    EXPECT_EQ(CommodityTuning::GetLoadReason().GetCode(), EReadCode::kBadValue);
    EXPECT_NE(std::string(CommodityTuning::GetLoadReason().GetMessage()).find("rows of 4 bytes, 28 expected"),
              std::string::npos);
    EXPECT_EQ(CommodityTuning::GetCommodityTuningEntry(kMotiveHunger, 4), nullptr);
}

TEST_F(Tuning, TheDemoDiscCarriesTheTable)
{
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/quickdatas/TAVSOBJECTS.json");
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(Load(source));
    // Autonomy scores a need by what its curve leaves to want: the body's
    // needs near full want nothing more (so nobody naps at energy 95), fun
    // and social still a little (so a household with its needs served has
    // fun rather than repeat its last need); an empty need wants all it can,
    // and a lower need always more than a higher one.
    const struct
    {
        CommodityKind kind;
        float nearFull; // what is left to want at 95
    } needs[] = {{kMotiveBladder, 0.0f}, {kMotiveHunger, 0.0f}, {kMotiveEnergy, 0.0f},
                 {kMotiveHygiene, 0.0f}, {kMotiveFun, 0.05f},   {kMotiveSocial, 0.05f}};
    for (const auto& need : needs)
    {
        const CommodityTuningEntry* entry = CommodityTuning::GetCommodityTuningEntry(need.kind, 4);
        ASSERT_NE(entry, nullptr) << need.kind;
        EXPECT_GT(entry->mDecayTime, 0.0f) << need.kind;
        const DesireCurve& curve = entry->mDesireCurve;
        if (need.nearFull == 0.0f)
        {
            EXPECT_FLOAT_EQ(curve.GetYFromX(95), 1.0f) << need.kind;
        }
        else
        {
            EXPECT_LT(curve.GetYFromX(95), 1.0f) << need.kind;
            EXPECT_GT(curve.GetYFromX(95), 1.0f - need.nearFull) << need.kind;
        }
        EXPECT_FLOAT_EQ(curve.GetYFromX(-100), 0.0f) << need.kind;
        // The last pair compared is 70 and 80. Above that no strict rise is asked for, so a curve
        // may level off at 1 before 95.
        for (int value = -100; value < 80; value += 10)
            EXPECT_LT(curve.GetYFromX(static_cast<float>(value)), curve.GetYFromX(static_cast<float>(value + 10)))
                << need.kind << " at " << value;
    }
}

} // namespace
