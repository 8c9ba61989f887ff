// What a person wears follows its person data 2, one change at a time: dress
// sets of its appearance record, named costumes with its own look kept
// aside, and the uniform of its job. The censor rectangles follow person
// data 11.
#include "anim/person/core/SAnimator2.h"
#include "anim/person/core/TavAnimators.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"

#include <cmath>
#include <cstdlib>

namespace
{

constexpr int kOutfitData = 2;
constexpr int kCensorData = 11;

// The dress set a dress-set outfit selects; -1 keeps the current one.
int DressSetOfOutfit(int outfit)
{
    switch (outfit)
    {
    case SAnimator2::kOutfitNormal:
        return 0;
    case SAnimator2::kOutfitSwim:
        return 4;
    case SAnimator2::kOutfitFormal:
        return 1;
    case SAnimator2::kOutfitSleep:
        return 2;
    case SAnimator2::kOutfitAthletic:
        return 3;
    default:
        return -1;
    }
}

ITavDescription* AppearanceOf(const cXPerson* person)
{
    return person ? GetSelectorTavDescription(person->GetSelector()) : nullptr;
}

} // namespace

const char* SAnimator2::GetCostumeName(int outfit)
{
    switch (outfit)
    {
    case kOutfitNaked:
        return "naked";
    case kOutfitSwim:
    {
        static const char* const kSwimsuits[3] = {"swimsuit", "swimsuit2", "swimsuit3"};
        // Picked anew on each call, so two calls for the same outfit can name different swimsuits.
        return kSwimsuits[std::rand() % 3];
    }
    case kOutfitFormal:
        return "marriage";
    case kOutfitSleep:
        return "PJ";
    case kOutfitAthletic:
        return "workout";
    case kOutfitSciFi:
        return "sci_fi_jumpsuit";
    case kOutfitYeti:
        return "yeti";
    case kOutfitPanda:
        return "panda";
    case kOutfitRobot:
        return "robot";
    default:
        return nullptr;
    }
}

// Brings the appearance in line with person data 2. mLastCostume holds the last outfit that was
// applied, and any difference from the data is the signal to change.
void SAnimator2::updateRenderModels()
{
    if (!mPerson)
        return;
    Neighbor* record = mPerson->GetNeighbor();
    PersonDisplay* display = GetDisplayTav();
    // Without a display tav (a headless run) the record still changes: a
    // load takes the outfit from the record's dress set, so a record left
    // behind the outfit would load back into other clothes than were saved.
    if (!record || record->GetServiceNPCType() != 0 || !AppearanceOf(mPerson))
        return;
    const int outfit = mPerson->GetPersonData(kOutfitData);
    if (outfit == mLastCostume)
        return;
    // Returning here leaves mLastCostume alone, so the difference is still there on a later call.
    // Only the value current at that time is applied; one set and replaced during the wait is
    // never worn.
    if (display && (display->IsModelChangePending() || display->HasQueuedOperation()))
        return;
    bool applied = false;
    switch (outfit)
    {
    case kOutfitNaked:
    case kOutfitSciFi:
    case kOutfitYeti:
    case kOutfitPanda:
    case kOutfitRobot:
        applied = setNewModel(GetCostumeName(outfit), false, false);
        break;
    case kOutfitJob:
        applied = setJobModel(false);
        break;
    case kOutfitOtherJob:
        applied = setJobModel(true);
        break;
    default:
        // Every other value, above 11 too, is a dress set or keeps it.
        applied = wearNormal(outfit);
        break;
    }
    // A costume that could not be put on is not recorded, so the next call tries it again.
    if (applied)
        mLastCostume = outfit;
}

void SAnimator2::FollowOwnLook()
{
    // Pregnancy clothes take precedence over whatever was just selected, costumes included, since
    // wearNormal and a successful setNewModel both finish here. That branch needs no display.
    Neighbor* record = mPerson ? mPerson->GetNeighbor() : nullptr;
    if (record && record->ShouldWearPregnancyClothes())
        record->WearRandomPregnancyClothes();
    else if (PersonDisplay* display = GetDisplayTav())
        display->UpdateTavModel();
}

