/*
 * Keeps a person's modelled body parts and skin quadrants in step with an appearance record.
 * ChangeClothing is the main path: it works out which models differ from the record, loads, morphs
 * and welds them, then composites the skin. It either changes the live parts in place or builds a
 * second, changing set beside them; UseChangingModels later swaps that set in and
 * DeallocateChangingData frees what is left over. Most steps have an overload taking the set to
 * work on, so both paths share the same code. A record must be set first, since without one
 * ChangeClothing and the compositing do nothing.
 */
#include "appearance/model/TavModelQLM6.h"

#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/model/TavPartInstance.h"
#include "appearance/model/parts/MorphUtilities.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/QZStdCString.h"

#include <new>

// Globals shared by all person models. Constructing any TavModelQLM6 puts the first one back to 1,
// so a value set earlier does not outlast the next model built.
unsigned short gTavPartsMapSizeMultiplier_MAK = 1;
unsigned short gTavPartsMapSizeMultiplier_Game = 1;

namespace
{

constexpr int kParts = TavModelQLM6::kNumModeledParts;

// The slot of a modelled body part; -1 for any other value.
int Slot(int bodyPart)
{
    // Callers test the result for being negative instead of indexing at once, because body part
    // values also cover parts that have no model here.
    return bodyPart >= 0 && bodyPart < kParts ? bodyPart : -1;
}

bool IsNude(const TavBodyPart* part)
{
    // A missing part or a part without a set name counts as dressed, so only an explicit "nude"
    // set, in any letter case, gives true.
    const char* name = part ? part->GetClothingSetName() : nullptr;
    return name && QZ::StdC::Stricmp(name, "nude") == 0;
}

} // namespace

TavModelQLM6::TavModelQLM6()
{
    gTavPartsMapSizeMultiplier_MAK = 1;
    // The parts are members of the model, so m_parts holds pointers that are not deleted here.
    // Only the parts of a changing set live on the heap.
    TavModelPart* order[] = {&m_head,      &m_scalp, &m_facialFeature, &m_hair,    &m_glasses, &m_torso,
                             &m_lowerBody, &m_shoes, &m_ring,          &m_earring, &m_bracelet};
    for (TavModelPart* part : order)
        part->Init(this, true);
    // This pass goes through m_parts and not through the members, so it reaches whatever part each
    // slot holds by now and skips empty slots.
    for (TavModelPart* part : m_parts)
        if (part)
            part->Init(this, false);
    for (int k = 0; k < Tav::kNumMapLocations; ++k)
        m_skin[k].Init(this, k, MakTavDescriptionNS::s_TavPartsMapNames[k]);
}

TavModelQLM6::~TavModelQLM6()
{
    // Reset clears the live parts and skin but leaves a changing set alone, so one that is still
    // pending has to be freed separately.
    Reset();
    if (m_changingParts || m_changingSkin)
        DeallocateChangingData();
}

void TavModelQLM6::Init(MakTavDescription* record, bool highRes)
{
    // Reset has to come first: it also clears the description, so calling it after
    // SetTavDescription would lose the new record. The record is verified before any part gets to
    // see it. With a null record the model stays empty.
    Reset();
    if (record)
        record->Verify();
    SetHighResolution(highRes);
    SetTavDescription(record);
}

MakTavDescription& TavModelQLM6::GetTavDescriptionRef()
{
    // A model without a record gets an adult male one on demand, so the reference can be used at
    // once. SetTavDescription is the call that also passes a record on to the parts.
    if (!m_description)
        m_description = new MakTavDescription(Character::kAdultMale);
    return *m_description;
}

void TavModelQLM6::SetTavDescription(MakTavDescription* record)
{
    // Null is ignored and the current record stays; Reset is what clears it.
    if (!record)
        return;
    m_description = record;
    // Each part keeps the record for itself, so all of them must be told whenever the model's
    // record changes.
    for (TavModelPart* part : m_parts)
        if (part)
            part->SetTavDescription(record);
}

TavModelPart* TavModelQLM6::GetTavModelPart(int bodyPart) const
{
    // With a record, the record decides which index a body part maps to; without one the general
    // mapping is used. Either result is range checked by Slot, so an unmodelled part gives null.
    const int index = m_description ? m_description->GetBodyPartIndex(bodyPart) : MakUtils::GetBodyPartIndex(bodyPart);
    const int slot = Slot(index);
    return slot >= 0 ? m_parts[slot] : nullptr;
}

