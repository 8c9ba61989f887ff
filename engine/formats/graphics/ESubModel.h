// The geometry of a model: submodels bound to skeleton nodes, each split into
// shader parts, each part into strips of vertex data. The engine reads and
// keeps the data; building display lists, spatial trees, drawing and
// applying morph deltas belong to the renderer, which installs an
// ESubModelRenderer. Without one the geometry loads, welds and morphs its
// bookkeeping headless, and draws nothing.
#pragma once

#include "foundation/containers/TArray.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "foundation/memory/QZHeap.h"

#include <memory>

class EDL;
class EQuadTree;
class EResource;
class ERModel;
class EStream;
class ERC;
class ESubModel;
struct MdfData;

using ModelArrayAllocator = TArrayERModelAllocator;

// Objects of the model's geometry live on the model heap with the model.
#define EMODEL_HEAP_OBJECT                                                                                             \
    static void* operator new(std::size_t size)                                                                        \
    {                                                                                                                  \
        return HeapOperatorNew(ModelHeap(), size);                                                                     \
    }                                                                                                                  \
    static void operator delete(void* pointer)                                                                         \
    {                                                                                                                  \
        if (pointer)                                                                                                   \
            ModelHeap()->Free(pointer);                                                                                \
    }

// One strip: its vertex streams, converted to host order at load.
struct ESMSStrip
{
    EMODEL_HEAP_OBJECT
    static constexpr int kPaletteSlots = 4;
    static constexpr unsigned char kNoBone = 0xFF;

    // The vertex count and the counts of the other streams.
    int positionCount = 0;
    int normalCount = 0;
    int colourCount = 0;
    int texCoordCount = 0;
    // One of the two position arrays is filled, by the part's 16-bit flag;
    // positions have the part's component count, texture coordinates two or
    // four values a vertex.
    TArray<short, ModelArrayAllocator> positions16;
    TArray<float, ModelArrayAllocator> positionsF;
    TArray<short, ModelArrayAllocator> texCoords16;
    TArray<float, ModelArrayAllocator> texCoordsF;
    TArray<unsigned char, ModelArrayAllocator> colours;
    TArray<signed char, ModelArrayAllocator> normals;
    // Four weight bytes a vertex.
    TArray<unsigned char, ModelArrayAllocator> weights;
    // Four 16-bit values a vertex in each array, already transposed.
    TArray<short, ModelArrayAllocator> morphDeltas[4];
    // The precompiled console command list: `listVertexCount` vertices of
    // `indexStride` big-endian u16 indices each from `indexOffset` of the
    // block, the position index first. Checked at load against the block and
    // against the strip's streams.
    bool hasIndexData = false;
    unsigned int listVertexCount = 0;
    unsigned char indexStride = 0;
    unsigned int indexOffset = 0;
    TArray<unsigned char, ModelArrayAllocator> commandList;
    // One value a list vertex.
    TArray<unsigned short, ModelArrayAllocator> vertexFlags;
    // Matrix slot to bone index; kNoBone where none is assigned.
    unsigned char palette[kPaletteSlots] = {kNoBone, kNoBone, kNoBone, kNoBone};
    // The count the strip is drawn with: the list's when it has one.
    unsigned short primitiveVertexCount = 0;
    unsigned char skinned = 0;
    unsigned char paletteCount = 0;
    unsigned char explicitPalette = 0;

    // The index data of the list, null without one.
    const unsigned char* IndexData() const { return hasIndexData ? commandList.GetData() + indexOffset : nullptr; }
    // Index `attribute` of list vertex i; the reader has checked that it
    // lies inside the block.
    unsigned int ListIndex(unsigned int i, unsigned int attribute = 0) const
    {
        const unsigned char* at = IndexData() + 2 * (static_cast<unsigned long long>(indexStride) * i + attribute);
        return (static_cast<unsigned int>(at[0]) << 8) | at[1];
    }

