// One load or unload request for one thing's display instance: a simulated
// object (ObjectStreamable) or a mid-distance lot object (MidLotStreamable).
// The request builds the new instance on the background thread, files it in
// the level and cross-fades it with the old one on the main thread, and
// tells its handles when it is done. The memory budget decides whether the
// heaps have room for the instance now.
#pragma once

#include <memory>
#include <vector>

class cXObject;
class EBaseInstance;
class EMidLotInstance;
class ITavInstance;
class MidLotObject;
class Streamable;

// Whoever wants to hear of finished requests.
class StreamableHandle
{
public:
    virtual void OnLoadCompleted(Streamable* streamable) = 0;
    virtual void OnUnLoadCompleted(Streamable* streamable) = 0;
    virtual ~StreamableHandle() = default;
};

class Streamable
{
public:
    enum eStreamableType : int
    {
        kObject = 0,
        kMidLotObject = 1,
    };
    enum eStreamOperation : unsigned int
    {
        kLoad = 1,
        kUnload = 2,
        kPerson = 4,
        kFade = 8,
        kDestroy = 16,
    };
    // A cross-fade lasts this many seconds.
    static constexpr float kFadeTime = 1.0f / 6.0f;

    Streamable(eStreamableType type, unsigned int operation) : mType(type), mOperation(operation) {}
    virtual ~Streamable() = default;
    Streamable(const Streamable&) = delete;
    Streamable& operator=(const Streamable&) = delete;

    // Background thread: whether the heaps have room for the instance now.
    virtual bool IsLoadingReady() { return true; }
    virtual void DoLoad() = 0;
    virtual void DoUnLoad() = 0;
    virtual void* GetStreamedObject() const = 0;
    // 0 most urgent to 4 least.
    virtual int GetPriority() = 0;
    // Requests with the same key stream the same thing.
    virtual void* GetStreamKey() const = 0;
    virtual void SetBaseInstance(EBaseInstance* instance) = 0;
    virtual EBaseInstance* GetBaseInstance() const = 0;
    virtual void DoPreLoad() {}
    virtual void DoPreUnload() {}
    virtual bool DoPostLoad(unsigned int /*stepCount*/) { return true; }
    virtual bool DoPostUnLoad(unsigned int /*stepCount*/) { return true; }

    eStreamableType GetType() const { return mType; }
    unsigned int GetOperation() const { return mOperation; }
    void SetOperation(unsigned int operation) { mOperation = operation; }
    bool HasOperation(eStreamOperation bit) const { return (mOperation & bit) != 0; }
    const std::vector<StreamableHandle*>& GetHandles() const { return mHandles; }
    unsigned int GetStepCount() const { return mStepCount; }
    unsigned int GetDeleteTryCount() const { return mDeleteTryCount; }
    float GetFade() const { return mFade; }
    bool IsLoadStarted() const { return mLoadStarted; }

    // Background thread: marks the load started and builds the instance.
    void Load()
    {
        MarkLoadStarted();
        DoLoad();
    }
    void MarkLoadStarted() { mLoadStarted = true; }
    // A load given up by the streamer's cancel and turned into an unload.
    void MarkCancelledLoad() { mCancelledLoad = true; }
    bool WasCancelledLoad() const { return mCancelledLoad; }
    void PreUnload() { DoPreUnload(); }
    // Main thread, once a frame until done; the handles hear of it then.
    bool PostLoad();
    bool PostUnLoad();
    void AddHandle(StreamableHandle* handle) { mHandles.push_back(handle); }
    void IncrementDeleteTryCount() { ++mDeleteTryCount; }
    // One frame of the cross-fade from the old instance to the new; true
    // when it is over.
    bool HandleFading(EBaseInstance* oldInstance, EBaseInstance* newInstance);
    // Passes the prepared instance and the fade to the request that
    // replaces this one.
    void SwitchInstanceForNewOwner(const std::shared_ptr<Streamable>& other);

protected:
    float mFade = 0.0f;

private:
    eStreamableType mType;
    unsigned int mOperation;
    std::vector<StreamableHandle*> mHandles;
    unsigned int mStepCount = 0;
    unsigned int mDeleteTryCount = 0;
    bool mLoadStarted = false;
    bool mCancelledLoad = false;
};

