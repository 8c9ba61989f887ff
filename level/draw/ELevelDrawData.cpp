/*
 * Passes render state for level drawing to the render context and leaves out repeats. Setup stores
 * the context, the eye and the shadow projection and forgets what was sent last. After that the
 * lights, matrix and controller calls compare the pointer they are given with the last one and
 * return early on a match. Shader changes and fog are passed straight on without such a check.
 */
#include "level/draw/ELevelDrawData.h"

#include "engine/core/ERenderServices.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/EShader.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"

ELevelDrawData::PaletteFn ELevelDrawData::s_paletteFn = nullptr;

// Resets every field but the sort key and the camera distance, which are saved first because the
// assignment overwrites the whole entry.
void EOrderTableData::SetDefaults()
{
    const float keptKey = floatKey;
    const float keptDistance = cameraDistance;
    *this = EOrderTableData();
    floatKey = keptKey;
    cameraDistance = keptDistance;
}

// Clears the outputs first, and succeeds only if the hook delivers at least one matrix.
bool ELevelDrawData::GetPalette(EAnimController* controller, const EMat4*& matrices, int& count)
{
    matrices = nullptr;
    count = 0;
    return controller && s_paletteFn && s_paletteFn(controller, matrices, count) && matrices && count > 0;
}

void ELevelDrawData::Setup(ERC* rc, E3DWindow* window, const EVec3& lightDirection)
{
    m_rc = rc;
    m_window = window;
    m_eye = window ? window->GetLookPos() : EVec3();
    // The sun is lowered so that shadows fall longer than the light.
    m_lightDirection = EVec3(lightDirection.x, lightDirection.y, lightDirection.z - 0.4f);
    m_lightDirection.Normalize();
    // The planar projection flattens a point along the light onto z = 0; a
    // light along the ground (z of 0) leaves the projection's shear at 0
    // rather than dividing by it.
    const float z = m_lightDirection.z;
    EMat4 flatten;
    if (z != 0.0f)
    {
        const float s = -1.0f / z;
        flatten.m[2][0] = m_lightDirection.x / s;
        flatten.m[2][1] = m_lightDirection.y / s;
    }
    else
    {
        flatten.m[2][0] = 0.0f;
        flatten.m[2][1] = 0.0f;
    }
    flatten.m[2][2] = 0.0f;
    flatten.m[2][3] = 0.0f;
    // With a window the view is folded in after the flattening, so the result takes points
    // straight to view space.
    m_shadowProjection = window ? flatten * window->GetLookAt() : flatten;
    // Pointers from an earlier run could match by chance and suppress a needed upload.
    m_lastModelMatrix = nullptr;
    m_lastViewMatrix = nullptr;
    m_lastController = nullptr;
    m_lastLights = kLightsUnknown;
}

// Compares addresses, not contents: after editing the same struct in place, call ForceLights.
void ELevelDrawData::Lights(ELights* lights)
{
    if (lights == m_lastLights)
        return;
    ForceLights(lights);
}

void ELevelDrawData::ForceLights(ELights* lights)
{
    m_lastLights = lights;
    if (m_rc)
        m_rc->Lights(lights);
}

void ELevelDrawData::ModelMatrix(const EMat4* matrix)
{
    if (matrix == m_lastModelMatrix)
        return;
    ForceModelMatrix(matrix);
}

// Matrix and palette replace each other on the context, so each forgets the other: controller A,
// matrix M, then A again makes three uploads.
void ELevelDrawData::ForceModelMatrix(const EMat4* matrix)
{
    m_lastModelMatrix = matrix;
    m_lastController = nullptr;
    if (m_rc && matrix)
        m_rc->ModelMatrices(matrix, 1);
}

void ELevelDrawData::ViewMatrix(const EMat4* matrix)
{
    if (matrix == m_lastViewMatrix)
        return;
    m_lastViewMatrix = matrix;
    if (m_rc)
        m_rc->ViewMatrix(matrix, 0, 0.0f);
}

void ELevelDrawData::AnimController(EAnimController* controller, int inLists)
{
    if (controller == m_lastController)
        return;
    m_lastModelMatrix = nullptr;
    m_lastController = controller;
    const EMat4* matrices = nullptr;
    int count = 0;
    if (!m_rc || !GetPalette(controller, matrices, count))
        return;
    if (inLists != 0)
        m_rc->ModelMatrixList(matrices, count);
    else
        m_rc->ModelMatrices(matrices, count);
}

void ELevelDrawData::DirtyShader()
{
    EShader::DirtyShader();
}

// A null shader leaves the current selection in place and still returns true.
bool ELevelDrawData::ChangeShader(ERShader* shader, unsigned int colour)
{
    if (shader)
        shader->Select(m_rc, colour);
    return true;
}

bool ELevelDrawData::ChangeShaderShadow(ERShader* shader)
{
    if (shader)
        shader->SelectForShadowMask(m_rc);
    return true;
}

// The service's switch means "disabled", hence true for off; it lasts until FogOn.
void ELevelDrawData::FogOff()
{
    if (_pRenderServices)
        _pRenderServices->ForceDisableFog(true);
}

void ELevelDrawData::FogOn()
{
    if (_pRenderServices)
        _pRenderServices->ForceDisableFog(false);
}
