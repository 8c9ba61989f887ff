/*
 * Breaks a text into lines and either measures or draws them with the same loop, so both passes
 * agree on where lines end. A null render context selects measuring, which records the line count
 * that vertical centring needs when drawing. Setters only mark the block; GetActualSize or the
 * next draw runs the measuring pass. The font is shared and carries its size and colour as state,
 * so these are set again on each pass before any width is asked for.
 */
#include "ui/core/panes/TextBlock.h"

#include "engine/formats/graphics/ERFont.h"

#include <algorithm>

namespace
{

constexpr bool IsSpaceW(unsigned short c)
{
    return c == 32 || (c >= 9 && c <= 13);
}

float Width(ERFont& font, const unsigned short* text)
{
    return font.DoGetStringSize(text, true, true, nullptr).x;
}

} // namespace

TextBlock::~TextBlock()
{
    delete mpColour;
}

void TextBlock::Clear()
{
    mpText = nullptr;
    mPosition = EVec2(0.0f, 0.0f);
    mBoxSize = EVec2(0.0f, 0.0f);
    mMargin = EVec2(0.0f, 0.0f);
    // Allocated once and reused by later clears. The constructor clears too, so the colour setters
    // can use the pointer without a test.
    if (!mpColour)
        mpColour = new EVec4;
    *mpColour = EVec4(1.0f, 1.0f, 1.0f, 1.0f);
    mShadowAlpha = 1.0f;
    mShadowSize = 2.0f;
    mpFont = nullptr;
    mFontSize = 0.0f;
    mFlags = 0;
    mFirstLine = 0;
    mLineCount = 0;
    mWrapCount = 0;
    mLineGap = 0.0f;
}

void TextBlock::SetText(const unsigned short* text)
{
    mpText = text;
    SetDirty();
}

void TextBlock::SetFont(ERFont* font)
{
    mpFont = font;
    SetDirty();
}

void TextBlock::SetFontSize(float size)
{
    mFontSize = size;
    SetDirty();
}

const EVec2& TextBlock::GetActualSize()
{
    if (mFlags & kDirty)
        CalcSizes();
    return mMeasured;
}

void TextBlock::CalcSizes()
{
    // Cleared before the pass, or DrawWrappedText would see the mark and measure a second time.
    mFlags &= ~kDirty;
    DrawText(nullptr, 1.0f);
}

void TextBlock::DrawText(ERC* rc, float alpha)
{
    // With position (0.5, 0.5), a box of (0.4, 0.2) and both centred flags, topLeft is (0.3, 0.4)
    // and centre stays (0.5, 0.5). Without the flags the position is the top left corner instead.
    EVec2 topLeft = mPosition;
    EVec2 centre = mPosition;
    if (mFlags & kXPosCentered)
        topLeft.x -= mBoxSize.x / 2.0f;
    else
        centre.x += mBoxSize.x / 2.0f;
    if (mFlags & kYPosCentered)
        topLeft.y -= mBoxSize.y / 2.0f;
    else
        centre.y += mBoxSize.y / 2.0f;
    EVec2 pen = topLeft;
    if (!(mFlags & kLeftJustified))
        pen.x = centre.x;
    if (mFlags & kVerticalCenter)
        pen.y = centre.y;
    DrawWrappedText(rc, pen, topLeft.y + mBoxSize.y - mMargin.y, alpha);
}

