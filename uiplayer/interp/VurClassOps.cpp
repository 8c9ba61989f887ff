// Objects and classes: construction by a class name, method calls with the
// this stack that lets a method of a superclass see the object it runs for,
// apply and call, and the class relations (Extends, InstanceOf, Cast).
#include "uiplayer/interp/VurOpSupport.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/builtin/TextFormat.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/object/builtin/VurScriptColour.h"
#include "uiplayer/object/builtin/VurTextFormat.h"
#include "uiplayer/object/builtin/VurXml.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValue.h"

#include <cmath>
#include <strings.h>

namespace
{

using Interp = VurActionInterpreter;
using Context = LocalContextT;
using namespace vurops;

// True when value is one of the links the prototype walk from `from` yields. Links are compared by
// address, so an equal but separate object does not count.
bool OnChain(VurValue* from, const VurValue* value)
{
    VurProtoWalk walk(from);
    for (VurValue* p = walk.Advance(); p; p = walk.Advance())
    {
        if (p == value)
            return true;
    }
    return false;
}

// The prototype object of a function, made (empty) where it has none.
VurValue* EnsurePrototype(VurValue* function)
{
    // Null comes back for a value without a member table, so callers must check the result before
    // linking anything to it.
    VurNativeHash* table = VurHashOf(function);
    if (!table)
        return nullptr;
    if (!table->GetPrototype())
    {
        VurPrototype* prototype = VurPrototype::Create();
        if (!prototype)
            return nullptr;
        table->SetPrototype(prototype);
    }
    return table->GetPrototype();
}

// The object a constructor of this class name starts from; the arguments
// stay on the stack for the constructor's call.
VurObject* MakeByClassName(Interp& interp, VurValue* context, const char* className, int argc, VurValue*& ctor)
{
    // Class names match without regard to letter case, so "array" and "Array" build the same
    // object. A name that matches none of the tests below falls through to a plain VurObject.
    const auto is = [className](const char* name) { return strcasecmp(className, name) == 0; };
    // Argument 0 is the top of the stack. An index at or past argc gives null, which is how the
    // branches below tell a missing argument from one that was passed.
    const auto argument = [&interp, argc](int i) { return i < argc ? interp.stackAt(i) : nullptr; };
    const auto integer = [&argument](int i, int otherwise) {
        VurValue* v = argument(i);
        return v ? v->toInteger() : otherwise;
    };
    if (is("Array"))
    {
        VurArray* array = VurArray::Create();
        if (!array)
            return nullptr;
        VurValue* only = argument(0);
        // The argc test comes first because `only` is null without arguments. A single 5 is a
        // length, while a single 2.5 has a remainder of 0.5 and becomes the array's one element.
        const bool sized = argc == 1 && ((only->isInteger() && only->toInteger() >= 0) ||
                                         (only->isFloat() && std::fmod(only->toFloat(), 1.0f) == 0.0f));
        if (sized)
        {
            // Only the last slot is written: a length of 5 sets index 4 to undefined. A length of
            // 0 writes nothing, since length - 1 would be -1.
            const std::int32_t length = only->toInteger();
            if (length > 0)
                array->set(length - 1, gpUndefinedValue);
        }
        else
        {
            // Argument i lies i places below the top and goes to index i, so the script's order is
            // kept. The arguments stay on the stack, because the caller still passes them to the
            // constructor.
            for (int i = argc - 1; i >= 0; --i)
                array->set(i, interp.stackAt(i));
        }
        return array;
    }
    if (is("String"))
    {
        VurString* text = VurString::Create(argc == 1 ? TextOf(argument(0)).c_str() : "");
        if (!text)
            return nullptr;
        // This reference keeps the text alive while the string object is being made, and is given
        // back straight after, whether or not the object was created.
        text->AddRef();
        VurStringObject* object = VurStringObject::Create(text);
        text->Release();
        if (gpGlobalGlobalObject)
        {
            // Replaces the caller's constructor, so the prototype link, the interface list and the
            // constructor call in _createObject all use the global object's "string" entry when
            // there is one.
            if (VurValue* strings = gpGlobalGlobalObject->Lookup(QZStringC("string")))
                ctor = strings;
        }
        return object;
    }
    if (is("TextFormat"))
    {
        // A missing argument becomes -1, except that 6 and 7 become 0 and that 0 and 8 become
        // undefined. Argument 2 is cast to unsigned, so its -1 arrives as 0xFFFFFFFF.
        VurValue* size = argument(1);
        const TextFormat format(argument(0) ? argument(0) : gpUndefinedValue, size ? size->toFloat() : -1.0f,
                                static_cast<std::uint32_t>(integer(2, -1)), integer(3, -1), integer(4, -1),
                                integer(5, -1), integer(6, 0), integer(7, 0),
                                argument(8) ? argument(8) : gpUndefinedValue, integer(9, -1), integer(10, -1),
                                integer(11, -1), integer(12, -1));
        return VurTextFormat::Create(&format);
    }
    if (is("Color"))
    {
        // A text is taken as a path and looked up from the context. A path that names nothing
        // gives null, which is turned into undefined before the colour object is made.
        VurValue* target = argument(0) ? argument(0) : gpUndefinedValue;
        if (target->isString())
            target = interp.getObject(context, nullptr, TextOf(target).c_str());
        return VurScriptColour::Create(target ? target : gpUndefinedValue);
    }
    if (is("XML"))
        return VurXml::Create(argc == 1 ? argument(0) : nullptr);
    if (is("Error"))
        return argc >= 1 ? VurError::Create(TextOf(argument(0)).c_str()) : VurError::Create();
    if (is("Date"))
    {
        // Fields without an argument are -1: two arguments 2020 and 5 give 2020, 5, -1 and so on.
        // Arguments past kFields are not read here.
        std::int32_t fields[VurDate::kFields];
        for (int i = 0; i < VurDate::kFields; ++i)
            fields[i] = integer(i, -1);
        return VurDate::Create(fields);
    }
    if (is("MovieClip"))
        return VurMovieClip::Create();
    return VurObject::Create();
}

} // namespace

