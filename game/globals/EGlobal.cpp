#include "game/globals/EGlobal.h"

#include "game/GameDataServices.h"
#include "game/GameUIHost.h"
#include "game/flow/EMemoryMeterWin.h"
#include "game/globals/ECheats.h"
#include "game/globals/VurViewer.h"
#include "game/save/EFamilyConstructData.h"

#include "anim/person/core/SAnimator2.h"
#include "anim/person/core/TavAnimators.h"
#include "appearance/mak/ETavsDataManager.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EVibrate.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "engine/formats/data/ERDataset.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/Interactor.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/objects/ITavsObjectModel.h"
#include "presentation/overhead/EPictureInPicture.h"
#include "presentation/overhead/ESpriteRenderMan.h"
#include "presentation/tav/TavRenderer.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/life/townlife/TownProgressionManager.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/world/grid/LotsLayout.h"

#include <new>

EGlobal _globals;

namespace
{

// Drawing and updating of the UI player; the flow turns them on once its
// first screen is ready.
bool gbDrawUI = true;
bool gbUpdateUI = true;

// The object data word that holds the definition's placement flags, and its
// two zero-extent bits.
constexpr unsigned int kZeroExtentPlacement = 0x2 | 0x4;
// The controller command that maps a controller to player 0.
constexpr std::uint32_t kAutoMapCommand = 5;

bool IsCheat(int cheat)
{
    return cheat >= 0 && cheat < EGlobal::kPlayerCheatCount;
}

// Truncated toward zero, one more when the dropped fraction is a half or
// more.
int RoundTile(float distance)
{
    const int whole = static_cast<int>(distance);
    return distance - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
}

// Quick data, a shader or a font by name, each taken once: a field that
// holds one keeps it.
template <typename T, typename Manager>
void TakeOnce(T*& field, Manager& manager, const char* name)
{
    if (!field)
        field = static_cast<T*>(manager.AddRef(name));
}

template <typename T, typename Manager>
void GiveBack(T*& field, Manager& manager)
{
    if (field)
        manager.DelRef(field, kDelRefDefault);
    field = nullptr;
}

template <typename T>
void DeleteOwned(T*& field)
{
    delete field;
    field = nullptr;
}

// What the town's save and load ask of the shell: the answers of a game
// without author or editor modes until the debug options say otherwise.
class GlobalsGameHooks : public GameHooks
{
public:
    // The town record's game-flow value is the game data's memory meter's
    // baseline.
    void StreamGameFlowValue(ReconBuffer* stream, int version) override
    {
        GetGameMemoryMeter().DoStream(stream, version);
    }
};

GlobalsGameHooks gGameHooks;

} // namespace

GameHooks& EGlobal::TownRecordHooks()
{
    return gGameHooks;
}

namespace
{
// The movie every screen of the UI is a part of.
constexpr const char* kShellMovie = "qlm7_root";
} // namespace

void EGlobal::LoadIntroRequirements(Languages)
{
    // The UI player host is made once and outlives a restart; the UI's
    // objects a restart took down come again.
    if (m_pVurViewer)
    {
        if (mUIServiceHooks.introLoad)
            mUIServiceHooks.introLoad();
        return;
    }
    GameVurViewer* viewer = GetGameUIHost().CreateViewer();
    if (!viewer)
        return;
    m_pVurViewer = viewer;
    if (mUIServiceHooks.introLoad)
        mUIServiceHooks.introLoad();
    // A disc without UI movies plays without a UI, as it did before there
    // was one; a shell that is there but never says it is ready is a broken
    // disc, and the game cannot go on.
    if (!_flashman.IsValid(EResourceManager::CalcId(kShellMovie, true)))
    {
        FaultPrintf("Tavs: the disc has no UI movie \"%s\"; the game goes on without its UI\n", kShellMovie);
        return;
    }
    if (!viewer->Load(kShellMovie, true))
        OSPanic("EGlobal.cpp", __LINE__, "Tavs: the UI movie \"%s\" never became ready", kShellMovie);
    // The flow turns them on when its first screen shows.
    SetUIDrawEnable(false);
    SetUIUpdateEnable(false);
}

