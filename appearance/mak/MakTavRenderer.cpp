/*
 * Animates, dresses, turns and draws one person. Requests for a new look only set flags; Update
 * later carries them out, in a fixed order: loader queue, clothing change, sound notes, place and
 * turning, then animation. A clothing change runs as stages spread over several updates, and a
 * pointer shared by all renderers lets one at a time rebuild its model. Animations that are not in
 * memory are requested and swapped in by CheckPending once they arrive. Draw poses the skeleton
 * from the scene's place and the player's turning, then hands the matrices to the host.
 */
#include "appearance/mak/MakTavRenderer.h"

#include "anim/data/ERAnim.h"
#include "anim/data/ERNoteTracks.h"
#include "appearance/mak/ETavsDataManager.h"
#include "appearance/mak/MakMediator.h"
#include "appearance/mak/MakScene.h"
#include "appearance/mak/MakSceneHost.h"
#include "appearance/mak/MakTavState.h"
#include "appearance/mak/MakViews.h"
#include "appearance/model/CharacterImageMaker.h"
#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/EString.h"
#include "simulation/base/tree/IsoHelpers.h"

#include <cmath>
#include <cstring>

// Taken in stage 0 of a clothing change and cleared once the new models are in use, or by the
// destructor. While it is set, other renderers wait in stage 0.
MakTavRenderer* MakTavRenderer::s_changingTav = nullptr;

namespace
{
constexpr float kFatFlavourThreshold = 1.6f;
constexpr float kFlexFlavourThreshold = 0.8f;
constexpr int kFocusTurnedAreaA = 0x21;
constexpr int kFocusTurnedAreaB = 0x22;
constexpr int kFirstLockedArea = 0x31;
constexpr int kLastLockedArea = 0x34;
constexpr float kTurnedRoundYaw = 3.141592f;
constexpr unsigned int kMainTrack = 1;
constexpr int kSoundNoteLeadMs = 400;
constexpr int kNameLength = 32;

bool IsTurnedArea(int area)
{
    return area == kFocusTurnedAreaA || area == kFocusTurnedAreaB;
}

std::string NarrowName(const unsigned short* name)
{
    // Keeps the low byte of each character and stops at a zero or after 32 characters, so 0x0141
    // comes out as 0x41. A null name gives an empty string.
    std::string out;
    for (int i = 0; name && i < kNameLength && name[i]; ++i)
        out.push_back(static_cast<char>(name[i] & 0xFF));
    return out;
}
} // namespace

MakTavRenderer::MakTavRenderer(MakTavState* tavState, int tavSlot, bool lineUp)
    : state(tavState), baseOrient(std::make_unique<EMat4>()), model(std::make_unique<TavModelQLM6>()), slot(tavSlot),
      animTable(genderAnimationSetNames[Character::kAdultFemale])
{
    // The flags come before SetupTavCommon, which reads the line-up flag to choose the idle row
    // and to initialise the model.
    SetFlag(kLineUp, lineUp);
    SetFlag(kAutoIdle, true);
    SetFlag(kDrawCharacter, true);
    SetupTavCommon(true);
    // Chosen after the setup, which may have switched animTable to the person's own species.
    currentAnim = animTable[lineUp ? kLineUpIdleRow : 0];
    GetMakSceneHost().SetSimSpeedForMak();
}

MakTavRenderer::~MakTavRenderer()
{
    // A queued command works on this renderer's model, so the queue is emptied before the model
    // goes.
    if (HasQueuedOperation())
        ETavsDataManager::FlushCommands();
    // A renderer gone in the middle of its rebuild must let the others start
    // theirs.
    if (s_changingTav == this)
        s_changingTav = nullptr;
    MakSceneHost& host = GetMakSceneHost();
    // Pending graphics work is flushed before the model is destroyed below.
    host.FlushGraphics();
    host.UpdateSimSpeed();
    // Gives back the reference SetNextAnimation took for an animation that CheckPending has not
    // yet put on the track.
    if (loadingAnim)
        _animman.DelRefAsync(loadingAnim, kDelRefDefault);
    model.reset();
    animController.Shutdown(this);
}

