/*
 * Keeps a process-wide catalogue of traits, read from a data table, and for each manager a short
 * list of the trait kinds it carries. InitData fills the catalogue, and look-ups by kind read it,
 * adding an empty entry for a kind not yet there. The list stores only kinds; conflict tests go
 * back to the catalogue for the details. So the catalogue should be loaded before traits are
 * added, since an entry without a row conflicts with nothing.
 */
#include "simulation/town/traits/TraitManager.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/registry/ObjectFolder.h"

#include <algorithm>
#include <unordered_map>

namespace Simulation
{

namespace
{

constexpr int kMaxTraits = 5;
// The age flags from baby up to the seventh: a record with none of them
// carries no traits.
constexpr unsigned int kTraitAgeMask = 0x7F;

// Process-wide, as the catalogue is: made on first use, gone at exit.
std::unordered_map<unsigned int, Trait>& Dictionary()
{
    static std::unordered_map<unsigned int, Trait> dictionary;
    return dictionary;
}

// Shared by all traits. While it is null, names and descriptions are null too.
TraitManager::TextSource gTextSource = nullptr;

bool IsTraitKind(unsigned int kind)
{
    return IsTrait(static_cast<CommodityKind>(kind));
}

bool IsUnavailable(unsigned int kind)
{
    return IsTraitUnavailable(static_cast<CommodityKind>(kind));
}

} // namespace

// ---------------------------------------------------------------- Trait

Trait::Trait(const TraitDataRow& row)
    : mHasRow(row.IsValid()), mKind(row.Kind()), mNameKey(row.U32(TraitDataRow::kNameKeyOffset)),
      mDescriptionKey(row.U32(TraitDataRow::kDescriptionKeyOffset)),
      mAgeVisible(row.U8(TraitDataRow::kAgeVisibleOffset)), mActiveTopic(row.I32(TraitDataRow::kActiveTopicOffset)),
      mLearnable(row.U8(TraitDataRow::kLearnableOffset) == 1), mIntimacy(row.I32(TraitDataRow::kIntimacyOffset)),
      mThumbnail(row.U32(TraitDataRow::kThumbnailOffset)),
      mThumbnailSmall(row.U32(TraitDataRow::kThumbnailSmallOffset)),
      mIncreased(row.U16(TraitDataRow::kIncreasedOffset)), mDecreased(row.U16(TraitDataRow::kDecreasedOffset))
{
    // The conflicts are copied into the trait, so later tests do not go back to the row.
    const VECTOR<unsigned int> conflicts = row.Conflicts();
    mConflicts.reserve(conflicts.size());
    for (unsigned int i = 0; i < conflicts.size(); ++i)
        mConflicts.push_back(conflicts[i]);
    for (int i = 0; i < TraitDataRow::kResourceCount; ++i)
    {
        // The names lie four bytes apart: i = 2 is read at kResourcesOffset + 8. Only the hashed
        // id is kept, with 0 for a missing name.
        const char* name = row.String(TraitDataRow::kResourcesOffset + 4 * static_cast<unsigned int>(i));
        mResources[i] = name ? EResourceManager::CalcId(name, true) : 0;
    }
}

const unsigned short* Trait::GetName() const
{
    return mHasRow && gTextSource ? gTextSource(mNameKey) : nullptr;
}

const unsigned short* Trait::GetDescription() const
{
    return mHasRow && gTextSource ? gTextSource(mDescriptionKey) : nullptr;
}

bool Trait::IsConflicting(const Trait& other) const
{
    // Looks only in this trait's own list, so the answer can depend on which of two traits is
    // asked. A trait without a row conflicts with nothing.
    if (!mHasRow)
        return false;
    return std::find(mConflicts.begin(), mConflicts.end(), other.GetCommodityKind()) != mConflicts.end();
}

// ---------------------------------------------------------------- dictionary

void TraitManager::InitData()
{
    const ObjectFolder* folder = GetObjectFolder();
    // Without an object folder a null table set is passed on.
    InitData(folder ? folder->GetObjectsDatabase() : nullptr);
}

// Adds to the catalogue and does not empty it first. A kind that already has its row keeps it on a
// second call, so ClearDictionary must come before loading changed data.
void TraitManager::InitData(const EQTableSet* tables)
{
    // Rows shorter than the layout, or reaching past the image, leave the
    // catalogue empty rather than half read.
    const ERQCheckedTable<TraitDataRow> table(tables);
    std::unordered_map<unsigned int, Trait>& dictionary = Dictionary();
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const TraitDataRow row = table[i];
        // The first row of a kind wins; an entry that a look-up made before
        // the table came holds no row and takes this one.
        const auto [entry, inserted] = dictionary.emplace(row.Kind(), Trait(row));
        if (!inserted && !entry->second.HasRow())
            entry->second = Trait(row);
    }
}

void TraitManager::ClearDictionary()
{
    // Ends the life of every Trait reference that GetTrait has handed out, so none may be held
    // across this call.
    Dictionary().clear();
}

void TraitManager::SetTextSource(TextSource source)
{
    gTextSource = source;
}

int TraitManager::GetMaxTraits(unsigned int ageFlags)
{
    // One matching flag is enough: 0x08 gives 5, while 0x80 alone lies outside the mask and gives
    // 0.
    return (ageFlags & kTraitAgeMask) != 0 ? kMaxTraits : 0;
}

