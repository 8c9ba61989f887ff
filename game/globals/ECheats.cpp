/*
 * Ties the game's debug options, plain variables in EGlobal and a few statics, to names. Init
 * builds a row for each entry of the table, keyed by the hash of its name, lists the rows in a
 * text file, applies the command-line switches and gives the rows that want one an item in the
 * debug menu. Rows and items hold no values of their own: they read and write the variables
 * through an untyped pointer that the row's CheatType explains. The by-name functions go through
 * FindOption, which also works while no table is built. Rows own their menu items, so an item
 * leaves the menu before its row goes.
 */
#include "game/globals/ECheats.h"

#include "engine/core/EApp.h"
#include "foundation/io/EChecksum.h"
#include "foundation/io/ENgcFileSystem.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "game/globals/FlashTextFile.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/person/person/cXPerson.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

namespace
{

// One row as the table is built from it.
struct RowDef
{
    const char* name;
    CheatType type;
    // The address of the option's variable with its type dropped. The type field is the sole
    // record of what it points at, so a row whose type differs from the variable would read or
    // write the wrong bytes.
    void* variable;
    const char* description;
    // Puts a blank line after the row in the listing file.
    bool separator;
    // Lets EnableCheats make a debug menu item for the row; a row without it is still listed in
    // the file and found by name.
    bool menu;
};

// The 129 rows, in id order, over the variables of `g`.
template <class Visit>
void ForEachRowDef(EGlobal& g, Visit&& visit)
{
    // The array is built anew on each call because the addresses come from the g passed in, apart
    // from the TreeTav and cXPerson statics, which are the same for any g. The order matters: Init
    // numbers the rows as they come and the listing file follows those numbers, so BOOT2 is row 0
    // and VER row 1. A label or text row is read as the address of a character pointer, not of the
    // characters.
    const RowDef rows[] = {
        {"BOOT2", kCheatTypeText, &g.BOOT2, "", false, false},
        {"VER", kCheatTypeLabel, &g.VER, "", false, true},
        {"VMODE", kCheatTypeText, &g.VMODE, "", true, true},
        {"cheat_version", kCheatTypeLabel, &g.cheat_version, "", true, true},
        {"sku", kCheatTypeUInt8, &g.sku, "At game start, will choose the sku 0 = North Amer, 1 = Europe, 2 = Japan",
         false, true},
        {"TEXT_TEST_STRING", kCheatTypeText, &g.TEXT_TEST_STRING, "A text shown by the text rendering tests", true,
         true},
        {"skip_assert_waitforbutton", kCheatTypeBool, &g.skip_assert_waitforbutton,
         "If enabled a failed assert does not wait for a button", false, true},
        {"skip_startup_movies", kCheatTypeBool, &g.skip_startup_movies,
         "If enabled the intro and lurel logo movies won't be played", false, true},
        {"skip_intro_movie", kCheatTypeBool, &g.skip_intro_movie, "If enabled the intro movie won't be played", false,
         true},
        {"skip_lurel_logo", kCheatTypeBool, &g.skip_lurel_logo, "If enabled the lurel logo won't be played", false,
         true},
        {"skip_start_screen", kCheatTypeBool, &g.skip_start_screen, "If enabled the start screen won't be shown", false,
         true},
        {"skip_lot_intro", kCheatTypeBool, &g.skip_lot_intro, "If enabled the camera intro of a lot is skipped", true,
         true},
        {"dont_check_savegame_version", kCheatTypeBool, &g.dont_check_savegame_version,
         "If enabled a saved game of another version is loaded anyway", false, true},
        {"enable_anim_preload_checks", kCheatTypeBool, &g.enable_anim_preload_checks,
         "Checks that the animations a lot needs were preloaded", false, true},
        {"enable_hdd_support", kCheatTypeBool, &g.enable_hdd_support, "Enables the hard disk device", false, true},
        {"enable_build_past_fire_code", kCheatTypeBool, &g.enable_build_past_fire_code,
         "Lets building go on past the fire code limit", false, true},
        {"enable_override", kCheatTypeBool, &g.enable_override, "Enables the data override folder", false, true},
        {"force_sync_head_revision_qdata", kCheatTypeBool, &g.force_sync_head_revision_qdata,
         "Reads the quick data of the head revision", false, true},
        {"enable_new_main_menu", kCheatTypeBool, &g.enable_new_main_menu, "Shows the new main menu", false, true},
        {"brell_disable", kCheatTypeBool, &g.brell_disable, "Disables the brell effects", true, true},
        {"enable_3d_wall_fade", kCheatTypeBool, &g.enable_3d_wall_fade, "Walls fade in 3D when they hide the tav",
         false, true},
        {"disable_object_highlighting", kCheatTypeBool, &g.disable_object_highlighting, "Objects are not highlighted",
         false, true},
        {"enable_flash_bounding_boxes", kCheatTypeBool, &g.enable_flash_bounding_boxes,
         "Draws the bounding boxes of the UI movies", false, true},
        {"enable_uneven_terrain", kCheatTypeBool, &g.enable_uneven_terrain, "The ground follows the terrain's heights",
         false, true},
        {"enable_ik", kCheatTypeBool, &g.enable_ik, "Enables inverse kinematics", false, true},
        {"disable_additional_raycasting", kCheatTypeBool, &g.disable_additional_raycasting,
         "Skips the additional ray casts of the camera", false, true},
        {"enable_midlot_fade_flags", kCheatTypeBool, &g.enable_midlot_fade_flags,
         "Enables the fade flags of the mid-lot objects", false, true},
        {"disable_pet_wants_balloons", kCheatTypeBool, &g.disable_pet_wants_balloons, "Pets show no wants balloons",
         true, true},
        {"enable_vertex_blend", kCheatTypeBool, &g.enable_vertex_blend, "Enable vertex blend.", false, false},
        {"enable_modal_dialog_timeout", kCheatTypeBool, &g.enable_modal_dialog_timeout,
         "Used to let modal dialogs timeout for autotesting.", false, true},
        {"disable_orvik_dialogs", kCheatTypeBool, &g.disable_orvik_dialogs,
         "No dialogs of the dialog primitive are shown", false, true},
        {"mux_win32_emulates_xbox_buttons", kCheatTypeBool, &g.mux_win32_emulates_xbox_buttons,
         "The PC controller maps its buttons as the other console's", false, true},
        {"mux_win32_emulates_ngc_buttons", kCheatTypeBool, &g.mux_win32_emulates_ngc_buttons,
         "The PC controller maps its buttons as this console's", false, true},
        {"mux_win32_emulates_ps2asia_buttons", kCheatTypeBool, &g.mux_win32_emulates_ps2asia_buttons,
         "The PC controller maps its buttons as the Asian console's", false, true},
        {"enable_vur_debugger", kCheatTypeBool, &g.enable_vur_debugger, "Enables the UI player's debugger", false,
         true},
        {"enable_player_selectable_pets", kCheatTypeBool, &g.enable_player_selectable_pets,
         "The player may select the pets", false, true},
        {"default_vibration_off", kCheatTypeBool, &g.default_vibration_off, "Controller vibration is off by default",
         false, true},
        {"enable_all_interactors", kCheatTypeBool, &g.enable_all_interactors, "Every interactor is available", true,
         true},
        {"add_cheat_item_to_inventory", kCheatTypeBool, &g.add_cheat_item_to_inventory,
         "If true, inventory will contains cheat item", false, true},
        {"enable_free_items", kCheatTypeBool, &g.enable_free_items, "Items cost nothing", false, true},
        {"show_selector_names", kCheatTypeBool, &g.show_selector_names, "Shows the names of the object selectors",
         false, true},
        {"enable_all_objects_moveable", kCheatTypeBool, &g.enable_all_objects_moveable, "Every object may be moved",
         false, true},
        {"ignore_damage", kCheatTypeBool, &g.ignore_damage, "Objects take no damage", false, true},
        {"disable_passive_influence", kCheatTypeBool, &g.disable_passive_influence, "Disables the passive influence",
         false, true},
        {"disable_PI_MFJH", kCheatTypeBool, &g.disable_PI_MFJH,
         "Disables the passive influence of meals, fun, jobs and hygiene", false, true},
        {"disable_PI_AllButMFJH", kCheatTypeBool, &g.disable_PI_AllButMFJH,
         "Disables every passive influence but meals, fun, jobs and hygiene", true, true},
        {"enable_sound", kCheatTypeBool, &g.enable_sound, "If set enables sound. Otherwise sound is turned off", true,
         true},
        {"add_opportunity", kCheatTypeInt16, &g.add_opportunity, "Adds the opportunity of this number", true, true},
        {"show_candidate_wishes", kCheatTypeBool, &g.show_candidate_wishes, "Shows the wishes that are candidates",
         true, true},
        {"stop_reading_DPD", kCheatTypeBool, &g.stop_reading_DPD, "Stops reading the pointing device", false, true},
        {"enable_DPD_Panning", kCheatTypeBool, &g.enable_DPD_Panning, "The pointing device pans the camera", false,
         true},
        {"use_wii_multipass_shaders", kCheatTypeBool, &g.use_wii_multipass_shaders, "Use the multi-pass shader system",
         false, true},
        {"use_new_wii_shader_system", kCheatTypeBool, &g.use_new_wii_shader_system, "Use the new shader system", false,
         true},
        {"use_wii_cpu_smooth_skins", kCheatTypeBool, &g.use_wii_cpu_smooth_skins,
         "Use CPU smooth skins (slower but prettier)", false, true},
        {"skip_to_lot", kCheatTypeUInt8, &g.skip_to_lot,
         "A value other than 255 skips the main menu and create-a-tav and starts in that lot (1 to 16)", false, true},
        {"override_ngh_tutorial_stage", kCheatTypeUInt8, &g.override_ngh_tutorial_stage,
         "Tutorial stage of the neighbourhood (255: none)", false, true},
        {"override_ngh_tutorial_house", kCheatTypeUInt8, &g.override_ngh_tutorial_house,
         "Tutorial house of the neighbourhood (255: none)", false, true},
        {"enable_all_lots_on_map", kCheatTypeBool, &g.enable_all_lots_on_map, "Every lot is shown on the map", false,
         true},
        {"sequence_lots", kCheatTypeBool, &g.sequence_lots, "Visits the lots one after the other", false, true},
        {"sequence_lots_min_sec", kCheatTypeFloat, &g.sequence_lots_min_sec, "minimum time on sequenced lot (in secs.)",
         false, true},
        {"sequence_lots_max_sec", kCheatTypeFloat, &g.sequence_lots_max_sec, "maximum time on sequenced lot (in secs.)",
         false, true},
        {"sequence_lots_ff", kCheatTypeBool, &g.sequence_lots_ff, "The lots are visited in fast forward", true, true},
        {"show_missing_assets", kCheatTypeBool, &g.show_missing_assets, "Shows the assets that are missing", false,
         true},
        {"show_fire_code_values", kCheatTypeBool, &g.show_fire_code_values, "Shows the fire code values", false, true},
        {"enable_display_anim_names", kCheatTypeBool, &g.enable_display_anim_names,
         "Shows the names of the playing animations", false, true},
        {"enable_character_diagnotics", kCheatTypeBool, &g.enable_character_diagnotics,
         "Shows the character diagnostics", false, true},
        {"display_text_boundaries", kCheatTypeBool, &g.display_text_boundaries, "Draws the boundaries of the texts",
         false, true},
        {"display_motive_values", kCheatTypeBool, &g.display_motive_values, "Shows the motive values", false, true},
        {"enable_flash_debug_messages", kCheatTypeBool, &g.enable_flash_debug_messages,
         "Prints the UI movies' debug messages", false, true},
        {"wants_and_fears_log_autocapture", kCheatTypeBool, &g.wants_and_fears_log_autocapture,
         "Captures the wants and fears log", false, true},
        {"motive_delta_logging", kCheatTypeBool, &g.motive_delta_logging, "Logs the changes of the motives", false,
         true},
        {"tree_tav_prim_profiling_on", kCheatTypeBool, &TreeTav::sTestingTooLongInPrim,
         "Watches the behaviour trees for slow primitives", false, true},
        {"tree_tav_prim_threshhold", kCheatTypeFloat, &TreeTav::sTooLongInPrimTime,
         "Milliseconds a primitive may take (in ms.)", false, true},
        {"tree_tav_tick_threshold", kCheatTypeFloat, &TreeTav::sTooLongInTickTime,
         "Milliseconds a tick of a tree may take (in ms.)", false, true},
        {"tree_tav_prim_trace_only", kCheatTypeBool, &TreeTav::sTraceOnlyOnPrimBreak, "A slow primitive is only traced",
         false, true},
        {"number_prims_per_tick_before_error", kCheatTypeInt16, &TreeTav::sMaxIterations,
         "Primitives a tick may run before it stops with an error", false, true},
        {"use_scaled_interaction_choices", kCheatTypeBool, &cXPerson::sUseScalingInteractionRange,
         "The interaction choices' range scales", false, true},
        {"display_performance_metrics", kCheatTypeBool, &g.display_performance_metrics, "Shows the performance figures",
         true, true},
        {"objects_debug_draw", kCheatTypeBool, &g.objects_debug_draw, "Draws the objects' debug shapes", false, true},
        {"streaming_radius", kCheatTypeFloat, &g.streaming_radius, "Streaming Radius", false, true},
        {"worldlayout_by_naming_convention", kCheatTypeBool, &g.worldlayout_by_naming_convention,
         "Lays out the world by the names of its parts", false, true},
        {"load_lot_by_lot", kCheatTypeBool, &g.load_lot_by_lot, "Loads the world lot by lot", false, true},
        {"streaming_metrics", kCheatTypeBool, &g.streaming_metrics, "Measures the streaming", false, true},
        {"write_streaming_metrics_to_NAND", kCheatTypeBool, &g.write_streaming_metrics_to_NAND,
         "Writes the streaming figures to the flash", false, true},
        {"enable_routing_debug_draw", kCheatTypeBool, &g.enable_routing_debug_draw, "Draws the routing's debug shapes",
         false, true},
        {"enable_debug_draw_route", kCheatTypeBool, &g.enable_debug_draw_route, "Draws the routes", false, true},
        {"enable_debug_draw_route_person_bound", kCheatTypeBool, &g.enable_debug_draw_route_person_bound,
         "Draws the routes with the tav's bounds", false, true},
        {"lite_routing_debug_draw", kCheatTypeBool, &g.lite_routing_debug_draw,
         "Draws the routing's debug shapes lightly", false, true},
        {"enable_draw_partition_of_each_npc", kCheatTypeBool, &g.enable_draw_partition_of_each_npc,
         "Draws the partition of every NPC", false, true},
        {"enable_draw_partition_of_selected_tav", kCheatTypeBool, &g.enable_draw_partition_of_selected_tav,
         "Draws the partition of the selected tav", false, true},
        {"enable_draw_world_routing_way_point", kCheatTypeBool, &g.enable_draw_world_routing_way_point,
         "Draws the world's routing way points", false, true},
        {"enable_allow_piemenu_for_object_in_other_room", kCheatTypeBool,
         &g.enable_allow_piemenu_for_object_in_other_room, "The pie menu offers objects in other rooms", false, true},
        {"enable_clothing_catalog", kCheatTypeBool, &g.enable_clothing_catalog, "Enables the clothing catalogue", false,
         true},
        {"enable_mak_extra_debug_info", kCheatTypeBool, &g.enable_mak_extra_debug_info,
         "Shows more debug texts in create-a-tav", false, true},
        {"display_game_assets_in_mak", kCheatTypeBool, &g.display_game_assets_in_mak,
         "Create-a-tav shows the game's assets", false, true},
        {"enable_mak_tweak_ui", kCheatTypeBool, &g.enable_mak_tweak_ui, "Enables the tuning screen of create-a-tav",
         false, true},
        {"enable_tav_npc_editing", kCheatTypeBool, &g.enable_tav_npc_editing, "Create-a-tav edits the NPCs", false,
         true},
        {"enable_mak_icon_editing", kCheatTypeBool, &g.enable_mak_icon_editing, "Create-a-tav edits the icons", false,
         true},
        {"enable_caf_relation_editing", kCheatTypeBool, &g.enable_caf_relation_editing,
         "Create-a-family edits the relations", false, true},
        {"disable_shower_curtain", kCheatTypeBool, &g.disable_shower_curtain, "Showers draw no curtain", false, true},
        {"force_auto_skin_change", kCheatTypeBool, &g.force_auto_skin_change, "Skins change automatically", false,
         true},
        {"enable_mak", kCheatTypeBool, &g.enable_mak, "Enables create-a-tav", false, true},
        {"enable_default_as_male", kCheatTypeBool, &g.enable_default_as_male, "New tavs are male by default", true,
         true},
        {"enable_second_player", kCheatTypeBool, &g.enable_second_player, "Enables the second player", false, true},
        {"bypass_recipes", kCheatTypeBool, &g.bypass_recipes, "Builds without recipes", false, false},
        {"place_with_upgraded_recipe", kCheatTypeBool, &g.place_with_upgraded_recipe,
         "Places objects with their upgraded recipe", false, false},
        {"can_place_wall_outside", kCheatTypeBool, &g.can_place_wall_outside, "Walls may be placed outside the lot",
         false, false},
        {"render_shell_ext_dyn_walls", kCheatTypeBool, &g.render_shell_ext_dyn_walls,
         "Renders the shells' outer dynamic walls", false, false},
        {"dbg_shell_walls", kCheatTypeBool, &g.dbg_shell_walls, "Debugs the shells' walls", false, false},
        {"furnished_shells", kCheatTypeBool, &g.furnished_shells, "Shells come furnished", false, false},
        {"can_place_without_restriction", kCheatTypeBool, &g.can_place_without_restriction,
         "Places anywhere without restriction", false, false},
        {"force_shell_story_to_render", kCheatTypeUInt8, &g.force_shell_story_to_render,
         "Story of the shell that is always rendered", false, false},
        {"enable_screen_shot_cam", kCheatTypeBool, &g.enable_screen_shot_cam, "Enables the screen shot camera", false,
         true},
        {"display_logical_lots", kCheatTypeBool, &g.display_logical_lots, "Shows the logical lots", false, true},
        {"player_start_lot_id", kCheatTypeUInt8, &g.player_start_lot_id, "Lot the player starts in", false, false},
        {"start_at_teleport_location", kCheatTypeBool, &g.start_at_teleport_location,
         "The tav starts at the teleport location", false, false},
        {"teleport_tav_x", kCheatTypeFloat, &g.teleport_tav_x, "Teleport location, x", false, false},
        {"teleport_tav_y", kCheatTypeFloat, &g.teleport_tav_y, "Teleport location, y", false, false},
        {"teleport_tav_z", kCheatTypeUInt8, &g.teleport_tav_z, "Teleport location, z", false, false},
        {"starting_hour", kCheatTypeInt8, &g.starting_hour,
         "Specifies the hour your want to start at (0-23, -1 to deactivate)", false, true},
        {"start_with_lifetime_hapiness_point", kCheatTypeInt16, &g.start_with_lifetime_hapiness_point,
         "Number of hapiness point when starting the game", false, true},
        {"show_object_slots", kCheatTypeBool, &g.show_object_slots, "Shows the objects' slots", false, true},
        {"max spawned tavs", kCheatTypeUInt8, &g.max_spawned_tavs, "Maximum of Tav instances.", false, true},
        {"max displayed tavs", kCheatTypeUInt8, &g.max_displayed_tavs, "Maximum of displayed tavs", false, true},
        {"skip_tutorial_boxes", kCheatTypeBool, &g.skip_tutorial_boxes, "Skips the tutorial boxes", false, true},
        {"display_streaming_radius", kCheatTypeBool, &g.display_streaming_radius, "Shows the streaming radius", false,
         true},
        {"stress_test_app", kCheatTypeBool, &g.stress_test_app, "Stress test of the application", false, true},
        {"stress_test_app_autonomy", kCheatTypeBool, &g.stress_test_app_autonomy, "Autonomy also runs the selected tav",
         false, true},
        {"always_good_motive_on_selected_tav", kCheatTypeBool, &g.always_good_motive_on_selected_tav,
         "The selected tav's motives stay good", false, true},
    };
    // A row added or taken out has to change kRowCount in step, or the build stops here.
    static_assert(sizeof(rows) / sizeof(rows[0]) == ECheats::kRowCount);
    // A visitor ends the walk early by returning false.
    for (const RowDef& row : rows)
        if (!visit(row))
            return;
}

// Bool is left out although ReadInteger can read it, because the callers test for it separately.
// The read-only type counts here, since the answer decides how a value is read and not whether it
// may be written.
bool IsInteger(CheatType type)
{
    return type == kCheatTypeUInt8 || type == kCheatTypeInt8 || type == kCheatTypeInt8ReadOnly ||
           type == kCheatTypeInt16;
}

// Reads through the pointer at the width and sign the type gives, so a byte of 0xFF is 255 as
// kCheatTypeUInt8 and -1 as kCheatTypeInt8. Bools come back as 1 or 0, which is how FormatLine
// lists them. Types without an integer value give 0.
int ReadInteger(CheatType type, const void* variable)
{
    switch (type)
    {
    case kCheatTypeUInt8:
        return *static_cast<const std::uint8_t*>(variable);
    case kCheatTypeInt8:
    case kCheatTypeInt8ReadOnly:
        return *static_cast<const std::int8_t*>(variable);
    case kCheatTypeInt16:
        return *static_cast<const std::int16_t*>(variable);
    case kCheatTypeBool:
        return *static_cast<const bool*>(variable) ? 1 : 0;
    default:
        return 0;
    }
}

// Gives the lowest and highest value the variable can hold. The default stands for
// kCheatTypeInt16: the menu buttons, which call this, let through just that type and the two
// writable byte types.
void Range(CheatType type, int& low, int& high)
{
    switch (type)
    {
    case kCheatTypeUInt8:
        low = 0;
        high = 255;
        break;
    case kCheatTypeInt8:
        low = -128;
        high = 127;
        break;
    default:
        low = -32768;
        high = 32767;
        break;
    }
}

// Stores nothing for a type not tested here, the read-only one included. The cast would cut off a
// value out of range, 256 becoming 0 in an unsigned byte, so the callers bring the value within
// Range's limits first.
void WriteInteger(CheatType type, void* variable, int value)
{
    if (type == kCheatTypeUInt8)
        *static_cast<std::uint8_t*>(variable) = static_cast<std::uint8_t>(value);
    else if (type == kCheatTypeInt8)
        *static_cast<std::int8_t*>(variable) = static_cast<std::int8_t>(value);
    else if (type == kCheatTypeInt16)
        *static_cast<std::int16_t*>(variable) = static_cast<std::int16_t>(value);
}

const char* ReadText(const void* variable)
{
    // The variable is itself a pointer to the text, so one more step leads to the characters. A
    // null pointer reads as empty text, which lets FormatLine append the result without a check.
    const char* text = *static_cast<const char* const*>(variable);
    return text ? text : "";
}

// The row of a name: the table's when it is built, else the one it will
// build over the globals.
bool FindOption(const char* name, CheatType& type, void*& variable)
{
    if (!name)
        return false;
    // A table with rows in it decides alone: a name it lacks is refused without a look at the
    // index below. With no table, or one without rows, the search goes on to the index.
    if (const ECheats* cheats = _globals.GetCheats(); cheats && cheats->GetCount() != 0)
    {
        const ECheatLookup* row = cheats->Find(name);
        if (!row)
            return false;
        type = row->GetType();
        variable = row->GetVariable();
        // A row without a variable counts as not found, so callers can read through the pointer as
        // soon as this returns true.
        return variable != nullptr;
    }
    // The rows stand over the globals and statics for the program's life,
    // so they are indexed by name once: the headless game asks for some
    // options every tick of every tav. Names compare as the table's do, on
    // their first kNameSize - 1 characters, the first row of a name winning.
    constexpr std::size_t kCompared = ECheatLookup::kNameSize - 1;
    struct Bound
    {
        CheatType type;
        void* variable;
    };
    // Filled by the first call that gets here and kept for the rest of the run; threads that
    // arrive during the filling wait for it. The keys view string literals, so they stay valid
    // after the row array is gone. The index holds addresses and not values, so a later change of
    // an option is seen.
    static const std::unordered_map<std::string_view, Bound> rows = [] {
        std::unordered_map<std::string_view, Bound> index;
        ForEachRowDef(_globals, [&](const RowDef& row) {
            // emplace leaves an existing entry alone, which is what makes the first row of a name
            // win; assigning through the key would let the last one win.
            index.emplace(std::string_view(row.name, strnlen(row.name, kCompared)), Bound{row.type, row.variable});
            return true;
        });
        return index;
    }();
    // The name asked for is cut like the keys; without that, a name longer than kCompared could
    // not match its shortened key.
    const auto row = rows.find(std::string_view(name, strnlen(name, kCompared)));
    if (row == rows.end())
        return false;
    type = row->second.type;
    variable = row->second.variable;
    return true;
}

// Set once the refusal to write the listing has been printed, so that later tries in the same run,
// such as the one in Reset, stay quiet.
std::atomic<bool> sRefusalTold{false};

} // namespace

