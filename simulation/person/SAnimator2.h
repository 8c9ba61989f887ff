// A person's animator: it walks the person along its path points and plays
// its suits and animations. The headless animator has no pictures: it moves
// the person one path point a step, finishes every suit change and
// animation at once and notes the calls it receives.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/person/AnimationRecords.h"
#include "simulation/person/PersonServices.h"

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
    // Moves the person to its next path point: kStepMoved while there was
    // one, kStepArrived once the path is walked.
    virtual int FollowOneStep();
    virtual int TryChangeSuit() { return 1; }
    virtual bool IsAnimationDone() { return true; }
    virtual void SetIdleInitialized(bool) {}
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
    virtual bool IsInVehicle() const { return false; }
    virtual bool GetPlayerControl() const { return false; }
    virtual void SetAwareOfObjectKilled(cXObject* object) { ClearAwareOfObject(object); }
    virtual void setAnimationDirectionToPersonDirection() { log.Note("setAnimationDirectionToPersonDirection"); }
    virtual void DetachMonitoredTrack() { log.Note("DetachMonitoredTrack"); }
    // Null when the person wears no costume.
    virtual const MakTavDescription* GetNonCostumedTavDescription() const { return nullptr; }
    // The animator keeps nothing of its own in a save yet.
    virtual void ReconStream(ReconBuffer*, int) {}

    CallLog log;

private:
    int mKind;
    cXPerson* mpPerson = nullptr;
    const cXObject* mpAwareOf = nullptr;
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
