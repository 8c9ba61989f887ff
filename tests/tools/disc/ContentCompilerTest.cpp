/*
 * Feeds short source texts to the content compiler and checks whether each is compiled, refused or
 * left alone. Each table row names a content folder, a file name and a text; the helper writes
 * that text to a scratch file, calls CompileContentFile and folds its return value and its handled
 * flag into one result. The parameterised test then compares that result, and after it either a
 * piece of the error message or the ids of the resources produced. Folder and extension decide
 * together: box.model is a source in "models" but not in "binaries".
 */
#include "tools/disc/ContentWriter.h"
#include "tools/disc/DiscWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

using tavsdisc::Bytes;

// CompileContentFile reports through two booleans. These values keep apart the success that
// compiled something and the success that found nothing to compile.
enum class CompileResult
{
    kNotSource,
    kCompiled,
    kFailed,
};

// Compiles `text` as the file `name` of a content folder.
CompileResult Compile(const std::string& folder, const std::string& name, const std::string& text,
                      std::vector<tavsdisc::Resource>& out, std::string& error)
{
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal. The returned pointer refers to this same array, which therefore has to
    // outlive its use in remove_all.
    char pattern[] = "/tmp/tavs-content-XXXXXX";
    const char* made = mkdtemp(pattern);
    // The error text stays empty here, so a row that expects a particular message still fails
    // instead of passing by accident.
    if (!made)
        return CompileResult::kFailed;
    std::filesystem::path file = std::filesystem::path(made) / name;
    // Binary mode keeps the line ends and the odd bytes of the table as written. The temporary
    // stream is closed before the compiler opens the file.
    std::ofstream(file, std::ios::binary) << text;
    bool handled = false;
    bool ok = tavsdisc::CompileContentFile(folder, file, out, handled, error);
    // Removal comes before the result is worked out, so the scratch folder goes away on failure
    // too.
    std::filesystem::remove_all(made);
    // Failure is tested first, so a file that was recognised but refused counts as kFailed
    // whatever the handled flag says.
    return !ok ? CompileResult::kFailed : handled ? CompileResult::kCompiled : CompileResult::kNotSource;
}

struct SourceRow
{
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique there and use only characters googletest accepts in names.
    const char* name;
    const char* folder;
    // The file name matters beyond its extension: loc.gender.loc takes "female" lines, which l.loc
    // refuses, and refuses the plain texts that l.loc takes.
    const char* file;
    std::string text;
    CompileResult result;
    // A fragment that the error must contain, often the line number. It is looked at only in rows
    // that expect kFailed.
    const char* errorHas;
    // The resources a compiled source gives, by name; by default the one
    // named after the file without its extensions.
    std::vector<std::string> resources = {};
};

class ContentSource : public testing::TestWithParam<SourceRow>
{
};

