/*
 * Checks the player's shared byte string against std::string, first with random operation
 * sequences and then with tests that pin down single rules of sharing, hashing, formatting,
 * growth, UTF-8 and failed allocation. The random test applies the same step to a QZStringC and to
 * a Model, and Text turns the string into a std::string for the comparison. ModelHash computes the
 * hash a second time, both to check the string's own and to search for a text that hashes to 0.
 * The tests run on the PlayerValues fixture, so a record that is never given back fails TearDown
 * unless the test clears expectPoolEmpty.
 */
#include "uiplayer/value/QZStringC.h"
#include "tests/uiplayer/value/PlayerValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{

using Strings = PlayerValues;

// Builds from pointer and length rather than up to the first zero byte, so a wrong GetLength shows
// up in the comparison.
std::string Text(const QZStringC& s)
{
    return std::string(s.c_str(), s.GetLength());
}

// The rules of the player's byte operations, over std::string.
struct Model
{
    std::string s;

    // Removes the bytes from pos up to pos + count, clipped to the text. A count or an end at or
    // below zero empties the whole text instead of leaving it alone. On "abcdef", Delete(-2, 5)
    // ends at 3 and leaves "def", while Delete(2, 0) leaves "".
    void Delete(int pos, int count)
    {
        // Added as long long, so a large pos and count cannot overflow int.
        const long long end = static_cast<long long>(pos) + count;
        if (count <= 0 || end <= 0)
        {
            s.clear();
            return;
        }
        const std::size_t start = pos < 0 ? 0 : static_cast<std::size_t>(pos);
        const std::size_t stop = end > static_cast<long long>(s.size()) ? s.size() : static_cast<std::size_t>(end);
        // A start past the end leaves the text unchanged; without this check erase would throw for
        // it.
        if (start < stop)
            s.erase(start, stop - start);
    }
    // Bytes before the text use up the count: Mid(-2, 5) becomes from 0, take 3.
    std::string Mid(int start, int count) const
    {
        long long from = start;
        long long take = count;
        if (from < 0)
        {
            take += from;
            from = 0;
        }
        // substr throws for a position past the size, so that case returns before it. A count that
        // is too long needs no check, because substr clips it.
        if (take <= 0 || from >= static_cast<long long>(s.size()))
            return "";
        return s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(take));
    }
    // Takes everything from start on. With no count to use up, a negative start simply gives the
    // whole text.
    std::string Mid(int start) const
    {
        if (start <= 0)
            return s;
        return static_cast<std::size_t>(start) >= s.size() ? "" : s.substr(static_cast<std::size_t>(start));
    }
    std::string Left(int count) const { return count <= 0 ? "" : s.substr(0, static_cast<std::size_t>(count)); }
    // A start at or past the end finds nothing, not even the empty text: on "abc", Find("", 2)
    // gives 2 but Find("", 3) gives -1, where std::string::find would give 3.
    int Find(const std::string& text, int start) const
    {
        if (start < 0)
            start = 0;
        if (static_cast<std::size_t>(start) >= s.size())
            return -1;
        const std::size_t at = s.find(text, static_cast<std::size_t>(start));
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
    // Cuts bytes from the end as long as they are in the set, so "xyz b  " with the set " b"
    // becomes "xyz", and a text made of set bytes alone becomes empty.
    void TrimRight(const std::string& set)
    {
        while (!s.empty() && set.find(s.back()) != std::string::npos)
            s.pop_back();
    }
};