// --- ECheatLookup -------------------------------------------------------------

ECheatLookup::ECheatLookup(int id, const char* name, CheatType type, void* variable, const char* description,
                           bool separator, bool menu)
    : mId(id), mType(type), mpVariable(variable), mMenu(menu), mSeparator(separator)
{
    if (name)
        std::strncpy(mName, name, kNameSize - 1);
    // The hash is taken from the stored, possibly shortened name and not from the argument. Find
    // shortens the name it is asked for in the same way, so both come to the same key.
    mHashName = EChecksum::Compute(mName);
    // The pointer is kept, not the characters, so the text has to outlive the row; the string
    // literals of the row table do. A missing description, or one of kMaxDescription characters or
    // more, becomes empty text, so FormatLine can look at the first character without a null
    // check.
    mpDescription = description && std::strlen(description) < kMaxDescription ? description : "";
}

ECheatLookup::~ECheatLookup() = default;

void ECheatLookup::SetDebugMenuItem(ECheatDMI* item)
{
    // The row takes the item over and deletes the one it held before. An item that is still in the
    // menu has to be removed from it ahead of this call, as DisableCheats does.
    mpMenuItem.reset(item);
}

std::string ECheatLookup::FormatLine() const
{
    std::string line;
    // Large enough for any finite float: the biggest has 39 digits before the point, and with the
    // point, six decimals and a sign it comes to 47 characters.
    char value[64] = {};
    switch (mType)
    {
    // No name or value is written; the line holds at most the description.
    case kCheatTypeNone:
        break;
    case kCheatTypeLabel:
    case kCheatTypeText:
        line = std::string(mName) + " = " + ReadText(mpVariable);
        break;
    case kCheatTypeFloat:
        Snprintf(value, sizeof(value), "%f", static_cast<double>(*static_cast<const float*>(mpVariable)));
        line = std::string(mName) + " = " + value;
        break;
    // Integers and bools. A bool is listed as 1 or 0, while the menu shows it as true or false.
    default:
        Snprintf(value, sizeof(value), "%d", ReadInteger(mType, mpVariable));
        line = std::string(mName) + " = " + value;
        break;
    }
    if (*mpDescription)
    {
        // The comments line up on the column after 52 characters of tabs
        // four wide; a longer value part has its comment straight after it.
        const int room = 51 - static_cast<int>(line.size());
        // With tab stops of four, "skip_lot_intro = 0" has 18 characters, which leaves 33 and so 8
        // tabs: the first reaches column 20 and the other seven column 48. Lines of 48 to 51
        // characters divide to 0 and are given one tab, which ends at 52. Longer lines need the
        // separate -1, because -1 / 4 is also 0 and would earn them a tab.
        int tabs = room < 0 ? -1 : room / 4;
        if (tabs == 0)
            tabs = 1;
        if (tabs > 0)
            line.append(static_cast<std::size_t>(tabs), '\t');
        line += "// ";
        line += mpDescription;
    }
    return line;
}