class ObjectStreamable : public Streamable
{
public:
    ObjectStreamable(cXObject* object, unsigned int operation) : Streamable(kObject, operation), mpObject(object) {}
    ~ObjectStreamable() override;

    bool IsLoadingReady() override;
    void DoLoad() override;
    void DoUnLoad() override;
    void* GetStreamedObject() const override { return mpObject; }
    int GetPriority() override;
    void* GetStreamKey() const override { return mpObject; }
    void SetBaseInstance(EBaseInstance* instance) override;
    EBaseInstance* GetBaseInstance() const override;
    void DoPreLoad() override;
    void DoPreUnload() override;
    bool DoPostLoad(unsigned int stepCount) override { return FinalizeStreamOperation(stepCount); }
    bool DoPostUnLoad(unsigned int stepCount) override;

    cXObject* GetObject() const { return mpObject; }
    ITavInstance* GetPrepared() const { return mpInstance; }

private:
    bool FinalizeStreamOperation(unsigned int stepCount);
    void SwitchObjectInstance();

    cXObject* mpObject;
    ITavInstance* mpInstance = nullptr;
};

class MidLotStreamable : public Streamable
{
public:
    MidLotStreamable(MidLotObject* object, unsigned int operation)
        : Streamable(kMidLotObject, operation), mpObject(object)
    {
    }
    ~MidLotStreamable() override;

    bool IsLoadingReady() override;
    void DoLoad() override;
    void DoUnLoad() override;
    void* GetStreamedObject() const override { return mpObject; }
    int GetPriority() override;
    void* GetStreamKey() const override { return mpObject; }
    void SetBaseInstance(EBaseInstance* instance) override;
    EBaseInstance* GetBaseInstance() const override;
    void DoPreLoad() override;
    void DoPreUnload() override;
    bool DoPostLoad(unsigned int stepCount) override { return FinalizeStreamOperation(stepCount); }
    bool DoPostUnLoad(unsigned int stepCount) override { return FinalizeStreamOperation(stepCount); }

    MidLotObject* GetObject() const { return mpObject; }
    EMidLotInstance* GetPrepared() const { return mpInstance; }

private:
    bool FinalizeStreamOperation(unsigned int stepCount);
    void SwitchObjectInstance();

    MidLotObject* mpObject;
    EMidLotInstance* mpInstance = nullptr;
};

// The room a new instance needs in the texture and model heaps.
class StreamableBudget
{
public:
    enum BudgetType : int
    {
        kTexture = 0,
        kModel = 1,
    };
    struct BudgetData
    {
        BudgetData(unsigned int freeKB, unsigned int blockKB)
            : freeMemory(freeKB * 1024u), largestBlock(blockKB * 1024u)
        {
        }
        unsigned int freeMemory;
        unsigned int largestBlock;
    };
    // The resource heap must keep more than this free for any request.
    static constexpr int kMinResourceFree = 1835008;

    StreamableBudget(BudgetData texture, BudgetData model) : mTexture(texture), mModel(model) {}

    // Background thread.
    bool IsBudgetValid() const;
    bool IsBudgetValidInHeap(BudgetType type, unsigned int heapFree, unsigned int largestBlock) const;
    // Marks the cached largest blocks stale (each background pass).
    static void ResetLargestFreeBlock();
    static void UpdateLargestFreeBlock();

    static const StreamableBudget& personBudget();
    static const StreamableBudget& objectBudget();
    static const StreamableBudget& buildingBudget();
    static const StreamableBudget& smallMidLotBudget();

    const BudgetData& GetTexture() const { return mTexture; }
    const BudgetData& GetModel() const { return mModel; }

private:
    BudgetData mTexture;
    BudgetData mModel;
};