TavPartInstance* TavModelQLM6::GetModelPart(int bodyPart) const
{
    TavModelPart* part = GetTavModelPart(bodyPart);
    return part ? part->GetInstance() : nullptr;
}

void TavModelQLM6::SetTavModelPart(int bodyPart, TavModelPart* part)
{
    const int slot = Slot(MakUtils::GetBodyPartIndex(bodyPart));
    if (slot >= 0)
        m_parts[slot] = part;
}

BitFlags<unsigned int> TavModelQLM6::GetModelFlags(int bodyPart) const
{
    TavModelPart* part = GetTavModelPart(bodyPart);
    return part ? part->GetFlags() : BitFlags<unsigned int>();
}

int TavModelQLM6::GetBodyPartInRenderOrder(unsigned int index)
{
    using namespace Character;
    // The drawing order differs from the slot order: index 0 gives the head, 8 the scalp and 10
    // the glasses. An index past the end gives -1, and so does a negative int, which turns into a
    // large unsigned value.
    static const int kOrder[kNumModeledParts] = {kHead, kFacialFeature, kTorso, kLowerBody, kShoes,  kEarring,
                                                 kRing, kBracelet,      kScalp, kHair,      kGlasses};
    return index < kNumModeledParts ? kOrder[index] : -1;
}

bool TavModelQLM6::GetModelFlag(int bodyPart, int bit) const
{
    TavModelPart* part = GetTavModelPart(bodyPart);
    return part && part->GetFlag(bit);
}

void TavModelQLM6::SetModelFlag(int bodyPart, int bit, bool on)
{
    if (TavModelPart* part = GetTavModelPart(bodyPart))
        part->SetFlag(bit, on);
}

bool TavModelQLM6::BodyPartCanBeMorphedByMorphTargets(int bodyPart) const
{
    return GetModelFlag(bodyPart, TavModelPart::kFlagMorphable);
}

bool TavModelQLM6::BodyPartContainsMorphTargets(int bodyPart) const
{
    TavModelPart* part = GetTavModelPart(bodyPart);
    return part && part->ClothingSetHasMorphTargets();
}

void TavModelQLM6::Reset()
{
    DeallocateAllModels();
    DeallocateAllSkinTextures();
    m_highResolution = true;
    m_description = nullptr;
}

void TavModelQLM6::SetHighResolution(bool)
{
    m_highResolution = true;
}

void TavModelQLM6::DeallocateAllModels()
{
    for (TavModelPart* part : m_parts)
        if (part)
            part->DeallocateModel();
}

void TavModelQLM6::SetAllModels()
{
    // Changes the models only. Recompositing and morphs are switched off here because
    // ChangeClothing does both once for the whole set, after every model is in place.
    for (TavModelPart* part : m_parts)
        if (part)
            part->Update(true, false, false);
}

void TavModelQLM6::DeallocateAllSkinTextures()
{
    for (TavTexturePart& skin : m_skin)
        skin.Deallocate();
}

// Clothing changes --------------------------------------------------------------------

void TavModelQLM6::ChangeClothing(bool immediate, bool finalizeMorphs)
{
    if (!m_description)
        return;
    // CreateSkin makes all three quadrants together, so the head's base texture stands for the
    // whole skin. This only creates the textures; CompositeAllSkin below fills them.
    if (!m_skin[Tav::kMapHead].GetBaseTexture())
        CreateSkin(m_description->GetCompositeTextureBaseName().c_str());
    if (immediate)
    {
        // The order matters: morphs need the loaded models, and the weld must see the morphed
        // shapes, or the seams would be joined at positions that then move.
        SetAllModels();
        VerifyRequiredModels();
        ApplyAllMorphTargets(finalizeMorphs);
        UpdateReweld(finalizeMorphs);
        CompositeAllSkin();
    }
    else
    {
        // With no model to change, or no memory for the part table, the geometry steps are
        // skipped. The skin is composited all the same, since a new colour or texture can change
        // it without touching a model.
        if (PrepareChangingModels())
        {
            VerifyRequiredModels(m_changingParts);
            ApplyAllMorphTargets(finalizeMorphs, m_changingParts);
            UpdateReweld(finalizeMorphs, m_changingParts);
        }
        // Does nothing when the changing skin could not be allocated, as CompositeAllSkin returns
        // on a null set.
        CompositeAllSkin(m_changingSkin);
    }
    // The age is tested as a bit mask: any age with the teen bit gets kTeenScale, the others
    // exactly 1.
    m_characterScale = (m_description->GetAge() & Character::kTeen) ? kTeenScale : 1.0f;
    UpdateModelsVisibility();
}

