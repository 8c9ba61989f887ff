// The items of an overlay pane: texts laid out by a text block and icons
// (textured quads), placed in screen fractions.
#pragma once

#include "foundation/math/EVector.h"
#include "ui/core/panes/TextBlock.h"

#include <cstdint>

// Gives panes one interface for placing, sizing and drawing items of different kinds. The base
// class holds the type, the flag word, a position and a size; a text item redirects position to
// its block, while an icon uses the base's fields. A pane calls Draw with its own alpha, which
// each item multiplies into its own. The flags choose whether an item is drawn and in which of the
// wrapper's two passes.
class ERC;
class ERShader;

class PaneItem
{
public:
    // Wrapper code casts an item to TextBaseItem on the strength of kTextItem, so only classes
    // derived from TextBaseItem may pass that value to the constructor.
    enum ItemType : int
    {
        kTextItem = 0,
        kIconItem = 3,
    };
    static constexpr std::uint32_t kEnabled = 0x1;
    static constexpr std::uint32_t kDirtySize = 0x2;
    static constexpr std::uint32_t kSelected = 0x4;
    // Items with this bit are drawn in the wrapper's first pass, straight after their pane's
    // background; the others wait for the second pass, which runs only when the wrapper draws
    // over.
    static constexpr std::uint32_t kDrawBeforeVur = 0x8;
    // Cleared by the pane's DrawBackground for an item in a button slot, once both position bits
    // below are set.
    static constexpr std::uint32_t kWaitingToReset = 0x800000;
    static constexpr std::uint32_t kGotVurPosX = 0x1000000;
    static constexpr std::uint32_t kGotVurPosY = 0x2000000;

    explicit PaneItem(ItemType type) : mType(type) {}
    virtual ~PaneItem() { PaneItem::Reset(); }
    PaneItem(const PaneItem&) = delete;
    PaneItem& operator=(const PaneItem&) = delete;

    virtual void Startup() {}
    virtual void Shutdown() {}
    // Drops every flag but the enabled one, selection and draw pass included; position and size
    // stay as they are.
    virtual void Reset() { mFlags = kEnabled; }
    virtual void CalculateSize() {}
    virtual void Draw(ERC*, float) {}
    virtual void SetPos(const EVec2& position) { mPosition = position; }
    virtual EVec2 GetPos() { return mPosition; }
    virtual void SetPosX(float x) { mPosition.x = x; }
    virtual float GetPosX() { return mPosition.x; }
    virtual void SetPosY(float y) { mPosition.y = y; }
    virtual float GetPosY() { return mPosition.y; }
    virtual void SetSize(const EVec2& size);
    // Not const: for a text this may run a whole measuring pass through the font.
    virtual EVec2 GetSize();
    virtual void SetSizeX(float x);
    virtual float GetSizeX();
    virtual void SetSizeY(float y);
    virtual float GetSizeY();

    ItemType GetType() const { return mType; }
    std::uint32_t GetFlags() const { return mFlags; }
    void SetFlags(std::uint32_t flags) { mFlags = flags; }
    bool IsEnabled() const { return (mFlags & kEnabled) != 0; }
    void SetSelected(bool on) { SetFlag(kSelected, on); }
    bool IsSelected() const { return (mFlags & kSelected) != 0; }
    void SetDirtySize() { mFlags |= kDirtySize; }
    void SetDrawBeforeVur(bool on) { SetFlag(kDrawBeforeVur, on); }
    bool IsDrawBeforeVur() const { return (mFlags & kDrawBeforeVur) != 0; }
    void SetWaitingToReset(bool on) { SetFlag(kWaitingToReset, on); }
    bool IsWaitingToReset() const { return (mFlags & kWaitingToReset) != 0; }
    bool IsGotVurPosX() const { return (mFlags & kGotVurPosX) != 0; }
    bool IsGotVurPosY() const { return (mFlags & kGotVurPosY) != 0; }

protected:
    void SetFlag(std::uint32_t flag, bool on) { mFlags = on ? mFlags | flag : mFlags & ~flag; }

    ItemType mType;
    std::uint32_t mFlags = kEnabled;
    [[maybe_unused]] int mReserved = 0;
    // Used by icons as the centre of the quad. Texts keep theirs in the block, so go through
    // GetPos rather than reading this field.
    EVec2 mPosition{0.0f, 0.0f};
    EVec2 mSize{0.0f, 0.0f};
};

