/*
 * Reads a submodel's parts and strips from a model stream, tests their index lists against their
 * vertex streams, and keeps the data for drawing, ray casts and morphing. A submodel owns its
 * parts, a part owns its strips, and calls on the submodel fan out to the parts. Drawing and list
 * building go through one shared renderer object that can be replaced at run time. Morphing works
 * on separate morph strips in a fixed order: reset to zero, add the weighted targets, then add the
 * base positions and record the lists.
 */
#include "engine/formats/graphics/ESubModel.h"

#include "engine/formats/graphics/EModelList.h"
#include "engine/formats/graphics/ERModel.h"

#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EStream.h"
#include "foundation/memory/QZHeap.h"

namespace
{

ESubModelRenderer gHeadlessRenderer;
// Never null: SetSubModelRenderer puts the headless one back for a null argument. The pointer is
// not owned, and the destructors of parts and submodels call through it, so a renderer has to
// outlive them or be replaced first.
ESubModelRenderer* gpRenderer = &gHeadlessRenderer;

// Sizes the array to count values of `bytes` each, after checking that the
// stream holds them.
template <typename T, typename A>
bool SizeFor(EStream& stream, TArray<T, A>& array, unsigned long long count, int bytes, const char* what = "values")
{
    // The order of the tests refuses a corrupt count before memory is asked for: first the cap
    // that keeps the cast to int in range, then the bytes left in the stream, then the allocation.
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

// False means the count was refused. A read that fails later shows only in the stream's error
// state, which ReadStrip tests at its end.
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

// Reads one-byte elements as a single block; the assertion keeps wider types out. A count of 0
// skips the read and succeeds.
template <typename T>
bool ReadBytes(EStream& stream, TArray<T, ModelArrayAllocator>& array, unsigned long long count)
{
    static_assert(sizeof(T) == 1);
    if (!SizeFor(stream, array, count, 1))
        return false;
    return count == 0 || stream.ReadExact(array.GetData(), array.GetSize());
}

// Empties the destination before copying, so the two must be different arrays. An empty source
// succeeds and leaves the destination empty.
template <typename T>
bool CopyArray(TArray<T, ModelArrayAllocator>& to, const TArray<T, ModelArrayAllocator>& from)
{
    to.RemoveAll();
    return from.GetSize() == 0 || to.Insert(from.GetData(), 0, from.GetSize());
}

// Always answers false, so a reader can record the reason, put the stream in error and leave in
// one return statement.
bool Refuse(EStream& stream, EReadCode code, unsigned long long at, const char* format, unsigned int a,
            unsigned int b = 0, unsigned int c = 0)
{
    stream.GetReason().Set(code, at, format, a, b, c);
    stream.SetError();
    return false;
}

// 16-bit coordinates carry 12 fraction bits.
constexpr float kFixedOne = 4096.0f;

// Turns a coordinate into steps of 1/4096: 1.5 becomes 6144, while 9.0 would be 36864 and is held
// at 32767, just under 8.0.
short ToFixed(float value)
{
    // Truncated toward zero, held to the range a coordinate can take.
    float scaled = value * kFixedOne;
    // Written as a negated comparison so that a NaN ends here too; casting a NaN or an
    // out-of-range float to short is undefined.
    if (!(scaled > -32768.0f))
        return -32768;
    if (scaled > 32767.0f)
        return 32767;
    return static_cast<short>(scaled);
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
    // The renderer lets go first, while strips and shader still exist. FreeMorphStripResource may
    // ask it to record a list from the part's own strips, so these are deleted last.
    GetSubModelRenderer().ReleasePart(*this);
    DelRefShader();
    FreeMorphStripResource();
    for (int i = 0; i < mStrips.GetSize(); ++i)
        delete mStrips[i];
}

// Clearing the pointer makes a second call do nothing. mShaderId stays, so AddRefShader can take
// the reference again.
void ESubModelShader::DelRefShader()
{
    if (mpShader)
        mpShader->DelRef();
    mpShader = nullptr;
}

// Takes a reference only when none is held, so repeated calls count once and a single DelRefShader
// undoes them. Id 0 means the part has no shader.
void ESubModelShader::AddRefShader()
{
    if (!mpShader && mShaderId != 0)
        mpShader = _shaderman.AddRef(mShaderId);
}

// True also when there is nothing to take, because the reference is already held or the id is 0.
bool ESubModelShader::TryIncrementShader()
{
    if (mpShader || mShaderId == 0)
        return true;
    return _shaderman.TryIncrementResource(mShaderId, &mpShader);
}

bool ESubModelShader::ShouldFullyAnimate() const
{
    return m_subModel && m_subModel->ShouldFullyAnimate();
}

// Reads one strip record. The order of the blocks below is the file's layout: counts, positions,
// texture coordinates, colours, normals, weights, morph deltas, index data. The part's flags, the
// version and the weights argument decide which are present, so mFlags and mComponents must be set
// before the call. False can leave the strip partly filled.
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
    // The mask keeps the stored counts positive as ints. The reads below use the full values, so
    // an oversized count is refused by SizeFor instead of being read as its low bits.
    strip.positionCount = static_cast<int>(positions & 0x3FFFFFFF);
    strip.normalCount = static_cast<int>(normals & 0x3FFFFFFF);
    strip.colourCount = static_cast<int>(colours & 0x3FFFFFFF);
    strip.texCoordCount = static_cast<int>(texCoords & 0x3FFFFFFF);
    bool shorts = (mFlags & kShort) != 0;
    unsigned long long components = static_cast<unsigned long long>(mComponents);

    // The products are formed in 64 bits, so a large count cannot wrap to a small one before
    // SizeFor sees it.
    if (!(shorts ? ReadShorts(stream, strip.positions16, positions * components)
                 : ReadFloats(stream, strip.positionsF, positions * components)))
        return false;
    if (mFlags & kTexCoords)
    {
        // Two values a set: 100 coordinates make 200 values, or 400 with two sets.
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
        // Palette commands for a strip come before its record, so a count of 0 means none came.
        // Two vertices weighted (255, 0, 0, 0) and (100, 0, 155, 0) use columns 0 and 2: the
        // palette starts with 0, 2 and the count is 2. explicitPalette is not set for such a
        // strip.
        if (strip.paletteCount == 0)
        {
            // Without palette entries the strip draws with the columns that
            // carry any weight at all.
            for (int column = 0; column < 4; ++column)
            {
                bool used = false;
                for (unsigned int v = 0; v < positions && !used; ++v)
                    used = strip.weights[static_cast<int>(4 * v) + column] != 0;
                if (used)
                    strip.palette[strip.paletteCount++] = static_cast<unsigned char>(column);
            }
        }
    }
    if ((mFlags & kMorphDeltas) && version >= 60)
    {
        // Checks all four arrays at once. Each holds 4 shorts a vertex, 32 bytes a vertex
        // together, counted here as 4 items of 8: ten vertices need 320 bytes.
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
                // Only pairs above the diagonal are swapped, or each swap would be undone by its
                // mirror. For vertex 2, base is 8, and element 9 of array 0 trades places with
                // element 8 of array 1.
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
        const unsigned long long at = static_cast<unsigned long long>(stream.GetPosition());
        strip.hasIndexData = true;
        stream >> strip.listVertexCount >> strip.indexStride >> length >> strip.indexOffset;
        if (stream.HasError())
            return false;
        // The list's indices are read by the draw and the ray casts: all of
        // them must lie inside the block.
        if (strip.indexOffset > length)
            return Refuse(stream, EReadCode::kBadOffset, at, "a strip's indices start at %u of its %u bytes",
                          strip.indexOffset, length);
        // Indices are two bytes each: 100 vertices of 3 indices take 600 bytes and fit a block of
        // 640 with an offset of 32, which leaves 608. A stride of 0 is counted as 1 here;
        // CheckListAgainstStreams refuses it later for a list that is not empty.
        const unsigned long long indexBytes =
            2ull * strip.listVertexCount * (strip.indexStride != 0 ? strip.indexStride : 1u);
        // The cap of 0xFFFF lets the count fit the 16-bit primitiveVertexCount below. The
        // subtraction cannot wrap, since the offset was tested against the length above.
        if (strip.listVertexCount > 0xFFFF || indexBytes > length - strip.indexOffset)
            return Refuse(stream, EReadCode::kBadCount, at,
                          "a strip's list of %u vertices of %u indices does not fit its %u bytes after %u",
                          strip.listVertexCount, strip.indexStride, length - strip.indexOffset);
        if (!ReadBytes(stream, strip.commandList, length))
            return false;
        // Versions 63 to 73 store vertex flags with every list, from 74 on a value in the stream
        // says whether they follow, and versions below 63 have none.
        bool flagsFollow = true;
        if (version >= 74)
            stream >> flagsFollow;
        if (version >= 63 && flagsFollow)
        {
            if (!SizeFor(stream, strip.vertexFlags, strip.listVertexCount, 2, "vertex flags"))
                return false;
            for (int i = 0; i < strip.vertexFlags.GetSize(); ++i)
                stream >> strip.vertexFlags[i];
        }
        strip.primitiveVertexCount = static_cast<unsigned short>(strip.listVertexCount);
    }
    else
    {
        strip.primitiveVertexCount = static_cast<unsigned short>(strip.positionCount);
    }
    return !stream.HasError();
}

// Finds the box, in the first two coordinates, around the vertices that the list names; vertices
// no index uses do not widen it. planMin and planMax mean something only while planKnown is true.
// Call it once the strip has its final streams.
void ESMSStrip::NotePlan(int components, bool compressed)
{
    // Cleared first, so each early return below leaves the extent marked unknown.
    planKnown = false;
    if (!hasIndexData || listVertexCount < 3 || indexStride == 0 || components < 2)
        return;
    // The renderer morphs a strip with deltas in its own positions as it
    // draws it: no extent holds for such a strip.
    for (const auto& deltas : morphDeltas)
        if (deltas.GetSize() != 0)
            return;
    const int size = compressed ? positions16.GetSize() : positionsF.GetSize();
    float low[2] = {};
    float high[2] = {};
    for (unsigned int i = 0; i < listVertexCount; ++i)
    {
        // Index 5 with 3 components starts at value 15. Its second coordinate is value 16, and
        // that one must still lie inside the array.
        const long long at = static_cast<long long>(ListIndex(i)) * components;
        if (at + 1 >= size)
            return;
        for (int c = 0; c < 2; ++c)
        {
            // The corner's coordinate exactly as the ray cast reads it.
            const float v =
                compressed ? positions16[static_cast<int>(at) + c] / 4096.0f : positionsF[static_cast<int>(at) + c];
            // Only a NaN differs from itself. It would slip through both comparisons below and
            // leave a box that does not cover its vertex.
            if (v != v)
                return;
            // The first vertex sets both ends; starting from the zeros above would pull the origin
            // into the box.
            if (i == 0 || v < low[c])
                low[c] = v;
            if (i == 0 || v > high[c])
                high[c] = v;
        }
    }
    for (int c = 0; c < 2; ++c)
    {
        planMin[c] = low[c];
        planMax[c] = high[c];
    }
    planKnown = true;
}

// Refuses the stream at the first list index that points past the end of its array. A strip
// without a list, or with an empty one, passes. The position given as at serves only the reason.
bool ESubModelShader::CheckListAgainstStreams(EStream& stream, const ESMSStrip& strip, unsigned int at)
{
    if (!strip.hasIndexData || strip.listVertexCount == 0)
        return true;
    if (strip.indexStride == 0)
        return Refuse(stream, EReadCode::kBadValue, at, "a strip's list of %u vertices has no indices",
                      strip.listVertexCount);
    // The list's own layout names each attribute's array; a list of another
    // stride is checked by its position indices, which the ray casts read.
    const unsigned int counts[5] = {
        static_cast<unsigned int>(strip.positionCount),
        (mFlags & kNormals) ? static_cast<unsigned int>(strip.normalCount) : 0u,
        (mFlags & kColours) ? static_cast<unsigned int>(strip.colourCount) : 0u,
        static_cast<unsigned int>(strip.texCoordCount),
        static_cast<unsigned int>(strip.texCoordCount),
    };
    unsigned int arrays[5] = {counts[0], 0, 0, 0, 0};
    unsigned int checked = 1;
    // With a matching stride the columns are position, then normal, colour and one or two texture
    // sets, each only if its flag is set. With normals and one texture set, arrays holds the
    // position, normal and texture counts and checked is 3.
    if (strip.indexStride == EModelListStride(mFlags))
    {
        checked = 0;
        arrays[checked++] = counts[0];
        if (mFlags & kNormals)
            arrays[checked++] = counts[1];
        if (mFlags & kColours)
            arrays[checked++] = counts[2];
        if (mFlags & kTexCoords)
        {
            arrays[checked++] = counts[3];
            if (mFlags & kTwoTexCoordSets)
                arrays[checked++] = counts[4];
        }
    }
    for (unsigned int i = 0; i < strip.listVertexCount; ++i)
    {
        for (unsigned int a = 0; a < checked; ++a)
        {
            // An index equal to the count is already outside: over 24 positions a list may use 0
            // to 23.
            unsigned int index = strip.ListIndex(i, a);
            if (index >= arrays[a])
                return Refuse(stream, EReadCode::kBadValue, at, "list vertex %u names element %u of an array of %u", i,
                              index, arrays[a]);
        }
    }
    return true;
}

// Reads the part's fixed fields and then a run of commands up to kCmdEnd. Palette, skin and weight
// commands prepare the strip that is next in line; kCmdStrip reads that strip and moves on to the
// following one, so the order of the commands carries meaning.
bool ESubModelShader::Read(EStream& stream, int version)
{
    unsigned int stripCount = 0;
    stream >> mFlags >> mShaderId >> stripCount;
    // ReadStrip sizes positions and normals with this, so it has to be set before the first strip.
    mComponents = (mFlags & kSeparateCounts) ? 3 : 4;
    // The stored bit is not used: it is worked out again after the last command.
    mFlags &= ~static_cast<unsigned int>(kSingleStrip);
    // One byte a strip follows the count.
    if (stream.HasError() || !StreamHolds(stream, stripCount, 1, "strips") ||
        !mStrips.SetSize(static_cast<int>(stripCount)))
    {
        stream.SetError();
        return false;
    }
    for (int i = 0; i < mStrips.GetSize(); ++i)
        mStrips[i] = nullptr;
    for (int i = 0; i < mStrips.GetSize(); ++i)
    {
        mStrips[i] = new ESMSStrip;
        // Read strips start cleared, palette bytes included.
        for (unsigned char& bone : mStrips[i]->palette)
            bone = 0;
    }
    for (unsigned int i = 0; i < stripCount; ++i)
    {
        unsigned char dropped = 0;
        stream >> dropped;
    }
    stream >> m_mipMapValue;
    // Versions up to 65 store no bounds or quad-tree placement, and the fields keep the values
    // they had. The quadrant offset needs a version above 67.
    if (version > 65)
    {
        const unsigned long long at = static_cast<unsigned long long>(stream.GetPosition());
        stream >> m_bounds.min >> m_bounds.max >> m_quadTreeDepth >> m_quadrant >> m_quadScaleX >> m_quadScaleY;
        if (stream.HasError())
            return false;
        // The quadrant picks one of a node's four children; -1 places the
        // part in no tree.
        if (m_quadrant < -1 || m_quadrant > 3)
            return Refuse(stream, EReadCode::kBadValue, at + 32, "a part's quadrant %d is not one of 0 to 3",
                          static_cast<unsigned int>(m_quadrant));
        if (m_quadTreeDepth > kMaxQuadTreeDepth)
            return Refuse(stream, EReadCode::kBadValue, at + 28, "a part's quad-tree depth %u is above %u",
                          m_quadTreeDepth, kMaxQuadTreeDepth);
    }
    if (version > 67)
        stream >> m_quadOffset.x >> m_quadOffset.y;
    if (stream.HasError())
        return false;

    // Index of the strip the commands apply to; -1 when there are none or all have been read.
    int current = mStrips.GetSize() > 0 ? 0 : -1;
    bool skin = false;
    bool weights = false;
    bool paletteOrSkin = false;
    for (;;)
    {
        unsigned char command = kCmdEnd;
        if (!stream.ReadExact(&command, 1))
            return false;
        if (command == kCmdEnd)
            break;
        // Position of the command byte itself, one back from where the stream now stands; refusals
        // report it.
        const unsigned long long at = static_cast<unsigned long long>(stream.GetPosition() - 1);
        ESMSStrip* strip = current >= 0 ? mStrips[current] : nullptr;
        switch (command)
        {
        case kCmdStrip:
            if (!strip)
                // More strip records than the part announced.
                return Refuse(stream, EReadCode::kBadCount, at, "a part announces %u strips and holds more",
                              static_cast<unsigned int>(mStrips.GetSize()));
            if (!ReadStrip(stream, version, *strip, weights))
                return false;
            // The skin state outlasts a strip: after one kCmdSkinOn, two strip records in a row
            // give two skinned strips, the first marked by the command and the second here.
            current = current + 1 < mStrips.GetSize() ? current + 1 : -1;
            if (current >= 0)
                mStrips[current]->skinned = skin ? 1 : 0;
            break;
        case kCmdPalette:
        {
            // The entry is read even when no strip is left to take it, which keeps the stream in
            // step. Bone 12 in slot 0 and bone 7 in slot 1 give the palette 12, 7, 0, 0 and a
            // count of 2. The count is of entries, not of distinct slots.
            unsigned short bone = 0;
            unsigned char slot = 0;
            stream >> bone >> slot;
            paletteOrSkin = true;
            if (stream.HasError())
                return false;
            // The palette has four slots: a slot beyond them, or a fifth
            // entry, would be written past it.
            if (slot >= ESMSStrip::kPaletteSlots)
                return Refuse(stream, EReadCode::kBadValue, at, "a palette entry names slot %u of %u", slot,
                              static_cast<unsigned int>(ESMSStrip::kPaletteSlots));
            if (strip)
            {
                if (strip->paletteCount >= ESMSStrip::kPaletteSlots)
                    return Refuse(stream, EReadCode::kBadCount, at, "a strip's palette takes more than %u entries",
                                  static_cast<unsigned int>(ESMSStrip::kPaletteSlots));
                strip->palette[slot] = static_cast<unsigned char>(bone & 0xFF);
                ++strip->paletteCount;
                strip->explicitPalette = 1;
            }
            break;
        }
        // Skinning switches weights on as well. The two weight commands below change only whether
        // the following strip records carry weights, not whether strips are marked skinned.
        case kCmdSkinOn:
            skin = true;
            weights = true;
            paletteOrSkin = true;
            if (strip)
                strip->skinned = 1;
            break;
        case kCmdSkinOff:
            skin = false;
            weights = false;
            paletteOrSkin = true;
            if (strip)
                strip->skinned = 0;
            break;
        case kCmdWeightsOn:
            weights = true;
            break;
        case kCmdWeightsOff:
            weights = false;
            break;
        default:
            // Tokens the reader does not know carry no data.
            break;
        }
        if (stream.HasError())
            return false;
    }
    // The flag stands for one strip and no palette or skin command. Weight commands do not prevent
    // it.
    if (mStrips.GetSize() == 1 && !paletteOrSkin)
        mFlags |= kSingleStrip;
    // Reached only after the command loop has ended without error, so the failing returns above
    // leave no shader reference behind.
    AddRefShader();
    return !stream.HasError();
}

void ESubModelShader::GetMinMaxX(float* minX, float* maxX) const
{
    for (int s = 0; s < mStrips.GetSize(); ++s)
    {
        const ESMSStrip& strip = *mStrips[s];
        for (int v = 0; v < strip.positionCount; ++v)
        {
            // A position beyond the stored array counts as 0 instead of being read.
            const int at = v * mComponents;
            // Positions stay in the units they are stored in.
            float x = IsCompressed() ? (at < strip.positions16.GetSize() ? strip.positions16[at] : 0.0f)
                                     : (at < strip.positionsF.GetSize() ? strip.positionsF[at] : 0.0f);
            if (x <= *minX)
                *minX = x;
            if (x >= *maxX)
                *maxX = x;
        }
    }
}

// Scales and shifts the texture coordinates in place, so repeated calls build on each other. The
// second scale and offset serve a part whose shader id equals shaderId; other parts take the first
// pair.
void ESubModelShader::TransformModelUV(const EVec2& scale, const EVec2& offset, unsigned int shaderId,
                                       const EVec2& scale2, const EVec2& offset2, bool rebuild, bool addOffset)
{
    EVec2 s = scale;
    EVec2 o = offset;
    if (mShaderId == shaderId)
    {
        s = scale2;
        o = offset2;
    }
    // An identity transform leaves both the coordinates and the display list untouched.
    if (s.x == 1.0f && s.y == 1.0f && o.x == 0.0f && o.y == 0.0f)
        return;
    const bool twoSets = (mFlags & kTwoTexCoordSets) != 0;
    // Values a vertex: u, v and, with two sets, another u, v. An even k is therefore a u, and a k
    // of 2 or 3 belongs to the second set.
    const int each = twoSets ? 4 : 2;
    for (int i = 0; i < mStrips.GetSize(); ++i)
    {
        ESMSStrip& strip = *mStrips[i];
        if (!(mFlags & kTexCoords))
            continue;
        const int values = IsCompressed() ? strip.texCoords16.GetSize() : strip.texCoordsF.GetSize();
        for (int v = 0; v + each <= values; v += each)
        {
            for (int k = 0; k < each; ++k)
            {
                const bool isU = (k % 2) == 0;
                // The second set always takes the offset.
                const bool offsetThis = addOffset || k >= 2;
                // Compressed values go through float and back: a stored 1024 is 0.25, which a
                // scale of 2 and an offset of 0.125 turn into 0.625, stored as 2560. ToFixed holds
                // results beyond the 16-bit range at its ends.
                float value = IsCompressed() ? strip.texCoords16[v + k] / kFixedOne : strip.texCoordsF[v + k];
                value = value * (isU ? s.x : s.y) + (offsetThis ? (isU ? o.x : o.y) : 0.0f);
                if (IsCompressed())
                    strip.texCoords16[v + k] = ToFixed(value);
                else
                    strip.texCoordsF[v + k] = value;
            }
        }
    }
    // The list is recorded again only for a part that belongs to a model whose flags allow display
    // lists.
    const ERModel* model = m_subModel ? m_subModel->GetParent() : nullptr;
    if (model && !(model->GetFlagsByte() & ERModel::kFlagNoDisplayLists))
    {
        (void)rebuild;
        GetSubModelRenderer().BuildDisplayList(*this, nullptr);
    }
}

// Frees the two pointer arrays but not the parts they point to, which are not owned here. With the
// counts at 0, the slot tests turn every index away.
void ESubModelShader::FreeMorphTargetArrays()
{
    if (m_userMorphTargets)
        MainHeap()->Free(m_userMorphTargets);
    if (m_browseMorphTargets)
        MainHeap()->Free(m_browseMorphTargets);
    m_userMorphTargets = nullptr;
    m_browseMorphTargets = nullptr;
    m_userMorphTargetCount = 0;
    m_browseMorphTargetCount = 0;
}

// Gives the part browseCount browse slots and two user slots for each userCount: 3 makes 6.
// Earlier arrays are freed first. When memory runs out the count stays 0, so no slot index passes
// the range tests.
void ESubModelShader::AllocateMorphTargetArray(unsigned int browseCount, unsigned int userCount)
{
    FreeMorphTargetArrays();
    auto allocate = [](unsigned int count) -> ESubModelShader** {
        if (count == 0)
            return nullptr;
        auto** array = static_cast<ESubModelShader**>(MainHeap()->Malloc(sizeof(ESubModelShader*) * count, 0));
        if (array)
            for (unsigned int i = 0; i < count; ++i)
                array[i] = nullptr;
        return array;
    };
    m_userMorphTargets = allocate(2 * userCount);
    m_userMorphTargetCount = m_userMorphTargets ? 2 * userCount : 0;
    m_browseMorphTargets = allocate(browseCount);
    m_browseMorphTargetCount = m_browseMorphTargets ? browseCount : 0;
}

// Accepts a target only if its strips match in number and position count, because the morph adds
// vertex j of the target to vertex j of this part. Morph strips are made on demand here and zeroed
// at once, so the first sum starts from nothing.
bool ESubModelShader::RegisterCurrentBrowseMorphTarget(ESubModelShader* target, int slot)
{
    if (!target || target->GetStripCount() != GetStripCount())
        return false;
    for (int i = 0; i < GetStripCount(); ++i)
    {
        if (target->GetStrip(i).positionCount != GetStrip(i).positionCount)
            return false;
    }
    if (slot < 0 || static_cast<unsigned int>(slot) >= m_browseMorphTargetCount)
        return false;
    if (m_morphStrips.GetSize() == 0)
    {
        AllocateStripsMorph();
        ResetStripsMorph();
    }
    m_browseMorphTargets[slot] = target;
    return true;
}

void ESubModelShader::UnregisterCurrentBrowseMorphTarget(int slot)
{
    if (slot >= 0 && static_cast<unsigned int>(slot) < m_browseMorphTargetCount)
        m_browseMorphTargets[slot] = nullptr;
}

// The index counts single user slots, not pairs: pair 2 has slots 4 and 5.
void ESubModelShader::UnregisterUserSelectedMorphTarget(int index)
{
    if (index >= 0 && static_cast<unsigned int>(index) < m_userMorphTargetCount)
        m_userMorphTargets[index] = nullptr;
}

// Moves up to two browse targets into one pair of user slots. With userIndex 1 and slots 4 and -1,
// browse slot 4 moves to user slot 2 and the second entry is skipped. A user slot already taken
// keeps its target, and the browse slot then keeps its own.
void ESubModelShader::PromoteCurrentBrowseMorphTarget(const int* slots, int userIndex)
{
    for (int k = 0; k < 2; ++k)
    {
        const int from = slots[k];
        // Worked out in 64 bits, so a large userIndex cannot overflow before the range test.
        const long long to = 2ll * userIndex + k;
        if (from == -1 || from < 0 || static_cast<unsigned int>(from) >= m_browseMorphTargetCount || to < 0 ||
            to >= static_cast<long long>(m_userMorphTargetCount))
            continue;
        if (m_browseMorphTargets[from] && !m_userMorphTargets[to])
        {
            m_userMorphTargets[to] = m_browseMorphTargets[from];
            m_browseMorphTargets[from] = nullptr;
        }
    }
}

// Replaces the morph strips with new ones, one for each strip, with position arrays in the part's
// own format. No values are set here: ResetStripsMorph has to follow.
void ESubModelShader::AllocateStripsMorph()
{
    for (int i = 0; i < m_morphStrips.GetSize(); ++i)
        delete m_morphStrips[i];
    m_morphStrips.RemoveAll();
    if (!m_morphStrips.SetSize(mStrips.GetSize()))
        return;
    for (int i = 0; i < mStrips.GetSize(); ++i)
    {
        // A morph strip shares the strip's other streams (the draw takes them
        // from the strip of the same index) and has positions of its own.
        auto* copy = new ESMSStrip;
        const ESMSStrip& strip = *mStrips[i];
        copy->positionCount = strip.positionCount;
        if (IsCompressed())
            copy->positions16.SetSize(strip.positions16.GetSize());
        else
            copy->positionsF.SetSize(strip.positionsF.GetSize());
        m_morphStrips[i] = copy;
    }
}

// Starts a new morph. The strips serve as sums of displacements until SumStripsMorph adds the base
// positions.
void ESubModelShader::ResetStripsMorph()
{
    for (int i = 0; i < m_morphStrips.GetSize(); ++i)
    {
        ESMSStrip& strip = *m_morphStrips[i];
        for (int k = 0; k < strip.positions16.GetSize(); ++k)
            strip.positions16[k] = 0;
        for (int k = 0; k < strip.positionsF.GetSize(); ++k)
            strip.positionsF[k] = 0.0f;
    }
}

// Adds weight times target to each morph position. Targets act as displacements: a stored 2048 is
// 0.5, and a weight of 0.25 adds 0.125, or 512. The result goes on top of what is there, so
// ResetStripsMorph comes first. Each weight array needs an entry for each slot, two a pair for the
// user ones; a null array adds nothing.
bool ESubModelShader::ApplyMorphTargetsToStripsMorph(const float* browseWeights, const float* userWeights)
{
    const bool shorts = IsCompressed();
    // Reading past the end gives 0, so a target without positions in this part's format
    // contributes nothing.
    auto position = [&](const ESMSStrip& strip, int at) {
        if (shorts)
            return at < strip.positions16.GetSize() ? strip.positions16[at] / kFixedOne : 0.0f;
        return at < strip.positionsF.GetSize() ? strip.positionsF[at] : 0.0f;
    };
    for (int i = 0; i < m_morphStrips.GetSize(); ++i)
    {
        ESMSStrip& morph = *m_morphStrips[i];
        for (int j = 0; j < morph.positionCount; ++j)
        {
            const int at = j * mComponents;
            // Summed in float and converted once at the end, so compressed parts truncate once a
            // call and not once a target. Only three components take part; a fourth comes from the
            // base in SumStripsMorph.
            float acc[3];
            for (int c = 0; c < 3; ++c)
                acc[c] = position(morph, at + c);
            auto add = [&](ESubModelShader* const* targets, unsigned int count, const float* w) {
                for (unsigned int k = 0; w && k < count; ++k)
                {
                    if (w[k] == 0.0f || !targets[k] || i >= targets[k]->GetStripCount())
                        continue;
                    const ESMSStrip& target = targets[k]->GetStrip(i);
                    for (int c = 0; c < 3; ++c)
                        acc[c] += w[k] * position(target, at + c);
                }
            };
            add(m_browseMorphTargets, m_browseMorphTargetCount, browseWeights);
            add(m_userMorphTargets, m_userMorphTargetCount, userWeights);
            for (int c = 0; c < 3; ++c)
            {
                if (shorts && at + c < morph.positions16.GetSize())
                    morph.positions16[at + c] = ToFixed(acc[c]);
                else if (!shorts && at + c < morph.positionsF.GetSize())
                    morph.positionsF[at + c] = acc[c];
            }
        }
    }
    return true;
}

// Turns displacements into finished positions: a base of 4096 and a displacement of 512 give 4608,
// or 1.125. It writes over the displacements, so it may run only once after each reset, or the
// base goes in twice. The fourth component is copied, not added. The answer says whether there are
// morph strips to record a list from.
bool ESubModelShader::SumStripsMorph()
{
    const bool shorts = IsCompressed();
    for (int i = 0; i < m_morphStrips.GetSize() && i < mStrips.GetSize(); ++i)
    {
        ESMSStrip& morph = *m_morphStrips[i];
        const ESMSStrip& base = *mStrips[i];
        for (int j = 0; j < morph.positionCount; ++j)
        {
            const int at = j * mComponents;
            for (int c = 0; c < mComponents; ++c)
            {
                const int k = at + c;
                if (shorts && k < morph.positions16.GetSize() && k < base.positions16.GetSize())
                    morph.positions16[k] =
                        c == 3 ? base.positions16[k]
                               : ToFixed(base.positions16[k] / kFixedOne + morph.positions16[k] / kFixedOne);
                else if (!shorts && k < morph.positionsF.GetSize() && k < base.positionsF.GetSize())
                    morph.positionsF[k] = c == 3 ? base.positionsF[k] : base.positionsF[k] + morph.positionsF[k];
            }
        }
    }
    return m_morphStrips.GetSize() != 0;
}

// Drops the morph strips and both target arrays, and may be called when there are none.
void ESubModelShader::FreeMorphStripResource()
{
    // A list recorded from the morph strips draws their positions by
    // reference: once they go, it is recorded again from the part's own
    // strips, or it would draw from freed memory.
    const bool listOnMorphs = m_displayList && m_morphStrips.GetSize() != 0;
    for (int i = 0; i < m_morphStrips.GetSize(); ++i)
        delete m_morphStrips[i];
    m_morphStrips.RemoveAll();
    FreeMorphTargetArrays();
    if (listOnMorphs)
        GetSubModelRenderer().BuildDisplayList(*this, nullptr);
}

// --- ESubModel ---------------------------------------------------------------

unsigned int ESubModel::MinFileSize(int version)
{
    // The node index and the part count take 4 bytes each, the tree count is there from 67 and the
    // shared-part flag from 73: 8 bytes for version 60, 12 for 70, 13 for 73. The thresholds must
    // agree with those in Read.
    return 4 + (version >= 67 ? 4u : 0u) + (version >= 73 ? 1u : 0u) + 4;
}

ESubModel::~ESubModel()
{
    // The renderer lets go while the parts still exist. mpModel is cleared only after the parts
    // are gone, since they can reach the model through this submodel until then.
    GetSubModelRenderer().ReleaseSubModel(*this);
    delete mpSharedPart;
    // Entries are null for parts that a failed Read did not get to.
    for (int i = 0; i < mParts.GetSize(); ++i)
        delete mParts[i];
    mpModel = nullptr;
}

bool ESubModel::ShouldFullyAnimate() const
{
    return mpModel && mpModel->IsFullyAnimated();
}

// Reads everything first, then gives the parts the shared streams and checks the lists, because
// shared counts replace a part's own. After a failure some parts may be null, which the other
// loops over mParts do not expect, so such a submodel is only fit to be destroyed.
bool ESubModel::Read(EStream& stream, int version)
{
    stream >> mNodeIndex;
    if (version > 66)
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
            // Stored in the member before it is read, so the destructor frees it if the read
            // fails.
            mpSharedPart = new ESubModelShader;
            mpSharedPart->SetSubModel(this);
            if (!mpSharedPart->Read(stream, version))
                return false;
        }
    }
    unsigned int parts = 0;
    stream >> parts;
    // The smallest size a part can have bounds the count, so an impossible one is refused before
    // the array is made.
    if (!SizeFor(stream, mParts, parts, ESubModelShader::kMinFileSize, "parts"))
        return false;
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i] = nullptr;
    for (int i = 0; i < mParts.GetSize(); ++i)
    {
        mParts[i] = new ESubModelShader;
        mParts[i]->SetSubModel(this);
        if (!mParts[i]->Read(stream, version))
            return false;
    }
    // The checks below run after the stream has moved on, so their refusals give the end of the
    // submodel as the position.
    const unsigned int end = static_cast<unsigned int>(stream.GetPosition());
    // Every strip of every part draws from the vertex source's first strip.
    const ESMSStrip* source = mpSharedPart && mpSharedPart->GetStripCount() > 0 ? &mpSharedPart->GetStrip(0) : nullptr;
    // Index -1 stands for the shared part, which gets the same list check and extent as the others
    // but takes no copy.
    for (int p = -1; p < mParts.GetSize(); ++p)
    {
        ESubModelShader* part = p < 0 ? mpSharedPart : mParts[p];
        if (!part)
            continue;
        for (int s = 0; s < part->GetStripCount(); ++s)
        {
            ESMSStrip& strip = part->GetStrip(s);
            // The shared part must be left out, as CopyArray clears its destination and the source
            // would empty itself. Each strip gets a copy of its own, which is then read with the
            // flags and component count of its own part.
            if (source && p >= 0)
            {
                strip.positionCount = source->positionCount;
                strip.normalCount = source->normalCount;
                strip.colourCount = source->colourCount;
                strip.texCoordCount = source->texCoordCount;
                if (!CopyArray(strip.positions16, source->positions16) ||
                    !CopyArray(strip.positionsF, source->positionsF) ||
                    !CopyArray(strip.texCoords16, source->texCoords16) ||
                    !CopyArray(strip.texCoordsF, source->texCoordsF) || !CopyArray(strip.colours, source->colours) ||
                    !CopyArray(strip.normals, source->normals))
                    return Refuse(stream, EReadCode::kNoMemory, end, "no memory for the shared streams of part %u",
                                  static_cast<unsigned int>(p));
            }
            // Comes after the copy because the indices refer to the shared arrays; NotePlan
            // follows for the same reason.
            if (!part->CheckListAgainstStreams(stream, strip, end))
                return false;
            strip.NotePlan(part->GetComponents(), part->IsCompressed());
        }
    }
    return !stream.HasError();
}

