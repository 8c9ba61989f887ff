// The tav-making and family-making views as the tav maker reaches them:
// the record and renderer being edited, the slots of the family line-up
// and the busy state shown while a tav is rebuilt. The screens' views
// (UI::CreateATavView, UI::CreateAFamilyView) derive from these.
#pragma once

#include <vector>

class EResource;
class MakTavDescription;
class MakTavRenderer;
class MakTavState;

namespace UI
{

class CreateATavViewBase
{
public:
    enum eCSViewStates : int
    {
        kNormal = 0,
        kBusy = 1,
        kLeaving = 2,
    };

    virtual ~CreateATavViewBase() = default;
    virtual MakTavDescription* GetTavDesc() const = 0;
    virtual MakTavRenderer* GetTavRenderer() const = 0;
    virtual void SetState(eCSViewStates state) = 0;
};

class CreateAFamilyViewBase
{
public:
    enum eCFViewStates : int
    {
        kNormal = 0,
        kBusy = 1,
    };

    CreateAFamilyViewBase() = default;
    // Gives back the preloaded animations.
    virtual ~CreateAFamilyViewBase();
    CreateAFamilyViewBase(const CreateAFamilyViewBase&) = delete;
    CreateAFamilyViewBase& operator=(const CreateAFamilyViewBase&) = delete;

    // The state of the slot shown now.
    virtual MakTavState* GetCurrentTavState() const = 0;
    // Null for a slot that holds nobody.
    virtual MakTavState* GetTavState(int slot) const = 0;
    virtual void SetState(eCFViewStates state) = 0;

    // Takes a reference to every animation of the eight tables of the edited
    // tav, so that switching a slot's age or gender finds them loaded; kept
    // until the view goes or ReleaseIdleAnimations. A second call takes
    // nothing more.
    void PreloadIdleAnimations();
    void ReleaseIdleAnimations();
    // How many references the view holds.
    int GetNumPreloadedAnimations() const { return static_cast<int>(m_preloaded.size()); }

private:
    std::vector<EResource*> m_preloaded;
    bool m_preloadedOnce = false;
};

} // namespace UI
