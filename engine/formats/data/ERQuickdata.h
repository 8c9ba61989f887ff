// Named data tables: compiled databases of fixed-layout rows in named tables,
// loaded as one image and used in place. The image stays big-endian as it is
// on the disc; its pointer words are rebased at load time to 32-bit offsets
// from the start of the image (0 stands for null), and callers read it
// through small views (tables, rows, vectors) that check every read against
// the image's size. A view stays valid for as long as its resource is
// loaded, across a change of language too: a reload rewrites the image in
// place, at the same address and size.
#pragma once

#include "engine/resource/EResourceManager.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EReadReason.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

class EFile;
class ERBinary;

// A loaded image: big-endian words whose pointers are offsets from its
// start. Images are allocated with one zero byte past their end, so a
// string that starts inside the image always ends inside the allocation.
class EQImage
{
public:
    EQImage() = default;
    EQImage(const unsigned char* data, unsigned int size) : mpData(data), mSize(size) {}

    const unsigned char* Data() const { return mpData; }
    unsigned int Size() const { return mSize; }
    bool IsLoaded() const { return mpData != nullptr; }

    // Whether `count` bytes at `offset` lie inside the image.
    bool Holds(unsigned int offset, unsigned long long count) const
    {
        return mpData && offset <= mSize && count <= mSize - offset;
    }
    // 0 for a word that does not lie inside the image.
    unsigned int U32(unsigned int offset) const { return Holds(offset, 4) ? ReadU32BE(mpData + offset) : 0; }
    int I32(unsigned int offset) const { return static_cast<int>(U32(offset)); }
    unsigned short U16(unsigned int offset) const { return Holds(offset, 2) ? ReadU16BE(mpData + offset) : 0; }
    unsigned char U8(unsigned int offset) const { return Holds(offset, 1) ? mpData[offset] : 0; }
    float F32(unsigned int offset) const
    {
        unsigned int bits = U32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The string at an offset; null for the null offset and outside the image.
    const char* String(unsigned int offset) const
    {
        return offset != 0 && offset < mSize && mpData ? reinterpret_cast<const char*>(mpData + offset) : nullptr;
    }

    void Set(const unsigned char* data, unsigned int size)
    {
        mpData = data;
        mSize = size;
    }

private:
    const unsigned char* mpData = nullptr;
    unsigned int mSize = 0;
};

// A row, or any record, inside an image: fields are read by their byte
// offset in the record. Row types of the game's tables derive from it and
// name their fields with getters.
class ERQRow
{
public:
    ERQRow() = default;
    ERQRow(const EQImage* image, unsigned int offset) : mpImage(offset != 0 ? image : nullptr), mOffset(offset) {}

    bool IsValid() const { return mpImage != nullptr; }
    explicit operator bool() const { return IsValid(); }
    const EQImage* Image() const { return mpImage; }
    unsigned int Offset() const { return mOffset; }
    bool operator==(const ERQRow& other) const { return mpImage == other.mpImage && mOffset == other.mOffset; }

    unsigned int U32(unsigned int field) const { return mpImage ? mpImage->U32(At(field)) : 0; }
    int I32(unsigned int field) const { return static_cast<int>(U32(field)); }
    unsigned short U16(unsigned int field) const { return mpImage ? mpImage->U16(At(field)) : 0; }
    short I16(unsigned int field) const { return static_cast<short>(U16(field)); }
    unsigned char U8(unsigned int field) const { return mpImage ? mpImage->U8(At(field)) : 0; }
    float F32(unsigned int field) const { return mpImage ? mpImage->F32(At(field)) : 0.0f; }
    // A string pointer field.
    const char* String(unsigned int field) const { return mpImage ? mpImage->String(U32(field)) : nullptr; }
    // A pointer field to a row of another table (or any record).
    template <typename T = ERQRow>
    T Row(unsigned int field) const
    {
        return T(mpImage, U32(field));
    }
    // A record that lies inside this one.
    template <typename T = ERQRow>
    T Inline(unsigned int field) const
    {
        return T(mpImage, At(field));
    }

private:
    // Offsets that would wrap read nothing.
    unsigned int At(unsigned int field) const { return field <= ~mOffset ? mOffset + field : 0; }

