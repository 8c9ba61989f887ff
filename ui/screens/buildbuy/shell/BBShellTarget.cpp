/*
 * Lets the player pick a house by style, model, upgrade and furnishing, then either carries it
 * onto the lot or upgrades the one standing there. Highlight, select and back names from the movie
 * move mStatus; the movie then reads numbers and texts back through GetVariable and
 * GetLocalizable, which look up cells by the style, model and upgrade held there. OnEnter builds
 * the cells, starts the recipe reads that give prices and sizes, and starts the preview tool;
 * until TakeRecipeReads has copied the results, a cell cannot be bought. Funds are checked again
 * at the moment of payment. OnExit undoes OnEnter and needs it to have run to its end.
 */
#include "ui/screens/buildbuy/shell/BBShellTarget.h"

#include "engine/resource/EResourceLoader.h"
#include "foundation/text/Printf.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "interactors/build/HutPlaceManipulator.h"
#include "interactors/build/Placement.h"
#include "interactors/build/ShellPreviewManipulator.h"
#include "level/lots/HUTIO.h"
#include "level/lots/HutRecipeFormat.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/base/common/BString.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/screens/buildbuy/catalog/BBIndexedNames.h"
#include "ui/screens/buildbuy/mode/BuildBuyTarget.h"
#include "ui/screens/buildbuy/shell/BuildBuyUtils.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace UI
{

namespace
{

BBShellTarget::Services sGameShells;
// Not null at any time: SetServices puts the game's own object back when it is given null, so
// GetServices can dereference it unchecked.
BBShellTarget::Services* sShells = &sGameShells;

constexpr const char* kPath = "_root.BAB";
// Capacity of a localised answer in two-byte units: 8192 bytes make 4096 units, of which the last
// is kept for the terminator.
constexpr int kLocalizedUnits = 8192 / 2;
// Data slot of the standing shell object; it is set to 1 when the preview tool starts over that
// house and back to 0 when the preview stops.
constexpr int kPreviewField = 34;
constexpr int kDirectionField = 1;
constexpr const char* kColourTag = "<COLOR_FF07306A>";

// The constructor installs these for the panel's whole life, so the movie can ask for them before
// OnEnter. The kEntryNames below come and go with InstallNames.
const char* const kPermanentNames[] = {"BAB_hasShell", "BAB_shell_selected", "BAB_upgrade_selected"};
const char* const kEntryNames[] = {"BAB_shellStep", "BAB_maxUpgrade", "BAB_maxFurnished", "BAB_maxModel"};

// Returns a 32-byte text from the movie's heap that is not freed here; the receiver takes it over.
// Boolean checks pass through the int parameter and so reach the movie as "1" or "0".
char* NewAnswer(int value)
{
    char* answer = static_cast<char*>(TavsVurMalloc(32));
    std::memset(answer, 0, 32);
    Snprintf(answer, 32, "%d", value);
    return answer;
}

// Copies the text into a full-size buffer from the movie's heap, whatever its length. Text beyond
// 4095 units is cut, and an empty string still gives a valid buffer holding a terminator.
unsigned short* NewLocalized(const std::u16string& text)
{
    const std::size_t units = std::min<std::size_t>(text.size(), kLocalizedUnits - 1);
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(kLocalizedUnits * sizeof(unsigned short)));
    for (std::size_t i = 0; i < units; ++i)
        answer[i] = text[i];
    answer[units] = 0;
    // The units between the text and the end are left unset, so the last unit is closed too for a
    // reader that scans the whole capacity.
    answer[kLocalizedUnits - 1] = 0;
    return answer;
}

// Widens byte by byte, which suits plain ASCII such as the colour tag. The cast keeps bytes from
// 0x80 up from being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9. Null gives an empty string.
std::u16string Wide(const char* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    return out;
}

std::u16string FromUnits(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(*text);
    return out;
}

// Drops the plain space character and keeps other white space: "Old Town" becomes "OldTown".
std::u16string WithoutSpaces(const std::u16string& text)
{
    std::u16string out;
    for (char16_t c : text)
        if (c != u' ')
            out.push_back(c);
    return out;
}

std::u16string MoneyText(int amount)
{
    unsigned short text[64] = {};
    UIObjectBase::makeMoneyString(amount, text, 64, true);
    std::u16string out;
    for (const unsigned short* c = text; *c; ++c)
        out.push_back(*c);
    return out;
}

// Adds to the end of a terminated text in place. The buffer must hold 4096 units, because that
// size is assumed and not passed in; what does not fit is cut, and the result is terminated in
// every case.
void Append(unsigned short* text, const std::u16string& more)
{
    constexpr std::size_t kPathUnits = 4096;
    std::size_t at = 0;
    while (at < kPathUnits - 1 && text[at])
        ++at;
    for (char16_t c : more)
    {
        if (at >= kPathUnits - 1)
            break;
        text[at++] = c;
    }
    text[at] = 0;
}

// Null when there is no town layout, no player lot or no house on it, so the callers need a single
// test for all three.
cXObject* PlayerShellObject()
{
    LotsLayout* layout = GetTownLayout();
    LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
    return lot ? lot->GetShell() : nullptr;
}

Family* SelectedFamily()
{
    cXPerson* person = _globals.GetSelectedPerson();
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record ? record->GetFamily() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The game's side

BBShellTarget::Services::~Services() = default;

// On false the three outputs are left as they were, so callers give them starting values first.
bool BBShellTarget::Services::GetPlayerShell(std::string& name, CTilePt& tile, short& direction)
{
    cXObject* shell = PlayerShellObject();
    if (!shell)
        return false;
    // Building a std::string from a null pointer is undefined, so a shell without a name yields an
    // empty one, which the caller then tries to parse like any other name.
    name = shell->GetName() ? shell->GetName() : "";
    tile = shell->GetCTilePt();
    direction = static_cast<short>(shell->GetDirection());
    return true;
}

void BBShellTarget::Services::SetShellPreviewFlag(short value)
{
    if (cXObject* shell = PlayerShellObject())
        shell->SetData(kPreviewField, value);
}

// Measures the player's lot. Without a lot it returns false and leaves the outputs alone;
// StartPreviewInteractor relies on that to keep its (-1, -1) centre, and GetBiggestValidShellGuid
// to keep a tile size of 0.
bool BBShellTarget::Services::GetLotGeometry(float& width, float& height, int& tileDataSize, CTilePt& centre,
                                             float& elevation)
{
    LotsLayout* layout = GetTownLayout();
    LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
    if (!lot)
        return false;
    const EBound3 bounds = lot->GetBounds();
    width = bounds.max.x - bounds.min.x;
    height = bounds.max.y - bounds.min.y;
    const TileDataSet* data = lot->GetTileDataSet().get();
    // A house's size is a single number, so the shorter side decides: a 32 by 48 grid counts as
    // 32. Without tile data the size is 0.
    tileDataSize = data ? std::min(data->GetXSize(), data->GetYSize()) : 0;
    // The casts cut the fraction off: bounds from 0 to 33 give a middle of 16.5 and tile 16. The
    // level is fixed at 1.
    centre = CTilePt(static_cast<int>((bounds.min.x + bounds.max.x) / 2.0f),
                     static_cast<int>((bounds.min.y + bounds.max.y) / 2.0f), 1);
    elevation = lot->GetElevation();
    return true;
}

void BBShellTarget::Services::SetCameraTarget(float x, float y, float z)
{
    if (ETavsCam* camera = _globals.GetCam())
        camera->SetTarget(EVec3(x, y, z));
}

// Makes the object, puts it on the tile and then writes its direction into the data slot. Null
// when the object could not be made, which CreatePreview of the panel takes as "no preview".
cXObject* BBShellTarget::Services::CreatePreview(ObjSelector* kind, const CTilePt& tile, short direction)
{
    cXObject* object = InteractorModule::CreateObjectFromSelector(kind);
    if (!object)
        return nullptr;
    object->UserPlace(FTilePt(static_cast<float>(tile.GetX()), static_cast<float>(tile.GetY())), tile.GetLevel(),
                      nullptr, 0);
    object->SetData(kDirectionField, direction);
    return object;
}

// The pointer may have outlived its object, since the panel keeps it between frames. The object
// module is asked about it before GetID reads from it.
void BBShellTarget::Services::KillPreview(cXObject* preview)
{
    if (ObjectModule* objects = ObjectModule::Get(); objects && preview && objects->IsValidObject(preview))
        objects->KillObject(preview->GetID());
}

// The cast gives null when the player has no shell preview tool, and the request is then dropped.
void BBShellTarget::Services::ZoomPreviewToLot()
{
    if (auto* preview = dynamic_cast<InteractorModule::ShellPreviewManipulator*>(
            BuildBuyTarget::GetServices().GetPlayerInteractor(InteractorModule::kShellPreviewManipulator)))
        preview->ZoomToLotSize();
}

bool BBShellTarget::Services::IsDebugOptionOn(const char* name)
{
    // The leading :: picks the global function; without it the name would resolve to this method
    // and call itself without end.
    return ::IsDebugOptionOn(name);
}

bool BBShellTarget::Services::GetFunds(int& funds)
{
    Family* family = SelectedFamily();
    if (!family)
        return false;
    funds = family->GetFunds();
    return true;
}

void BBShellTarget::Services::SetFunds(int funds)
{
    if (Family* family = SelectedFamily())
        family->SetFunds(funds, nullptr);
}

// The return value says whether there is a household to ask; the answer itself is in fits, which
// stays untouched on false.
bool BBShellTarget::Services::CanCopyLotObjectsToInventory(int count, bool& fits)
{
    cXPerson* person = _globals.GetSelectedPerson();
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    Family* family = record ? record->GetFamily() : nullptr;
    if (!family)
        return false;
    int movable = count;
    int room = 0;
    fits = family->CanCopyLotObjectsToInventory(movable, room);
    return true;
}

bool BBShellTarget::Services::IsTutorialPlayed(int tutorial)
{
    return GetOptionsRecon().GetTutorialPlayed(static_cast<Tutorial>(tutorial));
}

void BBShellTarget::Services::SetTutorialPlayed(int tutorial)
{
    GetOptionsRecon().SetTutorialPlayed(static_cast<Tutorial>(tutorial), 1);
}

void BBShellTarget::Services::ShowTutorialWindow(const char* key)
{
    const ELocString text = _globals.GetNewUIString(key, true);
    NewTrcTarget::GetSingleton().ShowTutorialWindow(text.c_str(), 1, CBFunctor1<int>());
}

// Callers pass mStatus.upgrade + 1, because the panel counts upgrades from 0: the entry with index
// 2 is asked for as level 3. UpgradeShell takes the same kind of number.
bool BBShellTarget::Services::CanUpgradeShell(int level)
{
    return HUTIO::CanUpgradeShell(level);
}

void BBShellTarget::Services::UpgradeShell(int level)
{
    HUTIO::UpgradeShell(level);
}

int BBShellTarget::Services::GetNumObjectsToRemoveOnUpgrade()
{
    return HUTIO::GetNumObjectsToRemoveOnUpgrade();
}

// Takes back a house that was placed but cannot be paid for. The lot data stored earlier still
// includes it, so the caller computes that data again afterwards.
void BBShellTarget::Services::RemovePlayerShell()
{
    LotsLayout* layout = GetTownLayout();
    if (LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr; lot && lot->GetShell())
        lot->RemoveShell(false);
}

// False when there is no loader or the queue refuses the call; StartRecipeReads then does the
// reading itself.
bool BBShellTarget::Services::RunOnLoader(void (*call)(void*), void* data)
{
    return _pResLoader && _pResLoader->QueueCall(call, data);
}

std::u16string BBShellTarget::Services::GetName(ObjSelector* kind)
{
    BString2 text;
    UISimulatorSupport::get_name(kind, &text);
    return FromUnits(text.c_str());
}

std::u16string BBShellTarget::Services::GetDescription(ObjSelector* kind)
{
    BString2 text;
    UISimulatorSupport::get_desc(kind, &text);
    return FromUnits(text.c_str());
}

unsigned int BBShellTarget::Services::GetObjectIcon(ObjSelector* kind)
{
    return kind ? kind->GetShaderId() : 0;
}

void BBShellTarget::Services::Install2DObject(const char* name, unsigned int id)
{
    if (BuildBuyTarget* screen = BuildBuyTarget::Existing())
        screen->Install2DObject(name, id, 0);
}

// The pointer is kept and not owned, so the object must live until another call replaces it. Null
// brings the game's own services back.
void BBShellTarget::SetServices(Services* services)
{
    sShells = services ? services : &sGameShells;
}

BBShellTarget::Services& BBShellTarget::GetServices()
{
    return *sShells;
}

// ---------------------------------------------------------------------------
// Cells and the recipes read for them

void BBShellTarget::cCellInfo::Init(ObjSelector* kind)
{
    *this = cCellInfo();
    // The reset before this also clears the prices and read marks, so a cell that is initialised
    // again starts out as unread. An empty shell slot gets guid 0 and icon 0.
    selector = kind;
    guid = kind ? static_cast<int>(kind->GetGUID()) : 0;
    icon = kind ? GetServices().GetObjectIcon(kind) : 0;
}

// What the loader's thread reads for every cell: both recipes' headers,
// and whether each could be read at all.
struct BBShellTarget::RecipeReads
{
    // Plain copies of what the reader needs, so the loader's thread works without touching mCells.
    // The entry at position i belongs to the cell at position i.
    struct Entry
    {
        std::string name;
        HRHeader unfurnished;
        HRHeader furnished;
        bool unfurnishedRead = false;
        bool furnishedRead = false;
    };
    std::vector<Entry> entries;
    // Set once, after the last write to the entries. The panel must see it true before it looks at
    // them.
    std::atomic<bool> done{false};
    // The loader's own hold on the reads while it works on them.
    std::shared_ptr<RecipeReads> self;
};

// Runs on the loader's thread, or on the caller's when the queue refused it. It expects data to be
// a RecipeReads whose self pointer is already set, and it touches nothing of the panel.
void BBShellTarget::ReadRecipes(void* data)
{
    auto* reads = static_cast<RecipeReads*>(data);
    for (RecipeReads::Entry& entry : reads->entries)
    {
        // One recipe serves both reads. If the furnished id is 0, it still holds the unfurnished
        // header when it is copied the second time, so a header has meaning only together with its
        // read flag.
        HutRecipe recipe;
        unsigned id = HUTIO::GetHutRecipeId(entry.name, false);
        // An id of 0 means no such recipe, and the read is then skipped.
        entry.unfurnishedRead = id != 0 && HUTIO::ReadHutRecipe(&recipe, id);
        entry.unfurnished = recipe.header;
        id = HUTIO::GetHutRecipeId(entry.name, true);
        entry.furnishedRead = id != 0 && HUTIO::ReadHutRecipe(&recipe, id);
        entry.furnished = recipe.header;
    }
    // The panel may drop its hold as soon as done is true, or may have done so already in OnExit.
    // This local hold keeps the reads alive through the store below, and moving it out of self
    // ends the cycle that would otherwise keep the object alive forever.
    std::shared_ptr<RecipeReads> keep = std::move(reads->self);
    reads->done.store(true, std::memory_order_release);
}

void BBShellTarget::StartRecipeReads()
{
    auto reads = std::make_shared<RecipeReads>();
    for (const cCellInfo& cell : mCells)
    {
        RecipeReads::Entry entry;
        if (cell.selector)
            entry.name = cell.selector->GetName();
        // An entry is added for an empty cell too, with an empty name; skipping it would shift
        // every later result onto the wrong cell.
        reads->entries.push_back(entry);
    }
    // Both holds are in place before the call is queued, because the loader may start, and even
    // finish, before RunOnLoader returns.
    mReads = reads;
    reads->self = reads;
    if (!GetServices().RunOnLoader(&ReadRecipes, reads.get()))
        ReadRecipes(reads.get());
    // Collects the results at once if they were read on this thread or the loader was quick.
    // Otherwise it does nothing, and a later call picks them up.
    TakeRecipeReads();
}

// Copies finished results into the cells, once per set of reads. It returns at once when nothing
// is pending or the loader is still busy, so the query methods call it freely before they answer.
void BBShellTarget::TakeRecipeReads()
{
    // The acquire pairs with the release in ReadRecipes: once done is seen as true, all the
    // entries written before it are visible here.
    if (!mReads || !mReads->done.load(std::memory_order_acquire))
        return;
    // Moving the pointer out leaves mReads null, which Update takes as the sign that the prices
    // have arrived.
    std::shared_ptr<RecipeReads> reads = std::move(mReads);
    for (std::size_t i = 0; i < mCells.size() && i < reads->entries.size(); ++i)
    {
        cCellInfo& cell = mCells[i];
        const RecipeReads::Entry& entry = reads->entries[i];
        if (!cell.selector)
            continue;
        // A recipe that cannot be read leaves its variant unavailable.
        HutRecipe recipe;
        // The loader keeps just the headers, so a fresh recipe is given each header in turn to
        // price it. Pricing is done here, on the panel's side.
        recipe.header = entry.unfurnished;
        cell.unfurnishedPrice =
            entry.unfurnishedRead ? HUTIO::GetPriceFromHutRecipe(*cell.selector, recipe, true) : kUnavailablePrice;
        recipe.header = entry.furnished;
        cell.furnishedPrice =
            entry.furnishedRead ? HUTIO::GetPriceFromHutRecipe(*cell.selector, recipe, true) : kUnavailablePrice;
        // Three fields with plain names carry the furnished side: reserved is the furnished size,
        // reserved0 tells whether the furnished recipe could be read, and reserved1 tells that
        // results have arrived for this cell at all.
        cell.reserved = static_cast<unsigned int>(entry.furnished.size);
        cell.reserved0 = entry.furnishedRead;
        cell.reserved1 = true;
        cell.header = entry.unfurnished;
        if (!entry.unfurnishedRead)
            cell.header.size = static_cast<int>(hutformat::kDefaultSize);
    }
}

// Settles whether a cell can be offered, at the time it is first needed. It may empty the cell by
// setting its selector to null, so callers must test cell.selector again after this or GetPrice.
void BBShellTarget::UpdateShellData(cCellInfo& cell, bool furnished)
{
    if (!cell.selector)
        return;
    TakeRecipeReads();
    // Until the loader has read them, prices stay unknown and the cell
    // cannot be bought.
    if (!cell.reserved1)
        return;
    // On the cell this flag means "looked at once", unlike the flag of the same name in the reads.
    // CanPlaceShell takes it as the sign that the size in the header can be used.
    if (!cell.unfurnishedRead)
    {
        cell.unfurnishedRead = true;
        // Without an unfurnished price the whole shell is withdrawn, furnished variant included.
        if (cell.unfurnishedPrice == kUnavailablePrice)
        {
            cell.guid = 0;
            cell.icon = 0;
            cell.furnishedPrice = kUnavailablePrice;
            cell.selector = nullptr;
            return;
        }
    }
    // Checked when the furnished variant is asked for. With an unfurnished size of 20 and a
    // furnished size of 30 the cell is emptied; equal sizes pass.
    if (furnished && cell.reserved0 && cell.header.size < static_cast<int>(cell.reserved))
    {
        // The furnished house would not stand on the lot the unfurnished
        // one fits: the shell is not offered.
        cell.guid = 0;
        cell.icon = 0;
        cell.furnishedPrice = kUnavailablePrice;
        cell.unfurnishedPrice = kUnavailablePrice;
        cell.header.size = static_cast<int>(cell.reserved);
        cell.selector = nullptr;
    }
}

// Looking up a price can empty the cell, as UpdateShellData does. The result may be negative or
// kUnavailablePrice, and callers must rule both out before doing sums with it.
int BBShellTarget::GetPrice(cCellInfo& cell, bool furnished)
{
    UpdateShellData(cell, furnished);
    return furnished ? cell.furnishedPrice : cell.unfurnishedPrice;
}

// ---------------------------------------------------------------------------
// Construction and the movie

BBShellTarget::BBShellTarget(InteractorModule::FireCodeCheck& fireMarshall) : mFireMarshall(fireMarshall)
{
    BuildBuyUtils::StartupIcons();
    SetName("BBShellTarget");
    BindCallbacks();
    UIObjectBaseInit();
    // The prefixes of these names are spelled again in GetVariable and GetLocalizable, which read
    // the slot number back out of them. A prefix changed in one place must change in the other.
    mShellIcons.GenerateString("BAB_shellIcon_%s", kShellSlots, 1);
    mUpgradeIcons.GenerateString("BAB_upgradeIcon_%s", kUpgradeSlots, 1);
    mStyleNames.GenerateString("BAB_shellStyle_%s", BuildBuyUtils::kStyleCount, 1);
    mShellPrices.GenerateString("BAB_shellPrice_%s", kShellSlots, 1);
    mShellNames.GenerateString("BAB_shellName_%s", kShellSlots, 1);
    mShellDescriptions.GenerateString("BAB_shellDescription_%s", kShellSlots, 1);
    mUpgradeDescriptions.GenerateString("BAB_upgradeDescription_%s", kUpgradeSlots, 1);
    mUpgradePrices.GenerateString("BAB_upgradePrice_%s", kUpgradeSlots, 1);
    mShellMoney.GenerateString("BAB_shellEnoughMoney_%s", kShellSlots, 1);
    mShellSpace.GenerateString("BAB_shellEnoughSpace_%s", kShellSlots, 1);
    mUpgradeSpace.GenerateString("BAB_upgradeEnoughSpace_%s", kUpgradeSlots, 1);
    mUpgradeMoney.GenerateString("BAB_upgradeEnoughMoney_%s", kUpgradeSlots, 1);
    mFurnishMoney.GenerateString("BAB_furnishEnoughMoney_%s", 2, 1);
    mUpgradeOwned.GenerateString("BAB_upgradeIsOwned_%s", kUpgradeSlots, 1);
    mUpgradeTextures.GenerateString("upgradeTexture%s", kUpgradeSlots, 1);
    // -1 marks a number without a cell. Zeros would make each unused number point at the first
    // cell.
    std::fill(std::begin(mShellMap), std::end(mShellMap), -1);
    for (const char* name : kPermanentNames)
        InstallGetVariableCommand(name);
}

BBShellTarget::~BBShellTarget()
{
    UIObjectBaseClean();
}

// Calls a function of the movie without arguments; when no build/buy screen is alive the call is
// dropped.
void BBShellTarget::CallMovie(const char* function)
{
    if (BuildBuyTarget* screen = BuildBuyTarget::Existing())
        screen->VurViewer_CallFunction(function, nullptr, kPath, 0, nullptr);
}

// One list serves both directions, so whatever OnEnter installs OnExit takes away again. A new
// entry name added here is covered both ways.
void BBShellTarget::InstallNames(bool on)
{
    auto variables = [&](const UIStringGenerator& names) {
        for (int i = 0; i < names.GetCount(); ++i)
            on ? InstallGetVariableCommand(names[i]) : UnInstallGetVariableCommand(names[i]);
    };
    auto localised = [&](const UIStringGenerator& names) {
        for (int i = 0; i < names.GetCount(); ++i)
            on ? InstallGetLocalizableCommand(names[i]) : UnInstallGetLocalizableCommand(names[i]);
    };
    variables(mShellMoney);
    variables(mShellSpace);
    variables(mUpgradeMoney);
    variables(mUpgradeOwned);
    variables(mUpgradeSpace);
    variables(mFurnishMoney);
    localised(mStyleNames);
    localised(mShellPrices);
    localised(mShellNames);
    localised(mShellDescriptions);
    localised(mUpgradeDescriptions);
    localised(mUpgradePrices);
    for (const char* name : kEntryNames)
        on ? InstallGetVariableCommand(name) : UnInstallGetVariableCommand(name);
}

// Answers with a fresh heap text for any name; null and unknown names give "0". Slot answers
// depend on mStatus, so the same name can give another value after a highlight moves.
char* BBShellTarget::GetVariable(const char* name)
{
    if (!name)
        return NewAnswer(0);
    TakeRecipeReads();
    BuildBuyUtils& utils = *BuildBuyUtils::GetSingleton();
    unsigned int n = 0;
    // Each style owns eight consecutive positions: slot 3 of style 2 is position 19.
    // GetActualModelIndex turns that into the model number by which cells are found.
    if (BBNames::ReadIndex(name, "BAB_shellEnoughMoney_", kShellSlots, n))
        return NewAnswer(CanAffordSelection(mStatus.style,
                                            utils.GetActualModelIndex(static_cast<unsigned int>(mStatus.style) * 8 + n),
                                            mStatus.upgrade, false));
    if (BBNames::ReadIndex(name, "BAB_upgradeEnoughMoney_", kUpgradeSlots, n))
        return NewAnswer(CanAffordSelection(mStatus.style, mStatus.model, static_cast<int>(n), false));
    // Slot 0 asks about the unfurnished house and slot 1 about the furnished one.
    if (BBNames::ReadIndex(name, "BAB_furnishEnoughMoney_", 2, n))
        return NewAnswer(CanAffordSelection(mStatus.style, mStatus.model, mStatus.upgrade, n != 0));
    // A model in the list is measured by its first upgrade, index 0, whatever upgrade is selected
    // at the moment.
    if (BBNames::ReadIndex(name, "BAB_shellEnoughSpace_", kShellSlots, n))
        return NewAnswer(CanPlaceShell(utils.GetActualModelIndex(static_cast<unsigned int>(mStatus.style) * 8 + n), 0));
    if (BBNames::ReadIndex(name, "BAB_upgradeEnoughSpace_", kUpgradeSlots, n))
        return NewAnswer(CanPlaceUpgrade(static_cast<int>(n)));
    if (BBNames::ReadIndex(name, "BAB_upgradeIsOwned_", kUpgradeSlots, n))
        return NewAnswer(IsUpgradeOwned(static_cast<int>(n)));
    // Asks the game afresh instead of using mHasShell, which is set on entry.
    if (varcmp(name, "BAB_hasShell"))
    {
        std::string shell;
        CTilePt tile;
        short direction = 0;
        return NewAnswer(GetServices().GetPlayerShell(shell, tile, direction));
    }
    if (varcmp(name, "BAB_shellStep"))
        return NewAnswer(mStatus.catalogStep);
    if (varcmp(name, "BAB_maxUpgrade"))
        return NewAnswer(GetMaxUpgrade(mStatus.style, mStatus.model));
    if (varcmp(name, "BAB_maxFurnished"))
        return NewAnswer(IsFurnishedAvailable() ? 2 : 1);
    if (varcmp(name, "BAB_maxModel"))
    {
        // The style indexes the layout table below, so a value outside it has to be caught first.
        if (mStatus.style < 0 || mStatus.style >= BuildBuyUtils::kStyleCount)
            return NewAnswer(0);
        return NewAnswer(static_cast<int>(BuildBuyUtils::kStyleLayout[mStatus.style].modelCount));
    }
    // In the style step the selection is the style; later it is the position in the model list,
    // not the model number.
    if (varcmp(name, "BAB_shell_selected"))
        return NewAnswer(mStatus.catalogStep == 0 ? mStatus.style : mStatus.modelPosition);
    if (varcmp(name, "BAB_upgrade_selected"))
        return NewAnswer(mStatus.upgradeStep == 0 ? mStatus.upgrade : mStatus.furnished);
    return NewAnswer(0);
}

std::u16string BBShellTarget::StyleName(int style) const
{
    if (style < 0 || style >= BuildBuyUtils::kStyleCount)
        return {};
    return BuildBuyTarget::GetServices().GetUIString(BuildBuyUtils::shellStyleNames[style].key);
}

// Accepts null and emptied cells and gives the "unavailable" text for both, so callers can pass a
// lookup's result straight in.
std::u16string BBShellTarget::ShellName(cCellInfo* cell) const
{
    if (!cell || !cell->selector)
        return BuildBuyTarget::GetServices().GetUIString("shell_unavailable");
    return GetServices().GetName(cell->selector);
}

unsigned short* BBShellTarget::GetLocalizable(const char* name)
{
    std::u16string text;
    if (!name)
        return NewLocalized(text);
    TakeRecipeReads();
    BuildBuyTarget::Services& game = BuildBuyTarget::GetServices();
    unsigned int n = 0;
    if (BBNames::ReadIndex(name, "BAB_shellStyle_", BuildBuyUtils::kStyleCount, n))
        text = StyleName(static_cast<int>(n));
    else if (BBNames::ReadIndex(name, "BAB_shellPrice_", kShellSlots, n))
        text = OnGetShellPrice(0, static_cast<int>(n));
    else if (BBNames::ReadIndex(name, "BAB_shellName_", kShellSlots, n))
        text = ShellName(GetShownCell(mStatus.style, mStatus.model, mStatus.upgrade));
    else if (BBNames::ReadIndex(name, "BAB_shellDescription_", kShellSlots, n))
    {
        // The text follows the selection in mStatus and not the slot number, so every description
        // slot gives the same answer.
        cCellInfo* cell = GetShownCell(mStatus.style, mStatus.model, mStatus.upgrade);
        text = cell && cell->selector ? GetServices().GetDescription(cell->selector)
                                      : game.GetUIString("shell_unavailable");
    }
    else if (BBNames::ReadIndex(name, "BAB_upgradePrice_", kUpgradeSlots, n))
        text = OnGetShellPrice(1, static_cast<int>(n));
    else if (BBNames::ReadIndex(name, "BAB_upgradeDescription_", kUpgradeSlots, n))
    {
        // Upgrade descriptions have text in the furnishing step alone, for its two choices. At
        // other times, and for other slots, the movie gets an empty text.
        if (mStatus.mode == 1 && mStatus.upgradeStep == 1 && n < 2)
            text = game.GetUIString(n == 0 ? "BAB_unfurnished" : "BAB_furnished");
    }
    return NewLocalized(text);
}

// ---------------------------------------------------------------------------
// Numbers and checks

int BBShellTarget::GetShellNumber(int style, int model, int upgrade) const
{
    // Values outside the tables give -1, and callers test for that before they index mShellMap
    // with the result.
    if (style < 0 || style >= BuildBuyUtils::kStyleCount || upgrade < 0 || upgrade >= BuildBuyUtils::kMaxUpgrades)
        return -1;
    const int position = BuildBuyUtils::GetSingleton()->GetShellModelPosition(style, model);
    if (position < 0 || position > 7)
        return -1;
    // Eight positions of five upgrades fill a block of 40 per style. Style 2, position 3, upgrade
    // 1 gives 1 + 15 + 80 = 96.
    return upgrade + 5 * position + 40 * style;
}

// Goes from the number through mShellMap to the cell, with null for a gap at any stage. The
// pointer leads into mCells and dies when OnEnter refills that list or OnExit clears it.
BBShellTarget::cCellInfo* BBShellTarget::GetCell(int style, int model, int upgrade)
{
    const int number = GetShellNumber(style, model, upgrade);
    if (number < 0 || mShellMap[number] < 0 || static_cast<std::size_t>(mShellMap[number]) >= mCells.size())
        return nullptr;
    return &mCells[static_cast<std::size_t>(mShellMap[number])];
}

BBShellTarget::cCellInfo* BBShellTarget::GetShownCell(int style, int model, int upgrade)
{
    if (cCellInfo* cell = GetCell(style, model, upgrade))
        return cell;
    if (!BuildBuyUtils::IsNotIncludedShell(style, model))
        return nullptr;
    // A shell kept out of the lists has no number: find its cell by name.
    for (cCellInfo& cell : mCells)
    {
        // The upgrade is parsed but not compared: such a shell yields the same cell whichever
        // upgrade was asked for.
        int s = -1, m = -1, u = -1;
        if (cell.selector &&
            BuildBuyUtils::GetShellParameters(cell.selector->GetMasterSelector()->GetName().c_str(), s, m, u) &&
            s == style && m == model)
            return &cell;
    }
    return nullptr;
}

BBShellTarget::cCellInfo* BBShellTarget::CellOfGuid(unsigned int guid)
{
    // Emptied cells have guid 0 and no selector; the selector test keeps a guid of 0 from matching
    // one of them.
    for (cCellInfo& cell : mCells)
        if (cell.selector && static_cast<unsigned int>(cell.guid) == guid)
            return &cell;
    return nullptr;
}

// Tests a full price without the credit for a house already owned. Funds equal to the price are
// enough. With free items on, the answer is yes before the price is looked at.
bool BBShellTarget::CanAffordPrice(int price)
{
    if (GetServices().IsDebugOptionOn("enable_free_items"))
        return true;
    int funds = 0;
    if (!GetServices().GetFunds(funds))
        return false;
    return price != kUnavailablePrice && price >= 0 ? funds >= price : false;
}

// Tests the selected house against the household's funds, less the credit when a house already
// stands. Compare CanAffordPrice, which knows nothing of that credit.
bool BBShellTarget::CanAffordSelection(int style, int model, int upgrade, bool furnished)
{
    cCellInfo* cell = GetShownCell(style, model, upgrade);
    if (!cell || !cell->selector)
        return false;
    int funds = 0;
    if (!GetServices().GetFunds(funds))
        return false;
    // This may empty the cell, which is why the selector is tested a second time below.
    int price = GetPrice(*cell, furnished);
    // Not read yet, or not to be had: never free.
    if (!cell->selector || price < 0 || price == kUnavailablePrice)
        return false;
    // Placed after the price checks on purpose: free items lift the cost, but a shell that is
    // unread or cannot be had stays out of reach.
    if (GetServices().IsDebugOptionOn("enable_free_items"))
        return true;
    // The standing house counts towards the new one: at a price of 30000 with a credit of 22000
    // the household needs 8000.
    if (HasShell())
        price -= mUpgradeCredit;
    return funds >= price;
}

// Tests a model and upgrade of the selected style against the lot. It answers false for a model of
// -1 and for a cell whose recipe has not arrived.
bool BBShellTarget::CanPlaceShell(int model, int upgrade)
{
    if (model == -1)
        return false;
    cCellInfo* cell = GetShownCell(mStatus.style, model, upgrade);
    if (!cell || !cell->selector)
        return false;
    UpdateShellData(*cell, false);
    if (!cell->selector || !cell->unfurnishedRead)
        return false;
    // Lifts the size limit but not the checks above, so the shell must still exist and have been
    // read.
    if (GetServices().IsDebugOptionOn("can_place_without_restriction"))
        return true;
    float width = 0.0f, height = 0.0f, elevation = 0.0f;
    int tiles = 0;
    CTilePt centre;
    if (!GetServices().GetLotGeometry(width, height, tiles, centre, elevation))
        return false;
    // The house is treated as a square, so both sides must hold it: a size of 32 does not fit a
    // lot of 30 by 40.
    const float size = static_cast<float>(cell->header.size);
    return width >= size && height >= size;
}

bool BBShellTarget::CanPlaceUpgrade(int upgrade)
{
    return upgrade < kUpgradeSlots && CanPlaceShell(mStatus.model, upgrade);
}

// Counts the upgrades that have a cell; it is not the highest index. A shell kept out of the lists
// counts as one, and a style or model without a number as none.
int BBShellTarget::GetMaxUpgrade(int style, int model) const
{
    if (BuildBuyUtils::IsNotIncludedShell(style, model))
        return 1;
    // Testing upgrade 0 covers the loop below: the style and position stay the same there, and the
    // upgrade stays in range, so no index can be -1.
    if (GetShellNumber(style, model, 0) < 0)
        return 0;
    int count = 0;
    for (int upgrade = 0; upgrade < BuildBuyUtils::kMaxUpgrades; ++upgrade)
        count += mShellMap[GetShellNumber(style, model, upgrade)] != -1;
    return count;
}

// The unfurnished price of the upgrade the household owns, later subtracted as mUpgradeCredit. It
// gives 0 for a price that is unavailable, so that no marker value enters the sums.
int BBShellTarget::GetCurrentUpgradePrice(int style, int model)
{
    cCellInfo* cell = GetShownCell(style, model, mStatus.ownedUpgrade);
    if (!cell || !cell->selector)
        return 0;
    const int price = GetPrice(*cell, false);
    return price < 0 || price == kUnavailablePrice ? 0 : price;
}

// Finds the largest upgrade above the selected one that the lot's tiles can hold, or 0. It walks
// down from the top: with upgrades 2 and 3 above the selection, sizes 30 and 40 and a lot of 35
// tiles, 3 is refused and 2 is returned.
unsigned int BBShellTarget::GetBiggestValidShellGuid()
{
    float width = 0.0f, height = 0.0f, elevation = 0.0f;
    int tiles = 0;
    CTilePt centre;
    GetServices().GetLotGeometry(width, height, tiles, centre, elevation);
    for (int upgrade = BuildBuyUtils::kMaxUpgrades - 1; upgrade > mStatus.upgrade; --upgrade)
    {
        cCellInfo* cell = GetCell(mStatus.style, mStatus.model, upgrade);
        if (!cell || !cell->selector)
            continue;
        UpdateShellData(*cell, false);
        if (cell->selector && cell->unfurnishedRead && cell->header.size <= tiles)
            return static_cast<unsigned int>(cell->guid);
    }
    return 0;
}

std::u16string BBShellTarget::OnGetShellPrice(int state, int n)
{
    // State 0 prices the shell list and state 1 the upgrade list. In the upgrade step n chooses
    // the upgrade; in the furnishing step the upgrade stays and n = 1 means furnished.
    int upgrade = mStatus.upgrade;
    if (state == 1 && mStatus.upgradeStep == 0)
        upgrade = n;
    cCellInfo* cell = GetShownCell(mStatus.style, mStatus.model, upgrade);
    if (!cell || !cell->selector)
        return BuildBuyTarget::GetServices().GetUIString("shell_unavailable");
    const bool furnished = state == 1 && mStatus.upgradeStep == 1 && n == 1;
    int price = GetPrice(*cell, furnished);
    if (!cell->selector || price < 0 || price == kUnavailablePrice)
        return BuildBuyTarget::GetServices().GetUIString("shell_unavailable");
    // With a house standing, the text shows what is still to pay: 40000 with a credit of 25000
    // reads as 15000. An entry that IsUpgradeOwned accepts keeps its full price.
    if (HasShell() && !IsUpgradeOwned(n))
        price -= mUpgradeCredit;
    return MoneyText(price);
}

// ---------------------------------------------------------------------------
// Entering and leaving

void BBShellTarget::SetRelevantData(bool grid, int story)
{
    // Kept here and handed to each tool when it reports its start, so the grid and story stay as
    // they were when tools change.
    mGrid = grid;
    mStory = story;
    BuildBuyTarget::RefreshOptionsButtons(1, grid ? 1 : 0);
}

// The order matters: the cells come first, then the map and the recipe reads made from them, then
// the preview, and last the status and the movie's refresh, which look cells up through that map.
void BBShellTarget::OnEnter()
{
    InstallNames(true);
    BuildBuyUtils& utils = *BuildBuyUtils::GetSingleton();
    mCells.assign(utils.GetShellCount(), cCellInfo());
    for (unsigned int i = 0; i < utils.GetShellCount(); ++i)
        mCells[i].Init(utils.GetShellItem(i));
    std::fill(std::begin(mShellMap), std::end(mShellMap), -1);
    for (std::size_t i = 0; i < mCells.size(); ++i)
    {
        int style = -1, model = -1, upgrade = -1;
        if (!mCells[i].selector ||
            !BuildBuyUtils::GetShellParameters(mCells[i].selector->GetMasterSelector()->GetName().c_str(), style, model,
                                               upgrade))
            continue;
        // A shell without a number stays in mCells, where GetShownCell can still find it by name.
        // If two shells share a number, the later one wins.
        const int number = GetShellNumber(style, model, upgrade);
        if (number >= 0)
            mShellMap[number] = static_cast<int>(i);
    }
    // Must follow the filling of mCells, whose names and order it copies.
    StartRecipeReads();
    StartPreviewInteractor();

    std::string name;
    CTilePt tile;
    short direction = 0;
    int style = -1, model = -1, upgrade = -1;
    mHasShell = GetServices().GetPlayerShell(name, tile, direction);
    if (mHasShell && BuildBuyUtils::GetShellParameters(name.c_str(), style, model, upgrade))
    {
        mStatus.style = style;
        mStatus.model = model;
        // The position of a shell outside the lists can be negative; it becomes 0 because this
        // value is used as an index and as a highlight.
        mStatus.modelPosition = std::max(utils.GetShellModelPosition(style, model), 0);
        mStatus.upgrade = upgrade;
        // Set before the credit is worked out below, since GetCurrentUpgradePrice reads it.
        mStatus.ownedUpgrade = upgrade;
        // With a house standing there is no style or model to choose, so the panel opens on the
        // upgrade list.
        mStatus.mode = 1;
        mStatus.upgradeStep = 0;
        mUpgradeCredit = GetCurrentUpgradePrice(style, model);
        UpdateFlashIndex();
        RefreshShellUpgrade();
    }
    else
    {
        // Taken without a house and also when the house's name gives no style, model and upgrade.
        mStatus.mode = 0;
        UpdateFlashIndex();
        RefreshShellCatalog();
        RefreshPanelInfo(false);
    }
    mFireMarshall.UpdateFireCode();
    // Set last, as OnExit uses it to tell whether there is anything to undo.
    SetOnEnterExecuted(true);
}

void BBShellTarget::OnExit()
{
    if (!IsOnEnterExecuted())
        return;
    InstallNames(false);
    StopPreviewInteractor(true);
    mCells.clear();
    // The loader may still be reading. Its own hold keeps the data alive until it is done, and the
    // results are then dropped.
    mReads.reset();
    mStatus.Reset();
    mUpgradeCredit = 0;
    mHasShell = false;
    // The member is known by its FireCodeCheck interface; enforcing belongs to the FireMarshall
    // class, so another checker simply skips this.
    if (auto* marshall = dynamic_cast<UISimulatorSupport::FireMarshall*>(&mFireMarshall))
        marshall->EnforceFireCode();
    SetOnEnterExecuted(false);
}

void BBShellTarget::Update()
{
    // Null on ordinary frames, before entry and after the results were taken, so the refresh below
    // happens once per set of reads.
    if (!mReads)
        return;
    TakeRecipeReads();
    if (mReads)
        return;
    // The prices are in: the movie reads its texts and checks again.
    if (mStatus.mode == 0)
    {
        RefreshShellCatalog();
        RefreshPanelInfo(false);
    }
    else
        RefreshShellUpgrade();
}

// ---------------------------------------------------------------------------
// Names from the movie and the steps

void BBShellTarget::UpdateCurrentStatus(const char* name, bool pointer)
{
    if (!name)
        return;
    // The pointer and the highlight have an index each, so that OnMouseOut can go back to the
    // highlighted item.
    int& index = pointer ? mStatus.pointer : mStatus.highlighted;
    unsigned int n = 0;
    // The bare names switch between the two lists. They reset the highlight even when the call
    // comes from the mouse.
    if (std::strcmp(name, "shell") == 0)
    {
        mStatus.mode = 0;
        mStatus.highlighted = 0;
    }
    else if (std::strcmp(name, "upgrade") == 0)
    {
        mStatus.mode = 1;
        mStatus.highlighted = 0;
    }
    else if (std::strncmp(name, "shell_", 6) == 0)
    {
        mStatus.mode = 0;
        // A slot number that ReadIndex refuses becomes 0, which keeps the index inside the list.
        index = BBNames::ReadIndex(name, "shell_", kShellSlots, n) ? static_cast<int>(n) : 0;
    }
    else if (std::strncmp(name, "upgrade_", 8) == 0)
    {
        mStatus.mode = 1;
        index = BBNames::ReadIndex(name, "upgrade_", kUpgradeSlots, n) ? static_cast<int>(n) : 0;
    }
}

// Writes an index into the field that the current mode and step are choosing. UpdateFlashIndex
// goes the other way and must follow the same cases.
void BBShellTarget::ApplyIndex(int index)
{
    if (mStatus.mode == 0)
    {
        if (mStatus.catalogStep == 0)
            mStatus.style = std::clamp(index, 0, BuildBuyUtils::kStyleCount - 1);
        else
        {
            // Model number and list position are kept side by side: cells are looked up by the
            // number, layout tables by the position. Style 1 with index 2 looks up entry 10.
            mStatus.model = BuildBuyUtils::GetSingleton()->GetActualModelIndex(
                static_cast<unsigned int>(mStatus.style * 8 + index));
            mStatus.modelPosition = index;
        }
    }
    else if (mStatus.upgradeStep == 0)
        mStatus.upgrade = index;
    else
        mStatus.furnished = index;
}

// After a step changes, puts the highlight on what is already chosen there, so that the next
// select acts on that item and not on an index left over from the previous list.
void BBShellTarget::UpdateFlashIndex()
{
    if (mStatus.mode == 0)
    {
        if (mStatus.catalogStep == 0)
            mStatus.highlighted = mStatus.style;
        else if (mStatus.catalogStep == 1)
            mStatus.highlighted = mStatus.modelPosition;
    }
    else
        mStatus.highlighted = mStatus.upgradeStep == 0 ? mStatus.upgrade : mStatus.furnished;
}

void BBShellTarget::OnHighlight(const char* name)
{
    UpdateCurrentStatus(name, false);
    ApplyIndex(mStatus.highlighted);
}

void BBShellTarget::OnMouseOver(const char* name)
{
    UpdateCurrentStatus(name, true);
    ApplyIndex(mStatus.pointer);
}

// Undoes what hovering wrote into the selection by applying the highlighted index again.
void BBShellTarget::OnMouseOut()
{
    ApplyIndex(mStatus.highlighted);
}

// The name is ignored: the choice is already in mStatus from the last highlight or mouse move, and
// the mode and step decide what selecting means.
void BBShellTarget::OnButtonSelect(const char*)
{
    if (mStatus.mode == 0)
        OnButtonSelectShellCatalog();
    else if (mStatus.upgradeStep == 0)
        OnButtonSelectShellUpgrade();
    else
        OnButtonSelectUpgradeFurnish();
}

void BBShellTarget::OnButtonSelectShellCatalog()
{
    // The step before the change decides what follows: leaving 0 shows the models, leaving 1 moves
    // on to the upgrade list. From 2 there is nothing further, and the step stays at 2.
    const int from = mStatus.catalogStep;
    mStatus.catalogStep = std::min(mStatus.catalogStep + 1, 2);
    BuildBuyTarget::RefreshFund();
    if (from == 0)
    {
        UpdateFlashIndex();
        RefreshShellCatalog();
        RefreshPanelInfo(false);
    }
    else if (from == 1)
    {
        mStatus.mode = 1;
        mStatus.upgradeStep = 0;
        UpdateFlashIndex();
        RefreshShellUpgrade();
    }
}

void BBShellTarget::OnButtonSelectShellUpgrade()
{
    if (!mFireMarshall.AllowPlacement() || !GetShownCell(mStatus.style, mStatus.model, mStatus.upgrade))
        return;
    // With a house standing, selecting an upgrade buys it in place. Without one it leads to the
    // furnishing step, and payment waits until the house is set down.
    if (HasShell())
    {
        if (GetServices().CanUpgradeShell(mStatus.upgrade + 1) &&
            CanAffordSelection(mStatus.style, mStatus.model, mStatus.upgrade, false))
            CheckObjectDeletionAndUpgradeShell();
        else
            CallMovie("Engine_openUpgradeMenu_Flash");
        return;
    }
    mStatus.upgradeStep = 1;
    UpdateFlashIndex();
    RefreshShellUpgrade();
}

void BBShellTarget::CheckObjectDeletionAndUpgradeShell()
{
    Services& shells = GetServices();
    const int count = shells.GetNumObjectsToRemoveOnUpgrade();
    // Nothing would be displaced, so no question is asked; 0 is the answer that means yes.
    if (count == 0)
    {
        shell_upgrade_selection_callback(0);
        return;
    }
    bool fits = false;
    if (!shells.CanCopyLotObjectsToInventory(count, fits))
        return;
    // The wording tells the player whether the displaced objects can all be stored or some will be
    // sold.
    const char* key = fits ? "BB_warnShellUpgradeObjectStore" : "BB_warnShellUpgradeObjectStoreAndSell";
    BuildBuyTarget::Services& game = BuildBuyTarget::GetServices();
    // Kept as a member because the answer comes after this method has returned; a local functor
    // would be gone by then.
    mUpgradeAnswer = makeFunctor(&mUpgradeAnswer, *this, &BBShellTarget::shell_upgrade_selection_callback);
    game.ShowYesNoWindow(game.GetUIString(key), mUpgradeAnswer);
}

// Carries out the upgrade on answer 0. Any other answer reopens the upgrade menu and leaves house
// and funds alone.
void BBShellTarget::shell_upgrade_selection_callback(int answer)
{
    if (answer != 0)
    {
        CallMovie("Engine_openUpgradeMenu_Flash");
        BuildBuyTarget::RefreshFund();
        return;
    }
    Services& shells = GetServices();
    cCellInfo* cell = GetShownCell(mStatus.style, mStatus.model, mStatus.upgrade);
    // The funds may have changed since the list was drawn: an upgrade the
    // household cannot pay for is not made.
    if (cell && cell->selector && CanAffordSelection(mStatus.style, mStatus.model, mStatus.upgrade, false))
    {
        // Worked out before the house changes. A new price of 45000 with a credit of 30000 costs
        // the household 15000.
        const int price = GetPrice(*cell, false) - mUpgradeCredit;
        shells.UpgradeShell(mStatus.upgrade + 1);
        int funds = 0;
        // The funds are read after the upgrade, so the subtraction starts from their present
        // value.
        if (shells.GetFunds(funds) && !shells.IsDebugOptionOn("enable_free_items"))
            shells.SetFunds(funds - price);
        if (!shells.IsTutorialPlayed(kTutorialFirstShellUpgrade))
        {
            shells.ShowTutorialWindow("Tutorial_BuildFirstShellUpgrade");
            shells.SetTutorialPlayed(kTutorialFirstShellUpgrade);
        }
        BuildBuyTarget::CloseSubMenu();
    }
    else
        CallMovie("Engine_openUpgradeMenu_Flash");
    BuildBuyTarget::RefreshFund();
}

// Starts carrying the chosen house. No money moves here; HutPlaceModeCallback charges for it when
// the placement is reported.
void BBShellTarget::OnButtonSelectUpgradeFurnish()
{
    if (!mFireMarshall.AllowPlacement())
        return;
    cCellInfo* cell = GetShownCell(mStatus.style, mStatus.model, mStatus.upgrade);
    if (!cell)
        return;
    if (!cell->selector)
    {
        SetCloseSubMenu(true);
        return;
    }
    // Nothing is carried that the household cannot pay for.
    if (!CanAffordSelection(mStatus.style, mStatus.model, mStatus.upgrade, mStatus.furnished == 1))
        return;
    StartPlaceInteractor(*cell);
    // While the house is carried the tool takes the input, not the screen. Restore gives it back,
    // so each way of ending the tool has to reach that method.
    BuildBuyTarget::GetServices().SetHandlesInput(BuildBuyTarget::kScreenId, false);
    BuildBuyTarget::RefreshMouseEvent(0);
    BuildBuyTarget::ShowShellInstructionsPanel(true);
    BuildBuyTarget::ShowWiiMoteHud(true);
}

void BBShellTarget::OnButtonBack(const char*)
{
    if (mStatus.mode == 0 && mStatus.catalogStep > 0)
    {
        // The decrement comes after the copy, so from is the step being left: 1 returns to the
        // styles, 2 to the models.
        const int from = mStatus.catalogStep--;
        if (from == 1)
        {
            // Back at the styles, the model falls to the first of the current style: style 3 looks
            // up entry 24. Model and position are reset together so that they agree.
            mStatus.model =
                BuildBuyUtils::GetSingleton()->GetActualModelIndex(static_cast<unsigned int>(mStatus.style) * 8);
            mStatus.modelPosition = 0;
        }
        else
            mStatus.upgrade = 0;
        UpdateFlashIndex();
        RefreshShellCatalog();
        RefreshPanelInfo(false);
    }
    else if (mStatus.mode == 1 && mStatus.upgradeStep > 0)
    {
        --mStatus.upgradeStep;
        // Leaving the furnishing step forgets a furnished choice, so it cannot carry over to
        // another upgrade.
        mStatus.furnished = 0;
        UpdateFlashIndex();
        RefreshShellUpgrade();
    }
    BuildBuyTarget::ShowShellInstructionsPanel(false);
    BuildBuyTarget::ShowWiiMoteHud(false);
}

// ---------------------------------------------------------------------------
// The tools

void BBShellTarget::PlaceTrampoline(const InteractorModule::Interactor::CallbackData* data)
{
    // A plain callback has no object with it, so the panel is found through the live screen. If
    // another panel is open by then the cast gives null and the notification is dropped.
    BuildBuyTarget* screen = BuildBuyTarget::Existing();
    auto* panel = screen ? dynamic_cast<BBShellTarget*>(screen->GetCurrentPanel()) : nullptr;
    if (panel && data)
        panel->HutPlaceModeCallback(data->state, data);
}

void BBShellTarget::StartPlaceInteractor(cCellInfo& cell)
{
    BuildBuyTarget::Services& game = BuildBuyTarget::GetServices();
    // Takes the grid state from the running tool before that tool is replaced; code 4 hands it to
    // the new one.
    if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1))
        mGrid = game.IsGridShowing(*tool);
    // The player's tool is not cleared here, because the place tool requested below takes over
    // directly.
    StopPreviewInteractor(false);
    InteractorModule::HutPlaceManipulator::HutPlaceManipulatorParams params;
    params.player = 0;
    params.fireMarshall = &mFireMarshall;
    // The placement report carries a guid back, and CellOfGuid uses it to find the cell to charge
    // for.
    params.guid = static_cast<unsigned int>(cell.guid);
    params.variantGuid = GetBiggestValidShellGuid();
    params.useFacing = false;
    params.furnished = mStatus.furnished == 1;
    params.callback = &PlaceTrampoline;
    game.ChangeActiveInteractor(params);
}

