// Note-track files read into one resource again and again: a refused file
// leaves no notes; a read one written back by the tools' writer reads to the
// same notes.
#include "fuzz/FuzzOps.h"

#include "anim/data/ERNoteTracks.h"
#include "foundation/io/EMemoryFile.h"
#include "tools/disc/graphics/AnimWriter.h"

#include <cstdint>
#include <cstring>

namespace
{

using fuzzops::Check;

// Loads note tracks from the input and then from up to four cuts of it, all into one resource, so
// that leftovers of an earlier load would show. CheckLoaded demands an empty list after a refused
// load; after a good one it writes the notes out, loads them into a second resource and compares
// time, kind and text in order. Only the choice of cuts uses operation bytes, two for each.
void CheckLoaded(const ERNoteTracks& tracks, bool read)
{
    const EAnimNoteList& notes = tracks.GetNoteTracks();
    if (!read)
    {
        Check(notes.GetSize() == 0, "a refused note track has no notes", notes.GetSize());
        return;
    }
    std::vector<tavsdisc::AnimNote> written;
    for (int i = 0; i < notes.GetSize(); ++i)
        written.push_back({static_cast<std::uint32_t>(notes[i]->time), static_cast<std::uint32_t>(notes[i]->kind),
                           notes[i]->text.c_str()});
    const tavsdisc::Bytes again = tavsdisc::WriteNoteTracks(written);
    EMemoryFile file(again.data(), static_cast<unsigned int>(again.size()));
    auto* copy = new ERNoteTracks;
    Check(copy->Load(&file, 0), "written notes read");
    // The counts must agree before the loop below, which indexes both lists by the size of the
    // first.
    Check(copy->GetNoteTracks().GetSize() == notes.GetSize(), "as many notes", copy->GetNoteTracks().GetSize(),
          notes.GetSize());
    for (int i = 0; i < notes.GetSize(); ++i)
    {
        const EAnimNote& a = *notes[i];
        const EAnimNote& b = *copy->GetNoteTracks()[i];
        Check(a.time == b.time && a.kind == b.kind && std::strcmp(a.text.c_str(), b.text.c_str()) == 0, "the same note",
              i);
    }
    copy->SafeDelete();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    auto* tracks = new ERNoteTracks;
    EMemoryFile whole(input.data.data(), static_cast<unsigned int>(input.data.size()));
    CheckLoaded(*tracks, tracks->Load(&whole, 0));
    // Eight operation bytes are enough for all four rounds. A single last byte still makes a
    // round: it becomes the high byte and the low one reads as 0.
    for (int round = 0; round < 4 && !ops.Done(); ++round)
    {
        // Ranges from 0 to the full length, so both an empty file and a repeat of the whole one
        // can follow the first load.
        const std::size_t cut = input.data.empty() ? 0 : ops.U16() % (input.data.size() + 1);
        EMemoryFile part(input.data.data(), static_cast<unsigned int>(cut));
        CheckLoaded(*tracks, tracks->Load(&part, 0));
    }
    tracks->SafeDelete();
    return 0;
}
