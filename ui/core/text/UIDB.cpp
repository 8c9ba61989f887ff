/*
 * Keeps a fixed table of named values that UI code reads and writes by name and type. Init copies
 * a constant list of first values into the live table and gives each text record its own
 * fixed-size buffer, which shutdown frees. Getters and setters share one lookup gated by the
 * initialised flag, so before init and after shutdown they answer a neutral value or refuse the
 * write. An adapter also offers the integer and string access through the appearance code's
 * service interface and forwards the other calls to the service installed before it.
 */
#include "ui/core/text/UIDB.h"

#include "appearance/record/MakGameServices.h"
#include "engine/core/EGraphics.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/ELocString.h"
#include "game/globals/EGlobal.h"

#include <cstring>

namespace
{

using UIDBData::Record;

// How a record starts: an integer, a text, or a localised text by its key.
enum class UIDBFirst
{
    Int,
    Text,
    Loc,
    ScreenWidth,
    ScreenHeight,
};

// One row of the constant list. `number` counts for Int rows alone and `text` for Text and Loc
// rows, where a Loc row holds a lookup key. The two screen rows use neither, as their value comes
// from the graphics object at init.
struct UIDBInitial
{
    const char* name;
    int type;
    UIDBFirst first;
    int number;
    const char* text;
};

constexpr int kI = UIDBData::kTypeInt;
constexpr int kS = UIDBData::kTypeString;

// A row's place here is its place in the live table. One row too many does not compile, but one
// too few leaves a nameless, typeless record at the end, so kRecordCount must change together with
// the list. `type` must suit `first`: Int and screen rows fill the integer, Text and Loc rows the
// buffer pointer.
constexpr UIDBInitial kInitial[UIDB::kRecordCount] = {
    {"hours", kI, UIDBFirst::Int, 12, nullptr},
    {"mins", kI, UIDBFirst::Int, 34, nullptr},
    {"secs", kI, UIDBFirst::Int, 56, nullptr},
    {"meridian", kS, UIDBFirst::Text, 0, "PM"},
    {"hours24", kI, UIDBFirst::Int, 12, nullptr},
    {"dayofweek", kS, UIDBFirst::Text, 0, " "},
    {"tavoleons", kS, UIDBFirst::Text, 0, ""},
    {"tavoleonsP2", kS, UIDBFirst::Text, 0, ""},
    {"SelectedSaveGame", kI, UIDBFirst::Int, 0, nullptr},
    {"XBoxSaveGameAdditionalBlocksRequired", kI, UIDBFirst::Int, 912, nullptr},
    {"Player1FirstName", kS, UIDBFirst::Loc, 0, "default_player1_first_name"},
    {"Player1LastName", kS, UIDBFirst::Loc, 0, "default_player1_last_name"},
    {"FamilyName", kS, UIDBFirst::Loc, 0, "default_player1_last_name"},
    {"MAK_mode", kI, UIDBFirst::Int, 0, nullptr},
    {"MAK_gender", kI, UIDBFirst::Int, 8192, nullptr},
    {"MAK_lotnumber", kI, UIDBFirst::Int, 0, nullptr},
    {"MAK_neighborID", kI, UIDBFirst::Int, -1, nullptr},
    {"MAK_cfcModListStr", kS, UIDBFirst::Text, 0, "0000000"},
    {"MAK_CurrentGameTime", kI, UIDBFirst::Int, 0, nullptr},
    {"Motive_Name", kS, UIDBFirst::Text, 0, "Motive_Name"},
    {"Custom_Subst_1", kS, UIDBFirst::Text, 0, "Empty Substitution!"},
    {"Custom_Subst_2", kS, UIDBFirst::Text, 0, "Empty Substitution!"},
    {"Item_Count00", kS, UIDBFirst::Text, 0, "0"},
    {"Item_Count01", kS, UIDBFirst::Text, 0, "1"},
    {"Item_Count02", kS, UIDBFirst::Text, 0, "2"},
    {"Item_Count03", kS, UIDBFirst::Text, 0, "3"},
    {"Item_Count04", kS, UIDBFirst::Text, 0, "4"},
    {"Item_Count05", kS, UIDBFirst::Text, 0, "5"},
    {"Item_Count06", kS, UIDBFirst::Text, 0, "6"},
    {"Item_Count07", kS, UIDBFirst::Text, 0, "7"},
    {"Item_Count08", kS, UIDBFirst::Text, 0, "8"},
    {"Item_Count09", kS, UIDBFirst::Text, 0, "9"},
    {"Item_Count10", kS, UIDBFirst::Text, 0, "10"},
    {"Item_Count11", kS, UIDBFirst::Text, 0, "11"},
    {"PDA_Mode", kI, UIDBFirst::Int, 0, nullptr},
    {"PlayerNumber", kI, UIDBFirst::Int, 0, nullptr},
    {"INV_Mode", kI, UIDBFirst::Int, 0, nullptr},
    {"INV_LotNumber", kI, UIDBFirst::Int, 0, nullptr},
    {"MEM_source", kI, UIDBFirst::Int, -1, nullptr},
    {"MEM_result", kI, UIDBFirst::Int, 0, nullptr},
    {"DisableAnalogNavigation", kI, UIDBFirst::Int, 0, nullptr},
    {"ButtonHelpIndex", kI, UIDBFirst::Int, 0, nullptr},
    {"ScreenWidth", kI, UIDBFirst::ScreenWidth, 0, nullptr},
    {"ScreenHeight", kI, UIDBFirst::ScreenHeight, 0, nullptr},
    {"INV_BLD_item_count", kS, UIDBFirst::Text, 0, "0"},
    {"ING_Mode", kI, UIDBFirst::Int, 0, nullptr},
    {"ING_FoodID", kI, UIDBFirst::Int, 0, nullptr},
    {"unlock_aspiration_points", kS, UIDBFirst::Text, 0, "0"},
    {"MoodMeter", kI, UIDBFirst::Int, 0, nullptr},
    {"PartTime", kS, UIDBFirst::Text, 0, " (Part-Time)"},
    {"TavName", kS, UIDBFirst::Text, 0, ""},
    {"ChangingDays", kI, UIDBFirst::Int, 0, nullptr},
    {"RewardsPts", kS, UIDBFirst::Text, 0, ""},
    {"ObjectsInHouse", kI, UIDBFirst::Int, 0, nullptr},
    {"ObjectsIntoInventory", kI, UIDBFirst::Int, 0, nullptr},
    {"FishQuality", kS, UIDBFirst::Text, 0, " "},
};

// Static storage starts zeroed, so until init each record is kTypeNone and a lookup for an
// integer, a float or a text matches nothing.
Record s_UIDBTable[UIDB::kRecordCount];
bool s_UIDBInitialized = false;

// Runs during static initialisation to fill in the names, so the table already lists them before
// UIDBInit. The variable exists only to carry the call.
[[maybe_unused]] const bool sNamed = [] {
    for (int i = 0; i < UIDB::kRecordCount; ++i)
        s_UIDBTable[i].name = kInitial[i].name;
    return true;
}();

// Widens a byte text unit by unit. The cast keeps bytes from 0x80 up within 128 to 255; where char
// is signed, 0xE9 would otherwise become 0xFFE9.
void CopyRecordText(unsigned short* buffer, const char* text)
{
    int n = 0;
    // The n + 1 keeps a slot for the terminator: with 64 units the loop ends at n = 63 at the
    // latest, and that slot takes the 0.
    for (; text[n] && n + 1 < UIDB::kStringUnits; ++n)
        buffer[n] = static_cast<unsigned char>(text[n]);
    buffer[n] = 0;
}

// The same cut for UTF-16 input. The text must not be null; both callers check that first.
void CopyRecordText(unsigned short* buffer, const unsigned short* text)
{
    int n = 0;
    for (; text[n] && n + 1 < UIDB::kStringUnits; ++n)
        buffer[n] = text[n];
    buffer[n] = 0;
}

// A localised first value: the language's text, or the key itself when the
// language has none, as every missing text shows.
void CopyLocalised(unsigned short* buffer, const char* key)
{
    const ELocString text = _globals.GetNewUIString(key);
    if (text.text)
        CopyRecordText(buffer, text.text);
    else
        CopyRecordText(buffer, key);
}

int ScreenSize(bool width)
{
    // Init fills the table once, so a 0 taken here because there is no graphics object yet stays
    // in the record until it is set or the store is shut down and filled again.
    if (!_pGfx)
        return 0;
    return width ? _pGfx->GetScreenWidth() : _pGfx->GetScreenHeight();
}

// The gate shared by the getters and setters. It matters after shutdown, when integer records
// still have their type and last value and UIDBFindRecord alone would still find them.
Record* FindIfInitialised(const char* name, int type)
{
    return s_UIDBInitialized ? UIDB::UIDBFindRecord(name, type) : nullptr;
}

// The appearance code's answers from the store; the rest from the service
// that was installed before.
class UIDBGameServices : public MakGameServices
{
public:
    // Must be set before this object is installed, since the forwarding methods use it unchecked.
    // Nothing here deletes it.
    MakGameServices* previous = nullptr;

