// The catalogue's small pictures, many alike, made from one sheet rather
// than a file pair each: one picture a line, '#' starts a comment,
//   NAME RRGGBB LABEL
// where NAME is the picture's shader name, RRGGBB the tile's colour and
// LABEL one to four letters or digits, drawn in white on the tile. Each line
// makes a 32 by 32 texture and the shader that draws it, named NAME.
#pragma once

#include "tools/disc/DiscWriter.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <string>
#include <vector>

namespace tavsdisc
{

bool CompileIconSheet(const std::string& text, std::vector<Resource>& shaders, std::vector<Resource>& textures,
                      std::string& error);

// One picture: the tile of that colour with a rim a shade darker and the
// label centred on it.
bool MakeIconPicture(std::uint32_t rgb, const std::string& label, TextureImage& out, std::string& error);

// The name of the texture the picture NAME draws.
std::string IconSheetTextureName(const std::string& name);

} // namespace tavsdisc
