/*
 * Moves an interactor through the world and answers questions about where it stands. Commands fill
 * the stick and pointer fields, and the free cursor functions turn a stick by the camera's
 * heading, step or slide a position with it and let the camera validate the result. Position and
 * story together form the tile that the height and room queries hand to the town layout, so both
 * must be current before a query. Sounds, cursor highlight and the action menu go through one
 * shared host, which falls back to a built-in default.
 */
#include "interactors/core/Interactor.h"

#include "anim/person/core/SAnimator2.h"
#include "engine/core/EEngine.h"
#include "interactors/core/InteractorHost.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace InteractorModule
{

namespace
{

InteractorHost gDefaultHost;
InteractorHost* gHost = &gDefaultHost;

// The lot grid takes world y first.
CTilePt TileOf(const Interactor& interactor)
{
    const EVec3 at = interactor.GetPosition();
    return CTilePt(at.y, at.x, interactor.GetActualStory());
}

// The layout finds lots by tile order: world y first.
EVec3 TileOrder(const Interactor& interactor)
{
    const EVec3 at = interactor.GetPosition();
    return EVec3(at.y, at.x, at.z);
}

// Positive angles turn x towards y: (1, 0) turned by 90 degrees gives (0, 1).
EVec2 Rotate(const EVec2& v, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return EVec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The angle that turns a stick into the world: the camera's rotation in
// top-down mode, else the heading of its eye-to-target vector.
float StickToWorldAngle(const ETavsCam& camera)
{
    // In mode 3 a rotation of 90 degrees gives angle 0, so the stick then maps straight onto world
    // x and y.
    if (camera.GetMode() == 3)
        return (camera.GetTargetParams().m_rotation - 90.0f) * 3.14159265f / 180.0f;
    EVec3 d = camera.GetTarget() - camera.GetEye();
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // With eye and target at the same point d stays zero and is not divided; the angle then comes
    // out as 0.
    if (length > 0.0f)
        d = EVec3(d.x / length, d.y / length, d.z / length);
    // Looking along world x gives -90 degrees, which turns stick (0, 1) into (1, 0): pushing along
    // stick y moves where the camera looks.
    return -std::atan2(d.x, d.y);
}

} // namespace

InteractorHost& GetInteractorHost()
{
    return *gHost;
}

// Only the pointer is kept and nothing here deletes it, so the caller must keep the host alive
// until another one, or null, is set.
void SetInteractorHost(InteractorHost* host)
{
    gHost = host ? host : &gDefaultHost;
}

BluePrintGrid* Interactor::s_pBPG = nullptr;

void Interactor::Update(float)
{
    // An override that moves position_ has to call this first; called after the move, it would
    // make the previous position equal to the new one.
    previousPosition_ = position_;
    // Whatever the tool, the view-blocking instances fade as it asks.
    g_pyramidFade.SetInterestFade(static_cast<PyramidFade::InterestFadeType>(interestFade_));
}

void Interactor::GetInteractorInfo(InteractorInfo& info) const
{
    info.position = EVec2(position_.x, position_.y);
    info.extents = extents_;
}

void Interactor::UpdateObjectHighlights(EIObjectMan*)
{
    if (ObjectModule* registry = ObjectModule::Get())
        registry->TurnOffAllHighlights(static_cast<unsigned int>(playerId_));
}

void Interactor::OnCommandReleased(InteractorCommand command)
{
    switch (command)
    {
    case 7:
        moveStick_ = EVec2();
        break;
    case 8:
        cameraStick_ = EVec2();
        break;
    case 29:
        pointerX_ = 0.0f;
        break;
    case 30:
        pointerY_ = 0.0f;
        break;
    default:
        break;
    }
}

// One value fills both axes of a stick here. The numbering also differs from SetToolAxis: 8 is the
// camera stick here but the move stick's y there, so a tool should not mix the two readings.
void Interactor::OnCommandUpdate(InteractorCommand command, float value)
{
    switch (command)
    {
    case 7:
        moveStick_ = EVec2(value, value);
        break;
    case 8:
        cameraStick_ = EVec2(value, value);
        break;
    case 29:
        pointerX_ = value;
        break;
    case 30:
        pointerY_ = value;
        break;
    default:
        break;
    }
}

bool Interactor::SetToolAxis(InteractorCommand command, float value)
{
    switch (command)
    {
    case 7:
        moveStick_.x = value;
        return true;
    case 8:
        moveStick_.y = value;
        return true;
    case 17:
        cameraStick_.x = value;
        return true;
    case 18:
        cameraStick_.y = value;
        return true;
    case 29:
        pointerX_ = value;
        return true;
    case 30:
        pointerY_ = value;
        return true;
    default:
        return false;
    }
}

// Both sticks are zeroed and marked centred, which makes EitherStickCentered true. The pointer
// axes keep their last values.
void Interactor::ResetInputState()
{
    moveStick_ = EVec2();
    cameraStick_ = EVec2();
    moveStickCentred_ = true;
    cameraStickCentred_ = true;
}

float Interactor::GetSelectionRadius() const
{
    CameraManager* cameras = CameraManager::GetSingleton();
    ETavsCam* camera = cameras ? cameras->GetCamera() : nullptr;
    // The radius grows linearly with the zoom ratio: 0.35 at ratio 0, 0.675 at 0.5 and 1.0 at 1.
    // Without a camera it is 0.
    return camera ? 0.35f + camera->GetCurZoomRatio() * 0.65f : 0.0f;
}

void Interactor::OnChangeStory(int story)
{
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
    // Stories count from 1 up to and including the lot's number: on a two-story lot 2 is accepted,
    // while 0 and 3 only play the sound and leave story and height as they were. Without a player
    // lot each request is refused.
    if (!lot || story < 1 || story > lot->GetNbStory())
    {
        GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
        return;
    }
    actualStory_ = story;
    // The height query reads the story back from this object through TileOf, so actualStory_ must
    // be set before this line or z would be that of the old story.
    position_.z = GetElevatedHeightOfStory(*this);
}

void Interactor::SetBaseCursorStateAndHighlight(int state, int highlight)
{
    // The state is kept even while input is blocked; only the highlight is held back then.
    baseCursorState_ = state;
    if (!BlockInteractorUpdate())
        GetInteractorHost().SetCursorHighlight(highlight);
}

void Interactor::ClampActualStoryToLot()
{
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
    // The lower bound holds even without a lot, the upper one needs the lot's story count. On a
    // two-story lot -1 becomes 1 and 5 becomes 2.
    if (actualStory_ < 1)
        actualStory_ = 1;
    if (lot && actualStory_ > lot->GetNbStory())
        actualStory_ = lot->GetNbStory();
}

bool Interactor::BlockInteractorUpdate()
{
    return !GetInteractorHost().InGameScreenTakesInput();
}

void Interactor::NotifyClient(ClientNotificationState state, CallbackData& data, const InteractorParams& params)
{
    // Both fields are filled before the call, and also when there is no callback, so the caller
    // can read them afterwards. The callback gets a pointer to the caller's own data.
    data.state = state;
    data.clientData = params.clientData;
    // A tool started without a client tells nobody.
    if (params.callback)
        params.callback(&data);
}

// This and the next three queries go by the interactor's stored story and ignore its z; the two
// story lookups after them do the reverse and work from z.
float GetHeightFromGroundOfStory(const Interactor& interactor)
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetHeightFromGroundOfStory(TileOf(interactor)) : 0.0f;
}

float GetElevatedHeightOfStory(const Interactor& interactor)
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetElevatedHeightOfStory(TileOf(interactor)) : 0.0f;
}

