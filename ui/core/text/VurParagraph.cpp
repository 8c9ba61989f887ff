/*
 * Lays a tagged text out in a box and draws it. Build copies the text; if it has no markup and
 * fits the width it becomes one word, otherwise it is cut into words on a scratch line, tags are
 * turned into formats on the words after them, and the words are moved onto real lines and given
 * centres. Drawing walks lines and words, and each word's formats change the shared font before it
 * and put it back after. The font's size is shared state, so it must be right whenever something
 * is measured. A paragraph owns its lines, a line its words, a word its formats.
 */
#include "ui/core/text/VurParagraph.h"

#include "engine/core/EClock.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/ERShader.h"
#include "render/context/ERC.h"
#include "ui/core/base/UIButtonImages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The font used for measuring and drawing here. Its size and colour carry over from one word to
// the next, so code that changes them has to put them back.
ERFont* gpFont = nullptr;

// With these times a word keeps its alpha until 0.4 s, fades until 0.5, stays dim until 0.6 and is
// back at full alpha at 0.7, when the cycle restarts.
const EVec4 VurFormat::kDefaultBlinkTimes{0.4f, 0.5f, 0.6f, 0.7f};

namespace
{

constexpr unsigned short kLineFeed = 0x0A;

void SetFontSize(float size)
{
    if (gpFont)
        gpFont->SetSize(size, 1.0f, true);
}

EVec2 MeasureText(const unsigned short* text)
{
    return gpFont ? gpFont->DoGetStringSize(text, true, false, nullptr) : EVec2();
}

// The font's line height: the height of an empty text.
float LineHeight()
{
    static const unsigned short kEmpty[1] = {0};
    return MeasureText(kEmpty).y;
}

// Uses the font unchecked, so callers must have made sure that gpFont is set.
void DrawCentred(ERC* rc, const unsigned short* text, const EVec2& centre, EMat4& matrix)
{
    gpFont->DoDrawAlign(rc, text, true, centre, kFontAlignCentreX, kFontAlignCentreY, nullptr, &matrix, 0, nullptr,
                        false);
}

// '<' ends a word so that a tag always starts a new one, even straight after a letter. '>' and '|'
// end a word too, but Tokenise takes them into the word they close.
bool Ends(unsigned short c)
{
    return c == 0 || IsSpaceW(c) || c == '|' || c == '<' || c == '>';
}

// --- The tag language ----------------------------------------------------------

enum class Tag
{
    kNone,
    kColour,
    kFont,
    kButton,
    kWT,
    kBlink,
    kEffect,
};

bool StartsWith(const VurWord& word, const char* prefix)
{
    const unsigned short* text = word.GetText();
    for (int i = 0; prefix[i]; ++i)
        if (text[i] != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

// Tags that draw effects this game leaves out: they go and change nothing.
struct EffectTag
{
    const char* prefix;
    int length; // 0: any
    int otherLength;
};
// The lengths count the whole tag, brackets included. "<PULSE_" is a tag at 18 or 14 characters;
// "<TIPSY>" has 0 because its prefix is already the full tag.
constexpr EffectTag kEffectTags[] = {
    {"<PULSE_", 18, 14},  {"<ROCK_", 13, 13}, {"<ROTATE_", 13, 13},  {"<PARTICLE_", 13, 13},
    {"<RUMBLE_", 13, 13}, {"<WAVE_", 11, 11}, {"<OUTLINE_", 16, 16}, {"<SEARCHLIGHT_", 20, 20},
    {"<BULGE_", 12, 12},  {"<TIPSY>", 0, 0},  {"<REVEAL_", 13, 13},
};

// A tag needs both a known prefix and the right total length: "<COLOR_" with eight digits and '>'
// makes 16, "<BUTTON_" with two digits and '>' makes 11. With any other length the word is no tag
// and is shown as text.
Tag Classify(const VurWord& word)
{
    const int length = word.GetLength();
    if (length <= 0 || word.GetText()[0] != '<')
        return Tag::kNone;
    struct Fixed
    {
        const char* prefix;
        Tag tag;
        int length;
        int otherLength;
    };
    static constexpr Fixed kTags[] = {
        {"<COLOR_", Tag::kColour, 16, 16}, {"<FONT", Tag::kFont, 9, 9},      {"<BUTTON_", Tag::kButton, 11, 11},
        {"<WT>", Tag::kWT, 4, 4},          {"<BLINK_", Tag::kBlink, 16, 12},
    };
    for (const Fixed& tag : kTags)
        if (StartsWith(word, tag.prefix))
            return length == tag.length || length == tag.otherLength ? tag.tag : Tag::kNone;
    for (const EffectTag& tag : kEffectTags)
        if (StartsWith(word, tag.prefix))
            return tag.length == 0 || length == tag.length || length == tag.otherLength ? Tag::kEffect : Tag::kNone;
    return Tag::kNone;
}

// Turns two hex digits into a fraction of 255: "FF" gives 1.0 and "80" gives 128 / 255, about 0.5.
float Pair(const VurWord& word, int at)
{
    return static_cast<float>(VurParagraph::GetWideHexValue(word.GetText(), at, 2)) / 255.0f;
}

// The word before `word` on the list, or null for the first.
VurWord* Before(VurLine& line, VurWord* word)
{
    VurWord* previous = nullptr;
    for (VurWord* w = line.firstWord; w && w != word; w = w->next)
        previous = w;
    return previous;
}

} // namespace

bool IsSpaceW(unsigned short c)
{
    return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

// --- VurFormat -------------------------------------------------------------------

VurFormat::VurFormat(VurWord* owner) : blinkTimes(kDefaultBlinkTimes), creationTime(_sysclock.GetSec()), word(owner) {}

// Copies everything except `word`, because the target format still belongs to its own word.
void VurFormat::CopyForward(const VurFormat& other)
{
    sizeFlag = other.sizeFlag;
    colourFlag = other.colourFlag;
    blinkFlag = other.blinkFlag;
    size = other.size;
    blinkTimes = other.blinkTimes;
    colour = other.colour;
    creationTime = other.creationTime;
}

// Strictly rising times without a zero keep Draw's divisions by t.y - t.x and t.w - t.z, and its
// fmod by t.w, away from zero.
bool VurFormat::HasValidBlinkTimes() const
{
    const EVec4& t = blinkTimes;
    return t.x != 0.0f && t.y != 0.0f && t.z != 0.0f && t.w != 0.0f && t.x < t.y && t.y < t.z && t.z < t.w;
}

// Draws nothing itself but sets the font up for what is drawn next. The colour transform touches
// alpha alone; red, green and blue go through unchanged.
void VurFormat::Draw(const EVec4& colourScale, const EVec4& colourTranslate)
{
    if (!gpFont)
        return;
    if (sizeFlag)
        SetFontSize(size);
    if (colourFlag)
    {
        EVec4 c = colour;
        c.w = c.w * colourScale.w + colourTranslate.w;
        gpFont->SetColor(c);
    }
    if (blinkFlag && HasValidBlinkTimes())
    {
        const EVec4& t = blinkTimes;
        // The phase comes from the shared clock, so words with the same times blink in step. With
        // the default times, u = 0.45 is halfway through the fade and gives alpha 1 - 0.82 * 0.5 =
        // 0.59; below t.x the alpha stays as it was.
        const float u = std::fmod(_sysclock.GetSec(), t.w);
        EVec4 c = gpFont->GetColor();
        if (u >= t.x && u < t.y)
            c.w = 1.0f - 0.82f * (u - t.x) / (t.y - t.x);
        else if (u >= t.y && u < t.z)
            c.w = 0.18f;
        else if (u >= t.z)
            c.w = 0.18f + 0.82f * (u - t.z) / (t.w - t.z);
        gpFont->SetColor(c);
    }
}

// --- VurWord ---------------------------------------------------------------------

VurWord::~VurWord()
{
    delete beginFormat;
    delete endFormat;
}

// Measures at whatever size the font has at this moment, so the caller must set the size first.
void VurWord::Measure()
{
    size = MeasureText(text.data());
}

// Adds its own terminator, so `source` may point into the middle of a longer text. The shift by 4
// lasts only for Build's single-word case; BreakLines overwrites both coordinates of the centre.
void VurWord::SetWord(const unsigned short* source, int count, const EVec2& point)
{
    text.assign(source, source + count);
    text.push_back(0);
    Measure();
    centre = EVec2(point.x + 4.0f, point.y + 4.0f);
}

// A word without a size tag keeps the measure it got in SetWord. Otherwise it is measured at its
// own size, and `fontSize` is put back so that the next word is not measured at this one's.
void VurWord::Resize(float fontSize)
{
    if (!beginFormat || !beginFormat->sizeFlag)
        return;
    SetFontSize(beginFormat->size);
    Measure();
    SetFontSize(fontSize);
}

void VurWord::InsertSpace()
{
    // The old terminator becomes the space and a new one follows. The text must therefore already
    // hold a terminator, which SetWord provides.
    text.back() = ' ';
    text.push_back(0);
    if (beginFormat && beginFormat->sizeFlag)
        SetFontSize(beginFormat->size);
    Measure();
    // Puts the paragraph's size back, as the end format of a font tag carries it.
    if (endFormat && endFormat->sizeFlag)
        SetFontSize(endFormat->size);
}

// Creates both formats together, which Draw relies on, then takes over what the source carries.
// This is how tags add up: in "<COLOR_FFFF0000><FONT_32>Word" the colour first lands on the font
// tag's word and moves on from there to "Word".
void VurWord::ForceFormat(const VurWord& source)
{
    if (!beginFormat)
        beginFormat = new VurFormat(this);
    if (!endFormat)
        endFormat = new VurFormat(this);
    if (source.beginFormat)
        beginFormat->CopyForward(*source.beginFormat);
    if (source.endFormat)
        endFormat->CopyForward(*source.endFormat);
}

void VurWord::Draw(ERC* rc, EMat4& matrix, const EVec4& colourScale, const EVec4& colourTranslate)
{
    if (!gpFont)
        return;
    EVec4 before = gpFont->GetColor();
    const bool restoresColour = beginFormat && (beginFormat->colourFlag || beginFormat->blinkFlag);
    if (restoresColour)
    {
        // Needs the end format whenever there is a begin format; ForceFormat makes them as a pair.
        endFormat->colour = before;
        endFormat->colourFlag = 1;
    }
    if (beginFormat)
        beginFormat->Draw(colourScale, colourTranslate);
    const EVec4 colour = gpFont->GetColor();
    // Bright words, with all three channels above one half, get a black copy offset by one unit on
    // both axes. It is drawn first so that the word covers it, at 0.6 of the word's alpha: 0.5
    // gives 0.3.
    if (colour.x > 0.5f && colour.y > 0.5f && colour.z > 0.5f)
    {
        const EMat4 saved = matrix;
        matrix.m[3][0] += 1.0f;
        matrix.m[3][1] += 1.0f;
        gpFont->SetColor(EVec4(0.0f, 0.0f, 0.0f, 0.6f * colour.w));
        DrawCentred(rc, text.data(), centre, matrix);
        // The matrix is the caller's and serves the following words too, so the offset must not
        // stay in it.
        matrix = saved;
        gpFont->SetColor(colour);
    }
    DrawCentred(rc, text.data(), centre, matrix);
    if (endFormat)
    {
        endFormat->Draw(colourScale, colourTranslate);
        // The colour recorded before the word is put back as it was: put
        // through the draw's colour transform a second time, every tagged
        // word would fade the text after it further.
        if (restoresColour)
            gpFont->SetColor(before);
    }
}

// --- VurShaderWord -----------------------------------------------------------------

void VurShaderWord::SetShader(int index)
{
    // The picture is as tall as a line at the font's current size, or taller if the button has a
    // larger minimum. The width follows from the height through the pixel ratio, and any space
    // already added is kept.
    buttonIndex = index;
    size.y = std::max(LineHeight(), UIButtonImages::GetButtonMinSize(index));
    size.x = size.y / VurParagraph::GetPixelXSize() + extraWidth;
}

// Goes through SetShader because a picture has no text to measure; the index must have been set
// before.
void VurShaderWord::Resize(float fontSize)
{
    if (!beginFormat || !beginFormat->sizeFlag)
        return;
    SetFontSize(beginFormat->size);
    SetShader(buttonIndex);
    SetFontSize(fontSize);
}

// A picture has no text to append a space to, so the width of the space is kept in extraWidth,
// which Draw takes off again. Call it once per word: each call adds to the width.
void VurShaderWord::InsertSpace()
{
    static const unsigned short kSpace[2] = {' ', 0};
    if (beginFormat && beginFormat->sizeFlag)
        SetFontSize(beginFormat->size);
    extraWidth = MeasureText(kSpace).x;
    if (endFormat && endFormat->sizeFlag)
        SetFontSize(endFormat->size);
    size.x += extraWidth;
}

void VurShaderWord::Draw(ERC* rc, EMat4& matrix, const EVec4& colourScale, const EVec4& colourTranslate)
{
    if (beginFormat)
        beginFormat->Draw(colourScale, colourTranslate);
    ERShader* picture = UIButtonImages::GetButtonShader(buttonIndex);
    if (picture && rc)
    {
        picture->Select(rc, 0);
        // The picture's corners through the draw's matrix, as the glyphs go.
        auto place = [&](float x, float y) {
            return EVec2(x * matrix.m[0][0] + y * matrix.m[1][0] + matrix.m[3][0],
                         x * matrix.m[0][1] + y * matrix.m[1][1] + matrix.m[3][1]);
        };
        // The space counts for the layout but must not stretch the picture. As the centre is that
        // of the whole width, half of the space falls on each side.
        const float halfW = (size.x - extraWidth) / 2.0f;
        const float halfH = size.y / 2.0f;
        rc->Rect(place(centre.x - halfW, centre.y - halfH), place(centre.x + halfW, centre.y + halfH),
                 EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), EVec4(1.0f, 1.0f, 1.0f, 1.0f), ERFont::kFontZValue);
    }
    // Selecting the picture's shader changed the render state, so the font is selected again for
    // the words that follow.
    if (gpFont)
        gpFont->Select(rc);
    if (endFormat)
        endFormat->Draw(colourScale, colourTranslate);
}

// --- VurLine -----------------------------------------------------------------------

VurLine::~VurLine()
{
    // The next pointer is read before the delete, as the word takes it along.
    while (firstWord)
    {
        VurWord* following = firstWord->next;
        delete firstWord;
        firstWord = following;
    }
}

// The line takes ownership. The word's `next` is cleared, so it must be unlinked from its former
// line first, or the words behind it there would be lost.
void VurLine::AddWord(VurWord* word)
{
    word->next = nullptr;
    word->line = this;
    if (!firstWord)
    {
        firstWord = word;
        return;
    }
    VurWord* last = firstWord;
    while (last->next)
        last = last->next;
    last->next = word;
}

// Gives the word back to the caller, who then owns it, or null if it is not on this line.
// Following the links themselves means the first word needs no separate case.
VurWord* VurLine::UnlinkWord(VurWord* word)
{
    VurWord** link = &firstWord;
    while (*link && *link != word)
        link = &(*link)->next;
    if (!*link)
        return nullptr;
    *link = word->next;
    word->next = nullptr;
    word->line = nullptr;
    return word;
}

void VurLine::Draw(ERC* rc, EMat4& matrix, const EVec4& colourScale, const EVec4& colourTranslate)
{
    for (VurWord* word = firstWord; word; word = word->next)
        word->Draw(rc, matrix, colourScale, colourTranslate);
}

// --- VurParagraph ----------------------------------------------------------------

VurParagraph::~VurParagraph()
{
    Empty();
}

void VurParagraph::Empty()
{
    while (firstLine)
    {
        VurLine* following = firstLine->next;
        delete firstLine;
        firstLine = following;
    }
    lineCount = 0;
}

// Does not touch lineCount; Build and BreakLines count the lines themselves.
void VurParagraph::AddLine(VurLine* line)
{
    line->next = nullptr;
    line->paragraph = this;
    if (!firstLine)
    {
        firstLine = line;
        return;
    }
    VurLine* last = firstLine;
    while (last->next)
        last = last->next;
    last->next = line;
}

// A character that is not a hex digit counts as 0, so "1G" gives 16. Nothing is read past the
// terminator, and the missing digits count as 0 as well: "A" read as two digits gives 160. `start`
// must lie within the text.
std::uint32_t VurParagraph::GetWideHexValue(const unsigned short* text, int start, int digits)
{
    std::uint32_t value = 0;
    bool ended = !text;
    for (int i = 0; i < digits; ++i)
    {
        const unsigned short c = ended ? 0 : text[start + i];
        ended = ended || c == 0;
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        value = value * 16 + digit;
    }
    return value;
}

void VurParagraph::Draw(ERC* rc, EMat4& matrix, const EVec4& colourScale, const EVec4& colourTranslate)
{
    for (VurLine* line = firstLine; line; line = line->next)
        line->Draw(rc, matrix, colourScale, colourTranslate);
}

float VurParagraph::LineStart(float total) const
{
    const float width = secondCorner.x - firstCorner.x;
    if (alignment == kVurAlignLeft)
        return firstCorner.x;
    if (alignment == kVurAlignRight)
        return secondCorner.x - total;
    return firstCorner.x + width / 2.0f - total / 2.0f;
}

// Can be called again on the same paragraph, as the old lines are deleted first. The words keep
// their own copies, so `text` is not needed afterwards; a null text counts as empty.
void VurParagraph::Build(const EVec2& first, const EVec2& second, float requestedSize, const EVec4& colour,
                         VurStringAlignment align, const unsigned short* text)
{
    Empty();
    widestLine = 0.0f;
    centre = EVec2((first.x + second.x) / 2.0f, (first.y + second.y) / 2.0f);
    firstCorner = first;
    secondCorner = second;
    alignment = align;
    defaultColour = colour;
    fontSize = requestedSize;
    // size.y holds the top edge for now; BreakLines turns it into a height at the end.
    size = EVec2(0.0f, first.y);
    const float boxWidth = second.x - first.x;

    std::vector<unsigned short> copy;
    for (const unsigned short* c = text; c && *c; ++c)
        copy.push_back(*c);
    const int length = static_cast<int>(copy.size());
    copy.push_back(0);
    // Must come before the measuring below and before Tokenise, since each new word is measured at
    // the font's current size.
    SetFontSize(requestedSize);
    const EVec2 measured = MeasureText(copy.data());
    // The last element is left out because it is the terminator. A lone '>' does not count as
    // markup, but a '|' does, as it marks a possible break.
    const bool tagged = std::any_of(copy.begin(), copy.end() - 1,
                                    [](unsigned short c) { return c == '<' || c == kLineFeed || c == '|'; });

    // Text that fits stays one word with its spaces inside, so nothing needs to be cut or broken.
    // An empty text normally ends here too, as one line with an empty word.
    if (!tagged && measured.x <= boxWidth)
    {
        auto* line = new VurLine(this);
        AddLine(line);
        auto* word = new VurWord;
        const float x = LineStart(measured.x);
        word->SetWord(copy.data(), length, EVec2(x + measured.x / 2.0f, first.y + measured.y / 2.0f));
        line->AddWord(word);
        size = word->size;
        widestLine = measured.x;
        lineCount = 1;
        return;
    }

    // Holds the loose words until BreakLines moves them onto real lines. It is a local, so any
    // word still on it is deleted when Build returns.
    VurLine scratch(this);
    Tokenise(scratch, copy.data(), length);
    if (tagged)
        ProcessTags(scratch);
    BreakLines(scratch, measured.y);
}

// "Go <BUTTON_05>now|here" becomes "Go" with one space, "<BUTTON_05>", "now-" and "here".
void VurParagraph::Tokenise(VurLine& scratch, const unsigned short* text, int length)
{
    int at = 0;
    while (at < length)
    {
        // Takes the first character whatever it is, so each round moves on even when the text
        // starts with a space or a bar.
        int end = at + 1;
        while (end < length && !Ends(text[end]))
            ++end;
        std::vector<unsigned short> shown(text + at, text + end);
        if (end < length && (text[end] == '>' || text[end] == '|'))
        {
            // The bar joins two halves of a word with a hyphen, where the
            // line may break.
            shown.push_back(text[end] == '|' ? '-' : '>');
            ++end;
        }
        auto* word = new VurWord;
        word->SetWord(shown.data(), static_cast<int>(shown.size()), firstCorner);
        // Spaces and line feeds are counted on the word before them rather than stored in its
        // text, so a line can break there without showing them. Tabs and carriage returns are
        // dropped.
        while (end < length && IsSpaceW(text[end]))
        {
            if (text[end] == kLineFeed)
                word->AddLineFeed();
            else if (text[end] == ' ')
                word->AddSpace();
            ++end;
        }
        scratch.AddWord(word);
        at = end;
    }
}

// A tag acts on the one word after it and is then removed; a button tag is itself replaced by a
// picture. As the next word may be another tag, formats are handed along until a shown word is
// reached.
void VurParagraph::ProcessTags(VurLine& scratch)
{
    for (VurWord* word = scratch.firstWord; word;)
    {
        VurWord* next = word->next;
        const Tag tag = Classify(*word);
        if (tag == Tag::kNone)
        {
            word = next;
            continue;
        }
        if (tag == Tag::kButton)
        {
            const int index = static_cast<int>(GetWideHexValue(word->GetText(), 8, 2));
            // A number without a picture leaves the tag in place as ordinary text.
            if (index >= UIButtonImages::kCount)
            {
                word = next;
                continue;
            }
            auto* picture = new VurShaderWord;
            picture->spaces = word->spaces;
            picture->lineFeeds = word->lineFeeds;
            picture->centre = word->centre;
            // Formats that earlier tags put on the button tag pass to the picture, so a font tag
            // in front of it changes the picture's size. This comes before the sizing below, which
            // reads them.
            if (word->beginFormat || word->endFormat)
                picture->ForceFormat(*word);
            picture->SetShader(index);
            if (picture->beginFormat && picture->beginFormat->sizeFlag)
                picture->Resize(fontSize);
            // In the tag's place.
            if (VurWord* previous = Before(scratch, word))
                previous->next = picture;
            else
                scratch.firstWord = picture;
            // Linked by hand, because AddWord would put the picture at the end. Clearing the tag
            // word's `next` detaches it before it is deleted.
            picture->next = next;
            picture->line = &scratch;
            word->next = nullptr;
            delete word;
            word = next;
            continue;
        }
        // A tag with no word to act on is shown as it is.
        if (!next)
            break;
        switch (tag)
        {
        case Tag::kColour:
        case Tag::kWT:
        {
            next->ForceFormat(*word);
            next->beginFormat->colourFlag = 1;
            // The digits are alpha, red, green, blue: "<COLOR_80FF0000>" is red at about half
            // alpha.
            next->beginFormat->colour =
                tag == Tag::kWT ? WT_COLOR : EVec4(Pair(*word, 9), Pair(*word, 11), Pair(*word, 13), Pair(*word, 7));
            next->endFormat->colourFlag = 1;
            // A text word's Draw replaces this with the font's colour from just before the word; a
            // picture uses it as set here.
            next->endFormat->colour = defaultColour;
            break;
        }
        case Tag::kFont:
        {
            next->ForceFormat(*word);
            // The digits read roughly as a percentage: 0x64 is 100, and 100 / 255 * 2.56 is about
            // 1.0. The largest value, FF, gives 2.56, and anything below a quarter is raised to
            // 0.25.
            const float scale = std::max(Pair(*word, 6) * 2.56f, 0.25f);
            next->beginFormat->sizeFlag = 1;
            next->endFormat->sizeFlag = 1;
            next->beginFormat->size = fontSize * scale;
            next->endFormat->size = fontSize;
            break;
        }
        case Tag::kBlink:
        {
            next->ForceFormat(*word);
            EVec4 times;
            // The long tag gives all four times, the short one only the start and the end of the
            // dim stretch with brief fades. Values are about hundredths of a second:
            // "<BLINK_2850>" gives roughly 0.40, 0.43, 0.80 and 0.83.
            if (word->GetLength() == 16)
                times = EVec4(Pair(*word, 7), Pair(*word, 9), Pair(*word, 11), Pair(*word, 13));
            else
                times = EVec4(Pair(*word, 7), Pair(*word, 7) + 0.01f, Pair(*word, 9), Pair(*word, 9) + 0.01f);
            times = EVec4(times.x * 2.56f, times.y * 2.56f, times.z * 2.56f, times.w * 2.56f);
            next->beginFormat->blinkFlag = 1;
            next->beginFormat->blinkTimes = times;
            // Zero or out-of-order times fall back to the defaults, so the word still blinks.
            if (!next->beginFormat->HasValidBlinkTimes())
                next->beginFormat->blinkTimes = VurFormat::kDefaultBlinkTimes;
            // Turns off a size handed on by an earlier font tag. A font tag placed after the blink
            // tag sets it again.
            next->beginFormat->sizeFlag = 0;
            next->endFormat->sizeFlag = 0;
            break;
        }
        default:
            break;
        }
        // Spaces and line feeds counted on the tag's own word go with it.
        delete scratch.UnlinkWord(word);
        word = next;
    }
}

// Each round of the outer loop makes one line: it takes words while they fit, then sets their
// centres once the line's height and full width are known.
void VurParagraph::BreakLines(VurLine& scratch, float textHeight)
{
    const float boxWidth = secondCorner.x - firstCorner.x;
    float y = firstCorner.y;
    bool firstOfParagraph = true;
    while (scratch.firstWord)
    {
        auto* line = new VurLine(this);
        AddLine(line);
        float lineWidth = 0.0f;
        float lineHeight = 0.0f;
        VurWord* tallest = nullptr;
        VurWord* last = nullptr;
        while (VurWord* word = scratch.firstWord)
        {
            word->Resize(fontSize);
            // The first word is taken without this test, so one wider than the box gets a line to
            // itself and the loop still moves on. A word that would fill the box exactly goes to
            // the next line: 60 + 40 in a box of 100 breaks.
            if (line->firstWord && lineWidth + word->size.x >= boxWidth)
                break;
            // UnlinkWord has to run first, because AddWord clears the word's link to the rest of
            // the scratch line.
            line->AddWord(scratch.UnlinkWord(word));
            last = word;
            bool ends = false;
            // The last word of the text gets no space after it, which would otherwise widen the
            // line and shift its alignment.
            if (scratch.firstWord)
            {
                if (word->spaces > 0)
                    word->InsertSpace();
                ends = word->lineFeeds > 0;
            }
            lineWidth += word->size.x;
            if (!tallest || word->size.y > lineHeight)
            {
                lineHeight = word->size.y;
                tallest = word;
            }
            widestLine = std::max(widestLine, lineWidth);
            if (ends)
                break;
        }
        if (firstOfParagraph && tallest && tallest->beginFormat && tallest->beginFormat->sizeFlag &&
            tallest->beginFormat->size > fontSize)
        {
            // Lifts a first line made taller by a font tag so that its middle stays where a normal
            // line's would be. With a text height of 20, a line height of 40 and y = 100, y
            // becomes 90 and the middle stays at 110. size.y follows, so the height is counted
            // from the new top.
            y -= (lineHeight - textHeight) / 2.0f;
            size.y = y;
        }
        firstOfParagraph = false;
        float total = 0.0f;
        for (VurWord* word = line->firstWord; word; word = word->next)
        {
            // Words of different heights on one line are aligned by their middles.
            word->centre.y = y + lineHeight / 2.0f;
            total += word->size.x;
        }
        size.x = std::max(size.x, total);
        // The start depends on the full width unless the text is left-aligned, which is why the
        // widths are summed in a separate pass first.
        float x = LineStart(total);
        for (VurWord* word = line->firstWord; word; word = word->next)
        {
            word->centre.x = x + word->size.x / 2.0f;
            x += word->size.x;
        }
        y += lineHeight + GetLineGap();
        ++lineCount;
        // The first line feed only ends the line; each further one adds an empty line of the
        // normal height. Three give two empty lines, and the cap of 20 allows at most 19.
        if (last && last->lineFeeds > 1)
            y += textHeight * static_cast<float>(std::min<std::uint32_t>(last->lineFeeds, 20) - 1);
    }
    // Turns the stored top edge into a height, without the gap after the last line. Two lines of
    // 20 with a gap of 2 from y = 100 end at 144, and 144 - 100 - 2 = 42.
    size.y = y - size.y - GetLineGap();
}
