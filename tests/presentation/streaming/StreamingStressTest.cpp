// The region manager, the streamer and the real background thread together
// over thousands of frames with a moving centre.
#include "tests/presentation/streaming/StreamingTown.h"

#include <cmath>

namespace streamtest
{
namespace
{

// Tells the region manager, from the background thread, of a deletion.
class DeleteCmd : public BackgroundCmd
{
public:
    DeleteCmd(ViewableRegionMgr& region, cXObject* object) : mRegion(region), mpObject(object) {}
    void Execute() override { mRegion.RemoveDeletedObject(mpObject); }

private:
    ViewableRegionMgr& mRegion;
    cXObject* mpObject;
};

TEST(StreamingStress, ThreeThousandFramesKeepTheFlagsTheSetAndThePersonLimit)
{
    BackgroundImpl background;
    ASSERT_TRUE(background.Init());
    const int aliveBefore = gInstancesAlive;
    {
        Town town;
        town.background = Town::Background::kThread;
        town.region.ShrinkStreamingRadius();
        std::vector<Thing*> people;
        for (int i = 0; i < 400; ++i)
            town.Add({static_cast<float>(i % 20) * 4.0f, static_cast<float>(i / 20) * 4.0f, 0.0f});
        for (int g = 0; g < 20; ++g)
        {
            Thing* lead = town.Add({static_cast<float>(g) * 4.0f + 1.0f, 40.0f, 0.0f});
            for (int p = 0; p < 2; ++p)
            {
                Info part;
                part.nonLead = true;
                town.Of(lead).parts.push_back(town.Add({static_cast<float>(g) * 4.0f + 1.0f, 41.0f, 0.0f}, part));
            }
        }
        Info car;
        car.vehicle = true;
        for (int v = 0; v < 5; ++v)
            town.Add({static_cast<float>(v) * 30.0f, 90.0f, 0.0f}, car);
        for (int p = 0; p < 30; ++p)
            people.push_back(town.AddPerson(
                {static_cast<float>(p % 6) * 12.0f + 3.0f, static_cast<float>(p / 6) * 15.0f + 2.0f, 0.0f}));
        Thing* mailman = town.AddPerson({40.0f, 40.0f, 0.0f});
        town.Of(mailman).service = true;
        for (int m = 0; m < 6; ++m)
            town.AddMidLot({static_cast<float>(m) * 15.0f, 20.0f, 0.0f}, m % 2 == 0);
        town.hasInteractor = true;

        std::size_t deleted = 0;
        for (int frame = 0; frame < 3000; ++frame)
        {
            const float angle = static_cast<float>(frame) * 0.01f;
            town.interactor = {40.0f + 35.0f * std::cos(angle), 40.0f + 35.0f * std::sin(angle), 0.0f};
            if (frame == 1000)
                town.region.SetShouldLoadObjectFtor(new BBShouldLoadObjectFtor);
            if (frame == 1400)
                town.region.SetShouldLoadObjectFtor(new InGameShouldLoadObjectFtor);
            if (frame % 500 == 250)
                town.region.ShrinkStreamingRadius();
            if (frame % 97 == 50 && deleted < 20)
            {
                // The registry takes the object out of its list and tells
                // the streaming, from either thread.
                // Every fourth a person, whose place among the twelve goes
                // with it.
                cXObject* victim = deleted % 4 == 3 ? people[deleted] : town.order[deleted * 13 + 7];
                town.removed.insert(victim);
                if (deleted % 2)
                    ASSERT_TRUE(background.SendCommand(new DeleteCmd(town.region, victim)));
                else
                    town.region.RemoveDeletedObject(victim);
                ++deleted;
            }
            town.now = town.now + 2.1; // the radius grows whenever it may
            town.region.Update();
            town.streamer.MainThreadUpdate();

            int personInstances = 0;
            // Every person that holds, gets or loses an instance is counted,
            // and none other.
            unsigned int personsStreaming = 0;
            bool mailmanShown = false;
            for (cXObject* object : town.order)
            {
                if (town.gone.count(object))
                    continue;
                ASSERT_FALSE(object->HasStreamFlag(StreamFlaggedObject::kLoading) &&
                             object->HasStreamFlag(StreamFlaggedObject::kUnloading))
                    << "frame " << frame << " object " << object->GetID();
                if (!town.removed.count(object))
                {
                    ASSERT_EQ(object->HasStreamFlag(StreamFlaggedObject::kLoaded),
                              town.region.GetLoadedObjectList().count(object) != 0)
                        << "frame " << frame << " object " << object->GetID();
                }
                if (town.Of(object).person && object->GetStreamFlags() != 0)
                    ++personsStreaming;
                if (town.Of(object).person && object->GetITavInstance())
                {
                    ++personInstances;
                    mailmanShown = mailmanShown || object == mailman;
                }
            }
            ASSERT_LE(personInstances, mailmanShown ? 13 : 12) << "frame " << frame;
            ASSERT_EQ(town.region.GetPersonInstanceCount(), personsStreaming) << "frame " << frame;
        }

        // A deletion sent to the background thread may still wait in its
        // queue (a loaded machine may not have run that thread at all yet):
        // it must reach the region manager before the house is torn down,
        // as the game's next frame would take it.
        background.Flush();
        // With the centre still, the streaming comes to rest, and then no
        // flag waits for a request that will never come.
        int quiet = 0;
        for (int frame = 0; frame < 3000 && quiet < 30; ++frame)
        {
            town.now = town.now + 2.1;
            town.region.Update();
            town.streamer.MainThreadUpdate();
            const bool idle = !town.streamer.IsWorking() && town.region.GetLoadRequests().empty() &&
                              town.region.GetUnloadRequests().empty();
            quiet = idle ? quiet + 1 : 0;
            if (!idle)
                town.YieldToBackground();
        }
        ASSERT_EQ(quiet, 30) << "the streaming comes to rest";
        for (cXObject* object : town.order)
        {
            if (town.gone.count(object))
                continue;
            EXPECT_FALSE(object->HasStreamFlag(StreamFlaggedObject::kLoading) ||
                         object->HasStreamFlag(StreamFlaggedObject::kUnloading))
                << object->GetID();
        }
        town.region.CleanObjectDeletedList();
        town.streamer.CancelAllLoadingRequest();
        for (int k = 0; k < StreamerMgr::kNumPriorities; ++k)
            EXPECT_TRUE(town.streamer.GetLoadChunk(k).IsEmpty());
        EXPECT_TRUE(town.streamer.GetUnloadChunk().IsEmpty());
        EXPECT_TRUE(town.region.GetLoadedObjectList().empty());
        EXPECT_EQ(town.region.GetMemoryFactor(), ViewableRegionMgr::kDefaultMemoryFactor);
        int owned = 0;
        for (cXObject* object : town.order)
            owned += !town.gone.count(object) && object->GetITavInstance() ? 1 : 0;
        for (MidLotObject* object : town.midLots)
            owned += object->GetInstance() ? 1 : 0;
        EXPECT_EQ(gInstancesAlive - aliveBefore, owned) << "every instance has its owner";
        EXPECT_EQ(town.gone.size(), deleted) << "every deleted object destroyed";
    }
    EXPECT_EQ(gInstancesAlive, aliveBefore);
    background.Shutdown();
}

} // namespace
} // namespace streamtest
