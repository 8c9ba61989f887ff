/*
 * Reads a model from its resource payload and owns the sub-models, volumes, dummies, cameras,
 * lights and attachments found there. LoadModel copies the payload into memory, LoadFromFile
 * parses it field by field, and FinishLoad derives flags, x extents, quad trees and display lists
 * from the result; a refused payload ends in Clear. Drawing, reference counting and morphing are
 * mostly passed on to the sub-models in index order. Welding edits strip vertices in place through
 * pointer records. Morph changes raise mMorphDirty, and the strips then need the reset, apply and
 * build calls in that order, the last of which lowers the flag.
 */
#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceFactory.h"

#include "engine/resource/EResourceBytes.h"
#include "foundation/containers/EFloatTree.h"
#include "foundation/containers/EHashTable.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EMemoryStream.h"
#include "foundation/memory/EAllocGroup.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"

#include <cmath>
#include <cstring>
#include <new>

namespace
{

// Model ids whose models want four bones a vertex; made once, on first use,
// by whichever thread gets there first.
const EHashTable& FourBonesTable()
{
    // The table is made on the heap and not deleted here, so the reference handed out stays valid.
    // The stored 1 only marks presence: FinishLoad asks whether Find answers anything but null.
    static EHashTable* table = [] {
        auto* made = new EHashTable(1);
        made->Insert(EResourceManager::CalcId("ISPALMTREELEAF"), 1, false);
        return made;
    }();
    return *table;
}

template <typename T, typename A>
bool SizeArray(EStream& stream, TArray<T, A>& array, unsigned int minimumEach, const char* what)
{
    unsigned int count = 0;
    stream >> count;
    // The count is checked before SetSize, so a damaged one is refused before it can cause a huge
    // allocation. The 0x3FFFFFFF ceiling also keeps the cast to int from going negative.
    if (stream.HasError() || count > 0x3FFFFFFFu || !StreamHolds(stream, count, minimumEach, what) ||
        !array.SetSize(static_cast<int>(count)))
    {
        // Four bytes back is where the count itself starts, so the reason points at the count and
        // not at the data after it.
        stream.GetReason().Set(EReadCode::kBadCount, static_cast<unsigned long long>(stream.GetPosition() - 4),
                               "%u %s announced, too many to hold", count, what);
        stream.SetError();
        return false;
    }
    return true;
}

// An array of owned objects: sized from the stream, every slot null until
// its object is made.
template <typename T, typename A>
bool SizeOwned(EStream& stream, TArray<T*, A>& array, unsigned int minimumEach, const char* what)
{
    if (!SizeArray(stream, array, minimumEach, what))
        return false;
    // A load that fails partway leaves the later slots unfilled; being null, they can still go
    // through DeleteOwned, where deleting null does nothing.
    for (int i = 0; i < array.GetSize(); ++i)
        array[i] = nullptr;
    return true;
}

template <typename T, typename A>
void DeleteOwned(TArray<T*, A>& array)
{
    for (int i = 0; i < array.GetSize(); ++i)
        delete array[i];
    array.RemoveAll();
}

void ReadVec4(EStream& stream, EVec4& v)
{
    stream >> v.x >> v.y >> v.z >> v.w;
}

// Running totals for one model's vertices around a probe; dividing by count gives the averages
// that WeldSharedVerts blends.
struct WeldSums
{
    EVec3 position;
    EVec3 normal;
    int count = 0;
};

using WeldTree = TFloatTree<EWeldVert*>;

// Visits the records within r of the probe along the sort axis: backward
// from it, then forward.
template <typename F>
void WalkWindow(TFloatTreeNode<EWeldVert*>* probe, float r, F visit)
{
    // The window is a slab along one axis, not a sphere, so visitors still have to test the real
    // distance. Nodes come in key order, which lets each walk stop at the first key outside: with
    // key 5 and r 0.5, 4.6 and 5.5 are visited and 5.7 ends the forward walk. The probe itself is
    // not visited.
    float key = probe->mKey;
    for (auto* node = WeldTree::Last(probe); node && std::fabs(node->mKey - key) <= r; node = WeldTree::Last(node))
        visit(node->mValue);
    for (auto* node = WeldTree::Next(probe); node && std::fabs(node->mKey - key) <= r; node = WeldTree::Next(node))
        visit(node->mValue);
}

float DistanceSquared(const EVec3& a, const EVec3& b)
{
    // The product of two vectors is their dot product; staying with squares spares a root, so
    // callers compare with r squared.
    EVec3 d = a - b;
    return d * d;
}

} // namespace

void ERModel::InitializeWhatShouldBeMetaData()
{
    // Called only for its side effect: the table is built now instead of during the first
    // FinishLoad.
    FourBonesTable();
}

ERModel::~ERModel()
{
    // Clear touches neither the scale matrix nor the morph arrays, so both are released
    // separately.
    DeallocateScaleMatrix();
    FreeMorphArrays();
    Clear();
}

