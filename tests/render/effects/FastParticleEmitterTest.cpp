// The emitter's life over 90 frames of the demo emitter, its blocks varied
// case by case: packets, burst timing, delays, limits and finishing.
#include "render/effects/FastParticleEmitter.h"
#include "engine/formats/effects/REffects.h"
#include "engine/formats/graphics/EShader.h"
#include "render/effects/EffectsRandom.h"
#include "tests/engine/formats/graphics/TestGraphics.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/EffectsWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace
{

using namespace Effects;
namespace Field = EffectsLayout::Emitter;

// Steps a FastParticleEmitter through fixed time steps and checks its counters, flags and packets
// against times worked out by hand. A test overwrites fields in the compiled demo description, and
// Make then serialises it, loads it and starts an emitter, so fields have to be set before Make.
// Run steps the emitter and returns the births and live particles of each update. The packet pool
// is shared by the tests in the process, so a test that drains it has to return every block.
tavsdisc::EmitterDesc DemoEmitter()
{
    std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/effectsEmitters/demo_smoke.emitter");
    std::ostringstream text;
    text << in.rdbuf();
    tavsdisc::EmitterDesc desc;
    std::string error;
    EXPECT_TRUE(tavsdisc::CompileEmitterText(text.str(), desc, error)) << error;
    return desc;
}

// What each update did.
struct Frame
{
    // Taken from the growth of the emitted total, so a full ring or deaths in the same update do
    // not hide a birth.
    int born;
    int live;
};

class Emitters : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FastParticleEmitter::InitModule());
        SetSeed2(3);
        PreComputeRand32Table();
        // The flags stay as the demo text sets them. A test that depends on certain flags has to
        // write the field itself.
        desc = DemoEmitter();
        // Plain numbers unless a case asks: no random extra, no texture.
        SetS16(Field::kRandomExtra, 0);
        SetU32(Field::kTextureId, 0);
    }
    // The emitters, locals of the tests, have let their resources go.
    void TearDown() override
    {
        for (REffectsEmitter* made : resources)
            made->SafeDelete();
    }

    void SetF32(unsigned int at, float value) { WriteF32BE(desc.emitter.data() + at, value); }
    void SetS16(unsigned int at, std::int16_t value) { WriteS16BE(desc.emitter.data() + at, value); }
    void SetU32(unsigned int at, std::uint32_t value) { WriteU32BE(desc.emitter.data() + at, value); }

    // Kept apart from Make for the test whose emitter must fail to start, since Make expects
    // success.
    REffectsEmitter* NewResource()
    {
        resource = new REffectsEmitter;
        resources.push_back(resource);
        return resource;
    }

    std::unique_ptr<FastParticleEmitter> Make()
    {
        NewResource();
        MemoryFile file(tavsdisc::WriteEmitter(desc));
        EXPECT_TRUE(resource->Load(&file));
        auto emitter = std::make_unique<FastParticleEmitter>();
        EXPECT_TRUE(emitter->Init(*resource));
        return emitter;
    }

    // The light is plain white and the same for each update. Timing checks rely on entry i being
    // the state after i + 1 updates, at (i + 1) × dt.
    std::vector<Frame> Run(FastParticleEmitter& emitter, int frames, float dt)
    {
        std::vector<Frame> out;
        EVec3 light(1.0f, 1.0f, 1.0f);
        for (int i = 0; i < frames; ++i)
        {
            // A running EffectsManager draws a new table in each of its updates. No manager runs
            // here, so the loop does it, or births in different frames would read the same
            // numbers.
            PreComputeRand32Table();
            const int before = emitter.GetEmitted();
            emitter.Update(dt, light);
            out.push_back({emitter.GetEmitted() - before, emitter.GetLiveCount()});
        }
        return out;
    }

    static int MostBorn(const std::vector<Frame>& frames)
    {
        int most = 0;
        for (const Frame& f : frames)
            most = std::max(most, f.born);
        return most;
    }

    tavsdisc::EmitterDesc desc;
    REffectsEmitter* resource = nullptr;
    std::vector<REffectsEmitter*> resources;
};

