/*
 * Runs the camera, the lights and the life cycle of the room behind the person being edited. Init
 * loads the room through the subclass's Reload, cuts to view 0 and starts the score; from then on
 * Update moves the camera and the room, and Draw sets up the window before DrawRoom. A focus event
 * is turned into a view number, from which RepositionCamera stores the end points that
 * UpdateCamera blends between on later frames. The level, mirror and score flags record what the
 * host handed out, so that Reload and the destructors give back just that.
 */
#include "appearance/mak/MakScene.h"

#include "appearance/mak/MakMediator.h"
#include "appearance/mak/MakSceneHost.h"
#include "appearance/mak/MakTavRenderer.h"
#include "appearance/mak/MakTavState.h"
#include "appearance/mak/MakTweakTool.h"
#include "appearance/mak/MakViews.h"
#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/core/EScene.h"
#include "engine/resource/EResourceManager.h"

#include <algorithm>
#include <cmath>

namespace
{
MakSceneHost g_headlessHost;
// Not owned. An installed host must stay alive until it is replaced, and scene and renderer
// destructors still call it.
MakSceneHost* g_host = nullptr;

constexpr unsigned int kZoomInCommand = 0x47;
constexpr unsigned int kZoomOutCommand = 0x48;
constexpr int kCreateAFamilyMode = 5;
constexpr int kChildFromParentsMode = 8;

float Smoothstep(float t)
{
    // Expects t from 0 to 1. The curve is flat at both ends, so a glide starts and stops gently:
    // 0.25 gives 0.156, 0.5 gives 0.5.
    return 3.0f * t * t - 2.0f * t * t * t;
}

EVec3 Normalised(EVec3& v)
{
    // The product of two vectors is their dot product. A zero vector is left as it is, which
    // avoids a division by zero.
    float length = std::sqrt(v * v);
    if (length > 0.0f)
        v *= 1.0f / length;
    return v;
}
} // namespace

MakSceneHost& GetMakSceneHost()
{
    return g_host ? *g_host : g_headlessHost;
}
void SetMakSceneHost(MakSceneHost* host)
{
    g_host = host;
}

MakTweakTool _gMakTweakTool;

// The row numbers are written out in GetCameraAngleIndex and HandleEventChangeFocus, so inserting
// or reordering rows means changing both, as well as the alternative table, which runs in
// parallel.
const MakScene::CameraAngle MakScene::m_cameraAngles[kNumCameraAngles] = {
    {{0.3f, -3.96f, 1.83f}, {-0.91f, 1.22f, 0.61f}},  {{0.3f, -3.05f, 1.52f}, {-1.52f, 2.74f, 0.61f}},
    {{-0.7f, -1.9f, 1.35f}, {0.0f, 1.2f, 1.25f}},     {{-0.7f, -1.9f, 1.22f}, {0.0f, 1.2f, 1.13f}},
    {{-0.7f, -1.9f, 0.95f}, {0.0f, 1.2f, 0.9f}},      {{0.61f, -2.44f, 0.61f}, {-1.83f, 3.35f, 0.61f}},
    {{0.3f, -0.98f, 1.83f}, {-1.83f, 3.11f, 0.91f}},  {{0.29f, -0.95f, 1.66f}, {-1.83f, 3.11f, 0.81f}},
    {{0.27f, -0.88f, 1.32f}, {-1.83f, 3.11f, 0.6f}},  {{0.91f, -1.83f, 0.61f}, {0.3f, -0.91f, 0.3f}},
    {{0.61f, -1.83f, 1.22f}, {-1.83f, 3.05f, 0.61f}}, {{0.61f, -1.83f, 1.65f}, {-2.13f, 3.11f, 0.6f}},
    {{0.61f, -1.83f, 1.45f}, {-2.13f, 3.11f, 0.68f}}, {{0.61f, -1.83f, 1.32f}, {-2.13f, 3.11f, 0.6f}},
    {{4.0f, -3.0f, 1.52f}, {-2.0f, -3.0f, 0.76f}},    {{1.61f, -2.44f, 1.61f}, {-0.83f, 3.35f, 1.61f}},
    {{1.5f, -0.75f, 1.5f}, {-5.0f, 1.1f, 0.1f}},      {{1.5f, -0.75f, 1.3f}, {-5.0f, 1.1f, 0.1f}},
    {{-1.5f, -0.83f, 1.375f}, {5.0f, 5.5f, 0.1f}},    {{-1.5f, -0.83f, 1.25f}, {5.0f, 5.5f, 0.1f}},
    {{-2.0f, 0.0f, 0.6f}, {0.91f, 0.42f, 0.4f}},      {{-2.0f, 0.0f, 0.5f}, {0.91f, 0.42f, 0.4f}},
    {{1.9f, -0.75f, 0.67f}, {-4.5f, 0.5f, 0.1f}},     {{1.9f, -0.75f, 0.55f}, {-4.5f, 0.5f, 0.1f}},
    {{0.3f, -1.28f, 2.0f}, {-1.83f, 3.11f, 1.1f}},    {{0.27f, -1.08f, 1.73f}, {-1.83f, 3.11f, 1.1f}},
    {{0.27f, -0.98f, 1.4f}, {-1.83f, 3.11f, 0.85f}},
};

