/*
 * Holds the menus of the buy and build catalogues as static arrays: three top lists, whose rows
 * point at the second-level lists defined before them. A row with a sub list opens another list; a
 * row without one is a leaf, and its type chooses what is shown next. StartupLayouts turns the
 * icon names into resource ids in place, and BBCatalogTarget's constructor calls it so that the
 * ids are there before that catalogue draws a page. The catalogue then reads the rows through
 * LevelEntry and its page refresh, and bounds its indexes by the counts written in the rows.
 */
#include "ui/screens/buildbuy/catalog/BBCatalogLayouts.h"
#include "engine/resource/EResourceManager.h"
namespace UI::BBLayouts
{

namespace
{
// A row's position is its item number: the catalogue stores it in mLevelIndex and indexes the list
// with it. The length is repeated by hand as the count of "B_Kitchen" (10), so a row added here
// has to raise that count too or it is not reached, and a count above the length would read past
// the array.
stLevelLayout kLayoutKitchenObjectType[10] = {
    {0, "B_Alarms", 1, nullptr, 0, "KITCHEN_ICON_ALARMS"},
    {0, "B_Cabinets", 2, nullptr, 0, "KITCHEN_ICON_CABINET"},
    {0, "B_Counters", 3, nullptr, 0, "KITCHEN_ICON_COUNTERS"},
    {0, "B_Disposals", 5, nullptr, 0, "KITCHEN_ICON_DISPOSAL"},
    {0, "B_Fridges", 6, nullptr, 0, "KITCHEN_ICON_FRIDGE"},
    {0, "B_Lights", 63, nullptr, 0, "KITCHEN_ICON_LIGHTS"},
    {0, "B_Phones", 8, nullptr, 0, "KITCHEN_ICON_PHONES"},
    {0, "B_Sinks", 9, nullptr, 0, "KITCHEN_ICON_SINKS"},
    {0, "B_SmallAppliances", 10, nullptr, 0, "KITCHEN_ICON_SMALLAPPLIANCES"},
    {0, "B_Stoves", 11, nullptr, 0, "KITCHEN_ICON_STOVE"},
};
// Sinks repeat the kitchen's type 9. The type alone selects the objects, so both rooms offer the
// same sinks. Icon names may repeat as well: the wall lamps (67) use the picture of the kitchen's
// lights (63), and no code looks a row up by its icon.
stLevelLayout kLayoutBathroomObjectType[8] = {
    {0, "B_Accents", 12, nullptr, 0, "BATHROOM_ICON_ACCENTS"},
    {0, "B_Curtains", 13, nullptr, 0, "BATHROOM_ICON_CURTAINS_AND_BLINDS"},
    {0, "B_Mirrors", 14, nullptr, 0, "BATHROOM_ICON_MIRRORS"},
    {0, "B_Showers", 15, nullptr, 0, "BATHROOM_ICON_SHOWERS"},
    {0, "B_Toilets", 16, nullptr, 0, "BATHROOM_ICON_TOILETS"},
    {0, "B_Sinks", 9, nullptr, 0, "KITCHEN_ICON_SINKS"},
    {0, "B_Tubs", 17, nullptr, 0, "BATHROOM_ICON_TUBS"},
    {0, "B_WallLamps", 67, nullptr, 0, "KITCHEN_ICON_LIGHTS"},
};
// The icon belongs to the row, not to the type: mirrors are type 14 here and in the bathroom, but
// each list gives them its own picture.
stLevelLayout kLayoutBedroomObjectType[9] = {
    {0, "B_Beds", 18, nullptr, 0, "BEDROOM_ICON_BEDS"},
    {0, "B_Clocks", 19, nullptr, 0, "BEDROOM_ICON_CLOCKS"},
    {0, "B_Dressers", 20, nullptr, 0, "BEDROOM_ICON_DRESSERS"},
    {0, "B_EndTables", 21, nullptr, 0, "BEDROOM_ICON_END_TABLES"},
    {0, "B_Mirrors", 14, nullptr, 0, "BEDROOM_ICON_MIRRORS"},
    {0, "B_Paintings", 22, nullptr, 0, "BEDROOM_ICON_PAINTINGS_AND_POSTERS"},
    {0, "B_Phones", 8, nullptr, 0, "BEDROOM_ICON_PHONES"},
    {0, "B_Plants", 23, nullptr, 0, "BEDROOM_ICON_PLANTS"},
    {0, "B_TableLamps", 66, nullptr, 0, "BEDROOM_ICON_TABLELIGHTS"},
};
// The key is only the name under which the row's text is looked up, so one type may go by two
// keys: type 29 is "B_Sofa" here and "B_Sofas" in the comfort list, with the same objects behind
// both.
stLevelLayout kLayoutLivingRoomObjectType[9] = {
    {0, "B_Alarms", 1, nullptr, 0, "KITCHEN_ICON_ALARMS"},
    {0, "B_Audio", 25, nullptr, 0, "LIVINGROOM_ICONS_AUDIO"},
    {0, "B_CoffeeTables", 26, nullptr, 0, "LIVINGROOM_ICONS_COFFEE_TABLES"},
    {0, "B_LivingChairs", 27, nullptr, 0, "LIVINGROOM_ICONS_LIVING_CHAIRS"},
    {0, "B_Paintings", 22, nullptr, 0, "BEDROOM_ICON_PAINTINGS_AND_POSTERS"},
    {0, "B_Rugs", 28, nullptr, 0, "LIVINGROOM_ICONS_RUGS"},
    {0, "B_Sofa", 29, nullptr, 0, "LIVINGROOM_ICONS_SOFA"},
    {0, "B_FloorLamps", 64, nullptr, 0, "LIVINGROOM_ICONS_STANDINGLAMP"},
    {0, "B_TVs", 31, nullptr, 0, "LIVINGROOM_ICONS_TVS"},
};
stLevelLayout kLayoutDinningRoomObjectType[5] = {
    {0, "B_DiningChairs", 35, nullptr, 0, "DININGROOM_ICON_DININGCHAIRS"},
    {0, "B_DiningTables", 36, nullptr, 0, "DININGROOM_ICON_DININGTABLES"},
    {0, "B_Lights", 63, nullptr, 0, "KITCHEN_ICON_LIGHTS"},
    {0, "B_Paintings", 22, nullptr, 0, "BEDROOM_ICON_PAINTINGS_AND_POSTERS"},
    {0, "B_MiscDecors", 37, nullptr, 0, "DININGROOM_ICON_MISC_DECOR"},
};
stLevelLayout kLayoutStudyRoomObjectType[8] = {
    {0, "B_Bookshelves", 38, nullptr, 0, "STUDY_ICON_BOOKSHELVES"},
    {0, "B_Computers", 39, nullptr, 0, "STUDY_ICON_COMPUTERS"},
    {0, "B_DiningChairs", 35, nullptr, 0, "DININGROOM_ICON_DININGCHAIRS"},
    {0, "B_Desks", 41, nullptr, 0, "STUDY_ICON_DESKS"},
    {0, "B_HobbySkills", 60, nullptr, 0, "STUDY_ICON_HOBBYSKILLS"},
    {0, "B_Paintings", 22, nullptr, 0, "BEDROOM_ICON_PAINTINGS_AND_POSTERS"},
    {0, "B_SportingGoods", 62, nullptr, 0, "STUDY_ICON_INDOORACTIVITIES"},
    {0, "B_MiscDecors", 37, nullptr, 0, "DININGROOM_ICON_MISC_DECOR"},
};
// Type 18 is also the bedroom's, so this row lists the same beds as the bedroom does; nothing in
// the row narrows them to the room.
stLevelLayout kLayoutChildrenRoomObjectType[3] = {
    {0, "B_Beds", 18, nullptr, 0, "KIDS_ICON_BED"},
    {0, "B_FloorLamps", 64, nullptr, 0, "LIVINGROOM_ICONS_STANDINGLAMP"},
    {0, "B_Toys", 45, nullptr, 0, "KIDS_ICON_TOYS"},
};
// Cars (69) are reached in two steps here, room and then type, while kLayoutByCategory has them as
// a leaf of its top list.
stLevelLayout kLayoutOutdoorObjectType[10] = {
    {0, "B_LawnOrnements", 46, nullptr, 0, "OUTDOORS_ICON_LAWNORNAMENTS"},
    {0, "B_OutdoorLights", 65, nullptr, 0, "OUTDOORS_ICON_LIGHTS"},
    {0, "B_SportingGoods", 62, nullptr, 0, "STUDY_ICON_INDOORACTIVITIES"},
    {0, "B_OutdoorCooking", 48, nullptr, 0, "OUTDOORS_ICON_OUTDOORCOOKING"},
    {0, "B_OutdoorSeating", 49, nullptr, 0, "OUTDOORS_ICON_OUTDOORSEATING"},
    {0, "B_Cars", 69, nullptr, 0, "FILTER_ICON_VEHICLES_CARS_LIGHTBLUE"},
    {0, "B_Columns", 52, nullptr, 0, "BUILD_ICON_COLUMNS"},
    {0, "B_Trees", 53, nullptr, 0, "BUILD_ICON_TREES"},
    {0, "B_Rocks", 55, nullptr, 0, "BUILD_ICON_ROCKS"},
    {0, "B_Fireplaces", 57, nullptr, 0, "BUILD_ICON_FIREPLACES"},
};
stLevelLayout kLayoutAppliancesObjectType[3] = {
    {0, "B_Fridges", 6, nullptr, 0, "KITCHEN_ICON_FRIDGE"},
    {0, "B_Stoves", 11, nullptr, 0, "KITCHEN_ICON_STOVE"},
    {0, "B_SmallAppliances", 10, nullptr, 0, "FILTER_ICON_APPLIANCES_SMALLAPPLIANCES_LIGHTBLUE"},
};
stLevelLayout kLayoutConfortObjectType[5] = {
    {0, "B_Beds", 18, nullptr, 0, "FILTER_ICON_COMFORT_BEDS"},
    {0, "B_DiningChairs", 35, nullptr, 0, "FILTER_ICON_COMFORT_DININGCHAIRS"},
    {0, "B_LivingChairs", 27, nullptr, 0, "FILTER_ICON_COMFORT_LIVINGCHAIRS"},
    {0, "B_LoungeChairs", 59, nullptr, 0, "FILTER_ICON_COMFORT_LOUNGECHAIRS"},
    {0, "B_Sofas", 29, nullptr, 0, "FILTER_ICON_COMFORT_SOFAS"},
};
// Types 52, 53, 55 and 57 also stand in the outdoor list, with the same keys and icons; a changed
// type number has to be changed in both.
stLevelLayout kLayoutDecorsObjectType[11] = {
    {0, "B_Curtains", 13, nullptr, 0, "BATHROOM_ICON_CURTAINS_AND_BLINDS"},
    {0, "B_Mirrors", 14, nullptr, 0, "BEDROOM_ICON_MIRRORS"},
    {0, "B_Paintings", 22, nullptr, 0, "BEDROOM_ICON_PAINTINGS_AND_POSTERS"},
    {0, "B_Plants", 23, nullptr, 0, "BEDROOM_ICON_PLANTS"},
    {0, "B_Rugs", 28, nullptr, 0, "FILTER_ICON_DECOR_RUGS_LIGHTBLUE"},
    {0, "B_Columns", 52, nullptr, 0, "BUILD_ICON_COLUMNS"},
    {0, "B_Trees", 53, nullptr, 0, "BUILD_ICON_TREES"},
    {0, "B_Rocks", 55, nullptr, 0, "BUILD_ICON_ROCKS"},
    {0, "B_Fireplaces", 57, nullptr, 0, "BUILD_ICON_FIREPLACES"},
    {0, "B_Clocks", 19, nullptr, 0, "BEDROOM_ICON_CLOCKS"},
    {0, "B_MiscDecors", 37, nullptr, 0, "DININGROOM_ICON_MISC_DECOR"},
};
stLevelLayout kLayoutElectronicsObjectType[3] = {
    {0, "B_Audio", 25, nullptr, 0, "FILTER_ICON_ELECTRONITS_AUDIO"},
    {0, "B_Computers", 39, nullptr, 0, "FILTER_ICON_ELECTRONICS_COMPUTER"},
    {0, "B_TVs", 31, nullptr, 0, "FILTER_ICON_ELECTRONICS_TV"},
};
stLevelLayout kLayoutEntertainmentObjectType[3] = {
    {0, "B_HobbiesSkills", 60, nullptr, 0, "FILTER_ICON_ENTERTAINMENT_HOBBIESSKILLS"},
    {0, "B_Parties", 61, nullptr, 0, "FILTER_ICON_ENTERTAINMENT_PARTIES"},
    {0, "B_SportingGoods", 62, nullptr, 0, "STUDY_ICON_INDOORACTIVITIES"},
};
// A list of one row is still a level of its own: the kids category first shows a page with this
// single entry, and choosing it lists the toys.
stLevelLayout kLayoutKidsObjectType[1] = {
    {0, "B_Toys", 45, nullptr, 0, "FILTER_ICON_KIDS_TOYS"},
};
stLevelLayout kLayoutLightingObjectType[5] = {
    {0, "B_CeilingLights", 63, nullptr, 0, "FILTER_ICON_LIGHTING_CEILINGLIGHTS"},
    {0, "B_FloorLamps", 64, nullptr, 0, "LIVINGROOM_ICONS_STANDINGLAMP"},
    {0, "B_OutdoorLights", 65, nullptr, 0, "OUTDOORS_ICON_LIGHTS"},
    {0, "B_TableLamps", 66, nullptr, 0, "BEDROOM_ICON_TABLELIGHTS"},
    {0, "B_WallLamps", 67, nullptr, 0, "KITCHEN_ICON_LIGHTS"},
};
stLevelLayout kLayoutPlumbingObjectType[3] = {
    {0, "B_Sinks", 9, nullptr, 0, "FILTER_ICON_PLUMBING_SINKS"},
    {0, "B_Toilets", 16, nullptr, 0, "FILTER_ICON_PLUMBING_TOILETS"},
    {0, "B_Tubs", 17, nullptr, 0, "FILTER_ICON_PLUMBING_TUBS"},
};
stLevelLayout kLayoutStorageObjectType[2] = {
    {0, "B_Bookshelves", 38, nullptr, 0, "FILTER_ICON_STORAGE_BOOKSHELVES"},
    {0, "B_Dressers", 20, nullptr, 0, "FILTER_ICON_STORAGE_DRESSERS"},
};
stLevelLayout kLayoutSurfacesObjectType[6] = {
    {0, "B_Cabinets", 2, nullptr, 0, "FILTER_ICON_SURFACES_CABINETS"},
    {0, "B_CoffeeTables", 26, nullptr, 0, "FILTER_ICON_SURFACES_COFFEETABLES"},
    {0, "B_Counters", 3, nullptr, 0, "FILTER_ICON_SURFACES_COUNTERS"},
    {0, "B_Desks", 41, nullptr, 0, "FILTER_ICON_SURFACES_DESKS"},
    {0, "B_DiningTables", 36, nullptr, 0, "FILTER_ICON_SURFACES_DININGTABLES"},
    {0, "B_EndTables", 21, nullptr, 0, "FILTER_ICON_SURFACES_ENDTABLES"},
};
// These six types are also written out in BBBuildCatalogTarget::IsWall and GetCurrentWallType,
// which turn them into the wall tiles' own numbering, for example 95 into 2. A type added only
// here would not be filled from the wall tiles.
stLevelLayout kLayoutCoverPanelsObjectType[6] = {
    {0, "B_Paint", 72, nullptr, 0, "BUILD_ICON_FILTER_WALLCOVERINGS_PAINT"},
    {0, "B_WallPaper", 73, nullptr, 0, "BUILD_ICON_FILTER_WALLCOVERINGS_WALLPAPER"},
    {0, "B_Tile", 95, nullptr, 0, "BUILD_ICON_FILTER_WALLCOVERINGS_TILE"},
    {0, "B_Masonry", 96, nullptr, 0, "BUILD_ICON_FILTER_WALLCOVERINGS_MASONRY"},
    {0, "B_Paneling", 75, nullptr, 0, "BUILD_ICON_FILTER_WALLCOVERINGS_PANELING"},
    {0, "B_Misc", 94, nullptr, 0, "FILTER_ICON_MISC"},
};
// IsFloor and GetCurrentFloorType have to know each type listed here, for example 83, which
// becomes floor type 3. "B_Tile" is a key in the wall coverings too; the type, 74 here and 95
// there, tells the two apart.
stLevelLayout kLayoutFloorsObjectType[8] = {
    {0, "B_Rock", 81, nullptr, 0, "BUILD_ICON_FILTER_FLOORS_STONE"},
    {0, "B_Tile", 74, nullptr, 0, "BUILD_ICON_FILTER_FLOORS_TILE"},
    {0, "B_Carpet", 82, nullptr, 0, "BUILD_ICON_FILTER_FLOORS_CARPET"},
    {0, "B_Wood", 83, nullptr, 0, "BUILD_ICON_FILTER_FLOORS_WOOD"},
    {0, "B_Metal", 84, nullptr, 0, "BUILD_ICON_FILTER_FLOORS_METAL"},
    {0, "B_Linoleum", 85, nullptr, 0, "BUILD_ICON_FILTER_FLOORS_LINOLEUM"},
    {0, "B_Masonry", 76, nullptr, 0, "BUILD_ICON_FILTER_FLOORS_MASONRY"},
    {0, "B_Misc", 79, nullptr, 0, "BUILD_ICON_FILTER_FLOORS_ASPHALT"},
};
// Types 103 to 108, like the stairs' 97 to 102, are in neither IsFloor nor IsWall, so these
// entries are not filled from floor or wall tiles.
stLevelLayout kLayoutDoorsObjectType[6] = {
    {0, "B_Doors_Single_Wood", 103, nullptr, 0, "BUILD_ICON_WOODSINGLEDOOR"},
    {0, "B_Doors_Single_Glass", 104, nullptr, 0, "BUILD_ICON_GLASSSINGLEDOOR"},
    {0, "B_Doors_Single_Misc", 105, nullptr, 0, "BUILD_ICON_OTHERSINGLEDOOR"},
    {0, "B_Doors_Double_Wood", 106, nullptr, 0, "BUILD_ICON_WOODDOUBLEDOOR"},
    {0, "B_Doors_Double_Glass", 107, nullptr, 0, "BUILD_ICON_GLASSDOUBLEDOOR"},
    {0, "B_Doors_Double_Misc", 108, nullptr, 0, "BUILD_ICON_OTHERDOUBLEDOOR"},
};
stLevelLayout kLayoutStairsObjectType[6] = {
    {0, "B_Straight", 97, nullptr, 0, "BUILD_ICON_STAIRS"},
    {0, "B_Spiral", 98, nullptr, 0, "BUILD_ICON_SPIRALSTAIRCASEHIGHER"},
    {0, "B_Left-Handed", 99, nullptr, 0, "BUILD_ICON_CORNERSTAIRLEFT"},
    {0, "B_Right-Handed", 100, nullptr, 0, "BUILD_ICON_CORNERSTAIRRIGHT"},
    {0, "B_Reverse-Left", 101, nullptr, 0, "BUILD_ICON_REVERSELEFT"},
    {0, "B_Reverse-Right", 102, nullptr, 0, "BUILD_ICON_REVERSERIGHT"},
};

// Set by the first StartupLayouts and never cleared, so the ids are worked out once however many
// catalogues are constructed.
bool s_started = false;

// Takes the array by reference so that the compiler supplies its length: a row added to a list is
// covered without a count, and a bare pointer does not compile. That is also why it cannot follow
// a row's subList, which is a pointer.
template <std::size_t N>
void FillIcons(stLevelLayout (&rows)[N])
{
    // Only the icon is written, in the array itself, so pointers to the rows stay good and see the
    // new id.
    for (stLevelLayout& row : rows)
        row.icon = EResourceManager::CalcId(row.iconName, true);
}

} // namespace

// Stands after the sub lists because its rows take their addresses. All eight rows have a sub
// list, so the catalogue goes one level deeper before it fills an object list, and the type it
// then uses comes from the chosen sub row, not from the 70 here. The length 8 is repeated in the
// header and in the SetTopList call of BBBuyCatalogTarget.
stLevelLayout kLayoutByRoomType[8] = {
    {0, "B_Kitchen", 70, kLayoutKitchenObjectType, 10, "ROOM_KITCHEN"},
    {0, "B_Bathroom", 70, kLayoutBathroomObjectType, 8, "ROOM_BATHROOM"},
    {0, "B_Bedroom", 70, kLayoutBedroomObjectType, 9, "ROOM_BEDROOM"},
    {0, "B_LivingRoom", 70, kLayoutLivingRoomObjectType, 9, "ROOM_LIVINGROOM"},
    {0, "B_DiningRoom", 70, kLayoutDinningRoomObjectType, 5, "ROOM_DINING"},
    {0, "B_Study", 70, kLayoutStudyRoomObjectType, 8, "ROOM_STUDY"},
    {0, "B_Kids", 70, kLayoutChildrenRoomObjectType, 3, "ROOM_KIDS"},
    {0, "B_Outdoor", 70, kLayoutOutdoorObjectType, 10, "ROOM_OUTDOORS"},
};

// "B_Cars" is the one leaf among the eleven rows. Choosing it leaves the catalogue at level 1 with
// no sub list, which IsLastLevel takes as the end, so the objects of type 69 are listed at once.
// The other rows open their sub list first. The length 11 is repeated in the header and in
// BBBuyCatalogTarget::UpdateCatalogFilter.
stLevelLayout kLayoutByCategory[11] = {
    {0, "B_Appliances", 70, kLayoutAppliancesObjectType, 3, "FUNCTION_ICON_APPLIANCES"},
    {0, "B_Confort", 70, kLayoutConfortObjectType, 5, "FUNCTION_ICON_COMFORT"},
    {0, "B_Decors", 70, kLayoutDecorsObjectType, 11, "FUNCTION_ICON_DECOR"},
    {0, "B_Electronics", 70, kLayoutElectronicsObjectType, 3, "FUNCTION_ICON_ELECTRONICS"},
    {0, "B_Entertainment", 70, kLayoutEntertainmentObjectType, 3, "FUNCTION_ICON_ENTERTAINMENT"},
    {0, "B_Kids", 70, kLayoutKidsObjectType, 1, "FUNCTION_ICON_KIDS"},
    {0, "B_Lighting", 70, kLayoutLightingObjectType, 5, "FUNCTION_ICON_LIGHTING"},
    {0, "B_Plumbing", 70, kLayoutPlumbingObjectType, 3, "FUNCTION_ICON_PLUMBING"},
    {0, "B_Storage", 70, kLayoutStorageObjectType, 2, "FUNCTION_ICON_STORAGE"},
    {0, "B_Surfaces", 70, kLayoutSurfacesObjectType, 6, "FUNCTION_ICON_SURFACES"},
    {0, "B_Cars", 69, nullptr, 0, "FILTER_ICON_VEHICLES_CARS_LIGHTBLUE"},
};

// "B_Walls" has no sub list, so it is a last level as soon as it is chosen, while the other four
// rows open a list of materials or kinds. BBBuildCatalogTarget::OnEnter passes the length 5 by
// hand.
stLevelLayout kLayoutByType[5] = {
    {0, "B_Walls", 70, nullptr, 0, "BUILD_ICON_FILTER_CREATEWALL_LIGHTBLUE"},
    {0, "B_CoverPanels", 0, kLayoutCoverPanelsObjectType, 6, "BUILD_ICON_WALLCOVERINGS"},
    {0, "B_Floors", 0, kLayoutFloorsObjectType, 8, "BUILD_ICON_FLOOR"},
    {0, "B_Doors", 0, kLayoutDoorsObjectType, 6, "BUILD_ICON_DOOR"},
    {0, "B_Stairs", 0, kLayoutStairsObjectType, 6, "BUILD_ICON_STAIRS"},
};

// Safe to repeat: each catalogue's constructor calls it, and only the first call does any work.
void StartupLayouts()
{
    if (s_started)
        return;
    s_started = true;
    // The lists may be filled in any order, since each call touches only its own array.
    FillIcons(kLayoutByRoomType);
    FillIcons(kLayoutByCategory);
    FillIcons(kLayoutByType);
    // Filling a top list does not reach the lists below it, so each needs its own call. A list
    // left out would keep icon 0 for its rows. The top rows' subList pointers lead to these same
    // arrays, so the ids show up there without further copying.
    FillIcons(kLayoutKitchenObjectType);
    FillIcons(kLayoutBathroomObjectType);
    FillIcons(kLayoutBedroomObjectType);
    FillIcons(kLayoutLivingRoomObjectType);
    FillIcons(kLayoutDinningRoomObjectType);
    FillIcons(kLayoutStudyRoomObjectType);
    FillIcons(kLayoutChildrenRoomObjectType);
    FillIcons(kLayoutOutdoorObjectType);
    FillIcons(kLayoutAppliancesObjectType);
    FillIcons(kLayoutConfortObjectType);
    FillIcons(kLayoutDecorsObjectType);
    FillIcons(kLayoutElectronicsObjectType);
    FillIcons(kLayoutEntertainmentObjectType);
    FillIcons(kLayoutKidsObjectType);
    FillIcons(kLayoutLightingObjectType);
    FillIcons(kLayoutPlumbingObjectType);
    FillIcons(kLayoutStorageObjectType);
    FillIcons(kLayoutSurfacesObjectType);
    FillIcons(kLayoutCoverPanelsObjectType);
    FillIcons(kLayoutFloorsObjectType);
    FillIcons(kLayoutDoorsObjectType);
    FillIcons(kLayoutStairsObjectType);
}

} // namespace UI::BBLayouts