void MakTavRenderer::SetupTavCommon(bool reset)
{
    MakTavDescription* record = state ? state->GetWorking() : nullptr;
    // Without a working record nothing is set up and the earlier rig, model and table stay.
    if (!record)
        return;
    GetMakGameServices().UIDBSetInt("MAK_gender", static_cast<int>(record->GetGender()));
    MakTavDescription* held = model->GetTavDescription();
    // The same gender keeps the rig and skin. A change that leaves the gender alone, such as
    // another age, needs reset, which arrives through the kResetRig flag.
    if (!reset && held && held->GetGender() == record->GetGender())
        return;
    // Children have a rig of their own; teens share the other one with the remaining ages.
    const char* rig = (record->GetAgeGenderFlags() & Character::kChild) ? "CURIG_CONSOLE" : "AURIG_CONSOLE";
    animController.Shutdown(this);
    animController.Init(this, EResourceManager::CalcId(rig, true), kAnimatedEditedPerson, 0);
    animController.SetModelScaler(kModelScaler);
    animController.SetGlobalSpeed(kGlobalSpeed);
    record->SetFlag(0, false);
    model->Init(record, !GetFlag(kLineUp));
    // SetupTav takes the species from the model's description, so it must follow the model's Init.
    SetupTav();
    EString name((NarrowName(record->GetFirstName()) + "_" + NarrowName(record->GetLastName())).c_str());
    name.MakeLegalSymbolName();
    model->CreateSkin(name.c_str());
}

void MakTavRenderer::SetupTav()
{
    MakTavDescription* record = model->GetTavDescription();
    int species = record ? record->GetSpecies() : Character::kAdultFemale;
    // An index outside the table keeps the current animation set, which the constructor starts as
    // the adult female one.
    if (species >= 0 && species < kNumSpecies)
        animTable = genderAnimationSetNames[species];
    animController.SetTrackAnim(kMainTrack, animTable[GetFlag(kLineUp) ? kLineUpIdleRow : 0], -1, -1.0f, nullptr);
    animController.RestartTrack(kMainTrack);
    // The cursor counts milliseconds from the start of the track's animation, so it goes back to 0
    // whenever the track is restarted.
    soundCursor = 0;
}

unsigned int MakTavRenderer::SetNextAnimation(unsigned int id)
{
    // Until the load ends, the track keeps its old animation and the id waits in loadingAnim.
    // Update gets here only after CheckPending reports nothing outstanding, so one load does not
    // overwrite another.
    if (!_animman.IsLoaded(id))
    {
        loadingAnim = id;
        _animman.AddRefAsync(id);
        return id;
    }
    animController.SetTrackAnim(kMainTrack, id, -1, -1.0f, nullptr);
    animController.RestartTrack(kMainTrack);
    soundCursor = 0;
    return id;
}

bool MakTavRenderer::CheckPending()
{
    if (!loadingAnim)
        return false;
    // True means still loading, and Update then skips choosing and advancing animations.
    if (!_animman.GetRef(loadingAnim))
        return true;
    // The animation waited for is the one to play, not the one the track
    // held while it loaded.
    animController.SetTrackAnim(kMainTrack, loadingAnim, -1, -1.0f, nullptr);
    animController.RestartTrack(kMainTrack);
    soundCursor = 0;
    // The reference from the request is dropped only after the track has been given the animation,
    // so it stays held throughout.
    _animman.DelRef(loadingAnim, kDelRefDefault);
    loadingAnim = 0;
    return false;
}

void MakTavRenderer::SetNextRandomRegularIdle()
{
    unsigned int r = RangedRandInt(100);
    // A roll of 25 picks row 2. Over rolls from 0 to 99, rows 1 and 2 get 20 percent each and row
    // 0 the remaining 60.
    int row = r < 20 ? 1 : r < 40 ? 2 : 0;
    currentAnim = SetNextAnimation(animTable[row]);
}

