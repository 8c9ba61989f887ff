#include "uiplayer/player/VurPlayer.h"

#include "foundation/text/Printf.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/format/VurLayout.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/object/builtin/VurMath.h"
#include "uiplayer/object/builtin/VurScriptColour.h"
#include "uiplayer/object/builtin/VurXml.h"
#include "uiplayer/player/VurTarget.h"
#include "uiplayer/render/VurRenderItem.h"
#include "uiplayer/render/VurRenderingContext.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterInst.h"
#include "uiplayer/timeline/VurLoader.h"
#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValue.h"
#include "uiplayer/value/VurValueSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

std::uint32_t gbUpdateInitialized = 0;
std::uint32_t gbRenderInitialized = 0;
std::uint32_t gbCommonInitialized = 0;

namespace
{

// The most arguments a call takes from the host.
constexpr int kMaxCallArguments = 35;
// The files an update or a render holds alive.
constexpr std::size_t kHeldFiles = 96;

VurAnimationTarget* UpdateTarget()
{
    VurTarget* target = GetTargetRuv();
    return target ? target->AnimationTarget() : nullptr;
}

VurLinker* UpdateLinker()
{
    VurTarget* target = GetTargetRuv();
    return target ? target->Linker() : nullptr;
}

bool Playback()
{
    return VurPlaybackRunning();
}

// The files the loader lists, held for the length of an update or render so
// that none goes in the middle of it.
std::vector<std::shared_ptr<VurFile>> HoldFiles(VurTarget* target)
{
    std::vector<std::shared_ptr<VurFile>> held;
    if (target && target->Loader())
        target->Loader()->GetFileVector(held);
    if (held.size() > kHeldFiles)
        held.resize(kHeldFiles);
    return held;
}

// Script asks for movies by their base name only.
void LoadFromScript(const char* name, const char* target)
{
    VurLinker* linker = UpdateLinker();
    if (!linker || !name || !target)
        return;
    if (*name && !VurIsMovieBaseName(name))
    {
        if (gVurFuncs.trace)
            gVurFuncs.trace("%s", ("movie load refused \"" + std::string(name) + "\": not a movie name\n").c_str());
        return;
    }
    linker->Load(name, target);
}

// A holder taken out of its list takes its pending load with it.
void CancelLoadOf(VurCIH* holder)
{
    if (VurLinker* linker = UpdateLinker())
        linker->CancelLoad(holder);
}

bool CommonInitialize(const vurhost::VurInitParmsT& parms)
{
    if (gbCommonInitialized)
        return true;
    gbCommonInitialized = 1;
    QZStringC::MemInitialize(&gVurFuncs);
    using W = vurhost::VurInitParmsT;
    VurValueParams values;
    values.releaseListCapacity = static_cast<std::int32_t>(parms.Get(W::kReleaseListCapacity));
    values.stringPoolBuckets = parms.Get(W::kStringPoolSize);
    values.maxLookups = static_cast<std::int32_t>(parms.Get(W::kLookups));
    values.maxRegisters = static_cast<std::int32_t>(parms.Get(W::kRegisters));
    return VurValueInitialize(values);
}

VurCIH* LevelZero()
{
    VurAnimationTarget* target = UpdateTarget();
    return target ? VurLevelHolder(*target, 0, false) : nullptr;
}

VurCharacterAnimationInst* RootInstance()
{
    VurCIH* level = LevelZero();
    return level && level->IsAnimationInst() ? level->GetAnimationInst() : nullptr;
}

std::uint32_t FrameTimeOf(const VurCharacterAnimationInst& inst)
{
    const VurCharacter* root = inst.Character();
    if (!root || !root->file)
        return 0;
    return root->file->U32(root->at + vurformat::kRootFrameMs);
}

void AddScreenGrab()
{
    if (!gbSavedInputsEnabled)
        return;
    char name[16];
    Snprintf(name, sizeof(name), "%06d", static_cast<int>(gnCurTick));
    if (gVurFuncs.screenGrabName)
        gVurFuncs.screenGrabName(name);
    const std::uint32_t record[2] = {static_cast<std::uint32_t>(gnCurTick), 0x03000000u};
    if (gVurFuncs.recordWrite)
        gVurFuncs.recordWrite(record, sizeof(record));
}

// Steps whole frames of the root movie; true when one was stepped.
bool Tick(std::uint32_t elapsedMs, VurAnimLevelE levels)
{
    VurCharacterAnimationInst* root = RootInstance();
    VurTarget* target = GetTargetRuv();
    if (!root || !target)
        return false;
    const std::uint32_t frameTime = FrameTimeOf(*root);
    VurAnimationTarget& animation = *target->AnimationTarget();
    std::uint32_t accumulated = static_cast<std::uint32_t>(root->frameTime) + elapsedMs;
    bool stepped = false;
    // A root movie without a frame time would step for ever.
    while (frameTime > 0 && accumulated >= frameTime)
    {
        animation.TickIntervalTimers(static_cast<float>(frameTime));
        animation.Levels().tick(levels, true);
        animation.RunActions();
        animation.ProcessInputs();
        if ((levels & 1u) && target->Linker())
            target->Linker()->Update();
        gnCurTick += static_cast<std::int32_t>(frameTime);
        accumulated -= frameTime;
        stepped = true;
        // A movie that replaced level 0 starts with nothing accumulated.
        if (RootInstance() != root)
            return true;
        if (gbSavedInputsEnabled)
            break;
    }
    root->frameTime = static_cast<std::int32_t>(accumulated);
    return stepped;
}

} // namespace

