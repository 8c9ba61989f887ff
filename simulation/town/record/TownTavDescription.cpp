#include "simulation/town/record/TownTavDescription.h"

#include "foundation/text/Printf.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/record/NameBank.h"

namespace
{

void StreamName(ReconBuffer* buffer, std::u16string& name)
{
    BString2 text;
    if (!buffer->IsReading())
        for (char16_t c : name)
            text.append(static_cast<unsigned short>(c), 1);
    buffer->ReconString(text);
    if (buffer->IsReading() && !buffer->Failed())
        name.assign(text.data(), text.data() + text.length());
}

} // namespace

TownTavDescription::~TownTavDescription() = default;

bool TownTavDescription::GetFlag(int bit) const
{
    const unsigned int b = static_cast<unsigned int>(bit) & 63u;
    return b < 32 && (mFlags & (1u << b)) != 0;
}

void TownTavDescription::SetFlag(int bit, bool on)
{
    const unsigned int b = static_cast<unsigned int>(bit) & 63u;
    if (b >= 32)
        return;
    if (on)
        mFlags |= 1u << b;
    else
        mFlags &= ~(1u << b);
}

void TownTavDescription::AssertWithInfo(const char* message) const
{
    // Names are shown as 8-bit text, at most 32 units each.
    auto narrow = [](const std::u16string& name, char(&out)[33]) {
        std::size_t n = 0;
        for (; n < name.size() && n < 32 && name[n] != 0; ++n)
            out[n] = static_cast<char>(name[n]);
        out[n] = 0;
    };
    char first[33];
    char last[33];
    narrow(mFirstName, first);
    narrow(mLastName, last);
    // The message gives way so that the names and the line end always fit.
    char text[1024];
    const int names = Snprintf(text, sizeof text, " %s %s\n", first, last);
    std::size_t room = sizeof text - 1 - static_cast<std::size_t>(names);
    char cut[1024];
    const char* body = message ? message : "";
    std::size_t length = 0;
    while (length < room && body[length] != 0)
    {
        cut[length] = body[length];
        ++length;
    }
    cut[length] = 0;
    Snprintf(text, sizeof text, "%s %s %s\n", cut, first, last);
    Printf("%s", text);
}

float TownTavDescription::GetMorphTargetValue(int region) const
{
    return region >= 0 && region < kMorphRegionCount ? mMorphTargets[region] : 0.0f;
}

void TownTavDescription::SetMorphTargetValue(int region, float value)
{
    if (region >= 0 && region < kMorphRegionCount)
        mMorphTargets[region] = value;
}

TownTavDescription TownTavDescription::CreateFromParents(const TownTavDescription* father,
                                                         const TownTavDescription* mother, int flags)
{
    const TownTavDescription* base = mother ? mother : father;
    TownTavDescription child(base ? base->GetSpecies() : 0);
    if (base)
        child.mLastName = base->mLastName;
    child.SetGender(flags & (kGenderMale | kGenderFemale));
    const int ageFlag = flags & 0x3F;
    const int stage = LifeSpan::StageOfAgeFlag(ageFlag);
    if (stage >= 0)
        child.SetTavType(stage);
    child.SetAgeInDays(static_cast<short>(LifeSpan::GetSingleton().GetStartingAge(ageFlag)));
    child.UpdateAgeRelatedData(flags);
    return child;
}

void TownTavDescription::ClearTav(unsigned int ageGenderFlags, bool, bool)
{
    const int species = mSpecies;
    *this = TownTavDescription(species);
    const int flags = static_cast<int>(ageGenderFlags);
    if (const int gender = flags & (kGenderMale | kGenderFemale))
        SetGender(gender);
    const int ageFlag = flags & 0x3F;
    const int stage = LifeSpan::StageOfAgeFlag(ageFlag);
    if (stage >= 0)
        SetTavType(stage);
    SetAgeInDays(static_cast<short>(LifeSpan::GetSingleton().GetStartingAge(ageFlag)));
    UpdateAgeRelatedData(flags);
}

void TownTavDescription::Randomize(bool)
{
    for (float& value : mMorphTargets)
        value = static_cast<float>(Rand() % 1001) / 1000.0f;
}

void TownTavDescription::RandomizeName()
{
    // The bank's names are 8-bit texts; each byte is one character.
    const auto widen = [](const EString& text, std::u16string& out) {
        if (!text.c_str() || !*text.c_str())
            return;
        out.clear();
        for (const char* at = text.c_str(); *at; ++at)
            out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*at)));
    };
    widen(Simulation::NameBank::GetRandomFirstName(mGender == kGenderMale), mFirstName);
    widen(Simulation::NameBank::GetRandomLastName(), mLastName);
}

float TownTavDescription::ConvertMorphValToScale(float value, int, int)
{
    return value;
}

unsigned short TownTavDescription::StreamReadUniqueIdentifier(ReconBuffer* buffer, int)
{
    unsigned short identifier = 0;
    buffer->Recon16(&identifier);
    return identifier;
}

void TownTavDescription::DoStream(ReconBuffer* buffer, int, bool withIdentifier)
{
    if (withIdentifier)
    {
        unsigned short identifier = kUniqueIdentifier;
        buffer->Recon16(&identifier);
    }
    buffer->Recon32(&mThumbnailId);
    StreamName(buffer, mFirstName);
    StreamName(buffer, mLastName);
    // The look's sex and life stage outlive a save: a load makes the
    // person's own agree with them.
    buffer->Recon32(&mGender);
    buffer->Recon32(&mTavType);
    buffer->Recon32(&mAgeRelatedFlags);
}
