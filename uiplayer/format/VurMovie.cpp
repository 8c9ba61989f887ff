/*
 * Validates a movie image together with its constant file, then builds the tables a player looks
 * things up in. CheckMovie runs a Checker that starts at the root character and follows offsets
 * through characters, frames, controls and script streams, stopping at the first failure with a
 * reason. What it collects in CheckedMovie (character table, item numbers, item lists, function
 * offsets) is the input to ResolvedMovie::Resolve, which reads the same image again without bounds
 * checks and so depends on the check having passed. ListValues and FrameOfLabel answer from those
 * tables until Unresolve clears them.
 */
#include "uiplayer/format/VurMovie.h"

#include "foundation/io/ByteOrder.h"

#include <cstring>
#include <set>
#include <strings.h>

namespace vurformat
{

namespace
{

// Takes four bits at a time from the low end and inserts each digit at the front, so 26 yields
// 'a', then '1', giving "0x1a". The loop body runs before its test, which is why 0 prints as "0x0"
// and not as a bare "0x".
std::string Hex(std::uint64_t value)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    do
    {
        out.insert(out.begin(), kDigits[value & 15]);
        value >>= 4;
    } while (value);
    return "0x" + out;
}

std::string Num(long long value)
{
    return std::to_string(value);
}

} // namespace

// Returns the length without the zero byte, or -1 when `at` is outside the block or no zero
// follows it. An empty text is 0, so callers must test for a negative result, not for zero.
long TextLength(Block block, std::uint32_t at)
{
    if (at >= block.size())
        return -1;
    const void* zero = std::memchr(block.data() + at, 0, block.size() - at);
    return zero ? static_cast<const std::uint8_t*>(zero) - (block.data() + at) : -1;
}

// The result is a view into `block`, valid only while those bytes live. A missing terminator and
// an empty text both come back empty; call TextLength where the two must be told apart.
std::string_view TextAt(Block block, std::uint32_t at)
{
    long n = TextLength(block, at);
    if (n < 0)
        return {};
    return {reinterpret_cast<const char*>(block.data() + at), static_cast<std::size_t>(n)};
}

// The digit is a character, so '7' becomes 7. An image too short to hold it, or without the ':'
// mark, gets the default version.
int ScriptVersion(Block image)
{
    if (image.size() > kHeaderVersionDigit && image[kHeaderVersionMark] == ':')
        return image[kHeaderVersionDigit] - '0';
    return kDefaultScriptVersion;
}

// Decodes one instruction without following its operand. `limit` is the end of the enclosing block
// and must not exceed the image size, because the opcode byte is read after a test against `limit`
// alone. On failure `out` may be partly filled and only `reason` is meaningful.
bool DecodeInstruction(Block image, std::uint32_t at, std::uint32_t limit, Instruction& out, std::string& reason)
{
    out = Instruction{};
    out.at = at;
    if (at >= limit)
    {
        reason = "instruction at " + Hex(at) + " past its block's end at " + Hex(limit);
        return false;
    }
    out.op = image[at];
    if (out.op > kOpLastWithOperand)
    {
        reason = "opcode " + Hex(out.op) + " at " + Hex(at) + " is above " + Hex(kOpLastWithOperand);
        return false;
    }
    // Opcodes up to and including 0x80 have no operand, so OperandOf is consulted only above that.
    out.operand = out.op > 0x80 ? OperandOf(out.op) : Operand::kNone;
    std::uint32_t size = 0;
    out.operandAt = at + 1;
    switch (out.operand)
    {
    case Operand::kNone:
        break;
    case Operand::kByte:
        size = 1;
        break;
    case Operand::kWord:
        size = 2;
        break;
    case Operand::kDWord:
        size = 4;
        break;
    case Operand::kAlignedU32:
    case Operand::kAlignedText:
    case Operand::kAlignedWith:
    case Operand::kAlignedBranch:
        size = 4;
        break;
    case Operand::kAlignedTwoTexts:
    case Operand::kAlignedItems:
        size = 8;
        break;
    case Operand::kAlignedFunction:
        size = kFuncSize;
        break;
    case Operand::kAlignedFunction2:
        size = kFunc2Size;
        break;
    case Operand::kAlignedTry:
        size = kTrySize;
        break;
    }
    // Multi-byte operands of the aligned kinds start on the next multiple of four after the
    // opcode; byte, word and dword operands follow it directly. With an aligned text opcode at
    // 0x11, the operand is at 0x14 and the next instruction at 0x18, while a dword operand would
    // sit at 0x12 and end at 0x16.
    const bool aligned = out.operand != Operand::kNone && out.operand != Operand::kByte &&
                         out.operand != Operand::kWord && out.operand != Operand::kDWord;
    if (aligned)
        out.operandAt = AlignUp4(at + 1);
    // Summed in 64 bits so that an operand near the top of the 32-bit range cannot wrap round and
    // pass the test. Once it has passed, `end` fits the narrowing cast below.
    const std::uint64_t end = std::uint64_t{out.operandAt} + size;
    if (end > limit)
    {
        reason = "operand of opcode " + Hex(out.op) + " at " + Hex(at) + " ends at " + Hex(end) +
                 ", past its block's end at " + Hex(limit);
        return false;
    }
    out.next = static_cast<std::uint32_t>(end);
    return true;
}