    const EQImage* mpImage = nullptr;
    unsigned int mOffset = 0;
};

// A pointer to a row of type T, as an element of a VECTOR.
template <typename T>
struct ERQRef
{
};

namespace eqdetail
{
// How a VECTOR reads its elements: numbers and string pointers are words;
// ERQRef<T> elements are pointers to rows; any row type T is a record
// stored inline, of T::kSize bytes.
template <typename T>
struct Element
{
    static_assert(std::is_base_of_v<ERQRow, T>, "a VECTOR holds numbers, strings, ERQRef<T> or row records");
    using Value = T;
    static constexpr unsigned int kSize = T::kSize;
    static Value Read(const EQImage* image, unsigned int at) { return T(image, at); }
    static Value Null() { return T(); }
};
template <>
struct Element<unsigned int>
{
    using Value = unsigned int;
    static constexpr unsigned int kSize = 4;
    static Value Read(const EQImage* image, unsigned int at) { return image->U32(at); }
    static Value Null() { return 0; }
};
// Byte lists, one byte an element (work days, flags).
template <>
struct Element<unsigned char>
{
    using Value = unsigned char;
    static constexpr unsigned int kSize = 1;
    static Value Read(const EQImage* image, unsigned int at) { return image->U8(at); }
    static Value Null() { return 0; }
};
template <>
struct Element<int>
{
    using Value = int;
    static constexpr unsigned int kSize = 4;
    static Value Read(const EQImage* image, unsigned int at) { return image->I32(at); }
    static Value Null() { return 0; }
};
template <>
struct Element<float>
{
    using Value = float;
    static constexpr unsigned int kSize = 4;
    static Value Read(const EQImage* image, unsigned int at) { return image->F32(at); }
    static Value Null() { return 0.0f; }
};
template <>
struct Element<const char*>
{
    using Value = const char*;
    static constexpr unsigned int kSize = 4;
    static Value Read(const EQImage* image, unsigned int at) { return image->String(image->U32(at)); }
    static Value Null() { return nullptr; }
};
template <typename T>
struct Element<ERQRef<T>>
{
    using Value = T;
    static constexpr unsigned int kSize = 4;
    static Value Read(const EQImage* image, unsigned int at) { return T(image, image->U32(at)); }
    static Value Null() { return T(); }
};
} // namespace eqdetail

// A counted array field: one pointer word to the first element, the count in
// the word just before it; a null pointer is an empty vector.
template <typename T>
class VECTOR
{
public:
    using Traits = eqdetail::Element<T>;
    using Value = typename Traits::Value;

    VECTOR() = default;
    VECTOR(const EQImage* image, unsigned int first) : mpImage(first >= 4 ? image : nullptr), mFirst(first) {}
    // The vector whose pointer word is `field` of `row`.
    VECTOR(const ERQRow& row, unsigned int field) : VECTOR(row.Image(), row.U32(field)) {}

    // The stored count, but never more elements than the image holds.
    unsigned int size() const
    {
        if (!mpImage)
            return 0;
        unsigned long long count = mpImage->U32(mFirst - 4);
        unsigned long long room = mpImage->Holds(mFirst, 0) ? (mpImage->Size() - mFirst) / Traits::kSize : 0;
        return static_cast<unsigned int>(count < room ? count : room);
    }
    bool empty() const { return size() == 0; }
    // Unchecked against the count, as the format's own accessor is; reads
    // outside the image still answer zero or null.
    Value operator[](unsigned int index) const
    {
        if (!mpImage)
            return Traits::Null();
        unsigned long long at = mFirst + static_cast<unsigned long long>(index) * Traits::kSize;
        return at <= 0xFFFFFFFFull ? Traits::Read(mpImage, static_cast<unsigned int>(at)) : Traits::Null();
    }
    // The element, or the null value (0, null, an invalid row) when the
    // index is negative or not below the count.
    Value VectorGetByIndex(int index) const
    {
        if (index < 0 || static_cast<unsigned int>(index) >= size())
            return Traits::Null();
        return (*this)[static_cast<unsigned int>(index)];
    }
    // The offset just past the last element.
    unsigned int end() const { return mpImage ? mFirst + size() * Traits::kSize : 0; }

private:
    const EQImage* mpImage = nullptr;
    unsigned int mFirst = 0;
};

// One table of an image: its 20-byte record in the table directory.
template <typename T = ERQRow>
class ERQTable
{
public:
    static constexpr unsigned int kRecordSize = 20;
    // The record's words: the name, the rows, the row names (pointers), the
    // row count and the row size.
    static constexpr unsigned int kNameAt = 0;
    static constexpr unsigned int kRowsAt = 4;
    static constexpr unsigned int kRowNamesAt = 8;
    static constexpr unsigned int kRowCountAt = 12;
    static constexpr unsigned int kRowSizeAt = 16;

