/*
 * Implements strings of 8-bit and 16-bit characters that share their text until one of them
 * changes. A template does the work: each string points at a counted block with buffer, capacity
 * and length, copies of a whole text raise the count, and editing routines build a new block when
 * the old one is shared or too small. BString and BString2 add the public calls, which clamp
 * positions, treat null text as empty and pass plain pointers down. A new block is filled before
 * the old one is released, because the source may lie in the old buffer.
 */
#include "simulation/base/common/BString.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/QZStdCString.h"

#include <cstring>
#include <new>

// ---------------------------------------------------------------------------
// Character policies and buffers

void string_char_baggage::copy(char* to, const char* from, std::uint32_t n)
{
    // An empty string can have no buffer, so a count of zero may come with null pointers, which
    // memmove does not permit.
    if (n)
        std::memmove(to, from, n);
}

int string_char_baggage::compare(const char* a, const char* b, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // Bytes are compared as unsigned, so 0xE9 (233) sorts after 'z' (122) whether or not plain
        // char is signed.
        const int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        if (d)
            return d;
    }
    return 0;
}

std::uint32_t string_char_baggage::length(const char* s)
{
    return s ? static_cast<std::uint32_t>(std::strlen(s)) : 0;
}

void string_wchar_baggage::copy(unsigned short* to, const unsigned short* from, std::uint32_t n)
{
    if (n)
        std::memmove(to, from, n * sizeof(unsigned short));
}

int string_wchar_baggage::compare(const unsigned short* a, const unsigned short* b, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const int d = static_cast<int>(a[i]) - static_cast<int>(b[i]);
        if (d)
            return d;
    }
    return 0;
}

std::uint32_t string_wchar_baggage::length(const unsigned short* s)
{
    std::uint32_t n = 0;
    if (s)
        while (s[n])
            ++n;
    return n;
}

template <class CharT>
CharT* simple_allocator<CharT>::allocate(std::uint32_t n)
{
    // A capacity of zero yields no buffer, which new_ref records as a null pointer with capacity
    // 0.
    if (n == 0)
        return nullptr;
    return static_cast<CharT*>(MainHeap()->MallocWrapper(std::size_t{n} * sizeof(CharT), 0));
}

template <class CharT>
void simple_allocator<CharT>::deallocate(CharT* p)
{
    MainHeap()->Free(p);
}

// The template bodies are defined in this file, so another character type needs its own
// instantiation here to link.
template struct simple_allocator<char>;
template struct simple_allocator<unsigned short>;

// ---------------------------------------------------------------------------
// Shared machinery

template <class CharT, class Baggage>
typename BasicBString<CharT, Baggage>::ref_type* BasicBString<CharT, Baggage>::new_ref(const CharT* s, std::uint32_t n,
                                                                                       std::uint32_t capacity)
{
    // Makes a block with a count of 1, owned by the caller. The capacity includes the terminator,
    // so callers pass at least n + 1, or 0 for a block without a buffer. A null source copies
    // nothing; the caller then fills the buffer itself.
    void* memory = MainHeap()->MallocWrapper(sizeof(ref_type), 0);
    auto* ref = new (memory) ref_type;
    ref->ptr = simple_allocator<CharT>::allocate(capacity);
    ref->res = ref->ptr ? capacity : 0;
    ref->count = 1;
    if (n > ref->res)
        n = ref->res ? ref->res - 1 : 0;
    if (ref->ptr)
    {
        if (s)
            Baggage::copy(ref->ptr, s, n);
        ref->ptr[n] = Baggage::eos();
    }
    ref->len = ref->ptr ? n : 0;
    return ref;
}

template <class CharT, class Baggage>
void BasicBString<CharT, Baggage>::delete_ref(ref_type* ref)
{
    // Only the last holder frees. The static default blocks start with a count of 1 of their own,
    // so strings letting go of them never bring them to the heap's Free.
    if (--ref->count != 0)
        return;
    if (ref->res)
        simple_allocator<CharT>::deallocate(ref->ptr);
    ref->~ref_type();
    MainHeap()->Free(ref);
}

template <class CharT, class Baggage>
BasicBString<CharT, Baggage>::BasicBString(ref_type* shared) : mpRef(shared)
{
    ++mpRef->count;
}

