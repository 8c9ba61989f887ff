/*
 * Keeps the drawable state of items in the render tree (position, colour, mask, flags) and draws
 * them through the host. Manager_CreateItem picks the subclass from the character's type, the
 * setters change the state, and Clone copies it onto a new item that the subclass's MakeSame
 * supplies. Drawing pushes transforms on the context, hands shapes or strings to the slots of
 * gVurFuncs and pops the transforms again, so pushes and pops must stay paired. An item owns its
 * matrices, which are allocated when first written, and its mask item.
 */
#include "uiplayer/render/VurRenderItem.h"

#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/format/VurLayout.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/object/builtin/TextFormat.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"

#include <cstring>

using namespace vurformat;

namespace
{

// Follows a reference stored in a character's record: the number at the given field offset is
// looked up in the owner's own file. Null when there is no owner or it has no file.
const VurCharacter* CharacterAt(const VurCharacter* owner, std::uint32_t field)
{
    if (!owner || !owner->file)
        return nullptr;
    return owner->file->Character(owner->file->S32(owner->at + field));
}

} // namespace

int VurRenderItem::sItemsAllocated = 0;

// The type shares the flag word with the state bits, shifted up by kTypeShift, so code that
// rewrites mFlags as a whole must preserve it. New items start visible, without matrices of their
// own.
VurRenderItem::VurRenderItem(VurRenderItemType type, const VurCharacter* character, std::int32_t id)
    : mCharacter(character), mFlags(kVisible | (static_cast<std::uint32_t>(type) << kTypeShift)), mId(id)
{
    ++sItemsAllocated;
}

VurRenderItem::~VurRenderItem()
{
    ReleaseReference(mMaskItem);
    delete mMaskMatrix;
    delete mMatrix;
    delete mColour;
    --sItemsAllocated;
}

// No character means a level holder. A type outside the listed ones gives null, which the caller
// has to expect. The caller owns the item returned.
VurRenderItem* VurRenderItem::Manager_CreateItem(const VurCharacter* character, std::int32_t id)
{
    if (!character)
        return new VurRenderItemLevel(id);
    switch (character->type)
    {
    case kCharShape:
        return new VurRenderItemShape(character, id);
    case kCharDynamicText:
        return new VurRenderItemDynamicText(character, id);
    case kCharSprite:
        return new VurRenderItemSprite(character, id);
    case kCharMorph:
        return new VurRenderItemMorph(character, id);
    case kCharRoot:
        return new VurRenderItemAnimation(character, id);
    case kCharStaticText:
        return new VurRenderItemStaticText(character, id);
    default:
        return nullptr;
    }
}

// There is no count behind the name: the item is deleted at once, so a mask item must have exactly
// one owner. Null is accepted.
void VurRenderItem::ReleaseReference(VurRenderItem* item)
{
    delete item;
}

// Creates the matrix as identity on first use, so a caller may change a single element and leave
// the others neutral. The pointer stays the item's and is dead after ResetPositionMatrix.
VurMatrix* VurRenderItem::GetPositionMatrixWritable()
{
    if (!mMatrix)
        mMatrix = new VurMatrix(gIdentityMatrix);
    return mMatrix;
}

VurCXForm* VurRenderItem::GetColorMatrixWritable()
{
    if (!mColour)
        mColour = new VurCXForm(&gIdentityCXForm);
    return mColour;
}

void VurRenderItem::ResetPositionMatrix()
{
    delete mMatrix;
    mMatrix = nullptr;
}

void VurRenderItem::ResetColorMatrix()
{
    delete mColour;
    mColour = nullptr;
}

// Hiding an item that the tree is not already hiding also raises kVisibilityPending; showing it
// lowers that flag again. If the tree hides it already, the pending flag is left as it was. An
// unchanged value returns early and touches no flag.
void VurRenderItem::SetIsVisible(bool visible)
{
    if (GetIsVisible() == visible)
        return;
    if (visible)
        SetFlag(kVisibilityPending, false);
    else if (!GetIsHiddenByTree())
    {
        SetFlag(kVisibilityPending, true);
        SetFlag(kHiddenByTree, false);
    }
    SetFlag(kVisible, visible);
}