namespace
{
// Same values as row 0 of the main table: pulling back from views 0 to 5 and 9 to 13 ends on that
// view.
constexpr MakScene::CameraAngle kWide = {{0.3f, -3.96f, 1.83f}, {-0.91f, 1.22f, 0.61f}};
constexpr MakScene::CameraAngle kHeadAlt = {{0.61f, -1.83f, 1.83f}, {-2.13f, 3.11f, 0.91f}};
} // namespace

// Rows without an alternative of their own repeat their main row.
const MakScene::CameraAngle MakScene::m_altCameraAngles[kNumCameraAngles] = {
    kWide,
    kWide,
    kWide,
    kWide,
    kWide,
    kWide,
    kHeadAlt,
    kHeadAlt,
    kHeadAlt,
    kWide,
    kWide,
    kWide,
    kWide,
    kWide,
    m_cameraAngles[14],
    m_cameraAngles[15],
    m_cameraAngles[16],
    m_cameraAngles[17],
    m_cameraAngles[18],
    m_cameraAngles[19],
    m_cameraAngles[20],
    m_cameraAngles[21],
    m_cameraAngles[22],
    m_cameraAngles[23],
    {{0.3f, -0.98f, 1.83f}, {-1.83f, 3.11f, 0.91f}},
    {{0.27f, -0.88f, 1.32f}, {-1.83f, 3.11f, 0.6f}},
    {{0.27f, -0.88f, 1.32f}, {-1.83f, 3.11f, 0.6f}},
};

const EVec3 MakScene::kTavPosDefault = {0.0f, 0.0f, 0.0f};
// Six places in a row, 0.75 apart along y. Objects 1 to 6 of GetObjectPosition map to indices 0 to
// 5.
const EVec3 MakScene::kPosTavCAR[kNumLineUpPlaces] = {{-3.0f, -4.85f, 0.0f}, {-3.0f, -4.10f, 0.0f},
                                                      {-3.0f, -3.35f, 0.0f}, {-3.0f, -2.60f, 0.0f},
                                                      {-3.0f, -1.85f, 0.0f}, {-3.0f, -1.10f, 0.0f}};
// Radians, symmetric about -90 degrees: -63, -72, -81, then -99, -108 and -117.
const float MakScene::kRotationTavCAR[kNumLineUpPlaces] = {-1.0995574f, -1.2566371f, -1.4137167f,
                                                           -1.7278761f, -1.8849558f, -2.042035f};
const EVec3 MakScene::kListenerDir = {0.0f, 1.0f, 0.0f};

