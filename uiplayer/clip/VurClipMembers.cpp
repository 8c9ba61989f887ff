// The members a clip answers itself before its member table: the display
// properties with their matrix and colour arithmetic, the read-only members,
// the global functions reached through a clip, renaming, and the event
// handlers whose storing registers the clip for its events.
#include "uiplayer/clip/VurCIH.h"

#include "uiplayer/clip/VurClipOps.h"
#include "uiplayer/clip/VurTextField.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/timeline/VurDisplayList.h"

#include "uiplayer/format/VurLayout.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurBuiltIns.h"
#include "uiplayer/object/VurMemberIndex.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/builtin/VurNativeResults.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace
{

// Serves twice: b and c below this size count as no rotation, and it is the least scale or resize
// factor written into a matrix. A scale of exactly 0 would give the clip a width of 0, and a later
// width change, which works by ratio, could not bring it back.
constexpr float kTiny = 0.0001f;
// The x scale a zero width gives: the float 0x3F90EDCF, not 1.
constexpr float kWidthScaleFloor = 1.1322573f;
constexpr float kDegrees = 57.29578f;
constexpr float kRadians = 0.0174533f;

// Codes that SpriteMembersIndex gives for a member name; 0 means the name is not in the index. The
// values have to agree with that index. Two runs must stay unbroken because they are used as array
// positions: kSetInterval to kBoolean in GlobalFunction, and kFirstEvent to kLastEvent in
// kEventFlags.
enum Member
{
    kX = 1,
    kY = 2,
    kXScale = 3,
    kYScale = 4,
    kCurrentFrame = 5,
    kTotalFrames = 6,
    kAlpha = 7,
    kVisible = 8,
    kWidth = 9,
    kHeight = 10,
    kRotation = 11,
    kTarget = 12,
    kFramesLoaded = 13,
    kName = 14,
    kUrl = 16,
    kXMouse = 21,
    kYMouse = 22,
    kSetInterval = 24,
    kBoolean = 29,
    kFirstEvent = 200,
    kLastEvent = 218,
};

// By member code - 200; 0 stores an ordinary member.
constexpr std::uint32_t kEventFlags[] = {
    0x100, 0x10000, 0x8000, 0x2, 0x40, 0x80, 0, 0x1, 0x10, 0x8, 0x20, 0x400, 0x800, 0x1000, 0x4000, 0x2000, 0, 0x4, 0,
};
// Storing a handler for one of these flags does not put the clip into the target's input set, and
// clearing one does not take it out. Code 203 gives 0x2, enter frame, and is plain; code 211 gives
// 0x400, press, and is not.
constexpr std::uint32_t kPlainEvents = 0x1 | 0x2 | 0x4 | 0x100;

// Looks at b and c alone, so a matrix with a negative a or d passes too, and callers then read the
// scales with their signs.
bool Unrotated(const VurMatrix& m)
{
    return std::fabs(m.b) < kTiny && std::fabs(m.c) < kTiny;
}

// The x scale along the matrix's first column. Where a is not 0 this is
// a / (a / len); a quarter turn (a of 0) still has its length.
float XLength(const VurMatrix& m)
{
    // An exact test, so an axis-aligned clip gives a with its sign, while the square root below is
    // never negative.
    if (m.b == 0.0f && m.c == 0.0f)
        return m.a;
    return std::sqrt(m.a * m.a + m.b * m.b);
}

// d / cos, with cos = a / len; where a is 0 the determinant over the
// first column's length gives the same value for an unskewed matrix.
float YLength(const VurMatrix& m)
{
    if (m.b == 0.0f && m.c == 0.0f)
        return m.d;
    // Two traces with scales 2 and 3. Turned by 30 degrees, a is 2cos, d is 3cos and len is 2, so
    // d * len / a is 3. Turned by 90 degrees, a and d are 0, b is 2 and c is -3, so the
    // determinant 6 over len 2 is again 3. A first column of no length gives 0 instead of a
    // division by zero.
    const float len = std::sqrt(m.a * m.a + m.b * m.b);
    if (m.a != 0.0f)
        return m.d * len / m.a;
    return len > 0.0f ? (m.a * m.d - m.b * m.c) / len : 0.0f;
}

// The code must lie from kSetInterval to kBoolean, as nothing is checked here; MemberLookup tests
// the range first.
VurNativeFunction* GlobalFunction(int code)
{
    // Filled anew on each call, so it holds what the global cells point to now. Made static, it
    // would keep the pointers of the first call after the built-ins were made again. The order
    // follows the codes 24 to 29.
    VurNativeFunction* const cells[] = {gpCBsetInterval, gpCBclearInterval, gpCBisNaN,
                                        gpCBunescape,    gpCBescape,        gpCBboolean};
    return cells[code - kSetInterval];
}

// The gate for the script methods below: null, a value of another type, the handle that stands for
// no clip and a handle no longer defined all give null. A method called on a clip that is gone
// therefore finds no holder and has no effect.
VurCIH* MemberHolder(VurValue* value)
{
    return value && value->getVtblIndex() == kVurCIH && value->getIsDefined() ? static_cast<VurCIH*>(value) : nullptr;
}

// A field's text box starts off its origin; scripts place the box.
float TextInsetX(VurCIH* h)
{
    if (!h->IsDynamicTextInst())
        return 0.0f;
    const VurCharacterTextInst& field = *h->GetDynamicTextInst();
    // A box that grows right or from its centre moves as it is laid out.
    if ((field.boxAlignment == VurCharacterTextInst::kRight || field.boxAlignment == VurCharacterTextInst::kCentre) &&
        (field.state & VurCharacterTextInst::kPending))
        VurCIH::EnsureStringAllocated(h, h->Parent());
    // field is a reference into the instance, so this reads the edge as the layout step above left
    // it.
    return field.box.xMin;
}

// Runs no layout, unlike the x inset: the top edge is taken as it stands.
float TextInsetY(const VurCIH* h)
{
    return h->IsDynamicTextInst() ? h->GetDynamicTextInst()->box.yMin : 0.0f;
}

// Gives 0 for holders that are not sprites or movies and for an instance without a character, so
// the frame members can be read on any clip.
std::int32_t FrameCountOf(const VurCIH* h)
{
    const VurCharacter* movie = h->IsSpriteInstBase() ? h->GetSpriteInstBase()->Character() : nullptr;
    return movie ? VurMovie::FrameCount(*movie) : 0;
}

// Keeps a clip in the set once at most, however many input handlers it is given. That lets
// MemberSet and AssociateInstToClass call it without asking whether the clip is there already.
void JoinInputSet(VurCIH* h)
{
    VurAnimationTarget* target = VurAnimationTarget::Current();
    if (!target || std::find(target->inputSet.begin(), target->inputSet.end(), h) != target->inputSet.end())
        return;
    target->inputSet.push_back(h);
}

void LeaveInputSet(VurCIH* h)
{
    VurAnimationTarget* target = VurAnimationTarget::Current();
    if (!target)
        return;
    auto& set = target->inputSet;
    set.erase(std::remove(set.begin(), set.end(), h), set.end());
}

// The pointer of the current controller as the clip sees it. The matrices
// are composed, not inverted: exact for clips that are only moved.
float PointerIn(const VurCIH* h, bool x)
{
    VurMatrix m;
    // Runs from the clip up to its level, the nearer matrix always as the first operand. Matrix
    // products depend on order, so the operands can't be exchanged.
    for (const VurCIH* at = h; at; at = at->Parent())
        m = VurMultMatrix(m, at->GetPositionMatrixConst());
    VurAnimationTarget* target = VurAnimationTarget::Current();
    const int player = VurAnimationTarget::sCurrentPlayer;
    const float mx = target ? target->GetXMousePos(player) : 0.0f;
    const float my = target ? target->GetYMousePos(player) : 0.0f;
    // The offset from the clip's origin is turned into its axes by the dot product with each
    // matrix column. For a clip moved to (100, 50) and a pointer at (130, 70), the offset is (30,
    // 20); with a and d of 1 and b and c of 0 the answer is x 30, y 20.
    return x ? (mx - m.tx) * m.a - (my - m.ty) * m.b : (mx - m.tx) * m.c + (my - m.ty) * m.d;
}

// Script depths sit above the timeline's.
constexpr std::int32_t kScriptDepthOffset = 16384;

// These codes come from the same name index as Member, so the two enums must not share a value:
// MemberLookup tries the Member codes first and hands only the rest to Method.
enum Method
{
    kDuplicateMovieClip = 101,
    kGotoAndPlay = 103,
    kGotoAndStop = 104,
    kPlay = 107,
    kPrevFrame = 108,
    kRemoveMovieClip = 109,
    kStop = 110,
    kNextFrame = 113,
    kGetDepth = 115,
    kRemoveTextField = 119,
    kLoadMovie = 105,
    kUnloadMovie = 121,
    kStartDrag = 126,
    kCreateTextField = 114,
    kAttachMovie = 100,
    kLoadVariables = 106,
    kGetBytesLoaded = 111,
    kGetBytesTotal = 112,
    kCreateEmptyMovieClip = 116,
    kGetBounds = 117,
    kHitTest = 118,
    kSwapDepths = 120,
    kSetMask = 122,
    kLocalToGlobal = 127,
    kGetNewTextFormat = 123,
    kGetTextFormat = 124,
    kSetTextFormat = 125,
};

// One cell for each method a clip hands out, passed to VurCachedMethod so that reading the same
// name again can give the same function value. A new method needs its cell here, a case in Method
// and an entry in CleanNativeFunctions; without the last, its value would outlive the timeline's
// shutdown.
VurNativeFunction* psMethod_duplicateMovieClip = nullptr;
VurNativeFunction* psMethod_gotoAndPlay = nullptr;
VurNativeFunction* psMethod_gotoAndStop = nullptr;
VurNativeFunction* psMethod_play = nullptr;
VurNativeFunction* psMethod_prevFrame = nullptr;
VurNativeFunction* psMethod_removeMovieClip = nullptr;
VurNativeFunction* psMethod_removeTextField = nullptr;
VurNativeFunction* psMethod_stop = nullptr;
VurNativeFunction* psMethod_nextFrame = nullptr;
VurNativeFunction* psMethod_getDepth = nullptr;
VurNativeFunction* psMethod_loadMovie = nullptr;
VurNativeFunction* psMethod_unloadMovie = nullptr;
VurNativeFunction* psMethod_startDrag = nullptr;
VurNativeFunction* psMethod_createTextField = nullptr;
VurNativeFunction* psMethod_attachMovie = nullptr;
VurNativeFunction* psMethod_loadVariables = nullptr;
VurNativeFunction* psMethod_getBytesLoaded = nullptr;
VurNativeFunction* psMethod_getBytesTotal = nullptr;
VurNativeFunction* psMethod_createEmptyMovieClip = nullptr;
VurNativeFunction* psMethod_getBounds = nullptr;
VurNativeFunction* psMethod_hitTest = nullptr;
VurNativeFunction* psMethod_swapDepths = nullptr;
VurNativeFunction* psMethod_setMask = nullptr;
VurNativeFunction* psMethod_localToGlobal = nullptr;
VurNativeFunction* psMethod_getNewTextFormat = nullptr;
VurNativeFunction* psMethod_getTextFormat = nullptr;
VurNativeFunction* psMethod_setTextFormat = nullptr;

// Takes null, so a MemberHolder result can be passed straight in. Custom sprites don't count:
// IsSpriteInstBase covers only sprites and movies, and the cast to the sprite base relies on that.
bool Timeline(const VurCIH* h)
{
    return h && h->GetCharacterInst() && h->IsSpriteInstBase();
}

// The common part of gotoAndPlay and gotoAndStop. Scripts count frames from 1 and jumpToFrame from
// 0, so gotoAndPlay(1) jumps to frame 0. A missing argument, a level placeholder or a frame below
// 1 leaves both position and play state alone.
VurValue* GotoAndX(VurValue* self, int argc, bool play)
{
    VurCIH* h = MemberHolder(self);
    if (argc < 1 || !h || h->IsLevelInst() || !Timeline(h))
        return gpUndefinedValue;
    VurValue* a = VurStackAt(0);
    std::int32_t frame = 0;
    if (a->isString())
    {
        // A string is taken as a label even when it spells a number. Adding 1 puts the label's
        // frame on the scripts' count, so one range test and one subtraction serve both kinds of
        // argument; a label result of -1 becomes 0 and is turned away.
        QZStringC label;
        a->toString(label);
        frame = VurMovie::labelToFrame(*h->GetSpriteInstBase()->Character(), label.c_str()) + 1;
    }
    else
        frame = a->toInteger();
    if (frame < 1)
        return gpUndefinedValue;
    h->jumpToFrame(frame - 1);
    // Set after the jump, so the caller's choice of playing or stopped stands whatever the jump
    // did to the state.
    h->SetIsPlaying(play);
    return gpUndefinedValue;
}

VurValue* GotoAndPlay(VurValue* self, int argc)
{
    return GotoAndX(self, argc, true);
}

VurValue* GotoAndStop(VurValue* self, int argc)
{
    return GotoAndX(self, argc, false);
}

VurValue* PlayMethod(VurValue* self, int)
{
    if (VurCIH* h = MemberHolder(self); Timeline(h))
        h->SetIsPlaying(true);
    return gpUndefinedValue;
}

VurValue* StopMethod(VurValue* self, int)
{
    if (VurCIH* h = MemberHolder(self); Timeline(h))
        h->SetIsPlaying(false);
    return gpUndefinedValue;
}

// The step is a template argument because a native function receives only the clip and the
// argument count: nextFrame and prevFrame each get a function of their own from one body. Either
// one leaves the clip stopped.
template <int Step>
VurValue* StepMethod(VurValue* self, int)
{
    if (VurCIH* h = MemberHolder(self); Timeline(h))
    {
        h->jumpToFrame(h->CurrentFrame() + Step);
        h->SetIsPlaying(false);
    }
    return gpUndefinedValue;
}

VurValue* GetDepthMethod(VurValue* self, int)
{
    VurCIH* h = MemberHolder(self);
    // Undoes the offset that the creating methods add: a clip attached at 5 is stored at 16389 and
    // reads 5 again. A clip the timeline placed at depth 1 reads -16383.
    return h ? VurNewInteger(h->GetDepth() - kScriptDepthOffset) : gpUndefinedValue;
}

// Takes out only clips that scripts created; a clip placed by the timeline, or a level without a
// parent, is left alone. The removal goes through the parent's display list, as that list links
// the clip. It serves removeTextField as well.
VurValue* RemoveMovieClipMethod(VurValue* self, int)
{
    VurCIH* h = MemberHolder(self);
    if (h && h->Parent() && h->GetCharacterInst() &&
        (h->GetCharacterInst()->RenderItem().flags & VurRenderData::kCreatedDynamic))
    {
        if (VurDisplayList* list = h->Parent()->GetDisplayList())
            list->removeClonedObject(h);
    }
    return gpUndefinedValue;
}

VurValue* DuplicateMovieClipMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    if (!h || argc < 2)
        return gpUndefinedValue;
    QZStringC name;
    VurStackAt(0)->toString(name);
    const std::int32_t depth = VurStackAt(1)->toInteger() + kScriptDepthOffset;
    VurValue* init = argc >= 3 ? VurStackAt(2) : nullptr;
    // An init argument that is the none value is passed on as null, the same as no third argument.
    VurCIH* copy = VurCloneClip(h, name.c_str(), depth, init && !init->isNone() ? init : nullptr);
    return copy ? static_cast<VurValue*>(copy) : gpUndefinedValue;
}

