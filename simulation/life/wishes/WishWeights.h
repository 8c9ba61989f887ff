// How well a wish suits a tav now, as the weight of its draw among the wishes
// on offer: the tav's age, skill levels, relationship with the wish's target,
// mood and traits, against the rules its node carries.
#pragma once

#include "simulation/life/wishes/WishesDatabase.h"

class Neighbor;

namespace Wishes
{
class Bookmark;
}

namespace WishWeights
{

// Where v lies from a to b, in [0, 1]; from b to a when a is above b.
float CalcAdMultiplier(float v, float a, float b);

float CalculateSkillWishesAd(const Neighbor* tav, const Wishes::AdData& ad, short target);
float CalculateRelationshipWishesAd(const Neighbor* tav, const Wishes::AdData& ad, short target);
float CalculateMoodWishesAd(const Neighbor* tav, const Wishes::AdData& ad, short target);

// 0 only for an age the node excludes (or a node that requires a trait and
// has no positive least weight); otherwise at least 1.
unsigned int CalculateWishesAd(const Neighbor* tav, const Wishes::AdData& ad, short target);
unsigned int CalculateBookmarkAd(const Neighbor* tav, const Wishes::Bookmark& bookmark);

} // namespace WishWeights