void VurRenderItem::SetIsHiddenByTree(bool hidden)
{
    SetFlag(kHiddenByTree, hidden);
    // The copied mark, which a full Clone sets from a hidden source, must not outlive the hiding
    // itself.
    if (!hidden)
        SetFlag(kHiddenByTreeCopied, false);
}

void VurRenderItem::SetIsMask(bool isMask, const VurMatrix* matrix)
{
    // Matrices are compared byte by byte, so 0.0 and -0.0 count as different; that costs one more
    // copy and nothing else. Two absent matrices are equal.
    const bool sameMatrix =
        matrix ? (mMaskMatrix && std::memcmp(mMaskMatrix, matrix, sizeof(VurMatrix)) == 0) : mMaskMatrix == nullptr;
    if (GetIsMask() == isMask && sameMatrix)
        return;
    // An item that stops being a mask drops its matrix, whatever matrix was passed along.
    SetMaskMatrix(isMask ? matrix : nullptr);
    SetFlag(kIsMask, isMask);
}

// Stores a copy and reuses the existing allocation, so the caller keeps its own matrix. Null frees
// the stored one.
void VurRenderItem::SetMaskMatrix(const VurMatrix* matrix)
{
    if (!matrix)
    {
        delete mMaskMatrix;
        mMaskMatrix = nullptr;
    }
    else if (mMaskMatrix)
        *mMaskMatrix = *matrix;
    else
        mMaskMatrix = new VurMatrix(*matrix);
}

// Takes ownership of maskItem. Passing the item already held keeps it, where releasing it first
// would leave a dangling pointer; a different one replaces and deletes the old.
void VurRenderItem::SetHasMask(bool hasMask, VurRenderItem* maskItem)
{
    SetFlag(kHasMask, hasMask);
    if (maskItem != mMaskItem)
    {
        if (maskItem)
        {
            maskItem->SetFlag(kVisibilityPending, false);
            // The mask follows the item it masks: if this item is invisible or hidden by the tree,
            // the new mask item starts hidden too.
            maskItem->SetIsHiddenByTree(!GetIsVisible() || GetIsHiddenByTree());
        }
        ReleaseReference(mMaskItem);
        mMaskItem = maskItem;
    }
    // The flag may not stand without an item, so a call with true and null ends with no mask. The
    // reverse is allowed: false with an item keeps the item and leaves the flag off.
    if (!mMaskItem)
        SetFlag(kHasMask, false);
}

void VurRenderItem::Manager_SetDeletionMark(bool mark)
{
    // Marking gives up the mask item at once. Clearing the mark later does not bring it back, so
    // the mask has to be set again.
    if (mark)
    {
        ReleaseReference(mMaskItem);
        mMaskItem = nullptr;
        SetFlag(kHasMask, false);
    }
    SetFlag(kDeletionMark, mark);
}

void VurRenderItem::CopyRenderDataFrom(const VurRenderItem& other)
{
    if (other.mMatrix)
        *GetPositionMatrixWritable() = *other.mMatrix;
    else
        ResetPositionMatrix();
    if (other.mColour)
        GetColorMatrixWritable()->VurCXFormCopy(other.mColour);
    else
        ResetColorMatrix();
    mClipDepth = other.mClipDepth;
    // Writes the bit directly and not through SetIsVisible, so the pending and tree-hidden flags
    // of this item stay untouched. Its mask is not copied either.
    SetFlag(kVisible, other.GetIsVisible());
}

VurRenderItem* VurRenderItem::Clone(std::int32_t id, bool full) const
{
    // MakeSame is virtual in effect: it yields the subclass, and with it the type bits, which the
    // flag copy below leaves alone.
    VurRenderItem* copy = MakeSame(id);
    if (mMatrix)
        *copy->GetPositionMatrixWritable() = *mMatrix;
    if (mColour)
        copy->GetColorMatrixWritable()->VurCXFormCopy(mColour);
    copy->SetCreatedByScript(GetCreatedByScript());
    if (full)
    {
        copy->mSecondDepth = mSecondDepth;
        copy->mClipDepth = mClipDepth;
        // Bits listed here come from the source, all others from the new item. kHiddenByTree is
        // left out on purpose of the mask: a hidden source is recorded on the copy as
        // kHiddenByTreeCopied.
        constexpr std::uint32_t kept = kVisible | kIsMask | kHasMask | kDeletionMark | kVisibilityPending;
        copy->mFlags = (copy->mFlags & ~kept) | (mFlags & kept);
        if (GetIsHiddenByTree())
            copy->mFlags |= kHiddenByTreeCopied;
        copy->SetMaskMatrix(mMaskMatrix);
        // The source keeps its mask item: a copy that says it has a mask has
        // none until its own is set.
    }
    return copy;
}

