// A list for one use, whose storage outlives the use: autonomy fills and
// walks short lists many times a tick (a lot's objects, a person's traits),
// and each would otherwise allocate afresh. A list borrowed while another of
// its kind is in use (a tree run from inside the walk that looks again) gets
// storage of its own, so nested uses never share one.
#pragma once

#include <utility>
#include <vector>

template <typename T>
class ScratchList
{
public:
    ScratchList()
    {
        std::vector<std::vector<T>>& spare = Spare();
        if (!spare.empty())
        {
            mList.swap(spare.back());
            spare.pop_back();
        }
    }
    ~ScratchList()
    {
        mList.clear();
        Spare().push_back(std::move(mList));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return mList; }
    std::vector<T>* operator->() { return &mList; }

private:
    // The simulation runs on one thread: the spare storage is its own.
    static std::vector<std::vector<T>>& Spare()
    {
        static std::vector<std::vector<T>> spare;
        return spare;
    }

    std::vector<T> mList;
};
