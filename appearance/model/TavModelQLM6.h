// The renderable body of one person, built from the appearance record:
// eleven body-part models welded at their seams and morphed to the
// person's shape, and three skin textures (head, body, scalp) composited
// from the skin and its layers. A second, changing set of parts and skins
// takes a new outfit while the current one goes on being drawn.
#pragma once

#include "appearance/model/parts/TavModelPart.h"
#include "appearance/model/skin/TavTexturePart.h"
#include "appearance/record/MakEvents.h"

class MakTavDescription;
class MakMediator;

namespace Tav
{
enum eImageModelSetType : int
{
    kImagePortrait = 0,
    kImageHead = 1,
    kNumImageModelSetTypes = 14,
};
} // namespace Tav

// The skin texture edge is the multiplier times 256 texels.
extern unsigned short gTavPartsMapSizeMultiplier_MAK;
extern unsigned short gTavPartsMapSizeMultiplier_Game;

class TavModelQLM6
{
public:
    static constexpr int kNumModeledParts = 11;
    static constexpr float kTeenScale = 0.9f;

    TavModelQLM6();
    virtual ~TavModelQLM6();
    TavModelQLM6(const TavModelQLM6&) = delete;
    TavModelQLM6& operator=(const TavModelQLM6&) = delete;

    virtual void Init(MakTavDescription* record, bool highRes);
    virtual void Reset();
    virtual void SetTavDescription(MakTavDescription* record);
    virtual void ChangeClothing(bool immediate, bool finalizeMorphs);
    virtual void DeallocateAllModels();
    virtual bool IsHighResolution() const { return m_highResolution; }
    virtual bool BodyPartCanBeMorphedByMorphTargets(int bodyPart) const;
    virtual void DeallocateMorphResources();
    virtual void CreateSkin(const char* baseName);
    virtual void ApplySkinToModels();
    virtual void CompositeAllSkin();
    virtual TavPartInstance* GetModelPart(int bodyPart) const;
    virtual int GetFirstModeledBodyPart() const { return 0; }
    virtual int GetLastModeledBodyPart() const { return 10; }
    virtual int GetNumModeledBodyParts() const { return kNumModeledParts; }
    virtual void HandleEventChangeCharacter(const MakEventChangeCharacter& event, MakMediator* mediator);
    virtual void HandleEventMorphCharacter(const MakEventMorphCharacter& event);
    virtual void SetupPreMorphRegion(int region);
    virtual void SetupPostMorphRegion(int region);
    virtual void SetAllModels();
    virtual bool GetChangedModels(int* ids) const;
    virtual bool VerifyRequiredModels() const;
    virtual void ApplyAllMorphTargets(bool finalize);
    virtual void LoadCurrentBrowseMorphTargets(int bodyPart, int region);
    virtual void UpdateReweld(bool finalize);
    virtual void CompositeSkinPart(unsigned char quadrant);
    // Stays at 1 whatever is asked: the skin is always made at the
    // tav-making size.
    virtual void SetHighResolution(bool on);
    virtual bool BodyPartContainsMorphTargets(int bodyPart) const;
    virtual BitFlags<unsigned int> GetModelFlags(int bodyPart) const;
    virtual bool GetModelFlag(int bodyPart, int bit) const;
    virtual void SetModelFlag(int bodyPart, int bit, bool on);

    // The body parts in the order they are drawn: the opaque parts first,
    // those that blend (scalp, hair, glasses) last.
    static int GetBodyPartInRenderOrder(unsigned int index);
    static unsigned int GetNumBodyPartsInRenderOrder() { return kNumModeledParts; }
    // Every part loads its model at once, so nothing is ever outstanding.
    bool CanDestroy() const { return true; }

    MakTavDescription& GetTavDescriptionRef();
    MakTavDescription* GetTavDescription() const { return m_description; }
    TavModelPart* GetTavModelPart(int bodyPart) const;
    void SetTavModelPart(int bodyPart, TavModelPart* part);

    // An outfit or body change without a visible gap: prepare the changing
    // set (true when a model changed), swap it in, free what was swapped
    // out.
    bool PrepareChangingModels();
    void UseChangingModels();
    void DeallocateChangingData();
    bool HasChangingData() const { return m_changingParts != nullptr; }
    void CreateChangingTexturePart(TavTexturePart* target, int quadrant, bool prebaked, bool withOverlay);
    void UpdateModelsVisibility();
    void WeldChangedBodyParts();
    void WeldChangedBodyParts(TavModelPart** set);
    bool VerifyRequiredModels(TavModelPart** set) const;
    void ApplyAllMorphTargets(bool finalize, TavModelPart** set);
    void UpdateReweld(bool finalize, TavModelPart** set);
    void DeallocateMorphResources(TavModelPart** set);
    bool AllMorphDataDeallocated() const;

    // The body parts an image of the type shows, in order; count receives
    // how many.
    void GetImageModels(int type, int* list, unsigned int& count) const;
    void GetPortraitModels(int* list, unsigned int& count) const;
    void GetTavHeadModels(int* list, unsigned int& count) const;

    int GetMorphRegionStart(int bodyPart) const;
    void UnregisterUserSelectedMorphTargetsInRegion(int bodyPart, int region);
    void PromoteCurrentBrowseMorphTargets(int bodyPart, int region);
    void UnregisterCurrentBrowseMorphTargets(int bodyPart);
    void CopyWeightsFromUserSelectedToCurrentBrowse(int bodyPart, int region);

    void CompositeAllSkin(TavTexturePart* set);
    float GetCharacterScale() const { return m_characterScale; }
    bool UsingPrebakedTextures() const { return m_usingPrebakedTextures; }
    void SetUsePrebakedTextures(bool on) { m_usingPrebakedTextures = on; }
    ERTexture* GetQuadrantBaseTexture(int quadrant) const;
    ERTexture* GetQuadrantOverlayTexture(int quadrant) const;
    ERTexture* GetChangingQuadrantBaseTexture(int quadrant) const;
    ERTexture* GetChangingQuadrantOverlayTexture(int quadrant) const;
    TavModelPart* GetChangingTavModelPart(int bodyPart) const;
    TavPartInstance* GetChangingModelPart(int bodyPart) const;
    TavTexturePart& GetSkinPart(int quadrant) { return m_skin[quadrant]; }
    void DeallocateAllSkinTextures();

private:
    // The model resource of a part for the morph bookkeeping; null without.
    ERModel* MorphModel(int bodyPart, int region) const;
    TavModelPart* NewChangingPart(int bodyPart);

    MakTavDescription* m_description = nullptr;
    TavModelPart* m_parts[kNumModeledParts] = {};
    TavTexturePart m_skin[Tav::kNumMapLocations];
    TavModelPartHead m_head;
    TavModelPartScalp m_scalp;
    TavModelPartFacialFeature m_facialFeature;
    TavModelPartHair m_hair;
    TavModelPartTorso m_torso;
    TavModelPartLowerBody m_lowerBody;
    TavModelPartShoes m_shoes;
    TavModelPartGlasses m_glasses;
    TavModelPartEarring m_earring;
    TavModelPartRing m_ring;
    TavModelPartBracelet m_bracelet;
    TavModelPart** m_changingParts = nullptr;
    TavTexturePart* m_changingSkin = nullptr;
    bool m_highResolution = true;
    float m_characterScale = 1.0f;
    bool m_usingPrebakedTextures = false;
};
