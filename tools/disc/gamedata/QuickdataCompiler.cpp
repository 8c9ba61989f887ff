/*
 * Turns a JSON description of tables into big-endian binary images whose pointers can be
 * relocated. ParseSource checks the source and sorts it into tables, records and languages;
 * ImageBuilder then lays out rows, strings and vectors in one growing buffer and notes each
 * pointer word by its offset. Once Build has settled the size, Finish fills those words in for a
 * given base. CompileQuickdata adds directories, run-encoded fix-ups and one text part per
 * language, while CompileCompactTables adds a short header and a plain pointer list. The parsed
 * tables point into the JSON document, so the document must outlive the builder.
 */
#include "tools/disc/gamedata/QuickdataCompiler.h"

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/EChecksum.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace tavsdisc
{

namespace
{

using Json = nlohmann::json;

constexpr std::uint32_t kDefaultLinkBase = 0x80400000u;
constexpr std::uint32_t kDirectorySize = EXPORT_DIRECTORY::kSize;
constexpr std::uint32_t kTableHeaderSize = EQTableSet::kTableDirectory;
constexpr std::uint32_t kTableRecordSize = ERQTable<>::kRecordSize;

// Overwrites four bytes that must already exist, as nothing is resized here. 0x80400000 is stored
// as 80 40 00 00 whatever the host's byte order.
void PutU32BE(Bytes& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value >> 24);
    out[at + 1] = static_cast<std::uint8_t>(value >> 16);
    out[at + 2] = static_cast<std::uint8_t>(value >> 8);
    out[at + 3] = static_cast<std::uint8_t>(value);
}

void AppendU32BE(Bytes& out, std::uint32_t value)
{
    out.resize(out.size() + 4);
    PutU32BE(out, out.size() - 4, value);
}

// The type of a field as the source spells it, except that kRecord occurs only as a vector's
// element: ParseType accepts no record directly in a field.
enum class Kind
{
    kI32,
    kU32,
    kF32,
    kI16,
    kU16,
    kI8,
    kU8,
    kString,
    kSymbol,
    kText,
    kRow,
    kVector,
    kRecord,
};

// Bytes a field of a kind takes in its row or record.
std::uint32_t KindSize(Kind kind)
{
    switch (kind)
    {
    case Kind::kI16:
    case Kind::kU16:
        return 2;
    case Kind::kI8:
    case Kind::kU8:
        return 1;
    default:
        // One word: a number itself, or the pointer that stands for a string, text, row or vector.
        // Records land here too, but Value replaces that with the record's own size.
        return 4;
    }
}

// One Type describes both a vector and its elements: `kind` is then kVector, `element` the kind
// inside, and `table` or `record` names what the elements refer to or hold.
struct Type
{
    Kind kind = Kind::kI32;
    std::string table;           // kRow, or a vector of rows
    std::optional<Kind> element; // kVector
    std::string record;          // a vector of records
};

// The offset counts from the start of the row or record that holds the field.
struct Field
{
    std::string name;
    Type type;
    std::uint32_t offset = 0;
};

// A record layout that vectors hold inline, element after element.
struct Record
{
    std::string name;
    std::uint32_t size = 0;
    std::vector<Field> fields;
};

// The rows are borrowed pointers into the parsed document. In a named table `rowNames` runs
// parallel to `rows`, both in name order, so an index found in one is valid in the other; in an
// unnamed table `rowNames` stays empty.
struct Table
{
    std::string name;
    bool named = true;
    bool noRows = false;
    std::uint32_t rowSize = 0;
    std::vector<Field> fields;
    std::vector<const Json*> rows;
    std::vector<std::string> rowNames;
    // Filled in by Build. 0 can mean "no row area" because the start of the image belongs to the
    // table directory.
    std::uint32_t rowsAt = 0;
};

// Writes `table` only for row types: "row:Foo" gives kRow and "Foo", and a bare "row:" is refused.
// Whether Foo exists is checked later, in Value, so a field may name a table that the source lists
// further down.
bool ParseKind(const std::string& text, Kind& kind, std::string& table)
{
    static const std::map<std::string, Kind> kKinds = {
        {"i32", Kind::kI32},   {"u32", Kind::kU32},       {"f32", Kind::kF32}, {"string", Kind::kString},
        {"text", Kind::kText}, {"symbol", Kind::kSymbol}, {"i16", Kind::kI16}, {"u16", Kind::kU16},
        {"i8", Kind::kI8},     {"u8", Kind::kU8}};
    auto found = kKinds.find(text);
    if (found != kKinds.end())
    {
        kind = found->second;
        return true;
    }
    if (text.rfind("row:", 0) == 0 && text.size() > 4)
    {
        kind = Kind::kRow;
        table = text.substr(4);
        return true;
    }
    return false;
}

bool ParseType(const std::string& text, Type& type, std::string& error)
{
    // The longer prefix is tested first, or "vector:record:Foo" would fail below as the unknown
    // element "record:Foo". The prefix has 14 characters, so a bare "vector:record:" falls through
    // and is refused there.
    if (text.rfind("vector:record:", 0) == 0 && text.size() > 14)
    {
        type.kind = Kind::kVector;
        type.element = Kind::kRecord;
        type.record = text.substr(14);
        return true;
    }
    if (text.rfind("vector:", 0) == 0)
    {
        Kind element;
        // Elements may be the 4-byte kinds other than texts, or u8 and u16; i8 and i16 are
        // refused. A vector directly inside a vector fails too, since ParseKind knows no "vector:"
        // prefix; nesting goes through a record that has a vector field.
        if (!ParseKind(text.substr(7), element, type.table) || element == Kind::kText ||
            (KindSize(element) != 4 && element != Kind::kU8 && element != Kind::kU16))
        {
            error = "unknown vector element type \"" + text.substr(7) + "\"";
            return false;
        }
        type.kind = Kind::kVector;
        type.element = element;
        return true;
    }
    if (!ParseKind(text, type.kind, type.table))
    {
        error = "unknown field type \"" + text + "\"";
        return false;
    }
    return true;
}

// Lays out one table image. Pointer words are recorded as they are written
// and given their final values once the image's size is known.
class ImageBuilder
{
public:
    // Keeps references only, so the three lists must outlive the builder. Build also writes
    // `rowsAt` into the caller's tables.
    ImageBuilder(std::vector<Table>& tables, const std::vector<Record>& records,
                 const std::vector<std::string>& languages)
        : mTables(tables), mRecords(records), mLanguages(languages), mTexts(languages.size())
    {
    }

    // Must run once, before Finish, LanguagePart and PointerWords; the strings and pointers it
    // gathers are not cleared for a second run. Positions are kept as offsets and not as
    // addresses, because the buffer grows while values are written and may move.
    bool Build(std::string& error)
    {
        // The header and all table records are reserved as zeros, so a pointer that is not set
        // later, such as the row names of an unnamed table, reads as null.
        mImage.assign(kTableHeaderSize + kTableRecordSize * mTables.size(), 0);
        PutU32BE(mImage, EQTableSet::kTableCountAt, static_cast<std::uint32_t>(mTables.size()));
        // Row areas first, in table order, so that every row has its offset
        // before any field refers to it.
        for (std::size_t t = 0; t < mTables.size(); ++t)
        {
            Table& table = mTables[t];
            Align();
            table.rowsAt = table.noRows ? 0 : static_cast<std::uint32_t>(mImage.size());
            // Rows without a size still take one byte each, so that pointers to them differ: with
            // rows starting at 64, row 2 is at 66. Value must use the same stride when it resolves
            // a row name.
            std::uint32_t stride = table.rowSize != 0 ? table.rowSize : 1;
            if (!table.noRows)
                mImage.resize(mImage.size() + static_cast<std::size_t>(stride) * table.rows.size(), 0);
        }
        for (std::size_t t = 0; t < mTables.size(); ++t)
        {
            Table& table = mTables[t];
            std::size_t record = kTableHeaderSize + kTableRecordSize * t;
            Pointer(record + ERQTable<>::kNameAt, String(table.name));
            if (table.rowsAt != 0)
                Pointer(record + ERQTable<>::kRowsAt, Target{table.rowsAt, false});
            PutU32BE(mImage, record + ERQTable<>::kRowCountAt, static_cast<std::uint32_t>(table.rows.size()));
            PutU32BE(mImage, record + ERQTable<>::kRowSizeAt, table.rowSize);
            if (table.named && !table.rows.empty())
            {
                // Strings can end on any byte, so the name list is aligned first. Its full length
                // is reserved before the first String call, which would otherwise append text
                // between the pointer slots.
                Align();
                std::size_t names = mImage.size();
                mImage.resize(names + 4 * table.rows.size(), 0);
                Pointer(record + ERQTable<>::kRowNamesAt, Target{static_cast<std::uint32_t>(names), false});
                for (std::size_t r = 0; r < table.rows.size(); ++r)
                    Pointer(names + 4 * r, String(table.rowNames[r]));
            }
            if (table.rowsAt == 0)
                continue;
            for (std::size_t r = 0; r < table.rows.size(); ++r)
            {
                std::size_t row = table.rowsAt + static_cast<std::size_t>(table.rowSize) * r;
                for (std::size_t f = 0; f < table.fields.size(); ++f)
                {
                    const Field& field = table.fields[f];
                    // The key is looked for first because operator[] on a const JSON object must
                    // not be used with a missing key. A missing field goes to Value as null and
                    // keeps the zeros of the row area.
                    const Json* value = table.rows[r]->contains(field.name) ? &(*table.rows[r])[field.name] : nullptr;
                    if (!Value(row + field.offset, field.type, field.type.kind, value, error))
                    {
                        // In a named table this row number counts in name order, which may differ
                        // from the order in the source.
                        error = "table \"" + table.name + "\" row " + std::to_string(r) + " field \"" + field.name +
                                "\": " + error;
                        return false;
                    }
                }
            }
        }
        Align();
        // The language area's slots: each text at the same offset in every
        // language, as long as its longest translation.
        mMainSize = static_cast<std::uint32_t>(mImage.size());
        return true;
    }

    std::uint32_t MainSize() const { return mMainSize; }
    // Text pointers are computed as if a language part lay directly behind the main image, at the
    // next multiple of 4.
    std::uint32_t LanguageBase() const { return (mMainSize + 3) & ~3u; }

    // The image with its pointers set to `base` + their target's offset.
    Bytes Finish(std::uint32_t base, std::uint32_t origin) const
    {
        Bytes image = mImage;
        // `origin` is the number of bytes that will stand ahead of the image. With base 0 and
        // origin 16, a target at 100 becomes 116. A text's offset counts within the language part,
        // so the language base is added on top.
        for (const auto& [at, target] : mPointers)
            PutU32BE(image, at, base + origin + target.offset + (target.language ? LanguageBase() : 0));
        return image;
    }
    Bytes LanguagePart(std::size_t language) const
    {
        // Only the text bytes are copied below. The zero fill supplies terminators and padding,
        // since each slot is at least one byte longer than its longest text.
        Bytes part(mLanguageSize, 0);
        for (const auto& [slot, text] : mTexts[language])
            std::memcpy(part.data() + slot, text.data(), text.size());
        return part;
    }
    // Pointer word offsets, ascending.
    std::vector<std::uint32_t> PointerWords() const
    {
        // The map is ordered by offset, and EncodeFixups depends on that order to find its runs.
        std::vector<std::uint32_t> words;
        for (const auto& entry : mPointers)
            words.push_back(static_cast<std::uint32_t>(entry.first));
        return words;
    }

private:
    // Where a pointer word leads: an offset in the main image or, with `language` set, one in the
    // language part.
    struct Target
    {
        std::uint32_t offset;
        bool language;
    };

    void Align()
    {
        while (mImage.size() % 4 != 0)
            mImage.push_back(0);
    }
    // The word itself stays zero in mImage until Finish writes it into its copy. A second target
    // for the same offset replaces the first.
    void Pointer(std::size_t at, Target target) { mPointers[at] = target; }
    // Equal strings share one copy, so a table name that also occurs as a row name is stored once.
    // The bytes go to the end unaligned, so code that next needs a word boundary has to call
    // Align.
    Target String(const std::string& text)
    {
        auto found = mStrings.find(text);
        if (found != mStrings.end())
            return Target{found->second, false};
        auto at = static_cast<std::uint32_t>(mImage.size());
        mImage.insert(mImage.end(), text.begin(), text.end());
        mImage.push_back(0);
        mStrings.emplace(text, at);
        return Target{at, false};
    }
    const Table* FindTable(const std::string& name) const
    {
        for (const Table& table : mTables)
        {
            if (table.name == name)
                return &table;
        }
        return nullptr;
    }

    // Writes into space the caller has already reserved and never grows the image. The 32-bit
    // kinds gather their bits for the shared write at the end, while the narrow kinds write their
    // own bytes and return early.
    bool Number(std::size_t at, Kind kind, const Json& value, std::string& error)
    {
        if (!value.is_number())
        {
            error = "a number is wanted";
            return false;
        }
        std::uint32_t bits = 0;
        if (kind == Kind::kF32)
        {
            // Whole numbers are accepted here as well: 1 is stored as 3F 80 00 00.
            float f = value.get<float>();
            std::memcpy(&bits, &f, 4);
        }
        else if (kind == Kind::kI32)
        {
            long long n = value.get<long long>();
            if (n < INT32_MIN || n > INT32_MAX || !value.is_number_integer())
            {
                error = "not a 32-bit integer";
                return false;
            }
            bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
        }
        else if (kind != Kind::kU32)
        {
            // The narrow kinds: the value must fit the field's width, signed
            // or not as the kind says.
            const std::uint32_t width = 8 * KindSize(kind);
            const bool isSigned = kind == Kind::kI16 || kind == Kind::kI8;
            // For i16 the limits are -32768 and 32767, for u8 they are 0 and 255.
            const long long least = isSigned ? -(1ll << (width - 1)) : 0;
            const long long most = isSigned ? (1ll << (width - 1)) - 1 : (1ll << width) - 1;
            if (!value.is_number_integer() || value.get<long long>() < least || value.get<long long>() > most)
            {
                error =
                    "not a " + std::string(isSigned ? "signed " : "unsigned ") + std::to_string(width) + "-bit integer";
                return false;
            }
            // The conversion keeps the low bits of a negative number, so -2 as an i16 becomes FF
            // FE. The bytes are set one by one because PutU32BE would also overwrite the
            // neighbouring fields.
            const auto n = static_cast<std::uint32_t>(value.get<long long>());
            if (width == 16)
            {
                mImage[at] = static_cast<std::uint8_t>(n >> 8);
                mImage[at + 1] = static_cast<std::uint8_t>(n);
            }
            else
                mImage[at] = static_cast<std::uint8_t>(n);
            return true;
        }
        else
        {
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > UINT32_MAX)
            {
                error = "not an unsigned 32-bit integer";
                return false;
            }
            bits = static_cast<std::uint32_t>(value.get<long long>());
        }
        PutU32BE(mImage, at, bits);
        return true;
    }

    // Stores one value at `at`, which must lie in zeroed space already reserved. What does not fit
    // the field, such as a string or a vector, is appended to the image and leaves a pointer at
    // `at`. `kind` is passed apart from `type` because a vector calls back here for its elements
    // with the same type but the element's kind.
    bool Value(std::size_t at, const Type& type, Kind kind, const Json* value, std::string& error)
    {
        if (!value || value->is_null())
        {
            // A missing text is an error only when the source has languages; without them the word
            // stays null.
            if (kind == Kind::kText && !mLanguages.empty())
            {
                error = "a text is wanted";
                return false;
            }
            return true; // zero, or a null pointer
        }
        switch (kind)
        {
        case Kind::kI32:
        case Kind::kU32:
        case Kind::kF32:
        case Kind::kI16:
        case Kind::kU16:
        case Kind::kI8:
        case Kind::kU8:
            return Number(at, kind, *value, error);
        case Kind::kRecord:
            return RecordValue(at, type.record, *value, error);
        case Kind::kSymbol:
            // A resource id written as its name: the name hash the game
            // computes for it.
            if (!value->is_string())
            {
                error = "a name is wanted";
                return false;
            }
            PutU32BE(mImage, at, EChecksum::ComputeSymbol(value->get<std::string>().c_str(), 0));
            return true;
        case Kind::kString:
            if (!value->is_string())
            {
                error = "a string is wanted";
                return false;
            }
            Pointer(at, String(value->get<std::string>()));
            return true;
        case Kind::kText:
            return Text(at, *value, error);
        case Kind::kRow:
        {
            // The table may come later in the order, or be the one being written, because Build
            // places all row areas before it writes any value. An unnamed table has no names to
            // search and a noRows table has nothing to point at, so both are refused.
            const Table* table = FindTable(type.table);
            if (!table || !table->named || table->rowsAt == 0)
            {
                error = "\"" + type.table + "\" is no table with named rows";
                return false;
            }
            if (!value->is_string())
            {
                error = "a row name is wanted";
                return false;
            }
            // The binary search relies on ParseSource having sorted the names. It yields the first
            // name not less than the wanted one, so the match still has to be compared.
            auto found = std::lower_bound(table->rowNames.begin(), table->rowNames.end(), value->get<std::string>());
            if (found == table->rowNames.end() || *found != value->get<std::string>())
            {
                error = "table \"" + type.table + "\" has no row \"" + value->get<std::string>() + "\"";
                return false;
            }
            auto index = static_cast<std::uint32_t>(found - table->rowNames.begin());
            std::uint32_t stride = table->rowSize != 0 ? table->rowSize : 1;
            Pointer(at, Target{table->rowsAt + index * stride, false});
            return true;
        }
        case Kind::kVector:
        {
            if (!value->is_array())
            {
                error = "an array is wanted";
                return false;
            }
            std::uint32_t stride = KindSize(*type.element);
            if (*type.element == Kind::kRecord)
            {
                const Record* record = FindRecord(type.record);
                if (!record)
                {
                    error = "no record \"" + type.record + "\"";
                    return false;
                }
                stride = record->size;
            }
            // An empty list is a null pointer, as the format has it: a count
            // with no elements behind it would point at the image's end when
            // nothing follows, and the loader refuses such a pointer.
            if (value->empty())
                return true;
            // The count goes in the word before the first element, and the field points at the
            // element, not at the count. For three u16 values and an image of 101 bytes, the count
            // lands at 104 and the elements fill 108 to 113.
            Align();
            AppendU32BE(mImage, static_cast<std::uint32_t>(value->size()));
            std::size_t first = mImage.size();
            // All elements are reserved at once, so that strings or inner vectors they append land
            // behind the list and the elements stay contiguous.
            mImage.resize(first + static_cast<std::size_t>(stride) * value->size(), 0);
            Pointer(at, Target{static_cast<std::uint32_t>(first), false});
            for (std::size_t i = 0; i < value->size(); ++i)
            {
                // A null element is accepted and stays zero, except that a vector of records still
                // needs no entry for it: its bytes remain as reserved.
                if (!Value(first + stride * i, type, *type.element, &(*value)[i], error))
                {
                    error = "element " + std::to_string(i) + ": " + error;
                    return false;
                }
            }
            return true;
        }
        }
        return false;
    }

    const Record* FindRecord(const std::string& name) const
    {
        for (const Record& record : mRecords)
        {
            if (record.name == name)
                return &record;
        }
        return nullptr;
    }

    // One record laid out inline at `at`; its own vectors go behind.
    bool RecordValue(std::size_t at, const std::string& name, const Json& value, std::string& error)
    {
        // The caller has reserved the record's bytes, so only the members' outside data is
        // appended. Members left out of the object stay zero.
        const Record* record = FindRecord(name);
        if (!record)
        {
            error = "no record \"" + name + "\"";
            return false;
        }
        if (!value.is_object())
        {
            error = "a record must be an object";
            return false;
        }
        for (const Field& field : record->fields)
        {
            const Json* member = value.contains(field.name) ? &value[field.name] : nullptr;
            if (!Value(at + field.offset, field.type, field.type.kind, member, error))
            {
                error = "record \"" + name + "\" field \"" + field.name + "\": " + error;
                return false;
            }
        }
        return true;
    }

    // Each language must supply the text. A single pointer serves them all, because the text has
    // the same slot in each language part.
    bool Text(std::size_t at, const Json& value, std::string& error)
    {
        if (mLanguages.empty())
        {
            error = "a text field needs languages";
            return false;
        }
        if (!value.is_object())
        {
            error = "a text wants one string per language";
            return false;
        }
        std::size_t longest = 0;
        for (const std::string& language : mLanguages)
        {
            if (!value.contains(language) || !value[language].is_string())
            {
                error = "no \"" + language + "\" text";
                return false;
            }
            longest = std::max(longest, value[language].get<std::string>().size());
        }
        std::uint32_t slot = mLanguageSize;
        // Adds one byte for the terminator and rounds up to 4: a longest text of 3 bytes takes 4,
        // one of 5 bytes takes 8. Sizes are in bytes, not characters.
        mLanguageSize += static_cast<std::uint32_t>((longest + 1 + 3) & ~std::size_t{3});
        for (std::size_t i = 0; i < mLanguages.size(); ++i)
            mTexts[i].emplace_back(slot, value[mLanguages[i]].get<std::string>());
        Pointer(at, Target{slot, true});
        return true;
    }

    std::vector<Table>& mTables;
    const std::vector<Record>& mRecords;
    const std::vector<std::string>& mLanguages;
    Bytes mImage;
    // Keyed by the offset of the pointer word in mImage.
    std::map<std::size_t, Target> mPointers;
    // Maps a stored string to its offset in mImage, for reuse by String.
    std::map<std::string, std::uint32_t> mStrings;
    // One list per language, in the order of mLanguages, pairing slot offsets with texts.
    std::vector<std::vector<std::pair<std::uint32_t, std::string>>> mTexts;
    // Bytes handed out to text slots so far, which is also the offset of the next slot. It stays a
    // multiple of 4.
    std::uint32_t mLanguageSize = 0;
    // Set at the end of Build; until then LanguageBase, and with it the text pointers of Finish,
    // would be wrong.
    std::uint32_t mMainSize = 0;
};

