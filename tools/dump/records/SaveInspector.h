// Reads a neighbourhood area section by section, by the rules the game reads
// it by: a save from the flash, or a default neighbourhood file from the
// disc; describes what each section holds and whether it passes its checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line per subsection and per entry. A save is most significant byte
// first, the current layout, exactly its size and marked valid; a default
// file is least significant byte first, its layout named by its host
// section. `passes`, when given, says whether the file passes every check;
// `refusal`, the first failure's reason with its numbers and place.
std::string DescribeSave(const std::vector<unsigned char>& area, bool* passes = nullptr,
                         std::string* refusal = nullptr);

// The data of an entry: `type` (four characters) and `id` in the first
// subsection that holds it; a thumbnail is 'thmb' with its slot + 1. False,
// with a reason in `error`, when no section that passes its checks has it.
bool ExtractSaveEntry(const std::vector<unsigned char>& area, const std::string& type, int id,
                      std::vector<unsigned char>& out, std::string& error);
