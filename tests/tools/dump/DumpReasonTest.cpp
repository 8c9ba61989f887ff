// The dumper on a damaged file of each kind prints why the reader refused it,
// with the numbers involved and where.
#include "engine/resource/EResourceFormats.h"
#include "foundation/io/ByteOrder.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/graphics/AnimWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"
#include "tools/disc/graphics/FontWriter.h"
#include "tools/disc/graphics/ModelWriter.h"
#include "tools/disc/graphics/ShaderWriter.h"
#include "tools/disc/media/AmbientScoreWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <unistd.h>

namespace
{

using tavsdisc::Bytes;

// One damaged file and the text the dumper must print for it. The name ends up in the test's name
// and the temporary file's, so it must be unique and made of letters, digits or underscores.
struct DamagedCase
{
    const char* name;
    const char* kind; // the dumper's command
    Bytes bytes;
    const char* reason;
};

// Takes the bytes by value, so the caller's copy stays whole, and overwrites four of them, most
// significant byte first. The four bytes from `at` must already exist: nothing is inserted and the
// size stays the same.
Bytes Patched(Bytes bytes, std::size_t at, std::uint32_t value)
{
    WriteU32BE(bytes.data() + at, value);
    return bytes;
}

// The writer counts two passes itself; the count is then raised to 9 while the passes stay two, so
// the reader finds fewer than announced.
Bytes TwoPassShader()
{
    tavsdisc::ShaderSource shader;
    shader.passes.resize(2);
    Bytes file = tavsdisc::MakeShaderFile(shader);
    file[20] = 9; // the pass count, first byte of the payload
    return file;
}

Bytes TwoNodeSkeleton()
{
    tavsdisc::CharacterDesc desc;
    for (const char* name : {"root", "spine"})
    {
        tavsdisc::CharacterNode node;
        node.name = name;
        desc.nodes.push_back(node);
    }
    desc.nodes[1].indices = {0};
    // Byte 20 is where the payload starts. The word goes in as 01 00 00 00, which reads as
    // 16777216 nodes.
    return Patched(tavsdisc::WriteCharacter(desc), 20, 0x01000000);
}

Bytes OneGlyphFont()
{
    tavsdisc::FontDesc desc;
    tavsdisc::FontSizeDesc size;
    size.nominal = 12;
    size.cellHeight = 10;
    size.glyphs = {{'A', 0, 12, 0, 0}};
    size.pages = {{0, 64, 64}};
    desc.sizes.push_back(size);
    // The first size's glyph count, after its table's 237 buckets.
    Bytes bytes = tavsdisc::WriteFont(desc);
    // Two words, most significant byte first: 237 buckets (0xED) and one glyph. Searching for the
    // pair spares the test a fixed offset for the table.
    const unsigned char table[8] = {0, 0, 0, 0xED, 0, 0, 0, 1};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(table), std::end(table));
    EXPECT_NE(at, bytes.end());
    // Four bytes past the match lies the glyph count. 0x10000000 is the 268435456 the refusal
    // names.
    return Patched(bytes, static_cast<std::size_t>(at - bytes.begin()) + 4, 0x10000000);
}

// An index of one folder whose second block offset points back into the
// block table.
Bytes IndexWithAnOffsetInsideItsTable()
{
    tavsdisc::BuiltFolder built;
    std::string error;
    EXPECT_TRUE(tavsdisc::BuildFolder(tavsdisc::Folder{"binaries", {{10, {1}}, {20, {2}}}}, built, error));
    Bytes index;
    EXPECT_TRUE(tavsdisc::BuildIndexFile({{"binaries", built.indexBlock}}, index, error));
    // The word at 8 is the second block offset. The expected message gives 16..53 as the range,
    // and 12 lies below it.
    return Patched(index, 8, 12);
}

// A score whose name claims 5000 bytes although 15 are present. The length word sits at 12 = 0xC,
// behind three four-byte values.
Bytes ScoreWithALongName()
{
    tavsdisc::AmbientScoreSource score;
    score.name = "rain";
    // The name's length, after the three values.
    return Patched(tavsdisc::AmbientScoreData(score), 12, 5000);
}

