/*
 * Keeps the tree of an overlay and draws it: a wrapper owns its panes and a pane owns its items,
 * each deleted by its owner at shutdown. Button slots only point at items. WrapperDraw paints in
 * two passes, first each pane's background with the items flagged for it, then the other items of
 * all panes, so these lie over every background. The static defaults for text are read when a
 * TextItem is made, so they must be set before the panes are built.
 */
#include "ui/core/panes/Wrapper.h"

#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "render/context/ERC.h"
#include "ui/core/base/UIObjectLinks.h"

#include <algorithm>

namespace
{
constexpr unsigned int kPaneBlendMode = 64;
} // namespace

// Indexed by button slot, so the order is fixed: slot 0 is "accept" and slot 2 is "alt1".
const char* const WrapperPaneBase::s_pButtonName[kButtonCount] = {"accept",   "decline",  "alt1", "alt2",
                                                                  "flipper1", "flipper2", "walls"};

ERFont* Wrapper::s_pDefaultFont = nullptr;
float Wrapper::s_fDefaultTextFontSize = 0.0f;
int Wrapper::s_defaultTextStyle = 0;

WrapperPaneBase::WrapperPaneBase(int id, int reserve) : mId(id)
{
    // A negative reserve is raised to 0; cast as it is, it would become a huge size and make the
    // vector throw.
    mItems.reserve(static_cast<std::size_t>(std::max(reserve, 0)));
    WrapperPaneBase::Startup();
}

WrapperPaneBase::~WrapperPaneBase()
{
    ReleaseBackground();
    DeleteItemList();
}

void WrapperPaneBase::Startup()
{
    // Empties the list without deleting, so it is meant for a pane that holds no items;
    // DeleteItemList comes first otherwise.
    mItems.clear();
    std::fill(std::begin(mpButtons), std::end(mpButtons), nullptr);
}

void WrapperPaneBase::Shutdown()
{
    ReleaseBackground();
    DeleteItemList();
    if (mFlags & 0xFF00u)
        std::fill(std::begin(mpButtons), std::end(mpButtons), nullptr);
}

void WrapperPaneBase::DeleteItemList()
{
    for (PaneItem* item : mItems)
    {
        item->Shutdown();
        delete item;
    }
    // Swapping with an empty vector gives the memory back as well, which clear() would not.
    std::vector<PaneItem*>().swap(mItems);
    // The slots pointed into the list.
    std::fill(std::begin(mpButtons), std::end(mpButtons), nullptr);
}

void WrapperPaneBase::ReleaseBackground()
{
    if (mpBackground)
        _shaderman.DelRef(mpBackground, kDelRefDefault);
    mpBackground = nullptr;
}

// The pane owns the item from here and deletes it once for each entry, so an item must come from
// new and be added once, to one pane only. Null is ignored.
void WrapperPaneBase::AddItem(PaneItem* item)
{
    if (item)
        mItems.push_back(item);
}

PaneItem* WrapperPaneBase::GetItem(int type, int n) const
{
    for (PaneItem* item : mItems)
        if (item->GetType() == type && n-- == 0)
            return item;
    return nullptr;
}

void WrapperPaneBase::SetItemText(int type, int n, const unsigned short* text)
{
    // The type test is what makes the cast valid; any other type, or a missing item, leaves the
    // call without effect.
    if (PaneItem* item = GetItem(type, n); item && type == PaneItem::kTextItem)
        static_cast<TextBaseItem*>(item)->SetText(text);
}

void WrapperPaneBase::SetItemFontSize(int type, int n, float size)
{
    if (PaneItem* item = GetItem(type, n); item && type == PaneItem::kTextItem)
        static_cast<TextBaseItem*>(item)->SetFontSize(size);
}

void WrapperPaneBase::SetItemStyle(int type, int n, int style)
{
    if (PaneItem* item = GetItem(type, n); item && type == PaneItem::kTextItem)
        static_cast<TextBaseItem*>(item)->SetStyle(style);
}

void WrapperPaneBase::SetItemPos(int type, int n, const EVec2& position)
{
    if (PaneItem* item = GetItem(type, n))
        item->SetPos(position);
}

void WrapperPaneBase::SetBackgroundShader(unsigned int id)
{
    // The old picture is released first, so id 0 simply leaves the pane without a background.
    ReleaseBackground();
    if (id != 0)
        mpBackground = static_cast<ERShader*>(_shaderman.AddRef(id));
}

