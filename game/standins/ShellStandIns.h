// The game shell's stand-ins: nobody plays, free will is on and the
// moodlets read the simulator's clock.
#pragma once

#include "anim/controller/EAnimController.h"
#include "game/GameTextServices.h"
#include "game/display/GameOverhead.h"
#include "game/globals/ECheats.h"

#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/rewards/RewardInstall.h"
#include "simulation/life/traits/TraitServices.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/person/services/PersonCommodityServices.h"

#include "game/standins/LevelStandIns.h"

namespace GameStandIns
{

// The persons answer for their motives; the debug options come from the
// globals' table (a game nobody plays turns "stress_test_app_autonomy" on,
// so that the selected person chooses for itself like the others).
class HeadlessCommodityServices : public Simulation::TraitCommodityServices
{
public:
    // Every motive of every person asks each tick: the options' rows stand
    // over these globals for the program's life, so they are read directly
    // rather than looked up by name.
    bool StressTestAppAutonomy() override { return _globals.stress_test_app_autonomy; }
    bool AlwaysGoodMotiveOnSelectedTav() override { return _globals.always_good_motive_on_selected_tav; }
    int StressTestApp() override { return _globals.stress_test_app ? 1 : 0; }
    bool IsAtWork(const Neighbor* record) override
    {
        const Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record);
        return careers && careers->IsAtWork();
    }
    float GetRewardModifier(const Neighbor* owner, Simulation::CommodityKind kind, float delta) override
    {
        return Simulation::GetRewardModifier(owner, kind, delta);
    }
};

// A car of a career's transport took its person on board.
class CareerTransportationServices : public TransportationServices
{
public:
    void SignalCarpoolEntered(const Neighbor* record) override
    {
        if (Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record))
            careers->SignalCarpoolEntered();
    }
    bool IsAtWork(const Neighbor* record) override
    {
        const Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record);
        return careers && careers->IsAtWork();
    }
    // Main track n answers to the track flag of bit n.
    void RestartAnimationTrack(cXObject* person, int track) override
    {
        if (EAnimController* controller = person ? person->GetAnimController() : nullptr)
            controller->RestartTrack(static_cast<eTrackFlags>(1u << track));
    }
};

// Free will on, no person selected, no player's controller.
class HeadlessGameServices : public SimGameServices
{
public:
    unsigned char GetFreeWill() override { return 1; }
    void GetLoadedObjects(std::vector<SimObject*>& out) override
    {
        std::vector<cXObject*> ticked;
        GetTickedObjects(ticked);
        out.assign(ticked.begin(), ticked.end());
    }
    // A simulator set up afresh forgets an answer still pending from before.
    void SetOverrideDialogReturnCode(short code) override { cXObject::overrideDialogReturnCode = code; }
    // Build/buy mode as its screen reports it while it is open.
    bool IsBuildBuyMode() override { return s_buildBuyMode; }
    static void SetBuildBuyMode(bool on) { s_buildBuyMode = on; }

private:
    static inline bool s_buildBuyMode = false;
};

// The live-mode display's moodlet list belongs to the UI, above the game: the
// program links it in. Without the link, or while the display is not there,
// the moodlets go to the list every headless run keeps.
struct LiveModeMoodletsLink
{
    bool (*isThere)();
    void (*add)(unsigned int name, unsigned int shader, int effect, unsigned int hoursLeft, const unsigned short* text,
                bool positive);
    void (*remove)(unsigned int name);
    void (*update)(unsigned int name, unsigned int hoursLeft);
};
inline const LiveModeMoodletsLink*& LiveModeMoodlets()
{
    static const LiveModeMoodletsLink* link = nullptr;
    return link;
}
inline void SetLiveModeMoodletsLink(const LiveModeMoodletsLink* link)
{
    LiveModeMoodlets() = link;
}

// The moodlets read the hour off the simulator's game clock and their texts
// off the game's language tables.
class GameMoodServices : public Simulation::MoodServices
{
public:
    bool HasLiveModeTarget() override { return Display() ? true : MoodServices::HasLiveModeTarget(); }
    void AddMoodletToLiveMode(unsigned int name, unsigned int shader, int effect, unsigned int hoursLeft,
                              const unsigned short* text, bool positive) override
    {
        if (const LiveModeMoodletsLink* display = Display())
            display->add(name, shader, effect, hoursLeft, text, positive);
        else
            MoodServices::AddMoodletToLiveMode(name, shader, effect, hoursLeft, text, positive);
    }
    void DeleteMoodletFromLiveMode(unsigned int name) override
    {
        if (const LiveModeMoodletsLink* display = Display())
            display->remove(name);
        else
            MoodServices::DeleteMoodletFromLiveMode(name);
    }
    void UpdateMoodletInLiveMode(unsigned int name, unsigned int hoursLeft) override
    {
        if (const LiveModeMoodletsLink* display = Display())
            display->update(name, hoursLeft);
        else
            MoodServices::UpdateMoodletInLiveMode(name, hoursLeft);
    }
    // The mood's colours reach the selection marker.
    void SetGlimmetParmsColor(const float rgb[3]) override
    {
        MoodServices::SetGlimmetParmsColor(rgb);
        GameOverhead::SetMarkerParmsColor(rgb);
    }
    void SetGlimmetColor(const float rgb[3]) override
    {
        MoodServices::SetGlimmetColor(rgb);
        GameOverhead::SetMarkerColor(rgb);
    }
    unsigned int GetFemaleStringKey(unsigned int key) override { return GetGameTextServices().GetFemaleStringKey(key); }
    const unsigned short* GetString(unsigned int key) override { return GetGameTextServices().GetString(key, false); }
    const unsigned short* GetLocalizedString(const char* key) override { return GetGameTextServices().GetString(key); }
    int GetCurrentHour() override
    {
        const cSimulator* simulator = GetSimulator();
        return simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0;
    }

private:
    static const LiveModeMoodletsLink* Display()
    {
        const LiveModeMoodletsLink* link = LiveModeMoodlets();
        return link && link->isThere && link->isThere() ? link : nullptr;
    }
};

} // namespace GameStandIns
