// tavs-dump: prints the disc's resource files readably: a global index, the
// resources of one folder's archive, one resource data header, a movie or an
// ambient score.
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/formats/audio/ERAmbientScore.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EFolder.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EReadReason.h"
#include "level/lights/LightingSequence.h"
#include "level/lots/LotTables.h"
#include "platform/thp/THP.h"
#include "simulation/base/objectdata/ObjectDatabase.h"
#include "simulation/life/wishes/WishesFormat.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tools/common/CommandLine.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/gamedata/LocStringsWriter.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"
#include "tools/disc/gamedata/WaypointsWriter.h"
#include "tools/disc/gamedata/WishesWriter.h"
#include "tools/disc/graphics/FontWriter.h"
#include "tools/disc/graphics/IconSheetWriter.h"
#include "tools/disc/graphics/PersonPartsWriter.h"
#include "tools/disc/level/HutRecipeWriter.h"
#include "tools/disc/level/LevelCompiler.h"
#include "tools/disc/level/WeatherWriter.h"
#include "tools/disc/media/TrackAssembler.h"
#include "tools/dump/DumpGraphics.h"
#include "tools/dump/OptionsBlockDump.h"
#include "tools/dump/ResourceDump.h"
#include "tools/dump/data/AnimDump.h"
#include "tools/dump/data/DemographicTuningDump.h"
#include "tools/dump/data/HomeMenuDump.h"
#include "tools/dump/data/HutRecipeDump.h"
#include "tools/dump/data/LevelDump.h"
#include "tools/dump/data/LightingDump.h"
#include "tools/dump/data/LotsDump.h"
#include "tools/dump/data/ObjectDump.h"
#include "tools/dump/data/PassiveInfluenceDump.h"
#include "tools/dump/data/WaypointsDump.h"
#include "tools/dump/data/WeatherDump.h"
#include "tools/dump/data/WishesDump.h"
#include "tools/dump/records/SaveInspector.h"
#include "tools/dump/records/appearance/AppearanceDump.h"
#include "tools/dump/records/life/CareerDump.h"
#include "tools/dump/records/life/CommodityDump.h"
#include "tools/dump/records/life/MoodletDump.h"
#include "tools/dump/records/life/OpportunityDump.h"
#include "tools/dump/records/life/RewardDump.h"
#include "tools/dump/records/life/SkillDump.h"
#include "tools/dump/records/life/TraitDump.h"
#include "tools/dump/records/life/WishesManagerDump.h"
#include "tools/dump/records/people/PersonRecordDump.h"
#include "tools/dump/records/people/RelationshipDump.h"
#include "tools/dump/records/people/SocialDump.h"
#include "tools/dump/records/people/SpawnerDump.h"
#include "tools/dump/records/town/OptionsDump.h"
#include "tools/dump/records/town/ThumbnailRecordDump.h"
#include "tools/dump/records/town/WorldDump.h"
#include "tools/lot/LotText.h"
#include "ui/core/host/VurGeoLayout.h"
#include "ui/core/text/LocStringTable.h"
#include "ui/core/text/LocStringsFormat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// Help prints this to standard output, while a wrong command line prints it to standard error
// after the reason. It is one string made of adjacent literals, so each line needs its own line
// break. A new kind needs its text here as well as its argument counts in Run's table.
const char* const kUsage =
    "usage: tavs-dump KIND ARGUMENTS; each kind with where its file comes from:\n"
    "  index FILE [CONTENT]   a disc's global index, DISC/DATA/INDEX.IND (a disc is what\n"
    "      tavs-disc CONTENT DISC writes); resources are listed by the names the disc's data\n"
    "      gives them and, with the content folder the disc was built from, by its files' names\n"
    "  archive DISC FOLDER [CONTENT]   the resources of a folder's archive DISC/DATA/<FOLDER>.ARC\n"
    "      with their offsets, which the resource kinds below take\n"
    "  header FILE [OFFSET]   one resource data header: FILE an archive, OFFSET a resource's\n"
    "  texture|shader|flash|model|font|character|movie|ambientscore|soundtrack FILE [OFFSET [LENGTH]]\n"
    "      a resource of that kind: FILE its archive (TEXTURES.ARC, SHADERS.ARC, FLASHES.ARC,\n"
    "      MODELS.ARC, FONTS.ARC, CHARACTE.ARC, MOVIES.ARC, AUDIOSTR.ARC, SOUNDTRA.ARC ...), OFFSET from the\n"
    "      archive listing (LENGTH for model, font and character only)\n"
    "  effect FILE [OFFSET [LENGTH]]   an effect resource: attachment (EFFECTSA.ARC), emitter\n"
    "      (EFFECTSE.ARC), sequencer or particle description, told apart by its header\n"
    "  big FILE [OFFSET]   a UI movie's packed archive: FILE FLASHES.ARC at the movie's OFFSET\n"
    "  vur FILE [NAME [OFFSET]]   one movie of a UI movie resource (NAME.vur, NAME.const; the\n"
    "      first entry's by default): its records and disassembled streams\n"
    "  anim|notetracks FILE [OFFSET [LENGTH]]   an animation (ANIMATIO.ARC) with its channels and\n"
    "      decoded keys, or a note track's notes (NOTETRAC.ARC), at the archive listing's OFFSET\n"
    "  anim|notetracks DISC NAME   the same by the resource's name: an animation with its notes\n"
    "  strings DISC [LANGUAGE [NAME...]]   a language's texts by key (the language tables of\n"
    "      binaries, 0 by default); with names, only theirs (a key as the language sources write\n"
    "      it: a number, a name, or ui:NAME for a UI text)\n"
    "  wishes FILE   the wishes resource WANTDATA_GC_WFN cut from BINARIES.ARC, or its text\n"
    "      FILE.wishes (content/binaries/WANTDATA_GC_WFN.wishes)\n"
    "  table DISC quickdatas|binaries NAME [LANGUAGE [CONTENT]]   a table resource by its name\n"
    "      (the content's file name without .json); LANGUAGE the index of a language part, 0\n"
    "      first, or its name as the content folder's source of the table lists it\n"
    "  objects DISC [DATABASE]   the object database (DATABASE: its resource in binaries,\n"
    "      allobjects.odf by default)\n"
    "  tuning|influences DISC   the commodity or passive influence tuning of the objects tables\n"
    "  skills DISC   the skills' rows of the objects tables as the skills take them: each one's\n"
    "      levels, categories, ages, picture and text keys, or why it is left out\n"
    "  lots DISC   the lot layout the \"WORLD\" tables build: rows, chunks, rectangles, kinds,\n"
    "      skipped rows with their reason, lot ids and the tree's nesting\n"
    "  lighting DISC [ROW]   a house's day/night lighting table of the \"WORLD\" tables (ROW,\n"
    "      \"Default\" when not given) as the world lighting reads it: every entry's time, flags\n"
    "      and values\n"
    "  demographics DISC   story progression's tuning in the objects tables: the action and\n"
    "      measurement rows, what the reader keeps of them, the delay groups and the curves\n"
    "  save FILE [TYPE ID | DISC]   a save from the flash, NAND/title/00010000/74617673/data/\n"
    "      SaveGame-0 (tavs simulate --save writes it), or a default neighbourhood file such as\n"
    "      the disc's DEFAULT.NGH; TYPE ID writes that entry's bytes to standard output; with the\n"
    "      DISC it was played on, each person's lifetime wish is known (without, none is)\n"
    "  options FILE   the options file beside the save, NAND/title/00010000/74617673/data/\n"
    "      options.ini\n"
    "  geo FILE [NAME [OFFSET]]   a UI movie's geometry entry: FILE the entry itself, or with\n"
    "      NAME the entry NAME.geo of the UI movie resource FILE (at OFFSET): each character's\n"
    "      units with their kind, colour and triangles, and the texture records; a short or\n"
    "      lying entry is refused with the numbers that do not fit\n"
    "  optionsblock FILE   the options block at the start of a save (SaveGame-0, above) or a\n"
    "      block on its own: its CRC and build, and the player's options record it holds\n"
    "  world FILE   a world record (world_grid's seed 'record', below), or a lot text FILE.lot\n"
    "      (content/towns/demo.lot)\n"
    "  level FILE|DISC [NAME]   a level resource in either form (a file, or the level NAME of\n"
    "      DISC, Global by default) or its text FILE.level (content/levels/Global.level): the\n"
    "      update tree, counts, instances, lists, mid-lot objects and masks\n"
    "  recipe FILE   a prefab house recipe: its bytes cut from BINARIES.ARC, or its text FILE.recipe\n"
    "      (content/huts/*.recipe)\n"
    "  waypoints FILE   the waypoint graph: the bytes of WAYPOINTS_BIN cut from BINARIES.ARC at\n"
    "      the offset and length the archive listing gives, or its text FILE.waypoints\n"
    "      (content/binaries/WAYPOINTS_BIN.waypoints)\n"
    "  weather FILE     the weather's time-of-day file: the bytes of WEATHER_BIN cut from BINARIES.ARC,\n"
    "      or its text FILE.weather (content/binaries/WEATHER_BIN.weather); every entry's values by name\n"
    "  homemenu FILE   a file of the home menu's folder DISC/DATA/HomeButton2: a layout archive\n"
    "      (homeBtn*.arc) with its buttons, or the icon texture (homeBtnIcon.tpl)\n"
    "  thmb|commodities|moodlets|person FILE VERSION   a person's record of that kind at a\n"
    "      save VERSION (226 today): an object type's thumbnail record, a commodity record, a\n"
    "      moodlet record, a person's save record ('PERS', its animator's record first: props,\n"
    "      the skill to resume, the own look kept aside); the save keeps them inside its\n"
    "      house's object records, so the files come from the fuzz seeds (below)\n"
    "  appearance FILE       an appearance record as a user-made person's entry writes it:\n"
    "                        names, species, colours, morphs and the five outfits (the seeds\n"
    "                        of appearance_record hold one from their second byte)\n"
    "  traits FILE VERSION   a trait list's record at a save VERSION (226 today): the traits of\n"
    "      a description record, or the trait block of person records 141 to 144\n"
    "  relationships FILE VERSION   the town's relationships in the simulator's record at a\n"
    "      save VERSION (226 today), as a save's simulator record holds it\n"
    "  conversations FILE VERSION   the open conversations in the simulator's record at a\n"
    "      save VERSION (226 today): each slot's persons, action, topics and loops\n"
    "  socialmanager FILE VERSION   a person's social manager record at a save VERSION (226\n"
    "      today), as the person's record holds it: topics, memories, party guests\n"
    "  opportunity|opportunities FILE VERSION   a person's opportunity records at a save\n"
    "      VERSION (226 today): one opportunity's status record, or the whole opportunity\n"
    "      manager's record (taken, completed and offered), as the person's record holds it\n"
    "  wishesmanager FILE VERSION DISC   a person's wishes manager record at a save VERSION\n"
    "      (226 today), as the person's record holds it: slots, promises, the waiting lists and\n"
    "      the wishes let go, named by the wishes resource of the DISC the save was played on\n"
    "  lifetimerewards FILE VERSION   a person's lifetime-reward record at a save VERSION (226\n"
    "      today; none before 174): the rewards it owns and the motive multipliers they give\n"
    "  spawner FILE VERSION   the population manager's record at a save VERSION (226 today;\n"
    "      none before 194, no spawn flags before 196), as the simulator's record holds it:\n"
    "      each tav's record, then the spawned, reserved and limbo tavs\n"
    "  career FILE VERSION [CAREER LEVEL [PARTCAREER PARTLEVEL]]   a person's career record at\n"
    "      a save VERSION (226 today), for a person of that main and part-time career and level\n"
    "      (0 when not given), which the person record holds and which say what carpools follow\n"
    "  carpool|jobhistory FILE VERSION   one carpool's record, or the job-history block that\n"
    "      begins a career record (before version 178 the older map); the seeds of\n"
    "      career_record, carpool_record and job_history_record hold such records after their\n"
    "      operations: a seed whose first byte is K holds its record from byte K + 2 on\n"
    "      (tail -c +$((K + 2)) SEED); the seed's name gives the version and the careers\n"
    "  careerworkers FILE VERSION   the careers' worker lists of the town record (a save's\n"
    "      'NGBH' record holds them after the town's own fields); the seeds of\n"
    "      career_worker_lists hold such records as career_record's do\n"
    "tavs-fuzz-seeds FOLDER writes the fuzz targets' inputs. Those of thumbnail_record,\n"
    "commodity_record, moodlet_record, person_record and of world_grid's 'record' begin with a\n"
    "byte that picks the version (named in the seed's file name): without it (tail -c +2 SEED)\n"
    "they are the files these kinds read. The other seeds wrap or cut their data for a fuzz\n"
    "target and are for the fuzzer only.\n"
    "OFFSET and LENGTH are byte counts, decimal or 0x hexadecimal.\n";

