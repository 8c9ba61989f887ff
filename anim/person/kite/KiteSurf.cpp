// Kite surfing: the selected person rides the water steered by the stick.
// Thrust along the facing and a drag that brakes sideways motion harder
// than forward motion move the person; the carve animations set the pose
// of the kite the person holds; the covered distance goes to the person's
// mileage, and the kite's behaviour is offered its periodic and leave
// interactions.
#include "anim/person/core/TavAnimators.h"

#include "engine/core/EEngine.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationLookup.h"
#include "simulation/town/record/Neighbor.h"

#include <cmath>

namespace
{

// Turns the stick into movement through one shared value, mAnimState. GetKiteSurfDesiredState
// names the state the stick asks for, updateKiteSurfFreeMoveState moves mAnimState towards it by
// way of the carve start and end states, and both the thrust in updateKiteSurfPosition and the
// animation in handleKiteSurfAnimation follow from mAnimState. The facing is turned separately and
// gives the thrust its direction. The kite's interactions run beside this, timed by the
// simulator's ticks and queued by QueueKiteInteraction.
constexpr int kKiteSlot = 2;
constexpr int kKiteEntryLeave = 4;
constexpr int kKiteEntryPeriodic = 5;
constexpr int kKitePeriodMinutes = 5;
constexpr int kKitePoseField = 0;
constexpr float kFullThrust = 40.0f;
constexpr float kHalfThrust = 20.0f;
constexpr float kDrag = 0.2f;
constexpr float kCoastDrag = 0.4f;
constexpr float kForwardDrag = 0.8f;
constexpr float kSidewaysDrag = 2.5f;
// Compared with the squared speed, so the person comes to rest below a speed of about 0.032.
constexpr float kStopSpeedSq = 0.001f;
// The float just below 250: full thrust settles at 250 sixteenths a second,
// which plays the animations at their own speed.
constexpr float kAnimSpeedDivisor = 249.99998f;

// The values from 13 to 20 must stay contiguous and in this order: KiteRow subtracts kHalf to
// index its table, and the thrust test takes kFull to kCwEnd as one range.
enum KiteState : int
{
    kIdle = 9,
    kHalf = 13,
    kFull = 14,
    kCcwStart = 15,
    kCcw = 16,
    kCcwEnd = 17,
    kCwStart = 18,
    kCw = 19,
    kCwEnd = 20,
};

// Pairs the person's standard animation index and its track with the pose value that is written to
// the kite.
struct KiteAnimRow
{
    int anim;
    eTrackFlags track;
    short pose;
};

// By state 9, then 13 to 20; state 10 to 12 play nothing here.
bool KiteRow(int state, KiteAnimRow& row)
{
    static constexpr KiteAnimRow kRows[] = {
        {89, 0x2, 1}, {89, 0x2, 1}, {90, 0x8, 3}, {91, 0x8, 2}, {92, 0x8, 4}, {93, 0x8, 6}, {94, 0x8, 5}, {95, 0x8, 7},
    };
    if (state == kIdle)
    {
        row = {88, 0x1, 0};
        return true;
    }
    if (state < kHalf || state > kCwEnd)
        return false;
    // State 15 becomes row 2, which is animation 90 with pose 3.
    row = kRows[state - kHalf];
    return true;
}

} // namespace

// Names only idle, half, full and the two held carves. The start and end states are put in between
// by updateKiteSurfFreeMoveState.
int SAnimator2::GetKiteSurfDesiredState(float stickAngle, float deflection, bool nearWall) const
{
    constexpr float kCarveAngle = 0.2617994f; // pi / 12
    if (stickAngle == kNoFacing)
        return kIdle;
    const float delta = getDeltaDirFromDesiredDir(stickAngle);
    // A stick at least 15 degrees off the facing carves, whatever its deflection.
    if (delta >= kCarveAngle)
        return kCcw;
    if (delta <= -kCarveAngle)
        return kCw;
    // Full thrust needs the stick almost at its limit and no wall near; otherwise the person rides
    // at half thrust.
    return deflection <= 0.99f || nearWall ? kHalf : kFull;
}

// Returns null without a person or with an empty slot, so callers test the result before use.
cXObject* SAnimator2::GetKiteObject() const
{
    if (!mPerson)
        return nullptr;
    const ObjectSlot* slot = mPerson->GetObjectSlot(kKiteSlot);
    if (!slot || slot->occupant == 0)
        return nullptr;
    return cXObject::GetObjectFromID(slot->occupant);
}

