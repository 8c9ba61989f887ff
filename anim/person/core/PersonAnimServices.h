// What the person animator asks of the layers above it: the person's
// display object, the game shell's globals, and the effects of an effects
// attachment on a bone. Until the presentation and the shell install their
// own, the headless answers stand: no display, surface checks on, ground
// rays not suppressed, rumble off, no window, and bone effects that are
// only recorded.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

#include <string>
#include <vector>

class cXPerson;
class cXObject;
class E3DWindow;
class ERC;
class ERModel;

// The person's display object.
class PersonDisplay
{
public:
    virtual ~PersonDisplay() = default;
    virtual void SetDontDrawCurtainWhenChangingSkin(bool on) = 0;
    virtual bool HasQueuedOperation() const = 0;
    virtual void DrawTav(bool on) = 0;
    virtual void SetOrient(const EMat4& orient) = 0;
    virtual bool GetIsModelLoaded() const = 0;
    virtual void UpdateTavModel() = 0;
    virtual void SetIsChangingOutfit(bool on) = 0;
    virtual bool GetIsChangingOutfit() const = 0;
    virtual void SetTavIsHidden(bool on) = 0;
    // The scale of the person's model.
    virtual float GetCharacterScale() const = 0;
    // A rebuild of the model waits to be swapped in.
    virtual bool IsModelChangePending() const { return false; }
    // 1 no censoring, 2 censored.
    virtual void SetCensorMode(unsigned char) {}
    // What placement hands the display each frame it is drawn: whether a
    // person model is built (its scale counts only then), the visibility
    // sphere and the box around it, and the shadow's box when it has one.
    virtual bool HasPersonModel() const { return false; }
    virtual void SetVisibilitySphere(const EBoundSphere&) {}
    virtual void SetBounds(const EBound3&) {}
    virtual bool HasShadowInstance() const { return false; }
    virtual void SetShadowBounds(const EBound3&) {}
};

// One visible instance of the shown level as the animator's occlusion test
// sees it: the level's walls hide a person behind them from the camera.
class AnimVisInstance
{
public:
    virtual ~AnimVisInstance() = default;
    virtual bool IsWall() const = 0;
    virtual bool IsShadow() const = 0;
    virtual bool IsWindow() const = 0;
    virtual bool IsDiagonal() const = 0;
    virtual bool IsHidden() const = 0;
    virtual bool IsOpaque() const = 0;
    virtual EBound3 GetBounds() const = 0;
};

// The ground under a person as the last accepted ray found it.
struct PersonGroundHit
{
    static constexpr unsigned int kRejected = 0x10;
    float height = 0.0f;
    int surface = 0;
    unsigned int flags = 0;
};

// One rumble entry of the object catalogue.
struct RumbleDataElement
{
    short value = 0;       // strength 0 to 255
    float duration = 0.0f; // seconds
};

// A bone effect's request: the bone (skeleton node), the effect (emitter)
// id, the attachment node's flag byte (0x80 sort by the emitter, 0x40 in the
// foreground, the rest the effect type) and the value handed to the effect.
struct AnimParticleData
{
    static constexpr unsigned int kUseEmitterPosForAlphaSort = 0x80;
    static constexpr unsigned int kSendEmitterPosToForeground = 0x40;
    static constexpr unsigned int kParticleEmitter = 1;

    int bone = 0;
    unsigned int effect = 0;
    unsigned int flags = 0;
    short clientValue = 0;

    bool GetFlag(unsigned int mask) const { return (flags & mask & 0xFF) != 0; }
    unsigned int GetEffectType() const
    {
        return flags & 0xFF & ~(kUseEmitterPosForAlphaSort | kSendEmitterPosToForeground);
    }
};

// A particle effect on one bone of a person.
class PersonBoneParticle
{
public:
    virtual ~PersonBoneParticle() = default;
    virtual void RestartEffect() = 0;
    virtual void Update() = 0;
    // Stopping at once, or letting the effect finish, when it is destroyed.
    virtual void SetStopImmediate(bool on) = 0;
    virtual void SetShouldContinueOnSkillStart(bool on) = 0;
    virtual bool GetShouldContinueOnSkillStart() const = 0;
    virtual void SetForeground(bool on) = 0;
};

