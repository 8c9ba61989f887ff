// Tree tables: the interactions an object kind offers, each an action tree,
// the check tree that guards it, who may use it and how autonomous persons
// value it. The quick-data views read the object database in place and make
// entry views lazily; the scratch entry is an editable private copy that a
// check tree may adjust.
#pragma once

#include "simulation/base/objectdata/ObjectData.h"

#include <memory>
#include <unordered_map>
#include <vector>

// Entry flags.
enum TreeTableFlags : unsigned int
{
    // Each flag is a single bit of one word, so they combine freely. A word of 0 admits adults but
    // no other age group, since the adult bit is the only one stored inverted.
    kTTFlagVisitors = 0x1,
    kTTFlagCanJoin = 0x2,
    kTTFlagImmediate = 0x4,
    kTTFlagAllowConsecutive = 0x8,
    kTTFlagGhosts = 0x10,
    kTTFlagYoungAdults = 0x20,
    kTTFlagNotAdults = 0x40, // set: adults may not use it
    kTTFlagDebugOnly = 0x80,
    kTTFlagAutoFirstSelect = 0x100,
    kTTFlagVisitingPlayers = 0x200,
    kTTFlagIgnorePrefixTree = 0x400,
    kTTFlagMustRun = 0x800,
    // The read-only entry's activation getters answer whether or not this bit is set, so a caller
    // that cares has to ask GetUseCustomActivation as well.
    kTTFlagUseCustomActivation = 0x1000,
    kTTFlagTeens = 0x2000,
    kTTFlagBabies = 0x4000,
    kTTFlagInDemo = 0x8000,
    kTTFlagAllowOnSelf = 0x10000,
    kTTFlagAllowDynamicAds = 0x20000,
    kTTFlagChildren = 0x40000,
    kTTFlagElders = 0x80000,
    kTTFlagShowSlidingBar = 0x100000,
    kTTFlagShowIconProgress = 0x200000,
};

// Attenuation kinds and their tunables (set from the autonomy constants).
enum AttenuationKind
{
    // These values are compared with the code stored in a record, so renumbering them would change
    // what existing records mean. A record whose code is 0 takes its own custom number.
    kAttenuationCustom = 0,
    kAttenuationNone = 1,
    kAttenuationLow = 2,
    kAttenuationModerate = 3,
    kAttenuationHigh = 4,
};
// Read afresh on each call of CalculateAttenuationValue, so a change applies from the next call.
// Only low, moderate and high have a separate visitor value; custom and none are the same for
// everyone.
extern float gLowAttenuation, gModerateAttenuation, gHighAttenuation;
extern float gVisLowAttenuation, gVisModerateAttenuation, gVisHighAttenuation;
// How much the distance between two objects weighs in an object's score.
extern float gFunctionalScoreDistanceAttenuation;
float CalculateAttenuationValue(bool visitor, int kind, float custom);

// An advertisement is a personality value, a minimum and a range; the maximum is always derived
// from the last two. The read-only implementer accepts the setters and ignores them without a
// sign, so a caller that means to edit needs a scratch object.
class ITreeTableAd : public IConsoleUnknown
{
public:
    ~ITreeTableAd() override = default;
    // Virtual, so that values can be copied between the read-only and the editable kind without
    // knowing which one is on either side.
    virtual ITreeTableAd& operator=(const ITreeTableAd& other) = 0;
    virtual short GetPersonalityAd() const = 0;
    virtual void SetPersonalityAd(short) = 0;
    virtual short GetMin() const = 0;
    virtual void SetMin(short) = 0;
    // Minimum + range, wrapping in 16 bits.
    virtual short GetMax() const = 0;
    virtual void SetMax(short) = 0;
    virtual short GetRange() const = 0;
    virtual void SetRange(short) = 0;
};

