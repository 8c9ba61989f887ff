/*
 * Checks the built-in member tables, which map a name to an integer id, from three sides: chosen
 * hits and near misses, the run of clip-event handlers, and a sweep over six whole tables. Lookup
 * gives the code, or 0 for no match, while in_word_set gives the entry itself, or null. The sweep
 * compares table sizes with fixed numbers, so adding a word to a table also means raising its
 * number in kCounts.
 */
#include "uiplayer/object/VurMemberIndex.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

TEST(VurMemberIndexes, BuiltInNamesMatchOnlyWithExactCase)
{
    // The near misses sit one step from a real word: "U" is a prefix of "UP", and
    // "createEmptyMovieClipX" is one letter too long. "atan" and "atan2" are both words, so the
    // whole length has to take part in the match.
    const struct
    {
        const VurMemberIndex& index;
        const char* name;
        int code;
    } kCases[] = {
        {KeyMembersIndex, "isDown", 100},
        {KeyMembersIndex, "isdown", 0},
        {KeyMembersIndex, "getAnalogStickInfo", 106},
        {KeyMembersIndex, "UP", 18},
        {KeyMembersIndex, "U", 0},
        {MathMembersIndex, "atan2", 3},
        {MathMembersIndex, "atan", 10},
        {MathMembersIndex, "Sin", 0},
        {StageMembersIndex, "removeListener", 101},
        {TextFormatMembersIndex, "url", 16},
        {XmlMemberIndex, "status", 112},
        {XmlMemberIndex, "parseXML", 0},
        {SpriteMembersIndex, "_x", 1},
        {SpriteMembersIndex, "_z", 128},
        {SpriteMembersIndex, "onMouseWheel", 218},
        {SpriteMembersIndex, "createEmptyMovieClip", 116},
        {SpriteMembersIndex, "createEmptyMovieClipX", 0},
        {SpriteMembersIndex, "", 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.index.Lookup(c.name), c.code) << c.name;
    EXPECT_EQ(MathMembersIndex.Lookup(nullptr), 0);
    // A name given with its length may lack a terminator.
    EXPECT_EQ(MathMembersIndex.Lookup("sinus", 3), 1);
}

// The clip-event handlers are the ids 200 to 218 in this order, as the UI
// host's member callbacks expect of the movie-clip table's entries.
TEST(VurMemberIndexes, TheClipEventHandlerEntriesCarryTheirIdsInOrder)
{
    const char* kHandlers[] = {"onData",     "onDragOut",   "onDragOver", "onEnterFrame",     "onKeyDown",
                               "onKeyUp",    "onKillFocus", "onLoad",     "onMouseDown",      "onMouseMove",
                               "onMouseUp",  "onPress",     "onRelease",  "onReleaseOutside", "onRollOut",
                               "onRollOver", "onSetFocus",  "onUnload",   "onMouseWheel"};
    int id = 200;
    for (const char* name : kHandlers)
    {
        const VurMemberWord* entry = SpriteMembersIndex.in_word_set(name);
        // A missing entry has to end the test here, as the next lines read through the pointer.
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_STREQ(entry->word, name);
        EXPECT_EQ(entry->code, id++) << name;
    }
    EXPECT_EQ(SpriteMembersIndex.in_word_set("onrelease"), nullptr) << "exact match only";
    EXPECT_EQ(SpriteMembersIndex.in_word_set(nullptr), nullptr);
}

TEST(VurMemberIndexes, EveryWordOfEveryIndexFindsItsOwnCode)
{
    const VurMemberIndex* kIndexes[] = {&KeyMembersIndex,        &MathMembersIndex, &StageMembersIndex,
                                        &TextFormatMembersIndex, &XmlMemberIndex,   &SpriteMembersIndex};
    // Matched to kIndexes by position, so both lists must keep the same order.
    const int kCounts[] = {26, 18, 6, 16, 29, 80};
    for (int i = 0; i < 6; ++i)
    {
        const VurMemberIndex& index = *kIndexes[i];
        EXPECT_EQ(index.Count(), kCounts[i]) << i;
        std::set<std::string> words;
        std::set<int> codes;
        for (int k = 0; k < index.Count(); ++k)
        {
            EXPECT_EQ(index.Lookup(index.At(k).word), index.At(k).code) << index.At(k).word;
            words.insert(index.At(k).word);
            codes.insert(index.At(k).code);
        }
        // A set drops repeats, so a size below Count() reveals a duplicate. Codes need to be
        // unique only within one table: 1 is "sin" in the Math table and "_x" in the sprite table.
        EXPECT_EQ(static_cast<int>(words.size()), index.Count()) << "a word twice in index " << i;
        EXPECT_EQ(static_cast<int>(codes.size()), index.Count()) << "a code twice in index " << i;
    }
}

} // namespace
