#include "ui/core/host/VurAuxLoads.h"

#include "engine/core/EApp.h"
#include "engine/formats/data/ERFlash.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "ui/core/host/VurAuxLayers.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "uiplayer/player/VurPlayer.h"

#include <cstdarg>
#include <cstring>
#include <string>

namespace
{

Queue<LoadingFlashItems, kVurLoadQueueItems> loadingQueue;
VurAuxLoadRecord* aFinishedLoads[kVurFinishedLoads] = {};
int nFinishedLoads = 0;
bool bVurAuxAsyncFlashLoadQueueEmpty = true;
float gWaitTimeoutSeconds = 10.0f;
VurAuxObserver gObserver = nullptr;
constexpr VurAnimLevelE kWaitLevels = ~0u;

const char* BaseName(const char* name)
{
    const char* base = name;
    for (const char* p = name; *p; ++p)
    {
        if (*p == '/' || *p == '\\')
            base = p + 1;
    }
    return base;
}

// A load that cannot go on once the player holds its layer slot: the record
// goes, the player's file is never completed, and the slot goes back when
// the player lets the file go.
void FailLoad(LoadingFlashItems& item, const char* why)
{
    if (why)
        VurAuxComplain("the movie \"%s\" is not loaded: %s", item.baseName.c_str(), why);
    delete item.record;
    item.record = nullptr;
}

// The oldest item's archive when it has arrived; null while it has not.
FlashBigFile* TakeArchive(const LoadingFlashItems& item)
{
    EResource* resource = _flashman.GetRef(item.resourceId);
    if (!resource)
        return nullptr;
    FlashBigFile* archive = static_cast<ERFlash*>(resource)->GetFlashBigData();
    _flashman.DelRef(resource, kDelRefDefault);
    return archive;
}

} // namespace

void VurAuxComplain(const char* format, ...)
{
    char line[512];
    std::va_list args;
    va_start(args, format);
    Vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    FaultPrintf("UI host: %s\n", line);
    VurAuxTell("%s", line);
}

bool VurAuxQueueLoad(const char* name, VurAuxLayerInfo* layer)
{
    if (!name)
        return false;
    VurFlushInputQueue();
    VurAuxCheckFlashLoadingForBeingDone();
    const char* base = BaseName(name);
    if (loadingQueue.Count() >= kVurLoadQueueItems)
    {
        VurAuxComplain("the movie \"%s\" is not loaded: %u loads are queued already", base, kVurLoadQueueItems);
        return false;
    }
    auto* record = new VurAuxLoadRecord;
    std::strncpy(record->name, name, sizeof(record->name) - 1);
    record->layer = layer;
    record->file = VurFindAnimationFile(name);
    LoadingFlashItems item;
    item.record = record;
    item.resourceId = EResourceManager::CalcId(base, true);
    item.baseName = base;
    const std::uint32_t id = item.resourceId;
    loadingQueue.Enqueue(std::move(item));
    _flashman.AddRefAsync(id);
    bVurAuxAsyncFlashLoadQueueEmpty = false;
    return true;
}

void VurAuxCheckFlashLoadingForBeingDone()
{
    while (!loadingQueue.IsEmpty())
    {
        LoadingFlashItems& item = loadingQueue.Peek(0);
        FlashBigFile* archive = TakeArchive(item);
        if (!archive)
            break;
        VurAuxLoadRecord* record = item.record;
        const std::string base = item.baseName;
        unsigned int imageSize = 0;
        unsigned int constantsSize = 0;
        const unsigned char* image = archive->GetDataSection((base + ".vur").c_str(), &imageSize);
        const unsigned char* constants = archive->GetDataSection((base + ".const").c_str(), &constantsSize);
        // The slot owns the archive from now on, whatever becomes of the
        // load: the player gives the slot back when it lets the movie go.
        VurAuxLayerInfo* layer = record->layer;
        layer->archive = archive;
        layer->image = image;
        if (!image)
            FailLoad(item, ("its archive has no \"" + base + ".vur\"").c_str());
        else if (!VurAuxPCEorGL_LoadGeometry(base.c_str(), layer))
            FailLoad(item, nullptr);
        else
        {
            record->image = image;
            record->imageSize = imageSize;
            record->constants = constants;
            record->constantsSize = constantsSize;
            if (nFinishedLoads < kVurFinishedLoads)
                aFinishedLoads[nFinishedLoads++] = record;
            item.record = nullptr;
            VurAuxTell("load %s: image %u bytes, constants %u bytes", base.c_str(), imageSize, constantsSize);
            VurAuxPCEorGL_FinishAsyncLoads();
            VurCallFunction("handleSWFLoadComplete", nullptr, nullptr, 1, base.c_str());
        }
        LoadingFlashItems done;
        loadingQueue.Dequeue(done);
    }
    if (loadingQueue.IsEmpty() && !bVurAuxAsyncFlashLoadQueueEmpty)
        bVurAuxAsyncFlashLoadQueueEmpty = true;
}

