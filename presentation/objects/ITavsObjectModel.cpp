/*
 * Keeps the display model of a placed object in step with the object's graphic state, and draws
 * it. MakeModel picks the class and Create applies the first state; after that Update compares the
 * state on each call, waits for the needed animation and model to load, and then changes model,
 * particles, track, shader and lights. m_curAnimDef remembers what was applied last, so the model,
 * particle and shader steps act only on a difference. Drawing relies on the matrix left by
 * DoAnimation and on the two light sets left by DoLightingCalculation.
 */
#include "presentation/objects/ITavsObjectModel.h"

#include "presentation/objects/IShellModel.h"
#include "presentation/objects/ISwimmingPoolModel.h"
#include "presentation/walls/DisplayTypeInfo.h"

#include "anim/controller/EAnimController.h"
#include "anim/data/ERAnim.h"
#include "anim/person/core/SAnimator2.h"
#include "anim/person/notes/EParticleObj.h"
#include "engine/core/EEngine.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ESubModel.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "level/lights/EILight.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "presentation/house/EHouse.h"
#include "presentation/walls/EIWallPart.h"
#include "presentation/walls/ERoom.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/person/person/cXPerson.h"

#include <algorithm>
#include <cmath>

DISPLAY_TYPE_DEFINE_ZEROED(ITavsObjectModel, ITavInstance)
DISPLAY_TYPE_DEFINE_ZEROED(ITavsWallObjectModel, ITavsObjectModel)
DISPLAY_TYPE_DEFINE_ZEROED(ITavsMultiTileObjectModel, ITavsObjectModel)
DISPLAY_TYPE_DEFINE_ZEROED(ITavsCounterTopObject, ITavsObjectModel)
DISPLAY_TYPE_DEFINE_ZEROED(IShrubObject, ITavsObjectModel)

ERShader* ITavsObjectModel::m_pWhiteShader = nullptr;
unsigned char ITavsObjectModel::_ISOM_bUpdateWarn = 0;

namespace
{

// Indices for the object's GetData.
constexpr int kFieldGraphicState = 0;
constexpr int kFieldContainerSlot = 3;
constexpr int kFieldSlotInContainer = 14;
constexpr int kFieldAnimTableIndex = 35;
constexpr int kFieldKindValue = 59;
// Definition fields, by 16-bit index.
constexpr unsigned int kDefTreeType = 78 * 2;
// Doubling turns the 16-bit index into the value passed to Field, so index 46 is asked for as 92.
constexpr unsigned int kDefPortalWallStyle = 46 * 2;
constexpr short kTypeVehicleSkydome = 5;
constexpr short kTypeCursor = 9;
constexpr unsigned int kInstFlagType5 = 0x1000000;
constexpr unsigned int kInstFlagShadowPart = 0x20000;
// Bits of GetCursFlags. More than one can be set; the lighting tests invalid before valid and
// valid before the highlights, so 0x2 and 0x4 together give the invalid look.
constexpr unsigned short kCursHighlight = 0x1;
constexpr unsigned short kCursValid = 0x2;
constexpr unsigned short kCursInvalid = 0x4;
constexpr unsigned short kCursHighlight2 = 0x8;
constexpr unsigned short kCursFollows = 0x40;
constexpr unsigned short kCursContainerKnown = 0x80;
constexpr unsigned short kCursDynamic = 0x100;
constexpr float kPi = 3.14159265358979f;

// Columns x and y exchanged: the lot's tile axes cross the world's.
void SwapXY(EMat4& m)
{
    // Exchanging the columns swaps x and y in whatever the matrix produces: a translation row of
    // (3, 7, 0) becomes (7, 3, 0).
    for (int r = 0; r < 4; ++r)
        std::swap(m.m[r][0], m.m[r][1]);
}

// The defaults serve until a replacement is installed. The replacement is only pointed to, never
// deleted here, so it must outlive its use; setting null brings the defaults back.
ObjectModelServices s_defaults;
ObjectModelServices* s_services = nullptr;

unsigned int Id(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

// Light that comes from no direction: only the ambient colour counts. Components may exceed 1, as
// the green of 2 for a valid cursor does.
ELights FlatLights(const EVec3& ambient)
{
    ELights lights;
    lights.ambient.colour = ambient;
    lights.numDirLights = 0;
    lights.numPointLights = 0;
    return lights;
}

// Gives null when the instance is absent or of a class not derived from ITavsObjectModel. The
// object itself must not be null.
IObjectAnimationModel* FindModel(cXObject* object)
{
    return dynamic_cast<ITavsObjectModel*>(object->GetITavInstance());
}

// A shell shows the detailed model of its display record (its second) up
// close and the simple one (its first) far away; the pieces are cut once the
// shell object holds the instance.
ITavInstance* MakeShellModel(cXObject* object, EIObjectMan::eLevelOfDetailInstance lod)
{
    const ObjDefinitionExtension display = object ? object->GetDef().GetExtension() : ObjDefinitionExtension();
    std::vector<ObjAnimDef> defs;
    if (!display.IsValid() || !display.GetAnimDefs(defs, nullptr) || defs.empty())
        return nullptr;
    auto* shell = new IShellModel();
    shell->SetXOb(object);
    // A record with a single definition uses it at any distance. With two, the high level takes
    // defs[1] and every other level takes defs[0].
    const unsigned int model =
        lod == EIObjectMan::kLODHigh && defs.size() > 1 ? defs[1].GetModelID() : defs[0].GetModelID();
    shell->SetModel(model, false, shell, nullptr);
    shell->SetObjOrient();
    return shell;
}

ITavInstance* MakeModel(cXObject* object, EIObjectMan::eInstanceClass kind, EHouse* house,
                        EIObjectMan::eLevelOfDetailInstance lod)
{
    ITavsObjectModel* model = nullptr;
    switch (kind)
    {
    case EIObjectMan::kWallObjectModel:
        model = new ITavsWallObjectModel();
        break;
    case EIObjectMan::kCounterTopObject:
        model = new ITavsCounterTopObject();
        break;
    case EIObjectMan::kMultiTileObjectModel:
        model = new ITavsMultiTileObjectModel();
        break;
    case EIObjectMan::kSwimmingPoolModel:
        model = new ISwimmingPoolModel();
        break;
    case EIObjectMan::kObjectModel:
        model = IsShrubId(object) ? static_cast<ITavsObjectModel*>(new IShrubObject()) : new ITavsObjectModel();
        break;
    case EIObjectMan::kShellModel:
        // Shells skip the Create call below, since MakeShellModel has already given them their
        // object, model and orientation.
        return MakeShellModel(object, lod);
    default:
        // An unknown class yields null, and so does a shell whose object has no usable display
        // record, so the caller has to allow for it.
        return nullptr;
    }
    model->Create(object, house, lod);
    return model;
}

} // namespace

// ---------------------------------------------------------------------------
// Services

ObjectModelServices::~ObjectModelServices() = default;

float ObjectModelServices::GetFrameTime()
{
    return _dt;
}

float ObjectModelServices::GetSimSpeed()
{
    cSimulator* simulator = GetSimulator();
    // The multiplier counts only in simulator mode 1. Any other mode, or no simulator, gives 1.0.
    return simulator && simulator->GetMode() == 1 ? simulator->GetSpeedMultiplier() : 1.0f;
}

const std::vector<ECntrMdlLkupNode>& ObjectModelServices::GetCounterModelTable()
{
    // Static because a reference is returned; a local table would be gone by the time the caller
    // reads it.
    static const std::vector<ECntrMdlLkupNode> none;
    return none;
}

// The base services know no animation tables: the count is 0 and the entry id is 0. A derived
// class supplies real ones.
int ObjectModelServices::GetAnimTableCount(cXObject*, bool)
{
    return 0;
}

unsigned int ObjectModelServices::GetAnimTableEntry(cXObject*, bool, int)
{
    return 0;
}

ObjectModelServices& GetObjectModelServices()
{
    return s_services ? *s_services : s_defaults;
}

void SetObjectModelServices(ObjectModelServices* services)
{
    s_services = services;
}

// Hands out the two functions that are local to this source, which is the only way other code gets
// at them. It has to run before EIObjectMan is asked for models of these classes.
void InitObjectModels()
{
    EIObjectMan::SetModelFactory(MakeModel);
    SetObjectModelFinder(FindModel);
}

// ---------------------------------------------------------------------------
// Construction

ITavsObjectModel::ITavsObjectModel()
{
    // Clears the top five bits, 27 to 31, and leaves the lower ones as they are.
    m_modelFlags &= 0x07FFFFFFu;
    AddFlags(0x100 | 0x200);
    // One reference, given back in the destructor under the same name. The pointer may be null,
    // and the highlight ring is then not drawn.
    m_pCursorModel = static_cast<ERModel*>(_modelman.AddRef(Id("TRACKING_CURSOR")));
}

ITavsObjectModel::~ITavsObjectModel()
{
    for (ITavInstance* sub : m_subObjects)
        sub->SafeDelete();
    m_subObjects.clear();
    if (m_heldShader)
        _shaderman.DelRef(m_heldShader, kDelRefDefault);
    DeleteAllEffects();
    ClearPreloadedAnims();
    if (m_preloadedModel)
        _modelman.DelRefAsync(m_preloadedModel, kDelRefDefault);
    if (m_pCursorModel)
        _modelman.DelRef(Id("TRACKING_CURSOR"), kDelRefDefault);
    // CleanupStuff deletes the lights too and empties the list, so after it this loop has nothing
    // to do.
    for (EILight* light : m_lights)
        delete light;
    m_lights.clear();
    if (m_pController)
    {
        // The controller is shut down while it still exists, because the unique pointer frees it
        // only after this body ends.
        m_pController->Shutdown(this);
        cXObject* object = GetXOb();
        // The object may have been given another controller since, so its pointer is cleared only
        // if it still names this one.
        if (object && object->GetAnimController() == m_pController.get())
            object->SetAnimController(nullptr);
    }
    // The instance's own pointer must not outlast the controller either.
    SetAnimController(nullptr);
}

void ITavsObjectModel::Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance lod)
{
    StoreCreateArguments(object, house);
    m_lod = lod;
    if (object && house)
    {
        // Orientation comes first: applying the state reads it, both to place new particle effects
        // and to build the draw matrix.
        SetObjOrient();
        SetInitalObjectState();
    }
    else
        DoAnimation();
    // Colouring needs a loaded model, so Init waits until the state has chosen one.
    if (HasModel())
        Init();
    if (object && object->GetType() == kTypeVehicleSkydome)
        AddFlags(kInstFlagType5);
}

