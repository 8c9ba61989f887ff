/*
 * Runs the player on movies assembled from source text. The constructor puts its own trace and
 * loadAnimation functions into the host table and then starts the allocator and the player. Add
 * assembles a movie and stores it by name, and LoadAnimation hands its blocks over when the player
 * asks for that name. Both functions find the run through sCurrent, so only one run can be served
 * at a time.
 */
#include "tests/support/VurPlayerRun.h"

#include "tools/disc/graphics/MovieAssembler.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/player/VurPlayer.h"

VurPlayerRun* VurPlayerRun::sCurrent = nullptr;

namespace
{

void TraceLine(const char*, const char* text)
{
    VurPlayerRun* run = VurPlayerRun::Current();
    if (!run)
        return;
    std::string line = text ? text : "";
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    run->traces.push_back(line);
    run->host.calls.push_back("6 trace " + line);
}

void* LoadAnimation(const char* name)
{
    VurPlayerRun* run = VurPlayerRun::Current();
    if (!run || !name)
        return nullptr;
    // The request is noted before the lookup, so a name that was never added shows up too.
    run->host.calls.push_back(std::string("9 loadAnimation ") + name);
    auto found = run->movies.find(name);
    if (found == run->movies.end())
        return nullptr;
    // Only the address counts, as a token that is not null.
    static int hostData;
    const VurPlayerRun::Blocks& blocks = found->second;
    VurCompleteAnimationAsyncLoad(VurFindAnimationFile(name), blocks.image.data(),
                                  static_cast<std::uint32_t>(blocks.image.size()), blocks.constants.data(),
                                  static_cast<std::uint32_t>(blocks.constants.size()), &hostData);
    return &hostData;
}

} // namespace

VurPlayerRun::VurPlayerRun()
{
    sCurrent = this;
    host.logging = false;
    gVurFuncs.trace = TraceLine;
    gVurFuncs.loadAnimation = LoadAnimation;
    const auto parms = vurhost::VurInitParmsT::HostParms();
    started = VurAllocatorInitialize(65536, 16384, 65536, 16384) && VurInitialize(&parms, true);
}

VurPlayerRun::~VurPlayerRun()
{
    // This comes before sCurrent is cleared, so functions called during the shutdown still find
    // the run.
    Shutdown();
    sCurrent = nullptr;
}

// A second call stops nothing again and just returns the count of live allocations.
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

bool VurPlayerRun::Add(const std::string& name, const std::string& source)
{
    tavsdisc::AssembledMovie movie;
    if (!tavsdisc::AssembleMovie(source, movie, error))
        return false;
    movies[name] = Blocks{std::move(movie.image), std::move(movie.constants)};
    return true;
}
