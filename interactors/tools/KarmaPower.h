// The one-shot powers a household buys with its lifetime happiness: each
// says which objects it may pick, how many picks it takes, and what it does
// to them; the karma tool fires it once enough are picked and rewards the
// controlled person for the cast.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class cXObject;
class cXPerson;
class CTilePt;
class Neighbor;

namespace Simulation::Socializing
{
class Relationship;
}

namespace InteractorModule
{

enum KarmaType : std::int32_t
{
    kKarmaNudistCamp = 0,
    kKarmaInstantBuff = 1,
    kKarmaInstantDebuff = 2,
    kKarmaEpicFail = 3,
    kKarmaInstantWealth = 4,
    kKarmaFury = 5,
    kKarmaMakeItRain = 6,
    kKarmaLovePotion = 7,
};

// The object a power leaves on a target's tile.
constexpr unsigned int kKarmaEffectGUID = 0x829242E3u;
// The controlled person's reward for a cast.
constexpr int kKarmaMoodlet = 207;
// The social actions forced by fury and by the love potion.
constexpr int kFurySocialAction = 172;
constexpr int kLoveSocialAction = 222;
// The object highlights the karma tool uses: selected, and under the pointer.
constexpr unsigned short kKarmaSelectedHighlight = 0x1;
constexpr unsigned short kKarmaHoverHighlight = 0x8;
constexpr int kInstantWealthAmount = 25000;
// The person-data entry of the nude flag, and the tree-table entry a nude
// person runs at once.
constexpr int kPersonDataNude = 2;
constexpr int kNudeEntry = 28;
constexpr const char* kKarmaMusicSting = "mu_sting_karma_power";

// What the powers do to systems the tools do not own: the defaults reach
// the game's simulator, relationships, social managers, moodlets, weather
// and music; a test installs its own.
class KarmaServices
{
public:
    virtual ~KarmaServices();
    // The person as a passive influence source of its room and lot.
    virtual bool AddPassiveInfluence(cXObject* person);
    // The pair's relationship, made when they have none; null without the
    // town's relationships.
    virtual Simulation::Socializing::Relationship* GetRelationship(Neighbor* a, Neighbor* b);
    virtual bool IsSocialActionAvailable(Neighbor* actor, int action, Neighbor* target);
    virtual void ForceSocialAction(Neighbor* actor, int action, Neighbor* target);
    virtual bool IsInActiveConversation(Neighbor* person);
    virtual void LeaveConversation(Neighbor* person);
    virtual int GetRainLevel();
    virtual void SetWeatherState(const char* name, int step, bool finishTransition);
    virtual void SetRainLevel(int level);
    virtual void SetForceRain(bool on);
    virtual void RemoveAllNegativeMoodlets(Neighbor* person);
    // With the moodlet's own effect and duration.
    virtual void AddMoodlet(Neighbor* person, int moodlet);
    virtual void PlayMusic(const char* name);
    virtual void SetMusicVolume(float volume);
    // The player options' music volume, -100 to 100.
    virtual int GetMusicVolumeOption();
    virtual int GetRandomInt(int low, int high);
};
KarmaServices& GetKarmaServices();
// Null restores the default.
void SetKarmaServices(KarmaServices* services);

class KarmaPower
{
public:
    virtual ~KarmaPower() = default;

    virtual bool CanSelect(const cXObject& object) const = 0;
    virtual int GetRequiredSelections() const = 0;
    virtual bool OnApply(const std::vector<cXObject*>& targets) = 0;

    // The object's selection highlight has just been toggled. Only objects
    // the power can take count, and the count never drops below none: the
    // selection highlight is shared with other tools.
    void OnSelectionChanged(cXObject& object);
    // Fires the power once enough objects are picked.
    bool CheckFinishPower();
    // Every picked object the power can take, handed to the power; the
    // reward on success, and on failure every highlight off.
    bool Apply();
    int GetSelectionCount() const { return selectionCount_; }

    // The effects the powers share.
    static bool SetNude(cXPerson* person);
    static bool Debuff(cXPerson* person);
    static bool AddEffectObject(const CTilePt& tile, unsigned int guid);

protected:
    int selectionCount_ = 0;
};

// The power of a karma type; any type above 7 is the nudist camp.
std::unique_ptr<KarmaPower> CreateKarmaPower(KarmaType type);

// What the powers ask of a person: a service visitor has a record with a
// service type; the rest as the person and its record answer.
bool IsKarmaServiceVisitor(const cXPerson& person);

} // namespace InteractorModule