void MakTavRenderer::SelectNextStandingAnimation()
{
    // One request is served, in this order of preference. The three clothing reactions leave
    // currentAnim alone, so it still names the animation chosen before them.
    if (GetFlag(kPlayCheckTop))
        SetNextAnimation(animTable[kCheckOutSelfTopRow]);
    else if (GetFlag(kPlayCheckBottom))
        SetNextAnimation(animTable[kCheckOutSelfBottomRow]);
    else if (GetFlag(kPlayCheckShoes))
        SetNextAnimation(animTable[kCheckOutSelfShoesRow]);
    else if (GetFlag(kPlayTrait))
        currentAnim = SetNextAnimation(pendingTraitAnim);
    else if (GetFlag(kPlayFlavor))
        currentAnim = SetNextAnimation(pendingFlavorAnim);
    else
        SetNextRandomRegularIdle();
    // Clears the requests that lost out as well, so they are dropped and not played afterwards.
    for (Flag flag : {kPlayCheckTop, kPlayCheckBottom, kPlayCheckShoes, kPlayTrait, kPlayFlavor})
        SetFlag(flag, false);
}

void MakTavRenderer::UpdateIdleAnimation()
{
    // After a change of species currentAnim may still come from the old table. Its row is looked
    // up across the species and the same row of the present table is taken; the track itself is
    // not touched.
    for (int row = 0; row < kNumAnimationsPerGender; ++row)
        for (const unsigned int* table : genderAnimationSetNames)
            if (currentAnim == table[row])
            {
                currentAnim = animTable[row];
                break;
            }
}

void MakTavRenderer::HandleEventInitCharacter(const MakEventInitCharacter& event)
{
    if (event.index != slot)
        return;
    // Hiding the person lasts until the requested change completes, since its last stage turns
    // drawing on again.
    SetFlag(kDrawCharacter, event.renderCharacter);
    SetFlag(kChangeRequested, true);
    SetFlag(kBlockOnLoad, event.blockOnLoad);
    if (!event.renderCharacter)
        SetFlag(kResetRig, true);
}

void MakTavRenderer::HandleEventResetCharacterDraw(const MakEventResetCharacterDraw& event)
{
    if (event.index != slot)
        return;
    SetFlag(kDrawCharacter, event.draw);
    SetFlag(kChangeRequested, true);
    SetFlag(kBlockOnLoad, event.blockOnLoad);
    // The gender may be unchanged when the species is not, and SetupTavCommon would then keep the
    // old rig.
    if (event.speciesChanged)
        SetFlag(kResetRig, true);
}

void MakTavRenderer::HandleEventChangeCharacter(const MakEventChangeCharacter& event)
{
    // There is no slot check here, so each renderer that receives the event reacts to it.
    if (event.changeType != MakEventChangeCharacter::kSet && event.changeType != MakEventChangeCharacter::kWearItem)
        return;
    SetFlag(kDrawCharacter, true);
    SetFlag(kChangeRequested, true);
    SetFlag(kBlockOnLoad, event.blockOnLoad);
    // The reaction is only noted; SelectNextStandingAnimation plays it when the running animation
    // ends.
    if (event.part == 3 || event.part == MakEventChangeCharacter::kTorsoWear)
        SetFlag(kPlayCheckTop, true);
    else if (event.part == 4 || event.part == MakEventChangeCharacter::kLowerBodyWear)
        SetFlag(kPlayCheckBottom, true);
    else if (event.part == 5 || event.part == MakEventChangeCharacter::kShoesWear)
        SetFlag(kPlayCheckShoes, true);
}

void MakTavRenderer::HandleEventChangeFocus(const MakEventChangeFocus& event)
{
    int area = event.area;
    // The yaw is set only on crossing between the two groups of areas, so moving from 0x21 to 0x22
    // keeps the turn the player has made.
    if (IsTurnedArea(area) && !IsTurnedArea(lastFocusArea))
        yaw = kTurnedRoundYaw;
    else if (!IsTurnedArea(area) && IsTurnedArea(lastFocusArea))
        yaw = 0.0f;
    lastFocusArea = area;
    // Area 49 is 0x31, the first of the locked areas. This sets currentAnim without restarting the
    // track.
    int row = area == 0 || area == 1 ? 4 : area == 2 ? 3 : area == 3 ? 5 : area == 49 ? kLineUpIdleRow : 0;
    currentAnim = animTable[row];
    SetFlag(kRotationLocked, area >= kFirstLockedArea && area <= kLastLockedArea);
}

