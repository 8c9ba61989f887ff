#include "presentation/streaming/ViewableRegionMgr.h"

#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "level/resource/MidLotObject.h"

ViewableRegionMgr& ViewableRegionMgr::GetInstance()
{
    static ViewableRegionMgr manager;
    return manager;
}

float ViewableRegionMgr::StreamingRadius(const MidLotObject& object) const
{
    const float base = object.m_streamingRadius != 0.0f ? object.m_streamingRadius : kDefaultStreamingRadius;
    const float radius = base * mMultiplier;
    return radius < kMinStreamingRadius ? kMinStreamingRadius : radius;
}

void ViewableRegionMgr::ForceUpdateMidLotObject(MidLotObject* object)
{
    if (object)
        mQueued.insert(object);
}

void ViewableRegionMgr::Replace(ERLevel& level, MidLotObject& object, bool high)
{
    EMidLotInstance* made =
        MidLotObject::AllocMidLotInstance(object, high ? MidLotObject::kHighLOD : MidLotObject::kLowLOD);
    if (EMidLotInstance* old = object.GetInstance())
        level.UnRegisterMidLotInstance(old);
    object.SetInstance(made);
    if (made)
    {
        level.RegisterMidLotInstance(made);
        made->SetupLights();
    }
    if (high)
        mHigh.insert(&object);
    else
        mHigh.erase(&object);
}

void ViewableRegionMgr::UpdateMidLotObjects(ERLevel& level, const EVec3& viewer)
{
    std::set<const MidLotObject*> present;
    for (auto it = level.GetMidLotObjectListBegin(); it != level.GetMidLotObjectListEnd(); ++it)
    {
        MidLotObject* object = *it;
        if (!object)
            continue;
        present.insert(object);
        const bool queued = mQueued.erase(object) != 0;
        if (!object->HasMultipleLODs())
        {
            // A level with no high-detail model keeps its low-detail
            // instance, even after a reload from a level that had one.
            if (queued || IsHighDetail(object))
                Replace(level, *object, false);
            continue;
        }
        const EVec3 d(object->m_position.x - viewer.x, object->m_position.y - viewer.y,
                      object->m_position.z - viewer.z);
        const float r = StreamingRadius(*object);
        const bool near = d.x * d.x + d.y * d.y + d.z * d.z <= r * r;
        if (queued || near != IsHighDetail(object))
            Replace(level, *object, near);
    }
    // Forget objects the level no longer has.
    for (auto it = mHigh.begin(); it != mHigh.end();)
        it = present.count(*it) ? std::next(it) : mHigh.erase(it);
    mQueued.clear();
}