// By default an item contributes nothing at any stage. Shapes and texts override Render and
// balance their pushes inside it, while sprites override the push and pop calls, so what is drawn
// between those takes on the sprite's transforms.
void VurRenderItem::PushRenderData(VurRenderingContext&, int, int) {}
void VurRenderItem::PushRenderDataAbsolute(VurRenderingContext&) {}
void VurRenderItem::PopRenderData(VurRenderingContext&, int, int) {}
void VurRenderItem::Render(VurRenderingContext&, int, int, VurCIH*) {}

void VurRenderItem::PushMatrices(VurRenderingContext& context)
{
    context.pushColourTransform();
    context.appendColourTransform(GetColorMatrixConst());
    context.pushVertexMatrix();
    context.appendVertexMatrix(GetPositionMatrixConst());
}

void VurRenderItem::PushMatricesAbsolute(VurRenderingContext& context)
{
    context.pushColourTransform();
    context.appendColourTransform(GetColorMatrixConst());
    context.pushVertexMatrix();
    // Placement inherited from the parents is dropped and the mask matrix used in place of the
    // item's own position. The push must come first, so that the pop restores the outer matrix.
    // Colour still accumulates as usual.
    context.setVertexMatrix(gIdentityMatrix);
    context.appendVertexMatrix(mMaskMatrix ? mMaskMatrix : &gIdentityMatrix);
}

void VurRenderItem::PopMatrices(VurRenderingContext& context)
{
    context.popColourTransform();
    context.popVertexMatrix();
}

// Finds the host's handle for a shape by the character's index in its file's handle table.
// Anything but a shape, or an index past the table's end, gives null, and DrawShape then draws
// nothing.
void* VurRenderItem::UnitOf(const VurCharacter* shape)
{
    if (!shape || !shape->file || shape->type != kCharShape)
        return nullptr;
    const auto& handles = shape->file->Resolved().handles;
    return shape->index < handles.size() ? handles[shape->index] : nullptr;
}

void VurRenderItem::DrawShape(const VurCharacter* shape, int operation, int level)
{
    void* unit = UnitOf(shape);
    if (unit && gVurFuncs.drawRenderingUnit)
        gVurFuncs.drawRenderingUnit(unit, operation, level);
}

// ---------------------------------------------------------------------------

void VurRenderItemShape::Render(VurRenderingContext& context, int operation, int level, VurCIH*)
{
    PushMatrices(context);
    DrawShape(Character(), operation, level);
    PopMatrices(context);
}

void VurRenderItemSprite::PushRenderData(VurRenderingContext& context, int, int)
{
    PushMatrices(context);
}

void VurRenderItemSprite::PushRenderDataAbsolute(VurRenderingContext& context)
{
    PushMatricesAbsolute(context);
}

void VurRenderItemSprite::PopRenderData(VurRenderingContext& context, int, int)
{
    PopMatrices(context);
}

VurRenderItem* VurRenderItemMorph::Clone(std::int32_t id, bool full) const
{
    auto* copy = static_cast<VurRenderItemMorph*>(VurRenderItem::Clone(id, full));
    copy->ratio = ratio;
    return copy;
}

// Cross-fades two shapes instead of blending outlines. With ratio 0.25 the start shape is drawn at
// alpha 191.25 and the end shape at 63.75. The current colour is edited in place, so it has to be
// sent again before each draw.
void VurRenderItemMorph::Render(VurRenderingContext& context, int operation, int level, VurCIH*)
{
    context.pushColourTransform();
    context.CurrentColour().scale.SetValuef(kVurAlpha, 255.0f * (1.0f - ratio));
    context.SendColourTransform();
    DrawShape(CharacterAt(Character(), kMorphStart), operation, level);
    context.CurrentColour().scale.SetValuef(kVurAlpha, 255.0f * ratio);
    context.SendColourTransform();
    DrawShape(CharacterAt(Character(), kMorphEnd), operation, level);
    context.popColourTransform();
}

