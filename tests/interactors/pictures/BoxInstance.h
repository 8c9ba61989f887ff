// An object instance drawn as a box of the given corners, for the pointer's
// picture tests: the model it is given only makes it count as having one.
#pragma once

#include "presentation/objects/ITavsObjectModel.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"

namespace picktest
{

// An object instance whose geometry is a box; the model only gives it one.
class BoxInstance : public ITavsObjectModel
{
public:
    BoxInstance(const EVec3& low, const EVec3& high, unsigned int model) : mLow(low), mHigh(high)
    {
        SetModel(model, false, nullptr, nullptr);
        SetInstAlpha(1.0f);
        EBound3 box;
        box.min = low;
        box.max = high;
        SetBounds(box);
    }
    void DrawGeometry(ERC* rc) override
    {
        const EVec3& a = mLow;
        const EVec3& b = mHigh;
        const EVec3 faces[6][4] = {
            {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}},
            {{a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}},
            {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {a.x, a.y, b.z}, {b.x, a.y, b.z}},
            {{a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}},
            {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}},
            {{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}},
        };
        for (const auto& face : faces)
        {
            auto* verts = static_cast<EGEVert*>(rc->Alloc(4 * static_cast<int>(sizeof(EGEVert)), 32));
            if (!verts)
                return;
            for (int i = 0; i < 4; ++i)
            {
                verts[i] = EGEVert{};
                verts[i].position = EVec4(face[i], 1.0f);
                verts[i].normal[2] = 127;
                for (int& c : verts[i].colour)
                    c = 255;
            }
            rc->TriStrip(verts, 4);
        }
    }

private:
    EVec3 mLow;
    EVec3 mHigh;
};

} // namespace picktest
