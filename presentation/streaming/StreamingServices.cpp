/*
 * Answers the streaming code's questions from the running engine: heap figures, the clock, the
 * background command thread and the simulated objects themselves. Callers reach it through one
 * current provider, which starts as a built-in default and can be replaced, so a replacement
 * overrides just the answers it needs. A missing heap or background thread gives zero, false or no
 * action instead of an error.
 */
#include "presentation/streaming/StreamingServices.h"

#include "engine/core/Background.h"
#include "engine/core/EClock.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/thread/QZThread.h"
#include "level/resource/MidLotObject.h"
#include "simulation/objects/object/cXObject.h"

StreamingServices::~StreamingServices() = default;

namespace
{
QZHeap* HeapOf(StreamingServices::HeapKind kind)
{
    switch (kind)
    {
    case StreamingServices::kTextureHeap:
        return TextureHeap();
    case StreamingServices::kModelHeap:
        return ModelHeap();
    case StreamingServices::kResourceHeap:
        return ResourceHeap();
    }
    // Reached only for a value outside the enumerators; both heap queries then report 0.
    return nullptr;
}

StreamingServices s_defaultServices;
StreamingServices* s_services = &s_defaultServices;
} // namespace

int StreamingServices::GetHeapFreeMemory(HeapKind kind)
{
    QZHeap* heap = HeapOf(kind);
    return heap ? heap->GetRuntimeFreeMem() : 0;
}

unsigned int StreamingServices::GetHeapLargestFreeBlock(HeapKind kind)
{
    QZHeap* heap = HeapOf(kind);
    return heap ? static_cast<unsigned int>(heap->GetLargestFreeBlock(false)) : 0u;
}

double StreamingServices::Now()
{
    return QTimer::RealTime();
}

bool StreamingServices::IsBackgroundThread()
{
    // Without a background thread this is false, so CancelAllLoadingRequest does not return early.
    return _pBackground && _pBackground->IsCallingThread();
}

bool StreamingServices::HasBackgroundCommand()
{
    return _pBackground && _pBackground->HasCommand();
}

bool StreamingServices::SendBackgroundCommand(BackgroundCmd* command)
{
    if (!_pBackground || !_pBackground->IsInitialised())
    {
        // Disposal goes through the command's own Delete. StreamerMgr's command does nothing
        // there, so it survives a refusal and its pass can run on the main thread.
        command->Delete();
        return false;
    }
    return _pBackground->SendCommand(command);
}

void StreamingServices::SetBackgroundPriority(int priorityIndex)
{
    // A pass run on the main thread for want of a background thread also comes here, and then
    // changes no priority.
    if (_pBackground && _pBackground->IsInitialised())
        _pBackground->SetPriority(priorityIndex);
}

void StreamingServices::YieldToBackground()
{
    QZ::Thread::ThreadSleep(0);
}

void StreamingServices::AwaitBackground(ESemaphore& passDone)
{
    // There is no timeout, and a leftover unit ends the wait early, so WaitForBackground checks
    // its pass count again after each return.
    passDone.Acquire(kWaitForever);
}

EVec3 StreamingServices::GetWorldPosition(cXObject* object)
{
    // Tile points cross the world's axes: a location's x runs along world y.
    const EVec3 location = object->GetLocationVec();
    // Location (3, 7, 1) becomes world (7, 3, 1); the height stays.
    return {location.y, location.x, location.z};
}

EVec3 StreamingServices::GetLocationVector(cXObject* object)
{
    // The call is virtual, so overriding GetWorldPosition changes this answer too.
    return GetWorldPosition(object);
}

bool StreamingServices::IsObjectInitDone(cXObject* object)
{
    return object->IsInitDone();
}

bool StreamingServices::IsPerson(cXObject* object)
{
    return object->IsPerson();
}

bool StreamingServices::IsVehicle(cXObject* object)
{
    return object->IsVehicle();
}

bool StreamingServices::IsShell(cXObject* object)
{
    return object->IsShell();
}

bool StreamingServices::IsPortal(cXObject* object)
{
    return object->IsPortal();
}

unsigned int StreamingServices::GetObjectGUID(cXObject* object)
{
    return object->GetGUID();
}

short StreamingServices::GetObjectData(cXObject* object, int field)
{
    return object->GetData(field);
}

void StreamingServices::SetObjectData(cXObject* object, int field, short value)
{
    object->SetData(field, value);
}

void StreamingServices::DestroySimObject(cXObject* object)
{
    object->DestroyObject();
}

unsigned int StreamingServices::CalcResourceId(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

cXObject* StreamingServices::GetNextLiveObject(cXObject* object)
{
    return object ? object->GetNextObject() : nullptr;
}

EMidLotInstance* StreamingServices::AllocMidLotInstance(MidLotObject* object, int lod)
{
    return MidLotObject::AllocMidLotInstance(*object, static_cast<MidLotObject::eMidLotLOD>(lod));
}

StreamingServices& GetStreamingServices()
{
    return *s_services;
}

void SetStreamingServices(StreamingServices* services)
{
    // Only the pointer is kept, so the caller owns the object and must keep it alive while
    // installed.
    s_services = services ? services : &s_defaultServices;
}
