// A person with the animation layer's animator whose trees play
// animations: the global and standard animation tables point at the test
// disc's animations, a frame has parameters and locals, and each displayed
// frame advances the person's controller before its animator.
#pragma once

#include "engine/resource/EResourceLoader.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/person/presentation/AnimationLookup.h"
#include "simulation/person/presentation/AnimationRecords.h"
#include "tests/anim/person/AnimatorFixture.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace animpersontest
{

class IdTable : public AnimTable
{
public:
    explicit IdTable(std::map<int, unsigned int> entries) : mEntries(std::move(entries)) {}
    int Load(unsigned int, short) override { return 0; }
    short GetID() const override { return 0; }
    unsigned int GetEntry(int index) const override
    {
        const auto found = mEntries.find(index);
        return found == mEntries.end() ? 0 : found->second;
    }
    int CountEntries() const override { return static_cast<int>(mEntries.size()); }

private:
    std::map<int, unsigned int> mEntries;
};

// The animate record's operand bytes, by name.
struct Animate
{
    short index = 0;
    unsigned char local = 0;
    unsigned char byte3 = 0;
    signed char source = 1;
    unsigned char flags = 0;
    signed char table = 0;
    signed char sync = 0;
    unsigned char overlay = 255;
    unsigned char social = 255;
    unsigned char combo = 0;

    static constexpr unsigned char kBackwards = 0x2;
    static constexpr unsigned char kStackVar = 0x4;
    static constexpr unsigned char kUseLocal = 0x20;
    static constexpr unsigned char kPreloadOnly = 0x80;

    XPrimParam Bytes() const
    {
        XPrimParam p{};
        p.bytes[0] = static_cast<std::uint8_t>(static_cast<unsigned short>(index) >> 8);
        p.bytes[1] = static_cast<std::uint8_t>(index & 0xFF);
        p.bytes[2] = local;
        p.bytes[3] = byte3;
        p.bytes[4] = static_cast<std::uint8_t>(source);
        p.bytes[5] = flags;
        p.bytes[6] = static_cast<std::uint8_t>(table);
        p.bytes[7] = static_cast<std::uint8_t>(sync);
        p.bytes[8] = overlay;
        p.bytes[9] = social;
        p.bytes[10] = combo;
        return p;
    }
};

class Primitives : public Animators
{
protected:
    void SetUp() override
    {
        Animators::SetUp();
        InitSkillLookup();
        person = Spawned(60);
        animator = Animator(person);
        controller = animator->GetAnimController();
        frame.Clear();
        ASSERT_TRUE(frame.SetNbParams(2));
        ASSERT_TRUE(frame.SetNbLocals(2));
    }
    void TearDown() override
    {
        frame.FreeParams();
        frame.FreeLocals();
        if (person)
            person->DestroyInstance();
        DestroySkillLookup();
        Animators::TearDown();
    }
    static void Table(int slot, std::map<int, unsigned int> entries)
    {
        GlobalSkillTables::sTables->Set(slot, std::make_unique<IdTable>(std::move(entries)));
    }
    // The person is seen: its skill runs on its track, not on a timer.
    void Show() { person->SetInstance(reinterpret_cast<ITavInstance*>(&instanceStandIn)); }

    // One displayed frame: loads arrive, the controller advances, then the
    // animator.
    void Frame()
    {
        if (_pResLoader)
            _pResLoader->DrainFrame();
        ++_framecount;
        controller->Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
        animator->Update();
    }
    // The animator holds the animation (and its notes) loaded: a request is
    // served by the frame after it.
    void Preload(const char* name)
    {
        for (int i = 0; i < 4 && !animator->PreloadAnim(Id(name)); ++i)
            Frame();
        ASSERT_TRUE(animator->PreloadAnim(Id(name))) << name;
    }
    // One tick of the primitive and one frame.
    int Tick(const Animate& record)
    {
        const XPrimParam bytes = record.Bytes();
        const AnimateNewParam param(bytes);
        const int code = animator->TryAnimate(&frame, &param);
        Frame();
        return code;
    }
    // The codes of ticks until the primitive is done (or gives up), runs
    // of the same code told once.
    std::vector<int> RunToEnd(const Animate& record, int most = 60)
    {
        std::vector<int> codes;
        for (int i = 0; i < most; ++i)
        {
            const int code = Tick(record);
            if (code == 0)
                locals.push_back(frame.locals[record.local]);
            if (codes.empty() || codes.back() != code)
                codes.push_back(code);
            if (code == 1 || code == -1)
                break;
        }
        return codes;
    }

    cXPerson* person = nullptr;
    SAnimator2* animator = nullptr;
    EAnimController* controller = nullptr;
    StackElem frame;
    std::vector<short> locals;
    int instanceStandIn = 0;
};

} // namespace animpersontest