template <class CharT, class Baggage>
BasicBString<CharT, Baggage>::BasicBString(const CharT* s, std::uint32_t n, std::uint32_t capacity)
    : mpRef(new_ref(s, n, capacity))
{
}

// A range that covers the whole text shares the block and costs no allocation. Any shorter range
// gets a copy of its own with room for exactly n characters and the terminator, since a block has
// one length for all its holders.
template <class CharT, class Baggage>
BasicBString<CharT, Baggage>::BasicBString(const BasicBString& s, std::uint32_t p, std::uint32_t n)
{
    p = s.clampPos(p);
    n = s.clampCount(p, n);
    if (p == 0 && n == s.mpRef->len)
    {
        mpRef = s.mpRef;
        ++mpRef->count;
    }
    else
    {
        mpRef = new_ref(s.mpRef->ptr ? s.mpRef->ptr + p : nullptr, n, n + 1);
    }
}

template <class CharT, class Baggage>
BasicBString<CharT, Baggage>::~BasicBString()
{
    delete_ref(mpRef);
}

template <class CharT, class Baggage>
void BasicBString<CharT, Baggage>::share(const BasicBString& s)
{
    // Strings already on the same block, including self-assignment, have nothing to do. Otherwise
    // the new block gains its reference before the old one loses its own.
    if (s.mpRef == mpRef)
        return;
    ++s.mpRef->count;
    delete_ref(mpRef);
    mpRef = s.mpRef;
}

// An unshared buffer that is large enough is reused and never shrunk, and the overlapping copy
// allows s to point into it. In the other case the old block is released only after its text has
// been copied. An unshared block without a buffer can take an empty text as it is, hence the tests
// for n and ptr.
template <class CharT, class Baggage>
void BasicBString<CharT, Baggage>::assign_str(const CharT* s, std::uint32_t n)
{
    if (mpRef->count > 1 || (n != 0 && mpRef->res < n + 1))
    {
        ref_type* fresh = new_ref(s, n, n + 1);
        delete_ref(mpRef);
        mpRef = fresh;
        return;
    }
    if (mpRef->ptr)
    {
        Baggage::copy(mpRef->ptr, s, n);
        mpRef->ptr[n] = Baggage::eos();
    }
    mpRef->len = n;
}

// Works in place only if the block is unshared and has room for n more characters and a
// terminator. With capacity 8 and length 3 there are 5 places left, so 4 characters fit and 5
// force a new block of 9. The growth is exact, so repeated appends allocate again each time unless
// the capacity was reserved beforehand.
template <class CharT, class Baggage>
void BasicBString<CharT, Baggage>::append_str(const CharT* s, std::uint32_t n)
{
    const std::uint32_t len = mpRef->len;
    if (mpRef->count > 1 || mpRef->res - len < n + 1 || mpRef->res == 0)
    {
        if (n == 0 && mpRef->count == 1)
            return; // nothing to add and nothing shared
        // The source may lie inside the old text: copy it before dropping.
        ref_type* fresh = new_ref(mpRef->ptr, len, len + n + 1);
        if (n)
            Baggage::copy(fresh->ptr + len, s, n);
        fresh->ptr[len + n] = Baggage::eos();
        fresh->len = len + n;
        delete_ref(mpRef);
        mpRef = fresh;
        return;
    }
    if (n)
        Baggage::copy(mpRef->ptr + len, s, n);
    mpRef->ptr[len + n] = Baggage::eos();
    mpRef->len = len + n;
}

