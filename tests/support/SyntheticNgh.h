// A synthetic neighbourhood for the save tests: save-like records of every
// type the save file keeps, for one house, and six thumbnails, made from a
// seed so that two generations differ everywhere.
#pragma once

#include "foundation/io/EMagic.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/save/NghLayout.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ThumbnailCompresser.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <vector>

struct SyntheticRecord
{
    // MakeMagic builds this from a four-letter tag. FillNghResFile passes it on as an int, and
    // SnapshotOf uses it as the first part of its key.
    std::uint32_t type;
    std::uint16_t id;
    bool inHouse;
    std::vector<unsigned char> bytes;
};

struct SyntheticNgh
{
    std::vector<SyntheticRecord> records;
    std::vector<std::uint32_t> guids; // per thumbnail slot
};

// Each round appends a four-byte number below 1000, in about one round of four a name without its
// terminator, and then up to five zero bytes. The outcome depends on the generator's state, so the
// number and order of the draws must stay as they are for a seed to keep giving the same bytes.
inline std::vector<unsigned char> SaveLikeBytes(std::mt19937& rng, std::size_t size)
{
    static const char* const names[] = {"Bella", "Mortimer", "Single Bed", "Kitchen Counter", "Lamp"};
    std::vector<unsigned char> bytes;
    while (bytes.size() < size)
    {
        std::uint32_t value = rng() % 1000;
        // The low byte goes first and the upper two are zero, as the number is below 1000: 700
        // (0x2BC) becomes BC 02 00 00.
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * b)));
        if (rng() % 4 == 0)
            for (const char* c = names[rng() % 5]; *c; ++c)
                bytes.push_back(static_cast<unsigned char>(*c));
        bytes.insert(bytes.end(), rng() % 6, 0);
    }
    // The last round may run past the size, so the surplus is cut, even in the middle of a number
    // or a name.
    bytes.resize(size);
    return bytes;
}

// A thumbnail record as the game writes it: stream header, presence flag,
// 64 x 64 colour indices, 256 palette colours.
inline std::vector<unsigned char> ThumbnailRecord(std::mt19937& rng)
{
    // The parts lie end to end: header 0 to 11, flag 12, indices 13 to 4108, palette 4109 to 5132.
    // The record size must therefore be at least 5133 for the writes below to stay inside.
    std::vector<unsigned char> record(ThumbnailCompresser::kRecordSize, 0);
    for (int i = 0; i < 12; ++i)
        record[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i + 1);
    record[12] = 1;
    // The index is the row number plus 0 to 2, so neighbouring pixels are close in value and none
    // exceeds 65.
    for (int i = 0; i < 4096; ++i)
        record[13 + static_cast<std::size_t>(i)] = static_cast<unsigned char>((i / 64 + rng() % 3) & 0xFF);
    for (int i = 0; i < 1024; ++i)
        record[4109 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(rng());
    return record;
}

// One generator feeds all the records in turn, so adding, dropping or moving an add call changes
// the content of the records after it.
inline SyntheticNgh MakeSyntheticNgh(unsigned seed, unsigned thumbnails = 6)
{
    std::mt19937 rng(seed);
    SyntheticNgh ngh;
    auto add = [&](const char* type, std::uint16_t id, bool inHouse, std::size_t size) {
        ngh.records.push_back({MakeMagic(type), id, inHouse, SaveLikeBytes(rng, size)});
    };
    add("TATT", 1, false, 1500 + rng() % 100);
    add("TAVI", 1, true, 2000 + rng() % 100);
    add("HOUS", 1, true, 900 + rng() % 100);
    add("NGBH", 1, false, 3000 + rng() % 100);
    for (std::uint16_t i = 0; i < 3; ++i)
        add("NBRS", static_cast<std::uint16_t>(10 + i), false, 500 + rng() % 300);
    for (std::uint16_t i = 0; i < 6; ++i)
        add("FAMI", static_cast<std::uint16_t>(100 + i), false, 400 + rng() % 300);
    add("User", 1, false, 777);
    add("User", 2, false, 5);
    for (std::uint16_t i = 0; i < 3; ++i)
        add("Arry", static_cast<std::uint16_t>(i + 1), true, 4096);
    for (std::uint16_t i = 0; i < 30; ++i)
        add("objt", static_cast<std::uint16_t>(200 + i), true, 250 + rng() % 200);
    add("ObjM", 1, true, 1200);
    add("DUMP", 1, true, 301);
    for (unsigned i = 0; i < thumbnails; ++i)
    {
        ngh.records.push_back({MakeMagic("thmb"), static_cast<std::uint16_t>(i + 1), false, ThumbnailRecord(rng)});
        // Seed 1 gives 0x10010 onwards and seed 2 gives 0x10020 onwards, so the ranges of two
        // seeds stay apart for up to 16 thumbnails.
        ngh.guids.push_back(0x10000 + seed * 16 + i);
    }
    return ngh;
}

inline void FillNghResFile(NghResFile& file, const SyntheticNgh& ngh)
{
    StackString<64> name;
    // The house is chosen before anything is added, and SnapshotOf chooses the same one before it
    // reads.
    file.SetCurrentHouse(1);
    for (const SyntheticRecord& record : ngh.records)
    {
        // Each record gets a handle of its own from the main heap, which is not freed here once
        // Add has been given it.
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(record.bytes.size()));
        std::memcpy(handle->data, record.bytes.data(), record.bytes.size());
        file.Add(handle, static_cast<int>(record.type), static_cast<short>(record.id), name, true);
    }
    // GUID slots count from 0 while thumbnail ids count from 1, so slot 0 goes with the record of
    // id 1.
    for (unsigned i = 0; i < ngh.guids.size(); ++i)
        file.StoreThumbGUID(i, ngh.guids[i]);
}

// Everything the file's lists hold for house 1, by (type, position, id).
using NghSnapshot = std::map<std::tuple<std::uint32_t, int, int>, std::vector<unsigned char>>;

// The position is part of the key, so two files with the same records in a different order give
// different snapshots. Types outside the three index tables do not appear.
inline NghSnapshot SnapshotOf(NghResFile& file)
{
    NghSnapshot snapshot;
    file.SetCurrentHouse(1);
    std::vector<std::uint32_t> types(std::begin(NghResFile::s_nghIndex), std::end(NghResFile::s_nghIndex));
    types.insert(types.end(), std::begin(NghResFile::s_houseIndex), std::end(NghResFile::s_houseIndex));
    types.insert(types.end(), std::begin(NghResFile::s_userIndex), std::end(NghResFile::s_userIndex));
    // Positions in the file run from 1 up to and including the count.
    for (std::uint32_t type : types)
        for (short i = 1; i <= file.Count(static_cast<int>(type)); ++i)
        {
            Memory::HandleNode* handle = file.GetByIndex(static_cast<int>(type), i, nullptr);
            short id = -1;
            file.GetID(handle, &id);
            const auto* data = static_cast<const unsigned char*>(handle->data);
            // The bytes are copied out of the handle, so the snapshot stays valid after the file
            // is gone, as the overload below needs.
            snapshot[{type, i, id}] = std::vector<unsigned char>(data, data + handle->size);
        }
    return snapshot;
}

// The expected state goes through a file in memory and the same listing, so it can be compared
// directly with the snapshot of a file that was loaded.
inline NghSnapshot SnapshotOf(const SyntheticNgh& ngh)
{
    NghResFile file;
    FillNghResFile(file, ngh);
    return SnapshotOf(file);
}
