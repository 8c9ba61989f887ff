// The inventory panel over a tav carrying one of each kind of thing: which
// filter lists what, the counts and quality steps the movie draws, the
// fish's quality word, and taking an object into the hand.
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/tavmenu/panels/SMInventoryTarget.h"

#include <algorithm>

namespace
{

using namespace tavmenutest;
using UI::SMInventoryTarget;

constexpr unsigned int kBookGuid = 0xD33E61B1u;
constexpr unsigned int kPlainGuid = 0x1234u;

// A token without a catalogue row: what it is, is told by its flags.
struct Token : InventoryItem
{
    // The kinds are bits and can be joined: kFish | kIngredient is 3, and such a token answers yes
    // to both questions.
    enum Kind : unsigned int
    {
        kFish = 1,
        kIngredient = 2,
        kHidden = 4,
    };
    Token(short tokenId, unsigned int what, int stack = 1, int grade = 0)
        : id(tokenId), kinds(what), count(stack), quality(grade)
    {
    }
    int GetID() const override { return id; }
    int GetCount() const override { return count; }
    // With GUID 0 and no GUID matching, a filter that looks for a GUID cannot pick a token.
    int GetGuid() const override { return 0; }
    bool HasGuid(int) const override { return false; }
    int GetItemType() const override { return kToken; }
    int GetQuality() const override { return quality; }
    bool IsFish() const override { return (kinds & kFish) != 0; }
    bool IsIngredient() const override { return (kinds & kIngredient) != 0; }
    bool IsHidden() const override { return (kinds & kHidden) != 0; }
    void DoStream(ReconBuffer*, int) override {}

    short id;
    unsigned int kinds;
    int count;
    int quality;
};

// An object of a GUID, with the attributes the quality recipe reads.
struct Object : ObjectItem
{
    explicit Object(unsigned int guid, short qualityAttribute = 0)
    {
        mGUID = guid;
        // The attributes need a slot at kRecipeQualityAttribute before the next line writes it, so
        // eight zeros are laid down first; the index must stay below 8.
        mAttributes.assign(8, 0);
        mAttributes[SMInventoryTarget::kRecipeQualityAttribute] = qualityAttribute;
    }
};

// Shares its GUID with a plain book but not its type, which shows that the GUID alone does not
// make a book.
struct Owned : OwnableItem
{
    explicit Owned(unsigned int guid) { mGUID = guid; }
};

struct InventoryGame : SelectedTav
{
    // The key comes back in brackets, so an expected text names the key that was asked for.
    // Widening char by char holds for ASCII keys only.
    std::u16string GetDataString(const char* key) override
    {
        const std::string text = std::string("[") + key + "]";
        return std::u16string(text.begin(), text.end());
    }
    // The index is noted before the answer is decided, so a refused attempt is recorded too. It
    // succeeds only for the selected tav, and only while handTakes is set.
    bool SpawnInventoryItemInHand(Neighbor& held, int index) override
    {
        spawned.push_back(index);
        return &held == record && handTakes;
    }
    void CloseMenu() override { ++closed; }

    bool handTakes = true;
    std::vector<int> spawned;
    int closed = 0;
};

class InventoryPanel : public TavMenuTest
{
protected:
    InventoryPanel()
    {
        // The fixture's own services are installed here, and their record is set after Select, so
        // that the panel finds the same tav the items are added to.
        UI::SetTavMenuServices(&inventoryGame);
        Select();
        inventoryGame.record = tav.get();
        // The text database is shared by the whole process. It is started only if nobody has done
        // so, and ownsTexts remembers that, so the destructor shuts down only what this fixture
        // started.
        if (!::UIDB::IsInitialized())
        {
            ::UIDB::UIDBInit();
            ownsTexts = true;
        }
    }
    ~InventoryPanel() override
    {
        // The panel leaves before the text database goes. This runs after every test, including
        // those that filled the grid without ever calling OnLoad.
        panel.OnExit();
        if (ownsTexts)
            ::UIDB::UIDBShutdown();
    }

