// The process-wide tables that map a movie's variable name to the callback
// of the UI object that answers it: reads (8-bit answers), writes, and the
// localised UTF-16 texts the movie fetches. Names are kept as pointers, not
// copied: a registered name must outlive its registration. The used list is
// kept most-recently-executed first, so the names a movie asks every frame
// stay near the head of the linear scan.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "ui/core/base/UIRecordList.h"

template <class Functor>
struct CommandTableRecord
{
    CommandTableRecord* prev = nullptr;
    CommandTableRecord* next = nullptr;
    const char* name = nullptr;
    Functor* functor = nullptr;

    void Clear()
    {
        name = nullptr;
        functor = nullptr;
    }
};

template <class Functor>
class CommandTable
{
public:
    using Record = CommandTableRecord<Functor>;

    explicit CommandTable(int records) : mList(records) {}
    CommandTable(const CommandTable&) = delete;
    CommandTable& operator=(const CommandTable&) = delete;

    // False when the table is full or a registered name has the same text.
    bool InstallCommand(const char* name, Functor& functor);
    // The first record whose name is the same pointer or the same text.
    bool UnInstallCommand(const char* name);
    // Every record holding this functor's address; true when any went.
    bool UnInstallAllCommands(Functor& functor);

    const Record* GetHead() const { return mList.Head(); }
    int GetUsedCount() const { return mList.UsedCount(); }
    int GetCapacity() const { return mList.Capacity(); }

protected:
    // The record of the name, moved to the head; null when none.
    Record* FindAndPromote(const char* key);

private:
    UIRecordList<Record> mList;
};

using GetVariableFunctor = CBFunctor1wRet<const char*, char*>;
using SetVariableFunctor = CBFunctor2<const char*, const char*>;
using GetLocalizableFunctor = CBFunctor1wRet<const char*, unsigned short*>;

using GetVariableCommandTableRecord = CommandTableRecord<GetVariableFunctor>;
using SetVariableCommandTableRecord = CommandTableRecord<SetVariableFunctor>;
using GetLocalizableCommandTableRecord = CommandTableRecord<GetLocalizableFunctor>;

class GetVariableCommandTable : public CommandTable<GetVariableFunctor>
{
public:
    static constexpr int kRecords = 200;

    GetVariableCommandTable() : CommandTable(kRecords) {}
    // Created on first request; Shutdown destroys it at the game's reset.
    static GetVariableCommandTable* Instance();
    static void Shutdown();

    // The answering object's new string (the caller frees it), or null when
    // no object registered the name.
    char* ExecuteCommand(const char* name, const char* argument);
};

class SetVariableCommandTable : public CommandTable<SetVariableFunctor>
{
public:
    static constexpr int kRecords = 200;

    SetVariableCommandTable() : CommandTable(kRecords) {}
    static SetVariableCommandTable* Instance();
    static void Shutdown();

    // Nothing when no object registered the name.
    void ExecuteCommand(const char* name, const char* variable, const char* value);
};

// Never destroyed: the texts it answers are asked for up to the last frame.
class GetLocalizableCommandTable : public CommandTable<GetLocalizableFunctor>
{
public:
    static constexpr int kRecords = 300;

    GetLocalizableCommandTable() : CommandTable(kRecords) {}
    static GetLocalizableCommandTable* Instance();

    unsigned short* ExecuteCommand(const char* name, const char* argument);
};
