// A map from small integer keys (0 to N-1) to values, kept as a bitset of the
// present keys and a vector of their values in key order. A value's position
// is the number of set bits at or below its key, minus one, so a lookup is a
// popcount and an index instead of a search, and an object that leaves most
// keys out pays only for the ones it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tavstd
{

namespace detail
{
// Counted in the register: the build targets processors without a bit count
// instruction, and the compiler's own count is a library call there.
inline unsigned int CountBits(std::uint32_t word)
{
    word = word - ((word >> 1) & 0x55555555u);
    word = (word & 0x33333333u) + ((word >> 2) & 0x33333333u);
    word = (word + (word >> 4)) & 0x0F0F0F0Fu;
    return (word * 0x01010101u) >> 24;
}
} // namespace detail

template <unsigned int N, typename T>
class byte_key_map
{
public:
    static constexpr unsigned int kWords = (N + 31) / 32;
    // The position of a key that is not in the map.
    static constexpr std::size_t npos = N + 1;

    using value_type = std::pair<unsigned int, T*>;

    class iterator
    {
    public:
        iterator() = default;
        iterator(byte_key_map* map, unsigned int key) : mpMap(map), mKey(key) {}
        unsigned int key() const { return mKey; }
        T& value() const { return mpMap->mValues[mpMap->position(mKey)]; }
        std::pair<unsigned int, T&> operator*() const { return {mKey, value()}; }
        iterator& operator++()
        {
            mKey = mpMap->find_next(mKey);
            return *this;
        }
        bool operator==(const iterator& other) const { return mKey == other.mKey; }

    private:
        byte_key_map* mpMap = nullptr;
        unsigned int mKey = N;
    };

    byte_key_map() = default;

    bool contains(unsigned int key) const { return key < N && (mBits[key / 32] >> (key % 32) & 1) != 0; }

    // The position of the key's value, or npos.
    std::size_t position(unsigned int key) const
    {
        if (!contains(key))
            return npos;
        const unsigned int bit = key % 32;
        const std::uint32_t mask = 0xFFFFFFFFu >> (31 - bit);
        return mBelow[key / 32] + detail::CountBits(mBits[key / 32] & mask) - 1;
    }

    // The value of the key, or null.
    T* find(unsigned int key)
    {
        const std::size_t at = position(key);
        return at == npos ? nullptr : &mValues[at];
    }
    const T* find(unsigned int key) const
    {
        const std::size_t at = position(key);
        return at == npos ? nullptr : &mValues[at];
    }
    // The value of a key that contains() has answered for: the read of a
    // field asks nothing twice.
    const T& present(unsigned int key) const
    {
        const unsigned int bit = key % 32;
        return mValues[mBelow[key / 32] + detail::CountBits(mBits[key / 32] & (0xFFFFFFFFu >> (31 - bit))) - 1];
    }

    // Inserts only an absent key; the key's value either way, null for a key
    // of N or more.
    T* insert(unsigned int key, const T& value)
    {
        if (key >= N)
            return nullptr;
        if (T* present = find(key))
            return present;
        mBits[key / 32] |= 1u << (key % 32);
        for (unsigned int w = key / 32 + 1; w < kWords; ++w)
            ++mBelow[w];
        const std::size_t at = position(key);
        return &*mValues.insert(mValues.begin() + static_cast<std::ptrdiff_t>(at), value);
    }

    // False when the key was absent.
    bool erase(unsigned int key)
    {
        const std::size_t at = position(key);
        if (at == npos)
            return false;
        mValues.erase(mValues.begin() + static_cast<std::ptrdiff_t>(at));
        mBits[key / 32] &= ~(1u << (key % 32));
        for (unsigned int w = key / 32 + 1; w < kWords; ++w)
            --mBelow[w];
        return true;
    }

    // Inserts a value-initialised element for an absent key. The key must be
    // below N.
    T& operator[](unsigned int key) { return *insert(key, T()); }

    // The first present key at or after `from`, N when none.
    unsigned int find_from(unsigned int from) const
    {
        for (unsigned int key = from; key < N; ++key)
        {
            const std::uint32_t word = mBits[key / 32] >> (key % 32);
            if (word == 0)
            {
                key = (key / 32) * 32 + 31;
                continue;
            }
            if (word & 1)
                return key;
        }
        return N;
    }
    unsigned int find_first() const { return find_from(0); }
    unsigned int find_next(unsigned int key) const { return find_from(key + 1); }

    iterator begin() { return iterator(this, find_first()); }
    iterator end() { return iterator(this, N); }

    void reserve(std::size_t n) { mValues.reserve(n); }
    std::size_t size() const { return mValues.size(); }
    std::size_t capacity() const { return mValues.capacity(); }
    bool empty() const { return mValues.empty(); }
    void clear()
    {
        mValues.clear();
        for (std::uint32_t& w : mBits)
            w = 0;
        for (unsigned short& w : mBelow)
            w = 0;
    }
    void swap(byte_key_map& other)
    {
        mValues.swap(other.mValues);
        for (unsigned int w = 0; w < kWords; ++w)
        {
            std::swap(mBits[w], other.mBits[w]);
            std::swap(mBelow[w], other.mBelow[w]);
        }
    }

    // Word w of the key bitset (keys 32w to 32w + 31).
    std::uint32_t word(unsigned int w) const { return w < kWords ? mBits[w] : 0; }

private:
    std::uint32_t mBits[kWords] = {};
    // The keys present in the words before each word: a lookup counts the
    // bits of its own word only.
    unsigned short mBelow[kWords] = {};
    std::vector<T> mValues;
};

} // namespace tavstd
