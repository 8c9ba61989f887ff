/*
 * Forwards resource operations to the member files in slot order and keeps the outcome in the
 * inherited mError. Used slots stay packed at the front, and the loops bounded by CountFiles rely
 * on that. Lookups stop at the first hit, handle operations go through ForHandle, which tries
 * members until one reports no error, and adding first removes an existing entry and then chooses
 * a member. Methods that call others here find mError overwritten by them, so the order of setting
 * and testing it matters.
 */
#include "simulation/base/chunk/ChainResFile.h"

#include <algorithm>

// A file already in the chain is not looked for, so adding it twice takes two slots.
void ChainResFile::AddFile(iResFile* file)
{
    for (ChainMemberFile& member : mMembers)
    {
        if (!member.file)
        {
            member.file = file;
            member.prohibitedTypes.clear();
            member.prohibitedListFlag = true;
            return;
        }
    }
}

// Compacts in place with a read and a write position, keeping the order. With A, B, A, C in the
// slots, removing A moves B to slot 0 and C to slot 1, and the empty slots follow them down.
void ChainResFile::RemoveFile(const iResFile* file)
{
    int to = 0;
    for (int from = 0; from < kMaxMembers; ++from)
    {
        if (mMembers[from].file == file)
            continue;
        if (to != from)
            mMembers[to] = std::move(mMembers[from]);
        ++to;
    }
    // Moving a member leaves the raw file pointer in its old slot. When the chain is full and one
    // of the first seven files goes, slot 7 still holds the file just moved to slot 6, so without
    // this reset it would be listed twice.
    for (; to < kMaxMembers; ++to)
        mMembers[to] = ChainMemberFile{};
}

// Stops at the first empty slot, so the count is right only while no gap lies between used slots.
short ChainResFile::CountFiles() const
{
    short count = 0;
    while (count < kMaxMembers && mMembers[count].file)
        ++count;
    return count;
}

iResFile* ChainResFile::GetFile(short n) const
{
    return n >= 0 && n < CountFiles() ? mMembers[n].file : nullptr;
}

// Changes only the first slot that holds the file. A non-empty list of allowed types is left
// alone, since appending the type to it would permit the type instead.
void ChainResFile::AddProhibitedType(const iResFile* file, unsigned int type)
{
    for (ChainMemberFile& member : mMembers)
    {
        if (member.file == file)
        {
            if (member.prohibitedTypes.empty() || member.prohibitedListFlag)
            {
                // An empty list may still be marked as a list of allowed types; setting the flag
                // makes the new entry a prohibition.
                member.prohibitedListFlag = true;
                member.prohibitedTypes.push_back(type);
            }
            return;
        }
    }
}

// With the flag set an empty list allows every type; with it clear an empty list allows none.
bool ChainResFile::Allows(const ChainMemberFile& member, unsigned int type)
{
    const bool listed =
        std::find(member.prohibitedTypes.begin(), member.prohibitedTypes.end(), type) != member.prohibitedTypes.end();
    return member.prohibitedListFlag ? !listed : listed;
}

// Applies the same two tests as the member search in AddWithLanguage, and leaves mError as it was.
bool ChainResFile::TypeWritable(unsigned int type)
{
    for (short i = 0; i < CountFiles(); ++i)
        if (mMembers[i].file->Writable() && Allows(mMembers[i], type))
            return true;
    return false;
}

// Types come out in member order, each member's from its highest index down to 1, without repeats.
// If the first member lists 5, 7 and the second 7, 9, the result is 7, 5, 9. mError is written
// only on failure, so callers clear it beforehand.
void ChainResFile::BuildTypeVector(std::vector<int>& types)
{
    types.clear();
    for (short i = 0; i < CountFiles(); ++i)
    {
        iResFile* file = mMembers[i].file;
        // A member that fails part way contributes nothing, so the answer
        // never depends on how far it got.
        const std::size_t before = types.size();
        short index = file->CountTypes();
        bool failed = file->GetError() != 0;
        for (; !failed && index >= 1; --index)
        {
            const int type = file->GetIndType(index);
            failed = file->GetError() != 0;
            if (!failed && std::find(types.begin(), types.end(), type) == types.end())
                types.push_back(type);
        }
        if (failed)
        {
            mError = file->GetError();
            // Drops only what this member added; types from earlier members stay, and later
            // members are still asked.
            types.resize(before);
        }
    }
}

iResFile* ChainResFile::_dyncastimpl(SCID id)
{
    return id == kClassID ? this : iResFile::_dyncastimpl(id);
}

// Carries on after a failure so that each member gets the call; the last non-zero result is the
// one returned. Reopen and Close work the same way.
int ChainResFile::CloseForReopen()
{
    int result = 0;
    for (short i = 0; i < CountFiles(); ++i)
        if (const int r = mMembers[i].file->CloseForReopen(); r != 0)
            result = r;
    return mError = result;
}