// The caller keeps count, the number of rows written since the last blank line: BOOT2 makes it 1,
// VER 2, and VMODE 3 and then 0 again, since VMODE has the separator. Without a file nothing is
// written or counted.
void ECheatLookup::WriteCheat(EFile* file, int& count) const
{
    if (!file)
        return;
    const std::string line = FormatLine() + "\r\n";
    file->Write(line.data(), line.size());
    ++count;
    if (mSeparator)
    {
        file->Write("\r\n", 2);
        count = 0;
    }
}

// --- ECheatDMI ----------------------------------------------------------------

void ECheatDMI::GetDescription(char* buffer, int size)
{
    // A size of 0 would turn size - 1 into a huge count for strncpy and place the terminator in
    // front of the buffer.
    if (!buffer || size <= 0)
        return;
    std::strncpy(buffer, mRow.GetName(), static_cast<std::size_t>(size - 1));
    // strncpy adds no terminator when the name fills the space it is given. With a size of 4,
    // "sku" just fits and "VMODE" is cut to "VMO"; both get their end here.
    buffer[size - 1] = 0;
}

// No size comes with the buffer, so the caller has to provide room for kValueSize characters.
void ECheatDMI::GetValue(char* buffer)
{
    if (!buffer)
        return;
    // Label and text rows match no branch below and show an empty value.
    buffer[0] = 0;
    const CheatType type = mRow.GetType();
    if (type == kCheatTypeBool)
        Snprintf(buffer, kValueSize, "%s", *static_cast<const bool*>(mRow.GetVariable()) ? "true" : "false");
    else if (IsInteger(type))
        Snprintf(buffer, kValueSize, "%d", ReadInteger(type, mRow.GetVariable()));
    else if (type == kCheatTypeFloat)
        Snprintf(buffer, kValueSize, "%f", static_cast<double>(*static_cast<const float*>(mRow.GetVariable())));
}