void MakTavRenderer::HandleEventMorphCharacter(const MakEventMorphCharacter& event)
{
    // Flushed before the model's shape is changed.
    GetMakSceneHost().FlushGraphics();
    model->HandleEventMorphCharacter(event);
    // Region 0 at 1.7 asks for the fat flavour, region 1 at 0.9 for the flex one. Lower values
    // leave an earlier request standing, and a later request replaces its animation.
    if (event.region == 0 && event.value >= kFatFlavourThreshold)
    {
        SetFlag(kPlayFlavor, true);
        pendingFlavorAnim = animTable[kFatFlavourRow];
    }
    else if (event.region == 1 && event.value >= kFlexFlavourThreshold)
    {
        SetFlag(kPlayFlavor, true);
        pendingFlavorAnim = animTable[kFlexFlavourRow];
    }
}

void MakTavRenderer::HandleEventSetMorphRegion(const MakEventSetMorphRegion& event)
{
    if (event.region > 7)
        return;
    static constexpr int kModelRegions[8] = {4, 5, 6, 0, 1, 2, 3, 12};
    if (event.region < 0)
        return;
    // The model is first given the region being left and then the new one: event region 2 becomes
    // model region 6. Event region 7 stores 12 but skips the second call.
    model->SetupPreMorphRegion(morphRegion);
    morphRegion = kModelRegions[event.region];
    if (event.region != 7)
        model->SetupPostMorphRegion(morphRegion);
}

void MakTavRenderer::HandleEventPlayAnim(const MakEventPlayAnim& event)
{
    SetFlag(kPlayTrait, true);
    int row = GetTraitAnimationRow(event.trait);
    // A trait without an animation also cancels a trait request still waiting.
    if (row < 0)
    {
        SetFlag(kPlayTrait, false);
        return;
    }
    pendingTraitAnim = animTable[row];
}

bool MakTavRenderer::StartClothingChange()
{
    // Stage -1 means idle. On refusal the request flag stays set, so UpdateClothingChange tries
    // again on the next update.
    if (HasQueuedOperation() || clothingStage != -1)
        return false;
    clothingStage = 0;
    SetFlag(kChangeInProgress, true);
    return true;
}

void MakTavRenderer::UpdateQueuedOperation()
{
    // Update runs this just before UpdateClothingChange, so stage 1 notices a finished load in the
    // same update.
    if (ETavsDataManager::GetQueuedOperations(this) <= 0)
        SetFlag(kLoaderQueued, false);
}

void MakTavRenderer::UpdateClothingChange()
{
    MakSceneHost& host = GetMakSceneHost();
    auto setViews = [this](bool busy) {
        if (!m_mediator)
            return;
        if (m_mediator->view)
            m_mediator->view->SetState(busy ? UI::CreateATavViewBase::kBusy : UI::CreateATavViewBase::kNormal);
        if (m_mediator->familyView)
            m_mediator->familyView->SetState(busy ? UI::CreateAFamilyViewBase::kBusy
                                                  : UI::CreateAFamilyViewBase::kNormal);
    };
    // A request that arrives during a change keeps its flag and starts once the running change is
    // over.
    if (GetFlag(kChangeRequested) && !GetFlag(kChangeInProgress) && StartClothingChange())
    {
        SetFlag(kChangeRequested, false);
        if (!GetFlag(kBlockOnLoad))
            setViews(true);
    }
    bool block = GetFlag(kBlockOnLoad);
    // A blocking change that gets its turn falls through all three stages in this call. Otherwise
    // the stages take at least three updates: queue the load, swap the models, free the old data.
    if (clothingStage == 0)
    {
        // Applies to blocking changes as well: the stage stays 0 and is tried again on the next
        // update.
        if (s_changingTav)
            return;
        host.FlushGraphics();
        s_changingTav = this;
        clothingStage = 1;
        SetupTavCommon(GetFlag(kResetRig));
        SetFlag(kResetRig, false);
        // Needs the table that SetupTavCommon may just have switched.
        UpdateIdleAnimation();
        if (block)
        {
            model->ChangeClothing(true, false);
        }
        else
        {
            if (HasQueuedOperation())
                ETavsDataManager::FlushCommands();
            // Set before queuing, so HasQueuedOperation answers true from here until
            // UpdateQueuedOperation finds the queue empty.
            SetFlag(kLoaderQueued, true);
            ETavsDataManager::QueueMAKCommand(this, kChangeClothingCommand);
            return;
        }
    }
    if (clothingStage == 1)
    {
        if (!block && HasQueuedOperation())
            return;
        model->UseChangingModels();
        // Other renderers may start from here, even though this one still has its last stage to
        // run.
        s_changingTav = nullptr;
        clothingStage = 2;
        if (!block)
            return;
    }
    if (clothingStage == 2)
    {
        if (!block)
            model->DeallocateChangingData();
        clothingStage = -1;
        SetFlag(kChangeInProgress, false);
        SetFlag(kDrawCharacter, true);
        SetFlag(kBlockOnLoad, false);
        setViews(false);
    }
}

