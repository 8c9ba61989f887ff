// The top machine 'MUST' that carries out the game flow's storage requests:
// load the current house's contents from the neighbourhood save, or refresh
// the save image of the game being played in memory. A flow state posts a
// request, keeps running and polls for the result each frame; the work is
// done on the application thread, spread over a few frames, through the
// save device wrapper. The game flow 'TAVS' stands still while a house loads
// and goes on during an auto-save.
#pragma once

#include "engine/core/EMemoryCard.h"
#include "game/flow/StateMachine.h"

class MUStateMachine : public StateMachine
{
public:
    static constexpr int kMachineId = 0x4D555354;     // 'MUST'
    static constexpr int kFlowMachineId = 0x54415653; // 'TAVS'

    enum eMURequest
    {
        kRequestNone = 0,
        kRequestLoadHouse = 1,
        kRequestAutoSaveExisting = 2,
    };
    // What a poll answers.
    enum Result
    {
        kResultPending = 0,
        kResultDone = 1,
        kResultFailed = 2,
    };
    enum StateId
    {
        kStateProcessRequests = 0,
        kStateLoadHouse = 1,
        kStateAutoSaveExisting = 2,
        kStateSaveExistingGame = 3,
    };
    // The save image in memory: the wrapper builds it in the cache and
    // writes nothing to the device.
    static const MemoryDevicePort_t kInMemoryPort;

    // The storage the machine works on: the save device wrapper, unless a
    // test stands in for it.
    class Storage
    {
    public:
        virtual ~Storage();
        virtual int LoadHouse(int house);
        virtual int SaveGame(const MemoryDevicePort_t& port, bool reset);
        // The number of the game's current house.
        virtual int CurrentHouse();
    };
    // Null restores the wrapper.
    static void SetStorage(Storage* storage);
    static Storage& GetStorage();

    MUStateMachine(int id, int machineId);
    ~MUStateMachine() override;

    void Startup() override;
    void Shutdown() override;
    void Reset() override;

    // Accepted only when no request is pending and the code is 1 or 2: the
    // code, and the previous result forgotten. Otherwise 0 and nothing
    // changes.
    static int MURequest(eMURequest request);
    // The result of the request taken last when it is `request`, else 0.
    static int MUPollForResult(eMURequest request);

    static int GetPendingRequest() { return m_pendingRequest; }
    // Back to no request and no result (for a new run of the game).
    static void ClearRequests();

private:
    static int m_pendingRequest;
    static int m_resultRequest;
    static int m_result;

    friend class MUStatesProcessRequests;
};
