/*
 * Loads one body part's model on demand and carries it through morphing and skinning until its
 * release. Most work starts in ChangeModel, which drops the old instance, loads the new model,
 * reserves its morph slots, optionally blends the record's morph values, then applies the skin and
 * asks the owner to composite it. The mark bits in m_flags hold the state between calls: they keep
 * the texture coordinates from being moved twice and stop welding and blending once the morph data
 * is gone. Blendable parts turn a region's value into weights for targets from the clothing set's
 * id list. Neighbours and skin textures are looked up through the owner, so a part without one
 * finds neither.
 */
#include "appearance/model/parts/TavModelPart.h"

#include "appearance/bodyparts/TavBodyParts.h"
#include "appearance/model/TavModelQLM6.h"
#include "appearance/model/TavPartInstance.h"
#include "appearance/model/parts/MorphUtilities.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ESubModel.h"
#include "engine/resource/EResourceManager.h"

#include <initializer_list>
#include <new>
#include <vector>

namespace
{

// Lists the neighbours when the capacity is above `roomAbove` (the torso
// asks for more room than it fills).
void Connect(int* list, unsigned int& count, unsigned int capacity, unsigned int roomAbove,
             std::initializer_list<int> neighbours)
{
    // The count is cleared before the list is checked, so a caller passing no list still gets a
    // valid 0.
    count = 0;
    if (!list || capacity == 0)
        return;
    for (unsigned int i = 0; i < capacity; ++i)
        list[i] = TavModelPart::kNoBodyPart;
    // The neighbours go in all together or not at all. With two neighbours and roomAbove 1, a
    // capacity of 2 takes both and a capacity of 1 leaves the list holding just 127; this test is
    // also what keeps the loop below inside the list.
    if (neighbours.size() == 0 || capacity <= roomAbove)
        return;
    for (int part : neighbours)
        list[count++] = part;
}

// Where the body regions' targets begin in a model's morph list: one base
// target, two for region 4, one each for 5 and 6.
int BodyRegionBeginIndex(int region)
{
    // The results are positions in the id list: entry 0 is the base, 1 and 2 belong to region 4, 3
    // to region 5 and 4 to region 6. The 0 for other regions therefore doubles as "no targets",
    // and GetMorphTargetResID relies on that.
    switch (region)
    {
    case 4:
        return 1;
    case 5:
        return 3;
    case 6:
        return 4;
    default:
        return 0;
    }
}

ERTexture* AsTexture(EResource* resource)
{
    return dynamic_cast<ERTexture*>(resource);
}

} // namespace

// A null result means either an unknown body part or a failed allocation, because the nothrow form
// of new does not throw when memory runs out. The new part has no owner and no record until Init
// and SetTavDescription are called.
TavModelPart* TavModelPart::CreateInstance(int bodyPart)
{
    switch (bodyPart)
    {
    case Character::kHead:
        return new (std::nothrow) TavModelPartHead;
    case Character::kScalp:
        return new (std::nothrow) TavModelPartScalp;
    case Character::kFacialFeature:
        return new (std::nothrow) TavModelPartFacialFeature;
    case Character::kHair:
        return new (std::nothrow) TavModelPartHair;
    case Character::kTorso:
        return new (std::nothrow) TavModelPartTorso;
    case Character::kLowerBody:
        return new (std::nothrow) TavModelPartLowerBody;
    case Character::kShoes:
        return new (std::nothrow) TavModelPartShoes;
    case Character::kGlasses:
        return new (std::nothrow) TavModelPartGlasses;
    case Character::kEarring:
        return new (std::nothrow) TavModelPartEarring;
    case Character::kRing:
        return new (std::nothrow) TavModelPartRing;
    case Character::kBracelet:
        return new (std::nothrow) TavModelPartBracelet;
    default:
        return nullptr;
    }
}

TavModelPart::~TavModelPart()
{
    // In a destructor a virtual call goes to this class's own version, so a release step added in
    // a derived DeallocateModel would not run from here.
    DeallocateModel();
}

void TavModelPart::Init(TavModelQLM6* model, bool registerPart)
{
    // Without a model nothing is set, and the part stays without the initialised mark.
    if (!model)
        return;
    m_owner = model;
    if (registerPart)
        model->SetTavModelPart(GetBodyPart(), this);
    m_flags.setFlag(kFlagInitialised, true);
    Reset();
}

void TavModelPart::Reset()
{
    DeallocateModel();
}

