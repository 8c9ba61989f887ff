// A whole save area as the flash would hand it over (the input's data,
// zero-padded to the area's size): every subsection goes through the
// save-device copy's checks, then the save file unpacks what was accepted,
// house included. With operations, the run goes on: records are added under
// ids of their own in the neighbourhood, the houses and the user's part,
// houses are switched and loaded, and the file is saved to its copy and read
// back, after which every record added reads back with its bytes.
#include "fuzz/FuzzOps.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghArea.h"
#include "simulation/base/save/NghResFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using fuzzops::Check;
using Key = std::tuple<unsigned, std::uint32_t, std::uint16_t>; // house (0: none), type, id

bool IsHostType(std::uint32_t type)
{
    return type == NghResFile::s_nghIndex[2] || type == NghResFile::s_houseIndex[0] ||
           type == NghResFile::s_houseIndex[1];
}

bool IsHouseContents(std::uint32_t type)
{
    const int index = NghResFile::GetHouseIndex(type);
    return index >= 2;
}

// Types whose records the save keeps as a list of any length: all but the
// thumbnails (their codec keeps an image, not its bytes) and the host
// section's, which holds one 'TATT' and one 'TAVI' and 'HOUS' a house, by
// position.
std::vector<std::uint32_t> ListTypes()
{
    std::vector<std::uint32_t> types;
    for (std::uint32_t type : NghResFile::s_nghIndex)
        if (!IsHostType(type))
            types.push_back(type);
    for (std::uint32_t type : NghResFile::s_houseIndex)
        if (!IsHostType(type))
            types.push_back(type);
    types.push_back(NghResFile::s_userIndex[0]);
    return types;
}

// The host section reads back only while it holds its one record a list.
bool HostSectionWhole(NghResFile& file)
{
    const unsigned current = file.GetCurrentHouse();
    bool whole = file.Count(static_cast<int>(NghResFile::s_nghIndex[2])) == 1;
    for (unsigned h = 1; whole && h <= file.GetLayout()->GetNumHouses(); ++h)
    {
        file.SetCurrentHouse(h);
        whole = file.Count(static_cast<int>(NghResFile::s_houseIndex[0])) == 1 &&
                file.Count(static_cast<int>(NghResFile::s_houseIndex[1])) == 1;
    }
    file.SetCurrentHouse(current);
    return whole;
}

std::vector<unsigned char> Bytes(Memory::HandleNode* handle)
{
    if (!handle || !handle->data || handle->size <= 0)
        return {};
    const auto* data = static_cast<const unsigned char*>(handle->data);
    return std::vector<unsigned char>(data, data + handle->size);
}

void CheckRecords(NghResFile& file, const std::map<Key, std::vector<unsigned char>>& model)
{
    const unsigned current = file.GetCurrentHouse();
    for (const auto& [key, bytes] : model)
    {
        const auto [house, type, id] = key;
        if (house != 0)
        {
            if (IsHouseContents(type))
                Check(file.LoadHouseContents(house, nullptr, true) == 1, "loading a house's contents", house, 1);
            file.SetCurrentHouse(house);
        }
        Memory::HandleNode* handle = file.GetByID(static_cast<int>(type), static_cast<short>(id), nullptr);
        Check(handle != nullptr, "a record reads back", static_cast<long long>(type), id);
        Check(Bytes(handle) == bytes, "a record keeps its bytes", handle->size, static_cast<long long>(bytes.size()));
    }
    file.SetCurrentHouse(current);
}

