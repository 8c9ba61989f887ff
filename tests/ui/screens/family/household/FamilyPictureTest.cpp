// The family screen on the demo disc's shell: its sub-screen loads into its
// slot, reports ready and lists the family it reads from the screen, the
// add item and done; a press on the add item opens the second level, whose
// item for a child of two parents is faint without a grown man.
#include "ui/screens/family/household/CreateAFamilyTarget.h"

#include "ui/screens/family/household/CFRelationTarget.h"
#include "ui/screens/family/household/CreateATavFromParentsTarget.h"

#include "tests/ui/screens/family/household/FamilyFixtures.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/hud/LifetimeHappinessTarget.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{

using UI::CreateAFamilyTarget;

class FamilyPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        UIDB::UIDBInit();
        ShellScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        texts.Set("cf1_add_tav", "Add a Tav");
        texts.Set("cf1_done", "Done");
        texts.Set("cf1_create_new_tav", "Create a new Tav");
        texts.Set("cf1_create_from_parents", "From two parents");
    }
    void TearDown() override
    {
        screen.reset();
        UI::LifetimeHappinessTarget::DestroySingleton();
        UI::NewTrcTarget::Shutdown();
        ShellScene::TearDown();
        UIDB::UIDBShutdown();
    }
    bool Loaded(const char* movie)
    {
        const std::string start = std::string("load ") + movie + ":";
        return std::any_of(systemscreens::Told().begin(), systemscreens::Told().end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }

    familytest::HeldSlots slots;
    std::unique_ptr<CreateAFamilyTarget> screen;
};

TEST_F(FamilyPicture, TheFamilyOfTwoIsListedWithAddAndDone)
{
    slots.Put(0, familytest::NamedTav(u"Mira", Character::kAdultFemale, u"Castell"));
    slots.Put(1, familytest::NamedTav(u"Tom", Character::kChildMale, u"Castell"));
    screen = std::make_unique<CreateAFamilyTarget>();
    screen->LoadMainScreen();
    for (int frame = 0; frame < 30 && !screen->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(Loaded("qlm7_cf1"));
    ASSERT_TRUE(screen->IsFlashReady()) << "the sub-screen reported ready";
    Frame();
    // The first frame of the menu explains the hundred days; closed here
    // without its callback, so that the menu is seen alone.
    ASSERT_NE(UI::LifetimeHappinessTarget::Existing(), nullptr);
    EXPECT_TRUE(UI::LifetimeHappinessTarget::Existing()->IsShowing());
    UI::LifetimeHappinessTarget::Existing()->HideDialog();
    for (int frame = 0; frame < 6; ++frame)
        Frame(frame == 5);
    ExpectGolden("cf1-family-of-two.png");

    // The add item's second level.
    ASSERT_TRUE(screen->IsAddItemShown());
    screen->SetVariable("CF1_Highlight", "lvl0_2");
    screen->SetVariable("CF1_Choice", "lvl0_2");
    EXPECT_EQ(screen->GetCurrentLevel(), 1u);
    for (int frame = 0; frame < 3; ++frame)
        Frame(frame == 2);
    ExpectGolden("cf1-add-level.png");
    screen.reset();
    Frame();
    Frame();
    EXPECT_FALSE(Managed(CreateAFamilyTarget::kScreen));
}

} // namespace

namespace
{

class RelationsPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        UIDB::UIDBInit();
        ShellScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* key : {"RSC_hisParent", "RSC_herParent", "RSC_hisPartner", "RSC_herPartner", "RSC_hisChild",
                                "RSC_herChild", "RSC_hisSibling", "RSC_herSibling"})
        {
            const std::string text = std::string(key).substr(4, 3) == "his" ? std::string("His ") + (key + 7)
                                                                            : std::string("Her ") + (key + 7);
            texts.Set(key, text.c_str());
        }
    }
    void TearDown() override
    {
        screen.reset();
        ShellScene::TearDown();
        UIDB::UIDBShutdown();
    }

    std::vector<MakTavDescription> records;
    std::unique_ptr<UI::CFRelationTarget> screen;
};

// Dad selected: Mum's partner button and Kit's child button hold their
// ties, Dad's own row and the ties the ages bar are faint.
TEST_F(RelationsPicture, TheSelectedTavsRowsShowWhatIsOfferedAndWhatHolds)
{
    records.reserve(3);
    records.push_back(familytest::NamedTav(u"Dad", Character::kAdultMale, u"Castell"));
    records.push_back(familytest::NamedTav(u"Mum", Character::kAdultFemale, u"Castell"));
    records.push_back(familytest::NamedTav(u"Kit", Character::kChildMale, u"Castell"));
    screen = std::make_unique<UI::CFRelationTarget>();
    for (const MakTavDescription& record : records)
        screen->AddTavToList(record, nullptr);
    for (int frame = 0; frame < 30 && !screen->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(screen->IsFlashReady()) << "the sub-screen reported ready";
    // Dad: Mum his partner, Kit his child.
    screen->SetVariable("RSC_Highlight", "lvl0_0");
    screen->SetVariable("RSC_Highlight", "relationship_7");
    screen->SetVariable("RSC_Choice", "relationship_7");
    screen->SetVariable("RSC_Highlight", "relationship_14");
    screen->SetVariable("RSC_Choice", "relationship_14");
    for (int frame = 0; frame < 4; ++frame)
        Frame(frame == 3);
    ExpectGolden("rsc-partner-and-child.png");
    screen.reset();
    Frame();
    Frame();
    EXPECT_FALSE(Managed(UI::CFRelationTarget::kScreenId));
}

} // namespace

namespace
{

class GeneticsPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        UIDB::UIDBInit();
        ShellScene::SetUp();
    }
    void TearDown() override
    {
        screen.reset();
        ShellScene::TearDown();
        UIDB::UIDBShutdown();
    }

    familytest::HeldSlots slots;
    UI::CreateAFamilyView view;
    std::unique_ptr<UI::CreateATavFromParentsTarget> screen;
};

// One father and one mother chosen: the child's options are open, and done
// stays faint until a child is made.
TEST_F(GeneticsPicture, BothParentsChosenOpenTheChildsOptions)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(view.SaveNewTav(familytest::NamedTav(u"Tom", Character::kAdultMale, u"Stone"), 0, true));
    ASSERT_TRUE(view.SaveNewTav(familytest::NamedTav(u"Mira", Character::kAdultFemale, u"Vale"), 1, true));
    screen = std::make_unique<UI::CreateATavFromParentsTarget>(&view);
    for (int frame = 0; frame < 30 && !screen->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(screen->IsFlashReady()) << "the sub-screen reported ready";
    screen->SetVariable("GEN_Choice", "lvl0_0");
    screen->SetVariable("GEN_Choice", "lvl1_0");
    screen->SetVariable("GEN_Choice", "lvl2_1");
    for (int frame = 0; frame < 4; ++frame)
        Frame(frame == 3);
    ExpectGolden("gen-parents-chosen.png");
    screen.reset();
    Frame();
    Frame();
    EXPECT_FALSE(Managed(UI::CreateATavFromParentsTarget::kScreenId));
}

} // namespace
