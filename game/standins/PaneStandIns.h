// The notices' panes while the UI core has installed none (the game's own
// tests, programs without the UI): the picture is drawn as a full-screen
// quad through the front end's services, and the default font is only kept.
#pragma once

#include "game/flow/StartupPanes.h"

namespace GameStandIns
{

class NoticePaneStandIn : public NoticePane
{
public:
    void EnableDraw() override { mDrawEnabled = true; }
    // The picture is not referenced again: the screen holds it.
    void SetBackgroundShader(unsigned int id) override { mBackground = id; }
    unsigned int GetBackgroundShader() const override { return mBackground; }
    void SetAlpha(float alpha) override { mAlpha = alpha; }
    float GetAlpha() const override { return mAlpha; }
    void Draw(ERC* rc) override;

private:
    bool mDrawEnabled = false;
    unsigned int mBackground = 0;
    float mAlpha = 1.0f;
};

class PaneServicesStandIn : public PaneServices
{
public:
    std::unique_ptr<NoticePane> MakeNoticePane() override { return std::make_unique<NoticePaneStandIn>(); }
    void SetDefaultFont(ERFont* font) override { mpFont = font; }
    ERFont* GetDefaultFont() override { return mpFont; }

private:
    ERFont* mpFont = nullptr;
};

PaneServices& GetPaneServicesStandIn();

} // namespace GameStandIns
