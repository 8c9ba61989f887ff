/*
 * Mixes two parents' looks and traits into the record that owns the child's Genetics. Colours,
 * curl and facial regions come whole from one parent by an even toss, while body regions and some
 * skin tones are drawn from the range between the two. Traits are taken from the parents in turn
 * and topped up at random. The draws come from LooksRand, so a seeded run repeats only while their
 * order and number stay the same.
 */
#include "appearance/record/Genetics.h"

#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakTavDescription.h"
#include "simulation/base/common/CommodityKind.h"

#include <cstdlib>
#include <utility>

unsigned char Genetics::DiscreteRandom(unsigned char a, unsigned char b)
{
    if (a > b)
        std::swap(a, b);
    // The swap keeps the span at 1 or more, so the modulo never divides by zero. Parents 2 and 5
    // give a remainder of 0 to 3, and so 2 to 5.
    return static_cast<unsigned char>(a + Appearance::LooksRand() % (b - a + 1));
}

float Genetics::ContinuousRandom(float a, float b)
{
    // A draw of 0 gives the lower value and 32767 the higher, so both parents' own values can come
    // up.
    if (a > b)
        std::swap(a, b);
    // The host's generator reaches far past the 15 bits the looks were made
    // for; only those bits keep the value between the parents'.
    return a + static_cast<float>((Appearance::LooksRand() & 0x7FFF) / 32767.0) * (b - a);
}

unsigned char Genetics::GetHairColor() const
{
    return mOwner->GetHairColor();
}

void Genetics::SetHairColor(unsigned char colour)
{
    mOwner->SetHairColor(colour);
}

unsigned char Genetics::GetEyesColor() const
{
    return mOwner->GetEyesColor();
}

void Genetics::SetEyesColor(unsigned char colour)
{
    mOwner->SetEyesColor(colour);
}

unsigned char Genetics::GetSkinColor() const
{
    return mOwner->GetSkinColor();
}

unsigned char& Genetics::SkinColor()
{
    return mOwner->SkinColor();
}

unsigned char Genetics::GetSkinTone() const
{
    return mOwner->GetSkinTone();
}

unsigned char& Genetics::SkinTone()
{
    return mOwner->SkinTone();
}

float Genetics::GetMorphTargetValue(int region) const
{
    return mOwner->GetMorphTargetValue(region);
}

float& Genetics::MorphTargetValue(int region)
{
    return mOwner->MorphTargetValue(region);
}

const Simulation::TraitManager& Genetics::GetTraitManager() const
{
    return mOwner->GetTraitManager();
}

void Genetics::SetTraitManager(const Simulation::TraitManager& manager)
{
    mOwner->SetTraitManager(manager);
}

bool Genetics::HasCurlyHair() const
{
    const TavBodyPart* hair = mOwner->GetBodyPart(Character::kHair);
    // A record without a hair part counts as not curly.
    return hair && (hair->GetClothingFlags() & Tav::kCurlyHair) != 0;
}

void Genetics::SelectGenesFromParents(const Genetics& p1, const Genetics& p2)
{
    // The owner's age flags must be set before this sequence runs, because SelectTraits takes the
    // trait limit from them.
    SelectHairGenes(p1, p2);
    SelectSkinGenes(p1, p2);
    SelectEyesGenes(p1, p2);
    SelectFacialTraits(p1, p2);
    SelectBodyMorph(p1, p2);
    SelectTraits(p1, p2);
}

void Genetics::SelectHairGenes(const Genetics& p1, const Genetics& p2)
{
    SetHairColor(PickOne(p1.GetHairColor(), p2.GetHairColor()));
    // The curl is tossed apart from the colour, so a child can take one parent's colour and the
    // other's curl.
    const bool curly = PickOne(p1.HasCurlyHair(), p2.HasCurlyHair());
    if (TavBodyPart* hair = mOwner->GetBodyPart(Character::kHair))
        hair->SetRandomClothingSetWithFlag(static_cast<int>(mOwner->GetCurrentDressSet()), Tav::kCurlyHair, curly);
}

