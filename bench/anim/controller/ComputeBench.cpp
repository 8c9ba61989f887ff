// The pose of a 65-node skeleton with an executing track and a track fading
// out, beside the floor no controller can go under: the 65 local matrices
// built from poses already decoded and multiplied down the hierarchy. The
// controller decodes both tracks, mixes them and builds the same matrices.
// "heapBytes" is what the main heap lost over the run: nothing is allocated
// a frame.
#include "anim/controller/EAnimController.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EMemoryFile.h"
#include "foundation/memory/QZHeap.h"
#include "tools/disc/graphics/AnimWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Times a controller's pose computation against a hand-written loop that builds the same number of
// matrices. Parent and Rest define the skeleton for both sides. Scene writes that skeleton and one
// animation to their disc formats in memory, loads them back with the engine's own loaders and
// registers them under ids 1 and 2. BM_Compute_ours needs that scene before its controller can be
// initialised, while BM_Compute_floor uses no resources at all.
constexpr int kNodes = 65;

// Nodes form a binary tree in heap order: node 5 hangs from node 2, node 64 from node 31. A
// parent's index is always below its child's, which lets the floor fill its matrices in one
// forward pass.
int Parent(int i)
{
    return i == 0 ? -1 : (i - 1) / 2;
}

EVec3 Rest(int i)
{
    return EVec3(static_cast<float>(i % 5), static_cast<float>(i / 5), 0.1f * static_cast<float>(i));
}

// Every node gets six rotation keys, at frames 0, 6 and so on to 30, each a unit quaternion about
// Y. The angle grows with both frame and node index: phase 2, node 3, key frame 6 gives 2 + 0.05 *
// 9 = 2.45.
tavsdisc::AnimDesc Turning(float phase)
{
    tavsdisc::AnimDesc desc;
    desc.frameCount = 31;
    desc.def.flags = 0;
    desc.nodes.resize(kNodes);
    for (int i = 0; i < kNodes; ++i)
    {
        tavsdisc::AnimChannel& rotation = desc.nodes[static_cast<std::size_t>(i)][animformat::kRotation];
        rotation.kind = tavsdisc::AnimChannel::Kind::kKeyed;
        rotation.valueBits = 14;
        for (std::uint32_t k = 0; k <= 30; k += 6)
        {
            const float angle = phase + 0.05f * static_cast<float>(k + static_cast<std::uint32_t>(i));
            tavsdisc::AnimKey key;
            key.frame = k;
            key.value = {0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)};
            rotation.keys.push_back(key);
        }
    }
    tavsdisc::AnimChannel& root = desc.nodes[0][animformat::kTranslation];
    root.kind = tavsdisc::AnimChannel::Kind::kKeyed;
    tavsdisc::AnimKey a;
    tavsdisc::AnimKey b;
    b.frame = 30;
    b.value = {3.0f, 0.0f, 1.0f, 0.0f};
    root.keys = {a, b};
    return desc;
}

// The skeleton and two animations, put straight into their managers.
struct Scene
{
    // Set only at the end of the constructor, so any early return leaves it false.
    bool ok = false;

    Scene()
    {
        InstallAnimResourceFactories();
        std::string text;
        for (int i = 0; i < kNodes; ++i)
        {
            const EVec3 p = Rest(i);
            // Node 5 becomes "node n5 2 0.000000 1.000000 0.500000".
            text += "node n" + std::to_string(i) + " " + std::to_string(Parent(i)) + " " + std::to_string(p.x) + " " +
                    std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
        }
        tavsdisc::CharacterDesc skeleton;
        std::string error;
        if (!tavsdisc::CompileCharacterText(text, skeleton, error))
            return;
        const tavsdisc::Bytes bytes = tavsdisc::WriteCharacter(skeleton);
        EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
        auto* character = new ERCharacter;
        if (!character->LoadCharacter(file, static_cast<unsigned int>(bytes.size())))
            return;
        // Any pointer but the one handed in counts as a refusal, and the reference held here is
        // dropped.
        if (_characterman.AddResource(character, 1, true) != character)
        {
            character->DelRef();
            return;
        }
        // One animation: a manager not started on a folder holds one
        // resource. The two tracks play it at different frames.
        for (unsigned id : {2u})
        {
            // The id doubles as the phase, so the animation starts turned by 2 radians.
            tavsdisc::AnimImage image;
            if (!tavsdisc::BuildAnimImage(Turning(static_cast<float>(id)), image, error))
                return;
            const tavsdisc::Bytes anim = tavsdisc::WriteAnim(image);
            EMemoryFile animFile(anim.data(), static_cast<unsigned int>(anim.size()));
            auto* loaded = new ERAnim;
            if (!loaded->Load(&animFile, static_cast<unsigned int>(anim.size())))
                return;
            if (_animman.AddResource(loaded, id, true) != loaded)
            {
                loaded->DelRef();
                return;
            }
        }
        ok = true;
    }
};

