// The operand reader and writer of the instruction set, and the packed
// operand byte of compact parameter blocks.
#include "simulation/base/common/SimServices.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

// One static cell stands behind the three advertisement scopes for all objects. InterpValue sets
// it back to 0 each time it resolves one of them, so a value written there is gone at the next
// read.
short cXObject::sAdScratch = 0;

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. The cast truncates toward zero,
// so negative values need 0.5 taken off; adding it would turn -2.6 into -2.
int fround(float value)
{
    return value >= 0.0f ? static_cast<int>(value + 0.5f) : static_cast<int>(value - 0.5f);
}

namespace
{

// Accepts 0 to count - 1, so an empty store refuses every index. Negative indexes are turned away
// before the cast to an unsigned type.
bool InRange(int i, std::size_t count)
{
    return i >= 0 && static_cast<std::size_t>(i) < count;
}

// These values arrive as the scope operand, so they are part of the instruction format and cannot
// be renumbered. Some cases also do arithmetic on them: the record aliases subtract 6, and the
// commodity scopes 72 to 77 depend on their order and on being even or odd. Scopes 40 and 73 to 76
// have no name of their own and are reached as offsets from a neighbour.
enum : short
{
    kScopeAttributes = 0,
    kScopeStackAttributes = 1,
    kScopeSemiAttributes = 2,
    kScopeData = 3,
    kScopeStackData = 4,
    kScopeStackSemiAttributes = 5,
    kScopeGlobal = 6,
    kScopeLiteral = 7,
    kScopeTemps = 8,
    kScopeParams = 9,
    kScopeStackObjectID = 10,
    kScopeTempByTemp = 11,
    kScopeAdRange = 12,
    kScopeStackTemps = 13,
    kScopeStackSlot = 16,
    kScopeMySlot = 20,
    kScopeStackDefinition = 21,
    kScopeStackAttrByParam = 22,
    kScopeMyMotive = 14,
    kScopeStackMotive = 15,
    kScopeStackMotiveByTemp = 17,
    kScopeMyPersonData = 18,
    kScopeStackPersonData = 19,
    kScopeRoom = 23,
    kScopeMyPersonDataByTemp = 30,
    kScopeStackPersonDataByTemp = 31,
    kScopeStackPersonRecordData = 32,
    kScopeStackPersonDefinition = 38,
    kScopeNeighborData = 24,
    kScopeLocals = 25,
    kScopeCareerData = 33,
    kScopeNeighborhoodVar = 34,
    kScopeStackPersonNine = 43,
    kScopeStackPersonZero = 44,
    kScopeHouseholdStat = 46,
    kScopeConstant = 26,
    kScopeStackArrayByTemp = 27,
    kScopeAdPersonality = 28,
    kScopeAdMinimum = 29,
    kScopeStackHasEntry = 35,
    kScopeTypeAttributes = 36,
    kScopeStackTypeAttributes = 37,
    kScopeZero39 = 39,
    kScopeZero41 = 41,
    kScopeConstantByTemp = 45,
    kScopeQueuedInteraction = 47,
    kScopeMyRawPersonData = 48,
    kScopeMyRawPersonDataByTemp = 49,
    kScopeStackRawPersonData = 50,
    kScopeStackRawPersonDataByTemp = 51,
    kScopeMyRecordData = 52,
    kScopeMyRecordDataByTemp = 53,
    kScopeStackRecordData = 54,
    kScopeStackRecordDataByTemp = 55,
    kScopeStackPersonRecordRaw = 56,
    kScopeStackPersonRecordRawByTemp = 57,
    kScopeRecordAliasFirst = 58,
    kScopeRecordAliasLast = 63,
    kScopeMySkillData = 69,
    kScopeStackSkillData = 70,
    kScopeCareerConstant = 71,
    kScopeMyMotiveCommodity = 72,
    kScopeLastCommodity = 77,
    kScopeStaticAttributes = 64,
    kScopeStackStaticAttributes = 65,
    kScopeZero67 = 67,
    kScopeOne68 = 68,
    kScopeIngredientByTemp = 42,
    kScopeInventoryTokenByTemp = 66,
    kScopeBookData = 78,
    kScopeRabbitHoleName = 79,
    kScopeStackSemiAttrByParam = 80,
};

// The kLast limits here are the highest accepted index, tested with a greater-than, while
// kRabbitHoleNames is a count, so its last index is 13.
constexpr int kLastDefinitionField = 97;
constexpr int kLastGlobal = 47;
constexpr int kRabbitHoleNames = 14;
// In the entry position this number means "take the entry from a temp". Entry 127 itself can
// therefore only be reached by putting 127 in that temp.
constexpr int kConstantEntryFromTemp = 127;
// Room numbers that stand for outside.
constexpr int kOutsideRoom = 0;
constexpr int kOutsideRoom2 = 251;
// Raw person-data cells through a temp or the stack object: the last cell
// is only reachable directly.
constexpr int kLastRawPersonCell = 35;
constexpr int kLastRecordCell = 108;
constexpr int kLastSkill = 13;

// Commodity kinds carry their family in the high byte.
constexpr int kMotiveFamily = 0x01000000;
constexpr int kSkillFamily = 0x10000000;
constexpr int kTraitFamily = 0x11000000;
// Compares the high byte alone, so 0x01000005 belongs to the motive family. It also catches an
// index that has run out of its family: 0x01000000 plus -1 is 0x00FFFFFF, whose high byte is 0.
bool InFamily(int kind, int family)
{
    return (static_cast<unsigned int>(kind) & 0xFF000000u) == static_cast<unsigned int>(family);
}

} // namespace