void Genetics::SelectSkinGenes(const Genetics& p1, const Genetics& p2)
{
    const bool sameKind = (p1.IsDarkSkinned() && p2.IsDarkSkinned()) || (p1.IsLightSkinned() && p2.IsLightSkinned());
    const bool mixed = (p1.IsDarkSkinned() && p2.IsLightSkinned()) || (p1.IsLightSkinned() && p2.IsDarkSkinned());
    if (sameKind)
    {
        SkinColor() = PickOne(p1.GetSkinColor(), p2.GetSkinColor());
        SkinTone() = DiscreteRandom(p1.GetSkinTone(), p2.GetSkinTone());
    }
    else if (mixed)
    {
        SkinColor() = PickOne(p1.GetSkinColor(), p2.GetSkinColor());
        // This tests the child's colour, written just above, so the order matters: a dark child
        // gets tone 0, a light one tone 5.
        SkinTone() = IsDarkSkinned() ? 0 : 5;
    }
    else
    {
        // Reached when a parent's colour is neither dark nor light, such as 3. Colour and tone
        // then come from the same parent on a single draw.
        const Genetics& from = PickOne(p1, p2);
        SkinColor() = from.GetSkinColor();
        SkinTone() = from.GetSkinTone();
    }
}

void Genetics::SelectEyesGenes(const Genetics& p1, const Genetics& p2)
{
    SetEyesColor(PickOne(p1.GetEyesColor(), p2.GetEyesColor()));
}

void Genetics::SelectFacialTraits(const Genetics& p1, const Genetics& p2)
{
    for (int region = 0; region < 4; ++region)
        MorphTargetValue(region) = PickOne(p1.GetMorphTargetValue(region), p2.GetMorphTargetValue(region));
}

void Genetics::SelectBodyMorph(const Genetics& p1, const Genetics& p2)
{
    for (int region = 4; region < Tav::kNumMorphTargetRegions; ++region)
        MorphTargetValue(region) = ContinuousRandom(p1.GetMorphTargetValue(region), p2.GetMorphTargetValue(region));
}

void Genetics::SelectTraits(const Genetics& p1, const Genetics& p2)
{
    const Genetics& first = PickOne(p1, p2);
    const Genetics& second = &first == &p1 ? p2 : p1;
    const int most = Simulation::TraitManager::GetMaxTraits(mOwner->GetAgeGenderFlags());
    Simulation::TraitManager made;
    int count = 0;
    bool firstOpen = true;
    bool secondOpen = true;
    // With a limit of 3 and enough fitting traits, the first parent gives two and the second one.
    // A parent that fails once is not asked again, and when both have failed the remainder is
    // filled at random.
    while (count < most)
    {
        if (firstOpen)
        {
            if (PickOneTraitFromParent(first, made))
                ++count;
            else
                firstOpen = false;
        }
        if (count < most && secondOpen)
        {
            if (PickOneTraitFromParent(second, made))
                ++count;
            else
                secondOpen = false;
        }
        if (!firstOpen && !secondOpen)
        {
            SelectRandomTraits(most - count, made);
            break;
        }
    }
    SetTraitManager(made);
}

bool Genetics::PickOneTraitFromParent(const Genetics& parent, Simulation::TraitManager& traits)
{
    // Erasing from this copy leaves the parent's traits alone. Every call starts again from the
    // full list, so kinds given earlier come up again and AddTrait decides whether they count.
    std::vector<unsigned int> kinds = parent.GetTraitManager().GetTraits();
    while (!kinds.empty())
    {
        const std::size_t p = static_cast<unsigned int>(Appearance::LooksRand()) % kinds.size();
        const unsigned int kind = kinds[p];
        kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(p));
        // A kind that is no trait (from an old or damaged save) is passed
        // over before the dictionary is asked about it.
        if (!Simulation::IsTrait(static_cast<Simulation::CommodityKind>(kind)))
            continue;
        const Simulation::Trait& trait = Simulation::TraitManager::GetTrait(kind);
        // The age test comes first because AddTrait changes `traits` when it succeeds.
        if (trait.GetAgeGroupVisible() <= kChildAgeGroupVisible && traits.AddTrait(kind))
            return true;
    }
    return false;
}

void Genetics::SelectRandomTraits(int n, Simulation::TraitManager& traits)
{
    int added = 0;
    // Refused draws count towards the limit too, so fewer than n may be added, and the caller is
    // not told.
    for (int draw = 0; draw < kMaxRandomTraitDraws && added < n; ++draw)
    {
        const unsigned int kind = Simulation::TraitManager::GetRandomTraitKind();
        const Simulation::Trait& trait = Simulation::TraitManager::GetTrait(kind);
        if (trait.GetAgeGroupVisible() <= kChildAgeGroupVisible && traits.AddTrait(kind))
            ++added;
    }
}
