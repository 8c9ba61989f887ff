/*
 * Keeps one language's text table for the whole program and answers lookups by number, by hashed
 * name and by UI name. Loading takes references on the binary resources, lets the table copy what
 * it needs and gives the references back. The table, the last failure's reason and the
 * placeholders for keys without text are shared globals, and they are reset together whenever a
 * language is loaded or unloaded. The service object at the end of the anonymous namespace passes
 * the game's calls on to these same functions.
 */
#include "ui/core/text/Localization.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/io/EChecksum.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"
#include "game/GameTextServices.h"

#include <cstdio>
#include <string>
#include <unordered_map>

namespace localization
{

namespace
{

using LanguageIds = std::array<unsigned int, locformat::kLanguageCount>;

// Slots of languages not in the file list stay 0, which LoadLanguageStrings takes as having no
// files of their own. Language 1 is one of these.
LanguageIds MakeLanguageIds(bool strings)
{
    LanguageIds ids{};
    for (const locformat::LanguageFiles& files : locformat::kLanguageFiles)
        ids[static_cast<std::size_t>(files.language)] = EResourceManager::CalcId(strings ? files.strings : files.keys);
    return ids;
}

StringTable gTable;
std::string gLoadReason;
// Node-based: a placeholder stays where it is while others are added.
std::unordered_map<unsigned int, std::u16string> gUnlocalized;

// The UTF-8 of a UTF-16 name is looked up in this many bytes.
constexpr int kNameBytes = 512;

// A binary resource's bytes, held until Release.
struct Held
{
    // Null when the manager returned nothing and again after Release. No destructor gives the
    // reference back, so each path out of a load has to call Release.
    ERBinary* resource = nullptr;
    StringTable::Bytes Bytes() const
    {
        return resource ? StringTable::Bytes{resource->GetData(), resource->GetSize()} : StringTable::Bytes{};
    }
    void Release()
    {
        if (resource)
            _binaryman.DelRef(resource, kDelRefDefault);
        resource = nullptr;
    }
};

Held Take(unsigned int id)
{
    return Held{static_cast<ERBinary*>(_binaryman.AddRef(id))};
}

class UITextServices : public GameTextServices
{
public:
    void LoadLanguage(int language) override
    {
        if (!LoadLanguageStrings(language))
            Printf("Tavs: the texts of language %d could not be read: %s\n", language, gLoadReason.c_str());
    }
    const unsigned short* GetString(unsigned int key, bool female) override
    {
        return GetLocalizedString(static_cast<int>(key), female);
    }
    const unsigned short* GetString(const char* name) override { return GetLocalizedString(name); }
    const unsigned short* GetUIString(const char* name) override { return GetLocalizedUIString(name); }
    // The qualifier is needed: the member hides the free function of the same name, and without it
    // the call would recurse into itself.
    unsigned int GetFemaleStringKey(unsigned int key) override { return localization::GetFemaleStringKey(key); }
};

UITextServices gServices;

} // namespace

const std::array<unsigned int, locformat::kLanguageCount> gLanguageNames = MakeLanguageIds(true);
const std::array<unsigned int, locformat::kLanguageCount> gLanguageNamesKeys = MakeLanguageIds(false);
const unsigned int kGenderFileDescription = EResourceManager::CalcId(locformat::kGenderName);
const char* const dayName[7] = {"day_1", "day_2", "day_3", "day_4", "day_5", "day_6", "day_7"};

bool LoadLanguageStrings(int language)
{
    UnloadLanguageStrings();
    // The range is tested before the array is indexed, so a negative or too large number falls
    // back to slot 0, just like a language whose id is 0.
    const bool own = language >= 0 && language < locformat::kLanguageCount &&
                     gLanguageNames[static_cast<std::size_t>(language)] != 0;
    const std::size_t chosen = own ? static_cast<std::size_t>(language) : 0;
    const locformat::LanguageFiles& files = locformat::FilesOf(static_cast<int>(chosen));
    Held strings = Take(gLanguageNames[chosen]);
    Held keys = Take(gLanguageNamesKeys[chosen]);
    // Either resource may be the missing one, so both are released; Release does nothing for a
    // null one. When both are missing, the strings file is the one named.
    if (!strings.resource || !keys.resource)
    {
        gLoadReason = std::string("the disc has no ") + (strings.resource ? files.keys : files.strings);
        strings.Release();
        keys.Release();
        return false;
    }
    // The gender map is optional: if it is missing, Bytes gives an empty range and the table loads
    // without female forms.
    Held gender = Take(kGenderFileDescription);
    // The resources must stay held through this call, which reads their bytes. They can go right
    // after it, since the table keeps its own converted copy.
    const bool read = gTable.Load(strings.Bytes(), keys.Bytes(), gender.Bytes());
    gLoadReason = gTable.GetReason();
    gender.Release();
    keys.Release();
    strings.Release();
    return read;
}

void UnloadLanguageStrings()
{
    gTable.Clear();
    gLoadReason.clear();
    gUnlocalized.clear();
}

const std::string& GetLoadReason()
{
    return gLoadReason;
}

const unsigned short* GetLocalizedString(int key)
{
    return gTable.Find(key);
}

const unsigned short* GetLocalizedString(int key, bool female)
{
    return gTable.Find(key, female);
}

const unsigned short* GetLocalizedString(const char* name)
{
    // Key 0 stands for no key here and is not searched for, whereas the overloads taking a number
    // do look up 0.
    const unsigned int key = name ? EResourceManager::CalcId(name, true) : 0;
    return key != 0 ? gTable.Find(static_cast<int>(key)) : nullptr;
}

const unsigned short* GetLocalizedString(const unsigned short* name)
{
    if (!name)
        return nullptr;
    char narrow[kNameBytes];
    QZ::StdC::CopyUCS2ToUTF8(name, -1, narrow, kNameBytes);
    const unsigned short* text = GetLocalizedString(narrow);
    // The fallback is the caller's own pointer, so it lives only as long as the caller's string,
    // while a found text lives until the table is cleared.
    return text ? text : name;
}

unsigned int UIStringKey(const char* name)
{
    // The prefix is hashed once, on the first call, and its checksum seeds that of the name, so no
    // joined string has to be built. The name is passed on untested; GetLocalizedUIString checks
    // for null before calling this.
    static const unsigned int prefix = EChecksum::ComputeSymbol("ui:", 0);
    return EChecksum::ComputeSymbol(name, prefix);
}

const unsigned short* GetLocalizedUIString(const char* name)
{
    const unsigned int key = name ? UIStringKey(name) : 0;
    return key != 0 ? gTable.Find(static_cast<int>(key)) : nullptr;
}

unsigned int GetFemaleStringKey(unsigned int key)
{
    return gTable.FemaleKey(key);
}

const unsigned short* UnlocalizedString(unsigned int key)
{
    // The text is built only when the key is new. Later calls return the same unchanged string, so
    // pointers handed out earlier stay good while other keys are added.
    auto [at, added] = gUnlocalized.try_emplace(key);
    if (added)
    {
        char text[128];
        // The key is printed as signed: fffffffe appears as -2.
        Snprintf(text, sizeof text, "Unlocalized String : with key %d", static_cast<int>(key));
        for (const char* c = text; *c; ++c)
            at->second.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return reinterpret_cast<const unsigned short*>(at->second.c_str());
}

const unsigned short* ELocStringKey::c_str(bool female) const
{
    // A null here covers both a missing key and a female key without text. The placeholder shows
    // the key asked for, not the female one.
    const unsigned short* text = GetLocalizedString(static_cast<int>(mKey), female);
    return text ? text : UnlocalizedString(mKey);
}

const unsigned short* ELocStringInResfile::c_str(bool female, bool) const
{
    const unsigned short* text = GetLocalizedString(static_cast<int>(mWord), female);
    return text ? text : UnlocalizedString(mWord);
}

void InstallTextServices()
{
    SetGameTextServices(&gServices);
}

} // namespace localization