bool SAnimator2::wearNormal(int outfit)
{
    ITavDescription* appearance = AppearanceOf(mPerson);
    // The own look goes back before the dress set is chosen, so the set is selected on it and not
    // on the costume. From yeti to formal, the kept look is copied back and then set 1 is
    // selected.
    if (appearance && mNonCostumedDescription)
    {
        appearance->CopyFrom(*mNonCostumedDescription);
        appearance->Verify();
    }
    delete mNonCostumedDescription;
    // Cleared so that the next costume takes a fresh copy of the own look.
    mNonCostumedDescription = nullptr;
    const int set = DressSetOfOutfit(outfit);
    if (appearance && set >= 0)
        appearance->SetCurrentDressSet(static_cast<unsigned int>(set));
    FollowOwnLook();
    return true;
}

bool SAnimator2::setNewModel(const char* costume, bool, bool)
{
    ITavDescription* appearance = AppearanceOf(mPerson);
    if (!appearance)
        return false;
    ITavDescription* made = nullptr;
    // Only the first costume in a row takes the copy. Going from robot to panda keeps the look
    // from before the robot; copying again would store the robot as the person's own look.
    if (!mNonCostumedDescription)
    {
        made = CreateTavDescription(0);
        if (!made)
            return false;
        made->CopyFrom(*appearance);
        mNonCostumedDescription = made;
    }
    if (costume && appearance->ChangeToCostume(costume))
    {
        FollowOwnLook();
        return true;
    }
    // Only a copy made in this call is dropped. An older one belongs to a costume still being worn
    // and is needed to get back from it.
    if (made)
    {
        delete made;
        mNonCostumedDescription = nullptr;
    }
    return false;
}

bool SAnimator2::setJobModel(bool other)
{
    using Simulation::Careers::Job;
    const Simulation::Careers::PersonCareerManager* careers =
        mPerson ? Simulation::Careers::GetPersonCareerManager(mPerson->GetNeighbor()) : nullptr;
    const Job job = careers ? careers->GetCurrentJob(other) : Job();
    if (job.IsValid())
        return setNewModel(job.GetOutfit(), false, false);
    // Without a valid job the request itself is rewritten to normal, so person data 2 no longer
    // asks for a uniform.
    if (mPerson)
        mPerson->SetPersonData(kOutfitData, kOutfitNormal);
    return wearNormal(kOutfitNormal);
}

// Changes no clothes itself: it answers 2 while the model is loading or an outfit change is
// outstanding, and 1 once there is nothing to wait for, which includes having no display.
int SAnimator2::TryChangeSuit()
{
    PersonDisplay* display = GetDisplayTav();
    if (!display)
        return 1;
    if (!display->GetIsModelLoaded())
        return 2;
    const Neighbor* record = mPerson ? mPerson->GetNeighbor() : nullptr;
    // updateRenderModels skips service NPCs and so never brings their mLastCostume up to date;
    // comparing it here could keep them waiting for good.
    const bool service = record && record->GetServiceNPCType() != 0;
    if (!service && mPerson &&
        (mPerson->GetPersonData(kOutfitData) != mLastCostume || display->HasQueuedOperation() ||
         display->IsModelChangePending()))
    {
        display->SetIsChangingOutfit(true);
        return 2;
    }
    display->SetIsChangingOutfit(false);
    return 1;
}

void SAnimator2::updateCensor()
{
    PersonDisplay* display = GetDisplayTav();
    // The node positions read for the rectangles go up to index 57, which a skeleton of more than
    // 64 nodes covers. On this return mCensor keeps its earlier value.
    if (!mPerson || mController->GetNodeCount() <= 64 || !display)
        return;
    mCensor = false;
    display->SetTavIsHidden(false);
    const int bits = mPerson->GetPersonData(kCensorData);
    // Only the low five bits call for rectangles, while any nonzero value selects mode 2: 0x20
    // gives mode 2 with mCensor false.
    mCensor = (bits & 0x1F) != 0;
    display->SetCensorMode(bits != 0 ? 2 : 1);
}

