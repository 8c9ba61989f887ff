/*
 * Answers questions about people, objects, sprites and the camera by asking the simulation, the
 * engine or the presentation afresh on each call. Callers go through GetOverheadServices, which
 * returns the default object until SetOverheadServices installs another. Where a person, registry,
 * folder or camera is absent, the lookups give a plain fallback such as null, 0 or false. Sprite
 * ids take a longer path, through the objects database into the binary search of
 * SpriteTable::Find.
 */
#include "presentation/overhead/OverheadServices.h"

#include "anim/person/core/SAnimator2.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/data/ERQuickdata.h"
#include "foundation/math/EBound.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/ITavInstance.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"

namespace
{

OverheadServices gDefault;
OverheadServices* gServices = &gDefault;

} // namespace

OverheadServices::~OverheadServices() = default;

OverheadServices& GetOverheadServices()
{
    return *gServices;
}

void SetOverheadServices(OverheadServices* services)
{
    // Falling back to gDefault keeps the pointer from ever being null, so the getter can
    // dereference it unchecked. The installed object is not owned and must live until it is
    // replaced.
    gServices = services ? services : &gDefault;
}

float OverheadServices::GetFrameTime()
{
    return _dt;
}

cXObject* OverheadServices::GetSelectedPerson()
{
    ObjectModule* registry = ObjectModule::Get();
    return registry ? registry->GetSelectedPerson() : nullptr;
}

bool OverheadServices::IsInMotiveFailure(cXObject* person)
{
    Neighbor* neighbor = person ? person->GetNeighbor() : nullptr;
    return neighbor && neighbor->IsInMotiveFailure();
}

OverheadTav* OverheadServices::GetTav(cXObject*)
{
    return nullptr;
}

bool OverheadServices::GetOverheadPoint(cXObject* person, EVec3& out)
{
    if (!person || !person->IsPersonObject())
        return false;
    // The static_cast is valid only because IsPersonObject was checked above. The dynamic_cast
    // turns a missing animator, or one of another class, into null and so into false.
    const auto* animator = dynamic_cast<const SAnimator2*>(static_cast<cXPerson*>(person)->GetAnimator());
    return animator && animator->GetBonePos(2, out);
}

bool OverheadServices::GetInstanceCentre(cXObject* object, EVec3& centre, float& radius)
{
    ITavInstance* instance = object ? object->GetITavInstance() : nullptr;
    if (!instance)
        return false;
    // Both outputs are written only once an instance is found; on false the caller's values stay
    // as they were.
    centre = instance->GetObCenter();
    EBoundSphere sphere;
    instance->GetBoundSphere(sphere);
    radius = sphere.radius;
    return true;
}

EVec3 OverheadServices::GetTilePosition(cXObject* object)
{
    return object ? object->GetCTilePt().GetEVec3M() : EVec3();
}

cXObject* OverheadServices::GetObjectFromID(short id)
{
    return cXObject::GetObjectFromID(id);
}

bool OverheadServices::ConvertSpriteIdToResId(int spriteId, SpriteTableRow& out)
{
    const ObjectFolder* folder = GetObjectFolder();
    // Find accepts a null table set, so a missing folder simply ends as false.
    return SpriteTable::Find(folder ? folder->GetObjectsDatabase() : nullptr, spriteId, out);
}

unsigned int OverheadServices::GetPersonThumbnailShaderId(ObjSelector*)
{
    // Person thumbnails are pictures the host keeps, not shaders yet.
    return 0;
}

unsigned int OverheadServices::GetTypeShaderId(ObjSelector* type)
{
    return type ? type->GetShaderId() : 0;
}

ObjSelector* OverheadServices::GetNextSelector(ObjSelector* after)
{
    const ObjectFolder* folder = GetObjectFolder();
    return folder ? folder->GetNextSelector(after) : nullptr;
}

bool OverheadServices::GetCamera(EVec3& eye, EVec3& target)
{
    ETavsCam* camera = GetCameraServices().GetPlayerCamera();
    if (!camera)
    {
        // The outputs are filled even on failure, with an eye that differs from the target, so a
        // caller that ignores the result still has a view direction.
        eye = EVec3(0.0f, -1.0f, 1.0f);
        target = EVec3();
        return false;
    }
    eye = camera->GetEye();
    target = camera->GetTarget();
    return true;
}

float OverheadServices::GetCurZoomRatio()
{
    ETavsCam* camera = GetCameraServices().GetPlayerCamera();
    return camera ? camera->GetCurZoomRatio() : 0.0f;
}

bool OverheadServices::IsDirectorInControl()
{
    return GetCameraServices().IsDirectorInControl();
}

float OverheadServices::GetScreenAspect()
{
    // Before the graphics exist the aspect is 4:3, about 1.33.
    return _pGfx ? _pGfx->GetScreenAspect() : 640.0f / 480.0f;
}

namespace SpriteTable
{

bool Find(const EQTableSet* tables, int spriteId, SpriteTableRow& out)
{
    if (!tables)
        return false;
    const ERQCheckedTable<> table(tables->getTable(kTableName), kRowSize, ERQRowSize::kExactly);
    if (!table)
        return false;
    // The rows still to be searched are first up to first + n, not including the end. With 5 rows
    // the middle is row 2: a larger id leaves rows 3 and 4, a smaller one rows 0 and 1.
    unsigned int first = 0;
    unsigned int n = table.rowCount();
    while (n > 0)
    {
        const unsigned int middle = first + n / 2;
        const ERQRow row = table[middle];
        const int id = row.I32(0);
        if (id == spriteId)
        {
            // Clearing the whole row first keeps geometry from an earlier lookup out of a result
            // that has none.
            out = SpriteTableRow();
            out.spriteId = id;
            out.shaderId = row.U32(4);
            // Comparing the offset with the size first keeps the subtraction below from going
            // under zero. In an image of 100 bytes a record at 80 just fits, while one at 90 has
            // 10 bytes left and is dropped.
            const ERQRow geometry = row.Row(8);
            // A geometry record that would end past the image is no geometry.
            if (geometry && geometry.Offset() <= geometry.Image()->Size() &&
                geometry.Image()->Size() - geometry.Offset() >= kGeometrySize)
            {
                out.hasGeometry = true;
                out.geometry.size = EVec2(geometry.F32(0), geometry.F32(4));
                out.geometry.offset = EVec3(geometry.F32(8), geometry.F32(12), geometry.F32(16));
            }
            // A row without usable geometry still counts as found, so callers must test
            // hasGeometry.
            return true;
        }
        if (n == 1)
            return false;
        if (spriteId > id)
        {
            n -= n / 2 + 1;
            first = middle + 1;
        }
        else
        {
            n /= 2;
        }
    }
    return false;
}

} // namespace SpriteTable
