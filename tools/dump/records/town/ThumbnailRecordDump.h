// The 'thmb' record of an object type's thumbnail: written with the game's
// own streaming, and described the way the game reads it.
#pragma once

#include <string>
#include <vector>

struct SelectorThumbnail;

// The record of a picture (none: a type without thumbnail) at a version.
std::vector<unsigned char> WriteThumbnailRecord(const SelectorThumbnail* picture, int version);

// One line per fact. `passes`, when given, says whether the game reads the
// whole record.
std::string DescribeThumbnailRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);
