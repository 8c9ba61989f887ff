/*
 * Looks archives up by name in a fixed table, ignoring case, and changes the thread's priority
 * only while the file system reports both of its hard-disk states as initialised.
 */
#include "engine/console/storage/HDDThread.h"

#include "foundation/io/ENgcFileSystem.h"
#include "foundation/text/QZStdCString.h"

HDDThread g_hddThread;

bool ArcFileInfo::CompareName(const char* other) const
{
    return name && other && QZ::StdC::Stricmp(name, other) == 0;
}

int HDDThread::GetArcIndex(const char* name) const
{
    for (int i = 0; i < kArchives; ++i)
    {
        if (mArchives[i].CompareName(name))
            return i;
    }
    return -1;
}

bool HDDThread::ArcIsCurrent(int index) const
{
    // A name GetArcIndex does not find arrives as -1 and answers false here.
    if (index < 0 || index >= kArchives)
        return false;
    return mArchives[index].IsUpToDate();
}

void HDDThread::SetPriorityHigh()
{
    if (_eorFileSys.HDDInitialized() && _eorFileSys.HDDTmpInitialized())
        SetPriority(kHighPriority);
}

void HDDThread::SetPriorityLow()
{
    if (_eorFileSys.HDDInitialized() && _eorFileSys.HDDTmpInitialized())
        SetPriority(kLowPriority);
}
