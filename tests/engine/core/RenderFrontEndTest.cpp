/*
 * Checks small graphics types without a renderer: how a cull plane chooses the corners of a box,
 * what a render surface and a texture definition default to, and what a destroyed texture leaves
 * in its memory.
 */
#include "engine/core/ECullPlane.h"
#include "engine/formats/graphics/ERenderSurface.h"
#include "engine/formats/graphics/ETexture.h"

#include <gtest/gtest.h>

#include <new>

namespace
{

// An index names one of a box's six numbers: 0 to 2 are the minimum's x, y and z, 3 to 5 the
// maximum's. A positive normal component takes the minimum for the nearest corner and the maximum
// for the farthest; zero or negative swaps them.
struct PlaneCase
{
    const char* name;
    EVec4 plane;
    int nearest[3];
    int farthest[3];
};

class CullPlaneCorners : public testing::TestWithParam<PlaneCase>
{
};

TEST_P(CullPlaneCorners, PicksTheCornersByTheNormalsSigns)
{
    ECullPlane plane;
    plane.SetPlane(GetParam().plane);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_EQ(plane.GetNearestIndex(axis), GetParam().nearest[axis]) << axis;
        EXPECT_EQ(plane.GetFarthestIndex(axis), GetParam().farthest[axis]) << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RenderFrontEnd, CullPlaneCorners,
    testing::Values(PlaneCase{"UpZeroCountsAsNotPositive", EVec4(0, 0, 1, 5), {3, 4, 2}, {0, 1, 5}},
                    PlaneCase{"AllPositive", EVec4(1, 1, 1, 0), {0, 1, 2}, {3, 4, 5}},
                    PlaneCase{"AllNegative", EVec4(-1, -0.5f, -2, 0), {3, 4, 5}, {0, 1, 2}}),
    [](const testing::TestParamInfo<PlaneCase>& row) { return row.param.name; });

TEST(RenderFrontEnd, TheChosenCornersAreReadFromTheBox)
{
    ECullPlane plane;
    // Only x is positive here, so the nearest corner takes x = 1 from the minimum, and y = 5 and z
    // = 6 from the maximum.
    plane.SetPlane(EVec4(1, -1, 0, 0));
    EBound3 box(EVec3(1, 2, 3), EVec3(4, 5, 6));
    EXPECT_EQ(plane.NearestCorner(box), EVec3(1, 5, 6));
    EXPECT_EQ(plane.FarthestCorner(box), EVec3(4, 2, 3));
}

TEST(RenderFrontEnd, ARenderSurfaceOfTheDefaultDefinitionCovers64Pixels)
{
    ERenderSurface surface;
    EXPECT_EQ(surface.GetDef().width, -1);
    ASSERT_TRUE(surface.Create(ERenderSurfaceDef{}));
    TRect<float> r;
    surface.GetOutputRect(r);
    // The far edges are inclusive: 64 pixels run from 0 to 63.
    EXPECT_EQ(r, (TRect<float>{0, 0, 63, 63}));
    EXPECT_EQ(surface.GetDef().format, 3);
    EXPECT_EQ(surface.GetDef().value0, 1);
}

TEST(RenderFrontEnd, TheTextureDefinitionsDefaultsAreA64SquareOf32Bits)
{
    ETextureDef def;
    EXPECT_EQ(def.width, 64);
    EXPECT_EQ(def.height, 64);
    EXPECT_EQ(def.format, kTexFormatRGBA32);
    EXPECT_EQ(def.bitsPerPixel, 32);
    EXPECT_EQ(def.flags, 0u);
    EXPECT_EQ(def.mipCount, 0);
    EXPECT_EQ(def.name, nullptr);
}

TEST(RenderFrontEnd, ADestroyedTextureCarriesTheDestroyedMarker)
{
    alignas(ETexture) unsigned char storage[sizeof(ETexture)];
    auto* texture = new (storage) ETexture;
    EXPECT_TRUE(texture->IsValid());
    EXPECT_EQ(texture->ReadMarker(), ETexture::kValidMarker);
    texture->~ETexture();
    // The storage outlives the object, so the marker can still be read.
    EXPECT_EQ(texture->ReadMarker(), 0xDEADBEEFu);
    EXPECT_FALSE(texture->IsValid());
}

} // namespace
