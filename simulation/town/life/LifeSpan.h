// The player's life-span setting and the length in days of each life stage
// under it. Every age computation of the person records asks it where a
// stage starts and ends; changing the setting moves the ages of the live
// persons so that each keeps its place within its stage.
#pragma once

class Neighbor;
class ReconBuffer;

class LifeSpan
{
public:
    enum eLifeSpan
    {
        kShort = 0,
        kNormal = 1,
        kLong = 2,
        kSettingCount = 3,
    };
    // Stage indexes, in the order of the age flags 0x1 to 0x20.
    enum eAgeSpan
    {
        kBaby = 0,
        kChild,
        kTeen,
        kYoungAdult,
        kAdult,
        kElder,
        kStageCount,
    };
    // The save version that first stores the setting.
    static constexpr int kFirstStreamedVersion = 192;

    static int s_ageSpan[kSettingCount][kStageCount];

    static LifeSpan& GetSingleton();
    // The next use makes a fresh one with the normal setting.
    static void DestroySingleton();

    eLifeSpan GetLifespan() const { return mSetting; }
    // 3 or more selects the normal setting without moving any age; the
    // current setting changes nothing; any other moves the live persons'
    // ages into the new stage lengths first.
    void SetLifespan(int setting);

    // Days before the stage; 0 for stage 6 or more.
    int GetCumulativeAge(int stage) const;
    // By age flag; 0 for a value that is not one of the six flags.
    int GetStartingAge(int ageFlag) const;
    // By age flag; the maximum age for the elder and for any other value.
    int GetEndingAge(int ageFlag) const;
    int GetMaximumAge() const;

    static short GetCurrentAge(const Neighbor& record);
    static void SetCurrentAge(Neighbor& record, short days);

    void DoStream(ReconBuffer* buffer, int version);

    // The stage index of an age flag; -1 for any other value.
    static int StageOfAgeFlag(int ageFlag);

private:
    LifeSpan() = default;
    void ChangeAgeOfAllPeople(eLifeSpan setting);

    eLifeSpan mSetting = kNormal;
};