// Does no range checks: `number` must be below the item count and a string's offset must lead to a
// terminated text. Checker::Items establishes both before a number reaches itemNumbers.
DecodedItem DecodeItem(Block constants, std::uint32_t itemTable, std::uint32_t number)
{
    const std::uint8_t* item = constants.data() + itemTable + std::uint64_t{number} * kItemSize;
    DecodedItem out;
    out.type = ReadU32BE(item + kItemType);
    out.word = ReadU32BE(item + kItemValue);
    // A float equal to zero is turned into the integer 0, so users of the item see one form of
    // zero. Negative zero compares equal to 0.0f and is folded too, losing its sign.
    if (out.type == kItemString)
        out.text = TextAt(constants, out.word);
    else if (out.type == kItemFloat && ReadF32BE(item + kItemValue) == 0.0f)
    {
        out.type = kItemInteger;
        out.word = 0;
    }
    return out;
}

namespace
{

// Holds the state of one validation pass. Its methods return false as soon as something is wrong,
// with the reason already set, so callers only have to pass the false on. Reads through U32 and
// S32 are unchecked, so a Fits, Record or Array call that covers the address has to come first.
class Checker
{
public:
    Checker(Block image, Block constants, CheckedMovie& out, std::string& reason)
        : mImage(image), mConst(constants), mOut(out), mReason(reason)
    {
    }

    bool Run();

private:
    // Returns false so that a check can set the reason and leave in one statement.
    bool Fail(const std::string& why)
    {
        mReason = why;
        return false;
    }
    std::uint32_t U32(std::uint32_t at) const { return ReadU32BE(mImage.data() + at); }
    std::int32_t S32(std::uint32_t at) const { return ReadS32BE(mImage.data() + at); }

    // `size` bytes at `at` lie inside the image.
    bool Fits(std::uint64_t at, std::uint64_t size, const std::string& what)
    {
        // Both arguments are 64-bit, so an offset plus a count times an entry size is compared
        // without wrapping.
        if (at + size > mImage.size())
            return Fail(what + " at " + Hex(at) + " (" + Num(static_cast<long long>(size)) +
                        " bytes) runs past the image's end at " + Hex(mImage.size()));
        return true;
    }
    // A record at an offset: non-zero, inside, claimed once (a record walked
    // twice would be resolved twice).
    bool Record(std::uint32_t at, std::uint64_t size, const std::string& what)
    {
        if (at == 0)
            return Fail(what + " has no offset");
        if (!Fits(at, size, what))
            return false;
        // Claims are keyed by start offset, in one set shared by records, arrays, characters and
        // script streams. The size check comes first, so an offset is claimed only if its record
        // fits.
        if (!mClaimed.insert(at).second)
            return Fail(what + " at " + Hex(at) + " is reached a second time");
        return true;
    }
    // `field` is the address of the word holding the array's offset, not the offset itself. A zero
    // or negative count passes without that word being read; callers loop with a signed index
    // below the count, so they do not touch the array either.
    bool Array(std::uint32_t field, std::int32_t count, std::uint32_t size, const std::string& what)
    {
        if (count <= 0)
            return true;
        return Record(U32(field), std::uint64_t(count) * size,
                      what + " of " + Num(count) + " entries (offset at " + Hex(field) + ")");
    }
    // An optional text (0 for none).
    bool Text(std::uint32_t field, const std::string& what)
    {
        // Texts are not claimed, so several records may share one. Because 0 passes as "no text",
        // a caller that requires a name has to test for 0 itself, as the export and import checks
        // do.
        std::uint32_t at = U32(field);
        if (at == 0)
            return true;
        if (TextLength(mImage, at) < 0)
            return Fail(what + " at " + Hex(at) + " (offset at " + Hex(field) +
                        ") has no zero byte before the image's end at " + Hex(mImage.size()));
        return true;
    }
    // Takes 64 bits so that signed and unsigned fields share one test. A field read with S32 can
    // be negative, meaning "none" where that is allowed; one read with U32, such as 0xffffffff,
    // stays a large positive number and fails the range test.
    bool Index(std::int64_t index, const std::string& what, bool noneAllowed)
    {
        if (noneAllowed && index < 0)
            return true;
        if (index < 0 || index >= static_cast<std::int64_t>(mOut.characters.size()))
            return Fail(what + " names character " + Num(index) + " of a table of " + Num(mOut.characters.size()));
        return true;
    }

