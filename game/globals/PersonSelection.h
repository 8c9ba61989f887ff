// What the selected person may do with an object: the interactions it would
// be offered in a menu, and the few objects a person carrying a baby may
// still use.
#pragma once

class InteractionList;
class cXObject;
class cXPerson;

// The objects a person with a baby in its arms may still interact with, by
// definition GUID.
inline constexpr unsigned int objectGuidBabyInArmsInteraction[] = {
    0x1f371aa3, 0x372a3228, 0x1e2e9249, 0x1c883d9d, 0x8d570158, 0x914a4bfe, 0x2924fa08, 0xe83accbc,
    0x552bd9b5, 0x43e957f2, 0x30f0e1e1, 0x898ea437, 0x270181f2, 0xb1a41588, 0x38063d8d,
};

// The interactions of the selected person with the object; nothing when
// nobody is selected.
void CollectInteractionsForObject(cXObject* object, InteractionList& list, int max);
// The person's interactions with the object: at most `max` more for a
// single-tile object; for a multi-tile one its leading parts' (or its
// group's) until the list grew by `max`.
void CollectInteractionsForObject(cXObject* object, InteractionList& list, cXPerson* person, int max, bool flag);
// The person carries a baby and the object is neither the baby nor a
// person.
bool HaveInteractionWithBabyInArms(cXPerson* person, cXObject* object);
bool IsInteractionValidWithBabyInArms(cXPerson* person, cXObject* object);
