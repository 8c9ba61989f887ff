// A person's display instance: clothing changes on the resource loader's
// thread one at a time, aborting them, the censor and the model cache.
#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/model/TavModelQLM6.h"
#include "appearance/record/MakCatalogServices.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/CatalogServices.h"
#include "tests/presentation/tav/TavFixture.h"
#include "tests/support/CheckedTables.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace tavtest
{
namespace
{

TEST_F(Tavs, TwoChangesAskedInOneFrameRunOneAfterTheOtherOnTheLoaderThread)
{
    ASSERT_TRUE(_pResLoader && _pResLoader->IsInitialised());
    RecordingTav* first = Displayed(1);
    RecordingTav* second = Displayed(2);
    RunUntilIdle({first, second});
    first->UpdateTavModel();
    second->UpdateTavModel();
    std::vector<std::vector<int>> states = {{-1}, {-1}};
    // The first frame: the first starts and queues its command at once; the
    // second is asked in the same frame and must wait.
    NewFrame();
    first->Update();
    second->Update();
    EXPECT_EQ(first->GetSkinChangeState(), 1);
    EXPECT_EQ(ETav::GetChangingTav(), first);
    EXPECT_EQ(second->GetSkinChangeState(), -1);
    EXPECT_TRUE(second->GetIsChangingOutfit());
    states[0].push_back(1);
    // From now on the second is updated first each frame, so that it asks
    // while the first may still be in state 1 whatever the loader's pace.
    std::vector<std::vector<int>> later = {states[1], states[0]};
    RunUntilIdle({second, first}, &later);
    // The first passes state 0 within the update that starts it; the second
    // waits in state 0 until the first has left state 1 (checked every
    // frame).
    EXPECT_EQ(later[1], (std::vector<int>{-1, 1, 2, -1}));
    EXPECT_EQ(later[0], (std::vector<int>{-1, 0, 1, 2, -1}));
    EXPECT_EQ(ETav::GetChangingTav(), nullptr);
    EXPECT_EQ(first->GetPendingCommands(), 0);
    EXPECT_EQ(second->GetFlags() & (ETav::kChangingOutfit | ETav::kSkinRequested), 0);
}

TEST_F(Tavs, AServicePersonReturnsToIdleWithoutQueuingAnything)
{
    RecordingTav* maid = Displayed(1, 0, 3);
    ASSERT_TRUE(maid->IsServiceNPC());
    EXPECT_EQ(maid->GetBodyEntry().callback, &ETav::ServiceNpcOrderTableCallback);
    RunUntilIdle({maid});
    maid->UpdateTavModel();
    NewFrame();
    maid->Update();
    EXPECT_EQ(maid->GetSkinChangeState(), -1);
    EXPECT_EQ(maid->GetPendingCommands(), 0);
    EXPECT_FALSE(maid->HasQueuedOperation());
    EXPECT_EQ(ETav::GetChangingTav(), nullptr);
    maid->UpdateTavModel();
    EXPECT_TRUE(maid->AbortClothingChange());
}

TEST_F(Tavs, AbortingAnswersByTheStateTheChangeIsIn)
{
    RecordingTav* tav = Displayed(1);
    RunUntilIdle({tav});

    // Idle with the outfit flag alone: only the flag goes.
    tav->SetIsChangingOutfit(true);
    EXPECT_TRUE(tav->AbortClothingChange());
    EXPECT_EQ(tav->GetFlags() & ETav::kChangingOutfit, 0);
    EXPECT_EQ(tav->GetSkinChangeState(), -1);

    // Asked and not started: the request goes.
    tav->UpdateTavModel();
    EXPECT_TRUE(tav->AbortClothingChange());
    EXPECT_FALSE(tav->GetIsChangingOutfit());

    // Running on the loader: the abort waits for it, swaps the new parts in
    // and frees the old, and says the change was not simply dropped.
    tav->UpdateTavModel();
    NewFrame();
    tav->Update();
    ASSERT_EQ(tav->GetSkinChangeState(), 1);
    EXPECT_FALSE(tav->AbortClothingChange());
    EXPECT_EQ(tav->GetSkinChangeState(), -1);
    EXPECT_EQ(tav->GetPendingCommands(), 0);
    EXPECT_EQ(ETav::GetChangingTav(), nullptr);
    EXPECT_EQ(tav->GetFlags() & (ETav::kChangingOutfit | ETav::kNoCurtain), 0);
    EXPECT_NE(tav->GetFlags() & ETav::kReleaseMorphs, 0);
}

TEST_F(Tavs, AnInstanceDestroyedDuringAChangeLetsTheNextOneGoOn)
{
    RecordingTav* first = Displayed(1);
    RecordingTav* second = Displayed(2);
    RunUntilIdle({first, second});
    first->UpdateTavModel();
    second->UpdateTavModel();
    NewFrame();
    first->Update();
    ASSERT_EQ(first->GetSkinChangeState(), 1);
    // Gone while its command may still be on the loader's queue.
    tavs.erase(tavs.begin());
    EXPECT_EQ(ETav::GetChangingTav(), nullptr);
    std::vector<std::vector<int>> states = {{-1}};
    RunUntilIdle({second}, &states);
    EXPECT_EQ(states[0], (std::vector<int>{-1, 1, 2, -1}));
}

TEST_F(Tavs, ACreationThatNeverFinishesIsWaitedForTwoSecondsOnly)
{
    cXPerson* person = Spawned(1);
    person->SetMiscFlag(ETav::kMiscCreated, false);
    const auto start = std::chrono::steady_clock::now();
    RecordingTav tav(person);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(ETav::kCreationWaitMs));
    EXPECT_TRUE(tav.GetIsModelLoaded());
}

TEST(CensorNames, NudeInAnyCaseAndNothingElse)
{
    const std::pair<const char*, bool> cases[] = {{"nude", true}, {"NuDe", true}, {"NUDE", true},  {"nude2", false},
                                                  {"nud", false}, {"", false},    {nullptr, false}};
    for (const auto& [name, nude] : cases)
        EXPECT_EQ(ETav::IsNudeSetName(name), nude) << (name ? name : "(null)");
}

TEST_F(Tavs, EndingTheCensorBringsTheAlphaBackOnTheNextUpdate)
{
    RecordingTav* tav = Displayed(1);
    RunUntilIdle({tav});
    cXPerson* person = tav->GetPerson();
    person->SetPersonData(ETav::kFieldCensor, 1);
    tav->Update();
    tav->SetInstAlpha(0.0f);
    tav->Update();
    EXPECT_EQ(tav->GetInstAlpha(), 0.0f);
    person->SetPersonData(ETav::kFieldCensor, 0);
    tav->Update();
    EXPECT_EQ(tav->GetInstAlpha(), 1.0f);
}

TEST_F(Tavs, ThePersonDataThatForbidsCachingIsCensoredAndNeverReadsTheCache)
{
    // A model the cache offers is taken while nothing forbids it.
    shell.cached = new TavModelQLM6();
    TavModelQLM6* offered = shell.cached;
    RecordingTav* plain = Displayed(1);
    EXPECT_EQ(plain->GetTavModel(), offered);
    EXPECT_EQ(shell.cacheReads, 1);
    EXPECT_FALSE(plain->IsCensorRequired());

    // Field 2 set: the cache is not read, and the person is censored.
    cXPerson* other = Spawned(2);
    other->SetMiscFlag(ETav::kMiscCreated, true);
    other->SetPersonData(ETav::kFieldNeverCached, 1);
    RecordingTav never(other);
    EXPECT_EQ(shell.cacheReads, 1);
    EXPECT_EQ(never.GetTavModel(), nullptr);
    EXPECT_TRUE(never.IsCensorRequired());

    // Field 2 set later: the instance takes the cache's model out of the
    // cache and deletes it with itself.
    plain->GetPerson()->SetPersonData(ETav::kFieldNeverCached, 2);
    tavs.clear();
    EXPECT_EQ(shell.cacheClears, 1);
    EXPECT_EQ(shell.cached, nullptr);
}

} // namespace
} // namespace tavtest

