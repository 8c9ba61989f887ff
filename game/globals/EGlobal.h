// The game-wide globals: one object that every subsystem of a running game
// reaches. It owns the presentation singletons of a running game (the
// displayed lot, the camera director, the sprite manager, the
// picture-in-picture view, the rumble manager, the wishes database), holds
// the databases, shaders and fonts the whole game reads, the flags that carry
// the game flow from state to state and the player cheat table. Its
// resources come in four stages (intro requirements, system load with the
// pre-global requirements, defaults), each of which keeps what an earlier run
// made, and Reset gives them back.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/math/EVector.h"
#include "foundation/text/ELocString.h"

#include <cstdint>
#include <functional>

class BString2;
class GameHooks;
class CameraDirector;
class CTilePt;
class E3DWindow;
class EFamilyConstructData;
class EHouse;
class EPictureInPicture;
class ERFont;
class ERShader;
class ESpriteRenderMan;
class EQTableSet;
class ETavsCam;
class EVibrate;
class Family;
class ObjectModule;
class ObjSelector;
class SpriteSlot;
class WishesDatabase;
class cXObject;
class cXPerson;
struct FTilePt;
struct SpriteTableRow;

// The shell's objects that come with the user interface, the debug option
// table and the options record; their fields stay null until those exist.
class ECheats;
class G2DTarget;
class OptionsRecon;
class OrvikDialogPrimitive;
class TRCTarget;
class UIAUDIOTarget;
class UIAnalog;
class UIDBTarget;
class UIQDTarget;
class UIRouter;
class UIScreenManager;
class GameVurViewer;

enum class Languages : int
{
    kEnglish = 0,
};

class EGlobal
{
public:
    static constexpr int kPlayerCheatCount = 24;
    static constexpr int kPlayerCheatSteps = 6;
    // Only plays its sound: no flag of its own.
    static constexpr int kSoundOnlyCheat = 23;
    static constexpr std::uint32_t kDefaultPlayerCheats = 0x00400000;
    // The options screen moves the picture at most this far either way.
    static constexpr int kMaxScreenOffset = 25;
    // The lot change that a transition type outside the house entries
    // becomes.
    static constexpr int kTransitionLoad = 3;

    EGlobal() = default;
    EGlobal(const EGlobal&) = delete;
    EGlobal& operator=(const EGlobal&) = delete;

    // The load stages, in the order the application and the flow run them.
    // Each creates only what is still missing, so a stage run again keeps
    // what exists.
    void LoadIntroRequirements(Languages language);
    // On the background thread, behind the loading screen.
    void InitSystemLoad();
    void LoadPreGlobalRequirements();
    // On the background thread, before a game is set up.
    void SetDefaults();
    // Gives back everything but the options record and the screen manager.
    void Reset();
    // The shell's answers to the town's save and load, which the defaults
    // install: among them the memory meter's baseline in the town record.
    static GameHooks& TownRecordHooks();
    // The debug option table; null before the system load and after Reset.
    ECheats* GetCheats() const { return m_pCheats; }
    // The generic dialog the screens show their questions through; null
    // while there is none. Not owned: it registers itself when it is made.
    G2DTarget* GetGenericDialog() const { return m_pGenericDialog; }
    void SetGenericDialog(G2DTarget* dialog) { m_pGenericDialog = dialog; }

    // The displayed lot: a new one for the house at the house origin,
    // replacing the one before. ClearCurHouse also ends the game layer.
    void SetCurHouse(int house);
    void ClearCurHouse();
    // After the lot's objects changed: the lot recalculates and its object
    // displays settle.
    void RecalcHouse();
    EHouse* GetCurHouse() const { return m_pCurHouse; }

    // The control mode each player last left live mode in: 1 for the
    // pointer, 0 for direct control.
    int GetPointerMode(int player) const { return player >= 0 && player < 2 ? m_pointerMode[player] : 0; }
    void SetPointerMode(int player, int mode)
    {
        if (player >= 0 && player < 2)
            m_pointerMode[player] = static_cast<unsigned char>(mode);
    }

