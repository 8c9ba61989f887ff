// UI movies, stateful: the data is a movie image and its constant file (a
// big-endian u32 length of the image, the image, then the constants). The
// operations check, resolve into the same movie object again and again (its
// items then becoming script values, once with the host out of memory), and
// unresolve it; after every unresolve both blocks are byte for byte as they
// came, every resolve of the same bytes answers the same values, and once the
// release list is flushed the pools hold what they held before. The player's
// memory and value model run on the recording host, which has every block
// back at the end. A resolved movie's first stream also runs in the
// interpreter, with a limit on its instructions (a branch may loop), and
// leaves no value on the operand stack, no target and no register in use.
#include "fuzz/FuzzOps.h"

#include "foundation/io/ByteOrder.h"
#include "tests/support/uiplayer/RecordingVurHost.h"
#include "uiplayer/format/VurMovie.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/StringPool.h"
#include "uiplayer/value/VurMovieValues.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValue.h"
#include "uiplayer/value/VurValueSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using fuzzops::Check;

// Reads every answer of a resolved movie, so that the sanitizers see each
// value's bytes.
std::size_t Touch(const vurformat::ResolvedMovie& movie)
{
    std::size_t sum = 0;
    for (const vurformat::ItemList& list : movie.Movie().lists)
    {
        auto values = movie.ListValues(list.at);
        Check(values.size() == list.count, "a list's values", static_cast<long long>(values.size()), list.count);
        for (const vurformat::DecodedItem& item : values)
            sum += item.type + item.word + item.text.size();
    }
    for (std::uint32_t j = 0; j < movie.Movie().characters.size(); ++j)
        sum += static_cast<std::size_t>(movie.FrameOfLabel(j, "a") + 1);
    return sum;
}

// Each value stands for its item: the same type, a string's text, the word of
// a register, lookup or number.
void CheckValues(const vurformat::ResolvedMovie& movie, const VurMovieValues& values)
{
    Check(values.Values().size() == movie.Values().size(), "a value for every item",
          static_cast<long long>(values.Values().size()), static_cast<long long>(movie.Values().size()));
    for (std::size_t k = 0; k < values.Values().size(); ++k)
    {
        const VurValue* value = values.Values()[k];
        const vurformat::DecodedItem& item = movie.Values()[k];
        Check(static_cast<std::uint32_t>(value->getVtblIndex()) == item.type, "a value of the item's type",
              value->getVtblIndex(), item.type);
        if (item.type == vurformat::kItemString)
            Check(static_cast<const VurString*>(value)->Text().Equal(std::string(item.text).c_str()),
                  "a string value holds the item's text", static_cast<long long>(k), 0);
    }
}

// Runs the movie's first stream as a frame's actions, for a plain object as
// its clip, on objects and an interpreter of its own: whatever the script
// left in them (functions, classes, members of the global scopes) goes with
// them.
void RunFirstStream(const vurformat::ResolvedMovie& movie, const VurMovieValues& values,
                    const std::vector<std::uint8_t>& image)
{
    if (movie.Movie().streams.empty() || !values.IsResolved())
        return;
    Check(VurObjectsInitialize(), "the player's objects start");
    Check(gVurActionInterpreter.initialize(vurhost::VurInitParmsT::HostParms()), "the interpreter starts");
    gVurActionInterpreter.stepLimit = 4096;
    VurObject* target = VurObject::Create();
    target->incGCRoot();
    target->AddRef();
    const VurStreamSource source{image, &values};
    const int token = gVurActionInterpreter.PrepareForExecution();
    gVurActionInterpreter.runStream(source, movie.Movie().streams.front().start, target, -1, nullptr);
    gVurActionInterpreter.CleanupAfterExecution(token);
    Check(gVurActionInterpreter.stackCount() == 0, "a top-level run leaves no value",
          gVurActionInterpreter.stackCount(), 0);
    Check(gVurActionInterpreter.targetStack().Count() == 0, "a top-level run leaves no target",
          gVurActionInterpreter.targetStack().Count(), 0);
    Check(VurScriptFunctionBase::RegisterFrameBase() == 0 && VurScriptFunctionBase::RegisterFrameCount() == 0,
          "a top-level run gives its registers back", VurScriptFunctionBase::RegisterFrameBase(),
          VurScriptFunctionBase::RegisterFrameCount());
    gVurActionInterpreter.forgetDictionary();
    VurScriptFunctionBase::ForgetSource(&source);
    target->decGCRoot();
    target->Release();
    gVurActionInterpreter.shutdown();
    VurObjectsShutdown();
}

