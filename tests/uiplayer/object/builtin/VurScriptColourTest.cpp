/*
 * Tests the script colour object, the colour and matrix helpers and the transform stack. The
 * colour object reaches a clip through the function table gVurClipAccess, so the fixture points
 * the entries it needs at a clip made on the test's own stack, whose transform can be read
 * directly. What setRGB or setTransform wrote is read back through getTransform as one line of
 * text. The helper tests run on plain values without a fixture, while the stack tests need
 * ClipStackInit before the first push and ClipStackShutdown at the end.
 */
#include "uiplayer/object/builtin/VurScriptColour.h"
#include "tests/uiplayer/object/builtin/PlayerBuiltins.h"
#include "uiplayer/object/builtin/VurCXForm.h"
#include "uiplayer/object/builtin/VurClipAccess.h"
#include "uiplayer/object/builtin/VurMath.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// A clip handle standing in for the display tree's: it owns the colour
// transform its render item would hold.
struct ColourClip : VurValueGC
{
    // The count starts at one for the test's own hold. The clip lives on the stack, so giving back
    // the colour object's hold must not bring the count to zero.
    explicit ColourClip(bool takes) : VurValueGC(kVurCIH, CIH_ONLY), takesColour(takes) { setRefCount(1); }
    bool takesColour;
    bool changedByScript = false;
    // Starts as the identity, so a component that no call has touched reads 255 as a multiplier
    // and 0 as an offset.
    VurCXForm colour{&gIdentityCXForm};
};

class Colours : public PlayerBuiltins
{
protected:
    void SetUp() override
    {
        PlayerBuiltins::SetUp();
        // These entries cast without a check, so a handle that reaches them has to be a
        // ColourClip.
        gVurClipAccess.takesColour = [](VurValue* h) { return static_cast<ColourClip*>(h)->takesColour; };
        gVurClipAccess.colourWritable = [](VurValue* h) { return &static_cast<ColourClip*>(h)->colour; };
        gVurClipAccess.colourConst = [](VurValue* h) -> const VurCXForm* {
            return &static_cast<ColourClip*>(h)->colour;
        };
        gVurClipAccess.setASChanged = [](VurValue* h) { static_cast<ColourClip*>(h)->changedByScript = true; };
    }
    void TearDown() override
    {
        // The object is released first, while the table and the base fixture it was made under are
        // still in place.
        if (colour)
            colour->Release();
        // The table is global: left filled, it would cast the handles of later tests to
        // ColourClip.
        gVurClipAccess = VurClipAccess();
        PlayerBuiltins::TearDown();
    }

    // Stores the object for TearDown to release. A test may call this once; a second call would
    // overwrite the pointer and the first object's reference would never be given back.
    VurScriptColour* ColourOf(ColourClip& clip)
    {
        colour = VurScriptColour::Create(&clip);
        colour->AddRef();
        return colour;
    }

    // Reads the eight components from the object's member table in a fixed order, each followed by
    // a space, so one string compare covers the whole transform. A result that is no object comes
    // back as its own text, such as "undefined".
    static std::string Transform(VurValue* object)
    {
        if (!object->isObject())
            return Shown(object);
        std::string text;
        for (const char* name : {"ra", "ga", "ba", "aa", "rb", "gb", "bb", "ab"})
            text += std::string(name) + "=" +
                    VurTextOf(static_cast<VurObject*>(object)->Hash().Lookup(QZStringC(name))).c_str() + " ";
        return text;
    }

    VurScriptColour* colour = nullptr;
};

// 0xFF8000 is 16744448 and splits into red 255, green 128 and blue 0, which become the offsets.
// With the red, green and blue multipliers at 0 the clip's own colours drop out, while alpha stays
// at multiplier 255 and offset 0.
TEST_F(Colours, SetRGBWritesTheOffsetsAndClearsTheMultipliers)
{
    ColourClip clip(true);
    VurScriptColour* c = ColourOf(clip);
    EXPECT_EQ(c->Target(), &clip);
    EXPECT_EQ(clip.getRefCount(), 2u);
    EXPECT_EQ(Shown(Call(c, "setRGB", {I(0xFF8000)})), "undefined");
    EXPECT_EQ(Shown(Call(c, "getRGB")), "i:16744448");
    EXPECT_EQ(Transform(Call(c, "getTransform")), "ra=0 ga=0 ba=0 aa=255 rb=255 gb=128 bb=0 ab=0 ");
    EXPECT_TRUE(clip.changedByScript);
    EXPECT_EQ(Shown(Call(c, "getTransform", {I(1)})), "undefined") << "only without arguments";

    const std::uint32_t before = clip.colour.translate.Packed();
    Call(c, "setRGB", {});
    EXPECT_EQ(clip.colour.translate.Packed(), before) << "no argument, no change";
    EXPECT_EQ(Member(c, "SETRGB"), Member(c, "setRGB")) << "any case";
    EXPECT_EQ(Member(c, "brightness"), nullptr);
}

