// Names and paths: how a stream's variable names are split into an owner
// and a leaf, looked up and assigned, through a running function's scope
// chain first; and the reserved names that belong to the interpreter. The
// display tree's absolute paths and clip names come with their family.
#include "uiplayer/interp/VurActionInterpreter.h"

#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/object/VurBuiltIns.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValue.h"

#include <cstring>
#include <string>

namespace
{

// The path's segment buffer: a longer segment is cut, as the player's fixed
// buffer cut it, never written past.
constexpr std::size_t kSegmentBytes = 256;

VurValue* FindChild(VurValue* owner, const std::string& segment, VurValue* override)
{
    if (!owner)
        return nullptr;
    const QZStringC name(segment.c_str());
    return owner->findChild(name, override);
}

bool IsUndefinedHolder(VurValue* value)
{
    return value == nullptr || value->isNone();
}

// The frames a running function sees, innermost first: its own call's, or,
// before that call made one, those of the calls it was defined in.
VurFrameStack* InnermostFrame(VurScriptFunctionBase* function)
{
    if (VurScriptFunctionBase::spFrameStack)
        return VurScriptFunctionBase::spFrameStack;
    return function ? function->ParentScope() : nullptr;
}

// Walks outward through Parent() and stops at the first hit, so an inner variable hides an outer
// one of the same name.
VurValue* GetInScopeChain(VurScriptFunctionBase* function, const QZStringC& name)
{
    for (VurFrameStack* frame = InnermostFrame(function); frame; frame = frame->Parent())
    {
        if (VurValue* found = frame->Hash().Lookup(name))
            return found;
    }
    return nullptr;
}

// Touches only the innermost frame that already holds the name. A null value deletes it there and
// still returns true, so setVariable does not go on to the owner's table.
bool SetWhereExistsInScopeChain(VurScriptFunctionBase* function, const QZStringC& name, VurValue* value)
{
    for (VurFrameStack* frame = InnermostFrame(function); frame; frame = frame->Parent())
    {
        if (!frame->Hash().Lookup(name))
            continue;
        if (value)
            frame->Hash().Set(name, value);
        else
            frame->Hash().Unset(name);
        return true;
    }
    return false;
}

// A null value deletes the name. UpdateObjectMethods runs once the table has changed; its last
// argument is true for a deletion and also for a stored value whose isNone() holds.
void SetInTable(VurNativeHash* table, VurValue* owner, const QZStringC& name, VurValue* value)
{
    if (value)
        table->Set(name, value);
    else
        table->Unset(name);
    table->UpdateObjectMethods(owner, name, value == nullptr || value->isNone());
}

// Whether `value` lies on the __proto__ chain of `from` (not counting it).
bool OnProtoChain(VurValue* from, const VurValue* value)
{
    if (!from || !value)
        return false;
    VurProtoWalk walk(from);
    for (VurValue* p = walk.Advance(); p; p = walk.Advance())
    {
        if (p == value)
            return true;
    }
    return false;
}

VurValue* ProtoOf(VurValue* value)
{
    VurNativeHash* table = VurHashOf(value);
    return table ? table->Get__Proto__() : nullptr;
}

// No target, or a target that is `self`, leaves `self`. Otherwise the top of the this stack wins
// if it is defined and is the target or inherits from it; next comes `self` if it inherits from
// the target; failing both, the target itself.
VurValue* ResolveThis(VurValue* self)
{
    VurValue* t = gVurActionInterpreter.targetStack().Top();
    if (!t || t == self)
        return self;
    VurValue* w = gVurActionInterpreter.thisStack().Top();
    if (w && w->getIsDefined() && (w == t || OnProtoChain(w, t)))
        return w;
    if (OnProtoChain(self, t))
        return self;
    return t;
}

// Returns either the target's __proto__ or the object one step above it. For a target whose
// __proto__ is A, where A's own __proto__ is B and none of the special cases holds, the result is
// B; with nothing above A it is gpUndefinedValue.
VurValue* ResolveSuper(VurValue* self)
{
    VurValue* t = gVurActionInterpreter.targetStack().Top();
    VurNativeHash* table = VurHashOf(t);
    VurValue* p = table ? table->Get__Proto__() : nullptr;
    if (!p)
        return gpUndefinedValue;
    if (t != self && !t->isCIH(true) && t->isMCInParentChain())
    {
        if (t->getVtblIndex() == kVurObject && static_cast<VurObject*>(t)->getInMainInst())
            return VurHashOf(p) ? ProtoOf(p) : p;
        return p;
    }
    // A target that is itself a prototype has its parent level in p already, so no further step is
    // taken.
    if (t->isPrototype())
        return p;
    if (p->isPrototype() && static_cast<VurPrototype*>(p)->GetSuperConstructor())
    {
        // p is the answer here unless the target is also the top of the this stack, fails isCIH
        // and has a class; then the step above p is taken.
        if (gVurActionInterpreter.thisStack().Top() == t && !t->isCIH(true) && t->GetHasClass())
        {
            VurValue* above = ProtoOf(p);
            return above ? above : gpUndefinedValue;
        }
        return p;
    }
    VurValue* above = ProtoOf(p);
    return above ? above : gpUndefinedValue;
}

} // namespace

