// A* over the town's waypoints, spread over many calls: a search keeps its
// open queue and its tree of states between calls, and its tree elements come
// from one fixed pool shared by every search, so a search never grows the
// general heap and one search can hold at most half the pool.
#pragma once

#include "foundation/math/EVector.h"

#include <map>
#include <vector>

class WayPoint;

// The state of a search: failed (or never started), found, running.
enum ePathSearchResult
{
    kPathSearchFailed = 0,
    kPathSearchFound = 1,
    kPathSearchRunning = 2,
};

// The cost of stepping into waypoint a from waypoint b.
using PathSearchCostFunction = float (*)(const WayPoint* a, const WayPoint* b);

// What every state of one search shares.
class Environment
{
public:
    using Location = EVec3;

    void Init(const Location& start, const Location& target, PathSearchCostFunction costFunction, unsigned char kinds);
    void visit(const WayPoint* waypoint);
    bool wasVisited(const WayPoint* waypoint) const;
    void Clear() { mVisited.clear(); }
    const Location& get_target() const { return mTarget; }
    unsigned char GetWaypointType() const { return mWaypointType; }
    std::size_t GetVisitedCount() const { return mVisited.size(); }
    float NodeToNodeCost(const class AStar_State* self, const class AStar_State* parent) const;

private:
    Location mStartLocation;
    Location mTarget;
    std::map<unsigned int, const WayPoint*> mVisited;
    PathSearchCostFunction mCostFunction = nullptr;
    unsigned char mWaypointType = 0;
};

class AStar_StateBase
{
public:
    AStar_StateBase() = default;
    AStar_StateBase(const AStar_StateBase&) = default;
    AStar_StateBase& operator=(const AStar_StateBase&) = default;
    virtual float calculate_g(AStar_StateBase* parent) = 0;
    virtual float calculate_h(AStar_StateBase* parent) = 0;
    virtual ~AStar_StateBase() = default;
    virtual void Unused() {}
    virtual void SetAsVisited() = 0;

    // h first, then g, then f = g + h.
    void calculate_f(AStar_StateBase* parent)
    {
        h = calculate_h(parent);
        g = calculate_g(parent);
        f = g + h;
    }

    float f = 0.0f;
    float g = 0.0f;
    float h = 0.0f;
};

struct AStarState_InitData
{
    const WayPoint* startWayPoint = nullptr;
    const WayPoint* goalWayPoint = nullptr;
    PathSearchCostFunction costFunction = nullptr;
    Environment* environment = nullptr;
    unsigned char kinds = 0;
};

class AStar_State : public AStar_StateBase
{
public:
    AStar_State() = default;
    AStar_State(const AStar_State&) = default;
    AStar_State& operator=(const AStar_State&) = default;
    // A successor: the parent's state moved to the waypoint.
    AStar_State(AStar_State& parent, const WayPoint* waypoint, Environment* environment);

    void Init(AStarState_InitData& data);
    float calculate_g(AStar_StateBase* parent) override;
    // The plane distance to the goal in blocks; 1 for the start, so that the
    // start is never taken for the goal.
    float calculate_h(AStar_StateBase* parent) override;
    void SetAsVisited() override;
    // Makes a successor for each link of a wanted kind not yet visited, at
    // most max of them; the count.
    unsigned int Branch(AStar_State* successors, unsigned int max);

    const WayPoint* GetWayPoint() const { return mWayPoint; }
    const EVec3& GetPosition() const { return mPosition; }
    Environment* GetEnvironment() const { return mEnvironment; }

private:
    Environment* mEnvironment = nullptr;
    EVec3 mPosition;
    const WayPoint* mWayPoint = nullptr;
};

struct Tree_Element
{
    Tree_Element* mParent = nullptr;
    AStar_State mState;
    int mChildren = 0;
};

struct Queue_Element
{
    Tree_Element* mElement = nullptr;
};

// The open queue keeps the smallest f on top.
struct Prioritize_Queue_Elements
{
    bool operator()(const Queue_Element& a, const Queue_Element& b) const
    {
        return a.mElement->mState.f > b.mElement->mState.f;
    }
};

class A_Star
{
public:
    static constexpr int kPoolSize = 48000;
    // One search may hold at most half the pool.
    static constexpr int kMaxElementsPerSearch = 24000;
    static constexpr unsigned int kMaxSuccessors = 10;

    A_Star() = default;
    // Gives every live element back to the pool.
    ~A_Star();
    A_Star(const A_Star&) = delete;
    A_Star& operator=(const A_Star&) = delete;

    void Init(AStar_State* initial);
    // Expands at most maxExpansions elements. On the goal, the solution holds
    // the states from the goal back to the start.
    ePathSearchResult solve(std::vector<AStar_State>& solution, unsigned int maxExpansions);
    void Clear();
    void SetRoutingHaltedCallback(void (*callback)(void*), void* data)
    {
        mHaltedCallback = callback;
        mHaltedData = data;
    }
    // Null when the search holds its share of the pool or the pool is empty.
    Tree_Element* CreateTreeElement(AStar_StateBase* state, Tree_Element* parent);
    void DeleteTreeElement(Tree_Element* element);
    void Destroy(Tree_Element* element);
    void ClearDataStructures();

    ePathSearchResult GetState() const { return mState; }
    std::size_t GetElementCount() const { return mElements.size(); }
    std::size_t GetQueueSize() const { return mQueue.size(); }
    // The blocks of the shared pool in use.
    static int GetPoolUsedBlocks();

private:
    void ClearQueueElements();
    void ClearTreeElementList();
    void Halted();

    std::vector<Queue_Element> mQueue;
    Tree_Element* mStartElement = nullptr;
    ePathSearchResult mState = kPathSearchRunning;
    AStar_State mSuccessors[kMaxSuccessors];
    std::map<Tree_Element*, unsigned char> mElements;
    void (*mHaltedCallback)(void*) = nullptr;
    void* mHaltedData = nullptr;
};