// A field list: each field at its "offset", or without one at 4 bytes a
// field in order; `least` becomes the bytes the fields need.
bool ParseFields(const Json& list, std::vector<Field>& fields, std::uint32_t& least, std::string& error)
{
    least = 0;
    if (!list.is_array())
    {
        error = "\"fields\" must be an array";
        return false;
    }
    for (const Json& field : list)
    {
        Field parsed;
        if (!field.is_object() || !field.contains("name") || !field.contains("type") || !field["type"].is_string())
        {
            error = "a field wants a name and a type";
            return false;
        }
        parsed.name = field["name"].get<std::string>();
        if (!ParseType(field["type"].get<std::string>(), parsed.type, error))
            return false;
        const std::uint32_t size = KindSize(parsed.type.kind);
        // The default counts fields, not bytes: the third field goes to 8 even if those before it
        // are single bytes or carry offsets of their own.
        parsed.offset = static_cast<std::uint32_t>(4 * fields.size());
        if (field.contains("offset"))
        {
            if (!field["offset"].is_number_unsigned() || field["offset"].get<unsigned long long>() > 0xFFFFu)
            {
                error = "field \"" + parsed.name + "\": a bad offset";
                return false;
            }
            parsed.offset = field["offset"].get<std::uint32_t>();
        }
        // Fields are aligned to their width, as the readers of the big-endian
        // records expect.
        if (parsed.offset % size != 0)
        {
            error = "field \"" + parsed.name + "\": offset " + std::to_string(parsed.offset) + " is not aligned";
            return false;
        }
        // The furthest end counts, whatever the order of the fields. A u32 at 0 and a u16 at 4
        // need 6 bytes, which the caller rounds up to a default size of 8.
        least = std::max(least, parsed.offset + size);
        fields.push_back(parsed);
    }
    return true;
}

