/*
 * Builds a person's displayed model, keeps it up to date each frame and takes it through clothing
 * changes. The constructor wires the order table entries and runs InitModel; after that Update
 * does the work, and all but its animation part runs on the application thread only. A clothing
 * change moves m_skinChangeState from -1 (idle) to 0 (accepted), 1 (with the loader), 2 (swapped
 * in) and back to -1. kCommandPosted and the loader's pending count together tell whether a
 * command is outstanding, and most steps wait for that to end. s_changingTav makes the instances
 * take turns with the loader.
 */
#include "presentation/tav/ETav.h"
#include "presentation/walls/DisplayTypeInfo.h"

#include "anim/person/core/SAnimator2.h"
#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/model/CharacterImageMaker.h"
#include "appearance/model/TavModelQLM6.h"
#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/core/EGraphics.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/EString.h"
#include "foundation/text/Printf.h"
#include "presentation/overhead/Glimmet.h"
#include "presentation/tav/TavDisplayServices.h"
#include "presentation/tav/TavRenderer.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"

#include <chrono>
#include <mutex>
#include <thread>

// The instance whose change is in state 1. It is released by compare-exchange against the
// releasing instance, so one tav cannot drop another's claim.
std::atomic<ETav*> ETav::s_changingTav{nullptr};

namespace
{

// The topic a finished clothing change gives the person to talk about.
constexpr int kClothingChangedTopic = 230;
// The upper and the lower body of the appearance record.
constexpr int kUpperBody = Character::kTorso;
constexpr int kLowerBody = Character::kLowerBody;
// The upper body's flag that makes it a one-piece covering the lower body.
constexpr unsigned int kOnePieceFlag = 0x40;

std::mutex gThreadLock;
std::thread::id gAppThread;
bool gAppThreadKnown = false;

bool OnApplicationThread()
{
    std::lock_guard<std::mutex> lock(gThreadLock);
    // Until a thread has been recorded, every thread passes this test.
    return !gAppThreadKnown || gAppThread == std::this_thread::get_id();
}

void FlushGraphics()
{
    if (_pGfx)
        _pGfx->Flush();
}

MakTavDescription* AppearanceOf(const cXPerson* person)
{
    return person ? KnownCast<MakTavDescription>(GetSelectorTavDescription(person->GetSelector())) : nullptr;
}

bool IsNude(const TavBodyPart* part)
{
    return part && ETav::IsNudeSetName(part->GetClothingSetName());
}

} // namespace

void ETav::SetApplicationThread()
{
    std::lock_guard<std::mutex> lock(gThreadLock);
    gAppThread = std::this_thread::get_id();
    gAppThreadKnown = true;
}

// ---------------------------------------------------------------------------
// Shadow

ETavShadow::ETavShadow(cXPerson* person) : m_person(person)
{
    AddFlags(kInstShadowCenter);
}

ETavShadow::~ETavShadow()
{
    m_person = nullptr;
}

int ETavShadow::VisibilityTest(E3DWindow& window)
{
    // The window's answer is a set of bits; the result is 1 for a shadow outside the window and 0
    // otherwise.
    return (window.Test(GetBounds()) & E3DWindow::kOutside) ? 1 : 0;
}

void ETavShadow::DrawShadow(ELevelDrawData& data)
{
    EIStaticModel::DrawShadow(data);
    if (m_person)
        if (auto* animator = dynamic_cast<SAnimator2*>(m_person->GetAnimator()))
            animator->DrawPropsShadow(data.GetRC());
}

void ETavShadow::GetShadowCenter(EVec3& centre) const
{
    // Without an SAnimator2 the caller's centre is left as it was.
    if (m_person)
        if (auto* animator = dynamic_cast<SAnimator2*>(m_person->GetAnimator()))
            animator->GetBonePos(3, centre);
}

DISPLAY_TYPE_DEFINE(ETav, ITavInstance)

// ---------------------------------------------------------------------------
// Construction

ETav::ETav()
{
    // m_serviceNPC still has its default of false here, so the body entry gets the ordinary tav
    // callback.
    SetupEntries();
}

