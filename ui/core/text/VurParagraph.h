// The movies' dynamic texts, laid out and drawn by the host: a text is split
// into words, an inline tag language colours, sizes, blinks or replaces a
// word by a button picture, and the words are wrapped into lines inside the
// text field's box and aligned. Coordinates are movie units, x to the right
// and y downwards; all measuring and drawing is done with the game font.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

#include <cstdint>
#include <vector>

class ERC;
class ERFont;
class VurLine;
class VurParagraph;
class VurWord;

// The game font every text is measured and drawn with; null draws and
// measures nothing.
extern ERFont* gpFont;

using VurStringAlignment = std::uint32_t;
inline constexpr VurStringAlignment kVurAlignLeft = 0;
inline constexpr VurStringAlignment kVurAlignRight = 1;
inline constexpr VurStringAlignment kVurAlignCentre = 2;

inline constexpr EVec4 WT_COLOR{0.0f, 0.0625f, 0.53125f, 1.0f};

bool IsSpaceW(unsigned short c);

// What a tag does to the word after it, at the word's start (begin) and
// undone after it (end).
class VurFormat
{
public:
    explicit VurFormat(VurWord* owner);
    virtual ~VurFormat() = default;

    // Every field of the other format but the owner.
    void CopyForward(const VurFormat& other);
    // Applies the format to the font, the colour's alpha under the draw's
    // colour transform.
    void Draw(const EVec4& colourScale, const EVec4& colourTranslate);
    // All four times non-zero and strictly increasing.
    bool HasValidBlinkTimes() const;

    std::uint8_t sizeFlag = 0;
    std::uint8_t colourFlag = 0;
    std::uint8_t blinkFlag = 0;
    float size = 12.0f;
    EVec4 blinkTimes;
    EVec4 colour;
    // Seconds of the system clock when the format was made.
    float creationTime = 0.0f;
    VurWord* word = nullptr;

    static const EVec4 kDefaultBlinkTimes;
};

class VurWord
{
public:
    VurWord() = default;
    virtual ~VurWord();
    VurWord(const VurWord&) = delete;
    VurWord& operator=(const VurWord&) = delete;

    virtual void Draw(ERC* rc, EMat4& matrix, const EVec4& colourScale, const EVec4& colourTranslate);
    virtual void InsertSpace();
    virtual void Resize(float fontSize);

    // Copies `count` characters and measures them at the font's size; the
    // centre becomes the point plus (4, 4).
    void SetWord(const unsigned short* text, int count, const EVec2& point);
    void AddSpace() { ++spaces; }
    void AddLineFeed() { ++lineFeeds; }
    // Takes the other word's formats, making its own first when it has none.
    void ForceFormat(const VurWord& source);

    const unsigned short* GetText() const { return text.data(); }
    int GetLength() const { return static_cast<int>(text.size()) - 1; }

    VurWord* next = nullptr;
    VurLine* line = nullptr;
    // Terminated.
    std::vector<unsigned short> text{0};
    VurFormat* beginFormat = nullptr;
    VurFormat* endFormat = nullptr;
    std::uint32_t lineFeeds = 0;
    std::uint32_t spaces = 0;
    EVec2 centre{0.5f, 0.5f};
    EVec2 size;

protected:
    void Measure();
};

// A button picture in the text's flow, as wide as its height allows.
class VurShaderWord : public VurWord
{
public:
    void Draw(ERC* rc, EMat4& matrix, const EVec4& colourScale, const EVec4& colourTranslate) override;
    void InsertSpace() override;
    void Resize(float fontSize) override;

    // The font's line height, at least the button's minimum size.
    void SetShader(int index);

    float extraWidth = 0.0f;
    std::int32_t buttonIndex = 0;
};

class VurLine
{
public:
    explicit VurLine(VurParagraph* owner) : paragraph(owner) {}
    virtual ~VurLine();
    VurLine(const VurLine&) = delete;
    VurLine& operator=(const VurLine&) = delete;

    void AddWord(VurWord* word);
    // Null when the word is not on the line.
    VurWord* UnlinkWord(VurWord* word);
    void Draw(ERC* rc, EMat4& matrix, const EVec4& colourScale, const EVec4& colourTranslate);

    VurLine* next = nullptr;
    VurWord* firstWord = nullptr;
    VurParagraph* paragraph = nullptr;
};

class VurParagraph
{
public:
    VurParagraph() = default;
    virtual ~VurParagraph();
    VurParagraph(const VurParagraph&) = delete;
    VurParagraph& operator=(const VurParagraph&) = delete;

    static float GetLineGap() { return 1.0f; }
    // The width of a screen pixel to its height, for button pictures.
    static float GetPixelXSize() { return 0.9333333f; }

    // Lays the text out in the box from the first corner (left, top) to the
    // second (right, bottom), replacing what was there.
    void Build(const EVec2& first, const EVec2& second, float fontSize, const EVec4& colour,
               VurStringAlignment alignment, const unsigned short* text);
    void Draw(ERC* rc, EMat4& matrix, const EVec4& colourScale, const EVec4& colourTranslate);
    void Empty();
    void AddLine(VurLine* line);

    // `digits` characters from `start` read as a hexadecimal number; a
    // character that is no digit counts 0 but keeps its place.
    static std::uint32_t GetWideHexValue(const unsigned short* text, int start, int digits);

    VurLine* firstLine = nullptr;
    EVec2 centre{0.5f, 0.5f};
    EVec4 defaultColour{1.0f, 1.0f, 1.0f, 1.0f};
    EVec2 firstCorner;
    EVec2 secondCorner;
    float fontSize = 0.0f;
    float widestLine = 0.0f;
    VurStringAlignment alignment = kVurAlignLeft;
    EVec2 size;
    std::uint32_t lineCount = 0;

private:
    void Tokenise(VurLine& scratch, const unsigned short* text, int length);
    void ProcessTags(VurLine& scratch);
    void BreakLines(VurLine& scratch, float textHeight);
    float LineStart(float total) const;
};