    bool Character(std::uint32_t index);
    bool Movie(std::uint32_t at, std::uint32_t index);
    bool Control(std::uint32_t at, std::uint32_t index);
    bool Stream(std::uint32_t field, const std::string& what);
    bool Items(std::uint32_t at);
    bool Sprites();

    Block mImage;
    Block mConst;
    CheckedMovie& mOut;
    std::string& mReason;
    std::set<std::uint32_t> mClaimed;
    std::vector<std::vector<std::uint32_t>> mPlaced; // characters each character's frames place
};

// The order matters: the header gives the root, the root gives the character table, and Index
// needs that table before any export, import or character can be checked. Sprites comes last
// because it reads the placements gathered while the characters are walked.
bool Checker::Run()
{
    mOut = CheckedMovie{};
    mOut.scriptVersion = ScriptVersion(mImage);
    if (mConst.size() < kConstHeaderSize)
        return Fail("a constant file of " + Num(mConst.size()) + " bytes is shorter than its " + Num(kConstHeaderSize) +
                    "-byte header");
    mOut.root = ReadU32BE(mConst.data() + kConstRootOffset);
    mOut.itemTable = ReadU32BE(mConst.data() + kConstItemTableOffset);
    if (mOut.itemTable > mConst.size())
        return Fail("item table at " + Hex(mOut.itemTable) + " past the constant file's end at " + Hex(mConst.size()));
    // A table offset of 0 means no items, so any list that names one will fail. The division drops
    // a partial item at the end of the file.
    mOut.itemCount = mOut.itemTable == 0 ? 0 : static_cast<std::uint32_t>((mConst.size() - mOut.itemTable) / kItemSize);
    // A failed Fits has already set its own reason, so the second branch returns plain false to
    // keep it.
    if (mOut.root == 0 || !Fits(mOut.root, kRootSize, "root character"))
        return mOut.root == 0 ? Fail("the constant file names no root character") : false;
    // The root is claimed here, so Character skips the claim for entry 0. Another table entry
    // pointing at the root is then reported as reached twice.
    mClaimed.insert(mOut.root);
    if (U32(mOut.root + kCharType) != kCharRoot)
        return Fail("root character at " + Hex(mOut.root) + " has type " + Num(U32(mOut.root + kCharType)) + ", not 9");
    const std::int32_t count = S32(mOut.root + kRootCharCount);
    if (count <= 0)
        return Fail("root character at " + Hex(mOut.root) + " has a table of " + Num(count) +
                    " characters: entry 0 is the root");
    if (!Array(mOut.root + kRootChars, count, 4, "character table"))
        return false;
    const std::uint32_t table = U32(mOut.root + kRootChars);
    // The size follows the Array check, so a count too large for the image fails before memory is
    // taken for it.
    mOut.characters.resize(static_cast<std::size_t>(count));
    for (std::int32_t j = 0; j < count; ++j)
        mOut.characters[j] = U32(table + 4u * j);
    if (mOut.characters[0] != mOut.root)
        return Fail("character table entry 0 is " + Hex(mOut.characters[0]) + ", not the root at " + Hex(mOut.root));
    mPlaced.assign(mOut.characters.size(), {});

    // Exports and imports first: imports leave their entries empty.
    const std::int32_t exports = S32(mOut.root + kRootExportCount);
    if (!Array(mOut.root + kRootExports, exports, kExportSize, "export array"))
        return false;
    for (std::int32_t e = 0; e < exports; ++e)
    {
        const std::uint32_t at = U32(mOut.root + kRootExports) + kExportSize * e;
        const std::string what = "export " + Num(e);
        if (U32(at + kExportName) == 0)
            return Fail(what + " at " + Hex(at) + " has no name");
        if (!Text(at + kExportName, what + "'s name") || !Index(S32(at + kExportCharacter), what, false))
            return false;
    }
    const std::int32_t imports = S32(mOut.root + kRootImportCount);
    if (!Array(mOut.root + kRootImports, imports, kImportSize, "import array"))
        return false;
    for (std::int32_t i = 0; i < imports; ++i)
    {
        const std::uint32_t at = U32(mOut.root + kRootImports) + kImportSize * i;
        const std::string what = "import " + Num(i);
        if (U32(at + kImportMovie) == 0 || U32(at + kImportSymbol) == 0)
            return Fail(what + " at " + Hex(at) + " lacks its movie or symbol name");
        if (!Text(at + kImportMovie, what + "'s movie") || !Text(at + kImportSymbol, what + "'s symbol"))
            return false;
        const std::int32_t index = S32(at + kImportCharacter);
        if (!Index(index, what, false))
            return false;
        // An import may only fill an entry the table leaves at 0, and not entry 0, which is the
        // root. Index has just put `index` in range, so the lookup is valid.
        if (index == 0 || mOut.characters[index] != 0)
            return Fail(what + " fills character " + Num(index) + ", whose table entry is " +
                        Hex(mOut.characters[index]) + ", not 0");
        if (U32(at + kImportSlot) != 0)
            return Fail(what + " at " + Hex(at) + " has run-time slot " + Hex(U32(at + kImportSlot)) + ", not 0");
    }
    for (std::uint32_t j = 0; j < mOut.characters.size(); ++j)
    {
        if (!Character(j))
            return false;
    }
    return Sprites();
}

// Checks one table entry and what hangs off it. An entry of 0 passes, since that is how a
// character to be imported appears.
bool Checker::Character(std::uint32_t j)
{
    const std::uint32_t at = mOut.characters[j];
    if (at == 0)
        return true;
    const std::string what = "character " + Num(j);
    // A short check first, so the owner and type words can be read; each case then checks the full
    // size its type needs.
    if (!Fits(at, 8, what))
        return false;
    if (j != 0 && !mClaimed.insert(at).second)
        return Fail(what + " at " + Hex(at) + " is reached a second time");
    if (U32(at + kCharOwner) != kCharMarker)
        return Fail(what + " at " + Hex(at) + " has owner word " + Hex(U32(at + kCharOwner)) + ", not " +
                    Hex(kCharMarker));
    const std::uint32_t type = U32(at + kCharType);
    switch (type)
    {
    case kCharShape:
        return Fits(at, kShapeSize, what);
    case kCharImage:
        return Fits(at, kImageSize, what);
    case kCharDynamicText:
        return Fits(at, kTextSize, what) && Index(S32(at + kTextFont), what + "'s font", true) &&
               Text(at + kTextInitial, what + "'s text") && Text(at + kTextVariable, what + "'s variable");
    case kCharFont:
    {
        if (!Fits(at, kFontSize, what) || !Text(at + kFontName, what + "'s name"))
            return false;
        const std::int32_t glyphs = S32(at + kFontGlyphCount);
        if (!Array(at + kFontGlyphs, glyphs, 4, what + "'s glyph array"))
            return false;
        for (std::int32_t g = 0; g < glyphs; ++g)
        {
            // Glyph indexes are read unsigned, so there is no "none" value here: each entry must
            // name a character in the table.
            if (!Index(U32(U32(at + kFontGlyphs) + 4u * g), what + "'s glyph " + Num(g), false))
                return false;
        }
        return true;
    }
    case kCharMorph:
        return Fits(at, kMorphSize, what) && Index(U32(at + kMorphStart), what + "'s start", false) &&
               Index(U32(at + kMorphEnd), what + "'s end", false);
    case kCharStaticText:
    {
        if (!Fits(at, kStaticSize, what))
            return false;
        const std::int32_t runs = S32(at + kStaticRunCount);
        if (!Array(at + kStaticRuns, runs, kRunSize, what + "'s runs"))
            return false;
        for (std::int32_t r = 0; r < runs; ++r)
        {
            const std::uint32_t run = U32(at + kStaticRuns) + kRunSize * r;
            const std::string runWhat = what + "'s run " + Num(r);
            if (!Index(U32(run + kRunFont), runWhat, false) ||
                !Array(run + kRunGlyphs, S32(run + kRunGlyphCount), kGlyphEntrySize, runWhat + "'s glyphs"))
                return false;
        }
        return true;
    }
    case kCharSprite:
        return Fits(at, kSpriteSize, what) && Movie(at, j);
    case kCharRoot:
        return Fits(at, kRootSize, what) && Movie(at, j);
    default:
        return true; // neither resolved, linked nor placed
    }
}

// The caller must have checked that the sprite or root record itself fits. `index` is the movie's
// place in the character table, and Control files placements under it.
bool Checker::Movie(std::uint32_t at, std::uint32_t index)
{
    const std::string what = "character " + Num(index);
    if (U32(at + kMovieLabels) != 0)
        return Fail(what + "'s label word at " + Hex(at + kMovieLabels) + " is " + Hex(U32(at + kMovieLabels)) +
                    ", not 0");
    if (index == 0 && U32(at + kRootScratch) != 0)
        return Fail("the root's scratch word is " + Hex(U32(at + kRootScratch)) + ", not 0");
    const std::int32_t frames = S32(at + kMovieFrameCount);
    if (!Array(at + kMovieFrames, frames, kFrameSize, what + "'s frames"))
        return false;
    for (std::int32_t f = 0; f < frames; ++f)
    {
        const std::uint32_t frame = U32(at + kMovieFrames) + kFrameSize * f;
        const std::int32_t controls = S32(frame + kFrameControlCount);
        const std::string frameWhat = what + "'s frame " + Num(f);
        if (!Array(frame + kFrameControls, controls, 4, frameWhat + "'s controls"))
            return false;
        for (std::int32_t c = 0; c < controls; ++c)
        {
            const std::uint32_t entry = U32(frame + kFrameControls) + 4u * c;
            // The control is claimed with a four-byte check, then Control checks the size for its
            // type. A control listed in two frames, or twice in one, fails at the claim.
            if (!Record(U32(entry), 4, frameWhat + "'s control " + Num(c)) || !Control(U32(entry), index))
                return false;
        }
    }
    return true;
}

bool Checker::Control(std::uint32_t at, std::uint32_t index)
{
    const std::string what = "control at " + Hex(at);
    switch (U32(at + kControlType))
    {
    case kControlAction:
        return Fits(at, kActionSize, what) && Stream(at + kActionStream, what + "'s stream");
    case kControlLabel:
        return Fits(at, kLabelSize, what) && Text(at + kLabelText, what + "'s label");
    case kControlRemove:
        return Fits(at, kRemoveSize, what);
    case kControlColour:
        return Fits(at, kColourSize, what);
    case kControlInitAction:
        return Fits(at, kInitSize, what) && Index(S32(at + kInitSprite), what, false) &&
               Stream(at + kInitStream, what + "'s stream");
    case kControlPlace:
    {
        if (!Fits(at, kPlaceSize, what) || !Index(S32(at + kPlaceCharacter), what, true) ||
            !Text(at + kPlaceName, what + "'s name"))
            return false;
        // A negative character means the control places nothing new, so it adds no edge. The
        // values kept have passed Index, which lets Sprites use them as subscripts without a test.
        if (S32(at + kPlaceCharacter) >= 0)
            mPlaced[index].push_back(U32(at + kPlaceCharacter));
        const std::uint32_t clip = U32(at + kPlaceClipActions);
        if (clip == 0)
            return true;
        if (!Record(clip, kClipSize, what + "'s clip actions"))
            return false;
        const std::int32_t events = S32(clip + kClipCount);
        if (!Array(clip + kClipEvents, events, kEventSize, what + "'s clip events"))
            return false;
        for (std::int32_t e = 0; e < events; ++e)
        {
            if (!Stream(U32(clip + kClipEvents) + kEventSize * e + kEventStream,
                        what + "'s clip event " + Num(e) + "'s stream"))
                return false;
        }
        return true;
    }
    default:
        return true; // skipped by every walker
    }
}

// `at` is the operand's address inside a push-like instruction, and it becomes the key that
// ListValues looks up. The numbers of all lists go into one flat array: if the first list has
// three items, the second starts at `first` 3. An empty list is recorded as well.
bool Checker::Items(std::uint32_t at)
{
    const std::int32_t count = ReadS32BE(mImage.data() + at + kItemListCount);
    ItemList list;
    list.at = at;
    list.first = static_cast<std::uint32_t>(mOut.itemNumbers.size());
    if (count > 0)
    {
        if (!Array(at + kItemListWords, count, 4, "item list at " + Hex(at)))
            return false;
        list.count = static_cast<std::uint32_t>(count);
        list.words = U32(at + kItemListWords);
    }
    for (std::uint32_t k = 0; k < list.count; ++k)
    {
        const std::uint32_t number = U32(list.words + 4 * k);
        // Must come before the item is addressed, since the pointer below is computed from
        // `number` unchecked.
        if (number >= mOut.itemCount)
            return Fail("item list at " + Hex(at) + " word " + Num(k) + " names item " + Num(number) + " of " +
                        Num(mOut.itemCount));
        const std::uint8_t* item = mConst.data() + mOut.itemTable + std::uint64_t{number} * kItemSize;
        const std::uint32_t type = ReadU32BE(item + kItemType);
        if (type < kItemString || type > kItemLookup || type == 2)
            return Fail("item " + Num(number) + " at " + Hex(mOut.itemTable + number * kItemSize) +
                        " of the constant file has type " + Num(type) + ", not 1 or 3 to 8");
        // Checked here so that DecodeItem's empty text can only mean an empty string, not a
        // missing terminator.
        if (type == kItemString && TextLength(mConst, ReadU32BE(item + kItemValue)) < 0)
            return Fail("item " + Num(number) + "'s text at " + Hex(ReadU32BE(item + kItemValue)) +
                        " has no zero byte before the constant file's end at " + Hex(mConst.size()));
        mOut.itemNumbers.push_back(number);
    }
    mOut.lists.push_back(list);
    return true;
}

// Walks a script from its start to the end opcode in one linear pass. Function bodies and with and
// try blocks are not walked by recursion: the loop carries on into them, and `open` remembers
// where they end. `field` is the address of the stream's offset, with 0 for no stream.
bool Checker::Stream(std::uint32_t field, const std::string& what)
{
    const std::uint32_t start = U32(field);
    if (start == 0)
        return true;
    if (start >= mImage.size())
        return Fail(what + " at " + Hex(start) + " starts past the image's end at " + Hex(mImage.size()));
    if (!mClaimed.insert(start).second)
        return Fail(what + " at " + Hex(start) + " is reached a second time");
    const auto size = static_cast<std::uint32_t>(mImage.size());
    // The ends of the function bodies and try and with blocks open at the
    // current instruction, innermost last.
    std::vector<std::uint32_t> open;
    std::vector<std::pair<std::uint32_t, std::int64_t>> branches; // instruction, target
    std::uint32_t at = start;
    for (;;)
    {
        // A loop, because nested blocks may end at the same address and all of them must close
        // before the next limit is taken.
        while (!open.empty() && at == open.back())
            open.pop_back();
        const std::uint32_t limit = open.empty() ? size : open.back();
        if (at >= limit)
            return Fail(open.empty()
                            ? what + " at " + Hex(start) + " has no end byte before the image's end at " + Hex(size)
                            : what + ": an instruction at " + Hex(at) + " overruns the block ending at " + Hex(limit));
        // Tested before decoding, because the end opcode finishes the stream only when no block is
        // open; inside one it is an error.
        if (mImage[at] == kOpEnd)
        {
            if (!open.empty())
                return Fail(what + ": the block ending at " + Hex(open.back()) + " holds opcode 0 at " + Hex(at));
            break;
        }
        Instruction in;
        std::string why;
        if (!DecodeInstruction(mImage, at, limit, in, why))
            return Fail(what + ": " + why);
        const std::uint32_t o = in.operandAt;
        // A block must end within the enclosing limit. This keeps the ends on `open` nested, so
        // the last one is the nearest, and it makes the later 32-bit sums of `next` and length
        // safe from wrapping. For example, a with opcode at 0x100 has its operand at 0x104 and
        // next at 0x108; a length of 0x10 opens a block ending at 0x118.
        auto block = [&](std::uint64_t length, const char* kind) {
            const std::uint64_t end = std::uint64_t{in.next} + length;
            if (end > limit)
                return Fail(what + ": the " + kind + " of opcode " + Hex(in.op) + " at " + Hex(at) + " (" +
                            Num(static_cast<long long>(length)) + " bytes) ends at " + Hex(end) + ", past " +
                            Hex(limit));
            return true;
        };
        switch (in.operand)
        {
        case Operand::kAlignedTwoTexts:
            if (!Text(o, what + "'s url") || !Text(o + 4, what + "'s target"))
                return false;
            break;
        case Operand::kAlignedText:
            if (!Text(o, what + "'s text operand at " + Hex(o)))
                return false;
            break;
        case Operand::kAlignedItems:
            if (!Items(o))
                return false;
            break;
        case Operand::kAlignedBranch:
            // Targets are relative to the next instruction and may point forward, so they are kept
            // until the stream's end is known. The 64-bit sum keeps a target below zero negative,
            // and the range test rejects it.
            branches.emplace_back(at, std::int64_t{in.next} + S32(o));
            break;
        case Operand::kAlignedWith:
            if (!block(U32(o), "with block"))
                return false;
            if (U32(o) > 0)
                open.push_back(in.next + U32(o));
            break;
        case Operand::kAlignedFunction:
        case Operand::kAlignedFunction2:
        {
            const bool two = in.operand == Operand::kAlignedFunction2;
            if (!Text(o + (two ? kFunc2Name : kFuncName), what + "'s function name"))
                return false;
            const std::int32_t params = S32(o + (two ? kFunc2ParamCount : kFuncParamCount));
            // The first function form lists bare text offsets of four bytes; the second has larger
            // entries with the name at an offset inside each.
            const std::uint32_t entry = two ? kParamSize : 4;
            if (!Array(o + (two ? kFunc2Params : kFuncParams), params, entry, what + "'s parameters"))
                return false;
            for (std::int32_t p = 0; p < params; ++p)
            {
                const std::uint32_t param = U32(o + (two ? kFunc2Params : kFuncParams)) + entry * p;
                if (!Text(param + (two ? kParamName : 0), what + "'s parameter " + Num(p)))
                    return false;
            }
            const std::uint32_t dict = o + (two ? kFunc2DictCount : kFuncDictCount);
            if (U32(dict) != kDictionaryCountMarker || U32(dict + 4) != kDictionaryListMarker)
                return Fail(what + ": function at " + Hex(at) + " has dictionary words " + Hex(U32(dict)) + " " +
                            Hex(U32(dict + 4)) + ", not the markers");
            const std::uint32_t length = U32(o + (two ? kFunc2BodyLength : kFuncBodyLength));
            if (!block(length, "body"))
                return false;
            // The operand's address identifies the function from here on: Resolve makes a
            // dictionary for each one under this key.
            mOut.functions.push_back(o);
            if (length > 0)
                open.push_back(in.next + length);
            break;
        }
        case Operand::kAlignedTry:
        {
            const std::uint8_t flags = mImage[o + kTryFlags];
            // With the register flag set, the catch field is not checked as a text offset.
            if (!(flags & kTryCatchInRegister) && !Text(o + kTryCatchName, what + "'s catch name"))
                return false;
            // The three lengths are added in 64 bits and treated as one block, so a single end is
            // pushed for the try, catch and finally parts together.
            const std::uint64_t length =
                std::uint64_t{U32(o + kTryLength)} + U32(o + kTryCatchLength) + U32(o + kTryFinallyLength);
            if (!block(length, "try blocks"))
                return false;
            if (length > 0)
                open.push_back(static_cast<std::uint32_t>(in.next + length));
            break;
        }
        default:
            break;
        }
        at = in.next;
    }
    for (const auto& [from, target] : branches)
    {
        // `at` is now the address of the end opcode, and a branch to it is allowed.
        if (target < start || target > at)
            return Fail(what + ": the branch at " + Hex(from) + " goes to " + Hex(static_cast<std::uint64_t>(target)) +
                        ", outside its stream " + Hex(start) + " to " + Hex(at));
    }
    mOut.streams.push_back({start, at});
    return true;
}

// A sprite that places itself, directly or through others, would build
// clips without end.
bool Checker::Sprites()
{
    // A depth-first walk with its own stack, so nesting depth does not consume call stack. Each
    // path entry holds a sprite and the index of its next placement to look at. If sprite 1 places
    // 2 and 2 places 1, the path is 1, 2 when 1 turns up again in state 1, and the check fails.
    std::vector<int> state(mOut.characters.size(), 0); // 0 new, 1 on the path, 2 done
    // The zero test comes first because an imported character has no record in this image to read
    // a type from.
    auto isSprite = [&](std::uint32_t j) {
        return mOut.characters[j] != 0 && U32(mOut.characters[j] + kCharType) == kCharSprite;
    };
    std::vector<std::pair<std::uint32_t, std::size_t>> path;
    for (std::uint32_t s = 0; s < mOut.characters.size(); ++s)
    {
        if (!isSprite(s) || state[s] != 0)
            continue;
        path.assign(1, {s, 0});
        state[s] = 1;
        while (!path.empty())
        {
            auto& [j, next] = path.back();
            if (next == mPlaced[j].size())
            {
                state[j] = 2;
                path.pop_back();
                continue;
            }
            const std::uint32_t placed = mPlaced[j][next++];
            // A finished sprite was already shown to lead to no loop, so it is not walked again
            // however often it is placed.
            if (!isSprite(placed) || state[placed] == 2)
                continue;
            if (state[placed] == 1)
                return Fail("sprite " + Num(placed) + " places itself through sprite " + Num(j));
            state[placed] = 1;
            // Growing the path may move its storage and invalidate `j` and `next`, so this is the
            // last step and the loop takes them afresh.
            path.emplace_back(placed, 0);
        }
    }
    return true;
}

} // namespace