ETav::ETav(cXPerson* person)
{
    {
        std::lock_guard<std::mutex> lock(gThreadLock);
        // The first instance made names the thread only if nobody has; a later
        // SetApplicationThread call still replaces it.
        if (!gAppThreadKnown)
        {
            gAppThread = std::this_thread::get_id();
            gAppThreadKnown = true;
        }
    }
    m_person = person;
    SetXOb(person);
    // This has to follow m_person, which it reads, and come before SetupEntries, which picks the
    // body callback by it.
    m_serviceNPC = IsServiceNPC();
    SetupEntries();
    // The instance starts out as if a command were posted, so HasQueuedOperation is true until an
    // Update finds the loader's count at zero and clears the flag.
    m_flags = kCommandPosted;
    m_skinChangeState = -1;
    AddFlags(kInstUpdateOrdered);
    ClearFlags(0x200);
    // This is the scale for assembled models; InitServiceNPC replaces it with the fixed model's
    // own scale.
    if (EAnimController* controller = GetController())
        controller->SetModelScaler(1.0f / 4096.0f);
    // InitModel sets up the shadow's model through InitShadow, which returns early if the shadow
    // does not exist yet.
    m_shadow = new ETavShadow(person);
    InitModel();
}

void ETav::SetupEntries()
{
    EOrderTableData* entries[] = {&m_bodyEntry, &m_censorEntry, &m_overheadEntry, &m_propEntry};
    for (EOrderTableData* entry : entries)
    {
        entry->SetDefaults();
        entry->sortKey = static_cast<int>(kSortKey);
        // The entries hold a pointer to the position, not a copy, so SetOrient moves them all by
        // writing m_sortPosition once.
        entry->position = &m_sortPosition;
        entry->instance = this;
    }
    // The censor entry leaves the shared position for a fixed far point. This must come after the
    // loop, which would otherwise overwrite it.
    m_censorEntry.position = &m_farPoint;
    m_censorEntry.floatKey = 100.0f;
    m_bodyEntry.callback = m_serviceNPC ? &ServiceNpcOrderTableCallback : &TavOrderTableCallback;
    m_censorEntry.callback = &CensorOrderTableCallback;
    m_overheadEntry.callback = &SkillMeterOrderTableCallback;
    m_propEntry.callback = &PropOrderTableCallback;
}

ETav::~ETav()
{
    // A command still queued for this instance would run on a freed one:
    // the loader finishes it first.
    if (HasQueuedOperation())
        ETavsDataManager::FlushCommands();
    FlushGraphics();
    delete m_head;
    m_head = nullptr;
    // If the cache takes the model, m_model still points at it. DeleteModel then asks the cache
    // again and deletes the model only if the cache does not hold it. Both calls find the cache
    // entry through the person's selector, so m_person must not be cleared before them.
    TryCacheModel(true);
    DeleteModel();
    if (m_shadow)
    {
        m_shadow->RemoveFromLevel();
        delete m_shadow;
        m_shadow = nullptr;
    }
    if (m_cursorModel)
        _modelman.DelRef(m_cursorModel, kDelRefDefault);
    m_cursorModel = nullptr;
    ETav* self = this;
    s_changingTav.compare_exchange_strong(self, nullptr);
    // The marker must not keep an owner that is gone.
    if (Glimmet* marker = Glimmet::GetGlimmet(); marker && marker->GetOwner() == this)
        Glimmet::SetOwner(nullptr);
    m_person = nullptr;
    SetXOb(nullptr);
}

void ETav::DeleteModel()
{
    // A model held by the cache under this person's GUID is shared, so only the pointer is
    // dropped.
    if (m_model && !GetTavDisplayServices().IsCachedModel(GetTypeGUID(), m_model))
        delete m_model;
    m_model = nullptr;
}

// ---------------------------------------------------------------------------
// Queries

SAnimator2* ETav::GetAnimator() const
{
    return m_person ? dynamic_cast<SAnimator2*>(m_person->GetAnimator()) : nullptr;
}

EAnimController* ETav::GetController() const
{
    return m_person ? m_person->GetAnimController() : nullptr;
}

unsigned int ETav::GetTypeGUID() const
{
    return m_person && m_person->GetSelector() ? m_person->GetSelector()->GetGUID() : 0;
}

