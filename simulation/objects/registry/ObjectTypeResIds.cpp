/*
 * Builds a duplicate-free list of model resource ids, one selector per call, by turning the name
 * in its record into an id.
 */
#include "simulation/objects/registry/ObjectTypeResIds.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/objects/catalog/ObjSelector.h"

#include <algorithm>

bool isResInList(std::vector<unsigned int>& list, unsigned int id)
{
    // Linear search, so the list stays in the order the ids were first met.
    return std::find(list.begin(), list.end(), id) != list.end();
}

void collectResInfoForSel(ObjSelector* selector, std::vector<unsigned int>& list)
{
    // A kind without a display record has no model data of its own.
    if (!selector || !selector->GetDefinition().GetExtension().IsValid() || !selector->mRecord.IsValid())
        return;
    const char* name = selector->mRecord.GetName();
    if (!name)
        return;
    const unsigned int id = EResourceManager::CalcId(name, true);
    if (!isResInList(list, id))
        list.push_back(id);
}
