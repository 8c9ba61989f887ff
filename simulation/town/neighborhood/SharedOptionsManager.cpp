/*
 * Keeps the two volumes, the language and the feature unlocks in a map of sections and turns it
 * into text for the save device and back. On saving, the running game's values are meant to go
 * into the map first, then the map is written as one block of fixed size. On loading, the text is
 * merged into the map and its unlock section is handed to the unlock manager; the other entries
 * stay in the map. The volumes come through a replaceable services object that is never null.
 */
#include "simulation/town/neighborhood/SharedOptionsManager.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/town/neighborhood/UnlockManager.h"

#include <algorithm>
#include <cstring>

SharedOptionsServices::~SharedOptionsServices() = default;

namespace
{
SharedOptionsServices s_defaultServices;
SharedOptionsServices* s_services = &s_defaultServices;

const char* const kCurrentLanguage = "EN";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trimmed(const char* begin, const char* end)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    return std::string(begin, end);
}

// Compares ASCII letters only, independent of the locale. The length test comes first, so "TRUE"
// matches while "truest" and "1" do not.
bool EqualsTrueIgnoringCase(const std::string& value)
{
    static const char kTrue[] = "true";
    if (value.size() != sizeof kTrue - 1)
        return false;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        char c = value[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kTrue[i])
            return false;
    }
    return true;
}

// Turns percent into a fraction with three decimals: 100 gives "1.000" and 55 gives "0.550".
std::string VolumeText(signed char volume)
{
    char text[32];
    Snprintf(text, sizeof text, "%.3f", static_cast<float>(volume) / 100.0);
    return text;
}

// The device's buffer for the file: whole, aligned for its transfers.
class FileBuffer
{
public:
    // The heap may return null, so callers test Bytes() before use. The zero fill provides the
    // padding behind a short text when saving.
    FileBuffer()
        : mBytes(static_cast<char*>(ResourceHeap()->MallocAlignedWrapper(SharedOptionsManager::gFileSize, 64, 0, 0)))
    {
        if (mBytes)
            std::memset(mBytes, 0, SharedOptionsManager::gFileSize);
    }
    ~FileBuffer()
    {
        if (mBytes)
            ResourceHeap()->Free(mBytes);
    }
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    char* Bytes() const { return mBytes; }

private:
    char* mBytes;
};
} // namespace

SharedOptionsServices& GetSharedOptionsServices()
{
    return *s_services;
}

// Only the pointer is kept: the caller still owns the object, which must live until it is
// replaced.
void SetSharedOptionsServices(SharedOptionsServices* services)
{
    s_services = services ? services : &s_defaultServices;
}

SharedOptionsManager* SharedOptionsManager::GetInstance()
{
    static SharedOptionsManager instance;
    return &instance;
}

SharedOptionsManager* GetSharedOptionsManager()
{
    return SharedOptionsManager::GetInstance();
}

SharedOptionsManager::SharedOptionsManager(UnlockManager* unlocks) : mpUnlocks(unlocks)
{
    UpdateDictionary();
}

// Looked up on each call, so a manager made without unlocks of its own needs no pointer to the
// game's.
UnlockManager& SharedOptionsManager::Unlocks() const
{
    return mpUnlocks ? *mpUnlocks : *GetUnlockManager();
}

signed char SharedOptionsManager::GetSFXVolume() const
{
    return GetSharedOptionsServices().GetSFXVolume();
}

signed char SharedOptionsManager::GetMusicVolume() const
{
    return GetSharedOptionsServices().GetMusicVolume();
}

void SharedOptionsManager::UpdateDictionary()
{
    Section& options = mDictionary[gOptionsSection];
    options["SFXVolume"] = VolumeText(GetSFXVolume());
    options["MusicVolume"] = VolumeText(GetMusicVolume());
    Section& unlocks = mDictionary[UnlockManager::gSectionName];
    for (const auto& [name, unlocked] : Unlocks())
        unlocks[name] = unlocked ? "true" : "false";
    options["CurrentLanguage"] = kCurrentLanguage;
    // Set after the loop, so they replace a "false" the loop may have written.
    unlocks[UnlockManager::gUnlockMPGhost] = "true";
    unlocks[UnlockManager::gUnlockMPGhostNotified] = "true";
}