// Gives the values back and checks that the pools hold what they held. A
// text interned as often as its count holds stays for good, with its blocks:
// each time one more is stuck, what the pool holds is measured afresh.
void UnresolveValues(VurMovieValues& values, int& poolLive, std::uint32_t& stuck)
{
    values.Unresolve();
    VurReleaseQueuedValues();
    VurClearRecycledValues();
    Check(StringPool::PooledCount() == StringPool::StuckCount(), "no movie text stays interned but the ones stuck",
          StringPool::PooledCount(), StringPool::StuckCount());
    if (StringPool::StuckCount() != stuck)
    {
        stuck = StringPool::StuckCount();
        poolLive = gpNonGCPoolManager->GetLiveAllocationCount();
    }
    Check(gpNonGCPoolManager->GetLiveAllocationCount() == poolLive, "the pool holds what it held",
          gpNonGCPoolManager->GetLiveAllocationCount(), poolLive);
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
    const std::vector<std::uint8_t> image(input.data.begin() + 4, input.data.begin() + 4 + static_cast<long>(length));
    const std::vector<std::uint8_t> constants(input.data.begin() + 4 + static_cast<long>(length), input.data.end());
    // The movie works on copies, compared with the input after each step.
    std::vector<std::uint8_t> imageBlock = image;
    std::vector<std::uint8_t> constBlock = constants;

    RecordingVurHost host;
    host.logging = false;
    Check(VurAllocatorInitialize() && VurValueInitialize(), "the player's memory starts");
    int poolLive = gpNonGCPoolManager->GetLiveAllocationCount();
    std::uint32_t stuck = StringPool::StuckCount();
    VurMovieValues scriptValues;

    vurformat::ResolvedMovie movie;
    std::string reason;
    bool first = true;
    bool resolvedOnce = false;
    std::vector<vurformat::DecodedItem> values;
    fuzzops::Ops ops(input.ops);
    volatile std::size_t sink = 0;
    do
    {
        switch (first ? 1 : ops.Byte() % 5)
        {
        case 0:
        {
            vurformat::CheckedMovie checked;
            const bool ok = vurformat::CheckMovie(imageBlock, constBlock, checked, reason);
            Check(ok || !reason.empty(), "a refusal says why");
            break;
        }
        case 1:
        case 3:
        {
            const bool ok = movie.Resolve(imageBlock, constBlock, reason);
            Check(ok == movie.IsResolved(), "a refused resolve leaves nothing resolved");
            if (!ok)
                break;
            Check(movie.Counter() == static_cast<std::int32_t>(movie.Movie().itemNumbers.size()),
                  "the running count ends at the number of list words", movie.Counter(),
                  static_cast<long long>(movie.Movie().itemNumbers.size()));
            if (resolvedOnce)
            {
                Check(movie.Values().size() == values.size(), "a resolve again gives as many values",
                      static_cast<long long>(movie.Values().size()), static_cast<long long>(values.size()));
                for (std::size_t k = 0; k < values.size(); ++k)
                    Check(movie.Values()[k].type == values[k].type && movie.Values()[k].word == values[k].word &&
                              movie.Values()[k].text == values[k].text,
                          "a resolve again gives the same values", static_cast<long long>(k), 0);
            }
            values = movie.Values();
            resolvedOnce = true;
            sink = sink + Touch(movie);
            // Registers and lookups past their tables are the only refusals
            // with memory to spare.
            if (!scriptValues.Resolve(movie, reason))
                Check(!reason.empty() && !scriptValues.IsResolved() && scriptValues.Values().empty(),
                      "a refused movie says why and keeps no value");
            else
            {
                CheckValues(movie, scriptValues);
                RunFirstStream(movie, scriptValues, imageBlock);
            }
            break;
        }
        case 4:
        {
            if (!movie.IsResolved())
                break;
            // A host out of memory: the values come whole or not at all.
            host.allocationsLeft = ops.Byte() % 4;
            const bool ok = scriptValues.Resolve(movie, reason);
            host.allocationsLeft = -1;
            if (ok)
                CheckValues(movie, scriptValues);
            else
                Check(!reason.empty() && scriptValues.Values().empty(), "a refused movie says why and keeps no value");
            UnresolveValues(scriptValues, poolLive, stuck);
            break;
        }
        case 2:
            UnresolveValues(scriptValues, poolLive, stuck);
            movie.Unresolve();
            Check(!movie.IsResolved() && movie.Counter() == 0 && movie.Values().empty(), "unresolve clears the movie");
            Check(imageBlock == image, "the image is as it came after unresolve");
            Check(constBlock == constants, "the constant file is as it came after unresolve");
            break;
        }
        first = false;
    } while (!ops.Done());
    UnresolveValues(scriptValues, poolLive, stuck);
    movie.Unresolve();
    Check(imageBlock == image && constBlock == constants, "both blocks are as they came");
    gVurActionInterpreter.shutdown();
    VurValueShutdown();
    VurAllocatorShutdown();
    Check(host.liveAllocations == 0, "the host has every block back", host.liveAllocations, 0);
    return 0;
}
