// The script objects every movie builds on: the plain object with its flags
// word, the prototype object of script functions, the global scopes and the
// built-in function value.
#pragma once

#include "uiplayer/object/VurValueWithHash.h"

class VurArray;

class VurObject : public VurValueWithHash
{
public:
    static constexpr int kType = kVurObject;
    static constexpr std::uint32_t kInMainInstance = 1u << 22;
    static constexpr std::uint32_t kHasClass = 1u << 23;

    explicit VurObject(int type = kVurObject, std::int32_t tableSize = 8);
    static VurObject* Create() { return VurCreateGC<VurObject>(); }

    int GetHasClassFlag() const { return (mFlags & kHasClass) != 0; }
    void SetHasClassFlag(int hasClass) { mFlags = hasClass ? mFlags | kHasClass : mFlags & ~kHasClass; }
    bool getInMainInst() const { return (mFlags & kInMainInstance) != 0; }
    void setInMainInst(bool on) { mFlags = on ? mFlags | kInMainInstance : mFlags & ~kInMainInstance; }
    int InterfaceCount() const { return static_cast<int>(mFlags >> 24); }
    std::uint32_t Flags() const { return mFlags; }

    // Whether v is on this object's `__proto__` chain or among the
    // prototypes of the interfaces it implements.
    bool DoesImplementObject(const VurValue* v) const;
    // The interface list lives in the member table; its count in the flags.
    void SetImplementedObjects(VurArray* list, int count);
    VurArray* GetImplementedObjects(int* count) const;

    // The operations of a class built on the plain object.
    static VurValueOps ObjectOps();
    static void RegisterOps();

protected:
    std::uint32_t mFlags;
};

class VurPrototype : public VurValueWithHash
{
public:
    static constexpr int kType = kVurPrototype;

    VurPrototype();
    static VurPrototype* Create() { return VurCreateGC<VurPrototype>(); }

    VurValue* GetSuperConstructor() const { return mSuperConstructor; }
    void SetSuperConstructor(VurValue* value);

    static void RegisterOps();

private:
    VurValue* mSuperConstructor = nullptr;
};

// A built-in function: the this value, the argument count (the arguments are
// on the interpreter's operand stack), a value back.
using VurNativeFunctionPtr = VurValue* (*)(VurValue* thisValue, int argumentCount);

class VurNativeFunction : public VurObject
{
public:
    static constexpr int kType = kVurNativeFunction;

    explicit VurNativeFunction(VurNativeFunctionPtr function);
    static VurNativeFunction* Create(VurNativeFunctionPtr function) { return VurCreateGC<VurNativeFunction>(function); }
    VurNativeFunctionPtr Function() const { return mFunction; }

    static void RegisterOps();

private:
    VurNativeFunctionPtr mFunction;
};

// A native method cell of a built-in class: the function value is made on
// the first lookup, rooted and referenced once, and shared from then on.
VurNativeFunction* VurCachedMethod(VurNativeFunction*& cell, VurNativeFunctionPtr function);
// Gives up the cell's value (at shutdown).
void VurCleanMethod(VurNativeFunction*& cell);

class VurGlobal : public VurObject
{
public:
    static constexpr int kType = kVurGlobal;

    explicit VurGlobal(int type = kVurGlobal) : VurObject(type, 11) {}
    static VurGlobal* Create() { return VurCreateGC<VurGlobal>(); }

    VurValue* Lookup(const QZStringC& name) const { return Hash().Lookup(name); }
    bool Set(const QZStringC& name, VurValue* value) { return Hash().Set(name, value); }

    static void RegisterOps();
};

// The members the host adds to the global scope.
class VurGlobalExtensionObject : public VurGlobal
{
public:
    static constexpr int kType = kVurGlobalExtensionObject;

    VurGlobalExtensionObject() : VurGlobal(kVurGlobalExtensionObject) {}
    static VurGlobalExtensionObject* Create() { return VurCreateGC<VurGlobalExtensionObject>(); }
};

// The script-visible "_global" scope and the host's extension object, both
// rooted for the whole run.
extern VurGlobal* gpGlobalGlobalObject;
extern VurGlobalExtensionObject* gpGlobalExtensionObject;
// The prototype of the "object" constructor, which every function's own
// prototype chains to (both names point to it), and that of "movieclip";
// null until the built-in constructors exist.
extern VurValue* gpObjectPrototype;
extern VurValue* gpGlobalObjectPrototype;
extern VurValue* gpGlobalMovieclipPrototype;
// The shared "registerClass" function of every plain object; null until the
// class registration exists.
extern VurValue* gpObjRegistrationFunc;

// Installs the object classes' operations and makes the two global objects;
// after VurValueInitialize. False when the pool has no memory.
bool VurObjectsInitialize();
// Drops the global objects' roots and destroys every collected value.
void VurObjectsShutdown();
