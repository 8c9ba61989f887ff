// Animations asked for by small index numbers, turned into animation
// references for a person: from the global skill tables all persons share
// (standard, stock, global and miscellaneous animations, by age, sex and
// person type), from an object kind's own tables, or from the social
// animation set of the two persons of an interaction. A lookup that finds
// nothing raises tree error 66 on the person.
#pragma once

#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/objects/catalog/CatalogTables.h"

#include <memory>

class AnimateNewParam;
class ObjSelector;
class StackElem;
class cXObject;
class cXPerson;

class GlobalSkillTables
{
public:
    static constexpr int kSlots = 16;
    enum Slot
    {
        kStandardShared = 0,
        kStandardMale = 1,
        kStandardFemale = 2,
        kStandardChild = 3,
        kStandardElder = 4,
        kStandardBuddy = 5,
        kPersonStock = 7,
        kGlobal = 8,
        kMiscType0 = 9,
        kMiscType1 = 10,
        kMiscOther = 13,
        kMiscType6 = 15,
    };

    // An empty table in every slot.
    GlobalSkillTables();
    AnimTable* Get(int slot) const { return slot >= 0 && slot < kSlots ? mTables[slot].get() : nullptr; }
    // The table of a slot is replaced (a test's own table, say).
    void Set(int slot, std::unique_ptr<AnimTable> table);

    static GlobalSkillTables* sTables;

private:
    std::unique_ptr<AnimTable> mTables[kSlots];
};

// Error 66: an animation the person's tree asked for is missing.
constexpr short kErrMissingAnimation = 66;

// Makes the tables and loads them from the global namespace.
void InitSkillLookup();
void DestroySkillLookup();
AnimTable* GetMiscSkillTableForType(int tavType);

// Each writes the reference (0 for none) to its last argument and answers 1,
// or -1 when the lookup failed.
int GetStdAnimRef(cXPerson* person, int index, AnimRef& out);
int GetMiscAnimRef(cXPerson* person, int index, AnimRef& out);
int GetPersonStockAnimRef(cXPerson* person, int index, AnimRef& out);
int GetGlobalAnimRef(cXPerson* person, int index, AnimRef& out);
int GetObjectAnimRef(cXObject* object, cXPerson* person, int index, bool useSocialSet, AnimRef& out);
int GetObjectAnimRefPassiveInfluence(cXObject* object, int index, AnimRef& out);
int resolveSkillForPassiveInfluence(cXObject* object, StackElem* element, const AnimateNewParam* operands,
                                    AnimRef& out);
void ReportMissingAnimation(cXPerson* person, const char* group, int index);
void ReportMissingAnimation(cXObject* object, cXPerson* person, AnimTable* table, int index);

// The animation tables of an object's kind: the kind's own file, or its
// semi-global file, at resource 129 plus the table's index. The default
// loads them from the object database.
class KindAnimTables
{
public:
    virtual ~KindAnimTables() = default;
    // Null when the kind has no such table.
    virtual std::unique_ptr<AnimTable> GetAnimTable(ObjSelector* kind, int index, bool semiGlobal);

    static KindAnimTables& Get();
    // Null restores the default.
    static void Set(KindAnimTables* tables);
};