void TavModelPart::SetTavDescription(MakTavDescription* record)
{
    // The part keeps a plain pointer to the record's entry and does not delete it, so the record
    // must outlive the part or be replaced here first. A null record clears the pointer, after
    // which the getters fall back to their defaults, such as species 0.
    m_bodyPart = record ? record->GetBodyPart(GetBodyPart()) : nullptr;
}

int TavModelPart::GetSpecies() const
{
    return m_bodyPart ? m_bodyPart->GetCurrentSpecies() : 0;
}

ERModel* TavModelPart::GetLoadedModel() const
{
    return m_instance ? m_instance->GetModel() : nullptr;
}

unsigned int TavModelPart::GetCurrentModelID() const
{
    ERModel* model = GetLoadedModel();
    // 0 stands for "no model". ChangeModel tests for a requested id of 0 before it compares ids,
    // so the two meanings do not collide.
    return model ? model->GetResId() : 0;
}

unsigned int TavModelPart::GetExpectedModelID() const
{
    // A body part that is not a modelled one, or no body part, gives 0, which makes Update remove
    // the loaded model.
    auto* modeled = dynamic_cast<const TavModeledBodyPart*>(m_bodyPart);
    return modeled ? modeled->GetModelID() : 0;
}

unsigned int TavModelPart::GetCurrentTextureID() const
{
    if (!GetLoadedModel() || !m_bodyPart)
        return 0;
    // Without an owner to ask, the high resolution texture is chosen.
    return m_bodyPart->GetTextureID(m_owner ? m_owner->IsHighResolution() : true);
}

int TavModelPart::GetLayoutMapNumber() const
{
    return m_bodyPart ? m_bodyPart->GetLayoutMapNumber() : Tav::kMapNone;
}

TRect<unsigned short> TavModelPart::GetLayoutMapRect() const
{
    // The fallback covers the whole layout, which RectToUVTransform turns into scale 1 and offset
    // 0, leaving coordinates unchanged.
    return m_bodyPart ? m_bodyPart->GetLayoutMapRect() : TRect<unsigned short>{0, 0, 256, 256};
}

void TavModelPart::Update(bool changeModel, bool recomposite, bool applyMorphs)
{
    // A model change hands the recomposite request on to ChangeModel, which ignores it if the id
    // is already loaded. The morph request has no effect without a model change.
    if (changeModel)
        ChangeModel(GetExpectedModelID(), recomposite, applyMorphs, true);
    else if (recomposite && m_owner)
        m_owner->CompositeSkinPart(static_cast<unsigned char>(GetLayoutMapNumber()));
}

bool TavModelPart::ChangeModel(unsigned int id, bool recomposite, bool applyMorphs, bool)
{
    if (id == 0)
    {
        if (!m_instance)
            return false;
        DeallocateModel();
        return true;
    }
    // Asking for the loaded id changes nothing, not even the skin or the morphs. A caller that
    // wants a fresh copy of the same model has to release it first, as ApplyMorphingImmediate
    // does.
    if (id == GetCurrentModelID())
        return false;
    // The release also clears the skin mark, without which ApplySkin below would return early and
    // leave the new model's texture coordinates unmoved.
    DeallocateModel();
    m_flags.setFlag(kFlagVisible, true);
    m_instance = CreateTavPartInstance();
    if (m_instance)
        m_instance->SetModel(id);
    // The slots have to exist before targets are registered in them, so this comes ahead of
    // ApplyMorphTargets. It does nothing if no model was loaded or the part does not morph.
    AllocateMorphTargetArray();
    m_flags.setFlag(kFlagModified, true);
    if (applyMorphs && m_flags.testFlag(kFlagMorphable))
        ApplyMorphTargets(false);
    ApplySkin();
    if (recomposite && m_owner)
        m_owner->CompositeSkinPart(static_cast<unsigned char>(GetLayoutMapNumber()));
    return true;
}

void TavModelPart::DeallocateModel()
{
    if (m_instance)
    {
        ERModel* model = m_instance->GetModel();
        // After DeallocateMorphResources the targets have already been cleaned, so the freed mark
        // skips a second round. This needs the model, so it must come before the instance is
        // deleted.
        if (model && m_flags.testFlag(kFlagMorphable) && !m_flags.testFlag(kFlagMorphDataFreed))
            model->CleanMorphTargets(false);
        delete m_instance;
        m_instance = nullptr;
    }
    // These marks describe the loaded model and go with it, even when there was no instance. The
    // marks that describe the part itself, such as morphable, initialised and changing, stay.
    for (int bit : {kFlagModified, kFlagMorphDataFreed, kFlagSkinApplied, kFlagVisible})
        m_flags.clearFlag(bit);
}

