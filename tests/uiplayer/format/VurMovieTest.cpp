/*
 * Turns small movie sources into two byte blocks, the image and the constant file, and checks both
 * what was written and what the readers make of it. The bytecode tests compare streams with hex
 * patterns or decode single instructions. The movie tests pass both blocks to CheckMovie or to
 * ResolvedMovie, whose Resolve fills the values, lists and labels that Unresolve drops again.
 * Offsets stored in the image count from its first byte, so a record is reached by reading one
 * offset after another. Broken input is made by changing a few bytes of a good movie, or by giving
 * the assembler a bad source.
 */
#include "uiplayer/format/VurMovie.h"
#include "foundation/io/ByteOrder.h"
#include "tools/disc/graphics/MovieAssembler.h"
#include "uiplayer/format/VurLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace vurformat;
using Bytes = std::vector<std::uint8_t>;

// A failed assembly is reported with EXPECT rather than ASSERT, because ASSERT cannot be used in a
// function that returns a value. The calling test therefore goes on with whatever the movie holds,
// and the assembler's error is in the test's output.
tavsdisc::AssembledMovie Assemble(const std::string& source)
{
    tavsdisc::AssembledMovie movie;
    std::string error;
    EXPECT_TRUE(tavsdisc::AssembleMovie(source, movie, error)) << error;
    return movie;
}

// The offset of the stream of the root's first control (an action).
std::uint32_t FirstStream(const Bytes& image)
{
    const std::uint32_t root = ReadU32BE(image.data() + kHeaderSize + 0) == kCharRoot ? kHeaderSize : 0;
    const std::uint32_t frame = ReadU32BE(image.data() + root + kMovieFrames);
    // Two reads are nested here: the frame gives the offset of its control table, and the table's
    // first word gives the offset of the control itself. The first control has to be an action,
    // since the next line reads a field of the action record without checking the type.
    const std::uint32_t control = ReadU32BE(image.data() + ReadU32BE(image.data() + frame + kFrameControls));
    return ReadU32BE(image.data() + control + kActionStream);
}

// "07 81 ?? 00": two hex digits a byte, "??" for a byte not compared.
::testing::AssertionResult Matches(const Bytes& image, std::uint32_t at, const std::string& pattern)
{
    std::string got;
    bool ok = true;
    std::size_t k = 0;
    // The step of 3 covers two digits and the space after them, and the condition comes down to i
    // < pattern.size(). For "07 81", five characters long, i takes 0 and 3 while k takes 0 and 1.
    for (std::size_t i = 0; i + 1 < pattern.size() + 1; i += 3, ++k)
    {
        const std::string want = pattern.substr(i, 2);
        char hex[4];
        std::snprintf(hex, sizeof(hex), "%02x", at + k < image.size() ? image[at + k] : 0);
        got += (got.empty() ? "" : " ") + std::string(hex);
        if (at + k >= image.size() || (want != "??" && want != hex))
            ok = false;
    }
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bytes at " << at << ": " << got << ", want " << pattern;
}

