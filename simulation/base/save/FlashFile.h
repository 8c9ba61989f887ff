// Whole files of the flash's home folder replaced safely: the new bytes go
// to a file of the same name in the flash's scratch folder, and only once
// every byte is written and the file closed does it move over the old one.
// A failure at any step (no space, a short write, a read-only folder) leaves
// the old file whole and says why, with the numbers.
#pragma once

#include "platform/nand/NAND.h"

#include <cstddef>
#include <cstdint>
#include <string>

class FlashReplacement
{
public:
    FlashReplacement() = default;
    FlashReplacement(const FlashReplacement&) = delete;
    FlashReplacement& operator=(const FlashReplacement&) = delete;
    // A replacement left before Commit takes its scratch file away.
    ~FlashReplacement();

    // False, with the reason, for a name that is not a plain file name of
    // the home folder or a scratch file that cannot be made.
    bool Begin(const char* name, std::string& why);
    // Every byte or a failure: a short count is a failure.
    bool Write(const void* data, std::uint32_t size, std::string& why);
    // The scratch file closed and moved over the old file.
    bool Commit(std::string& why);

    // A name with nothing that could lead out of the home folder: no folder
    // part, no "." or "..", short enough for the scratch path.
    static bool IsPlainName(const char* name);

private:
    void Abandon();

    std::string mName;
    std::string mStaged;
    NANDFileInfo mInfo;
    bool mOpen = false;
    std::uint32_t mWritten = 0;
};

// Copies one file of the home folder over another in pieces of `piece`
// bytes, only when the source holds exactly `expected` bytes; false with the
// reason otherwise, the target left as it was.
bool CopyFlashFile(const char* from, const char* to, std::uint32_t expected, std::uint32_t piece, std::string& why);
