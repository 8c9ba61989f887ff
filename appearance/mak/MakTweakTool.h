// A camera slot shared by the tav maker's scene and its tuning screen: the
// scene writes every view it moves to; with the tuning option on, the scene
// reads the view back while the camera rests.
#pragma once

#include "foundation/math/EVector.h"

class MakTweakTool
{
public:
    void SetCamera(const EVec3& eye, const EVec3& target)
    {
        m_eye = eye;
        m_target = target;
    }
    void GetCamera(EVec3& eye, EVec3& target) const
    {
        eye = m_eye;
        target = m_target;
    }

private:
    EVec3 m_eye;
    EVec3 m_target;
};

extern MakTweakTool _gMakTweakTool;
