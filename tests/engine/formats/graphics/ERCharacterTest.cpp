/*
 * Checks that characters written to bytes by the tavsdisc writers load back with their nodes,
 * sphere, trailing value and mirror map, and that damaged streams are refused for the expected
 * reason. Skeleton or a short text gives a CharacterDesc, a writer turns it into bytes, and the
 * loaded character is compared with what went in. The refusal cases alter or shorten such bytes at
 * fixed offsets, so a change to the stream's layout means working those offsets out again.
 */
#include "engine/formats/graphics/ERCharacter.h"
#include "foundation/io/ByteOrder.h"
#include "tests/engine/formats/graphics/ModelFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using tavsdisc::CharacterDesc;

// Chains the named nodes: node i rests at x = i and lists i - 1 as its one index, so a test can
// tell nodes apart by their place. Node 0 keeps an empty index list.
CharacterDesc Skeleton(std::vector<std::string> names)
{
    CharacterDesc desc;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        tavsdisc::CharacterNode node;
        node.name = names[i];
        node.rest = {static_cast<float>(i), 0, 0};
        if (i > 0)
            node.indices = {static_cast<std::int32_t>(i - 1)};
        desc.nodes.push_back(node);
    }
    desc.sphere = {1, 2, 3, 4};
    desc.trailing = 0xC0FFEE;
    return desc;
}

// Copies the character's own tree into a std::map, so that a test can compare it whole with a
// literal, whatever order the tree is walked in.
std::map<unsigned int, unsigned int> MirrorMap(const ERCharacter& character)
{
    std::map<unsigned int, unsigned int> map;
    const auto& tree = character.GetMirrorMap();
    for (auto* node = tree.Head(); node; node = tree.Next(node))
        map[tree.GetKey(node)] = tree.GetValue(node);
    return map;
}

// In the map a key is a node's index and the value is its twin's index; a node without a twin is
// its own value.
struct MirrorRow
{
    const char* name;
    std::vector<std::string> nodes;
    std::map<unsigned int, unsigned int> map;
};

class CharacterMirror : public testing::TestWithParam<MirrorRow>
{
};

TEST_P(CharacterMirror, PairsLeftAndRightNames)
{
    auto character = LoadCharacterBytes(tavsdisc::WriteCharacter(Skeleton(GetParam().nodes)));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(MirrorMap(*character), GetParam().map);
    EXPECT_EQ(character->GetMirrorAxis(), 0);
}

// A pair has one entry, under its lower index: l_hand is node 3 and r_hand node 7, so {3, 7} is
// expected and key 7 is not. In LaterNameWins r_x is node 0 and l_x is both node 1 and node 2;
// node 0 pairs with 2, and neither l_x has a key of its own.
INSTANTIATE_TEST_SUITE_P(Table, CharacterMirror,
                         testing::Values(MirrorRow{"PairStoredOnceUnderTheFirst",
                                                   {"root", "a", "b", "l_hand", "c", "d", "e", "r_hand"},
                                                   {{0, 0}, {1, 1}, {2, 2}, {3, 7}, {4, 4}, {5, 5}, {6, 6}}},
                                         MirrorRow{"LeftAndRightWords", {"left_arm", "right_arm"}, {{0, 1}}},
                                         MirrorRow{"NoTwinMapsToItself", {"leftover", "spine"}, {{0, 0}, {1, 1}}},
                                         MirrorRow{"BarePrefix", {"l_", "r_"}, {{0, 1}}},
                                         MirrorRow{"PrefixesAreCaseSensitive", {"L_hand", "R_hand"}, {{0, 0}, {1, 1}}},
                                         MirrorRow{"LaterNameWins", {"r_x", "l_x", "l_x"}, {{0, 2}}},
                                         MirrorRow{"OneNode", {"root"}, {{0, 0}}}),
                         [](const testing::TestParamInfo<MirrorRow>& row) { return row.param.name; });

