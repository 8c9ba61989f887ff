// Turns each player's controller into interactor commands: a session per
// player, opened by the interactor when it starts with its tables of
// buttons and stick axes, read through the session's own input filter.
#pragma once

#include "interactors/core/Interactor.h"
#include "presentation/camera/Interactor.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace InteractorModule
{

class InteractorInputManager : public InputGate
{
public:
    using InteractorCommand = InteractorModule::InteractorCommand;
    using ECTRL_CMD = std::uint32_t;

    struct ButtonSemantic
    {
        ECTRL_CMD controllerCommand;
        InteractorCommand command;
    };
    struct StickSemantic
    {
        std::int16_t stick;
        std::int16_t axis;
        InteractorCommand command;
    };

    class InstanceData
    {
    public:
        bool OpenSession(int index, Interactor* interactor, int buttonCount, const ButtonSemantic* buttons,
                         int stickCount, const StickSemantic* sticks, const char* filterName, int filterPriority);
        void CloseSession();
        void Update(float dt);

        bool IsOpen() const { return mOpen; }
        std::uint32_t GetFilterId() const { return mFilterId; }
        Interactor* GetInteractor() const { return mInteractor; }
        // Interactor command to (is a stick, controller or packed stick command).
        using Mapping = std::pair<InteractorCommand, std::pair<bool, ECTRL_CMD>>;
        const std::vector<Mapping>& GetMap() const { return mMap; }

    private:
        void Map(InteractorCommand command, bool stick, ECTRL_CMD source);

        std::vector<Mapping> mMap; // sorted by interactor command
        std::uint32_t mFilterId = kNoFilterId;
        Interactor* mInteractor = nullptr;
        bool mOpen = false;
        // The controller the filter went on.
        int mController = -1;
    };

    static constexpr std::uint32_t kNoFilterId = 0xFFFFFFFFu;
    // Sticks resting inside this much count as centred.
    static constexpr float kDeadZone = 0.1f;
    // The engine button that holds the sticks off while it is down.
    static constexpr std::uint32_t kStickHoldMask = 0x400;

    explicit InteractorInputManager(int sessionCount);
    ~InteractorInputManager() override;
    InteractorInputManager(const InteractorInputManager&) = delete;
    InteractorInputManager& operator=(const InteractorInputManager&) = delete;

    void Update(float dt);
    bool OpenSession(int index, Interactor* interactor, int buttonCount, const ButtonSemantic* buttons, int stickCount,
                     const StickSemantic* sticks, const char* filterName, int filterPriority);
    void CloseSession(int index);
    InstanceData* GetSessionData(int index);
    int GetSessionCount() const { return static_cast<int>(mInstances.size()); }

    void SetEnable(bool on) override { mEnabled = on; }
    bool IsEnabled() const override { return mEnabled; }

    static ECTRL_CMD PackStickCommand(int stick, int axis);
    static void UnpackStickCommand(ECTRL_CMD command, int* stick, int* axis);
    // The shared latch of controller command 79; set at start.
    static void ResetLatch() { s_latch = true; }

private:
    std::vector<InstanceData> mInstances;
    bool mEnabled = true;

    static bool s_latch;
    friend class InstanceData;
};

} // namespace InteractorModule
