// Every host program, run as built: a folder where a file belongs, a missing
// file, an empty one, a wrong number, an option where a value belongs and a
// request for help each give a message on the stream a user looks at and an
// exit code a script can rely on, and none of them ends the program by a
// signal.
#include "tests/support/ProgramRun.h"

#include <cctype>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The programs by the names the rows use. TAVS_TEST_BUILD_DIR, when set,
// runs the programs of another build folder of the same layout.
std::string ProgramPath(const std::string& name)
{
    // The paths are compiled in from the build. A name that is not listed makes at() throw, so a
    // misspelt row fails and starts nothing.
    static const std::map<std::string, std::string> kPrograms = {
        {"tavs", TAVS_PROGRAM_TAVS},
        {"tavs-dump", TAVS_PROGRAM_DUMP},
        {"tavs-chunk", TAVS_PROGRAM_CHUNK},
        {"tavs-audio", TAVS_PROGRAM_AUDIO},
        {"tavs-movie", TAVS_PROGRAM_MOVIE},
        {"tavs-disc", TAVS_PROGRAM_DISC},
        {"tavs-fuzz-seeds", TAVS_PROGRAM_SEEDS},
    };
    std::string path = kPrograms.at(name);
    const char* other = std::getenv("TAVS_TEST_BUILD_DIR");
    const std::string build = TAVS_BUILD_DIR;
    // Only a path below this build's folder moves, and the part after the folder stays: with the
    // build in /b/one and the variable at /b/two, /b/one/tools/x becomes /b/two/tools/x. An empty
    // variable counts as unset.
    if (other && *other && path.compare(0, build.size(), build) == 0)
        path = other + path.substr(build.size());
    return path;
}

using runtest::Outcome;

// args[0] is a program's name from the table in ProgramPath, so args must not be empty. It is
// swapped for the path, the other words pass through as they are, and the program runs with dir as
// its working folder.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& dir)
{
    std::vector<std::string> words = args;
    words[0] = ProgramPath(args[0]);
    return runtest::Spawn(words, dir);
}

enum class Stream
{
    kOut,
    kErr
};

// One run of one program and what it must answer. Rows are built before the fixture folder exists,
// so paths stand in them as placeholders that Expand fills in when the test runs.
struct Row
{
    // Becomes part of the test's name, so it holds only letters, digits and underscores and is
    // unique within its table. The pointer is kept, not the text, so the text must live as long as
    // the tests.
    const char* name;
    // "{dir}": the fixture folder, "{disc}": a disc built from "{content}",
    // the content folder
    std::vector<std::string> args;
    int status;
    Stream stream;
    const char* text; // the message looked for on `stream`
};

// googletest prints a parameter through this; without it a failed row would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.name;
}

// Runs one row per test against fixtures that the rows of a suite share. SetUpTestSuite makes
// them, Expand puts their paths into the arguments and TearDownTestSuite removes them. googletest
// treats each instantiation below as a suite of its own, so every table starts with a new folder.
class Programs : public testing::TestWithParam<Row>
{
public:
    // One folder for the whole suite.
    static void SetUpTestSuite()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        sDir = fs::temp_directory_path() / ("tavs-programs-" + std::to_string(getpid()));
        fs::remove_all(sDir);
        fs::create_directories(sDir / "folder");
        // A folder takes the place of the index file, so programs that are given a proper-looking
        // disc fail at opening its index.
        fs::create_directories(sDir / "folderdisc" / "DATA" / "INDEX.IND");
        // A content folder that has towns but no default.town, for the row where the disc builder
        // refuses it.
        fs::create_directories(sDir / "townless" / "towns");
        // The unnamed stream creates the file and closes it at the end of the statement, so it is
        // complete before a program opens it.
        std::ofstream(sDir / "empty");
        // These are 11 bytes, a number the rows rely on: the geometry refusal names it, and offset
        // 0x100 lies past it.
        std::ofstream(sDir / "text.txt") << "not a save\n";
        std::string error;
        // A real disc built from the demo content, for the rows that need one that reads. An empty
        // path means that the build failed, and error says why.
        sDisc = runtest::DemoDisc(ProgramPath("tavs-disc"), TAVS_CONTENT_DIR, error);
        ASSERT_FALSE(sDisc.empty()) << error;
        // An existing chunk file, used by rows that add to it, remove from it or try to create it
        // a second time.
        Outcome chunk = RunProgram({"tavs-chunk", "create", (sDir / "c.chk").string()}, sDir);
        ASSERT_EQ(chunk.status, 0) << chunk.err;
        // The disc's index beside a movie archive cut short.
        fs::create_directories(sDir / "shortmovies" / "DATA");
        fs::copy_file(sDisc / "DATA" / "INDEX.IND", sDir / "shortmovies" / "DATA" / "INDEX.IND");
        // The index still describes the full movie archive, but the archive now has 3 bytes, so
        // its entries point past the end. The matching row expects that size in the message.
        std::ofstream(sDir / "shortmovies" / "DATA" / "MOVIES.ARC") << "cut";
    }
    static void TearDownTestSuite() { fs::remove_all(sDir); }

    // Replaces the placeholders in each word: "{disc}/DATA/INDEX.IND" becomes the path of the
    // index on the demo disc. The test passes the expected message through here as well, since
    // messages name the same paths.
    static std::vector<std::string> Expand(const std::vector<std::string>& args)
    {
        std::vector<std::string> out;
        for (std::string arg : args)
        {
            // The search starts over after every replacement, so a word may hold the same
            // placeholder more than once.
            for (const auto& [key, value] : {std::pair<std::string, std::string>{"{dir}", sDir.string()},
                                             {"{disc}", sDisc.string()},
                                             {"{content}", TAVS_CONTENT_DIR}})
                for (std::size_t at; (at = arg.find(key)) != std::string::npos;)
                    arg.replace(at, key.size(), value);
            out.push_back(arg);
        }
        return out;
    }

    // Static because googletest makes a new fixture object for each row, while the folder and the
    // disc outlive them all.
    static fs::path sDir;
    static fs::path sDisc;
};

