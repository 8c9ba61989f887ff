/*
 * Carries out the work the game flow and the screens ask of one shared object, mostly by calling
 * other subsystems in a set order. For create-a-family, persons are copied from the town into the
 * construction data's slots, edited there, and stored back by SaveCreateAFamily, which picks the
 * path for a new game or for the household remembered in mEditedFamily. The town and the
 * construction data are fetched again by each operation and may be absent, in which case it gives
 * up early. The frame hooks judge the disc drive and the first player's controller. The
 * loading-stage timing lives in static members, and StageInitTiming must run first, since it sets
 * the stage count that later calls are checked against.
 */
#include "ui/core/screens/GameData.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EVibrate.h"
#include "game/ETavsApp.h"
#include "game/GameDataServices.h"
#include "game/GamePlayer.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/EGlobal.h"
#include "game/save/EFamilyConstructData.h"
#include "game/standins/LevelStandIns.h"
#include "game/states/FrontEndServices.h"
#include "level/weather/WeatherManager.h"
#include "platform/dvd/DVD.h"
#include "presentation/camera/Player.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/ENeighborhoodCustomChar.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/NeighborhoodConstants.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/town/services/TownServices.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/text/UIDB.h"

#include <string>
#include <vector>

namespace
{

// Drive states in which the disc cannot be read: no disc, cover open, wrong
// disc, retry. The console's own message covers the screen then.
bool DriveStopsUI()
{
    // Read once, so that the four comparisons judge the same state even if the drive changes
    // meanwhile.
    const std::int32_t status = DVDGetDriveStatus();
    return status == 4 || status == 5 || status == 6 || status == 11;
}

// The flow requests the custom UI modes post.
constexpr int kNamingUiKind = 3;
// CustomUiMode casts these numbers straight to StateMachineFlow::eGameState, so they must stay in
// step with that enumeration.
constexpr int kFlowRequestMode2 = 11;
constexpr int kFlowRequestMode5 = 12;
constexpr int kFlowRequestNaming = 22;
// The neighbourhood's variables the flow clears and sets.
constexpr int kNghVarFirst = 1;

// Fractions of the screen: the margins are 3.5% at the left and right, 4% at the top and 5% at the
// bottom.
constexpr float kSafeLeft = 0.035f;
constexpr float kSafeRight = 0.965f;
constexpr float kSafeTop = 0.04f;
constexpr float kSafeBottom = 0.95f;

} // namespace

GameData _gd;

QTimer GameData::s_stageTimer;
QTimer GameData::s_frameTimer;
int GameData::s_iStage = 0;
int GameData::s_iStageCntMax = 0;
// Points at the caller's table of expected seconds and copies nothing, so the table must live as
// long as this pointer is used.
const float* GameData::s_pStageDelta = nullptr;
// Multiplies the expected seconds inside StageInitTiming. A change made afterwards has no effect
// on the fractions until the next StageInitTiming.
float GameData::s_fScaleFactor = 1.0f;
float GameData::s_fStageTotal = 0.0f;
// The worst frame and its two stages are kept across calls of StageInitTiming, which does not
// reset them. The stages stay at -1 until a slow frame is recorded.
float GameData::s_fWorstIterationTime = 0.0f;
int GameData::s_iWorstIterationStageStart = -1;
int GameData::s_iWorstIterationStageEnd = -1;
float GameData::s_fStageDelta[GameData::kMaxStages] = {};
float GameData::s_fStageDeltaRecip[GameData::kMaxStages] = {};
float GameData::s_fStageDeltaActual[GameData::kMaxStages] = {};

FlashPiMenu* GameData::GetPlayerPiMenu()
{
    return &FlashPiMenu::Instance();
}

GameData::GameData() = default;

Player& GameData::GetPlayer() const
{
    return GamePlayer::Get();
}