// Does nothing if the kite, its tree table or the entry is missing.
void SAnimator2::QueueKiteInteraction(int entry, short firstStackVar)
{
    cXObject* kite = GetKiteObject();
    if (!kite || !mPerson)
        return;
    const ITreeTable* table = kite->GetTreeTab();
    const ITreeTableEntry* found = table ? table->GetEntryByIndex(entry) : nullptr;
    if (!found)
        return;
    const short check = static_cast<short>(found->GetCheckTreeID());
    // A check tree id of 0 means the entry has no condition. A failed check drops the interaction,
    // and it is not tried again here.
    if (check != 0 && !mPerson->RunCheckTree(kite->GetBehavior(), kite->GetID(), check, nullptr))
        return;
    Interaction interaction(mPerson, kite, entry, 2);
    const short vars[Interaction::kStackArgs] = {firstStackVar, 0, 0, 0};
    interaction.SetStackVars(vars);
    mPerson->AddAction(&interaction, false);
}

void SAnimator2::EnterKiteSurfingMode()
{
    const cSimulator* simulator = GetSimulator();
    // Despite its name the field holds a tick count: the start of the current period, from which
    // UpdateKiteSurfingLoop measures.
    mKiteSurfState = simulator ? simulator->GetTicks() : 0;
}

void SAnimator2::LeaveKiteSurfingMode()
{
    QueueKiteInteraction(kKiteEntryLeave, 0);
}

void SAnimator2::UpdateKiteSurfingLoop()
{
    const cSimulator* simulator = GetSimulator();
    if (!simulator)
        return;
    constexpr int kPeriod = kKitePeriodMinutes * cSimulator::TICKS_PER_MINUTE;
    // The start then moves on by exactly one period instead of to the present tick, so late frames
    // do not make the periods drift. The period is used up even if the interaction is turned down.
    if (simulator->GetTicks() < mKiteSurfState + kPeriod)
        return;
    // One period at a time: a jump of the clock is worked off a frame each.
    mKiteSurfState += kPeriod;
    QueueKiteInteraction(kKiteEntryPeriodic, kKiteEntryPeriodic);
}

// Takes one step per call. From half thrust to a carve the states run 13, 15, 16; back again they
// run 16, 17, 9, 13.
void SAnimator2::updateKiteSurfFreeMoveState()
{
    if (mAnimState == mDesiredAnimState)
        return;
    // A carve's start or end state waits for its animation; without one
    // playing it counts as played, so that the person does not stay there.
    const auto played = [this] {
        return !mController->GetExecutingTrack() || mController->IsTrackAnimComplete(kTrackExecuting);
    };
    // A start or end state is finished before the desired state is looked at, even if the stick
    // has moved on meanwhile.
    switch (mAnimState)
    {
    case kIdle:
        // Leaving idle silences the sounds that have this person as their source.
        if (mPerson)
            GetObjectSoundPlayer().QuietBySourceID(mPerson->GetID());
        break;
    case kCcwStart:
        if (played())
            mAnimState = kCcw;
        return;
    case kCwStart:
        if (played())
            mAnimState = kCw;
        return;
    case kCcwEnd:
    case kCwEnd:
        if (played())
            mAnimState = kIdle;
        return;
    default:
        break;
    }
    // The carves are tested first, so a switch from one carve straight to the other enters the new
    // start state and skips the end of the old one.
    if (mDesiredAnimState == kCcw)
        mAnimState = kCcwStart;
    else if (mDesiredAnimState == kCw)
        mAnimState = kCwStart;
    else if (mAnimState == kCcw)
        mAnimState = kCcwEnd;
    else if (mAnimState == kCw)
        mAnimState = kCwEnd;
    else
        mAnimState = mDesiredAnimState;
}

void SAnimator2::updateKiteSurfOrientation()
{
    if (mDesiredFacing == kNoFacing)
        return;
    const float delta = getDeltaDirFromDesiredDir(mDesiredFacing);
    // Already facing the right way, so there is no turn to play.
    if (std::fabs(delta) <= 1e-10f)
        return;
    // A true result ends the turn, and the desired facing is cleared so that later frames do not
    // turn again.
    if (rotateAnimation(FrameStep(), mDesiredFacing, delta))
        mDesiredFacing = kNoFacing;
    setPersonDirection(mFacing);
}