void CleanAllNativeFunctions()
{
    VurArray::CleanNativeFunctions();
    VurMathObj::CleanNativeFunctions();
    VurKey::CleanNativeFunctions();
    VurMouse::CleanNativeFunctions();
    VurScriptColour::CleanNativeFunctions();
    VurXml::CleanNativeFunctions();
    VurXmlNode::CleanNativeFunctions();
    VurCIH::CleanNativeFunctions();
    VurString::CleanNativeFunctions();
    VurError::CleanNativeFunctions();
    VurStage::CleanNativeFunctions();
}

void VurCommonShutdown()
{
    if (!gbCommonInitialized)
        return;
    CleanAllNativeFunctions();
    VurValueShutdown();
    QZStringC::MemUninitialize();
    gbCommonInitialized = 0;
}

bool VurUpdateInitialize(const vurhost::VurInitParmsT* parms, bool createTarget)
{
    vurhost::VurCopyInitParms(parms);
    const vurhost::VurInitParmsT& copy = gVurInitParms;
    vurhost::InstallDefaults(gVurFuncs);
    if (!CommonInitialize(copy))
        return false;
    if (!VurObjectsInitialize() || !gVurActionInterpreter.initialize(copy))
        return false;
    if (!gpSavedInputCheckpoints)
        gpSavedInputCheckpoints = new VurSavedInputCheckpoints();
    VurTimelineInitialize(copy);
    gVurMovieLoader = LoadFromScript;
    gVurCancelLoad = CancelLoadOf;
    if (createTarget)
    {
        auto* target = new VurTarget(copy);
        gpDefualtTarget = target;
        gpCurrentTargetRuv = target;
        gpCurrentTargetRender = target;
    }
    else
    {
        gpDefualtTarget = nullptr;
        gpCurrentTargetRuv = nullptr;
        gpCurrentTargetRender = nullptr;
    }
    gbUpdateInitialized = 1;
    return true;
}

bool VurRenderInitialize(bool)
{
    if (!CommonInitialize(gVurInitParms))
        return false;
    VurRenderInitialize();
    gbRenderInitialized = 1;
    return true;
}

bool VurInitialize(const vurhost::VurInitParmsT* parms, bool createTarget)
{
    return VurUpdateInitialize(parms, createTarget) && VurRenderInitialize(true);
}

void VurUpdateShutdown()
{
    if (!gbUpdateInitialized)
        return;
    // Nothing of a movie runs from here on, not even a clip's unload code.
    gVurActionInterpreter.shuttingDown = true;
    gbUpdateInitialized = 0;
    CleanAllNativeFunctions();
    gVurMovieLoader = nullptr;
    gVurCancelLoad = nullptr;
    if (VurTarget* target = gpDefualtTarget)
    {
        delete target;
        gpDefualtTarget = nullptr;
        gpCurrentTargetRuv = nullptr;
        gpCurrentTargetRender = nullptr;
    }
    VurTimelineShutdown();
    delete gpSavedInputCheckpoints;
    gpSavedInputCheckpoints = nullptr;
    VurReleaseQueuedValues();
    gVurActionInterpreter.shutdown();
    VurObjectsShutdown();
    if (!gbRenderInitialized)
        VurCommonShutdown();
}