TavModelPart* TavModelQLM6::NewChangingPart(int bodyPart)
{
    // The new part belongs to the changing set and is deleted by DeallocateChangingData. Null when
    // no part can be made for this slot.
    TavModelPart* part = TavModelPart::CreateInstance(bodyPart);
    if (!part)
        return nullptr;
    part->Init(this, false);
    part->SetTavDescription(m_description);
    part->SetFlag(TavModelPart::kFlagChanging, true);
    return part;
}

bool TavModelQLM6::PrepareChangingModels()
{
    // A changing set that was never swapped in is dropped, so at most one exists at a time.
    if (m_changingParts || m_changingSkin)
        DeallocateChangingData();
    // The trailing parentheses zero the table. A null entry means that the part does not change,
    // and the code below and DeallocateChangingData rely on that.
    m_changingParts = new (std::nothrow) TavModelPart*[kParts]();
    if (!m_changingParts)
        return false;
    bool changed = false;
    for (int bp = 0; bp < kParts; ++bp)
    {
        TavModelPart* current = m_parts[bp];
        if (!current)
            continue;
        // A part is also rebuilt when its model stays the same but its shape was modified.
        if (current->GetCurrentModelID() != current->GetExpectedModelID() ||
            current->GetFlag(TavModelPart::kFlagModified))
        {
            m_changingParts[bp] = NewChangingPart(bp);
            changed = true;
        }
    }
    // A changed part's seams move, so its weld neighbours are rebuilt with
    // it, and theirs in turn.
    bool expanded[kParts] = {};
    // Sweeps until nothing new is added. If slot 5 pulls in slot 2, this sweep has already passed
    // 2, so `added` asks for another one, which then expands 2. `expanded` makes each part ask for
    // its neighbours once.
    for (bool added = true; added;)
    {
        added = false;
        for (int bp = 0; bp < kParts; ++bp)
        {
            if (!m_changingParts[bp] || expanded[bp])
                continue;
            int list[3];
            unsigned int count = 0;
            m_changingParts[bp]->GetWeldableBodyPartConnections(list, count, 3);
            for (unsigned int c = 0; c < count; ++c)
            {
                const int slot = Slot(list[c]);
                if (slot >= 0 && !m_changingParts[slot])
                {
                    m_changingParts[slot] = NewChangingPart(slot);
                    added = true;
                }
            }
            expanded[bp] = true;
        }
    }
    // If this allocation fails the changing parts are still built, but UseChangingModels needs
    // both sets and leaves the live model as it is.
    m_changingSkin = new (std::nothrow) TavTexturePart[Tav::kNumMapLocations];
    if (m_changingSkin)
    {
        for (int k = 0; k < Tav::kNumMapLocations; ++k)
            m_changingSkin[k].Init(this, k, MakTavDescriptionNS::s_TavPartsMapNames[k]);
        // With prebaked textures the body's clothes sit in the overlay, so when torso and lower
        // body are both nude there is nothing to put there and the overlay is left out.
        const bool bothNude = m_description && IsNude(m_description->GetBodyPart(Character::kTorso)) &&
                              IsNude(m_description->GetBodyPart(Character::kLowerBody));
        CreateChangingTexturePart(&m_changingSkin[Tav::kMapHead], Tav::kMapHead, m_usingPrebakedTextures, false);
        CreateChangingTexturePart(&m_changingSkin[Tav::kMapBody], Tav::kMapBody, m_usingPrebakedTextures,
                                  m_usingPrebakedTextures && !bothNude);
        CreateChangingTexturePart(&m_changingSkin[Tav::kMapScalp], Tav::kMapScalp, m_usingPrebakedTextures, false);
    }
    // Models are changed last, once the changing quadrants have been set up. The wanted id comes
    // from the live part, so a weld neighbour that did not change itself gets a second instance of
    // the model it already shows.
    for (int bp = 0; bp < kParts; ++bp)
        if (m_changingParts[bp] && m_parts[bp])
            m_changingParts[bp]->ChangeModel(m_parts[bp]->GetExpectedModelID(), false, false, false);
    return changed;
}