// Replaces x characters at p by n characters of s. The caller must have clamped the range so that
// p + x is at most the length, or the unsigned subtractions wrap. For "abcdef" with p 2, x 1 and n
// 3 the new length is 8: the tail "def" moves from 3 to 5, the source fills 2 to 4, and the
// terminator goes to 8.
template <class CharT, class Baggage>
void BasicBString<CharT, Baggage>::replace_str(std::uint32_t p, std::uint32_t x, const CharT* s, std::uint32_t n)
{
    const std::uint32_t len = mpRef->len;
    const std::uint32_t newLen = len - x + n;
    if (mpRef->count > 1 || mpRef->res < newLen + 1)
    {
        // Only the head is copied here; the tail goes straight to its final place, leaving the gap
        // for the new text.
        ref_type* fresh = new_ref(mpRef->ptr, p, newLen + 1);
        Baggage::copy(fresh->ptr + p + n, mpRef->ptr + p + x, len - p - x);
        if (n)
            Baggage::copy(fresh->ptr + p, s, n);
        fresh->ptr[newLen] = Baggage::eos();
        fresh->len = newLen;
        delete_ref(mpRef);
        mpRef = fresh;
        return;
    }
    // memmove handles the overlap in either direction. The source text is
    // copied after the move, so a source inside this buffer must not be
    // shifted by it: callers pass foreign texts or shared ones (copied above).
    Baggage::copy(mpRef->ptr + p + n, mpRef->ptr + p + x, len - p - x);
    if (n)
        Baggage::copy(mpRef->ptr + p, s, n);
    mpRef->ptr[newLen] = Baggage::eos();
    mpRef->len = newLen;
}

template <class CharT, class Baggage>
void BasicBString<CharT, Baggage>::make_private()
{
    // A block without a buffer is replaced even when unshared, so that the caller has at least a
    // terminator to refer to.
    if (mpRef->count > 1 || !mpRef->ptr)
    {
        ref_type* fresh = new_ref(mpRef->ptr, mpRef->len, mpRef->len + 1);
        delete_ref(mpRef);
        mpRef = fresh;
    }
}

// Here k is the length of t and m the limit on characters compared. The caller keeps m within the
// text that follows p, as the comparison reads from there without a check of its own.
template <class CharT, class Baggage>
int BasicBString<CharT, Baggage>::compare_str(std::uint32_t p, const CharT* t, std::uint32_t k, std::uint32_t m) const
{
    if (mpRef->len == 0)
        return (t && k) ? 0 - static_cast<int>(t[0]) : 0;
    const std::uint32_t n = m < k ? m : k;
    const int d = Baggage::compare(mpRef->ptr + p, t, n);
    if (d)
        return d;
    return static_cast<int>(mpRef->len - p - k);
}

template <class CharT, class Baggage>
std::uint32_t BasicBString<CharT, Baggage>::find_str(const CharT* t, std::uint32_t k, std::uint32_t p) const
{
    const std::uint32_t len = mpRef->len;
    // An empty pattern is never found, not even in an empty text. The test of p also keeps the
    // unsigned len - c below from wrapping.
    if (len == 0 || k == 0 || p > len)
        return npos;
    const CharT* text = mpRef->ptr;
    std::uint32_t c = p;
    while (len - c >= k)
    {
        // Compare from the pattern's end; on a mismatch at j, the next
        // alignment that can match puts pattern[j] on its next occurrence.
        std::uint32_t j = k;
        while (j > 0 && Baggage::eq(text[c + j - 1], t[j - 1]))
            --j;
        if (j == 0)
            return c;
        --j;
        // In "abcabd" the pattern "abd" first fails at j = 2, where 'c' meets 'd'. The next 'd' is
        // at 5, so the search resumes at 5 - 2 = 3 and matches there. If that character does not
        // occur again, no later alignment can match.
        std::uint32_t at = c + j + 1;
        while (at < len && Baggage::ne(text[at], t[j]))
            ++at;
        if (at >= len)
            return npos;
        c = at - j;
    }
    return npos;
}

template class BasicBString<char, string_char_baggage>;
template class BasicBString<unsigned short, string_wchar_baggage>;

// ---------------------------------------------------------------------------
// BString

namespace
{
const char s_emptyText8[1] = {0};
const unsigned short s_emptyText16[1] = {0};
} // namespace

// Constant-initialised, so that strings built by other static initialisers
// can share them. The one reference each starts with is never dropped.
basic_string_ref BString::defaultReference{nullptr, 0, 0, 1};
basic_string_ref2 BString2::defaultReference{nullptr, 0, 0, 1};
BString2 BString2::s_empty;

BString::BString() : Base(&defaultReference) {}

// Null text gets no buffer at all, while "" gets one holding just the terminator; both have length
// 0.
BString::BString(const char* s) : Base(s, string_char_baggage::length(s), s ? string_char_baggage::length(s) + 1 : 0) {}

