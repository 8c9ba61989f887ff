// The player's string: a handle to a shared, reference-counted record of
// UTF-8 text that is copied only when a shared record is about to change,
// with a cached 16-bit case-folded hash that every member table of the player
// compares before any text. Most operations count bytes; the UTF8_ family
// counts characters.
//
// Records live in the non-collected pool. Sizes and capacities are 32-bit, so
// a text of any length the pool can hold stays whole; the record's share
// count saturates and a saturated record is never freed. If the pool has no
// memory for a change, the string keeps its old text (the pool reports it).
#pragma once

#include <cstdarg>
#include <cstdint>

class QZStringC
{
public:
    struct StringDataC
    {
        std::uint16_t refCount;
        std::uint16_t hash; // 0: not computed yet
        std::uint32_t size;
        std::uint32_t capacity;
        char* Text() { return reinterpret_cast<char*>(this + 1); }
        const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
    };
    static_assert(sizeof(StringDataC) == 12, "the record's four fields");

    enum EmptyStringTag
    {
        EmptyString
    };
    // A count that reached this stays: the record is then never freed.
    static constexpr std::uint16_t kPinnedCount = 0xffff;
    // The shared empty record's count, never changed.
    static constexpr std::uint16_t kEmptyCount = 0x0101;

    QZStringC(EmptyStringTag = EmptyString);
    QZStringC(const char* text);
    explicit QZStringC(unsigned int capacity);
    QZStringC(unsigned int fill, unsigned int count);
    QZStringC(const QZStringC& other);
    QZStringC& operator=(const QZStringC& other);
    QZStringC& operator=(const char* text);
    ~QZStringC();

    void Clear();
    // For raw table slots: a null handle becomes the empty string; the
    // constant table's reset drops its records without counting them down.
    void Validate();
    // Drops the handle's share and leaves it null: only Validate (or an
    // assignment) makes it usable again.
    void Invalidate();
    // Shares of a record for code that keeps a record's address itself.
    void IncreaseInternalRefCount() { AddRef(mData); }
    static void DecreaseInternalRefCount(StringDataC* data) { ReleaseRecord(data); }
    StringDataC* InternalData() const { return mData; }
    // The host record the class is given at the player's start-up and that
    // is taken back at its shutdown; the records themselves come from the
    // plain pool, whose blocks the host's table hands out.
    static void MemInitialize(const void* hostTable);
    static void MemUninitialize();
    static const void* MemTable() { return sMemTable; }
    void ClearConstantValue();

    std::uint32_t GetLength() const { return mData->size; }
    std::uint32_t Size() const { return mData->size; }
    std::uint32_t Capacity() const { return mData->capacity; }
    const char* c_str() const { return mData->Text(); }
    const char* ConstRawPtr() const { return mData->Text(); }
    char* GetBuffer() { return mData->Text(); }
    std::uint16_t GetHashValue() const { return mData->hash; }
    std::uint16_t CalculateHashValue();
    // Computes the hash only when none is stored.
    std::uint16_t UpdateHashValue();
    bool IsEmpty() const;
    bool IsValid() const { return mData != nullptr; }
    // Whether two handles share one record.
    bool SharesRecordWith(const QZStringC& other) const { return mData == other.mData; }
    std::uint16_t ShareCount() const { return mData->refCount; }

    bool operator==(const QZStringC& other) const;
    bool operator!=(const QZStringC& other) const { return !(*this == other); }
    bool Equal(const char* text) const;
    bool EqualNoCase(const QZStringC& other) const;
    bool EqualNoCase(const char* text) const;
    // Both hashes must be computed; they are compared as stored.
    bool EqualNoCaseHash(const QZStringC& other) const;
    int CompareNoCase(const QZStringC& other) const;

    QZStringC& operator+=(const QZStringC& other);
    QZStringC& operator+=(const char* text);
    friend QZStringC operator+(const char* text, const QZStringC& string);
    void Append(const char* text, int count);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void vsFormat(const char* format, va_list arguments);
    int Find(const char* text, int start = 0) const;
    int Find(char c, int start = 0) const;
    int Delete(int pos, int count);
    QZStringC Left(int count) const;
    QZStringC Mid(int start) const;
    QZStringC Mid(int start, int count) const;
    void MakeLower();
    void TrimRight(const char* set);
    bool EndWithRemove(const char* suffix);
    bool EndWithRemoveIgnoreCase(const char* suffix);
    void Duplicate(const QZStringC& other);
    void ReserveSize(std::uint32_t size);
    // Room for size bytes of text, the text kept.
    void Reserve(std::uint32_t size);
    bool IsEnoughSize(std::uint32_t size) const { return mData->capacity > size; }

    // UTF-8. A lead byte whose continuation bytes are missing or malformed
    // is one character of its own, so no walk reads past a terminator.
    static int UTF8_GetCharacterSize(const char* p);
    static int UTF8_GetCharacterSize(int code);
    static const char* UTF8_ReadCharacter(const char* p, int& code);
    static int UTF8_GetCharacter(const char* p);
    // Writes 1 to 4 bytes and returns how many.
    static int UTF8_SetCharacter(char* buffer, int code);
    static const char* UTF8_GetBuffer(const char* p, int count);
    static int UTF8_GetSize(const char* p);
    int UTF8_Size() const { return UTF8_GetSize(c_str()); }
    const char* UTF8_GetBuffer(int count) const { return UTF8_GetBuffer(c_str(), count); }
    QZStringC UTF8_Mid(int start) const;
    QZStringC UTF8_Mid(int start, int count) const;
    void UTF8_Append(const char* text, int count);
    int UTF8_Find(const char* text, int start = 0) const;
    void UTF8_MakeLower();
    void UTF8_MakeUpper();
    void UTF8_Initialize(int code);
    void UTF8_SetOneCharacter(int code) { UTF8_Initialize(code); }

    // The hash of a text as the record would store it.
    static std::uint16_t HashOf(const char* text, std::uint32_t length);

    // A record for the constant table: never freed, never changed in place.
    static void InitConstantRecord(StringDataC* record, const char* text);
    void PointAtConstant(StringDataC* record) { mData = record; }

private:
    struct RawTag
    {
    };
    QZStringC(RawTag, StringDataC* data) : mData(data) {}

    static StringDataC* NewRecord(std::uint32_t size);
    static void AddRef(StringDataC* data);
    static void ReleaseRecord(StringDataC* data);
    // The one routine behind every change; false, text unchanged, when the
    // pool has no memory for a new record.
    bool ChangeBuffer(std::uint32_t newSize, std::uint32_t sourceOffset, std::uint32_t copyLength, bool pushZero,
                      std::uint32_t finalSize);
    void AppendBytes(const char* text, std::uint32_t length);

    StringDataC* mData;
    static const void* sMemTable;
};
