// What the career screens (the career action screen, the job offer and the
// opportunity popup) read of the running game and ask of it. The defaults
// go to the game's owners: the careers database, the selected Tav, the
// frame clock, the simulator, the texts and pictures of the UI; tests put
// their own in.
#pragma once

#include "simulation/life/careers/CareerData.h"

#include <string>
#include <vector>

class Neighbor;

namespace Simulation
{
namespace Careers
{
class CareerDataManager;
class PersonCareerManager;
} // namespace Careers
} // namespace Simulation

namespace UI
{

class CareerScreenServices
{
public:
    virtual ~CareerScreenServices();

    // The careers database; null when the game has none.
    virtual const Simulation::Careers::CareerDataManager* GetCareerData();
    // The selected Tav's person record; null without one.
    virtual Neighbor* GetSelectedRecord();
    // The career manager of a record; null without one.
    virtual Simulation::Careers::PersonCareerManager* GetCareerManager(const Neighbor* record);
    // The boss (0 for none) and the coworkers of a record's job.
    virtual unsigned int GetBossGUID(const Neighbor* record, bool partTime);
    virtual std::vector<int> GetCoworkerGUIDs(const Neighbor* record, bool partTime);
    // A person of the town by GUID; null for 0 or none.
    virtual const Neighbor* FindNeighborByGUID(unsigned int guid);
    // Seconds the last frame took.
    virtual float FrameSeconds();
    // The answer a waiting behaviour tree reads.
    virtual void SetOverrideDialogReturnCode(int code);
    virtual void SetSimulatorSpeed(int speed);
    virtual void Log(const std::string& line);

    // Texts of careers, jobs and career actions, as the movies show them.
    virtual std::u16string GetUIString(const char* key);
    virtual std::u16string CareerName(const Simulation::Careers::Career& career);
    virtual std::u16string JobName(const Simulation::Careers::Job& job, bool partTime);
    virtual std::u16string JobSalary(const Simulation::Careers::Job& job, bool partTime);
    virtual std::u16string JobHours(const Simulation::Careers::Job& job, bool partTime);
    virtual std::u16string JobDays(const Simulation::Careers::Job& job, bool partTime);
    virtual std::u16string TextOfKey(unsigned int key);

    // Pictures: the career's workplace icon, a skill's and a need's icon;
    // 0 for none.
    virtual unsigned int CareerIcon(const Simulation::Careers::Career& career);
    virtual unsigned int SkillIcon(int skill);
    virtual unsigned int NeedIcon(unsigned int commodityKind);
    // A UI sound or music track by its name.
    virtual unsigned int SoundId(const char* name);

    // Lifetime rewards of a person.
    virtual bool HasLifetimeReward(const Neighbor* record, int reward);
    virtual float GetRewardCustomValue(int reward);
};

void SetCareerScreenServices(CareerScreenServices* services);
CareerScreenServices& GetCareerScreenServices();

// Text into the movie's localised answer: an 8192-byte UTF-16 buffer from
// the UI player's heap, cut at 4095 characters, its tags substituted when
// asked.
unsigned short* NewCareerLocalized(const std::u16string& text, bool substitute);

} // namespace UI