    // The gameplay camera; not owned.
    void SetCam(ETavsCam* cam) { m_pCam = cam; }
    ETavsCam* GetCam() const { return m_pCam; }
    // The camera's window; null without a camera.
    E3DWindow* GetWin() const;
    // Screen fractions of a world point through the camera. Without a
    // camera the centre (0.5, 0.5); for a point not in front of it (0.5,
    // 4.0), below the screen. False in both cases.
    bool TransformToScreen(const EVec3& world, EVec2& screen) const;
    // Unchanged without a camera.
    void TransformToWorld(const EVec2& screen, EVec3& world) const;

    // The director live mode sets each frame; not owned.
    void SetCameraDirector(CameraDirector* director) { m_pActiveCameraDirector = director; }
    CameraDirector* GetActiveCameraDirector() const { return m_pActiveCameraDirector; }
    // The game's own director, made by SetDefaults.
    CameraDirector* GetCameraDirector() const { return m_pCameraDirector; }

    // The world position of the lot grid's origin.
    const EVec2& GetHouseOrigin() const { return m_houseOrigin; }
    void SetHouseOrigin(const EVec2& origin) { m_houseOrigin = origin; }
    // The whole tile under player 0's cursor (the origin without one).
    void GetCursorPosAsFtile(FTilePt& tile) const;
    // The whole tile under a world cursor position: its distance from the
    // origin truncated toward zero, one more when the fraction dropped is a
    // half or more; the axes crossed as on the lot grid.
    static FTilePt CursorTile(const EVec2& cursor, const EVec2& origin);

    // The sprite manager's sprites of objects.
    void AllocSpriteRenderer(cXObject* object);
    // Marks the object's sprite to go; nothing without a sprite manager.
    void FreeSpriteRenderer(cXObject* object);
    void UpdateSpriteRenderer(SpriteSlot* slot);
    ESpriteRenderMan* GetSpriteManager() const { return m_pSpriteMan; }
    EPictureInPicture* GetPictureInPicture() const { return m_pPictureInPicture; }
    EVibrate* GetVibrate() const { return m_pVibrate; }
    WishesDatabase* GetWishesDatabase() const { return m_pWishesDatabase; }

    // The data manager's selector data.
    void LoadSelectorData(ObjSelector* selector, bool sync) const;
    void UnloadSelectorData(ObjSelector* selector) const;

    // The resource id of the game's font.
    std::uint32_t GetGameFontID() const;

    // The object's own placement lets it stand on a tile that holds others.
    bool CheckForZeroExtentOverride(cXObject* object) const;
    // Some object on the tile other than `except` does.
    bool CheckForZeroExtentOverride(const CTilePt& tile, const cXObject* except) const;

    void SetBackgroundColor(float r, float g, float b) const;
    // The options screen's picture offsets go to the graphics device.
    void UseOptionsScreenAdjustXY() const;
    // Clamps both offsets to the screen's reach; true when either moved, so
    // that both are written back.
    static bool ClampScreenOffsets(std::int8_t& x, std::int8_t& y);
    // Not while a scripted shot holds the camera behind its letterbox (the
    // heads-up screen's own mode comes with the live-mode screens).
    bool IsSaveGameEnabled() const;
    // Player 0's controller: the one it has, else the first on which the
    // start command is pressed, now mapped to it; -1 when none is.
    int TryAutoMapPlayer() const;

    // The cheats' fixed button sequences, rows 0 to 17, from the table
    // "PlayerCheats" of the tables given (the disc's tuning tables when
    // none are given), and every row's mask and the all-cheats mask. Rows
    // the table does not fill stay all 0.
    static constexpr int kFixedPlayerCheats = 18;
    static constexpr const char* kPlayerCheatsTable = "PlayerCheats";
    static constexpr const char* kPlayerCheatsDatabase = "tuning";
    void InitPlayerCheats();
    void InitPlayerCheats(const ERQuickdata* tables);
    // One cheat's sequence (up to six codes, ending at the first 0), with
    // the masks made again.
    void SetPlayerCheatsSequence(int cheat, const std::uint16_t (&codes)[kPlayerCheatSteps]);

