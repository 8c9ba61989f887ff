/*
 * Draws a person model part by part in the model's render order, and draws a close-up of one
 * person's head into a portrait rectangle. The TavRenderer draws share one path: MorphParts
 * rebuilds the strips, HandPose gives the context the matrices and morph weights, then the parts
 * that DrawablePart lets through are drawn. DrawForImage leads to the two Render forms once
 * InstallImageDraw has registered it. ETavs3DHead::Draw computes its own pose, aims a camera at
 * the head node and afterwards selects the window that was current before.
 */
#include "presentation/tav/TavRenderer.h"

#include "anim/controller/EAnimController.h"
#include "appearance/model/CharacterImageMaker.h"
#include "appearance/model/TavModelQLM6.h"
#include "appearance/model/TavPartInstance.h"
#include "appearance/record/MakUtils.h"
#include "engine/core/EGraphics.h"
#include "engine/core/EScene.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/resource/EResourceTypes.h"
#include "presentation/tav/ETav.h"
#include "presentation/tav/TavDisplayServices.h"
#include "render/context/ERC.h"
#include "simulation/person/person/cXPerson.h"

// One reference shared by the ETavs3DHead objects, taken by InitShaders on first need and given
// back by ResetShaders.
ERShader* ETavs3DHead::m_pHeadBorder = nullptr;

namespace
{

// The part's drawing flag: set on every part that is drawn.
constexpr int kDrawnPartFlag = 4;
// The head's node and the body part drawn over the head once more.
constexpr int kHeadNode = 27;
constexpr int kHeadRedrawPart = 7;
constexpr int kMaxImageParts = 32;

// Answers null for a missing model, a negative part number, a part without an instance or one
// whose drawn flag is clear, so callers need a single test.
TavPartInstance* DrawablePart(TavModelQLM6* model, int part)
{
    if (!model || part < 0)
        return nullptr;
    TavPartInstance* instance = model->GetModelPart(part);
    return instance && model->GetModelFlag(part, kDrawnPartFlag) ? instance : nullptr;
}

void HandPose(ERC* rc, const EAnimController& controller, const EMat4* nodeMatrices, unsigned int nodeCount)
{
    rc->ModelMatrixList(nodeMatrices, static_cast<int>(nodeCount));
    controller.SetVertexMorphWeights(rc);
}

// The image makers draw the whole posed model, or only their image models.
void DrawForImage(const TavImageDraw& draw)
{
    if (!draw.rc || !draw.model || !draw.controller)
        return;
    if (!draw.imageModels)
    {
        // A negative matrix count becomes 0 before the cast; -1 would otherwise turn into the
        // largest unsigned value.
        TavRenderer::Render(draw.rc, draw.model, *draw.controller, draw.skinShader, draw.matrices,
                            static_cast<unsigned int>(draw.matrixCount > 0 ? draw.matrixCount : 0), draw.switchA,
                            draw.switchB);
        return;
    }
    TavRenderer::Render(draw.rc, draw.model, draw.imageModels, *draw.controller, draw.skinShader, draw.matrices,
                        static_cast<unsigned int>(draw.matrixCount > 0 ? draw.matrixCount : 0));
}

} // namespace

// ---------------------------------------------------------------------------
// TavRenderer

void TavRenderer::MorphParts(TavModelQLM6* model)
{
    if (!model)
        return;
    for (int part = model->GetFirstModeledBodyPart(); part <= model->GetLastModeledBodyPart(); ++part)
    {
        TavPartInstance* instance = model->GetModelPart(part);
        ERModel* resource = instance ? instance->GetModel() : nullptr;
        if (!resource)
            continue;
        // The strips belong to the ERModel, which other wearers of the part share, so they are
        // rebuilt for this model ahead of its draw. The reset comes first so that the targets do
        // not pile up on the last result, and the display list is built last because it has to
        // hold the morphed strips.
        resource->ResetStripsMorph();
        resource->ApplyMorphTargetsToStripsMorph();
        resource->BuildDisplayListStripsMorph();
    }
}

void TavRenderer::Render(ERC* rc, TavModelQLM6* model, const EAnimController& controller, EShader* shader,
                         const EMat4* nodeMatrices, unsigned int nodeCount, bool drawParts, bool)
{
    if (!rc || !model || !controller.GetExecutingTrack())
        return;
    if (shader)
        shader->Select(rc, 0);
    MorphParts(model);
    // The mode is on for the pose and the parts and goes off after the loop; an early return put
    // between the two would leave it on for whatever is drawn next.
    rc->EnableGeometryModes(kSkinMode);
    HandPose(rc, controller, nodeMatrices, nodeCount);
    // With drawParts false the shader has still been selected and the strips rebuilt; only the
    // DrawImmediate calls are left out.
    for (unsigned int i = 0; i < TavModelQLM6::GetNumBodyPartsInRenderOrder(); ++i)
        if (TavPartInstance* instance = DrawablePart(model, TavModelQLM6::GetBodyPartInRenderOrder(i)))
            if (drawParts)
                instance->DrawImmediate(rc);
    rc->DisableGeometryModes(kSkinMode);
}