int GameData::SetBuildBuyPlayer(int player)
{
    const int previous = mBuildBuyPlayer;
    // Passing the returned value back in restores the former state, -1 included, because
    // everything except 0 and 1 is stored as -1.
    mBuildBuyPlayer = player == 0 || player == 1 ? player : -1;
    return previous;
}

// ---------------------------------------------------------------------------
// Neighbourhood around play

bool GameData::LoadDefaultNeighborhood()
{
    return GameDataServices::LoadDefaultNeighborhood(ETavsApp::GetNghName());
}

void GameData::LoadSavedNeighborhood()
{
    NghResFile* file = GetNghResFile();
    Neighborhood* town = GetNeighborhood();
    // The order matters: the file is filled from the memory card cache before the town reads from
    // it. The two calls report success differently, the file with 1 and the town with 0.
    if (!file || !town || file->LoadFromMemoryCardCache() != 1 || town->Load(file) != 0)
        return;
    LoadPlayerFamilyThumbnails(false);
    // Reached only when both loads succeeded; after a failure the variable keeps its value.
    town->SetNeighborhoodVar(kNghVarFirst, 0);
}

namespace
{

// The selectors of the persons of the playable households.
std::vector<ObjSelector*> PlayerFamilySelectors()
{
    std::vector<ObjSelector*> selectors;
    const Neighborhood* town = GetNeighborhood();
    if (!town)
        return selectors;
    // Household numbers count from 1, so the number of modifiable families is also the highest
    // playable number. With 6, households 1 to 6 pass and household 0 or 7 does not.
    const int last = static_cast<int>(NghResFile::s_nNumModifiableFamilies);
    for (auto it = town->NeighborsBegin(); it != town->NeighborsEnd(); ++it)
    {
        const Family* family = *it ? (*it)->GetFamily() : nullptr;
        ObjSelector* selector = *it ? (*it)->GetSelector() : nullptr;
        if (selector && family && family->GetFamilyNumber() >= 1 && family->GetFamilyNumber() <= last)
            selectors.push_back(selector);
    }
    return selectors;
}

} // namespace

void GameData::LoadPlayerFamilyThumbnails(bool load)
{
    // Without a UI database the tables are passed on as null, and the row lookup has to cope with
    // that.
    const ERQuickdata* ui = _globals.GetQuovUIDatabase();
    LoadPlayerFamilyThumbnails(load, ui ? &ui->GetTables() : nullptr);
}

void GameData::LoadPlayerFamilyThumbnails(bool load, const EQTableSet* ui)
{
    if (!load)
        return;
    for (ObjSelector* selector : PlayerFamilySelectors())
    {
        const ERQRow row = EGlobal::GetRelationshipTableRow(ui, selector->GetGUID());
        // A person without a row, or with an empty name there, is skipped and keeps the thumbnail
        // the selector already has.
        const char* name = row ? row.String(kRelationshipThumbnailField) : nullptr;
        if (!name || !*name)
            continue;
        // The picture is copied into the selector: no reference stays.
        if (const std::unique_ptr<SelectorThumbnail> picture = GetThumbnailServices().GetNamedThumbnail(name))
            selector->SetThumbnail(picture.get());
    }
}

void GameData::UnloadPlayerFamilyThumbnails()
{
    for (ObjSelector* selector : PlayerFamilySelectors())
        selector->DestroyThumbnail();
}

void GameData::GamePlayShutdown()
{
    _globals.ClearCurHouse();
    if (Neighborhood* town = GetNeighborhood())
        town->Unload();
}

void GameData::GamePlayReset()
{
    GameDataServices::GamePlayReset();
    // This flag starts out true with the object, so it tells the time before the first reset from
    // later play, unless a caller sets it again. The build/buy player is not touched here.
    mStartFromDefault = false;
    mFlowFlagLast = false;
    mBuildBuyMode = false;
}

