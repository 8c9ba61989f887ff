/*
 * Exercises the table resource format from end to end: JSON descriptions are compiled to bytes,
 * loaded through the resource manager or fixed up in memory, then read back through table, row and
 * vector views. The fixture puts compiled payloads on a test disc, starts the manager on it and
 * releases its references again in teardown, so payloads must be served before one is loaded.
 * Compact blobs skip the disc and are fixed up in place before a table set is laid over them.
 * Hand-built payloads and deliberately spoiled ones cover language sizing and the refusal of bad
 * offsets and counts. The last tests check row layouts against what a reader expects and sources
 * that the compiler must reject.
 */
#include "tests/support/ResourceDisc.h"

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/ByteOrder.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"

#include <cstring>

namespace
{

using tavsdisc::Bytes;

// A row type as the game's subsystems describe theirs: named getters over
// the fields' offsets.
struct AlphaRow : ERQRow
{
    using ERQRow::ERQRow;
    int Id() const { return I32(0); }
    float Weight() const { return F32(4); }
    const char* Label() const { return String(8); }
    // The word at 12 is a reference to a row of another table, so this gives a view of that row,
    // or a null row when the source left the field out.
    ERQRow Partner() const { return Row(12); }
    // Vectors are built from the row and the offset of their field, not from the field's value, so
    // 16 and 20 here are places in the row like those of the other getters.
    VECTOR<unsigned int> Numbers() const { return VECTOR<unsigned int>(*this, 16); }
    VECTOR<ERQRef<ERQRow>> Partners() const { return VECTOR<ERQRef<ERQRow>>(*this, 20); }
};

// Tables and rows are listed out of name order, so lookups by name depend on the compiler's
// sorting. Alpha's six fields of 4 bytes fill its rowSize of 24, which AlphaRow's offsets rely on.
// Its row "a" leaves out the partner and the partners list, and "c" its weight and lists, to show
// what missing fields read as. The other tables each bring a special shape: no row names, a row
// size of 0, no rows, or no row area.
const char* const kTables = R"({
  "tables": [
    {"name": "Zeta", "fields": [{"name": "v", "type": "i32"}],
     "rows": [{"name": "e", "v": 5}, {"name": "d", "v": 4}, {"name": "c", "v": 3}, {"name": "b", "v": 2},
              {"name": "a", "v": 1}]},
    {"name": "Alpha", "rowSize": 24,
     "fields": [{"name": "id", "type": "i32"}, {"name": "weight", "type": "f32"},
                {"name": "label", "type": "string"}, {"name": "partner", "type": "row:Beta"},
                {"name": "numbers", "type": "vector:u32"}, {"name": "partners", "type": "vector:row:Beta"}],
     "rows": [{"name": "b", "id": 2, "weight": 0.5, "label": "bee", "partner": "y",
               "numbers": [7, 8, 9], "partners": ["x", "y"]},
              {"name": "a", "id": -1, "weight": 1.25, "label": "ay", "numbers": []},
              {"name": "c", "id": 3, "label": "bee"}]},
    {"name": "Beta", "fields": [{"name": "v", "type": "u32"}],
     "rows": [{"name": "x", "v": 100}, {"name": "y", "v": 200}]},
    {"name": "Middle", "named": false, "fields": [{"name": "v", "type": "u32"}],
     "rows": [{"v": 1}, {"v": 2}, {"v": 3}, {"v": 4}, {"v": 5}]},
    {"name": "Bytes", "rowSize": 0, "rows": [{"name": "p"}, {"name": "q"}, {"name": "r"}]},
    {"name": "Empty", "fields": [{"name": "v", "type": "u32"}]},
    {"name": "Gap", "noRows": true}
  ]
})";

// The order of the languages gives their indexes, english 0 and german 1. With the id at 0, the
// text field sits at offset 4 of the row.
const char* const kTexts = R"({
  "languages": ["english", "german"],
  "tables": [
    {"name": "Words", "fields": [{"name": "id", "type": "i32"}, {"name": "text", "type": "text"}],
     "rows": [{"name": "hello", "id": 1, "text": {"english": "Hello", "german": "Guten Tag"}},
              {"name": "yes", "id": 2, "text": {"english": "Yes", "german": "Ja"}}]}
  ]
})";

// A compile error is reported without ending the test, because the fatal ASSERT macros can't be
// used in a function that returns a value. The caller then gets whatever the payload holds.
Bytes Compile(const std::string& source)
{
    Bytes payload;
    std::string error;
    EXPECT_TRUE(tavsdisc::CompileQuickdata(source, payload, error)) << error;
    return payload;
}

class Quickdata : public ResourceDisc
{
protected:
    // The pair's name becomes the resource id, and Load must later ask for the same name. A test
    // that needs several payloads passes them together, since the manager is started here on the
    // finished disc.
    void Serve(const std::vector<std::pair<std::string, Bytes>>& payloads)
    {
        tavsdisc::Folder folder{"quickdatas", {}};
        for (const auto& [name, payload] : payloads)
            folder.resources.push_back(tavsdisc::Resource{tavsdisc::ResourceId(name), payload});
        StartOn(tavsdisc::Disc{{folder}, {}});
        Start(_quickdataman, "quickdatas");
    }
    // A non-null result doesn't mean that the image was accepted: a refused payload still yields a
    // resource, so callers check IsLoaded() as well. The name is remembered once per successful
    // AddRef, which keeps the releases in TearDown balanced.
    ERQuickdata* Load(const char* name)
    {
        auto* resource = static_cast<ERQuickdata*>(_quickdataman.AddRef(name));
        if (resource)
            mLoaded.push_back(name);
        return resource;
    }
    void TearDown() override
    {
        // References go back while the manager is still running, before the base class takes the
        // engine down.
        for (const std::string& name : mLoaded)
            _quickdataman.DelRef(name.c_str(), kDelRefDefault);
        // The manager is a global and the language is set on it directly, so a test that chose
        // another language must not pass it on to the next one.
        _quickdataman.SetCurrentLanguage(0);
        ResourceDisc::TearDown();
    }
    // Names whose references are still held, with one entry per reference; a name loaded twice
    // stands here twice.
    std::vector<std::string> mLoaded;
};