void BBShellTarget::Restore()
{
    BuildBuyTarget::GetServices().SetHandlesInput(BuildBuyTarget::kScreenId, true);
    BuildBuyTarget::ShowShellInstructionsPanel(false);
    BuildBuyTarget::ShowWiiMoteHud(false);
}

// Handles what the place tool reports; false means an unknown code. The fire check and the return
// of mouse events and tools come first and apply to every code.
bool BBShellTarget::HutPlaceModeCallback(int code, const InteractorModule::Interactor::CallbackData* data)
{
    BuildBuyTarget::Services& game = BuildBuyTarget::GetServices();
    Services& shells = GetServices();
    mFireMarshall.UpdateFireCode();
    if (auto* marshall = dynamic_cast<UISimulatorSupport::FireMarshall*>(&mFireMarshall))
        marshall->LaunchWarnings();
    BuildBuyTarget::RefreshMouseEvent(1);
    BuildBuyTarget::EnableAllTools();
    switch (code)
    {
    // The house already stands when this arrives, so payment comes after the fact and a failed one
    // has to take the house away again.
    case 0:
    {
        game.ComputeAndStoreLotData();
        const auto* hut = dynamic_cast<const InteractorModule::HutPlaceManipulator::CallbackData*>(data);
        cCellInfo* cell = hut ? CellOfGuid(hut->guid) : nullptr;
        int funds = 0;
        if (cell && shells.GetFunds(funds))
        {
            // The full price, with no credit, in the furnished or unfurnished variant that
            // StartPlaceInteractor asked for.
            const int price = GetPrice(*cell, mStatus.furnished == 1);
            if (!CanAffordPrice(price))
            {
                // Paid for by no one: the house goes again, the funds stay.
                shells.RemovePlayerShell();
                // The data stored a moment ago counted the house that has just been removed.
                game.ComputeAndStoreLotData();
                game.PlaySound("UI_BACK");
                game.SetInteractorToNull();
                StartPreviewInteractor();
                CallMovie("Engine_openUpgradeMenu_Flash");
                Restore();
                BuildBuyTarget::RefreshFund();
                return true;
            }
            if (!shells.IsDebugOptionOn("enable_free_items"))
                shells.SetFunds(funds - price);
        }
        game.PlaySound("UI_PLACE_OBJECT");
        BuildBuyTarget* screen = BuildBuyTarget::Existing();
        // The first house leads on to the build tools with a message about walls. Once that has
        // been played, placing a house ends build/buy mode.
        if (!shells.IsTutorialPlayed(kTutorialBuildWalls))
        {
            game.ShowMessage("Tutorial_BuildWalls");
            if (screen)
                screen->SetCurrentLvl0Selection(BuildBuyTarget::kBuild);
            shells.SetTutorialPlayed(kTutorialBuildWalls);
        }
        else if (screen)
            screen->AskToExit();
        game.SetInteractorToNull();
        BuildBuyTarget::CloseSubMenu();
        Restore();
        BuildBuyTarget::RefreshFund();
        return true;
    }
    // The tool has started and can now take the grid and story kept from the one before it.
    case 4:
        if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1))
        {
            game.ShowGridOn(*tool, mGrid);
            tool->OnChangeStory(mStory);
        }
        return true;
    // Carrying ended without a house: the preview tool and the upgrade menu come back.
    case 5:
        StartPreviewInteractor();
        game.PlaySound("UI_BACK");
        CallMovie("Engine_openUpgradeMenu_Flash");
        Restore();
        return true;
    case 8:
        return true;
    // Ends the tool without bringing the preview back; mManipulatorDone records it.
    case 9:
        game.PlaySound("UI_BACK");
        mManipulatorDone = true;
        Restore();
        return true;
    case 11:
        BuildBuyTarget::ShowShellInstructionsPanel(false);
        BuildBuyTarget::ShowWiiMoteHud(false);
        return true;
    case 12:
        if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1))
        {
            mGrid = !mGrid;
            game.ShowGridOn(*tool, mGrid);
            BuildBuyTarget::RefreshOptionsButtons(1, mGrid ? 1 : 0);
        }
        return true;
    case 13:
    case 14:
        if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1); tool && game.GetPlayerLotId() >= 0)
        {
            // Up stops at the story count and down at 1. With 3 stories, going up from 3 stays at
            // 3; a lot without a shell counts 0 stories, which the inner max turns into 1.
            mStory = code == 13 ? std::min(mStory + 1, std::max(game.GetStoryCount(), 1)) : std::max(mStory - 1, 1);
            tool->OnChangeStory(mStory);
        }
        return true;
    default:
        // An unknown code still gives the input back to the screen, so that it cannot stay locked
        // out.
        Restore();
        return false;
    }
}

