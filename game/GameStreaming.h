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
