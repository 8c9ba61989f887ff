// The type records of every class a level structure holds, registered
// before main in one place and in one order.
#include "level/instances/EIStaticModel.h"
#include "level/lights/EILight.h"
#include "level/resource/ERLevel.h"
#include "level/resource/LevelLayout.h"

ESTORABLE_DEFINE(EIAmbLight, EILight, 0);
ESTORABLE_DEFINE(EIDirLight, EILight, 0);
ESTORABLE_DEFINE(EIGameInstance, EInstance, 0);
ESTORABLE_DEFINE(EILight, EInstance, 0);
ESTORABLE_DEFINE(EInstance, EStorable, LevelLayout::kInstanceVersion);
ESTORABLE_DEFINE(EIPointAmbLight, EILight, 0);
ESTORABLE_DEFINE(EIPointLight, EILight, 0);
// Built on the point light, but stored as a light of its own.
ESTORABLE_DEFINE(EIPortalPointLight, EILight, 0);
ESTORABLE_DEFINE(EISpotLight, EILight, 0);
ESTORABLE_DEFINE(EIStaticModel, EIGameInstance, 0);
ESTORABLE_DEFINE(EIStaticSubModel, EInstance, 0);
ESTORABLE_DEFINE(ERLevel, EResource, LevelLayout::kClassVersion);
