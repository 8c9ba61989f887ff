// A person's moodlets: which it holds, which are on their way (delayed),
// who caused those that several tavs can cause, and which the objects around
// it give. It decides whether a requested moodlet is added, refreshed,
// replaced, delayed or refused, counts their time down, feeds their effects
// into the mood, mirrors the selected tav's moodlets on the live-mode screen
// and saves all of it. The definitions, one prototype per moodlet name, are
// read once per game from the "MoodletsData" table and shared.
#pragma once

#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/person/mood/Moodlet.h"
#include "simulation/person/mood/MoodletWithOrigin.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/town/services/NeighborServices.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class EQTableSet;
class Neighbor;
class ReconBuffer;

namespace Simulation
{
namespace Moodlets
{

struct MoodletTimer
{
    MoodletTimer(MoodletNames name_, int timeLeft_, int effect_, int duration_, bool paused_, Mood::MoodAxis axis_,
                 Origin origin_)
        : name(name_), timeLeft(timeLeft_), effect(effect_), duration(duration_), paused(paused_), axis(axis_),
          origin(origin_)
    {
    }
    MoodletNames name;
    int timeLeft;
    int effect;
    int duration;
    bool paused;
    Mood::MoodAxis axis;
    Origin origin;
};

class MoodletManager final : public NeighborManager, public MoodletQuery, public AlarmListener
{
public:
    static constexpr char kExactClass = 0;
    static constexpr int smUPDATE_UI_FREQ = 60;
    static constexpr unsigned int kInvalidObjectGuid = 0;
    // An effect or duration that means the prototype's.
    static constexpr int kPrototypeValue = 0x7FFFFFFF;
    // Record versions.
    static constexpr int kPassiveVersion = 150;
    static constexpr int kRomanceVersion = 167;
    static constexpr int kOutdoorsVersion = 200;
    // Tutorials.
    static constexpr int kMoodletTutorial = 22;
    static constexpr const char* kMoodletTutorialKey = "tutorial.moodlet";
    static constexpr int kMoodletTutorialDelay = 600;
    // Alarm user values.
    enum AlarmKind : unsigned int
    {
        kWeddingAlarm = 0,
        kTutorialActivationAlarm = 1,
        kPassiveInfluenceAlarm = 2,
    };

    struct MoodletSourceInfo
    {
        MoodletSourceInfo(unsigned int id, int mood_, Origin origin_, bool flag_, int timeLeft_)
            : sourceId(id), flag(flag_), mood(mood_), origin(origin_), timeLeft(timeLeft_)
        {
        }
        unsigned int sourceId;
        bool flag;
        int mood;
        Origin origin;
        int timeLeft;
    };

    struct MoodletSourcesList
    {
        MoodletSourcesList() = default;
        MoodletSourcesList(const MoodletSourcesList&) = delete;
        MoodletSourcesList& operator=(const MoodletSourcesList&) = delete;
        ~MoodletSourcesList();
        bool Contains(unsigned int id, bool flag) const;
        MoodletSourceInfo* Find(unsigned int id, bool flag);
        bool Empty() const { return kept.empty() && other.empty(); }
        int Count() const { return static_cast<int>(kept.size() + other.size()); }
        void FindMaxMood();
        void TimeoutSources(int elapsed);

        std::vector<MoodletSourceInfo*> kept;
        std::vector<MoodletSourceInfo*> other;
        int maxMood = 0;
        Origin maxOrigin = 0;
        int timeLeft = 0;
        unsigned int fourth = kNoMoodlet;
    };

    // The prototypes by name, in name order. Each name also has its entry
    // by index, so the lookup that every added moodlet makes (many a tick
    // for each person) is a load rather than a tree search. Entries are
    // never taken out, so the index stays good.
    class Dictionary
    {
    public:
        using Map = std::map<MoodletNames, MoodletInstance*>;

        MoodletInstance*& operator[](MoodletNames name)
        {
            const auto [at, added] = mMap.try_emplace(name, nullptr);
            if (added && name < kIndexedNames)
            {
                if (mIndex.size() <= name)
                    mIndex.resize(static_cast<std::size_t>(name) + 1, nullptr);
                mIndex[name] = &at->second;
            }
            return at->second;
        }
        // Null for a name without an entry.
        MoodletInstance* Find(MoodletNames name) const
        {
            if (name < kIndexedNames)
                return name < mIndex.size() && mIndex[name] ? *mIndex[name] : nullptr;
            const auto at = mMap.find(name);
            return at != mMap.end() ? at->second : nullptr;
        }
        std::size_t size() const { return mMap.size(); }
        bool empty() const { return mMap.empty(); }
        Map::iterator begin() { return mMap.begin(); }
        Map::iterator end() { return mMap.end(); }

