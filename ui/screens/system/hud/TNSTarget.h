// The live-mode notification stack: short texts that slide in two at a time
// on the shell's "TNS" sub-screen, each for a few seconds, the more urgent
// kinds jumping the queue. It lives as long as a level; the in-game screens
// own it and refresh it in their turn, and producers reach it through the
// dialog services.
#pragma once

#include "simulation/base/tree/GameTime.h"
#include "simulation/objects/services/DialogServices.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <memory>
#include <queue>
#include <vector>

namespace UI
{

// Classes of notification: what the movie is told, and what decides which
// kind may push a shown one out (the smaller the more urgent).
int GetTNSFlashType(int type);

struct TNSQueueElement
{
    static constexpr int kMessageUnits = 4096;

    stTNSParams params;
    int flashType = 3;
    unsigned short message[kMessageUnits] = {};
    GameTime created;
    // Seconds left on screen; 0 until shown.
    float remaining = 0.0f;
};

// The top of the waiting queue is the smallest type.
struct PrioritizeTNSQueue
{
    bool operator()(const std::shared_ptr<TNSQueueElement>& a, const std::shared_ptr<TNSQueueElement>& b) const
    {
        return static_cast<std::int32_t>(a->params.type) > static_cast<std::int32_t>(b->params.type);
    }
};

class TNSTarget : public UIObjectBase
{
public:
    static constexpr int kScreen = 19;
    static constexpr const char* kMoviePath = "_root.TNS";
    static constexpr int kDisplaySlots = 2;
    static constexpr float kDisplaySeconds = 5.0f;
    // More waiting than this halves the display time.
    static constexpr unsigned int kBusyQueue = 8;
    // Flag bits, each set while the movie animates.
    static constexpr unsigned int kAddAnimation = 0;
    static constexpr unsigned int kRemoveAnimation = 1;

    // What the stack needs of the running game; tests put their own in.
    class Services
    {
    public:
        virtual ~Services() = default;
        virtual bool IsSimulationPaused();
        // The engine's frame time, in seconds.
        virtual float FrameSeconds();
        virtual void PlaySound(const char* name);
    };
    // Null restores the game's.
    static void SetServices(Services* services);

    TNSTarget();
    ~TNSTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;

    void AddToQueue(const stTNSParams& params);
    void Refresh();
    void ScreenToTop();

    bool HasEmptyMessageDisplaySlot() const { return mDisplayed.size() < kDisplaySlots; }
    bool HasHigherPriorityMessageInQueue() const;
    bool IsAnimationPlaying() const { return mFlags.IsSet(kAddAnimation) || mFlags.IsSet(kRemoveAnimation); }
    float GetTimerModifier() const { return mQueue.size() > kBusyQueue ? 0.5f : 1.0f; }

    std::size_t GetQueuedCount() const { return mQueue.size(); }
    const std::vector<std::shared_ptr<TNSQueueElement>>& GetDisplayed() const { return mDisplayed; }

private:
    void AddMessageToFlash();
    void RemoveMessageFromFlash(int index);
    void CallMovie(const char* function, int argument);

    BitFlags<unsigned int> mFlags;
    // The movie's names of the displayed slots' texts, by slot.
    UIStringGenerator mContentNames{"TNS_contentText_%s", kDisplaySlots, 1};
    std::vector<std::shared_ptr<TNSQueueElement>> mDisplayed;
    std::priority_queue<std::shared_ptr<TNSQueueElement>, std::vector<std::shared_ptr<TNSQueueElement>>,
                        PrioritizeTNSQueue>
        mQueue;
    char mScratch[32] = {};
};

// The stack of the level being played, held by the in-game screens while
// they live; null outside a level.
std::shared_ptr<TNSTarget> GetNotificationStack();
void SetNotificationStack(std::shared_ptr<TNSTarget> stack);

// The dialog services' notifications go to the level's stack, and there is
// no target without one; the rest of the services stay the headless ones.
class NotificationDialogServices : public DialogServices
{
public:
    bool HasNotificationTarget() override { return GetNotificationStack() != nullptr; }
    void AddToQueue(const stTNSParams& params) override;
};

void InstallNotificationServices();

} // namespace UI
