/*
 * Resolves small animation indexes into resource ids, where id 0 means none throughout. Lookups of
 * shared animations read one slot of the table set that InitSkillLookup fills and
 * DestroySkillLookup frees; while that set is absent, its slots read as 0. Object lookups load a
 * fresh table from the kind's namespace on each call and drop it on return. A lookup that answers
 * -1 for a given person has first raised the error on that person.
 */
#include "simulation/person/presentation/AnimationLookup.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationRecords.h"

GlobalSkillTables* GlobalSkillTables::sTables = nullptr;

namespace
{

// The kind tables sit at this resource id plus their index.
constexpr short kFirstKindTable = 129;
// Added to kFirstKindTable, this is resource 129 + 5 = 134.
constexpr int kSocialTable = 5;
constexpr int kPassiveInfluenceTable = 0;
// Stands in for the person type when there is no person; GetMiscSkillTableForType sends 4 to its
// default slot, kMiscOther.
constexpr int kTavTypeWithoutPerson = 4;

KindAnimTables s_defaultKindTables;
KindAnimTables* s_kindTables = &s_defaultKindTables;

// A null table counts as an empty one, so callers can pass on a failed load without checking it.
unsigned int Entry(const AnimTable* table, int index)
{
    return table ? table->GetEntry(index) : 0;
}

unsigned int SlotEntry(int slot, int index)
{
    return GlobalSkillTables::sTables ? Entry(GlobalSkillTables::sTables->Get(slot), index) : 0;
}

// A lookup of one global slot: without a person anything found will do.
int SlotLookup(cXPerson* person, int slot, const char* group, int index, AnimRef& out)
{
    out.id = SlotEntry(slot, index);
    // With no person a miss still answers 1 and leaves id 0, so such callers have to look at
    // out.id themselves.
    if (person && out.id == 0)
    {
        ReportMissingAnimation(person, group, index);
        return -1;
    }
    return 1;
}

} // namespace

GlobalSkillTables::GlobalSkillTables()
{
    // Filling every slot lets InitSkillLookup call Load through Get without a null check.
    for (std::unique_ptr<AnimTable>& table : mTables)
        table.reset(AnimTable::CreateInstance());
}

void GlobalSkillTables::Set(int slot, std::unique_ptr<AnimTable> table)
{
    // For a slot outside 0 to 15 nothing is stored, and the table passed in is destroyed on
    // return.
    if (slot >= 0 && slot < kSlots)
        mTables[slot] = std::move(table);
}

void InitSkillLookup()
{
    // Freeing the old set first makes a repeated call start from empty tables without a leak.
    // Table pointers taken from the earlier set dangle afterwards.
    DestroySkillLookup();
    GlobalSkillTables::sTables = new GlobalSkillTables;
    const ObjectFolder* folder = GetObjectFolder();
    const unsigned int ns = folder ? folder->GetGlobNamespaceID() : kNoObjectFile;
    static constexpr struct
    {
        short id;
        int slot;
    } kLoads[] = {
        {150, GlobalSkillTables::kStandardShared}, {152, GlobalSkillTables::kStandardMale},
        {153, GlobalSkillTables::kStandardFemale}, {170, GlobalSkillTables::kStandardElder},
        {151, GlobalSkillTables::kStandardChild},  {130, GlobalSkillTables::kPersonStock},
        {156, GlobalSkillTables::kMiscOther},      {157, GlobalSkillTables::kMiscType1},
    };
    // The result of Load is not looked at, so one failed table does not stop the rest. Slots not
    // listed, such as kGlobal and kStandardBuddy, keep the constructor's empty tables here.
    for (const auto& load : kLoads)
        GlobalSkillTables::sTables->Get(load.slot)->Load(ns, load.id);
}

void DestroySkillLookup()
{
    delete GlobalSkillTables::sTables;
    // Clearing the pointer is what makes later lookups read 0 rather than touch freed tables.
    GlobalSkillTables::sTables = nullptr;
}