namespace tavtest
{
namespace
{

std::string DemoSource()
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/quickdatas/CREATEATAV.json");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DemoLooks : public MakGameServices
{
public:
    const EQTableSet* GetCreateATavDatabase() override { return &tables.Tables(); }
    CheckedTables tables{DemoSource()};
};

class Censor : public Tavs
{
protected:
    void SetUp() override
    {
        Tavs::SetUp();
        SetMakGameServices(&looks);
        SetCatalogServices(&catalog);
    }
    void TearDown() override
    {
        for (cXPerson* person : dressed)
            person->GetSelector()->mpTavDescription = nullptr;
        Tavs::TearDown();
        SetCatalogServices(nullptr);
        SetMakGameServices(nullptr);
    }
    // The look is given after the instance is made, so that no model is
    // built from it (the test's disc holds no body parts).
    RecordingTav* Dressed(short id, short gender, MakTavDescription& look)
    {
        RecordingTav* tav = Displayed(id, gender);
        tav->GetPerson()->GetSelector()->mpTavDescription = &look;
        dressed.push_back(tav->GetPerson());
        return tav;
    }

    DemoLooks looks;
    MakCatalogServices catalog;
    std::vector<cXPerson*> dressed;
};

TEST_F(Censor, ANudeUpperBodyCensorsAWomanAndANudeLowerBodyAnyone)
{
    MakTavDescription female(Character::kAdultFemale);
    female.GetBodyPart(Character::kTorso)->SetToNude();
    RecordingTav* woman = Dressed(1, 1, female);
    EXPECT_TRUE(woman->IsCensorRequired());

    MakTavDescription topless(Character::kAdultMale);
    topless.GetBodyPart(Character::kTorso)->SetToNude();
    topless.GetBodyPart(Character::kLowerBody)->SetToDefault();
    ASSERT_FALSE(ETav::IsNudeSetName(topless.GetBodyPart(Character::kLowerBody)->GetClothingSetName()));
    RecordingTav* man = Dressed(2, 0, topless);
    EXPECT_FALSE(man->IsCensorRequired());
    man->GetPerson()->SetPersonData(ETav::kFieldNeverCached, 1);
    EXPECT_TRUE(man->IsCensorRequired());

    MakTavDescription bottomless(Character::kAdultMale);
    bottomless.GetBodyPart(Character::kTorso)->SetToDefault();
    bottomless.GetBodyPart(Character::kLowerBody)->SetToNude();
    ASSERT_EQ(bottomless.GetBodyPart(Character::kTorso)->GetClothingFlags() & 0x40, 0u);
    RecordingTav* other = Dressed(3, 0, bottomless);
    EXPECT_TRUE(other->IsCensorRequired());

    // The idle step marks the censor in person data 11, as a woman too.
    NewFrame();
    woman->Update();
    EXPECT_EQ(woman->GetPerson()->GetPersonData(ETav::kFieldCensor), 0x3);
    other->Update();
    EXPECT_EQ(other->GetPerson()->GetPersonData(ETav::kFieldCensor), 0x1);
}

} // namespace
} // namespace tavtest