namespace
{
VurDisplayTreeNames sDisplayTreeNames = nullptr;
}

void VurSetDisplayTreeNames(VurDisplayTreeNames resolver)
{
    sDisplayTreeNames = resolver;
}

// The order matters: a built-in object hides a display tree name spelled the same. Matching
// against the three fixed names is case-sensitive, and `name` must not be null because strcmp
// reads it.
VurValue* VurInterpreterReservedName(VurValue* self, VurValue* /*holder*/, const char* name)
{
    if (std::strcmp(name, "this") == 0)
        return ResolveThis(self);
    if (std::strcmp(name, "super") == 0)
        return ResolveSuper(self);
    if (std::strcmp(name, "extern") == 0)
        return gpExternValue;
    if (VurValue* builtin = VurBuiltinObjectNamed(name))
        return builtin;
    // "_root", "_parent" and the levels are the display tree's own.
    return sDisplayTreeNames ? sDisplayTreeNames(self, name) : nullptr;
}

// Splits a path into the object that holds its last part and that part. For "a.b.c" the owner is
// child b of child a of the context, and the leaf is "c". Whenever this returns false, the owner
// is null and the leaf empty.
bool VurActionInterpreter::getContext(VurValue* context, VurValue* override, const char* path, VurValue*& owner,
                                      std::string& leaf, bool& absolute)
{
    absolute = false;
    const std::string text = path ? path : "";
    bool fast = override == nullptr;
    // In ASCII '.' and '/' sort below '0', so one comparison catches both; ':' sorts above the
    // digits and needs its own test. An override rules out the short way because it can replace
    // the owner.
    for (char c : text)
        if (c < '0' || c == ':')
            fast = false;
    if (fast)
    {
        owner = context;
        leaf = text;
        return true;
    }
    owner = context;
    std::size_t i = 0;
    if (!text.empty() && text[0] == '/')
    {
        // The display tree's level 0 is not in this family yet: an absolute
        // path names nothing.
        absolute = true;
        owner = nullptr;
        leaf.clear();
        return false;
    }
    std::string segment;
    bool first = true;
    const auto append = [&segment](char c) {
        if (segment.size() < kSegmentBytes - 1)
            segment.push_back(c);
    };
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        // Two dots in a row are text, so "a..b" stays one segment. Skipping the second keeps it
        // from being read as a separator on the next turn.
        if (c == '.' && i + 1 < text.size() && text[i + 1] == '.')
        {
            append('.');
            append('.');
            ++i;
        }
        else if (c == '.' && i + 1 == text.size())
        {
            owner = nullptr;
            leaf.clear();
            return false;
        }
        else if (c == '.')
        {
            // The override takes part only until the first dot has been passed; from then on the
            // path alone decides the owner.
            owner = FindChild(owner, segment, first ? override : nullptr);
            first = false;
            segment.clear();
            if (!owner)
            {
                leaf.clear();
                return false;
            }
        }
        else if (c == ':')
        {
            // A colon ends the scan as soon as its segment is found as a child: "a:b.c" gives
            // owner a and the unsplit leaf "b.c".
            VurValue* found = FindChild(owner, segment, first ? override : nullptr);
            segment.clear();
            if (found)
            {
                owner = found;
                leaf = text.substr(i + 1);
                return true;
            }
        }
        else
            append(c);
    }
    leaf = segment;
    if (first && override)
        owner = override;
    return true;
}

