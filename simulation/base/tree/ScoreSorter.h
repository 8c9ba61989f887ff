// A bounded set of scored keys that draws one at random, weighted by score.
// The entries are visited in the order of `Compare` (ascending keys by
// default), so one seed gives the same draw on every host.
#pragma once

#include "simulation/base/tree/SimRand.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

template <class Key, class Score, class Compare = std::less<Key>>
class ScoreSorter
{
public:
    // The entries in key order. A sorter is cleared and refilled many times
    // a tick and holds a handful of keys: a sorted vector keeps its storage
    // across the refills, where a tree of nodes would allocate each key.
    class Table : public std::vector<std::pair<Key, Score>>
    {
    public:
        using Base = std::vector<std::pair<Key, Score>>;
        typename Base::const_iterator find(const Key& key) const
        {
            const auto at = LowerBound(key);
            return at != this->end() && !Compare()(key, at->first) ? at : this->end();
        }
        std::size_t count(const Key& key) const { return find(key) != this->end() ? 1 : 0; }
        const Score& at(const Key& key) const
        {
            const auto found = find(key);
            if (found == this->end())
                throw std::out_of_range("ScoreSorter: no such key");
            return found->second;
        }
        typename Base::const_iterator LowerBound(const Key& key) const
        {
            return std::lower_bound(
                this->begin(), this->end(), key,
                [](const std::pair<Key, Score>& entry, const Key& k) { return Compare()(entry.first, k); });
        }
    };

    // Room for the capacity and the one key over it that Add then drops, so
    // the usual sorter allocates once.
    explicit ScoreSorter(unsigned int capacity) : mCapacity(capacity) { mScores.reserve(std::min(capacity, 16u) + 1); }

    // Ignored unless the score is positive; a repeated key accumulates. Past
    // the capacity the first of the lowest scores goes.
    void Add(Key key, Score score)
    {
        if (!(score > Score()))
            return;
        auto at = mScores.begin() + (mScores.LowerBound(key) - mScores.cbegin());
        if (at != mScores.end() && !Compare()(key, at->first))
        {
            at->second += score;
            return;
        }
        // A new key's score starts from zero, as a value-initialised one does.
        mScores.insert(at, {key, Score() + score});
        if (mScores.size() <= mCapacity)
            return;
        auto lowest = mScores.begin();
        for (auto it = mScores.begin(); it != mScores.end(); ++it)
            if (it->second < lowest->second)
                lowest = it;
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
    const Table& Entries() const { return mScores; }

private:
    unsigned int mCapacity;
    Table mScores;
};