fs::path Programs::sDir;
fs::path Programs::sDisc;

TEST_P(Programs, AnswerWithAMessageAndAnExitCode)
{
    const Row& row = GetParam();
    Outcome outcome = RunProgram(Expand(row.args), sDir);
    // Stops here when a signal ended the program, because there is then no exit code to compare.
    ASSERT_FALSE(outcome.signalled) << "ended by signal " << outcome.signal << "\n" << outcome.err;
    EXPECT_EQ(outcome.status, row.status) << "stdout:\n" << outcome.out << "stderr:\n" << outcome.err;
    // Only the stream the row names is searched, so a message on the wrong one fails. Both streams
    // are printed on failure, which shows where the text went.
    const std::string& seen = row.stream == Stream::kOut ? outcome.out : outcome.err;
    const std::string text = Expand({row.text})[0];
    EXPECT_NE(seen.find(text), std::string::npos)
        << "looked for \"" << text << "\" on " << (row.stream == Stream::kOut ? "stdout" : "stderr") << "\nstdout:\n"
        << outcome.out << "stderr:\n"
        << outcome.err;
    // A run that succeeds and answers on standard output must leave the other stream empty, so
    // that a script can take any text there as trouble. Refusals may write to both.
    if (row.status == 0 && row.stream == Stream::kOut)
    {
        EXPECT_EQ(outcome.err, "") << "help and success leave standard error alone";
    }
}

std::string RowName(const testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}

// Short names for the tables below, since the values of a scoped enum would otherwise need their
// prefix in every row.
constexpr Stream kOut = Stream::kOut;
constexpr Stream kErr = Stream::kErr;