// Tries the scope chain, then the owner's members, then its children, and last the whole lookup
// again without the override. A name not found gives gpUndefinedValue, not null.
VurValue* VurActionInterpreter::getVariable(VurValue* context, VurValue* override, const char* name, bool useScopeChain,
                                            bool plainName)
{
    if (IsUndefinedHolder(context))
        return gpUndefinedValue;
    VurValue* owner = context;
    std::string leaf = name ? name : "";
    bool absolute = false;
    // The result can be ignored: a failed path leaves a null owner and an empty leaf, which the
    // next test turns into gpUndefinedValue. An empty leaf with an owner returns that owner, so
    // "a:" gives the object a itself.
    if (!plainName)
        getContext(context, override, name, owner, leaf, absolute);
    if (leaf.empty())
        return owner ? owner : gpUndefinedValue;
    const QZStringC leafText(leaf.c_str());
    if (useScopeChain && mCurrentFunction)
    {
        if (VurValue* found = GetInScopeChain(mCurrentFunction, leafText))
            return found;
    }
    if (IsUndefinedHolder(owner))
    {
        if (override)
            return getVariable(context, nullptr, name);
        return gpUndefinedValue;
    }
    if (VurValue* found = owner->objectMemberLookup(owner, &leafText))
        return found;
    if (VurValue* found = owner->findChild(leafText, override))
        return found;
    if (override)
        return getVariable(context, nullptr, name);
    // Reached only in a pass without an override, so a name missed both with and without it is
    // reported once.
    vurhost::NotifyUndefinedVariable(name);
    return gpUndefinedValue;
}

// A null value means delete. True does not promise that anything was stored, since an owner
// without a table also gives true; a path that does not resolve gives false.
bool VurActionInterpreter::setVariable(VurValue* context, VurValue* override, const char* name, VurValue* value,
                                       bool nonLocal, bool useScopeChain, bool plainName)
{
    VurValue* owner = context;
    std::string leaf = name ? name : "";
    bool absolute = false;
    if (!plainName && !getContext(context, override, name, owner, leaf, absolute))
        return false;
    if (!owner)
        return false;
    const QZStringC leafText(leaf.c_str());
    // The owner's objectMemberSet has the first say; a member it accepts is not also made a local
    // or a table entry here.
    if (!owner->isNone() && owner->objectMemberSet(owner, &leafText, value))
        return true;
    if (!nonLocal)
    {
        if (mCurrentFunction)
            return VurSetInLocalScope(mCurrentFunction, leafText, value);
        if (VurNativeHash* table = VurHashOf(owner))
            SetInTable(table, owner, leafText, value);
        return true;
    }
    if (useScopeChain && mCurrentFunction && SetWhereExistsInScopeChain(mCurrentFunction, leafText, value))
        return true;
    VurNativeHash* table = owner->isNone() ? nullptr : VurHashOf(owner);
    // Deleting a name that the override does not hold is aimed at the context's table. An
    // assignment is not redirected this way.
    if (owner == override && !value && table && !table->Lookup(leafText))
        table = VurHashOf(context);
    if (!table)
        return true;
    SetInTable(table, owner, leafText, value);
    // Functions stored on the object prototype do not chain back to it.
    if (value && owner == gpGlobalObjectPrototype && value->isScriptFunction())
    {
        if (VurNativeHash* own = VurHashOf(VurHashOf(value)->GetPrototype()))
            own->Unset__Proto__();
    }
    return true;
}

bool VurActionInterpreter::setLocal(const char* name, VurValue* value)
{
    return VurSetInLocalScope(mCurrentFunction, QZStringC(name), value);
}

bool VurScriptFunctionBase::SetInLocalScope(const QZStringC& name, VurValue* value)
{
    return VurSetInLocalScope(this, name, value);
}

// Asks the top frame alone. With no frame made yet the answer is false, even where GetInScopeChain
// would find the name through ParentScope().
bool VurScriptFunctionBase::ExistsInLocalScope(const QZStringC& name) const
{
    VurFrameStack* frame = spFrameStack;
    return frame && frame->Hash().Lookup(name) != nullptr;
}

VurValue* VurScriptFunctionBase::GetInScopeChain(const QZStringC& name) const
{
    // The leading :: is needed: the bare name would find this member, which takes one argument
    // less.
    return ::GetInScopeChain(const_cast<VurScriptFunctionBase*>(this), name);
}

bool VurScriptFunctionBase::SetWhereExistsInScopeChain(const QZStringC& name, VurValue* value)
{
    return ::SetWhereExistsInScopeChain(this, name, value);
}

bool VurActionInterpreter::hasLocal(const char* name) const
{
    VurFrameStack* frame = VurScriptFunctionBase::spFrameStack;
    return frame && frame->Hash().Lookup(QZStringC(name)) != nullptr;
}
