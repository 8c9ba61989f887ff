// A person's animator: it walks the person along its path points and plays
// its suits and animations. The headless animator has no pictures: it moves
// the person one path point a step, finishes every suit change and
// animation at once and notes the calls it receives.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/person/presentation/AnimationRecords.h"
#include "simulation/person/services/PersonServices.h"

class MakTavDescription;
class ReconBuffer;
class StackElem;
class cXObject;
class cXPerson;

class SAnimator2
{
public:
    enum Kind
    {
        kMale = 0,
        kFemale = 1,
        kChild = 2,
    };
    // FollowOneStep's answers.
    static constexpr int kStepMoved = 2;
    static constexpr int kStepArrived = 1;

    explicit SAnimator2(int kind) : mKind(kind) {}
    virtual ~SAnimator2() = default;
    SAnimator2(const SAnimator2&) = delete;
    SAnimator2& operator=(const SAnimator2&) = delete;

    int GetKind() const { return mKind; }
    cXPerson* GetPerson() const { return mpPerson; }
    virtual void Initialize(cXPerson* person);
    virtual void CopyFrom(const SAnimator2& other);
    virtual void Reset() { log.Note("Reset"); }
    virtual void SnapToGrid() { log.Note("SnapToGrid"); }
    // Blends a sudden jump of the person (sixteenths of a tile and facing
    // steps) into its animation instead of showing the jump.
    virtual void BlendPositionChange(float dx, float dy, float dfacing);
    // The heading of the person's model about the vertical axis, in radians:
    // the headless animator turns the model to the person's facing at once.
    virtual float GetZRotation() const;
    // Walking the person's path points. The last point only gives the
    // facing the walk ends with, as the router's final point asks: each
    // step moves the person onto the next of the other points (kStepMoved);
    // once they are walked the person turns towards the last one and the
    // walk has arrived (kStepArrived).
    virtual void EnableSmoothRoute() { log.Note("EnableSmoothRoute"); }
    virtual void BeginFollow(float distance);
    virtual int FollowOneStep();
    // True once the walk has wound down.
    virtual bool EndFollow();
    virtual bool IsFollowing() const { return mFollowing; }
    // The index of the path point being walked to.
    virtual int GetCurDestNode() const { return mCurDestNode; }
    // 3 in the middle part of a walk.
    static constexpr int kFollowMiddle = 3;
    int GetFollowMode() const { return mFollowMode; }
    void setFollowMiddle() { mFollowMode = kFollowMiddle; }
    virtual void SetWalkRunStyle(int style) { mWalkRunStyle = style; }
    int GetWalkRunStyle() const { return mWalkRunStyle; }
    // Whether a new position is accepted.
    virtual bool UpdatePos() { return true; }
    // The headless animator is always the simulation's.
    virtual bool IsSimulatorControlled() const { return true; }
    int GetPortalMode() const { return mPortalMode; }
    void SetPortalMode(int mode) { mPortalMode = mode; }
    virtual int TryChangeSuit() { return 1; }
    virtual bool IsAnimationDone() { return true; }
    virtual void SetIdleInitialized(bool on) { log.Note(on ? "SetIdleInitialized on" : "SetIdleInitialized off"); }
    virtual void Teleport(const EVec3&) { log.Note("Teleport"); }
    // The headless animator never walks a route of its own or rides a kite.
    virtual bool IsRouting() const { return false; }
    virtual bool IsKiteSurfing() const { return false; }
    virtual void ClearPreloadedAnims() { log.Note("ClearPreloadedAnims"); }
    // Its animation controller's tracks.
    virtual void StopAllTracks() { log.Note("StopAllTracks"); }
    virtual bool IsAwareOf(const cXObject* object) const { return object && object == mpAwareOf; }
    void SetAwareOf(const cXObject* object) { mpAwareOf = object; }
    virtual void ClearAwareOfObject(const cXObject* object);
    // Before a save: what the person was aware of is not carried over.
    virtual void ResetAwarenessManager()
    {
        mpAwareOf = nullptr;
        log.Note("ResetAwarenessManager");
    }
    // The effects of a named effects attachment on the person's bones.
    virtual void SpawnParticleEffect(const char* name) { log.Note(std::string("SpawnParticleEffect ") + name); }
    virtual void EndParticleEffect(const char* name) { log.Note(std::string("EndParticleEffect ") + name); }

    // Suits, animations and the person's facing. The headless animator
    // finishes each animation at once and answers the idle animation with
    // the answer set for it.
    virtual void Dress(const PropRef*) { log.Note("Dress"); }
    virtual bool PreloadDress(const PropRef*) { return mPreloads; }
    virtual void Undress(const PropRef*) { log.Note("Undress"); }
    virtual int TryAnimate(StackElem*, const AnimateNewParam*)
    {
        log.Note("TryAnimate");
        return 1;
    }
    virtual int TryIdleAnimate(StackElem*, IdleAnimateParam*)
    {
        log.Note("TryIdleAnimate");
        return mIdleAnswer;
    }
    void SetIdleAnswer(int answer) { mIdleAnswer = answer; }
    void SetPreloads(bool preloads) { mPreloads = preloads; }
    // The locomotion state follows the person's water-state cell, which a
    // car's get-in tree sets to 3 and the trip clears when it lets it out.
    virtual bool IsInVehicle() const;
    virtual bool GetPlayerControl() const { return false; }
    virtual void SetAwareOfObjectKilled(cXObject* object) { ClearAwareOfObject(object); }
    virtual void setAnimationDirectionToPersonDirection() { log.Note("setAnimationDirectionToPersonDirection"); }
    virtual void DetachMonitoredTrack() { log.Note("DetachMonitoredTrack"); }
    // Null when the person wears no costume; the description is the
    // person's, the animator only holds it while the costume is on.
    virtual MakTavDescription* GetNonCostumedTavDescription() const { return nullptr; }
    // The animator keeps nothing of its own in a save yet.
    virtual void ReconStream(ReconBuffer*, int) {}

    CallLog log;

private:
    int mKind;
    cXPerson* mpPerson = nullptr;
    const cXObject* mpAwareOf = nullptr;
    bool mFollowing = false;
    int mCurDestNode = 0;
    int mFollowMode = 0;
    int mWalkRunStyle = 0;
    int mPortalMode = 0;
    int mIdleAnswer = 1;
    bool mPreloads = true;
};

class AnimatorFactory
{
public:
    virtual ~AnimatorFactory() = default;
    virtual SAnimator2* CreateAnimator(int kind) { return new SAnimator2(kind); }
    static AnimatorFactory* GetSingleton();
    // Null restores the headless factory.
    static void SetSingleton(AnimatorFactory* factory);
};
