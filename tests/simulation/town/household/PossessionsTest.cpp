// Recipes, books and the moves of items between inventories; the recipe
// ingredient helpers; the cooking, inventory and ownership primitives.
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/primitives/HouseholdPrimitiveParams.h"
#include "simulation/town/household/InventoryTables.h"
#include "simulation/town/services/LifeServices.h"
#include "tests/simulation/town/PossessionsFixture.h"

#include <gtest/gtest.h>

namespace possessiontest
{
namespace
{

// The primitive tests pack a parameter block, set the temps and the frame's stack object, then
// hand the block to Run under one of these opcodes. Run answers 1 or 0 for the two outcomes of a
// command and -1 for an error, whose number is then read with GetError. Primitives also write
// results into the temps, and some into the stack object, so state left by one run is input to the
// next unless a test sets it again.
constexpr short kCookingOpcode = 76;
constexpr short kInventoryOpcode = 70;
constexpr short kOwnershipOpcode = 82;
// Heard once per newly added recipe, with the recipe id as its value; the all-recipes wish follows
// it when the addition completes the set.
constexpr unsigned short kLearnedRecipe = 0x4CF2;
constexpr unsigned short kLearnedAllRecipes = 0x4107;

// Keeps the order and the number of the wishes, so one comparison catches a missing, repeated or
// swapped notification. Values are dropped and have to be checked on the Wish itself.
std::vector<unsigned short> Ids(const std::vector<Wish>& heard)
{
    std::vector<unsigned short> ids;
    for (const Wish& w : heard)
        ids.push_back(w.id);
    return ids;
}

// Possessions -----------------------------------------------------------------

TEST_F(Possessions, RecipesNotifyOnlyWhatIsNewAndTheLastOne)
{
    // The six are the salad, sandwich, feast, truffled and the two bad rows. Rows that
    // GetRecipeData refuses still count here, so knowing all recipes requires their ids too.
    EXPECT_EQ(Neighbor::GetMaxNumberOfRecipe(), 6);
    cook->AddRecipe(kSalad);
    // Adding a known recipe is silent: two calls leave one wish.
    cook->AddRecipe(kSalad);
    EXPECT_EQ(Ids(wishes.heard), (std::vector<unsigned short>{kLearnedRecipe}));
    EXPECT_EQ(wishes.heard[0].value, kSalad);

    for (short id : {kSandwich, kFeast, kBadRef, kBadOffset})
        cook->AddRecipe(id);
    // Five of the six recipes are known by now. Clearing here leaves only what the sixth addition
    // sends, its own wish first and the completion wish second.
    wishes.heard.clear();
    cook->AddRecipe(kTruffled);
    EXPECT_EQ(Ids(wishes.heard), (std::vector<unsigned short>{kLearnedRecipe, kLearnedAllRecipes}));
    EXPECT_TRUE(cook->HasLearnedAllRecipes());
    cook->RemoveRecipe(kFeast);
    EXPECT_FALSE(cook->HasRecipe(kFeast));
}

TEST_F(Possessions, RecipesLearnedBySkillAndTaughtToOthers)
{
    // The level comes from the fixture's town and not from the neighbor, so setting it here
    // changes what the next call sees.
    town.cookingLevel = 2;
    cook->UpdateRecipeKnowledge();
    // The salad needs level 0, the sandwich 3; the others do not learn alone.
    EXPECT_EQ(cook->mKnownRecipes, (std::vector<short>{kSalad}));
    town.cookingLevel = 3;
    cook->UpdateRecipeKnowledge();
    // The second update appends the sandwich and does not enter the salad again, so repeated
    // updates are harmless to the list.
    EXPECT_EQ(cook->mKnownRecipes, (std::vector<short>{kSalad, kSandwich}));

    Neighbor* pupil = Person(1);
    short id = 0;
    // The cook keeps the sandwich learned at level 3; lowering the level afterwards removes no
    // knowledge but does affect what can be taught.
    town.cookingLevel = 0;
    pupil->AddRecipe(kSalad);
    EXPECT_FALSE(cook->GetRecipeForOtherTavToLearn(pupil, id)) << "the sandwich wants level 3";
    town.cookingLevel = 3;
    EXPECT_TRUE(cook->GetRecipeForOtherTavToLearn(pupil, id));
    // The cook knows the salad and the sandwich and the pupil already has the salad, which leaves
    // the sandwich as the one recipe to pass on.
    EXPECT_EQ(id, kSandwich);
}

TEST_F(Possessions, TheLastSkillBookTellsTheTownProgressionAndEveryLaterRead)
{
    EXPECT_EQ(Neighbor::GetNbSkillBookAvailable(), 2);
    // One of two books read is not enough, so no event is sent yet.
    cook->SetReadOnce(0);
    EXPECT_TRUE(town.townEvents.empty());
    cook->SetReadOnce(1);
    EXPECT_EQ(town.townEvents, (std::vector<int>{3}));
    // Book 2 goes beyond the available count and book 0 is a repeat, yet both send event 3 again.
    // The notification has no once-only guard, so whoever receives it must accept repeats.
    cook->SetReadOnce(2);
    cook->SetReadOnce(0);
    EXPECT_EQ(town.townEvents, (std::vector<int>{3, 3, 3}));
    EXPECT_TRUE(cook->HasReadOnce(2));
    // A book with no stored progress reads as 0; setting it creates the entry.
    EXPECT_EQ(cook->GetBookProgress(9), 0);
    cook->SetBookProgress(9, 40);
    EXPECT_EQ(cook->GetBookProgress(9), 40);
}

TEST_F(Possessions, TakingFromTheFridgeMakesNoUnitsOutOfNothing)
{
    Fridge().AddTokenItem(kTomatoToken, 2, kQualityNice, 0);
    // One unit moves: the fridge stack goes from 2 to 1 and the hand from 0 to 1, so the total
    // stays 2.
    EXPECT_TRUE(cook->TakeOutIngredientFromFridge(kTomatoToken, 1, kQualityNice));
    EXPECT_EQ(Units(Own(), kTomatoToken), 1);
    EXPECT_EQ(Units(Fridge(), kTomatoToken), 1);

    // Bread the fridge does not hold stays out of the hand.
    EXPECT_FALSE(cook->TakeOutIngredientFromFridge(kBreadToken, 1, kQualityNormal));
    EXPECT_EQ(Units(Own(), kBreadToken), 0);

    // A full hand changes nothing.
    Own().SetMaxItems(Own().CountItems());
    EXPECT_FALSE(cook->TakeOutIngredientFromFridge(kCheeseToken, 1, kQualityNormal));
    EXPECT_EQ(Units(Fridge(), kTomatoToken), 1);
    // CountItems counts stacks while Units counts what is in them; the limit set above is on
    // stacks.
    EXPECT_EQ(Own().CountItems(), 1);
}

TEST_F(Possessions, PuttingIntoTheFridgeAndBuying)
{
    // AddTokenItem returns the index of the stack, which GetItem needs below. The stack keeps one
    // unit after the first move, so the index remains good for the second call.
    const int at = Own().AddTokenItem(kTomatoToken, 2, kQualityNormal, 0);
    EXPECT_TRUE(cook->PutIngredientIntoFridge(Own().GetItem(at), kTomatoToken, kQualityNormal));
    EXPECT_EQ(Units(Own(), kTomatoToken), 1);
    EXPECT_EQ(Units(Fridge(), kTomatoToken), 1);
    // Capping the fridge at its present number of stacks leaves no room for a new kind. Cheese
    // would need its own stack, so the put fails and the hand must keep its unit.
    Fridge().SetMaxItems(Fridge().CountItems());
    EXPECT_FALSE(cook->PutIngredientIntoFridge(Own().GetItem(at), kCheeseToken, kQualityNormal));
    EXPECT_EQ(Units(Own(), kTomatoToken), 1);

    // The chili belongs to career 4.
    const ERQRow chili = TokenItem::FindIngredientToken(14);
    ASSERT_TRUE(chili);
    wishes.heard.clear();
    // Three units arrive under token 8, while the wish carries 14, the id used for the lookup. The
    // token id and the ingredient id are different numbers and must not be interchanged.
    EXPECT_TRUE(cook->BuyIngredient(chili, 3, 7, kQualityGreat));
    EXPECT_EQ(Units(Own(), 8), 3);
    // The general purchase wish comes first and the career one second; the next check relies on
    // that order by reading index 1.
    EXPECT_EQ(Ids(wishes.heard), (std::vector<unsigned short>{0xA32A, 0xB35B}));
    EXPECT_EQ(wishes.heard[1].value, 14);
}

TEST_F(Possessions, BuyingABookNotifiesByItsKind)
{
    const ERQTable<> books = InventoryTable(kBooksDataTable, kBooksDataRowSize);
    wishes.heard.clear();
    EXPECT_TRUE(cook->BuyBook(books[0], 75));
    ASSERT_EQ(Own().CountItems(), 1);
    // The second argument of BuyBook ends up in data field 41 of the new item.
    EXPECT_EQ(Own().GetItem(0)->GetData(41), 75);
    EXPECT_EQ(Ids(wishes.heard), (std::vector<unsigned short>{0x6C37, 0x8DFB}));
    EXPECT_EQ(wishes.heard[1].value, 7) << "byte 10 plus one";
    wishes.heard.clear();
    EXPECT_TRUE(cook->BuyBook(books[1], 75));
    // The first wish is the same for both books; only the second changes with the row, which is
    // what tells the kinds apart.
    EXPECT_EQ(Ids(wishes.heard), (std::vector<unsigned short>{0x6C37, 0x228A}));
    Own().SetMaxItems(Own().CountItems());
    EXPECT_FALSE(cook->BuyBook(books[2], 75)) << "a full hand";
}

TEST_F(Possessions, PossessingACategoryOnThePersonsLot)
{
    cXObject* lamp = Add(regtest::kLamp);
    // A match needs an object whose data field 59 equals the category and whose lot id equals the
    // person's. Both are put on lot 4 and placed on level 1 before asking.
    person->SetData(kFieldLotID, 4);
    lamp->SetData(kFieldLotID, 4);
    lamp->SetData(59, 12);
    lamp->SetLocation(FTilePt{48, 48}, 1);
    person->SetLocation(FTilePt{64, 64}, 1);
    EXPECT_TRUE(cook->PossessObjectCategory(12));
    EXPECT_FALSE(cook->PossessObjectCategory(13));
    // Only the lot id changes, so the category still matches and the refusal can come from nothing
    // but the lot.
    lamp->SetData(kFieldLotID, 5);
    EXPECT_FALSE(cook->PossessObjectCategory(12)) << "another lot";
}

TEST_F(Possessions, StartingToSwimTellsTheWishesAndTheEvents)
{
    // Records each event with the object it concerns, in call order, so the test can check both
    // the event number and that the swimmer itself was passed.
    struct Events : LifeServices
    {
        void NotifyEvent(int id, cXObject* object) override { heard.emplace_back(id, object); }
        std::vector<std::pair<int, cXObject*>> heard;
    } events;
    SetLifeServices(&events);
    wishes.heard.clear();
    cook->OnStartSwimming();
    // The service is a local of this test, so the global pointer must be cleared before the scope
    // ends or later tests would call through a dangling pointer.
    SetLifeServices(nullptr);
    EXPECT_EQ(Ids(wishes.heard), (std::vector<unsigned short>{0x506B}));
    EXPECT_EQ(events.heard, (std::vector<std::pair<int, cXObject*>>{{194, person}}));
}

TEST_F(Possessions, APutIntoABookshelfThatFailsSaysSo)
{
    // Id 999 names no object here; the second call passes a real object with an unknown book, so
    // the two failures have different causes.
    EXPECT_FALSE(cook->PutBookIntoBookshelf(999, 1));
    cXObject* shelf = Add(regtest::kLamp);
    EXPECT_FALSE(cook->PutBookIntoBookshelf(shelf->GetID(), 12345)) << "no such book";
}

// Recipe ingredient helpers --------------------------------------------------------

TEST_F(Possessions, ARecipeWithEverySlotStockedCostsNothingAndLeavesTheStock)
{
    // The feast's three slots are each stocked in a different inventory, so a zero price shows
    // that the hand, the pantry and the fridge are all searched.
    Own().AddTokenItem(kTomatoToken, 2, kQualityNormal, 0);
    Pantry().AddTokenItem(kBreadToken, 1, kQualityNormal, 0);
    Fridge().AddTokenItem(kCheeseToken, 1, kQualityNice, 0);
    const ERQRow feast = Neighbor::GetRecipeData(kFeast);
    ASSERT_TRUE(feast);
    EXPECT_EQ(me->CostOfRecipe(cook, feast), 0);
    EXPECT_EQ(Units(Own(), kTomatoToken), 2);
    EXPECT_EQ(Units(Pantry(), kBreadToken), 1);
    EXPECT_EQ(Units(Fridge(), kCheeseToken), 1);
    // Unit counts alone would not reveal a stack that came back at another grade, so the quality
    // is compared too.
    EXPECT_EQ(Fridge().GetItem(0)->GetQuality(), kQualityNice);
}

TEST_F(Possessions, RecipesArePricedForWhatIsMissing)
{
    struct Case
    {
        const char* name;
        short recipe;
        int tomatoes;
        int cost;
    };
    // A unit serves one slot only: with one tomato, the sandwich's first slot uses it and the
    // second costs kTomatoPrice. An empty salad adds the tomato and the cheapest grain. Truffled
    // yields 0 because its missing ingredient is never a candidate, so a price of 0 does not prove
    // that everything is in stock.
    const Case cases[] = {
        {"two slots, one tomato: the second is bought", kSandwich, 1, kTomatoPrice},
        {"two slots, two tomatoes", kSandwich, 2, 0},
        {"no grain: the cheapest grain, cheese, is priced", kSalad, 1, kCheesePrice},
        {"nothing stocked", kSalad, 0, kTomatoPrice + kCheesePrice},
        {"only an ingredient at 9999 or more: never chosen", kTruffled, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Own().Clear();
        // The zero rows add nothing at all, which keeps a stack of zero units out of the
        // inventory.
        if (c.tomatoes)
            Own().AddTokenItem(kTomatoToken, c.tomatoes, kQualityNormal, 0);
        EXPECT_EQ(me->CostOfRecipe(cook, Neighbor::GetRecipeData(c.recipe)), c.cost);
        // Pricing must leave the stock as it was even when the recipe is only partly covered.
        EXPECT_EQ(Units(Own(), kTomatoToken), c.tomatoes);
    }
}

TEST_F(Possessions, ARecipeRowWhoseReferencesLeaveTheirTablesIsUnusable)
{
    // A refused row comes back as an empty ERQRow that tests false, so callers must check it
    // before reading any field.
    EXPECT_FALSE(Neighbor::GetRecipeData(kBadRef));
    EXPECT_FALSE(Neighbor::GetRecipeData(kBadOffset));
    EXPECT_TRUE(Neighbor::GetRecipeData(kSalad));
}

TEST_F(Possessions, CookingTakesFromTheInventoriesInTheChosenOrder)
{
    struct Case
    {
        int choice;
        int ownLeft, pantryLeft, fridgeLeft;
        short quality;
    };
    // Each store holds one tomato of its own grade, so the grade reveals the source. Choice 0
    // takes from the hand, 1 from the pantry and 2 from the fridge, and exactly one of the three
    // counts drops to 0.
    const Case cases[] = {
        {0, 0, 1, 1, kQualityNice},
        {1, 1, 0, 1, kQualityVeryNice},
        {2, 1, 1, 0, kQualityGreat},
    };
    cook->AddRecipe(kSalad);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.choice);
        Own().Clear();
        Pantry().Clear();
        Fridge().Clear();
        Own().AddTokenItem(kTomatoToken, 1, kQualityNice, 0);
        Pantry().AddTokenItem(kTomatoToken, 1, kQualityVeryNice, 0);
        Fridge().AddTokenItem(kTomatoToken, 1, kQualityGreat, 0);
        // The grain is only in the fridge, so choices 0 and 1 also show that a slot missing from
        // the preferred store is filled from another one.
        Fridge().AddTokenItem(kBreadToken, 1, kQualityNormal, 0);
        EXPECT_EQ(Run(kCookingOpcode, Cooking(0, 0, RecipeBits(kSalad, c.choice))), 1);
        EXPECT_EQ(Units(Own(), kTomatoToken), c.ownLeft);
        EXPECT_EQ(Units(Pantry(), kTomatoToken), c.pantryLeft);
        EXPECT_EQ(Units(Fridge(), kTomatoToken), c.fridgeLeft);
        // Temp 0 receives the grade of the tomato although the bread is of normal quality. Temp 4
        // is the money still needed, 0 when every slot was filled.
        EXPECT_EQ(me->GetTemp(0), c.quality);
        EXPECT_EQ(me->GetTemp(4), 0);
    }
}

TEST_F(Possessions, CookingWithMissingIngredientsKeepsOrPutsBackByTheFunds)
{
    cook->AddRecipe(kSalad);
    Fridge().AddTokenItem(kTomatoToken, 1, kQualityNormal, 0);
    // The grain is missing: cheese is priced.
    EXPECT_EQ(Run(kCookingOpcode, Cooking(0, 0, RecipeBits(kSalad, 2))), 0);
    // An answer of 0 together with a price in temp 4 means the dish can be completed by paying.
    // The tomato is therefore already used up.
    EXPECT_EQ(me->GetTemp(4), kCheesePrice);
    EXPECT_EQ(Units(Fridge(), kTomatoToken), 0) << "what was found stays taken";

    Fridge().AddTokenItem(kTomatoToken, 1, kQualityNormal, 0);
    // One unit of money short of the cheese price. Temp 4 turns to -1 and the tomato goes back, so
    // a caller must read temp 4 to tell this 0 from the affordable one.
    family.SetFunds(kCheesePrice - 1, nullptr);
    EXPECT_EQ(Run(kCookingOpcode, Cooking(0, 0, RecipeBits(kSalad, 2))), 0);
    EXPECT_EQ(me->GetTemp(4), -1);
    EXPECT_EQ(Units(Fridge(), kTomatoToken), 1) << "put back";
}

// The cooking primitive ------------------------------------------------------------

TEST_F(Possessions, CookingCommandsOnTemps)
{
    struct Case
    {
        short in;
        short out;
    };
    // Command 12 lowers 3, 4 and 5 by one and turns the neighbors 2 and 6 into -1. A value out of
    // range still answers 1, so the failure shows only in temp 0.
    for (const Case& c : {Case{3, 2}, Case{4, 3}, Case{5, 4}, Case{6, -1}, Case{2, -1}})
    {
        me->SetTemp(0, c.in);
        EXPECT_EQ(Run(kCookingOpcode, Cooking(12, 0, 0)), 1);
        EXPECT_EQ(me->GetTemp(0), c.out) << c.in;
    }
    EXPECT_EQ(Run(kCookingOpcode, Cooking(11, 0, RecipeBits(kSalad))), 1);
    EXPECT_EQ(me->GetTemp(0), 2);
    EXPECT_EQ(Run(kCookingOpcode, Cooking(9, 0, RecipeBits(kSalad))), 1);
    EXPECT_EQ(me->GetTemp(0), 3);
    EXPECT_EQ(me->GetTemp(1), 4);
    // Command 10 gives its verdict through the answer and not through a temp: 1 for the sandwich,
    // 0 for the salad.
    EXPECT_EQ(Run(kCookingOpcode, Cooking(10, 0, RecipeBits(kSandwich))), 1);
    EXPECT_EQ(Run(kCookingOpcode, Cooking(10, 0, RecipeBits(kSalad))), 0);
    // Command 13 is one past the last command exercised here and is refused with error 119.
    EXPECT_EQ(Run(kCookingOpcode, Cooking(13, 0, 0)), -1);
    EXPECT_EQ(me->GetError(), 119);
}

TEST_F(Possessions, AnUnknownSpecialRecipeIsAnErrorEvenWithoutAStackObject)
{
    // Clearing the stack object separates the two checks. Command 10 reports the unknown recipe,
    // 120, without needing a person, while command 1 with a valid recipe gets as far as the absent
    // stack object, 21.
    frame->stackObject = 0;
    EXPECT_EQ(Run(kCookingOpcode, Cooking(10, 0, RecipeBits(40))), -1);
    EXPECT_EQ(me->GetError(), 120);
    EXPECT_EQ(Run(kCookingOpcode, Cooking(1, 0, RecipeBits(kSalad))), -1);
    EXPECT_EQ(me->GetError(), 21);
}

TEST_F(Possessions, CookedFoodIsAddedAtTheBlocksQualityAndRemovedWhole)
{
    // A quality field of 5 is grade 1; so is temp 1 = 5 through the flag.
    constexpr unsigned int kQualityFive = 5u << 24;
    // The count sits in the upper four bits of the flags byte, so 2 << 4 adds two units. The
    // quality field starts at bit 24 and is stored with 4 added, hence 5 gives 5 - 4 = 1.
    EXPECT_EQ(Run(kCookingOpcode, Cooking(6, 2 << 4, RecipeBits(kSalad) | kQualityFive)), 1);
    ASSERT_EQ(Own().CountItems(), 1);
    EXPECT_EQ(Own().GetItem(0)->GetQuality(), kQualityNice);
    EXPECT_EQ(Own().GetItem(0)->GetCount(), 2);
    Own().Clear();
    me->SetTemp(1, 5);
    // Flag 0x2 takes the quality from temp 1 and ignores the field. The field holds 9, which would
    // give grade 5, so grade 1 can only have come from the temp.
    EXPECT_EQ(Run(kCookingOpcode, Cooking(6, (3 << 4) | 0x2, RecipeBits(kSalad) | (9u << 24))), 1);
    EXPECT_EQ(Own().GetItem(0)->GetQuality(), kQualityNice);

    // Remove all (quality 7 = any grade) takes the whole stack.
    constexpr unsigned int kAnyGrade = 11u << 24;
    // This is bit 28, just above the four quality bits. With it set, the count of 1 in the flags
    // is overridden and all three units go.
    constexpr unsigned int kRemoveAll = 0x10000000u;
    EXPECT_EQ(Run(kCookingOpcode, Cooking(7, 1 << 4, RecipeBits(kSalad) | kAnyGrade | kRemoveAll)), 1);
    EXPECT_EQ(Own().CountItems(), 0);
    // The same removal on an empty inventory answers 0 and raises no error.
    EXPECT_EQ(Run(kCookingOpcode, Cooking(7, 1 << 4, RecipeBits(kSalad) | kAnyGrade | kRemoveAll)), 0);
}

TEST_F(Possessions, SetQualityTouchesOnlyItsBits)
{
    // The values go past both ends of four bits. For example, 300 is 0x12C, so 12 is stored and
    // reads back as 8; 16 stores 0 and reads as -4; -1 stores 15 and reads as 11. Without the
    // mask, the extra bits would spill into the neighboring fields, which start out all ones
    // except for the quality.
    for (int value : {-1, 0, 5, 15, 16, 300})
    {
        FoodCookingParam param(Cooking(0, 0, 0xF0FFFFFFu));
        param.SetQuality(value);
        EXPECT_EQ(ReadU32BE(param.GetBlock().bytes + 4) & 0xF0FFFFFFu, 0xF0FFFFFFu) << value;
        EXPECT_EQ(param.GetQuality(), (value & 0xF) - 4) << value;
    }
}

TEST_F(Possessions, ValuesToCellsStayInTheirStore)
{
    struct Case
    {
        const char* name;
        int target, start, end;
        int answer;
        short error;
    };
    // Temps, locals and attributes each have their own limit and error number. The end is one past
    // the last cell, so 2 to 6 means temps 2..5. The start is checked as well: start 6 with end 3
    // fails among eight temps, and start 1 with end 4 fails among four locals.
    const Case cases[] = {
        {"temps 2..5", 2, 2, 6, 1, 0},
        {"temps past 8 by the end", 2, 2, 9, -1, 2},
        {"temps past 8 by the start, end small", 2, 6, 3, -1, 2},
        {"locals 0..3", 0, 0, 4, 1, 0},
        {"locals past the frame's four", 0, 1, 4, -1, 9},
        {"attributes past the stack object's", 1, 100, 104, -1, 6},
        {"another target", 3, 0, 4, -1, 121},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The start begins at bit 9 and the end at bit 16 of the same word that carries the recipe
        // bits.
        const unsigned int cells = (static_cast<unsigned int>(c.start) << 9) | (static_cast<unsigned int>(c.end) << 16);
        EXPECT_EQ(Run(kCookingOpcode, Cooking(4, 0, RecipeBits(kSalad) | cells, c.target)), c.answer);
        // The error number means something only after an answer of -1; the zeros in the successful
        // rows are not compared.
        if (c.answer < 0)
        {
            EXPECT_EQ(me->GetError(), c.error);
        }
    }
    // Runs the first case again because later cases may have changed the temps. The salad fills
    // two cells and the following one reads -1.
    Run(kCookingOpcode, Cooking(4, 0, RecipeBits(kSalad) | (2u << 9) | (6u << 16), 2));
    EXPECT_EQ(me->GetTemp(2), 21);
    EXPECT_EQ(me->GetTemp(3), 22);
    EXPECT_EQ(me->GetTemp(4), -1);
}

TEST_F(Possessions, CostAndKnowledgeCommands)
{
    // The commands run in a fixed order on one recipe. Command 1 asks whether it is known, 0
    // refuses to cook it while unknown, 2 teaches it, 8 prices it and 3 makes the cook forget it.
    EXPECT_EQ(Run(kCookingOpcode, Cooking(1, 0, RecipeBits(kSalad))), 0);
    EXPECT_EQ(Run(kCookingOpcode, Cooking(0, 0, RecipeBits(kSalad))), -1);
    EXPECT_EQ(me->GetError(), 120);
    EXPECT_EQ(Run(kCookingOpcode, Cooking(2, 0, RecipeBits(kSalad))), 1);
    EXPECT_EQ(Run(kCookingOpcode, Cooking(1, 0, RecipeBits(kSalad))), 1);
    EXPECT_EQ(Run(kCookingOpcode, Cooking(8, 0, RecipeBits(kSalad))), 1);
    // Nothing is stocked in this test, so both salad slots are priced.
    EXPECT_EQ(me->GetTemp(0), kTomatoPrice + kCheesePrice);
    EXPECT_EQ(Run(kCookingOpcode, Cooking(3, 0, RecipeBits(kSalad))), 1);
    EXPECT_FALSE(cook->HasRecipe(kSalad));
    // The stack object must be a person.
    frame->stackObject = me->GetID();
    // An object that is not a person gives error 28, unlike an absent one, which gives 21.
    EXPECT_EQ(Run(kCookingOpcode, Cooking(1, 0, RecipeBits(kSalad))), -1);
    EXPECT_EQ(me->GetError(), 28);
}

// The inventory primitive ------------------------------------------------------------

// Block bytes: flags, command, operand A, operand B, GUID (4), quality and
// weight operands, their flags.
constexpr int kTemp0 = 2;
// Operand bytes name a temp by its number plus 2, so a plain 4 in the blocks below is temp 2.
constexpr int kTemp1 = 3;
// Encodes a small constant as an operand byte: Literal(3) is 129 and stands for the number 3
// itself, with no temp read.
constexpr int Literal(int v)
{
    return 126 + v;
}

TEST_F(Possessions, AddingATokenWithoutFlagsPassesZeroQualityAndWeight)
{
    me->SetTemp(2, 4); // what the quality and weight operands would give
    const int tokenAdd = FamilyInventoryParam::kToken;
    // Both the quality and the weight operand point at temp 2, which holds 4, but the last byte is
    // 0, so neither is read and zeros are used.
    EXPECT_EQ(Run(kInventoryOpcode, Bytes({tokenAdd, 0, kTemp0, Literal(3), 0, 0, 0, kTomatoToken, 4, 4, 0})), 1);
    EXPECT_EQ(frame->stackObject, 0) << "the new index";
    EXPECT_EQ(Own().GetItem(0)->GetQuality(), kQualityNormal);
    EXPECT_EQ(Own().GetItem(0)->GetCount(), 3);

    // The add has replaced the stack object with an item index, so the person must be put back
    // before each further run.
    frame->stackObject = person->GetID();
    EXPECT_EQ(Run(kInventoryOpcode, Bytes({tokenAdd, 0, kTemp0, Literal(1), 0, 0, 0, kFishToken, 4, 4, 0})), 1);
    EXPECT_EQ(frame->stackObject, 1);
    EXPECT_EQ(static_cast<TokenItem*>(Own().GetItem(1))->GetWeight(), 0);

    frame->stackObject = person->GetID();
    // With 3 in the last byte the operands are read, and the 4 in temp 2 becomes the excellent
    // grade.
    EXPECT_EQ(Run(kInventoryOpcode, Bytes({tokenAdd, 0, kTemp0, Literal(1), 0, 0, 0, kCheeseToken, 4, 4, 3})), 1);
    EXPECT_EQ(Own().GetItem(2)->GetQuality(), kQualityExcellent);
}

TEST_F(Possessions, InventoryFindCountAndErrors)
{
    Own().AddTokenItem(kBreadToken, 2, kQualityNormal, 0);
    struct Case
    {
        const char* name;
        int flags, command;
        int answer;
        short temp0;
        short error;
    };
    // One stack of two bread units makes count answer 1 and units 2. A find that misses writes -1
    // and answers 0, whereas the unowned lot answers 0 and leaves the preset 7. In the error rows
    // the temp column is not compared.
    const Case cases[] = {
        {"find the bread", FamilyInventoryParam::kToken, 2, 1, 0, 0},
        {"find with category 5", 5, 2, 0, -1, 0},
        {"count", 0, 3, 1, 1, 0},
        {"units of item 0", 0, 9, 1, 2, 0},
        {"the reserved command on no item", 0x10, 4, -1, 7, 109},
        {"an attribute of no item", 0x10, 5, -1, 7, 109},
        {"attribute count of no item", 0x10, 6, -1, 7, 109},
        {"id of category 6", 6, 13, -1, 7, 24},
        {"a household's crafting on an unowned lot", 3 << 6, 3, 0, 7, 0},
        {"desired 2 of a record", 0x8 | (2 << 6), 3, -1, 7, 77},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Flag 0x8 makes the stack object a neighbor record id; without it, it is the id of a
        // person object.
        frame->stackObject = (c.flags & 0x8) != 0 ? cook->GetID() : person->GetID();
        me->SetTemp(0, 7);
        // Commands on one item read it from temp 1 (index 5 is no item);
        // the others write temp 0.
        me->SetTemp(1, c.command == 9 ? 0 : 5);
        // Units reads its item through operand A and writes through B, while find and count write
        // through A. Swapping the operands makes the result land in temp 0 in either case.
        const int a = c.command == 9 ? kTemp1 : kTemp0;
        const int b = c.command == 9 ? kTemp0 : kTemp1;
        if (c.command == 9)
            me->SetTemp(1, 0);
        EXPECT_EQ(Run(kInventoryOpcode, Bytes({c.flags, c.command, a, b, 0, 0, 0, kBreadToken})), c.answer);
        if (c.answer >= 0)
        {
            EXPECT_EQ(me->GetTemp(0), c.temp0);
        }
        else
        {
            EXPECT_EQ(me->GetError(), c.error);
        }
    }
}

TEST_F(Possessions, CommandsOnOneItem)
{
    Own().AddObjectItem(static_cast<int>(regtest::kLamp), 0);
    Own().AddTokenItem(kPebble, 4, kQualityNormal, 0);
    // Attribute 2 starts at 0, so the 33 read later can only come from the set command.
    Own().GetItem(0)->SetAttribute(2, 0);
    struct Case
    {
        const char* name;
        int command;
        short item;
        short temp0;
        int answer;
        short b; // temp 1 afterwards
    };
    // Operand A is temp 2 (the item), B is temp 1.
    const Case cases[] = {
        {"set attribute 2 of the lamp", 12, 0, 2, 1, 33},
        {"attribute 2 of the lamp", 5, 0, 2, 1, 33},
        {"an attribute of a token", 5, 1, 2, 0, 0},
        {"kind", 8, 1, 0, 1, InventoryItem::kToken},
        {"units", 9, 1, 0, 1, 4},
        {"owner", 7, 0, 0, 1, -1},
        {"token value of the lamp", 15, 0, 0, 0, 0},
        {"set the token value", 16, 1, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        frame->stackObject = person->GetID();
        me->SetTemp(0, c.temp0);
        // The two set commands need 33 as input. The others start from 0, so a result in temp 1
        // was written by the command itself.
        me->SetTemp(1, c.command == 12 || c.command == 16 ? 33 : 0);
        me->SetTemp(2, c.item);
        EXPECT_EQ(Run(kInventoryOpcode, Bytes({0, c.command, 4, kTemp1})), c.answer);
        if (c.command != 16)
        {
            EXPECT_EQ(me->GetTemp(1), c.b);
        }
    }
    // The loop skips its temp check for command 16, so the stored value is verified here on the
    // item.
    EXPECT_EQ(static_cast<TokenItem*>(Own().GetItem(1))->GetValue(), 33);

    // Removing two units of the token by index, then the lamp by its kind.
    me->SetTemp(2, 1);
    // Temp 1 is the number of units to remove: 4 - 2 leaves 2, and the stack keeps its index.
    me->SetTemp(1, 2);
    EXPECT_EQ(Run(kInventoryOpcode, Bytes({FamilyInventoryParam::kToken | 0x10, 1, 4, kTemp1})), 1);
    EXPECT_EQ(Own().GetItem(1)->GetCount(), 2);
    frame->stackObject = person->GetID();
    // Without flag 0x10 the item is found by the block's GUID, high byte first, here 0x00001100.
    // The stack of tokens is what remains.
    EXPECT_EQ(Run(kInventoryOpcode, Bytes({0, 1, 4, kTemp1, 0, 0, 0x11, 0x00})), 1);
    EXPECT_EQ(Own().CountItems(), 1);
    // By an object's kind: a missing object removes nothing.
    frame->stackObject = person->GetID();
    me->SetTemp(2, 999);
    // Flag 0x20 takes the kind from the object whose id is in temp 2. Id 999 finds none, yet the
    // command still answers 1, so the answer alone does not prove a removal.
    EXPECT_EQ(Run(kInventoryOpcode, Bytes({0x20, 1, 4, kTemp1})), 1);
    EXPECT_EQ(Own().CountItems(), 1);
}

TEST_F(Possessions, TheLotsHouseholdHoldsTheFridge)
{
    // The stack object is deliberately not the person: the fridge is reached through the household
    // of the lot, so the answer changes once town.lotFamily is set.
    frame->stackObject = me->GetID();
    const int fridgeCount = 2 << 6;
    EXPECT_EQ(Run(kInventoryOpcode, Bytes({fridgeCount, 3, kTemp0})), 0) << "no household on the lot";
    town.lotFamily = &family;
    Fridge().AddTokenItem(kTomatoToken, 1, kQualityNormal, 0);
    EXPECT_EQ(Run(kInventoryOpcode, Bytes({fridgeCount, 3, kTemp0})), 1);
    EXPECT_EQ(me->GetTemp(0), 1);
}

TEST_F(Possessions, MakingAnObjectFromARecordsItem)
{
    cook->GetInventory().AddObjectItem(static_cast<int>(regtest::kLamp), 0);
    frame->stackObject = cook->GetID();
    me->SetTemp(0, 0);
    // Temp 0 holds item index 0 and flag 0x8 selects the record's inventory. On success the stack
    // object changes from the record's id to the id of the new object, which is how the caller
    // gets hold of it.
    EXPECT_EQ(Run(kInventoryOpcode, Bytes({0x8, 14, kTemp0})), 1);
    cXObject* made = cXObject::GetObjectFromID(frame->stackObject);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGUID(), regtest::kLamp);
}

// Ownership ----------------------------------------------------------------

TEST_F(Possessions, OwnershipOfTheHousehold)
{
    // Packs three big-endian 16-bit words: the command, the operand value and the operand's kind.
    // Kind 7 makes 33 a plain number.
    const auto block = [](int command, short object) {
        XPrimParam b{};
        WriteU16BE(b.bytes, static_cast<std::uint16_t>(command));
        WriteU16BE(b.bytes + 2, static_cast<std::uint16_t>(object));
        WriteU16BE(b.bytes + 4, 7); // a literal
        return b;
    };
    // Command 2 asks, 0 adds and 1 removes. The repeated queries go 0, 1, 0, which shows that both
    // changes reached the household.
    EXPECT_EQ(Run(kOwnershipOpcode, block(2, 33)), 0);
    EXPECT_EQ(Run(kOwnershipOpcode, block(0, 33)), 1);
    EXPECT_EQ(Run(kOwnershipOpcode, block(2, 33)), 1);
    EXPECT_EQ(Run(kOwnershipOpcode, block(1, 33)), 1);
    EXPECT_EQ(Run(kOwnershipOpcode, block(2, 33)), 0);
    EXPECT_EQ(Run(kOwnershipOpcode, block(3, 33)), 0);
    // The block stays the same and only the stack object varies: a non-person gives error 28 and
    // none at all gives 21, the same numbers as in the cooking primitive.
    frame->stackObject = me->GetID();
    EXPECT_EQ(Run(kOwnershipOpcode, block(2, 33)), -1);
    EXPECT_EQ(me->GetError(), 28);
    frame->stackObject = 0;
    EXPECT_EQ(Run(kOwnershipOpcode, block(2, 33)), -1);
    EXPECT_EQ(me->GetError(), 21);
}

} // namespace
} // namespace possessiontest
