// The flags of the town map and the lot lookups behind them. A flag
// (`TownViewNode`) marks a lot, a workplace, a friend's home, an
// opportunity's target or the selected Tav; `TownViewList` holds one build
// of the map's flags in screen order; `TownViewTable` is the stateless
// singleton with the flag pictures, the in-game map's four filters and the
// lookups that turn lot ids, careers and rabbit-hole objects into lots,
// map positions and pictures. None of them talks to the movie.
#pragma once

#include "foundation/math/EVector.h"

#include <cstddef>
#include <memory>
#include <vector>

class AbstractLot;
class LogicalLot;
class Neighbor;

namespace Simulation
{
namespace Careers
{
class Career;
class Job;
} // namespace Careers
namespace Opportunities
{
class OpportunityStatus;
} // namespace Opportunities
} // namespace Simulation

namespace UI
{

using OpportunityStatus = Simulation::Opportunities::OpportunityStatus;

enum eTownViewFlagTypes : unsigned int
{
    eTVFT_Tav = 0,
    eTVFT_LotNoShell = 1,
    eTVFT_LotEmptyShell = 2,
    eTVFT_LotFullShell = 3,
    eTVFT_Home = 4,
    eTVFT_Friend = 5,
    eTVFT_Venue = 6,
    eTVFT_AvailableJob = 7,
    eTVFT_Workplace = 8,
    eTVFT_Opportunity = 9,
    eTVFT_Unset = 10,
    eTVFT_None = 11,
};

struct TownViewNode
{
    using Career = Simulation::Careers::Career;
    using Job = Simulation::Careers::Job;

    bool IsTav() const { return type == eTVFT_Tav; }

    // 1-based; 0 for the Tav and for a flag on a person.
    int lotId = 0;
    EVec3 worldPos;
    EVec2 screenPos;
    // The flag's place in the sorted list: every movie name of the flag
    // carries it.
    unsigned int flagId = 0;
    eTownViewFlagTypes type = eTVFT_Unset;
    const Career* career = nullptr;
    const Job* job = nullptr;
    Neighbor* neighbor = nullptr;
    OpportunityStatus* opportunity = nullptr;
    // A hidden flag stays listed but is never projected again.
    bool visible = true;
};

using TownViewNodePtr = std::shared_ptr<TownViewNode>;

// The order of the flags: by screen y, then by screen x.
bool CompareScreenPos(const TownViewNodePtr& a, const TownViewNodePtr& b);
bool CompareLotID(const TownViewNodePtr& node, int lotId);
bool CompareFlagId(const TownViewNodePtr& node, unsigned int flagId);

class TownViewList
{
public:
    // The filter of a list built for no filter.
    static constexpr unsigned int kNoFilter = 5;

    struct stNodeParams
    {
        int lotId = 0;
        EVec3 worldPos;
        EVec2 screenPos;
        const TownViewNode::Career* career = nullptr;
        const TownViewNode::Job* job = nullptr;
        Neighbor* neighbor = nullptr;
        OpportunityStatus* opportunity = nullptr;
        bool visible = true;
    };

    using Nodes = std::vector<TownViewNodePtr>;

    TownViewList() = default;
    ~TownViewList() { Clear(); }
    TownViewList(const TownViewList&) = delete;
    TownViewList& operator=(const TownViewList&) = delete;

    void Add(const stNodeParams& params, eTownViewFlagTypes type);
    // Orders the flags on the screen and numbers them from 0 in that order.
    void Sort();
    void Clear() { mNodes.clear(); }
    std::size_t Size() const { return mNodes.size(); }
    Nodes::const_iterator Begin() const { return mNodes.begin(); }
    Nodes::const_iterator End() const { return mNodes.end(); }
    // Stores the screen position of the flag with that id; false when no
    // flag has it.
    bool Update(unsigned int flagId, const EVec2& screenPos);
    // The first flag that matches; empty when none does.
    TownViewNodePtr GetNodeByLotID(int lotId) const;
    TownViewNodePtr GetNodeByFlagId(unsigned int flagId) const;

    unsigned int GetFilter() const { return mFilter; }
    void SetFilter(unsigned int filter) { mFilter = filter; }

private:
    Nodes mNodes;
    unsigned int mFilter = kNoFilter;
};

class TownViewTable
{
public:
    static constexpr unsigned int kFilters = 4;
    // The filter type of an unknown filter.
    static constexpr eTownViewFlagTypes kUnknownFilterType = eTVFT_LotEmptyShell;

    struct FilterRow
    {
        unsigned int filter;
        unsigned int flagType;
        char key[64];
    };
    static const FilterRow kFilterInfo[kFilters];

    static TownViewTable& GetSingleton();
    static void DestroySingleton();
    static bool Exists();

    unsigned int GetFlagShader(eTownViewFlagTypes type) const;
    unsigned int GetFilterFlagType(unsigned int filter) const;
    // The localised name; an empty text for an unknown filter.
    const unsigned short* GetFilterName(unsigned int filter) const;

    LogicalLot* GetLotPtrFromLotID(int lotId) const;
    LogicalLot* GetLotPtrFromCareer(const TownViewNode::Career* career) const;
    LogicalLot* GetLotPtrFromRabbitholdGuid(int guid) const;
    // The lot's centre at its elevation in world order (lot bounds are kept
    // in tile order); position is left alone for a null lot.
    void GetLotPosition(EVec3& position, const LogicalLot* lot) const;
    unsigned int GetLotShader(int lotId) const;
    eTownViewFlagTypes GetPrivateLotFlagType(const LogicalLot* lot) const;

private:
    TownViewTable() = default;
};

} // namespace UI
