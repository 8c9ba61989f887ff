// The town's relation editor on a small town: which households it walks,
// where the ties it saves land when a member has no record, and how the
// town's file is written over, or left whole when writing fails.
#include "ui/screens/family/household/CFNPCRelationEditorTarget.h"

#include "ui/screens/family/household/CreateAFamilyTarget.h"

#include "appearance/record/MakCatalogServices.h"
#include "foundation/io/EMagic.h"
#include "foundation/memory/QZHeap.h"
#include "game/GameTextServices.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghLayout.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/vocabulary/SocialNames.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/social/RelationshipTables.h"
#include "tests/simulation/town/TownFixtures.h"
#include "tests/support/NandFolder.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/family/household/FamilyFixtures.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace familytest;
using Simulation::Socializing::RelationshipManager;
using UI::CFNPCRelationEditorTarget;

namespace
{

// Spouses make partners; the row is not romantic, so no preference can
// refuse the forced state.
const char* kSpouseStates = R"(
    {"id": 1, "group": 1},
    {"id": 2, "group": 1, "forcedMin": 0, "forcedMax": 0},
    {"id": 17, "group": 3, "partner": 1, "forcedMin": 60, "forcedMax": 60})";

// No neighbor is made with this id; added to a household, it stands for a member whose record
// cannot be found.
constexpr int kNoRecordGuid = 0x7777;

// Answers the editor's questions about the game from plain fields. The pointers are null until the
// fixture fills them in, and the fixture owns what they point to.
class EditorServices : public CFNPCRelationEditorTarget::Services
{
public:
    Neighborhood* GetTown() override { return town; }
    RelationshipManager* GetRelationships() override { return relationships; }
    NghResFile* GetSaveFile() override { return file; }
    const char* GetNghName() override { return name.c_str(); }
    // No button is ever held here; the tests pass their presses to HandleButtons themselves.
    std::uint32_t GetPressedButtons() override { return 0; }

    Neighborhood* town = nullptr;
    RelationshipManager* relationships = nullptr;
    NghResFile* file = nullptr;
    // The file the editor writes to; the tests of failing writes put other names here before the
    // save. GetNghName hands out a pointer into this string, so a change to it ends the earlier
    // pointer.
    std::string name = "DEFAULT.NGH";
};

class TownRelations : public testing::Test
{
protected:
    // The globals are pointed at the fixture's own members, and the services are handed to the
    // editor last, once each of their fields is filled. The relationship tables are compiled
    // before the manager is made, since it is given their address.
    TownRelations()
    {
        UIDB::UIDBInit();
        SetGameTextServices(&keyTexts);
        SetNeighborhood(&town);
        SetNghResFile(&file);
        Globs::pSimulator = &simulator;
        EXPECT_TRUE(tables.Compile(socialtest::Source(socialtest::LTRTable(kSpouseStates)))) << tables.Error();
        relationships = std::make_unique<RelationshipManager>(&tables.Tables(), nullptr, nullptr);
        services.town = &town;
        services.relationships = relationships.get();
        services.file = &file;
        CFNPCRelationEditorTarget::SetServices(&services);
    }
    // The screen goes first, while the services, the town and the relationships it works with
    // still stand. The globals outlive the fixture, so they are set back to null before the
    // members they point at are destroyed.
    ~TownRelations() override
    {
        screen.reset();
        CFNPCRelationEditorTarget::SetServices(nullptr);
        relationships.reset();
        town.Unload();
        Globs::pSimulator = nullptr;
        SetNghResFile(nullptr);
        SetNeighborhood(nullptr);
        SetGameTextServices(nullptr);
        UIDB::UIDBShutdown();
    }
    // Makes a neighbor with a name, a species and a gender and puts it in the household. It
    // returns a value, so the fatal ASSERT macros cannot be used in it; it checks with EXPECT and
    // gives null when no record was made.
    Neighbor* Person(Family* household, const std::u16string& name, int species)
    {
        Neighbor* record = nullptr;
        EXPECT_EQ(town.AddNewCharacter(&record, false), 0);
        if (!record)
            return nullptr;
        auto* looks = dynamic_cast<MakTavDescription*>(GetSelectorTavDescription(record->GetSelector()));
        EXPECT_NE(looks, nullptr);
        if (looks)
            looks->CopyFrom(NamedTav(name, species, u"Castell"));
        // Species from kAdultFemale upwards get gender 1 and lower ones 0, so this leans on the
        // order of that enumeration.
        record->SetNeighborPersonData(Neighbor::kGender, species >= Character::kAdultFemale ? 1 : 0);
        town.AddToFamily(record, household);
        return record;
    }
    Family* Household() { return town.MakeNewFamily(); }
    // The household's place in the town's order.
    int IndexOf(const Family* household) const
    {
        // Gives -1 for a household the town does not hold, the same number the editor shows when
        // none is open.
        for (int i = 0; i < town.GetNumFamilies(); ++i)
            if (town.GetFamilyByIndex(i) == household)
                return i;
        return -1;
    }
    // Makes the editor and then sends the movie's ready signal, which needs a screen to arrive at.
    // The tests look at the opened household after both.
    void Open()
    {
        screen = std::make_unique<CFNPCRelationEditorTarget>();
        movie.Write("qlm7_relationship_connection_ready", "1");
    }
    void Select(int tav) { movie.Write("RSC_Highlight", ("lvl0_" + std::to_string(tav)).c_str()); }
    // Plays what the movie sends for a click: the button is highlighted and then chosen, both with
    // the same text. Choose(7) writes "relationship_7" twice, to two variables. The choice counts
    // for the tav last passed to Select.
    void Choose(int button)
    {
        const std::string value = "relationship_" + std::to_string(button);
        movie.Write("RSC_Highlight", value.c_str());
        movie.Write("RSC_Choice", value.c_str());
    }
    bool Active(int button)
    {
        // A variable the editor never wrote reads as empty, and so as not active.
        return movie.Read(("RSC_relationshipActive_" + std::to_string(button)).c_str()).value_or("") == "1";
    }
    Simulation::Socializing::LTR::Names State(Neighbor* a, Neighbor* b) { return relationships->GetCurrentLTR(a, b); }

