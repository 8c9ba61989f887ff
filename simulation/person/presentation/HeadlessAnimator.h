// The headless animator: it has no pictures. It moves the person one path
// point a step, finishes every suit change and animation at once and notes
// the calls it receives, so that the person library's own tests can watch
// them. The walk and the facing are shared with the real animator, which
// walks the same way until its route following is built.
#pragma once

#include "simulation/person/presentation/AnimatorRecord.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/services/PersonServices.h"

#include <string>
#include <utility>

// Walking the person's path points. The last point only gives the facing
// the walk ends with, as the router's final point asks: each step moves the
// person onto the next of the other points (kStepMoved); once they are
// walked the person turns towards the last one and the walk has arrived
// (kStepArrived).
struct HeadlessWalk
{
    bool following = false;
    int curDestNode = 0;
    int followMode = 0;

    void Begin();
    int Step(cXPerson* person);
    void End();
    // The person's stored facing 0 to 7 as radians about the vertical axis
    // in (-pi, pi]: facing 2 (+x) is the model's rest heading, each step
    // clockwise an eighth of a turn the other way.
    static float PersonDirection(const cXPerson* person);
    // The same heading unwrapped, as the headless animator has always
    // answered for the model's rotation.
    static float ZRotation(const cXPerson* person);
    // The person's water-state cell, which a car's get-in tree sets to 3
    // and the trip clears when it lets it out.
    static bool InVehicle(const cXPerson* person);
};

class HeadlessAnimator : public SAnimator
{
public:
    explicit HeadlessAnimator(int type) : mType(type) {}

    int GetKind() const { return mType; }
    cXPerson* GetPerson() const override { return mpPerson; }
    EAnimController* GetAnimController() const override { return nullptr; }
    bool Initialize(cXPerson* person) override;
    void Update() override { log.Note("Update"); }
    void CopyFrom(const SAnimator& other) override;
    void Reset() override { log.Note("Reset"); }
    void SnapToGrid() override { log.Note("SnapToGrid"); }
    void BlendPositionChange(float dx, float dy, float dfacing) override;
    float GetZRotation() const override { return HeadlessWalk::ZRotation(mpPerson); }
    void EnableSmoothRoute() override { log.Note("EnableSmoothRoute"); }
    void BeginFollow(float distance) override;
    int FollowOneStep() override { return mWalk.Step(mpPerson); }
    bool EndFollow() override;
    bool IsFollowing() const override { return mWalk.following; }
    int GetCurDestNode() const override { return mWalk.curDestNode; }
    int GetFollowMode() const override { return mWalk.followMode; }
    void setFollowMiddle() override { mWalk.followMode = kFollowMiddle; }
    void SetWalkRunStyle(int style) override { mWalkRunStyle = style; }
    int GetWalkRunStyle() const { return mWalkRunStyle; }
    bool UpdatePos(const EVec2&) override { return true; }
    // The headless animator is always the simulation's.
    bool IsSimulatorControlled() const override { return true; }
    int GetPortalMode() const override { return mPortalMode; }
    void SetPortalMode(int mode) override { mPortalMode = mode; }
    int TryChangeSuit() override { return 1; }
    bool DequeueAnimEvent(int*) override { return false; }
    void SetIdleInitialized(bool on) override { log.Note(on ? "SetIdleInitialized on" : "SetIdleInitialized off"); }
    void Teleport(const EVec3&) override { log.Note("Teleport"); }
    // The headless animator never walks a route of its own or rides a kite.
    bool IsRouting() const override { return false; }
    bool IsKiteSurfing() const override { return false; }
    void ClearPreloadedAnims() override { log.Note("ClearPreloadedAnims"); }
    void StopAllTracks() override { log.Note("StopAllTracks"); }
    bool IsAwareOf(const cXObject* object) const override { return object && object == mpAwareOf; }
    void SetAwareOf(const cXObject* object) { mpAwareOf = object; }
    void ClearAwareOfObject(const cXObject* object) override;
    void ResetAwarenessManager() override
    {
        mpAwareOf = nullptr;
        log.Note("ResetAwarenessManager");
    }
    void SpawnParticleEffect(const char* name) override { log.Note(std::string("SpawnParticleEffect ") + name); }
    void EndParticleEffect(const char* name) override { log.Note(std::string("EndParticleEffect ") + name); }

    // Suits and animations: each finishes at once; the idle animation
    // answers with the answer set for it.
    bool Dress(const PropRef*) override
    {
        log.Note("Dress");
        return true;
    }
    bool PreloadDress(const PropRef*) override { return mPreloads; }
    void Undress(const PropRef*) override { log.Note("Undress"); }
    int TryAnimate(StackElem*, const AnimateNewParam*) override
    {
        log.Note("TryAnimate");
        return 1;
    }
    int TryIdleAnimate(StackElem*, IdleAnimateParam*) override
    {
        log.Note("TryIdleAnimate");
        return mIdleAnswer;
    }
    void SetIdleAnswer(int answer) { mIdleAnswer = answer; }
    void SetPreloads(bool preloads) { mPreloads = preloads; }
    bool IsInVehicle() const override { return HeadlessWalk::InVehicle(mpPerson); }
    bool GetPlayerControl() const override { return false; }
    void SetAwareOfObjectKilled(cXObject* object) override { ClearAwareOfObject(object); }
    void setAnimationDirectionToPersonDirection() override { log.Note("setAnimationDirectionToPersonDirection"); }
    void DetachMonitoredTrack() override { log.Note("DetachMonitoredTrack"); }
    ITavDescription* GetNonCostumedTavDescription() const override { return nullptr; }
    // What the passive influences around the person give it, once a step:
    // the headless animator has no frames to check them in.
    void CheckPassiveInfluences(int tick);
    // The headless animator plays nothing and wears no costume; what a
    // save holds for the person's animator is kept and written back.
    void ReconStream(ReconBuffer* buffer, int version) override;
    const AnimatorRecord& GetSavedRecord() const { return mSaved; }
    void SetSavedRecord(AnimatorRecord record) { mSaved = std::move(record); }

    CallLog log;

private:
    AnimatorRecord mSaved;
    int mType;
    cXPerson* mpPerson = nullptr;
    const cXObject* mpAwareOf = nullptr;
    HeadlessWalk mWalk;
    int mWalkRunStyle = 0;
    int mPortalMode = 0;
    int mIdleAnswer = 1;
    bool mPreloads = true;
    // The tick of the previous influence check, below 0 before the first.
    int mLastAwarenessTick = -1;
};

// The person's animator when it is the headless one, else null.
HeadlessAnimator* HeadlessOf(const cXPerson* person);
// The animator as a headless one; null for any other class or none.
HeadlessAnimator* HeadlessOf(SAnimator* animator);
