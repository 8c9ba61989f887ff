/*
 * Joins the sound code to the running game through two objects with static storage: one answers
 * the audio manager's questions from the globals, the simulator and the options record, the other
 * passes the create-a-person scene's sound calls to the front end. Install registers both, along
 * with two watchers that log what the front end and the ambient score start. After that, control
 * mostly arrives from the audio side, while Frame drives the front end's own update. The logs are
 * shared state that EnterLiveMode empties, so they normally cover one house.
 */
#include "game/GameAudio.h"

#include "appearance/mak/MakSceneHost.h"
#include "audio/ambient/AmbientScorePlayer.h"
#include "audio/front/AudioGameHooks.h"
#include "audio/front/cSoundPlayer.h"
#include "audio/manager/AudioGameServices.h"
#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "engine/formats/audio/ERAmbientScore.h"
#include "game/flow/BG.h"
#include "game/flow/MakTargets.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "game/report/ReportText.h"
#include "game/save/OptionsRecon.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"

#include <algorithm>
#include <cstdint>

namespace GameAudio
{
namespace
{

ETavsCam* PlayerCamera()
{
    return _globals.GetCam();
}

const cSimulator* Simulator()
{
    return GetSimulator();
}

class GameAudioServices : public AudioGameServices
{
public:
    // Without a camera the three outputs are left untouched, so a caller may read them only after
    // true. The direction is the one the camera desires, which need not equal eye minus target.
    bool GetPlayerCamera(EVec3& eye, EVec3& target, EVec3& targetToEye) override
    {
        const ETavsCam* camera = PlayerCamera();
        if (!camera)
            return false;
        eye = camera->GetEye();
        target = camera->GetTarget();
        targetToEye = camera->GetTargetToEyeDesiredDir();
        return true;
    }

    // The player's direct interactor has no world position of its own yet:
    // the listener stands ahead of the camera.
    bool GetActiveInteractorPosition(EVec3&) override { return false; }

    int GetFlowState() override { return static_cast<int>(StateMachineFlow::GetCurrentState()); }

    // No create-a-family or create-a-person target exists yet.
    unsigned int GetEditedPersonGender() override { return 0x1000; }

    // The volumes are the game's options record's: what the options screen
    // sets and a saved game brings back.
    int GetVolume(Volume which) override
    {
        const std::int8_t* volume = VolumeOf(which);
        return volume ? *volume : 0;
    }
    void SetVolume(Volume which, int value) override
    {
        // The clamp must come before the narrowing: 200 is stored as 100, whereas a bare cast to
        // eight bits would give -56. A channel without an option is ignored.
        if (std::int8_t* volume = VolumeOf(which))
            *volume = static_cast<std::int8_t>(std::clamp(value, 0, 100));
    }

    // An option the table lacks keeps the manager's default.
    bool GetDebugOption(const char* name, bool fallback) override
    {
        // The option table holds floats, so the fallback travels as 1 or 0 and any value other
        // than 0, even 0.5, counts as on.
        return GetDebugOptionValue(name, fallback ? 1.0f : 0.0f) != 0.0f;
    }

    // Until live mode has an object of its own, it runs while a house is
    // set; no lot loads while it does.
    bool IsLiveModeRunning() override { return _globals.GetCurHouse() != nullptr; }
    bool IsLiveModeLoadingLot() override { return false; }
    bool HasCurrentHouse() override { return _globals.GetCurHouse() != nullptr; }
    bool GetWorldSize(int& width, int& height) override
    {
        const cFixedWorld* world = GetFixedWorld();
        if (!world)
            return false;
        width = world->GetWidth();
        height = world->GetHeight();
        return true;
    }
    int GetRoomIdFromTile(float x, float y, int level) override
    {
        const cFixedWorld* world = GetFixedWorld();
        return world ? world->GetRoomIdFromPoint(CTilePt(x, y, level)) : 0;
    }
    bool HasGameGlobals() override { return GetEORGlobals() != nullptr; }
    unsigned int GetMilliseconds() override
    {
        // With no clock installed, the time comes from the base class.
        if (!clock)
            return AudioGameServices::GetMilliseconds();
        // The clock counts seconds and the fraction of a millisecond is cut off: 2.5 gives 2500.
        // The clock must not be negative, as the conversion to unsigned would be undefined.
        return static_cast<unsigned int>(static_cast<double>(*clock) * 1000.0);
    }

