// A tav's wishes over time: offers, promises, fulfilment with its reward,
// drops and timeouts and their return, over a compiled test resource.
#include "simulation/life/wishes/WishesManager.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tests/simulation/town/LifeFixture.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using lifetest::kAdultStart;
using Simulation::WishesManager;

// Seven plain wishes, an hour each, worth 100 to 700 points; a countdown
// wish of 3.
const char kSource[] = R"(
event 101 0 0 0
event 102 0 0 0
event 103 0 0 0
event 104 0 0 0
event 105 0 0 0
event 106 0 0 0
event 107 0 0 0
event 200 0 0 2
tree 1
node 101 happiness=100 timeout=1
tree 2
node 102 happiness=200 timeout=1
tree 3
node 103 happiness=300 timeout=1
tree 4
node 104 happiness=400 timeout=1
tree 5
node 105 happiness=500 timeout=1
tree 6
node 106 happiness=600 timeout=1
tree 7
node 107 happiness=700 timeout=1
tree 8
node 200 number=3 happiness=50 timeout=1
)";

// The countdown wish on its own, so it is sure to be among the first offers; from the full
// resource three of eight are drawn.
const char kCountdownWish[] = R"(
event 200 0 0 2
tree 8
node 200 number=3 happiness=50 timeout=1
)";

// With a single wish in the resource, a free slot can only be filled by event 101, so its return
// can be timed without chance.
const char kOneWish[] = R"(
event 101 0 0 0
tree 1
node 101 happiness=100 timeout=1
)";

// Takes every offer and writes down what it is told.
struct Display : Simulation::WishesDisplay
{
    // Records every offer shown, including one shown again after a record is read, which the
    // record test counts.
    bool AddPendingWish(const Neighbor*, const Wishes::Bookmark& wish) override
    {
        offered.push_back(wish.GetNode()->GetEventID());
        return true;
    }
    void RemovePendingWish(const Neighbor*, const Wishes::NodeIdentifier&) override { ++removedPending; }
    bool AddCurrentWish(const Neighbor*, const Wishes::Bookmark&) override { return true; }
    void RemoveCurrentWish(const Neighbor*, const Wishes::NodeIdentifier&, int mode) override { modes.push_back(mode); }
    void ResetCurrentWishes(const Neighbor*) override {}
    void OnWishCompletion(Neighbor*) override { ++completions; }
    // Reads the same set that SetTutorialPlayed fills, so a tutorial the manager marks stays
    // marked for the rest of the test. Tests also insert into it to pretend that one was seen.
    bool IsTutorialPlayed(int tutorial) override { return played.count(tutorial) != 0; }
    void SetTutorialPlayed(int tutorial) override { played.insert(tutorial); }
    // Showing is only recorded and does not mark the tutorial as played; that takes a call of
    // SetTutorialPlayed.
    void ShowTutorial(int tutorial, const char*) override { tutorials.push_back(tutorial); }

    std::vector<unsigned short> offered;
    int removedPending = 0;
    std::vector<int> modes;
    int completions = 0;
    std::set<int> played;
    std::vector<int> tutorials;
};

// Stands in for the selection, which decides whether the display hears of a tav's wishes.
struct Selected : NeighborServices
{
    bool IsSelectedPerson(const Neighbor* tav) override { return tav == selected; }
    const Neighbor* selected = nullptr;
};

// A selected adult at noon of day 1 with a manager that has not been updated yet. Tests call Start
// for the first offers and then move the clock by hand, so every timeout is reckoned from 12:00.
// The display and services are installed before the manager gets its tav, and the resource
// outlives the manager because it is declared first.
class Wishing : public lifetest::Life
{
protected:
    explicit Wishing(const char* source = kSource) : data(wishtest::Bytes(3, source))
    {
        SetNeighborServices(&selection);
        Simulation::SetWishesDisplay(&display);
        tav = Person(kAdultStart);
        selection.selected = tav;
        SetClock(1, 12, 0);
        manager.SetNeighbor(tav);
    }
    // The body runs before the members are destroyed, so the globals are cleared while the display
    // and the selection still exist.
    ~Wishing() override
    {
        Simulation::SetWishesDisplay(nullptr);
        SetNeighborServices(nullptr);
    }

