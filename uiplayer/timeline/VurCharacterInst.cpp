/*
 * Builds the instance that matches a character's type and manages what it owns: a render item, a
 * member table and, for text, a laid-out handle and a format. Owned pointers are replaced through
 * setters that give up the old one first, and the destructors reuse those setters with null.
 * Sprites add a display list that has to be emptied before the rest of the instance goes. Text
 * fields copy their settings out of the file's record once, then follow a script variable through
 * SetText and UpdateText, which share ReadVariable.
 */
#include "uiplayer/timeline/VurCharacterInst.h"

#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/builtin/TextFormat.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"
#include "uiplayer/value/VurString.h"

VurValue* gpMovieClipPrototype = nullptr;

namespace
{
// Only the address matters: it is distinct from null and from any handle the host makes, so SetZID
// can recognise it.
char sEmptyAssetMarker;
}
void* const sEmptyAssetString = &sEmptyAssetMarker;
void (*gpVurReleaseRenderItem)(VurRenderItem* item) = nullptr;

// The product applies b first, then a. With a scaling by 2 and moving x by 10, and b moving x by
// 5, tx is 2 * 5 + 0 + 10 = 20.
VurMatrix VurMultMatrix(const VurMatrix& a, const VurMatrix& b)
{
    VurMatrix m;
    m.a = a.a * b.a + a.c * b.b;
    m.b = a.b * b.a + a.d * b.b;
    m.c = a.a * b.c + a.c * b.d;
    m.d = a.b * b.c + a.d * b.d;
    m.tx = a.a * b.tx + a.c * b.ty + a.tx;
    m.ty = a.b * b.tx + a.d * b.ty + a.ty;
    return m;
}

VurCXForm VurIdentityCXForm()
{
    return VurCXForm(&gIdentityCXForm);
}

VurCXForm VurUnpackCXForm(std::uint32_t multiply, std::uint32_t add)
{
    const VurUint32CXForm packed{multiply, add};
    VurCXForm out;
    out.VurUint32CXFormCopy(&packed);
    return out;
}

VurCharacterInst::VurCharacterInst(std::uint32_t kind, const VurCharacter* character) : mKind(kind)
{
    mRender.character = character;
}

VurCharacterInst::~VurCharacterInst()
{
    SetRenderItem(nullptr);
    DestroyNativeHash();
}

void VurCharacterInst::SetRenderItem(VurRenderItem* item)
{
    // Setting the item already held releases nothing, so it stays usable.
    if (mItem && mItem != item && gpVurReleaseRenderItem)
        gpVurReleaseRenderItem(mItem);
    mItem = item;
}

VurCharacterInst* VurCharacterInst::CreateCharacterInst(const VurCharacter* character)
{
    if (!character)
        return new VurCharacterLevelInst();
    switch (character->type)
    {
    case vurformat::kCharShape:
        return new VurCharacterShapeInst(character);
    case vurformat::kCharDynamicText:
        return new VurCharacterTextInst(character);
    case vurformat::kCharSprite:
        return new VurCharacterSpriteInst(character);
    case vurformat::kCharMorph:
        return new VurCharacterMorphInst(character);
    case vurformat::kCharStaticText:
        return new VurCharacterStaticTextInst(character);
    default:
        // Callers must expect null here. A file's root movie instance is not made by this switch
        // either, since its constructor also takes a shared file.
        return nullptr;
    }
}

void VurCharacterInst::CopyRenderDataFrom(const VurCharacterInst& other)
{
    // Matrix, colour, depth, flags and mask data come from the other instance, but this one goes
    // on showing its own character.
    const VurCharacter* character = mRender.character;
    mRender = other.mRender;
    mRender.character = character;
}

void VurCharacterInst::MoveRenderDataFrom(VurCharacterInst& other)
{
    CopyRenderDataFrom(other);
    // The table held so far is destroyed before its pointer is overwritten, and the other's
    // pointer is cleared so that only one instance deletes the table.
    DestroyNativeHash();
    mHash = other.mHash;
    other.mHash = nullptr;
}

VurNativeHash* VurCharacterInst::NativeHash(bool create)
{
    if (!mHash && create)
        mHash = new VurNativeHash(8);
    return mHash;
}

void VurCharacterInst::DestroyNativeHash()
{
    if (!mHash)
        return;
    mHash->DestroyGCPointers();
    delete mHash;
    mHash = nullptr;
}

void VurCharacterInst::DestroyGCPointers()
{
    // The table itself stays allocated, unlike in DestroyNativeHash.
    if (mHash)
        mHash->DestroyGCPointers();
}

void VurCharacterInst::RegisterReferences(VurValue* owner)
{
    if (mHash)
        mHash->RegisterReferences(owner);
}

// ---------------------------------------------------------------------------

VurCharacterSpriteInstBase::VurCharacterSpriteInstBase(std::uint32_t kind, const VurCharacter* c)
    : VurCharacterInst(kind, c)
{
    // The table comes from the plain pool: without memory the sprite has none.
    VurNativeHash* hash = NativeHash(true);
    if (hash && gpMovieClipPrototype)
        hash->Set__Proto__(gpMovieClipPrototype);
}