// Sections and keys come out in map order, so equal dictionaries give equal text. In the options
// section CurrentLanguage comes before MusicVolume, and SFXVolume follows.
std::string SharedOptionsManager::BuildSavedString() const
{
    std::string text;
    for (const auto& [section, entries] : mDictionary)
    {
        text += '[';
        text += section;
        text += "]\n";
        for (const auto& [key, value] : entries)
        {
            text += key;
            text += '=';
            text += value;
            text += '\n';
        }
        text += '\n';
    }
    return text;
}

void SharedOptionsManager::ParseMemoryToDictionary(const char* text, unsigned size)
{
    ParseText(text, size, mDictionary);
}

void SharedOptionsManager::ParseText(const char* text, unsigned size, Dictionary& into)
{
    if (!text)
        return;
    // The limit is applied before the search for the zero byte, so nothing past gFileSize is
    // looked at even when the block holds no zero.
    size = std::min(size, gFileSize);
    const char* end = static_cast<const char*>(std::memchr(text, 0, size));
    if (!end)
        end = text + size;
    std::string section;
    for (const char* line = text; line < end;)
    {
        const char* lineEnd = line;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        // A last line without its line end may be a cut one: it is not read.
        if (lineEnd == end)
            break;
        // Steps over one end character only. After a carriage return, a line feed forms an empty
        // line of its own, which is skipped below.
        const char* next = lineEnd + 1;
        while (line < lineEnd && IsBlank(*line))
            ++line;
        while (lineEnd > line && IsBlank(lineEnd[-1]))
            --lineEnd;
        if (line == lineEnd)
        {
            line = next;
            continue;
        }
        // A bracket anywhere makes this a section line, never an entry. Without a closing bracket,
        // or with an empty name, the section before it goes on.
        if (const char* open = std::find(line, lineEnd, '['); open != lineEnd)
        {
            const char* close = std::find(open + 1, lineEnd, ']');
            if (close != lineEnd)
            {
                std::string name = Trimmed(open + 1, close);
                if (!name.empty())
                    section = std::move(name);
            }
        }
        else if (!section.empty())
        {
            // Split at the first equals sign: "a=b=c" gives key a and value b=c. Entries with an
            // empty side are ignored, and a repeated key keeps its last value.
            const char* equals = std::find(line, lineEnd, '=');
            if (equals != lineEnd)
            {
                std::string key = Trimmed(line, equals);
                std::string value = Trimmed(equals + 1, lineEnd);
                if (!key.empty() && !value.empty())
                    into[section][key] = std::move(value);
            }
        }
        line = next;
    }
}

void SharedOptionsManager::UpdateUnlockDictionary()
{
    UnlockManager& unlocks = Unlocks();
    for (const auto& [name, value] : mDictionary[UnlockManager::gSectionName])
    {
        // Features are registered before they are unlocked. For a value other than "true" nothing
        // more is done, so no call here takes an unlock back.
        unlocks.RegisterFeature(name.c_str());
        if (EqualsTrueIgnoringCase(value))
            unlocks.UnlockFeature(name.c_str(), false);
    }
}

// The pointer stays good while the entry exists, but the text behind it can change with the next
// update or load.
const std::string* SharedOptionsManager::Find(const std::string& section, const std::string& key) const
{
    auto entries = mDictionary.find(section);
    if (entries == mDictionary.end())
        return nullptr;
    auto value = entries->second.find(key);
    return value == entries->second.end() ? nullptr : &value->second;
}

