/*
 * Checks how MakMediator passes events to its listeners: who is held, in what order they hear an
 * event, and which handler each type ends in. Listeners write what they receive to one shared log,
 * so the order across listeners can be compared as well as the calls. Posting is synchronous, and
 * a handler may post again from inside an event. The tests at the end cover the values that events
 * carry.
 */
#include "appearance/mak/MakMediator.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

// Every call a listener receives, in order, as "name:what".
using CallLog = std::vector<std::string>;

class LoggingListener : public MakListener
{
public:
    LoggingListener(std::string name, CallLog& log) : mName(std::move(name)), mLog(log) {}

    // Logs the raw event and then lets the base class choose the handler by type. A known type
    // therefore leaves two entries, and a type without a handler leaves one.
    void HandleEvent(const MakEvent& event) override
    {
        mLog.push_back(mName + ":event " + std::to_string(event.type));
        MakListener::HandleEvent(event);
    }
    // Counts the calls as well as passing them on, so a needless second call shows even when the
    // pointer stays the same.
    void SetMediator(MakMediator* mediator) override
    {
        ++setMediatorCalls;
        MakListener::SetMediator(mediator);
    }
    void HandleEventChangeCharacter(const MakEventChangeCharacter& event) override
    {
        // Written as part/changeType, for example "53/2" for a set on part 53.
        Log("change " + std::to_string(event.part) + "/" + std::to_string(event.changeType));
    }
    void HandleEventInitCharacter(const MakEventInitCharacter&) override { Log("init"); }
    void HandleEventResetCharacter(const MakEventResetCharacter&) override { Log("reset"); }
    void HandleEventChangeFocus(const MakEventChangeFocus&) override { Log("focus"); }
    void HandleEventStoreCharacter(const MakEventStoreCharacter&) override { Log("store"); }
    void HandleEventMorphCharacter(const MakEventMorphCharacter&) override { Log("morph"); }
    void HandleEventResetCharacterDraw(const MakEventResetCharacterDraw&) override { Log("draw"); }
    void HandleEventSetMorphRegion(const MakEventSetMorphRegion&) override { Log("region"); }
    void HandleEventSetTraits(const MakEventSetTraits&) override { Log("traits"); }
    void HandleEventSetWishes(const MakEventSetWishes&) override { Log("wishes"); }
    void HandleEventPlayAnim(const MakEventPlayAnim&) override { Log("anim"); }

    int setMediatorCalls = 0;

protected:
    void Log(const std::string& what) { mLog.push_back(mName + ":" + what); }

    std::string mName;
    CallLog& mLog;
};

// Answers a next or previous request with the edit that applies it, as the
// edited tav's state does.
class AnsweringState : public LoggingListener
{
public:
    using LoggingListener::LoggingListener;
    void HandleEventChangeCharacter(const MakEventChangeCharacter& event) override
    {
        LoggingListener::HandleEventChangeCharacter(event);
        // Only next and previous are answered. The answer is itself a change event and comes back
        // to this handler, so answering kSet too would recurse without end.
        if (event.changeType == MakEventChangeCharacter::kNext ||
            event.changeType == MakEventChangeCharacter::kPrevious)
            GetMediator()->PostEvent(MakEventChangeCharacter(event.part, MakEventChangeCharacter::kSet, 4));
    }
};

class Mediator : public testing::Test
{
protected:
    // Declared before the listeners because they keep a reference to it and must not outlive it.
    CallLog log;
    LoggingListener a{"a", log};
    LoggingListener b{"b", log};
    // Last, so that it goes first: going away it tells every listener it
    // still holds, and those must still be there.
    MakMediator mediator;
};

TEST_F(Mediator, AddingTwiceHoldsOnceAndNullChangesNothing)
{
    mediator.AddListener(&a);
    mediator.AddListener(&a);
    mediator.AddListener(nullptr);
    ASSERT_EQ(mediator.GetListeners().size(), 1u);
    EXPECT_EQ(a.setMediatorCalls, 1);
    EXPECT_EQ(a.GetMediator(), &mediator);
}

TEST_F(Mediator, RemovingOneNeverAddedLeavesItsMediatorAlone)
{
    MakMediator other;
    // The second listener belongs to another mediator. Removing it from one that never held it
    // must not clear that link, so its single SetMediator call is the one made here.
    other.AddListener(&b);
    mediator.AddListener(&a);
    mediator.RemoveListener(&b);
    mediator.RemoveListener(nullptr);
    EXPECT_EQ(mediator.GetListeners().size(), 1u);
    EXPECT_EQ(b.GetMediator(), &other);
    EXPECT_EQ(b.setMediatorCalls, 1);
}

TEST_F(Mediator, RemovingKeepsTheOrderAndGoingAwayForgetsEveryone)
{
    LoggingListener c{"c", log};
    {
        MakMediator local;
        // The casts give the braced list one element type; the loop could not deduce it from
        // differing pointer types.
        for (MakListener* listener :
             {static_cast<MakListener*>(&a), static_cast<MakListener*>(&b), static_cast<MakListener*>(&c)})
            local.AddListener(listener);
        local.RemoveListener(&b);
        EXPECT_EQ(b.GetMediator(), nullptr);
        local.PostEvent(MakEventStoreCharacter());
        EXPECT_EQ(log, (CallLog{"a:event 3", "a:store", "c:event 3", "c:store"}));
    }
    // The local mediator has been destroyed, and its destructor has set the link of each listener
    // it still held to null. Without that the fixture's listeners would keep a dangling pointer.
    EXPECT_EQ(a.GetMediator(), nullptr);
    EXPECT_EQ(c.GetMediator(), nullptr);
}