void ERModel::Clear()
{
    // Also runs at the start of LoadFromFile and after a refused load, so it has to cope with
    // half-filled arrays. Pointers and counts are reset together, which makes a second call
    // harmless.
    DeleteOwned(mSubModels);
    DeleteOwned(mVolumes);
    DeleteOwned(mDummies);
    DeleteOwned(mCameras);
    mLights.RemoveAll();
    mLightsEx.RemoveAll();
    _modelman.Free(mpAttachments);
    mpAttachments = nullptr;
    mAttachmentCount = 0;
    mMdf = MdfData();
    mBoundSphere = EBoundSphere();
    mBound = EBound3();
    mSecondBound = EBound3();
    mScale = 1.0f;
    mMatsInDisplayLists = false;
    mFlagsByte = 0;
    mItemByte = 0;
    mWord = 0;
    for (EVec3& v : mVectors)
        v = EVec3();
}

void ERModel::Refresh(EFile* file)
{
    // Takes the same path as a first load, which empties the model before parsing, so refused data
    // leaves it empty and not holding its old contents.
    LoadModel(file);
}

bool ERModel::LoadModel(EFile* file, unsigned int size)
{
    if (!file)
        return false;
    unsigned int available = ResourceBytesAvailable(*file, size);
    EDataHeader header;
    if (!ReadResourceHeader(*file, available, EFormats::kModels, header, "model"))
    {
        Clear();
        // A file of another kind or version loads nothing: the model stays
        // empty. A model whose data the file does not hold is damaged.
        return ClearIfAnotherKind(*file, header);
    }
    // Noted before the payload is read, so that stream positions can be reported as file offsets:
    // a payload at 64 that is refused at its byte 100 is reported at 164.
    const unsigned int payloadAt = file->Tell();
    SetResSize(header.GetPayloadSize());
    // The cached matrix was built from the previous mScale; dropping it makes GetScaleMatrix build
    // a new one from the scale about to be read.
    DeallocateScaleMatrix();
    EResourceBytes bytes;
    if (!bytes.Read(*file, header.GetPayloadSize()))
    {
        file->GetReason().Set(EReadCode::kNoMemory, payloadAt, "model: no memory for its %u payload bytes",
                              header.GetPayloadSize());
        Clear();
        return false;
    }
    EMemoryReadStream stream(bytes.GetData(), static_cast<int>(bytes.GetSize()));
    if (!LoadFromFile(stream, static_cast<int>(header.GetVersion())))
    {
        // A count the bytes cannot hold names itself; any other refusal is
        // told by where the reading stopped.
        file->GetReason().SetFrom(stream.GetReason(), payloadAt, "model");
        file->GetReason().Set(EReadCode::kBadValue, payloadAt + static_cast<unsigned int>(stream.GetPosition()),
                              "model: version %u refused at byte %d of its %u", header.GetVersion(),
                              stream.GetPosition(), bytes.GetSize());
        Clear();
        return false;
    }
    FinishLoad();
    return true;
}

