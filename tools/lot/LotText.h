// A small text language for lots, so that tests, tools and the demo
// neighbourhood can build tile data without drawing it by hand. One statement
// a line; '#' starts a comment. Coordinates are lot-local tiles; wall runs go
// from grid corner to grid corner along one axis; levels are 1-based.
//
//   lot X Y                     the lot's size in tiles (first statement)
//   levels N                    1 to 4 (default 1)
//   origin X Y                  the world tile of local (0, 0) (default 0 0)
//   floor L X0 Y0 X1 Y1 CODE    floor code on tiles X0..X1-1 by Y0..Y1-1
//   flags L X0 Y0 X1 Y1 BITS    flag byte on the same kind of rectangle
//   wall L X0 Y0 X1 Y1 [STYLE]  a wall run (style 1 by default)
//   fence L X0 Y0 X1 Y1 [STYLE] a fence run (style 2 by default)
//   diagonal L X Y up|down [STYLE [FLOOR FLOOR]]
//                               up: corner (0, 1) to (1, 0); down: (0, 0)
//                               to (1, 1); the floors are the halves' codes,
//                               the -x half first
//
// A wall on the lot's +x or +y side has no tile beyond it to keep its style,
// so it reads back as style 0.
#pragma once

#include "simulation/world/grid/TileDataSet.h"

#include <memory>
#include <string>

namespace lottext
{

// The tile data the text describes, or null with a message naming the line.
std::shared_ptr<TileDataSet> Build(const std::string& text, std::string& error);

} // namespace lottext