const EVec3 MakScene::ambColor = {0.2f, 0.2f, 0.2f};
const EVec3 MakScene::frontLightColour = {0.45f, 0.45f, 0.45f};
const EVec3 MakScene::backLightColour = {0.2f, 0.2f, 0.2f};
const EVec3 MakScene::rimLightColour = {0.4f, 0.3f, 0.3f};
const EVec3 MakScene::highLightColour = {0.35f, 0.3f, 0.3f};
// The directions are not const, unlike the colours, because ApplyLighting normalises them in
// place.
EVec3 MakScene::frontLightDirection = {0.0f, 1.0f, 0.0f};
EVec3 MakScene::backLightDirection = {0.0f, 0.447214f, 0.894427f};
EVec3 MakScene::rimLightDirection = {0.894427f, -0.447214f, 0.0f};
EVec3 MakScene::highLightDirection = {-0.894427f, 0.447214f, 0.0f};

const unsigned int MakSceneDefault::MAK_DEFAULT_ROOM_ID = EResourceManager::CalcId("MAK_BACKGROUND", true);
const unsigned int MakSceneDefault::kMirrorPortalShaderID = EResourceManager::CalcId("MIRROR", true);
// Listed around the edge of an upright rectangle: two corners at height 0.4, then the same two in
// reverse order at 2.105.
const EVec3 MakSceneDefault::kMirrorClothingCorners[4] = {
    {0.404f, 0.359f, 0.4f}, {0.829f, -0.053f, 0.4f}, {0.829f, -0.053f, 2.105f}, {0.404f, 0.359f, 2.105f}};

MakScene::MakScene() = default;

MakScene::~MakScene()
{
    // A subclass destructor has already run by now, so MakSceneDefault's mirror is deleted before
    // the room is released. Weather is suspended even if it was never started.
    MakSceneHost& host = GetMakSceneHost();
    if (level)
        host.ReleaseRoom();
    if (ambientScore)
        host.StopAmbientScore();
    host.SuspendWeather();
}

void MakScene::Init()
{
    SetProjectionParams(fieldOfView, nearPlane, farPlane);
    // Reload is pure virtual here, so Init has to be called on the finished object and not from
    // this class's constructor. MakSceneDefault's version replaces the projection set just above.
    Reload();
    InitCamera(0);
    GetMakSceneHost().StartAmbientScore(GetAmbientScoreName());
    ambientScore = true;
    firstUpdateDone = false;
}

void MakScene::SetProjectionParams(float fov, float nearP, float farP)
{
    fieldOfView = fov;
    nearPlane = nearP;
    farPlane = farP;
}

void MakScene::Update(float dt)
{
    // The camera moves even when no room could be loaded; the room's own steps below need a level.
    UpdateCamera(dt);
    MakSceneHost& host = GetMakSceneHost();
    if (ambientScore)
        host.UpdateAmbientScore(dt);
    if (!level)
        return;
    // Waits for the first update that has a level. Reload does not clear the flag, so a reload
    // without Init does not run DoFirstUpdate again.
    if (!firstUpdateDone)
    {
        DoFirstUpdate();
        firstUpdateDone = true;
    }
    host.UpdateRoom(kClockHours, dt);
}

void MakScene::Draw(ERC* rc)
{
    SetUpWindow(rc);
    GetMakSceneHost().SelectPlainShader(rc);
    DrawRoom(rc, EMat4());
}

void MakScene::SetUpWindow(ERC* rc)
{
    GetMakSceneHost().SetUpWindow(rc, fieldOfView, nearPlane, farPlane, eye, target, EVec3(0.0f, 0.0f, 1.0f));
}

