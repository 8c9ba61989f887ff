// The words of a sound-track program: an opcode byte, three register bytes,
// and a 16-bit immediate over the last two. The track that runs a program,
// the disc tool's assembler and the dumper all read and write words through
// this one layout and this one table of names.
#pragma once

#include <cstdint>
#include <string_view>

namespace TrackInstruction
{

enum Opcode : int
{
    kNoteOn = 2,
    kLoadImmediate = 4,
    kLoadImmediateToo = 5,
    kMove = 6,
    kWait = 9,
    kWaitForNoteEnd = 11,
    kEnd = 12,
    kJump = 13,
    kTest = 14,
    kAdd = 16,
    kSubtract = 17,
    kDivide = 18,
    kMultiply = 19,
    kCompare = 20,
    kRandom = 24,
    kRestore = 32,
    kSave = 33,
    kChoosePatch = 39,
    kJumpIfEqual = 62,
    kJumpIfNotEqual = 63,
    kJumpIfGreater = 64,
    kJumpIfLess = 65,
    kJumpIfGreaterOrEqual = 66,
    kJumpIfLessOrEqual = 67,
    kSelectHitList = 68,
    kSequenceGroup = 69,
    kSourceData = 72,
    kMoveToo = 75,
    kWaitUntilEqual = 77,
    kFirstHitList = 83,
    kHitListBySource = 84,
    kHitListByNumber = 85,
    kRandomPatchOfRandomList = 88,
    kHitListByRegister = 89,
};

inline constexpr int kLastOpcode = 89;

struct Word
{
    int opcode; // signed byte
    int a;
    int b;
    int c;
    unsigned int immediate; // bytes 2 and 3
};

inline Word Decode(std::uint32_t w)
{
    return Word{static_cast<std::int8_t>(w >> 24), static_cast<std::int8_t>(w >> 16), static_cast<std::int8_t>(w >> 8),
                static_cast<std::int8_t>(w), w & 0xFFFFu};
}

inline std::uint32_t Encode(int opcode, int a, int b, int c)
{
    return (static_cast<std::uint32_t>(opcode & 0xFF) << 24) | (static_cast<std::uint32_t>(a & 0xFF) << 16) |
           (static_cast<std::uint32_t>(b & 0xFF) << 8) | static_cast<std::uint32_t>(c & 0xFF);
}

inline std::uint32_t EncodeImmediate(int opcode, int a, unsigned int immediate)
{
    return (static_cast<std::uint32_t>(opcode & 0xFF) << 24) | (static_cast<std::uint32_t>(a & 0xFF) << 16) |
           (immediate & 0xFFFFu);
}

// What follows a name in the text: registers (rN) in byte order, then an
// immediate, or a jump distance written as a label.
enum class Operands
{
    kNone,
    kA,
    kAB,
    kABC,
    kAImmediate,
    kJump,
};

struct Mnemonic
{
    int opcode;
    const char* name;
    Operands operands;
};

// One name an opcode; the second load and move opcodes and the no-operation
// ones have no name of their own and are written as raw words.
inline constexpr Mnemonic kMnemonics[] = {
    {kNoteOn, "noteon", Operands::kNone},
    {kLoadImmediate, "load", Operands::kAImmediate},
    {kMove, "move", Operands::kAB},
    {kWait, "wait", Operands::kA},
    {kWaitForNoteEnd, "waitnote", Operands::kNone},
    {kEnd, "end", Operands::kNone},
    {kJump, "jump", Operands::kJump},
    {kTest, "test", Operands::kA},
    {kAdd, "add", Operands::kAB},
    {kSubtract, "sub", Operands::kAB},
    {kDivide, "div", Operands::kAB},
    {kMultiply, "mul", Operands::kAB},
    {kCompare, "cmp", Operands::kAB},
    {kRandom, "random", Operands::kABC},
    {kRestore, "restore", Operands::kNone},
    {kSave, "save", Operands::kNone},
    {kChoosePatch, "choose", Operands::kA},
    {kJumpIfEqual, "jeq", Operands::kJump},
    {kJumpIfNotEqual, "jne", Operands::kJump},
    {kJumpIfGreater, "jgt", Operands::kJump},
    {kJumpIfLess, "jlt", Operands::kJump},
    {kJumpIfGreaterOrEqual, "jge", Operands::kJump},
    {kJumpIfLessOrEqual, "jle", Operands::kJump},
    {kSelectHitList, "select", Operands::kA},
    {kSequenceGroup, "group", Operands::kA},
    {kSourceData, "source", Operands::kABC},
    {kWaitUntilEqual, "waiteq", Operands::kAB},
    {kFirstHitList, "firstlist", Operands::kA},
    {kHitListBySource, "sourcelist", Operands::kA},
    {kHitListByNumber, "list", Operands::kAImmediate},
    {kRandomPatchOfRandomList, "anypatch", Operands::kA},
    {kHitListByRegister, "listat", Operands::kAB},
};

inline const Mnemonic* FindMnemonic(int opcode)
{
    for (const Mnemonic& m : kMnemonics)
    {
        if (m.opcode == opcode)
            return &m;
    }
    return nullptr;
}

inline const Mnemonic* FindMnemonic(std::string_view name)
{
    for (const Mnemonic& m : kMnemonics)
    {
        if (name == m.name)
            return &m;
    }
    return nullptr;
}

} // namespace TrackInstruction
