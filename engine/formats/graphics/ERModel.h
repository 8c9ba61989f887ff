// A loaded model: submodels bound to skeleton nodes, with bounds, lights,
// dummies, cameras, deformation volumes and attachment vertices, the flags
// the renderer draws it by, and the two editing operations of the
// tav-making mode: seam welding and morph targets.
#pragma once

#include "engine/formats/graphics/BSplineVolume.h"
#include "engine/formats/graphics/ESubModel.h"
#include "engine/resource/EResourceFormats.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/containers/TArray.h"
#include "foundation/math/EBound.h"
#include "foundation/math/ENCamera.h"
#include "foundation/math/EQuat.h"

class EStream;

struct TavsLightInfo
{
    static constexpr unsigned int kFileSize = 28;
    enum Kind : unsigned short
    {
        kPoint = 0,
        kDirectional = 1,
        kSpot = 2,
        kAmbient = 3,
    };

    unsigned short kind = 0;
    unsigned short value16 = 0;
    unsigned int value32 = 0;
    EVec3 colour;
    float intensity = 0.0f;
    unsigned int value32b = 0;
};

struct TavsLightInfoEx
{
    static constexpr unsigned int kFileSize = 125;

    EMat4 transform;
    EVec4 vectors[2];
    unsigned char byte = 0;
    EVec3 vector;
    unsigned int words[4] = {};
};

// The model's drawing flags, spread from the file.
struct MdfData
{
    enum : int
    {
        kWeldable = 3,
        kShortPositions = 1,
        kSortByDepth = 2,
        kNoDisplayLists = 9,
        kNoFrontPlaneFade = 4,
        kDontInterestFade = 5,
        kDontCull = 6,
        kForcedOff = 7,
    };
    bool flags[15] = {};
};

// One vertex taking part in seam welding.
struct EWeldVert
{
    void* position = nullptr;
    signed char* normal = nullptr;
    bool welded = false;
    // How the position is stored: 16-bit integers or floats.
    bool shorts = false;
};

// The animated pose of one skeleton node, as the animation controller fills
// it and a skinned draw reads it: a hidden node's submodels are not drawn.
struct EACNodeState
{
    static constexpr unsigned int kAnimated = 0x1;
    static constexpr unsigned int kScaled = 0x2;
    static constexpr unsigned int kNonUniformScale = 0x4;
    static constexpr unsigned int kHidden = 0x8;
    static constexpr unsigned int kVisibilityLocked = 0x10;
    static constexpr unsigned int kColourSet = 0x20;
    static constexpr unsigned int kScalarASet = 0x40;
    static constexpr unsigned int kScalarBSet = 0x80;
    static constexpr unsigned int kScalarCSet = 0x100;

    // Identity, no translation, unit scale, white, the scalars' defaults.
    void Clear() { *this = EACNodeState(); }

    EQuat rotation;
    EVec3 translation;
    EVec3 scale{1.0f, 1.0f, 1.0f};
    // Each channel x 65535, truncated.
    unsigned short colour[3] = {65535, 65535, 65535};
    float scalarA = 1.0f;
    float scalarB = 10.0f;
    float scalarC = 0.0f;
    unsigned int flags = 0;
};
static_assert(sizeof(EACNodeState) == 64, "a node state is 64 bytes");

class ERModel : public EResource
{
    ESTORABLE_DECLARE(ERModel)
    ERESOURCE_MANAGER_ALLOCATED(_modelman)

public:
    static constexpr unsigned int kMinVersion = EFormats::kModels.minVersion;
    static constexpr unsigned int kMaxVersion = EFormats::kModels.maxVersion;
    enum FlagBits : unsigned char
    {
        kFlagWeldable = 0x02,
        kFlagNoFrontPlaneFade = 0x04,
        kFlagNoDisplayLists = 0x10,
        kFlagDontInterestFade = 0x40,
        kFlagDontCull = 0x80,
    };

    ERModel() = default;
    ~ERModel() override;

    void Refresh(EFile* file) override;
    void DelRefSubResources() override;
    void AddRefSubResources() override;
    bool TryIncrementSubResources() override;

