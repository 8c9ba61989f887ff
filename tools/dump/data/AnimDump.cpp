/*
 * Loads an animation or a note track from bytes in memory with the game's reader classes and
 * prints what they decoded. DescribeAnim prints the header, then sends each node slot and morph
 * weight through Channel, which prints constants itself and hands keyed channels to Keyed. Once
 * the animation is released, its note track goes through DescribeNoteTracks, the same path a lone
 * note-track file takes. The helpers append to one caller-owned string and leave lines open for
 * the next helper to finish, so the order of calls shapes the output.
 */
#include "tools/dump/data/AnimDump.h"

#include "anim/data/EAnimDecomp.h"
#include "anim/data/ERAnim.h"
#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EReadReason.h"

#include <cstdarg>
#include <cstdio>

namespace
{

// One call adds at most 511 characters; vsnprintf cuts the rest, a final newline included. Lists
// of unknown length are therefore built from one call per item.
void Add(std::string& text, const char* format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    text += line;
}

double D(float value)
{
    return static_cast<double>(value);
}

const char* EndModeName(unsigned int mode)
{
    return mode == 0 ? "loop" : mode == 1 ? "hold" : mode == 2 ? "stop" : "unknown";
}

// Ends the line that Keyed has begun, so the caller must leave that line without a newline. A
// value width equal to kRawWidth means the values are stored as plain floats.
void Widths(std::string& text, const animformat::ChannelHeader& header)
{
    Add(text, "%d keys, widths delta %d tension %d value %d%s\n", header.count, header.deltaWidth, header.tensionWidth,
        header.valueWidth, header.valueWidth == animformat::kRawWidth ? " (raw floats)" : "");
}

// Expects a negative reference, whose magnitude is the channel's first bit in the animation's bit
// array: -120 means bit 120. The kind decides which decoder reads from there, and a wrong kind
// would read the same bits as something else.
void Keyed(std::string& text, ERAnim& anim, std::int32_t reference, animformat::ChannelKind kind)
{
    const int p = -reference;
    switch (kind)
    {
    case animformat::ChannelKind::kRotation:
        // A rotation channel opens with a flag bit: set for an angle about one fixed axis, clear
        // for a full quaternion. The decoder starts one bit later, so with reference -40 the flag
        // is bit 40 and the header begins at bit 41.
        if (anim.m_bits.Get(p))
        {
            ERotDecomp1Dof decoder;
            decoder.Init(&anim.m_bits, p + 1);
            const EVec3& axis = decoder.GetAxis();
            Add(text, "keyed at bit %d, about (%g %g %g), ", p, D(axis.x), D(axis.y), D(axis.z));
            Widths(text, decoder.GetHeader());
            for (int k = 0; k < decoder.GetKeyCount(); ++k)
                Add(text, "      key %d frame %lld: angle %g\n", k, decoder.FrameOfKey(k), D(decoder.GetAngle(k)));
        }
        else
        {
            // This decoder lives on the heap, so a return added before the delete below would leak
            // it.
            auto* decoder = new ERotDecomp;
            decoder->Init(&anim.m_bits, p + 1);
            Add(text, "keyed at bit %d, full rotation, ", p);
            Widths(text, decoder->GetHeader());
            for (int k = 0; k < decoder->GetKeyCount(); ++k)
            {
                // Reset for every key, so the mark printed belongs to this key and not to an
                // earlier one.
                bool spline = false;
                const EQuat q = decoder->GetQ(k, spline);
                Add(text, "      key %d frame %lld: (%g %g %g %g)%s\n", k, decoder->FrameOfKey(k), D(q.x), D(q.y),
                    D(q.z), D(q.w), spline ? " spline" : "");
            }
            delete decoder;
        }
        return;
    case animformat::ChannelKind::kVector:
    {
        EVec3Decomp decoder;
        // Vector channels have no flag bit, so the decoder starts at p itself, unlike the rotation
        // case.
        decoder.Init(&anim.m_bits, p);
        Add(text, "keyed at bit %d, vector, ", p);
        Widths(text, decoder.GetHeader());
        for (int k = 0; k < decoder.GetKeyCount(); ++k)
        {
            EVec3 v;
            bool spline = false;
            decoder.GetVPoint(k, v, spline);
            Add(text, "      key %d frame %lld: (%g %g %g)%s\n", k, decoder.FrameOfKey(k), D(v.x), D(v.y), D(v.z),
                spline ? " spline" : "");
        }
        return;
    }
    case animformat::ChannelKind::kVisibility:
    {
        Add(text, "a bit a frame from bit %d:", p);
        EVisInfoDecomp decoder;
        decoder.Init(&anim.m_bits, p);
        // Visibility has no keys, just one state a frame. The listing stops after 256 frames, so a
        // 300-frame animation shows frames 0 to 255.
        for (int f = 0; f < anim.GetFrameCount() && f < 256; ++f)
            Add(text, " %d", decoder.GetFrame(static_cast<float>(f)) ? 1 : 0);
        Add(text, "\n");
        return;
    }
    default:
    {
        // Scalars arrive here, as would a kind that has no case of its own above.
        ScalarDecomp decoder;
        decoder.Init(&anim.m_bits, p);
        Add(text, "keyed at bit %d, scalar, ", p);
        Widths(text, decoder.GetHeader());
        for (int k = 0; k < decoder.GetKeyCount(); ++k)
        {
            float v = 0.0f;
            decoder.GetVPoint(k, v);
            Add(text, "      key %d frame %lld: %g\n", k, decoder.FrameOfKey(k), D(v));
        }
        return;
    }
    }
}

// The sign of the reference picks the storage: zero means the channel is absent and prints
// nothing, negative is a bit position for Keyed, positive is an index into m_constants. Since zero
// is taken, no channel can refer to constant 0.
void Channel(std::string& text, ERAnim& anim, const char* name, std::int32_t reference, animformat::ChannelKind kind)
{
    if (reference == 0)
        return;
    Add(text, "    %s: ", name);
    if (reference < 0)
    {
        Keyed(text, anim, reference, kind);
        return;
    }
    Add(text, "constant %d:", reference);
    // The kind gives how many floats in a row belong to the constant: reference 5 with a width of
    // 3 prints constants 5, 6 and 7.
    for (int i = 0; i < animformat::ConstantWidth(kind); ++i)
        Add(text, " %g", D(anim.m_constants[reference + i]));
    Add(text, "\n");
}

void Notes(std::string& text, const ERNoteTracks& tracks)
{
    const EAnimNoteList& notes = tracks.GetNoteTracks();
    Add(text, "notes: %d\n", notes.GetSize());
    for (int i = 0; i < notes.GetSize(); ++i)
        Add(text, "  %d ms kind %d \"%s\"\n", notes[i]->time, notes[i]->kind, notes[i]->text.c_str());
}

} // namespace