bool ERModel::LoadFromFile(EStream& stream, int version)
{
    // The fields carry no tags, so the order of reads below is the format, and moving one shifts
    // everything after it. A false return may leave part-read objects in the arrays; LoadModel's
    // Clear frees them.
    Clear();
    stream >> mWord;
    for (EVec3& v : mVectors)
        stream >> v;
    stream >> mItemByte;

    unsigned int attachments = 0;
    stream >> attachments;
    // The ceiling works out at 16777215 attachments, or 1073741760 bytes at 64 each, so the size
    // below still fits an int.
    if (stream.HasError() || attachments > 0x3FFFFFFFu / 64 || !StreamHolds(stream, attachments, 64, "attachments"))
    {
        stream.GetReason().Set(EReadCode::kBadCount, static_cast<unsigned long long>(stream.GetPosition() - 4),
                               "%u attachments announced, too many to hold", attachments);
        return false;
    }
    if (attachments != 0)
    {
        // The block goes into the member before it is filled, so a short read leaves it where
        // Clear can free it. The count is set only once all the bytes are in.
        mpAttachments = static_cast<unsigned char*>(_modelman.Alloc(64ul * attachments, 16));
        if (!mpAttachments || !stream.ReadExact(mpAttachments, static_cast<int>(64 * attachments)))
            return false;
        mAttachmentCount = static_cast<int>(attachments);
    }

    if (!SizeOwned(stream, mVolumes, 4, "volumes"))
        return false;
    for (int i = 0; i < mVolumes.GetSize(); ++i)
    {
        // Stored in its slot before Read is called, so an object whose read fails is still owned
        // by the array. The dummies, cameras and sub-models below follow the same pattern.
        mVolumes[i] = new BSplineVolume;
        if (!mVolumes[i]->Read(stream))
            return false;
    }
    if (!SizeOwned(stream, mDummies, 4, "dummies"))
        return false;
    for (int i = 0; i < mDummies.GetSize(); ++i)
    {
        mDummies[i] = new ENDummy;
        if (!mDummies[i]->Read(stream))
            return false;
    }
    if (!SizeOwned(stream, mCameras, 4, "cameras"))
        return false;
    for (int i = 0; i < mCameras.GetSize(); ++i)
    {
        mCameras[i] = new ENCamera;
        if (!mCameras[i]->Read(stream))
            return false;
    }
    if (!SizeArray(stream, mLights, TavsLightInfo::kFileSize, "lights"))
        return false;
    for (int i = 0; i < mLights.GetSize(); ++i)
    {
        TavsLightInfo& light = mLights[i];
        stream >> light.kind >> light.value16 >> light.value32 >> light.colour >> light.intensity >> light.value32b;
    }
    // The first of the two depth-sort flags; the later one stands.
    stream >> mMdf.flags[MdfData::kSortByDepth];
    stream >> mScale;

    // The smallest size a sub-model can have depends on the version, so the plausibility check on
    // the count does too.
    if (!SizeOwned(stream, mSubModels, ESubModel::MinFileSize(version), "sub-models"))
        return false;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
    {
        mSubModels[i] = new ESubModel;
        mSubModels[i]->SetParent(this);
        if (!mSubModels[i]->Read(stream, version))
            return false;
    }
    stream >> mBoundSphere >> mBound >> mSecondBound;
    stream >> mFlagsByte;
    stream >> mMatsInDisplayLists;
    stream >> mMdf.flags[MdfData::kShortPositions];
    stream >> mMdf.flags[MdfData::kSortByDepth];
    // Older data simply ends sooner: version 68 has neither block, 69 and 70 have the three flags,
    // and 71 onwards also has the extended lights. Whatever is absent keeps the value Clear gave
    // it.
    if (version >= 69)
    {
        for (int i = 11; i <= 13; ++i)
            stream >> mMdf.flags[i];
    }
    if (version >= 71)
    {
        if (!SizeArray(stream, mLightsEx, TavsLightInfoEx::kFileSize, "extended lights"))
            return false;
        for (int i = 0; i < mLightsEx.GetSize(); ++i)
        {
            TavsLightInfoEx& light = mLightsEx[i];
            stream >> light.transform;
            ReadVec4(stream, light.vectors[0]);
            ReadVec4(stream, light.vectors[1]);
            stream >> light.byte >> light.vector;
            for (unsigned int& word : light.words)
                stream >> word;
        }
    }
    // The single fields are not checked as they are read; an error left by any of them is caught
    // here.
    return !stream.HasError();
}

void ERModel::FinishLoad()
{
    // The lookup goes by resource id, so the id has to be set before the load finishes.
    mFourBones = FourBonesTable().Find(GetResId()) != nullptr;
    // Unpacks the stored byte into separate flags that drawing and display list building can test;
    // a byte of 0x09, for example, sets flags 0 and 14.
    bool* f = mMdf.flags;
    f[0] = (mFlagsByte & 0x01) != 0;
    f[MdfData::kWeldable] = (mFlagsByte & kFlagWeldable) != 0;
    f[MdfData::kNoFrontPlaneFade] = (mFlagsByte & kFlagNoFrontPlaneFade) != 0;
    f[14] = (mFlagsByte & 0x08) != 0;
    f[MdfData::kNoDisplayLists] = (mFlagsByte & kFlagNoDisplayLists) != 0;
    f[MdfData::kDontInterestFade] = (mFlagsByte & kFlagDontInterestFade) != 0;
    f[MdfData::kDontCull] = (mFlagsByte & kFlagDontCull) != 0;
    f[MdfData::kForcedOff] = false;
    // The range starts inside out so that any real x can replace both ends. A model without
    // sub-models keeps it that way, with the minimum above the maximum.
    mMinX = 100000000.0f;
    mMaxX = -100000000.0f;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->GetMinMaxX(&mMinX, &mMaxX);
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->CreateQuadTrees();
    if (!(mFlagsByte & kFlagNoDisplayLists))
    {
        // One record is shared by all the sub-models, so the extents have to be complete before
        // this point, and the result is read only after the last one has built its list.
        ESMBuildDisplayListData data;
        data.name = GetResName();
        data.flags = &mMdf;
        data.minX = mMinX;
        data.maxX = mMaxX;
        for (int i = 0; i < mSubModels.GetSize(); ++i)
            mSubModels[i]->BuildDisplayList(&data);
        mDisplayListFlag = data.result;
    }
}

void ERModel::DelRefSubResources()
{
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->DelRefSubResources();
}

void ERModel::AddRefSubResources()
{
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->AddRefSubResources();
}

bool ERModel::TryIncrementSubResources()
{
    for (int i = 0; i < mSubModels.GetSize(); ++i)
    {
        // All or nothing: if sub-model 2 refuses, 1 and 0 give back what they took, and the one
        // that refused is not released.
        if (!mSubModels[i]->TryIncrementSubResources())
        {
            for (int j = i - 1; j >= 0; --j)
                mSubModels[j]->DelRefSubResources();
            return false;
        }
    }
    return true;
}