// Each case starts from the identity, so a component missing from the given object shows its old
// value. 300 ends at 255, not at the 44 its low byte would give, and -5 ends at 0. "GB" sets gb,
// so names match in any letter case.
TEST_F(Colours, SetTransformClampsEachComponentItFinds)
{
    const struct
    {
        std::vector<std::pair<const char*, int>> members;
        const char* transform;
    } kCases[] = {
        {{{"ra", 300}}, "ra=255 ga=255 ba=255 aa=255 rb=0 gb=0 bb=0 ab=0 "},
        {{{"ra", -5}}, "ra=0 ga=255 ba=255 aa=255 rb=0 gb=0 bb=0 ab=0 "},
        {{{"ab", 40}}, "ra=255 ga=255 ba=255 aa=255 rb=0 gb=0 bb=0 ab=40 "},
        {{{"GB", 7}, {"aa", 128}}, "ra=255 ga=255 ba=255 aa=128 rb=0 gb=7 bb=0 ab=0 "},
    };
    for (const auto& c : kCases)
    {
        ColourClip clip(true);
        // Made here and not through ColourOf, which has room for one object while this loop makes
        // one per case.
        VurScriptColour* object = VurScriptColour::Create(&clip);
        object->AddRef();
        VurObject* given = HeldObject();
        for (const auto& [name, value] : c.members)
            given->Hash().Set(QZStringC(name), I(value));
        EXPECT_EQ(Shown(Call(object, "setTransform", {given})), "undefined");
        EXPECT_EQ(Transform(Call(object, "getTransform")), c.transform);
        // Unlike setRGB, setTransform leaves the clip unmarked as changed by script.
        EXPECT_FALSE(clip.changedByScript);
        given->Release();
        object->DestroyGCPointers();
        object->Release();
    }
}

TEST_F(Colours, AClipThatTakesNoColourGivesNoTarget)
{
    ColourClip staticText(false);
    VurScriptColour* c = ColourOf(staticText);
    EXPECT_EQ(c->Target(), nullptr);
    // Still one, so a refused clip is not held by the colour object.
    EXPECT_EQ(staticText.getRefCount(), 1u);
    EXPECT_EQ(Shown(Call(c, "getRGB")), "undefined");
    EXPECT_EQ(Shown(Call(c, "setRGB", {I(1)})), "undefined");
    EXPECT_EQ(Shown(Call(c, "getTransform")), "undefined");
    // A number is no clip, so it has to be turned away before a table entry casts it.
    VurScriptColour* plain = VurScriptColour::Create(I(3));
    EXPECT_EQ(plain->Target(), nullptr);
}

// Alpha sits in the top byte, followed by red, green and blue. 300 clamps to 0xff, 12.9 loses its
// fraction and gives 0x0c, and -1 clamps to 0: together 0x00ff000c.
TEST(VurColour, HelpersPackAlphaRedGreenBlue)
{
    VurColorHelperScale scale;
    EXPECT_EQ(scale.Packed(), 0u);
    scale.SetValue(kVurRed, 300);
    scale.SetValuef(kVurBlue, 12.9f);
    scale.SetValue(kVurAlpha, -1);
    EXPECT_EQ(scale.Packed(), 0x00ff000cu);
    // The array runs alpha, red, green, blue. Each fraction is multiplied by 255 and cut, so 0.5
    // gives 127.5 and then 0x7f, and 0.25 gives 63.75 and then 0x3f. Reading back returns 127/255,
    // not 0.5.
    const float fractions[4] = {1.0f, 0.5f, 0.0f, 0.25f};
    VurColorHelper helper;
    helper.CopyFromFloatArray(fractions);
    EXPECT_EQ(helper.Packed(), 0xff7f003fu);
    float back[4];
    helper.CopyToFloatArray4(back);
    EXPECT_FLOAT_EQ(back[1], 127.0f / 255.0f);
    // The first word holds the multipliers and the second the offsets, so the red offset is 0x66,
    // the second byte from the top of 0x55667788.
    const VurUint32CXForm record{0x11223344u, 0x55667788u};
    VurCXForm form;
    form.VurUint32CXFormCopy(&record);
    EXPECT_EQ(form.translate.GetValue(kVurRed), 0x66u);
    EXPECT_EQ(VurCXForm(&form).scale.Packed(), 0x11223344u);
    EXPECT_EQ(gIdentityCXForm.scale.Packed(), 0xffffffffu);
    EXPECT_EQ(gIdentityCXForm.translate.Packed(), 0u);
}

