#include "simulation/base/save/PVNFileManager.h"

namespace
{
PVNFileManager* s_pvnFileManager = nullptr;
} // namespace

PVNFileManager* GetPVNFileManager()
{
    return s_pvnFileManager;
}

PVNFileManager* SetPVNFileManager(PVNFileManager* manager)
{
    PVNFileManager* previous = s_pvnFileManager;
    s_pvnFileManager = manager;
    return previous;
}
