/*
 * Turns a record into a block by running the same DoStream twice, first counting and then writing,
 * and restores the record by running it once more in read mode. Saving to a resource file builds
 * the handle first and then passes it over; loading fetches a handle by type and id and continues
 * in the handle form. The first header byte tells the loader which byte order the version and type
 * words are in.
 */
#include "simulation/base/save/ReconBuilder.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "simulation/base/chunk/iResFile.h"

#include <climits>
#include <utility>

Memory::HandleNode* ReconBuilder::Compact(ReconObject* object, int version)
{
    ReconBuffer counter;
    object->DoStream(&counter, version);
    const int length = counter.GetPosition();
    // The upper limit keeps length plus the 12 header bytes within int. A length of 0 passes and
    // gives a block that is only a header.
    if (length < 0 || length > INT_MAX - kReconBlockHeaderSize)
    {
        Printf("ReconBuilder: record of type %08x counts %d bytes\n", static_cast<unsigned>(object->GetType()), length);
        return nullptr;
    }
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(AudioHeap(), length + kReconBlockHeaderSize);
    if (!handle || !handle->data)
    {
        Memory::HFree(handle);
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(handle->data);
    WriteU32LE(block, 0);
    WriteS32LE(block + 4, version);
    WriteS32LE(block + 8, object->GetType());
    ReconBuffer writer(block + kReconBlockHeaderSize, length, ReconBuffer::kWrite);
    object->DoStream(&writer, version);
    if (writer.Failed() || writer.GetPosition() != length)
    {
        // A record whose write pass differs from its count pass would store
        // a block its reader cannot trust.
        Printf("ReconBuilder: record of type %08x wrote %d bytes, counted %d\n",
               static_cast<unsigned>(object->GetType()), writer.GetPosition(), length);
        Memory::HFree(handle);
        return nullptr;
    }
    return handle;
}

int ReconBuilder::Compact(ReconObject* object, int version, iResFile* file, short id)
{
    Memory::HandleNode* handle = Compact(object, version);
    if (!handle)
        return -1;
    char empty[1];
    StringBuffer noName(empty, sizeof empty);
    // Only this Add's own outcome decides who owns the handle; an error left
    // from an earlier call would have us free a block the file keeps.
    file->SetError(kResErrNone);
    file->Add(handle, object->GetType(), id, noName, false);
    if (int error = file->GetError(); error != 0)
    {
        Memory::HFree(handle);
        return error;
    }
    file->Write(handle);
    if (int error = file->GetError(); error != 0)
    {
        // Add has already given the handle to the file, so the block is withdrawn through the file
        // and not freed here.
        file->Remove(handle);
        return error;
    }
    return 0;
}

int ReconBuilder::Reconstitute(ReconObject* object, iResFile* file, short id, int* version)
{
    Memory::HandleNode* handle = file->GetByID(object->GetType(), id, &ReconBuilder::Swizzle);
    if (!handle)
    {
        // A lookup can find nothing without leaving an error code. A nonzero result is still
        // needed, because 0 tells the caller that the record was loaded.
        const int error = file->GetError();
        return error != 0 ? error : kResErrNoSuchResource;
    }
    return Reconstitute(object, handle, version);
}

int ReconBuilder::Reconstitute(ReconObject* object, Memory::HandleNode* handle, int* version)
{
    if (!handle || !handle->data || handle->size < kReconBlockHeaderSize)
    {
        Printf("ReconBuilder: block of %d bytes has no room for its header\n", Memory::HGetSize(handle));
        return kReconErrCorrupt;
    }
    const auto* block = static_cast<const unsigned char*>(handle->data);
    // A block that went through Swizzle says so in its first byte; its
    // header words are then in the other order.
    const bool converted = block[0] == 1;
    // Version 3 is stored as 03 00 00 00; after Swizzle the bytes are 00 00 00 03, and the
    // big-endian read gives 3 again.
    const int storedVersion = converted ? ReadS32BE(block + 4) : ReadS32LE(block + 4);
    ReconBuffer reader(const_cast<unsigned char*>(block) + kReconBlockHeaderSize, handle->size - kReconBlockHeaderSize,
                       ReconBuffer::kRead);
    // Set before the body is read, so the caller learns the version even when the result is
    // kReconErrCorrupt.
    if (version)
        *version = storedVersion;
    object->DoStream(&reader, storedVersion);
    if (reader.Failed())
    {
        Printf("ReconBuilder: record of type %08x (version %d) is truncated or damaged\n",
               static_cast<unsigned>(object->GetType()), storedVersion);
        return kReconErrCorrupt;
    }
    return 0;
}

void ReconBuilder::Swizzle(void* data, int size)
{
    if (!data || size < kReconBlockHeaderSize)
        return;
    auto* block = static_cast<unsigned char*>(data);
    block[0] = 1;
    // Only the version and type words are reversed; the body keeps the order ReconBuffer reads.
    // Run this once per block, since a second pass would restore the words while the flag still
    // says converted.
    std::swap(block[4], block[7]);
    std::swap(block[5], block[6]);
    std::swap(block[8], block[11]);
    std::swap(block[9], block[10]);
}
