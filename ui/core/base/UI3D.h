// The named 3D display objects the movies show: each entry owns its display
// and the table updates every display once a frame from the update table.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "ui/core/base/UIRecordList.h"

class CUnlockDisplay;

struct UI3DRecord
{
    UI3DRecord* prev = nullptr;
    UI3DRecord* next = nullptr;
    const char* name = nullptr;
    unsigned int words[3] = {};
    const char* owner = nullptr;
    CUnlockDisplay* display = nullptr;

    // Destroys the display.
    void Clear();
};

class UI3D
{
public:
    using Record = UI3DRecord;
    static constexpr int kRecords = 16;
    static constexpr const char* kUpdateOwner = "__3D_UPDATE_";

    UI3D();
    ~UI3D();
    UI3D(const UI3D&) = delete;
    UI3D& operator=(const UI3D&) = delete;

    static UI3D* Instance();
    static void Shutdown();

    // Takes the display whatever the answer: false (and the display
    // destroyed) when no record is free or the name is taken.
    bool InstallEntry(const char* name, CUnlockDisplay* display, const char* owner);
    CUnlockDisplay* GetDisplayObject(const char* name);
    void Update3D();
    bool UnInstallAllEntries(const char* owner);
    void RemoveEntry(Record* record);

    const Record* GetHead() const { return mList.Head(); }

private:
    Record* FindEntry(const char* name);

    UIRecordList<Record> mList;
    CBFunctor0 mUpdate;
};
