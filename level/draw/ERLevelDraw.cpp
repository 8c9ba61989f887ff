// The level's frame draw: floors, the visibility and fade of every game
// instance with the house's cut-away rules, skydomes, the world outside the
// lots, faded props, mid-lot instances, the shadow passes, then the order
// table.
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/EInstance.h"
#include "level/instances/ELightQueries.h"
#include "level/instances/InstanceData.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "render/window/EFadeVolumes.h"

#include <algorithm>

namespace
{

// Visibility and fades are settled before the game instances are drawn: CullInstances fills
// m_visibleInstances and a parallel list of alpha sources, and Draw then lights and draws from the
// first. Cull may run ahead of Draw in the same frame, and the frame number it leaves lets Draw
// reuse the result. Houses, cameras, people and weather are reached through gScene, which is never
// null because it falls back to this headless object. The sorted order table is drawn last, after
// house objects and effects have had their turn to add to it.
ELevelSceneHooks gHeadlessScene;
ELevelSceneHooks* gScene = &gHeadlessScene;

// Used in place of the frame time, this makes one step pass any minimum: with a minimum of 0.25,
// alpha 1 lands on 0.25 at once.
constexpr float kInstantFadeRate = 100000000.0f;
// The rate for pieces without a front-plane fade: a step of 2 * 10 spans the whole alpha range in
// one frame.
constexpr float kImmediateRate = 10.0f;
// A mid-lot piece above this volume counts as a building: 10 by 10 by 8 is 800 and does, 10 by 10
// by 7 is 700 and does not.
constexpr float kMinBuildingVolume = 750.0f;

float ExtentX(const EBound3& box)
{
    return box.max.x - box.min.x;
}

float ExtentY(const EBound3& box)
{
    return box.max.y - box.min.y;
}

float ExtentZ(const EBound3& box)
{
    return box.max.z - box.min.z;
}

} // namespace

// The cast gives null for any other graphics device, and for no device at all, so the call then
// does nothing. The two hooks below work the same way.
void ELevelSceneHooks::PrepareFrameBufferToRenderShadow(ERC* rc)
{
    if (auto* device = dynamic_cast<ENgcGraphics*>(_pGfx))
        device->PrepareFrameBufferToRenderShadow(rc);
}

void ELevelSceneHooks::CopyFrameBufferToShadowTexture(ERC* rc)
{
    if (auto* device = dynamic_cast<ENgcGraphics*>(_pGfx))
        device->CopyFrameBufferToShadowTexture(rc);
}

void ELevelSceneHooks::UseShadowTexture(bool on)
{
    if (auto* device = dynamic_cast<ENgcGraphics*>(_pGfx))
        device->Renderer().UseShadowTexture(on);
}

ELevelSceneHooks& GetLevelSceneHooks()
{
    return *gScene;
}

// Only the pointer is kept, so the installed object must outlive its use here; pass null before
// destroying it.
void SetLevelSceneHooks(ELevelSceneHooks* hooks)
{
    gScene = hooks ? hooks : &gHeadlessScene;
}

// The fade rule: fade out, fade to a minimum, or come back, at rate k.
float LevelFadeStep(unsigned char bits, float alpha, float k, float minimum)
{
    // Fade out is tested first and wins when both bits are set. With k at 0.1, alpha 1 goes to 0.6
    // when fading out and to 0.8 when fading to a minimum, and 0.5 comes back to 0.8.
    if (bits & EBaseInstance::kFadeOut)
        return alpha - 4.0f * k;
    // The maximum also lifts an alpha that is already below the minimum straight up to it.
    if (bits & EBaseInstance::kFadeToMinimum)
        return std::max(alpha - 2.0f * k, minimum);
    if (alpha < 1.0f)
        return alpha + 3.0f * k;
    return alpha;
}

