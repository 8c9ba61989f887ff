// A bundle of resources of any type stored back to back in one file: loading
// it loads each through its own type's manager, straight from the dataset's
// file, and keeps one reference on each.
#pragma once

#include "engine/resource/EResourceFormats.h"
#include "engine/resource/EResourceManager.h"

#include <vector>

// Answers whether a dataset should load one of its resources.
using EDatasetFilter = bool (*)(unsigned int datasetId, unsigned int resourceId, void* data, int parameter);

class ERDataset : public EResource
{
    ESTORABLE_DECLARE(ERDataset)

public:
    static constexpr unsigned int kMagic = EFormats::kDatasets.magic;
    static constexpr unsigned int kVersion = EFormats::kDatasets.maxVersion;
    static constexpr unsigned int kNameSize = 128;
    static constexpr unsigned int kFolderNameSize = 32;

    struct ResourceInfo
    {
        unsigned int id;
        EResourceManager* manager;
        EResource* resource; // holds one reference, or null
    };

    ERDataset() = default;
    ~ERDataset() override;

    // EResource's own Load stays callable beside this one.
    using EResource::Load;
    // Reads the dataset of `size` bytes at the file's position; the file is
    // left at the end of what was read.
    bool Load(EFile* file, unsigned int size, EDatasetFilter filter, void* filterData, int filterParam);
    void DelRefSubResources() override;
    void AddRefSubResources() override;
    bool TryIncrementSubResources() override;
    void Deallocate();

    const std::vector<ResourceInfo>& GetResources() const { return mResources; }

private:
    std::vector<ResourceInfo> mResources;
};

class EDatasetManager : public EResourceManager
{
public:
    unsigned int GetPageSize() override { return 0x20000; }
    bool CanCache(EResource*) override { return false; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
    // Loads the dataset unless it is loaded, first freeing every manager's
    // unreferenced resources.
    void AddRefAsyncIfNotLoaded(const char* name);
    void SetLoadProgress(float progress) { mLoadProgress = progress; }
    float GetLoadProgress() const { return mLoadProgress; }
    // The filter every later dataset load asks; null loads everything.
    void SetFilter(EDatasetFilter filter, void* data, int parameter)
    {
        mpFilter = filter;
        mpFilterData = data;
        mFilterParam = parameter;
    }

private:
    EDatasetFilter mpFilter = nullptr;
    void* mpFilterData = nullptr;
    int mFilterParam = 0;
    // Written on the loader thread, read by the loading screens.
    volatile float mLoadProgress = -1.0f;
};

extern EDatasetManager _datasetman;
extern ETypeInfo* gpTypeInfo_ERDataset;