// Steps the option's variable itself, so there is nothing to confirm or copy back afterwards. A
// bool flips on either button, integers wrap round at the ends of their range, and floats move by
// 0.1 with no limit. Labels, texts and the read-only type match no branch and stay as they are.
void ECheatDMI::ButtonPress(EDebugMenuButton button)
{
    if (button != kDebugMenuDecrease && button != kDebugMenuIncrease)
        return;
    const CheatType type = mRow.GetType();
    void* variable = mRow.GetVariable();
    if (type == kCheatTypeBool)
    {
        bool& on = *static_cast<bool*>(variable);
        on = !on;
    }
    else if (type == kCheatTypeUInt8 || type == kCheatTypeInt8 || type == kCheatTypeInt16)
    {
        int low = 0;
        int high = 0;
        Range(type, low, high);
        // Worked out as an int, so one step past the end can still be seen: an unsigned byte at
        // 255 goes to 256 and wraps to 0, and one at 0 goes to -1 and wraps to 255.
        int value = ReadInteger(type, variable) + (button == kDebugMenuIncrease ? 1 : -1);
        if (value > high)
            value = low;
        else if (value < low)
            value = high;
        WriteInteger(type, variable, value);
    }
    else if (type == kCheatTypeFloat)
    {
        *static_cast<float*>(variable) += button == kDebugMenuIncrease ? 0.1f : -0.1f;
    }
}

