// Script functions: a piece of a movie's bytecode with the scope it was
// defined in. The older definition form keeps its arguments as named
// locals; the register form keeps them, and the values its flags preload,
// in numbered registers; a bytecode block is a clip event's code run as a
// function. Locals live in a frame stack made on a call's first local write
// and chained to the frame stack of the enclosing call, so a function
// defined inside another still sees that call's locals after it returned.
//
// The registers of every active call share one block of fixed size: a
// call's registers start after its caller's highest written one. A register
// number from a movie is outside data: a read or write past the block is
// refused, and the caller ends the stream with the numbers.
#pragma once

#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/VurValueWithHash.h"
#include "uiplayer/value/QZStringC.h"

#include <cstdint>
#include <string>

struct VurStreamSource;
namespace vurhost
{
struct VurInitParmsT;
}

// The local variables of one running call.
class VurFrameStack : public VurValueWithHash
{
public:
    static constexpr int kType = kVurFrameStack;

    VurFrameStack(VurFrameStack* parent, std::int32_t capacity);
    static VurFrameStack* Create(VurFrameStack* parent, std::int32_t capacity)
    {
        return VurCreateGC<VurFrameStack>(parent, capacity);
    }
    VurFrameStack* Parent() const { return mParent; }

    static void RegisterOps();

private:
    VurFrameStack* mParent;
};

// The register-form flags, by bit number; only the preload bits are read.
enum VurDefinefunction2FlagsType : int
{
    kDF2PreloadThis = 0,
    kDF2SuppressThis = 1,
    kDF2PreloadArguments = 2,
    kDF2SuppressArguments = 3,
    kDF2PreloadSuper = 4,
    kDF2SuppressSuper = 5,
    kDF2PreloadRoot = 6,
    kDF2PreloadParent = 7,
    kDF2PreloadGlobal = 8,
};

// What a call saves at its set-up and gets back at its clean-up.
struct _VurScriptFunctionState
{
    VurFrameStack* frameStack = nullptr;
    int registerBase = 0;
};

class VurScriptFunctionBase : public VurObject
{
public:
    // A definition read from a movie's record, which stays in the image.
    struct Definition
    {
        const VurStreamSource* source = nullptr;
        std::uint32_t record = 0; // the record's offset in the image
        std::uint32_t body = 0;   // the first byte of the body
        std::uint32_t bodyLength = 0;
        std::uint32_t paramCount = 0;
        std::uint32_t params = 0; // the parameter array's offset
        std::uint16_t flags = 0;  // register form only
        // The dictionary in force where the function was defined.
        std::uint32_t dictionaryCount = 0;
        VurValue* const* dictionaryValues = nullptr;
    };

    // A definition (types 34 and 35): `parent` is the function running where
    // it is defined, if any; `clip` the target it is defined on.
    VurScriptFunctionBase(int type, VurScriptFunctionBase* parent, const Definition& definition, VurValue* clip);
    // The same function for another clip: the parent scope, the prototype
    // and the record are shared.
    VurScriptFunctionBase(VurScriptFunctionBase* source, VurValue* clip);
    // A bytecode block (type 36), run for a clip's event.
    VurScriptFunctionBase(const Definition& definition, const char* name, VurValue* clip,
                          VurScriptFunctionBase* parent);

    static VurScriptFunctionBase* CreateFunction1(VurScriptFunctionBase* parent, const Definition& definition,
                                                  VurValue* clip);
    static VurScriptFunctionBase* CreateFunction2(VurScriptFunctionBase* parent, const Definition& definition,
                                                  VurValue* clip);
    static VurScriptFunctionBase* CreateByteCodeBlock(const Definition& definition, const char* name, VurValue* clip,
                                                      VurScriptFunctionBase* parent);
    // A new function of the same kind for another clip; null for a block.
    VurScriptFunctionBase* Duplicate(VurValue* clip);

    std::string GetName() const;
    int GetNumArguments() const;
    std::uint32_t GetByteCodeBase() const { return mDefinition.body; }
    std::uint32_t GetByteCodeSize() const { return mDefinition.bodyLength; }
    const Definition& GetDefinition() const { return mDefinition; }
    const VurStreamSource* Source() const { return mDefinition.source; }
    VurValue* ScopeClip() const { return mScopeClip; }
    VurFrameStack* ParentScope() const { return mParentScope; }
    std::uint16_t FrameSizeHint() const { return mFrameSizeHint; }
    bool getDF2Flag(int bit) const { return (mDefinition.flags >> bit) & 1u; }

    // Whether the clip the function belongs to is still there; a function
    // whose clip or movie went yields undefined from then on.
    bool IsLive() const
    {
        return mDefinition.source != nullptr && mScopeClip != nullptr && !mScopeClip->isNone() &&
               mScopeClip->getVtblIndex() != kVurCIHNone;
    }
    void Detach();
    // For a call that runs the function on another clip for its duration
    // (a super call on a clip); gives the previous clip back, referenced.
    VurValue* ReplaceScopeClip(VurValue* clip);

