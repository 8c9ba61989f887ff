// A UI movie's two blocks checked before any use, and the decoded view of
// them the player works from. Checking walks every record and every action
// stream in the order the resolver walks them and refuses, with the offset
// and the numbers, anything that would send a walk outside its block.
//
// The blocks are never written: 64-bit addresses do not fit the images' 32-bit
// words, so where the console relocated words in place, the loaded movie
// keeps positions and run-time words in its own structures and both blocks
// stay byte for byte as they came.
#pragma once

#include "uiplayer/format/VurLayout.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vurformat
{

using Block = std::span<const std::uint8_t>;

// One instruction of a stream, as it lies in the image.
struct Instruction
{
    std::uint32_t at = 0; // the opcode byte
    std::uint8_t op = 0;
    Operand operand = Operand::kNone;
    std::uint32_t operandAt = 0; // after the filler of an aligned operand
    std::uint32_t next = 0;      // the next instruction (a body's first for a function)
};

// Decodes the instruction at `at`; false, with the reason, when its opcode is
// undefined or its operand does not fit below `limit`.
bool DecodeInstruction(Block image, std::uint32_t at, std::uint32_t limit, Instruction& out, std::string& reason);

// The length of the text at `at` (to its zero byte), or -1 when the block
// ends first or `at` lies outside it.
long TextLength(Block block, std::uint32_t at);
std::string_view TextAt(Block block, std::uint32_t at);

struct StreamInfo
{
    std::uint32_t start = 0;
    std::uint32_t end = 0; // the 0 byte
};

// Where one item list lies and its first value's place in the walk.
struct ItemList
{
    std::uint32_t at = 0;    // the list's {count, offset}
    std::uint32_t words = 0; // the array of item numbers
    std::uint32_t count = 0;
    std::uint32_t first = 0; // walk position of the first word
};

struct CheckedMovie
{
    std::uint32_t root = 0;      // offset of the root character in the image
    std::uint32_t itemTable = 0; // offset of the item table in the constant file
    std::uint32_t itemCount = 0; // items the constant file holds
    int scriptVersion = kDefaultScriptVersion;
    std::vector<std::uint32_t> characters;  // record offset by index, 0 for none
    std::vector<StreamInfo> streams;        // in walk order
    std::vector<ItemList> lists;            // in walk order
    std::vector<std::uint32_t> itemNumbers; // every list word in walk order
    std::vector<std::uint32_t> functions;   // every function record, in walk order
};

// The script version of byte 8 and 9 of the image, 6 without ':'.
int ScriptVersion(Block image);

// Checks both blocks whole; false with the reason (offset and numbers).
bool CheckMovie(Block image, Block constants, CheckedMovie& out, std::string& reason);

// An item of the constant file as the resolver turns it into a value (the
// value model takes it from here).
struct DecodedItem
{
    std::uint32_t type = kItemUndefined; // a float of 0.0 or -0.0 comes back kItemInteger 0
    std::uint32_t word = 0;
    std::string_view text; // type 1: the text, inside the constant file
};

DecodedItem DecodeItem(Block constants, std::uint32_t itemTable, std::uint32_t number);

// A checked movie resolved: the values of its item lists in one array by
// walk position, the frame labels of every movie, and the run-time words
// that the console kept inside the image.
class ResolvedMovie
{
public:
    // Checks, then resolves; on a refusal nothing stays resolved.
    bool Resolve(Block image, Block constants, std::string& reason);
    // Back to the state before Resolve (the blocks were never touched).
    void Unresolve();

    bool IsResolved() const { return mResolved; }
    const CheckedMovie& Movie() const { return mMovie; }
    // The running item count of the walk: the root movie's scratch word.
    std::int32_t Counter() const { return mCounter; }
    const std::vector<DecodedItem>& Values() const { return mValues; }
    // The values of the item list whose {count, offset} lies at `at`; empty
    // for an offset that holds no list.
    std::span<const DecodedItem> ListValues(std::uint32_t at) const;
    // The frame of a label of the movie of character `index` (letter case
    // ignored, the last of equal labels kept); -1 when there is none.
    int FrameOfLabel(std::uint32_t index, std::string_view label) const;

    // Run-time words, by character index or record position.
    std::vector<void*> importSlots;        // by import: the imported file
    std::vector<const void*> characters;   // by index: an imported character once linked
    std::vector<void*> handles;            // by index: a shape's rendering unit, an image's texture
    std::vector<bool> exportRun;           // by export: its class definition has run
    std::map<std::uint32_t, bool> initRun; // by init-action record offset: its stream has run
    struct Dictionary
    {
        std::uint32_t count = 0;
        const void* values = nullptr;
    };
    std::map<std::uint32_t, Dictionary> dictionaries; // by function record: the one in force at its definition

private:
    struct NoCase
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    CheckedMovie mMovie;
    std::vector<DecodedItem> mValues;
    std::map<std::uint32_t, std::uint32_t> mListFirst; // list offset to its first value
    std::map<std::uint32_t, std::map<std::string, int, NoCase>> mLabels;
    std::int32_t mCounter = 0;
    bool mResolved = false;
};

} // namespace vurformat