// Steps integers by an amount instead of by one: ten times the amount, cut to a whole number and
// held between 1 and 10. So 0.35 steps by 3, 0.05 by 1, and anything from 1.0 up by 10. Bools,
// floats and texts are left alone.
void ECheatDMI::ButtonPress(EDebugMenuButton button, float amount)
{
    const CheatType type = mRow.GetType();
    if (type != kCheatTypeUInt8 && type != kCheatTypeInt8 && type != kCheatTypeInt16)
        return;
    // An amount too large for an int steps by the most anyway.
    const float scaled = amount * 10.0f;
    // Not-a-number is caught first, because std::max would hand it on and converting it to an int
    // is undefined; it steps by 1.
    int step = std::isnan(scaled) ? 1 : scaled >= 10.0f ? 10 : static_cast<int>(std::max(scaled, 1.0f));
    step = std::clamp(step, 1, 10);
    int low = 0;
    int high = 0;
    Range(type, low, high);
    const int value = ReadInteger(type, mRow.GetVariable()) + (button == kDebugMenuDecrease ? -step : step);
    // The value stops at the end of the range here, where the single press wraps: an unsigned byte
    // at 250 stepped up by 10 ends at 255.
    WriteInteger(type, mRow.GetVariable(), std::clamp(value, low, high));
}