    // The first two updates: the display, then the first offers.
    void Start()
    {
        manager.Update();
        manager.Update();
    }
    // Finds the slot that holds an event, offered or promised alike, or -1. A free slot has no
    // node to read, so IsAssigned is asked first.
    int SlotOf(unsigned short eventId) const
    {
        for (int s = 0; s < WishesManager::kSlotCount; ++s)
            if (manager.GetSlot(s).IsAssigned() && manager.GetSlot(s).GetNode()->GetEventID() == eventId)
                return s;
        return -1;
    }
    // The set is sorted, so begin gives the smallest event and rbegin the largest, which lets
    // tests pick wishes although the offers are random. Equal events collapse, so its size also
    // shows whether the slots are distinct.
    std::set<unsigned short> SlotEvents() const
    {
        std::set<unsigned short> events;
        for (int s = 0; s < WishesManager::kSlotCount; ++s)
            if (manager.GetSlot(s).IsAssigned())
                events.insert(manager.GetSlot(s).GetNode()->GetEventID());
        return events;
    }
    int Assigned() const { return manager.CountOffered() + manager.CountPromised(); }

    wishtest::InstalledWishes data;
    Selected selection;
    Display display;
    Neighbor* tav = nullptr;
    WishesManager manager;
};

// Three updates, three results: nothing at the first, three offers at the second and no more at
// the third, although three slots are still free.
TEST_F(Wishing, AFreshTavGetsThreeOffersOnItsFirstUpdate)
{
    manager.Update();
    EXPECT_EQ(Assigned(), 0) << "the display first";
    manager.Update();
    EXPECT_EQ(manager.CountOffered(), 3);
    EXPECT_EQ(display.offered.size(), 3u);
    EXPECT_EQ(SlotEvents().size(), 3u) << "never two slots for one event";
    manager.Update();
    EXPECT_EQ(manager.CountOffered(), 3) << "offers wait while some are on offer";
}

TEST_F(Wishing, ALoadedTavGetsNoNewOffers)
{
    // The flag is set before the first update, since the second one would already make the offers.
    manager.SetLoadedFromSave(true);
    Start();
    EXPECT_EQ(Assigned(), 0);
}

TEST_F(Wishing, AFulfilledPromiseFreesASlotAndAnOfferComesAtOnce)
{
    Start();
    // Offers are added until the call returns false. Six slots and seven usable wishes leave one
    // wish over, and that one fills the slot freed later.
    while (manager.AddNewPendingWish())
        ;
    ASSERT_EQ(manager.CountOffered(), 6);
    const std::set<unsigned short> before = SlotEvents();
    // The smallest event on offer; any would do, since the expected reward is worked out from its
    // number.
    const unsigned short promised = *before.begin();
    const int slot = SlotOf(promised);
    const Wishes::NodeIdentifier id = manager.GetSlot(slot).GetIdentifier();
    EXPECT_EQ(manager.GetSelectedActiveBookmark(id), nullptr) << "offered, not promised";
    ASSERT_TRUE(manager.Add2ActiveBookmark(id));
    EXPECT_EQ(manager.CountPromised(), 1);
    // A promise stays in the slot where it was offered, so both lookups lead to the same bookmark.
    EXPECT_EQ(manager.GetSelectedActiveBookmark(id), manager.GetPendingWishFromId(slot));
    // Slots run from 0 to 5; an index on either side gives null instead of reading outside the
    // array.
    EXPECT_EQ(manager.GetPendingWishFromId(6), nullptr);
    EXPECT_EQ(manager.GetPendingWishFromId(-1), nullptr);

    const float score = tav->GetLifetimeHappinessScore();
    // Notify returns how many promises it fulfilled.
    EXPECT_EQ(manager.Notify({promised, 0, 0}), 1);
    EXPECT_EQ(manager.CountPromised(), 0);
    // Five offers remain and the fulfilled wish is barred, so the seventh wish is the only one
    // left to fill the slot.
    EXPECT_EQ(manager.CountOffered(), 6) << "the free slot is offered again at once";
    EXPECT_EQ(SlotOf(promised), -1) << "a fulfilled wish is not offered again";
    // The reward follows the resource: event 101 is worth 100 points and event 103 is worth 300.
    EXPECT_FLOAT_EQ(tav->GetLifetimeHappinessScore(), score + static_cast<float>(promised - 100) * 100.0f);
    EXPECT_EQ(display.completions, 1);
    EXPECT_EQ(display.modes, std::vector<int>{Simulation::WishesDisplay::kFulfilled});
    ASSERT_EQ(manager.GetInactiveWishes().size(), 1u);
    EXPECT_EQ(manager.GetInactiveWishes()[0].state, InactiveWish::kFulfilled);
    EXPECT_EQ(manager.GetCompletedWishesCount(), 1);

    // An offered wish that the notification meets stays on offer unrewarded.
    const unsigned short offered = *SlotEvents().begin();
    // No promise is left at this point, so every slot holds an offer and whichever event is picked
    // must go unrewarded.
    EXPECT_EQ(manager.Notify({offered, 0, 0}), 0);
    EXPECT_NE(SlotOf(offered), -1);
    EXPECT_EQ(display.completions, 1);
}

