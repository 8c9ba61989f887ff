/*
 * Builds, edits, compares and walks byte strings held in counted records, each a header with its
 * text straight behind it. Copying a handle only adds a share. ChangeBuffer edits in place when
 * the record's count is exactly 1 and its capacity suffices, and otherwise moves the text to a new
 * record; the static empty record and the pinned ones carry other counts, so that test keeps edits
 * off them. A changed text has its stored hash set to 0, so the hash must be computed again before
 * EqualNoCaseHash is used. The UTF-8 functions turn character counts into byte offsets and hand
 * over to the byte routines.
 */
#include "uiplayer/value/QZStringC.h"

#include "foundation/text/Printf.h"
#include "uiplayer/memory/VurAllocator.h"

#include <cstring>

namespace
{

// Text() finds the text at the first byte after the header, so the array must follow head
// directly. Its zero bytes let c_str() on an empty string return a terminated text.
struct EmptyRecord
{
    QZStringC::StringDataC head;
    char text[4];
};

EmptyRecord s_EmptyInternalData = {{QZStringC::kEmptyCount, 0, 0, 0}, {0, 0, 0, 0}};

// Identity matters here: the code recognises the empty record by this address, not by its count or
// size.
QZStringC::StringDataC* Empty()
{
    return &s_EmptyInternalData.head;
}

// Folds ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through unchanged.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Sign of a case-folded comparison of two byte runs of the same length.
int CompareFolded(const char* a, const char* b, std::uint32_t length)
{
    for (std::uint32_t k = 0; k < length; ++k)
    {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII whether or not plain char
        // is signed.
        const unsigned char x = static_cast<unsigned char>(Lower(a[k]));
        const unsigned char y = static_cast<unsigned char>(Lower(b[k]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// The block a record of `size` bytes of text takes: the four fields, the
// text and its terminator, rounded up to the pool's words.
std::uint64_t RecordBlockSize(std::uint64_t size)
{
    // The sum is 64-bit so that it cannot wrap. For 5 bytes of text: 5 + 12 + 1 + 3 = 21, rounded
    // down to 20.
    return (size + sizeof(QZStringC::StringDataC) + 1 + 3) & ~std::uint64_t{3};
}

// Keeps a record's block size within 32 bits and every byte offset within a positive int, which
// Find and Delete return.
constexpr std::uint32_t kLargestText = 0x7fffff00u;

} // namespace

// Returns an empty, terminated record with one share that belongs to the caller, or null after a
// refusal. The caller sets size once the text is in place.
QZStringC::StringDataC* QZStringC::NewRecord(std::uint32_t size)
{
    if (size > kLargestText)
    {
        vurmemory::ReportOutOfMemory("a text", size);
        return nullptr;
    }
    const auto block = static_cast<std::uint32_t>(RecordBlockSize(size));
    auto* data = static_cast<StringDataC*>(VurNonGCAlloc(block));
    if (!data)
        return nullptr;
    data->refCount = 1;
    data->hash = 0;
    data->size = 0;
    // The bytes gained by rounding become usable capacity: a request for 5 takes a block of 20 and
    // gets 20 - 12 - 1 = 7. ReleaseRecord relies on this exact relation to work out the block size
    // again.
    data->capacity = block - static_cast<std::uint32_t>(sizeof(StringDataC)) - 1;
    data->Text()[0] = 0;
    return data;
}

// Counting up from 0xfffe lands on kPinnedCount, and from then on neither AddRef nor ReleaseRecord
// touches the count. The count is a plain integer, so shares are not counted atomically.
void QZStringC::AddRef(StringDataC* data)
{
    if (data != Empty() && data->refCount != kPinnedCount)
        ++data->refCount;
}

// Accepts null, because Invalidate leaves a handle null and the destructor still comes through
// here.
void QZStringC::ReleaseRecord(StringDataC* data)
{
    if (!data || data == Empty() || data->refCount == kPinnedCount)
        return;
    // The pool is told the block's size, rebuilt from capacity; changing capacity after NewRecord
    // would give it a wrong one.
    if (--data->refCount == 0)
        VurNonGCFree(data, data->capacity + static_cast<std::uint32_t>(sizeof(StringDataC)) + 1);
}

QZStringC::QZStringC(EmptyStringTag) : mData(Empty()) {}

// Null, empty or overlong text leaves the handle on the shared empty record, and so does a failed
// allocation. The record is attached only once it is filled.
QZStringC::QZStringC(const char* text) : mData(Empty())
{
    const std::size_t length = text ? std::strlen(text) : 0;
    if (length == 0 || length > kLargestText)
        return;
    if (StringDataC* data = NewRecord(static_cast<std::uint32_t>(length)))
    {
        std::memcpy(data->Text(), text, length + 1);
        data->size = static_cast<std::uint32_t>(length);
        mData = data;
    }
}

// Makes room without text: the size stays 0 while the string owns a record of at least this
// capacity.
QZStringC::QZStringC(unsigned int capacity) : mData(Empty())
{
    if (capacity == 0)
        return;
    if (StringDataC* data = NewRecord(capacity))
        mData = data;
}

// Repeats the low byte of fill count times; (0x141, 3) gives three bytes of 0x41.
QZStringC::QZStringC(unsigned int fill, unsigned int count) : mData(Empty())
{
    if (count == 0)
        return;
    if (StringDataC* data = NewRecord(count))
    {
        std::memset(data->Text(), static_cast<int>(fill & 0xff), count);
        data->Text()[count] = 0;
        data->size = count;
        mData = data;
    }
}

QZStringC::QZStringC(const QZStringC& other) : mData(other.mData)
{
    AddRef(mData);
}

// The new share is taken before the old one is dropped. On self-assignment the reverse order could
// free the record that is about to be kept.
QZStringC& QZStringC::operator=(const QZStringC& other)
{
    AddRef(other.mData);
    ReleaseRecord(mData);
    mData = other.mData;
    return *this;
}

// Copies the text into a temporary first, so text may point into this string's own record, which
// is released only afterwards.
QZStringC& QZStringC::operator=(const char* text)
{
    QZStringC made(text);
    return *this = made;
}

QZStringC::~QZStringC()
{
    ReleaseRecord(mData);
}

void QZStringC::Clear()
{
    ReleaseRecord(mData);
    mData = Empty();
}

void QZStringC::Validate()
{
    if (!mData)
        mData = Empty();
}

// Leaves the old record's count alone, unlike Clear. This suits handles set by PointAtConstant,
// which takes no share.
void QZStringC::ClearConstantValue()
{
    mData = Empty();
}

void QZStringC::Invalidate()
{
    ReleaseRecord(mData);
    mData = nullptr;
}

const void* QZStringC::sMemTable = nullptr;

void QZStringC::MemInitialize(const void* hostTable)
{
    sMemTable = hostTable;
}

void QZStringC::MemUninitialize()
{
    sMemTable = nullptr;
}

// Returns at once if the record is already private and large enough. Otherwise the text moves to a
// new record, which also separates it from other holders.
void QZStringC::Reserve(std::uint32_t size)
{
    if (mData->refCount == 1 && mData->capacity >= size && mData != Empty())
        return;
    // Never cuts the text: a request below the current size is raised to it.
    if (size < Size())
        size = Size();
    if (size == 0)
        return;
    StringDataC* data = NewRecord(size);
    if (!data)
        return;
    std::memcpy(data->Text(), c_str(), Size() + 1);
    data->size = Size();
    // The text is the same, so its hash stays valid and need not be computed again.
    data->hash = mData->hash;
    ReleaseRecord(mData);
    mData = data;
}

// Tests for the shared empty record, not for size 0. A string that owns a record of length 0, such
// as one made with a capacity or cut down in place by Delete, answers false.
bool QZStringC::IsEmpty() const
{
    return mData == Empty();
}

// Runs a 32-bit FNV-1a style loop over ASCII-folded bytes and keeps the low 16 bits, so "Left" and
// "left" hash alike. Equal hashes do not prove equal texts; callers still compare those.
std::uint16_t QZStringC::HashOf(const char* text, std::uint32_t length)
{
    std::uint32_t hash = 0x811C9DC5u;
    for (std::uint32_t k = 0; k < length; ++k)
    {
        // Bytes from 0x80 up are sign-extended, so they also flip bits above the low eight.
        // Reading them as unsigned would give such texts different hashes.
        std::int32_t c = static_cast<signed char>(text[k]);
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        hash ^= static_cast<std::uint32_t>(c);
        hash *= 0x01000193u;
    }
    const auto result = static_cast<std::uint16_t>(hash & 0xffff);
    // 0 in a record means that no hash is stored, so a computed 0 is replaced by a fixed non-zero
    // value.
    return result == 0 ? 0x4567 : result;
}

std::uint16_t QZStringC::CalculateHashValue()
{
    const std::uint16_t hash = HashOf(c_str(), Size());
    // The shared empty record and pinned records are never written.
    if (mData != Empty())
        mData->hash = hash;
    return hash;
}

// The empty record keeps hash 0, so an empty string goes through the calculation on each call.
std::uint16_t QZStringC::UpdateHashValue()
{
    return mData->hash != 0 ? mData->hash : CalculateHashValue();
}

// Exact, case-sensitive comparison. Sizes are checked first, which also makes the memcmp length
// valid for both records.
bool QZStringC::operator==(const QZStringC& other) const
{
    if (Size() != other.Size())
        return false;
    return mData == other.mData || std::memcmp(c_str(), other.c_str(), Size()) == 0;
}

// Stops at the first zero byte, whereas operator== compares the full stored size. Null equals
// nothing, not even the empty string.
bool QZStringC::Equal(const char* text) const
{
    return text && std::strcmp(c_str(), text) == 0;
}

bool QZStringC::EqualNoCase(const QZStringC& other) const
{
    if (Size() != other.Size())
        return false;
    return mData == other.mData || CompareFolded(c_str(), other.c_str(), Size()) == 0;
}

bool QZStringC::EqualNoCase(const char* text) const
{
    if (!text)
        return false;
    const std::size_t length = std::strlen(text);
    return length == Size() && CompareFolded(c_str(), text, Size()) == 0;
}

// Uses the hash as a quick rejection and still compares the texts, since different texts can share
// 16 bits. If one side's hash is still 0 and the other's is computed, equal texts are reported as
// different.
bool QZStringC::EqualNoCaseHash(const QZStringC& other) const
{
    if (mData == other.mData)
        return true;
    if (GetHashValue() != other.GetHashValue())
        return false;
    return Size() == other.Size() && CompareFolded(c_str(), other.c_str(), Size()) == 0;
}

int QZStringC::CompareNoCase(const QZStringC& other) const
{
    if (mData == other.mData)
        return 0;
    const std::uint32_t shorter = Size() < other.Size() ? Size() : other.Size();
    // One byte past the shorter text takes in its terminator, which settles prefixes: for "ab" and
    // "ABC" the third step compares 0 with 'c' and gives -1.
    const int result = CompareFolded(c_str(), other.c_str(), shorter + 1);
    return result;
}

// Keeps copyLength bytes starting at sourceOffset, moves them to the front and records finalSize
// as the length. With pushZero false, the caller must write the remaining bytes and the terminator
// itself. A sole owner with enough capacity is changed in place; pointers from an earlier c_str()
// may dangle after the other path.
bool QZStringC::ChangeBuffer(std::uint32_t newSize, std::uint32_t sourceOffset, std::uint32_t copyLength, bool pushZero,
                             std::uint32_t finalSize)
{
    if (mData->refCount != 1 || mData->capacity < newSize)
    {
        // An empty result needs no allocation, so this path cannot fail for lack of memory.
        if (newSize == 0)
        {
            Clear();
            return true;
        }
        // 12.5 % of slack for the appends that usually follow.
        std::uint64_t wanted = std::uint64_t{newSize} + newSize / 8;
        if (wanted > kLargestText)
            wanted = newSize;
        // For newSize 80 the request is 80 + 10 = 90, and rounding makes the capacity 91. Eleven
        // more bytes then fit without a new record.
        StringDataC* data = NewRecord(static_cast<std::uint32_t>(wanted));
        if (!data)
            return false;
        std::memcpy(data->Text(), mData->Text() + sourceOffset, copyLength);
        data->size = finalSize;
        data->hash = 0;
        if (pushZero)
            data->Text()[finalSize] = 0;
        ReleaseRecord(mData);
        mData = data;
        return true;
    }
    // Source and target overlap in the same buffer, so memmove is required. With offset 0 the kept
    // bytes already stand in place.
    if (sourceOffset != 0)
        std::memmove(mData->Text(), mData->Text() + sourceOffset, copyLength);
    mData->size = finalSize;
    mData->hash = 0;
    if (pushZero)
        mData->Text()[finalSize] = 0;
    return true;
}

// Common end of the appending functions. Size, hash and capacity are settled by ChangeBuffer
// before the new bytes are copied behind the old text; on failure the old text stays.
void QZStringC::AppendBytes(const char* text, std::uint32_t length)
{
    if (length == 0)
        return;
    const std::uint32_t old = Size();
    // Added in 64 bits, since two 32-bit lengths could wrap to a small sum and pass the check.
    if (std::uint64_t{old} + length > kLargestText)
    {
        vurmemory::ReportOutOfMemory("a text", std::uint64_t{old} + length);
        return;
    }
    // Text from this string's own record stays alive through the change:
    // the extra share makes it a new record.
    QZStringC keep;
    if (text >= c_str() && text <= c_str() + old)
        keep = *this;
    const std::uint32_t size = old + length;
    if (!ChangeBuffer(size, 0, old, false, size))
        return;
    std::memcpy(mData->Text() + old, text, length);
    mData->Text()[size] = 0;
}

QZStringC& QZStringC::operator+=(const QZStringC& other)
{
    // An empty left side simply shares the other record. This replaces its own record, and with it
    // any capacity reserved there.
    if (Size() == 0)
        return *this = other;
    if (other.Size() == 0)
        return *this;
    // The extra share keeps the source record alive and unchanged even when a string is appended
    // to itself.
    const QZStringC keep(other);
    AppendBytes(keep.c_str(), keep.Size());
    return *this;
}

QZStringC& QZStringC::operator+=(const char* text)
{
    if (!text)
        return *this;
    if (Size() == 0)
        return *this = text;
    const std::size_t length = std::strlen(text);
    // Checked before the cast, which would otherwise drop the upper bits of a longer length.
    if (length > kLargestText)
    {
        vurmemory::ReportOutOfMemory("a text", length);
        return *this;
    }
    AppendBytes(text, static_cast<std::uint32_t>(length));
    return *this;
}

// When one side is empty, the other side's text is returned without joining; an empty left side
// just shares the right string's record.
QZStringC operator+(const char* text, const QZStringC& string)
{
    if (string.Size() == 0)
        return QZStringC(text);
    if (!text || !*text)
        return string;
    QZStringC result(text);
    result += string;
    return result;
}

// Takes at most count bytes and stops early at a zero byte. The source therefore needs no
// terminator if count bytes are readable.
void QZStringC::Append(const char* text, int count)
{
    if (!text || count <= 0)
        return;
    const void* zero = std::memchr(text, 0, static_cast<std::size_t>(count));
    const std::size_t length = zero ? static_cast<const char*>(zero) - text : static_cast<std::size_t>(count);
    AppendBytes(text, static_cast<std::uint32_t>(length));
}

void QZStringC::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsFormat(format, arguments);
    va_end(arguments);
}

// Formats into a trial record and swaps it in only once the whole result fits. If memory runs out
// the old text stays; a null format or a formatting error clears the string.
void QZStringC::vsFormat(const char* format, va_list arguments)
{
    if (!format)
    {
        Clear();
        return;
    }
    // The arguments may point into this string's own text: it stays alive
    // until the new text is made.
    const QZStringC keep(*this);
    std::uint64_t guess = 4 * std::uint64_t{std::strlen(format)};
    if (guess < 16)
        guess = 16; // an empty format would otherwise double 0 for ever
    for (;;)
    {
        if (guess > kLargestText)
        {
            vurmemory::ReportOutOfMemory("a formatted text", guess);
            return;
        }
        StringDataC* data = NewRecord(static_cast<std::uint32_t>(guess));
        if (!data)
            return;
        va_list copy;
        // Formatting uses up an argument list, so each pass works on a fresh copy and the original
        // stays usable for the next try.
        va_copy(copy, arguments);
        const int written = Vsnprintf(data->Text(), data->capacity + 1ul, format, copy);
        va_end(copy);
        // A count above the capacity means the text was cut. For "%s" and a 50-byte argument the
        // requests are 16, 32 and 64, and the third pass fits.
        if (written >= 0 && static_cast<std::uint64_t>(written) <= data->capacity)
        {
            data->size = static_cast<std::uint32_t>(written);
            data->Text()[written] = 0;
            data->hash = 0;
            ReleaseRecord(mData);
            mData = data;
            // Puts an empty result back on the shared empty record, so IsEmpty answers true.
            if (written == 0)
                Clear();
            return;
        }
        ReleaseRecord(data);
        if (written < 0)
        {
            Clear();
            return;
        }
        guess *= 2;
    }
}

// Returns a byte offset, or -1. A negative start counts as 0, and a start at or past the end finds
// nothing, even for an empty needle.
int QZStringC::Find(const char* text, int start) const
{
    if (!text)
        return -1;
    if (start < 0)
        start = 0;
    const std::uint32_t length = Size();
    if (static_cast<std::uint32_t>(start) >= length)
        return -1;
    const std::size_t needle = std::strlen(text);
    // The bound is checked before memcmp so that it never reads past the text; an empty needle
    // matches at start.
    for (std::uint32_t at = static_cast<std::uint32_t>(start); at + needle <= length; ++at)
    {
        if (std::memcmp(c_str() + at, text, needle) == 0)
            return static_cast<int>(at);
    }
    return -1;
}

int QZStringC::Find(char c, int start) const
{
    if (start < 0)
        start = 0;
    const std::uint32_t length = Size();
    if (static_cast<std::uint32_t>(start) >= length)
        return -1;
    // The search covers the stored size rather than stopping at a zero byte.
    const void* found = std::memchr(c_str() + start, c, length - static_cast<std::uint32_t>(start));
    return found ? static_cast<int>(static_cast<const char*>(found) - c_str()) : -1;
}

int QZStringC::Delete(int pos, int count)
{
    // Widened first: a large count such as INT_MAX, meant as "to the end", would overflow int when
    // pos is added.
    const std::int64_t end64 = std::int64_t{pos} + count;
    if (count <= 0 || end64 <= 0)
    {
        Clear();
        return 0;
    }
    const std::uint32_t length = Size();
    const std::uint32_t start = pos < 0 ? 0 : static_cast<std::uint32_t>(pos);
    const std::uint32_t end = end64 > length ? length : static_cast<std::uint32_t>(end64);
    if (start >= end)
        return static_cast<int>(length);
    const std::uint32_t size = length - (end - start);
    if (mData->refCount == 1)
    {
        // The length includes the terminator. Deleting 2 bytes at 1 from "abcdef" moves the 4
        // bytes "def" plus zero to offset 1, giving "adef".
        std::memmove(mData->Text() + start, mData->Text() + end, length - end + 1);
        mData->size = size;
        mData->hash = 0;
        return static_cast<int>(size);
    }
    // The tail still has to be read from the old record after ChangeBuffer has moved only the
    // head, so a second share holds it.
    const QZStringC keep(*this);
    if (!ChangeBuffer(size, 0, start, false, size))
        return static_cast<int>(length);
    std::memcpy(mData->Text() + start, keep.c_str() + end, length - end);
    mData->Text()[size] = 0;
    return static_cast<int>(size);
}

QZStringC QZStringC::Left(int count) const
{
    return Mid(0, count);
}

QZStringC QZStringC::Mid(int start) const
{
    if (start <= 0)
        return *this;
    if (static_cast<std::uint32_t>(start) >= Size())
        return QZStringC();
    return Mid(start, static_cast<int>(Size() - static_cast<std::uint32_t>(start)));
}

// Returns a byte range clipped to the text, sharing the record when the range covers all of it.
// Mid(2, 3) of "abcdef" gives "cde".
QZStringC QZStringC::Mid(int start, int count) const
{
    std::int64_t from = start;
    std::int64_t take = count;
    // The part of the range before the text uses up count: Mid(-2, 5) becomes 3 bytes from offset
    // 0.
    if (from < 0)
    {
        take += from;
        from = 0;
    }
    const std::uint32_t length = Size();
    if (take <= 0 || from >= length)
        return QZStringC();
    const std::uint32_t end = from + take > length ? length : static_cast<std::uint32_t>(from + take);
    if (from == 0 && end == length)
        return *this;
    // The copy shares this string's record, so its count is not 1 and ChangeBuffer builds a new
    // one, leaving this string untouched.
    QZStringC result(*this);
    if (!result.ChangeBuffer(end - static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(from),
                             end - static_cast<std::uint32_t>(from), true, end - static_cast<std::uint32_t>(from)))
        return QZStringC();
    return result;
}

void QZStringC::MakeLower()
{
    // Asks for the same size and text purely to obtain a private record before letters are
    // overwritten, and to reset the stored hash.
    if (!ChangeBuffer(Size(), 0, Size(), true, Size()))
        return;
    for (char* p = mData->Text(); *p; ++p)
        *p = Lower(*p);
}

void QZStringC::TrimRight(const char* set)
{
    if (!set)
        return;
    std::uint32_t size = Size();
    // strchr also finds the set's own terminator, so the test against 0 keeps a zero byte in the
    // text from counting as a member.
    while (size > 0 && std::strchr(set, c_str()[size - 1]) && c_str()[size - 1] != 0)
        --size;
    if (size != Size())
        ChangeBuffer(size, 0, size, true, size);
}

// True means the suffix matched and was removed; false covers no match, a null suffix and a failed
// allocation. An empty suffix matches and leaves the text as it is.
bool QZStringC::EndWithRemove(const char* suffix)
{
    const std::size_t length = suffix ? std::strlen(suffix) : 0;
    if (!suffix || length > Size() || std::memcmp(c_str() + Size() - length, suffix, length) != 0)
        return false;
    const std::uint32_t size = Size() - static_cast<std::uint32_t>(length);
    return ChangeBuffer(size, 0, size, true, size);
}

bool QZStringC::EndWithRemoveIgnoreCase(const char* suffix)
{
    const std::size_t length = suffix ? std::strlen(suffix) : 0;
    // The length test must come first, because the subtraction in the next operand would otherwise
    // point before the text.
    if (!suffix || length > Size() ||
        CompareFolded(c_str() + Size() - length, suffix, static_cast<std::uint32_t>(length)) != 0)
        return false;
    const std::uint32_t size = Size() - static_cast<std::uint32_t>(length);
    return ChangeBuffer(size, 0, size, true, size);
}

// Gives this string a record of its own instead of a share, carrying over the stored hash as it
// stands. The old record is released last, so duplicating from itself works.
void QZStringC::Duplicate(const QZStringC& other)
{
    if (other.Size() == 0)
    {
        Clear();
        return;
    }
    StringDataC* data = NewRecord(other.Size());
    if (!data)
        return;
    std::memcpy(data->Text(), other.c_str(), other.Size() + 1);
    data->size = other.Size();
    data->hash = other.GetHashValue();
    ReleaseRecord(mData);
    mData = data;
}

// Unlike Reserve, this cuts the text when size is below its length: 10 bytes with size 4 keep the
// first 4.
void QZStringC::ReserveSize(std::uint32_t size)
{
    const std::uint32_t keep = Size() < size ? Size() : size;
    if (mData->refCount != 1 || mData->capacity < size)
    {
        if (size == 0)
        {
            Clear();
            return;
        }
        StringDataC* data = NewRecord(size);
        if (!data)
            return;
        std::memcpy(data->Text(), c_str(), keep);
        data->Text()[keep] = 0;
        data->size = keep;
        ReleaseRecord(mData);
        mData = data;
        return;
    }
    // The count and capacity were tested above, so this call stays in place and only sets the
    // length, terminator and hash.
    ChangeBuffer(size, 0, keep, true, keep);
}

// The caller must provide room behind the header for the text and its terminator; nothing here
// checks that.
void QZStringC::InitConstantRecord(StringDataC* record, const char* text)
{
    // Pinned rather than counted from 1: a handle copied from the table may
    // outlive a teardown and a new start-up, and must never free static memory.
    record->refCount = kPinnedCount;
    record->hash = 0;
    record->capacity = 1;
    record->size = static_cast<std::uint32_t>(std::strlen(text));
    std::memcpy(record->Text(), text, record->size + 1);
}

// ---------------------------------------------------------------------------
// UTF-8

int QZStringC::UTF8_GetCharacterSize(const char* p)
{
    // The lead byte's top bits announce the length: 110 for two bytes, 1110 for three, 11110 for
    // four. Overlong or out-of-range codes are not rejected.
    const auto lead = static_cast<unsigned char>(p[0]);
    int size = 1;
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 6)
        size = 2;
    else if ((lead >> 4) == 14)
        size = 3;
    else if ((lead >> 3) == 30)
        size = 4;
    else
        return 1; // a stray continuation byte or no lead byte at all
    for (int k = 1; k < size; ++k)
    {
        // A terminator is never a continuation byte: the walk stops before it.
        if ((static_cast<unsigned char>(p[k]) & 0xc0) != 0x80)
            return 1;
    }
    return size;
}

// A negative code becomes a large unsigned value and so counts as four bytes.
int QZStringC::UTF8_GetCharacterSize(int code)
{
    const auto c = static_cast<unsigned int>(code);
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Decodes one character and returns the position after it. A terminator reads as code 0 and still
// advances one byte, so a walking caller must test for it first.
const char* QZStringC::UTF8_ReadCharacter(const char* p, int& code)
{
    const int size = UTF8_GetCharacterSize(p);
    const auto lead = static_cast<unsigned char>(p[0]);
    if (size == 1)
    {
        code = lead;
        return p + 1;
    }
    // The mask leaves the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for
    // four. For C3 A9, 3 shifted left by 6 plus 0x29 gives 0xE9.
    unsigned int value = lead & (0x7fu >> size);
    for (int k = 1; k < size; ++k)
        value = (value << 6) | (static_cast<unsigned char>(p[k]) & 0x3fu);
    code = static_cast<int>(value);
    return p + size;
}

int QZStringC::UTF8_GetCharacter(const char* p)
{
    int code = 0;
    UTF8_ReadCharacter(p, code);
    return code;
}

// The buffer needs room for 4 bytes, and no terminator is added.
int QZStringC::UTF8_SetCharacter(char* buffer, int code)
{
    const auto c = static_cast<unsigned int>(code);
    const int size = UTF8_GetCharacterSize(code);
    if (size == 1)
    {
        buffer[0] = static_cast<char>(c);
        return 1;
    }
    static const unsigned char kLeads[5] = {0, 0, 0xc0, 0xe0, 0xf0};
    // Fills from the last byte backwards with six bits each: the last takes the lowest six, and
    // the lead byte below gets what remains.
    for (int k = size - 1; k > 0; --k)
        buffer[k] = static_cast<char>(0x80 | ((c >> (6 * (size - 1 - k))) & 0x3f));
    buffer[0] = static_cast<char>(kLeads[size] | ((c >> (6 * (size - 1))) & (0x7fu >> size)));
    return size;
}

// Returns the position count characters in, or null if the text ends sooner. For "abc", 3 gives
// the terminator and 4 gives null.
const char* QZStringC::UTF8_GetBuffer(const char* p, int count)
{
    for (int k = 0; k < count; ++k)
    {
        if (*p == 0)
            return nullptr;
        p += UTF8_GetCharacterSize(p);
    }
    return p;
}

int QZStringC::UTF8_GetSize(const char* p)
{
    int count = 0;
    for (; *p; p += UTF8_GetCharacterSize(p))
        ++count;
    return count;
}

QZStringC QZStringC::UTF8_Mid(int start) const
{
    const char* from = UTF8_GetBuffer(start < 0 ? 0 : start);
    if (!from || *from == 0)
        return QZStringC();
    return Mid(static_cast<int>(from - c_str()));
}

QZStringC QZStringC::UTF8_Mid(int start, int count) const
{
    std::int64_t take = count;
    if (start < 0)
    {
        take -= start;
        start = 0;
    }
    const char* from = UTF8_GetBuffer(start);
    if (!from || take <= 0)
        return QZStringC();
    const char* to = from;
    // Stops at the terminator, so a count beyond the end takes just the rest of the text.
    for (std::int64_t k = 0; k < take && *to; ++k)
        to += UTF8_GetCharacterSize(to);
    return Mid(static_cast<int>(from - c_str()), static_cast<int>(to - from));
}

void QZStringC::UTF8_Append(const char* text, int count)
{
    if (!text || count <= 0)
        return;
    // Measures count characters first, because AppendBytes needs the length in bytes. The text
    // must be terminated, or at least hold that many characters.
    const char* to = text;
    for (int k = 0; k < count && *to; ++k)
        to += UTF8_GetCharacterSize(to);
    AppendBytes(text, static_cast<std::uint32_t>(to - text));
}

// Returns a character index, not a byte offset: if one two-byte character stands before the match,
// the result is 1 where Find gives 2.
int QZStringC::UTF8_Find(const char* text, int start) const
{
    if (!text)
        return -1;
    if (start < 0)
        start = 0;
    const char* at = UTF8_GetBuffer(start);
    if (!at)
        return -1;
    const std::size_t needle = std::strlen(text);
    const char* end = c_str() + Size();
    // The end position itself is tried too, so an empty needle can match there. Steps go by whole
    // characters, so index and at stay in line.
    for (int index = start; at <= end; ++index)
    {
        if (static_cast<std::size_t>(end - at) >= needle && std::memcmp(at, text, needle) == 0)
            return index;
        if (*at == 0)
            break;
        at += UTF8_GetCharacterSize(at);
    }
    return -1;
}

void QZStringC::UTF8_MakeLower()
{
    if (!ChangeBuffer(Size(), 0, Size(), true, Size()))
        return;
    // Only single-byte letters change case, so every character keeps its
    // length and the text is rewritten where it stands.
    for (char* p = mData->Text(); *p; p += UTF8_GetCharacterSize(p))
        *p = Lower(*p);
}

void QZStringC::UTF8_MakeUpper()
{
    if (!ChangeBuffer(Size(), 0, Size(), true, Size()))
        return;
    for (char* p = mData->Text(); *p; p += UTF8_GetCharacterSize(p))
        *p = Upper(*p);
}

void QZStringC::UTF8_Initialize(int code)
{
    char buffer[5] = {};
    const int size = UTF8_SetCharacter(buffer, code);
    // Only room and a private record are wanted here, so no old text is kept and the length is set
    // after the bytes are written.
    if (!ChangeBuffer(static_cast<std::uint32_t>(size), 0, 0, false, 0))
        return;
    std::memcpy(mData->Text(), buffer, static_cast<std::size_t>(size));
    mData->Text()[size] = 0;
    mData->size = static_cast<std::uint32_t>(size);
}
