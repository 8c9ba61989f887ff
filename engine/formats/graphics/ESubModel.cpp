#include "engine/formats/graphics/ESubModel.h"

#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EStream.h"
#include "foundation/memory/QZHeap.h"

namespace
{

ESubModelRenderer gHeadlessRenderer;
ESubModelRenderer* gpRenderer = &gHeadlessRenderer;

// Sizes the array to count values of `bytes` each, after checking that the
// stream holds them.
template <typename T, typename A>
bool SizeFor(EStream& stream, TArray<T, A>& array, unsigned long long count, int bytes, const char* what = "values")
{
    if (count > 0x3FFFFFFFull || !StreamHolds(stream, count, static_cast<unsigned long long>(bytes), what) ||
        !array.SetSize(static_cast<int>(count)))
    {
        stream.GetReason().Set(EReadCode::kBadCount, static_cast<unsigned long long>(stream.GetPosition()),
                               "%llu %s announced, too many to hold", count, what);
        stream.SetError();
        return false;
    }
    return true;
}

bool ReadShorts(EStream& stream, TArray<short, ModelArrayAllocator>& array, unsigned long long count)
{
    if (!SizeFor(stream, array, count, 2))
        return false;
    for (int i = 0; i < array.GetSize(); ++i)
    {
        unsigned short value = 0;
        stream >> value;
        array[i] = static_cast<short>(value);
    }
    return true;
}

bool ReadFloats(EStream& stream, TArray<float, ModelArrayAllocator>& array, unsigned long long count)
{
    if (!SizeFor(stream, array, count, 4))
        return false;
    for (int i = 0; i < array.GetSize(); ++i)
        stream >> array[i];
    return true;
}

template <typename T>
bool ReadBytes(EStream& stream, TArray<T, ModelArrayAllocator>& array, unsigned long long count)
{
    static_assert(sizeof(T) == 1);
    if (!SizeFor(stream, array, count, 1))
        return false;
    return count == 0 || stream.ReadExact(array.GetData(), array.GetSize());
}

} // namespace

ESubModelRenderer& GetSubModelRenderer()
{
    return *gpRenderer;
}

void SetSubModelRenderer(ESubModelRenderer* renderer)
{
    gpRenderer = renderer ? renderer : &gHeadlessRenderer;
}

// --- ESubModelShader ---------------------------------------------------------

ESubModelShader::~ESubModelShader()
{
    DelRefShader();
    for (int i = 0; i < mStrips.GetSize(); ++i)
        delete mStrips[i];
}

void ESubModelShader::DelRefShader()
{
    if (mpShader)
        mpShader->DelRef();
    mpShader = nullptr;
}

void ESubModelShader::AddRefShader()
{
    if (!mpShader && mShaderId != 0)
        mpShader = _shaderman.AddRef(mShaderId);
}

bool ESubModelShader::TryIncrementShader()
{
    if (mpShader || mShaderId == 0)
        return true;
    return _shaderman.TryIncrementResource(mShaderId, &mpShader);
}