bool MakTavRenderer::HasQueuedOperation() const
{
    return ETavsDataManager::GetQueuedOperations(this) > 0 || GetFlag(kLoaderQueued);
}

bool MakTavRenderer::AllMorphDataDeallocated() const
{
    if (HasQueuedOperation())
        return false;
    return model->AllMorphDataDeallocated();
}

void MakTavRenderer::ProcessDataManagerCommand(unsigned int command)
{
    // The queued half of stage 0: the same call as the blocking path makes, but with false as its
    // first argument.
    if (command == kChangeClothingCommand)
        model->ChangeClothing(false, false);
}

void MakTavRenderer::DoSoundEvents(float dt)
{
    unsigned int animation = animController.GetTrackAnimId(kMainTrack);
    auto* anim = static_cast<ERAnim*>(_animman.GetRef(animation));
    // GetRef only looks: the track holds the animation.
    int length = anim ? anim->m_duration : 0;
    // Whole milliseconds are used up and the fraction is carried over, so no time is lost: at 60
    // updates a second 16.67 gives a step of 16, and the 0.67 left makes the next step 17.
    soundClock += 1000.0f * dt;
    int step = static_cast<int>(soundClock);
    soundClock -= static_cast<float>(step);
    if (step != 0)
    {
        processEvents(animation, soundCursor, step);
        soundCursor += step;
    }
    if (animController.ExecutingTrackIsLooping() && length > 0 && soundCursor > length)
    {
        // The time past the end is scanned from the loop's start at once and
        // stays counted in the cursor, so the next frames go on after it.
        int past = soundCursor - length;
        // With a length of 1000, a cursor at 990 and a step of 20, the cursor reaches 1010; 0 to
        // 10 is scanned again and the cursor goes on from 10.
        soundCursor = 0;
        processEvents(animation, 0, past);
        soundCursor = past;
    }
}

int MakTavRenderer::FindNoteInWindow(const EAnimNoteList& notes, int from, int span, float& startOffset)
{
    for (int i = 0; i < notes.GetSize(); ++i)
    {
        const EAnimNote* note = notes[i];
        if (!note)
            continue;
        // A sound is started early so that it is heard on its frame.
        int time = note->kind == EAnimNote::kSoundEvent ? note->time - kSoundNoteLeadMs : note->time;
        float offset = 0.0f;
        // A sound note at 300 would have to start at -100. It is moved to 0 and starts 100 into
        // the sound instead.
        if (time < 0)
        {
            offset = static_cast<float>(-time);
            time = 0;
        }
        // The window leaves out its end, so a note on the border between two steps is found once.
        // A negative span means everything from the start point on.
        bool inside = span >= 0 ? time >= from && time < from + span : time >= from;
        if (inside)
        {
            startOffset = offset;
            return i;
        }
    }
    return -1;
}

void MakTavRenderer::processEvents(unsigned int animation, int from, int span)
{
    auto* anim = static_cast<ERAnim*>(_animman.GetRef(animation));
    if (!anim)
        return;
    auto* tracks = static_cast<ERNoteTracks*>(g_notetracksman.GetRef(anim->m_noteTrackId));
    if (!tracks)
        return;
    float startOffset = 0.0f;
    const EAnimNoteList& notes = tracks->GetNoteTracks();
    // At most one note is taken per window, the first in list order, and it is heard only if it is
    // a sound event.
    int found = FindNoteInWindow(notes, from, span, startOffset);
    if (found >= 0 && notes[found]->kind == EAnimNote::kSoundEvent)
        GetMakSceneHost().PlaySound(notes[found]->text.c_str(), startOffset);
}