    // Call set-up and clean-up around the body's run; false, with the
    // reason, when a preload does not fit the register block.
    bool SetupBeforeExecution(_VurScriptFunctionState& state, VurValue* target, VurValue* thisValue,
                              std::string& reason);
    // Argument i; false, with the reason, for a register outside the block.
    bool SetArgument(VurValue* value, int index, std::string& reason);
    void CleanupAfterExecution(_VurScriptFunctionState& state);
    // A function is defined inside this one's running call: its frame stack
    // must exist to become the new function's scope.
    void CreatingNestedFunction();
    // The running call's frame stack, made on its first local.
    VurFrameStack* CreateFrameStack();
    // The running call's locals: a null value unsets; false when no frame
    // stack could be made.
    bool SetInLocalScope(const QZStringC& name, VurValue* value);
    bool ExistsInLocalScope(const QZStringC& name) const;
    // The frames this function sees, innermost outwards: the value of the
    // first that holds the name, null for none; the set changes only a frame
    // that holds it and tells whether one did.
    VurValue* GetInScopeChain(const QZStringC& name) const;
    bool SetWhereExistsInScopeChain(const QZStringC& name, VurValue* value);
    // The dictionary in force where the function was defined.
    struct ConstantPool
    {
        std::uint32_t count = 0;
        VurValue* const* values = nullptr;
    };
    ConstantPool GetConstantPool() const { return {mDefinition.dictionaryCount, mDefinition.dictionaryValues}; }

    // The shared call state.
    static VurFrameStack* spFrameStack;
    static bool InitializeStaticData(const vurhost::VurInitParmsT& parms);
    static void ShutdownStaticData();
    static int PushStaticData();
    static void PopStaticData(int saved);
    // Register i of the running call; null when it lies past the block.
    static VurValue* GetRegisterValue(int i);
    static bool SetRegisterValue(int i, VurValue* value);
    static int RegisterBlockSize() { return snRegisterBlockSize; }
    static int RegisterFrameBase() { return snRegBlockCurrentFrameBase; }
    static int RegisterFrameCount() { return snRegBlockCurrentFrameCount; }
    // Why register i of the running call cannot be had.
    static std::string RegisterRefusal(long long i);

    // Detaches every function read from `source`, whose movie is going.
    static void ForgetSource(const VurStreamSource* source);

    // How a function holds the root movie of the clip it is defined in, so
    // that an unloaded movie waits while its functions live: `take` gives
    // the root (referenced, its function count raised) for a clip, `give`
    // undoes that. The display tree installs them; without them a function
    // holds no root.
    struct RootHooks
    {
        VurValue* (*take)(VurValue* clip) = nullptr;
        void (*give)(VurValue* root) = nullptr;
    };
    static void SetRootHooks(const RootHooks& hooks);
    VurValue* RootAnimation() const { return mRootAnimation; }
    // The slot through which the function holds its count on its root.
    VurValue** RootAnimationSlot() { return &mRootAnimation; }
    // Gives up the root held and takes the one of the clip given.
    void RebindRoot(VurValue* clip);

    static void RegisterOps();

private:
    void Bind(VurValue* clip);
    // Register r (1 and up) of the preloads; false past the block.
    static bool Preload(int& r, VurValue* value, std::string& reason);
    VurFrameStack* LocalFrame();

    void GiveRoot();

    VurValue* mScopeClip = nullptr;
    VurValue* mRootAnimation = nullptr;
    VurFrameStack* mParentScope = nullptr;
    std::uint16_t mFrameSizeHint = 0;
    Definition mDefinition;
    QZStringC mBlockName;

    static RootHooks sRootHooks;
    static VurValue** spRegBlockBase;
    static int snRegisterBlockSize;
    static int snRegBlockCurrentFrameBase;
    static int snRegBlockCurrentFrameCount;
};

// The two definition forms: the older one, whose arguments are named
// locals, and the register form. Each keeps the target it is defined on as
// its owning holder, that holder's root movie (level 0's for a target that
// is no holder) and the parent call's frame stack.
class VurScriptFunction1 : public VurScriptFunctionBase
{
public:
    static constexpr int kType = kVurScriptFunction1;
    VurScriptFunction1(VurScriptFunctionBase* parent, const Definition& record, VurValue* target)
        : VurScriptFunctionBase(kType, parent, record, target)
    {
    }
};

class VurScriptFunction2 : public VurScriptFunctionBase
{
public:
    static constexpr int kType = kVurScriptFunction2;
    VurScriptFunction2(VurScriptFunctionBase* parent, const Definition& record, VurValue* target)
        : VurScriptFunctionBase(kType, parent, record, target)
    {
    }
};

// Sets a call's local (inside a function: its frame stack, made first).
bool VurSetInLocalScope(VurScriptFunctionBase* function, const QZStringC& name, VurValue* value);
