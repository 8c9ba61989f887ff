// An object's model and animation count as loaded from the frame's drain on,
// never from the moment the loader's thread finishes them: an object that
// switched state on the loader's finish would play out differently from run
// to run of one seed.
#include "presentation/objects/ITavsObjectModel.h"

#include "tests/support/ResourceDisc.h"
#include "tools/disc/DiscWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

class Probe : public ITavsObjectModel
{
public:
    using ITavsObjectModel::IsAnimLoaded;
    using ITavsObjectModel::IsModelLoaded;
};

class ObjectModelLoading : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        StartOnContent(TAVS_CONTENT_DIR);
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        Start(_animman, "animations");
    }
};

TEST_F(ObjectModelLoading, AModelAndAnAnimationCountAsLoadedOnlyFromTheDrainAfterTheirArrival)
{
    const unsigned int model = tavsdisc::ResourceId("OBJ_LAMP");
    const unsigned int anim = tavsdisc::ResourceId("tv_screen_on");
    {
        Probe probe;
        EXPECT_TRUE(probe.IsModelLoaded(0));
        EXPECT_TRUE(probe.IsAnimLoaded(0));
        _modelman.AddRefAsync(model);
        _animman.AddRefAsync(anim);
        EXPECT_FALSE(probe.IsModelLoaded(model));
        EXPECT_FALSE(probe.IsAnimLoaded(anim));
        // Arrived, in the same frame: still not loaded for the object.
        _resLoader.FlushCommandQueue();
        ASSERT_TRUE(_modelman.IsLoaded(model));
        ASSERT_TRUE(_animman.IsLoaded(anim));
        EXPECT_FALSE(probe.IsModelLoaded(model)) << "arrived within the frame";
        EXPECT_FALSE(probe.IsAnimLoaded(anim)) << "arrived within the frame";
        _resLoader.DrainFrame();
        EXPECT_TRUE(probe.IsModelLoaded(model));
        EXPECT_TRUE(probe.IsAnimLoaded(anim));
    }
    _modelman.DelRef(model, kDelRefDefault);
    _animman.DelRef(anim, kDelRefDefault);
}

// The floor lamp shines from its shade: a light at its foot would meet the
// floor edge-on and leave it dark however near.
TEST_F(ObjectModelLoading, TheFloorLampShinesFromItsShade)
{
    const unsigned int id = tavsdisc::ResourceId("OBJ_LAMP");
    ERModel* model = static_cast<ERModel*>(EStorable::DynamicCast(_modelman.AddRef(id), gpTypeInfo_ERModel));
    ASSERT_NE(model, nullptr);
    ASSERT_GE(std::min(model->GetLightCount(), model->GetLightExCount()), 1);
    const EVec3 place = model->GetLightEx(0).transform.GetRow(3);
    EXPECT_GT(place.z, 1.0f);
    EXPECT_LT(place.z, 1.8f);
    EXPECT_FLOAT_EQ(place.x, 0.0f);
    EXPECT_FLOAT_EQ(place.y, 0.0f);
    _modelman.DelRef(id, kDelRefDefault);
}

} // namespace