bool TavModelPart::RebuildModified()
{
    // The model's rebuild step does nothing in this build; only the mark
    // that welding looks at goes.
    m_flags.clearFlag(kFlagModified);
    return true;
}

void TavModelPart::GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const
{
    Connect(list, count, capacity, 0, {});
}

void TavModelPart::WeldSharedVertices(int other, bool immediate)
{
    TavModelPart* neighbour = GetTavModelPart(other);
    // Both sides need a loaded model and their morph data; if either has had it freed, the seam
    // stays as it is.
    if (!neighbour || !GetLoadedModel() || !neighbour->GetLoadedModel() || m_flags.testFlag(kFlagMorphDataFreed) ||
        neighbour->m_flags.testFlag(kFlagMorphDataFreed))
        return;
    m_instance->WeldWith(*neighbour->m_instance, kWeldTolerance);
    // A weld that is not immediate marks both parts, since the seam concerns the neighbour's model
    // as well as this one's.
    if (!immediate)
    {
        m_flags.setFlag(kFlagModified, true);
        neighbour->m_flags.setFlag(kFlagModified, true);
    }
}

// Expects an instance: both callers check for it first, and m_instance is used here without a
// test.
void TavModelPart::PutSkinOnInstance()
{
    const unsigned int altShader = GetAltShaderID();
    ERTexture* alt = nullptr;
    if (altShader != 0)
    {
        TavBodyPart* altPart =
            m_bodyPart && m_bodyPart->GetOwner() ? m_bodyPart->GetOwner()->GetBodyPart(GetAltBodyPart()) : nullptr;
        // The second texture comes from the quadrant of the alternative body part. For hair that
        // is the head's quadrant, while a part that does not override GetAltBodyPart gets its own.
        if (altPart)
            alt = GetQuadrantBaseTexture(altPart->GetLayoutMapNumber());
    }
    const int quadrant = GetLayoutMapNumber();
    // A part outside the skin layout wears its own texture instead of a composited quadrant. If it
    // has no texture id, or the resource is not a texture, the instance keeps what it had.
    if (quadrant == Tav::kMapNone)
    {
        const unsigned int id = GetCurrentTextureID();
        EResource* resource = id ? _textureman.AddRef(id) : nullptr;
        if (ERTexture* own = AsTexture(resource))
            m_instance->ReplaceBaseTexture(own, nullptr, altShader, alt);
        // Gives back the reference taken by AddRef above, also when the resource turned out not to
        // be a texture.
        if (resource)
            resource->DelRef();
        return;
    }
    m_instance->ReplaceBaseTexture(GetQuadrantBaseTexture(quadrant), GetQuadrantOverlayTexture(quadrant), altShader,
                                   alt);
}

void TavModelPart::ApplySkin()
{
    // The skin mark lets this run once per loaded model, because moving coordinates that already
    // lie in the rectangle would shrink and shift them again.
    if (!m_instance || m_flags.testFlag(kFlagMorphDataFreed) || m_flags.testFlag(kFlagSkinApplied))
        return;
    PutSkinOnInstance();
    TransformModelUV();
    m_flags.setFlag(kFlagSkinApplied, true);
}

// Changes the textures alone and leaves the coordinates where ApplySkin put them. It sets the skin
// mark too, so a later ApplySkin does nothing until the model is released.
void TavModelPart::ReapplySkin()
{
    if (!m_instance)
        return;
    PutSkinOnInstance();
    m_flags.setFlag(kFlagSkinApplied, true);
}

void TavModelPart::RectToUVTransform(const TRect<unsigned short>& rect, EVec2& scale, EVec2& offset)
{
    // This is 1/256, one layout unit as a share of the texture. A rectangle 128 wide and 64 high
    // at (128, 0) gives scale (0.5, 0.25) and offset (0.5, 0), so a coordinate of (1, 1) lands at
    // (1, 0.25).
    constexpr float kUnit = 0.00390625f;
    scale = EVec2(static_cast<float>(rect.Width()) * kUnit, static_cast<float>(rect.Height()) * kUnit);
    offset = EVec2(static_cast<float>(rect.x0) * kUnit, static_cast<float>(rect.y0) * kUnit);
}