void EGlobal::InitSystemLoad()
{
    // The home-button menu glue and the button images come with the
    // console-requirement screens.
    _datasetman.AddRef("introload");
    TakeOnce(m_pWhiteLine, _shaderman, "WHITELINE");
    if (!m_pUIFont)
        m_pUIFont = static_cast<ERFont*>(_fontman.AddRef(GetGameFontID()));
    TakeOnce(m_pTavsUI, _quickdataman, "TAVSUI");
    TakeOnce(m_pQuovUI, _quickdataman, "QUOVUI");
    TakeOnce(m_pCreateATav, _quickdataman, "CREATEATAV");
    LoadPreGlobalRequirements();
    g_effectsAttachmentMan.AddRefAll();
    g_socialanimationsetman.AddRefAll();
    g_soundtrackdataman.AddRefAll();
    g_soundeventman.AddRefAll();
    g_notetracksman.AddRefAll();
    AdultTavAnimator::InitStaticAnimationElements();
    SAnimator2::InitStaticAnimationElements();
    if (mUIServiceHooks.systemLoad)
        mUIServiceHooks.systemLoad();
}

void EGlobal::LoadPreGlobalRequirements()
{
    if (m_pCheats)
        return;
    m_pCheats = new (std::nothrow) ECheats;
    if (m_pCheats)
        m_pCheats->Init(*this);
}

void EGlobal::SetDefaults()
{
    m_pCam = nullptr;
    m_curGameStateId = 0;
    m_houseOrigin = EVec2{0.5f, 0.5f};
    m_pSelectedPerson = nullptr;
    // The lot itself stays; only the globals let go of it.
    m_pCurHouse = nullptr;

    if (!m_pTavsTiles)
    {
        TakeOnce(m_pTavsTiles, _quickdataman, "TAVSTILES");
        if (m_pTavsTiles)
        {
            m_wallSet = m_pTavsTiles->getTable("WallSet");
            m_floorSet = m_pTavsTiles->getTable("FloorSet");
            m_fenceSet = m_pTavsTiles->getTable("FenceSet");
        }
    }
    TakeOnce(m_pTavsObjects, _quickdataman, "TAVSOBJECTS");
    TakeOnce(m_pWorld, _quickdataman, "WORLD");
    TakeOnce(m_pBlackLine, _shaderman, "BLACKLINE");
    if (!m_pGameFont)
        m_pGameFont = static_cast<ERFont*>(_fontman.AddRef(GetGameFontID()));
    TakeOnce(ITavsObjectModel::m_pWhiteShader, _shaderman, "WHITELIGHT");
    if (!m_pSpriteMan)
        m_pSpriteMan = new ESpriteRenderMan();
    if (!m_pPictureInPicture)
        m_pPictureInPicture = new EPictureInPicture();
    if (!m_pCameraDirector)
        m_pCameraDirector = new CameraDirector();
    if (!m_pWishesDatabase)
        m_pWishesDatabase = new WishesDatabase();

    Interaction::InitWishAndOpportunityCompletionTable();

    // Each game has its rumble manager afresh; the last game's goes first.
    DeleteOwned(m_pVibrate);
    m_pVibrate = new EVibrate();
    m_pVibrate->Enable();
    m_pVibrate->TurnOn(0);
    m_pVibrate->TurnOn(1);

    m_levelDrawValue = 0;
    ETavs3DHead::InitShaders();
    m_liveModeFlags[0] = m_liveModeFlags[1] = 0;

    Globs::Startup();
    Globs::pEORGlobals = this;
    SetGameHooks(GameSubsystem::kGame, &gGameHooks);

    SetupSubstitutionStrings();
    InitPlayerCheats();
}

// Without the slots create-a-family has nowhere to keep the household it
// makes, and its "done" stores nothing. They are made when the screens first
// need them rather than with the defaults: each slot's description brings
// its own wishes, and a game that never makes a household is the same
// without them.
void EGlobal::EnsureFamilyConstructData()
{
    GameDataServices& data = GetGameDataServices();
    if (data.GetFamilyConstructData())
        return;
    if (!m_pFamilyConstructData)
    {
        m_pFamilyConstructData = new EFamilyConstructData();
        m_pFamilyConstructData->CreateText();
        if (enable_default_as_male)
            m_pFamilyConstructData->GetSlot(0).SetCustomTavDescription(new MakTavDescription(0));
    }
    data.SetFamilyConstructData(m_pFamilyConstructData);
}

