/*
 * Compiles the demo content's object source, installs it as the catalogue and searches the text
 * listing made from it for expected fragments. The path runs from JSON file to compiled image to
 * database to listing, so a change in the content, the compiler, the readers or the wording of the
 * dump can fail it. The fixture object must stay alive while the listing is made, since its
 * destructor removes the catalogue.
 */
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include "tools/dump/data/ObjectDump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{

// The demo disc's object database compiles and lists what its source says,
// decoded by the game's readers.
TEST(ObjectDump, ListsTheDemoObjects)
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/binaries/allobjects.odf.json");
    // Stops here if the file cannot be opened; otherwise an empty source would go on to the
    // compiler.
    ASSERT_TRUE(in);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    objtest::ObjectDb db(source);
    const std::string listing = DescribeObjectDatabase(db.Database());
    // Each fragment is looked up on its own, so neither their order nor the object they belong to
    // is checked. Entries without a trailing newline match the start or middle of a line. Where
    // two literals stand without a comma between them they join into one fragment, which also
    // proves that those lines are adjacent.
    for (const char* line :
         {"53 object files\n",
          "object file \"objects/wishes\"",
          "  string set 1: \"$me would like something from the fridge.\" \"Have a Snack\"\n",
          "object file \"objects/chair\"",
          "    entry 0 \"Sit\": check 4097 action 4096 order 0 join -1 threshold 40\n",
          "      flags 0xC2023: visitors canJoin youngAdults teens children elders\n",
          "      attenuation moderate (code 0x3): 0.02\n",
          "      ad motive 2: personality 0 min 20 max 50\n",
          "threshold 100 (manual only)\n",
          "      attenuation custom (code 0x0): 0.01\n",
          "    routing at (0, -0.5, 0) flags 0x10 facing 0 distances 0/0/8",
          "  function table 128: [0] 4098/0 [1] 4099/0 [18] 4103/0 [26] 4101/0 [27] 4102/0\n",
          "  constants 4096: 1 0 300\n",
          "  string set 128: \"Dining Chair\" \"A plain wooden chair.\"\n",
          "  localised string set 128: \"Sit\"\n",
          "  definition 128: GUID 0x10C4A001 type 0 price 80 attributes 0/0 array 0 footprint 0x0000 flags 0x0000\n",
          "    catalogue type 35 colour parent 0x00000000\n    fields [14] 128 [40] 128 [56] 2 [148] 84\n",
          "  catalogue entry 4: \"Dining Chair\" \"A plain wooden chair.\" \"Chair\"\n",
          "object file \"objects/painting\"",
          "  definition 130: GUID 0x10C4A025 type 3 price 110 attributes 0/0 array 0 footprint 0x0000 flags 0x0000\n"
          "    catalogue type 22 colour parent 0x10C4A01F\n",
          "  float constants 1: FunctionalScoreDistanceAttenuation=3\n",
          "  definition 128: GUID 0x7FD96B54 type 2 ",
          "    anim def model 628dade8 effect 00000000 animation 00000000 shader 00000000/00000000 light 0 state 0\n"
          "    anim def model 158a9d7e effect 00000000 animation 00000000 shader 00000000/00000000 light 0 state 0\n",
          "    level heights 0 3.5\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << "\nin\n" << listing;
}

} // namespace
