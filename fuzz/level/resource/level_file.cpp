// The level resource in both forms: the data is read into a fresh level as
// the file form or the stream form (the first operation byte chooses), then
// a sequence of operations writes it and reads it back in either form,
// destroys instances, moves and sets up lights, asks instances for their
// lights and walks the mid-lot objects' progression levels. What a level
// writes must read back with the same counts.
#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EMemoryStream.h"
#include "fuzz/FuzzOps.h"
#include "level/lights/EILight.h"
#include "level/resource/ERLevel.h"

#include <cstdint>
#include <vector>

namespace
{

// Keeps one current level and replaces it with its own read-back copy as it goes. The entry point
// loads the first level, then each operation picks an instance by index and acts on it or on the
// whole level. A round trip goes through Again, which writes the level to memory, takes the bytes
// out with Bytes, loads a second level from them and compares the two. What one operation changes
// is therefore what the next round trip has to write.
std::vector<unsigned char> Bytes(EMemoryWriteStream& stream)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(stream.GetPosition()));
    for (int i = 0; i < stream.GetPosition(); ++i)
        bytes[static_cast<std::size_t>(i)] = stream[i];
    return bytes;
}

// The level written in one form and read back in the same form.
ERLevel* Again(ERLevel& level, bool fileForm)
{
    EMemoryWriteStream out;
    if (fileForm)
        ERLevel::WriteLevelFile(out, level);
    else
        ERLevel::WriteLevelStream(out, level);
    fuzzops::Check(!out.HasError(), "a level writes");
    // These bytes are gone when the function returns, while the level built from them goes to the
    // caller, so that level must not point into them.
    const std::vector<unsigned char> bytes = Bytes(out);
    ERLevel* back = nullptr;
    if (fileForm)
    {
        EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
        back = ERLevel::AllocAndLoadLevel(file);
    }
    else
    {
        EMemoryReadStream stream(bytes.data(), static_cast<int>(bytes.size()));
        back = ERLevel::ReadLevel(stream);
    }
    fuzzops::Check(back != nullptr, "what a level writes reads back");
    fuzzops::Check(back->GetNumInstances() == level.GetNumInstances(), "the instances come back",
                   back->GetNumInstances(), level.GetNumInstances());
    fuzzops::Check(back->GetUpdateTree().GetSize() == level.GetUpdateTree().GetSize(), "the update tree comes back");
    fuzzops::Check(back->GetNumFadeInstances() == level.GetNumFadeInstances(), "the fade list comes back");
    fuzzops::Check(back->GetNumRaycastInstances() == level.GetNumRaycastInstances(), "the raycast list comes back");
    // Compared with zero and not with the source level, which may hold entries in this list that a
    // round trip drops.
    fuzzops::Check(back->GetNumLegacyInstancesD() == 0, "list D is not written");
    fuzzops::Check(back->GetMidLotObjects().size() == level.GetMidLotObjects().size(), "the mid-lot objects come back");
    for (int m = 0; m < LevelLayout::kMaskCount; ++m)
        fuzzops::Check(back->GetMask(m) != nullptr, "three masks come back");
    return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzops::Input input = fuzzops::Split(data, size);
    fuzzops::Ops ops(input.ops);
    const bool fileForm = ops.Byte() % 2 == 0;
    ERLevel* level = nullptr;
    if (fileForm)
    {
        EMemoryFile file(input.data.data(), static_cast<unsigned int>(input.data.size()));
        level = ERLevel::AllocAndLoadLevel(file);
    }
    else
    {
        EMemoryReadStream stream(input.data.data(), static_cast<int>(input.data.size()));
        level = ERLevel::ReadLevel(stream);
    }
    if (!level)
        return 0;
    while (!ops.Done())
    {
        const int count = level->GetNumInstances();
        // Picked afresh in each round, since the last operation may have replaced the level or
        // destroyed an instance. The count test keeps the remainder from dividing by zero. A level
        // without instances takes no byte here, so the next byte chooses the operation instead.
        EInstance* instance = count > 0 ? level->GetInstance(ops.Byte() % count) : nullptr;
        switch (ops.Byte() % 7)
        {
        case 0:
        case 1:
        {
            // The form is drawn again, so a level loaded in the file form can be written as a
            // stream. The old level has to live until Again has compared both; only then is it
            // released and the copy takes its place.
            ERLevel* back = Again(*level, ops.Byte() % 2 == 0);
            level->SafeDelete();
            level = back;
            break;
        }
        case 2:
            if (instance)
                instance->SafeDelete();
            break;
        case 3:
            // A derived type is enough here because the calls go through EILight; the move below
            // casts to the point light and so asks for that exact type.
            if (instance && EStorable::IsDerivedFrom(instance, &EILight::m_typeInfo))
            {
                auto* light = static_cast<EILight*>(instance);
                light->Init();
                EVec3 direction;
                EVec3 position;
                EVec3 colour;
                float range = 0;
                light->LightingParameters(direction, range, position, colour);
                float intensity = 0;
                light->CalcFullIntensityLightOnPoint(EVec3(ops.Byte(), ops.Byte(), 0), intensity);
            }
            break;
        case 4:
            if (instance && EStorable::IsExactType(instance, &EIPointLight::m_typeInfo))
                static_cast<EIPointLight*>(instance)->SetPosition(EVec3(ops.Byte() / 16.0f, ops.Byte() / 16.0f, 0));
            break;
        case 5:
            if (instance)
            {
                ELights lights;
                instance->CalcLights(EVec3(0, 0, 0), lights, ops.Byte() % 2 == 0, ops.Byte() % 2 == 0);
                EVec3 out;
                // The byte less one gives -1 to 254, so a negative index is tried as well as large
                // ones.
                instance->CalcShadowLight(out, static_cast<short>(ops.Byte()) - 1);
            }
            break;
        default:
            for (MidLotObject* object : level->GetMidLotObjects())
            {
                object->SetCurrentProgressionLevel(ops.Byte());
                // Any byte may be asked for, but the object must settle on a level it has: with
                // three levels, asking for 200 may leave 0, 1 or 2. The test for 0 covers an
                // object with no levels, where nothing is below the count.
                fuzzops::Check(object->GetCurrentProgressionLevel() < object->GetNbProgressionLevel() ||
                                   object->GetCurrentProgressionLevel() == 0,
                               "the current progression level is one of the object's");
            }
            break;
        }
    }
    level->SafeDelete();
    return 0;
}
