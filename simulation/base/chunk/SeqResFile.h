// A chained resource file that opens its own members: given one path it tries
// a table of file kinds with their extensions and chains every member file
// that opens. The table is installed by the files that derive from it.
#pragma once

#include "simulation/base/chunk/ChainResFile.h"
#include "simulation/base/common/StackString.h"

class SeqResFile : public ChainResFile
{
public:
    static constexpr SCID kClassID = 14;
    static constexpr int kSpecCount = 9;

    // Member kinds: 2 a chunk file, 3 and 4 a behaviour chunk file.
    struct OpenSpec
    {
        int kind = 0; // 0 ends the table
        StackString<8> extension;
    };

    // Makes an unopened member file of a kind, or null for a kind it does not
    // know. Without a maker installed, the chunk files are the members.
    using MemberMaker = iResFile* (*)(int kind);
    static MemberMaker SetMemberMaker(MemberMaker maker);

    SeqResFile() = default;
    ~SeqResFile() override;

    iResFile* _dyncastimpl(SCID id) override;
    int Open(const StringBuffer& path) override;
    int Create(const StringBuffer& path) override;
    int Delete(const StringBuffer& path) override;
    int Close() override;
    void GetFileName(StringBuffer& out) override;
    using iResFile::Open;

    // False for kind 0 or an extension that is not a full stop and at least
    // one character; a path with an extension must have the OpenSpec's (any
    // case); a path with a file name but no extension gets it appended.
    static bool TryCatExtension(StackString<1024>& path, const OpenSpec* spec);

protected:
    virtual iResFile* MakeMember(int kind);
    int OpenIResFile(iResFile* member, const StringBuffer& path, int i, bool& opened);
    int CreateIResFile(iResFile* member, const StringBuffer& path, int i, int& count, StackString<32>* names);
    int DeleteIResFile(iResFile* member, const StringBuffer& path, int i);

    OpenSpec mSpecs[kSpecCount];
};

// One object file of the compiled object database: it answers from its
// record (the data field) instead of from files on disc.
class QuickResFile : public SeqResFile
{
public:
    static constexpr SCID kClassID = 17;

    iResFile* _dyncastimpl(SCID id) override;
    // Nothing to open: the record is the content.
    int Open(const StringBuffer& path) override;
    bool ValidFile() override;
    void GetFileName(StringBuffer& out) override;
    // The index-th text (from 1) of the record's 8-bit string set with the
    // id `set`; out stays empty when any of them is missing.
    virtual void GetString(StringBuffer& out, short set, short index);
    using iResFile::Open;
};