    KeyTexts keyTexts;
    CompiledCatalog catalog{""};
    MakCatalogServices catalogServices;
    TownObjectServices objectServices;
    // Installs the town's services for as long as the value lives. It is declared after the two
    // services and before the town, so they are in place when the town is made, and are taken out
    // after the town is destroyed but before the services themselves go.
    struct Installed
    {
        Installed(TownCatalogServices* c, TownObjectServices* o) { InstallTownServices(c, o); }
        ~Installed() { InstallTownServices(nullptr, nullptr); }
    } installed{&catalogServices, &objectServices};
    cSimulator simulator;
    Neighborhood town;
    NghResFile file;
    tavsdisc::CompiledTableSet tables;
    std::unique_ptr<RelationshipManager> relationships;
    EditorServices services;
    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    // Declared last, so it would be destroyed before the router, the manager and the town even
    // without the reset in the destructor.
    std::unique_ptr<CFNPCRelationEditorTarget> screen;
};

// Buttons of tav t, as the relations editor numbers them.
int PartnerOf(int t)
{
    // Here t is the other tav's place in the list, not the selected one's: with Dad selected,
    // PartnerOf(1) marries him to Mum.
    return CFNPCRelationEditorTarget::GetButtonIndex(t, CFNPCRelationEditorTarget::kRelationPartner);
}
int ChildOf(int t)
{
    // Makes tav t the child of the selected one; with Dad selected, ChildOf(2) makes Kit his
    // child.
    return CFNPCRelationEditorTarget::GetButtonIndex(t, CFNPCRelationEditorTarget::kRelationChild);
}
int ParentOf(int t)
{
    // The same tie seen from the child: with Kit selected, ParentOf(0) is active when Dad is a
    // parent of Kit.
    return CFNPCRelationEditorTarget::GetButtonIndex(t, CFNPCRelationEditorTarget::kRelationParent);
}

TEST_F(TownRelations, TheButtonsWalkTheHouseholdsOfTwoOrMoreAndWrapBothWays)
{
    Family* castell = Household();
    Person(castell, u"Dad", Character::kAdultMale);
    Person(castell, u"Mum", Character::kAdultFemale);
    Family* single = Household();
    Person(single, u"Sol", Character::kAdultMale);
    Family* moss = Household();
    Person(moss, u"Ben", Character::kAdultMale);
    Person(moss, u"Ann", Character::kAdultFemale);
    Open();
    const int first = screen->GetCurrentFamily();
    // Either household of two may come first, as the test does not assume the town's order. The
    // check is fatal because the other household is worked out from this one.
    ASSERT_TRUE(first == IndexOf(castell) || first == IndexOf(moss)) << "the household of one is never opened";
    const int other = first == IndexOf(castell) ? IndexOf(moss) : IndexOf(castell);
    EXPECT_EQ(movie.Read("RSC_lvl0_maxTavs").value_or(""), "2");

    struct WalkStep
    {
        std::uint32_t button;
        int expected;
    };
    // Two households can be opened, so two presses of the same button must come back to the first.
    // The last step holds both buttons down and still expects the other household: one move is
    // made, where two would end where they began.
    for (const WalkStep& step : {WalkStep{0x2, other}, WalkStep{0x2, first}, WalkStep{0x20, other},
                                 WalkStep{0x20, first}, WalkStep{0x2 | 0x20, other}})
    {
        screen->HandleButtons(step.button);
        EXPECT_EQ(screen->GetCurrentFamily(), step.expected) << "buttons " << step.button;
    }
}