    bool IsPlayerCheatOn(int cheat) const;
    // Flips the cheat and plays its sound when there is a sound player.
    void TogglePlayerCheat(int cheat);
    void ClearPlayerCheats() { m_playerCheats = kDefaultPlayerCheats; }
    std::uint32_t GetPlayerCheats() const { return m_playerCheats; }
    // The code at `step` of the cheat's button sequence; 0 ends it.
    std::uint16_t GetPlayerCheatsSequence(int cheat, int step) const;
    std::uint16_t GetPlayerCheatsMask(int cheat) const;
    std::uint16_t GetAllPlayerCheatsMask() const { return m_allCheatsMask; }

    // The sound a toggle of `cheat` plays, now that it is `on`.
    static const char* PlayerCheatSound(int cheat, bool on);

    // The localised texts of the language tables. A key the tables lack
    // gives a text that carries the key, so the key is shown; a null key
    // gives the empty text. The flags and the last argument are not read:
    // the game has one table for its UI and its other texts.
    ELocString GetNewUIString(const char* key, bool ui = true, const char* unused = nullptr) const;
    // The text of a string id; 0 gives the empty text.
    ELocString GetNewUIString(int id) const;
    ELocString GetGenderString(const char* key, bool, bool ui) const { return GetNewUIString(key, ui); }
    ELocString GetPDAString(const char* key, bool ui) const { return GetNewUIString(key, ui); }
    ELocString GetLiveModeMenuUIString(const char*) const { return ELocString(); }
    // The empty text for a null key, else the fixed house name.
    ELocString HouseNameText(const char* key) const;
    // A household name written "#" and the family name becomes the family
    // name (at most 64 characters); any other name stays as it is.
    void GetNghFamilyName(BString2& name) const;
    // The objects database's sprite row of the id; false when it has none.
    bool ConvertSpriteIdToResId(unsigned int spriteId, SpriteTableRow& out) const;
    // The objects database's counter-model table, handed to the counter
    // tops whole; invalid without the database or the table.
    ERQTable<ERQRow> GetCounterModelTable() const;
    // Assigns the 54 substitution tokens their words.
    void SetupSubstitutionStrings();

    // The UI database's tables: the text of a wish item of a category
    // ("WantCategory": the first row of the category, the first item of the
    // id; the empty text when either is missing), and the first row of
    // "RelationshipTable" with a key (invalid for key 0 or none).
    ELocString GetWishesCategoryString(const EQTableSet* ui, int category, int item) const;
    static ERQRow GetRelationshipTableRow(const EQTableSet* ui, unsigned int key);

    // The world database's tables: the first row of "WorldData"; the level
    // data of a house (numbered from 1; invalid below 1 or past the list);
    // the row "Default" of "LevelLightingSequence"; and the lighting
    // sequence of a house's level data, the default one without level data.
    static ERQRow GetWorldData(const EQTableSet* world);
    static ERQRow GetLevelData(const EQTableSet* world, int house);
    static ERQRow GetDefaultLightingSequence(const EQTableSet* world);
    static ERQRow GetHouseLightingSequence(const EQTableSet* world, int house);