// `out` is cleared at the start and filled as the check proceeds, so after a failure it may hold
// partial results and should not be used.
bool CheckMovie(Block image, Block constants, CheckedMovie& out, std::string& reason)
{
    Checker checker(image, constants, out, reason);
    return checker.Run();
}

// Orders names without regard to letter case, so "Start" and "START" count as the same key.
bool ResolvedMovie::NoCase::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// Earlier state is dropped before the check, so a failed call leaves the object unresolved and
// empty, not holding the previous movie. On success the run-time tables are sized to match the
// checked movie.
bool ResolvedMovie::Resolve(Block image, Block constants, std::string& reason)
{
    Unresolve();
    if (!CheckMovie(image, constants, mMovie, reason))
    {
        mMovie = CheckedMovie{};
        return false;
    }
    mCounter = 0;
    mValues.reserve(mMovie.itemNumbers.size());
    // Values are appended in the order of itemNumbers, which is what makes a list's `first` valid
    // as an index into mValues.
    for (std::uint32_t number : mMovie.itemNumbers)
    {
        mValues.push_back(DecodeItem(constants, mMovie.itemTable, number));
        ++mCounter;
    }
    for (const ItemList& list : mMovie.lists)
        mListFirst[list.at] = list.first;
    const std::uint32_t root = mMovie.root;
    for (std::uint32_t j = 0; j < mMovie.characters.size(); ++j)
    {
        const std::uint32_t at = mMovie.characters[j];
        if (at == 0)
            continue;
        const std::uint32_t type = ReadU32BE(image.data() + at + kCharType);
        // Only sprites and the root have frames; reading a frame count from another type would
        // interpret unrelated fields.
        if (type != kCharSprite && type != kCharRoot)
            continue;
        auto& labels = mLabels[j];
        const std::int32_t frames = ReadS32BE(image.data() + at + kMovieFrameCount);
        for (std::int32_t f = 0; f < frames; ++f)
        {
            const std::uint32_t frame = ReadU32BE(image.data() + at + kMovieFrames) + kFrameSize * f;
            const std::int32_t controls = ReadS32BE(image.data() + frame + kFrameControlCount);
            for (std::int32_t c = 0; c < controls; ++c)
            {
                const std::uint32_t control =
                    ReadU32BE(image.data() + ReadU32BE(image.data() + frame + kFrameControls) + 4 * c);
                const std::uint32_t kind = ReadU32BE(image.data() + control + kControlType);
                if (kind == kControlLabel && ReadU32BE(image.data() + control + kLabelText) != 0)
                {
                    std::string label(TextAt(image, ReadU32BE(image.data() + control + kLabelText)));
                    // emplace does not replace an existing key, so the old entry is erased first.
                    // A label on frames 2 and 5 therefore resolves to 5, with the later spelling.
                    labels.erase(label);
                    labels.emplace(std::move(label), f);
                }
                else if (kind == kControlInitAction)
                    initRun[control] = false;
            }
        }
    }
    // The check accepts negative counts as empty, so they are raised to 0 here; cast directly, -1
    // would become an enormous size.
    importSlots.assign(static_cast<std::size_t>(std::max(0, ReadS32BE(image.data() + root + kRootImportCount))),
                       nullptr);
    exportRun.assign(static_cast<std::size_t>(std::max(0, ReadS32BE(image.data() + root + kRootExportCount))), false);
    characters.assign(mMovie.characters.size(), nullptr);
    handles.assign(mMovie.characters.size(), nullptr);
    for (std::uint32_t function : mMovie.functions)
        dictionaries[function] = Dictionary{};
    // Set last, once every table is filled.
    mResolved = true;
    return true;
}

