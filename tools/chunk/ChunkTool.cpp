/*
 * Carries out one chunk-file command and answers with an exit status, collecting its text in
 * strings instead of printing it. The arguments are checked completely before any file is opened,
 * so status 2 means that nothing on disk has changed. A HostScope then makes the file's folder the
 * root of the engine's file layer, and an IFFBehResFile reaches the file by its bare name below
 * that root. Commands that change an existing file end in Finish, because closing can fail too and
 * so decides their status.
 */
#include "tools/chunk/ChunkTool.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/IFFBehResFile.h"
#include "simulation/base/save/EFilePVNFileManager.h"
#include "tools/common/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{

const char* const kUsage = "usage: tavs-chunk create FILE\n"
                           "       tavs-chunk list FILE\n"
                           "       tavs-chunk add FILE TYPE ID DATA_FILE [NAME]\n"
                           "       tavs-chunk remove FILE TYPE ID\n"
                           "       tavs-chunk compact FILE\n"
                           "TYPE is four characters ('OBJD'); ID is -32768..32767.\n";

// Cuts its result at 511 characters, the buffer less its zero byte. The usage text is therefore
// appended by the callers and not passed through here.
std::string Format(const char* format, auto... values)
{
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

// Takes the bytes from the highest down, so 0x4F424A44 reads "OBJD". Bytes outside printable ASCII
// become dots, which keeps the listing's columns straight but means that such a type cannot be
// typed back from the listing.
std::string TypeText(unsigned int type)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = static_cast<char>(type >> shift);
        text += c >= 0x20 && c < 0x7F ? c : '.';
    }
    return text;
}

// The reverse of TypeText: the first character ends up in the highest byte. Each character goes
// through unsigned char, since a negative char would otherwise set all the bits above its own
// byte.
bool ParseType(const std::string& text, int& type)
{
    if (text.size() != 4)
        return false;
    unsigned int code = 0;
    for (char c : text)
        code = code << 8 | static_cast<unsigned char>(c);
    type = static_cast<int>(code);
    return true;
}

// Hexadecimal is accepted too, so "0x10" is 16. The range check comes before the cast, which
// therefore never changes the value.
bool ParseId(const std::string& text, short& id)
{
    long long value = 0;
    if (!tavscli::ParseInteger(text.c_str(), -32768, 32767, value))
        return false;
    id = static_cast<short>(value);
    return true;
}

// What a chunk file's error code means, for a person reading the message.
std::string ErrorText(int code)
{
    switch (code)
    {
    case kResErrBadBlock:
        return "a damaged block";
    case kResErrDeleteMissing:
        return "the file to delete is missing";
    case -42:
        return "the file cannot be created";
    case kResErrCreateExists:
        return "the file exists already";
    case -46:
        return "the file cannot grow";
    case -48:
        return "the file ends too early";
    case kResErrNotWritable:
        return "the file cannot be written";
    case kResErrAlreadyOpen:
        return "the file is open already";
    case kResErrNotOpen:
        return "the file is not open";
    case kResErrNotChunkFile:
        return "not a chunk file";
    case kResErrTypeProhibited:
        return "that type cannot be stored here";
    case kResErrNoSuchResource:
        return "no such resource";
    case kResErrUnknownHandle:
        return "the resource is not in the file";
    case kResErrTypeIndexRange:
        return "a type index out of range";
    case kResErrNoMemory:
        return "not enough memory";
    default:
        return "error " + std::to_string(code);
    }
}

// Installs the engine's file layer with the file's folder as its root for as
// long as a command runs.
class HostScope
{
public:
    // mManager is declared before mpPrevious, so it is already built when its address is installed
    // here. The destructor puts the previous manager back while mManager still exists.
    HostScope() : mpPrevious(SetPVNFileManager(&mManager)) {}
    ~HostScope() { SetPVNFileManager(mpPrevious); }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;

    // The file's name below its folder, or false when the folder is unusable.
    bool Enter(const std::string& path, StackString<1024>& name)
    {
        // "user/a.iff" gives the root "user" and the name "a.iff"; a bare "a.iff" gets "." as its
        // root. A path ending in a slash has no file name and is refused.
        const std::filesystem::path full(path);
        const std::filesystem::path folder = full.has_parent_path() ? full.parent_path() : ".";
        if (!full.has_filename() || !EFilePVNFileManager::SetRoot(folder.c_str()))
            return false;
        name.copy(full.filename().c_str());
        // A name too long for the fixed buffer must not be used in part, as it could match another
        // file, so the lengths have to agree.
        return static_cast<std::size_t>(name.length()) == full.filename().native().size();
    }
    bool Exists(const StringBuffer& name) { return mManager.FileExists(name.c_str()); }

private:
    EFilePVNFileManager mManager;
    PVNFileManager* mpPrevious;
};

