/*
 * Decodes the object records of a saved house, choosing a reader by record type.
 * DescribeObjectRecords takes the version from the header, wraps the remaining bytes in one
 * ReconBuffer and passes it to the matching helper. Helpers append to the shared text as they go,
 * so a damaged record still shows what came before the damage, and the refusal is reported once at
 * the end from the reader's state. The demolished list bypasses all this, being a plain array of
 * 32-bit values.
 */
#include "tools/dump/records/town/RegistryDump.h"

#include "appearance/record/MakCatalogServices.h"
#include "appearance/record/MakTavDescription.h"
#include "foundation/io/ByteOrder.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/objects/object/ObjectSaveTypeTable.h"
#include "simulation/objects/object/UserDataSaveLoad.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "tools/dump/DumpText.h"
#include "tools/dump/records/appearance/AppearanceDump.h"

#include <cstdio>

namespace
{

using dumptext::Append;

// Works on 16-bit units, so a character stored as a surrogate pair shows as two question marks.
std::string Printable(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    return out;
}

void DescribeTypeTable(std::string& out, ReconBuffer& reader, int version)
{
    int count = 0;
    // The table hands its entries to this callback, which prints and counts them. The total is
    // thus the number of entries delivered, not a count field taken from the record.
    ObjectSaveTypeTable table([&](const ObjectSaveTypeTable::Entry& entry) {
        Append(out, "    index %5d  kind %08x  type %d  trees %u/%u\n", entry.saveIndex, entry.guid, entry.type,
               entry.initTreeVersion, entry.mainTreeVersion);
        ++count;
    });
    table.DoStream(&reader, version);
    Append(out, "  %d kinds\n", count);
}

// The layout of the type attribute record, as the catalogue streams it
// when it holds no block of the kinds read.
void DescribeTypeAttributes(std::string& out, ReconBuffer& reader)
{
    // The flag comes before everything else and decides how the remaining bytes are read, so
    // compression has to be switched on before the count.
    bool compressed = false;
    reader.ReconBool(&compressed);
    if (compressed)
        reader.EnableCompression();
    int count = 0;
    reader.Recon32(&count);
    if (!reader.CheckCount(count))
        return;
    Append(out, "  %d blocks%s\n", count, compressed ? ", packed" : "");
    for (int i = 0; i < count && !reader.Failed(); ++i)
    {
        unsigned int guid = 0;
        int n = 0;
        reader.Recon32(&guid);
        reader.Recon32(&n);
        // The count sizes the vector below. A negative one cast to size_t would ask for an
        // enormous allocation, so it is checked first.
        if (!reader.CheckCount(n))
            return;
        std::vector<short> values(static_cast<std::size_t>(n), 0);
        reader.Recon16(values.data(), n);
        Append(out, "    kind %08x: %d attributes", guid, n);
        for (short value : values)
            Append(out, " %d", value);
        out += "\n";
    }
}

// The record fills `description` through the pointer it is given, while a local catalogue stands
// in for the global one. The previous catalogue goes back right after streaming, before the local
// one is destroyed; a return added in between would leave the global pointing at a dead object.
void DescribeUser(std::string& out, ReconBuffer& reader, int version)
{
    MakCatalogServices catalog;
    CatalogServices* previous = &GetCatalogServices();
    SetCatalogServices(&catalog);
    MakTavDescription description;
    UserDataSaveLoad record(0, false, static_cast<ITavDescription*>(&description));
    record.DoStream(&reader, version);
    SetCatalogServices(previous);
    Append(out, "  kind %08x%s\n", record.GetGuid(), record.IsBaby() ? ", a baby" : "");
    if (!record.HasDescription())
    {
        // A missing description has two causes: the stream failed, or it stayed good but the
        // identifier was not there. The reader's state tells them apart.
        if (reader.Failed())
            Append(out, "  the description is refused: %s\n", reader.GetReason().GetText());
        else
            out += "  the description lacks its identifier and is not read\n";
        return;
    }
    out += "  " + DescribeAppearanceFields(description);
}

// Reads the parts in stored order, with the version deciding which are present: object table and
// object records, tutorial object, build blockers, last typed name. Skipping a part that is
// present would shift everything after it.
void DescribeRegistry(std::string& out, ReconBuffer& reader, int version)
{
    std::vector<short> ids;
    if (version >= ObjectModule::kObjectTableVersion)
    {
        bool compressed = false;
        reader.ReconBool(&compressed);
        if (compressed)
            reader.EnableCompression();
        // The table is a run of id and kind index pairs closed by id 0, without a count: 7, 2, 9,
        // 5, 0 gives objects 7 and 9. The ids are kept because the object records follow in the
        // same order. The failure test ends the loop when the data runs out before a closing 0.
        for (;;)
        {
            short id = 0;
            reader.Recon16(&id);
            if (reader.Failed() || id == 0)
                break;
            short index = 0;
            reader.Recon16(&index);
            Append(out, "    object %5d  kind index %d\n", id, index);
            ids.push_back(id);
        }
        reader.ReconMark();
        Append(out, "  %zu objects\n", ids.size());
        for (short id : ids)
        {
            if (reader.Failed())
                return;
            // Taken before the first field, so the size printed below covers the skipped part and
            // the closing mark as well.
            const int start = reader.GetPosition();
            // The start of the object's own record: footprint, place, level.
            int rect[4] = {};
            int place[3] = {};
            short one = 0;
            short attributes = 0;
            reader.Recon32(rect, 4);
            reader.Recon32(place, 3);
            // Read just to reach the attribute count behind it; the value is not shown.
            reader.Recon16(&one);
            reader.Recon16(&attributes);
            // The rest of the object's record is not decoded. Skipping to the mark and then
            // consuming it puts the reader at the start of the next object.
            reader.ReadToNextMark();
            reader.ReconMark();
            // The footprint's pairs are printed swapped: a stored 10, 20, 12, 23 shows as "20,10
            // to 23,12". The place is printed in stored order.
            Append(out, "    object %5d: at (%d, %d) level %d, footprint %d,%d to %d,%d, %d attributes, %d bytes\n", id,
                   place[0], place[1], place[2], rect[1], rect[0], rect[3], rect[2], attributes,
                   reader.GetPosition() - start);
        }
    }
    short tutorial = 0;
    reader.Recon16(&tutorial);
    Append(out, "  tutorial object %d\n", tutorial);
    if (version >= ObjectModule::kBlockerVersion)
    {
        int count = 0;
        reader.Recon32(&count);
        if (!reader.CheckCount(count, 2))
            return;
        std::vector<short> blockers(static_cast<std::size_t>(count), 0);
        reader.Recon16(blockers.data(), count);
        Append(out, "  %d build blockers", count);
        for (short blocker : blockers)
            Append(out, " %d", blocker);
        out += "\n";
    }
    // Older versions hold the name as a BString, not a BString2. It is read to move past it and is
    // not shown.
    if (version < ObjectModule::kUserNameVersion)
    {
        BString dropped;
        reader.ReconString(dropped);
        return;
    }
    BString2 name;
    reader.ReconString(name);
    std::u16string text(name.data(), name.data() + name.length());
    Append(out, "  last typed name \"%s\"\n", Printable(text).c_str());
}

} // namespace

