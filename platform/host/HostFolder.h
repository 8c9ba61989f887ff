// A folder of the host that no path can leave: names are taken relative to
// it, a ".." name is refused, and every folder on the way and the file
// itself are opened without following a link, so a link (inside or out)
// leads nowhere. Used for the host files the program reads and writes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// How a file is opened, for callers that keep away from open(2)'s flags:
// to read it, to read and write it, or created (or emptied) to write, and
// to read as well.
enum class HostOpen
{
    Read,
    ReadWrite,
    Create,
    CreateReadWrite,
};

class HostFolder
{
public:
    // With `ignoreCase`, a name that is not spelled as on the host matches
    // the entry equal to it without regard to ASCII case (the first in byte
    // order when several are), as on the console's disc. With `linksInside`,
    // a link whose resolved target lies inside the folder leads there (a
    // disc folder laid out with links); any other link still leads nowhere.
    explicit HostFolder(bool ignoreCase = false, bool linksInside = false)
        : mIgnoreCase(ignoreCase), mLinksInside(linksInside)
    {
    }

    // False when `directory` is not a folder; the previous one then stays.
    bool SetRoot(const char* directory);
    // Empty while none is set; every request fails then.
    std::string GetRoot() const;

    // Opens the file with open(2)'s flags (O_NOFOLLOW and O_CLOEXEC are
    // added) and `mode` for a file it creates. The descriptor of a regular
    // file, or -1 when the name is refused, the file is missing or is no
    // regular file.
    int Open(const char* path, int flags, unsigned int mode = 0644) const;
    int Open(const char* path, HostOpen how) const;
    // False when the name is refused or there is no such file.
    bool Remove(const char* path) const;

    // For callers that work on a folder's entries themselves (the *at
    // calls). Each answers a descriptor to close, or -1 with errno: ELOOP
    // when a link stands on the way, EINVAL when the name is refused,
    // ENOENT or ENOTDIR when a folder is missing.
    //
    // The folder that holds the path's last name, opened one folder at a
    // time, and that name as the host spells it (the name itself may be
    // missing or a link; the caller looks).
    int OpenParent(const char* path, std::string& leaf) const;
    // The folder the path names; the root for an empty path or "/".
    int OpenFolder(const char* path) const;
    // As OpenFolder, making every missing folder on the way.
    int MakeFolders(const char* path) const;
    // The folder `name` of an open folder, never through a link.
    static int OpenChild(int directory, const std::string& name);

private:
    // Walks the names from the root, making missing folders when `make`.
    int Walk(const std::vector<std::string>& names, std::size_t count, bool make) const;

    // The entry of the open folder that `name` stands for; empty when none.
    std::string Entry(int directory, const std::string& name) const;

    // The links-inside way: the names looked up one folder at a time, the
    // whole path resolved, its target checked to lie inside, and opened
    // without following anything further.
    int OpenThroughLinks(const char* path, int flags) const;

    bool mIgnoreCase;
    bool mLinksInside;
    mutable std::mutex mMutex;
    std::string mRoot;
};

// Descriptor I/O for the files a HostFolder opened, retrying interrupted
// calls. Reads and writes answer the bytes moved; `failed` tells a write
// that stopped short.
namespace HostFile
{
unsigned long ReadAt(int descriptor, void* buffer, unsigned long size, std::uint64_t offset);
unsigned long WriteAt(int descriptor, const void* data, unsigned long size, std::uint64_t offset, bool& failed);
bool Truncate(int descriptor, std::uint64_t length);
// The size of an open file; false when it cannot be asked.
bool Size(int descriptor, std::uint64_t& size);
void Close(int descriptor);
} // namespace HostFile
