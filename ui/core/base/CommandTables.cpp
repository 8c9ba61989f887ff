/*
 * Implements the name-to-functor tables once as a template, with three process-wide tables on top.
 * UI objects install a name with the address of their functor, and ExecuteCommand finds the
 * record, moves it to the front and calls through it. The tables own neither names nor functors,
 * so an object must take its entries out before either goes away.
 */
#include "ui/core/base/CommandTables.h"

#include <cstring>

namespace
{

GetVariableCommandTable* sGetTable = nullptr;
SetVariableCommandTable* sSetTable = nullptr;
GetLocalizableCommandTable* sLocTable = nullptr;
} // namespace

template <class Functor>
bool CommandTable<Functor>::InstallCommand(const char* name, Functor& functor)
{
    if (!name || mList.IsFull())
        return false;
    // A duplicate is refused and the first owner keeps the name, unlike UIAUDIO's table, where the
    // newer entry wins.
    for (Record* r = mList.Head(); r; r = r->next)
        if (std::strcmp(r->name, name) == 0)
            return false;
    Record* record = mList.Take();
    record->name = name;
    record->functor = &functor;
    mList.Append(record);
    return true;
}

template <class Functor>
bool CommandTable<Functor>::UnInstallCommand(const char* name)
{
    if (!name)
        return false;
    for (Record* r = mList.Head(); r; r = r->next)
        if (SameUIName(r->name, name))
        {
            mList.Release(r);
            return true;
        }
    return false;
}

template <class Functor>
bool CommandTable<Functor>::UnInstallAllCommands(Functor& functor)
{
    bool removed = false;
    for (Record* r = mList.Head(); r;)
    {
        // Fetched before Release, which takes the record off the list being walked.
        Record* next = r->next;
        if (r->functor == &functor)
        {
            mList.Release(r);
            removed = true;
        }
        r = next;
    }
    return removed;
}

// Matches the whole key, case included. The lookup changes the order: with A, B, C, finding C
// leaves C, A, B.
template <class Functor>
typename CommandTable<Functor>::Record* CommandTable<Functor>::FindAndPromote(const char* key)
{
    if (!key)
        return nullptr;
    for (Record* r = mList.Head(); r; r = r->next)
        if (std::strcmp(r->name, key) == 0)
        {
            mList.MoveToFront(r);
            return r;
        }
    return nullptr;
}

// The template's bodies live in this source file, so a table for a new functor type needs its own
// line here or it will not link.
template class CommandTable<GetVariableFunctor>;
template class CommandTable<SetVariableFunctor>;
template class CommandTable<GetLocalizableFunctor>;

GetVariableCommandTable* GetVariableCommandTable::Instance()
{
    if (!sGetTable)
        sGetTable = new GetVariableCommandTable;
    return sGetTable;
}

void GetVariableCommandTable::Shutdown()
{
    // Registrations go with the table; a later Instance starts with an empty one.
    delete sGetTable;
    sGetTable = nullptr;
}

char* GetVariableCommandTable::ExecuteCommand(const char* name, const char* argument)
{
    Record* record = FindAndPromote(name);
    return record ? (*record->functor)(argument) : nullptr;
}

SetVariableCommandTable* SetVariableCommandTable::Instance()
{
    if (!sSetTable)
        sSetTable = new SetVariableCommandTable;
    return sSetTable;
}

void SetVariableCommandTable::Shutdown()
{
    delete sSetTable;
    sSetTable = nullptr;
}

// The name is the key to look up, while the functor gets only the variable and value. This lets an
// object register a prefix such as "audio:" and still receive the full variable name.
void SetVariableCommandTable::ExecuteCommand(const char* name, const char* variable, const char* value)
{
    if (Record* record = FindAndPromote(name))
        (*record->functor)(variable, value);
}

GetLocalizableCommandTable* GetLocalizableCommandTable::Instance()
{
    if (!sLocTable)
        sLocTable = new GetLocalizableCommandTable;
    return sLocTable;
}

unsigned short* GetLocalizableCommandTable::ExecuteCommand(const char* name, const char* argument)
{
    Record* record = FindAndPromote(name);
    // Null here means no object registered the name, or that the functor itself answered null; the
    // caller can't tell which.
    return record ? (*record->functor)(argument) : nullptr;
}
