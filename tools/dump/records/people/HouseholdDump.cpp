/*
 * Streams a stored household block through a newly built family object and prints what that object
 * then holds. The id decides which family class is built, the block's header gives the version,
 * and the bytes after the header go to DoStream. The family's getters are used only once the
 * reader reports no failure, and a refusal ends the text early with the reader's reason. All text
 * is appended to one string, which DescribeInventory also extends for each of the three
 * inventories.
 */
#include "tools/dump/records/people/HouseholdDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/town/household/FamilyImpl.h"
#include "tools/dump/DumpText.h"

#include <cstdio>
#include <memory>

namespace
{
using dumptext::Append;
using dumptext::Printable;

// The item type is the index, so the names must stay in the order of the type values. A type
// outside 0 to 4, such as 5 or -1, gives "?" instead of reading past the table.
const char* KindName(int kind)
{
    static const char* const kNames[] = {"object", "ownable", "token", "clothing", "multi-tile"};
    return kind >= 0 && kind < 5 ? kNames[kind] : "?";
}

void DescribeInventory(std::string& out, const char* name, InventoryItems& inventory)
{
    Append(out, "  %s inventory: %d items\n", name, inventory.CountItems());
    for (int i = 0; i < inventory.CountItems(); ++i)
    {
        InventoryItem* item = inventory.GetItem(i);
        Append(out, "    %d: %s", i, KindName(item->GetItemType()));
        // The type alone decides which class the item is cast to, so each case must name the class
        // that carries that type.
        switch (item->GetItemType())
        {
        case InventoryItem::kToken:
            Append(out, " %d, %d units, grade %d\n", item->GetID(), item->GetCount(), item->GetQuality());
            break;
        case InventoryItem::kClothing:
        {
            auto* clothing = static_cast<ClothingItem*>(item);
            Append(out, " %d, body part %d, species %d, person %d\n", item->GetID(), clothing->GetBodyPart(),
                   clothing->GetSpecies(), clothing->GetNeighborID());
            break;
        }
        case InventoryItem::kMultiTile:
        {
            auto* multi = static_cast<MTObjectItem*>(item);
            // Sub-tiles are grouped by column, so the total is summed: columns of 2 and 3 entries
            // print as 5 tiles.
            int tiles = 0;
            for (const auto& column : multi->GetSubTiles())
                tiles += static_cast<int>(column.second.size());
            Append(out, ", %d tiles, icon %08x\n", tiles, multi->GetIconSymbol());
            break;
        }
        // Plain and ownable objects share this case. The newline comes last so that the owner
        // count stays on the item's own line.
        default:
        {
            auto* object = static_cast<ObjectItem*>(item);
            Append(out, " %08x, %d attributes, %zu data entries", object->GetGUIDValue(), object->GetNumAttributes(),
                   object->GetDataEntries().size());
            if (item->GetItemType() == InventoryItem::kOwnable)
                Append(out, ", %zu owners", static_cast<OwnableItem*>(item)->GetOwners().size());
            out += "\n";
            break;
        }
        }
    }
    Append(out, "    journal: %zu words", inventory.GetJournal().size());
    for (unsigned int word : inventory.GetJournal())
        Append(out, " %08x", word);
    out += "\n";
}
} // namespace

std::string DescribeHouseholdRecord(const std::vector<unsigned char>& block, int id, bool* passes, int playerGuid)
{
    std::string out;
    // Set before any return, so a bad header or a refused record leaves it false.
    if (passes)
        *passes = false;
    int version = 0;
    if (!dumptext::ReadRecordVersion(block, out, version))
        return out;
    // Every household the player may play carries the bit; the player's is
    // the one its primary person belongs to.
    const bool player = (id & PlayerFamilyImpl::kStorageBit) != 0;
    // With the bit 0x4000, id 0x4003 is playable household 3, while id 3 is household 3 without
    // the mark.
    const int number = id & ~PlayerFamilyImpl::kStorageBit;
    std::unique_ptr<FamilyImpl> family(player ? new PlayerFamilyImpl(number) : new FamilyImpl(number));
    // The reader starts after the header, so its positions compare with body.size() and not with
    // block.size().
    std::vector<unsigned char> body(block.begin() + kReconBlockHeaderSize, block.end());
    ReconBuffer reader(body.data(), static_cast<int>(body.size()), ReconBuffer::kRead);
    family->DoStream(&reader, version);
    // Membership can be tested only after DoStream has filled the members. With a playerGuid of 0
    // a playable household is still labelled "(playable)".
    const bool players = player && !reader.Failed() && playerGuid != 0 && family->TestMember(playerGuid);
    Append(out, "  household %d%s, version %d, %zu bytes\n", number,
           players  ? " (the player's)"
           : player ? " (playable)"
                    : "",
           version, body.size());
    if (reader.Failed())
    {
        Append(out, "  REFUSED: %s\n", reader.GetReason().GetText());
        return out;
    }
    Append(out, "  house %d, creation order %d, funds %d, pet points %d, lot value %d, friends %d, flags %02x\n",
           family->GetHouseNumber(), family->GetCreationOrder(), family->GetFunds(), family->GetPetPoints(),
           family->GetLotValue(), family->GetFriendCount(), family->GetFlags());
    Append(out, "  name \"%s\", %d members:", Printable(family->GetName()).c_str(), family->CountMembers());
    for (const FamilyMember& member : family->GetMembers())
        Append(out, " %08x", static_cast<unsigned int>(member.guid));
    out += "\n";
    DescribeInventory(out, "household", *family->GetFamilyInventory());
    DescribeInventory(out, "fridge", *family->GetFridgeInventory());
    DescribeInventory(out, "crafting", *family->GetCraftingInventory());
    Append(out, "  owned objects:");
    for (short object : family->GetOwnedObjects())
        Append(out, " %d", object);
    out += "\n";
    if (player)
    {
        Append(out, "  statistics:");
        for (int i = 0; i < PlayerFamilyImpl::kStatCount; ++i)
            Append(out, " %d", family->GetStatValue(i));
        out += "\n";
    }
    // A body of 120 bytes read up to 116 reports 4 bytes here.
    if (reader.GetPosition() != static_cast<int>(body.size()))
        Append(out, "  %d bytes after the record\n", static_cast<int>(body.size()) - reader.GetPosition());
    if (passes)
        *passes = true;
    return out;
}