    // The flow's flags.
    int GetTransitionType() const;
    void SetTransitionType(int type);
    bool IsTransitionLoad() const { return IsTransitionLoad(GetTransitionType()); }
    static bool IsTransitionLoad(int type) { return type == kTransitionLoad; }
    void SetPreviousLot(int lot);
    int GetPreviousLot() const;
    void SetTransitionID(int id) { m_transitionId = id; }
    int GetTransitionID() const { return m_transitionId; }
    void SetFastForwardEnable(bool on) { m_fastForwardEnabled = on; }
    bool IsFastForwardEnabled() const { return m_fastForwardEnabled != 0; }
    void SetListenFlag(bool on) { m_listenFlag = on; }
    std::int16_t GetTransitioningNeighborID() const;
    void SetTransitioningNeighborID(std::int16_t id);
    // The tiles database's sets; invalid without it.
    const ERQTable<>& GetWallSet() const { return m_wallSet; }
    const ERQTable<>& GetFloorSet() const { return m_floorSet; }
    const ERQTable<>& GetFenceSet() const { return m_fenceSet; }
    int GetHouseToEnter() const { return m_houseToEnter; }
    void SetHouseToEnter(int house) { m_houseToEnter = house; }
    // A house is being entered: set as the flow enters one.
    bool IsEnteringHouse() const { return m_enteringHouse != 0; }
    void SetEnteringHouse(bool on) { m_enteringHouse = on ? 1 : 0; }
    // The two pre-game flags: the pre-game clears both before a game is set
    // up; the interactor module reads the first when it starts.
    bool GetPreGameFlag(int which) const { return m_preGameFlags[which] != 0; }
    void SetPreGameFlag(int which, bool on) { m_preGameFlags[which] = on ? 1 : 0; }
    void ClearPreGameFlags() { m_preGameFlags[0] = m_preGameFlags[1] = 0; }
    // The character editor's tool modes: editing non-player persons or the
    // create-a-person icons.
    bool InNPCEditorBasedToolMode() const { return enable_tav_npc_editing || enable_mak_icon_editing; }
    std::uint32_t GetPreGameMode() const { return m_preGameMode; }
    void SetPreGameMode(std::uint32_t mode) { m_preGameMode = mode; }
    // The game mode the game-mode manager entered last; 0 is none.
    std::uint32_t GetCurGameStateId() const { return m_curGameStateId; }
    void SetCurGameStateId(std::uint32_t id) { m_curGameStateId = id; }
    cXPerson* GetSelectedPerson() const { return m_pSelectedPerson; }
    // The person becomes the selected one: it takes the highlight, the
    // player's control and the selection marker, and stops what it was
    // routing to; the one before gives them back. Null only clears the
    // selection (and the simulator's global), leaving the person before as
    // it was.
    void SetSelectedPerson(cXPerson* person);
    // A loaded game's selection comes back as it was saved: the person takes
    // the selection as SetSelectedPerson gives it but goes on with what it
    // was doing and aware of what it was, so that the game loads back as it
    // was saved.
    void RestoreSelectedPerson(cXPerson* person);
    // The player's switch to another person: the selection, direct control
    // and the camera follow, and the game runs at the speed the person's
    // record asks for. Ignored while the camera still travels to the person
    // before.
    void SwitchPerson(cXPerson* person);
    // The next selectable member of the selected person's household; false
    // when there is none other, or switching is not allowed yet.
    bool AdvanceSelectedPerson();
    // The game data's create-a-family slots, made once for the run.
    void EnsureFamilyConstructData();
    // The previous selectable person, going back through the households
    // before the selected person's.
    bool ReverseSelectedPerson();
    cXPerson* FindNextSelectablePerson(cXPerson* from, bool flag) const;
    cXPerson* FindNextInFamily(Family* family, int index, cXPerson* except, bool flag) const;
    bool SelectPrevInFamily(Family* family, int index);
    int GetFamilyIndexOfPerson(ObjectModule* module, Family* family, const cXPerson* person) const;
    bool IsPlayerInSocialMode(int) const { return false; }
    // What the selection reaches of the parts still to come: the selection
    // marker of the person's display, the in-game screens, player 0's direct
    // control. Empty members do nothing.
    struct SelectionHooks
    {
        std::function<void(cXPerson*)> grabMarker;
        std::function<void()> closeScreens;
        std::function<void(cXPerson*, const EVec3& at)> handDirectControl;
    };
    void SetSelectionHooks(SelectionHooks hooks) { mSelectionHooks = std::move(hooks); }
    const SelectionHooks& GetSelectionHooks() const { return mSelectionHooks; }
    // What the system load and the reset ask of the UI core's services (the
    // button pictures, the cursor, the interface sounds), which the UI core
    // fills in at start-up. Empty members do nothing.
    struct UIServiceHooks
    {
        // The UI's objects and screens, once the UI player exists and before
        // the shell movie loads: the first screens of the flow need them.
        std::function<void()> introLoad;
        std::function<void()> systemLoad;
        std::function<void()> reset;
    };
    void SetUIServiceHooks(UIServiceHooks hooks) { mUIServiceHooks = std::move(hooks); }
    // The UI viewer (not owned); the stand-in that reads and draws nothing
    // while none was given.
    GameVurViewer& GetVurViewer() const;
    void SetVurViewer(GameVurViewer* viewer) { m_pVurViewer = viewer; }
    // The neighbourhood variant of the start neighbourhood's name.
    std::int32_t GetNeighborhoodVariant() const { return m_neighborhoodVariant; }
    void SetNeighborhoodVariant(std::int32_t variant) { m_neighborhoodVariant = variant; }
    // The white-line shader, kept with one reference of its own.
    void SetWhiteLineShader(ERShader* shader) { m_pWhiteLine = shader; }
    // The renderer's hardware-light switch; no debug option sets it.
    bool GetUseHardwareLight() const { return m_useHardwareLight; }
    bool GetLiveModeFlag(int which) const { return m_liveModeFlags[which] != 0; }
    void SetLiveModeFlag(int which, bool on) { m_liveModeFlags[which] = on; }
    // What the game asks of live mode: save the game and leave the lot,
    // save only, and, once the lot is left, go to another house rather
    // than to the main menu.
    static constexpr int kSaveAndLeave = 0;
    static constexpr int kSaveOnly = 1;
    static constexpr int kChangeHouse = 2;
    bool IsSaveAndLeave() const { return GetLiveModeFlag(kSaveAndLeave); }
    void SetSaveAndLeave(bool on) { SetLiveModeFlag(kSaveAndLeave, on); }
    bool IsSaveOnly() const { return GetLiveModeFlag(kSaveOnly); }
    void SetSaveOnly(bool on) { SetLiveModeFlag(kSaveOnly, on); }
    bool IsChangeHouse() const { return GetLiveModeFlag(kChangeHouse); }
    void SetChangeHouse(bool on) { SetLiveModeFlag(kChangeHouse, on); }
    // 1: live mode goes back to the start behind the loading screen.
    std::uint8_t GetStartMode() const { return m_liveModeStart; }
    void SetStartMode(std::uint8_t mode) { m_liveModeStart = mode; }
    bool IsIntroCameraRunning() const { return m_introCameraFlag != 0; }
    void SetIntroCameraRunning(bool on) { m_introCameraFlag = on ? 1 : 0; }
    // While set, a level whose last flow code was 13 resumes (code 10).
    bool IsResumeAfterFlag() const { return m_resumeAfterFlag != 0; }
    void SetResumeAfterFlag(bool on) { m_resumeAfterFlag = on ? 1 : 0; }
    // Set when a failed save or load sends the player to the main menu with
    // the game still loaded; cleared when the player chooses the menu.
    bool IsKeepGame() const { return m_mainMenuEntry != 0; }
    void SetKeepGame(bool on) { m_mainMenuEntry = on ? 1 : 0; }
    // Leaving live mode for the main menu: the town's cached person models
    // go, unless the game is kept loaded to come back to.
    void ClearTavCacheUnlessKeepingGame() const;

