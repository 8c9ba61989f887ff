// The named values the game and every movie share: the clock, money texts,
// names, the tav maker's parameters, modes, counts and the screen size. The
// set of records is fixed; a record is found by its name and its type
// together. Texts are UTF-16, at most 63 units.
#pragma once

namespace UIDBData
{

enum eUIDBDataType
{
    kTypeNone = 0,
    kTypeFloat = 'f',
    kTypeInt = 'i',
    kTypeString = 's',
};

struct Record
{
    const char* name;
    int type;
    union
    {
        int i;
        float f;
        unsigned short* s;
    } value;
};

} // namespace UIDBData

class UIDB
{
public:
    static constexpr int kRecordCount = 56;
    // A text record's buffer: 63 units and the terminator.
    static constexpr int kStringBytes = 128;
    static constexpr int kStringUnits = kStringBytes / 2;

    // Fills every record with its first value; nothing when already done.
    static void UIDBInit();
    // Frees the texts; the text records are typeless until the next init.
    static void UIDBShutdown();
    static bool IsInitialized();

    static UIDBData::Record* UIDBFindRecord(const char* name, int type);
    // 0, 0.0 and null before init or for a name without a record of the type.
    static int UIDBGetInt(const char* name);
    static float UIDBGetFloat(const char* name);
    static const unsigned short* UIDBGetString(const char* name);
    // False when not written: before init, or no record of the name and type.
    static bool UIDBSetInt(const char* name, int value);
    static bool UIDBSetFloat(const char* name, float value);
    // At most 63 units of the text are kept; a null text writes nothing.
    static bool UIDBSetString(const char* name, const unsigned short* text);

    // The records in their fixed order.
    static const UIDBData::Record* GetTable();

    // The appearance code's view of the store, over the service installed
    // before it for everything else. Once is enough; again does nothing.
    static void InstallGameServices();
};
