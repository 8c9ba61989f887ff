// The movie assembler: a UI movie in a readable text form (".vas") to its
// movie image and constant file.
//
//   # a comment
//   movie version 8 stage 640 480 frame 33      script version, stage, ms a frame
//   shape 1 bounds 0 0 10 10                    characters by index (0 is the root)
//   solid 0xff336699 0 0 10 0 10 10             the last shape's triangles: three
//                                               X Y pairs each, in one colour
//   textured 2 uv 0 0 1 1 0 0 10 0 10 10        or from image 2's texture
//   image 2 texture 0                           its bitmap is "000.tgq"
//   font 3 "Demo Sans" glyphs 1 1               the glyph shapes' indices
//   morph 4 1 1                                 start and end shapes
//   dyntext 5 bounds 0 0 100 20 font 3 size 12 colour 0xffffff align 0
//          multiline 0 wrap 0 text "Hi" var "score"   (all but the index optional)
//   statictext 6 bounds 0 0 100 20 matrix 1 0 0 1 0 0
//   run font 3 x 0 y 0 scale 1 colour 1 1 1 1 0 0 0 0 glyphs 0:200 1:220
//   sprite 7                                    its frames follow, up to "end"
//   frame                                       a new frame of the open movie
//   label "start"
//   place 1 7 name "clip" matrix 1 0 0 1 10 10 cxform 0xffffffff 0 ratio 0
//          clipdepth 0 move                     depth, character (-1 none), options
//   event 0x1 0 {                               a clip event of the last place
//   remove 1
//   colour 0x336699
//   action {                                    a frame's action stream
//   initaction 7 {                              a sprite's init action
//   import 8 "shared" "button"                  character, movie, symbol
//   export 7 "__Packages.Demo"
//
// An action stream runs to its closing "}", an instruction a line:
//   push "a", 1, 2.5, true, undefined, r:2, l:0    strings, integers, floats,
//                                               booleans, registers, lookups
//   definedictionary "x", "y"
//   loop:                                       a label for the branches
//   branchiffalse loop
//   definefunction2 name (r1 x, y) preload 0x2 count 3 {   ("" anonymous)
//   definefunction name (a, b) {
//   try { ... } catch e { ... } finally { ... } (each on lines of its own;
//                                               "catch r:3" catches into a register)
//   with {
//   op 0x17                                     an opcode without an operand by number
// and every other opcode by its mnemonic (kOpcodeNames of
// uiplayer/format/VurLayout.h): "stop", "gotolabel "x"", "pushbyte 3" ...
// The final 0 is added.
//
// Operands are laid out by the alignment rule from the image's start; the
// constants are numbered in the order the player walks the streams. A
// refusal names its line.
#pragma once

#include "tools/disc/ByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavsdisc
{

struct AssembledMovie
{
    std::vector<std::uint8_t> image;
    std::vector<std::uint8_t> constants;
    // The ".geo" entry of its shapes' triangles and images' textures; empty
    // when it has neither.
    std::vector<std::uint8_t> geometry;
};

bool AssembleMovie(const std::string& text, AssembledMovie& movie, std::string& error);

} // namespace tavsdisc
