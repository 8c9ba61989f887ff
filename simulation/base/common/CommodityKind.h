// One 32-bit id space for everything a person can carry as a value: motives
// (0x01000000 + n), skills (0x10000000 + n) and traits (0x11000000 + n). The
// id keys a person's commodity map, the tuning table, the motive moodlet
// pairs, tree operands and the skill event's sub-ids.
#pragma once

namespace Simulation
{

enum CommodityKind : unsigned int
{
    kNoCommodity = 0,

    kFirstMotive = 0x01000000,
    kMotiveBladder = 0x01000000,
    kMotiveHunger = 0x01000001,
    kMotiveEnergy = 0x01000002,
    kMotiveHygiene = 0x01000003,
    kMotiveFun = 0x01000004,
    // Set by autonomy from how dirty the person's room is.
    kMotiveRoom = 0x01000005,
    // Read by the moodlet manager with the motive moodlets.
    kMotive7 = 0x01000007,
    kMotiveWork = 0x01000008,
    kMotiveVisit = 0x01000009,
    kMotiveSocial = 0x0100000B,
    // What a burning person may still do.
    kMotiveFire = 0x0100000C,
    // The mood's sign, kept as -100 or 100.
    kMotiveMoods = 0x0100000E,
    kMotive15 = 0x0100000F,
    kFirstBabyMotive = 0x01000011,
    kLastBabyMotive = 0x01000014,
    kMotiveInvitation = 0x01000016,
    kLastMotive = 0x01000017,

    kFirstSkill = 0x10000000,
    kLastSkill = 0x1000000C,

    kFirstTrait = 0x11000000,
    kLastTrait = 0x11000034,
};

inline constexpr int kMotiveCount = 24;
inline constexpr int kSkillCount = 13;
inline constexpr int kTraitCount = 53;
// Columns of tables with one column per kind: motives, traits, skills.
inline constexpr int kFlatIndexCount = kMotiveCount + kTraitCount + kSkillCount;

bool IsMotive(CommodityKind kind);
bool IsTrait(CommodityKind kind);
bool IsSkill(CommodityKind kind);
bool IsValidCommodity(CommodityKind kind);
// The five traits no person may hold; false for any other value.
bool IsTraitUnavailable(CommodityKind kind);
bool IsBabyMotive(CommodityKind kind);
// Motive n is n, trait n is 24 + n, skill n is 77 + n; any other value comes
// back unchanged.
int GetIndex(CommodityKind kind);
// A valid kind comes back unchanged; an older motive number becomes its
// kind; anything else is 0.
CommodityKind GetCommodityKindFromOldIndex(int index);
CommodityKind GetFirstCommodity();
CommodityKind GetLastCommodity();
constexpr CommodityKind SkillKind(int skill)
{
    return static_cast<CommodityKind>(kFirstSkill + static_cast<unsigned int>(skill));
}
constexpr CommodityKind TraitKind(int trait)
{
    return static_cast<CommodityKind>(kFirstTrait + static_cast<unsigned int>(trait));
}

// The older motive numbers and their kinds, both ending with -1.
extern const int sOldMotives[7];
extern const int sNewMotives[7];

// Walks motives, then traits, then skills.
CommodityKind& operator++(CommodityKind& kind);

} // namespace Simulation