TEST_F(Quickdata, TablesByNameFirstLastAndAbsent)
{
    Serve({{"tables", Compile(kTables)}});
    ERQuickdata* qd = Load("tables");
    ASSERT_NE(qd, nullptr);
    ASSERT_TRUE(qd->IsLoaded());
    EXPECT_EQ(qd->GetTableCount(), 7u);
    // Sorted: Alpha Beta Bytes Empty Gap Middle Zeta.
    for (const char* name : {"Alpha", "Zeta", "Middle", "Gap", "Empty"})
    {
        ERQTable<> table = qd->getTable(name);
        ASSERT_TRUE(table) << name;
        EXPECT_STREQ(table.name(), name);
    }
    // Near misses around the stored names: prefixes such as "Alph", longer names such as "Alphaa",
    // one that sorts after the last table, and names that differ only in case. A lookup that
    // compared only a prefix or ignored case would find some of them.
    for (const char* name : {"", "A", "Alph", "Alphaa", "Beta0", "Zz", "alpha", "ZETA"})
        EXPECT_FALSE(qd->getTable(name)) << name;
    EXPECT_FALSE(qd->getTable(nullptr));
    // The output table may be null when the caller only wants to know whether the table exists.
    EXPECT_TRUE(qd->GetTable<AlphaRow>("Alpha", nullptr));
}

TEST_F(Quickdata, RowsByNameByIndexAndTheirFields)
{
    Serve({{"tables", Compile(kTables)}});
    ERQuickdata* qd = Load("tables");
    ASSERT_NE(qd, nullptr);
    ERQTable<AlphaRow> alpha;
    ASSERT_TRUE(qd->GetTable("Alpha", &alpha));
    EXPECT_EQ(alpha.rowCount(), 3u);
    EXPECT_EQ(alpha.rowSize(), 24u);

    AlphaRow a, b, c, none;
    ASSERT_TRUE(qd->GetRow(alpha, "a", &a));
    ASSERT_TRUE(qd->GetRow(alpha, "b", &b));
    ASSERT_TRUE(qd->GetRow(alpha, "c", &c));
    // A failed lookup has to leave the output row null, so that a caller who ignores the result
    // still holds a view that tests false.
    EXPECT_FALSE(qd->GetRow(alpha, "d", &none));
    EXPECT_FALSE(none);
    EXPECT_FALSE(qd->GetRow(alpha, "", &none));
    EXPECT_FALSE(qd->GetRow(alpha, "B", &none));
    // Rows are stored in name order and walked by index.
    EXPECT_EQ(alpha[0], a);
    EXPECT_EQ(alpha[2], c);
    // Alpha has rows 0 to 2. An index equal to the count gives a null row and not a view of the
    // bytes behind the area.
    EXPECT_FALSE(alpha[3]);

    EXPECT_EQ(a.Id(), -1);
    EXPECT_FLOAT_EQ(a.Weight(), 1.25f);
    EXPECT_STREQ(a.Label(), "ay");
    EXPECT_FALSE(a.Partner());
    EXPECT_EQ(a.Numbers().size(), 0u);
    EXPECT_EQ(a.Partners().size(), 0u) << "a missing vector is a null pointer";
    EXPECT_EQ(b.Id(), 2);
    // Comparing two const char pointers with EXPECT_EQ compares addresses, not text. Rows b and c
    // both have the label "bee", so this passes only if they share one copy in the image.
    EXPECT_EQ(b.Label(), c.Label()) << "equal strings are stored once";
    // The partner of b is Beta's row "y", whose only field holds 200.
    EXPECT_EQ(b.Partner().U32(0), 200u);

    VECTOR<unsigned int> numbers = b.Numbers();
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], 7u);
    EXPECT_EQ(numbers[2], 9u);
    // VectorGetByIndex checks its index on both sides: for three elements, -1 and 3 both read as
    // 0.
    EXPECT_EQ(numbers.VectorGetByIndex(-1), 0u);
    EXPECT_EQ(numbers.VectorGetByIndex(3), 0u);
    // end() is an offset in the image, not a pointer. The field at 16 holds the offset of the
    // first element, and three elements of 4 bytes put the end 12 bytes further on. The first
    // element is 7, so the condition picks that branch.
    EXPECT_EQ(numbers.end(), numbers.VectorGetByIndex(0) != 0 ? b.U32(16) + 12 : 0u);
    VECTOR<ERQRef<ERQRow>> partners = b.Partners();
    ASSERT_EQ(partners.size(), 2u);
    EXPECT_EQ(partners[0].U32(0), 100u);
    // The range check holds for references too: index 2 of two partners gives one that tests
    // false.
    EXPECT_FALSE(partners.VectorGetByIndex(2));

    ERQTable<> middle = qd->getTable("Middle");
    EXPECT_EQ(middle.rowNames(), 0u);
    EXPECT_FALSE(qd->getRow(middle, "x")) << "a table without names is walked by index only";
    EXPECT_EQ(middle[4].U32(0), 5u);
    EXPECT_FALSE(qd->getRow(qd->getTable("Empty"), "x"));
    // Five row names make a run of pointer words that one count entry fixes up.
    ERQTable<> zeta = qd->getTable("Zeta");
    // The source lists the rows from e to a with the values 5 to 1. Looking up 'a' + v - 1 must
    // give v: "a" gives 1 and "e" gives 5. A name pointer missed by the fix-up would break the
    // lookup of its row.
    for (int v = 1; v <= 5; ++v)
        EXPECT_EQ(qd->getRow(zeta, std::string(1, static_cast<char>('a' + v - 1)).c_str()).I32(0), v);
}