// A record dump's verdict: on a refusal, its first line that says why goes
// to standard error too, with the file's name.
int Verdict(const std::string& path, const std::string& described, bool passes)
{
    // A passing record adds nothing to standard error; its description has already been printed by
    // the caller.
    if (passes)
        return 0;
    // The fallback for a description that fails without a line containing the word, so standard
    // error gets some reason in every case.
    std::string why = "it does not pass its checks (see standard output)";
    std::size_t start = 0;
    while (start < described.size())
    {
        std::size_t end = described.find('\n', start);
        // The last line may lack its line break. Its end is then the end of the text, and `start`
        // moves past the size, which ends the loop.
        if (end == std::string::npos)
            end = described.size();
        const std::string line = described.substr(start, end - start);
        // The describers mark a refusal in capitals or small letters, so both are looked for. A
        // new describer should use one of these words on the line that gives its reason, or the
        // general sentence above is shown instead.
        if (line.find("REFUSED") != std::string::npos || line.find("refused") != std::string::npos)
        {
            // Cuts the indent of the line. The search cannot fail here, because the line contains
            // at least the word just found. "    mood: refused, 3 of 9" becomes "mood: refused, 3
            // of 9".
            why = line.substr(line.find_first_not_of(' '));
            break;
        }
        start = end + 1;
    }
    std::fprintf(stderr, "tavs-dump: %s is refused: %s\n", path.c_str(), why.c_str());
    return 1;
}

