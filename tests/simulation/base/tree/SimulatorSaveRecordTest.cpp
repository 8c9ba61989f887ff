// The simulator's save record.
#include "tests/simulation/base/tree/SimulatorFixture.h"
#include "tests/support/RecordWriter.h"

namespace
{

using namespace simtest;
using namespace treetest;

// ---------------------------------------------------------------------------
// The save record

std::vector<std::uint8_t> WriteRecord(cSimulator& sim, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { sim.DoStream(buffer, version); });
}

TEST_F(Simulator, SaveRecordRoundTrips)
{
    for (int version : {63, 100, 207})
    {
        SCOPED_TRACE(version);
        cSimulator saved;
        saved.Init();
        saved.ReleasePause();
        saved.SetGameTime(2010, 3, 4, 10, 11, 12);
        saved.SetGlobal(cSimulator::kGlobalRestoreSpeed, -2);
        saved.SetGlobal(40, 321);
        saved.SetGlobal(cSimulator::kGlobalPauseBits, 2);
        saved.SetObjectsValue(54321);
        saved.SetArchValue(777);
        for (int i = 0; i < 5; ++i)
            saved.SimulateOneTick();
        SetSRandSeed(99);
        std::vector<std::uint8_t> bytes = WriteRecord(saved, version);

        sim.SetGlobal(25, 11);
        sim.SetGlobal(39, 12);
        SetSRandSeed(1);
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        sim.DoStream(&reader, version);
        ASSERT_FALSE(reader.Failed());
        EXPECT_EQ(reader.GetPosition(), static_cast<int>(bytes.size()));
        EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), saved.GetCurrentGameTime().GetSeconds());
        EXPECT_EQ(sim.GetGlobal(40), 321);
        EXPECT_EQ(sim.GetGlobal(25), 11) << "kept across a load";
        EXPECT_EQ(sim.GetGlobal(39), 12) << "kept across a load";
        EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalPauseBits), 1) << "loads paused; bit 1 is the loader's";
        EXPECT_EQ(sim.GetTicks(), 1);
        EXPECT_EQ(sim.GetRandomSeed(), saved.GetRandomSeed());
        EXPECT_EQ(GetSRandSeed(), 99u);
        EXPECT_EQ(sim.GetObjectsValue(), 54321);
        EXPECT_EQ(sim.GetArchValue(), 777);
        EXPECT_EQ(sim.GetGlobal(34), 5);
        EXPECT_EQ(sim.GetSpeed(), version < 64 ? 0 : -2);
        EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalDaysInMonth), 28);
        EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalFreeWill), 1);
        EXPECT_TRUE(sim.IsPausedAtAll());
    }
}

// The version-207 record, byte by byte (numbers least significant byte
// first), of a simulator with no passive influences, relationships,
// conversations or spawner to add their records. The pass that sizes the
// record has already set global 12, the language (global 15) and the value
// globals 33 to 36 when the bytes are written.
TEST_F(Simulator, SaveRecordBytes)
{
    // Bytes as text, so a mismatch shows where.
    auto hex = [](const std::vector<std::uint8_t>& bytes) {
        std::string text;
        for (std::uint8_t b : bytes)
            text += "0123456789ABCDEF"[b >> 4], text += "0123456789ABCDEF"[b & 15], text += ' ';
        return text;
    };
    SetSRandSeed(0x11223344);
    cSimulator saved;
    saved.Init();
    saved.ReleasePause();
    for (int i = 0; i < 3; ++i)
        saved.SimulateOneTick();
    for (int i = 0; i < cSimulator::kNumGlobals; ++i)
        saved.SetGlobal(i, 0);
    saved.SetGlobal(cSimulator::kGlobalHour, 10);
    saved.SetGlobal(cSimulator::kGlobalMonth, 3);
    saved.SetGlobal(cSimulator::kGlobalYear, 2011);
    saved.SetGlobal(40, 321);
    saved.SetGlobal(cSimulator::kGlobalCheatsLow, -2);
    saved.SetObjectsValue(54321);
    saved.SetArchValue(777);
    SetSRandSeed(0x55667788);
    const std::vector<std::uint8_t> expected = {
        // globals 0 to 47
        0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, // 0-7
        0xDB, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, // 8-15
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 16-23
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 24-31
        0x00, 0x00, 0xE1, 0x10, 0x05, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 32-39
        0x41, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, // 40-47
        0x03, 0x00, 0x00, 0x00,                                                                         // ticks
        0x00, 0x00,             // current object
        0x00, 0x00, 0x00, 0x00, // unused
        0x00, 0x00, 0x00, 0x00, // unused since version 101
        0x44, 0x33, 0x22, 0x11, // the simulator's seed
        0x88, 0x77, 0x66, 0x55, // the shared generator's seed
        0x34, 0x21, 0x00, 0x00, // lot value 8500
        0x31, 0xD4, 0x00, 0x00, // objects value
        0x09, 0x03, 0x00, 0x00, // architecture value
    };
    EXPECT_EQ(hex(WriteRecord(saved, 207)), hex(expected));
}

