// The dollar tokens of texts the player reads: names of persons and objects,
// amounts, jobs, days and grades filled in from the running frame, the
// object's temps and the records above it.
#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/ObjectTownServices.h"

#include <cctype>

namespace
{

// The views know every byte of their rows: rows of another size are refused.
ERQTable<> Checked(const ERQTable<>& table, unsigned int rowSize)
{
    return ERQCheckedTable<>(table, rowSize, ERQRowSize::kExactly);
}

// Copies code unit by code unit, so a surrogate pair arrives as the same two units.
BString2 FromU16(const std::u16string& text)
{
    BString2 out;
    for (char16_t c : text)
        out.append(static_cast<unsigned short>(c), 1);
    return out;
}

// Folds both kinds of miss into an empty string, so callers can assign the result without a null
// test: a null key is not looked up, and a key without a text answers null.
BString2 LocalisedText(const char* key, bool gender)
{
    const unsigned short* text = key ? GetLocStringOfKey(key, gender) : nullptr;
    return text ? BString2(text) : BString2();
}

// Collects the digits backwards from the remainders and appends them in reverse: -305 leaves '5',
// '0', '3' in the buffer and comes out as "-305".
BString2 Decimal(int value)
{
    BString2 out;
    char digits[16];
    int n = 0;
    // The negation is done in unsigned arithmetic because the lowest int has no positive
    // counterpart; a plain -value would overflow there.
    unsigned int v = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    // Testing after the first digit lets zero come out as "0" rather than as nothing.
    do
    {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0)
        out.append(static_cast<unsigned short>('-'), 1);
    while (n > 0)
        out.append(static_cast<unsigned short>(digits[--n]), 1);
    return out;
}

bool IsDigitAt(const BString2& text, std::uint32_t at)
{
    // Positions at or past the end answer false, so callers may probe ahead without comparing with
    // the length first.
    if (at >= text.length())
        return false;
    const unsigned short c = text[at];
    // std::isdigit is defined only for EOF and values an unsigned char can hold, so wider
    // characters are turned away before the call.
    return c < 256 && std::isdigit(static_cast<int>(c)) != 0;
}

// The name of a kind as texts show it: a person's user name, else the
// kind's catalogue name.
BString2 SelectorName(ObjSelector* selector, bool gender)
{
    if (!selector)
        return BString2();
    if (selector->GetIsPerson())
        return FromU16(selector->GetUserName());
    return cXObject::GetSelectorCatalogName(selector, gender);
}

// These values go in instead of looked-up names when ParseUIString runs with placeholders set, so
// such a token takes up a fixed length whatever the records hold.
const char* const kPersonPlaceholder = "ABCDEFGHI";
const char* const kObjectPlaceholder = "ABCDEFGHIJKLMNOPQRST";
const char* const kTokenPlaceholder = "ABCDEFGHIJ_TOKENNAME";
constexpr int kPlaceholderAmount = 999999;

} // namespace

// The two ingredient tables are joined in only when they come from the same image as the recipes.
// Otherwise they stay empty, and IsUsable then refuses a recipe that refers to them.
FoodResultTable::FoodResultTable(const ERQTable<>& table) : mTable(Checked(table, kRowSize))
{
    const ObjectFolder* folder = GetObjectFolder();
    const EQTableSet* tables = folder ? folder->GetObjectsDatabase() : nullptr;
    if (!tables || !mTable)
        return;
    // References lead within the recipe's own image only.
    const ERQTable<> types = Checked(tables->getTable(kIngredientTypeName), kIngredientTypeRowSize);
    const ERQTable<> ingredients = Checked(tables->getTable(kIngredientName), kIngredientRowSize);
    if (types.Image() == mTable.Image())
        mTypes = types;
    if (ingredients.Image() == mTable.Image())
        mIngredients = ingredients;
}

namespace
{
// Whether a reference names the start of a row of the table.
bool LandsOnRow(const ERQTable<>& table, unsigned int offset)
{
    // Offsets below the first row have to be refused before the unsigned subtraction, which would
    // wrap to a huge value.
    if (!table || offset < table.rows())
        return false;
    const unsigned int from = offset - table.rows();
    // With rows at 100, a stride of 20 and three rows, 140 is row 2; 150 falls inside a row and
    // 160 lies past the last, so both fail.
    return from % table.stride() == 0 && from / table.stride() < table.rowCount();
}
} // namespace

