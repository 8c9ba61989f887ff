#include "game/display/GameOverhead.h"

#include "game/globals/EGlobal.h"

#include "engine/core/EEngine.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/pointer/DirectInteractor.h"
#include "presentation/overhead/EPictureInPicture.h"
#include "presentation/overhead/ESpriteRender.h"
#include "presentation/overhead/ESpriteRenderMan.h"
#include "presentation/overhead/Glimmet.h"
#include "presentation/overhead/OverheadServices.h"
#include "presentation/overhead/OverheadTav.h"
#include "presentation/tav/ETav.h"
#include "presentation/types/DisplayTypes.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"

#include <memory>

namespace GameOverhead
{

namespace
{

std::unique_ptr<ESpriteRenderMan> gSprites;
std::unique_ptr<EPictureInPicture> gPip;
float gFrameTime = 0.0f;
bool gLive = false;

// The game's sprite manager and picture-in-picture view are the globals';
// the overhead keeps its own only for a game started without them.
ESpriteRenderMan& Sprites()
{
    if (ESpriteRenderMan* shared = _globals.GetSpriteManager())
        return *shared;
    if (!gSprites)
        gSprites = std::make_unique<ESpriteRenderMan>();
    return *gSprites;
}

class Services : public OverheadServices
{
public:
    float GetFrameTime() override { return gFrameTime; }
    OverheadTav* GetTav(cXObject* object) override { return GameOverhead::GetTav(object); }
};

Services gServices;

// The sprite slots' renderer calls reach the manager. The frame delta
// stays the slots' default: the alternation is simulation state.
class SlotServices : public SpriteSlotServices
{
public:
    void AllocSpriteRenderer(SimObject* object) override
    {
        if (auto* owner = dynamic_cast<cXObject*>(object))
            Sprites().AddSprite(owner);
    }
    void UpdateSpriteRenderer(SimObject* object) override
    {
        if (auto* owner = dynamic_cast<cXObject*>(object))
            Sprites().SetSprite(owner->GetSpriteSlot());
    }
};

SlotServices gSlotServices;

EPictureInPicture* Pip()
{
    if (EPictureInPicture* shared = _globals.GetPictureInPicture())
        return shared;
    return gPip.get();
}

cXObject* Selected()
{
    ObjectModule* registry = ObjectModule::Get();
    return registry ? registry->GetSelectedPerson() : nullptr;
}

// Direct control, once a player steers, and the person-centred pointer
// drive the marker themselves; the pointer and a game nobody plays leave it
// to the overhead.
bool InteractorDrivesMarker()
{
    using namespace InteractorModule;
    InteractorManager* manager = InteractorManager::Instance();
    Interactor* active = manager ? manager->GetPlayerInteractor(0, kAnyInteractor) : nullptr;
    if (!active)
        return false;
    if (active->GetType() == kTavInteractor)
        return true;
    const auto* direct = active->GetType() == kDirectControl ? dynamic_cast<DirectInteractor*>(active) : nullptr;
    return direct && !direct->IsUnattended();
}

} // namespace

void Start()
{
    SetOverheadServices(&gServices);
    SetSpriteSlotServices(&gSlotServices);
    if (!gPip)
        gPip = std::make_unique<EPictureInPicture>();
}

void Stop()
{
    LeaveLiveMode();
    SetSpriteSlotServices(nullptr);
    gSprites.reset();
    gPip.reset();
    SetOverheadServices(nullptr);
}

void EnterLiveMode()
{
    Glimmet::StartupAll();
    gLive = true;
    SelectionChanged(Selected());
}

void LeaveLiveMode()
{
    if (!gLive)
        return;
    gLive = false;
    Glimmet::ShutdownAll();
}

OverheadTav* GetTav(cXObject* object)
{
    if (!object || !object->IsPersonObject())
        return nullptr;
    ITavInstance* instance = object->GetITavInstance();
    // A person's display is a tav, known by its stored type without the
    // cross-cast's search; any other display still asks the cast.
    if (EStorable::IsDerivedFrom(instance, gpTypeInfo_ETav))
        return static_cast<ETav*>(instance);
    return dynamic_cast<OverheadTav*>(instance);
}

void SelectionChanged(cXObject* person)
{
    if (!gLive)
        return;
    if (OverheadTav* tav = GetTav(person))
        tav->GrabGlimmet();
}

void Frame(float seconds)
{
    gFrameTime = seconds;
    cXObject* selected = Selected();
    if (Glimmet* marker = Glimmet::GetGlimmet(); marker && !InteractorDrivesMarker())
    {
        // The frame that runs the marker lets it move again.
        marker->ClearFrameUpdateCount();
        OverheadTav* tav = GetTav(selected);
        EVec3 head;
        if (tav && tav->GetGlimmet() && gServices.GetOverheadPoint(selected, head))
        {
            marker->SetState(kGlimmetMotionFollow);
            marker->SetTargetPos(&head);
            marker->SetRotating(true);
            marker->SetBobbing(true);
            marker->Update(0);
        }
    }
    Sprites().Update();
    if (EPictureInPicture* pip = Pip())
        pip->Update();
}

void DrawIntoOrderTable()
{
    Sprites().DrawIntoOrderTable();
}

void Draw(ERC* rc)
{
    // The skill meters are drawn by the tavs' overhead phases and the marker
    // by the player's interactor, both in the level's order table.
    if (EPictureInPicture* pip = Pip())
        pip->Draw(rc);
}

ESpriteRenderMan& GetSpriteManager()
{
    return Sprites();
}

EPictureInPicture* GetPictureInPicture()
{
    return Pip();
}

void FreeSpriteRenderer(cXObject* object)
{
    Sprites().MarkSprite(object);
}

void RemoveMarkedSprites()
{
    Sprites().RemoveMarkedSprites();
}

void SetMarkerParmsColor(const float rgb[3])
{
    Glimmet::s_glimmetParms.m_color = EVec3(rgb[0], rgb[1], rgb[2]);
}

void SetMarkerColor(const float rgb[3])
{
    if (Glimmet* marker = Glimmet::GetGlimmet())
    {
        const EVec3 colour(rgb[0], rgb[1], rgb[2]);
        marker->SetColor(&colour);
    }
}

std::string Describe()
{
    int objects = 0;
    int tavs = 0;
    int all = 0;
    ESpriteRenderMan& sprites = Sprites();
    for (ENodeListNode* it = sprites.Head(); it; it = ESpriteRenderMan::Next(it))
    {
        ++all;
        const ESpriteRender* sprite = ESpriteRenderMan::GetData(it);
        cXObject* object = sprite->IsMarked() ? nullptr : sprite->GetObject();
        const SpriteSlot* slot = object ? object->GetSpriteSlot() : nullptr;
        if (!slot || !slot->IsActive())
            continue;
        ++(object->IsPersonObject() ? tavs : objects);
    }
    std::string owner = "none";
    const Glimmet* marker = Glimmet::GetGlimmet();
    if (const auto* tav = marker ? dynamic_cast<const ETav*>(marker->GetOwner()) : nullptr)
    {
        Neighbor* record = tav->GetPerson() ? tav->GetPerson()->GetNeighbor() : nullptr;
        owner = record ? record->GetName() : "a tav";
        // A user-made tav goes by its first name, as the run's report
        // names it.
        const ObjSelector* selector = record ? record->GetSelector() : nullptr;
        if (selector && !selector->GetUserName().empty())
        {
            owner.clear();
            for (char16_t unit : selector->GetUserName())
                owner.push_back(unit == u' ' ? '_' : (unit < 0x80 ? static_cast<char>(unit) : '?'));
        }
    }
    return std::to_string(all) + " sprites, " + std::to_string(objects) + " shown over objects, " +
           std::to_string(tavs) + " over tavs; marker over " + owner;
}

} // namespace GameOverhead