void ERModel::Draw(ERC* rc)
{
    // Draws in index order with no regard to nodes or depth; hiding and sorting belong to
    // DrawHierarchical.
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->Draw(rc);
}

void ERModel::DrawGeometry(ERC* rc)
{
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->DrawGeometry(rc);
}

void ERModel::DrawAsShadow(ERC* rc)
{
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->DrawAsShadow(rc);
}

void ERModel::DrawHierarchical(ERC* rc, EMat4* matrices, EACNodeState* nodes, int count)
{
    if (!matrices || count <= 0)
        return;
    // The matrices go to the renderer before any sub-model is drawn, by one of two routes
    // depending on how the model's display lists were stored.
    ESubModelRenderer& renderer = GetSubModelRenderer();
    if (mMatsInDisplayLists)
        renderer.ModelMatrixList(rc, matrices, count);
    else
        renderer.ModelMatrices(rc, matrices, count);

    // A node outside the matrices handed over cannot be placed, so its
    // submodels are skipped like those of hidden nodes.
    auto visible = [&](const ESubModel& sub) {
        // Node -1 means the sub-model hangs on no node and is drawn regardless. Without a node
        // array nothing counts as hidden; when one is given it must have at least count entries,
        // since only count bounds the index.
        int node = sub.GetNodeIndex();
        if (node == -1)
            return true;
        if (node < 0 || node >= count)
            return false;
        return !nodes || !(nodes[node].flags & EACNodeState::kHidden);
    };

    EVec3 lookPos;
    EVec3 lookDir;
    // The view is asked for only when the model wants sorting. If there is no current view there
    // is nothing to measure depth from, and index order is used.
    if (!mMdf.flags[MdfData::kSortByDepth] || !renderer.GetCurrent3DView(lookPos, lookDir))
    {
        for (int i = 0; i < mSubModels.GetSize(); ++i)
        {
            if (visible(*mSubModels[i]))
                mSubModels[i]->Draw(rc);
        }
        return;
    }
    struct Keyed
    {
        float key;
        ESubModel* sub;
    };
    TArray<Keyed> sorted;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
    {
        ESubModel* sub = mSubModels[i];
        // Without a node there is no matrix to take a depth from, and -1 must not reach the index
        // below, so these are drawn at once, ahead of the sorted ones.
        if (sub->GetNodeIndex() == -1)
        {
            sub->Draw(rc);
            continue;
        }
        if (!visible(*sub))
            continue;
        // Row 3 holds the node's translation. Its offset from the viewer, projected on the look
        // direction, is the depth: viewing from the origin along (0, 0, 1), a node at (3, 0, 10)
        // gets key 10.
        EVec3 at = matrices[sub->GetNodeIndex()].GetRow(3);
        sorted.Add(Keyed{(at - lookPos) * lookDir, sub});
    }
    // Far to near; equal keys keep their order.
    for (int i = 1; i < sorted.GetSize(); ++i)
    {
        // Insertion sort, where the strict comparison is what keeps equal keys in order: 5, 9, 5
        // becomes 9, 5, 5 with the first 5 still ahead of the second.
        Keyed item = sorted[i];
        int j = i - 1;
        for (; j >= 0 && sorted[j].key < item.key; --j)
            sorted[j + 1] = sorted[j];
        sorted[j + 1] = item;
    }
    for (int i = 0; i < sorted.GetSize(); ++i)
        sorted[i].sub->Draw(rc);
}

int ERModel::GetShaderCount() const
{
    int count = 0;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        count += mSubModels[i]->GetShaderCount();
    return count;
}

const EMat4* ERModel::GetScaleMatrix()
{
    // Built on first request and kept, so a later change of mScale shows only after
    // DeallocateScaleMatrix. Callers must expect null when there is no memory. A scale of 0 skips
    // the scaling, so the matrix stays as constructed.
    if (!mpScaleMatrix)
    {
        void* memory = _modelman.Alloc(sizeof(EMat4), 16);
        if (!memory)
            return nullptr;
        mpScaleMatrix = new (memory) EMat4;
        if (mScale != 0.0f)
            mpScaleMatrix->Scale(EVec3(mScale, mScale, mScale));
    }
    return mpScaleMatrix;
}

void ERModel::DeallocateScaleMatrix()
{
    if (mpScaleMatrix)
    {
        // The matrix was constructed in place in memory from _modelman, so its destructor is
        // called by hand and the block goes back to the same manager; a plain delete would not
        // match.
        mpScaleMatrix->~EMat4();
        _modelman.Free(mpScaleMatrix);
    }
    mpScaleMatrix = nullptr;
}

void ERModel::CalcOrientedBoundSphere(const EMat4& matrix, EBoundSphere& out) const
{
    // The longest matrix row is taken as the scale, so with perpendicular axes the sphere still
    // covers the model when they are stretched unevenly. Rows of length 1, 2 and 3 turn a radius
    // of 4 into 12.
    float scale = 0.0f;
    for (int r = 0; r < 3; ++r)
    {
        float axis = matrix.GetRow(r).Mag();
        if (axis > scale)
            scale = axis;
    }
    out.centre = mBoundSphere.centre * matrix;
    out.radius = mBoundSphere.radius * scale;
}

