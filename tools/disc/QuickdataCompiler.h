// The table compiler: named data tables from a readable JSON source to the
// quick-data payload (main image, language parts, fix-up lists) and to the
// compact table image of a binary resource.
//
// Source form:
//   {
//     "linkBase": 2164260864,            optional; the address pointers are computed at
//     "languages": ["english", "german"], optional; one language part each
//     "tables": [
//       { "name": "TraitData",
//         "named": true,                  rows have names (default true)
//         "rowSize": 12,                  optional; at least 4 bytes a field
//         "noRows": true,                 optional; the table has no rows area
//         "fields": [ {"name": "id", "type": "i32"}, ... ],
//         "rows": [ {"name": "Brave", "id": 1, ...}, ... ] } ] }
//
// Field types take 4 bytes each, in order: "i32", "u32", "f32", "string" (a
// text of the main image), "text" (an object of one text per language, laid
// out in every language part at the same offset), "row:TABLE" (the name of a
// row of TABLE, or null), "vector:ELEMENT" (an array; ELEMENT is one of the
// above but "text"). Tables and rows are sorted by name, as lookups expect.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <string>

namespace tavsdisc
{

// Compiles the source text into a quick-data payload.
bool CompileQuickdata(const std::string& source, Bytes& payload, std::string& error);
// Compiles the source text into a compact table image (the data of a binary
// resource): the tables at offset 16, pointers relative to the image's start,
// the compact fix-up list at the end. Languages are refused.
bool CompileCompactTables(const std::string& source, Bytes& image, std::string& error);

} // namespace tavsdisc
