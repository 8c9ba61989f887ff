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
        return {
            {"carry", 30, true, {}}, {"sit", 30, false, {}}, {"hold_plate", 30, true, {}}, {"carry_far", 30, true, {}}};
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

// A carry that ends in the frame its animation was asked for gives the
// request back, whether or not the loader has got to it yet, and holds
// nothing afterwards.
TEST_F(PropsAndCarry, ACarryEndedBeforeItsAnimationIsServedHoldsNothing)
{
    Table(GlobalSkillTables::kStandardShared, {{38, Id("carry_far")}});
    cXObject* plate = Add();
    for (bool loaderDone : {false, true})
    {
        person->GetObjectSlot(0)->occupant = plate->GetID();
        animator->startCarry();
        ASSERT_FALSE(animator->GetFlags() & SAnimator2::kCarryPlaying) << loaderDone;
        if (loaderDone)
        {
            _pResLoader->FlushCommandQueue();
            ASSERT_TRUE(_animman.IsLoaded(Id("carry_far")));
        }
        person->GetObjectSlot(0)->occupant = 0;
        animator->stopCarry();
        _pResLoader->DrainFrame();
        EXPECT_FALSE(_animman.IsLoaded(Id("carry_far"))) << loaderDone;
        EXPECT_NE(controller->GetTrackAnimId(SAnimator2::kCarryTrack), Id("carry_far")) << loaderDone;
    }
}

