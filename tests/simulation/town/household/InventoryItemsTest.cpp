/*
 * Pins down how an item container stacks, finds, removes, transfers and streams its items, and how
 * items turn into game objects. Two templates do the byte work: one streams a record into a byte
 * vector, the other reads it back and demands that nothing is left over. The earlier tests work on
 * containers in memory; the later ones compare record bytes across versions, feed in damaged input
 * and make objects from items. The fixture's services supply ownership, families and music
 * knowledge, and its registry holds the objects. Instance ids come from a static counter shared by
 * the containers, so the tests read ids back from the items.
 */
#include "engine/resource/EResourceManager.h"
#include "foundation/text/ELocString.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/town/HouseholdFixture.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using namespace housetest;
using Bytes = std::vector<unsigned char>;

// Accepts whatever has a DoStream taking a buffer and a version, so a whole container and a lone
// object item are written the same way.
template <class T>
Bytes Write(T& record, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { record.DoStream(buffer, version); });
}

// Whether the whole record was read.
template <class T>
bool Read(T& record, Bytes bytes, int version)
{
    // The bytes come by value, so the caller's expected array stays as it was whatever the stream
    // does with its buffer.
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    record.DoStream(&reader, version);
    // Checking the failure flag alone would let a read that stops too early pass. The position
    // must also be at the end, which catches a version that reads fewer fields than were written.
    return !reader.Failed() && reader.GetPosition() == static_cast<int>(bytes.size());
}

using Inventory = Household;

TEST_F(Inventory, APersonsFullInventoryRefusesEvenATokenItHolds)
{
    Neighbor* record = Person(0, kAdultDays);
    InventoryItems& inventory = record->GetInventory();
    EXPECT_EQ(inventory.GetMaxItems(), 25);
    EXPECT_EQ(inventory.AddTokenItem(kWood, 3, 0, 0), 0);
    // Fish do not stack, so each one takes a slot of its own: the wood in slot 0 plus 24 fish fill
    // the 25 slots.
    for (int i = 1; i < 25; ++i)
        ASSERT_EQ(inventory.AddTokenItem(kBass, 1, 0, 0), i);
    EXPECT_TRUE(inventory.InventoryFull());
    // Fullness is tested before stacking. The wood stack holds only 3 units and could take
    // another, yet the call is refused and the count stays at 3.
    EXPECT_EQ(inventory.AddTokenItem(kWood, 1, 0, 0), InventoryItems::kInvalidIndex);
    EXPECT_EQ(inventory.GetItem(0)->GetCount(), 3);
    EXPECT_EQ(inventory.AddObjectItem(static_cast<int>(regtest::kLamp), 0), InventoryItems::kInvalidIndex);
}

TEST_F(Inventory, StacksGrowToTheCapAndKeepTheirKindsApart)
{
    InventoryItems inventory;
    EXPECT_EQ(inventory.AddTokenItem(kWood, 500, 0, 0), 0);
    // 500 + 600 would be 1,100, so the stack stops at 999 and the other 101 units are lost, while
    // the call still reports index 0. The grade of 3 does not split the stack, because wood has no
    // grade.
    EXPECT_EQ(inventory.AddTokenItem(kWood, 600, 3, 0), 0);
    EXPECT_EQ(inventory.GetItem(0)->GetCount(), 999);
    EXPECT_EQ(inventory.CountItems(), 1);
    // A full stack takes nothing more, and says so: whoever pays for what
    // goes in must not pay for units that were never stored.
    EXPECT_EQ(inventory.AddTokenItem(kWood, 1, 0, 0), InventoryItems::kInvalidIndex);
    EXPECT_EQ(inventory.AddItem(new TokenItem(kWood, 5, 0), 0), InventoryItems::kInvalidIndex);
    EXPECT_EQ(inventory.GetItem(0)->GetCount(), 999);
    EXPECT_EQ(inventory.CountItems(), 1);

    // Ingredients of two grades stay apart; a third of the first grade joins it.
    EXPECT_EQ(inventory.AddTokenItem(kTomato, 2, kQualityNice, 0), 1);
    EXPECT_EQ(inventory.AddTokenItem(kTomato, 2, kQualityGreat, 0), 2);
    EXPECT_EQ(inventory.AddTokenItem(kTomato, 1, kQualityNice, 0), 1);
    EXPECT_EQ(inventory.GetItem(1)->GetCount(), 3);

    // Fish never stack, and each keeps its weight.
    EXPECT_EQ(inventory.AddTokenItem(kBass, 1, 0, 700), 3);
    EXPECT_EQ(inventory.AddTokenItem(kBass, 1, 0, 900), 4);
    EXPECT_EQ(static_cast<TokenItem*>(inventory.GetItem(4))->GetWeight(), 900);
    EXPECT_EQ(inventory.CountItems(), 5);
    // Adding a token also marks it in the journal. The gem was never added to this container, so
    // its mark is missing.
    EXPECT_TRUE(inventory.IsTokenCollected(kBass));
    EXPECT_FALSE(inventory.IsTokenCollected(kGem));

    // A whole token item of a held kind only adds one unit to the stack.
    EXPECT_EQ(inventory.AddItem(new TokenItem(kTomato, 50, kQualityNice), kQualityNice), 1);
    EXPECT_EQ(inventory.GetItem(1)->GetCount(), 4);
    EXPECT_EQ(inventory.CountItems(), 5);
    // 1,000 or more units make a stack of 999.
    EXPECT_EQ(TokenItem(kGem, 1000, 0).GetCount(), 999);
}

TEST_F(Inventory, RemovingAllUnitsOrMoreDeletesTheItem)
{
    struct Case
    {
        int remove;
        int left; // -1: the item is gone
    };
    // From a stack of 5, taking 4 leaves 1. Taking exactly 5 deletes the item, and so does taking
    // 9, so a count never goes below zero.
    for (const Case& c : {Case{4, 1}, Case{5, -1}, Case{9, -1}})
    {
        InventoryItems inventory;
        inventory.AddTokenItem(kWood, 5, 0, 0);
        inventory.RemoveItem(0, c.remove);
        if (c.left < 0)
            EXPECT_EQ(inventory.CountItems(), 0) << c.remove;
        else
            EXPECT_EQ(inventory.GetItem(0)->GetCount(), c.left) << c.remove;
    }
    InventoryItems inventory;
    inventory.AddTokenItem(kWood, 5, 0, 0);
    // An index past the end or below zero is ignored, so the one stack stays.
    inventory.RemoveItem(1, 5);
    inventory.RemoveItem(-1, 5);
    EXPECT_EQ(inventory.CountItems(), 1);
}