void TavRenderer::Render(ERC* rc, TavModelQLM6* model, TavPartInstance* const* partTable,
                         const EAnimController& controller, EShader* shader, const EMat4* nodeMatrices,
                         unsigned int nodeCount)
{
    if (!rc || !model)
        return;
    if (shader)
        shader->Select(rc, 0);
    MorphParts(model);
    rc->EnableGeometryModes(kSkinMode);
    HandPose(rc, controller, nodeMatrices, nodeCount);
    for (unsigned int i = 0; i < TavModelQLM6::GetNumBodyPartsInRenderOrder(); ++i)
    {
        const int part = TavModelQLM6::GetBodyPartInRenderOrder(i);
        TavPartInstance* instance = DrawablePart(model, part);
        const int index = MakUtils::GetBodyPartIndex(part);
        // The test compares pointers, so an entry that holds another model's instance of the same
        // part does not match. Without a table nothing is drawn, though the pose has been handed
        // on.
        if (instance && partTable && partTable[index] == instance)
            instance->DrawImmediate(rc);
    }
    rc->DisableGeometryModes(kSkinMode);
}

// Unlike the two Render forms this leaves kSkinMode alone, and unlike the first it asks for no
// executing track.
void TavRenderer::RenderNoShader(ERC* rc, TavModelQLM6* model, const EAnimController& controller, EShader* shader,
                                 const EMat4* nodeMatrices, unsigned int nodeCount)
{
    if (!rc || !model)
        return;
    if (shader)
        shader->Select(rc, 0);
    MorphParts(model);
    HandPose(rc, controller, nodeMatrices, nodeCount);
    for (unsigned int i = 0; i < TavModelQLM6::GetNumBodyPartsInRenderOrder(); ++i)
        if (TavPartInstance* instance = DrawablePart(model, TavModelQLM6::GetBodyPartInRenderOrder(i)))
            instance->DrawImmediateNoShader(rc);
}

void TavRenderer::InstallImageDraw()
{
    SetTavImageDraw(&DrawForImage);
}

// ---------------------------------------------------------------------------
// The head portrait

ETavs3DHead::ETavs3DHead(ETav* tav) : m_tav(tav)
{
    // The person is taken from the tav once, here. If the tav gets another person InitHead has to
    // be called again, as Draw takes the pose from m_person but the model from m_tav.
    InitHead(tav ? tav->GetPerson() : nullptr);
}

ETavs3DHead::~ETavs3DHead() = default;

void ETavs3DHead::InitHead(cXPerson* person)
{
    m_person = person;
    m_window.SetProjection(14.0f, 1.0f, 0.5f, 500.0f);
}

void ETavs3DHead::InitShaders()
{
    if (!m_pHeadBorder)
        m_pHeadBorder = static_cast<ERShader*>(_shaderman.AddRef("EMPTY"));
}

void ETavs3DHead::ResetShaders()
{
    if (m_pHeadBorder)
        _shaderman.DelRef(m_pHeadBorder, kDelRefDefault);
    // Cleared with the reference, so a second call releases nothing and the next InitShaders takes
    // a new one.
    m_pHeadBorder = nullptr;
}