bool EndsWithMovieSuffix(const std::string& text)
{
    if (text.size() < 4)
        return false;
    std::string tail = text.substr(text.size() - 4);
    // std::tolower is undefined for negative values other than EOF, and char may be signed, so a
    // byte above 127 has to pass through unsigned char first.
    for (char& ch : tail)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return tail == ".swf";
}

// The loader gets the clip as a dotted path and not as a handle. Asking for the path can have a
// lasting effect, since GetName names an unnamed clip and enters it in its parent's table. An
// empty movie name is how unloadMovie asks for the clip to be emptied.
void LoadInto(VurCIH* h, const std::string& name)
{
    if (gVurMovieLoader)
        gVurMovieLoader(name.c_str(), h->GetName(true).c_str());
}

VurValue* LoadMovieMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    if (!h || argc < 1)
        return gpUndefinedValue;
    QZStringC text;
    VurStackAt(0)->toString(text);
    const std::string url = text.c_str();
    // Text that does not end in the movie suffix is dropped without a trace line. Letter case is
    // ignored, so "Menu.SWF" goes on and becomes "Menu" below. An empty text skips this test.
    if (!url.empty() && !EndsWithMovieSuffix(url))
        return gpUndefinedValue;
    // The suffix test has shown that a text that isn't empty has at least four characters, so the
    // subtraction can't wrap below zero.
    const std::string name = url.empty() ? url : url.substr(0, url.size() - 4);
    if (!VurIsMovieBaseName(name))
    {
        // Script text is no file name: only a movie's base name is passed on.
        if (gVurFuncs.trace)
            gVurFuncs.trace("%s", ("loadMovie refused \"" + url + "\": not a movie name\n").c_str());
        return gpUndefinedValue;
    }
    LoadInto(h, name);
    return gpUndefinedValue;
}