    // Borrowed from the caller of SetClock and read anew at each query, so the float must outlive
    // its use here.
    const float* clock = nullptr;
    int GetSelectedPersonId() override
    {
        if (const cXPerson* selected = _globals.GetSelectedPerson())
            return selected->GetID();
        // The simulator's selection, while the globals hold none.
        const cSimulator* simulator = Simulator();
        return simulator ? simulator->GetGlobal(cSimulator::kGlobalSelectedPerson) : 0;
    }
    // Goes from the object to its neighbour record and on to the mood manager. A gap anywhere on
    // that path gives 0, which a caller can't tell from a mood of 0.
    int GetPersonMood(int objectId) override
    {
        cXObject* object = cXObject::GetObjectFromID(static_cast<short>(objectId));
        const Neighbor* record = object ? object->GetNeighbor() : nullptr;
        const auto* mood =
            record ? dynamic_cast<const Simulation::Mood::MoodManager*>(record->GetMoodManager()) : nullptr;
        return mood ? mood->GetMoodValue() : 0;
    }

private:
    // Points into the live options record, so a write through it changes the option itself. Null
    // for a channel outside the four.
    static std::int8_t* VolumeOf(Volume which)
    {
        OptionsRecon& options = GetOptionsRecon();
        switch (which)
        {
        case kEffectsVolume:
            return &options.sfxVolume;
        case kMusicVolume:
            return &options.musicVolume;
        case kVoiceVolume:
            return &options.voxVolume;
        case kAmbientVolume:
            return &options.ambientVolume;
        default:
            return nullptr;
        }
    }
};

// Looked up at each call and not cached, since there may be no front end; callers test for null.
Audio::cSoundPlayer* FrontEnd()
{
    return Audio::cSoundPlayer::GetFrontEnd();
}

// The create-a-person scene's sound calls; its other calls keep their
// headless answers.
class MakSoundHost : public MakSceneHost
{
public:
    void SetGameSoundMode(int mode) override
    {
        if (Audio::cSoundPlayer* player = FrontEnd())
            player->SetGameMode(static_cast<snd::eMode>(mode));
    }
    void PlaySound(const char* name, float startOffset) override
    {
        // The offset loses its fraction: 1.9 is passed on as 1.
        if (Audio::cSoundPlayer* player = FrontEnd())
            player->PlayBySource(name, 0, static_cast<int>(startOffset), false);
    }
    int GetCreateAFamilyTargetMode() override
    {
        const UI::CreateAFamilyTargetBase* family = GetBGGameData().GetCreateAFamilyTarget();
        return family ? family->GetMode() : -1;
    }
};

GameAudioServices gServices;
MakSoundHost gMakHost;
// One row for each pair of event and source, in the order first heard.
std::vector<HeardEvent> gHeard;
// One row for each start, repeats included, so it grows until EnterLiveMode clears it.
std::vector<AmbientStart> gAmbientStarts;

// Minute of the game's day: 13:05 gives 13 * 60 + 5 = 785. Without a simulator it is -1, which the
// logs treat as no time.
int GameMinute()
{
    const cSimulator* simulator = Simulator();
    if (!simulator)
        return -1;
    return simulator->GetGlobal(cSimulator::kGlobalHour) * 60 + simulator->GetGlobal(cSimulator::kGlobalMinute);
}

// Finds or creates the row for this event and source, then counts the outcome. An outcome that is
// neither refused nor dispatched still leaves a row, with neither count raised.
void Watch(unsigned int eventId, const char* name, int source, Audio::cSoundPlayer::Outcome outcome)
{
    auto heard = std::find_if(gHeard.begin(), gHeard.end(),
                              [&](const HeardEvent& e) { return e.eventId == eventId && e.sourceId == source; });
    if (heard == gHeard.end())
    {
        // Only positive sources are looked up as objects. The name is taken when the row is
        // created, so it stays readable after the object is gone.
        cXObject* object = source > 0 ? cXObject::GetObjectFromID(static_cast<short>(source)) : nullptr;
        std::string from = object && object->GetName() ? object->GetName() : "";
        if (auto* person = dynamic_cast<cXPerson*>(object))
            from = GameReport::PersonName(person);
        // Inserting may move the vector's storage; taking the returned iterator keeps the row
        // valid for the lines below.
        heard = gHeard.insert(gHeard.end(), HeardEvent{eventId, "", source, from});
    }
    // A call may come without a name, so the first one that has it fills the row.
    if (name && heard->name.empty())
        heard->name = name;
    const int minute = GameMinute();
    if (outcome == Audio::cSoundPlayer::Outcome::kRefused)
        ++heard->refused;
    if (outcome != Audio::cSoundPlayer::Outcome::kDispatched)
        return;
    ++heard->played;
    // A negative value means not yet set: a first play at -1 leaves it open, and a later one at
    // 785 fills it.
    if (heard->firstMinute < 0)
        heard->firstMinute = minute;
    heard->lastMinute = minute;
}

void WatchAmbient(const AmbientScorePlayer& player, const AmbientSoundPlayer& slot)
{
    const ERAmbientScore* score = player.GetScore();
    int index = 0;
    // Matches the record by address, not content, so equal sounds keep their own index. If none
    // matches, the index ends at the sound count; without a score it stays 0.
    while (score && index < score->GetSoundCount() && &score->GetSound(index) != slot.GetRecord())
        ++index;
    gAmbientStarts.push_back(
        AmbientStart{GameMinute(), index, slot.GetRecord()->mKind, slot.GetSampleId(), _framecount});
}

} // namespace

void Install()
{
    SetAudioGameServices(&gServices);
    SetMakSceneHost(&gMakHost);
    Audio::InstallGameHooks();
    Audio::cSoundPlayer::SetWatcher(&Watch);
    AmbientScorePlayer::SetStartWatcher(&WatchAmbient);
}

void EnterLiveMode()
{
    gHeard.clear();
    gAmbientStarts.clear();
    // Until the game flow runs its states, entering a house takes the step
    // that ends the flow's house load: live mode's sound, resumed.
    if (FrontEnd())
        BGCall_SetGameModeAndResumeSounds();
}

// Keeps the pointer, not the value; null returns to the base class's time.
void SetClock(const float* seconds)
{
    gServices.clock = seconds;
}

// The front end is not updated while a movie is in any state but none. Without an application it
// still runs.
void Frame()
{
    if (_pApp && _pApp->GetMovieState() != EApp::kMovieNone)
        return;
    if (Audio::cSoundPlayer* player = FrontEnd())
        player->Update();
}

int GetSoundMode()
{
    const Audio::cSoundPlayer* player = FrontEnd();
    return player ? player->GetGameMode() : -1;
}

// Refers to the live log: a later event can move its rows, so copy what must last.
const std::vector<HeardEvent>& GetHeardEvents()
{
    return gHeard;
}

// Leaves the ambient starts in place, unlike EnterLiveMode.
void ResetHeardEvents()
{
    gHeard.clear();
}

const std::vector<AmbientStart>& GetAmbientStarts()
{
    return gAmbientStarts;
}

} // namespace GameAudio
