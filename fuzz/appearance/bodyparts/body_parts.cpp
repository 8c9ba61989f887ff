// The body parts over any tav-making table image, driven through a
// sequence of operations: every look-up, check, choice, name and wear step
// must read only inside the image, and a part stream written and read back
// into another part gives the same bytes.
#include "appearance/bodyparts/TavBodyParts.h"
#include "appearance/record/MakGameServices.h"
#include "fuzz/FuzzOps.h"
#include "fuzz/TableImage.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/household/InventoryItem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

// Serves the input's table set as the tav-making database, then lets the operation bytes change
// and query one body part at a time. The first byte fixes the species for the whole run and the
// second picks the first part; after that each step takes a value and an operation. Index steps
// can leave the part in states its tables do not list, and the later look-ups and stream steps
// work on whatever state is there. The services hold plain pointers, so they are installed only
// while the tables and the database are alive.
class FuzzDatabase : public MakGameServices
{
public:
    explicit FuzzDatabase(const EQTableSet* tables) : mTables(tables) {}
    const EQTableSet* GetCreateATavDatabase() override { return mTables; }

private:
    const EQTableSet* mTables;
};

// Writes into a fixed 32 bytes and then cuts the result to the position reached, so comparing two
// results compares length and content.
std::vector<unsigned char> Stream(TavBodyPart& part, int version)
{
    std::vector<unsigned char> bytes(32, 0);
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    part.DoStream(&writer, version);
    bytes.resize(static_cast<std::size_t>(writer.GetPosition()));
    return bytes;
}

// Reads a part's stream into a new part of the same kind and species. The read always runs, but
// the bytes are compared only when the part's set index lies inside its list and its stored flags
// word equals the flags it reports; otherwise the copy may rightly differ.
void RoundTrip(TavBodyPart& part, int species, int version)
{
    const std::vector<unsigned char> first = Stream(part, version);
    std::unique_ptr<TavBodyPart> copy(TavBodyPart::CreateInstance(part.GetBodyPart(), species));
    // The reader gets its own copy, so the bytes kept for the comparison stay untouched.
    std::vector<unsigned char> bytes = first;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    copy->DoStream(&reader, version);
    // A set inside the list is kept as read, with its own flags.
    if (part.GetClothingSetIndex() >= part.GetNumPossibleClothingSets() ||
        part.GetClothingFlagsWord() != part.GetClothingFlags())
        return;
    if (reader.Failed() || Stream(*copy, version) != first)
    {
        std::fprintf(stderr, "part %d: a stream of version %d does not read back\n", part.GetBodyPart(), version);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(data, size);
    fuzztables::WithTableImage(input.data.data(), input.data.size(), [&](EQTableSet& tables) {
        FuzzDatabase database(&tables);
        SetMakGameServices(&database);
        // A fixed seed makes choices drawn from std::rand the same each time an input is run.
        std::srand(1);
        fuzzops::Ops ops(input.ops);
        const int species = ops.Byte() % 9;
        std::unique_ptr<TavBodyPart> part(TavBodyPart::CreateInstance(ops.Byte() % 25, species));
        ClothingItem item;
        // Being volatile, it keeps the results of the queries in use, so the calls cannot be
        // dropped as dead code.
        volatile unsigned int sink = 0;
        while (!ops.Done())
        {
            // Value first, operation second. Bytes 2, 30, 7, 16 give species 2, part 30 % 25 = 5,
            // then value 7 with operation 0, which replaces the part by part 7. A value left
            // without an operation byte also gets operation 0.
            const std::uint8_t value = ops.Byte();
            switch (ops.Byte() % 16)
            {
            case 0:
                part.reset(TavBodyPart::CreateInstance(value % 25, species));
                break;
            case 1:
                // The whole byte is passed, so the index can lie past the end of the part's list
                // of sets.
                part->SetClothingSetIndex(value);
                break;
            case 2:
                // This and the index steps below assign through the reference the accessor
                // returns, so no setter limits the number to what the image holds.
                part->StyleIndex() = value % 8;
                break;
            case 3:
                part->TextureIndex() = value % 8;
                break;
            case 4:
                part->DegradationState() = value % 8;
                break;
            case 5:
                // One byte carries both: 91 gives model code 91 % 8 = 3 and model 91 / 8 = 11.
                part->ModelCodeIndex() = value % 8;
                part->ModelIndex() = value / 8 % 16;
                break;
            case 6:
                part->Validate();
                break;
            case 7:
                sink = sink + part->IsValid(value & 1, true);
                break;
            case 8:
                part->SetToRandom(value % 101, value % 6);
                break;
            case 9:
            {
                std::vector<Tav::ClothingSetIndexInfo> list;
                part->GetValidClothingSetIndexes(list, value % 6, value & 0x80);
                std::vector<unsigned int> icons;
                part->GetTextureVariationsIconID(icons, value);
                sink = sink + static_cast<unsigned int>(list.size() + icons.size());
                break;
            }
            case 10:
                sink = sink + part->GetTextureName(value & 1).GetLength() +
                       part->GetReflectionMaskName(value & 1).GetLength() + part->GetIconTextureName().GetLength() +
                       part->GetIconTextureID() + part->GetCompositedTextureID(false, value % 5) +
                       static_cast<unsigned int>(part->GetClothingSetUIIndex());
                break;
            case 11:
            {
                Weather::DamageEvent event;
                for (short& amount : event.amounts)
                    amount = static_cast<short>(value * 3);
                // The item is attached or detached before the damage, so both paths are reached.
                // Value 5 attaches it with 5 hit points and applies amounts of 15.
                part->SetClothingItem(value & 1 ? &item : nullptr);
                item.SetCurrentHitPoints(value);
                sink = sink + part->ApplyDamage(event, static_cast<short>(value % 4)).Value();
                break;
            }
            case 12:
                sink = sink + part->Degrade().Value() + part->Repair().Value();
                break;
            case 13:
                part->SetRandomClothingSetWithFlag(value % 6, value, value & 1);
                break;
            case 14:
                part->SetToDefault();
                part->SetToNone();
                part->SetToNude();
                break;
            default:
                // Versions 0 to 11, with the part in whatever state the steps before have left it.
                RoundTrip(*part, species, value % 12);
                break;
            }
        }
        SetMakGameServices(nullptr);
    });
    return 0;
}