bool ERModel::HasModifiableColor() const
{
    for (int i = 0; i < mSubModels.GetSize(); ++i)
    {
        if (mSubModels[i]->HasModifiableColor())
            return true;
    }
    return false;
}

// --- Seam welding ------------------------------------------------------------

template <typename F>
void ERModel::ForEachVertex(F visit)
{
    for (int s = 0; s < mSubModels.GetSize(); ++s)
    {
        ESubModel& sub = *mSubModels[s];
        // Visitors receive pointers through which they may move vertices, so the corners the
        // renderer keeps for this sub-model are dropped first.
        GetSubModelRenderer().ForgetCorners(sub);
        // Index -1 stands for the shared part, which may be missing; the parts of the shaders
        // follow from 0.
        for (int p = -1; p < sub.GetShaderCount(); ++p)
        {
            ESubModelShader* part = p < 0 ? sub.GetSharedPart() : &sub.GetPart(p);
            if (!part)
                continue;
            bool shorts = (part->GetFlags() & ESubModelShader::kShort) != 0;
            int components = part->GetComponents();
            for (int t = 0; t < part->GetStripCount(); ++t)
            {
                ESMSStrip& strip = part->GetStrip(t);
                for (int v = 0; v < strip.positionCount; ++v)
                {
                    EWeldVert vert;
                    vert.shorts = shorts;
                    // The record points straight into the strip's own arrays, so it stays usable
                    // only while those arrays are not resized.
                    vert.position = shorts ? static_cast<void*>(&strip.positions16[v * components])
                                           : static_cast<void*>(&strip.positionsF[v * components]);
                    // Normals may be fewer than positions. With 3 components and 15 normal values,
                    // vertices 0 to 4 get a normal, while vertex 5 would need 18 values and gets
                    // none.
                    if ((v + 1) * components <= strip.normals.GetSize())
                        vert.normal = &strip.normals[v * components];
                    visit(vert);
                }
            }
        }
    }
}

EVec3 ERModel::GetWeldPos(const EWeldVert* vert)
{
    if (vert->shorts)
    {
        const short* p = static_cast<const short*>(vert->position);
        return EVec3(p[0], p[1], p[2]);
    }
    const float* p = static_cast<const float*>(vert->position);
    return EVec3(p[0], p[1], p[2]);
}

void ERModel::SetWeldPos(EWeldVert* vert, const EVec3& position)
{
    if (vert->shorts)
    {
        short* p = static_cast<short*>(vert->position);
        for (int c = 0; c < 3; ++c)
        {
            // The cast below cuts towards zero, so half is added away from zero first to round to
            // nearest: 2.5 becomes 3, -2.5 becomes -3 and 2.4 becomes 2.
            float value = position[c];
            float rounded = value < 0.0f ? value - 0.5f : value + 0.5f;
            // Out-of-range values stop at the ends of the 16-bit range.
            if (!(rounded > -32769.0f))
                rounded = -32768.0f;
            // The lower test is written negated so that a NaN, which fails every comparison, also
            // ends up at -32768. Without the two limits the casts could receive values they cannot
            // represent.
            if (rounded > 32767.0f)
                rounded = 32767.0f;
            p[c] = static_cast<short>(static_cast<int>(rounded));
        }
        return;
    }
    float* p = static_cast<float*>(vert->position);
    p[0] = position.x;
    p[1] = position.y;
    p[2] = position.z;
}

void ERModel::ForgetStripPlans()
{
    for (int s = 0; s < mSubModels.GetSize(); ++s)
    {
        // Strip plans and renderer corners are dropped together, before welding moves the
        // vertices.
        ESubModel& sub = *mSubModels[s];
        GetSubModelRenderer().ForgetCorners(sub);
        for (int p = -1; p < sub.GetShaderCount(); ++p)
        {
            ESubModelShader* part = p < 0 ? sub.GetSharedPart() : &sub.GetPart(p);
            for (int t = 0; part && t < part->GetStripCount(); ++t)
                part->GetStrip(t).ForgetPlan();
        }
    }
}

