/*
 * Tests the script text format object and the TextFormat record behind it. An assignment arrives
 * as a script value, is turned into a field of the record and is read back through the same
 * object, where a field not yet set shows as undefined. Names the format handles itself stay out
 * of the object's member table. The last test builds records directly and copies one over another.
 */
#include "uiplayer/object/builtin/VurTextFormat.h"
#include "tests/uiplayer/object/builtin/PlayerBuiltins.h"

#include <gtest/gtest.h>

namespace
{

class TextFormats : public PlayerBuiltins
{
protected:
    void TearDown() override
    {
        if (format)
            format->Release();
        PlayerBuiltins::TearDown();
    }

    // The fixture holds the object until TearDown, so a test may call this once; a second call
    // would lose the first object's reference.
    VurTextFormat* Fresh()
    {
        format = VurTextFormat::Create();
        format->AddRef();
        return format;
    }

    VurTextFormat* format = nullptr;
};

TEST_F(TextFormats, AFreshFormatReadsEveryMemberAsUnset)
{
    VurTextFormat* f = Fresh();
    for (const char* name :
         {"align", "bold", "italic", "underline", "color", "font", "indent", "leftMargin", "rightMargin", "size"})
        EXPECT_EQ(Shown(Member(f, name)), "undefined") << name;
    // A null pointer is the sign that the format does not answer the name itself. "Bold" is among
    // these because names match in their exact letter case.
    for (const char* name : {"blockIndent", "bullet", "leading", "tabStops", "target", "url", "Bold", "other"})
        EXPECT_EQ(Member(f, name), nullptr) << name;
    EXPECT_EQ(f->Format().styleFlags, 2u);
}

// Unrecognised text is treated differently by member: "Center" keeps the earlier right and "yes"
// the earlier bold, but "maybe" turns a set italic to false and leaves an unset one unset. "none"
// takes the alignment back to unset. Colour keeps its low 24 bits, so 0x7f123456 reads as
// 0x123456, which is 1193046. An indent of 3.9 is cut to 3, and a right margin of -1 reads as
// unset.
TEST_F(TextFormats, AssignmentsByMember)
{
    const struct
    {
        std::vector<std::pair<const char*, VurValue*>> sets;
        const char* member;
        const char* shown;
    } kCases[] = {
        {{{"align", S("center")}}, "align", "s:center"},
        {{{"align", S("true")}}, "align", "s:left"},
        {{{"align", S("right")}, {"align", S("none")}}, "align", "undefined"},
        {{{"align", S("right")}, {"align", S("Center")}}, "align", "s:right"},
        {{{"bold", S("true")}}, "bold", "b:true"},
        {{{"bold", S("false")}}, "bold", "b:false"},
        {{{"bold", S("true")}, {"bold", S("yes")}}, "bold", "b:true"},
        {{{"bold", S("1")}}, "bold", "undefined"},
        {{{"italic", S("true")}, {"italic", S("maybe")}}, "italic", "b:false"},
        {{{"italic", S("maybe")}}, "italic", "undefined"},
        {{{"underline", S("true")}}, "underline", "b:true"},
        {{{"color", I(0x7f123456)}}, "color", "i:1193046"},
        {{{"color", S("0xff0000")}}, "color", "i:16711680"},
        {{{"font", S("Serif")}}, "font", "s:Serif"},
        {{{"size", S("12.5")}}, "size", "f:12.500000"},
        {{{"indent", F(3.9f)}}, "indent", "i:3"},
        {{{"leftMargin", I(4)}}, "leftMargin", "i:4"},
        {{{"rightMargin", I(-1)}}, "rightMargin", "undefined"},
    };
    for (const auto& c : kCases)
    {
        VurTextFormat* f = VurTextFormat::Create();
        f->AddRef();
        // True means that the format took the name, not that the value changed anything: "yes" for
        // bold answers true as well.
        for (const auto& [name, value] : c.sets)
            EXPECT_TRUE(SetMember(f, name, value)) << name;
        EXPECT_EQ(Shown(Member(f, c.member)), c.shown) << c.member;
        f->Release();
    }
}

// Names such as url and tabStops are taken, so they never land in the member table, although
// reading them gives null. With null as the first argument, both the set and the lookup turn down
// even a known name.
TEST_F(TextFormats, NoMemberOfTheIndexReachesTheMemberTable)
{
    VurTextFormat* f = Fresh();
    EXPECT_TRUE(SetMember(f, "url", S("http://x")));
    EXPECT_TRUE(SetMember(f, "tabStops", I(4)));
    EXPECT_EQ(f->Hash().Lookup(QZStringC("url")), nullptr);
    EXPECT_FALSE(SetMember(f, "custom", I(1))) << "other names are the table's";
    const QZStringC bold("bold");
    EXPECT_FALSE(f->objectMemberSet(nullptr, &bold, S("true")));
    EXPECT_EQ(f->objectMemberLookup(nullptr, &bold), nullptr);
}

TEST_F(TextFormats, TheRecordFromValuesAndItsCopy)
{
    // "true" counts as left. Undefined and null give the same 3 as "justify", so this number alone
    // cannot tell them apart.
    const struct
    {
        VurValue* align;
        std::uint32_t alignment;
    } kAligns[] = {{S("true"), 0},    {S("left"), 0},        {S("right"), 1}, {S("center"), 2},
                   {S("justify"), 3}, {gpUndefinedValue, 3}, {nullptr, 3}};
    for (const auto& c : kAligns)
    {
        const TextFormat made(nullptr, -1.0f, 0xffffffffu, 2, 2, 2, 0, 0, c.align, -1, -1, -1, 0);
        EXPECT_EQ(made.alignment, c.alignment) << VurTextOf(c.align).c_str();
    }
    // A style of 1 is given and on, 0 is given and off, and the 7 leaves underline as not given.
    // Bold therefore adds two flags and italic one.
    const TextFormat styled(S("Sans"), 10.0f, 0x00ff00u, 1, 0, 7, 0, 0, gpUndefinedValue, 1, 2, 3, 0);
    EXPECT_STREQ(styled.font.c_str(), "Sans");
    EXPECT_EQ(styled.styleFlags, 2u | TextFormat::kBoldGiven | TextFormat::kBold | TextFormat::kItalicGiven);
    EXPECT_EQ(styled.leftMargin, 1);
    EXPECT_EQ(styled.rightMargin, 2);
    EXPECT_EQ(styled.indent, 3);

    // Copying takes what the source set: an unset style word leaves the
    // destination's, one with only bold given replaces all three styles.
    TextFormat destination;
    destination.styleFlags = 2u | TextFormat::kItalicGiven | TextFormat::kItalic;
    destination.size = 8.0f;
    TextFormat unstyled;
    // Colour is the one field set here, so the destination's size of 8 has to survive the copy.
    unstyled.colour = 0x123456u;
    destination.copyTextFormatObj(&unstyled);
    EXPECT_EQ(destination.styleFlags, 2u | TextFormat::kItalicGiven | TextFormat::kItalic);
    EXPECT_EQ(destination.colour, 0x123456u);
    EXPECT_EQ(destination.size, 8.0f);
    TextFormat boldOnly;
    boldOnly.styleFlags = 2u | TextFormat::kBoldGiven | TextFormat::kBold;
    destination.copyTextFormatObj(&boldOnly);
    EXPECT_EQ(destination.styleFlags, boldOnly.styleFlags);
    const TextFormat copy(&styled);
    EXPECT_STREQ(copy.font.c_str(), "Sans");
    EXPECT_EQ(copy.colour, 0x00ff00u);
    EXPECT_EQ(copy.alignment, 3u);
}

} // namespace
