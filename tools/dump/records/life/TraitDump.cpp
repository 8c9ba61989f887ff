/*
 * Writes and describes trait lists by streaming a TraitManager through memory. The writer adds the
 * kinds one at a time and so leaves the choice of what is accepted to the list. The describer
 * reads a record back and prints each kind through DescribeTraitKind, or the reason if the stream
 * failed.
 */
#include "tools/dump/records/life/TraitDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/traits/TraitManager.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdio>

using Simulation::TraitManager;

std::vector<unsigned char> WriteTraitRecord(const std::vector<unsigned int>& kinds, int version)
{
    TraitManager traits;
    for (unsigned int kind : kinds)
        traits.AddTrait(kind);
    return records::CountAndWrite([&](ReconBuffer* buffer) { traits.DoStream(buffer, version); }).bytes;
}

std::string DescribeTraitKind(unsigned int kind)
{
    char line[64];
    std::snprintf(line, sizeof line, "0x%08X", kind);
    std::string text = line;
    // Records may name kinds outside the traits: only traits are looked up,
    // so the catalogue gains no made-up entries.
    if (kind < 0x11000000u || kind > 0x11000034u)
        return text + " not a trait";
    // The number is the distance from the first kind, so 0x11000034 is trait 52, the last one
    // accepted, while 0x11000035 has already returned as no trait.
    text += " trait " + std::to_string(kind - 0x11000000u);
    // A null name leaves just the kind and the number.
    if (const unsigned short* name = TraitManager::GetTraitName(kind))
    {
        text += " \"";
        // The name is a zero-terminated string of 16-bit units. Only ASCII is carried over, so an
        // accented letter becomes a question mark.
        for (const unsigned short* c = name; *c; ++c)
            text += *c < 0x80 ? static_cast<char>(*c) : '?';
        text += "\"";
    }
    return text;
}

std::string DescribeTraitRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    TraitManager traits;
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    traits.DoStream(&stream, version);
    std::string text =
        "trait record, version " + std::to_string(version) + ", " + std::to_string(record.size()) + " bytes\n";
    const bool read = !stream.Failed();
    // Both conditions matter: bytes left over do not stop the traits from being listed, but they
    // do make `passes` false.
    const bool whole = read && stream.GetPosition() == static_cast<int>(record.size());
    if (!read)
        text += std::string("  refused: ") + stream.GetReason().GetText() + "\n";
    else
    {
        text += "  " + std::to_string(traits.GetNumTraits()) + " traits\n";
        for (unsigned int kind : traits.GetTraits())
            text += "  " + DescribeTraitKind(kind) + "\n";
    }
    if (read && !whole)
        text += "  " + std::to_string(record.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    if (passes)
        *passes = whole;
    return text;
}
