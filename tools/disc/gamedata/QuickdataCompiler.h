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
// Field types: "i32", "u32", "f32", "string" (a text of the main image),
// "symbol" (a name stored as its resource id, the name hash),
// "text" (an object of one text per language, laid out in every language part
// at the same offset), "row:TABLE" (the name of a row of TABLE, or null),
// "vector:ELEMENT" (an array; ELEMENT is one of the above but "text", or
// "u16" or "u8" packed two or one bytes an element) take 4 bytes; "i16" and
// "u16" take 2, "i8" and "u8" one. A field sits at its
// "offset" (aligned to its width) or, without one, at 4 bytes a field in
// order. "vector:record:NAME" is an array of records laid out inline, each of
// the layout NAME of the top-level list
//   "records": [ {"name": "Ad", "size": 12, "fields": [...]} ]
// whose fields take the same types (records may hold vectors of records).
// Tables and rows are sorted by name, as lookups expect.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <string>
#include <vector>

namespace tavsdisc
{

// Compiles the source text into a quick-data payload.
bool CompileQuickdata(const std::string& source, Bytes& payload, std::string& error);
// The names of the source's language parts ("languages"), in the order of
// the parts the payload holds.
bool ReadQuickdataLanguages(const std::string& source, std::vector<std::string>& languages, std::string& error);
// Compiles the source text into a compact table image (the data of a binary
// resource): the tables at offset 16, pointers relative to the image's start,
// the compact fix-up list at the end. Languages are refused.
bool CompileCompactTables(const std::string& source, Bytes& image, std::string& error);

} // namespace tavsdisc
