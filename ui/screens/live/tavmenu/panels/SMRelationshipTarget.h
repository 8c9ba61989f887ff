// The Tav menu's relationships panel: the people the selected tav has a
// relationship with, everyone or only family, work or friends, each with a
// portrait, name, partner, job and the facts and traits the tav has learned
// about them, three small icons and a liking bar.
#pragma once

#include "ui/screens/live/tavmenu/SMGrid1Base.h"

#include <map>

class Neighbor;

namespace Simulation::Careers
{
class PersonCareerManager;
} // namespace Simulation::Careers

namespace Simulation::Socializing
{
class InformationLearnedAboutTav;
class Relationship;
} // namespace Simulation::Socializing

namespace UI
{

class SMRelationshipTarget : public SMGrid1Base
{
public:
    enum eFilter : unsigned int
    {
        kFilterEveryone = 16,
        kFilterFamily = 17,
        kFilterWork = 18,
        kFilterFriends = 19,
    };
    static constexpr unsigned int kTraitLines = 5;
    // Person filters ask for a skill; these ask none of them.
    static constexpr int kNoSkill = 100;

    SMRelationshipTarget();
    ~SMRelationshipTarget() override;

    void SetFilter(unsigned int filter) { mFilter = filter; }
    unsigned int GetFilter() const { return mFilter; }

    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void InstallCommands() override;
    void UnInstallCommands() override;
    void InitGridData() override;
    void OnGetGridName(unsigned int, std::u16string&) override {}
    void OnGetGridDesc(unsigned int, std::u16string&) override {}
    void OnGetGridNoItemDesc(std::u16string& out) override;
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override;
    void RefreshPage() override;
    unsigned int GetTotalInPages() const override { return static_cast<unsigned int>(mRelationships.size()); }

    // By buffer slot; none for an empty slot.
    Simulation::Socializing::Relationship* GetXthRelationship(unsigned int slot) const;
    Neighbor* GetXthRelatedTav(unsigned int slot) const;
    void FetchRelationshipInfo(unsigned int slot, Neighbor*& other,
                               Simulation::Socializing::InformationLearnedAboutTav*& info) const;
    const std::map<int, Simulation::Socializing::Relationship*>& GetRelationships() const { return mRelationships; }

    std::u16string OnGetRelatedTavPartnerName(unsigned int slot) const;
    std::u16string OnGetRelatedTavCareer(unsigned int slot) const;
    std::u16string OnGetRelatedTavMisc(unsigned int slot) const;
    // Line k (0-4) of the traits learned about the person of the slot; its
    // icon goes up under the shared trait-icon name of that line.
    std::u16string OnGetTraitName(unsigned int slot, unsigned int line);
    void RefreshTraitIcon(unsigned int slot, unsigned int line);
    static std::u16string GetJobTitle(const Simulation::Careers::PersonCareerManager* career);

private:
    void InstallNames(bool on);
    void InitRelationshipMap(unsigned int filter);
    bool IsAdmitted(const Neighbor* other, unsigned int filter) const;
    Simulation::Socializing::Relationship* RelationshipAt(unsigned int index) const;
    Neighbor* RelatedTavAt(unsigned int index) const;
    void RefreshRelationshipIcons();
    std::u16string GetText(const char* name);

    unsigned int mFilter = 0;
    std::map<int, Simulation::Socializing::Relationship*> mRelationships;
    Neighbor* mpSelected = nullptr;
    UIStringGenerator mNames;
    UIStringGenerator mPartnerNames;
    UIStringGenerator mMiscNames;
    UIStringGenerator mCareerNames;
    UIStringGenerator mTraitNames[kTraitLines];
    UIStringGenerator mLeftIcons;
    UIStringGenerator mCenterIcons;
    UIStringGenerator mRightIcons;
    UIStringGenerator mTraitIcons;
    UIStringGenerator mProgressNames;
};

} // namespace UI
