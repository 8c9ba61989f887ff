// An emitter file started as a particle emitter (with its pre-roll when the
// file asks), then a sequence of frames: updates of varied lengths, bursts,
// fades and draws into a context that checks every batch it is sent.
#include "engine/resource/EResourceTypes.h"
#include "fuzz/FuzzOps.h"
#include "render/context/ERC.h"
#include "render/effects/EffectsRandom.h"
#include "render/effects/FastParticleEmitter.h"
#include "render/window/E3DWindow.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

namespace
{

// Drives one emitter through updates, bursts, fades and draws, with the render context acting as
// the judge of its output. Whatever the emitter draws arrives in QuadList, which checks the
// batch's size and arrays and draws nothing. After each operation the live count is held against
// the capacity.
class CheckingContext : public ERC
{
public:
    void QuadList(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char*,
                  const short* const*, bool) override
    {
        // The count is in vertices, four to a quad: 8 is two quads, while 6 would fail.
        fuzzops::Check(n > 0 && n <= Effects::kVertArraySize && n % 4 == 0, "a batch of whole quads", n);
        fuzzops::Check(pos && uv && colours, "a batch's arrays");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(data, size);
    fuzzops::Ops ops(input.ops);
    // Static, so the module is set up once per process and its result is kept for later inputs.
    static const bool pool = Effects::FastParticleEmitter::InitModule();
    if (!pool)
        return 0;
    // A fixed seed before the table is filled keeps the random numbers from depending on earlier
    // inputs.
    Effects::SetSeed2(1);
    Effects::PreComputeRand32Table();
    auto* resource = new REffectsEmitter;
    MemoryFile file(std::vector<unsigned char>(input.data.begin(), input.data.end()));
    if (!resource->Load(&file, static_cast<unsigned int>(input.data.size())))
    {
        resource->SafeDelete();
        return 0;
    }
    {
        // The inner scope destroys the emitter before the resource it was started from is released
        // below.
        Effects::FastParticleEmitter emitter;
        if (emitter.Init(*resource))
        {
            E3DWindow camera;
            camera.SetProjection(50.0f, 4.0f / 3.0f, 1.0f, 100.0f);
            camera.SetLookAt(EVec3(0.0f, -10.0f, 2.0f), EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
            CheckingContext rc;
            EVec3 light(1.0f, 1.0f, 1.0f);
            // The body runs before the test, so even an input without operations performs one.
            do
            {
                const std::uint8_t op = ops.Byte();
                switch (op % 5)
                {
                case 0:
                    Effects::PreComputeRand32Table();
                    // The step runs from 0 to just under 4: a byte of 32 gives 0.5.
                    emitter.Update(static_cast<float>(ops.Byte()) / 64.0f, light);
                    break;
                case 1:
                    emitter.AddBurst(ops.Byte(), static_cast<float>(ops.Byte()) / 16.0f, light);
                    break;
                case 2:
                    emitter.SetAlphaScale(static_cast<float>(ops.Byte()) / 255.0f);
                    break;
                case 3:
                    camera.Select(nullptr);
                    emitter.Render(&rc);
                    break;
                default:
                    // Draws without selecting the camera first, unlike the case above, so it runs
                    // with whatever selection is in force.
                    emitter.Render(&rc);
                    break;
                }
                fuzzops::Check(emitter.GetLiveCount() <= emitter.GetCapacity(), "live within the ring",
                               emitter.GetLiveCount());
            } while (!ops.Done());
        }
    }
    resource->SafeDelete();
    return 0;
}