// Fills the frame that the rectangle calls share. On false the caller draws nothing and skips
// EndCensor as well.
bool SAnimator2::BeginCensor(CensorFrame& frame) const
{
    PersonAnimServices& services = GetPersonAnimServices();
    if (!mCensor || !mPerson || !services.GetCensorEye(frame.eye))
        return false;
    const EVec3 left = mController->CalcNodePos(12);
    const EVec3 right = mController->CalcNodePos(13);
    frame.chest = (left + right) * 0.5f;
    frame.pelvis = mController->CalcNodePos(1);
    const float distance = (frame.pelvis - frame.eye).Mag();
    // Chest-to-pelvis length over eye distance, so rectangles shrink as the person moves away and
    // fit smaller bodies. A length of 0.5 seen from 5 gives 0.1, and a half width of 0.47 becomes
    // 0.047. At zero distance the scale is 0, which avoids the division.
    frame.scale = distance > 0.0f ? (frame.chest - frame.pelvis).Mag() / distance : 0.0f;
    frame.bits = mPerson->GetPersonData(kCensorData);
    if (mPerson->GetPersonData(kOutfitData) == kOutfitNaked)
    {
        // Added to the frame's copy only; person data 11 stays as it is.
        frame.bits |= 0x1;
        if (mPerson->IsFemale())
            frame.bits |= 0x2;
    }
    const cSimulator* simulator = GetSimulator();
    frame.night = simulator && simulator->GetTimeOfDay() == 2;
    return true;
}

void SAnimator2::CensorRect(const CensorFrame& frame, const EVec3& point, float halfWidth, float halfHeight) const
{
    PersonAnimServices& services = GetPersonAnimServices();
    EVec3 screen;
    // A point that cannot be brought to the screen gets no rectangle, and the others are
    // unaffected.
    if (!services.TransformToScreen(point, s_censor_rect_Z_offset, screen))
        return;
    const float w = halfWidth * frame.scale;
    const float h = halfHeight * frame.scale;
    services.SetCensorRect(EVec3(screen.x - w, screen.y - h, screen.z), EVec3(screen.x + w, screen.y + h, screen.z),
                           frame.night);
}

void SAnimator2::EndCensor(ERC* rc) const
{
    PersonAnimServices& services = GetPersonAnimServices();
    // Must follow the last CensorRect of the frame, since this draws the rectangles set there.
    services.DrawCensorRects(rc);
    services.SelectCensorWindow(rc);
}

// Bits 0x8 and 0x10 each cover one node, in the same size for adults and children.
void SAnimator2::CensorNodes(const CensorFrame& frame) const
{
    if (frame.bits & 0x8)
        CensorRect(frame, mController->CalcNodePos(57), 0.37f, 0.37f);
    if (frame.bits & 0x10)
        CensorRect(frame, mController->CalcNodePos(18), 0.37f, 0.37f);
}

void AdultTavAnimator::DrawCensor(ERC* rc)
{
    CensorFrame frame;
    if (!BeginCensor(frame))
        return;
    // The bits are independent, so rectangles can add up: a naked female has at least 0x3 and gets
    // both chest and pelvis.
    if (frame.bits & 0x2)
        CensorRect(frame, frame.chest, 0.47f, 0.42f);
    if (frame.bits & 0x1)
        CensorRect(frame, frame.pelvis, 0.47f, 0.42f);
    if (frame.bits & 0x4)
        CensorRect(frame, frame.pelvis, 0.67f, 0.67f);
    CensorNodes(frame);
    EndCensor(rc);
}

void ChildAnimator::DrawCensor(ERC* rc)
{
    CensorFrame frame;
    if (!BeginCensor(frame))
        return;
    // Any of the three low bits gives the same single rectangle, centred halfway between chest and
    // pelvis. When IsChild is false it is left out, but the node rectangles and EndCensor still
    // follow.
    if ((frame.bits & 0x7) && mPerson->IsChild())
        CensorRect(frame, (frame.chest + frame.pelvis) * 0.5f, 0.72f, 0.87f);
    CensorNodes(frame);
    EndCensor(rc);
}