TEST_F(Inventory, InstanceIdsFindOnlyIssuedLiveItems)
{
    InventoryItems inventory;
    inventory.AddTokenItem(kWood, 1, 0, 0);
    const short id = inventory.GetItem(0)->GetInstanceID();
    // Issued ids are above zero, which leaves 0 and negative numbers free to mean no item. The
    // counter's current value has not been handed out yet, so looking it up finds nothing either.
    EXPECT_GT(id, 0);
    EXPECT_EQ(inventory.GetItemByInstanceID(id), inventory.GetItem(0));
    EXPECT_EQ(inventory.GetItemByInstanceID(0), nullptr);
    EXPECT_EQ(inventory.GetItemByInstanceID(InventoryItems::s_nNextInstanceID), nullptr);
    EXPECT_EQ(inventory.GetItemByInstanceID(-3), nullptr);
}

TEST_F(Inventory, PastTheLastIdNewIdsSkipTheLiveOnes)
{
    // The counter and its flag are static and outlive this test, so both are put back at the end.
    // The block in between holds only EXPECT checks, which do not leave the function on failure,
    // so the restoring lines are reached even then.
    const short savedNext = InventoryItems::s_nNextInstanceID;
    const bool savedWrapped = InventoryItems::s_bInstanceIDsWrapped;
    {
        InventoryItems inventory;
        inventory.AddTokenItem(kWood, 1, 0, 0);
        const short old = inventory.GetItem(0)->GetInstanceID();
        // This is the largest value a short can hold. Handing it out is what sets the wrapped
        // flag, and from then on a new id may meet one that is still in use.
        InventoryItems::s_nNextInstanceID = 32767;
        inventory.AddTokenItem(kBass, 1, 0, 0);
        EXPECT_EQ(inventory.GetItem(1)->GetInstanceID(), 32767);
        EXPECT_TRUE(InventoryItems::s_bInstanceIDsWrapped);
        // The counter starts again, jumping over the live item's id.
        InventoryItems::s_nNextInstanceID = old;
        inventory.AddTokenItem(kBass, 1, 0, 0);
        EXPECT_NE(inventory.GetItem(2)->GetInstanceID(), old);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(inventory.GetItemByInstanceID(inventory.GetItem(i)->GetInstanceID()), inventory.GetItem(i));
    }
    InventoryItems::s_nNextInstanceID = savedNext;
    InventoryItems::s_bInstanceIDsWrapped = savedWrapped;
}

TEST_F(Inventory, AClothingSetOfSeveralSpeciesMakesOneItemOfTheLowest)
{
    InventoryItems inventory;
    EXPECT_EQ(inventory.AddClothingItem(kTunic), 0);
    ASSERT_EQ(inventory.CountItems(), 1);
    auto* clothing = static_cast<ClothingItem*>(inventory.GetItem(0));
    // The set exists for more than one species, but only one item is added, and it carries the
    // lowest species that has the set.
    EXPECT_EQ(clothing->GetSpecies(), 2);
    EXPECT_EQ(clothing->GetBodyPart(), 3);
    EXPECT_EQ(clothing->GetClothingSetIndex(), 4);
    EXPECT_EQ(clothing->GetValue(), 0xC0DE0004u);
    // No species has the set, or no row names the id.
    EXPECT_EQ(inventory.AddClothingItem(kBoots), InventoryItems::kInvalidIndex);
    EXPECT_EQ(inventory.AddClothingItem(kUnknownClothing), InventoryItems::kInvalidIndex);

    // The copy is taken only when the kinds match. The item's body part is 3, so a worn part of
    // kind 4 leaves set 4 in place, and the same data with kind 3 brings in set 9 and wear state
    // 2.
    ClothingBodyPart worn;
    worn.kind = 4;
    worn.setIndex = 9;
    worn.wearState = 2;
    clothing->CopyFromTavBodyPart(&worn);
    EXPECT_EQ(clothing->GetClothingSetIndex(), 4);
    worn.kind = 3;
    clothing->CopyFromTavBodyPart(&worn);
    EXPECT_EQ(clothing->GetClothingSetIndex(), 9);
    EXPECT_EQ(clothing->GetWearState(), 2);

    // An id without a row still makes an item. It falls back to body part 25 and value 0, so
    // callers must not take a constructed item as proof that the id exists.
    const ClothingItem unknown(kUnknownClothing, 0);
    EXPECT_EQ(unknown.GetBodyPart(), 25);
    EXPECT_EQ(unknown.GetValue(), 0u);
    // Both strings must match the same row: "Boots" is found under "Shoes", while "Tunic" is not,
    // and the answer is then 0.
    EXPECT_EQ(ClothingItem::FindClothingItemID("Shoes", "Boots"), kBoots);
    EXPECT_EQ(ClothingItem::FindClothingItemID("Shoes", "Tunic"), 0);
}

TEST_F(Inventory, MergingIntoAFullContainerMovesNothing)
{
    InventoryItems full;
    // The limit of 1 is already used up by the gem. The merge returns false and both containers
    // keep their items, so a refused merge can be tried again elsewhere.
    full.SetMaxItems(1);
    full.AddTokenItem(kGem, 1, 0, 0);
    InventoryItems other;
    other.AddTokenItem(kWood, 2, 0, 0);
    other.AddObjectItem(static_cast<int>(regtest::kLamp), 0);
    EXPECT_FALSE(full.MergeInventories(&other));
    EXPECT_EQ(full.CountItems(), 1);
    EXPECT_EQ(other.CountItems(), 2);

    // With room, tokens join their stacks and whole items change hands.
    InventoryItems roomy;
    roomy.AddTokenItem(kWood, 5, 0, 0);
    // The pointer is taken before the merge so that the last check can compare addresses: the same
    // lamp item moves to the new container and is not copied. The wood joins its stack, 5 + 2 = 7,
    // which leaves two items in all.
    InventoryItem* lamp = other.GetItem(1);
    EXPECT_TRUE(roomy.MergeInventories(&other));
    EXPECT_EQ(other.CountItems(), 0);
    EXPECT_EQ(roomy.CountItems(), 2);
    EXPECT_EQ(roomy.GetItem(0)->GetCount(), 7);
    EXPECT_EQ(roomy.GetItem(1), lamp);
}