    // The plan extent (x, y) of the list's corners as a ray cast reads
    // them: a cast straight down outside it meets none of the strip's
    // triangles. Known from the load on; whatever moves the positions
    // afterwards forgets it, and a strip without one is cast triangle by
    // triangle.
    bool planKnown = false;
    float planMin[2] = {};
    float planMax[2] = {};
    // Taken from the list's corners, in the part's position format; not
    // known for a list whose corners are not all numbers.
    void NotePlan(int components, bool compressed);
    void ForgetPlan() { planKnown = false; }
    // Whether a vertical ray at (x, y) passes outside the known extent.
    bool MissesPlan(float x, float y) const
    {
        return planKnown && (x < planMin[0] || x > planMax[0] || y < planMin[1] || y > planMax[1]);
    }
};

class ESubModelShader
{
public:
    EMODEL_HEAP_OBJECT
    enum : unsigned int
    {
        kSingleStrip = 0x1,
        kTexCoords = 0x2,
        kColours = 0x4,
        kNormals = 0x8,
        kShort = 0x10,
        kIndexData = 0x20,
        kTwoTexCoordSets = 0x40,
        kMorphDeltas = 0x100,
        kSeparateCounts = 0x200,
    };
    enum Command : unsigned char
    {
        kCmdStrip = 0,
        kCmdPalette = 1,
        kCmdSkinOn = 2,
        kCmdSkinOff = 3,
        kCmdWeightsOn = 4,
        kCmdWeightsOff = 5,
        kCmdEnd = 6,
    };
    // The fewest bytes a part record can take in a file.
    static constexpr unsigned int kMinFileSize = 4 + 4 + 4 + 4 + 1;
    // The deepest quad-tree place a part may name: each level halves the
    // region, and the tree is built down to it one node a level.
    static constexpr unsigned int kMaxQuadTreeDepth = 24;

    ESubModelShader() = default;
    ~ESubModelShader();
    ESubModelShader(const ESubModelShader&) = delete;
    ESubModelShader& operator=(const ESubModelShader&) = delete;

    // False, with the stream in error, on a record the data does not hold
    // or a command stream that does not add up.
    bool Read(EStream& stream, int version);

    void DelRefShader();
    void AddRefShader();
    bool TryIncrementShader();

    unsigned int GetFlags() const { return mFlags; }
    int GetComponents() const { return mComponents; }
    unsigned int GetShaderId() const { return mShaderId; }
    EResource* GetShader() const { return mpShader; }
    int GetStripCount() const { return mStrips.GetSize(); }
    ESMSStrip& GetStrip(int i) { return *mStrips[i]; }
    const ESMSStrip& GetStrip(int i) const { return *mStrips[i]; }
    ESubModel* GetSubModel() const { return m_subModel; }
    void SetSubModel(ESubModel* owner) { m_subModel = owner; }
    bool IsCompressed() const { return (mFlags & kShort) != 0; }
    // The owning sub-model's model asks for full skinning on the processor.
    bool ShouldFullyAnimate() const;

    // Refuses, at `at`, a list whose indices name elements beyond the
    // strip's streams.
    bool CheckListAgainstStreams(EStream& stream, const ESMSStrip& strip, unsigned int at);

    // Widens the range by the first position component of every vertex.
    void GetMinMaxX(float* minX, float* maxX) const;
    // Rescales the texture coordinates into an atlas rectangle.
    void TransformModelUV(const EVec2& scale, const EVec2& offset, unsigned int shaderId, const EVec2& scale2,
                          const EVec2& offset2, bool rebuild, bool addOffset);

    // Morph targets: parts of other models' matching sub-models.
    void AllocateMorphTargetArray(unsigned int browseCount, unsigned int userCount);
    bool RegisterCurrentBrowseMorphTarget(ESubModelShader* target, int slot);
    void UnregisterCurrentBrowseMorphTarget(int slot);
    void UnregisterUserSelectedMorphTarget(int index);
    void PromoteCurrentBrowseMorphTarget(const int* slots, int userIndex);
    void AllocateStripsMorph();
    void ResetStripsMorph();
    bool ApplyMorphTargetsToStripsMorph(const float* browseWeights, const float* userWeights);
    // Makes every morph position base + morph; false without morph strips.
    bool SumStripsMorph();
    void FreeMorphStripResource();
    int GetMorphStripCount() const { return m_morphStrips.GetSize(); }
    ESMSStrip& GetMorphStrip(int i) { return *m_morphStrips[i]; }
    const ESMSStrip& GetMorphStrip(int i) const { return *m_morphStrips[i]; }
    ESubModelShader* GetBrowseMorphTarget(int i) const
    {
        return i >= 0 && static_cast<unsigned int>(i) < m_browseMorphTargetCount ? m_browseMorphTargets[i] : nullptr;
    }
    ESubModelShader* GetUserMorphTarget(int i) const
    {
        return i >= 0 && static_cast<unsigned int>(i) < m_userMorphTargetCount ? m_userMorphTargets[i] : nullptr;
    }
    unsigned int GetBrowseMorphTargetCount() const { return m_browseMorphTargetCount; }
    unsigned int GetUserMorphTargetCount() const { return m_userMorphTargetCount; }