// Looks the object up afresh from the ID in the current frame, so a write to that ID takes effect
// at the next call. The result is null when there is no frame, and callers test it before use.
cXObject* cXObject::GetStackObject()
{
    const StackElem* frame = GetCurElem();
    return frame ? GetObjectFromID(frame->stackObject) : nullptr;
}

// Resolves a scope and index to a value. When the value lives in a short cell, ref receives the
// cell's address, which InterpWriteValue later stores through; computed values leave ref null. The
// pointer parameters may all be null. On failure a tree error is raised and out stays untouched,
// except for a bad index in the queued interaction scope.
int cXObject::InterpValue(short scope, short index, const short** ref, float** floatRef, short* out, short** extra)
{
    // Stands in when the caller passes no ref, so the cases below can set the cell without testing
    // for null.
    const short* privateRef = nullptr;
    const short*& cell = ref ? *ref : privateRef;
    // Cleared before anything can fail, so a stale address from an earlier call cannot reach
    // InterpWriteValue, which reads null as "no cell to store in".
    cell = nullptr;
    if (floatRef)
        *floatRef = nullptr;
    if (extra)
        *extra = nullptr;
    // May be null. Each case that depends on the frame tests it, or goes through GetStackObject,
    // which does.
    StackElem* frame = GetCurElem();
    short value = 0;
    // A cell of a store: the value and, for the writer, its address.
    auto fromCell = [&](const short* at) -> int {
        cell = at;
        value = *at;
        return kPrimTrue;
    };
    // Takes the vector by reference because the address handed out must be that of the real
    // element. That address holds only until the vector is resized.
    auto fromArray = [&](std::vector<short>& array, int i, short error) -> int {
        return InRange(i, array.size()) ? fromCell(&array[static_cast<std::size_t>(i)]) : RaiseTreeError(error);
    };
    // Reads one of this object's own temps, for scopes whose index names a temp holding the real
    // index. It raises the error itself, so callers just return kPrimError instead of raising a
    // second one.
    auto temp = [&](int i, short* at) -> int {
        if (!InRange(i, kTempCount))
            return RaiseTreeError(kErrTempIndex);
        *at = mTemps[i];
        return kPrimTrue;
    };
    int result = kPrimTrue;
    switch (scope)
    {
    case kScopeAttributes:
        result = fromArray(mAttributes, index, kErrAttributeIndex);
        break;
    case kScopeStackAttributes:
    case kScopeStackSemiAttributes:
    case kScopeStackStaticAttributes:
    {
        cXObject* stack = GetStackObject();
        if (!stack)
            return RaiseTreeError(kErrNoStackObject);
        // Binds to the chosen vector of the stack object itself, not to a copy, so a write through
        // ref changes that object.
        std::vector<short>& array = scope == kScopeStackAttributes       ? stack->mAttributes
                                    : scope == kScopeStackSemiAttributes ? stack->mSemiAttributes
                                                                         : stack->mStaticAttributes;
        result = fromArray(array, index, kErrAttributeIndex);
        break;
    }
    case kScopeSemiAttributes:
        result = fromArray(mSemiAttributes, index, kErrAttributeIndex);
        break;
    case kScopeStaticAttributes:
        result = fromArray(mStaticAttributes, index, kErrAttributeIndex);
        break;
    case kScopeData:
    case kScopeStackData:
    {
        cXObject* owner = this;
        if (scope == kScopeStackData && !(owner = GetStackObject()))
            return RaiseTreeError(kErrNoStackObjectData);
        if (scope == kScopeData && !ContainsData(index))
            return RaiseTreeError(kErrDataField);
        // The field table gives a pointer, and null means there is no such field.
        const short* at = owner->mData[index];
        if (!at)
            return RaiseTreeError(kErrDataField);
        // Reading the countdown is how a tree watches a sleeping object.
        if (index == kFieldCountdown)
            owner->ClearIdleStatus();
        result = fromCell(at);
        break;
    }
    case kScopeGlobal:
    {
        if (index < 0 || index > kLastGlobal)
            return RaiseTreeError(kErrGlobalIndex);
        // A global with a cell is read through it and can be written. The two cheat globals split
        // one value into halves: 0x00012345 gives 0x2345 for the low one and 1 for the high one.
        // The rest are read by value. Without a cell ref stays null, which InterpWriteValue
        // accepts for globals as a write with no effect. With no simulator a valid index reads as
        // 0.
        cSimulator* simulator = GetSimulator();
        short* at = nullptr;
        if (!simulator)
            value = 0;
        else if (simulator->GetGlobalRef(index, &at))
            result = fromCell(at);
        else if (index == cSimulator::kGlobalCheatsLow)
            value = static_cast<short>(simulator->GetPlayerCheatsValue() & 0xFFFF);
        else if (index == cSimulator::kGlobalCheatsHigh)
            value = static_cast<short>((static_cast<unsigned int>(simulator->GetPlayerCheatsValue()) >> 16) & 0xFFFF);
        else
            value = simulator->GetGlobal(index);
        break;
    }
    // The index is the value itself. There is no cell, and InterpWriteValue refuses this scope
    // with kErrScope.
    case kScopeLiteral:
        value = index;
        break;
    case kScopeTemps:
        if (!InRange(index, kTempCount))
            return RaiseTreeError(kErrTempIndex);
        result = fromCell(&mTemps[index]);
        break;
    case kScopeParams:
    case kScopeLocals:
    {
        // Parameters and locals share the same checks, each against its own count in the frame.
        // Without a frame the block is null and the access is refused.
        const bool params = scope == kScopeParams;
        const int count = !frame ? 0 : params ? frame->numParams : frame->numLocals;
        short* block = !frame ? nullptr : params ? frame->params : frame->locals;
        if (!block || index < 0 || index >= count)
            return RaiseTreeError(kErrFrameIndex);
        result = fromCell(&block[index]);
        break;
    }
    // A single cell, so only index 0 is valid. Writing it redirects the later lookups made by
    // GetStackObject in this frame.
    case kScopeStackObjectID:
        if (index != 0 || !frame)
            return RaiseTreeError(kErrStackObjectIndex);
        result = fromCell(&frame->stackObject);
        break;
    case kScopeTempByTemp:
    {
        // Two steps, both checked: with index 2 and temp 2 holding 5, the cell is temp 5. A write
        // changes temp 5 and leaves temp 2 alone.
        short t = 0;
        if (temp(index, &t) != kPrimTrue)
            return kPrimError;
        if (!InRange(t, kTempCount))
            return RaiseTreeError(kErrTempIndex);
        result = fromCell(&mTemps[t]);
        break;
    }
    case kScopeAdRange:
    case kScopeAdPersonality:
    case kScopeAdMinimum:
        // Outside a check tree that reads advertisements the scopes are a
        // scratch cell.
        sAdScratch = 0;
        result = fromCell(&sAdScratch);
        break;
    case kScopeStackTemps:
    {
        cXObject* stack = GetStackObject();
        if (!stack)
            return RaiseTreeError(kErrNoStackObject);
        if (!InRange(index, kTempCount))
            return RaiseTreeError(kErrTempIndex);
        result = fromCell(&stack->mTemps[index]);
        break;
    }
    case kScopeStackSlot:
    case kScopeMySlot:
    {
        cXObject* owner = this;
        if (scope == kScopeStackSlot && !(owner = GetStackObject()))
            return RaiseTreeError(kErrNoStackObjectData);
        // The occupant is copied out without an address, so slots can be read through this scope
        // but not written.
        const ObjectSlot* slot = owner->GetObjectSlot(index);
        if (!slot)
            return RaiseTreeError(kErrObjectSlot);
        value = slot->occupant;
        break;
    }
    case kScopeStackDefinition:
    {
        if (index < 0 || index > kLastDefinitionField)
            return RaiseTreeError(kErrDefinitionField);
        cXObject* stack = GetStackObject();
        if (!stack)
            return RaiseTreeError(kErrNoStackObject);
        // Definition fields are addressed at twice their index, so the last one, 97, is asked for
        // as 194.
        value = stack->GetDefField(static_cast<unsigned int>(index) * 2);
        break;
    }
    case kScopeStackAttrByParam:
    case kScopeStackSemiAttrByParam:
    {
        if (!frame || !frame->params || index < 0 || index >= frame->numParams)
            return RaiseTreeError(kErrFrameIndex);
        // The parameter's value is the attribute index: if parameter 1 holds 4, index 1 reads
        // attribute 4 of the stack object.
        const short p = frame->params[index];
        cXObject* stack = GetStackObject();
        if (!stack)
            return RaiseTreeError(kErrNoStackObject);
        // A negative parameter is refused like one past the end.
        result = fromArray(scope == kScopeStackAttrByParam ? stack->mAttributes : stack->mSemiAttributes, p,
                           kErrAttributeIndex);
        break;
    }
    case kScopeConstant:
    case kScopeConstantByTemp:
    {
        // The first scope unpacks table and entry from the index, and an entry of 127 is replaced
        // by temp 0. The second takes the table from temp 0 and the entry from the index, or from
        // temp 1 when the index is 127. With temp 0 at 4097 and index 3, it reads entry 3 of table
        // 4097.
        short table = 0;
        int entry = 0;
        if (scope == kScopeConstant)
        {
            if (!XObjLang::GetConstantsID(index, &table, &entry))
                return RaiseTreeError(kErrConstants);
            if (entry == kConstantEntryFromTemp)
                entry = mTemps[0];
        }
        else
        {
            table = mTemps[0];
            entry = index == kConstantEntryFromTemp ? mTemps[1] : index;
        }
        // The table is looked up through the behavior of the running frame, so the same number can
        // lead to different constants in another tree's frame.
        Behavior* behavior = frame ? frame->behavior : nullptr;
        if (!behavior || behavior->GetResFileID(table) == -1)
            return RaiseTreeError(kErrConstants);
        ObjectDataBehaviorConstants* constants = nullptr;
        const bool found = behavior->GetConstants(table, &constants);
        // A failed lookup that still hands back an object reads as 0 and raises no error. The
        // object has to be released here too, since this path leaves before the release further
        // down.
        if (!found && constants)
        {
            constants->Release();
            value = 0;
            break;
        }
        if (!found || !constants)
            return RaiseTreeError(kErrConstants);
        // The value is copied out before Release, because the constants may not be touched
        // afterwards. The range result is kept so that the reference is given back before a bad
        // entry raises its error.
        const bool inTable = entry >= 0 && entry < constants->CountValues();
        value = inTable ? constants->GetValue(entry) : 0;
        constants->Release();
        if (!inTable)
            return RaiseTreeError(kErrConstants);
        break;
    }
    case kScopeStackArrayByTemp:
    {
        // The temp is this object's, but the array it indexes belongs to the stack object.
        short e = 0;
        if (temp(index, &e) != kPrimTrue)
            return kPrimError;
        cXObject* stack = GetStackObject();
        if (!stack)
            return RaiseTreeError(kErrNoStackObject);
        result = fromArray(stack->mObjectArray, e, kErrArrayIndex);
        break;
    }
    case kScopeStackHasEntry:
    {
        cXObject* stack = GetStackObject();
        if (!stack)
            return RaiseTreeError(kErrNoStackObject);
        // Answers 1 when the stack object's selector has a nonzero tree ID for the entry, and 0
        // when it does not or when there is no selector.
        value = stack->GetSelector() && stack->GetSelector()->GetTreeID(index) != 0 ? 1 : 0;
        break;
    }
    case kScopeTypeAttributes:
    case kScopeStackTypeAttributes:
    {
        cXObject* owner = this;
        if (scope == kScopeStackTypeAttributes && !(owner = GetStackObject()))
            return RaiseTreeError(kErrNoStackObject);
        // The GUID is the only key, so objects with the same GUID ask for the same attributes
        // instead of each using its own set.
        std::vector<short>* attributes = GetTypeAttributes(owner->GetGUID());
        if (!attributes)
            return RaiseTreeError(kErrTypeAttribute);
        result = fromArray(*attributes, index, kErrTypeAttribute);
        break;
    }
    case kScopeZero39:
    case kScopeZero39 + 1:
    case kScopeZero41:
    case kScopeZero67:
        value = 0;
        break;
    case kScopeOne68:
        value = 1;
        break;
    case kScopeMyPersonData:
    case kScopeStackPersonData:
    case kScopeMyPersonDataByTemp:
    case kScopeStackPersonDataByTemp:
    {
        // Four scopes in one: the cells of this object or of the stack object, with the field
        // given directly or held in a temp. The temp is this object's in both cases.
        const bool mine = scope == kScopeMyPersonData || scope == kScopeMyPersonDataByTemp;
        const bool byTemp = scope == kScopeMyPersonDataByTemp || scope == kScopeStackPersonDataByTemp;
        cXObject* owner = this;
        int field = index;
        auto fromTemp = [&]() {
            short t = 0;
            if (temp(index, &t) != kPrimTrue)
                return false;
            field = t;
            return true;
        };
        // The order of the checks decides which error is raised when several things are wrong. For
        // this object the type comes before the temp. For the stack object a negative direct index
        // is refused first, then a missing object, then a wrong type, and the temp is read last.
        if (mine)
        {
            if (GetType() != kTypePerson)
                return RaiseTreeError(kErrNotAPerson);
            if (byTemp && !fromTemp())
                return kPrimError;
        }
        else
        {
            if (!byTemp && index < 0)
                return RaiseTreeError(kErrPersonData);
            if (!(owner = GetStackObject()))
                return RaiseTreeError(kErrNoStackObjectData);
            if (owner->GetType() != kTypePerson)
                return RaiseTreeError(kErrNotAPerson);
            if (byTemp && !fromTemp())
                return kPrimError;
        }
        if (field < 0)
            return RaiseTreeError(kErrPersonData);
        // The live person's own cells first, then its record's.
        const int live = owner->TranslatePersonDataIndex(field);
        short* liveCells = owner->GetPersonDataArray();
        if (live >= 0 && live < kPersonDataCells && liveCells)
        {
            result = fromCell(&liveCells[live]);
            break;
        }
        ObjectTownServices& town = GetObjectTownServices();
        const int recordField = town.TranslateRecordPersonDataIndex(field);
        // A person without a neighbor record has no fallback, and the null cells lead to the error
        // below.
        short* recordCells = owner->GetNeighbor() ? town.GetRecordPersonData(owner->GetNeighbor()) : nullptr;
        if (recordField < 0 || recordField > kLastRecordCell || !recordCells)
            return RaiseTreeError(kErrPersonData);
        result = fromCell(&recordCells[recordField]);
        break;
    }
    case kScopeStackPersonRecordData:
    case kScopeStackPersonDefinition:
    {
        ObjectTownServices& town = GetObjectTownServices();
        // The record is found by the ID in the frame, without going through GetStackObject, so
        // this works for a person who has no live object.
        Neighbor* record = frame ? town.GetRecordByPersonID(frame->stackObject) : nullptr;
        if (!record)
            return RaiseTreeError(cXObject::kErrNoPersonRecord);
        if (scope == kScopeStackPersonRecordData)
        {
            const int field = index < 0 ? -1 : town.TranslateRecordPersonDataIndex(index);
            short* cells = town.GetRecordPersonData(record);
            if (field < 0 || field > kLastRecordCell || !cells)
                return RaiseTreeError(kErrPersonData);
            // Copied by value with no address, so this scope is read-only. Scopes 56 and 57 reach
            // the same record cells by untranslated index and can write them.
            value = cells[field];
            break;
        }
        if (index < 0 || index > kLastDefinitionField)
            return RaiseTreeError(kErrDefinitionField);
        ObjSelector* kind = town.GetRecordSelector(record);
        if (!kind)
            return RaiseTreeError(cXObject::kErrNoPersonRecord);
        value = kind->GetDefinition().Field(static_cast<unsigned int>(index) * 2);
        break;
    }
    case kScopeCareerData:
    {
        // Temp 0 holds the career, temp 1 goes along as a second argument, and the index selects
        // the item. An unknown career and a failed query raise different errors.
        SimCareerServices& careers = *GetSimServices().career;
        if (!careers.HasCareer(mTemps[0]))
            return RaiseTreeError(kErrNoCareer);
        if (!careers.GetBehCareerData(mTemps[0], mTemps[1], index, &value))
            return RaiseTreeError(kErrCareerQuery);
        break;
    }
    case kScopeCareerConstant:
        // A constant that cannot be found reads as 0 here, unlike career data, where a failed
        // query stops with an error.
        if (!GetSimServices().career->GetCareerConstant(index, &value))
            value = 0;
        break;
    case kScopeMySkillData:
    case kScopeStackSkillData:
    {
        // The skill number comes from this object's temp 0, even when the skill asked about
        // belongs to the stack object.
        if (mTemps[0] > kLastSkill)
            return RaiseTreeError(kErrSkillNumber);
        cXObject* owner = this;
        if (scope == kScopeStackSkillData && !(owner = GetStackObject()))
            return RaiseTreeError(kErrNoStackObjectData);
        if (!owner->IsPersonObject())
            return RaiseTreeError(kErrNotAPerson);
        if (!GetSimServices().career->GetSkillData(owner, mTemps[0], index, &value))
            return RaiseTreeError(kErrSkillQuery);
        break;
    }
    case kScopeNeighborData:
    {
        short* at = nullptr;
        // The returned value stands unless the service also hands back a cell. In that case the
        // value is read from the cell, and the field becomes writable.
        value = GetObjectTownServices().GetNeighborData(frame ? frame->stackObject : 0, index, &at);
        if (at)
            result = fromCell(at);
        break;
    }
    case kScopeNeighborhoodVar:
    {
        // Variables count from 1, so 0 is refused along with numbers above 35.
        short* at = index >= 1 && index <= 35 ? GetObjectTownServices().GetNeighborhoodVarRef(index) : nullptr;
        if (!at)
            return RaiseTreeError(kErrNeighborhoodVar);
        result = fromCell(at);
        break;
    }
    case kScopeStackPersonNine:
    case kScopeStackPersonZero:
    {
        cXObject* stack = GetStackObject();
        if (!stack)
            return RaiseTreeError(kErrNoStackObjectData);
        if (stack->GetType() != kTypePerson || !stack->HasTavDescription())
            return RaiseTreeError(kErrNotAPerson);
        // The answer is fixed by the scope, but only once the stack object has proved to be a
        // person with a description; otherwise the error above is raised.
        value = scope == kScopeStackPersonNine ? 9 : 0;
        break;
    }
    case kScopeHouseholdStat:
    {
        ObjectTownServices& town = GetObjectTownServices();
        Neighbor* record = frame ? town.GetRecordByPersonID(frame->stackObject) : nullptr;
        if (!record)
            return RaiseTreeError(cXObject::kErrNoPersonRecord);
        // A statistic without a cell reads as 0, while a write to it is refused because ref stays
        // null.
        if (short* at = town.GetHouseholdStatRef(record, index))
            result = fromCell(at);
        else
            value = 0;
        break;
    }
    case kScopeBookData:
        // A row outside the table is refused rather than read.
        if (!GetBookByte(index, &value))
            return RaiseTreeError(kErrScope);
        break;
    case kScopeIngredientByTemp:
        // Temp 0 picks the row and the index picks the field in it.
        if (!GetIngredientField(mTemps[0], index, &value))
            return RaiseTreeError(kErrNoTokenRow);
        break;
    case kScopeInventoryTokenByTemp:
        // The cast lets a temp carry row numbers above 32767: a temp of -1 stands for 65535.
        if (!GetInventoryTokenField(static_cast<unsigned short>(mTemps[0]), index, &value))
            return RaiseTreeError(kErrNoTokenRow);
        break;
    case kScopeRabbitHoleName:
        // Indexes 0 to 13 give 1 to 14. Others give 0 without raising an error.
        value = static_cast<short>(index >= 0 && index < kRabbitHoleNames ? index + 1 : 0);
        break;
    case kScopeRoom:
    {
        // Only the low byte of temp 0 counts, so the room is 0 to 255. A temp of -5 becomes 251
        // and is treated as outside.
        const int room = mTemps[0] & 0xFF;
        const bool outside = room == kOutsideRoom || room == kOutsideRoom2;
        // Query 1 asks whether the room is outside: 1 here, and 0 in the switch below for a real
        // room.
        if (index == 1 && outside)
        {
            value = 1;
            break;
        }
        // Outside there is no room to look up, so the other valid queries give 0 and GetRoomInfo
        // is not called.
        if (outside)
        {
            if (index < 0 || index > 4)
                return RaiseTreeError(kErrRoomQuery);
            value = 0;
            break;
        }
        ObjectWorldServices::RoomInfo info;
        if (!GetObjectWorldServices().GetRoomInfo(this, room, info))
            return RaiseTreeError(kErrNoSuchRoom);
        switch (index)
        {
        case 0:
            // Scaled to a percentage and cut off, not rounded: a light of 0.5 gives 50.
            value = static_cast<short>(info.ambientLight * 100.0f);
            break;
        case 1:
            value = 0;
            break;
        case 2:
            value = 1;
            break;
        case 3:
            value = static_cast<short>(info.tiles / 2);
            break;
        case 4:
            value = static_cast<short>(info.environmentScore);
            break;
        default:
            return RaiseTreeError(kErrRoomQuery);
        }
        break;
    }
    case kScopeQueuedInteraction:
    {
        cXObject* stack = GetStackObject();
        InteractionQueue* queue = stack && stack->IsPersonObject() ? stack->GetActionQueue() : nullptr;
        if (!stack || !stack->IsPersonObject())
            return RaiseTreeError(kErrNotAPerson);
        // The one failure that still writes to out: the caller gets -1 as well as the tree error.
        if (index < 0 || index > 3)
        {
            if (out)
                *out = -1;
            return RaiseTreeError(kErrDataField);
        }
        Interaction entry;
        // Half the index picks the interaction and the remainder picks what to report: index 2 is
        // the object ID of interaction 1, index 3 its entry number. A missing queue or interaction
        // reads as -1, and an interaction without an object gives 0 as the ID.
        if (!queue || !queue->Peek(static_cast<unsigned>(index / 2), entry))
            value = -1;
        else if (index % 2 == 0)
            value = entry.GetObject() ? entry.GetObject()->GetID() : 0;
        else
            value = static_cast<short>(entry.GetEntryIndex());
        break;
    }
    case kScopeMyRawPersonData:
    case kScopeMyRawPersonDataByTemp:
    case kScopeStackRawPersonData:
    case kScopeStackRawPersonDataByTemp:
    {
        const bool mine = scope == kScopeMyRawPersonData || scope == kScopeMyRawPersonDataByTemp;
        const int last = scope == kScopeMyRawPersonData ? kPersonDataCells - 1 : kLastRawPersonCell;
        int cellIndex = index;
        cXObject* owner = this;
        // Each scope checks in its own order.
        auto person = [&]() {
            if (!mine && !(owner = GetStackObject()))
                return RaiseTreeError(kErrNoStackObjectData);
            return owner->IsPersonObject() && owner->GetPersonDataArray() ? kPrimTrue : RaiseTreeError(kErrNotAPerson);
        };
        auto fromTemp = [&]() {
            short t = 0;
            if (temp(index, &t) != kPrimTrue)
                return kPrimError;
            cellIndex = t;
            return kPrimTrue;
        };
        auto bound = [&]() { return cellIndex >= 0 && cellIndex <= last ? kPrimTrue : RaiseTreeError(kErrPersonData); };
        int checked = kPrimTrue;
        // The first failing check ends the chain, so a single error is raised. The two scopes of
        // this object test the person before the index. The stack scopes test the index first, so
        // a bad index there is reported even when the stack object is missing too.
        if (scope == kScopeMyRawPersonData)
            checked = person() == kPrimTrue ? bound() : kPrimError;
        else if (scope == kScopeMyRawPersonDataByTemp)
            checked = person() == kPrimTrue && fromTemp() == kPrimTrue ? bound() : kPrimError;
        else if (scope == kScopeStackRawPersonData)
            checked = bound() == kPrimTrue ? person() : kPrimError;
        else
            checked = fromTemp() == kPrimTrue && bound() == kPrimTrue ? person() : kPrimError;
        if (checked != kPrimTrue)
            return kPrimError;
        // The array is known to exist here, because person() passed in each of the four chains.
        result = fromCell(&owner->GetPersonDataArray()[cellIndex]);
        break;
    }
    case kScopeMyRecordData:
    case kScopeMyRecordDataByTemp:
    case kScopeStackRecordData:
    case kScopeStackRecordDataByTemp:
    case kScopeStackPersonRecordRaw:
    case kScopeStackPersonRecordRawByTemp:
    case kScopeRecordAliasFirst:
    case kScopeRecordAliasFirst + 1:
    case kScopeRecordAliasFirst + 2:
    case kScopeRecordAliasFirst + 3:
    case kScopeRecordAliasFirst + 4:
    case kScopeRecordAliasLast:
    {
        // The aliases read as the six scopes before them.
        const short base = scope >= kScopeRecordAliasFirst ? static_cast<short>(scope - 6) : scope;
        const bool byTemp = base == kScopeMyRecordDataByTemp || base == kScopeStackRecordDataByTemp ||
                            base == kScopeStackPersonRecordRawByTemp;
        int cellIndex = index;
        if (byTemp)
        {
            short t = 0;
            if (temp(index, &t) != kPrimTrue)
                return kPrimError;
            cellIndex = t;
        }
        // Worked out once but raised separately in each branch, because this object's scopes
        // report a missing person before a bad index and the other branches do the reverse.
        const bool inRange = cellIndex >= 0 && cellIndex <= kLastRecordCell;
        Neighbor* record = nullptr;
        ObjectTownServices& town = GetObjectTownServices();
        if (base == kScopeMyRecordData || base == kScopeMyRecordDataByTemp)
        {
            if (!IsPersonObject() || !(record = GetNeighbor()))
                return RaiseTreeError(kErrNotAPerson);
            if (!inRange)
                return RaiseTreeError(kErrPersonData);
        }
        else if (base == kScopeStackRecordData || base == kScopeStackRecordDataByTemp)
        {
            if (!inRange)
                return RaiseTreeError(kErrPersonData);
            cXObject* stack = GetStackObject();
            if (!stack)
                return RaiseTreeError(kErrNoStackObjectData);
            if (!stack->IsPersonObject() || !(record = stack->GetNeighbor()))
                return RaiseTreeError(kErrNotAPerson);
        }
        else
        {
            if (!inRange)
                return RaiseTreeError(kErrPersonData);
            // Goes by the person ID in the frame, so no live object is needed, unlike the two
            // scopes before.
            if (!frame || !(record = town.GetRecordByPersonID(frame->stackObject)))
                return RaiseTreeError(cXObject::kErrNoPersonRecord);
        }
        short* cells = town.GetRecordPersonData(record);
        if (!cells)
            return RaiseTreeError(cXObject::kErrNoPersonRecord);
        result = fromCell(&cells[cellIndex]);
        break;
    }
    case kScopeMyMotive:
    case kScopeStackMotive:
    case kScopeStackMotiveByTemp:
    case kScopeMyMotiveCommodity:
    case kScopeMyMotiveCommodity + 1:
    case kScopeMyMotiveCommodity + 2:
    case kScopeMyMotiveCommodity + 3:
    case kScopeMyMotiveCommodity + 4:
    case kScopeLastCommodity:
    {
        int kind = 0;
        bool mine = scope == kScopeMyMotive;
        if (scope == kScopeStackMotiveByTemp)
        {
            short t = 0;
            if (temp(index, &t) != kPrimTrue)
                return kPrimError;
            // The temp holds an old-style index, which is turned into a commodity kind. Skills and
            // traits are accepted as well as motives, but a kind of 0 is refused here, whereas the
            // direct motive scopes read it as 0.
            kind = GetObjectDataServices().GetCommodityKindFromOldIndex(t);
            if (!InFamily(kind, kMotiveFamily) && !InFamily(kind, kSkillFamily) && !InFamily(kind, kTraitFamily))
                return RaiseTreeError(kErrAdRow);
        }
        else if (scope == kScopeMyMotive || scope == kScopeStackMotive)
        {
            kind = GetObjectDataServices().GetCommodityKindFromOldIndex(index);
        }
        else
        {
            // Motives, traits and skills of mine, then of the stack person.
            const int family = scope <= kScopeMyMotiveCommodity + 1   ? kMotiveFamily
                               : scope <= kScopeMyMotiveCommodity + 3 ? kTraitFamily
                                                                      : kSkillFamily;
            // Even distances from 72 mean this object and odd ones the stack object. Scope 75 is 3
            // away, so it reads a trait of the stack person.
            mine = (scope - kScopeMyMotiveCommodity) % 2 == 0;
            kind = family + index;
            if (!InFamily(kind, family))
                return RaiseTreeError(kErrAdRow);
        }
        // A kind of 0 is not an error for the two direct motive scopes and reads as 0. For this
        // object a wrong family is reported at once; for the stack object only after the object
        // and its type have been checked.
        const bool badMotive = kind != 0 && !InFamily(kind, kMotiveFamily);
        if (scope == kScopeMyMotive && badMotive)
            return RaiseTreeError(kErrAdRow);
        cXObject* owner = this;
        if (!mine && !(owner = GetStackObject()))
            return RaiseTreeError(kErrNoStackObjectData);
        // The motive scopes want a type-2 object; the others any person.
        const bool isPerson = scope == kScopeMyMotive || scope == kScopeStackMotive ? owner->GetType() == kTypePerson
                                                                                    : owner->IsPersonObject();
        if (!isPerson)
            return RaiseTreeError(kErrNotAPerson);
        if (scope == kScopeStackMotive && badMotive)
            return RaiseTreeError(kErrAdRow);
        // When the person lacks the commodity, the older motive scopes read 0 and scopes 72 to 77
        // raise an error.
        float* commodity = kind != 0 ? owner->GetCommodityRef(kind) : nullptr;
        if (!commodity && scope >= kScopeMyMotiveCommodity)
            return RaiseTreeError(kErrNoCommodity);
        // The caller gets the rounded number, 50 for 49.6, while floatRef gives the exact float
        // and its address. Ref stays null because there is no short cell, and InterpWriteValue
        // refuses all the motive scopes.
        value = commodity ? static_cast<short>(fround(*commodity)) : 0;
        if (floatRef)
            *floatRef = commodity;
        break;
    }
    default:
        return RaiseTreeError(kErrScope);
    }
    // Cases that leave the switch with a failed cell lookup end here, before out is written.
    if (result != kPrimTrue)
        return result;
    if (out)
        *out = value;
    return kPrimTrue;
}