void ERModel::WeldSharedVerts(ERModel* other, float radius)
{
    // Both models must allow welding. Their positions are compared as stored, with no transform
    // between them, so they have to share one space.
    if (!other || !IsWeldable() || !other->IsWeldable())
        return;
    ForgetStripPlans();
    other->ForgetStripPlans();
    // A scale of 0 means unscaled.
    float scale = mScale != 0.0f ? mScale : 1.0f;
    // The radius is brought into stored units by this model's scale: radius 2 at scale 4 gives r
    // 0.5 and r2 0.25.
    float r = radius / scale;
    float r2 = r * r;
    // Records are sorted along the longest side of this model's bound, where they spread out most
    // and a window holds fewest. Both trees must use the same axis, because one probe key serves
    // both.
    EVec3 extent = mBound.max - mBound.min;
    int axis = 0;
    for (int c = 1; c < 3; ++c)
    {
        if (extent[c] > extent[axis])
            axis = c;
    }

    // The group supplies the memory for the vertex records, while the trees and the order array
    // only point at them. Declared first, it is destroyed last.
    EAllocGroup group(4096);
    WeldTree trees[2];
    TArray<EWeldVert*> otherOrder;
    bool ok = true;
    auto collect = [&](ERModel& model, WeldTree& tree, bool keepOrder) {
        model.ForEachVertex([&](const EWeldVert& vert) {
            // ForEachVertex cannot be stopped early, so after a failure the remaining visits fall
            // through without doing anything.
            if (!ok)
                return;
            auto* record = static_cast<EWeldVert*>(group.Alloc(static_cast<int>(sizeof(EWeldVert)), 32));
            if (!record)
            {
                ok = false;
                return;
            }
            *record = vert;
            ok = tree.Insert(GetWeldPos(record)[axis], record, true) != nullptr &&
                 (!keepOrder || otherOrder.Add(record));
        });
    };
    collect(*this, trees[0], false);
    collect(*other, trees[1], true);
    // No vertex has been written yet, so giving up here leaves both shapes as they were.
    if (!ok)
    {
        Printf("models: no memory to weld %08x to %08x\n", GetResId(), other->GetResId());
        return;
    }

    for (int i = 0; i < otherOrder.GetSize(); ++i)
    {
        // Read afresh on each pass, since an earlier pass may have moved this vertex.
        EVec3 at = GetWeldPos(otherOrder[i]);
        TFloatTreeNode<EWeldVert*>* probes[2] = {};
        WeldSums sums[2];
        for (int t = 0; t < 2; ++t)
        {
            // A node with a null value is inserted at the vertex's key to serve as the starting
            // point of the walks. It stays in the tree for the second walk below and is removed at
            // the end of the pass, so probes do not pile up.
            probes[t] = trees[t].Insert(at[axis], nullptr, true);
            if (!probes[t])
                break;
            WalkWindow(probes[t], r, [&](EWeldVert* record) {
                if (!record || record->welded)
                    return;
                EVec3 position = GetWeldPos(record);
                // A distance of exactly r is already too far, so a radius of 0 welds nothing, not
                // even vertices that coincide.
                if (DistanceSquared(position, at) >= r2)
                    return;
                sums[t].position += position;
                if (record->normal)
                {
                    EVec3 normal;
                    normal.FromS8s(record->normal);
                    sums[t].normal += normal;
                }
                ++sums[t].count;
            });
            // Nothing of this model lies near, so there is no seam here and the other tree need
            // not be searched; its probe stays null.
            if (sums[0].count == 0)
                break;
        }
        if (sums[0].count > 0 && sums[1].count > 0)
        {
            // Each model is averaged on its own and the two averages meet halfway, so the side
            // with more vertices does not pull harder: three vertices at x 0 and one at x 2 meet
            // at 1, not at 0.5.
            EVec3 position = (sums[0].position * (1.0f / static_cast<float>(sums[0].count)) +
                              sums[1].position * (1.0f / static_cast<float>(sums[1].count))) *
                             0.5f;
            // The normal comes from this model alone and is given to both sides, so the shading
            // matches across the seam. Normalizing afterwards makes the length of the average
            // irrelevant.
            EVec3 normal = sums[0].normal * (1.0f / static_cast<float>(sums[0].count));
            normal.Normalize();
            signed char packed[3];
            normal.ToS8s(packed);
            for (int t = 0; t < 2; ++t)
            {
                // The second walk uses the same probes, centre and distance test as the first, so
                // it reaches the very records that were averaged.
                WalkWindow(probes[t], r, [&](EWeldVert* record) {
                    if (!record || record->welded || DistanceSquared(GetWeldPos(record), at) >= r2)
                        return;
                    SetWeldPos(record, position);
                    if (record->normal)
                        std::memcpy(record->normal, packed, 3);
                    // Tree keys keep the old positions after a move; the mark keeps a record from
                    // being averaged or moved again under its outdated key.
                    record->welded = true;
                });
            }
        }
        for (int t = 0; t < 2; ++t)
        {
            if (probes[t])
                trees[t].Remove(probes[t]);
        }
    }
}

// --- Morph targets -----------------------------------------------------------

void ERModel::FreeMorphArrays()
{
    mBrowseTargets.RemoveAll();
    mBrowseWeights.RemoveAll();
    mUserTargets.RemoveAll();
    mUserWeights.RemoveAll();
}