void ITavsObjectModel::Init()
{
    cXObject* object = GetXOb();
    // Only the low byte decides whether there is a colour, though the full index is passed on. An
    // index of 0x100 has a zero low byte and changes nothing.
    if (object && (object->GetColorIndex() & 0xFF) != 0)
        ModifyColor(object->GetColorIndex());
}

// ---------------------------------------------------------------------------
// Graphic state

void ITavsObjectModel::SetInitalObjectState()
{
    cXObject* object = GetXOb();
    const int state = object ? object->GetData(kFieldGraphicState) : 0;
    // A state equal to m_curState counts as applied already. Without an object the state is taken
    // as 0.
    if (state == m_curState)
        return;
    const ObjAnimDef definition = GetAnimDef(state, _ISOM_bUpdateWarn != 0);
    m_waitingForPickup = 0;
    m_curState = state;
    // The order matters. UpdateModel forgets the remembered animation and shader ids, so it must
    // precede the steps that compare them, and SetupCharacter makes the controller before the
    // track step runs.
    UpdateModel(definition);
    SetupCharacter();
    UpdateParticle(definition);
    UpdateAnimTrack(definition, false);
    UpdateShader(definition);
    // The first state decides whether the model's lights shine, as every
    // later change does: a lamp entered while off must not glow until it
    // has been switched on and off again.
    m_curAnimDef.SetLight(definition.GetLight());
    TurnLights(definition.GetLight() == 1);
    DoAnimation();
}

void ITavsObjectModel::UpdateModel(const ObjAnimDef& definition)
{
    const unsigned int id = definition.GetModelID();
    // Compares the definition's id, not the id of the loaded model, which can differ for trees and
    // shells.
    if (id == m_curAnimDef.GetModelID())
        return;
    m_curAnimDef.SetModelID(id);
    // Id 0 keeps the present model on show but is still recorded, so a later return to the former
    // id sets that model again.
    if (id != 0)
        SetSOMModel(id);
    // A new model has had neither track nor shader applied. If the old model wore shader 7 and the
    // new definition also names 7, UpdateShader would see no difference and leave the new model
    // without it, were the ids not forgotten here.
    m_curAnimDef.SetAnimationID(0);
    m_curAnimDef.SetSearchShaderID(0);
    m_curAnimDef.SetShaderID(0);
}