void SAnimator2::updateKiteSurfPosition()
{
    const float step = FrameStep();
    // Kept for the collision test, for going back when the tile is refused and for measuring the
    // distance.
    EVec3 start = mPos;
    const float f = mFacing;
    // The y axis runs against the angle: facing 0 points along (1, 0), and a quarter turn points
    // along (0, -1).
    const EVec3 forward(std::cos(f), -std::sin(f), 0.0f);
    const EVec3 side(std::sin(f), std::cos(f), 0.0f);
    float thrust = 0.0f;
    float k = kDrag;
    if (mAnimState >= kFull && mAnimState <= kCwEnd)
        thrust = kFullThrust;
    else if (mAnimState == kHalf)
        thrust = kHalfThrust;
    else if (mAnimState == kIdle)
        k = kCoastDrag;
    EVec3 u;
    const float speedSq = mVelocity.x * mVelocity.x + mVelocity.y * mVelocity.y + mVelocity.z * mVelocity.z;
    // At rest the direction stays zero, which avoids a division by zero and leaves the drag at
    // zero.
    if (speedSq > 0.0f)
    {
        const float inverse = 1.0f / std::sqrt(speedSq);
        u = EVec3(mVelocity.x * inverse, mVelocity.y * inverse, mVelocity.z * inverse);
    }
    const float alongF = u.x * forward.x + u.y * forward.y;
    const float alongS = u.x * side.x + u.y * side.y;
    // Drag grows with the square of the speed. Straight ahead the factor is 0.8 * 0.2 = 0.16, so a
    // thrust of 40 balances at 250 and a thrust of 20 at 125; straight sideways the factor is 0.5,
    // about three times as much.
    const float cF = kForwardDrag * k * alongF * alongF;
    const float cS = kSidewaysDrag * k * alongS * alongS;
    const EVec3 a(thrust * forward.x - (cF + cS) * mVelocity.x, thrust * forward.y - (cF + cS) * mVelocity.y,
                  -(cF + cS) * mVelocity.z);
    mVelocity = EVec3(mVelocity.x + a.x * step, mVelocity.y + a.y * step, mVelocity.z + a.z * step);
    const float newSq = mVelocity.x * mVelocity.x + mVelocity.y * mVelocity.y + mVelocity.z * mVelocity.z;
    if (newSq != 0.0f && newSq < kStopSpeedSq)
        mVelocity = EVec3();
    // Uses the velocity just updated, and moves in x and y only.
    UpdatePos(EVec2(mPos.x + mVelocity.x * step, mPos.y + mVelocity.y * step));
    cXObject* kite = GetKiteObject();
    // Only the riding and held carve states follow the speed: 125 plays them at half speed. The
    // kite gets the same speed to stay in step with the person.
    if (mAnimState == kHalf || mAnimState == kFull || mAnimState == kCcw || mAnimState == kCw)
    {
        const float speed =
            std::sqrt(mVelocity.x * mVelocity.x + mVelocity.y * mVelocity.y + mVelocity.z * mVelocity.z) /
            kAnimSpeedDivisor;
        mController->SetTrackSpeed(kTrackExecuting, speed);
        if (EAnimController* kiteController = kite ? kite->GetAnimController() : nullptr)
            kiteController->SetTrackSpeed(kTrackExecuting, speed);
    }
    if (!mPerson)
        return;
    // Set for the collision test and the placing, and taken back at the end, so no path between
    // may return early.
    mPerson->SetDirectControl(true);
    if (CheckCollision(start, mPos))
        mVelocity = EVec3();
    // Adding a half before the cut rounds to the nearest tile position: 12.6 becomes 13.
    const FTilePt tile(static_cast<int>(mPos.x + 0.5f), static_cast<int>(mPos.y + 0.5f));
    if (!mPerson->CanPlace(tile, mPerson->GetLevel(), nullptr, 0))
    {
        // A refused tile undoes the whole move of this frame, and no distance is credited.
        SetPos(start);
        mVelocity = EVec3();
    }
    else
    {
        // The qualified name calls the base class's Place directly and passes over any override in
        // the person's class.
        mPerson->cXObject::Place(tile, 1, nullptr, 0);
        const float dx = mPos.x - start.x;
        const float dy = mPos.y - start.y;
        const float dz = mPos.z - start.z;
        // The fraction is cut off each frame: 4.17 counts as 4, and a move shorter than 1 adds
        // nothing.
        const auto covered = static_cast<short>(static_cast<int>(std::sqrt(dx * dx + dy * dy + dz * dz)));
        if (Neighbor* record = mPerson->GetNeighbor())
            record->AddKiteSurfMilage(covered);
    }
    mPerson->SetDirectControl(false);
}

void SAnimator2::handleKiteSurfAnimation()
{
    KiteAnimRow row;
    if (!mPerson || !KiteRow(mAnimState, row))
        return;
    AnimRef anim;
    GetStdAnimRef(mPerson, row.anim, anim);
    if (anim.id == 0)
        return;
    const EACTrack* executing = mController->GetExecutingTrack();
    // The animation is left running if it is already the right one; starting it again every frame
    // would hold it at its beginning. Half and full thrust share animation 89, so changing between
    // them does not restart it.
    if (executing && executing->m_animId == anim.id)
        return;
    mController->SetTrackAnim(row.track, anim.id, -1, -1.0f, nullptr);
    // Written only when a new animation starts, so the kite's pose changes together with the
    // person's.
    if (cXObject* kite = GetKiteObject())
        kite->SetData(kKitePoseField, row.pose);
}
