// The town's own appearance record, for as long as the catalogue's services
// are the town's: species, gender and age flags, life stage, morph targets,
// the two names, and the trait list and lifetime wish the tav-making screens
// chose. The appearance subsystem's record replaces it when installed.
#pragma once

#include "simulation/town/record/ITavDescription.h"

#include <string>

class ReconBuffer;

class TownTavDescription : public ITavDescription
{
public:
    // The stand-in keeps one region more than the looks have: its random
    // looks draw all of them.
    static constexpr int kOwnMorphRegionCount = 8;

    explicit TownTavDescription(int species = 0) : mSpecies(species) {}
    TownTavDescription(const TownTavDescription&) = default;
    TownTavDescription& operator=(const TownTavDescription&) = default;
    ~TownTavDescription() override;

    int GetSpecies() const override { return mSpecies; }
    unsigned int GetGender() const override { return static_cast<unsigned int>(mGender); }
    void SetGender(unsigned int gender) override { mGender = static_cast<int>(gender); }
    unsigned int GetAge() const override { return static_cast<unsigned int>(mAgeRelatedFlags) & 0x7Fu; }
    void SetAge(unsigned int flags) override { mAgeRelatedFlags = static_cast<int>(flags & 0x7Fu) | mGender; }
    int GetTavType() const override { return mTavType; }
    void SetTavType(int type) { mTavType = type; }
    short GetAgeFromDescription(bool) const override { return mAgeInDays; }
    void SetAgeInDays(short days) { mAgeInDays = days; }
    unsigned int GetCurrentDressSet() const override { return static_cast<unsigned int>(mCurrentDressSet); }
    void SetCurrentDressSet(unsigned int set) override { mCurrentDressSet = static_cast<int>(set); }

    const unsigned short* GetFirstName() const override { return mFirstName; }
    const unsigned short* GetLastName() const override { return mLastName; }
    void SetFirstName(const unsigned short* name) override;
    void SetLastName(const unsigned short* name) override;

    // Reads the identifier that starts a stored record.
    static unsigned short StreamReadUniqueIdentifier(ReconBuffer* buffer, int version);
    // The identifier (when asked for), the thumbnail id, the two names and
    // the look's sex and life stage.
    void DoStream(ReconBuffer* buffer, int version, bool withIdentifier) override;

    // By bit number (taken modulo 64; 32 to 63 address no bit).
    int GetFamilySlotIndex() const override { return mFamilySlotIndex; }
    void SetFamilySlotIndex(int slot) override { mFamilySlotIndex = slot; }
    bool GetFlag(int bit) const override;
    void SetFlag(int bit, bool on) override;
    void AssertWithInfo(const char* message) const override;

    float GetMorphTargetValue(int region) const override;
    void SetMorphTargetValue(int region, float value) override;
    // The stand-in keeps scales as they are.
    float ConvertMorphValToScale(float value, int) const override { return value; }

    const Simulation::TraitManager& GetTraitManager() const override { return mTraits; }
    void SetTraitManager(const Simulation::TraitManager& manager) override { mTraits = manager; }
    int GetLifetimeWishId() const override { return mLifetimeWish; }
    void SetLifetimeWishId(int wish) { mLifetimeWish = wish; }

    // The age and gender flags are kept, and the non-player re-rolls counted.
    void UpdateAgeRelatedData(unsigned int flags) override { mAgeRelatedFlags = static_cast<int>(flags); }
    int GetAgeRelatedFlags() const { return mAgeRelatedFlags; }
    void RandomizeNPCDescForNewAgeType() override { ++mNPCRandomizations; }
    int GetNPCRandomizations() const { return mNPCRandomizations; }
    // The species and last name of the mother (else the father), the age
    // and gender of `flags`. Either parent may be missing.
    void CreateFromParents(const ITavDescription* father, const ITavDescription* mother, unsigned int flags) override;
    // A fresh record of the age and gender `flags` give: names, look,
    // traits and wish cleared.
    void ClearTav(unsigned int flags, bool, bool) override;
    // Every morph target drawn from [0, 1] with the game's generator.
    void Randomize(bool) override;
    // From the town's name bank; a list the bank does not have leaves that
    // name as it was.
    void RandomizeName() override;
    // Remembers an outfit of body parts 4 and 5 for the current dress set.
    void WearRandomPregnancyClothes() override { mPregnancyOutfit = 128 | mCurrentDressSet; }
    int GetPregnancyOutfit() const { return mPregnancyOutfit; }
    bool ChangeToCostume(const char* costume) override
    {
        mCostume = costume ? costume : "";
        return true;
    }
    const std::string& GetCostume() const { return mCostume; }
    void CopyFrom(const ITavDescription& other) override;

    int mThumbnailId = 0;

private:
    unsigned short mFirstName[kNameLength] = {};
    unsigned short mLastName[kNameLength] = {};
    Simulation::TraitManager mTraits;
    int mLifetimeWish = 0;
    int mSpecies = 0;
    int mFamilySlotIndex = -1;
    unsigned int mFlags = 0;
    int mGender = kGenderMale;
    int mTavType = 4;
    short mAgeInDays = 0;
    int mCurrentDressSet = 0;
    float mMorphTargets[kOwnMorphRegionCount] = {};
    int mAgeRelatedFlags = 0;
    int mNPCRandomizations = 0;
    int mPregnancyOutfit = 0;
    std::string mCostume;
};