bool ESubModelShader::ReadStrip(EStream& stream, int version, ESMSStrip& strip, bool weights)
{
    unsigned int positions = 0;
    stream >> positions;
    unsigned int normals = positions;
    unsigned int colours = positions;
    unsigned int texCoords = positions;
    if (mFlags & kSeparateCounts)
        stream >> normals >> colours >> texCoords;
    if (stream.HasError())
        return false;
    strip.positionCount = static_cast<int>(positions & 0x3FFFFFFF);
    strip.normalCount = static_cast<int>(normals & 0x3FFFFFFF);
    strip.colourCount = static_cast<int>(colours & 0x3FFFFFFF);
    strip.texCoordCount = static_cast<int>(texCoords & 0x3FFFFFFF);
    bool shorts = (mFlags & kShort) != 0;
    unsigned long long components = static_cast<unsigned long long>(mComponents);

    if (!(shorts ? ReadShorts(stream, strip.positions16, positions * components)
                 : ReadFloats(stream, strip.positionsF, positions * components)))
        return false;
    if (mFlags & kTexCoords)
    {
        unsigned long long values = static_cast<unsigned long long>(texCoords) * ((mFlags & kTwoTexCoordSets) ? 4 : 2);
        if (!(shorts ? ReadShorts(stream, strip.texCoords16, values) : ReadFloats(stream, strip.texCoordsF, values)))
            return false;
    }
    if ((mFlags & kColours) && !ReadBytes(stream, strip.colours, static_cast<unsigned long long>(colours) * 4))
        return false;
    if ((mFlags & kNormals) && !ReadBytes(stream, strip.normals, normals * components))
        return false;
    if (weights)
    {
        if (!ReadBytes(stream, strip.weights, static_cast<unsigned long long>(positions) * 4))
            return false;
        if (strip.palette.GetSize() == 0)
        {
            // Without palette entries the strip draws with the columns that
            // carry any weight at all.
            for (int column = 0; column < 4; ++column)
            {
                bool used = false;
                for (unsigned int v = 0; v < positions && !used; ++v)
                    used = strip.weights[static_cast<int>(4 * v) + column] != 0;
                if (used)
                {
                    ESMSPaletteEntry entry;
                    entry.matrix = static_cast<unsigned short>(column);
                    entry.slot = static_cast<unsigned char>(column);
                    strip.palette.Add(entry);
                }
            }
        }
    }
    if ((mFlags & kMorphDeltas) && version >= 60)
    {
        if (!StreamHolds(stream, static_cast<unsigned long long>(positions) * 4, 8, "morph deltas"))
            return false;
        for (auto& deltas : strip.morphDeltas)
        {
            if (!ReadShorts(stream, deltas, static_cast<unsigned long long>(positions) * 4))
                return false;
        }
        // Each vertex's four values of the four arrays form a 4 × 4 block
        // that the renderer wants the other way round.
        for (unsigned int v = 0; v < positions; ++v)
        {
            int base = static_cast<int>(4 * v);
            for (int a = 0; a < 4; ++a)
            {
                for (int b = a + 1; b < 4; ++b)
                {
                    short t = strip.morphDeltas[a][base + b];
                    strip.morphDeltas[a][base + b] = strip.morphDeltas[b][base + a];
                    strip.morphDeltas[b][base + a] = t;
                }
            }
        }
    }
    if (mFlags & kIndexData)
    {
        unsigned int length = 0;
        strip.hasIndexData = true;
        stream >> strip.indexCount >> strip.indexValue >> length >> strip.indexStart;
        if (stream.HasError() || strip.indexStart > length)
        {
            // The strip would draw from outside its own data.
            stream.GetReason().Set(EReadCode::kBadOffset, static_cast<unsigned long long>(stream.GetPosition()),
                                   "a strip's indices start at %u of its %u bytes", strip.indexStart, length);
            stream.SetError();
            return false;
        }
        if (!ReadBytes(stream, strip.indexData, length))
            return false;
        bool vertexOrder = true;
        if (version >= 74)
            stream >> vertexOrder;
        if (version >= 63 && vertexOrder)
        {
            if (!SizeFor(stream, strip.vertexOrder, strip.indexCount, 2, "vertex indices"))
                return false;
            for (int i = 0; i < strip.vertexOrder.GetSize(); ++i)
                stream >> strip.vertexOrder[i];
        }
    }
    return !stream.HasError();
}