// ---------------------------------------------------------------------------
// The preview

void BBShellTarget::StartPreviewInteractor()
{
    Services& shells = GetServices();
    mPreviewDirection = 0;
    std::string name;
    CTilePt tile;
    short direction = 0;
    float width = 0.0f, height = 0.0f, elevation = 0.0f;
    int tiles = 0;
    // Keeps these values when there is no lot, as GetLotGeometry then writes nothing.
    CTilePt centre(-1, -1, 1);
    const bool lot = shells.GetLotGeometry(width, height, tiles, centre, elevation);
    // With a house standing, the preview takes over its tile and direction, and the house is told
    // through its data slot. Otherwise the preview goes to the middle of the lot.
    if (shells.GetPlayerShell(name, tile, direction))
    {
        mPreviewTile = tile;
        mPreviewDirection = direction;
        shells.SetShellPreviewFlag(1);
    }
    else
        mPreviewTile = CTilePt(centre.GetX(), centre.GetY(), 1);
    if (lot)
        shells.SetCameraTarget(static_cast<float>(mPreviewTile.GetX()), static_cast<float>(mPreviewTile.GetY()),
                               elevation);
    InteractorModule::ShellPreviewManipulator::ShellPreviewManipulatorParams params;
    params.player = 0;
    params.callback = [](const InteractorModule::Interactor::CallbackData* data) {
        BuildBuyTarget* screen = BuildBuyTarget::Existing();
        auto* panel = screen ? dynamic_cast<BBShellTarget*>(screen->GetCurrentPanel()) : nullptr;
        // Reacts to the start of the tool alone, and gives it the grid and story as
        // HutPlaceModeCallback does for the place tool.
        if (!panel || !data || data->state != 4)
            return;
        BuildBuyTarget::Services& game = BuildBuyTarget::GetServices();
        if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1))
        {
            game.ShowGridOn(*tool, panel->mGrid);
            tool->OnChangeStory(panel->mStory);
        }
    };
    BuildBuyTarget::GetServices().ChangeActiveInteractor(params);
}

