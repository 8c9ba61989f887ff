/*
 * Sizes, styles and draws the text and icon items. A text item leaves position, layout and
 * measuring to its block, and the size getters pull the measurement back through CalculateSize; an
 * icon keeps the size it is given. A selected text borrows a larger font and usually another style
 * for the length of one draw. An icon holds one reference to its picture and paints it through
 * DrawIcon.
 */
#include "ui/core/panes/PaneItem.h"

#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "render/context/ERC.h"
#include "ui/core/panes/Wrapper.h"

namespace
{

// The engine's colours of the text styles.
constexpr EVec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr EVec4 kBlueBlack(0.04f, 0.06f, 0.18f, 1.0f);
constexpr EVec4 kBlue(0.2f, 0.45f, 0.9f, 1.0f);
constexpr EVec4 kDarkGrey(0.3f, 0.3f, 0.3f, 1.0f);
constexpr EVec4 kLightGrey(0.75f, 0.75f, 0.75f, 1.0f);
constexpr EVec4 kYellow(1.0f, 0.85f, 0.1f, 1.0f);
constexpr EVec4 kOrange(1.0f, 0.55f, 0.05f, 1.0f);

// Indexed by ItemStyle, so the rows must stay in the enum's order: row 7 is kStyleBlueKept and row
// 9 the orange of kStyleSelected.
const TextBaseItem::Style kStyles[kStyleCount] = {
    {kWhite, false}, {kBlueBlack, false}, {kBlue, false}, {kDarkGrey, false}, {kLightGrey, false},
    {kWhite, true},  {kYellow, true},     {kBlue, false}, {kWhite, false},    {kOrange, false},
};

constexpr unsigned int kIconBlendMode = 64;

} // namespace

void PaneItem::SetSize(const EVec2& size)
{
    mSize = size;
    mFlags &= ~kDirtySize;
}

// For a text, CalculateSize overwrites mSize with the block's measurement, so a size set by hand
// lasts only until the next size getter.
EVec2 PaneItem::GetSize()
{
    CalculateSize();
    return mSize;
}

void PaneItem::SetSizeX(float x)
{
    mSize.x = x;
    mFlags &= ~kDirtySize;
}

float PaneItem::GetSizeX()
{
    CalculateSize();
    return mSize.x;
}

void PaneItem::SetSizeY(float y)
{
    mSize.y = y;
    mFlags &= ~kDirtySize;
}

float PaneItem::GetSizeY()
{
    CalculateSize();
    return mSize.y;
}

const TextBaseItem::Style& TextBaseItem::GetStyleEntry(int style)
{
    // An index outside 0 to 9 yields row 0, so the reference is valid for any argument; SetStyle
    // instead leaves the item as it was.
    return kStyles[style >= 0 && style < kStyleCount ? style : 0];
}

TextBaseItem::TextBaseItem() : PaneItem(kTextItem)
{
    mBlock.Clear();
    TextBaseItem::Startup();
    PaneItem::Reset();
}

void TextBaseItem::Startup()
{
    mBlock.SetFont(Wrapper::GetDefaultFont());
    mBlock.SetXPosCentered(true);
    mBlock.SetYPosCentered(true);
    mBlock.SetCenterJustify();
    mBlock.SetVerticalCenter(true);
    mBlock.SetLineGap(kLineGap);
}

void TextBaseItem::SetText(const unsigned short* text)
{
    if (!text)
        return;
    // The block keeps the pointer, not a copy: the buffer must outlive its use here, and after
    // rewriting it in place SetText must be called again to have it measured.
    mBlock.SetText(text);
    SetDirtySize();
}

void TextBaseItem::SetFontSize(float size)
{
    mBlock.SetFontSize(size);
    SetDirtySize();
}

void TextBaseItem::SetStyle(int style)
{
    if (style < 0 || style >= kStyleCount)
        return;
    mStyle = style;
    mBlock.SetColor(kStyles[style].colour);
    mBlock.SetDropShadow(kStyles[style].shadow);
}

void TextBaseItem::CalculateSize()
{
    SetSize(mBlock.GetActualSize());
}

void TextBaseItem::Draw(ERC* rc, float alpha)
{
    if (!IsEnabled())
        return;
    const bool selected = IsSelected();
    const float size = mBlock.GetFontSize();
    const int style = mStyle;
    if (selected)
    {
        // A font size of 0.05 draws at 0.0589. The change marks the block, so the enlarged text is
        // measured before it is drawn and stays centred.
        mBlock.SetFontSize(size * kSelectedScale);
        if (style != kStyleBlueKept)
            SetStyle(kStyleSelected);
    }
    mBlock.DrawText(rc, alpha);
    if (selected)
    {
        // Without this the text would grow by the factor again at each draw.
        mBlock.SetFontSize(size);
        SetStyle(style);
    }
}

TextItem::TextItem()
{
    TextItem::Startup();
}

void TextItem::Startup()
{
    TextBaseItem::Startup();
    // The defaults are read once, here: changing them in Wrapper later does not reach items
    // already made.
    SetStyle(Wrapper::GetDefaultTextStyle());
    SetFontSize(Wrapper::GetDefaultTextFontSize());
}

IconItem::IconItem() : PaneItem(kIconItem)
{
    IconItem::Startup();
}

void IconItem::SetColor(const EVec4& colour)
{
    mColour = EVec3(colour.x, colour.y, colour.z);
    mAlpha = colour.w;
}

void IconItem::SetShader(unsigned int id)
{
    ReleaseShader();
    if (id != 0)
        mpShader = static_cast<ERShader*>(_shaderman.AddRef(id));
}

void IconItem::ReleaseShader()
{
    if (mpShader)
        _shaderman.DelRef(mpShader, kDelRefDefault);
    mpShader = nullptr;
}

void IconItem::Draw(ERC* rc, float alpha)
{
    if (!IsEnabled() || !mpShader || !rc)
        return;
    CalculateSize();
    const EVec4 colour(mColour, mAlpha * alpha);
    if (colour.w == 0.0f)
        return;
    DrawIcon(rc, mPosition, mSize, colour, mpShader);
}

// With centre (0.5, 0.5) and size (0.2, 0.1) the corners are (0.4, 0.45) and (0.6, 0.55).
void DrawIcon(ERC* rc, const EVec2& centre, const EVec2& size, const EVec4& colour, ERShader* shader)
{
    if (!rc || !shader)
        return;
    shader->Select(rc, 0);
    const bool blend = colour.w != 1.0f;
    if (blend)
        rc->EnableRasterModes(kIconBlendMode, 0);
    // The host's pictures keep their first row at the top, where screen
    // fractions start: the picture stands upright.
    rc->Rect(EVec2(centre.x - size.x / 2.0f, centre.y - size.y / 2.0f),
             EVec2(centre.x + size.x / 2.0f, centre.y + size.y / 2.0f), EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), colour,
             0.0f);
    // Matches the enable above under the same condition, so the mode does not leak into later
    // draws.
    if (blend)
        rc->DisableRasterModes(kIconBlendMode, 0);
}