// With a member table on both sides, the test is whether the constructor's prototype is reached
// from v or implemented by it. Otherwise a v that is neither a script function nor a VurObject
// matches by having the same kind as ctor. A constructor without a prototype matches nothing in
// the first case.
bool VurIsObjectOfType(VurValue* v, VurValue* ctor)
{
    VurNativeHash* ctorTable = VurHashOf(ctor);
    if (VurHashOf(v) && ctorTable)
    {
        VurValue* p = ctorTable->GetPrototype();
        if (!p)
            return false;
        if (v->getVtblIndex() == kVurObject)
            return static_cast<VurObject*>(v)->DoesImplementObject(p);
        // A holder's chain and any other object's end at the first link
        // without a member table, where the walk ends too.
        return OnChain(v, p);
    }
    if (!v->isScriptFunction() && v->getVtblIndex() != kVurObject)
        return v->getVtblIndex() == ctor->getVtblIndex();
    return false;
}

// Looks up the constructor, makes the native object by name, links it to the prototype, then
// optionally runs the constructor. On each path the arguments are taken off the stack here or by
// the call, so callers must not pop them again.
VurValue* VurActionInterpreter::_createObject(VurValue* context, VurValue* override, const char* className, int argc,
                                              bool callConstructor)
{
    // The count comes from the script, so it is held to what lies above the frame base: asking for
    // 5 with 3 present gives 3, and a negative count gives 0. The caller's operands below the base
    // stay untouched.
    const int available = stackCount() - frameBase();
    argc = argc < 0 ? 0 : (argc > available ? available : argc);
    VurValue* ctor = getVariable(context, override, className);
    if (ctor->isNone() || !ctor->CanCreateScriptObject())
    {
        stackSafePop(argc);
        return nullptr;
    }
    VurObject* object = MakeByClassName(*this, context, className, argc, ctor);
    if (!object)
    {
        stackSafePop(argc);
        return nullptr;
    }
    // This is the reference handed to the caller. It also keeps the object alive while the
    // constructor runs.
    object->AddRef();
    VurValue* prototype = nullptr;
    if (VurNativeHash* table = VurHashOf(ctor))
    {
        // A class used for the first time gets its prototype here. Recording ctor as the super
        // constructor lets a nameless method call on that prototype find the function to run.
        if (!table->GetPrototype())
        {
            VurPrototype* made = VurPrototype::Create();
            if (made)
            {
                made->SetSuperConstructor(ctor);
                table->SetPrototype(made);
            }
        }
        prototype = table->GetPrototype();
    }
    // The main-instance mark stays set through the constructor call and is cleared just before the
    // return.
    object->SetHasClassFlag(1);
    object->setInMainInst(true);
    if (prototype)
        object->Hash().Set__Proto__(prototype);
    if (ctor->isObject() || ctor->isScriptFunction())
    {
        // The interface list is read from the constructor's own members. The object is left
        // without one if the entry is missing, is no array or is empty.
        VurNativeHash* table = VurHashOf(ctor);
        VurValue* list = table ? table->Lookup(QZStringC("__INTERFACES__")) : nullptr;
        if (list && list->isArray() && static_cast<VurArray*>(list)->Length() > 0)
            object->SetImplementedObjects(static_cast<VurArray*>(list), static_cast<VurArray*>(list)->Length());
    }
    if (callConstructor)
    {
        // The second push is tried only after the first succeeded, and the two flags make the pops
        // below match the pushes that were made. While the constructor runs, a nameless super call
        // finds this object on top of the construction stack.
        const bool onTargets = targetStack().Push(object);
        const bool onConstruction = onTargets && constructionStack().Push(object);
        if (!onTargets || !onConstruction)
        {
            abortCalls("constructions nested past the stacks' " + std::to_string(targetStack().Capacity()) +
                       " entries");
            stackSafePop(argc);
        }
        else
        {
            // The constructor's result is dropped. With 7 operands and argc 2, before is 5; a
            // normal call leaves 6, so one is popped. After a throw there may be no result, hence
            // the comparison instead of a fixed pop.
            const int before = stackCount() - argc;
            callFunction(object, ctor, argc, nullptr);
            if (stackCount() > before)
                stackPop(stackCount() - before);
        }
        if (onConstruction)
            constructionStack().pop();
        if (onTargets)
            targetStack().pop();
    }
    else
        stackSafePop(argc);
    object->setInMainInst(false);
    return object;
}

