/*
 * Writes and reads the town: its own record first, then persons, households and object folder
 * data, and the house on the current lot. One streaming method serves both directions, with fields
 * in a fixed order gated by version, so reader and writer of one version stay in step. Loading
 * takes persons before households, since members are matched to persons by guid, and repairs what
 * does not fit. Saving a house ends by saving the whole town, while loading a house expects the
 * town's persons and households in memory already. Zero means success, other results are error
 * codes.
 */
#include "foundation/io/EReadReason.h"
#include "foundation/text/Printf.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/House.h"
#include "simulation/town/household/HouseholdRecord.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/NeighborhoodConstants.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/TownServices.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
constexpr int kDeadListsVersion = 173;
constexpr int kPlayerDeadVersion = 224;
// Set in the record id of a playable household; the remaining bits are its number. Id 0x4003 is
// playable household 3, id 0x0003 the plain household 3.
constexpr int kPlayableBit = 0x4000;
// Told to every receiver once a house has loaded.
constexpr short kHouseLoadedEvent = 144;
// The largest positive short. Person ids are stored as shorts, so more entries than this could not
// be told apart.
constexpr unsigned int kMaxStoredEntries = 32767;

GameHooks* Hooks(GameSubsystem subsystem)
{
    return GetGameHooks(subsystem);
}

// Gives callers hooks they can use without a null test: when the game has none, a default
// GameHooks object answers. The lookup is repeated on each call, so hooks installed later take
// effect.
GameHooks& Shell()
{
    static GameHooks none;
    GameHooks* game = Hooks(GameSubsystem::kGame);
    return game ? *game : none;
}

void StreamManager(GameSubsystem owner, GameManager which, ReconBuffer* stream, int version)
{
    // The subsystem's hooks decide, with or without a manager: a reader
    // outside a game still has to pass over the manager's bytes.
    GameHooks* hooks = Hooks(owner);
    if (hooks)
        hooks->StreamManager(which, Globs::GetManager(which), stream, version);
}

void StreamFloat(ReconBuffer* stream, float* value)
{
    // The float travels as its 32-bit pattern, copied with memcpy because reading it through an
    // int pointer would break the aliasing rules. The copy in serves writing; when reading, the
    // pattern from the stream replaces it.
    int bits = 0;
    std::memcpy(&bits, value, sizeof bits);
    stream->Recon32(&bits);
    std::memcpy(value, &bits, sizeof bits);
}

// A stored count of entries: refused when above what ids can number or
// more than the bytes left can hold.
void StreamPlayerDead(ReconBuffer* stream, PlayerDeadTavInfo& info)
{
    // An entry takes 13 bytes, three values of four bytes and a flag of one. DoStream gives
    // StreamCount that same size, so a field added here has to change it there, behind a version
    // gate that keeps older records readable.
    StreamFloat(stream, &info.lifetimeHappinessPoints);
    stream->Recon32(&info.completedOpportunities);
    stream->Recon32(&info.completedWishes);
    stream->ReconBool(&info.lifetimeWishCompleted);
}

bool StreamCount(ReconBuffer* stream, int* count, int bytesEach, const char* what)
{
    stream->Recon32(count);
    if (!stream->IsReading())
        return true;
    if (stream->Failed() || !stream->CheckCount(*count, bytesEach))
        return false;
    // The cast makes a negative count fail as well: -1 becomes 4294967295, far above the limit.
    if (static_cast<unsigned int>(*count) > kMaxStoredEntries)
    {
        stream->Refuse(EReadCode::kBadCount, "%s count %d above %u", what, *count, kMaxStoredEntries);
        return false;
    }
    return true;
}
} // namespace