void MakScene::ApplyLighting(ERC* rc, const EVec3& position, bool characterLights)
{
    MakSceneHost& host = GetMakSceneHost();
    ELights lights;
    // A host without a current level leaves the lights unset, and this goes for the character
    // lights too, although they use nothing of what was read.
    if (!host.GetRoomLights(position, lights))
        return;
    if (characterLights)
    {
        // Starts from an empty set so that no room light falls on the person; the position then
        // has no influence on the result.
        lights = ELights();
        lights.ambient.colour = ambColor;
        const EVec3* colours[4] = {&frontLightColour, &backLightColour, &rimLightColour, &highLightColour};
        EVec3* directions[4] = {&frontLightDirection, &backLightDirection, &rimLightDirection, &highLightDirection};
        for (int i = 0; i < 4; ++i)
        {
            lights.dirLights[i].colour = *colours[i];
            lights.dirLights[i].direction = Normalised(*directions[i]);
        }
        lights.numDirLights = 4;
    }
    host.SetLights(rc, &lights);
}

bool MakScene::GetObjectPosition(unsigned int object, EVec3& position, float& angle)
{
    // Object 0 is the single person in the middle, turned by half a circle. Object 3 is line-up
    // place 2, at y -3.35 and -81 degrees. Above 6 the answer is false and both outputs keep their
    // values.
    if (object == 0)
    {
        position = kTavPosDefault;
        angle = 3.1415927f;
        return true;
    }
    if (object <= static_cast<unsigned int>(kNumLineUpPlaces))
    {
        position = kPosTavCAR[object - 1];
        angle = kRotationTavCAR[object - 1];
        return true;
    }
    return false;
}

void MakScene::GetTavOrient(unsigned int, EMat4& orient)
{
    orient = EMat4();
}

void MakScene::InitCamera(unsigned int angle)
{
    if (angle >= kNumCameraAngles)
        return;
    angleIndex = angle;
    eye = goalEye = m_cameraAngles[angle].eye;
    target = goalTarget = m_cameraAngles[angle].target;
    // A finished blend with goal and camera equal leaves UpdateCamera no glide to run, so this is
    // a cut.
    blend = 1.0f;
    _gMakTweakTool.SetCamera(eye, target);
}

void MakScene::RepositionCamera(unsigned int angle, float duration, float newDelay)
{
    if (angle >= kNumCameraAngles)
        return;
    // A move still waiting out its delay does not count as moving, so a new request replaces its
    // delay. Once the glide runs, the new delay is ignored and the camera turns to the new view
    // without a pause.
    bool moving = IsCameraMoving();
    if (!moving)
        delay = newDelay;
    previousAngleIndex = angleIndex;
    angleIndex = angle;
    const CameraAngle& main = m_cameraAngles[angle];
    const CameraAngle& alt = m_altCameraAngles[angle];
    _gMakTweakTool.SetCamera(main.eye, main.target);
    if (duration == 0.0f)
    {
        goalEye = eye = main.eye;
        altEye = alt.eye;
        altTarget = alt.target;
        goalTarget = target = main.target;
        // Moving from where it already is makes the next update end the jump
        // there, whatever an earlier move left behind.
        fromEye = eye;
        fromTarget = target;
        blendDuration = 0.0f;
        blend = 0.0f;
        return;
    }
    if (moving)
    {
        // A redirected glide joins the new curve part of the way in instead of starting from rest.
        // Smoothstep has the same slope at t and 1 - t, so 0.8 becomes 0.2, with 0.8 of the new
        // duration left to run.
        if (blend > 0.5f)
            blend = 1.0f - blend;
    }
    else
    {
        blend = 0.0f;
    }
    fromEye = eye;
    fromTarget = target;
    goalEye = main.eye;
    goalTarget = main.target;
    altEye = alt.eye;
    altTarget = alt.target;
    blendDuration = duration;
    // Drops whatever pull towards the previous view's alternative the player had built up.
    altBlend = 0.0f;
}