TEST_F(Wishing, NotificationsForABabyOrAGhostChangeNothing)
{
    Start();
    const int slot = SlotOf(*SlotEvents().begin());
    const unsigned short event = manager.GetSlot(slot).GetNode()->GetEventID();
    ASSERT_TRUE(manager.Add2ActiveBookmark(manager.GetSlot(slot).GetIdentifier()));
    // The promise matches the event exactly, so only the ghost state can hold the notification
    // back.
    tav->SetIsGhost(true);
    EXPECT_EQ(manager.Notify({event, 0, 0}), 0);
    // The ghost state is taken away again so that the age alone is tested next; an age of 0 days
    // makes the tav a baby.
    tav->SetIsGhost(false);
    tav->SetNeighborPersonData(Neighbor::kAgeInDays, 0);
    EXPECT_EQ(manager.Notify({event, 0, 0}), 0);
    EXPECT_EQ(manager.CountPromised(), 1);
    EXPECT_TRUE(manager.GetInactiveWishes().empty());
}

class CountdownWish : public Wishing
{
protected:
    CountdownWish() : Wishing(kCountdownWish) {}
};

TEST_F(CountdownWish, IsMetByTheNotificationThatEndsIt)
{
    Start();
    const int slot = SlotOf(200);
    // SlotOf gives -1 when the wish is missing, and GetSlot must not be called with that.
    ASSERT_NE(slot, -1);
    EXPECT_EQ(manager.GetSlot(slot).GetCountdown(), 3);
    ASSERT_TRUE(manager.Add2ActiveBookmark(manager.GetSlot(slot).GetIdentifier()));
    // The third number is taken off the countdown: 3 less 2 leaves 1, and the promise stays open.
    EXPECT_EQ(manager.Notify({200, 0, 2}), 0);
    EXPECT_EQ(manager.GetSlot(slot).GetCountdown(), 1);
    // 1 less 5 is below 0. The wish is met by passing 0, not only by landing on it.
    EXPECT_EQ(manager.Notify({200, 0, 5}), 1) << "to 0 or below";
    EXPECT_EQ(SlotOf(200), -1);
}