// The tables keep pointers to the row objects inside `document`, so the caller owns it and must
// leave it unchanged while the tables are in use. The lists are appended to without being cleared,
// and after a failure they may be partly filled.
bool ParseSource(const std::string& source, std::vector<Table>& tables, std::vector<Record>& records,
                 std::vector<std::string>& languages, std::uint32_t& linkBase, Json& document, std::string& error)
{
    // With exceptions turned off, a syntax error comes back as a discarded value instead of being
    // thrown.
    document = Json::parse(source, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        error = "not a JSON object";
        return false;
    }
    linkBase = kDefaultLinkBase;
    if (document.contains("linkBase"))
    {
        const Json& base = document["linkBase"];
        // Finish adds this base to each target offset, so a multiple of 4 keeps aligned targets
        // aligned.
        if (!base.is_number_unsigned() || base.get<unsigned long long>() > UINT32_MAX ||
            base.get<unsigned long long>() % 4 != 0)
        {
            error = "\"linkBase\" must be a 32-bit multiple of 4";
            return false;
        }
        linkBase = base.get<std::uint32_t>();
    }
    if (document.contains("languages"))
    {
        for (const Json& language : document["languages"])
        {
            if (!language.is_string())
            {
                error = "\"languages\" must list names";
                return false;
            }
            languages.push_back(language.get<std::string>());
        }
    }
    if (document.contains("records"))
    {
        for (const Json& entry : document["records"])
        {
            Record record;
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
                !entry.contains("fields"))
            {
                error = "a record wants a name and fields";
                return false;
            }
            record.name = entry["name"].get<std::string>();
            std::uint32_t least = 0;
            if (!ParseFields(entry["fields"], record.fields, least, error))
            {
                error = "record \"" + record.name + "\": " + error;
                return false;
            }
            // Records lie back to back in a vector, so the size must be a multiple of 4 to keep
            // the words of the second and later ones aligned. A record without fields gets a
            // default of 0 and is refused unless it states a size.
            record.size = entry.contains("size") ? entry["size"].get<std::uint32_t>() : (least + 3) & ~3u;
            if (record.size < least || record.size == 0 || record.size % 4 != 0)
            {
                error = "record \"" + record.name + "\": a size of " + std::to_string(record.size) +
                        " does not hold its fields";
                return false;
            }
            records.push_back(std::move(record));
        }
    }
    if (!document.contains("tables") || !document["tables"].is_array())
    {
        error = "no \"tables\" array";
        return false;
    }
    for (const Json& entry : document["tables"])
    {
        Table table;
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
        {
            error = "a table without a name";
            return false;
        }
        table.name = entry["name"].get<std::string>();
        table.named = entry.value("named", true);
        table.noRows = entry.value("noRows", false);
        std::uint32_t least = 0;
        if (entry.contains("fields") && !ParseFields(entry["fields"], table.fields, least, error))
        {
            error = "table \"" + table.name + "\": " + error;
            return false;
        }
        table.rowSize = entry.contains("rowSize") ? entry["rowSize"].get<std::uint32_t>() : (least + 3) & ~3u;
        // A table without fields may have any row size, including 0. With fields, the multiple of
        // 4 keeps the fields of each following row aligned.
        if (table.rowSize < least || (!table.fields.empty() && table.rowSize % 4 != 0))
        {
            error = "table \"" + table.name + "\": a row size of " + std::to_string(table.rowSize) +
                    " does not hold its fields";
            return false;
        }
        if (entry.contains("rows"))
        {
            for (const Json& row : entry["rows"])
            {
                if (!row.is_object())
                {
                    error = "table \"" + table.name + "\": a row must be an object";
                    return false;
                }
                table.rows.push_back(&row);
            }
        }
        if (table.named)
        {
            for (const Json* row : table.rows)
            {
                if (!row->contains("name") || !(*row)["name"].is_string())
                {
                    error = "table \"" + table.name + "\": a row without a name";
                    return false;
                }
            }
            // Named rows end up in name order whatever the source's order, because Value finds
            // them by binary search. Only the pointers move; the document stays as parsed. An
            // unnamed table skips this and keeps the source's order.
            std::stable_sort(table.rows.begin(), table.rows.end(), [](const Json* a, const Json* b) {
                return (*a)["name"].get<std::string>() < (*b)["name"].get<std::string>();
            });
            for (const Json* row : table.rows)
            {
                std::string name = (*row)["name"].get<std::string>();
                // Equal names are neighbours after the sort, so comparing with the last one is
                // enough.
                if (!table.rowNames.empty() && table.rowNames.back() == name)
                {
                    error = "table \"" + table.name + "\": two rows named \"" + name + "\"";
                    return false;
                }
                table.rowNames.push_back(name);
            }
        }
        tables.push_back(std::move(table));
    }
    // std::string orders bytes as unsigned values, as the engine compares.
    std::stable_sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.name < b.name; });
    // The sort above has put equal names side by side, and its order is also that of the table
    // records and row areas in the image.
    for (std::size_t i = 1; i < tables.size(); ++i)
    {
        if (tables[i].name == tables[i - 1].name)
        {
            error = "two tables named \"" + tables[i].name + "\"";
            return false;
        }
    }
    return true;
}