// Removes the preview object and clears the standing house's preview flag. Pass true when no other
// tool follows, false when the caller starts one at once.
void BBShellTarget::StopPreviewInteractor(bool clear)
{
    Services& shells = GetServices();
    if (mPreview)
        shells.KillPreview(mPreview);
    mPreview = nullptr;
    // Forgotten along with the object; otherwise CreatePreview would take the same shell for one
    // already shown and make nothing.
    mPreviewKind = nullptr;
    if (clear)
        BuildBuyTarget::GetServices().SetInteractorToNull();
    shells.SetShellPreviewFlag(0);
}

void BBShellTarget::CreatePreview(cCellInfo& cell)
{
    // Refreshes come often, and the shell already on show is kept instead of being built again.
    if (!cell.selector || cell.selector == mPreviewKind)
        return;
    Services& shells = GetServices();
    if (mPreview)
        shells.KillPreview(mPreview);
    mPreview = shells.CreatePreview(cell.selector, mPreviewTile, mPreviewDirection);
    // The kind is noted when the object was really made, so a failed attempt is tried again at the
    // next refresh.
    mPreviewKind = mPreview ? cell.selector : nullptr;
    // The tool change is queued for the next frame, so the preview tool may not be the active one
    // yet.
    if (BuildBuyTarget::GetServices().GetPlayerInteractorType() == InteractorModule::kShellPreviewManipulator)
        shells.ZoomPreviewToLot();
}

