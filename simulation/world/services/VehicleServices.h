// What cars, trips, the street traffic and building shells need of the
// display, the camera, the sound front end, the game shell's tutorials and
// the player's input, which sit above the world.
// Those subsystems install their own when they exist; until then the
// defaults keep a log of what was asked, in order, so a headless run and the
// tests can see a car's engine start, the camera follow it and a car's
// display be held loaded. Input switches do nothing.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

#include <string>
#include <vector>

class cXObject;
class ITavInstance;

// What a stand-in service was asked, in order.
class ServiceLog
{
public:
    struct Event
    {
        std::string what;
        short source = 0;
        EVec3 where;
    };

    const std::vector<Event>& GetEvents() const { return mEvents; }
    void ClearEvents() { mEvents.clear(); }
    // How many logged events are `what` (any source when source is 0).
    int Count(const char* what, short source = 0) const;

protected:
    void Record(const char* what, short source, const EVec3& where = EVec3());

private:
    std::vector<Event> mEvents;
};

class VehicleServices : public ServiceLog
{
public:
    virtual ~VehicleServices();

    // Sound events attributed to an object.
    virtual void PlayBySource(const char* event, short source) { Record(event, source); }
    virtual void KillSourceEvent(short source) { Record("kill", source); }

    // The display instance: its flag that keeps it off the ground probes,
    // and the matrix its model is drawn with (x and y swapped already).
    virtual bool IsInstanceFlagged(ITavInstance*) { return false; }
    virtual void SetInstanceMatrix(ITavInstance*, const EMat4&) {}

    // A building shell's display model finishes itself once it has its
    // instance.
    virtual void FinalizeShell(ITavInstance*) { Record("finalize shell", 0); }

    // The object streaming keeps an object's display loaded at any distance.
    virtual void ForceObjectLoading(cXObject* object, bool on);

    // The player camera.
    virtual void SetCameraTarget(const EVec3& target) { Record("camera target", 0, target); }
    virtual void InitTransportation() { Record("camera transportation", 0); }
    virtual void SignalTavSwitchingCue() { Record("camera cue", 0); }

    // The game shell's tutorials: played marks, and a tutorial window with
    // the localised text of a key.
    virtual void SetTutorialPlayed(int tutorial);
    virtual bool IsTutorialPlayed(int tutorial) const;
    virtual void ShowTutorial(const char* key) { Record(key, 0); }

    // The player's input to the interactors and the direct interactor.
    virtual void SetInputEnable(bool) {}
    virtual void StopPlayerInteractor() {}

private:
    std::vector<int> mTutorialsPlayed;
};

VehicleServices& GetVehicleServices();
// Null restores the defaults.
void SetVehicleServices(VehicleServices* services);