void MakScene::UpdateCamera(float dt)
{
    // Three phases follow each other: wait, glide, rest. The update that uses up the delay goes
    // straight on to the glide and blends with its whole dt.
    if (delay > 0.0f)
    {
        delay -= dt;
        if (delay > 0.0f)
            return;
        delay = 0.0f;
    }
    if (blend < 1.0f)
    {
        // A jump (duration 0) ends at once on the goal it already shows.
        blend = blendDuration > 0.0f ? std::min(1.0f, blend + dt / blendDuration) : 1.0f;
        float s = Smoothstep(blend);
        eye = fromEye + (goalEye - fromEye) * s;
        target = fromTarget + (goalTarget - fromTarget) * s;
        // The start points become the resting place, because the pull towards the alternative
        // below is measured from them.
        if (blend >= 1.0f)
        {
            fromEye = eye;
            fromTarget = target;
        }
        return;
    }
    // Catches up only at rest, so during a wait or glide it still names the view being left.
    previousAngleIndex = angleIndex;
    MakSceneHost& host = GetMakSceneHost();
    unsigned int filter = m_mediator ? m_mediator->GetControllerFilterId(0) : 0;
    int direction = 0;
    if (host.IsCommandHeld(kZoomInCommand, filter))
        direction = 1;
    else if (host.IsCommandHeld(kZoomOutCommand, filter))
        direction = -1;
    if (direction != 0)
    {
        // Zooming out raises the blend towards the alternative, zooming in lowers it back to the
        // main view. With a frame step of 1/60 each update moves it by 1/30, so the full way takes
        // 30 updates. It goes by the host's step, not by dt.
        altBlend = std::clamp(altBlend - static_cast<float>(direction) * 2.0f * host.GetFrameStep(), 0.0f, 1.0f);
        float s = Smoothstep(altBlend);
        eye = fromEye + (altEye - fromEye) * s;
        target = fromTarget + (altTarget - fromTarget) * s;
        _gMakTweakTool.SetCamera(eye, target);
    }
    else if (host.IsTweakUiEnabled())
    {
        // With no zoom held the tweak tool drives the camera; while one is held the tool is told
        // where the camera is instead.
        _gMakTweakTool.GetCamera(eye, target);
    }
}

unsigned int MakScene::GetCameraAngleIndex(int uiFocus) const
{
    if (!m_mediator || !m_mediator->view)
        return 0;
    const MakTavDescription* record = m_mediator->view->GetTavDesc();
    if (!record)
        return 0;
    unsigned int age = record->GetAge();
    // Column 0 is for children, 1 for teens and 2 for the other ages. Focus 2 therefore gives view
    // 4 for a child, 3 for a teen and 2 otherwise. A focus without a row, or a missing view or
    // record, gives view 0.
    int column = age == Character::kChild ? 0 : age == Character::kTeen ? 1 : 2;
    static constexpr struct
    {
        int focus;
        unsigned int angles[3];
    } kRows[] = {{2, {4, 3, 2}},    {4, {8, 7, 6}},     {6, {13, 12, 11}}, {8, {16, 17, 16}},
                 {9, {18, 19, 18}}, {10, {20, 21, 20}}, {11, {22, 23, 22}}};
    for (const auto& row : kRows)
        if (row.focus == uiFocus)
            return row.angles[column];
    return 0;
}