// Sets only the flag and the text, for code that has no stream context at hand. Nothing is unwound
// here, so callers still have to clean up their own stacks.
void VurActionInterpreter::abortCalls(const std::string& reason)
{
    mAborted = true;
    mLastError = reason;
}

namespace
{

// The push takes its own reference, so the one _createObject handed over is released afterwards. A
// null object still pushes undefined, so that the instruction leaves a value for the code that
// follows.
void PushCreated(Interp& interp, VurValue* object)
{
    if (!object)
    {
        interp.stackPush(gpUndefinedValue);
        return;
    }
    interp.stackPush(object);
    object->Release();
}

// Ignores letter case, as the class name tests do.
bool NameIs(const std::string& name, const char* text)
{
    return strcasecmp(name.c_str(), text) == 0;
}

// CallMethod: name a, object b, argc c; true when the result is on the
// stack.
bool Method(Interp& interp, Context& context)
{
    if (!Need(interp, context, 3))
        return false;
    VurValue* a = interp.stackAt(0);
    VurValue* b = interp.stackAt(1);
    VurValue* c = interp.stackAt(2);
    // Read early for the usual layout. When c turns out to be no number, the apply and call branch
    // below reads the count again from the next operand.
    int argc = c->toInteger();
    std::string name = "super";
    VurValue* f = nullptr;
    VurValue* superObject = nullptr;
    // A nameless call runs b itself, or the super constructor when b is a prototype. In that case
    // the object now under construction is passed along, so the super constructor can work on it.
    // The name "super" remains for the lookup below should no function be found.
    if (a->isNone())
    {
        if (b->isPrototype())
        {
            f = static_cast<VurPrototype*>(b)->GetSuperConstructor();
            VurValue* constructing = interp.constructionStack().Top();
            if (constructing && constructing->getVtblIndex() == kVurObject)
                superObject = constructing;
        }
        else
            f = b;
    }
    else
        name = TextOf(a);
    if (b->isNone())
    {
        // A call on undefined does not end the stream: the three operands and the arguments are
        // replaced by one undefined. The count is clamped so that a false one cannot reach below
        // the frame base.
        const int available = interp.stackCount() - interp.frameBase() - 3;
        interp.stackPop(3 + (argc < 0 ? 0 : (argc > available ? available : argc)));
        interp.stackPush(gpUndefinedValue);
        return !interp.aborted();
    }
    // Records the calling clip for the length of the call. From here on there is no early return,
    // so the pop near the end always matches this push.
    if (!interp.targetStack().Push(context.target))
    {
        interp.abortStream(context, "method calls nested past the target stack's " +
                                        std::to_string(interp.targetStack().Capacity()) + " entries");
        return false;
    }
    // The name is released, as its text was copied if needed. b and c leave the stack without a
    // release: their references now belong to this method, keep both values alive during the call
    // and are given back at the end.
    interp.stackPop(1);
    interp.stackPopNoDec();
    interp.stackPopNoDec();
    // A method name is a member of the object, not a variable of the scope.
    if (!f || f->isNone())
        f = interp.getVariable(b, nullptr, name.c_str(), false, true);
    VurValue* self = b;
    // Reached only when the object has no member of that name, so a script's own "call" or "apply"
    // wins over the built-in meaning. The function to run is then b itself.
    if ((!f || f->isNone()) && (NameIs(name, "apply") || NameIs(name, "call")))
    {
        f = b;
        if (c->isInteger() || c->isFloat())
        {
            // The first argument becomes the this object and leaves the count: f.call(o, 1, 2)
            // arrives with argc 3 and goes on with self o and argc 2.
            if (argc >= 1 && interp.hasOperands(1))
            {
                self = interp.stackAt(0);
                self->AddRef();
                interp.stackPop(1);
                --argc;
            }
            else
            {
                self = gpUndefinedValue;
            }
        }
        else
        {
            // The count lies on top, the this object below it.
            self = c;
            self->AddRef();
            argc = interp.hasOperands(1) ? interp.stackAt(0)->toInteger() : 0;
            interp.stackPop(1);
            if (argc > 1 && interp.hasOperands(1) && !interp.stackAt(0)->isNone())
            {
                self->Release();
                self = interp.stackAt(0);
                self->AddRef();
                interp.stackPop(1);
                --argc;
            }
        }
        // The array's elements replace it as arguments, pushed last to first so that element 0
        // ends on top, where callFunction expects the first. The array itself was counted once:
        // f.apply(o, [4, 5, 6]) has argc 1 here and ends with 1 + 3 - 1 = 3.
        if (NameIs(name, "apply") && interp.hasOperands(1) && interp.stackAt(0)->isArray())
        {
            auto* spread = static_cast<VurArray*>(interp.stackAt(0));
            // Popping drops the stack's reference, so the array needs one of its own until its
            // elements have been pushed.
            spread->AddRef();
            interp.stackPop(1);
            const std::int32_t length = spread->Length();
            for (std::int32_t i = length - 1; i >= 0 && !interp.aborted(); --i)
                interp.stackPush(spread->get(i));
            argc += length - 1;
            spread->Release();
        }
    }
    else
        self->AddRef();
    // The function may be a member that its own body replaces or deletes, so it is held until the
    // call is over.
    f->AddRef();
    bool pushedThis = false;
    // The this stack keeps the real object on top. If self is already the top, or lies on the
    // top's prototype chain as in a call to a superclass method, nothing is pushed and the method
    // still sees the derived object.
    if (self->GetHasClass())
    {
        VurValue* top = interp.thisStack().Top();
        VurValue* pushed = nullptr;
        if (!top)
            pushed = self == context.superValue ? interp.getVariable(context.target, nullptr, "this") : self;
        else if (self != top && !OnChain(top, self))
            pushed = self;
        if (pushed && !interp.thisStack().Push(pushed))
        {
            interp.abortStream(context, "method calls nested past the this stack's " +
                                            std::to_string(interp.thisStack().Capacity()) + " entries");
        }
        else if (pushed)
        {
            pushedThis = true;
            if (pushed->getVtblIndex() == kVurObject)
                static_cast<VurObject*>(pushed)->setInMainInst(true);
        }
    }
    if (!interp.aborted())
    {
        if (self->isMCInParentChain())
        {
            // A clip's methods run for the clip that called them.
            VurValue* callee = self;
            // The shared clip prototype is no clip to run for. The entry below the one pushed
            // above, the target of the enclosing call, takes its place when there is one.
            if (self == gpGlobalMovieclipPrototype && interp.targetStack().At(1))
                callee = interp.targetStack().At(1);
            // For a super call the function's scope clip is swapped for the current target and put
            // back afterwards. Both values ReplaceScopeClip returns are released here, and the old
            // clip must be restored before its reference is dropped.
            if (self == context.superValue && f->isScriptFunction())
            {
                auto* function = static_cast<VurScriptFunctionBase*>(f);
                VurValue* previous = function->ReplaceScopeClip(context.target);
                interp.callFunction(callee, f, argc, nullptr);
                VurValue* during = function->ReplaceScopeClip(previous);
                if (during)
                    during->Release();
                if (previous)
                    previous->Release();
            }
            else
                interp.callFunction(callee, f, argc, nullptr);
        }
        else
            interp.callFunction(self, f, argc, superObject);
    }
    // The mark is cleared before the pop, because the pop gives up the stack's reference to the
    // object.
    if (pushedThis)
    {
        VurValue* pushed = interp.thisStack().Top();
        if (pushed->getVtblIndex() == kVurObject)
            static_cast<VurObject*>(pushed)->setInMainInst(false);
        interp.thisStack().pop();
    }
    // Only in this case is there a result on the stack. The clean-up below runs either way, so a
    // throw or an error leaves the target stack and the held references balanced.
    const bool ok = !interp.aborted() && !interp.hasThrownValue();
    // Gives up one reference of the element taken out of the array. The value itself stays on the
    // operand stack as the result.
    if (ok && b->isArray() && !interp.stackAt(0)->isNone() && (NameIs(name, "pop") || NameIs(name, "shift")))
        interp.stackAt(0)->Release();
    f->Release();
    self->Release();
    interp.targetStack().pop();
    b->Release();
    c->Release();
    return ok;
}

bool PushDictionaryByte(Interp& interp, Context& context)
{
    vurformat::Instruction ins;
    if (!ReadOperand(interp, context, ins))
        return false;
    const std::uint32_t index = context.source->image[ins.operandAt];
    // The index comes from the stream. With 10 entries, 9 is the last one accepted; with no
    // dictionary installed, every index ends the stream.
    if (!interp.dictionaryValues || index >= interp.dictionaryCount)
    {
        interp.abortStream(context, "dictionary entry " + std::to_string(index) + " past its " +
                                        std::to_string(interp.dictionaryCount) + " entries");
        return false;
    }
    return interp.stackPush(interp.dictionaryValues[index]);
}

// Expects the call's result on top and the variable's name below it, where the script pushed it
// before the call's own operands. The value is stored before the pop, which drops the stack's
// reference to it.
void SetResult(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    interp.setVariable(context.target, context.targetOverride, TextOf(interp.stackAt(1)).c_str(), interp.stackAt(0));
    interp.stackPop(2);
    interp.releasePoint();
}

} // namespace

