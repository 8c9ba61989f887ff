// One modelled body part of a person model: it loads the model the
// appearance record asks for, moves the model's texture coordinates into
// the part's rectangle of the skin layout, puts the composited skin on it,
// welds its seams to its neighbours and, for the head and the body
// clothing, blends the morph targets that shape the body.
#pragma once

#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakEvents.h"
#include "appearance/record/MakQuickdata.h"
#include "foundation/math/EVector.h"
#include "foundation/math/TRect.h"

class ERModel;
class ERTexture;
class MakTavDescription;
class TavBodyPart;
class TavModelQLM6;
class TavPartInstance;

class TavModelPart
{
public:
    // Model flag bits.
    enum : int
    {
        kFlagModified = 1,
        kFlagMorphDataFreed = 2,
        kFlagSkinApplied = 3,
        kFlagVisible = 4,
        kFlagHeadSet = 6,
        kFlagPortraitSet = 7,
        kFlagMorphable = 8,
        kFlagInitialised = 9,
        kFlagChanging = 10,
    };
    static constexpr int kNoBodyPart = 127;
    static constexpr float kWeldTolerance = 0.0001f;

    // A part of the class of a body part 0 to 10; null for any other.
    static TavModelPart* CreateInstance(int bodyPart);

    TavModelPart() = default;
    TavModelPart(const TavModelPart&) = delete;
    TavModelPart& operator=(const TavModelPart&) = delete;
    virtual ~TavModelPart();

    virtual void Init(TavModelQLM6* model, bool registerPart);
    virtual void Reset();
    virtual int GetBodyPart() const = 0;
    virtual unsigned int GetAltShaderID() const { return 0; }
    virtual int GetAltBodyPart() const { return GetBodyPart(); }
    virtual bool VerifyRequiredModels() const { return true; }
    virtual void Update(bool changeModel, bool recomposite, bool applyMorphs);
    // Whether anything changed; the fourth flag has no effect.
    virtual bool ChangeModel(unsigned int id, bool recomposite, bool applyMorphs, bool unused);
    virtual void DeallocateModel();
    virtual bool RebuildModified();
    // Fills all `capacity` entries with 127 and lists the neighbours this
    // part's seams weld to, as far as there is room for all of them.
    virtual void GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const;
    virtual void WeldSharedVertices(int other, bool immediate);
    virtual void ApplySkin();
    virtual void ReapplySkin();
    virtual void TransformModelUV();
    virtual void GetModelUVTransformParameters(EVec2& scale, EVec2& offset, unsigned int& altShader, EVec2& altScale,
                                               EVec2& altOffset) const;
    virtual bool ClothingSetHasMorphTargets() const { return false; }
    virtual int GetNumMorphRegions() const { return 0; }
    virtual int GetNumBrowseSlots() const { return 0; }
    virtual int GetNumMorphTargetsInRegion(int) const { return 0; }
    virtual void GetMorphTargetResID(int region, unsigned int* ids, int count) const;
    virtual void LoadCurrentBrowseMorphTargets(int) {}
    virtual void ApplyMorphTargets(bool) {}
    virtual void ApplyMorphTargetsToRegion(int, float, bool) {}
    virtual void HandleMorphTargetEvent(const MakEventMorphCharacter&) {}
    virtual void SetupPreMorphRegion(int) {}
    virtual void SetupPostMorphRegion(int) {}
    virtual void DeallocateMorphResources();
    virtual TavPartInstance* GetModelPart(int bodyPart) const;
    virtual TavModelPart* GetTavModelPart(int bodyPart) const;
    virtual ERTexture* GetQuadrantBaseTexture(int quadrant) const;
    virtual ERTexture* GetQuadrantOverlayTexture(int quadrant) const;
    virtual void SwapChangingData(TavPartInstance* instance, BitFlags<unsigned int> flags);
    virtual void ApplyMorphingImmediate(bool finalize);
    virtual bool IsMorphTargetArrayAllocated() const;
    virtual void AllocateMorphTargetArray();

    void SetTavDescription(MakTavDescription* record);
    unsigned int GetCurrentModelID() const;
    unsigned int GetExpectedModelID() const;
    unsigned int GetCurrentTextureID() const;
    int GetLayoutMapNumber() const;
    TRect<unsigned short> GetLayoutMapRect() const;

    TavModelQLM6* GetOwner() const { return m_owner; }
    TavPartInstance* GetInstance() const { return m_instance; }
    // The instance's model, null without one.
    ERModel* GetLoadedModel() const;
    TavBodyPart* GetTavBodyPart() const { return m_bodyPart; }
    BitFlags<unsigned int> GetFlags() const { return m_flags; }
    bool GetFlag(int bit) const { return m_flags.testFlag(bit); }
    void SetFlag(int bit, bool on) { m_flags.setFlag(bit, on); }

    // A layout rectangle (256 x 256 units) as the scale and offset of the
    // texture coordinates that land in it.
    static void RectToUVTransform(const TRect<unsigned short>& rect, EVec2& scale, EVec2& offset);

protected:
    // The record's species, 0 without a record.
    int GetSpecies() const;
    // The texture set on the instance by ApplySkin and ReapplySkin.
    void PutSkinOnInstance();

