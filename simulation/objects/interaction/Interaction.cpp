/*
 * Builds, copies, names, saves and scores a queued request, and reports its completion to the
 * person's wishes. Naming and scoring rest on GetEntry, which looks the tree table entry up anew
 * from the object and entry index on each call. The display name is built lazily, and a flag marks
 * it as changed until GetName is called. The locals are a heap block owned by the interaction,
 * allocated and freed through SetLocalVars. Interactions share the last id and the completion map;
 * the map must be filled by InitWishAndOpportunityCompletionTable before an object lookup can find
 * anything.
 */
#include "simulation/objects/interaction/Interaction.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/common/ScratchList.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The highest id handed out or streamed. SetUniqueID increments before it assigns, so the first id
// is 1 and 0 can mean no id. Streaming a record with id 40 while this is 12 raises it to 40, and
// the next id is 41.
unsigned int Interaction::sLastUniqueID = 0;
std::map<std::pair<unsigned int, short>, Interaction::CompletionEntry> Interaction::objectCompletionList;

// Sorted by social number; the zero row closes the table.
const Interaction::SocialRow Interaction::socialTable[kSocialRows] = {
    {5, {{0, 0, 0x497C, 0}}},   {11, {{0, 0, 0x5E5D, 0}}},  {22, {{0, 0, 0x000D, 0}}},  {26, {{0, 0, 0x63EA, 0}}},
    {27, {{0, 0, 0xEC28, 0}}},  {37, {{0, 0, 0xBD8D, 0}}},  {38, {{0, 0, 0xBD8D, 0}}},  {46, {{0, 0, 0xBD8D, 0}}},
    {47, {{0, 0, 0xBD8D, 0}}},  {51, {{0, 0, 0xE02B, 0}}},  {58, {{0, 0, 0xEE28, 0}}},  {59, {{0, 0, 0xB1AD, 0}}},
    {72, {{0, 0, 0xBDB8, 0}}},  {73, {{0, 0, 0x9CE7, 0}}},  {74, {{0, 0, 0xC970, 0}}},  {108, {{0, 0, 0x972D, 0}}},
    {119, {{0, 0, 0x3771, 0}}}, {121, {{0, 0, 0x6894, 0}}}, {124, {{0, 0, 0xAA12, 0}}}, {126, {{0, 0, 0x1AA4, 0}}},
    {129, {{0, 0, 0x3189, 0}}}, {176, {{0, 0, 0xEAF0, 0}}}, {177, {{0, 0, 0x32E7, 0}}}, {179, {{0, 0, 0xFEE6, 0}}},
    {194, {{0, 0, 0xAEDA, 0}}}, {201, {{0, 0, 0x59D0, 0}}}, {203, {{0, 0, 0xC4D4, 0}}}, {205, {{0, 0, 0x4E9D, 0}}},
    {207, {{0, 0, 0x9872, 0}}}, {208, {{0, 0, 0x9872, 0}}}, {209, {{0, 0, 0xD9BE, 0}}}, {224, {{0, 0, 0x577A, 0}}},
    {229, {{0, 0, 0xE913, 0}}}, {231, {{0, 0, 0xC358, 0}}}, {233, {{0, 0, 0x4B14, 0}}}, {234, {{0, 0, 0x4B14, 0}}},
    {235, {{0, 0, 0x4B14, 0}}}, {236, {{0, 0, 0x4B14, 0}}}, {237, {{0, 0, 0x4B14, 0}}}, {238, {{0, 0, 0x4B14, 0}}},
    {239, {{0, 0, 0x4B14, 0}}}, {240, {{0, 0, 0x4B14, 0}}}, {241, {{0, 0, 0x4B14, 0}}}, {242, {{0, 0, 0x4B14, 0}}},
    {243, {{0, 0, 0x4B14, 0}}}, {244, {{0, 0, 0x4B14, 0}}}, {245, {{0, 0, 0x4B14, 0}}}, {246, {{0, 0, 0x4B14, 0}}},
    {253, {{0, 0, 0xA5FC, 0}}}, {260, {{0, 0, 0x41DB, 0}}}, {265, {{0, 0, 0xCD69, 0}}}, {267, {{0, 0, 0xE778, 0}}},
    {268, {{0, 0, 0xAC0A, 0}}}, {307, {{0, 0, 0x2EF5, 0}}}, {308, {{0, 0, 0x282E, 0}}}, {309, {{0, 0, 0xE6A3, 0}}},
    {311, {{0, 0, 0x9385, 0}}}, {316, {{0, 0, 0xB5B3, 0}}}, {321, {{0, 0, 0xFC56, 0}}}, {329, {{0, 0, 0xD505, 0}}},
    {345, {{0, 0, 0xF1A5, 0}}}, {359, {{0, 0, 0x9544, 0}}}, {0, {{0, 0, 0x0000, 0}}},
};

