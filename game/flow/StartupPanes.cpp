#include "game/flow/StartupPanes.h"

#include "engine/console/storage/ENgcDvdError.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"

namespace
{
ERFont* gDefaultFont = nullptr;

// The databases whose texts follow the language.
const char* const kLanguageDatabases[] = {"TAVSUI", "QUOVUI", "CREATEATAV"};
} // namespace

WrapperPaneBase::WrapperPaneBase(int id, int itemCount)
    : mId(id), mItems(static_cast<std::size_t>(itemCount > 0 ? itemCount : 0), nullptr)
{
    Startup();
}

void WrapperPaneBase::EnableDraw()
{
    mFlags |= kFlagDrawEnabled;
    ShowEnabledButtons();
}

void Wrapper::SetDefaultFont(ERFont* font)
{
    gDefaultFont = font;
}

ERFont* Wrapper::GetDefaultFont()
{
    return gDefaultFont;
}

void LanguageSel::SetLanguage(int language)
{
    _quickdataman.SetCurrentLanguage(language);
    NGCSetLanguage(language);
    for (const char* name : kLanguageDatabases)
        if (_quickdataman.GetRef(name))
            _quickdataman.Reload(EResourceManager::CalcId(name));
}
