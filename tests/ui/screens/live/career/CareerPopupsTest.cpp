// The job offer and the opportunity popup: paging across the two maps of
// offers with the part-time flag, the texts of the offer in view, the
// time-out, and every way of closing answering the tree exactly once.
#include "tests/ui/screens/live/career/CareerFixture.h"
#include "ui/screens/live/career/CareerSelectionTarget.h"
#include "ui/screens/live/career/OpportunityTarget.h"

#include <memory>

namespace popuptest
{

using namespace careertest;
using UI::CareerSelectionTarget;
using UI::OpportunityTarget;

// The wage marks the career in the texts, and the two different start hours show which schedule
// was read.
lifetest::JobSpec Wage(int wage)
{
    lifetest::JobSpec job;
    job.wage = wage;
    job.start = 8;
    job.partStart = 17;
    return job;
}

class JobOffer : public CareerScreensTest
{
protected:
    // Careers 1, 2 and 3 have wages 11, 22 and 33, so career and job texts can be checked against
    // each other. Any other id, such as the 9 used below, has no record.
    JobOffer()
    {
        game.table = std::make_unique<lifetest::CareerTable>(std::vector<lifetest::CareerSpec>{
            lifetest::Levels(1, 3, Wage(11)), lifetest::Levels(2, 3, Wage(22)), lifetest::Levels(3, 3, Wage(33))});
    }
    // Offers map a career id to a level. With filled false the popup gets the empty slots. The
    // reference returned is good only until popup is reset or opened again.
    CareerSelectionTarget& Open(const CareerSelectionTarget::Offers& fullTime,
                                const CareerSelectionTarget::Offers& partTime, bool filled = true)
    {
        // The new popup is built before the assignment destroys an old one, so tests that open
        // several reset the old one first.
        popup = std::make_unique<CareerSelectionTarget>(fullTime, partTime, filled ? answers.accept : answers.noAccept,
                                                        filled ? answers.cancel : answers.noCancel, nullptr);
        movie.Write("qlm7_popup_career_ready", "");
        return *popup;
    }
    // The career of the offer in view, as its title shows it.
    std::string InView() { return Text("PPC_jobTitle"); }

    std::unique_ptr<CareerSelectionTarget> popup;
};

TEST_F(JobOffer, PagingCrossesFromTheFullTimeOffersToThePartTimeOneAndBack)
{
    // One full-time career first so that the walk order is known.
    CareerSelectionTarget& offer = Open({{1, 0}, {2, 1}}, {{3, 2}});
    // Two full-time offers and one part-time offer are counted together.
    EXPECT_EQ(Var("PPC_maxJobs"), "3");
    EXPECT_EQ(Var("PPC_exists"), "loaded");
    EXPECT_FALSE(offer.GetStatus().partTime);
    struct Step
    {
        const char* command;
        short index;
        bool partTime;
    };
    // The index runs through both maps: 0 and 1 are full-time, 2 is the part-time offer. The third
    // step stays at 2 and the last at 0, since paging stops at the ends instead of wrapping round.
    const Step steps[] = {{"PPC_ScrollNext", 1, false}, {"PPC_ScrollNext", 2, true},  {"PPC_ScrollNext", 2, true},
                          {"PPC_ScrollPrev", 1, false}, {"PPC_ScrollPrev", 0, false}, {"PPC_ScrollPrev", 0, false}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::string(step.command) + " to " + std::to_string(step.index));
        movie.Write(step.command, "");
        EXPECT_EQ(offer.GetStatus().index, step.index);
        EXPECT_EQ(offer.GetStatus().partTime, step.partTime);
    }
    // The part-time offer's texts read its part-time hours and days.
    movie.Write("PPC_ScrollNext", "");
    // The steps ended at index 0, so two presses are needed to reach the part-time offer at 2.
    movie.Write("PPC_ScrollNext", "");
    EXPECT_EQ(InView(), "career 3");
    EXPECT_EQ(Text("PPC_jobSubtitle"), "job wage 33 part-time");
    EXPECT_EQ(Text("PPC_jobSchedule"), "from 17");
    EXPECT_EQ(Text("PPC_jobDays"), "part days");
    EXPECT_EQ(Text("PPC_jobRate"), "pay 33");
    // Every refresh redraws the offer and its icon.
    EXPECT_EQ(host.Calls("call").size(), 1u + 6u + 2u);
}

