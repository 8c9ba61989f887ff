#include "engine/resource/EResource.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/EString.h"
#include "foundation/text/Printf.h"

ESTORABLE_DEFINE(EResource, EStorable, 0);

void EResource::Read(EStream& stream)
{
    // Version 0 data carries a name that nothing uses.
    if (GetReadVersion() == 0)
    {
        EString name;
        stream >> name;
    }
}

void EResource::Write(EStream& stream)
{
    EString name(kResName);
    stream << name;
}

void EResource::Load(EFile& file)
{
    if (GetReadVersion() == 0)
    {
        EString name;
        file >> name;
    }
}

void EResource::AddRef()
{
    if (mpManager)
        mpManager->AddRef(this);
    else
        IncRefs();
}

void EResource::DelRef()
{
    if (mpManager)
    {
        mpManager->DelRef(this, kDelRefDefault);
        return;
    }
    if (mRefCount <= 0)
        return;
    if (--mRefCount == 0)
        SafeDelete();
}

void EResource::Detach()
{
    if (mpManager)
        mpManager->Detach(this);
}

bool EResource::IncRefs()
{
    if (mRefCount >= kMaxRefs)
    {
        Printf("EResource: reference count of %08x would overflow; reference refused\n", mId);
        return false;
    }
    ++mRefCount;
    return true;
}

bool EResource::DecRefs()
{
    if (mRefCount <= INT16_MIN)
        return false;
    --mRefCount;
    return true;
}

bool EResource::IncBusy()
{
    if (mBusyCount >= kMaxRefs)
    {
        Printf("EResource: busy count of %08x would overflow\n", mId);
        return false;
    }
    ++mBusyCount;
    return true;
}

void EResource::DecBusy()
{
    if (mBusyCount > 0)
        --mBusyCount;
}

void EResource::SetResSize(unsigned int size)
{
    if (size > kMaxResSize)
        size = kMaxResSize;
    mSizeAndFlags = (mSizeAndFlags & 0xFFu) | (size << 8);
}

void EResource::SetLoadedFlag(bool loaded)
{
    mSizeAndFlags = loaded ? (mSizeAndFlags | kLoadedFlag) : (mSizeAndFlags & ~kLoadedFlag);
}