    // The milliseconds the UI player was advanced by, all told.
    std::uint32_t GetUIMilliseconds() const { return m_uiMilliseconds; }
    void AddUIMilliseconds(std::uint32_t ms) { m_uiMilliseconds += ms; }
    // No UI sound plays or stops while this is off.
    bool IsUISoundEnabled() const { return m_uiSoundEnabled != 0; }
    void SetUISoundEnabled(bool on) { m_uiSoundEnabled = on ? 1 : 0; }

    static void SetUIDrawEnable(bool on);
    static void SetUIUpdateEnable(bool on);
    static bool IsUIUpdateEnabled();
    static bool IsUIDrawEnabled();

    ERQuickdata* GetUIDatabase() const { return m_pTavsUI; }
    ERQuickdata* GetQuovUIDatabase() const { return m_pQuovUI; }
    ERQuickdata* GetObjectsDatabase() const { return m_pTavsObjects; }
    ERQuickdata* GetTilesDatabase() const { return m_pTavsTiles; }
    ERQuickdata* GetCreateATavDatabase() const { return m_pCreateATav; }
    ERQuickdata* GetWorldDatabase() const { return m_pWorld; }
    ERShader* GetWhiteLineShader() const { return m_pWhiteLine; }
    ERShader* GetBlackLineShader() const { return m_pBlackLine; }
    ERFont* GetUIFont() const { return m_pUIFont; }
    // Null until the game's defaults are set.
    ERFont* GetGameFont() const { return m_pGameFont; }
    void SetGameFont(ERFont* font) { m_pGameFont = font; }

