// A person's appearance record, as far as the town uses it: species, gender
// and age flags, life stage, age in days, morph targets, the first and last
// name, and the trait list and lifetime wish the tav-making screens
// chose. The appearance subsystem builds the rest on it.
#pragma once

#include "simulation/town/traits/TraitManager.h"

#include <string>
#include <vector>

class ReconBuffer;

class TownTavDescription
{
public:
    // Every stored record starts with it.
    static constexpr unsigned short kUniqueIdentifier = 0xFEED;
    static constexpr int kGenderMale = 0x1000;
    static constexpr int kGenderFemale = 0x2000;
    static constexpr int kMorphRegionCount = 8;
    static constexpr int kWeightRegion = 4;

    explicit TownTavDescription(int species = 0) : mSpecies(species) {}
    TownTavDescription(const TownTavDescription&) = default;
    TownTavDescription& operator=(const TownTavDescription&) = default;
    virtual ~TownTavDescription();

    int GetSpecies() const { return mSpecies; }
    int GetGender() const { return mGender; }
    void SetGender(int gender) { mGender = gender; }
    // Life stage, 0 baby to 6 companion.
    int GetTavType() const { return mTavType; }
    void SetTavType(int type) { mTavType = type; }
    // Age in days for the record's age and gender.
    short GetAgeFromDescription(bool) const { return mAgeInDays; }
    void SetAgeInDays(short days) { mAgeInDays = days; }
    // The dress set worn, 0 to 4.
    int GetCurrentDressSet() const { return mCurrentDressSet; }
    void SetCurrentDressSet(int set) { mCurrentDressSet = set; }

    // Reads the identifier that starts a stored record.
    static unsigned short StreamReadUniqueIdentifier(ReconBuffer* buffer, int version);
    // The record as the town keeps it: the identifier (when asked for), the
    // thumbnail id and the two names; the appearance subsystem streams the
    // rest of the record after them.
    virtual void DoStream(ReconBuffer* buffer, int version, bool withIdentifier);

    // The record's flag bits, by bit number (taken modulo 64; 32 to 63
    // address no bit). Bit 1 shows the hair's bottom model.
    static constexpr int kHairBottomDisplayed = 1;
    bool GetFlag(int bit) const;
    void SetFlag(int bit, bool on);
    // A debug report about this record: the message followed by the
    // person's first and last name.
    void AssertWithInfo(const char* message) const;

    // 0 outside the regions.
    float GetMorphTargetValue(int region) const;
    virtual void SetMorphTargetValue(int region, float value);

    // The 0..1 scale of a morph value in a region: the town's records keep
    // scales as they are.
    static float ConvertMorphValToScale(float value, int species, int region);

    // What the appearance subsystem will derive from a new age: here the
    // age and gender flags are kept, and the non-player re-rolls counted.
    void UpdateAgeRelatedData(int flags) { mAgeRelatedFlags = flags; }
    int GetAgeRelatedFlags() const { return mAgeRelatedFlags; }
    void RandomizeNPCDescForNewAgeType() { ++mNPCRandomizations; }
    int GetNPCRandomizations() const { return mNPCRandomizations; }
    // A child's look from its parents; `flags` is a gender flag plus an age
    // flag. Either parent may be missing.
    static TownTavDescription CreateFromParents(const TownTavDescription* father, const TownTavDescription* mother,
                                                int flags);
    // A fresh record of the age and gender `ageGenderFlags` give (an age
    // flag plus a gender flag): names, look, traits and wish cleared. The
    // two switches are the appearance subsystem's; they change nothing here.
    void ClearTav(unsigned int ageGenderFlags, bool, bool);
    // A random look: every morph target drawn from [0, 1] with the game's
    // generator, so one seed gives one look. The appearance subsystem adds
    // the rest of the body.
    void Randomize(bool);
    // A first name of the record's gender and a last name from the town's
    // name bank; a list the bank does not have leaves that name as it was.
    void RandomizeName();
    // Body parts 4 and 5 in a random pregnancy outfit of the current dress
    // set.
    void PickPregnancyOutfit(int dressSet) { mPregnancyOutfit = 128 | dressSet; }
    int GetPregnancyOutfit() const { return mPregnancyOutfit; }
    // Dresses the record in a named costume ("maid", "repairman", ...); the
    // appearance subsystem loads what the name stands for.
    void ChangeToCostume(const char* costume) { mCostume = costume ? costume : ""; }
    const std::string& GetCostume() const { return mCostume; }

    std::u16string mFirstName;
    std::u16string mLastName;
    int mThumbnailId = 0;
    // The traits the screens or genetics chose, and the lifetime wish its
    // wishes manager holds.
    Simulation::TraitManager mTraits;
    int mLifetimeWish = 0;

private:
    int mSpecies = 0;
    unsigned int mFlags = 0;
    int mGender = kGenderMale;
    int mTavType = 4;
    short mAgeInDays = 0;
    int mCurrentDressSet = 0;
    float mMorphTargets[kMorphRegionCount] = {};
    int mAgeRelatedFlags = 0;
    int mNPCRandomizations = 0;
    int mPregnancyOutfit = 0;
    std::string mCostume;
};
