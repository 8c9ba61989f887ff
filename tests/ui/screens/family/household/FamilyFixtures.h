// Small pieces the family screens' tests share: tavs with names, the game
// data's create-a-family slots for the length of a test, and a listener
// that notes every event the tav maker's bus carries.
#pragma once

#include "appearance/mak/MakListener.h"
#include "appearance/record/MakEvents.h"
#include "appearance/record/MakTavDescription.h"
#include "game/GameTextServices.h"
#include "game/save/EFamilyConstructData.h"
#include "simulation/base/save/NghResFile.h"
#include "tests/support/WideText.h"
#include "ui/core/screens/GameData.h"

#include <map>

#include <string>
#include <vector>

namespace familytest
{

// Every UI text is its own key.
struct KeyTexts : GameTextServices
{
    const unsigned short* GetUIString(const char* name) override
    {
        auto found = texts.find(name);
        if (found == texts.end())
            found = texts.emplace(name, widetest::Wide(name)).first;
        return found->second.data();
    }
    std::map<std::string, std::vector<unsigned short>> texts;
};

inline std::vector<unsigned short> Units(const std::u16string& text)
{
    std::vector<unsigned short> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

inline std::u16string Text(const unsigned short* units)
{
    std::u16string text;
    for (; units && *units; ++units)
        text.push_back(static_cast<char16_t>(*units));
    return text;
}

inline MakTavDescription NamedTav(const std::u16string& first, int species = Character::kAdultMale,
                                  const std::u16string& last = u"Moss")
{
    MakTavDescription record(species);
    record.SetFirstName(Units(first).data());
    record.SetLastName(Units(last).data());
    return record;
}

// The game data holds these slots while the value lives; the file's count
// of members per family is the game's six.
class HeldSlots
{
public:
    explicit HeldSlots(unsigned perFamily = 6) : mSaved(NghResFile::s_nNumTavsPerFamily)
    {
        NghResFile::s_nNumTavsPerFamily = perFamily;
        construct.CreateText();
        _gd.SetFamilyConstructData(&construct);
    }
    ~HeldSlots()
    {
        _gd.SetFamilyConstructData(nullptr);
        NghResFile::s_nNumTavsPerFamily = mSaved;
    }
    HeldSlots(const HeldSlots&) = delete;
    HeldSlots& operator=(const HeldSlots&) = delete;

    // The slot holds a copy of the tav.
    void Put(int slot, const MakTavDescription& record, int neighborId = 0)
    {
        ENeighborhoodCustomChar& into = construct.GetSlot(slot);
        auto* copy = new MakTavDescription(record.GetSpecies());
        copy->CopyFrom(record);
        into.SetCustomTavDescription(copy);
        into.SetTavInSlot(true);
        into.SetNeighborID(neighborId);
    }

    EFamilyConstructData construct;

private:
    unsigned mSaved;
};

struct EventLog : MakListener
{
    void HandleEvent(const MakEvent& event) override
    {
        types.push_back(event.type);
        if (event.type == MakEvent::kMorphCharacter)
            morphValues.push_back(static_cast<const MakEventMorphCharacter&>(event).value);
        if (event.type == MakEvent::kSetMorphRegion)
            regions.push_back(static_cast<const MakEventSetMorphRegion&>(event).region);
        if (event.type == MakEvent::kChangeCharacter)
        {
            const auto& change = static_cast<const MakEventChangeCharacter&>(event);
            changes.push_back({change.part, static_cast<int>(change.value1)});
        }
        MakListener::HandleEvent(event);
    }

    std::vector<int> types;
    std::vector<float> morphValues;
    std::vector<int> regions;
    std::vector<std::pair<int, int>> changes;
};

} // namespace familytest
