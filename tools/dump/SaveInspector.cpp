/*
 * Describes a save area as text and pulls single entries out of it. Both jobs share one walk: the
 * area's size picks a layout, the layout gives the place of each packed subsection, and a callback
 * unpacks and checks that subsection by itself. Damage in one subsection therefore does not hide
 * the others. Describing sends household, town and object records on to their own printers, while
 * extracting copies the first entry that matches.
 */
#include "tools/dump/SaveInspector.h"
#include "foundation/io/EMagic.h"

#include "simulation/town/household/HouseholdRecord.h"
#include "tools/dump/HouseholdDump.h"
#include "tools/dump/RegistryDump.h"
#include "tools/dump/TownDump.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/base/save/NghLayout.h"
#include "tools/dump/DumpText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// Indexed by the iterator's section number, so the order must follow the section numbering of
// NghLayout.
const char* const kSectionNames[] = {"options", "marker", "host", "both", "thumbnail", "house"};

// Takes the highest byte first: 0x74686D62 gives "thmb". Bytes outside printable ASCII become '?',
// so the result is four characters for any code.
std::string FourCC(std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        char c = static_cast<char>(code >> shift);
        text += c >= 32 && c < 127 ? c : '?';
    }
    return text;
}

using dumptext::Append;

// The layout of an area, told by its size alone: a save is always most
// significant byte first, so a damaged version field in one section says
// nothing about the others.
const NghLayout* LayoutOf(const std::vector<unsigned char>& area)
{
    return area.size() == s_nghLayout16.GetTotalSize() ? &s_nghLayout16 : &s_nghLayout17;
}

// Calls `visit` for each subsection from kHost on, with as many of its bytes as the area really
// holds. For a subsection of 50,000 bytes at 100,000, an area of 120,000 bytes gives 20,000
// available; an area of 90,000 gives a null pointer and 0.
template <typename Visit>
void EachPackedSubSection(const std::vector<unsigned char>& area, Visit visit)
{
    const NghLayout* layout = LayoutOf(area);
    for (NghSubSectionIterator it(layout); it.GetCurrSubSectionSize() != 0; it.Next())
    {
        if (it.GetSection() < NghLayout::kHost)
            continue;
        std::size_t offset = it.GetOffset();
        std::size_t available =
            offset < area.size() ? std::min<std::size_t>(it.GetCurrSubSectionSize(), area.size() - offset) : 0;
        visit(it, offset < area.size() ? &area[offset] : nullptr, available);
    }
}

} // namespace

std::string DescribeSave(const std::vector<unsigned char>& area, bool* passes)
{
    std::string out;
    const NghLayout* layout = LayoutOf(area);
    bool ok = true;
    Append(out, "%zu bytes; layout version %u (%u bytes), most significant byte first\n", area.size(),
           layout->GetVersion(), layout->GetTotalSize());
    // A wrong size fails the area but does not stop the dump, so the subsections that are present
    // still get described.
    if (area.size() != layout->GetTotalSize())
    {
        Append(out, "refused: the area should be %u bytes (or %u for layout version %u)\n", layout->GetTotalSize(),
               s_nghLayout16.GetTotalSize(), s_nghLayout16.GetVersion());
        ok = false;
    }
    unsigned markerAt = layout->GetSectionOffset(NghLayout::kMarker);
    // The 15 bytes are the text without its ending zero. The size is compared first so that memcmp
    // stays inside the area. The marker is only reported and does not affect `passes`.
    bool valid = area.size() >= markerAt + 15 && std::memcmp(&area[markerAt], "VALID SAVE GAME", 15) == 0;
    Append(out, "marker at %u: %s\n", markerAt, valid ? "valid save" : "not marked valid");
    EachPackedSubSection(area, [&](const NghSubSectionIterator& it, const unsigned char* bytes, std::size_t available) {
        Append(out, "%s %u at %u (%u bytes): ", kSectionNames[it.GetSection()], it.GetSubSection(), it.GetOffset(),
               it.GetCurrSubSectionSize());
        NghUnpackedSection section;
        std::string error;
        // The return leaves only this callback: the area fails, and the walk goes on with the next
        // subsection.
        if (NghUnpackSection(bytes, available, true, section, &error) != kNghSectionOK)
        {
            Append(out, "REFUSED: %s\n", error.c_str());
            ok = false;
            return;
        }
        const NghResFileSectionHeader& h = section.header;
        Append(out, "kind %u, version %u, packed %u, unpacked %u, CRC %08x ok", h.kind, h.version, h.packedSize,
               h.unpackedSize, h.crc);
        if (h.kind == NghResFileSectionHeader::kKindThumbnail)
        {
            // In a thumbnail the shared header field is an object number and not an entry count.
            // The mode byte is read only when there is packed data.
            Append(out, h.packedSize ? ", object %08x, mode %u\n" : ", empty\n", h.countOrGUID,
                   h.packedSize ? bytes[28] : 0u);
            return;
        }
        Append(out, ", %u entries\n", h.countOrGUID);
        for (const NghSectionEntry& entry : section.entries)
        {
            Append(out, "  %s %5u  at %7u  %7u bytes\n", FourCC(entry.type).c_str(), entry.id, entry.offset,
                   entry.length);
            if (entry.type == static_cast<std::uint32_t>(kHouseholdRecordType))
            {
                // A household the game would refuse is shown with its reason;
                // the area's own checks stay those of its sections.
                const std::vector<unsigned char> block(section.Data(entry), section.Data(entry) + entry.length);
                out += DescribeHouseholdRecord(block, static_cast<int>(entry.id));
            }
            else if (IsTownRecordType(entry.type))
            {
                const std::vector<unsigned char> block(section.Data(entry), section.Data(entry) + entry.length);
                out += DescribeTownRecords(entry.type, block);
            }
            else if (IsObjectRecordType(entry.type))
            {
                const std::vector<unsigned char> block(section.Data(entry), section.Data(entry) + entry.length);
                out += DescribeObjectRecords(entry.type, block, static_cast<int>(entry.id));
            }
        }
    });
    if (passes)
        *passes = ok;
    return out;
}

// The callback cannot stop the walk, so `found` makes the later calls return early and the first
// match wins. `error` is filled in before the search and stays filled on success: go by the return
// value.
bool ExtractSaveEntry(const std::vector<unsigned char>& area, const std::string& type, int id,
                      std::vector<unsigned char>& out, std::string& error)
{
    if (type.size() != 4)
    {
        error = "a type has four characters";
        return false;
    }
    const std::uint32_t code = MakeMagic(type.c_str());
    bool found = false;
    error = "no section that passes its checks holds " + type + " " + std::to_string(id);
    EachPackedSubSection(area, [&](const NghSubSectionIterator& it, const unsigned char* bytes, std::size_t available) {
        NghUnpackedSection section;
        if (found || NghUnpackSection(bytes, available, true, section) != kNghSectionOK)
            return;
        if (section.header.kind == NghResFileSectionHeader::kKindThumbnail)
        {
            // Thumbnails have no entry table, so their id is the subsection number plus one:
            // "thmb" 1 is subsection 0. An empty thumbnail counts as not found.
            if (code == MakeMagic("thmb") && static_cast<int>(it.GetSubSection()) + 1 == id &&
                section.header.packedSize != 0)
            {
                out.assign(section.Body(), section.Body() + section.header.unpackedSize);
                found = true;
            }
            return;
        }
        for (const NghSectionEntry& entry : section.entries)
            if (entry.type == code && entry.id == id)
            {
                out.assign(section.Data(entry), section.Data(entry) + entry.length);
                found = true;
                return;
            }
    });
    return found;
}