// Closed by a row whose tree is 0.
const Interaction::ObjectRow Interaction::objTable[] = {
    {0x75A50996u, 4103, {{0, 0, 0, 0}}},
    {0, 0, {{0, 0, 0, 0}}},
};

namespace
{

const unsigned short kDebugMark[] = {'*', 0};
const unsigned short kUnknownName[] = {'?', '?', '?', 0};

// An object reference in a save record, through the registry: the id, 0
// for none; an id that names no registered object, a failed read, or for a
// person an object that is not one, reads as none.
void ReconReference(ReconBuffer* buffer, cXObject** object, bool person)
{
    if (ObjectModule* registry = ObjectModule::Get())
    {
        if (person)
            registry->DoReconPerson(buffer, object);
        else
            registry->DoReconObject(buffer, object);
        return;
    }
    // Without a registry the id is still streamed, so the fields after it keep their place in the
    // record. No object can be found from it, so a read gives null.
    short id = *object ? (*object)->GetID() : 0;
    buffer->Recon16(&id);
    if (buffer->IsReading())
        *object = nullptr;
}

void ReconPacked(ReconBuffer* buffer, int* value)
{
    buffer->ReconCmprInt(value, &scheme32);
}

} // namespace

Interaction::Interaction() = default;

Interaction::Interaction(cXObject* person, cXObject* object, int entry, int priority)
    : mpPerson(person), mpObject(object), mpIconObject(object), mEntryIndex(entry), mPriority(priority)
{
    // The object and entry index are already set by the initialiser list, which GetEntry depends
    // on. When no entry is found, the attenuation, action tree and flags keep their zero defaults.
    if (const ITreeTableEntry* found = GetEntry())
    {
        // Without a person the visitor's value applies.
        mAttenuation = found->GetAttenuationValue(person == nullptr || person->IsVisitorTo(object));
        mActionTree = static_cast<short>(found->GetActionTreeID());
        SetFlag(kFlagAutoFirstSelect, found->GetAutoFirstSelect());
        SetFlag(kFlagMustRun, found->GetMustRun());
        SetFlag(kFlagShowSlidingBar, found->GetShowSlidingBar());
        SetFlag(kFlagShowIconProgress, found->GetShowIconProgress());
    }
}

// Starts from the leader's icon, entry index and flags, then switches to the join entry that the
// leader's entry names in the same tree table. If there is no such entry the object stays null, so
// GetEntry gives null even though the leader's index was copied.
Interaction::Interaction(cXObject* joiner, cXObject* leader) : mpPerson(joiner), mPriority(kJoinPriority)
{
    const Interaction* action = leader ? leader->GetCurrentAction() : nullptr;
    if (action)
    {
        mpIconObject = action->mpIconObject;
        mEntryIndex = action->mEntryIndex;
        mFlags = action->mFlags;
    }
    // Must follow the copy of the leader's flags, which would overwrite the join bit. The bits
    // cleared next describe the leader's own request and must not carry over.
    SetJoin(true);
    mFlags &= ~(kFlagAutoFirstSelect | kFlagContinuation | kFlagChecked);
    // A non-null entry proves that the action has an object with a selector, so the next step
    // dereferences both without a test.
    const ITreeTableEntry* entry = action ? action->GetEntry() : nullptr;
    ITreeTable* table = entry ? action->mpObject->GetSelector()->mTreeTable.Get() : nullptr;
    // A negative join index means that the entry offers no join.
    const ITreeTableEntry* join =
        table && entry->GetJoinIndex() >= 0 ? table->GetEntryByIndex(entry->GetJoinIndex()) : nullptr;
    if (join)
    {
        mpObject = action->mpObject;
        mEntryIndex = entry->GetJoinIndex();
        if (const unsigned short* text = join->GetName(false))
            mName = BString2(text);
        mAttenuation = join->GetAttenuationValue(joiner && joiner->IsVisitorTo(mpObject));
        SetFlag(kFlagAutoFirstSelect, join->GetAutoFirstSelect());
        mActionTree = static_cast<short>(join->GetActionTreeID());
    }
    if (!mpObject)
        mName = BString2(kUnknownName);
}

Interaction::Interaction(const Interaction& other)
{
    // The member defaults have already run, so CopyFrom finds null locals and has nothing to free.
    CopyFrom(other);
}