// Random sequences of appends, deletes, cuts, finds and trims, each applied to
// the string and to the model; a copy taken before each step must keep its
// text (copy on write), and the hash is recomputed after every change.
TEST_F(Strings, RandomOperationSequencesAgreeWithTheModel)
{
    // The fixed seed makes a run repeatable, so the sequence and step printed by a failure can be
    // reached again.
    std::mt19937 random(178);
    // Few different letters, so finds often hit. Blanks and "b" at the end give the trims work,
    // and the empty piece covers appending and finding nothing.
    const char* pieces[] = {"a", "bc", "Ab", "  ", "xyz", "cab", "", "b  "};
    // Both bounds are included: pick(0, 7) covers the eight operations as well as the eight
    // pieces.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int sequence = 0; sequence < 40; ++sequence)
    {
        QZStringC s;
        Model m;
        for (int step = 0; step < 120; ++step)
        {
            // While this copy lives, s is not the sole holder of its text, so the step runs
            // against a shared record.
            const QZStringC before = s;
            const std::string beforeText = m.s;
            const int len = static_cast<int>(m.s.size());
            const int op = pick(0, 7);
            // From -4 to four past the end, so positions and counts also fall outside the text on
            // both sides.
            const int a = pick(-4, len + 4);
            const int b = pick(-4, len + 4);
            const char* piece = pieces[pick(0, 7)];
            switch (op)
            {
            case 0:
            case 1:
                s += piece;
                m.s += piece;
                break;
            case 2:
                // Delete returns the new length. The comma operator shrinks the model before its
                // size is read, and the inner parentheses keep that comma from splitting the
                // macro's arguments.
                EXPECT_EQ(s.Delete(a, b), static_cast<int>((m.Delete(a, b), m.s.size())));
                break;
            case 3:
            {
                const QZStringC cut = s.Mid(a, b);
                EXPECT_EQ(Text(cut), m.Mid(a, b)) << "Mid(" << a << ", " << b << ") of '" << m.s << "'";
                // The sequence goes on with the cut, so later steps also work on strings that came
                // out of Mid.
                s = cut;
                m.s = m.Mid(a, b);
                break;
            }
            case 4:
                EXPECT_EQ(Text(s.Mid(a)), m.Mid(a)) << a;
                EXPECT_EQ(Text(s.Left(b)), m.Left(b)) << b;
                break;
            case 5:
                EXPECT_EQ(s.Find(piece, a), m.Find(piece, a))
                    << "'" << piece << "' from " << a << " in '" << m.s << "'";
                break;
            case 6:
                s.TrimRight(" b");
                m.TrimRight(" b");
                break;
            case 7:
                // Appends a QZStringC where the first two cases append a char pointer.
                s += QZStringC(piece);
                m.s += piece;
                break;
            }
            // Stops the test at the first difference, since after it every later step would
            // compare unlike texts.
            ASSERT_EQ(Text(s), m.s) << "sequence " << sequence << " step " << step << " op " << op;
            ASSERT_EQ(Text(before), beforeText) << "a copy changed with its original, op " << op;
            ASSERT_EQ(s.c_str()[s.GetLength()], 0);
            EXPECT_EQ(QZStringC(s).CalculateHashValue(),
                      QZStringC::HashOf(m.s.c_str(), static_cast<std::uint32_t>(m.s.size())));
        }
    }
}

TEST_F(Strings, TheRulesAtTheEdgesOfTheByteOperations)
{
    QZStringC s("abcdefgh");
    // Covers positions -2 to 2, of which 0 to 2 exist.
    EXPECT_EQ(Text(s.Mid(-2, 5)), "abc");
    EXPECT_EQ(s.Find("a", 8), -1);
    EXPECT_EQ(s.Find('h', -3), 7);
    // t starts out sharing with s, so cutting t must leave the eight letters of s in place.
    QZStringC t = s;
    EXPECT_EQ(t.Delete(4, 4), 4);
    EXPECT_EQ(Text(t), "abcd");
    EXPECT_EQ(Text(s), "abcdefgh");
    // A count of 0 empties the text, as in the model, and the returned length is 0.
    EXPECT_EQ(t.Delete(1, 0), 0);
    EXPECT_TRUE(t.IsEmpty());
    // A matching end is cut off, here "fgh" in spite of its case. An end that does not match gives
    // false and changes nothing, which the text "abcde" confirms afterwards.
    EXPECT_TRUE(s.EndWithRemoveIgnoreCase("FGH"));
    EXPECT_FALSE(s.EndWithRemove("x"));
    EXPECT_EQ(Text(s), "abcde");
    QZStringC u = "ABC" + QZStringC("d");
    u.MakeLower();
    EXPECT_EQ(Text(u), "abcd");
}

TEST_F(Strings, FormattingEndsForEveryFormat)
{
    const struct
    {
        const char* format;
        const char* argument;
        const char* text;
    } kCases[] = {{"", "", ""},
                  {"%s", "", ""},
                  {"%s!", "ab", "ab!"},
                  {"%s", "a longer text than 4 x 2", "a longer text than 4 x 2"}};
    for (const auto& c : kCases)
    {
        // Starts from a text, so that the empty format has to replace "old" rather than leave it.
        QZStringC s("old");
        s.Format(c.format, c.argument);
        EXPECT_EQ(Text(s), c.text) << c.format;
        // Zero means that no hash is stored. A computed hash of 0 is replaced by another value, so
        // the two cannot be confused.
        EXPECT_EQ(s.GetHashValue(), 0);
    }
}

