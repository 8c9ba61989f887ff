// UI movies loaded by name: the data is a movie image and its constant file
// as for vur_image. The operations drive the loader and the linker as the
// host and script would: ask for the movie in level 0 or 1, complete the
// host's load with the data (twice, or with the image cut short), update,
// unload a level, load it again by name, and cancel the file. A movie whose
// blocks are refused stays loading; one that is taken is put in its level.
// At the end everything is released, and the host has every block back.
#include "fuzz/FuzzOps.h"

#include "foundation/io/ByteOrder.h"
#include "tests/support/uiplayer/RecordingVurHost.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurLoader.h"
#include "uiplayer/value/VurValueSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using fuzzops::Check;

int sHostData = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzops::Input input = fuzzops::Split(data, size);
    if (input.data.size() < 4)
        return 0;
    std::size_t length = ReadU32BE(input.data.data());
    if (length > input.data.size() - 4)
        length = input.data.size() - 4;
    const std::vector<std::uint8_t> image(input.data.begin() + 4, input.data.begin() + 4 + static_cast<long>(length));
    const std::vector<std::uint8_t> constants(input.data.begin() + 4 + static_cast<long>(length), input.data.end());

    RecordingVurHost host;
    host.logging = false;
    const auto parms = vurhost::VurInitParmsT::HostParms();
    vurhost::VurCopyInitParms(&parms);
    Check(VurAllocatorInitialize() && VurValueInitialize() && VurObjectsInitialize(), "the player's memory starts");
    Check(gVurActionInterpreter.initialize(parms), "the interpreter starts");
    gVurActionInterpreter.stepLimit = 4096;
    VurTimelineInitialize(parms);
    {
        VurAnimationTarget target(parms);
        VurLoader loader;
        VurLinker linker(loader, target);
        fuzzops::Ops ops(input.ops);
        int steps = 0;
        while (!ops.Done() && steps++ < 48)
        {
            const std::uint8_t op = ops.Byte();
            const std::string level = "_level" + std::to_string(ops.Byte() % 2);
            switch (op % 6)
            {
            case 0:
                linker.Load("movie", level);
                break;
            case 1:
            case 2:
                if (auto file = loader.findFile("movie"); file && file->state == VurFile::kStateLoading)
                {
                    // The second kind cuts the image short.
                    const std::uint32_t cut = op % 6 == 2 ? ops.Byte() : 0;
                    const auto n = static_cast<std::uint32_t>(image.size());
                    loader.CompleteLoad(file, image.data(), cut < n ? n - cut : 0, constants.data(),
                                        static_cast<std::uint32_t>(constants.size()), &sHostData);
                }
                break;
            case 3:
                linker.Update();
                break;
            case 4:
                linker.Load("", level);
                break;
            case 5:
                loader.CancelPreloadedAnimation("movie");
                break;
            }
            Check(gVurActionInterpreter.stackCount() == 0, "no value stays on the operand stack",
                  gVurActionInterpreter.stackCount(), 0);
        }
        target.Levels().clear(true);
        target.RunActions();
    }
    VurTimelineShutdown();
    gVurActionInterpreter.shutdown();
    VurObjectsShutdown();
    VurValueShutdown();
    VurAllocatorShutdown();
    Check(host.liveAllocations == 0, "the host has every block back", host.liveAllocations, 0);
    return 0;
}
