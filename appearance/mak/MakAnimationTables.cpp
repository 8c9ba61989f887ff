/*
 * Builds eight tables of animation ids, one per age and gender, from lists of animation names. At
 * static initialisation TablesRegistrar lets Table or Elder lay out the names by row, and Fill
 * hashes each name into the matching table. GetTraitAnimationRow gives the row for a trait, and
 * genderAnimationSetNames gives the table for a species. The row numbers in GetTraitAnimationRow
 * and Table must agree, as nothing checks them against each other.
 */
#include "appearance/mak/MakTavRenderer.h"
#include "engine/resource/EResourceManager.h"

#include <array>

// These arrays hold zeros until TablesRegistrar's constructor has run, so code in another file's
// static initialisers cannot count on the ids.
unsigned int MakTavRenderer::s_nMakAdultMaleTavAnimations[kNumAnimationsPerGender];
unsigned int MakTavRenderer::s_nMakChildMaleTavAnimations[kNumAnimationsPerGender];
unsigned int MakTavRenderer::s_nMakTeenMaleTavAnimations[kNumAnimationsPerGender];
unsigned int MakTavRenderer::s_nMakElderMaleTavAnimations[kNumAnimationsPerGender];
unsigned int MakTavRenderer::s_nMakAdultFemaleTavAnimations[kNumAnimationsPerGender];
unsigned int MakTavRenderer::s_nMakChildFemaleTavAnimations[kNumAnimationsPerGender];
unsigned int MakTavRenderer::s_nMakTeenFemaleTavAnimations[kNumAnimationsPerGender];
unsigned int MakTavRenderer::s_nMakElderFemaleTavAnimations[kNumAnimationsPerGender];

// The position is the index: adult, child, teen and elder for males at 0 to 3, then the same ages
// for females at 4 to 7. It holds addresses only, so it is valid even before the tables are
// filled.
const unsigned int* const MakTavRenderer::genderAnimationSetNames[kNumSpecies] = {
    s_nMakAdultMaleTavAnimations,  s_nMakChildMaleTavAnimations,   s_nMakTeenMaleTavAnimations,
    s_nMakElderMaleTavAnimations,  s_nMakAdultFemaleTavAnimations, s_nMakChildFemaleTavAnimations,
    s_nMakTeenFemaleTavAnimations, s_nMakElderFemaleTavAnimations,
};

// Turns a trait's kind into its table row, or -1 when it has none. Callers must test for -1 before
// indexing a table.
int MakTavRenderer::GetTraitAnimationRow(Simulation::CommodityKind trait)
{
    const unsigned int kind = static_cast<unsigned int>(trait);
    // Tested before the subtraction, which is unsigned and would wrap to a huge number for a
    // smaller kind.
    if (kind < kFirstTraitKind)
        return -1;
    const unsigned int n = kind - kFirstTraitKind;
    // Offsets 0 to 18 map straight to rows 9 to 27.
    if (n <= 18)
        return static_cast<int>(9 + n);
    // Offset 19 has no row, so later traits move up by one: offset 20 gives row 28 and offset 52
    // gives row 60, the last trait row.
    if (n >= 20 && n <= 52)
        return static_cast<int>(28 + (n - 20));
    return -1;
}

