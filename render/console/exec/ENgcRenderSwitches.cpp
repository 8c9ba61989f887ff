/*
 * Holds the start values the rendering switches have until the game overwrites them.
 */
#include "render/console/exec/ENgcRenderSwitches.h"

std::uint8_t _UseHardwareLight = 1;
std::uint8_t _UseMultiPassShaders = 1;
std::uint8_t _UseNewShaderSystem = 0;
std::uint8_t _EnableVertexBlend = 0;
bool _UseCPUSmoothSkins = false;
std::uint8_t ImproveMAKVisualsHack = 0;