void ITavsObjectModel::SetSOMModel(unsigned int id)
{
    // Kept to tell below whether the model really changed, since two definition ids can lead to
    // the same model.
    const unsigned int before = GetModelId();
    const unsigned int model = GetTreeModelId(GetTreeType(), id);
    cXObject* object = GetXOb();
    // A shell ignores the id it was given and chooses by level of detail instead.
    if (object && object->IsShell())
        SetShellModel();
    else
        SetModel(model, object && object->IsRoof(), this, m_pController.get());
    // A window needs a portal size; one that is already set is kept.
    if (object && object->IsWindow() && GetPortalSize() == 0)
        SetPortalSize(1);
    if (ERModel* loaded = GetModel(); loaded && m_pController)
        m_pController->SetModelScaler(loaded->GetScale());
    // The pair of calls runs only if the model id changed while a track was set and the deferred
    // flag was on. It leaves the controller disabled, having passed it the current draw matrix
    // both times.
    if (GetModelId() != before && m_trackState != kNoTrack && (m_modelFlags & kEnableDeferred) && m_pController)
    {
        m_pController->Enable(true, GetDrawMatrix());
        m_pController->Enable(false, GetDrawMatrix());
    }
}

// Makes the same choice as MakeShellModel, except that a level which is neither high nor low
// leaves the current model alone instead of taking the first definition.
void ITavsObjectModel::SetShellModel()
{
    cXObject* object = GetXOb();
    const ObjDefinitionExtension display = object ? object->GetDef().GetExtension() : ObjDefinitionExtension();
    std::vector<ObjAnimDef> defs;
    if (!display.IsValid() || !display.GetAnimDefs(defs, nullptr) || defs.empty())
        return;
    unsigned int model = 0;
    if (m_lod == EIObjectMan::kLODHigh)
        model = defs.size() > 1 ? defs[1].GetModelID() : defs[0].GetModelID();
    else if (m_lod == EIObjectMan::kLODLow)
        model = defs[0].GetModelID();
    else
        return;
    SetModel(model, false, this, m_pController.get());
}

void ITavsObjectModel::UpdateShader(const ObjAnimDef& definition)
{
    const unsigned int shader = definition.GetShaderID();
    // Shader 0 means no change, not no shader. Going from a state with shader 7 to one with 0 and
    // back to 7 does nothing at all, provided the model stays the same.
    if (shader == 0 || shader == m_curAnimDef.GetShaderID())
        return;
    m_curAnimDef.SetShaderID(shader);
    m_curAnimDef.SetSearchShaderID(definition.GetSearchShaderID());
    ChageShader(definition.GetSearchShaderID(), shader);
}

void ITavsObjectModel::ChageShader(unsigned int search, unsigned int shader)
{
    if (!HasModel())
        return;
    // The model holds at most one shader reference, so the old one goes before the new one is
    // taken.
    if (m_heldShader)
        _shaderman.DelRef(m_heldShader, kDelRefDefault);
    // Zeroed at once, so that a failed AddRef below leaves nothing for the destructor to release a
    // second time.
    m_heldShader = 0;
    if (shader == 0)
        return;
    if (_shaderman.AddRef(shader))
        m_heldShader = shader;
    ChangeShader(search, shader);
}

void ITavsObjectModel::UpdateParticle(const ObjAnimDef& definition)
{
    cXObject* object = GetXOb();
    // A hidden object returns before the id is recorded, so the effect still counts as a change
    // when this is next called with the object showing.
    if (object && object->GetData(kFieldNoInteractions) != 0)
        return;
    const unsigned int id = definition.GetEffectID();
    if (id == m_curAnimDef.GetEffectID())
        return;
    m_curAnimDef.SetEffectID(id);
    // Effects marked continual outlast a change of state. The ones started from a definition are
    // not so marked and end here.
    DeleteNonContinualParticleEffects();
    if (id != 0)
        CreateEffect(id, false);
}

void ITavsObjectModel::CreateEffect(unsigned int id, bool continual)
{
    auto effect = std::make_unique<Effects::EParticleObj>();
    EMat4 orient;
    GetOrient(orient);
    // An effect that cannot be created is freed on return and never enters the list, so the
    // drawing code can use each entry's object without a test.
    if (!effect->CreateEffects(orient, 0.0f, id, true))
        return;
    RunningEffect running;
    running.obj = std::move(effect);
    running.id = id;
    running.continual = continual;
    m_effects.push_back(std::move(running));
}

// Gives the first match when an id runs more than once, and -1 when it does not run.
int ITavsObjectModel::FindEffect(unsigned int id) const
{
    for (std::size_t i = 0; i < m_effects.size(); ++i)
        if (m_effects[i].id == id)
            return static_cast<int>(i);
    return -1;
}

void ITavsObjectModel::DeleteNonContinualParticleEffects()
{
    m_effects.erase(std::remove_if(m_effects.begin(), m_effects.end(),
                                   [](const RunningEffect& effect) { return !effect.continual; }),
                    m_effects.end());
}

void ITavsObjectModel::DeleteAllEffects()
{
    m_effects.clear();
}

void ITavsObjectModel::SetupCharacter()
{
    cXObject* object = GetXOb();
    if (!object)
        return;
    const ObjDefinition definition = object->GetDef();
    const ObjDefinitionExtension display = definition.GetExtension();
    // Character 0 means no skeleton. No controller is made then, and the model is drawn with its
    // plain matrix.
    if (!display.IsValid() || display.GetCharacterID() == 0)
        return;
    if (!m_pController)
        m_pController = std::make_unique<EAnimController>();
    // Any non-zero tree type uses the one tree skeleton in place of the character its display
    // record names.
    if (definition.Field(kDefTreeType) != 0)
        m_pController->Init(this, Id("ISTREESKELETONWII"), kAnimatedInstance, 0);
    else
        m_pController->Init(this, display.GetCharacterID(), kAnimatedObject, 0);
    // A person's own controller is left alone; only the instance is pointed at this one.
    if (!object->IsPerson())
        object->SetAnimController(m_pController.get());
    SetAnimController(m_pController.get());
}

