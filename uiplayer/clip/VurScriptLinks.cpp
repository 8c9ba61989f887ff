// What the clips and the script families ask of each other, installed at the
// timeline's start-up: clip code calls functions through the interpreter,
// script functions hold the root movie they were defined in, and the
// built-in objects read clip state and colour through the handles.
#include "uiplayer/clip/VurScriptLinks.h"

#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/clip/VurClipOps.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/object/VurBuiltIns.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/builtin/VurClipAccess.h"
#include "uiplayer/object/builtin/VurNativeResults.h"
#include "uiplayer/timeline/VurDisplayList.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The hooks below receive plain values from script code, and this is where each is narrowed to a
// clip. Null, other types and undefined handles all give null, which the hooks turn into a neutral
// answer such as 0, false or an empty path.
VurCIH* AsHolder(VurValue* value)
{
    return value && value->getVtblIndex() == kVurCIH && value->getIsDefined() ? static_cast<VurCIH*>(value) : nullptr;
}

// The operands are the call's arguments, argument 0 on top; the result
// takes their place.
void InterpreterCall(VurValue* function, VurValue* thisValue, int count)
{
    VurActionInterpreter& interp = gVurActionInterpreter;
    // The count is clamped to what the stack holds, so the reads below stay in range: a count of 3
    // with 2 values on the stack calls with 2.
    if (count < 0)
        count = 0;
    if (count > interp.stackCount())
        count = interp.stackCount();
    std::vector<VurValue*> arguments(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        arguments[static_cast<std::size_t>(i)] = interp.stackAt(i);
        // Each argument gets its own reference before the pop, which may drop the last one the
        // stack held. The references last until the call has returned.
        arguments[static_cast<std::size_t>(i)]->AddRef();
    }
    interp.stackSafePop(count);
    VurValue* result =
        interp.callFunctionValue(thisValue ? thisValue : gpUndefinedValue, function, count, arguments.data());
    // The push comes before the release, so the result always has an owner. With 5 values on the
    // stack and 2 arguments, 4 remain afterwards.
    interp.stackPush(result);
    result->Release();
    for (VurValue* argument : arguments)
        argument->Release();
}

VurCIH* DefiningHolder(VurValue* function)
{
    // The type test guards the cast below; native functions and other values have no defining clip
    // to report.
    if (!function || !function->isScriptFunction())
        return nullptr;
    return AsHolder(static_cast<VurScriptFunctionBase*>(function)->ScopeClip());
}

// The copy runs for the clip but keeps the movie of its definition alive.
VurValue* DuplicateFor(VurValue* function, VurCIH* clip)
{
    if (!function || !function->isScriptFunction())
    {
        // The caller gets a reference of its own on every path that returns a function, so it can
        // release the result without knowing whether it was copied. Null comes back as null.
        if (function)
            function->AddRef();
        return function;
    }
    auto* source = static_cast<VurScriptFunctionBase*>(function);
    VurScriptFunctionBase* copy = source->Duplicate(clip);
    if (!copy)
    {
        // When no copy can be made, the original stands in, with the same reference for the
        // caller.
        function->AddRef();
        return function;
    }
    // This is the caller's reference, matching the ones added on the paths above.
    copy->AddRef();
    copy->RebindRoot(source->ScopeClip());
    return copy;
}

// The root movie of a clip, or the movie at level 0 for a scope that is no
// clip.
VurValue* TakeRoot(VurValue* clip)
{
    // Stays null when there is neither a clip nor a level 0 movie; nothing is counted then, and
    // GiveRoot ignores the null.
    VurCIH* root = nullptr;
    if (VurCIH* holder = AsHolder(clip))
        root = holder->GetRootAnimation();
    else if (VurAnimationTarget* target = VurAnimationTarget::Current())
    {
        // Just the head of the level list is examined, and it counts only if its depth is 0; a
        // list that starts at a higher level gives no root.
        VurCIH* first = target->Levels().State() ? target->Levels().State()->First() : nullptr;
        if (first && first->GetDepth() == 0)
            root = first;
    }
    if (!root)
        return nullptr;
    root->AddRef();
    // A root is held by two counts, the reference and the zombie count. GiveRoot must undo both,
    // once for each root taken.
    root->IncZombieCount();
    return root;
}

