/*
 * Saves and loads a person's record through one routine for both directions, in which the stream
 * decides whether each call reads or writes. The order of the calls is the format itself, and
 * version tests decide which fields are present, so moving a call or changing a test shifts
 * everything after it in existing saves. Person data and GUID come first, because the selector,
 * the ages and the service stage are worked out from them before the managers are streamed. After
 * a successful read the age is fitted to the stored life stage.
 */
#include "foundation/io/EReadReason.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// Person-data lengths: the last version of each span, then its lengths.
struct PersonDataSpan
{
    int lastVersion;
    int first;
    int second;
};

// Must stay sorted by last version, because GetPersonDataLengths() takes the first span that
// reaches the version asked for.
constexpr PersonDataSpan kPersonDataSpans[] = {
    {131, 49, 0},    {134, 55, 0},  {135, 57, 0},  {137, 60, 0},  {139, 62, 0}, {144, 63, 0},  {145, 64, 0},
    {147, 67, 64},   {148, 68, 64}, {150, 68, 0},  {151, 70, 0},  {152, 72, 0}, {153, 73, 0},  {154, 74, 0},
    {156, 76, 0},    {158, 77, 0},  {163, 79, 0},  {165, 81, 0},  {170, 82, 0}, {173, 83, 0},  {179, 94, 0},
    {180, 95, 0},    {181, 96, 0},  {183, 97, 0},  {184, 98, 0},  {187, 99, 0}, {196, 101, 0}, {197, 102, 0},
    {201, 103, 102}, {203, 105, 0}, {210, 107, 0}, {218, 108, 0},
};

// The life stage a service person's description gives; the stages a record
// can hold are 0 to 6.
constexpr int kLastServiceStage = Neighbor::kTavBuddy;

// A manager that is null takes up no bytes in either direction, so a record has to have the same
// managers when it is read as when it was written.
void StreamManager(Neighbor* record, NeighborManager::Kind kind, ReconBuffer* stream, int version)
{
    if (NeighborManager* manager = record->GetManager(kind))
        manager->DoStream(stream, version);
}

// A 32-bit count and that many 16-bit values.
void StreamShortList(std::vector<short>& list, ReconBuffer* stream, const char* what)
{
    int count = static_cast<int>(list.size());
    stream->Recon32(&count);
    if (stream->IsReading())
    {
        // The count comes from the stream, so it is checked before any memory is sized from it. On
        // each early return the list keeps its former contents.
        if (stream->Failed() || !stream->CheckCount(count, 2))
            return;
        if (count > 32767)
        {
            stream->Refuse(EReadCode::kBadCount, "%s count %d above 32767", what, count);
            return;
        }
        // Replaces the old contents and gives the Recon16 call below a buffer of the right size to
        // fill.
        list.assign(static_cast<std::size_t>(count), 0);
    }
    if (!list.empty())
        stream->Recon16(list.data(), static_cast<int>(list.size()));
}

void StreamGuidSet(std::set<int>& set, ReconBuffer* stream)
{
    // The count travels as one signed byte, hence the cap: a set of 200 writes 127 and then its
    // 127 lowest GUIDs, as the set is ordered. When reading, this starting value is overwritten.
    signed char count =
        static_cast<signed char>(std::min<std::size_t>(set.size(), FamilyRelationships::kMaxStreamedTies));
    stream->Recon8(&count);
    if (stream->IsReading())
    {
        if (stream->Failed() || !stream->CheckCount(count, 4))
            return;
        for (int i = 0; i < count && !stream->Failed(); ++i)
        {
            int guid = 0;
            stream->Recon32(&guid);
            // A GUID whose read failed is dropped, so a truncated stream adds no false tie.
            if (!stream->Failed())
                set.insert(guid);
        }
        return;
    }
    auto at = set.begin();
    for (int i = 0; i < count; ++i, ++at)
    {
        int guid = *at;
        stream->Recon32(&guid);
    }
}
} // namespace