// Prints the reason itself, so callers return their exit code without a message of their own.
// Unlike the reader for graphics resources it sets no limit on the size.
bool ReadWhole(const std::string& path, Bytes& out)
{
    std::string error;
    if (!tavscli::ReadFile(path, out, error))
    {
        std::fprintf(stderr, "tavs-dump: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The four bytes of a magic as text, highest byte first, the order in which they lie in the file.
// 0x41420001 gives "AB..", as the last two bytes do not print.
std::string MagicText(unsigned int magic)
{
    char text[5];
    for (int i = 0; i < 4; ++i)
    {
        auto c = static_cast<char>(magic >> (24 - 8 * i));
        // A byte from 0x80 up fails this test whether char is signed or not: as a negative number
        // it is below 0x20, and as a positive one it is above 0x7E.
        text[i] = c >= 0x20 && c < 0x7F ? c : '.';
    }
    text[4] = 0;
    return text;
}

// Describes the data header at `at` of `size` bytes; answers false when
// there is none that fits.
bool DescribeHeader(const Bytes& bytes, std::size_t at, std::size_t size, std::string& text)
{
    char line[200];
    // The head, the extra data, then the payload size word.
    constexpr unsigned long long kLeast = EDataHeader::kHeaderSize + 4;
    // The caller's size is checked against the bytes as well, so the reads of the head below stay
    // inside the buffer. A resource with exactly the least size passes and has room for no extra
    // data and no payload.
    if (size < kLeast || at + size > bytes.size())
    {
        text = "no data header (too short)";
        return false;
    }
    const unsigned char* p = bytes.data() + at;
    unsigned int version = ReadU32BE(p + EDataHeader::kVersionAt);
    unsigned int magic = ReadU32BE(p + EDataHeader::kMagicAt);
    unsigned int third = ReadU32BE(p + EDataHeader::kThirdWordAt);
    unsigned int extra = ReadU32BE(p + EDataHeader::kExtraLengthAt);
    // Must come before the payload size is read, because that word lies behind the extra data and
    // its place depends on this length. The sum is made in 64 bits, as kLeast is 64 bits wide, so
    // an extra length near 4 GiB does not wrap around the test.
    if (extra + kLeast > size)
    {
        std::snprintf(line, sizeof(line), "magic '%s' (%08x) version %u: extra length %u runs past the resource",
                      MagicText(magic).c_str(), magic, version, extra);
        text = line;
        return false;
    }
    // The payload size follows the extra data: with 8 bytes of extra data it lies 8 bytes behind
    // the end of the head.
    unsigned int payload = ReadU32BE(p + EDataHeader::kHeaderSize + extra);
    // A payload that runs past the resource is only noted in the text, and the header still counts
    // as read. That fits a header dumped without knowing where its resource ends.
    std::snprintf(line, sizeof(line), "magic '%s' (%08x) version %u third %08x extra %u payload %u%s",
                  MagicText(magic).c_str(), magic, version, third, extra, payload,
                  kLeast + extra + payload > size ? " (runs past the resource)" : "");
    text = line;
    return true;
}

// Samples and music streams begin with the 96-byte sound header instead.
void DescribeSound(const Bytes& bytes, std::size_t at, std::size_t size, std::string& text)
{
    // Only the size is tested here, not `at`. The caller must have made sure that the whole
    // resource lies inside the bytes.
    if (size < ENgcAdpcmHeader::kSize)
    {
        text = "no sound header (too short)";
        return;
    }
    // The header is parsed from a copy of fixed size, so the parse gets exactly the bytes that
    // were just counted.
    unsigned char raw[ENgcAdpcmHeader::kSize];
    std::memcpy(raw, bytes.data() + at, sizeof(raw));
    ENgcAdpcmHeader header;
    header.Parse(raw);
    char line[200];
    // Two nibbles make a byte, rounded up: 5 nibbles need (5 + 1) / 2 = 3 bytes. The 64-bit one
    // keeps a count of 0xFFFFFFFF from wrapping to 0, which would hide a stream that runs past its
    // resource.
    std::snprintf(line, sizeof(line), "sound: %u samples at %u Hz, %u nibbles%s%s", header.sampleCount,
                  header.sampleRate, header.nibbleCount, header.loopMarker ? ", looping" : "",
                  (header.nibbleCount + 1ull) / 2 > size - ENgcAdpcmHeader::kSize ? " (runs past the resource)" : "");
    text = line;
}

// Resource ids by the names the disc itself gives them: a resource is found
// by the hash of its name, and the names the game looks resources up by lie
// in the disc's own data (the object database, the tables, the tree sets).
// Every run of name characters in the disc's files is hashed; an id that
// matches one is that name's.
using ResourceNames = std::map<std::uint32_t, std::string>;

// Adds to `names` and replaces nothing: the first name stored for an id stays. Callers that have
// better names, such as those of the content folder, must add them before calling this.
void AddNamesOnDisc(const std::filesystem::path& disc, ResourceNames& names)
{
    // With an error code the walk does not throw. A folder that cannot be opened gives no names,
    // and the listing then shows ids alone.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(disc, error))
    {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t start = 0;
        // Runs one step past the last byte, where the zero below stands in for a character that is
        // no part of a name. Without that step a name that ends with the file would be lost.
        for (std::size_t i = 0; i <= bytes.size(); ++i)
        {
            const unsigned char c = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
            const bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '_' || c == '.' || c == '-' || c == '/';
            if (nameChar)
                continue;
            // Names are short; a longer run is data that happens to print.
            if (i - start >= 3 && i - start <= 64)
            {
                // For the bytes "\x05Hello.odf" followed by a zero the run is "Hello.odf", 9
                // characters long. It is hashed as it stands and once more as "ello.odf".
                const std::string name = bytes.substr(start, i - start);
                // A chance run that hashes to a real id would show a wrong name, so the names are
                // a help for reading and not proof. The limits on the length keep such chances
                // down.
                names.emplace(tavsdisc::ResourceId(name), name);
                // The byte before a text may be the end of a number that
                // happens to print: the run is tried without it too.
                if (name.size() > 3)
                    names.emplace(tavsdisc::ResourceId(name.substr(1)), name.substr(1));
            }
            // The next run begins behind the byte that ended this one. Two such bytes in a row
            // give a run of length 0, which the length test drops.
            start = i + 1;
        }
    }
}

// The names a content folder gives the resources it compiles to: a file's
// name, and that name without each of its extensions in turn ("logo.thp.synth"
// gives "logo.thp" and "logo"), as the disc builder names what it compiles,
// and the texts and keys a language source becomes.
void AddContentNames(const std::filesystem::path& content, ResourceNames& names)
{
    // As in the walk over the disc, a folder that cannot be opened ends the walk without an
    // exception and adds nothing.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content, error))
    {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored))
            continue;
        // A recipe is named by its shell statement.
        if (entry.path().extension() == ".recipe")
        {
            // The recipe has to be compiled to learn its name, since that name stands in the text
            // and not in the file's own name.
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::map<std::string, std::uint32_t> guids;
            // The reason is thrown away on purpose here and in the blocks below: a source that
            // does not compile only means that its resource is listed without a name.
            std::string why;
            tavsdisc::ListContentObjectGuids(content, guids, why);
            tavsdisc::HutRecipeDesc desc;
            if (tavsdisc::CompileHutRecipeText(text, guids, desc, why))
                names.emplace(tavsdisc::ResourceId(desc.resourceName), desc.resourceName);
        }
        // The people's stand-in body parts: every model and texture the
        // tav-making tables name, each by that name.
        if (entry.path().extension() == ".tavparts")
        {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The tables are found from the place of the parts file, two levels up: for
            // content/people/a.tavparts that is content/quickdatas/CREATEATAV.json. A missing file
            // reads as an empty text.
            std::ifstream tablesIn(entry.path().parent_path().parent_path() / "quickdatas" / "CREATEATAV.json",
                                   std::ios::binary);
            const std::string tables((std::istreambuf_iterator<char>(tablesIn)), std::istreambuf_iterator<char>());
            tavsdisc::PersonPartsDesc desc;
            tavsdisc::PersonPartsResources made;
            std::string why;
            // The parts are built in full just to collect their names, because the names come from
            // the tables and not from the parts text.
            if (tavsdisc::CompilePersonPartsText(text, desc, why) &&
                tavsdisc::BuildPersonParts(desc, tables, made, why))
                for (const std::string& name : made.names)
                    names.emplace(tavsdisc::ResourceId(name), name);
        }
        // A font's pages: each a shader and the texture it shows.
        if (entry.path().extension() == ".font")
        {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The font's resources are named from the file name without its extension, so
            // "menu.font" gives its pages names made from "menu".
            const std::string font = entry.path().stem().string();
            tavsdisc::FontDesc desc;
            std::vector<tavsdisc::FontPageImage> pages;
            std::string why;
            if (tavsdisc::CompileFontText(text, font, desc, pages, why))
                for (const tavsdisc::FontSizeDesc& size : desc.sizes)
                    for (std::size_t p = 0; p < size.pages.size(); ++p)
                    {
                        // A page's shader name is made from the font, the nominal size and the
                        // page number, and the texture's name from the shader's. Both come from
                        // the functions of the font writer, so the names follow any change made
                        // there.
                        const std::string shader = tavsdisc::FontPageShaderName(font, size.nominal, p);
                        names.emplace(tavsdisc::ResourceId(shader), shader);
                        const std::string texture = tavsdisc::FontPageTextureName(shader);
                        names.emplace(tavsdisc::ResourceId(texture), texture);
                    }
        }
        // A picture sheet: each line's picture, a shader and the texture it
        // draws.
        if (entry.path().extension() == ".icons")
        {
            std::ifstream in(entry.path(), std::ios::binary);
            for (std::string line; std::getline(in, line);)
            {
                std::istringstream words(line);
                std::string name;
                // Blank lines give no first word and are skipped along with comments. The first
                // character can be looked at because a word that was read is not empty.
                if (!(words >> name) || name[0] == '#')
                    continue;
                // Only the first word of the line is a name; the rest of the line describes the
                // picture and is not looked at here.
                names.emplace(tavsdisc::ResourceId(name), name);
                const std::string texture = tavsdisc::IconSheetTextureName(name);
                names.emplace(tavsdisc::ResourceId(texture), texture);
            }
        }
        // A sound event's program is named after the event.
        if (entry.path().extension() == ".sound")
        {
            // "door.sound" becomes "door.track". The general loop below adds "door.sound" and
            // "door", which would not match the program's id.
            const std::string name = entry.path().stem().string() + ".track";
            names.emplace(tavsdisc::ResourceId(name), name);
        }
        // A language source compiles to its texts and their keys.
        if (entry.path().extension() == ".loc")
        {
            for (const char* part : {".strings", ".keys"})
            {
                const std::string name = entry.path().stem().string() + part;
                names.emplace(tavsdisc::ResourceId(name), name);
            }
        }
        // Runs for every file, also for those handled above, since many sources compile to a
        // resource with the file's own name or a shortened one.
        for (std::string name = entry.path().filename().string(); !name.empty();)
        {
            names.emplace(tavsdisc::ResourceId(name), name);
            const std::size_t dot = name.rfind('.');
            // A name without a dot is already the last one to add. A dot in first place stops the
            // loop as well, because cutting there would leave an empty name.
            if (dot == std::string::npos || dot == 0)
                break;
            name.resize(dot);
        }
    }
}

// Holds its own leading blanks and quotes, so a line without a known name ends without trailing
// blanks. An id that was not found is no error.
std::string NameColumn(const ResourceNames& names, std::uint32_t id)
{
    const auto found = names.find(id);
    return found == names.end() ? std::string() : "  \"" + found->second + "\"";
}

// `size` is only printed: the number of entries comes from the block itself, which LoadIndex has
// checked before.
void PrintFolderIndex(const unsigned char* block, unsigned int size, const ResourceNames& names = {})
{
    EFolderIndex index(block);
    std::printf("  %s form, %u resources, %u bytes\n", index.HasHeader() ? "header" : "plain", index.GetCount(), size);
    for (unsigned int i = 0; i < index.GetCount(); ++i)
        std::printf("    %08x  at %10u  length %10u%s\n", index.GetId(i), index.GetPosition(i), index.GetLength(i),
                    NameColumn(names, index.GetId(i)).c_str());
}

// The bytes are checked here before an EFolder is laid over them, so callers may walk its blocks
// without tests of their own. The caller keeps the bytes for as long as it uses the index.
bool LoadIndex(const std::string& path, Bytes& bytes)
{
    if (!ReadWhole(path, bytes))
        return false;
    EReadReason reason;
    if (!EFolder::Validate(bytes.data(), bytes.size(), reason))
    {
        std::fprintf(stderr, "tavs-dump: %s: %s\n", path.c_str(), reason.GetText());
        return false;
    }
    return true;
}

int DumpIndex(const std::string& path, const char* content)
{
    std::error_code ignored;
    // Giving the disc's folder instead of the index file is an easy mistake, so it gets a message
    // with the path that would work instead of a plain read error.
    if (std::filesystem::is_directory(path, ignored))
    {
        std::fprintf(stderr, "tavs-dump: %s is a folder, not a file; a disc's index is %s/DATA/INDEX.IND\n",
                     path.c_str(), path.c_str());
        return 1;
    }
    Bytes bytes;
    if (!LoadIndex(path, bytes))
        return 1;
    EFolder index(bytes.data());
    // The bytes used can be fewer than the file holds, so both numbers are shown.
    std::printf("%s: %u blocks, %u bytes used of %zu\n", path.c_str(), index.GetCount(), index.GetDataSize(),
                bytes.size());
    // An index in a disc's DATA folder: the disc beside it names what it can.
    const std::filesystem::path data = std::filesystem::path(path).parent_path();
    // The content folder's file names first: they are the names as written.
    ResourceNames names;
    if (content)
        AddContentNames(content, names);
    // Comes after the content names, because the first name stored for an id is kept. Here the
    // walk covers the folder that holds the index file, not the whole disc.
    AddNamesOnDisc(data, names);
    // The blocks come in pairs, a folder's name and then its index. With 4 blocks the loop visits
    // 0 and 2. A last block without a partner is not read, as the test looks at i + 1.
    for (unsigned int i = 0; i + 1 < index.GetCount(); i += 2)
    {
        std::printf("folder \"%s\"\n", reinterpret_cast<const char*>(index[static_cast<int>(i)]));
        // The size of the index block is the distance to the start of the block after it. For the
        // last pair of 4 blocks that is the offset of block 4 less that of block 3, so
        // GetBlockOffset is also asked for the end of the last block.
        PrintFolderIndex(index[static_cast<int>(i + 1)],
                         index.GetBlockOffset(static_cast<int>(i + 2)) - index.GetBlockOffset(static_cast<int>(i + 1)),
                         names);
    }
    // An index in a disc's DATA folder is held against the archives beside
    // it, as the game holds it when it mounts the disc; the listing above
    // shows the entries the game leaves out.
    Bytes checked = bytes;
    // Works on a copy because the check takes writable bytes. The two callbacks give it the length
    // of an archive and take the reason for each entry it refuses.
    const unsigned int refused = EFolder::RefuseEntriesPastArchives(
        checked.data(),
        [&data](const char* archive, std::uint64_t& length) {
            std::error_code error;
            // The index names an archive with its folder on the disc. Only the file name is used,
            // so the archive is looked for beside the index wherever that lies.
            const std::filesystem::path file = data / std::filesystem::path(archive).filename();
            length = std::filesystem::file_size(file, error);
            // False when the size cannot be had, for example when there is no such archive beside
            // the index.
            return !error;
        },
        [&path](const EReadReason& reason) {
            std::fprintf(stderr, "tavs-dump: %s: %s\n", path.c_str(), reason.GetText());
        });
    // The whole listing has been printed by now. The exit code tells only whether the archives
    // bear the index out.
    return refused == 0 ? 0 : 1;
}

// The name is built by the engine's own function into a buffer of the size the engine sets, so the
// archive path follows the engine's rule for it.
std::string ArchivePathOf(const std::string& folder)
{
    char path[EFolder::kArchivePathSize];
    EFolder::ArchivePath(folder.c_str(), path);
    return path;
}

// The folder's index block, from the first index file that lists it (the
// second file is optional); null, with the reason printed, when none does.
// The block lies in `indexes`, which must outlive its use.
const unsigned char* FindFolderBlock(const std::string& disc, const std::string& folder, Bytes (&indexes)[2])
{
    // The order matters: a folder listed in both files is taken from the first one.
    const char* names[2] = {"DATA/INDEX.IND", "DATA/INDEX1.IND"};
    for (int k = 0; k < 2; ++k)
    {
        std::string path = disc + "/" + names[k];
        // The second index is tested before it is loaded, so its absence is no error of its own. A
        // missing first index is one, and LoadIndex prints it.
        if (k == 1 && !std::ifstream(path))
            break;
        // A bad index ends the search even when the other file might list the folder. The reason
        // is already printed, so the message at the end is not reached.
        if (!LoadIndex(path, indexes[k]))
            return nullptr;
        // The EFolder is a temporary, but the block it finds lies in the caller's bytes, which
        // stay. This is why the array is handed in by the caller.
        if (const unsigned char* block = EFolder(indexes[k].data()).FindFolderIndex(folder.c_str()))
            return block;
    }
    std::fprintf(stderr, "tavs-dump: no index lists the folder \"%s\"\n", folder.c_str());
    return nullptr;
}

int DumpArchive(const std::string& disc, const std::string& folder, const char* content)
{
    // Kept for the whole function, since `block` points into one of the two.
    Bytes indexes[2];
    const unsigned char* block = FindFolderBlock(disc, folder, indexes);
    if (!block)
        return 1;
    std::string archivePath = disc + "/" + ArchivePathOf(folder);
    Bytes archive;
    if (!ReadWhole(archivePath, archive))
        return 1;
    EFolderIndex index(block);
    unsigned int count = index.GetCount();
    std::printf("%s: folder \"%s\", %u resources, %zu bytes\n", archivePath.c_str(), folder.c_str(), count,
                archive.size());
    // Movies, table images and the like begin with their own data, not with
    // a resource data header.
    const EResourceTypeInfo* type = FindResourceType(folder.c_str());
    ResourceNames names;
    if (content)
        AddContentNames(content, names);
    AddNamesOnDisc(disc, names);
    int bad = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        unsigned int id = index.GetId(i);
        unsigned int position = index.GetPosition(i);
        unsigned int length = index.GetLength(i);
        std::string text;
        // Added in 64 bits, because two 32-bit numbers can wrap: 0xFFFFFF00 + 0x200 would come out
        // as 0x100 and pass. The describers below rely on this test and get only entries that lie
        // inside the archive.
        if (static_cast<unsigned long long>(position) + length > archive.size())
        {
            text = "past the end of the archive (" + std::to_string(position) + " + " + std::to_string(length) +
                   " bytes, the archive has " + std::to_string(archive.size()) + ")";
            ++bad;
        }
        else if (folder == "samples" || folder == "audiostreams")
            DescribeSound(archive, position, length, text);
        else if (!type || type->hasHeader)
            DescribeHeader(archive, position, length, text);
        std::printf("  %08x  at %10u  length %10u  %s%s\n", id, position, length, text.c_str(),
                    NameColumn(names, id).c_str());
    }
    // Only entries past the end of the archive count. A resource whose header does not read shows
    // that in its line but does not change the exit code.
    return bad ? 1 : 0;
}