void EGlobal::Reset()
{
    m_pCam = nullptr;
    GiveBack(m_pTavsUI, _quickdataman);
    GiveBack(m_pQuovUI, _quickdataman);
    GiveBack(m_pCreateATav, _quickdataman);
    GiveBack(m_pWorld, _quickdataman);
    GiveBack(m_pTavsTiles, _quickdataman);
    m_wallSet = m_floorSet = m_fenceSet = ERQTable<>();
    GiveBack(m_pTavsObjects, _quickdataman);
    GiveBack(m_pWhiteLine, _shaderman);
    GiveBack(m_pBlackLine, _shaderman);
    GiveBack(m_pUIFont, _fontman);
    GiveBack(m_pGameFont, _fontman);
    if (EResource* globals = _datasetman.GetRef("GLOBALS"))
        _datasetman.DelRef(globals, kDelRefDefault);
    GiveBack(ITavsObjectModel::m_pWhiteShader, _shaderman);
    // The debug option table writes its file with the values of the end.
    if (m_pCheats)
    {
        m_pCheats->Reset();
        delete m_pCheats;
        m_pCheats = nullptr;
    }
    if (m_pVibrate)
    {
        for (unsigned port = 0; port < 2; ++port)
            if (m_pVibrate->IsControllerOn(port))
                m_pVibrate->TurnOff(port);
        m_pVibrate->Disable();
    }
    DeleteOwned(m_pVibrate);
    DeleteOwned(m_pPictureInPicture);
    ClearCurHouse();
    DeleteOwned(m_pSpriteMan);
    DeleteOwned(m_pCameraDirector);
    // The game-wide wishes may be this database: a town read after this
    // (the next game's, on the background thread) must not look its wishes
    // up in what is freed here.
    if (GetWishes() == m_pWishesDatabase)
        SetWishes(nullptr);
    DeleteOwned(m_pWishesDatabase);
    ETavs3DHead::ResetShaders();
    m_liveModeFlags[0] = m_liveModeFlags[1] = 0;
    if (Globs::pEORGlobals == this)
        Globs::pEORGlobals = nullptr;
    if (GetGameHooks(GameSubsystem::kGame) == &gGameHooks)
        SetGameHooks(GameSubsystem::kGame, nullptr);
    if (mUIServiceHooks.reset)
        mUIServiceHooks.reset();
}

void EGlobal::SetCurHouse(int house)
{
    DeleteOwned(m_pCurHouse);
    // The lot stands at the world's origin: the object models and floors
    // already put what stands on a tile at its centre, and the house origin
    // is the half tile the cursor's rounding needs, which would move them
    // off their walls.
    m_pCurHouse = new EHouse(EVec2{0.0f, 0.0f}, house, true, false);
    ::SetCurHouse(m_pCurHouse);
    if (Simulation::TownProgressionManager* progression = GetTownProgressionManager())
        progression->PostLoad();
}

void EGlobal::ClearCurHouse()
{
    // The town's lots are the display house's: the game's managers that go
    // after it must not reach them through the layout it leaves behind.
    if (const LotsLayout* layout = m_pCurHouse ? m_pCurHouse->GetTownLayout() : nullptr)
    {
        if (GetTownLayout() == layout)
            SetTownLayout(nullptr);
        if (&GetLotsLayout() == layout)
            SetLotsLayout(nullptr);
    }
    DeleteOwned(m_pCurHouse);
    Globs::ResetGameSingletons();
}

void EGlobal::RecalcHouse()
{
    if (!m_pCurHouse)
        return;
    m_pCurHouse->ReCalcHouse();
    if (EIObjectMan* objects = m_pCurHouse->GetObjectManager())
        objects->PostLoad();
}

void EGlobal::GetCursorPosAsFtile(FTilePt& tile) const
{
    EVec2 cursor = m_houseOrigin;
    if (InteractorModule::CameraInteractor* interactor =
            GetCameraServices().GetPlayerInteractor(0, InteractorModule::kAnyInteractor))
    {
        const EVec3 at = interactor->GetPosition();
        cursor = EVec2{at.x, at.y};
    }
    tile = CursorTile(cursor, m_houseOrigin);
}

void EGlobal::AllocSpriteRenderer(cXObject* object)
{
    if (m_pSpriteMan)
        m_pSpriteMan->AddSprite(object);
}

void EGlobal::FreeSpriteRenderer(cXObject* object)
{
    if (m_pSpriteMan)
        m_pSpriteMan->MarkSprite(object);
}

void EGlobal::UpdateSpriteRenderer(SpriteSlot* slot)
{
    if (m_pSpriteMan)
        m_pSpriteMan->SetSprite(slot);
}

void EGlobal::LoadSelectorData(ObjSelector* selector, bool sync) const
{
    ETavsDataManager::LoadSelectorData(selector, sync);
}

void EGlobal::UnloadSelectorData(ObjSelector* selector) const
{
    ETavsDataManager::UnloadSelectorData(selector, true);
}