TEST_F(Wishing, AnOfferThatTimesOutReturnsAfterADay)
{
    Start();
    ASSERT_EQ(manager.CountOffered(), 3);
    // Exactly one hour after the offers; the limit itself already counts as timed out.
    SetClock(1, 13, 0);
    manager.Update();
    EXPECT_EQ(display.removedPending, 3) << "an hour on offer";
    ASSERT_EQ(manager.GetInactiveWishes().size(), 3u);
    for (const InactiveWish& w : manager.GetInactiveWishes())
    {
        EXPECT_EQ(w.state, InactiveWish::kDismissed);
        // Running out while on offer is no refusal by the player, so it does not add to the
        // dismissals that lengthen the wait.
        EXPECT_EQ(w.dismissCount, 0);
    }
    // One minute short of 24 hours since the dismissal at 13:00, so the state must not have
    // changed.
    SetClock(2, 12, 59);
    manager.Update();
    EXPECT_EQ(manager.GetInactiveWishes()[0].state, InactiveWish::kDismissed) << "not a day yet";
    SetClock(2, 13, 0);
    manager.Update();
    for (const InactiveWish& w : manager.GetInactiveWishes())
        EXPECT_EQ(w.state, InactiveWish::kAvailable);
}

class OneWish : public Wishing
{
protected:
    OneWish() : Wishing(kOneWish) {}

    // Promises the wish on offer and drops it: the dismissals its record
    // then counts.
    int PromiseAndDrop()
    {
        // The wish has to be on offer at this moment. The clock does not move between the offer
        // and the promise, so the hour of the offer cannot run out in between.
        const int slot = SlotOf(101);
        EXPECT_NE(slot, -1);
        // An ASSERT cannot be used in a function that returns a value, so the missing slot is
        // handled by hand; -1 matches no expected count.
        if (slot < 0)
            return -1;
        const Wishes::NodeIdentifier id = manager.GetSlot(slot).GetIdentifier();
        EXPECT_TRUE(manager.Add2ActiveBookmark(id));
        EXPECT_TRUE(manager.DeleteFromActiveBookmark(id));
        EXPECT_EQ(SlotOf(101), -1);
        // The same record is used again for each drop, which is how the dismissals add up from 1
        // to 4.
        EXPECT_EQ(manager.GetInactiveWishes().size(), 1u) << "one record a wish";
        return manager.GetInactiveWishes().empty() ? -1 : manager.GetInactiveWishes()[0].dismissCount;
    }
    // The day the dropped wish is offered again, checked daily from the
    // drop; 0 when it is not within ten days.
    int DaysUntilOffered(int& day)
    {
        // The day is changed in the caller and left at the day of the return, where the next drop
        // then takes place. A drop on day 2 that is offered again on day 4 gives 2 and leaves day
        // at 4.
        const int from = day;
        for (++day; day <= from + 10; ++day)
        {
            // Noon is also the time of each drop, so whole days have passed at every check.
            SetClock(day, 12, 0);
            manager.Update();
            if (SlotOf(101) != -1)
                return day - from;
        }
        return 0;
    }
};

// The waits run 1, 2 and 3 days: dropped on day 1 and back on day 2, dropped there and back on day
// 4, dropped again and back on day 7. After the fourth drop the wish is looked for on each day up
// to 17 and does not return.
TEST_F(OneWish, DroppedWishesWaitLongerEachTimeAndAFourthDropKeepsThemAway)
{
    Start();
    int day = 1;
    EXPECT_EQ(PromiseAndDrop(), 1);
    EXPECT_EQ(DaysUntilOffered(day), 1);
    EXPECT_EQ(PromiseAndDrop(), 2);
    EXPECT_EQ(DaysUntilOffered(day), 2);
    EXPECT_EQ(PromiseAndDrop(), 3);
    EXPECT_EQ(DaysUntilOffered(day), 3);
    EXPECT_EQ(PromiseAndDrop(), 4);
    EXPECT_EQ(DaysUntilOffered(day), 0) << "never again";
}