void ESubModel::CreateQuadTrees()
{
    GetSubModelRenderer().CreateQuadTrees(*this);
}

void ESubModel::BuildDisplayList(ESMBuildDisplayListData* data)
{
    for (int i = 0; i < mParts.GetSize(); ++i)
        GetSubModelRenderer().BuildDisplayList(*mParts[i], data);
}

void ESubModel::GetMinMaxX(float* minX, float* maxX) const
{
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->GetMinMaxX(minX, maxX);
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

bool ESubModel::RaycastIntersection(const EVec3& treeOrigin, const EVec3& origin, const EVec3& direction,
                                    EVec3& hitPoint, float& distance, bool firstHit, bool full, RaycastLastHit* lastHit)
{
    return GetSubModelRenderer().RaycastIntersection(*this, treeOrigin, origin, direction, hitPoint, distance, firstHit,
                                                     full, lastHit);
}

// The shared part holds a shader reference of its own and is released with the others. The ids
// stay, so AddRefSubResources can take the references again.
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

// Stops at the first shader that cannot be taken and then drops every reference of the submodel,
// also those held before the call. The outcome is all or none.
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
    return false;
}

void ESubModel::TransformModelUV(const EVec4& transform, bool weldable)
{
    // One rectangle for every part: whatever the id, the same scale and
    // offset.
    const EVec2 scale(transform.x, transform.y);
    const EVec2 offset(transform.z, transform.w);
    TransformModelUV(scale, offset, 0, scale, offset, weldable, true);
}

