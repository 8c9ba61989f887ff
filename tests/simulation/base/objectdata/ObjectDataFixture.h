// The object database the object-data tests share: a chair with one record
// of every kind, and a lamp with none.
#pragma once

#include "tests/simulation/base/chunk/FakeResFile.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/base/objectdata/ObjectDataObjDefinition.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/tree/TreeTable.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"

#include <gtest/gtest.h>

#include <string>

namespace objdata
{

using objtest::ObjectDb;

// The tests depend on these exact numbers. Sounds are listed as 3 and then 1, yet index 1 finds id
// 1, so the listing order is not the lookup order. Function table slot 35 is the last valid one.
// Constants 4 has no values and still counts as a record, which lets index 2 find it.
inline const char* const kObjects = R"({
  "props": [{"name": "hat", "id": 7}, {"name": "wig", "id": 9}],
  "objects": [
    {"name": "objects/chair", "treeSet": "chairtrees", "characterRow": "Chair",
     "definitions": [{"id": 5}, {"id": 2}],
     "treeTables": [
       {"id": 1, "prefixCheckTree": 300, "entries": [
         {"index": 9, "checkTree": 11, "actionTree": 12, "orderIndex": 2,
          "flags": ["visitors", "teens", "elders"], "attenuation": "custom", "customAttenuation": 0.5,
          "autonomyThreshold": 100, "joinIndex": 3, "name": "Sit",
          "activation": {"x": 3, "y": 4, "extents": [1, 2, 3, 63]},
          "ads": [{"motive": 3, "personality": 1, "min": 30000, "range": 10000},
                  {"motive": 3, "min": 5, "range": 6}, {"motive": 0, "min": 1}, {"motive": 4}]},
         {"index": 2, "checkTree": 11, "actionTree": 13, "orderIndex": 0, "flags": ["notAdults"],
          "attenuation": "high", "autonomyThreshold": 99},
         {"index": 5, "checkTree": 14, "actionTree": 15, "orderIndex": 1, "attenuation": 65539,
          "autonomyThreshold": -1, "ads": [{"motive": 4}]}]},
       {"id": 3}],
     "functionTables": [{"id": 1, "trees": {"0": 4096, "35": 4100}, "checkTrees": {"1": 4097}}],
     "constants": [{"id": 2, "values": [3, -2, 32767]}, {"id": 4}],
     "stringSets": [{"id": 1, "strings": ["one", "two"]}],
     "locStringSets": [{"id": 1, "strings": ["Hello"]}],
     "sounds": [{"id": 3, "sound": "bell"}, {"id": 1, "sound": 1234}],
     "propTables": [{"id": 1, "props": ["hat", "wig"]}]},
    {"name": "objects/lamp"}]})";

// The ids are made from the names, so the spelling has to match the entries in kObjects exactly.
inline const unsigned int kChair = ObjectDb::Id("objects/chair");
inline const unsigned int kLamp = ObjectDb::Id("objects/lamp");

// Copies the units one by one up to the closing zero. A null pointer gives an empty string, so a
// missing text shows as a failed comparison and not as a crash.
inline std::u16string Text16(const unsigned short* text)
{
    std::u16string out;
    while (text && *text)
        out.push_back(static_cast<char16_t>(*text++));
    return out;
}

// The caller must pair T with the right interface id, because the pointer goes through void and
// the compiler cannot check it. A failure is only recorded, as gtest's ASSERT macros cannot be
// used in a function that returns a value, and the caller then gets the holder as it is.
template <typename T>
ConsoleAutoRefCount<T> Create(unsigned int iid, unsigned int file)
{
    ConsoleAutoRefCount<T> holder;
    EXPECT_TRUE(GetSmartDataFactory()->CreateObject(iid, file, holder.AsPPVoidParam())) << std::hex << iid;
    return holder;
}

} // namespace objdata