// The first promise shows its tutorial once; the first offer's waits for
// the wishes' introduction and ten minutes after the first update.
TEST_F(Wishing, TutorialsOfTheFirstPromiseAndTheFirstOffer)
{
    Start();
    // SlotEvents returns a copy, so promising while walking it is harmless. Three promises are
    // made and only the first shows a tutorial.
    for (unsigned short event : SlotEvents())
        EXPECT_TRUE(manager.Add2ActiveBookmark(manager.GetSlot(SlotOf(event)).GetIdentifier()));
    EXPECT_EQ(display.tutorials, std::vector<int>{WishesManager::kTutorialFirstAccept});
    // Marks the introduction as seen, so that from here only the time since the first update holds
    // the offer's tutorial back.
    display.played.insert(WishesManager::kTutorialWishesIntro);
    ASSERT_TRUE(manager.AddNewPendingWish());
    EXPECT_EQ(display.tutorials.size(), 1u) << "too soon after the first update";
    // Ten minutes after the first update at 12:00, the earliest moment allowed. The tutorial then
    // comes with the next offer, not from the clock alone.
    SetClock(1, 12, 10);
    ASSERT_TRUE(manager.AddNewPendingWish());
    EXPECT_EQ(display.tutorials,
              (std::vector<int>{WishesManager::kTutorialFirstAccept, WishesManager::kTutorialFirstPending}));
}

TEST_F(Wishing, PromisesAreFourAtMostAndOnlyOfOfferedWishes)
{
    Start();
    // All six slots are filled first, so the limit of four is reached with offers still left to
    // refuse.
    while (manager.AddNewPendingWish())
        ;
    int promised = 0;
    // Each accepted promise adds 1 and each refused one 0.
    for (int s = 0; s < WishesManager::kSlotCount; ++s)
        promised += manager.Add2ActiveBookmark(manager.GetSlot(s).GetIdentifier());
    EXPECT_EQ(promised, 4);
    EXPECT_FALSE(manager.Add2ActiveBookmark(manager.GetSlot(0).GetIdentifier())) << "promised already";
    // A default identifier names no wish in the slots, so it can be neither promised nor dropped.
    Wishes::NodeIdentifier nothing;
    EXPECT_FALSE(manager.Add2ActiveBookmark(nothing));
    EXPECT_FALSE(manager.DeleteFromActiveBookmark(nothing));
}

// The record ------------------------------------------------------------------

struct RecordCase
{
    // Used both to write and to read the record, and it gives the test case its name.
    int version;
    // Each flag tells whether the version stores the field; a field that is not stored must come
    // back with its default value.
    bool lifetime;
    bool partners;
    bool richSpouse;
    // Not a simple matter of newer versions holding more: 179 to 182 and 208 keep the raised
    // children, 206 does not.
    bool raised;
    bool lotType;
    bool work;
};

// The parameter comes in through WithParamInterface because Wishing is already a test fixture;
// TestWithParam would add a second testing::Test base.
class WishesRecord : public Wishing, public testing::WithParamInterface<RecordCase>
{
protected:
    std::vector<std::uint8_t> Write(WishesManager& m, int version)
    {
        // DoStream both writes and reads, depending on the mode of the buffer it is given, so one
        // order of fields serves both directions.
        return recordtest::WriteRecord([&](ReconBuffer* s) { m.DoStream(s, version); });
    }
};

