// Printers of the animation and note-track resources, read by the game's own
// readers; the text comes back so that tests read what the program prints.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Finds the note-track file of an id; false when there is none.
using NoteTrackLookup = std::function<bool(unsigned int id, std::vector<unsigned char>& out)>;

// The header, the definition, each node's channels (constant, or keyed with
// its key count, widths and decoded keys) and, when `notes` finds the
// animation's note track, its notes. False, with the reason as the text's
// last line, for a file the reader refuses.
bool DescribeAnim(const std::vector<unsigned char>& bytes, const NoteTrackLookup& notes, std::string& text);
bool DescribeNoteTracks(const std::vector<unsigned char>& bytes, std::string& text);
