// Disc files, stateful: the input chooses a file length, its bytes and the
// read buffer's size, then a sequence of reads of any length and seeks of
// every kind. Every read answers what is left of the request within the
// file, with the file's bytes, and the position follows a plain model; two
// reads in a row, or a read after a seek, may never come back short.
#include "fuzz/FuzzOps.h"

#include "foundation/io/ENgcFileSystem.h"
#include "platform/dvd/DVD.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using fuzzops::Check;

constexpr const char* kFolderPrefix = "tavs-fuzz-disc-";

// libFuzzer ends a timed run without the exit handlers, so the folders of
// earlier runs whose process is gone are removed here.
void RemoveStaleFolders()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + std::strlen(kFolderPrefix), nullptr, 10);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

const std::filesystem::path& Root()
{
    static const std::filesystem::path root = [] {
        RemoveStaleFolders();
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / (kFolderPrefix + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] { std::filesystem::remove_all(Root()); });
        DVDHostSetRoot(path.c_str());
        _eorFileSys.Init(EFile::eDeviceAny);
        return path;
    }();
    return root;
}

EFile* Open(unsigned int bufferSize)
{
    return ENgcFile::Creator(nullptr, "fuzz.bin", "r", EFile::eDeviceDisc, EFile::eAccessAny, 0, bufferSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::filesystem::path& root = Root();
    fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    const unsigned int bufferSizes[] = {0, 2048, 4096, 1000, 3000, 6144};
    const unsigned int length = ops.U16() % 20000;
    std::vector<unsigned char> content(length);
    for (unsigned int i = 0; i < length; ++i)
        content[i] = static_cast<unsigned char>((input.data.empty() ? 0 : input.data[i % input.data.size()]) ^
                                                (i * 31u + (i >> 8)));
    {
        std::ofstream out(root / "fuzz.bin", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    EFile* file = Open(bufferSizes[ops.Byte() % 6]);
    Check(file != nullptr, "opening the file");
    Check(file->GetLength() == length, "the file's length", file->GetLength(), length);
    long long position = 0;
    std::vector<unsigned char> buffer;
    for (int step = 0; step < 64 && !ops.Done(); ++step)
    {
        const std::uint8_t op = ops.Byte();
        switch (op % 5)
        {
        case 0: // read n bytes
        {
            const unsigned int n = ops.U16() % 9000;
            buffer.assign(n + 1, 0xEE);
            const unsigned long got = file->Read(buffer.data(), n);
            const long long expected = std::min<long long>(n, static_cast<long long>(length) - position);
            Check(static_cast<long long>(got) == expected, "bytes read", static_cast<long long>(got), expected);
            Check(got == 0 || std::memcmp(buffer.data(), content.data() + position, got) == 0, "the bytes read",
                  position, 0);
            Check(buffer[got] == 0xEE, "nothing beyond what was read", static_cast<long long>(got), n);
            position += static_cast<long long>(got);
            break;
        }
        case 1: // from the start, possibly past the end
        {
            const long long target = ops.U16() % (length + 64);
            file->Seek(static_cast<unsigned int>(target), EFile::eSeekStart);
            if (target <= length)
                position = target;
            break;
        }
        case 2: // from the current position, either way
        {
            const auto offset = static_cast<std::int16_t>(ops.U16());
            file->Seek(static_cast<unsigned int>(static_cast<int>(offset)), EFile::eSeekCurrent);
            if (position + offset >= 0 && position + offset <= length)
                position += offset;
            break;
        }
        case 3: // back from the end
        {
            const long long offset = ops.U16() % (length + 64);
            file->Seek(static_cast<unsigned int>(offset), EFile::eSeekEnd);
            if (offset <= length)
                position = length - offset;
            break;
        }
        case 4: // closed and opened again, with another buffer
            file->Destroy();
            file = Open(bufferSizes[ops.Byte() % 6]);
            Check(file != nullptr, "opening the file again");
            position = 0;
            break;
        }
        Check(file->Tell() == position, "the position", file->Tell(), position);
    }
    file->Destroy();
    return 0;
}