// Stores a value in an operand. For the scopes stored through a cell, ref must come from an
// InterpValue call with the same scope and index, made just before, since the address can go
// stale. The data scopes and scope 52 do not need ref. Scopes not listed, such as literals and
// slots, raise kErrScope.
int cXObject::InterpWriteValue(short scope, short index, const short** ref, short value)
{
    switch (scope)
    {
    case kScopeData:
    case kScopeStackData:
    {
        cXObject* owner = this;
        if (scope == kScopeStackData && !(owner = GetStackObject()))
            return RaiseTreeError(kErrNoStackObject);
        if (!owner->ContainsData(index))
            return RaiseTreeError(kErrDataField);
        // The write goes through WriteVar instead of the address in ref, and ref is then updated
        // to the address WriteVar returns.
        short* written = owner->mData.WriteVar(index, value);
        if (ref)
            *ref = written;
        return kPrimTrue;
    }
    case kScopeMyRecordData:
    {
        // Through the record, which keeps what depends on the field.
        Neighbor* record = IsPersonObject() ? GetNeighbor() : nullptr;
        if (!record)
            return RaiseTreeError(kErrNotAPerson);
        // The index is passed on untranslated, and a refusal by the service raises the same error
        // as an index out of range.
        if (index < 0 || index > kLastRecordCell || !GetObjectTownServices().SetRecordPersonData(record, index, value))
            return RaiseTreeError(kErrPersonData);
        return kPrimTrue;
    }
    case kScopeGlobal:
    {
        if (!ref || !*ref)
            // The read-only globals take a write and keep their value.
            return kPrimTrue;
        if (index == cSimulator::kGlobalSelectedPerson)
        {
            cXObject* person = GetObjectFromID(value);
            if (!person)
                return RaiseTreeError(kErrNoSuchObject);
            if (person->GetType() != kTypePerson && !person->IsPerson())
                return RaiseTreeError(kErrNotAPerson);
            // Control passes to the person through the game's selection; the
            // global itself is not stored by this step.
            GetObjectWorldServices().SetSelectedPerson(person);
            return kPrimTrue;
        }
        // Stored by index through the simulator. Ref only served above to show that this global
        // has a cell.
        if (cSimulator* simulator = GetSimulator())
            simulator->SetGlobal(index, value);
        return kPrimTrue;
    }
    case kScopeAttributes:
    case kScopeStackAttributes:
    case kScopeSemiAttributes:
    case kScopeStackSemiAttributes:
    case kScopeTemps:
    case kScopeParams:
    case kScopeStackObjectID:
    case kScopeTempByTemp:
    case kScopeAdRange:
    case kScopeStackTemps:
    case kScopeStackAttrByParam:
    case kScopeLocals:
    case kScopeStackArrayByTemp:
    case kScopeAdPersonality:
    case kScopeAdMinimum:
    case kScopeTypeAttributes:
    case kScopeStackTypeAttributes:
    case kScopeStaticAttributes:
    case kScopeStackStaticAttributes:
    case kScopeStackSemiAttrByParam:
    case kScopeMyRawPersonData:
    case kScopeMyRawPersonDataByTemp:
    case kScopeStackRawPersonData:
    case kScopeStackRawPersonDataByTemp:
    case kScopeNeighborData:
    case kScopeNeighborhoodVar:
    case kScopeHouseholdStat:
    case kScopeMyPersonData:
    case kScopeStackPersonData:
    case kScopeMyPersonDataByTemp:
    case kScopeStackPersonDataByTemp:
    case kScopeMyRecordDataByTemp:
    case kScopeStackRecordData:
    case kScopeStackRecordDataByTemp:
    case kScopeStackPersonRecordRaw:
    case kScopeStackPersonRecordRawByTemp:
    case kScopeRecordAliasFirst:
    case kScopeRecordAliasFirst + 1:
    case kScopeRecordAliasFirst + 2:
    case kScopeRecordAliasFirst + 3:
    case kScopeRecordAliasFirst + 4:
    case kScopeRecordAliasLast:
        // A null ref means that InterpValue found no cell, as can happen with neighbor data or a
        // household statistic. Here that is an error, not a silent success as with globals.
        if (!ref || !*ref)
            return RaiseTreeError(kErrScope);
        *const_cast<short*>(*ref) = value;
        return kPrimTrue;
    default:
        return RaiseTreeError(kErrScope);
    }
}