// Consecutive pointer words become runs: single words, pairs and triples by
// their tag, longer runs as a count entry and an offset.
Bytes EncodeFixups(const std::vector<std::uint32_t>& words)
{
    // The offsets must ascend and be multiples of 4, since the two low bits carry the tag.
    Bytes list;
    std::size_t i = 0;
    while (i < words.size())
    {
        // For the words 8, 12, 16, 20, 40, 44 the first run is 4 long and gives 17 (4 << 2 | 1)
        // and then 8; the pair gives the single entry 42 (40 | 2).
        std::size_t run = 1;
        while (i + run < words.size() && words[i + run] == words[i] + 4 * run)
            ++run;
        if (run == 1)
            AppendU32BE(list, words[i]);
        else if (run == 2)
            AppendU32BE(list, words[i] | 2);
        else if (run == 3)
            AppendU32BE(list, words[i] | 3);
        else
        {
            AppendU32BE(list, static_cast<std::uint32_t>(run << 2) | 1);
            AppendU32BE(list, words[i]);
        }
        i += run;
    }
    return list;
}

} // namespace

// Runs the whole of ParseSource, so a malformed table or record fails here too, while row values
// go unchecked because no image is built. The list is cleared first because ParseSource only
// appends.
bool ReadQuickdataLanguages(const std::string& source, std::vector<std::string>& languages, std::string& error)
{
    std::vector<Table> tables;
    std::vector<Record> records;
    std::uint32_t linkBase = 0;
    Json document;
    languages.clear();
    return ParseSource(source, tables, records, languages, linkBase, document, error);
}