void GiveRoot(VurValue* root)
{
    if (VurCIH* holder = AsHolder(root))
    {
        // The reverse order of TakeRoot: Release may drop the last reference, so the holder must
        // not be touched after it.
        holder->DecZombieCount();
        holder->Release();
    }
}

int ClipState(VurValue* holder)
{
    VurCIH* h = AsHolder(holder);
    return h ? h->GetCIHState() : 0;
}

// Colour applies to sprites and dynamic text that have a character instance; other placed clips
// are refused.
bool TakesColour(VurValue* holder)
{
    VurCIH* h = AsHolder(holder);
    return h && h->GetCharacterInst() && (h->IsSpriteInstBase() || h->IsSpriteInst() || h->IsDynamicTextInst());
}

// The pointer leads into the clip's own data, so the caller neither owns it nor may keep it beyond
// the clip. Null means there is nothing to colour.
VurCXForm* ColourWritable(VurValue* holder)
{
    VurCIH* h = AsHolder(holder);
    return h && h->GetCharacterInst() ? &h->GetColorMatrixWritable() : nullptr;
}

// Reads the render item directly, without asking for the writable matrix as ColourWritable does.
const VurCXForm* ColourConst(VurValue* holder)
{
    VurCIH* h = AsHolder(holder);
    return h && h->GetCharacterInst() ? &h->GetCharacterInst()->RenderItem().cxform : nullptr;
}

void MarkChanged(VurValue* holder)
{
    if (VurCIH* h = AsHolder(holder))
        h->SetASChanged(true);
}

// setInterval(function, ms, extras...) or (object, method name, ms,
// extras...): the id of the timer taken, undefined when none is free.
VurValue* SetIntervalNative(VurValue*, int argc)
{
    VurValue* first = argc >= 1 ? VurStackAt(0) : nullptr;
    if (!first || first->isNone())
        return gpUndefinedValue;
    VurAnimationTarget* target = VurAnimationTarget::Current();
    VurValue* function = first;
    VurValue* self = nullptr;
    int intervalAt = 1;
    // A first argument that is no function is taken as the object, and the second as the name of
    // its method. Everything after moves up by one place, which intervalAt records.
    if (!first->isScriptFunction() && !first->isNativeFunction())
    {
        self = first;
        QZStringC name;
        if (argc >= 2)
            VurStackAt(1)->toString(name);
        function = first->findChild(name, nullptr);
        intervalAt = 2;
    }
    // A missing interval counts as 0.
    const float interval = argc > intervalAt ? VurStackAt(intervalAt)->toFloat() : 0.0f;
    std::vector<VurValue*> extras;
    // The extras start right after the interval: for (f, 100, x, y) they are x and y from index 2,
    // and for (obj, name, 100, x) just x from index 3.
    for (int i = intervalAt + 1; i < argc; ++i)
        extras.push_back(VurStackAt(i));
    // An id of 0 stands for failure, so having no current animation target takes the same path as
    // having no free timer.
    const std::uint32_t id = target ? target->SetInterval(function, interval, self, extras) : 0;
    if (id == 0)
    {
        // A call that finds every timer taken still uses an id up.
        VurAnimationTarget::GenerateId();
        return gpUndefinedValue;
    }
    return VurNewInteger(static_cast<std::int32_t>(id));
}

VurValue* ClearIntervalNative(VurValue*, int argc)
{
    VurValue* id = argc >= 1 ? VurStackAt(0) : nullptr;
    VurAnimationTarget* target = VurAnimationTarget::Current();
    // A missing or none id clears nothing, and the script gets undefined either way.
    if (id && !id->isNone() && target)
        target->ClearInterval(static_cast<std::uint32_t>(id->toInteger()));
    return gpUndefinedValue;
}