void ITavsObjectModel::SetupLights()
{
    ERModel* model = GetModel();
    if (!model)
        return;
    // The two light lists are paired by index, so the shorter one sets the count: three lights
    // with two extended records make two.
    const int count = std::min(model->GetLightCount(), model->GetLightExCount());
    WorldLighting* lighting = m_pHouse ? m_pHouse->GetWorldLighting() : nullptr;
    EMat4 orient;
    GetOrient(orient);
    for (int i = 0; i < count; ++i)
    {
        EILight* light = EILight::CreateLight(model->GetLight(i), model->GetLightEx(i));
        if (!light)
            continue;
        if (auto* point = dynamic_cast<EIPointLight*>(light))
        {
            // The light's own transform is carried through the model's orientation, and the bottom
            // row of the product is its position in the world. This happens once, so a model
            // turned or moved later does not take its lights along by this code.
            const EMat4 placed = model->GetLightEx(i).transform * orient;
            point->SetPosition(placed.GetRow(3));
            point->SetFalloff(point->GetFalloffStart(), 64.0f, true);
        }
        if (cXObject* object = GetXOb())
            light->RegisterThisSideFn(static_cast<unsigned short>(object->GetID()), EIObjectMan::ThisSide);
        // Lights made after the state was set shine only where it says so.
        light->Enable(m_curAnimDef.GetLight() == 1);
        // The lighting and m_lights share the pointer, with deletion left to this class.
        // CleanupStuff therefore takes a light out of the lighting before deleting it.
        if (lighting)
            lighting->InsertLight(light);
        m_lights.push_back(light);
    }
}

void ITavsObjectModel::TurnLights(bool on)
{
    for (EILight* light : m_lights)
        light->Enable(on);
}

void ITavsObjectModel::SaveLightsState()
{
    for (EILight* light : m_lights)
        light->SaveState();
}

void ITavsObjectModel::RestoreLightsState()
{
    for (EILight* light : m_lights)
        light->RestoreState();
}

void ITavsObjectModel::CreateShadow()
{
    // Three cases follow from this pointer: null for no shadow, this for a model that draws its
    // own, and otherwise a separate instance. Code that moves, removes or deletes the shadow must
    // first rule out this, or it would act on the model itself.
    m_pShadow = nullptr;
    // Every model draws its own shadow pass.
    ERModel* model = GetModel();
    if (!model)
        return;
    m_pShadow = this;
    AddFlags(kInstFlagShadowPart);
    if (cXObject* object = GetXOb())
        SetAnimController(object->GetAnimController());
}

void ITavsObjectModel::CalcOrient()
{
    EMat4 matrix;
    matrix.RotateZ(m_rotation);
    matrix.PostTranslate(m_position);
    // Scaling x and y by -1 is a half turn about z. It is put in front of the rotation and
    // translation, so m_position itself is unaffected, while a point at (1, 0) on the model is
    // turned as if it lay at (-1, 0).
    matrix.PreScale(EVec3(-1.0f, -1.0f, 1.0f));
    SetOrient(matrix);
    CalcDynamicOrient();
}

void ITavsObjectModel::CalcDynamicOrient()
{
    // A model that is its own shadow needs no second placing; lifting it would shift the model.
    if (!m_pShadow || m_pShadow == this)
        return;
    EMat4 orient;
    GetOrient(orient);
    EVec3 at = orient.GetRow(3);
    // Raises a copy of the orientation by 0.1, so the separate shadow lies just above the model's
    // origin and the model stays put.
    at.z += 0.1f;
    orient.SetRow(3, at, 1.0f);
    m_pShadow->SetOrient(orient);
}

int ITavsObjectModel::GetAdjacentRoom(bool recompute)
{
    // The wall is remembered between calls. Pass recompute after the portal or the walls have
    // changed, or the old wall is used again.
    if (recompute)
        m_pPortalWall = nullptr;
    cXObject* object = GetXOb();
    if (!object || !object->IsPortal())
        return -1;
    if (!m_pPortalWall)
        SetWallForPortal();
    // -1 covers both an object that is no portal and a portal for which no wall was found.
    return m_pPortalWall ? m_pPortalWall->GetAdjacentRoom() : -1;
}

void ITavsObjectModel::SetWallForPortal()
{
    cXObject* object = GetXOb();
    ERoom* walls = m_pHouse ? m_pHouse->GetActiveWallManager() : nullptr;
    if (!object || !object->IsPortal() || !walls)
        return;
    const CTilePt tile = object->GetCTilePt();
    unsigned int segment = static_cast<unsigned int>(object->GetRequiredSegment());
    // A segment the object asks for wins. Otherwise the tile's walls are searched for the style
    // named in the definition, and a tile out of bounds is not looked up.
    if (segment == 0 && !GetWorldGrid().OutOfBounds(tile))
    {
        const TileWalls found = GetWorldGrid().GetWall(tile);
        const short style = object->GetDef().Field(kDefPortalWallStyle);
        // The loop stops at the first matching style because segment is then no longer 0.
        for (unsigned int s = found.First(); s != 0 && segment == 0; s = found.Next(s))
            if (static_cast<short>(found.GetStyle(s)) == style)
                segment = s;
    }
    // With no match the pointer stays as it was, which is null when GetAdjacentRoom made the call.
    if (segment != 0)
        m_pPortalWall = walls->GetWallFromTileAndSegment(static_cast<TileWallsSegment>(segment), tile);
}

void ITavsObjectModel::InsertSubModelsInHouse(ERLevel* level)
{
    for (ITavInstance* sub : m_subObjects)
        if (level)
            level->InsertInstance(sub, nullptr);
}

// Takes the sub-objects, their separate shadows and their portal lights out of the level without
// deleting them. The sub-objects stay in the list, and the destructor disposes of them.
void ITavsObjectModel::RemoveSubModelsFromHouse(ERLevel* level)
{
    if (!level)
        return;
    WorldLighting* lighting = level->GetWorldLighting();
    for (ITavInstance* sub : m_subObjects)
    {
        level->RemoveInstance(sub);
        if (EIStaticModel* shadow = sub->GetShadow(); shadow && shadow != sub)
            level->RemoveInstance(shadow);
        for (int side = 0; side < 2 && lighting; ++side)
            if (EIPortalPointLight* light = sub->GetPortalLight(side))
                lighting->RemoveLight(light);
    }
}

void ITavsObjectModel::PropigateFlagsToSubModels()
{
    const unsigned short flags = GetCursFlags();
    for (ITavInstance* sub : m_subObjects)
        sub->SetCursFlags(flags);
}

void ITavsObjectModel::OrientSubObjects()
{
    // The sub-objects of these classes have no orientation hook of their own.
}

void ITavsObjectModel::OrentSubObject()
{
    cXObject* object = GetXOb();
    if (!object)
        return;
    const CTilePt tile = object->GetCTilePt();
    const EVec3 origin = HouseOrigin();
    EMat4 matrix;
    // Directions are eighths of a full turn: direction 2 gives a rotation of 90 degrees.
    matrix.RotateZ(object->GetDirection() * kPi * 0.25f);
    matrix.PostTranslate(EVec3(tile.GetX() + origin.x + kTileCentre, tile.GetY() + origin.y + kTileCentre, 0.0f));
    // Done last, so it swaps the position as well as the axes. With the house origin at zero, tile
    // (3, 7) ends up at x = 7 + kTileCentre and y = 3 + kTileCentre.
    SwapXY(matrix);
    SetOrient(matrix);
    Update();
}