bool ESubModelShader::Read(EStream& stream, int version)
{
    unsigned int stripCount = 0;
    stream >> mFlags >> mShaderId >> stripCount;
    mComponents = (mFlags & kSeparateCounts) ? 3 : 4;
    mFlags &= ~static_cast<unsigned int>(kSingleStrip);
    // One byte a strip in the file, and at least a command byte and a
    // position count for each strip's data.
    if (stream.HasError() || !StreamHolds(stream, stripCount, 1 + 1 + 4, "strips") ||
        !mStrips.SetSize(static_cast<int>(stripCount)))
    {
        stream.SetError();
        return false;
    }
    for (int i = 0; i < mStrips.GetSize(); ++i)
        mStrips[i] = nullptr;
    for (unsigned int i = 0; i < stripCount; ++i)
    {
        unsigned char dropped = 0;
        stream >> dropped;
    }
    stream >> mValue;
    if (version >= 66)
    {
        stream >> mVectors[0] >> mVectors[1];
        for (unsigned int& word : mWords)
            stream >> word;
    }
    if (version >= 68)
        stream.ReadExact(mBytes, sizeof(mBytes));
    if (stream.HasError())
        return false;

    int read = 0;
    bool skin = false;
    bool weights = false;
    bool paletteOrSkin = false;
    TArray<ESMSPaletteEntry, ModelArrayAllocator> pending;
    for (;;)
    {
        unsigned char command = kCmdEnd;
        if (!stream.ReadExact(&command, 1))
            return false;
        if (command == kCmdEnd)
            break;
        switch (command)
        {
        case kCmdStrip:
        {
            if (read >= mStrips.GetSize())
            {
                // More strips than the part announced.
                stream.GetReason().Set(EReadCode::kBadCount, static_cast<unsigned long long>(stream.GetPosition()),
                                       "a part announces %d strips and holds more", mStrips.GetSize());
                stream.SetError();
                return false;
            }
            auto* strip = new ESMSStrip;
            mStrips[read++] = strip;
            strip->skinned = skin;
            if (pending.GetSize() != 0 && !strip->palette.Insert(pending.GetData(), 0, pending.GetSize()))
            {
                stream.SetError();
                return false;
            }
            pending.RemoveAll();
            if (!ReadStrip(stream, version, *strip, weights))
                return false;
            break;
        }
        case kCmdPalette:
        {
            ESMSPaletteEntry entry;
            stream >> entry.matrix >> entry.slot;
            pending.Add(entry);
            paletteOrSkin = true;
            break;
        }
        case kCmdSkinOn:
            skin = true;
            weights = true;
            paletteOrSkin = true;
            break;
        case kCmdSkinOff:
            skin = false;
            weights = false;
            paletteOrSkin = true;
            break;
        case kCmdWeightsOn:
            weights = true;
            break;
        case kCmdWeightsOff:
            weights = false;
            break;
        default:
            stream.GetReason().Set(EReadCode::kBadValue, static_cast<unsigned long long>(stream.GetPosition() - 1),
                                   "unknown part command %u", command);
            stream.SetError();
            return false;
        }
        if (stream.HasError())
            return false;
    }
    mStrips.SetSize(read);
    if (read == 1 && !paletteOrSkin)
        mFlags |= kSingleStrip;
    AddRefShader();
    return !stream.HasError();
}

// --- ESubModel ---------------------------------------------------------------

unsigned int ESubModel::MinFileSize(int version)
{
    return 4 + (version >= 67 ? 4u : 0u) + (version >= 73 ? 1u : 0u) + 4;
}

ESubModel::~ESubModel()
{
    GetSubModelRenderer().ReleaseSubModel(*this);
    delete mpSharedPart;
    for (int i = 0; i < mParts.GetSize(); ++i)
        delete mParts[i];
}

bool ESubModel::Read(EStream& stream, int version)
{
    stream >> mNodeIndex;
    if (version >= 67)
    {
        unsigned int trees = 0;
        stream >> trees;
        if (!SizeFor(stream, mTrees, trees, 28, "bound trees"))
            return false;
        for (int i = 0; i < mTrees.GetSize(); ++i)
            stream >> mTrees[i].key >> mTrees[i].min >> mTrees[i].max;
    }
    if (version >= 73)
    {
        bool shared = false;
        stream >> shared;
        if (shared)
        {
            mpSharedPart = new ESubModelShader;
            if (!mpSharedPart->Read(stream, version))
                return false;
        }
    }
    unsigned int parts = 0;
    stream >> parts;
    if (!SizeFor(stream, mParts, parts, ESubModelShader::kMinFileSize, "parts"))
        return false;
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i] = nullptr;
    for (int i = 0; i < mParts.GetSize(); ++i)
    {
        mParts[i] = new ESubModelShader;
        if (!mParts[i]->Read(stream, version))
            return false;
    }
    return !stream.HasError();
}

