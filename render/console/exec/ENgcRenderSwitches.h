// The rendering switches the game's update copies from its options every
// frame; the renderer reads them for its lighting scheme, stage layout,
// vertex blending and multi-pass lists.
#pragma once

#include <cstdint>

extern std::uint8_t _UseHardwareLight;
extern std::uint8_t _UseMultiPassShaders;
extern std::uint8_t _UseNewShaderSystem;
extern std::uint8_t _EnableVertexBlend;
extern bool _UseCPUSmoothSkins;
// Set while the tav-making screens run: skinned short strips are then
// blended on the processor, which looks better close up.
extern std::uint8_t ImproveMAKVisualsHack;