VurValue* UnloadMovieMethod(VurValue* self, int)
{
    if (VurCIH* h = MemberHolder(self))
        LoadInto(h, "");
    return gpUndefinedValue;
}

VurValue* StartDragMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    VurAnimationTarget* target = VurAnimationTarget::Current();
    if (!h || !target)
        return gpUndefinedValue;
    const int player = VurAnimationTarget::sCurrentPlayer;
    // The record belongs to the current controller, so each player drags by their own pointer.
    // Without a record there is nothing to fill in.
    VurAnimationTarget::DragRecord* drag = target->SetDragMC(h, player);
    if (!drag)
        return gpUndefinedValue;
    // Scripts pass "lock to the centre" first; the flag given here is its opposite, true when that
    // argument is missing or 0.
    VurSetDragOffsets(*drag, *target, player, h, argc == 0 || VurStackAt(0)->toInteger() == 0);
    // Bounds are written only when at least one limit is given, and the missing ones become 0:
    // startDrag(1, 10, 20) sets 10, 20, 0, 0. With fewer than two arguments the record's bounds
    // stay as SetDragMC left them.
    if (argc >= 2)
    {
        drag->bounds[0] = VurStackAt(1)->toFloat();
        for (int k = 1; k < 4; ++k)
            drag->bounds[k] = argc > k + 1 ? VurStackAt(k + 1)->toFloat() : 0.0f;
    }
    return gpUndefinedValue;
}

// Reads an argument by position, the first being on top of the operand stack. An argument that was
// not passed gives the undefined value, never null, so callers can convert the result without a
// test.
VurValue* Argument(int i, int argc)
{
    return i < argc ? VurStackAt(i) : gpUndefinedValue;
}

bool CreatedByScript(const VurCIH* h)
{
    return h->GetCharacterInst() && (h->GetCharacterInst()->RenderItem().flags & VurRenderData::kCreatedDynamic);
}

