#include "tests/anim/person/PrimitiveFixture.h"

#include "simulation/base/chunk/PropRefRow.h"
#include "simulation/objects/object/cXObject.h"

#include <cmath>

namespace
{

using animpersontest::Animate;
using animpersontest::AnimSpec;
using animpersontest::Id;

// A prop reference row (default id, adult id, flag byte) in a table image
// of its own; the row sits past the image's first word, as rows do.
class PropRow
{
public:
    PropRow(unsigned int id, unsigned int adultId, unsigned char flags)
    {
        auto put = [this](unsigned int value) {
            for (int shift = 24; shift >= 0; shift -= 8)
                mBytes.push_back(static_cast<unsigned char>(value >> shift));
        };
        put(0);
        put(id);
        put(adultId);
        mBytes.push_back(flags);
        mBytes.resize(16, 0);
        mImage.Set(mBytes.data(), static_cast<unsigned int>(mBytes.size()));
    }
    PropRow(const PropRow&) = delete;
    PropRow& operator=(const PropRow&) = delete;
    PropRef Ref() const { return PropRef(&mImage, 4); }

private:
    std::vector<unsigned char> mBytes;
    EQImage mImage;
};

class PropsAndCarry : public animpersontest::Primitives
{
protected:
    std::vector<AnimSpec> Animations() override
    {
        return {{"carry", 30, true, {}}, {"sit", 30, false, {}}, {"hold_plate", 30, true, {}}};
    }
    void SetUp() override
    {
        Primitives::SetUp();
        Table(GlobalSkillTables::kGlobal, {{1, Id("sit")}, {2, Id("hold_plate")}});
        Table(GlobalSkillTables::kStandardShared, {{38, Id("carry")}});
        for (const char* name : {"carry", "sit", "hold_plate"})
            Hold(name);
    }
    float CarryIntensity() const { return controller->GetTrackIntensity(SAnimator2::kCarryTrack); }
    bool CarrySuspended() const
    {
        const EACTrack* track = controller->GetTrackFromFlag(SAnimator2::kCarryTrack);
        return track && (track->m_flags & kTrackSuspended);
    }
};

TEST_F(PropsAndCarry, ThePropOfTheSuitIsTheAdultsOneWhenItNamesOne)
{
    const struct
    {
        const char* name;
        unsigned int id;
        unsigned int adultId;
        unsigned char flags;
        unsigned int worn;
    } cases[] = {
        {"an adult's own model", 10, 20, 1, 20},
        {"no adult model", 10, 0, 0, 10},
    };
    for (const auto& c : cases)
    {
        PropRow row(c.id, c.adultId, c.flags);
        EXPECT_EQ(PropRefRow(row.Ref()).GetCorrectID(true), c.worn) << c.name;
        EXPECT_EQ(PropRefRow(row.Ref()).GetCorrectID(false), c.id) << c.name;
        EXPECT_EQ(PropRefRow(row.Ref()).GetFlags(), c.flags) << c.name;
    }
}

TEST_F(PropsAndCarry, DressingAWornPropReplacesIt)
{
    person->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, Neighbor::kAdult);
    PropRow mask(Id("sleep_mask"), 0, 1);
    const PropRef prop = mask.Ref();
    EXPECT_TRUE(animator->Dress(&prop));
    EXPECT_TRUE(animator->Dress(&prop));
    ASSERT_EQ(animator->GetProps().size(), 1u);
    EXPECT_EQ(animator->GetProps()[0]->modelId, Id("sleep_mask"));
    EXPECT_EQ(animator->GetProps()[0]->drawFlag, 1);
    PropRow hat(Id("chef_hat"), 0, 0);
    const PropRef other = hat.Ref();
    EXPECT_TRUE(animator->Dress(&other));
    EXPECT_EQ(animator->GetProps().size(), 2u);
    animator->Undress(&prop);
    ASSERT_EQ(animator->GetProps().size(), 1u);
    EXPECT_EQ(animator->getIndexOfPropID(Id("chef_hat")), 0);
    EXPECT_EQ(animator->getIndexOfPropID(Id("sleep_mask")), -1);
    PropRow none(0, 0, 0);
    const PropRef empty = none.Ref();
    EXPECT_FALSE(animator->Dress(&empty));
    EXPECT_TRUE(animator->PreloadDress(&empty));
}

