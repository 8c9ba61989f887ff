// The one interpreter that runs every action stream of every movie: a stack
// machine over script values, each instruction dispatched through a table
// of 185 entries. A stream comes from outside (a movie file), so whatever
// it asks of the stacks is checked: a push past a stack's capacity, an
// invalid opcode or an operand outside the image ends the stream with an
// error traced to the host, and the player goes on.
#pragma once

#include "uiplayer/format/VurMovie.h"
#include "uiplayer/value/QZStringC.h"

#include <cstdint>
#include <string>

class VurValue;
class VurMovieValues;
class VurScriptFunctionBase;
namespace vurhost
{
struct VurInitParmsT;
}

// A value stack of fixed capacity; Push refuses past it. The operand stack
// is one; the context stacks add the single pop their users call.
template <class T>
class VurBasePtrStack
{
public:
    bool Initialize(int capacity);
    void Shutdown();
    // Stores v with a reference; false, with nothing stored, when full.
    bool Push(T* value);
    bool PushNoInc(T* value);
    // The value i places below the top (0 is the top); null past the bottom.
    T* At(int i) const;
    T* Top() const { return At(0); }
    // Releases the n top values when the stack holds n, else does nothing.
    void Pop(int n);
    void SafePop(int n)
    {
        if (n > 0)
            Pop(n);
    }
    void PopNoDec()
    {
        if (mCount > 0)
            --mCount;
    }
    // Replaces the n top values by v (referenced); nothing when fewer than n.
    void PopAndPush(int n, T* value);
    int Count() const { return mCount; }
    int Capacity() const { return mCapacity; }

private:
    int mCount = 0;
    int mCapacity = 0;
    T** mValues = nullptr;
};

template <class T>
class VurValuePtrStack : public VurBasePtrStack<T>
{
public:
    // Releases and removes the top; nothing on an empty stack.
    void pop() { this->Pop(1); }
};

extern template class VurBasePtrStack<VurValue>;

// Where a stream's bytes and its pushed items come from.
struct VurStreamSource
{
    vurformat::Block image;
    const VurMovieValues* values = nullptr;
};

struct LocalContextT
{
    std::uint32_t programCounter = 0; // offset in the image of the next byte
    VurValue* target = nullptr;
    VurValue* targetOverride = nullptr;
    std::uint32_t overrideEnd = 0;
    VurValue* superValue = nullptr;
    bool stop = false;
    void* charInst = nullptr;
    // What the run reads from; the end of a bounded stream.
    const VurStreamSource* source = nullptr;
    std::uint32_t end = 0;
    bool bounded = false;
    std::uint8_t lastOpcode = 0;
};

class VurActionInterpreter;
using VurActionHandler = void (*)(VurActionInterpreter& interp, LocalContextT& context);

// The kind of each opcode's entry.
enum class VurOpcodeEntry : std::uint8_t
{
    kInvalid, // no entry: the stream ends with an error
    kEmpty,   // the shared handler that does nothing
    kHandler,
};

class VurActionInterpreter
{
public:
    static constexpr int kTableSize = 185;
    static const VurActionHandler sGlobalTable[kTableSize];
    static VurOpcodeEntry EntryOf(std::uint8_t opcode);
    // The handlers of the opcodes that act on clips and timelines come with
    // the display tree, which installs them at its start-up (null puts one
    // back); until then such an opcode ends its stream with an error.
    static void SetClipHandler(std::uint8_t opcode, VurActionHandler handler);
    static VurActionHandler ClipHandler(std::uint8_t opcode);

    bool initialize(const vurhost::VurInitParmsT& parms);
    void shutdown();

    // Runs one stream from `stream` (an image offset). Nested runs (try
    // blocks, calls) go as deep as the other stacks' capacity; one past it
    // ends the stream with an error. A length of -1 is a
    // top-level stream, one of 0 or more bounds it and leaves one result on
    // the stack. Returns the program counter at exit.
    std::uint32_t runStream(const VurStreamSource& source, std::uint32_t stream, VurValue* target, int length,
                            void* charInst);

