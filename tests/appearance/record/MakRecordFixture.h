// The demo disc's tav-making database installed for a record's tests,
// with the game flow, debug options and non-player randomizer as a test sets
// them, and byte helpers for the record's little-endian save layout.
#pragma once

#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "simulation/base/save/ReconBuffer.h"
#include "tests/support/CheckedTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace recordtest
{

constexpr int kDressSets = Tav::kNumDressSets;

inline std::string DemoSource()
{
    // A missing file fails the test, but the function still returns, with an empty string.
    // ASSERT_TRUE cannot stand here, as it needs a function returning void.
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/quickdatas/CREATEATAV.json");
    EXPECT_TRUE(in.good());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test builds its own fixture, so the tables are loaded anew and clearing on affects that
// test alone. With on false the record gets a null database.
class Database : public MakGameServices
{
public:
    const EQTableSet* GetCreateATavDatabase() override { return on ? &tables.Tables() : nullptr; }
    CheckedTables tables{DemoSource()};
    bool on = true;
};

class Hooks : public MakRecordServices
{
public:
    bool IsDebugOptionOn(const char* name) override { return options.count(name) != 0; }
    int GetFlowState() override { return flowState; }
    // The randomizer hooks count their calls and leave the record as it was, so a test can tell
    // whether the look was handed over.
    void NpcRandomize(MakTavDescription&) override { ++npcLooks; }
    void NpcRandomizeClothes(MakTavDescription&) override { ++npcClothes; }

    std::set<std::string> options;
    int flowState = 6;
    int npcLooks = 0;
    int npcClothes = 0;
};

class Record : public testing::Test
{
protected:
    // The members exist before this body runs, so a record made in a test finds both services
    // installed. The fixed seed makes draws from std::rand repeat.
    Record()
    {
        SetMakGameServices(&database);
        SetMakRecordServices(&hooks);
        std::srand(11);
    }
    // This body runs before the members are destroyed, so the installed pointers are cleared while
    // their objects still live.
    ~Record() override
    {
        SetMakRecordServices(nullptr);
        SetMakGameServices(nullptr);
    }

    Database database;
    Hooks hooks;
};

// The record's bytes as the save writes them.
inline std::vector<unsigned char> Write(MakTavDescription& record, bool withMarker = true)
{
    // The first pass only measures, and the second writes into a vector of exactly that size. Both
    // need the same withMarker, as the marker takes two bytes.
    ReconBuffer counter;
    record.DoStream(&counter, 0, withMarker);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(counter.GetPosition()));
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    record.DoStream(&writer, 0, withMarker);
    EXPECT_FALSE(writer.Failed());
    return bytes;
}

// Little-endian pieces of a hand-made record.
struct Bytes
{
    std::vector<unsigned char> data;
    Bytes& U8(unsigned int v)
    {
        data.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Bytes& U16(unsigned int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    // The low half goes first: 0x2008 becomes the bytes 08 20 00 00.
    Bytes& U32(unsigned int v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Bytes& F32(float f)
    {
        unsigned int v;
        // Copies the bit pattern instead of converting the number: 0.5f is 0x3F000000, written as
        // 00 00 00 3F.
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    // 32 units: the text, then zeros.
    Bytes& Name(const std::string& text)
    {
        // A name takes 64 bytes at any length. Text of 32 characters or more leaves no terminating
        // zero.
        for (std::size_t i = 0; i < 32; ++i)
            U16(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
        return *this;
    }
    Bytes& Fill(std::size_t count, unsigned int v)
    {
        for (std::size_t i = 0; i < count; ++i)
            U8(v);
        return *this;
    }
    Bytes& Append(const std::vector<unsigned char>& more)
    {
        data.insert(data.end(), more.begin(), more.end());
        return *this;
    }
};

inline std::vector<unsigned short> Units(const std::string& text)
{
    std::vector<unsigned short> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

inline std::string Narrow(const unsigned short* name)
{
    std::string out;
    // The bound of 32 stops the loop on a name that has no terminating zero.
    for (int i = 0; i < 32 && name[i]; ++i)
        out += static_cast<char>(name[i]);
    return out;
}

} // namespace recordtest
