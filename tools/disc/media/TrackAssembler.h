// Sound-track programs as text: one instruction a line ("load r9, 1024"),
// "name:" labels for the forward jumps ("jne done" or a distance, "jne +2"),
// "word 0x0C000000" for any word as it stands, "#" to the end of a line a
// comment. The dumper writes the same text back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavsdisc
{

// False with the line and the reason in `error`.
bool AssembleTrack(const std::string& text, std::vector<std::uint32_t>& words, std::string& error);
// Labels are named after the index they stand before ("at12").
std::string DisassembleTrack(const std::vector<std::uint32_t>& words);

} // namespace tavsdisc