// The share count saturates: a record shared past 65535 handles is never
// freed, and the last handle's text is still there.
TEST_F(Strings, ARecordSharedPastItsCountStaysForGood)
{
    QZStringC* first = new QZStringC("shared by many");
    // With first there are 70001 holders. A 16-bit count that wrapped would stand at 4465 and
    // reach zero while most handles were still alive.
    std::vector<QZStringC> copies(70000, *first);
    EXPECT_EQ(first->ShareCount(), QZStringC::kPinnedCount);
    // Read again after the last handle is gone, which is valid only because the pinned record is
    // never freed.
    const char* text = first->c_str();
    copies.clear();
    delete first;
    QZStringC again(std::string(text).c_str());
    EXPECT_EQ(Text(again), "shared by many");
    expectPoolEmpty = false; // the pinned record stays in its pool
}

TEST_F(Strings, EmptyStringsShareOneRecordThatIsNeverFreed)
{
    QZStringC a;
    QZStringC b("");
    QZStringC c = QZStringC("abc").Mid(5);
    EXPECT_TRUE(a.SharesRecordWith(b));
    EXPECT_TRUE(a.SharesRecordWith(c));
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(a.ShareCount(), QZStringC::kEmptyCount);
    // IsEmpty is false here although the length is 0, so the two questions are not
    // interchangeable.
    QZStringC d(8u); // a private record of size 0
    EXPECT_FALSE(d.IsEmpty());
    EXPECT_EQ(d.GetLength(), 0u);
}

TEST_F(Strings, AChangeOfTheOnlyHolderStaysInPlaceAndASharedOneIsCopied)
{
    QZStringC s("hello");
    // Makes room for 32 bytes, so the 11 bytes of "hello world" need no new record and the address
    // can stay the same.
    s.ReserveSize(32);
    const char* record = s.c_str();
    s += " world";
    EXPECT_EQ(s.c_str(), record);
    QZStringC copy = s;
    copy += "!";
    EXPECT_NE(copy.c_str(), record);
    EXPECT_EQ(Text(s), "hello world");
    EXPECT_EQ(Text(copy), "hello world!");
    // Appending a string to itself reads the text before it moves.
    s += s.c_str();
    EXPECT_EQ(Text(s), "hello worldhello world");
    // The string's own text is an argument, so it must stay readable until the result has been
    // written.
    s.Format("%s-%s", s.c_str(), "x");
    EXPECT_EQ(Text(s), "hello worldhello world-x");
}

// FNV-1a over the bytes with A to Z folded to lower case, cut to the low 16 bits: "a" gives
// 0xe40c292c and so 0x292c. A result of 0 is returned as it is, which the search for such a text
// relies on.
std::uint16_t ModelHash(const std::string& text)
{
    std::uint32_t h = 0x811C9DC5u;
    for (char c : text)
    {
        // Bytes from 0x80 up are sign-extended: 0xc3 becomes -61, that is 0xffffffc3, and flips
        // the upper bits of h too. Reading them as unsigned would give other hashes for non-ASCII
        // text.
        std::int32_t v = static_cast<signed char>(c);
        if (v >= 'A' && v <= 'Z')
            v += 32;
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x01000193u;
    }
    return static_cast<std::uint16_t>(h);
}

TEST_F(Strings, TheHashFoldsCaseCoversEveryByteAndNeverStoresZero)
{
    const struct
    {
        // Folding covers ASCII letters only, so the last row, the UTF-8 bytes of é and É, must
        // differ.
        const char* a;
        const char* b;
        bool same;
    } kCases[] = {{"A", "a", true},   {"onLoad", "ONLOAD", true}, {"a", "b", false},
                  {"ab", "a", false}, {"_x", "_y", false},        {"\xc3\xa9", "\xc3\x89", false}};
    for (const auto& c : kCases)
    {
        QZStringC a(c.a);
        QZStringC b(c.b);
        EXPECT_EQ(a.CalculateHashValue() == b.CalculateHashValue(), c.same) << c.a << " " << c.b;
        EXPECT_EQ(a.CalculateHashValue(), ModelHash(c.a)) << c.a;
    }
    EXPECT_EQ(QZStringC("a").CalculateHashValue(), 0x292c); // FNV-1a of "a" is 0xe40c292c
    QZStringC upper("A");
    QZStringC lower("a");
    upper.CalculateHashValue();
    lower.CalculateHashValue();
    // The hashes agree because of the folding, while == and Equal still tell the two cases apart.
    EXPECT_TRUE(upper.EqualNoCaseHash(lower));
    EXPECT_FALSE(upper == lower);
    EXPECT_FALSE(upper.Equal("a"));

    // A text whose hash is 0 stores 0x4567.
    std::string zero;
    // Counts through the four-letter texts with the first letter changing fastest: k = 27 gives
    // "bbaa". There are 456976 of them for 65536 hash values, so about seven should hash to 0.
    for (int k = 0; k < 26 * 26 * 26 * 26 && zero.empty(); ++k)
    {
        const std::string text = {static_cast<char>('a' + k % 26), static_cast<char>('a' + k / 26 % 26),
                                  static_cast<char>('a' + k / 676 % 26), static_cast<char>('a' + k / 17576)};
        if (ModelHash(text) == 0)
            zero = text;
    }
    ASSERT_FALSE(zero.empty());
    QZStringC z(zero.c_str());
    EXPECT_EQ(z.CalculateHashValue(), 0x4567) << zero;
    EXPECT_EQ(z.GetHashValue(), 0x4567);
    z += "x";
    EXPECT_EQ(z.GetHashValue(), 0) << "a change clears the stored hash";
}

