/*
 * Turns the rows of a data table into entries by influence id, each holding effects by trait kind,
 * and answers look-ups with pointers into them. Loading makes two passes: CheckRow first tests
 * that the lists of every row lie inside the image, then InitializeInfluenceEffect reads them. The
 * reason for a refused load stays in mLoadReason until the next load or Clear.
 */
#include "simulation/person/influence/PassiveInfluenceTuning.h"

#include "simulation/objects/registry/ObjectFolder.h"

namespace Simulation
{

// A trait's own effect replaces the default whole; nothing is merged. With effects under 0 and 7,
// trait 7 gets its own and trait 9 gets the one under 0.
const PassiveInfluenceEffect* PassiveInfluenceEntry::GetEffect(CommodityKind trait) const
{
    auto found = mEffects.find(static_cast<unsigned int>(trait));
    if (found == mEffects.end() && static_cast<unsigned int>(trait) != 0)
        found = mEffects.find(0);
    return found == mEffects.end() ? nullptr : &found->second;
}

PassiveInfluenceTuning& PassiveInfluenceTuning::GetInstance()
{
    static PassiveInfluenceTuning tuning;
    return tuning;
}

void PassiveInfluenceTuning::Initialize()
{
    ObjectFolder* folder = GetObjectFolder();
    Initialize(folder ? folder->GetObjectsDatabase() : nullptr);
}

bool PassiveInfluenceTuning::Initialize(const EQTableSet* tables)
{
    mLoadReason.Clear();
    if (!tables)
        return true;
    return Initialize(ERQTable<PassiveInfluenceData>(tables->getTable(PassiveInfluenceData::kTableName)));
}

namespace
{

// Whether the list whose pointer word is at `field` of the row lies whole in
// the image: its count word and `size` bytes an element.
bool ListFits(const PassiveInfluenceData& row, unsigned int field, unsigned int size, unsigned int& first,
              unsigned int& count)
{
    const EQImage* image = row.Image();
    first = row.U32(field);
    count = 0;
    if (first == 0)
        return true;
    // The count word sits in the four bytes before the list, so with a position below 4 the
    // subtraction would wrap around.
    if (first < 4 || !image->Holds(first - 4, 4))
        return false;
    count = image->U32(first - 4);
    // The product is taken in 64 bits: a count of 0x40000001 with elements of 4 bytes would come
    // to 4 in 32 bits and pass.
    return image->Holds(first, static_cast<unsigned long long>(count) * size);
}

} // namespace

bool PassiveInfluenceTuning::CheckRow(const PassiveInfluenceData& row, unsigned int index)
{
    unsigned int first = 0;
    unsigned int count = 0;
    if (!ListFits(row, PassiveInfluenceData::kMoodletsOffset, PassiveInfluenceByte::kSize, first, count))
    {
        // The count shows as 0 when the count word itself lies outside the image, because ListFits
        // sets it before reading.
        mLoadReason.Set(EReadCode::kBadCount, first, "%s: row %u: %u moodlet bytes at %u, image of %u bytes",
                        PassiveInfluenceData::kTableName, index, count, first, row.Image()->Size());
        return false;
    }
    if (!ListFits(row, PassiveInfluenceData::kTopicsOffset, PassiveInfluenceWord::kSize, first, count))
    {
        mLoadReason.Set(EReadCode::kBadCount, first, "%s: row %u: %u topics at %u, image of %u bytes",
                        PassiveInfluenceData::kTableName, index, count, first, row.Image()->Size());
        return false;
    }
    return true;
}

bool PassiveInfluenceTuning::Initialize(const ERQTable<PassiveInfluenceData>& found)
{
    mLoadReason.Clear();
    if (!found || found.rowCount() == 0)
        return true;
    const ERQCheckedTable<PassiveInfluenceData> table(found, &mLoadReason);
    if (!table)
        return false;
    const unsigned int count = table.rowCount();
    // Every list is checked before anything is kept, so a refused table
    // leaves no half-loaded entries behind.
    for (unsigned int i = 0; i < count; ++i)
    {
        if (!CheckRow(table[i], i))
            return false;
    }
    for (unsigned int i = 0; i < count; ++i)
    {
        const PassiveInfluenceData row = table[i];
        const unsigned int kind = row.Trait();
        // Kind 0 is the default effect and passes; any other kind that is no trait is skipped
        // without failing the load.
        if (kind != 0 && !IsTrait(static_cast<CommodityKind>(kind)))
            continue;
        // Rows with the same id and kind fill one effect: their moodlets and topics add up, while
        // the skill is overwritten. Growth of the map leaves its elements in place, so pointers to
        // entries stay valid.
        InitializeInfluenceEffect(row, mEntries[row.Id()].mEffects[kind]);
    }
    return true;
}

void PassiveInfluenceTuning::InitializeInfluenceEffect(const PassiveInfluenceData& row, PassiveInfluenceEffect& effect)
{
    if (row.Animation() < kAnimationKinds)
        effect.mAnimation = static_cast<signed char>(row.Animation());
    const VECTOR<PassiveInfluenceByte> moodlets = row.Moodlets();
    // Bytes come in pairs of name and origin. An odd number of them skips the moodlets, but topics
    // and skill are still read.
    if (moodlets.size() % 2 == 0)
    {
        effect.mMoodlets.reserve(effect.mMoodlets.size() + moodlets.size() / 2);
        // With the pairs 10, 3 and 208, 1 the first is kept and the second ends the row at name
        // 208, so its topics and skill are not read.
        for (unsigned int i = 0; i + 1 < moodlets.size(); i += 2)
        {
            const unsigned int name = moodlets[i].Value();
            const unsigned int origin = moodlets[i + 1].Value();
            // A name or origin out of range ends the row: what follows it in
            // the row is not trusted either.
            if (name >= kMoodletNames || origin >= kOrigins)
                return;
            effect.mMoodlets.push_back({name, origin});
        }
    }
    const VECTOR<PassiveInfluenceWord> topics = row.Topics();
    for (unsigned int i = 0; i < topics.size(); ++i)
    {
        const unsigned int topic = topics[i].Value();
        if (topic >= 1 && topic <= kLastTopic)
            effect.mActiveTopics.push_back(topic);
    }
    effect.mSkillIncrement.mSkill = row.Skill();
    effect.mSkillIncrement.mPoints = row.Points();
}

const PassiveInfluenceEntry* PassiveInfluenceTuning::GetPassiveInfluenceEntry(unsigned short id) const
{
    auto found = mEntries.find(id);
    return found == mEntries.end() ? nullptr : &found->second;
}

void PassiveInfluenceTuning::Clear()
{
    mEntries.clear();
    mLoadReason.Clear();
}

} // namespace Simulation