float GetInsideElevatedHeightOfStory(const Interactor& interactor)
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetInsideElevatedHeightOfStory(TileOf(interactor)) : 0.0f;
}

float GetLotElevation(const Interactor& interactor)
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetElevation(TileOf(interactor)) : 0.0f;
}

int GetStoryFromHeight(const Interactor& interactor)
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetStoryFromHeight(TileOrder(interactor)) : 0;
}

int GetInsideStoryFromHeight(const Interactor& interactor)
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetInsideStoryFromHeight(TileOrder(interactor)) : 0;
}

int GetRoomID(const Interactor& interactor)
{
    const LotsLayout* layout = GetTownLayout();
    const cFixedWorld* world = GetFixedWorld();
    const EVec3 at = interactor.GetPosition();
    // The position must lie on a lot and the tile within the world before the room is read. A
    // result of 0 therefore also covers a missing layout or world.
    if (!layout || !world || !layout->GetLogicalLotPtrFromPosition(EVec2(at.y, at.x)))
        return 0;
    const CTilePt tile = TileOf(interactor);
    return world->OutOfBounds(tile) ? 0 : world->GetRoom(tile);
}

// For (3.7, 5.2) the tile centre is (3.5, 5.5), the grid corner (4, 5), the second-axis edge (3,
// 5.5) and the first-axis edge (3.5, 5). `in` and `out` may be the same vector, as the one-tile
// move passes them: x and y are read before either is written.
void SnapPositionToTile(const EVec3& in, EVec3& out, IMSnapType type)
{
    out.z = in.z;
    if (type == kSnapNone)
    {
        out.x = in.x;
        out.y = in.y;
        return;
    }
    // Floor, unlike a cast to int, also rounds down below zero: -0.3 belongs to tile -1.
    float first = std::floor(in.x);
    float second = std::floor(in.y);
    switch (type)
    {
    case kSnapTileCentre:
        first += 0.5f;
        second += 0.5f;
        break;
    case kSnapEdgeSecondAxis:
        second += 0.5f;
        break;
    case kSnapEdgeFirstAxis:
        first += 0.5f;
        break;
    case kSnapGridCorner:
        first = std::floor(in.x + 0.5f);
        second = std::floor(in.y + 0.5f);
        break;
    default:
        break;
    }
    out.x = first;
    out.y = second;
}

