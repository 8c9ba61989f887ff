/*
 * Writes a sample appearance record for a species, and turns a record into text.
 * DescribeAppearanceRecord reads the marker, then the record from the same stream, and leaves the
 * fields to DescribeAppearanceFields, which also works on a record already in memory. Clothing
 * names are added when the MakUtils database is present.
 */
#include "tools/dump/records/appearance/AppearanceDump.h"

#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "simulation/base/save/ReconBuffer.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdio>

namespace
{

// Stops at a zero or after kNameLength units, so a name that fills its whole field needs no
// terminator. Units outside printable ASCII become '?': 0x0041 gives 'A', 0x00E9 gives '?'.
std::string Text(const unsigned short* name)
{
    std::string out;
    for (int i = 0; i < MakTavDescription::kNameLength && name[i]; ++i)
        out += name[i] >= 0x20 && name[i] < 0x7F ? static_cast<char>(name[i]) : '?';
    return out;
}

// Indexed by dress set number in DescribeAppearanceFields, so it needs one name per set, in the
// order of those numbers.
const char* const kDressSetNames[] = {"casual", "formal", "sleep", "sport", "swim"};

} // namespace

// The record is streamed twice by CountAndWrite, first to learn its size and then to fill a buffer
// of that size.
std::vector<unsigned char> WriteAppearanceRecord(int species)
{
    MakTavDescription record(species);
    return records::CountAndWrite([&](ReconBuffer* buffer) { record.DoStream(buffer, 0, true); }).bytes;
}

std::string DescribeAppearanceFields(const MakTavDescription& record)
{
    std::string text;
    char line[256];
    const int species = record.GetSpecies();
    std::snprintf(line, sizeof line, "named \"%s\" \"%s\", flags %08x, age/gender %04x, species %d",
                  Text(record.GetFirstName()).c_str(), Text(record.GetLastName()).c_str(), record.GetFlagWord(),
                  record.GetAgeGenderFlags(), species);
    text += line;
    // A species number of kNumSpecies or above has no entry in the name table and prints "(none)"
    // instead.
    text += species < Character::kNumSpecies
                ? std::string(" \"") + MakTavDescriptionNS::s_ageGroupNames[species] + "\"\n"
                : std::string(" (none)\n");
    std::snprintf(line, sizeof line, "  family slot %d, skin colour %u, tone %u, eyes %u, hair %u\n",
                  record.GetFamilySlotIndex(), record.GetSkinColor(), record.GetSkinTone(), record.GetEyesColor(),
                  record.GetHairColor());
    text += line;
    text += "  morphs";
    for (int r = 0; r < Tav::kNumMorphTargetRegions; ++r)
    {
        std::snprintf(line, sizeof line, " %g", static_cast<double>(record.GetMorphTargetValue(r)));
        text += line;
    }
    text += "\n";
    // Without a database no clothing lookup is made, and the rows below show numbers alone.
    const bool named = MakUtils::GetDatabase() != nullptr;
    for (int d = 0; d < static_cast<int>(Tav::kNumDressSets); ++d)
    {
        const Tav::DressSetInfo& set = record.GetDressSet(d);
        text += std::string("  ") + kDressSetNames[d] + ":";
        for (int b = 0; b < Character::kNumBodyParts; ++b)
        {
            const Tav::BodyPartGeometryQLM6 row =
                named ? MakUtils::GetClothingSetData(species, b, set.clothingSet[b]) : Tav::BodyPartGeometryQLM6();
            std::snprintf(line, sizeof line, " %u", set.clothingSet[b]);
            text += line;
            if (row.IsValid() && row.name())
                text += std::string("=") + row.name();
            // Completes one body part as set/modelCode/model/style/texture, with "=name" after the
            // set number when the row has one, as in " 12=name/1/2/3/4".
            std::snprintf(line, sizeof line, "/%u/%u/%u/%u", set.modelCode[b], set.model[b], set.style[b],
                          set.texture[b]);
            text += line;
        }
        text += "\n";
    }
    return text;
}

std::string DescribeAppearanceRecord(const std::vector<unsigned char>& bytes, bool* passes)
{
    // The stream is built on a pointer to writable bytes, so it gets a copy and the caller's const
    // vector stays out of its reach.
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    std::string text = "appearance record, " + std::to_string(bytes.size()) + " bytes\n";
    const unsigned short marker = MakTavDescription::StreamReadUniqueIdentifier(&stream, 0);
    char line[256];
    // A failed marker read is let through here on purpose of the later test: it is then reported
    // as refused with the stream's own reason, not as a wrong marker.
    if (!stream.Failed() && marker != 0xFEED)
    {
        std::snprintf(line, sizeof line, "  marker %04x: no record follows\n", marker);
        if (passes)
            *passes = false;
        return text + line;
    }
    // The version is the byte after the two-byte marker, looked up in the input for display
    // without moving the stream. It is signed, so 0xFF shows as -1.
    const int version = bytes.size() > 2 ? static_cast<signed char>(bytes[2]) : 0;
    MakTavDescription record(Character::kAdultMale);
    record.DoStream(&stream, 0, false);
    const bool read = !stream.Failed();
    // Reading without failure is not enough to pass: the record must also end where the bytes do.
    // With 300 bytes and a stream that stops at 296, the fields are still described, "4 bytes
    // after the record" is added and `passes` becomes false.
    const bool whole = read && stream.GetPosition() == static_cast<int>(bytes.size());
    if (!read)
    {
        text += std::string("  refused: ") + stream.GetReason().GetText() + "\n";
        if (passes)
            *passes = false;
        return text;
    }
    char head[32];
    std::snprintf(head, sizeof head, "  version %d, ", version);
    text += head + DescribeAppearanceFields(record);
    if (!whole)
        text += "  " + std::to_string(bytes.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    if (passes)
        *passes = whole;
    return text;
}