void ERModel::AllocateMorphTargetArray(unsigned int browseCount, unsigned int regionCount)
{
    FreeMorphArrays();
    // The counts are kept in bytes.
    browseCount &= 0xFF;
    // Each region has two user slots, and the total is cut to a byte: 130 regions give 260, which
    // becomes 4 slots, and the sub-models are told 2 regions. A browse count of 300 likewise
    // becomes 44.
    unsigned int userCount = (2 * regionCount) & 0xFF;
    if (!mBrowseTargets.SetSize(static_cast<int>(browseCount)) ||
        !mBrowseWeights.SetSize(static_cast<int>(browseCount)) || !mUserTargets.SetSize(static_cast<int>(userCount)) ||
        !mUserWeights.SetSize(static_cast<int>(userCount)))
    {
        // If any one array cannot be sized, all are dropped and both counts go to 0, which the
        // sub-models are told as well, so the levels stay in step.
        FreeMorphArrays();
        browseCount = 0;
        userCount = 0;
    }
    for (unsigned int i = 0; i < browseCount; ++i)
    {
        mBrowseTargets[static_cast<int>(i)] = nullptr;
        mBrowseWeights[static_cast<int>(i)] = 0.0f;
    }
    for (unsigned int i = 0; i < userCount; ++i)
    {
        mUserTargets[static_cast<int>(i)] = nullptr;
        mUserWeights[static_cast<int>(i)] = 0.0f;
    }
    mBrowseCount = static_cast<unsigned char>(browseCount);
    mUserCount = static_cast<unsigned char>(userCount);
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->AllocateMorphTargetArray(browseCount, userCount / 2);
}

ERModel* ERModel::GetBrowseTarget(int i) const
{
    // An index out of range answers null, or 0 from the weight getters, so callers such as
    // CopyWeightsFromUserSelectedToCurrentBrowse need no range check of their own.
    return i >= 0 && i < mBrowseTargets.GetSize() ? mBrowseTargets[i] : nullptr;
}

float ERModel::GetBrowseWeight(int i) const
{
    return i >= 0 && i < mBrowseWeights.GetSize() ? mBrowseWeights[i] : 0.0f;
}

ERModel* ERModel::GetUserTarget(int i) const
{
    return i >= 0 && i < mUserTargets.GetSize() ? mUserTargets[i] : nullptr;
}

float ERModel::GetUserWeight(int i) const
{
    return i >= 0 && i < mUserWeights.GetSize() ? mUserWeights[i] : 0.0f;
}

bool ERModel::RegisterCurrentBrowseMorphTarget(ERModel* target, int index)
{
    // Sub-models are paired by index, so both models must have the same number. No reference is
    // added here although unregistering gives one back: the slot takes over the caller's.
    if (!target || index < 0 || index >= mBrowseTargets.GetSize() || target->GetSubModelCount() != GetSubModelCount())
        return false;
    if (mBrowseTargets[index] && mBrowseTargets[index] != target)
        UnregisterCurrentBrowseMorphTarget(index);
    if (!mBrowseTargets[index])
    {
        mBrowseTargets[index] = target;
        for (int i = 0; i < mSubModels.GetSize(); ++i)
            mSubModels[i]->RegisterCurrentBrowseMorphTarget(&target->GetSubModel(i), index);
        mBrowseWeights[index] = 0.0f;
    }
    return true;
}

ERModel* ERModel::RegisterCurrentBrowseMorphTarget(unsigned int id, int index)
{
    auto* target = static_cast<ERModel*>(EStorable::DynamicCast(_modelman.AddRef(id), &ERModel::m_typeInfo));
    if (!target)
        return nullptr;
    if (!RegisterCurrentBrowseMorphTarget(target, index))
    {
        // The slot did not take the target, so the reference obtained by AddRef above is given
        // back.
        _modelman.DelRef(target, kDelRefDefault);
        return nullptr;
    }
    return target;
}

void ERModel::UnregisterCurrentBrowseMorphTarget(int index)
{
    if (index < 0 || index >= mBrowseTargets.GetSize())
        return;
    ERModel* target = mBrowseTargets[index];
    if (!target || target->GetNumRefs() <= 0)
        return;
    // The slot's reference is given back first, then the slot is emptied here and in each
    // sub-model under the same index.
    target->DelRef();
    mBrowseTargets[index] = nullptr;
    mBrowseWeights[index] = 0.0f;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->UnregisterCurrentBrowseMorphTarget(index);
}

void ERModel::UnregisterCurrentBrowseMorphTarget(ERModel* target)
{
    for (int i = 0; target && i < mBrowseTargets.GetSize(); ++i)
    {
        if (mBrowseTargets[i] == target)
        {
            UnregisterCurrentBrowseMorphTarget(i);
            return;
        }
    }
}

void ERModel::UnregisterUserSelectedMorphTarget(int index)
{
    if (index < 0 || index >= mUserTargets.GetSize())
        return;
    ERModel* target = mUserTargets[index];
    if (!target || target->GetNumRefs() <= 0)
        return;
    target->DelRef();
    mUserTargets[index] = nullptr;
    mUserWeights[index] = 0.0f;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->UnregisterUserSelectedMorphTarget(index);
}

void ERModel::UnregisterUserSelectedMorphTargetInRegion(int region)
{
    // Region n owns user slots 2n and 2n + 1, so region 3 clears slots 6 and 7.
    UnregisterUserSelectedMorphTarget(2 * region);
    UnregisterUserSelectedMorphTarget(2 * region + 1);
}

