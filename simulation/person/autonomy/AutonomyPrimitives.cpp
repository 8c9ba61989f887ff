// The person's two autonomy primitives, the autonomy constants, and the
// way objects reach a person's autonomy and availability tests.
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/services/InteractionHooks.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/autonomy/ObjTestTav.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/town/record/Neighbor.h"

#include <bit>
#include <cstdint>

namespace
{
constexpr short kErrNoChosenObject = 21;
constexpr short kErrNoChosenEntry = 22;
constexpr int kFoundActionPriority = 2;

// Set by the reader itself, not by LoadAutonomyConstantsOnce, so an update that never reaches the
// reader is tried again on the next call.
bool sAutonomyConstantsLoaded = false;

// The numbers passed along with the names are the same ones ResetAutonomyConstants writes back;
// change them in both places.
void ReadAutonomyConstants(const AutonomyConstantsClient& client)
{
    FloatConstantsQuickData constants;
    constants.Load(client.GetNamespaceID(), client.GetBlock());
    gLowAttenuation = constants.Get("low attenuation", 0.002f, true);
    gModerateAttenuation = constants.Get("moderate attenuation", 0.02f, true);
    gHighAttenuation = constants.Get("high attenuation", 0.1f, true);
    gVisLowAttenuation = constants.Get("visitor low attenuation", 0.002f, true);
    gVisModerateAttenuation = constants.Get("visitor moderate attenuation", 0.02f, true);
    gVisHighAttenuation = constants.Get("visitor high attenuation", 0.1f, true);
    gFunctionalScoreDistanceAttenuation = constants.Get("functional distance attenuation", 3.0f, true);
    sAutonomyConstantsLoaded = true;
}

// Objects score and test their interactions for a person through these.
class PersonInteractionHooks : public InteractionHooks
{
public:
    // The three modifiers are added to each other, so a reused object on the person's current lot
    // can have its penalty partly or wholly cancelled by the visiting bonus. A cXObject that is
    // not a person gets 0.
    float GetAutonomyModifier(cXObject* person, cXObject* object) override
    {
        auto* tav = PersonCast(person);
        if (!tav)
            return 0.0f;
        FBA& fba = tav->GetFBA();
        return fba.ApplyBeAtHomeMod(object) + fba.ApplyBeVisitingMod(object) + fba.ApplyReusedObjectMod(object);
    }
    void AddInteraction(cXObject* person, short objectId, int entry, float score) override
    {
        if (auto* tav = PersonCast(person))
            tav->GetFBA().AddInteraction(static_cast<unsigned int>(objectId), static_cast<unsigned int>(entry), score);
    }
    // A non-person falls back to the base class's test, since ObjTestTav needs a cXPerson.
    void TestInteraction(cXObject* person, cXObject* object, Interaction& interaction, bool autonomous, bool prefixTree,
                         bool checkTree) override
    {
        auto* tav = PersonCast(person);
        if (!tav)
        {
            InteractionHooks::TestInteraction(person, object, interaction, autonomous, prefixTree, checkTree);
            return;
        }
        ObjTestTav(tav, object).TestInteraction(&interaction, autonomous, prefixTree, checkTree, nullptr);
    }
    bool IsMenuInProgress() override { return ObjTestTav::IsMenuInProgress(); }
    void MakeNewMenuItem(const BString2& text, const short* stackValues, StackElem* frame, short code,
                         unsigned int shaderIcon, bool iconHidden) override
    {
        ObjTestTav::MakeNewMenuItem(text.c_str(), stackValues, frame, code, shaderIcon, iconHidden);
    }
};

// Immediate actions and the interrupt-on-idle primitive test as the player
// would: not autonomous, with both trees.
void TestForTheQueue(cXPerson* person, cXObject* object, Interaction* interaction)
{
    ObjTestTav(person, object).TestInteraction(interaction, false, true, true, nullptr);
}

PersonInteractionHooks sPersonHooks;
} // namespace

// The reader has to be set before UpdateConstants, which is what leads to it being called.
void LoadAutonomyConstantsOnce()
{
    if (sAutonomyConstantsLoaded)
        return;
    AutonomyConstantsClient::SetReader(&ReadAutonomyConstants);
    GetAutonomyConstantsClient().UpdateConstants();
}

