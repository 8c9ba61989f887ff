// What the start-up screens (licence, health warning, controller notice,
// logo) stand on: the overlay panes of their pictures and the panes'
// default font, a panel's state, and the switch of the game's language.
#pragma once

#include <memory>

class ERC;
class ERFont;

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

// A notice screen's full-screen picture: a wrapper of overlay panes holding
// one background pane, as the UI core builds it. The game drives it through
// this; without the UI core a stand-in draws the picture as a quad.
class NoticePane
{
public:
    virtual ~NoticePane() = default;
    // Drawing on.
    virtual void EnableDraw() = 0;
    // The picture's id (0: none) as the background; the pane takes its own
    // reference and drops the one of the picture before.
    virtual void SetBackgroundShader(unsigned int id) = 0;
    virtual unsigned int GetBackgroundShader() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual float GetAlpha() const = 0;
    // Nothing while drawing is off or without a picture (the panes also
    // draw nothing at alpha 0).
    virtual void Draw(ERC* rc) = 0;
};

class PaneServices
{
public:
    virtual ~PaneServices() = default;
    virtual std::unique_ptr<NoticePane> MakeNoticePane() = 0;
    // The font every pane's texts are written in.
    virtual void SetDefaultFont(ERFont* font) = 0;
    virtual ERFont* GetDefaultFont() = 0;
};

PaneServices& GetPaneServices();
// Null restores the stand-in.
void SetPaneServices(PaneServices* services);

namespace LanguageSel
{
// The quick data and the platform take the language, and the UI databases
// in memory are read again in it.
void SetLanguage(int language);
} // namespace LanguageSel