// Keeps the place of a list of shorts that records up to version 209 carry. Writing such a version
// stores a count of 0; reading steps over the entries, so 3 of them move the stream on by 6 bytes
// and leave nothing in memory.
void PlanManager_DoStream(ReconBuffer* stream, int version)
{
    if (version > 209)
        return;
    short count = 0;
    stream->Recon16(&count);
    if (!stream->IsReading() || count <= 0 || !stream->CheckCount(count, 2))
        return;
    for (int i = 0; i < count && !stream->Failed(); ++i)
    {
        short dropped = 0;
        stream->Recon16(&dropped);
    }
}

// The calls must keep this order and these version gates in both directions, for nothing in the
// stream names a field. A new field goes at the end, behind a version above 226.
void Neighborhood::DoStream(ReconBuffer* stream, int version)
{
    const bool reading = stream->IsReading();
    const short keptVar1 = mVars[1];
    stream->Recon16(mVars, kVarCount);
    if (reading)
    {
        // Value 1 belongs to the running game, never to the file.
        mVars[1] = keptVar1;
        // The kept value is held to 0 or 1. Through the unsigned cast a negative one is caught
        // too: -1 turns into 65535 and becomes 0.
        if (static_cast<unsigned short>(mVars[1]) > 1)
            mVars[1] = 0;
        for (int index : {1, 2})
        {
            // The shell may impose a start value for 1 and 2; 0xFF means it has none and the value
            // stays.
            const int imposed = Shell().GetStartTownValue(index);
            if (imposed != 0xFF)
                mVars[index] = static_cast<short>(imposed);
        }
    }
    stream->ReconString(mName);
    if (version >= 123)
        stream->Recon32(mSavedWords, 2);
    if (version >= House::kGoalUnlockFirstVersion)
        House::GoalUnlock_DoStream(stream, version);
    if (version >= 119)
        PlanManager_DoStream(stream, version);
    if (version >= 120)
        LotManager_DoStream(stream, version);
    if (version >= 126)
        StreamManager(GameSubsystem::kLevel, GameManager::kWeather, stream, version);
    if (version >= 127)
        mLots->DoStream(stream, version);
    if (version >= 140)
        StreamManager(GameSubsystem::kLife, GameManager::kCareerData, stream, version);
    // After a failure the counts below could be anything, so neither list is touched.
    if (stream->Failed())
        return;

    if (version >= kDeadListsVersion)
    {
        int count = static_cast<int>(mDeadNeighbors.size());
        if (!StreamCount(stream, &count, 3, "dead person"))
            return;
        if (reading)
            for (int i = 0; i < count && !stream->Failed(); ++i)
            {
                short id = 0;
                stream->Recon16(&id);
                auto info = std::make_shared<DeadNeighborInfo>();
                stream->ReconString(info->name);
                // An entry cut off halfway is left out. An id that occurs twice keeps the later
                // name.
                if (!stream->Failed())
                    mDeadNeighbors[id] = info;
            }
        else
        {
            // By id, so the same town always writes the same bytes.
            std::vector<short> ids;
            for (const auto& entry : mDeadNeighbors)
                ids.push_back(entry.first);
            std::sort(ids.begin(), ids.end());
            for (short id : ids)
            {
                // The id is a copy, as the stream takes a pointer and the map's key must not
                // change. An entry without info is written with an empty name, which keeps the
                // number of entries equal to the count.
                stream->Recon16(&id);
                BString2 name = mDeadNeighbors[id] ? mDeadNeighbors[id]->name : BString2();
                stream->ReconString(name);
            }
        }
    }
    if (version >= kPlayerDeadVersion)
    {
        int count = static_cast<int>(mPlayerDead.size());
        if (!StreamCount(stream, &count, 13, "player's dead"))
            return;
        if (reading)
            for (int i = 0; i < count && !stream->Failed(); ++i)
            {
                PlayerDeadTavInfo info;
                StreamPlayerDead(stream, info);
                if (!stream->Failed())
                    mPlayerDead.push_back(info);
            }
        else
            for (PlayerDeadTavInfo& info : mPlayerDead)
                StreamPlayerDead(stream, info);
    }
    if (version >= 199)
    {
        // The flag is raised before it is streamed, so a save in author mode carries it; other
        // saves pass on the value held.
        if (!reading && Shell().IsAuthorMode())
            mCheckRelationshipConsistency = true;
        stream->ReconBool(&mCheckRelationshipConsistency);
    }
    if (version >= 225)
        Shell().StreamGameFlowValue(stream, version);
    if (version >= 226)
        StreamManager(GameSubsystem::kLife, GameManager::kTownProgression, stream, version);
}

