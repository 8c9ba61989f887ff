// The drawable side of a character instance: its place and colour, its mask
// data, its visibility flags and its kind. Each kind draws itself through the
// host: shapes and glyphs as rendering units, dynamic texts as laid-out
// strings, custom controls through the host's custom-control entry; sprites
// and root movies only push and pop the place of their children.
#pragma once

#include "uiplayer/render/VurRenderingContext.h"
#include "uiplayer/timeline/VurCharacterInst.h"
#include "uiplayer/value/QZStringC.h"

#include <cstdint>

class VurCIH;
struct VurCharacter;
struct TextFormat;

enum VurRenderItemType : std::uint32_t
{
    kVurItemShape = 1,
    kVurItemDynamicText = 2,
    kVurItemSprite = 5,
    kVurItemMorph = 8,
    kVurItemAnimation = 9,
    kVurItemStaticText = 10,
    kVurItemLevel = 15,
    kVurItemCustomControl = 16,
};

// 1 adds to the mask, -1 takes away from it, 0 draws.
enum VurMaskRenderOperation : int
{
    kVurMaskRemove = -1,
    kVurDraw = 0,
    kVurMaskAdd = 1,
};

class VurRenderItem
{
public:
    static constexpr std::uint32_t kVisible = 1u << 31;
    static constexpr std::uint32_t kIsMask = 1u << 30;
    static constexpr std::uint32_t kHasMask = 1u << 29;
    static constexpr std::uint32_t kDeletionMark = 1u << 28;
    static constexpr std::uint32_t kCreatedByScript = 1u << 27;
    static constexpr std::uint32_t kHiddenByTree = 1u << 26;
    static constexpr std::uint32_t kHiddenByTreeCopied = 1u << 25;
    static constexpr std::uint32_t kVisibilityPending = 1u << 24;
    static constexpr int kTypeShift = 18;
    static constexpr std::uint32_t kTypeMask = 0x3fu << kTypeShift;

    // The kind for a character's type (shape, dynamic text, sprite, morph,
    // root movie, static text); a level item for none; null for a type that
    // is never drawn.
    static VurRenderItem* Manager_CreateItem(const VurCharacter* character, std::int32_t id);
    // Destroys the item; null is ignored.
    static void ReleaseReference(VurRenderItem* item);
    // Items alive now.
    static int sItemsAllocated;

    virtual ~VurRenderItem();
    VurRenderItem(const VurRenderItem&) = delete;
    VurRenderItem& operator=(const VurRenderItem&) = delete;

    // A new item of this kind with this one's place and colour; with full
    // also its mask, clip and visibility state. The mask item stays here.
    virtual VurRenderItem* Clone(std::int32_t id, bool full) const;
    virtual void PushRenderData(VurRenderingContext& context, int operation, int level);
    virtual void PushRenderDataAbsolute(VurRenderingContext& context);
    virtual void PopRenderData(VurRenderingContext& context, int operation, int level);
    virtual void Render(VurRenderingContext& context, int operation, int level, VurCIH* holder);
    virtual void CopyRenderDataFrom(const VurRenderItem& other);

    std::uint32_t Type() const { return (mFlags & kTypeMask) >> kTypeShift; }
    const VurCharacter* Character() const { return mCharacter; }
    void SetCharacter(const VurCharacter* character) { mCharacter = character; }
    std::int32_t Id() const { return mId; }
    std::uint32_t Flags() const { return mFlags; }

    const VurMatrix* GetPositionMatrixConst() const { return mMatrix ? mMatrix : &gIdentityMatrix; }
    const VurCXForm* GetColorMatrixConst() const { return mColour ? mColour : &gIdentityCXForm; }
    VurMatrix* GetPositionMatrixWritable();
    VurCXForm* GetColorMatrixWritable();
    // Back to the shared identity, freeing the copy.
    void ResetPositionMatrix();
    void ResetColorMatrix();
    bool OwnsPositionMatrix() const { return mMatrix != nullptr; }
    bool OwnsColorMatrix() const { return mColour != nullptr; }

