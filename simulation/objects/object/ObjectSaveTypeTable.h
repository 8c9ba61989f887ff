// The definition table of a saved house ('objt'): which definition GUID each
// compact save index stands for, with the versions of the definition's init
// and main trees when it was saved. Object and behaviour references in the
// house's records are save indexes resolved through it.
#pragma once

#include <functional>

class ObjectFolder;
class ReconBuffer;

class ObjectSaveTypeTable
{
public:
    static constexpr int kRecordType = 0x6F626A74; // 'objt'
    static constexpr short kRecordID = 0;
    // The record version written; 1 added no type, 0 no tree versions.
    static constexpr int kRecordVersion = 2;

    // One stored entry; a record version that lacks a field reads it as 0
    // (tree versions) or -1 (type).
    struct Entry
    {
        unsigned int guid = 0;
        unsigned int initTreeVersion = 0;
        unsigned int mainTreeVersion = 0;
        short saveIndex = 0;
        short type = -1;
    };

    explicit ObjectSaveTypeTable(ObjectFolder* folder) : mpFolder(folder) {}
    // Reading hands every entry to `visit` instead of a catalogue, for the
    // save inspector.
    explicit ObjectSaveTypeTable(std::function<void(const Entry&)> visit) : mpFolder(nullptr), mVisit(std::move(visit))
    {
    }

    // Writing: every selector with a save index. Reading: gives each known
    // selector its saved index and marks it for reset when its trees
    // changed; the index of a missing person is remembered.
    void DoStream(ReconBuffer* buffer, int version);

private:
    ObjectFolder* mpFolder;
    std::function<void(const Entry&)> mVisit;
};