TEST_F(TownRelations, ATownWithoutTwoHouseholdsToChooseFromStaysPut)
{
    // One household: it is opened and stays; none of two or more: nothing
    // opens, and the walk ends.
    Family* castell = Household();
    Person(castell, u"Dad", Character::kAdultMale);
    Person(castell, u"Mum", Character::kAdultFemale);
    Open();
    EXPECT_EQ(screen->GetCurrentFamily(), IndexOf(castell));
    screen->HandleButtons(0x2);
    screen->HandleButtons(0x20);
    EXPECT_EQ(screen->GetCurrentFamily(), IndexOf(castell));
    // The editor is closed before the town it shows is emptied. The unload also ends the household
    // and the persons made above, so nothing below uses them.
    screen.reset();
    town.Unload();

    Person(Household(), u"Sol", Character::kAdultMale);
    Person(Household(), u"Ivy", Character::kAdultFemale);
    Open();
    // Two households of one person each leave nothing to open, which shows as -1 and a list of 0
    // tavs; a press must return at once instead of searching on.
    EXPECT_EQ(screen->GetCurrentFamily(), -1);
    screen->HandleButtons(0x2);
    EXPECT_EQ(screen->GetCurrentFamily(), -1);
    EXPECT_EQ(movie.Read("RSC_lvl0_maxTavs").value_or(""), "0");
}

TEST_F(TownRelations, TheDebugOptionOpensTheEditorInPlaceOfTheFamilyMenu)
{
    Family* castell = Household();
    Person(castell, u"Dad", Character::kAdultMale);
    Person(castell, u"Mum", Character::kAdultFemale);
    HeldSlots slots;
    for (const bool on : {false, true})
    {
        // The option is set before the main screen is loaded, and each round has a new family
        // screen, so the first cannot affect the second.
        _globals.enable_caf_relation_editing = on;
        auto family = std::make_unique<UI::CreateAFamilyTarget>();
        family->LoadMainScreen();
        // The cast gives null when the sub-screen is of another type or there is none, so this one
        // pointer tells whether the editor was opened.
        auto* editor = dynamic_cast<CFNPCRelationEditorTarget*>(family->GetSubScreen());
        EXPECT_EQ(editor != nullptr, on);
        EXPECT_EQ(family->GetMode(),
                  on ? UI::CreateAFamilyTarget::kModeRelations : UI::CreateAFamilyTarget::kModeMainMenu);
        if (editor)
        {
            EXPECT_EQ(editor->GetCurrentFamily(), IndexOf(castell));
        }
    }
    // The option is global and would open the editor in later tests too. The checks above do not
    // end the test when they fail, so this line is still reached.
    _globals.enable_caf_relation_editing = false;
}

// A member whose record is gone takes no place in the list, so Mum is the
// second tav and Kit the third although they are members 2 and 3.
class TiesOfAHousehold : public TownRelations
{
protected:
    TiesOfAHousehold()
    {
        castell = Household();
        dad = Person(castell, u"Dad", Character::kAdultMale);
        // Placed between Dad and Mum on purpose: the members are Dad 0, this one 1, Mum 2 and Kit
        // 3, while the list shows Dad 0, Mum 1 and Kit 2.
        castell->AddMember(kNoRecordGuid);
        mum = Person(castell, u"Mum", Character::kAdultFemale);
        kit = Person(castell, u"Kit", Character::kChildMale);
        Family* moss = Household();
        ben = Person(moss, u"Ben", Character::kAdultMale);
        Person(moss, u"Ann", Character::kAdultFemale);
        // What Dad had before: a brother elsewhere and a friendship.
        dad->SetSiblingTo(ben);
        // Gives Dad and Ben a relationship that a save has to remove; without it, the later check
        // that none is found would prove nothing.
        relationships->GetRelationship(dad, ben, true)->TryForceChangeState(Simulation::Socializing::LTR::kNone);
    }
    // The house's contents as the game holds them once the house was read:
    // a file without them has nothing to write for the house.
    void HoldTheHouse()
    {
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), 16);
        // These bytes are part of what is written for the house, so they are cleared rather than
        // left as the heap gave them.
        std::memset(handle->data, 0, 16);
        StackString<64> name;
        file.SetCurrentHouse(1);
        file.Add(handle, static_cast<int>(MakeMagic("Arry")), 1, name, true);
    }
    void OpenCastell()
    {
        Open();
        // Castell need not be the household opened first. With two households to walk, one press
        // at most is needed; the loop would not end if Castell were not among them.
        while (screen->GetCurrentFamily() != IndexOf(castell))
            screen->HandleButtons(0x2);
    }
    // Dad and Mum married, Kit their son.
    void MakeTheFamily()
    {
        // Select(1) has to stand before the last choice, or Kit would be chosen for Dad a second
        // time and not for Mum.
        Select(0);
        Choose(PartnerOf(1));
        Choose(ChildOf(2));
        Select(1);
        Choose(ChildOf(2));
    }

    Family* castell = nullptr;
    Neighbor* dad = nullptr;
    Neighbor* mum = nullptr;
    Neighbor* kit = nullptr;
    Neighbor* ben = nullptr;
};

