// Money changing hands: a tree tests whether a household can pay an amount,
// and takes it or adds it.
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectTownServices.h"

namespace
{

enum BudgetError : short
{
    kErrNoPersonRecord = 56,
    kErrNoHousehold = 122,
};

enum BudgetFlag : unsigned short
{
    kBudgetTestOnly = 0x1,
    kBudgetAdd = 0x2,
    kBudgetRecordById = 0x4,
};

} // namespace

// Resolves the amount, finds the household's funds and tests them before anything is written, so
// each refusal or error leaves the funds as they were.
int cXObject::TryBudget(StackElem* frame, XPrimParam* params)
{
    static const XPrimParam kZeros{};
    const XPrimParam& block = params ? *params : kZeros;
    short amount = 0;
    if (InterpValue(block.GetSByte(0), block.GetShort(1), nullptr, nullptr, &amount, nullptr) != kPrimTrue)
        return kPrimError;
    const unsigned short flags = static_cast<unsigned short>(block.GetShort(2));
    ObjectTownServices& town = GetObjectTownServices();
    Neighbor* record = nullptr;
    if (flags & kBudgetRecordById)
    {
        // Here the stack object word is taken as a person ID, so the person needs no object; the
        // other branch needs a person object on the stack.
        record = town.GetRecordByPersonID(frame ? frame->stackObject : 0);
        if (!record)
            return RaiseTreeError(kErrNoPersonRecord);
    }
    else
    {
        cXObject* payer = GetStackObject();
        if (!payer)
            return RaiseTreeError(kErrNoStackObjectData);
        if (!payer->IsPersonObject())
            return RaiseTreeError(kErrNotAPerson);
        record = payer->GetNeighbor();
        if (!record)
            return RaiseTreeError(kErrNoPersonRecord);
    }
    int funds = 0;
    if (!town.GetRecordFunds(record, &funds))
        return RaiseTreeError(kErrNoHousehold);
    const int change = (flags & kBudgetAdd) ? amount : -amount;
    // The wider type keeps the sum itself from overflowing an int.
    const long long after = static_cast<long long>(funds) + change;
    // Funds of 100 and an amount of 150 give -50 and are refused. A positive change passes even if
    // the household stays in debt: -50 plus 20 is stored as -30.
    if (change <= 0 && after < 0)
        return kPrimFalse;
    if ((flags & kBudgetTestOnly) == 0)
        town.SetRecordFunds(record, static_cast<int>(after));
    return kPrimTrue;
}
