/*
 * Runs socials between persons from start to end and checks what their managers remember:
 * reservations, conversation limits, motive gains, chances, jealousy, party guests and topics. A
 * social is started, updated before and after its action, and then reported done with an end code,
 * and several tests stop between these steps to look at the state. The last group reads a saved
 * record through DoStream, checks the fields, and writes them back to compare the bytes. Those
 * tests share one byte image and use fixed offsets and lengths into it, so a change to its layout
 * must be carried into each of them.
 */
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/motives/CommodityManager.h"
#include "tests/simulation/social/conversation/TalkFixture.h"
#include "tools/dump/records/RecordBytes.h"

#include <gtest/gtest.h>

namespace
{

using namespace talktest;
using Simulation::CommodityManager;
using Simulation::kMotiveFun;
using Simulation::kMotiveSocial;

class SocialRunning : public Talk
{
protected:
    CommodityManager& Motives(Neighbor* tav)
    {
        CommodityManager* motives = Simulation::GetCommodityManager(tav);
        EXPECT_NE(motives, nullptr);
        return *motives;
    }
    // Both motives at 10.
    void GiveMotives(Neighbor* tav)
    {
        // A motive is added before it is set. Giving both persons the same 10 lets a test compare
        // either of them with one starting value.
        for (auto kind : {kMotiveSocial, kMotiveFun})
        {
            Motives(tav).AddCommodity(kind);
            Motives(tav).UpdateCommodity(kind, 10.0f, false);
        }
    }
};

TEST_F(SocialRunning, ABusyTargetIsReservedUntilItsSocialEnds)
{
    // The third person keeps the target busy: their social has been started and its action has
    // begun, so the actor's attempt meets a conversation already running.
    Neighbor* third = Adult();
    ASSERT_EQ(Social(target).StartSocializingWith(third, 10, 0, 0, 0), 1);
    ASSERT_EQ(Social(target).PreActionUpdate(third), 1);

    // The call reports success although no conversation is made for the actor. What it leaves
    // behind is a reservation, seen from both sides in the checks that follow.
    EXPECT_EQ(Social(actor).StartSocializingWith(target, 10, 0, 0, 0), 1);
    EXPECT_EQ(Social(actor).GetConversation(), nullptr) << "the social waits";
    EXPECT_EQ(conversations.GetConversations().size(), 1u);
    EXPECT_EQ(Social(actor).IsReservingOtherTav(target), 1);
    EXPECT_EQ(Social(target).IsReservedByATav(), 1);
    // A waiting person already counts as having an active conversation, even though
    // GetConversation is still null for them.
    EXPECT_TRUE(Social(actor).IsHavingActiveConversation());
    EXPECT_EQ(Social(actor).CanStartSocialWithReservedTav(target), 0);

    // The target's social is closed in two steps, the update after the action and then the end
    // code 0. Once both are done the reserved target can be taken.
    ASSERT_EQ(Social(target).PostActionUpdate(third), 1);
    Social(target).SocialActionDone(third, 0);
    EXPECT_EQ(Social(actor).CanStartSocialWithReservedTav(target), 1);

    // The waiting social is not started by itself: the same call is made again, and this time it
    // joins both persons in one conversation and uses up the reservation.
    EXPECT_EQ(Social(actor).StartSocializingWith(target, 10, 0, 0, 0), 1);
    ASSERT_NE(Social(actor).GetConversation(), nullptr);
    EXPECT_EQ(Social(actor).GetConversation(), Social(target).GetConversation());
    EXPECT_EQ(Social(third).GetConversation(), nullptr) << "the target left its conversation";
    EXPECT_FALSE(Social(actor).HasConversationReservation());
}

TEST_F(SocialRunning, ANewConversationSharesItsMaximumOfSocials)
{
    // The maximum is held to a range of 2 to 4 and not to one number, so sixteen conversations are
    // tried. What must match exactly is the value on the two sides.
    for (int i = 0; i < 16; ++i)
    {
        Start(10);
        const int maximum = Social(actor).GetMaxSocialsInConversation();
        EXPECT_GE(maximum, 2);
        EXPECT_LE(maximum, 4);
        EXPECT_EQ(Social(target).GetMaxSocialsInConversation(), maximum);
        // Leaving ends this round's conversation, so the next Start has to make a new one with its
        // own maximum.
        Social(actor).LeaveConversation(true);
    }
}

TEST_F(SocialRunning, AConversationEndsAtItsMaximumOrAfter900Seconds)
{
    Start(10);
    // A new conversation brings its own maximum, so the 3 is set after Start and not before it.
    Social(actor).SetMaxSocialsInConversation(3);
    // Closing the opening social does not add to the count here: after the exchanges 11 and 13 it
    // stands at two, and exchange 12 below makes it three.
    Social(actor).SocialActionDone(target, 0);
    Exchange(11);
    Exchange(13);
    EXPECT_TRUE(Social(actor).ShouldStayInCurrentConversation()) << "two of three";
    // The conversation began at 12:00:00, so 12:14:59 is 899 seconds later and still inside the
    // limit. One second more reaches 900, which is already too long.
    SetClock(1, 12, 14, 59);
    EXPECT_TRUE(Social(actor).ShouldStayInCurrentConversation()) << "899 seconds";
    SetClock(1, 12, 15, 0);
    EXPECT_FALSE(Social(actor).ShouldStayInCurrentConversation()) << "900 seconds";
    // The clock goes back to the start so that the time limit cannot be what ends the
    // conversation; the next refusal must come from the count alone.
    SetClock(1, 12, 0, 0);
    Exchange(12);
    EXPECT_EQ(Social(actor).GetSocialsPerformed(), 3);
    EXPECT_FALSE(Social(actor).ShouldStayInCurrentConversation()) << "three of three";
    // The count had just reached its maximum, yet with a new session started the answer is yes
    // again: a social under way is not cut off.
    Start(10);
    EXPECT_TRUE(Social(actor).ShouldStayInCurrentConversation()) << "a session under way";
}

struct CodeCase
{
    // The end code handed to SocialActionDone. The tests tell 0 and 6 from the rest for the bonus,
    // and 0 from the rest for a waiting reservation.
    int code;
    bool bonus;
};

class SocialRunningCodes : public SocialRunning, public ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(SocialRunningCodes, OnlyANormalOrSixEndGivesBothTheSocialBonus)
{
    GiveMotives(actor);
    GiveMotives(target);
    Neighbor* waiting = Adult();
    Start(10);
    // A third person waits for the actor, so the same run also shows which end codes keep that
    // reservation alive.
    Social(waiting).ReserveConversationWith(actor);
    // The target's value serves as the starting point for both persons, which works because
    // GiveMotives put both at 10. With a bonus of 20 each must end at 30.
    const float socialBefore = Motives(target).GetCommodity(kMotiveSocial);
    Social(actor).SocialActionDone(target, GetParam().code);
    const float gain = GetParam().bonus ? 20.0f : 0.0f;
    EXPECT_FLOAT_EQ(Motives(actor).GetCommodity(kMotiveSocial) - socialBefore, gain);
    EXPECT_FLOAT_EQ(Motives(target).GetCommodity(kMotiveSocial) - socialBefore, gain);
    EXPECT_FLOAT_EQ(Motives(actor).GetCommodity(kMotiveFun), 10.0f) << "fun is another motive";
    // The bonus and the reservation follow different rules. Code 6 gives the bonus as code 0 does,
    // but drops the waiting person's reservation, so just code 0 lets that person start.
    EXPECT_EQ(Social(actor).HasConversationReservation(), GetParam().code == 0);
    EXPECT_EQ(Social(waiting).CanStartSocialWithReservedTav(actor), GetParam().code == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, SocialRunningCodes,
                         ::testing::Values(CodeCase{0, true}, CodeCase{6, true}, CodeCase{1, false},
                                           CodeCase{5, false}),
                         [](const auto& row) { return "code" + std::to_string(row.param.code); });

TEST_F(SocialRunning, TheTargetsEndDoesNotGiveTheBonus)
{
    GiveMotives(actor);
    GiveMotives(target);
    Start(10);
    // The social was started by the actor, so an end reported by the target pays nothing. Code 0
    // from that side leaves the conversation's state nonzero, while code 3 below sets it to 0.
    Social(target).SocialActionDone(actor, 0);
    EXPECT_FLOAT_EQ(Motives(actor).GetCommodity(kMotiveSocial), 10.0f);
    EXPECT_NE(Social(actor).GetConversation()->GetState(), 0) << "code 0 from the other side ends nothing";
    Social(target).SocialActionDone(actor, 3);
    EXPECT_EQ(Social(actor).GetConversation()->GetState(), 0);
}

// ---------------------------------------------------------------- services

TEST_F(SocialRunning, ChancesAreUsedAndRechargedOnce)
{
    PersonSocialManager& social = Social(actor);
    const auto ten = static_cast<Action::Names>(10);
    const auto eleven = static_cast<Action::Names>(11);
    EXPECT_EQ(social.GetNumChancesLeft(ten), 2);
    // The largest int stands for an action that has not been performed, so it compares as longer
    // ago than any real distance.
    EXPECT_EQ(social.HowRecently(ten), 0x7FFFFFFF);
    social.RegisterActionPerformed(ten);
    EXPECT_EQ(social.HowRecently(ten), -1);
    // No other action has come since, so nothing is recharged: the chances went from 2 to 1 and
    // stay there.
    social.UpdateChancesLeft(ten);
    EXPECT_EQ(social.GetNumChancesLeft(ten), 1) << "no recharge right after the action";
    social.RegisterActionPerformed(ten);
    EXPECT_EQ(social.GetNumChancesLeft(ten), 0);
    // A different action in between is what makes the recharge possible. The update then lifts the
    // chances from 0 to 1 and uses up the one recharge, so a further update changes nothing.
    social.RegisterActionPerformed(eleven);
    social.UpdateChancesLeft(ten);
    EXPECT_EQ(social.GetNumChancesLeft(ten), 1);
    EXPECT_EQ(social.GetNumRechargesLeft(ten), 0);
    social.UpdateChancesLeft(ten);
    EXPECT_EQ(social.GetNumChancesLeft(ten), 1) << "no recharges left";
    EXPECT_EQ(social.GetNumChancesLeft(static_cast<Action::Names>(99)), 0) << "no row";
    // Forgetting the actions also brings back the full number of chances from the table.
    social.ClearActionMemory();
    EXPECT_EQ(social.GetNumChancesLeft(ten), 2);
}

TEST_F(SocialRunning, JealousyOfLevelOneChangesContextAndLikingOnly)
{
    Neighbor* partner = Adult(true);
    Relationship* couple = Relate(partner, actor);
    couple->GetLTR().AddInteractionFlag(131072);
    ASSERT_EQ(couple->GetLTR().GetState(), LTR::kSpouse);
    const float before = couple->GetLTR().GetLiking();
    EXPECT_TRUE(Social(partner).CheckCheating(actor, target, 1));
    // Level 1 takes 10 from the liking for the partner and 10 from that for the third party, whose
    // relationship is made on the way and so ends at -10.
    EXPECT_FLOAT_EQ(couple->GetLTR().GetLiking(), before - 10.0f);
    ASSERT_NE(relationships->GetRelationship(partner, target, false), nullptr) << "the third party's, made";
    EXPECT_FLOAT_EQ(relationships->GetRelationship(partner, target, false)->GetLTR().GetLiking(), -10.0f);
    // Collects just topics 243 and 244, so other topics the partner may hold do not disturb the
    // comparison. Level 1 must leave neither of them.
    auto topics = [&] {
        std::vector<int> names;
        for (const ActiveTopicPtr& topic : Social(partner).GetTopics()->GetEventTopics())
            if (topic->topic == 243 || topic->topic == 244)
                names.push_back(topic->topic);
        return names;
    };
    EXPECT_TRUE(topics().empty());
    EXPECT_FALSE(Social(partner).CheckCheating(actor, target, 0));

    // Level 3 takes another 60, which with the first 10 makes 70. It works without a third party
    // and adds both topics, 243 before 244.
    EXPECT_TRUE(Social(partner).CheckCheating(actor, nullptr, 3));
    EXPECT_FLOAT_EQ(couple->GetLTR().GetLiking(), before - 70.0f) << "a null third party still";
    EXPECT_EQ(topics(), (std::vector<int>{243, 244}));
}

TEST_F(SocialRunning, APartyMoodletNeedsThreeGuestsOnce)
{
    Neighbor* guests[] = {Adult(), Adult(), Adult()};
    Social(actor).AddPartyWoo(guests[0]);
    // Naming the same guest again adds nothing, so three calls with two different persons give two
    // guests, and the fourth call brings the third.
    Social(actor).AddPartyWoo(guests[0]);
    Social(actor).AddPartyWoo(guests[1]);
    EXPECT_EQ(Social(actor).GetPartyGuests().size(), 2u);
    Social(actor).AddPartyWoo(guests[2]);
    EXPECT_EQ(Social(actor).GetPartyGuests().size(), 3u);
}

TEST_F(SocialRunning, PassiveTopicsReplaceTheOldOnes)
{
    PersonSocialManager& social = Social(actor);
    social.HandlePassiveActiveTopics({static_cast<ActiveTopics::Names>(52), static_cast<ActiveTopics::Names>(51)});
    // The second call drops 52, which it does not name, and keeps 51 just once, although the first
    // call had already added it.
    social.HandlePassiveActiveTopics({static_cast<ActiveTopics::Names>(51)});
    std::vector<int> topics;
    for (const ActiveTopicPtr& topic : social.GetTopics()->GetEventTopics())
        topics.push_back(topic->topic);
    EXPECT_EQ(topics, (std::vector<int>{51}));
}

// ---------------------------------------------------------------- the record

// Version 187's record with every field filled, each list of one entry.
std::vector<unsigned char> Record187()
{
    // Numbers are stored low byte first, and a list is a 32-bit count followed by its entries. The
    // daredevil time ends at byte 94, the recharges at 138 and the whole record at 151, which are
    // the lengths the version cases below rely on.
    return {
        0,    0,    0,    0,                                                                   // trait topics
        0,    0,    0,    0,                                                                   // limited event topics
        1,    0,    0,    0,    7,    0, 0,    0, 52,   0, 0,    0,    9, 0, 0, 0, 8, 0, 0, 0, // one event topic
        1,    0,    0,    0,    0x21, 0, 0,    0, 5,    0, 0,    0,    // intended commodity by tav
        0x10, 0,    0,    0,                                           // last socialised
        0x03, 0x00, 0x04, 0x00,                                        // effectiveness masks
        1,    0,    0,    0,    10,   0, 0,    0, 2,    0, 0,    0,    // chances left
        1,    0,    0,    0,    11,   0, 0,    0, 0x20, 0, 0,    0,    // when done to me
        0x30, 0,    0,    0,    2,    0, 0x40, 0, 0,    0,             // animation reference, kind, opportunity
        1,    0,    0,    0,    12,   0, 0,    0,                      // topical socials used
        0x50, 0,    0,    0,                                           // daredevil time
        1,    0,    0,    0,    0x22, 0, 0,    0, 0,    0, 0x80, 0x3F, // short-term desire: 1.0
        3,    0,    0,    0,    2,    0, 0,    0,                      // maximum, performed
        1,    0,    0,    0,    13,   0, 0,    0, 2,    0, 0,    0,    // when performed
        1,    0,    0,    0,    10,   0, 0,    0, 1,    0, 0,    0,    // recharges left
        1,    0,    0,    0,    0x23, 0, 0,    0,                      // party guests
        0,    0,    0,    0,                                           // passive topics
        1,                                                             // has won fight
    };
}

TEST_F(SocialRunning, TheRecordReadsEveryFieldInOrderAndWritesThemBack)
{
    std::vector<unsigned char> bytes = Record187();
    PersonSocialManager& social = Social(actor);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    social.DoStream(&reader, 187);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    // Equal positions prove that no byte was left over; a field read with the wrong width would
    // also shift the fields after it. Most fields hold different values, so a swap of two shows
    // up.
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(bytes.size()));
    ASSERT_EQ(social.GetTopics()->GetEventTopics().size(), 1u);
    EXPECT_EQ(social.GetTopics()->GetEventTopics()[0]->subjectGuid, 9);
    EXPECT_EQ(social.GetIntendedCommodities().at(0x21), 5);
    EXPECT_EQ(social.GetWhenLastSocialized().GetSeconds(), 0x10);
    EXPECT_EQ(social.GetNumChancesLeft(static_cast<Action::Names>(10)), 2);
    EXPECT_EQ(social.GetWhenSocialDoneToMe(static_cast<Action::Names>(11)), 0x20);
    EXPECT_EQ(social.GetSocialAnimRefID(), 0x30u);
    EXPECT_EQ(social.GetCurrentOpportunity(), 0x40u);
    EXPECT_TRUE(social.HasTopicalSocialAlreadyBeenUsed(static_cast<Action::Names>(12)));
    EXPECT_EQ(social.GetDaredevilWatchThisTime().GetSeconds(), 0x50);
    EXPECT_EQ(social.GetMaxSocialsInConversation(), 3);
    EXPECT_EQ(social.GetSocialsPerformed(), 2);
    EXPECT_EQ(social.GetNumRechargesLeft(static_cast<Action::Names>(10)), 1);
    EXPECT_EQ(social.GetPartyGuests(), (std::set<int>{0x23}));
    EXPECT_TRUE(social.GetHasWonFight());
    // The same DoStream reads or writes according to the buffer it is given. The result is
    // compared with a fresh image, so a field read but not written back would be noticed.
    const records::Written written = records::CountAndWrite([&](ReconBuffer* buffer) { social.DoStream(buffer, 187); });
    EXPECT_EQ(written.bytes, Record187());
}

// A save may hold counts no play reaches; remembering one more social must
// neither wrap the count nor the distance back to an action.
TEST_F(SocialRunning, CountsReadAtTheirLimitsStayThere)
{
    std::vector<unsigned char> bytes = Record187();
    // The performed count follows the 94 bytes up to the daredevil time, 12 of desire and 4 of the
    // maximum: 94 + 12 + 4 = 110. The assertions below check both offsets before anything is
    // overwritten.
    const std::size_t performedAt = 110;
    const std::size_t whenPerformedAt = 122; // action 13's entry
    ASSERT_EQ(bytes[performedAt], 2);
    ASSERT_EQ(bytes[whenPerformedAt - 4], 13);
    // Low byte first, these are 0x7FFFFFFF, the largest int, and 0x80000000, the smallest.
    const unsigned char top[] = {0xFF, 0xFF, 0xFF, 0x7F};
    const unsigned char bottom[] = {0x00, 0x00, 0x00, 0x80};
    std::copy(std::begin(top), std::end(top), bytes.begin() + performedAt);
    std::copy(std::begin(bottom), std::end(bottom), bytes.begin() + whenPerformedAt);
    PersonSocialManager& social = Social(actor);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    social.DoStream(&reader, 187);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    const auto thirteen = static_cast<Action::Names>(13);
    // The distance between the largest count and the smallest entry does not fit an int, so the
    // answer stops at the value used for an action not yet performed.
    EXPECT_EQ(social.HowRecently(thirteen), 0x7FFFFFFF) << "as long ago as never";
    social.RegisterActionPerformed(thirteen);
    // One more social would turn the largest int negative, so the count stays at its top while the
    // action is still remembered as the latest.
    EXPECT_EQ(social.GetSocialsPerformed(), 0x7FFFFFFF);
    EXPECT_EQ(social.HowRecently(thirteen), -1) << "just done";
}

struct VersionCase
{
    int version;
    std::size_t length; // bytes of the 187 record that version reads
};

class SocialRecordVersions : public SocialRunning, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(SocialRecordVersions, ReadOnlyTheirFields)
{
    std::vector<unsigned char> bytes = Record187();
    // Older versions read a prefix of the same image, so cutting its end off is enough to make
    // their record.
    bytes.resize(GetParam().length);
    PersonSocialManager& social = Social(actor);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    social.DoStream(&reader, GetParam().version);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(bytes.size()));
    const int version = GetParam().version;
    // The daredevil time is read from version 161 on, the performed count from 167 and the party
    // guests and fight flag from 187. A field the version lacks keeps its empty value.
    EXPECT_EQ(social.GetDaredevilWatchThisTime().GetSeconds(), version >= 161 ? 0x50 : 0);
    EXPECT_EQ(social.GetSocialsPerformed(), version >= 167 ? 2 : 0);
    EXPECT_EQ(social.GetPartyGuests().size(), version >= 187 ? 1u : 0u);
    EXPECT_EQ(social.GetHasWonFight(), version >= 187);
    const records::Written written =
        records::CountAndWrite([&](ReconBuffer* buffer) { social.DoStream(buffer, version); });
    EXPECT_EQ(written.bytes, bytes);
}

// Versions 160, 166 and 186 each lie one below such a step, and 160 reads nothing at all.
INSTANTIATE_TEST_SUITE_P(Versions, SocialRecordVersions,
                         ::testing::Values(VersionCase{160, 0}, VersionCase{166, 94}, VersionCase{186, 138},
                                           VersionCase{187, 151}),
                         [](const auto& row) { return "v" + std::to_string(row.param.version); });

TEST_F(SocialRunning, ARecordWhoseCountOutrunsItsBytesIsRefused)
{
    std::vector<unsigned char> bytes = Record187();
    // The count becomes 255 while the list has one entry. At 16 bytes an entry that would need
    // 4080 bytes, far more than the 151 there are, so the read must fail.
    bytes[8] = 0xFF; // the event topics' count
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    Social(actor).DoStream(&reader, 187);
    EXPECT_TRUE(reader.Failed());
}

} // namespace
