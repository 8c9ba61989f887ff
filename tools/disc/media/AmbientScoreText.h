// Ambient scores as text, the files of a content folder's "ambientscores":
// one score a file, NAME.score, which becomes the ambient score NAME. The
// score's own fields come first, one a line:
//   minimum N   while fewer sounds play, every selection starts one
//   slots N     how many sounds may play at once
//   volume N    the score's volume in percent
// then each sound from a line "sound" on, its fields one a line:
//   kind N, flags N, volume N, probability N, distance N, hours START END,
//   direction N, spread N, speed N   (bytes, 0 when absent)
//   at X Y Z                         corner A alone (a point)
//   box X0 Y0 Z0 X1 Y1 Z1            the box from its lowest to its highest
//                                    corner
//   samples NAME ...                 the samples one of which plays
// and "#" to the end of a line a comment.
#pragma once

#include "tools/disc/media/AmbientScoreWriter.h"

#include <string>

namespace tavsdisc
{

constexpr const char* kAmbientScoreFolder = "ambientscores";

// False with the line and the reason in `error`.
bool CompileAmbientScoreText(const std::string& name, const std::string& text, AmbientScoreSource& score,
                             std::string& error);

} // namespace tavsdisc
