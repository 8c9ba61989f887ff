// The parameter record of a UI user-draw callback: the corners of the area
// being drawn, in 640 by 480 screen units. The UI host fills it from the
// custom control it is drawing; the Tav portrait draws its head into it.
#pragma once

#include "foundation/math/EVector.h"

struct structDrawCBparams
{
    EVec2* upperLeft = nullptr;
    EVec2* lowerRight = nullptr;
};