    // The debug options' variables, in the order of the option table, each
    // under its option's name (blanks become underscores). The game reads
    // them where it needs them; the table names, writes and edits them.
    const char* BOOT2 = "/boot/tavs.elf";
    const char* VER = "1.00";
    const char* VMODE = "NTSC";
    const char* cheat_version = "1.05";
    std::uint8_t sku = 0;
    const char* TEXT_TEST_STRING = "";
    bool skip_assert_waitforbutton = false;
    bool skip_startup_movies = false;
    bool skip_intro_movie = true;
    bool skip_lurel_logo = false;
    bool skip_start_screen = false;
    bool skip_lot_intro = false;
    bool dont_check_savegame_version = false;
    bool enable_anim_preload_checks = false;
    bool enable_hdd_support = true;
    bool enable_build_past_fire_code = false;
    bool enable_override = true;
    bool force_sync_head_revision_qdata = true;
    bool enable_new_main_menu = false;
    bool brell_disable = false;
    bool enable_3d_wall_fade = true;
    bool disable_object_highlighting = false;
    bool enable_flash_bounding_boxes = false;
    bool enable_uneven_terrain = true;
    bool enable_ik = false;
    bool disable_additional_raycasting = false;
    bool enable_midlot_fade_flags = false;
    bool disable_pet_wants_balloons = false;
    bool enable_vertex_blend = true;
    bool enable_modal_dialog_timeout = false;
    bool disable_orvik_dialogs = false;
    bool mux_win32_emulates_xbox_buttons = false;
    bool mux_win32_emulates_ngc_buttons = false;
    bool mux_win32_emulates_ps2asia_buttons = false;
    bool enable_vur_debugger = false;
    bool enable_player_selectable_pets = false;
    bool default_vibration_off = false;
    bool enable_all_interactors = false;
    bool add_cheat_item_to_inventory = false;
    bool enable_free_items = false;
    bool show_selector_names = false;
    bool enable_all_objects_moveable = false;
    bool ignore_damage = false;
    bool disable_passive_influence = false;
    bool disable_PI_MFJH = false;
    bool disable_PI_AllButMFJH = false;
    bool enable_sound = true;
    std::int16_t add_opportunity = 0;
    bool show_candidate_wishes = false;
    bool stop_reading_DPD = false;
    bool enable_DPD_Panning = false;
    bool use_wii_multipass_shaders = true;
    bool use_new_wii_shader_system = false;
    bool use_wii_cpu_smooth_skins = false;
    std::uint8_t skip_to_lot = 255;
    std::uint8_t override_ngh_tutorial_stage = 255;
    std::uint8_t override_ngh_tutorial_house = 255;
    bool enable_all_lots_on_map = false;
    bool sequence_lots = false;
    float sequence_lots_min_sec = 60.0f;
    float sequence_lots_max_sec = 540.0f;
    bool sequence_lots_ff = false;
    bool show_missing_assets = false;
    bool show_fire_code_values = false;
    bool enable_display_anim_names = false;
    bool enable_character_diagnotics = false;
    bool display_text_boundaries = false;
    bool display_motive_values = false;
    bool enable_flash_debug_messages = false;
    bool wants_and_fears_log_autocapture = false;
    bool motive_delta_logging = false;
    bool display_performance_metrics = false;
    bool objects_debug_draw = false;
    float streaming_radius = 64.0f;
    bool worldlayout_by_naming_convention = false;
    bool load_lot_by_lot = false;
    bool streaming_metrics = false;
    bool write_streaming_metrics_to_NAND = false;
    bool enable_routing_debug_draw = false;
    bool enable_debug_draw_route = false;
    bool enable_debug_draw_route_person_bound = false;
    bool lite_routing_debug_draw = false;
    bool enable_draw_partition_of_each_npc = false;
    bool enable_draw_partition_of_selected_tav = false;
    bool enable_draw_world_routing_way_point = false;
    bool enable_allow_piemenu_for_object_in_other_room = false;
    bool enable_clothing_catalog = false;
    bool enable_mak_extra_debug_info = false;
    bool display_game_assets_in_mak = false;
    bool enable_mak_tweak_ui = false;
    bool enable_tav_npc_editing = false;
    bool enable_mak_icon_editing = false;
    bool enable_caf_relation_editing = false;
    bool disable_shower_curtain = false;
    bool force_auto_skin_change = false;
    bool enable_mak = false;
    bool enable_default_as_male = false;
    bool enable_second_player = true;
    bool bypass_recipes = false;
    bool place_with_upgraded_recipe = true;
    bool can_place_wall_outside = false;
    bool render_shell_ext_dyn_walls = false;
    bool dbg_shell_walls = false;
    bool furnished_shells = false;
    bool can_place_without_restriction = false;
    std::uint8_t force_shell_story_to_render = 0;
    bool enable_screen_shot_cam = false;
    bool display_logical_lots = false;
    std::uint8_t player_start_lot_id = 31;
    bool start_at_teleport_location = false;
    float teleport_tav_x = 1.0f;
    float teleport_tav_y = 1.0f;
    std::uint8_t teleport_tav_z = 1;
    std::int8_t starting_hour = -1;
    std::int16_t start_with_lifetime_hapiness_point = 500;
    bool show_object_slots = false;
    std::uint8_t max_spawned_tavs = 11;
    std::uint8_t max_displayed_tavs = 0;
    bool skip_tutorial_boxes = false;
    bool display_streaming_radius = false;
    bool stress_test_app = false;
    bool stress_test_app_autonomy = false;
    bool always_good_motive_on_selected_tav = false;

private:
    void MakePlayerCheatMasks();

