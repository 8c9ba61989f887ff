/*
 * Turns a movie image and its constants into a text listing: stage, imports and exports first,
 * then every character with its frames, controls and decoded scripts. The movie is resolved before
 * anything is printed, and the describer relies on that, because it follows offsets inside the
 * image without testing them again. Nearly every value is reached by adding a field constant to
 * the offset of a record; where a field holds another offset, it is read once more to get at the
 * target.
 */
#include "tools/dump/data/VurDump.h"

#include "foundation/io/ByteOrder.h"
#include "uiplayer/format/VurLayout.h"
#include "uiplayer/format/VurMovie.h"

#include <bit>
#include <cstdarg>
#include <cstdio>

namespace vurdump
{

namespace
{

using namespace vurformat;

// Holds the movie and the output text by reference, so both must outlive it. The same text
// receives every line in the order of the calls, and nothing is kept between characters.
class Describer
{
public:
    Describer(Block image, Block constants, const ResolvedMovie& movie, std::string& out)
        : mImage(image), mConst(constants), mMovie(movie), mOut(out)
    {
    }

    void Header();
    void Character(std::uint32_t index);

private:
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // The newline is added outside the buffer, so a line cut at 511 characters, as a long
        // glyph list may be, still ends as a line.
        char buffer[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
        mOut += buffer;
        mOut += '\n';
    }
    // The three readers take an offset from the start of the image and read four big-endian bytes
    // there. They test no range, so the offset must come from the resolved movie or from a record
    // in it.
    std::uint32_t U32(std::uint32_t at) const { return ReadU32BE(mImage.data() + at); }
    std::int32_t S32(std::uint32_t at) const { return ReadS32BE(mImage.data() + at); }
    float F32(std::uint32_t at) const { return ReadF32BE(mImage.data() + at); }
    // Takes the place of a field, not of the text: the field holds the text's offset, and 0 there
    // means that no text was given. An empty text prints as "" and so differs from "(none)".
    std::string Text(std::uint32_t field) const
    {
        const std::uint32_t at = U32(field);
        return at == 0 ? "(none)" : "\"" + std::string(TextAt(mImage, at)) + "\"";
    }
    void Movie(std::uint32_t at);
    void Stream(std::uint32_t at, const char* indent);
    std::string Item(const DecodedItem& item) const;