int ChainResFile::Reopen()
{
    int result = 0;
    for (short i = 0; i < CountFiles(); ++i)
        if (const int r = mMembers[i].file->Reopen(); r != 0)
            result = r;
    return mError = result;
}

int ChainResFile::Close()
{
    int result = 0;
    for (short i = 0; i < CountFiles(); ++i)
        if (const int r = mMembers[i].file->Close(); r != 0)
            result = r;
    return mError = result;
}

void ChainResFile::Update()
{
    mError = 0;
    for (short i = 0; i < CountFiles(); ++i)
    {
        iResFile* file = mMembers[i].file;
        if (!file->Writable())
            continue;
        file->Update();
        // Keeps the first error, where Close keeps the last; the remaining writable members are
        // still updated.
        if (mError == 0)
            mError = file->GetError();
    }
}

bool ChainResFile::Writable()
{
    mError = 0;
    for (short i = 0; i < CountFiles(); ++i)
        if (mMembers[i].file->Writable())
            return true;
    return false;
}

bool ChainResFile::ValidFile()
{
    mError = 0;
    for (short i = 0; i < CountFiles(); ++i)
        if (mMembers[i].file->ValidFile())
            return true;
    return false;
}

short ChainResFile::CountTypes()
{
    mError = 0;
    std::vector<int> types;
    BuildTypeVector(types);
    return static_cast<short>(types.size());
}

// Indexes start at 1 and follow the order of BuildTypeVector. The list is rebuilt on each call, so
// an index keeps its meaning only while the members and their types stay the same. Out of range
// gives 0.
int ChainResFile::GetIndType(short index)
{
    mError = 0;
    std::vector<int> types;
    BuildTypeVector(types);
    if (index < 1 || index > static_cast<int>(types.size()))
        return 0;
    return types[static_cast<std::size_t>(index - 1)];
}

// Adds the members' counts without looking for duplicates, so an id present in two members counts
// twice, which matches the numbering GetByIndex walks. One failing member makes the whole answer
// 0.
short ChainResFile::Count(int type)
{
    mError = 0;
    int total = 0;
    for (short i = 0; i < CountFiles(); ++i)
    {
        iResFile* file = mMembers[i].file;
        const short n = file->Count(type);
        if (file->GetError() != 0)
        {
            mError = file->GetError();
            return 0;
        }
        total += n;
    }
    return static_cast<short>(total);
}

Memory::HandleNode* ChainResFile::GetByID(int type, short id, ResConvertCallback callback)
{
    return GetByIDAndLanguage(type, id, 0, callback);
}

Memory::HandleNode* ChainResFile::GetByIDAndLanguage(int type, short id, char language, ResConvertCallback callback)
{
    // This value survives only when the chain is empty; otherwise a miss reports the error of the
    // last member asked. A hit clears the errors of members passed over.
    mError = kResErrNoSuchResource;
    for (short i = 0; i < CountFiles(); ++i)
    {
        iResFile* file = mMembers[i].file;
        if (Memory::HandleNode* handle = file->GetByIDAndLanguage(type, id, language, callback))
        {
            mError = 0;
            return handle;
        }
        mError = file->GetError();
    }
    return nullptr;
}

Memory::HandleNode* ChainResFile::GetByName(int type, const StringBuffer& name, ResConvertCallback callback)
{
    mError = kResErrNoSuchResource;
    for (short i = 0; i < CountFiles(); ++i)
    {
        iResFile* file = mMembers[i].file;
        if (Memory::HandleNode* handle = file->GetByName(type, name, callback))
        {
            mError = 0;
            return handle;
        }
        mError = file->GetError();
    }
    return nullptr;
}

// Treats the members' resources of one type as a single run of numbers. With counts of 3 and 2,
// index 4 exceeds 3, becomes 1 and is asked of the second member. An index past the end leaves the
// initial error in place.
Memory::HandleNode* ChainResFile::GetByIndex(int type, short index, ResConvertCallback callback)
{
    mError = kResErrNoSuchResource;
    for (short i = 0; i < CountFiles(); ++i)
    {
        iResFile* file = mMembers[i].file;
        const short n = file->Count(type);
        // Without this member's count, positions in later members cannot be worked out, so the
        // search ends.
        if (file->GetError() != 0)
        {
            mError = file->GetError();
            return nullptr;
        }
        if (index <= n)
        {
            Memory::HandleNode* handle = file->GetByIndex(type, index, callback);
            mError = file->GetError();
            return handle;
        }
        index = static_cast<short>(index - n);
        if (index < 1)
            return nullptr;
    }
    return nullptr;
}

// Success is judged only by the member's GetError after the call, so the operation on the handle
// must be the last thing call does to the file. Members that do not know the handle are called
// too, so a result captured by the lambda may be written several times before the final one.
template <class Call>
bool ChainResFile::ForHandle(bool writableOnly, Call call)
{
    mError = kResErrUnknownHandle;
    for (short i = 0; i < CountFiles(); ++i)
    {
        iResFile* file = mMembers[i].file;
        if (writableOnly && !file->Writable())
            continue;
        call(file);
        mError = file->GetError();
        if (mError == 0)
            return true;
    }
    return false;
}