    // Reads the header and the payload within `size` bytes (0: up to the end
    // of the file); a null file does nothing. A header of another kind or
    // version loads nothing and is no error (true, an empty model); a header
    // or payload cut short by the file, or a payload whose counts the data
    // does not hold, is refused (false) with the reason printed, leaving the
    // model empty.
    bool LoadModel(EFile* file, unsigned int size = 0);
    bool LoadFromFile(EStream& stream, int version);
    void FinishLoad();

    // Draws every submodel.
    void Draw(ERC* rc);
    void DrawGeometry(ERC* rc);
    void DrawAsShadow(ERC* rc);
    void DrawHierarchical(ERC* rc, EMat4* matrices, EACNodeState* nodes, int count);

    int GetShaderCount() const;
    const EMat4* GetScaleMatrix();
    void DeallocateScaleMatrix();
    void CalcOrientedBoundSphere(const EMat4& matrix, EBoundSphere& out) const;
    bool AreMatsInDLs() const { return mMatsInDisplayLists; }
    bool IsWeldable() const { return mMdf.flags[MdfData::kWeldable]; }
    bool NoFrontPlaneFade() const { return mMdf.flags[MdfData::kNoFrontPlaneFade]; }
    bool DontInterestFade() const { return mMdf.flags[MdfData::kDontInterestFade]; }
    bool DontCull() const { return mMdf.flags[MdfData::kDontCull]; }
    bool HasModifiableColor() const;
    bool WantsFourBones() const { return mFourBones; }
    // Full skinning on the processor: the renderer's name for the models the
    // class-wide table lists.
    bool IsFullyAnimated() const { return mFourBones; }
    // Quad trees keyed by part index instead of shader id.
    bool KeysTreesByPartIndex() const { return mMdf.flags[13]; }
    float GetMinX() const { return mMinX; }
    float GetMaxX() const { return mMaxX; }

    void WeldSharedVerts(ERModel* other, float radius);
    // Every strip's plan extent is forgotten: its positions are about to
    // move.
    void ForgetStripPlans();
    static EVec3 GetWeldPos(const EWeldVert* vert);
    static void SetWeldPos(EWeldVert* vert, const EVec3& position);

    void AllocateMorphTargetArray(unsigned int browseCount, unsigned int regionCount);
    bool RegisterCurrentBrowseMorphTarget(ERModel* target, int index);
    ERModel* RegisterCurrentBrowseMorphTarget(unsigned int id, int index);
    void UnregisterCurrentBrowseMorphTarget(int index);
    void UnregisterCurrentBrowseMorphTarget(ERModel* target);
    void UnregisterUserSelectedMorphTarget(int index);
    void UnregisterUserSelectedMorphTargetInRegion(int region);
    void UnregisterAllMorphTargets();
    void UnregisterCurrentBrowseMorphTargets();
    void SetCurrentBrowseMorphTargetWeight(int index, float a, float b);
    void ClearCurrentBrowseMorphTargetWeights();
    void PromoteCurrentBrowseMorphTarget(int region);
    void CopyWeightsFromUserSelectedToCurrentBrowse(int region);
    void ResetStripsMorph();
    bool ApplyMorphTargetsToStripsMorph();
    void BuildDisplayListStripsMorph();
    void CleanMorphTargets(bool keepClean);
    void SetMorphDirtyFlag(bool dirty) { mMorphDirty = dirty; }
    bool IsMorphDirty() const { return mMorphDirty; }
    ERModel* GetBrowseTarget(int i) const;
    float GetBrowseWeight(int i) const;
    ERModel* GetUserTarget(int i) const;
    float GetUserWeight(int i) const;
    int GetBrowseCount() const { return mBrowseCount; }
    int GetUserCount() const { return mUserCount; }

    void TransformModelUV(const EVec4& transform);

    // Made once at start-up: the models that want four bones a vertex.
    static void InitializeWhatShouldBeMetaData();