// An empty list written last in the image still loads, and reads empty.
TEST_F(Quickdata, AnEmptyListLastInTheImageLoads)
{
    const struct
    {
        const char* name;
        const char* source;
    } cases[] = {
        {"numbers", R"({"tables": [{"name": "A", "named": false, "fields": [{"name": "list", "type": "vector:u32"}],
                        "rows": [{"list": [1]}, {"list": []}]}]})"},
        {"records", R"({"records": [{"name": "R", "size": 4, "fields": [{"name": "v", "type": "u32"}]}],
                        "tables": [{"name": "A", "named": false,
                                    "fields": [{"name": "list", "type": "vector:record:R"}],
                                    "rows": [{"list": [{"v": 1}]}, {"list": []}]}]})"},
    };
    // Both cases are compiled first and served on one disc, then loaded one after the other.
    std::vector<std::pair<std::string, Bytes>> payloads;
    for (const auto& c : cases)
        payloads.emplace_back(c.name, Compile(c.source));
    Serve(payloads);
    for (const auto& c : cases)
    {
        ERQuickdata* qd = Load(c.name);
        ASSERT_NE(qd, nullptr) << c.name;
        ASSERT_TRUE(qd->IsLoaded()) << c.name;
        ERQTable<> table = qd->getTable("A");
        ASSERT_TRUE(table) << c.name;
        // Only the element count is read, so the list of records can be viewed as plain numbers.
        // The record R is 4 bytes long, just as wide.
        EXPECT_EQ(VECTOR<unsigned int>(table[0], 0).size(), 1u) << c.name;
        EXPECT_EQ(VECTOR<unsigned int>(table[1], 0).size(), 0u) << c.name;
    }
}

// Goes from a row view back to its table, name and index, using nothing but the row's place in the
// image. Each row is reached by index first, so the expected answer is known.
TEST_F(Quickdata, FindRowGivesTableNameAndIndex)
{
    Serve({{"tables", Compile(kTables)}});
    ERQuickdata* qd = Load("tables");
    ASSERT_NE(qd, nullptr);
    for (const char* tableName : {"Alpha", "Beta", "Bytes", "Middle", "Zeta"})
    {
        ERQTable<> table = qd->getTable(tableName);
        for (unsigned int i = 0; i < table.rowCount(); ++i)
        {
            ERQTable<> found;
            const char* name = nullptr;
            // No table here has 99 rows, so a start value that FindRow failed to overwrite can't
            // pass for a right index.
            unsigned int index = 99;
            ASSERT_TRUE(qd->FindRow(table[i], &found, &name, &index)) << tableName << " " << i;
            EXPECT_STREQ(found.name(), tableName);
            EXPECT_EQ(index, i);
            if (table.rowNames() != 0)
                EXPECT_STREQ(name, table.RowName(i));
            else
                EXPECT_EQ(name, nullptr);
        }
    }
    // A row size of 0 counts as 1: every byte of the area is a row.
    ERQTable<> bytes = qd->getTable("Bytes");
    EXPECT_EQ(bytes.rowSize(), 0u);
    // The names sort as p, q, r, so "q" has index 1 and lies one byte after the start of the area.
    // The offset would be the same for all three if the size of 0 were used as the stride.
    EXPECT_EQ(qd->getRow(bytes, "q").Offset(), bytes.rows() + 1);
    EXPECT_STREQ(qd->GetRowName(qd->getRow(bytes, "r")), "r");

    ERQTable<> alpha = qd->getTable("Alpha");
    ERQTable<> zeta = qd->getTable("Zeta");
    const ERQRow misses[] = {
        ERQRow(&qd->GetImage(), alpha.rows() + 4),                               // inside a row
        ERQRow(&qd->GetImage(), zeta.rows() + zeta.rowSize() * zeta.rowCount()), // just past the last table's rows
        ERQRow(&qd->GetImage(), 8),                                              // the image header
    };
    for (const ERQRow& row : misses)
    {
        ERQTable<> found;
        // Name and index start with values that look like a hit, so the checks below prove that a
        // miss resets the outputs: the name to null and the index to 0xFFFFFFFF.
        const char* name = "x";
        unsigned int index = 0;
        EXPECT_FALSE(qd->FindRow(row, &found, &name, &index)) << row.Offset();
        EXPECT_FALSE(found);
        EXPECT_EQ(name, nullptr);
        EXPECT_EQ(index, 0xFFFFFFFFu);
    }
}

TEST_F(Quickdata, LinkBaseOfZeroNeedsNoFixUps)
{
    std::string source = kTables;
    // Position 1 is just behind the opening brace, so the setting becomes the first member of the
    // same JSON object and the rest of the source stays identical.
    source.insert(1, "\"linkBase\": 0,");
    Serve({{"at_zero", Compile(source)}, {"moved", Compile(kTables)}});
    ERQuickdata* zero = Load("at_zero");
    ERQuickdata* moved = Load("moved");
    ASSERT_TRUE(zero && zero->IsLoaded() && moved && moved->IsLoaded());
    ASSERT_EQ(zero->GetImageSize(), moved->GetImageSize());
    // Stored pointers include the link base until they are loaded. With a base of 0 they are
    // offsets already; with another base the fix-up list has to turn them into the same offsets,
    // so one missed pointer word makes the two images differ.
    EXPECT_EQ(std::memcmp(zero->GetImage().Data(), moved->GetImage().Data(), zero->GetImageSize()), 0)
        << "both images rebase to the same offsets";
}