    ERQTable() = default;
    ERQTable(const EQImage* image, unsigned int record) : mpImage(record != 0 ? image : nullptr), mRecord(record) {}
    template <typename U>
    explicit ERQTable(const ERQTable<U>& other) : mpImage(other.Image()), mRecord(other.Record())
    {
    }

    bool IsValid() const { return mpImage != nullptr; }
    explicit operator bool() const { return IsValid(); }
    const EQImage* Image() const { return mpImage; }
    unsigned int Record() const { return mRecord; }

    const char* name() const { return mpImage ? mpImage->String(mpImage->U32(mRecord + kNameAt)) : nullptr; }
    unsigned int rows() const { return mpImage ? mpImage->U32(mRecord + kRowsAt) : 0; }
    unsigned int rowNames() const { return mpImage ? mpImage->U32(mRecord + kRowNamesAt) : 0; }
    unsigned int rowCount() const { return mpImage ? mpImage->U32(mRecord + kRowCountAt) : 0; }
    unsigned int rowSize() const { return mpImage ? mpImage->U32(mRecord + kRowSizeAt) : 0; }
    // A row size of 0 is read as 1.
    unsigned int stride() const
    {
        unsigned int size = rowSize();
        return size != 0 ? size : 1;
    }

    // Row i, walked by index; invalid outside the table.
    T operator[](unsigned int index) const
    {
        if (!mpImage || rows() == 0 || index >= rowCount())
            return T();
        return T(mpImage, rows() + index * stride());
    }
    // Row i's name; null for a table without names.
    const char* RowName(unsigned int index) const
    {
        unsigned int names = rowNames();
        if (!mpImage || names == 0 || index >= rowCount())
            return nullptr;
        return mpImage->String(mpImage->U32(names + 4 * index));
    }

private:
    const EQImage* mpImage = nullptr;
    unsigned int mRecord = 0;
};

// The tables of an image whose table header starts at `base`: a header of
// 24 bytes (the table count in its third word), then the table directory of
// one 20-byte record per table, sorted by name; the row areas lie in table
// order at rising offsets.
class EQTableSet
{
public:
    static constexpr unsigned int kTableDirectory = 24;
    // The header's word that counts the tables.
    static constexpr unsigned int kTableCountAt = 8;

    EQTableSet() = default;
    EQTableSet(const EQImage* image, unsigned int base) : mpImage(image), mBase(base) {}

    // 0 for an image that is not loaded.
    unsigned int GetTableCount() const;
    ERQTable<> getTableByIndex(unsigned int index) const;
    // Table by name; invalid when the name is null or absent.
    ERQTable<> getTable(const char* name) const;
    // Row by name; invalid when the table, the name or the table's row names
    // are missing, or the name is absent.
    ERQRow getRow(const ERQTable<>& table, const char* rowName) const;
    // The table whose rows hold the row, with the row's index; invalid when
    // no table holds it or it lies between two rows.
    ERQTable<> findRow(const ERQRow& row, unsigned int* rowIndex) const;
    // Whether the directory and every table's rows and row names lie inside
    // the first `limit` bytes of the image.
    bool Check() const;

private:
    unsigned int TableStart(unsigned int index) const;

