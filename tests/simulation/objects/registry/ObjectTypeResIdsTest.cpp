// The model data sets a lot's objects use: each kind's data set once, and
// nothing for a kind without a display record.
#include "simulation/objects/registry/ObjectTypeResIds.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

TEST(ObjectTypeResIds, KindsSharingAModelAddItOnceAndKindsWithoutADisplayRecordNothing)
{
    // Guids 70 and 71 reach the model "sofa" through the shared extension "look". Guid 72 names no
    // extension, so it is the kind without a display record.
    objtest::ObjectDb db(R"({"extensions": [{"name": "look", "animDefs": [{"model": "sofa"}]}],
        "objects": [{"name": "sofa", "definitions": [{"id": 1, "guid": 70, "extension": "look"},
                                                     {"id": 2, "guid": 71, "extension": "look"},
                                                     {"id": 3, "guid": 72}]}]})");
    const ResFile* sofa = nullptr;
    for (unsigned int i = 0; i < db.Database().GetFileCount(); ++i)
        if (std::strcmp(db.Database().GetRecord(i).GetName(), "sofa") == 0)
            sofa = &db.Database().GetRecord(i);
    ASSERT_NE(sofa, nullptr);
    ObjSelector kinds[3];
    for (int i = 0; i < 3; ++i)
    {
        kinds[i].SetDefinition(sofa->Definitions()[static_cast<unsigned int>(i)]);
        kinds[i].mRecord = *sofa;
    }
    std::vector<unsigned int> list;
    // A null selector and the kind without a record are tried first, while the list is still
    // empty, so an entry added by either cannot hide behind the sofa's.
    collectResInfoForSel(nullptr, list);
    collectResInfoForSel(&kinds[2], list);
    EXPECT_TRUE(list.empty());
    collectResInfoForSel(&kinds[0], list);
    collectResInfoForSel(&kinds[1], list);
    // The whole list is compared, not just searched: kinds 70 and 71 give the same id, so a second
    // copy would make it two long and fail here.
    EXPECT_EQ(list, std::vector<unsigned int>{EResourceManager::CalcId("sofa", true)});
    EXPECT_TRUE(isResInList(list, EResourceManager::CalcId("sofa", true)));
    EXPECT_FALSE(isResInList(list, 0));
}

} // namespace