VurCIH* LevelAt(int depth)
{
    VurAnimationTarget* target = VurAnimationTarget::Current();
    VurDisplayListState* levels = target ? target->Levels().State() : nullptr;
    // Walks the level list for an exact depth, so a gap between levels gives null rather than the
    // nearest one.
    for (VurCIH* h = levels ? levels->First() : nullptr; h; h = h->Next())
    {
        if (h->GetDepth() == depth)
            return h;
    }
    return nullptr;
}

VurValue* DisplayTreeName(VurValue* self, const char* name)
{
    VurCIH* h = AsHolder(self);
    if (std::strcmp(name, "_root") == 0)
    {
        // A clip answers with the root of its own tree, which need not be level 0; level 0 serves
        // a scope that is no clip. The pointer is returned without an added reference, unlike the
        // one from TakeRoot.
        VurCIH* root = h ? h->GetRootAnimation() : LevelAt(0);
        return root;
    }
    if (std::strcmp(name, "_parent") == 0)
        return h ? h->Parent() : nullptr;
    // The number begins after the six characters of the prefix: "_level12" gives 12. atoi reads
    // text without leading digits as 0, so "_levelx" means level 0.
    if (std::strncmp(name, "_level", 6) == 0)
        return LevelAt(std::atoi(name + 6));
    return nullptr;
}

std::string ClipPath(VurValue* clip)
{
    VurCIH* h = AsHolder(clip);
    // The name is copied into a string of its own, so the result does not depend on what GetName
    // returned. ClipSlashPath differs just in the flag it passes.
    return h ? std::string(h->GetName(true).c_str()) : std::string();
}

std::string ClipSlashPath(VurValue* clip)
{
    VurCIH* h = AsHolder(clip);
    return h ? std::string(h->GetName(false).c_str()) : std::string();
}

VurValue* CloneClip(VurValue* source, const char* name, std::int32_t depth, VurValue* initObject)
{
    VurCIH* h = AsHolder(source);
    if (!h)
        return nullptr;
    // A none init object is turned into null here, so VurCloneClip sees either a real value or
    // nothing.
    return VurCloneClip(h, name, depth, initObject && !initObject->isNone() ? initObject : nullptr);
}

} // namespace

void VurLinkScriptsAndClips()
{
    // The braces fill the fields by position, so the order here must follow the struct's
    // declaration; the same holds for the root hooks and the clip access table.
    gVurFunctionCalls = VurFunctionCalls{InterpreterCall, DefiningHolder, DuplicateFor};
    VurScriptFunctionBase::SetRootHooks({TakeRoot, GiveRoot});
    gVurClipAccess = VurClipAccess{ClipState, TakesColour, ColourWritable, ColourConst, MarkChanged};
    gpMovieClipPrototype = gpGlobalMovieclipPrototype;
    VurInstallClipOps();
    VurSetDisplayTreeNames(DisplayTreeName);
    VurSetClipPathNamer(ClipPath);
    VurSetClipSlashNamer(ClipSlashPath);
    VurSetClipCloner(CloneClip);
    VurMakeSharedNative(gpCBsetInterval, SetIntervalNative);
    VurMakeSharedNative(gpCBclearInterval, ClearIntervalNative);
}

// Takes back each link made by VurLinkScriptsAndClips, so a hook added there needs its line here
// too. The function calls return to their defaults, while the other hooks are emptied.
void VurUnlinkScriptsAndClips()
{
    VurDefaultFunctionCalls();
    VurScriptFunctionBase::SetRootHooks({});
    gVurClipAccess = VurClipAccess{};
    gpMovieClipPrototype = nullptr;
    VurRemoveClipOps();
    VurSetDisplayTreeNames(nullptr);
    VurSetClipPathNamer(nullptr);
    VurSetClipSlashNamer(nullptr);
    VurSetClipCloner(nullptr);
    VurDropSharedNative(gpCBsetInterval);
    VurDropSharedNative(gpCBclearInterval);
    VurCIH::CleanNativeFunctions();
}