BString::BString(const BString& s) : Base(s, 0, npos) {}

BString::~BString() = default;

BString& BString::operator=(const BString& s)
{
    share(s);
    return *this;
}

BString& BString::operator=(const char* s)
{
    assign_str(s, string_char_baggage::length(s));
    return *this;
}

const char* BString::c_str() const
{
    const char* d = data();
    // A string without a buffer still answers a terminated text, so callers of c_str need no null
    // check, unlike those of data.
    return d ? d : s_emptyText8;
}

int BString::compare(const BString& s, std::uint32_t p, std::uint32_t n) const
{
    p = clampPos(p);
    const std::uint32_t rest = length() - p;
    return compare_str(p, s.data(), s.length(), n < rest ? n : rest);
}

// ---------------------------------------------------------------------------
// BString2

BString2::BString2() : Base(&defaultReference) {}

BString2::BString2(const BString2& s, std::uint32_t p, std::uint32_t n) : Base(s, p, n) {}

// Even null text gets a buffer of one character here, in contrast to the constructor without a
// length.
BString2::BString2(const unsigned short* s, std::uint32_t n) : Base(s, s ? n : 0, (s ? n : 0) + 1) {}

BString2::BString2(const unsigned short* s)
    : Base(s, string_wchar_baggage::length(s), s ? string_wchar_baggage::length(s) + 1 : 0)
{
}

// The extra room has to include the terminator: n 3 with extra 5 gives a capacity of 8. With extra
// 0, or a sum that wraps around, the capacity falls back to n + 1.
BString2::BString2(const unsigned short* s, std::uint32_t n, std::uint32_t extra)
    : Base(s, s ? n : 0, n + extra > n ? n + extra : n + 1)
{
}

BString2::~BString2() = default;

BString2& BString2::operator=(const BString2& s)
{
    share(s);
    return *this;
}

BString2& BString2::operator=(const unsigned short* s)
{
    assign_str(s, string_wchar_baggage::length(s));
    return *this;
}

BString2& BString2::operator+=(const BString2& s)
{
    // Appending a string to itself: hold its text while this one changes.
    const BString2 keep(s);
    append_str(keep.data(), keep.length());
    return *this;
}

BString2& BString2::operator+=(const unsigned short* s)
{
    append_str(s, string_wchar_baggage::length(s));
    return *this;
}

BString2& BString2::append(const unsigned short* s, std::uint32_t n)
{
    append_str(s, s ? n : 0);
    return *this;
}

BString2& BString2::append(const BString2& s, std::uint32_t p, std::uint32_t n)
{
    // Holding a second reference keeps the source alive and, when s is this string, makes
    // append_str build a new block instead of writing into the one being read.
    const BString2 keep(s);
    p = keep.clampPos(p);
    n = keep.clampCount(p, n);
    append_str(n ? keep.data() + p : nullptr, n);
    return *this;
}

BString2& BString2::append(unsigned short c, std::uint32_t n)
{
    if (n == 0)
        return *this;
    const std::uint32_t len = length();
    // Private and large enough in one allocation, then fill.
    if (mpRef->count > 1 || mpRef->res < len + n + 1)
    {
        // The gap after the old text is left unset by new_ref and filled by the loop below.
        ref_type* fresh = new_ref(mpRef->ptr, len, len + n + 1);
        delete_ref(mpRef);
        mpRef = fresh;
    }
    for (std::uint32_t i = 0; i < n; ++i)
        mpRef->ptr[len + i] = c;
    mpRef->ptr[len + n] = 0;
    mpRef->len = len + n;
    return *this;
}

BString2& BString2::erase(std::uint32_t p, std::uint32_t n)
{
    p = clampPos(p);
    n = clampCount(p, n);
    // Erasing everything from an unshared string keeps its buffer for later text. A shared one
    // must go through replace_str, which leaves the other holders' text untouched.
    if (p == 0 && n == length() && ref_count() == 1)
    {
        mpRef->len = 0;
        if (mpRef->ptr)
            mpRef->ptr[0] = 0;
        return *this;
    }
    replace_str(p, n, nullptr, 0);
    return *this;
}

