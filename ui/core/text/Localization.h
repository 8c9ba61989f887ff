// The texts of the current language, looked up by key. Keys are the hashes of
// the texts' names (the resource ids of those names); a UI text's key is the
// hash of its name under the "ui:" prefix.
#pragma once

#include "ui/core/text/LocStringTable.h"
#include "ui/core/text/LocStringsFormat.h"

#include <array>

namespace localization
{

// Per language number, the resource ids of its strings and keys resources;
// 0 where the language has no files of its own.
extern const std::array<unsigned int, locformat::kLanguageCount> gLanguageNames;
extern const std::array<unsigned int, locformat::kLanguageCount> gLanguageNamesKeys;
// The resource id of the gender map.
extern const unsigned int kGenderFileDescription;
// The keys of the weekdays' names, the first day first.
extern const char* const dayName[7];

// Reads a language's tables from the disc's binaries, in place of those read
// before; a language without files reads the first language's. False, the
// tables empty and the reason in GetLoadReason, when a resource is missing
// or refused. Either way the texts of the language read before, and the
// placeholders handed out for its missing keys, are gone.
bool LoadLanguageStrings(int language);
void UnloadLanguageStrings();
const std::string& GetLoadReason();

const unsigned short* GetLocalizedString(int key);
const unsigned short* GetLocalizedString(int key, bool female);
// Null for a null name or one whose key is 0.
const unsigned short* GetLocalizedString(const char* name);
// The text of the name (read as UTF-8 of at most 512 bytes), or the name
// itself when it is no key; null for null.
const unsigned short* GetLocalizedString(const unsigned short* name);
// The UI text of a name: its key is the hash of "ui:" followed by the name.
// Null for a null name or a key of 0.
const unsigned short* GetLocalizedUIString(const char* name);
unsigned int GetFemaleStringKey(unsigned int key);
// The key of "ui:" followed by the name.
unsigned int UIStringKey(const char* name);

// The text shown for a key without text: "Unlocalized String : with key N",
// N the key as a signed number. One per key, valid until the next language
// load.
const unsigned short* UnlocalizedString(unsigned int key);

// A text named by its key, as game records hold it.
class ELocStringKey
{
public:
    ELocStringKey() = default;
    explicit ELocStringKey(unsigned int key) : mKey(key) {}

    unsigned int GetKey() const { return mKey; }
    // The text, the female form when asked for and there is one; the
    // placeholder when the language has none. Never null.
    const unsigned short* c_str(bool female = false) const;

private:
    unsigned int mKey = 0;
};

// A key stored in a resource file's record.
class ELocStringInResfile
{
public:
    ELocStringInResfile() = default;
    explicit ELocStringInResfile(unsigned int word) : mWord(word) {}

    unsigned int GetWord() const { return mWord; }
    // The text of the stored key, the female form when asked for; a key
    // without text shows the stored word in the placeholder. The second flag
    // changes nothing. Never null.
    const unsigned short* c_str(bool female = false, bool unused = false) const;

private:
    unsigned int mWord = 0;
};

// The game's view of these: installed once by the program.
void InstallTextServices();

} // namespace localization