// Check this before calling DescribeObjectRecords, whose switch treats a type it doesn't list as
// the registry. A new type needs a case in both places.
bool IsObjectRecordType(std::uint32_t type)
{
    switch (type)
    {
    case static_cast<std::uint32_t>(ObjectSaveTypeTable::kRecordType):
    case static_cast<std::uint32_t>(ObjectFolder::kTypeAttrRecordType):
    case static_cast<std::uint32_t>(ObjectFolder::kUserRecordType):
    case static_cast<std::uint32_t>(ObjectModule::kRecordType):
    case static_cast<std::uint32_t>(ObjectModule::kDemolishedType):
        return true;
    default:
        return false;
    }
}

std::string DescribeObjectRecords(std::uint32_t type, const std::vector<unsigned char>& block, int id, bool* passes)
{
    std::string out;
    // Starts as false, so the early return on a bad header needs no handling of its own.
    if (passes)
        *passes = false;
    // Handled before the version is read because this type has no header; its first bytes are
    // already a kind. Ten bytes list two kinds, and the two left over make `passes` false.
    if (type == static_cast<std::uint32_t>(ObjectModule::kDemolishedType))
    {
        Append(out, "  %zu demolished kinds", block.size() / 4);
        for (std::size_t at = 0; at + 4 <= block.size(); at += 4)
            Append(out, " %08x", ReadU32LE(block.data() + at));
        out += "\n";
        if (passes)
            *passes = block.size() % 4 == 0;
        return out;
    }
    int version = 0;
    if (!dumptext::ReadRecordVersion(block, out, version))
        return out;
    // Drops the header, so reader positions count from the body. This relies on ReadRecordVersion
    // having accepted the block.
    std::vector<unsigned char> body(block.begin() + kReconBlockHeaderSize, block.end());
    ReconBuffer reader(body.data(), static_cast<int>(body.size()), ReconBuffer::kRead);
    Append(out, "  record %d, version %d, %zu bytes\n", id, version, body.size());
    switch (type)
    {
    case static_cast<std::uint32_t>(ObjectSaveTypeTable::kRecordType):
        DescribeTypeTable(out, reader, version);
        break;
    case static_cast<std::uint32_t>(ObjectFolder::kTypeAttrRecordType):
        DescribeTypeAttributes(out, reader);
        break;
    case static_cast<std::uint32_t>(ObjectFolder::kUserRecordType):
        DescribeUser(out, reader, version);
        break;
    default:
        DescribeRegistry(out, reader, version);
        break;
    }
    if (reader.Failed())
        Append(out, "  refused: %s\n", reader.GetReason().GetText());
    else if (passes)
        *passes = true;
    return out;
}
