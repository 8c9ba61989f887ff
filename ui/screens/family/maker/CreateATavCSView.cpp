/*
 * Lets a screen that knows just the CSView interface drive a CreateATavView: plain integers and
 * the engine's frame time come in, are checked or converted here, and go on to the owned view.
 */
#include "ui/screens/family/maker/CreateATavCSView.h"

#include "engine/core/EEngine.h"

namespace UI
{

CreateATavCSView::CreateATavCSView() : CreateATavCSView(std::make_unique<CreateATavView>()) {}

CreateATavCSView::CreateATavCSView(std::unique_ptr<CreateATavView> view) : m_view(std::move(view)) {}

void CreateATavCSView::SetState(int state)
{
    // Both sides number the states alike: ready, busy, leaving.
    static_assert(static_cast<int>(CSView::kReady) == static_cast<int>(CreateATavViewBase::kNormal));
    static_assert(static_cast<int>(CSView::kBusy) == static_cast<int>(CreateATavViewBase::kBusy));
    static_assert(static_cast<int>(CSView::kLeaving) == static_cast<int>(CreateATavViewBase::kLeaving));
    // A number outside the shared range is dropped, so the cast below yields a named state.
    if (state < kReady || state > kLeaving)
        return;
    m_view->SetState(static_cast<CreateATavViewBase::eCSViewStates>(state));
}

void CreateATavCSView::Update()
{
    m_view->Update(_dt);
}

std::unique_ptr<CSView> CreateATavCSView::Make()
{
    return std::make_unique<CreateATavCSView>();
}

} // namespace UI