// The payload holds the directories, the main image, its fix-ups and then the language parts. It
// is left untouched when parsing or building fails.
bool CompileQuickdata(const std::string& source, Bytes& payload, std::string& error)
{
    std::vector<Table> tables;
    std::vector<Record> records;
    std::vector<std::string> languages;
    std::uint32_t linkBase = 0;
    Json document;
    if (!ParseSource(source, tables, records, languages, linkBase, document, error))
        return false;
    ImageBuilder builder(tables, records, languages);
    if (!builder.Build(error))
        return false;
    // Pointers and fix-up words count from the start of the main image, so the directories ahead
    // of it are not part of them.
    Bytes main = builder.Finish(linkBase, 0);
    Bytes fixups = EncodeFixups(builder.PointerWords());
    std::uint32_t languageCount = static_cast<std::uint32_t>(languages.size());
    // The main part's directory comes first, followed by one for each language in source order.
    std::uint32_t directories = kDirectorySize * (1 + languageCount);

    payload.assign(directories, 0);
    // Takes the payload's address anew on each call, because the inserts between calls may move
    // its storage. Data and fix-up offsets count from the start of the payload.
    auto directory = [&](std::size_t at, std::uint32_t dataOffset, std::uint32_t dataSize, std::uint32_t fixupOffset,
                         std::uint32_t fixupSize) {
        EXPORT_DIRECTORY entry;
        entry.dataOffset = dataOffset;
        entry.dataSize = dataSize;
        entry.fixupOffset = fixupOffset;
        entry.fixupSize = fixupSize;
        entry.linkBase = linkBase;
        entry.Write(payload.data() + at);
    };
    auto mainAt = static_cast<std::uint32_t>(payload.size());
    payload.insert(payload.end(), main.begin(), main.end());
    while (payload.size() % 4 != 0)
        payload.push_back(0);
    auto fixupAt = static_cast<std::uint32_t>(payload.size());
    payload.insert(payload.end(), fixups.begin(), fixups.end());
    directory(0, mainAt, static_cast<std::uint32_t>(main.size()), fixupAt, static_cast<std::uint32_t>(fixups.size()));
    for (std::uint32_t l = 0; l < languageCount; ++l)
    {
        // The parts all have the same size, since a slot is as long in one language as in another.
        Bytes part = builder.LanguagePart(l);
        auto partAt = static_cast<std::uint32_t>(payload.size());
        payload.insert(payload.end(), part.begin(), part.end());
        // Language parts hold texts only: their fix-up lists are empty.
        directory(kDirectorySize * (1 + l), partAt, static_cast<std::uint32_t>(part.size()),
                  static_cast<std::uint32_t>(payload.size()), 0);
    }
    return true;
}

