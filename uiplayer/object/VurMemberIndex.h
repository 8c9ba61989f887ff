// The fixed, case-sensitive tables that turn a built-in member name into a
// small code, through which the built-in classes answer member reads and
// writes before the member table is touched. 0 is no entry.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

struct VurMemberWord
{
    const char* word;
    int code;
};

class VurMemberIndex
{
public:
    constexpr VurMemberIndex(const VurMemberWord* words, int count) : mWords(words), mCount(count)
    {
        for (int k = 0; k < count; ++k)
        {
            const auto length = Length(words[k].word);
            mShortest = k == 0 || length < mShortest ? length : mShortest;
            mLongest = length > mLongest ? length : mLongest;
        }
    }

    // The code of a name of `length` bytes, 0 when it is not a word of the list.
    int Lookup(const char* name, std::uint32_t length) const;
    int Lookup(const char* name) const
    {
        return name ? Lookup(name, static_cast<std::uint32_t>(std::strlen(name))) : 0;
    }
    // The entry of a name of `length` bytes (its word and code), null when
    // it is not a word of the list.
    const VurMemberWord* in_word_set(const char* name, std::uint32_t length) const;
    const VurMemberWord* in_word_set(const char* name) const
    {
        return name ? in_word_set(name, static_cast<std::uint32_t>(std::strlen(name))) : nullptr;
    }
    int Count() const { return mCount; }
    const VurMemberWord& At(int k) const { return mWords[k]; }

private:
    static constexpr std::uint32_t Length(const char* text)
    {
        std::uint32_t n = 0;
        while (text[n])
            ++n;
        return n;
    }

    const VurMemberWord* mWords;
    int mCount;
    std::uint32_t mShortest = 0;
    std::uint32_t mLongest = 0;
};

extern const VurMemberIndex KeyMembersIndex;
extern const VurMemberIndex MathMembersIndex;
extern const VurMemberIndex StageMembersIndex;
extern const VurMemberIndex TextFormatMembersIndex;
extern const VurMemberIndex XmlMemberIndex;
extern const VurMemberIndex SpriteMembersIndex;
extern const VurMemberIndex TextMembersIndex;