// Streams assembled at a known position (a stream starts on a multiple of
// 4, so each leading "stop" moves the next opcode one byte on).
TEST(VurBytecode, AssemblesTheOperandLayoutByteForByte)
{
    // In the first case stop takes offset 0 and opcode 0x81 offset 1. The operand must start on a
    // multiple of 4, so offsets 2 and 3 are filler, the value 5 fills 4 to 7, and the last 00 at 8
    // ends the stream. Opcodes with unaligned operands, such as 0xb7, have theirs directly behind
    // them.
    const struct
    {
        const char* name;
        const char* stream;
        // A branch counts from the end of its operand. In the backward case that end is offset 8
        // and the label is at 0, so the distance is -8, written ff ff ff f8. The forward case
        // skips one stop and holds 1. In the try case the lengths 1, 2 and 1 come first, and the
        // bodies follow later in the same order: 07, then 17 17, then 06.
        const char* bytes;
    } kCases[] = {
        {"aligned operand after remainder 1 skips two filler bytes", "stop\ngotoframe 5", "07 81 00 00 00 00 00 05 00"},
        {"aligned operand after remainder 2 skips one filler byte", "stop\nstop\ngotoframe 258",
         "07 07 81 00 00 00 01 02 00"},
        {"aligned operand after remainder 3 skips none", "stop\nstop\nstop\ngotoframe 258",
         "07 07 07 81 00 00 01 02 00"},
        {"aligned operand after remainder 0 skips three", "storeregister 2", "87 00 00 00 00 00 00 02 00"},
        {"dictionary word unaligned big-endian", "pushstringdictword 0x1234", "a3 12 34 00"},
        {"float unaligned big-endian", "stop\npushfloat 1.5", "07 b4 3f c0 00 00 00"},
        {"word unaligned big-endian", "pushword -2", "b6 ff fe 00"},
        {"dword unaligned big-endian", "stop\nstop\npushdword 0x01020304", "07 07 b7 01 02 03 04 00"},
        {"byte operands", "pushbyte -1\ndictcallfuncpop 7", "b5 ff b0 07 00"},
        {"with length", "with {\n  stop\n  stop\n}", "94 00 00 00 00 00 00 02 07 07 00"},
        {"branch distance from after the operand", "top:\nstop\nbranchiffalse top", "07 b8 00 00 ff ff ff f8 00"},
        {"forward branch", "branchalways out\nstop\nout:", "99 00 00 00 00 00 00 01 07 00"},
        {"try with catch into a register and finally",
         "try {\n  stop\n} catch r:3 {\n  pop\n  pop\n} finally {\n  play\n}",
         "8f 00 00 00 00 00 00 01 00 00 00 02 00 00 00 01 07 00 00 03 00 00 00 00 07 17 17 06 00"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The stream is wrapped as the only action of the only frame, which is where FirstStream
        // looks. The source does not write an end byte, so the 00 that closes each pattern comes
        // from the assembler.
        const auto movie = Assemble(std::string("frame\naction {\n") + c.stream + "\n}\n");
        EXPECT_TRUE(Matches(movie.image, FirstStream(movie.image), c.bytes));
    }
}

// The body length 0x0c covers the push alone: its opcode, three filler bytes, a count word and an
// offset word. The stream's end byte follows and is not counted. The body starts at offset 32 of
// the stream, a multiple of 4, which is why the push needs three filler bytes.
TEST(VurBytecode, AssemblesADefineFunction2RecordWithTwoParameters)
{
    const auto movie = Assemble("frame\naction {\n  stop\n  definefunction2 \"step\" (r1 x, y) preload 0x12 count 3 {\n"
                                "    push r:1\n  }\n}\n");
    const Bytes& image = movie.image;
    const std::uint32_t stream = FirstStream(image);
    // Opcode at remainder 1: two filler bytes, then the 28-byte record.
    ASSERT_TRUE(Matches(image, stream,
                        "07 8e 00 00 ?? ?? ?? ?? 00 00 00 02 00 03 00 12 ?? ?? ?? ?? 00 00 00 0c "
                        "98 76 54 32 12 34 56 78 96 00 00 00 00 00 00 01 ?? ?? ?? ?? 00"));
    // The record starts 4 bytes into the stream, after the stop, the opcode and two filler bytes.
    // Another instruction put before the function would move it.
    const std::uint8_t* record = image.data() + stream + 4;
    EXPECT_EQ(TextAt(image, ReadU32BE(record + kFunc2Name)), "step");
    const std::uint32_t params = ReadU32BE(record + kFunc2Params);
    // Only x is written with a register in the source. For y the assembler stores register 0, so 0
    // stands for a parameter without one.
    const struct
    {
        std::uint32_t reg;
        const char* name;
    } kParams[] = {{1, "x"}, {0, "y"}};
    for (std::uint32_t p = 0; p < 2; ++p)
    {
        EXPECT_EQ(ReadU32BE(image.data() + params + kParamSize * p + kParamRegister), kParams[p].reg);
        EXPECT_EQ(TextAt(image, ReadU32BE(image.data() + params + kParamSize * p + kParamName)), kParams[p].name);
    }
}

// Every record of the image and the constant file as the assembler lays it
// out, byte for byte ("??" an offset, whose target is checked by text).
TEST(VurMovie, LaysOutEveryRecordByteForByte)
{
    // The source has at least one of each record checked below. Characters 1 to 8 are numbered
    // without gaps, so that with the root at index 0 the character table has 9 entries. Changing a
    // value here means changing the matching row of bytes.
    const auto movie = Assemble("shape 1 bounds 0 0 2 4\nimage 2\nfont 3 \"F\" glyphs 1\nmorph 4 1 1\n"
                                "dyntext 5 bounds 0 0 8 8 font 3 size 12 colour 0x112233 align 2 multiline 1 wrap 1 "
                                "text \"t\" var \"v\"\n"
                                "statictext 6 bounds 0 0 1 1 matrix 1 0 0 1 0 0\n"
                                "run font 3 x 2 y 3 scale 0.5 colour 1 1 1 1 0 0 0 0 glyphs 1:40\n"
                                "sprite 7\nframe\nlabel \"L\"\nend\nimport 8 \"m\" \"s\"\nexport 7 \"e\"\n"
                                "frame\naction {\n  push \"s\", 1\n}\n"
                                "place 1 7 name \"n\" matrix 1 0 0 1 10 20 cxform 0xffffffff 0x01020304 ratio 0.5 "
                                "clipdepth 3 move\nevent 0x4 65 {\n}\nremove 9\ncolour 0x336699\ninitaction 7 {\n}\n");
    const Bytes& image = movie.image;
    auto at = [&](std::uint32_t record, std::uint32_t field) { return ReadU32BE(image.data() + record + field); };
    auto text = [&](std::uint32_t record, std::uint32_t field) {
        return std::string(TextAt(image, at(record, field)));
    };
    // The root's offset is read from the constant file's header, not from the image, but it is an
    // offset into the image like the others.
    const std::uint32_t root = ReadU32BE(movie.constants.data() + kConstRootOffset);
    auto character = [&](std::uint32_t j) { return at(at(root, kRootChars), 4 * j); };
    const std::uint32_t frame = at(root, kMovieFrames);
    // Controls keep the order of the source: action 0, place 1, remove 2, colour 3, initaction 4.
    // The event is no control of its own. It hangs on the place before it through that record's
    // clip actions, so the root frame counts 5 controls and not 6.
    auto control = [&](std::uint32_t k) { return at(at(frame, kFrameControls), 4 * k); };
    const std::uint32_t place = control(1);
    const std::uint32_t clip = at(place, kPlaceClipActions);
    const std::uint32_t run = at(character(6), kStaticRuns);
    const std::uint32_t sprite = character(7);
    const std::uint32_t spriteFrame = at(sprite, kMovieFrames);
    // Coordinates and scales are stored as float bits and counts as integers, so the place's 10
    // and 20 appear as 41 20 00 00 and 41 a0 00 00, while its depth 1 is 00 00 00 01. A glyph
    // entry packs two 16-bit halves: 1:40 becomes 00 01 00 28. The root's 0x280, 0x1e0 and 0x21
    // (640, 480 and 33) are values the assembler fills in, as the source sets none.
    const struct
    {
        const char* name;
        std::uint32_t at;
        const char* bytes;
    } kRecords[] = {
        {"header", 0, "54 41 56 53 56 55 52 00 3a 38 00 00 00 00 00 00"},
        {"root", root,
         "00 00 00 09 09 87 65 43 00 00 00 01 ?? ?? ?? ?? 00 00 00 00 00 00 00 09 ?? ?? ?? ?? 00 00 02 80 00 00 01 e0 "
         "00 00 00 21 00 00 00 01 ?? ?? ?? ?? 00 00 00 01 ?? ?? ?? ?? 00 00 00 00"},
        {"shape", character(1), "00 00 00 01 09 87 65 43 00 00 00 00 00 00 00 00 40 00 00 00 40 80 00 00 00 00 00 01"},
        {"image", character(2), "00 00 00 07 09 87 65 43 00 00 00 02"},
        {"font", character(3), "00 00 00 03 09 87 65 43 ?? ?? ?? ?? 00 00 00 01 ?? ?? ?? ??"},
        {"font glyphs", at(character(3), kFontGlyphs), "00 00 00 01"},
        {"morph", character(4), "00 00 00 08 09 87 65 43 00 00 00 01 00 00 00 01"},
        {"dynamic text", character(5),
         "00 00 00 02 09 87 65 43 00 00 00 00 00 00 00 00 41 00 00 00 41 00 00 00 00 00 00 03 00 00 00 02 00 11 22 33 "
         "41 40 00 00 00 00 00 00 00 00 00 01 00 00 00 01 ?? ?? ?? ?? ?? ?? ?? ??"},
        {"static text", character(6),
         "00 00 00 0a 09 87 65 43 00 00 00 00 00 00 00 00 3f 80 00 00 3f 80 00 00 3f 80 00 00 00 00 00 00 00 00 00 00 "
         "3f 80 00 00 00 00 00 00 00 00 00 00 00 00 00 01 ?? ?? ?? ??"},
        {"text run", run,
         "00 00 00 03 3f 80 00 00 3f 80 00 00 3f 80 00 00 3f 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "40 00 00 00 40 40 00 00 3f 00 00 00 00 00 00 01 ?? ?? ?? ??"},
        {"glyph entry", at(run, kRunGlyphs), "00 01 00 28"},
        {"sprite", sprite, "00 00 00 05 09 87 65 43 00 00 00 01 ?? ?? ?? ?? 00 00 00 00"},
        {"frame", spriteFrame, "00 00 00 01 ?? ?? ?? ??"},
        {"label", at(at(spriteFrame, kFrameControls), 0), "00 00 00 02 ?? ?? ?? ??"},
        {"root frame", frame, "00 00 00 05 ?? ?? ?? ??"},
        {"action", control(0), "00 00 00 01 ?? ?? ?? ??"},
        {"place", place,
         "00 00 00 03 00 00 00 bf 00 00 00 01 00 00 00 07 3f 80 00 00 00 00 00 00 00 00 00 00 3f 80 00 00 41 20 00 00 "
         "41 a0 00 00 ff ff ff ff 01 02 03 04 3f 00 00 00 ?? ?? ?? ?? 00 00 00 03 ?? ?? ?? ??"},
        {"clip actions", clip, "00 00 00 01 ?? ?? ?? ??"},
        {"clip event", at(clip, kClipEvents), "00 00 00 04 00 00 00 41 ?? ?? ?? ??"},
        {"remove", control(2), "00 00 00 04 00 00 00 09"},
        {"host colour", control(3), "00 00 00 05 00 33 66 99"},
        {"init action", control(4), "00 00 00 08 00 00 00 07 ?? ?? ?? ??"},
        {"import", at(root, kRootImports), "?? ?? ?? ?? ?? ?? ?? ?? 00 00 00 08 00 00 00 00"},
        {"export", at(root, kRootExports), "?? ?? ?? ?? 00 00 00 07"},
        {"push list", FirstStream(image), "96 00 00 00 00 00 00 02 ?? ?? ?? ?? 00"},
        {"push items", at(FirstStream(image) + 4, kItemListWords), "00 00 00 00 00 00 00 01"},
    };
    for (const auto& r : kRecords)
        EXPECT_TRUE(Matches(image, r.at, r.bytes)) << r.name;
    const struct
    {
        std::string got;
        const char* want;
    } kTexts[] = {{text(character(3), kFontName), "F"},
                  {text(character(5), kTextInitial), "t"},
                  {text(character(5), kTextVariable), "v"},
                  {text(at(root, kRootImports), kImportMovie), "m"},
                  {text(at(root, kRootImports), kImportSymbol), "s"},
                  {text(at(root, kRootExports), kExportName), "e"},
                  {text(place, kPlaceName), "n"},
                  {text(at(at(spriteFrame, kFrameControls), 0), kLabelText), "L"}};
    for (const auto& t : kTexts)
        EXPECT_EQ(t.got, t.want);
    // The constant file: its header, then the texts, then the items to its end.
    const Bytes& constants = movie.constants;
    EXPECT_TRUE(Matches(constants, 0,
                        "54 41 56 53 43 4f 4e 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 10 00 00 00 02 "
                        "00 00 00 24"));
    // The text "s" with its end byte starts at 0x20 and is padded to a multiple of 4, so the items
    // start at 0x24, the offset held in the header. The two items of 8 bytes, the string and the
    // integer 1, then end at 0x34, the size checked below.
    EXPECT_TRUE(Matches(constants, 0x20, "73 00 00 00 00 00 00 01 00 00 00 20 00 00 00 07 00 00 00 01"));
    EXPECT_EQ(constants.size(), 0x34u);
}

// The operand of an aligned opcode starts at the first multiple of 4 after the opcode's own byte.
// From 3 that is 4 with no filler, but from 4 it is 8, as the opcode itself takes up byte 4.
TEST(VurBytecode, DecodesTheAlignmentAtEveryRemainder)
{
    Bytes image(16, 0);
    const struct
    {
        std::uint32_t at;
        std::uint32_t operandAt;
    } kCases[] = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 8}};
    for (const auto& c : kCases)
    {
        // Clearing the image takes away the opcode of the case before, so each decoding sees one
        // opcode among zeros.
        std::fill(image.begin(), image.end(), 0);
        image[c.at] = kOpGotoFrame;
        Instruction in;
        std::string why;
        ASSERT_TRUE(DecodeInstruction(image, c.at, 16, in, why)) << why;
        EXPECT_EQ(in.operandAt, c.operandAt) << c.at;
        EXPECT_EQ(in.next, c.operandAt + 4) << c.at;
    }
    // The opcode left at 4 by the last case does not matter, since decoding starts at 5. The four
    // operand bytes are 6 to 9, which makes 10 the next position.
    image[5] = kOpPushDWord; // unaligned: right after the opcode
    Instruction in;
    std::string why;
    ASSERT_TRUE(DecodeInstruction(image, 5, 16, in, why));
    EXPECT_EQ(in.operandAt, 6u);
    EXPECT_EQ(in.next, 10u);
}

