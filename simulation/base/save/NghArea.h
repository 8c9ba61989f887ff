// A whole neighbourhood area as one file holds it: a save on the flash
// (most significant byte first, always the current layout) or a default
// neighbourhood file on the disc (least significant byte first, either
// layout). The game and the inspector judge a file by these rules alone, so
// that what one refuses the other refuses too, for the same reason.
#pragma once

#include "simulation/base/save/NghLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct NghAreaForm
{
    const NghLayout* layout = &s_nghLayout17;
    bool bigEndian = true; // a save; false: a default neighbourhood file
};

// The kind of section each packed section of the layout holds.
std::uint32_t NghExpectedKind(unsigned section);
// "host", "both", "thumbnail", "house", "options", "marker".
const char* NghSectionName(unsigned section);

// A save is the current layout's area, byte for byte: a file one byte short
// or long was cut or added to.
bool NghCheckSaveLength(std::uint64_t length, std::string& error);
// Whether the valid-save marker stands at the older layout's place or, failing
// that, at the current one's; without it the save was never completed.
bool NghSaveIsMarkedValid(const unsigned char* area, std::size_t size);

// A default file's layout: its host header (at the older layout's place for
// a file no longer than that layout's area, else at the current one's)
// names the version; 16 and 17 are read, anything else is refused.
bool NghDefaultFileLayout(const unsigned char* area, std::size_t size, const NghLayout*& layout, std::string& error);

// The form of a file's bytes: a default file when the host header at its
// place reads as one in the disc's byte order and not in the save's, else a
// save.
NghAreaForm NghFormOf(const unsigned char* area, std::size_t size);

// Unpacks the packed subsection the iterator stands at and checks that it is
// the kind its place holds. On failure `reason` says what was wrong, with
// the numbers.
bool NghCheckSubSection(const NghAreaForm& form, const NghSubSectionIterator& at, const unsigned char* area,
                        std::size_t size, NghUnpackedSection& out, std::string& reason);
// "house 0 at byte 446464 (890880 bytes)": a subsection and its place.
std::string NghPlaceOf(const NghSubSectionIterator& at);

// Every rule of a save: its length, its marker and each packed subsection.
// False with the first failure's reason.
bool NghCheckSave(const unsigned char* area, std::size_t size, std::string& error);
