/*
 * Builds the value model in dependency order and takes it down again, with the release list
 * existing before the first shared value and outliving the last. A failed start runs the full
 * shutdown.
 */
#include "uiplayer/value/VurValueSystem.h"

#include "uiplayer/value/StringPool.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValue.h"

bool VurValueInitialize(const VurValueParams& params)
{
    VurRegisterSimpleValueOps();
    VurString::RegisterOps();
    if (!gpValuesToRelease)
        gpValuesToRelease = VurValueVector::Create(params.releaseListCapacity);
    VurLookup::s_nMaxLookups = params.maxLookups;
    VurRegister::s_nMaxRegisters = params.maxRegisters;
    // The chain stops at the first failure, so shutdown may meet parts that were not started.
    const bool ok = gpValuesToRelease && StringPool::Initialize(params.stringPoolBuckets) && VurNone::Initialize() &&
                    VurBoolean::Initialize() && VurLookup::Initialize() && VurRegister::Initialize();
    if (!ok)
    {
        VurValueShutdown();
        return false;
    }
    // The shared values were queued as they were made; they stay.
    VurReleaseQueuedValues();
    return true;
}

void VurReleaseQueuedValues()
{
    if (gpValuesToRelease)
        gpValuesToRelease->ReleaseValues();
}

void VurClearRecycledValues()
{
    VurFloat::ClearPool();
    VurInteger::ClearPool();
    StringPool::ClearTemporaryPool();
}

void VurValueShutdownRemaining()
{
    VurRegister::Shutdown();
    VurLookup::Shutdown();
    VurBoolean::Shutdown();
    VurNone::Shutdown();
}

void VurValueShutdown()
{
    VurReleaseQueuedValues();
    StringPool::Teardown();
    // Drains again for values queued while the string pool came down.
    VurReleaseQueuedValues();
    VurValueShutdownRemaining();
    // Runs after the destroying steps, whose values may have landed on the free lists.
    VurClearRecycledValues();
    VurValueVector::Destroy(gpValuesToRelease);
    // Lets a later start create a new list.
    gpValuesToRelease = nullptr;
}