TEST_F(Emitters, PacketsCoverTheMaximumOfLiveParticles)
{
    SetS16(Field::kMaxLive, 20);
    auto emitter = Make();
    // Packets hold 16 particles, so 20 live ones need two packets and the ring gets 32 slots.
    EXPECT_EQ(emitter->GetPacketCount(), 2);
    EXPECT_EQ(emitter->GetCapacity(), 32);
    // The block count is the size of the whole pool and does not fall as packets are taken.
    EXPECT_EQ(gFastParticlePacketsPool.GetBlockCount(), kFastParticlePackets);
}

TEST_F(Emitters, OneFreePacketGivesSixteen)
{
    std::vector<void*> taken;
    // Alloc returns null once the pool is empty, which ends the loop. One block is then given
    // back, so the emitter below wants two packets and finds one.
    while (void* packet = gFastParticlePacketsPool.Alloc())
        taken.push_back(packet);
    gFastParticlePacketsPool.Free(taken.back());
    taken.pop_back();
    SetS16(Field::kMaxLive, 20);
    {
        // The inner scope destroys the emitter, and so returns its packet, before the pool is
        // asked again below.
        auto emitter = Make();
        EXPECT_EQ(emitter->GetPacketCount(), 1);
        EXPECT_EQ(emitter->GetCapacity(), 16);
        // Bursts are cut to the slots there are.
        Run(*emitter, 90, 1.0f / 30.0f);
        EXPECT_LE(emitter->GetLiveCount(), 16);
    }
    // The emitter gave its packet back; with none free no emitter starts.
    void* last = gFastParticlePacketsPool.Alloc();
    // Null here would mean that the emitter kept its packet. Taking this block also leaves the
    // pool empty for the next start.
    ASSERT_NE(last, nullptr);
    NewResource();
    MemoryFile file(tavsdisc::WriteEmitter(desc));
    ASSERT_TRUE(resource->Load(&file));
    FastParticleEmitter starved;
    // A single packet was enough to start with fewer slots, but with no packet at all Init answers
    // false.
    EXPECT_FALSE(starved.Init(*resource));
    gFastParticlePacketsPool.Free(last);
    for (void* packet : taken)
        gFastParticlePacketsPool.Free(packet);
}

TEST_F(Emitters, PacketsStartClearWhateverTheirBlocksHeldBefore)
{
    // Every block of the pool marked as a finished emitter could leave it.
    std::vector<void*> taken;
    // All blocks are taken before any is freed. Freeing inside the loop could hand out the same
    // block again and leave others unmarked, or never end.
    while (void* packet = gFastParticlePacketsPool.Alloc())
    {
        // The pattern leaves no field at zero, so the zeros checked below can only come from the
        // emitter's start.
        std::memset(packet, 0xA5, sizeof(FastParticlePacket));
        taken.push_back(packet);
    }
    for (void* packet : taken)
        gFastParticlePacketsPool.Free(packet);
    SetS16(Field::kMaxLive, 40);
    auto emitter = Make();
    // 40 live particles need three packets of 16. The loops check all 48 slots, including the
    // eight beyond the maximum.
    ASSERT_EQ(emitter->GetPacketCount(), 3);
    for (int p = 0; p < emitter->GetPacketCount(); ++p)
    {
        const FastParticlePacket& packet = *emitter->GetPacket(p);
        for (int i = 0; i < kParticlesPerPacket; ++i)
        {
            SCOPED_TRACE(testing::Message() << "packet " << p << " slot " << i);
            EXPECT_EQ(packet.age[i], 0.0f);
            EXPECT_EQ(packet.startSize[i], 0.0f);
            EXPECT_EQ(packet.alphaRate[i], 0.0f);
            EXPECT_EQ(packet.tint[i], 0);
            EXPECT_EQ(packet.states[i].position, EVec3());
            EXPECT_EQ(packet.states[i].velocity, EVec3());
            EXPECT_EQ(packet.states[i].spin, 0.0f);
        }
    }
}

