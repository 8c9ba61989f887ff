// The behaviour form of the chunk file: it shows the behaviour trees and
// their supporting chunks ('BHAV', 'TREE', 'POSI', 'TPRP') that the ordinary
// chunk file hides. A missing file is looked for under its sibling name (the
// path with the extension ".xml"); a sibling opened so is rewritten to hold
// only those four types, without a saved directory, and opened again.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/chunk/IFFResFile2.h"
#include "simulation/base/chunk/SeqResFile.h"

class IFFBehResFile : public IFFResFile2
{
public:
    // In the order of a rewritten file.
    static constexpr unsigned int kKeptTypes[] = {MakeMagic("BHAV"), MakeMagic("TREE"), MakeMagic("POSI"),
                                                  MakeMagic("TPRP")};

    IFFBehResFile() = default;
    ~IFFBehResFile() override;

    int Open(const StringBuffer& path) override;
    using iResFile::Open;

    // Rewrites the open file under its sibling name so that it holds only the
    // kept types, and opens that again.
    int RefreshBufferWithBehavior();
    // The bytes (headers included) of the type's nodes 1..count whose block
    // headers can be read.
    unsigned int IFFNodeSize(unsigned short count, unsigned int type);
    static bool TryCatExtension(StackString<1024>& path, const SeqResFile::OpenSpec* spec);
    // The path without its extension, followed by ".xml".
    static void SiblingName(const StringBuffer& path, StringBuffer& out);
};

// An unopened member file of a sequence file's kind: 2 a chunk file, 3 and 4
// the behaviour form; null for any other kind.
iResFile* MakeChunkMember(int kind);
