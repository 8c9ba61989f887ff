// The portrait pose on the species' rig, and the node matrices handed to the
// renderer's context.
#include "appearance/model/CharacterImageMaker.h"
#include "render/context/ERC.h"
#include "tests/appearance/MakAnimDisc.h"

using namespace makanimtest;

namespace
{

class MatrixContext : public ERC
{
public:
    void ModelMatrixList(const EMat4* m, int n) override
    {
        // Keeps the address, not the matrices, so a test can check that the controller's own array
        // was passed. It is valid only while that controller lives.
        matrices = m;
        count = n;
    }
    const EMat4* matrices = nullptr;
    // Starts at -1 to tell a list that was never handed over from an empty one, whose count would
    // be 0.
    int count = -1;
};

class ImagePose : public MakAnimDisc
{
};

TEST_F(ImagePose, ThePoseRunsOnAPortraitControllerOfTheSpeciesRig)
{
    Boot();
    for (int species : {Character::kAdultMale, Character::kChildFemale})
    {
        TavImageMaker maker(nullptr);
        maker.SetSpecies(species);
        MatrixContext rc;
        maker.PoseCharacter(&rc);
        EAnimController& controller = maker.GetAnimController();
        ASSERT_NE(controller.GetCharacter(), nullptr) << species;
        EXPECT_EQ(controller.GetCharacter()->GetResId(), CharacterImageMaker::kSkeletonID[species]);
        EXPECT_EQ(controller.GetMainTrackCount(), 1);
        EXPECT_EQ(controller.GetOverlayTrackCount(), 0);
        EXPECT_EQ(controller.GetTrackAnimId(1), maker.GetPoseAnim());
        EXPECT_EQ(controller.GetLastComputeFrame(), -1);
        EXPECT_EQ(rc.count, 3) << species;
        // The same address, not equal contents: the pose reaches the context without a copy.
        EXPECT_EQ(rc.matrices, controller.GetMatrices());
    }
}

TEST_F(ImagePose, WithoutTheRigNothingIsHandedOn)
{
    Boot();
    TavImageMaker maker(nullptr);
    // No rig is stored under this species' id.
    CharacterImageMaker::kSkeletonID[Character::kElderMale] += 1;
    maker.SetSpecies(Character::kElderMale);
    MatrixContext rc;
    maker.PoseCharacter(&rc);
    // kSkeletonID is static, so the change would carry over into other tests. It is undone before
    // the expectation.
    CharacterImageMaker::kSkeletonID[Character::kElderMale] -= 1;
    // Still the starting value, so ModelMatrixList was not called at all.
    EXPECT_EQ(rc.count, -1);
}

} // namespace
