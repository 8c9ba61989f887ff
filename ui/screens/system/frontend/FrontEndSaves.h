// What the main menu and the pause menu both know of the three saves on the
// console's storage: how a slot reads (free, a save whose summary loads, or
// a damaged one), which save is the most recent, and the save's date and
// time as the player's language writes it.
#pragma once

#include "engine/core/EMemoryCard.h"
#include "game/save/OptionsRecon.h"
#include "simulation/base/common/BString.h"

#include <memory>

namespace UI
{

inline constexpr int kSaveSlots = 3;
// The console's internal storage, where the game keeps its saves.
inline constexpr MemoryDevice_t kSaveDevice = static_cast<MemoryDevice_t>(2);

enum class SaveSlotKind : int
{
    kFree = 0,
    kValid = 1,
    kDamaged = 2,
};

// One slot: a valid save gets a record filled from its summary; a damaged
// one (its summary does not load, or the storage calls it invalid) gets an
// empty record; a free slot none.
using SaveSlotReader = SaveSlotKind (*)(const MemoryDevicePort_t& port, std::unique_ptr<OptionsRecon>& record);
SaveSlotKind ReadSaveSlot(const MemoryDevicePort_t& port, std::unique_ptr<OptionsRecon>& record);
// Null restores the storage's own reading.
void SetSaveSlotReader(SaveSlotReader reader);

// A record that is missing or dated year 0 says nothing about its save.
bool IsGameDataCorrupted(const OptionsRecon* record);

// The latest of the valid saves (the greater year, then the later time of
// the year; the lower slot on a tie); else the first damaged one; else 0.
int SelectMostRecentSave(const std::unique_ptr<OptionsRecon> (&saves)[kSaveSlots],
                         const SaveSlotKind (&kinds)[kSaveSlots]);

// The save's date by the current language, a line break, then its time.
void GetLocalizedSaveDateTime(const LoadGameData& data, BString2& text);
// The engine is writing a save: the console-requirement machine waits.
bool IsTryingToSave();
void SetTryingToSave(bool on);

// Appends each character of a plain ASCII text.
void AppendAscii(BString2& text, const char* ascii);

// What both menus answer the movie with.
namespace frontend
{
bool Is(const char* name, const char* expected);
bool StartsWith(const char* name, const char* prefix);
// The number whose digits follow the prefix; -1 when no digit follows.
int NumberAfter(const char* name, const char* prefix);
// A 32-byte answer from the UI player's heap.
char* NumberAnswer(const char* text);
char* NumberAnswer(int value);
// An 8192-byte answer from the UI player's heap, cut at 4095 units.
unsigned short* TextAnswer(const unsigned short* text);
} // namespace frontend

} // namespace UI