TEST_P(ContentSource, CompilesOrSaysWhereItStopped)
{
    const SourceRow& row = GetParam();
    std::vector<tavsdisc::Resource> out;
    std::string error;
    // The error is printed on a mismatch, so a source that was unexpectedly refused says why in
    // the test log.
    EXPECT_EQ(Compile(row.folder, row.file, row.text, out, error), row.result) << error;
    if (row.result == CompileResult::kFailed)
    {
        EXPECT_NE(error.find(row.errorHas), std::string::npos) << error;
    }
    if (row.result == CompileResult::kCompiled)
    {
        std::vector<std::string> names = row.resources;
        // The default name is cut at the first dot, so box.model gives "box". The same cut would
        // turn loc.gender.loc into "loc", which is why that row lists "loc.gender" itself.
        if (names.empty())
            names.push_back(std::string(row.file).substr(0, std::string(row.file).find('.')));
        // An assertion and not an expectation, because the loop below indexes out by the positions
        // of names.
        ASSERT_EQ(out.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            // Resources are matched by position, so a row that lists several must give them in the
            // order the compiler emits them: for a language file, strings before keys.
            EXPECT_EQ(out[i].id, tavsdisc::ResourceId(names[i])) << names[i];
            // Only a lower bound on the size; the compiled bytes are not compared in this test.
            EXPECT_GT(out[i].data.size(), 20u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContentSource,
    testing::Values(
        SourceRow{"Model", "models", "box.model", "submodel -1\npart s\nstrip\nv 0 0 0\n", CompileResult::kCompiled,
                  ""},
        SourceRow{"ModelVertexOutsideAStrip", "models", "box.model", "submodel -1\nv 0 0 0\n", CompileResult::kFailed,
                  "line 2"},
        SourceRow{"ModelMixedVertexForms", "models", "box.model",
                  "submodel -1\npart s\nstrip\nv 0 0 0\nv 0 0 0 0 0 1\n", CompileResult::kFailed, "line 5"},
        SourceRow{"ModelStripOnANode", "models", "box.model", "submodel 3\npart s\nstrip node 3\nv 0 0 0\n",
                  CompileResult::kCompiled, ""},
        SourceRow{"ModelStripOnNoNode", "models", "box.model", "submodel 3\npart s\nstrip node -1\nv 0 0 0\n",
                  CompileResult::kFailed, "line 3"},
        SourceRow{"ModelStripWithAnUnknownWord", "models", "box.model", "submodel 3\npart s\nstrip bone 3\n",
                  CompileResult::kFailed, "\"node\""},
        SourceRow{"ModelVersionOutOfRange", "models", "box.model", "version 80\n", CompileResult::kFailed, "57 to 74"},
        SourceRow{"AmbientScore", "ambientscores", "score1.score", "slots 3\nsound\n  kind 1\n  samples a\n",
                  CompileResult::kCompiled, ""},
        SourceRow{"AmbientScoreWithABadField", "ambientscores", "score1.score", "sound\n  kind x\n",
                  CompileResult::kFailed, "score1.score: line 2: kind takes a number"},
        SourceRow{"AmbientScoreElsewhere", "binaries", "score1.score", "slots 3\n", CompileResult::kNotSource, ""},
        SourceRow{"Skeleton", "characters", "s.skeleton", "node root -1 0 0 0\n", CompileResult::kCompiled, ""},
        SourceRow{"SkeletonLaterParent", "characters", "s.skeleton", "node a 0 0 0 0\n", CompileResult::kFailed,
                  "earlier node"},
        SourceRow{"SkeletonNodeAxes", "characters", "s.skeleton", "node head -1 0 0 1.8 axes -x z y\n",
                  CompileResult::kCompiled, ""},
        SourceRow{"SkeletonMirroredAxes", "characters", "s.skeleton", "node head -1 0 0 1.8 axes x z y\n",
                  CompileResult::kFailed, "mirror"},
        SourceRow{"SkeletonRepeatedAxis", "characters", "s.skeleton", "node head -1 0 0 1.8 axes x x z\n",
                  CompileResult::kFailed, "repeat"},
        SourceRow{"SkeletonNotAnAxis", "characters", "s.skeleton", "node head -1 0 0 1.8 axes x w z\n",
                  CompileResult::kFailed, "\"w\" is not a body axis"},
        SourceRow{"SkeletonTwoAxes", "characters", "s.skeleton", "node head -1 0 0 1.8 axes x y\n",
                  CompileResult::kFailed, "three body axes"},
        SourceRow{"SkeletonWordAfterThePlace", "characters", "s.skeleton", "node head -1 0 0 1.8 turn\n",
                  CompileResult::kFailed, "\"turn\""},
        SourceRow{"FontFaceOutsideTheFontFolder", "fonts", "f.font", "face ../../etc/passwd\nsizes 12\nchars 65\n",
                  CompileResult::kFailed, "plain file name"},
        SourceRow{"FontFaceMissing", "fonts", "f.font", "face NoSuchFace.ttf\nsizes 12\nchars 65\n",
                  CompileResult::kFailed, "is not under"},
        SourceRow{"FontBadRange", "fonts", "f.font", "face DejaVuSans.ttf\nsizes 12\nchars 90-65\n",
                  CompileResult::kFailed, "line 3"},
        SourceRow{"Font", "fonts", "f.font", "face DejaVuSans.ttf\nsizes 12\nchars 65-70\n", CompileResult::kCompiled,
                  ""},
        SourceRow{"Emitter", "effectsEmitters", "e.emitter",
                  "version 3\ntexture t\nlifetime 2\noffset 0 0 1\nflags 0x40\nparticle drift 0 0 1\n",
                  CompileResult::kCompiled, ""},
        SourceRow{"EmitterUnknownField", "effectsEmitters", "e.emitter", "lifetime 2\nwobble 3\n",
                  CompileResult::kFailed, "line 2: no emitter field \"wobble\""},
        SourceRow{"EmitterShortVector", "effectsEmitters", "e.emitter", "offset 1 2\n", CompileResult::kFailed,
                  "offset takes 3 number(s)"},
        SourceRow{"EmitterVersionOutOfRange", "effectsEmitters", "e.emitter", "version 5\n", CompileResult::kFailed,
                  "1 to 4"},
        SourceRow{"Attachment", "effectsAttachments", "a.attachment", "emitter smoke 0x81 -3\nemitter spark\n",
                  CompileResult::kCompiled, ""},
        SourceRow{"AttachmentNotANumber", "effectsAttachments", "a.attachment", "emitter smoke many\n",
                  CompileResult::kFailed, "line 1"},
        SourceRow{"OtherFilesStayRaw", "models", "box.bin", "raw", CompileResult::kNotSource, ""},
        SourceRow{"SourceOfAnotherFolderStaysRaw", "binaries", "box.model", "raw", CompileResult::kNotSource, ""},
        SourceRow{"LanguageTexts",
                  "binaries",
                  "loc_be_ENG_US.loc",
                  "# titles\n12 = Hungry\nui:Quit = Quit\n",
                  CompileResult::kCompiled,
                  "",
                  {"loc_be_ENG_US.strings", "loc_be_ENG_US.keys"}},
        SourceRow{"GenderMap",
                  "binaries",
                  "loc.gender.loc",
                  "female 12 = 13\n",
                  CompileResult::kCompiled,
                  "",
                  {"loc.gender"}},
        SourceRow{"LanguageTextWithoutKey", "binaries", "l.loc", "12 = a\nno equals sign\n", CompileResult::kFailed,
                  "line 2"},
        SourceRow{"LanguageKeyZero", "binaries", "l.loc", "0 = nothing\n", CompileResult::kFailed, "line 1"},
        SourceRow{"LanguageTextNotUtf8", "binaries", "l.loc", "12 = \xC3\n", CompileResult::kFailed, "UTF-8"},
        SourceRow{"FemaleFormOutsideTheGenderMap", "binaries", "l.loc", "female 12 = 13\n", CompileResult::kFailed,
                  "loc.gender.loc"},
        SourceRow{"TextInTheGenderMap", "binaries", "loc.gender.loc", "12 = a\n", CompileResult::kFailed,
                  "only female lines"}),
    [](const testing::TestParamInfo<SourceRow>& row) { return row.param.name; });

} // namespace
