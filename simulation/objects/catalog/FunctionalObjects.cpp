// Objects offer numbered functions, each bound to an entry point of their
// function table: picking the object of a lot that serves a function best
// for the running object, and running the tree behind a function of the
// stack object.
#include "simulation/objects/catalog/FunctionalObjects.h"

#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/TreeWalkServices.h"

#include <vector>

namespace
{

// The running object's own data field that holds a candidate's score while its check tree runs, so
// that the tree can read and change it.
constexpr int kScoreScratchField = 66;
constexpr short kFixedScore = 50;
constexpr int kFieldDamage = 25;
constexpr int kNoEntry = -1;
// Score fields: none (the search finds nothing) and a fixed score.
constexpr int kNoScore = -2;
constexpr int kFixedScoreField = -1;

// A score field of zero or more is a data field read from the candidate; the negative values are
// the two markers above and must never reach GetData.
struct FunctionRow
{
    int entry;
    int scoreField;
};

// The position is the function number that trees pass in, so rows cannot be reordered or removed.
// Function 10, for example, runs entry 14 and is scored by data field 61, while function 13 holds
// its place without an entry.
constexpr FunctionRow kFunctions[] = {
    {18, 31},
    {19, 32},
    {20, 33},
    {21, 36},
    {22, kNoScore},
    {23, kNoScore},
    {24, 37},
    {25, 38},
    {26, kFixedScoreField},
    {27, kNoScore},
    {14, 61},
    {28, 39},
    {16, 64},
    {kNoEntry, kNoScore},
    {29, 15},
    {32, kFixedScoreField},
    {33, kNoScore},
};
constexpr int kFunctionCount = static_cast<int>(sizeof(kFunctions) / sizeof(kFunctions[0]));

// Gives null for a number outside the table, which both primitives answer with false rather than
// an error.
const FunctionRow* Function(int number)
{
    return number >= 0 && number < kFunctionCount ? &kFunctions[number] : nullptr;
}

} // namespace

// Null alone means there is no lot to search, and the caller's primitive ends false. Null with
// failed set means the operand naming the lot could not be evaluated, which the caller turns into
// a tree error.
LogicalLot* cXObject::GetLotToWorkOn(const FindFunctionalObjectParam& param, bool* failed)
{
    *failed = false;
    TreeWalkServices& walk = GetTreeWalkServices();
    switch (param.GetLotMode())
    {
    case 1:
        return walk.GetLotAt(GetLocationVec());
    case 2:
        // Only a person has a home lot.
        return IsPersonObject() ? walk.GetLogicalLotFromID(walk.GetHouseNumber(this)) : nullptr;
    case 3:
    {
        short id = 0;
        if (InterpValue(param.GetLotOwner(), param.GetLotData(), nullptr, nullptr, &id, nullptr) != kPrimTrue)
        {
            *failed = true;
            return nullptr;
        }
        return walk.IsValidLot(id) ? walk.GetLogicalLotFromID(id) : nullptr;
    }
    default:
        return nullptr;
    }
}

// Returns 0 for a candidate that must not be chosen and at least 1 for one that may be. The cheap
// refusals come first, and the check tree runs last because it needs the score already stored in
// this object's scratch field.
float cXObject::GetObjectScore(cXObject* candidate, int scoreField, ObjEntryPoint entry)
{
    if (candidate->GetData(kFieldDamage) > 0 || candidate->IsBurning())
        return 0.0f;
    if (candidate->GetTreeID(static_cast<int>(entry)) == 0)
        return 0.0f;
    // The fixed-score marker is -1, so it is tested before the value could serve as a field
    // number. Whatever the scratch field held before is overwritten for each candidate that gets
    // this far.
    SetData(kScoreScratchField, scoreField == kFixedScoreField ? kFixedScore : candidate->GetData(scoreField));
    if (GetData(kScoreScratchField) == 0)
        return 0.0f;
    ObjSelector* kind = candidate->GetSelector();
    if (const short check = kind ? kind->GetCheckTreeID(static_cast<int>(entry)) : 0; check != 0)
    {
        // The check tree receives the running object's first four temps as parameters; the
        // remaining values stay zero.
        short values[kTempCount] = {};
        for (int i = 0; i < 4; ++i)
            values[i] = GetTemp(i);
        if (!RunCheckTree(candidate->GetBehavior(), candidate->GetID(), check, values))
            return 0.0f;
        // The check tree may have rewritten the score.
        if (GetData(kScoreScratchField) == 0)
            return 0.0f;
    }
    // Levels count by their square, so up and down cost the same. With a score of 50, two levels
    // apart, a distance of 10 and a weight of 0.5, the result is 50 - (5 * 4 + 10) * 0.5 = 35.
    const float levels = static_cast<float>(candidate->GetLevel() - GetLevel());
    const float score = static_cast<float>(GetData(kScoreScratchField)) -
                        (5.0f * levels * levels + CalcShortDistance(candidate)) * gFunctionalScoreDistanceAttenuation;
    // The floor of 1 keeps a distant but usable candidate above the 0 that means refused, so it
    // can still win when nothing better is found.
    return score < 1.0f ? 1.0f : score;
}