void TavModelPart::GetModelUVTransformParameters(EVec2& scale, EVec2& offset, unsigned int& altShader, EVec2& altScale,
                                                 EVec2& altOffset) const
{
    RectToUVTransform(GetLayoutMapRect(), scale, offset);
    altShader = GetAltShaderID();
    altScale = EVec2(0.0f, 0.0f);
    altOffset = EVec2(0.0f, 0.0f);
    if (altShader == 0)
        return;
    TavBodyPart* altPart =
        m_bodyPart && m_bodyPart->GetOwner() ? m_bodyPart->GetOwner()->GetBodyPart(GetAltBodyPart()) : nullptr;
    if (altPart)
        RectToUVTransform(altPart->GetLayoutMapRect(), altScale, altOffset);
}

void TavModelPart::TransformModelUV()
{
    ERModel* model = GetLoadedModel();
    if (!model)
        return;
    EVec2 scale;
    EVec2 offset;
    EVec2 altScale;
    EVec2 altOffset;
    unsigned int altShader = 0;
    GetModelUVTransformParameters(scale, offset, altShader, altScale, altOffset);
    // Without an alternative shader the pair is (0, 0); passed on, it would
    // flatten the coordinates of any piece whose shader id is 0.
    if (altShader == 0)
    {
        altScale = scale;
        altOffset = offset;
    }
    // Once per loaded model: the part's skin mark guards it, and a model is
    // the part's own copy from its load to its release.
    for (int i = 0; i < model->GetSubModelCount(); ++i)
        model->GetSubModel(i).TransformModelUV(scale, offset, altShader, altScale, altOffset, true, true);
}

void TavModelPart::GetMorphTargetResID(int, unsigned int* ids, int count) const
{
    // Every entry is set to 0, meaning "no target", and a null list is allowed. The blendable
    // override calls this first, so each of its early returns leaves a list of zeros.
    for (int i = 0; ids && i < count; ++i)
        ids[i] = 0;
}

void TavModelPart::DeallocateMorphResources()
{
    ERModel* model = GetLoadedModel();
    if (model && model->IsWeldable())
    {
        // The shape must be copied into the model before the targets are cleaned, since it is
        // built from them. The freed mark keeps a second call from repeating the copy when there
        // is nothing left to blend.
        if (!m_flags.testFlag(kFlagMorphDataFreed))
            MorphUtilities::KeepMorphedShape(*model);
        m_flags.setFlag(kFlagMorphDataFreed, true);
        model->CleanMorphTargets(true);
    }
}

TavModelPart* TavModelPart::GetTavModelPart(int bodyPart) const
{
    if (!m_owner)
        return nullptr;
    // A part with the changing mark finds its neighbours among the owner's changing parts, so it
    // welds to those and not to the current ones. The two quadrant getters choose by the same
    // mark.
    return m_flags.testFlag(kFlagChanging) ? m_owner->GetChangingTavModelPart(bodyPart)
                                           : m_owner->GetTavModelPart(bodyPart);
}

TavPartInstance* TavModelPart::GetModelPart(int bodyPart) const
{
    TavModelPart* part = GetTavModelPart(bodyPart);
    return part ? part->m_instance : nullptr;
}

ERTexture* TavModelPart::GetQuadrantBaseTexture(int quadrant) const
{
    if (!m_owner)
        return nullptr;
    return m_flags.testFlag(kFlagChanging) ? m_owner->GetChangingQuadrantBaseTexture(quadrant)
                                           : m_owner->GetQuadrantBaseTexture(quadrant);
}

ERTexture* TavModelPart::GetQuadrantOverlayTexture(int quadrant) const
{
    // Null here is a normal answer: without prebaked textures the base texture is used with no
    // overlay.
    if (!m_owner || !m_owner->UsingPrebakedTextures())
        return nullptr;
    return m_flags.testFlag(kFlagChanging) ? m_owner->GetChangingQuadrantOverlayTexture(quadrant)
                                           : m_owner->GetQuadrantOverlayTexture(quadrant);
}

void TavModelPart::SwapChangingData(TavPartInstance* instance, BitFlags<unsigned int> flags)
{
    // The old instance is overwritten, not deleted, so the caller must have taken hold of it
    // first. All marks are replaced as well, so the given flags must also carry the lasting ones,
    // such as morphable.
    m_instance = instance;
    m_flags = flags;
}

