// A small town for the map's tests: lots of every kind made by hand (ids
// chosen freely, the out-of-town ones included), their tree nodes, a shell
// object to stand on a lot, and the households that live in them.
#pragma once

#include "simulation/objects/object/cXObject.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/world/grid/LotsLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace towntest
{

// An aggregate whose later fields have defaults, so a test writes only the id and the bounds for a
// private, editable lot without house or household.
struct LotSpec
{
    int id;
    float minX, minY, maxX, maxY;
    bool isPublic = false;
    bool rabbitHole = false;
    bool shell = false;
    bool household = false;
    unsigned int shader = 0;
    bool editableForPlayer = true;
    bool empty = false;
    int kind = 0;
};

// The layout owns the lots and nodes owns the tree nodes, while lots holds plain pointers into the
// layout. It can't be copied, since the global town and layout pointers refer to this very object.
class TownFixture
{
public:
    TownFixture()
    {
        SetNeighborhood(&town);
        SetTownLayout(&layout);
    }
    ~TownFixture()
    {
        SetTownLayout(nullptr);
        // The lots are still alive here, as the layout member goes only after this body. Their
        // shells are detached first so that no lot points at an object destroyed below.
        for (LogicalLot* lot : lots)
            lot->SetShell(nullptr);
        SetNeighborhood(nullptr);
        town.Unload();
        for (cXObject* shell : shells)
            shell->DestroyObject();
    }
    TownFixture(const TownFixture&) = delete;
    TownFixture& operator=(const TownFixture&) = delete;

    LogicalLot* Add(const LotSpec& spec)
    {
        auto lot = std::make_unique<LogicalLot>(spec.id, spec.minX, spec.minY, spec.maxX, spec.maxY);
        auto node = std::make_unique<AbstractLot>(spec.id);
        node->SetLogicalLot(lot.get(), spec.rabbitHole);
        node->SetPublic(spec.isPublic);
        node->SetShaderID(spec.shader);
        node->SetEditable(true);
        node->SetEditableForPlayer(spec.editableForPlayer);
        node->SetEmpty(spec.empty);
        node->SetLotKind(spec.kind);
        if (spec.shell)
        {
            // The fixture keeps each shell in its own list and destroys it at the end; the lot
            // only refers to it.
            shells.push_back(new cXObject(nullptr));
            lot->SetShell(shells.back());
        }
        // The household's house number is the lot's id, which ties the two together.
        if (spec.household)
            town.BaseMakeNewFamily(true, spec.id)->SetHouseNumber(spec.id);
        // Taken before the move below leaves lot empty.
        LogicalLot* raw = lot.get();
        lots.push_back(raw);
        nodes.push_back(std::move(node));
        layout.AddLogicalLot(std::move(lot));
        return raw;
    }

    Neighborhood town;
    LotsLayout layout;
    // Declared after the layout, so the nodes are destroyed before the lots they point to.
    std::vector<std::unique_ptr<AbstractLot>> nodes;
    std::vector<LogicalLot*> lots;
    std::vector<cXObject*> shells;
};

} // namespace towntest