    // Splits a path into its owner and leaf (false when it names no owner).
    bool getContext(VurValue* context, VurValue* override, const char* path, VurValue*& owner, std::string& leaf,
                    bool& absolute);
    // The object a path names (the context for an empty one), or null when
    // it names nothing with members.
    VurValue* getObject(VurValue* context, VurValue* override, const char* path);
    // A holder or an object gives itself, a text the object its path names;
    // anything else null.
    VurValue* valueToObject(VurValue* context, VurValue* override, VurValue* value);
    // Sets into target the variables the host answers for url (its second
    // entry without one), read as "name=value" pairs joined by '&' and
    // decoded as unescape decodes.
    void loadVariables(VurValue* target, VurValue* override, const char* url);
    // Never null: undefined when nothing has the name. With the scope chain,
    // a running function's locals and those of the calls it was defined in
    // come before the owner's members; a plain name is taken whole.
    VurValue* getVariable(VurValue* context, VurValue* override, const char* name, bool useScopeChain = true,
                          bool plainName = false);
    // A null value deletes; false when the path names no object to hold it.
    // A local assignment inside a function goes to the call's own frame.
    bool setVariable(VurValue* context, VurValue* override, const char* name, VurValue* value, bool nonLocal = true,
                     bool useScopeChain = true, bool plainName = false);

    // Calls a function value with its argc arguments on the operand stack,
    // the first on top, and leaves exactly one result in their place (none
    // when a throw is pending or the stream was ended). Anything but a
    // function gives undefined.
    void callFunction(VurValue* thisObject, VurValue* function, int argc, VurValue* superObject);
    // For native code (a native's callback such as a sort's comparator, a
    // clip's frame or event code started by the host): calls a script or
    // native function with `arguments` in order, the first at index 0, and
    // returns its result with one reference the caller gives back; the
    // undefined value when the call threw or failed. Inside a running
    // script a throw stays pending and unwinds the script that called the
    // native; from the host (nothing running) the call is an action of its
    // own: an error is traced, a throw is dropped, the registers are left
    // as they were.
    VurValue* callFunctionValue(VurValue* thisObject, VurValue* function, int argc, VurValue* const* arguments);
    // Constructs an object of the class the name resolves to (looked up from
    // the context), running the constructor with the argc arguments on the
    // stack when asked; the object carries one reference the caller gives
    // back. Null, with the arguments popped, when the name names no class.
    VurValue* _createObject(VurValue* context, VurValue* override, const char* className, int argc,
                            bool callConstructor);
    // A clip's dotted path ("_level0.menu") and its slash path ("/menu", "/"
    // for level 0); the empty text for a value that is no clip.
    void getName(VurValue* clip, QZStringC& text);
    void getName2(VurValue* clip, QZStringC& text);
    // Duplicates the clip the value names at the depth (already offset),
    // named by the name value's text, its members set from the init object
    // when one is given; undefined when the value names no clip with a
    // parent.
    VurValue* _doCloneSprite(VurValue* context, VurValue* override, VurValue* clip, VurValue* name, std::int32_t depth,
                             VurValue* initObject);
    // Ends every running stream with the reason.
    void abortCalls(const std::string& reason);
    // Around a run the host starts: set the register block aside, then give
    // it back and drop a throw nothing caught.
    int PrepareForExecution();
    void CleanupAfterExecution(int token);

    // The script function whose body runs, null at top level.
    VurScriptFunctionBase* currentFunction() const { return mCurrentFunction; }
    // A running call's local: made in its frame stack.
    bool setLocal(const char* name, VurValue* value);
    // Whether a running call's frame holds the name.
    bool hasLocal(const char* name) const;

    // The operand stack's operations; a refused push ends the running stream.
    bool stackPush(VurValue* value);
    bool stackPushNoInc(VurValue* value);
    VurValue* stackAt(int i) const { return mOperands.At(i); }
    void stackPop(int n) { mOperands.Pop(n); }
    void stackSafePop(int n) { mOperands.SafePop(n); }
    void stackPopAndPush(int n, VurValue* value) { mOperands.PopAndPush(n, value); }
    void stackPopNoDec() { mOperands.PopNoDec(); }
    bool stackPushIndirect(VurValue* value);
    int stackCount() const { return mOperands.Count(); }
    // Whether the top n operands are there above the frame base.
    bool hasOperands(int n) const { return mOperands.Count() - mFrameBase >= n; }