TEST_P(WishesRecord, KeepsTheFieldsOfItsVersion)
{
    const RecordCase& c = GetParam();
    Start();
    const int promisedSlot = SlotOf(*SlotEvents().begin());
    ASSERT_TRUE(manager.Add2ActiveBookmark(manager.GetSlot(promisedSlot).GetIdentifier()));
    // Start offers three distinct events, so the largest is never the one just promised. In the
    // end one slot holds a promise, one holds an offer and one wish is inactive.
    const int dropped = SlotOf(*SlotEvents().rbegin());
    const Wishes::NodeIdentifier droppedId = manager.GetSlot(dropped).GetIdentifier();
    // A wish is promised before it is dropped, because DeleteFromActiveBookmark works on promises.
    ASSERT_TRUE(manager.Add2ActiveBookmark(droppedId));
    ASSERT_TRUE(manager.DeleteFromActiveBookmark(droppedId));
    WishesManager::LifeState& kept = manager.GetLifeState();
    kept.lifetimeWish = Wishes::LifetimeWish(nullptr);
    // Set without a lifetime wish, so the flag is shown to be stored on its own account.
    kept.lifetimeWishCompleted = true;
    // The last entries of both lists are used, so a list stored too short would lose them.
    kept.partnerGuids[9] = 77;
    kept.babyGuids[2] = 55;
    kept.raisedChildren = 2;
    kept.richSpouseGuid = 66;
    kept.lastLotType = 7;
    kept.wasAtWork = true;

    auto bytes = Write(manager, c.version);
    ReconBuffer in(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    WishesManager back(tav);
    back.DoStream(&in, c.version);
    ASSERT_FALSE(in.Failed()) << in.GetReason().GetText();
    // The reader must use up exactly what the writer produced; a field read but not written, or
    // the reverse, shows here even if the values happen to agree.
    EXPECT_EQ(in.GetPosition(), static_cast<int>(bytes.size()));
    for (int s = 0; s < WishesManager::kSlotCount; ++s)
        EXPECT_TRUE(back.GetSlot(s).GetIdentifier().IsDuplicate(manager.GetSlot(s).GetIdentifier())) << s;
    EXPECT_EQ(back.CountPromised(), 1);
    // The order of the promises is kept as well, not only which slots are promised.
    EXPECT_EQ(back.FindActiveSlotIndex(promisedSlot), manager.FindActiveSlotIndex(promisedSlot));
    ASSERT_EQ(back.GetInactiveWishes().size(), 1u);
    EXPECT_EQ(back.GetInactiveWishes()[0].state, InactiveWish::kDismissed);
    EXPECT_EQ(back.GetLifeState().lifetimeWishCompleted, c.lifetime);
    EXPECT_EQ(back.GetLifeState().partnerGuids[9], c.partners ? 77 : 0);
    EXPECT_EQ(back.GetLifeState().babyGuids[2], c.partners ? 55 : 0);
    EXPECT_EQ(back.GetLifeState().richSpouseGuid, c.richSpouse ? 66 : 0);
    EXPECT_EQ(back.GetLifeState().raisedChildren, c.raised ? 2 : 0);
    EXPECT_EQ(back.GetLifeState().lastLotType, c.lotType ? 7 : 0);
    EXPECT_EQ(back.GetLifeState().wasAtWork, c.work);
    // Two updates, as in Start: a manager read from a record shows its open offer but draws no new
    // ones. Three offers from Start and this one make 4.
    back.Update();
    back.Update();
    EXPECT_EQ(display.offered.size(), 4u) << "the one offer still open is shown again, none new";
}

// Versions on either side of the changes in the record: 160 keeps none of these fields, and the
// lot type and work flag appear from 206 on among the versions tried. The generator yields names
// such as Version160, which must be unique.
INSTANTIATE_TEST_SUITE_P(Versions, WishesRecord,
                         testing::Values(RecordCase{160, false, false, false, false, false, false},
                                         RecordCase{179, true, true, true, true, false, false},
                                         RecordCase{181, true, true, true, true, false, false},
                                         RecordCase{182, true, true, true, true, false, false},
                                         RecordCase{206, true, true, true, false, true, true},
                                         RecordCase{208, true, true, true, true, true, true}),
                         [](const auto& row) { return "Version" + std::to_string(row.param.version); });

TEST_F(Wishing, TheRecordsBytes)
{
    WishesManager::LifeState& kept = manager.GetLifeState();
    // Every field gets a value of its own, so two fields written in the wrong order cannot cancel
    // out.
    kept.savedTime = 0x11;
    kept.partnerGuids[0] = 0x22;
    kept.babyGuids[0] = 0x33;
    kept.raisedChildren = 0x44;
    kept.richSpouseGuid = 0x55;
    kept.lastLotType = 0x66;
    kept.aloneHours = 0x77;
    kept.wasAtWork = true;
    const auto bytes = recordtest::WriteRecord([&](ReconBuffer* s) { manager.DoStream(s, 208); });
    std::vector<std::uint8_t> expected;
    // Appends the lowest byte first, so 0x11 becomes 11 00 00 00. The cast to unsigned keeps the
    // shift well defined for -1, which becomes four FF bytes.
    const auto word = [&](int v) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(static_cast<std::uint8_t>(static_cast<unsigned int>(v) >> (8 * i)));
    };
    // Six empty slots: tree, target, number, countdown, node (none), shown,
    // start time.
    for (int s = 0; s < 6; ++s)
        expected.insert(expected.end(),
                        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00});
    // A free promise is -1, since 0 is a valid slot index.
    for (int i = 0; i < 4; ++i)
        word(-1); // no promises
    for (int i = 0; i < 4; ++i)
        word(0);                                   // candidates, hidden, timer and condition wishes
    word(0x11);                                    // saved time
    word(0);                                       // inactive wishes
    word(0);                                       // sleep start
    expected.insert(expected.end(), {0x00, 0x00}); // asleep, work day over
    word(0);                                       // no lifetime wish
    expected.push_back(0x00);                      // lifetime wish completed
    word(0x22);                                    // partners
    // All ten entries are written even when only the first is used; the babies below likewise take
    // three words.
    for (int i = 1; i < 10; ++i)
        word(0);
    word(0x33); // babies
    word(0);
    word(0);
    word(0x44);                                    // raised children
    word(0x55);                                    // rich spouse
    word(0x66);                                    // last lot type
    word(0);                                       // alone since
    word(0);                                       // alone hour mark
    word(0x77);                                    // alone hours
    expected.insert(expected.end(), {0x00, 0x01}); // should be at work, was at work
    EXPECT_EQ(bytes, expected);
    // At version 159 the manager writes nothing at all, not even empty slots.
    EXPECT_TRUE(recordtest::WriteRecord([&](ReconBuffer* s) { manager.DoStream(s, 159); }).empty());
}

