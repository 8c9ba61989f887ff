/*
 * Finds the directory, name and extension boundaries of a path in one helper, from which the
 * public functions copy their pieces, and reverses 2-byte and 4-byte values in place.
 */
#include "simulation/base/chunk/FileHelpers.h"

#include <utility>

namespace
{

struct PathParts
{
    int nameStart = 0;      // just after the separator, 0 without one
    int extensionStart = 0; // the full stop, or the length without one
    int length = 0;
};

// For "a/b.c/d.tar.gz" nameStart is 6, extensionStart 11 and length 14, giving "a/b.c/", "d.tar"
// and ".gz".
PathParts Split(const StringBuffer& path)
{
    PathParts parts;
    const char* text = path.c_str();
    parts.length = path.length();
    for (int i = 0; i < parts.length; ++i)
        if (text[i] == '\\' || text[i] == '/')
            parts.nameStart = i + 1;
    parts.extensionStart = parts.length;
    // Stopping at nameStart keeps a full stop in a directory from counting: "a.b/c" has no
    // extension.
    for (int i = parts.length - 1; i >= parts.nameStart; --i)
    {
        if (text[i] == '.')
        {
            parts.extensionStart = i;
            break;
        }
    }
    return parts;
}

} // namespace

// The outputs must be separate builders from path, since they are emptied before its text is
// copied. The three pieces joined give the path again.
void SplitPath(const StringBuffer& path, StringBuffer& directory, StringBuffer& name, StringBuffer& extension)
{
    const PathParts parts = Split(path);
    const char* text = path.c_str();
    directory.erase();
    name.erase();
    extension.erase();
    directory.append(text, parts.nameStart);
    name.append(text + parts.nameStart, parts.extensionStart - parts.nameStart);
    extension.append(text + parts.extensionStart, parts.length - parts.extensionStart);
}

void ExtractFileName(const StringBuffer& path, StringBuffer& out)
{
    const PathParts parts = Split(path);
    out.append(path.c_str() + parts.nameStart, parts.length - parts.nameStart);
}

void ExtractExtension(const StringBuffer& path, StringBuffer& base, StringBuffer& extension)
{
    const PathParts parts = Split(path);
    base.erase();
    extension.erase();
    base.append(path.c_str(), parts.extensionStart);
    extension.append(path.c_str() + parts.extensionStart, parts.length - parts.extensionStart);
}

void Swizzle2(void* p)
{
    auto* b = static_cast<unsigned char*>(p);
    std::swap(b[0], b[1]);
}

// Bytes 1, 2, 3, 4 become 4, 3, 2, 1. Working on single bytes means p needs no alignment.
void Swizzle4(void* p)
{
    auto* b = static_cast<unsigned char*>(p);
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
}