bool ITavsObjectModel::IsMultiTilePart()
{
    cXObject* object = GetXOb();
    const ObjDefinitionExtension display = object ? object->GetDef().GetExtension() : ObjDefinitionExtension();
    return display.IsValid() && display.SharesInstance();
}

float ITavsObjectModel::GetHeightOffset()
{
    cXObject* object = GetXOb();
    if ((m_modelFlags & kFrozen) || !object)
        return 0.0f;
    cXObject* container = object->GetContainer();
    auto* person = dynamic_cast<cXPerson*>(container);
    auto* animator = person ? dynamic_cast<SAnimator2*>(person->GetAnimator()) : nullptr;
    EVec3 bone;
    if (!animator || !animator->GetBonePos(0, bone))
        return 0.0f;
    // The height of the person's bone 0 is limited to the range 0 to 1: 0.0005 or a negative
    // height gives 0, 0.4 stays, and 1.7 gives 1.
    return bone.z > 0.001f ? std::min(bone.z, 1.0f) : 0.0f;
}

bool ITavsObjectModel::IsVisible()
{
    cXObject* object = GetXOb();
    return HasModel() && (!object || object->GetData(kFieldNoInteractions) == 0);
}

bool ITavsObjectModel::IsBeingInteractedWith()
{
    cXObject* object = GetXOb();
    if (!object)
        return false;
    // A hidden object does not count by its own use, but it can still count through its group
    // below.
    if (object->GetData(kFieldInUse) > 0 && !IsHidden())
        return true;
    const short kind = object->GetData(kFieldKindValue);
    // Only for these two kinds does use of one part make the whole multi-tile group count as in
    // use.
    if (kind != 46 && kind != 4)
        return false;
    auto* group = object->IsReallyMultiTile() ? KnownCast<cXMTObject>(object) : nullptr;
    if (!group)
        return false;
    for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        if (part->GetData(kFieldInUse) > 0)
            return true;
    return false;
}

int ITavsObjectModel::VisibilityTest(E3DWindow& window)
{
    int result = window.Test(GetBounds(), m_keptTest);
    // Bit 0x2 in the window's answer is kept even for a hidden model; without it, a hidden or
    // invisible model gets 1.
    if ((result & 0x2) == 0 && (!IsVisible() || IsHidden()))
        result = 1;
    // Tested last, so that an object in use gives 8 whatever the tests above said.
    if (IsBeingInteractedWith())
        result = 8;
    return result;
}

int ITavsObjectModel::GetTreeType()
{
    cXObject* object = GetXOb();
    const short type = object ? object->GetDef().Field(kDefTreeType) : 0;
    // The definition counts tree types from 1. Field 1 becomes row 0 of the table, while 0,
    // meaning no tree, becomes 4, which is outside the table and makes the lookups return their
    // input.
    return type != 0 ? type - 1 : 4;
}

namespace
{

// In a pair of names the first is the model looked for and the second its replacement. The
// fallback stands in for a model that matches no pair.
struct TreeRow
{
    const char* names[3][2];
    const char* fallback;
    const char* animation;
};

const TreeRow kTreeRows[4] = {
    {{{"ISPALMTREETRUNKORVIK", "ISPALMTREEWIITRUNKORVIK"},
      {"ISPALMTREETRUNKORVIKFRUITFULL", "ISPALMTREEWIITRUNKORVIKFRUITFULL"},
      {"ISPALMTREETRUNKORVIKFRUITSOME", "ISPALMTREEWIITRUNKORVIKFRUITSOME"}},
     "ISPALMTREEWIITRUNK",
     "O_ISTREEWIICLIMBABLE1"},
    {{{"ISDATEPALMTREETRUNK", "ISDATEPALMTREEWIITRUNK"},
      {"ISDATEPALMTREETRUNKFRUITFULL", "ISDATEPALMTREEWIITRUNKFRUITFULL"},
      {"ISDATEPALMTREETRUNKFRUITSOME", "ISDATEPALMTREEWIITRUNKFRUITSOME"}},
     "ISDATEPALMTREEWIITRUNK",
     "O_TREECLIMBABLEWII2"},
    {{{"ISBANANATREETRUNK", "ISBANANATREEWIITRUNK"},
      {"ISBANANATREETRUNKFRUITFULL", "ISBANANATREEWIITRUNKFRUITFULL"},
      {"ISBANANATREETRUNKFRUITSOME", "ISBANANATREEWIITRUNKFRUITSOME"}},
     "ISBANANATREEWIITRUNK",
     "O_ISTREEWIIBANANAPOSE"},
    {{{"ISPAPAYATREETRUNK", "ISPAPAYATREEWIITRUNK"},
      {"ISPAPAYATREETRUNKFRUITFULL", "ISPAPAYATREEWIITRUNKFRUITFULL"},
      {"ISPAPAYATREETRUNKFRUITSOME", "ISPAPAYATREEWIITRUNKFRUITSOME"}},
     "ISPAPAYATREEWIITRUNK",
     "O_ISTREEWIICLIMBABLE1"},
};

} // namespace

// Expects the id from the definition. An id that was already replaced matches no first name and
// would come back as the fallback, losing its fruit variant.
unsigned int ITavsObjectModel::GetTreeModelId(int type, unsigned int model)
{
    if (type < 0 || type > 3)
        return model;
    const TreeRow& row = kTreeRows[type];
    for (const auto& pair : row.names)
        if (Id(pair[0]) == model)
            return Id(pair[1]);
    return Id(row.fallback);
}

unsigned int ITavsObjectModel::GetTreeAnimationId(int type, unsigned int animation)
{
    if (type < 0 || type > 3)
        return animation;
    // A tree has one animation per type, so the id passed in is not used.
    return Id(kTreeRows[type].animation);
}

void ITavsObjectModel::CleanupStuff(ERLevel* level)
{
    WorldLighting* lighting = level ? level->GetWorldLighting() : nullptr;
    for (int side = 0; side < 2; ++side)
        if (EIPortalPointLight* light = GetPortalLight(side))
        {
            // Out of the lighting first, then deleted, so the lighting is not left with a pointer
            // to a freed light. The loop over m_lights keeps the same order.
            if (lighting)
                lighting->RemoveLight(light);
            delete light;
            SetPortalLight(side, nullptr);
        }
    for (EILight* light : m_lights)
    {
        if (lighting)
            lighting->RemoveLight(light);
        delete light;
    }
    m_lights.clear();
    // Only a separate shadow is deleted. A model that is its own shadow would otherwise delete
    // itself here.
    if (m_pShadow && m_pShadow != this)
    {
        if (level)
            level->RemoveInstance(m_pShadow);
        delete m_pShadow;
    }
    m_pShadow = nullptr;
    DeleteAllEffects();
    ClearPreloadedAnims();
}

