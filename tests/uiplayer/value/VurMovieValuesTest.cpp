/*
 * Checks how the push lists of an assembled movie become player values, and how they are given
 * back. A test assembles a short source text, resolves the image and constants into a
 * ResolvedMovie, and then has VurMovieValues make one value for each list item. Describe turns the
 * values into text, so that whole lists can be compared at once. Giving back runs the other way,
 * values first and then the movie, and is checked through the interned strings, the pool's live
 * allocations and the host's blocks. Refused movies must leave nothing behind either.
 */
#include "uiplayer/value/VurMovieValues.h"
#include "tests/uiplayer/value/PlayerValues.h"
#include "tools/disc/graphics/MovieAssembler.h"
#include "uiplayer/value/StringPool.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using MovieValues = PlayerValues;

// Uses EXPECT because ASSERT needs a function that returns void. After a failure the caller still
// gets the movie, and the assembler's message is in the test output.
tavsdisc::AssembledMovie Assemble(const std::string& source)
{
    tavsdisc::AssembledMovie movie;
    std::string error;
    EXPECT_TRUE(tavsdisc::AssembleMovie(source, movie, error)) << error;
    return movie;
}

// The type index decides the cast, so each case must name the class it casts to. A type not listed
// comes out as its number and fails the comparison instead of being cast wrongly.
std::string Describe(VurValue* value)
{
    switch (value->getVtblIndex())
    {
    case kVurString:
        return "string " + std::string(static_cast<VurString*>(value)->Text().c_str());
    case kVurInteger:
        return "integer " + std::to_string(static_cast<VurInteger*>(value)->Value());
    case kVurFloat:
        return "float " + std::to_string(static_cast<VurFloat*>(value)->Value());
    case kVurBoolean:
        return static_cast<VurBoolean*>(value)->Value() ? "true" : "false";
    case kVurNone:
        return "undefined";
    case kVurRegister:
        return "register " + std::to_string(static_cast<VurRegister*>(value)->Index());
    case kVurLookup:
        return "lookup " + std::to_string(static_cast<VurLookup*>(value)->Index());
    default:
        return "type " + std::to_string(value->getVtblIndex());
    }
}

TEST_F(MovieValues, EveryItemTypeBecomesItsValue)
{
    // Eleven items in the first push and one in the second. Both zeros are expected back as
    // integer 0, while 1.5 stays a float.
    const auto movie = Assemble("frame\naction {\n  push 0.0, -0.0, 1.5, \"a\", 7, -3, true, false, undefined, r:2, "
                                "l:4\n  push \"a\"\n}\n");
    vurformat::ResolvedMovie resolved;
    std::string why;
    ASSERT_TRUE(resolved.Resolve(movie.image, movie.constants, why)) << why;
    VurMovieValues values;
    ASSERT_TRUE(values.Resolve(resolved, why)) << why;
    std::vector<std::string> got;
    for (VurValue* value : values.Values())
        got.push_back(Describe(value));
    // The values of both pushes stand in one sequence, so the second "a" has index 11.
    EXPECT_EQ(got, (std::vector<std::string>{"integer 0", "integer 0", "float 1.500000", "string a", "integer 7",
                                             "integer -3", "true", "false", "undefined", "register 2", "lookup 4",
                                             "string a"}));
    EXPECT_EQ(values.Values()[3], values.Values()[11]) << "one text, one value";
    // One root for each of the two places that use the text.
    EXPECT_EQ(values.Values()[3]->getGCRoot(), 2u);
    // Undefined is the player's one shared object, not a value made for this movie.
    EXPECT_EQ(values.Values()[8], gpUndefinedValue);
    // The movie's numbers survive the release point; they are its own.
    VurReleaseQueuedValues();
    EXPECT_EQ(values.Values()[4]->getRefCount(), 1u);
    EXPECT_EQ(static_cast<VurInteger*>(values.Values()[5])->Value(), -3);
    const auto& list = resolved.Movie().lists.at(0);
    // A list is looked up by the position where it starts; a position one further starts no list
    // and gives an empty result.
    EXPECT_EQ(values.ListValues(list.at).size(), 11u);
    EXPECT_TRUE(values.ListValues(list.at + 1).empty());
}