// Makes three rows for each program: --help and -h must print the usage and exit 0, and an option
// no program knows must be refused with exit 2 on standard error.
std::vector<Row> HelpRows()
{
    // The program to run, and the short word its row names begin with, because a hyphen is not
    // allowed in a test's name.
    const char* const programs[][2] = {
        {"tavs", "game"},        {"tavs-dump", "dump"}, {"tavs-chunk", "chunk"},     {"tavs-audio", "audio"},
        {"tavs-movie", "movie"}, {"tavs-disc", "disc"}, {"tavs-fuzz-seeds", "seeds"}};
    // The rows point into these strings, so the vector is static and outlives the call. All names
    // are added before the first c_str() is taken: a later push_back could move the strings and
    // leave the pointers dangling.
    static std::vector<std::string> names;
    names.clear();
    for (const auto& p : programs)
        for (const char* suffix : {"_help", "_h", "_unknown_option"})
            names.push_back(std::string(p[1]) + suffix);
    std::vector<Row> rows;
    // Walks through the names in the order they were added, three to a program: names[3] is
    // "dump_help", names[4] "dump_h" and names[5] "dump_unknown_option".
    std::size_t n = 0;
    for (const auto& p : programs)
    {
        rows.push_back({names[n++].c_str(), {p[0], "--help"}, 0, kOut, "usage:"});
        rows.push_back({names[n++].c_str(), {p[0], "-h"}, 0, kOut, "usage:"});
        rows.push_back({names[n++].c_str(), {p[0], "--no-such-option"}, 2, kErr, "unknown"});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Help, Programs, testing::ValuesIn(HelpRows()), RowName);

// A folder, or once an empty file, where the other kind of path belongs. The tools answer with
// exit 1 and the game with exit 2. Some rows hide the folder one step further in:
// "{dir}/folderdisc" looks like a disc, but its INDEX.IND is a folder. A whole disc given as the
// index is also a folder, and there the message points to the file that was meant.
const Row kFolderRows[] = {
    {"dump_index", {"tavs-dump", "index", "{dir}/folder"}, 1, kErr, "{dir}/folder is a folder, not a file"},
    {"dump_index_of_a_disc", {"tavs-dump", "index", "{disc}"}, 1, kErr, "a disc's index is {disc}/DATA/INDEX.IND"},
    {"dump_header", {"tavs-dump", "header", "{dir}/folder"}, 1, kErr, "is a folder"},
    {"dump_texture", {"tavs-dump", "texture", "{dir}/folder"}, 1, kErr, "is a folder"},
    {"dump_big", {"tavs-dump", "big", "{dir}/folder"}, 1, kErr, "is a folder"},
    {"dump_model", {"tavs-dump", "model", "{dir}/folder"}, 1, kErr, "is a folder"},
    {"dump_movie", {"tavs-dump", "movie", "{dir}/folder"}, 1, kErr, "is a folder"},
    {"dump_ambientscore", {"tavs-dump", "ambientscore", "{dir}/folder"}, 1, kErr, "is a folder"},
    {"dump_save", {"tavs-dump", "save", "{dir}/folder"}, 1, kErr, "is a folder"},
    {"dump_archive_index", {"tavs-dump", "archive", "{dir}/folderdisc", "binaries"}, 1, kErr, "INDEX.IND is a folder"},
    {"dump_table_index", {"tavs-dump", "table", "{dir}/folderdisc", "quickdatas", "tuning"}, 1, kErr, "is a folder"},
    {"dump_objects_index", {"tavs-dump", "objects", "{dir}/folderdisc"}, 1, kErr, "is a folder"},
    {"chunk_file", {"tavs-chunk", "list", "{dir}/folder"}, 1, kErr, "is a folder, not a chunk file"},
    {"chunk_data_file", {"tavs-chunk", "add", "{dir}/c.chk", "OBJD", "1", "{dir}/folder"}, 1, kErr, "is a folder"},
    {"audio_encode", {"tavs-audio", "encode", "{dir}/folder", "{dir}/out"}, 1, kErr, "is a folder"},
    {"audio_decode", {"tavs-audio", "decode", "{dir}/folder", "{dir}/out.wav"}, 1, kErr, "is a folder"},
    {"audio_output", {"tavs-audio", "synth", "chime", "{dir}/folder"}, 1, kErr, "is a folder"},
    {"movie_wav",
     {"tavs-movie", "--wav", "{dir}/folder", "--logo", "2", "16", "16", "{dir}/m.thp"},
     1,
     kErr,
     "is a folder"},
    {"disc_content_is_a_file", {"tavs-disc", "{dir}/empty", "{dir}/out"}, 1, kErr, "is not a folder"},
    {"seeds_unwritable", {"tavs-fuzz-seeds", "{dir}/empty/seeds"}, 1, kErr, "cannot write into {dir}/empty/seeds: "},
    {"game_disc_is_a_file", {"tavs", "--disc", "{dir}/empty"}, 2, kErr, "cannot be read"},
    {"game_input",
     {"tavs", "--disc", "{disc}", "--input", "{dir}/folder", "--frames", "2"},
     2,
     kErr,
     "the input script '{dir}/folder' is a folder, not a file"},
    {"movie_picture", {"tavs-movie", "{dir}/m.thp", "{dir}/folder"}, 1, kErr, "{dir}/folder is a folder, not a file"},
};
INSTANTIATE_TEST_SUITE_P(Folder, Programs, testing::ValuesIn(kFolderRows), RowName);

// Paths that lead nowhere. "{dir}/folder" exists but holds no index, so there the missing file is
// one the program looks for by itself. The game makes a flash folder that is missing, but not the
// folder above it, which is why "{dir}/missing/nand" is refused.
const Row kMissingRows[] = {
    {"dump_index", {"tavs-dump", "index", "{dir}/missing"}, 1, kErr, "cannot read {dir}/missing: No such file"},
    {"dump_archive", {"tavs-dump", "archive", "{dir}/folder", "binaries"}, 1, kErr, "No such file"},
    {"chunk_list", {"tavs-chunk", "list", "{dir}/missing"}, 1, kErr, "no file missing"},
    {"audio_decode", {"tavs-audio", "decode", "{dir}/missing", "{dir}/out.wav"}, 1, kErr, "No such file"},
    {"movie_wav",
     {"tavs-movie", "--wav", "{dir}/missing", "--logo", "2", "16", "16", "{dir}/m.thp"},
     1,
     kErr,
     "No such file"},
    {"game_nand_parent",
     {"tavs", "--disc", "{disc}", "--nand", "{dir}/missing/nand"},
     2,
     kErr,
     "the folder it would go in does not exist"},
};
// The prefix is part of the full test name, so "dump_index" can be a row here as well as in the
// Folder and Empty tables.
INSTANTIATE_TEST_SUITE_P(Missing, Programs, testing::ValuesIn(kMissingRows), RowName);

// An empty file opens without trouble, so these refusals come from the reader of each format,
// which has to notice that there is nothing to read.
const Row kEmptyRows[] = {
    {"dump_index", {"tavs-dump", "index", "{dir}/empty"}, 1, kErr, "{dir}/empty: "},
    {"dump_save", {"tavs-dump", "save", "{dir}/empty"}, 1, kErr, "is refused: the save is "},
    {"dump_big", {"tavs-dump", "big", "{dir}/empty"}, 1, kErr, "0 bytes hold no archive directory"},
    {"dump_ambientscore", {"tavs-dump", "ambientscore", "{dir}/empty"}, 1, kErr, "not an ambient score"},
    {"dump_soundtrack", {"tavs-dump", "soundtrack", "{dir}/empty"}, 1, kErr, "not a sound-track program"},
    {"dump_movie", {"tavs-dump", "movie", "{dir}/empty"}, 1, kErr, "not a playable movie"},
    {"dump_model", {"tavs-dump", "model", "{dir}/empty"}, 1, kErr, "is not a model"},
    {"audio_decode", {"tavs-audio", "decode", "{dir}/empty", "{dir}/out.wav"}, 1, kErr, "96-byte header"},
    {"chunk_list", {"tavs-chunk", "list", "{dir}/empty"}, 1, kErr, "not a usable chunk file (the file ends too early"},
    {"movie_picture", {"tavs-movie", "{dir}/m.thp", "{dir}/empty"}, 1, kErr, "not a PNG picture"},
};
INSTANTIATE_TEST_SUITE_P(Empty, Programs, testing::ValuesIn(kEmptyRows), RowName);

// Arguments that are no number, or a number out of range, beside a few that are right. A word that
// does not parse exits with 2; a proper number that the data does not reach can exit with 1, as
// 0x100, read as 256, does on the 11-byte text file. The range of LANGUAGE depends on the command:
// "table" refuses 7 with exit 1 once it knows the table, "strings" refuses 21 with exit 2. A
// language goes by name only when the content folder is given too.
const Row kNumberRows[] = {
    {"dump_offset_word",
     {"tavs-dump", "header", "{dir}/text.txt", "abc"},
     2,
     kErr,
     "OFFSET must be a whole number from 0 to 4294967295, not 'abc'"},
    {"dump_offset_negative", {"tavs-dump", "header", "{dir}/text.txt", "-5"}, 2, kErr, "not '-5'"},
    {"dump_offset_trailing", {"tavs-dump", "texture", "{dir}/text.txt", "12x"}, 2, kErr, "not '12x'"},
    {"dump_offset_past_the_end",
     {"tavs-dump", "header", "{dir}/text.txt", "0x100"},
     1,
     kErr,
     "offset 256 is past the end"},
    {"dump_length_word", {"tavs-dump", "model", "{dir}/text.txt", "0", "zz"}, 2, kErr, "LENGTH must be"},
    {"dump_language_out_of_range",
     {"tavs-dump", "table", "{disc}", "quickdatas", "tuning", "7"},
     1,
     kErr,
     "LANGUAGE 7 is not one"},
    {"dump_language_word_without_content",
     {"tavs-dump", "table", "{disc}", "quickdatas", "tuning", "fr"},
     2,
     kErr,
     "LANGUAGE 'fr' is not a number: the disc keeps only the order of a table's languages"},
    // The demo's music program, at 32 in its archive after the objects' click's, as the text
    // it was written in.
    {"dump_soundtrack_of_the_demo",
     {"tavs-dump", "soundtrack", "{disc}/DATA/SOUNDTRA.ARC", "32"},
     0,
     kOut,
     "load r1, 2\ngroup r1\nnoteon\nwaitnote\nend\n"},
    {"dump_language_by_name",
     {"tavs-dump", "table", "{disc}", "quickdatas", "tuning", "German", "{content}"},
     0,
     kOut,
     "tuning (language 2)"},
    {"dump_create_a_tav",
     {"tavs-dump", "table", "{disc}", "quickdatas", "CREATEATAV"},
     0,
     kOut,
     "table \"Tav::TavPartsQLM6\": 8 rows of 104 bytes"},
    {"dump_language_unknown_name",
     {"tavs-dump", "table", "{disc}", "quickdatas", "tuning", "klingon", "{content}"},
     2,
     kErr,
     "names no language 'klingon'; it has english, french, german"},
    {"dump_save_id", {"tavs-dump", "save", "{dir}/text.txt", "thmb", "x"}, 2, kErr, "ID must be"},
    {"dump_strings", {"tavs-dump", "strings", "{disc}"}, 0, kOut, "4d000052 Delighted\n"},
    {"dump_strings_language_range", {"tavs-dump", "strings", "{disc}", "21"}, 2, kErr, "LANGUAGE must be"},
    {"dump_strings_french", {"tavs-dump", "strings", "{disc}", "2"}, 0, kOut, "7a3c1104 \\u00c9cole\n"},
    {"dump_strings_by_name",
     {"tavs-dump", "strings", "{disc}", "2", "ui:hud_clock", "day_1"},
     0,
     kOut,
     "  800a2d16 ui:hud_clock = <hours24> h <minutes>\n  47696252 day_1 = lundi\n"},
    {"dump_strings_name_without_text",
     {"tavs-dump", "strings", "{disc}", "0", "ui:no_such_text"},
     1,
     kOut,
     ": no text"},
    {"chunk_id_fraction", {"tavs-chunk", "add", "{dir}/c.chk", "OBJD", "1.5", "{dir}/empty"}, 2, kErr, "ID must be"},
    {"chunk_id_range", {"tavs-chunk", "remove", "{dir}/c.chk", "OBJD", "40000"}, 2, kErr, "not '40000'"},
    {"movie_quality_word",
     {"tavs-movie", "--quality", "abc", "--logo", "2", "16", "16", "{dir}/m.thp"},
     2,
     kErr,
     "--quality must be"},
    {"movie_rate_zero",
     {"tavs-movie", "--rate", "0", "--logo", "2", "16", "16", "{dir}/m.thp"},
     2,
     kErr,
     "--rate needs a number above 0"},
    {"movie_logo_height", {"tavs-movie", "--logo", "2", "16", "1e3", "{dir}/m.thp"}, 2, kErr, "HEIGHT must be"},
    {"game_frames_word", {"tavs", "--frames", "abc"}, 2, kErr, "--frames must be a whole number"},
    {"game_frames_negative", {"tavs", "--frames", "-5"}, 2, kErr, "--frames must be a whole number"},
};
INSTANTIATE_TEST_SUITE_P(WrongNumber, Programs, testing::ValuesIn(kNumberRows), RowName);

// Mistakes in the shape of the command line, each with exit 2. An option is not taken as the value
// of the one before it: in "--disc --frames 5" the message is about --disc, not about a disc
// called "--frames".
const Row kOptionRows[] = {
    {"game_option_as_value", {"tavs", "--disc", "--frames", "5"}, 2, kErr, "--disc needs a value"},
    {"game_screens_every_alone", {"tavs", "--screens-every", "2"}, 2, kErr, "--screens-every needs --screens DIR"},
    {"movie_option_as_value",
     {"tavs-movie", "--wav", "--rate", "5", "{dir}/m.thp", "x.png"},
     2,
     kErr,
     "--wav needs a value"},
    {"disc_option_as_value", {"tavs-disc", "--index1", "--help", "a", "b"}, 2, kErr, "--index1 needs a value"},
    {"dump_too_many", {"tavs-dump", "index", "a", "b", "c"}, 2, kErr, "index takes fewer arguments"},
    {"chunk_type", {"tavs-chunk", "remove", "{dir}/c.chk", "OBJECT", "1"}, 2, kErr, "TYPE is four characters"},
};
INSTANTIATE_TEST_SUITE_P(Options, Programs, testing::ValuesIn(kOptionRows), RowName);

// What the dumper refuses, it refuses with exit 1 and the reason.
const Row kRefusalRows[] = {
    {"dump_save_of_text", {"tavs-dump", "save", "{dir}/text.txt"}, 1, kErr, "is refused: the save is "},
    {"disc_without_its_town",
     {"tavs-disc", "{dir}/townless", "{dir}/townless-disc"},
     1,
     kErr,
     "townless/towns has no default.town, so the disc would have no DEFAULT.NGH"},
    {"dump_texture_of_text", {"tavs-dump", "texture", "{dir}/text.txt"}, 1, kErr, "the texture does not read: "},
    {"dump_shader_of_text", {"tavs-dump", "shader", "{dir}/text.txt"}, 1, kErr, "is not a shader this program reads: "},
    {"dump_flash_of_text", {"tavs-dump", "flash", "{dir}/text.txt"}, 1, kErr, "the UI movie does not read: "},
    {"dump_vur_of_text", {"tavs-dump", "vur", "{dir}/text.txt"}, 1, kErr, "the UI movie does not read: "},
    {"dump_geo_of_text",
     {"tavs-dump", "geo", "{dir}/text.txt"},
     1,
     kErr,
     "is refused: a geometry entry of 11 bytes is shorter than its 44-byte header"},
    {"dump_vur_not_in_the_flash",
     {"tavs-dump", "vur", "{disc}/DATA/FLASHES.ARC", "menu"},
     1,
     kErr,
     "the archive holds no menu.vur and menu.const"},
    {"dump_person_of_text", {"tavs-dump", "person", "{dir}/text.txt", "226"}, 1, kErr, "text.txt is refused: "},
    {"dump_moodlets_of_text", {"tavs-dump", "moodlets", "{dir}/text.txt", "226"}, 1, kErr, "text.txt is refused: "},
    {"dump_ambientscore_of_a_model",
     {"tavs-dump", "ambientscore", "{disc}/DATA/MODELS.ARC"},
     1,
     kErr,
     "a data header 'MODL' of models, not an ambient score"},
    {"dump_big_at_zero", {"tavs-dump", "big", "{disc}/DATA/MODELS.ARC"}, 1, kErr, "no packed archive directory"},
    {"dump_index_past_its_archive",
     {"tavs-dump", "index", "{dir}/shortmovies/DATA/INDEX.IND"},
     1,
     kErr,
     "past the end of DATA/MOVIES.ARC (3 bytes)"},
    {"dump_objects_by_object_name",
     {"tavs-dump", "objects", "{disc}", "chair"},
     1,
     kErr,
     "DATABASE names the object database's resource"},
    {"chunk_create_existing",
     {"tavs-chunk", "create", "{dir}/c.chk"},
     1,
     kErr,
     "cannot create c.chk: the file exists already"},
};
// The last table. A new row needs no code of its own, only a name that this table does not use
// yet.
INSTANTIATE_TEST_SUITE_P(Refusal, Programs, testing::ValuesIn(kRefusalRows), RowName);

// Movies and table images begin with their own data: the archive listing
// shows no data header for them, so none can run past its resource.
TEST(ProgramsArchive, ShowsADataHeaderOnlyForTypesThatHaveOne)
{
    // This test and the ones after it do not use the Programs fixture, so each makes its own
    // folder, named after the test and the process, and asks for a disc itself.
    const fs::path dir = fs::temp_directory_path() / ("tavs-programs-archive-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(ProgramPath("tavs-disc"), TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // Reading a header where there is none would show up as a "magic" in the listing or as a
    // resource that "runs past" its end, so neither text may appear.
    for (const char* folder : {"movies", "quickdatas"})
    {
        Outcome outcome = RunProgram({"tavs-dump", "archive", disc.string(), folder}, dir);
        EXPECT_EQ(outcome.status, 0) << folder << ": " << outcome.err;
        EXPECT_EQ(outcome.out.find("runs past"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.out.find("magic"), std::string::npos) << outcome.out;
    }
    // The counterpart to the loop: this archive's resources do have a header. Without it the test
    // would also pass if the listing had stopped printing headers altogether.
    Outcome binaries = RunProgram({"tavs-dump", "archive", disc.string(), "binaries"}, dir);
    EXPECT_NE(binaries.out.find("magic 'BINR'"), std::string::npos) << binaries.out;
    fs::remove_all(dir);
}

// Resources go by the names the disc's own data gives them (the object
// database names its tree sets) and, given the content folder the disc was
// built from, by its files' names.
TEST(ProgramsDump, ListsResourcesByTheNamesTheDiscAndItsContentGive)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-programs-names-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(ProgramPath("tavs-disc"), TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // No content folder is passed here, so the name can only come from the disc's own data.
    const Outcome trees = RunProgram({"tavs-dump", "archive", disc.string(), "orviktreesets"}, dir);
    EXPECT_EQ(trees.status, 0) << trees.err;
    // Names hash without case, so whichever spelling the disc holds first
    // names the tree set (the object database's "fridge" or its "Fridge").
    std::string lowered = trees.out;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lowered.find("\"fridge\""), std::string::npos) << trees.out;
    const std::string index = (disc / "DATA" / "INDEX.IND").string();
    // The content folder as an extra argument lets the dumper name resources after the files they
    // were built from.
    const Outcome named = RunProgram({"tavs-dump", "index", index, TAVS_CONTENT_DIR}, dir);
    EXPECT_EQ(named.status, 0) << named.err;
    for (const char* name : {"\"logo.thp\"", "\"chime\"", "\"allobjects.odf\"", "\"fridge\"", "\"hello.bin\""})
        EXPECT_NE(named.out.find(name), std::string::npos) << name << named.out;
    // Every resource the content compiles to has its name.
    std::istringstream lines(named.out);
    // Lines with " at " are the ones that list a resource, and a quotation mark on such a line
    // means that a name was found for it. Other lines are passed over.
    for (std::string line; std::getline(lines, line);)
    {
        if (line.find(" at ") != std::string::npos)
        {
            EXPECT_NE(line.find('"'), std::string::npos) << line;
        }
    }
    fs::remove_all(dir);
}

// The demo disc's effects, found through the archive listing and printed by
// the effect kind field by field.
TEST(ProgramsDump, PrintsTheDemoDiscsEffects)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-programs-effects-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(ProgramPath("tavs-disc"), TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // The folder as the archive listing takes it, the file on the disc that holds it, and a line
    // expected from its first effect. The first two must belong together, because the offset found
    // in the listing is used in the file.
    const struct
    {
        const char* folder;
        const char* archive;
        const char* expected;
    } kinds[] = {{"effectsEmitters", "EFFECTSE.ARC", "    max_live               20\n"},
                 {"effectsAttachments", "EFFECTSA.ARC", "  node 0: type 1, sorted by its own position"}};
    for (const auto& kind : kinds)
    {
        const Outcome listing = RunProgram({"tavs-dump", "archive", disc.string(), kind.folder}, dir);
        ASSERT_EQ(listing.status, 0) << listing.err;
        // The first " at " belongs to the first resource listed, and its offset follows.
        const std::size_t at = listing.out.find(" at ");
        ASSERT_NE(at, std::string::npos) << listing.out;
        // Skips the four characters of " at ". stoul passes over padding spaces and stops at the
        // first character that is no digit, and to_string gives back the bare number: " at    64
        // size" would become "64".
        const std::string offset = std::to_string(std::stoul(listing.out.substr(at + 4)));
        const std::string archive = (disc / "DATA" / kind.archive).string();
        // The effect kind wants an archive and an offset in it, which is why the listing has to
        // come first.
        const Outcome effect = RunProgram({"tavs-dump", "effect", archive, offset}, dir);
        EXPECT_EQ(effect.status, 0) << effect.err;
        EXPECT_NE(effect.out.find(kind.expected), std::string::npos) << effect.out;
    }
    fs::remove_all(dir);
}

// The demo disc's UI movie, assembled from its source, read and printed
// record by record with its streams disassembled.
TEST(ProgramsDump, PrintsTheDemoDiscsMovie)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-programs-vur-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(ProgramPath("tavs-disc"), TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // The shell's archive comes first in the movies' file: the demo's is
    // found by its name in the listing.
    const Outcome listing = RunProgram({"tavs-dump", "archive", disc.string(), "flashes", TAVS_CONTENT_DIR}, dir);
    ASSERT_EQ(listing.status, 0) << listing.err;
    std::smatch line;
    // Takes the digits after " at " on the line that ends in "demo" in quotes. [^\n]* keeps the
    // match on one line, so the offset cannot come from another entry. The match refers to
    // listing.out, which therefore has to stay unchanged until line[1] is read.
    ASSERT_TRUE(std::regex_search(listing.out, line, std::regex(" at +([0-9]+) [^\n]*\"demo\"\n"))) << listing.out;
    // The name picks the movie inside the archive, and the captured offset says where in the file
    // that archive starts.
    const Outcome dump =
        RunProgram({"tavs-dump", "vur", (disc / "DATA" / "FLASHES.ARC").string(), "demo", line[1].str()}, dir);
    EXPECT_EQ(dump.status, 0) << dump.err;
    // One piece from each part of the dump: the heading, imports and exports, a bound text, a
    // sprite with its label, disassembled code and a run of text. They are looked for one by one,
    // so their order does not matter.
    for (const char* expected :
         {"UI movie demo, reads\n", "import 0: character 6 from \"shared\" symbol \"button\"\n",
          "export 0: character 5 as \"__Packages.DemoMarker\"\n", "  text \"0\" bound to \"score\"\n",
          "character 5 at ", ": sprite, 3 frames\n", "    label \"blink\"\n", "  definefunction2 \"\" (r1 step, label)",
          "  push \"score\", 0\n", "run 0: font 2 at 20 50 scale 1"})
        EXPECT_NE(dump.out.find(expected), std::string::npos) << expected << "\n" << dump.out;
    fs::remove_all(dir);
}

// The record seeds of tavs-fuzz-seeds, without the byte that picks their
// version, are the files the dumper's record kinds read, as its help says.
TEST(ProgramsDump, ReadsTheRecordSeedsWithoutTheirVersionByte)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-programs-seeds-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The seeds are written by the program itself, so this test follows any change in what it
    // writes.
    ASSERT_EQ(RunProgram({"tavs-fuzz-seeds", (dir / "seeds").string()}, dir).status, 0);
    // The dumper's kind, the seed file below "seeds" and the version to name. The version has to
    // agree with the one in the file's name, since the byte that would have told it is cut off.
    // Person records are tried at two versions.
    const struct
    {
        const char* kind;
        const char* seed;
        const char* version; // none for a kind without one
    } kRows[] = {{"thmb", "thumbnail_record/v134", "134"},   {"commodities", "commodity_record/v200", "200"},
                 {"moodlets", "moodlet_record/v200", "200"}, {"person", "person_record/v226", "226"},
                 {"person", "person_record/v138", "138"},    {"world", "world_grid/record", nullptr}};
    for (const auto& row : kRows)
    {
        const std::string seed = runtest::ReadFile(dir / "seeds" / row.seed);
        // More than one byte is needed: the first is dropped, and something must be left to read.
        ASSERT_GT(seed.size(), 1u) << row.seed;
        const fs::path record = dir / "record.bin";
        // Each row overwrites the same file. Binary mode keeps the bytes as they are, and the
        // unnamed stream closes the file before the dumper starts.
        std::ofstream(record, std::ios::binary) << seed.substr(1);
        std::vector<std::string> args = {"tavs-dump", row.kind, record.string()};
        // The world kind takes no version, so the argument is left out for it. Its seed loses the
        // first byte like the others.
        if (row.version)
            args.push_back(row.version);
        const Outcome outcome = RunProgram(args, dir);
        EXPECT_EQ(outcome.status, 0) << row.seed << ": " << outcome.err;
    }
    fs::remove_all(dir);
}

// A flash folder named on the command line is made as the default one is.
TEST(ProgramsGame, MakesAFreshFlashFolder)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-programs-nand-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(ProgramPath("tavs-disc"), TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // The folder "fresh" is not made here, only the one above it. That is the difference from the
    // row where the parent is missing and the game refuses. Two frames are enough to bring the
    // game up and end it.
    const std::vector<std::string> args = {"tavs",     "--disc", disc.string(), "--nand", (dir / "fresh").string(),
                                           "--frames", "2",      "--fast"};
    Outcome outcome = RunProgram(args, dir);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The count in the closing line shows that the run went through both frames and did not just
    // exit with 0 early.
    EXPECT_NE(outcome.out.find("tavs: 2 frames"), std::string::npos) << outcome.out;
    EXPECT_TRUE(fs::is_directory(dir / "fresh"));
    fs::remove_all(dir);
}

// Without an OpenGL context (here: no EGL driver to be found) the game runs
// on, draws nothing and says so on one line once it wants pictures; a run
// that draws nothing never starts EGL, so it says nothing. A window without
// a display is refused.
TEST(ProgramsGame, RunsOnWithoutOpenGLAndRefusesAWindowWithoutADisplay)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-programs-nogl-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(ProgramPath("tavs-disc"), TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    const std::vector<std::string> args = {"tavs",     "--disc", disc.string(), "--nand", (dir / "nand").string(),
                                           "--frames", "3",      "--fast"};
    // The same run with pictures asked for. The two runs differ in nothing else, so the message
    // about drawing can only come from wanting pictures.
    std::vector<std::string> pictures = args;
    pictures.insert(pictures.end(), {"--screens", (dir / "screens").string()});
    // The EGL loader takes its list of drivers from this variable, and the file named does not
    // exist, so no driver is found even on a machine that has one. The programs started below
    // inherit it; it is removed after both runs so that later ones find their drivers again.
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", (dir / "no-such-driver.json").c_str(), 1);
    Outcome headless = RunProgram(args, dir);
    Outcome outcome = RunProgram(pictures, dir);
    unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(headless.out.find("OpenGL"), std::string::npos) << headless.out;
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Looks for the message once and then again from one character further on, which proves that
    // it is said exactly once and not for each of the three frames. If it is missing, first + 1
    // wraps to 0 and the second search finds nothing either, so the first check is the one that
    // reports it.
    std::size_t first = outcome.out.find("frames are not drawn");
    EXPECT_NE(first, std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("frames are not drawn", first + 1), std::string::npos) << outcome.out;

    // Copied into strings because the pointers from getenv need not stay valid once the variables
    // are unset. Unset and empty are treated alike.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    // Both have to go, since either X11 or Wayland would give the window a display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<std::string> windowed = args;
    windowed.push_back("--window");
    Outcome refused = RunProgram(windowed, dir);
    // Put back before the checks, so that the tests that follow in this process see the display
    // again whatever the result was.
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty())
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--window needs a display"), std::string::npos) << refused.err;
    fs::remove_all(dir);
}

} // namespace

// The demo disc's level, as the level reads it.
TEST(ProgramsDump, ListsTheInstancesAndMidLotObjectsOfTheDiscsLevel)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-programs-level-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(ProgramPath("tavs-disc"), TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // The disc alone is enough: without a level's name the dumper picks the disc's own.
    const Outcome level = RunProgram({"tavs-dump", "level", disc.string()}, dir);
    EXPECT_EQ(level.status, 0) << level.err;
    // The mask's numbers depend on each other: 9 cells across at one bit each need 2 bytes a row,
    // and 2 rows make the 4 bytes.
    for (const char* text :
         {"level (file form): class version 8, file version 52", "instances: 3", "#0: EIStaticSubModel",
          "mid-lot objects: 6", "progression levels: 3", "mask 0: offset 0, 0 size 9 x 2, 2 bytes a row, 4 bytes"})
        EXPECT_NE(level.out.find(text), std::string::npos) << text << "\n" << level.out;
    // A name the disc has no level for must not end in success. Only that is checked, not the
    // exact code or message.
    const Outcome missing = RunProgram({"tavs-dump", "level", disc.string(), "Nowhere"}, dir);
    EXPECT_NE(missing.status, 0);
    fs::remove_all(dir);
}