// A symbol of the movie's library, letter case ignored: its exports, then
// what it imports, then the same up the tree.
const VurCharacter* FindCharacterInLibrary(VurCIH* clip, const QZStringC& id, bool imports)
{
    // The step sets imports to true, so passing false leaves out the imports of the first clip
    // only. A continue in the body also goes through this step, and so moves on to the parent.
    for (VurCIH* at = clip; at; at = at->Parent(), imports = true)
    {
        // A clip whose file is absent or not resolved yet has no table to read; the search goes on
        // with its parent.
        VurFile* file = at->OwnerFile();
        if (!file || !file->IsResolved())
            continue;
        const std::uint32_t root = file->Resolved().Movie().root;
        const std::int32_t exports = file->S32(root + vurformat::kRootExportCount);
        for (std::int32_t e = 0; e < exports; ++e)
        {
            const std::uint32_t entry =
                file->U32(root + vurformat::kRootExports) + vurformat::kExportSize * static_cast<std::uint32_t>(e);
            // A matching export ends the search with whatever character it names, even none. A
            // matching import without a character, below, lets the search go on.
            if (QZStringC(std::string(file->Text(entry + vurformat::kExportName)).c_str()).EqualNoCase(id.c_str()))
                return file->Character(file->S32(entry + vurformat::kExportCharacter));
        }
        if (!imports)
            continue;
        const std::int32_t count = file->S32(root + vurformat::kRootImportCount);
        for (std::int32_t k = 0; k < count; ++k)
        {
            const std::uint32_t entry =
                file->U32(root + vurformat::kRootImports) + vurformat::kImportSize * static_cast<std::uint32_t>(k);
            if (QZStringC(std::string(file->Text(entry + vurformat::kImportSymbol)).c_str()).EqualNoCase(id.c_str()))
            {
                if (const VurCharacter* found = file->Character(file->S32(entry + vurformat::kImportCharacter)))
                    return found;
            }
        }
    }
    return nullptr;
}

VurValue* AttachMovieMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    const QZStringC id = VurTextOf(Argument(0, argc));
    const QZStringC name = VurTextOf(Argument(1, argc));
    // The arguments are read before the clip is tested, which is allowed because Argument puts the
    // undefined value in place of missing ones.
    const std::int32_t depth = Argument(2, argc)->toInteger() + kScriptDepthOffset;
    if (!Timeline(h))
        return gpUndefinedValue;
    // For a clip that a script created, the search starts at the parent and leaves out the clip's
    // own file; a clip placed by the timeline starts with its own.
    const VurCharacter* character =
        FindCharacterInLibrary(CreatedByScript(h) && h->Parent() ? h->Parent() : h, id, true);
    if (!character)
        return gpUndefinedValue;
    VurCIH* child = h->InsertChild(nullptr, character, depth, name.c_str(), argc >= 4 ? VurStackAt(3) : nullptr);
    if (!child)
        return gpUndefinedValue;
    // Run before the return, so the script gets the child after the new instances have had their
    // tick and not before.
    VurAnimationTarget::TickNewInsts();
    return child;
}

// Takes exactly two arguments, name and depth. The child is an instance of the movie character
// that VurCharacterHelper supplies, not of a library symbol, so no name has to be looked up in a
// file.
VurValue* CreateEmptyMovieClipMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    if (argc != 2 || !Timeline(h) || !h->GetCharacterInst()->Character())
        return gpUndefinedValue;
    const VurCharacter* movie = VurCharacterHelper::GetVurMovieCharacter();
    if (!movie)
        return gpUndefinedValue;
    const QZStringC name = VurTextOf(VurStackAt(0));
    VurCIH* child =
        h->InsertChild(nullptr, movie, VurStackAt(1)->toInteger() + kScriptDepthOffset, name.c_str(), nullptr);
    return child ? static_cast<VurValue*>(child) : gpUndefinedValue;
}

// The argument names the other place in one of three ways: a clip, a sibling's name, or a script
// depth. A level has no parent, hence no sibling list, and is left alone.
VurValue* SwapDepthsMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    VurDisplayListState* siblings = h && h->Parent() ? h->Parent()->GetDisplayListState() : nullptr;
    if (argc != 1 || !siblings)
        return gpUndefinedValue;
    VurValue* a = VurStackAt(0);
    VurCIH* other = nullptr;
    const bool byDepth = a->isInteger() || a->isFloat();
    std::int32_t depth = 0;
    if (a->getVtblIndex() == kVurCIH)
        other = static_cast<VurCIH*>(a);
    else if (a->isString())
    {
        const QZStringC name = VurTextOf(a);
        for (VurCIH* s = siblings->First(); s && !other; s = s->Next())
        {
            if (s->Name() == name)
                other = s;
        }
    }
    else if (byDepth)
    {
        // Brought to stored depths before comparing: swapDepths(3) looks for a sibling at 16387.
        // Asking for the depth the clip already has ends here, so the search below can't find the
        // clip itself.
        depth = a->toInteger() + kScriptDepthOffset;
        if (depth == h->GetDepth())
            return gpUndefinedValue;
        for (VurCIH* s = siblings->First(); s && !other; s = s->Next())
        {
            if (s->GetDepth() == depth)
                other = s;
        }
    }
    // An occupied place is exchanged. A free one is simply moved to, which only a number can ask
    // for: a name that matches no sibling changes nothing.
    if (other && other->getIsDefined() && other != h)
        siblings->swapDepths(h, other);
    else if (byDepth)
        siblings->ChangeDepth(depth, h);
    return gpUndefinedValue;
}

// The mask must be a clip that is still defined; with any other argument the present mask stays as
// it is.
VurValue* SetMaskMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    if (h && argc == 1 && MemberHolder(VurStackAt(0)))
        h->SetMask(VurStackAt(0));
    return gpUndefinedValue;
}

VurValue* GetBoundsMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    if (!h || argc > 1)
        return gpUndefinedValue;
    // Without an argument the box is measured from the clip's own origin; with one, from the
    // origin of the clip given.
    VurCIH* space = h;
    if (argc == 1)
    {
        VurValue* a = VurStackAt(0);
        if (!MemberHolder(a))
            return gpUndefinedValue;
        space = static_cast<VurCIH*>(a);
    }
    VurRect bounds{};
    h->GetBoundingRect(bounds);
    const VurMatrix& m = space->GetPositionMatrixConst();
    VurObject* result = VurObject::Create();
    if (!result)
        return gpUndefinedValue;
    // The box comes in the parent's coordinates, and only the translation of the chosen clip is
    // taken off; its scale and rotation play no part. A clip at x 100 whose box runs from 100 to
    // 150 reports xMin 0 and xMax 50.
    const struct
    {
        const char* name;
        float value;
    } members[] = {{"xMax", bounds.xMax - m.tx},
                   {"xMin", bounds.xMin - m.tx},
                   {"yMax", bounds.yMax - m.ty},
                   {"yMin", bounds.yMin - m.ty}};
    for (const auto& member : members)
        VurHashOf(result)->Set(QZStringC(member.name), VurNewFloat(member.value));
    return result;
}

// The edges belong to the boxes, so touching is enough: 0 to 10 and 10 to 20 overlap at 10.
bool Overlap(const VurRect& a, const VurRect& b)
{
    return b.xMin <= a.xMax && b.xMax >= a.xMin && b.yMax >= a.yMin && b.yMin <= a.yMax;
}