// With nothing but the end byte, a stream's start equals its end, which shows that end is the
// position of the end byte and not the one after it. The copies are compared with the assembler's
// output after Unresolve, so a change that either call left in the blocks would show.
TEST(VurMovie, AStreamOfOnlyItsEndByteTouchesNothing)
{
    const auto movie = Assemble("frame\naction {\n}\n");
    const Bytes image = movie.image;
    const Bytes constants = movie.constants;
    EXPECT_TRUE(Matches(image, FirstStream(image), "00"));
    ResolvedMovie resolved;
    std::string why;
    ASSERT_TRUE(resolved.Resolve(image, constants, why)) << why;
    EXPECT_EQ(resolved.Counter(), 0);
    EXPECT_TRUE(resolved.Values().empty());
    ASSERT_EQ(resolved.Movie().streams.size(), 1u);
    EXPECT_EQ(resolved.Movie().streams[0].start, resolved.Movie().streams[0].end);
    resolved.Unresolve();
    EXPECT_EQ(image, movie.image);
    EXPECT_EQ(constants, movie.constants);
}

// The two pushes name 12 constants, and Values holds 12 entries in the order of the source. The
// second "a" gets an entry of its own although the same text came earlier. The integer -3 is
// expected as ~2u, which is 0xfffffffd, its two's complement bits.
TEST(VurMovie, DecodesEveryItemTypeAndFloatZeroAsTheInteger0)
{
    const auto movie =
        Assemble("frame\naction {\n  push 0.0, -0.0, 1.5, \"a\", 7, -3, true, false, undefined, r:2, l:4\n"
                 "  push \"a\"\n}\n");
    ResolvedMovie resolved;
    std::string why;
    ASSERT_TRUE(resolved.Resolve(movie.image, movie.constants, why)) << why;
    const struct
    {
        std::uint32_t type;
        std::uint32_t word;
        const char* text;
    } kWant[] = {{kItemInteger, 0, ""},   {kItemInteger, 0, ""},   {kItemFloat, 0x3fc00000, ""}, {kItemString, 0, "a"},
                 {kItemInteger, 7, ""},   {kItemInteger, ~2u, ""}, {kItemBoolean, 1, ""},        {kItemBoolean, 0, ""},
                 {kItemUndefined, 0, ""}, {kItemRegister, 2, ""},  {kItemLookup, 4, ""},         {kItemString, 0, "a"}};
    ASSERT_EQ(resolved.Values().size(), std::size(kWant));
    EXPECT_EQ(resolved.Counter(), static_cast<std::int32_t>(std::size(kWant)));
    for (std::size_t k = 0; k < std::size(kWant); ++k)
    {
        const DecodedItem& item = resolved.Values()[k];
        EXPECT_EQ(item.type, kWant[k].type) << k;
        // For a string only the text is compared. The 0 given as its word in the table is a filler
        // and says nothing about what the decoder puts there.
        if (item.type != kItemString)
        {
            EXPECT_EQ(item.word, kWant[k].word) << k;
        }
        EXPECT_EQ(item.text, kWant[k].text) << k;
    }
    // The constant file holds -0.0 as its own bits: the decoding makes it 0.
    const std::uint32_t table = ReadU32BE(movie.constants.data() + kConstItemTableOffset);
    // Adding one kItemSize reaches item 1, the -0.0 that was pushed second. Its bits are the float
    // sign bit alone, so a test of the raw word against 0 would not recognise it as zero.
    EXPECT_EQ(ReadU32BE(movie.constants.data() + table + kItemSize + kItemValue), 0x80000000u);
}

