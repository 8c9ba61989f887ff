// A small town for the screens' tests: person records of distinct kinds, a
// selector each, over definitions whose GUIDs are 100 + the record's number.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/chunk/ObjectDbLayout.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <array>

namespace systemscreens
{

template <int Records>
class SmallTownOf
{
public:
    static constexpr int kRecords = Records;

    SmallTownOf()
    {
        for (int i = 0; i < kRecords; ++i)
        {
            const unsigned int at = 4 + static_cast<unsigned int>(i) * ObjDefinitionLayout::kSize;
            const unsigned int guid = 100 + static_cast<unsigned int>(i);
            for (int b = 0; b < 4; ++b)
                mBytes[at + ObjDefinitionLayout::kGUIDOffset + static_cast<unsigned int>(b)] =
                    static_cast<unsigned char>(guid >> (24 - 8 * b));
        }
        mImage = EQImage(mBytes.data(), static_cast<unsigned int>(mBytes.size()));
        for (int i = 0; i < kRecords; ++i)
        {
            selectors[i].SetDefinition(
                ObjDefinition(&mImage, 4 + static_cast<unsigned int>(i) * ObjDefinitionLayout::kSize));
            records[i] = new Neighbor(static_cast<short>(i + 1), &selectors[i]);
        }
        SetNeighborhood(&town);
    }
    ~SmallTownOf()
    {
        SetNeighborhood(nullptr);
        town.Unload();
        // The town frees the records it held; the others are this fixture's.
        for (int i = 0; i < kRecords; ++i)
            if (!held[i])
                delete records[i];
    }
    // Only the records the town is told of can be found by GUID.
    void Hold(int i)
    {
        town.GetNeighbors().push_back(records[i]);
        held[i] = true;
    }

    std::array<unsigned char, 4 + kRecords * ObjDefinitionLayout::kSize> mBytes{};
    EQImage mImage;
    std::array<ObjSelector, kRecords> selectors;
    std::array<Neighbor*, kRecords> records{};
    std::array<bool, kRecords> held{};
    Neighborhood town;
};

} // namespace systemscreens
