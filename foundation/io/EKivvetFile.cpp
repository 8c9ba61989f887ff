/*
 * Sends each write to the debug output as tagged pieces, with one channel per file. Creator takes
 * the next channel number and announces the path; Write then cuts the data at line feeds and
 * WritePiece adds the tags. mLineOpen carries an unfinished line from one write to the next. Read,
 * Seek and Tell only print a message and answer 0.
 */
#include "foundation/io/EKivvetFile.h"

#include "foundation/text/Printf.h"
#include "platform/os/OS.h"

#include <cstring>
#include <new>

int EKivvetFile::m_channelCounter = 1;
bool EKivvetFile::m_firstFile = true;

namespace
{

constexpr const char* kHostPrefix = "R:/output/disks/wii/";

// The platform's debug print, which takes the text as it is: capture lines
// may be longer than the program's own Printf allows.
void DebugOutput(const char* text)
{
    OSReport("%s", text);
}

} // namespace

EKivvetFile::EKivvetFile()
{
    // Creator constructs the file before it prints the open line, so this command comes out ahead
    // of the first open.
    if (m_firstFile)
    {
        DebugOutput("<~{all|closeall}~{}~>\n");
        m_firstFile = false;
    }
}

EFile* EKivvetFile::Creator(EFile*, const char* path, const char* mode, EFile::DeviceType, EFile::AccessMode,
                            unsigned int, unsigned int)
{
    if (!path || (mode && std::strcmp(mode, "r") == 0))
        return nullptr;
    auto* file = new (std::nothrow) EKivvetFile;
    if (!file)
        return nullptr;
    file->mChannel = m_channelCounter++;
    // A path without a leading slash, backslash or drive letter gets the host prefix. Testing
    // path[0] first keeps an empty path from being read past its terminator.
    bool hostAbsolute = path[0] == '/' || path[0] == '\\' || (path[0] && path[1] == ':');
    DebugOutput("\n");
    OSReport("<~{%d|open|%s%s}~{}~>\n", file->mChannel, hostAbsolute ? "" : kHostPrefix, path);
    return file;
}

void EKivvetFile::Destroy()
{
    delete this;
}

void EKivvetFile::WritePiece(const char* text, unsigned long length, bool endsLine)
{
    // The 64 spare bytes hold the opening tag (6 characters plus the channel number), the 4-byte
    // closing tag and the final zero. The caller must keep length within kMaxLine, as Write does.
    char line[kMaxLine + 64];
    int used = 0;
    if (!mLineOpen)
    {
        used = Snprintf(line, sizeof(line), "<~{%d}~{", mChannel);
        mLineOpen = true;
    }
    std::memcpy(line + used, text, length);
    used += static_cast<int>(length);
    if (endsLine)
    {
        std::memcpy(line + used, "}~>\n", 4);
        used += 4;
        mLineOpen = false;
    }
    line[used] = 0;
    DebugOutput(line);
}

// The text "ab", a line feed and "cd" makes two pieces: the first is closed, the second stays open
// for the next Write.
unsigned long EKivvetFile::Write(const void* data, unsigned long size)
{
    const char* text = static_cast<const char*>(data);
    unsigned long done = 0;
    while (text && done < size)
    {
        // A piece runs to and includes the next line feed, or to the end.
        const void* feed = std::memchr(text + done, '\n', size - done);
        unsigned long pieceEnd = feed ? static_cast<unsigned long>(static_cast<const char*>(feed) - text) + 1 : size;
        unsigned long length = pieceEnd - done;
        if (length > kMaxLine)
        {
            Printf("Single line output to a Kivvet file is longer than the %d buffer. It is %d in length. Breaking "
                   "the line.\n",
                   kMaxLine, static_cast<int>(length));
            // A long line that has a line feed is closed at each cut: 2,500 bytes go out as tagged
            // lines of 1,000, 1,000 and 500. Without a line feed the pieces stay in one open line.
            length = kMaxLine;
        }
        WritePiece(text + done, length, feed != nullptr);
        done += length;
    }
    return size;
}

unsigned long EKivvetFile::Read(void*, unsigned long)
{
    Printf("Attempting to read from a KivvetFile.  This is not possible\n");
    return 0;
}

unsigned int EKivvetFile::Seek(unsigned int, SeekType)
{
    Printf("Attempting to seek within a KivvetFile.  This is not possible\n");
    return 0;
}

unsigned int EKivvetFile::Tell()
{
    Printf("Attempting to tell the position within a KivvetFile.  This is not possible\n");
    return 0;
}