AnimTable* GetMiscSkillTableForType(int tavType)
{
    GlobalSkillTables* tables = GlobalSkillTables::sTables;
    if (!tables)
        return nullptr;
    // Types 0, 1 and 6 have slots of their own; any other value shares kMiscOther.
    switch (tavType)
    {
    case 0:
        return tables->Get(GlobalSkillTables::kMiscType0);
    case 1:
        return tables->Get(GlobalSkillTables::kMiscType1);
    case 6:
        return tables->Get(GlobalSkillTables::kMiscType6);
    default:
        return tables->Get(GlobalSkillTables::kMiscOther);
    }
}

// Tries the table for the person's age or kind first, then the one for the sex, then the shared
// one. It answers 1 in every case and raises no error, so a miss shows only as id 0.
int GetStdAnimRef(cXPerson* person, int index, AnimRef& out)
{
    out.id = 0;
    if (!person)
        return 1;
    // A child's miss ends here with id 0; it does not fall back to the adult tables.
    if (person->IsChild())
    {
        out.id = SlotEntry(GlobalSkillTables::kStandardChild, index);
        return 1;
    }
    // An elder without an entry of its own leaves this chain and goes on to the male or female
    // table below.
    if (person->IsElder())
    {
        out.id = SlotEntry(GlobalSkillTables::kStandardElder, index);
        if (out.id != 0)
            return 1;
    }
    else if (person->IsTavBuddy())
    {
        out.id = SlotEntry(GlobalSkillTables::kStandardBuddy, index);
        if (out.id == 0)
        {
            // The substitute is a global record whose id is worked out again from the name on each
            // miss; the whole record is then copied, not just the id.
            sHackedAnimRef.id = EResourceManager::CalcId("O_MAGICGNOME_IDLE", true);
            out = sHackedAnimRef;
        }
        return 1;
    }
    else if (person->IsBaby())
        return 1;
    const bool female = !person->IsMale();
    // For a woman and index 12 this reads slot 2, and if that holds 0, slot 0.
    out.id = SlotEntry(female ? GlobalSkillTables::kStandardFemale : GlobalSkillTables::kStandardMale, index);
    if (out.id == 0)
        out.id = SlotEntry(GlobalSkillTables::kStandardShared, index);
    return 1;
}

int GetMiscAnimRef(cXPerson* person, int index, AnimRef& out)
{
    out.id = Entry(GetMiscSkillTableForType(person ? person->GetTavType() : kTavTypeWithoutPerson), index);
    if (person && out.id == 0)
    {
        ReportMissingAnimation(person, "misc", index);
        return -1;
    }
    return 1;
}

int GetPersonStockAnimRef(cXPerson* person, int index, AnimRef& out)
{
    return SlotLookup(person, GlobalSkillTables::kPersonStock, "pers", index, out);
}

int GetGlobalAnimRef(cXPerson* person, int index, AnimRef& out)
{
    return SlotLookup(person, GlobalSkillTables::kGlobal, "glob", index, out);
}

// Tries the social set when asked to, then the kind's own table, then its semi-global one. The
// tables are loaded for this call only, so nothing may keep a pointer to them.
int GetObjectAnimRef(cXObject* object, cXPerson* person, int index, bool useSocialSet, AnimRef& out)
{
    out.id = 0;
    ObjSelector* kind = object ? object->GetSelector() : nullptr;
    KindAnimTables& kindTables = KindAnimTables::Get();
    // A social request for an object other than the interaction's stack object skips this block
    // and is treated as an ordinary one.
    if (useSocialSet && person && object && object == person->GetCurrentInteractionStackObject())
    {
        auto* partner = PersonCast(person->GetCurrentAction()->GetIconObject());
        // A missing partner or kind leaves the table null, which gives set id 0 and then no set.
        // The return below thus also guards the later use of partner.
        std::unique_ptr<AnimTable> social =
            partner && kind ? kindTables.GetAnimTable(kind, kSocialTable, false) : nullptr;
        const unsigned int setId = Entry(social.get(), index);
        const SocialAnimationSet* set = setId != 0 ? SocialAnimationSetManager::Get().GetRef(setId) : nullptr;
        if (!set)
        {
            ReportMissingAnimation(object, person, social.get(), index);
            return -1;
        }
        // The key depends on who asks: person type 1 with partner type 6 gives 1 * 8 + 6 = 14,
        // while the reverse gives 49.
        const auto key = static_cast<unsigned char>((person->GetTavType() * 8 + partner->GetTavType()) & 0xFF);
        // The first entry with the key wins. Without a match the ordinary lookup below takes over.
        for (const auto& [entryKey, animation] : set->entries)
            if (entryKey == key)
            {
                out = animation;
                return 1;
            }
    }
    const int tableIndex = ObjSelector::GetNewAnimTableIndex(person ? person->GetTavType() : kTavTypeWithoutPerson);
    std::unique_ptr<AnimTable> own = kind ? kindTables.GetAnimTable(kind, tableIndex, false) : nullptr;
    out.id = Entry(own.get(), index);
    // The semi-global file is tried both when the kind's own table is missing and when its entry
    // is 0.
    if (out.id == 0 && kind)
    {
        std::unique_ptr<AnimTable> semi = kindTables.GetAnimTable(kind, tableIndex, true);
        out.id = Entry(semi.get(), index);
    }
    if (out.id != 0)
        return 1;
    ReportMissingAnimation(object, person, own.get(), index);
    return -1;
}