    // The item goes to the tav's inventory under a name the test reads.
    InventoryItem* Carry(const char* name, InventoryItem* item)
    {
        EXPECT_NE(tav->GetInventory().AddItem(item, 0), InventoryItems::kInvalidIndex) << name;
        // The pointer is the key, so two items of the same kind and GUID can still be told apart.
        names[item] = name;
        return item;
    }
    // The order of these calls is the inventory order that the filter test expects.
    void CarryOneOfEach()
    {
        Carry("fish meal", new Token(1, Token::kFish | Token::kIngredient));
        Carry("fish", new Token(2, Token::kFish));
        Carry("tomato", new Token(3, Token::kIngredient));
        Carry("hidden", new Token(4, Token::kHidden | Token::kIngredient));
        Carry("wood", new Token(5, 0));
        Carry("book", new Object(kBookGuid));
        Carry("recipe", new Object(SMInventoryTarget::kQualityRecipeGuid));
        Carry("lamp", new Object(kPlainGuid));
        Carry("owned book", new Owned(kBookGuid));
        Carry("tunic", new ClothingItem());
    }
    // The filter and the submenu type are set before the panel loads, and the movie's ready flag
    // is written last.
    void Open(unsigned int filter)
    {
        panel.SetFilter(filter);
        panel.SetSubMenuType(8);
        panel.OnLoad();
        movie.Write("SM1_0_ready", "1");
    }
    Lines Listed() const
    {
        Lines out;
        // A listed item that never went through Carry makes at() throw, which fails the test
        // rather than passing unnoticed.
        for (const InventoryItem* item : panel.GetItems())
            out.push_back(names.at(item));
        return out;
    }
    // A name the movie does not know reads as "(none)", which keeps it apart from a known name
    // with an empty value.
    std::string Variable(const std::string& name) { return movie.Read(name.c_str()).value_or("(none)"); }

