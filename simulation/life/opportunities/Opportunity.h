// The definitions of opportunities, built once from the objects database's
// "OpportunityData" rows and shared by every tav: what a task tracks, what
// it asks, what it gives and the texts it shows; and the tables of rabbit
// holes, paintings and community places that its targets name.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class ReconBuffer;

namespace Simulation
{
namespace Opportunities
{

using OpportunityNames = unsigned int;
inline constexpr OpportunityNames kLastOpportunityName = 296;
// Never a name: the id of a manager's daily refresh alarm.
inline constexpr OpportunityNames kRefreshAlarmName = 298;

enum OpportunitiesStatus : int
{
    kOffered = 0,
    kCancelled = 1,
    kFailed = 2,
    kPending = 3,
    kActive = 4,
    kCompleted = 5,
};

enum OpportunityTargetType : int
{
    kTargetNone = 0,
    kTargetTav = 1,
    kTargetRabbitHole = 2,
    kTargetCommunityPlace = 3,
};

enum OpportunityCategory : int
{
    kCategoryCareer = 1,
    kCategorySkill = 2,
};

using EventCountType = int;

enum OpportunityObjectStateForCompletion : int
{
    kObjectAnyState = 0,
    kObjectHandedOver = 1,
};

namespace OpportunityTextIndex
{
enum Type : int
{
    kTitle = 0,
    kDescription,
    kHint,
    kCompletion,
    kSecondaryCompletion,
    kFailure,
    kProgress,
    kTargetInteractionName,
    kCount
};
} // namespace OpportunityTextIndex

// The object kinds an object sub-record names.
enum ObjectKind : int
{
    kObjectByGuid = 1,
    kObjectBook = 3,
    kObjectBook4 = 4,
    kObjectBook5 = 5,
    kObjectPaintings = 6,
    kObjectTokens = 7,
    kObjectRecipes = 8,
};

class EventInfo
{
public:
    EventInfo() = default;
    EventInfo(unsigned int id, int subId, unsigned short count, EventCountType countType)
        : mID(id), mSubID(subId), mCountType(countType), mCount(count)
    {
    }
    // From an event sub-record.
    explicit EventInfo(const ERQRow& row);

    unsigned int GetID() const { return mID; }
    int GetSubID() const { return mSubID; }
    EventCountType GetCountType() const { return mCountType; }
    unsigned short GetEventCount() const { return mCount; }
    void SetEventCount(unsigned short count) { mCount = count; }
    bool IdsMatch(unsigned int id, int subId) const { return mID == id && mSubID == subId; }

    // Nothing below version 160; the sub-id is one byte below 186.
    void DoStream(ReconBuffer* stream, int version);

private:
    unsigned int mID = 0;
    int mSubID = 0;
    EventCountType mCountType = 0;
    unsigned short mCount = 0;
};

struct RequirementInfo
{
    int kind = 0;
    int value = 0;
    unsigned char minimum = 0;
    unsigned char maximum = 0;
};

struct RewardInfo
{
    int type = 0;
    unsigned char data = 0;
    short amount = 0;
};

struct ObjectInfo
{
    int kind = 0;
    int value = 0;
    int extra = 0;
};

// One definition row, read. Booleans hold only for a row byte of 1; the
// sub-records a row leaves out are simply not there.
class Opportunity
{
public:
    explicit Opportunity(const ERQRow& row);
    virtual ~Opportunity();
    Opportunity(const Opportunity&) = delete;
    Opportunity& operator=(const Opportunity&) = delete;

