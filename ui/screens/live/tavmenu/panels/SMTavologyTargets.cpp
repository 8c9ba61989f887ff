/*
 * Answers the movie's questions about the selected tav's age and traits. Both panels look up the
 * selected record in InitGridData and answer from it afterwards: the age panel keeps the pointer
 * and works out its figures at each question, while the traits panel keeps a copied list that is
 * read by index. Until InitGridData has run, or when no tav is selected, the age figures are zero,
 * the texts are empty and the traits grid has no items. The record is borrowed, so neither panel
 * frees it.
 */
#include "ui/screens/live/tavmenu/panels/SMTavologyTargets.h"

#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/traits/TraitManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include <algorithm>

namespace UI
{

namespace
{

// Copies up to the terminating zero; a null pointer gives an empty string.
std::u16string Copied(const unsigned short* text)
{
    std::u16string out;
    for (const unsigned short* c = text; c && *c; ++c)
        out.push_back(*c);
    return out;
}

// The marks of an age type; a baby's (and an unknown stage's below the
// child) are both 0.
void Marks(int ageType, float& low, float& high)
{
    // The stage picks a low and high pair from kfVisualMeterMarks: a teen is stage 1, so it reads
    // entries 2 and 3, which are 0.25 and 0.44.
    int stage = 0;
    switch (ageType)
    {
    case Neighbor::kAgeBaby:
        low = high = 0.0f;
        return;
    case Neighbor::kAgeChild:
        stage = 0;
        break;
    case Neighbor::kAgeTeen:
        stage = 1;
        break;
    case Neighbor::kAgeYoungAdult:
        stage = 2;
        break;
    case Neighbor::kAgeAdult:
        stage = 3;
        break;
    // A type not named above takes the last pair, 0.88 to 1.0.
    default:
        stage = 4;
        break;
    }
    low = SMTavologyAgeTarget::kfVisualMeterMarks[2 * stage];
    high = SMTavologyAgeTarget::kfVisualMeterMarks[2 * stage + 1];
}

} // namespace

// ---------------------------------------------------------------------------
// Age

SMTavologyAgeTarget::SMTavologyAgeTarget()
{
    SetName("SMTavologyAgeTarget");
    BindCallbacks();
    UIObjectBaseInit();
    // A virtual call made in a constructor stops at this class, so an override in a subclass would
    // not run here.
    InstallCommands();
}

SMTavologyAgeTarget::~SMTavologyAgeTarget()
{
    UIObjectBaseClean();
}

void SMTavologyAgeTarget::InstallCommands()
{
    InstallGetLocalizableCommand("SM1_tavologyAgeName");
    InstallGetLocalizableCommand("SM1_tavologyAgeDays");
    InstallGetVariableCommand("SM1_tavologyAgePercentage");
}

void SMTavologyAgeTarget::InitGridData()
{
    mpRecord = GetTavMenuServices().GetSelectedRecord();
}

int SMTavologyAgeTarget::GetUserAgeType() const
{
    return mpRecord ? mpRecord->GetAgeType() : Neighbor::kAgeNone;
}

int SMTavologyAgeTarget::GetAgeRemaining() const
{
    if (!mpRecord)
        return 0;
    int ageType = GetUserAgeType();
    if (ageType == Neighbor::kAgeYoungAdult)
        ageType = Neighbor::kAgeAdult;
    // The signed value is kept beside the unsigned one so that a negative end can still be
    // recognised. With an end of 40, age 37 gives 3, while ages 40 and 45 give 0.
    const short stageEnd = Neighbor::GetEndingAge(ageType);
    const unsigned short end = static_cast<unsigned short>(stageEnd);
    const unsigned short age = static_cast<unsigned short>(mpRecord->GetNeighborPersonData(Neighbor::kAgeInDays));
    // Past the stage's end (or past every stage) the count stops at none
    // rather than wrapping to some sixty-five thousand days.
    return stageEnd < 0 || age >= end ? 0 : end - age;
}

// Maps the age linearly onto the marks of its stage: a teen halfway through reads 0.25 + 0.5 *
// 0.19 = 0.345. A young adult is measured against its own stage here, although GetAgeRemaining
// counts it to the end of adulthood.
float SMTavologyAgeTarget::GetBarPercentage() const
{
    if (!mpRecord)
        return 0.0f;
    const int ageType = GetUserAgeType();
    float low = 0.0f;
    float high = 0.0f;
    Marks(ageType, low, high);
    const int start = Neighbor::GetStartingAge(ageType);
    const int end = Neighbor::GetEndingAge(ageType);
    const int age = mpRecord->GetNeighborPersonData(Neighbor::kAgeInDays);
    // A stage with no length reads as its end; otherwise the bar stays
    // between the stage's marks whatever the age says.
    if (end == start)
        return high;
    // The casts come before the division because whole-number division would give 0 until the last
    // day of the stage.
    const float value = low + static_cast<float>(age - start) / static_cast<float>(end - start) * (high - low);
    return std::clamp(value, low, high);
}

char* SMTavologyAgeTarget::GetVariable(const char* name)
{
    if (varcmp(name, "SM1_tavologyAgePercentage"))
        return NewFloatAnswer(GetBarPercentage());
    return NewMovieAnswer("");
}

unsigned short* SMTavologyAgeTarget::GetLocalizable(const char* name)
{
    std::u16string text;
    if (varcmp(name, "SM1_tavologyAgeName"))
    {
        if (const ObjSelector* selector = mpRecord ? mpRecord->GetSelector() : nullptr)
            text = selector->GetUserFullName();
    }
    else if (varcmp(name, "SM1_tavologyAgeDays"))
    {
        // The number must be stored before the substitution, which fills it into the text's tag.
        UIDB::UIDBSetInt("ChangingDays", GetAgeRemaining());
        text = SubstituteUITags(GetTavMenuServices().GetUIString("SM1_Changing_in_X_Days"));
    }
    return NewLocalizedAnswer(text);
}

// ---------------------------------------------------------------------------
// Traits

SMTavologyTraitsTarget::~SMTavologyTraitsTarget() = default;

void SMTavologyTraitsTarget::InitGridData()
{
    // Cleared before the record is tested, so that losing the selection empties the grid instead
    // of leaving the last tav's traits.
    mTraits.clear();
    const Neighbor* record = GetTavMenuServices().GetSelectedRecord();
    if (!record)
        return;
    std::vector<int> held;
    record->GetTraits(held);
    for (int trait : held)
        mTraits.push_back(static_cast<Simulation::CommodityKind>(trait));
}

// An index past the list leaves the caller's string untouched.
void SMTavologyTraitsTarget::OnGetGridName(unsigned int index, std::u16string& out)
{
    if (IsItemValid(index))
        out = Copied(Simulation::TraitManager::GetTraitName(mTraits[index]));
}

void SMTavologyTraitsTarget::OnGetGridDesc(unsigned int index, std::u16string& out)
{
    if (IsItemValid(index))
        out = Copied(Simulation::TraitManager::GetTraitDesc(mTraits[index]));
}

void SMTavologyTraitsTarget::RefreshGridIcon(unsigned int index, unsigned int pageSlot)
{
    // Both an empty slot and a trait without an icon end up with the blank shader, which also
    // wipes what the slot showed before.
    const unsigned int icon = IsItemValid(index) ? Simulation::TraitManager::GetTraitIcon(mTraits[index]) : 0u;
    Install2DObject(IconName(pageSlot), icon != 0 ? icon : get_blank_shader_id(), 0);
}

unsigned short* SMTavologyTraitsTarget::GetLocalizable(const char* name)
{
    return NewLocalizedAnswer(SubstituteUITags(GetGridText(name)));
}

} // namespace UI
