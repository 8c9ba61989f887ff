/*
 * Checks the native methods, the length member, the splitter and the recycled storage of script
 * strings, mostly through tables of edge cases. Call looks a method up on a new string and runs
 * the native function it finds, which reads its arguments through the stack reader installed by
 * SetUp. That reader serves the file-wide sArguments, so the vector has to be filled before the
 * function runs and is emptied right after it. Shown turns any result into a short tagged text,
 * which lets one table mix strings, numbers, undefined and null.
 */
#include "uiplayer/object/VurStringMethods.h"
#include "tests/uiplayer/object/PlayerObjects.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Lives outside the fixture because the stack reader captures nothing and can reach only static
// storage.
std::vector<VurValue*> sArguments;

class StringMethods : public PlayerObjects
{
protected:
    void SetUp() override
    {
        PlayerObjects::SetUp();
        // An index at or past the argument count reads as null instead of running off the vector.
        VurSetStackReader([](int i) -> VurValue* {
            return i < static_cast<int>(sArguments.size()) ? sArguments[static_cast<std::size_t>(i)] : nullptr;
        });
    }
    void TearDown() override
    {
        VurSetStackReader(nullptr);
        sArguments.clear();
        PlayerObjects::TearDown();
    }

    // EXPECT_NE only records the failure, so the check after it still has to return; the null then
    // shows as "(null)" and the table row fails too.
    static VurValue* Call(const char* text, const char* method, std::vector<VurValue*> arguments)
    {
        VurString* self = VurString::Create(text);
        const QZStringC name(method);
        VurValue* function = self->objectMemberLookup(self, &name);
        EXPECT_NE(function, nullptr) << method;
        if (!function || !function->isNativeFunction())
            return nullptr;
        sArguments = arguments;
        VurValue* result =
            static_cast<VurNativeFunction*>(function)->Function()(self, static_cast<int>(arguments.size()));
        sArguments.clear();
        return result;
    }

    // Integers and floats share the tag "n:", so the tag mainly tells text from number: charCodeAt
    // answers "s:65", a string, while indexOf answers "n:2".
    static std::string Shown(const VurValue* value)
    {
        if (!value)
            return "(null)";
        if (value->isUndefined())
            return "(undefined)";
        QZStringC text;
        value->toString(text);
        return (value->isString() ? "s:" : "n:") + std::string(text.c_str());
    }
};

VurValue* I(int n)
{
    return VurInteger::Create(n);
}

VurValue* S(const char* text)
{
    return VurString::Create(text);
}