TEST_F(Quickdata, LanguageReloadKeepsHandlesAndChangesTexts)
{
    Serve({{"words", Compile(kTexts)}});
    // The language is read when a resource is loaded, so it is set before Load, and each later
    // change needs a Reload to take effect.
    _quickdataman.SetCurrentLanguage(1);
    ERQuickdata* qd = Load("words");
    ASSERT_TRUE(qd && qd->IsLoaded());
    // These views are taken once and used again after the reloads. They hold a place in the image,
    // which works only while the buffer stays put and the main image keeps its offsets from one
    // language to the next.
    ERQTable<> words = qd->getTable("Words");
    ERQRow hello = qd->getRow(words, "hello");
    const unsigned char* buffer = qd->GetImage().Data();
    EXPECT_STREQ(hello.String(4), "Guten Tag");
    EXPECT_STREQ(qd->getRow(words, "yes").String(4), "Ja");

    _quickdataman.SetCurrentLanguage(0);
    _quickdataman.Reload(EResourceManager::CalcId("words"));
    ASSERT_TRUE(qd->IsLoaded());
    EXPECT_EQ(qd->GetImage().Data(), buffer) << "the image is reloaded in place";
    EXPECT_STREQ(hello.String(4), "Hello");
    EXPECT_EQ(hello.I32(0), 1);
    EXPECT_STREQ(words.name(), "Words");

    // A language past the last loads the first.
    _quickdataman.SetCurrentLanguage(7);
    _quickdataman.Reload(EResourceManager::CalcId("words"));
    EXPECT_STREQ(hello.String(4), "Hello");
}

// A payload laid out by hand: directories, then each part with its fix-up list.
struct Part
{
    Bytes data;
    std::vector<unsigned int> fixups;
};

// Each directory is 24 bytes: its own size, then offset and size of the data, offset and byte size
// of the fix-up list, and the link base, as big-endian words. With two languages the directories
// take 72 bytes, so a main part of 10 bytes starts at 72, a first language of 100 at 82 and a
// second of 60 at 182, 242 bytes in total.
Bytes HandMade(const Part& main, const std::vector<Part>& languages, unsigned int linkBase)
{
    unsigned int directories = 24 * static_cast<unsigned int>(1 + languages.size());
    Bytes out(directories, 0);
    // Writes a word at any offset and grows the buffer with zeros if needed, so the same helper
    // fills in a directory and appends to the end.
    auto put = [](Bytes& bytes, std::size_t at, unsigned int value) {
        if (bytes.size() < at + 4)
            bytes.resize(at + 4, 0);
        WriteU32BE(bytes.data() + at, value);
    };
    auto add = [&](std::size_t directory, const Part& part) {
        unsigned int dataAt = static_cast<unsigned int>(out.size());
        out.insert(out.end(), part.data.begin(), part.data.end());
        // Both offsets are taken from the buffer's size as it grows, so the data must be appended
        // before this is read. A part without fix-ups gets the offset of its end and a list size
        // of 0.
        unsigned int fixupAt = static_cast<unsigned int>(out.size());
        for (unsigned int word : part.fixups)
            put(out, out.size(), word);
        put(out, directory, 24);
        put(out, directory + 4, dataAt);
        put(out, directory + 8, static_cast<unsigned int>(part.data.size()));
        put(out, directory + 12, fixupAt);
        // The list's size is stored in bytes, not entries: three fix-ups are written as 12.
        put(out, directory + 16, static_cast<unsigned int>(part.fixups.size() * 4));
        put(out, directory + 20, linkBase);
    };
    add(0, main);
    for (std::size_t i = 0; i < languages.size(); ++i)
        add(24 * (i + 1), languages[i]);
    // The main directory's data offset is where the directories end.
    WriteU32BE(out.data() + 4, directories);
    return out;
}

// The file system it starts is stopped again by the engine's shutdown.
class QuickdataImage : public EngineTest
{
};

