// The social tuning of the objects database, indexed once when a game is
// set up: the commodity definitions and scores, the actions, the topics and
// the actions each topic and each short-term context offers. The indexes
// hold rows in place (the database outlives the game) and own nothing; a
// missing or refused table leaves its index empty, so every lookup on it
// answers none.
#pragma once

#include "simulation/base/common/BString.h"
#include "simulation/social/data/SocialDataRows.h"
#include "simulation/social/vocabulary/SocialNames.h"

#include <map>

namespace Simulation::Socializing
{

class SocialDataBase
{
public:
    virtual ~SocialDataBase();
    // Builds the index; each table object calls it once it exists.
    void Initialize() { InitQuickData(); }

protected:
    explicit SocialDataBase(const EQTableSet* tables) : mpTables(tables) {}
    virtual void InitQuickData() = 0;

    const EQTableSet* mpTables;
};

class CommodityDefQuickData : public SocialDataBase
{
public:
    using Map = std::map<int, CommodityDefDataRow>;
    explicit CommodityDefQuickData(const EQTableSet* tables);

    // Null when the commodity has no row.
    const CommodityDefDataRow* GetSocialCommodityDef(Commodity::Names commodity) const;
    bool CommodityExists(Commodity::Names commodity) const { return GetSocialCommodityDef(commodity) != nullptr; }
    // False without a row.
    bool IsCommodityPositive(Commodity::Names commodity) const;
    // In ascending commodity.
    Map::const_iterator CommodityDefDataMapBegin() const { return mMap.begin(); }
    Map::const_iterator CommodityDefDataMapEnd() const { return mMap.end(); }

protected:
    void InitQuickData() override;

private:
    Map mMap;
};

class CommodityTabQuickData : public SocialDataBase
{
public:
    explicit CommodityTabQuickData(const EQTableSet* tables);

    // The score in the first commodity's row under the second's column:
    // 1 to 7 read columns 1 to 7, 8 and 9 columns 9 and 10 (column 8 is
    // never read). 0.0 for any other column and for a first commodity
    // without a row.
    float GetSocialScoreFromCommodityTab(Commodity::Names row, Commodity::Names column) const;

protected:
    void InitQuickData() override;

private:
    std::map<int, CommodityTabDataRow> mMap;
};

class ActionQuickData : public SocialDataBase
{
public:
    explicit ActionQuickData(const EQTableSet* tables);

    // Null when the action has no row.
    const SocialActionDataRow* GetSocialAction(Action::Names action) const;
    bool ActionExists(Action::Names action) const { return GetSocialAction(action) != nullptr; }
    // 0 without a row.
    int GetActionCommodity(Action::Names action) const;

protected:
    void InitQuickData() override;

private:
    std::map<int, SocialActionDataRow> mMap;
};

class ActiveTopicQuickData : public SocialDataBase
{
public:
    explicit ActiveTopicQuickData(const EQTableSet* tables);

    // Null when the topic has no row.
    const ActiveTopicDataRow* GetActiveTopicData(ActiveTopics::Names topic) const;

protected:
    void InitQuickData() override;

private:
    std::map<int, ActiveTopicDataRow> mMap;
};

// The rows of a topic or context by long-term state. A row with states
// listed takes those states whatever came before; a row without takes every
// state still free, so explicit rows win over catch-alls in either order
// and the first catch-all wins among them.
template <class Row>
class ListedActionIndex
{
public:
    void Enter(int key, const Row& row)
    {
        std::map<int, Row>& states = mMap[key];
        const VECTOR<SocialByte> listed = row.States();
        if (listed.empty())
        {
            for (int state = LTR::kFirst; state <= LTR::kLast; ++state)
                states.emplace(state, row);
            return;
        }
        for (unsigned int i = 0; i < listed.size(); ++i)
            states.insert_or_assign(listed[i].Value(), row);
    }
    const Row* Find(int key, int state) const
    {
        const auto outer = mMap.find(key);
        if (outer == mMap.end())
            return nullptr;
        const auto inner = outer->second.find(state);
        return inner == outer->second.end() ? nullptr : &inner->second;
    }
    const std::map<int, std::map<int, Row>>& Map() const { return mMap; }

private:
    std::map<int, std::map<int, Row>> mMap;
};

class ATActionQuickData : public SocialDataBase
{
public:
    explicit ATActionQuickData(const EQTableSet* tables);

    // Null when the topic has no row for the state.
    const ATActionDataRow* GetATAction(ActiveTopics::Names topic, LTR::Names state) const;
    const ListedActionIndex<ATActionDataRow>& Index() const { return mIndex; }

protected:
    void InitQuickData() override;

private:
    ListedActionIndex<ATActionDataRow> mIndex;
};

class STCActionQuickData : public SocialDataBase
{
public:
    explicit STCActionQuickData(const EQTableSet* tables);

    // Null when the context has no row for the state.
    const STCActionDataRow* GetSTCAction(STC::Names context, LTR::Names state) const;
    const ListedActionIndex<STCActionDataRow>& Index() const { return mIndex; }

protected:
    void InitQuickData() override;

private:
    ListedActionIndex<STCActionDataRow> mIndex;
};

class SocialManagerData
{
public:
    // The captions of the social menu's sub-menus.
    enum Caption
    {
        kMoreCaption,
        kOpportunityCaption,
        kSpecialCaption,
        kVisitingCaption,
        kCaptionCount
    };
    static const char* const kCaptionKeys[kCaptionCount];

    // Over the objects database of the catalogue (none without one).
    SocialManagerData();
    explicit SocialManagerData(const EQTableSet* tables);

    const BString2& GetCaption(Caption which) const { return mCaptions[which]; }
    const CommodityDefQuickData& GetCommodityDefQuickData() const { return mCommodityDefs; }
    const CommodityTabQuickData& GetCommodityTabQuickData() const { return mCommodityTabs; }
    const ActionQuickData& GetActionQuickData() const { return mActions; }
    const ActiveTopicQuickData& GetActiveTopicQuickData() const { return mActiveTopics; }
    const ATActionQuickData& GetATActionQuickData() const { return mATActions; }
    const STCActionQuickData& GetSTCActionQuickData() const { return mSTCActions; }

private:
    BString2 mCaptions[kCaptionCount];
    CommodityDefQuickData mCommodityDefs;
    CommodityTabQuickData mCommodityTabs;
    ActionQuickData mActions;
    ActiveTopicQuickData mActiveTopics;
    ATActionQuickData mATActions;
    STCActionQuickData mSTCActions;
};

// Age letters to an age mask: C 0x02, T 0x04, Y 0x08, A 0x10, E 0x20, in
// either case; other characters add nothing. 0 (no condition) for an empty
// text or null.
int CharStringToAgeGenderType(const char* letters);

} // namespace Simulation::Socializing