void BBShellTarget::ShowShellPreview()
{
    // Without a cell for the selection, the preview that is already there stays.
    if (cCellInfo* cell = GetShownCell(mStatus.style, mStatus.model, mStatus.upgrade))
        CreatePreview(*cell);
}

// ---------------------------------------------------------------------------
// Lists and the panel

void BBShellTarget::RefreshShellCatalog()
{
    Services& shells = GetServices();
    if (mStatus.catalogStep == 0)
    {
        for (int style = 0; style < BuildBuyUtils::kStyleCount; ++style)
            shells.Install2DObject(mShellIcons[style], BuildBuyUtils::kStyleLayout[style].icon);
    }
    else if (mStatus.style >= 0 && mStatus.style < BuildBuyUtils::kStyleCount)
    {
        const stShellStyleLayout& style = BuildBuyUtils::kStyleLayout[mStatus.style];
        for (unsigned int m = 0; m < style.modelCount && m < static_cast<unsigned int>(kShellSlots); ++m)
            shells.Install2DObject(mShellIcons[static_cast<int>(m)], style.models[m].icon);
    }
    // Called after the icons are installed, so that the movie finds them when it redraws its list.
    CallMovie("Engine_updateShellCatalog_Flash");
}

void BBShellTarget::RefreshShellUpgrade()
{
    Services& shells = GetServices();
    const unsigned int blank = get_blank_shader_id();
    if (mStatus.upgradeStep == 0)
    {
        // All slots are blanked first; otherwise a model with two upgrades would still show the
        // later icons of one with four.
        for (int slot = 0; slot < kUpgradeSlots; ++slot)
            shells.Install2DObject(mUpgradeIcons[slot], blank);
        if (BuildBuyUtils::IsNotIncludedShell(mStatus.style, mStatus.model))
        {
            // Such a shell has no entry in the layout table, so its one icon comes from its own
            // list and goes into the first slot.
            for (const stNotIncludedShell& shell : BuildBuyUtils::notIncludedShells)
                if (shell.style == mStatus.style && shell.model == mStatus.model)
                    shells.Install2DObject(mUpgradeIcons[0], shell.upgradeIcon);
        }
        else if (mStatus.style >= 0 && mStatus.style < BuildBuyUtils::kStyleCount && mStatus.modelPosition >= 0 &&
                 static_cast<unsigned int>(mStatus.modelPosition) <
                     BuildBuyUtils::kStyleLayout[mStatus.style].modelCount)
        {
            // Indexed by the list position; the model number belongs to the cells and would pick
            // another entry here.
            const stShellModelLayout& model = BuildBuyUtils::kStyleLayout[mStatus.style].models[mStatus.modelPosition];
            for (unsigned int u = 0; u < model.upgradeCount && u < static_cast<unsigned int>(kUpgradeSlots); ++u)
                shells.Install2DObject(mUpgradeIcons[static_cast<int>(u)], model.upgrades[u].icon);
        }
        CallMovie("Engine_updateShellUpgrade_Flash");
        ShowShellPreview();
        return;
    }
    const bool offered = IsFurnishedAvailable();
    shells.Install2DObject(mUpgradeIcons[0], offered ? EResourceManager::CalcId("BB_UNFURNISHED", true) : blank);
    shells.Install2DObject(mUpgradeIcons[1], offered ? EResourceManager::CalcId("BB_FURNISHED", true) : blank);
    CallMovie("Engine_updateShellFurnish_Flash");
}

