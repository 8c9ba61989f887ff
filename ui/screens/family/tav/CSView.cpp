/*
 * Answers age and gender questions from the edited record, fetched anew on every call, and keeps
 * the one maker that Make runs for a new view.
 */
#include "ui/screens/family/tav/CSView.h"

#include "appearance/record/MakTavDescription.h"

#include <utility>

namespace UI
{

namespace
{

CSView::Maker& StoredMaker()
{
    // Built on first use, so a SetMaker run during another file's static initialisation still
    // finds it.
    static CSView::Maker maker;
    return maker;
}

} // namespace

bool CSView::IsChild() const
{
    const MakTavDescription* tav = GetTavDesc();
    if (!tav)
        return false;
    const int species = tav->GetSpecies();
    return species == Character::kChildMale || species == Character::kChildFemale;
}

bool CSView::IsTeen() const
{
    const MakTavDescription* tav = GetTavDesc();
    return tav && (tav->GetAge() & Character::kTeen) != 0;
}

bool CSView::IsMale() const
{
    const MakTavDescription* tav = GetTavDesc();
    return tav && tav->GetGender() == Character::kMale;
}

void CSView::SetMaker(Maker maker)
{
    StoredMaker() = std::move(maker);
}

std::unique_ptr<CSView> CSView::Make()
{
    // Calling an empty std::function throws, hence the test.
    return StoredMaker() ? StoredMaker()() : nullptr;
}

} // namespace UI