TEST_F(Inventory, ObjectItemsTakeTheObjectOutOfUse)
{
    cXObject* lamp = Add();
    // 0x25 becomes 0x05 in the item, so only the bit 0x20 is cleared and the rest of the field is
    // kept. Field 62 is reset to 0 altogether.
    lamp->SetData(8, 0x25);
    lamp->SetData(62, 3);
    lamp->SetData(41, 120);
    lamp->SetAttr(1, 17);
    const ObjectItem item(lamp);
    EXPECT_EQ(item.GetData(8), 0x05);
    EXPECT_EQ(item.GetData(62), 0);
    EXPECT_EQ(item.GetData(22), -1); // the object data does not use it
    EXPECT_EQ(item.GetCost(), 120);
    EXPECT_EQ(item.GetAttribute(1), 17);
    EXPECT_EQ(static_cast<int>(item.GetDataEntries().size()), ObjectItem::kCompactEntryCount);

    InventoryItems inventory;
    EXPECT_EQ(inventory.AddObjectItem(lamp, 0), 0);
    // The reset reaches the source object too, not only the item's copy of its data.
    EXPECT_EQ(lamp->GetData(62), 0);
    EXPECT_EQ(lamp->GetData(8), 0x05);
    // Not pickable: only an interaction may take it.
    lamp->SetData(kFieldUserFlags, 0);
    EXPECT_EQ(inventory.AddObjectItem(lamp, 0), InventoryItems::kInvalidIndex);
    // Object items do not stack: the same lamp, taken a second time, gets a new slot at index 1.
    EXPECT_EQ(inventory.AddObjectItemFromInteraction(lamp, 0), 1);
    // The interaction path passes over the user flags, but the services can still refuse a kind,
    // and then this path fails as well.
    services.refusedGuid = static_cast<int>(regtest::kLamp);
    EXPECT_EQ(inventory.AddObjectItemFromInteraction(lamp, 0), InventoryItems::kInvalidIndex);
}

TEST_F(Inventory, SetDataRefusesFieldsOutsideTheObjectData)
{
    ObjectItem item;
    // The object data has fields 0 to 73. The values here lie just outside both ends and far
    // beyond them, and none may leave an entry behind.
    for (int field : {-1, -32768, 74, 500})
        item.SetData(field, 9);
    EXPECT_TRUE(item.GetDataEntries().empty());
    item.SetData(73, 9);
    item.SetData(0, 4);
    // Writing a field again replaces its value instead of adding a second entry, so fields 73 and
    // 0 make two entries after three writes.
    item.SetData(73, 10);
    EXPECT_EQ(item.GetData(73), 10);
    EXPECT_EQ(item.GetDataEntries().size(), 2u);
}

TEST_F(Inventory, MakeObjectTakesOneUnitAndNeedsOne)
{
    // A stack of zero units makes nothing, and the registry stays empty, so no object is created
    // and then thrown away.
    TokenItem none(kGem, 0, 0);
    EXPECT_EQ(none.MakeObject(nullptr, 0), nullptr);
    EXPECT_EQ(registry.GetNumObjects(), 0);

    InventoryItems inventory;
    inventory.AddTokenItem(kGem, 1, 0, 0);
    // MakeObject takes the unit from the stack but does not touch the container: the count drops
    // from 1 to 0 while the empty item keeps its slot. Whoever calls it has to remove the item
    // afterwards.
    cXObject* object = inventory.GetItem(0)->MakeObject(nullptr, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetGUID(), regtest::kVase);
    EXPECT_EQ(object->GetData(41), 1);
    EXPECT_EQ(inventory.CountItems(), 1);
    EXPECT_EQ(inventory.GetItem(0)->GetCount(), 0);
    // A token that makes no object.
    EXPECT_EQ(TokenItem(kWood, 5, 0).MakeObject(nullptr, 0), nullptr);
}

TEST_F(Inventory, OnlyIngredientsAndFishHaveAGrade)
{
    struct Case
    {
        short token;
        int quality;
    };
    for (const Case& c : {Case{kTomato, kQualityPerfect}, Case{kBass, kQualityPerfect}, Case{kWood, kNoQuality},
                          Case{kGem, kNoQuality}})
    {
        // The grade is passed both to the constructor and to the setter. For kinds without grades
        // both are ignored, and the item reports kNoQuality instead of the value given.
        TokenItem item(c.token, 1, kQualityNice);
        item.SetQuality(kQualityPerfect);
        EXPECT_EQ(item.GetQuality(), c.quality) << c.token;
    }
    EXPECT_EQ(TokenItem(kTomato, 1, 0).GetCost(), 12);
    EXPECT_EQ(TokenItem(kWood, 1, 0).GetCost(), 0);
    EXPECT_TRUE(TokenItem(kWood, 1, 0).IsCrafting());
    EXPECT_TRUE(TokenItem(kWood, 1, 0).IsResource());
    EXPECT_TRUE(TokenItem(kPlainDye, 1, 0).IsHidden());
}

TEST_F(Inventory, TokenRowsGiveTheirTextsAndIcons)
{
    const InventoryTokens tomato = InventoryItems::GetTokenFromID(kTomato);
    ELocString text;
    // The getters return whether a text was found and fill in the argument, so the result has to
    // be checked before the key is used.
    ASSERT_TRUE(tomato.GetName(text));
    EXPECT_STREQ(text.GetKey(), "ui:Token_Tomato");
    ASSERT_TRUE(tomato.GetDescription(text));
    EXPECT_STREQ(text.GetKey(), "ui:Token_TomatoDesc");
    // No small icon: the alternative one.
    EXPECT_EQ(tomato.GetSmallShaderSymbol(false), 77u);
    EXPECT_EQ(tomato.GetSmallShaderSymbol(true), 77u);

    // Without a text record: the name of the kind it makes, and the friend icon.
    const InventoryTokens gem = InventoryItems::GetTokenFromID(kGem);
    ASSERT_TRUE(gem.GetName(text));
    EXPECT_STREQ(text.GetKey(), "vase");
    EXPECT_FALSE(gem.GetDescription(text));
    EXPECT_EQ(gem.GetSmallShaderSymbol(false), EResourceManager::CalcId("REL_FRIEND", true));
    EXPECT_FALSE(InventoryItems::GetTokenFromID(kWood).GetName(text));
    // Neither 0 nor 77 names a token. The lookup then returns a row that tests false, so callers
    // can check it like a pointer.
    EXPECT_FALSE(InventoryItems::GetTokenFromID(0));
    EXPECT_FALSE(InventoryItems::GetTokenFromID(77));
    EXPECT_EQ(InventoryItems::GetTokenIDFromGUID(static_cast<int>(regtest::kVase)), kGem);
    // GUID 0 finds no token, although there are tokens that make no object, such as wood.
    EXPECT_EQ(InventoryItems::GetTokenIDFromGUID(0), 0);
    std::vector<ERQRow> rows;
    InventoryItems::GetIngredientTokensByType(rows, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].I16(0), 11);
    EXPECT_EQ(TokenItem(kTomato, 1, 0).GetIngredientToken(), TokenItem::FindIngredientToken(10));
    EXPECT_FALSE(TokenItem(kWood, 1, 0).GetIngredientToken());
}