TEST_F(Wishing, ARecordWhoseCountsOutrunItsBytesIsRefused)
{
    auto bytes = recordtest::WriteRecord([&](ReconBuffer* s) { manager.DoStream(s, 208); });
    // The candidates' count follows six slots and four promises.
    const std::size_t at = 6 * 15 + 4 * 4;
    // The four bytes, lowest first, make the count 0x00FFFFFF, or 16777215: positive, but far more
    // than the bytes that follow could hold.
    bytes[at] = 0xFF;
    bytes[at + 1] = 0xFF;
    bytes[at + 2] = 0xFF;
    bytes[at + 3] = 0x00;
    ReconBuffer in(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    WishesManager back(tav);
    back.DoStream(&in, 208);
    // The count must be checked against what is left in the buffer before it is used; the read
    // fails and no candidates are kept.
    EXPECT_TRUE(in.Failed());
    EXPECT_TRUE(back.GetCandidates().empty());

    // A promise of an empty slot, or twice of one, is dropped.
    Start();
    const int slot = SlotOf(*SlotEvents().begin());
    ASSERT_TRUE(manager.Add2ActiveBookmark(manager.GetSlot(slot).GetIdentifier()));
    auto promised = recordtest::WriteRecord([&](ReconBuffer* s) { manager.DoStream(s, 208); });
    // The promises begin right behind the six slots of 15 bytes, at byte 90.
    const std::size_t promises = 6 * 15;
    for (int i = 1; i < 4; ++i)
        promised[promises + 4 * i] = static_cast<std::uint8_t>(i == 1 ? slot : 5 - (slot == 5));
    ReconBuffer again(promised.data(), static_cast<int>(promised.size()), ReconBuffer::kRead);
    WishesManager loaded(tav);
    loaded.DoStream(&again, 208);
    // Entries that cannot be used do not spoil the whole record, unlike the count above: it loads,
    // and the genuine promise remains.
    ASSERT_FALSE(again.Failed());
    EXPECT_EQ(loaded.CountPromised(), 1);
}

} // namespace