// Texts past 64 KiB: sizes and capacities do not wrap, growth ends, and
// formatting finds its room.
TEST_F(Strings, ASeventyThousandByteTextAppendsAndFormatsWhole)
{
    std::string model;
    QZStringC s;
    for (int k = 0; k < 1000; ++k)
    {
        // The number is filled up to 70 bytes, so 1000 pieces make 70000. The length passes 65535
        // at k = 936, going from 65520 to 65590.
        const std::string piece = std::to_string(k) + std::string(70 - std::to_string(k).size(), 'a' + k % 26);
        s += piece.c_str();
        model += piece;
    }
    ASSERT_EQ(s.GetLength(), 70000u);
    EXPECT_EQ(Text(s), model);
    EXPECT_EQ(Text(s.Mid(69990)), model.substr(69990));
    QZStringC f;
    f.Format("<%s>", s.c_str());
    EXPECT_EQ(f.GetLength(), 70002u);
    EXPECT_EQ(Text(f), "<" + model + ">");
    QZStringC fill(static_cast<unsigned>('z'), 70000u);
    // Takes two of the three bytes, so the last "z" and "en" read "zen" below.
    fill.Append("end", 2);
    EXPECT_EQ(fill.GetLength(), 70002u);
    EXPECT_EQ(Text(fill.Mid(69999)), "zen");
}

TEST_F(Strings, Utf8CountsCharactersAndStopsAtMalformedText)
{
    // "aé€𝄞b": 1, 2, 3 and 4 bytes.
    const QZStringC s("a\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e"
                      "b");
    // Five characters in 11 bytes; the UTF8_ positions and counts below are in characters.
    EXPECT_EQ(s.UTF8_Size(), 5);
    EXPECT_EQ(QZStringC::UTF8_GetCharacter(s.UTF8_GetBuffer(3)), 0x1d11e);
    EXPECT_EQ(Text(s.UTF8_Mid(1, 2)), "\xc3\xa9\xe2\x82\xac");
    // A negative start does not use up the count here, unlike in the byte Mid: both calls give all
    // five characters.
    EXPECT_EQ(Text(s.UTF8_Mid(-2, 5)), Text(s.UTF8_Mid(0, 7)));
    EXPECT_EQ(Text(s.UTF8_Mid(-2, 5)), Text(s));
    EXPECT_EQ(Text(s.UTF8_Mid(9)), "");
    EXPECT_EQ(s.UTF8_Find("b"), 4);
    // The euro sign is character 2, so a search from 3 misses it.
    EXPECT_EQ(s.UTF8_Find("\xe2\x82\xac", 3), -1);
    // Position 5 is the terminator and still has an address; 6 lies past it and gives null.
    EXPECT_EQ(s.UTF8_GetBuffer(6), nullptr);
    // Room for the longest encoding, four bytes, and a terminator.
    char buffer[5] = {};
    for (int code : {0x41, 0xe9, 0x20ac, 0x1d11e})
    {
        const int size = QZStringC::UTF8_SetCharacter(buffer, code);
        EXPECT_EQ(size, QZStringC::UTF8_GetCharacterSize(code));
        EXPECT_EQ(QZStringC::UTF8_GetCharacter(buffer), code);
    }

    // A lead byte whose continuation is missing is one character of its own,
    // and no walk passes the terminator.
    const struct
    {
        const char* text;
        // Equals the number of bytes in every row, since no byte of these texts joins another. In
        // "\xc3(" the bracket is no continuation byte and keeps its own place.
        int characters;
    } kMalformed[] = {{"\xe2", 1},     {"\xf0\x9d", 2}, {"\xc3(", 2}, {"\x80\x80", 2}, {"\xf8\x88\x80\x80\x80", 5},
                      {"a\xe2\x82", 3}};
    for (const auto& c : kMalformed)
    {
        const QZStringC m(c.text);
        EXPECT_EQ(m.UTF8_Size(), c.characters) << c.text;
        EXPECT_EQ(m.UTF8_GetBuffer(c.characters), m.c_str() + m.GetLength());
        EXPECT_EQ(Text(m.UTF8_Mid(0, 100)), c.text);
        QZStringC appended;
        // The count of 100 is far more than the text has, so the walk must end at the terminator,
        // and the malformed bytes are copied unchanged.
        appended.UTF8_Append(c.text, 100);
        EXPECT_EQ(Text(appended), c.text);
    }
    QZStringC one;
    one.UTF8_Initialize(0x20ac);
    EXPECT_EQ(Text(one), "\xe2\x82\xac");
    QZStringC mixed("Ab\xc3\x89z");
    // Only the ASCII letters change; the two bytes of É stay as they are in both directions.
    mixed.UTF8_MakeUpper();
    EXPECT_EQ(Text(mixed), "AB\xc3\x89Z");
    mixed.UTF8_MakeLower();
    EXPECT_EQ(Text(mixed), "ab\xc3\x89z");
}

