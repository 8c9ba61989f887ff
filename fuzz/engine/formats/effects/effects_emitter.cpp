// Emitter files in all their versions, read again into the same object,
// refreshed, and written back in the version read and read again, which must
// give the same blocks.
#include "engine/resource/EResourceTypes.h"
#include "fuzz/FuzzOps.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/EffectsWriter.h"

#include <cstdint>
#include <cstring>

// Runs a chosen series of loads, refreshes and round trips on one emitter, which carries its state
// from step to step. A round trip checks the object against a second one read from its written
// form and leaves the first unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(data, size);
    fuzzops::Ops ops(input.ops);
    auto* emitter = new REffectsEmitter;
    do
    {
        MemoryFile file(std::vector<unsigned char>(input.data.begin(), input.data.end()));
        switch (ops.Byte() % 3)
        {
        case 0:
            emitter->Load(&file, static_cast<unsigned int>(input.data.size()));
            break;
        case 1:
            emitter->Refresh(&file);
            break;
        default:
        {
            // Without an emitter block there is nothing to write, so the step ends here; this is
            // why a round trip may be chosen before any load.
            if (!emitter->GetEmitterBlock())
                break;
            tavsdisc::EmitterDesc desc;
            // The description takes the version the object reports and copies of both blocks, so
            // writing does not touch the emitter's own memory.
            desc.version = emitter->GetDataVersion();
            desc.particle.assign(emitter->GetParticleBlock(),
                                 emitter->GetParticleBlock() + EffectsLayout::kParticleBlockSize);
            desc.emitter.assign(emitter->GetEmitterBlock(),
                                emitter->GetEmitterBlock() + EffectsLayout::kEmitterBlockSize);
            MemoryFile written(tavsdisc::WriteEmitter(desc));
            auto* again = new REffectsEmitter;
            fuzzops::Check(again->Load(&written), "a written emitter loads");
            // Both blocks are compared byte for byte over their full layout size, and the version
            // is passed along to identify a failing case.
            fuzzops::Check(std::memcmp(again->GetEmitterBlock(), emitter->GetEmitterBlock(),
                                       EffectsLayout::kEmitterBlockSize) == 0,
                           "the emitter block after a round trip", desc.version);
            fuzzops::Check(std::memcmp(again->GetParticleBlock(), emitter->GetParticleBlock(),
                                       EffectsLayout::kParticleBlockSize) == 0,
                           "the particle block after a round trip", desc.version);
            again->SafeDelete();
            break;
        }
        }
    } while (!ops.Done());
    // Released once after the last step, since every step shares this object.
    emitter->SafeDelete();
    return 0;
}
