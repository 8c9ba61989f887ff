// The simulator's reference-counted strings: BString (8-bit) and BString2
// (16-bit code units). Copies share one representation; the first change to
// a shared text gives the changing string a private copy. Buffers are sized
// exactly as asked, with no growth factor. Counts are plain, not atomic: the
// strings belong to the application thread.
//
// Positions and counts are unsigned 32-bit; npos as a count means "the rest"
// and as a result "not found". Positions beyond the length are clamped to it.
#pragma once

#include <cstdint>

// One shared text. The 8-bit and 16-bit strings use the same record shape.
template <class CharT>
struct basic_string_ref_t
{
    CharT* ptr = nullptr;    // null when there is no buffer
    std::uint32_t len = 0;   // characters, terminator excluded
    std::uint32_t res = 0;   // capacity in characters, terminator included
    std::uint32_t count = 0; // strings sharing this record
};

using basic_string_ref = basic_string_ref_t<char>;
using basic_string_ref2 = basic_string_ref_t<unsigned short>;

// Character operations of the two string kinds.
struct string_char_baggage
{
    using char_type = char;
    static void assign(char& to, const char& from) { to = from; }
    static bool eq(char a, char b) { return a == b; }
    static bool ne(char a, char b) { return a != b; }
    static void copy(char* to, const char* from, std::uint32_t n);
    // Unsigned byte order; only the sign of the answer is meaningful.
    static int compare(const char* a, const char* b, std::uint32_t n);
    static std::uint32_t length(const char* s);
    static char eos() { return 0; }
};

struct string_wchar_baggage
{
    using char_type = unsigned short;
    static void assign(unsigned short& to, const unsigned short& from) { to = from; }
    static bool eq(unsigned short a, unsigned short b) { return a == b; }
    static bool ne(unsigned short a, unsigned short b) { return a != b; }
    static void copy(unsigned short* to, const unsigned short* from, std::uint32_t n);
    // Orders by code-unit value.
    static int compare(const unsigned short* a, const unsigned short* b, std::uint32_t n);
    static std::uint32_t length(const unsigned short* s);
    static unsigned short eos() { return 0; }
};

// Text buffers of n characters from the main heap; 0 characters is null.
template <class CharT>
struct simple_allocator
{
    static CharT* allocate(std::uint32_t n);
    static void deallocate(CharT* p);
};

template <class CharT>
using simple_allocator2 = simple_allocator<CharT>;

// The shared machinery of both strings.
template <class CharT, class Baggage>
class BasicBString
{
public:
    using ref_type = basic_string_ref_t<CharT>;
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

    std::uint32_t length() const { return mpRef->len; }
    std::uint32_t reserve() const { return mpRef->res; }
    std::uint32_t ref_count() const { return mpRef->count; }
    const CharT* data() const { return mpRef->len ? mpRef->ptr : nullptr; }

protected:
    explicit BasicBString(ref_type* shared);
    BasicBString(const CharT* s, std::uint32_t n, std::uint32_t capacity);
    BasicBString(const BasicBString& s, std::uint32_t p, std::uint32_t n);
    ~BasicBString();

    void share(const BasicBString& s);
    void assign_str(const CharT* s, std::uint32_t n);
    void append_str(const CharT* s, std::uint32_t n);
    void replace_str(std::uint32_t p, std::uint32_t x, const CharT* s, std::uint32_t n);
    void make_private();
    int compare_str(std::uint32_t p, const CharT* t, std::uint32_t k, std::uint32_t m) const;
    std::uint32_t find_str(const CharT* t, std::uint32_t k, std::uint32_t p) const;
    std::uint32_t clampPos(std::uint32_t p) const { return p < mpRef->len ? p : mpRef->len; }
    std::uint32_t clampCount(std::uint32_t p, std::uint32_t n) const
    {
        const std::uint32_t rest = mpRef->len - clampPos(p);
        return n < rest ? n : rest;
    }

    static ref_type* new_ref(const CharT* s, std::uint32_t n, std::uint32_t capacity);
    static void delete_ref(ref_type* ref);

    ref_type* mpRef;
};

class BString : private BasicBString<char, string_char_baggage>
{
    using Base = BasicBString<char, string_char_baggage>;

public:
    static basic_string_ref defaultReference;
    using Base::npos;

    BString();
    // Always a new representation; null gives one without a buffer.
    BString(const char* s);
    BString(const BString& s);
    ~BString();

    BString& operator=(const BString& s);
    BString& operator=(const char* s);

    const char* c_str() const;
    using Base::data;
    using Base::length;
    using Base::ref_count;
    using Base::reserve;

    int compare(const BString& s, std::uint32_t p = 0, std::uint32_t n = npos) const;
    bool operator==(const BString& s) const { return compare(s) == 0; }
};

class BString2 : private BasicBString<unsigned short, string_wchar_baggage>
{
    using Base = BasicBString<unsigned short, string_wchar_baggage>;

public:
    static basic_string_ref2 defaultReference;
    static BString2 s_empty;
    using Base::npos;

    BString2();
    BString2(const BString2& s, std::uint32_t p = 0, std::uint32_t n = npos);
    BString2(const unsigned short* s, std::uint32_t n);
    // Null gives a representation without a buffer.
    BString2(const unsigned short* s);
    BString2(const unsigned short* s, std::uint32_t n, std::uint32_t extra);
    ~BString2();

    BString2& operator=(const BString2& s);
    BString2& operator=(const unsigned short* s);
    BString2& operator+=(const BString2& s);
    BString2& operator+=(const unsigned short* s);

    BString2& append(const unsigned short* s, std::uint32_t n);
    BString2& append(const BString2& s, std::uint32_t p, std::uint32_t n);
    BString2& append(unsigned short c, std::uint32_t n);
    BString2& erase(std::uint32_t p = 0, std::uint32_t n = npos);
    BString2& replace(std::uint32_t p, std::uint32_t n, const BString2& s, std::uint32_t sp, std::uint32_t sn);
    BString2& replace(std::uint32_t p, std::uint32_t n, const unsigned short* s);

    // Makes the text private and answers a writable reference; a position at
    // or beyond the length answers the terminator's slot (of a private
    // buffer; a string without a buffer gets one).
    unsigned short& operator[](std::uint32_t n);
    // 0 at or beyond the length; never copies.
    unsigned short operator[](std::uint32_t n) const;

    using Base::data;
    using Base::length;
    using Base::ref_count;
    using Base::reserve;
    const unsigned short* c_str() const;

    std::uint32_t find(const BString2& s, std::uint32_t p = 0) const;
    std::uint32_t find(unsigned short c, std::uint32_t p = 0) const;
    std::uint32_t find_last_not_of(unsigned short c, std::uint32_t p = npos) const;
    BString2 substr(std::uint32_t p = 0, std::uint32_t n = npos) const;

    int compare(const BString2& s, std::uint32_t p = 0, std::uint32_t n = npos) const;
    int compare(const unsigned short* s, std::uint32_t p, std::uint32_t n) const;
    int compare(const unsigned short* s, std::uint32_t p) const;
    bool operator==(const BString2& s) const { return compare(s, 0, npos) == 0; }
    bool operator!=(const BString2& s) const { return compare(s, 0, npos) != 0; }

    // Each byte becomes one character (the engine's widening copy); null is
    // empty.
    void assignDebug(const char* text);

    friend BString2 operator+(const BString2& a, const unsigned short* b);
};

BString2 operator+(const BString2& a, const unsigned short* b);