void WrapperPaneBase::SetBackgroundCorners(const EVec2& first, const EVec2& second)
{
    mCorner0 = first;
    mCorner1 = second;
}

// The slot does not own the item, which should also be in this pane's list so that it lives as
// long as the slot. Null empties the slot and clears its bit; a slot outside the table is ignored.
void WrapperPaneBase::SetButton(int slot, PaneItem* item)
{
    if (slot < 0 || slot >= kButtonCount)
        return;
    mpButtons[slot] = item;
    mFlags = item ? mFlags | (kFirstButtonBit << slot) : mFlags & ~(kFirstButtonBit << slot);
}

void WrapperPaneBase::DrawBackground(ERC* rc)
{
    // Runs ahead of the tests below, so waiting buttons are settled even in a pane without a
    // background.
    for (int i = 0; i < kButtonCount; ++i)
    {
        PaneItem* button = mpButtons[i];
        if (button && (mFlags & (kFirstButtonBit << i)) && button->IsWaitingToReset() && button->IsGotVurPosX() &&
            button->IsGotVurPosY())
            button->SetWaitingToReset(false);
    }
    if (!IsDrawEnabled() || !mpBackground || !rc)
        return;
    mpBackground->Select(rc, 0);
    // The background fades by both factors, 0.5 and 0.5 giving 0.25, while items receive only the
    // pane's.
    const float a = mBackgroundAlpha * mAlpha;
    if (!(a > 0.0f))
        return;
    const bool blend = a != 1.0f;
    if (blend)
        rc->EnableRasterModes(kPaneBlendMode, 0);
    // Upright: the host's pictures keep their first row at the top.
    rc->Rect(mCorner0, mCorner1, EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), EVec4(1.0f, 1.0f, 1.0f, a), 0.0f);
    if (blend)
        rc->DisableRasterModes(kPaneBlendMode, 0);
}

void WrapperPaneBase::DrawItems(ERC* rc, bool beforeVur)
{
    if (!IsDrawEnabled() || mAlpha == 0.0f)
        return;
    for (PaneItem* item : mItems)
        if (item->IsDrawBeforeVur() == beforeVur)
            item->Draw(rc, mAlpha);
}

BackgroundPane::BackgroundPane(int id, int reserve, int icons, int texts) : WrapperPaneBase(id, reserve)
{
    // Runs before any item is added, since Startup empties the list. Icons go in ahead of texts,
    // so within one pass the texts are drawn over them.
    WrapperPaneBase::Startup();
    for (int i = 0; i < icons; ++i)
        AddItem(new IconItem);
    for (int i = 0; i < texts; ++i)
        AddItem(new TextItem);
}

Wrapper::Wrapper(const char* name) : mpName(name) {}

Wrapper::~Wrapper()
{
    WrapperShutdown();
}

void Wrapper::WrapperShutdown()
{
    for (WrapperPaneBase* pane : mPanes)
    {
        pane->Shutdown();
        delete pane;
    }
    mPanes.clear();
    if (mpUIObject)
    {
        // The host may already be gone, in which case there is no handler to remove; the pointer
        // is dropped either way, so a second shutdown does nothing.
        if (UIMovieHost* host = GetUIMovieHost())
            host->NewRemoveMessageHandler(mpUIObject);
        mpUIObject = nullptr;
    }
}

void Wrapper::AddPane(WrapperPaneBase* pane)
{
    // The wrapper deletes each entry at shutdown, so a pane listed twice would be deleted twice.
    // Panes are drawn in the order added, later ones on top.
    if (pane && !FindPane(pane))
        mPanes.push_back(pane);
}

bool Wrapper::FindPane(const WrapperPaneBase* pane) const
{
    return std::find(mPanes.begin(), mPanes.end(), pane) != mPanes.end();
}

void Wrapper::WrapperDraw(ERC* rc)
{
    if (rc)
        rc->ZTest(false, 2, 0, 0);
    bool drawn = false;
    for (WrapperPaneBase* pane : mPanes)
    {
        // Written as a negated test so that an alpha that is not a number is skipped as well.
        if (!(pane->GetAlpha() > 0.0f))
            continue;
        pane->DrawBackground(rc);
        pane->DrawItems(rc, true);
        drawn = true;
    }
    // Items start without the kDrawBeforeVur flag, so unless the wrapper draws over, they are not
    // drawn at all.
    if (!drawn || !IsDrawOverVur())
        return;
    for (WrapperPaneBase* pane : mPanes)
        if (pane->GetAlpha() > 0.0f)
            pane->DrawItems(rc, false);
}