// Takes no person, so a miss raises no error, and the semi-global file is not tried.
int GetObjectAnimRefPassiveInfluence(cXObject* object, int index, AnimRef& out)
{
    ObjSelector* kind = object ? object->GetSelector() : nullptr;
    std::unique_ptr<AnimTable> table =
        kind ? KindAnimTables::Get().GetAnimTable(kind, kPassiveInfluenceTable, false) : nullptr;
    out.id = Entry(table.get(), index);
    return out.id != 0 ? 1 : -1;
}

int resolveSkillForPassiveInfluence(cXObject* object, StackElem* element, const AnimateNewParam* operands, AnimRef& out)
{
    out.id = 0;
    int index = operands->GetAnimIndex();
    // The operand is then a position in the frame's parameters: with operand 2 and parameters 10,
    // 11, 57 the animation index becomes 57.
    if (operands->GetUsesStackVar())
    {
        // The parameter the operands name must be one of the frame's.
        if (!element || !element->params || index < 0 || index >= element->GetNbParams())
            return -1;
        index = element->params[index];
    }
    // A source outside 0 to 3 keeps this 1 and id 0, so success alone does not promise an
    // animation.
    int result = 1;
    switch (operands->GetSource())
    {
    case 0:
        result = GetObjectAnimRefPassiveInfluence(object, index, out);
        break;
    case 1:
        // Passing no person keeps this lookup and the next two from raising an error or answering
        // -1; only the object source can fail.
        result = GetGlobalAnimRef(nullptr, index, out);
        break;
    case 2:
        result = GetPersonStockAnimRef(nullptr, index, out);
        break;
    case 3:
        result = GetMiscAnimRef(nullptr, index, out);
        break;
    default:
        break;
    }
    return result == -1 ? -1 : 1;
}

void ReportMissingAnimation(cXPerson* person, const char*, int)
{
    if (!person)
        return;
    person->SetError(kErrMissingAnimation);
    person->Error(kErrMissingAnimation);
}

void ReportMissingAnimation(cXObject*, cXPerson* person, AnimTable*, int index)
{
    ReportMissingAnimation(person, nullptr, index);
}

// The kind must not be null. The caller owns the table, and a non-zero result from Load counts as
// no table.
std::unique_ptr<AnimTable> KindAnimTables::GetAnimTable(ObjSelector* kind, int index, bool semiGlobal)
{
    const unsigned int ns = semiGlobal ? kind->mSemiGlobalNamespace : kind->mNamespace;
    if (ns == kNoObjectFile)
        return nullptr;
    std::unique_ptr<AnimTable> table(AnimTable::CreateInstance());
    if (table->Load(ns, static_cast<short>(kFirstKindTable + index)) != 0)
        return nullptr;
    return table;
}

KindAnimTables& KindAnimTables::Get()
{
    return *s_kindTables;
}

void KindAnimTables::Set(KindAnimTables* tables)
{
    // The pointer is borrowed: the installed object must stay alive until another call replaces
    // it.
    s_kindTables = tables ? tables : &s_defaultKindTables;
}