void GameData::SetInitialTavSelectionFromSimulator()
{
    const cSimulator* simulator = GetSimulator();
    Neighborhood* town = GetNeighborhood();
    if (!simulator || !town)
        return;
    const short selected = simulator->GetGlobal(cSimulator::kGlobalSelectedPerson);
    // ID 0 serves as both ends of the walk: passed in it asks for the first neighbour, and
    // returned it means there are no more.
    for (short id = town->GetNextNeighborID(0); id != 0; id = town->GetNextNeighborID(id))
    {
        const Neighbor* record = town->FindNeighborByID(id);
        // The simulator's global holds the ID of the person object, which is a different number
        // from the neighbour's ID. The match is made on the first and the second is what gets
        // selected. Without a match the selection stays as it was.
        if (record && record->GetPerson() && record->GetPerson()->GetID() == selected)
        {
            SetSelectedNeighborID(record->GetID());
            return;
        }
    }
}

void GameData::ComputeAndStoreLotData()
{
    GameStandIns::ComputeLoadedHouseLotData();
}

// ---------------------------------------------------------------------------
// Create-a-family

namespace
{

// The person-data ranges a slot carries into and out of a person.
constexpr int kSlotData[][2] = {{4, 6}, {8, 17}, {32, 35}, {48, 48}};
// The ranges a new person starts without: the slot's copy of them is the
// person it was before.
constexpr int kFreshData[][2] = {{8, 17}, {32, 35}};
// A record stored from a slot is of this person-data version.
constexpr int kStoredPersonDataVersion = 9;
// The simulator's note that a household was founded.
constexpr int kGlobalFamilyFounded = 9;
constexpr unsigned int kMaleGender = 0x1000;

bool Filled(const ENeighborhoodCustomChar& slot)
{
    return slot.IsTavInSlot();
}

// Takes a person out of the town: out of its household, then the record.
void DeletePerson(Neighborhood& town, Neighbor* record)
{
    // Null is accepted so that callers can pass the result of a GUID lookup directly.
    if (!record)
        return;
    // The household is left first, while the record still exists. After this function the caller
    // must not use the record again.
    town.RemoveFromFamily(record, false);
    if (town.DeleteCharacter(record) != 0)
    {
        // Not a user-made person: the record alone goes.
        town.RemoveNeighbor(record);
        town.DeleteNeighbor(record);
    }
}

// Both ends of a range are included, so {8, 17} clears ten values and {32, 35} four. The slot's
// values 4 to 6 and 48 stay. CopySlotIntoPerson later writes these zeros into the new person.
void ZeroFreshData(ENeighborhoodCustomChar& slot)
{
    for (const auto& range : kFreshData)
        for (int i = range[0]; i <= range[1]; ++i)
            slot.SetNeighborData(i, 0);
}

} // namespace