TEST_F(TiesOfAHousehold, SavedTiesLandOnTheRightPersonsAndReadBackAsTheyWereMade)
{
    OpenCastell();
    // Four members, but three tavs: the one without a record is left out.
    EXPECT_EQ(movie.Read("RSC_lvl0_maxTavs").value_or(""), "3");
    MakeTheFamily();
    // Saving moves on; coming back reads the ties from the records.
    screen->HandleButtons(0x2);
    ASSERT_NE(screen->GetCurrentFamily(), IndexOf(castell));

    // Tav 1 is member 2 and tav 2 is member 3. Were the places in the list taken for places in the
    // household, the partner button would reach the member without a record, and the child button
    // would make Mum Dad's child.
    EXPECT_EQ(dad->GetPartnerGUID(), mum->GetGUID());
    EXPECT_EQ(mum->GetPartnerGUID(), dad->GetGUID());
    EXPECT_EQ(State(dad, mum), Simulation::Socializing::LTR::kSpouse);
    EXPECT_TRUE(dad->IsParentTo(kit));
    EXPECT_TRUE(mum->IsParentTo(kit));
    EXPECT_EQ(kit->GetFatherGUID(), dad->GetGUID());
    EXPECT_EQ(kit->GetMotherGUID(), mum->GetGUID());
    EXPECT_FALSE(mum->IsParentTo(dad));
    // Everything Dad had before went, on both sides.
    EXPECT_FALSE(dad->IsSiblingTo(ben));
    EXPECT_FALSE(ben->IsSiblingTo(dad));
    EXPECT_EQ(relationships->GetRelationship(dad, ben, false), nullptr);
    EXPECT_TRUE(town.ShouldCheckRelationshipConsistency());

    // Back to Castell, where the buttons must now show the ties from the records, as those made in
    // the list were left behind with the move.
    screen->HandleButtons(0x20);
    ASSERT_EQ(screen->GetCurrentFamily(), IndexOf(castell));
    Select(0);
    EXPECT_TRUE(Active(PartnerOf(1)));
    EXPECT_TRUE(Active(ChildOf(2)));
    Select(2);
    EXPECT_TRUE(Active(ParentOf(0)) && Active(ParentOf(1))) << "Kit's parents are Dad and Mum";
}