// One face for the read-only view of a record and for the editable scratch entry. The setters
// return no result, and on the read-only view they do nothing.
class ITreeTableEntry : public IConsoleUnknown
{
public:
    ~ITreeTableEntry() override = default;
    virtual int GetOrderIndex() const = 0;
    virtual void SetOrderIndex(int) = 0;
    virtual int GetIndex() const = 0;
    virtual unsigned int GetFlags() const = 0;
    virtual void SetFlags(unsigned int) = 0;
    virtual int GetJoinIndex() const = 0;
    virtual void SetJoinIndex(int) = 0;
    virtual int GetAutonomyThreshold() const = 0;
    virtual void SetAutonomyThreshold(short) = 0;
    virtual int CountAds() const = 0;
    // The three pointer getters differ on an unknown motive: the read-only view points at a zero
    // cell, while the scratch entry returns null. Code that takes either kind has to test for
    // null.
    virtual const short* GetRangeRef(int motive) const = 0;
    virtual const short* GetMinRef(int motive) const = 0;
    virtual const short* GetPersonalityVarRef(int motive) const = 0;
    // The meaning of the argument depends on the implementer: the read-only view takes a commodity
    // kind, the scratch entry a row from 0 to 15. CopyFrom converts by adding kFirstMotiveKind to
    // the row.
    virtual ITreeTableAd* GetAd(int kind) const = 0;
    virtual void SetAd(int kind, const ITreeTableAd& ad) = 0;
    virtual bool ContainsAd(int kind) const = 0;
    // The read-only view returns null here, since its advertisements are made from records alone;
    // the scratch entry returns a new, zeroed object.
    virtual ITreeTableAd* CreateAdInstance() const = 0;
    virtual int GetActionTreeID() const = 0;
    virtual void SetActionTreeID(short) = 0;
    virtual int GetCheckTreeID() const = 0;
    virtual void SetCheckTreeID(short) = 0;
    virtual unsigned short GetAttenuation() const = 0;
    virtual void SetAttenuation(int) = 0;
    virtual float GetAttenuationValue(bool visitor) const = 0;
    virtual float GetCustomAttenuationValue() const = 0;
    virtual void SetCustomAttenuation(float) = 0;
    virtual const unsigned short* GetName(bool gendered) const = 0;
    // This and the two activation setters have empty bodies instead of being pure, and both entry
    // classes inherit them, so calling them changes nothing.
    virtual void SetName(const unsigned short*) {}
    virtual bool GetActivationSubtile(int& x, int& y) const = 0;
    virtual void SetActivationSubtile(int, int) {}
    virtual bool GetActivationExtents(int& a, int& b, int& c, int& d) const = 0;
    virtual void SetActivationExtents(int, int, int, int) {}

