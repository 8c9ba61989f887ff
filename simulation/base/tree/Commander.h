// Global events: any part of the game announces a change with
// GlobalDispatch(code, argument), and every Commander alive hears it, newest
// first.
#pragma once

class Commander
{
public:
    // Event codes the simulator core sends or handles.
    enum : short
    {
        kObjectAboutToBeDestroyed = 131,
        kObjectDestroyed = 132,
        kRemoveAllListeners = 135,
        kTimeOfDayChanged = 136,
    };

    Commander();
    virtual ~Commander();
    Commander(const Commander&) = delete;
    Commander& operator=(const Commander&) = delete;

    // Non-zero when the receiver handled the event.
    virtual int DoCommand(short code, int argument);

    int GetCommanderId() const { return mId; }

    static Commander* sList;
    static int sId;

private:
    friend int GlobalDispatch(short code, int argument);

    Commander* mpNext = nullptr;
    int mId = 0;
};

// Calls every receiver, newest first, even after one has handled the event;
// 1 when any handled it. A receiver may unlink itself (or others) while it
// handles the event.
int GlobalDispatch(short code, int argument);