void TavModelQLM6::CreateChangingTexturePart(TavTexturePart* target, int quadrant, bool prebaked, bool withOverlay)
{
    if (!target || quadrant < 0 || quadrant >= Tav::kNumMapLocations)
        return;
    // Name and resolution are copied from the live quadrant, so that the two textures can stand in
    // for each other when they are swapped.
    target->Create(m_skin[quadrant].GetBaseName(), m_skin[quadrant].IsHighRes(), prebaked, withOverlay);
}

void TavModelQLM6::UseChangingModels()
{
    // Needs a finished changing set; without both halves the call has no effect and the live model
    // stays.
    if (!m_changingParts || !m_changingSkin)
        return;
    bool swapped[kParts] = {};
    for (int i = 0; i < kParts; ++i)
    {
        TavModelPart* current = m_parts[i];
        TavModelPart* changing = m_changingParts[i];
        if (current && changing)
        {
            // The part objects stay in their slots and only instance and flags trade places. Both
            // must be read before the first swap overwrites them. Afterwards the changing part
            // holds the old instance, which goes when the changing data is freed.
            TavPartInstance* instance = current->GetInstance();
            const BitFlags<unsigned int> flags = current->GetFlags();
            current->SwapChangingData(changing->GetInstance(), changing->GetFlags());
            changing->SwapChangingData(instance, flags);
            swapped[i] = true;
        }
        // Has to follow the swap, since the flags taken over come from a part marked as changing.
        if (current)
            current->SetFlag(TavModelPart::kFlagChanging, false);
    }
    // The overlays go with the bases: a prebaked body keeps its clothes in
    // the overlay, and leaving it behind would show the old outfit and then
    // free the new one with the changing data.
    for (int k = 0; k < Tav::kNumMapLocations; ++k)
    {
        // Each swap hands back the texture that was live, and the second call stores it in the
        // changing quadrant, so neither texture is lost or held twice.
        ERTexture* base = m_skin[k].SwapChangingData(m_changingSkin[k].GetBaseTexture());
        m_changingSkin[k].SwapChangingData(base);
        ERTexture* overlay = m_skin[k].SwapOverlay(m_changingSkin[k].GetOverlayTexture());
        m_changingSkin[k].SwapOverlay(overlay);
    }
    // Parts that were not swapped still wear the previous quadrant textures and must pick up the
    // new ones before those are freed.
    for (int i = 0; i < kParts; ++i)
        if (m_parts[i] && !swapped[i])
            m_parts[i]->ReapplySkin();
    // The swapped flags bring the changing part's own visible bit along, so the one-piece rule has
    // to be applied again.
    UpdateModelsVisibility();
}

void TavModelQLM6::DeallocateChangingData()
{
    // Called before a swap this discards the prepared look; called after one it frees the old
    // look. Entries without a change are null, which delete accepts.
    if (m_changingParts)
    {
        for (int i = 0; i < kParts; ++i)
        {
            delete m_changingParts[i];
            m_changingParts[i] = nullptr;
        }
        delete[] m_changingParts;
        m_changingParts = nullptr;
    }
    delete[] m_changingSkin;
    m_changingSkin = nullptr;
}

void TavModelQLM6::UpdateModelsVisibility()
{
    const TavBodyPart* torso = m_description ? m_description->GetBodyPart(Character::kTorso) : nullptr;
    const bool onePiece = torso && (torso->GetClothingFlags() & Tav::kOnePiece) != 0;
    // A one-piece torso garment hides the lower body. Its model stays loaded and only the flag
    // changes, so it shows again with the next two-piece outfit. Without a record the lower body
    // is visible.
    SetModelFlag(Character::kLowerBody, TavModelPart::kFlagVisible, !onePiece);
}

TavModelPart* TavModelQLM6::GetChangingTavModelPart(int bodyPart) const
{
    // Unlike GetTavModelPart this lookup does not ask the record. Null also means that the part is
    // not changing, so callers cannot take it as an error.
    if (!m_changingParts || MakUtils::GetBodyPartDBIndex(bodyPart) == MakUtils::kNoDBIndex)
        return nullptr;
    const int slot = Slot(MakUtils::GetBodyPartDBIndex(bodyPart));
    return slot >= 0 ? m_changingParts[slot] : nullptr;
}

TavPartInstance* TavModelQLM6::GetChangingModelPart(int bodyPart) const
{
    TavModelPart* part = GetChangingTavModelPart(bodyPart);
    return part ? part->GetInstance() : nullptr;
}

