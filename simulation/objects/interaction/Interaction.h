// One entry of a person's action queue: a request that a person run an
// advertised action of an object's tree table, with its arguments, display
// name and flags; its save record and its completion events.
#pragma once

#include "simulation/base/common/BString.h"
#include "simulation/base/common/Queue.h"

#include <map>
#include <utility>

class ITreeTableEntry;
class ReconBuffer;
class cXObject;

class Interaction
{
public:
    enum Flag : unsigned int
    {
        kFlagAutoFirstSelect = 0x1,
        kFlagContinuation = 0x2,
        kFlagChecked = 0x4,
        kFlagAvailable = 0x8,
        kFlagHidden = 0x10,
        kFlagPushToHead = 0x20,
        kFlagCarryNameOver = 0x40,
        kFlagNameChanged = 0x80,
        kFlagCancelled = 0x100,
        kFlagDebugOverride = 0x200,
        kFlagMustRun = 0x400,
        kFlagDisabled = 0x800,
        kFlagTextColorMask = 0x7000,
        kFlagRunAsSub = 0x8000,
        kFlagJoin = 0x10000,
        kFlagShowSlidingBar = 0x20000,
        kFlagShowIconProgress = 0x40000,
        kFlagIconHidden = 0x80000,
        kFlagCustomIconShown = 0x100000,
        kFlagUseCustomQueueIcon = 0x200000,
    };
    static constexpr int kTextColorShift = 12;
    static constexpr int kStackArgs = 4;
    static constexpr int kJoinPriority = 50;
    // Records before this version lead with the join flag of their own.
    static constexpr int kVersionJoinInFlags = 116;
    // Three bits of the flags; colours beyond the named one come from data,
    // so the type holds every value the field can.
    enum tColor : unsigned int
    {
        kColorNormal = 0,
    };
    // A completion entry: only its third value, the wish event, is read.
    struct CompletionEntry
    {
        unsigned short values[4];
        unsigned short GetEventID() const { return values[2]; }
    };
    struct SocialRow
    {
        short social;
        CompletionEntry entry;
    };
    struct ObjectRow
    {
        unsigned int guid;
        short tree;
        CompletionEntry entry;
    };
    static constexpr int kSocialRows = 63;
    static const SocialRow socialTable[kSocialRows];
    static const ObjectRow objTable[];
    static std::map<std::pair<unsigned int, short>, CompletionEntry> objectCompletionList;
    static unsigned int sLastUniqueID;

    Interaction();
    Interaction(cXObject* person, cXObject* object, int entry, int priority);
    // A join of what the leader is doing.
    Interaction(cXObject* joiner, cXObject* leader);
    Interaction(const Interaction& other);
    Interaction& operator=(const Interaction& other);
    virtual ~Interaction();

    void SetStackVars(const short* values);
    const short* GetStackVars() const { return mStackArgs; }
    void SetLocalVars(const short* values, int n);
    int CountLocals() const { return mLocalCount; }
    const short* GetLocals() const { return mpLocals; }

    // Null without an object or with entry -1.
    ITreeTableEntry* GetEntry() const;
    void SetUniqueID() { mUniqueID = ++sLastUniqueID; }
    bool HasID() const { return mUniqueID != 0; }
    unsigned int GetUniqueID() const { return mUniqueID; }

    // Built from the entry when empty ("*" first for a debug-only entry).
    const BString2& GetName(bool gendered);
    void RefreshName(bool gendered, bool force);
    void SetName(const BString2& name);

    void DoStream(ReconBuffer* buffer, int version);
    // How much the person wants this for the ad: 0 without the ad.
    float ScoreInteraction(cXObject* person, unsigned int ad) const;

    // The completion table by object and action tree, from objTable.
    static void InitWishAndOpportunityCompletionTable();
    // The completion entry of a social number (binary search), or null.
    static const CompletionEntry* FindSocialCompletion(short social);
    static const CompletionEntry* FindObjectCompletion(unsigned int guid, short tree);
    // Tells the person's wishes that this interaction completed; 1.
    int WishAndOpportunityCompletion() const;

    cXObject* GetPerson() const { return mpPerson; }
    cXObject* GetObject() const { return mpObject; }
    cXObject* GetIconObject() const { return mpIconObject; }
    // The object whose tree runs (and whose tree table names the entry).
    void SetStackObject(cXObject* object) { mpObject = object; }
    // Null hides the interaction from the player's queue.
    void SetIconObject(cXObject* object) { mpIconObject = object; }
    int GetEntryIndex() const { return mEntryIndex; }
    int GetPriority() const { return mPriority; }
    float GetAttenuation() const { return mAttenuation; }
    short GetActionTreeID() const { return mActionTree; }
    unsigned int GetFlags() const { return mFlags; }
    unsigned int GetValue() const { return mValue; }
    void SetValue(unsigned int value) { mValue = value; }