    Block mImage;
    Block mConst;
    const ResolvedMovie& mMovie;
    std::string& mOut;
};

// An item carries its value in one 32-bit word, and the type decides how that word is read. The
// prefix "r:" marks a register, and "l:" marks the types without a case of their own.
std::string Describer::Item(const DecodedItem& item) const
{
    char buffer[64];
    switch (item.type)
    {
    case kItemString:
        return "\"" + std::string(item.text) + "\"";
    case kItemUndefined:
        return "undefined";
    case kItemRegister:
        return "r:" + std::to_string(item.word);
    case kItemBoolean:
        return item.word ? "true" : "false";
    case kItemFloat:
        // The word holds the bits of a float, not a number to convert: 0x3F800000 prints 1.
        std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(std::bit_cast<float>(item.word)));
        return buffer;
    // The word is unsigned, so the cast brings back the sign: 0xFFFFFFFF prints -1.
    case kItemInteger:
        return std::to_string(static_cast<std::int32_t>(item.word));
    default:
        return "l:" + std::to_string(item.word);
    }
}

void Describer::Header()
{
    const Block image = mImage;
    const CheckedMovie& m = mMovie.Movie();
    const std::uint32_t root = m.root;
    Line("movie image %zu bytes, constants %zu bytes, script version %d", image.size(), mConst.size(), m.scriptVersion);
    Line("stage %d x %d, %d ms a frame, %zu characters, %u items, %zu streams", S32(root + kRootStageWidth),
         S32(root + kRootStageHeight), S32(root + kRootFrameMs), m.characters.size(), m.itemCount, m.streams.size());
    // The root holds a count and the offset of an array of fixed-size records, so record i starts
    // at kImportSize * i. The count is signed; zero or less lists nothing. Exports work the same
    // way.
    for (std::int32_t i = 0; i < S32(root + kRootImportCount); ++i)
    {
        const std::uint32_t at = U32(root + kRootImports) + kImportSize * i;
        Line("import %d: character %d from %s symbol %s", i, S32(at + kImportCharacter),
             Text(at + kImportMovie).c_str(), Text(at + kImportSymbol).c_str());
    }
    for (std::int32_t e = 0; e < S32(root + kRootExportCount); ++e)
    {
        const std::uint32_t at = U32(root + kRootExports) + kExportSize * e;
        Line("export %d: character %d as %s", e, S32(at + kExportCharacter), Text(at + kExportName).c_str());
    }
}

// The index must be below the size of the character list. The number printed is that index, which
// is also what imports, exports and place controls name.
void Describer::Character(std::uint32_t index)
{
    const std::uint32_t at = mMovie.Movie().characters[index];
    // Offset 0 marks an empty place in the list. It still gets a line, so the numbering has no
    // gaps.
    if (at == 0)
    {
        Line("character %u: none (imported or unused)", index);
        return;
    }
    const std::uint32_t type = U32(at + kCharType);
    switch (type)
    {
    case kCharShape:
        // The bounds are four floats in a row, four bytes apart.
        Line("character %u at 0x%x: shape, bounds %g %g %g %g", index, at, F32(at + kShapeBounds),
             F32(at + kShapeBounds + 4), F32(at + kShapeBounds + 8), F32(at + kShapeBounds + 12));
        break;
    case kCharImage:
        Line("character %u at 0x%x: image", index, at);
        break;
    case kCharMorph:
        Line("character %u at 0x%x: morph from %u to %u", index, at, U32(at + kMorphStart), U32(at + kMorphEnd));
        break;
    case kCharFont:
    {
        std::string glyphs;
        // Two steps: the font's field gives the offset of an array, and each four-byte word in it
        // is one glyph's number.
        for (std::int32_t g = 0; g < S32(at + kFontGlyphCount); ++g)
            glyphs += " " + std::to_string(U32(U32(at + kFontGlyphs) + 4 * g));
        Line("character %u at 0x%x: font %s, %d glyphs:%s", index, at, Text(at + kFontName).c_str(),
             S32(at + kFontGlyphCount), glyphs.c_str());
        break;
    }
    case kCharDynamicText:
        // The font is a character number, to be looked up elsewhere in the listing. The two
        // switches count as on only above zero.
        Line("character %u at 0x%x: dynamic text, bounds %g %g %g %g, font %d size %g colour 0x%06x align %u%s%s",
             index, at, F32(at + kTextBounds), F32(at + kTextBounds + 4), F32(at + kTextBounds + 8),
             F32(at + kTextBounds + 12), S32(at + kTextFont), F32(at + kTextFontSize), U32(at + kTextColour),
             U32(at + kTextAlign), S32(at + kTextMultiline) > 0 ? ", multiline" : "",
             S32(at + kTextWordWrap) > 0 ? ", word wrap" : "");
        Line("  text %s bound to %s", Text(at + kTextInitial).c_str(), Text(at + kTextVariable).c_str());
        break;
    case kCharStaticText:
        Line("character %u at 0x%x: static text, bounds %g %g %g %g, %d runs", index, at, F32(at + kStaticBounds),
             F32(at + kStaticBounds + 4), F32(at + kStaticBounds + 8), F32(at + kStaticBounds + 12),
             S32(at + kStaticRunCount));
        for (std::int32_t r = 0; r < S32(at + kStaticRunCount); ++r)
        {
            // Runs lie one after the other as whole records, and each run points to its own array
            // of glyph entries.
            const std::uint32_t run = U32(at + kStaticRuns) + kRunSize * r;
            std::string glyphs;
            for (std::int32_t g = 0; g < S32(run + kRunGlyphCount); ++g)
            {
                const std::uint32_t e = U32(run + kRunGlyphs) + kGlyphEntrySize * g;
                // A glyph entry starts with two signed 16-bit numbers, printed as a pair: 12 and
                // 240 give " 12:240".
                glyphs += " " + std::to_string(ReadS16BE(mImage.data() + e)) + ":" +
                          std::to_string(ReadS16BE(mImage.data() + e + 2));
            }
            Line("  run %d: font %u at %g %g scale %g, glyphs%s", r, U32(run + kRunFont), F32(run + kRunX),
                 F32(run + kRunY), F32(run + kRunScale), glyphs.c_str());
        }
        break;
    // Root and sprite keep their frame fields at the same places, so Movie serves both and only
    // the word printed differs.
    case kCharSprite:
    case kCharRoot:
        Line("character %u at 0x%x: %s, %d frames", index, at, type == kCharRoot ? "root movie" : "sprite",
             S32(at + kMovieFrameCount));
        Movie(at);
        break;
    default:
        Line("character %u at 0x%x: type %u, not used by the player", index, at, type);
        break;
    }
}

// Lists the frames of a sprite or of the root, given the character's offset. Controls keep their
// stored order, and a control that holds script has it listed beneath it with a deeper indent.
void Describer::Movie(std::uint32_t at)
{
    for (std::int32_t f = 0; f < S32(at + kMovieFrameCount); ++f)
    {
        const std::uint32_t frame = U32(at + kMovieFrames) + kFrameSize * f;
        Line("  frame %d: %d controls", f, S32(frame + kFrameControlCount));
        for (std::int32_t c = 0; c < S32(frame + kFrameControlCount); ++c)
        {
            // Frames are records laid end to end, but a frame's controls are an array of offsets.
            // The inner read picks the array, the outer one the control itself.
            const std::uint32_t control = U32(U32(frame + kFrameControls) + 4 * c);
            switch (U32(control + kControlType))
            {
            case kControlAction:
                Line("    action at 0x%x", U32(control + kActionStream));
                Stream(U32(control + kActionStream), "      ");
                break;
            case kControlLabel:
                Line("    label %s", Text(control + kLabelText).c_str());
                break;
            case kControlRemove:
                Line("    remove depth %d", S32(control + kRemoveDepth));
                break;
            case kControlColour:
                Line("    host colour 0x%08x", U32(control + kColourValue));
                break;
            case kControlInitAction:
                Line("    init action of sprite %d at 0x%x", S32(control + kInitSprite), U32(control + kInitStream));
                Stream(U32(control + kInitStream), "      ");
                break;
            case kControlPlace:
            {
                // The flags are printed as they stand and are not consulted here, so the other
                // fields show whatever they hold. The matrix is six floats, four bytes apart.
                Line("    place depth %d character %d flags 0x%02x name %s matrix %g %g %g %g %g %g clip depth %d",
                     S32(control + kPlaceDepth), S32(control + kPlaceCharacter), U32(control + kPlaceFlags),
                     Text(control + kPlaceName).c_str(), F32(control + kPlaceMatrix), F32(control + kPlaceMatrix + 4),
                     F32(control + kPlaceMatrix + 8), F32(control + kPlaceMatrix + 12),
                     F32(control + kPlaceMatrix + 16), F32(control + kPlaceMatrix + 20),
                     S32(control + kPlaceClipDepth));
                const std::uint32_t clip = U32(control + kPlaceClipActions);
                // Offset 0 means that there are no clip events. It is tested before the count,
                // which would otherwise be read from the start of the image.
                for (std::int32_t e = 0; clip && e < S32(clip + kClipCount); ++e)
                {
                    const std::uint32_t event = U32(clip + kClipEvents) + kEventSize * e;
                    Line("      event flags 0x%x key %u at 0x%x", U32(event + kEventFlags), U32(event + kEventKey),
                         U32(event + kEventStream));
                    Stream(U32(event + kEventStream), "        ");
                }
                break;
            }
            default:
                Line("    control type %u, skipped", U32(control + kControlType));
                break;
            }
        }
    }
}

// Lists instructions one by one from the given offset to the end opcode; offset 0 means no stream.
// Each pass decodes one instruction, forms its operand as text, prints the line and moves to the
// next.
void Describer::Stream(std::uint32_t at, const char* indent)
{
    if (at == 0)
        return;
    std::string why;
    for (;;)
    {
        Instruction in;
        // The end opcode is handled before decoding, since it is what stops the loop. It gets a
        // line of its own, so the listing shows where the stream closes.
        if (mImage[at] == kOpEnd)
        {
            Line("%s%04x  end", indent, at);
            return;
        }
        if (!DecodeInstruction(mImage, at, static_cast<std::uint32_t>(mImage.size()), in, why))
            return; // the checker has seen every stream whole
        // An opcode without a name is printed by its number, such as "op 0x7f", and its operand is
        // still shown.
        const char* name = NameOfOpcode(in.op);
        char head[32];
        if (name)
            std::snprintf(head, sizeof(head), "%s", name);
        else
            std::snprintf(head, sizeof(head), "op 0x%02x", in.op);
        // The operand's place comes from the decoder and is not simply the byte after the opcode,
        // because some operand kinds are aligned.
        const std::uint32_t o = in.operandAt;
        std::string operand;
        switch (in.operand)
        {
        case Operand::kAlignedU32:
            operand = std::to_string(U32(o));
            break;
        case Operand::kAlignedText:
            operand = Text(o);
            break;
        case Operand::kAlignedTwoTexts:
            operand = Text(o) + " " + Text(o + 4);
            break;
        case Operand::kAlignedItems:
        {
            bool first = true;
            // The values are asked of the resolved movie by the operand's offset, not read from
            // the image here.
            for (const DecodedItem& item : mMovie.ListValues(o))
            {
                operand += (first ? "" : ", ") + Item(item);
                first = false;
            }
            break;
        }
        case Operand::kAlignedBranch:
        {
            // The distance counts from the next instruction, not from this one. With the next at
            // 0x0120, a distance of -16 prints "-16 (to 0110)"; the unsigned sum wraps, which
            // makes backward jumps come out right.
            char target[32];
            std::snprintf(target, sizeof(target), "%+d (to %04x)", S32(o),
                          in.next + static_cast<std::uint32_t>(S32(o)));
            operand = target;
            break;
        }
        case Operand::kAlignedWith:
            operand = "block of " + std::to_string(U32(o)) + " bytes";
            break;
        case Operand::kAlignedFunction:
        case Operand::kAlignedFunction2:
        {
            // The two function forms share this code and differ in where their fields lie.
            // Parameters differ as well: the second form has records of register and name, the
            // first a plain array of text offsets.
            const bool two = in.operand == Operand::kAlignedFunction2;
            operand = Text(o + (two ? kFunc2Name : kFuncName)) + " (";
            const std::uint32_t params = U32(o + (two ? kFunc2Params : kFuncParams));
            for (std::uint32_t p = 0; p < U32(o + (two ? kFunc2ParamCount : kFuncParamCount)); ++p)
            {
                if (p)
                    operand += ", ";
                if (two)
                {
                    const std::uint32_t e = params + kParamSize * p;
                    // Register 0 means that the parameter has none, so only its name is shown. A
                    // parameter "x" held in register 2 prints "r2 x".
                    if (U32(e + kParamRegister))
                        operand += "r" + std::to_string(U32(e + kParamRegister)) + " ";
                    operand += std::string(TextAt(mImage, U32(e + kParamName)));
                }
                else
                    operand += std::string(TextAt(mImage, U32(params + 4 * p)));
            }
            operand += ")";
            if (two)
                operand += " preload 0x" +
                           [&] {
                               // The value is 16 bits wide, so its hex takes at most four digits
                               // and fits with its terminator.
                               char b[8];
                               std::snprintf(b, sizeof(b), "%x", ReadU16BE(mImage.data() + o + kFunc2Preload));
                               return std::string(b);
                           }() +
                           " count " + std::to_string(ReadU16BE(mImage.data() + o + kFunc2ObjectCount));
            // Only the body's length is given on this line; the loop carries on from the place the
            // decoder names as next.
            operand += ", body of " + std::to_string(U32(o + (two ? kFunc2BodyLength : kFuncBodyLength))) + " bytes";
            break;
        }
        case Operand::kAlignedTry:
        {
            const std::uint8_t flags = mImage[o + kTryFlags];
            operand = "try " + std::to_string(U32(o + kTryLength)) + ", catch " +
                      std::to_string(U32(o + kTryCatchLength)) + ", finally " +
                      std::to_string(U32(o + kTryFinallyLength)) + " bytes";
            // The catch part is described only when its flag is set. A second flag then tells
            // whether the caught value goes to a register, held in one byte, or to a named
            // variable.
            if (flags & kTryHasCatch)
                operand += (flags & kTryCatchInRegister) ? ", caught into r:" + std::to_string(mImage[o + kTryRegister])
                                                         : ", caught as " + Text(o + kTryCatchName);
            break;
        }
        case Operand::kByte:
            // The push takes its byte as signed and other opcodes as unsigned: 0xFF prints -1 for
            // the push and 255 otherwise.
            operand = std::to_string(in.op == kOpPushByte ? static_cast<int>(static_cast<std::int8_t>(mImage[o]))
                                                          : static_cast<int>(mImage[o]));
            break;
        case Operand::kWord:
            // The same split for two bytes: 0xFFFE prints -2 for the push and 65534 for other
            // opcodes.
            operand = std::to_string(in.op == kOpPushWord ? static_cast<int>(ReadS16BE(mImage.data() + o))
                                                          : static_cast<int>(ReadU16BE(mImage.data() + o)));
            break;
        case Operand::kDWord:
            // Four bytes are a float for one opcode only; for the others they print as a signed
            // integer.
            if (in.op == kOpPushFloat)
            {
                char b[32];
                std::snprintf(b, sizeof(b), "%g", static_cast<double>(ReadF32BE(mImage.data() + o)));
                operand = b;
            }
            else
                operand = std::to_string(ReadS32BE(mImage.data() + o));
            break;
        case Operand::kNone:
            break;
        }
        Line("%s%04x  %s%s%s", indent, at, head, operand.empty() ? "" : " ", operand.c_str());
        // The decoder knows the length with operand and padding, so its next offset is the only
        // way forward; stepping by a fixed size would land inside an operand.
        at = in.next;
    }
}

} // namespace

bool DescribeMovie(const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& constants, std::string& out,
                   std::string& error)
{
    ResolvedMovie movie;
    // Nothing is added to the text when the movie does not resolve; the reason is then in error.
    // The describer may be built only after this has succeeded.
    if (!movie.Resolve(image, constants, error))
        return false;
    Describer describer(image, constants, movie, out);
    describer.Header();
    // Character 0 is listed too, and the empty places as well, so the listing has one entry for
    // each index.
    for (std::uint32_t j = 0; j < movie.Movie().characters.size(); ++j)
        describer.Character(j);
    return true;
}

} // namespace vurdump