    // The flag getters and setters, over the flags word.
    bool GetAvailableToVisitors() const { return Flag(kTTFlagVisitors); }
    void SetAvailableToVisitors(bool b) { SetFlag(kTTFlagVisitors, b); }
    bool GetCanJoin() const { return Flag(kTTFlagCanJoin); }
    void SetCanJoin(bool b) { SetFlag(kTTFlagCanJoin, b); }
    bool GetImmediate() const { return Flag(kTTFlagImmediate); }
    void SetImmediate(bool b) { SetFlag(kTTFlagImmediate, b); }
    bool GetAllowConsecutive() const { return Flag(kTTFlagAllowConsecutive); }
    void SetAllowConsecutive(bool b) { SetFlag(kTTFlagAllowConsecutive, b); }
    bool GetAvailableToGhosts() const { return Flag(kTTFlagGhosts); }
    void SetAvailableToGhosts(bool b) { SetFlag(kTTFlagGhosts, b); }
    bool GetAvailableToVisitingPlayers() const { return Flag(kTTFlagVisitingPlayers); }
    void SetAvailableToVisitingPlayers(bool b) { SetFlag(kTTFlagVisitingPlayers, b); }
    bool GetAvailableToBabies() const { return Flag(kTTFlagBabies); }
    void SetAvailableToBabies(bool b) { SetFlag(kTTFlagBabies, b); }
    bool GetAvailableToChildren() const { return Flag(kTTFlagChildren); }
    void SetAvailableToChildren(bool b) { SetFlag(kTTFlagChildren, b); }
    bool GetAvailableToTeens() const { return Flag(kTTFlagTeens); }
    void SetAvailableToTeens(bool b) { SetFlag(kTTFlagTeens, b); }
    bool GetAvailableToYoungAdults() const { return Flag(kTTFlagYoungAdults); }
    void SetAvailableToYoungAdults(bool b) { SetFlag(kTTFlagYoungAdults, b); }
    // The stored bit says "not adults".
    bool GetAvailableToAdults() const { return !Flag(kTTFlagNotAdults); }
    // The argument is turned round for the inverted bit: true clears 0x40 and false sets it.
    void SetAvailableToAdults(bool b) { SetFlag(kTTFlagNotAdults, !b); }
    bool GetAvailableToElders() const { return Flag(kTTFlagElders); }
    void SetAvailableToElders(bool b) { SetFlag(kTTFlagElders, b); }
    bool GetAvailableInDemo() const { return Flag(kTTFlagInDemo); }
    void SetAvailableInDemo(bool b) { SetFlag(kTTFlagInDemo, b); }
    bool GetAllowOnSelf() const { return Flag(kTTFlagAllowOnSelf); }
    void SetAllowOnSelf(bool b) { SetFlag(kTTFlagAllowOnSelf, b); }
    bool GetDebugOnly() const { return Flag(kTTFlagDebugOnly); }
    void SetDebugOnly(bool b) { SetFlag(kTTFlagDebugOnly, b); }
    bool GetAllowDynamicAds() const { return Flag(kTTFlagAllowDynamicAds); }
    void SetAllowDynamicAds(bool b) { SetFlag(kTTFlagAllowDynamicAds, b); }
    bool GetAutoFirstSelect() const { return Flag(kTTFlagAutoFirstSelect); }
    void SetAutoFirstSelect(bool b) { SetFlag(kTTFlagAutoFirstSelect, b); }
    bool GetIgnorePrefixTree() const { return Flag(kTTFlagIgnorePrefixTree); }
    void SetIgnorePrefixTree(bool b) { SetFlag(kTTFlagIgnorePrefixTree, b); }
    bool GetMustRun() const { return Flag(kTTFlagMustRun); }
    void SetMustRun(bool b) { SetFlag(kTTFlagMustRun, b); }
    bool GetShowSlidingBar() const { return Flag(kTTFlagShowSlidingBar); }
    void SetShowSlidingBar(bool b) { SetFlag(kTTFlagShowSlidingBar, b); }
    bool GetShowIconProgress() const { return Flag(kTTFlagShowIconProgress); }
    void SetShowIconProgress(bool b) { SetFlag(kTTFlagShowIconProgress, b); }
    bool GetUseCustomActivation() const { return Flag(kTTFlagUseCustomActivation); }
    // Derived, not stored: a threshold of 100 or more keeps autonomy away.
    bool GetManualOnly() const { return GetAutonomyThreshold() >= 100; }

private:
    // Goes through the virtual GetFlags, so the named getters work on whatever word the
    // implementer holds, stored or read from a record.
    bool Flag(unsigned int bit) const { return (GetFlags() & bit) != 0; }
    // Clears the bit, then sets it again if wanted, leaving the others alone: 0x5 with bit 0x4
    // switched off gives 0x1. The result goes through the virtual SetFlags, so on a read-only view
    // all the named setters do nothing.
    void SetFlag(unsigned int bit, bool on) { SetFlags((GetFlags() & ~bit) | (on ? bit : 0)); }
};

// Four ways to reach an entry: by position, by resource index, by the pair of trees and by the
// stored order number. These are different numbers, and an index is not a position unless the
// table happens to be numbered that way. Each way answers null when nothing matches.
class ITreeTable : public IObjectDataResource
{
public:
    static constexpr int kSaveRefused = -45;

    ~ITreeTable() override = default;
    virtual short GetID() const = 0;
    virtual int CountEntries() const = 0;
    // No reference is added: the table keeps its views.
    virtual ITreeTableEntry* GetNthEntry(int n) const = 0;
    virtual ITreeTableEntry* GetEntryByIndex(int id) const = 0;
    virtual ITreeTableEntry* GetEntryByTreeID(short checkTree, short actionTree) const = 0;
    virtual ITreeTableEntry* GetNthOrderedEntry(int n) const = 0;
    virtual short GetPrefixCheckTreeID() const = 0;
    virtual int Save(unsigned int fileId, short id) = 0;
};

