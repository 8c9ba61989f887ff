/*
 * Assembles a movie written as text into the binary image a player reads, its table of constants
 * and its geometry. Parse cuts the text into tokens and gathers characters, frames, controls and
 * raw action lines; Emit then lays them out in one growing byte vector, where references are
 * offsets filled in once their target has been placed. Action streams are kept as text lines until
 * EmitStream turns them into opcodes. Constants carry provisional numbers until the image is
 * complete, because their final numbers follow from the order in which CheckMovie walks it. Parse
 * has to succeed before Emit runs.
 */
#include "tools/disc/graphics/MovieAssembler.h"

#include "foundation/io/ByteOrder.h"
#include "ui/core/host/VurGeoLayout.h"
#include "uiplayer/format/VurLayout.h"
#include "uiplayer/format/VurMovie.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace tavsdisc
{

namespace
{

using namespace vurformat;

// The quoted mark lets the parser tell a text such as "}" from the brace itself, and the text
// "true" from the constant.
struct Token
{
    std::string text;
    bool quoted = false;
};

// Words, quoted texts (with \" \\ \n) and the marks , ( ) { } as tokens of
// their own.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& why)
{
    out.clear();
    // The loop header does not step forward; each branch moves past what it used.
    for (std::size_t i = 0; i < line.size();)
    {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
            ++i;
        else if (c == '#')
            break;
        else if (c == '"')
        {
            Token t;
            t.quoted = true;
            ++i;
            for (;; ++i)
            {
                if (i >= line.size())
                {
                    why = "a text without its closing quote";
                    return false;
                }
                if (line[i] == '"')
                    break;
                if (line[i] == '\\' && i + 1 < line.size())
                {
                    ++i;
                    t.text += line[i] == 'n' ? '\n' : line[i];
                }
                else
                    t.text += line[i];
            }
            ++i;
            out.push_back(t);
        }
        else if (c == ',' || c == '(' || c == ')' || c == '{' || c == '}')
        {
            out.push_back({std::string(1, c), false});
            ++i;
        }
        else
        {
            Token t;
            // A word runs up to a blank, a mark or a quote. A # is not among these, so it starts a
            // comment at the start of a token but stays part of a word such as a#b.
            while (i < line.size() && !std::strchr(" \t\r,(){}\"", line[i]))
                t.text += line[i++];
            out.push_back(t);
        }
    }
    return true;
}

// Accepts a whole number just when the entire text is used up, so "12a" is refused. Base 0 means
// that the prefix decides: 0x1F is 31, and a leading zero makes 010 octal, that is 8. The value
// may be overwritten even when the result is false.
bool Integer(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return *end == 0;
}

// The same rule for a floating number: the text must be used up to its last character, and an
// empty one is refused, which strtof alone would read as 0.
bool Float(const std::string& text, float& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return *end == 0;
}

// A line keeps its number in the text for messages. Parse drops lines without tokens, which is why
// the code below looks at the first and last token without asking whether there is one.
struct SourceLine
{
    int number = 0;
    std::vector<Token> tokens;
};
using StreamSource = std::vector<SourceLine>;

// One handler of a placed character. Its action lines are stored as they were read and are not
// checked until EmitStream turns them into opcodes.
struct EventSource
{
    std::uint32_t flags = 0;
    std::uint32_t key = 0;
    StreamSource stream;
};

// One entry in a frame. The type decides which fields count, and the rest keep their defaults. A
// place's matrix starts as the identity and its character as -1, which stands for no new
// character.
struct ControlSource
{
    std::uint32_t type = 0;
    std::string text;   // label, place name
    std::int32_t a = 0; // depth, init sprite
    std::int32_t character = -1;
    std::uint32_t value = 0; // colour
    std::uint32_t flags = 0;
    float matrix[6] = {1, 0, 0, 1, 0, 0};
    std::uint32_t cxform[2] = {0, 0};
    float ratio = 0;
    std::int32_t clipDepth = 0;
    StreamSource stream;
    std::vector<EventSource> events;
};

// A stretch of glyphs in one font inside a static text. Each glyph is a pair: the glyph number and
// its advance.
struct RunSource
{
    std::uint32_t font = 0;
    float colour[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    float x = 0, y = 0, scale = 1;
    std::vector<std::pair<std::int16_t, std::int16_t>> glyphs;
};

// Holds the fields of all kinds of character together, and EmitCharacter writes those that suit
// the type. The movie's own timeline is kept in one of these too, so that frames and controls are
// handled the same way for the root and for a sprite.
struct CharacterSource
{
    int line = 0;
    std::uint32_t type = 0;
    float bounds[4] = {0, 0, 0, 0};
    float matrix[6] = {1, 0, 0, 1, 0, 0};
    std::string name, text, variable;
    std::int32_t font = -1;
    std::uint32_t align = 0, colour = 0;
    float size = 12;
    std::int32_t multiline = 0, wrap = 0;
    std::vector<std::uint32_t> glyphs;
    std::uint32_t start = 0, end = 0;
    std::vector<RunSource> runs;
    // One inner list for each frame, holding its controls in the order they were written.
    std::vector<std::vector<ControlSource>> frames;
    // A shape's triangles; an image's texture number, -1 for none.
    std::vector<vurgeo::Unit> units;
    long long texture = -1;
};

// Serves for both imports and exports. An export keeps its name in the movie field and leaves the
// symbol empty.
struct ImportSource
{
    std::int32_t character = 0;
    std::string movie, symbol;
};

// One constant of an item list. A string uses the text; other types keep their bits in the value,
// so a float is stored as its bit pattern.
struct ItemSource
{
    std::uint32_t type = 0;
    std::uint32_t value = 0;
    std::string text;
};

// Good for one movie: the parsed state gathers in the members, and Emit moves the finished image
// out. Positions in the image are handled as offsets, never as pointers, because the vector moves
// its storage as it grows. When a step fails, the image may be left half written.
class Assembler
{
public:
    explicit Assembler(std::string& error) : mError(error) {}
    bool Parse(const std::string& text);
    bool Emit(AssembledMovie& movie);

private:
    // Returns false so that callers can report and give up in a single return statement.
    bool Fail(int line, const std::string& why)
    {
        mError = "line " + std::to_string(line) + ": " + why;
        return false;
    }
    // A refusal of the movie as a whole, found once it is laid out.
    bool FailMovie(const std::string& why)
    {
        mError = why;
        return false;
    }
    bool Character(const SourceLine& line);
    bool Unit(const SourceLine& line, CharacterSource& shape);
    // The line index is passed by reference because a statement with an action stream uses up the
    // lines after it.
    bool ControlLine(const SourceLine& line, std::size_t& i, const std::vector<SourceLine>& lines);
    bool TakeStream(std::size_t& i, const std::vector<SourceLine>& lines, StreamSource& stream);

    // Emission.
    std::uint32_t Here() const { return static_cast<std::uint32_t>(mImage.size()); }
    void Align() { mImage.resize(AlignUp4(Here()), 0); }
    // Starts a zeroed record on a four-byte boundary and returns its offset. With 13 bytes in the
    // image, reserving 8 pads to 16, returns 16 and leaves 24. Since the record is zeroed, a field
    // nobody fills in reads as 0, which the emitters rely on for empty lists and missing texts.
    std::uint32_t Reserve(std::uint32_t n)
    {
        Align();
        const std::uint32_t at = Here();
        mImage.resize(at + n, 0);
        return at;
    }
    // Writes a word with its highest byte first, whatever the machine's own order: 0x01020304 goes
    // out as 01 02 03 04. The four bytes must already exist, through Reserve for instance, as this
    // does not extend the image.
    void Put(std::uint32_t at, std::uint32_t value)
    {
        for (int b = 0; b < 4; ++b)
            mImage[at + b] = static_cast<std::uint8_t>(value >> (24 - 8 * b));
    }
    // Copies the bits rather than converting the number, so 1.0 is written as 3F 80 00 00.
    void PutF(std::uint32_t at, float value)
    {
        std::uint32_t word;
        std::memcpy(&word, &value, 4);
        Put(at, word);
    }
    // Appends the text and a closing zero at the current end, without aligning. The image may then
    // end on an odd offset, which the next Reserve or Align evens out.
    std::uint32_t Text(const std::string& text)
    {
        const std::uint32_t at = Here();
        mImage.insert(mImage.end(), text.begin(), text.end());
        mImage.push_back(0);
        return at;
    }
    void PutText(std::uint32_t field, const std::string& text) { Put(field, Text(text)); }
    // An empty text leaves the field at the 0 it was reserved with, rather than pointing at an
    // empty string.
    void PutOptionalText(std::uint32_t field, const std::string& text)
    {
        if (!text.empty())
            PutText(field, text);
    }
    bool EmitCharacter(std::uint32_t index, std::uint32_t at, const CharacterSource& c);
    bool EmitMovie(std::uint32_t at, const CharacterSource& c);
    bool EmitStream(std::uint32_t field, const StreamSource& stream);

    std::string& mError;
    int mVersion = 8;
    // Stage width, stage height and milliseconds a frame, in force unless a movie line changes
    // them.
    std::int32_t mStage[3] = {640, 480, 33};
    // The order and the stable addresses of a map both matter: Emit takes the highest index from
    // its last entry, and the two pointers below stay valid while more characters are added.
    std::map<std::uint32_t, CharacterSource> mCharacters;
    std::vector<ImportSource> mImports;
    std::vector<ImportSource> mExports;
    // The sprite that frames and controls go to until "end"; null means they go to the root.
    CharacterSource* mOpenSprite = nullptr;
    // The shape or static text that unit and run lines may still add to, or null once another
    // statement has come between.
    CharacterSource* mLastCharacter = nullptr;
    CharacterSource mRoot;

    std::vector<std::uint8_t> mImage;
    std::vector<ItemSource> mItems; // by the provisional number a list word holds
};

// Copies the lines of an action block without interpreting them. On entry the index stands on the
// line that opens the block, and on success it stands on the closing line, so that Parse's own
// step moves on to the statement after it.
bool Assembler::TakeStream(std::size_t& i, const std::vector<SourceLine>& lines, StreamSource& stream)
{
    const int opened = lines[i].number;
    if (lines[i].tokens.back().text != "{")
        return Fail(opened, "an action stream opens with \"{\" at the end of the line");
    int depth = 1;
    for (++i; i < lines.size(); ++i)
    {
        // The closing brace is counted before the opening one, and the depth is looked at after
        // both. A line such as "} catch e {" therefore leaves the depth unchanged and stays in the
        // stream, where EmitStream needs it.
        const auto& t = lines[i].tokens;
        if (t.front().text == "}" && !t.front().quoted)
            --depth;
        if (t.back().text == "{" && !t.back().quoted)
            ++depth;
        if (depth == 0)
        {
            // The outermost closing brace may have nothing after it, since anything there would be
            // lost: this line is not copied.
            if (t.size() != 1)
                return Fail(lines[i].number, "the stream's closing \"}\" stands alone");
            return true;
        }
        stream.push_back(lines[i]);
    }
    return Fail(opened, "the action stream is not closed");
}

// Cuts the whole text into tokens first, because a statement may need the lines that follow it,
// and then takes the statements one at a time. Blank and comment lines are dropped but still
// counted, so messages give the number of the line in the text.
bool Assembler::Parse(const std::string& text)
{
    std::vector<SourceLine> lines;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number)
    {
        SourceLine line{number, {}};
        std::string why;
        if (!Tokenize(raw, line.tokens, why))
            return Fail(number, why);
        if (!line.tokens.empty())
            lines.push_back(std::move(line));
    }
    mRoot.type = kCharRoot;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const SourceLine& line = lines[i];
        const auto& t = line.tokens;
        const std::string& word = t[0].text;
        long long n = 0;
        if (word == "movie")
        {
            // The fields may come in any order, and a later one replaces an earlier one. Each
            // branch skips the values it used on top of the loop's own step: in "version 8 stage
            // 640 480", version skips one and stage two. The version is limited to 0 to 9 because
            // the header holds it as a single digit.
            for (std::size_t k = 1; k < t.size(); ++k)
            {
                long long a = 0, b = 0;
                if (t[k].text == "version" && k + 1 < t.size() && Integer(t[k + 1].text, a) && a >= 0 && a <= 9)
                    mVersion = static_cast<int>(a), k += 1;
                else if (t[k].text == "stage" && k + 2 < t.size() && Integer(t[k + 1].text, a) &&
                         Integer(t[k + 2].text, b))
                    mStage[0] = static_cast<std::int32_t>(a), mStage[1] = static_cast<std::int32_t>(b), k += 2;
                else if (t[k].text == "frame" && k + 1 < t.size() && Integer(t[k + 1].text, a))
                    mStage[2] = static_cast<std::int32_t>(a), k += 1;
                else
                    return Fail(line.number,
                                "movie takes version D, stage W H and frame MS, not \"" + t[k].text + "\"");
            }
        }
        else if (word == "end")
        {
            if (!mOpenSprite)
                return Fail(line.number, "\"end\" without an open sprite");
            mOpenSprite = nullptr;
        }
        else if (word == "import" || word == "export")
        {
            ImportSource entry;
            // An import carries two quoted texts and an export one, so their lines have four and
            // three tokens.
            const std::size_t texts = word == "import" ? 2 : 1;
            if (t.size() != 2 + texts || !Integer(t[1].text, n) || n <= 0 || !t[2].quoted ||
                (texts == 2 && !t[3].quoted))
                return Fail(line.number, word + (texts == 2 ? " wants a character, a movie and a symbol"
                                                            : " wants a character and a name"));
            entry.character = static_cast<std::int32_t>(n);
            entry.movie = t[2].text;
            if (texts == 2)
                entry.symbol = t[3].text;
            (word == "import" ? mImports : mExports).push_back(entry);
        }
        else if (word == "shape" || word == "image" || word == "font" || word == "morph" || word == "dyntext" ||
                 word == "statictext" || word == "sprite")
        {
            // Sprites do not nest, as there is one pointer for the open sprite and no stack behind
            // it.
            if (mOpenSprite)
                return Fail(line.number, "a character inside sprite: close it with \"end\" first");
            if (!Character(line))
                return false;
        }
        else if (word == "solid" || word == "textured")
        {
            if (!mLastCharacter || mLastCharacter->type != kCharShape)
                return Fail(line.number, word + " follows its shape");
            if (!Unit(line, *mLastCharacter))
                return false;
        }
        else if (word == "run")
        {
            if (!mLastCharacter || mLastCharacter->type != kCharStaticText)
                return Fail(line.number, "a run follows its static text");
            RunSource run;
            for (std::size_t k = 1; k < t.size(); ++k)
            {
                const std::string& key = t[k].text;
                float f = 0;
                if (key == "font" && k + 1 < t.size() && Integer(t[k + 1].text, n))
                    run.font = static_cast<std::uint32_t>(n), ++k;
                else if ((key == "x" || key == "y" || key == "scale") && k + 1 < t.size() && Float(t[k + 1].text, f))
                    (key == "x" ? run.x : key == "y" ? run.y : run.scale) = f, ++k;
                else if (key == "colour" && k + 8 < t.size())
                {
                    // All eight numbers must be there; the branch's condition has already made
                    // sure that the tokens exist.
                    for (int c = 0; c < 8; ++c)
                    {
                        if (!Float(t[k + 1 + c].text, run.colour[c]))
                            return Fail(line.number, "a run's colour is eight numbers");
                    }
                    k += 8;
                }
                else if (key == "glyphs")
                {
                    // Takes the rest of the line, so glyphs has to be the last field of a run. The
                    // token 12:240 means glyph 12 with an advance of 240.
                    for (++k; k < t.size(); ++k)
                    {
                        const std::string& g = t[k].text;
                        long long glyph = 0, advance = 0;
                        const std::size_t colon = g.find(':');
                        if (colon == std::string::npos || !Integer(g.substr(0, colon), glyph) ||
                            !Integer(g.substr(colon + 1), advance))
                            return Fail(line.number, "a glyph is GLYPH:ADVANCE, not \"" + g + "\"");
                        run.glyphs.emplace_back(static_cast<std::int16_t>(glyph), static_cast<std::int16_t>(advance));
                    }
                }
                else
                    return Fail(line.number, "unknown run field \"" + key + "\"");
            }
            mLastCharacter->runs.push_back(run);
        }
        else if (word == "frame")
        {
            if (t.size() != 1)
                return Fail(line.number, "frame stands alone");
            (mOpenSprite ? mOpenSprite : &mRoot)->frames.emplace_back();
        }
        else if (!ControlLine(line, i, lines))
            return false;
        // Units and runs may follow their character in any number, but any other statement in
        // between ends the link, and a later unit or run is then refused.
        if (word != "run" && word != "statictext" && word != "shape" && word != "solid" && word != "textured")
            mLastCharacter = nullptr;
    }
    // Reported at the line where the sprite began, as the end of the text would not show which one
    // is open.
    if (mOpenSprite)
        return Fail(mOpenSprite->line, "the sprite is not closed with \"end\"");
    return true;
}

// "solid 0xAARRGGBB X Y ..." or "textured CHARACTER uv L T R B X Y ...":
// whole triangles, three (x, y) pairs each.
bool Assembler::Unit(const SourceLine& line, CharacterSource& shape)
{
    const auto& t = line.tokens;
    vurgeo::Unit unit;
    long long n = 0;
    // The index of the first vertex number: after the word and the colour for a solid unit, and
    // after the word, the character, "uv" and its four numbers for a textured one.
    std::size_t k = 2;
    if (t[0].text == "solid")
    {
        if (t.size() < 2 || !Integer(t[1].text, n) || n < 0 || n > 0xFFFFFFFFll)
            return Fail(line.number, "solid wants its colour 0xAARRGGBB");
        unit.type = vurgeo::kUnitSolid;
        unit.colour = static_cast<std::uint32_t>(n);
    }
    else
    {
        if (t.size() < 7 || !Integer(t[1].text, n) || n <= 0 || n > 0xFFFF || t[2].text != "uv")
            return Fail(line.number, "textured wants its image's character and uv L T R B");
        unit.type = vurgeo::kUnitTextured;
        // The picture's own colours, untinted.
        unit.colour = 0xffffffff;
        unit.textureCharacter = static_cast<std::uint32_t>(n);
        for (int i = 0; i < 4; ++i)
        {
            if (!Float(t[3 + i].text, unit.uv[i]))
                return Fail(line.number, "textured wants its image's character and uv L T R B");
        }
        k = 7;
    }
    // Cannot drop below zero, as both branches have checked for at least this many tokens. The
    // count must be a multiple of six: 12 numbers are two triangles, while 8 are refused.
    const std::size_t numbers = t.size() - k;
    if (numbers == 0 || numbers % 6 != 0)
        return Fail(line.number,
                    "a unit's triangles are three X Y pairs each, not " + std::to_string(numbers) + " numbers");
    for (; k < t.size(); ++k)
    {
        float f = 0;
        if (!Float(t[k].text, f))
            return Fail(line.number, "a vertex is a number, not \"" + t[k].text + "\"");
        unit.vertices.push_back(f);
    }
    shape.units.push_back(std::move(unit));
    return true;
}

// Reads one character definition and files it under its index. Index 0 is not allowed because the
// first slot of the character table belongs to the root. Nothing is stored unless the whole line
// is accepted.
bool Assembler::Character(const SourceLine& line)
{
    const auto& t = line.tokens;
    const std::string& word = t[0].text;
    long long index = 0;
    if (t.size() < 2 || !Integer(t[1].text, index) || index <= 0 || index > 0xFFFF)
        return Fail(line.number, word + " wants its character index, from 1");
    if (mCharacters.count(static_cast<std::uint32_t>(index)))
        return Fail(line.number, "character " + std::to_string(index) + " is defined twice");
    CharacterSource c;
    c.line = line.number;
    std::size_t k = 2;
    // Reads the n numbers after the keyword at k and leaves k on the last of them, so that the
    // loop's own step reaches the next keyword. On failure k does not move.
    auto floats = [&](float* out, int n) {
        if (k + n >= t.size() + 1)
            return false;
        for (int f = 0; f < n; ++f)
        {
            if (k + 1 + f >= t.size() || !Float(t[k + 1 + f].text, out[f]))
                return false;
        }
        k += n;
        return true;
    };
    // The same convention for a single whole number.
    auto integer = [&](long long& out) {
        if (k + 1 >= t.size() || !Integer(t[k + 1].text, out))
            return false;
        ++k;
        return true;
    };
    if (word == "shape" || word == "image" || word == "sprite")
    {
        c.type = word == "shape" ? kCharShape : word == "image" ? kCharImage : kCharSprite;
        // The bounds may be left out, and they then stay at zero.
        if (word == "shape" && t.size() > 2 && (t[2].text != "bounds" || !floats(c.bounds, 4)))
            return Fail(line.number, "shape takes bounds L T R B");
        if (word == "image" && t.size() > 2 &&
            (t.size() != 4 || t[2].text != "texture" || !Integer(t[3].text, c.texture) || c.texture < 0 ||
             c.texture > 999))
            return Fail(line.number, "image takes texture N, from 0 to 999");
        if (word == "sprite" && t.size() > 2)
            return Fail(line.number, word + " takes only its index");
        k = t.size();
    }
    else if (word == "morph")
    {
        long long a = 0, b = 0;
        c.type = kCharMorph;
        if (t.size() != 4 || !Integer(t[2].text, a) || !Integer(t[3].text, b))
            return Fail(line.number, "morph wants its start and end shapes");
        // The two shapes are kept as bare indices and are not looked up here, so they may be
        // defined further down.
        c.start = static_cast<std::uint32_t>(a);
        c.end = static_cast<std::uint32_t>(b);
        k = t.size();
    }
    else if (word == "font")
    {
        c.type = kCharFont;
        if (t.size() < 3 || !t[2].quoted)
            return Fail(line.number, "font wants its name in quotes");
        c.name = t[2].text;
        k = 3;
        if (k < t.size())
        {
            if (t[k].text != "glyphs")
                return Fail(line.number, "font takes glyphs and their shapes");
            // The position in this list is the glyph's number within the font, and the value is
            // the index of the shape that draws it.
            for (++k; k < t.size(); ++k)
            {
                long long g = 0;
                if (!Integer(t[k].text, g))
                    return Fail(line.number, "a glyph is a shape's index, not \"" + t[k].text + "\"");
                c.glyphs.push_back(static_cast<std::uint32_t>(g));
            }
        }
    }
    else
    {
        c.type = word == "dyntext" ? kCharDynamicText : kCharStaticText;
        for (; k < t.size(); ++k)
        {
            const std::string& key = t[k].text;
            long long n = 0;
            float f = 0;
            bool ok = true;
            // A keyword whose value cannot be read fails its own test, matches none of the later
            // ones and ends in the last branch, which marks the field as bad. Static text accepts
            // bounds and matrix alone; the test for its type cuts off the fields after it.
            if (key == "bounds")
                ok = floats(c.bounds, 4);
            else if (key == "matrix" && c.type == kCharStaticText)
                ok = floats(c.matrix, 6);
            else if (c.type == kCharStaticText)
                ok = false;
            else if (key == "font" && (ok = integer(n)))
                c.font = static_cast<std::int32_t>(n);
            else if (key == "align" && (ok = integer(n)))
                c.align = static_cast<std::uint32_t>(n);
            else if (key == "colour" && (ok = integer(n)))
                c.colour = static_cast<std::uint32_t>(n);
            else if (key == "multiline" && (ok = integer(n)))
                c.multiline = static_cast<std::int32_t>(n);
            else if (key == "wrap" && (ok = integer(n)))
                c.wrap = static_cast<std::int32_t>(n);
            else if (key == "size" && (ok = floats(&f, 1)))
                c.size = f;
            else if ((key == "text" || key == "var") && k + 1 < t.size() && t[k + 1].quoted)
                (key == "text" ? c.text : c.variable) = t[++k].text;
            else
                ok = false;
            if (!ok)
                return Fail(line.number, "unknown or incomplete " + word + " field \"" + key + "\"");
        }
    }
    // The pointers are taken from the stored copy, as the local one is gone on return. For a
    // sprite this also redirects the frames and controls that follow until "end".
    auto& placed = mCharacters[static_cast<std::uint32_t>(index)] = c;
    mLastCharacter = &placed;
    if (c.type == kCharSprite)
        mOpenSprite = &placed;
    return true;
}

// Handles what goes inside a frame, of the open sprite or else of the root. A statement that takes
// an action block moves the line index to the block's closing line.
bool Assembler::ControlLine(const SourceLine& line, std::size_t& i, const std::vector<SourceLine>& lines)
{
    const auto& t = line.tokens;
    const std::string& word = t[0].text;
    CharacterSource& movie = mOpenSprite ? *mOpenSprite : mRoot;
    if (word == "event")
    {
        // An event is not an entry of the frame but is added to the place before it. The place
        // therefore stays the last entry, and several events can follow one another.
        if (movie.frames.empty() || movie.frames.back().empty() || movie.frames.back().back().type != kControlPlace)
            return Fail(line.number, "an event follows its place");
        long long flags = 0, key = 0;
        if (t.size() != 4 || !Integer(t[1].text, flags) || !Integer(t[2].text, key))
            return Fail(line.number, "event wants its flags, its key and \"{\"");
        EventSource event{static_cast<std::uint32_t>(flags), static_cast<std::uint32_t>(key), {}};
        if (!TakeStream(i, lines, event.stream))
            return false;
        movie.frames.back().back().events.push_back(std::move(event));
        return true;
    }
    ControlSource c;
    long long n = 0;
    // The operands are part of each test, so a known word with the wrong operands falls through to
    // the message about an unknown statement. Place is the exception and reports on its own.
    if (word == "label" && t.size() == 2 && t[1].quoted)
    {
        c.type = kControlLabel;
        c.text = t[1].text;
    }
    else if (word == "remove" && t.size() == 2 && Integer(t[1].text, n))
    {
        c.type = kControlRemove;
        c.a = static_cast<std::int32_t>(n);
    }
    else if (word == "colour" && t.size() == 2 && Integer(t[1].text, n))
    {
        c.type = kControlColour;
        c.value = static_cast<std::uint32_t>(n);
    }
    else if (word == "action" && t.size() == 2)
    {
        c.type = kControlAction;
        if (!TakeStream(i, lines, c.stream))
            return false;
    }
    else if (word == "initaction" && t.size() == 3 && Integer(t[1].text, n))
    {
        c.type = kControlInitAction;
        c.a = static_cast<std::int32_t>(n);
        if (!TakeStream(i, lines, c.stream))
            return false;
    }
    else if (word == "place")
    {
        long long depth = 0, character = 0;
        if (t.size() < 3 || !Integer(t[1].text, depth) || !Integer(t[2].text, character))
            return Fail(line.number, "place wants a depth and a character");
        c.type = kControlPlace;
        c.a = static_cast<std::int32_t>(depth);
        c.character = static_cast<std::int32_t>(character);
        // A negative character, written -1, leaves this flag clear, as in "place 3 -1 move matrix
        // ...", which names a depth without bringing in a new character.
        if (c.character >= 0)
            c.flags |= kPlaceNewCharacter;
        for (std::size_t k = 3; k < t.size(); ++k)
        {
            const std::string& key = t[k].text;
            bool ok = true;
            if (key == "move")
                c.flags |= kPlaceMove;
            else if (key == "matrix" && k + 6 < t.size())
            {
                // The loop stops at the first bad number, but the six tokens are skipped
                // regardless; the check after the chain then refuses the line.
                for (int m = 0; m < 6 && ok; ++m)
                    ok = Float(t[k + 1 + m].text, c.matrix[m]);
                k += 6;
                c.flags |= kPlaceHasMatrix;
            }
            else if (key == "cxform" && k + 2 < t.size())
            {
                long long mul = 0, add = 0;
                ok = Integer(t[k + 1].text, mul) && Integer(t[k + 2].text, add);
                c.cxform[0] = static_cast<std::uint32_t>(mul);
                c.cxform[1] = static_cast<std::uint32_t>(add);
                k += 2;
                c.flags |= kPlaceHasCxform;
            }
            else if (key == "ratio" && k + 1 < t.size())
            {
                ok = Float(t[++k].text, c.ratio);
                c.flags |= kPlaceHasRatio;
            }
            else if (key == "name" && k + 1 < t.size() && t[k + 1].quoted)
            {
                c.text = t[++k].text;
                c.flags |= kPlaceHasName;
            }
            else if (key == "clipdepth" && k + 1 < t.size() && Integer(t[k + 1].text, n))
            {
                // Unlike the fields above, this one sets no flag.
                c.clipDepth = static_cast<std::int32_t>(n);
                ++k;
            }
            else
                ok = false;
            if (!ok)
                return Fail(line.number, "unknown or incomplete place field \"" + key + "\"");
        }
    }
    else
        return Fail(line.number, "unknown statement \"" + word + "\"");
    // Checked last, once for all the kinds of control, so that there is always a frame to add to.
    if (movie.frames.empty())
        return Fail(line.number, word + " before the first frame");
    movie.frames.back().push_back(std::move(c));
    return true;
}

// What a stream defers past its 0 byte: texts and arrays its operands name.
struct Deferred
{
    // The kind tells what is laid out after the stream's end and how its offset gets back to the
    // field. Instruction bytes have to follow each other without gaps of data, which is why these
    // cannot be written at the point where they are met.
    enum Kind
    {
        kText,
        kWords,      // an item list's numbers
        kTexts,      // DefineFunction's parameter names
        kParameters, // DefineFunction2's {register, name}
    } kind;
    // Offset in the image of the word that is to receive the address of the data.
    std::uint32_t field;
    std::string text;
    // For parameters of the second function form this runs in step with the texts, one register
    // for each name.
    std::vector<std::uint32_t> words;
    std::vector<std::string> texts;
};

// Turns the lines of one action block into opcodes at the end of the image and stores where they
// start in the given field. Branch targets and the data the operands point to are not known on the
// way, so both are noted and filled in after the end byte. Labels belong to this one stream.
bool Assembler::EmitStream(std::uint32_t field, const StreamSource& stream)
{
    const std::uint32_t start = Here();
    Put(field, start);
    std::vector<Deferred> deferred;
    std::map<std::string, std::uint32_t> labels;
    struct Branch
    {
        int line;
        std::uint32_t field;
        std::string label;
    };
    std::vector<Branch> branches;
    // A block whose closing brace has not come yet. Its length is written into the record when the
    // brace arrives, counted from blockStart.
    struct Open
    {
        int line;
        std::uint8_t op;
        std::uint32_t record; // the operand
        std::uint32_t blockStart;
        int stage = 0; // try: 0 try, 1 catch, 2 finally
    };
    std::vector<Open> open;
    // The opcode goes at the next free byte, but its operand starts on a four-byte boundary. An
    // opcode at offset 40 has its operand at 44, with the three bytes between left at zero.
    auto operand = [&](std::uint8_t op, std::uint32_t size) {
        mImage.push_back(op);
        return Reserve(size);
    };
    for (const SourceLine& line : stream)
    {
        const auto& t = line.tokens;
        const std::string& word = t[0].text;
        long long n = 0;
        float f = 0;
        // A label writes nothing; it remembers the offset of whatever opcode comes next. It has to
        // be the only token on its line.
        if (t.size() == 1 && !t[0].quoted && word.size() > 1 && word.back() == ':')
        {
            if (!labels.emplace(word.substr(0, word.size() - 1), Here()).second)
                return Fail(line.number, "label \"" + word + "\" twice in one stream");
            continue;
        }
        if (word == "}")
        {
            if (open.empty())
                return Fail(line.number, "\"}\" closes nothing");
            Open& o = open.back();
            // The bytes written since the block's start, including the padding before operands
            // inside it. Offsets of blocks that opened further out are unaffected.
            const std::uint32_t length = Here() - o.blockStart;
            if (o.op == kOpWith)
                Put(o.record, length);
            else if (o.op == kOpDefineFunction)
                Put(o.record + kFuncBodyLength, length);
            else if (o.op == kOpDefineFunction2)
                Put(o.record + kFunc2BodyLength, length);
            else
            {
                // A try has three lengths in a row, and the stage picks the one to fill: the try
                // block at 0, the catch at 4, the finally at 8.
                Put(o.record + kTryLength + 4 * o.stage, length);
                if (t.size() > 1)
                {
                    // A catch may come only straight after the try block, while a finally may
                    // follow either the try or the catch. So "} finally {" after a finally is
                    // refused, and so is a catch after it.
                    const bool isCatch = t[1].text == "catch";
                    if (t.back().text != "{" ||
                        (isCatch ? o.stage != 0 || t.size() != 4 : o.stage == 2 || t.size() != 3) ||
                        (!isCatch && t[1].text != "finally"))
                        return Fail(line.number, "a try goes on with \"} catch NAME {\" or \"} finally {\"");
                    if (isCatch)
                    {
                        mImage[o.record + kTryFlags] |= kTryHasCatch;
                        const std::string& name = t[2].text;
                        long long reg = 0;
                        // A name written r:2 puts the caught value in register 2 and sets the flag
                        // for that. Any other name, or a quoted one, is stored as text after the
                        // stream.
                        if (!t[2].quoted && name.rfind("r:", 0) == 0 && Integer(name.substr(2), reg))
                        {
                            mImage[o.record + kTryFlags] |= kTryCatchInRegister;
                            mImage[o.record + kTryRegister] = static_cast<std::uint8_t>(reg);
                        }
                        else
                            deferred.push_back({Deferred::kText, o.record + kTryCatchName, name, {}, {}});
                        o.stage = 1;
                    }
                    else
                    {
                        mImage[o.record + kTryFlags] |= kTryHasFinally;
                        o.stage = 2;
                    }
                    // The next block of the same try starts here. The entry stays on the stack,
                    // and only a brace with nothing after it removes it.
                    o.blockStart = Here();
                    continue;
                }
            }
            open.pop_back();
            continue;
        }
        if (word == "op")
        {
            // Opcodes above 0x80 are looked up and must take no operand, because nothing here
            // would write one and the bytes after it would be read as its operand.
            if (t.size() != 2 || !Integer(t[1].text, n) || n <= 0 || n > kOpLastWithOperand ||
                (n > 0x80 && OperandOf(static_cast<std::uint8_t>(n)) != Operand::kNone))
                return Fail(line.number, "op wants an opcode without an operand, 0x01 to 0xb8");
            mImage.push_back(static_cast<std::uint8_t>(n));
            continue;
        }
        if (word == "with")
        {
            if (t.size() != 2 || t[1].text != "{")
                return Fail(line.number, "with opens its block with \"{\"");
            // The length in the operand stays zero until the matching brace is met.
            const std::uint32_t at = operand(kOpWith, kWithSize);
            open.push_back({line.number, kOpWith, at, Here()});
            continue;
        }
        if (word == "try")
        {
            if (t.size() != 2 || t[1].text != "{")
                return Fail(line.number, "try opens its block with \"{\"");
            const std::uint32_t at = operand(kOpTry, kTrySize);
            open.push_back({line.number, kOpTry, at, Here()});
            continue;
        }
        if (word == "definefunction" || word == "definefunction2")
        {
            const bool two = word == "definefunction2";
            if (t.size() < 4 || t.back().text != "{" || t[2].text != "(")
                return Fail(line.number, word + " wants NAME (PARAMETERS) {");
            std::size_t k = 3;
            // Each parameter is a register and a name. "a, b" gives register 0 with a and register
            // 0 with b; in the second form "r1 a" gives register 1 with a. The tokens between two
            // commas are gathered in the group and judged together.
            std::vector<std::pair<std::uint32_t, std::string>> params;
            std::vector<std::string> group;
            for (; k < t.size() && t[k].text != ")"; ++k)
            {
                if (t[k].text != ",")
                    group.push_back(t[k].text);
                if (t[k].text == "," || t[k + 1].text == ")")
                {
                    long long reg = 0;
                    if (group.size() == 1)
                        params.emplace_back(0, group[0]);
                    else if (two && group.size() == 2 && group[0].size() > 1 && group[0][0] == 'r' &&
                             Integer(group[0].substr(1), reg))
                        params.emplace_back(static_cast<std::uint32_t>(reg), group[1]);
                    else
                        return Fail(line.number, "a parameter is NAME" + std::string(two ? " or rN NAME" : ""));
                    group.clear();
                }
            }
            if (k >= t.size())
                return Fail(line.number, word + ": the parameters are not closed");
            long long preload = 0, count = 0;
            // What is left between the closing parenthesis and the brace is read in pairs of a
            // keyword and a number. The first function form takes none of them.
            for (++k; k + 1 < t.size(); k += 2)
            {
                if (two && t[k].text == "preload" && Integer(t[k + 1].text, preload))
                    continue;
                if (two && t[k].text == "count" && Integer(t[k + 1].text, count))
                    continue;
                return Fail(line.number, word + ": unknown field \"" + t[k].text + "\"");
            }
            const std::uint8_t op = two ? kOpDefineFunction2 : kOpDefineFunction;
            const std::uint32_t at = operand(op, two ? kFunc2Size : kFuncSize);
            Put(at + (two ? kFunc2ParamCount : kFuncParamCount), static_cast<std::uint32_t>(params.size()));
            Put(at + (two ? kFunc2DictCount : kFuncDictCount), kDictionaryCountMarker);
            Put(at + (two ? kFunc2DictList : kFuncDictList), kDictionaryListMarker);
            if (two)
            {
                // Both are 16-bit fields, written by hand with the high byte first, as Put would
                // write four bytes and run into the field behind.
                mImage[at + kFunc2ObjectCount] = static_cast<std::uint8_t>(count >> 8);
                mImage[at + kFunc2ObjectCount + 1] = static_cast<std::uint8_t>(count);
                mImage[at + kFunc2Preload] = static_cast<std::uint8_t>(preload >> 8);
                mImage[at + kFunc2Preload + 1] = static_cast<std::uint8_t>(preload);
            }
            deferred.push_back({Deferred::kText, at + (two ? kFunc2Name : kFuncName), t[1].text, {}, {}});
            // With no parameters the field keeps its reserved zero, and no array is laid out.
            if (!params.empty())
            {
                Deferred d{two ? Deferred::kParameters : Deferred::kTexts,
                           at + (two ? kFunc2Params : kFuncParams),
                           {},
                           {},
                           {}};
                for (const auto& [reg, name] : params)
                {
                    d.words.push_back(reg);
                    d.texts.push_back(name);
                }
                deferred.push_back(std::move(d));
            }
            // The body starts right after the operand, so the length filled in at the closing
            // brace covers the body and not the record.
            open.push_back({line.number, op, at, Here()});
            continue;
        }
        const OpcodeName* named = nullptr;
        for (const OpcodeName& candidate : kOpcodeNames)
        {
            if (word == candidate.name)
                named = &candidate;
        }
        // These four open blocks and have statements of their own above, so their bare names are
        // refused here.
        if (!named || named->op == kOpWith || named->op == kOpTry || named->op == kOpDefineFunction ||
            named->op == kOpDefineFunction2)
            return Fail(line.number, "unknown instruction \"" + word + "\"");
        const std::uint8_t op = named->op;
        // The opcode's kind of operand decides how the line is read, so an instruction that shares
        // a form with others needs no code of its own here.
        switch (OperandOf(op))
        {
        case Operand::kNone:
            if (t.size() != 1)
                return Fail(line.number, word + " takes no operand");
            mImage.push_back(op);
            break;
        case Operand::kAlignedU32:
            if (t.size() != 2 || !Integer(t[1].text, n))
                return Fail(line.number, word + " wants a number");
            Put(operand(op, 4), static_cast<std::uint32_t>(n));
            break;
        case Operand::kAlignedText:
            if (t.size() != 2 || !t[1].quoted)
                return Fail(line.number, word + " wants a text in quotes");
            deferred.push_back({Deferred::kText, operand(op, 4), t[1].text, {}, {}});
            break;
        case Operand::kAlignedTwoTexts:
        {
            if (t.size() != 3 || !t[1].quoted || !t[2].quoted)
                return Fail(line.number, word + " wants a url and a target in quotes");
            const std::uint32_t at = operand(op, 8);
            deferred.push_back({Deferred::kText, at, t[1].text, {}, {}});
            deferred.push_back({Deferred::kText, at + 4, t[2].text, {}, {}});
            break;
        }
        case Operand::kAlignedBranch:
            if (t.size() != 2)
                return Fail(line.number, word + " wants a label");
            // The label may stand further down, so the field's place is noted and filled in after
            // the last line.
            branches.push_back({line.number, operand(op, 4), t[1].text});
            break;
        case Operand::kAlignedItems:
        {
            Deferred d{Deferred::kWords, 0, {}, {}, {}};
            for (std::size_t k = 1; k < t.size(); ++k)
            {
                if (t[k].text == "," && !t[k].quoted)
                    continue;
                ItemSource item;
                const std::string& v = t[k].text;
                long long reg = 0;
                // The order of the tests decides the type. Quoted tokens are strings whatever they
                // contain, so "true" in quotes is not a boolean, and whole numbers are tried
                // before floats: 5 becomes an integer and 5.0 a float. The prefixes r: and l: mark
                // a register and a lookup.
                if (t[k].quoted)
                    item = {kItemString, 0, v};
                else if (v == "undefined")
                    item = {kItemUndefined, 0, {}};
                else if (v == "true" || v == "false")
                    item = {kItemBoolean, v == "true" ? 1u : 0u, {}};
                else if (v.rfind("r:", 0) == 0 && Integer(v.substr(2), reg))
                    item = {kItemRegister, static_cast<std::uint32_t>(reg), {}};
                else if (v.rfind("l:", 0) == 0 && Integer(v.substr(2), reg))
                    item = {kItemLookup, static_cast<std::uint32_t>(reg), {}};
                else if (Integer(v, n))
                    item = {kItemInteger, static_cast<std::uint32_t>(n), {}};
                else if (Float(v, f))
                {
                    std::uint32_t bits;
                    std::memcpy(&bits, &f, 4);
                    item = {kItemFloat, bits, {}};
                }
                else
                    return Fail(line.number, "unknown constant \"" + v + "\"");
                // The word holds the item's place in the shared list for now. Emit replaces it
                // with the final number once the order of the walk is known.
                d.words.push_back(static_cast<std::uint32_t>(mItems.size()));
                mItems.push_back(item);
            }
            const std::uint32_t at = operand(op, kItemListSize);
            Put(at + kItemListCount, static_cast<std::uint32_t>(d.words.size()));
            d.field = at + kItemListWords;
            // An empty list has a count of 0 and no array, and its words field stays zero.
            if (!d.words.empty())
                deferred.push_back(std::move(d));
            break;
        }
        case Operand::kByte:
        case Operand::kWord:
        case Operand::kDWord:
        {
            if (t.size() != 2)
                return Fail(line.number, word + " wants one value");
            std::uint32_t bits = 0;
            if (op == kOpPushFloat)
            {
                if (!Float(t[1].text, f))
                    return Fail(line.number, word + " wants a number");
                std::memcpy(&bits, &f, 4);
            }
            else if (!Integer(t[1].text, n))
                return Fail(line.number, word + " wants a whole number");
            else
                bits = static_cast<std::uint32_t>(n);
            mImage.push_back(op);
            // These operands follow the opcode directly, without alignment, with the high byte
            // first: the 16-bit value 0x1234 is written as 12 34.
            const int bytes = OperandOf(op) == Operand::kByte ? 1 : OperandOf(op) == Operand::kWord ? 2 : 4;
            for (int b = bytes - 1; b >= 0; --b)
                mImage.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
            break;
        }
        default:
            return Fail(line.number, word + " is written in its own form");
        }
    }
    // TakeStream balances braces without knowing what opened them, so a block can still be open
    // here. The innermost one is reported.
    if (!open.empty())
        return Fail(open.back().line, "the block is not closed");
    mImage.push_back(kOpEnd);
    for (const Branch& b : branches)
    {
        auto found = labels.find(b.label);
        if (found == labels.end())
            return Fail(b.line, "no label \"" + b.label + "\" in this stream");
        // The distance counts from the byte after the four-byte operand. With the operand at 100,
        // a label at 120 gives 16, and one at 80 gives -24, stored as 0xFFFFFFE8 through unsigned
        // wrapping.
        Put(b.field, found->second - (b.field + 4));
    }
    for (const Deferred& d : deferred)
    {
        switch (d.kind)
        {
        case Deferred::kText:
            PutText(d.field, d.text);
            break;
        case Deferred::kWords:
        {
            // Reserve aligns the array first, as a text laid out just before may have ended on any
            // offset.
            const std::uint32_t at = Reserve(4 * static_cast<std::uint32_t>(d.words.size()));
            Put(d.field, at);
            for (std::size_t k = 0; k < d.words.size(); ++k)
                Put(at + 4 * static_cast<std::uint32_t>(k), d.words[k]);
            break;
        }
        case Deferred::kTexts:
        case Deferred::kParameters:
        {
            const std::uint32_t entry = d.kind == Deferred::kTexts ? 4 : kParamSize;
            // The whole array is reserved before the first name is written. Names are appended at
            // the end of the image, so writing them in between would split the entries apart.
            const std::uint32_t at = Reserve(entry * static_cast<std::uint32_t>(d.texts.size()));
            Put(d.field, at);
            for (std::size_t k = 0; k < d.texts.size(); ++k)
            {
                const std::uint32_t e = at + entry * static_cast<std::uint32_t>(k);
                if (d.kind == Deferred::kParameters)
                {
                    Put(e + kParamRegister, d.words[k]);
                    PutText(e + kParamName, d.texts[k]);
                }
                else
                    PutText(e, d.texts[k]);
            }
            break;
        }
        }
    }
    Align();
    return true;
}

// Writes the timeline of the root or of a sprite into a record that is already reserved. The
// layout goes from a table of frames, to a table of control offsets for each frame, to the control
// records. Frames or controls that are missing leave their offset at zero beside a count of 0.
bool Assembler::EmitMovie(std::uint32_t at, const CharacterSource& c)
{
    Put(at + kMovieFrameCount, static_cast<std::uint32_t>(c.frames.size()));
    if (c.frames.empty())
        return true;
    const std::uint32_t frames = Reserve(kFrameSize * static_cast<std::uint32_t>(c.frames.size()));
    Put(at + kMovieFrames, frames);
    for (std::size_t f = 0; f < c.frames.size(); ++f)
    {
        const auto& controls = c.frames[f];
        const std::uint32_t frame = frames + kFrameSize * static_cast<std::uint32_t>(f);
        Put(frame + kFrameControlCount, static_cast<std::uint32_t>(controls.size()));
        if (controls.empty())
            continue;
        const std::uint32_t entries = Reserve(4 * static_cast<std::uint32_t>(controls.size()));
        Put(frame + kFrameControls, entries);
        for (std::size_t k = 0; k < controls.size(); ++k)
        {
            const ControlSource& control = controls[k];
            // Places and init actions have sizes of their own; actions, labels, removals and
            // colours share one.
            const std::uint32_t size = control.type == kControlPlace        ? kPlaceSize
                                       : control.type == kControlInitAction ? kInitSize
                                                                            : kActionSize;
            // The record is reserved before its text or stream is written, so that these land
            // behind it, and its offset goes into the frame's table at the control's own position.
            const std::uint32_t r = Reserve(size);
            Put(entries + 4 * static_cast<std::uint32_t>(k), r);
            Put(r + kControlType, control.type);
            switch (control.type)
            {
            case kControlAction:
                if (!EmitStream(r + kActionStream, control.stream))
                    return false;
                break;
            case kControlLabel:
                PutText(r + kLabelText, control.text);
                break;
            case kControlRemove:
                Put(r + kRemoveDepth, static_cast<std::uint32_t>(control.a));
                break;
            case kControlColour:
                Put(r + kColourValue, control.value);
                break;
            case kControlInitAction:
                Put(r + kInitSprite, static_cast<std::uint32_t>(control.a));
                if (!EmitStream(r + kInitStream, control.stream))
                    return false;
                break;
            case kControlPlace:
            {
                // Worked out from the events themselves, so that the flag and the clip record
                // below cannot disagree.
                const std::uint32_t flags =
                    control.flags | (control.events.empty() ? 0u : std::uint32_t{kPlaceHasClipActions});
                Put(r + kPlaceFlags, flags);
                Put(r + kPlaceDepth, static_cast<std::uint32_t>(control.a));
                Put(r + kPlaceCharacter, static_cast<std::uint32_t>(control.character));
                // Matrix, cxform and ratio are written even when their flags are clear; the record
                // then holds the defaults.
                for (int m = 0; m < 6; ++m)
                    PutF(r + kPlaceMatrix + 4 * m, control.matrix[m]);
                Put(r + kPlaceCxform, control.cxform[0]);
                Put(r + kPlaceCxform + 4, control.cxform[1]);
                PutF(r + kPlaceRatio, control.ratio);
                Put(r + kPlaceClipDepth, static_cast<std::uint32_t>(control.clipDepth));
                PutOptionalText(r + kPlaceName, control.text);
                if (!control.events.empty())
                {
                    // A place with events points to a small clip record, which points to the array
                    // of events, each of which points to its stream. The array is reserved whole
                    // before the first stream, because streams are appended behind it.
                    const std::uint32_t clip = Reserve(kClipSize);
                    Put(r + kPlaceClipActions, clip);
                    Put(clip + kClipCount, static_cast<std::uint32_t>(control.events.size()));
                    const std::uint32_t events =
                        Reserve(kEventSize * static_cast<std::uint32_t>(control.events.size()));
                    Put(clip + kClipEvents, events);
                    for (std::size_t e = 0; e < control.events.size(); ++e)
                    {
                        const std::uint32_t ev = events + kEventSize * static_cast<std::uint32_t>(e);
                        Put(ev + kEventFlags, control.events[e].flags);
                        Put(ev + kEventKey, control.events[e].key);
                        if (!EmitStream(ev + kEventStream, control.events[e].stream))
                            return false;
                    }
                }
                break;
            }
            }
            Align();
        }
    }
    return true;
}

// Fills in a record that Emit has reserved at the right size and entered in the character table.
// Arrays and texts that belong to the character are appended behind it.
bool Assembler::EmitCharacter(std::uint32_t index, std::uint32_t at, const CharacterSource& c)
{
    Put(at + kCharType, c.type);
    Put(at + kCharOwner, kCharMarker);
    switch (c.type)
    {
    case kCharShape:
        for (int b = 0; b < 4; ++b)
            PutF(at + kShapeBounds + 4 * b, c.bounds[b]);
        // The shape refers to its triangles by its own index, and Emit files the geometry under
        // the same index. An image does the same with its texture.
        Put(at + kShapeUnit, index);
        break;
    case kCharImage:
        Put(at + kImageTexture, index);
        break;
    case kCharMorph:
        Put(at + kMorphStart, c.start);
        Put(at + kMorphEnd, c.end);
        break;
    case kCharFont:
        Put(at + kFontGlyphCount, static_cast<std::uint32_t>(c.glyphs.size()));
        if (!c.glyphs.empty())
        {
            const std::uint32_t glyphs = Reserve(4 * static_cast<std::uint32_t>(c.glyphs.size()));
            Put(at + kFontGlyphs, glyphs);
            for (std::size_t g = 0; g < c.glyphs.size(); ++g)
                Put(glyphs + 4 * static_cast<std::uint32_t>(g), c.glyphs[g]);
        }
        PutText(at + kFontName, c.name);
        break;
    case kCharDynamicText:
        for (int b = 0; b < 4; ++b)
            PutF(at + kTextBounds + 4 * b, c.bounds[b]);
        // A text without a font keeps -1, which is stored as 0xFFFFFFFF.
        Put(at + kTextFont, static_cast<std::uint32_t>(c.font));
        Put(at + kTextAlign, c.align);
        Put(at + kTextColour, c.colour);
        PutF(at + kTextFontSize, c.size);
        Put(at + kTextMultiline, static_cast<std::uint32_t>(c.multiline));
        Put(at + kTextWordWrap, static_cast<std::uint32_t>(c.wrap));
        PutOptionalText(at + kTextInitial, c.text);
        PutOptionalText(at + kTextVariable, c.variable);
        break;
    case kCharStaticText:
    {
        for (int b = 0; b < 4; ++b)
            PutF(at + kStaticBounds + 4 * b, c.bounds[b]);
        for (int m = 0; m < 6; ++m)
            PutF(at + kStaticMatrix + 4 * m, c.matrix[m]);
        Put(at + kStaticRunCount, static_cast<std::uint32_t>(c.runs.size()));
        // Leaves the switch and not the function, so the image is still aligned below.
        if (c.runs.empty())
            break;
        const std::uint32_t runs = Reserve(kRunSize * static_cast<std::uint32_t>(c.runs.size()));
        Put(at + kStaticRuns, runs);
        for (std::size_t r = 0; r < c.runs.size(); ++r)
        {
            const RunSource& run = c.runs[r];
            const std::uint32_t rec = runs + kRunSize * static_cast<std::uint32_t>(r);
            Put(rec + kRunFont, run.font);
            for (int k = 0; k < 8; ++k)
                PutF(rec + kRunCxform + 4 * k, run.colour[k]);
            PutF(rec + kRunX, run.x);
            PutF(rec + kRunY, run.y);
            PutF(rec + kRunScale, run.scale);
            Put(rec + kRunGlyphCount, static_cast<std::uint32_t>(run.glyphs.size()));
            if (run.glyphs.empty())
                continue;
            // The run records already lie in one block, so each run's glyphs go behind them, and
            // an empty run has no array.
            const std::uint32_t glyphs = Reserve(kGlyphEntrySize * static_cast<std::uint32_t>(run.glyphs.size()));
            Put(rec + kRunGlyphs, glyphs);
            for (std::size_t g = 0; g < run.glyphs.size(); ++g)
            {
                const std::uint32_t e = glyphs + kGlyphEntrySize * static_cast<std::uint32_t>(g);
                // Glyph and advance take two bytes each, high byte first: glyph 3 with an advance
                // of 260 is 00 03 01 04.
                mImage[e] = static_cast<std::uint8_t>(run.glyphs[g].first >> 8);
                mImage[e + 1] = static_cast<std::uint8_t>(run.glyphs[g].first);
                mImage[e + 2] = static_cast<std::uint8_t>(run.glyphs[g].second >> 8);
                mImage[e + 3] = static_cast<std::uint8_t>(run.glyphs[g].second);
            }
        }
        break;
    }
    case kCharSprite:
    case kCharRoot:
        return EmitMovie(at, c);
    }
    Align();
    return true;
}

// Lays out the header, the root, the tables, the root's frames and then each character, numbers
// the constants and checks the result. The caller's movie is not touched until both checks have
// passed, so a failure leaves it as it was.
bool Assembler::Emit(AssembledMovie& movie)
{
    mImage.assign(kHeaderSize, 0);
    std::memcpy(mImage.data(), kSignature, sizeof(kSignature));
    mImage[kHeaderVersionMark] = ':';
    mImage[kHeaderVersionDigit] = static_cast<std::uint8_t>('0' + mVersion);
    // The table is indexed by character number and slot 0 is the root, so it needs one more slot
    // than the highest number. Characters 1 and 4 make a table of 5, with slots 2 and 3 left at
    // zero.
    std::uint32_t count = mCharacters.empty() ? 1 : mCharacters.rbegin()->first + 1;
    for (const ImportSource& i : mImports)
    {
        // An import fills a slot from another movie, so that slot must not hold a character
        // defined here. The slot stays zero in the table, but the table is made long enough to
        // include it.
        if (mCharacters.count(static_cast<std::uint32_t>(i.character)))
            return FailMovie("import fills character " + std::to_string(i.character) + ", which is defined here");
        count = std::max(count, static_cast<std::uint32_t>(i.character) + 1);
    }
    const std::uint32_t root = Reserve(kRootSize);
    Put(root + kCharType, kCharRoot);
    Put(root + kCharOwner, kCharMarker);
    Put(root + kRootCharCount, count);
    Put(root + kRootStageWidth, static_cast<std::uint32_t>(mStage[0]));
    Put(root + kRootStageHeight, static_cast<std::uint32_t>(mStage[1]));
    Put(root + kRootFrameMs, static_cast<std::uint32_t>(mStage[2]));
    const std::uint32_t table = Reserve(4 * count);
    Put(root + kRootChars, table);
    Put(table, root);
    Put(root + kRootImportCount, static_cast<std::uint32_t>(mImports.size()));
    Put(root + kRootExportCount, static_cast<std::uint32_t>(mExports.size()));
    if (!mImports.empty())
    {
        const std::uint32_t imports = Reserve(kImportSize * static_cast<std::uint32_t>(mImports.size()));
        Put(root + kRootImports, imports);
        for (std::size_t i = 0; i < mImports.size(); ++i)
        {
            const std::uint32_t at = imports + kImportSize * static_cast<std::uint32_t>(i);
            Put(at + kImportCharacter, static_cast<std::uint32_t>(mImports[i].character));
            PutText(at + kImportMovie, mImports[i].movie);
            PutText(at + kImportSymbol, mImports[i].symbol);
        }
    }
    if (!mExports.empty())
    {
        const std::uint32_t exports = Reserve(kExportSize * static_cast<std::uint32_t>(mExports.size()));
        Put(root + kRootExports, exports);
        for (std::size_t e = 0; e < mExports.size(); ++e)
        {
            const std::uint32_t at = exports + kExportSize * static_cast<std::uint32_t>(e);
            Put(at + kExportCharacter, static_cast<std::uint32_t>(mExports[e].character));
            // The export's name was stored in the movie field when it was parsed.
            PutText(at + kExportName, mExports[e].movie);
        }
    }
    Align();
    if (!EmitMovie(root, mRoot))
        return false;
    for (const auto& [index, c] : mCharacters)
    {
        const std::uint32_t size = c.type == kCharShape         ? kShapeSize
                                   : c.type == kCharImage       ? kImageSize
                                   : c.type == kCharMorph       ? kMorphSize
                                   : c.type == kCharFont        ? kFontSize
                                   : c.type == kCharDynamicText ? kTextSize
                                   : c.type == kCharStaticText  ? kStaticSize
                                                                : kSpriteSize;
        // Characters come in rising index order, since the map is sorted. The record is reserved
        // and entered in the table first, so its address stays fixed whatever EmitCharacter
        // appends.
        const std::uint32_t at = Reserve(size);
        Put(table + 4 * index, at);
        if (!EmitCharacter(index, at, c))
            return false;
    }
    Align();

    // Number the constants in the order the player walks the lists: check
    // the image as it stands (every list word a provisional number), then
    // write each word's walk position and lay the items out in that order.
    std::vector<std::uint8_t> constants(kConstHeaderSize, 0);
    std::memcpy(constants.data(), kConstSignature, sizeof(kConstSignature));
    auto put = [&](std::uint32_t at, std::uint32_t value) {
        for (int b = 0; b < 4; ++b)
            constants[at + b] = static_cast<std::uint8_t>(value >> (24 - 8 * b));
    };
    put(kConstRootOffset, root);
    put(kConstItemTableOffset, kConstHeaderSize);
    put(0x18, static_cast<std::uint32_t>(mItems.size()));
    constants.resize(kConstHeaderSize + kItemSize * mItems.size(), 0);
    for (std::size_t k = 0; k < mItems.size(); ++k)
        put(kConstHeaderSize + kItemSize * static_cast<std::uint32_t>(k), kItemUndefined);
    CheckedMovie checked;
    std::string why;
    if (!CheckMovie(mImage, constants, checked, why))
        return FailMovie("the assembled movie does not check: " + why);
    // The walk must meet as many list words as there are constants. A constant in a stream that is
    // never reached would keep its provisional number and have no place in the order.
    if (checked.itemNumbers.size() != mItems.size())
        return FailMovie("the walk reaches " + std::to_string(checked.itemNumbers.size()) + " of " +
                         std::to_string(mItems.size()) + " constants: a stream no walk reaches");
    std::vector<const ItemSource*> ordered;
    std::uint32_t position = 0;
    for (const ItemList& list : checked.lists)
    {
        for (std::uint32_t k = 0; k < list.count; ++k, ++position)
        {
            // The provisional number has to be read before the word is overwritten with its
            // position. If the walk meets words 2, 0 and 1, they become 0, 1 and 2, and the items
            // are laid out in the order 2, 0, 1.
            ordered.push_back(&mItems[ReadU32BE(mImage.data() + list.words + 4 * k)]);
            Put(list.words + 4 * k, position);
        }
    }
    // The texts first, so that the item table runs to the file's end and
    // its length gives the number of items.
    constants.resize(kConstHeaderSize);
    // Remembers where each string was put; for other items the zero is not used. Each string is
    // stored separately, even when two have the same text.
    std::vector<std::uint32_t> textAt(ordered.size(), 0);
    for (std::size_t k = 0; k < ordered.size(); ++k)
    {
        if (ordered[k]->type != kItemString)
            continue;
        textAt[k] = static_cast<std::uint32_t>(constants.size());
        constants.insert(constants.end(), ordered[k]->text.begin(), ordered[k]->text.end());
        constants.push_back(0);
    }
    constants.resize(AlignUp4(static_cast<std::uint32_t>(constants.size())), 0);
    const auto itemTable = static_cast<std::uint32_t>(constants.size());
    // The first value pointed straight behind the header, which is where the texts now are.
    put(kConstItemTableOffset, itemTable);
    constants.resize(itemTable + kItemSize * ordered.size(), 0);
    for (std::size_t k = 0; k < ordered.size(); ++k)
    {
        const std::uint32_t at = itemTable + kItemSize * static_cast<std::uint32_t>(k);
        put(at + kItemType, ordered[k]->type);
        // A string's value is the offset of its text in the constants file, while other types
        // carry their own bits.
        put(at + kItemValue, ordered[k]->type == kItemString ? textAt[k] : ordered[k]->value);
    }
    // Checks again, as both the list words and the table have changed since the first pass.
    if (!CheckMovie(mImage, constants, checked, why))
        return FailMovie("the assembled movie does not check: " + why);
    movie.image = std::move(mImage);
    movie.constants = std::move(constants);
    movie.geometry.clear();
    vurgeo::Geometry geometry;
    for (const auto& [index, c] : mCharacters)
    {
        // Geometry is gathered under the same character numbers that the shape and image records
        // refer to. Characters with neither triangles nor a texture add nothing.
        if (!c.units.empty())
            geometry.characters.push_back({index, c.units});
        if (c.texture >= 0)
            geometry.textures.push_back({index, static_cast<std::uint32_t>(c.texture), -1});
    }
    // Without shapes or textures the geometry stays empty instead of holding an empty file.
    if (!geometry.characters.empty() || !geometry.textures.empty())
        movie.geometry = vurgeo::Write(geometry);
    return true;
}

} // namespace

// Emit runs only when Parse has succeeded, because it relies on the checks made there. The
// assembler writes its message into the caller's error text directly and is discarded afterwards.
bool AssembleMovie(const std::string& text, AssembledMovie& movie, std::string& error)
{
    Assembler assembler(error);
    return assembler.Parse(text) && assembler.Emit(movie);
}

} // namespace tavsdisc
