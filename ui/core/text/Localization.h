// The texts of the current language, looked up by key. Keys are the hashes of
// the texts' names (the resource ids of those names).
#pragma once

#include "ui/core/text/LocStringTable.h"

namespace localization
{

// Reads a language's tables from the disc's binaries, in place of those read
// before; a language without files reads the first language's. False, the
// tables empty and the reason in GetLoadReason, when a resource is missing
// or refused.
bool LoadLanguageStrings(int language);
void UnloadLanguageStrings();
const std::string& GetLoadReason();

const unsigned short* GetLocalizedString(int key);
const unsigned short* GetLocalizedString(int key, bool female);
// Null for a null name or one whose key is 0.
const unsigned short* GetLocalizedString(const char* name);
unsigned int GetFemaleStringKey(unsigned int key);

// The game's view of these: installed once by the program.
void InstallTextServices();

} // namespace localization