TEST_F(QuickdataImage, BufferHoldsTheLargestLanguageBehindTheRoundedMainImage)
{
    // Main image of 10 bytes, languages of 100 and 60: 12 + 100 bytes, and
    // every language loads at offset 12. The main image is too small to
    // hold a table directory, so it is loaded by the image loader alone.
    Part main{Bytes(10, 0xAA), {}};
    Part first{Bytes(100, 1), {}};
    Part second{Bytes(60, 2), {}};
    Bytes payload = HandMade(main, {first, second}, 0);
    DiscFolder folder;
    std::filesystem::create_directories(folder.Disc() / "data");
    std::ofstream(folder.Disc() / "data/q.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    // The root is set before the file system starts, and the payload has already been written
    // below it.
    ASSERT_TRUE(DVDHostSetRoot(folder.Disc().c_str()));
    _eorFileSys.Init(EFile::eDeviceAny);
    struct Case
    {
        int language;
        unsigned int size;
        // Two languages are present, so index 2 falls back to the first, with its byte 1. A
        // language of -1 loads the main image alone: the size stays 10, without rounding, and the
        // first byte isn't checked.
        unsigned char firstByte;
    } cases[] = {{0, 112, 1}, {1, 112, 2}, {2, 112, 1}, {-1, 10, 0}};
    for (const Case& test : cases)
    {
        EFile* file = efopen("data/q.bin", "rb");
        ASSERT_NE(file, nullptr);
        unsigned int size = 0;
        unsigned char* image =
            ReloadXImage(file, nullptr, size, test.language, static_cast<unsigned int>(payload.size()));
        efclose(file);
        ASSERT_NE(image, nullptr) << test.language;
        EXPECT_EQ(size, test.size) << test.language;
        if (test.language >= 0)
        {
            EXPECT_EQ(image[12], test.firstByte);
            // The main image fills bytes 0 to 9 with 0xAA, and the language starts at 12, which
            // leaves bytes 10 and 11 as the gap.
            EXPECT_EQ(image[10], 0) << "the rounding gap is zeroed";
            // The second language is 60 bytes long and covers 12 to 71, so byte 111 is 0 for it.
            // The first language fills the buffer to the end with ones.
            EXPECT_EQ(image[111], test.language == 1 ? 0 : 1) << "a shorter language leaves zeros behind it";
        }
        _quickdataman.Free(image);
    }
}

// Corrupt images: each is refused whole, and lookups then find nothing.
struct Corrupt
{
    const char* name;
    // Changes a valid compiled payload of kTables.
    void (*spoil)(Bytes& payload);
    // The code expected as the reason, which ensures that a payload is refused for the damage done
    // to it and not for some other check that happens to fail.
    EReadCode why;
};

// Offset of the main image in the payload, from its directory. In the image, the word at 8 is the
// table count and the first table's record starts at 24, with the name pointer at 0, the row count
// at 12 and the row size at 16; the spoilers below count from there.
unsigned int MainAt(const Bytes& payload)
{
    return ReadU32BE(payload.data() + 4);
}
// Offset of the main image's fix-up list, whose first word is the first entry.
unsigned int FixupsAt(const Bytes& payload)
{
    return ReadU32BE(payload.data() + 12);
}

// Combines the disc fixture with the parameters, so each kind of damage runs against a freshly
// started manager.
class CorruptQuickdata : public Quickdata, public testing::WithParamInterface<Corrupt>
{
};

TEST_P(CorruptQuickdata, IsRefusedAndFindsNothing)
{
    Bytes payload = Compile(kTables);
    GetParam().spoil(payload);
    Serve({{"bad", payload}, {"good", Compile(kTables)}});
    ERQuickdata* bad = Load("bad");
    ASSERT_NE(bad, nullptr) << "the resource exists, without an image";
    EXPECT_FALSE(bad->IsLoaded());
    EXPECT_EQ(bad->GetTableCount(), 0u);
    EXPECT_FALSE(bad->getTable("Alpha"));
    ERQuickdata* good = Load("good");
    ASSERT_TRUE(good && good->IsLoaded()) << "the archive stays readable after it";

    // The payload is loaded a second time without the manager, because the reason for a refusal is
    // kept on the file, and here the test owns the file and can ask it.
    MemoryFile file(payload);
    auto* direct = new ERQuickdata;
    EXPECT_FALSE(direct->Load(&file, 0, static_cast<unsigned int>(payload.size())));
    direct->SafeDelete();
    EXPECT_EQ(file.GetReason().GetCode(), GetParam().why) << file.GetReason().GetText();
}

// The words are overwritten in an otherwise valid payload, one per case. An offset or size that
// leads outside is expected as kBadOffset, while a wrong directory size or an excessive count or
// row size is kBadValue. The run entry is a count of 0x10000 shifted left by two with the low bit
// set, 0x40001. The case names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptQuickdata,
    testing::Values(
        Corrupt{"DirectorySizeNot24", [](Bytes& p) { WriteU32BE(p.data(), 20); }, EReadCode::kBadValue},
        Corrupt{"DataOffsetBeforeTheDirectory", [](Bytes& p) { WriteU32BE(p.data() + 4, 8); }, EReadCode::kBadOffset},
        Corrupt{"DataSizePastThePayload", [](Bytes& p) { WriteU32BE(p.data() + 8, 0x7FFFFFF0u); },
                EReadCode::kBadOffset},
        Corrupt{"FixupListPastThePayload", [](Bytes& p) { WriteU32BE(p.data() + 16, 0x100000u); },
                EReadCode::kBadOffset},
        Corrupt{"FixupEntryOutsideTheImage", [](Bytes& p) { WriteU32BE(p.data() + FixupsAt(p), 0x00FFFF00u); },
                EReadCode::kBadOffset},
        Corrupt{"FixupRunPastTheImage", [](Bytes& p) { WriteU32BE(p.data() + FixupsAt(p), (0x10000u << 2) | 1); },
                EReadCode::kBadOffset},
        Corrupt{"PointerOutOfRange",
                [](Bytes& p) {
                    // The first table's name pointer, moved far past the image.
                    unsigned int record = MainAt(p) + 24;
                    // The stored word still includes the link base. Adding to it, instead of
                    // replacing it, moves the final offset by 0x100000 whatever the base is.
                    WriteU32BE(p.data() + record, ReadU32BE(p.data() + record) + 0x100000u);
                },
                EReadCode::kBadOffset},
        Corrupt{"TableCountTooLarge", [](Bytes& p) { WriteU32BE(p.data() + MainAt(p) + 8, 5000); },
                EReadCode::kBadValue},
        Corrupt{"RowCountTooLarge", [](Bytes& p) { WriteU32BE(p.data() + MainAt(p) + 24 + 12, 0x10000000u); },
                EReadCode::kBadValue},
        Corrupt{"RowSizeTooLarge", [](Bytes& p) { WriteU32BE(p.data() + MainAt(p) + 24 + 16, 0x40000000u); },
                EReadCode::kBadValue}),
    [](const testing::TestParamInfo<Corrupt>& row) { return row.param.name; });