const Trait& TraitManager::GetTrait(unsigned int kind)
{
    // The index operator adds an empty Trait for an unknown kind, so the reference is valid but
    // HasRow may be false. Later insertions do not move the entries, so references stay good until
    // the dictionary is cleared.
    return Dictionary()[kind];
}

// Adds the trait's bits to what the caller already has, so calling it for one trait after another
// gathers them all. The caller must set both masks first.
void TraitManager::AddSocialEffectiveness(unsigned int kind, unsigned short& increased, unsigned short& decreased)
{
    const Trait& trait = GetTrait(kind);
    increased = static_cast<unsigned short>(increased | trait.GetIncreasedEffectiveness());
    decreased = static_cast<unsigned short>(decreased | trait.GetDecreasedEffectiveness());
}

unsigned int TraitManager::GetRandomTraitKind()
{
    unsigned int kind = 0;
    // Draws again until the kind is available, so at least one of the kTraitCount kinds must be.
    do
        kind = TraitKind(Rand() % kTraitCount);
    while (IsUnavailable(kind));
    return kind;
}

const Trait& TraitManager::GetRandomTraitFromDictionary()
{
    // The draw is over the known kinds, not over the loaded entries, so the result may be a trait
    // without a row.
    return GetTrait(GetRandomTraitKind());
}

unsigned int TraitManager::GetDictionarySize()
{
    // Also counts the empty entries that look-ups have added, so it may exceed the number of
    // loaded rows.
    return static_cast<unsigned int>(Dictionary().size());
}

// ---------------------------------------------------------------- a list

bool TraitManager::HasTrait(unsigned int kind) const
{
    return std::find(mTraits.begin(), mTraits.end(), kind) != mTraits.end();
}

unsigned int TraitManager::GetTrait(int index) const
{
    // Takes a position in the list, while the overload for unsigned int takes a kind; the
    // argument's type decides which is called. A position outside the list gives 0.
    return index >= 0 && index < GetNumTraits() ? mTraits[static_cast<std::size_t>(index)] : 0;
}

// Asks each carried trait whether its list names the candidate. The position in ignore is skipped,
// so a trait about to give way does not block its successor; -1 skips none.
bool TraitManager::IsConflictingTrait(unsigned int kind, int ignore) const
{
    const Trait& candidate = GetTrait(kind);
    for (int i = 0; i < GetNumTraits(); ++i)
        if (i != ignore && GetTrait(mTraits[static_cast<std::size_t>(i)]).IsConflicting(candidate))
            return true;
    return false;
}

bool TraitManager::CanAddTrait(unsigned int kind, int ignore) const
{
    // Only the conflict test heeds ignore: a kind already in the list is refused even at that
    // position. The number of traits is not checked here, so callers must compare it with
    // GetMaxTraits.
    return IsTraitKind(kind) && !HasTrait(kind) && !IsConflictingTrait(kind, ignore) && !IsUnavailable(kind);
}

bool TraitManager::AddTrait(unsigned int kind)
{
    if (IsUnavailable(kind) || !CanAddTrait(kind, -1))
        return false;
    mTraits.push_back(kind);
    return true;
}

void TraitManager::RemoveTrait(unsigned int kind)
{
    // A kind that is not carried is ignored. The later traits move down one position, so stored
    // positions go stale.
    if (auto found = std::find(mTraits.begin(), mTraits.end(), kind); found != mTraits.end())
        mTraits.erase(found);
}

// Keeps the position: putting D at index 1 of A, B, C gives A, D, C. On false the list is as it
// was.
bool TraitManager::ReplaceTrait(unsigned int index, unsigned int kind)
{
    if (HasTrait(kind) || index >= mTraits.size())
        return false;
    const auto at = mTraits.begin() + static_cast<std::ptrdiff_t>(index);
    const unsigned int old = *at;
    // The old trait is taken out before the test so that its own conflicts cannot block the new
    // one. Erasing invalidates the iterator, so the position is worked out again for either
    // insertion below.
    mTraits.erase(at);
    if (!CanAddTrait(kind, -1))
    {
        mTraits.insert(mTraits.begin() + static_cast<std::ptrdiff_t>(index), old);
        return false;
    }
    mTraits.insert(mTraits.begin() + static_cast<std::ptrdiff_t>(index), kind);
    return true;
}

// Streams a one-byte count and then each kind as 32 bits, in list order; reading and writing must
// keep to the same layout.
void TraitManager::DoStream(ReconBuffer* stream, int)
{
    if (!stream || stream->Failed())
        return;
    // A signed byte: a list longer than 127 cannot be stored, and the
    // callers keep it at five.
    signed char count = static_cast<signed char>(std::min<std::size_t>(mTraits.size(), 127));
    stream->Recon8(&count);
    if (!stream->IsReading())
    {
        for (int i = 0; i < count; ++i)
            stream->Recon32(&mTraits[static_cast<std::size_t>(i)]);
        return;
    }
    // The count comes from the stream, so it is checked against four bytes per kind before a
    // vector is sized by it.
    if (stream->Failed() || !stream->CheckCount(count, 4))
        return;
    // Reads into a separate vector, so a stream that fails halfway leaves the present list whole.
    // The kinds are taken as stored, without the tests of CanAddTrait.
    std::vector<unsigned int> read(static_cast<std::size_t>(count));
    for (unsigned int& kind : read)
        stream->Recon32(&kind);
    if (!stream->Failed())
        mTraits = std::move(read);
}

} // namespace Simulation
