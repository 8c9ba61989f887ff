/*
 * Pins down the contents of the mirror animation tables, which are arrays of 67 resource ids
 * chosen by species and then by row. Names are hashed with the resource manager's own CalcId and
 * compared with the stored ids, so a row moved by one place shows up as a wrong name. The last
 * test ties a trait's number to its row. Inserting or removing a row therefore means changing the
 * tables and the trait mapping together.
 */
#include "appearance/mak/MakTavRenderer.h"
#include "appearance/mak/MakViews.h"
#include "engine/resource/EResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

unsigned int Id(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

const unsigned int* Table(int species)
{
    return MakTavRenderer::genderAnimationSetNames[species];
}

TEST(MakAnimationTables, TheSpeciesPicksTheTable)
{
    const unsigned int* const tables[] = {
        MakTavRenderer::s_nMakAdultMaleTavAnimations,   MakTavRenderer::s_nMakChildMaleTavAnimations,
        MakTavRenderer::s_nMakTeenMaleTavAnimations,    MakTavRenderer::s_nMakElderMaleTavAnimations,
        MakTavRenderer::s_nMakAdultFemaleTavAnimations, MakTavRenderer::s_nMakChildFemaleTavAnimations,
        MakTavRenderer::s_nMakTeenFemaleTavAnimations,  MakTavRenderer::s_nMakElderFemaleTavAnimations};
    for (int species = 0; species < 8; ++species)
        EXPECT_EQ(Table(species), tables[species]) << species;
    EXPECT_EQ(MakTavRenderer::GetNumAnimationsPerGender(), 67);
}

struct Row
{
    int species;
    int row;
    const char* name;
};

TEST(MakAnimationTables, RowsHoldTheirNames)
{
    const Row rows[] = {
        {0, 0, "a_mak_idles_male_average_x"},
        {2, 2, "a_mak_idles_male_average3_x"},
        {4, 1, "a_mak_idles_female_average2_x"},
        {6, 7, "a_mak_flavor_checkOutSelf_top_female_average_x"},
        {0, 8, "a_mak_flavor_checkOutSelf_bottom_male_average_x"},
        {3, 0, "a_mak_idles_elder_average_x"},
        {7, 61, "a_mak_flavor_fat_elder_x"},
        {3, 62, "a_mak_flavor_flex_male_x"},
        {7, 62, "a_mak_flavor_flex_female_x"},
        {4, 60, "a_trait_workaholic_x"},
        {3, 9, "a2o_trait_Angler_MAK_x"},
        // A child gets the child names whatever its gender; a few rows are
        // the grown-ups' even there.
        {1, 0, "c_mak_idles_child_average_x"},
        {5, 0, "c_mak_idles_child_average_x"},
        {5, 6, "c_mak_flavor_checkOutSelf_bottom_child_average_x"},
        {1, 21, "a_trait_flirty_x"},
        {5, 34, "c_trait_Inappropriate2_x"},
        {1, 60, "c_trait_workaholic_x"},
        // The child's flex row holds its fat flavour.
        {1, 62, "c_mak_flavor_fat_child_x"},
        {5, 62, "c_mak_flavor_fat_child_x"},
        {1, 3, "a_idle_neutral_loop_MAK"},
        {6, 66, "a_idle_neutral_loop_MAK"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Table(r.species)[r.row], Id(r.name)) << r.species << " row " << r.row << " " << r.name;
    // The two child tables hold the same ids, and so do the adult and teen tables of each gender;
    // a change to one of a pair has to be made in the other.
    EXPECT_TRUE(std::equal(Table(1), Table(1) + 67, Table(5)));
    EXPECT_TRUE(std::equal(Table(0), Table(0) + 67, Table(2)));
    EXPECT_TRUE(std::equal(Table(4), Table(4) + 67, Table(6)));
    // An id of 0 would be an unfilled row, for instance where an initialiser list is shorter than
    // the array.
    for (int species = 0; species < 8; ++species)
        EXPECT_EQ(std::count(Table(species), Table(species) + 67, 0u), 0) << species;
}

TEST(MakAnimationTables, TraitsFindTheirRows)
{
    // Up to trait 18 the row is the trait plus 9, as 18 gives 27. Trait 19 has no animation and
    // takes no row, so from 20 on the offset is 8: 20 gives 28 and 52 gives 60. Numbers past 52
    // give -1.
    const std::pair<unsigned int, int> rows[] = {{0, 9}, {18, 27}, {19, -1}, {20, 28}, {52, 60}, {53, -1}, {200, -1}};
    for (auto [trait, row] : rows)
        EXPECT_EQ(MakTavRenderer::GetTraitAnimationRow(static_cast<Simulation::CommodityKind>(0x11000000 + trait)), row)
            << trait;
    // Without the 0x11000000 base the value is not a trait, even though 52 is a trait's number
    // within that range.
    EXPECT_EQ(MakTavRenderer::GetTraitAnimationRow(static_cast<Simulation::CommodityKind>(52)), -1);
}

} // namespace
