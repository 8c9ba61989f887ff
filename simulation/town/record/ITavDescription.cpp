/*
 * Converts between the record's fixed arrays of name units and the town's strings. The getters go
 * through Text and the setters through Units, and both stop at the same length.
 */
#include "simulation/town/record/ITavDescription.h"

namespace
{

std::u16string Text(const unsigned short* name)
{
    std::u16string text;
    // With kNameLength at 32 this reads at most 31 units, even without a terminator; a null name
    // gives an empty text.
    for (int i = 0; name && i + 1 < ITavDescription::kNameLength && name[i] != 0; ++i)
        text.push_back(static_cast<char16_t>(name[i]));
    return text;
}

void Units(const std::u16string& text, unsigned short (&units)[ITavDescription::kNameLength])
{
    std::size_t n = 0;
    for (; n < text.size() && n + 1 < ITavDescription::kNameLength && text[n] != 0; ++n)
        units[n] = static_cast<unsigned short>(text[n]);
    // Zeroing the whole tail guarantees a terminator and leaves no unit of the caller's local
    // array unset.
    for (; n < ITavDescription::kNameLength; ++n)
        units[n] = 0;
}

} // namespace

std::u16string TavFirstName(const ITavDescription& description)
{
    return Text(description.GetFirstName());
}

std::u16string TavLastName(const ITavDescription& description)
{
    return Text(description.GetLastName());
}

void SetTavFirstName(ITavDescription& description, const std::u16string& name)
{
    unsigned short units[ITavDescription::kNameLength];
    Units(name, units);
    description.SetFirstName(units);
}

void SetTavLastName(ITavDescription& description, const std::u16string& name)
{
    unsigned short units[ITavDescription::kNameLength];
    Units(name, units);
    description.SetLastName(units);
}