TEST(VurMovie, TheScriptVersionIsTheDigitAfterAColonElse6)
{
    auto movie = Assemble("movie version 8\nframe\n");
    EXPECT_EQ(ScriptVersion(movie.image), 8);
    // Only the mark changes, and the digit 8 after it stays. The result of 6 therefore comes from
    // the missing colon, and CheckMovie still accepts such a header.
    movie.image[kHeaderVersionMark] = ';';
    EXPECT_EQ(ScriptVersion(movie.image), 6);
    CheckedMovie checked;
    std::string why;
    ASSERT_TRUE(CheckMovie(movie.image, movie.constants, checked, why)) << why;
    EXPECT_EQ(checked.scriptVersion, 6);
}

// The assembler numbers the constants in the walk's order: the root's
// streams, then each character's by index, frames, controls, clip events.
TEST(VurMovie, ConstantsAreNumberedInWalkOrder)
{
    // The source is written out of walk order on purpose of the check: "sprite" comes first in the
    // text but is numbered last. The root's frame action and its initaction come first, then
    // sprite 2 with "event", then sprite 3, because characters are taken by index and not by their
    // place in the source.
    const auto movie = Assemble("shape 1\nsprite 3\nframe\naction {\n  push \"sprite\"\n}\nend\n"
                                "sprite 2\nframe\nplace 1 1\nevent 1 0 {\n  push \"event\"\n}\nend\n"
                                "frame\naction {\n  push \"root\", \"root2\"\n}\ninitaction 2 {\n  push \"init\"\n}\n");
    ResolvedMovie resolved;
    std::string why;
    ASSERT_TRUE(resolved.Resolve(movie.image, movie.constants, why)) << why;
    const char* kOrder[] = {"root", "root2", "init", "event", "sprite"};
    ASSERT_EQ(resolved.Values().size(), std::size(kOrder));
    for (std::size_t k = 0; k < std::size(kOrder); ++k)
    {
        EXPECT_EQ(resolved.Movie().itemNumbers[k], k);
        EXPECT_EQ(resolved.Values()[k].text, kOrder[k]) << k;
    }
    // There are five constants but four lists, as "root" and "root2" belong to one push. A list is
    // looked up by its position in the image, kept in its at field.
    ASSERT_EQ(resolved.Movie().lists.size(), 4u);
    const auto root = resolved.ListValues(resolved.Movie().lists[0].at);
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root[1].text, "root2");
    // Offset 4 lies inside the header, where no push can be. An unknown position gives an empty
    // result and not a failure.
    EXPECT_TRUE(resolved.ListValues(4).empty());
}