void TextBlock::DrawWrappedText(ERC* rc, EVec2 start, float limit, float alpha)
{
    if (!mpText)
        return;
    if (mFlags & kDirty)
    {
        mFlags &= ~kDirty;
        // Measured at alpha 1, so a faded caller does not make the pass return early. The mark is
        // already cleared, which keeps the recursion to one level.
        DrawWrappedText(nullptr, start, limit, 1.0f);
    }
    if (!mpFont)
        return;
    const bool measuring = rc == nullptr;
    mpFont->SetSize(mFontSize, 1.0f, true);
    EVec4 colour = *mpColour;
    colour.w *= alpha;
    if (colour.w == 0.0f)
        return;
    mpFont->SetColor(colour);
    if (!measuring)
        mpFont->Select(rc);

    static const unsigned short kEmpty[1] = {0};
    const float lineHeight = mpFont->DoGetStringSize(kEmpty, true, true, nullptr).y + mLineGap;
    // A box of width 0 means no wrapping, so the margins are not taken from it. A width of 0.5
    // with a margin of 0.05 leaves 0.4.
    float wrapWidth = mBoxSize.x;
    if (wrapWidth != 0.0f)
        wrapWidth -= 2.0f * mMargin.x;

    EVec2 pen = start;
    // Three lines of 0.04 start 0.06 higher. Skipped when measuring, because the count is only
    // then being made.
    if (!measuring && (mFlags & kVerticalCenter))
        pen.y -= static_cast<float>(mLineCount) * lineHeight / 2.0f;
    mFlags &= ~(kOverflow | kSkipped);
    if (measuring)
    {
        mMeasured = EVec2(0.0f, 0.0f);
        mLineCount = 0;
    }

    const EFontAlignX alignX = (mFlags & kLeftJustified) ? kFontAlignLeft : kFontAlignCentreX;
    const EFontAlignY alignY = (mFlags & kFontAlignCentreYBit) ? kFontAlignCentreY : kFontAlignTop;
    int wraps = 0;
    int passed = 0;
    unsigned short line[kLineUnits];
    const unsigned short* p = mpText;
    while (*p)
    {
        int n = 0;
        int breakAt = -1;
        while (*p && n < kMaxLineCharacters)
        {
            const unsigned short c = *p;
            // The newline is consumed but not stored. Two in a row give an empty line between; one
            // at the very end adds no line.
            if (c == '\n')
            {
                ++p;
                break;
            }
            line[n] = c;
            line[n + 1] = 0;
            if (IsSpaceW(c))
                breakAt = n;
            // A first character wider than the box stays on its line: moved
            // on, it would start every next line alone again.
            if (wrapWidth > 0.0f && n > 0 && Width(*mpFont, line) > wrapWidth)
            {
                ++wraps;
                if (breakAt == n)
                    ++p; // the white space that overflows goes
                else if (breakAt > 0)
                {
                    // Back to just after the last white space.
                    p -= n - breakAt - 1;
                    // In "one two" overflowing at the w, n is 5 and breakAt 3: p goes back by 1 to
                    // the t, and the line is cut to "one".
                    n = breakAt;
                }
                // Else the overflowing character starts the next line.
                break;
            }
            ++p;
            ++n;
        }
        line[n] = 0;

        // Taken before the test for skipped lines, so the measured size covers the whole text
        // while mLineCount covers only lines from mFirstLine on.
        if (measuring)
            mMeasured.x = std::max(mMeasured.x, Width(*mpFont, line));
        if (measuring)
            mMeasured.y += lineHeight;
        if (passed < mFirstLine)
        {
            ++passed;
            mFlags |= kSkipped;
            // The pen has not moved, so the first line shown takes the starting position.
            continue;
        }
        ++passed;
        if (!measuring)
        {
            if (mFlags & kDropShadow)
                mpFont->DrawDs(rc, line, pen, alignX, alignY, nullptr, mShadowSize, mShadowAlpha * alpha, true);
            else
                mpFont->DoDrawAlign(rc, line, true, pen, alignX, alignY, nullptr, nullptr, 0, nullptr, true);
        }
        pen.x = start.x;
        pen.y += lineHeight;
        if (measuring)
            ++mLineCount;
        // Only records that the text ran past the limit; the remaining lines are still drawn.
        if (pen.y > limit)
            mFlags |= kOverflow;
    }
    if (measuring)
        mWrapCount = wraps;
}
