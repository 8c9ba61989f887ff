// The player record with the pie-menu builder it makes: whoever makes,
// resets or destroys a player includes this.
#pragma once

#include "simulation/town/services/Player.h"
