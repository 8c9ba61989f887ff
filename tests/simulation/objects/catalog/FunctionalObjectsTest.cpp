// Picking the object of a lot that serves a function best, and running the
// tree behind a function of the stack object.
#include "simulation/objects/catalog/FunctionalObjects.h"
#include "tests/simulation/objects/WalkFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace walktest;

// These equal the decimal guids in kKinds, 0x3400 being 13312 and 0x3500 being 13568. The fixture
// looks the selectors up by them, so both places must change together.
enum Guid : unsigned int
{
    kChair = 0x3400,
    kSofa = 0x3500,
};

// A chair serves function 0 (entry 18); a sofa function 4 (entry 22),
// behind a check tree.
const char* kKinds = R"(,
    {"name": "chair", "definitions": [{"id": 1, "guid": 13312}],
     "functionTables": [{"id": 1, "trees": {"18": 4200}}]},
    {"name": "sofa", "definitions": [{"id": 1, "guid": 13568}],
     "functionTables": [{"id": 1, "trees": {"22": 4201, "18": 4201}, "checkTrees": {"22": 4202, "18": 4202}}]})";

// Chair writes its score here, and the search for function 0 must read the same field, or the
// chairs would count as having no score.
constexpr int kScoreField = 31;

// The function goes in as two bytes, high one first: 16 becomes 0 and 16, and -1 becomes -1 and
// 255, which keeps the sign for the negative case.
XPrimParam FindFunction(int function, int lotMode, int owner = 0, int data = 0)
{
    return Bytes({function >> 8, function & 0xFF, lotMode, owner, data});
}

// Here the last two bytes form one number, unlike the separate lot mode and owner of FindFunction:
// flags 0x2 | 0x4 become 0 and 6.
XPrimParam CallFunction(int function, int flags)
{
    return Bytes({function >> 8, function & 0xFF, flags >> 8, flags & 0xFF});
}

class FunctionalObjects : public Town
{
protected:
    FunctionalObjects() : Town(kKinds)
    {
        treetest::TreeSpec returnsTrue;
        // All three trees share this single node, so the sofa's check tree 4202 lets it through
        // until CheckSaysNo is called.
        returnsTrue.nodes = {treetest::Node(26, treetest::T, treetest::F)};
        behavior.Add(4200, returnsTrue);
        behavior.Add(4201, returnsTrue);
        behavior.Add(4202, returnsTrue);
        for (unsigned int guid : {kChair, kSofa})
            catalog.Guid(guid)->mpBehavior = &behavior;
        // Every position answers lot 1, so all objects a test places are on the same lot as the
        // one searching.
        walk.lotAt = [](const EVec3&) { return 1; };
        // The lot starts with one empty list, which must exist because Chair appends to front().
        walk.lots[1] = {{}};
    }
    ~FunctionalObjects() override
    {
        // The behavior member is destroyed before the Town base, so the selectors must let go of
        // it here or they would be left pointing at a dead object.
        for (unsigned int guid : {kChair, kSofa})
            catalog.Guid(guid)->mpBehavior = nullptr;
    }

    // On the lot at the tile, with the score in the chair's score field.
    cXObject* Chair(int x, int y, short score, unsigned int guid = kChair)
    {
        // Placing the object is not enough: the search goes through the lot's list, and the order
        // of the Chair calls is the order in which candidates are met.
        cXObject* chair = Add(guid, x, y);
        chair->SetData(kScoreField, score);
        walk.lots[1].front().push_back(chair);
        return chair;
    }
    // A check tree that answers false.
    void CheckSaysNo()
    {
        treetest::TreeSpec no;
        // Both exits lead to false, so the answer does not depend on what the node itself returns.
        // Adding it under 4202 again replaces the tree from the constructor.
        no.nodes = {treetest::Node(26, treetest::F, treetest::F)};
        behavior.Add(4202, no);
    }

    treetest::TestBehavior behavior;
};

TEST_F(FunctionalObjects, ScoreFallsWithLevelsAndDistance)
{
    cXObject* chair = Chair(5, 7, 60);
    // The tile stays (5, 7), as 5 * 16 + 8 = 88 and 7 * 16 + 8 = 120 are its centre at 16 units a
    // tile. Only the level changes, which brings in the 5 x 1 below.
    chair->SetLocation(FTilePt{5 * 16 + 8, 7 * 16 + 8}, 2);
    // 60 - (5 x 1 + 2) x 3, the distance by the object's approximate root.
    EXPECT_NEAR(me->GetObjectScore(chair, kScoreField, static_cast<ObjEntryPoint>(18)), 39.0f, 0.1f);
    // A score that would fall below 1 is raised to 1; field -1 is 50.
    chair->SetData(kScoreField, 2);
    // 2 - 21 would be -19. The floor is an exact value, so this compares without the tolerance
    // that the approximate distance needs.
    EXPECT_EQ(me->GetObjectScore(chair, kScoreField, static_cast<ObjEntryPoint>(18)), 1.0f);
    EXPECT_NEAR(me->GetObjectScore(chair, -1, static_cast<ObjEntryPoint>(18)), 50.0f - 21.0f, 0.1f);
    // No score, no action tree, damage: unusable.
    chair->SetData(kScoreField, 0);
    // Zero in the field means unusable and stays 0; it is not raised to 1 as a low score is.
    EXPECT_EQ(me->GetObjectScore(chair, kScoreField, static_cast<ObjEntryPoint>(18)), 0.0f);
    // The good score is put back so that only the missing tree for entry 19, and then the damage,
    // can explain a 0.
    chair->SetData(kScoreField, 60);
    EXPECT_EQ(me->GetObjectScore(chair, kScoreField, static_cast<ObjEntryPoint>(19)), 0.0f);
    chair->SetData(25, 1);
    EXPECT_EQ(me->GetObjectScore(chair, kScoreField, static_cast<ObjEntryPoint>(18)), 0.0f);
}

