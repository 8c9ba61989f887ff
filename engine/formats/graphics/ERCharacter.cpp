/*
 * Loads a skeleton and pairs its nodes for mirroring. The manager creates the character,
 * LoadCharacter settles whether the bytes have a data header and copies the payload into memory,
 * and ReadPayload builds the nodes from that copy. Loading empties the mirror map along with the
 * old nodes, so InitializeMirrorBones has to run after a load and needs the complete node array.
 * The character owns its nodes and releases them all when a read fails.
 */
#include "engine/formats/graphics/ERCharacter.h"
#include "engine/resource/EResourceFactory.h"

#include "engine/resource/EResourceBytes.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EMemoryStream.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"

#include <cstring>
#include <map>

bool ECharacterNode::Read(EStream& stream)
{
    stream >> mFirst;
    int count = 0;
    stream >> count;
    // The order matters: the array is resized only after the count is known not to be negative and
    // to fit the data at 4 bytes an index.
    if (count < 0 || !StreamHolds(stream, static_cast<unsigned int>(count), 4, "node indices") ||
        !mIndices.SetSize(count))
    {
        stream.GetReason().Set(EReadCode::kBadCount, static_cast<unsigned long long>(stream.GetPosition() - 4),
                               "%d node indices announced", count);
        stream.SetError();
        return false;
    }
    for (int i = 0; i < count; ++i)
        stream >> mIndices[i];
    stream >> mRestPosition;
    for (float& value : mBlock)
        stream >> value;
    // The file puts the flag before the matrices.
    stream >> mFlag;
    stream >> mMatrix1;
    stream >> mMatrix2;
    ReadZeroTerminated(stream, mName);
    // The fields after the indices are read without individual checks; this one result covers them
    // all.
    return !stream.HasError();
}

EMat4 ECharacterNode::BindPlacement() const
{
    EMat4 placement;
    if (mFlag)
        placement.Translate(mRestPosition);
    else
    {
        placement = mMatrix1;
        placement.PostTranslate(mRestPosition);
    }
    return placement;
}

ERCharacter::~ERCharacter()
{
    FreeNodes();
}

void ERCharacter::FreeNodes()
{
    // Entries may be null after a load that stopped partway, which delete accepts.
    for (int i = 0; i < mNodes.GetSize(); ++i)
        delete mNodes[i];
    mNodes.RemoveAll();
    mMirrorMap.RemoveAll();
    mBoundSphere = EBoundSphere();
    mTrailingValue = 0;
}

void ERCharacter::Load(EFile& file)
{
    LoadCharacter(file, 0);
}

void ERCharacter::Refresh(EFile* file)
{
    if (file)
        Load(*file);
}

bool ERCharacter::ReadPayload(EStream& stream)
{
    FreeNodes();
    int count = 0;
    stream >> count;
    if (count < 0 || !StreamHolds(stream, static_cast<unsigned int>(count), ECharacterNode::kMinFileSize, "nodes") ||
        !mNodes.SetSize(count))
    {
        stream.GetReason().Set(EReadCode::kBadCount, static_cast<unsigned long long>(stream.GetPosition() - 4),
                               "%d nodes announced in %d bytes", count, stream.GetRemaining());
        return false;
    }
    // Done before any node is read, so that FreeNodes can run after a failure at node i without
    // deleting uninitialized pointers.
    for (int i = 0; i < count; ++i)
        mNodes[i] = nullptr;
    for (int i = 0; i < count; ++i)
    {
        mNodes[i] = new ECharacterNode;
        if (!mNodes[i]->Read(stream))
        {
            stream.GetReason().Set(EReadCode::kTruncated, static_cast<unsigned long long>(stream.GetPosition()),
                                   "node %d of %d cut short", i, count);
            FreeNodes();
            return false;
        }
    }
    stream >> mBoundSphere;
    stream >> mTrailingValue;
    // The sphere and the last value belong to the record too: if they are missing, the nodes
    // already read are dropped.
    if (stream.HasError())
    {
        FreeNodes();
        return false;
    }
    return true;
}