bool TavModelQLM6::GetChangedModels(int* ids) const
{
    // `ids` needs room for every modelled part, or may be null to ask only whether anything
    // changed. If only slot 3 expects another model, with id 1200, ids[3] becomes 1200 and the
    // rest stay -1. A part that is merely modified is not reported here, though
    // PrepareChangingModels rebuilds it.
    if (ids)
        for (int i = 0; i < kParts; ++i)
            ids[i] = -1;
    bool any = false;
    for (int i = 0; i < kParts; ++i)
    {
        const TavModelPart* part = m_parts[i];
        if (part && part->GetCurrentModelID() != part->GetExpectedModelID())
        {
            if (ids)
                ids[i] = static_cast<int>(part->GetExpectedModelID());
            any = true;
        }
    }
    return any;
}

// Welding and morphs -------------------------------------------------------------------

void TavModelQLM6::WeldChangedBodyParts()
{
    WeldChangedBodyParts(m_parts);
}

void TavModelQLM6::WeldChangedBodyParts(TavModelPart** set)
{
    if (!set)
        return;
    // Welding joins both sides at once, so a pair is marked in both directions. If slots 3 and 4
    // are both modified and list each other, the turn of 3 welds them and the turn of 4 skips the
    // pair.
    bool done[kParts][kParts] = {};
    for (int i = 0; i < kParts; ++i)
    {
        TavModelPart* part = set[i];
        if (!part || !part->GetFlag(TavModelPart::kFlagModified))
            continue;
        int list[3];
        unsigned int count = 0;
        part->GetWeldableBodyPartConnections(list, count, 3);
        for (unsigned int c = 0; c < count; ++c)
        {
            const int j = Slot(list[c]);
            if (j < 0 || done[i][j] || done[j][i])
                continue;
            part->WeldSharedVertices(list[c], false);
            done[i][j] = done[j][i] = true;
        }
    }
}

bool TavModelQLM6::VerifyRequiredModels() const
{
    // In a const method the table's entries are const pointers, which the shared overload does not
    // take. It only reads the entries, so the cast changes nothing.
    return VerifyRequiredModels(const_cast<TavModelPart**>(m_parts));
}

bool TavModelQLM6::VerifyRequiredModels(TavModelPart** set) const
{
    if (!set)
        return false;
    // Stops at the first part that fails. Empty slots pass, so a sparse changing set can succeed;
    // a missing set fails.
    for (int i = 0; i < kParts; ++i)
        if (set[i] && !set[i]->VerifyRequiredModels())
            return false;
    return true;
}

void TavModelQLM6::ApplyAllMorphTargets(bool finalize)
{
    ApplyAllMorphTargets(finalize, m_parts);
}

void TavModelQLM6::ApplyAllMorphTargets(bool finalize, TavModelPart** set)
{
    if (!set)
        return;
    for (int i = 0; i < kParts; ++i)
        if (set[i] && set[i]->GetFlag(TavModelPart::kFlagMorphable))
            set[i]->ApplyMorphTargets(finalize);
}

void TavModelQLM6::UpdateReweld(bool finalize)
{
    UpdateReweld(finalize, m_parts);
}

void TavModelQLM6::UpdateReweld(bool finalize, TavModelPart** set)
{
    if (!set)
        return;
    // Seams are joined before the rebuild so that the rebuilt models contain the welded vertices.
    WeldChangedBodyParts(set);
    for (int i = 0; i < kParts; ++i)
        if (set[i])
            set[i]->RebuildModified();
    // Without finalizing, the morph targets stay loaded and the shape can still be changed, as a
    // moving slider needs.
    if (!finalize)
        return;
    bool any = false;
    for (int i = 0; i < kParts; ++i)
    {
        TavModelPart* part = set[i];
        ERModel* model = part ? part->GetLoadedModel() : nullptr;
        // Models whose morph data is already freed are left out, as there is nothing to blend from
        // any more.
        if (model && part->GetFlag(TavModelPart::kFlagMorphable) && !part->GetFlag(TavModelPart::kFlagMorphDataFreed))
        {
            // The blend is made the model's shape here: the pass below
            // blends again with the targets gone.
            model->BuildDisplayListStripsMorph();
            MorphUtilities::KeepMorphedShape(*model);
            part->SetFlag(TavModelPart::kFlagModified, true);
            any = true;
        }
    }
    // If no shape was fixed in this call, the second pass and the release are not needed.
    if (!any)
        return;
    // Covers every loaded model in the set, not only the morphable ones fixed above.
    for (int i = 0; i < kParts; ++i)
    {
        ERModel* model = set[i] ? set[i]->GetLoadedModel() : nullptr;
        if (!model)
            continue;
        model->SetMorphDirtyFlag(true);
        model->ResetStripsMorph();
        model->ApplyMorphTargetsToStripsMorph();
        model->BuildDisplayListStripsMorph();
    }
    // Comes last because the passes above still work with the morph resources. After this the
    // shape is final until a model is loaded again.
    DeallocateMorphResources(set);
}

