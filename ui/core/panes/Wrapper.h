// The overlay panes: a retained overlay drawn with the engine's own font and
// shaders, beside the UI player. The screens that run before or beside the
// movies (the notices, the studio logo) build one wrapper of panes; each
// pane draws a textured background quad and its items. Everything is placed
// in screen fractions, the default background covering (0, 0) to (1, 1).
#pragma once

#include "foundation/math/EVector.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/panes/PaneItem.h"

#include <cstdint>
#include <vector>

class ERC;
class ERFont;
class ERShader;

class WrapperPaneBase
{
public:
    static constexpr std::uint32_t kFlagDrawEnabled = 0x1;
    static constexpr std::uint32_t kFirstButtonBit = 0x100;
    static constexpr int kButtonCount = 7;
    static const char* const s_pButtonName[kButtonCount];

    // `reserve` item slots are reserved; the pane starts up at once.
    WrapperPaneBase(int id, int reserve);
    virtual ~WrapperPaneBase();
    WrapperPaneBase(const WrapperPaneBase&) = delete;
    WrapperPaneBase& operator=(const WrapperPaneBase&) = delete;

    // Empties the item list (deleting nothing) and the button slots.
    virtual void Startup();
    // Drops the background and deletes the items.
    virtual void Shutdown();
    virtual void Reserved() {}
    virtual void DrawBackground(ERC* rc);
    virtual void DrawItems(ERC* rc, bool beforeVur);

    void EnableDraw() { mFlags |= kFlagDrawEnabled; }
    // The movie shows the buttons; the pane has nothing to show.
    void ShowEnabledButtons() {}
    void AddItem(PaneItem* item);
    // The n-th item (from 0) of the type in list order, or null.
    PaneItem* GetItem(int type, int n) const;
    // Forwarded to that item; nothing when there is no such item.
    void SetItemText(int type, int n, const unsigned short* text);
    void SetItemFontSize(int type, int n, float size);
    void SetItemStyle(int type, int n, int style);
    void SetItemPos(int type, int n, const EVec2& position);
    void SetTextItemText(int n, const unsigned short* text) { SetItemText(PaneItem::kTextItem, n, text); }
    void SetTextItemFontSize(int n, float size) { SetItemFontSize(PaneItem::kTextItem, n, size); }
    void SetTextItemStyle(int n, int style) { SetItemStyle(PaneItem::kTextItem, n, style); }
    void SetTextItemPos(int n, const EVec2& position) { SetItemPos(PaneItem::kTextItem, n, position); }
    // Takes a reference to the picture (0: none) as the background, dropping
    // the one held before.
    void SetBackgroundShader(unsigned int id);
    ERShader* GetBackgroundShader() const { return mpBackground; }
    void SetBackgroundCorners(const EVec2& first, const EVec2& second);
    void SetBackgroundAlpha(float alpha) { mBackgroundAlpha = alpha; }
    void SetAlpha(float alpha) { mAlpha = alpha; }
    float GetAlpha() const { return mAlpha; }
    void SetButton(int slot, PaneItem* item);

    int GetId() const { return mId; }
    std::uint32_t GetFlags() const { return mFlags; }
    void SetFlags(std::uint32_t flags) { mFlags = flags; }
    bool IsDrawEnabled() const { return (mFlags & kFlagDrawEnabled) != 0; }
    const std::vector<PaneItem*>& GetItems() const { return mItems; }

protected:
    void DeleteItemList();
    void ReleaseBackground();

    int mId;
    std::uint32_t mFlags = 0;
    std::vector<PaneItem*> mItems;
    ERShader* mpBackground = nullptr;
    EVec2 mCorner0{0.0f, 0.0f};
    EVec2 mCorner1{1.0f, 1.0f};
    float mBackgroundAlpha = 1.0f;
    float mAlpha = 1.0f;
    [[maybe_unused]] int mReserved0 = 0;
    [[maybe_unused]] const char* mpButtonContext = nullptr;
    [[maybe_unused]] int mReserved1 = 0;
    PaneItem* mpButtons[kButtonCount] = {};
};

class BackgroundPane : public WrapperPaneBase
{
public:
    // Then `icons` new icon items and `texts` new text items, in that order.
    BackgroundPane(int id, int reserve, int icons, int texts);
};

class Wrapper : public UIObjectBase
{
public:
    // Not owned.
    explicit Wrapper(const char* name);
    ~Wrapper() override;

    void SetVariable(const char*, const char*) override {}
    char* GetVariable(const char*) override { return nullptr; }
    unsigned short* GetLocalizable(const char*) override { return nullptr; }
    void Update() override {}
    void Draw(ERC*) override {}

    void WrapperStartup(UIObjectBase* object) { mpUIObject = object; }
    // Shuts every pane down and deletes it, and takes the UI object from
    // the player host's message handlers.
    void WrapperShutdown();
    // Owned from now on; a pane already held is not added again.
    void AddPane(WrapperPaneBase* pane);
    bool FindPane(const WrapperPaneBase* pane) const;
    void WrapperDraw(ERC* rc);
    bool IsDrawOverVur() const { return mDrawOverVur != 0; }
    void SetDrawOverVur(bool on) { mDrawOverVur = on ? 1 : 0; }
    const std::vector<WrapperPaneBase*>& GetPanes() const { return mPanes; }
    const char* GetWrapperName() const { return mpName; }

    static void SetDefaultFont(ERFont* font) { s_pDefaultFont = font; }
    static ERFont* GetDefaultFont() { return s_pDefaultFont; }
    static float GetDefaultTextFontSize() { return s_fDefaultTextFontSize; }
    static int GetDefaultTextStyle() { return s_defaultTextStyle; }

private:
    static ERFont* s_pDefaultFont;
    static float s_fDefaultTextFontSize;
    static int s_defaultTextStyle;

    const char* mpName;
    UIObjectBase* mpUIObject = nullptr;
    std::vector<WrapperPaneBase*> mPanes;
    [[maybe_unused]] unsigned char mFirstFlag = 1;
    unsigned char mDrawOverVur = 1;
};