TEST_F(Inventory, BooksFollowTheirObjectType)
{
    // Whether something is a book depends on its object kind, not on the book table: row 0 names a
    // GUID, but the catalogue has no such kind, so IsABook says no.
    EXPECT_EQ(GetBookGuidFromBookData(GetBookDataFromID(0)), 0xDB08715Cu);
    EXPECT_FALSE(IsABook(0xDB08715Cu));
    EXPECT_EQ(GetBookGuidFromBookData(GetBookDataFromID(1)), 0x2AC2A94Eu);
    EXPECT_TRUE(IsABook(0x2AC2A94Eu));
    EXPECT_TRUE(IsABook(0xA0E59F03u));
    EXPECT_EQ(GetBookGuidFromBookData(GetBookDataFromID(2)), 0xA0E59F03u);
    EXPECT_FALSE(GetBookDataFromID(-1));
}

TEST_F(Inventory, TheJournalHasAWordForEveryThirtyTwoTokens)
{
    EXPECT_EQ(InventoryItems::JournalWordCount(), 2);
    InventoryItems inventory;
    inventory.MarkTokenAsBeingCollected(kLateToken);
    inventory.MarkTokenAsBeingCollected(200);
    // A token's id gives its word and its bit. The late token is 40, so it lands in word 40 / 32 =
    // 1 at bit 40 % 32 = 8. Token 200 would need word 6, beyond the two words held, and is
    // ignored.
    EXPECT_EQ(inventory.GetJournal(), (std::vector<unsigned int>{0u, 1u << 8}));
}

TEST_F(Inventory, LookupsFindTheRightItem)
{
    InventoryItems inventory;
    inventory.AddTokenItem(kTomato, 3, kQualityNice, 0);          // 0
    inventory.AddTokenItem(kTomato, 3, kQualityPerfect, 0);       // 1
    inventory.AddTokenItem(kTomato, 3, kQualityNormal, 0);        // 2
    inventory.AddTokenItem(kBass, 1, kQualityGreat, 0);           // 3
    inventory.AddObjectItem(static_cast<int>(regtest::kLamp), 0); // 4
    inventory.AddClothingItem(kTunic);                            // 5
    inventory.AddObjectItem(0x2AC2A94E, 0);                       // 6: a book
    EXPECT_EQ(inventory.GetNonTokenCount(), 3);
    EXPECT_EQ(inventory.GetTokenItemIndex(kTomato, kAnyQuality), 0);
    EXPECT_EQ(inventory.GetTokenItemIndex(kTomato, kQualityPerfect), 1);
    EXPECT_EQ(inventory.GetTokenItemCount(kTomato, kQualityPerfect), 3);
    EXPECT_EQ(inventory.GetTokenItemCount(99, kAnyQuality), 0);
    // Of the three tomato stacks the perfect one at index 1 is returned, so GetIngredient prefers
    // the best grade. RemoveIngredientTokenItem with the same 0 starts at the other end, as the
    // removals below show.
    EXPECT_EQ(inventory.GetIngredient(10, 0), inventory.GetItem(1));
    EXPECT_EQ(inventory.GetIngredient(11, 0), nullptr);
    EXPECT_EQ(inventory.GetObjectItemIndex(static_cast<int>(regtest::kLamp)), 4);
    // The search starts at index 5 and the lamp sits at 4, so it is not found. Passing the index
    // after the last hit is how further matches can be looked for.
    EXPECT_EQ(inventory.GetObjectItemIndex(static_cast<int>(regtest::kLamp), 5), -1);
    EXPECT_EQ(inventory.GetClothingItemIndex(kTunic), 5);
    EXPECT_EQ(inventory.GetClothingItem(0, 3), inventory.GetItem(5));
    EXPECT_EQ(inventory.GetClothingItem(4, 3), nullptr);
    std::vector<ClothingItem*> clothes;
    inventory.GetChooseableClothingItems(clothes, 3, 2, 8);
    EXPECT_EQ(clothes.size(), 1u);
    // This call empties the vector it is given, since the tunic found just before is gone.
    // GetFishItems and GetBookItems below append instead, and so one vector collects the results
    // of both.
    inventory.GetChooseableClothingItems(clothes, 3, 5, 8);
    EXPECT_TRUE(clothes.empty());
    std::vector<InventoryItem*> found;
    inventory.GetFishItems(found);
    inventory.GetBookItems(found);
    EXPECT_EQ(found, (std::vector<InventoryItem*>{inventory.GetItem(3), inventory.GetItem(6)}));

    // Ingredients go lowest grade first, or best first on request.
    EXPECT_TRUE(inventory.RemoveIngredientTokenItem(kTomato, 3, 0));
    // The normal grade at index 2 was the lowest and held exactly 3 units, so its item is deleted
    // and the fish moves down from 3 to 2. The next call takes one unit from the perfect stack,
    // leaving 2.
    EXPECT_EQ(inventory.GetItem(2)->GetID(), kBass);
    EXPECT_TRUE(inventory.RemoveIngredientTokenItem(kTomato, 1, InventoryItems::kHighestQuality));
    EXPECT_EQ(inventory.GetItem(1)->GetCount(), 2);
    EXPECT_FALSE(inventory.RemoveIngredientTokenItem(kWood, 1, 0));
    EXPECT_EQ(inventory.RemoveTokenItem(kBass, 1, kQualityGreat), 2);
    EXPECT_EQ(inventory.RemoveTokenItem(kBass, 1, kQualityGreat), -1);
    // Indexes shift with each deletion. With the normal tomatoes and the fish gone, the list is
    // nice, perfect, lamp, tunic, book, so the tunic is at 3. Once it is removed the lamp is still
    // at 2.
    EXPECT_EQ(inventory.RemoveClothingItem(kTunic), 3);
    EXPECT_EQ(inventory.RemoveObjectItem(static_cast<int>(regtest::kLamp)), 2);
    EXPECT_EQ(inventory.CountItems(), 3);

    // Kinds of several tiles, and kinds the catalogue does not have, are refused.
    for (unsigned int guid :
         {static_cast<unsigned int>(regtest::kBedMaster), static_cast<unsigned int>(regtest::kBedPart00), 0x4444u})
        EXPECT_EQ(inventory.AddObjectItem(static_cast<int>(guid), 0), InventoryItems::kInvalidIndex) << guid;
}