    int GetSubModelCount() const { return mSubModels.GetSize(); }
    ESubModel& GetSubModel(int i) { return *mSubModels[i]; }
    const ESubModel& GetSubModel(int i) const { return *mSubModels[i]; }
    const MdfData& GetMdfData() const { return mMdf; }
    unsigned char GetFlagsByte() const { return mFlagsByte; }
    const EBoundSphere& GetBoundSphere() const { return mBoundSphere; }
    const EBound3& GetBound() const { return mBound; }
    const EBound3& GetSecondBound() const { return mSecondBound; }
    float GetScale() const { return mScale; }
    int GetLightCount() const { return mLights.GetSize(); }
    const TavsLightInfo& GetLight(int i) const { return mLights[i]; }
    int GetLightExCount() const { return mLightsEx.GetSize(); }
    const TavsLightInfoEx& GetLightEx(int i) const { return mLightsEx[i]; }
    int GetVolumeCount() const { return mVolumes.GetSize(); }
    const BSplineVolume& GetVolume(int i) const { return *mVolumes[i]; }
    int GetDummyCount() const { return mDummies.GetSize(); }
    const ENDummy& GetDummy(int i) const { return *mDummies[i]; }
    int GetCameraCount() const { return mCameras.GetSize(); }
    const ENCamera& GetCamera(int i) const { return *mCameras[i]; }
    int GetAttachmentVertexCount() const { return mAttachmentCount; }
    const unsigned char* GetAttachmentVertices() const { return mpAttachments; }
    unsigned int GetWord() const { return mWord; }
    const EVec3& GetVector(int i) const { return mVectors[i]; }
    unsigned char GetItemByte() const { return mItemByte; }
    bool GetDisplayListBools(int i) const { return mMdf.flags[11 + i]; }
    unsigned char GetDisplayListFlag() const { return mDisplayListFlag; }
    // A byte for the renderer that starts as 255.
    unsigned char GetRendererByte() const { return mByte255; }
    void SetRendererByte(unsigned char value) { mByte255 = value; }

private:
    void Clear();
    void FreeMorphArrays();
    template <typename F>
    void ForEachVertex(F visit);

    MdfData mMdf;
    TArray<ESubModel*, TArrayERModelAllocator> mSubModels;
    EBoundSphere mBoundSphere;
    EBound3 mBound;
    EBound3 mSecondBound;
    float mScale = 1.0f;
    TArray<TavsLightInfo, TArrayERModelAllocator> mLights;
    TArray<TavsLightInfoEx, TArrayERModelAllocator> mLightsEx;
    TArray<ERModel*> mBrowseTargets;
    TArray<float> mBrowseWeights;
    TArray<ERModel*> mUserTargets;
    TArray<float> mUserWeights;
    unsigned char mUserCount = 0;
    unsigned char mBrowseCount = 0;
    bool mMatsInDisplayLists = false;
    unsigned char mDisplayListFlag = 0;
    TArray<BSplineVolume*, TArrayERModelAllocator> mVolumes;
    TArray<ENDummy*, TArrayERModelAllocator> mDummies;
    TArray<ENCamera*, TArrayERModelAllocator> mCameras;
    unsigned char mItemByte = 0;
    unsigned char mByte255 = 255;
    int mAttachmentCount = 0;
    unsigned char* mpAttachments = nullptr;
    unsigned int mWord = 0;
    EVec3 mVectors[4];
    EMat4* mpScaleMatrix = nullptr;
    unsigned char mFlagsByte = 0;
    bool mUVTransformed = false;
    bool mMorphDirty = true;
    bool mFourBones = false;
    float mMinX = 100000000.0f;
    float mMaxX = -100000000.0f;
};

extern ETypeInfo* gpTypeInfo_ERModel;

class EModelManager : public EResourceManager
{
public:
    // Starting the manager makes the models' class-wide tables.
    bool Init(const char* folder) override
    {
        ERModel::InitializeWhatShouldBeMetaData();
        return EResourceManager::Init(folder);
    }
    unsigned int GetPageSize() override { return 0x10000; }
    QZHeap* GetHeap() override { return ModelHeap(); }
    bool CanCache(EResource*) override { return false; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};
