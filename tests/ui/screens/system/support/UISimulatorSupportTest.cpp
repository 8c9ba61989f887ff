/*
 * Checks the helpers that turn simulation data into what the UI shows: movie frames, mood bars,
 * catalogue pictures, career texts and the sale of a held object. Most of them read through
 * services installed by pointer, so the tests put small fakes in place and take them out before
 * the fakes go out of scope. The catalogue tests build their database from JSON text, and the
 * career tests write rows into a byte image. Several cases run with nothing installed or with null
 * arguments to fix the fallback answers.
 */
#include "ui/screens/system/support/UISimulatorSupport.h"

#include "engine/resource/EResourceManager.h"
#include "game/GameTextServices.h"
#include "game/globals/ECheats.h"
#include "interactors/tools/FenceCatalog.h"
#include "simulation/base/common/BString.h"
#include "simulation/life/careers/CareerData.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/support/WideText.h"
#include "ui/core/text/UIDB.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using widetest::Narrow;

// One row: an item's quality and the frame number expected for it.
struct QualityCase
{
    int quality;
    int flash;
};

class ItemQuality : public testing::TestWithParam<QualityCase>
{
};

TEST_P(ItemQuality, MapsToTheMoviesFrame)
{
    EXPECT_EQ(UISimulatorSupport::GetItemQualityFlashValue(GetParam().quality), GetParam().flash);
}

// The rows sit on the edges of the bands: 2 still gives 1, 3 and 5 give 2, 6 gives 3, and 7 and
// above give 0. A negative quality shares the frame of 0.
INSTANTIATE_TEST_SUITE_P(Qualities, ItemQuality,
                         testing::Values(QualityCase{-1, 1}, QualityCase{0, 1}, QualityCase{2, 1}, QualityCase{3, 2},
                                         QualityCase{5, 2}, QualityCase{6, 3}, QualityCase{7, 0}, QualityCase{100, 0}));

// The start is the share of the bar that ordinary mood fills; the super mood has the rest.
struct MoodCase
{
    int mood;
    float start;
    float flash;
};

class MoodBar : public testing::TestWithParam<MoodCase>
{
};

TEST_P(MoodBar, FillsToTheSuperStartThenOnToTheTop)
{
    EXPECT_NEAR(UISimulatorSupport::GetMoodFlashValue(GetParam().mood, GetParam().start), GetParam().flash, 1e-5f);
}

// Mood -100 to 100 fills the bar from 0 to the start, and 100 to 200 fills the rest. With a start
// of 0.8, mood 0 gives 0.5 * 0.8 = 0.4 and mood 150 gives 0.8 + 0.5 * 0.2 = 0.9. Moods outside the
// range, such as -150 and 250, stay at 0 and 1.
INSTANTIATE_TEST_SUITE_P(Moods, MoodBar,
                         testing::Values(MoodCase{-100, 0.8f, 0.0f}, MoodCase{-150, 0.8f, 0.0f},
                                         MoodCase{0, 0.8f, 0.4f}, MoodCase{100, 0.8f, 0.8f}, MoodCase{150, 0.8f, 0.9f},
                                         MoodCase{200, 0.8f, 1.0f}, MoodCase{250, 0.8f, 1.0f},
                                         MoodCase{100, 0.5f, 0.5f}, MoodCase{150, 0.5f, 0.75f}));

// Answers 0.6, which differs from the 0.8 used without a source, so the test can tell which one
// was read.
struct FixedStart : SuperMoodSource
{
    float GetSuperMoodStartValue() override { return 0.6f; }
};

