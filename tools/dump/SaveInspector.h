// Reads a neighbourhood save area (a save from the flash) section by
// section, the way the game does, and describes what each section holds and whether it passes its checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line per subsection and per entry. A save is most significant byte
// first throughout; the layout version is told by the area's size. `passes`,
// when given, says whether the size and every section pass their checks.
std::string DescribeSave(const std::vector<unsigned char>& area, bool* passes = nullptr);

// The data of an entry: `type` (four characters) and `id` in the first
// subsection that holds it; a thumbnail is 'thmb' with its slot + 1. False,
// with a reason in `error`, when no section that passes its checks has it.
bool ExtractSaveEntry(const std::vector<unsigned char>& area, const std::string& type, int id,
                      std::vector<unsigned char>& out, std::string& error);