// Code that keeps a record's address itself counts its share by hand; the
// record goes with its last share, and an invalidated handle holds none.
TEST_F(Strings, SharesTakenByHandKeepARecordAndAnInvalidatedHandleHoldsNone)
{
    const int before = gpNonGCPoolManager->GetLiveAllocationCount();
    QZStringC::StringDataC* record = nullptr;
    {
        QZStringC s("shared text");
        s.IncreaseInternalRefCount();
        record = s.InternalData();
        // One share belongs to s and one was taken by hand; the end of this block gives back the
        // first.
        EXPECT_EQ(s.ShareCount(), 2u);
    }
    EXPECT_EQ(record->refCount, 1u) << "the hand share keeps it";
    EXPECT_STREQ(record->Text(), "shared text");
    // Gives back the last share and frees the record, so the pointer must not be read after this.
    QZStringC::DecreaseInternalRefCount(record);
    EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), before);

    QZStringC gone("going");
    gone.Invalidate();
    EXPECT_FALSE(gone.IsValid());
    EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), before);
    // Turns the invalidated handle into a usable empty string.
    gone.Validate();
    EXPECT_TRUE(gone.IsEmpty());

    // The empty record is never counted.
    QZStringC empty;
    empty.IncreaseInternalRefCount();
    QZStringC::DecreaseInternalRefCount(empty.InternalData());
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(Strings, ReserveMakesRoomAndKeepsTheTextWhileAnotherHandleKeepsTheOld)
{
    QZStringC s("abc");
    const QZStringC other = s;
    s.Reserve(100);
    EXPECT_TRUE(s.IsEnoughSize(100));
    EXPECT_EQ(Text(s), "abc");
    EXPECT_FALSE(s.SharesRecordWith(other)) << "a shared record is not grown in place";
    EXPECT_EQ(Text(other), "abc");
    s += "def";
    EXPECT_EQ(Text(s), "abcdef");
    EXPECT_EQ(Text(other), "abc");
    // Less room than the text has keeps the text.
    s.Reserve(1);
    EXPECT_EQ(Text(s), "abcdef");
    // ReserveSize(0) cuts an unshared text to empty keeping its storage.
    const std::uint32_t capacity = s.Capacity();
    // ReserveSize limits the text to the size asked for, while Reserve(1) above kept all six
    // bytes.
    s.ReserveSize(0);
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_EQ(s.Capacity(), capacity);
}

TEST_F(Strings, APoolWithoutMemoryLeavesTheTextAsItWas)
{
    QZStringC s("kept");
    // From here the host hands out no block. The append reports nothing, so the unchanged text is
    // what shows that it failed.
    host.allocationsLeft = 0;
    s += std::string(300, 'x').c_str(); // a record past the pooled sizes
    EXPECT_EQ(Text(s), "kept");
    QZStringC f;
    // Asks for 300 characters, 299 zeros and a 1, which also need a block from the host.
    f.Format("%0300d", 1);
    EXPECT_TRUE(f.IsEmpty());
    host.allocationsLeft = -1;
}

} // namespace