    TavModelQLM6* m_owner = nullptr;
    BitFlags<unsigned int> m_flags;
    TavPartInstance* m_instance = nullptr;
    TavBodyPart* m_bodyPart = nullptr;
};

// A part that blends morph targets.
class BlendableTavModelPart : public TavModelPart
{
public:
    static constexpr int kLastMorphRegion = 6;

    BlendableTavModelPart() { m_flags.setFlag(kFlagMorphable, true); }

    bool ClothingSetHasMorphTargets() const override;
    void GetMorphTargetResID(int region, unsigned int* ids, int count) const override;
    void LoadCurrentBrowseMorphTargets(int region) override;
    void ApplyMorphTargets(bool finalize) override;
    void ApplyMorphTargetsToRegion(int region, float value, bool finalize) override;
    void HandleMorphTargetEvent(const MakEventMorphCharacter& event) override;
    void SetupPreMorphRegion(int region) override;
    void SetupPostMorphRegion(int region) override;

    virtual int GetNumMorphTargets() const = 0;
    virtual int GetMorphRegionBeginIndex(int region) const = 0;
    virtual bool CanBeMorphedByMorphRegion(int region) const = 0;
    virtual bool CanBeMorphedByEventRegion(int eventRegion) const = 0;
    virtual int GetFirstMorphRegion() const = 0;
    virtual int GetLastMorphRegion() const { return kLastMorphRegion; }

protected:
    // The clothing set's morph target id list: its model ids, whose entries
    // after the models are the targets. Empty without a set.
    VECTOR<unsigned int> MorphTargetIds() const;
};

// The body clothing: torso, lower body and shoes.
class BlendableTavBodyModelPart : public BlendableTavModelPart
{
public:
    bool VerifyRequiredModels() const override;
    int GetNumMorphRegions() const override { return 3; }
    int GetNumBrowseSlots() const override { return 2; }
    int GetNumMorphTargetsInRegion(int region) const override;
    int GetNumMorphTargets() const override;
    int GetMorphRegionBeginIndex(int region) const override;
    bool CanBeMorphedByMorphRegion(int region) const override;
    bool CanBeMorphedByEventRegion(int eventRegion) const override;
    int GetFirstMorphRegion() const override { return 4; }

private:
    bool HasMaternityMorph() const;
};

class TavModelPartHead : public BlendableTavModelPart
{
public:
    TavModelPartHead();
    int GetBodyPart() const override { return Character::kHead; }
    bool VerifyRequiredModels() const override;
    int GetNumMorphRegions() const override { return 7; }
    int GetNumBrowseSlots() const override { return 9; }
    int GetNumMorphTargetsInRegion(int region) const override;
    int GetNumMorphTargets() const override;
    int GetMorphRegionBeginIndex(int region) const override;
    bool CanBeMorphedByMorphRegion(int region) const override;
    bool CanBeMorphedByEventRegion(int eventRegion) const override;
    int GetFirstMorphRegion() const override { return 0; }
    void GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const override;

private:
    // The head region's model code; -1 for a region that has none.
    static int RegionCode(int region);
};

class TavModelPartScalp : public TavModelPart
{
public:
    TavModelPartScalp();
    int GetBodyPart() const override { return Character::kScalp; }
    void GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const override;
};

class TavModelPartFacialFeature : public TavModelPart
{
public:
    TavModelPartFacialFeature();
    int GetBodyPart() const override { return Character::kFacialFeature; }
    unsigned int GetAltShaderID() const override;
};

class TavModelPartHair : public TavModelPart
{
public:
    TavModelPartHair();
    int GetBodyPart() const override { return Character::kHair; }
    unsigned int GetAltShaderID() const override;
    int GetAltBodyPart() const override { return Character::kHead; }
    bool VerifyRequiredModels() const override;
};

class TavModelPartTorso : public BlendableTavBodyModelPart
{
public:
    TavModelPartTorso();
    int GetBodyPart() const override { return Character::kTorso; }
    void GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const override;
};

class TavModelPartLowerBody : public BlendableTavBodyModelPart
{
public:
    TavModelPartLowerBody() = default;
    int GetBodyPart() const override { return Character::kLowerBody; }
    void GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const override;
};

class TavModelPartShoes : public BlendableTavBodyModelPart
{
public:
    TavModelPartShoes() = default;
    int GetBodyPart() const override { return Character::kShoes; }
    void GetWeldableBodyPartConnections(int* list, unsigned int& count, unsigned int capacity) const override;
};

class TavModelPartGlasses : public TavModelPart
{
public:
    TavModelPartGlasses();
    int GetBodyPart() const override { return Character::kGlasses; }
};

class TavModelPartEarring : public TavModelPart
{
public:
    TavModelPartEarring();
    int GetBodyPart() const override { return Character::kEarring; }
};

class TavModelPartRing : public TavModelPart
{
public:
    int GetBodyPart() const override { return Character::kRing; }
};

class TavModelPartBracelet : public TavModelPart
{
public:
    int GetBodyPart() const override { return Character::kBracelet; }
};
