// An appearance record as a user-made person's entry of the save writes it
// (marker first), described readably: names, species, colours, morph values
// and the five outfits, each body part's clothing set by name when the
// tav-making database is at hand.
#pragma once

#include <string>
#include <vector>

// A new record of a species as the game writes it.
std::vector<unsigned char> WriteAppearanceRecord(int species);

class MakTavDescription;
// A record's names, flags, species, colours, morphs and dress sets, one
// field group a line; the first line continues the caller's.
std::string DescribeAppearanceFields(const MakTavDescription& record);

// `passes`, when given, says whether the record reads whole.
std::string DescribeAppearanceRecord(const std::vector<unsigned char>& record, bool* passes = nullptr);
