/*
 * Walks the packed subsections of a neighbourhood area, either to describe them all or to pull out
 * the bytes of one entry. Both public functions take the area's form from NghFormOf, step through
 * it with EachPackedSubSection and let NghCheckSubSection check and unpack each piece before its
 * entries are used. DescribeSave then hands each entry it recognises to the dump for that record
 * type, carrying the town's facts from earlier entries to later ones.
 */
#include "tools/dump/records/SaveInspector.h"
#include "foundation/io/EMagic.h"

#include "simulation/town/household/HouseholdRecord.h"
#include "tools/dump/records/people/HouseholdDump.h"
#include "tools/dump/records/town/RegistryDump.h"
#include "tools/dump/records/town/TownDump.h"
#include "tools/dump/records/town/WorldDump.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/base/save/NghArea.h"
#include "simulation/base/save/NghLayout.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/world/grid/FixedWorld.h"
#include "tools/dump/DumpText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace
{

// Takes the most significant byte first, so 0x41525259 gives "ARRY". A byte outside printable
// ASCII becomes '?', which keeps the text four characters long.
std::string FourCC(std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // A byte of 0x80 or more ends up as '?' whether char is signed (it fails c >= 32) or
        // unsigned (it fails c < 127).
        char c = static_cast<char>(code >> shift);
        text += c >= 32 && c < 127 ? c : '?';
    }
    return text;
}

using dumptext::Append;

// Visits subsections in the iterator's order, stopping at the first of size zero and passing over
// sections numbered below kHost. A `return` inside `visit` ends only that visit; the walk itself
// goes on.
template <typename Visit>
void EachPackedSubSection(const NghAreaForm& form, Visit visit)
{
    for (NghSubSectionIterator it(form.layout); it.GetCurrSubSectionSize() != 0; it.Next())
        if (it.GetSection() >= NghLayout::kHost)
            visit(it);
}

// The house's world record: each lot's walls, the grids left to `world`.
std::string DescribeWorld(const std::vector<unsigned char>& block)
{
    std::string out;
    int version = 0;
    if (!dumptext::ReadRecordVersion(block, out, version))
        return out;
    // The record reader gets the bytes after the block header, with the version handed over as a
    // separate argument.
    const std::vector<unsigned char> body(block.begin() + kReconBlockHeaderSize, block.end());
    std::string lots;
    std::string error;
    const bool whole = worlddump::DescribeWorldRecord(body, lots, error, version, false);
    Append(out, "  world, version %d, %zu bytes\n", version, body.size());
    // Indents the reader's text line by line under the heading. It is printed before the refusal,
    // so whatever came back for a refused record is still shown.
    std::istringstream in(lots);
    for (std::string line; std::getline(in, line);)
        out += "    " + line + "\n";
    if (!whole)
        Append(out, "  refused: %s\n", error.c_str());
    return out;
}

} // namespace