    const EQTableSet* GetCreateATavDatabase() override { return previous->GetCreateATavDatabase(); }
    bool IsAllClothingCheatOn() override { return previous->IsAllClothingCheatOn(); }
    int UIDBGetInt(const char* key) override { return UIDB::UIDBGetInt(key); }
    const unsigned short* UIDBGetString(const char* key) override { return UIDB::UIDBGetString(key); }
    void UIDBSetInt(const char* key, int value) override { UIDB::UIDBSetInt(key, value); }
    void* GetCreateAFamilyScreen() override { return previous->GetCreateAFamilyScreen(); }
    void* GetCreateATavScreen() override { return previous->GetCreateATavScreen(); }
};

UIDBGameServices sGameServices;

} // namespace

void UIDB::UIDBInit()
{
    // A second fill would allocate new buffers over the old ones, leaking them, and would reset
    // values written since the first.
    if (s_UIDBInitialized)
        return;
    for (int i = 0; i < kRecordCount; ++i)
    {
        const UIDBInitial& first = kInitial[i];
        Record& record = s_UIDBTable[i];
        record.name = first.name;
        record.type = first.type;
        switch (first.first)
        {
        case UIDBFirst::Int:
            record.value.i = first.number;
            break;
        case UIDBFirst::ScreenWidth:
        case UIDBFirst::ScreenHeight:
            record.value.i = ScreenSize(first.first == UIDBFirst::ScreenWidth);
            break;
        case UIDBFirst::Text:
        case UIDBFirst::Loc:
            // Each text record gets a full-size buffer whatever its first text, and keeps that
            // address until shutdown. A setter can therefore overwrite it in place with up to 63
            // units without allocating.
            record.value.s = static_cast<unsigned short*>(MainHeap()->Malloc(kStringBytes, 0));
            if (first.first == UIDBFirst::Text)
                CopyRecordText(record.value.s, first.text);
            else
                CopyLocalised(record.value.s, first.text);
            break;
        }
    }
    s_UIDBInitialized = true;
}

