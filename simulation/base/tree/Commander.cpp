#include "simulation/base/tree/Commander.h"

Commander* Commander::sList = nullptr;
int Commander::sId = 0;

namespace
{

// The receiver each running GlobalDispatch calls next (dispatches nest when a
// receiver announces an event of its own), so that a receiver destroyed
// during a dispatch, itself or the one after it, never leaves a dangling
// step.
struct DispatchCursor
{
    Commander* next;
    DispatchCursor* outer;
};
DispatchCursor* s_dispatches = nullptr;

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
    for (DispatchCursor* cursor = s_dispatches; cursor; cursor = cursor->outer)
        if (cursor->next == this)
            cursor->next = mpNext;
}

int Commander::DoCommand(short, int)
{
    return 0;
}

int GlobalDispatch(short code, int argument)
{
    int handled = 0;
    DispatchCursor cursor{Commander::sList, s_dispatches};
    s_dispatches = &cursor;
    while (cursor.next)
    {
        Commander* receiver = cursor.next;
        cursor.next = receiver->mpNext;
        if (receiver->DoCommand(code, argument) != 0)
            handled = 1;
    }
    s_dispatches = cursor.outer;
    return handled;
}