TEST_F(Emitters, BurstsFollowTheTimerAtThirtyAndTenFramesASecond)
{
    // With a burst of 3 each half second and a life of 2 s, about 12 to 15 particles live at once.
    // That stays below 20, so no burst is cut and the births show the timer alone.
    SetF32(Field::kLifetime, 2.0f);
    SetF32(Field::kBurstInterval, 0.5f);
    SetS16(Field::kPerBurst, 3);
    SetS16(Field::kMaxLive, 20);
    auto emitter = Make();
    const std::vector<Frame> thirty = Run(*emitter, 90, 1.0f / 30.0f);
    EXPECT_EQ(MostBorn(thirty), 3);
    EXPECT_EQ(thirty[0].born, 3);
    // A burst every half second: 14 or 15 frames apart as the timer's
    // rounding falls.
    int last = 0;
    // Starts at 1 because the burst of frame 0 is the one that last begins from.
    for (int i = 1; i < static_cast<int>(thirty.size()); ++i)
    {
        if (thirty[static_cast<std::size_t>(i)].born == 0)
            continue;
        EXPECT_GE(i - last, 14) << i;
        EXPECT_LE(i - last, 15) << i;
        last = i;
    }
    // Bursts 15 frames apart fall on frames 0, 15 and so on to 75, which makes 6 bursts and 18
    // births. At 14 apart they reach frame 84, which makes 7 bursts and 21 births.
    EXPECT_GE(emitter->GetEmitted(), 18);
    EXPECT_LE(emitter->GetEmitted(), 21);

    // Above 1/15 s an update runs up to two bursts.
    SetF32(Field::kBurstInterval, 0.05f);
    auto fast = Make();
    const std::vector<Frame> ten = Run(*fast, 30, 0.1f);
    // A step of 0.1 s covers two intervals of 0.05 s, so two bursts of 3 are born in one update.
    EXPECT_EQ(ten[0].born, 6);
    EXPECT_EQ(MostBorn(ten), 6);
    // Six births an update would pass 20 in the fourth, so the bursts are being cut by then. The
    // bound is the maximum of live particles, not the 32 slots of the two packets.
    EXPECT_LE(ten.back().live, 20);
}

TEST_F(Emitters, StartDelayHoldsBirthsAndAgeing)
{
    SetF32(Field::kStartDelay, 1.0f);
    auto emitter = Make();
    EVec3 light(1.0f, 1.0f, 1.0f);
    // The emitter's own age runs on during the delay, and the loop depends on that to end. It
    // stops before the update that would reach 1 s.
    while (emitter->GetAge() + 1.0f / 30.0f < 1.0f)
    {
        emitter->Update(1.0f / 30.0f, light);
        ASSERT_EQ(emitter->GetEmitted(), 0);
        ASSERT_EQ(emitter->GetBurstTimer(), 0.0f);
    }
    // Three updates instead of one leave room for rounding in the summed age.
    Run(*emitter, 3, 1.0f / 30.0f);
    EXPECT_GT(emitter->GetEmitted(), 0);
}

TEST_F(Emitters, LimitIsReachedByWholeBurstsAndFinishesWhenTheyDie)
{
    SetF32(Field::kLifetime, 1.0f);
    SetF32(Field::kBurstInterval, 0.1f);
    SetS16(Field::kPerBurst, 4);
    // The limit is tested before a burst and does not cut it. After 4 and 8 births the total is
    // still below 10, so a third whole burst brings it to 12, and the next is refused.
    SetS16(Field::kEmissionLimit, 10);
    SetS16(Field::kMaxLive, 20);
    auto emitter = Make();
    emitter->SetEffectFlags(Effect::kDeleteWhenFinished, true);
    EXPECT_FALSE(emitter->GetEffectFlag(Effect::kEndless));
    EVec3 light(1.0f, 1.0f, 1.0f);
    int frame = 0;
    // The loop waits for the emitter's own finished state, while the check inside looks at the
    // effect flag by which a manager takes an effect off its list. Set too early, that flag would
    // free an emitter with particles still on screen.
    for (; frame < 90 && !(emitter->GetStateFlags() & FastParticleEmitter::kStateFinished); ++frame)
    {
        PreComputeRand32Table();
        emitter->Update(1.0f / 30.0f, light);
        ASSERT_LE(emitter->GetEmitted(), 12);
        if (emitter->GetLiveCount() > 0)
        {
            ASSERT_FALSE(emitter->GetEffectFlag(Effect::kFinished)) << frame;
        }
    }
    EXPECT_EQ(emitter->GetEmitted(), 12);
    EXPECT_EQ(emitter->GetDied(), 12);
    EXPECT_EQ(emitter->GetLiveCount(), 0);
    EXPECT_TRUE(emitter->GetEffectFlag(Effect::kFinished));
    // The last burst at 0.2 s dies a second later.
    EXPECT_NEAR(frame / 30.0f, 1.2f, 0.1f);
}