// Frames count from 0. "Start" names frame 0 and "START" frame 2, and as letter case is ignored
// the later one wins, so "start" gives 2. Each movie has its own labels: "top" belongs to the
// root, character 0, and is not found in sprite 1. Once unresolved, the lookup gives -1 for a
// label it found before.
TEST(VurMovie, LabelsFindTheirFramesWithoutLetterCaseAndTheLastWins)
{
    const auto movie = Assemble("sprite 1\nframe\nlabel \"Start\"\nframe\nframe\nlabel \"START\"\nlabel \"end\"\nend\n"
                                "frame\nlabel \"top\"\n");
    ResolvedMovie resolved;
    std::string why;
    ASSERT_TRUE(resolved.Resolve(movie.image, movie.constants, why)) << why;
    EXPECT_EQ(resolved.FrameOfLabel(1, "start"), 2);
    EXPECT_EQ(resolved.FrameOfLabel(1, "End"), 2);
    EXPECT_EQ(resolved.FrameOfLabel(1, "top"), -1);
    EXPECT_EQ(resolved.FrameOfLabel(0, "TOP"), 0);
    resolved.Unresolve();
    EXPECT_EQ(resolved.FrameOfLabel(0, "top"), -1);
}

// The demo movie's parts, as the assembler laid them out.
TEST(VurMovie, ResolvesAMovieOfEveryCharacterTypeAndLeavesBothBlocks)
{
    const auto movie = Assemble("shape 1 bounds 0 0 4 4\nimage 2\nfont 3 \"Sans\" glyphs 1 1\nmorph 4 1 1\n"
                                "dyntext 5 bounds 0 0 9 9 font 3 text \"0\" var \"score\"\n"
                                "statictext 6 bounds 0 0 9 9\nrun font 3 glyphs 0:20 1:40\n"
                                "sprite 7\nframe\nlabel \"a\"\nframe\nframe\nend\n"
                                "import 8 \"shared\" \"button\"\nexport 7 \"__Packages.Marker\"\n"
                                "frame\ncolour 0x336699\nplace 1 7 name \"m\"\nremove 1\n"
                                "action {\n  definefunction f (a) {\n    push \"a\"\n  }\n}\n");
    const Bytes image = movie.image;
    const Bytes constants = movie.constants;
    ResolvedMovie resolved;
    std::string why;
    // The second pass resolves the same object again. If Unresolve left an import, an export or a
    // character behind, the counts of the second pass would differ from those of the first.
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE(resolved.Resolve(image, constants, why)) << why;
        EXPECT_EQ(resolved.Movie().characters.size(), 9u);
        // An imported character keeps its index in the table but has no record in this image, so
        // its offset is 0. Code that walks the characters has to expect that, as offset 0 is the
        // header.
        EXPECT_EQ(resolved.Movie().characters[8], 0u); // imported
        EXPECT_EQ(resolved.importSlots.size(), 1u);
        EXPECT_EQ(resolved.exportRun.size(), 1u);
        EXPECT_EQ(resolved.FrameOfLabel(7, "a"), 0);
        resolved.Unresolve();
        EXPECT_EQ(image, movie.image);
        EXPECT_EQ(constants, movie.constants);
    }
}

