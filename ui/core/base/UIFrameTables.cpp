/*
 * Holds three tables of callbacks that run during a frame. The update and draw tables keep their
 * records sorted by priority and share the templates below for inserting, removing and walking;
 * they store pointers to functors that belong to the installers. The user-draw table is searched
 * by name instead and owns its functors. A frame calls the PreFlash walk, then the PostFlash walk,
 * over the same list, and the priority decides which of the two runs a record.
 */
#include "ui/core/base/UIFrameTables.h"

#include <cstring>

structDrawCBparams s_drawCBparams;

namespace
{
UIUpdateTable* sUpdateTable = nullptr;
UIDrawTable* sDrawTable = nullptr;
UIUserDrawCBTable* sUserDrawTable = nullptr;

template <class Record, class Functor>
bool Holds(const UIRecordList<Record>& list, const Functor& functor)
{
    // Functors are compared by address, so two separate functors that call the same method can
    // both be installed.
    for (const Record* r = list.Head(); r; r = r->next)
        if (r->functor == &functor)
            return true;
    return false;
}

// `before(record)` says whether the new record goes in front of it.
template <class Record, class Functor, class Before>
bool InsertOrdered(UIRecordList<Record>& list, int priority, Functor& functor, const char* owner, Before before)
{
    // Both checks come before Take, so a refusal leaves the list untouched. As a functor is listed
    // once at most, RemoveFunctor can stop at its first match.
    if (list.IsFull() || Holds(list, functor))
        return false;
    Record* record = list.Take();
    record->priority = priority;
    record->functor = &functor;
    record->owner = owner;
    Record* at = list.Head();
    // Goes past records until one belongs behind the new one; if there is none, `at` ends as null
    // and the new record goes last.
    while (at && !before(*at))
        at = at->next;
    list.InsertBefore(record, at);
    return true;
}

// Only the record is released; the functor stays with its installer, who must call this before
// destroying it.
template <class Record, class Functor>
bool RemoveFunctor(UIRecordList<Record>& list, const Functor& functor)
{
    for (Record* r = list.Head(); r; r = r->next)
        if (r->functor == &functor)
        {
            list.Release(r);
            return true;
        }
    return false;
}

// Calls the records on one side of the split, in list order. With a split of 50, priority 75 runs
// when preFlash is true, while 50 and 25 run when it is false.
template <class Record, class Call>
void Walk(const UIRecordList<Record>& list, bool preFlash, int split, Call call)
{
    for (Record* r = list.Head(); r;)
    {
        Record* next = r->next;
        // A callback that removed the record after its own leaves `next` on
        // the free list, whose records hold no functor.
        if (r->functor && (r->priority > split) == preFlash)
            call(*r->functor);
        r = next;
    }
}
} // namespace

UIUpdateTable* UIUpdateTable::Instance()
{
    if (!sUpdateTable)
        sUpdateTable = new UIUpdateTable;
    return sUpdateTable;
}

UIUpdateTable* UIUpdateTable::Existing()
{
    return sUpdateTable;
}

void UIUpdateTable::Shutdown()
{
    delete sUpdateTable;
    // Cleared so that Existing answers null afterwards, which UI3D's destructor depends on.
    sUpdateTable = nullptr;
}

bool UIUpdateTable::InstallEntry(int priority, UIUpdateFunctor& functor, const char* owner)
{
    // The strict comparison keeps equal priorities in order of installation: adding 25 to a list
    // of 25 and 75 passes the first 25 and stops at 75.
    return InsertOrdered(mList, priority, functor, owner,
                         [priority](const Record& r) { return r.priority > priority; });
}

bool UIUpdateTable::UnInstallEntry(UIUpdateFunctor& functor)
{
    return RemoveFunctor(mList, functor);
}

void UIUpdateTable::ExecuteUpdatesPreFlash()
{
    Walk(mList, true, kSplit, [](UIUpdateFunctor& f) { f(); });
}

void UIUpdateTable::ExecuteUpdatesPostFlash()
{
    Walk(mList, false, kSplit, [](UIUpdateFunctor& f) { f(); });
}

UIDrawTable* UIDrawTable::Instance()
{
    if (!sDrawTable)
        sDrawTable = new UIDrawTable;
    return sDrawTable;
}

void UIDrawTable::Shutdown()
{
    delete sDrawTable;
    sDrawTable = nullptr;
}

bool UIDrawTable::InstallEntry(int priority, UIDrawFunctor& functor, const char* owner)
{
    // The reverse of the update table: higher priorities are drawn first, so adding 50 to 75 and
    // 25 puts it between them.
    return InsertOrdered(mList, priority, functor, owner,
                         [priority](const Record& r) { return r.priority < priority; });
}

bool UIDrawTable::UnInstallEntry(UIDrawFunctor& functor)
{
    return RemoveFunctor(mList, functor);
}

void UIDrawTable::ExecuteDrawsPreFlash(ERC* rc)
{
    Walk(mList, true, kSplit, [rc](UIDrawFunctor& f) { f(rc); });
}

void UIDrawTable::ExecuteDrawsPostFlash(ERC* rc)
{
    Walk(mList, false, kSplit, [rc](UIDrawFunctor& f) { f(rc); });
}

// The record owns its functor. Setting the pointer to null keeps a second Clear from deleting it
// again.
void UIUserDrawCBRecord::Clear()
{
    delete functor;
    functor = nullptr;
    name = nullptr;
    owner = nullptr;
}

UIUserDrawCBTable::~UIUserDrawCBTable()
{
    // Records are released one by one so that their functors are destroyed with them.
    while (Record* r = mList.Head())
        mList.Release(r);
}

UIUserDrawCBTable* UIUserDrawCBTable::Instance()
{
    if (!sUserDrawTable)
        sUserDrawTable = new UIUserDrawCBTable;
    return sUserDrawTable;
}

void UIUserDrawCBTable::Shutdown()
{
    delete sUserDrawTable;
    sUserDrawTable = nullptr;
}

bool UIUserDrawCBTable::InstallEntry(const char* name, UIUserDrawFunctor* functor, const char* owner)
{
    // The first functor installed under a name stays until it is uninstalled. After a refusal the
    // caller must not touch the functor it passed, as it has been deleted.
    if (!name || mList.IsFull() || FindEntry(name))
    {
        delete functor;
        return false;
    }
    Record* record = mList.Take();
    record->name = name;
    record->functor = functor;
    record->owner = owner;
    mList.Append(record);
    return true;
}

// Leaves the order alone, so a check for a taken name does not disturb the list; ExecuteCallback
// does the moving to the front.
UIUserDrawCBTable::Record* UIUserDrawCBTable::FindEntry(const char* name) const
{
    for (Record* r = mList.Head(); r; r = r->next)
        if (SameUIName(r->name, name))
            return r;
    return nullptr;
}

void UIUserDrawCBTable::ExecuteCallback(ERC* rc, const char* name)
{
    Record* record = name ? FindEntry(name) : nullptr;
    if (!record)
        return;
    mList.MoveToFront(record);
    // InstallEntry accepts a null functor, and a functor may be empty; in both cases the call is
    // skipped.
    if (record->functor && *record->functor)
        (*record->functor)(rc, &s_drawCBparams);
}

bool UIUserDrawCBTable::UnInstallAllName(const char* owner)
{
    bool removed = false;
    for (Record* r = mList.Head(); r;)
    {
        Record* next = r->next;
        // Owners are compared by text here, whereas UI2D and UI3D compare the pointers.
        if (SameUIName(r->owner, owner))
        {
            mList.Release(r);
            removed = true;
        }
        r = next;
    }
    return removed;
}
