/*
 * Starts the complete player and stands in for its host through four replaced slots: trace, load,
 * free and set variable. Those entries are plain functions, so they reach the test's data through
 * the static current run and do nothing useful when there is none. A load is completed inside the
 * load call itself, with blocks from fetch or from the movies map.
 */
#include "tests/support/uiplayer/VurPlayerRun.h"

#include "tools/disc/graphics/MovieAssembler.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/player/VurPlayer.h"

VurPlayerRun* VurPlayerRun::sCurrent = nullptr;

namespace
{

// Each line is kept twice: in traces by itself, and in calls so that its order against loads and
// frees can be checked.
void TraceLine(const char*, const char* text)
{
    VurPlayerRun* run = VurPlayerRun::Current();
    if (!run)
        return;
    std::string line = text ? text : "";
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    run->traces.push_back(line);
    run->calls.push_back("trace " + line);
}

void* LoadAnimation(const char* name)
{
    VurPlayerRun* run = VurPlayerRun::Current();
    if (!run || !name)
        return nullptr;
    run->calls.push_back(std::string("loadAnimation ") + name);
    // Only its address matters: a handle that is not null for movies that come from the map.
    static int ownHandle;
    VurPlayerRun::Blocks fetched;
    const VurPlayerRun::Blocks* blocks = nullptr;
    void* handle = &ownHandle;
    if (run->fetch && run->fetch(name, fetched, handle))
    {
        blocks = &fetched;
    }
    else if (auto found = run->movies.find(name); found != run->movies.end())
    {
        blocks = &found->second;
        // Set again because a fetch that answered false may already have changed the handle.
        handle = &ownHandle;
    }
    if (!blocks)
        return nullptr;
    VurCompleteAnimationAsyncLoad(VurFindAnimationFile(name), blocks->image.data(),
                                  static_cast<std::uint32_t>(blocks->image.size()), blocks->constants.data(),
                                  static_cast<std::uint32_t>(blocks->constants.size()), handle);
    return handle;
}

// release is also called for movies from the map, with the address of ownHandle.
void FreeAnimation(void* handle)
{
    VurPlayerRun* run = VurPlayerRun::Current();
    if (!run)
        return;
    run->calls.push_back("freeAnimation");
    if (run->release)
        run->release(handle);
}

void SetExtern(const char* name, const char* value)
{
    if (VurPlayerRun* run = VurPlayerRun::Current())
        run->calls.push_back(std::string("setExternVariable ") + (name ? name : "") + " " + (value ? value : ""));
}

} // namespace

VurPlayerRun::VurPlayerRun()
{
    // Set before the player starts, so that a host call made during the start already finds this
    // run.
    sCurrent = this;
    host.logging = false;
    gVurFuncs.trace = TraceLine;
    gVurFuncs.loadAnimation = LoadAnimation;
    gVurFuncs.freeAnimation = FreeAnimation;
    gVurFuncs.setExternVariable = SetExtern;
    const auto parms = vurhost::VurInitParmsT::HostParms();
    started = VurAllocatorInitialize(65536, 16384, 65536, 16384) && VurInitialize(&parms, true);
}

VurPlayerRun::~VurPlayerRun()
{
    Shutdown();
    sCurrent = nullptr;
}

// The player goes before the pools it allocates from. A second call skips both and only reports
// the count, where 0 means every host block came back.
int VurPlayerRun::Shutdown()
{
    if (started)
    {
        VurShutdown(0);
        VurAllocatorShutdown();
        started = false;
    }
    return host.liveAllocations;
}

// Adding a name again replaces its blocks; a refused source leaves the map as it was.
bool VurPlayerRun::Add(const std::string& name, const std::string& source)
{
    tavsdisc::AssembledMovie movie;
    if (!tavsdisc::AssembleMovie(source, movie, error))
        return false;
    movies[name] = Blocks{std::move(movie.image), std::move(movie.constants)};
    return true;
}