TEST_F(Emitters, NegativeIntervalGivesOneBurstThenSuspends)
{
    SetF32(Field::kLifetime, 0.5f);
    SetF32(Field::kBurstInterval, -1.0f);
    SetS16(Field::kPerBurst, 5);
    // Without a limit the negative interval alone has to end the births, and it also keeps the
    // emitter from counting as endless.
    SetS16(Field::kEmissionLimit, -1);
    auto emitter = Make();
    EXPECT_TRUE(emitter->GetStateFlags() & FastParticleEmitter::kStateSingleBurst);
    EXPECT_FALSE(emitter->GetEffectFlag(Effect::kEndless));
    Run(*emitter, 90, 1.0f / 30.0f);
    EXPECT_EQ(emitter->GetEmitted(), 5);
    EXPECT_TRUE(emitter->GetStateFlags() & FastParticleEmitter::kStateSuspended);
    // The five particles live 0.5 s and the run lasts 3 s, so they are long gone and the emitter
    // can finish as well as suspend.
    EXPECT_TRUE(emitter->GetStateFlags() & FastParticleEmitter::kStateFinished);
}

TEST_F(Emitters, StopEndsAnEndlessEmitterOnceItsParticlesAreGone)
{
    // No limit and no duration together make the emitter endless, so without Stop it would not
    // finish.
    SetS16(Field::kEmissionLimit, -1);
    SetF32(Field::kDuration, 0.0f);
    auto emitter = Make();
    ASSERT_TRUE(emitter->GetEffectFlag(Effect::kEndless));
    Run(*emitter, 30, 1.0f / 30.0f);
    EXPECT_FALSE(emitter->GetStateFlags() & FastParticleEmitter::kStateFinished);
    const int emitted = emitter->GetEmitted();
    emitter->Stop();
    // Stop changes both flags at once, without waiting for an update.
    EXPECT_FALSE(emitter->GetEffectFlag(Effect::kEndless));
    EXPECT_TRUE(emitter->GetEffectFlag(Effect::kStopped));
    std::vector<Frame> after = Run(*emitter, 90, 1.0f / 30.0f);
    EXPECT_EQ(emitter->GetEmitted(), emitted);
    // Stop only ends the births. Particles already alive age out over the following updates, and
    // the finished state waits for the last of them.
    EXPECT_EQ(emitter->GetLiveCount(), 0);
    EXPECT_TRUE(emitter->GetStateFlags() & FastParticleEmitter::kStateFinished);
    // Not before the last particle died.
    EXPECT_GT(after[0].live, 0);
}

TEST_F(Emitters, DurationStopsTheBursts)
{
    SetF32(Field::kDuration, 1.0f);
    SetF32(Field::kLifetime, 1.0f);
    SetS16(Field::kEmissionLimit, -1);
    auto emitter = Make();
    EXPECT_FALSE(emitter->GetEffectFlag(Effect::kEndless));
    const std::vector<Frame> frames = Run(*emitter, 90, 1.0f / 30.0f);
    EXPECT_TRUE(emitter->GetEffectFlag(Effect::kStopped));
    // Thirty updates bring the age to about 1 s. Frame 30 is left out because rounding may put the
    // end of the duration on either side of it.
    for (std::size_t i = 31; i < frames.size(); ++i)
        ASSERT_EQ(frames[i].born, 0) << i;
    // The last births come at about 1 s and live 1 s, so the emitter is empty around 2 s of the 3
    // s run.
    EXPECT_TRUE(emitter->GetStateFlags() & FastParticleEmitter::kStateFinished);
}