void ERLevel::DrawFloorTiles(ERC* rc)
{
    ELevelSceneHooks& scene = GetLevelSceneHooks();
    // The room number indexes both the floors and their entry lists, and each is checked against
    // its own size because they may differ in length.
    for (int room = 0; room < m_roomCount && room < static_cast<int>(m_roomFloors.size()); ++room)
    {
        EInstance* floor = m_roomFloors[static_cast<std::size_t>(room)];
        if (!floor || scene.IsFloorSkipped(floor))
            continue;
        if (rc)
            rc->Stencil(0, 0, 1);
        scene.SetFloorCeiling(floor, g_heightFade.GetCeilingAlpha());
        floor->Draw(m_drawData);
        if (rc)
            rc->Stencil(0, 0, 0);
        // The stencil setting is put back first, so these entries draw without it, right after the
        // floor of their room.
        if (static_cast<std::size_t>(room) < m_roomFloorEntries.size())
            DrawOrderTableSlot(m_roomFloorEntries[static_cast<std::size_t>(room)]);
    }
}

void ERLevel::Cull(E3DWindow* window)
{
    // The window's planes follow its camera as selecting it computes them.
    if (window)
        window->Select(nullptr);
    // With no render context the cull draws nothing, not even the facing vectors.
    CullInstances(window, nullptr);
}

bool ERLevel::IsCulledThisFrame() const
{
    return m_culledFrame == _framecount;
}

void ERLevel::CullInstances(E3DWindow* window, ERC* rc)
{
    ELevelSceneHooks& scene = GetLevelSceneHooks();
    // The two lists run in parallel: index i in one belongs to index i in the other, so both must
    // be pushed together.
    m_visibleInstances.clear();
    m_visibleAlphaSources.clear();
    ELevelInteractorView interactor;
    const bool hasInteractor = scene.GetPlayerInteractor(interactor);
    ELevelWallFadeView wallFade;
    const bool hasWallFade = scene.GetWallFade(wallFade);
    const bool buildBuy = hasInteractor && interactor.buildBuy;
    const int wallMode = scene.GetWallDisplayMode();
    // Instances below this index are skydomes, special ones and the world outside the lots, which
    // Draw handles in loops of their own.
    for (int i = m_numOuterLotInstances; i < m_numInstances; ++i)
    {
        EInstance* inst = m_instances[i];
        if (!inst)
            continue;
        float mult = 1.0f;
        bool counter = false;
        bool interactions = false;
        ELevelOwnerView owner;
        const bool owned = (inst->GetFlags() & EInstance::kInstDisplayOwned) != 0;
        if (owned && scene.GetOwner(inst, owner))
        {
            counter = owner.counter;
            interactions = owner.hasInteractions;
            if (hasInteractor)
            {
                // Halves the alpha of objects in a room other than 0 while the interactor is in
                // room 0, outside build and buy, and the camera's eye is in a room other than 0.
                if (!interactor.buildBuy && interactor.room == 0 && hasWallFade && wallFade.eyeRoom != 0 &&
                    owner.room != 0)
                    mult = 0.5f;
                // Hides what stands on a story above the interactor. From a room other than 0 this
                // takes every such object: at story 1, an owner on story 2 is skipped. In build
                // and buy from room 0 it takes only counters, and only when the interactor's type
                // is not 0.
                if ((interactor.room != 0 || interactor.buildBuy) && owner.story > interactor.story &&
                    (interactor.room != 0 || (counter && interactor.type != 0)))
                    continue;
            }
            // The roof test comes before the structure test, so an object that is both is already
            // hidden in mode 1.
            if (owner.roof)
            {
                if (wallMode != 0)
                    continue;
            }
            else if (owner.structure)
            {
                if (wallMode == 2)
                    continue;
            }
            else if (owner.person)
            {
                inst->ShouldFrontPlaneFade(false);
                inst->ShouldInterestFade(false);
            }
            if (rc && scene.DrawFacingVectors())
                scene.DrawFrontVector(inst, rc);
        }
        const bool tested = inst->IsVisibilityTested();
        // Without a window, or for an instance that isn't tested, the bits are 0: visible, with no
        // fade asked for.
        auto bits = static_cast<unsigned char>(tested && window ? inst->VisibilityTest(*window) : 0);
        inst->SetVisibility(bits);
        if (tested && (bits & EBaseInstance::kNotVisible))
            continue;
        m_visibleInstances.push_back(inst);
        // Whom an instance fades with does not change during the cull; the
        // alpha read through it does, as the loop sets each.
        const EBaseInstance* source = inst->GetAlphaSource();
        // The source is kept rather than its alpha, because the source may come later in this loop
        // and have its alpha changed after this point.
        m_visibleAlphaSources.push_back(source);
        if (!inst->ShouldFrontPlaneFade())
            continue;
        const EBound3& box = inst->GetBounds();
        if (ExtentY(box) < 1.0f)
            bits = static_cast<unsigned char>(bits & ~(EBaseInstance::kFadeToMinimum | EBaseInstance::kFadeOut));
        float k = _dt;
        float minimum = 0.0f;
        // The interest fade applies only when the visibility test set no bits, so a fade the test
        // asked for is kept as it is.
        if (!counter && bits == 0 && inst->ShouldInterestFade() && !buildBuy &&
            ExtentY(box) > g_pyramidFade.GetMinFadeHeight() &&
            !g_pyramidFade.IsOutsideFadeVolume(inst, box, owned && interactions))
        {
            bits = static_cast<unsigned char>(bits | EBaseInstance::kFadeToMinimum);
            minimum = g_pyramidFade.GetAlphaMin();
            if (g_pyramidFade.GetInstantFade())
                k = kInstantFadeRate;
        }
        inst->SetVisibility(bits);
        inst->SetInstAlpha(LevelFadeStep(bits, source->GetOwnAlpha(), k, minimum));
        // The alpha is read back through the source after the step, so an instance that fades with
        // another ends up with that one's alpha, times the multiplier.
        inst->SetInstAlpha(source->GetOwnAlpha() * mult);
    }

    m_culledFrame = _framecount;
    // This waits for the whole loop to end, since only then does each source hold its alpha for
    // the frame.
    for (std::size_t i = 0; i < m_visibleInstances.size(); ++i)
        if (m_visibleAlphaSources[i]->GetOwnAlpha() != 0.0f)
            m_visibleInstances[i]->Seen();
}

