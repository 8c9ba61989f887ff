// The base of every loaded resource: the manager whose map holds it, its id,
// a 16-bit reference count and the count of sub-resource references under
// way on the loader thread.
#pragma once

#include "foundation/io/EStorable.h"

#include <cstdint>

class EResourceManager;

// Passed with every reference drop; every value drops alike.
enum DelRefMode
{
    kDelRefDefault = 1,
};

class EResource : public EStorable
{
    ESTORABLE_DECLARE(EResource)

public:
    static constexpr std::int16_t kMaxRefs = INT16_MAX;
    static constexpr unsigned int kLoadedFlag = 0x80;
    static constexpr unsigned int kMaxResSize = 0xFFFFFFu;

    EResource() = default;
    ~EResource() override = default;

    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;
    virtual bool IsSafeToDelete() { return true; }
    // Called each time the resource enters a manager's map.
    virtual void Init() {}
    virtual void Refresh(EFile*) {}
    virtual void DelRefSubResources() {}
    virtual void AddRefSubResources() {}
    // Whether every sub-resource could be referenced without a load.
    virtual bool TryIncrementSubResources() { return true; }
    virtual void DetachClone() {}

    void AddRef();
    void DelRef();
    void Detach();

    int GetNumRefs() const { return mRefCount; }
    // The raw count, without the manager's lock. False (and no change) when
    // the count would leave its 16 bits.
    bool IncRefs();
    bool DecRefs();
    int GetBusyCount() const { return mBusyCount; }
    bool IncBusy();
    void DecBusy();

    EResourceManager* GetManager() const { return mpManager; }
    void SetManager(EResourceManager* manager) { mpManager = manager; }
    unsigned int GetResId() const { return mId; }
    void SetResId(unsigned int id) { mId = id; }
    // The upper 24 bits of the size-and-flags word.
    unsigned int GetResSize() const { return mSizeAndFlags >> 8; }
    // Sizes that do not fit 24 bits are kept at the largest that does.
    void SetResSize(unsigned int size);
    bool IsLoadedFlagSet() const { return (mSizeAndFlags & kLoadedFlag) != 0; }
    void SetLoadedFlag(bool loaded);
    unsigned short GetReadVersion() const { return m_typeInfo.GetReadVersion(); }
    // Resources are known by id alone; the name they write and hand on is
    // this placeholder.
    static const char* GetResName() { return kResName; }
    static constexpr const char* kResName = "N/A";

private:
    EResourceManager* mpManager = nullptr;
    unsigned int mId = 0;
    std::int16_t mRefCount = 1;
    std::int16_t mBusyCount = 0;
    unsigned int mSizeAndFlags = kLoadedFlag;
};

extern ETypeInfo* gpTypeInfo_EResource;
