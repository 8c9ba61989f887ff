// The rows of the careers database, read in place: a career with its job
// levels, each job level with its hours, work days, pay, titles and the
// career actions offered at it. Offsets are the rows' fixed layout; the
// image is big-endian and every read is checked against it.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

namespace Simulation
{
namespace Careers
{

class CareerAction : public ERQRow
{
public:
    static constexpr unsigned int kSize = 40;
    using ERQRow::ERQRow;

    // The texts the career action screen shows: the action's name and its
    // description, text keys.
    unsigned int GetName() const { return U32(0); }
    unsigned int GetDescription() const { return U32(32); }
    short GetPromotionPoints() const { return I16(4); }
    // Changes to the four motives, in their column order.
    signed char GetMotiveChange(int index) const { return static_cast<signed char>(U8(6 + index)); }
    const char* GetBonusSkillName() const { return String(12); }
    const char* GetTrainedSkillName() const { return String(16); }
    short GetSkillPoints() const { return I16(20); }
    signed char GetBossChange() const { return static_cast<signed char>(U8(22)); }
    signed char GetCoworkerChange() const { return static_cast<signed char>(U8(23)); }
    signed char GetBossThreshold() const { return static_cast<signed char>(U8(24)); }
    signed char GetCoworkerThreshold() const { return static_cast<signed char>(U8(25)); }
    bool IsRepeatable() const { return U8(26) != 0; }
    float GetDurationHours() const { return F32(28); }
};

class Job : public ERQRow
{
public:
    static constexpr unsigned int kSize = 84;
    using ERQRow::ERQRow;

    short GetTuning16(int index) const { return I16(2 * index); }
    signed char GetTuning8(int index) const { return static_cast<signed char>(U8(20 + index)); }
    short GetHourlyWage() const { return I16(28); }
    int GetStartHour(bool partTime) const { return U8(partTime ? 32 : 30); }
    int GetShiftHours(bool partTime) const { return U8(partTime ? 33 : 31); }
    VECTOR<unsigned char> GetWorkDays(bool partTime) const { return {*this, partTime ? 40u : 36u}; }
    int GetTuning32() const { return I32(44); }
    unsigned int GetMaleTitle() const { return U32(48); }
    unsigned int GetFemaleTitle() const { return U32(52); }
    const char* GetOutfit() const { return String(64); }
    unsigned int GetDescription() const { return U32(68); }
    short GetPension() const { return I16(72); }
    short GetTuning74() const { return I16(74); }
    VECTOR<CareerAction> GetActions() const { return {*this, 76}; }
};

class Career : public ERQRow
{
public:
    static constexpr unsigned int kSize = 28;
    static constexpr const char* kTableName = "Career";
    using ERQRow::ERQRow;

    signed char GetID() const { return static_cast<signed char>(U8(0)); }
    VECTOR<Job> GetJobs() const { return {*this, 4}; }
    unsigned int GetTrackName() const { return U32(8); }
    int GetWorkplaceGUID() const { return I32(20); }
    int GetActiveTopic() const { return I32(24); }
};

} // namespace Careers
} // namespace Simulation