void TavModelPart::ApplyMorphingImmediate(bool finalize)
{
    // Once its morph data went, the model holds its last shape: the targets
    // are blended over the unmorphed model, loaded again.
    if (m_flags.testFlag(kFlagMorphDataFreed) && GetLoadedModel())
    {
        // The id is read before the release, after which it would be 0. The release in turn must
        // precede ChangeModel, which would otherwise see the same id and return. Morphs are not
        // asked for there because they are applied at the end of this method.
        const unsigned int id = GetCurrentModelID();
        DeallocateModel();
        ChangeModel(id, false, false, false);
    }
    if (!IsMorphTargetArrayAllocated())
    {
        if (ERModel* model = GetLoadedModel())
            model->CleanMorphTargets(false);
        AllocateMorphTargetArray();
        m_flags.clearFlag(kFlagMorphDataFreed);
    }
    ApplyMorphTargets(finalize);
}

bool TavModelPart::IsMorphTargetArrayAllocated() const
{
    ERModel* model = GetLoadedModel();
    // One kind of slot is enough to count as allocated, whether for browsing or for the user's
    // selection.
    return model && (model->GetBrowseCount() > 0 || model->GetUserCount() > 0);
}

void TavModelPart::AllocateMorphTargetArray()
{
    ERModel* model = GetLoadedModel();
    if (!model || !m_flags.testFlag(kFlagMorphable) || !ClothingSetHasMorphTargets())
        return;
    // Body clothing asks for 2 browse slots and 3 regions, the head for 9 and 7. The browse slots
    // limit how many targets of one region can be registered at once, as the target's index in its
    // region is its slot.
    model->AllocateMorphTargetArray(static_cast<unsigned int>(GetNumBrowseSlots()),
                                    static_cast<unsigned int>(GetNumMorphRegions()));
}

// Blendable parts -----------------------------------------------------------------

VECTOR<unsigned int> BlendableTavModelPart::MorphTargetIds() const
{
    auto* modeled = dynamic_cast<const TavModeledBodyPart*>(m_bodyPart);
    if (!modeled)
        return VECTOR<unsigned int>();
    const Tav::BodyPartGeometryQLM6 set = modeled->GetCurrentClothingSet();
    return set.IsValid() ? set.modelIds() : VECTOR<unsigned int>();
}

bool BlendableTavModelPart::ClothingSetHasMorphTargets() const
{
    // The list starts with the set's models; targets follow them.
    return MorphTargetIds().size() > 1;
}

void BlendableTavModelPart::GetMorphTargetResID(int region, unsigned int* ids, int count) const
{
    TavModelPart::GetMorphTargetResID(region, ids, count);
    if (!ids || count <= 0)
        return;
    const int begin = GetMorphRegionBeginIndex(region);
    const VECTOR<unsigned int> list = MorphTargetIds();
    if (begin == 0 || list.empty())
        return;
    // A list too short for the whole region gives no ids at all. For body clothing, region 4
    // begins at 1 with two targets, so it needs three entries and returns entries 1 and 2; region
    // 5 begins at 3 and needs four.
    if (list.size() < static_cast<unsigned int>(begin + count))
        return;
    for (int i = 0; i < count; ++i)
        ids[i] = list[static_cast<unsigned int>(begin + i)];
}

void BlendableTavModelPart::LoadCurrentBrowseMorphTargets(int region)
{
    ERModel* model = GetLoadedModel();
    if (!model || !CanBeMorphedByMorphRegion(region))
        return;
    const int count = GetNumMorphTargetsInRegion(region);
    if (count <= 0)
        return;
    std::vector<unsigned int> ids(static_cast<std::size_t>(count));
    GetMorphTargetResID(region, ids.data(), count);
    // All of the region's targets are registered, so that later events can move between them by
    // changing weights alone. An id of 0 leaves its slot unregistered.
    for (int i = 0; i < count; ++i)
        if (ids[static_cast<std::size_t>(i)] != 0)
            model->RegisterCurrentBrowseMorphTarget(ids[static_cast<std::size_t>(i)], i);
}