void MoveCursorAlongCameraTargetVector(EVec3& cursor, EVec2& stick, ETavsCam* camera, float speed)
{
    if (!camera)
        return;
    if (camera->GetMode() != 3)
    {
        // Squaring with the sign kept gives finer control near the centre: 0.5 becomes 0.25 and
        // -0.5 becomes -0.25, while 1 stays 1. The result is written into the caller's stick.
        stick.x *= std::fabs(stick.x);
        stick.y *= std::fabs(stick.y);
    }
    // The cap keeps a long frame from throwing the cursor far: at speed 5 and full stick it moves
    // at most 0.5 in one call.
    const float t = std::fmin(_dt, 0.1f);
    EVec2 delta(speed * stick.x * t, speed * stick.y * t);
    // The camera tuning has no cursor boost yet: the delta goes unboosted.
    if (delta.x != 0.0f || delta.y != 0.0f)
    {
        const EVec2 turned = Rotate(delta, StickToWorldAngle(*camera));
        cursor.x += turned.x;
        cursor.y += turned.y;
    }
    // Validation runs even when the stick is at rest, so a cursor changed elsewhere is still
    // checked.
    camera->ValidateCursorPosition(&cursor);
}

void MoveCursorOneTileAlongCameraTargetVector(EVec3& cursor, EVec2& stick, ETavsCam* camera, IMSnapType type)
{
    if (!camera)
        return;
    // Snapping first makes the step start from a grid point. For the edge types and kSnapNone this
    // is all that happens to the cursor before validation, as they have no step below.
    SnapPositionToTile(cursor, cursor, type);
    // The copy is normalised and turned, so the caller's stick stays as it was and a light push
    // steps as far as a full one.
    EVec2 dir = stick;
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (length > 0.0f)
        dir = Rotate(EVec2(dir.x / length, dir.y / length), StickToWorldAngle(*camera));
    constexpr float kStep = 0.3827f; // sin 22.5 degrees: the eight sectors
    if (type == kSnapGridCorner)
    {
        // Each axis steps on its own. A direction 10 degrees off x, about (0.98, 0.17), moves
        // along x only; one at 30 degrees, (0.87, 0.5), moves along both.
        cursor.x += dir.x > kStep ? 1.0f : dir.x < -kStep ? -1.0f : 0.0f;
        cursor.y += dir.y > kStep ? 1.0f : dir.y < -kStep ? -1.0f : 0.0f;
    }
    else if (type == kSnapTileCentre)
    {
        // 1.42 is just over the square root of 2, so a diagonal push still crosses into the next
        // tile: from (3.5, 5.5), direction (0.71, 0.71) lands near (4.51, 6.51) and snaps to (4.5,
        // 6.5). A straight push reaches 4.92 and snaps to 4.5, one tile and not two.
        cursor.x += dir.x * 1.42f;
        cursor.y += dir.y * 1.42f;
        SnapPositionToTile(cursor, cursor, kSnapTileCentre);
    }
    camera->ValidateCursorPosition(&cursor);
}