VurValue* HitTestMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    if (!h || argc == 0)
        return VurNewInteger(0);
    VurRect mine{};
    h->GetBoundingRect(mine);
    if (argc == 1)
    {
        VurValue* a = VurStackAt(0);
        // The handle that stands for no clip is let through too; it is of the same class, so the
        // cast below holds for both type numbers.
        if (a->getVtblIndex() != kVurCIH && a->getVtblIndex() != kVurCIHNone)
            return VurNewInteger(0);
        VurRect theirs{};
        static_cast<VurCIH*>(a)->GetBoundingRect(theirs);
        return VurNewInteger(Overlap(mine, theirs) ? 1 : 0);
    }
    // No argument and one argument were answered above, so at least two are on the stack here. A
    // third that isn't 0 leaves the answer to the host's shape test, and without such a host
    // function the answer is 0. Otherwise the point is tested against the box, edges included.
    const float x = VurStackAt(0)->toFloat();
    const float y = VurStackAt(1)->toFloat();
    const int shape = argc >= 3 ? VurStackAt(2)->toInteger() : 0;
    if (shape != 0)
        return VurNewInteger(gVurFuncs.hitTest && gVurFuncs.hitTest(h, x, y, shape) ? 1 : 0);
    return VurNewInteger(x >= mine.xMin && x <= mine.xMax && y >= mine.yMin && y <= mine.yMax ? 1 : 0);
}

// Changes the point object in place and returns undefined. A coordinate that is missing or
// undefined is read as 0, and both are written back.
VurValue* LocalToGlobalMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    if (!h || argc < 1)
        return gpUndefinedValue;
    VurNativeHash* point = VurHashOf(VurStackAt(0));
    if (!point)
        return gpUndefinedValue;
    const auto read = [&](const char* name) {
        VurValue* v = point->Lookup(QZStringC(name));
        return v && !v->isUndefined() ? v->toFloat() : 0.0f;
    };
    float x = read("x");
    float y = read("y");
    for (VurCIH* at = h; at; at = at->Parent())
    {
        const VurMatrix& m = at->GetPositionMatrixConst();
        // Both results are worked out before x and y are replaced, as each needs the old pair. The
        // point (10, 0) in a clip at (5, 5) becomes (15, 5); a parent at (100, 0) with a scale of
        // 2 turns that into (130, 10).
        const float px = m.a * x + m.c * y + m.tx;
        const float py = m.b * x + m.d * y + m.ty;
        x = px;
        y = py;
    }
    point->Set(QZStringC("x"), VurNewFloat(x));
    point->Set(QZStringC("y"), VurNewFloat(y));
    return gpUndefinedValue;
}

// Only the root of a movie has byte counts to ask for. Other clips, and a host without the
// callback, give 0.
template <bool Total>
VurValue* BytesMethod(VurValue* self, int)
{
    VurCIH* h = MemberHolder(self);
    if (!h || !h->IsAnimationInst())
        return VurNewFloat(0.0f);
    const auto ask = Total ? gVurFuncs.bytesTotal : gVurFuncs.bytesLoaded;
    return VurNewFloat(ask ? static_cast<float>(ask(h)) : 0.0f);
}

VurValue* LoadVariablesMethod(VurValue* self, int argc)
{
    VurCIH* h = MemberHolder(self);
    if (h && argc >= 1)
        gVurActionInterpreter.loadVariables(h, nullptr, VurTextOf(VurStackAt(0)).c_str());
    return gpUndefinedValue;
}

// Null means "not one of mine" and lets the member table answer, so code 0 and the event codes
// must end in the default. Each name keeps a cell of its own even where two run the same function,
// as removeMovieClip and removeTextField do.
VurValue* Method(int code)
{
    switch (code)
    {
    case kDuplicateMovieClip:
        return VurCachedMethod(psMethod_duplicateMovieClip, DuplicateMovieClipMethod);
    case kGotoAndPlay:
        return VurCachedMethod(psMethod_gotoAndPlay, GotoAndPlay);
    case kGotoAndStop:
        return VurCachedMethod(psMethod_gotoAndStop, GotoAndStop);
    case kPlay:
        return VurCachedMethod(psMethod_play, PlayMethod);
    case kPrevFrame:
        return VurCachedMethod(psMethod_prevFrame, StepMethod<-1>);
    case kRemoveMovieClip:
        return VurCachedMethod(psMethod_removeMovieClip, RemoveMovieClipMethod);
    case kRemoveTextField:
        return VurCachedMethod(psMethod_removeTextField, RemoveMovieClipMethod);
    case kStop:
        return VurCachedMethod(psMethod_stop, StopMethod);
    case kNextFrame:
        return VurCachedMethod(psMethod_nextFrame, StepMethod<1>);
    case kGetDepth:
        return VurCachedMethod(psMethod_getDepth, GetDepthMethod);
    case kStartDrag:
        return VurCachedMethod(psMethod_startDrag, StartDragMethod);
    case kLoadMovie:
        return VurCachedMethod(psMethod_loadMovie, LoadMovieMethod);
    case kUnloadMovie:
        return VurCachedMethod(psMethod_unloadMovie, UnloadMovieMethod);
    case kCreateTextField:
        return VurCachedMethod(psMethod_createTextField, vurtext::CreateTextField);
    case kAttachMovie:
        return VurCachedMethod(psMethod_attachMovie, AttachMovieMethod);
    case kLoadVariables:
        return VurCachedMethod(psMethod_loadVariables, LoadVariablesMethod);
    case kGetBytesLoaded:
        return VurCachedMethod(psMethod_getBytesLoaded, BytesMethod<false>);
    case kGetBytesTotal:
        return VurCachedMethod(psMethod_getBytesTotal, BytesMethod<true>);
    case kCreateEmptyMovieClip:
        return VurCachedMethod(psMethod_createEmptyMovieClip, CreateEmptyMovieClipMethod);
    case kGetBounds:
        return VurCachedMethod(psMethod_getBounds, GetBoundsMethod);
    case kHitTest:
        return VurCachedMethod(psMethod_hitTest, HitTestMethod);
    case kSwapDepths:
        return VurCachedMethod(psMethod_swapDepths, SwapDepthsMethod);
    case kSetMask:
        return VurCachedMethod(psMethod_setMask, SetMaskMethod);
    case kLocalToGlobal:
        return VurCachedMethod(psMethod_localToGlobal, LocalToGlobalMethod);
    case kGetNewTextFormat:
        return VurCachedMethod(psMethod_getNewTextFormat, vurtext::GetNewTextFormat);
    case kGetTextFormat:
        return VurCachedMethod(psMethod_getTextFormat, vurtext::GetTextFormat);
    case kSetTextFormat:
        return VurCachedMethod(psMethod_setTextFormat, vurtext::SetTextFormat);
    default:
        return nullptr;
    }
}

} // namespace

