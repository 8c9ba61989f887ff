// The opportunities' view of the headless game: the spawner stand-in spawns
// only the played household, but the game knows every person it loaded, the
// other households' waiting out of the world among them, and each of them
// may give requests. The played game's screens show an offer as their own
// popup.
#pragma once

#include "simulation/life/opportunities/OpportunityServices.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace GameStandIns
{

class GameOpportunityServices : public Simulation::Opportunities::OpportunityServices
{
public:
    // How the played game's screens show an offer: opened (true), refused
    // by the screens up now (false), or no in-game screens at all (empty),
    // when the headless message window stands in.
    using PopupOpener = std::optional<bool> (*)(unsigned int icon, const std::u16string& title,
                                                const std::u16string& description, std::function<void(int)> answer);
    static void SetPopupOpener(PopupOpener opener) { sPopupOpener = opener; }

    bool SpawnOpportunity(unsigned int icon, const std::u16string& title, const std::u16string& description,
                          std::function<void(int)> answer) override
    {
        if (sPopupOpener)
            if (const std::optional<bool> opened = sPopupOpener(icon, title, description, answer))
                return *opened;
        return OpportunityServices::SpawnOpportunity(icon, title, description, std::move(answer));
    }

    void GetAllPeople(std::vector<Neighbor*>& out) override
    {
        out.clear();
        ObjectModule* registry = ObjectModule::Get();
        if (!registry)
            return;
        for (SimObject* object : registry->GetPersonList())
            if (auto* person = dynamic_cast<cXPerson*>(object); person && person->GetNeighbor())
                out.push_back(person->GetNeighbor());
    }

private:
    static inline PopupOpener sPopupOpener = nullptr;
};

} // namespace GameStandIns