// Unpacks one byte into a scope and index: 0 is this object's ID, 1 the stack object ID, 2 to 9
// temps 0 to 7, 10 to 17 locals 0 to 7, 18 to 25 parameters 0 to 7, and the rest literals. Each
// byte value has a meaning, so there is no error result. Either output pointer may be null.
void cXObject::GetShortComboValue(unsigned char packed, short* scope, short* index)
{
    short s = 0;
    short i = 0;
    if (packed == 0)
    {
        s = kScopeData;
        i = kFieldObjectID;
    }
    else if (packed == 1)
        s = kScopeStackObjectID;
    else if (packed <= 9)
    {
        s = kScopeTemps;
        i = static_cast<short>(packed - 2);
    }
    else if (packed <= 17)
    {
        s = kScopeLocals;
        i = static_cast<short>(packed - 10);
    }
    else if (packed <= 25)
    {
        s = kScopeParams;
        i = static_cast<short>(packed - 18);
    }
    else
    {
        s = kScopeLiteral;
        // Bytes 26 to 255 cover the literals -100 to 129, with 126 standing for 0.
        i = static_cast<short>(packed - 126);
    }
    if (scope)
        *scope = s;
    if (index)
        *index = i;
}

// A failed read gives 0, which the caller cannot tell from a stored 0, though InterpValue has
// raised the tree error by then.
short cXObject::GetValueFromShortOwnerCombo(unsigned char packed)
{
    short scope = 0;
    short index = 0;
    GetShortComboValue(packed, &scope, &index);
    short value = 0;
    return InterpValue(scope, index, nullptr, nullptr, &value, nullptr) == kPrimTrue ? value : 0;
}

void cXObject::SetValueInShortOwnerCombo(unsigned char packed, short value)
{
    short scope = 0;
    short index = 0;
    GetShortComboValue(packed, &scope, &index);
    const short* ref = nullptr;
    // The read comes first because it finds the cell that the write needs. A failure here has
    // already raised its error, so nothing is written. A literal passes this step without a cell,
    // and InterpWriteValue then refuses it.
    if (InterpValue(scope, index, &ref, nullptr, nullptr, nullptr) != kPrimTrue)
        return;
    InterpWriteValue(scope, index, &ref, value);
}
