// The five closed sets of values every social routine speaks of: social
// commodities, long-term relationship states, short-term contexts, topics
// and actions. They are stored as 32-bit numbers in memory, in save records
// and in the rows of the social tables. The tables name commodities and
// contexts by text: the name tables and their lookups are statics the
// simulator core sets up at program start (SimCoreStatics.h), in table
// order and without regard to letter case, so that the same text may name
// a commodity and a context of another number.
#pragma once

#include "simulation/base/common/SimCoreStatics.h"

namespace Simulation::Socializing
{

namespace Commodity
{
enum Names : int
{
    kNone = 0,
    kNeutral = 1,
    kBoring = 2,
    kCreepy = 3,
    kInsulting = 4,
    kFriendly = 5,
    kFunny = 6,
    kAmorous = 7,
    kAwkward = 8,
    kSteamed = 9,
};
constexpr int kFirst = kNeutral;
constexpr int kLast = kSteamed;
} // namespace Commodity

namespace LTR
{
// 0: a long-term record before its first update.
enum Names : int
{
    kNone = 0,
    kStranger = 1,
    kAcquaintance = 2,
    kDisliked = 3,
    kDistantFriend = 4,
    kFriend = 5,
    kGoodFriend = 6,
    kBestFriend = 7,
    kOldFriend = 8,
    kBestFriendForever = 9,
    kRomanticInterest = 10,
    kExSpouse = 11,
    kEx = 12,
    kEnemy = 13,
    kOldEnemies = 14,
    kPartner = 15,
    kFiancee = 16,
    kSpouse = 17,
};
constexpr int kFirst = kStranger;
constexpr int kLast = kSpouse;
} // namespace LTR

namespace STC
{
// The mood of the current exchange; 12 is the neutral one, the default
// wherever none is known.
enum Names : int
{
    kNone = 0,
    kDull = 2,
    kDrab = 3,
    kInsufferablyTedious = 4,
    kOdd = 5,
    kCreepy = 6,
    kFrightening = 7,
    kVeryScary = 8,
    kImpolite = 9,
    kInsulting = 10,
    kUnforgivablyRude = 11,
    kOK = 12,
    kFriendly = 13,
    kVeryFriendly = 14,
    kAmusing = 15,
    kFunny = 16,
    kHilarious = 17,
    kFlirty = 18,
    kSeductive = 19,
    kHot = 20,
    kAwkward = 21,
    kVeryAwkward = 22,
    kSteamed = 23,
};
constexpr int kFirst = kDull;
constexpr int kLast = kSteamed;
} // namespace STC

namespace ActiveTopics
{
// A topic is a number keying a row of the topic table; the program names
// none of them.
enum Names : int
{
    kNone = 0,
};
constexpr int kFirst = 1;
constexpr int kLast = 254;
constexpr bool IsValid(int topic)
{
    return topic >= kFirst && topic <= kLast;
}
} // namespace ActiveTopics

namespace Action
{
// An action is a number keying a row of the action table.
enum Names : int
{
    kNone = 0,
};
constexpr int kFirst = 1;
constexpr int kLast = 362;
constexpr bool IsValid(int action)
{
    return action >= kFirst && action <= kLast;
}
} // namespace Action

} // namespace Simulation::Socializing
