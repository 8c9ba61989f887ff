// What persons learn of an object: whether it offers anything, which of its
// interactions serve a need, and the handshake by which two objects start a
// joint animation together.
#include "engine/core/EEngine.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/InteractionHooks.h"

namespace
{
InteractionHooks sDefaultHooks;
InteractionHooks* sHooks = &sDefaultHooks;

// A partner gives up waiting after this long.
constexpr float kSyncTimeout = 3.0f;
constexpr short kBuildModeNoInteractionTile = 2;
constexpr short kBuildModeVehicleLike = 12;
constexpr int kEntryInteractionTile = 8;

// The recheck's spread draws from a sequence of its own, not the
// simulation's: the level's cut-aways ask as the camera sees objects, and a
// draw from the shared sequence would make what the tavs do depend on what
// is in view.
int RecheckSpread()
{
    static unsigned int state = 1;
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 15u);
}
} // namespace

InteractionHooks::~InteractionHooks() = default;

void InteractionHooks::TestInteraction(cXObject*, cXObject*, Interaction& interaction, bool, bool, bool)
{
    interaction.SetChecked(true);
    interaction.SetAvailable(interaction.GetEntry() != nullptr);
}

int InteractionHooks::CollectInteractionsForObject(cXObject* object)
{
    const ITreeTable* table = object ? object->GetTreeTab() : nullptr;
    int count = 0;
    for (int i = 0; table && i < table->CountEntries(); ++i)
    {
        const ITreeTableEntry* entry = table->GetNthEntry(i);
        if (entry && !entry->GetDebugOnly())
            ++count;
    }
    return count;
}

InteractionHooks& GetInteractionHooks()
{
    return *sHooks;
}

void SetInteractionHooks(InteractionHooks* hooks)
{
    sHooks = hooks ? hooks : &sDefaultHooks;
}

bool cXObject::HasInteractions()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry || registry->GetObjectFromID(mID) == nullptr)
    {
        mHasInteractions = false;
        mNextInteractionsCheck = _framecount;
        return false;
    }
    const cSimulator* simulator = GetSimulator();
    if ((simulator && simulator->IsStalled()) || sHooks->IsInBuildBuyMode() || _framecount < mNextInteractionsCheck ||
        !mInitDone)
        return mHasInteractions;
    const int offered = GetData(kFieldNoInteractions) != 0 ? 0 : sHooks->CollectInteractionsForObject(this);
    mHasInteractions = offered > 0;
    mNextInteractionsCheck = _framecount + RecheckSpread() + 10;
    return mHasInteractions;
}

// The walk both pooling and the commodity test make: the ordered entries
// from the last to the first, each scored for the need and, when it scores,
// tested as autonomy would.
template <class Found>
static bool WalkScoredEntries(cXObject* object, cXObject* person, unsigned int mask, Found found)
{
    const ITreeTable* table = object->GetTreeTab();
    if (!table || !person)
        return false;
    bool any = false;
    for (int n = table->CountEntries() - 1; n >= 0; --n)
    {
        const ITreeTableEntry* entry = table->GetNthOrderedEntry(n);
        if (!entry)
            continue;
        Interaction scratch(person, object, entry->GetIndex(), 0);
        const float score = scratch.ScoreInteraction(person, mask);
        if (score <= 0.0f)
            continue;
        sHooks->TestInteraction(person, object, scratch, true, true, true);
        if (!scratch.GetAvailable())
            continue;
        any = true;
        if (found(entry->GetIndex(), score))
            break;
    }
    return any;
}

bool cXObject::PoolInteractions(cXObject* person, unsigned int mask)
{
    if (!person)
        return false;
    const float multiplier = 1.0f + sHooks->GetAutonomyModifier(person, this);
    return WalkScoredEntries(this, person, mask, [&](int entry, float score) {
        sHooks->AddInteraction(person, mID, entry, score * multiplier);
        return false;
    });
}

bool cXObject::HasInteractionForCommodity(cXObject* person, unsigned int mask)
{
    return WalkScoredEntries(this, person, mask, [](int, float) { return true; });
}

bool cXObject::IsInteractionTile(bool mustBeInWorld)
{
    if ((mustBeInWorld && !IsInWorld()) || GetBuildModeType() == kBuildModeNoInteractionTile)
        return false;
    if (GetType() == kTypePerson || !IsMultiTile() || GetDefField(ObjDefinition::kLeadValueOffset) < 0)
        return true;
    if (GetBuildModeType() == kBuildModeVehicleLike)
        return false;
    return GetTreeID(kEntryInteractionTile) != 0;
}

cXObject* cXObject::GetInteractionLeaderObject()
{
    return static_cast<cXObject*>(GetInteractionLeader());
}

void cXObject::ResetSync()
{
    mpSyncObject = nullptr;
    mSyncWait = 0.0f;
    mWaitingForSync = false;
}

bool cXObject::SetSyncObject(signed char operand, cXObject* stackObject)
{
    const short id = stackObject ? stackObject->GetValueFromShortOwnerCombo(static_cast<unsigned char>(operand)) : 0;
    cXObject* partner = GetObjectFromID(id);
    if (!partner || partner == this)
    {
        ResetSync();
        return false;
    }
    if (partner != mpSyncObject)
    {
        mpSyncObject = partner;
        mSyncWait = 0.0f;
        mWaitingForSync = true;
    }
    return true;
}

int cXObject::SyncObjectIsReady(signed char operand, float* elapsed)
{
    if (elapsed)
        *elapsed = 0.0f;
    cXObject* partner = GetObjectFromID(GetValueFromShortOwnerCombo(static_cast<unsigned char>(operand)));
    if (!partner || partner == this)
    {
        ResetSync();
        mSyncStartFrame = _framecount;
        return kPrimError;
    }
    if (partner != mpSyncObject)
    {
        mpSyncObject = partner;
        mSyncWait = 0.0f;
        mWaitingForSync = true;
        mSyncStartFrame = _framecount;
    }
    // The wait grows by one frame in the check below; counting the frame
    // here as well would halve the three seconds a partner is given.
    const int ready = SyncObjectIsReady(elapsed);
    return ready == 0 ? kPrimWait : ready;
}

int cXObject::SyncObjectIsReady(float* elapsed)
{
    if (elapsed)
        *elapsed = 0.0f;
    mSyncWait += _dt;
    cXObject* partner = mpSyncObject;
    if (partner && partner->mpSyncObject == this)
    {
        mWaitingForSync = false;
        mSyncWait = 0.0f;
        if (partner->mWaitingForSync)
            partner->mSyncStartFrame = _framecount;
        else
        {
            // The partner let go first: both are released now, and the time
            // counts from the later of the two starts.
            const int frames = _framecount - mSyncStartFrame;
            partner->ResetSync();
            ResetSync();
            if (elapsed && frames > 0)
                *elapsed = static_cast<float>(frames) * _dt;
        }
        return kPrimTrue;
    }
    if (mSyncWait >= kSyncTimeout)
    {
        mWaitingForSync = false;
        mSyncWait = 0.0f;
        return kPrimTrue;
    }
    return kPrimFalse;
}

void cXObject::InitDialog()
{
    mDialogType = 0;
    mDialogValue = -1;
}