TEST(CharacterLoad, NodesSphereAndTrailingValue)
{
    CharacterDesc desc = Skeleton({"root", "spine", "head"});
    desc.nodes[1].flag = false;
    // Element 12 is row 3, column 0 of a matrix stored by rows (12 = 3 * 4 + 0), read back below
    // as m[3][0].
    desc.nodes[1].matrix1[12] = 7.0f;
    auto character = LoadCharacterBytes(tavsdisc::WriteCharacter(desc));
    ASSERT_NE(character, nullptr);
    ASSERT_EQ(character->GetNodeCount(), 3);
    const ECharacterNode* spine = character->GetNode(1);
    EXPECT_STREQ(spine->GetNodeName(), "spine");
    ASSERT_EQ(spine->mIndices.GetSize(), 1);
    EXPECT_EQ(spine->mIndices[0], 0);
    EXPECT_FLOAT_EQ(spine->mRestPosition.x, 1.0f);
    EXPECT_FALSE(spine->mFlag);
    EXPECT_FLOAT_EQ(spine->mMatrix1.m[3][0], 7.0f);
    EXPECT_TRUE(character->GetNode(2)->mFlag);
    // Three nodes have the indices 0 to 2, so 3 is the first index out of range and gives null.
    EXPECT_EQ(character->GetNode(3), nullptr);
    EXPECT_FLOAT_EQ(character->GetBoundSphere().radius, 4.0f);
    EXPECT_EQ(character->GetTrailingValue(), 0xC0FFEEu);
}

TEST(CharacterLoad, OldFormSkipsItsTextPrefix)
{
    // This form carries a text ahead of the node count; a loader that did not step over it would
    // take the text's characters for the count.
    auto character = LoadCharacterBytes(tavsdisc::WriteCharacterOldForm(Skeleton({"l_a", "r_a"}), "an old skeleton"));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetNodeCount(), 2);
    EXPECT_EQ(MirrorMap(*character), (std::map<unsigned int, unsigned int>{{0, 1}}));
}

TEST(CharacterLoad, DemoSkeletonCompiles)
{
    CharacterDesc desc;
    std::string error;
    // A line gives the name, the parent's index and the place, so l_arm hangs from node 0 at x =
    // -1.
    ASSERT_TRUE(
        tavsdisc::CompileCharacterText("node root -1 0 0 0\nnode l_arm 0 -1 0 0\nnode r_arm 0 1 0 0\n", desc, error))
        << error;
    // The arms rest at x = -1 and x = 1 on either side of the root, and the computed sphere just
    // reaches them.
    EXPECT_FLOAT_EQ(desc.sphere[3], 1.0f);
    auto character = LoadCharacterBytes(tavsdisc::WriteCharacter(desc));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(MirrorMap(*character), (std::map<unsigned int, unsigned int>{{0, 0}, {1, 2}}));
    // The parent is read from the node's first field, -1 for the root.
    EXPECT_EQ(character->GetNode(0)->GetParent(), -1);
    EXPECT_EQ(character->GetNode(1)->GetParent(), 0);
    EXPECT_EQ(character->GetNode(2)->GetParent(), 0);
    // The text has one node, so parent 3 names none and the compiler refuses it.
    EXPECT_FALSE(tavsdisc::CompileCharacterText("node a 3 0 0 0\n", desc, error));
}

