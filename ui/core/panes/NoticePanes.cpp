#include "ui/core/panes/NoticePanes.h"

#include "game/flow/StartupPanes.h"
#include "ui/core/panes/Wrapper.h"

namespace
{

// A wrapper without a name holding one background pane of no icon and one
// text item.
class WrapperNoticePane : public NoticePane
{
public:
    WrapperNoticePane() : mWrapper(""), mpPane(new BackgroundPane(0, 1, 0, 1)) { mWrapper.AddPane(mpPane); }

    void EnableDraw() override { mpPane->EnableDraw(); }
    void SetBackgroundShader(unsigned int id) override
    {
        // The pages change seldom; the draw asks every frame.
        if (id == mBackground)
            return;
        mBackground = id;
        mpPane->SetBackgroundShader(id);
    }
    unsigned int GetBackgroundShader() const override { return mBackground; }
    void SetAlpha(float alpha) override { mpPane->SetAlpha(alpha); }
    float GetAlpha() const override { return mpPane->GetAlpha(); }
    void Draw(ERC* rc) override { mWrapper.WrapperDraw(rc); }

private:
    Wrapper mWrapper;
    BackgroundPane* mpPane; // the wrapper's
    unsigned int mBackground = 0;
};

class WrapperPaneServices : public PaneServices
{
public:
    std::unique_ptr<NoticePane> MakeNoticePane() override { return std::make_unique<WrapperNoticePane>(); }
    void SetDefaultFont(ERFont* font) override { Wrapper::SetDefaultFont(font); }
    ERFont* GetDefaultFont() override { return Wrapper::GetDefaultFont(); }
};

} // namespace

namespace uicore
{

void InstallPanes()
{
    static WrapperPaneServices services;
    SetPaneServices(&services);
}

} // namespace uicore