void ChainResFile::GetName(Memory::HandleNode* handle, StringBuffer& out)
{
    ForHandle(false, [&](iResFile* file) { file->GetName(handle, out); });
}

// When no member accepts the handle, the result is what the last one asked returned, or 0 for an
// empty chain; only mError tells this from a real type.
int ChainResFile::GetResType(Memory::HandleNode* handle)
{
    int type = 0;
    ForHandle(false, [&](iResFile* file) { type = file->GetResType(handle); });
    return type;
}

void ChainResFile::GetID(Memory::HandleNode* handle, short* id)
{
    ForHandle(false, [&](iResFile* file) { file->GetID(handle, id); });
}

void ChainResFile::GetIndex(Memory::HandleNode* handle, short* index)
{
    ForHandle(false, [&](iResFile* file) { file->GetIndex(handle, index); });
}

char ChainResFile::GetLanguage(Memory::HandleNode* handle)
{
    char language = 0;
    ForHandle(false, [&](iResFile* file) { language = file->GetLanguage(handle); });
    return language;
}

void ChainResFile::FindUniqueName(int type, StringBuffer& name)
{
    mError = 0;
    // Gives the members a non-empty name to start from; each then receives the name as the one
    // before left it.
    if (name.length() == 0)
        name.copy("anonymous 0");
    for (short i = 0; i < CountFiles(); ++i)
        mMembers[i].file->FindUniqueName(type, name);
}

short ChainResFile::FindUniqueID(int type)
{
    mError = 0;
    return CountFiles() > 0 ? mMembers[0].file->FindUniqueID(type) : 0;
}

void ChainResFile::Detach(Memory::HandleNode* handle)
{
    ForHandle(false, [&](iResFile* file) { file->Detach(handle); });
}

void ChainResFile::Load(Memory::HandleNode*)
{
    mError = kResErrUnsupported;
}

// False means either big-endian data or a handle no member accepted; mError tells them apart.
bool ChainResFile::IsLittleEndian(Memory::HandleNode* handle)
{
    bool little = false;
    if (!ForHandle(false, [&](iResFile* file) { little = file->IsLittleEndian(handle); }))
        return false;
    return little;
}

void ChainResFile::SetID(Memory::HandleNode* handle, short id)
{
    ForHandle(false, [&](iResFile* file) { file->SetID(handle, id); });
}

void ChainResFile::Add(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, bool littleEndian)
{
    AddWithLanguage(handle, type, id, name, 0, littleEndian);
}

void ChainResFile::AddWithLanguage(Memory::HandleNode* handle, int type, short id, const StringBuffer& name,
                                   char language, bool littleEndian)
{
    mError = 0;
    Memory::HandleNode* existing = GetByIDAndLanguage(type, id, language, nullptr);
    if (existing)
    {
        if (existing == handle)
        {
            // The caller re-adds the handle it holds: keep it, and replace
            // the stored copy instead.
            Detach(handle);
            if (mError != 0)
                return;
            // Looks again because the detached handle no longer stands for what is stored; null
            // means there is nothing left to remove.
            existing = GetByIDAndLanguage(type, id, language, nullptr);
        }
        if (existing)
        {
            // Remove asks only writable members. If none accepts the handle, the error ends the
            // call before anything new is stored.
            Remove(existing);
            if (mError != 0)
                return;
        }
    }
    // Replaces the error that a lookup without a hit leaves behind. It stays when the chain is
    // empty or when members allow the type but none is writable; a prohibiting member passed on
    // the way changes it to kResErrTypeProhibited.
    mError = kResErrNoMemberTakesType;
    for (short i = 0; i < CountFiles(); ++i)
    {
        ChainMemberFile& member = mMembers[i];
        if (!Allows(member, static_cast<unsigned int>(type)))
        {
            mError = kResErrTypeProhibited;
            continue;
        }
        if (!member.file->Writable())
            continue;
        // The first member that qualifies is final: if it fails, its error is reported and no
        // later member is tried.
        member.file->AddWithLanguage(handle, type, id, name, language, littleEndian);
        mError = member.file->GetError();
        return;
    }
}

// Read-only members are passed over, so a handle known only to one of them ends in an error.
// Remove and SetInfo behave the same.
void ChainResFile::Write(Memory::HandleNode* handle)
{
    ForHandle(true, [&](iResFile* file) { file->Write(handle); });
}

void ChainResFile::Remove(Memory::HandleNode* handle)
{
    ForHandle(true, [&](iResFile* file) { file->Remove(handle); });
}

void ChainResFile::SetInfo(Memory::HandleNode* handle, short id, const StringBuffer& name, char language)
{
    ForHandle(true, [&](iResFile* file) { file->SetInfo(handle, id, name, language); });
}