TEST(CompactTables, FixUpOnceAndReadTheTablesAtSixteen)
{
    Bytes blob;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileCompactTables(kTables, blob, error)) << error;
    blob.push_back(0); // the loader's zero byte past the end
    // The image's size leaves out the extra zero byte, so that offsets are still checked against
    // the blob's real end.
    EQImage image(blob.data(), static_cast<unsigned int>(blob.size() - 1));
    ERQRow first = ERQuickdata::FixupExQuickdata(image, blob.data());
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Offset(), 16u);
    EXPECT_EQ(ReadU32BE(blob.data() + 4), 0u) << "the list is cleared once applied";
    // A second call finds no list at offset 4 and just returns the tables. Applying the list again
    // would rebase pointers that are already offsets.
    ERQRow again = ERQuickdata::FixupExQuickdata(image, blob.data());
    EXPECT_EQ(again, first);

    EQTableSet tables(&image, 16);
    ASSERT_TRUE(tables.Check());
    ERQTable<AlphaRow> alpha(tables.getTable("Alpha"));
    // The table set returns untyped rows, so the typed one is built from the same image and the
    // offset found.
    AlphaRow b(&image, tables.getRow(ERQTable<>(alpha), "b").Offset());
    EXPECT_STREQ(b.Label(), "bee");
    EXPECT_EQ(b.Numbers()[1], 8u);

    // A list naming a word outside the blob refuses it for good.
    Bytes bad;
    ASSERT_TRUE(tavsdisc::CompileCompactTables(kTables, bad, error));
    // The word at 4 leads to the fix-up list, and the word 4 bytes into that list is replaced with
    // one that points far outside the blob.
    unsigned int list = ReadU32BE(bad.data() + 4);
    WriteU32BE(bad.data() + list + 4, 0x7FFFFFF0u);
    bad.push_back(0);
    EQImage badImage(bad.data(), static_cast<unsigned int>(bad.size() - 1));
    EXPECT_FALSE(ERQuickdata::FixupExQuickdata(badImage, bad.data()));
    // Asked again, the blob must still be refused: after a failed attempt it must not pass for one
    // that has been fixed up.
    EXPECT_FALSE(ERQuickdata::FixupExQuickdata(badImage, bad.data()));
    EXPECT_FALSE(ERQuickdata::FixupExQuickdata(image, nullptr));
}

struct Leaf : ERQRow
{
    using ERQRow::ERQRow;
    // Distance between elements when leaves lie inline in a vector; it has to match the record
    // size of 8 in the JSON source.
    static constexpr unsigned int kSize = 8;
};
struct Branch : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 12;
};

// Narrow fields at their offsets and vectors of records laid out inline,
// records holding vectors of their own.
TEST(CompactTables, NarrowFieldsAndInlineRecords)
{
    // Offsets are given explicitly and leave gaps: bytes 4 and 5 of a Branch and the first word of
    // a Tree row belong to no field. The second leaf and the second branch leave out most of their
    // fields, to show that those read as zero, null or an empty list.
    const char* const source = R"({
      "records": [{"name": "Leaf", "size": 8, "fields": [{"name": "a", "type": "i16", "offset": 0},
                                                          {"name": "b", "type": "u8", "offset": 2},
                                                          {"name": "c", "type": "i8", "offset": 3},
                                                          {"name": "d", "type": "f32", "offset": 4}]},
                  {"name": "Branch", "size": 12, "fields": [{"name": "leaves", "type": "vector:record:Leaf", "offset": 0},
                                                             {"name": "id", "type": "u16", "offset": 6},
                                                             {"name": "label", "type": "string", "offset": 8}]}],
      "tables": [{"name": "Tree", "rowSize": 8,
                  "fields": [{"name": "branches", "type": "vector:record:Branch", "offset": 4}],
                  "rows": [{"name": "oak", "branches": [
                    {"id": 65535, "label": "low", "leaves": [{"a": -2, "b": 255, "c": -128, "d": 1.5}, {"a": 7}]},
                    {"id": 1}]}]}]})";
    Bytes blob;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileCompactTables(source, blob, error)) << error;
    blob.push_back(0);
    EQImage image(blob.data(), static_cast<unsigned int>(blob.size() - 1));
    ASSERT_TRUE(ERQuickdata::FixupExQuickdata(image, blob.data()));
    EQTableSet tables(&image, 16);
    ASSERT_TRUE(tables.Check());
    const ERQRow oak = tables.getRow(tables.getTable("Tree"), "oak");
    const VECTOR<Branch> branches(oak, 4);
    ASSERT_EQ(branches.size(), 2u);
    // 65535 comes back whole only through the unsigned getter; I16 would give -1 for the same two
    // bytes.
    EXPECT_EQ(branches[0].U16(6), 65535);
    EXPECT_STREQ(branches[0].String(8), "low");
    // This branch lies 12 bytes after the first, with no pointer between them. A wrong stride
    // would read the id from the wrong place.
    EXPECT_EQ(branches[1].I16(6), 1);
    EXPECT_EQ(branches[1].String(8), nullptr);
    const VECTOR<Leaf> leaves(branches[0], 0);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[0].I16(0), -2);
    EXPECT_EQ(leaves[0].U8(2), 255);
    // The signed byte is read through U8, which gives 128 for the stored -128; the cast brings
    // back the sign.
    EXPECT_EQ(static_cast<signed char>(leaves[0].U8(3)), -128);
    EXPECT_FLOAT_EQ(leaves[0].F32(4), 1.5f);
    EXPECT_EQ(leaves[1].I16(0), 7);
    EXPECT_EQ(leaves[1].U8(2), 0);
    EXPECT_TRUE(VECTOR<Leaf>(branches[1], 0).empty());
}