    // The running stream ends with this error, traced to the host.
    void abortStream(LocalContextT& context, const std::string& reason);
    bool aborted() const { return mAborted; }
    // The last error's text, empty when the last run ended cleanly.
    const std::string& lastError() const { return mLastError; }

    // A pending throw unwinds every nested run until a Try takes it.
    void throwValue(VurValue* value);
    bool hasThrownValue() const { return mThrown != nullptr; }
    bool doUnwindStack() const { return hasThrownValue(); }
    VurValue* thrownValue() const { return mThrown; }
    void clearThrownValue();

    // Releases the queued values when the operand stack is empty.
    void releasePoint();

    // Forgets the installed dictionary, whose values belong to the movie that
    // defined it (before that movie's values go).
    void forgetDictionary()
    {
        dictionaryCount = 0;
        dictionaryValues = nullptr;
    }

    // Most instructions a top-level run may take before it is ended with an
    // error; 0, the player's own setting, sets no limit. For harnesses that
    // run streams from outside, where a branch may loop for ever.
    std::uint64_t stepLimit = 0;

    int frameBase() const { return mFrameBase; }
    VurValuePtrStack<VurValue>& targetStack() { return mTargets; }
    VurValuePtrStack<VurValue>& thisStack() { return mThis; }
    VurValuePtrStack<VurValue>& constructionStack() { return mConstruction; }
    // How deep runs are nested now (0: nothing runs).
    int runDepth() const { return mRunDepth; }
    bool shuttingDown = false;

    // The dictionary DefineDictionary installed.
    std::uint32_t dictionaryCount = 0;
    VurValue* const* dictionaryValues = nullptr;

private:
    VurBasePtrStack<VurValue> mOperands;
    VurValuePtrStack<VurValue> mThis;
    VurValuePtrStack<VurValue> mTargets;
    VurValuePtrStack<VurValue> mConstruction;
    int mFrameBase = 0;
    std::uint64_t mSteps = 0;
    int mRunDepth = 0;
    VurValue* mThrown = nullptr;
    VurScriptFunctionBase* mCurrentFunction = nullptr;
    bool mAborted = false;
    std::string mLastError;
};

extern VurActionInterpreter gVurActionInterpreter;
// The player's millisecond clock, which GetTimer reads; the frame driver
// advances it.
extern std::int32_t gnCurTick;

// How the interpreter names clips of the display tree: "_root", "_parent"
// and "_level0" to "_level24" seen from self, null for none. The display
// tree installs it at its start-up.
using VurDisplayTreeNames = VurValue* (*)(VurValue* self, const char* name);
void VurSetDisplayTreeNames(VurDisplayTreeNames resolver);
// Where loadMovie, unloadMovie and the URL opcodes send a movie's name
// (empty to unload) and the dotted path of the clip it goes into; nothing is
// loaded while it is null.
using VurMovieLoader = void (*)(const char* name, const char* target);
extern VurMovieLoader gVurMovieLoader;
// The text without a trailing ".swf" (any letter case); false when it had none.
bool VurRemoveMovieSuffix(std::string& url);

// The dot-form path of a clip, for TargetPath; installed with the names.
using VurClipPathNamer = std::string (*)(VurValue* clip);
void VurSetClipPathNamer(VurClipPathNamer namer);
// The slash-form path, and a clip's duplicate (null when it has no parent),
// installed with them.
void VurSetClipSlashNamer(VurClipPathNamer namer);
using VurClipCloner = VurValue* (*)(VurValue* source, const char* name, std::int32_t depth, VurValue* initObject);
void VurSetClipCloner(VurClipCloner cloner);

// Whether script text names a movie by its base name alone: no folder
// separator, drive or "..", so a script can reach no other file.
bool VurIsMovieBaseName(const std::string& name);