// --- ECheats ------------------------------------------------------------------

ECheats::~ECheats()
{
    DisableCheats();
    EmptyLookupList();
}

// Can be called again: the old rows and their menu items go first, and ids start from 0. The order
// of the steps counts. The rows come before the file that lists them, and the file before the
// command line, so the listing shows the values as they were before the switches below changed
// them.
void ECheats::Init(EGlobal& globals)
{
    EmptyLookupList();
    ForEachRowDef(globals, [&](const RowDef& def) {
        auto* row = new (std::nothrow)
            ECheatLookup(mNextId, def.name, def.type, def.variable, def.description, def.separator, def.menu);
        // A row that could not be allocated is left out and uses up no id. The ids thus stay
        // without gaps, which WriteCheatsFile needs, as it stops at the first id that has no row.
        if (row)
        {
            ++mNextId;
            // The key is the hash of the shortened name, so names have to differ within their
            // first kNameSize - 1 characters; a second row under the same key would replace the
            // first.
            mRows[row->GetHashName()].reset(row);
        }
        return true;
    });
    // Also lets Reset write the file again later.
    mWriteFile = true;
    WriteCheatsFile();
    const EApp* app = _pApp;
    // Without an application object no switch counts as given.
    auto argument = [app](const char* prefix) { return app && app->GetArg(prefix) != nullptr; };
    const bool testRun = argument("-test_NGC");
    // -test_NGC does the work of both other switches. They turn options on and never off, and they
    // write to the same variables the rows point at, so the menu and the rows show the result.
    if (testRun || argument("-nomovies"))
    {
        globals.skip_startup_movies = true;
        globals.skip_intro_movie = true;
        globals.skip_lurel_logo = true;
        globals.skip_start_screen = true;
    }
    if (testRun || argument("-enable_dialog_timeout"))
        globals.enable_modal_dialog_timeout = true;
    if (globals.starting_hour > 0)
        GameTime::GameStartHour = globals.starting_hour;
    // Left until last because the menu items are made from the finished rows.
    EnableCheats();
}

