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

    bool IsAuthorMode() override;
    double Now() override;
    cXObject* GetSelectedPerson() override;
    cXObject* GetFirstLiveObject() override;
    int CountLiveObjects() override;
    void GetMidLotObjects(std::vector<MidLotObject*>& out) override;
    void AddMidLotInstanceInLevel(EMidLotInstance* instance) override;
    void RemoveMidLotInstanceInLevel(EMidLotInstance* instance) override;

    // Null goes back to real time.
    void SetFrameCounter(const unsigned long long* frames) { mpFrames = frames; }

private:
    const unsigned long long* mpFrames = nullptr;
};

// The game's frame of the world streaming: the level's mid-lot objects
// around the view's look point are sorted into what streams in and what
// out, and the requests go to the streamer (whose own frame the
// application runs). Nothing without a level or a 3D window.
void UpdateWorldStreaming();

// What the world streaming shows now: the radius an object of the default
// radius is judged at, and the loaded set with the persons in it.
struct WorldStreamingFigures
{
    float radius = 0.0f;
    int objects = 0;
    int tavs = 0;
};
WorldStreamingFigures GetWorldStreamingFigures();
