/*
 * Presents several member files as one chained resource file, and also answers from a prebuilt
 * record that needs no file. Open, Create and Delete walk the spec table up to the first kind of
 * 0, ask MakeMember for an unopened member, and let TryCatExtension turn the given path into that
 * member's path. Members that open join the chain and belong to it until Close or the destructor
 * deletes them; members made for Create or Delete are dropped after the one call. One success is
 * enough for the whole operation to answer 0.
 */
#include "simulation/base/chunk/SeqResFile.h"
#include "foundation/io/EMagic.h"

#include "simulation/base/chunk/FileHelpers.h"
#include "simulation/base/chunk/IFFBehResFile.h"
#include "simulation/base/chunk/ResFile.h"

namespace
{

SeqResFile::MemberMaker s_memberMaker = nullptr;

constexpr int kMaxCreated = 8;
constexpr int kKindChunkFile = 2;

// Types that belong to the behaviour chunk file, never to a chunk file in the
// same chain.
constexpr unsigned int kBehaviourTypes[] = {MakeMagic("BHAV"), MakeMagic("POSI"), MakeMagic("TREE"), MakeMagic("TPRP")};

} // namespace

// The maker is shared by every SeqResFile. The previous one is handed back so that a caller can
// restore it later; null restores the chunk file members.
SeqResFile::MemberMaker SeqResFile::SetMemberMaker(MemberMaker maker)
{
    MemberMaker previous = s_memberMaker;
    s_memberMaker = maker;
    return previous;
}

iResFile* SeqResFile::MakeMember(int kind)
{
    return s_memberMaker ? s_memberMaker(kind) : MakeChunkMember(kind);
}

SeqResFile::~SeqResFile()
{
    // Going from last to first, a removal cannot shift a member that is still to be visited. Each
    // is unchained before it is deleted, so the chain never holds a dead pointer.
    for (short i = static_cast<short>(CountFiles() - 1); i >= 0; --i)
    {
        iResFile* member = GetFile(i);
        RemoveFile(member);
        delete member;
    }
}

iResFile* SeqResFile::_dyncastimpl(SCID id)
{
    return id == kClassID ? this : ChainResFile::_dyncastimpl(id);
}

// With the extension ".iff", "House" becomes "House.iff", "House.IFF" is accepted unchanged, and
// "House.txt" is refused. On false the path may already have been changed, so callers pass a copy.
bool SeqResFile::TryCatExtension(StackString<1024>& path, const OpenSpec* spec)
{
    const StringBuffer& extension = spec->extension;
    if (spec->kind == 0 || extension.length() < 2 || extension.charAt(0) != '.')
        return false;
    StackString<1024> directory;
    StackString<1024> name;
    StackString<1024> own;
    SplitPath(path, directory, name, own);
    if (own.length() > 0)
        return own.compareNoCase(extension) == 0;
    if (name.length() == 0)
        return false;
    path.append(extension);
    // A path too long to take the extension whole would name another file.
    return path.length() == directory.length() + name.length() + extension.length();
}

// Takes over the member: the chain keeps it on success, and it is deleted on failure. The flag is
// only ever raised, so a later failure does not hide an earlier success.
int SeqResFile::OpenIResFile(iResFile* member, const StringBuffer& path, int i, bool& opened)
{
    if (!member)
        return kResErrNoMemberFile;
    StackString<1024> full;
    full.copy(path);
    int result = kResErrNoMemberFile;
    if (TryCatExtension(full, &mSpecs[i]))
        result = member->Open(full);
    if (result != 0)
    {
        delete member;
        return result;
    }
    AddFile(member);
    opened = true;
    if (mSpecs[i].kind == kKindChunkFile)
        for (unsigned int type : kBehaviourTypes)
            AddProhibitedType(member, type);
    return result;
}