void GameData::PrepCreateAFamilyData(int family)
{
    mEditedFamily = family;
    Neighborhood* town = GetNeighborhood();
    Family* edited = family >= 1 && town ? town->GetFamily(family) : nullptr;
    if (!edited || !GetFamilyConstructData())
        return;
    // The screens edit the household's name in the construction data.
    GetFamilyConstructData()->TakeFamilyPart(edited);
    // Whoever the screens put in a slot moves into the lot the household is
    // made for; without it the store's move-in has no house to go to.
    const int lot = UIDB::UIDBGetInt("MAK_lotnumber");
    // Every slot is emptied before any is filled, so a smaller household leaves nothing of the one
    // edited before it in the remaining slots.
    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
    {
        ENeighborhoodCustomChar& slot = GetFamilyConstructData()->GetSlot(i);
        slot.SetStartingLot(lot);
        slot.SetTavInSlot(false);
        slot.SetGUID(0);
        slot.SetNeighborID(0);
        // Each slot gets a new description; the second loop copies the member's own into it. The
        // screens therefore edit a copy, and the person changes only when the slots are stored.
        slot.SetCustomTavDescription(CreateTavDescription(0));
    }
    const int members = edited->CountMembers();
    for (int i = 0; i < members && i < EFamilyConstructData::kSlotCount; ++i)
    {
        const FamilyMember* member = edited->GetIndexedMember(i);
        if (!member)
            continue;
        ENeighborhoodCustomChar& slot = GetFamilyConstructData()->GetSlot(i);
        // The slot is marked and given its GUID before the record is looked up. A member whose
        // record is missing thus still counts as held, and StoreCreateAFamilyDataExistingGame does
        // not take it for one the player removed.
        slot.SetTavInSlot(true);
        slot.SetGUID(member->guid);
        const Neighbor* record = town->FindNeighborByGUID(member->guid);
        if (!record)
            continue;
        slot.SetNeighborID(record->GetID());
        const ObjSelector* selector = record->GetSelector();
        ITavDescription* description = slot.GetCustomTavDescription();
        if (const ITavDescription* own = GetSelectorTavDescription(selector); own && description)
            description->CopyFrom(*own);
        for (const auto& range : kSlotData)
            slot.CopyFromNeighborData(record, range[0], range[1]);
        if (selector && description)
        {
            // Set after CopyFrom, so the selector's names replace whatever names came with the
            // copied description. CopySlotIntoPerson carries them back the other way.
            SetTavFirstName(*description, selector->GetUserName());
            SetTavLastName(*description, selector->GetUserLastName());
        }
    }
}

bool GameData::PrepareTavData(int neighborID, int slot)
{
    Neighborhood* town = GetNeighborhood();
    Neighbor* record = town ? town->FindNeighborByID(neighborID) : nullptr;
    if (!record || !GetFamilyConstructData() || slot < 0 || slot >= EFamilyConstructData::kSlotCount)
        return false;
    // The person's own appearance, names and portrait go with it.
    record->SaveToCharacter(GetFamilyConstructData()->GetSlot(slot));
    return true;
}

bool GameData::SaveTavDescriptionToNeighbor(Neighbor* record, const ITavDescription* description)
{
    ObjSelector* selector = record ? record->GetSelector() : nullptr;
    if (!selector || !description)
        return false;
    ITavDescription* own = GetSelectorTavDescription(selector);
    if (!own)
    {
        // The selector keeps its description through the catalogue's
        // services; a selector some other services made holds a foreign one.
        if (!selector->mpTavDescription)
            selector->mpTavDescription = CopyTavDescription(description);
        return false;
    }
    own->CopyFrom(*description);
    // The type goes into the record separately from the data copied below. The wishes must be in
    // place before that copy, which is why they are lent between the two.
    record->SetTavType(description->GetTavType());
    // The person keeps a lifetime wish only as one of the game's wishes. In
    // the front end (create-a-family) the game has not adopted the disc's
    // wishes yet, and the wish the player chose from them would be dropped:
    // it is looked up in the ones its list was drawn from.
    WishesDatabase* adopted = GetWishes();
    if (!adopted)
        SetWishes(_globals.GetWishesDatabase());
    record->CopyDataFromTavDescription(own);
    // Undone only if the wishes were lent here; a database the game had already adopted stays in
    // place.
    if (!adopted)
        SetWishes(nullptr);
    return true;
}

int GameData::CreateAFamilyAddFamilyMember(Family* family, bool baby)
{
    Neighborhood* town = GetNeighborhood();
    Neighbor* record = nullptr;
    // AddNewCharacter reports success with 0, and the record is checked as well, so every failure
    // comes out as GUID 0.
    if (!town || !family || town->AddNewCharacter(&record, baby) != 0 || !record)
        return 0;
    town->AddToFamily(record, family);
    return record->GetGUID();
}

