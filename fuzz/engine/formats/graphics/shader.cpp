// Shader files: plain, multi-texture and multi-shaders (whose state shaders
// are not found without a loader).
#include "engine/formats/graphics/ERShader.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto* shader = new ERShader;
    MemoryFile file(std::vector<unsigned char>(data, data + size));
    if (shader->LoadSized(file, static_cast<unsigned int>(size)))
    {
        shader->Update(0.5f, 1, 12, 30);
        shader->SetDayNightShaderToClosestTime(9, 59);
        if (EShader* renderer = shader->GetShader())
        {
            renderer->Update(1.0f / 60);
            renderer->GetTexture(0);
        }
    }
    shader->SafeDelete();
    return 0;
}
