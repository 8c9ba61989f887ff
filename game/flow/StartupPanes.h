// What the start-up screens (licence, health warning, controller notice,
// logo) stand on: a pane of items, the default font of those panes, a
// panel's state, and the switch of the game's language. Until the UI is
// built the panes hold their items and flags and draw nothing.
#pragma once

#include "foundation/math/EVector.h"

#include <cstdint>
#include <vector>

class ERC;
class ERFont;
class PaneItem;

// One panel state; the panels derive from it.
class Panelstateman
{
public:
    using Panelstate = int;

    virtual ~Panelstateman() = default;
    virtual void SetState(Panelstate state) { mState = state; }
    virtual void Idle() {}

    Panelstate GetState() const { return mState; }

protected:
    Panelstate mState = 0;
};

class WrapperPaneBase
{
public:
    static constexpr std::uint32_t kFlagDrawEnabled = 0x1;
    // One bit an item for the first seven items' buttons, from 0x100 up.
    static constexpr std::uint32_t kFirstButtonBit = 0x100;
    static constexpr std::uint32_t kButtonBits = 0xFF00;

    // `itemCount` empty item slots; the pane starts up at once.
    WrapperPaneBase(int id, int itemCount);
    virtual ~WrapperPaneBase() = default;
    WrapperPaneBase(const WrapperPaneBase&) = delete;
    WrapperPaneBase& operator=(const WrapperPaneBase&) = delete;

    virtual void Startup() {}
    virtual void Shutdown() {}
    virtual void Idle() {}
    virtual void DrawBackground(ERC*) {}
    virtual void DrawItems(ERC*, bool) {}

    // Drawing on, and the enabled items' buttons shown.
    void EnableDraw();
    // The shell movie shows the buttons; without the UI there is none.
    void ShowEnabledButtons() {}

    int GetId() const { return mId; }
    std::uint32_t GetFlags() const { return mFlags; }
    void SetFlags(std::uint32_t flags) { mFlags = flags; }
    bool IsDrawEnabled() const { return (mFlags & kFlagDrawEnabled) != 0; }
    const std::vector<PaneItem*>& GetItems() const { return mItems; }
    const EVec2& GetPosition() const { return mPosition; }
    const EVec2& GetSize() const { return mSize; }

private:
    int mId;
    std::uint32_t mFlags = 0;
    std::vector<PaneItem*> mItems;
    [[maybe_unused]] void* mpOwner = nullptr;
    EVec2 mPosition{0.0f, 0.0f};
    EVec2 mSize{1.0f, 1.0f};
    [[maybe_unused]] float mScaleX = 1.0f;
    [[maybe_unused]] float mScaleY = 1.0f;
    [[maybe_unused]] std::uint32_t mReserved[3] = {};
};

namespace Wrapper
{
// The font of every wrapper pane.
void SetDefaultFont(ERFont* font);
ERFont* GetDefaultFont();
} // namespace Wrapper

namespace LanguageSel
{
// The quick data and the platform take the language, and the UI databases
// in memory are read again in it.
void SetLanguage(int language);
} // namespace LanguageSel
