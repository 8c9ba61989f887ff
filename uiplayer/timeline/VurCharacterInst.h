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
    // The movie a shared template record stands in for (its fonts and
    // library), null when the record is the file's own.
    VurFile* owner = nullptr;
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
    const VurCharacter* GetCharacterConst() const { return mRender.character; }
    // The character's type bits (0 for an empty instance).
    std::uint32_t GetCharacterType() const { return mRender.character ? mRender.character->type : 0; }
    std::int16_t GetDepth() const { return mRender.depth; }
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

struct TextFormat;

// The laid-out handle every empty dynamic text shares: it draws nothing and
// is never handed back to the host.
extern void* const sEmptyAssetString;

// A dynamic text field: its text and the variable it shows, its colours,
// box and settings, and the results of its last layout, which the host
// makes (the player never measures text). Changes only mark the field;
// the next read of a size or the next draw lays it out once.
class VurCharacterTextInst : public VurCharacterInst
{
public:
    // State flags, as the host's layout request carries them.
    static constexpr std::uint32_t kLaidOut = 0x1;
    static constexpr std::uint32_t kCreatedDynamic = 0x2;
    static constexpr std::uint32_t kPending = 0x4;
    static constexpr std::uint32_t kAutoSizeOn = 0x8;
    static constexpr std::uint32_t kAutoSizeChanged = 0x10;
    static constexpr std::uint32_t kBackgroundChanged = 0x20;
    static constexpr std::uint32_t kBackgroundColourChanged = 0x40;
    static constexpr std::uint32_t kBorderChanged = 0x80;
    static constexpr std::uint32_t kBorderColourChanged = 0x100;
    static constexpr std::uint32_t kTextChanged = 0x200;
    static constexpr std::uint32_t kTextColourChanged = 0x400;
    static constexpr std::uint32_t kWordWrapChanged = 0x1000;
    static constexpr std::uint32_t kHeightChanged = 0x2000;
    static constexpr std::uint32_t kWidthChanged = 0x4000;
    static constexpr std::uint32_t kFormatChanged = 0x10000;
    static constexpr std::uint32_t kFormatAlignChanged = 0x20000;

    // Alignment and autoSize settings.
    static constexpr std::int32_t kLeft = 0;
    static constexpr std::int32_t kRight = 1;
    static constexpr std::int32_t kCentre = 2;
    static constexpr std::int32_t kNone = 3;

    // The character's box, colour, font, size and settings.
    explicit VurCharacterTextInst(const VurCharacter* c);
    // Hands the laid-out text back to the host.
    ~VurCharacterTextInst() override;

    // Binds the text to its variable in the nearest clip from parent up,
    // creating the variable with the initial text when it is not there.
    void SetText(VurCIH* parent);
    // The same reading each update, without creating the variable; a new
    // text marks the field.
    void UpdateText(VurCIH* parent);

    // Marks the layout stale with the bits of what changed.
    void Change(std::uint32_t bits) { state = (state & ~kLaidOut) | bits; }
    void SetTextValue(const QZStringC& value);
    const QZStringC& GetTextValueConst() const { return text; }
    void SetVarValue(const QZStringC& value) { variable = value; }
    const QZStringC& GetVarValueConst() const { return variable; }
    void SetAlignment(std::int32_t value) { alignment = value; }
    void SetBoxAlignment(std::int32_t value) { boxAlignment = value; }
    void SetMultiline(bool on) { multiline = on; }
    void SetWordWrap(bool on) { wordWrap = on; }
    std::uint32_t GetStateFlags() const { return state; }
    void SetStateFlags(std::uint32_t bits) { state |= bits; }
    void ClearStateFlags(std::uint32_t bits) { state &= ~bits; }

    // The laid-out text: null for none, `sEmptyAssetString` for an empty
    // text. A real handle replaced goes back to the host first.
    void* GetZID() const { return mZID; }
    void SetZID(void* handle);
    const TextFormat* GetTextFormatConst() const { return mFormat; }
    TextFormat* GetTextFormatWritable() { return mFormat; }
    // Takes the format (destroying the one held before).
    void SetTextFormat(TextFormat* format);

    QZStringC text;
    QZStringC variable;
    QZStringC initial;
    std::uint32_t state = kPending;
    std::uint32_t textColour = 0xff000000u;    // ARGB
    std::uint32_t backgroundColour = 0xffffff; // RGB
    bool drawsBackground = false;
    std::int32_t alignment = kLeft;
    std::uint32_t borderColour = 0; // RGB
    bool drawsBorder = false;
    bool mouseWheel = false;
    std::int32_t boxAlignment = kNone; // autoSize
    bool wordWrap = false;
    bool multiline = false;
    VurRect box{0.0f, 0.0f, 0.0f, 0.0f};
    float fontSize = 0.0f;
    std::int32_t fontId = -1;
    std::uint32_t scroll = 1;
    // The measures of the last layout.
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    float length = 0.0f;
    std::uint32_t maxScroll = 1;

private:
    bool ReadVariable(VurCIH* parent, QZStringC& out, bool create);

    void* mZID = nullptr;
    TextFormat* mFormat = nullptr;
};

class VurCharacterSpriteInstBase : public VurCharacterInst
{
public:
    static constexpr std::uint32_t kPlaying = 0x40;
    static constexpr std::uint32_t kNotStarted = 0x80;
    // Whether the host draws the sprite: decided once, on its first tick.
    static constexpr std::uint32_t kCustomShift = 4;
    static constexpr std::uint32_t kCustomMask = 0x30;
    enum CustomState : std::uint32_t
    {
        kCustomUnknown = 0,
        kCustomControl = 1,
        kOrdinarySprite = 2,
    };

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

    std::uint32_t GetCustomState() const { return (flags & kCustomMask) >> kCustomShift; }
    void SetCustomState(std::uint32_t state) { flags = (flags & ~kCustomMask) | (state << kCustomShift); }
    bool IsCustomControl() const { return GetCustomState() == kCustomControl; }
    // What the host's custom-control entry is handed: the "_type" member,
    // the clip's "_target" path and its "_" members URL-encoded.
    QZStringC customType;
    QZStringC customTarget;
    QZStringC customProperties;

    // Made by script (attached, duplicated or created) rather than placed
    // by a timeline.
    bool GetCreatedDynamic() const { return (mRender.flags & VurRenderData::kCreatedDynamic) != 0; }
    void SetCreatedDynamic(bool on)
    {
        mRender.flags =
            on ? mRender.flags | VurRenderData::kCreatedDynamic : mRender.flags & ~VurRenderData::kCreatedDynamic;
    }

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
