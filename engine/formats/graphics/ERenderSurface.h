// A surface the renderer draws into instead of the frame buffer, and the
// definition it is made from. The console renderer's surface derives from it.
#pragma once

#include "foundation/math/EVector.h"
#include "foundation/math/TRect.h"

#include <cstdint>

struct ERenderSurfaceDef
{
    // Format bit: clear the surface to its background colour when drawing
    // into it starts.
    static constexpr std::int32_t kFormatClearOnSelect = 0x2;

    std::int32_t width = 64;
    std::int32_t height = 64;
    std::int32_t format = 3;
    EVec3 background;
    std::int32_t value0 = 1;
    std::int32_t value1 = 1;
};

class ERenderSurface
{
public:
    ERenderSurface()
    {
        // Not created yet.
        mDef.width = -1;
        mDef.height = -1;
    }
    virtual ~ERenderSurface() = default;
    ERenderSurface(const ERenderSurface&) = delete;
    ERenderSurface& operator=(const ERenderSurface&) = delete;

    virtual bool Create(const ERenderSurfaceDef& def)
    {
        mDef = def;
        return true;
    }
    // (0, 0) to the last pixel, as floats.
    virtual void GetOutputRect(TRect<float>& r)
    {
        r = TRect<float>{0.0f, 0.0f, static_cast<float>(mDef.width - 1), static_cast<float>(mDef.height - 1)};
    }

    const ERenderSurfaceDef& GetDef() const { return mDef; }

protected:
    ERenderSurfaceDef mDef;
};
