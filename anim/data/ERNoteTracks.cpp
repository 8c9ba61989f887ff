/*
 * Loads the timed notes of an animation and owns them. Load checks the header and the announced
 * count, then walks the variable-length records, creating one heap note for each and adding it to
 * the list. The list holds raw pointers, so ClearAnimNoteVector does the deleting for the
 * destructor, for a reload and for a file refused halfway.
 */
#include "anim/data/ERNoteTracks.h"

#include "engine/resource/EResourceBytes.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EReadReason.h"
#include "foundation/memory/QZHeap.h"
#include "platform/os/OS.h"

#include <new>

ESTORABLE_DEFINE(ERNoteTracks, EResource, 1);

void* ERNoteTracks::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return g_notetracksman.Alloc(size, 8);
}

void* ERNoteTracks::operator new(std::size_t size)
{
    void* memory = g_notetracksman.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a note track");
    return memory;
}

void ERNoteTracks::operator delete(void* pointer)
{
    g_notetracksman.Free(pointer);
}

// Notes come from the main heap, unlike the track object itself, and must go back there through
// the delete below.
void* EAnimNote::operator new(std::size_t size)
{
    void* memory = MainHeap()->MallocWrapper(size, 0);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a note");
    return memory;
}

void EAnimNote::operator delete(void* pointer)
{
    if (pointer)
        MainHeap()->Free(pointer);
}

ERNoteTracks::~ERNoteTracks()
{
    ClearAnimNoteVector();
}

// Note pointers obtained through GetNoteTracks are dead after this. The notes go before the array,
// which holds the pointers needed to delete them.
void ERNoteTracks::ClearAnimNoteVector()
{
    for (int i = 0; i < mNotes.GetSize(); ++i)
        delete mNotes[i];
    mNotes.Deallocate();
}

bool ERNoteTracks::Load(EFile* file, unsigned int size)
{
    if (!file)
        return false;
    ClearAnimNoteVector();
    const unsigned int available = ResourceBytesAvailable(*file, size);
    EDataHeader header;
    if (!ReadResourceHeader(*file, available, EFormats::kNoteTracks, header, "note track"))
        return false;
    SetResSize(header.GetPayloadSize());
    EResourceBytes bytes;
    const unsigned int base = file->Tell();
    EReadReason& reason = file->GetReason();
    if (!bytes.Read(*file, header.GetPayloadSize()))
    {
        reason.Set(EReadCode::kTruncated, base, "note track: its %u bytes cannot be read", header.GetPayloadSize());
        return false;
    }
    const unsigned char* data = bytes.GetData();
    const unsigned int end = bytes.GetSize();
    unsigned int at = 0;
    // The smallest note: time, kind, length and the one byte that ends it.
    constexpr unsigned int kNoteHead = 12;
    constexpr unsigned int kMinNote = kNoteHead + 1;
    if (end < 4)
    {
        reason.Set(EReadCode::kTruncated, base, "note track: the note count needs 4 bytes, %u present", end);
        return false;
    }
    const std::uint32_t count = ReadU32BE(data);
    at = 4;
    // A first test with the smallest size: 100 notes need at least 1300 bytes. It keeps a false
    // count from reserving a huge array.
    if (static_cast<unsigned long long>(count) * kMinNote > end - at || !mNotes.SetSize(0, static_cast<int>(count)))
    {
        reason.Set(EReadCode::kBadCount, base, "note track: %u notes announced (%u bytes at least each), %u bytes left",
                   count, kMinNote, end - at);
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Still needed for each note, since long texts can use up the bytes the first test counted
        // on.
        if (end - at < kNoteHead)
        {
            reason.Set(EReadCode::kTruncated, base + at, "note track: note %u of %u cut short, %u bytes left", i, count,
                       end - at);
            ClearAnimNoteVector();
            return false;
        }
        const std::uint32_t length = ReadU32BE(data + at + 8);
        // Widened so that a length of 0xFFFFFFFF does not wrap to 0 when the end byte is added.
        // The head was confirmed above, so the right side cannot wrap.
        if (static_cast<unsigned long long>(length) + 1 > end - at - kNoteHead)
        {
            reason.Set(EReadCode::kBadCount, base + at + 8,
                       "note track: note %u of %u has a text of %u bytes, %u bytes left", i, count, length,
                       end - at - kNoteHead);
            ClearAnimNoteVector();
            return false;
        }
        auto* note = new EAnimNote;
        note->time = static_cast<int>(ReadU32BE(data + at));
        note->kind = static_cast<int>(ReadU32BE(data + at + 4));
        // The last of the L + 1 bytes is the end whatever it holds.
        if (!note->text.Allocate(static_cast<int>(length)))
        {
            // The note is not in the list yet, so clearing the list would not delete it.
            delete note;
            reason.Set(EReadCode::kNoMemory, base + at, "note track: no memory for a text of %u bytes", length);
            ClearAnimNoteVector();
            return false;
        }
        for (std::uint32_t c = 0; c < length; ++c)
            note->text[static_cast<int>(c)] = static_cast<char>(data[at + kNoteHead + c]);
        if (length > 0)
            note->text[static_cast<int>(length)] = 0;
        mNotes.Add(note);
        // Head, text and end byte: a text of 9 bytes moves the position by 22.
        at += kNoteHead + length + 1;
    }
    return true;
}
