// The level language: the world outside the lots described as text, built
// with the level's own classes and written in both of its forms.
//
//   file-version N                       (52 when not given)
//   skydome MODEL SUBMODEL X Y Z RADIUS [OPTIONS]
//   piece MODEL SUBMODEL X Y Z RADIUS [OPTIONS]   a static sub-model
//   model MODEL X Y Z [OPTIONS]                   a whole model at a place
//   light ambient R G B INTENSITY [OPTIONS]
//   light directional R G B INTENSITY DX DY DZ [OPTIONS]
//   light point R G B INTENSITY X Y Z START END [OPTIONS]
//                                        (the stream form only: the disc
//                                        refuses a level with lights, whose
//                                        file form keeps none of these)
//   special N                            the instances after the skydomes
//                                        that the generic passes skip
//   midlot X Y Z RX RY RZ SX SY SZ [character NAME] [animation NAME]
//          [radius R] [extra F] [priority P] [type T]
//   level LOW HIGH LOWSET HIGHSET        a progression level of the mid-lot
//                                        object above ('-' for none)
//   mask XOFFSET YOFFSET XSIZE YSIZE     then one "row BITS" line per row
//
// OPTIONS: "fade", "raycast", "listb" (the lists the instance also joins)
// and "update KEY" (its key in the update tree). Names become resource ids.
// Skydomes are placed first in the instance array, whatever their line.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <vector>

#include <string>

namespace tavsdisc
{

struct LevelImage
{
    // What the disc holds ("levels"): the resource body Load reads.
    Bytes fileForm;
    // The stream form the level's Write makes.
    Bytes streamForm;
    // The lines of the light statements: the file form keeps a light's
    // instance record alone, so what such a line gives (place, colour,
    // intensity, falloff) comes back as the light's defaults from the disc.
    std::vector<int> lightLines;
};

bool CompileLevelText(const std::string& text, LevelImage& image, std::string& error);

} // namespace tavsdisc
