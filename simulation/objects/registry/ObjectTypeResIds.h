// The resource ids of the model data of the object kinds present on a lot,
// gathered once each so that the neighbourhood can mark each data set as
// used by the lot when the lot is saved.
#pragma once

#include <vector>

class ObjSelector;

// True when `id` is already in the list.
bool isResInList(std::vector<unsigned int>& list, unsigned int id);
// Appends the resource id of the selector's model record, once; a selector
// without a model record, or whose record has no name, adds nothing.
void collectResInfoForSel(ObjSelector* selector, std::vector<unsigned int>& list);