bool ERCharacter::LoadCharacter(EFile& file, unsigned int size)
{
    FreeNodes();
    unsigned int start = file.Tell();
    unsigned int available = ResourceBytesAvailable(file, size);
    EDataHeader header;
    bool hasHeader = header.Read(file, EFormats::kCharacters.magic, kVersion, kVersion);
    // Without a header the bytes are a bare skeleton, not a refusal; a header
    // whose data the file does not hold is a damaged skeleton.
    if (!hasHeader && header.IsCutShort())
        return false;
    // The header's refusal is not an error for the bare form, and its reason must not be mistaken
    // for that of a later failure.
    if (!hasHeader)
        file.GetReason().Clear();
    unsigned int used = file.Tell() - start;
    // A header that runs past the resource's own bytes cannot belong to it, so the data is taken
    // as the bare form.
    if (hasHeader && used > available)
        hasHeader = false;
    // The payload size is not the character's to record; it only bounds the
    // read, and an older file without a header runs to the resource's end.
    unsigned int length = available - (hasHeader ? used : 0);
    // The header can shorten the read but not extend it: with 1000 bytes available and 16 used by
    // the header, 984 remain, and a payload size of 900 lowers that to 900.
    if (hasHeader && header.GetPayloadSize() < length)
        length = header.GetPayloadSize();
    // The attempt at a header has moved the position, and the bare form starts at the first byte.
    if (!hasHeader)
        file.Seek(start, EFile::eSeekStart);
    EResourceBytes bytes;
    const unsigned int dataAt = file.Tell();
    if (!bytes.Read(file, length))
    {
        file.GetReason().Set(EReadCode::kTruncated, dataAt, "skeleton: its %u bytes cannot be read", length);
        return false;
    }
    EMemoryReadStream stream(bytes.GetData(), static_cast<int>(bytes.GetSize()));
    if (!hasHeader)
    {
        // Read only to move past the text that precedes the nodes in this form; its content is
        // dropped.
        EString prefix;
        ReadZeroTerminated(stream, prefix);
    }
    if (ReadPayload(stream))
        return true;
    // Positions in the stream count from the payload's start, so dataAt is passed along to place
    // them in the file.
    file.GetReason().SetFrom(stream.GetReason(), dataAt, "skeleton");
    file.GetReason().Set(EReadCode::kBadValue, dataAt + static_cast<unsigned int>(stream.GetPosition()),
                         "skeleton: refused at byte %d of its %u", stream.GetPosition(), bytes.GetSize());
    return false;
}

void ERCharacter::AddMirrorBonePair(unsigned int a, unsigned int b)
{
    // Stores a pair once. With nodes 1 and 2 as twins, (1, 2) goes in first; when node 2 comes
    // round, 1 is found and (2, 1) is not added.
    if (!mMirrorMap.Find(b))
        mMirrorMap.Insert(a, b, false);
}

void ERCharacter::InitializeMirrorBones()
{
    // Compares the text, not the pointers: the name looked up later lives in a different buffer
    // from the node's.
    struct NameOrder
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    std::map<const char*, int, NameOrder> byName;
    // The keys point into the nodes' own strings, so the names must not change while the map is in
    // use. If two nodes share a name, the later index wins.
    for (int i = 0; i < mNodes.GetSize(); ++i)
        byName[mNodes[i]->GetNodeName()] = i;
    mMirrorAxis = 0;

    struct Swap
    {
        const char* from;
        const char* to;
    };
    static const Swap kSwaps[] = {{"l_", "r_"}, {"r_", "l_"}, {"left", "right"}, {"right", "left"}};
    for (int i = 0; i < mNodes.GetSize(); ++i)
    {
        const EString& name = mNodes[i]->mName;
        // A node with no side prefix, or whose counterpart does not exist, is its own twin.
        int twin = i;
        for (const Swap& swap : kSwaps)
        {
            int n = static_cast<int>(std::strlen(swap.from));
            if (!name.BeginsWith(swap.from, n))
                continue;
            // For "l_arm" the remainder "arm" is put after "r_", and "r_arm" is looked up.
            EString other(swap.to, name.c_str() + n);
            auto found = byName.find(other.c_str());
            if (found != byName.end())
                twin = found->second;
            break;
        }
        AddMirrorBonePair(static_cast<unsigned int>(i), static_cast<unsigned int>(twin));
    }
}

EResource* ECharacterManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    return NewCheckedResource<ERCharacter>(file, id, [&](ERCharacter& character) {
        if (!character.LoadCharacter(*file, size))
            return false;
        // Runs only after a successful load because it dereferences each node.
        character.InitializeMirrorBones();
        return true;
    });
}
