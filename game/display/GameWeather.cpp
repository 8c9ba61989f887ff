/*
 * Makes, streams and destroys the weather manager for the level, and stands between the weather
 * and the game for damage, lightning and earthquakes. Each of those events leaves a note before it
 * is passed on, and the notes gather in the host until TakeNotes empties it.
 */
#include "game/display/GameWeather.h"
#include "game/GameHouse.h"
#include "simulation/world/grid/FixedWorld.h"

#include "level/weather/WeatherManager.h"
#include "level/weather/WeatherRecord.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/person/cXPerson.h"

namespace GameWeather
{

void* LevelGameHooks::CreateManager(GameManager which)
{
    if (which != GameManager::kWeather)
        return nullptr;
    auto* weather = new WeatherManager;
    weather->Init();
    // The town holds it as the interface the layers below call.
    return static_cast<WeatherControl*>(weather);
}

void LevelGameHooks::DestroyManager(GameManager which, void* manager)
{
    if (which == GameManager::kWeather)
        delete static_cast<WeatherControl*>(manager);
}

void LevelGameHooks::StreamManager(GameManager which, void* manager, ReconBuffer* stream, int version)
{
    if (which != GameManager::kWeather)
        return;
    if (manager)
    {
        static_cast<WeatherManager*>(static_cast<WeatherControl*>(manager))->DoStream(stream, version);
        return;
    }
    // Without a manager the data still has to pass through a record, or whatever follows in the
    // stream would be met at the wrong place.
    Weather::WeatherRecord passed;
    passed.DoStream(stream, version);
}

void GameWeatherHost::ApplyGlobalDamage(const Weather::DamageEvent& event)
{
    cSimulator* simulator = GetSimulator();
    if (!simulator)
        return;
    WeatherNote note{WeatherNote::kDamage, GameTime::Now().GetSeconds()};
    for (int t = 0; t < 4; ++t)
        note.amounts[t] = event.amounts[t];
    // Counted before the damage is applied, so the note shows who was there when it struck. A
    // person adds to both counts.
    if (SimObjectModule* module = GetObjectModule())
        for (SimObject* object = module->GetFirstObject(); object; object = object->GetNext())
        {
            ++note.objects;
            if (dynamic_cast<cXPerson*>(object))
                ++note.tavs;
        }
    mNotes.push_back(note);
    simulator->ApplyGlobalDamage(event);
}

void GameWeatherHost::Lightning(unsigned int thunderSound, int delayMs)
{
    WeatherNote note{WeatherNote::kLightning, GameTime::Now().GetSeconds()};
    note.sound = thunderSound;
    note.delay = delayMs;
    mNotes.push_back(note);
    WeatherHost::Lightning(thunderSound, delayMs);
}

void GameWeatherHost::SetEarthquakeFlag()
{
    mNotes.push_back(WeatherNote{WeatherNote::kEarthquake, GameTime::Now().GetSeconds()});
    WeatherHost::SetEarthquakeFlag();
}

const Level::LightingSequence* GameWeatherHost::GetCurrentHouseLightingSequence()
{
    // House 0 has no lighting sequence.
    return mHouse != 0 ? GameHouse::GetDefaultLightingSequence() : nullptr;
}

// Without a world the grid is 0 by 0.
void GameWeatherHost::GetWorldGridSize(int& width, int& height)
{
    const cFixedWorld* world = GetFixedWorld();
    width = world ? world->GetXSize() : 0;
    height = world ? world->GetYSize() : 0;
}

std::vector<WeatherNote> GameWeatherHost::TakeNotes()
{
    std::vector<WeatherNote> notes;
    // The swap leaves the host's list empty, so a note is handed out only once.
    notes.swap(mNotes);
    return notes;
}

GameWeatherHost& GetGameWeatherHost()
{
    static GameWeatherHost host;
    return host;
}

} // namespace GameWeather
