// What one person of a relationship has learned about the other: the
// other's traits, in the order learned, and whether its career, partner,
// wealth and home are known. Learning something new may tell the player
// (a notice through the social notice tree), the wishes, the event bus and
// the learner's topics.
#pragma once

#include <vector>

class Neighbor;
class ReconBuffer;

namespace Simulation::Socializing
{

class Relationship;

class InformationLearnedAboutTav
{
public:
    // Notices of the social notice tree that learning shows.
    static constexpr int kNoticeNoPartner = 38;
    static constexpr int kNoticeHasPartner = 39;
    static constexpr int kNoticeMarried = 40;
    static constexpr int kNoticeUnemployed = 44;
    static constexpr int kNoticeTraitLearned = 47;
    static constexpr int kNoticeRich = 49;
    static constexpr int kNoticeNotRich = 54;
    // Events and wish notifications.
    static constexpr int kEventCareerLearned = 308;
    static constexpr int kEventWealthLearned = 173;
    static constexpr int kWishLearnedWealth = 3464;
    static constexpr int kWishLearnedRich = 53697;
    static constexpr int kWishLearnedNotRich = 46876;
    static constexpr int kWishLearnedTrait9 = 46394;
    static constexpr int kTraitBase = 0x11000000;
    static constexpr const char* kCareerInfoTree = "TNS Career Info Learned";

    // While set, nothing learned is told to the player.
    static bool sSuppressTNS;

    InformationLearnedAboutTav(Relationship* relationship, Neighbor* learner)
        : mpRelationship(relationship), mpLearner(learner)
    {
    }
    InformationLearnedAboutTav() = default;

    Neighbor* GetLearner() const { return mpLearner; }
    // The relationship's other person; null without a relationship.
    Neighbor* GetSubject() const;
    bool IsCareerKnown() const { return mCareerKnown; }
    bool IsPartnerKnown() const { return mPartnerKnown; }
    bool HasBeenObserved() const { return mHasBeenObserved; }
    bool IsPregnancyKnown() const { return mPregnancyKnown; }
    bool IsRichKnown() const { return mIsRichKnown; }
    bool IsHomeKnown() const { return mHomeKnown; }
    // Known, the subject has a household, and it is rich.
    bool IsRichAndKnownToBeRich() const;
    const std::vector<int>& GetLearnedTraits() const { return mLearnedTraits; }
    bool KnowsTrait(int trait) const;
    bool HasLearnedTrait() const { return !mLearnedTraits.empty(); }
    void ForgetTrait(int trait);

    // The middle flag of the learning calls has no effect.
    void LearnTrait(int trait, bool, bool showNotice);
    void LearnOneTrait();
    void LearnXTraits(unsigned int count);
    bool LearnRandomTrait(unsigned int level, bool, bool showNotice);
    // A 25 % chance of a random trait at most that intimate.
    bool ConsiderLearningRandomTrait(unsigned int level);
    // A chance in percent of learning the wealth, when not known yet.
    bool ConsiderLearningWhetherTavIsRich(unsigned int chance);
    // Career, partner, wealth, home and up to five traits.
    void LearnFamilyInformation();

    void SetCareerKnown(bool known);
    void SetPartnerKnown(bool known);
    void SetIsRichKnown(bool known);
    void SetHomeKnown(bool known);
    void SetHasBeenObserved(bool observed) { mHasBeenObserved = observed; }
    void UpdateUI();

    // The subject's unknown traits that can be learned at random, in the
    // subject's order.
    void GenerateTraitList(Neighbor* subject, std::vector<int>& out) const;
    // min(count, n) distinct indexes below n, in the order drawn.
    static void GenerateRandomIndexes(unsigned int count, unsigned int n, std::vector<unsigned int>& out);
    // Unknown, learnable traits at most `level` intimate; `count` of them
    // at random, or all when there are no more than that.
    void FindRandomTraitToLearn(unsigned int level, unsigned int count, std::vector<int>& out) const;

    // Written from save version 160 on; the learner is found again by GUID.
    void DoStream(ReconBuffer* buffer, int version, Relationship* owner);

private:
    void ShowNotice(int notice, short extra) const;
    bool IsLearnerSelected() const;

    Relationship* mpRelationship = nullptr;
    Neighbor* mpLearner = nullptr;
    bool mCareerKnown = false;
    bool mPartnerKnown = false;
    bool mHasBeenObserved = false;
    bool mPregnancyKnown = false;
    bool mIsRichKnown = false;
    bool mHomeKnown = false;
    std::vector<int> mLearnedTraits;
};

// Tells the viewer, through its person's career notice tree, the subject's
// job in that slot (false main, true part-time); nothing without both, a
// job there or a person.
void DisplayCareerOfTav(const Neighbor* viewer, const Neighbor* subject, bool slot);

} // namespace Simulation::Socializing