    // Fields in the order of the game's globals record; each starts as the
    // constructed game has it.
    std::uint16_t m_allCheatsMask = 0;
    std::uint16_t m_playerCheatSequences[kPlayerCheatCount][kPlayerCheatSteps] = {};
    std::uint16_t m_playerCheatMasks[kPlayerCheatCount] = {};
    std::uint32_t m_playerCheats = kDefaultPlayerCheats;
    // The older game mode the game-state manager entered last; 0 is none.
    std::uint32_t m_curGameStateId = 0;
    EVec2 m_houseOrigin{0.5f, 0.5f};
    std::int32_t m_neighborhoodVariant = 0;
    void* m_pIntroCamera = nullptr;
    GameVurViewer* m_pVurViewer = nullptr;
    std::uint32_t m_uiMilliseconds = 0;
    bool m_useHardwareLight = false;
    std::uint8_t m_preGameFlags[2] = {};
    cXPerson* m_pSelectedPerson = nullptr;
    EHouse* m_pCurHouse = nullptr;
    std::uint32_t m_drawPassWord = 0;
    ETavsCam* m_pCam = nullptr;
    unsigned char m_pointerMode[2] = {};
    ERQTable<> m_floorSet;
    ERQTable<> m_wallSet;
    ERQTable<> m_fenceSet;
    CameraDirector* m_pActiveCameraDirector = nullptr;
    ERQuickdata* m_pTavsUI = nullptr;
    ERQuickdata* m_pQuovUI = nullptr;
    ERQuickdata* m_pTavsObjects = nullptr;
    ERQuickdata* m_pTavsTiles = nullptr;
    ERQuickdata* m_pCreateATav = nullptr;
    ERQuickdata* m_pWorld = nullptr;
    ERShader* m_pWhiteLine = nullptr;
    ERShader* m_pBlackLine = nullptr;
    ERFont* m_pUIFont = nullptr;
    ERFont* m_pGameFont = nullptr;
    ESpriteRenderMan* m_pSpriteMan = nullptr;
    EPictureInPicture* m_pPictureInPicture = nullptr;
    EVibrate* m_pVibrate = nullptr;
    ECheats* m_pCheats = nullptr;
    CameraDirector* m_pCameraDirector = nullptr;
    WishesDatabase* m_pWishesDatabase = nullptr;
    // The create-a-family slots the game data keeps; made once, for the
    // whole run.
    EFamilyConstructData* m_pFamilyConstructData = nullptr;
    UIQDTarget* m_pQDTarget = nullptr;
    UIDBTarget* m_pDBTarget = nullptr;
    UIRouter* m_pRouter = nullptr;
    UIAUDIOTarget* m_pAudioTarget = nullptr;
    UIAnalog* m_pAnalog = nullptr;
    G2DTarget* m_pGenericDialog = nullptr;
    UIScreenManager* m_pScreenManager = nullptr;
    TRCTarget* m_pTRCTarget = nullptr;
    OrvikDialogPrimitive* m_pDialogPrimitive = nullptr;
    OptionsRecon* m_pOptions = nullptr;
    std::uint8_t m_mainMenuEntry = 0;
    std::uint32_t m_failureDestination = 0;
    // The transition type, the previous lot and the transitioning
    // neighbour live with the object layer's shell services, which the
    // lot-transition primitives read and write.
    std::int32_t m_transitionId = 0;
    std::uint8_t m_fastForwardEnabled = 1;
    std::uint8_t m_loadedGame = 0;
    std::uint32_t m_levelDrawValue = 0;
    float m_cameraManagerValue = 0.0f;
    // The debug option variables are the public fields above, in the
    // option table's order.
    std::uint32_t m_preGameMode = 0;
    std::uint8_t m_liveModeFlags[3] = {};
    std::uint8_t m_liveModeStart = 0;
    std::int32_t m_houseToEnter = 0;
    std::uint8_t m_enteringHouse = 0;
    std::uint32_t m_uiUpdateValue = 0;
    std::uint8_t m_createATavDraw = 0;
    std::uint8_t m_listenFlag = 1;
    std::uint8_t m_returnToMainMenu = 0;
    std::uint8_t m_introCameraFlag = 0;
    std::uint8_t m_resumeAfterFlag = 0;
    std::uint8_t m_pauseMenuLockout = 0;
    std::uint8_t m_uiSoundEnabled = 1;
    void Select(cXPerson* person, bool restoring);
    SelectionHooks mSelectionHooks;
    UIServiceHooks mUIServiceHooks;
};

extern EGlobal _globals;

// The free form of EGlobal::GetGameFontID.
std::uint32_t GetGameFontID();
// The object's model follows the object's facing.
void OrientObjectInstance(cXObject* object);