void ResolvedMovie::Unresolve()
{
    mMovie = CheckedMovie{};
    mValues.clear();
    mListFirst.clear();
    mLabels.clear();
    importSlots.clear();
    exportRun.clear();
    initRun.clear();
    characters.clear();
    handles.clear();
    dictionaries.clear();
    mCounter = 0;
    mResolved = false;
}

// Finds the values of the item list whose operand is at `at`. An unknown address and an empty list
// both give an empty span. The span points into mValues, so it must not be kept across Resolve or
// Unresolve.
std::span<const DecodedItem> ResolvedMovie::ListValues(std::uint32_t at) const
{
    auto found = mListFirst.find(at);
    if (found == mListFirst.end())
        return {};
    for (const ItemList& list : mMovie.lists)
    {
        if (list.at == at)
            return std::span<const DecodedItem>(mValues).subspan(found->second, list.count);
    }
    return {};
}

// Returns the zero-based frame, or -1 if the character has no label table or the label is not in
// it. Uses find throughout, so a lookup adds no entries.
int ResolvedMovie::FrameOfLabel(std::uint32_t index, std::string_view label) const
{
    auto movie = mLabels.find(index);
    if (movie == mLabels.end())
        return -1;
    auto found = movie->second.find(std::string(label));
    return found == movie->second.end() ? -1 : found->second;
}

} // namespace vurformat