void BlendableTavModelPart::ApplyMorphTargetsToRegion(int region, float value, bool finalize)
{
    ERModel* model = GetLoadedModel();
    if (!model || !CanBeMorphedByMorphRegion(region))
        return;
    const unsigned int normal = static_cast<unsigned int>(MorphTargetParam::GetMorphValNormal(GetSpecies(), region));
    float w1 = 0.0f;
    float w2 = 0.0f;
    int i1 = -1;
    int i2 = -1;
    // An index of -1 is the unmorphed model and needs no target. With the normal point at 1, a
    // value of 1.25 lies between the model itself and the target at point 2, so a single weight is
    // set.
    MorphUtilities::GetWeightedTargets(value, normal, w1, i1, w2, i2);
    const MakTavDescription* record = m_bodyPart ? m_bodyPart->GetOwner() : nullptr;
    const int species = record ? record->GetSpecies() : GetSpecies();
    const int n = MorphTargetParam::GetNumMorphTargets(species, region);
    if (n > 0)
    {
        std::vector<unsigned int> ids(static_cast<std::size_t>(n));
        GetMorphTargetResID(region, ids.data(), n);
        // Just the targets that carry weight are registered, unlike in
        // LoadCurrentBrowseMorphTargets, since the value is already settled here.
        for (int i = 0; i < n; ++i)
            if (ids[static_cast<std::size_t>(i)] != 0 && (i == i1 || i == i2))
                model->RegisterCurrentBrowseMorphTarget(ids[static_cast<std::size_t>(i)], i);
    }
    const float factor = record ? record->GetMorphTargetWeightScaleFactor() : 1.0f;
    // Weights left from the previous region must go first, because the same browse slots serve
    // each region in turn.
    model->ClearCurrentBrowseMorphTargetWeights();
    if (i1 >= 0)
        model->SetCurrentBrowseMorphTargetWeight(i1, w1, factor);
    if (i2 >= 0)
        model->SetCurrentBrowseMorphTargetWeight(i2, w2, factor);
    // Finalizing blends this region into the strips at once and drops its targets, so nothing is
    // kept for later browsing.
    if (finalize)
    {
        model->ApplyMorphTargetsToStripsMorph();
        model->UnregisterAllMorphTargets();
        return;
    }
    // The model counts its regions from the part's first one: region 5 is 1 for body clothing,
    // which starts at 4, and 5 for the head, which starts at 0. The region's old selection is
    // removed before the browse targets are promoted into its place, and the browse slots are then
    // emptied for the next region.
    const int relative = region - GetFirstMorphRegion();
    model->UnregisterUserSelectedMorphTargetInRegion(relative);
    model->PromoteCurrentBrowseMorphTarget(relative);
    model->UnregisterCurrentBrowseMorphTargets();
}

void BlendableTavModelPart::ApplyMorphTargets(bool finalize)
{
    ERModel* model = GetLoadedModel();
    if (!model || m_flags.testFlag(kFlagMorphDataFreed))
        return;
    m_flags.setFlag(kFlagModified, true);
    model->SetMorphDirtyFlag(true);
    // The strips are reset once here and not per region; a reset inside the loop would wipe the
    // regions already blended when finalizing.
    model->ResetStripsMorph();
    // Without targets the strips are still rebuilt after the reset, so the part shows its plain
    // model.
    if (!ClothingSetHasMorphTargets())
    {
        model->ApplyMorphTargetsToStripsMorph();
        model->BuildDisplayListStripsMorph();
        return;
    }
    const MakTavDescription* record = m_bodyPart ? m_bodyPart->GetOwner() : nullptr;
    if (!record)
        return;
    for (int region = GetFirstMorphRegion(); region <= GetLastMorphRegion(); ++region)
    {
        const float value = record->GetMorphTargetValue(region);
        // A region at its normal point adds nothing and is skipped. The comparison is exact, so a
        // value even slightly off the point is blended.
        if (value != MorphTargetParam::GetMorphValNormal(record->GetSpecies(), region))
            ApplyMorphTargetsToRegion(region, value, finalize);
    }
}

// Changes weights and registers no targets, so SetupPostMorphRegion must have loaded those of the
// region beforehand. Event regions are numbered differently from morph regions: event region 1
// becomes region 5. The weights are used unscaled here, without the record's factor.
void BlendableTavModelPart::HandleMorphTargetEvent(const MakEventMorphCharacter& event)
{
    ERModel* model = GetLoadedModel();
    if (!model || !CanBeMorphedByEventRegion(event.region))
        return;
    const int region = MorphTargetParam::ConvertEventRegionToMorphTargetParamRegion(event.region);
    const unsigned int normal = static_cast<unsigned int>(MorphTargetParam::GetMorphValNormal(GetSpecies(), region));
    float w1 = 0.0f;
    float w2 = 0.0f;
    int i1 = -1;
    int i2 = -1;
    MorphUtilities::GetMorphTargetIndicesAndWeights(event.value, normal, w1, i1, w2, i2);
    model->ClearCurrentBrowseMorphTargetWeights();
    if (i1 >= 0)
        model->SetCurrentBrowseMorphTargetWeight(i1, w1, 1.0f);
    if (i2 >= 0)
        model->SetCurrentBrowseMorphTargetWeight(i2, w2, 1.0f);
}