    OpportunityNames GetName() const { return mName; }
    // The text key of a text index; 0 outside them.
    unsigned int GetTextKey(int index) const;
    unsigned int GetDescription() const { return mTextKeys[OpportunityTextIndex::kDescription]; }
    unsigned int GetProgress() const { return mTextKeys[OpportunityTextIndex::kProgress]; }
    int GetCategory() const { return mCategory; }
    int GetCareerId() const { return mCareerId; }
    unsigned int GetIcon() const { return mIcon; }
    bool GetFlag40() const { return mFlag40; }
    bool IsOrdered() const { return mIsOrdered; }
    int GetTimingKind() const { return mTimingKind; }
    bool IsTimed() const { return mTimingKind == 1; }
    int GetTimeoutDays() const { return mTimeoutDays; }
    int GetTimeoutTimeOfDay() const { return mTimeoutTimeOfDay; }
    const EventInfo* GetCompletionEvent() const { return mpCompletionEvent; }
    int GetTargetType() const { return mTargetType; }
    int GetTargetData() const { return mTargetData; }
    int GetByte84() const { return mByte84; }
    int GetByte140() const { return mByte140; }
    int GetByte208() const { return mByte208; }
    int GetTargetLength() const { return mTargetLength; }
    int GetTargetDays() const { return mTargetDays; }
    int GetTargetStartTime() const { return mTargetStartTime; }
    int GetTargetEndTime() const { return mTargetEndTime; }
    const ObjectInfo* GetTargetObject() const { return mpTargetObject; }
    int GetTargetInteractionNumItemsReqd() const { return mTargetItemsRequired; }
    bool GetTargetInteractionItemsDeleted() const { return mTargetItemsDeleted; }
    const ObjectInfo* GetStartObject() const { return mpStartObject; }
    int GetStartObjectState() const { return mStartObjectState; }
    bool GetObjectRequiredOnCompletion() const { return mObjectRequired; }
    bool GetStartObjectCounted() const { return mStartObjectCounted; }
    const std::vector<EventInfo*>& GetEvents() const { return mEvents; }
    const std::vector<RequirementInfo*>& GetRequirements() const { return mRequirements; }
    const std::vector<RewardInfo*>& GetRewards() const { return mRewards; }
    const std::vector<RewardInfo*>& GetFailureRewards() const { return mFailureRewards; }

private:
    OpportunityNames mName = 0;
    std::array<unsigned int, OpportunityTextIndex::kCount> mTextKeys{};
    int mCategory = 0;
    int mCareerId = 0;
    unsigned int mIcon = 0;
    bool mFlag40 = false;
    bool mIsOrdered = false;
    int mTimingKind = 0;
    int mTimeoutDays = 0;
    int mTimeoutTimeOfDay = 0;
    EventInfo* mpCompletionEvent = nullptr;
    int mTargetType = 0;
    int mTargetData = 0;
    int mByte84 = 0;
    int mByte208 = 0;
    int mTargetLength = 0;
    int mTargetDays = 0;
    int mTargetStartTime = 0;
    int mTargetEndTime = 0;
    ObjectInfo* mpTargetObject = nullptr;
    int mTargetItemsRequired = 0;
    bool mTargetItemsDeleted = false;
    ObjectInfo* mpStartObject = nullptr;
    int mStartObjectState = 0;
    bool mObjectRequired = false;
    bool mStartObjectCounted = false;
    std::vector<EventInfo*> mEvents;
    std::vector<RequirementInfo*> mRequirements;
    int mByte140 = 0;
    std::vector<RewardInfo*> mRewards;
    std::vector<RewardInfo*> mFailureRewards;
};

// The eight texts of one opportunity, as shown.
class OpportunityTexts
{
public:
    // From the definition's keys; nothing for a null definition.
    void SetData(const Opportunity* definition);
    void ResetData();
    // Empty above index 7.
    const std::u16string& GetLocString(int index) const;
    std::u16string& operator[](int index) { return mTexts[static_cast<std::size_t>(index)]; }
    bool operator==(const OpportunityTexts& other) const { return mTexts == other.mTexts; }

private:
    std::array<std::u16string, OpportunityTextIndex::kCount> mTexts;
};

// The placeholders the texts carry, in this order.
enum OpportunityToken : int
{
    kTokenTavName = 0,
    kTokenRabbitHoleName,
    kTokenTavCareerLevel,
    kTokenNumber,
    kTokenCount
};
extern const char16_t* const gszOpportunityTextToReplace[kTokenCount];

// Every occurrence of the token in the text, and in each of the eight.
void UpdateOpportunityTextEntry(std::u16string& text, const std::u16string& token, const std::u16string& value);
void UpdateOpportunityTextCommon(const std::u16string& token, const std::u16string& value, OpportunityTexts& texts);

// Rabbit-hole id n at n - 1 (15 is none); the nine paintings; the seven
// community-event places (x, y).
inline constexpr int kRabbitHoles = 15;
extern const unsigned int sRabbitholeIdToGuidConversion[kRabbitHoles];
inline constexpr int kPaintings = 9;
extern const unsigned int sPaintingIdToGuidConversion[kPaintings];
inline constexpr int kCommunityPlaces = 7;
extern const float sCommunityEventsPositions[kCommunityPlaces][2];
// The definition GUID of the first recipe item.
inline constexpr unsigned int kRecipeGuid = 0x95D17248u;

// The process-wide dictionary of definitions by name.
class OpportunityDictionary
{
public:
    using Map = std::map<OpportunityNames, const Opportunity*>;

    // Creates the dictionary when missing, then reads every row of the
    // set's table in order (a later row of a name replaces the earlier).
    // A missing table leaves it empty; a table whose rows are short or run
    // past the image is refused whole, and a row whose references do not
    // land on rows of their tables is left out; both are said in the
    // reason.
    static void InitData(const EQTableSet* tables);
    // From the objects database of the game's object folder.
    static void InitData();
    static void DestroyData();
    static const Opportunity* GetOpportunityDefinition(OpportunityNames name);
    static const Map* GetDictionary() { return smOpportunityDictionary; }
    // Why rows or the table were refused; empty when none was.
    static const std::string& GetLoadReason() { return smLoadReason; }

private:
    static Map* smOpportunityDictionary;
    static std::string smLoadReason;
};

} // namespace Opportunities
} // namespace Simulation