// A text item's styles: a colour and whether it has a drop shadow.
enum ItemStyle : int
{
    kStyleWhite = 0,
    kStyleBlueBlack = 1,
    kStyleBlue = 2,
    kStyleDarkGrey = 3,
    kStyleLightGrey = 4,
    kStyleWhiteShadow = 5,
    kStyleYellowShadow = 6,
    // The same colour as kStyleBlue; it is the number that Draw tests, so the two are not
    // interchangeable.
    kStyleBlueKept = 7, // keeps its colour when selected
    kStyleWhitePlain = 8,
    kStyleSelected = 9,
    kStyleCount = 10,
};

class TextBaseItem : public PaneItem
{
public:
    // A selected item draws this much larger, orange unless its style keeps
    // its colour.
    static constexpr float kSelectedScale = 1.178f;
    // Added to the font's line height for each line, the last one included, so three lines measure
    // three gaps taller.
    static constexpr float kLineGap = 0.00223f;

    struct Style
    {
        EVec4 colour;
        bool shadow;
    };
    // Styles past the table are ignored.
    static const Style& GetStyleEntry(int style);

    TextBaseItem();
    ~TextBaseItem() override = default;

    void Startup() override;
    void CalculateSize() override;
    void Draw(ERC* rc, float alpha) override;
    // Moving a text does not mark it for measuring, as its size depends on the box, margin, font
    // and wording but not on where it stands.
    void SetPos(const EVec2& position) override { mBlock.SetPos(position); }
    EVec2 GetPos() override { return mBlock.GetPos(); }
    void SetPosX(float x) override { mBlock.SetPos(EVec2(x, mBlock.GetPos().y)); }
    float GetPosX() override { return mBlock.GetPos().x; }
    void SetPosY(float y) override { mBlock.SetPos(EVec2(mBlock.GetPos().x, y)); }
    float GetPosY() override { return mBlock.GetPos().y; }
    virtual void SetColor(const EVec4& colour) { mBlock.SetColor(colour); }
    virtual EVec4 GetColor() { return mBlock.GetColor(); }
    // Replaces only the alpha of the block's colour. A later SetStyle writes the whole colour
    // again, alpha included.
    virtual void SetAlpha(float alpha) { mBlock.SetAlpha(alpha); }
    virtual float GetAlpha() { return mBlock.GetAlpha(); }
    virtual void SetShadowAlpha(float alpha) { mBlock.SetShadowAlpha(alpha); }
    virtual float GetShadowAlpha() { return mBlock.GetShadowAlpha(); }
    virtual void SetShadowSize(float size) { mBlock.SetShadowSize(size); }
    virtual float GetShadowSize() { return mBlock.GetShadowSize(); }

    // Null is ignored. Each marks the size for measuring again.
    void SetText(const unsigned short* text);
    void SetFontSize(float size);
    void SetStyle(int style);
    int GetStyle() const { return mStyle; }
    TextBlock& GetTextBlock() { return mBlock; }

protected:
    TextBlock mBlock;
    // Starts at kStyleWhite, which matches the opaque white without shadow that a cleared block
    // has.
    int mStyle = 0;
};

class TextItem : public TextBaseItem
{
public:
    TextItem();
    void Startup() override;
};

class IconItem : public PaneItem
{
public:
    IconItem();
    // The call is qualified because the derived part is being destroyed; after Shutdown it finds a
    // null pointer and does nothing.
    ~IconItem() override { IconItem::ReleaseShader(); }

    // Forgets the picture without giving its reference back, so a held one must be released first,
    // by Shutdown or ReleaseShader.
    void Startup() override { mpShader = nullptr; }
    void Shutdown() override { ReleaseShader(); }
    void Draw(ERC* rc, float alpha) override;
    virtual void SetColor(const EVec4& colour);
    virtual EVec4 GetColor() { return EVec4(mColour, mAlpha); }

    // Takes a reference to the picture (0: none), dropping the one held.
    void SetShader(unsigned int id);
    void ReleaseShader();
    ERShader* GetShader() const { return mpShader; }

private:
    EVec3 mColour{1.0f, 1.0f, 1.0f};
    // Kept apart from the colour so that Draw can multiply it by the pane's: 0.5 in a pane at 0.5
    // gives 0.25.
    float mAlpha = 1.0f;
    ERShader* mpShader = nullptr;
};

// A textured quad about `centre` in the colour, blended unless opaque.
void DrawIcon(ERC* rc, const EVec2& centre, const EVec2& size, const EVec4& colour, ERShader* shader);