void TavModelQLM6::DeallocateMorphResources()
{
    DeallocateMorphResources(m_parts);
}

void TavModelQLM6::DeallocateMorphResources(TavModelPart** set)
{
    if (!set)
        return;
    for (int i = 0; i < kParts; ++i)
        if (set[i])
            set[i]->DeallocateMorphResources();
}

bool TavModelQLM6::AllMorphDataDeallocated() const
{
    // Parts without a loaded model and models that cannot be welded do not count, so a model with
    // nothing loaded gives true.
    for (int bp = GetFirstModeledBodyPart(); bp <= GetLastModeledBodyPart(); ++bp)
    {
        const TavModelPart* part = GetTavModelPart(bp);
        ERModel* model = part ? part->GetLoadedModel() : nullptr;
        if (model && model->IsWeldable() && !part->GetFlag(TavModelPart::kFlagMorphDataFreed))
            return false;
    }
    return true;
}

void TavModelQLM6::ApplySkinToModels()
{
    for (TavModelPart* part : m_parts)
        if (part)
            part->ApplySkin();
}

// Image sets ---------------------------------------------------------------------------

void TavModelQLM6::GetPortraitModels(int* list, unsigned int& count) const
{
    count = 0;
    // The list needs room for one entry per slot. A null list leaves the count at 0 instead of
    // reporting the size needed.
    for (TavModelPart* part : m_parts)
        if (part && part->GetFlag(TavModelPart::kFlagPortraitSet) && list)
            list[count++] = part->GetBodyPart();
}

void TavModelQLM6::GetTavHeadModels(int* list, unsigned int& count) const
{
    count = 0;
    for (TavModelPart* part : m_parts)
        if (part && part->GetFlag(TavModelPart::kFlagHeadSet) && list)
            list[count++] = part->GetBodyPart();
}

void TavModelQLM6::GetImageModels(int type, int* list, unsigned int& count) const
{
    using namespace Character;
    count = 0;
    // Appends under the same null rule as the two flag-based lists, so the count always matches
    // what was written.
    auto put = [&](std::initializer_list<int> parts) {
        for (int part : parts)
            if (list)
                list[count++] = part;
    };
    // Types 0 and 1 follow the parts' flags, while the others are fixed sets of at most four. Type
    // 12, for example, gives two parts, the lower body and the shoes. An unknown type gives an
    // empty list.
    switch (type)
    {
    case 0:
        GetPortraitModels(list, count);
        break;
    case 1:
        GetTavHeadModels(list, count);
        break;
    case 2:
    case 4:
        put({kHead, kScalp, kHair});
        break;
    case 3:
        put({kHead, kScalp, kHair, kFacialFeature});
        break;
    case 5:
        put({kHead, kScalp, kHair, kGlasses});
        break;
    case 6:
        put({kTorso});
        break;
    case 7:
        put({kLowerBody});
        break;
    case 8:
        put({kShoes});
        break;
    case 9:
        put({kRing});
        break;
    case 10:
        put({kEarring});
        break;
    case 11:
        put({kBracelet});
        break;
    case 12:
        put({kLowerBody, kShoes});
        break;
    case 13:
        put({kHead, kTorso, kLowerBody});
        break;
    default:
        break;
    }
}

// Events -------------------------------------------------------------------------------