TEST(UISimulatorSupport, TheSuperMoodStartComesFromTheLiveScreenWhenThereIsOne)
{
    EXPECT_FLOAT_EQ(UISimulatorSupport::GetSuperMoodStart(), 0.8f);
    FixedStart live;
    UISimulatorSupport::SetSuperMoodSource(&live);
    EXPECT_FLOAT_EQ(UISimulatorSupport::GetSuperMoodStart(), 0.6f);
    // The source is a local held by pointer, so it must be taken out before the test returns.
    UISimulatorSupport::SetSuperMoodSource(nullptr);
    EXPECT_FLOAT_EQ(UISimulatorSupport::GetMoodFlashValue(nullptr), 0.0f);
}

TEST(UISimulatorSupport, AShopObjectIsTypeEightInOneOfTheSixShopCategories)
{
    EXPECT_FLOAT_EQ(UISimulatorSupport::GetPlazaSellBackRate(), 0.5f);
    // The six categories are the bits 0x0001 to 0x0020. 0x0040 is the first bit past them, and
    // 0xFFC0 sets every higher bit of the 16 without touching one of the six.
    EXPECT_TRUE(UISimulatorSupport::IsPlazaShopCategory(0x0001));
    EXPECT_TRUE(UISimulatorSupport::IsPlazaShopCategory(0x0020));
    EXPECT_FALSE(UISimulatorSupport::IsPlazaShopCategory(0x0040));
    EXPECT_FALSE(UISimulatorSupport::IsPlazaShopCategory(0));
    EXPECT_TRUE(UISimulatorSupport::IsPlazaShopObject(8, 0x0004));
    EXPECT_FALSE(UISimulatorSupport::IsPlazaShopObject(7, 0x0004));
    EXPECT_FALSE(UISimulatorSupport::IsPlazaShopObject(8, 0xFFC0));
}

// The build catalogue's fences by style; the plain wall is the run's one
// record whatever the catalogue installed says.
TEST(UISimulatorSupport, AWallStyleFindsThePlainWallOrTheCataloguesFirstFenceOfIt)
{
    using InteractorModule::FenceData;
    // No catalogue is installed yet: style 1 must still give the built-in plain wall, and style 4
    // must give null.
    const FenceData* plain = UISimulatorSupport::GetFenceDataFromWallStyle(1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->id, EResourceManager::CalcId("WALL_TOOL_ACTION_QUEUE"));
    EXPECT_EQ(plain->price, 1);
    EXPECT_EQ(plain->name, EResourceManager::CalcId("ui:inv_wall_catalog_name"));
    EXPECT_EQ(plain->style, 1u);
    EXPECT_EQ(plain->value, -1);
    EXPECT_EQ(UISimulatorSupport::GetFenceDataFromWallStyle(4), nullptr);

    struct Fences : InteractorModule::FenceCatalog
    {
        const FenceData* GetFenceDataFromWallStyle(int style) override
        {
            for (const FenceData& fence : set)
                if (static_cast<int>(fence.style) == style)
                    return &fence;
            return nullptr;
        }
        // Two fences share style 4, so the first must win. The third claims style 1, which the
        // plain wall keeps for itself.
        FenceData set[3] = {{11, 5, 12, 4, 0}, {21, 7, 22, 4, 0}, {31, 9, 32, 1, 0}};
    } fences;
    InteractorModule::SetFenceCatalog(&fences);
    EXPECT_EQ(UISimulatorSupport::GetFenceDataFromWallStyle(4), &fences.set[0]);
    // Compares addresses, not contents: the record is the same one as before the catalogue came.
    EXPECT_EQ(UISimulatorSupport::GetFenceDataFromWallStyle(1), plain);
    EXPECT_EQ(UISimulatorSupport::GetFenceDataFromWallStyle(6), nullptr);
    InteractorModule::SetFenceCatalog(nullptr);
}

