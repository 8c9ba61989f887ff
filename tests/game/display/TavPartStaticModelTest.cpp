// The game's form of a person model's part: the level's model instance,
// holding a private copy of its model and the skin put on it.
#include "game/display/TavPartStaticModel.h"
#include "tests/appearance/model/PersonFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace persontest;

class GamePartModel : public PersonDisc
{
protected:
    void SetUp() override
    {
        PersonDisc::SetUp();
        InstallTavPartStaticModels();
    }
};

TEST_F(GamePartModel, PartsDrawThroughTheLevelsInstanceWithTheirOwnModel)
{
    std::unique_ptr<TavPartInstance> instance(CreateTavPartInstance());
    auto* part = dynamic_cast<TavPartStaticModel*>(instance.get());
    ASSERT_NE(part, nullptr);
    part->SetModel(kShirtTorso);
    ASSERT_NE(part->GetModel(), nullptr);
    EXPECT_EQ(part->GetModel()->GetResId(), kShirtTorso);
    EXPECT_FALSE(_modelman.IsLoaded(kShirtTorso));
    // A second part of the same id loads its own copy.
    std::unique_ptr<TavPartInstance> other(CreateTavPartInstance());
    other->SetModel(kShirtTorso);
    ASSERT_NE(other->GetModel(), nullptr);
    EXPECT_NE(other->GetModel(), part->GetModel());
    other->SetModel(0);
    EXPECT_EQ(other->GetModel(), nullptr);
}

} // namespace