// One node of an effects attachment as the animator reads it: the resource's
// node with its second byte taken as the bone (0x80: none).
struct PersonAttachmentNode
{
    static constexpr unsigned int kUseEmitterPosForAlphaSort = 0x80;
    static constexpr unsigned int kSendEmitterPosToForeground = 0x40;
    static constexpr unsigned int kTypeMask = 0x7F;
    static constexpr unsigned int kParticleEmitter = 1;
    static constexpr unsigned int kNoBone = 0x80;
    unsigned char flags = 0;
    signed char bone = 0;
    unsigned char third = 0;
    unsigned int effect = 0;

    bool HasBone() const { return (static_cast<unsigned char>(bone) & kNoBone) == 0; }
};

class PersonAnimServices
{
public:
    virtual ~PersonAnimServices() = default;
    // A note of the frame effects (kinds 13 bloom, 14 motion blur, 15 depth
    // of field) for the camera's frame effects; nothing without a
    // presentation.
    virtual void HandleFrameEffectNote(int /*kind*/, const char* /*text*/) {}
    // The person's display object; null without a display.
    virtual PersonDisplay* GetDisplayTav(const cXPerson*) { return nullptr; }
    // The person the player controls.
    virtual cXObject* GetSelectedPerson();
    // The game-wide rumble switch and vibration object.
    virtual bool IsRumbleOn() { return false; }
    // The game's vibration object: both motors of the controller.
    virtual void VibrateAll(unsigned int, float, float, float, float) {}
    virtual unsigned int GetPlayerControllerIndex(int player) { return static_cast<unsigned int>(player); }
    virtual bool GetRumbleByName(const char*, RumbleDataElement&) { return false; }
    // The ground under the person (its surface code).
    virtual int GetSurfaceType(cXPerson* person);
    virtual bool AreSurfaceChecksEnabled() { return true; }
    virtual bool AreGroundRaysSuppressed() { return false; }
    // The main window and the picture-in-picture window when one shows.
    virtual E3DWindow* GetWin() { return nullptr; }
    virtual E3DWindow* GetPipWin() { return nullptr; }
    // The shown level's visible instances; none without a level, so nothing
    // hides a person.
    virtual int GetNumVisibleInstances() { return 0; }
    virtual AnimVisInstance* GetVisInstance(int) { return nullptr; }
    // The presentation's collision map, in tiles with the axes exchanged: a
    // move from a to b that meets the environment or an object ends at out
    // (sliding along it when asked). Without a display nothing collides.
    virtual bool DoesCollideEnvironment(const EVec2& /*a*/, const EVec2& /*b*/, cXPerson*, float /*radius*/,
                                        bool /*slide*/, bool /*ghost*/, EVec2& /*out*/)
    {
        return false;
    }
    virtual bool DoesCollideObject(const EVec2& /*a*/, const EVec2& /*b*/, int /*level*/, float /*radius*/,
                                   bool /*slide*/, EVec2& /*out*/)
    {
        return false;
    }
    // Seconds of real time.
    virtual float RealTime();
    // The nodes of a named or numbered effects attachment; false when it
    // is not to be had.
    virtual bool GetEffectsAttachment(unsigned int id, std::vector<PersonAttachmentNode>& nodes);
    virtual void PreloadEmitter(unsigned int) {}
    // A new bone effect of the person.
    virtual PersonBoneParticle* NewBoneParticle(cXPerson* person, const AnimParticleData& data,
                                                bool continueOnSkillStart);
    // A prop's model handed to the renderer with its draw flag, as itself or
    // as its shadow; the headless renderer draws nothing.
    virtual void DrawProp(ERC*, ERModel*, unsigned char /*drawFlag*/, bool /*asShadow*/) {}
    // Whether a model's shaders blend with alpha.
    virtual bool ModelHasAlpha(const ERModel*) { return false; }
    // The carried object's display fades when the camera looks through it,
    // unless this is switched off while it is carried.
    virtual void SetInterestFade(cXObject*, bool) {}
    // The censor's view of the current 3D window: its camera's eye (false
    // with no window current: nothing is censored), a point on the screen
    // with its depth moved by the offset (false when it does not project),
    // the graphics device's censor list, its drawing and the window
    // selected again.
    virtual bool GetCensorEye(EVec3&) { return false; }
    virtual bool TransformToScreen(const EVec3&, float, EVec3&) { return false; }
    virtual void SetCensorRect(const EVec3&, const EVec3&, bool) {}
    virtual void DrawCensorRects(ERC*) {}
    virtual void SelectCensorWindow(ERC*) {}
};

PersonAnimServices& GetPersonAnimServices();
// Null restores the headless services.
void SetPersonAnimServices(PersonAnimServices* services);
