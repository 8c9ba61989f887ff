// What the overhead sprites, the selection marker and the picture-in-
// picture view ask of the game: the frame time, the selected tav, a tav's
// display instance and overhead point, the sprite table, type pictures, the
// player camera and the heads-up display. The default answers from the
// simulation and the presentation; tests script their own.
#pragma once

#include "foundation/math/EVector.h"

class cXObject;
class ObjSelector;
class OverheadTav;
class EQTableSet;

// A sprite's geometry: size in world units, then the offset from the anchor.
struct SpriteGeometry
{
    EVec2 size;
    EVec3 offset;
};

// One row of the sprite table, or a slot's custom sprite.
struct SpriteTableRow
{
    int spriteId = 0;
    unsigned int shaderId = 0;
    bool hasGeometry = false;
    SpriteGeometry geometry;
};

class OverheadServices
{
public:
    virtual ~OverheadServices();

    // The engine's frame time, seconds.
    virtual float GetFrameTime();
    // The globals' selected person; null without one.
    virtual cXObject* GetSelectedPerson();
    virtual bool IsInMotiveFailure(cXObject* person);
    // The object's display instance as a tav; null for any other.
    virtual OverheadTav* GetTav(cXObject* object);
    // The person's overhead point, its animator's bone 2; false without.
    virtual bool GetOverheadPoint(cXObject* person, EVec3& out);
    // The centre of the object's display instance's bounds and the radius
    // of its bounding sphere; false without an instance.
    virtual bool GetInstanceCentre(cXObject* object, EVec3& centre, float& radius);
    // The object's tile, in world order, at height 0.
    virtual EVec3 GetTilePosition(cXObject* object);
    virtual cXObject* GetObjectFromID(short id);

    // The sprite table row of a sprite id; false without one.
    virtual bool ConvertSpriteIdToResId(int spriteId, SpriteTableRow& out);
    // A person type's thumbnail picture id, 0 without one.
    virtual unsigned int GetPersonThumbnailShaderId(ObjSelector* type);
    // A type's own picture id (its display record's), 0 for none.
    virtual unsigned int GetTypeShaderId(ObjSelector* type);
    // The object folder's types in order; null after the last.
    virtual ObjSelector* GetNextSelector(ObjSelector* after);

    // The player camera's eye and target; false without a camera.
    virtual bool GetCamera(EVec3& eye, EVec3& target);
    // The player camera's target zoom ratio, 0 nearest to 1 farthest.
    virtual float GetCurZoomRatio();
    virtual bool IsDirectorInControl();
    // The heads-up display should be visible.
    virtual bool ShouldH2DBeVisible() { return true; }
    // The globals' picture-in-picture flag (nothing sets it in play).
    virtual bool GetPictureInPictureFlag() { return pictureInPictureFlag; }
    bool pictureInPictureFlag = false;
    virtual float GetScreenAspect();
};

OverheadServices& GetOverheadServices();
// Null restores the default.
void SetOverheadServices(OverheadServices* services);

// The sprite table ("SpriteIdToResIdNode" of the objects database): rows
// of 12 bytes sorted by their signed id: the id, the shader's resource id,
// and the row of its geometry (size x, y, offset x, y, z).
namespace SpriteTable
{
constexpr const char* kTableName = "SpriteIdToResIdNode";
constexpr unsigned int kRowSize = 12;
constexpr unsigned int kGeometrySize = 20;
// Binary search of the sorted rows; false when the table is missing,
// refused or has no row of the id.
bool Find(const EQTableSet* tables, int spriteId, SpriteTableRow& out);
} // namespace SpriteTable
