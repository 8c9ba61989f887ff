// A child's looks and traits from its two parents. It keeps nothing of its
// own: every value it reads or writes is its owning record's.
#pragma once

#include "appearance/record/LooksRandom.h"
#include "simulation/town/traits/TraitManager.h"

#include <cstdlib>

class MakTavDescription;

class Genetics
{
public:
    explicit Genetics(MakTavDescription* owner) : mOwner(owner) {}
    MakTavDescription* GetOwner() const { return mOwner; }

    unsigned char GetHairColor() const;
    void SetHairColor(unsigned char colour);
    unsigned char GetEyesColor() const;
    void SetEyesColor(unsigned char colour);
    unsigned char GetSkinColor() const;
    unsigned char& SkinColor();
    unsigned char GetSkinTone() const;
    unsigned char& SkinTone();
    float GetMorphTargetValue(int region) const;
    float& MorphTargetValue(int region);
    const Simulation::TraitManager& GetTraitManager() const;
    void SetTraitManager(const Simulation::TraitManager& manager);
    // Skin colour 2 is dark, 0 and 1 light; 3 is neither.
    bool IsDarkSkinned() const { return GetSkinColor() == 2; }
    bool IsLightSkinned() const { return GetSkinColor() == 0 || GetSkinColor() == 1; }
    bool HasCurlyHair() const;

    // Hair, skin, eyes, face, body and traits, in this order.
    void SelectGenesFromParents(const Genetics& p1, const Genetics& p2);
    void SelectHairGenes(const Genetics& p1, const Genetics& p2);
    void SelectSkinGenes(const Genetics& p1, const Genetics& p2);
    void SelectEyesGenes(const Genetics& p1, const Genetics& p2);
    void SelectFacialTraits(const Genetics& p1, const Genetics& p2);
    void SelectBodyMorph(const Genetics& p1, const Genetics& p2);
    void SelectTraits(const Genetics& p1, const Genetics& p2);

    // Adds one trait of the parent's that a child may show and that fits
    // `traits`; false when the parent has none left to give.
    static bool PickOneTraitFromParent(const Genetics& parent, Simulation::TraitManager& traits);
    // Adds up to n random traits a child may show. A dictionary that cannot
    // supply them gives up after kMaxRandomTraitDraws draws.
    static void SelectRandomTraits(int n, Simulation::TraitManager& traits);
    static constexpr int kMaxRandomTraitDraws = 1000;
    // The highest age group a trait may be visible from and still be a
    // child's.
    static constexpr int kChildAgeGroupVisible = 2;

    // a when rand() is even, else b.
    template <typename T>
    static const T& PickOne(const T& a, const T& b)
    {
        return (Appearance::LooksRand() & 1) == 0 ? a : b;
    }
    // A whole number from a to b, both included, in either order.
    static unsigned char DiscreteRandom(unsigned char a, unsigned char b);
    // Anywhere from a to b, in either order.
    static float ContinuousRandom(float a, float b);

private:
    MakTavDescription* mOwner;
};