    void SetContinuation(bool on) { SetFlag(kFlagContinuation, on); }
    bool GetContinuation() const { return HasFlag(kFlagContinuation); }
    void SetChecked(bool on) { SetFlag(kFlagChecked, on); }
    void SetAvailable(bool on) { SetFlag(kFlagAvailable, on); }
    bool GetAvailable() const { return HasFlag(kFlagAvailable); }
    void SetHidden(bool on) { SetFlag(kFlagHidden, on); }
    bool GetHidden() const { return HasFlag(kFlagHidden); }
    void SetPushToHead(bool on) { SetFlag(kFlagPushToHead, on); }
    bool GetPushToHead() const { return HasFlag(kFlagPushToHead); }
    void SetCarryNameOver(bool on) { SetFlag(kFlagCarryNameOver, on); }
    bool GetCarryNameOver() const { return HasFlag(kFlagCarryNameOver); }
    void SetNameChanged(bool on) { SetFlag(kFlagNameChanged, on); }
    bool GetNameChanged() const { return HasFlag(kFlagNameChanged); }
    void SetCancelled(bool on) { SetFlag(kFlagCancelled, on); }
    bool GetCancelled() const { return HasFlag(kFlagCancelled); }
    void SetDebugOverride(bool on) { SetFlag(kFlagDebugOverride, on); }
    bool GetDebugOverride() const { return HasFlag(kFlagDebugOverride); }
    void SetMustRun(bool on) { SetFlag(kFlagMustRun, on); }
    bool GetMustRun() const { return HasFlag(kFlagMustRun); }
    void SetDisabled(bool on) { SetFlag(kFlagDisabled, on); }
    bool GetDisabled() const { return HasFlag(kFlagDisabled); }
    void SetTextColor(tColor color)
    {
        mFlags = (mFlags & ~kFlagTextColorMask) |
                 ((static_cast<unsigned int>(color) << kTextColorShift) & kFlagTextColorMask);
    }
    tColor GetTextColor() const { return static_cast<tColor>((mFlags & kFlagTextColorMask) >> kTextColorShift); }
    void SetRunAsSub(bool on) { SetFlag(kFlagRunAsSub, on); }
    bool GetRunAsSub() const { return HasFlag(kFlagRunAsSub); }
    void SetJoin(bool on) { SetFlag(kFlagJoin, on); }
    bool IsJoin() const { return HasFlag(kFlagJoin); }
    void SetIconHidden(bool on) { SetFlag(kFlagIconHidden, on); }
    bool IsIconShown() const { return !HasFlag(kFlagIconHidden); }
    void SetShaderIcon(unsigned int id)
    {
        mShaderIcon = id;
        SetFlag(kFlagCustomIconShown, id != 0);
    }
    unsigned int GetShaderIcon() const { return mShaderIcon; }
    bool IsCustomIconShown() const { return IsIconShown() && HasFlag(kFlagCustomIconShown); }
    void SetCustomQueueIcon(unsigned int id)
    {
        mQueueIcon = id;
        SetFlag(kFlagUseCustomQueueIcon, id != 0);
    }
    bool ShouldUseCustomQueueIcon() const { return HasFlag(kFlagUseCustomQueueIcon); }
    unsigned int GetCustomQueueIcon() const { return mQueueIcon; }
    void SetShowSlidingBar(bool on) { SetFlag(kFlagShowSlidingBar, on); }
    bool GetShowSlidingBar() const { return HasFlag(kFlagShowSlidingBar); }
    void SetShowIconProgress(bool on) { SetFlag(kFlagShowIconProgress, on); }
    bool GetShowIconProgress() const { return HasFlag(kFlagShowIconProgress); }

private:
    bool HasFlag(unsigned int bit) const { return (mFlags & bit) != 0; }
    void SetFlag(unsigned int bit, bool on) { mFlags = on ? mFlags | bit : mFlags & ~bit; }
    void BuildName(bool gendered);
    void CopyFrom(const Interaction& other);

    BString2 mName;
    unsigned int mValue = 0;
    cXObject* mpPerson = nullptr;
    cXObject* mpObject = nullptr;
    cXObject* mpIconObject = nullptr;
    int mEntryIndex = -1;
    short mStackArgs[kStackArgs] = {};
    unsigned int mShaderIcon = 0;
    unsigned int mQueueIcon = 0;
    int mLocalCount = 0;
    short* mpLocals = nullptr;
    int mPriority = 0;
    float mAttenuation = 0.0f;
    unsigned int mUniqueID = 0;
    unsigned int mFlags = 0;
    short mActionTree = 0;
};

using InteractionQueue = Queue<Interaction, 12>;