Bytes MovieOfAnotherKind()
{
    // The refusal is about the first four bytes, M, O, V and 0, printed as 4d4f5600, so the rest
    // may stay zero.
    Bytes movie(64, 0);
    movie[0] = 'M';
    movie[1] = 'O';
    movie[2] = 'V';
    return movie;
}

// An animation without any frames a second.
Bytes StillAnimation()
{
    tavsdisc::AnimImage image;
    image.def.fps = 0.0f;
    return tavsdisc::WriteAnim(image);
}

// Test names carry the case; the bytes are not worth printing.
void PrintTo(const DamagedCase& row, std::ostream* out)
{
    *out << row.name;
}

std::vector<DamagedCase> DamagedFiles()
{
    // Several payload faults are told at 0x14 = 20, right behind the data header. The model's
    // count is patched at 20 + 61 = 81 and ends at 85 = 0x55, the offset told. The waypoints file
    // stores its count least significant byte first, as 3, 0, 0, 0; after those 4 of its 30 bytes
    // 26 remain, and three records of 22 need 66.
    return {
        {"Shader", "shader", TwoPassShader(), "shader: 9 passes announced, 2 present at offset 0x14"},
        {"ShaderOfAnotherKind", "shader", tavsdisc::MakeDataHeader(12, EFormats::kTextures.magic, Bytes(40, 0)),
         "data header: magic 5458464c, 53484452 expected at offset 0x4"},
        {"Texture", "texture",
         tavsdisc::MakeDataHeader(EFormats::kTextures.maxVersion, EFormats::kTextures.magic, Bytes(10, 0)),
         "texture: 32 definition bytes wanted, 10 present at offset 0x14"},
        {"UiMovie", "flash",
         tavsdisc::MakeDataHeader(EFormats::kFlashes.maxVersion, EFormats::kFlashes.magic, Bytes(12, 'x')),
         "UI movie: no archive directory that fits 12 bytes (header of 0) at offset 0x14"},
        {"Model", "model", Patched(tavsdisc::WriteModel(tavsdisc::ModelDesc{}), 20 + 61, 1000),
         "model: 1000 dummies announced, room for 23 at offset 0x55"},
        {"Font", "font", OneGlyphFont(), "font: 268435456 glyphs announced"},
        {"Skeleton", "character", TwoNodeSkeleton(), "skeleton: 16777216 nodes announced, room for "},
        {"Animation", "anim", StillAnimation(), "animation: fps 0.0, a finite number above 0 expected at offset 0x44"},
        {"NoteTracks", "notetracks", Patched(tavsdisc::WriteNoteTracks({{1, 1, "a"}}), 20, 1000),
         "note track: 1000 notes announced (13 bytes at least each), 14 bytes left at offset 0x14"},
        {"Index", "index", IndexWithAnOffsetInsideItsTable(),
         "index: block offset 1 is 12, outside 16..53 at offset 0x8"},
        {"AmbientScore", "ambientscore", ScoreWithALongName(),
         "ambient score: a name of 5000 bytes announced, 15 present at offset 0xC"},
        {"Movie", "movie", MovieOfAnotherKind(), "movie: magic 4d4f5600, no \"THP\" magic at offset 0x0"},
        // Three waypoints announced in 30 bytes.
        {"Waypoints", "waypoints",
         Bytes{3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "waypoints: the waypoint records at offset 4: 66 bytes needed, 26 remain"},
    };
}

class DamagedFile : public testing::TestWithParam<DamagedCase>
{
};

// The dumper's output and error with `arguments`; `failed` tells whether it
// answered a failure.
std::string RunDump(const std::string& arguments, bool& failed)
{
    // popen reads standard output alone, so the error stream is folded into it; a reason printed
    // there would be missed otherwise.
    std::string command = std::string(TAVS_DUMP) + " " + arguments + " 2>&1";
    std::string output;
    failed = false;
    // If the pipe can't be opened, the output stays empty and `failed` false, which the callers'
    // checks then report.
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[512];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            output += buffer;
        // pclose gives the wait status, which is 0 only for an exit with code 0; ending by a
        // signal counts as a failure too.
        failed = pclose(pipe) != 0;
    }
    return output;
}