std::uint32_t EGlobal::GetGameFontID() const
{
    // The Japanese edition's font comes with the debug option "sku".
    return EResourceManager::CalcId("FRANKFUR");
}

std::uint32_t GetGameFontID()
{
    return _globals.GetGameFontID();
}

bool EGlobal::CheckForZeroExtentOverride(cXObject* object) const
{
    return object && (static_cast<unsigned int>(object->GetData(kFieldPlacementFlags)) & kZeroExtentPlacement) != 0;
}

bool EGlobal::CheckForZeroExtentOverride(const CTilePt& tile, const cXObject* except) const
{
    if (!ObjectModule::Get())
        return false;
    ObjectIterator it;
    for (it.init(tile, 0); *it; ++it)
        if (*it != except && CheckForZeroExtentOverride(*it))
            return true;
    return false;
}

void OrientObjectInstance(cXObject* object)
{
    if (ITavInstance* instance = object ? object->GetITavInstance() : nullptr)
        instance->SetObjOrient();
}

void EGlobal::SetBackgroundColor(float r, float g, float b) const
{
    if (!_pGfx)
        return;
    EVec3 colour;
    int alpha = 0;
    _pGfx->GetBackgroundColor(colour, alpha);
    _pGfx->SetBackgroundColor(EVec3{r, g, b}, alpha, _pGfx->FrameBufferClearRequestFlag());
}

bool EGlobal::ClampScreenOffsets(std::int8_t& x, std::int8_t& y)
{
    bool clamped = false;
    for (std::int8_t* offset : {&x, &y})
    {
        const int value = *offset;
        const int kept = value < -kMaxScreenOffset  ? -kMaxScreenOffset
                         : value > kMaxScreenOffset ? kMaxScreenOffset
                                                    : value;
        if (kept != value)
        {
            *offset = static_cast<std::int8_t>(kept);
            clamped = true;
        }
    }
    return clamped;
}

void EGlobal::UseOptionsScreenAdjustXY() const
{
    // The offsets come from the options record, which the globals hold once
    // it exists.
}

bool EGlobal::IsSaveGameEnabled() const
{
    return !m_pCameraDirector || !(m_pCameraDirector->IsLockedState() && m_pCameraDirector->GetLetterBox());
}

int EGlobal::TryAutoMapPlayer() const
{
    if (!_pCtrlMan)
        return -1;
    if (_pCtrlMan->GetPlayerMapped(0))
        return _pCtrlMan->GetPlayerControllerIndex(0);
    for (int index = 0; index < EControllerManager::kMaxControllers; ++index)
    {
        EController* controller = _pCtrlMan->GetController(index);
        if (controller && controller->GetCmdResult(kAutoMapCommand, controller->GetBtnPressedMask(kNoFilter),
                                                   controller->GetBtnDownMask(kNoFilter), false))
        {
            _pCtrlMan->MapPlayerToController(index, 0);
            return index;
        }
    }
    return -1;
}

void EGlobal::InitPlayerCheats()
{
    // The sequences are tuning data of the disc; a disc without them leaves
    // the rows as they are.
    auto* tuning = static_cast<ERQuickdata*>(_quickdataman.AddRef(kPlayerCheatsDatabase));
    InitPlayerCheats(tuning && tuning->IsLoaded() ? tuning : nullptr);
    if (tuning)
        _quickdataman.DelRef(tuning, kDelRefDefault);
}

void EGlobal::InitPlayerCheats(const ERQuickdata* tables)
{
    // A row: the cheat's number, then its six codes of 16 bits.
    constexpr unsigned int kCodesAt = 4;
    const ERQTable<> table = tables ? tables->getTable(kPlayerCheatsTable) : ERQTable<>();
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const ERQRow row = table[i];
        const int cheat = row.I32(0);
        if (cheat < 0 || cheat >= kFixedPlayerCheats)
            continue;
        for (int step = 0; step < kPlayerCheatSteps; ++step)
            m_playerCheatSequences[cheat][step] = row.U16(kCodesAt + 2 * static_cast<unsigned int>(step));
    }
    MakePlayerCheatMasks();
}

void EGlobal::SetPlayerCheatsSequence(int cheat, const std::uint16_t (&codes)[kPlayerCheatSteps])
{
    if (cheat < 0 || cheat >= kPlayerCheatCount)
        return;
    for (int step = 0; step < kPlayerCheatSteps; ++step)
        m_playerCheatSequences[cheat][step] = codes[step];
    MakePlayerCheatMasks();
}