// One reference that misses its table refuses the whole recipe. A reference of zero means none and
// passes.
bool FoodResultTable::IsUsable(unsigned int row) const
{
    const ERQRow recipe = mTable[row];
    if (!recipe)
        return false;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        const unsigned int type = recipe.U32(kTypeRefsAt + 4 * SlotOffset(slot));
        const unsigned int token = recipe.U32(kTokenRefsAt + 4 * SlotOffset(slot));
        if ((type != 0 && !LandsOnRow(mTypes, type)) || (token != 0 && !LandsOnRow(mIngredients, token)))
            return false;
    }
    return true;
}

// The first row with this id decides: if IsUsable refuses it, the answer is an empty row and a
// later row with the same id is not tried.
ERQRow FoodResultTable::FindRecipe(short id) const
{
    for (unsigned int i = 0; i < Count(); ++i)
        if (GetFoodID(i) == id)
            return IsUsable(i) ? mTable[i] : ERQRow();
    return ERQRow();
}

// Makes no check of its own on where the reference leads; a recipe that came from FindRecipe has
// had its references checked by IsUsable.
ERQRow FoodResultTable::GetIngredientType(ERQRow recipe, int slot)
{
    return slot >= 0 && slot < kSlots ? recipe.Row(kTypeRefsAt + 4 * SlotOffset(slot)) : ERQRow();
}

ERQRow FoodResultTable::GetIngredientToken(ERQRow recipe, int slot)
{
    return slot >= 0 && slot < kSlots ? recipe.Row(kTokenRefsAt + 4 * SlotOffset(slot)) : ERQRow();
}

// The keys stand side by side, four bytes each, so kind 2 is read 8 bytes after kNameKeysAt. A
// kind out of range gives null, which LocalisedText turns into an empty text.
const char* FoodResultTable::GetNameKey(unsigned int row, int kind) const
{
    if (kind < 0 || kind >= kNameKinds)
        return nullptr;
    return mTable[row].String(kNameKeysAt + 4 * static_cast<unsigned int>(kind));
}

// Unlike FindRecipe, this does not test the ingredient references, as the index serves to read
// name keys. Of duplicate ids the first row wins, and -1 means no such food.
int FoodResultTable::FindFood(short foodId) const
{
    for (unsigned int i = 0; i < Count(); ++i)
        if (GetFoodID(i) == foodId)
            return static_cast<int>(i);
    return -1;
}

CompositionsDataTable::CompositionsDataTable(const ERQTable<>& table) : mTable(Checked(table, kRowSize)) {}

DialogIconTable::DialogIconTable(const ERQTable<>& table) : mTable(Checked(table, kRowSize)) {}

// Finds the next token at or after from and reads up to two numbers behind it. The result is the
// token's position or -1, and length spans token and numbers together, ready to be cut out:
// "$JobName:3,4" gives length 12, first 3 and second 4. An absent number stays -1, which
// validLocal in ParseUIString refuses.
int ParseOneString(const BString2& text, const BString2& token, int from, int* length, int* first, int* second)
{
    *first = -1;
    *second = -1;
    *length = 0;
    if (from < 0)
        from = 0;
    const std::uint32_t at = text.find(token, static_cast<std::uint32_t>(from));
    if (at == BString2::npos)
        return -1;
    std::uint32_t end = at + token.length();
    // Moves end past the digits it reads. The result is written only if there was at least one
    // digit, which keeps the -1 for an absent number.
    auto readRun = [&](int* out) {
        int value = 0;
        bool any = false;
        while (IsDigitAt(text, end))
        {
            value = value * 10 + (text[end] - '0');
            // Capping after each digit keeps the next value * 10 + 9 well inside an int, however
            // long the run of digits is.
            if (value > 0xFFFFFF)
                value = 0xFFFFFF;
            any = true;
            ++end;
        }
        if (any)
            *out = value;
    };
    if (end < text.length() && text[end] == ':')
    {
        ++end;
        readRun(first);
        // Either separator introduces the second number, so "$JobDesc:3:4" and "$JobDesc:3,4" read
        // alike.
        if (end < text.length() && (text[end] == ':' || text[end] == ','))
        {
            ++end;
            readRun(second);
        }
    }
    *length = static_cast<int>(end - at);
    return static_cast<int>(at);
}

