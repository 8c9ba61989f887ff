// The small town the relationships panel is seen in: records with career
// managers, the relationship helpers' view of the selected tav, and the
// tav's services, which call persons by the names the test gives them.
#pragma once

#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/services/NeighborServices.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/screens/live/ingame/RelationshipUtil.h"

#include <map>
#include <string>

namespace tavmenutest
{

struct CareerRecords : NeighborServices
{
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        if (kind == NeighborManager::kCareer)
            return new Simulation::Careers::PersonCareerManager(record);
        return NeighborServices::CreateManager(kind, record);
    }
};

struct Seen : UI::RelationshipUtil::Services
{
    const Neighbor* GetSelectedRecord() override { return selected; }
    Simulation::Socializing::RelationshipManager* GetRelationships() override { return manager; }
    const void* GetCurrentLot(const Neighbor*) override { return nullptr; }

    const Neighbor* selected = nullptr;
    Simulation::Socializing::RelationshipManager* manager = nullptr;
};

struct Town : SelectedTav
{
    std::u16string GetFullName(const Neighbor* person) override
    {
        const auto found = names.find(person);
        const std::string name = found == names.end() ? std::string() : found->second;
        return std::u16string(name.begin(), name.end());
    }
    Neighbor* FindNeighborByGUID(int guid) override
    {
        for (const auto& [person, name] : names)
            if (person->GetGUID() == guid)
                return const_cast<Neighbor*>(person);
        return nullptr;
    }

    std::map<const Neighbor*, std::string> names;
};

} // namespace tavmenutest
