/*
 * Hands out the installed pane services, or the default ones while none are set, and switches the
 * language. The language is set before the reload, so the databases are read in the new one; those
 * not in memory are skipped.
 */
#include "game/flow/StartupPanes.h"

#include "engine/console/storage/ENgcDvdError.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "game/standins/PaneStandIns.h"

namespace
{
PaneServices* gPaneServices = nullptr;

// The databases whose texts follow the language.
const char* const kLanguageDatabases[] = {"TAVSUI", "QUOVUI", "CREATEATAV"};
} // namespace

PaneServices& GetPaneServices()
{
    return gPaneServices ? *gPaneServices : GameStandIns::GetPaneServicesStandIn();
}

void SetPaneServices(PaneServices* services)
{
    // Borrowed, not owned: the object must outlive its use here.
    gPaneServices = services;
}

void LanguageSel::SetLanguage(int language)
{
    _quickdataman.SetCurrentLanguage(language);
    NGCSetLanguage(language);
    for (const char* name : kLanguageDatabases)
        if (_quickdataman.GetRef(name))
            _quickdataman.Reload(EResourceManager::CalcId(name));
}
