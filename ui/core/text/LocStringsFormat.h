// The language files on the disc: per language a strings resource and a keys
// resource, and one gender map for all. Every word is big-endian.
//
//   strings    version word (1), then UTF-16 texts of big-endian units, each
//              ending in a zero unit, addressed by byte offsets counted from
//              the first byte after the version word
//   keys       version word (1), then 8-byte entries to the end: key id,
//              byte offset of its text in the strings resource
//   loc.gender a word whose value is not read, then 8-byte entries to the
//              end: key id, key id of the female form
//
// The reader, the writer of tools/ and the dumper share these.
#pragma once

#include <cstddef>
#include <cstdint>

namespace locformat
{

inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kLeadSize = 4;
inline constexpr std::size_t kEntrySize = 8;
inline constexpr char kGenderName[] = "loc.gender";

// The languages the game knows by number; those without files of their own
// read the first one's.
inline constexpr int kLanguageCount = 21;
struct LanguageFiles
{
    int language;
    const char* strings;
    const char* keys;
};
inline constexpr LanguageFiles kLanguageFiles[] = {
    {0, "loc_be_ENG_US.strings", "loc_be_ENG_US.keys"}, {2, "loc_be_FRE_FR.strings", "loc_be_FRE_FR.keys"},
    {3, "loc_be_GER_DE.strings", "loc_be_GER_DE.keys"}, {4, "loc_be_ITA_IT.strings", "loc_be_ITA_IT.keys"},
    {5, "loc_be_SPA_ES.strings", "loc_be_SPA_ES.keys"}, {6, "loc_be_DUT_NL.strings", "loc_be_DUT_NL.keys"}};

// The files a language reads: its own, or the first language's.
constexpr const LanguageFiles& FilesOf(int language)
{
    for (const LanguageFiles& files : kLanguageFiles)
        if (files.language == language)
            return files;
    return kLanguageFiles[0];
}

} // namespace locformat