void Run(NghResFile& file, fuzzops::Ops& ops)
{
    const std::vector<std::uint32_t> types = ListTypes();
    const unsigned houses = file.GetLayout()->GetNumHouses();
    std::map<Key, std::vector<unsigned char>> model;
    for (int step = 0; step < 32 && !ops.Done(); ++step)
    {
        switch (ops.Byte() % 5)
        {
        case 0: // a record under an id in the high range, where the game puts none
        {
            const std::uint32_t type = types[ops.Byte() % types.size()];
            const auto id = static_cast<std::uint16_t>(0x7F00 | ops.Byte());
            const int size = 1 + ops.Byte() % 47;
            const unsigned house = NghResFile::GetHouseIndex(type) >= 0 ? file.GetCurrentHouse() : 0;
            if (house != 0 && IsHouseContents(type) && file.LoadHouseContents(house, nullptr, true) != 1)
                break; // contents are only saved for houses whose contents are loaded
            Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), size);
            if (!handle)
                break;
            std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
            for (int i = 0; i < size; ++i)
                bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(id * 3 + i);
            std::memcpy(handle->data, bytes.data(), bytes.size());
            file.Add(handle, static_cast<int>(type), static_cast<short>(id), StackString<64>(""), true);
            Check(Bytes(file.GetByID(static_cast<int>(type), static_cast<short>(id), nullptr)) == bytes,
                  "an added record", static_cast<long long>(type), id);
            model[Key{house, type, id}] = bytes;
            break;
        }
        case 1:
            file.SetCurrentHouse(1 + ops.Byte() % houses);
            break;
        case 2: // saved to the copy and read back from it
        {
            // Only houses whose contents are loaded have them saved, and the
            // host section comes back in place only when whole.
            const bool hostWhole = HostSectionWhole(file);
            for (auto at = model.begin(); at != model.end();)
            {
                const auto [house, type, id] = at->first;
                if ((house != 0 && IsHouseContents(type) && !file.AreHouseContentsLoaded(house)) ||
                    (IsHostType(type) && !hostWhole))
                    at = model.erase(at);
                else
                    ++at;
            }
            // A save without a neighbourhood record reads back as no save.
            const bool complete = file.Count(static_cast<int>(NghResFile::s_nghIndex[0])) > 0;
            if (file.SaveToMemoryCardCache() != 1)
            {
                model.clear(); // too much for the area: nothing is known
                break;
            }
            const int loaded = file.LoadFromMemoryCardCache();
            if (!complete)
            {
                model.clear();
                break;
            }
            Check(loaded == 1, "reading back what was saved", loaded, 1);
            CheckRecords(file, model);
            break;
        }
        case 3:
            file.LoadHouseContents(1 + ops.Byte() % houses, nullptr, true);
            break;
        case 4: // new bytes for the one record of a host section list
        {
            const std::uint32_t type = std::array{NghResFile::s_nghIndex[2], NghResFile::s_houseIndex[0],
                                                  NghResFile::s_houseIndex[1]}[ops.Byte() % 3];
            const int size = 1 + ops.Byte() % 47;
            Memory::HandleNode* existing = file.GetByIndex(static_cast<int>(type), 1, nullptr);
            if (!existing)
                break;
            short id = 0;
            file.GetID(existing, &id);
            Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), size);
            if (!handle)
                break;
            std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
            for (int i = 0; i < size; ++i)
                bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(id * 5 + i);
            std::memcpy(handle->data, bytes.data(), bytes.size());
            file.Add(handle, static_cast<int>(type), id, StackString<64>(""), true);
            const unsigned house = type == NghResFile::s_nghIndex[2] ? 0 : file.GetCurrentHouse();
            model[Key{house, type, static_cast<std::uint16_t>(id)}] = bytes;
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const NghLayout& layout = s_nghLayout17;
    fuzzops::Input input = fuzzops::Split(data, size);
    if (input.data.size() > layout.GetTotalSize())
        return 0;
    static std::vector<unsigned char> area;
    area.assign(layout.GetTotalSize(), 0);
    if (!input.data.empty())
        std::memcpy(area.data(), input.data.data(), input.data.size());
    NghResFile file;
    MemoryCardCache* cache = file.GetMemoryCardCache();
    for (NghSubSectionIterator it(&layout); it.GetCurrSubSectionSize() != 0; it.Next())
        cache->CacheNghSection(&layout, reinterpret_cast<char*>(&area[it.GetOffset()]), it.GetOffset(),
                               it.GetCurrSubSectionSize(), false);
    const int loaded = file.LoadFromMemoryCardCache();
    const int house = file.LoadHouseContents(1, nullptr, true);
    // The game's and the dumper's rules for a whole save: the input as it
    // stands (its length judged too), then the padded area, which the game
    // must then load whole.
    std::string reason;
    NghCheckSave(input.data.data(), input.data.size(), reason);
    NghFormOf(input.data.data(), input.data.size());
    if (NghCheckSave(area.data(), area.size(), reason))
    {
        Check(loaded == 1, "a save that passes its checks loads", loaded, 1);
        Check(house == 1, "the house of a save that passes its checks loads", house, 1);
    }
    fuzzops::Ops ops(input.ops);
    Run(file, ops);
    return 0;
}