// With no full-time offers, index 0 already belongs to the part-time map, so the flag must be
// right before any paging. The accepted answer has to carry it too.
TEST_F(JobOffer, OnlyPartTimeOffersOpenWithTheFlagSet)
{
    CareerSelectionTarget& offer = Open({}, {{2, 1}});
    EXPECT_TRUE(offer.GetStatus().partTime);
    EXPECT_EQ(InView(), "career 2");
    EXPECT_EQ(Text("PPC_jobSubtitle"), "job wage 22 part-time");
    movie.Write("PPC_Choice", "0");
    EXPECT_EQ(answers.got, Lines{"accept 2 1 part"});
}

TEST_F(JobOffer, SixtySecondsWithoutAnAnswerCancelOnce)
{
    CareerSelectionTarget& offer = Open({{1, 0}}, {});
    game.dt = 0.5f;
    // 119 frames of 0.5 seconds make 59.5, just short of the limit; the single update after the
    // loop reaches 60.
    for (int frame = 0; frame < 119; ++frame)
        offer.Update();
    EXPECT_TRUE(answers.got.empty());
    EXPECT_FALSE(offer.ToExit());
    offer.Update();
    EXPECT_EQ(answers.got, Lines{"cancel"});
    EXPECT_TRUE(offer.ToExit());
    // Until the arbiter deletes it nothing more is answered.
    for (int frame = 0; frame < 10; ++frame)
        offer.Update();
    // A late choice from the movie must not add an accept to the cancel already given.
    movie.Write("PPC_Choice", "0");
    EXPECT_EQ(answers.got, Lines{"cancel"});
}

// Each case opens a fresh popup and sends the same choice twice. A filled slot gets the answer;
// with empty slots the dialog's return code 0 is set instead, for an acceptance as well as for a
// refusal.
TEST_F(JobOffer, EveryCloseAnswersOnce)
{
    struct Case
    {
        const char* name;
        CareerSelectionTarget::Offers fullTime;
        bool filled;
        const char* value;
        Lines got;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"a refusal", {{1, 0}}, true, "-1", {"cancel"}, {}},
        {"the offer in view", {{2, 1}}, true, "0", {"accept 2 1"}, {}},
        // A career id with no career record: nothing to accept.
        {"no record in view", {{9, 0}}, true, "0", {"cancel"}, {}},
        {"a choice, nothing to hand it to", {{1, 0}}, false, "0", {}, {0}},
        {"a refusal, nothing to hand it to", {{1, 0}}, false, "-1", {}, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The recorders are shared by all rounds, so they are emptied before each one.
        answers.got.clear();
        game.codes.clear();
        game.log.clear();
        CareerSelectionTarget& offer = Open(c.fullTime, {}, c.filled);
        movie.Write("PPC_Choice", c.value);
        // The second press comes after the popup has answered and must change nothing.
        movie.Write("PPC_Choice", c.value);
        EXPECT_EQ(answers.got, c.got);
        EXPECT_EQ(game.codes, c.codes);
        // Each return code set in place of a slot's answer comes with one line in the log.
        EXPECT_EQ(game.log.size(), c.codes.size());
        EXPECT_TRUE(offer.ToExit());
        // Ends this popup before the next round clears the recorders and opens another, so that
        // two never exist at once.
        popup.reset();
    }
}

TEST_F(JobOffer, APopupClosedByItsOwnerBeforeAnAnswerRefuses)
{
    Open({{1, 0}}, {});
    // Destroying an unanswered popup is itself a refusal, so whoever waits for the answer still
    // gets one.
    popup.reset();
    EXPECT_EQ(answers.got, Lines{"cancel"});
    Open({{1, 0}}, {}, false);
    popup.reset();
    // With empty slots the same refusal arrives as return code 0.
    EXPECT_EQ(game.codes, std::vector<int>{0});
}

