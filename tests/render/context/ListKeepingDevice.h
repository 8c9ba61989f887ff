// A device for the render context's tests until the renderer has its own:
// it makes plain contexts and lists, keeps every list it is asked to run
// (so a test can print what ran), and can make lists that refuse their
// entry blocks after a number of them.
#pragma once

#include "engine/core/EGraphics.h"
#include "render/context/EDL.h"
#include "render/context/ERC.h"

#include <memory>
#include <vector>

// A list that hands out at most `blocks` entry blocks.
class BudgetDL : public EDL
{
public:
    explicit BudgetDL(int blocks) : mBlocksLeft(blocks) {}
    void* AllocFlushable(int size, int align) override
    {
        if (size == kDLBlockBytes && mBlocksLeft-- <= 0)
            return nullptr;
        return EDL::AllocFlushable(size, align);
    }

private:
    int mBlocksLeft;
};

class ListKeepingDevice : public EGraphics
{
public:
    ListKeepingDevice() : mpPrevious(_pGfx) { _pGfx = this; }
    ~ListKeepingDevice() override
    {
        for (EDL* list : mRan)
            delete list;
        _pGfx = mpPrevious;
    }

    ERC* Open(RCMode mode) override
    {
        ++mOpened;
        ERC* rc = new ERC;
        rc->Init(mode);
        return rc;
    }

    EDL* Close(ERC* rc) override
    {
        if (!rc)
            return nullptr;
        rc->Terminate();
        rc->Validate();
        RCMode mode = rc->GetMode();
        EDL* list = rc->DetachDisplayList();
        delete rc;
        if (mode == RC_IMMEDIATE)
        {
            Execute(list, true);
            return nullptr;
        }
        return list;
    }

    EDL* AllocDisplayList(RCMode) override
    {
        if (mBlockBudget >= 0)
            return new BudgetDL(mBlockBudget);
        return new EDL;
    }

    // Kept instead of run: the executor is not here yet.
    void Execute(EDL* list, bool deleteAfter) override
    {
        ++mExecuted;
        if (list && deleteAfter)
            mRan.push_back(list);
    }

    void Destroy(EDL* list) override { delete list; }

    void MovieFrame(ERC* rc, EMovie* movie) override { rc->MovieFrame(movie); }

    // Lists made from now on refuse blocks after this many; -1 for no limit.
    void SetBlockBudget(int blocks) { mBlockBudget = blocks; }
    const std::vector<EDL*>& GetRan() const { return mRan; }
    int GetOpened() const { return mOpened; }
    int GetExecuted() const { return mExecuted; }

private:
    EGraphics* mpPrevious;
    std::vector<EDL*> mRan;
    int mBlockBudget = -1;
    int mOpened = 0;
    int mExecuted = 0;
};