void MakeMoneyString(StringBuffer2& out, int amount, bool kind)
{
    BString2 text;
    GetMoneyString(amount, text, kind ? kMoneySymbol : kMoneyNoSymbol);
    out.copy(text.c_str());
}

// Leaves out untouched when the name kind is out of range or the food is unknown; a known food
// whose text is missing empties it.
void get_food_replacement_string(short foodId, short nameKind, BString2& out)
{
    if (nameKind < 0 || nameKind >= FoodResultTable::kNameKinds)
        return;
    const FoodResultTable foods;
    const int row = foods.FindFood(foodId);
    if (row < 0)
        return;
    out = LocalisedText(foods.GetNameKey(static_cast<unsigned int>(row), nameKind), false);
}

// An empty string in the string set counts as missing, so the selector's mName is used then too,
// just as when there is no string set.
BString2 cXObject::GetSelectorCatalogName(ObjSelector* selector, bool gender)
{
    if (!selector)
        return BString2();
    if (auto* strings = dynamic_cast<StringSet*>(selector->mStringSet.Get()))
        if (const char* name = strings->GetString(1, 0); name && *name)
            return WidenText(name);
    (void)gender;
    return WidenText(selector->mName.c_str());
}

// Edits text in place, one kind of token after another. Without a frame no local is valid and
// there is no stack object, so tokens that depend on locals stay as written. outPersonId and
// outSelector may be null; only tokens that name a person or object write them, the last one
// replaced wins, and otherwise they keep the caller's values.
void cXObject::ParseUIString(BString2& text, StackElem* frame, short* outPersonId, ObjSelector** outSelector,
                             bool placeholders, bool gender)
{
    if (text.find(static_cast<unsigned short>('$')) == BString2::npos)
        return;
    ObjectTownServices& town = GetObjectTownServices();
    ObjectShellServices& shell = GetObjectShellServices();
    const short stackId = frame ? frame->stackObject : 0;
    cXObject* stackObject = frame ? GetObjectFromID(stackId) : nullptr;

    // The reader local makes no check, so each handler has to ask validLocal first. That also
    // covers a missing frame and the -1 of an absent number.
    auto validLocal = [&](int index) { return frame && frame->locals && index >= 0 && index < frame->numLocals; };
    auto local = [&](int index) { return frame->locals[index]; };
    auto selectorOf = [&](short id) -> ObjSelector* {
        cXObject* object = GetObjectFromID(id);
        return object ? object->GetSelector() : nullptr;
    };
    auto money = [&](int amount, bool kind) {
        unsigned short buffer[256];
        StringBuffer2 out(buffer, 256);
        MakeMoneyString(out, amount, kind);
        return BString2(out.c_str());
    };

    // Each token in the table's order: the handler answers whether it
    // replaced the occurrence (and with what), and may end the token's
    // handling for the rest of the text.
    enum Outcome
    {
        kKeep,
        kReplace,
        // Leaves this occurrence and the later ones of the same token as they stand; those already
        // replaced keep their values.
        kStop,
    };
    // Runs one token's handler over its occurrences from left to right. The order of the calls
    // below matters: each walks the text from its start, so a later token also sees what earlier
    // ones put in. A match needs only the token's own letters, so a new token that begins with an
    // existing name must be handled before it.
    auto handle = [&](const char* tokenName, auto&& replace) {
        const BString2 token = WidenText(tokenName);
        int from = 0;
        for (;;)
        {
            int length = 0;
            int first = -1;
            int second = -1;
            const int at = ParseOneString(text, token, from, &length, &first, &second);
            if (at < 0)
                return;
            BString2 value;
            const Outcome outcome = replace(first, second, value);
            if (outcome == kStop)
                return;
            // In "Hi $Me!" the token is at 3 with length 3: the value "Anna" moves from to 7,
            // while kKeep moves it to 4, just past the dollar sign. An empty value deletes the
            // token.
            if (outcome == kReplace)
            {
                text.replace(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length), value, 0,
                             BString2::npos);
                // A value is not scanned again: a typed name may hold the
                // token it replaced.
                from = at + static_cast<int>(value.length());
            }
            else
                from = at + 1;
        }
    };

    // Names the person through the town's record and does not consult stackObject. Placeholder
    // mode returns early and leaves both outputs alone.
    handle("$Neighbor", [&](int, int, BString2& value) {
        if (placeholders)
        {
            value = WidenText(kPersonPlaceholder);
            return kReplace;
        }
        Neighbor* record = town.GetRecordByPersonID(stackId);
        ObjSelector* selector = record ? town.GetRecordSelector(record) : nullptr;
        if (!selector)
            return kKeep;
        value = SelectorName(selector, gender);
        if (outSelector)
            *outSelector = selector;
        if (outPersonId)
            *outPersonId = stackId;
        return kReplace;
    });
    handle("$DeadNeighbor", [&](int, int, BString2& value) {
        if (placeholders)
        {
            value = WidenText(kPersonPlaceholder);
            return kReplace;
        }
        return shell.GetDeadNeighborName(stackId, &value) ? kReplace : kKeep;
    });
    // Names the object this method runs on, not the stack object, and does so in placeholder mode
    // too. A person without a selector goes by the catalogue name.
    handle("$Me", [&](int, int, BString2& value) {
        value = IsPersonObject() && mpSelector ? FromU16(mpSelector->GetUserName()) : GetObjectCatalogName(gender);
        return kReplace;
    });
    handle("$Object", [&](int, int, BString2& value) {
        if (placeholders)
        {
            value = WidenText(kObjectPlaceholder);
            return kReplace;
        }
        ObjSelector* selector = stackObject ? stackObject->GetSelector() : nullptr;
        if (!selector)
            return kKeep;
        value = SelectorName(selector, gender);
        if (outSelector)
            *outSelector = selector;
        return kReplace;
    });
    // The number is the index of a local that holds an object id: with locals[2] at 57,
    // "$NameLocal:2" becomes the name of object 57. The index is checked ahead of placeholder
    // mode, so a bad one leaves the token in either mode.
    handle("$NameLocal", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        if (placeholders)
        {
            value = WidenText(kObjectPlaceholder);
            return kReplace;
        }
        ObjSelector* selector = selectorOf(local(first));
        if (!selector)
            return kKeep;
        value = SelectorName(selector, gender);
        if (outSelector)
            *outSelector = selector;
        return kReplace;
    });
    handle("$LastNameLocal", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        if (placeholders)
        {
            value = WidenText(kObjectPlaceholder);
            return kReplace;
        }
        ObjSelector* selector = selectorOf(local(first));
        if (!selector || !selector->GetIsPerson())
            return kKeep;
        value = FromU16(selector->GetUserLastName());
        if (outSelector)
            *outSelector = selector;
        return kReplace;
    });
    // Here the local's value goes to the inventory lookup, not to the object registry as in
    // $NameLocal.
    handle("$TokenNameLocal", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        if (placeholders)
        {
            value = WidenText(kTokenPlaceholder);
            return kReplace;
        }
        return shell.GetInventoryTokenName(local(first), &value) ? kReplace : kKeep;
    });
    // No path keeps this token: whatever value holds after the call goes in, even if it is empty.
    handle("$OpportunityInteractionID", [&](int, int, BString2& value) {
        shell.GetOpportunityInteractionName(mTemps[1], &value);
        return kReplace;
    });
    handle("$Local", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        value = Decimal(placeholders ? kPlaceholderAmount : local(first));
        return kReplace;
    });
    handle("$MoneyLocal", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        value = money(placeholders ? kPlaceholderAmount : local(first), false);
        return kReplace;
    });
    // The family is found by this person's record, so on other objects the token stays. The amount
    // is the real one in placeholder mode too.
    handle("$PlayerFunds", [&](int, int, BString2& value) {
        int funds = 0;
        if (!IsPersonObject() || !shell.GetFamilyFunds(GetPersonRecordID(), &funds))
            return kKeep;
        value = money(funds, false);
        return kReplace;
    });
    handle("$PlayerName", [&](int first, int, BString2& value) {
        // Only "$PlayerName:1" is served; another number, or none, leaves the token.
        if (first != 1)
            return kKeep;
        ObjSelector* selector = shell.GetPlayerSelectedNeighborSelector();
        if (!selector)
            return kKeep;
        value = FromU16(selector->GetUserName());
        return kReplace;
    });
    // Temps 0 and 1 give the food id and the name kind, and nothing in this method writes them, so
    // one lookup serves all occurrences. An unknown food leaves foodName empty, which removes the
    // token.
    bool foodDone = false;
    BString2 foodName;
    handle("$FoodName", [&](int, int, BString2& value) {
        if (!foodDone)
        {
            get_food_replacement_string(mTemps[0], mTemps[1], foodName);
            foodDone = true;
        }
        value = foodName;
        return kReplace;
    });
    handle("$FoodCostLocal", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        // A cost of zero removes the token, parentheses included. The test comes before the
        // placeholder choice, so a zero local shows no amount there either.
        if (local(first) == 0)
            return kReplace;
        value = WidenText("(");
        value += money(placeholders ? kPlaceholderAmount : local(first), true);
        value += WidenText(")");
        return kReplace;
    });
    // Both arguments are indexes of locals, not the career and job themselves; the handlers
    // validate them before they call.
    auto job = [&](int first, int second, CareerJobTexts* texts, int* count) {
        return shell.GetCareerJob(local(first), local(second), texts, count);
    };
    handle("$JobName", [&](int first, int second, BString2& value) {
        if (!validLocal(first) || !validLocal(second))
            return kKeep;
        CareerJobTexts texts;
        int count = 0;
        // A job that is not found gives up the token for the rest of the text, whereas a bad index
        // skips only its own occurrence.
        if (!job(first, second, &texts, &count))
            return kStop;
        // The stack object's sex picks the title; without a stack object, or if it is not a
        // person, the male title is used.
        const bool female = stackObject && stackObject->IsPersonObject() && !stackObject->IsMale();
        value = female ? texts.femaleTitle : texts.maleTitle;
        const BString2 partTime = WidenText("<PartTime>");
        // The search resumes at the same position because erasing moves the rest of the title down
        // to it.
        for (std::uint32_t at = value.find(partTime); at != BString2::npos; at = value.find(partTime, at))
            value.erase(at, partTime.length());
        return kReplace;
    });
    handle("$JobDesc", [&](int first, int second, BString2& value) {
        if (!validLocal(first) || !validLocal(second))
            return kKeep;
        CareerJobTexts texts;
        int count = 0;
        if (!job(first, second, &texts, &count))
            return kStop;
        value = texts.description;
        return kReplace;
    });
    handle("$JobTrackName", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        return shell.GetCareerName(local(first), &value) ? kReplace : kStop;
    });
    handle("$BookName",
           [&](int, int, BString2& value) { return shell.GetBookName(mTemps[0], &value) ? kReplace : kKeep; });
    handle("$CompositionName", [&](int, int, BString2& value) {
        const CompositionsDataTable compositions;
        // Temp 0 is the row number itself, not an id to search for, so it has to be tested against
        // both ends of the table.
        if (mTemps[0] < 0 || !compositions.IsValid() || static_cast<unsigned int>(mTemps[0]) >= compositions.Count())
            return kKeep;
        value = LocalisedText(compositions.GetNameKey(static_cast<unsigned int>(mTemps[0])), gender);
        return kReplace;
    });
    handle("$SkillName", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        return shell.GetSkillName(local(first), &value) ? kReplace : kStop;
    });
    handle("$TimeLocal", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        GetTimeString(local(first), 0, nullptr, value);
        return kReplace;
    });
    handle("$DayLocal", [&](int first, int, BString2& value) {
        if (!validLocal(first) || local(first) < 0 || local(first) > 6)
            return kKeep;
        // The local counts days from 0 and the keys count from 1: 0 gives "day_1" and 6 gives
        // "day_7".
        const char key[] = {'d', 'a', 'y', '_', static_cast<char>('1' + local(first)), 0};
        value = shell.GetNewUIString(key, true);
        return kReplace;
    });
    handle("$JobDays", [&](int first, int second, BString2& value) {
        // A negative job names no job; only this occurrence stays.
        if (!validLocal(first) || !validLocal(second) || local(second) < 0)
            return kKeep;
        CareerJobTexts texts;
        int count = 0;
        // The job number must also lie below the count that GetCareerJob reports.
        if (!job(first, second, &texts, &count) || local(second) >= count)
            return kStop;
        // The key digit for each entry of workDays: entry 0 uses "dayLetter_2", and entry 6 wraps
        // round to "dayLetter_1".
        static const char kLetters[] = "2345671";
        bool any = false;
        for (int day = 0; day < 7; ++day)
        {
            if (texts.workDays[day] != 1)
                continue;
            // The separator goes in ahead of each day but the first. With no work day set, value
            // stays empty and the token disappears.
            if (any)
                value += WidenText(", ");
            const char key[] = {'d', 'a', 'y', 'L', 'e', 't', 't', 'e', 'r', '_', kLetters[day], 0};
            value += shell.GetNewUIString(key, true);
            any = true;
        }
        return kReplace;
    });
    handle("$GetPrivateStringTable", [&](int, int, BString2& value) {
        // There is a stack object only if there is a frame, so this test also covers the frame
        // before its behavior is read.
        if (!stackObject || !frame->behavior)
            return kKeep;
        QuickStringSet strings;
        strings.LoadLocRes(frame->behavior->GetNamespaceID(), mTemps[0]);
        // Temp 1 counts from 0 and the lookup is made one higher: 4 asks for string 5. If it is
        // not found, value stays empty and the token is removed.
        if (const unsigned short* found = strings.GetLocString(mTemps[1] + 1, gender))
            value = found;
        return kReplace;
    });
    handle("$GradeLocal", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        GetGradeString(value, local(first), kGradeAlone);
        return kReplace;
    });

    // "$GS" and two digits: a UI text by its short key.
    {
        // This form has no colon before its digits, so handle could not read them and it gets a
        // loop of its own.
        const BString2 token = WidenText("$GS");
        std::uint32_t from = 0;
        for (std::uint32_t at = text.find(token, from); at != BString2::npos; at = text.find(token, from))
        {
            // IsDigitAt answers false past the end, which covers a text that stops right after
            // "$GS".
            if (!IsDigitAt(text, at + 3) || !IsDigitAt(text, at + 4))
            {
                from = at + 1;
                continue;
            }
            // "$GS07" asks for the key "GS07", and all five characters are then replaced.
            const char key[] = {'G', 'S', static_cast<char>(text[at + 3]), static_cast<char>(text[at + 4]), 0};
            const BString2 value = shell.GetNewUIString(key, true);
            text.replace(at, 5, value, 0, BString2::npos);
            from = at + value.length();
        }
    }

    handle("$Rel", [&](int first, int, BString2& value) {
        // The lookup takes this person's own sex, so on other objects the token stays.
        if (!validLocal(first) || !IsPersonObject())
            return kKeep;
        return shell.GetRelationshipStateName(local(first), IsMale(), &value) ? kReplace : kStop;
    });
    handle("$TraitName", [&](int first, int, BString2& value) {
        if (!validLocal(first))
            return kKeep;
        // The local is added to a fixed base: 5 asks for 0x11000005. The token is replaced
        // whatever the call leaves in value.
        shell.GetTraitName(0x11000000u + static_cast<unsigned int>(local(first)), &value);
        return kReplace;
    });
    handle("$FishName", [&](int, int, BString2& value) {
        if (!stackObject)
            return kKeep;
        return shell.GetInventoryTokenName(stackObject->GetAttr(0), &value) ? kReplace : kKeep;
    });
    handle("$FishWeight", [&](int, int, BString2& value) {
        if (!stackObject)
            return kKeep;
        // The weight is held in hundredths: 1234 becomes "12.34", and 205 needs the padding zero
        // to become "2.05" rather than "2.5".
        const int weight = stackObject->GetAttr(1);
        const int rest = weight % 100;
        value = Decimal(weight / 100);
        value += WidenText(".");
        // Division truncates toward zero, so for -250 the quotient -2 carries the sign and the
        // rest is -50; dropping the second sign gives "-2.50".
        const int cents = rest < 0 ? -rest : rest;
        if (cents < 10)
            value += WidenText("0");
        value += Decimal(cents);
        return kReplace;
    });
    handle("$FishQuality", [&](int, int, BString2& value) {
        static const char* const kKeys[] = {"ui:Quality_Normal", "ui:Quality_Nice",      "ui:Quality_VeryNice",
                                            "ui:Quality_Great",  "ui:Quality_Excellent", "ui:Quality_Outstanding",
                                            "ui:Quality_Perfect"};
        if (!stackObject)
            return kKeep;
        // Read as unsigned, a negative quality becomes a large number (-1 is 65535), so a single
        // comparison guards both ends of the key table.
        const unsigned short quality = static_cast<unsigned short>(stackObject->GetAttr(2));
        if (quality >= 7)
            return kKeep;
        value = LocalisedText(kKeys[quality], gender);
        if (value.length() > 31)
            value.erase(31);
        return kReplace;
    });
}