// A note track that cannot be found is only mentioned and the result stays true, but one that is
// found and then refused makes the whole result false.
bool DescribeAnim(const std::vector<unsigned char>& bytes, const NoteTrackLookup& notes, std::string& text)
{
    EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    auto* anim = new ERAnim;
    const bool read = anim->Load(&file, static_cast<unsigned int>(bytes.size()));
    if (!read)
    {
        // The reason is kept by the file object, not the animation, and may be unset even though
        // the load failed.
        Add(text, "not an animation this program reads: %s\n",
            file.GetReason().IsSet() ? file.GetReason().GetText() : "no reason given");
        anim->SafeDelete();
        return false;
    }
    const EAnimDef& def = anim->m_def;
    Add(text, "animation: %d frames at %g fps (%d ms), radius %g\n", anim->GetFrameCount(), D(def.fps),
        anim->m_duration, D(anim->m_radius));
    Add(text, "  vectors (%g %g %g) (%g %g %g)\n", D(anim->m_vectorA.x), D(anim->m_vectorA.y), D(anim->m_vectorA.z),
        D(anim->m_vectorB.x), D(anim->m_vectorB.y), D(anim->m_vectorB.z));
    Add(text,
        "  definition: intensity %g, flags %08x, blend mode %u, blend rate %g, end mode %u (%s), extras %u %g %g %g\n",
        D(def.defaultIntensity), def.flags, def.blendMode, D(def.blendRate), def.endMode, EndModeName(def.endMode),
        def.extraByte, D(def.extraFloatA), D(def.extraFloatB), D(def.extraFloatC));
    // The line stays open for the event frames: events at 10 and 25 add " at frames 10, 25", and
    // no events add nothing.
    Add(text, "  note track %08x, %d constants, %d bits, %d events", anim->m_noteTrackId, anim->m_constants.GetSize(),
        anim->m_bits.GetSize(), anim->m_events.GetSize());
    for (int i = 0; i < anim->m_events.GetSize(); ++i)
        Add(text, "%s%d", i == 0 ? " at frames " : ", ", anim->m_events[i].GetFrame());
    Add(text, "\n");
    for (int n = 0; n < anim->GetNodeCount(); ++n)
    {
        Add(text, "  node %d\n", n);
        for (int slot = 0; slot < animformat::kReferencesPerNode; ++slot)
            Channel(text, *anim, animformat::kSlotNames[slot], anim->m_nodes[n][slot], animformat::KindOfSlot(slot));
    }
    for (int m = 0; m < anim->m_morphChannels.GetSize(); ++m)
    {
        Add(text, "  morph %d\n", m);
        Channel(text, *anim, "weight", anim->m_morphChannels[m].weight, animformat::ChannelKind::kScalar);
    }
    // Copied out because the animation, and the def reference into it, must not be used after
    // SafeDelete.
    const unsigned int noteTrackId = anim->m_noteTrackId;
    anim->SafeDelete();
    std::vector<unsigned char> noteBytes;
    // An empty lookup function tests false, so a caller without note tracks can pass one; an id of
    // 0 means the animation names no track.
    if (!notes || noteTrackId == 0)
        return true;
    if (!notes(noteTrackId, noteBytes))
    {
        Add(text, "notes: the note track %08x is not there\n", noteTrackId);
        return true;
    }
    return DescribeNoteTracks(noteBytes, text);
}

bool DescribeNoteTracks(const std::vector<unsigned char>& bytes, std::string& text)
{
    EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    auto* tracks = new ERNoteTracks;
    const bool read = tracks->Load(&file, static_cast<unsigned int>(bytes.size()));
    if (!read)
        Add(text, "not a note track this program reads: %s\n",
            file.GetReason().IsSet() ? file.GetReason().GetText() : "no reason given");
    else
        Notes(text, *tracks);
    // Both outcomes reach this release, so the messages above must be written before it.
    tracks->SafeDelete();
    return read;
}