// A read-only advertisement of the database.
class TreeTableAdQuickData : public ConsoleObject<ITreeTableAd, kIID_TreeTableAd>
{
public:
    explicit TreeTableAdQuickData(const TreeTableAd& ad) : mAd(ad) {}
    // Assigning stores nothing, as with the setters below. This matters because one all-zero
    // object is shared by many entries: a stored value would show up in all of them.
    ITreeTableAd& operator=(const ITreeTableAd&) override { return *this; }
    short GetPersonalityAd() const override { return mAd.GetPersonalityAd(); }
    void SetPersonalityAd(short) override {}
    short GetMin() const override { return mAd.GetMin(); }
    void SetMin(short) override {}
    // The sum is made in int and then cut to 16 bits: a minimum of 32000 with a range of 1000
    // gives 33000, which reads as -32536.
    short GetMax() const override { return static_cast<short>(mAd.GetMin() + mAd.GetRange()); }
    void SetMax(short) override {}
    short GetRange() const override { return mAd.GetRange(); }
    void SetRange(short) override {}

private:
    TreeTableAd mAd;
};

// A read-only entry of the database, with its advertisements by commodity
// kind.
class TreeTableEntryQuickData : public ConsoleObject<ITreeTableEntry, kIID_TreeTableEntry>
{
public:
    explicit TreeTableEntryQuickData(const TreeTableEntry& entry);
    // The reference points into this view, so it must not outlive it.
    const TreeTableEntry& GetRecord() const { return mEntry; }

    int GetOrderIndex() const override { return mEntry.GetOrderIndex(); }
    void SetOrderIndex(int) override {}
    int GetIndex() const override { return mEntry.GetIndex(); }
    unsigned int GetFlags() const override { return mEntry.GetFlags(); }
    void SetFlags(unsigned int) override {}
    int GetJoinIndex() const override { return mEntry.GetJoinIndex(); }
    void SetJoinIndex(int) override {}
    int GetAutonomyThreshold() const override { return mEntry.GetAutonomyThreshold(); }
    void SetAutonomyThreshold(short) override {}
    // Counts records, not kinds. Records without a commodity kind, or sharing one with another
    // record, are included, so this can be more than the number of kinds for which ContainsAd is
    // true.
    int CountAds() const override { return static_cast<int>(mEntry.Ads().size()); }
    const short* GetRangeRef(int motive) const override;
    const short* GetMinRef(int motive) const override;
    const short* GetPersonalityVarRef(int motive) const override;
    ITreeTableAd* GetAd(int kind) const override;
    void SetAd(int, const ITreeTableAd&) override {}
    bool ContainsAd(int kind) const override { return mAds.count(static_cast<unsigned int>(kind)) != 0; }
    ITreeTableAd* CreateAdInstance() const override { return nullptr; }
    int GetActionTreeID() const override { return mEntry.GetActionTreeID(); }
    void SetActionTreeID(short) override {}
    int GetCheckTreeID() const override { return mEntry.GetCheckTreeID(); }
    void SetCheckTreeID(short) override {}
    unsigned short GetAttenuation() const override
    {
        // Only the low half is reported, while GetAttenuationValue uses the whole code: 0x10002
        // reads here as 2, yet its value is the fallback for unknown kinds.
        return static_cast<unsigned short>(mEntry.GetAttenuationCode() & 0xFFFF);
    }
    void SetAttenuation(int) override {}
    float GetAttenuationValue(bool visitor) const override { return mEntry.GetAttenuationValue(visitor); }
    float GetCustomAttenuationValue() const override { return mEntry.GetCustomAttenuationValue(); }
    void SetCustomAttenuation(float) override {}
    const unsigned short* GetName(bool gendered) const override;
    bool GetActivationSubtile(int& x, int& y) const override;
    bool GetActivationExtents(int& a, int& b, int& c, int& d) const override;

private:
    // The fields of the first advertisement record of that motive, or of
    // the all-zero record.
    const short* AdField(int motive, int field) const;

    TreeTableEntry mEntry;
    // Filled by the constructor alone, so a pointer from GetAd stays good as long as the view
    // does. Kind 0 is never a key.
    std::unordered_map<unsigned int, ConsoleAutoRefCount<TreeTableAdQuickData>> mAds;
    // The advertisements' fields as host numbers, for the reference getters.
    std::vector<short> mAdFields;
};