void ESubModel::CreateQuadTrees()
{
    GetSubModelRenderer().CreateQuadTrees(*this);
}

void ESubModel::BuildDisplayList(ESMBuildDisplayListData* data)
{
    if (data)
        GetSubModelRenderer().BuildDisplayList(*this, *data);
}

void ESubModel::Draw(ERC* rc)
{
    GetSubModelRenderer().Draw(*this, rc);
}

void ESubModel::DrawGeometry(ERC* rc)
{
    GetSubModelRenderer().DrawGeometry(*this, rc);
}

void ESubModel::DrawAsShadow(ERC* rc)
{
    GetSubModelRenderer().DrawAsShadow(*this, rc);
}

void ESubModel::DelRefSubResources()
{
    if (mpSharedPart)
        mpSharedPart->DelRefShader();
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->DelRefShader();
}

void ESubModel::AddRefSubResources()
{
    if (mpSharedPart)
        mpSharedPart->AddRefShader();
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->AddRefShader();
}

bool ESubModel::TryIncrementSubResources()
{
    bool ok = !mpSharedPart || mpSharedPart->TryIncrementShader();
    for (int i = 0; ok && i < mParts.GetSize(); ++i)
        ok = mParts[i]->TryIncrementShader();
    if (!ok)
        DelRefSubResources();
    return ok;
}

bool ESubModel::HasModifiableColor() const
{
    return GetSubModelRenderer().HasModifiableColor(*this);
}

void ESubModel::TransformModelUV(const EVec4& transform, bool weldable)
{
    GetSubModelRenderer().TransformModelUV(*this, transform, weldable);
}

void ESubModel::FreeMorphTargetArrays()
{
    mBrowse.RemoveAll();
    mUser.RemoveAll();
}

void ESubModel::AllocateMorphTargetArray(unsigned int browseCount, unsigned int regionCount)
{
    FreeMorphTargetArrays();
    if (mBrowse.SetSize(static_cast<int>(browseCount)))
    {
        for (int i = 0; i < mBrowse.GetSize(); ++i)
            mBrowse[i] = nullptr;
    }
    if (mUser.SetSize(static_cast<int>(2 * regionCount)))
    {
        for (int i = 0; i < mUser.GetSize(); ++i)
            mUser[i] = nullptr;
    }
}

void ESubModel::RegisterCurrentBrowseMorphTarget(ESubModel* target, int index)
{
    if (index >= 0 && index < mBrowse.GetSize())
        mBrowse[index] = target;
}

void ESubModel::UnregisterCurrentBrowseMorphTarget(int index)
{
    if (index >= 0 && index < mBrowse.GetSize())
        mBrowse[index] = nullptr;
}

void ESubModel::UnregisterUserSelectedMorphTarget(int index)
{
    if (index >= 0 && index < mUser.GetSize())
        mUser[index] = nullptr;
}

void ESubModel::PromoteCurrentBrowseMorphTarget(const int* indices, int region)
{
    for (int k = 0; k < 2; ++k)
    {
        int from = indices[k];
        int to = 2 * region + k;
        if (from < 0 || from >= mBrowse.GetSize() || to < 0 || to >= mUser.GetSize())
            continue;
        mUser[to] = mBrowse[from];
        mBrowse[from] = nullptr;
    }
}

void ESubModel::ResetStripsMorph()
{
    GetSubModelRenderer().ResetStripsMorph(*this);
}

bool ESubModel::ApplyMorphTargetsToStripsMorph(const float* browseWeights, const float* userWeights)
{
    return GetSubModelRenderer().ApplyMorphTargetsToStripsMorph(*this, browseWeights, userWeights);
}

void ESubModel::BuildDisplayListStripsMorph()
{
    GetSubModelRenderer().BuildDisplayListStripsMorph(*this);
}