TEST_F(StringMethods, TheMethodsOnTheirEdges)
{
    // Slice counts negative positions from the end: -4 and -1 on "hello" become 1 and 4, giving
    // "ell". Substring swaps reversed bounds and takes a negative one as 0, while the second
    // argument of substr is a length. CharAt gives an empty string exactly at the end and
    // undefined beyond it. Case changes touch only the ASCII letters. The literals are broken
    // after \x9F because a following "e" would be read as another hex digit.
    const struct
    {
        const char* text;
        const char* method;
        // The rows only borrow these values, so no release point may run before the loop has
        // finished.
        std::vector<VurValue*> arguments;
        const char* shown;
    } kCases[] = {
        {"hello", "slice", {I(-3)}, "s:llo"},
        {"hello", "slice", {I(3), I(1)}, "s:"},
        {"hello", "slice", {I(-4), I(-1)}, "s:ell"},
        {"hello", "slice", {I(-99), I(99)}, "s:hello"},
        {"hello", "slice", {}, "(undefined)"},
        {"hello", "substring", {I(3), I(1)}, "s:el"},
        {"hello", "substring", {I(1), I(3)}, "s:el"},
        {"hello", "substring", {I(-2), I(2)}, "s:he"},
        {"hello", "substring", {I(2)}, "s:llo"},
        {"hello", "substr", {I(-3), I(2)}, "s:ll"},
        {"hello", "substr", {I(1)}, "s:ello"},
        {"hello", "substr", {I(1), I(0)}, "s:"},
        {"A", "charCodeAt", {I(0)}, "s:65"},
        {"abc", "charCodeAt", {I(3)}, "s:0"},
        {"abc", "charAt", {I(1)}, "s:b"},
        {"abc", "charAt", {I(3)}, "s:"},
        {"abc", "charAt", {I(4)}, "(undefined)"},
        {"abc", "charAt", {I(-1)}, "(undefined)"},
        {"h\xC3\xA9llo", "charAt", {I(1)}, "s:\xC3\xA9"},
        {"h\xC3\xA9llo", "charCodeAt", {I(1)}, "s:233"},
        {"abcabc", "indexOf", {S("c"), I(-5)}, "n:2"},
        {"abcabc", "indexOf", {S("c"), I(3)}, "n:5"},
        {"abcabc", "indexOf", {S("z")}, "n:-1"},
        {"abcabc", "indexOf", {}, "(undefined)"},
        {"abcabc", "lastIndexOf", {S("c")}, "(undefined)"},
        {"ab", "concat", {S("c"), I(1)}, "s:abc1"},
        {"", "fromCharCode", {I(72), I(233)}, "s:H\xC3\xA9"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e abc",
         "toUpperCase",
         {},
         "s:GR\xC3\xBC\xC3\x9F"
         "E ABC"},
        {"Gr\xC3\xBC\xC3\x9F"
         "E ABC",
         "toLowerCase",
         {},
         "s:gr\xC3\xBC\xC3\x9F"
         "e abc"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Shown(Call(c.text, c.method, c.arguments)), c.shown) << c.text << "." << c.method;
}

TEST_F(StringMethods, LengthCountsCharactersAndMethodsAreSharedAndExactCase)
{
    // Six bytes but five characters, as the second character takes two bytes in UTF-8.
    VurString* text = VurString::Create("h\xC3\xA9llo");
    const QZStringC length("length");
    EXPECT_EQ(Shown(text->objectMemberLookup(text, &length)), "n:5");
    const QZStringC slice("slice");
    const QZStringC wrongCase("Slice");
    VurValue* first = text->objectMemberLookup(text, &slice);
    EXPECT_EQ(text->objectMemberLookup(VurString::Create("x"), &slice), first);
    // Still one root after two lookups on different strings: a lookup does not root the shared
    // function again.
    EXPECT_EQ(first->getGCRoot(), 1u);
    EXPECT_EQ(text->objectMemberLookup(text, &wrongCase), nullptr);
    EXPECT_EQ(text->objectMemberLookup(nullptr, &length), nullptr) << "no this, no member";
    const QZStringC other("other");
    EXPECT_EQ(text->objectMemberLookup(text, &other), nullptr);
}

TEST_F(StringMethods, SplittingCutsAtEachSeparatorUpToTheLimit)
{
    // An empty separator cuts between characters, not bytes. A separator at the end leaves a last
    // empty piece, and empty text yields one empty piece. The limit drops the rest instead of
    // joining it to the last piece: "a,b,c" with limit 2 gives "a" and "b".
    const struct
    {
        const char* text;
        const char* separator;
        int limit;
        std::vector<std::string> pieces;
    } kCases[] = {
        {"abc", "", 2, {"a", "b"}},
        {"h\xC3\xA9!", "", kVurSplitNoLimit, {"h", "\xC3\xA9", "!"}},
        {"a,b,", ",", kVurSplitNoLimit, {"a", "b", ""}},
        {"a,b,c", ",", 2, {"a", "b"}},
        {"a--b", "--", kVurSplitNoLimit, {"a", "b"}},
        {"abc", ",", kVurSplitNoLimit, {"abc"}},
        {"", ",", kVurSplitNoLimit, {""}},
        {"a,b", ",", 0, {}},
    };
    for (const auto& c : kCases)
    {
        std::vector<std::string> pieces;
        // The callback has no captures, so the vector travels through the context pointer; each
        // piece is copied into it.
        VurSplitText(
            QZStringC(c.text), QZStringC(c.separator), c.limit,
            [](void* context, const QZStringC& piece) {
                static_cast<std::vector<std::string>*>(context)->push_back(piece.c_str());
            },
            &pieces);
        EXPECT_EQ(pieces, c.pieces) << c.text << " / " << c.separator;
    }
}

TEST_F(StringMethods, ARecycledStringKeepsItsShortStorageForTheNextText)
{
    VurString* first = VurString::Create("short");
    const char* storage = first->Text().c_str();
    // Nothing holds a reference to the first string, so this release point puts it on the free
    // list.
    VurReleaseQueuedValues();
    EXPECT_EQ(VurString::FreeCount(), 1);
    VurString* second = VurString::Create("other");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Text().c_str(), storage) << "no trip to the pool";
    EXPECT_STREQ(second->Text().c_str(), "other");
    EXPECT_TRUE(second->IsReleaseAtEnd());
    VurReleaseQueuedValues();
    // The recycled object last held "other", so a size of 0 shows that no old text is left behind.
    VurString* empty = VurString::Create("");
    EXPECT_EQ(empty->Text().Size(), 0u);
}

} // namespace