// Goes through the addresses of the cells, so that VurCleanMethod works on the cell itself and not
// on a copy of its pointer.
void VurCIH::CleanNativeFunctions()
{
    for (VurNativeFunction** cell : {&psMethod_duplicateMovieClip, &psMethod_gotoAndPlay,
                                     &psMethod_gotoAndStop,        &psMethod_play,
                                     &psMethod_prevFrame,          &psMethod_removeMovieClip,
                                     &psMethod_removeTextField,    &psMethod_stop,
                                     &psMethod_nextFrame,          &psMethod_getDepth,
                                     &psMethod_loadMovie,          &psMethod_unloadMovie,
                                     &psMethod_startDrag,          &psMethod_createTextField,
                                     &psMethod_getNewTextFormat,   &psMethod_getTextFormat,
                                     &psMethod_setTextFormat,      &psMethod_attachMovie,
                                     &psMethod_loadVariables,      &psMethod_getBytesLoaded,
                                     &psMethod_getBytesTotal,      &psMethod_createEmptyMovieClip,
                                     &psMethod_getBounds,          &psMethod_hitTest,
                                     &psMethod_swapDepths,         &psMethod_setMask,
                                     &psMethod_localToGlobal})
        VurCleanMethod(*cell);
}

// Gives -1 for a clip without an instance and for an unknown number. Since -1 is also a possible
// value of several properties, callers can't take it as a sure sign of failure.
float VurCIH::GetProceduralProperty(int property) const
{
    if (!mInst)
        return -1.0f;
    const VurMatrix& m = GetPositionMatrixConst();
    const VurCXForm& colour = mInst->RenderItem().cxform;
    VurRect bounds{};
    switch (property)
    {
    case 0:
        return m.tx;
    case 1:
        return m.ty;
    case 2:
        return Unrotated(m) ? 100.0f * m.a : 100.0f * XLength(m);
    case 3:
        return Unrotated(m) ? 100.0f * m.d : 100.0f * YLength(m);
    case 4:
        // The size is that of the box in the parent's coordinates, so a turned clip reports the
        // box around it and not its own side. A reversed box counts as 0.
        GetBoundingRect(bounds);
        return std::max(0.0f, bounds.xMax - bounds.xMin);
    case 5:
        GetBoundingRect(bounds);
        return std::max(0.0f, bounds.yMax - bounds.yMin);
    case 6:
        // The angle a script set is preferred: atan2 only approximates it from the matrix. The
        // matrix answers as long as no script has turned the clip.
        if (mRotation)
            return *mRotation;
        if (Unrotated(m))
            return 0.0f;
        return std::atan2(m.b, m.a) * kDegrees;
    case 7:
        return static_cast<float>(colour.scale.GetValue(kVurAlpha)) * 100.0f / 255.0f;
    case 8:
        return static_cast<float>(colour.translate.GetValue(kVurRed));
    case 9:
        return static_cast<float>(colour.translate.GetValue(kVurGreen));
    case 10:
        return static_cast<float>(colour.translate.GetValue(kVurBlue));
    case 11:
        return IsVisible() ? 1.0f : 0.0f;
    default:
        return -1.0f;
    }
}

void VurCIH::SetProceduralProperty(int property, float v, bool scriptChanged)
{
    if (!mInst || property < 0 || property > 11)
        return;
    // Setting the visibility leaves the script-changed flag alone. Every other property writes it
    // either way, so passing false clears a flag set earlier.
    if (property != 11)
        SetASChanged(scriptChanged);
    VurRenderData& item = mInst->GetRenderItemWritable();
    VurMatrix& m = item.matrix;
    switch (property)
    {
    case 0:
        m.tx = v;
        break;
    case 1:
        m.ty = v;
        break;
    case 2:
    case 3:
    {
        // Percent to factor, 50 to 0.5. A zero is raised to kTiny so that the matrix keeps a
        // direction and a size to scale from.
        float s = v / 100.0f;
        if (s == 0.0f)
            s = kTiny;
        if (Unrotated(m))
        {
            (property == 2 ? m.a : m.d) = s;
            break;
        }
        // The first column over its length is (cos, sin) of the clip's angle. The x scale
        // stretches that direction; the y scale builds the second column at a right angle to it,
        // so any skew is lost. For a quarter turn with a of 0 and b of 2, a y scale of 50 gives d
        // 0 and c -0.5. A column without length has no angle, so nothing is written.
        const float len = std::sqrt(m.a * m.a + m.b * m.b);
        if (len == 0.0f)
            break;
        if (property == 2)
        {
            m.a = s * m.a / len;
            m.b = s * m.b / len;
        }
        else
        {
            const float a = m.a;
            m.d = s * a / len;
            m.c = -s * m.b / len;
        }
        break;
    }
    case 4:
    case 5:
    {
        if (v < 0.0f)
            break;
        if (v == 0.0f)
            v = kTiny;
        // A size is set through the ratio of the new one to the present one, so a clip whose box
        // is empty can't be resized and stays as it is. Negative sizes were dropped above.
        const float current = GetProceduralProperty(property);
        if (current == 0.0f)
            break;
        const float f = std::max(v / current, kTiny);
        if (Unrotated(m))
        {
            // Goes through the scale property in percent: from width 50 to 100 the factor is 2,
            // and an a of 1 becomes 200 percent. A width of 0 there gives a factor of 0.0001 and
            // 0.01 percent, which the floor raises to about 1.13, so a ends near 0.0113. Heights
            // use the same floor.
            const float along = property == 4 ? m.a : m.d;
            SetProceduralProperty(property == 4 ? 2 : 3, std::max(100.0f * along * f, kWidthScaleFloor), true);
        }
        else if (property == 4)
        {
            // Both entries of the column get the same factor, which changes its length and keeps
            // its direction, so the clip's angle stays.
            m.a *= f;
            m.b *= f;
        }
        else
        {
            m.c *= f;
            m.d *= f;
        }
        break;
    }
    case 6:
    {
        // Angles from -180 to 180 are kept as given, both ends included. Beyond that 270 is stored
        // as -90 and 540 as 180.
        if (v > 180.0f || v < -180.0f)
        {
            v = std::fmod(v, 360.0f);
            if (v > 180.0f)
                v -= 360.0f;
        }
        // The cell is made at the first rotation and used again for later ones; the destructor
        // frees it. Without memory for it the matrix stays untouched, so the stored angle and the
        // matrix can't part.
        if (!mRotation)
        {
            mRotation = static_cast<float*>(VurNonGCAlloc(sizeof(float)));
            if (!mRotation)
                break;
        }
        *mRotation = v;
        // Both scales must be taken before the first entry is written, as YLength reads all of a,
        // b, c and d. The matrix is then rebuilt from scales and angle alone, which drops any
        // skew: scales of 1 turned by 90 degrees give a and d near 0, b 1 and c -1.
        const float sx = XLength(m);
        const float sy = YLength(m);
        const float theta = v * kRadians;
        m.a = sx * std::cos(theta);
        m.b = sx * std::sin(theta);
        m.c = -sy * std::sin(theta);
        m.d = sy * std::cos(theta);
        break;
    }
    case 7:
    {
        // Percent to 0 through 255, with values above 100 held at 255. The cast cuts the fraction:
        // 50 gives 127.5, is stored as 127 and reads back as about 49.8. A NaN fails the
        // comparison and becomes 0, so the cast to int stays defined.
        const float scaled = v >= 0.0f ? std::min(255.0f * v / 100.0f, 255.0f) : 0.0f;
        item.cxform.scale.SetValue(kVurAlpha, static_cast<int>(scaled));
        break;
    }
    case 8:
    case 9:
    case 10:
        item.cxform.translate.SetValuef(property == 8 ? kVurRed : (property == 9 ? kVurGreen : kVurBlue), v);
        break;
    case 11:
        if (v > 0.5f)
            item.flags |= VurRenderData::kVisible;
        else
            item.flags &= ~VurRenderData::kVisible;
        break;
    }
}