// A failure in the town record or the persons ends the save at once. From the households on, the
// rest is still written and the first error is returned.
int Neighborhood::Save(NghResFile* file, int version)
{
    file->FlushCharacterData(false);
    file->FlushNeighborData();
    const cSimulator* simulator = GetSimulator();
    if (simulator && simulator->GetGlobal(26) != 0)
        mVars[2] = static_cast<short>(mCurrentHouse);

    // The file keeps value 35 as it was loaded, whatever it holds now.
    const short current35 = mVars[kLoadedOnlyVar];
    mVars[kLoadedOnlyVar] = mLoadedVar35;
    int result = ReconSaveObject(this, file, kRecordType, kRecordID, version);
    // Put back before the result is looked at, so a failed write also leaves the running value as
    // it was.
    mVars[kLoadedOnlyVar] = current35;
    if (result != 0)
        return result;

    if (mNeighbors.size() > kMaxStoredEntries)
        return kResErrUnsupported;
    NeighborhoodServices& services = GetNeighborhoodServices();
    services.ResetRelationshipStatistics();
    result = ReconSavePtrVector(mNeighbors, file, Neighbor::kRecordType, Neighbor::kRecordID, version);
    services.LogRelationshipStatistics();
    if (result != 0)
        return result;

    for (FamilyImpl* family : mFamilies)
    {
        // The test against 0 is needed because a household with house number 0 would otherwise
        // match a current house of 0 and be given a lot value.
        if (family->GetHouseNumber() != 0 && family->GetHouseNumber() == mCurrentHouse)
            family->SetLotValue(GetHousePrice(simulator));
        GetFamilyFriendsCount(family);
        if (!family->SaveFamily(file, version) && result == 0)
            result = file->GetError() ? file->GetError() : kResErrUnsupported;
    }
    if (ObjectFolder* folder = GetObjectFolder())
    {
        // Both calls run before either result is looked at, and an earlier error wins: with
        // households at 0, catalogue 0 and user data 5 the result is 5.
        const int catalog = folder->Save(file);
        const int user = folder->SaveUserData(file);
        if (result == 0)
            result = catalog != 0 ? catalog : user;
    }
    return result;
}

bool Neighborhood::sConstantsRead = false;

// Null when nobody is selected and also when the selected person has no household, so callers test
// it.
Family* Neighborhood::ControlledFamily()
{
    const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
    return selected ? selected->GetFamily() : nullptr;
}