void ERLevel::Draw(ERC* rc)
{
    ELevelSceneHooks& scene = GetLevelSceneHooks();
    E3DWindow* window = EWindow::GetCurrent3DWindow();
    EVec3 lightDir(0.0f, 0.0f, 1.0f);
    const ELightRoomData* room0 = m_lightQueries ? m_lightQueries->GetRoomData(0) : nullptr;
    // The index is checked against the array before use; when it is out of range, or there is no
    // room data, the direction stays (0, 0, 1).
    if (room0 && room0->strongestDirLight >= 0 && room0->strongestDirLight < ELightRoomData::kMaxDirLights)
        lightDir = room0->dirLights[room0->strongestDirLight].direction;
    // Must come before any drawing: it forgets the state sent in the last frame and sets the eye,
    // window and context that the draws below read.
    m_drawData.Setup(rc, window, lightDir);

    m_fillingOrderTable = true;
    if (scene.HasHousePresentation() && scene.GetHouseLevel() == this)
        scene.DrawWeather(rc);

    for (EInstance* floor : m_roomFloors)
    {
        if (floor)
            scene.ResetFloor(floor);
    }
    DrawFloorTiles(rc);

    // The game instances: visibility, cut-aways and fades, unless this
    // frame's cull has found them already.
    if (m_culledFrame != _framecount)
        CullInstances(window, rc);
    // The cull result serves one draw only. A second Draw in the same frame, perhaps with another
    // window, finds -1 and culls again.
    m_culledFrame = -1;
    ELevelWallFadeView wallFade;
    const bool hasWallFade = scene.GetWallFade(wallFade);

    // Lighting.
    for (int i = 0; i < m_numSkydomes && i < m_numInstances; ++i)
    {
        if (m_instances[i])
            m_instances[i]->DoLightingCalculation();
    }
    // All visible game instances are lit here, before any of them is drawn.
    for (EInstance* inst : m_visibleInstances)
        inst->DoLightingCalculation();
    if (rc)
        rc->Stencil(0, 0, 0);

    for (int i = 0; i < m_numSkydomes && i < m_numInstances; ++i)
    {
        if (m_instances[i] && !scene.IsShellModel(m_instances[i]))
            m_instances[i]->Draw(m_drawData);
    }

    // The world outside the lots.
    m_fillingOrderTable = true;
    // Skydomes come first in the array, then the special instances, then the outer lots up to
    // m_numOuterLotInstances. The minimum keeps the loops inside the array if fewer instances are
    // loaded.
    const int firstOuter = m_numSkydomes + m_numSpecialInstances;
    const int lastOuter = std::min(m_numOuterLotInstances, m_numInstances);
    for (int i = firstOuter; i < lastOuter; ++i)
    {
        if (EInstance* inst = m_instances[i])
            inst->SetVisibility(static_cast<unsigned char>(window ? inst->VisibilityTest(*window) : 0));
    }
    for (int i = firstOuter; i < lastOuter; ++i)
    {
        EInstance* inst = m_instances[i];
        if (inst && !(inst->GetVisibility() & EBaseInstance::kNotVisible))
            inst->Draw(m_drawData);
    }
    // Shell skydomes were passed over in the first skydome loop and are drawn here. Unlike the
    // others, they are tested against the window first.
    for (int i = 0; i < m_numSkydomes && i < m_numInstances; ++i)
    {
        EInstance* inst = m_instances[i];
        if (!inst || !scene.IsShellModel(inst))
            continue;
        inst->SetVisibility(static_cast<unsigned char>(window ? inst->VisibilityTest(*window) : 0));
        if (!(inst->GetVisibility() & EBaseInstance::kNotVisible))
            inst->Draw(m_drawData);
    }

    // Faded props.
    const EVec3 eye = m_drawData.GetEye();
    for (int i = 0; i < m_numFadeInstances; ++i)
    {
        EInstance* inst = m_fadeInstances[i];
        if (!inst)
            continue;
        const EBound3& box = inst->GetBounds();
        // Bit 1 skips the prop, bit 4 fades it at the fast rate and bit 2 at the slow one. A prop
        // with neither fade bit still fades if it crosses the line fade or holds the interest
        // point.
        const int t = window ? window->Test(box) : 0;
        if (t & 1)
            continue;
        const float a = inst->GetInstAlpha();
        if (t & 4)
            inst->SetInstAlpha(a - 4.0f * _dt);
        else if ((t & 2) || g_lineFade.IsLineIntersected(box) || g_lineFade.IsInterestPointInside2D(box))
            inst->SetInstAlpha(a - 2.0f * _dt);
        else if (a < 1.0f)
            inst->SetInstAlpha(a + 3.0f * _dt);
        if (InstanceData* data = inst->GetInstanceData())
        {
            // Stores the point of the box nearest the eye in x and y: for a box from 2 to 6 and an
            // eye at 9, x is 6. The inner maximum keeps the upper bound from falling below the
            // lower one, which std::clamp requires.
            data->vector.x = std::clamp(eye.x, box.min.x, std::max(box.min.x, box.max.x));
            data->vector.y = std::clamp(eye.y, box.min.y, std::max(box.min.y, box.max.y));
        }
        inst->Draw(m_drawData);
    }

    for (EInstance* inst : m_visibleInstances)
    {
        if (inst->GetInstAlpha() != 0.0f)
            inst->Draw(m_drawData);
    }

    // Mid-lot instances. Only those drawn are updated (and lit), so one that
    // comes into view is lit before its first draw rather than drawn black.
    std::vector<EMidLotInstance*> drawnBefore;
    // The swap leaves the member empty to collect this frame's pieces, while the local list holds
    // those of the last draw.
    drawnBefore.swap(m_drawnMidLotInstances);
    for (EMidLotInstance* inst : m_midLotInstances)
    {
        if (!inst)
            continue;
        auto bits = static_cast<unsigned char>(window ? inst->VisibilityTest(*window) : 0);
        float k = inst->ShouldFrontPlaneFade() ? _dt : kImmediateRate;
        float minimum = 0.0f;
        // A piece out of view is not added to the drawn list, so it is lit again when it returns.
        if (bits & EBaseInstance::kNotVisible)
        {
            inst->SetVisibility(bits);
            continue;
        }
        const EBound3& box = inst->GetBounds();
        const bool building = ExtentX(box) * ExtentY(box) * ExtentZ(box) > kMinBuildingVolume;
        bool faded = false;
        const float a = inst->GetInstAlpha();
        float alpha = a;
        // Buildings are kept out of the interest fade; they have their own rule below, based on
        // the camera's eye.
        if (!building && inst->ShouldInterestFade() && bits != 1 && box.max.z > g_pyramidFade.GetMinFadeHeight() &&
            !g_pyramidFade.IsOutsideFadeVolume(PyramidFade::kNotAnInstance, box, false))
        {
            bits = static_cast<unsigned char>(bits | EBaseInstance::kFadeToMinimum);
            minimum = g_pyramidFade.GetAlphaMin();
            if (g_pyramidFade.GetInstantFade())
                k = kInstantFadeRate;
            faded = true;
        }
        if (building && ExtentZ(box) > 2.1f)
        {
            // The inner box trims 1.5 from each side of a long axis, so 0 to 20 becomes 1.5 to
            // 18.5, while an axis of 10 or less keeps its full length.
            EBound3 inner = box;
            if (ExtentX(box) > 10.0f)
            {
                inner.min.x += 1.5f;
                inner.max.x -= 1.5f;
            }
            if (ExtentY(box) > 10.0f)
            {
                inner.min.y += 1.5f;
                inner.max.y -= 1.5f;
            }
            const EVec3& e = wallFade.eye;
            const bool eyeInside = hasWallFade && e.x > box.min.x && e.x < box.max.x && e.y > box.min.y &&
                                   e.y < box.max.y && e.z > box.min.z && e.z < box.max.z;
            // With the eye inside, the building fades only if the interest point is outside the
            // inner box, or the selected person is in a rabbit hole. Otherwise its alpha stays as
            // it was. With the eye outside, it comes back toward 1.
            if (eyeInside)
            {
                bool outside = false;
                for (int axis = 0; axis < 3; ++axis)
                {
                    const float p = wallFade.interest[axis];
                    // A point exactly on a face counts as outside, and one axis is enough.
                    outside = outside || p <= inner.min[axis] || p >= inner.max[axis];
                }
                if (outside || scene.IsSelectedPersonInRabbitHole())
                    faded = true;
            }
            else
                alpha = std::min(a + 3.0f * k, 1.0f);
        }
        // A building never takes the common fade step. It keeps the alpha chosen above unless
        // faded is set, and then drops by 2 * k toward 0.
        if (!building && inst->ShouldFrontPlaneFade())
            alpha = LevelFadeStep(bits, a, k, minimum);
        else if (faded)
            alpha = std::max(a - 2.0f * k, minimum);
        inst->SetVisibility(bits);
        inst->SetInstAlpha(alpha);
        if (inst->GetInstAlpha() != 0.0f)
        {
            // A piece drawn last time keeps its lighting; one that was hidden or fully faded then
            // is lit now, before its draw.
            if (std::find(drawnBefore.begin(), drawnBefore.end(), inst) == drawnBefore.end())
                inst->LightingCalculation();
            m_drawnMidLotInstances.push_back(inst);
            inst->Draw(rc);
        }
    }

    // Wall posts: faded and drawn like the mid-lot pieces that are no
    // buildings, at the height their owner's display instance stands.
    for (int i = 0; i < m_wallPosts.GetCount(); ++i)
    {
        EInstance* post = m_wallPosts.GetPost(i);
        if (!post)
            continue;
        float ownerZ = 0.0f;
        if (scene.GetPostOwnerHeight(post, ownerZ))
        {
            EMat4 orient;
            post->GetOrient(orient);
            // Only the height is replaced; the rest of the placement is written back as read. This
            // comes before the visibility test and the bounds, so that both can use the new
            // height.
            orient.m[3][2] = ownerZ;
            post->SetOrient(orient);
        }
        auto bits = static_cast<unsigned char>(window ? post->VisibilityTest(*window) : 0);
        if (bits & EBaseInstance::kNotVisible)
        {
            post->SetVisibility(bits);
            continue;
        }
        float k = post->ShouldFrontPlaneFade() ? _dt : kImmediateRate;
        float minimum = 0.0f;
        bool faded = false;
        const EBound3& box = post->GetBounds();
        if (post->ShouldInterestFade() && bits != 1 && box.max.z > g_pyramidFade.GetMinFadeHeight() &&
            !g_pyramidFade.IsOutsideFadeVolume(PyramidFade::kNotAnInstance, box, false))
        {
            bits = static_cast<unsigned char>(bits | EBaseInstance::kFadeToMinimum);
            minimum = g_pyramidFade.GetAlphaMin();
            if (g_pyramidFade.GetInstantFade())
                k = kInstantFadeRate;
            faded = true;
        }
        const float a = post->GetInstAlpha();
        float alpha = a;
        if (post->ShouldFrontPlaneFade())
            alpha = LevelFadeStep(bits, a, k, minimum);
        else if (faded)
            alpha = std::max(a - 2.0f * k, minimum);
        post->SetVisibility(bits);
        post->SetInstAlpha(alpha);
        if (post->GetInstAlpha() != 0.0f)
            post->Draw(m_drawData);
    }

    if (m_shadowMapActive)
    {
        // Fog and the shadow texture are switched around both receiver passes and must be put back
        // in full, or the pieces drawn later would inherit them.
        ELevelDrawData::FogOff();
        scene.UseShadowTexture(true);
        DrawOuterLotInstancesWithShadow(firstOuter, false);
        DrawInstancesWithShadow(m_shadowReceivers);
        scene.UseShadowTexture(false);
        ELevelDrawData::FogOn();
    }

    while (EOrderTableData* entry = m_houseObjects)
    {
        // The head moves on before the insert, so the loop ends with the list empty. The table
        // takes copies, and the originals remain with their owners.
        m_houseObjects = entry->next;
        InsertInOrderTable(*entry);
    }

    if (scene.HasHousePresentation() && scene.IsRaining())
    {
        EInstance* floor = m_roomFloors.empty() ? nullptr : m_roomFloors[0];
        if (floor && !scene.IsFloorSkipped(floor))
            scene.DrawFloorStencil(floor, m_drawData, 1);
        if (rc)
            rc->Stencil(0, 0, 0);
    }

    // The effects take room 0's ambient, brightest channel at 1. Without
    // any ambient light they are drawn white rather than divided by 0.
    EVec3 colour(1.0f, 1.0f, 1.0f);
    if (room0)
    {
        // Scaling by the brightest channel keeps the hue: an ambient of (0.2, 0.4, 0.1) gives
        // (0.5, 1, 0.25).
        const EVec3& ambient = room0->ambient;
        const float top = std::max({ambient.x, ambient.y, ambient.z});
        if (top > 0.0f)
            colour = ambient * (1.0f / top);
    }
    // The effects run before the order table is drawn, so entries they add are sorted with the
    // rest in this same frame.
    scene.UpdateEffects(colour, _dt, *this);
    scene.RenderSequence(rc);

    m_fillingOrderTable = false;
    // The last floor slot is drawn in link order, just ahead of the sorted table.
    if (!m_roomFloorEntries.empty())
        DrawOrderTableSlot(m_roomFloorEntries.back());
    DrawOrderTable();
}
