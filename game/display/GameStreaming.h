// The world streaming as the game runs it: the level's mid-lot objects and
// their instances, the registry's live objects, the selection and author
// mode. A repeatable run reads its clock off the run's frames.
#pragma once

#include "presentation/streaming/StreamingServices.h"

class GameStreamingServices : public StreamingServices
{
public:
    // One frame of a repeatable run.
    static constexpr double kFrameSeconds = 0.042;

    // The debug option "streaming_radius" of the game-wide globals.
    float GetDefaultStreamingRadius() override;
    bool IsAuthorMode() override;
    double Now() override;
    // Where player 0's active interactor stands; false while none runs.
    bool GetInteractorPosition(EVec3& out) override;
    // The object in hand of player 0's buy or hut tool.
    cXObject* GetPlacementObject() override;
    cXObject* GetSelectedPerson() override;
    void ReselectPerson(cXObject* person) override;
    bool ShellHasLOD(cXObject* object) override;

    bool IsActiveServiceNPC(cXObject* object) override;
    bool IsTavSpawned(cXObject* object) override;
    void GetSpawnedTavs(std::vector<cXObject*>& out) override;
    bool HasPersonRecord(cXObject* object) override;
    short GetPersonData(cXObject* object, int field) override;
    bool LivesInSameHome(cXObject* a, cXObject* b) override;

    int GetLogicalLotIDFromPosition(const EVec3& point) override;
    bool HasActiveLogicalLot() override;
    bool ActiveLotHasShell() override;
    int GetPlayerLogicalLotID() override;
    void GetLotShells(std::vector<cXObject*>& out) override;
    void ShowLoadingClock(bool on) override;
    void IncSimulatorPause() override;
    void ReleaseSimulatorPause() override;
    cXObject* GetConversationPartner(cXObject* person) override;
    // While a lot loads the streaming holds the simulator: its frames are
    // not a simulator that stopped.
    bool IsHoldingSimulator() const { return mHeldPauses > 0; }

    cXObject* GetFirstLiveObject() override;
    int CountLiveObjects() override;
    void GetMidLotObjects(std::vector<MidLotObject*>& out) override;
    void AddMidLotInstanceInLevel(EMidLotInstance* instance) override;
    void RemoveMidLotInstanceInLevel(EMidLotInstance* instance) override;

    // Null goes back to real time.
    void SetFrameCounter(const unsigned long long* frames) { mpFrames = frames; }

private:
    const unsigned long long* mpFrames = nullptr;
    int mHeldPauses = 0;
};

// A house entered starts its streaming, holding the game until the start-up
// is in: every shell to its low detail, the selected person, the mid-lot
// objects. Leaving stops it.
void StartWorldStreaming();
void StopWorldStreaming();
bool IsWorldStreamingRunning();

// The game's frame of the world streaming: the objects, people, shells and
// mid-lot objects around the streaming centre are sorted into what streams
// in and what out, and the requests go to the streamer (whose own frame the
// application runs). Nothing without a level.
void UpdateWorldStreaming();

// The objects the simulator ticks and the UI queries: while a house
// streams, its loaded set (in the registry's order); before, every object.
void GetTickedObjects(std::vector<cXObject*>& out);

// What the world streaming shows now: the radius an object of the default
// radius is judged at, and the loaded set with the persons in it.
struct WorldStreamingFigures
{
    float radius = 0.0f;
    int objects = 0;
    int tavs = 0;
};
WorldStreamingFigures GetWorldStreamingFigures();
