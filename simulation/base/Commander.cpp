#include "simulation/base/Commander.h"

Commander* Commander::sList = nullptr;
int Commander::sId = 0;

namespace
{

// The receiver GlobalDispatch calls next, so that a receiver destroyed during
// a dispatch (itself or the one after it) never leaves a dangling step.
Commander** s_dispatchNext = nullptr;

} // namespace

Commander::Commander() : mpNext(sList), mId(sId++)
{
    sList = this;
}

Commander::~Commander()
{
    for (Commander** link = &sList; *link; link = &(*link)->mpNext)
    {
        if (*link == this)
        {
            *link = mpNext;
            break;
        }
    }
    if (s_dispatchNext && *s_dispatchNext == this)
        *s_dispatchNext = mpNext;
}

int Commander::DoCommand(short, int)
{
    return 0;
}

int GlobalDispatch(short code, int argument)
{
    int handled = 0;
    Commander* next = Commander::sList;
    Commander** outer = s_dispatchNext;
    s_dispatchNext = &next;
    while (next)
    {
        Commander* receiver = next;
        next = receiver->mpNext;
        if (receiver->DoCommand(code, argument) != 0)
            handled = 1;
    }
    s_dispatchNext = outer;
    return handled;
}
