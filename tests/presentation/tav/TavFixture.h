// Persons with the animation layer's animators and their display
// instances: the shell's answers set by the case, the order table and the
// render context recorded.
#pragma once

#include "engine/core/EApp.h"
#include "engine/resource/EResourceLoader.h"
#include "presentation/tav/ETav.h"
#include "presentation/tav/TavDisplayServices.h"
#include "render/context/ERC.h"
#include "tests/anim/person/AnimatorFixture.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tavtest
{

// Supplies the surroundings a display-instance test runs in. Tavs installs the Shell as the
// display services, so what an ETav asks is answered from plain fields that a case sets, and
// Displayed spawns a person and keeps its RecordingTav in tavs. NewFrame and RunUntilIdle then
// step the instances frame by frame while the resource loader works, and RecordingTav and Context
// collect what was filed or drawn for the case to compare. Instances ask the Shell both while
// being made and while being destroyed, so it has to be installed before the first and removed
// after the last.
class Shell : public TavDisplayServices
{
public:
    cXPerson* GetSelectedPerson() override { return selected; }
    bool GetDebugOption(const char* name) override { return options.count(name) != 0; }
    bool IsInSocialModePlayerControlledCameraMode() override { return socialCamera; }
    bool IsDirectorShowingLetterBox() override { return letterBox; }
    // The first argument is ignored. The kind starts at -1, so a query for a kind of 0 or more is
    // answered with false until a case sets it.
    bool HasPlayerInteractor(int, int kind) override { return kind == interactorKind; }
    EVec3 GetGlimmetColor() override { return marker; }
    bool HoldsGlimmet(const ETav*) override { return holdsMarker; }
    void DrawSkillMeter(ESpriteRender*, ERC*) override { ++meterDraws; }
    TavModelQLM6* GetModelFromCacheByGUID(unsigned int) override
    {
        // Counted even when nothing is cached, which lets a case prove that the cache was not
        // asked at all.
        ++cacheReads;
        return cached;
    }
    // Without the null check a null model would pass as cached whenever the cache is empty.
    bool IsCachedModel(unsigned int, const TavModelQLM6* model) override { return model && model == cached; }
    void ClearOneTavFromCache(unsigned int) override
    {
        ++cacheClears;
        // The pointer is dropped and the model not deleted, so deleting it stays with the caller
        // that took it out.
        cached = nullptr;
    }
    unsigned int GetServiceNPCModel(const cXPerson*) override { return serviceModel; }
    float GetFrameTime() override { return dt; }

    cXPerson* selected = nullptr;
    std::set<std::string> options;
    bool socialCamera = false;
    bool letterBox = false;
    int interactorKind = -1;
    EVec3 marker{1.0f, 0.5f, 0.0f};
    bool holdsMarker = false;
    int meterDraws = 0;
    TavModelQLM6* cached = nullptr;
    int cacheReads = 0;
    int cacheClears = 0;
    unsigned int serviceModel = 0;
    float dt = 0.1f;
};

// The entries filed go to a list instead of a level.
class RecordingTav : public ETav
{
public:
    using ETav::ETav;
    std::vector<const EOrderTableData*> filed;

protected:
    void FileInOrderTable(EOrderTableData& entry) override { filed.push_back(&entry); }
};

// What reached the render context.
class Context : public ERC
{
public:
    void Lights(ELights* lights) override
    {
        if (lights)
            ambients.push_back(lights->ambient.colour);
    }
    void ModelMatrices(const EMat4* m, int n) override
    {
        // One entry per call, whatever n is: the first matrix is kept and the others are dropped.
        if (m && n > 0)
            matrices.push_back(*m);
    }
    void ModelMatrixList(const EMat4*, int n) override { lists.push_back(n); }
    void SetVertexMorphingOnOrOff(bool on) override { morphing.push_back(on); }
    void EnableGeometryModes(unsigned int bits) override { log.push_back("enable " + std::to_string(bits)); }
    void DisableGeometryModes(unsigned int bits) override { log.push_back("disable " + std::to_string(bits)); }
    void SetAlpha(float alpha) override { alphas.push_back(alpha); }
    void ZClear(float, float, float, float, float) override { log.push_back("zclear"); }
    void ZTest(bool, int, int, int) override { log.push_back("ztest"); }
    void AlphaTest(bool, int, float, int) override { log.push_back("alphatest"); }
    void Rect(const EVec2& p0, const EVec2& p1, const EVec4* colour, const EVec2&, const EVec2&, float) override
    {
        // Stored by value, since the caller's points may be gone when the case looks. A null
        // colour is noted as a default EVec4.
        rects.push_back({p0, p1, colour ? *colour : EVec4()});
    }
    void VertexMorphWeightsList(float*) override { log.push_back("weights"); }

    struct Drawn
    {
        EVec2 from;
        EVec2 to;
        EVec4 colour;
    };
    std::vector<EVec3> ambients;
    std::vector<EMat4> matrices;
    std::vector<int> lists;
    std::vector<bool> morphing;
    std::vector<float> alphas;
    std::vector<Drawn> rects;
    std::vector<std::string> log;
};

class Tavs : public animpersontest::Animators
{
protected:
    std::vector<animpersontest::AnimSpec> Animations() override { return {{"a_idle", 30, true, {}}}; }
    void SetUp() override
    {
        Animators::SetUp();
        SetTavDisplayServices(&shell);
        ETav::SetApplicationThread();
        // The meter parameters and the lighting tuning are global, so they are reset here to keep
        // one case's changes out of the next.
        SkillMeterParams::Reset();
        g_tavLightingTuning = TavLightingTuning();
        NewFrame();
    }
    void TearDown() override
    {
        // Instances go first: their destructors can still call the services, for instance to clear
        // a cached model, and they refer to persons that the base fixture tears down.
        tavs.clear();
        SetTavDisplayServices(nullptr);
        Animators::TearDown();
    }

    // A spawned person in the world whose creation has finished, with its
    // display instance.
    RecordingTav* Displayed(short id, short gender = 0, short serviceType = 0)
    {
        cXPerson* person = Spawned(id, Neighbor::kAdult, gender);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kServiceType, serviceType);
        // Has to be set before the instance is made, because the constructor waits up to
        // kCreationWaitMs for a person whose creation has not finished.
        person->SetMiscFlag(ETav::kMiscCreated, true);
        person->SetLocation(FTilePt(5 << 4, 6 << 4));
        tavs.push_back(std::make_unique<RecordingTav>(person));
        // Borrowed: tavs owns the instance. The pointer survives later Displayed calls, as a
        // growing vector moves the unique_ptrs and not the instances.
        return tavs.back().get();
    }
    void NewFrame()
    {
        shell.NewFrame();
        if (_pApp)
            _pApp->ResetFrameActivity();
    }
    // Frames until no change is left, the loader given time between them;
    // each instance's state is noted when it changes.
    void RunUntilIdle(const std::vector<ETav*>& list, std::vector<std::vector<int>>* states = nullptr)
    {
        // The limit turns a change that never ends into a failed case instead of a hang.
        for (int frame = 0; frame < 2000; ++frame)
        {
            NewFrame();
            bool busy = false;
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                list[i]->Update();
                if (states)
                {
                    // The caller must pass one inner list per instance, in the same order. Repeats
                    // collapse: a list starting as {-1} that sees 1, 1, 2, -1 ends as {-1, 1, 2,
                    // -1}. A state entered and left within one Update is not seen.
                    std::vector<int>& seen = (*states)[i];
                    if (seen.empty() || seen.back() != list[i]->GetSkinChangeState())
                        seen.push_back(list[i]->GetSkinChangeState());
                }
                // Counted after each single Update and not once a frame, so two changes in state 1
                // are caught even if one leaves it later in the same frame.
                int inOne = 0;
                for (ETav* tav : list)
                    inOne += tav->GetSkinChangeState() == 1;
                EXPECT_LE(inOne, 1);
                // The state alone is not enough: a change that was asked for and has not started
                // still reads -1, with the outfit flag set.
                busy = busy || list[i]->GetSkinChangeState() != -1 || list[i]->GetIsChangingOutfit() ||
                       list[i]->HasQueuedOperation();
            }
            if (!busy)
                return;
            // The frame ends by draining the loader, as the game's does.
            _resLoader.DrainFrame();
        }
        ADD_FAILURE() << "the changes never ended";
    }

    Shell shell;
    std::vector<std::unique_ptr<RecordingTav>> tavs;
};

} // namespace tavtest
