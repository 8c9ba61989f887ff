/*
 * Runs an A* search over linked waypoints in slices, so that one search can be spread over many
 * calls of solve. AStar_State::Init fills the first state and the Environment its successors
 * share, A_Star::Init puts that state into the tree and the queue, and solve pops the cheapest
 * element, branches it and queues the children. The parent links of the tree give the path once
 * the goal is popped. Elements go back to the shared pool on success, on Clear, on destruction and
 * when a new element cannot be made; a failed search keeps what is left of its tree until then.
 */
#include "simulation/world/lotpath/A_Star.h"

#include "foundation/memory/EFixedPool.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/world/traffic/WayPoint.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

using ElementPool = TFixedPool<Tree_Element, A_Star::kPoolSize>;

// Made on first use in the resource heap and kept for the rest of the run:
// every search of every person and vehicle draws from it.
ElementPool& GetPool()
{
    // Held by pointer and never deleted, so the pool's destructor does not run at exit ahead of an
    // A_Star that still has elements to return.
    static ElementPool* pool = new (ResourceHeap()) ElementPool;
    return *pool;
}

} // namespace

// The environment.

void Environment::Init(const Location& start, const Location& target, PathSearchCostFunction costFunction,
                       unsigned char kinds)
{
    mStartLocation = start;
    mTarget = target;
    mCostFunction = costFunction;
    mWaypointType = kinds;
}

void Environment::visit(const WayPoint* waypoint)
{
    // The name is the key and the first entry stays, so two waypoints with one name count as a
    // single visited place.
    mVisited.emplace(waypoint->GetName(), waypoint);
}

bool Environment::wasVisited(const WayPoint* waypoint) const
{
    return mVisited.find(waypoint->GetName()) != mVisited.end();
}

float Environment::NodeToNodeCost(const AStar_State* self, const AStar_State* parent) const
{
    // Without a cost function each step is free: g stays 0 and the queue is ordered by h alone.
    return mCostFunction ? mCostFunction(self->GetWayPoint(), parent->GetWayPoint()) : 0.0f;
}

// A state.

AStar_State::AStar_State(AStar_State& parent, const WayPoint* waypoint, Environment* environment) : AStar_State(parent)
{
    mWayPoint = waypoint;
    mPosition = waypoint->GetPosition();
    mEnvironment = environment;
    // Comes last because h is measured from mPosition and g asks mEnvironment. It overwrites the
    // f, g and h copied from the parent.
    calculate_f(&parent);
}

void AStar_State::Init(AStarState_InitData& data)
{
    mEnvironment = data.environment;
    mEnvironment->Init(data.startWayPoint->GetPosition(), data.goalWayPoint->GetPosition(), data.costFunction,
                       data.kinds);
    mWayPoint = data.startWayPoint;
    mPosition = data.startWayPoint->GetPosition();
    calculate_f(nullptr);
}

float AStar_State::calculate_g(AStar_StateBase* parent)
{
    if (!parent)
        return 0.0f;
    auto* from = static_cast<AStar_State*>(parent);
    // The total from the start: a parent at g 7 and a step costing 3 give 10.
    return from->g + mEnvironment->NodeToNodeCost(this, from);
}

float AStar_State::calculate_h(AStar_StateBase* parent)
{
    if (!parent)
        return 1.0f;
    const EVec3& target = mEnvironment->get_target();
    // From (3, 5) to a target at (7, 2) this gives 4 + 3 = 7. Height is left out, so a waypoint
    // with the target's x and y has h 0, which solve takes as the goal.
    const float dx = mPosition.x - target.x;
    const float dy = mPosition.y - target.y;
    return (dx < 0.0f ? -dx : dx) + (dy < 0.0f ? -dy : dy);
}

void AStar_State::SetAsVisited()
{
    if (mWayPoint)
        mEnvironment->visit(mWayPoint);
}

unsigned int AStar_State::Branch(AStar_State* successors, unsigned int max)
{
    if (!mWayPoint)
        return 0;
    unsigned int count = 0;
    for (const WayPoint* link : mWayPoint->GetLinks())
    {
        if (count >= max)
            break;
        // Kinds are bit masks and one common bit is enough: a link of type 0x04 is skipped by a
        // search for 0x03.
        if (!(link->GetType() & mEnvironment->GetWaypointType()) || mEnvironment->wasVisited(link))
            continue;
        successors[count] = AStar_State(*this, link, mEnvironment);
        ++count;
    }
    return count;
}

// The solver.

A_Star::~A_Star()
{
    ClearDataStructures();
}

int A_Star::GetPoolUsedBlocks()
{
    return GetPool().GetUsedBlocks();
}

void A_Star::Halted()
{
    if (mHaltedCallback && mHaltedData)
        mHaltedCallback(mHaltedData);
}

void A_Star::Init(AStar_State* initial)
{
    Clear();
    mStartElement = CreateTreeElement(initial, nullptr);
    // The queue is still empty here, so the next solve reports failure.
    if (!mStartElement)
    {
        Halted();
        return;
    }
    mQueue.push_back({mStartElement});
    std::push_heap(mQueue.begin(), mQueue.end(), Prioritize_Queue_Elements());
}