// A symbol is stored as the name hash the game computes for the name.
TEST(CompactTables, SymbolsAreTheirNamesHashes)
{
    const char* const source = R"({"tables": [{"name": "Ids", "rowSize": 8,
        "fields": [{"name": "one", "type": "symbol"}, {"name": "many", "type": "vector:symbol"}],
        "rows": [{"name": "a", "one": "Hair_Short", "many": ["x", ""]}]}]})";
    Bytes blob;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileCompactTables(source, blob, error)) << error;
    blob.push_back(0);
    EQImage image(blob.data(), static_cast<unsigned int>(blob.size() - 1));
    ASSERT_TRUE(ERQuickdata::FixupExQuickdata(image, blob.data()));
    EQTableSet tables(&image, 16);
    const ERQRow row = tables.getRow(tables.getTable("Ids"), "a");
    // The source spells the name "Hair_Short" and the hash is taken here from lower case, so the
    // two agree only if case doesn't count. The same goes for "x" and "X" below.
    EXPECT_EQ(row.U32(0), EResourceManager::CalcId("hair_short", true));
    const VECTOR<unsigned int> many(row, 4);
    ASSERT_EQ(many.size(), 2u);
    EXPECT_EQ(many[0], EResourceManager::CalcId("X", true));
    EXPECT_EQ(many[1], 0u) << "no name, no resource";
}

// A table record at 4 of a 64-byte image, its name "T" at 24: the row area,
// count and size are the case's.
struct RowsCase
{
    const char* what;
    unsigned int rows;
    unsigned int count;
    unsigned int size;
    // Whether rows longer than the layout are accepted (kAtLeast) or the size must match it
    // (kExactly).
    ERQRowSize rule;
    // Bytes of a row that the reader uses, which may be fewer than the row size stored in the
    // table.
    unsigned int layout;
    const char* reason; // empty when the table is accepted
};

// Rows fit if rows + (count - 1) * size + layout stays within the 64 bytes. For the long last row
// that is 48 + 12 + 4 = 64, although its whole stride would end at 72; three rows of 8 end at 64
// from 40, but at 65 from 41. The count of 0x80000000 times 8 wraps to 0 in 32 bits, so the check
// must not be fooled by overflow. Row size is checked even for a table without rows, and a row
// area of 0 is accepted only without rows.
TEST(CheckedTables, RowSizeAndRowAreaAgainstTheLayout)
{
    constexpr ERQRowSize kAtLeast = ERQRowSize::kAtLeast;
    constexpr ERQRowSize kExactly = ERQRowSize::kExactly;
    for (const RowsCase& c : {
             RowsCase{"longer rows", 32, 2, 12, kAtLeast, 8, ""},
             RowsCase{"rows of the layout", 32, 2, 8, kExactly, 8, ""},
             RowsCase{"short rows", 32, 2, 4, kAtLeast, 8, "T: rows of 4 bytes, 8 expected"},
             RowsCase{"longer rows for an exact reader", 32, 2, 12, kExactly, 8, "T: rows of 12 bytes, 8 expected"},
             RowsCase{"an empty table of short rows", 0, 0, 4, kAtLeast, 8, "T: rows of 4 bytes, 8 expected"},
             RowsCase{"an empty table", 0, 0, 8, kAtLeast, 8, ""},
             RowsCase{"the last row ends with the image", 40, 3, 8, kAtLeast, 8, ""},
             RowsCase{"the last row ends a byte past it", 41, 3, 8, kAtLeast, 8,
                      "T: 3 rows of 8 bytes at 41, image of 64 bytes"},
             // Only the layout of the last row is read, not its whole stride.
             RowsCase{"a long last row", 48, 2, 12, kAtLeast, 4, ""},
             RowsCase{"rows without a row area", 0, 1, 8, kAtLeast, 8, "T: 1 rows of 8 bytes at 0, image of 64 bytes"},
             RowsCase{"a count far past the image", 32, 0x80000000u, 8, kAtLeast, 8,
                      "T: 2147483648 rows of 8 bytes at 32, image of 64 bytes"},
         })
    {
        SCOPED_TRACE(c.what);
        // One byte more than the image, left at zero, like the byte that other tests append to a
        // blob. The zeros also end the name after its single letter.
        unsigned char bytes[65] = {};
        WriteU32BE(bytes + 4 + ERQTable<>::kNameAt, 24);
        WriteU32BE(bytes + 4 + ERQTable<>::kRowsAt, c.rows);
        WriteU32BE(bytes + 4 + ERQTable<>::kRowCountAt, c.count);
        WriteU32BE(bytes + 4 + ERQTable<>::kRowSizeAt, c.size);
        bytes[24] = 'T';
        const EQImage image(bytes, 64);
        const ERQTable<> table(&image, 4);
        EReadReason reason;
        const ERQCheckedTable<> checked(table, c.layout, c.rule, &reason);
        EXPECT_EQ(checked.IsValid(), *c.reason == 0);
        EXPECT_EQ(checked.Refused(), *c.reason != 0);
        EXPECT_STREQ(reason.GetMessage(), c.reason);
        if (checked)
            EXPECT_EQ(checked.rowCount(), c.count);
        else
            EXPECT_EQ(checked.rowCount(), 0u);
    }
    // An absent table is invalid but not refused, and has nothing to say.
    EReadReason reason;
    // Keeping absent apart from refused lets a caller treat a table as optional and still report
    // one that is malformed.
    const ERQCheckedTable<> absent(ERQTable<>(), 4, ERQRowSize::kAtLeast, &reason);
    EXPECT_FALSE(absent.IsValid());
    EXPECT_FALSE(absent.Refused());
    EXPECT_FALSE(reason.IsSet());
}