void ECheats::WriteCheatsFile()
{
    if (!mWriteFile)
        return;
    // The file goes to the flash, the one device the game may write.
    FlashTextFile::Register("CNF");
    EFile* file = nullptr;
    // Either sign of failure ends the attempt, a false return or a file left null. The rows are
    // untouched by it, and Init goes on to the switches and the menu without the listing.
    if (!_eorFileSys.Create(file, kFileName, "w", EFile::eDeviceAny, EFile::eAccessAny, 0, 0) || !file)
    {
        // exchange sets the flag and returns what it was in one step, so even two threads failing
        // at once print the message a single time.
        if (!sRefusalTold.exchange(true))
            Printf("ECheats: \"%s\" cannot be written (%d); the debug options go unlisted\n", kFileName,
                   FlashTextFile::LastResult());
        return;
    }
    int count = 0;
    // mRows is keyed by hash, so walking it directly would not follow the table's order. Counting
    // ids up until GetRow finds none does, and it needs no row count.
    for (int id = 0;; ++id)
    {
        const ECheatLookup* row = GetRow(id);
        if (!row)
            break;
        row->WriteCheat(file, count);
    }
    _eorFileSys.Destroy(file);
}

// Rows that already have an item are passed over, so a second call adds nothing twice, and a call
// after DisableCheats makes the items anew.
void ECheats::EnableCheats()
{
    for (auto& [hash, row] : mRows)
    {
        if (!row->AddToMenu() || row->GetDebugMenuItem())
            continue;
        auto* item = new (std::nothrow) ECheatDMI(*row);
        // When memory runs out the row goes without a menu item, and its option can still be
        // reached by name.
        if (!item)
            continue;
        // The row becomes the item's owner before the menu hears of it; DisableCheats undoes the
        // two steps in the opposite order.
        row->SetDebugMenuItem(item);
        CheatMenuParams::s_cheatMenuParams.Add(*item);
    }
}