// Closes the browsing of a region: the old selection goes, the browsed targets take its place, and
// the browse slots are freed. Promoting must come before the last step, which would otherwise
// discard the shape just chosen.
void BlendableTavModelPart::SetupPreMorphRegion(int region)
{
    if (!m_owner || !CanBeMorphedByMorphRegion(region))
        return;
    m_owner->UnregisterUserSelectedMorphTargetsInRegion(GetBodyPart(), region);
    m_owner->PromoteCurrentBrowseMorphTargets(GetBodyPart(), region);
    m_owner->UnregisterCurrentBrowseMorphTargets(GetBodyPart());
}

// Opens a region for browsing with the shape it already has. The targets are loaded first so that
// the copied weights have slots to go to, and the selection is dropped last because it is the
// source of those weights.
void BlendableTavModelPart::SetupPostMorphRegion(int region)
{
    if (!m_owner)
        return;
    m_owner->LoadCurrentBrowseMorphTargets(GetBodyPart(), region);
    m_owner->CopyWeightsFromUserSelectedToCurrentBrowse(GetBodyPart(), region);
    m_owner->UnregisterUserSelectedMorphTargetsInRegion(GetBodyPart(), region);
}

// Body clothing ---------------------------------------------------------------------

bool BlendableTavBodyModelPart::VerifyRequiredModels() const
{
    return m_instance != nullptr;
}

bool BlendableTavBodyModelPart::HasMaternityMorph() const
{
    return m_bodyPart && (m_bodyPart->GetClothingFlags() & Tav::kMaternity) != 0;
}

int BlendableTavBodyModelPart::GetNumMorphTargetsInRegion(int region) const
{
    switch (region)
    {
    case 4:
        return 2;
    case 5:
    case 6:
        return 1;
    default:
        return 0;
    }
}

int BlendableTavBodyModelPart::GetNumMorphTargets() const
{
    // Two targets for region 4 and one for region 5, plus the one for region 6 if the clothing has
    // the maternity flag.
    return HasMaternityMorph() ? 4 : 3;
}

int BlendableTavBodyModelPart::GetMorphRegionBeginIndex(int region) const
{
    return BodyRegionBeginIndex(region);
}

bool BlendableTavBodyModelPart::CanBeMorphedByMorphRegion(int region) const
{
    // Region 6 is refused here for clothing without the maternity flag, although
    // GetNumMorphTargetsInRegion reports one target for it regardless. Callers therefore check
    // this method first.
    return region == 4 || region == 5 || (region == 6 && HasMaternityMorph());
}

bool BlendableTavBodyModelPart::CanBeMorphedByEventRegion(int eventRegion) const
{
    // Event regions 0, 1 and 2 stand for morph regions 4, 5 and 6, so this must stay in step with
    // CanBeMorphedByMorphRegion.
    return eventRegion == 0 || eventRegion == 1 || (eventRegion == 2 && HasMaternityMorph());
}

// Head ---------------------------------------------------------------------------------

TavModelPartHead::TavModelPartHead()
{
    // A release of the model leaves these two marks alone, so setting them once at construction is
    // enough.
    m_flags.setFlag(kFlagPortraitSet, true);
    m_flags.setFlag(kFlagHeadSet, true);
}

bool TavModelPartHead::VerifyRequiredModels() const
{
    return m_instance != nullptr;
}

int TavModelPartHead::RegionCode(int region)
{
    // Indexed by face region: region 0 has code 2, region 1 code 4, region 2 code 3 and region 3
    // code 1. Code 0 belongs to no region, and regions 4 to 6 give -1, which sends the callers to
    // the body region numbers.
    static constexpr int kCodes[] = {2, 4, 3, 1};
    return region >= 0 && region < 4 ? kCodes[region] : -1;
}

