/*
 * Keeps a small list of named display objects and owns them from InstallEntry on. The constructor
 * registers Update3D with the update table at priority 75, above the split of 50, so displays are
 * updated before the movie advances. The destructor withdraws that registration and then removes
 * the entries.
 */
#include "ui/core/base/UI3D.h"

#include "game/globals/UnlockDisplay.h"
#include "ui/core/base/UIFrameTables.h"

#include <cstring>

namespace
{
UI3D* sUI3D = nullptr;
} // namespace

void UI3DRecord::Clear()
{
    delete display;
    display = nullptr;
    name = nullptr;
    owner = nullptr;
    words[0] = words[1] = words[2] = 0;
}

UI3D::UI3D() : mList(kRecords)
{
    mUpdate = makeFunctor(&mUpdate, *this, &UI3D::Update3D);
    // The update table stores the address of mUpdate, not a copy, so the functor must be withdrawn
    // before this object goes.
    UIUpdateTable::Instance()->InstallEntry(UIUpdateTable::kPreFlash, mUpdate, kUpdateOwner);
}

// Asks for the table through Existing, because Instance would create a new one after its shutdown.
UI3D::~UI3D()
{
    // The update table may have gone first at the reset.
    if (UIUpdateTable* table = UIUpdateTable::Existing())
        table->UnInstallEntry(mUpdate);
    while (Record* r = mList.Head())
        RemoveEntry(r);
}

UI3D* UI3D::Instance()
{
    if (!sUI3D)
        sUI3D = new UI3D;
    return sUI3D;
}

void UI3D::Shutdown()
{
    delete sUI3D;
    sUI3D = nullptr;
}

bool UI3D::InstallEntry(const char* name, CUnlockDisplay* display, const char* owner)
{
    // Unlike UI2D, a taken name keeps its old entry and the new display is destroyed.
    if (!name || !display || mList.IsFull() || FindEntry(name))
    {
        delete display;
        return false;
    }
    Record* record = mList.Take();
    record->name = name;
    record->owner = owner;
    record->display = display;
    mList.Append(record);
    return true;
}

UI3D::Record* UI3D::FindEntry(const char* name)
{
    if (!name)
        return nullptr;
    for (Record* r = mList.Head(); r; r = r->next)
        if (SameUIName(r->name, name))
        {
            mList.MoveToFront(r);
            return r;
        }
    return nullptr;
}

CUnlockDisplay* UI3D::GetDisplayObject(const char* name)
{
    Record* record = FindEntry(name);
    return record ? record->display : nullptr;
}

void UI3D::Update3D()
{
    // The next link is read after Update returns, so an Update must not uninstall its own entry or
    // look one up by name, which reorders the list.
    for (Record* r = mList.Head(); r; r = r->next)
        if (r->display)
            r->display->Update();
}

bool UI3D::UnInstallAllEntries(const char* owner)
{
    bool removed = false;
    for (Record* r = mList.Head(); r;)
    {
        Record* next = r->next;
        if (r->owner == owner)
        {
            RemoveEntry(r);
            removed = true;
        }
        r = next;
    }
    return removed;
}

void UI3D::RemoveEntry(Record* record)
{
    // The display is not deleted here; that is left to UI3DRecord::Clear.
    mList.Release(record);
}