void BBShellTarget::RefreshPanelInfo(bool pointer)
{
    Services& shells = GetServices();
    const int index = pointer ? mStatus.pointer : mStatus.highlighted;
    if (mStatus.catalogStep == 0)
    {
        if (index >= 0 && index < BuildBuyUtils::kStyleCount)
            shells.Install2DObject("styleTexture", BuildBuyUtils::kStyleLayout[index].icon);
    }
    else if (mStatus.style >= 0 && mStatus.style < BuildBuyUtils::kStyleCount)
    {
        const unsigned int blank = get_blank_shader_id();
        for (int slot = 0; slot < kUpgradeSlots; ++slot)
            shells.Install2DObject(mUpgradeTextures[slot], blank);
        const stShellStyleLayout& style = BuildBuyUtils::kStyleLayout[mStatus.style];
        if (index >= 0 && static_cast<unsigned int>(index) < style.modelCount)
        {
            const stShellModelLayout& model = style.models[index];
            shells.Install2DObject("choiceTexture", model.icon);
            // The layout above goes by list position while GetMaxUpgrade goes by model number, so
            // the index is converted for the count.
            const int model_ = BuildBuyUtils::GetSingleton()->GetActualModelIndex(
                static_cast<unsigned int>(mStatus.style * 8 + index));
            // The smaller count wins: with four icons in the layout but three upgrades among the
            // cells, three are shown.
            const int count = std::min(GetMaxUpgrade(mStatus.style, model_), static_cast<int>(model.upgradeCount));
            for (int u = 0; u < count && u < kUpgradeSlots; ++u)
                shells.Install2DObject(mUpgradeTextures[u], model.upgrades[u].icon);
        }
    }
    CallMovie("Engine_updateInfoPanel_Flash");
}