// The stored bytes of one resource of a folder, found through the index.
bool FindResource(const std::string& disc, const std::string& folder, unsigned int id, Bytes& out, bool quiet = false)
{
    // Local to this call: the block is used only until the resource's bytes have been copied to
    // `out`.
    Bytes indexes[2];
    const unsigned char* block = FindFolderBlock(disc, folder, indexes);
    if (!block)
        return false;
    EFolderIndex index(block);
    // A negative answer means that the folder does not list the id, and leads to the message at
    // the end.
    const int i = index.Find(id);
    if (i >= 0)
    {
        Bytes archive;
        if (!ReadWhole(disc + "/" + ArchivePathOf(folder), archive))
            return false;
        // Widened to 64 bits so that the sum in the next test cannot wrap.
        unsigned long long position = index.GetPosition(static_cast<unsigned int>(i));
        unsigned long long length = index.GetLength(static_cast<unsigned int>(i));
        if (position + length > archive.size())
        {
            std::fprintf(stderr, "tavs-dump: resource %08x lies at %llu+%llu, past the end of %s (%zu bytes)\n", id,
                         position, length, ArchivePathOf(folder).c_str(), archive.size());
            return false;
        }
        // Copies the resource's part of the archive, because the archive itself goes when this
        // block ends.
        out.assign(archive.begin() + static_cast<long>(position),
                   archive.begin() + static_cast<long>(position + length));
        return true;
    }
    // `quiet` holds back only this message, for a resource that may be absent. An index or an
    // archive that cannot be read is still reported.
    if (!quiet)
        std::fprintf(stderr, "tavs-dump: folder \"%s\" has no resource %08x\n", folder.c_str(), id);
    return false;
}

// A word as a table row shows it: the string it points at when it points at
// one, else its value.
std::string DescribeWord(const EQImage& image, unsigned int word)
{
    char text[64];
    // Only a word that points at the start of a string reads as one.
    const char* string = image.String(word);
    if (string && string[0] != 0 && image.Data()[word - 1] == 0)
    {
        std::size_t length = std::strlen(string);
        // Long strings are shown as their offset to keep the rows readable: up to 47 characters
        // are printed.
        bool printable = length < 48;
        for (std::size_t i = 0; printable && i < length; ++i)
            printable = string[i] >= 0x20 && string[i] < 0x7F;
        // With "Foo" at 100 and "Bar" at 104, each ended by a zero, the word 104 shows as "Bar" in
        // quotes. The word 105 points into the middle of it, so it shows as 00000069.
        if (printable)
            return "\"" + std::string(string) + "\"";
    }
    std::snprintf(text, sizeof text, "%08x", word);
    return text;
}

void PrintTables(const EQImage& image, const EQTableSet& tables)
{
    std::printf("%u tables, image of %u bytes\n", tables.GetTableCount(), image.Size());
    for (unsigned int t = 0; t < tables.GetTableCount(); ++t)
    {
        // The table is asked for by number, since a set may hold tables without a usable name;
        // such a one prints as "?".
        ERQTable<> table = tables.getTableByIndex(t);
        const char* tableName = table.name();
        std::printf("table \"%s\": %u rows of %u bytes at %u%s\n", tableName ? tableName : "?", table.rowCount(),
                    table.rowSize(), table.rows(), table.rowNames() ? "" : ", no row names");
        // A table may state a row count and yet have no rows in the image, in which case its place
        // is 0 and nothing is read.
        for (unsigned int r = 0; r < table.rowCount() && table.rows() != 0; ++r)
        {
            ERQRow row = table[r];
            const char* name = table.RowName(r);
            std::printf("  %5u %-24s", r, name ? name : "-");
            // Goes through the row in whole words. In a row of 10 bytes the words at 0 and 4 are
            // shown, and the last two bytes are not, since a read at 8 would leave the row.
            for (unsigned int field = 0; field + 4 <= table.rowSize(); field += 4)
                std::printf(" %s", DescribeWord(image, row.U32(field)).c_str());
            std::printf("\n");
        }
    }
}

// The payload of a binary resource's bytes, with a zero byte after it that
// bounds its strings; false, with the reason printed, when the bytes are no
// binary resource.
bool BinaryPayload(const Bytes& bytes, const std::string& name, Bytes& blob)
{
    EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    EDataHeader header;
    // The accepted magic and versions come from the engine's format table, so the dump takes the
    // same binaries as that table allows.
    if (!header.Read(file, EFormats::kBinaries.magic, EFormats::kBinaries.minVersion, EFormats::kBinaries.maxVersion))
    {
        std::fprintf(stderr, "tavs-dump: %s is no binary resource: %s\n", name.c_str(), file.GetReason().GetText());
        return false;
    }
    // After the header is read the file's position is the start of the payload, so that position
    // is used instead of a fixed header size. Extra data in the header is skipped this way.
    blob.assign(bytes.begin() + file.Tell(), bytes.begin() + file.Tell() + header.GetPayloadSize());
    // Callers that need the true size must take one off, as they do with `blob.size() - 1`, or
    // drop the byte again before they pass the vector on.
    blob.push_back(0);
    return true;
}

int DumpTable(const std::string& disc, const std::string& folder, const std::string& name, int language)
{
    // These two folders hold tables in two different forms, handled one after the other below.
    // Anything else is a mistake in the command and gives 2.
    if (folder != "quickdatas" && folder != "binaries")
    {
        std::fprintf(stderr, "tavs-dump: tables live in quickdatas or binaries, not \"%s\"\n", folder.c_str());
        return 2;
    }
    if (folder == "binaries" && language != 0)
    {
        std::fprintf(stderr, "tavs-dump: a compact table image has no languages; LANGUAGE %d is not one\n", language);
        return 2;
    }
    Bytes bytes;
    // The resource is found by the hash of its name, so a misspelt name is reported as an id the
    // folder does not have.
    if (!FindResource(disc, folder, EResourceManager::CalcId(name.c_str()), bytes))
        return 1;
    if (folder == "quickdatas")
    {
        // The language parts' directories lie between the main directory and
        // the image the second word points at; the loader would take a
        // language past them for language 0.
        unsigned int imageAt = bytes.size() >= 8 ? ReadU32BE(bytes.data() + 4) : 0;
        // The main directory takes 24 bytes and so does each language part. An image at 72 leaves
        // (72 - 24) / 24 = 2 parts, languages 0 and 1. The test for at least 24 keeps the
        // subtraction from wrapping on a short or odd resource.
        unsigned int languages = imageAt >= 24 ? (imageAt - 24) / 24 : 0;
        // Language 0 is let through even when the count is 0, since a table without language parts
        // is still read as language 0.
        if (language > 0 && static_cast<unsigned int>(language) >= languages)
        {
            std::fprintf(stderr, "tavs-dump: %s has %u language%s; LANGUAGE %d is not one of them\n", name.c_str(),
                         languages, languages == 1 ? "" : "s", language);
            return 1;
        }
        EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
        ERQuickdata quickdata;
        if (!quickdata.Load(&file, language, static_cast<unsigned int>(bytes.size())))
        {
            std::fprintf(stderr, "tavs-dump: %s is no valid table image: %s\n", name.c_str(),
                         file.GetReason().GetText());
            return 1;
        }
        std::printf("%s (language %d): ", name.c_str(), language);
        PrintTables(quickdata.GetImage(), quickdata.GetTables());
        return 0;
    }
    Bytes blob;
    if (!BinaryPayload(bytes, name, blob))
        return 1;
    EQImage image(blob.data(), static_cast<unsigned int>(blob.size() - 1));
    // The set only refers to the image here. It is checked further down, after the fix-up list has
    // been applied to the same bytes.
    EQTableSet tables(&image, ERQuickdata::kCompactHeaderSize);
    // Must run before the tables are checked and printed, because it completes the words of the
    // image. It gets the writable bytes that the image lies over.
    if (!ERQuickdata::FixupExQuickdata(image, blob.data()))
    {
        std::fprintf(stderr,
                     "tavs-dump: %s is no valid compact table image: its fix-up list does not fit its %u bytes\n",
                     name.c_str(), static_cast<unsigned int>(blob.size() - 1));
        return 1;
    }
    // Without this check PrintTables would follow row counts and offsets straight from the file.
    if (!tables.Check())
    {
        std::fprintf(stderr, "tavs-dump: %s is no valid compact table image: its tables do not fit its %u bytes\n",
                     name.c_str(), static_cast<unsigned int>(blob.size() - 1));
        return 1;
    }
    std::printf("%s (compact): ", name.c_str());
    PrintTables(image, tables);
    return 0;
}

// The object database, a binary resource (by default "allobjects.odf").
int DumpObjects(const std::string& disc, const char* nameText)
{
    // The engine's own constant is the default, so the usual case needs no argument.
    const std::string name = nameText ? nameText : ObjectDatabase::kResourceName;
    Bytes bytes;
    if (!FindResource(disc, "binaries", EResourceManager::CalcId(name.c_str()), bytes))
    {
        // A reader may well give an object's name here. The hint is printed only when a name was
        // given, after FindResource has said what it did not find.
        if (nameText)
            std::fprintf(stderr,
                         "tavs-dump: DATABASE names the object database's resource (\"%s\"), "
                         "not an object; every object is listed without it\n",
                         ObjectDatabase::kResourceName);
        return 1;
    }
    Bytes blob;
    if (!BinaryPayload(bytes, name, blob))
        return 1;
    ObjectDatabase database;
    if (!database.Open(blob.data(), static_cast<unsigned int>(blob.size() - 1)))
    {
        std::fprintf(stderr, "tavs-dump: %s is no object database: %s\n", name.c_str(), database.GetReason().GetText());
        return 1;
    }
    // The description runs with this database set as the current object data folder. It is set
    // only once the database has opened.
    SetObjectDataFolder(&database);
    std::fputs(DescribeObjectDatabase(database).c_str(), stdout);
    // The database is local to this function, so the global pointer must be cleared before it
    // goes.
    SetObjectDataFolder(nullptr);
    return 0;
}

int DumpHeader(const std::string& path, std::size_t offset)
{
    Bytes bytes;
    if (!ReadWhole(path, bytes))
        return 1;
    // An offset equal to the size passes here and is then reported by DescribeHeader as too short.
    if (offset > bytes.size())
    {
        std::fprintf(stderr, "tavs-dump: offset %zu is past the end of %s (%zu bytes)\n", offset, path.c_str(),
                     bytes.size());
        return 1;
    }
    std::string text;
    // The real length of the resource is not known without an index, so everything up to the end
    // of the file counts as its size. The note about a payload running past therefore speaks of
    // the end of the file.
    bool ok = DescribeHeader(bytes, offset, bytes.size() - offset, text);
    std::printf("%s at %zu: %s\n", path.c_str(), offset, text.c_str());
    return ok ? 0 : 1;
}