bool ETav::IsServiceNPC() const
{
    const Neighbor* record = m_person ? m_person->GetNeighbor() : nullptr;
    return record && record->IsServiceNPC();
}

int ETav::GetPendingCommands() const
{
    return ETavsDataManager::GetPendingCommands(this);
}

bool ETav::HasQueuedOperation() const
{
    // The flag outlives the loader's work: even with the count back at zero, the operation counts
    // as queued until UpdateQueuedOperation next runs.
    return GetPendingCommands() > 0 || (m_flags & kCommandPosted) != 0;
}

float ETav::GetCharacterScale() const
{
    return m_model ? m_model->GetCharacterScale() : 1.0f;
}

TavPartInstance* ETav::GetModelPart(int bodyPart) const
{
    return m_model ? m_model->GetModelPart(bodyPart) : nullptr;
}

int ETav::GetPlayerIndex() const
{
    cXPerson* selected = GetTavDisplayServices().GetSelectedPerson();
    // With nobody selected the answer is -1, even for an instance that has no person.
    return selected && selected == m_person ? 0 : -1;
}

EIStaticModel* ETav::GetShadow()
{
    return m_shadow;
}

EVec3 ETav::GetObCenter()
{
    EVec3 bone(0.0f, 0.0f, 0.0f);
    if (SAnimator2* animator = GetAnimator())
        animator->GetBonePos(3, bone);
    EBound3 box;
    // The box is centred on bone 3 in x and y only; its height is fixed from 0 to 1.8 whatever the
    // bone's own height. A bone at (4, 7, 1.1) gives a box from (3.5, 6.5, 0) to (4.5, 7.5, 1.8).
    // Without an animator the box stands at the origin.
    box.min = EVec3(bone.x - 0.5f, bone.y - 0.5f, 0.0f);
    box.max = EVec3(bone.x + 0.5f, bone.y + 0.5f, 1.8f);
    EBoundSphere sphere;
    box.CalcBoundSphere(sphere);
    return sphere.centre;
}

const char* ETav::GetInstName(InstType& type)
{
    type = kInstTypeUnnamed;
    return "ETav";
}

bool ETav::CanDestroy()
{
    // Destruction is refused while a clothing change has work outstanding; a queued operation
    // alone does not refuse it, and the model then decides.
    if (HasQueuedOperation() && (m_flags & kChangingOutfit))
        return false;
    return !m_model || m_model->CanDestroy();
}

void ETav::SetOrient(const EMat4& orient)
{
    EIStaticModel::SetOrient(orient);
    m_sortPosition = orient.GetRow(3);
}

void ETav::SetShadowBounds(const EBound3& box)
{
    if (m_shadow)
        m_shadow->SetBounds(box);
}

// ---------------------------------------------------------------------------
// Flags

void ETav::DrawTav(bool on)
{
    const Neighbor* record = m_person ? m_person->GetNeighbor() : nullptr;
    const bool invisible = record && record->IsInvisible();
    // An invisible neighbour overrides the request: DrawTav(true) clears kDrawOn for such a
    // person.
    if (on && !invisible)
        m_flags |= kDrawOn;
    else
        m_flags &= static_cast<unsigned short>(~kDrawOn);
}

void ETav::SetTavIsHidden(bool on)
{
    m_flags = on ? (m_flags | kHidden) : (m_flags & static_cast<unsigned short>(~kHidden));
}

void ETav::SetIsChangingOutfit(bool on)
{
    m_flags = on ? (m_flags | kChangingOutfit) : (m_flags & static_cast<unsigned short>(~kChangingOutfit));
}

void ETav::SetDontDrawCurtainWhenChangingSkin(bool on)
{
    m_flags = on ? (m_flags | kNoCurtain) : (m_flags & static_cast<unsigned short>(~kNoCurtain));
}

// ---------------------------------------------------------------------------
// Model set-up

