#include "ui/core/text/Localization.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/GameTextServices.h"
#include "ui/core/text/LocStringsFormat.h"

namespace localization
{

namespace
{

StringTable gTable;
std::string gLoadReason;

// A binary resource's bytes, held until Release.
struct Held
{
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

Held Take(const char* name)
{
    return Held{static_cast<ERBinary*>(_binaryman.AddRef(name))};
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
    unsigned int GetFemaleStringKey(unsigned int key) override { return localization::GetFemaleStringKey(key); }
};

UITextServices gServices;

} // namespace

bool LoadLanguageStrings(int language)
{
    UnloadLanguageStrings();
    const locformat::LanguageFiles& files = locformat::FilesOf(language);
    Held strings = Take(files.strings);
    Held keys = Take(files.keys);
    if (!strings.resource || !keys.resource)
    {
        gLoadReason = std::string("the disc has no ") + (strings.resource ? files.keys : files.strings);
        strings.Release();
        keys.Release();
        return false;
    }
    Held gender = Take(locformat::kGenderName);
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
    const unsigned int key = name ? EResourceManager::CalcId(name, true) : 0;
    return key != 0 ? gTable.Find(static_cast<int>(key)) : nullptr;
}

unsigned int GetFemaleStringKey(unsigned int key)
{
    return gTable.FemaleKey(key);
}

void InstallTextServices()
{
    SetGameTextServices(&gServices);
}

} // namespace localization