// A node given its own axes is placed turned, at its rest place; the turn
// is the node's frame only, the pose's bind turn stays none.
TEST(CharacterLoad, RestAxesTurnTheNodesFrameAtItsPlace)
{
    CharacterDesc desc;
    std::string error;
    // The parent is 0 and the place (0, 0, 1.8). The three axes become rows 0 to 2 of the
    // placement in the order given, -x, z and y, and the place becomes row 3.
    ASSERT_TRUE(tavsdisc::CompileCharacterText("node root -1 0 0 0\nnode head 0 0 0 1.8 axes -x z y\n", desc, error))
        << error;
    auto character = LoadCharacterBytes(tavsdisc::WriteCharacter(desc));
    ASSERT_NE(character, nullptr);
    const ECharacterNode* head = character->GetNode(1);
    EXPECT_FALSE(head->IsPureTranslation());
    const EMat4 placement = head->BindPlacement();
    const auto row = [&](int r) { return EVec3(placement.m[r][0], placement.m[r][1], placement.m[r][2]); };
    EXPECT_EQ(row(0), EVec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(row(1), EVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(row(2), EVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(row(3), EVec3(0.0f, 0.0f, 1.8f));
    const EQuat bind = head->GetBindRotation();
    EXPECT_EQ(EVec3(bind.x, bind.y, bind.z), EVec3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(bind.w, 1.0f);
    EXPECT_TRUE(character->GetNode(0)->IsPureTranslation());
}

struct CorruptCharacter
{
    const char* name;
    tavsdisc::Bytes bytes;
    EReadCode why = EReadCode::kNone;
};

std::vector<CorruptCharacter> CorruptCharacters()
{
    std::vector<CorruptCharacter> cases;
    tavsdisc::Bytes plain = tavsdisc::WriteCharacter(Skeleton({"root", "spine"}));
    // Works on a copy of plain, so each patched case differs from a loadable stream in one
    // big-endian 32-bit value only.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        tavsdisc::Bytes bytes = plain;
        WriteU32BE(bytes.data() + at, value);
        return bytes;
    };
    cases.push_back({"NodeCount", patched(20, 0x01000000), EReadCode::kBadCount});
    // Read as a signed 32-bit count this is -1.
    cases.push_back({"NegativeNodeCount", patched(20, 0xFFFFFFFF), EReadCode::kBadCount});
    // The second node's index count, after the first node's 4-byte value.
    std::size_t firstNode = 4 + 4 + 12 + 16 + 1 + 128 + 5;
    // The header takes 20 bytes, the node count 4, the first node 170 (the last 5 are "root" and
    // its zero) and the second node's value 4, so the index count lies at byte 198.
    cases.push_back({"IndexCount", patched(20 + 4 + firstNode + 4, 0x40000000), EReadCode::kBadCount});
    // A version-9 header is read as the old form: its first byte is an
    // empty text, and the count that follows does not fit.
    cases.push_back({"VersionNine", patched(0, 9), EReadCode::kBadCount});
    tavsdisc::Bytes unterminated = tavsdisc::WriteCharacterPayload(Skeleton({"root"}));
    unterminated.resize(unterminated.size() - 20); // into the name
    cases.push_back(
        {"NameWithoutItsEnd", tavsdisc::MakeDataHeader(10, 0x43485243u, unterminated), EReadCode::kTruncated});
    // The 4-byte trailing value ends the stream; without its last three bytes only one is left to
    // read.
    tavsdisc::Bytes cut = plain;
    cut.resize(cut.size() - 3);
    cases.push_back({"NoTrailingValue", cut, EReadCode::kTruncated});
    return cases;
}

class RefusedCharacter : public testing::TestWithParam<CorruptCharacter>
{
};

TEST_P(RefusedCharacter, LoadsNothing)
{
    // The file and the character are made here by hand because both are looked at after the
    // refusal: the character must hold no nodes, and the file keeps the reason.
    MemoryFile file(GetParam().bytes);
    ResourcePtr<ERCharacter> character(new ERCharacter);
    EXPECT_FALSE(character->LoadCharacter(file, static_cast<unsigned int>(GetParam().bytes.size())));
    EXPECT_EQ(character->GetNodeCount(), 0);
    EXPECT_EQ(file.GetReason().GetCode(), GetParam().why) << file.GetReason().GetText();
}

// GoogleTest builds the cases while it registers the tests, before any of them runs. The name
// becomes part of the test's name, so it must be unique in the table and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedCharacter, testing::ValuesIn(CorruptCharacters()),
                         [](const testing::TestParamInfo<CorruptCharacter>& row) { return row.param.name; });

} // namespace
