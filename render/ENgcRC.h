// The console's render context. Until it gains its own recording it
// records as the base context does.
#pragma once

#include "render/context/ERC.h"

class ENgcRC : public ERC
{
};
