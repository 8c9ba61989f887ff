// A person's appearance record as the libraries below the appearance
// subsystem see it: identity, age, names, dress set, morphs, traits and
// lifetime wish, and the operations the town's life calls on it. The
// appearance subsystem's record implements it; the catalogue's services make,
// copy and stream it, so a description the catalogue holds is always one.
#pragma once

#include "simulation/town/traits/TraitManager.h"

#include <string>

class ReconBuffer;

class ITavDescription
{
public:
    // Every stored record starts with it.
    static constexpr unsigned short kUniqueIdentifier = 0xFEED;
    static constexpr int kGenderMale = 0x1000;
    static constexpr int kGenderFemale = 0x2000;
    static constexpr int kMorphRegionCount = 7;
    static constexpr int kWeightRegion = 4;
    // Flag bit: the hair shows its bottom model.
    static constexpr int kHairBottomDisplayed = 1;
    // Names hold at most this many units with their terminator.
    static constexpr int kNameLength = 32;

    ITavDescription() = default;
    ITavDescription(const ITavDescription&) = default;
    ITavDescription& operator=(const ITavDescription&) = default;
    virtual ~ITavDescription() = default;

    // Identity: the age and gender flag words, the species they make and
    // its life stage (0 baby to 6 companion).
    virtual int GetSpecies() const = 0;
    virtual unsigned int GetGender() const = 0;
    virtual void SetGender(unsigned int flags) = 0;
    virtual unsigned int GetAge() const = 0;
    virtual void SetAge(unsigned int flags) = 0;
    virtual int GetTavType() const = 0;
    // The age in days the record's life stage starts at (`random`: a random
    // day of the stage).
    virtual short GetAgeFromDescription(bool random) const = 0;

    // Terminated texts of at most kNameLength - 1 units.
    virtual const unsigned short* GetFirstName() const = 0;
    virtual const unsigned short* GetLastName() const = 0;
    virtual void SetFirstName(const unsigned short* name) = 0;
    virtual void SetLastName(const unsigned short* name) = 0;

    // The person's slot (0 to 5) in the household being founded; -1 for
    // none, and a record without the field keeps none.
    virtual int GetFamilySlotIndex() const { return -1; }
    virtual void SetFamilySlotIndex(int /*slot*/) {}

    virtual bool GetFlag(int bit) const = 0;
    virtual void SetFlag(int bit, bool on) = 0;
    // A debug report about this record: the message, then the names.
    virtual void AssertWithInfo(const char* message) const = 0;

    // The dress set worn, 0 to 4.
    virtual unsigned int GetCurrentDressSet() const = 0;
    virtual void SetCurrentDressSet(unsigned int set) = 0;

    // 0 outside the regions.
    virtual float GetMorphTargetValue(int region) const = 0;
    virtual void SetMorphTargetValue(int region, float value) = 0;
    // The 0..1 scale of a morph value in one of this record's regions.
    virtual float ConvertMorphValToScale(float value, int region) const = 0;

    virtual const Simulation::TraitManager& GetTraitManager() const = 0;
    virtual void SetTraitManager(const Simulation::TraitManager& manager) = 0;
    // The lifetime wish's event id; 0 for none.
    virtual int GetLifetimeWishId() const = 0;

    // The look's part of an age change (`flags`: the new age and gender).
    virtual void UpdateAgeRelatedData(unsigned int flags) = 0;
    // A non-player's new look and clothes after an age change.
    virtual void RandomizeNPCDescForNewAgeType() = 0;
    // Torso and lower body in maternity clothes of the current dress set.
    virtual void WearRandomPregnancyClothes() = 0;
    // A child's look from its parents' records (`flags`: the child's age
    // and gender).
    virtual void CreateFromParents(const ITavDescription* father, const ITavDescription* mother,
                                   unsigned int flags) = 0;
    virtual void ClearTav(unsigned int flags, bool keepLook, bool resetIdentity) = 0;
    virtual void Randomize(bool withClothes) = 0;
    virtual void RandomizeName() = 0;
    // False for a name the record has no costume for, which changes nothing.
    virtual bool ChangeToCostume(const char* name) = 0;
    // The footsteps' shoe test: the shoes part wears its nude set for the
    // record's species. A record without body parts has shoes on.
    virtual bool AreFeetBare() const { return false; }
    // Repairs what the record's own checks refuse; a record without checks
    // has nothing to do.
    virtual void Verify() {}
    // Becomes a copy of `other`; a record of another kind is left as it is.
    virtual void CopyFrom(const ITavDescription& other) = 0;
    virtual void DoStream(ReconBuffer* buffer, int saveVersion, bool withMarker) = 0;
};

// The names as the town's texts: up to the terminator or kNameLength - 1.
std::u16string TavFirstName(const ITavDescription& description);
std::u16string TavLastName(const ITavDescription& description);
// Cut at kNameLength - 1 units.
void SetTavFirstName(ITavDescription& description, const std::u16string& name);
void SetTavLastName(ITavDescription& description, const std::u16string& name);
