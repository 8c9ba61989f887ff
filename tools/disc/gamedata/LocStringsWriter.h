// A language's texts: written from a description, and compiled from a short
// text of one text a line. '#' at the start of a line starts a comment.
//
//   KEY = TEXT          the text (UTF-8, to the end of the line) of a key
//   female KEY = KEY2   the female form of KEY is KEY2's text (gender map)
//
// KEY is a key id in decimal, or a name whose hash is the key (as resource
// names are hashed); "ui:NAME" is the UI text NAME, whose key is NAME hashed
// on from the hash of "ui:". "LANG.loc" compiles to "LANG.strings" and "LANG.keys";
// "loc.gender.loc" holds only female lines and compiles to "loc.gender".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavsdisc
{

struct LocStringsDesc
{
    struct Text
    {
        std::uint32_t key = 0;
        std::u16string text;
    };
    std::vector<Text> texts;
    // (key, key of its female form)
    std::vector<std::pair<std::uint32_t, std::uint32_t>> female;
};

// The strings and keys resources: each text once, in the order given.
void WriteLocStrings(const LocStringsDesc& desc, std::vector<std::uint8_t>& strings, std::vector<std::uint8_t>& keys);
// The gender map resource (its leading word 0).
std::vector<std::uint8_t> WriteLocGender(const LocStringsDesc& desc);
// False with a message naming the line.
bool CompileLocText(const std::string& text, LocStringsDesc& desc, std::string& error);
// The key a KEY of the source stands for; false for one that is neither a
// number above 0 nor a name, or whose hash is 0.
bool ParseLocKey(const std::string& word, std::uint32_t& key);

} // namespace tavsdisc
