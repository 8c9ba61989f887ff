// UI movies played: the data is a movie image and its constant file (a
// big-endian u32 length of the image, the image, then the constants), as for
// vur_image. A movie the checker takes is resolved into a file, its root put
// at level 0 of an animation target, and the operations step every clip a
// frame, jump the root's clips to frames, run the queued actions, tick the
// interval timers, remove a clip and unload the root. Streams run with a
// limit on their instructions. At the end everything is released, and the
// host has every block back.
#include "fuzz/FuzzOps.h"

#include "foundation/io/ByteOrder.h"
#include "tests/support/uiplayer/RecordingVurHost.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"
#include "uiplayer/value/VurValueSystem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using fuzzops::Check;

// An upper bound of the holders one instance of a character builds: a chain
// of sprites that each place the one below twice doubles at every link, which
// the harness does not play (the checker has refused every cycle).
std::uint64_t Weight(const VurFile& file, std::int32_t index, std::map<std::int32_t, std::uint64_t>& memo)
{
    auto found = memo.find(index);
    if (found != memo.end())
        return found->second;
    memo[index] = 1;
    std::uint64_t weight = 1;
    const VurCharacter* character = file.Character(index);
    if (character && character->file == &file)
    {
        for (std::int32_t f = 0; f < VurMovie::FrameCount(*character) && weight < (1u << 20); ++f)
        {
            for (std::uint32_t c : VurMovie::Controls(*character, f))
            {
                if (file.U32(c + vurformat::kControlType) == vurformat::kControlPlace)
                    weight += Weight(file, file.S32(c + vurformat::kPlaceCharacter), memo);
            }
        }
    }
    memo[index] = weight;
    return weight;
}

VurCIH* NthChild(VurCIH* holder, unsigned n)
{
    VurCIH* child = holder ? holder->GetFirstChild() : nullptr;
    for (; child && n > 0; --n)
        child = child->Next();
    return child;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzops::Input input = fuzzops::Split(data, size);
    if (input.data.size() < 4)
        return 0;
    std::size_t length = ReadU32BE(input.data.data());
    if (length > input.data.size() - 4)
        length = input.data.size() - 4;
    std::vector<std::uint8_t> image(input.data.begin() + 4, input.data.begin() + 4 + static_cast<long>(length));
    std::vector<std::uint8_t> constants(input.data.begin() + 4 + static_cast<long>(length), input.data.end());

    RecordingVurHost host;
    host.logging = false;
    const auto parms = vurhost::VurInitParmsT::HostParms();
    vurhost::VurCopyInitParms(&parms);
    Check(VurAllocatorInitialize() && VurValueInitialize() && VurObjectsInitialize(), "the player's memory starts");
    Check(gVurActionInterpreter.initialize(parms), "the interpreter starts");
    gVurActionInterpreter.stepLimit = 4096;
    VurTimelineInitialize(parms);
    {
        auto file = std::make_shared<VurFile>();
        std::string reason;
        std::map<std::int32_t, std::uint64_t> memo;
        if (file->Resolve(std::move(image), std::move(constants), nullptr, reason) && Weight(*file, 0, memo) <= 4096)
        {
            file->Link(nullptr);
            VurAnimationTarget target(parms);
            VurCIH* root = VurCIH::CreateAnimation(file, nullptr);
            Check(root != nullptr, "a root holder is made");
            target.Levels().State()->insert(0, root);
            VurAnimationTarget::AddNewInst(root);
            bool rootThere = true;
            fuzzops::Ops ops(input.ops);
            int steps = 0;
            while (!ops.Done() && steps++ < 64)
            {
                const std::uint8_t op = ops.Byte();
                switch (op % 6)
                {
                case 0:
                    target.Levels().tick(0, false);
                    break;
                case 1:
                    if (VurCIH* child = rootThere ? NthChild(root, ops.Byte() % 8) : nullptr)
                        child->jumpToFrame(ops.Byte() % 8);
                    break;
                case 2:
                    target.RunActions();
                    break;
                case 3:
                    target.TickIntervalTimers(static_cast<float>(ops.Byte()));
                    break;
                case 4:
                    if (VurCIH* child = rootThere ? NthChild(root, ops.Byte() % 8) : nullptr)
                        root->GetDisplayList()->removeObject(child);
                    break;
                case 5:
                    if (rootThere)
                    {
                        target.Levels().removeObject(root);
                        rootThere = false;
                    }
                    break;
                }
                Check(gVurActionInterpreter.stackCount() == 0, "no value stays on the operand stack",
                      gVurActionInterpreter.stackCount(), 0);
            }
            target.Levels().clear(true);
            target.RunActions();
        }
    }
    VurTimelineShutdown();
    gVurActionInterpreter.shutdown();
    VurObjectsShutdown();
    VurValueShutdown();
    VurAllocatorShutdown();
    Check(host.liveAllocations == 0, "the host has every block back", host.liveAllocations, 0);
    return 0;
}