    const EQImage* mpImage = nullptr;
    unsigned int mBase = 0;
};

// How a reader's layout must match a table's row size: rows at least as long
// (the reader knows a prefix of each row), or exactly as long.
enum class ERQRowSize
{
    kAtLeast,
    kExactly,
};

// Whether a table's rows may be read as records of `rowSize` bytes: the row
// size matches by `rule` and, when there are rows, the last one ends inside
// the image. A refusal is told to `reason` when given, with the numbers and
// under `label` (the table's own name when null).
bool CheckTableRows(const ERQTable<>& table, unsigned int rowSize, ERQRowSize rule, EReadReason* reason,
                    const char* label);

// A named table whose rows are read as records of a fixed layout, checked
// once so that no reader looks past a row or past the image: a table that
// fails CheckTableRows is refused whole and reads as invalid (with no rows).
template <typename T = ERQRow>
class ERQCheckedTable : public ERQTable<T>
{
public:
    ERQCheckedTable() = default;
    template <typename U>
    ERQCheckedTable(const ERQTable<U>& table, unsigned int rowSize, ERQRowSize rule = ERQRowSize::kAtLeast,
                    EReadReason* reason = nullptr, const char* label = nullptr)
        : ERQTable<T>(table)
    {
        mRefused = table && !CheckTableRows(ERQTable<>(table), rowSize, rule, reason, label);
        if (mRefused)
            static_cast<ERQTable<T>&>(*this) = ERQTable<T>();
    }
    // A table of T rows: at least T::kSize bytes each, named T::kTableName
    // in the reason.
    template <typename U>
    explicit ERQCheckedTable(const ERQTable<U>& table, EReadReason* reason = nullptr)
        : ERQCheckedTable(table, T::kSize, ERQRowSize::kAtLeast, reason, T::kTableName)
    {
    }
    // The set's table named T::kTableName; invalid when the set is null.
    explicit ERQCheckedTable(const EQTableSet* tables, EReadReason* reason = nullptr)
        : ERQCheckedTable(tables ? tables->getTable(T::kTableName) : ERQTable<>(), reason)
    {
    }

    // Whether a table was there and was refused; an absent one is not.
    bool Refused() const { return mRefused; }

private:
    bool mRefused = false;
};

// The 24-byte directory of a quick-data payload and of each language part.
struct EXPORT_DIRECTORY
{
    static constexpr unsigned int kSize = 24;
    unsigned int directorySize = 0;
    unsigned int dataOffset = 0;
    unsigned int dataSize = 0;
    unsigned int fixupOffset = 0;
    unsigned int fixupSize = 0;
    unsigned int linkBase = 0;

    // False unless 24 bytes came and the size word says 24.
    bool Read(EFile* file);
    void Parse(const unsigned char* bytes)
    {
        directorySize = ReadU32BE(bytes);
        dataOffset = ReadU32BE(bytes + 4);
        dataSize = ReadU32BE(bytes + 8);
        fixupOffset = ReadU32BE(bytes + 12);
        fixupSize = ReadU32BE(bytes + 16);
        linkBase = ReadU32BE(bytes + 20);
    }
    // Writes kSize bytes; the size word is always kSize.
    void Write(unsigned char* out) const
    {
        WriteU32BE(out, kSize);
        WriteU32BE(out + 4, dataOffset);
        WriteU32BE(out + 8, dataSize);
        WriteU32BE(out + 12, fixupOffset);
        WriteU32BE(out + 16, fixupSize);
        WriteU32BE(out + 20, linkBase);
    }
};

// Reads 32-bit big-endian words from a file through a window of 16 words.
class U32Reader
{
public:
    static constexpr unsigned int kWindowWords = 16;

    U32Reader() = default;
    void Init(EFile* file, unsigned int byteCount);
    // The next word; 0, and done, once the words run out.
    unsigned int GetNext();
    bool IsDone() const { return mDone; }

private:
    unsigned int mWindow[kWindowWords] = {};
    unsigned int mPosition = 0;
    unsigned int mEnd = 0;
    unsigned int mRemaining = 0;
    EFile* mpFile = nullptr;
    bool mDone = false;
};

// Applies one part's fix-up list: every pointer word it names is rebased by
// `delta` (when not 0) and must then point below `limit`, the end of the
// image with its largest language part; every word it names must lie inside
// the part's `partSize` bytes. The list is read at `payloadStart` + the
// directory's fix-up offset and must lie within `payloadSize`. False, with
// nothing more patched, on the first entry that breaks these rules or when
// the list cannot be reached.
bool applyFixups(unsigned char* part, unsigned int partSize, unsigned int limit, unsigned int delta, EFile* file,
                 unsigned int payloadStart, unsigned int payloadSize, const EXPORT_DIRECTORY& directory);

// Loads a quick-data image from a file positioned at a payload of
// `payloadSize` bytes: the main image and, when `language` names one, that
// language part behind it. With a buffer and a non-zero size given, the image
// must need exactly that size and is loaded into it; otherwise a buffer is
// allocated from the quick-data manager. Answers the buffer, or null: a
// failure frees the buffer, given or not.
unsigned char* ReloadXImage(EFile* file, unsigned char* buffer, unsigned int& size, int language,
                            unsigned int payloadSize);

// A loaded quick-data resource.
class ERQuickdata : public EResource
{
public:
    // Resource objects come from the quick-data manager's heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* pointer);

