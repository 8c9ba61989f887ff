// The geometry of a model: submodels bound to skeleton nodes, each split into
// shader parts, each part into strips of vertex data. The engine reads and
// keeps the data; building display lists, spatial trees, drawing and
// applying morph deltas belong to the renderer, which installs an
// ESubModelRenderer. Without one the geometry loads, welds and morphs its
// bookkeeping headless, and draws nothing.
#pragma once

#include "foundation/containers/TArray.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "foundation/memory/QZHeap.h"

class EResource;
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

struct ESMSPaletteEntry
{
    unsigned short matrix = 0;
    unsigned char slot = 0;
};

// One strip: its vertex streams, converted to host order at load.
struct ESMSStrip
{
    EMODEL_HEAP_OBJECT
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
    bool hasIndexData = false;
    unsigned int indexCount = 0;
    unsigned char indexValue = 0;
    unsigned int indexStart = 0;
    TArray<unsigned char, ModelArrayAllocator> indexData;
    TArray<unsigned short, ModelArrayAllocator> vertexOrder;
    TArray<ESMSPaletteEntry, ModelArrayAllocator> palette;
    bool skinned = false;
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

    unsigned int mValue = 0;
    EVec3 mVectors[2];
    unsigned int mWords[4] = {};
    unsigned char mBytes[8] = {};

private:
    bool ReadStrip(EStream& stream, int version, ESMSStrip& strip, bool weights);

    unsigned int mFlags = 0;
    int mComponents = 4;
    unsigned int mShaderId = 0;
    EResource* mpShader = nullptr;
    TArray<ESMSStrip*, ModelArrayAllocator> mStrips;
};

struct ESMTreeBound
{
    unsigned int key = 0;
    EVec3 min;
    EVec3 max;
};

// What the display-list builder is given, and the flag it answers.
struct ESMBuildDisplayListData
{
    const char* name = nullptr;
    const MdfData* flags = nullptr;
    float nearValue = 100000000.0f;
    float farValue = -100000000.0f;
    unsigned char result = 0;
};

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
    const ESubModelShader* GetSharedPart() const { return mpSharedPart; }
    ESubModelShader* GetSharedPart() { return mpSharedPart; }
    int GetShaderCount() const { return mParts.GetSize(); }
    ESubModelShader& GetPart(int i) { return *mParts[i]; }
    const ESubModelShader& GetPart(int i) const { return *mParts[i]; }

    void CreateQuadTrees();
    void BuildDisplayList(ESMBuildDisplayListData* data);
    void Draw(ERC* rc);
    void DrawGeometry(ERC* rc);
    void DrawAsShadow(ERC* rc);
    void DelRefSubResources();
    void AddRefSubResources();
    bool TryIncrementSubResources();
    bool HasModifiableColor() const;
    void TransformModelUV(const EVec4& transform, bool weldable);

    // Morph targets: the matching submodels of the models registered with
    // the owning model, slot by slot.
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
    void BuildDisplayListStripsMorph();
    ESubModel* GetBrowseTarget(int i) const { return i >= 0 && i < mBrowse.GetSize() ? mBrowse[i] : nullptr; }
    ESubModel* GetUserTarget(int i) const { return i >= 0 && i < mUser.GetSize() ? mUser[i] : nullptr; }
    int GetBrowseSlotCount() const { return mBrowse.GetSize(); }
    int GetUserSlotCount() const { return mUser.GetSize(); }

    // The renderer's own data for this submodel (display lists, trees).
    void* mpRendererData = nullptr;

private:
    int mNodeIndex = -1;
    TArray<ESMTreeBound, ModelArrayAllocator> mTrees;
    ESubModelShader* mpSharedPart = nullptr;
    TArray<ESubModelShader*, ModelArrayAllocator> mParts;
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
    virtual void BuildDisplayList(ESubModel&, ESMBuildDisplayListData&) {}
    virtual void Draw(ESubModel&, ERC*) {}
    virtual void DrawGeometry(ESubModel&, ERC*) {}
    virtual void DrawAsShadow(ESubModel&, ERC*) {}
    virtual void ResetStripsMorph(ESubModel&) {}
    virtual bool ApplyMorphTargetsToStripsMorph(ESubModel&, const float*, const float*) { return true; }
    virtual void BuildDisplayListStripsMorph(ESubModel&) {}
    virtual bool HasModifiableColor(const ESubModel&) { return false; }
    virtual void TransformModelUV(ESubModel&, const EVec4&, bool) {}
    // Frees what the renderer keeps for a submodel about to be destroyed.
    virtual void ReleaseSubModel(ESubModel&) {}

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
