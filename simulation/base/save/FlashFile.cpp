/*
 * Stages a new file in the scratch folder and moves it into the home folder once its length has
 * been read back and agrees. The calls go Begin, then Write as often as needed, then Commit, with
 * mOpen, mStaged and mWritten carrying the state between them. A failed step leaves nothing
 * staged, so the object can take another Begin. CopyFlashFile sends a source file down the same
 * path piece by piece.
 */
#include "simulation/base/save/FlashFile.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr const char* kScratchFolder = "/tmp/";

std::string Result(const char* what, const std::string& name, std::int32_t result)
{
    return std::string(what) + " " + name + " answered " + std::to_string(result);
}

} // namespace

bool FlashReplacement::IsPlainName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    if (std::strpbrk(name, "/\\") != nullptr)
        return false;
    // The scratch prefix has 5 characters and the sum must stay below NAND_MAX_PATH to leave room
    // for the terminator, so a name may have at most NAND_MAX_PATH - 6 characters.
    return std::strlen(kScratchFolder) + std::strlen(name) < static_cast<std::size_t>(NAND_MAX_PATH);
}

FlashReplacement::~FlashReplacement()
{
    Abandon();
}

// mOpen and mStaged are tested apart, since a file can be staged with its handle already closed,
// as in Commit. Both are cleared, so a second call, or the destructor after a good Commit, does
// nothing.
void FlashReplacement::Abandon()
{
    if (mOpen)
        NANDClose(&mInfo);
    mOpen = false;
    if (!mStaged.empty())
        NANDDelete(mStaged.c_str());
    mStaged.clear();
}

bool FlashReplacement::Begin(const char* name, std::string& why)
{
    Abandon();
    if (!IsPlainName(name))
    {
        why = std::string("the file name \"") + (name ? name : "") + "\" is not a plain name of the home folder";
        return false;
    }
    mName = name;
    mWritten = 0;
    const std::string staged = std::string(kScratchFolder) + name;
    // A scratch file a failed earlier run left behind is no one's.
    NANDDelete(staged.c_str());
    if (std::int32_t result = NANDCreate(staged.c_str(), NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE, 0);
        result != NAND_RESULT_OK)
    {
        why = Result("creating", staged, result);
        return false;
    }
    // Set only after the create worked, so that a failed create leaves Abandon nothing to delete.
    mStaged = staged;
    if (std::int32_t result = NANDOpen(mStaged.c_str(), &mInfo, NAND_ACCESS_WRITE); result != NAND_RESULT_OK)
    {
        why = Result("opening", mStaged, result);
        Abandon();
        return false;
    }
    mOpen = true;
    return true;
}

bool FlashReplacement::Write(const void* data, std::uint32_t size, std::string& why)
{
    if (!mOpen)
    {
        why = "nothing is open for writing";
        return false;
    }
    const std::int32_t result = NANDWrite(&mInfo, data, size);
    // A negative answer is an error code and is tested before the cast, which would turn -1 into
    // 4294967295.
    if (result < 0 || static_cast<std::uint32_t>(result) != size)
    {
        // The message is built before Abandon, which empties mStaged.
        why = "writing " + std::to_string(size) + " bytes at " + std::to_string(mWritten) + " of " + mStaged +
              " answered " + std::to_string(result);
        Abandon();
        return false;
    }
    mWritten += size;
    return true;
}

bool FlashReplacement::Commit(std::string& why)
{
    if (!mOpen)
    {
        why = "nothing is open for writing";
        return false;
    }
    // Cleared before the close, so that Abandon does not close the handle a second time when the
    // close fails.
    mOpen = false;
    if (std::int32_t result = NANDClose(&mInfo); result != NAND_RESULT_OK)
    {
        why = Result("closing", mStaged, result);
        Abandon();
        return false;
    }
    std::uint32_t length = 0;
    NANDFileInfo check;
    std::int32_t result = NANDOpen(mStaged.c_str(), &check, NAND_ACCESS_READ);
    if (result == NAND_RESULT_OK)
    {
        // The check handle is closed whatever the length query answers, and the earlier failure is
        // the one kept.
        result = NANDGetLength(&check, &length);
        const std::int32_t closed = NANDClose(&check);
        if (result == NAND_RESULT_OK)
            result = closed;
    }
    if (result != NAND_RESULT_OK || length != mWritten)
    {
        why = mStaged + " holds " + std::to_string(length) + " bytes where " + std::to_string(mWritten) +
              " were written (" + std::to_string(result) + ")";
        Abandon();
        return false;
    }
    char home[NAND_MAX_PATH] = {};
    // NANDMove takes a destination folder and keeps the file's name, which is why Begin stages
    // under the final name.
    result = NANDGetHomeDir(home);
    if (result == NAND_RESULT_OK)
        result = NANDMove(mStaged.c_str(), home);
    if (result != NAND_RESULT_OK)
    {
        why = "moving " + mStaged + " over " + mName + " answered " + std::to_string(result);
        Abandon();
        return false;
    }
    mStaged.clear();
    return true;
}

bool CopyFlashFile(const char* from, const char* to, std::uint32_t expected, std::uint32_t piece, std::string& why)
{
    if (!FlashReplacement::IsPlainName(from))
    {
        why = std::string("the file name \"") + (from ? from : "") + "\" is not a plain name of the home folder";
        return false;
    }
    NANDFileInfo source;
    std::int32_t result = NANDOpen(from, &source, NAND_ACCESS_READ);
    if (result != NAND_RESULT_OK)
    {
        why = Result("opening", from, result);
        return false;
    }
    std::uint32_t length = 0;
    result = NANDGetLength(&source, &length);
    bool ok = result == NAND_RESULT_OK && length == expected;
    if (!ok)
        why = std::string(from) + " holds " + std::to_string(length) + " bytes where " + std::to_string(expected) +
              " were expected (" + std::to_string(result) + ")";
    FlashReplacement target;
    ok = ok && piece > 0 && target.Begin(to, why);
    std::string buffer(piece, '\0');
    for (std::uint32_t done = 0; ok && done < expected;)
    {
        // With expected 10000 and piece 4096 the reads are 4096, 4096 and 1808 bytes.
        const std::uint32_t want = std::min(piece, expected - done);
        result = NANDRead(&source, buffer.data(), want);
        if (result < 0 || static_cast<std::uint32_t>(result) != want)
        {
            why = "reading " + std::to_string(want) + " bytes at " + std::to_string(done) + " of " + from +
                  " answered " + std::to_string(result);
            ok = false;
            break;
        }
        ok = target.Write(buffer.data(), want, why);
        done += want;
    }
    const std::int32_t closed = NANDClose(&source);
    // An earlier failure keeps its own reason in why.
    if (ok && closed != NAND_RESULT_OK)
    {
        why = Result("closing", from, closed);
        ok = false;
    }
    // Without Commit, the destructor of target removes the staged file.
    return ok && target.Commit(why);
}
