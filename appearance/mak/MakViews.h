// The tav-making and family-making screens as the tav maker reaches them:
// the record and renderer being edited, the slots of the family line-up
// and the busy state shown while a tav is rebuilt. The screens fill these
// in; until they exist, tests stand in for them.
#pragma once

#include <vector>

class EResource;
class MakTavDescription;
class MakTavRenderer;
class MakTavState;

namespace UI
{

class CreateATavView
{
public:
    enum eCSViewStates : int
    {
        kNormal = 0,
        kBusy = 1,
    };

    virtual ~CreateATavView() = default;
    virtual MakTavDescription* GetTavDesc() const = 0;
    virtual MakTavRenderer* GetTavRenderer() const = 0;
    virtual void SetState(eCSViewStates state) = 0;
};

class CreateAFamilyView
{
public:
    enum eCFViewStates : int
    {
        kNormal = 0,
        kBusy = 1,
    };

    CreateAFamilyView() = default;
    // Gives back the preloaded animations.
    virtual ~CreateAFamilyView();
    CreateAFamilyView(const CreateAFamilyView&) = delete;
    CreateAFamilyView& operator=(const CreateAFamilyView&) = delete;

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

class CreateAFamilyTarget
{
public:
    virtual ~CreateAFamilyTarget() = default;
    virtual CreateAFamilyView* GetView() = 0;
    // 0 is the line-up overview.
    virtual int GetMode() const = 0;
};

} // namespace UI