cXObject* cXObject::GetBestObjectFromLot(LogicalLot* lot, int scoreField, ObjEntryPoint entry)
{
    TreeWalkServices& walk = GetTreeWalkServices();
    std::vector<const TreeWalkServices::ObjectList*> lists;
    walk.GetObjects(lot, lists);
    const bool person = IsPersonObject();
    cXObject* best = nullptr;
    float bestScore = 0.0f;
    for (const TreeWalkServices::ObjectList* list : lists)
        for (cXObject* candidate : *list)
        {
            // Reachability is asked only for a person, and before scoring, so no check tree runs
            // for a candidate the person cannot get to.
            if (!candidate || (person && !walk.IsObjectReachable(lot, this, candidate)))
                continue;
            const float score = GetObjectScore(candidate, scoreField, entry);
            // Ties keep the object met first.
            if (score > bestScore)
            {
                best = candidate;
                bestScore = score;
            }
        }
    return best;
}

int cXObject::TryFindFunctionalObject(StackElem* frame, XPrimParam* params)
{
    static const XPrimParam kZeros{};
    const FindFunctionalObjectParam param(params ? *params : kZeros);
    const FunctionRow* row = Function(param.GetFunction());
    // Numbers above 15 are refused here although the table goes on to 16; that last function can
    // only be called, not searched for.
    if (!row || param.GetFunction() > 15 || row->entry == kNoEntry || row->scoreField == kNoScore)
        return kPrimFalse;
    bool failed = false;
    LogicalLot* lot = GetLotToWorkOn(param, &failed);
    if (failed)
        return kPrimError;
    if (!lot)
        return kPrimFalse;
    cXObject* best = GetBestObjectFromLot(lot, row->scoreField, static_cast<ObjEntryPoint>(row->entry));
    if (!best)
        return kPrimFalse;
    // The stack object changes only on success. TryCallFunctionalTree reads the same field, so a
    // tree can find an object and then call its function.
    if (frame)
        frame->stackObject = best->GetID();
    return kPrimTrue;
}

int cXObject::TryCallFunctionalTree(StackElem* frame, XPrimParam* params)
{
    static const XPrimParam kZeros{};
    const CallFunctionalTreeParam param(params ? *params : kZeros);
    cXObject* target = frame ? GetObjectFromID(frame->stackObject) : nullptr;
    if (!target)
        return RaiseTreeError(kErrNoStackObjectData);
    const FunctionRow* row = Function(param.GetFunction());
    if (!row || row->entry == kNoEntry)
        return kPrimFalse;
    const short tree = target->GetTreeID(row->entry);
    short values[kTempCount] = {};
    // Without this flag both the check tree and the called tree are given zeros.
    if (param.GetPassInParam0())
        for (int i = 0; i < 4; ++i)
            values[i] = GetTemp(i);
    if (param.GetRunCheckTree())
    {
        ObjSelector* kind = target->GetSelector();
        if (const short check = kind ? kind->GetCheckTreeID(row->entry) : 0;
            check != 0 && !RunCheckTree(target->GetBehavior(), target->GetID(), check, values))
            return kPrimFalse;
    }
    if (tree == 0)
        return kPrimFalse;
    // A started tree reports continue instead of true, since its outcome is not known yet; false
    // means that it could not be started.
    return GosubObjectTree(target, values, tree, param.GetGosubFlag(), false) ? kPrimContinue : kPrimFalse;
}