    // The recorded strips, owned; made and freed by the renderer.
    EDL* m_displayList = nullptr;
    float m_mipMapValue = 1.0f;
    EBound3 m_bounds;
    unsigned int m_quadTreeDepth = 0;
    int m_quadrant = -1;
    float m_quadScaleX = 0.0f;
    float m_quadScaleY = 0.0f;
    EVec2 m_quadOffset;
    int m_index = -1;

private:
    bool ReadStrip(EStream& stream, int version, ESMSStrip& strip, bool weights);
    void FreeMorphTargetArrays();

    unsigned int mFlags = 0;
    int mComponents = 4;
    unsigned int mShaderId = 0;
    EResource* mpShader = nullptr;
    TArray<ESMSStrip*, ModelArrayAllocator> mStrips;
    ESubModel* m_subModel = nullptr;
    TArray<ESMSStrip*, ModelArrayAllocator> m_morphStrips;
    ESubModelShader** m_userMorphTargets = nullptr;
    unsigned int m_userMorphTargetCount = 0;
    ESubModelShader** m_browseMorphTargets = nullptr;
    unsigned int m_browseMorphTargetCount = 0;
};

// A quad tree's key and region as the file gives them, and the tree the
// renderer builds over it (owned, freed through the renderer).
struct ESMTreeBound
{
    unsigned int key = 0;
    EVec3 min;
    EVec3 max;
    EQuadTree* tree = nullptr;
};

// What the display-list builder is given, and the flag it answers.
struct ESMBuildDisplayListData
{
    const char* name = nullptr;
    const MdfData* flags = nullptr;
    float minX = 100000000.0f;
    float maxX = -100000000.0f;
    unsigned char result = 0;
};

class RaycastLastHit;

class ESubModel
{
public:
    EMODEL_HEAP_OBJECT
    // The fewest bytes a submodel record can take at a file version.
    static unsigned int MinFileSize(int version);

    ESubModel() = default;
    ~ESubModel();
    ESubModel(const ESubModel&) = delete;
    ESubModel& operator=(const ESubModel&) = delete;

    bool Read(EStream& stream, int version);

    int GetNodeIndex() const { return mNodeIndex; }
    int GetTreeCount() const { return mTrees.GetSize(); }
    const ESMTreeBound& GetTree(int i) const { return mTrees[i]; }
    ESMTreeBound& GetTree(int i) { return mTrees[i]; }
    const ESubModelShader* GetSharedPart() const { return mpSharedPart; }
    ESubModelShader* GetSharedPart() { return mpSharedPart; }
    int GetShaderCount() const { return mParts.GetSize(); }
    ESubModelShader& GetPart(int i) { return *mParts[i]; }
    const ESubModelShader& GetPart(int i) const { return *mParts[i]; }
    void SetParent(ERModel* model) { mpModel = model; }
    ERModel* GetParent() const { return mpModel; }
    bool ShouldFullyAnimate() const;
    bool m_visible = true;

    void CreateQuadTrees();
    void BuildDisplayList(ESMBuildDisplayListData* data);
    void GetMinMaxX(float* minX, float* maxX) const;
    void Draw(ERC* rc);
    void DrawGeometry(ERC* rc);
    void DrawAsShadow(ERC* rc);
    void DrawWireFrame(ERC*) {}
    void DelRefSubResources();
    void AddRefSubResources();
    bool TryIncrementSubResources();
    bool HasModifiableColor() const;
    void TransformModelUV(const EVec4& transform, bool weldable);
    void TransformModelUV(const EVec2& scale, const EVec2& offset, unsigned int shaderId, const EVec2& scale2,
                          const EVec2& offset2, bool rebuild, bool addOffset);
    bool RaycastIntersection(const EVec3& treeOrigin, const EVec3& origin, const EVec3& direction, EVec3& hitPoint,
                             float& distance, bool firstHit, bool full, RaycastLastHit* lastHit);