int TavModelPartHead::GetNumMorphTargetsInRegion(int region) const
{
    const int code = RegionCode(region);
    if (code >= 0)
        return m_bodyPart ? m_bodyPart->GetNumPossibleStyles(static_cast<unsigned char>(code)) : 0;
    switch (region)
    {
    case 4:
        return 2;
    case 5:
        return 1;
    case 6:
        return 0;
    default:
        return 3;
    }
}

int TavModelPartHead::GetNumMorphTargets() const
{
    if (!m_bodyPart)
        return -1;
    int sum = 0;
    for (unsigned char code = 0; code <= 4; ++code)
        sum += m_bodyPart->GetNumPossibleStyles(code);
    // One entry is taken off the total of all five codes. Style counts of 1, 2, 2, 2 and 2 add up
    // to 9 and give 8 targets. Without a body part the answer is -1, not 0.
    return sum - 1;
}

int TavModelPartHead::GetMorphRegionBeginIndex(int region) const
{
    const int code = RegionCode(region);
    // The region's targets start at the first style of its code. Without a body part the 0 tells
    // GetMorphTargetResID that there are none.
    if (code >= 0)
        return m_bodyPart
                   ? m_bodyPart->CalculateModelIndexFromModelCodeIndexAndStyleIndex(static_cast<unsigned char>(code), 0)
                   : 0;
    return BodyRegionBeginIndex(region);
}

bool TavModelPartHead::CanBeMorphedByMorphRegion(int region) const
{
    return region >= 0 && region <= 6;
}

bool TavModelPartHead::CanBeMorphedByEventRegion(int eventRegion) const
{
    // Event region 2 would become morph region 6, for which the head has no targets.
    return eventRegion >= 0 && eventRegion <= 6 && eventRegion != 2;
}

void TavModelPartHead::GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const
{
    Connect(list, count, capacity, 1, {Character::kScalp, Character::kTorso});
}

// The other parts ------------------------------------------------------------------------

TavModelPartScalp::TavModelPartScalp()
{
    m_flags.setFlag(kFlagPortraitSet, true);
    m_flags.setFlag(kFlagHeadSet, true);
}

void TavModelPartScalp::GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const
{
    Connect(list, count, capacity, 0, {Character::kHead});
}

TavModelPartFacialFeature::TavModelPartFacialFeature()
{
    m_flags.setFlag(kFlagPortraitSet, true);
    m_flags.setFlag(kFlagHeadSet, true);
}

unsigned int TavModelPartFacialFeature::GetAltShaderID() const
{
    // Any species other than the adult male, including the 0 of a part without a record, gets the
    // second name.
    return EResourceManager::CalcId(GetSpecies() == Character::kAdultMale ? "AM_HH_DUMMY" : "AF_HH_DUMMY", true);
}

TavModelPartHair::TavModelPartHair()
{
    m_flags.setFlag(kFlagPortraitSet, true);
    m_flags.setFlag(kFlagHeadSet, true);
}

unsigned int TavModelPartHair::GetAltShaderID() const
{
    // Pieces of the hair model with this shader take the head's quadrant and rectangle, because
    // GetAltBodyPart names the head. That way skin modelled with the hair matches the face.
    return EResourceManager::CalcId(GetSpecies() == Character::kAdultMale ? "AM_BASE_FACE" : "AF_BASE_FACE", true);
}

bool TavModelPartHair::VerifyRequiredModels() const
{
    return m_instance != nullptr;
}

TavModelPartTorso::TavModelPartTorso()
{
    m_flags.setFlag(kFlagPortraitSet, true);
    m_flags.clearFlag(kFlagHeadSet);
}

void TavModelPartTorso::GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const
{
    // With roomAbove at 2, the two neighbours are listed from a capacity of 3 upwards; a capacity
    // of 2 gives a count of 0.
    Connect(list, count, capacity, 2, {Character::kLowerBody, Character::kHead});
}

void TavModelPartLowerBody::GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const
{
    Connect(list, count, capacity, 1, {Character::kTorso, Character::kShoes});
}

void TavModelPartShoes::GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const
{
    Connect(list, count, capacity, 0, {Character::kLowerBody});
}

TavModelPartGlasses::TavModelPartGlasses()
{
    m_flags.setFlag(kFlagPortraitSet, true);
}

TavModelPartEarring::TavModelPartEarring()
{
    m_flags.setFlag(kFlagPortraitSet, true);
    m_flags.setFlag(kFlagHeadSet, true);
}