TEST_F(Emitters, KillTimeEndsEveryParticle)
{
    // A negative lifetime means that particles do not die of age, so only the kill time can empty
    // the emitter.
    SetF32(Field::kLifetime, -1.0f);
    SetF32(Field::kKillTime, 0.5f);
    auto emitter = Make();
    const std::vector<Frame> frames = Run(*emitter, 20, 1.0f / 30.0f);
    // Entry 10 is the state after 11 updates, at 0.37 s and before the kill time of 0.5 s. Entry
    // 16 is at 0.57 s, after it.
    EXPECT_GT(frames[10].live, 0);
    EXPECT_EQ(frames[16].live, 0);
}

TEST_F(Emitters, LastFrameLifetime)
{
    SetF32(Field::kLifetime, 1.0f);
    SetF32(Field::kLastFramePeriod, 0.25f);
    SetF32(Field::kLastFrameRate, 2.0f);
    auto emitter = Make();
    // A zeroed packet made by hand, not one of the emitter's own, so no birth or random draw
    // enters the result. The expected 0.75 equals the lifetime of 1 less the period of 0.25.
    FastParticlePacket packet{};
    EXPECT_FLOAT_EQ(emitter->DieOnLastFrame_Lifetime(&packet, 0), 0.75f);
}

TEST_F(Emitters, InitialisationTakesFlagsFromTheBlock)
{
    // Worked through, 0xD04 without 0x104 is 0xC00, 0x80 makes it 0xC80, and the endless bit 0x2
    // gives 0xC82.
    SetU32(Field::kFlags, FastParticleEmitter::kClearFollowOrientation | FastParticleEmitter::kClearKeepTranslation |
                              FastParticleEmitter::kSetPlaceByTranslation | FastParticleEmitter::kKeepFirstParticle);
    // Writes only the first float of the offset, its x, which the local matrix holds in row 3.
    WriteF32BE(desc.emitter.data() + Field::kOffset, 2.0f);
    auto emitter = Make();
    // 0xD04 less 0x4 and 0x100, with 0x80, and endless (no limit, no
    // duration).
    EXPECT_EQ(emitter->GetEffectFlags(), 0xC82u);
    // With kKeepFirstParticle an unborn slot carries this angle as its mark, so that a first birth
    // can be told from a reuse. Slot 15 is the last of the first packet.
    EXPECT_EQ(emitter->GetPacket(0)->states[15].angle, FastParticleEmitter::kUnusedSlotAngle);
    // The offset is in the local matrix; placed by the parent's translation
    // without the local one kept, the combined matrix sits at the parent.
    EXPECT_EQ(emitter->GetLocalMatrix().m[3][0], 2.0f);
    // The local matrix holds an x of 2, so a 0 here shows that the local translation was left out.
    EXPECT_EQ(emitter->GetCombinedMatrix().m[3][0], 0.0f);
    // The alpha-test byte becomes its threshold.
    EXPECT_EQ(resource->GetEmitterBlock()[Field::kAlphaTest], 5);
}

// The emitter's shader goes with the emitter, also when the device that made
// it went first (an effect freed late in a shutdown).
TEST_F(Emitters, TheShaderGoesWithTheEmitterWithOrWithoutItsDevice)
{
    // The live count covers the whole process, so the test compares with the count at its start
    // and not with zero.
    const int before = EShader::GetLiveCount();
    for (const bool deviceFirst : {false, true})
    {
        TestGraphics graphics;
        // Declared outside the graphics scope so that, in the second round, the emitter outlives
        // it.
        std::unique_ptr<FastParticleEmitter> emitter;
        {
            GraphicsScope scope(graphics);
            emitter = Make();
            ASSERT_NE(emitter->GetShader(), nullptr);
            EXPECT_EQ(EShader::GetLiveCount(), before + 1);
            // In the first round the emitter goes while the device is still current, and the later
            // reset then finds nothing to do.
            if (!deviceFirst)
                emitter.reset();
        }
        EGraphics* const outer = _pGfx;
        // With no current device the emitter has to release its shader without going through one.
        // The pointer is put back afterwards for whatever runs next.
        _pGfx = nullptr;
        emitter.reset();
        _pGfx = outer;
        EXPECT_EQ(EShader::GetLiveCount(), before) << "device gone first: " << deviceFirst;
    }
}

} // namespace
