/*
 * Describes the passive influence table twice over: the game's own loader gives the verdict on the
 * whole table, and the rows are then read directly to show what each one holds. The row helpers
 * repeat the limits of the tuning class, so the listing marks values that are skipped or that end
 * a row. A refused table is reported with the loader's reason and none of its rows.
 */
#include "tools/dump/data/PassiveInfluenceDump.h"

#include "simulation/person/influence/PassiveInfluenceTuning.h"
#include "tools/dump/records/life/CommodityDump.h"

using namespace Simulation;

namespace
{

// The pairs the game keeps of a row, then where and why it stops.
std::string MoodletPairs(const PassiveInfluenceData& row, bool& restRead)
{
    const VECTOR<PassiveInfluenceByte> bytes = row.Moodlets();
    restRead = true;
    // An odd count cannot be split into pairs. restRead stays true here, so the topics and the
    // skill of the row are still listed.
    if (bytes.size() % 2 != 0)
        return "(" + std::to_string(bytes.size()) + " bytes: odd, none read)";
    std::string text;
    for (unsigned int i = 0; i + 1 < bytes.size(); i += 2)
    {
        const unsigned int name = bytes[i].Value();
        const unsigned int origin = bytes[i + 1].Value();
        // Bytes go in pairs of name and origin. The first pair with either value at or past its
        // limit is printed too, so the reader sees what ended the row, and the pairs after it are
        // not.
        const bool stops = name >= PassiveInfluenceTuning::kMoodletNames || origin >= PassiveInfluenceTuning::kOrigins;
        text += (text.empty() ? "" : " ") + std::to_string(name) + "/" + std::to_string(origin);
        if (stops)
        {
            restRead = false;
            return text + " (ends the row)";
        }
    }
    return text.empty() ? "none" : text;
}

std::string TopicList(const PassiveInfluenceData& row)
{
    const VECTOR<PassiveInfluenceWord> words = row.Topics();
    std::string text;
    for (unsigned int i = 0; i < words.size(); ++i)
    {
        const unsigned int topic = words[i].Value();
        // Topics count from 1 to kLastTopic. One outside that range is marked and the loop goes
        // on, unlike a bad moodlet pair, which ends its row.
        const bool kept = topic >= 1 && topic <= PassiveInfluenceTuning::kLastTopic;
        text += (text.empty() ? "" : " ") + std::to_string(topic) + (kept ? "" : " (skipped)");
    }
    return text.empty() ? "none" : text;
}

} // namespace

std::string DescribePassiveInfluences(const EQTableSet& tables, bool* passes)
{
    const ERQTable<PassiveInfluenceData> table(tables.getTable(PassiveInfluenceData::kTableName));
    if (!table)
    {
        // A missing table is no refusal: it passes and simply gives no effects.
        if (passes)
            *passes = true;
        return std::string("no table \"") + PassiveInfluenceData::kTableName + "\": no influence has effects\n";
    }
    PassiveInfluenceTuning tuning;
    const bool loads = tuning.Initialize(table);
    std::string text = std::string("table \"") + PassiveInfluenceData::kTableName +
                       "\": " + std::to_string(table.rowCount()) + " rows of " + std::to_string(table.rowSize()) +
                       " bytes\n";
    // Set before the early return below, so the caller has the verdict for a refused table as
    // well. The pointer may be null.
    if (passes)
        *passes = loads;
    if (!loads)
        return text + "  refused: " + tuning.GetLoadReason().GetText() + "\n";
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const PassiveInfluenceData row = table[i];
        const unsigned int kind = row.Trait();
        text += "  influence " + std::to_string(row.Id()) + " " +
                (kind == 0 ? std::string("default") : CommodityKindName(kind));
        // Kind 0 is the default row and is exempt from the trait test. Any other kind that is no
        // trait has its line closed at once.
        if (kind != 0 && !IsTrait(static_cast<CommodityKind>(kind)))
        {
            text += ": skipped, not a trait\n";
            continue;
        }
        bool restRead = true;
        const std::string moodlets = MoodletPairs(row, restRead);
        text += ": animation " + std::to_string(row.Animation()) +
                (row.Animation() >= PassiveInfluenceTuning::kAnimationKinds ? " (ignored)" : "") + ", moodlets " +
                moodlets;
        // When a moodlet pair has ended the row, its topics and skill are left out, since nothing
        // after that pair is read.
        if (restRead)
        {
            text += ", topics " + TopicList(row) + ", skill " +
                    (row.Skill() == Skills::SkillIncrement::kNoSkill
                         ? std::string("none")
                         : std::to_string(row.Skill()) + " at " + std::to_string(row.Points()) + " an hour");
        }
        text += "\n";
    }
    return text;
}