    bool GetIsVisible() const { return (mFlags & kVisible) != 0; }
    void SetIsVisible(bool visible);
    bool GetIsHiddenByTree() const { return (mFlags & (kHiddenByTree | kHiddenByTreeCopied)) != 0; }
    void SetIsHiddenByTree(bool hidden);
    bool GetVisibilityPending() const { return (mFlags & kVisibilityPending) != 0; }
    bool GetIsMask() const { return (mFlags & kIsMask) != 0; }
    void SetIsMask(bool isMask, const VurMatrix* matrix);
    const VurMatrix* GetMaskMatrix() const { return mMaskMatrix; }
    void SetMaskMatrix(const VurMatrix* matrix);
    bool GetHasMask() const { return (mFlags & kHasMask) != 0; }
    VurRenderItem* GetMaskItem() const { return mMaskItem; }
    // Takes the mask item (destroying the one held before).
    void SetHasMask(bool hasMask, VurRenderItem* maskItem);
    bool GetDeletionMark() const { return (mFlags & kDeletionMark) != 0; }
    void Manager_SetDeletionMark(bool mark);
    bool GetCreatedByScript() const { return (mFlags & kCreatedByScript) != 0; }
    void SetCreatedByScript(bool on) { SetFlag(kCreatedByScript, on); }

    // -1: no clipping layer; else the highest sibling depth it clips.
    std::int16_t GetClipDepth() const { return mClipDepth; }
    void SetClipDepth(std::int16_t depth) { mClipDepth = depth; }
    std::int16_t GetSecondDepth() const { return mSecondDepth; }
    void SetSecondDepth(std::int16_t depth) { mSecondDepth = depth; }

    // The place and colour of a sprite pushed (colour first) and popped.
    void PushMatrices(VurRenderingContext& context);
    // As a mask at its own place: the mask matrix instead of the position.
    void PushMatricesAbsolute(VurRenderingContext& context);
    void PopMatrices(VurRenderingContext& context);

protected:
    VurRenderItem(VurRenderItemType type, const VurCharacter* character, std::int32_t id);
    // A bare item of the same kind, for Clone to fill.
    virtual VurRenderItem* MakeSame(std::int32_t id) const = 0;
    void SetFlag(std::uint32_t bit, bool on) { mFlags = on ? mFlags | bit : mFlags & ~bit; }
    // The rendering unit the host made for a shape character.
    static void* UnitOf(const VurCharacter* shape);
    static void DrawShape(const VurCharacter* shape, int operation, int level);

private:
    const VurCharacter* mCharacter;
    VurMatrix* mMatrix = nullptr;
    VurCXForm* mColour = nullptr;
    VurMatrix* mMaskMatrix = nullptr;
    std::int16_t mSecondDepth = -1;
    std::int16_t mClipDepth = -1;
    std::uint32_t mFlags;
    VurRenderItem* mMaskItem = nullptr;
    std::int32_t mId;
};

class VurRenderItemShape : public VurRenderItem
{
public:
    VurRenderItemShape(const VurCharacter* c, std::int32_t id) : VurRenderItem(kVurItemShape, c, id) {}
    void Render(VurRenderingContext& context, int operation, int level, VurCIH* holder) override;

protected:
    VurRenderItem* MakeSame(std::int32_t id) const override { return new VurRenderItemShape(Character(), id); }
};

class VurRenderItemLevel : public VurRenderItem
{
public:
    explicit VurRenderItemLevel(std::int32_t id) : VurRenderItem(kVurItemLevel, nullptr, id) {}

protected:
    VurRenderItem* MakeSame(std::int32_t id) const override { return new VurRenderItemLevel(id); }
};

class VurRenderItemSprite : public VurRenderItem
{
public:
    VurRenderItemSprite(const VurCharacter* c, std::int32_t id) : VurRenderItemSprite(kVurItemSprite, c, id) {}
    void PushRenderData(VurRenderingContext& context, int operation, int level) override;
    void PushRenderDataAbsolute(VurRenderingContext& context) override;
    void PopRenderData(VurRenderingContext& context, int operation, int level) override;

protected:
    VurRenderItemSprite(VurRenderItemType type, const VurCharacter* c, std::int32_t id) : VurRenderItem(type, c, id) {}
    VurRenderItem* MakeSame(std::int32_t id) const override { return new VurRenderItemSprite(Character(), id); }
};