// Uses the same parser and builder as CompileQuickdata, but makes one image that starts with a
// header instead of directories. `image` is replaced only after the build has succeeded.
bool CompileCompactTables(const std::string& source, Bytes& image, std::string& error)
{
    std::vector<Table> tables;
    std::vector<Record> records;
    std::vector<std::string> languages;
    std::uint32_t linkBase = 0;
    Json document;
    if (!ParseSource(source, tables, records, languages, linkBase, document, error))
        return false;
    if (!languages.empty())
    {
        error = "a compact table image has no languages";
        return false;
    }
    constexpr std::uint32_t kHeader = ERQuickdata::kCompactHeaderSize;
    ImageBuilder builder(tables, records, languages);
    if (!builder.Build(error))
        return false;
    // Base 0 with the header as origin turns the pointers into plain offsets from the start of the
    // finished image.
    Bytes tablesImage = builder.Finish(0, kHeader);
    image.assign(kHeader, 0);
    image.insert(image.end(), tablesImage.begin(), tablesImage.end());
    while (image.size() % 4 != 0)
        image.push_back(0);
    std::vector<std::uint32_t> words = builder.PointerWords();
    // Holds the offset of the pointer list, taken before the list is appended so that it leads to
    // the count word. Each table has at least its name pointer, so 0 is stored only for a source
    // without tables.
    PutU32BE(image, 4, words.empty() ? 0 : static_cast<std::uint32_t>(image.size()));
    if (!words.empty())
    {
        // A count and then one offset per pointer, without the runs of EncodeFixups. The header is
        // added to each, as the builder's offsets start behind it.
        AppendU32BE(image, static_cast<std::uint32_t>(words.size()));
        for (std::uint32_t word : words)
            AppendU32BE(image, kHeader + word);
    }
    return true;
}

} // namespace tavsdisc