class TreeTableQuickData : public ConsoleObject<ITreeTable, kIID_TreeTable>
{
public:
    ObjectDataID GetDataID() const override { return mDataID; }
    bool LoadFromDataID(const ObjectDataID& id) override;
    bool LoadFromIndex(unsigned int fileId, int index) override;
    bool GetResourceName(StringBuffer&) const override { return false; }
    bool SetResourceName(const StringBuffer&) override { return false; }
    int GetSourceKind() const override { return kSourceQuickData; }

    short GetID() const override { return mTable.GetID(); }
    // Asks the table, not mEntries, which stays empty until the first view is made.
    int CountEntries() const override { return static_cast<int>(mTable.Entries().size()); }
    ITreeTableEntry* GetNthEntry(int n) const override;
    ITreeTableEntry* GetEntryByIndex(int id) const override;
    ITreeTableEntry* GetEntryByTreeID(short checkTree, short actionTree) const override;
    ITreeTableEntry* GetNthOrderedEntry(int n) const override;
    short GetPrefixCheckTreeID() const override { return mTable.GetPrefixCheckTreeID(); }
    // The views have nothing of their own to write, so saving is refused with a fixed code
    // whatever the arguments.
    int Save(unsigned int, short) override { return kSaveRefused; }

private:
    void Keep(const TreeTable& table, const ObjectDataID& id);
    void FindPositions() const;

    // The views and positions below belong to this table. Replace it only through Keep, which
    // clears them together with it.
    TreeTable mTable;
    // Empty until a view is first asked for, then one slot for each position, with null in those
    // not yet built. It is mutable because the const lookups fill it.
    mutable std::vector<ConsoleAutoRefCount<TreeTableEntryQuickData>> mEntries;
    // The search's answer for every resource index from the lowest to the
    // highest the table holds, found once: every interaction asks its
    // entry, many times a choice. Empty for a table whose indices spread
    // too far; those and indices outside are searched.
    mutable std::vector<int> mPositions;
    // The resource index that mPositions[0] stands for. It means something only while mPositions
    // is not empty, so Keep has no need to reset it.
    mutable int mFirstIndex = 0;
    // Says that the build was tried, not that it gave an array: it is also true for an empty table
    // or one spread too far.
    mutable bool mPositionsFound = false;
    ObjectDataID mDataID;
};

// An editable advertisement.
class TreeTableAdScratch : public ConsoleObject<ITreeTableAd, kIID_TreeTableAd>
{
public:
    ITreeTableAd& operator=(const ITreeTableAd& other) override;
    // Without this overload the compiler's own copy assignment would be used for two scratch
    // objects, and that assigns the base classes too. Here just the three values go across, and
    // the object's identity and references stay its own.
    TreeTableAdScratch& operator=(const TreeTableAdScratch& other)
    {
        *this = static_cast<const ITreeTableAd&>(other);
        return *this;
    }
    short GetPersonalityAd() const override { return mPersonalityAd; }
    void SetPersonalityAd(short v) override { mPersonalityAd = v; }
    short GetMin() const override { return mMin; }
    void SetMin(short v) override { mMin = v; }
    short GetMax() const override { return static_cast<short>(mMin + mRange); }
    // Only the range is stored, so the order of calls matters. With a minimum of 4, SetMax(10)
    // stores a range of 6; a later SetMin(6) then moves the maximum to 12. Set the minimum first.
    void SetMax(short m) override { mRange = static_cast<short>(m - mMin); }
    short GetRange() const override { return mRange; }
    void SetRange(short v) override { mRange = v; }

    // Public because TTabScratchEntry hands out pointers to these three cells.
    short mPersonalityAd = 0;
    short mMin = 0;
    short mRange = 0;
};

// An editable private copy of an entry: row n holds the advertisement of
// motive n (commodity kind ObjectDataServices::kFirstMotiveKind + n).
class TTabScratchEntry : public ConsoleObject<ITreeTableEntry, kIID_TreeTableEntry>
{
public:
    static constexpr int kAdCount = 16;

    void CopyFrom(const ITreeTableEntry* source);