void ERModel::UnregisterAllMorphTargets()
{
    for (int i = 0; i < mBrowseTargets.GetSize(); ++i)
        UnregisterCurrentBrowseMorphTarget(i);
    for (int i = 0; i < mUserTargets.GetSize(); ++i)
        UnregisterUserSelectedMorphTarget(i);
}

void ERModel::UnregisterCurrentBrowseMorphTargets()
{
    for (int i = 0; i < mBrowseTargets.GetSize(); ++i)
    {
        if (mBrowseTargets[i])
            UnregisterCurrentBrowseMorphTarget(i);
    }
}

void ERModel::SetCurrentBrowseMorphTargetWeight(int index, float a, float b)
{
    if (index < 0 || index >= mBrowseTargets.GetSize() || !mBrowseTargets[index])
        return;
    float weight = a * b;
    // Only a real change raises the dirty flag, so setting the same weight every frame does not
    // cause the strips to be rebuilt.
    if (weight != mBrowseWeights[index])
    {
        mBrowseWeights[index] = weight;
        mMorphDirty = true;
    }
}

void ERModel::ClearCurrentBrowseMorphTargetWeights()
{
    for (int i = 0; i < mBrowseWeights.GetSize(); ++i)
        mBrowseWeights[i] = 0.0f;
    mMorphDirty = true;
}

void ERModel::PromoteCurrentBrowseMorphTarget(int region)
{
    // Takes the first two browse targets with a positive weight. For region 1 and weights 0, 0.4,
    // 0, 0.6, browse slots 1 and 3 move to user slots 2 and 3, and moved becomes {1, 3}. The
    // reference travels with the pointer, so no count changes.
    int moved[2] = {-1, -1};
    int k = 0;
    for (int i = 0; i < mBrowseTargets.GetSize() && k < 2; ++i)
    {
        if (!mBrowseTargets[i] || !(mBrowseWeights[i] > 0.0f))
            continue;
        int to = 2 * region + k;
        if (to >= 0 && to < mUserTargets.GetSize() && !mUserTargets[to])
        {
            mUserTargets[to] = mBrowseTargets[i];
            mUserWeights[to] = mBrowseWeights[i];
            mBrowseTargets[i] = nullptr;
            mBrowseWeights[i] = 0.0f;
            moved[k] = i;
        }
        // Counts candidates, not moves: when the user slot is taken, the browse target stays where
        // it is, its entry in moved stays -1, and the next candidate tries the second slot.
        ++k;
    }
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->PromoteCurrentBrowseMorphTarget(moved, region);
}

void ERModel::CopyWeightsFromUserSelectedToCurrentBrowse(int region)
{
    for (int k = 0; k < 2; ++k)
    {
        ERModel* user = GetUserTarget(2 * region + k);
        if (!user)
            continue;
        for (int i = 0; i < mBrowseTargets.GetSize(); ++i)
        {
            // Matched by resource id and not by pointer, so each browse slot showing the same
            // resource receives the weight.
            if (mBrowseTargets[i] && mBrowseTargets[i]->GetResId() == user->GetResId())
                mBrowseWeights[i] = mUserWeights[2 * region + k];
        }
    }
}

void ERModel::ResetStripsMorph()
{
    if (!mMorphDirty)
        return;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->ResetStripsMorph();
}

bool ERModel::ApplyMorphTargetsToStripsMorph()
{
    if (!mMorphDirty)
        return true;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
    {
        // The weight arrays are indexed like the sub-models' own target arrays. A failure stops
        // here with the dirty flag still set, so a later call tries again.
        if (!mSubModels[i]->ApplyMorphTargetsToStripsMorph(mBrowseWeights.GetData(), mUserWeights.GetData()))
            return false;
    }
    return true;
}

void ERModel::BuildDisplayListStripsMorph()
{
    if (!mMorphDirty)
        return;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->BuildDisplayListStripsMorph();
    // Lowered only in this last step, because resetting and applying test the same flag and would
    // otherwise be skipped.
    mMorphDirty = false;
}

void ERModel::CleanMorphTargets(bool keepClean)
{
    // Targets must be unregistered while the arrays still hold them, since FreeMorphArrays drops
    // the pointers without giving back references.
    UnregisterAllMorphTargets();
    if (!keepClean)
        mMorphDirty = true;
    FreeMorphArrays();
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->FreeMorphTargetArrays();
    mBrowseCount = 0;
    mUserCount = 0;
}

void ERModel::TransformModelUV(const EVec4& transform)
{
    // Takes effect once: later calls return at once, even with a different transform.
    if (mUVTransformed)
        return;
    for (int i = 0; i < mSubModels.GetSize(); ++i)
        mSubModels[i]->TransformModelUV(transform, IsWeldable());
    mUVTransformed = true;
}

EResource* EModelManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    return NewCheckedResource<ERModel>(file, id, [&](ERModel& model) { return model.LoadModel(file, size); });
}
