// A trait list's record (a description record's traits, or the trait block
// of older person records), written and read by the list's own streaming,
// described readably.
#pragma once

#include <string>
#include <vector>

// The record of a list holding the kinds, in order; kinds the list refuses
// (non-traits, unavailable or repeated ones) are left out.
std::vector<unsigned char> WriteTraitRecord(const std::vector<unsigned int>& kinds, int version);

// A trait's kind, its number among the traits and its name when the
// catalogue has one ("0x11000002 trait 2"), or that it is no trait.
std::string DescribeTraitKind(unsigned int kind);

// One line per trait read, with its name when the catalogue has one, and
// the reason when the record is refused. `passes`, when given, says whether
// the list reads the whole record.
std::string DescribeTraitRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);
