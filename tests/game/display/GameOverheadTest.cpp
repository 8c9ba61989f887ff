// What the game keeps of the overhead pieces: the sprite slots reach the
// manager, the selection's display instance takes the marker in live mode,
// and the mood's colours reach it.
#include "game/display/GameOverhead.h"
#include "game/standins/ShellStandIns.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/overhead/ESpriteRender.h"
#include "presentation/overhead/ESpriteRenderMan.h"
#include "presentation/overhead/Glimmet.h"
#include "presentation/overhead/OverheadTav.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/objects/object/cXObject.h"

#include <gtest/gtest.h>

namespace
{

// A display instance with an overhead, as a tav's is.
class OverheadInstance : public ITavInstance, public OverheadTav
{
public:
    void SetGlimmetState(int state) override { m_state = state; }
    int GetGlimmetState() const override { return m_state; }
    void SetSkillMeterRenderer(ESpriteRender* sprite) override { m_meter = sprite; }
    ESpriteRender* GetSkillMeterRenderer() const override { return m_meter; }

private:
    int m_state = 0;
    ESpriteRender* m_meter = nullptr;
};

// The least of a person that the overhead code needs: an object without a selector that owns its
// display instance.
class Person : public cXObject
{
public:
    Person() : cXObject(nullptr) { SetInstance(&mInstance); }
    ~Person() override
    {
        // Runs before the members are destroyed. The base class outlives mInstance, so the
        // instance is detached here, or the base would be left with a pointer to a destroyed
        // display.
        mReleased = true;
        SetInstance(nullptr);
    }
    bool IsPerson() const override { return true; }
    // Building the slot in place is enough to ask for a sprite; no further call is needed.
    void AddSlot() { mSpriteSlots.emplace_back(&mDescriptor, this); }
    OverheadInstance& Instance() { return mInstance; }

private:
    SlotDescriptor mDescriptor{};
    OverheadInstance mInstance;
};

class GameOverheadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameOverhead::Start();
        // A test of the flow before may have left live mode and its
        // selection marker up.
        GameOverhead::LeaveLiveMode();
        Glimmet::ShutdownAll();
    }
    void TearDown() override
    {
        GameOverhead::Stop();
        // The parameters are static and outlast the marker, so colours set by one test would
        // otherwise reach the next.
        Glimmet::s_glimmetParms = GlimmetParms();
    }
};

TEST_F(GameOverheadTest, SlotsMakeAndRebuildTheirSprites)
{
    Person person;
    person.AddSlot();
    ESpriteRenderMan& sprites = GameOverhead::GetSpriteManager();
    ASSERT_EQ(sprites.Count(), 1) << "the slot asked for its sprite";
    GetSpriteSlotServices()->UpdateSpriteRenderer(&person);
    EXPECT_TRUE(sprites.Find(&person)->IsNew());
    // Taking a sprite away has two steps: the person's sprite is given up here, and the sweep
    // below removes what is marked. The count is read only after both.
    GameOverhead::FreeSpriteRenderer(&person);
    GameOverhead::RemoveMarkedSprites();
    EXPECT_EQ(sprites.Count(), 0);
}

TEST_F(GameOverheadTest, TheSelectedTavTakesTheMarkerInLiveModeOnly)
{
    Person first;
    Person second;
    GameOverhead::SelectionChanged(&first);
    EXPECT_EQ(Glimmet::GetGlimmet(), nullptr) << "no marker outside live mode";
    GameOverhead::EnterLiveMode();
    ASSERT_NE(Glimmet::GetGlimmet(), nullptr);
    // Told again, because the first call came when there was no marker to hand over.
    GameOverhead::SelectionChanged(&first);
    EXPECT_EQ(Glimmet::GetGlimmet()->GetOwner(), GameOverhead::GetTav(&first));
    GameOverhead::SelectionChanged(&second);
    EXPECT_EQ(Glimmet::GetGlimmet()->GetOwner(), GameOverhead::GetTav(&second));
    // The display instance has two bases; the cast picks its OverheadTav part, which is the
    // pointer GetTav returns.
    EXPECT_EQ(GameOverhead::GetTav(&second), static_cast<OverheadTav*>(&second.Instance()))
        << "the tav is the person's display instance";
    // The marker stays up without an owner, and the description must cope with that. Both persons
    // are locals, destroyed before TearDown, so the marker lets go of their displays and is
    // removed within the test.
    Glimmet::SetOwner(nullptr);
    EXPECT_NE(GameOverhead::Describe().find("marker over none"), std::string::npos) << GameOverhead::Describe();
    GameOverhead::LeaveLiveMode();
    EXPECT_EQ(Glimmet::GetGlimmet(), nullptr);
}

TEST_F(GameOverheadTest, TheMoodsColoursReachTheMarker)
{
    GameOverhead::EnterLiveMode();
    GameStandIns::GameMoodServices mood;
    const float parms[3] = {0.1f, 0.2f, 0.3f};
    // This colour goes to the static parameters, not to the marker's light. It is the one
    // SetPlayerColor brings back below.
    mood.SetGlimmetParmsColor(parms);
    EXPECT_EQ(Glimmet::s_glimmetParms.m_color, EVec3(0.1f, 0.2f, 0.3f));
    const float colour[3] = {1.0f, 0.5f, 0.25f};
    mood.SetGlimmetColor(colour);
    // The direct colour lands in the marker's first directional light.
    EXPECT_EQ(Glimmet::GetGlimmet()->GetLights().dirLights[0].colour, EVec3(1.0f, 0.5f, 0.25f));
    // Two setters were called but the count is 1: only the direct colour is counted, not the
    // parameter colour.
    EXPECT_EQ(mood.glimmetColorChanges, 1) << "still recorded";
    Glimmet::GetGlimmet()->SetPlayerColor();
    // The light goes from (1, 0.5, 0.25) back to the parameter colour (0.1, 0.2, 0.3), so the
    // direct colour did not overwrite the stored one.
    EXPECT_EQ(Glimmet::GetGlimmet()->GetLights().dirLights[0].colour, EVec3(0.1f, 0.2f, 0.3f));
    GameOverhead::LeaveLiveMode();
}

} // namespace