void VurRenderShutdown(bool)
{
    if (!gbRenderInitialized)
        return;
    gbRenderInitialized = 0;
    VurRenderShutdown();
    if (!gbUpdateInitialized)
        VurCommonShutdown();
}

void VurShutdown(int)
{
    VurUpdateShutdown();
    VurRenderShutdown(true);
    gbCommonInitialized = 0;
}

void VurUpdate(std::uint32_t elapsedMs, VurAnimLevelE levels)
{
    if (!gbUpdateInitialized)
        return;
    VurTarget* target = GetTargetRuv();
    std::vector<std::shared_ptr<VurFile>> held = HoldFiles(target);
    if (!Playback() && target)
    {
        if (RootInstance())
        {
            if (Tick(elapsedMs, levels))
                AddScreenGrab();
        }
        else
        {
            if (target->Linker())
                target->Linker()->Update();
            gnCurTick += 1;
            if (target->AnimationTarget())
                target->AnimationTarget()->FlushInputs();
        }
    }
    VurReleaseQueuedValues();
    if (gbGarbageCollectThisFrame)
    {
        VurGC::CleanUnreachable();
        gbGarbageCollectThisFrame = false;
    }
}

void VurRender(VurAnimLevelE levels)
{
    VurTarget* target = GetTargetRender();
    if (!gbRenderInitialized || !target || !target->AnimationTarget() || !gpRenderingContext)
        return;
    std::vector<std::shared_ptr<VurFile>> held = HoldFiles(target);
    VurDisplayListState* state = target->AnimationTarget()->Levels().State();
    if (!state || !state->First())
        return;
    // The walk's transforms stack on a unit entry of their own.
    const bool pushed = VurMath::ClipStackPushUnit() != nullptr;
    VurDecoupleTreeTraversal(state->First(), gnCurrRenderTick, *gpRenderingContext, kVurDraw, 0, levels, true);
    if (pushed)
        VurMath::ClipStackPop();
}

void VurLoadAnimation(const char* name, const char* target)
{
    gbBackgroundColorSet = false;
    VurLinker* linker = UpdateLinker();
    if (!linker || !name || !target)
        return;
    std::string movie = name;
    VurRemoveMovieSuffix(movie);
    linker->Load(movie, target);
}

void VurCompleteAnimationAsyncLoad(const std::shared_ptr<VurFile>& file, const std::uint8_t* image,
                                   std::uint32_t imageSize, const std::uint8_t* constants, std::uint32_t constantsSize,
                                   void* hostData)
{
    VurTarget* target = GetTargetRuv();
    if (target && target->Loader())
        target->Loader()->CompleteLoad(file, image, imageSize, constants, constantsSize, hostData);
}

std::shared_ptr<VurFile> VurFindAnimationFile(const char* name)
{
    VurTarget* target = GetTargetRuv();
    if (!target || !target->Loader() || !name)
        return nullptr;
    return target->Loader()->findFile(name);
}

namespace
{

// The call itself; the text of the result, whole.
std::string CallFunction(const char* name, const char* target, int count, std::va_list args)
{
    VurCIH* level = LevelZero();
    if (!gbUpdateInitialized || !level || !name)
        return std::string();
    if (count < 0)
        count = 0;
    if (count > kMaxCallArguments)
        count = kMaxCallArguments;
    std::vector<VurValue*> arguments;
    for (int i = 0; i < count; ++i)
    {
        const char* text = va_arg(args, const char*);
        VurValue* value = VurString::Create(text ? text : "");
        value->AddRef();
        arguments.push_back(value);
    }
    VurValue* owner = nullptr;
    if (target)
    {
        owner = gVurActionInterpreter.getVariable(level, nullptr, target);
        if (owner && (owner->isUndefined() || owner->isNone()))
            owner = nullptr;
    }
    if (!owner)
        owner = level;
    owner->AddRef();
    // The first argument ends on top.
    int pushed = 0;
    for (int i = count - 1; i >= 0; --i)
        pushed += gVurActionInterpreter.stackPush(arguments[static_cast<std::size_t>(i)]) ? 1 : 0;
    for (VurValue* value : arguments)
        value->Release();
    VurValue* function = gVurActionInterpreter.getVariable(owner, nullptr, name);
    if (function)
        function->AddRef();
    const int token = gVurActionInterpreter.PrepareForExecution();
    gVurActionInterpreter.callFunction(owner, function ? function : static_cast<VurValue*>(gpUndefinedValue), pushed,
                                       nullptr);
    gVurActionInterpreter.CleanupAfterExecution(token);
    std::string answer;
    if (gVurActionInterpreter.stackCount() > 0)
    {
        QZStringC text;
        gVurActionInterpreter.stackAt(0)->toString(text);
        answer = text.c_str();
        gVurActionInterpreter.stackPop(1);
    }
    if (function)
        function->Release();
    owner->Release();
    VurReleaseQueuedValues();
    return answer;
}

} // namespace