Interaction& Interaction::operator=(const Interaction& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

Interaction::~Interaction()
{
    SetLocalVars(nullptr, 0);
}

// Object pointers are shared with the source, while the locals get a block of their own. The
// unique id is copied too, so a copy counts as the same request until SetUniqueID is called on it.
void Interaction::CopyFrom(const Interaction& other)
{
    mName = other.mName;
    mValue = other.mValue;
    mpPerson = other.mpPerson;
    mpObject = other.mpObject;
    mpIconObject = other.mpIconObject;
    mEntryIndex = other.mEntryIndex;
    std::copy(std::begin(other.mStackArgs), std::end(other.mStackArgs), mStackArgs);
    mShaderIcon = other.mShaderIcon;
    mQueueIcon = other.mQueueIcon;
    SetLocalVars(other.mpLocals, other.mLocalCount);
    mPriority = other.mPriority;
    mAttenuation = other.mAttenuation;
    mUniqueID = other.mUniqueID;
    mFlags = other.mFlags;
    mActionTree = other.mActionTree;
}

void Interaction::SetStackVars(const short* values)
{
    // Null leaves the present arguments as they are; otherwise the caller must supply all four
    // values.
    if (values)
        std::copy(values, values + kStackArgs, mStackArgs);
}

// Replaces the locals; null values or a count of zero or less just release them, which is how the
// destructor uses it. The old block is freed before the values are read, so they must not point
// into this interaction's own locals. The self-assignment test in operator= keeps that rule.
void Interaction::SetLocalVars(const short* values, int n)
{
    if (mpLocals)
        MainHeap()->Free(mpLocals);
    mpLocals = nullptr;
    mLocalCount = 0;
    if (!values || n <= 0)
        return;
    // Room for n values rounded the way the block size always was.
    const auto bytes = static_cast<unsigned long>(((n + 3) * 2) & ~7);
    // The size is a multiple of 8 that holds n shorts: n = 3 or 4 gives 8 bytes, n = 5 gives 16.
    mpLocals = static_cast<short*>(MainHeap()->MallocWrapper(bytes, 0));
    if (!mpLocals)
        return;
    // Set after the allocation has succeeded, so a failed one leaves a count of 0 beside the null
    // pointer.
    mLocalCount = n;
    std::memcpy(mpLocals, values, static_cast<std::size_t>(n) * sizeof(short));
}

ITreeTableEntry* Interaction::GetEntry() const
{
    if (!mpObject || mEntryIndex == -1 || !mpObject->GetSelector())
        return nullptr;
    ITreeTable* table = mpObject->GetSelector()->mTreeTable.Get();
    return table ? table->GetEntryByIndex(mEntryIndex) : nullptr;
}

// Without an entry the name is left untouched. RefreshName erases it beforehand, so there it ends
// up empty.
void Interaction::BuildName(bool gendered)
{
    const ITreeTableEntry* entry = GetEntry();
    if (!entry)
        return;
    BString2 name;
    if (entry->GetDebugOnly())
        name = kDebugMark;
    if (const unsigned short* text = entry->GetName(gendered))
        name.append(text, string_wchar_baggage::length(text));
    mName = name;
}

const BString2& Interaction::GetName(bool gendered)
{
    if (mName.length() == 0)
        BuildName(gendered);
    // Fetching the name acknowledges the change, which lets the next unforced RefreshName rebuild
    // it. The gender matters only when the name has to be built here; a name already held is
    // returned as it is.
    SetNameChanged(false);
    return mName;
}

void Interaction::RefreshName(bool gendered, bool force)
{
    // A change not yet fetched through GetName is kept, so a name given by SetName is not
    // overwritten before it has been used. Force skips this.
    if (GetNameChanged() && !force)
        return;
    mName.erase();
    BuildName(gendered);
    SetNameChanged(true);
}

void Interaction::SetName(const BString2& name)
{
    mName = name;
    SetNameChanged(true);
}

// The same calls read and write, so their order is the record's layout and a change to it breaks
// existing saves. The name, value, custom icon ids and locals are not part of the record.
void Interaction::DoStream(ReconBuffer* buffer, int version)
{
    int join = IsJoin() ? 1 : 0;
    if (version < kVersionJoinInFlags)
        ReconPacked(buffer, &join);
    buffer->Recon32(&mUniqueID);
    ReconReference(buffer, &mpPerson, true);
    ReconReference(buffer, &mpObject, false);
    ReconReference(buffer, &mpIconObject, false);
    ReconPacked(buffer, &mEntryIndex);
    buffer->Recon16(mStackArgs, kStackArgs);
    ReconPacked(buffer, &mPriority);
    buffer->Recon16(&mActionTree);
    unsigned int bits = 0;
    // The float travels as its raw 32 bits; on reading, this first copy is replaced by the
    // streamed bits and copied back below.
    std::memcpy(&bits, &mAttenuation, sizeof bits);
    buffer->Recon32(&bits);
    int flags = static_cast<int>(mFlags);
    ReconPacked(buffer, &flags);
    if (buffer->IsReading())
    {
        std::memcpy(&mAttenuation, &bits, sizeof bits);
        mFlags = static_cast<unsigned int>(flags);
        // Comes after the flags are assigned, because the older record's separate field decides
        // the join bit whatever the flags held.
        if (version < kVersionJoinInFlags)
            SetJoin(join == 1);
    }
    // Ids stay unique across a save and a load.
    if (mUniqueID > sLastUniqueID)
        sLastUniqueID = mUniqueID;
}

float Interaction::ScoreInteraction(cXObject* person, unsigned int ad) const
{
    const ITreeTableEntry* entry = GetEntry();
    const int adNumber = static_cast<int>(ad);
    // Zero means that the old index maps to no commodity. The number itself is then the key, but
    // the score stays 0 because the trait doubling below has nothing to multiply.
    const int kind = GetObjectDataServices().GetCommodityKindFromOldIndex(adNumber);
    // The entries key their ads by commodity kind.
    const int key = kind != 0 ? kind : adNumber;
    if (!entry || !person || !entry->ContainsAd(key))
        return 0.0f;
    if (person->IsVisitorTo(mpObject) && !entry->GetAvailableToVisitors())
        return 0.0f;
    float score = 0.0f;
    if (kind != 0)
    {
        const ITreeTableAd* advert = entry->GetAd(kind);
        const float advertised = advert ? static_cast<float>(advert->GetMax()) : 0.0f;
        // Each trait the entry also advertises doubles this sum. An advert of 10 with a desire of
        // 5 gives 15, and two matching traits raise it to 60.
        score = advertised + person->GetCommodityDesire(kind, advertised);
    }
    ScratchList<int> traits;
    person->GetTraits(*traits);
    for (int trait : *traits)
    {
        if (entry->ContainsAd(trait))
            score *= 2.0f;
    }
    return score;
}

void Interaction::InitWishAndOpportunityCompletionTable()
{
    // Clearing first makes a repeated call rebuild the map. For rows with the same object and
    // tree, emplace keeps the earlier one.
    objectCompletionList.clear();
    for (const ObjectRow* row = objTable; row->tree != 0; ++row)
        objectCompletionList.emplace(std::make_pair(row->guid, row->tree), row->entry);
}

const Interaction::CompletionEntry* Interaction::FindSocialCompletion(short social)
{
    // The closing zero row is out of order; the search covers the sorted
    // rows, where the zero row's empty entry would send nothing anyway.
    const SocialRow* begin = socialTable;
    const SocialRow* end = socialTable + kSocialRows - 1;
    // Gives the first row not below the number, which need not be a match: 10 lands on the row for
    // 11 and yields null, and 400 lands on the end, which must be tested before the row is read.
    const SocialRow* found =
        std::lower_bound(begin, end, social, [](const SocialRow& row, short key) { return row.social < key; });
    return found != end && found->social == social ? &found->entry : nullptr;
}

const Interaction::CompletionEntry* Interaction::FindObjectCompletion(unsigned int guid, short tree)
{
    auto found = objectCompletionList.find(std::make_pair(guid, tree));
    return found == objectCompletionList.end() ? nullptr : &found->second;
}

// Picks the completion entry by the kind of object: a person is looked up by social number,
// anything else by GUID and action tree. Social 5 sends event 0x497C with the target's person
// record id and generic false; an object's event goes out with 0 and generic true.
int Interaction::WishAndOpportunityCompletion() const
{
    const CompletionEntry* entry = nullptr;
    short param = 0;
    bool generic = false;
    if (mpObject && mpObject->IsPersonObject())
    {
        // A social: its number is the first argument, its target the object.
        entry = FindSocialCompletion(mStackArgs[0]);
        param = mpObject->GetPersonRecordID();
    }
    else if (mpObject)
    {
        entry = FindObjectCompletion(mpObject->GetGUID(), mActionTree);
        generic = true;
    }
    // An event id of 0 means there is nothing to report. The result is 1 whether or not a wish was
    // notified.
    if (entry && entry->GetEventID() != 0 && mpPerson)
        mpPerson->NotifyWish(entry->GetEventID(), param, generic);
    return 1;
}