void EGlobal::MakePlayerCheatMasks()
{
    m_allCheatsMask = 0;
    for (int cheat = 0; cheat < kPlayerCheatCount; ++cheat)
    {
        std::uint16_t mask = 0;
        for (std::uint16_t code : m_playerCheatSequences[cheat])
            mask = static_cast<std::uint16_t>(mask | code);
        m_playerCheatMasks[cheat] = mask;
        m_allCheatsMask = static_cast<std::uint16_t>(m_allCheatsMask | mask);
    }
}

int EGlobal::GetTransitionType() const
{
    return GetObjectShellServices().GetTransitionType();
}

void EGlobal::SetTransitionType(int type)
{
    GetObjectShellServices().SetTransitionType(type);
}

void EGlobal::SetPreviousLot(int lot)
{
    GetObjectShellServices().SetPreviousLot(static_cast<short>(lot));
}

int EGlobal::GetPreviousLot() const
{
    return GetObjectShellServices().GetPreviousLot();
}

std::int16_t EGlobal::GetTransitioningNeighborID() const
{
    return GetObjectShellServices().GetTransitioningNeighborID();
}

void EGlobal::SetTransitioningNeighborID(std::int16_t id)
{
    GetObjectShellServices().SetTransitioningNeighborID(id);
}

void EGlobal::SetUIDrawEnable(bool on)
{
    gbDrawUI = on;
}

void EGlobal::SetUIUpdateEnable(bool on)
{
    gbUpdateUI = on;
}

GameVurViewer& GetVurViewerStandIn()
{
    static GameVurViewer standIn;
    return standIn;
}

GameVurViewer& EGlobal::GetVurViewer() const
{
    return m_pVurViewer ? *m_pVurViewer : GetVurViewerStandIn();
}

bool EGlobal::IsUIUpdateEnabled()
{
    return gbUpdateUI;
}

bool EGlobal::IsUIDrawEnabled()
{
    return gbDrawUI;
}

bool EGlobal::IsPlayerCheatOn(int cheat) const
{
    if (cheat < 0 || cheat >= 32)
        return false;
    return (m_playerCheats >> cheat & 1u) != 0;
}

const char* EGlobal::PlayerCheatSound(int cheat, bool on)
{
    if (cheat == kSoundOnlyCheat)
        return "UI_ASPIRATION_WHEEL";
    if (cheat >= 5 && cheat <= 8)
        return "UI_NEMESIS_LOSE";
    return on ? "UI_SHIMMER" : "UI_NEMESIS_LOSE";
}

void EGlobal::TogglePlayerCheat(int cheat)
{
    if (cheat < 0 || cheat >= 32)
        return;
    if (cheat != kSoundOnlyCheat)
        m_playerCheats ^= 1u << cheat;
    if (cSoundPlayer* player = GetSoundPlayer())
        player->PlayBySource(PlayerCheatSound(cheat, IsPlayerCheatOn(cheat)), 0, 0, false);
}

std::uint16_t EGlobal::GetPlayerCheatsSequence(int cheat, int step) const
{
    if (!IsCheat(cheat) || step < 0 || step >= kPlayerCheatSteps)
        return 0;
    return m_playerCheatSequences[cheat][step];
}

std::uint16_t EGlobal::GetPlayerCheatsMask(int cheat) const
{
    return IsCheat(cheat) ? m_playerCheatMasks[cheat] : 0;
}

FTilePt EGlobal::CursorTile(const EVec2& cursor, const EVec2& origin)
{
    FInt x;
    FInt y;
    x.SetInteger(RoundTile(cursor.y - origin.y));
    y.SetInteger(RoundTile(cursor.x - origin.x));
    FTilePt tile;
    tile.Set(x, y);
    return tile;
}

E3DWindow* EGlobal::GetWin() const
{
    return m_pCam ? &m_pCam->GetWin() : nullptr;
}

bool EGlobal::TransformToScreen(const EVec3& world, EVec2& screen) const
{
    const E3DWindow* win = GetWin();
    if (!win)
    {
        screen = EVec2{0.5f, 0.5f};
        return false;
    }
    if (!win->TransformToScreen(world, screen))
    {
        screen = EVec2{0.5f, 4.0f};
        return false;
    }
    return true;
}

void EGlobal::TransformToWorld(const EVec2& screen, EVec3& world) const
{
    if (const E3DWindow* win = GetWin())
        win->TransformToWorld(screen, world);
}

void EGlobal::ClearTavCacheUnlessKeepingGame() const
{
    if (IsKeepGame())
        return;
    if (Neighborhood* town = GetNeighborhood())
        town->GetTavCache().ClearTavCache();
}
