// The file manager over the engine's file layer: the memory files of the
// resource files read and write host files below the folder given to
// EHostFile::SetRoot, and nowhere else.
#pragma once

#include "simulation/base/save/PVNFileManager.h"

class EFilePVNFileManager : public PVNFileManager
{
public:
    PVNFile* OpenFile(const char* name, bool write) override;
    bool FileExists(const char* name) override;
    bool CreateFile(const char* name) override;
    bool DeleteFile(const char* name) override;
    void CloseFile(PVNFile* file) override;
};