void VurAuxPCEorGL_FinishAsyncLoads()
{
    for (int i = 0; i < nFinishedLoads; ++i)
    {
        VurAuxLoadRecord* record = aFinishedLoads[i];
        VurCompleteAnimationAsyncLoad(record->file, record->image, record->imageSize, record->constants,
                                      record->constantsSize, record->layer);
        record->file.reset();
        delete record;
        aFinishedLoads[i] = nullptr;
    }
    nFinishedLoads = 0;
}

void VurAuxPCEorGL_LoadFile(const char* name)
{
    const char* root = _pApp ? _pApp->GetRootDirectory() : "";
    const std::string path = std::string(root && *root ? root : "/") + "data/" + "flash/" + name;
    VurLoadAnimation(path.c_str(), "_level0");
}

bool VurAuxPCEorGL_WaitOn(const char* name)
{
    if (!name)
        return false;
    VurAuxPCEorGL_AwaitMovie(name);
    // The limit counts the movie's own milliseconds, which this loop steps
    // one at a time: a host clock would not move under a scripted run's
    // frame clock, and the wait has to end the same way on every run.
    const auto limit = static_cast<std::uint32_t>(gWaitTimeoutSeconds * 1000.0f);
    for (std::uint32_t waited = 0; !VurAuxPCEorGL_FinishedFlashInit(); ++waited)
    {
        if (waited >= limit)
        {
            VurAuxComplain("the movie \"%s\" did not set \"%s_ready\" within %u ms of its time", name, name, limit);
            VurAuxPCEorGL_AwaitMovie(nullptr);
            return false;
        }
        // Archives asked for on this thread are only shown to it once the
        // loader's queue has been worked through.
        if (_pResLoader && !loadingQueue.IsEmpty())
            _pResLoader->FlushCommandQueue();
        VurAuxCheckFlashLoadingForBeingDone();
        VurUpdate(1, kWaitLevels);
    }
    VurAuxPCEorGL_AwaitMovie(nullptr);
    VurAuxTell("\"%s_ready\" seen", name);
    return true;
}

void VurAuxSetObserver(VurAuxObserver observer)
{
    gObserver = observer;
}

void VurAuxTell(const char* format, ...)
{
    if (!gObserver)
        return;
    char line[512];
    std::va_list args;
    va_start(args, format);
    Vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    gObserver(line);
}

void VurAuxSetWaitTimeout(float seconds)
{
    gWaitTimeoutSeconds = seconds;
}

bool GetVurAuxAsyncFlashLoadQueueEmpty()
{
    return bVurAuxAsyncFlashLoadQueueEmpty;
}

void SetVurAuxAsyncFlashLoadQueueEmpty(bool empty)
{
    bVurAuxAsyncFlashLoadQueueEmpty = empty;
}

std::uint32_t VurAuxLoadQueueCount()
{
    return loadingQueue.Count();
}

void VurAuxClearLoads()
{
    // The layer slots are the player's handles: its files give them back.
    LoadingFlashItems item;
    while (loadingQueue.Dequeue(item))
        delete item.record;
    loadingQueue.Clear();
    for (int i = 0; i < nFinishedLoads; ++i)
    {
        delete aFinishedLoads[i];
        aFinishedLoads[i] = nullptr;
    }
    nFinishedLoads = 0;
    bVurAuxAsyncFlashLoadQueueEmpty = true;
}