    ERQuickdata() = default;
    ~ERQuickdata() override;

    // EResource's own Load stays callable beside this one.
    using EResource::Load;
    // Loads a new image; on failure the resource has no image.
    bool Load(EFile* file, int language, unsigned int payloadSize);
    // Loads the manager's current language into the same buffer; a load whose
    // size differs changes nothing, a later failure leaves no image.
    bool Reload(EFile* file, unsigned int payloadSize);
    void reset();

    bool IsLoaded() const { return mImage.IsLoaded(); }
    const EQImage& GetImage() const { return mImage; }
    unsigned int GetImageSize() const { return mImage.Size(); }
    const EQTableSet& GetTables() const { return mTables; }
    unsigned int GetTableCount() const { return mTables.GetTableCount(); }
    ERQTable<> getTable(const char* name) const { return mTables.getTable(name); }
    ERQTable<> getTableByIndex(unsigned int index) const { return mTables.getTableByIndex(index); }
    ERQRow getRow(const ERQTable<>& table, const char* rowName) const { return mTables.getRow(table, rowName); }
    ERQTable<> findRow(const ERQRow& row, unsigned int* rowIndex) const { return mTables.findRow(row, rowIndex); }

    template <typename T>
    bool GetTable(const char* name, ERQTable<T>* out) const
    {
        ERQTable<T> table(getTable(name));
        if (out)
            *out = table;
        return table.IsValid();
    }
    template <typename T>
    bool GetRow(const ERQTable<T>& table, const char* rowName, T* out) const
    {
        ERQRow found = getRow(ERQTable<>(table), rowName);
        T row(found.Image(), found.Offset());
        if (out)
            *out = row;
        return row.IsValid();
    }
    template <typename T>
    bool FindRow(const T& row, ERQTable<T>* table, const char** rowName, unsigned int* rowIndex) const
    {
        unsigned int index = 0;
        ERQTable<> found = findRow(row, &index);
        if (table)
            *table = ERQTable<T>(found);
        if (rowName)
            *rowName = found ? found.RowName(index) : nullptr;
        if (rowIndex)
            *rowIndex = found ? index : 0xFFFFFFFFu;
        return found.IsValid();
    }
    template <typename T>
    const char* GetRowName(const T& row) const
    {
        const char* name = nullptr;
        FindRow<T>(row, nullptr, &name, nullptr);
        return name;
    }

    // A binary resource's compact table image: validates its fix-up list once
    // (blob offsets stay offsets on this host) and answers the record at 16,
    // where the data that callers use starts. Invalid for a null or refused
    // blob.
    static ERQRow FixupExQuickdata(EQImage& blob, unsigned char* data);
    // The compact image's header before that record: its second word is the
    // offset of the fix-up list.
    static constexpr unsigned int kCompactHeaderSize = 16;
    static ERQRow FixupExQuickdataBin(ERBinary* binary);

private:
    unsigned char* mpBuffer = nullptr;
    EQImage mImage;
    EQTableSet mTables{&mImage, 0};
};

class EQuickdataManager : public EResourceManager
{
public:
    unsigned int GetPageSize() override { return 0x1000; }
    QZHeap* GetHeap() override;
    bool CanCache(EResource*) override { return true; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;

    // The language change: reloads a loaded resource in place.
    void Reload(unsigned int id);
    int GetCurrentLanguage() const { return mCurrentLanguage; }
    // Drops every cached resource without references first, so that no image
    // of the old language survives.
    void SetCurrentLanguage(int language);

private:
    int mCurrentLanguage = 0;
};

extern EQuickdataManager _quickdataman;