std::string DescribeSave(const std::vector<unsigned char>& area, bool* passes, std::string* refusal)
{
    std::string out;
    const NghAreaForm form = NghFormOf(area.data(), area.size());
    bool ok = true;
    // Each failure is printed, but only the first reaches `refusal`. `ok` still being true is what
    // marks the first, so it must be cleared after that test.
    auto refuse = [&](const std::string& reason) {
        Append(out, "refused: %s\n", reason.c_str());
        if (ok && refusal)
            *refusal = reason;
        ok = false;
    };
    // The offset comes from the layout that NghFormOf chose, so the number printed fits the layout
    // version reported beside it.
    const unsigned markerAt = form.layout->GetSectionOffset(NghLayout::kMarker);
    const bool marked = NghSaveIsMarkedValid(area.data(), area.size());
    if (form.bigEndian)
    {
        Append(out, "%zu bytes; a save: layout version %u (%u bytes), most significant byte first\n", area.size(),
               form.layout->GetVersion(), form.layout->GetTotalSize());
        std::string reason;
        if (!NghCheckSaveLength(area.size(), reason))
            refuse(reason);
        Append(out, "marker at %u: %s\n", markerAt, marked ? "valid save" : "not marked valid");
        if (!marked)
            refuse("the save is not marked valid: the marker at byte " + std::to_string(markerAt) +
                   " does not read \"VALID SAVE GAME\"");
    }
    else
    {
        Append(out,
               "%zu bytes; a default neighbourhood file: layout version %u (%u bytes), least significant byte "
               "first\n",
               area.size(), form.layout->GetVersion(), form.layout->GetTotalSize());
        const NghLayout* layout = nullptr;
        std::string reason;
        if (!NghDefaultFileLayout(area.data(), area.size(), layout, reason))
            refuse(reason);
        // A new game marks its save valid when it first saves; the file on
        // the disc need not be.
        Append(out, "marker at %u: %s\n", markerAt, marked ? "valid save" : "not marked (a new game's)");
    }
    // The town's records come before the households in the save's section:
    // they say whose household is the player's.
    TownFacts facts;
    // `facts` outlives the single visit: town records fill it through a pointer, and household
    // records visited later read the primary GUID from it.
    EachPackedSubSection(form, [&](const NghSubSectionIterator& it) {
        const std::string place = NghPlaceOf(it);
        NghUnpackedSection section;
        std::string reason;
        if (!NghCheckSubSection(form, it, area.data(), area.size(), section, reason))
        {
            // Does what `refuse` does but puts the place in front. The visit then ends without
            // reading entries, since the section did not pass, and the next subsection is still
            // checked.
            Append(out, "%s: REFUSED: %s\n", place.c_str(), reason.c_str());
            if (ok && refusal)
                *refusal = place + ": " + reason;
            ok = false;
            return;
        }
        Append(out, "%s: ", place.c_str());
        const NghResFileSectionHeader& h = section.header;
        Append(out, "kind %u, version %u, packed %u, unpacked %u, CRC %08x ok", h.kind, h.version, h.packedSize,
               h.unpackedSize, h.crc);
        // The header word countOrGUID has two readings: an object's id for a thumbnail, an entry
        // count for the other kinds. A thumbnail therefore leaves here, before the entry loop.
        if (h.kind == NghResFileSectionHeader::kKindThumbnail)
        {
            // The mode is the first byte after the section header, taken from the packed area, and
            // is read only when packedSize is not zero. The ", empty" format ignores the two extra
            // arguments.
            Append(out, h.packedSize ? ", object %08x, mode %u\n" : ", empty\n", h.countOrGUID,
                   h.packedSize ? area[it.GetOffset() + NghResFileSectionHeader::kSize] : 0u);
            return;
        }
        Append(out, ", %u entries\n", h.countOrGUID);
        for (const NghSectionEntry& entry : section.entries)
        {
            Append(out, "  %s %5u  at %7u  %7u bytes\n", FourCC(entry.type).c_str(), entry.id, entry.offset,
                   entry.length);
            // The describers take a whole vector, so the entry's bytes are copied out of the
            // unpacked section.
            const std::vector<unsigned char> block(section.Data(entry), section.Data(entry) + entry.length);
            // Picks the describer by type; the world record must match on id as well. An entry of
            // another type keeps just its row above. Nothing from these calls feeds `ok`, so a bad
            // record inside a sound section does not change `passes`.
            if (entry.type == static_cast<std::uint32_t>(kHouseholdRecordType))
                // A household the game would refuse is shown with its reason;
                // the area's own checks stay those of its sections.
                out += DescribeHouseholdRecord(block, static_cast<int>(entry.id), nullptr, facts.PrimaryGuid());
            else if (IsTownRecordType(entry.type))
                out += DescribeTownRecords(entry.type, block, nullptr, &facts);
            else if (IsObjectRecordType(entry.type))
                out += DescribeObjectRecords(entry.type, block, static_cast<int>(entry.id));
            else if (entry.type == static_cast<std::uint32_t>(cFixedWorld::kArryType) &&
                     entry.id == static_cast<std::uint32_t>(cFixedWorld::kWorldResID))
                out += DescribeWorld(block);
        }
    });
    if (passes)
        *passes = ok;
    return out;
}

bool ExtractSaveEntry(const std::vector<unsigned char>& area, const std::string& type, int id,
                      std::vector<unsigned char>& out, std::string& error)
{
    // Checked before MakeMagic turns the text into the 32-bit code that entries are compared with.
    // On this path `out` is not touched.
    if (type.size() != 4)
    {
        error = "a type has four characters";
        return false;
    }
    const std::uint32_t code = MakeMagic(type.c_str());
    bool found = false;
    // Set before the search, so `error` holds this text even after a success; the return value is
    // what tells the two apart.
    error = "no section that passes its checks holds " + type + " " + std::to_string(id);
    const NghAreaForm form = NghFormOf(area.data(), area.size());
    EachPackedSubSection(form, [&](const NghSubSectionIterator& it) {
        NghUnpackedSection section;
        std::string reason;
        // The walk cannot be stopped early, so once `found` is set the remaining visits return at
        // once. That keeps the first match and skips further unpacking. A subsection that fails
        // its checks is passed over in silence.
        if (found || !NghCheckSubSection(form, it, area.data(), area.size(), section, reason))
            return;
        if (section.header.kind == NghResFileSectionHeader::kKindThumbnail)
        {
            // Thumbnails have no entry table, so the subsection number stands in for an id:
            // subsection 0 is asked for as 'thmb' 1. An empty slot does not count as found.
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
