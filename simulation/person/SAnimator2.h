// A person's animator: it walks the person along its path points and plays
// its suits and animations. The headless animator has no pictures: it moves
// the person one path point a step, finishes every suit change and
// animation at once and notes the calls it receives.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/person/PersonServices.h"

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
    // The effects of a named effects attachment on the person's bones.
    virtual void SpawnParticleEffect(const char* name) { log.Note(std::string("SpawnParticleEffect ") + name); }
    virtual void EndParticleEffect(const char* name) { log.Note(std::string("EndParticleEffect ") + name); }

    CallLog log;

private:
    int mKind;
    cXPerson* mpPerson = nullptr;
    const cXObject* mpAwareOf = nullptr;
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