int SeqResFile::Open(const StringBuffer& path)
{
    // Members of an earlier Open must go first, or they would stay chained beside the new ones.
    Close();
    bool opened = false;
    int result = kResErrNoMemberFile;
    for (int i = 0; i < kSpecCount && mSpecs[i].kind != 0; ++i)
        result = OpenIResFile(MakeMember(mSpecs[i].kind), path, i, opened);
    // If no member opened, the last failure is reported; an empty table leaves the "no member
    // file" code.
    return mError = opened ? 0 : result;
}

int SeqResFile::CreateIResFile(iResFile* member, const StringBuffer& path, int i, int& count, StackString<32>* names)
{
    if (!member)
        return kResErrNoMemberFile;
    StackString<1024> full;
    full.copy(path);
    int result = kResErrNoMemberFile;
    if (TryCatExtension(full, &mSpecs[i]))
        result = member->Create(full);
    if (result == 0 && count < kMaxCreated)
        names[count++].copy(mSpecs[i].extension);
    delete member;
    return result;
}

int SeqResFile::Create(const StringBuffer& path)
{
    StackString<32> created[kMaxCreated];
    int count = 0;
    int result = kResErrNoMemberFile;
    for (int i = 0; i < kSpecCount && mSpecs[i].kind != 0; ++i)
    {
        // Kinds may share an extension and so name the same file. Only successful extensions are
        // listed, so a later kind still tries one that failed before.
        bool done = false;
        for (int c = 0; c < count && !done; ++c)
            done = created[c].compareNoCase(mSpecs[i].extension) == 0;
        if (done)
            continue;
        result = CreateIResFile(MakeMember(mSpecs[i].kind), path, i, count, created);
    }
    return mError = count > 0 ? 0 : result;
}

int SeqResFile::DeleteIResFile(iResFile* member, const StringBuffer& path, int i)
{
    if (!member)
        return kResErrNoMemberFile;
    StackString<1024> full;
    full.copy(path);
    int result = kResErrNoMemberFile;
    if (TryCatExtension(full, &mSpecs[i]))
        result = member->Delete(full);
    delete member;
    return result;
}

int SeqResFile::Delete(const StringBuffer& path)
{
    bool deleted = false;
    int result = kResErrNoMemberFile;
    for (int i = 0; i < kSpecCount && mSpecs[i].kind != 0; ++i)
    {
        const int r = DeleteIResFile(MakeMember(mSpecs[i].kind), path, i);
        // Failures are kept apart from successes, so a second kind that finds its file already
        // gone does not spoil the result.
        if (r == 0)
            deleted = true;
        else
            result = r;
    }
    return mError = deleted ? 0 : result;
}

int SeqResFile::Close()
{
    const int result = ChainResFile::Close();
    // The base closes the chain while the members still exist. The loop ends because each
    // RemoveFile lowers the count.
    while (CountFiles() > 0)
    {
        iResFile* member = GetFile(0);
        RemoveFile(member);
        delete member;
    }
    return mError = result;
}

void SeqResFile::GetFileName(StringBuffer& out)
{
    // Without a valid chain the output keeps its old text. Otherwise the first member's path loses
    // its extension, giving a path that fits the whole table again.
    if (!ChainResFile::ValidFile())
        return;
    StackString<1024> full;
    GetFile(0)->GetFileName(full);
    StackString<1024> base;
    StackString<1024> extension;
    ExtractExtension(full, base, extension);
    out.copy(base);
}

iResFile* QuickResFile::_dyncastimpl(SCID id)
{
    return id == kClassID ? this : SeqResFile::_dyncastimpl(id);
}

int QuickResFile::Open(const StringBuffer&)
{
    // Succeeds even without a record; ValidFile tells whether there is one.
    return mError = 0;
}

bool QuickResFile::ValidFile()
{
    return mpData != nullptr && mpData->IsValid();
}

void QuickResFile::GetFileName(StringBuffer& out)
{
    out.erase();
    if (mpData && mpData->GetName())
        out.append(mpData->GetName());
}

void QuickResFile::GetString(StringBuffer& out, short set, short index)
{
    out.erase();
    if (!mpData)
        return;
    const AStringSet found = FindRes(mpData->StringSets(), set);
    if (const char* text = GetResByIndex(found.Strings(), index))
        out.append(text);
}
