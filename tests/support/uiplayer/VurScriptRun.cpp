/*
 * Starts the script side of the player without its timeline and runs one action stream at a time
 * against a plain object. Run, RunActions and Evaluate all end in Start, which takes the source
 * through assembling, resolving and running, then detaches the interpreter from the movie before
 * the movie's memory goes. The target object is kept from one run to the next, so variables set by
 * one script are there for the following one.
 */
#include "tests/support/uiplayer/VurScriptRun.h"

#include "tools/disc/graphics/MovieAssembler.h"
#include "uiplayer/format/VurMovie.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurMovieValues.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValue.h"
#include "uiplayer/value/VurValueSystem.h"

namespace
{

// Points at the result of the run in progress and is null between runs, when traced text is
// dropped.
std::vector<std::string>* sTraces = nullptr;

void TraceLine(const char*, const char* text)
{
    if (!sTraces)
        return;
    std::string line = text ? text : "";
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    sTraces->push_back(line);
}

} // namespace

VurScriptRun::VurScriptRun()
{
    host.logging = false;
    const auto parms = vurhost::VurInitParmsT::HostParms();
    vurhost::VurCopyInitParms(&parms);
    VurValueParams values;
    values.releaseListCapacity = static_cast<std::int32_t>(parms.Get(vurhost::VurInitParmsT::kReleaseListCapacity));
    values.maxLookups = static_cast<std::int32_t>(parms.Get(vurhost::VurInitParmsT::kLookups));
    values.maxRegisters = static_cast<std::int32_t>(parms.Get(vurhost::VurInitParmsT::kRegisters));
    // Each part is started only if the one before it succeeded, with the pools first because the
    // others allocate from them.
    started = VurAllocatorInitialize() && VurValueInitialize(values) && VurObjectsInitialize() &&
              gVurActionInterpreter.initialize(parms);
    if (started)
    {
        VurObject* object = VurObject::Create();
        // Held both as a collector root and by a reference, so neither a collection nor a release
        // during a script can free it; the destructor gives both back.
        object->incGCRoot();
        object->AddRef();
        target = object;
    }
    gVurFuncs.trace = TraceLine;
}

VurScriptRun::~VurScriptRun()
{
    // The target is let go after the interpreter has stopped but before the object and value
    // systems close, as it belongs to them.
    gVurActionInterpreter.shutdown();
    if (target)
    {
        target->decGCRoot();
        target->Release();
    }
    VurObjectsShutdown();
    VurValueShutdown();
    VurAllocatorShutdown();
}

namespace
{

// An undefined value is answered as the bare word, with no text after it. Whatever matches none of
// the tests keeps the type "object".
std::string Describe(VurValue* value)
{
    QZStringC text;
    value->toString(text);
    const char* type = "object";
    if (value->isNone())
        return "undefined";
    if (value->isInteger())
        type = "integer";
    else if (value->isFloat())
        type = "float";
    else if (value->isString())
        type = "string";
    else if (value->getVtblIndex() == kVurBoolean)
        type = "boolean";
    return std::string(type) + " " + text.c_str();
}

} // namespace

VurScriptResult VurScriptRun::Run(const std::string& source)
{
    return Start(source, false);
}

VurScriptResult VurScriptRun::Evaluate(const std::string& lines)
{
    return Start("frame\naction {\n" + lines + "\nreturn\n}\n", true);
}

// A failure before the stream runs returns early with the reason in error and the other fields at
// their defaults.
VurScriptResult VurScriptRun::Start(const std::string& source, bool bounded)
{
    VurScriptResult result;
    if (!started)
    {
        result.error = "the player did not start";
        return result;
    }
    tavsdisc::AssembledMovie movie;
    if (!tavsdisc::AssembleMovie(source, movie, result.error))
        return result;
    vurformat::ResolvedMovie resolved;
    if (!resolved.Resolve(movie.image, movie.constants, result.error))
        return result;
    VurMovieValues values;
    if (!values.Resolve(resolved, result.error))
        return result;
    if (resolved.Movie().streams.empty())
    {
        result.error = "the movie has no action stream";
        return result;
    }
    // The stream refers to this function's movie and values, so nothing may keep using it after
    // the return.
    VurStreamSource stream{movie.image, &values};
    sTraces = &result.traces;
    const auto& first = resolved.Movie().streams.front();
    // A stream from 16 to 40 gets length 24 when bounded; -1 marks a run without a bound.
    const int length = bounded ? static_cast<int>(first.end - first.start) : -1;
    // As the player runs an action: its registers are set aside around it.
    const int token = gVurActionInterpreter.PrepareForExecution();
    gVurActionInterpreter.runStream(stream, first.start, target, length, nullptr);
    gVurActionInterpreter.CleanupAfterExecution(token);
    result.error = gVurActionInterpreter.lastError();
    // Traces are still collected here, so what the callback causes lands in this result. The error
    // was read just before, so one raised by the callback is not in it.
    if (whileLoaded)
        whileLoaded();
    sTraces = nullptr;
    // The value is described before the pop, while the stack still holds it. stackAfter is counted
    // later, so an evaluation that leaves just its result reports 0, and one that leaves an extra
    // value below it reports 1.
    if (bounded && gVurActionInterpreter.stackCount() > 0)
    {
        result.value = Describe(gVurActionInterpreter.stackAt(0));
        gVurActionInterpreter.stackPop(1);
    }
    result.stackAfter = gVurActionInterpreter.stackCount();
    gVurActionInterpreter.forgetDictionary();
    // Functions the run defined outlive it in the target's members; the
    // movie they were read from goes now.
    VurScriptFunctionBase::ForgetSource(&stream);
    values.Unresolve();
    VurReleaseQueuedValues();
    return result;
}

VurScriptResult VurScriptRun::RunActions(const std::string& lines)
{
    return Run("frame\naction {\n" + lines + "\n}\n");
}
