// One language's texts by key, read from its strings and keys resources and
// the gender map. The texts are turned into the host's order once, at the
// read; the table keeps that copy, so the resources may go once it is read.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace localization
{

class StringTable
{
public:
    struct Bytes
    {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
    };

    // A refused resource leaves the table empty and the reason, with the
    // numbers, in GetReason. A gender map with no data is no gender map.
    bool Load(Bytes strings, Bytes keys, Bytes gender);
    void Clear();

    // The text of the first entry with the key, or null.
    const unsigned short* Find(int key) const;
    // The female form's text when asked for and the key has one.
    const unsigned short* Find(int key, bool female) const;
    // The key of the female form, or the key itself.
    unsigned int FemaleKey(unsigned int key) const;

    // (key, text) in the order of the search: by key as signed numbers, equal
    // keys in the order the keys resource gives them.
    const std::vector<std::pair<int, const unsigned short*>>& GetEntries() const { return mEntries; }
    const std::unordered_map<unsigned int, unsigned int>& GetGenderMap() const { return mGender; }
    const std::string& GetReason() const { return mReason; }

private:
    bool Refuse(const char* format, ...);

    std::vector<unsigned short> mUnits;
    std::vector<std::pair<int, const unsigned short*>> mEntries;
    std::unordered_map<unsigned int, unsigned int> mGender;
    std::string mReason;
};

} // namespace localization