TEST_F(Mediator, EachTypeReachesItsHandlerAndAnUnknownOneNone)
{
    mediator.AddListener(&a);
    mediator.AddListener(&b);
    MakTavDescription record(Character::kAdultFemale);
    mediator.PostEvent(MakEventInitCharacter(&record, true, 2, false));
    mediator.PostEvent(MakEventResetCharacter(Character::kChildMale));
    mediator.PostEvent(MakEventChangeFocus(3, 4));
    mediator.PostEvent(MakEventChangeCharacter(5, 2, 1));
    mediator.PostEvent(MakEventMorphCharacter(1, 0.5f));
    mediator.PostEvent(MakEventResetCharacterDraw(true, true, 1, false));
    mediator.PostEvent(MakEventSetMorphRegion(2));
    mediator.PostEvent(MakEventSetTraits(Simulation::TraitManager()));
    mediator.PostEvent(MakEventPlayAnim(static_cast<Simulation::CommodityKind>(0x11000000)));
    const CallLog handled = {"init", "reset", "focus", "change 5/2", "morph", "draw", "region", "traits", "anim"};
    CallLog expected;
    // The type numbers in the order posted. Types 3 and 9 are missing because no store or wishes
    // event is posted here.
    const int types[] = {0, 1, 2, 4, 5, 6, 7, 8, 10};
    for (std::size_t i = 0; i < handled.size(); ++i)
        for (const char* name : {"a", "b"})
        {
            // Both entries of one listener come before the next listener hears the event, so the
            // inner loop runs over listeners and adds two entries at a time.
            expected.push_back(std::string(name) + ":event " + std::to_string(types[i]));
            expected.push_back(std::string(name) + ":" + handled[i]);
        }
    EXPECT_EQ(log, expected);

    log.clear();
    // No handler exists for type 11: it still reaches each listener's HandleEvent, but nothing
    // further is called.
    mediator.PostEvent(MakEvent(11));
    EXPECT_EQ(log, (CallLog{"a:event 11", "b:event 11"}));
}

TEST_F(Mediator, AnAnswerReachesEveryListenerBeforeTheRequestGoesOn)
{
    AnsweringState state{"state", log};
    mediator.AddListener(&state);
    mediator.AddListener(&a);
    // The state hears the request (53/0) first and posts its answer (53/2) from inside the
    // handler. That nested post runs through the whole list before the outer one continues, so the
    // later listener sees the answer before the request that caused it. A listener must not assume
    // that events arrive in the order they were first posted.
    mediator.PostEvent(MakEventChangeCharacter(53, MakEventChangeCharacter::kNext));
    EXPECT_EQ(log, (CallLog{"state:event 4", "state:change 53/0", "state:event 4", "state:change 53/2", "a:event 4",
                            "a:change 53/2", "a:event 4", "a:change 53/0"}));
    // The state goes before the fixture's mediator, which would tell it so.
    mediator.RemoveListener(&state);
}

TEST_F(Mediator, FilterIdsAndMode)
{
    class UIDatabase : public MakGameServices
    {
    public:
        void UIDBSetInt(const char* key, int value) override { ints[key] = value; }
        std::map<std::string, int> ints;
    } database;
    // The services are a global pointer to a local object, so it has to be cleared before the test
    // ends.
    SetMakGameServices(&database);
    EXPECT_EQ(mediator.GetControllerFilterId(0), 0u);
    mediator.SetControllerFilterId(1, 9);
    // Id 9 is already held by slot 1, so slot 2 does not get it and stays at 0.
    mediator.SetControllerFilterId(2, 9);
    EXPECT_EQ(mediator.GetControllerFilterId(1), 9u);
    EXPECT_EQ(mediator.GetControllerFilterId(2), 0u);
    mediator.SetMakMode(8);
    // Cleared before the mode is read, so the 8 cannot come back from this database and must be
    // kept elsewhere.
    SetMakGameServices(nullptr);
    EXPECT_EQ(mediator.GetMakMode(), 8);
    EXPECT_EQ(database.ints, (std::map<std::string, int>{{"MAK_mode", 8}}));
}

TEST(MakEvents, ACharacterPartNamesItsBodyPart)
{
    // The rows give the ends of each run. Parts 1 and 23 fit part + 1, and parts 24 and 46 fit
    // part - 22, so both runs span body parts 2 to 24. Parts from 48 to 56 follow no such rule and
    // are listed singly. The answer 25 covers parts with no body part, including -1 and 61, which
    // are outside the range.
    const std::pair<int, int> rows[] = {{0, 0},  {1, 2},   {23, 24}, {24, 2},  {46, 24}, {47, 25}, {48, 4},
                                        {49, 5}, {50, 5},  {51, 6},  {52, 3},  {53, 3},  {54, 3},  {55, 2},
                                        {56, 2}, {57, 25}, {60, 25}, {61, 25}, {-1, 25}};
    for (auto [part, bodyPart] : rows)
        EXPECT_EQ(MakEventChangeCharacter::GetBodyPart(part), bodyPart) << part;
}

TEST(MakEvents, InitKeepsItsOwnCopyOfTheRecord)
{
    MakTavDescription record(Character::kAdultFemale);
    record.SkinTone() = 4;
    MakEventInitCharacter event(&record, false, 3, true);
    // Changed after the event was made; the event must still say 4, since the record may be edited
    // while an event is being handled.
    record.SkinTone() = 1;
    ASSERT_NE(event.description, nullptr);
    EXPECT_NE(event.description, &record);
    EXPECT_EQ(event.description->GetSkinTone(), 4);
    EXPECT_FALSE(event.GetRenderCharacter());
    EXPECT_EQ(event.index, 3);
    // A null record is accepted and stays null, so a handler has to check the description before
    // using it.
    EXPECT_EQ(MakEventInitCharacter(nullptr, true, 0, false).description, nullptr);
}

} // namespace