// Points are rows and the translation sits in row 3. The point (1, 1) is doubled to (2, 2) and
// then moved to (12, 2); in the other order x would be (1 + 10) * 2 = 22.
TEST(VurMatrices, MatMul2dAppliesTheSecondMatrixFirst)
{
    VurMath::Mat44_t translate;
    VurMath::Mat44_t scale;
    VurMatrix t;
    t.tx = 10.0f;
    VurMatrix s;
    s.a = 2.0f;
    s.d = 2.0f;
    VurMath::MatConvert(&translate, &t);
    VurMath::MatConvert(&scale, &s);
    VurMath::Mat44_t out = translate;
    VurMath::MatMul2d(&out, &translate, &scale);
    const float x = 1.0f * out.m[0][0] + 1.0f * out.m[1][0] + out.m[3][0];
    const float y = 1.0f * out.m[0][1] + 1.0f * out.m[1][1] + out.m[3][1];
    EXPECT_EQ(x, 12.0f);
    EXPECT_EQ(y, 2.0f);
    // In place, as drawing does with the entry it pushed.
    VurMath::MatMul2d(&scale, &translate, &scale);
    // The output is also the second operand, so the product must not read an element it has
    // already overwritten. Scaling after the move would give 20 here.
    EXPECT_EQ(scale.m[3][0], 10.0f);
    EXPECT_EQ(scale.m[0][0], 2.0f);
}

class TransformStack : public PlayerValues
{
protected:
    void SetUp() override
    {
        PlayerValues::SetUp();
        ASSERT_TRUE(VurMath::ClipStackInit(128));
    }
    void TearDown() override
    {
        VurMath::ClipStackShutdown();
        PlayerValues::TearDown();
    }

    // Compares the matrix byte by byte, so even -0.0 in place of 0.0 counts as a difference.
    static bool IsUnit(const VurMath::StackEntry* e)
    {
        VurMath::Mat44_t identity;
        VurMath::MatIdentity(&identity);
        return std::memcmp(&e->matrix, &identity, sizeof(identity)) == 0 && e->colour.scale.Packed() == 0xffffffffu &&
               e->colour.translate.Packed() == 0u;
    }
};

TEST_F(TransformStack, StartsUnitAndPopsBackToIt)
{
    VurMath::StackEntry* base = VurMath::ClipStackGetTop();
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(IsUnit(base));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(base) % 16, 0u);
    VurMath::StackEntry* pushed = VurMath::ClipStackPushUnit();
    ASSERT_NE(pushed, nullptr);
    EXPECT_NE(pushed, base);
    EXPECT_TRUE(IsUnit(pushed));
    pushed->matrix.m[3][0] = 5.0f;
    EXPECT_EQ(VurMath::ClipStackPop(), base);
    EXPECT_TRUE(IsUnit(base));
    EXPECT_EQ(VurMath::ClipStackPop(), base) << "never below entry 0";
}

// Pushes 0 to 126 succeed and the other 73 get null, so the top entry still holds 126. A refused
// push needs no pop: 127 pops lead back to the base.
TEST_F(TransformStack, NestingPastTheCapacityStopsWithoutAWrite)
{
    host.logging = true;
    int pushed = 0;
    for (int k = 0; k < 200; ++k)
    {
        VurMath::StackEntry* entry = VurMath::ClipStackPush();
        if (!entry)
            continue;
        ++pushed;
        entry->matrix.m[3][0] = static_cast<float>(k);
    }
    EXPECT_EQ(pushed, 127) << "128 entries with the base";
    EXPECT_EQ(VurMath::ClipStackCount(), 127);
    EXPECT_EQ(VurMath::ClipStackGetTop()->matrix.m[3][0], 126.0f);
    int told = 0;
    for (const std::string& call : host.calls)
        told += call.rfind("6 trace", 0) == 0 ? 1 : 0;
    EXPECT_EQ(told, 1) << "the host is told once";
    for (int k = 0; k < 127; ++k)
        VurMath::ClipStackPop();
    EXPECT_TRUE(IsUnit(VurMath::ClipStackGetTop()));
}

} // namespace