TEST(UISimulatorSupport, NullSelectorsAndObjectsGiveNothing)
{
    BString2 out;
    // The text put in beforehand shows that a null selector leaves the output untouched instead of
    // clearing it.
    out.assignDebug("kept");
    UISimulatorSupport::get_name(nullptr, &out);
    UISimulatorSupport::get_desc(nullptr, &out);
    EXPECT_EQ(Narrow(out.c_str()), "kept");
    EXPECT_EQ(UISimulatorSupport::get_definition(nullptr), nullptr);
    EXPECT_EQ(UISimulatorSupport::get_price(nullptr), 0);
    EXPECT_EQ(UISimulatorSupport::GetObjectValue(nullptr), 0);
    EXPECT_EQ(UISimulatorSupport::GetInventoryFromCurrentFamily(), nullptr);
    EXPECT_EQ(UISimulatorSupport::FindSelectorContainingResData(nullptr), nullptr);
    EXPECT_FALSE(UISimulatorSupport::GetResDataFromSelector(nullptr).IsValid());
    EXPECT_EQ(UISimulatorSupport::GetObjectIconFromSelector(nullptr), 0u);
}

// A sofa of two parts whose display record sits on its second part, a lamp
// that carries its own and a rug with none.
struct ResDataCase
{
    // Both are GUIDs: the kind asked for, and the kind whose display record must be found.
    unsigned int asked;
    unsigned int holder; // 0: none
    unsigned int icon;
};

class DisplayRecords : public testing::TestWithParam<ResDataCase>
{
protected:
    static std::string Source()
    {
        const std::string objects = cattest::Database(R"(, {"name": "sofa", "definitions": [
            {"id": 1, "guid": 500, "group": 7, "subIndex": -1},
            {"id": 2, "guid": 501, "group": 7, "subIndex": [0, 0]},
            {"id": 3, "guid": 502, "group": 7, "subIndex": [1, 0], "extension": "sofa face"}]},
            {"name": "lamp", "definitions": [{"id": 1, "guid": 700, "extension": "lamp face"}]},
            {"name": "rug", "definitions": [{"id": 1, "guid": 800}]})");
        // The substr drops the opening brace of the database text, so the extensions list can go
        // in front of its other members in one JSON object.
        return R"({"extensions": [{"name": "sofa face", "shader": 4242}, {"name": "lamp face", "shader": 77}], )" +
               objects.substr(1);
    }
    // Built from Source for each case, so the selectors compared below belong to this catalogue.
    cattest::Catalog catalog{Source()};
};

TEST_P(DisplayRecords, TheMasterOrItsFirstPartWithOneHoldsTheKindsPicture)
{
    const ResDataCase& c = GetParam();
    ObjSelector* asked = catalog.Guid(c.asked);
    ASSERT_NE(asked, nullptr);
    // The search looks beyond the selector asked. Part 501 has no record, so it goes to master
    // 500, which has none either, and on to part 502. The rug finds nothing and gives null, an
    // invalid record and icon 0.
    ObjSelector* holder = UISimulatorSupport::FindSelectorContainingResData(asked);
    EXPECT_EQ(holder, c.holder ? catalog.Guid(c.holder) : nullptr);
    EXPECT_EQ(UISimulatorSupport::GetResDataFromSelector(asked).IsValid(), c.holder != 0);
    EXPECT_EQ(UISimulatorSupport::GetObjectIconFromSelector(asked), c.icon);
    // A career names its workplace by GUID: the same picture through the
    // game's folder.
    EXPECT_EQ(UISimulatorSupport::GetObjectIconFromGUID(static_cast<int>(c.asked)), c.icon);
}