void A_Star::Clear()
{
    mState = kPathSearchRunning;
    ClearDataStructures();
}

Tree_Element* A_Star::CreateTreeElement(AStar_StateBase* state, Tree_Element* parent)
{
    // The cap is checked before the pool, so a search at its limit takes no block.
    if (mElements.size() >= static_cast<std::size_t>(kMaxElementsPerSearch))
        return nullptr;
    void* block = GetPool().Alloc();
    if (!block)
        return nullptr;
    std::memset(block, 0xCD, sizeof(Tree_Element));
    auto* element = new (block) Tree_Element;
    // The downcast needs the state to be an AStar_State; any other class derived from the base
    // would be misread.
    element->mState = *static_cast<AStar_State*>(state);
    element->mParent = parent;
    if (parent)
        ++parent->mChildren;
    mElements.emplace(element, 1);
    return element;
}

void A_Star::Destroy(Tree_Element* element)
{
    // The parent must still be alive here. The element's entry in mElements is not touched: the
    // caller removes it.
    if (element->mParent)
        --element->mParent->mChildren;
    element->~Tree_Element();
    std::memset(static_cast<void*>(element), 0xDD, sizeof(Tree_Element));
    GetPool().Free(element);
}

void A_Star::DeleteTreeElement(Tree_Element* element)
{
    const auto at = mElements.find(element);
    if (at == mElements.end())
        return;
    // Only this element goes. A parent left without children stays until the whole tree is
    // cleared.
    mElements.erase(at);
    Destroy(element);
}

void A_Star::ClearQueueElements()
{
    mQueue.clear();
    mQueue.shrink_to_fit();
}

void A_Star::ClearTreeElementList()
{
    // Parents may go back before their children: no element is read once
    // the whole tree is going.
    for (auto& entry : mElements)
    {
        entry.first->mParent = nullptr;
        Destroy(entry.first);
    }
    mElements.clear();
    mStartElement = nullptr;
}

void A_Star::ClearDataStructures()
{
    // The queue points into the tree, so it is emptied before the elements are freed.
    ClearQueueElements();
    ClearTreeElementList();
}

ePathSearchResult A_Star::solve(std::vector<AStar_State>& solution, unsigned int maxExpansions)
{
    // A finished search repeats its result and leaves the solution alone until Init or Clear sets
    // it running again.
    if (mState != kPathSearchRunning)
        return mState;
    const Prioritize_Queue_Elements order;
    // Each pop uses up one expansion, including a copy that is skipped as already visited.
    for (unsigned int expansion = 0; expansion < maxExpansions && !mQueue.empty(); ++expansion)
    {
        std::pop_heap(mQueue.begin(), mQueue.end(), order);
        Tree_Element* element = mQueue.back().mElement;
        mQueue.pop_back();
        // The goal is tested when popped, not when created, so a goal with a smaller f that is
        // still queued is taken first.
        if (element->mState.h == 0.0f)
        {
            element->mState.GetEnvironment()->Clear();
            std::size_t count = 0;
            for (const Tree_Element* at = element; at; at = at->mParent)
                ++count;
            solution.clear();
            solution.reserve(count);
            for (const Tree_Element* at = element; at; at = at->mParent)
                solution.push_back(at->mState);
            // Must follow the copying above, since the parent chain lives in the elements freed
            // here. The copied states still point to the environment.
            ClearDataStructures();
            mState = kPathSearchFound;
            return mState;
        }
        // Every copy of a waypoint is in the queue before its first
        // expansion, and that first copy has the least cost; a later copy
        // and all it would grow are beaten already. Expanding them again
        // grows the tree without end on a graph with many crossings.
        if (element->mState.GetWayPoint() &&
            element->mState.GetEnvironment()->wasVisited(element->mState.GetWayPoint()))
        {
            // An element with children has to stay, because their path back to the start runs
            // through it.
            if (element->mChildren == 0)
                DeleteTreeElement(element);
            continue;
        }
        const unsigned int count = element->mState.Branch(mSuccessors, kMaxSuccessors);
        for (unsigned int i = 0; i < count; ++i)
        {
            Tree_Element* child = CreateTreeElement(&mSuccessors[i], element);
            if (!child)
            {
                // The callback runs while the tree still exists. Clear then empties the queue, so
                // this call answers running and the next one fails.
                Halted();
                Clear();
                return kPathSearchRunning;
            }
            mQueue.push_back({child});
            std::push_heap(mQueue.begin(), mQueue.end(), order);
        }
        // From here on Branch no longer offers this waypoint, and copies of it still in the queue
        // are dropped when popped.
        element->mState.SetAsVisited();
        if (element->mChildren == 0)
            DeleteTreeElement(element);
    }
    // An empty queue means that nothing reachable is left; otherwise only this call's expansions
    // are used up.
    mState = mQueue.empty() ? kPathSearchFailed : kPathSearchRunning;
    return mState;
}