// An animator that goes, or starts over, while its carry animation is on
// its way gives the request back: nothing keeps the animation loaded.
TEST_F(PropsAndCarry, AnAnimatorGoneOrStartedOverWhileItsCarryLoadsHoldsNothing)
{
    Table(GlobalSkillTables::kStandardShared, {{38, Id("carry_far")}});
    cXObject* plate = Add();
    person->GetObjectSlot(0)->occupant = plate->GetID();
    for (bool destroyed : {true, false})
    {
        for (bool loaderDone : {false, true})
        {
            SAnimator2* carrier = animator;
            if (destroyed)
            {
                carrier = dynamic_cast<SAnimator2*>(AnimatorFactory::GetSingleton()->CreateAnimator(0));
                ASSERT_NE(carrier, nullptr);
                carrier->Initialize(person);
            }
            carrier->startCarry();
            ASSERT_TRUE(carrier->GetCarryAnimState() & SAnimator2::kCarryLoadPending);
            if (loaderDone)
            {
                _pResLoader->FlushCommandQueue();
                ASSERT_TRUE(_animman.IsLoaded(Id("carry_far")));
            }
            if (destroyed)
                delete carrier;
            else
            {
                carrier->Initialize(person);
                EXPECT_EQ(carrier->GetCarryAnimState(), 0u);
            }
            _pResLoader->DrainFrame();
            EXPECT_FALSE(_animman.IsLoaded(Id("carry_far"))) << destroyed << loaderDone;
        }
    }
    person->GetObjectSlot(0)->occupant = 0;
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
        _pResLoader->DrainFrame();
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

namespace
{

// A display whose model is being rebuilt: props are not drawn meanwhile.
class RebuildingTav : public animpersontest::FakeTav
{
public:
    bool HasQueuedOperation() const override { return queued; }
    bool queued = true;
};

TEST_F(PropsAndCarry, PropsGoToTheRendererByTheirDrawFlagOnceTheirModelsAreThere)
{
    animator->AddProp(Id("sleep_mask"), true);
    animator->AddProp(Id("chef_hat"), false);
    // The test disc holds no models: a prop's model stays unknown and the
    // prop is not drawn.
    animator->DrawProps(nullptr, false, nullptr);
    EXPECT_TRUE(services.drawn.empty());
    EXPECT_FALSE(animator->PropsHaveAlpha());

    // Stand-ins for the models once they have arrived; the renderer is the
    // only one that looks at them.
    alignas(8) static unsigned char mask[8];
    alignas(8) static unsigned char hat[8];
    ERModel* maskModel = reinterpret_cast<ERModel*>(mask);
    ERModel* hatModel = reinterpret_cast<ERModel*>(hat);
    animator->GetProps()[0]->model = maskModel;
    animator->GetProps()[1]->model = hatModel;
    using Drawn = animpersontest::RecordedServices::DrawnProp;
    const struct
    {
        const char* name;
        void (*draw)(SAnimator2*);
        std::vector<Drawn> drawn;
    } cases[] = {
        {"every prop",
         [](SAnimator2* a) { a->DrawProps(nullptr, false, nullptr); },
         {{maskModel, 1, false}, {hatModel, 0, false}}},
        {"only the flagged ones", [](SAnimator2* a) { a->DrawProps(nullptr, true, nullptr); }, {{maskModel, 1, false}}},
        {"the shadows of the flagged ones", [](SAnimator2* a) { a->DrawPropsShadow(nullptr); }, {{maskModel, 1, true}}},
    };
    for (const auto& c : cases)
    {
        services.drawn.clear();
        c.draw(animator);
        EXPECT_EQ(services.drawn, c.drawn) << c.name;
    }

    services.alpha.insert(hatModel);
    EXPECT_TRUE(animator->PropsHaveAlpha());

    // While the display rebuilds the person's model, nothing is drawn.
    RebuildingTav rebuilding;
    services.display = &rebuilding;
    services.drawn.clear();
    animator->DrawProps(nullptr, false, nullptr);
    animator->DrawPropsShadow(nullptr);
    EXPECT_TRUE(services.drawn.empty());
    services.display = nullptr;
    // The stand-ins are no models to give back.
    for (EPropItem* item : animator->GetProps())
        item->model = nullptr;
}

TEST_F(PropsAndCarry, SlotsAndBonesReadTheNodesOfTheirBoneSlots)
{
    const int rightArm = 3;
    animator->SetBoneIndex(0, rightArm);
    animator->SetBoneIndex(1, 99);
    Frame();
    EMat4 expected;
    controller->CalcNodeOrient(rightArm, expected);
    EMat4 orient;
    ASSERT_TRUE(animator->GetSlotOrient(orient, 0));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(orient.m[r][c], expected.m[r][c]) << r << c;
    EVec3 position;
    ASSERT_TRUE(animator->GetBonePos(0, position));
    const EVec3 arm = controller->CalcNodePos(rightArm);
    EXPECT_FLOAT_EQ(position.x, arm.x);
    EXPECT_FLOAT_EQ(position.y, arm.y);
    EXPECT_FLOAT_EQ(position.z, arm.z);

    // Slot 2 is the root's orientation turned a quarter back about X.
    controller->CalcNodeOrient(0, expected);
    expected.PostRotateX(-1.5707964f);
    ASSERT_TRUE(animator->GetSlotOrient(orient, 2));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(orient.m[r][c], expected.m[r][c], 1e-6f) << r << c;

    // A bone slot beyond the skeleton, or a slot or bone with no meaning,
    // leaves the answer as it was.
    const struct
    {
        const char* name;
        unsigned int slot;
    } slots[] = {{"a node beyond the skeleton", 1}, {"slot 3", 3}, {"slot 255", 255}};
    for (const auto& s : slots)
    {
        EMat4 untouched;
        untouched.m[0][0] = 42.0f;
        EXPECT_FALSE(animator->GetSlotOrient(untouched, s.slot)) << s.name;
        EXPECT_EQ(untouched.m[0][0], 42.0f) << s.name;
    }
    for (int bone : {1, 4, -1})
    {
        EVec3 untouched(7.0f, 7.0f, 7.0f);
        EXPECT_FALSE(animator->GetBonePos(bone, untouched)) << bone;
        EXPECT_EQ(untouched.x, 7.0f) << bone;
    }
}

} // namespace
