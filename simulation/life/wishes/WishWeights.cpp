/*
 * Turns the rules in a node's AdData into a draw weight for one tav. CalculateBookmarkAd takes the
 * node and target from a bookmark and passes them to CalculateWishesAd, which applies the age
 * mask, adds up the skill, relationship, mood and trait parts, and maps the sum onto the range
 * from weightMin to weightMax. No state is kept between calls.
 */
#include "simulation/life/wishes/WishWeights.h"

#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishConditions.h"
#include "simulation/life/wishes/WishesFormat.h"
#include "simulation/town/record/Neighbor.h"

#include <utility>

namespace WishWeights
{

namespace
{

constexpr unsigned int kTraitBase = 0x11000000;
constexpr int kWeightBits = 0x7F;
// A trait weight of this or more (as a signed byte) makes a matching trait
// a requirement.
constexpr int kTraitRequired = 100;

// One match is enough and further ones add nothing. A trait with a negative TraitBit is skipped,
// which also keeps the shift below valid.
bool HasMaskedTrait(const Neighbor* tav, const Wishes::AdData& ad)
{
    WishQueries& q = GetWishQueries();
    for (int trait = 0; trait <= 52; ++trait)
    {
        const int bit = wishesformat::TraitBit(trait);
        if (bit < 0)
            continue;
        const unsigned int mask = wishesformat::TraitInSecondMask(trait) ? ad.traitMaskB : ad.traitMaskA;
        if ((mask >> bit & 1u) != 0 && q.HasTrait(tav, kTraitBase + static_cast<unsigned int>(trait)))
            return true;
    }
    return false;
}

} // namespace

// With a = 0 and b = 100, a v of 25 gives 0.25; with a = 100 and b = 0 it gives 0.75.
float CalcAdMultiplier(float v, float a, float b)
{
    const bool reversed = a > b;
    if (reversed)
        std::swap(a, b);
    float m = 0.0f;
    // Equal bounds never reach the division: v is then either at most a or at least b.
    if (v <= a)
        m = 0.0f;
    else if (v >= b)
        m = 1.0f;
    else
        m = (v - a) / (b - a);
    return reversed ? 1.0f - m : m;
}

float CalculateSkillWishesAd(const Neighbor* tav, const Wishes::AdData& ad, short)
{
    WishQueries& q = GetWishQueries();
    for (int skill = 0; skill <= 9; ++skill)
    {
        if ((ad.skillMask >> skill & 1u) == 0)
            continue;
        const int level = q.GetSkillLevel(tav, skill);
        // The first masked skill within the level range gives the whole weight; several matches do
        // not add up.
        if (level >= ad.skillLevelMin && level <= ad.skillLevelMax)
            return static_cast<float>(ad.skillWeight);
    }
    return 0.0f;
}

float CalculateRelationshipWishesAd(const Neighbor* tav, const Wishes::AdData& ad, short target)
{
    if (ad.relationshipWeight == 0 || target == 0 || !tav)
        return 0.0f;
    int value = 0;
    if (!tav->GetRelationshipById(target, value))
        return 0.0f;
    // A value outside the range earns nothing, whereas a mood beyond its bounds is clamped to the
    // nearer end.
    if (value < ad.relationshipMin || value > ad.relationshipMax)
        return 0.0f;
    if ((ad.relationshipWeight & 0x80) != 0)
        return 0.0f;
    const float part = CalcAdMultiplier(static_cast<float>(value), ad.relationshipMin, ad.relationshipMax) *
                       static_cast<float>(ad.relationshipWeight & kWeightBits);
    return part < 0.0f ? 0.0f : part;
}

float CalculateMoodWishesAd(const Neighbor* tav, const Wishes::AdData& ad, short)
{
    int mood = 0;
    if (ad.moodWeight == 0 || !GetWishQueries().GetMood(tav, mood))
        return 0.0f;
    return CalcAdMultiplier(static_cast<float>(mood), ad.moodMin, ad.moodMax) *
           static_cast<float>(ad.moodWeight & kWeightBits);
}

unsigned int CalculateWishesAd(const Neighbor* tav, const Wishes::AdData& ad, short target)
{
    if (!tav)
        return 0;
    // An age mask of 0 excludes no age.
    if (ad.ageMask != 0 && (ad.ageMask & tav->GetAgeType()) == 0)
        return 0;
    float sum = CalculateSkillWishesAd(tav, ad, target) + CalculateRelationshipWishesAd(tav, ad, target) +
                CalculateMoodWishesAd(tav, ad, target);
    if (HasMaskedTrait(tav, ad))
        sum += static_cast<float>(ad.traitWeight & kWeightBits);
    else if (static_cast<signed char>(ad.traitWeight) >= kTraitRequired)
        // A weight is never below 0: a negative least weight draws nothing.
        return ad.weightMin > 0 ? static_cast<unsigned int>(ad.weightMin) : 0u;
    // With weightMin 10, weightMax 60 and a sum of 50, w is 10 + 50 / 127 * 50, about 29.7, which
    // is cut to 29 and returned as 30. A sum above 127 goes past weightMax.
    const float w = static_cast<float>(ad.weightMin) + sum / 127.0f * static_cast<float>(ad.weightMax - ad.weightMin);
    return (w > 0.0f ? static_cast<unsigned int>(w) : 0u) + 1u;
}

unsigned int CalculateBookmarkAd(const Neighbor* tav, const Wishes::Bookmark& bookmark)
{
    const Wishes::Node* node = bookmark.GetNode();
    return node ? CalculateWishesAd(tav, node->GetAdData(), bookmark.GetTarget()) : 0;
}

} // namespace WishWeights