TEST_F(Inventory, OwnersChooseTheirItem)
{
    cXObject* lamp = Add();
    services.ownership[lamp->GetID()] = {{5, 10}};
    InventoryItems inventory;
    inventory.AddOwnableItem(lamp);
    // Owners are copied when the item is added, so changing the services between the two calls
    // gives two lamps with different owners.
    services.ownership[lamp->GetID()] = {{5, 30}, {6, 2}};
    inventory.AddOwnableItem(lamp);
    const int guid = static_cast<int>(regtest::kLamp);
    // Person 5 has 10 points in the first lamp and 30 in the second, and the item with more points
    // wins. Once that one is removed, the search falls back to the first at index 0.
    EXPECT_EQ(inventory.GetOwnableItemIndex(5, guid), 1);
    EXPECT_EQ(inventory.GetOwnableItemIndex(6, guid), 1);
    EXPECT_EQ(inventory.GetOwnableItemIndex(7, guid), -1);
    EXPECT_EQ(inventory.RemoveOwnableItem(5, guid), 1);
    EXPECT_EQ(inventory.GetOwnableItemIndex(5, guid), 0);
    EXPECT_EQ(inventory.GetItem(0)->GetOwnershipPoints(9), 0);
}

TEST_F(Inventory, HouseholdInventoriesAreFoundThroughTheTown)
{
    FamilyImpl first(1);
    FamilyImpl other(2);
    Neighbor* record = Person(0, kAdultDays);
    record->SetFamily(&other);
    EXPECT_EQ(InventoryItems::GetActiveFamilyInventory(), nullptr);
    // The active household is reached through the selected person's record and that record's
    // family. With no one selected there is no active inventory, so callers must be ready for
    // null.
    services.selectedRecord = record;
    EXPECT_EQ(InventoryItems::GetActiveFamilyInventory(), other.GetFamilyInventory());
    EXPECT_EQ(record->GetFamilyInventory(), other.GetFamilyInventory());
    EXPECT_EQ(InventoryItems::GetInventoryByNeighborID(record->GetID()), other.GetFamilyInventory());
    EXPECT_EQ(InventoryItems::GetInventoryByNeighborID(77), nullptr);
    EXPECT_EQ(InventoryItems::GetInitialFamilyInventory(), nullptr);
    // Constructing the family with number 1 is not enough. The initial household is found only
    // once the town services list it.
    services.families[1] = &first;
    EXPECT_EQ(InventoryItems::GetInitialFamilyInventory(), first.GetFamilyInventory());
    EXPECT_EQ(first.GetFamilyInventory()->GetOwningFamily(), &first);
    EXPECT_EQ(record->GetInventory().GetOwningPerson(), record);
}

// Records -----------------------------------------------------------------