// Adds the camera's heading to the angle of the reversed stick and wraps the sum into -pi to pi.
// `stickAngle`, when given, receives the stick's part alone, before the camera is added. A centred
// stick still yields an angle, so only the stick's own length tells it apart.
float GetCameraRelativeStickAngle(EVec2& stick, ETavsCam* camera, float* stickAngle)
{
    constexpr float kPi = 3.14159265f;
    float a = 0.0f;
    if (camera)
    {
        const EVec3 d = camera->GetTarget() - camera->GetEye();
        a = std::atan2(d.y, d.x);
    }
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    const EVec2 s = length > 0.0f ? EVec2(stick.x / length, stick.y / length) : EVec2();
    const float b = std::atan2(-s.y, -s.x);
    if (stickAngle)
        *stickAngle = b;
    float angle = a + b;
    // Both parts lie within a half turn, so one correction is enough: 150 plus 90 degrees gives
    // 240, which becomes -120.
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle < -kPi)
        angle += 2.0f * kPi;
    return angle;
}

bool IsPosOutsideWorld(const EVec3& p)
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return true;
    const float a = static_cast<float>(world->GetWidth());
    const float b = static_cast<float>(world->GetHeight());
    // The limits themselves count as inside: with a side of 64, 1.0 and 63.0 pass while 0.9 and
    // 63.1 do not.
    return p.x < 1.0f || p.x > a - 1.0f || p.y < 1.0f || p.y > b - 1.0f;
}

// Prefers the place of bone 2 and falls back to the person's tile. `flatten` zeroes the height and
// wins over `useHigherBone`, which takes the height of bone 3 only where that is greater. A null
// `out` or person leaves everything untouched.
void GetPersonPosition(EVec3* out, const cXPerson* person, bool flatten, bool useHigherBone)
{
    if (!out || !person)
        return;
    const auto* animator = dynamic_cast<const SAnimator2*>(person->GetAnimator());
    EVec3 bone2;
    if (animator && animator->GetBonePos(2, bone2))
    {
        *out = bone2;
        EVec3 bone3;
        if (flatten)
            out->z = 0.0f;
        else if (useHigherBone && animator->GetBonePos(3, bone3) && bone3.z > out->z)
            out->z = bone3.z;
    }
    // A point less than about 0.71 from the world origin (0.5 is the squared distance) is not
    // taken as a real bone position, and the tile is used instead.
    if (!animator || out->x * out->x + out->y * out->y + out->z * out->z < 0.5f)
    {
        *out = person->GetCTilePt().GetEVec3M();
        if (flatten)
            out->z = 0.0f;
        else if (animator)
            out->z = bone2.z;
    }
}

void Interactor::ExecutePointedActionMenu(unsigned short highlightBit)
{
    InteractorHost& host = GetInteractorHost();
    if (!host.IsActionMenuAvailable())
    {
        host.PlaySound("UI_ERROR");
        actionRequested_ = false;
        return;
    }
    std::vector<cXObject*> list;
    ObjectModule* registry = ObjectModule::Get();
    if (registry)
        registry->GetObjectsWithCursorHighlight(highlightBit, list);
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    if (!list.empty() && selected)
    {
        // What the person holds comes first.
        cXObject* held = selected->GetContainedObject(0);
        // An object with ID 0 counts as nothing held. The rotation moves the held one to the front
        // and keeps the order of the rest: a, b, held, c becomes held, a, b, c.
        auto at = held && held->GetID() != 0 ? std::find(list.begin(), list.end(), held) : list.end();
        if (at != list.end())
            std::rotate(list.begin(), at, at + 1);
    }
    // The list goes to the host even when empty; the host decides, and the sound is played only if
    // a menu opened.
    if (host.OpenObjectMenu(list))
        host.PlaySound("UI_SELECT");
    // Clearing the sticks keeps a push made before the menu from carrying on after it. This
    // happens whether or not the menu opened, but not on the early return above.
    ResetInputState();
}

bool Interactor::QueueOnItsPerson(Interaction* interaction)
{
    cXObject* person = interaction ? interaction->GetPerson() : nullptr;
    // False covers a null interaction, one without a person and a refusal by AddAction alike.
    return person && person->AddAction(interaction, false);
}

} // namespace InteractorModule