// Parts change their own strips. Streams taken from the shared part were copied at Read, so a
// change in one part does not reach another.
void ESubModel::TransformModelUV(const EVec2& scale, const EVec2& offset, unsigned int shaderId, const EVec2& scale2,
                                 const EVec2& offset2, bool rebuild, bool addOffset)
{
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->TransformModelUV(scale, offset, shaderId, scale2, offset2, rebuild, addOffset);
}

// Does more than the part method of the same name: the parts also lose their morph strips, and a
// list that drew from them is recorded anew.
void ESubModel::FreeMorphTargetArrays()
{
    mBrowse.RemoveAll();
    mUser.RemoveAll();
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->FreeMorphStripResource();
}

// Sizes the slots here and in each part alike, so one index names the same slot in both. Slots
// start null and earlier targets are forgotten, while morph strips the parts already have stay.
void ESubModel::AllocateMorphTargetArray(unsigned int browseCount, unsigned int regionCount)
{
    mBrowse.RemoveAll();
    mUser.RemoveAll();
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
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->AllocateMorphTargetArray(browseCount, regionCount);
}

// Parts are paired by index, and those without a partner are passed over. A part whose strips do
// not match refuses the target on its own, and its answer is not passed on.
void ESubModel::RegisterCurrentBrowseMorphTarget(ESubModel* target, int index)
{
    if (index >= 0 && index < mBrowse.GetSize())
        mBrowse[index] = target;
    for (int i = 0; target && i < mParts.GetSize() && i < target->GetShaderCount(); ++i)
        mParts[i]->RegisterCurrentBrowseMorphTarget(&target->GetPart(i), index);
}