void VurCallFunctionV(const char* name, char* answer, const char* target, int count, std::va_list args)
{
    const std::string text = CallFunction(name, target, count, args);
    if (answer)
        std::memcpy(answer, text.c_str(), text.size() + 1);
}

void VurCallFunction(const char* name, char* answer, const char* target, int count, ...)
{
    std::va_list args;
    va_start(args, count);
    VurCallFunctionV(name, answer, target, count, args);
    va_end(args);
}

void VurCallFunctionBounded(const char* name, char* answer, std::uint32_t answerSize, const char* target, int count,
                            ...)
{
    std::va_list args;
    va_start(args, count);
    const std::string text = CallFunction(name, target, count, args);
    va_end(args);
    if (!answer || answerSize == 0)
        return;
    const std::size_t n = std::min<std::size_t>(text.size(), answerSize - 1);
    std::memcpy(answer, text.data(), n);
    answer[n] = '\0';
}

namespace
{

VurAnimationTarget* InputTarget()
{
    if (!gbUpdateInitialized || Playback())
        return nullptr;
    return UpdateTarget();
}

} // namespace

void VurAddToInputQueue(std::uint16_t type, std::uint8_t state, std::uint8_t controller, int value)
{
    // The third word fills the event's device bits; the host's value is the
    // input's second word, the controller index it came from.
    if (VurAnimationTarget* target = InputTarget())
        target->AddInput(static_cast<std::int16_t>(type), state, controller, value);
}

void VurSetMousePosition(int x, int y, int controller)
{
    if (VurAnimationTarget* target = InputTarget())
        target->AddInput(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), controller);
}

void VurFlushInputQueue()
{
    if (Playback())
        return;
    if (VurAnimationTarget* target = UpdateTarget())
        target->FlushInputs();
}

float VurGetXMousePos(int controller)
{
    VurAnimationTarget* target = UpdateTarget();
    return target ? target->GetXMousePos(controller) : 0.0f;
}

float VurGetYMousePos(int controller)
{
    VurAnimationTarget* target = UpdateTarget();
    return target ? target->GetYMousePos(controller) : 0.0f;
}

void VurGetMouseOverSpriteName(char* buffer, std::uint32_t size, int controller)
{
    if (!buffer || size == 0)
        return;
    std::string name;
    VurAnimationTarget* target = UpdateTarget();
    VurCIH* top = target ? target->GetTopHolder(controller) : nullptr;
    if (top && !top->Name().IsEmpty())
        name = top->GetName(true).c_str();
    const std::size_t n = std::min<std::size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}

void VurGetAnimationSize(int* width, int* height)
{
    int w = 0;
    int h = 0;
    if (VurCharacterAnimationInst* root = RootInstance())
    {
        const VurCharacter* c = root->Character();
        if (c && c->file)
        {
            w = static_cast<int>(c->file->U32(c->at + vurformat::kRootStageWidth));
            h = static_cast<int>(c->file->U32(c->at + vurformat::kRootStageHeight));
        }
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

int VurGetCurrentPlayer()
{
    return VurAnimationTarget::sCurrentPlayer;
}

VurCIH* VurGetAnimationAtLevel(int level)
{
    VurAnimationTarget* target = UpdateTarget();
    return target ? VurLevelHolder(*target, level, false) : nullptr;
}

VurCIH* _VurGetAnimationAtLevel(int level)
{
    VurAnimationTarget* target = UpdateTarget();
    return target ? VurLevelHolder(*target, level, true) : nullptr;
}

void VurDebugPlaySavedInputs(const void* records, std::uint32_t count)
{
    gSIPlayback.records = records;
    gSIPlayback.current = records;
    gSIPlayback.count = count;
    gSIPlayback.running = 0;
}

std::uint32_t VurCurrentTick()
{
    return static_cast<std::uint32_t>(gnCurTick);
}
