// The object-database compiler: readable object sources to the compact table
// image of "allobjects.odf", one "ResFile" record per object file, through
// the table compiler.
//
// Source form (every list optional; ids are the pieces' resource ids, and
// each list is sorted by id here, as the readers' searches expect):
//   { "objects": [ {
//       "name": "objects/chair",           the object file's name (its identity is its hash)
//       "treeSet": "chair",                name of its tree-set resource
//       "characterRow": "Chair",
//       "semiGlobal": "objects/shared",       the file whose semi-global trees it shares
//       "definitions": [ {"id": 1, "guid": 3735928559, "type": 8, "group": 1,
//           "subIndex": [x, y] or -1 (the master), "price": 120, "attributeCount": 4,
//           "footprint": 0, "flags": 2, "extension": "pool edge",
//           "fields": {"98": 5}} ],           any other 16-bit field by byte offset
//           (other names: stackSize treeTable leadValue skip slotResource style height
//            initialDepreciation dailyDepreciation noDepreciation depreciationLimit
//            singleton subTileKey staticAttributeCount lead arraySize tileWidth
//            buildModeType typeAttributeCount catalogType, and colourParent: the
//            plain kind's GUID, for a coloured variant)
//       "treeTables": [ {"id": 1, "prefixCheckTree": 0, "entries": [
//           {"index": 0, "checkTree": 4097, "actionTree": 4096, "orderIndex": 0,
//            "flags": ["visitors", "teens", ...] or a number,
//            "attenuation": "custom" | "none" | "low" | "moderate" | "high" or a number,
//            "customAttenuation": 0.5, "autonomyThreshold": 50, "joinIndex": -1,
//            "name": "text key", "activation": {"x": 1, "y": 2, "extents": [a, b, c, d]},
//            "ads": [ {"motive": 3, "personality": 0, "min": 10, "range": 20} ] } ] } ],
//       "slots": [ {"id": 1, "slots": [ {"type": "routing", "x": 0.5, "flags": 1, ...} ]} ],
//       "functionTables": [ {"id": 1, "trees": {"0": 4096}, "checkTrees": {"0": 4097}} ],
//       "constants": [ {"id": 1, "values": [3, -2]} ],
//       "stringSets": [ {"id": 1, "strings": ["one", "two"]} ],
//       "locStringSets": [ {"id": 1, "strings": ["text key"]} ],
//       "sounds": [ {"id": 1, "sound": "name" or a number} ],
//       "propTables": [ {"id": 1, "props": ["prop name"]} ],
//       "catalog": [ {"id": 1, "name": "text key", "description": "text key", "shortName": "text key"} ],
//       "floatConstants": [ {"id": 1, "constants": [ {"name": "Speed", "value": 2.5} ]} ],
//       "animTables": [ {"id": 1, "anims": ["animation name" or a resource id]} ] } ],
//     "props": [ {"name": "prop name", "id": 7} ],
//     "extensions": [ {"name": "pool edge", "pool": 1} ] }     definition extension records
//       (other fields: "animDefs": [ {"model": "shell_0" or a resource id, "effect", "animation",
//        "searchShader", "shader" likewise, "light": 1, "state": -1} ], "levelHeights": [0.0, 3.0],
//        "wallMounted": 1, "counterTop": 1, "sink": 1, "multiTilePart": 1, "character": "skeleton")
// Slot fields and their defaults are those of a slot descriptor; "type" is
// "object", "sprite", "routing" or a number.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <cstdint>
#include <map>
#include <string>

namespace tavsdisc
{

// The table compiler's source for an object source.
bool ObjectSourceToTables(const std::string& source, std::string& tables, std::string& error);
bool CompileObjectDatabase(const std::string& source, Bytes& image, std::string& error);
// The GUID of each object's first definition, by the object's name.
bool ListObjectGuids(const std::string& source, std::map<std::string, std::uint32_t>& guids, std::string& error);

} // namespace tavsdisc
