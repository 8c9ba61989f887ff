/*
 * Takes and gives back the view's references to the animations of all species tables. The flag,
 * not the list, marks a preload as done, so a preload that found nothing is not tried again before
 * a release.
 */
#include "appearance/mak/MakViews.h"

#include "appearance/mak/MakTavRenderer.h"
#include "engine/resource/EResourceTypes.h"

namespace UI
{

CreateAFamilyViewBase::~CreateAFamilyViewBase()
{
    ReleaseIdleAnimations();
}

void CreateAFamilyViewBase::PreloadIdleAnimations()
{
    if (m_preloadedOnce)
        return;
    m_preloadedOnce = true;
    for (const unsigned int* table : MakTavRenderer::genderAnimationSetNames)
        for (int row = 0; row < MakTavRenderer::GetNumAnimationsPerGender(); ++row)
            if (EResource* anim = _animman.AddRef(table[row]))
                m_preloaded.push_back(anim);
}

void CreateAFamilyViewBase::ReleaseIdleAnimations()
{
    // An id found in several tables was added once per find, so it is also given back that many
    // times.
    for (EResource* anim : m_preloaded)
        _animman.DelRef(anim, kDelRefDefault);
    m_preloaded.clear();
    m_preloadedOnce = false;
}

} // namespace UI