// Hand-broken movies: each refused with its numbers, nothing read outside
// (the sanitizer build runs the same table).
TEST(VurMovie, RefusesBrokenImagesWithTheirNumbers)
{
    const auto base = Assemble("sprite 1\nframe\nend\nframe\naction {\n  push 1, 2, 3, 4, 5, 6, 7, 8\n"
                               "  definefunction f () {\n    stop\n    play\n  }\n  stop\n}\nplace 1 1\n");
    CheckedMovie checked;
    std::string why;
    ASSERT_TRUE(CheckMovie(base.image, base.constants, checked, why)) << why;
    ASSERT_EQ(checked.itemCount, 8u);
    const std::uint32_t root = kHeaderSize;
    const std::uint32_t stream = FirstStream(base.image);
    const std::uint32_t words = checked.lists[0].words;
    // The push takes 12 bytes: opcode, three filler bytes, count and offset. The function's opcode
    // and its three filler bytes take 4 more, and the record follows. The body holds stop and
    // play, so body + 2 is the outer stop, which the 0xc0 case overwrites.
    const std::uint32_t body = stream + 12 + 4 + kFuncSize; // push, the filler, the function record
    const std::uint32_t frame = ReadU32BE(base.image.data() + root + kMovieFrames);
    const std::uint32_t place =
        ReadU32BE(base.image.data() + ReadU32BE(base.image.data() + frame + kFrameControls) + 4);
    // Checks the sum above before it is used: the body has to begin with stop, 0x07. If the layout
    // changes, the test ends here and does not go on to break the wrong bytes.
    ASSERT_EQ(base.image[body], 0x07);
    struct Case
    {
        const char* name;
        std::function<void(Bytes&, Bytes&)> breakIt;
        const char* reason;
    };
    // Writes a word with its high byte first, as ReadU32BE reads it: k = 0 shifts by 24 and k = 3
    // by 0.
    auto word = [](Bytes& b, std::uint32_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
    };
    // Most cases change a single field, so the reason can be tied to it. Items count from 0, so
    // with 8 of them the number 9 is out of range, and the word changed is the list's last, index
    // 7. The type case writes to the fourth item, 8 bytes being the size of one. Each reason is
    // searched for inside the message and may be just a part of it.
    const Case kCases[] = {
        {"offset past the end", [&](Bytes& i, Bytes&) { word(i, root + kRootChars, 0x00100000); },
         "character table of 2 entries (offset at 0x28) at 0x100000 (8 bytes) runs past the image's end"},
        {"count 0x7FFFFFFF", [&](Bytes& i, Bytes&) { word(i, root + kMovieFrameCount, 0x7FFFFFFF); },
         "character 0's frames of 2147483647 entries"},
        {"item 9 of 8", [&](Bytes& i, Bytes&) { word(i, words + 4 * 7, 9); }, "word 7 names item 9 of 8"},
        {"item type outside the table", [&](Bytes&, Bytes& c) { word(c, checked.itemTable + 8 * 3, 2); },
         "has type 2, not 1 or 3 to 8"},
        {"opcode 0xc0", [&](Bytes& i, Bytes&) { i[stream + 12 + 4 + kFuncSize + 2] = 0xc0; }, "opcode 0xc0 at"},
        {"body with a 0 byte", [&](Bytes& i, Bytes&) { i[body + 1] = 0; }, "holds opcode 0 at"},
        {"body past its stream", [&](Bytes& i, Bytes&) { word(i, stream + 16 + kFuncBodyLength, 0x1000); },
         "the body of opcode 0x9b"},
        {"missing end byte",
         [&](Bytes& i, Bytes&) {
             // The fill runs to the image's end because a 0 byte is what ends a stream. If only
             // the stream's own end byte were replaced, a 0 in a later record could be taken for
             // it.
             for (std::uint32_t k = stream; k < i.size(); ++k)
                 i[k] = 0x07;
         },
         "has no end byte before the image's end"},
        {"character index outside the table", [&](Bytes& i, Bytes&) { word(i, place + kPlaceCharacter, 5); },
         "names character 5 of a table of 2"},
        {"root not a root movie", [&](Bytes& i, Bytes&) { word(i, root + kCharType, 5); }, "has type 5, not 9"},
        {"marker gone", [&](Bytes& i, Bytes&) { word(i, root + kCharOwner, 0); }, "owner word 0x0, not 0x9876543"},
        {"constant file cut short", [&](Bytes&, Bytes& c) { c.resize(12); }, "constant file of 12 bytes"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Each case works on fresh copies and a fresh ResolvedMovie, so the damage of one case
        // cannot cause the refusal of the next.
        Bytes image = base.image;
        Bytes constants = base.constants;
        c.breakIt(image, constants);
        ResolvedMovie resolved;
        EXPECT_FALSE(resolved.Resolve(image, constants, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_FALSE(resolved.IsResolved());
        EXPECT_TRUE(resolved.Values().empty());
    }
}

// The cycle is refused by the assembler, so no image comes of it. The message names the sprite
// where the walk began and the one that closes the circle: 1 places 2, 2 places 3, and 3 places 1.
// The other two movies assemble well and are broken afterwards, so there it is CheckMovie that
// refuses.
TEST(VurMovie, RefusesACycleOfSpritesAndARecordReachedTwice)
{
    tavsdisc::AssembledMovie cycle;
    std::string why;
    EXPECT_FALSE(tavsdisc::AssembleMovie(
        "sprite 1\nframe\nplace 1 2\nend\nsprite 2\nframe\nplace 1 3\nend\nsprite 3\nframe\nplace 1 1\nend\n", cycle,
        why));
    EXPECT_NE(why.find("sprite 1 places itself through sprite 3"), std::string::npos) << why;
    CheckedMovie checked;

    auto shared = Assemble("shape 1\nshape 2\nframe\n");
    const std::uint32_t table = ReadU32BE(shared.image.data() + kHeaderSize + kRootChars);
    // Entries are 4 bytes, so this copies entry 1 over entry 2 and both indices lead to the same
    // shape. The error names character 2, the index at which the record is met again.
    std::memcpy(shared.image.data() + table + 8, shared.image.data() + table + 4, 4);
    EXPECT_FALSE(CheckMovie(shared.image, shared.constants, checked, why));
    EXPECT_NE(why.find("character 2 at"), std::string::npos) << why;
    EXPECT_NE(why.find("is reached a second time"), std::string::npos) << why;

    // The root under a second index would have its frames walked twice.
    auto twice = Assemble("shape 1\nframe\n");
    const std::uint32_t rootTable = ReadU32BE(twice.image.data() + kHeaderSize + kRootChars);
    // Entry 0 of the table is the root itself, at 0x10 right after the header. Copying it over
    // entry 1 makes the shape's index lead back to the root.
    std::memcpy(twice.image.data() + rootTable + 4, twice.image.data() + rootTable, 4);
    EXPECT_FALSE(CheckMovie(twice.image, twice.constants, checked, why));
    EXPECT_NE(why.find("character 1 at 0x10 is reached a second time"), std::string::npos) << why;
}

TEST(MovieAssembler, NamesTheLineOfASourceError)
{
    const struct
    {
        const char* source;
        const char* error;
    } kCases[] = {
        {"frame\naction {\n  bogus\n}\n", "line 3: unknown instruction \"bogus\""},
        {"frame\naction {\n  branchiftrue nowhere\n}\n", "line 3: no label \"nowhere\""},
        {"label \"x\"\n", "line 1: label before the first frame"},
        {"sprite 1\nframe\n", "line 1: the sprite is not closed"},
        {"frame\naction {\n  stop\n", "line 2: the action stream is not closed"},
        {"shape 1\nshape 1\n", "line 2: character 1 is defined twice"},
        {"frame\naction {\n  push 1x\n}\n", "line 3: unknown constant \"1x\""},
        {"frame\naction {\n  with {\n  stop\n}\n", "line 2: the action stream is not closed"},
        {"frame\naction {\n  op 0x96\n}\n", "line 3: op wants an opcode without an operand"},
        {"frame\naction {\n  op 0xc0\n}\n", "line 3: op wants an opcode without an operand, 0x01 to 0xb8"},
        {"frame\nevent 1 0 {\n}\n", "line 2: an event follows its place"},
        {"run font 1\n", "line 1: a run follows its static text"},
        {"frame\nlabel \"open\n", "line 2: a text without its closing quote"},
    };
    for (const auto& c : kCases)
    {
        tavsdisc::AssembledMovie movie;
        std::string error;
        EXPECT_FALSE(tavsdisc::AssembleMovie(c.source, movie, error)) << c.source;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the error begins with the wanted text. Anything may follow it, which is why the 0x96
        // case can leave out the range.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " gave: " << error;
    }
}

} // namespace