// Built on the first call and kept, since the library may call a benchmark function several times
// to settle its iteration count. A failed build is kept too.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_Compute_ours(benchmark::State& state)
{
    if (!TheScene().ok)
    {
        state.SkipWithError("the scene could not be built");
        return;
    }
    _dt = 1.0f / 60.0f;
    EAnimController controller;
    controller.Init(nullptr, 1, kAnimatedPerson, 0);
    if (controller.GetNodeCount() != kNodes || !controller.HasTracks())
    {
        state.SkipWithError("the skeleton was not taken");
        return;
    }
    EACTrack* old = controller.SetTrackAnim(0x1, 2, -1, -1.0f, nullptr);
    ++_framecount;
    controller.Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
    if (old)
        old->m_complete = 1; // so that it starts again on a second track
    EACTrack* current = controller.SetTrackAnim(0x1, 2, 4, -1.0f, nullptr);
    // Without an outgoing track the loop would not be timing a mix of two tracks.
    if (!old || !current || controller.GetFirstOutgoingTrack() != old)
    {
        state.SkipWithError(!old       ? "the first track did not start"
                            : !current ? "the second track did not start"
                                       : "no outgoing track");
        return;
    }
    controller.SetTrackIntensity(old, 0.5f, true);

    EMat4 world;
    world.Translate(EVec3(1.0f, 2.0f, 3.0f));
    float frame = 0.0f;
    // One pose is computed before the heap is read, so whatever the first call allocates stays out
    // of heapBytes.
    controller.Compute(world, _framecount);
    const int before = MainHeap()->GetRuntimeFreeMem();
    for (auto _ : state)
    {
        // Steps by half a frame up to 30 inclusive, then returns to 0.
        frame = frame + 0.5f > 30.0f ? 0.0f : frame + 0.5f;
        current->m_frame = frame;
        // Keeps the old track 15 frames away and within the animation: 10 gives 25, 15 gives 0, 30
        // gives 15.
        old->m_frame = frame < 15.0f ? frame + 15.0f : frame - 15.0f;
        ++_framecount;
        _evenodd = _framecount & 1;
        controller.Compute(world, _framecount);
        benchmark::DoNotOptimize(controller.GetMatrices());
    }
    // Read before Deallocate, so memory the controller gives back cannot hide a loss.
    state.counters["heapBytes"] = before - MainHeap()->GetRuntimeFreeMem();
    controller.Deallocate(nullptr);
}

void BM_Compute_floor(benchmark::State& state)
{
    std::vector<EQuat> rotations(kNodes);
    std::vector<EVec3> translations(kNodes);
    std::vector<EMat4> matrices(kNodes);
    for (int i = 0; i < kNodes; ++i)
        rotations[static_cast<std::size_t>(i)] = EQuat(EVec3(0.0f, 1.0f, 0.0f), 0.05f * static_cast<float>(i));
    EMat4 world;
    world.Translate(EVec3(1.0f, 2.0f, 3.0f));
    for (auto _ : state)
    {
        for (int i = 0; i < kNodes; ++i)
        {
            const EVec3 pivot = Rest(i);
            // (-pivot) R (T + pivot), the way the controller writes it out.
            EMat4 local;
            rotations[static_cast<std::size_t>(i)].ToMat4(local);
            // Row 3 holds the translation. With no rotation and pivot (2, 1, 0.7) it becomes (-2,
            // -1, -0.7), which the pivot added next cancels.
            for (int c = 0; c < 3; ++c)
                local.m[3][c] = -(pivot.x * local.m[0][c] + pivot.y * local.m[1][c] + pivot.z * local.m[2][c]);
            local.PostTranslate(translations[static_cast<std::size_t>(i)] + pivot);
            const EMat4& parent = i == 0 ? world : matrices[static_cast<std::size_t>(Parent(i))];
            matrices[static_cast<std::size_t>(i)].Mult4x4(local, parent);
        }
        // Makes the compiler treat the matrices as used, so the loop's work is not removed.
        benchmark::DoNotOptimize(matrices.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_Compute_ours)->Name("BM_Compute/ours");
BENCHMARK(BM_Compute_floor)->Name("BM_Compute/floor");
