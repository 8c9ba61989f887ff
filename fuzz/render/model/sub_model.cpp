// Sub-models as the renderer takes them: a model that loads has its quad
// trees built, and a sequence of operations casts rays (vertical and
// slanted, with and without the last-hit record), compares hits' triangles,
// registers a copy of the model as a morph target and blends it, and moves
// the texture coordinates; every answer must stay inside the model's data.
#include "engine/formats/graphics/ERModel.h"
#include "fuzz/FuzzOps.h"
#include "render/model/EQuadTree.h"
#include "render/model/ESubModelDraw.h"
#include "render/model/RaycastLastHit.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

namespace
{

float Coordinate(fuzzops::Ops& ops)
{
    return static_cast<float>(static_cast<std::int16_t>(ops.U16())) / 256.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ESubModelDraw draw;
    SetSubModelRenderer(&draw);
    fuzzops::Input input = fuzzops::Split(data, size);
    MemoryFile first(input.data);
    MemoryFile second(input.data);
    auto* model = new ERModel;
    auto* copy = new ERModel;
    const auto length = static_cast<unsigned int>(input.data.size());
    if (model->LoadModel(&first, length) && copy->LoadModel(&second, length) && model->GetSubModelCount() > 0)
    {
        fuzzops::Ops ops(input.ops);
        RaycastLastHit last;
        RaycastLastHit previous;
        while (!ops.Done())
        {
            const int s = ops.Byte() % model->GetSubModelCount();
            ESubModel& sub = model->GetSubModel(s);
            switch (ops.Byte() % 5)
            {
            case 0:
            case 1:
            {
                const EVec3 origin(Coordinate(ops), Coordinate(ops), Coordinate(ops));
                const bool vertical = ops.Byte() % 2 == 0;
                const EVec3 direction = vertical ? EVec3(0, 0, -1) : EVec3(Coordinate(ops), Coordinate(ops), -1);
                EVec3 hit;
                float distance = 1000.0f;
                previous = last;
                const bool firstHit = ops.Byte() % 2 == 0;
                const bool found =
                    sub.RaycastIntersection(origin, origin, direction, hit, distance, firstHit, false, &last);
                fuzzops::Check(!found || distance <= 1000.0f, "a hit lies within the distance");
                last.m_instanceSlot = 0;
                last.m_subModelIndex = s;
                break;
            }
            case 2:
            {
                EVec3 shared[3];
                const int count = RaycastLastHit::CoincidenceTest(previous, last, shared, model);
                fuzzops::Check(count >= 0 && count <= 3, "at most three shared corners", count, 3);
                break;
            }
            case 3:
                if (model->GetSubModelCount() == copy->GetSubModelCount())
                {
                    model->AllocateMorphTargetArray(2, 1);
                    // The slot's reference, which unregistering releases.
                    copy->AddRef();
                    if (!model->RegisterCurrentBrowseMorphTarget(copy, 0))
                        copy->DelRef();
                    model->SetCurrentBrowseMorphTargetWeight(0, 0.5f, 1.0f);
                    model->ResetStripsMorph();
                    model->ApplyMorphTargetsToStripsMorph();
                    model->BuildDisplayListStripsMorph();
                    model->UnregisterAllMorphTargets();
                }
                break;
            default:
                sub.TransformModelUV(EVec2(0.5f, 0.5f), EVec2(0.25f, 0.25f), 0, EVec2(2, 2), EVec2(0, 0), false,
                                     ops.Byte() % 2 == 0);
                break;
            }
        }
    }
    model->SafeDelete();
    copy->SafeDelete();
    SetSubModelRenderer(nullptr);
    return 0;
}
