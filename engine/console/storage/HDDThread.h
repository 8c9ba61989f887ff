// The hook for copies of the archives on a hard-disk cache. This console has
// no such device: the thread is never started, no archive is ever recorded
// and the priority calls change nothing while the device is not ready.
#pragma once

#include "foundation/thread/EThread.h"

struct ArcFileInfo
{
    const char* name = nullptr;
    unsigned int valid = 0;
    unsigned int words[2] = {};
    bool upToDate = false;

    // False when either name is null.
    bool CompareName(const char* other) const;
    bool IsUpToDate() const { return name && valid != 0 && upToDate; }
};

class HDDThread : public EThread
{
public:
    static constexpr int kArchives = 32;
    static constexpr int kHighPriority = 6;
    static constexpr int kLowPriority = 3;

    HDDThread() = default;
    ~HDDThread() override = default;

    int GetArcIndex(const char* name) const;
    bool ArcIsCurrent(const char* name) const { return ArcIsCurrent(GetArcIndex(name)); }
    bool ArcIsCurrent(int index) const;
    void SetPriorityHigh();
    void SetPriorityLow();

private:
    ArcFileInfo mArchives[kArchives];
    bool mFlags[4] = {false, true, false, false};
    unsigned char mRecords[4][28] = {};
};

extern HDDThread g_hddThread;
