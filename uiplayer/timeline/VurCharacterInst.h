// What a holder carries: one character instance of a class by character
// type, with the render data of its place (character, matrix, colour
// transform, depth, flags) kept in the instance itself until the render tree
// takes it over with one copy a tick.
#pragma once

#include "uiplayer/timeline/VurDisplayList.h"
#include "uiplayer/value/QZStringC.h"

#include <cstdint>
#include <memory>

class VurCIH;
class VurFile;
class VurNativeHash;
class VurRenderItem;

// The render side's release of the item an instance owns, filled when the
// render side starts; the instance code never looks inside an item.
extern void (*gpVurReleaseRenderItem)(VurRenderItem* item);

// One entry of a movie's character table: the record lies in `file`'s image.
struct VurCharacter
{
    VurFile* file = nullptr;
    std::uint32_t index = 0;
    std::uint32_t type = 0;
    std::uint32_t at = 0; // the record's offset in the image
};

struct VurRenderData
{
    static constexpr std::uint32_t kVisible = 0x80000000u;
    static constexpr std::uint32_t kIsMask = 0x40000000u;
    static constexpr std::uint32_t kHasMask = 0x20000000u;
    static constexpr std::uint32_t kCreatedDynamic = 0x08000000u;

    const VurCharacter* character = nullptr;
    VurMatrix matrix;
    VurCXForm cxform = VurIdentityCXForm();
    std::int16_t depth = 0;
    std::uint32_t flags = kVisible;
    std::int32_t clipDepth = 0; // a timeline mask's top depth, 0 for none
    float ratio = 0.0f;
    VurMatrix maskMatrix;         // the masked clip's ancestors, for a mask
    VurCIH* maskedItem = nullptr; // the mask of a clip with has-mask (not counted)
};

// Character types the instances tell apart (the top bits of the type word).
enum VurInstKind : std::uint32_t
{
    kInstShape = 1,
    kInstDynamicText = 2,
    kInstButton = 4,
    kInstSprite = 5,
    kInstMorph = 8,
    kInstAnimation = 9,
    kInstStaticText = 10,
    kInstLevel = 15,
    kInstCustomSprite = 16,
};

class VurCharacterInst
{
public:
    explicit VurCharacterInst(std::uint32_t kind, const VurCharacter* character);
    virtual ~VurCharacterInst();
    VurCharacterInst(const VurCharacterInst&) = delete;
    VurCharacterInst& operator=(const VurCharacterInst&) = delete;

    // The instance of a character's class; a level placeholder for none,
    // null for a type that is never placed (a font, an image).
    static VurCharacterInst* CreateCharacterInst(const VurCharacter* character);

    std::uint32_t Kind() const { return mKind; }
    const VurCharacter* Character() const { return mRender.character; }
    void SetCharacter(const VurCharacter* character) { mRender.character = character; }
    VurRenderData& GetRenderItemWritable() { return mRender; }
    const VurRenderData& RenderItem() const { return mRender; }
    void SetClipDepth(std::int32_t depth) { mRender.clipDepth = depth; }
    // The drawable side the render tree keeps for this instance, null until
    // it is first drawn; it goes with the instance.
    VurRenderItem* GetRenderItem() const { return mItem; }
    void SetRenderItem(VurRenderItem* item);
    void CopyRenderDataFrom(const VurCharacterInst& other);
    // Also takes the other's member table.
    void MoveRenderDataFrom(VurCharacterInst& other);

    // Null until something asks with create.
    VurNativeHash* NativeHash(bool create = false);
    void DestroyNativeHash();
    virtual void DestroyGCPointers();
    void RegisterReferences(VurValue* owner);

protected:
    std::uint32_t mKind;
    VurRenderData mRender;
    VurNativeHash* mHash = nullptr;
    VurRenderItem* mItem = nullptr;
};

class VurCharacterLevelInst : public VurCharacterInst
{
public:
    VurCharacterLevelInst() : VurCharacterInst(kInstLevel, nullptr) {}
};

class VurCharacterShapeInst : public VurCharacterInst
{
public:
    explicit VurCharacterShapeInst(const VurCharacter* c) : VurCharacterInst(kInstShape, c) {}
};

class VurCharacterStaticTextInst : public VurCharacterInst
{
public:
    explicit VurCharacterStaticTextInst(const VurCharacter* c) : VurCharacterInst(kInstStaticText, c) {}
};

class VurCharacterMorphInst : public VurCharacterInst
{
public:
    explicit VurCharacterMorphInst(const VurCharacter* c) : VurCharacterInst(kInstMorph, c) {}
};

class VurCharacterTextInst : public VurCharacterInst
{
public:
    static constexpr std::uint32_t kLaidOut = 1;
    static constexpr std::uint32_t kChanged = 2;
    static constexpr std::uint32_t kBound = 4;

    explicit VurCharacterTextInst(const VurCharacter* c) : VurCharacterInst(kInstDynamicText, c) {}

    // Binds the text to its variable in the nearest clip from parent up,
    // creating the variable with the initial text when it is not there.
    void SetText(VurCIH* parent);
    // The same reading each update, without creating the variable.
    void UpdateText(VurCIH* parent);

    QZStringC text;
    QZStringC variable;
    QZStringC initial;
    std::uint32_t state = 0;
    std::uint32_t alignment = 0;
    std::uint32_t boxAlignment = 3;
    bool multiline = false;
    bool wordWrap = false;

private:
    bool ReadVariable(VurCIH* parent, QZStringC& out, bool create);
};

class VurCharacterSpriteInstBase : public VurCharacterInst
{
public:
    static constexpr std::uint32_t kPlaying = 0x40;
    static constexpr std::uint32_t kNotStarted = 0x80;

    VurCharacterSpriteInstBase(std::uint32_t kind, const VurCharacter* c);
    ~VurCharacterSpriteInstBase() override;
    void DestroyGCPointers() override;

    // The movie the sprite plays: its own record's frames.
    std::int32_t FrameCount() const;

    std::int32_t currentFrame = -1;
    std::uint32_t flags = kNotStarted | kPlaying;
    // The placing control's clip actions: an offset in `clipFile`'s image.
    const VurFile* clipFile = nullptr;
    std::uint32_t clipActions = 0;
    VurDisplayList displayList;
    std::int32_t actionGuard = 0;
    std::int32_t lastQueuedFrame = -1;

    std::uint32_t ClipEventMask() const { return flags >> 8; }
    void AddClipEvents(std::uint32_t events) { flags |= events << 8; }
};

class VurCharacterSpriteInst : public VurCharacterSpriteInstBase
{
public:
    explicit VurCharacterSpriteInst(const VurCharacter* c) : VurCharacterSpriteInstBase(kInstSprite, c) {}
};

// The root movie of a file put into a clip.
class VurCharacterAnimationInst : public VurCharacterSpriteInstBase
{
public:
    VurCharacterAnimationInst(const VurCharacter* c, std::shared_ptr<VurFile> file);
    ~VurCharacterAnimationInst() override;
    int GetSwfVersion() const;
    VurFile* File() const { return mFile.get(); }

    std::int32_t frameTime = 0; // ms not yet turned into frames

private:
    std::shared_ptr<VurFile> mFile;
};

// The prototype new clips get as "__proto__"; null until the built-in
// movie-clip class exists.
extern VurValue* gpMovieClipPrototype;