void ETavs3DHead::Draw(ERC* rc, structDrawCBparams* params)
{
    TavDisplayServices& services = GetTavDisplayServices();
    if (!rc || !params || !params->upperLeft || !params->lowerRight || !m_tav)
        return;
    if (services.IsDirectorShowingLetterBox())
        return;
    // Both current windows are noted before m_window is selected. The 3-D one is preferred when
    // going back.
    EWindow* previous = EWindow::GetCurrentWindow();
    E3DWindow* previous3D = EWindow::GetCurrent3DWindow();
    const auto selectPrevious = [&] {
        if (previous3D)
            previous3D->Select(rc);
        else if (previous)
            previous->Select(rc);
    };

    float x0 = params->upperLeft->x;
    float y0 = params->upperLeft->y;
    float x1 = params->lowerRight->x;
    float y1 = params->lowerRight->y;
    const bool wide = _pGfx && _pGfx->GetWiiWideScreen();
    const float offset = _pGfx ? _pGfx->GetWiiWideScreenXOffset() : 0.0f;
    const float xScale = _pGfx ? _pGfx->GetWiiWideScreenXScale() : 1.0f;
    const float shift = wide ? -20.0f : 15.0f;
    x0 += offset + shift;
    x1 += offset + shift;
    // The corners become fractions of a 640 by 480 screen. A left edge of 49, without wide screen
    // or offset, is shifted by 15 to 64, and 64 / 640 gives 0.1.
    m_viewportOrigin = EVec4(x0 / 640.0f, 0.0f, y0 / 480.0f, 0.0f);
    m_viewport = TRect<float>{x0 / 640.0f, y0 / 480.0f, (x1 / 640.0f) * xScale, y1 / 480.0f + 0.006f};
    m_window.SetViewport(m_viewport);

    const auto clearAndTest = [&] {
        rc->ZClear(0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        rc->ZTest(true, 2, 0, 0);
        rc->AlphaTest(true, 5, 0.5f, 0);
    };

    // While an operation is queued the person's pose is not touched: the depth is cleared in the
    // head window, the previous window comes back, and a yellow rectangle, 0.005 wider on each
    // side than the viewport, takes the portrait's place.
    if (m_tav->HasQueuedOperation())
    {
        m_window.Select(rc);
        clearAndTest();
        selectPrevious();
        InitShaders();
        if (m_pHeadBorder)
            m_pHeadBorder->Select(rc, 0);
        const EVec4 yellow(1.0f, 1.0f, 0.0f, 1.0f);
        rc->Rect(EVec2(m_viewport.x0 - 0.005f, m_viewport.y0), EVec2(m_viewport.x1 + 0.005f, m_viewport.y1), &yellow,
                 EVec2(0.0f, 1.0f), EVec2(1.0f, 0.0f), 0.0f);
        return;
    }

    EAnimController* controller = m_person ? m_person->GetAnimController() : nullptr;
    if (!controller)
        return;
    EMat4 orient;
    m_tav->GetOrient(orient);
    // The pose is computed before its matrices are read. Without matrices or nodes the draw ends
    // here, before another window has been selected.
    controller->Compute(orient);
    const EMat4* matrices = controller->GetMatrices();
    const int count = controller->GetNodeCount();
    if (!matrices || count == 0)
        return;
    rc->ModelMatrixList(matrices, count);

    cXPerson* selected = services.GetSelectedPerson();
    const float d = selected && selected->GetTavType() > 5 ? 0.14f : 0.11f;
    EMat4 head;
    controller->CalcNodeOrient(kHeadNode, head);
    const EVec3 headPos = head.GetRow(3);
    EMat4 rotation = head;
    // With the position row cleared, up and back are turned by the head but not moved with it. The
    // eye therefore follows the head's turning and, if the matrix does not scale, stays about 1.65
    // units from the target, the length of (-0.4, 0, 1.6).
    rotation.SetRow(3, EVec3(0.0f, 0.0f, 0.0f), 1.0f);
    const EVec3 up = EVec3(0.0f, 1.0f, 0.0f) * rotation;
    const EVec3 target = headPos + up * d;
    const EVec3 back = EVec3(-0.4f, 0.0f, 1.6f) * rotation;
    const EVec3 eye = target + back;
    m_window.SetLookAt(eye, target, up);
    m_window.Select(rc);
    clearAndTest();

    ELights lights;
    lights.numDirLights = 2;
    lights.numPointLights = 0;
    EVec3 sun(0.0f, 0.0f, 0.0f);
    EVec3 moon(0.0f, 0.0f, 0.0f);
    services.GetWorldLighting(sun, moon);
    EVec3 direction = up / back;
    direction.Normalize();
    lights.dirLights[0].colour = sun;
    lights.dirLights[0].direction = direction;
    lights.dirLights[1].colour = moon;
    lights.dirLights[1].direction = direction * -1.0f;
    lights.ambient.colour = sun * 2.0f;
    rc->EnableGeometryModes(TavRenderer::kSkinMode);
    rc->Lights(&lights);

    TavModelQLM6* model = m_tav->GetTavModel();
    if (model && !m_tav->GetTavIsHidden())
    {
        // Every image set names fewer parts than the model has.
        int parts[kMaxImageParts];
        unsigned int partCount = 0;
        model->GetImageModels(Tav::kImageHead, parts, partCount);
        // Through the instance, not its model: the person's skin and
        // clothes are put on the instance's shaders, the model's are shared
        // by everyone wearing the part and carry none of them.
        for (unsigned int i = 0; i < partCount && i < kMaxImageParts; ++i)
        {
            TavPartInstance* instance = model->GetModelPart(parts[i]);
            if (instance && instance->GetModel())
                instance->DrawImmediate(rc);
        }
        rc->ModelMatrixList(matrices, count);
        if (TavPartInstance* glasses = model->GetModelPart(kHeadRedrawPart))
            if (glasses->GetModel())
                glasses->DrawImmediate(rc);
    }
    rc->ModelMatrixList(matrices, count);
    rc->DisableGeometryModes(TavRenderer::kSkinMode);
    selectPrevious();
}
