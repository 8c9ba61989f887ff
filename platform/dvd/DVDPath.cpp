// Disc paths: case-insensitive lookup below the disc folder, and confinement
// to it.
#include "platform/dvd/DVD.h"
#include "platform/dvd/DVDInternal.h"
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

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + ('a' - 'A'));
        if (x != y)
            return false;
    }
    return true;
}

bool IsInside(const std::string& real, const std::string& root)
{
    if (root == "/")
        return !real.empty() && real[0] == '/';
    return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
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

// The entry of the directory matching the name: the exact spelling when it
// exists, else the first in byte order of those equal without regard to case.
bool FindEntry(const std::string& directory, const std::string& name, std::string& found)
{
    struct stat info;
    std::string exact = directory + "/" + name;
    if (lstat(exact.c_str(), &info) == 0)
    {
        found = name;
        return true;
    }
    DIR* listing = opendir(directory.c_str());
    if (!listing)
        return false;
    bool any = false;
    while (const dirent* entry = readdir(listing))
    {
        std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == ".." || !EqualNoCase(candidate, name))
            continue;
        if (!any || candidate < found)
            found = candidate;
        any = true;
    }
    closedir(listing);
    return any;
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

    std::string host = root == "/" ? std::string() : root;
    for (const std::string& name : names)
    {
        std::string entry;
        if (!FindEntry(host.empty() ? "/" : host, name, entry))
            return -1; // not on the disc: the ordinary failure, not reported
        host += "/" + entry;
    }

    // Links inside the disc may point anywhere inside it; their resolved
    // target decides.
    char* resolved = realpath(host.c_str(), nullptr);
    if (!resolved)
        return -1;
    std::string real(resolved);
    std::free(resolved);
    if (!IsInside(real, root))
    {
        OSReport("DVDOpen: refused \"%s\": it leads outside the disc\n", path);
        return -1;
    }

    // No link is followed now: the resolved path has none left.
    int descriptor = open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return -1;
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
    std::lock_guard<std::mutex> lock(state.mutex);
    state.path = real;
    std::memcpy(state.published, real.c_str(), real.size() + 1);
    return true;
}

const char* DVDHostGetRoot()
{
    return Root().published;
}
