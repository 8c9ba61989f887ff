// An appearance record read from any bytes, at the version its own version
// byte gives, into a record that a sequence of operations has already
// changed; a record that reads writes bytes that read back into a new record
// and write the same bytes again, and none of the record's operations reads
// outside it afterwards.
#include "appearance/record/MakEvents.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

// Applies a sequence of operations to one appearance record, among them reads of the input data,
// so a read can land in a record that earlier steps have changed. Each good read is followed at
// once by a round trip through a fresh record, and another is made at the end if the last read
// succeeded, after whatever edits came later. Write sizes its buffer by streaming the record once
// into a buffer that only counts and then again into real memory, so both passes must produce the
// same length.
std::vector<unsigned char> Write(MakTavDescription& record)
{
    ReconBuffer counter;
    record.DoStream(&counter, 0, true);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(counter.GetPosition()));
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    record.DoStream(&writer, 0, true);
    fuzzops::Check(!writer.Failed(), "a record writes in the room it counted");
    return bytes;
}

// A record that was read writes what a fresh record reads back unchanged.
void RoundTrip(MakTavDescription& record)
{
    std::vector<unsigned char> first = Write(record);
    // A read can leave a species outside the known range; the fresh record then starts as species
    // 0 and has to take the real one from the stream.
    MakTavDescription other(record.GetSpecies() < Character::kNumSpecies ? record.GetSpecies() : 0);
    ReconBuffer reader(first.data(), static_cast<int>(first.size()), ReconBuffer::kRead);
    // Write puts the marker in front. Reading it here moves the reader past it, which is why
    // DoStream is then told false.
    fuzzops::Check(MakTavDescription::StreamReadUniqueIdentifier(&reader, 0) == 0xFEED, "the marker is written");
    other.DoStream(&reader, 0, false);
    fuzzops::Check(!reader.Failed(), "a written record reads back");
    // A reader that stops early or late would show a field that is written but not read, or the
    // reverse, even if nothing failed.
    fuzzops::Check(reader.GetPosition() == static_cast<int>(first.size()), "a record reads what it wrote",
                   reader.GetPosition(), static_cast<long long>(first.size()));
    fuzzops::Check(Write(other) == first, "a record read back writes the same bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(data, size);
    std::srand(1);
    fuzzops::Ops ops(input.ops);
    MakTavDescription record(ops.Byte() % 9);
    volatile unsigned int sink = 0;
    bool read = false;
    // The body runs at least once. With no operation bytes the species, value and operation are
    // all 0, so the rest of the input is simply read as a record; this makes a plain record with a
    // leading 0 byte a usable input.
    do
    {
        const std::uint8_t value = ops.Byte();
        switch (ops.Byte() % 13)
        {
        case 0:
        case 1:
        {
            // The record itself; with or without its marker in front.
            std::vector<unsigned char> bytes = input.data;
            // Each read starts again at the front of a new copy of the data, so several reads in
            // one run see the same bytes.
            ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
            if (value & 1)
            {
                // A wrong marker leaves the switch before the record is touched, so the read flag
                // keeps its earlier value.
                if (MakTavDescription::StreamReadUniqueIdentifier(&reader, 0) != 0xFEED)
                    break;
                record.DoStream(&reader, 0, false);
            }
            else
                record.DoStream(&reader, 0, true);
            // A failed read may have changed part of the record, so it clears the flag and the
            // record is not round-tripped until a later read succeeds. The operations still run on
            // it.
            read = !reader.Failed();
            if (read)
                RoundTrip(record);
            break;
        }
        case 2:
            record.Verify();
            break;
        case 3:
            record.VerifyESRB();
            break;
        case 4:
            record.SetCurrentDressSet(value % 6);
            break;
        case 5:
            record.SaveCurrentDressSet();
            break;
        case 6:
            record.UpdateAgeRelatedData(MakUtils::ConvertSpeciesToAgeGenderFlags(value % 9));
            break;
        case 7:
        {
            // The room handed to the call is these 32 entries; the low two bits of the value
            // choose among four numbers and higher bits set the switches.
            TextureBlendInfo infos[32];
            sink = sink + static_cast<unsigned int>(record.GetBodyPartTextureInfo(value % 4, infos, value & 4));
            sink = sink + static_cast<unsigned int>(record.GetPrebakedTextureName(value & 8, value % 4).size());
            sink = sink + record.GetSkinTextureID(value % 4, value & 4) + record.GetSkinTexturesDatasetID(value & 4);
            sink = sink + static_cast<unsigned int>(record.GetSkinTextureName(value % 4, false).GetLength());
            const EString base = record.GetCompositeTextureBaseName();
            sink = sink + record.GetCompositeTextureID(base.c_str(), value % 4);
            break;
        }
        case 8:
        {
            // Comparing written bytes covers the streamed fields without needing a comparison of
            // the records themselves.
            MakTavDescription copy(record);
            fuzzops::Check(Write(copy) == Write(record), "a copy writes as its original");
            break;
        }
        case 9:
            record.ClearTav(MakUtils::ConvertSpeciesToAgeGenderFlags(value % 9), value & 1, value & 2);
            break;
        case 10:
            record.SetHairColor(value);
            // Shifted so that the two colours differ for most values: 200 gives hair 200 and eyes
            // 100.
            record.SetEyesColor(static_cast<unsigned char>(value >> 1));
            break;
        case 11:
            sink = sink + static_cast<unsigned int>(record.GetAgeFromDescription(value & 1));
            break;
        case 12:
        {
            // An edit of the tav maker, on whatever a read left in the record.
            const int part = static_cast<int>(value % 64) - 1;
            const MakEventChangeCharacter event(part, ops.Byte() % 5, ops.Byte());
            unsigned char oldValue = 0;
            unsigned char newValue = 0;
            record.HandleEventChangeCharacter(event, oldValue, newValue);
            sink = sink + oldValue + newValue + (record.ChangeEventTypeHasMoreThanOneOption(part) ? 1u : 0u);
            break;
        }
        }
    } while (!ops.Done());
    // Checks the record again after the edits made since the last read, which must also leave it
    // in a state that can be written and read back.
    if (read)
        RoundTrip(record);
    (void)sink;
    return 0;
}