    private:
        // Names from the table are small; any larger goes by the map alone.
        static constexpr MoodletNames kIndexedNames = 4096;

        Map mMap;
        std::vector<MoodletInstance**> mIndex;
    };

    explicit MoodletManager(Neighbor* owner);
    ~MoodletManager() override;

    // The definitions.
    static void CreateMoodletTable();
    static void ParseMoodletData();
    // The rows of a table set's "MoodletsData"; the game's objects database
    // is the one ParseMoodletData reads.
    static void ParseMoodletData(const EQTableSet* tables);
    static void DestroyMoodletTable();
    static Dictionary* GetMoodletDictionary() { return smDictionary; }
    static bool IsDataInitialized() { return mDataInitialized; }
    static Moodlet* MoodletFactory(MoodletNames name);
    static const MoodletInstance* FindPrototype(MoodletNames name);

    // Adding.
    bool AddElement(MoodletNames name, Origin origin);
    bool AddElement(MoodletNames name, int effect, int duration, Origin origin);
    bool AddElementIgnoreDelay(MoodletNames name, int effect, int duration, Origin origin);
    bool AddElementPaused(MoodletNames name, Origin origin);
    bool AddElementPaused(MoodletNames name, Origin origin, int duration);
    bool AddDelayedElement(MoodletNames name, int effect, int duration, bool paused, Mood::MoodAxis axis,
                           Origin origin);
    bool AddElement(MoodletNames name, int mood, Origin origin, unsigned int sourceId, bool flag);
    bool AddElement(MoodletNames name, Origin origin, unsigned int sourceId);
    // A moodlet a tree gives: its values as given, not paused, after any
    // delay the moodlet asks for.
    bool AddElement(MoodletNames name, int effect, int duration, Mood::MoodAxis axis, Origin origin)
    {
        return AddMoodlet(name, effect, duration, false, axis, origin, true);
    }
    bool AddMoodlet(MoodletNames name, int effect, int duration, bool paused, Mood::MoodAxis axis, Origin origin,
                    bool useDelay);
    bool AddMoodlet(const MoodletInstance* prototype, MoodletNames name, int effect, int duration, bool paused,
                    Mood::MoodAxis axis, Origin origin, bool useDelay);

    // Removing and changing.
    void RemoveElement(MoodletNames name, bool dropSources);
    void RemoveElement(MoodletNames name) { RemoveElement(name, true); }
    void RemoveElementAndSources(MoodletNames name, unsigned int sourceId, bool flag);
    void RemoveElementAndSources(MoodletNames name, unsigned int sourceId)
    {
        RemoveElementAndSources(name, sourceId, false);
    }
    void RemoveAllNegativeMoodlets();
    void ChangeMoodValue(MoodletNames name, int value);
    bool AdjustTimeout(MoodletNames name, float factor);
    void HandlePassiveMoodlets(const std::vector<MoodletWithOrigin>& moodlets);
    void AddWeddingMoodlet();
    // Gives a moodlet again from the sources still recorded for it, with
    // the origin of the strongest; false when none are recorded.
    bool AddElementFromList(MoodletNames name);

    // Queries.
    MoodletInstance* GetElement(MoodletNames name) const;
    bool HasElement(MoodletNames name) const { return GetElement(name) != nullptr; }
    bool HasElement(int moodlet) const override { return HasElement(static_cast<MoodletNames>(moodlet)); }
    int MoodletActiveCount(MoodletNames name) const;
    bool HasBadMoodletOfAxis(Mood::MoodAxis axis) const;
    MoodletNames RandomBadMoodletOfAxis(Mood::MoodAxis axis) const;
    MoodletInstance* GetRandomMoodlet() const;
    void AddSocialEffectiveness(unsigned short& increased, unsigned short& reduced) const;
    int GetExactTimeLeft(const MoodletInstance* instance) const;

    // The update of one simulation step.
    void UpdateMoodlets(int elapsed);

    // Display.
    void AddMoodletToUI(MoodletInstance* instance);
    void UpdateUI(const MoodletInstance* instance) const;
    void UpdateUIWithLoadedMoodlets();

    // Alarms.
    void AddTutorialActivationAlarm();
    void AddFiendishDelightPassiveInfluenceAlarm();
    void RemoveWeddingDayAlarm();
    void RemoveTutorialActivationAlarm();
    void RemoveFiendishDelightPassiveInfluenceAlarm();
    void OnAlarmReceive(Alarm* alarm) override;

    // One routine reads, writes and counts the record.
    void DoStream(ReconBuffer* stream, int version) override;