int Neighborhood::Load(NghResFile* file)
{
    if (!sConstantsRead)
    {
        NeighborhoodConstants_sTheClient.UpdateConstants();
        sConstantsRead = true;
    }
    Unload();
    int version = 0;
    int result = ReconLoadObject(this, file, kRecordType, kRecordID, &version);
    // Kept apart from the running value, since Save writes this one back.
    mLoadedVar35 = mVars[kLoadedOnlyVar];
    ObjectFolder* folder = GetObjectFolder();
    if (folder)
        folder->LoadUserData(file);
    if (result != 0)
    {
        Printf("town: the town record cannot be read (%d)\n", result);
        return result;
    }

    int personsVersion = 0;
    NeighborhoodServices& services = GetNeighborhoodServices();
    services.ResetRelationshipStatistics();
    result = ReconLoadPtrVector(mNeighbors, file, Neighbor::kRecordType, Neighbor::kRecordID, &personsVersion);
    services.LogRelationshipStatistics();
    // A file with no person records is a valid town without persons.
    if (result == kResErrNoSuchResource)
        result = 0;
    if (result != 0)
    {
        Printf("town: the person records cannot be read (%d)\n", result);
        Unload();
        return result;
    }
    int kept = 0;
    for (std::size_t slot = 0; slot < mNeighbors.size(); ++slot)
    {
        Neighbor* record = mNeighbors[slot];
        if (!record)
            continue;
        // Records with a selector are kept in slot order up to kMaxLoadedPersons; with a limit of
        // 2 and records A, B and C the third is dropped. Records without a selector are dropped
        // silently and do not use up the limit.
        if (record->GetSelector() && kept < kMaxLoadedPersons)
        {
            ++kept;
            continue;
        }
        if (record->GetSelector())
            Printf("town: person %d dropped: more than %d persons\n", record->GetID(), kMaxLoadedPersons);
        // Removing first takes the person out of every other record's
        // relationships, so whoever gets the freed id starts as a stranger.
        RemoveNeighbor(record);
        DeleteNeighbor(record);
    }

    // Each person's gender agrees with its appearance record.
    if (!Shell().IsNPCEditorMode())
        for (Neighbor* record : mNeighbors)
        {
            const ITavDescription* description =
                record && record->GetSelector() ? GetSelectorTavDescription(record->GetSelector()) : nullptr;
            if (!description)
                continue;
            const int gender = description->GetGender();
            const short stored = record->GetNeighborPersonData(Neighbor::kGender);
            // Stored gender is 0 for male and 1 for female. Only a plain contradiction is
            // corrected: a female description with a stored 0 writes 1, while any other stored
            // number stays.
            if ((gender == ITavDescription::kGenderMale && stored == 1) ||
                (gender == ITavDescription::kGenderFemale && stored == 0))
                record->SetNeighborPersonData(Neighbor::kGender, gender == ITavDescription::kGenderMale ? 0 : 1);
        }

    if (folder)
        folder->Load(file);

    const short familyCount = file->Count(kHouseholdRecordType);
    for (short index = 1; index <= familyCount; ++index)
    {
        Memory::HandleNode* handle = file->GetByIndex(kHouseholdRecordType, index, nullptr);
        if (!handle)
            continue;
        // Set to -1 beforehand, so a record for which no id is filled in is skipped.
        short id = -1;
        file->GetID(handle, &id);
        if (id == -1)
            continue;
        const bool playable = (id & kPlayableBit) != 0;
        const int number = id & ~kPlayableBit;
        FamilyImpl* family = playable ? new PlayerFamilyImpl(number) : new FamilyImpl(number);
        if (!family->LoadFamily(file, number))
        {
            delete family;
            continue;
        }
        const int modifiable = static_cast<int>(NghResFile::s_nNumModifiableFamilies);
        // The number held after loading decides the kind, whatever the id's bit said. With 100
        // modifiable households, a plain one numbered 7 becomes a player household and a playable
        // one numbered 120 a plain one; number 0 keeps the kind it was created with.
        const int loadedNumber = family->GetFamilyNumber();
        FamilyImpl* copy = nullptr;
        if (!playable && loadedNumber >= 1 && loadedNumber <= modifiable)
            copy = new PlayerFamilyImpl(family);
        else if (playable && loadedNumber > modifiable)
            copy = new FamilyImpl(family);
        if (copy)
        {
            // The copy leaves the goods behind; what was loaded must stay.
            copy->TakeOverPossessions(*family);
            delete family;
            family = copy;
        }
        mFamilies.push_back(family);
        family->SetHouseNumber(family->GetHouseNumber());
        for (int i = 0; i < family->CountMembers();)
        {
            const int guid = family->GetIndexedMember(i)->guid;
            Neighbor* record = FindNeighborByGUID(guid);
            if (!record)
            {
                family->RemoveMember(guid);
                // Removal shifts the indexes, so the walk starts over. With members A, B and C and
                // no person for B, B goes at index 1, A is linked a second time, then C follows.
                i = 0;
                continue;
            }
            record->SetFamily(family);
            ++i;
        }
    }
    // Household 0 must exist: LoadHouse presents it when no other household fits.
    if (!GetFamily(0))
    {
        auto* fallback = new FamilyImpl(0);
        const unsigned short name[] = {'D', 'e', 'f', 'a', 'u', 'l', 't', 0};
        StringBuffer2 text(const_cast<unsigned short*>(name), 8);
        fallback->SetName(&text);
        mFamilies.push_back(fallback);
    }
    if (mFamilies.size() > 1)
        SortFamilyByCreation();
    // Every person kind of the catalogue with a look of its own has a record.
    if (folder)
        folder->ForEachSelector([this](ObjSelector* selector) {
            if (!selector->GetIsPerson() || !GetSelectorTavDescription(selector))
                return;
            for (const Neighbor* record : mNeighbors)
                if (record && record->GetSelector() == selector)
                    return;
            // The search above has finished by now, so adding to mNeighbors does not disturb it. A
            // kind for which no record can be made is passed over.
            if (Neighbor* record = AddNewNeighbor(selector))
                record->InitDefaultValues();
        });
    UpdateFamilyNumbers();
    if (Shell().IsGameStart())
        mVars[4] = Shell().GetPrimaryPersonNeighborId();
    mVars[19] = 0;
    return 0;
}

