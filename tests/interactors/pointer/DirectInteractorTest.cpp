/*
 * Takes player 0's direct control through start, stop, restart and module shutdown, and checks
 * after each start or end that PlayerDirectInteractor() gives the running interactor or null.
 */
#include "interactors/pointer/DirectInteractor.h"

#include "interactors/core/InteractorManager.h"

#include <gtest/gtest.h>

using namespace InteractorModule;

// The person's autonomy sees player 0's direct control exactly while slot 0
// is active.
TEST(DirectInteractorTest, TheAutonomySeesDirectControlWhileSlotZeroIsActive)
{
    InstallDirectInteractor();
    InteractorManager::InteractorParams players{1, 2};
    InteractorManager* manager = InteractorManager::GetSingleton();
    manager->Initialize(players);
    EXPECT_EQ(PlayerDirectInteractor(), nullptr);

    Interactor::InteractorParams first;
    first.type = kDirectControl;
    first.player = 0;
    ASSERT_TRUE(manager->ChangeActiveInteractor(&first));
    // The result is read only after an Update, which gives the manager its turn to carry out the
    // change requested above.
    manager->Update(0.0f);
    Interactor* active = manager->GetPlayerInteractor(0, kDirectControl);
    ASSERT_NE(active, nullptr);
    PersonControl* direct = PlayerDirectInteractor();
    ASSERT_EQ(direct, dynamic_cast<PersonControl*>(active));
    EXPECT_FALSE(direct->IsAutonomous()) << "a started direct control holds its person";
    EXPECT_TRUE(active->EitherStickCentered());

    ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
    manager->Update(0.0f);
    EXPECT_EQ(PlayerDirectInteractor(), nullptr);

    // Starts direct control again so that the shutdown meets an occupied slot 0: the lookup must
    // become null on that path too, not only after a change to null.
    ASSERT_TRUE(manager->ChangeActiveInteractor(&first));
    manager->Update(0.0f);
    ShutdownInteractorModule();
    EXPECT_EQ(PlayerDirectInteractor(), nullptr);
    InteractorManager::DestroySingleton();
    // Leaves no creator for direct control behind for later tests in the same process.
    InteractorManager::SetCreator(kDirectControl, nullptr);
}
