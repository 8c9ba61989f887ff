// The island's terrain, sea and sky from text, as models the level places
// piece by piece.
//
// The terrain (".terrain"), one statement a line, '#' starts a comment:
//   size TILES           the square island's side in tiles (x and y)
//   depth D              terrain parts: 2^D x 2^D leaf cells of one quad tree
//                        a surface kind
//   step TILES           tiles between the terrain's vertices
//   lotdepth L           flat lot pieces: cells of size / 2^L, at least D
//   sea LEVEL SHADER     the sea's height and shader (sub-model 1)
//   flatlot SHADER       the shader of the lots' flat pieces
//   kind LETTER SHADER   a surface kind
//   heights N            then N rows "h H..." of N heights, row 0 at y = 0:
//                        a coarse grid over the island, bilinear between
//   kinds                then 2^D rows "k LETTERS", row 0 at y = 0
// The lots (the logical lots and rabbit holes of "LotData") are given apart:
// each lies flat at the height of its centre, never below the sea, cut into
// pieces along the lot cells, each piece a part of the flat lot shader's
// tree; the terrain under a lot sinks just below it.
//
// The sky (".sky"):
//   dome RADIUS RINGS SEGMENTS SHADER     a half sphere around the origin
#pragma once

#include "tools/disc/graphics/ModelWriter.h"

#include <string>
#include <vector>

namespace tavsdisc
{

// A lot in world order (x along the tiles' y, y along their x, as the
// simulation's world vectors and the level's models lie): x and y of its
// corner, its extents in x and in y, in tiles.
struct TerrainLot
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The lots of the "LotData" table of a table source (JSON): its logical lots
// and rabbit holes, at their origins, turned from the table's tile order
// into world order.
bool ReadTerrainLots(const std::string& tableSource, std::vector<TerrainLot>& lots, std::string& error);

// Sub-model 0: the terrain and the flat lot pieces, quad trees keyed by
// shader; sub-model 1: the sea.
bool CompileTerrainText(const std::string& text, const std::vector<TerrainLot>& lots, ModelDesc& model,
                        std::string& error);
bool CompileSkyText(const std::string& text, ModelDesc& model, std::string& error);

// How far below a lot the terrain under it lies.
inline constexpr float kTerrainBelowLot = 0.05f;

} // namespace tavsdisc
