// The trait catalogue and a trait list. A trait is a personality feature
// (commodity kind 0x11000000 + n); the catalogue comes from the objects
// database's "TraitData" table, read once at start-up into a process-wide
// dictionary. A TraitManager is the small, copyable list of traits a
// description record carries (the tav maker, genetics, new persons); the
// traits a living person holds are commodities of its commodity manager,
// which asks this catalogue for names and conflicts.
//
// It lives with the town's records because the description record holds
// one; the life subsystem fills in the services that need the persons.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

#include <vector>

class EQTableSet;
class ReconBuffer;

namespace Simulation
{

// The layout of a "TraitData" row; its writer, dumper and tests take their
// offsets from here.
struct TraitDataRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "TraitData";
    static constexpr unsigned int kSize = 120;
    static constexpr unsigned int kKindOffset = 0;
    static constexpr unsigned int kNameKeyOffset = 4;
    static constexpr unsigned int kDescriptionKeyOffset = 8;
    static constexpr unsigned int kAgeVisibleOffset = 12;
    static constexpr unsigned int kConflictsOffset = 16;
    static constexpr unsigned int kResourcesOffset = 20;
    static constexpr int kResourceCount = 8;
    static constexpr unsigned int kActiveTopicOffset = 52;
    static constexpr unsigned int kLearnableOffset = 69;
    static constexpr unsigned int kIntimacyOffset = 72;
    static constexpr unsigned int kThumbnailOffset = 84;
    static constexpr unsigned int kThumbnailSmallOffset = 88;
    static constexpr unsigned int kIncreasedOffset = 100;
    static constexpr unsigned int kDecreasedOffset = 102;

    unsigned int Kind() const { return U32(kKindOffset); }
    VECTOR<unsigned int> Conflicts() const { return VECTOR<unsigned int>(*this, kConflictsOffset); }
};

// One catalogue entry. What the row says is copied when the entry is built,
// so that an entry never reads a database that has been unloaded; an empty
// trait (no row) answers 0, null or false to everything.
class Trait
{
public:
    Trait() = default;
    explicit Trait(const TraitDataRow& row);

    bool HasRow() const { return mHasRow; }
    // The localised texts of the name and description keys; null without a
    // row or a text.
    const unsigned short* GetName() const;
    const unsigned short* GetDescription() const;
    unsigned int GetNameKey() const { return mNameKey; }
    unsigned int GetCommodityKind() const { return mKind; }
    int GetAgeGroupVisible() const { return mAgeVisible; }
    int GetActiveTopic() const { return mActiveTopic; }
    int GetIntimacyLevel() const { return mIntimacy; }
    bool CanBeLearnedRandomly() const { return mLearnable; }
    unsigned int GetThumbnailIcon() const { return mThumbnail; }
    unsigned int GetThumbnailIconSmall() const { return mThumbnailSmall; }
    unsigned short GetIncreasedEffectiveness() const { return mIncreased; }
    unsigned short GetDecreasedEffectiveness() const { return mDecreased; }
    unsigned int GetResourceId(int i) const { return i >= 0 && i < TraitDataRow::kResourceCount ? mResources[i] : 0; }
    const std::vector<unsigned int>& GetConflicts() const { return mConflicts; }
    // Whether this trait lists the other among its conflicts; one way only.
    bool IsConflicting(const Trait& other) const;

private:
    bool mHasRow = false;
    unsigned int mKind = 0;
    unsigned int mNameKey = 0;
    unsigned int mDescriptionKey = 0;
    int mAgeVisible = 0;
    std::vector<unsigned int> mConflicts;
    unsigned int mResources[TraitDataRow::kResourceCount] = {};
    int mActiveTopic = 0;
    bool mLearnable = false;
    int mIntimacy = 0;
    unsigned int mThumbnail = 0;
    unsigned int mThumbnailSmall = 0;
    unsigned short mIncreased = 0;
    unsigned short mDecreased = 0;
};

class TraitManager
{
public:
    // Texts of the catalogue's keys; null for a key without text.
    using TextSource = const unsigned short* (*)(unsigned int key);

    // Reads the objects database of the game's object folder.
    static void InitData();
    // Builds an entry for every row in order; the first row of a kind wins.
    // A missing or refused table leaves the dictionary as it is.
    static void InitData(const EQTableSet* tables);
    // Forgets every entry (a new database, a test).
    static void ClearDictionary();
    static void SetTextSource(TextSource source);
    // 5 when any of the seven lowest age bits is set, else 0.
    static int GetMaxTraits(unsigned int ageFlags);
    // The entry of a kind, an empty one inserted when it has none; the
    // reference holds until the dictionary is cleared.
    static const Trait& GetTrait(unsigned int kind);
    static const unsigned short* GetTraitName(unsigned int kind) { return GetTrait(kind).GetName(); }
    static const unsigned short* GetTraitDesc(unsigned int kind) { return GetTrait(kind).GetDescription(); }
    static unsigned int GetTraitIcon(unsigned int kind) { return GetTrait(kind).GetThumbnailIcon(); }
    static unsigned int GetTraitIconSmall(unsigned int kind) { return GetTrait(kind).GetThumbnailIconSmall(); }
    static void AddSocialEffectiveness(unsigned int kind, unsigned short& increased, unsigned short& decreased);
    // Any of the 53 kinds but the unavailable ones, drawn with the game's
    // generator. The entry of a kind without a row is empty (kind 0), so
    // callers that need the kind itself draw it with GetRandomTraitKind.
    static const Trait& GetRandomTraitFromDictionary();
    static unsigned int GetRandomTraitKind();
    // How many entries the dictionary holds, empty ones too.
    static unsigned int GetDictionarySize();

    bool HasTrait(unsigned int kind) const;
    int GetNumTraits() const { return static_cast<int>(mTraits.size()); }
    // The kind at a position; 0 outside the list.
    unsigned int GetTrait(int index) const;
    unsigned int GetNthTrait(int n) const { return GetTrait(n); }
    const std::vector<unsigned int>& GetTraits() const { return mTraits; }
    // Whether a listed trait, but the one at `ignore` (-1 for none), lists
    // the kind as a conflict.
    bool IsConflictingTrait(unsigned int kind, int ignore) const;
    bool CanAddTrait(unsigned int kind, int ignore) const;
    // The caller keeps the list within GetMaxTraits.
    bool AddTrait(unsigned int kind);
    void RemoveTrait(unsigned int kind);
    // Keeps the order; on a refusal the list is as it was.
    bool ReplaceTrait(unsigned int index, unsigned int kind);
    void Clear() { mTraits.clear(); }

    // The record: a signed byte count, then each kind. A count that is
    // negative or more than the bytes left hold refuses the stream and
    // keeps the list.
    void DoStream(ReconBuffer* stream, int version);

    bool operator==(const TraitManager&) const = default;

private:
    std::vector<unsigned int> mTraits;
};

} // namespace Simulation