void MakScene::HandleEventChangeFocus(const MakEventChangeFocus& event)
{
    MakSceneHost& host = GetMakSceneHost();
    // Read from the UI database, where SetMakMode writes it, so this works without a mediator.
    int mode = GetMakGameServices().UIDBGetInt("MAK_mode");
    int focus = event.uiFocus;
    EVec3 listener = kTavPosDefault;
    if (mode == kCreateAFamilyMode)
    {
        if (focus == 0)
        {
            RepositionCamera(14, 1.0f, 0.0f);
            // The score is heard from the second line-up place while the whole family is shown,
            // and from the middle in the other cases.
            listener = kPosTavCAR[1];
        }
        else
        {
            RepositionCamera(0, 1.0f, 0.0f);
        }
    }
    else if (mode == kChildFromParentsMode)
    {
        // View 24 also stands when there is no state or working record to take an age from.
        unsigned int angle = 24;
        MakTavState* state =
            m_mediator && m_mediator->familyView ? m_mediator->familyView->GetCurrentTavState() : nullptr;
        if (state && state->GetWorking())
        {
            unsigned int flags = state->GetWorking()->GetAgeGenderFlags();
            angle = (flags & Character::kChild) ? 26 : (flags & Character::kTeen) ? 25 : 24;
        }
        RepositionCamera(focus == 4 ? angle : 0, 1.0f, 0.0f);
    }
    else
    {
        // Leaves both the camera and the ambient listener where they are.
        if (!m_mediator || !m_mediator->view || !m_mediator->view->GetTavDesc() || focus <= 0 || focus > 11)
            return;
        unsigned int angle = 0;
        // Focus 1, 3, 5 and 7 have one view whatever the age; the others, 9 and 11 included,
        // depend on it.
        switch (focus)
        {
        case 1:
            angle = 0;
            break;
        case 3:
            angle = 5;
            break;
        case 5:
            angle = 9;
            break;
        case 7:
            angle = 15;
            break;
        default:
            angle = GetCameraAngleIndex(focus);
            break;
        }
        // The 0.4 delay applies in this branch only; the two family modes start their glide at
        // once.
        RepositionCamera(angle, 1.0f, 0.4f);
    }
    if (ambientScore)
        host.PlaceAmbientListener(0, listener, kListenerDir);
}

MakSceneDefault::~MakSceneDefault()
{
    if (mirror)
        GetMakSceneHost().DeleteMirror();
}

void MakSceneDefault::Reload()
{
    MakSceneHost& host = GetMakSceneHost();
    SetProjectionParams(45.0f, 0.7f, 10000.0f);
    if (level)
        host.ReleaseRoom();
    if (mirror)
        host.DeleteMirror();
    // Cleared before loading, so a failed load leaves no claim on a room or mirror that was
    // already given back.
    level = false;
    mirror = false;
    level = host.LoadRoom(GetRoomModelId(), kRoomLightingHours);
    EVec3 corners[4];
    if (GetMirrorCorners(corners))
    {
        mirror = host.CreateMirror(corners, kMirrorPortalShaderID);
        // Has to follow CreateMirror, since it does nothing while the mirror flag is false.
        SetMirrorProjectionParams(45.0f, 0.001f, 5.0f);
    }
    host.SetGameSoundMode(4);
}

void MakSceneDefault::DoFirstUpdate()
{
    GetMakSceneHost().StartWeather(kClockHours);
}

void MakSceneDefault::DrawRoom(ERC* rc, const EMat4& matrix)
{
    MakSceneHost& host = GetMakSceneHost();
    host.UpdateRoomLightingForDraw();
    if (mirror)
    {
        // The reflection is filled before the room itself is drawn. The room is flipped along x
        // for it, while the person is drawn by the renderer with its usual matrices.
        host.StartMirror(rc);
        EMat4 mirrored;
        mirrored.Scale(EVec3(-1.0f, 1.0f, 1.0f));
        if (level)
            host.DrawRoomLevel(rc, mirrored);
        if (m_mediator && m_mediator->view && m_mediator->view->GetTavRenderer())
            m_mediator->view->GetTavRenderer()->Draw(rc);
        host.StopMirror(rc);
    }
    if (level)
        host.DrawRoomLevel(rc, EMat4());
    // Drawing the person into the mirror may have set the character lights, so the room's lights
    // are set again, taken at the matrix's translation in row 3.
    if (mirror)
        ApplyLighting(rc, matrix.GetRow(3), false);
}

bool MakSceneDefault::GetMirrorCorners(EVec3* out)
{
    // False here makes Reload skip the mirror altogether.
    if (!out)
        return false;
    for (int i = 0; i < 4; ++i)
        out[i] = kMirrorClothingCorners[i];
    return true;
}

void MakSceneDefault::SetMirrorProjectionParams(float fov, float nearP, float farP)
{
    if (mirror)
        GetMakSceneHost().SetMirrorProjection(fov, nearP, farP);
}
