// The per-frame tables: updates run around the movie's advance, draws around
// its rendering, and the named user-draw callbacks the movie's custom
// controls call while it renders. Priorities split each frame at 50: above
// it before the movie's step, at or below it after. Walks take the next
// record before calling, so a callback may remove its own record.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "presentation/tav/DrawCBParams.h"
#include "ui/core/base/UIRecordList.h"

class ERC;

// The one parameter record the UI player host fills before it calls a
// user-draw callback.
extern structDrawCBparams s_drawCBparams;

using UIUpdateFunctor = CBFunctor0;
using UIDrawFunctor = CBFunctor1<ERC*>;
using UIUserDrawFunctor = CBFunctor2<ERC*, structDrawCBparams*>;

template <class Functor>
struct UIPriorityRecord
{
    static constexpr int kFreePriority = 75;

    UIPriorityRecord* prev = nullptr;
    UIPriorityRecord* next = nullptr;
    int priority = kFreePriority;
    Functor* functor = nullptr;
    const char* owner = nullptr;

    void Clear()
    {
        priority = kFreePriority;
        functor = nullptr;
        owner = nullptr;
    }
};

class UIUpdateTable
{
public:
    using Record = UIPriorityRecord<UIUpdateFunctor>;
    static constexpr int kRecords = 64;
    // At or below it an update runs after the movie's advance.
    static constexpr int kSplit = 50;
    enum UpdateTablePriority
    {
        kPostFlash = 25,
        kPreFlash = 75,
    };

    UIUpdateTable() : mList(kRecords) {}
    static UIUpdateTable* Instance();
    // The instance when there is one, without making it.
    static UIUpdateTable* Existing();
    static void Shutdown();

    // Ascending priority, after the records of equal priority; false when
    // full or the functor is already in.
    bool InstallEntry(int priority, UIUpdateFunctor& functor, const char* owner);
    bool UnInstallEntry(UIUpdateFunctor& functor);
    void ExecuteUpdatesPreFlash();
    void ExecuteUpdatesPostFlash();

    const Record* GetHead() const { return mList.Head(); }

private:
    UIRecordList<Record> mList;
};

class UIDrawTable
{
public:
    using Record = UIPriorityRecord<UIDrawFunctor>;
    static constexpr int kRecords = 64;
    static constexpr int kSplit = 50;
    enum DrawTablePriority
    {
        kPostFlash = 25,
        kPreFlash = 75,
    };

    UIDrawTable() : mList(kRecords) {}
    static UIDrawTable* Instance();
    static void Shutdown();

    // Descending priority, after the records of equal priority.
    bool InstallEntry(int priority, UIDrawFunctor& functor, const char* owner);
    bool UnInstallEntry(UIDrawFunctor& functor);
    void ExecuteDrawsPreFlash(ERC* rc);
    void ExecuteDrawsPostFlash(ERC* rc);

    const Record* GetHead() const { return mList.Head(); }

private:
    UIRecordList<Record> mList;
};

struct UIUserDrawCBRecord
{
    UIUserDrawCBRecord* prev = nullptr;
    UIUserDrawCBRecord* next = nullptr;
    const char* name = nullptr;
    // The table's own copy, destroyed with the record.
    UIUserDrawFunctor* functor = nullptr;
    const char* owner = nullptr;

    void Clear();
};

class UIUserDrawCBTable
{
public:
    using Record = UIUserDrawCBRecord;
    static constexpr int kRecords = 32;

    UIUserDrawCBTable() : mList(kRecords) {}
    ~UIUserDrawCBTable();
    UIUserDrawCBTable(const UIUserDrawCBTable&) = delete;
    UIUserDrawCBTable& operator=(const UIUserDrawCBTable&) = delete;
    static UIUserDrawCBTable* Instance();
    static void Shutdown();

    // Takes the heap functor either way: kept on success, destroyed when the
    // table is full or the name is taken.
    bool InstallEntry(const char* name, UIUserDrawFunctor* functor, const char* owner);
    Record* FindEntry(const char* name) const;
    // Moves the entry to the front and calls it with `s_drawCBparams`.
    void ExecuteCallback(ERC* rc, const char* name);
    // Every entry whose owner has the same text.
    bool UnInstallAllName(const char* owner);

    const Record* GetHead() const { return mList.Head(); }

private:
    UIRecordList<Record> mList;
};