    // Morph targets: the matching submodels of the models registered with
    // the owning model, slot by slot; each part registers the target's part
    // of the same index.
    void AllocateMorphTargetArray(unsigned int browseCount, unsigned int regionCount);
    void FreeMorphTargetArrays();
    void RegisterCurrentBrowseMorphTarget(ESubModel* target, int index);
    void UnregisterCurrentBrowseMorphTarget(int index);
    void UnregisterUserSelectedMorphTarget(int index);
    // indices[k] is the browse slot moved into user slot 2 × region + k, or
    // -1 when none moved there.
    void PromoteCurrentBrowseMorphTarget(const int* indices, int region);
    void ResetStripsMorph();
    bool ApplyMorphTargetsToStripsMorph(const float* browseWeights, const float* userWeights);
    bool BuildDisplayListStripsMorph();
    ESubModel* GetBrowseTarget(int i) const { return i >= 0 && i < mBrowse.GetSize() ? mBrowse[i] : nullptr; }
    ESubModel* GetUserTarget(int i) const { return i >= 0 && i < mUser.GetSize() ? mUser[i] : nullptr; }
    int GetBrowseSlotCount() const { return mBrowse.GetSize(); }
    int GetUserSlotCount() const { return mUser.GetSize(); }

    // The renderer's own data for this submodel, freed with it.
    struct RendererData
    {
        virtual ~RendererData() = default;
    };
    std::unique_ptr<RendererData> mpRendererData;

private:
    int mNodeIndex = -1;
    TArray<ESMTreeBound, ModelArrayAllocator> mTrees;
    ESubModelShader* mpSharedPart = nullptr;
    TArray<ESubModelShader*, ModelArrayAllocator> mParts;
    ERModel* mpModel = nullptr;
    TArray<ESubModel*> mBrowse;
    TArray<ESubModel*> mUser;
};

// What the renderer does with submodels and skinned draws. The renderer sits
// above the engine and installs its implementation at start-up; every base
// operation does nothing, so models load and measure headless.
class ESubModelRenderer
{
public:
    virtual ~ESubModelRenderer() = default;

    virtual void CreateQuadTrees(ESubModel&) {}
    // Records a part's strips into its display list; without data, the
    // rebuild after its texture coordinates changed.
    virtual void BuildDisplayList(ESubModelShader&, ESMBuildDisplayListData*) {}
    // Records the part's list again from its morph strips.
    virtual void BuildDisplayListStripsMorph(ESubModelShader&) {}
    virtual void Draw(ESubModel&, ERC*) {}
    virtual void DrawGeometry(ESubModel&, ERC*) {}
    virtual void DrawAsShadow(ESubModel&, ERC*) {}
    virtual bool RaycastIntersection(ESubModel&, const EVec3&, const EVec3&, const EVec3&, EVec3&, float&, bool, bool,
                                     RaycastLastHit*)
    {
        return false;
    }
    // Frees what the renderer keeps for a part or a submodel about to be
    // destroyed.
    virtual void ReleasePart(ESubModelShader&) {}
    virtual void ReleaseSubModel(ESubModel&) {}
    // Forgets what the renderer keeps of a submodel's corners: they are
    // about to move.
    virtual void ForgetCorners(ESubModel&) {}

    // A skinned draw's node matrices, directly or held in display lists.
    virtual void ModelMatrices(ERC*, const EMat4*, int) {}
    virtual void ModelMatrixList(ERC*, const EMat4*, int) {}
    // The current 3D view's eye and view direction; false when no 3D window
    // is current.
    virtual bool GetCurrent3DView(EVec3&, EVec3&) { return false; }
};

// The installed renderer side; a headless one that does nothing until the
// renderer installs its own. Never null.
ESubModelRenderer& GetSubModelRenderer();
void SetSubModelRenderer(ESubModelRenderer* renderer);