void VurRenderItemStaticText::Render(VurRenderingContext& context, int operation, int level, VurCIH*)
{
    const VurCharacter* c = Character();
    // Leaves before anything is pushed, which keeps the context's stacks balanced.
    if (!c || !c->file)
        return;
    const VurFile& file = *c->file;
    PushMatrices(context);
    VurMatrix own;
    own.a = file.F32(c->at + kStaticMatrix);
    own.b = file.F32(c->at + kStaticMatrix + 4);
    own.c = file.F32(c->at + kStaticMatrix + 8);
    own.d = file.F32(c->at + kStaticMatrix + 12);
    own.tx = file.F32(c->at + kStaticMatrix + 16);
    own.ty = file.F32(c->at + kStaticMatrix + 20);
    // The text record has a matrix of its own, applied inside the item's position, hence a second
    // push and a separate pop at the end.
    context.pushVertexMatrix();
    context.appendVertexMatrix(&own);

    const std::int32_t runs = file.S32(c->at + kStaticRunCount);
    const std::uint32_t first = file.U32(c->at + kStaticRuns);
    // Starting values far from ordinary positions, so that the first run counts as a new position.
    float previousX = -100000000.0f;
    float previousY = -100000000.0f;
    float pen = 0.0f;
    for (std::int32_t r = 0; r < runs; ++r)
    {
        const std::uint32_t run = first + static_cast<std::uint32_t>(r) * kRunSize;
        // The record keeps red, green, blue, alpha; the transform alpha first.
        VurFloatArrayCXForm record;
        for (int part = 0; part < 2; ++part)
        {
            float* out = part == 0 ? record.scale : record.translate;
            // Scale and translate are four floats each, so the second part starts 16 bytes after
            // the first.
            const std::uint32_t at = run + kRunCxform + static_cast<std::uint32_t>(part) * 16;
            out[kVurAlpha] = file.F32(at + 12);
            out[kVurRed] = file.F32(at);
            out[kVurGreen] = file.F32(at + 4);
            out[kVurBlue] = file.F32(at + 8);
        }
        VurCXForm colour;
        colour.VurFloatArrayCXFormCopy(&record);
        context.pushColourTransform();
        context.appendColourTransform(&colour);

        const float x = file.F32(run + kRunX);
        const float y = file.F32(run + kRunY);
        // Runs that share a start position continue one line: the pen carries on where the
        // previous run ended, for instance when only the colour changes. A new position starts
        // again from its own x.
        if (x != previousX || y != previousY)
            pen = 0.0f;
        previousX = x;
        previousY = y;
        const float height = file.F32(run + kRunScale);
        const VurCharacter* font = file.Character(file.S32(run + kRunFont));
        const std::int32_t glyphs = file.S32(run + kRunGlyphCount);
        const std::uint32_t entries = file.U32(run + kRunGlyphs);
        for (std::int32_t g = 0; g < glyphs; ++g)
        {
            // One word packs a signed glyph number above a signed advance. For 0x000500F0 the
            // glyph is 5 and the advance 240, which moves the pen by 240 / 20 = 12.
            const std::uint32_t word = file.U32(entries + static_cast<std::uint32_t>(g) * kGlyphEntrySize);
            const auto glyph = static_cast<std::int16_t>(word >> 16);
            const auto advance = static_cast<std::int16_t>(word & 0xffffu);
            VurMatrix place;
            place.a = height;
            place.d = height;
            place.tx = x + pen;
            place.ty = y;
            context.pushVertexMatrix();
            context.appendVertexMatrix(&place);
            // A missing font or a glyph number out of range skips the drawing but still advances
            // the pen, so the glyphs after it keep their places.
            if (font && font->file && glyph >= 0 && glyph < font->file->S32(font->at + kFontGlyphCount))
            {
                const std::uint32_t table = font->file->U32(font->at + kFontGlyphs);
                const std::int32_t shape = font->file->S32(table + static_cast<std::uint32_t>(glyph) * 4);
                // Shape numbers belong to the font's file, which need not be the text's, so they
                // are looked up there.
                DrawShape(font->file->Character(shape), operation, level);
            }
            context.popVertexMatrix();
            pen += static_cast<float>(advance) / 20.0f;
        }
        context.popColourTransform();
    }
    context.popVertexMatrix();
    PopMatrices(context);
}

