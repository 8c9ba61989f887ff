/*
 * Checks that the family view takes one animation reference for each table row found on the disc,
 * takes none twice, and gives them all back when it is destroyed.
 */
#include "appearance/mak/MakViews.h"
#include "appearance/mak/MakMediator.h"
#include "appearance/mak/MakTavRenderer.h"
#include "tests/appearance/MakAnimDisc.h"

#include <set>

using namespace makanimtest;

namespace
{

// The family screen's view as a test sets it up.
class FamilyView : public UI::CreateAFamilyViewBase
{
public:
    MakTavState* GetCurrentTavState() const override { return GetTavState(current); }
    // No slot has a tav, so preloading has to work from the tables alone.
    MakTavState* GetTavState(int) const override { return nullptr; }
    void SetState(eCFViewStates s) override { state = s; }
    int current = 0;
    eCFViewStates state = kNormal;
};

class Views : public MakAnimDisc
{
protected:
    // A set, because rows share ids and the disc needs each animation once.
    static std::set<unsigned int> TableIds()
    {
        std::set<unsigned int> ids;
        for (const unsigned int* table : MakTavRenderer::genderAnimationSetNames)
            ids.insert(table, table + MakTavRenderer::kNumAnimationsPerGender);
        return ids;
    }
    // An animation that is not loaded counts as 0 references.
    static int References(unsigned int id)
    {
        EResource* anim = _animman.GetRef(id);
        return anim ? anim->GetNumRefs() : 0;
    }
};

TEST_F(Views, TheFamilyViewHoldsEveryTableAnimationWhileItLives)
{
    Boot(TableIds());
    const unsigned int neutral = EResourceManager::CalcId("a_idle_neutral_loop_MAK", true);
    {
        // The inner scope ends the view's life before the counts are read again.
        FamilyView view;
        MakMediator mediator;
        mediator.familyView = &view;
        view.PreloadIdleAnimations();
        // The second call must add nothing: the total stays 8 tables of 67 rows, 536.
        view.PreloadIdleAnimations();
        EXPECT_EQ(view.GetNumPreloadedAnimations(), 8 * 67);
        for (unsigned int id : TableIds())
            EXPECT_TRUE(_animman.IsLoaded(id)) << id;
        // The neutral loop fills seven rows of every table.
        EXPECT_EQ(References(neutral), 8 * 7);
    }
    for (unsigned int id : TableIds())
        EXPECT_EQ(References(id), 0) << id;
}

TEST_F(Views, AnimationsMissingFromTheDiscAreSkipped)
{
    Boot();
    FamilyView view;
    view.PreloadIdleAnimations();
    EXPECT_EQ(view.GetNumPreloadedAnimations(), 0);
    // Releasing with nothing held must also work.
    view.ReleaseIdleAnimations();
}

} // namespace