// Writes the dictionary as it stands; UpdateDictionary has to run first for the file to hold the
// running game's values.
int SharedOptionsManager::SaveToMemoryCard(MemoryDevice_t device)
{
    if (!_pMemoryCard)
        return EMC_OPSTATUS_FAILURE;
    const MemoryDevicePort_t port{device, gPort};
    bool exists = false;
    int status = _pMemoryCard->DoesFileExist(gFileName, port, exists);
    if (status != EMC_OPSTATUS_SUCCESS)
        return status;
    if (!exists)
    {
        // Without room the file is not made; the write below then reports
        // what the device makes of a missing file.
        bool available = false;
        if (_pMemoryCard->IsSpaceAvailable(device, gFileSize, available) == EMC_OPSTATUS_SUCCESS && available)
        {
            status = _pMemoryCard->CreateFileS(gFileName, port, gFileSize);
            if (status != EMC_OPSTATUS_SUCCESS)
                return status;
        }
    }
    if (!_pMemoryCard->OpenForIO(gFileName, port))
        return EMC_OPSTATUS_FAILURE;
    FileBuffer buffer;
    if (!buffer.Bytes())
    {
        Printf("SharedOptionsManager: no memory for the %u bytes of %s\n", gFileSize, gFileName);
        _pMemoryCard->CloseForIO(gFileName, port);
        return EMC_OPSTATUS_FAILURE;
    }
    std::string text = BuildSavedString();
    // Text beyond gFileSize is cut. ParseText ignores a last line without its line end, so a half
    // entry is not read back.
    std::memcpy(buffer.Bytes(), text.data(), std::min<std::size_t>(text.size(), gFileSize));
    status = _pMemoryCard->SaveDataS(gFileName, port, gFileSize, buffer.Bytes());
    _pMemoryCard->CloseForIO(gFileName, port);
    return status;
}

int SharedOptionsManager::LoadFromMemoryCard(MemoryDevice_t device)
{
    if (!_pMemoryCard)
        return EMC_OPSTATUS_FAILURE;
    const MemoryDevicePort_t port{device, gPort};
    bool exists = false;
    int status = _pMemoryCard->DoesFileExist(gFileName, port, exists);
    if (status != EMC_OPSTATUS_SUCCESS)
        return status;
    if (!exists)
        return EMC_OPSTATUS_NO_FILE;
    if (!_pMemoryCard->OpenForIO(gFileName, port))
        return EMC_OPSTATUS_FAILURE;
    // Zero-filled first: a file shorter than its size reads as its bytes,
    // not as what the heap held before.
    FileBuffer buffer;
    if (!buffer.Bytes())
    {
        Printf("SharedOptionsManager: no memory for the %u bytes of %s\n", gFileSize, gFileName);
        _pMemoryCard->CloseForIO(gFileName, port);
        return EMC_OPSTATUS_FAILURE;
    }
    status = _pMemoryCard->LoadDataS(gFileName, port, gFileSize, buffer.Bytes());
    _pMemoryCard->CloseForIO(gFileName, port);
    // Returning before the parse leaves the dictionary and the unlocks as they were.
    if (status != EMC_OPSTATUS_SUCCESS)
        return status;
    // The text must be merged first, because the unlock step reads the dictionary and not the
    // buffer.
    ParseMemoryToDictionary(buffer.Bytes(), gFileSize);
    UpdateUnlockDictionary();
    return EMC_OPSTATUS_SUCCESS;
}

// The hooks find the game's instance when called, not when installed. They use only the device of
// the port they are given; the slot comes from gPort, as the file belongs to no single save.
void SharedOptionsManager::InstallSaveCacheHooks()
{
    MemoryCardCache::s_sharedOptions.updateDictionary = [] { GetSharedOptionsManager()->UpdateDictionary(); };
    MemoryCardCache::s_sharedOptions.saveToMemoryCard = [](const MemoryDevicePort_t& port) {
        return GetSharedOptionsManager()->SaveToMemoryCard(port.device);
    };
    MemoryCardCache::s_sharedOptions.loadFromMemoryCard = [](const MemoryDevicePort_t& port) {
        return GetSharedOptionsManager()->LoadFromMemoryCard(port.device);
    };
}
