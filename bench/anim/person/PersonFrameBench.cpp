// One display frame of the demo house's tavs as their animators make it: 8,
// 16 and 32 grown-ups of the demo's household walking about the lot and
// idling, each animator's update with its pose computed as for a tav the
// camera sees: where the animator's own placement did not compute it (a tav
// the camera does not see), the frame computes it at the animator's world
// matrix. Between two frames the simulator ticks and the display's frame
// streams and culls, unmeasured, so that the walks and idles go on as the
// trees start them and each tav has its display instance. Beside it the floor no animator can go under: the same tavs'
// matrices built from their poses already decoded, multiplied down their
// rigs. The goal: 32 tavs under 2 ms a frame.
//   walking, idling  the tavs following a route, and the others, a frame
//   posed            the poses computed in a measured frame, on average
//   modelled         the tavs with their display instance
#include "anim/person/core/SAnimator2.h"
#include "bench/simulation/game/DemoHouse.h"
#include "engine/core/EEngine.h"
#include "engine/formats/graphics/ERCharacter.h"
#include "foundation/memory/EAllocGroup.h"
#include "game/GameFrame.h"
#include "game/GameHouse.h"
#include "game/GameStartup.h"
#include "game/HeadlessRun.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/person/person/cXPerson.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace benchhouse;

// Ticks with their frames played before measuring: a quarter of a game
// hour, in which the household sets off from where the town put it.
constexpr int kSettleTicks = 450;

// One tick of the simulator, and the display frame's animators unless
// told otherwise: the frame counters move on as the engine moves them.
void NextFrame()
{
    _evenodd ^= 1;
    ++_framecount;
    _frag.Update();
}

void Tick()
{
    GetDialogServices().AnswerWindows();
    _dt = cSimulator::kTickMs / 1000.0f;
    GetSimulator()->Simulate();
}

// The demo house entered with its household of `tavs`, played for an
// hour; null, having said why, when it cannot be.
class House
{
public:
    House(benchmark::State& state, int tavs)
    {
        towntext::Town town;
        std::string error;
        if (!Game() || !DemoTown(tavs, town, error))
        {
            state.SkipWithError(("the demo disc does not start: " + error).c_str());
            return;
        }
        NghResFile file;
        if (!towntext::BuildTown(town, (fs::path(TAVS_CONTENT_DIR) / "towns").string(), file, error))
        {
            state.SkipWithError(error.c_str());
            GameStartup::EndGame();
            return;
        }
        GameStartup::EnterHouse(town.houses[0].number);
        HeadlessRun::EnterLiveMode(1);
        entered = true;
        live = std::make_unique<EnteredLiveMode>();
        for (int i = 0; i < kSettleTicks; ++i)
        {
            NextFrame();
            GetDialogServices().AnswerWindows();
            _dt = cSimulator::kTickMs / 1000.0f;
            LiveFrame(*live);
        }
        std::vector<cXPerson*> people;
        if (const Simulation::SpawnerManager* spawner = Simulation::GetTownSpawner())
            spawner->GetSpawnedPeople(people);
        for (cXPerson* person : people)
            if (auto* animator = dynamic_cast<SAnimator2*>(person->GetAnimator()))
                animators.push_back(animator);
        if (static_cast<int>(animators.size()) != tavs)
            state.SkipWithError(
                ("the house has " + std::to_string(animators.size()) + " animated tavs, not " + std::to_string(tavs))
                    .c_str());
    }
    ~House()
    {
        if (!entered)
            return;
        live.reset();
        HeadlessRun::LeaveLiveMode();
        GameHouse::Leave();
        GameStartup::EndGame();
    }
    bool Ready() const { return entered && !animators.empty(); }

    int Walking() const
    {
        int walking = 0;
        for (const SAnimator2* animator : animators)
            walking += animator->IsFollowing() ? 1 : 0;
        return walking;
    }
    void Report(benchmark::State& state, long long posed, long long walking) const
    {
        const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
        state.counters["walking"] = static_cast<double>(walking) / frames;
        state.counters["idling"] = static_cast<double>(animators.size()) - static_cast<double>(walking) / frames;
        state.counters["posed"] = static_cast<double>(posed) / frames;
        int modelled = 0;
        for (const SAnimator2* animator : animators)
            modelled += animator->GetPerson() && animator->GetPerson()->GetITavInstance() ? 1 : 0;
        state.counters["modelled"] = modelled;
    }