TEST_F(FunctionalObjects, TheBestOfTheLotBecomesTheStackObject)
{
    // The weakest chair comes first and the more distant of the two 40s last, so neither the first
    // nor the last in the list wins by its place alone.
    Chair(9, 5, 20);
    cXObject* best = Chair(6, 5, 40);
    Chair(5, 9, 40);
    frame->stackObject = 0;
    ASSERT_EQ(Run(14, FindFunction(0, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, best->GetID());
}

TEST_F(FunctionalObjects, EqualScoresKeepTheFirstMet)
{
    cXObject* first = Chair(5, 8, 30);
    // A later candidate must score strictly higher to replace the one held, so swapping these two
    // calls would change the result.
    Chair(5, 2, 30);
    frame->stackObject = 0;
    ASSERT_EQ(Run(14, FindFunction(0, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, first->GetID());
}

TEST_F(FunctionalObjects, LowScoresStillBeatNone)
{
    // At 3 points a tile the 2 is used up at once, and the floor of 1 is what still beats having
    // no candidate.
    cXObject* far = Chair(15, 15, 2);
    frame->stackObject = 0;
    ASSERT_EQ(Run(14, FindFunction(0, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, far->GetID());
}

TEST_F(FunctionalObjects, ABurningCandidateIsNeverChosen)
{
    cXObject* burning = Chair(6, 5, 90);
    burning->SetIsBurning(true);
    frame->stackObject = 0;
    EXPECT_EQ(Run(14, FindFunction(0, 1)), TreeTav::kPrimFalse);
    EXPECT_EQ(frame->stackObject, 0);
    // The burning chair stays on the lot with 90 against 10, so it is left out altogether and not
    // merely marked down.
    cXObject* plain = Chair(12, 12, 10);
    ASSERT_EQ(Run(14, FindFunction(0, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, plain->GetID());
}

TEST_F(FunctionalObjects, ACheckTreeThatSaysNoRulesTheCandidateOut)
{
    // The sofa also lists entry 18, behind the same check tree, so it competes with the chair for
    // function 0 and wins while the check says yes.
    Chair(6, 5, 90, kSofa);
    cXObject* chair = Chair(12, 12, 10);
    ASSERT_EQ(Run(14, FindFunction(0, 1)), TreeTav::kPrimTrue);
    EXPECT_NE(frame->stackObject, chair->GetID());
    CheckSaysNo();
    ASSERT_EQ(Run(14, FindFunction(0, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, chair->GetID());
}

TEST_F(FunctionalObjects, LotsToWorkOn)
{
    cXObject* chair = Chair(6, 5, 40);
    struct Case
    {
        const char* name;
        XPrimParam block;
        bool found;
    };
    // Mode 3 takes its lot from the owner and data bytes: with owner 7, data 1 reaches the lot the
    // fixture filled and data 4 does not.
    const Case cases[] = {
        {"NoLotMode", FindFunction(0, 0), false},
        {"UnderMe", FindFunction(0, 1), true},
        {"HomeOfANonPerson", FindFunction(0, 2), false},
        {"ValidLotOperand", FindFunction(0, 3, 7, 1), true},
        {"InvalidLotOperand", FindFunction(0, 3, 7, 4), false},
        {"UnknownLotMode", FindFunction(0, 9), false},
        {"FunctionWithoutScore", FindFunction(4, 1), false},
        {"CallOnlyFunction", FindFunction(16, 1), false},
        {"NegativeFunction", FindFunction(-1, 1), false},
    };
    for (const Case& c : cases)
    {
        // A found case leaves the chair's id behind, which would make the next failing case look
        // as if it had found something.
        frame->stackObject = 0;
        EXPECT_EQ(Run(14, c.block), c.found ? TreeTav::kPrimTrue : TreeTav::kPrimFalse) << c.name;
        EXPECT_EQ(frame->stackObject, c.found ? chair->GetID() : 0) << c.name;
    }
}

TEST_F(FunctionalObjects, FunctionFourFindsNothingButCalls)
{
    cXObject* sofa = Chair(6, 5, 40, kSofa);
    // The sofa has a tree for entry 22, yet the search refuses function 4 because it has no score
    // to compare; a direct call needs none.
    EXPECT_EQ(Run(14, FindFunction(4, 1)), TreeTav::kPrimFalse);
    frame->stackObject = sofa->GetID();
    const short before = me->GetStackSize();
    // The call only pushes a frame for the tree and answers continue; entry 18 + 4 = 22 gives tree
    // 4201, and the stack object is handed on to the new frame.
    ASSERT_EQ(Run(20, CallFunction(4, 0x2 | 0x4)), TreeTav::kPrimContinue);
    EXPECT_EQ(me->GetStackSize(), before + 1);
    EXPECT_EQ(me->GetCurElem()->GetTreeID(), 4201);
    EXPECT_EQ(me->GetCurElem()->stackObject, sofa->GetID());
}

TEST_F(FunctionalObjects, CallsThatRunNothing)
{
    cXObject* sofa = Chair(6, 5, 40, kSofa);
    frame->stackObject = sofa->GetID();
    CheckSaysNo();
    EXPECT_EQ(Run(20, CallFunction(4, 0x4)), TreeTav::kPrimFalse);
    // A function that cannot be run is an ordinary false, while a missing stack object below is an
    // error that also sets the error number.
    for (int function : {1, 13, 17, -1})
        EXPECT_EQ(Run(20, CallFunction(function, 0)), TreeTav::kPrimFalse) << function;
    frame->stackObject = 0;
    EXPECT_EQ(Run(20, CallFunction(4, 0)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 21);
}

} // namespace
