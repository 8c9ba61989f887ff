/*
 * Keeps a person's appearance values in plain fields, with names as fixed arrays of 16-bit units
 * that end in zero. CreateFromParents and ClearTav both start from a fresh record and then derive
 * gender, life stage, starting age and stored flags from one flag word. DoStream passes through a
 * fixed sequence of fields that is the same for loading and saving, so its order is the save
 * layout.
 */
#include "simulation/town/record/TownTavDescription.h"

#include "foundation/text/Printf.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/record/NameBank.h"

namespace
{

// Saving copies units up to the first zero into a string; loading goes the other way. A failed
// read leaves the name as it was.
void StreamName(ReconBuffer* buffer, unsigned short (&name)[ITavDescription::kNameLength])
{
    BString2 text;
    if (!buffer->IsReading())
        for (int i = 0; i < ITavDescription::kNameLength && name[i] != 0; ++i)
            text.append(name[i], 1);
    buffer->ReconString(text);
    if (!buffer->IsReading() || buffer->Failed())
        return;
    std::size_t n = 0;
    // The bound keeps one unit free for the closing zero, so a longer stored name is cut to
    // kNameLength - 1 units.
    for (; n < text.length() && n + 1 < ITavDescription::kNameLength; ++n)
        name[n] = text.data()[n];
    name[n] = 0;
}

// A null source gives an empty name. The rest of the array is zeroed, so nothing of a longer
// earlier name remains.
void CopyName(unsigned short (&to)[ITavDescription::kNameLength], const unsigned short* from)
{
    int n = 0;
    for (; from && n + 1 < ITavDescription::kNameLength && from[n] != 0; ++n)
        to[n] = from[n];
    for (; n < ITavDescription::kNameLength; ++n)
        to[n] = 0;
}

} // namespace

TownTavDescription::~TownTavDescription() = default;

void TownTavDescription::SetFirstName(const unsigned short* name)
{
    CopyName(mFirstName, name);
}

void TownTavDescription::SetLastName(const unsigned short* name)
{
    CopyName(mLastName, name);
}

void TownTavDescription::CopyFrom(const ITavDescription& other)
{
    // A description of another type fails the cast and leaves this record unchanged.
    if (const auto* same = dynamic_cast<const TownTavDescription*>(&other))
        if (same != this)
            *this = *same;
}

bool TownTavDescription::GetFlag(int bit) const
{
    // Bit 65 wraps to 1, while 40 stays 40 and addresses nothing. The range test must come before
    // the shift, since shifting a 32-bit value by 32 or more is undefined.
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
    auto narrow = [](const unsigned short* name, char(&out)[33]) {
        std::size_t n = 0;
        for (; n < 32 && name[n] != 0; ++n)
            out[n] = static_cast<char>(name[n]);
        out[n] = 0;
    };
    char first[33];
    char last[33];
    narrow(mFirstName, first);
    narrow(mLastName, last);
    // The message gives way so that the names and the line end always fit.
    char text[1024];
    // This first pass only measures the part after the message. Names Ann and Lee take 9
    // characters with spaces and line end, leaving room for 1014 of the message; together they
    // make 1023 plus the closing zero.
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
    // The text goes in as an argument, so a percent sign in a message or name is not taken as a
    // format.
    Printf("%s", text);
}

float TownTavDescription::GetMorphTargetValue(int region) const
{
    return region >= 0 && region < kOwnMorphRegionCount ? mMorphTargets[region] : 0.0f;
}

void TownTavDescription::SetMorphTargetValue(int region, float value)
{
    if (region >= 0 && region < kOwnMorphRegionCount)
        mMorphTargets[region] = value;
}

void TownTavDescription::CreateFromParents(const ITavDescription* father, const ITavDescription* mother,
                                           unsigned int flagWord)
{
    const ITavDescription* base = mother ? mother : father;
    // The child is built apart from this record, so a parent may be this very record and still be
    // read intact. With no parents the species is 0 and the last name empty.
    TownTavDescription child(base ? base->GetSpecies() : 0);
    if (base)
        child.SetLastName(base->GetLastName());
    const int flags = static_cast<int>(flagWord);
    child.SetGender(static_cast<unsigned int>(flags & (kGenderMale | kGenderFemale)));
    const int ageFlag = flags & 0x3F;
    const int stage = LifeSpan::StageOfAgeFlag(ageFlag);
    // A negative stage means the flag has no life stage, and the new record's default type stays.
    if (stage >= 0)
        child.SetTavType(stage);
    child.SetAgeInDays(static_cast<short>(LifeSpan::GetSingleton().GetStartingAge(ageFlag)));
    child.UpdateAgeRelatedData(flagWord);
    *this = child;
}

void TownTavDescription::ClearTav(unsigned int ageGenderFlags, bool, bool)
{
    const int species = mSpecies;
    *this = TownTavDescription(species);
    const int flags = static_cast<int>(ageGenderFlags);
    // Without a gender bit the fresh record's kGenderMale stays.
    if (const int gender = flags & (kGenderMale | kGenderFemale))
        SetGender(static_cast<unsigned int>(gender));
    const int ageFlag = flags & 0x3F;
    const int stage = LifeSpan::StageOfAgeFlag(ageFlag);
    if (stage >= 0)
        SetTavType(stage);
    SetAgeInDays(static_cast<short>(LifeSpan::GetSingleton().GetStartingAge(ageFlag)));
    UpdateAgeRelatedData(ageGenderFlags);
}

void TownTavDescription::Randomize(bool)
{
    // The remainder runs up to 1000, so 1.0 can be drawn; a remainder of 250 gives 0.25.
    for (float& value : mMorphTargets)
        value = static_cast<float>(Rand() % 1001) / 1000.0f;
}

void TownTavDescription::RandomizeName()
{
    // The bank's names are 8-bit texts; each byte is one character.
    const auto widen = [](const EString& text, unsigned short(&out)[kNameLength]) {
        if (!text.c_str() || !*text.c_str())
            return;
        int n = 0;
        // Going through unsigned char keeps high bytes positive: 0xE9 becomes 0x00E9, not 0xFFE9
        // where char is signed.
        for (const char* at = text.c_str(); *at && n + 1 < kNameLength; ++at)
            out[n++] = static_cast<unsigned char>(*at);
        for (; n < kNameLength; ++n)
            out[n] = 0;
    };
    widen(Simulation::NameBank::GetRandomFirstName(mGender == kGenderMale), mFirstName);
    widen(Simulation::NameBank::GetRandomLastName(), mLastName);
}

// Moves the stream past the identifier, so a DoStream that continues from here must be called with
// withIdentifier false.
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