// ---------------------------------------------------------------------------
// Frame

void ITavsObjectModel::Update()
{
    cXObject* object = GetXOb();
    if ((m_modelFlags & kFrozen) || !object)
        return;

    // A held object keeps its turn but moves with its holder's model.
    cXObject* container = object->GetContainer();
    ITavInstance* holder = container ? container->GetITavInstance() : nullptr;
    if (holder && (holder->GetCursFlags() & kCursFollows) && container->GetContainer() &&
        container->GetContainer()->IsPerson())
    {
        EMat4 orient;
        GetOrient(orient);
        EVec3 at;
        holder->GetPos(at);
        orient.SetRow(3, at, 1.0f);
        SetOrient(orient);
    }

    const int state = object->GetData(kFieldGraphicState);
    ObjAnimDef definition = GetAnimDef(state, _ISOM_bUpdateWarn != 0);
    CheckAnimationPreload();
    CheckModelPreload(definition);
    m_restartedUnchanged = false;

    const bool differs = state != m_curState;
    // A synchronised object and one that restarts every frame go through the full change even when
    // the state is the same; differs marks the parts meant for a real change.
    if (differs || object->GetSyncObject() || object->GetObjAnimFlag(kAnimRestartEveryFrame))
    {
        m_pendingState = state;
        m_waitingForPickup = 0;
        if (differs)
        {
            PreloadAnimation(definition.GetAnimationID());
            SetPreloadedModel(definition.GetModelID());
        }
        const unsigned int check = GetAnimationToCheck(definition);
        // Returning before m_curState is set makes the next Update see the same difference and try
        // again. Until the animation and model are loaded the old look stays, and the placing and
        // animation further down are skipped too.
        if (!m_preloadedLoaded || (check != 0 && !IsAnimLoaded(check)))
            return;
        UpdateModel(definition);
        UpdateParticle(definition);
        if (!object->GetObjAnimFlag(kAnimFromTable))
        {
            const ObjDefinitionExtension display = object->GetDef().GetExtension();
            if (display.IsValid() && display.GetCharacterID() != 0)
            {
                bool restart = false;
                if (!differs && object->GetSyncObject() && m_pController)
                {
                    EACTrack* track = m_pController->GetExecutingTrack();
                    // With the state unchanged, a synchronised object restarts only after its
                    // track has run out: a track of 30 frames restarts once m_frame reaches 30.
                    restart = track && track->m_anim && track->m_frame >= track->m_anim->GetFrameCount();
                }
                UpdateAnimTrack(definition, restart);
            }
        }
        else
        {
            GetAnimRefByIndex(object->GetData(kFieldAnimTableIndex), _ISOM_bUpdateWarn != 0);
            if (object->GetObjAnimFlag(kAnimRestartOnce))
            {
                UpdateAnimTrack(definition, true);
                // The request is used up here, or the track would start over on every later pass
                // through this branch.
                object->SetObjAnimFlag(kAnimRestartOnce, false);
            }
            else
                UpdateAnimTrack(definition, false);
        }
        UpdateAnimOverlayTracks();
        UpdateShader(definition);
        if (definition.GetLight() != m_curAnimDef.GetLight())
        {
            m_curAnimDef.SetLight(definition.GetLight());
            TurnLights(definition.GetLight() == 1);
        }
        // Counts real changes of state only, not the passes made for synchronising or restarting.
        if (differs)
            ++m_stateChanges;
        m_curState = state;
    }
    else
    {
        // The state is unchanged, so the definition read above is the
        // current state's.
        UpdateAnimOverlayTracks();
        const bool restart = object->HaveGraphicsBeenTagged() && definition.GetAnimationID() != 0;
        // Also read further down, where it holds back the return of hidden effects during a call
        // that restarts the track.
        m_restartedUnchanged = restart;
        UpdateAnimTrack(definition, restart);
    }

    // Effects leave with a hidden object and come back when it shows again.
    const bool hidden = object->GetData(kFieldNoInteractions) != 0;
    if (!m_effects.empty())
    {
        // The flag records that effects were dropped because the object was hidden. A model that
        // had none running at that time does not get it, and so starts none from here when it
        // shows again.
        if (!(m_modelFlags & kEffectsHidden) && hidden)
        {
            m_modelFlags |= kEffectsHidden;
            DeleteAllEffects();
        }
    }
    else if ((m_modelFlags & kEffectsHidden) && !hidden && !m_restartedUnchanged)
    {
        m_modelFlags &= ~kEffectsHidden;
        if (m_curAnimDef.GetEffectID() != 0)
            CreateEffect(m_curAnimDef.GetEffectID(), false);
    }

    // Chooses the final placing. When true, the matrix set from a slot or bone stands and only a
    // separate shadow follows; when false, CalcOrient rebuilds the orientation from m_position and
    // m_rotation and replaces any matrix set above.
    bool dynamic = false;
    const unsigned short curs = GetCursFlags();
    if (curs & kCursFollows)
    {
        if (container && (curs & kCursContainerKnown))
        {
            const int slot = object->GetData(kFieldContainerSlot);
            auto* person = dynamic_cast<cXPerson*>(container);
            auto* animator = person ? dynamic_cast<SAnimator2*>(person->GetAnimator()) : nullptr;
            EAnimController* bones = container->GetAnimController();
            if (animator)
            {
                EMat4 matrix;
                if (animator->GetSlotOrient(matrix, static_cast<unsigned int>(slot)))
                    SetOrient(matrix);
                // The slot matrix already holds place and turn, so the model's own values are
                // reset.
                m_position = EVec3();
                m_rotation = 0.0f;
                dynamic = (curs & kCursDynamic) != 0;
            }
            else if (bones && bones->GetNodeCount() > 0)
            {
                const ObjectSlot* held = container->GetHierarchySlot(object->GetData(kFieldSlotInContainer));
                const int bone = 0;
                EMat4 matrix;
                bones->CalcNodeOrient(bone, matrix);
                if (held)
                {
                    // Slot offsets are in sixteenths of a unit: an x offset of 8 moves the object
                    // half a unit along the bone's own x axis, not the world's.
                    const EVec3 moved = matrix.GetRow(0) * (held->GetXOffset() * 0.0625f) +
                                        matrix.GetRow(1) * (held->GetYOffset() * 0.0625f);
                    matrix.SetRow(3, matrix.GetRow(3) + moved, 1.0f);
                }
                SetOrient(matrix);
                dynamic = (curs & kCursDynamic) != 0;
            }
            else if (auto* model = dynamic_cast<ITavsObjectModel*>(holder); model && model->HasModel())
            {
                EBoundSphere sphere;
                model->GetBoundSphere(sphere);
                // With no skeleton to follow, the object stands on top of its holder: at the
                // centre of the holder's sphere in x and y, and at the upper edge of its bounds in
                // z.
                m_position = EVec3(sphere.centre.x, sphere.centre.y, model->GetBounds().max.z);
                // The object's direction is relative to the holder, so the holder's turn is added.
                m_rotation = object->GetDirection() * kPi * 0.25f + model->GetRot();
            }
        }
        if (dynamic)
            CalcDynamicOrient();
        else
            CalcOrient();
    }

    UpdateContainedObjects();
    // Last, because the draw matrix is built from the orientation settled above.
    DoAnimation();
}