// Every type is shown: the behaviour form hides nothing of a file opened
// under its own name, and it is only ever given files that exist.
int OpenExisting(HostScope& host, IFFBehResFile& file, const StringBuffer& name, std::string& err)
{
    if (!host.Exists(name))
    {
        err += Format("tavs-chunk: no file %s\n", name.c_str());
        return 1;
    }
    // Open answers 0 or an error code. The file's own reason follows the general text, after a
    // colon, only when one is set.
    if (int r = file.Open(name); r != 0)
    {
        err += Format("tavs-chunk: %s is not a usable chunk file (%s%s%s)\n", name.c_str(), ErrorText(r).c_str(),
                      file.GetReason().IsSet() ? ": " : "", file.GetReason().GetText());
        return 1;
    }
    return 0;
}

// Each command that changes an existing file succeeds only if this does: a failed Close turns the
// whole command into status 1.
int Finish(IFFBehResFile& file, const StringBuffer& name, std::string& err)
{
    if (int r = file.Close(); r != 0)
    {
        err += Format("tavs-chunk: could not write %s back (%s)\n", name.c_str(), ErrorText(r).c_str());
        return 1;
    }
    return 0;
}

// Walks the file by its 1-based type and resource indexes and reads the matching map entries,
// which are 0-based, hence the two subtractions. This relies on the map keeping its lists and
// nodes in the same order as the indexes.
int List(IFFBehResFile& file, std::string& out)
{
    const IFFResMap* map = file.GetMap();
    int count = 0;
    for (const IFFResList& list : map->Lists())
        count += static_cast<int>(list.nodes.size());
    out += Format("%d resources of %d types; %d bytes free; saved directory at %d\n", count,
                  static_cast<int>(map->CountTypes()), file.GetFragSize(), file.GetSavedMapOffset());
    out += "type  id      offset     size  flags  name\n";
    for (short t = 1; t <= file.CountTypes(); ++t)
    {
        const int type = file.GetIndType(t);
        for (short i = 1; i <= file.Count(type); ++i)
        {
            const IFFResNode& node =
                map->Lists()[static_cast<std::size_t>(t - 1)].nodes[static_cast<std::size_t>(i - 1)];
            // The size comes from the loaded resource, not from the map. GetError must be asked
            // straight after GetByIndex; a resource that cannot be loaded is listed with size -1
            // and the listing goes on.
            Memory::HandleNode* handle = file.GetByIndex(type, i, nullptr);
            const int size = file.GetError() == 0 ? Memory::HGetSize(handle) : -1;
            // The id is shown signed, as the command line takes it. The flags go through unsigned
            // short so that a negative value prints four digits, ffff and not ffffffff.
            out += Format("%s  %-6d  %-9d  %-4d  %04x   %s\n", TypeText(static_cast<unsigned int>(type)).c_str(),
                          static_cast<int>(static_cast<short>(node.id)), node.offset, size,
                          static_cast<unsigned int>(static_cast<unsigned short>(node.storedFlags)), node.name.c_str());
        }
    }
    return 0;
}

} // namespace