TEST_F(PropsAndCarry, AnOverridingAnimationHoldsTheCarryTrackAndTurningItOffBlendsItBack)
{
    cXObject* plate = Add();
    person->GetObjectSlot(0)->occupant = plate->GetID();
    animator->startCarry();
    Frame();
    ASSERT_TRUE(animator->GetFlags() & SAnimator2::kCarryPlaying);
    ASSERT_FLOAT_EQ(CarryIntensity(), 1.0f);
    EXPECT_EQ(animator->GetCarriedObjectId(), plate->GetID());

    Preload("sit");
    Animate sit;
    sit.index = 1;
    sit.byte3 = 0; // behaviour 3: bits 0 and 4 of byte 5
    sit.flags = 0x1 | 0x10;
    ASSERT_EQ(Tick(sit), 2);
    Frame();
    EXPECT_TRUE(animator->GetFlags() & SAnimator2::kCarrySuspended);
    EXPECT_FLOAT_EQ(CarryIntensity(), 0.0001f);
    EXPECT_TRUE(CarrySuspended());

    animator->TurnOffAnim();
    EXPECT_FALSE(animator->GetFlags() & SAnimator2::kCarrySuspended);
    EXPECT_FALSE(CarrySuspended());
    // Back to 1 over 0.2 s: on its way after one 0.1 s frame, there after
    // a few more.
    Frame();
    EXPECT_GT(CarryIntensity(), 0.0001f);
    EXPECT_LT(CarryIntensity(), 1.0f);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(CarryIntensity(), 1.0f);

    // The slot empties: the carry ends by itself.
    person->GetObjectSlot(0)->occupant = 0;
    Frame();
    EXPECT_FALSE(animator->GetFlags() & SAnimator2::kCarryPlaying);
    EXPECT_EQ(animator->GetCarriedObjectId(), 0);
}

TEST_F(PropsAndCarry, TheCarryTrackIsKeptToTheArms)
{
    cXObject* plate = Add();
    person->GetObjectSlot(0)->occupant = plate->GetID();
    animator->startCarry();
    const EACTrack* track = controller->GetTrackFromFlag(SAnimator2::kCarryTrack);
    ASSERT_NE(track, nullptr);
    for (int node : {0, 13, 19, 52, 58, 64})
        EXPECT_EQ(track->Factor(node), 0.0f) << node;
    for (int node : {53, 57})
        EXPECT_EQ(track->Factor(node), 1.0f) << node;
    person->GetObjectSlot(0)->occupant = 0;
}

TEST_F(PropsAndCarry, AChildPlaysCarryAnimationsButNeverStartsTheCarryTrackItself)
{
    cXPerson* child = Spawned(61, Neighbor::kChild, 0);
    SAnimator2* childAnimator = Animator(child);
    ASSERT_NE(dynamic_cast<ChildAnimator*>(childAnimator), nullptr);
    cXObject* plate = Add();
    child->GetObjectSlot(0)->occupant = plate->GetID();
    Animate hold;
    hold.index = 2;
    hold.flags = 0x10; // behaviour 2
    const XPrimParam bytes = hold.Bytes();
    const AnimateNewParam param(bytes);
    // The animation is served by the frame after the child asks for it.
    int code = 2;
    for (int i = 0; i < 4 && code == 2; ++i)
    {
        code = childAnimator->TryAnimate(&frame, &param);
        _pResLoader->FlushCommandQueue();
        childAnimator->Update();
    }
    EXPECT_EQ(code, 1);
    EACTrack* track = childAnimator->GetAnimController()->GetTrackFromFlag(SAnimator2::kCarryTrack);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->m_animId, Id("hold_plate"));
    EXPECT_TRUE(childAnimator->GetFlags() & SAnimator2::kCarryBehaviourOn);
    const unsigned int flags = childAnimator->GetFlags();
    childAnimator->startCarry();
    EXPECT_EQ(childAnimator->GetFlags(), flags);
    EXPECT_EQ(childAnimator->GetCarriedObjectId(), 0);
    EXPECT_EQ(track->m_animId, Id("hold_plate"));
    child->GetObjectSlot(0)->occupant = 0;
}

} // namespace
