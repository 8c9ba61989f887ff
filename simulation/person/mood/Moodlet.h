// A moodlet at its two levels: the shared definition of one moodlet name,
// built once from the moodlet table, and one tav's instance of it (how
// strong, how long it still lasts, paused or not, what caused it). Every
// name has one prototype instance; a tav's instance is a clone of it.
#pragma once

#include "simulation/person/mood/MoodManager.h"

class Neighbor;
class ReconBuffer;

namespace Simulation
{
namespace Moodlets
{

class MoodletManager;
class MoodletInstance;

// Moodlet ids 0 to 206 in the alphabetical order of their identifiers.
using MoodletNames = unsigned int;
inline constexpr MoodletNames kLastMoodletName = 206;
// No moodlet.
inline constexpr MoodletNames kNoMoodlet = 208;
inline constexpr MoodletNames kMoodletTranquil = 191;

// What caused a moodlet: an object, an interaction, a social outcome.
using Origin = unsigned int;

enum Polarity : int
{
    kPolarityPositive = 0,
    kPolarityNegative = 1,
    kPolarityBySign = 2,
};

using MoodletCategory = int;
using OnTimeoutReasons = int;
inline constexpr OnTimeoutReasons kTimeoutRanOut = 0;

// A text key and its female variant.
struct ELocStringKey
{
    unsigned int key = 0;
    unsigned int femaleKey = 0;
};

class Moodlet
{
public:
    static constexpr int kNoMoodletTimeout = -1;

    struct MoodletData
    {
        MoodletNames guid = 0;
        ELocStringKey name;
        ELocStringKey description;
        ELocStringKey helpText;
        ELocStringKey firstPersonText;
        MoodletCategory category = 0;
        bool permanent = false;
        Mood::MoodAxis axis = Mood::kMoodAxis0;
        int effectValue = 0;
        int delay = 0;
        int timeout = 0;
        int solveTime = 0;
        bool extreme = false;
        const char* facialIdle = nullptr;
        bool attemptAutoSolve = false;
        unsigned int shader = 0;
        int topic = 0;
        unsigned short increasedEffectiveness = 0;
        unsigned short reducedEffectiveness = 0;
        Polarity polarityOverride = kPolarityBySign;
        bool showBalloon = false;
    };

    // Takes the data over.
    explicit Moodlet(MoodletData* data) : mpData(data) {}
    Moodlet(const Moodlet&) = delete;
    Moodlet& operator=(const Moodlet&) = delete;
    virtual ~Moodlet();

    virtual void SetTunables() {}
    // The float a social reads of the moodlet: how much a refusal still
    // counts while offended, the least liking a romantic exchange gives.
    // False for a moodlet that carries none.
    virtual bool GetSocialTunable(float& /*value*/) const { return false; }
    // How much of a grief's mood consoling keeps; false for a moodlet that
    // is no grief.
    virtual bool GetConsolingFactor(float& /*factor*/) const { return false; }
    virtual MoodletInstance* CreateMoodletInstance();
    virtual Polarity MoodletPolarity() const { return mpData->polarityOverride; }
    virtual bool ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis);
    virtual bool AnswersFalse() const { return false; }
    virtual void OnAddition(MoodletManager*, MoodletInstance*) {}
    virtual void OnRemoval(MoodletManager*, MoodletInstance*) {}
    virtual void OnTimeout(MoodletManager*, MoodletInstance*, OnTimeoutReasons) {}
    // An instance read from a record: what the moodlet keeps in force while
    // it is held and the record does not carry comes back here.
    virtual void OnLoaded(MoodletManager*, MoodletInstance*) {}
    // The same for what the person shows or spreads while it holds the
    // moodlet: at the first update after the read, when the person exists.
    virtual void OnResumed(MoodletManager*, MoodletInstance*) {}
    virtual void DoesNothing() {}

    MoodletNames MoodletGuid() const { return mpData->guid; }
    unsigned int MoodletNameKey() const { return mpData->name.key; }
    unsigned int DescriptionKey() const { return mpData->description.key; }
    unsigned int HelpTextKey() const { return mpData->helpText.key; }
    unsigned int FirstPersonTextKey() const { return mpData->firstPersonText.key; }
    MoodletCategory GetMoodletCategory() const { return mpData->category; }
    Mood::MoodAxis AxisEffected() const { return mpData->axis; }
    int EffectValue() const { return mpData->effectValue; }
    int DelayTimer() const { return mpData->delay; }
    int TimeoutTavMinutes() const { return mpData->timeout; }
    int SolveTime() const { return mpData->solveTime; }
    bool IsExtreme() const { return mpData->extreme; }
    bool PermaMoodlet() const { return mpData->permanent; }
    bool AttemptAutoSolve() const { return mpData->attemptAutoSolve; }
    unsigned int Shader() const { return mpData->shader; }
    int GetTopic() const { return mpData->topic; }
    bool ShowBalloon() const { return mpData->showBalloon; }
    const char* FacialIdle() const { return mpData->facialIdle; }
    unsigned short GetIncreasedEffectiveness() const { return mpData->increasedEffectiveness; }
    unsigned short GetReducedEffectiveness() const { return mpData->reducedEffectiveness; }
    const MoodletData& GetData() const { return *mpData; }
    const unsigned short* MoodletName() const;
    const unsigned short* Description() const;