    // The scratch entry stands in no table, so it has no order number to keep and the setter below
    // drops what it is given.
    int GetOrderIndex() const override { return 0; }
    void SetOrderIndex(int) override {}
    int GetIndex() const override { return mIndex; }
    unsigned int GetFlags() const override { return mFlags; }
    void SetFlags(unsigned int flags) override { mFlags = flags; }
    int GetJoinIndex() const override { return mJoinIndex; }
    void SetJoinIndex(int v) override { mJoinIndex = static_cast<short>(v); }
    int GetAutonomyThreshold() const override { return mAutonomyThreshold; }
    void SetAutonomyThreshold(short v) override { mAutonomyThreshold = v; }
    // The number of rows, fixed whatever they hold. Hence ContainsAd is true for every valid row,
    // even one that is all zero.
    int CountAds() const override { return kAdCount; }
    // The rows are a fixed array inside the entry, so the pointer lasts as long as the entry does,
    // but the value behind it changes with the next CopyFrom.
    const short* GetRangeRef(int k) const override { return Valid(k) ? &mAds[k].mRange : nullptr; }
    const short* GetMinRef(int k) const override { return Valid(k) ? &mAds[k].mMin : nullptr; }
    const short* GetPersonalityVarRef(int k) const override { return Valid(k) ? &mAds[k].mPersonalityAd : nullptr; }
    // The same cells, writable: tree operands adjust the copy through them.
    short* GetRangeRef(int k) { return Valid(k) ? &mAds[k].mRange : nullptr; }
    // The writable overloads are picked only on a non-const TTabScratchEntry; through
    // ITreeTableEntry just the const ones can be seen.
    short* GetMinRef(int k) { return Valid(k) ? &mAds[k].mMin : nullptr; }
    short* GetPersonalityVarRef(int k) { return Valid(k) ? &mAds[k].mPersonalityAd : nullptr; }
    ITreeTableAd* GetAd(int k) const override { return Valid(k) ? &mAds[k] : nullptr; }
    void SetAd(int k, const ITreeTableAd& ad) override
    {
        // A row outside 0 to 15 is ignored without a sign. Otherwise the values are copied, so the
        // caller's object is not kept.
        if (Valid(k))
            mAds[k] = ad;
    }
    bool ContainsAd(int k) const override { return k >= 0 && k < CountAds(); }
    ITreeTableAd* CreateAdInstance() const override { return new TreeTableAdScratch; }
    int GetActionTreeID() const override { return mActionTree; }
    void SetActionTreeID(short v) override { mActionTree = v; }
    int GetCheckTreeID() const override { return mCheckTree; }
    void SetCheckTreeID(short v) override { mCheckTree = v; }
    unsigned short GetAttenuation() const override { return static_cast<unsigned short>(mAttenuationKind); }
    // Stored unchecked: a number outside the known kinds is accepted and gives the fallback value
    // when it is asked for.
    void SetAttenuation(int kind) override { mAttenuationKind = kind; }
    float GetAttenuationValue(bool visitor) const override
    {
        return CalculateAttenuationValue(visitor, mAttenuationKind, mCustomAttenuation);
    }
    float GetCustomAttenuationValue() const override { return mCustomAttenuation; }
    void SetCustomAttenuation(float x) override
    {
        // The custom number counts only under this kind, so both are set together. A later
        // SetAttenuation changes the kind and leaves the number in place, unused until custom is
        // chosen again.
        mAttenuationKind = kAttenuationCustom;
        mCustomAttenuation = x;
    }
    const unsigned short* GetName(bool) const override;
    // There is no activation area in the scratch entry: false comes back and the caller's
    // variables are left untouched, so they must not be read after it.
    bool GetActivationSubtile(int&, int&) const override { return false; }
    bool GetActivationExtents(int&, int&, int&, int&) const override { return false; }

private:
    static bool Valid(int k) { return k >= 0 && k < kAdCount; }

    short mCheckTree = 0;
    short mActionTree = 0;
    // Mutable because the const GetAd, which the interface prescribes, returns a pointer through
    // which the row can be changed.
    mutable TreeTableAdScratch mAds[kAdCount];
    int mAttenuationKind = kAttenuationModerate;
    float mCustomAttenuation = 0.0f;
    unsigned int mFlags = 0;
    short mIndex = 0;
    // Below the 100 at which GetManualOnly turns true, so a new scratch entry is open to autonomy.
    short mAutonomyThreshold = 50;
    short mJoinIndex = -1;
};

// The one scratch entry of the game, made at start-up.
TTabScratchEntry& GetCheckTreeAds();