TEST_F(MovieValues, ARegisterOrLookupPastItsTableIsRefusedWithItsNumbers)
{
    const struct
    {
        // Each row has the highest accepted index first, 127 or 2047, and then the first one past
        // the table. Words count from 0, so r:128 is word 1 and l:2048, with "x" in between, is
        // word 2.
        const char* push;
        const char* reason;
    } kCases[] = {{"r:127, r:128", "list word 1 names register 128, past the 128 the player holds"},
                  {"l:2047, \"x\", l:2048", "list word 2 names constant 2048, past the 2048 the player holds"}};
    for (const auto& c : kCases)
    {
        const auto movie = Assemble(std::string("frame\naction {\n  push ") + c.push + "\n}\n");
        vurformat::ResolvedMovie resolved;
        std::string why;
        // The movie itself resolves; the refusal comes from making the values.
        ASSERT_TRUE(resolved.Resolve(movie.image, movie.constants, why)) << why;
        VurMovieValues values;
        EXPECT_FALSE(values.Resolve(resolved, why)) << c.push;
        EXPECT_EQ(why, c.reason);
        EXPECT_FALSE(values.IsResolved());
        EXPECT_TRUE(values.Values().empty());
        // In the second row "x" stands before the refused word, so a string interned for it must
        // have been given back.
        EXPECT_EQ(StringPool::PooledCount(), 0u) << "nothing half-made stays interned";
    }
}

// The demo menu resolves into values and gives every one back: both blocks
// are as they came, and the pools and the host hold what they held. The
// first round leaves the pools' free lists behind, which the host counts
// too: the rounds after it start from there and come back to it.
TEST_F(MovieValues, TheDemoMovieResolvesAndUnresolvesToWhereItStarted)
{
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/flashes/demo/demo.vas");
    ASSERT_TRUE(file) << TAVS_CONTENT_DIR;
    std::stringstream source;
    source << file.rdbuf();
    const auto movie = Assemble(source.str());
    // Copies from before the first round, against which both blocks are compared after each one.
    const std::vector<std::uint8_t> image = movie.image;
    const std::vector<std::uint8_t> constants = movie.constants;
    const int poolBefore = gpNonGCPoolManager->GetLiveAllocationCount();
    int hostBefore = -1;

    vurformat::ResolvedMovie resolved;
    VurMovieValues values;
    std::string why;
    // All rounds use the same two objects, so Unresolve must leave them fit to be resolved again.
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(resolved.Resolve(movie.image, movie.constants, why)) << why;
        ASSERT_TRUE(values.Resolve(resolved, why)) << why;
        std::vector<std::string> got;
        for (VurValue* value : values.Values())
            got.push_back(Describe(value));
        EXPECT_EQ(got, (std::vector<std::string>{"string DemoMarker", "register 1", "integer 1", "string score",
                                                 "integer 0"}))
            << round;
        // Empties the release queue while the movie still holds its values, so Unresolve starts
        // with nothing waiting there.
        VurReleaseQueuedValues();
        // The values were made from the resolved movie, so they go before it.
        values.Unresolve();
        resolved.Unresolve();
        EXPECT_EQ(movie.image, image);
        EXPECT_EQ(movie.constants, constants);
        EXPECT_EQ(StringPool::PooledCount(), 0u);
        // Runs again for values queued by Unresolve, and then the recycled ones are cleared too,
        // so that neither group is counted as live in the pool below.
        VurReleaseQueuedValues();
        VurClearRecycledValues();
        EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), poolBefore) << round;
        if (round > 0)
        {
            EXPECT_EQ(host.liveAllocations, hostBefore) << round;
        }
        // Taken after every round, so round 1 is compared with round 0 and round 2 with round 1.
        hostBefore = host.liveAllocations;
    }
}

TEST_F(MovieValues, APoolWithoutMemoryRefusesTheMovieAndKeepsNothing)
{
    // "a" and 1 come first and need little room. The 300-byte text is word 2, the one the message
    // must name.
    const auto movie = Assemble("frame\naction {\n  push \"a\", 1, \"" + std::string(300, 'b') + "\"\n}\n");
    vurformat::ResolvedMovie resolved;
    std::string why;
    ASSERT_TRUE(resolved.Resolve(movie.image, movie.constants, why)) << why;
    // Taken after the movie has resolved, so the final comparison covers what the values allocated
    // and nothing of the movie's own.
    const int poolBefore = gpNonGCPoolManager->GetLiveAllocationCount();
    host.allocationsLeft = 0; // the long text needs the host
    VurMovieValues values;
    EXPECT_FALSE(values.Resolve(resolved, why));
    EXPECT_NE(why.find("list word 2 of type 1"), std::string::npos) << why;
    host.allocationsLeft = -1;
    // The values made before the failure may still be queued or kept for reuse, so both are
    // emptied before counting.
    VurReleaseQueuedValues();
    VurClearRecycledValues();
    // The "a" made before the failing word must no longer be interned.
    EXPECT_EQ(StringPool::PooledCount(), 0u);
    EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), poolBefore);
}

} // namespace
