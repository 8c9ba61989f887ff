// The UI player's movie loads as its host serves them: the player's load
// slot queues the movie's archive on the movie resource manager, and each
// update hands the archives that have arrived back to the player, oldest
// first, in a layer slot of their own. The shell movie is loaded by path
// into level 0, and start-up may wait for it to say it is ready.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class FlashBigFile;
class VurFile;

// Where a loaded movie's archive lives while the player holds the movie:
// the drawing layer's table, or the plain one that only keeps archives.
class VurAuxLayerTable
{
public:
    virtual ~VurAuxLayerTable() = default;

    // A free slot, now in use; null when all are.
    virtual void* Reserve() = 0;
    // Frees the slot and what it holds; null is ignored.
    virtual void Free(void* layer) = 0;
    // The slot takes the archive (deleting it when it refuses) and reads
    // what it draws with; false with the reason.
    virtual bool Take(void* layer, FlashBigFile* archive, const char* base, std::string& why) = 0;
};

// Null puts the plain table back.
void VurAuxSetLayerTable(VurAuxLayerTable* table);
VurAuxLayerTable& VurAuxGetLayerTable();

// One background load: the record the host keeps until the player has the
// movie's blocks.
struct VurAuxLoadRecord
{
    char name[256] = {};
    void* layer = nullptr;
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

// The player's load slot: the movie's layer slot as the player's handle for
// it, or null when the load failed (no free slot, or the queue is full),
// which is logged and leaves nothing held.
void* VurAuxPCEorGL_LoadAnimation(const char* name);
// Queues the movie's archive for the layer slot reserved for it and asks
// the movie manager for it; false, logged, when the queue is full (the slot
// is then the caller's to free).
bool VurAuxQueueLoad(const char* name, void* layer);
// The player's release slot: the layer slot goes back to the table.
void VurAuxPCEorGL_FreeAnimation(void* layer);
// Hands every archive that has arrived to the player, oldest first, and
// tells the root movie ("handleSWFLoadComplete" with the base name). An
// archive without the movie's image, or one its layer slot refuses, fails
// that load, logged.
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

bool GetVurAuxAsyncFlashLoadQueueEmpty();
void SetVurAuxAsyncFlashLoadQueueEmpty(bool empty);
std::uint32_t VurAuxLoadQueueCount();
// Drops every queued and finished load and its layer slot (shutdown).
void VurAuxClearLoads();
