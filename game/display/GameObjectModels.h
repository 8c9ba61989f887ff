// What the objects' display models ask of the game beyond the defaults:
// the counter-model table of the objects database.
#pragma once

namespace GameObjectModels
{

// Installs the game's object-model services; the counter table is read on
// first use.
void Install();

} // namespace GameObjectModels