void ESubModel::UnregisterCurrentBrowseMorphTarget(int index)
{
    if (index >= 0 && index < mBrowse.GetSize())
        mBrowse[index] = nullptr;
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->UnregisterCurrentBrowseMorphTarget(index);
}

// The index is a single user slot, as in the parts: 2 × region, or one more.
void ESubModel::UnregisterUserSelectedMorphTarget(int index)
{
    if (index >= 0 && index < mUser.GetSize())
        mUser[index] = nullptr;
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->UnregisterUserSelectedMorphTarget(index);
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
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->PromoteCurrentBrowseMorphTarget(indices, region);
}

// First step of a morph. ApplyMorphTargetsToStripsMorph and then BuildDisplayListStripsMorph
// follow.
void ESubModel::ResetStripsMorph()
{
    for (int i = 0; i < mParts.GetSize(); ++i)
        mParts[i]->ResetStripsMorph();
}

bool ESubModel::ApplyMorphTargetsToStripsMorph(const float* browseWeights, const float* userWeights)
{
    bool all = true;
    // The call stands on the left of the conjunction, so each part is morphed even after another
    // has answered false.
    for (int i = 0; i < mParts.GetSize(); ++i)
        all = mParts[i]->ApplyMorphTargetsToStripsMorph(browseWeights, userWeights) && all;
    return all;
}

// Last step of a morph: adds the base positions and has the lists recorded from the morph strips.
// It needs a reset before it runs again, since SumStripsMorph works in place. For parts without
// morph strips the renderer is not called.
bool ESubModel::BuildDisplayListStripsMorph()
{
    for (int i = 0; i < mParts.GetSize(); ++i)
    {
        if (mParts[i]->SumStripsMorph())
            GetSubModelRenderer().BuildDisplayListStripsMorph(*mParts[i]);
    }
    return true;
}