TEST_F(Inventory, RecordBytes)
{
    InventoryItems inventory;
    inventory.AddTokenItem(kTomato, 300, kQualityGreat, 0);
    static_cast<TokenItem*>(inventory.GetItem(0))->SetValue(5);
    inventory.AddClothingItem(kTunic);
    static_cast<ClothingItem*>(inventory.GetItem(1))->SetNeighborID(0x0102);
    // Numbers are stored with the low byte first: 300 is 0x012C and becomes 2C 01 00 00. The first
    // journal word is 2 because adding token 1 set bit 1.
    const Bytes expected = {
        0x02, 0x00,                   // two items
        0x02,                         // a token stack
        0x01, 0x00,                   // token 1
        0x2C, 0x01, 0x00, 0x00,       // 300 units
        0x03, 0x00,                   // grade 3
        0x05, 0x00,                   // value 5
        0x03,                         // clothing
        0x07, 0x00,                   // clothing 7
        0x03, 0x04, 0x00, 0x00, 0x00, // body part, set, style, texture, wear
        0x02, 0x01,                   // for person 0x0102
        0x04, 0x00, 0xDE, 0xC0,       // value
        0x02,                         // species
        0x00,                         // flag
        0x02, 0x00, 0x00, 0x00,       // two journal words
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(Write(inventory, 226), expected);
    InventoryItems back;
    ASSERT_TRUE(Read(back, expected, 226));
    EXPECT_EQ(Write(back, 226), expected);
    EXPECT_EQ(back.GetItem(0)->GetQuality(), kQualityGreat);
    // Instance ids are not part of the record. Loaded items get new ones, so an id must not be
    // kept across a save and a load.
    EXPECT_NE(back.GetItem(0)->GetInstanceID(), inventory.GetItem(0)->GetInstanceID());
}

TEST_F(Inventory, ObjectItemBodyBytes)
{
    const Bytes object = {
        0x00, 0x15, 0x00, 0x00, // GUID 0x1500
        0x02,                   // status text 2
        0x01, 0x00, 0x09, 0x00, // one attribute: 9
        0x00, 0x00,             // no semi attributes
        0x01, 0x00, 0xFE, 0xFF, // one static attribute: -2
        0x02, 0x00,             // two data entries
        0x29, 0x00, 0x78, 0x00, // field 41: 120
        0x08, 0x00, 0x04, 0x00, // field 8: 4
    };
    // After the two-byte item count, each item starts with a byte for its kind: 0 for an object, 1
    // for an ownable one and 4 for a multi-tile one, while 2 and 3 are the token and clothing seen
    // in the test above.
    Bytes bytes = {0x03, 0x00, 0x00}; // three items, an object first
    bytes.insert(bytes.end(), object.begin(), object.end());
    bytes.push_back(0x01); // an ownable one
    bytes.insert(bytes.end(), object.begin(), object.end());
    const Bytes owners = {0x01, 0x00, 0x05, 0x00, 0x1E, 0x00}; // person 5, 30 points
    bytes.insert(bytes.end(), owners.begin(), owners.end());
    const Bytes multi = {
        0x04,                   // a multi-tile item
        0x01, 0x00, 0x00, 0x00, // one tile
        0x01, 0x00, 0x00, 0x00, // at (1, 0)
    };
    bytes.insert(bytes.end(), multi.begin(), multi.end());
    // Each tile's coordinates are followed by a full object body, and the icon symbol comes once,
    // after the last tile.
    bytes.insert(bytes.end(), object.begin(), object.end());
    const Bytes tail = {0x44, 0x33, 0x22, 0x11,  // icon
                        0x00, 0x00, 0x00, 0x00}; // no journal words
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    InventoryItems inventory;
    ASSERT_TRUE(Read(inventory, bytes, 226));
    ASSERT_EQ(inventory.CountItems(), 3);
    const InventoryItem* plain = inventory.GetItem(0);
    EXPECT_EQ(plain->GetGuid(), static_cast<int>(regtest::kVase));
    EXPECT_EQ(plain->GetStatusText(), 2);
    EXPECT_EQ(plain->GetAttribute(0), 9);
    EXPECT_EQ(static_cast<const ObjectItem*>(plain)->GetStaticAttributes(), std::vector<short>{-2});
    EXPECT_EQ(plain->GetCost(), 120);
    EXPECT_EQ(inventory.GetItem(1)->GetOwnershipPoints(5), 30);
    auto* bed = static_cast<MTObjectItem*>(inventory.GetItem(2));
    EXPECT_EQ(bed->GetData(1, 0, 8), 4);
    EXPECT_EQ(bed->GetIconSymbol(), 0x11223344u);
    // The journal is this container's size, zeroed.
    EXPECT_EQ(inventory.GetJournal(), (std::vector<unsigned int>{0, 0}));
    Bytes written = bytes;
    // The input ends with a journal count of 0, but the container writes its own two words. The
    // last four bytes are therefore cut off and replaced by a count of 2 and eight zero bytes.
    written.resize(written.size() - 4);
    const Bytes journal = {0x02, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    written.insert(written.end(), journal.begin(), journal.end());
    EXPECT_EQ(Write(inventory, 226), written);
}

TEST_F(Inventory, EveryKindRoundTripsAtEveryVersionStep)
{
    cXObject* lamp = Add();
    lamp->SetAttr(2, 44);
    // Owners are kept with the highest points first, and person 7 with 0 points is left out, which
    // gives person 6 and then person 5.
    services.ownership[lamp->GetID()] = {{5, 10}, {6, 30}, {7, 0}};
    const short bed = registry.MakeNewOutOfWorldObject(Kind(regtest::kBedMaster), nullptr);
    cXObject* lead = registry.GetXObjectFromID(bed);
    for (cXMTObject* tile = dynamic_cast<cXMTObject*>(lead)->GetFirstMultiTileObject(); tile;
         tile = tile->GetNextMultiTileObject())
        tile->SetData(kFieldUserFlags, 2);

    InventoryItems inventory;
    inventory.AddObjectItem(lamp, 0);
    inventory.AddOwnableItem(lamp);
    inventory.AddObjectItem(lead, 0);
    inventory.AddTokenItem(kBass, 1, kQualityExcellent, 300);
    inventory.AddClothingItem(kTunic);
    auto* ownable = static_cast<OwnableItem*>(inventory.GetItem(1));
    EXPECT_EQ(ownable->GetOwners(), (std::vector<OwnableItem::Owner>{{6, 30}, {5, 10}}));
    EXPECT_EQ(ownable->GetOwnerID(), 6);
    auto* multi = static_cast<MTObjectItem*>(inventory.GetItem(2));
    EXPECT_EQ(multi->GetGuid(), static_cast<int>(regtest::kBedMaster));
    EXPECT_EQ(multi->GetGuid(1, 1), static_cast<int>(regtest::kBedPart11));
    EXPECT_TRUE(multi->HasGuid(static_cast<int>(regtest::kBedMaster)));
    EXPECT_EQ(multi->GetGuid(5, 5), -1);

    // Several of these versions sit on either side of a format change: 121 and 122 for the
    // journal, 134 and 135 for the grade, 187 and 188 for the extra byte.
    for (int version : {121, 122, 134, 135, 143, 187, 188, 219, 220, 222, 226})
    {
        const Bytes bytes = Write(inventory, version);
        InventoryItems back;
        ASSERT_TRUE(Read(back, bytes, version)) << version;
        ASSERT_EQ(back.CountItems(), 5) << version;
        // Old versions drop some values, so the loaded items may differ from the originals.
        // Writing them again at the same version must still give identical bytes.
        EXPECT_EQ(Write(back, version), bytes) << version;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(back.GetItem(i)->GetItemType(), inventory.GetItem(i)->GetItemType()) << version;
        EXPECT_EQ(back.GetItem(3)->GetQuality(), version >= 135 ? kQualityExcellent : kQualityNormal) << version;
    }
}

TEST_F(Inventory, OlderRecordsHoldAnExtraByteAndNoJournal)
{
    InventoryItems inventory;
    inventory.AddTokenItem(kWood, 7, 0, 0);
    inventory.MarkTokenAsBeingCollected(kLateToken);
    struct Case
    {
        int version;
        Bytes bytes;
    };
    // The zero at offset 2, between the item count and the kind, is the extra byte, and it is gone
    // from 188 on. Version 121 stores the 7 units in two bytes and ends there. The later records
    // go on to two journal words, where wood as token 3 gives 0x08.
    const Case cases[] = {
        {121, {0x01, 0x00, 0x00, 0x02, 0x03, 0x00, 0x07, 0x00}},
        {187, {0x01, 0x00, 0x00, 0x02, 0x03, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x02, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {188, {0x01, 0x00, 0x02, 0x03, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
               0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Write(inventory, c.version), c.bytes) << c.version;
        InventoryItems back;
        // This mark is not in the stored journal. It survives version 121 and is wiped from 122
        // on, which shows that a stored journal replaces the held one rather than being merged
        // into it.
        back.MarkTokenAsBeingCollected(kBass);
        ASSERT_TRUE(Read(back, c.bytes, c.version)) << c.version;
        EXPECT_EQ(back.GetItem(0)->GetCount(), 7);
        // Without a journal the one held stays.
        EXPECT_EQ(back.IsTokenCollected(kBass), c.version < 122) << c.version;
        EXPECT_EQ(back.IsTokenCollected(kLateToken), c.version >= 122) << c.version;
    }
}

TEST_F(Inventory, JournalsOfAnotherSizeAreZeroedAndCut)
{
    struct Case
    {
        Bytes journal;
        std::vector<unsigned int> words;
    };
    // A single stored word of 6 fills the first place and leaves the second at zero. Of three
    // stored words the third is read but dropped; skipping its bytes unread would leave the stream
    // out of step for what follows.
    const Case cases[] = {
        {{0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00}, {6, 0}},
        {{0x03, 0x00, 0x00, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, {1, 2}},
        {{0x00, 0x00, 0x00, 0x00}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        Bytes bytes = {0x00, 0x00};
        bytes.insert(bytes.end(), c.journal.begin(), c.journal.end());
        InventoryItems back;
        // Token 33 sets bit 1 of the second word. Expecting 0 there in the first case proves that
        // words missing from the record are cleared and do not keep their old marks.
        back.MarkTokenAsBeingCollected(33);
        ASSERT_TRUE(Read(back, bytes, 226));
        EXPECT_EQ(back.GetJournal(), c.words);
    }
}

TEST_F(Inventory, CompactDataOnlyForSeventyOneEntriesFrom222)
{
    cXObject* lamp = Add();
    lamp->SetData(3, 0x0B0A);
    ObjectItem full(lamp);
    ObjectItem partial(lamp);
    // Of the 74 fields from 0 to 73, 71 are in use. Only when all of them are present can their
    // indexes be left out, because a value's place then tells its field.
    ASSERT_EQ(full.GetDataEntries().size(), 71u);
    // Seventy entries: drop the last used field.
    ObjectItem seventy;
    for (const ObjectItem::DataEntry& entry : full.GetDataEntries())
        if (entry.first != 73)
            seventy.SetData(entry.first, entry.second);
    ASSERT_EQ(seventy.GetDataEntries().size(), 70u);

    const Bytes compact = Write(full, 222);
    const Bytes indexed = Write(full, 221);
    const Bytes indexed70 = Write(seventy, 222);
    // The head: GUID, status, three empty attribute lists but the 8 plain ones.
    const std::size_t head = 4 + 1 + 2 + 8 * 2 + 2 + 2;
    // The head is 27 bytes. The compact form adds a two-byte count and 71 values of two bytes, 171
    // in all, while the indexed form needs four bytes per entry and comes to 313.
    EXPECT_EQ(compact.size(), head + 2 + 71 * 2);
    EXPECT_EQ(indexed.size(), head + 2 + 71 * 4);
    // Built entry by entry: no attributes at all.
    EXPECT_EQ(indexed70.size(), 4 + 1 + 2 + 2 + 2 + 2 + 70 * 4);
    // Field 3 is the third used field (0, 1, 2, 3): its value follows two
    // before it in the compact block, after its index in the other.
    EXPECT_EQ(compact[head + 2 + 3 * 2], 0x0A);
    EXPECT_EQ(compact[head + 2 + 3 * 2 + 1], 0x0B);
    EXPECT_EQ(indexed[head + 2 + 3 * 4], 0x03);
    EXPECT_EQ(indexed[head + 2 + 3 * 4 + 2], 0x0A);

    for (const auto& [bytes, version] : {std::pair{compact, 222}, std::pair{indexed, 221}, std::pair{indexed70, 222}})
    {
        ObjectItem back;
        ASSERT_TRUE(Read(back, bytes, version));
        EXPECT_EQ(back.GetData(3), 0x0B0A);
        EXPECT_EQ(Write(back, version), bytes);
    }
}

TEST_F(Inventory, OlderObjectBodiesEndAfterTheDroppedValues)
{
    ObjectItem item(Kind(regtest::kVase));
    struct Case
    {
        int version;
        std::size_t tail; // bytes after the attributes
    };
    // Before the tail a body takes 4 + 1 + 2 + 3 * 2 = 13 bytes, so the sizes are 14 at version
    // 108, 18 at 109 and 112, and 19 at 113 and 142. The tail must still be consumed on reading,
    // or a following item would start at the wrong byte.
    for (const Case& c : {Case{108, 1}, Case{109, 5}, Case{112, 5}, Case{113, 6}, Case{142, 6}})
    {
        const Bytes bytes = Write(item, c.version);
        EXPECT_EQ(bytes.size(), 4 + 1 + 2 + 3 * 2 + c.tail) << c.version;
        ObjectItem back;
        EXPECT_TRUE(Read(back, bytes, c.version)) << c.version;
        EXPECT_EQ(back.GetNumAttributes(), 3);
        EXPECT_EQ(back.GetNumSemiAttributes(), 0);
    }
}

TEST_F(Inventory, DamagedRecordsAddNothing)
{
    InventoryItems inventory;
    inventory.AddTokenItem(kWood, 7, 0, 0);
    inventory.AddObjectItem(static_cast<int>(regtest::kVase), 0);
    const Bytes good = Write(inventory, 226);
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    Bytes badKind = good;
    // Offset 2 is the kind of the first item, right after the two-byte count. The kinds end at 4,
    // so 5 is the first unknown one.
    badKind[2] = 5;
    Bytes negative = {0xFF, 0xFF};
    // One object with three empty attribute lists, and then FF FF, a signed -1, in the place of
    // the data entry count.
    Bytes entries = {0x01, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF};
    // The cut falls inside the journal, after both items were complete. Nothing may be added even
    // so, which means loaded items must not reach the container before the whole record has been
    // read.
    Bytes truncated(good.begin(), good.end() - 3);
    for (Case c : {Case{"kind 5", badKind}, Case{"-1 items", negative}, Case{"-1 attributes", entries},
                   Case{"truncated", truncated}})
    {
        InventoryItems back;
        // The container holds a gem before the read. It has to be the only item afterwards, so a
        // failed load neither adds to the container nor empties it.
        back.AddTokenItem(kGem, 2, 0, 0);
        ReconBuffer reader(c.bytes.data(), static_cast<int>(c.bytes.size()), ReconBuffer::kRead);
        back.DoStream(&reader, 226);
        EXPECT_TRUE(reader.Failed()) << c.name;
        EXPECT_NE(std::string(reader.GetReason().GetText()), "") << c.name;
        EXPECT_EQ(back.CountItems(), 1) << c.name;
    }
}

TEST_F(Inventory, StoredDataEntriesOutsideTheObjectDataAreDropped)
{
    // GUID, status, no attributes or semi or static attributes, three
    // entries: -1, 74 and 5.
    const Bytes bytes = {0x00, 0x11, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00,
                         0xFF, 0xFF, 0x01, 0x00, 0x4A, 0x00, 0x02, 0x00, 0x05, 0x00, 0x03, 0x00};
    ObjectItem item;
    ASSERT_TRUE(Read(item, bytes, 226));
    EXPECT_EQ(item.GetDataEntries(), (std::vector<ObjectItem::DataEntry>{{5, 3}}));
    EXPECT_EQ(item.GetGuid(), static_cast<int>(regtest::kLamp));
    // The status byte 0xFF is read as a signed value.
    EXPECT_EQ(item.GetStatusText(), -1);
}

TEST_F(Inventory, ItemsComeBackAsObjects)
{
    cXObject* lamp = Add();
    lamp->SetData(41, 77);
    lamp->SetAttr(0, 5);
    services.ownership[lamp->GetID()] = {{9, 4}};
    ObjectItem plain(lamp);
    cXObject* made = plain.MakeObject(nullptr, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, lamp);
    EXPECT_EQ(made->GetData(41), 77);
    EXPECT_EQ(made->GetAttr(0), 5);
    // Field 11 holds the object's own id. It must be set for the new object and not restored from
    // the stored data, or the copy would point at the lamp it came from.
    EXPECT_EQ(made->GetData(11), made->GetID());

    OwnableItem item(lamp);
    cXObject* owned = item.MakeObject(nullptr, 0);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->GetData(41), 77);
    // Owners are written on applying and again after making.
    EXPECT_EQ(services.written,
              (std::vector<std::tuple<short, short, short>>{{owned->GetID(), 9, 4}, {owned->GetID(), 9, 4}}));

    const short bed = registry.MakeNewOutOfWorldObject(Kind(regtest::kBedMaster), nullptr);
    auto* lead = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(bed));
    for (cXMTObject* tile = lead->GetFirstMultiTileObject(); tile; tile = tile->GetNextMultiTileObject())
        tile->SetData(41, static_cast<short>(tile->GetGUID() & 0xFF));
    MTObjectItem bedItem(lead);
    auto* copy = dynamic_cast<cXMTObject*>(bedItem.MakeObject(nullptr, 0));
    ASSERT_NE(copy, nullptr);
    for (cXMTObject* tile = copy->GetFirstMultiTileObject(); tile; tile = tile->GetNextMultiTileObject())
    {
        EXPECT_EQ(tile->GetData(41), static_cast<short>(tile->GetGUID() & 0xFF));
        EXPECT_EQ(tile->GetData(11), tile->GetID());
    }
}

TEST_F(Inventory, ObjectsCarryAnInventoryTheirRecordStreams)
{
    TownObjectServices town;
    // The services have to be set before the lamp is made, and the lamp then has an inventory of
    // its own with 100 places.
    SetObjectTownServices(&town);
    cXObject* lamp = Add();
    ASSERT_NE(lamp->GetInventory(), nullptr);
    EXPECT_EQ(lamp->GetInventory()->GetMaxItems(), 100);
    lamp->GetInventory()->AddTokenItem(kWood, 4, 0, 0);
    // 64 bytes are plenty: the item count takes 2, the token stack 11 and the journal with its
    // count 12, 25 in all. The vector is cut to the written length before reading, because Read
    // refuses leftover bytes.
    Bytes bytes(64);
    ReconBuffer writer(bytes.data(), 64, ReconBuffer::kWrite);
    GetObjectTownServices().ReconInventory(lamp->GetInventory(), &writer, 226);
    bytes.resize(static_cast<std::size_t>(writer.GetPosition()));
    InventoryItems back;
    EXPECT_TRUE(Read(back, bytes, 226));
    EXPECT_EQ(back.GetItem(0)->GetCount(), 4);
    registry.KillObject(lamp->GetID());
    // The services object is a local, so the global pointer to it is cleared before it goes out of
    // scope, after the lamp has been handed to KillObject.
    SetObjectTownServices(nullptr);
}

TEST_F(Inventory, TransfersMoveOneUnitAsAnObject)
{
    InventoryItems from;
    InventoryItems to;
    from.AddObjectItem(Add(), 0);
    // Made from the kind alone, the object cannot be picked up.
    from.AddObjectItem(static_cast<int>(regtest::kLamp), 0);
    const short id = from.GetItem(0)->GetInstanceID();
    const short refused = from.GetItem(1)->GetInstanceID();
    // An id that is not in the source container gives -1, and neither container changes.
    EXPECT_EQ(DoInventoryTransfer(&to, &from, static_cast<short>(id + 1000)), -1);
    EXPECT_EQ(DoInventoryTransfer(&to, &from, id), 0);
    EXPECT_EQ(from.CountItems(), 1);
    EXPECT_EQ(to.GetItem(0)->GetGuid(), static_cast<int>(regtest::kLamp));
    // The item travels as an object: one is made from it, the target picks that up, and the object
    // is then queued for deletion.
    EXPECT_EQ(registry.GetKillQueue().size(), 1u);
    // A refused arrival keeps the item where it was.
    EXPECT_EQ(DoInventoryTransfer(&to, &from, refused), -1);
    EXPECT_EQ(from.CountItems(), 1);
    EXPECT_EQ(to.CountItems(), 1);
    // A refused transfer makes a temporary object too, so the queue grows to 2. The source item
    // may be removed only after the target has accepted, or a refusal would lose it.
    EXPECT_EQ(registry.GetKillQueue().size(), 2u);
}

TEST_F(Inventory, BooksAndCompositionsComeFromTheirTables)
{
    Neighbor* record = Person(0, kAdultDays);
    // The three refusals have different causes, an id without a row, a missing person and an
    // unavailable kind, and all come back as -1.
    EXPECT_EQ(AddBookToTavInventory(record, 7), -1);
    EXPECT_EQ(AddBookToTavInventory(nullptr, 1), -1);
    // Row 0 names a book kind the catalogue does not have.
    EXPECT_EQ(AddBookToTavInventory(record, 0), -1);
    ASSERT_EQ(AddBookToTavInventory(record, 1), 0);
    const InventoryItem* book = record->GetInventory().GetItem(0);
    EXPECT_TRUE(book->IsBook());
    const short attributes[6] = {1, 4, 5, 3, 6, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(book->GetAttribute(i), attributes[i]) << i;
    EXPECT_EQ(book->GetCost(), 250);

    struct Case
    {
        int level;
        std::set<int> known;
        int composition;
    };
    // Level 1 gives composition 3, while level 4 offers 2 first and moves on to 3 once 2 is known.
    // When the level allows nothing, or what it allows is already known, the answer is -1.
    for (const Case& c : {Case{0, {}, -1}, Case{1, {}, 3}, Case{4, {}, 2}, Case{4, {2}, 3}, Case{4, {2, 3}, -1}})
    {
        services.musicLevel = c.level;
        services.known = c.known;
        EXPECT_EQ(GetUnlearnedComposition(record), c.composition) << c.level;
    }
}

} // namespace