int Neighborhood::SaveHouse(NghResFile* file)
{
    House* house = GetHouse();
    if (!house)
        return kResErrUnsupported;
    if (!Shell().IsAuthorMode())
        GetNeighborhoodServices().ResetSpawnedPersonsAwareness();
    if (Family* controlled = ControlledFamily())
        controlled->SetFunds(controlled->GetFunds(), nullptr);
    // The house is written whole each time: records of objects removed since
    // its last save must not outlive it.
    file->FlushHouseData(file->GetCurrentHouse());
    const int result = house->SaveFile(file);
    if (result != 0)
        return result;
    return Save(file, GetSaveFileVersion());
}

// Works on a town that is already loaded, as its households and persons are used throughout. When
// the house cannot be loaded, the method returns before mCurrentHouse changes.
int Neighborhood::LoadHouse(NghResFile* file, int house, int transition)
{
    mNeighborHouses.clear();
    NeighborhoodServices& services = GetNeighborhoodServices();
    services.SetPresentationFamily(GetFamily(0));
    file->SetCurrentHouse(static_cast<unsigned>(house));
    House* theHouse = GetHouse();
    if (!theHouse)
        return kResErrUnsupported;
    // The time the new house starts at: the game's start, the town's last
    // transition, or the previous house's clock carried over.
    short year = GameTime::GameStartYear;
    short month = GameTime::GameStartMonth;
    short day = GameTime::GameStartDay;
    short hour = GameTime::GameStartHour;
    short minute = GameTime::GameStartMinute;
    short second = GameTime::GameStartSecond;
    // The old clock has to be read before LoadFile, since loading a house can replace the
    // simulator's values. Without a simulator the start time stays.
    cSimulator* before = GetSimulator();
    if (transition == Globs::kTransitionLot2)
        mLastTransitionTime.GetTimeParts(year, month, day, hour, minute, second);
    else if (transition != Globs::kTransitionMainMenu && transition != Globs::kTransitionFromCreateFamily &&
             transition != Globs::kTransitionLaunchOrReturn && transition != Globs::kTransitionNewGame && before)
    {
        year = before->GetGlobal(8);
        month = before->GetGlobal(7);
        day = before->GetGlobal(1);
        hour = before->GetGlobal(0);
        minute = before->GetGlobal(5);
        second = before->GetGlobal(6);
    }
    const int result = theHouse->LoadFile(file, nullptr);
    // Only these transitions impose the time chosen above; for the rest the clock stays as
    // LoadFile left it.
    const bool applyTime = transition == Globs::kTransitionFromCreateFamily || transition == Globs::kTransitionLot ||
                           transition == Globs::kTransitionLot2 || transition == Globs::kTransitionNewGame ||
                           transition == 6;
    if (applyTime)
        if (cSimulator* simulator = GetSimulator())
            simulator->SetGameTime(year, month, day, hour, minute, second);
    // Comes after the time is set, so the shading matches the hour the house really starts at.
    if (const cSimulator* simulator = GetSimulator())
        services.InitDayNightShading(simulator->GetGlobal(cSimulator::kGlobalHour),
                                     simulator->GetGlobal(cSimulator::kGlobalMinute));
    if (result != 0)
        return result;
    mCurrentHouse = house;
    // Household 1 is preferred, then the controlled one, then household 0, which also serves house
    // 0.
    Family* presented = house != 0 ? GetFamily(1) : nullptr;
    if (house != 0 && !presented)
        presented = ControlledFamily();
    services.SetPresentationFamily(presented ? presented : GetFamily(0));
    if (cSimulator* simulator = GetSimulator())
    {
        simulator->SetGlobal(9, 1);
        simulator->SetGlobal(10, static_cast<short>(house));
    }
    if (house == 0)
        if (ObjectModule* registry = ObjectModule::Get())
            registry->KillAllObjects();
    if (house != 0)
    {
        for (int other = 1; other <= 9; ++other)
            if (other != house)
                mNeighborHouses.push_back(other);
        int hx = 0;
        int hy = 0;
        GetLotPosition(house, &hx, &hy);
        std::stable_sort(mNeighborHouses.begin(), mNeighborHouses.end(), [hx, hy](int a, int b) {
            int ax = 0, ay = 0, bx = 0, by = 0;
            GetLotPosition(a, &ax, &ay);
            GetLotPosition(b, &bx, &by);
            // Squared distances order lots the same way as real ones and need no root. From a
            // house at (10, 10), a lot at (13, 14) gives 9 + 16 = 25 and comes before one at (10,
            // 16) with 36. The stable sort keeps the lower lot number first on a tie.
            return (ax - hx) * (ax - hx) + (ay - hy) * (ay - hy) < (bx - hx) * (bx - hx) + (by - hy) * (by - hy);
        });
    }
    if (ObjectModule* registry = ObjectModule::Get())
        registry->PostLoad(file, 0, transition);
    if (Family* controlled = ControlledFamily())
    {
        if (controlled->GetHouseNumber() != house || controlled->GetJustMovedIn())
        {
            if (Shell().IsAuthorMode())
                controlled->CreateFamilyInLot();
            // Cleared once handled, so that coming back to the same house does not count as a move
            // again.
            controlled->SetJustMovedIn(false);
        }
    }
    // Every household's persons live, made out of the world where the house
    // did not bring them back.
    if (!Shell().IsAuthorMode())
        if (ObjectModule* registry = ObjectModule::Get())
            for (std::size_t i = 0; i < mNeighbors.size(); ++i)
            {
                Neighbor* record = mNeighbors[i];
                // The test of mpLivePerson keeps a person from being made twice, so this loop has
                // to run after LoadFile and PostLoad.
                if (!record || !record->GetSelector() || record->GetSelector()->mpLivePerson || !record->GetFamily() ||
                    record->IsServiceNPC())
                    continue;
                if (cXObject* person = registry->CreateNeighbor(record))
                    services.MoveToMiddleOfLot(person);
            }
    services.FixUpConversationsAfterLoad();
    // Sent last, so receivers find the persons made and the current house set.
    GlobalDispatch(kHouseLoadedEvent, 0);
    return 0;
}
