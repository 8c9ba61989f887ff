// The object classes' data services as the game installs them: their text
// references read the language tables the game has loaded, and a key without
// a text there falls back to the key itself.
#pragma once

#include "engine/resource/EResourceManager.h"
#include "game/GameTextServices.h"
#include "simulation/objects/catalog/CatalogTables.h"

class GameObjectClassData : public ObjectClassDataServices
{
public:
    const unsigned short* GetLocString(const char* key, bool gendered) override
    {
        const unsigned int id = key && *key ? EResourceManager::CalcId(key, true) : 0;
        return id != 0 ? GetGameTextServices().GetString(id, gendered) : nullptr;
    }
};