void FamilyRelationships::DoStream(ReconBuffer* stream, int)
{
    stream->Recon32(&mPartnerGUID);
    stream->Recon32(&mMotherGUID);
    stream->Recon32(&mFatherGUID);
    StreamGuidSet(mChildren, stream);
    StreamGuidSet(mSiblings, stream);
}

void NeighborServices::ReadLegacyJobHistory(Neighbor*, ReconBuffer* stream, int version)
{
    stream->Refuse(EReadCode::kBadVersion, "job history of record version %d needs the careers", version);
}

void NeighborServices::ReadLegacyTraits(Neighbor*, ReconBuffer* stream, int version)
{
    stream->Refuse(EReadCode::kBadVersion, "trait record of record version %d needs the careers", version);
}

// Version 147 passes the span ending at 145 and gets 67 and 64 from the next one. Versions above
// 218 match no span and use the full array of 109.
void Neighbor::GetPersonDataLengths(int version, int* first, int* second)
{
    for (const PersonDataSpan& span : kPersonDataSpans)
        if (version <= span.lastVersion)
        {
            *first = span.first;
            *second = span.second;
            return;
        }
    *first = kPersonDataCount;
    *second = 0;
}

void Neighbor::DoStream(ReconBuffer* stream, int version)
{
    const bool reading = stream->IsReading();
    // These versions hold an extra 32-bit word here. It is streamed only to keep the position
    // right, and a value read is discarded.
    if (version >= 30 && version <= 105)
    {
        int legacy = 4;
        stream->Recon32(&legacy);
    }
    stream->ReconString(mName);
    stream->ReconInt(&mCarriedWord);
    stream->ReconInt(&mPersonDataVersion);
    // Streamed just above, so when reading this tests the saved value. Zero means that no person
    // data follows.
    if (mPersonDataVersion != 0)
    {
        if (version == 154)
            stream->Recon32(&mFamilyRelationships.mPartnerGUID);
        int first = 0;
        int second = 0;
        GetPersonDataLengths(version, &first, &second);
        // Both blocks start at index 0. For version 147 the second rewrites indexes 0 to 63, and
        // only 64 to 66 keep what the first block gave.
        stream->Recon16(mPersonData, first);
        if (second)
            stream->Recon16(mPersonData, second);
    }
    stream->Recon16(&mID);
    stream->Recon32(&mGUID);
    // Stops before a GUID from a broken stream is used to look up a selector.
    if (stream->Failed())
        return;

    if (reading)
    {
        ObjectFolder* folder = GetObjectFolder();
        mpSelector = folder ? folder->GetSelectorByGUID(mGUID) : nullptr;
    }
    LifeSpan& lifeSpan = LifeSpan::GetSingleton();
    ITavDescription* description = mpSelector ? GetSelectorTavDescription(mpSelector) : nullptr;
    // A maximum age of 0 marks ages not yet filled in. Version 173, for example, stores 83 values
    // and so does not reach index 93. An age already present is kept.
    if (description && mPersonData[kMaximumAge] == 0)
    {
        if (mPersonData[kAgeInDays] == 0)
            mPersonData[kAgeInDays] = description->GetAgeFromDescription(true);
        mPersonData[kMaximumAge] = static_cast<short>(lifeSpan.GetMaximumAge());
    }

    // The life span is a single shared object, yet it is streamed inside each record. Reading a
    // record can therefore change the limits used for the ages at the end.
    lifeSpan.DoStream(stream, version);
    // Has to come before the first StreamManager() call, which skips managers that do not exist.
    InitializeManagers();
    if (mpRelMatrix)
        mpRelMatrix->DoStream(stream, version);
    // The position follows the order of the calls, not the age of the field: this block precedes
    // the moodlets although it appeared in a later version.
    if (version >= 174)
        StreamManager(this, NeighborManager::kLifetimeReward, stream, version);
    if (version >= 95 && version <= 102)
    {
        int legacy = 0;
        stream->Recon32(&legacy);
    }
    // The description's stage is that of a person in a service role, who
    // never grows out of it. A household member whose looks come from such a
    // description keeps the stage it has grown into: taking the
    // description's would save an elder as an adult.
    if (mpSelector && IsServiceNPC())
    {
        const TavNPC service = GetServiceNPC(mpSelector);
        if (service.IsValid())
        {
            // Kept to the stages a record can hold, as everywhere else a
            // service person's stage is set.
            const int stage = std::clamp(service.GetLifeStage(), 0, kLastServiceStage);
            mPersonData[kTavTypeIndex] = static_cast<short>(stage);
        }
    }
    if (version >= 131)
        StreamManager(this, NeighborManager::kMoodlet, stream, version);
    if (version >= 136 && version <= 139)
        GetNeighborServices().ReadLegacyJobHistory(this, stream, version);
    if (version >= 137)
        StreamManager(this, NeighborManager::kSkill, stream, version);
    if (version >= 140)
        StreamManager(this, NeighborManager::kCareer, stream, version);
    if (version >= 141 && version <= 144)
        GetNeighborServices().ReadLegacyTraits(this, stream, version);
    if (version >= 145)
        StreamManager(this, NeighborManager::kCommodity, stream, version);
    if (version >= 146)
    {
        int conception = mConceptionTime.GetSeconds();
        stream->Recon32(&conception);
        mConceptionTime.SetSeconds(conception);
    }
    if (version >= 160)
    {
        StreamManager(this, NeighborManager::kOpportunity, stream, version);
        StreamManager(this, NeighborManager::kWishes, stream, version);
    }
    if (version >= 161)
        StreamManager(this, NeighborManager::kSocial, stream, version);
    if (version >= 162)
        mFamilyRelationships.DoStream(stream, version);
    if (version >= 189)
    {
        // The float is streamed as its 32-bit pattern, which keeps the value exact. It is copied
        // back only when reading.
        unsigned int bits = 0;
        static_assert(sizeof bits == sizeof mLifetimeHappinessScore);
        std::memcpy(&bits, &mLifetimeHappinessScore, sizeof bits);
        stream->Recon32(&bits);
        if (reading)
            std::memcpy(&mLifetimeHappinessScore, &bits, sizeof bits);
    }
    if (version >= 191)
        mInventory.DoStream(stream, version);
    if (version >= 209)
    {
        StreamShortList(mKnownRecipes, stream, "recipe");
        StreamShortList(mKnownCompositions, stream, "composition");
    }
    if (version >= 213)
        stream->Recon32(&mBabyBiologicalFatherGUID);
    if (version >= 214)
    {
        int seconds = mLastAgeUpdate.GetSeconds();
        stream->Recon32(&seconds);
        mLastAgeUpdate.SetSeconds(seconds);
    }
    // What follows repairs loaded data only; writing leaves the age as it is.
    if (!reading || stream->Failed())
        return;

    // Bring the age into the stored life stage.
    const int ageFlag = GetAgeTypeFromTavType(mPersonData[kTavTypeIndex]);
    const int start = lifeSpan.GetStartingAge(ageFlag);
    const int end = lifeSpan.GetEndingAge(ageFlag);
    const int maximum = lifeSpan.GetMaximumAge();
    mPersonData[kMaximumAge] = static_cast<short>(maximum);
    int age = mPersonData[kAgeInDays];
    // A stage runs from its start up to but not including its end, except that an elder may go on
    // to the maximum. If the elder stage ended at 80 with a maximum of 100, ages 80 and 100 would
    // both be kept.
    const bool elderInRange = ageFlag == kAgeElder && end <= age && age <= maximum;
    if (!elderInRange && !(start <= age && age < end))
    {
        if (description)
            age = description->GetAgeFromDescription(true);
        else
        {
            const int midpoint = (start + end) / 2;
            // Picks an age in the first half of the stage: from 10 to 20 the midpoint is 15, and
            // Rand() % 6 adds at most 5. The test keeps the divisor at 2 or more, so a stage of no
            // length simply gives its start.
            age = midpoint > start ? start + Rand() % (midpoint - start + 1) : start;
        }
    }
    // Goes through the setter because writing the age also derives the life stage again. The cap
    // applies to an age from the description too.
    SetNeighborPersonData(kAgeInDays, static_cast<short>(std::min(age, maximum)));
}
