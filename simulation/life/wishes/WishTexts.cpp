// What the player reads of a wish: the variant of its sentence that fits its
// target and number, the sentence's tokens replaced, the reward of the full
// text, its icon, and the names of lifetime wishes.
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <cstring>

namespace Wishes
{

namespace
{

// These stand in the text itself when a lookup fails. Event texts use kBadIndex and
// kNoWishesObject, a lifetime wish answers both failures with kBadLifetimeString, and
// kNoLifetimeWish is the name when no wish is set.
constexpr const char* kNoWishesObject = "<No Wishes Object>";
constexpr const char* kBadIndex = "ERROR: Invalid Wishes String index!";
constexpr const char* kUnknownTav = "<??? Tav>";
constexpr const char* kUnknownObject = "<??? Obj>";
constexpr const char* kNoLifetimeWish = "No lifetime wish";
constexpr const char* kBadLifetimeString = "Invalid wish string";

// Whether the ASCII token lies at the cursor; the text's terminator stops
// the comparison.
bool At(const unsigned short* cursor, const char* token)
{
    for (; *token; ++token, ++cursor)
        if (*cursor != static_cast<unsigned char>(*token))
            return false;
    // This is a prefix match: "$int" also matches at "$intTav", so callers have to test the longer
    // token first.
    return true;
}

// Id 0 means no tav and is not looked up. The result is also null without a neighborhood, so
// callers must check it.
const Neighbor* TavById(int id)
{
    const Neighborhood* town = GetNeighborhood();
    return town && id != 0 ? town->FindNeighborByID(id) : nullptr;
}

BString2 TavName(const Neighbor* tav)
{
    if (!tav)
        return WidenText(kUnknownTav);
    // The selector's user name wins when it isn't empty; otherwise the name in the record is used.
    if (const ObjSelector* kind = tav->GetSelector(); kind && !kind->GetUserName().empty())
    {
        const std::u16string& name = kind->GetUserName();
        BString2 out;
        // Copied one 16-bit unit at a time, since the name holds char16_t and BString2 unsigned
        // short. A surrogate pair passes through as its two units.
        for (char16_t c : name)
            out.append(static_cast<unsigned short>(c), 1);
        return out;
    }
    return WidenText(tav->GetName());
}

// The catalogue name of an object kind named by a 16-bit GUID.
BString2 ObjectName(int guid)
{
    // Guid 0, a missing folder and an unknown kind all end in the placeholder, so TranslateToken
    // can append the result unchecked.
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* kind = folder && guid != 0 ? folder->GetSelectorByGUID(guid) : nullptr;
    return kind ? cXObject::GetSelectorCatalogName(kind, false) : WidenText(kUnknownObject);
}

BString2 Money(int amount)
{
    BString2 out;
    GetMoneyString(amount, out, kMoneySymbol);
    return out;
}

BString2 UIString(const char* key)
{
    return GetObjectShellServices().GetNewUIString(key, true);
}

// The token of each target type but the tav and the object, and the UI
// key of its generic text (null for none).
struct TargetToken
{
    int type;
    const char* token;
    const char* generic;
};
// TranslateToken uses the entry whose type equals the event's target type, so "$fish" in the text
// of a skill event stays as written. Tav and object targets are dealt with before the table is
// searched.
constexpr TargetToken kTargetTokens[] = {
    {kTargetCategory, "$category", "Category.items.generic"},
    {kTargetCareer, "$career", "Career.items.generic"},
    {kTargetSkill, "$skill", "Skill.items.generic"},
    {kTargetRelationship, "$relationship", nullptr},
    {kTargetMotive, "$motive", nullptr},
    {kTargetFoodEffect, "$foodeffect", nullptr},
    {kTargetPlayType, "$playtype", nullptr},
    {kTargetTrickType, "$tricktype", nullptr},
    {kTargetFoodType, "$foodtype", nullptr},
    {kTargetHarvestable, "$harvestable", "Harvestable.items.generic"},
    {kTargetPlantable, "$plantable", nullptr},
    {kTargetFish, "$fish", "Fish.items.generic"},
    {kTargetMeal, "$meal", "Meal.items.generic"},
};

// The string set of the wishes object; the number of strings, 0 when the
// object has no such set, -1 when there is no wishes object.
int LoadSet(short setId, QuickStringSet& set, bool& localised)
{
    ObjectFolder* folder = GetObjectFolder();
    const ObjSelector* object = folder ? folder->GetSelectorByGUID(static_cast<int>(kWishesObjectGUID)) : nullptr;
    if (!object)
        return -1;
    // The localised set is tried first, and a result other than 0 falls back to the plain one. The
    // flag goes out to the caller because the two kinds are read by different calls, GetLocString
    // and GetString.
    localised = set.LoadLocRes(object->GetTypeFamilyKey(), setId) == 0;
    if (!localised)
        set.LoadRes(object->GetTypeFamilyKey(), setId);
    return set.Count(0);
}

BString2 SetString(short setId, int variant, const char* missing, const char* noObject)
{
    QuickStringSet set;
    bool localised = false;
    const int count = LoadSet(setId, set, localised);
    // The -1 has to be caught before the range test, which would otherwise report a missing object
    // as a bad index.
    if (count < 0)
        return WidenText(noObject);
    // Variants count from 1: with 12 strings, 12 is the last one accepted, and 0 or 13 gives the
    // missing text.
    if (variant < 1 || variant > count)
        return WidenText(missing);
    if (localised)
        return BString2(set.GetLocString(variant, false));
    const char* text = set.GetString(variant, 0);
    return text ? WidenText(text) : WidenText(missing);
}

} // namespace

// Set id 0 means the event has no text. The result is then empty instead of an error text, and
// GetText stops there.
BString2 GetEventText(const Event* event, int variant)
{
    if (!event || event->GetStringSetId() == 0)
        return BString2();
    return SetString(event->GetStringSetId(), variant, kBadIndex, kNoWishesObject);
}

// Strings come in pairs, the full text at an odd index and the short one right after it. The base
// is 1, or 3 for a male and 5 for a female target; a number that names a tav or an object adds 6,
// and a female tav named by it adds 6 more. A female target with a female tav as the number gives
// 5 + 6 + 6 = 17, or 18 for the short text.
int Bookmark::GetStringIndexToUse(const Event* event, bool shortText) const
{
    int variant = 1;
    if (event)
    {
        // A target id that finds no tav keeps variant 1, as if no target were set.
        if (GetTarget() != 0 && event->GetTargetType() == kTargetTav)
            if (const Neighbor* target = TavById(GetTarget()))
                variant = target->IsMale() ? 3 : 5;
        const int numberType = event->GetNumberType();
        if ((numberType == kNumberTav || numberType == kNumberObjectGuid) && GetNumber() != 0)
        {
            variant += 6;
            // An object, or a tav that can't be found, keeps the single step of 6 and so shares
            // the strings of a male tav.
            const Neighbor* named = numberType == kNumberTav ? TavById(GetNumber()) : nullptr;
            if (named && !named->IsMale())
                variant += 6;
        }
    }
    return shortText ? variant + 1 : variant;
}

// Returns out itself, so the reference lives as long as the caller's string. It is empty, without
// even the reward, when there is no node, no event or no raw text.
const BString2& Bookmark::GetText(BString2& out, const Neighbor* tav, bool shortText) const
{
    out = BString2();
    const Event* event = GetNode() ? GetNode()->GetEvent() : nullptr;
    if (!event)
        return out;
    const BString2 raw = GetEventText(event, GetStringIndexToUse(event, shortText));
    if (raw.length() == 0)
        return out;
    return ComposeText(raw.c_str(), out, tav, shortText);
}

// The raw text must not lie in out's own buffer, because out is cleared before the first unit is
// read; GetText passes a separate string.
const BString2& Bookmark::ComposeText(const unsigned short* raw, BString2& out, const Neighbor* tav,
                                      bool shortText) const
{
    out = BString2();
    const Event* event = GetNode() ? GetNode()->GetEvent() : nullptr;
    for (const unsigned short* cursor = raw; cursor && *cursor;)
    {
        // On success the cursor already stands past the token. A "$" that starts no fitting token
        // is copied as an ordinary character.
        if (*cursor == '$' && TranslateToken(cursor, out, tav, event))
            continue;
        out.append(*cursor, 1);
        ++cursor;
    }
    // Only the full text carries the reward. GetHappinessPoints has already multiplied by 10, so a
    // stored 50 shows as 500.
    if (!shortText && GetNode())
    {
        BString2 reward;
        GetMoneyString(GetNode()->GetHappinessPoints(), reward, kMoneyNoSymbol);
        out += WidenText(" (+");
        out += reward;
        out += WidenText(")");
    }
    return out;
}

// Appends the value of the token at the cursor to out and moves the cursor past it. On false
// neither has changed, so ComposeText can copy the dollar sign. The order of the tests matters,
// because At matches prefixes.
bool Bookmark::TranslateToken(const unsigned short*& cursor, BString2& out, const Neighbor* tav,
                              const Event* event) const
{
    if (!cursor || *cursor != '$')
        return false;
    const int numberType = event ? event->GetNumberType() : 0;
    const int targetType = event ? event->GetTargetType() : 0;
    const int number = GetNumber();
    const short target = GetTarget();
    // Every replacement ends here. An empty value still counts as success, and the cursor moves by
    // the token's length, so the loop in ComposeText makes progress.
    const auto take = [&](const char* token, const BString2& value) {
        out += value;
        cursor += std::strlen(token);
        return true;
    };

    // "$me" also begins "$meal", which is left for the table; without the second test a meal wish
    // would show the tav's name followed by "al".
    if (At(cursor, "$me") && !At(cursor, "$meal"))
        return take("$me", TavName(tav));
    // Both typed forms come before "$int". With another number type, "$intTav" reaches that test
    // and becomes the number followed by the letters "Tav".
    if (numberType == kNumberTav && At(cursor, "$intTav"))
        return take("$intTav", TavName(TavById(number)));
    if (numberType == kNumberObjectGuid && At(cursor, "$intObject"))
        return take("$intObject", ObjectName(number));
    if (At(cursor, "$int"))
    {
        // Twelve bytes hold the longest 32-bit value, -2147483648, and its terminator.
        char text[12];
        Snprintf(text, sizeof text, "%d", number);
        return take("$int", WidenText(text));
    }
    // Tested before "$money", which would match here too. A number of 25 stands for an amount of
    // 2500.
    if (At(cursor, "$moneyHundreds"))
        return take("$moneyHundreds", Money(number * 100));
    if (At(cursor, "$money"))
    {
        // HandleSpecialValues works on a copy, so the bookmark's own number is not touched.
        int amount = number;
        HandleSpecialValues(amount);
        return take("$money", Money(amount));
    }
    if (At(cursor, "$weight"))
    {
        char text[16];
        // The number counts hundredths: 1234 gives 12.34, and 205 gives 2.05 because %02d keeps
        // the zero.
        Snprintf(text, sizeof text, "%d.%02d", number / 100, number % 100);
        return take("$weight", WidenText(text));
    }
    // Target 0 reads as a generic UI text, while an id that finds no tav reads as the placeholder.
    // No other target token is tried for this type.
    if (targetType == kTargetTav)
    {
        if (!At(cursor, "$tav"))
            return false;
        return take("$tav", target == 0 ? UIString("Tav.items.generic") : TavName(TavById(target)));
    }
    if (targetType == kTargetObject)
    {
        if (!At(cursor, "$object"))
            return false;
        return take("$object", target == 0 ? UIString("Category.items.generic") : ObjectName(target));
    }
    for (const TargetToken& t : kTargetTokens)
    {
        if (t.type != targetType || !At(cursor, t.token))
            continue;
        // The value stays empty for target 0 when the type has no generic key, so the token simply
        // drops out of the sentence. Two event ids take a skill text of their own instead of the
        // generic one.
        BString2 value;
        if (target != 0)
            GetObjectShellServices().GetWishesCategoryString(targetType, target, &value);
        else if (targetType == kTargetSkill && GetNode() &&
                 (GetNode()->GetEventID() == 45135 || GetNode()->GetEventID() == 35230))
            value = UIString("Skill.items.14");
        else if (t.generic)
            value = UIString(t.generic);
        return take(t.token, value);
    }
    return false;
}

// Only object and tav targets lead to a selector; for other types the result is null and GetShader
// goes on to its next source.
ObjSelector* Bookmark::GetSelectorForAlternateShader() const
{
    const Event* event = GetNode() ? GetNode()->GetEvent() : nullptr;
    if (!event)
        return nullptr;
    if (event->GetTargetType() == kTargetObject)
    {
        ObjectFolder* folder = GetObjectFolder();
        return folder && GetTarget() != 0 ? folder->GetSelectorByGUID(GetTarget()) : nullptr;
    }
    if (event->GetTargetType() == kTargetTav)
    {
        const Neighbor* tav = TavById(GetTarget());
        return tav ? tav->GetSelector() : nullptr;
    }
    return nullptr;
}

unsigned int Bookmark::GetBaseShader() const
{
    const Event* event = GetNode() ? GetNode()->GetEvent() : nullptr;
    if (!event)
        return 0;
    const unsigned int icon = event->GetIconShaderId();
    // An icon stored as the id of UNDEFINED is swapped for WF_INVALID, the same swap that
    // GetCategoryShader makes for its entries.
    return icon == EResourceManager::CalcId("UNDEFINED", true) ? EResourceManager::CalcId("WF_INVALID", true) : icon;
}

// Sources are tried in order: the target's own icon if the event asks for it, the category tables,
// then the event's icon. A selector whose shader id is 0 counts as having none.
unsigned int Bookmark::GetShader() const
{
    const Event* event = GetNode() ? GetNode()->GetEvent() : nullptr;
    if (!event)
        return 0;
    if (event->UsesTargetIcon())
        if (const ObjSelector* kind = GetSelectorForAlternateShader(); kind && kind->GetShaderId() != 0)
            return kind->GetShaderId();
    const int targetType = event->GetTargetType();
    const WishesDatabase* database = GetWishes();
    // The tables' answer is final: a key they lack gives WF_INVALID, not the event's icon. Event
    // 33721 skips them even with a target set.
    if (targetType != kTargetNone && targetType != kTargetTav && GetTarget() != 0 && GetNode()->GetEventID() != 33721 &&
        database)
        return database->GetCategoryShader(targetType, GetTarget());
    return GetBaseShader();
}

// A lifetime wish's string set holds the name at 2 and the two descriptions at 1 and 3.
BString2 LifetimeWish::GetName() const
{
    if (!mWish)
        return WidenText(kNoLifetimeWish);
    return SetString(mWish->GetStringSetId(), 2, kBadLifetimeString, kBadLifetimeString);
}

BString2 LifetimeWish::GetDescription(bool first) const
{
    if (!mWish)
        return WidenText(" ");
    return SetString(mWish->GetStringSetId(), first ? 1 : 3, kBadLifetimeString, kBadLifetimeString);
}

} // namespace Wishes