void ITavsObjectModel::DoAnimation()
{
    // Without a skeleton the draw matrix is not touched here.
    if (!m_pController || m_pController->GetNodeCount() == 0)
        return;
    EMat4 orient;
    GetOrient(orient);
    EMat4 matrix = orient;
    // Together with the half turn on the next line this only flips y: the x signs cancel, so a
    // model point (1, 2, 0) enters the orientation as (1, -2, 0).
    matrix.PreScale(EVec3(-1.0f, 1.0f, 1.0f));
    matrix.PreRotateZ(kPi);
    SetDrawMatrix(matrix);
    m_pController->Compute(matrix);
    InstanceData* data = GetInstanceData();
    // Asked once, so that the usual model with no hidden nodes is spared a query for each digest.
    const bool anyHidden = m_pController->AnyNodesHidden();
    for (int i = 0; data && i < data->digestCount; ++i)
    {
        DigestGeomShaderPtr& digest = data->digests[i];
        // Despite its name the flag also keeps a digest with a node out of the normal drawing in
        // DrawSubModels. It is cleared as well as set on each call, so a node that shows again is
        // drawn again.
        const bool hide = anyHidden && digest.nodeIndex >= 0 && m_pController->IsNodeHidden(digest.nodeIndex);
        if (hide)
            digest.extraFlags |= DigestFlags::kExtraNoShadow;
        else
            digest.extraFlags &= static_cast<unsigned short>(~DigestFlags::kExtraNoShadow);
    }
}

void ITavsObjectModel::DoLightingCalculation()
{
    const unsigned short curs = GetCursFlags();
    cXObject* object = GetXOb();
    cXObject* pie = GetObjectModelServices().GetPieMenuSelectedObject();
    bool flat = true;
    // The first match wins, so a cursor state overrides both the highlight and the pie menu's
    // selection.
    if (curs & kCursInvalid)
        m_lights1 = _ERRORLightCur;
    else if (curs & kCursValid)
        m_lights1 = FlatLights(EVec3(0.0f, 2.0f, 0.0f));
    else if (curs & (kCursHighlight | kCursHighlight2))
        m_lights1 = FlatLights(EVec3(0.8f, 1.0f, 1.0f));
    else if (pie && pie == object)
        m_lights1 = FlatLights(EVec3(0.8f, 0.2f, 0.2f));
    else
    {
        flat = false;
        EBoundSphere sphere;
        GetBoundSphere(sphere);
        const bool outdoor = GetWallFlag() || (object && object->IsShell()) || (m_modelFlags & kOutdoors) != 0;
        m_lights1 = ELights();
        CalcLights(sphere.centre, m_lights1, false, outdoor);
        // DrawSubModels picks this second set for digests whose shader has bit 0x20.
        m_lights2 = ELights();
        CalcLights(sphere.centre, m_lights2, true, false);
    }
    // A flat colour goes to both sets, or the parts lit by the second one would keep their former
    // lights.
    if (flat)
        m_lights2 = m_lights1;
}

float ITavsObjectModel::CursorRingScale(int milliseconds)
{
    // Wraps any time into 0 to 799, negative ones included: -100 becomes 700. The ring grows from
    // 1.1 to 1.6 in the first 400 milliseconds and shrinks back in the rest, so 700 is three
    // quarters through the shrinking half.
    const int phase = ((milliseconds % 800) + 800) % 800;
    const float fraction = static_cast<float>(phase % 400) / 400.0f;
    const float eased = EAnimController::HermiteBlend(fraction, 0.0f, 0.0f);
    const float from = phase < 400 ? 1.1f : 1.6f;
    const float to = phase < 400 ? 1.6f : 1.1f;
    return from + (to - from) * eased;
}

void ITavsObjectModel::DrawCursorHighLight(ELevelDrawData& data, const EVec3& position, bool pulsing)
{
    ObjectModelServices& services = GetObjectModelServices();
    if (services.GetDebugOption("disable_object_highlighting"))
        return;
    m_cursorTime += services.GetFrameTime();
    EVec3 colour = services.GetGlimmetColor();
    if (!pulsing)
    {
        // Holds a steady ring at the size for time 0, and makes a later pulse start from the
        // beginning.
        m_cursorTime = 0.0f;
        colour = EVec3(0.0f, 1.0f, 1.0f);
    }
    const int t = static_cast<int>(m_cursorTime * 1000.0f);
    float s = CursorRingScale(t);
    // Only the width of the ring pulses. Its height follows the cursor model's scale alone.
    float v = 1.0f;
    if (m_pCursorModel && m_pCursorModel->GetScale() != 1.0f)
    {
        s *= m_pCursorModel->GetScale();
        v *= m_pCursorModel->GetScale();
    }
    // Stored before the return below, so size and colour can be read even when there is no cursor
    // model or render context.
    m_lastRingScale = s;
    m_lastRingColour = colour;
    if (!m_pCursorModel || !data.GetRC())
        return;
    EMat4 matrix;
    matrix.Scale(EVec3(s, s, v));
    matrix.PostTranslate(EVec3(position.x, position.y, position.z + 0.1f));
    // Static so that the address passed to Lights stays valid after this method returns.
    static ELights ring;
    ring = FlatLights(colour);
    data.ModelMatrix(&matrix);
    data.Lights(&ring);
    m_pCursorModel->DrawGeometry(data.GetRC());
}

