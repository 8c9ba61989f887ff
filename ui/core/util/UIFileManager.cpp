#include "ui/core/util/UIFileManager.h"

#include "simulation/base/save/EFilePVNFileManager.h"

namespace
{
// Stateless, and never destroyed: a file may be closed after the statics go.
EFilePVNFileManager& TheManager()
{
    static EFilePVNFileManager* manager = new EFilePVNFileManager;
    return *manager;
}
} // namespace

namespace uicore
{

bool InstallFileManager(const char* discFolder)
{
    const bool rooted = discFolder && *discFolder && EFilePVNFileManager::SetRoot(discFolder);
    SetPVNFileManager(&TheManager());
    return rooted;
}

} // namespace uicore