VurCharacterSpriteInstBase::~VurCharacterSpriteInstBase()
{
    // The base destructor deletes the member table after this body, so the list is emptied while
    // the table still exists. PreDestroy can already have run from DestroyGCPointers or a derived
    // destructor, so it must bear repeated calls.
    displayList.PreDestroy();
}

void VurCharacterSpriteInstBase::DestroyGCPointers()
{
    displayList.PreDestroy();
    VurCharacterInst::DestroyGCPointers();
}

std::int32_t VurCharacterSpriteInstBase::FrameCount() const
{
    return Character() ? VurMovie::FrameCount(*Character()) : 0;
}

VurCharacterAnimationInst::VurCharacterAnimationInst(const VurCharacter* c, std::shared_ptr<VurFile> file)
    : VurCharacterSpriteInstBase(kInstAnimation, c), mFile(std::move(file))
{
}

VurCharacterAnimationInst::~VurCharacterAnimationInst()
{
    // The marks of the init actions and class exports go with the root
    // instance, so that the next instance of the file runs them again.
    if (Character() && mFile)
        VurCharacterAnimation::ResetInitIndicators(*mFile);
    // The base destructor empties the list too, but only after mFile has been released. If that
    // was the last reference, the file's characters would be gone while placed clips still pointed
    // at them.
    displayList.PreDestroy();
}

int VurCharacterAnimationInst::GetSwfVersion() const
{
    return mFile ? mFile->ScriptVersion() : vurformat::kDefaultScriptVersion;
}

// ---------------------------------------------------------------------------

VurCharacterTextInst::VurCharacterTextInst(const VurCharacter* c) : VurCharacterInst(kInstDynamicText, c)
{
    // Without a record the field keeps its defaults, such as font -1 and an empty box.
    if (!c || !c->file)
        return;
    const VurFile& file = *c->file;
    box = {file.F32(c->at + vurformat::kTextBounds), file.F32(c->at + vurformat::kTextBounds + 4),
           file.F32(c->at + vurformat::kTextBounds + 8), file.F32(c->at + vurformat::kTextBounds + 12)};
    fontId = file.S32(c->at + vurformat::kTextFont);
    alignment = file.S32(c->at + vurformat::kTextAlign);
    textColour = file.U32(c->at + vurformat::kTextColour);
    fontSize = file.F32(c->at + vurformat::kTextFontSize);
}

VurCharacterTextInst::~VurCharacterTextInst()
{
    // The item drawn last borrows the handle: it goes first.
    SetRenderItem(nullptr);
    SetZID(nullptr);
    SetTextFormat(nullptr);
}

void VurCharacterTextInst::SetZID(void* handle)
{
    // Without this test, setting the same handle again would give it back to the host and then
    // keep it.
    if (mZID == handle)
        return;
    if (mZID && mZID != sEmptyAssetString && gVurFuncs.deallocateString)
        gVurFuncs.deallocateString(mZID);
    mZID = handle;
}

void VurCharacterTextInst::SetTextFormat(TextFormat* format)
{
    if (format == mFormat)
        return;
    delete mFormat;
    mFormat = format;
}

void VurCharacterTextInst::SetTextValue(const QZStringC& value)
{
    // No state bit is set, so a layout already made stays marked as current until Change is
    // called.
    text = value;
}

// False means only that no clip or no member table was found. A missing variable still succeeds
// with the initial text, so if a script removes a variable showing "7" and the initial text is
// "0", the next UpdateText puts "0" back.
bool VurCharacterTextInst::ReadVariable(VurCIH* parent, QZStringC& out, bool create)
{
    // The scope is the nearest sprite-like holder from the parent up.
    VurCIH* scope = parent;
    while (scope && !scope->IsSpriteInstBase())
        scope = scope->Parent();
    VurNativeHash* table = scope ? scope->GetNativeHash() : nullptr;
    if (!table)
        return false;
    if (VurValue* value = table->Lookup(variable); value && !value->isNone())
    {
        value->toString(out);
        return true;
    }
    out = initial;
    if (create)
    {
        VurString* made = VurString::Create(initial.c_str());
        if (made)
            table->Set(variable, made);
    }
    return true;
}

void VurCharacterTextInst::SetText(VurCIH* parent)
{
    if (variable.IsEmpty())
        return;
    // A name starting with '$' is itself the text and is never looked up as a variable.
    if (variable.c_str()[0] == '$')
    {
        text = variable;
        return;
    }
    QZStringC read;
    if (ReadVariable(parent, read, true))
        text = read;
}

void VurCharacterTextInst::UpdateText(VurCIH* parent)
{
    if (variable.IsEmpty() || variable.c_str()[0] == '$')
        return;
    QZStringC read;
    if (!ReadVariable(parent, read, false) || read == text)
        return;
    text = read;
    // From a laid-out state of 0x1 this gives 0x204: the laid-out bit goes, and the text-changed
    // and pending bits come in.
    Change(kTextChanged | kPending);
}