    bool entered = false;
    std::unique_ptr<EnteredLiveMode> live;
    std::vector<SAnimator2*> animators;
};

void BM_PersonFrame_ours(benchmark::State& state)
{
    House house(state, static_cast<int>(state.range(0)));
    if (!house.Ready())
        return;
    long long posed = 0;
    long long walking = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        NextFrame();
        Tick();
        App()->StreamingFrame();
        GameFrame::See(false);
        state.ResumeTiming();
        for (SAnimator2* animator : house.animators)
        {
            animator->Update();
            EAnimController* controller = animator->GetAnimController();
            if (controller->GetLastComputeFrame() != _framecount)
                controller->Compute(animator->GetWorldMatrix());
        }
        state.PauseTiming();
        for (const SAnimator2* animator : house.animators)
            posed += animator->GetAnimController()->GetLastComputeFrame() == _framecount ? 1 : 0;
        walking += house.Walking();
        state.ResumeTiming();
    }
    house.Report(state, posed, walking);
}

// A tav's pose as the floor takes it: its rig's parents and pivots and the
// node states its controller last decoded (which nodes a track moves, their
// turns; the controller leaves each node's place in the translation, which
// costs the floor the same).
struct DecodedPose
{
    std::vector<int> parents;
    std::vector<EVec3> pivots;
    std::vector<EACNodeState> states;
    std::vector<EMat4> matrices;
    EMat4 world;
};

void BM_PersonFrame_floor(benchmark::State& state)
{
    House house(state, static_cast<int>(state.range(0)));
    if (!house.Ready())
        return;
    NextFrame();
    Tick();
    for (SAnimator2* animator : house.animators)
    {
        animator->Update();
        animator->GetAnimController()->Compute(animator->GetWorldMatrix());
    }
    std::vector<DecodedPose> poses;
    for (const SAnimator2* animator : house.animators)
    {
        const EAnimController* controller = animator->GetAnimController();
        const ERCharacter* rig = controller->GetCharacter();
        const int count = controller->GetNodeCount();
        if (!rig || count <= 0 || !controller->GetStates().nodes)
            continue;
        DecodedPose pose;
        for (int i = 0; i < count; ++i)
        {
            pose.parents.push_back(rig->GetNode(i)->GetParent());
            pose.pivots.push_back(rig->GetNode(i)->GetBindPosition());
            pose.states.push_back(controller->GetStates().nodes[i]);
        }
        pose.matrices.resize(static_cast<std::size_t>(count));
        pose.world = animator->GetWorldMatrix();
        poses.push_back(std::move(pose));
    }
    if (poses.size() != house.animators.size())
    {
        state.SkipWithError("a tav has no decoded pose");
        return;
    }
    for (auto _ : state)
    {
        for (DecodedPose& pose : poses)
        {
            for (std::size_t i = 0; i < pose.states.size(); ++i)
            {
                const EACNodeState& node = pose.states[i];
                const EMat4& parent = i == 0 ? pose.world : pose.matrices[static_cast<std::size_t>(pose.parents[i])];
                // A node no track moves takes its parent's matrix.
                if (!(node.flags & EACNodeState::kAnimated))
                {
                    pose.matrices[i] = parent;
                    continue;
                }
                const EVec3& pivot = pose.pivots[i];
                // (-pivot) R (T + pivot), the way the controller writes it out.
                EMat4 local;
                node.rotation.ToMat4(local);
                for (int c = 0; c < 3; ++c)
                    local.m[3][c] = -(pivot.x * local.m[0][c] + pivot.y * local.m[1][c] + pivot.z * local.m[2][c]);
                local.PostTranslate(node.translation + pivot);
                pose.matrices[i].Mult4x4(local, parent);
            }
            benchmark::DoNotOptimize(pose.matrices.data());
        }
        benchmark::ClobberMemory();
    }
    house.Report(state, static_cast<long long>(poses.size()) * state.iterations(),
                 static_cast<long long>(house.Walking()) * state.iterations());
}

} // namespace

BENCHMARK(BM_PersonFrame_ours)->Name("BM_PersonFrame/ours")->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PersonFrame_floor)->Name("BM_PersonFrame/floor")->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
