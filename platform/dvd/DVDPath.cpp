// Disc paths: case-insensitive lookup below the disc folder, confined to it
// by the host layer's HostFolder.
#include "platform/dvd/DVD.h"
#include "platform/dvd/DVDInternal.h"
#include "platform/host/HostFolder.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr std::size_t kMaxPathLength = 1023;
constexpr std::size_t kMaxNameLength = 255;

struct DiscRoot
{
    std::mutex mutex;
    std::string path; // resolved, without a trailing separator unless it is "/"
    char published[4096] = {};
};

// Never destroyed, like the rest of the layer's state: files may be opened
// from detached threads while statics are torn down.
DiscRoot& Root()
{
    alignas(DiscRoot) static unsigned char storage[sizeof(DiscRoot)];
    static DiscRoot* root = new (storage) DiscRoot;
    return *root;
}

// Splits a disc path into its names. Both separators count; empty names and
// "." are dropped. False for "..", since no disc path needs to climb and a
// climb is how a path leaves the folder.
bool SplitDiscPath(const char* path, std::vector<std::string>& names)
{
    std::string_view rest(path);
    while (!rest.empty())
    {
        std::size_t cut = rest.find_first_of("/\\");
        std::string_view name = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (name.empty() || name == ".")
            continue;
        if (name == ".." || name.size() > kMaxNameLength)
            return false;
        names.emplace_back(name);
    }
    return !names.empty();
}

// The disc folder's files, looked up as the console's disc does: without
// regard to case; links inside the disc lead to their targets inside it.
// Never destroyed, like the root.
HostFolder& DiscFiles()
{
    alignas(HostFolder) static unsigned char storage[sizeof(HostFolder)];
    static HostFolder* folder = new (storage) HostFolder(true, true);
    return *folder;
}

} // namespace

namespace dvd_detail
{

int OpenOnDisc(const char* path, std::uint64_t& size)
{
    if (!path || !*path || std::strlen(path) > kMaxPathLength)
    {
        OSReport("DVDOpen: refused an empty or overlong path\n");
        return -1;
    }
    std::string root;
    {
        DiscRoot& state = Root();
        std::lock_guard<std::mutex> lock(state.mutex);
        root = state.path;
    }
    if (root.empty())
    {
        OSReport("DVDOpen: no disc folder is set (\"%s\")\n", path);
        return -1;
    }
    std::vector<std::string> names;
    if (!SplitDiscPath(path, names))
    {
        OSReport("DVDOpen: refused \"%s\": it names no file below the disc's root\n", path);
        return -1;
    }

    int descriptor = DiscFiles().Open(path, O_RDONLY);
    if (descriptor < 0)
        return -1; // not on the disc, or only through a link out: the ordinary failure
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 0xFFFFFFFFll)
    {
        close(descriptor);
        return -1;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return descriptor;
}

} // namespace dvd_detail

bool DVDHostSetRoot(const char* directory)
{
    if (!directory || !*directory)
        return false;
    char* resolved = realpath(directory, nullptr);
    if (!resolved)
        return false;
    std::string real(resolved);
    std::free(resolved);
    struct stat info;
    if (stat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(real.c_str(), R_OK | X_OK) != 0)
        return false;
    DiscRoot& state = Root();
    if (real.size() >= sizeof(state.published))
        return false;
    if (!DiscFiles().SetRoot(real.c_str()))
        return false;
    std::lock_guard<std::mutex> lock(state.mutex);
    state.path = real;
    std::memcpy(state.published, real.c_str(), real.size() + 1);
    return true;
}

const char* DVDHostGetRoot()
{
    return Root().published;
}