bool GameData::SaveCreateAFamily(bool forNewGame, int chosenSlot)
{
    if (!GetFamilyConstructData())
        return true;
    bool any = false;
    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
        any = any || Filled(GetFamilyConstructData()->GetSlot(i));
    if (!any)
        return true;
    // An out-of-range choice such as -1 passes this test, and the filled slots are then stored in
    // slot order. A valid choice of an empty slot, say slot 3 with only slot 0 filled, stores
    // nothing and still answers true.
    if (forNewGame && chosenSlot >= 0 && chosenSlot < static_cast<int>(NghResFile::s_nNumTavsPerFamily) &&
        chosenSlot < EFamilyConstructData::kSlotCount && !Filled(GetFamilyConstructData()->GetSlot(chosenSlot)))
        return true;
    return forNewGame ? StoreCreateAFamilyDataNewGame(chosenSlot) : StoreCreateAFamilyDataExistingGame();
}

Neighbor* GameData::StoreSlotPerson(ENeighborhoodCustomChar& slot, Family* family, bool makeNew)
{
    Neighborhood* town = GetNeighborhood();
    if (makeNew)
    {
        // The old person must go before SetGUID below overwrites the slot's GUID, which is the
        // only link to it here.
        DeletePerson(*town, town->FindNeighborByGUID(slot.GetGUID()));
        ZeroFreshData(slot);
        slot.SetGUID(CreateAFamilyAddFamilyMember(family, false));
    }
    // When no person could be made the slot's GUID is 0, and the caller gets null and skips the
    // copying.
    return slot.GetGUID() != 0 ? town->FindNeighborByGUID(slot.GetGUID()) : nullptr;
}

void GameData::CopySlotIntoPerson(ENeighborhoodCustomChar& slot, int position, Neighbor* record)
{
    slot.SetNeighborID(record->GetID());
    ObjSelector* selector = record->GetSelector();
    GetNeighborServices().GiveThumbnailTexture(selector, slot.GetThumbnail());
    ITavDescription* description = slot.GetCustomTavDescription();
    if (description)
    {
        // Set before the description is saved, so that the person's own copy carries the slot
        // index too.
        description->SetFamilySlotIndex(position);
        SaveTavDescriptionToNeighbor(record, description);
        // The person data holds 0 for male and 1 for any other value of the description's gender.
        record->SetNeighborPersonData(Neighbor::kGender, description->GetGender() != kMaleGender ? 1 : 0);
    }
    for (const auto& range : kSlotData)
        slot.CopyToNeighborData(record, range[0], range[1]);
    // Written after the ranges, so the starting lot has the last word on the house number.
    record->SetNeighborPersonData(Neighbor::kHouseNumber, static_cast<short>(slot.GetStartingLot()));
    if (selector && description)
    {
        selector->SetUserName(TavFirstName(*description));
        selector->SetUserLastName(TavLastName(*description));
    }
    record->SetPersonDataVersion(kStoredPersonDataVersion);
}

