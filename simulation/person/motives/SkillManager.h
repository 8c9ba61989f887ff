// A person record's skills: fourteen of them, each a float of points whose
// level follows from the per-skill table of points per level. The tuning is
// the objects database's "SkillsData" table, parsed once into a map shared by
// every record; a record made while the table is missing a skill keeps that
// skill without a row (level 0, maximum 10, no gain).
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/person/motives/SkillIncrement.h"
#include "simulation/person/motives/SkillsDataRow.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/town/services/NeighborServices.h"

#include <map>
#include <memory>
#include <vector>

class EQTableSet;
class Neighbor;
class ReconBuffer;

namespace Simulation::Skills
{

enum SkillNames : int
{
    kAthletic = 0,
    kCharisma = 1,
    kCooking = 2,
    kFishing = 3,
    kGardening = 4,
    kGuitar = 5,
    kHandiness = 6,
    kLogic = 7,
    kPainting = 8,
    kCrafting = 9,
    kChess = 10,
    kKiteSurfing = 11,
    kSkating = 12,
    kWriting = 13,
    kSkillCount = 14,
};

// The tree a level-up runs on the person's object for the notice.
extern const char* const gkSkillupTNSTreeName;

// What a record's skills keep of their row: read once, so that a record
// never reads a table that has gone.
struct SkillData
{
    int id = 0;
    bool category[SkillsDataRow::kCategories] = {};
    bool logicBoost = false;
    int maxLevel = 0;
    int childMaxLevel = 0;
    int levelPoints[SkillsDataRow::kLevels] = {};
    bool ages[SkillsDataRow::kAgeGroups] = {};
    unsigned int icon = 0;
    unsigned int nameKey = 0;
    unsigned int descriptionKey = 0;
    // Byte 13 doubles as "no level-up notice".
    bool NoLevelUpNotice() const { return category[5]; }
};

class SkillManager;

class Skill
{
public:
    Skill(Neighbor* owner, SkillManager* manager, std::shared_ptr<const SkillData> row);

    void AddSkillPoints(float amount, bool useMultiplier, bool showProgress);
    // The row's id; 100 without a row.
    int GetSkillID() const;
    unsigned char GetCurrentLevel() const;
    unsigned char GetMaximumLevel() const;
    short GetCurrentLevelProgress() const;
    int GetCategory() const;
    int GetAvailableAgeGroup() const;
    // out[i]: the points for levels 1 to i + 1, counting levels up to max.
    void GetAccumulatedLevelPoints(unsigned int* out, unsigned char maxLevel) const;
    float ComputeMultiplier() const;
    bool IsBoostByLogicSkill() const { return mpRow && mpRow->logicBoost; }
    void ChangeSkillMultiplier(float change) { mMultiplier += change; }
    float GetPoints() const { return mPoints; }
    float GetMultiplier() const { return mMultiplier; }
    const SkillData* GetRow() const { return mpRow.get(); }
    void DoStream(ReconBuffer* stream, int version);

    void UpdateOnSkillIncrease(unsigned char oldLevel);
    // Tells the wishes of points gained at a level other than 0.
    void WishNotify(unsigned char level);
    void WishNotifySkillUp(unsigned char oldLevel, unsigned char newLevel);
    // The topics of the first level (Athletic, Cooking, Fishing) and of
    // every level (Charisma, Guitar, Painting, Writing).
    void AddSkillTopic(bool firstLevel, int skill);

private:
    Neighbor* mpOwner;
    SkillManager* mpManager;
    std::shared_ptr<const SkillData> mpRow;
    float mMultiplier = 0.0f;
    float mPoints = 0.0f;
};

class SkillManager : public NeighborManager, public SkillMultiplierHolder
{
public:
    explicit SkillManager(Neighbor* owner);
    ~SkillManager() override;

    static void CreateSkillTable() { ParseSkillData(); }
    // From the objects database of the game's object folder.
    static void ParseSkillData();
    static void ParseSkillData(const EQTableSet* tables);
    // Why the parse leaves a row out, whatever rows came before it; null
    // for a row it takes unless an earlier row had the id.
    static const char* WhyRowIsSkipped(const SkillsDataRow& row);
    static void DestroySkillTable();

    // Ignored for a skill outside 0 to 13.
    void AddSkillPoints(int skill, float points, bool useMultiplier, bool showProgress);
    // 0 for an invalid skill.
    unsigned char GetCurrentLevel(int skill) const;
    // 10 for an invalid skill.
    unsigned char GetMaximumLevel(int skill) const;
    short GetCurrentLevelProgress(int skill) const;
    int GetCategory(int skill) const;
    int GetAvailableAgeGroup(int skill) const;
    Skill* GetSkill(int skill) const;
    // The skill's row, null when the table lacks it.
    static const SkillData* GetSkillQData(int skill);
    // Whether the skill is open to the record's age.
    bool CanTakeClass(int skill) const;
    int GetNumberOfSkillsPocessed() const;
    float GetOverallSkillMultiplier() const { return mOverallMultiplier; }
    void HandlePassiveSkillIncrements(const std::vector<SkillIncrement>& increments, float factor);
    // What trees read of a skill: kind 0 the age group mask, 1 the level, 2
    // the progress percent, 3 the maximum level, 4 the category. Any other
    // kind writes 0 and answers false; `out` may be null.
    bool GetSkillData(int skill, short kind, short* out) const;

    // The learning multipliers moodlets and traits move.
    void ChangeSkillMultiplier(int skill, float change) override;
    float GetSkillMultiplier(int skill) const override;

    void DoStream(ReconBuffer* stream, int version) override;
    void DoStreamSkills(ReconBuffer* stream, int first, int count);
    const std::map<int, bool>& GetFlags() const { return mFlags; }
    void SetFlag(int skill, bool on) { mFlags[skill] = on; }

private:
    Neighbor* mpOwner;
    std::unique_ptr<Skill> mSkills[kSkillCount];
    float mOverallMultiplier = 1.0f;
    // Kept for the save record only.
    std::map<int, bool> mFlags;

    static std::map<int, std::shared_ptr<const SkillData>>* smSkillData;
    static bool mSkillDataInitialized;
};

// The record's skill manager; null when it has none (or a stand-in).
SkillManager* GetSkillManager(const Neighbor* record);

} // namespace Simulation::Skills