// Builds the path by asking the parent first. For clip b in a on level 0 the dotted form is
// "_level0.a.b" and the slashed one "/a/b"; on level 2 the slashed form is "_level2/a/b".
QZStringC VurCIH::GetName(bool dotted)
{
    if (!mParent)
    {
        if (!dotted && GetDepth() == 0)
            return QZStringC("/");
        return QZStringC(("_level" + std::to_string(GetDepth())).c_str());
    }
    // The made-up name is kept and entered in the parent's member table, so that the path handed
    // out can be followed back to this clip. An unnamed clip at depth 7 becomes "instance7" and
    // stays so even if its depth changes.
    if (mName.IsEmpty())
    {
        mName = ("instance" + std::to_string(GetDepth())).c_str();
        if (VurCharacterInst* inst = mParent->mInst)
        {
            if (VurNativeHash* table = inst->NativeHash(true))
                table->Set(mName, this);
        }
    }
    QZStringC path = mParent->GetName(dotted);
    // Level 0 alone is "/"; a child adds its own slash, so the parent's part is emptied to avoid
    // "//a".
    if (!dotted && !mParent->mParent && mParent->GetDepth() == 0)
        path = QZStringC("");
    path += dotted ? "." : "/";
    path += mName;
    return path;
}

// Two different kinds of "nothing" come back: null sends the caller on to the member table, while
// the undefined value is a final answer. A handle that is gone or stands for no clip gives the
// latter.
VurValue* VurCIH::MemberLookup(VurValue* value, const QZStringC* name)
{
    if (!value || !name)
        return nullptr;
    if (value->getVtblIndex() == kVurCIHNone || (value->getVtblIndex() == kVurCIH && !value->getIsDefined()))
        return gpUndefinedValue;
    VurCIH* h = MemberHolder(value);
    if (!h)
        return nullptr;
    // A text field answers for itself first, so its members win over the clip members of the same
    // name.
    if (h->IsDynamicTextInst() && h->GetCharacterInst())
    {
        if (VurValue* answer = vurtext::MemberLookup(h, *name))
            return answer;
    }
    const int code = SpriteMembersIndex.Lookup(name->c_str());
    switch (code)
    {
    case kX:
    {
        // Taken in a statement of its own, because reading the inset may run the field's layout,
        // and that can move the field. C++ doesn't fix the order in which the two sides of a + are
        // worked out, so a single expression could use the old x.
        const float inset = TextInsetX(h);
        return VurNewFloat(h->GetProceduralProperty(0) + inset);
    }
    case kY:
        return VurNewFloat(h->GetProceduralProperty(1) + TextInsetY(h));
    case kXScale:
        return VurNewFloat(h->GetProceduralProperty(2));
    case kYScale:
        return VurNewFloat(h->GetProceduralProperty(3));
    case kWidth:
        return VurNewFloat(h->GetProceduralProperty(4));
    case kHeight:
        return VurNewFloat(h->GetProceduralProperty(5));
    case kRotation:
        return VurNewFloat(h->GetProceduralProperty(6));
    case kAlpha:
        return VurNewFloat(h->GetProceduralProperty(7));
    case kVisible:
        return VurNewBoolean(h->GetProceduralProperty(11) == 1.0f);
    case kCurrentFrame:
        // Scripts count frames from 1. A holder without a timeline has a current frame of -1 and
        // so reads 0.
        return VurNewFloat(static_cast<float>(h->CurrentFrame() + 1));
    case kTotalFrames:
    case kFramesLoaded:
        return VurNewFloat(static_cast<float>(FrameCountOf(h)));
    case kTarget:
        return VurNewString(h->GetName(false));
    case kUrl:
        return VurNewString(h->GetName(true));
    case kName:
        return VurNewString(h->Name());
    case kXMouse:
    case kYMouse:
        return VurNewFloat(PointerIn(h, code == kXMouse));
    default:
        break;
    }
    if (code >= kSetInterval && code <= kBoolean)
        return GlobalFunction(code);
    // The methods not made yet and everything else, the event names
    // included, are the member table's.
    return Method(code);
}