bool GameData::StoreCreateAFamilyDataNewGame(int chosenSlot)
{
    Neighborhood* town = GetNeighborhood();
    if (!town || !GetFamilyConstructData())
        return false;
    // The chosen person founds the first household.
    std::vector<int> order;
    // The chosen slot goes to the front and the loop below skips it there. With slots 0, 2 and 3
    // filled and slot 2 chosen, the order is 2, 0, 3.
    if (chosenSlot >= 0 && chosenSlot < EFamilyConstructData::kSlotCount &&
        Filled(GetFamilyConstructData()->GetSlot(chosenSlot)))
        order.push_back(chosenSlot);
    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
        if (i != chosenSlot && Filled(GetFamilyConstructData()->GetSlot(i)))
            order.push_back(i);
    // The households the screens grouped the slots in: one new household
    // each, numbered from 1 in the order of the slots.
    std::vector<Family*> grouped;
    // Read before the main loop, because that loop overwrites each slot's family with the town's
    // household.
    for (int i : order)
        grouped.push_back(GetFamilyConstructData()->GetSlot(i).GetFamily());

    int number = 1;
    Family* previous = nullptr;
    for (std::size_t n = 0; n < order.size(); ++n)
    {
        ENeighborhoodCustomChar& slot = GetFamilyConstructData()->GetSlot(order[n]);
        Family* family = town->GetFamily(number);
        if (!family)
            family = town->MakeNewFreePlayFamily(number);
        slot.SetFamily(family);
        if (!family)
            return false;
        // True for the first slot of each household only. The next slot of the same household
        // finds the family equal to the previous one, so the persons just stored are not thrown
        // out again.
        const bool cleared = family != previous;
        if (cleared)
        {
            // The household is founded again: nobody of the old one stays,
            // and its persons' records no longer name it.
            std::vector<int> members;
            for (int i = 0; i < family->CountMembers(); ++i)
                if (const FamilyMember* member = family->GetIndexedMember(i))
                    members.push_back(member->guid);
            // Works from the GUIDs copied above, because RemoveFromFamily changes the member list,
            // and an index walking that list would skip members.
            for (int guid : members)
                if (Neighbor* record = town->FindNeighborByGUID(guid))
                {
                    town->RemoveFromFamily(record, false);
                    // Nobody adds them to another household, so the link
                    // would keep them the played household's.
                    if (record->GetFamily() == family)
                        record->SetFamily(nullptr);
                }
            family->RemoveAllMembers();
            family->ClearFamily();
            // A household founded again is a new one: with the clear's
            // funds of 0 it could buy no first lot.
            family->SetFunds(gMoneyForNewFamily, nullptr);
        }
        previous = family;
        GetFamilyConstructData()->GiveFamilyPart(family);
        // The first person of each refounded household is made anew even if the slot holds an
        // existing person; the others are made anew only if their slot says so.
        Neighbor* record = StoreSlotPerson(slot, family, slot.IsNewTavInSlot() || cleared);
        // A person the player kept was taken out with the rest when the
        // household was founded again: the household takes it back.
        if (record && !family->TestMember(record->GetGUID()))
            town->AddToFamily(record, family);
        if (record)
        {
            CopySlotIntoPerson(slot, order[n], record);
            // Comes after CopySlotIntoPerson, so the person already carries the data and house
            // number when the household moves in.
            town->MoveIn(family, slot.GetStartingLot(), true);
        }
        // Only neighbours in the order are compared, so slots of one household must stand next to
        // each other. Groups A, A, B get numbers 1, 1, 2, while A, B, A get 1, 2, 3. Slots without
        // a family compare equal and share a household.
        if (n + 1 < order.size() && grouped[n + 1] != grouped[n])
            ++number;
        if (record)
            town->UpdateFamilyFriendsCount(family);
    }
    // Waits until the loop is done, when the slots carry the neighbour IDs of their stored
    // persons.
    GetFamilyConstructData()->SaveAllFamilyRelationships();
    // Without a simulator the note is left out and the store still succeeds.
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(kGlobalFamilyFounded, 1);
    return true;
}

