// A bounded set of scored keys that draws one at random, weighted by score.
// The entries are visited in the order of `Compare` (ascending keys by
// default), so one seed gives the same draw on every host.
#pragma once

#include "simulation/base/tree/SimRand.h"

#include <functional>
#include <map>

template <class Key, class Score, class Compare = std::less<Key>>
class ScoreSorter
{
public:
    explicit ScoreSorter(unsigned int capacity) : mCapacity(capacity) {}

    // Ignored unless the score is positive; a repeated key accumulates. Past
    // the capacity the first of the lowest scores goes.
    void Add(Key key, Score score)
    {
        if (!(score > Score()))
            return;
        mScores[key] += score;
        if (mScores.size() <= mCapacity)
            return;
        auto lowest = mScores.begin();
        for (auto at = mScores.begin(); at != mScores.end(); ++at)
            if (at->second < lowest->second)
                lowest = at;
        mScores.erase(lowest);
    }
    // (int)(score + 0.99): scores round up unless the fraction is below 0.01.
    static int Weight(Score score) { return static_cast<int>(score + static_cast<Score>(0.99)); }
    // Callers check IsEmpty first; an empty sorter answers Key(). When every
    // weight is 0 the first key answers.
    Key GetRandom() const
    {
        if (mScores.empty())
            return Key();
        int sum = 0;
        for (const auto& entry : mScores)
            sum += Weight(entry.second);
        int r = sum > 0 ? Rand() % sum : 0;
        for (const auto& entry : mScores)
        {
            r -= Weight(entry.second);
            if (r <= 0)
                return entry.first;
        }
        return mScores.begin()->first;
    }
    bool IsEmpty() const { return mScores.empty(); }
    void Clear() { mScores.clear(); }
    unsigned int Size() const { return static_cast<unsigned int>(mScores.size()); }
    const std::map<Key, Score, Compare>& Entries() const { return mScores; }

private:
    unsigned int mCapacity;
    std::map<Key, Score, Compare> mScores;
};