    void MoodletGuid(MoodletNames guid) { mpData->guid = guid; }
    void MoodletName(unsigned int key) { mpData->name.key = key; }
    void MoodletNameFemale(unsigned int key) { mpData->name.femaleKey = key; }
    void Description(unsigned int key) { mpData->description.key = key; }
    void DescriptionFemale(unsigned int key) { mpData->description.femaleKey = key; }
    void HelpText(unsigned int key) { mpData->helpText.key = key; }
    void HelpTextFemale(unsigned int key) { mpData->helpText.femaleKey = key; }
    void FirstPersonText(unsigned int key) { mpData->firstPersonText.key = key; }
    void FirstPersonTextFemale(unsigned int key) { mpData->firstPersonText.femaleKey = key; }
    void SetMoodletCategory(MoodletCategory category) { mpData->category = category; }
    void PermaMoodlet(bool on) { mpData->permanent = on; }
    void AxisEffected(Mood::MoodAxis axis) { mpData->axis = axis; }
    void PolarityOverride(Polarity polarity) { mpData->polarityOverride = polarity; }
    void EffectValue(int value) { mpData->effectValue = value; }
    void DelayTimer(int minutes) { mpData->delay = minutes; }
    void TimeoutTavMinutes(int seconds) { mpData->timeout = seconds; }
    void AttemptAutoSolve(bool on) { mpData->attemptAutoSolve = on; }
    void SolveTime(int seconds) { mpData->solveTime = seconds; }
    void IsExtreme(bool on) { mpData->extreme = on; }
    // The data keeps one facial idle; a second call is ignored.
    void AddFacialIdle(const char* name);
    void SetTopic(int topic) { mpData->topic = topic; }
    void SetIncreasedEffectiveness(unsigned short mask) { mpData->increasedEffectiveness = mask; }
    void SetReducedEffectiveness(unsigned short mask) { mpData->reducedEffectiveness = mask; }
    void Shader(unsigned int shader) { mpData->shader = shader; }
    void ShowBalloon(bool on) { mpData->showBalloon = on; }

private:
    MoodletData* mpData;
    int mFacialIdleCount = 0;
};

class MoodletInstance
{
public:
    // Fields left for the loader.
    MoodletInstance() = default;
    MoodletInstance(Moodlet* definition, MoodletNames name, int effect, int timeLeft);
    MoodletInstance(const MoodletInstance&) = delete;
    MoodletInstance& operator=(const MoodletInstance&) = delete;
    virtual ~MoodletInstance();

    virtual MoodletInstance* Clone() const;
    virtual bool OnLoadFixup(Neighbor* owner);
    virtual int ComputeEffectValueForTav(int value, const Neighbor* tav) const;
    // The record. Before version 165 it begins with the name.
    virtual void DoStream(ReconBuffer* stream, int version);

    bool IsPositive() const;
    bool PermaMoodlet() const { return mpDefinition && mpDefinition->PermaMoodlet(); }

    Moodlet* mpDefinition = nullptr;
    MoodletNames mName = kNoMoodlet;
    int mEffectValue = 0;
    int mAppliedValue = 0;
    int mTimeLeft = 0;
    bool mPaused = false;
    bool mSolve = false;
    Mood::MoodAxis mAxis = Mood::kMoodAxis0;
    const unsigned short* mpTitle = nullptr;
    const unsigned short* mpDescription = nullptr;
    Origin mOrigin = 0;
    bool mDisplayPending = false;
};

// The first version whose records put the name before the instance record.
inline constexpr int kNamedInstanceVersion = 165;
// Traits that change a moodlet's effect and axis.
inline constexpr unsigned int kTraitStrongerMoodlets = 0x11000028;

MoodletInstance* MakeMoodlet(const MoodletInstance* prototype, Mood::MoodAxis axis, int effect, int timeLeft);

} // namespace Moodlets
} // namespace Simulation
