// UI movie files: a 'BIGF' packed archive of the movie's files (its image,
// constants, geometry files and '.tgq' textures) behind a data header; and
// the compiler from a manifest.
#pragma once

#include "tools/disc/BigWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavsdisc
{

// The geometry signature (with its 0x1A and zero bytes), then the body.
Bytes MakeGeometryFile(const Bytes& body);
bool MakeFlashFile(const std::vector<BigEntry>& entries, Bytes& file, std::string& error, BigKind kind = BigKind::kBigF,
                   int width = 4);

// The manifest, one entry a line in directory order (the first names the
// movie; a line whose first word begins with '#' is a comment):
//   text NAME WORDS...        the rest of the line as the file's bytes
//   file NAME PATH            a file's bytes
//   geometry NAME WORDS...    a geometry file whose body is the rest of the line
//   texture NAME PATH A B     a PNG as a '.tgq' texture with its two values
//   movie NAME SOURCE         a movie's source (MovieAssembler.h) as NAME.vur
//                             and NAME.const, with NAME.geo when it has
//                             triangles or textures
// Paths are relative to `folder` and may not leave it.
bool CompileFlashManifest(const std::string& text, const std::filesystem::path& folder, Bytes& file,
                          std::string& error);

} // namespace tavsdisc