void UIDB::UIDBShutdown()
{
    for (Record& record : s_UIDBTable)
        if (record.type == UIDBData::kTypeString)
        {
            // Clearing the pointer and the type makes a second shutdown pass over the record
            // instead of freeing it twice. Integer records own nothing and are left as they are
            // until the next init.
            MainHeap()->Free(record.value.s);
            record.value.s = nullptr;
            record.type = UIDBData::kTypeNone;
        }
    s_UIDBInitialized = false;
}

bool UIDB::IsInitialized()
{
    return s_UIDBInitialized;
}

// Name and type must both match, so asking for "hours" as a text finds nothing although an integer
// of that name exists. The search is linear and case-sensitive. It ignores the initialised flag
// and returns the live record, so a caller can write through the pointer.
UIDBData::Record* UIDB::UIDBFindRecord(const char* name, int type)
{
    if (!name)
        return nullptr;
    for (Record& record : s_UIDBTable)
        if (record.type == type && std::strcmp(record.name, name) == 0)
            return &record;
    return nullptr;
}

// A stored 0 and a missing record look the same to the caller.
int UIDB::UIDBGetInt(const char* name)
{
    const Record* record = FindIfInitialised(name, UIDBData::kTypeInt);
    return record ? record->value.i : 0;
}

float UIDB::UIDBGetFloat(const char* name)
{
    const Record* record = FindIfInitialised(name, UIDBData::kTypeFloat);
    return record ? record->value.f : 0.0f;
}

// Returns the record's own buffer, not a copy: a later UIDBSetString changes what the caller sees,
// and the pointer is dead after shutdown.
const unsigned short* UIDB::UIDBGetString(const char* name)
{
    const Record* record = FindIfInitialised(name, UIDBData::kTypeString);
    return record ? record->value.s : nullptr;
}

bool UIDB::UIDBSetInt(const char* name, int value)
{
    Record* record = FindIfInitialised(name, UIDBData::kTypeInt);
    if (!record)
        return false;
    record->value.i = value;
    return true;
}

bool UIDB::UIDBSetFloat(const char* name, float value)
{
    Record* record = FindIfInitialised(name, UIDBData::kTypeFloat);
    if (!record)
        return false;
    record->value.f = value;
    return true;
}

bool UIDB::UIDBSetString(const char* name, const unsigned short* text)
{
    Record* record = text ? FindIfInitialised(name, UIDBData::kTypeString) : nullptr;
    if (!record)
        return false;
    CopyRecordText(record->value.s, text);
    return true;
}

const UIDBData::Record* UIDB::GetTable()
{
    return s_UIDBTable;
}

void UIDB::InstallGameServices()
{
    MakGameServices& current = GetMakGameServices();
    // Without this check a second call would make the adapter its own `previous`, and each
    // forwarded call would recurse without end.
    if (&current == &sGameServices)
        return;
    // Stored before the switch, so that the adapter has somewhere to forward to from the moment it
    // is installed.
    sGameServices.previous = &current;
    SetMakGameServices(&sGameServices);
}
