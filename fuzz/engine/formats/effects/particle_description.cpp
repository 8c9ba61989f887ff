// Particle descriptions in both forms, read again into the same object,
// refreshed, and written back and read again, which must give the same
// block.
#include "engine/resource/EResourceTypes.h"
#include "fuzz/FuzzOps.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/EffectsWriter.h"

#include <cstdint>
#include <cstring>

// Drives one description object through loads, refreshes and round trips picked by the operation
// bytes, keeping its state between steps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(data, size);
    fuzzops::Ops ops(input.ops);
    auto* particle = new RParticle;
    do
    {
        MemoryFile file(std::vector<unsigned char>(input.data.begin(), input.data.end()));
        switch (ops.Byte() % 3)
        {
        case 0:
            particle->Load(&file, 1, static_cast<unsigned int>(input.data.size()));
            break;
        case 1:
            particle->Refresh(&file);
            break;
        default:
        {
            // With no block held there is nothing to write, and the step ends before taking its
            // second operation byte.
            if (!particle->GetBlock())
                break;
            tavsdisc::ParticleDescriptionDesc desc;
            desc.block.assign(particle->GetBlock(), particle->GetBlock() + EffectsLayout::kDescriptionSize);
            // A further byte picks the written form, independent of the form that was read:
            // operation byte 5 selects the round trip (5 % 3 is 2), and a following 3 selects the
            // legacy form.
            desc.legacy = ops.Byte() % 2 != 0;
            MemoryFile written(tavsdisc::WriteParticleDescription(desc));
            auto* again = new RParticle;
            fuzzops::Check(again->Load(&written, 1), "a written description loads");
            // The same full block is expected back from either form.
            fuzzops::Check(std::memcmp(again->GetBlock(), particle->GetBlock(), EffectsLayout::kDescriptionSize) == 0,
                           "the description after a round trip");
            again->SafeDelete();
            break;
        }
        }
    } while (!ops.Done());
    particle->SafeDelete();
    return 0;
}