void ECheats::DisableCheats()
{
    for (auto& [hash, row] : mRows)
    {
        if (ECheatDMI* item = row->GetDebugMenuItem())
        {
            // First out of the menu, then deleted: SetDebugMenuItem(nullptr) destroys the item,
            // and Remove needs it alive.
            CheatMenuParams::s_cheatMenuParams.Remove(*item);
            row->SetDebugMenuItem(nullptr);
        }
    }
}

void ECheats::EmptyLookupList()
{
    // An item still in the menu leaves it before it goes.
    DisableCheats();
    mRows.clear();
    // The next Init numbers its rows from 0 again. WriteCheatsFile starts its walk at id 0 and
    // would find no row if the numbers ran on.
    mNextId = 0;
}

void ECheats::Reset()
{
    // The file has to be written while the rows still exist. It now lists the values of this
    // moment, with whatever the switches, the menu or SetDebugOption changed since Init.
    WriteCheatsFile();
    EmptyLookupList();
}

ECheatLookup* ECheats::Find(const char* name) const
{
    if (!name)
        return nullptr;
    // The zeroed buffer is one longer than what strncpy may copy, so the name ends in a zero
    // however long it was. After that the hashes are compared, not the names.
    char kept[ECheatLookup::kNameSize] = {};
    std::strncpy(kept, name, ECheatLookup::kNameSize - 1);
    const auto found = mRows.find(EChecksum::Compute(kept));
    return found == mRows.end() ? nullptr : found->second.get();
}

// Goes through the rows one by one, as the map is keyed by hash and not by id. Null for an id not
// in use is the end mark WriteCheatsFile waits for.
ECheatLookup* ECheats::GetRow(int id) const
{
    for (const auto& [hash, row] : mRows)
        if (row->GetId() == id)
            return row.get();
    return nullptr;
}

// --- by name ------------------------------------------------------------------

bool IsDebugOptionOn(const char* name)
{
    CheatType type = kCheatTypeNone;
    void* variable = nullptr;
    // The order of the tests matters: the pointer is read as a bool after the name is found and
    // the type is known to be bool. Unknown names and other types give false, so "sku" is false
    // even when its value is 1.
    return FindOption(name, type, variable) && type == kCheatTypeBool && *static_cast<const bool*>(variable);
}

// Writes the variable itself, so the change reaches code that reads it directly as well as code
// that asks by name. The listing file is not rewritten. A false result means nothing was changed,
// because the name is unknown or the option is not a bool.
bool SetDebugOption(const char* name, bool on)
{
    CheatType type = kCheatTypeNone;
    void* variable = nullptr;
    if (!FindOption(name, type, variable) || type != kCheatTypeBool)
        return false;
    *static_cast<bool*>(variable) = on;
    return true;
}

// Turns numbers and bools into a float: a bool that is on gives 1.0, and a starting_hour of -1
// gives -1.0. The fallback comes back for an unknown name and for label and text rows, which have
// no number to give.
float GetDebugOptionValue(const char* name, float fallback)
{
    CheatType type = kCheatTypeNone;
    void* variable = nullptr;
    if (!FindOption(name, type, variable))
        return fallback;
    if (type == kCheatTypeFloat)
        return *static_cast<const float*>(variable);
    if (type == kCheatTypeBool || IsInteger(type))
        return static_cast<float>(ReadInteger(type, variable));
    return fallback;
}