// Whether the file's name ends in `extension` after a name of its own.
bool HasExtension(const std::string& path, const std::string& extension)
{
    // The strict comparison asks for at least one character before the extension: "demo.lot" has
    // it, a path that is just ".lot" has not. It also keeps the subtraction below from wrapping.
    return path.size() > extension.size() &&
           path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

// A kind's text form (FILE.<extension>) turned into the bytes it stands for;
// `path` names the text, for a kind whose text refers to files around it.
using CompileText = bool (*)(const std::string& path, const std::string& text, Bytes& out, std::string& error);
using DescribeBytes = bool (*)(const Bytes& bytes, std::string& out, std::string& error);

// A kind whose file is read whole and described. With an `extension`, a
// file named so is its text form, compiled first. With a `discFolder`, a
// disc's folder given instead of a file holds the resource named by the
// next argument (else `defaultName`). `shownWhenRefused`: what a refused
// description told still goes to standard output first.
struct FileKind
{
    const char* kind;
    DescribeBytes describe;
    // Null for a kind without a text form. `compile` is called only when this is set and matches,
    // so the two must be given together.
    const char* extension = nullptr;
    CompileText compile = nullptr;
    bool shownWhenRefused = false;
    // Null when the kind takes files only. When it is set, `defaultName` is needed too, for a disc
    // given without a name.
    const char* discFolder = nullptr;
    const char* defaultName = nullptr;
};

// A prefab house recipe's objects are named by the object sources of the
// content folder around it (../binaries).
bool CompileRecipe(const std::string& path, const std::string& text, Bytes& out, std::string& error)
{
    std::map<std::string, std::uint32_t> guids;
    tavsdisc::HutRecipeDesc desc;
    // Made absolute first, so that a bare "a.recipe" still has folders above it. For
    // content/huts/a.recipe the two steps up lead to content.
    const std::filesystem::path content = std::filesystem::absolute(path).parent_path().parent_path();
    // The objects have to be listed first, because the recipe's text names them and the compile
    // turns the names into ids. Either step leaves its reason in `error`.
    if (!tavsdisc::ListContentObjectGuids(content, guids, error) ||
        !tavsdisc::CompileHutRecipeText(text, guids, desc, error))
        return false;
    const std::vector<std::uint8_t> compiled = tavsdisc::WriteHutRecipe(desc);
    out.assign(compiled.begin(), compiled.end());
    // The compiled bytes do not show the name the text gives, so it is printed here, ahead of the
    // description.
    std::printf("resource %s\n", desc.resourceName.c_str());
    return true;
}

bool CompileWaypoints(const std::string&, const std::string& text, Bytes& out, std::string& error)
{
    tavsdisc::WaypointsDesc desc;
    std::vector<std::uint8_t> compiled;
    // Apart from CompileDesc because writing a waypoint graph can fail as well. Both steps share
    // `error`.
    if (!tavsdisc::CompileWaypointsText(text, desc, error) || !tavsdisc::WriteWaypoints(desc, compiled, error))
        return false;
    out.assign(compiled.begin(), compiled.end());
    return true;
}

// A text that compiles into a description, which one writer turns into the
// bytes.
template <class Desc, class Written, bool (*compileText)(const std::string&, Desc&, std::string&),
          Written (*write)(const Desc&)>
bool CompileDesc(const std::string&, const std::string& text, Bytes& out, std::string& error)
{
    // The two functions are template arguments, so each instance is a plain function that fits the
    // CompileText pointer in the table. This form suits only a writer that cannot fail, as its
    // result is taken without a test.
    Desc desc;
    if (!compileText(text, desc, error))
        return false;
    const Written compiled = write(desc);
    out.assign(compiled.begin(), compiled.end());
    return true;
}

bool CompileLevel(const std::string&, const std::string& text, Bytes& out, std::string& error)
{
    tavsdisc::LevelImage image;
    if (!tavsdisc::CompileLevelText(text, image, error))
        return false;
    // Of the image's forms the one that a file holds is taken, so that the describer gets the same
    // bytes as for a compiled level on its own.
    out.assign(image.fileForm.begin(), image.fileForm.end());
    return true;
}

// A new kind of this shape is one row here (and its arguments in Run's
// table).
const FileKind kFileKinds[] = {
    {"recipe", hutrecipedump::DescribeHutRecipe, ".recipe", CompileRecipe, true},
    {"waypoints", waypointsdump::DescribeWaypoints, ".waypoints", CompileWaypoints},
    {"weather", weatherdump::DescribeWeatherEffects, ".weather",
     CompileDesc<tavsdisc::WeatherEffectsDesc, tavsdisc::Bytes, tavsdisc::CompileWeatherEffectsText,
                 tavsdisc::WriteWeatherEffects>},
    {"level", leveldump::DescribeLevel, ".level", CompileLevel, false, "levels", "Global"},
    {"wishes", wishesdump::DescribeWishes, ".wishes",
     CompileDesc<tavsdisc::WishesDesc, std::vector<std::uint8_t>, tavsdisc::CompileWishesText, tavsdisc::WriteWishes>},
    // A layout archive or the icon texture of the home menu's folder.
    {"homemenu", homemenudump::DescribeHomeMenuFile},
};

// The description goes to standard output and the exit code is 0; a read,
// a compile or a description that fails says why after the file's name on
// standard error, and the exit code is 1. `name`: the resource's name in a
// disc's folder, or null.
int DumpFileKind(const FileKind& kind, const std::string& path, const char* name)
{
    Bytes bytes;
    std::error_code code;
    // The error code form answers false for a path that does not exist. The read below then gives
    // the reason.
    if (kind.discFolder && std::filesystem::is_directory(path, code))
    {
        if (!FindResource(path, kind.discFolder, EResourceManager::CalcId(name ? name : kind.defaultName), bytes))
            return 1;
    }
    else if (!ReadWhole(path, bytes))
        return 1;
    std::string error;
    std::string out;
    // Bytes that are not in text form skip the compile, and a kind without an extension does not
    // reach its null `compile`. The text is copied into a string before the call, so the compile
    // may write its result over the `bytes` it came from.
    bool ok = !kind.extension || !HasExtension(path, kind.extension) ||
              kind.compile(path, std::string(bytes.begin(), bytes.end()), bytes, error);
    if (ok)
    {
        // Compiled text goes through the same describer as the binary form, so both forms of one
        // resource give the same description.
        ok = kind.describe(bytes, out, error);
        // Some kinds tell useful things before the point of refusal. For the others a refused
        // description is left out and only the reason is given.
        if (ok || kind.shownWhenRefused)
            std::fputs(out.c_str(), stdout);
    }
    if (!ok)
    {
        std::fprintf(stderr, "tavs-dump: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

// A lot text (FILE.lot) or a world record's stream.
int DumpWorld(const std::string& path)
{
    Bytes bytes;
    if (!ReadWhole(path, bytes))
        return 1;
    // An empty description is the sign of failure for both forms here, so every path that fails
    // must leave `out` empty and put its reason in `error`.
    std::string out;
    std::string error;
    if (HasExtension(path, ".lot"))
    {
        // Null when the text is refused. Both uses below are guarded by that, and `out` then stays
        // empty.
        const auto data = lottext::Build(std::string(bytes.begin(), bytes.end()), error);
        if (data)
        {
            // A lot's rooms come from its walls, as they do after loading.
            LogicalLot lot(1, static_cast<float>(data->GetOriginX()), static_cast<float>(data->GetOriginY()),
                           static_cast<float>(data->GetOriginX() + data->GetXSize()),
                           static_cast<float>(data->GetOriginY() + data->GetYSize()));
            // The lot needs the tile data before the rooms are computed from it. It lives only for
            // this block, and the description below is made from the tile data alone.
            lot.SetTileDataSet(data);
            lot.GetRoomManager()->ComputeRooms();
        }
        if (data)
            out = "lot: " + std::to_string(data->GetXSize()) + " x " + std::to_string(data->GetYSize()) + ", " +
                  std::to_string(data->GetLevels()) + (data->GetLevels() == 1 ? " level\n" : " levels\n") +
                  worlddump::DescribeLot(*data, data->GetXSize(), data->GetYSize());
    }
    else if (!worlddump::DescribeWorldRecord(bytes, out, error))
        out.clear();
    if (out.empty())
    {
        std::fprintf(stderr, "tavs-dump: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}

// Declared ahead because DumpSave needs it, while its definition stands with the other readers of
// the wishes resource further down.
bool DiscWishes(const std::string& disc, Bytes& resource);

int DumpSave(const char* path, const char* type, const char* id, const char* disc)
{
    Bytes area;
    if (!ReadWhole(path, area))
        return 1;
    // Without a type the whole save is described. With one, `id` is given too, since Run passes
    // the two together.
    if (!type)
    {
        // The person records' lifetime wishes are read as the game reads
        // them: by the wishes resource of the disc the save was played on,
        // without which none is known.
        Bytes resource;
        if (disc && !DiscWishes(disc, resource))
            return 1;
        // An optional, because the scope is wanted only with a disc and yet must last until
        // DescribeSave has returned. `resource` is declared before it and so is destroyed after
        // it.
        std::optional<WishesResourceScope> wishes;
        if (disc)
            wishes.emplace(resource);
        bool passes = false;
        std::string refusal;
        std::fputs(DescribeSave(area, &passes, &refusal).c_str(), stdout);
        if (!passes)
            std::fprintf(stderr, "tavs-dump: %s is refused: %s\n", path, refusal.c_str());
        return passes ? 0 : 1;
    }
    Bytes entry;
    std::string error;
    long long number = 0;
    // The number is checked only in this branch, where it is used. A bad one is an error in the
    // command and gives 2, not 1.
    if (!tavscli::ParseInteger(id, 0, 65535, number))
    {
        std::fprintf(stderr, "tavs-dump: %s\n", tavscli::NumberError("ID", id, 0, 65535).c_str());
        return 2;
    }
    if (!ExtractSaveEntry(area, type, static_cast<int>(number), entry, error))
    {
        std::fprintf(stderr, "tavs-dump: %s\n", error.c_str());
        return 1;
    }
    // Raw bytes and nothing else go to standard output, so that it can be sent to a file. For that
    // reason the messages of this branch all go to standard error.
    std::fwrite(entry.data(), 1, entry.size(), stdout);
    return 0;
}

// The bytes of a file from an offset; false, with the reason printed, when
// the file cannot be read or the offset lies past its end.
bool ReadFrom(const std::string& path, std::size_t offset, Bytes& bytes)
{
    if (!ReadWhole(path, bytes))
        return false;
    // An offset equal to the size passes, so a caller can be left with zero bytes and has to let
    // its reader refuse them. The whole file stays in `bytes`; callers add the offset themselves.
    if (offset > bytes.size())
    {
        std::fprintf(stderr, "tavs-dump: offset %zu is past the end of %s (%zu bytes)\n", offset, path.c_str(),
                     bytes.size());
        return false;
    }
    return true;
}

int DumpMovie(const std::string& path, std::size_t offset)
{
    Bytes bytes;
    if (!ReadFrom(path, offset, bytes))
        return 1;
    const unsigned char* movie = bytes.data() + offset;
    std::size_t size = bytes.size() - offset;
    THPMovieInfo info;
    THPReadError error;
    // The bytes at hand also serve as the movie's length, since the file holds no other mark of
    // where the movie ends.
    if (!THPReadMovieInfo(movie, size, static_cast<std::uint32_t>(size), info, error))
    {
        EReadReason reason;
        // The movie reader has its own error type. It is carried over into the engine's reason so
        // that the message reads like those of the other kinds. The format "%s" keeps a percent
        // sign in the text from being taken as one of its own.
        reason.Set(error.kind, error.offset, "%s", error.text);
        std::fprintf(stderr, "tavs-dump: %s: not a playable movie: %s\n", path.c_str(), reason.GetText());
        return 1;
    }
    const THPHeader& h = info.header;
    std::printf("movie: %u frames at %.3f fps, %ux%u, largest frame %u bytes, data %u bytes at %u\n", h.numFrames,
                static_cast<double>(h.frameRate), info.video.xSize, info.video.ySize, h.bufSize, h.movieDataSize,
                h.movieDataOffsets);
    if (info.hasAudio)
        std::printf("sound: %u channel(s) at %u Hz, %u samples, at most %u a frame\n", info.audio.sndChannels,
                    info.audio.sndFrequency, info.audio.sndNumSamples, h.audioMaxSamples);
    // 64 bits wide, so that adding up frame lengths from the file cannot wrap past the tests
    // below.
    std::uint64_t at = h.movieDataOffsets;
    std::uint64_t length = h.firstFrameSize;
    for (std::uint32_t frame = 0; frame < h.numFrames; ++frame)
    {
        THPFrameView view;
        // The order counts: the frame is parsed only after its length has been held against the
        // largest frame the header allows and against the end of the file.
        if (length > h.bufSize || at + length > size || !THPParseFrame(movie + at, length, info.components, view))
        {
            std::printf("  frame %u at %llu: does not fit the movie\n", frame, static_cast<unsigned long long>(at));
            return 1;
        }
        std::printf("  frame %u at %llu: %llu bytes", frame, static_cast<unsigned long long>(at),
                    static_cast<unsigned long long>(length));
        // The sizes stand in the order of the movie's components, so each one is labelled by its
        // component's type. A movie without sound shows only its picture.
        for (std::uint32_t c = 0; c < info.components.numComponents; ++c)
            std::printf(", %s %u", info.components.frameComp[c] == THP_VIDEO_COMP ? "picture" : "sound", view.size[c]);
        std::printf("\n");
        at += length;
        // The header gives the size of the first frame only, and each frame gives that of the
        // next. With the data at 96 and a first frame of 1000 bytes, the second is at 1096. The
        // size given by the last frame is not used.
        length = view.nextFrameSize;
    }
    return 0;
}

int DumpAmbientScore(const std::string& path, std::size_t offset)
{
    Bytes bytes;
    if (!ReadFrom(path, offset, bytes))
        return 1;
    // A score has no magic of its own, and almost any bytes read as one; what
    // tells a wrong resource is the data header that other types begin with.
    if (bytes.size() - offset >= 8)
    {
        // The second word is compared, as a data header begins with its version and has its magic
        // after that. Eight bytes are needed for it; anything shorter goes straight to the reader.
        unsigned int magic = ReadU32BE(bytes.data() + offset + 4);
        int count = 0;
        const EResourceTypeInfo* types = GetResourceTypeTable(count);
        // Only types that do have a data header are compared, so an entry without one cannot match
        // by chance.
        for (int i = 0; i < count; ++i)
            if (types[i].hasHeader && types[i].magic == magic)
            {
                std::fprintf(stderr, "tavs-dump: %s at %zu: a data header '%s' of %s, not an ambient score\n",
                             path.c_str(), offset, MagicText(magic).c_str(), types[i].folder);
                return 1;
            }
    }
    EMemoryFile file(bytes.data() + offset, static_cast<unsigned int>(bytes.size() - offset));
    ERAmbientScore score;
    if (!score.Load(&file, static_cast<unsigned int>(bytes.size() - offset)))
    {
        std::fprintf(stderr, "tavs-dump: %s at %zu: not an ambient score: %s\n", path.c_str(), offset,
                     file.GetReason().GetText());
        return 1;
    }
    // The name is printed by its stated length, as it need not end in a zero. A missing name
    // prints as an empty one.
    std::printf("ambient score \"%.*s\": values %u %u %u %u, target %u, at most %u, byte %u, %d sounds\n",
                static_cast<int>(score.GetNameLength()), score.GetName() ? score.GetName() : "", score.GetValue(0),
                score.GetValue(1), score.GetValue(2), score.GetFourthValue(), score.GetTargetCount(),
                score.GetMaxSounds(), score.GetThirdByte(), score.GetSoundCount());
    for (int i = 0; i < score.GetSoundCount(); ++i)
    {
        const ERAmbientSound& s = score.GetSound(i);
        std::printf(
            "  sound %d: kind %u flags %02x weight %u radius %d hours %u-%u, (%g %g %g)-(%g %g %g), %d samples\n", i,
            s.mKind, s.mFlags, s.mWeight, s.mRadius, s.mStart, s.mEnd, static_cast<double>(s.mFirst[0]),
            static_cast<double>(s.mFirst[1]), static_cast<double>(s.mFirst[2]), static_cast<double>(s.mSecond[0]),
            static_cast<double>(s.mSecond[1]), static_cast<double>(s.mSecond[2]), s.mSampleIds.GetSize());
    }
    return 0;
}

// A sound-track program as the assembler's text, so that the text the dump
// prints assembles to the same words.
int DumpSoundTrack(const std::string& path, std::size_t offset)
{
    Bytes bytes;
    if (!ReadFrom(path, offset, bytes))
        return 1;
    EMemoryFile file(bytes.data() + offset, static_cast<unsigned int>(bytes.size() - offset));
    ERSoundTrackData track;
    if (!track.Load(&file, static_cast<unsigned int>(bytes.size() - offset)))
    {
        std::fprintf(stderr, "tavs-dump: %s at %zu: not a sound-track program: %s\n", path.c_str(), offset,
                     file.GetReason().GetText());
        return 1;
    }
    std::vector<std::uint32_t> words;
    // The instructions are copied out one by one because the disassembler takes a vector of words.
    for (unsigned int i = 0; i < track.GetProgramSize(); ++i)
        words.push_back(*track.GetInstruction(i));
    // The heading starts with "#", which the assembler takes as a comment, so the whole output can
    // be fed back to it unchanged.
    std::printf("# sound-track program, %u words\n%s", track.GetProgramSize(),
                tavsdisc::DisassembleTrack(words).c_str());
    return 0;
}

// An optional number argument; false, with the reason printed, when it is
// given and is no number in range.
// An animation (with its notes) or a note track from a disc folder, by name.
int DumpAnimation(int argc, char** argv, bool notesOnly)
{
    // Run lets through one to three arguments, because the file form of this kind takes an offset
    // and a length. With a disc it takes exactly two, so the count is tested again here.
    if (argc != 4)
    {
        std::fprintf(stderr, "tavs-dump: %s DISC_DIR takes the resource's NAME\n%s", argv[1], kUsage);
        return 2;
    }
    const std::string disc = argv[2];
    Bytes bytes;
    if (!FindResource(disc, notesOnly ? "notetracks" : "animations", EResourceManager::CalcId(argv[3]), bytes))
        return 1;
    std::string text;
    const bool ok =
        notesOnly
            ? DescribeNoteTracks(bytes, text)
            : DescribeAnim(
                  bytes, [&](unsigned int id, Bytes& out) { return FindResource(disc, "notetracks", id, out); }, text);
    // The text holds either the description or the reason for a refusal, so the verdict picks the
    // stream.
    std::fputs(text.c_str(), ok ? stdout : stderr);
    return ok ? 0 : 1;
}

int DumpAnimationFile(const std::string& path, std::size_t offset, std::size_t length, bool notesOnly)
{
    Bytes whole;
    if (!ReadWhole(path, whole))
        return 1;
    // The offset is tested first, so the subtraction after it cannot wrap. Of 100 bytes at offset
    // 40, a length of 60 passes and 61 is refused.
    if (offset > whole.size() || (length != 0 && length > whole.size() - offset))
    {
        std::fprintf(stderr, "tavs-dump: %s holds %zu bytes, not %zu from %zu\n", path.c_str(), whole.size(), length,
                     offset);
        return 1;
    }
    const auto first = whole.begin() + static_cast<std::ptrdiff_t>(offset);
    // A length of 0 stands for "not given" and takes everything up to the end of the file.
    const Bytes bytes(first, length == 0 ? whole.end() : first + static_cast<std::ptrdiff_t>(length));
    std::string text;
    const bool ok = notesOnly ? DescribeNoteTracks(bytes, text) : DescribeAnim(bytes, nullptr, text);
    std::fputs(text.c_str(), ok ? stdout : stderr);
    return ok ? 0 : 1;
}

bool NumberArgument(int argc, char** argv, int at, const char* what, long long high, long long& out)
{
    // A missing argument counts as success with the value 0, which callers use as their default:
    // offset 0, language 0, no length given.
    out = 0;
    if (at >= argc)
        return true;
    if (tavscli::ParseInteger(argv[at], 0, high, out))
        return true;
    // Callers answer a false with exit code 2, since the fault lies in the command and not in a
    // file.
    std::fprintf(stderr, "tavs-dump: %s\n", tavscli::NumberError(what, argv[at], 0, high).c_str());
    return false;
}

// The index of the language part named `language` of a table resource, from
// the source in the content folder the disc was built from: the disc keeps
// no names of its language parts, only their order. On failure, minus the
// exit code, the reason said.
int LanguageByName(const std::string& language, const std::string& folder, const std::string& name, const char* content)
{
    if (!content)
    {
        std::fprintf(stderr,
                     "tavs-dump: LANGUAGE '%s' is not a number: the disc keeps only the order of a table's "
                     "languages, so a language by name needs the content folder the disc was built from after it\n",
                     language.c_str());
        return -2;
    }
    // The source has the table's folder and name, so table "X" of quickdatas is read from
    // CONTENT/quickdatas/X.json.
    const std::string source = std::string(content) + "/" + folder + "/" + name + ".json";
    Bytes bytes;
    if (!ReadWhole(source, bytes))
        return -1;
    std::vector<std::string> languages;
    std::string error;
    if (!tavsdisc::ReadQuickdataLanguages(std::string(bytes.begin(), bytes.end()), languages, error))
    {
        std::fprintf(stderr, "tavs-dump: %s: %s\n", source.c_str(), error.c_str());
        return -1;
    }
    std::string known;
    for (std::size_t i = 0; i < languages.size(); ++i)
    {
        // Upper and lower case are the same here. The place in the list is the answer, because the
        // disc keeps its language parts in the order of the source.
        if (strcasecmp(languages[i].c_str(), language.c_str()) == 0)
            return static_cast<int>(i);
        // The names passed over are gathered for the message below. With no match it lists them
        // all, as in "English, French".
        known += (known.empty() ? "" : ", ") + languages[i];
    }
    std::fprintf(stderr, "tavs-dump: %s names no language '%s'%s%s\n", source.c_str(), language.c_str(),
                 known.empty() ? "; it has none" : "; it has ", known.c_str());
    // A name that does not exist is an error in the command, hence 2, while a source that cannot
    // be read or parsed gives 1. Run turns the sign round again.
    return -2;
}

// Reads the file whole and prints what `describe` makes of its bytes; the
// verdict follows whether it passes.
template <class Describe>
int DumpDescribed(const std::string& path, Describe describe)
{
    // `describe` is called with the bytes and a pointer to the verdict. The version and other
    // values a record needs are bound by the caller's lambda, which is how all records share this
    // path.
    Bytes bytes;
    if (!ReadWhole(path, bytes))
        return 1;
    // Starts as a failure, so a describer has to set it to pass.
    bool passes = false;
    const std::string described = describe(bytes, &passes);
    // The description is printed whole even for a refused record, and Verdict then repeats its
    // reason on standard error.
    std::fputs(described.c_str(), stdout);
    return Verdict(path, described, passes);
}

// The records whose layout a version picks, each with what describes it.
using VersionedDescribe = std::string (*)(const std::vector<unsigned char>& record, int version, bool* passes);
const struct
{
    const char* kind;
    // All rows share one signature so that Run can treat them alike. A record that needs more than
    // its bytes and a version, like the career or wishes manager records, has a function of its
    // own instead.
    VersionedDescribe describe;
} kVersionedRecords[] = {
    // The version the record's header gives.
    {"thmb", DescribeThumbnailRecord},
    // The version of the person record that holds it.
    {"commodities", DescribeCommodityRecord},
    {"moodlets", DescribeMoodletRecord},
    {"lifetimerewards", DescribeLifetimeRewardRecord},
    {"opportunity", DescribeOpportunityStatusRecord},
    {"opportunities", DescribeOpportunityManagerRecord},
    // The save version of the house that holds it.
    {"person", DescribePersonRecord},
    // The save version of the simulator's record that holds it.
    {"relationships", DescribeRelationshipRecord},
    // The version of the simulator record that holds it.
    {"spawner", DescribeSpawnerRecord},
    {"conversations", DescribeConversationRecord},
    {"socialmanager", DescribeSocialManagerRecord},
    {"traits", DescribeTraitRecord},
};

// The careers' records: `kind` career, carpool, jobhistory or careerworkers.
int DumpCareerRecords(const std::string& kind, int argc, char** argv)
{
    long long version = 0;
    if (!NumberArgument(argc, argv, 3, "VERSION", 0xFFFF, version))
        return 2;
    // All start at 0, which stands for no career and level 0. Only "career" may be given these
    // arguments; for the other kinds Run's table stops at the version, so they stay 0.
    long long careers[4] = {};
    static const char* const kNames[] = {"CAREER", "LEVEL", "PARTCAREER", "PARTLEVEL"};
    for (int i = 0; i < 4; ++i)
        if (!NumberArgument(argc, argv, 4 + i, kNames[i], 0x7FFF, careers[i]))
            return 2;
    const int at = static_cast<int>(version);
    return DumpDescribed(argv[2], [&](const Bytes& bytes, bool* passes) {
        // The last branch is "career", the one kind left of the four that Run sends here. A new
        // kind must be tested above it.
        return kind == "careerworkers" ? DescribeWorkerListsRecord(bytes, at, passes)
               : kind == "carpool"     ? DescribeCarPoolRecord(bytes, at, passes)
               : kind == "jobhistory"
                   ? DescribeJobHistoryRecord(bytes, at, passes)
                   : DescribeCareerRecord(bytes, at, static_cast<int>(careers[0]), static_cast<int>(careers[1]),
                                          static_cast<int>(careers[2]), static_cast<int>(careers[3]), passes);
    });
}

// `version`: the version of the record that holds it.
int DumpAppearanceRecord(const std::string& path)
{
    return DumpDescribed(path,
                         [](const Bytes& bytes, bool* passes) { return DescribeAppearanceRecord(bytes, passes); });
}

// The disc's wishes resource; false, with the reason said, when it is not
// there.
bool DiscWishes(const std::string& disc, Bytes& resource)
{
    Bytes stored;
    // The resource is looked up by the name the wishes format defines. Both steps print their own
    // reasons.
    if (!FindResource(disc, "binaries", EResourceManager::CalcId(wishesformat::kResourceName), stored) ||
        !BinaryPayload(stored, wishesformat::kResourceName, resource))
        return false;
    // The payload ends in the terminating byte a binary resource gets.
    resource.pop_back();
    return true;
}

// The record's wishes are named by the disc's wishes resource.
int DumpWishesManagerRecord(const std::string& path, int version, const std::string& disc)
{
    Bytes bytes;
    Bytes resource;
    // Both files are needed before anything is printed, so a missing disc resource gives no half
    // description.
    if (!ReadWhole(path, bytes) || !DiscWishes(disc, resource))
        return 1;
    bool passes = false;
    const std::string described = DescribeWishesManagerRecord(bytes, version, resource, &passes);
    std::fputs(described.c_str(), stdout);
    // The same ending as in DumpDescribed, which cannot be used here because the describer needs
    // the disc's resource beside the record.
    return Verdict(path, described, passes);
}

// The table image `name` of the disc's quickdatas in its first language, as
// the game loads it; false, with the reason said, when it is missing or
// refused.
bool LoadDiscTables(const std::string& disc, const char* name, ERQuickdata& quickdata)
{
    Bytes bytes;
    if (!FindResource(disc, "quickdatas", EResourceManager::CalcId(name), bytes))
        return false;
    EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    // The 0 is the language. The caller owns `quickdata` and must keep it for as long as it uses
    // the tables taken from it.
    if (!quickdata.Load(&file, 0, static_cast<unsigned int>(bytes.size())))
    {
        std::fprintf(stderr, "tavs-dump: %s is no valid table image\n", name);
        return false;
    }
    return true;
}

// What a kind tells of a disc's table image; `argument` is the kind's
// optional argument, or null.
using DescribeTables = bool (*)(const EQTableSet& tables, const char* argument, std::string& out);

// A passing record's verdict as a description's.
template <std::string (*describe)(const EQTableSet&, bool*)>
bool DescribeWithVerdict(const EQTableSet& tables, const char*, std::string& out)
{
    // Fits a describer that returns its text and sets a flag to the common signature of the table
    // kinds. The optional argument is dropped, as these kinds take none.
    bool passes = false;
    out = describe(tables, &passes);
    return passes;
}

// A kind that describes a table image of the disc's quickdatas (by the
// name `database`), as the game loads it. `refusalToStderr`: a description
// that fails goes to standard error instead of standard output. A new kind
// of this shape is one row here (and its arguments in Run's table).
const struct
{
    // Must match the name in Run's table of argument counts, which is tested first; a row added
    // only here would be called an unknown kind.
    const char* kind;
    const char* database;
    DescribeTables describe;
    // Off unless a row sets it, so a refused description goes to standard output by default. The
    // lighting row sets it, since its text is then only the reason.
    bool refusalToStderr = false;
} kTableKinds[] = {
    // The commodity tuning and the passive influence tuning, as the object
    // folder loads them.
    {"tuning", ObjectFolder::kObjectsDatabase, DescribeWithVerdict<DescribeCommodityTuning>},
    {"influences", ObjectFolder::kObjectsDatabase, DescribeWithVerdict<DescribePassiveInfluences>},
    // The skills' rows, as the skills' parse takes them.
    {"skills", ObjectFolder::kObjectsDatabase, DescribeWithVerdict<DescribeSkillTable>},
    // The lot layout of the "WORLD" tables, as the game builds it.
    {"lots", LotDataLayout::kDatabase,
     [](const EQTableSet& tables, const char*, std::string& out) { return lotsdump::DescribeLots(tables, out); }},
    // A day/night lighting table, as the world lighting reads it.
    {"lighting", LotDataLayout::kDatabase,
     [](const EQTableSet& tables, const char* sequence, std::string& out) {
         // With no row named on the command line the format's default sequence is described.
         return lightingdump::DescribeLighting(tables, sequence ? sequence : lightingformat::kDefaultSequence, out);
     },
     true},
    // Story progression's tuning, as the game reads it.
    {"demographics", ObjectFolder::kObjectsDatabase,
     [](const EQTableSet& tables, const char*, std::string& out) {
         return demographicsdump::DescribeDemographicTuning(tables, out);
     }},
};

// The row type of the table above has no name, so it can only be taken as a template parameter.
template <class TableKind>
int DumpTableKind(const TableKind& kind, const std::string& disc, const char* argument)
{
    ERQuickdata quickdata;
    if (!LoadDiscTables(disc, kind.database, quickdata))
        return 1;
    std::string out;
    const bool ok = kind.describe(quickdata.GetTables(), argument, out);
    // Written out: a description that passes goes to standard output, and one that fails goes to
    // standard error only when the row asks for it.
    std::fputs(out.c_str(), ok || !kind.refusalToStderr ? stdout : stderr);
    return ok ? 0 : 1;
}

// A language's texts as the game reads them: its strings and keys resources
// and the gender map, from the disc's binaries.
int DumpStrings(const std::string& disc, int language, const std::vector<std::string>& names)
{
    // The caller must keep `language` within the known languages; Run does so when it reads the
    // number.
    const locformat::LanguageFiles& files = locformat::FilesOf(language);
    Bytes blobs[3];
    // The order is fixed: index 0 holds the strings, 1 the keys and 2 the gender map. The load
    // below and the tests for 2 rely on it.
    const char* resources[3] = {files.strings, files.keys, locformat::kGenderName};
    for (int i = 0; i < 3; ++i)
    {
        Bytes bytes;
        // The gender map may be missing.
        if (!FindResource(disc, "binaries", EResourceManager::CalcId(resources[i]), bytes, i == 2))
        {
            // Leaves the third blob empty, and the table is loaded with a map of size 0. The
            // strings and the keys are both required.
            if (i == 2)
                continue;
            return 1;
        }
        if (!BinaryPayload(bytes, resources[i], blobs[i]))
            return 1;
        // Takes off the zero that BinaryPayload adds, so that the sizes passed on are those of the
        // stored resources.
        blobs[i].pop_back();
    }
    localization::StringTable table;
    if (!table.Load({blobs[0].data(), blobs[0].size()}, {blobs[1].data(), blobs[1].size()},
                    {blobs[2].data(), blobs[2].size()}))
    {
        std::fprintf(stderr, "tavs-dump: the texts of language %d are refused: %s\n", language,
                     table.GetReason().c_str());
        return 1;
    }
    // The texts are 16-bit units ended by a zero. They are written as plain ASCII so that the
    // output does not depend on the terminal.
    const auto printable = [](const unsigned short* text) {
        std::string line;
        for (const unsigned short* unit = text; *unit; ++unit)
        {
            char escaped[16];
            if (*unit >= 0x20 && *unit < 0x7F && *unit != '\\')
                line.push_back(static_cast<char>(*unit));
            else
            {
                std::snprintf(escaped, sizeof escaped, "\\u%04x", *unit);
                line += escaped;
            }
        }
        return line;
    };
    std::printf("%s (language %d): %zu texts, %zu female forms\n", files.strings, language, table.GetEntries().size(),
                table.GetGenderMap().size());
    // Named texts only: their keys as the language sources make them.
    if (!names.empty())
    {
        int missing = 0;
        for (const std::string& name : names)
        {
            std::uint32_t key = 0;
            // The name becomes a key by the same function that the language sources use, and only
            // then is looked up. A name that makes no key and a key without a text are both
            // reported as no text.
            const unsigned short* text = tavsdisc::ParseLocKey(name, key) ? table.Find(static_cast<int>(key)) : nullptr;
            if (text)
                std::printf("  %08x %s = %s\n", key, name.c_str(), printable(text).c_str());
            else
            {
                std::printf("  %08x %s: no text\n", key, name.c_str());
                ++missing;
            }
        }
        // All names are tried before the exit code is given, so one run shows everything that is
        // missing.
        return missing == 0 ? 0 : 1;
    }
    for (const auto& [key, text] : table.GetEntries())
    {
        const std::string line = printable(text);
        const unsigned int female = table.FemaleKey(static_cast<unsigned int>(key));
        // A text without a female form gets its own key back, so only a different key is worth
        // showing.
        if (female != static_cast<unsigned int>(key))
            std::printf("  %08x %s (female form: %08x)\n", static_cast<unsigned int>(key), line.c_str(), female);
        else
            std::printf("  %08x %s\n", static_cast<unsigned int>(key), line.c_str());
    }
    return 0;
}

int DumpOptions(const std::string& path)
{
    Bytes bytes;
    if (!ReadWhole(path, bytes))
        return 1;
    // The description takes whatever the file holds, so once the file has been read the exit code
    // is 0.
    std::fputs(DescribeOptionsFile(bytes).c_str(), stdout);
    return 0;
}

int DumpOptionsBlock(const std::string& path)
{
    Bytes bytes;
    if (!ReadWhole(path, bytes))
        return 1;
    bool taken = false;
    // The description is printed either way. `taken` tells whether the block was accepted and
    // decides only the exit code.
    std::fputs(DescribeOptionsBlock(std::vector<unsigned char>(bytes.begin(), bytes.end()), &taken).c_str(), stdout);
    return taken ? 0 : 1;
}

int DumpGeometry(const std::string& path)
{
    Bytes bytes;
    if (!ReadWhole(path, bytes))
        return 1;
    const std::vector<std::uint8_t> entry(bytes.begin(), bytes.end());
    vurgeo::Geometry geometry;
    std::string why;
    // Reads the entry as a file of its own, with no archive and no movie name around it. DumpGeo
    // does the same for an entry inside a UI movie resource.
    if (!vurgeo::Read(entry.data(), entry.size(), geometry, why))
    {
        std::fprintf(stderr, "tavs-dump: %s is refused: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    PrintGeometry(geometry);
    return 0;
}

// Answers the exit code: 2 for a wrong command line, 1 for a file that cannot be read or is
// refused, 0 otherwise. The argument counts are checked once at the top, so the branches below may
// use the arguments their kind requires without testing for them.
int Run(int argc, char** argv)
{
    if (argc == 2 && tavscli::IsHelp(argv[1]))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // With no arguments the kind is empty, which matches no row and leads to the usage text alone.
    const std::string kind = argc >= 2 ? argv[1] : "";
    // Each kind with the number of its arguments after the kind.
    const struct
    {
        const char* kind;
        // Both bounds are inclusive. No row has a least count below 1, so from the dispatch on
        // argv[2] is there for every kind.
        int least;
        int most;
    } kKinds[] = {{"index", 1, 2},
                  {"archive", 2, 3},
                  {"table", 3, 5},
                  {"objects", 1, 2},
                  {"header", 1, 2},
                  {"save", 1, 3},
                  {"big", 1, 2},
                  {"texture", 1, 2},
                  {"shader", 1, 2},
                  {"flash", 1, 2},
                  {"model", 1, 3},
                  {"font", 1, 3},
                  {"character", 1, 3},
                  {"movie", 1, 2},
                  {"ambientscore", 1, 2},
                  {"world", 1, 1},
                  {"thmb", 2, 2},
                  {"commodities", 2, 2},
                  {"moodlets", 2, 2},
                  {"person", 2, 2},
                  {"tuning", 1, 1},
                  {"waypoints", 1, 1},
                  {"recipe", 1, 1},
                  {"options", 1, 1},
                  {"influences", 1, 1},
                  {"strings", 1, 64},
                  {"skills", 1, 1},
                  {"anim", 1, 3},
                  {"notetracks", 1, 3},
                  {"wishes", 1, 1},
                  {"relationships", 2, 2},
                  {"opportunity", 2, 2},
                  {"opportunities", 2, 2},
                  {"career", 2, 6},
                  {"carpool", 2, 2},
                  {"jobhistory", 2, 2},
                  {"careerworkers", 2, 2},
                  {"traits", 2, 2},
                  {"lots", 1, 1},
                  {"wishesmanager", 3, 3},
                  {"lifetimerewards", 2, 2},
                  {"spawner", 2, 2},
                  {"appearance", 1, 1},
                  {"demographics", 1, 1},
                  {"level", 1, 2},
                  {"effect", 1, 3},
                  {"conversations", 2, 2},
                  {"socialmanager", 2, 2},
                  {"weather", 1, 1},
                  {"lighting", 1, 2},
                  {"vur", 1, 3},
                  {"soundtrack", 1, 2},
                  {"optionsblock", 1, 1},
                  {"homemenu", 1, 1},
                  {"geo", 1, 3}};
    bool known = false;
    for (const auto& k : kKinds)
    {
        if (kind != k.kind)
            continue;
        known = true;
        // The program's name and the kind are not counted: "table DISC binaries NAME" has an argc
        // of 5 and gives 3.
        const int given = argc - 2;
        if (given < k.least || given > k.most)
        {
            std::fprintf(stderr, "tavs-dump: %s takes %s\n%s", k.kind,
                         given < k.least ? "more arguments" : "fewer arguments", kUsage);
            return 2;
        }
    }
    if (!known)
    {
        if (kind.empty())
            std::fputs(kUsage, stderr);
        else
            std::fprintf(stderr, "tavs-dump: unknown %s '%s'\n%s", kind[0] == '-' ? "option" : "kind", kind.c_str(),
                         kUsage);
        return 2;
    }
    // The readers take 32-bit offsets and sizes, so larger numbers are refused here, before any
    // cast.
    const long long kFileLimit = 0xFFFFFFFFll;
    long long offset = 0;
    // The two tables of kinds are searched before the single tests below. A row in them therefore
    // needs no branch of its own here.
    for (const auto& tableKind : kTableKinds)
        if (kind == tableKind.kind)
            return DumpTableKind(tableKind, argv[2], argc >= 4 ? argv[3] : nullptr);
    for (const FileKind& fileKind : kFileKinds)
        if (kind == fileKind.kind)
            return DumpFileKind(fileKind, argv[2], argc >= 4 ? argv[3] : nullptr);
    if (kind == "index")
        return DumpIndex(argv[2], argc >= 4 ? argv[3] : nullptr);
    if (kind == "archive")
        return DumpArchive(argv[2], argv[3], argc >= 5 ? argv[4] : nullptr);
    if (kind == "table")
    {
        long long language = 0;
        // The language may be a number or a name. Only when it is no number in range is it looked
        // up in the content folder, which is the argument after it.
        if (argc >= 6 && !tavscli::ParseInteger(argv[5], 0, 255, language))
        {
            const int found = LanguageByName(argv[5], argv[3], argv[4], argc >= 7 ? argv[6] : nullptr);
            // Turns the negative answer back into the exit code: -2 becomes 2.
            if (found < 0)
                return -found;
            language = found;
        }
        return DumpTable(argv[2], argv[3], argv[4], static_cast<int>(language));
    }
    if (kind == "objects")
        return DumpObjects(argv[2], argc >= 4 ? argv[3] : nullptr);
    if (kind == "world")
        return DumpWorld(argv[2]);
    if (kind == "strings")
    {
        long long language = 0;
        if (!NumberArgument(argc, argv, 3, "LANGUAGE", locformat::kLanguageCount - 1, language))
            return 2;
        // Everything after the language is a name, so names can only be given together with a
        // language.
        std::vector<std::string> names;
        for (int i = 4; i < argc; ++i)
            names.emplace_back(argv[i]);
        return DumpStrings(argv[2], static_cast<int>(language), names);
    }
    if (kind == "save")
        return DumpSave(argv[2], argc >= 5 ? argv[3] : nullptr, argc >= 5 ? argv[4] : nullptr,
                        argc == 4 ? argv[3] : nullptr);
    if (kind == "options")
        return DumpOptions(argv[2]);
    // One argument means that the file is the entry itself. With a name as well, the file is a UI
    // movie resource and is handled further down together with "vur".
    if (kind == "geo" && argc == 3)
        return DumpGeometry(argv[2]);
    if (kind == "optionsblock")
        return DumpOptionsBlock(argv[2]);
    for (const auto& record : kVersionedRecords)
    {
        if (kind != record.kind)
            continue;
        long long version = 0;
        if (!NumberArgument(argc, argv, 3, "VERSION", 0xFFFF, version))
            return 2;
        // The row and the version are bound into the lambda, which leaves the two arguments that
        // DumpDescribed calls it with.
        return DumpDescribed(argv[2], [&record, version](const Bytes& bytes, bool* passes) {
            return record.describe(bytes, static_cast<int>(version), passes);
        });
    }
    if (kind == "wishesmanager")
    {
        long long version = 0;
        if (!NumberArgument(argc, argv, 3, "VERSION", 0xFFFF, version))
            return 2;
        // The disc is required here, so argv[4] is there; Run's table asks for exactly three
        // arguments.
        return DumpWishesManagerRecord(argv[2], static_cast<int>(version), argv[4]);
    }
    if (kind == "career" || kind == "carpool" || kind == "jobhistory" || kind == "careerworkers")
        return DumpCareerRecords(kind, argc, argv);
    if (kind == "appearance")
        return DumpAppearanceRecord(argv[2]);
    // A folder means the form with a disc and a name. This must be tested before the general
    // offset below, where the name would be refused as a number.
    if ((kind == "anim" || kind == "notetracks") && std::filesystem::is_directory(argv[2]))
        return DumpAnimation(argc, argv, kind == "notetracks");
    if (kind == "vur" || kind == "geo")
    {
        // For these two the name comes before the offset, so the offset is argument 4 and not 3 as
        // for the kinds below.
        if (!NumberArgument(argc, argv, 4, "OFFSET", kFileLimit, offset))
            return 2;
        const std::string name = argc > 3 ? argv[3] : "";
        return kind == "vur" ? DumpVur(argv[2], name, static_cast<unsigned long>(offset))
                             : DumpGeo(argv[2], name, static_cast<unsigned long>(offset));
    }
    // From here on the kinds all have the form FILE [OFFSET [LENGTH]], so the offset is read once
    // for all of them.
    if (!NumberArgument(argc, argv, 3, "OFFSET", kFileLimit, offset))
        return 2;
    const auto at = static_cast<std::size_t>(offset);
    if (kind == "header")
        return DumpHeader(argv[2], at);
    if (kind == "big")
        return DumpBig(argv[2], at);
    if (kind == "texture")
        return DumpTexture(argv[2], at);
    if (kind == "shader")
        return DumpShader(argv[2], at);
    if (kind == "flash")
        return DumpFlash(argv[2], at);
    if (kind == "movie")
        return DumpMovie(argv[2], at);
    if (kind == "ambientscore")
        return DumpAmbientScore(argv[2], at);
    if (kind == "soundtrack")
        return DumpSoundTrack(argv[2], at);
    long long length = 0;
    // Reached only by the kinds that take a length. It stays 0 when it is not given.
    if (!NumberArgument(argc, argv, 4, "LENGTH", kFileLimit, length))
        return 2;
    const auto size = static_cast<std::size_t>(length);
    if (kind == "model")
        return DumpModel(argv[2], at, size);
    if (kind == "font")
        return DumpFont(argv[2], at, size);
    if (kind == "effect")
        return DumpEffect(argv[2], at, size);
    if (kind == "anim" || kind == "notetracks")
        return DumpAnimationFile(argv[2], at, size, kind == "notetracks");
    // "character" is the one kind left, as unknown kinds were refused at the top. A new kind in
    // the table without a branch of its own would end up here.
    return DumpCharacter(argv[2], at, size);
}

} // namespace

int main(int argc, char** argv)
{
    return tavscli::GuardedMain("tavs-dump", Run, argc, argv);
}
