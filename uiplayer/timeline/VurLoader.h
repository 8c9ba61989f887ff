// The movie files a player knows by name and the clips waiting for them.
// The loader drives each file from its request to ready: the host loads its
// two blocks, they are checked and resolved on completion, the file waits
// for every movie it imports, is linked and announced. The linker keeps the
// requests to load a movie into a clip or to empty one, and once an update
// puts the root movie of each ready file into the clip that asked for it.
#pragma once

#include "uiplayer/timeline/VurCharacterAnimation.h"
#include "uiplayer/value/QZStringC.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VurCIH;

// Recorded input being played back: no frame steps while it runs and the
// host's input is ignored. All zero is no playback.
struct VurSavedInputPlayback
{
    const void* records = nullptr;
    const void* current = nullptr;
    std::uint32_t count = 0;
    std::uint32_t running = 0;
};
extern VurSavedInputPlayback gSIPlayback;
inline bool VurPlaybackRunning()
{
    return gSIPlayback.records != nullptr;
}

// What a playback knows of one movie file.
struct VurFileSavedInputState
{
    static constexpr int kExpected = 1;   // expected, not loaded yet
    static constexpr int kUnexpected = 2; // loaded without being expected
    static constexpr int kArrived = 3;    // expected and loaded

    QZStringC name;
    int state = kExpected;
};

// The files a playback waits for before the linker may show pending movies:
// while one expected file has not been announced ready, the linker leaves
// its clips as they are, so that movies appear on the frames they appeared
// on when the input was recorded.
class VurSavedInputCheckpoints
{
public:
    VurSavedInputCheckpoints() { mEntries.reserve(2); }

    void Expect(const char* name);
    // A file announced ready: an expected one has arrived, any other is
    // noted as unexpected.
    void FileReady(const char* name);
    // Whether no expected file is still missing.
    bool AllArrived() const;
    void Clear() { mEntries.clear(); }
    const std::vector<VurFileSavedInputState>& Entries() const { return mEntries; }

private:
    std::vector<VurFileSavedInputState> mEntries;
};
// Made at the player's start-up, gone at its shutdown.
extern VurSavedInputCheckpoints* gpSavedInputCheckpoints;

// Whether two file names are one: same length, ASCII letters in either
// case and '\' taken as '/'; false when either is null.
bool FileNameCompare(const char* a, const char* b);

class VurLoader
{
public:
    VurLoader() = default;
    // Releases every file it still lists.
    ~VurLoader();
    VurLoader(const VurLoader&) = delete;
    VurLoader& operator=(const VurLoader&) = delete;

    std::shared_ptr<VurFile> findFile(const std::string& name) const;
    // The listed file of that name or a new one (state 1) at the front.
    std::shared_ptr<VurFile> Load(const std::string& name);
    // The listed file of that name when it is ready (5) or a zombie's (6).
    std::shared_ptr<VurFile> IsLoaded(const std::string& name) const;
    // The host has both blocks: they are checked and resolved and the file
    // waits for its imports. A refused movie stays loading, traced with the
    // reason; a completion without an image does nothing.
    void CompleteLoad(const std::shared_ptr<VurFile>& file, const std::uint8_t* image, std::uint32_t imageSize,
                      const std::uint8_t* constants, std::uint32_t constantsSize, void* hostData);
    void Update();
    void Invalidate(VurFile* file);
    // Every listed file, in list order, held for the caller.
    void GetFileVector(std::vector<std::shared_ptr<VurFile>>& out) const;
    void CancelPreloadedAnimation(const std::string& name);
    // Called with each file that became ready.
    void (*notify)(VurFile* file, void* context) = nullptr;
    void* notifyContext = nullptr;
    // Whether a pending load still imports the file (then it is kept).
    bool (*linkerImports)(const VurFile& file, void* context) = nullptr;
    // Told when the loader goes.
    void (*gone)(void* context) = nullptr;

    const std::vector<VurFile*>& Files() const { return mFiles; }

private:
    bool ImportsReady(const VurFile& file) const;
    void Link(VurFile& file);

    std::vector<VurFile*> mFiles; // the front first; no references
    // The files handed to the host and not yet completed: the host's queue
    // holds them alive.
    std::vector<std::shared_ptr<VurFile>> mLoading;
};

struct VurLinkerThingy
{
    std::shared_ptr<VurFile> file;
    VurCIH* holder = nullptr; // a reference
    bool done = false;
};

class VurAnimationTarget;

class VurLinker
{
public:
    VurLinker(VurLoader& loader, VurAnimationTarget& target);
    ~VurLinker();
    VurLinker(const VurLinker&) = delete;
    VurLinker& operator=(const VurLinker&) = delete;

    // Asks for movie name in the clip at the script path target (from level
    // 0; "_levelN" names a level, made when missing); the empty name empties
    // that clip. A path that leads to no clip is ignored.
    void Load(const std::string& name, const std::string& target);
    void Load(const std::string& name, VurCIH* holder);
    void Update();
    VurCIH* ConvertToZombie(VurCIH* holder);
    void CancelLoad(VurCIH* holder);
    void Notify(VurFile* file);
    VurLinkerThingy* findThingy(VurCIH* holder);
    bool isFileImported(const VurFile& file) const;

    const std::vector<VurLinkerThingy>& Pending() const { return mPending; }
    const std::vector<std::shared_ptr<VurFile>>& Ready() const { return mReady; }

private:
    void Erase(VurCIH* holder);

    VurLoader& mLoader;
    bool mLoaderGone = false;
    VurAnimationTarget& mTarget;
    std::vector<VurLinkerThingy> mPending; // the newest first
    std::vector<std::shared_ptr<VurFile>> mReady;
};

// The holder of a level of the target: its depth is the level; made (empty,
// a collector root, named "_levelN") when the level has none.
VurCIH* VurLevelHolder(VurAnimationTarget& target, int level, bool create);
