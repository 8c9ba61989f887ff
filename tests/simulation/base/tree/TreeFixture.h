// Small behaviour trees for the tests and benchmarks of the tree machine and
// the simulator: a builder that writes the tree record as object data holds
// it, a behaviour that owns built trees, an object class with a handful of
// primitives, and an object registry over a few such objects.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/cSimulator.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace treetest
{

// The primitives of TestObject.
enum Prim : short
{
    kSetLocal = 1,      // local[a] = b
    kAddLocal = 2,      // local[a] += b
    kLocalLess = 3,     // local[a] < b
    kWait = 4,          // waits a ticks, then true
    kCallTree = 5,      // runs tree a with argument b, answers its result
    kRaiseError = 6,    // sets error a, fails
    kStop = 7,          // stops the machine
    kParamToLocal = 8,  // local[b] = param[a]
    kTrue = 9,          // true
    kRunCheckTree = 10, // runs tree a as a check tree, answers its answer
    kPauseSimulator = 11,
    kRecordInMain = 12, // true; notes TreeTav::sInMainTav
    kNoteTick = 13,     // true; notes the simulator's tick count
    kDrawRandom = 14,   // true; draws from the simulator's generator
    kLogId = 15,        // true; appends the object's id to gRunLog
    kPushTree = 16,     // pushes tree a and answers true at once
};

inline std::vector<short> gRunLog;

inline constexpr int T = kTargetReturnTrue;
inline constexpr int F = kTargetReturnFalse;
inline constexpr int E = kTargetError;

struct NodeSpec
{
    short opcode;
    int trueTarget;
    int falseTarget;
    std::array<std::uint8_t, 16> operands{};
};

// A node whose operands are up to eight 16-bit values.
inline NodeSpec Node(short opcode, int t, int f, std::initializer_list<short> values = {})
{
    NodeSpec n{opcode, t, f, {}};
    int i = 0;
    for (short v : values)
    {
        WriteU16BE(n.operands.data() + 2 * i, static_cast<std::uint16_t>(v));
        ++i;
    }
    return n;
}

// A tree call whose operands are all 0xFF: the callee gets the defaults.
inline NodeSpec DefaultCall(short tree, int t, int f)
{
    NodeSpec n{tree, t, f, {}};
    n.operands.fill(0xFF);
    return n;
}

// A tree call whose four arguments are operands (scope, value) to evaluate.
inline NodeSpec EvaluatedCall(short tree, int t, int f, std::array<short, 4> values, std::array<signed char, 4> scopes)
{
    NodeSpec n{tree, t, f, {}};
    for (int i = 0; i < 4; ++i)
    {
        WriteU16BE(n.operands.data() + 2 * i, static_cast<std::uint16_t>(values[static_cast<std::size_t>(i)]));
        n.operands[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(scopes[static_cast<std::size_t>(i)]);
    }
    n.operands[12] = 4;
    return n;
}

struct TreeSpec
{
    std::vector<NodeSpec> nodes;
    std::uint8_t params = 0;
    std::uint8_t locals = 0;
    std::uint8_t type = 0;
    short structVersion = -32766; // counts as stored
    std::uint32_t versionWord = 1;
};

inline std::vector<std::uint8_t> BuildTree(const TreeSpec& spec)
{
    std::vector<std::uint8_t> data(12 + 20 * spec.nodes.size(), 0);
    WriteU16BE(data.data(), static_cast<std::uint16_t>(spec.structVersion));
    WriteU16BE(data.data() + 2, static_cast<std::uint16_t>(spec.nodes.size()));
    data[4] = spec.type;
    data[5] = spec.params;
    data[6] = spec.locals;
    WriteU32BE(data.data() + 8, spec.versionWord);
    for (std::size_t i = 0; i < spec.nodes.size(); ++i)
    {
        std::uint8_t* n = data.data() + 12 + 20 * i;
        WriteU16BE(n, static_cast<std::uint16_t>(spec.nodes[i].opcode));
        n[2] = static_cast<std::uint8_t>(spec.nodes[i].trueTarget);
        n[3] = static_cast<std::uint8_t>(spec.nodes[i].falseTarget);
        std::copy(spec.nodes[i].operands.begin(), spec.nodes[i].operands.end(), n + 4);
    }
    return data;
}

class TestBehavior : public Behavior
{
public:
    void Add(short id, const TreeSpec& spec) { AddRecord(id, BuildTree(spec)); }

    // A tree from its record as object data holds it, built elsewhere.
    void AddRecord(short id, std::vector<std::uint8_t> record)
    {
        Entry& e = mTrees[id];
        e.data = std::move(record);
        // The behaviour's own reference: a frame that outlives the behaviour
        // still gives back the reader it holds (and reads it no more).
        e.tree = TreeRef(new ObjectDataBehaviorTree);
        e.tree->AddRef();
        e.tree->SetTreeData(e.data.data(), static_cast<int>(e.data.size()), false);
        e.tree->SetTreeID(static_cast<unsigned short>(id));
    }

    int GetNodeRef(short tree, short node, BehaviorNode** out) override
    {
        auto it = mTrees.find(tree);
        if (it == mTrees.end() || node < 0 || node >= it->second.tree->GetNumNodes())
            return 0;
        *out = const_cast<BehaviorNode*>(it->second.tree->GetNode(static_cast<unsigned>(node)));
        return 1;
    }

    int GetTree(short tree, ObjectDataBehaviorTree** out, bool) override
    {
        auto it = mTrees.find(tree);
        if (it == mTrees.end())
            return 0;
        // The caller gets a reference of its own, as from the real behaviours.
        *out = it->second.tree.get();
        (*out)->AddRef();
        return 1;
    }

private:
    struct Release
    {
        void operator()(ObjectDataBehaviorTree* tree) const { tree->Release(); }
    };
    using TreeRef = std::unique_ptr<ObjectDataBehaviorTree, Release>;
    struct Entry
    {
        std::vector<std::uint8_t> data;
        TreeRef tree;
    };
    std::map<short, Entry> mTrees;
};

class TestObject : public SimObject
{
public:
    TestObject(short id, Behavior* behavior) : mId(id), mpBehavior(behavior) {}

    short GetID() const override { return mId; }
    Behavior* GetBehavior() override { return mpBehavior; }
    bool IsPerson() const override { return person; }
    short GetData(int index) const override { return index == 41 ? data41 : short{0}; }
    short GetDepreciationThreshold() const override { return threshold; }
    void ApplyDepreciation() override { ++depreciated; }
    SimObject* GetNext() const override { return next; }
    short GetTreeID(ObjEntryPoint entry) const override
    {
        auto it = entryTrees.find(entry);
        return it == entryTrees.end() ? 0 : it->second;
    }
    void RunTree(ObjEntryPoint entry, short argument, short* params) override
    {
        ranTrees.push_back({entry, argument, params ? params[0] : short{0}});
        short tree = GetTreeID(entry);
        if (tree != 0)
            RunCheckTree(mpBehavior, mId, tree, params);
    }
    void HandleError() override
    {
        ++handledErrors;
        ClearError();
        if (resetOnError != 0)
            Reset(mpBehavior, resetOnError);
    }
    void Error(short code) override { errors.push_back(code); }
    int InterpValue(short scope, short data, const short**, float**, short* out, short**) override
    {
        // Scope 1 reads a local of the current frame; every other scope is
        // the value itself, scaled so that a test sees it was evaluated.
        StackElem* frame = GetCurElem();
        if (scope == 1 && frame && data >= 0 && data < frame->numLocals)
            *out = frame->locals[data];
        else
            *out = static_cast<short>(data * 10);
        return 0;
    }

    int TryElement(StackElem* frame, short opcode, XPrimParam* operands) override
    {
        ++primitivesRun;
        short a = operands->GetShort(0);
        short b = operands->GetShort(1);
        switch (opcode)
        {
        case kSetLocal:
            if (a < 0 || a >= frame->numLocals)
                return Fail(9001);
            frame->locals[a] = b;
            return kPrimTrue;
        case kAddLocal:
            if (a < 0 || a >= frame->numLocals)
                return Fail(9001);
            frame->locals[a] = static_cast<short>(frame->locals[a] + b);
            return kPrimTrue;
        case kLocalLess:
            if (a < 0 || a >= frame->numLocals)
                return Fail(9001);
            return frame->locals[a] < b ? kPrimTrue : kPrimFalse;
        case kWait:
            if (frame->primitiveState == 0)
                frame->primitiveState = a + 1;
            return --frame->primitiveState > 0 ? kPrimWait : kPrimTrue;
        case kCallTree:
        {
            if (frame->primitiveState != 0)
                return GetLastResult() ? kPrimTrue : kPrimFalse;
            short args[4] = {b, 0, 0, 0};
            if (!Gosub(nullptr, args, a, false))
                return Fail(9002);
            frame->primitiveState = 1;
            return kPrimContinue;
        }
        case kRaiseError:
            return Fail(a);
        case kStop:
            return kPrimStop;
        case kParamToLocal:
            if (a < 0 || a >= frame->numParams || b < 0 || b >= frame->numLocals)
                return Fail(9001);
            frame->locals[b] = frame->params[a];
            return kPrimTrue;
        case kTrue:
            return kPrimTrue;
        case kRunCheckTree:
            return RunCheckTree(frame->behavior, frame->stackObject, a, nullptr) ? kPrimTrue : kPrimFalse;
        case kPauseSimulator:
            GetSimulator()->IncPause();
            return kPrimTrue;
        case kRecordInMain:
            inMainSeen.push_back(TreeTav::sInMainTav);
            return kPrimTrue;
        case kNoteTick:
            ticksSeen.push_back(GetSimulator() ? GetSimulator()->GetTicks() : -1);
            return kPrimTrue;
        case kDrawRandom:
            GetNextRandomNumber();
            return kPrimTrue;
        case kLogId:
            gRunLog.push_back(mId);
            return kPrimTrue;
        case kPushTree:
            return Gosub(nullptr, nullptr, a, false) ? kPrimTrue : Fail(9002);
        default:
            return Fail(9000);
        }
    }

    bool person = false;
    short data41 = 0;
    short threshold = 0;
    int depreciated = 0;
    SimObject* next = nullptr;
    std::map<ObjEntryPoint, short> entryTrees;
    struct Ran
    {
        ObjEntryPoint entry;
        short argument;
        short param0;
    };
    std::vector<Ran> ranTrees;
    std::vector<short> errors;
    std::vector<bool> inMainSeen;
    std::vector<int> ticksSeen;
    int primitivesRun = 0;
    int handledErrors = 0;
    short resetOnError = 0;

private:
    // As a primitive reports a fault: store the code, then tell the object.
    int Fail(short code)
    {
        SetError(code);
        Error(code);
        return kPrimError;
    }

    short mId;
    Behavior* mpBehavior;
};

// A registry over objects the test owns: ids index a flag word each.
class TestModule : public SimObjectModule
{
public:
    void Add(TestObject* object, bool simulated = true)
    {
        if (!mObjects.empty())
            mObjects.back()->next = object;
        mObjects.push_back(object);
        (object->IsPerson() ? persons : others).push_back(object);
        SetTavFlag(object->GetID(), kTavFlagSimulated, simulated);
    }
    const std::vector<SimObject*>& GetPersonList() override { return persons; }
    const std::vector<SimObject*>& GetSecondObjectList() override { return others; }
    SimObject* GetFirstObject() override { return mObjects.empty() ? nullptr : mObjects.front(); }
    bool GetTavFlag(int id, TavFlag flag) override { return (Word(id) & flag) != 0; }
    void SetTavFlag(int id, TavFlag flag, bool on) override { Word(id) = on ? (Word(id) | flag) : (Word(id) & ~flag); }
    int GetIdleStatus(int id) override { return Idle(id); }
    void SetIdleStatus(int id, int count) override { Idle(id) = count; }
    SimObject* GetObjectFromID(int id) override
    {
        for (TestObject* o : mObjects)
            if (o->GetID() == id)
                return o;
        return nullptr;
    }
    int GetNumObjects() override { return static_cast<int>(mObjects.size()); }
    void DayChanged() override { ++daysChanged; }

    std::vector<SimObject*> persons;
    std::vector<SimObject*> others;
    int daysChanged = 0;

private:
    // Flags and idle counts by id, grown on demand.
    int& Word(int id)
    {
        if (static_cast<std::size_t>(id) >= mFlags.size())
            mFlags.resize(static_cast<std::size_t>(id) + 1, 0);
        return mFlags[static_cast<std::size_t>(id)];
    }
    int& Idle(int id)
    {
        if (static_cast<std::size_t>(id) >= mIdle.size())
            mIdle.resize(static_cast<std::size_t>(id) + 1, 0);
        return mIdle[static_cast<std::size_t>(id)];
    }

    std::vector<TestObject*> mObjects;
    std::vector<int> mFlags;
    std::vector<int> mIdle;
};

// Installs a registry or services for one scope, so that a failing test
// never leaves the globals pointing at its dead fixtures.
class ScopedObjectModule
{
public:
    explicit ScopedObjectModule(SimObjectModule* module) { SetObjectModule(module); }
    ~ScopedObjectModule() { SetObjectModule(nullptr); }
    ScopedObjectModule(const ScopedObjectModule&) = delete;
    ScopedObjectModule& operator=(const ScopedObjectModule&) = delete;
};

class ScopedSimServices
{
public:
    explicit ScopedSimServices(const SimServices& services) { SetSimServices(services); }
    ~ScopedSimServices() { SetSimServices({}); }
    ScopedSimServices(const ScopedSimServices&) = delete;
    ScopedSimServices& operator=(const ScopedSimServices&) = delete;
};

} // namespace treetest
