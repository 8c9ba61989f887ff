// What the overhead tests share: services a test scripts, a tav instance
// that notes what the sprites and the marker tell it, and objects with a
// sprite slot, persons or not.
#pragma once

#include "presentation/house/ITavInstance.h"
#include "presentation/overhead/OverheadServices.h"
#include "presentation/overhead/OverheadTav.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/objects/object/cXObject.h"

#include <map>
#include <vector>

namespace overheadtest
{

// Keeps the last state and the list of all states it was told, so a test can tell a tav that was
// told 0 from one that was told nothing.
class FakeTav : public OverheadTav
{
public:
    void SetGlimmetState(int to) override
    {
        state = to;
        states.push_back(to);
    }
    int GetGlimmetState() const override { return state; }
    void SetSkillMeterRenderer(ESpriteRender* sprite) override { meter = sprite; }
    ESpriteRender* GetSkillMeterRenderer() const override { return meter; }

    int state = 0;
    std::vector<int> states;
    // The attached meter sprite, not owned; null while none is attached.
    ESpriteRender* meter = nullptr;
};

// An object with one sprite slot and, when asked, a display instance.
class Thing : public cXObject
{
public:
    // The slot is added in the body, when mDescriptor has already been constructed and its address
    // can be handed over.
    explicit Thing(bool person = false, ObjSelector* type = nullptr) : cXObject(type), mPerson(person)
    {
        mSpriteSlots.emplace_back(&mDescriptor, this);
    }
    // Set here because a derived destructor's body runs before the base destructor, which then
    // finds the flag already true.
    ~Thing() override { mReleased = true; }
    bool IsPerson() const override { return mPerson; }
    ITavInstance* GetITavInstance() override { return hasInstance ? &mInstance : nullptr; }
    // Must not be called after DropSlot, as the list is then empty and has no front.
    SpriteSlot& Slot() { return mSpriteSlots.front(); }
    void DropSlot() { mSpriteSlots.clear(); }

    // Set to false, this makes GetITavInstance return null, and with it
    // Services::GetInstanceCentre fail.
    bool hasInstance = true;

private:
    bool mPerson;
    SlotDescriptor mDescriptor{};
    ITavInstance mInstance;
};

// Answers the overhead code from plain fields that a test sets. The constructor installs it as the
// current services and the destructor clears them, so two must not live at once: the first to go
// would leave the other uninstalled.
class Services : public OverheadServices
{
public:
    Services() { SetOverheadServices(this); }
    ~Services() override { SetOverheadServices(nullptr); }
    // A copy's destructor would clear the installed services while the original is still in use.
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    float GetFrameTime() override { return dt; }
    cXObject* GetSelectedPerson() override { return selected; }
    bool IsInMotiveFailure(cXObject*) override { return motiveFailure; }
    // A tav that was not registered gives null, so tests can also run a sprite without a display.
    OverheadTav* GetTav(cXObject* object) override
    {
        auto it = tavs.find(object);
        return it == tavs.end() ? nullptr : it->second;
    }
    bool GetOverheadPoint(cXObject*, EVec3& out) override
    {
        out = overheadPoint;
        return true;
    }
    // Fails for a null object or one without an instance and then leaves the outputs untouched.
    bool GetInstanceCentre(cXObject* object, EVec3& centre, float& radius) override
    {
        if (!object || !object->GetITavInstance())
            return false;
        centre = instanceCentre;
        radius = instanceRadius;
        return true;
    }
    EVec3 GetTilePosition(cXObject*) override { return tilePosition; }
    cXObject* GetObjectFromID(short id) override
    {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    }
    // A missing row returns false and does not write to out.
    bool ConvertSpriteIdToResId(int id, SpriteTableRow& out) override
    {
        auto it = rows.find(id);
        if (it == rows.end())
            return false;
        out = it->second;
        return true;
    }
    unsigned int GetPersonThumbnailShaderId(ObjSelector*) override { return thumbnail; }
    unsigned int GetTypeShaderId(ObjSelector* type) override
    {
        auto it = typeShaders.find(type);
        return it == typeShaders.end() ? 0 : it->second;
    }
    // Walks the folder: null asks for the first entry, and the last entry, or one that is not in
    // the folder, gives null. Comparing i + 1 with the size keeps an empty folder from wrapping
    // the unsigned index.
    ObjSelector* GetNextSelector(ObjSelector* after) override
    {
        if (!after)
            return folder.empty() ? nullptr : folder.front();
        for (size_t i = 0; i + 1 < folder.size(); ++i)
            if (folder[i] == after)
                return folder[i + 1];
        return nullptr;
    }
    bool GetCamera(EVec3& e, EVec3& t) override
    {
        e = eye;
        t = target;
        return true;
    }
    float GetCurZoomRatio() override { return zoom; }
    bool IsDirectorInControl() override { return director; }
    bool ShouldH2DBeVisible() override { return hud; }
    float GetScreenAspect() override { return aspect; }

    // Time stands still until a test sets this.
    float dt = 0.0f;
    cXObject* selected = nullptr;
    bool motiveFailure = false;
    // The maps hold plain pointers; whatever a test registers must outlive its use.
    std::map<cXObject*, OverheadTav*> tavs;
    EVec3 overheadPoint{1.0f, 2.0f, 1.5f};
    EVec3 instanceCentre{3.0f, 4.0f, 0.5f};
    float instanceRadius = 1.0f;
    EVec3 tilePosition{5.5f, 6.5f, 1.0f};
    std::map<short, cXObject*> objects;
    std::map<int, SpriteTableRow> rows;
    unsigned int thumbnail = 0;
    std::map<ObjSelector*, unsigned int> typeShaders;
    std::vector<ObjSelector*> folder;
    EVec3 eye{0.0f, -10.0f, 10.0f};
    EVec3 target;
    float zoom = 0.0f;
    bool director = false;
    bool hud = true;
    float aspect = 4.0f / 3.0f;
};

} // namespace overheadtest
