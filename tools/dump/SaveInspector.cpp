#include "tools/dump/SaveInspector.h"

#include "foundation/ByteOrder.h"
#include "simulation/base/NghLayout.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

const char* const kSectionNames[] = {"options", "marker", "host", "both", "thumbnail", "house"};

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

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    out += line;
}

// The layout and byte order of an area: a save on the flash is always the
// current layout, most significant byte first; a default file tells its
// version in its host header, least significant byte first.
const NghLayout* LayoutOf(const std::vector<unsigned char>& area, bool& bigEndian)
{
    const unsigned hostAt = area.size() <= s_nghLayout16.GetTotalSize() ? s_nghLayout16.GetSectionOffset(2)
                                                                         : s_nghLayout17.GetSectionOffset(2);
    bigEndian = true;
    if (area.size() < hostAt + 28)
        return &s_nghLayout17;
    std::uint32_t big = ReadU32BE(&area[hostAt + 20]);
    std::uint32_t little = ReadU32LE(&area[hostAt + 20]);
    if (big == 16 || big == 17)
        return &s_nghLayout17;
    bigEndian = false;
    return little == 16 ? &s_nghLayout16 : &s_nghLayout17;
}

template <typename Visit> void EachPackedSubSection(const std::vector<unsigned char>& area, Visit visit)
{
    bool bigEndian = true;
    const NghLayout* layout = LayoutOf(area, bigEndian);
    for (NghSubSectionIterator it(layout); it.GetCurrSubSectionSize() != 0; it.Next())
    {
        if (it.GetSection() < NghLayout::kHost)
            continue;
        std::size_t offset = it.GetOffset();
        std::size_t available = offset < area.size() ? std::min<std::size_t>(it.GetCurrSubSectionSize(), area.size() - offset) : 0;
        visit(it, offset < area.size() ? &area[offset] : nullptr, available, bigEndian);
    }
}

} // namespace

std::string DescribeSave(const std::vector<unsigned char>& area)
{
    std::string out;
    bool bigEndian = true;
    const NghLayout* layout = LayoutOf(area, bigEndian);
    Append(out, "%zu bytes; layout version %u (%u bytes), %s byte order\n", area.size(), layout->GetVersion(),
           layout->GetTotalSize(), bigEndian ? "flash (most significant first)" : "disc (least significant first)");
    if (area.size() != layout->GetTotalSize())
        Append(out, "warning: the area should be %u bytes\n", layout->GetTotalSize());
    unsigned markerAt = layout->GetSectionOffset(NghLayout::kMarker);
    bool valid = area.size() >= markerAt + 15 && std::memcmp(&area[markerAt], "VALID SAVE GAME", 15) == 0;
    Append(out, "marker at %u: %s\n", markerAt, valid ? "valid save" : "not marked valid");
    EachPackedSubSection(area, [&](const NghSubSectionIterator& it, const unsigned char* bytes, std::size_t available,
                                   bool order) {
        Append(out, "%s %u at %u (%u bytes): ", kSectionNames[it.GetSection()], it.GetSubSection(), it.GetOffset(),
               it.GetCurrSubSectionSize());
        NghUnpackedSection section;
        std::string error;
        if (NghUnpackSection(bytes, available, order, section, &error) != kNghSectionOK)
        {
            Append(out, "REFUSED: %s\n", error.c_str());
            return;
        }
        const NghResFileSectionHeader& h = section.header;
        Append(out, "kind %u, version %u, packed %u, unpacked %u, CRC %08x ok", h.kind, h.version, h.packedSize,
               h.unpackedSize, h.crc);
        if (h.kind == NghResFileSectionHeader::kKindThumbnail)
        {
            Append(out, h.packedSize ? ", object %08x, mode %u\n" : ", empty\n", h.countOrGUID,
                   h.packedSize ? bytes[28] : 0u);
            return;
        }
        Append(out, ", %u entries\n", h.countOrGUID);
        for (const NghSectionEntry& entry : section.entries)
            Append(out, "  %s %5u  at %7u  %7u bytes\n", FourCC(entry.type).c_str(), entry.id, entry.offset,
                   entry.length);
    });
    return out;
}

bool ExtractSaveEntry(const std::vector<unsigned char>& area, const std::string& type, int id,
                      std::vector<unsigned char>& out, std::string& error)
{
    if (type.size() != 4)
    {
        error = "a type has four characters";
        return false;
    }
    const std::uint32_t code = NghFourCC(type[0], type[1], type[2], type[3]);
    bool found = false;
    error = "no section that passes its checks holds " + type + " " + std::to_string(id);
    EachPackedSubSection(area, [&](const NghSubSectionIterator& it, const unsigned char* bytes, std::size_t available,
                                   bool order) {
        NghUnpackedSection section;
        if (found || NghUnpackSection(bytes, available, order, section) != kNghSectionOK)
            return;
        if (section.header.kind == NghResFileSectionHeader::kKindThumbnail)
        {
            if (code == NghFourCC('t', 'h', 'm', 'b') && static_cast<int>(it.GetSubSection()) + 1 == id &&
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