class VurRenderItemAnimation : public VurRenderItemSprite
{
public:
    VurRenderItemAnimation(const VurCharacter* c, std::int32_t id) : VurRenderItemSprite(kVurItemAnimation, c, id) {}

protected:
    VurRenderItem* MakeSame(std::int32_t id) const override { return new VurRenderItemAnimation(Character(), id); }
};

class VurRenderItemMorph : public VurRenderItem
{
public:
    VurRenderItemMorph(const VurCharacter* c, std::int32_t id) : VurRenderItem(kVurItemMorph, c, id) {}
    // Cross-fades the start shape out and the end shape in by the ratio;
    // the morph's own place and colour are not applied.
    void Render(VurRenderingContext& context, int operation, int level, VurCIH* holder) override;
    VurRenderItem* Clone(std::int32_t id, bool full) const override;

    float ratio = 0.0f;

protected:
    VurRenderItem* MakeSame(std::int32_t id) const override { return new VurRenderItemMorph(Character(), id); }
};

class VurRenderItemStaticText : public VurRenderItem
{
public:
    VurRenderItemStaticText(const VurCharacter* c, std::int32_t id) : VurRenderItem(kVurItemStaticText, c, id) {}
    // Each run's glyphs at its pen, in its colour.
    void Render(VurRenderingContext& context, int operation, int level, VurCIH* holder) override;

protected:
    VurRenderItem* MakeSame(std::int32_t id) const override { return new VurRenderItemStaticText(Character(), id); }
};

// What a dynamic text field draws: a copy of the field's settings and of its
// last layout, taken each draw. The laid-out handle is the field's: the item
// never hands it back.
class VurRenderItemDynamicText : public VurRenderItem
{
public:
    // The colours, box, font size, font and alignment of the character.
    VurRenderItemDynamicText(const VurCharacter* c, std::int32_t id);
    VurRenderItem* Clone(std::int32_t id, bool full) const override;
    // The holder's field is laid out first when its layout is stale; an
    // empty text draws nothing.
    void Render(VurRenderingContext& context, int operation, int level, VurCIH* holder) override;
    // Takes the field's settings, layout and handle.
    void CopyFromField(const VurCharacterTextInst& field);

    void* GetZID() const { return mZID; }
    const TextFormat* GetTextFormatConst() const { return mFormat; }

    QZStringC text;
    QZStringC variable;
    std::uint32_t textColour = 0;
    std::uint32_t scroll = 1;
    std::uint32_t backgroundColour = 0xffffff; // 24 bits
    bool drawsBackground = false;
    std::int32_t alignment = 0;
    std::uint32_t borderColour = 0; // 24 bits
    bool drawsBorder = false;
    bool mouseWheel = false;
    std::int32_t boxAlignment = 3;
    bool wordWrap = false;
    bool multiline = false;
    VurRect box{0.0f, 0.0f, 0.0f, 0.0f};
    float fontSize = 0.0f;
    std::int32_t fontId = -1;
    std::uint32_t stateFlags = 0;
    // The measures of the last layout.
    float laidOutWidth = 0.0f;
    float laidOutHeight = 0.0f;
    float length = 0.0f;
    std::uint32_t highestScroll = 1;

protected:
    VurRenderItem* MakeSame(std::int32_t id) const override;

private:
    void* mZID = nullptr;
    const TextFormat* mFormat = nullptr;
};

// Handed to the host's custom-control entry.
struct VurCustomControlRenderParams
{
    const char* first = nullptr;
    const char* second = nullptr;
    // The rendering unit of the first child's shape, null for another kind.
    void* childUnit = nullptr;
    const char* third = nullptr;
    int operation = 0;
    int level = 0;
};

class VurRenderItemCustomControl : public VurRenderItemSprite
{
public:
    VurRenderItemCustomControl(const VurCharacter* c, std::int32_t id)
        : VurRenderItemSprite(kVurItemCustomControl, c, id)
    {
    }
    // Placed at its own place and its first child's; its children are not
    // walked.
    void Render(VurRenderingContext& context, int operation, int level, VurCIH* holder) override;

    QZStringC first;
    QZStringC second;
    QZStringC third;

protected:
    VurRenderItem* MakeSame(std::int32_t id) const override;
};
