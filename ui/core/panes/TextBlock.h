// A block of UTF-16 text in a box of the screen (fractions 0..1), wrapped at
// white space to the box's width, aligned, optionally shadowed, drawn with
// the engine's font. It measures lazily: a change of text, font or size
// marks it, and the next draw or size query measures first.
#pragma once

#include "foundation/math/EVector.h"

#include <cstdint>

class ERC;
class ERFont;

class TextBlock
{
public:
    static constexpr std::uint32_t kLeftJustified = 0x1;
    static constexpr std::uint32_t kFontAlignCentreYBit = 0x4; // lines drawn centred on the pen vertically
    static constexpr std::uint32_t kVerticalCenter = 0x8;
    static constexpr std::uint32_t kXPosCentered = 0x10;
    static constexpr std::uint32_t kYPosCentered = 0x20;
    static constexpr std::uint32_t kDropShadow = 0x80;
    static constexpr std::uint32_t kDirty = 0x10000000;
    static constexpr std::uint32_t kOverflow = 0x40000000;
    static constexpr std::uint32_t kSkipped = 0x80000000;
    // A line is built in a buffer of this many units, at most 254
    // characters of it.
    static constexpr int kLineUnits = 256;
    static constexpr int kMaxLineCharacters = 254;

    TextBlock() { Clear(); }
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    void Clear();

    // Not owned; null is kept as no text.
    void SetText(const unsigned short* text);
    const unsigned short* GetText() const { return mpText; }
    void SetFont(ERFont* font);
    ERFont* GetFont() const { return mpFont; }
    void SetFontSize(float size);
    float GetFontSize() const { return mFontSize; }
    void SetPos(const EVec2& position) { mPosition = position; }
    const EVec2& GetPos() const { return mPosition; }
    void SetSize(const EVec2& size) { mBoxSize = size; }
    const EVec2& GetSize() const { return mBoxSize; }
    void SetMargin(const EVec2& margin) { mMargin = margin; }
    void SetColor(const EVec4& colour) { *mpColour = colour; }
    const EVec4& GetColor() const { return *mpColour; }
    void SetAlpha(float alpha) { mpColour->w = alpha; }
    float GetAlpha() const { return mpColour->w; }
    void SetShadowAlpha(float alpha) { mShadowAlpha = alpha; }
    float GetShadowAlpha() const { return mShadowAlpha; }
    void SetShadowSize(float size) { mShadowSize = size; }
    float GetShadowSize() const { return mShadowSize; }
    void SetLineGap(float gap) { mLineGap = gap; }
    void SetFirstLine(int line) { mFirstLine = line; }

    void SetLeftJustify() { mFlags |= kLeftJustified; }
    void SetCenterJustify() { mFlags &= ~kLeftJustified; }
    void SetVerticalCenter(bool on) { SetFlag(kVerticalCenter, on); }
    void SetXPosCentered(bool on) { SetFlag(kXPosCentered, on); }
    void SetYPosCentered(bool on) { SetFlag(kYPosCentered, on); }
    void SetDropShadow(bool on) { SetFlag(kDropShadow, on); }
    void SetFontAlignCentreY(bool on) { SetFlag(kFontAlignCentreYBit, on); }
    void SetDirty() { mFlags |= kDirty; }
    std::uint32_t GetFlags() const { return mFlags; }

    // The widest line and the total height, measured first when marked.
    const EVec2& GetActualSize();
    void CalcSizes();
    int GetLineCount() const { return mLineCount; }
    int GetWrapCount() const { return mWrapCount; }

    // Draws at the block's position at `alpha` times its own; a null render
    // context measures instead.
    void DrawText(ERC* rc, float alpha);
    void DrawWrappedText(ERC* rc, EVec2 start, float limit, float alpha);

private:
    void SetFlag(std::uint32_t flag, bool on) { mFlags = on ? mFlags | flag : mFlags & ~flag; }

    const unsigned short* mpText = nullptr;
    EVec2 mPosition;
    EVec2 mBoxSize;
    EVec2 mMargin;
    EVec2 mMeasured;
    EVec4* mpColour = nullptr;
    float mShadowAlpha = 1.0f;
    float mShadowSize = 2.0f;
    ERFont* mpFont = nullptr;
    float mFontSize = 0.0f;
    std::uint32_t mFlags = 0;
    int mFirstLine = 0;
    int mLineCount = 0;
    int mWrapCount = 0;
    float mLineGap = 0.0f;
};