// Brings the display in line with the selection: the info panel for the catalogue, the preview for
// the upgrade step. The furnishing step has nothing to update here.
void BBShellTarget::RefreshDisplay(bool pointer)
{
    if (mStatus.mode == 0)
        RefreshPanelInfo(pointer);
    else if (mStatus.upgradeStep == 0)
        ShowShellPreview();
}

// Writes the path for the current selection and also refreshes the display, so asking for the text
// has a visible effect. The buffer must hold 4096 units, as Append assumes.
void BBShellTarget::GetCurrentPathName(unsigned short* text, bool pointer)
{
    if (!text)
        return;
    // In the style step the name is added to what the buffer holds: "Old Town" adds " | OldTown".
    // In later steps the buffer is emptied and written anew, starting with the colour tag.
    if (mStatus.mode == 0 && mStatus.catalogStep == 0)
        Append(text, u" | " + WithoutSpaces(StyleName(mStatus.style)));
    else
    {
        text[0] = 0;
        Append(text, Wide(kColourTag));
        Append(text, WithoutSpaces(StyleName(mStatus.style)) + u" | " +
                         WithoutSpaces(ShellName(GetShownCell(mStatus.style, mStatus.model, mStatus.upgrade))));
    }
    RefreshDisplay(pointer);
}

} // namespace UI
