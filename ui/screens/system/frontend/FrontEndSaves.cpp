/*
 * Reads the save slots, ranks them and writes out their dates for the front-end menus, and builds
 * the heap-allocated answers returned to the movie. ReadSaveSlot goes through a replaceable
 * reader; the kinds and records it yields are what SelectMostRecentSave and
 * GetLocalizedSaveDateTime work on. The reader and the saving flag are file-wide, not kept per
 * menu.
 */
#include "ui/screens/system/frontend/FrontEndSaves.h"

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/text/Printf.h"
#include "game/save/TavsMemCardWrap.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/screens/system/saveload/SaveSlotDevice.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <cstdio>

namespace UI
{
namespace
{

SaveSlotKind ReadFromStorage(const MemoryDevicePort_t& port, std::unique_ptr<OptionsRecon>& record)
{
    // The old record goes first, so a free slot comes back with null whatever the caller passed
    // in.
    record.reset();
    if (GetSaveSlotDevice().HasValidSavedGame(port))
    {
        record = std::make_unique<OptionsRecon>();
        if (TavsMemCardWrap::LoadConfigFile(port, record.get()) == 1)
            return SaveSlotKind::kValid;
        // The failed load may have filled part of the record, so a fresh one takes its place.
        record = std::make_unique<OptionsRecon>();
        return SaveSlotKind::kDamaged;
    }
    bool invalid = false;
    // Having no valid game does not yet make a slot free: a query that does not answer 1 is
    // treated like an invalid game, so a slot in an unknown state reads as damaged.
    if (TavsMemCardWrap::HasInvalidGame(port, invalid) != 1 || invalid)
    {
        record = std::make_unique<OptionsRecon>();
        return SaveSlotKind::kDamaged;
    }
    return SaveSlotKind::kFree;
}

SaveSlotReader sReader = &ReadFromStorage;
bool sTryingToSave = false;

long long TimeOfYear(const LoadGameData& data)
{
    // Seconds into the year: dayOfYear 2 at 03:04:05 gives 60 * (60 * (3 + 48) + 4) + 5 = 183845.
    return 60LL * (60LL * (data.hour + 24LL * data.dayOfYear) + data.minute) + data.second;
}

} // namespace

SaveSlotKind ReadSaveSlot(const MemoryDevicePort_t& port, std::unique_ptr<OptionsRecon>& record)
{
    return sReader(port, record);
}

void SetSaveSlotReader(SaveSlotReader reader)
{
    sReader = reader ? reader : &ReadFromStorage;
}

bool IsTryingToSave()
{
    return sTryingToSave;
}

void SetTryingToSave(bool on)
{
    sTryingToSave = on;
}

bool IsGameDataCorrupted(const OptionsRecon* record)
{
    return !record || record->loadGameData.year == 0;
}

int SelectMostRecentSave(const std::unique_ptr<OptionsRecon> (&saves)[kSaveSlots],
                         const SaveSlotKind (&kinds)[kSaveSlots])
{
    int best = -1;
    for (int slot = 0; slot < kSaveSlots; ++slot)
    {
        // Both the kind and the record are tested, since the comparison below reads through the
        // pointer.
        if (kinds[slot] != SaveSlotKind::kValid || !saves[slot])
            continue;
        if (best < 0)
        {
            best = slot;
            continue;
        }
        const LoadGameData& a = saves[slot]->loadGameData;
        const LoadGameData& b = saves[best]->loadGameData;
        // The time of year matters only within one year, so day 3 of a later year beats day 300 of
        // the year before.
        if (a.year > b.year || (a.year == b.year && TimeOfYear(a) > TimeOfYear(b)))
            best = slot;
    }
    if (best >= 0)
        return best;
    for (int slot = 0; slot < kSaveSlots; ++slot)
        if (kinds[slot] == SaveSlotKind::kDamaged)
            return slot;
    // This 0 does not promise a save: three free slots give it too, so callers must still check
    // the slot's kind.
    return 0;
}

void AppendAscii(BString2& text, const char* ascii)
{
    // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (; *ascii; ++ascii)
        text.append(static_cast<unsigned short>(static_cast<unsigned char>(*ascii)), 1);
}

void GetLocalizedSaveDateTime(const LoadGameData& data, BString2& text)
{
    // The month's name may hold any character: it goes in as it stands,
    // only the numbers around it are printed.
    // A save keeps the console calendar's month, counted from 0; the names
    // are counted from 1.
    BString2 month;
    GetMonthString(data.month + 1, month);
    const int day = data.dayOfMonth;
    const int year = data.year;
    char head[32] = {};
    char tail[32] = {};
    // For day 1 of 2009, language 2 writes "1er MONTH 2009", 3 "1. MONTH 2009", 5 "1 de MONTH de
    // 2009" and the default "MONTH 1, 2009".
    switch (_quickdataman.GetCurrentLanguage())
    {
    case 2:
        if (day == 1)
            Snprintf(head, sizeof head, "1er ");
        else
            Snprintf(head, sizeof head, "%d ", day);
        Snprintf(tail, sizeof tail, " %d\n", year);
        break;
    case 3:
        Snprintf(head, sizeof head, "%d. ", day);
        Snprintf(tail, sizeof tail, " %d\n", year);
        break;
    case 4:
    case 6:
        Snprintf(head, sizeof head, "%d ", day);
        Snprintf(tail, sizeof tail, " %d\n", year);
        break;
    case 5:
        Snprintf(head, sizeof head, "%d de ", day);
        Snprintf(tail, sizeof tail, " de %d\n", year);
        break;
    default:
        Snprintf(tail, sizeof tail, " %d, %d\n", day, year);
        break;
    }
    BString2 out;
    AppendAscii(out, head);
    out += month;
    AppendAscii(out, tail);
    BString2 time;
    GetTimeString(data.hour, data.minute, nullptr, time);
    out += time;
    text = out;
}

namespace frontend
{

bool Is(const char* name, const char* expected)
{
    return name && std::strcmp(name, expected) == 0;
}

bool StartsWith(const char* name, const char* prefix)
{
    return name && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

int NumberAfter(const char* name, const char* prefix)
{
    // The name must already begin with the prefix, or this pointer may land past its end; the main
    // menu tests StartsWith first.
    const char* digits = name + std::strlen(prefix);
    if (*digits < '0' || *digits > '9')
        return -1;
    return std::atoi(digits);
}

char* NumberAnswer(const char* text)
{
    constexpr int kSize = 32;
    char* answer = static_cast<char*>(TavsVurMalloc(kSize));
    if (answer)
        Snprintf(answer, kSize, "%s", text);
    return answer;
}

char* NumberAnswer(int value)
{
    return NumberAnswer(std::to_string(value).c_str());
}

unsigned short* TextAnswer(const unsigned short* text)
{
    constexpr int kBytes = 8192;
    constexpr int kLastUnit = 4095;
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(kBytes));
    if (!answer)
        return nullptr;
    int n = 0;
    // A null text gives an empty answer, so null is returned only for a failed allocation.
    for (; text && n < kLastUnit && text[n]; ++n)
        answer[n] = text[n];
    answer[n] = 0;
    return answer;
}

} // namespace frontend

} // namespace UI