void MakTavRenderer::Update(float dt)
{
    if (!m_mediator || !m_mediator->scene)
        return;
    MakSceneHost& host = GetMakSceneHost();
    int familyMode = host.GetCreateAFamilyTargetMode();
    if (familyMode < 0 && !m_mediator->view)
        return;
    UpdateQueuedOperation();
    UpdateClothingChange();
    DoSoundEvents(dt);
    // Object 0 is the middle of the room, so line-up places are shifted by one: positionNum 2 asks
    // for object 3. If the scene refuses, the last position and facing stay.
    unsigned int object = familyMode == 0 ? positionNum + 1 : 0;
    m_mediator->scene->GetObjectPosition(object, position, facing);
    if (!GetFlag(kRotationLocked))
    {
        unsigned int filter = m_mediator->GetControllerFilterId(0);
        int direction = 0;
        if (host.IsCommandHeld(kTurnLeftCommand, filter))
            direction = 1;
        else if (host.IsCommandHeld(kTurnRightCommand, filter))
            direction = -1;
        float degrees = yaw * 180.0f / 3.14159265f;
        // 90 degrees a second by the host's frame step, or 1.5 per update at 1/60. The wrap below
        // brings 361 back to 1.
        degrees += static_cast<float>(direction) * 2.0f * 45.0f * host.GetFrameStep();
        if (degrees > 360.0f)
            degrees -= 360.0f;
        if (degrees < 0.0f)
            degrees += 360.0f;
        yaw = degrees * 3.14159265f / 180.0f;
    }
    // Turning, clothing and sound notes above go on while an animation loads; only the pose stands
    // still.
    if (CheckPending())
        return;
    if (GetFlag(kAutoIdle) && animController.IsTrackAnimComplete(kTrackExecuting))
        SelectNextStandingAnimation();
    animController.Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
}

void MakTavRenderer::Draw(ERC* rc)
{
    if (!m_mediator || !m_mediator->scene)
        return;
    MakSceneHost& host = GetMakSceneHost();
    if (host.GetCreateAFamilyTargetMode() < 0 && !m_mediator->view)
        return;
    EMat4 orientation;
    // The scene's facing and the player's yaw are added, so turning works the same way in each
    // place.
    EAnimController::CalcOrientMatrix(position, EVec3(0.0f, 0.0f, facing + yaw), scale, orientation);
    orientation.PreScale(model->GetCharacterScale());
    animController.Compute(orientation);
    int count = animController.GetNodeCount();
    const EMat4* matrices = count > 0 ? &animController.GetNodeMatrix(0) : nullptr;
    // The pose has been computed even for a hidden person; only the lighting and the draw are
    // skipped.
    if (!GetFlag(kDrawCharacter))
        return;
    m_mediator->scene->ApplyLighting(rc, position, true);
    host.RenderTav(rc, this, matrices, matrices ? count : 0);
}

bool MakTavRenderer::GetBonePos(unsigned int node, EVec3& out) const
{
    if (static_cast<int>(node) >= animController.GetNodeCount())
        return false;
    EMat4 orient;
    animController.CalcNodeOrient(static_cast<int>(node), orient);
    // Row 3 holds the node's translation. It follows the last computed pose, so it lags until Draw
    // has run.
    out = orient.GetRow(3);
    return true;
}

ETexture* MakTavRenderer::CreateImage(Tav::eImageModelSetType set, unsigned int width, unsigned int height,
                                      unsigned int depth, unsigned int background)
{
    if (!model)
        return nullptr;
    TavImageMaker maker(model.get());
    MakTavDescription* record = model->GetTavDescription();
    maker.SetSpecies(record ? record->GetSpecies() : Character::kAdultFemale);
    maker.SetImageModels(set);
    maker.OverrideImageSize(width, height, depth);
    // A background of 0 keeps the image maker's own choice.
    if (background != 0)
        maker.OverrideBackground(background);
    return maker.CreateImage(false);
}