BString2& BString2::replace(std::uint32_t p, std::uint32_t n, const BString2& s, std::uint32_t sp, std::uint32_t sn)
{
    const BString2 keep(s); // shared with this one when s is this string, so replace copies first
    p = clampPos(p);
    n = clampCount(p, n);
    sp = keep.clampPos(sp);
    sn = keep.clampCount(sp, sn);
    replace_str(p, n, sn ? keep.data() + sp : nullptr, sn);
    return *this;
}

BString2& BString2::replace(std::uint32_t p, std::uint32_t n, const unsigned short* s)
{
    p = clampPos(p);
    n = clampCount(p, n);
    const BString2 keep(s); // the text may lie inside this string's buffer
    replace_str(p, n, keep.data(), keep.length());
    return *this;
}

unsigned short& BString2::operator[](std::uint32_t n)
{
    // The caller may write through the result, so the text must stop being shared first. The
    // reference points into the buffer and is good only until the string next changes its block;
    // the const form answers a value and does not copy.
    make_private();
    return mpRef->ptr[clampPos(n)];
}

unsigned short BString2::operator[](std::uint32_t n) const
{
    return n < length() ? mpRef->ptr[n] : 0;
}

const unsigned short* BString2::c_str() const
{
    const unsigned short* d = data();
    return d ? d : s_emptyText16;
}

std::uint32_t BString2::find(const BString2& s, std::uint32_t p) const
{
    return find_str(s.data(), s.length(), p);
}

std::uint32_t BString2::find(unsigned short c, std::uint32_t p) const
{
    for (std::uint32_t i = p; i < length(); ++i)
        if (mpRef->ptr[i] == c)
            return i;
    return npos;
}

// Here p is the last position looked at, and a p past the end means the whole text. For "ab"
// followed by two spaces, count falls from 4 to 2 and the answer is 1. The loop stops at 1 to keep
// count - 1 from wrapping, so the first character needs its own test.
std::uint32_t BString2::find_last_not_of(unsigned short c, std::uint32_t p) const
{
    const std::uint32_t len = length();
    if (len == 0)
        return npos;
    std::uint32_t count = p < len ? p + 1 : len;
    while (count > 1 && mpRef->ptr[count - 1] == c)
        --count;
    if (count == 1 && mpRef->ptr[0] == c)
        return npos;
    return count - 1;
}

BString2 BString2::substr(std::uint32_t p, std::uint32_t n) const
{
    // An empty string answers the shared default block, without an allocation.
    if (length() == 0)
        return BString2();
    return BString2(*this, p, n);
}

int BString2::compare(const BString2& s, std::uint32_t p, std::uint32_t n) const
{
    p = clampPos(p);
    const std::uint32_t rest = length() - p;
    return compare_str(p, s.data(), s.length(), n < rest ? n : rest);
}

int BString2::compare(const unsigned short* s, std::uint32_t p, std::uint32_t n) const
{
    p = clampPos(p);
    // Null text is compared as an empty one, whatever length came with it.
    if (!s)
        n = 0;
    return compare_str(p, s, n, length() - p);
}

int BString2::compare(const unsigned short* s, std::uint32_t p) const
{
    p = clampPos(p);
    return compare_str(p, s, string_wchar_baggage::length(s), length() - p);
}

void BString2::assignDebug(const char* text)
{
    const std::uint32_t n = string_char_baggage::length(text);
    if (n == 0)
    {
        assign_str(nullptr, 0);
        return;
    }
    // The scratch string starts empty with room for n characters and the terminator; "abc"
    // reserves 4.
    BString2 wide(nullptr, 0, n + 1);
    CopyCharStrToWString(text, wide.mpRef->ptr, static_cast<int>(n + 1));
    // The conversion writes straight into the buffer, so the length has to be set by hand.
    wide.mpRef->len = n;
    assign_str(wide.mpRef->ptr, n);
}

BString2 operator+(const BString2& a, const unsigned short* b)
{
    const std::uint32_t bn = string_wchar_baggage::length(b);
    // Reserves room for both texts and the terminator at once, so the append below fits in place.
    BString2 result(a.data(), a.length(), bn + 1);
    result.append_str(b, bn);
    return result;
}