// ---------------------------------------------------------------------------

VurRenderItemDynamicText::VurRenderItemDynamicText(const VurCharacter* c, std::int32_t id)
    : VurRenderItem(kVurItemDynamicText, c, id)
{
    if (!c || !c->file)
        return;
    const VurFile& file = *c->file;
    box = {file.F32(c->at + kTextBounds), file.F32(c->at + kTextBounds + 4), file.F32(c->at + kTextBounds + 8),
           file.F32(c->at + kTextBounds + 12)};
    fontId = file.S32(c->at + kTextFont);
    alignment = file.S32(c->at + kTextAlign);
    textColour = file.U32(c->at + kTextColour);
    fontSize = file.F32(c->at + kTextFontSize);
}

VurRenderItem* VurRenderItemDynamicText::MakeSame(std::int32_t id) const
{
    return new VurRenderItemDynamicText(Character(), id);
}

// The cast relies on MakeSame returning this class. Text state, laid-out sizes, length, highest
// scroll, mZID and format are not carried over; CopyFromField supplies them.
VurRenderItem* VurRenderItemDynamicText::Clone(std::int32_t id, bool full) const
{
    auto* copy = static_cast<VurRenderItemDynamicText*>(VurRenderItem::Clone(id, full));
    copy->text = text;
    copy->variable = variable;
    copy->textColour = textColour;
    copy->scroll = scroll;
    copy->backgroundColour = backgroundColour;
    copy->drawsBackground = drawsBackground;
    copy->alignment = alignment;
    copy->borderColour = borderColour;
    copy->drawsBorder = drawsBorder;
    copy->mouseWheel = mouseWheel;
    copy->boxAlignment = boxAlignment;
    copy->wordWrap = wordWrap;
    copy->multiline = multiline;
    copy->box = box;
    copy->fontSize = fontSize;
    copy->fontId = fontId;
    return copy;
}

void VurRenderItemDynamicText::CopyFromField(const VurCharacterTextInst& field)
{
    text = field.text;
    variable = field.variable;
    textColour = field.textColour;
    scroll = field.scroll;
    backgroundColour = field.backgroundColour;
    drawsBackground = field.drawsBackground;
    alignment = field.alignment;
    borderColour = field.borderColour;
    drawsBorder = field.drawsBorder;
    mouseWheel = field.mouseWheel;
    boxAlignment = field.boxAlignment;
    wordWrap = field.wordWrap;
    multiline = field.multiline;
    box = field.box;
    fontSize = field.fontSize;
    fontId = field.fontId;
    stateFlags = field.state;
    laidOutWidth = field.textWidth;
    laidOutHeight = field.textHeight;
    length = field.length;
    highestScroll = field.maxScroll;
    mZID = field.GetZID();
    mFormat = field.GetTextFormatConst();
}

void VurRenderItemDynamicText::Render(VurRenderingContext& context, int operation, int, VurCIH* holder)
{
    if (holder && holder->IsDynamicTextInst())
    {
        // Must run before the copy, which reads the field's mZID. Without a text holder the values
        // copied last are drawn.
        VurCIH::EnsureStringAllocated(holder, holder->Parent());
        CopyFromField(*holder->GetDynamicTextInst());
    }
    // Nothing to show, so it returns before any push.
    if (!mZID || mZID == sEmptyAssetString)
        return;
    PushMatrices(context);
    if (gVurFuncs.drawStringEor)
        gVurFuncs.drawStringEor(mZID, operation);
    PopMatrices(context);
}

// ---------------------------------------------------------------------------

VurRenderItem* VurRenderItemCustomControl::MakeSame(std::int32_t id) const
{
    auto* copy = new VurRenderItemCustomControl(Character(), id);
    copy->first = first;
    copy->second = second;
    copy->third = third;
    return copy;
}