TEST(DisplayRecordsByGuid, AGuidNoKindHasOrNoFolderGivesNoPicture)
{
    // Must come before the catalogue is built, because it asks what happens while there is no
    // folder to search.
    EXPECT_EQ(UISimulatorSupport::GetObjectIconFromGUID(700), 0u) << "no folder";
    cattest::Catalog catalog{cattest::Database(R"(, {"name": "rug", "definitions": [{"id": 1, "guid": 800}]})")};
    EXPECT_EQ(UISimulatorSupport::GetObjectIconFromGUID(900), 0u);
    EXPECT_EQ(UISimulatorSupport::GetObjectIconFromGUID(0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DisplayRecords,
                         testing::Values(ResDataCase{500, 502, 4242}, // the master without one
                                         ResDataCase{501, 502, 4242}, // a part without one: from its master on
                                         ResDataCase{700, 700, 77}, ResDataCase{800, 0, 0}));

// The day names as the language tables would give them.
struct DayNames : GameTextServices
{
    // A key that was not added gives null, unlike a text that is there but empty. The pointer
    // belongs to the map's entry and holds as long as the entry is unchanged.
    const unsigned short* GetUIString(const char* name) override
    {
        auto found = texts.find(name);
        if (found == texts.end())
            return nullptr;
        return found->second.data();
    }
    void Add(const char* key, const char* text) { texts[key] = widetest::Wide(text); }
    std::map<std::string, std::vector<unsigned short>> texts;
};

class WorkingDays : public testing::Test
{
protected:
    void SetUp() override
    {
        names.Add("day_1", "Monday");
        names.Add("day_2", "Tuesday");
        names.Add("day_3", "Wednesday");
        names.Add("day_7", "Sunday");
        SetGameTextServices(&names);
    }
    void TearDown() override { SetGameTextServices(nullptr); }

    DayNames names;
};

TEST_F(WorkingDays, AnOffDayIsColouredByTheTagBeforeItsLetter)
{
    const unsigned char days[] = {1, 0, 1};
    BString2 out;
    // A day gives the first letter of its name and a space. Only the flag 0 for Tuesday puts a tag
    // in front, and a null tag means the default colour.
    UISimulatorSupport::MakeJobWorkingDaysString(days, 3, nullptr, &out);
    EXPECT_EQ(Narrow(out.c_str()), "M <COLOR_FFFFFFFF>T W ");

    BString2 tagged;
    UISimulatorSupport::MakeJobWorkingDaysString(days, 3, "<X>", &tagged);
    EXPECT_EQ(Narrow(tagged.c_str()), "M <X>T W ");
    // A null output has nothing to compare; the call passes by returning.
    UISimulatorSupport::MakeJobWorkingDaysString(days, 3, nullptr, nullptr);
}

TEST_F(WorkingDays, AWeekOfFlagsEndsOnTheSeventhName)
{
    const unsigned char days[] = {1, 1, 1, 1, 1, 1, 0, 1};
    BString2 out;
    // A day without a name still adds its space, so W is followed by its own space and three more.
    // The eighth flag likewise adds one bare space after Sunday's.
    UISimulatorSupport::MakeJobWorkingDaysString(days, 8, nullptr, &out);
    // Days 4 to 6 have no names here; the eighth flag has no day at all.
    EXPECT_EQ(Narrow(out.c_str()), "M T W    <COLOR_FFFFFFFF>S  ");
}

// The object tool's hand, holding one object.
struct Hand : ObjectInHand
{
    cXObject* GetPlacementObject() override { return held; }
    void DestroyObjectInHand(int context) override
    {
        destroyedWith = context;
        held = nullptr;
    }
    bool SelectCursorState(bool on) override
    {
        // Turns true when the cursor state is switched off, which is what a sale is expected to
        // do.
        cursorReset = !on;
        return true;
    }
    cXObject* held = nullptr;
    // Stays -1 until the object is destroyed, so the tests can tell that no destruction was asked
    // for.
    int destroyedWith = -1;
    bool cursorReset = false;
};

TEST(UISimulatorSupport, SellingWithoutAHeldObjectDoesNothing)
{
    // First no hand is installed at all, then one that holds nothing; both refuse the sale.
    EXPECT_FALSE(UISimulatorSupport::SellObjectInHand());
    Hand hand;
    UISimulatorSupport::SetObjectInHand(&hand);
    EXPECT_FALSE(UISimulatorSupport::SellObjectInHand());
    EXPECT_EQ(hand.destroyedWith, -1);
    UISimulatorSupport::SetObjectInHand(nullptr);
}

// The language's clock and money forms, and the career texts by key.
struct Language : ObjectShellServices, GameTextServices
{
    // Gives the clock and money forms as templates with tags to fill in; other keys come back as
    // their own text.
    BString2 GetNewUIString(const char* key, bool) override
    {
        BString2 out;
        if (std::string(key) == "time format")
            out.assignDebug("<hours24>:<min>");
        else if (std::string(key) == "money_less_than_1000")
            out.assignDebug("$<100s>");
        else
            out.assignDebug(key);
        return out;
    }
    const unsigned short* GetString(unsigned int key, bool) override
    {
        auto found = byKey.find(key);
        return found == byKey.end() ? nullptr : found->second.data();
    }
    const unsigned short* GetUIString(const char* name) override
    {
        auto found = byName.find(name);
        return found == byName.end() ? nullptr : found->second.data();
    }
    // The numbers match the text ids that the Jobs fixture writes into its rows: 100 for the
    // career, 200 and 201 for the two job titles.
    std::map<unsigned int, std::vector<unsigned short>> byKey{{100, widetest::Wide("Harbour")},
                                                              {200, widetest::Wide("Dock Hand<PartTime>")},
                                                              {201, widetest::Wide("Dock Maid<PartTime>")}};
    std::map<std::string, std::vector<unsigned short>> byName{
        {"DEF_hour", widetest::Wide("hour")}, {"PartTimeJobNameSubstitution", widetest::Wide(" (part time)")}};
};

// One career row and one job row in a table image, as the careers database
// holds them.
class Jobs : public testing::Test
{
protected:
    // Fills just the fields the tests read. The pay of 20 is at byte 28 of the job row; bytes 30
    // and 31 hold the full-time start and length, and 32 and 33 the part-time ones. The title ids
    // are at 48 and 52, and the career's name id is at byte 8 of its row.
    void SetUp() override
    {
        SetObjectShellServices(&language);
        SetGameTextServices(&language);
        UIDB::UIDBInit();
        Put16(kJob + 28, 20);
        image[kJob + 30] = 9;
        image[kJob + 31] = 8;
        image[kJob + 32] = 16;
        image[kJob + 33] = 4;
        Put32(kJob + 48, 200);
        Put32(kJob + 52, 201);
        Put32(kCareer + 8, 100);
    }
    void TearDown() override
    {
        UIDB::UIDBShutdown();
        SetGameTextServices(nullptr);
        SetObjectShellServices(nullptr);
    }
    // The image is big-endian, so the high byte goes first: 20 is written as 0x00, 0x14.
    void Put16(unsigned int at, unsigned int value)
    {
        image[at] = static_cast<unsigned char>(value >> 8);
        image[at + 1] = static_cast<unsigned char>(value);
    }
    void Put32(unsigned int at, unsigned int value)
    {
        // High half first, for the same byte order: 200 becomes 0, 0, 0, 200.
        Put16(at, value >> 16);
        Put16(at + 2, value & 0xFFFF);
    }
    static std::string Text(const BString2& text) { return Narrow(text.c_str()); }

    static constexpr unsigned int kJob = 4;
    // The career row follows the job row directly, and the image ends with it.
    static constexpr unsigned int kCareer = kJob + Simulation::Careers::Job::kSize;
    unsigned char image[kCareer + Simulation::Careers::Career::kSize] = {};
    // Members are built in the order declared. The table takes the image's address and the two
    // rows take the table's, so this order must stay.
    EQImage table{image, sizeof(image)};
    Simulation::Careers::Job job{&table, kJob};
    Simulation::Careers::Career career{&table, kCareer};
    Language language;
};

TEST_F(Jobs, TheCareerAndTheJobAreNamedFromTheLanguageTables)
{
    BString2 name;
    UISimulatorSupport::MakeCareerNameString(career, name);
    EXPECT_EQ(Text(name), "Harbour");
    BString2 title;
    // The flag asks for the part-time form, which here shows in the UI value and not in the title
    // itself.
    UISimulatorSupport::MakeJobNameString(job, true, title);
    // Without a selected tav the title is the male one; its part-time mark
    // is the UI value the movie puts in place.
    EXPECT_EQ(Text(title), "Dock Hand<PartTime>");
    EXPECT_EQ(Narrow(UIDB::UIDBGetString("PartTime")), " (part time)");
    BString2 full;
    // A full-time job must overwrite the value with a space, or the part-time mark from the call
    // before would still be shown.
    UISimulatorSupport::MakeJobNameString(job, false, full);
    EXPECT_EQ(Narrow(UIDB::UIDBGetString("PartTime")), " ");
}

TEST_F(Jobs, HoursAndPayComeFromTheFullOrThePartTimeFields)
{
    struct Case
    {
        bool partTime;
        const char* hours;
    };
    // The end is the start plus the length: 9 + 8 gives 17:00 and 16 + 4 gives 20:00. The time
    // form pads the hour to two digits, as in 09:00.
    for (const Case& c : {Case{false, "09:00 - 17:00"}, Case{true, "16:00 - 20:00"}})
    {
        BString2 hours;
        UISimulatorSupport::MakeJobWorkingHoursString(job, c.partTime, hours);
        EXPECT_EQ(Text(hours), c.hours) << c.partTime;
    }
    BString2 pay;
    // The pay of 20 is put into the form for sums below 1000, and a slash and the language's word
    // for hour follow.
    UISimulatorSupport::MakeJobSalaryString(job, false, pay);
    EXPECT_EQ(Text(pay), "$20/hour");
}

// An object with a value and no kind; objects go only through their own
// destruction.
class Priced : public cXObject
{
public:
    Priced() : cXObject(nullptr) {}
    // A fixed value lets the tests see whether the selling price was cut on the way.
    int GetCurrentValue() override { return 120; }
};

// A deleter for unique_ptr that calls the object's own DestroyObject in place of delete.
struct DestroyObject
{
    void operator()(cXObject* object) const { object->DestroyObject(); }
};
using PricedObject = std::unique_ptr<Priced, DestroyObject>;

TEST(UISimulatorSupport, AnObjectWithoutAShopKindSellsForItsWholeValue)
{
    PricedObject object(new Priced);
    // The full 120 shows that the plaza's rate of 0.5, which would give 60, is not applied to an
    // object without a shop kind.
    EXPECT_EQ(UISimulatorSupport::GetObjectValue(object.get()), 120);
}

TEST(UISimulatorSupport, SellingTakesTheObjectOutOfTheHandWithTheSellContext)
{
    for (bool freeItems : {false, true})
    {
        // Both settings must end in the same sale. The assertion also stops the test if the
        // option's name is not known.
        ASSERT_TRUE(SetDebugOption("enable_free_items", freeItems));
        // Each pass has its own object. The fake hand merely drops its pointer, so this owner is
        // the one that destroys it at the end of the pass.
        PricedObject object(new Priced);
        Hand hand;
        hand.held = object.get();
        UISimulatorSupport::SetObjectInHand(&hand);
        // No tav is selected, so nobody is paid either way.
        EXPECT_TRUE(UISimulatorSupport::SellObjectInHand()) << freeItems;
        EXPECT_EQ(hand.destroyedWith, UISimulatorSupport::kSellContext);
        EXPECT_TRUE(hand.cursorReset);
        EXPECT_EQ(hand.held, nullptr);
        UISimulatorSupport::SetObjectInHand(nullptr);
    }
    // The option outlives the test, so it is switched off again for the tests that follow.
    SetDebugOption("enable_free_items", false);
}

} // namespace