void TavModelQLM6::HandleEventChangeCharacter(const MakEventChangeCharacter& event, MakMediator*)
{
    if (event.changeType != 2 && event.changeType != 3)
        return;
    // One row per character part: the first three switches go to the part's Update and the last
    // asks for a weld. Part 47 loads, recomposites, morphs and welds the torso; part 26 only
    // recomposites it, and needs no weld because the geometry stays the same.
    struct Row
    {
        int part;
        bool changeModel;
        bool recomposite;
        bool applyMorphs;
        bool weld;
    };
    using namespace Character;
    Row row{-1, false, false, false, false};
    switch (event.part)
    {
    case 0:
        row = {kHead, true, true, true, true};
        break;
    case 1:
    case 55:
    case 56:
        row = {kFacialFeature, true, true, true, true};
        break;
    case 2:
    case 52:
    case 54:
        row = {kHair, true, true, true, true};
        break;
    case 53:
        row = {kHair, true, false, true, true};
        break;
    case 3:
    case 47:
    case 48:
        row = {kTorso, true, true, true, true};
        break;
    case 4:
    case 49:
    case 50:
        row = {kLowerBody, true, true, true, true};
        break;
    case 5:
    case 51:
        row = {kShoes, true, true, true, true};
        break;
    case 6:
    case 29:
        row = {kGlasses, true, true, true, true};
        break;
    case 7:
    case 30:
        row = {kEarring, true, true, true, false};
        // Earring, ring and bracelet change their model without a weld, unlike the clothing, hair
        // and glasses rows.
        break;
    case 8:
    case 31:
        row = {kRing, true, true, true, false};
        break;
    case 9:
    case 32:
        row = {kBracelet, true, true, true, false};
        break;
    case 24:
        row = {kFacialFeature, false, true, false, false};
        break;
    case 25:
        row = {kHair, false, true, false, false};
        break;
    case 26:
        row = {kTorso, false, true, false, false};
        break;
    case 27:
        row = {kLowerBody, false, true, false, false};
        break;
    case 28:
        row = {kShoes, false, true, false, false};
        break;
    case 60:
    case 61:
        // These two concern the whole skin and no single part, so all quadrants are composited and
        // the row is not used.
        CompositeAllSkin();
        return;
    default:
        return;
    }
    if (TavModelPart* part = GetTavModelPart(row.part))
        part->Update(row.changeModel, row.recomposite, row.applyMorphs);
    // Checks all modified parts, not just the one updated above. It must follow Update, which puts
    // the new model in place.
    if (row.weld)
        WeldChangedBodyParts();
}

void TavModelQLM6::HandleEventMorphCharacter(const MakEventMorphCharacter& event)
{
    if (event.region > 6)
        return;
    // Every morphable part gets the event, whichever region it names, so the choice of what to do
    // with it lies with the part.
    for (TavModelPart* part : m_parts)
        if (part && part->GetFlag(TavModelPart::kFlagMorphable))
            part->HandleMorphTargetEvent(event);
}

void TavModelQLM6::SetupPreMorphRegion(int region)
{
    for (TavModelPart* part : m_parts)
        if (part && part->GetFlag(TavModelPart::kFlagMorphable))
            part->SetupPreMorphRegion(region);
}

void TavModelQLM6::SetupPostMorphRegion(int region)
{
    for (TavModelPart* part : m_parts)
        if (part && part->GetFlag(TavModelPart::kFlagMorphable))
            part->SetupPostMorphRegion(region);
}

// Morph bookkeeping --------------------------------------------------------------------

int TavModelQLM6::GetMorphRegionStart(int bodyPart) const
{
    switch (bodyPart)
    {
    case Character::kTorso:
    case Character::kLowerBody:
    case Character::kShoes:
        // Body models count their morph regions from their own zero, so the region number is
        // reduced by this start: region 5 is region 1 of the torso's model but stays 5 for the
        // head, which starts at 0.
        return 4;
    case Character::kHead:
        return 0;
    default:
        return Tav::kNoMorphRegion;
    }
}

ERModel* TavModelQLM6::MorphModel(int bodyPart, int region) const
{
    // Gives the model for the three region calls below, or null when there is no region, the part
    // has none, or nothing is loaded; they then do nothing. The region must not lie below the
    // part's start, as the two are not compared here.
    if (region == Tav::kNoMorphRegion || GetMorphRegionStart(bodyPart) == Tav::kNoMorphRegion)
        return nullptr;
    TavModelPart* part = GetTavModelPart(bodyPart);
    return part ? part->GetLoadedModel() : nullptr;
}

void TavModelQLM6::UnregisterUserSelectedMorphTargetsInRegion(int bodyPart, int region)
{
    if (ERModel* model = MorphModel(bodyPart, region))
        model->UnregisterUserSelectedMorphTargetInRegion(region - GetMorphRegionStart(bodyPart));
}