struct NamedLeaf : Leaf
{
    using Leaf::Leaf;
    // Name used both to look the table up in the set and to begin the message. The layout comes
    // from the kSize of 8 inherited from Leaf, twice the row size of the table compiled below.
    static constexpr const char* kTableName = "Leaves";
};

// A typed view takes its layout and its name in the reason from the row type.
TEST(CheckedTables, ARowTypeGivesLayoutAndName)
{
    Bytes blob;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileCompactTables(R"({"tables": [{"name": "Leaves", "named": false, "rowSize": 4,
        "fields": [{"name": "a", "type": "u32"}], "rows": [{"a": 1}]}]})",
                                               blob, error))
        << error;
    blob.push_back(0);
    EQImage image(blob.data(), static_cast<unsigned int>(blob.size() - 1));
    ASSERT_TRUE(ERQuickdata::FixupExQuickdata(image, blob.data()));
    const EQTableSet tables(&image, 16);
    EReadReason reason;
    const ERQCheckedTable<NamedLeaf> leaves(&tables, &reason);
    EXPECT_TRUE(leaves.Refused());
    EXPECT_EQ(reason.GetCode(), EReadCode::kBadValue);
    EXPECT_STREQ(reason.GetMessage(), "Leaves: rows of 4 bytes, 8 expected");
    // Without a table set there is nothing to refuse, so the view counts as absent; the reason may
    // be left out as well.
    EXPECT_FALSE(ERQCheckedTable<NamedLeaf>(nullptr).Refused());
}

struct CompileError
{
    const char* name;
    const char* source;
};

class TableCompiler : public testing::TestWithParam<CompileError>
{
};

TEST_P(TableCompiler, RefusesWithAMessage)
{
    Bytes payload;
    std::string error;
    // Only a failure and some message are required, not its wording, so messages can change
    // without touching the cases.
    EXPECT_FALSE(tavsdisc::CompileQuickdata(GetParam().source, payload, error));
    EXPECT_FALSE(error.empty());
}

// Most number cases sit just outside a limit: 32768 is one more than an i16 holds, and an i32 at
// offset 8 starts where a row of 8 bytes ends. 3000000000 would fit an unsigned word but not an
// i32, whose largest value is 2147483647. The record of 2 bytes is refused although no table uses
// it, so records are checked when they are declared.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCompiler,
    testing::Values(
        CompileError{"NotJson", "{tables"}, CompileError{"NoTables", "{}"},
        CompileError{"TwoTablesOfOneName", R"({"tables": [{"name": "A"}, {"name": "A"}]})"},
        CompileError{"TwoRowsOfOneName", R"({"tables": [{"name": "A", "rows": [{"name": "x"}, {"name": "x"}]}]})"},
        CompileError{"UnknownType", R"({"tables": [{"name": "A", "fields": [{"name": "f", "type": "i64"}]}]})"},
        CompileError{"RowOfAMissingTable", R"({"tables": [{"name": "A", "fields": [{"name": "f", "type": "row:B"}],
                                              "rows": [{"name": "x", "f": "y"}]}]})"},
        CompileError{"RowSizeTooSmall",
                     R"({"tables": [{"name": "A", "rowSize": 2, "fields": [{"name": "f", "type": "i32"}]}]})"},
        CompileError{"TextWithoutLanguages", R"({"tables": [{"name": "A", "fields": [{"name": "f", "type": "text"}],
                                                "rows": [{"name": "x", "f": {"english": "a"}}]}]})"},
        CompileError{"IntegerOutOfRange", R"({"tables": [{"name": "A", "fields": [{"name": "f", "type": "i32"}],
                                             "rows": [{"name": "x", "f": 3000000000}]}]})"},
        CompileError{"SignedShortOutOfRange", R"({"tables": [{"name": "A", "fields": [{"name": "f", "type": "i16"}],
                                                 "rows": [{"name": "x", "f": 32768}]}]})"},
        CompileError{"NegativeByte", R"({"tables": [{"name": "A", "fields": [{"name": "f", "type": "u8"}],
                                        "rows": [{"name": "x", "f": -1}]}]})"},
        CompileError{"MisalignedField", R"({"tables": [{"name": "A", "fields": [{"name": "f", "type": "u16",
                                                                                "offset": 3}]}]})"},
        CompileError{"FieldPastTheRow", R"({"tables": [{"name": "A", "rowSize": 8,
                                           "fields": [{"name": "f", "type": "i32", "offset": 8}]}]})"},
        CompileError{"VectorOfNarrowNumbers", R"({"tables": [{"name": "A", "fields": [{"name": "f",
                                                 "type": "vector:i16"}]}]})"},
        CompileError{"SymbolNotAName", R"({"tables": [{"name": "A", "fields": [{"name": "f", "type": "symbol"}],
                                          "rows": [{"name": "x", "f": 7}]}]})"},
        CompileError{"MissingRecord", R"({"tables": [{"name": "A", "fields": [{"name": "f", "type": "vector:record:R"}],
                                         "rows": [{"name": "x", "f": [{}]}]}]})"},
        CompileError{"RecordTooSmall", R"({"records": [{"name": "R", "size": 2, "fields": [{"name": "v",
                                          "type": "i32"}]}], "tables": []})"},
        CompileError{"RecordNotAnObject", R"({"records": [{"name": "R", "fields": [{"name": "v", "type": "i32"}]}],
                                             "tables": [{"name": "A", "fields": [{"name": "f",
                                             "type": "vector:record:R"}], "rows": [{"name": "x", "f": [3]}]}]})"}),
    [](const testing::TestParamInfo<CompileError>& row) { return row.param.name; });

} // namespace
