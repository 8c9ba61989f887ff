/*
 * Holds the fixed tables behind the menus: rows, categories, colours, music and wonders. Each
 * table starts as constant text, from which the compiler builds rows with title keys and numbers
 * already in place. Icon and resource ids need EResourceManager at run time, so Startup fills them
 * in later, pairing rows and names by position. Screens that read the tables before Startup find
 * those ids still 0. The Level0ForType functions and kLevel1Tables hand out pointers into the same
 * arrays, so ids filled later show through them too.
 */
#include "ui/core/menus/UIStaticTables.h"

#include "engine/resource/EResourceManager.h"

#include <array>
#include <iterator>

namespace UITables
{

namespace
{

// A null name gives id 0 without asking the resource manager; the Tav menu tabs rely on this, as
// their text has no icon.
unsigned int IdOf(const char* name)
{
    return name ? EResourceManager::CalcId(name, true) : 0;
}

// A menu table as written: the rows are compiled from it, and Startup
// reads its icon names.
struct MenuRowText
{
    // May be null, which leaves the row's iconId at 0.
    const char* icon;
    const char* key;
    int menuType;
    int parameter;
};

// Copies at most M - 1 characters and writes no terminator itself, so dest must be zeroed
// beforehand, as MakeTable does. A longer key is cut short silently: with M of 4, "DEF_done" would
// become "DEF".
template <std::size_t M>
constexpr void CopyKey(char (&dest)[M], const char* key)
{
    for (std::size_t c = 0; key[c] != 0 && c + 1 < M; ++c)
        dest[c] = key[c];
}

// The rows of a table, made from its text at compile time; the icon ids
// stay 0 until Startup.
template <class RowT, class TextT, std::size_t N, class Make>
constexpr std::array<RowT, N> MakeTable(const TextT (&text)[N], Make make)
{
    // The empty braces matter: they zero the key buffers, which gives CopyKey its terminator, and
    // make the array usable in a constant expression.
    std::array<RowT, N> rows{};
    for (std::size_t i = 0; i < N; ++i)
        make(rows[i], text[i]);
    return rows;
}

// The lambda sets everything but iconId, which cannot be known at compile time. The row count is
// deduced from the text, so a longer text needs a matching array size where the table is defined.
template <std::size_t N>
constexpr std::array<Row, N> MakeRows(const MenuRowText (&text)[N])
{
    return MakeTable<Row>(text, [](Row& row, const MenuRowText& from) {
        CopyKey(row.titleKey, from.key);
        row.menuType = from.menuType;
        row.parameter = from.parameter;
    });
}

// Row i takes the icon named in text i, so the text must be the one the rows were made from. The
// shared N makes the compiler reject tables of different lengths, but not a wrong text of the same
// length.
template <class RowT, class TextT, std::size_t N>
void FillIcons(std::array<RowT, N>& rows, const TextT (&text)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        rows[i].iconId = IdOf(text[i].icon);
}

// The same pairing for plain id arrays: names[i] lands in ids[i], and both arrays must have the
// same length to compile.
template <std::size_t N>
void FillIds(unsigned int (&ids)[N], const char* const (&names)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        ids[i] = IdOf(names[i]);
}

// ---------------------------------------------------------------- shopping

constexpr MenuRowText kSupermarketText[3] = {
    {"SHOPPING_BUY", "SHP_buy", 0, 0}, {"SHOPPING_SELL", "SHP_sell", 0, 0}, {"SHOPPING_DONE", "DEF_done", 0, 0}};
// The bookstore sells with the buy and sell keys under its own icons.
constexpr MenuRowText kBookstoreText[3] = {
    {"SHOPPING_BOOKSHELF", "SHP_buy", 0, 0}, {"SHOPPING_OUT", "SHP_sell", 0, 0}, {"MAK_LVL0_DONE", "DEF_done", 0, 0}};
// The bookshelf and fridge tables share their keys and their second icon; just the first icon
// tells them apart.
constexpr MenuRowText kBookshelfText[2] = {{"SHOPPING_BOOKSHELF", "SHP_in", 0, 0}, {"SHOPPING_OUT", "SHP_out", 0, 0}};
constexpr MenuRowText kFridgeText[2] = {{"SHOPPING_FRIDGE", "SHP_in", 0, 0}, {"SHOPPING_OUT", "SHP_out", 0, 0}};

// ---------------------------------------------------------------- Tav menu

// The tabs' icons are the screen's own.
constexpr MenuRowText kTavTabsText[TavMenuLayout::kTabs] = {{nullptr, "sm1_needs", -1, -1},
                                                            {nullptr, "sm1_moodlets", -1, -1},
                                                            {nullptr, "sm1_wishes_and_opportunities", -1, -1},
                                                            {nullptr, "sm1_skills", -1, -1},
                                                            {nullptr, "sm1_career", -1, -1},
                                                            {nullptr, "sm1_relationships", -1, -1},
                                                            {nullptr, "sm1_tavology", -1, -1},
                                                            {nullptr, "sm1_rewards", -1, -1},
                                                            {nullptr, "sm1_Inventory", -1, -1},
                                                            {nullptr, "sm1_LifetimeHappiness", -1, -1}};
// In the Tav menu's second-level tables, rows with menuType 0 each carry a parameter of their own,
// with no repeats across the tables. The other rows carry -1, except the career details row, which
// pairs menuType 4 with 20. A new row of type 0 needs an unused parameter to stay distinct.
constexpr MenuRowText kNeedsText[1] = {{"SM_NEEDS", "sm1_needs", 1, -1}};
constexpr MenuRowText kMoodletsText[1] = {{"SM_MOODLETS", "sm1_moodlets", 2, -1}};
// Row order is not parameter order: opportunities come first with parameter 1 and wishes second
// with 0, so neither value can stand in for the other.
constexpr MenuRowText kWishesText[3] = {{"SM_WO_OPPORTUNITY", "sm1_opportunities", 0, 1},
                                        {"SM_WO_WISHES", "sm1_wishes", 0, 0},
                                        {"SM_WO_LIFETIMEWISH", "CS1_LifetimeWish", 3, -1}};
constexpr MenuRowText kSkillsText[1] = {{"SM_SKILL_SKILLICON", "sm1_skills", 0, 2}};
constexpr MenuRowText kCareerText[2] = {{"CAREER_DETAILS", "sm1_details", 4, 20},
                                        {"CAREER_HISTORY", "sm1_history", 0, 3}};
constexpr MenuRowText kRelationshipsText[4] = {{"SM_INVENTORY_ALL", "sm1_All", 0, 16},
                                               {"SM_RELATIONSHIP_FAMILY", "sm1_Family", 0, 17},
                                               {"CAREER_DETAILS", "sm1_Work", 0, 18},
                                               {"SM_RELATIONSHIPS", "sm1_Friend", 0, 19}};
constexpr MenuRowText kTavologyText[2] = {{"SM_TAVOLOGY_AGE", "sm1_age", 5, -1},
                                          {"SM_TAVOLOGY_TRAITS", "cs1_trait", 0, 5}};
constexpr MenuRowText kRewardsText[2] = {{"SM_REWARDS", "sm1_Reward", 0, 6},
                                         {"SM_LIFETIME_WONDER", "sm1_Wonders", 0, 7}};
constexpr MenuRowText kInventoryText[5] = {{"SM_INVENTORY_ALL", "sm1_All", 0, 11},
                                           {"SM_INVENTORY_BOOK", "sm1_book", 0, 12},
                                           {"SM_INVENTORY_FISHING", "sm1_fishing", 0, 13},
                                           {"SM_INVENTORY_MEAL", "sm1_meal", 0, 14},
                                           {"SM_INVENTORY_OTHER", "sm1_other", 0, 15}};
constexpr MenuRowText kHappinessText[1] = {{"SM_HAPPINESS", "sm1_LifetimeHappiness", 6, -1}};

// ---------------------------------------------------------------- create-a-Tav

constexpr MenuRowText kBasicsTab = {"MAK_LVL0_BASICS", "CS1_basics", 0, -1};
constexpr MenuRowText kHairTab = {"MAK_LVL0_HAIR", "cs1_hair", 0, -1};
constexpr MenuRowText kLooksTab = {"MAK_LVL0_LOOKS", "cs1_looks", 0, -1};
constexpr MenuRowText kClothingTab = {"MAK_LVL0_CLOTHING", "cs1_clothes", 0, -1};
constexpr MenuRowText kDoneTab = {"MAK_LVL0_DONE", "DEF_done", 0, -1};
// The tab tables are put together from the single rows above. kDoneTab appears in all five, so
// changing its key or icon changes every one of them, and it sits last in each.
constexpr MenuRowText kAllText[5] = {kBasicsTab, kHairTab, kLooksTab, kClothingTab, kDoneTab};
constexpr MenuRowText kLooksText[3] = {kHairTab, kLooksTab, kDoneTab};
constexpr MenuRowText kClothesTabsText[2] = {kClothingTab, kDoneTab};
constexpr MenuRowText kWishTabsText[2] = {kBasicsTab, kDoneTab};
// Same content as kWishTabsText, but kept apart because each text feeds its own table, chosen by a
// different type in Level0ForType.
constexpr MenuRowText kTraitsTabsText[2] = {kBasicsTab, kDoneTab};
constexpr MenuRowText kTraitRow = {"MAK_PERSONALITY_TRAIT", "cs1_trait", 1, -1};
constexpr MenuRowText kWishRow = {"MAK_PERSONALITY_WISH", "CS1_LifetimeWish", 4, -1};
constexpr MenuRowText kBasicsText[4] = {
    {"MAK_BASICS_INFO", "DEF_infomation", 6, -1}, {"MAK_BASICS_MORPH", "cs1_bodymorph", 2, -1}, kTraitRow, kWishRow};
// The wish comes before the trait here, the reverse of their order in kBasicsText; the rows
// themselves are the same constants.
constexpr MenuRowText kBasicsWishText[2] = {kWishRow, kTraitRow};
constexpr MenuRowText kBasicsTraitsText[1] = {kTraitRow};
// Hair, face and clothes rows share menuType 3 and are told apart by parameter alone: face uses 0
// to 5, clothes 6 to 10 and hair 11 to 14, with no overlap.
constexpr MenuRowText kHairText[4] = {{"MAK_HAIR_HAIR", "cs1_hair_style", 3, 11},
                                      {"MAK_HAIR_EYEBROWS", "cs1_eyebrows", 3, 12},
                                      {"MAK_HAIR_BEARD", "cs1_beard", 3, 13},
                                      {"MAK_HAIR_COLOR", "cs1_hair_color", 3, 14}};
constexpr MenuRowText kFaceText[6] = {{"MAK_FACE_EAR", "cs1_ear", 3, 0},       {"MAK_FACE_EYE", "cs1_eyes", 3, 1},
                                      {"MAK_FACE_NOSE", "cs1_nose", 3, 2},     {"MAK_FACE_MOUTH", "cs1_mouth", 3, 3},
                                      {"MAK_FACE_MAKEUP", "cs1_makeup", 3, 4}, {"MAK_FACE_TATTOO", "cs1_tattoo", 3, 5}};
constexpr MenuRowText kClothesText[5] = {{"MAK_CLOTHING_EVERYDAY", "cs1_everyday", 3, 6},
                                         {"MAK_CLOTHING_FORMAL", "cs1_formal", 3, 7},
                                         {"MAK_CLOTHING_SLEEPWEAR", "cs1_sleepwear", 3, 8},
                                         {"MAK_CLOTHING_ATHLETIC", "cs1_athletic", 3, 9},
                                         {"MAK_CLOTHING_SWIMWEAR", "cs1_swimWear", 3, 10}};

// ---------------------------------------------------------------- other rows

struct PauseRowText
{
    const char* icon;
    const char* key;
    int menuType;
};
// The types 1 to 6 each appear once but out of order, so a row's position does not give its
// menuType: the first row has type 2 and the second type 6.
constexpr PauseRowText kPauseText[6] = {
    {"PAUSE_ICON_QUIT", "PA1_Quit", 2},   {"PAUSE_ICON_CONTROLS", "PA1_Controls", 6},
    {"PAUSE_ICON_SAVE", "PA1_Save", 1},   {"PAUSE_ICON_CAMERA", "PA1_Camera", 4},
    {"PAUSE_ICON_AUDIO", "PA1_Audio", 3}, {"PAUSE_ICON_LIFESPAN", "PA1_Lifespan", 5}};

// These rows carry no type or parameter, so position is all that tells them apart, and reordering
// them changes what a given index means.
struct FamilyRowText
{
    const char* icon;
    const char* key;
};
constexpr FamilyRowText kFamilyLevel0Text[3] = {
    {"EMPTY", "cf1_tav"}, {"CAF_CHARACTERADDED", "cf1_add_tav"}, {"CAF_DONE", "cf1_done"}};
constexpr FamilyRowText kFamilyTavText[2] = {{"CAF_EDIT", "cf1_edit"}, {"CAF_DELETE", "cf1_delete"}};
constexpr FamilyRowText kFamilyAddTavText[2] = {{"CAF_ADDSIM", "cf1_create_new_tav"},
                                                {"CAF_BABY", "cf1_create_from_parents"}};

struct CategoryText
{
    // The category's number, which need not be the row's position: in kClothText several rows
    // share one index.
    int index;
    const char* icon;
    const char* key;
    // Copied unchanged into the row. In the clothing, make-up, tattoo, hair, eyebrow and beard
    // tables the second value is one less than the first and the third is 22 more, as in {4, 3,
    // 26}. The eye rows break this pattern, so the values are written out and not computed.
    int parts[3];
};
// Six rows share index 4 with the same icon and key and differ only in their parts, so a search by
// index finds the first of them, at position 4. Tops and outfits have different indices but the
// same parts.
constexpr CategoryText kClothText[10] = {
    {0, "MAK_CLOTHING_CAT_TOP", "cs1_tops", {4, 3, 26}},
    {1, "MAK_CLOTHING_CAT_BOTTOM", "cs1_bottoms", {5, 4, 27}},
    {2, "MAK_CLOTHING_CAT_OUTFIT", "cs1_outfits", {4, 3, 26}},
    {3, "MAK_CLOTHING_CAT_SHOE", "cs1_shoes", {6, 5, 28}},
    {4, "MAK_CLOTHING_CAT_ACCESSORY", "cs1_accessories", {7, 6, 29}},
    {4, "MAK_CLOTHING_CAT_ACCESSORY", "cs1_accessories", {8, 7, 30}},
    {4, "MAK_CLOTHING_CAT_ACCESSORY", "cs1_accessories", {9, 8, 31}},
    {4, "MAK_CLOTHING_CAT_ACCESSORY", "cs1_accessories", {10, 9, 32}},
    {4, "MAK_CLOTHING_CAT_ACCESSORY", "cs1_accessories", {23, 22, 45}},
    {4, "MAK_CLOTHING_CAT_ACCESSORY", "cs1_accessories", {24, 23, 46}},
};
constexpr CategoryText kMakeUpText[3] = {{0, "MAK_FACE_MAKEUP_CAT_EYES", "cs1_eyes", {19, 18, 41}},
                                         {1, "MAK_FACE_MAKEUP_CAT_CHEEKS", "cs1_cheek", {20, 19, 42}},
                                         {2, "MAK_FACE_MAKEUP_CAT_MOUTH", "cs1_mouth", {21, 20, 43}}};
constexpr CategoryText kTattooText[4] = {{0, "MAK_FACE_TATTOO_CAT_BACK", "cs1_back", {13, 12, 35}},
                                         {1, "MAK_FACE_TATTOO_CAT_TORSO", "cs1_torso", {14, 13, 36}},
                                         {2, "MAK_FACE_TATTOO_CAT_ARM", "cs1_arm", {16, 15, 38}},
                                         {3, "MAK_FACE_TATTOO_CAT_LEG", "cs1_leg", {18, 17, 40}}};
constexpr CategoryText kHairCatText[1] = {{0, "EMPTY", "", {3, 2, 25}}};
constexpr CategoryText kEyebrowsText[1] = {{0, "EMPTY", "", {12, 11, 34}}};
constexpr CategoryText kBeardText[1] = {{0, "EMPTY", "", {2, 1, 24}}};
// The first row repeats 62 in its last two places, and the second has 62 in the middle.
constexpr CategoryText kEyesText[2] = {{0, "MAK_EYES_SHAPE", "cs1_eyes_shape", {127, 62, 62}},
                                       {1, "MAK_EYES_COLOR", "cs1_eyes_color", {11, 62, 33}}};

// The row makers are named constexpr lambdas so that MakeTable can run them while compiling. Like
// MakeRows, they leave iconId alone.
constexpr auto kMakePauseRow = [](PauseMenuRow& row, const PauseRowText& from) {
    CopyKey(row.titleKey, from.key);
    row.menuType = from.menuType;
};
constexpr auto kMakeFamilyRow = [](CreateAFamilyRow& row, const FamilyRowText& from) {
    CopyKey(row.titleKey, from.key);
};
// Shared by all seven category tables. The loop bound of 3 has to agree with the length of parts
// in both CategoryText and CategoryRow.
constexpr auto kMakeCategoryRow = [](CategoryRow& row, const CategoryText& from) {
    row.index = from.index;
    CopyKey(row.titleKey, from.key);
    for (int p = 0; p < 3; ++p)
        row.parts[p] = from.parts[p];
};

// The order is the meaning here: Startup writes the id of name i to slot i of
// CSHairColorTarget::s_colorShaderIds, so reordering the names changes which colour an index
// gives.
const char* const kHairColours[8] = {"MAK_HAIRCOLOR_BLONDE",  "MAK_HAIRCOLOR_CRIMSON",  "MAK_HAIRCOLOR_BLACK",
                                     "MAK_HAIRCOLOR_PLATINE", "MAK_HAIRCOLOR_CHESTNUT", "MAK_HAIRCOLOR_BROWN",
                                     "MAK_HAIRCOLOR_GINGER",  "MAK_HAIRCOLOR_GREY"};
// Paired by position with CSFaceTarget::s_colorShaderIds. It is as long as the hair list, so the
// compiler would not notice the two being swapped.
const char* const kEyeColours[8] = {"MAK_EYECOLOR_VIOLET",     "MAK_EYECOLOR_HONEY", "MAK_EYECOLOR_GREEN",
                                    "MAK_EYECOLOR_SAPPHIRE",   "MAK_EYECOLOR_GREY",  "MAK_EYECOLOR_BROWN",
                                    "MAK_EYECOLOR_LIGHTGREEN", "MAK_EYECOLOR_HAZEL"};

// Each music list must be as long as the kSampleMusics array it fills; adding a track means
// growing both, along with the declaration.
const char* const kTownViewMusic[1] = {"UI_MUSIC_MAP01"};
const char* const kCareerMusic[2] = {"ui_music_career01", "ui_music_career02"};
const char* const kBookStoreMusic[1] = {"ui_music_bookstore01"};
const char* const kSupermarketMusic[2] = {"ui_music_grocery01", "ui_music_grocery02"};
const char* const kBuildBuyMusic[2] = {"ui_music_build01", "ui_music_build02"};
const char* const kTavMenuMusic[2] = {"ui_music_sm01", "ui_music_sm02"};

// Expands to two string literals separated by a comma, so one use fills two neighbouring fields of
// a WonderRow. UITABLES_KARMA(12) gives "objectsdb/misc:KarmaPowers.karma12.Name" and the matching
// ".Description".
#define UITABLES_KARMA(n)                                                                                              \
    "objectsdb/misc:KarmaPowers.karma" #n ".Name", "objectsdb/misc:KarmaPowers.karma" #n ".Description"
// Matched to kLayoutWonders by position, not by karma number: K_EPICFAIL is at position 3, and so
// is the row made with karma 12.
const char* const kWonderIcons[8] = {"K_NUDIST_CAMP",   "K_INSTANT_BUFF", "K_INSTANT_DEBUFF", "K_EPICFAIL",
                                     "K_INSTANTWEALTH", "K_FURY",         "K_MAKE_IT_RAIN",   "K_LOVE_POTION"};

struct IdIconText
{
    unsigned int number;
    const char* icon;
};
// The numbers have gaps, so a row must be found by its number and not by an offset:
// BALLOON_NEEDSLEEP ends in 7 but sits at position 5.
constexpr IdIconText kNeedText[7] = {{0x01000000, "BALLOON_NEEDTOILET"}, {0x01000001, "BALLOON_NEEDFOOD"},
                                     {0x01000002, "MOODLET_WELLRESTED"}, {0x01000003, "BALLOON_NEEDHYGIENE"},
                                     {0x01000004, "BALLOON_NEEDFUN"},    {0x01000007, "BALLOON_NEEDSLEEP"},
                                     {0x0100000B, "BALLOON_NEEDSOCIAL"}};
// The numbers 6 and 7 have no row, and 3 and 5 share an icon, so an icon does not lead back to a
// single number.
constexpr IdIconText kFlagText[7] = {{1, "M_CHANGINGHOUSE"}, {2, "M_EMPTYHOUSE"}, {3, "M_FULLHOUSE"},    {4, "M_HOME"},
                                     {5, "M_FULLHOUSE"},     {8, "M_WORKPLACE"},  {9, "M_OPPORTUNITIES"}};

// Copies the number only; the icon waits for FillIcons as in the other tables.
constexpr auto kMakePair = [](IdAndIcon& pair, const IdIconText& from) { pair.number = from.number; };

// Set once by Startup and never cleared here, so the ids are filled a single time per run.
bool s_started = false;

} // namespace

namespace ShoppingLayout
{
// constinit makes the compiler reject a table that would need code at start-up, so the rows are
// complete before any dynamic initialiser runs. Unlike constexpr it leaves them writable, which
// Startup needs to store iconId.
constinit std::array<Row, 3> kLayoutLevel0Supermarket = MakeRows(kSupermarketText);
constinit std::array<Row, 3> kLayoutLevel0Bookstore = MakeRows(kBookstoreText);
constinit std::array<Row, 2> kLayoutLevel0Bookshelf = MakeRows(kBookshelfText);
constinit std::array<Row, 2> kLayoutLevel0Fridge = MakeRows(kFridgeText);

// The type numbers do not follow the order of the tables above: 0 is the bookstore and 1 the
// supermarket. An unknown type gives a null pointer with a count of 0, so callers can loop on the
// count but must not read a first row. The counts are literals and have to follow any change in
// table length.
Level0Choice Level0ForType(unsigned int type)
{
    switch (type)
    {
    case 0:
        return {kLayoutLevel0Bookstore.data(), 3};
    case 1:
        return {kLayoutLevel0Supermarket.data(), 3};
    case 2:
        return {kLayoutLevel0Bookshelf.data(), 2};
    case 3:
        return {kLayoutLevel0Fridge.data(), 2};
    default:
        return {nullptr, 0};
    }
}
} // namespace ShoppingLayout

namespace TavMenuLayout
{
constinit std::array<Row, kTabs> kLayoutLevel0 = MakeRows(kTavTabsText);
constinit std::array<Row, 1> kLayoutLevel1Needs = MakeRows(kNeedsText);
constinit std::array<Row, 1> kLayoutLevel1Moodlets = MakeRows(kMoodletsText);
constinit std::array<Row, 3> kLayoutLevel1WishesNOpportunities = MakeRows(kWishesText);
constinit std::array<Row, 1> kLayoutLevel1Skills = MakeRows(kSkillsText);
constinit std::array<Row, 2> kLayoutLevel1Career = MakeRows(kCareerText);
constinit std::array<Row, 4> kLayoutLevel1Relationships = MakeRows(kRelationshipsText);
constinit std::array<Row, 2> kLayoutLevel1Tavology = MakeRows(kTavologyText);
constinit std::array<Row, 2> kLayoutLevel1Rewards = MakeRows(kRewardsText);
constinit std::array<Row, 5> kLayoutLevel1Inventory = MakeRows(kInventoryText);
constinit std::array<Row, 1> kLayoutLevel1LifetimeHappiness = MakeRows(kHappinessText);
// Indexed by tab, so the entries must keep the order of kTavTabsText: tab 4 is the career tab and
// leads to the two career rows. Each count repeats the length of its array by hand and must change
// with it.
const Level0Choice kLevel1Tables[kTabs] = {{kLayoutLevel1Needs.data(), 1},
                                           {kLayoutLevel1Moodlets.data(), 1},
                                           {kLayoutLevel1WishesNOpportunities.data(), 3},
                                           {kLayoutLevel1Skills.data(), 1},
                                           {kLayoutLevel1Career.data(), 2},
                                           {kLayoutLevel1Relationships.data(), 4},
                                           {kLayoutLevel1Tavology.data(), 2},
                                           {kLayoutLevel1Rewards.data(), 2},
                                           {kLayoutLevel1Inventory.data(), 5},
                                           {kLayoutLevel1LifetimeHappiness.data(), 1}};
} // namespace TavMenuLayout

namespace CreateATavLayout
{
// Every table holds its own copies of the shared rows, so an icon id stored in one does not reach
// the others and Startup has to fill each.
constinit std::array<Row, 5> kLayoutLevel0_All = MakeRows(kAllText);
constinit std::array<Row, 3> kLayoutLevel0_Looks = MakeRows(kLooksText);
constinit std::array<Row, 2> kLayoutLevel0_Clothes = MakeRows(kClothesTabsText);
constinit std::array<Row, 2> kLayoutLevel0_Wish = MakeRows(kWishTabsText);
constinit std::array<Row, 2> kLayoutLevel0_Traits = MakeRows(kTraitsTabsText);
constinit std::array<Row, 4> kLayoutLevel1Basics = MakeRows(kBasicsText);
constinit std::array<Row, 2> kLayoutLevel1Basics_Wish = MakeRows(kBasicsWishText);
constinit std::array<Row, 1> kLayoutLevel1Basics_Traits = MakeRows(kBasicsTraitsText);
constinit std::array<Row, 4> kLayoutLevel1Hair = MakeRows(kHairText);
constinit std::array<Row, 6> kLayoutLevel1Face = MakeRows(kFaceText);
constinit std::array<Row, 5> kLayoutLevel1Clothes = MakeRows(kClothesText);

// Works like the shopping version: types 0 to 4 pick a set of tabs, and anything else gives null
// with a count of 0.
Level0Choice Level0ForType(unsigned int type)
{
    switch (type)
    {
    case 0:
        return {kLayoutLevel0_All.data(), 5};
    case 1:
        return {kLayoutLevel0_Looks.data(), 3};
    case 2:
        return {kLayoutLevel0_Clothes.data(), 2};
    case 3:
        return {kLayoutLevel0_Wish.data(), 2};
    case 4:
        return {kLayoutLevel0_Traits.data(), 2};
    default:
        return {nullptr, 0};
    }
}
} // namespace CreateATavLayout

namespace PauseMenuTarget
{
constinit std::array<PauseMenuRow, 6> kPauseMenuLayout = MakeTable<PauseMenuRow>(kPauseText, kMakePauseRow);
}

namespace CreateAFamilyTarget
{
constinit std::array<CreateAFamilyRow, 3> kLevel0 = MakeTable<CreateAFamilyRow>(kFamilyLevel0Text, kMakeFamilyRow);
constinit std::array<CreateAFamilyRow, 2> kLevel1Tav = MakeTable<CreateAFamilyRow>(kFamilyTavText, kMakeFamilyRow);
constinit std::array<CreateAFamilyRow, 2> kLevel1AddTav =
    MakeTable<CreateAFamilyRow>(kFamilyAddTavText, kMakeFamilyRow);
// Stays 0 until Startup; unlike the tables it holds one id and is set directly.
unsigned int kMarkerModelId = 0;
} // namespace CreateAFamilyTarget

namespace CSClothTarget
{
constinit std::array<CategoryRow, 10> kClothCat = MakeTable<CategoryRow>(kClothText, kMakeCategoryRow);
constinit std::array<CategoryRow, 3> kMakeUpCat = MakeTable<CategoryRow>(kMakeUpText, kMakeCategoryRow);
constinit std::array<CategoryRow, 4> kTattooCat = MakeTable<CategoryRow>(kTattooText, kMakeCategoryRow);
constinit std::array<CategoryRow, 1> kHairCat = MakeTable<CategoryRow>(kHairCatText, kMakeCategoryRow);
constinit std::array<CategoryRow, 1> kEyebrowsCat = MakeTable<CategoryRow>(kEyebrowsText, kMakeCategoryRow);
constinit std::array<CategoryRow, 1> kBeardCat = MakeTable<CategoryRow>(kBeardText, kMakeCategoryRow);
} // namespace CSClothTarget

namespace CSFaceTarget
{
constinit std::array<CategoryRow, 2> kEyesCat = MakeTable<CategoryRow>(kEyesText, kMakeCategoryRow);
// Zero until Startup, then in the order of kEyeColours.
unsigned int s_colorShaderIds[8];
} // namespace CSFaceTarget

namespace CSHairColorTarget
{
unsigned int s_colorShaderIds[8];
}

namespace TownViewTarget
{
unsigned int kSampleMusics[1];
}
namespace CareerActionTarget
{
unsigned int kSampleMusics[2];
}
namespace ShoppingTarget
{
unsigned int kSampleMusicsBookStore[1];
unsigned int kSampleMusicsSupermarket[2];
} // namespace ShoppingTarget
namespace BuildBuyTarget
{
unsigned int kSampleMusics[2];
}
namespace TavMenu
{
unsigned int kSampleMusics[2];
}

namespace SMWondersTarget
{
// The number after the two keys equals the row's position, 0 to 7, while the karma numbers jump
// about. Rows moved here must be moved in kWonderIcons as well, or they will show each other's
// icons.
WonderRow kLayoutWonders[8] = {
    {0, UITABLES_KARMA(1), 0, "Nudist camp", 3000},     {0, UITABLES_KARMA(2), 1, "Instant buff", 1000},
    {0, UITABLES_KARMA(3), 2, "Instant debuff", 3000},  {0, UITABLES_KARMA(12), 3, "Epic Fail", 2000},
    {0, UITABLES_KARMA(11), 4, "Instant Wealth", 5000}, {0, UITABLES_KARMA(8), 5, "Fury", 2000},
    {0, UITABLES_KARMA(9), 6, "Make_it_Rain", 500},     {0, UITABLES_KARMA(7), 7, "Love potion", 2000},
};
}
#undef UITABLES_KARMA

namespace NeedTable
{
constinit std::array<IdAndIcon, 7> kNeedData = MakeTable<IdAndIcon>(kNeedText, kMakePair);
}

namespace TownViewTable
{
constinit std::array<IdAndIcon, 7> kFlagTypeInfo = MakeTable<IdAndIcon>(kFlagText, kMakePair);
}

// Written in full here except for its iconId, which Startup sets at the very end.
HutObjectInfo BABObjectInfoForHutObjects = {5, 0x000A0000, 0, "cat_tab_huts", "BBS_icn_0_00"};

bool IsStarted()
{
    return s_started;
}

// Asks the resource manager for every id, so CalcId must be usable by the time this is called. A
// second call returns at once and leaves the tables as they are.
void Startup()
{
    if (s_started)
        return;
    // Set before the filling starts, so IsStarted already answers true while the ids below are
    // being written.
    s_started = true;

    // Each table has to be named with the text it was built from. Swapping the bookshelf and
    // fridge texts, for instance, would still compile, as both have two rows, but would give each
    // the other's first icon.
    FillIcons(ShoppingLayout::kLayoutLevel0Supermarket, kSupermarketText);
    FillIcons(ShoppingLayout::kLayoutLevel0Bookstore, kBookstoreText);
    FillIcons(ShoppingLayout::kLayoutLevel0Bookshelf, kBookshelfText);
    FillIcons(ShoppingLayout::kLayoutLevel0Fridge, kFridgeText);

    // These rows have null icon names, so their ids are written as 0 again.
    FillIcons(TavMenuLayout::kLayoutLevel0, kTavTabsText);
    FillIcons(TavMenuLayout::kLayoutLevel1Needs, kNeedsText);
    FillIcons(TavMenuLayout::kLayoutLevel1Moodlets, kMoodletsText);
    FillIcons(TavMenuLayout::kLayoutLevel1WishesNOpportunities, kWishesText);
    FillIcons(TavMenuLayout::kLayoutLevel1Skills, kSkillsText);
    FillIcons(TavMenuLayout::kLayoutLevel1Career, kCareerText);
    FillIcons(TavMenuLayout::kLayoutLevel1Relationships, kRelationshipsText);
    FillIcons(TavMenuLayout::kLayoutLevel1Tavology, kTavologyText);
    FillIcons(TavMenuLayout::kLayoutLevel1Rewards, kRewardsText);
    FillIcons(TavMenuLayout::kLayoutLevel1Inventory, kInventoryText);
    FillIcons(TavMenuLayout::kLayoutLevel1LifetimeHappiness, kHappinessText);

    // A table added to this group needs its own line here; without one its titles would be right
    // but its icon ids would stay 0.
    FillIcons(CreateATavLayout::kLayoutLevel0_All, kAllText);
    FillIcons(CreateATavLayout::kLayoutLevel0_Looks, kLooksText);
    FillIcons(CreateATavLayout::kLayoutLevel0_Clothes, kClothesTabsText);
    FillIcons(CreateATavLayout::kLayoutLevel0_Wish, kWishTabsText);
    FillIcons(CreateATavLayout::kLayoutLevel0_Traits, kTraitsTabsText);
    FillIcons(CreateATavLayout::kLayoutLevel1Basics, kBasicsText);
    FillIcons(CreateATavLayout::kLayoutLevel1Basics_Wish, kBasicsWishText);
    FillIcons(CreateATavLayout::kLayoutLevel1Basics_Traits, kBasicsTraitsText);
    FillIcons(CreateATavLayout::kLayoutLevel1Hair, kHairText);
    FillIcons(CreateATavLayout::kLayoutLevel1Face, kFaceText);
    FillIcons(CreateATavLayout::kLayoutLevel1Clothes, kClothesText);

    FillIcons(PauseMenuTarget::kPauseMenuLayout, kPauseText);
    FillIcons(CreateAFamilyTarget::kLevel0, kFamilyLevel0Text);
    FillIcons(CreateAFamilyTarget::kLevel1Tav, kFamilyTavText);
    FillIcons(CreateAFamilyTarget::kLevel1AddTav, kFamilyAddTavText);
    CreateAFamilyTarget::kMarkerModelId = IdOf("DIAMOND");

    FillIcons(CSClothTarget::kClothCat, kClothText);
    FillIcons(CSClothTarget::kMakeUpCat, kMakeUpText);
    FillIcons(CSClothTarget::kTattooCat, kTattooText);
    FillIcons(CSClothTarget::kHairCat, kHairCatText);
    FillIcons(CSClothTarget::kEyebrowsCat, kEyebrowsText);
    FillIcons(CSClothTarget::kBeardCat, kBeardText);
    FillIcons(CSFaceTarget::kEyesCat, kEyesText);
    // FillIds works on bare name lists, so nothing but the order of the names ties an id to its
    // colour.
    FillIds(CSFaceTarget::s_colorShaderIds, kEyeColours);
    FillIds(CSHairColorTarget::s_colorShaderIds, kHairColours);

    FillIds(TownViewTarget::kSampleMusics, kTownViewMusic);
    FillIds(CareerActionTarget::kSampleMusics, kCareerMusic);
    FillIds(ShoppingTarget::kSampleMusicsBookStore, kBookStoreMusic);
    FillIds(ShoppingTarget::kSampleMusicsSupermarket, kSupermarketMusic);
    FillIds(BuildBuyTarget::kSampleMusics, kBuildBuyMusic);
    FillIds(TavMenu::kSampleMusics, kTavMenuMusic);

    // Written as a loop because the names are bare strings and the wonders a plain array, which
    // fits neither FillIcons nor FillIds. The bound comes from kWonderIcons, so that list must not
    // outgrow kLayoutWonders.
    for (std::size_t i = 0; i < std::size(kWonderIcons); ++i)
        SMWondersTarget::kLayoutWonders[i].iconId = IdOf(kWonderIcons[i]);
    FillIcons(NeedTable::kNeedData, kNeedText);
    FillIcons(TownViewTable::kFlagTypeInfo, kFlagText);
    BABObjectInfoForHutObjects.iconId = IdOf("ICO_HUTS");
}

} // namespace UITables