void ETav::InitModel()
{
    if (!m_person)
        return;
    m_person->SetLastGameTimeRendered(0);
    // The person's creation may never finish on this thread (the thread that
    // would finish it can be waiting for this one): after a while the model
    // is set up anyway and the person named.
    int waited = 0;
    // The wait goes in steps of 10 ms, so it gives up after 200 sleeps, at kCreationWaitMs.
    while (!m_person->GetMiscFlag(kMiscCreated))
    {
        if (waited >= kCreationWaitMs)
        {
            Printf("ETav: person %d not created after %d ms; its model is set up anyway\n",
                   static_cast<int>(m_person->GetID()), waited);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        waited += 10;
    }
    InitShadow();
    m_person->InitializeAnimations();
    if (m_serviceNPC)
        InitServiceNPC();
    else
    {
        InitNormalTav();
        TryCacheModel(false);
    }
    // InitModel can run again through kInitModelCommand, so the reference from an earlier run is
    // given back before a new one is taken.
    if (m_cursorModel)
        _modelman.DelRef(m_cursorModel, kDelRefDefault);
    m_cursorModel = _modelman.AddRef(kTrackingCursorModel);
    m_flags &= static_cast<unsigned short>(~kHidden);
    m_flags |= kFirstFrame;
    m_skinChangeState = -1;
    DrawTav(true);
    // kModelSetUp comes last because Update does nothing but animate until it is set. The dirty
    // flag makes a later Update create the first thumbnail.
    m_flags |= kModelSetUp | kThumbnailDirty;
}

void ETav::InitShadow()
{
    // A shadow that already has its model is left alone, so running InitModel again does not
    // rebuild it.
    if (!m_shadow || m_shadow->GetModel())
        return;
    EMat4 orient;
    GetOrient(orient);
    EVec3 at = orient.GetRow(3);
    // The shadow sits 0.1 above the person's own position.
    at.z += 0.1f;
    orient.SetRow(3, at, 1.0f);
    const char* name = nullptr;
    if (m_person->IsBaby())
        name = "BABY";
    else if (AppearanceOf(m_person) || m_person->IsTavBuddy())
        name = m_person->IsChild() ? "SHADOW_CHILD" : "SHADOW_ADULT";
    // A person who is not a baby, has no appearance record and is no tav buddy gets no name, and
    // so model id 0.
    const unsigned int id = name ? EResourceManager::CalcId(name) : 0;
    m_shadow->SetModel(id, false, this, GetController());
    m_shadow->SetOrient(orient);
    m_shadow->SetShadowInterpolated(true);
}

void ETav::InitServiceNPC()
{
    const unsigned int modelId = GetTavDisplayServices().GetServiceNPCModel(m_person);
    if (modelId == 0)
        return;
    SetModel(modelId, false, this, GetController());
    if (ERModel* model = GetModel())
        if (EAnimController* controller = GetController())
            controller->SetModelScaler(model->GetScale());
}

void ETav::InitNormalTav()
{
    m_flags |= kReleaseMorphs;
    m_flags &= static_cast<unsigned short>(~kChangingOutfit);
    // A cached model may wear an older outfit than the appearance record, so it is shown as it is
    // and a skin change is requested, which Update starts later. A new model is built from the
    // record right here, without the loader.
    if (ReadModelFromCache())
        UpdateTavModel();
    else if (MakTavDescription* appearance = AppearanceOf(m_person))
    {
        auto* model = new TavModelQLM6();
        model->Init(appearance, false);
        EString skin;
        if (m_person->GetSelector())
            m_person->GetSelector()->GetSkinName(skin, false);
        const Neighbor* record = m_person->GetNeighbor();
        if (!GetTavDisplayServices().IsNeighborPlayable(record) && !m_serviceNPC)
            model->SetUsePrebakedTextures(true);
        model->CreateSkin(skin.c_str());
        model->ChangeClothing(true, false);
        if (Neighbor* neighbor = m_person->GetNeighbor())
            neighbor->SetNeighborPersonData(kNeighborSkinColour, static_cast<short>(appearance->GetSkinColor() & 0xFF));
        // The old model goes only once its replacement is complete, so m_model never points at a
        // half-built one.
        DeleteModel();
        m_model = model;
    }
    delete m_head;
    m_head = new ETavs3DHead(this);
}

bool ETav::ReadModelFromCache()
{
    // Any non-zero value in this field keeps the person out of the cache, while IsCensorRequired
    // looks for exactly 1.
    if (m_serviceNPC || !m_person || m_person->GetPersonData(kFieldNeverCached) != 0)
        return false;
    TavModelQLM6* cached = GetTavDisplayServices().GetModelFromCacheByGUID(GetTypeGUID());
    if (!cached)
        return false;
    if (m_model != cached)
        DeleteModel();
    m_model = cached;
    // The cached model is tied to this person's current appearance record, which the requested
    // skin change will read.
    m_model->SetTavDescription(AppearanceOf(m_person));
    return true;
}

// Returns true only if the cache accepted the model. With release set, the caller is finished with
// the model, and one that was not accepted is let go; without it, a refused model stays in use
// here.
bool ETav::TryCacheModel(bool release)
{
    if (!m_person || !m_person->GetSelector())
        return false;
    TavDisplayServices& services = GetTavDisplayServices();
    const unsigned int guid = GetTypeGUID();
    // A model in the middle of a change is not offered, since its parts may belong to two outfits.
    if (m_person->GetPersonData(kFieldNeverCached) != 0 || (m_flags & kChangingOutfit) || m_skinChangeState != -1)
    {
        if (release)
        {
            if (m_model && services.IsCachedModel(guid, m_model))
                services.ClearOneTavFromCache(guid);
            delete m_model;
            m_model = nullptr;
        }
        return false;
    }
    if (m_model && services.OfferModel(guid, m_model))
        return true;
    if (release)
        DeleteModel();
    return false;
}

// ---------------------------------------------------------------------------
// Model commands

void ETav::tProcessCommand(unsigned int command)
{
    if (command == kInitModelCommand)
        InitModel();
    else if (command == kChangeClothingCommand)
        ChangeClothing();
}

void ETav::ChangeClothing()
{
    if (m_model)
        m_model->ChangeClothing(false, false);
}

void ETav::ApplyClothingChange()
{
    // Not on the loader's thread: the person's animations, data and mood
    // would change at whatever point of the frame the loader got to it.
    if (!m_person)
        return;
    m_person->InitializeAnimations();
    MakTavDescription* appearance = AppearanceOf(m_person);
    Neighbor* neighbor = m_person->GetNeighbor();
    if (appearance && neighbor)
    {
        neighbor->SetNeighborPersonData(kNeighborSkinColour, static_cast<short>(appearance->GetSkinColor() & 0xFF));
        if (neighbor->GetNeighborPersonData(kFieldNeverCached) != 1)
            Simulation::GetMoodServices().AddTopic(neighbor, kClothingChangedTopic);
    }
}

void ETav::UpdateQueuedOperation()
{
    if (GetPendingCommands() < 1)
        m_flags &= static_cast<unsigned short>(~kCommandPosted);
}

bool ETav::CreateSkinAsync()
{
    // Accepts a change only from idle with nothing queued. It merely sets the state;
    // UpdateSkinChange hands the work to the loader.
    if (HasQueuedOperation() || m_skinChangeState != -1)
        return false;
    m_skinChangeState = 0;
    m_flags |= kChangingOutfit;
    return true;
}

void ETav::OnClothingChanged()
{
    ++m_clothingChanges;
    if (!m_person)
        return;
    // Starting from zero clears the whole field when no censor is needed. When one is, bit 0 is
    // added to the bits already there, and bit 1 too for a female. A field of 4 on a censored
    // female becomes 4 | 1 | 2 = 7.
    int censor = 0;
    if (IsCensorRequired())
    {
        censor = m_person->GetPersonData(kFieldCensor) | 0x1;
        if (m_person->IsFemale())
            censor |= 0x2;
    }
    m_person->SetPersonData(kFieldCensor, static_cast<short>(censor));
    if (SAnimator2* animator = GetAnimator())
        animator->updateCensor();
    m_flags |= kThumbnailDirty;
}

// Brings the instance out of a change at once. The result is false when the change had gone as far
// as the loader and had to be completed or cleared up, and true when there was nothing to finish.
bool ETav::AbortClothingChange()
{
    if (m_serviceNPC)
        return true;
    // The change was requested but not yet accepted, so dropping the request is enough.
    if ((m_flags & (kSkinRequested | kChangingOutfit)) == kSkinRequested)
    {
        m_flags &= static_cast<unsigned short>(~kSkinRequested);
        return true;
    }
    ETav* self = this;
    const auto endChange = [this] {
        m_skinChangeState = -1;
        m_flags &= static_cast<unsigned short>(~(kChangingOutfit | kNoCurtain));
    };
    switch (m_skinChangeState)
    {
    case -1:
        m_flags &= static_cast<unsigned short>(~kChangingOutfit);
        return true;
    case 0:
        m_flags &= static_cast<unsigned short>(~kChangingOutfit);
        m_skinChangeState = -1;
        s_changingTav.compare_exchange_strong(self, nullptr);
        return true;
    case 1:
        // The loader may be working on the model, so its commands are finished first. The steps
        // that UpdateSkinChange spreads over states 1 and 2 then run in one go, leaving the new
        // outfit on.
        ETavsDataManager::FlushCommands();
        ApplyClothingChange();
        if (m_model)
            m_model->UseChangingModels();
        OnClothingChanged();
        m_flags |= kReleaseMorphs;
        s_changingTav.compare_exchange_strong(self, nullptr);
        if (m_model)
            m_model->DeallocateChangingData();
        endChange();
        return false;
    case 2:
        if (m_model)
            m_model->DeallocateChangingData();
        endChange();
        return false;
    default:
        return true;
    }
}

void ETav::UpdateSkinChange()
{
    TavDisplayServices& services = GetTavDisplayServices();
    // While the services' count stands at 1 or more, nothing below runs, so changes already in
    // state 1 or 2 wait as well as new ones.
    if (services.GetSkinChangeStarts() >= 1)
        return;
    // A successful CreateSkinAsync leaves state 0, and the switch below acts on it in this same
    // call. The request flag is cleared only on success, so a refused request is tried again.
    if ((m_flags & (kSkinRequested | kChangingOutfit)) == kSkinRequested && CreateSkinAsync())
    {
        services.CountSkinChangeStart();
        m_flags &= static_cast<unsigned short>(~kSkinRequested);
    }
    switch (m_skinChangeState)
    {
    case -1:
        // When idle, this puts the censor bits back if something cleared them; it never removes
        // them, which is left to OnClothingChanged.
        if (IsCensorRequired() && m_person)
        {
            int censor = m_person->GetPersonData(kFieldCensor) | 0x1;
            if (m_person->IsFemale())
                censor |= 0x2;
            m_person->SetPersonData(kFieldCensor, static_cast<short>(censor));
        }
        break;
    case 0:
    {
        // Another instance has the loader, so this one stays in state 0 and tries again at a later
        // update.
        if (s_changingTav.load() && s_changingTav.load() != this)
            break;
        if (m_serviceNPC)
        {
            m_skinChangeState = -1;
            m_flags &= static_cast<unsigned short>(~(kChangingOutfit | kNoCurtain));
            break;
        }
        FlushGraphics();
        s_changingTav.store(this);
        m_skinChangeState = 1;
        if (HasQueuedOperation())
            ETavsDataManager::FlushCommands();
        // The flag goes up before the command is queued, so HasQueuedOperation is already true
        // however soon the loader takes it.
        m_flags |= kCommandPosted;
        ETavsDataManager::QueueCommand(this, kChangeClothingCommand);
        break;
    }
    case 1:
        // The loader is still at work, and the old parts stay on show until it is done.
        if (HasQueuedOperation())
            break;
        ApplyClothingChange();
        if (m_model)
            m_model->UseChangingModels();
        OnClothingChanged();
        m_flags |= kReleaseMorphs;
        {
            ETav* self = this;
            s_changingTav.compare_exchange_strong(self, nullptr);
        }
        // The changing data is not freed in the same run as the swap; state 2 does that the next
        // time this method gets through.
        m_skinChangeState = 2;
        break;
    case 2:
        if (m_model)
            m_model->DeallocateChangingData();
        m_skinChangeState = -1;
        m_flags &= static_cast<unsigned short>(~(kChangingOutfit | kNoCurtain));
        break;
    default:
        break;
    }
}

bool ETav::IsNudeSetName(const char* name)
{
    if (!name)
        return false;
    const char* nude = "nude";
    for (; *name && *nude; ++name, ++nude)
        if ((*name | 0x20) != *nude)
            return false;
    return *name == 0 && *nude == 0;
}

bool ETav::IsCensorRequired() const
{
    if (!m_person)
        return false;
    if (m_person->GetPersonData(kFieldNeverCached) == 1)
        return true;
    const MakTavDescription* appearance = AppearanceOf(m_person);
    if (!appearance)
        return false;
    const TavBodyPart* upper = appearance->GetBodyPart(kUpperBody);
    const TavBodyPart* lower = appearance->GetBodyPart(kLowerBody);
    // A nude upper body counts only for a female; a nude lower body counts for anyone, unless the
    // upper part is a one-piece that covers it. A male with a nude upper body and a clothed lower
    // one therefore needs no censor.
    if (m_person->IsFemale() && IsNude(upper))
        return true;
    const bool onePiece = upper && (upper->GetClothingFlags() & kOnePieceFlag) != 0;
    return lower && !onePiece && IsNude(lower);
}

// ---------------------------------------------------------------------------
// Per frame

void ETav::Update()
{
    if (!m_person)
        return;
    // The request stays set until the person's own step clears it; a second
    // run finds the controller on its rig and leaves it.
    if (m_person->GetAnimationRequest() == cXPerson::kAnimationInitialise)
        m_person->DoInitializeAnimations();
    // The animator runs on whichever thread calls Update, even before the model is set up;
    // everything after the next test is for the application thread.
    if (SAnimator* animator = m_person->GetAnimator())
        animator->Update();
    if (!(m_flags & kModelSetUp) || !OnApplicationThread())
        return;
    if (m_flags & kMorphsToRelease)
    {
        // The graphics are flushed before the morph resources go, as drawing already issued may
        // still use them.
        FlushGraphics();
        m_flags &= static_cast<unsigned short>(~kMorphsToRelease);
        if (m_model)
            m_model->DeallocateMorphResources();
    }
    // This runs before UpdateSkinChange so that a change whose loader work has ended can leave
    // state 1 in the same frame.
    UpdateQueuedOperation();
    UpdateSkinChange();
    if (HasQueuedOperation() || !m_person->IsInWorld())
        return;
    const int censor = m_person->GetPersonData(kFieldCensor);
    // Full opacity is restored only in the update where the censor field drops from non-zero to
    // zero, so an alpha set at other times is left alone.
    if (censor == 0 && m_lastCensorFlags != 0)
        SetInstAlpha(1.0f);
    m_lastCensorFlags = censor;
    UpdateGlimmet();
    UpdateShadow();
    // GetIsChangingOutfit also counts a request not yet accepted, so the thumbnail stays dirty
    // until the new outfit is on and is not made from the old one.
    if ((m_flags & kThumbnailDirty) && !m_serviceNPC && !GetIsChangingOutfit() && !HasQueuedOperation())
    {
        GetTavDisplayServices().DestroyThumbnail(m_person->GetSelector());
        CreateThumbnail();
        m_flags &= static_cast<unsigned short>(~kThumbnailDirty);
    }
    UpdateContainedObjects();
}

void ETav::UpdateShadow()
{
    if (!m_shadow)
        return;
    // The shadow stays hidden through the first frame and whenever drawing is off. As in
    // EBoneParticle, only the low 16 bits of the hidden field matter.
    const bool shows = (m_person->GetData(kObjectFieldHidden) & 0xFFFF) == 0 && !(m_flags & kFirstFrame) &&
                       (m_flags & kDrawOn) && !HasQueuedOperation();
    if (shows)
        m_shadow->ClearFlags(kShadowHiddenFlag);
    else
        m_shadow->AddFlags(kShadowHiddenFlag);
}

void ETav::CreateThumbnail()
{
    if (!(m_flags & kModelSetUp) || !m_model)
        return;
    TavImageMaker maker(m_model);
    // A model without an appearance record is imaged as species 0.
    maker.SetSpecies(m_model->GetTavDescription() ? m_model->GetTavDescription()->GetSpecies() : 0);
    maker.SetImageModels(Tav::kImagePortrait);
    ETexture* image = maker.CreateImage(false);
    GetTavDisplayServices().SetThumbnail(m_person ? m_person->GetSelector() : nullptr, image);
}