    InventoryGame inventoryGame;
    SMInventoryTarget panel;
    std::map<const InventoryItem*, std::string> names;
    bool ownsTexts = false;
};

TEST_F(InventoryPanel, EachFilterListsItsOwnItemsInInventoryOrder)
{
    CarryOneOfEach();
    struct Case
    {
        unsigned int filter;
        Lines listed;
    };
    // The four narrower filters share out the full list without overlap: 1 book, 2 fish, 2 meals
    // and 4 others make the 9 of kFilterAll. The hidden item is an ingredient as well, yet it
    // appears under none of them. Filters 10 and 16 give an empty list.
    const Case cases[] = {
        {SMInventoryTarget::kFilterAll,
         {"fish meal", "fish", "tomato", "wood", "book", "recipe", "lamp", "owned book", "tunic"}},
        {SMInventoryTarget::kFilterBooks, {"book"}},
        // A cooked fish is still a fish, not a meal.
        {SMInventoryTarget::kFilterFish, {"fish meal", "fish"}},
        {SMInventoryTarget::kFilterMeals, {"tomato", "recipe"}},
        // Only a plain object can be a book: an owned one is the rest.
        {SMInventoryTarget::kFilterOther, {"wood", "lamp", "owned book", "tunic"}},
        {10, {}},
        {16, {}},
    };
    // The same panel is refilled for each case, so InitGridData must replace the old list: after
    // nine items, the book filter has to leave exactly one.
    for (const Case& c : cases)
    {
        panel.SetFilter(c.filter);
        panel.InitGridData();
        EXPECT_EQ(Listed(), c.listed) << c.filter;
        EXPECT_EQ(panel.GetTotalInPages(), c.listed.size()) << c.filter;
    }
}

TEST_F(InventoryPanel, WithoutASelectedTavTheListStaysAsItWas)
{
    Carry("lamp", new Object(kPlainGuid));
    panel.SetFilter(SMInventoryTarget::kFilterAll);
    panel.InitGridData();
    // The lamp listed by the first call must outlast the second one; a panel that cleared its list
    // before looking for the tav would fail here.
    inventoryGame.record = nullptr;
    panel.InitGridData();
    EXPECT_EQ(Listed(), Lines{"lamp"});
}

TEST_F(InventoryPanel, CountsAndQualityStepsAsTheMovieAsks)
{
    Carry("wood", new Token(5, 0, 12, 0));
    Carry("perfect fish", new Token(2, Token::kFish, 1, 6));
    Carry("spoiled tomato", new Token(3, Token::kIngredient, 3, -2));
    Carry("recipe", new Object(SMInventoryTarget::kQualityRecipeGuid, 450));
    Carry("lamp", new Object(kPlainGuid));
    Open(SMInventoryTarget::kFilterAll);
    struct Case
    {
        int slot;
        const char* quantity;
        const char* quality;
    };
    // Tokens go by their grade: 0 gives step 1, 6 gives 3 and -2 gives 0. The recipe takes its
    // step from the attribute, 450 giving 2, while the plain lamp stays at 0. Slot 5 lies past the
    // five items and reads "x0" and "0".
    for (const Case& c : {Case{0, "x12", "1"}, Case{1, "x1", "3"}, Case{2, "x3", "0"}, Case{3, "x1", "2"},
                          Case{4, "x1", "0"}, Case{5, "x0", "0"}})
    {
        EXPECT_EQ(Variable("SM1_grid1Quantity_" + std::to_string(c.slot)), c.quantity) << c.slot;
        EXPECT_EQ(Variable("SM1_grid1Quality_" + std::to_string(c.slot)), c.quality) << c.slot;
    }
    // Only objects can be taken.
    EXPECT_EQ(Variable("SM1_grid1Enable_0"), "0");
    // Slot 3 holds the recipe, an object, where slot 0 holds the wood token.
    EXPECT_EQ(Variable("SM1_grid1Enable_3"), "1");
}

TEST_F(InventoryPanel, AFishsDescriptionSetsItsQualityWord)
{
    Carry("perfect fish", new Token(2, Token::kFish, 1, 6));
    Carry("bad fish", new Token(6, Token::kFish, 1, -2));
    Carry("odd fish", new Token(7, Token::kFish, 1, 9));
    Carry("tomato", new Token(3, Token::kIngredient, 1, 4));
    Open(SMInventoryTarget::kFilterAll);
    // Reads the word back from the text database and narrows each unit to a char. A missing text
    // gives an empty string.
    const auto word = [] {
        const unsigned short* text = ::UIDB::UIDBGetString("FishQuality");
        std::string out;
        for (const unsigned short* c = text; c && *c; ++c)
            out.push_back(static_cast<char>(*c));
        return out;
    };
    struct Case
    {
        int slot;
        const char* word;
    };
    // A grade past the highest, or a thing that is no fish, leaves the
    // word as the last fish set it.
    for (const Case& c : {Case{0, "[ui:Quality_Perfect]"}, Case{1, "[ui:Quality_Normal]"},
                          Case{2, "[ui:Quality_Normal]"}, Case{3, "[ui:Quality_Normal]"}})
    {
        // The fetched text is dropped: asking for the description is what sets the word. The slots
        // must be visited in this order, since grade 6 sets Perfect, grade -2 sets Normal, and the
        // last two slots inherit that.
        movie.Fetch(("getloc:SM1_grid1Description_" + std::to_string(c.slot)).c_str());
        EXPECT_EQ(word(), c.word) << c.slot;
    }
}

TEST_F(InventoryPanel, TakingAnObjectPutsItInTheHandAndClosesTheMenu)
{
    Carry("wood", new Token(5, 0, 4));
    Carry("tunic", new ClothingItem());
    Carry("lamp", new Object(kPlainGuid));
    // This filter keeps all three items, so slot numbers and inventory indices agree: the lamp is
    // 2 in both.
    Open(SMInventoryTarget::kFilterOther);
    panel.OnButtonSelect("grid1_0");
    panel.OnButtonSelect("grid1_1");
    EXPECT_TRUE(inventoryGame.spawned.empty()) << "tokens and clothes stay where they are";
    // A refused item still becomes the current slot.
    EXPECT_EQ(panel.GetCurrentSlot(), 1);

    inventoryGame.handTakes = false;
    panel.OnButtonSelect("grid1_2");
    EXPECT_EQ(inventoryGame.spawned, (std::vector<int>{2}));
    EXPECT_EQ(inventoryGame.closed, 0) << "a hand that cannot take it leaves the menu open";

    inventoryGame.handTakes = true;
    // The second try adds another 2 to the record, and only this successful one closes the menu.
    panel.OnButtonSelect("grid1_2");
    EXPECT_EQ(inventoryGame.spawned, (std::vector<int>{2, 2}));
    EXPECT_EQ(inventoryGame.closed, 1);
}

// A trout with its texts' keys, a token row without texts, and a lamp with
// its catalogue entry.
const char* const kNamedTokens = R"({"tables": [
    {"name": "InventoryTokenText", "fields": [{"name": "nameKey", "type": "string"},
        {"name": "descriptionKey", "type": "string"}, {"name": "icon", "type": "u32"}, {"name": "altIcon", "type": "u32"}],
     "rows": [{"name": "trout", "nameKey": "ui:Token_Trout", "descriptionKey": "ui:Token_TroutDesc"}]},
    {"name": "InventoryTokens", "named": false, "rowSize": 24,
     "fields": [{"name": "guid", "type": "u32", "offset": 0}, {"name": "flags", "type": "u32", "offset": 4},
                {"name": "text", "type": "row:InventoryTokenText", "offset": 8}, {"name": "id", "type": "u16", "offset": 12}],
     "rows": [{"flags": 1024, "text": "trout", "id": 2}, {"flags": 66, "id": 3}]}]})";
