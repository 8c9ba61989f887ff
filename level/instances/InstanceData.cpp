/*
 * Fills and empties the draw records of model instances, one digest for each shader part. A digest
 * owns a shader reference but not its display list, which Release leaves alone. The shader helpers
 * answer 0 or false without a shader, so a failed Build still leaves a digest with flags of 0.
 */
#include "level/instances/InstanceData.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/resource/EResourceTypes.h"

#include <new>

unsigned int ShaderFlagWord(const ERShader* shader)
{
    const EShader* e = shader ? shader->GetShader() : nullptr;
    return e ? e->GetDef().flags : 0u;
}

int ShaderSortKey(const ERShader* shader)
{
    const EShader* e = shader ? shader->GetShader() : nullptr;
    return e ? e->GetDef().sortOffset : 0;
}

bool IsAlphaShader(const ERShader* shader)
{
    const EShader* e = shader ? shader->GetShader() : nullptr;
    return e && e->IsAlphaShader();
}

void DigestGeomShaderPtr::UpdateShaderFlags()
{
    shaderFlags = ShaderFlagWord(shader);
    // An alpha shader with flags 0x200 gets 0x10200; with 0x1200 the opt-out bit is set and the
    // word stays as it is.
    if (IsAlphaShader(shader) && (shaderFlags & DigestFlags::kNoAlphaSort) == 0)
        shaderFlags |= DigestFlags::kAlwaysSorted;
}

bool DigestGeomShaderPtr::Build(ESubModelShader& part, int node)
{
    // Drops any earlier shader reference first, so a digest can be built again.
    Release();
    nodeIndex = static_cast<short>(node);
    extraFlags = 0;
    shader = static_cast<ERShader*>(_shaderman.AddRef(part.GetShaderId()));
    UpdateShaderFlags();
    displayList = part.m_displayList;
    return shader != nullptr;
}

void DigestGeomShaderPtr::Release()
{
    if (shader)
        shader->DelRef();
    shader = nullptr;
}

bool InstanceData::AllocDigests(int n)
{
    FreeDigests();
    if (n <= 0)
        return true;
    digests = new (std::nothrow) DigestGeomShaderPtr[static_cast<unsigned int>(n)];
    if (!digests)
        return false;
    digestCount = static_cast<short>(n);
    return true;
}

void InstanceData::FreeDigests()
{
    if (digests)
    {
        // A digest has no destructor, so delete[] alone would keep the shader references.
        for (int i = 0; i < digestCount; ++i)
            digests[i].Release();
        delete[] digests;
    }
    digests = nullptr;
    digestCount = 0;
}

void InstanceData::ReleaseModel()
{
    FreeDigests();
    if (model)
        model->DelRef();
    model = nullptr;
}