bool AutonomyConstantsLoaded()
{
    return sAutonomyConstantsLoaded;
}

// Clearing the flag as well lets the next LoadAutonomyConstantsOnce read the constants again.
void ResetAutonomyConstants()
{
    sAutonomyConstantsLoaded = false;
    gLowAttenuation = 0.002f;
    gModerateAttenuation = 0.02f;
    gHighAttenuation = 0.1f;
    gVisLowAttenuation = 0.002f;
    gVisModerateAttenuation = 0.02f;
    gVisHighAttenuation = 0.1f;
    gFunctionalScoreDistanceAttenuation = 3.0f;
}

// Passing false hands null to both setters, so the hook object and the queue test are always put
// in and taken out together.
void cXPerson::InstallAutonomyHooks(bool install)
{
    SetInteractionHooks(install ? &sPersonHooks : nullptr);
    SetAvailabilityTest(install ? &TestForTheQueue : nullptr);
}

// Made on first use, so a person whose autonomy is never asked for carries no FBA.
FBA& cXPerson::GetFBA()
{
    if (!mpFBA)
        mpFBA = std::make_unique<FBA>(this);
    return *mpFBA;
}

int cXPerson::TryFindBestAction(StackElem* frame, XPrimParam* operands)
{
    return GetFBA().TryFindBestAction(frame, operands);
}

// Runs what TryFindBestAction left behind: the object id in the frame's stack object and the entry
// index in the person's chosen-entry field. No object id or no such entry raises a tree error,
// while an object that has gone or has no tree table only answers false, so the calling tree can
// carry on.
int cXPerson::TryGosubFoundAction(StackElem* frame, XPrimParam*)
{
    if (!frame || frame->stackObject == 0)
        return RaiseTreeError(kErrNoChosenObject);
    cXObject* object = GetObjectFromID(frame->stackObject);
    const ITreeTable* table = object ? object->GetTreeTab() : nullptr;
    if (!table)
        return kPrimFalse;
    const ITreeTableEntry* entry = table->GetEntryByIndex(GetData(FBA::kChosenEntryField));
    if (!entry)
        return RaiseTreeError(kErrNoChosenEntry);
    // Starts at zero because the frame may hold fewer parameters than an interaction takes, or
    // none; the rest then stay 0.
    short params[Interaction::kStackArgs] = {};
    for (int i = 0; frame->params && i < frame->GetNbParams() && i < Interaction::kStackArgs; ++i)
        params[i] = frame->params[i];
    // The tree is entered before the current action is replaced, so a failed gosub leaves the
    // person's current action as it was.
    if (!GosubObjectTree(object, params, static_cast<short>(entry->GetActionTreeID()), false, true))
        return kPrimError;
    Interaction found(this, object, entry->GetIndex(), kFoundActionPriority);
    found.SetStackVars(params);
    SetCurrentAction(found);
    return kPrimContinue;
}

// Tells how much an advertised change is worth from where the commodity stands now: the rise of
// the desire curve between the present value and that value plus the advertised amount. The same
// advert can therefore be worth much to a needy person and little to a content one. A person
// without a record is tuned as an adult.
float cXPerson::GetCommodityDesire(int kind, float advertised)
{
    const auto commodity = static_cast<Simulation::CommodityKind>(kind);
    const int type = mpNeighbor ? mpNeighbor->GetTavType() : Neighbor::kAdult;
    const Simulation::CommodityTuningEntry* tuning =
        Simulation::CommodityTuning::GetCommodityTuningEntry(commodity, type);
    const float* value = GetCommodityRef(kind);
    if (!tuning || !value)
        return 0.0f;
    return tuning->mDesireCurve.GetDYFromDX(*value, advertised);
}

void cXPerson::GetTraits(std::vector<int>& traits)
{
    // The held bits are walked lowest first, and held &= held - 1 drops the bit just used: bits 0
    // and 3 set give kFirstTrait and then kFirstTrait + 3. The list is appended to, not cleared.
    const Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(mpNeighbor);
    if (!commodities)
        return;
    // Straight from the held bits, in rising order as the manager lists them.
    for (std::uint64_t held = commodities->GetHeldTraits(); held != 0; held &= held - 1)
        traits.push_back(static_cast<int>(Simulation::kFirstTrait + static_cast<unsigned int>(std::countr_zero(held))));
}