// True means the value has been dealt with in full, false that the caller should store it as an
// ordinary member. An undefined value given to a display property or the name returns false and
// leaves the clip itself unchanged.
bool VurCIH::MemberSet(VurValue* value, const QZStringC* name, VurValue* newValue)
{
    VurCIH* h = MemberHolder(value);
    if (!h || !name || !h->mInst)
        return false;
    if (h->IsDynamicTextInst() && newValue && vurtext::MemberSet(h, *name, newValue))
        return true;
    // Shapes, static texts and morphs are not in the list, so whatever is set on them is an
    // ordinary member.
    const bool takes =
        h->IsSpriteInstBase() || h->IsSpriteInst() || h->IsButtonInst() || h->IsDynamicTextInst() || h->IsLevelInst();
    if (!takes)
        return false;
    const int code = SpriteMembersIndex.Lookup(name->c_str());
    if (code == 0)
        return false;
    const bool undefined = !newValue || newValue->isNone() || !newValue->getIsDefined();
    switch (code)
    {
    case kX:
    case kY:
        if (undefined)
            return false;
        // A text field is stored 2 further along than the script says, while reading adds the
        // box's edge. With an edge at -2, setting 100 stores 102 and reads 100 again.
        h->SetProceduralProperty(code == kX ? 0 : 1, newValue->toFloat() + (h->IsDynamicTextInst() ? 2.0f : 0.0f),
                                 true);
        return true;
    case kXScale:
    case kYScale:
    case kAlpha:
    case kVisible:
    case kWidth:
    case kHeight:
    case kRotation:
    {
        if (undefined)
            return false;
        const int property = code == kXScale    ? 2
                             : code == kYScale  ? 3
                             : code == kAlpha   ? 7
                             : code == kVisible ? 11
                             : code == kWidth   ? 4
                             : code == kHeight  ? 5
                                                : 6;
        h->SetProceduralProperty(property, newValue->toFloat(), true);
        return true;
    }
    case kName:
    {
        if (undefined)
            return false;
        QZStringC text;
        newValue->toString(text);
        VurNativeHash* parentTable = h->mParent && h->mParent->mInst ? h->mParent->mInst->NativeHash(true) : nullptr;
        if (parentTable)
        {
            // The parent's table may hold the last reference to this clip, and Unset drops it; the
            // extra count keeps the clip alive until it is entered again. The old name must be
            // removed before mName changes, or its entry would stay behind.
            h->AddRef();
            parentTable->Unset(h->mName);
            h->mName = text;
            parentTable->Set(h->mName, h);
            h->Release();
        }
        else
            h->mName = text;
        return true;
    }
    default:
        break;
    }
    if (code < kFirstEvent || code > kLastEvent)
        return false;
    // A 0 in the table marks a name that registers nothing and is stored like any other member;
    // text fields register none of these events here.
    const std::uint32_t flag = kEventFlags[code - kFirstEvent];
    if (flag == 0 || h->IsDynamicTextInst())
        return false;
    VurNativeHash* table = h->mInst->NativeHash(true);
    if (!table)
        return false;
    // Null takes the member out of the table, while the none value is stored. Both count as
    // clearing the handler.
    const bool clears = !newValue || newValue->isNone();
    if (newValue)
        table->Set(*name, newValue);
    else
        table->Unset(*name);
    if (clears)
    {
        h->RemoveEventHandler(flag);
        // The clip leaves the input set only when no other input event is left, by clip event or
        // by member. The question comes after the table and the handler flag were changed, so the
        // handler just cleared is no longer in either.
        if (!(flag & kPlainEvents) && (h->Kind() == kInstSprite || h->Kind() == kInstCustomSprite) &&
            !h->HasEvent(vurevent::kInputMask))
            LeaveInputSet(h);
        return true;
    }
    h->SetEventHandler(flag);
    // The clip is marked dirty, and the mark is passed on, because the dirty flag takes part in
    // ticking and an enter-frame handler has to be reached each frame.
    if (flag == vurevent::kEnterFrame)
        h->SetDirtyState(true, true);
    if (!(flag & kPlainEvents) && h->IsSpriteInstBase())
        JoinInputSet(h);
    return true;
}

void VurCIH::AssociateInstToClass()
{
    // Clips created by scripts are left out; this is for sprites and movies the timeline placed.
    if (!mInst || !IsSpriteInstBase() || (mInst->RenderItem().flags & VurRenderData::kCreatedDynamic))
        return;
    VurNativeHash* table = mInst->NativeHash(true);
    if (!table)
        return;
    if (VurPrototype* fresh = VurPrototype::Create())
        table->SetPrototype(fresh);
    // The default parent of the clip's members. It is set before any class is looked for, so a
    // clip whose symbol has no registered class still inherits from movieclip.
    VurNativeHash* movieclip =
        gpGlobalGlobalObject ? VurHashOf(gpGlobalGlobalObject->Lookup(QZStringC("movieclip"))) : nullptr;
    if (movieclip && movieclip->GetPrototype())
        table->Set__Proto__(movieclip->GetPrototype());
    VurFile* file = OwnerFile();
    const std::int32_t index = file ? file->UnmapCharacter(mInst->Character()) : -1;
    // The index test has to come first: without a file the index is -1, so the file pointer is not
    // followed.
    if (index < 0 || !file->IsResolved() || !gpObjRegistrationHash)
        return;
    const std::uint32_t root = file->Resolved().Movie().root;
    const std::int32_t exports = file->S32(root + vurformat::kRootExportCount);
    for (std::int32_t e = 0; e < exports; ++e)
    {
        const std::uint32_t at =
            file->U32(root + vurformat::kRootExports) + vurformat::kExportSize * static_cast<std::uint32_t>(e);
        if (file->S32(at + vurformat::kExportCharacter) != index)
            continue;
        VurValue* ctor = VurRegisteredClass(QZStringC(std::string(file->Text(at + vurformat::kExportName)).c_str()));
        // The first export naming this character decides. If no class is registered under that
        // name, the search stops and later exports aren't tried.
        if (!ctor || ctor->isNone())
            return;
        // The clip is linked to the class's prototype before the constructor runs, so the
        // constructor can already call the class's methods on it.
        VurNativeHash* ctorTable = VurHashOf(ctor);
        if (ctorTable && ctorTable->GetPrototype() && ctorTable->GetPrototype()->getIsDefined())
            table->Set__Proto__(ctorTable->GetPrototype());
        // The constructor sees the clip's first frame in place.
        tick();
        SetHasClassFlag(1);
        VurActionInterpreter& interp = gVurActionInterpreter;
        // The script may register another class for the symbol while it runs, so the constructor
        // is held by a count of its own until the end.
        ctor->AddRef();
        // The token must go back to PopStaticData once the call is over, whether or not the
        // constructor ran.
        const int token = interp.PrepareForExecution();
        // Either push can fail. The constructor is called only when both went through, and below
        // each stack is popped only if its push succeeded, in the reverse order, so both end as
        // they were found.
        const bool onTargets = interp.targetStack().Push(this);
        const bool onConstruction = onTargets && interp.constructionStack().Push(this);
        SetInCtor(true);
        if (onConstruction)
        {
            VurValue* result = interp.callFunctionValue(this, ctor, 0, nullptr);
            // The result of a constructor is not used, but it comes with a reference that has to
            // be given back.
            result->Release();
        }
        SetInCtor(false);
        if (onConstruction)
            interp.constructionStack().pop();
        if (onTargets)
            interp.targetStack().pop();
        VurScriptFunctionBase::PopStaticData(token);
        ctor->Release();
        // Handlers that come from the class's prototype never went through MemberSet, so they are
        // looked for once the constructor is done. Only a clip for which some are found joins the
        // input set.
        if (FindAndSetEvents())
            JoinInputSet(this);
        return;
    }
}