void ITavsObjectModel::Draw(ELevelDrawData& data)
{
    ERLevel* level = GetLevel();
    // A model with the wall flag is left out altogether in wall fade state 2, ring and effects
    // included.
    if (HasModel() && GetWallFlag() && level && level->WallFadeState() == 2)
        return;
    DoLightingCalculation();
    EBoundSphere sphere;
    GetBoundSphere(sphere);
    // A template for the parts that are drawn later. DrawSubModels copies it for each such part
    // and fills in the rest.
    EOrderTableData entry;
    entry.SetDefaults();
    entry.instance = this;
    entry.callback = EIStaticModel::AnimOrderTableCallback;
    entry.position = &GetInstanceData()->sphere.centre;
    DrawSubModels(data, &entry);

    ObjectModelServices& services = GetObjectModelServices();
    cXObject* object = GetXOb();
    if (services.GetDrawPass() == 0 && !services.IsInSocialModePlayerControlledCameraMode())
    {
        const unsigned short curs = GetCursFlags();
        cXObject* holder = object ? object->GetContainer() : nullptr;
        const bool shown =
            (curs & (kCursHighlight | kCursHighlight2)) || (object && services.GetPieMenuSelectedObject() == object);
        // An object in a person's hands gets no ring, even when highlighted or selected.
        if (shown && !(holder && holder->IsPerson()))
        {
            EVec3 at;
            GetPos(at);
            DrawCursorHighLight(data, at, (curs & kCursHighlight) != 0);
            // The ring's geometry went straight to the render context, so the draw data must not
            // assume its last shader is still set.
            data.DirtyShader();
        }
    }
    for (RunningEffect& effect : m_effects)
        if (m_pController)
            effect.obj->UpdateEffectPosAndAlphaFade(*m_pController,
                                                    object ? object->GetDirection() * kPi * 0.25f : 0.0f,
                                                    GetDrawMatrix(), &GetInstanceData()->sphere.centre, GetInstAlpha());
}

// Draws opaque parts at once and puts see-through ones into the order table. A null entry turns
// the table off, and everything is then drawn at once.
void ITavsObjectModel::DrawSubModels(ELevelDrawData& data, EOrderTableData* entry)
{
    ERModel* model = GetModel();
    InstanceData* instance = GetInstanceData();
    if (!model || !instance)
        return;
    const float alpha = GetInstAlpha();
    cXObject* object = GetXOb();
    const bool animated = m_pController && m_trackState != kNoTrack;
    bool first = true;
    int d = 0;
    for (int s = 0; s < model->GetSubModelCount(); ++s)
    {
        ESubModel& sub = model->GetSubModel(s);
        for (int p = 0; p < sub.GetShaderCount() && d < instance->digestCount; ++p)
        {
            ESubModelShader& part = sub.GetPart(p);
            const auto* shader = static_cast<const ERShader*>(_shaderman.GetRef(part.GetShaderId()));
            // Passed over before d moves on, so digests are counted over the remaining entries
            // only: if the second of three entries has this bit, the first and third use digests 0
            // and 1.
            if (ShaderFlagWord(shader) & 0x800)
                continue;
            // d advances before the tests below, because a part that is not drawn still owns its
            // digest.
            DigestGeomShaderPtr& digest = instance->digests[d++];
            if (!sub.m_visible || !digest.displayList || !digest.shader ||
                (digest.nodeIndex >= 0 && (digest.extraFlags & DigestFlags::kExtraNoShadow)))
                continue;
            ELights* lights = (digest.shaderFlags & 0x20) ? &m_lights2 : &m_lights1;
            // A faded instance sends all its drawable parts to the table; at full alpha only
            // shaders with bit 0x10000 go there.
            if (entry && (alpha < 1.0f || (digest.shaderFlags & 0x10000)))
            {
                EOrderTableData copy = *entry;
                copy.lights = lights;
                copy.displayList = digest.displayList;
                copy.shader = digest.shader;
                // Keeps bits 9 to 14 of the shader flags.
                copy.flags = digest.shaderFlags & 0x7E00;
                copy.sortKey = ShaderSortKey(digest.shader);
                // An entry carries either the controller or the matrix, matching the choice made
                // for direct drawing below.
                if (animated)
                    copy.animController = reinterpret_cast<std::uintptr_t>(m_pController.get());
                else
                    copy.modelMatrix = &GetDrawMatrix();
                copy.callback = object && object->GetType() == kTypeCursor ? CursorOrderTableCallback
                                                                           : EIStaticModel::AnimOrderTableCallback;
                InsertInOrderTable(copy);
                continue;
            }
            // The transform is set once, at the first part drawn directly. A model whose parts all
            // go to the table leaves the draw data's transform alone.
            if (first)
            {
                if (animated)
                    data.AnimController(m_pController.get(), 0);
                else
                    data.ModelMatrix(&GetDrawMatrix());
                first = false;
            }
            data.Lights(lights);
            data.ChangeShader(digest.shader, 0);
            if (data.GetRC())
                data.GetRC()->DisplayList(digest.displayList);
        }
    }
}

void ITavsObjectModel::CursorOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    auto* model = entry ? dynamic_cast<ITavsObjectModel*>(entry->instance) : nullptr;
    if (!model || !data.GetRC())
        return;
    ERC* rc = data.GetRC();
    data.ChangeShader(entry->shader, model->GetModifiableColor());
    const unsigned short curs = model->GetCursFlags();
    if (curs & kCursInvalid)
        rc->ZTest(true, 1, 0, 0);
    else if (curs & kCursValid)
        rc->ZTest(true, 2, 0, 0);
    if (entry->displayList)
        rc->DisplayList(static_cast<EDL*>(entry->displayList));
    // Puts mode 2 back, so that the mode 1 used for an invalid cursor does not carry over to what
    // is drawn next.
    rc->ZTest(true, 2, 0, 0);
}

void ITavsObjectModel::DrawAsShadow(ELevelDrawData& data)
{
    InstanceData* instance = GetInstanceData();
    if (!HasModel() || IsHidden() || !instance)
        return;
    if (m_pController && m_trackState != kNoTrack)
        data.AnimController(m_pController.get(), 0);
    else
        data.ModelMatrix(&GetDrawMatrix());
    for (int i = 0; i < instance->digestCount; ++i)
    {
        DigestGeomShaderPtr& digest = instance->digests[i];
        // Either bit of 0x801 is enough to leave a digest out, as is the flag DoAnimation sets for
        // hidden nodes. The walk goes over the digests directly, so a sub-model's m_visible plays
        // no part here.
        if ((digest.shaderFlags & 0x801) || (digest.extraFlags & DigestFlags::kExtraNoShadow))
            continue;
        data.ChangeShaderShadow(digest.shader);
        if (data.GetRC() && digest.displayList)
            data.GetRC()->DisplayList(digest.displayList);
    }
}