// Career 9 has no record, so paging to it must clear the career kept from index 0. Otherwise the
// texts would still read "career 1" and a choice would accept that job; here the texts turn empty
// and the choice cancels.
TEST_F(JobOffer, AnOfferWithoutARecordNeitherShowsNorAcceptsTheOneBefore)
{
    CareerSelectionTarget& offer = Open({{1, 0}}, {{9, 0}});
    EXPECT_EQ(InView(), "career 1");
    movie.Write("PPC_ScrollNext", "");
    EXPECT_FALSE(offer.GetStatus().career);
    EXPECT_EQ(InView(), "");
    EXPECT_EQ(Text("PPC_jobDescription"), "");
    movie.Write("PPC_Choice", "0");
    EXPECT_EQ(answers.got, Lines{"cancel"});
}

TEST_F(JobOffer, ABadChoiceValueIsIgnored)
{
    CareerSelectionTarget& offer = Open({{1, 0}}, {});
    // Nothing at all, a word, a number with a trailing letter and a number too large for an int:
    // none counts as 0 or as a refusal, and the popup stays open.
    for (const char* value : {"", "yes", "0x", "99999999999999"})
        movie.Write("PPC_Choice", value);
    EXPECT_TRUE(answers.got.empty());
    EXPECT_FALSE(offer.ToExit());
}

class Opportunity : public CareerScreensTest
{
protected:
    // ELocString is given a bare pointer into the strings below, which are members so that they
    // outlast this call. The popup is handed to the caller, who decides when it is destroyed.
    std::unique_ptr<OpportunityTarget> Open(bool filled)
    {
        title = u"Fish <b>now</b>";
        description = u"Catch three";
        ELocString t;
        t.text = reinterpret_cast<const unsigned short*>(title.c_str());
        ELocString d;
        d.text = reinterpret_cast<const unsigned short*>(description.c_str());
        return std::make_unique<OpportunityTarget>(7u, t, d, filled ? answers.answer : answers.noAnswer);
    }
    std::u16string title;
    std::u16string description;
};

TEST_F(Opportunity, TheButtonNumberIsTheAnswer)
{
    // Both buttons go out under their own number. The extra "0" afterwards shows that even a
    // different second press is ignored once the popup has answered.
    for (const char* value : {"0", "1"})
    {
        answers.got.clear();
        std::unique_ptr<OpportunityTarget> popup = Open(true);
        movie.Write("PPO_Choice", value);
        movie.Write("PPO_Choice", "0");
        EXPECT_EQ(answers.got, Lines{std::string("answer ") + value});
        EXPECT_TRUE(popup->ToExit());
    }
    EXPECT_TRUE(game.codes.empty());
}

TEST_F(Opportunity, TheTextsAreItsOwnCopiesShownUnchanged)
{
    std::unique_ptr<OpportunityTarget> popup = Open(true);
    // Changes the caller's string after the popup is built; a popup that had kept only the pointer
    // would no longer show the first title. The tags in the title must also come through as
    // written.
    title = u"gone";
    EXPECT_EQ(Var("PPO_exists"), "loaded");
    EXPECT_EQ(Text("PPO_title"), "Fish <b>now</b>");
    EXPECT_EQ(Text("PPO_description"), "Catch three");
}

TEST_F(Opportunity, APopupClosedByItsOwnerBeforeAButtonRefuses)
{
    // The popup is destroyed as soon as it is built, with no button pressed, and answers 1 as if
    // declined.
    Open(true).reset();
    EXPECT_EQ(answers.got, Lines{"answer 1"});
    Open(false).reset();
    EXPECT_EQ(game.codes, std::vector<int>{OpportunityTarget::kDeclined});
}

// Button 0 would be handed on as 0 if the slot were filled. With an empty slot the return code is
// kDeclined whichever button was pressed, and a log line says so.
TEST_F(Opportunity, WithNobodyToGiveTheButtonToItIsDeclinedAndSaidSo)
{
    std::unique_ptr<OpportunityTarget> popup = Open(false);
    movie.Write("PPO_Choice", "0");
    EXPECT_EQ(game.codes, std::vector<int>{OpportunityTarget::kDeclined});
    // Stops the test here if the log is empty, because the next line reads its first entry.
    ASSERT_EQ(game.log.size(), 1u);
    EXPECT_NE(game.log[0].find("declined"), std::string::npos);
    EXPECT_TRUE(popup->ToExit());
}

} // namespace popuptest