    Neighbor* GetOwner() const { return mpOwner; }
    const std::vector<MoodletInstance*>& GetInstances() const { return mInstances; }
    // Changes whenever an instance joins the list, and differs from every
    // other manager's, so a reader that saw this stamp before has seen every
    // moodlet held now.
    std::uint64_t GetAdditionStamp() const { return mAdditionStamp; }
    const std::vector<MoodletTimer*>& GetTimers() const { return mTimers; }
    const std::map<MoodletNames, MoodletSourcesList*>& GetSources() const { return mSources; }
    const std::vector<MoodletWithOrigin>& GetPassiveMoodlets() const { return mPassiveMoodlets; }
    MoodletInstance* GetLastAdded() const { return mpLastAdded; }
    bool IsLoaded() const { return mLoaded; }
    bool IsMoodletTutorialPending() const { return mMoodletTutorialPending; }
    GameTime GetNoRomanceTime() const { return mNoRomanceTime; }
    GameTime GetOutdoorsTime() const { return mOutdoorsTime; }
    GameTime GetDryTime() const { return mDryTime; }
    void SetOutdoorsTime(GameTime time) { mOutdoorsTime = time; }
    void SetDryTime(GameTime time) { mDryTime = time; }
    // The romantic moodlets' last update of the pair's context; the
    // no-romance time while none of them is held.
    GameTime GetLastRomanceUpdateTime() const { return mNoRomanceTime; }
    void SetLastRomanceUpdateTime(GameTime time) { mNoRomanceTime = time; }

    // The situation moodlets' minimum times, in game seconds.
    static constexpr unsigned int kMinimumOutdoorDurationInSeconds = 900;
    static constexpr unsigned int kMinimumMissingWaterDurationInSeconds = 43200;

private:
    void OnRemoved(MoodletInstance* instance);
    // Takes one held instance away: display, mood and removal hook.
    void RemoveInstance(MoodletInstance* instance);
    int ApplyEffect(Mood::MoodAxis axis, int effect);
    void UnapplyEffect(Mood::MoodAxis axis, int effect);
    void RemoveAlarmId(unsigned int& id);
    unsigned int AddAlarm(int delaySeconds, AlarmKind kind);
    // The moodlets that follow the motives and the tav's situation.
    void UpdateWithCurrentMotives();
    void UpdateWithCurrentTavContext();
    // A moodlet given by a trait once its condition has held for `minimum`
    // game seconds since `since`, as of `now`.
    void UpdateDelayedPermanentMoodlet(unsigned int trait, MoodletNames name, Origin origin, GameTime& since,
                                       unsigned int minimum, bool condition, GameTime now);
    void UpdateRomanticMoodlets();
    bool IsOwnerSelected() const;
    void WriteRecord(ReconBuffer* stream, int version);
    void ReadRecord(ReconBuffer* stream, int version);

    static Dictionary* smDictionary;
    static bool mDataInitialized;

    std::vector<MoodletTimer*> mTimers;
    MoodletInstance* mpLastAdded = nullptr;
    std::map<MoodletNames, MoodletSourcesList*> mSources;
    Neighbor* mpOwner;
    std::vector<MoodletInstance*> mInstances;
    // Taken from one count shared by every manager, on construction and on
    // each addition.
    static std::atomic<std::uint64_t> sAdditions;
    std::uint64_t mAdditionStamp = ++sAdditions;
    void NoteAddition() { mAdditionStamp = ++sAdditions; }
    // How many instances and delay timers carry each name, so that taking
    // away a moodlet not held (most such calls, every tick) need not walk
    // them. Names past the table are always looked for.
    std::array<std::uint16_t, kLastMoodletName + 1> mNameUses{};
    void CountName(MoodletNames name, int delta)
    {
        if (name < mNameUses.size())
            mNameUses[name] = static_cast<std::uint16_t>(mNameUses[name] + delta);
    }
    bool MayHold(MoodletNames name) const { return name >= mNameUses.size() || mNameUses[name] != 0; }
    // Whether RemoveElement(name) would find anything to take away.
    bool HoldsOrLists(MoodletNames name) const { return MayHold(name) || mSources.contains(name); }
    std::vector<MoodletWithOrigin> mPassiveMoodlets;
    bool mLoaded = true;
    int mUIRefreshCounter = GameTime::SecondsInAYear;
    GameTime mNoRomanceTime;
    // kInvalidAlarmId when none: 0 is a real alarm's id.
    unsigned int mWeddingAlarmId = kInvalidAlarmId;
    unsigned int mTutorialActivationAlarmId = kInvalidAlarmId;
    unsigned int mPassiveInfluenceAlarmId = kInvalidAlarmId;
    bool mMoodletTutorialPending = false;
    GameTime mOutdoorsTime;
    GameTime mDryTime;
};

// The record's moodlet manager; null when it has none.
MoodletManager* GetMoodletManager(const Neighbor* owner);

} // namespace Moodlets
} // namespace Simulation