// A load runs at the speed to restore, so a speed the game set while it ran
// (a worker's career action at the fastest, normal again after it) is what
// the save records there; the running game's own globals are not changed by
// saving, and a game loaded and saved again at once keeps it.
TEST_F(Simulator, SaveRecordKeepsTheSpeedSetWhileRunning)
{
    for (int speed : {cSimulator::kSpeedNormal, cSimulator::kSpeedFast, cSimulator::kSpeedFastest})
    {
        SCOPED_TRACE(speed);
        cSimulator saved;
        saved.Init();
        ASSERT_EQ(saved.GetGlobal(cSimulator::kGlobalRestoreSpeed), cSimulator::kSpeedSlow);
        saved.SetSpeed(speed);
        std::vector<std::uint8_t> bytes = WriteRecord(saved, 207);
        EXPECT_EQ(saved.GetGlobal(cSimulator::kGlobalRestoreSpeed), cSimulator::kSpeedSlow);

        cSimulator loaded;
        loaded.Init();
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        loaded.DoStream(&reader, 207);
        ASSERT_FALSE(reader.Failed());
        EXPECT_EQ(loaded.GetSpeed(), speed);
        EXPECT_EQ(loaded.GetGlobal(cSimulator::kGlobalRestoreSpeed), speed);
        std::vector<std::uint8_t> again = WriteRecord(loaded, 207);
        cSimulator reloaded;
        reloaded.Init();
        ReconBuffer second(again.data(), static_cast<int>(again.size()), ReconBuffer::kRead);
        reloaded.DoStream(&second, 207);
        ASSERT_FALSE(second.Failed());
        EXPECT_EQ(reloaded.GetSpeed(), speed) << "saved again at once";
    }
    // Paused, the speed to restore stays as it was.
    cSimulator paused;
    paused.Init();
    paused.SetSpeed(cSimulator::kSpeedFast);
    paused.SetSpeed(cSimulator::kSpeedPaused);
    std::vector<std::uint8_t> bytes = WriteRecord(paused, 207);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    sim.DoStream(&reader, 207);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(sim.GetSpeed(), cSimulator::kSpeedSlow);
}

TEST_F(Simulator, SaveRecordFallsBackToTheGameStartAndNormalSpeed)
{
    cSimulator saved;
    saved.Init();
    saved.SetGameTime(2009, 5, 5, 5, 5, 5);
    saved.SetGlobal(cSimulator::kGlobalRestoreSpeed, 9);
    std::vector<std::uint8_t> bytes = WriteRecord(saved, 207);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    sim.DoStream(&reader, 207);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), 0);
    EXPECT_EQ(sim.GetSpeed(), 0);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalRestoreSpeed), 0);
}

TEST_F(Simulator, TruncatedSaveRecordChangesNothing)
{
    cSimulator saved;
    saved.Init();
    saved.SetGameTime(2011, 2, 3, 4, 5, 6);
    saved.SetArchValue(5);
    std::vector<std::uint8_t> bytes = WriteRecord(saved, 207);
    sim.SetGlobal(40, 66);
    sim.SetArchValue(31);
    bytes.resize(bytes.size() - 2);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    sim.DoStream(&reader, 207);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(sim.GetGlobal(40), 66);
    EXPECT_EQ(sim.GetArchValue(), 31);
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), 0);
}

} // namespace
