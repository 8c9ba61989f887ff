// The town's records of a birth: the baby joins its mother's household,
// grows at once into the child record the household keeps, and the child is
// tied to its parents and siblings and handed to the naming screen.
#pragma once

#include "simulation/objects/services/BirthHook.h"

class Neighbor;

// The child record that replaces the baby record, which is deleted; null
// when either record is missing or no child record could be made.
Neighbor* RecordBirth(Neighbor* mother, Neighbor* baby);

// The create-object primitive's way to RecordBirth, through the persons'
// records.
class TownBirthHook : public BirthHook
{
public:
    void OnBirth(cXObject* mother, cXObject* baby) override;
};
