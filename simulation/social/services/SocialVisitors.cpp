/*
 * Ends a tav's visit in two steps: its restriction and motives are changed for any tav, while the
 * go-home interaction is queued on its person only under narrower conditions.
 */
#include "simulation/social/services/SocialVisitors.h"

#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation::Socializing
{

namespace
{
// The motive a visitor stays for drops, the one that sends it home fills.
constexpr auto kStayMotive = static_cast<CommodityKind>(0x01000009);
constexpr auto kLeaveMotive = static_cast<CommodityKind>(0x0100000F);
// The person's own tree-table entry that walks it home.
constexpr int kGoHomeEntry = 1;
constexpr int kGoHomePriority = 100;
} // namespace

void MakeVisitorGoHome(Neighbor* tav)
{
    if (!tav)
        return;
    tav->RestrictToLot(0, 0);
    if (CommodityManager* commodities = GetCommodityManager(tav))
    {
        commodities->SetCommodity(kStayMotive, -100.0f);
        commodities->SetCommodity(kLeaveMotive, 100.0f);
    }
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    cXObject* person = tav->GetPerson();
    // The changes above stay in force on this early return, so a tav without a person object is
    // still released from its restriction.
    if (!selected || !person || person == selected)
        return;
    Interaction interaction(person, person, kGoHomeEntry, kGoHomePriority);
    // The first argument is 1 for a tav without a family, giving {1, 0, 1, 1}; with a family it is
    // {0, 0, 1, 1}.
    const short arguments[4] = {static_cast<short>(tav->GetFamily() ? 0 : 1), 0, 1, 1};
    interaction.SetStackVars(arguments);
    person->AddAction(&interaction, false);
}

} // namespace Simulation::Socializing
