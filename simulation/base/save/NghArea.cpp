/*
 * Decides which form a block of neighbourhood bytes has and whether it keeps the rules of a save,
 * without changing the bytes. NghFormOf and NghDefaultFileLayout look at the host section header,
 * whose place follows from the file's length, to settle byte order and layout. NghCheckSave tests
 * the length, the marker and then the packed subsections, in that order, and stops at the first
 * failure. NghCheckSubSection leaves the unpacking to NghUnpackSection and adds the test of the
 * section's kind. Failures come back as text that carries the numbers.
 */
#include "simulation/base/save/NghArea.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/text/Printf.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr char kValidMarker[] = "VALID SAVE GAME";
constexpr std::size_t kValidMarkerCompared = 15;

// All three numbers go to the formatter whatever the format uses, widened to unsigned long long,
// so a numeric conversion in the format has to be an ll one such as %llu.
std::string Format(const char* format, unsigned long long a = 0, unsigned long long b = 0, unsigned long long c = 0)
{
    char text[256];
    Snprintf(text, sizeof text, format, a, b, c);
    return text;
}

bool MarkerAt(const unsigned char* area, std::size_t size, const NghLayout& layout)
{
    // The marker lies at byte 16384 in version 16 and at 40960 in version 17. The length is tested
    // before the compare, so a short block is not read past its end; the 15 bytes leave out the
    // terminating zero.
    const std::size_t at = layout.GetSectionOffset(NghLayout::kMarker);
    return area && size >= at + kValidMarkerCompared && std::memcmp(area + at, kValidMarker, kValidMarkerCompared) == 0;
}

unsigned DefaultHostOffset(std::size_t size)
{
    // A file of up to 1288192 bytes, the whole area of version 16, has its host header at 24576; a
    // longer one has it at 49152.
    return size <= s_nghLayout16.GetTotalSize() ? s_nghLayout16.GetSectionOffset(NghLayout::kHost)
                                                : s_nghLayout17.GetSectionOffset(NghLayout::kHost);
}

} // namespace

std::uint32_t NghExpectedKind(unsigned section)
{
    switch (section)
    {
    case NghLayout::kHost:
        return NghResFileSectionHeader::kKindHost;
    case NghLayout::kBoth:
        return NghResFileSectionHeader::kKindBoth;
    case NghLayout::kThumbs:
        return NghResFileSectionHeader::kKindThumbnail;
    // Options and marker land here too although they hold no packed section, so a caller has to
    // leave them out first, as NghCheckSave does.
    default:
        return NghResFileSectionHeader::kKindHouse;
    }
}

const char* NghSectionName(unsigned section)
{
    static const char* const kNames[] = {"options", "marker", "host", "both", "thumbnail", "house"};
    return section < sizeof kNames / sizeof kNames[0] ? kNames[section] : "unknown";
}

bool NghCheckSaveLength(std::uint64_t length, std::string& error)
{
    if (length == s_nghLayout17.GetTotalSize())
        return true;
    error = Format("the save is %llu bytes, a save is %llu", length, s_nghLayout17.GetTotalSize());
    return false;
}

bool NghSaveIsMarkedValid(const unsigned char* area, std::size_t size)
{
    return MarkerAt(area, size, s_nghLayout16) || MarkerAt(area, size, s_nghLayout17);
}

bool NghDefaultFileLayout(const unsigned char* area, std::size_t size, const NghLayout*& layout, std::string& error)
{
    const unsigned at = DefaultHostOffset(size);
    if (!area || size < std::size_t{at} + NghResFileSectionHeader::kSize)
    {
        error = Format("the file is %llu bytes, too short for its host section header at %llu", size, at);
        return false;
    }
    const std::uint32_t version = ReadU32LE(area + at + 20);
    // The version in the header decides, not the length that located the header. On a refusal
    // `layout` keeps its former value.
    if (version == s_nghLayout17.GetVersion())
        layout = &s_nghLayout17;
    else if (version == s_nghLayout16.GetVersion())
        layout = &s_nghLayout16;
    else
    {
        error = Format("the host section header at %llu names layout version %llu, expected 16 or 17", at, version);
        return false;
    }
    return true;
}

NghAreaForm NghFormOf(const unsigned char* area, std::size_t size)
{
    NghAreaForm form;
    const unsigned at = DefaultHostOffset(size);
    if (!area || size < std::size_t{at} + NghResFileSectionHeader::kSize)
        return form;
    const unsigned char* headerSize = area + at + 4;
    // The size 28 is stored as 1C 00 00 00 on the disc and as 00 00 00 1C in a save, so this one
    // field tells the byte orders apart.
    if (ReadU32LE(headerSize) == NghResFileSectionHeader::kSize &&
        ReadU32BE(headerSize) != NghResFileSectionHeader::kSize)
    {
        std::string ignored;
        form.bigEndian = false;
        // A disc file with an unknown version still gets a layout, picked by length, so that its
        // subsections can be walked and reported.
        if (!NghDefaultFileLayout(area, size, form.layout, ignored))
            form.layout = size <= s_nghLayout16.GetTotalSize() ? &s_nghLayout16 : &s_nghLayout17;
    }
    return form;
}

bool NghCheckSubSection(const NghAreaForm& form, const NghSubSectionIterator& at, const unsigned char* area,
                        std::size_t size, NghUnpackedSection& out, std::string& reason)
{
    const std::size_t offset = at.GetOffset();
    // The size is clipped to what the file holds. An offset at or past the end gives 0 bytes and a
    // null pointer, which NghUnpackSection refuses as shorter than a header.
    const std::size_t available = offset < size ? std::min<std::size_t>(at.GetCurrSubSectionSize(), size - offset) : 0;
    reason.clear();
    if (NghUnpackSection(available ? area + offset : nullptr, available, form.bigEndian, out, &reason) != kNghSectionOK)
        return false;
    const std::uint32_t expected = NghExpectedKind(at.GetSection());
    if (out.header.kind != expected)
    {
        reason = Format("section kind %llu where kind %llu belongs", out.header.kind, expected);
        return false;
    }
    return true;
}

std::string NghPlaceOf(const NghSubSectionIterator& at)
{
    char text[96];
    Snprintf(text, sizeof text, "%s %u at byte %u (%u bytes)", NghSectionName(at.GetSection()), at.GetSubSection(),
             at.GetOffset(), at.GetCurrSubSectionSize());
    return text;
}

bool NghCheckSave(const unsigned char* area, std::size_t size, std::string& error)
{
    if (!NghCheckSaveLength(size, error))
        return false;
    if (!NghSaveIsMarkedValid(area, size))
    {
        error = Format("the save is not marked valid: the marker at byte %llu does not read \"VALID SAVE GAME\"",
                       s_nghLayout17.GetSectionOffset(NghLayout::kMarker));
        return false;
    }
    const NghAreaForm form;
    for (NghSubSectionIterator it(form.layout); it.GetCurrSubSectionSize() != 0; it.Next())
    {
        if (it.GetSection() < NghLayout::kHost)
            continue;
        NghUnpackedSection section;
        std::string reason;
        if (!NghCheckSubSection(form, it, area, size, section, reason))
        {
            error = NghPlaceOf(it) + ": " + reason;
            return false;
        }
    }
    return true;
}
