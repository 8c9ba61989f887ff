// The definition classes of the moodlets that have rules of their own: the
// tuning each reads, what keeps it from being added, what it does to the tav
// when it comes, goes or runs out, and the instances that carry state of
// their own in the save.
#pragma once

#include "simulation/person/mood/Moodlet.h"
#include "simulation/person/mood/MoodletClassList.h"

namespace Simulation
{
namespace Moodlets
{

// The fields of an instance class of its own follow the base record from
// the version that names each instance before its record: older records
// were read into the base instance whatever the name, so they never held
// them.
inline constexpr int kInstanceFieldsVersion = kNamedInstanceVersion;

// An instance class of its own: a copy starts again as a new instance of
// the same class.
template <class Self, class Base = MoodletInstance>
class MoodletInstanceOf : public Base
{
public:
    using Base::Base;
    // The caller owns the returned object. Constructor arguments carry over the definition, name,
    // effect and time left and nothing else, so fields added by Self or Base start from their
    // initializers. AddMoodlet sets axis, origin and pause on the copy afterwards.
    MoodletInstance* Clone() const override
    {
        // Base depends on a template parameter, so its members are found through this-> and not by
        // bare name. Self has to inherit the four-argument constructor, which is why the instance
        // classes below repeat a using declaration for it.
        return new Self(this->mpDefinition, this->mName, this->mEffectValue, this->mTimeLeft);
    }
};

// One 32-bit value kept after the base record.
class MoodletInstanceValue : public MoodletInstance
{
public:
    using MoodletInstance::MoodletInstance;
    // Records older than kInstanceFieldsVersion hold no value here, so an instance made from one
    // of them keeps the initializer of mValue. A change to what is read has to be matched by what
    // is written, or the fields that follow in the stream shift.
    void DoStream(ReconBuffer* stream, int version) override;
    // Clone does not copy this, so a value placed on a prototype would not reach the instances
    // made from it. It has to be set on the added instance itself.
    unsigned int mValue = 0;
};

// A value, a flag and whether the tav has been consoled.
class MoodletInstanceGrief : public MoodletInstance
{
public:
    using MoodletInstance::MoodletInstance;
    // Same version rule as for the single value: an older record leaves all three fields at their
    // initializers, so the tav counts as not yet consoled.
    void DoStream(ReconBuffer* stream, int version) override;
    bool HasBeenConsoled() const { return mConsoled; }
    // The mark lives on the instance. When a stronger moodlet of the same name replaces the held
    // one, the new clone starts unconsoled, while a repeat that merely extends the held one leaves
    // the mark as it was.
    void SetHasBeenConsoled(bool consoled) { mConsoled = consoled; }
    unsigned int mValue = 0;
    bool mFlag = false;
    // Kept apart from mFlag, since both are saved as separate fields and consoling changes this
    // one alone.
    bool mConsoled = false;
};

// Ends in a public section, so the members written after it in a class are public too.
// MoodletFactory switches on the values in the class list, so the number given here and the one
// there have to agree.
#define TAVS_MOODLET_BASICS(name_, Class)                                                                              \
public:                                                                                                                \
    static constexpr MoodletNames kName = name_;                                                                       \
    explicit Class(MoodletData* data) : Moodlet(data) {}

// AddMoodlet asks this before it changes anything, and false refuses the request even when a
// moodlet of that name is already held. The axis is the caller's raw argument: it is still
// kMoodAxis0 when the request leaves the choice to the prototype.
#define TAVS_MOODLET_SHOULD_ADD bool ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis) override;
// Runs on a clone whose axis, effect, time and origin are set but which is not yet in the
// manager's list, so looking up its name does not find it. The hook may change mEffectValue, which
// AddMoodlet reads back. A change to mPaused is lost, as the request's own flag is written after
// the hook.
#define TAVS_MOODLET_ON_ADDITION void OnAddition(MoodletManager* manager, MoodletInstance* instance) override;
// By now the instance has left the list and its effect has been taken back from the mood, so the
// hook may ask for another moodlet without meeting this one. The instance is deleted right after
// the hook returns, so its pointer must not be kept.
#define TAVS_MOODLET_ON_REMOVAL void OnRemoval(MoodletManager* manager, MoodletInstance* instance) override;
// Called while the definition table is built, after the row's fields are set and before the
// prototype is made, so the hook can rely on the former and the prototype on the tunables.
#define TAVS_MOODLET_TUNABLES void SetTunables() override;
#define TAVS_MOODLET_ON_LOADED void OnLoaded(MoodletManager* manager, MoodletInstance* instance) override;
// Runs at the first update after a load, once the effects of all held moodlets are back in the
// mood. The manager is walking its instance list at that moment, so adding or removing a moodlet
// from this hook would upset the walk.
#define TAVS_MOODLET_ON_RESUMED void OnResumed(MoodletManager* manager, MoodletInstance* instance) override;
// An instance class with no state of its own.
#define TAVS_MOODLET_INSTANCE(Instance)                                                                                \
    class Instance : public MoodletInstanceOf<Instance>                                                                \
    {                                                                                                                  \
    public:                                                                                                            \
        using MoodletInstanceOf<Instance>::MoodletInstanceOf;                                                          \
    };                                                                                                                 \
    MoodletInstance* CreateMoodletInstance() override;
// Deriving through MoodletInstanceValue gives the nested class its DoStream, so the value is saved
// without further code. CreateMoodletInstance is declared but not defined by the macro, so a class
// that uses it needs a definition of its own to link.
#define TAVS_MOODLET_INSTANCE_WITH_VALUE(Instance)                                                                     \
    class Instance : public MoodletInstanceOf<Instance, MoodletInstanceValue>                                          \
    {                                                                                                                  \
    public:                                                                                                            \
        using MoodletInstanceOf<Instance, MoodletInstanceValue>::MoodletInstanceOf;                                    \
    };                                                                                                                 \
    MoodletInstance* CreateMoodletInstance() override;

// Besides other requests, UpdateMoodlets asks for this one at each update in which the tav burns.
// It is not removed with the fire, so it runs out by its own time, counted from the last such
// refresh.
class MoodletAdrenalineRush : public Moodlet
{
    TAVS_MOODLET_BASICS(1, MoodletAdrenalineRush)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

// The gate alone sets this class apart: once ShouldAdd agrees, the moodlet is added, counted down
// and removed as the base definition has it.
class MoodletAfraidOfTheDark : public Moodlet
{
    TAVS_MOODLET_BASICS(2, MoodletAfraidOfTheDark)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletAntiTv : public Moodlet
{
    TAVS_MOODLET_BASICS(5, MoodletAntiTv)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

// A refusal here comes before the delay is looked at, so no timer is queued for a request that
// ShouldAdd turns down. When a queued timer ends, ShouldAdd is asked again and may answer
// differently.
class MoodletBadNightSleep : public Moodlet
{
    TAVS_MOODLET_BASICS(13, MoodletBadNightSleep)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletBeautifullyDecorated : public Moodlet
{
    TAVS_MOODLET_BASICS(14, MoodletBeautifullyDecorated)
    TAVS_MOODLET_SHOULD_ADD
};

// The effect can be settled at addition, when the hook writes it to the instance. A repeat request
// is compared before any hook runs: if the held one was set to 10 and the request brings 15, the
// held one goes and a new clone passes through the hook again.
class MoodletBeautifulView : public Moodlet
{
    TAVS_MOODLET_BASICS(15, MoodletBeautifulView)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_ON_ADDITION
    // The effect by the kind of the lot: 1, 15, unread, 2, any other.
    int mEffectByLotKind[5] = {};
};

// One definition serves the managers of all tavs, so anything that belongs to one betrayal has to
// sit on the instance, which is handed to both hooks. A value kept there at addition is still
// available at removal, and also after a save and load.
class MoodletBetrayed : public Moodlet
{
    TAVS_MOODLET_BASICS(17, MoodletBetrayed)
    TAVS_MOODLET_INSTANCE_WITH_VALUE(MoodletInstanceBetrayed)
    TAVS_MOODLET_ON_ADDITION
    TAVS_MOODLET_ON_REMOVAL
    static constexpr float kDesireToSocialize = 3000.0f;
};

// OnTimeout is called when the time runs out, with the instance still held and its effect still in
// the mood; removal and its hook follow. A moodlet taken away early through RemoveElement gets no
// OnTimeout.
class MoodletBuzzed : public Moodlet
{
    TAVS_MOODLET_BASICS(22, MoodletBuzzed)
    TAVS_MOODLET_ON_ADDITION
    void OnTimeout(MoodletManager* manager, MoodletInstance* instance, OnTimeoutReasons reason) override;
};

// The instance class adds no state. What it gives is an identity that a clone keeps, since Clone
// returns this class and not the base one.
class MoodletCharitable : public Moodlet
{
    TAVS_MOODLET_BASICS(28, MoodletCharitable)
    TAVS_MOODLET_INSTANCE(MoodletInstanceCharitable)
};

class MoodletColdShower : public Moodlet
{
    TAVS_MOODLET_BASICS(30, MoodletColdShower)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

class MoodletComforted : public Moodlet
{
    TAVS_MOODLET_BASICS(31, MoodletComforted)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletComfy : public Moodlet
{
    TAVS_MOODLET_BASICS(32, MoodletComfy)
    // Tavs who love comfort feel it twice.
    class MoodletInstanceComfy : public MoodletInstanceOf<MoodletInstanceComfy>
    {
    public:
        using MoodletInstanceOf<MoodletInstanceComfy>::MoodletInstanceOf;
        // AddMoodlet calls this on the prototype, before comparing with a held moodlet, so both
        // sides of the comparison are values adjusted for the tav. The tav is the manager's owner
        // and may be null. ChangeMoodValue writes its number without passing through here.
        int ComputeEffectValueForTav(int value, const Neighbor* tav) const override;
    };
    // The object returned becomes the prototype in the manager's table, and clones take their
    // class from it. Returning the base class here would silently drop the adjustment above.
    MoodletInstance* CreateMoodletInstance() override;
};

class MoodletCompletelyAtEase : public Moodlet
{
    TAVS_MOODLET_BASICS(33, MoodletCompletelyAtEase)
    TAVS_MOODLET_ON_ADDITION
};

// The tunable is per definition and the instance class has no state, so nothing beyond the base
// record has to be saved for this moodlet.
class MoodletCozyFire : public Moodlet
{
    TAVS_MOODLET_BASICS(35, MoodletCozyFire)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_INSTANCE(MoodletInstanceCozyFire)
    TAVS_MOODLET_SHOULD_ADD
    int mTunable = 0;
};

class MoodletCreepedOut : public Moodlet
{
    TAVS_MOODLET_BASICS(36, MoodletCreepedOut)
    TAVS_MOODLET_INSTANCE_WITH_VALUE(MoodletInstanceCreepedOut)
};

// The two tunables belong to the definition and are the same for all tavs, while the value belongs
// to one instance and goes into its save record.
class MoodletCryingBaby : public Moodlet
{
    TAVS_MOODLET_BASICS(38, MoodletCryingBaby)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_INSTANCE_WITH_VALUE(MoodletInstanceCryingBaby)
    float mTunables[2] = {};
};

class MoodletDecorated : public Moodlet
{
    TAVS_MOODLET_BASICS(40, MoodletDecorated)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletDesolate : public Moodlet
{
    TAVS_MOODLET_BASICS(42, MoodletDesolate)
    TAVS_MOODLET_SHOULD_ADD
    TAVS_MOODLET_ON_ADDITION
};

class MoodletDirtySurroundings : public Moodlet
{
    TAVS_MOODLET_BASICS(44, MoodletDirtySurroundings)
    TAVS_MOODLET_SHOULD_ADD
};

// ShouldAdd is asked at repeat requests too, but OnAddition runs just when a new instance is made.
// Work that must happen at repeats does not belong in OnAddition.
class MoodletDisgusted : public Moodlet
{
    TAVS_MOODLET_BASICS(46, MoodletDisgusted)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_SHOULD_ADD
    TAVS_MOODLET_ON_ADDITION
    int mTunable = 0;
};

class MoodletDivineMeal : public Moodlet
{
    TAVS_MOODLET_BASICS(48, MoodletDivineMeal)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletDrowning : public Moodlet
{
    TAVS_MOODLET_BASICS(49, MoodletDrowning)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletEmbarrassed : public Moodlet
{
    TAVS_MOODLET_BASICS(52, MoodletEmbarrassed)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_INSTANCE(MoodletInstanceEmbarrassed)
    TAVS_MOODLET_SHOULD_ADD
    TAVS_MOODLET_ON_ADDITION
    float mTunable = 0;
};

// The addition hook may turn the effect round, and AddMoodlet then tests the sign of the
// instance's own value. An effect made positive there skips the steps meant for bad moodlets.
class MoodletEnemy : public Moodlet
{
    TAVS_MOODLET_BASICS(53, MoodletEnemy)
    TAVS_MOODLET_INSTANCE_WITH_VALUE(MoodletInstanceEnemy)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletEnjoyingSolitude : public Moodlet
{
    TAVS_MOODLET_BASICS(54, MoodletEnjoyingSolitude)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

class MoodletEnjoyingTheMusic : public Moodlet
{
    TAVS_MOODLET_BASICS(55, MoodletEnjoyingTheMusic)
    TAVS_MOODLET_TUNABLES
    int mTunables[2] = {};
};

class MoodletExcited : public Moodlet
{
    TAVS_MOODLET_BASICS(56, MoodletExcited)
    TAVS_MOODLET_SHOULD_ADD
};

// An instance that replaces a weaker one goes through OnAddition again, after OnRemoval of the old
// one, so the hook has to bear being run more than once for one tav.
class MoodletExhausted : public Moodlet
{
    TAVS_MOODLET_BASICS(57, MoodletExhausted)
    TAVS_MOODLET_INSTANCE(MoodletInstanceExhausted)
    TAVS_MOODLET_SHOULD_ADD
    TAVS_MOODLET_ON_ADDITION
};

class MoodletFatigued : public Moodlet
{
    TAVS_MOODLET_BASICS(64, MoodletFatigued)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletFeelingAnxious : public Moodlet
{
    TAVS_MOODLET_BASICS(65, MoodletFeelingAnxious)
    TAVS_MOODLET_INSTANCE(MoodletInstanceFeelingAnxious)
};

class MoodletFeelingLucky : public Moodlet
{
    TAVS_MOODLET_BASICS(67, MoodletFeelingLucky)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletFeelingUnlucky : public Moodlet
{
    TAVS_MOODLET_BASICS(68, MoodletFeelingUnlucky)
    TAVS_MOODLET_SHOULD_ADD
};

// The romantic moodlets: while both partners hold the same one, it feeds
// the romance of their short-term context now and then.
#define TAVS_ROMANTIC_MOODLET                                                                                          \
    TAVS_MOODLET_TUNABLES                                                                                              \
    TAVS_MOODLET_ON_ADDITION                                                                                           \
    void UpdateSTC(MoodletManager* manager);                                                                           \
    bool GetSocialTunable(float& value) const override                                                                 \
    {                                                                                                                  \
        value = mTunable;                                                                                              \
        return true;                                                                                                   \
    }                                                                                                                  \
    int mRomanceAmount = 0;                                                                                            \
    int mMinutesBetweenUpdates = 0;                                                                                    \
    float mTunable = 0;

// One of three romantic names that UpdateRomanticMoodlets looks up by number. A further romantic
// class would have to be named there as well, or its UpdateSTC would not be reached from the
// manager's update.
class MoodletFirstRomance : public Moodlet
{
    TAVS_MOODLET_BASICS(73, MoodletFirstRomance)
    TAVS_ROMANTIC_MOODLET
};

// The tuning is read when the table is built, so a removal sees the same numbers as the addition
// did, as long as the table is not rebuilt between the two.
class MoodletFitAtmosphere : public Moodlet
{
    TAVS_MOODLET_BASICS(74, MoodletFitAtmosphere)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_ON_ADDITION
    TAVS_MOODLET_ON_REMOVAL
    TAVS_MOODLET_ON_LOADED
    float mTunable = 0;
    // Lives on the shared definition, so it must not be changed for the sake of one tav.
    float mAthleticLearningFactor = 0;
};

class MoodletFreshStart : public Moodlet
{
    TAVS_MOODLET_BASICS(77, MoodletFreshStart)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

class MoodletFulfilled : public Moodlet
{
    TAVS_MOODLET_BASICS(79, MoodletFulfilled)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_INSTANCE(MoodletInstanceFulfilled)
    // The tuning leaves the first two unset.
    int mTunables[4] = {};
};

// The class of the instance carries nothing extra to save, so the behaviour that differs from the
// base lies in ShouldAdd.
class MoodletGarlicBreath : public Moodlet
{
    TAVS_MOODLET_BASICS(80, MoodletGarlicBreath)
    TAVS_MOODLET_INSTANCE(MoodletInstanceGarlicBreath)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletGrungy : public Moodlet
{
    TAVS_MOODLET_BASICS(85, MoodletGrungy)
    TAVS_MOODLET_SHOULD_ADD
    TAVS_MOODLET_ON_ADDITION
};

class MoodletHadANiceNap : public Moodlet
{
    TAVS_MOODLET_BASICS(86, MoodletHadANiceNap)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletHasToPee : public Moodlet
{
    TAVS_MOODLET_BASICS(87, MoodletHasToPee)
    TAVS_MOODLET_ON_ADDITION
};

// How long, how strongly consoled and the rest of the tuning sit on the definition, while the
// grief of one tav, with its consoled mark, sits on the nested instance.
class MoodletHeartBroken : public Moodlet
{
    TAVS_MOODLET_BASICS(88, MoodletHeartBroken)
    TAVS_MOODLET_TUNABLES
    class MoodletInstanceHeartBroken : public MoodletInstanceOf<MoodletInstanceHeartBroken, MoodletInstanceGrief>
    {
    public:
        using MoodletInstanceOf<MoodletInstanceHeartBroken, MoodletInstanceGrief>::MoodletInstanceOf;
    };
    MoodletInstance* CreateMoodletInstance() override;
    // The first is how long the heartbreak lasts; consoling scales by the
    // second.
    bool GetConsolingFactor(float& factor) const override
    {
        // The true result tells the caller that this definition has such a factor and that the
        // output has been written.
        factor = mTunables[1];
        return true;
    }
    float mTunables[4] = {};
};

class MoodletHorrified : public Moodlet
{
    TAVS_MOODLET_BASICS(91, MoodletHorrified)
    class MoodletInstanceHorrified : public MoodletInstanceOf<MoodletInstanceHorrified>
    {
    public:
        using MoodletInstanceOf<MoodletInstanceHorrified>::MoodletInstanceOf;
        void DoStream(ReconBuffer* stream, int version) override;
        // Starts false in a clone, whatever the prototype holds.
        bool mFlag = false;
    };
    MoodletInstance* CreateMoodletInstance() override;
};

class MoodletHungry : public Moodlet
{
    TAVS_MOODLET_BASICS(93, MoodletHungry)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletIAmTheGreatest : public Moodlet
{
    TAVS_MOODLET_BASICS(96, MoodletIAmTheGreatest)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletInspired : public Moodlet
{
    TAVS_MOODLET_BASICS(99, MoodletInspired)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

// Listed by number with the other two romantic names in the manager. If a tav holds more than one
// of them, the update serves them one after the other.
class MoodletJustMarried : public Moodlet
{
    TAVS_MOODLET_BASICS(107, MoodletJustMarried)
    TAVS_ROMANTIC_MOODLET
};

class MoodletLikesWork : public Moodlet
{
    TAVS_MOODLET_BASICS(111, MoodletLikesWork)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletLonely : public Moodlet
{
    TAVS_MOODLET_BASICS(112, MoodletLonely)
    TAVS_MOODLET_SHOULD_ADD
    TAVS_MOODLET_ON_ADDITION
};

class MoodletMeal : public Moodlet
{
    TAVS_MOODLET_BASICS(115, MoodletMeal)
    TAVS_MOODLET_SHOULD_ADD
};

// Shares the grief state with heartbreak but not the layout of the tuning, so the arrays of the
// two classes must not be treated alike.
class MoodletMourning : public Moodlet
{
    TAVS_MOODLET_BASICS(122, MoodletMourning)
    TAVS_MOODLET_TUNABLES
    class MoodletInstanceMourning : public MoodletInstanceOf<MoodletInstanceMourning, MoodletInstanceGrief>
    {
    public:
        using MoodletInstanceOf<MoodletInstanceMourning, MoodletInstanceGrief>::MoodletInstanceOf;
    };
    MoodletInstance* CreateMoodletInstance() override;
    bool GetConsolingFactor(float& factor) const override
    {
        // The first tunable is the factor here, where heartbreak uses the second.
        factor = mTunables[0];
        return true;
    }
    float mTunables[3] = {};
};

class MoodletMyLove : public Moodlet
{
    TAVS_MOODLET_BASICS(123, MoodletMyLove)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_INSTANCE_WITH_VALUE(MoodletInstanceMyLove)
    float mTunables[2] = {};
};

class MoodletNegligent : public Moodlet
{
    TAVS_MOODLET_BASICS(125, MoodletNegligent)
    TAVS_MOODLET_INSTANCE(MoodletInstanceNegligent)
};

class MoodletNewCarSmell : public Moodlet
{
    TAVS_MOODLET_BASICS(126, MoodletNewCarSmell)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

class MoodletNewHouse : public Moodlet
{
    TAVS_MOODLET_BASICS(128, MoodletNewHouse)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

// While this or another romantic moodlet is held, the manager stops moving its mNoRomanceTime
// forward.
class MoodletNewlyEngaged : public Moodlet
{
    TAVS_MOODLET_BASICS(129, MoodletNewlyEngaged)
    TAVS_ROMANTIC_MOODLET
};

class MoodletNewStuff : public Moodlet
{
    TAVS_MOODLET_BASICS(130, MoodletNewStuff)
    TAVS_MOODLET_TUNABLES
    class MoodletInstanceNewStuff : public MoodletInstanceOf<MoodletInstanceNewStuff>
    {
    public:
        using MoodletInstanceOf<MoodletInstanceNewStuff>::MoodletInstanceOf;
        void DoStream(ReconBuffer* stream, int version) override;
        // Signed, unlike the mValue of MoodletInstanceValue, so this class streams it with a
        // DoStream of its own.
        int mValue = 0;
    };
    MoodletInstance* CreateMoodletInstance() override;
    int mTunable = 0;
};

class MoodletNicelyDecorated : public Moodlet
{
    TAVS_MOODLET_BASICS(131, MoodletNicelyDecorated)
    TAVS_MOODLET_SHOULD_ADD
};

// Answers GetSocialTunable as the romantic classes do, but has no UpdateSTC and is not among the
// names updated by UpdateRomanticMoodlets.
class MoodletOffended : public Moodlet
{
    TAVS_MOODLET_BASICS(134, MoodletOffended)
    TAVS_MOODLET_TUNABLES
    bool GetSocialTunable(float& value) const override
    {
        value = mTunable;
        return true;
    }
    float mTunable = 0;
};

class MoodletOneWithNature : public Moodlet
{
    TAVS_MOODLET_BASICS(135, MoodletOneWithNature)
    TAVS_MOODLET_ON_ADDITION
};

// UpdateMoodlets requests this at each update while the tav burns and removes it otherwise.
// Repeats meet the held instance, so OnAddition runs once per fire and not once per update. After
// a load the held instance is taken up again through OnResumed.
class MoodletOnFire : public Moodlet
{
    TAVS_MOODLET_BASICS(136, MoodletOnFire)
    // Tavs who love fire are thrilled to burn.
    class MoodletInstanceOnFire : public MoodletInstanceOf<MoodletInstanceOnFire>
    {
    public:
        using MoodletInstanceOf<MoodletInstanceOnFire>::MoodletInstanceOf;
        // The sign of the result matters as well as its size. AddMoodlet gives a negative effect a
        // place in the passive influence map and, for some traits, another axis; a positive result
        // skips both.
        int ComputeEffectValueForTav(int value, const Neighbor* tav) const override;
    };
    MoodletInstance* CreateMoodletInstance() override;
    TAVS_MOODLET_ON_ADDITION
    TAVS_MOODLET_ON_REMOVAL
    TAVS_MOODLET_ON_RESUMED
};

class MoodletOverworked : public Moodlet
{
    TAVS_MOODLET_BASICS(139, MoodletOverworked)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletPowerStudy : public Moodlet
{
    TAVS_MOODLET_BASICS(141, MoodletPowerStudy)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

// Addition and removal are paired for an instance the manager adds itself, while OnLoaded lets the
// class set up again for one that came from a save.
class MoodletPumped : public Moodlet
{
    TAVS_MOODLET_BASICS(144, MoodletPumped)
    TAVS_MOODLET_ON_ADDITION
    TAVS_MOODLET_ON_REMOVAL
    TAVS_MOODLET_ON_LOADED
};

class MoodletReallyHasToPee : public Moodlet
{
    TAVS_MOODLET_BASICS(146, MoodletReallyHasToPee)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletRejuvenated : public Moodlet
{
    TAVS_MOODLET_BASICS(150, MoodletRejuvenated)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletRudeAwakening : public Moodlet
{
    TAVS_MOODLET_BASICS(153, MoodletRudeAwakening)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletScared : public Moodlet
{
    TAVS_MOODLET_BASICS(161, MoodletScared)
    TAVS_MOODLET_INSTANCE_WITH_VALUE(MoodletInstanceScared)
};

class MoodletSinged : public Moodlet
{
    TAVS_MOODLET_BASICS(162, MoodletSinged)
    TAVS_MOODLET_INSTANCE(MoodletInstanceSinged)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletSleepy : public Moodlet
{
    TAVS_MOODLET_BASICS(164, MoodletSleepy)
    TAVS_MOODLET_SHOULD_ADD
    TAVS_MOODLET_ON_ADDITION
};

class MoodletSmelly : public Moodlet
{
    TAVS_MOODLET_BASICS(165, MoodletSmelly)
    // Tavs who do not mind dirt do not mind their smell.
    class MoodletInstanceSmelly : public MoodletInstanceOf<MoodletInstanceSmelly>
    {
    public:
        using MoodletInstanceOf<MoodletInstanceSmelly>::MoodletInstanceOf;
        // A result of 0 does not refuse the moodlet: it is still held, counted and displayed, but
        // no longer treated as a bad one when it is added.
        int ComputeEffectValueForTav(int value, const Neighbor* tav) const override;
    };
    MoodletInstance* CreateMoodletInstance() override;
    TAVS_MOODLET_SHOULD_ADD
    TAVS_MOODLET_ON_ADDITION
    TAVS_MOODLET_ON_REMOVAL
    TAVS_MOODLET_ON_RESUMED
};

class MoodletSqueakyClean : public Moodlet
{
    TAVS_MOODLET_BASICS(169, MoodletSqueakyClean)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletStarving : public Moodlet
{
    TAVS_MOODLET_BASICS(170, MoodletStarving)
    TAVS_MOODLET_ON_ADDITION
};

// The tunable can be read by ShouldAdd through the definition, since the table is built before any
// prototype is found and asked.
class MoodletStirCrazy : public Moodlet
{
    TAVS_MOODLET_BASICS(172, MoodletStirCrazy)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_SHOULD_ADD
    float mTunable = 0;
};

class MoodletStrained : public Moodlet
{
    TAVS_MOODLET_BASICS(173, MoodletStrained)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletStressed : public Moodlet
{
    TAVS_MOODLET_BASICS(174, MoodletStressed)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletStuffed : public Moodlet
{
    TAVS_MOODLET_BASICS(175, MoodletStuffed)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

class MoodletStuffTaken : public Moodlet
{
    TAVS_MOODLET_BASICS(176, MoodletStuffTaken)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_INSTANCE(MoodletInstanceStuffTaken)
    int mTunable = 0;
};

class MoodletSugarRush : public Moodlet
{
    TAVS_MOODLET_BASICS(177, MoodletSugarRush)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

class MoodletTastesLikeFridge : public Moodlet
{
    TAVS_MOODLET_BASICS(183, MoodletTastesLikeFridge)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

class MoodletTired : public Moodlet
{
    TAVS_MOODLET_BASICS(188, MoodletTired)
    TAVS_MOODLET_SHOULD_ADD
    TAVS_MOODLET_ON_ADDITION
};

class MoodletTiredFromMoving : public Moodlet
{
    TAVS_MOODLET_BASICS(189, MoodletTiredFromMoving)
    TAVS_MOODLET_TUNABLES
    float mTunables[2] = {};
};

// Three named fields instead of an array, because the middle one is an integer between two floats.
class MoodletTooManyPeople : public Moodlet
{
    TAVS_MOODLET_BASICS(190, MoodletTooManyPeople)
    TAVS_MOODLET_TUNABLES
    float mFirst = 0;
    int mSecond = 0;
    float mThird = 0;
};

class MoodletTranquil : public Moodlet
{
    TAVS_MOODLET_BASICS(191, MoodletTranquil)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletUnevenCooking : public Moodlet
{
    TAVS_MOODLET_BASICS(192, MoodletUnevenCooking)
    TAVS_MOODLET_TUNABLES
    float mTunable = 0;
};

class MoodletUnfinishedRoom : public Moodlet
{
    TAVS_MOODLET_BASICS(193, MoodletUnfinishedRoom)
    TAVS_MOODLET_TUNABLES
    TAVS_MOODLET_ON_ADDITION
    float mTunable = 0;
};

class MoodletVeryHungry : public Moodlet
{
    TAVS_MOODLET_BASICS(195, MoodletVeryHungry)
    TAVS_MOODLET_ON_ADDITION
};

class MoodletVRVictory : public Moodlet
{
    TAVS_MOODLET_BASICS(199, MoodletVRVictory)
    TAVS_MOODLET_ON_ADDITION
};

// Once the removal hook runs, a lookup of this name no longer finds the instance that is going.
// The hook can therefore decide whether warmth is to be given back by asking what is still held.
class MoodletWarmed : public Moodlet
{
    TAVS_MOODLET_BASICS(200, MoodletWarmed)
    TAVS_MOODLET_ON_ADDITION
    TAVS_MOODLET_ON_REMOVAL
};

class MoodletWellRested : public Moodlet
{
    TAVS_MOODLET_BASICS(203, MoodletWellRested)
    TAVS_MOODLET_SHOULD_ADD
};

class MoodletWinner : public Moodlet
{
    TAVS_MOODLET_BASICS(204, MoodletWinner)
    TAVS_MOODLET_ON_ADDITION
};

// The names whose class behaves as the base definition.
#define TAVS_DECLARE_PLAIN_MOODLET_CLASS(name, Class)                                                                  \
    class Class : public Moodlet                                                                                       \
    {                                                                                                                  \
        TAVS_MOODLET_BASICS(name, Class)                                                                               \
    };
// Expands to one class for each entry, with the kName and constructor of the basics and no
// overrides. A name that gains rules of its own needs a written class above and has to leave this
// list, or the class would be defined twice.
TAVS_PLAIN_MOODLET_CLASSES(TAVS_DECLARE_PLAIN_MOODLET_CLASS)
#undef TAVS_DECLARE_PLAIN_MOODLET_CLASS

#undef TAVS_ROMANTIC_MOODLET
#undef TAVS_MOODLET_INSTANCE_WITH_VALUE
#undef TAVS_MOODLET_INSTANCE
#undef TAVS_MOODLET_TUNABLES
#undef TAVS_MOODLET_ON_REMOVAL
#undef TAVS_MOODLET_ON_ADDITION
#undef TAVS_MOODLET_SHOULD_ADD
#undef TAVS_MOODLET_BASICS

// The number of names with a class of their own.
inline constexpr int kMoodletClassCount = 0
#define TAVS_COUNT_MOODLET_CLASS(name, Class) +1
    TAVS_MOODLET_CLASSES(TAVS_COUNT_MOODLET_CLASS)
#undef TAVS_COUNT_MOODLET_CLASS
    ;

// The romantic moodlets' periodic update of the pair's short-term context;
// any other definition is left alone.
void UpdateRomanticDefinition(Moodlet* definition, MoodletManager* manager);

} // namespace Moodlets
} // namespace Simulation
