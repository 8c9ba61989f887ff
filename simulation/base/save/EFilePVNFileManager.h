// The file manager over the engine's file layer: the memory files of the
// resource files read and write host files below the folder given to
// SetRoot, and nowhere else. A name that could lead out of that folder (a
// ".." name, a link anywhere on the way) is refused.
#pragma once

#include "simulation/base/save/PVNFileManager.h"

class EFilePVNFileManager : public PVNFileManager
{
public:
    // False when `directory` is not a folder; the previous root then stays.
    // Every request fails while none is set.
    static bool SetRoot(const char* directory);

    PVNFile* OpenFile(const char* name, bool write) override;
    bool FileExists(const char* name) override;
    bool CreateFile(const char* name) override;
    bool DeleteFile(const char* name) override;
    void CloseFile(PVNFile* file) override;
};
