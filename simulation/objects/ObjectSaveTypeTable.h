// The definition table of a saved house ('objt'): which definition GUID each
// compact save index stands for, with the versions of the definition's init
// and main trees when it was saved. Object and behaviour references in the
// house's records are save indexes resolved through it.
#pragma once

class ObjectFolder;
class ReconBuffer;

class ObjectSaveTypeTable
{
public:
    static constexpr int kRecordType = 0x6F626A74; // 'objt'
    static constexpr short kRecordID = 0;
    // The record version written; 1 added no type, 0 no tree versions.
    static constexpr int kRecordVersion = 2;

    explicit ObjectSaveTypeTable(ObjectFolder* folder) : mpFolder(folder) {}

    // Writing: every selector with a save index. Reading: gives each known
    // selector its saved index and marks it for reset when its trees
    // changed; the index of a missing person is remembered.
    void DoStream(ReconBuffer* buffer, int version);

private:
    ObjectFolder* mpFolder;
};
