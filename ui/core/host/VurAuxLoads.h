// The UI player's movie loads as its host serves them: the player's load
// slot queues the movie's archive on the movie resource manager, and each
// update hands the archives that have arrived back to the player, oldest
// first, in a layer slot of their own. The shell movie is loaded by path
// into level 0, and start-up may wait for it to say it is ready.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class VurFile;
struct VurAuxLayerInfo;

// One background load: the record the host keeps until the player has the
// movie's blocks.
struct VurAuxLoadRecord
{
    char name[256] = {};
    VurAuxLayerInfo* layer = nullptr;
    std::shared_ptr<VurFile> file;
    const std::uint8_t* image = nullptr;
    std::uint32_t imageSize = 0;
    const std::uint8_t* constants = nullptr;
    std::uint32_t constantsSize = 0;
};

struct LoadingFlashItems
{
    VurAuxLoadRecord* record = nullptr;
    std::uint32_t resourceId = 0;
    std::string baseName;
};

// A ring of N items counted by how many were written and read.
template <typename T, std::uint32_t N>
class Queue
{
public:
    std::uint32_t Count() const { return mWrite - mRead; }
    bool IsEmpty() const { return Count() == 0; }
    bool Enqueue(T item)
    {
        if (Count() >= N)
            return false;
        mItems[mWrite++ % N] = std::move(item);
        return true;
    }
    bool Dequeue(T& out)
    {
        if (IsEmpty())
            return false;
        out = std::move(mItems[mRead++ % N]);
        return true;
    }
    T& Peek(std::uint32_t offset) { return mItems[(mRead + offset) % N]; }
    void Clear()
    {
        while (!IsEmpty())
            mItems[mRead++ % N] = T();
        mRead = mWrite = 0;
    }

private:
    T mItems[N];
    std::uint32_t mRead = 0;
    std::uint32_t mWrite = 0;
};

constexpr std::uint32_t kVurLoadQueueItems = 256;
constexpr int kVurFinishedLoads = 256;

// The drawing layer's load starter (VurAuxPCEorGL_SetLoadStarter), given
// the layer slot it reserved for the movie: flushes the player's input,
// hands over the loads that have arrived, queues the movie's archive for
// the slot and asks the movie manager for it; false, logged, when the queue
// is full (the slot is then the caller's to free).
bool VurAuxQueueLoad(const char* name, VurAuxLayerInfo* layer);
// Hands every archive that has arrived to the player, oldest first, and
// tells the root movie ("handleSWFLoadComplete" with the base name). An
// archive without the movie's image, or whose geometry entry is refused,
// fails that load, logged with the reason.
void VurAuxCheckFlashLoadingForBeingDone();
void VurAuxPCEorGL_FinishAsyncLoads();
// The movie by its path under the game's root, into level 0.
void VurAuxPCEorGL_LoadFile(const char* name);
// Runs the loads and the player until the movie sets "<name>_ready"; false,
// with a message naming the movie, when it has not within the time-out.
bool VurAuxPCEorGL_WaitOn(const char* name);
// The wait's limit in seconds of the movie's time (10 by default); tests
// shorten it.
void VurAuxSetWaitTimeout(float seconds);

// Told one line for each movie the host hands the player, each movie
// function it calls and each movie that said it was ready (a scripted run
// prints them); null tells nobody.
using VurAuxObserver = void (*)(const char* line);
void VurAuxSetObserver(VurAuxObserver observer);
void VurAuxTell(const char* format, ...);
// A load or a wait that failed: on standard error once, and to the observer
// every time.
void VurAuxComplain(const char* format, ...);

bool GetVurAuxAsyncFlashLoadQueueEmpty();
void SetVurAuxAsyncFlashLoadQueueEmpty(bool empty);
std::uint32_t VurAuxLoadQueueCount();
// Drops every queued and finished load and its layer slot (shutdown).
void VurAuxClearLoads();
