// What each passive influence does to a person, per trait of the person with
// a default for any trait, from the named data table "PassiveInfluenceData"
// of the objects database. Loaded once and shared read-only: influences keep
// pointers to its entries.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/EReadReason.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/person/influence/PassiveInfluenceRow.h"
#include "simulation/person/mood/MoodletWithOrigin.h"
#include "simulation/person/motives/SkillIncrement.h"

#include <unordered_map>
#include <vector>

namespace Simulation
{

// The number of a row of the social topic table; the social vocabulary above
// the person names it, this layer only passes it on.
using ActiveTopicNumber = unsigned int;

struct PassiveInfluenceEffect
{
    signed char mAnimation = 0;
    std::vector<Moodlets::MoodletWithOrigin> mMoodlets;
    std::vector<ActiveTopicNumber> mActiveTopics;
    Skills::SkillIncrement mSkillIncrement;
};

struct PassiveInfluenceEntry
{
    // By a trait's kind, 0 for the default effect.
    std::unordered_map<unsigned int, PassiveInfluenceEffect> mEffects;

    // The trait's effect, else the default one, else null.
    const PassiveInfluenceEffect* GetEffect(CommodityKind trait) const;
};

class PassiveInfluenceTuning
{
public:
    // Animation kinds from here on leave the effect's own.
    static constexpr unsigned int kAnimationKinds = 5;
    // Moodlet names and origins from here on end a row's reading.
    static constexpr unsigned int kMoodletNames = 208;
    static constexpr unsigned int kOrigins = 171;
    static constexpr unsigned int kLastTopic = 254;

    static PassiveInfluenceTuning& GetInstance();

    // Loads the table of the objects database; without it nothing loads.
    void Initialize();
    // Loads the table of a table set. False, with the reason kept and
    // nothing loaded, when the rows or their lists do not lie in the image;
    // a missing table loads nothing and is no fault.
    bool Initialize(const EQTableSet* tables);
    bool Initialize(const ERQTable<PassiveInfluenceData>& table);
    const EReadReason& GetLoadReason() const { return mLoadReason; }

    // Null when the table has no row with the id.
    const PassiveInfluenceEntry* GetPassiveInfluenceEntry(unsigned short id) const;
    static void InitializeInfluenceEffect(const PassiveInfluenceData& row, PassiveInfluenceEffect& effect);

    // Influences point into the entries: only for a program (or a test)
    // that has none left.
    void Clear();

private:
    bool CheckRow(const PassiveInfluenceData& row, unsigned int index);

    std::unordered_map<unsigned short, PassiveInfluenceEntry> mEntries;
    EReadReason mLoadReason;
};

} // namespace Simulation