bool GameData::StoreCreateAFamilyDataExistingGame()
{
    Neighborhood* town = GetNeighborhood();
    Family* family = town && GetFamilyConstructData() ? town->GetFamily(mEditedFamily) : nullptr;
    if (!family)
        return false;
    GetFamilyConstructData()->GiveFamilyPart(family);
    // The members the player took out of the household leave the town.
    std::vector<int> gone;
    // Members to remove are collected first and deleted afterwards, since deleting one changes the
    // list this loop is indexing.
    for (int i = 0; i < family->CountMembers(); ++i)
    {
        const FamilyMember* member = family->GetIndexedMember(i);
        if (!member)
            continue;
        // A member stays if a filled slot has its GUID. A slot that was emptied does not hold it,
        // even if the GUID is still there.
        bool held = false;
        for (int s = 0; s < EFamilyConstructData::kSlotCount && !held; ++s)
            held = Filled(GetFamilyConstructData()->GetSlot(s)) &&
                   GetFamilyConstructData()->GetSlot(s).GetGUID() == member->guid;
        if (!held)
            gone.push_back(member->guid);
    }
    for (int guid : gone)
        DeletePerson(*town, town->FindNeighborByGUID(guid));
    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
    {
        ENeighborhoodCustomChar& slot = GetFamilyConstructData()->GetSlot(i);
        if (!Filled(slot))
            continue;
        // If a new person took over a slot, the former holder of its GUID was not in the list
        // above, and StoreSlotPerson deletes it here.
        if (Neighbor* record = StoreSlotPerson(slot, family, slot.IsNewTavInSlot()))
            CopySlotIntoPerson(slot, i, record);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Modes and flow

bool GameData::CustomUiMode(int kind)
{
    // 0 stands for no request: kinds 2, 5 and 3 post 11, 12 and 22, and any other kind posts
    // nothing.
    int request = 0;
    if (kind == 2)
        request = kFlowRequestMode2;
    else if (kind == 5)
        request = kFlowRequestMode5;
    else if (kind == kNamingUiKind)
        request = kFlowRequestNaming;
    if (request != 0)
        StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(request));
    return true;
}

bool GameData::GotoXamMode(int mode, int lot, int)
{
    if (mode < 0 || mode > kHighestXamMode)
        return false;
    if (mode == kInventoryXamMode)
    {
        UIDB::UIDBSetInt("INV_Mode", 1);
        UIDB::UIDBSetInt("INV_LotNumber", lot);
    }
    else
    {
        // The lot number is left as it was, so it has a meaning only while INV_Mode is 1.
        UIDB::UIDBSetInt("INV_Mode", 0);
    }
    return true;
}

void GameData::UseConfigOptions()
{
    _globals.UseOptionsScreenAdjustXY();
}

void GameData::SetBlackGraphicsBackgroundColor()
{
    _globals.SetBackgroundColor(0.0f, 0.0f, 0.0f);
}

// ---------------------------------------------------------------------------
// Per-frame hooks

bool GameData::SystemPreUpdate()
{
    if (EVibrate* vibrate = _globals.GetVibrate())
    {
        vibrate->IsControllerReady(0);
        vibrate->IsControllerReady(1);
    }
    mPreUpdateFlag = false;
    if (_pCtrlMan)
    {
        // The lost flag holds its value from frame to frame. An unmapped first player clears it, a
        // controller lacking either status bit sets it, and a mapped player without a controller
        // object leaves it unchanged.
        if (!_pCtrlMan->GetPlayerMapped(0))
            mControllerLost = false;
        else if (const EController* pad = _pCtrlMan->GetPlayerController(0))
        {
            const std::uint32_t wanted = kCtrlConnected | kCtrlReady;
            if ((pad->GetStatusFlags() & wanted) != wanted)
                mControllerLost = true;
        }
        // Runs only while the flag is set: one controller in use, whichever it is, clears it and
        // ends the loop.
        for (int i = 0; mControllerLost && i < EControllerManager::kMaxControllers; ++i)
            if (const EController* pad = _pCtrlMan->GetController(i); pad && pad->IsInUse())
                mControllerLost = false;
    }
    mPreUpdateFlag2 = false;
    return !DriveStopsUI();
}

bool GameData::SystemPreDraw(ERC*)
{
    return !DriveStopsUI();
}

void GameData::SystemPostDraw(ERC* rc)
{
    if (!_globals.display_text_boundaries || !rc)
        return;
    // Text that strays out of the safe area shows over red.
    FrontEndServices& draw = GetFrontEndServices();
    const EVec4 red{1.0f, 0.0f, 0.0f, 0.33f};
    draw.DrawQuad(rc, 0, EVec2{0.0f, 0.0f}, EVec2{kSafeLeft, 1.0f}, red);
    draw.DrawQuad(rc, 0, EVec2{kSafeRight, 0.0f}, EVec2{1.0f, 1.0f}, red);
    // The top and bottom strips run only between the side strips. If they overlapped, the
    // translucent red would be blended twice in the corners and look darker there.
    draw.DrawQuad(rc, 0, EVec2{kSafeLeft, 0.0f}, EVec2{kSafeRight, kSafeTop}, red);
    draw.DrawQuad(rc, 0, EVec2{kSafeLeft, kSafeBottom}, EVec2{kSafeRight, 1.0f}, red);
}

// ---------------------------------------------------------------------------
// The start screen

const char* GameData::GetLocalizedTavs3Logo(int language)
{
    return FrontEndServices::TitleLogoName(language);
}

// ---------------------------------------------------------------------------
// Loading-stage timing

void GameData::StageInitTiming(const float* expected, int count)
{
    // A missing table counts as zero stages, so the loops below do not read from it.
    if (count < 0 || !expected)
        count = 0;
    if (count > kMaxStages)
        count = kMaxStages;
    s_iStageCntMax = count;
    s_pStageDelta = expected;
    s_iStage = 0;
    s_fStageTotal = 0.0f;
    // The total has to be complete before the next loop can turn each time into a fraction of it.
    for (int i = 0; i < count; ++i)
        s_fStageTotal += expected[i] * s_fScaleFactor;
    // Runs over all the entries and not just the used ones, so a shorter table leaves nothing
    // behind from a longer one.
    for (int i = 0; i < kMaxStages; ++i)
    {
        s_fStageDelta[i] = 0.0f;
        s_fStageDeltaRecip[i] = 1.0f;
        s_fStageDeltaActual[i] = 0.0f;
        if (i >= count)
            continue;
        const float time = expected[i] * s_fScaleFactor;
        // Without any expected time there is nothing to weigh the stages by.
        s_fStageDelta[i] = s_fStageTotal > 0.0f ? time / s_fStageTotal : 1.0f / static_cast<float>(count);
        // This is the reciprocal of the stage's seconds, not of its fraction. Times of 1 and 3
        // seconds at scale 1 give fractions 0.25 and 0.75 and reciprocals 1 and about 0.333. A
        // time of 0 gives 1 to avoid the division.
        s_fStageDeltaRecip[i] = time != 0.0f ? 1.0f / time : 1.0f;
    }
    s_stageTimer.Reset();
}

void GameData::StageStartFrame()
{
    s_frameTimer.Reset();
}

void GameData::StageEndFrame(const char*, int stage, int next)
{
    // A stage equal to the count is accepted, as the position after the last stage.
    if (stage < 0 || next < 0 || stage > s_iStageCntMax || next > s_iStageCntMax)
        return;
    const float frame = s_frameTimer.Time();
    // Frames up to a thirtieth of a second are not counted as slow. Beyond that a frame must beat
    // the worst so far: 0.05 replaces 0.04, but 0.035 does not.
    if (frame > 1.0f / 30.0f && frame > s_fWorstIterationTime)
    {
        s_fWorstIterationTime = frame;
        s_iWorstIterationStageStart = stage;
        s_iWorstIterationStageEnd = next;
    }
    // While the stage stays the same its timer runs on, so the time stored below covers all of the
    // stage's frames.
    if (stage == next)
        return;
    // With a full table the position after the last stage is 64, one past the end of the array.
    if (stage < kMaxStages)
        s_fStageDeltaActual[stage] = s_stageTimer.Time();
    s_stageTimer.Reset();
    s_iStage = next;
}

void GameData::StageEnd(const char*, const char*, bool finished)
{
    if (!finished)
        return;
    // The UI's update and drawing are enabled before the loading screen is told to finish.
    EGlobal::SetUIUpdateEnable(true);
    EGlobal::SetUIDrawEnable(true);
    LoadingScreenStateMachine::LoadFinishing();
}

// ---------------------------------------------------------------------------
// The game's hooks into the game data

void GameData::InstallGameServices()
{
    // The address of a global object is handed over, so it stays valid for the whole run of the
    // program.
    SetGameDataServices(&_gd);
}