namespace
{

using Names = std::array<const char*, MakTavRenderer::kNumAnimationsPerGender>;
constexpr const char* kNeutralLoop = "a_idle_neutral_loop_MAK";

// Rows 9 to 60: traits 0 to 18 and 20 to 52.
constexpr const char* kAdultTraits[52] = {
    "a2o_trait_Angler_MAK_x",
    "a_trait_artistic_x",
    "a_trait_athletic2_x",
    "a2o_book_trait_animation_x",
    "a_trait_Friendly_MAK_x",
    "a_trait_clumsy",
    "a_trait_cultured_x",
    "a_trait_daredevil_MAK_x",
    "a_trait_easyGoing_x",
    "a_trait_evil_x",
    "a2o_trait_FamilyOriented_MAK_x",
    "a_trait_flipFlopper_x",
    "a_trait_flirty_x",
    "a2o_trait_ComputerWhiz_MAK_x",
    "a_trait_genius_x",
    "a_trait_Good_MAK_x",
    "a_trait_goodJudgeOfCharacter_x",
    "a_trait_humorous_x",
    "a_trait_GreatKisser_MAK_x",
    "a_trait_grumpy_x",
    "a_trait_handy_x",
    "a_trait_hatesOutdoors_x",
    "a_react_pining_standing_x",
    "a_trait_hydrophobic_MAK_x",
    "a_trait_hyperactive_x",
    "a_trait_Inappropriate_x",
    "a_trait_insane03_x",
    "a_trait_kleptomaniac_x",
    "a_trait_loner_MAK_x",
    "a_trait_loser_x",
    "a_trait_lovesOutdoors_x",
    "a_trait_lovesWater_x",
    "a2o_trait_Lucky_MAK_x",
    "a_trait_mean_MAK_x",
    "a_trait_megalomaniac_x",
    "a_trait_NaturalCook_x",
    "a_trait_neat_x",
    "a_trait_Neurotic_x",
    "a_trait_boring2_x",
    "a_trait_overlyEmotional_x",
    "a_trait_paranoid_x",
    "a_trait_partyAnimal_x",
    "a_trait_peoplePleaser_x",
    "a_trait_perfectionist_x",
    "a_trait_procrastinator_x",
    "a_trait_shy_x",
    "a_trait_Slob_x",
    "a_trait_imaginative_x",
    "a2o_trait_Unlucky_MAK_x",
    "a2o_trait_Vegetarian_MAK_x",
    "a_trait_virtuoso_x",
    "a_trait_workaholic_x",
};

// Position by position this has to match kAdultTraits, since the same row number is used for both.
// Entries 12, 18 and 22, which land in rows 21, 27 and 31, carry the same names as the adult list.
// A list with fewer than 52 names would still compile, with null pointers at its end.
constexpr const char* kChildTraits[52] = {
    "c_trait_Angler_MAK_x",
    "c_trait_artistic_x",
    "c_trait_athletic2_x",
    "c2o_book_trait_animation_x",
    "c_trait_Friendly_MAK_x",
    "c_trait_clumsy",
    "c_trait_cultured_x",
    "c_trait_daredevil_MAK_x",
    "c_trait_easyGoing_x",
    "c_trait_evil_x",
    "c2o_trait_FamilyOriented_MAK_x",
    "c_trait_flipFlopper_x",
    "a_trait_flirty_x",
    "c2o_trait_ComputerWhiz_MAK_x",
    "c_trait_genius_x",
    "c_trait_Good_MAK_x",
    "c_trait_goodJudgeOfCharacter_x",
    "c_trait_humorous_x",
    "a_trait_GreatKisser_MAK_x",
    "c_trait_grumpy_x",
    "c_trait_handy_x",
    "c_trait_hatesOutdoors_x",
    "a_react_pining_standing_x",
    "c_trait_hydrophobic_MAK_x",
    "c_trait_hyperactive_x",
    "c_trait_Inappropriate2_x",
    "c_trait_insane03_x",
    "c_trait_kleptomaniac_x",
    "c_trait_loner_MAK_x",
    "c_trait_loser_x",
    "c_trait_lovesOutdoors_x",
    "c_trait_lovesWater_x",
    "c2o_trait_Lucky_MAK_x",
    "c_trait_mean_MAK_x",
    "c_trait_megalomaniac_x",
    "c_trait_NaturalCook_x",
    "c_trait_neat_x",
    "c_trait_Neurotic_x",
    "c_trait_boring2_x",
    "c_trait_overlyEmotional_x",
    "c_trait_paranoid_x",
    "c_trait_partyAnimal_x",
    "c_trait_peoplePleaser_x",
    "c_trait_perfectionist_x",
    "c_trait_procrastinator_x",
    "c_trait_shy_x",
    "c_trait_Slob_x",
    "c_trait_imaginative_x",
    "c2o_trait_Unlucky_MAK_x",
    "c2o_trait_Vegetarian_MAK_x",
    "c_trait_virtuoso_x",
    "c_trait_workaholic_x",
};

// The rows that differ between the tables.
struct Flavours
{
    // Go into rows 0 to 2 in this order.
    const char* idles[3];
    // Used for two rows, the bottom one and the shoes one.
    const char* checkOutSelfBottom;
    const char* checkOutSelfTop;
    const char* fat;
    const char* flex;
};

constexpr Flavours kMale = {
    {"a_mak_idles_male_average_x", "a_mak_idles_male_average2_x", "a_mak_idles_male_average3_x"},
    "a_mak_flavor_checkOutSelf_bottom_male_average_x",
    "a_mak_flavor_checkOutSelf_top_male_average_x",
    "a_mak_flavor_fat_male_x",
    "a_mak_flavor_flex_male_x",
};
constexpr Flavours kFemale = {
    {"a_mak_idles_female_average_x", "a_mak_idles_female_average2_x", "a_mak_idles_female_average3_x"},
    "a_mak_flavor_checkOutSelf_bottom_female_average_x",
    "a_mak_flavor_checkOutSelf_top_female_average_x",
    "a_mak_flavor_fat_female_x",
    "a_mak_flavor_flex_female_x",
};
// Shared by both genders: elders differ from adults only in these idles and in the fat flavour.
constexpr const char* kElderIdles[3] = {"a_mak_idles_elder_average_x", "a_mak_idles_elder_average2_x",
                                        "a_mak_idles_elder_average3_x"};
constexpr const char* kElderFat = "a_mak_flavor_fat_elder_x";
// A child's flex row repeats the fat flavour: there is no child flex.
constexpr Flavours kChild = {
    {"c_mak_idles_child_average_x", "c_mak_idles_child_average2_x", "c_mak_idles_child_average3_x"},
    "c_mak_flavor_checkOutSelf_bottom_child_average_x",
    "c_mak_flavor_checkOutSelf_top_child_average_x",
    "c_mak_flavor_fat_child_x",
    "c_mak_flavor_fat_child_x",
};

// Lays out one table's names. The trait list is taken by reference to an array of exactly 52, so
// an array of another length is rejected at compile time.
Names Table(const Flavours& flavours, const char* const (&traits)[52])
{
    // Entries start as null and Fill hashes every row, so a row added to the table needs a name
    // here.
    Names names{};
    for (int row = 0; row < 3; ++row)
        names[row] = flavours.idles[row];
    // These rows have no flavour of their own and share the neutral loop, the same in all eight
    // tables.
    for (int row : {3, 4, 5, 63, 64, 65, 66})
        names[row] = kNeutralLoop;
    names[MakTavRenderer::kCheckOutSelfBottomRow] = flavours.checkOutSelfBottom;
    names[MakTavRenderer::kCheckOutSelfTopRow] = flavours.checkOutSelfTop;
    // Looking at shoes plays the same animation as looking at the bottom half.
    names[MakTavRenderer::kCheckOutSelfShoesRow] = flavours.checkOutSelfBottom;
    // Entry i goes to row 9 + i: entry 0 to row 9, entry 19 to row 28 and entry 51 to row 60. This
    // is the other half of GetTraitAnimationRow, where row 28 belongs to offset 20.
    for (int i = 0; i < 52; ++i)
        names[9 + i] = traits[i];
    names[MakTavRenderer::kFatFlavourRow] = flavours.fat;
    names[MakTavRenderer::kFlexFlavourRow] = flavours.flex;
    return names;
}

Names Elder(const Flavours& gender)
{
    // Works on a copy, so the gender's checkOutSelf and flex names carry over while the constant
    // itself stays as it is for adults and teens.
    Flavours elder = gender;
    for (int row = 0; row < 3; ++row)
        elder.idles[row] = kElderIdles[row];
    elder.fat = kElderFat;
    return Table(elder, kAdultTraits);
}

// Takes the table by reference to its full size, so a table of another length does not compile.
void Fill(unsigned int (&table)[MakTavRenderer::kNumAnimationsPerGender], const Names& names)
{
    for (int row = 0; row < MakTavRenderer::kNumAnimationsPerGender; ++row)
        table[row] = EResourceManager::CalcId(names[static_cast<std::size_t>(row)], true);
}

// Fills the tables before any screen runs; the name hash needs nothing that
// is built at start-up.
struct TablesRegistrar
{
    // Each line pairs a table with its names, so the order of the lines does not matter; the order
    // that counts is the one in genderAnimationSetNames.
    TablesRegistrar()
    {
        Fill(MakTavRenderer::s_nMakAdultMaleTavAnimations, Table(kMale, kAdultTraits));
        // Teens get the same names as adults of their gender, and so the same ids.
        Fill(MakTavRenderer::s_nMakTeenMaleTavAnimations, Table(kMale, kAdultTraits));
        Fill(MakTavRenderer::s_nMakElderMaleTavAnimations, Elder(kMale));
        // Both child tables are built from the same two lists, so boys and girls end up with
        // identical ids.
        Fill(MakTavRenderer::s_nMakChildMaleTavAnimations, Table(kChild, kChildTraits));
        Fill(MakTavRenderer::s_nMakAdultFemaleTavAnimations, Table(kFemale, kAdultTraits));
        Fill(MakTavRenderer::s_nMakTeenFemaleTavAnimations, Table(kFemale, kAdultTraits));
        Fill(MakTavRenderer::s_nMakElderFemaleTavAnimations, Elder(kFemale));
        Fill(MakTavRenderer::s_nMakChildFemaleTavAnimations, Table(kChild, kChildTraits));
    }
} gTablesRegistrar;

} // namespace