TEST_P(DamagedFile, DumperPrintsTheReason)
{
    // The process number and the case name keep test processes that run side by side from sharing
    // a file.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("tavs-dump-reason-" + std::to_string(getpid()) + "-" + GetParam().name);
    {
        // The inner block closes the stream, so the bytes are written out before the dumper opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(GetParam().bytes.data()),
                  static_cast<std::streamsize>(GetParam().bytes.size()));
    }
    bool failed = false;
    std::string output = RunDump(GetParam().kind + std::string(" ") + path.string(), failed);
    EXPECT_TRUE(failed) << "a damaged file is a failure";
    // The EXPECT above doesn't return, so the file is removed after a failure as well.
    std::filesystem::remove(path);
    EXPECT_NE(output.find(GetParam().reason), std::string::npos) << output;
}

TEST(DamagedTable, DumperPrintsWhyTheImageIsRefused)
{
    std::filesystem::path disc =
        std::filesystem::temp_directory_path() / ("tavs-dump-reason-" + std::to_string(getpid()) + "-table");
    // A directory whose size word says 20 instead of 24.
    tavsdisc::Folder tables{"quickdatas", {{tavsdisc::ResourceId("tuning"), Patched(Bytes(48, 0), 0, 20)}}};
    // Eight bytes are fewer than the 20 a data header takes, so this resource fails at its header.
    tavsdisc::Folder binaries{"binaries", {{tavsdisc::ResourceId("compact"), Bytes(8, 1)}}};
    std::string error;
    ASSERT_TRUE(tavsdisc::WriteDisc(tavsdisc::Disc{{tables, binaries}, {}}, disc, error)) << error;
    bool failed = false;
    std::string output = RunDump("table " + disc.string() + " quickdatas tuning", failed);
    EXPECT_TRUE(failed);
    EXPECT_NE(output.find("tuning is no valid table image: table image: a directory of 20 bytes, 24 expected"),
              std::string::npos)
        << output;
    output = RunDump("table " + disc.string() + " binaries compact", failed);
    std::filesystem::remove_all(disc);
    EXPECT_TRUE(failed);
    EXPECT_NE(output.find("compact is no binary resource: data header:"), std::string::npos) << output;
}

TEST(DamagedArchive, DumperPrintsWhereAResourceRunsPastIt)
{
    std::filesystem::path disc =
        std::filesystem::temp_directory_path() / ("tavs-dump-reason-" + std::to_string(getpid()) + "-archive");
    tavsdisc::Folder folder{"binaries", {{tavsdisc::ResourceId("one"), Bytes(40, 7)}}};
    std::string error;
    ASSERT_TRUE(tavsdisc::WriteDisc(tavsdisc::Disc{{folder}, {}}, disc, error)) << error;
    // The cut comes after writing, so the index still gives the resource as 40 bytes from 0 while
    // the archive ends at 30.
    std::filesystem::resize_file(disc / "DATA" / "BINARIES.ARC", 30);
    bool failed = false;
    std::string output = RunDump("archive " + disc.string() + " binaries", failed);
    std::filesystem::remove_all(disc);
    EXPECT_TRUE(failed);
    EXPECT_NE(output.find("past the end of the archive (0 + 40 bytes, the archive has 30)"), std::string::npos)
        << output;
}

// Each row becomes a test of its own, named after its case, as in
// Kinds/DamagedFile.DumperPrintsTheReason/Font, so one kind can be run alone.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, testing::ValuesIn(DamagedFiles()),
                         [](const testing::TestParamInfo<DamagedCase>& row) { return std::string(row.param.name); });

} // namespace
