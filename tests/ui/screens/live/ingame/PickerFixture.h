// A town for the person pickers: the selected person, the neighbours and
// the household the test sets, and everything the screens hand back noted.
#pragma once

#include "simulation/town/record/Neighbor.h"
#include "ui/screens/live/ingame/TavPickers.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace pickertest
{

// Gives the relationship helper a selected record and nothing else: there is no relationship
// manager and no lot, so code under test takes its path for missing data.
struct SelectedOnly : UI::RelationshipUtil::Services
{
    const Neighbor* GetSelectedRecord() override { return selected; }
    Simulation::Socializing::RelationshipManager* GetRelationships() override { return nullptr; }
    const void* GetCurrentLot(const Neighbor*) override { return nullptr; }

    const Neighbor* selected = nullptr;
};

// The screens ask through the getters and report through the setters. Each report is appended to
// its own list, so repeats stay visible, but the order between two lists is not kept.
struct FakeTown : UI::TavPickerServices
{
    Neighbor* GetSelectedRecord() override { return selected; }
    bool GetNeighbors(std::vector<Neighbor*>& out) override
    {
        // The list is filled whatever the answer; with hasTown false only the return value says
        // there is no town. The household below follows the same flag.
        out = town;
        return hasTown;
    }
    bool GetSelectedHousehold(std::vector<Neighbor*>& out) override
    {
        out = household;
        return hasTown;
    }
    std::u16string GetFullName(const Neighbor* record) override
    {
        // A name set by the test wins; otherwise the id makes one, so record 2 is "Tav 2". The
        // fallback reads the record, which must not be null.
        if (const auto found = names.find(record); found != names.end())
            return found->second;
        const std::string name = "Tav " + std::to_string(record->GetID());
        return std::u16string(name.begin(), name.end());
    }
    // The key itself is the text, without brackets.
    std::u16string GetUIString(const char* key) override { return std::u16string(key, key + std::strlen(key)); }
    float GetMoodFlashValue(const Neighbor*) override { return 0.5f; }
    bool GetActionIcon(const Neighbor* record, unsigned int& icon) override
    {
        // A person without an entry has no action, and icon keeps the caller's value.
        const auto found = actions.find(record);
        if (found == actions.end())
            return false;
        icon = found->second;
        return true;
    }
    unsigned int GetPlaceIcon(const Neighbor* record) override
    {
        const auto found = places.find(record);
        // No entry means icon 0, with no separate failure answer as there is for actions.
        return found == places.end() ? 0 : found->second;
    }
    void SetReturnCode(int code) override { codes.push_back(code); }
    void SetPickedId(short id) override { picked.push_back(id); }
    void SwitchPerson(Neighbor* record) override { switched.push_back(record); }
    void SetTutorialPlayed(int tutorial) override { tutorials.push_back(tutorial); }
    void MoveHud(bool in) override { hud.push_back(in ? "in" : "out"); }

    Neighbor* selected = nullptr;
    bool hasTown = true;
    std::vector<Neighbor*> town;
    std::vector<Neighbor*> household;
    std::map<const Neighbor*, unsigned int> actions;
    std::map<const Neighbor*, unsigned int> places;
    std::vector<int> codes;
    std::vector<short> picked;
    std::vector<Neighbor*> switched;
    std::vector<int> tutorials;
    std::vector<std::string> hud;
    std::map<const Neighbor*, std::u16string> names;
};

} // namespace pickertest
