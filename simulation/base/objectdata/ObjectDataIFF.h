// Helpers of the readers that save into chunk files.
#pragma once

#include "simulation/base/chunk/MemoryHandle.h"

class iResFile;
class StringBuffer;

// Adds the block to the file and, when the file reports no error, writes it
// and updates the file. A refused block is freed rather than left to no one.
// True when the block was written.
bool AddAndWrite(iResFile* file, Memory::HandleNode* handle, int type, short id, const StringBuffer& name);