// A fragment whose leading comma lets it follow other kinds in a list. The two type attributes
// make room for the entry number the test writes at index 0.
const char* const kNamedKinds = R"(, {"name": "lamp", "catalog": [{"id": 2001, "name": "Floor Lamp",
    "description": "Light to read by."}],
    "definitions": [{"id": 1, "guid": 4660, "type": 1, "typeAttributeCount": 2}]})";

// A token is named by the keys of its row's texts, an object by its
// catalogue entry; a thing with neither has no name.
TEST_F(InventoryPanel, ItemsAreNamedByTheirTokenRowOrCatalogueEntry)
{
    cattest::Catalog catalog{cattest::Database(kNamedKinds), true, kNamedTokens};
    // The definition gives its GUID in decimal, so this ties 4660 to the constant 0x1234; were
    // they to differ, the lamp would not find its kind.
    ASSERT_EQ(kPlainGuid, 4660u);
    // The kind's first type attribute numbers its catalogue entry.
    ASSERT_NE(catalog.Guid(kPlainGuid), nullptr);
    // 2001 is the id of the "Floor Lamp" entry in kNamedKinds.
    catalog.Guid(kPlainGuid)->GetTypeAttributes()[0] = 2001;
    Carry("trout", new TokenItem(2, 1, 6));
    Carry("plain token", new TokenItem(3, 4, 0));
    Carry("lamp", new Object(kPlainGuid));
    Carry("unknown object", new Object(0x9999u));
    Open(SMInventoryTarget::kFilterAll);
    struct Case
    {
        int slot;
        const char* name;
        const char* description;
    };
    // Token 2 has a text row and token 3 has none; the lamp has an entry and 0x9999 is not defined
    // in kNamedKinds. The nameless ones must read as empty, not "(none)", so the movie's name
    // exists even without a text.
    for (const Case& c : {Case{0, "[ui:Token_Trout]", "[ui:Token_TroutDesc]"}, Case{1, "", ""},
                          Case{2, "Floor Lamp", "Light to read by."}, Case{3, "", ""}})
    {
        const std::string slot = std::to_string(c.slot);
        EXPECT_EQ(Narrow(movie.Fetch(("getloc:SM1_grid1Name_" + slot).c_str()).value_or(u"(none)")), c.name) << c.slot;
        EXPECT_EQ(Narrow(movie.Fetch(("getloc:SM1_grid1Description_" + slot).c_str()).value_or(u"(none)")),
                  c.description)
            << c.slot;
    }
}

} // namespace