void TavModelQLM6::PromoteCurrentBrowseMorphTargets(int bodyPart, int region)
{
    if (ERModel* model = MorphModel(bodyPart, region))
        model->PromoteCurrentBrowseMorphTarget(region - GetMorphRegionStart(bodyPart));
}

void TavModelQLM6::CopyWeightsFromUserSelectedToCurrentBrowse(int bodyPart, int region)
{
    if (ERModel* model = MorphModel(bodyPart, region))
        model->CopyWeightsFromUserSelectedToCurrentBrowse(region - GetMorphRegionStart(bodyPart));
}

void TavModelQLM6::UnregisterCurrentBrowseMorphTargets(int bodyPart)
{
    TavModelPart* part = GetTavModelPart(bodyPart);
    // Clears the browse targets of the whole model, so there is no region to shift and the part's
    // region start is not looked at.
    if (ERModel* model = part ? part->GetLoadedModel() : nullptr)
        model->UnregisterCurrentBrowseMorphTargets();
}

void TavModelQLM6::LoadCurrentBrowseMorphTargets(int bodyPart, int region)
{
    if (TavModelPart* part = GetTavModelPart(bodyPart))
        part->LoadCurrentBrowseMorphTargets(region);
}

// Skin ---------------------------------------------------------------------------------

void TavModelQLM6::CreateSkin(const char* baseName)
{
    m_skin[Tav::kMapHead].Create(baseName, m_highResolution, m_usingPrebakedTextures, false);
    // Only the body can have an overlay, and only with prebaked textures, where it carries the
    // clothes.
    m_skin[Tav::kMapBody].Create(baseName, m_highResolution, m_usingPrebakedTextures, m_usingPrebakedTextures);
    m_skin[Tav::kMapScalp].Create(baseName, m_highResolution, m_usingPrebakedTextures, false);
}

void TavModelQLM6::CompositeAllSkin()
{
    CompositeAllSkin(m_skin);
}

void TavModelQLM6::CompositeAllSkin(TavTexturePart* set)
{
    if (!set || !m_description)
        return;
    // The skin's textures stay loaded across the three quadrants.
    EResource* dataset = nullptr;
    // A precomposited skin does not need the dataset. Otherwise one reference is held during the
    // loop, so the dataset is not unloaded and loaded again between quadrants.
    if (!m_description->GetFlag(MakTavDescription::kUsePrecompositedSkin))
    {
        const unsigned int id = m_description->GetSkinTexturesDatasetID(!m_highResolution);
        if (id != 0 && _textureman.IsValid(id))
            dataset = _textureman.AddRef(id);
    }
    for (int k = 0; k < Tav::kNumMapLocations; ++k)
        set[k].Composite();
    // Pairs with the AddRef above; the pointer is still null when no reference was taken.
    if (dataset)
        dataset->DelRef();
}

void TavModelQLM6::CompositeSkinPart(unsigned char quadrant)
{
    // Works on the live skin only; a changing set is composited as a whole by ChangeClothing.
    if (quadrant < Tav::kNumMapLocations)
        m_skin[quadrant].Composite();
}

ERTexture* TavModelQLM6::GetQuadrantBaseTexture(int quadrant) const
{
    // Fetch the texture again after UseChangingModels: the swap moves the previous one into the
    // changing set, and it goes when that set is freed.
    return quadrant >= 0 && quadrant < Tav::kNumMapLocations ? m_skin[quadrant].GetBaseTexture() : nullptr;
}

ERTexture* TavModelQLM6::GetQuadrantOverlayTexture(int quadrant) const
{
    return quadrant >= 0 && quadrant < Tav::kNumMapLocations ? m_skin[quadrant].GetOverlayTexture() : nullptr;
}

ERTexture* TavModelQLM6::GetChangingQuadrantBaseTexture(int quadrant) const
{
    // Null whenever no changing skin exists, so this may be asked at any time, before a change is
    // prepared as well as after it was freed.
    return m_changingSkin && quadrant >= 0 && quadrant < Tav::kNumMapLocations
               ? m_changingSkin[quadrant].GetBaseTexture()
               : nullptr;
}

ERTexture* TavModelQLM6::GetChangingQuadrantOverlayTexture(int quadrant) const
{
    return m_changingSkin && quadrant >= 0 && quadrant < Tav::kNumMapLocations
               ? m_changingSkin[quadrant].GetOverlayTexture()
               : nullptr;
}