TEST_F(TiesOfAHousehold, TheTownsFileBecomesTheSavedTownByteForByteAndReadsBack)
{
    NandFolder flash;
    // An old file with other contents is there first, so the test covers writing over a file and
    // not just making one.
    NandFolder::WriteHost(flash.Home() / "DEFAULT.NGH", "the old town");
    HoldTheHouse();
    OpenCastell();
    MakeTheFamily();
    // This button writes the town's file; an empty error text means the write went through.
    screen->HandleButtons(0x8);
    ASSERT_EQ(screen->GetLastError(), "");

    std::vector<unsigned char> image;
    ASSERT_EQ(file.BuildFileImage(image), 0);
    const std::string written = NandFolder::ReadHost(flash.Home() / "DEFAULT.NGH");
    // The length is checked first and fatally, because a section's offset is added to this text's
    // data further down.
    ASSERT_EQ(written.size(), MemoryCardCache::GetTotalSaveGameSize());
    // The comparison sits inside EXPECT_TRUE so that a difference does not print two whole images.
    EXPECT_TRUE(written == std::string(image.begin(), image.end()));
    EXPECT_TRUE(written == NandFolder::ReadHost(flash.Home() / CFNPCRelationEditorTarget::kEditedFileName));

    // A town read from the file's bytes has the family as it was made.
    const NghLayout* layout = file.GetLayout();
    NghResFile read;
    // The two calls report success differently: reading the section answers 1, loading the town
    // answers 0.
    ASSERT_EQ(read.ReadBothSection(written.data() + layout->GetSectionOffset(NghLayout::kBoth), true, nullptr), 1);
    Neighborhood again;
    ASSERT_EQ(again.Load(&read), 0);
    // The second town has records of its own, so persons are looked up by id and not through the
    // pointers of the first town.
    const Neighbor* dad2 = again.FindNeighborByGUID(dad->GetGUID());
    const Neighbor* kit2 = again.FindNeighborByGUID(kit->GetGUID());
    ASSERT_NE(dad2, nullptr);
    ASSERT_NE(kit2, nullptr);
    EXPECT_EQ(dad2->GetPartnerGUID(), mum->GetGUID());
    EXPECT_EQ(kit2->GetMotherGUID(), mum->GetGUID());
    EXPECT_EQ(kit2->GetFatherGUID(), dad->GetGUID());
    again.Unload();
}

// One way for the write to fail. The first text names the test, the second is the file name the
// editor is given, and the last is a piece of the error text that shows at which stage the save
// stopped.
struct FailedWrite
{
    const char* what;
    const char* name;
    NANDHostFault fault;
    bool readOnlyHome;
    const char* reason;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class TownFileWriteFails : public TiesOfAHousehold, public testing::WithParamInterface<FailedWrite>
{
};

TEST_P(TownFileWriteFails, LeavesTheOldFileWholeAndSaysWhy)
{
    const FailedWrite& row = GetParam();
    NandFolder flash;
    const std::filesystem::path old = flash.Home() / "DEFAULT.NGH";
    NandFolder::WriteHost(old, "the old town");
    if (row.readOnlyHome)
    {
        // Without the write permission the files in the folder can still be read, but none can be
        // added or replaced.
        std::filesystem::permissions(flash.Home(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        // The superuser could write all the same, so the row would test nothing. The permissions
        // are given back before the skip, as the skip leaves the function at once.
        if (geteuid() == 0)
        {
            std::filesystem::permissions(flash.Home(), std::filesystem::perms::owner_all);
            GTEST_SKIP() << "the folder's permissions do not bind the superuser";
        }
    }
    services.name = row.name;
    HoldTheHouse();
    OpenCastell();
    MakeTheFamily();
    // The fault is switched on right before the save and off right after it, so that neither the
    // preparation nor the checks run into it.
    NANDHostInjectFault(row.fault, -1);
    EXPECT_NE(screen->SaveToNgh(), 0);
    NANDHostInjectFault(NANDHostFault::None, 0);
    // Given back before the checks, so the folder can be read and cleaned up whatever they find.
    std::filesystem::permissions(flash.Home(), std::filesystem::perms::owner_all);
    EXPECT_NE(screen->GetLastError().find(row.reason), std::string::npos) << screen->GetLastError();
    EXPECT_EQ(NandFolder::ReadHost(old), "the old town");
    // Catches the row whose name climbs out of the home folder: a file written there would leave
    // the old one whole and pass the check above.
    EXPECT_TRUE(std::filesystem::is_empty(flash.Outside()));
    EXPECT_FALSE(std::filesystem::exists(flash.Flash() / "tmp" / "DEFAULT.NGH")) << "no scratch file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TownFileWriteFails,
    testing::Values(
        FailedWrite{"no space", "DEFAULT.NGH", NANDHostFault::NoSpace, false, "answered -9"},
        FailedWrite{"a short write", "DEFAULT.NGH", NANDHostFault::ShortWrite, false, "writing"},
        FailedWrite{"a read-only folder", "DEFAULT.NGH", NANDHostFault::None, true, "moving"},
        FailedWrite{"a name that climbs", "../outside/DEFAULT.NGH", NANDHostFault::None, false, "not a plain"},
        FailedWrite{"a name in another folder", "/shared2/DEFAULT.NGH", NANDHostFault::None, false, "not a plain"},
        FailedWrite{"no name", "", NANDHostFault::None, false, "not a plain"}),
    [](const testing::TestParamInfo<FailedWrite>& param) {
        // Test names may not hold spaces or hyphens, so just letters and digits are kept: "a
        // read-only folder" becomes "areadonlyfolder". The texts must still differ after that. The
        // cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = param.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

} // namespace