namespace vurops
{

void CallMethod(Interp& interp, Context& context)
{
    Method(interp, context);
}

void CallMethodPop(Interp& interp, Context& context)
{
    // After a failed call there is no result, and popping one would take an operand that belongs
    // to something else.
    if (Method(interp, context))
    {
        interp.stackPop(1);
        interp.releasePoint();
    }
}

void CallMethodSetVar(Interp& interp, Context& context)
{
    if (Method(interp, context))
        SetResult(interp, context);
}

void DictCallMethodPop(Interp& interp, Context& context)
{
    // The dictionary entry lands on top of the stack, which makes it the method name of the call
    // that follows.
    if (PushDictionaryByte(interp, context))
        CallMethodPop(interp, context);
}

void DictCallMethodSetVar(Interp& interp, Context& context)
{
    if (PushDictionaryByte(interp, context))
        CallMethodSetVar(interp, context);
}

void NewObject(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    // The name is copied and the count read before the pop, which may free both values. The
    // arguments then lie on top, as _createObject needs them.
    const std::string name = TextOf(interp.stackAt(0));
    const int argc = interp.stackAt(1)->toInteger();
    interp.stackPop(2);
    PushCreated(interp, interp._createObject(context.target, context.targetOverride, name.c_str(), argc, true));
}

void NewMethod(Interp& interp, Context& context)
{
    if (!Need(interp, context, 3))
        return;
    const std::string name = TextOf(interp.stackAt(0));
    VurValue* holder = interp.stackAt(1);
    const int argc = interp.stackAt(2)->toInteger();
    // The class name is looked up from the holder, which must outlive the pop that drops the
    // stack's reference to it.
    holder->AddRef();
    interp.stackPop(3);
    VurValue* object = interp._createObject(holder, context.targetOverride, name.c_str(), argc, true);
    holder->Release();
    PushCreated(interp, object);
}

void Extends(Interp& interp, Context& context)
{
    if (!Need(interp, context, 2))
        return;
    VurValue* superclass = interp.stackAt(0);
    VurValue* subclass = interp.stackAt(1);
    // Needs a superclass with a member table and a script function as subclass. Anything else
    // leaves both as they are, and the operands are still popped.
    if (VurHashOf(superclass) && subclass->isScriptFunction())
    {
        VurValue* superPrototype = EnsurePrototype(superclass);
        VurValue* subPrototype = EnsurePrototype(subclass);
        if (superPrototype && subPrototype)
        {
            // Lets a nameless call on the subclass's prototype, a call to super, find the
            // superclass constructor.
            if (subPrototype->isPrototype())
                static_cast<VurPrototype*>(subPrototype)->SetSuperConstructor(superclass);
            superclass->SetHasClass(1);
            subclass->SetHasClass(1);
            // Joins the chains: a walk that reaches the subclass's prototype goes on to the
            // superclass's, which is how inherited members and InstanceOf find it.
            VurHashOf(subPrototype)->Set__Proto__(superPrototype);
        }
    }
    interp.stackPop(2);
}

void InstanceOf(Interp& interp, Context&)
{
    // Missing operands do not end the stream here: whatever is above the frame base is dropped and
    // undefined is the result.
    const int held = interp.stackCount() - interp.frameBase();
    if (held < 2)
    {
        interp.stackPop(held);
        interp.stackPush(gpUndefinedValue);
        return;
    }
    // The constructor is on top and the tested value below it.
    const bool is = VurIsObjectOfType(interp.stackAt(1), interp.stackAt(0));
    interp.stackPopAndPush(2, VurBoolean::Create(is ? 1 : 0));
}

void CastOp(Interp& interp, Context&)
{
    const int held = interp.stackCount() - interp.frameBase();
    if (held < 2)
    {
        interp.stackPop(held);
        interp.stackPush(gpUndefinedValue);
        return;
    }
    // The order is the reverse of InstanceOf: the object is on top and the constructor below. The
    // result is the object itself, not a copy, or undefined when it is not of that type.
    VurValue* object = interp.stackAt(0);
    interp.stackPopAndPush(2, VurIsObjectOfType(object, interp.stackAt(1)) ? object : gpUndefinedValue);
}

} // namespace vurops
