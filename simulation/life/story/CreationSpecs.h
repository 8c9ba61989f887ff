// What a story action will make or change, described before it does: one
// tav, a household, one pair's relationship. A description is made from
// what exists (to predict a change) or drawn at random (to predict a
// creation); the measurements take descriptions in place of the real thing,
// and a tav's can be instantiated into the town.
#pragma once

#include "simulation/social/vocabulary/SocialNames.h"

#include <vector>

class FamilyImpl;
class Neighbor;

namespace Simulation
{
namespace Socializing
{
class Relationship;
}

namespace StoryProgression
{

namespace LTR = Socializing::LTR;

class TavCreationSpec
{
public:
    static constexpr float kUnsetAttribute = -10.0f;
    static constexpr int kAgeChild = 2;
    static constexpr int kAgeTeen = 4;
    static constexpr int kAgeYoungAdult = 8;
    static constexpr int kAgeAdult = 16;
    static constexpr int kAgeElder = 32;

    TavCreationSpec() = default;

    // Resets, then takes an existing tav's age, gender, jobs and parents;
    // a null tav leaves the defaults.
    void MakeFromTavDescription(Neighbor* tav);
    // A random new tav: gender and age (child to elder) drawn, unset
    // attributes drawn.
    void Normalize();
    // Picks parents among the candidates: one at random and its partner, or
    // else a free candidate of the other gender it may romance.
    void ChooseParents(std::vector<Neighbor*>& candidates);
    // Creates the tav this describes, once; null when it already did or
    // the town made no record. Careers and attributes are not applied.
    Neighbor* Instantiate();
    Neighbor* Instantiate(std::vector<Neighbor*>& parentCandidates);
    // Copies at most `count` characters and always ends the copy at
    // position count - 1.
    static void CopyNames(unsigned short* dst, const unsigned short* src, int count);

    int ageType = kAgeAdult;
    bool isMale = false;
    float firstAttribute = kUnsetAttribute;
    float secondAttribute = kUnsetAttribute;
    short career = 0;
    short jobLevel = 0;
    short partTimeCareer = 0;
    short partTimeJobLevel = 0;
    Neighbor* tav = nullptr;
    Neighbor* mother = nullptr;
    Neighbor* father = nullptr;
};

struct CandidateRomanceLevel;

class HouseholdCreationSpec
{
public:
    static constexpr int kNameLength = 256;
    // A household's shown name and a description's last name.
    static constexpr int kShortNameLength = 32;

    // An empty household on a random out-of-town lot.
    HouseholdCreationSpec();

    // Resets, then takes an existing household's name, its lot (when it
    // lives in town) and a description of each member; null leaves the
    // defaults.
    void MakeFromHousehold(FamilyImpl* household);
    // A household of a size drawn from the desired household sizes (3
    // without that tuning).
    void MakeTypicalFamily();
    // A head, perhaps a partner, the rest children or teens, or same-age
    // roommates; a size of 0 makes one member, more than a household holds
    // makes a full one.
    void MakeTypicalFamily(int size);
    // Every member drawn anew.
    void Normalize();
    // Creates the household: the grown-ups first, then the children with
    // parents among them; null when the town made none.
    FamilyImpl* Instantiate();
    // Sets a pair up as spouses, fiancés or partners, the odds depending on
    // a child or two elders, and aligns their last names for spouses.
    static void InitializeRomance(Neighbor* a, Neighbor* b, Neighbor* child, const unsigned short* householdName);
    // The three romantic states with the odds InitializeRomance draws them
    // by for that pair: the odds of a family when there is a child or both
    // are elders.
    static std::vector<CandidateRomanceLevel> GetRomanceCandidates(const Neighbor* a, const Neighbor* b,
                                                                   const Neighbor* child);
    // The largest household the save holds.
    static int GetLargestHouseholdSize();

    int CountMembers() const { return static_cast<int>(members.size()); }

    unsigned short name[kNameLength] = {};
    std::vector<TavCreationSpec> members;
    int lot = 0;
    bool roommates = false;
};

class RelationshipSpec
{
public:
    // The smallest normal float marks one made from no relationship.
    static constexpr float kInvalidLiking = 1.17549435e-38f;

    RelationshipSpec() = default;
    RelationshipSpec(float liking, LTR::Names state, unsigned int flags)
        : mLiking(liking), mState(state), mInteractionFlags(flags)
    {
    }

    bool IsValid() const { return mLiking != kInvalidLiking; }
    float GetLiking() const { return mLiking; }
    // Clamped to the liking's range, -100 to 100.
    void SetLiking(float liking);
    LTR::Names GetState() const { return mState; }
    unsigned int GetInteractionFlags() const { return mInteractionFlags; }
    // The relationship's liking, state and flags; invalid without one.
    void MakeFrom(Socializing::Relationship* relationship);

private:
    float mLiking = kInvalidLiking;
    LTR::Names mState = LTR::kStranger;
    unsigned int mInteractionFlags = 0;
};

struct CandidateRomanceLevel
{
    LTR::Names state = static_cast<LTR::Names>(0);
    float weight = 0.0f;
};

inline constexpr LTR::Names kRomanticRelationshipStates[3] = {LTR::kSpouse, LTR::kFiancee, LTR::kPartner};
inline constexpr float kRelationshipDistributionWithKids[3] = {80.0f, 5.0f, 15.0f};
inline constexpr float kRelationshipDistributionWithoutKids[3] = {35.0f, 15.0f, 50.0f};

} // namespace StoryProgression
} // namespace Simulation