int RunChunkTool(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    // Help counts only as the sole argument. With anything after it, "--help" is reported below as
    // an unknown option.
    if (args.size() == 1 && tavscli::IsHelp(args[0].c_str()))
    {
        out += kUsage;
        return 0;
    }
    if (args.empty())
    {
        err += kUsage;
        return 2;
    }
    const std::string& command = args[0];
    if (command != "create" && command != "list" && command != "compact" && command != "add" && command != "remove")
    {
        err += Format(command[0] == '-' ? "tavs-chunk: unknown option '%s'\n" : "tavs-chunk: unknown command '%s'\n",
                      command.c_str()) +
               kUsage;
        return 2;
    }
    // The counts include the command word: "add" has 5, or 6 with a NAME, and "remove" has 4. The
    // code below indexes args without further checks on the strength of this test.
    const bool counted = (command == "create" || command == "list" || command == "compact") ? args.size() == 2
                         : command == "add" ? args.size() == 5 || args.size() == 6
                                            : args.size() == 4;
    if (!counted)
    {
        // The count is known to be wrong here, so anything not below the command's minimum is too
        // many: "add" with 4 asks for more arguments, with 7 for fewer.
        err += Format("tavs-chunk: %s takes %s\n", command.c_str(),
                      args.size() < (command == "add"      ? 5u
                                     : command == "remove" ? 4u
                                                           : 2u)
                          ? "more arguments"
                          : "fewer arguments") +
               kUsage;
        return 2;
    }
    int type = 0;
    short id = 0;
    // Past the count check, only "add" and "remove" have four or more arguments, so the other
    // commands skip both conversions.
    if (args.size() >= 4 && !ParseType(args[2], type))
    {
        err += Format("tavs-chunk: TYPE is four characters, not '%s'\n", args[2].c_str());
        return 2;
    }
    if (args.size() >= 4 && !ParseId(args[3], id))
    {
        err += "tavs-chunk: " + tavscli::NumberError("ID", args[3].c_str(), -32768, 32767) + "\n";
        return 2;
    }

    // The overload with an error code does not throw. A path that does not exist simply counts as
    // no folder, which "create" needs.
    std::error_code ignored;
    if (std::filesystem::is_directory(args[1], ignored))
    {
        err += Format("tavs-chunk: %s is a folder, not a chunk file\n", args[1].c_str());
        return 1;
    }
    HostScope host;
    StackString<1024> name;
    if (!host.Enter(args[1], name))
    {
        err += Format("tavs-chunk: cannot use the folder of %s\n", args[1].c_str());
        return 1;
    }
    // Declared after host, so it is destroyed first, while the file manager it works through is
    // still installed.
    IFFBehResFile file;
    if (command == "create")
    {
        if (int r = file.Create(name); r != 0)
        {
            err += Format("tavs-chunk: cannot create %s: %s\n", name.c_str(), ErrorText(r).c_str());
            return 1;
        }
        return 0;
    }
    // From here on the file must exist already; only "create" may make one.
    if (int r = OpenExisting(host, file, name, err); r != 0)
        return r;

    if (command == "list")
    {
        List(file, out);
        // Nothing was changed, so the result of closing does not affect the status.
        file.Close();
        return 0;
    }
    if (command == "add")
    {
        std::vector<unsigned char> data;
        std::string error;
        // The data file is read with the ordinary C file functions, not through the engine's file
        // layer, so its path is not taken below the chunk file's folder.
        if (!tavscli::ReadFile(args[4], data, error))
        {
            err += "tavs-chunk: " + error + "\n";
            return 1;
        }
        // The block limit covers the block's header as well, so the data may fill only what
        // remains. The check also comes before the size is narrowed to int.
        if (data.size() > kIFFMaxBlockSize - kIFFBlockHeaderSize)
        {
            err += Format("tavs-chunk: %s is too large for a chunk\n", args[4].c_str());
            return 1;
        }
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(data.size()));
        // An empty data file makes an empty resource. The copy is skipped then because an empty
        // vector's data pointer may be null.
        if (!data.empty())
            std::memcpy(handle->data, data.data(), data.size());
        StackString<64> resourceName(args.size() == 6 ? args[5].c_str() : "");
        file.Add(handle, type, id, resourceName, false);
        // Add reports failure through GetError. The handle still belongs to this function in that
        // case and is freed here; after a success it is left to the file.
        if (file.GetError() != 0)
        {
            Memory::HFree(handle);
            err += Format("tavs-chunk: cannot add to %s: %s\n", name.c_str(), ErrorText(file.GetError()).c_str());
            return 1;
        }
        return Finish(file, name, err);
    }
    if (command == "remove")
    {
        // Remove works on a handle, so the resource is looked up first. A null handle ends the
        // command before anything is changed.
        Memory::HandleNode* handle = file.GetByID(type, id, nullptr);
        if (!handle)
        {
            err += Format("tavs-chunk: %s has no %s %d\n", name.c_str(), args[2].c_str(), static_cast<int>(id));
            return 1;
        }
        file.Remove(handle);
        if (file.GetError() != 0)
        {
            err += Format("tavs-chunk: cannot remove from %s: %s\n", name.c_str(), ErrorText(file.GetError()).c_str());
            return 1;
        }
        return Finish(file, name, err);
    }
    // compact
    if (int r = file.Defrag(); r != 0)
    {
        err += Format("tavs-chunk: cannot compact %s: %s\n", name.c_str(), ErrorText(r).c_str());
        return 1;
    }
    // Reached only by "compact", since every other command has returned above.
    return Finish(file, name, err);
}
