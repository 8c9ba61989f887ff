/*
 * Lets scripts create dynamic text fields, read and write their members and exchange text formats
 * with them, while the host does the layout itself. A write stores its value in the field and,
 * where a new layout is wanted, raises kPending. A read that depends on laid-out text goes through
 * LayOutIfPending to EnsureStringAllocated, which hands the host a filled request and copies the
 * box, measures and line count back into the field. Fields made by script share one template
 * character, built on first need from the movie at level 0, so CreateTextField does nothing until
 * that movie is there.
 */
#include "uiplayer/clip/VurTextField.h"

#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/format/VurLayout.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/object/VurMemberIndex.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/builtin/TextFormat.h"
#include "uiplayer/object/builtin/VurNativeResults.h"
#include "uiplayer/object/builtin/VurTextFormat.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"

#include "foundation/io/ByteOrder.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

using Field = VurCharacterTextInst;

namespace
{

// Script depths sit above the timeline's.
constexpr std::int32_t kFieldDepthOffset = 16384;
// The template records: a text, then a movie, in one loose image.
constexpr std::uint32_t kTextRecord = 0;
// The movie record starts right where the text record ends: byte 60 (0x3c), which with the 20
// bytes of a sprite makes an image of 80.
constexpr std::uint32_t kMovieRecord = vurformat::kTextSize;

// Owns the image both characters below point into, and doubles as the "already made" mark:
// MakeTemplates builds only while it is null.
std::unique_ptr<VurFile> sTemplates;
VurCharacter sTextCharacter;
VurCharacter sMovieCharacter;

// Walks the display list of levels for the handle at depth 0. No current target, no list and no
// such depth all give null.
VurFile* LevelZeroMovie()
{
    VurAnimationTarget* target = VurAnimationTarget::Current();
    VurDisplayListState* levels = target ? target->Levels().State() : nullptr;
    for (VurCIH* h = levels ? levels->First() : nullptr; h; h = h->Next())
    {
        if (h->GetDepth() == 0)
            return h->OwnerFile();
    }
    return nullptr;
}

// Builds both templates together, once. Without a level 0 it returns before touching any state, so
// a later call can still succeed.
bool MakeTemplates()
{
    if (sTemplates)
        return true;
    VurFile* movie = LevelZeroMovie();
    if (!movie)
        return false;
    std::int32_t font = -1;
    // The loop ends at the first font found. With no font the number stays -1, which FontName
    // treats as having none.
    for (std::int32_t i = 0; i < movie->CharacterCount() && font < 0; ++i)
    {
        const VurCharacter* c = movie->Character(i);
        if (c && c->type == vurformat::kCharFont)
            font = i;
    }
    // The zero fill supplies the fields not written below: references read as none, the alignment
    // as 0 and the sprite's frame count as 0.
    std::vector<std::uint8_t> image(kMovieRecord + vurformat::kSpriteSize, 0);
    std::uint8_t* text = image.data() + kTextRecord;
    WriteU32BE(text + vurformat::kCharType, vurformat::kCharDynamicText);
    WriteU32BE(text + vurformat::kCharOwner, vurformat::kCharMarker);
    const float box[4] = {-2.0f, -2.0f, 2.0f, 2.0f};
    for (int k = 0; k < 4; ++k)
        WriteF32BE(text + vurformat::kTextBounds + 4 * k, box[k]);
    WriteS32BE(text + vurformat::kTextFont, font);
    WriteF32BE(text + vurformat::kTextFontSize, 12.0f);
    std::uint8_t* sprite = image.data() + kMovieRecord;
    WriteU32BE(sprite + vurformat::kCharType, vurformat::kCharSprite);
    WriteU32BE(sprite + vurformat::kCharOwner, vurformat::kCharMarker);
    sTemplates = std::make_unique<VurFile>();
    // The records have to be complete by now, because the image is given away here.
    sTemplates->HoldRecords(std::move(image));
    // The record lies in sTemplates, but the font number counts among the characters of the level
    // 0 movie. That movie is therefore passed as the owner, which FontName prefers over the file
    // when it looks the number up.
    sTextCharacter = VurCharacter{sTemplates.get(), 0, vurformat::kCharDynamicText, kTextRecord, movie};
    sMovieCharacter = VurCharacter{sTemplates.get(), 0, vurformat::kCharSprite, kMovieRecord, movie};
    return true;
}

// Gate for the format methods: turns a script value into a text handle, or null if it is missing,
// undefined, of another kind or without a character instance. Past this check the callers use
// GetDynamicTextInst without testing it.
VurCIH* TextHolder(VurValue* value)
{
    if (!value || value->getVtblIndex() != kVurCIH || !value->getIsDefined())
        return nullptr;
    auto* h = static_cast<VurCIH*>(value);
    return h->IsDynamicTextInst() && h->GetCharacterInst() ? h : nullptr;
}

// Name of the font character the field refers to, or null as soon as a link is missing: no
// character, no movie, a negative id, or an id that is not a font.
const char* FontName(const Field& field)
{
    const VurCharacter* c = field.Character();
    const VurFile* movie = c ? (c->owner ? c->owner : c->file) : nullptr;
    const VurCharacter* font = movie && field.fontId >= 0 ? movie->Character(field.fontId) : nullptr;
    if (!font || !font->file || font->type != vurformat::kCharFont)
        return nullptr;
    return font->file->Text(font->at + vurformat::kFontName).data();
}

void FillRequest(const Field& field, VurAllocateStringParameters& request)
{
    // The reset matters because the format's part is filled in only when there is a format.
    // Without one, the indent and margins keep their -1 and the style flags their 0.
    request = VurAllocateStringParameters();
    const TextFormat* format = field.GetTextFormatConst();
    // A font named by the format wins over the movie's own. The pointer may be null, and like the
    // text pointer below it is borrowed, so the request must not outlive a change to the field.
    request.fontName = format && !format->font.IsEmpty() ? format->font.c_str() : FontName(field);
    request.xMin = field.box.xMin;
    request.yMin = field.box.yMin;
    request.xMax = field.box.xMax;
    request.yMax = field.box.yMax;
    request.alignment = field.alignment;
    request.boxAlignment = field.boxAlignment;
    request.multiline = field.multiline ? 1 : 0;
    request.wordWrap = field.wordWrap ? 1 : 0;
    // A format colour has no alpha of its own and is made opaque: 0x336699 becomes 0xff336699. An
    // unset one falls back to the field's colour as stored.
    request.colour =
        format && format->colour != TextFormat::kUnsetColour ? (format->colour | 0xff000000u) : field.textColour;
    request.backgroundColour = (field.backgroundColour & 0xffffffu) | 0xff000000u;
    request.borderColour = (field.borderColour & 0xffffffu) | 0xff000000u;
    request.drawsBackground = field.drawsBackground ? 1 : 0;
    request.drawsBorder = field.drawsBorder ? 1 : 0;
    request.fontSize = field.fontSize;
    request.scroll = field.scroll;
    request.text = field.text.c_str();
    request.stateFlags = field.state;
    if (format)
    {
        // kNoStyle is a marker and not a set of flags, so the host is given 0 in its place.
        request.styleFlags = format->styleFlags == TextFormat::kNoStyle ? 0 : format->styleFlags;
        request.indent = format->indent;
        request.leftMargin = format->leftMargin;
        request.rightMargin = format->rightMargin;
    }
}

// Brings the measures up to date before they are read. The field's parent serves as the scope in
// which its text is refreshed.
void LayOutIfPending(VurCIH* h)
{
    if (h->GetDynamicTextInst()->state & Field::kPending)
        VurCIH::EnsureStringAllocated(h, h->Parent());
}

// The size scripts read: the box where the box is fixed or wraps, else the
// laid-out text with its 2-unit margins.
float FieldSize(VurCIH* h, bool width)
{
    LayOutIfPending(h);
    const Field& field = *h->GetDynamicTextInst();
    if (field.boxAlignment == Field::kNone || field.wordWrap)
        return h->GetProceduralProperty(width ? 4 : 5);
    // A laid-out width of 50 reads as 54. An empty text reads as 4, which agrees with the box
    // EnsureStringAllocated gives it.
    return (width ? field.textWidth : field.textHeight) + 4.0f;
}

// Reads back what StoreAutoSize stored, in its canonical word: "true" comes back as "left" and
// "false" as "none".
const char* AutoSizeName(std::int32_t setting)
{
    switch (setting)
    {
    case Field::kLeft:
        return "left";
    case Field::kRight:
        return "right";
    case Field::kCentre:
        return "center";
    default:
        return "none";
    }
}

void StoreAutoSize(Field& field, VurValue* value)
{
    std::string text = VurTextOf(value).c_str();
    // Makes the words match in any case. The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool off = text == "false" || text == "none";
    // Has to run before the alignment is stored, since it tells switching on from a later change
    // by the old value.
    field.state |= field.boxAlignment == Field::kNone && !off ? Field::kAutoSizeOn : Field::kAutoSizeChanged;
    // A word that matches none of these branches leaves the box alignment as it was.
    if (text == "left" || text == "true")
        field.boxAlignment = Field::kLeft;
    else if (text == "center")
        field.boxAlignment = Field::kCentre;
    else if (text == "right")
        field.boxAlignment = Field::kRight;
    else if (off)
        field.boxAlignment = Field::kNone;
    field.Change(Field::kPending);
}

// The field's format, made with every property unset when it has none.
TextFormat& FormatOf(Field& field)
{
    // A mere read through the getters attaches a format too; from then on the field has one that
    // textColour writes must keep in step.
    if (!field.GetTextFormatConst())
        field.SetTextFormat(new TextFormat());
    return *field.GetTextFormatWritable();
}

// What both getters report on top of the field's format: its font, size
// and alignment as they stand.
void ReportField(const VurCIH* h, TextFormat& report)
{
    const Field& field = *h->GetDynamicTextInst();
    const char* font = FontName(field);
    report.font = font ? font : "";
    // Alignment and size come from the field itself, where SetTextFormat also stores them.
    report.alignment = static_cast<std::uint32_t>(field.alignment);
    report.size = field.fontSize;
}

// Wraps a copy of the record's settings in a script object, answering undefined when none can be
// made.
VurValue* NewTextFormat(const TextFormat& record)
{
    VurTextFormat* made = VurTextFormat::Create(&record);
    return made ? static_cast<VurValue*>(made) : gpUndefinedValue;
}

} // namespace

namespace VurCharacterHelper
{

// The characters are cleared along with the file because they hold plain pointers into it and to
// the level 0 movie. The next getter call then builds both again from whatever movie is at level
// 0.
void Initialize()
{
    sTemplates.reset();
    sTextCharacter = VurCharacter{};
    sMovieCharacter = VurCharacter{};
}

void Shutdown()
{
    Initialize();
}

// The address is that of a static object and is the same on each success, but what it holds is
// emptied by Initialize and Shutdown.
const VurCharacter* GetVurTextCharacter()
{
    return MakeTemplates() ? &sTextCharacter : nullptr;
}

const VurCharacter* GetVurMovieCharacter()
{
    return MakeTemplates() ? &sMovieCharacter : nullptr;
}

} // namespace VurCharacterHelper

// Refreshes the text, then lays it out unless kLaidOut says that is done. An empty text is settled
// here without the host; other text goes out in a request whose results replace the field's box
// and measures.
void VurCIH::EnsureStringAllocated(VurCIH* h, VurCIH* root)
{
    if (!h || !h->IsDynamicTextInst() || !h->GetCharacterInst())
        return;
    Field& field = *h->GetDynamicTextInst();
    // Comes before the kLaidOut test because that test may end the method, and callers still count
    // on a current text.
    field.UpdateText(root);
    if (field.state & Field::kLaidOut)
        return;
    // Lets go of the old handle first, so the field does not hold it while the host works on the
    // new text.
    field.SetZID(nullptr);
    if (field.text.IsEmpty())
    {
        field.SetZID(sEmptyAssetString);
        // An auto-sized empty field shrinks to its two 2-unit margins: a box from -2 to 98 then
        // ends at 2. A wrapping field keeps its width, as only its height follows the text.
        if (field.boxAlignment != Field::kNone)
        {
            field.box.yMax = field.box.yMin + 4.0f;
            if (!field.wordWrap)
                field.box.xMax = field.box.xMin + 4.0f;
        }
        field.textWidth = 0.0f;
        field.textHeight = 0.0f;
        field.maxScroll = 1;
    }
    else
    {
        VurAllocateStringParameters request;
        FillRequest(field, request);
        // The host writes its results into the same request. Without a host entry the request
        // stays as filled: the box is unchanged, the measures are 0 and the line count is 1.
        void* handle = gVurFuncs.allocateString ? gVurFuncs.allocateString(&request) : nullptr;
        field.SetZID(handle);
        if (field.boxAlignment != Field::kNone)
        {
            // Both widths are needed before the box is overwritten below. Growing from 4 to 104 at
            // x = 50, a centred field moves to 0 and a right-aligned one to -50, which keeps its
            // middle or its right edge in place; a left-aligned one stays.
            const float before = field.box.xMax - field.box.xMin;
            const float after = request.xMax - request.xMin;
            const float x = h->GetProceduralProperty(0);
            if (field.boxAlignment == Field::kCentre)
                h->SetProceduralProperty(0, x - (after - before) / 2.0f, true);
            else if (field.boxAlignment == Field::kRight)
                h->SetProceduralProperty(0, x + before - after, true);
        }
        field.box = {request.xMin, request.yMin, request.xMax, request.yMax};
        field.maxScroll = request.lineCount;
        field.textWidth = request.laidOutWidth;
        field.textHeight = request.laidOutHeight;
        field.length = request.length;
        // A shorter text may no longer reach the old scroll line: scroll 9 with 5 lines becomes 5.
        if (field.scroll > field.maxScroll)
            field.scroll = field.maxScroll;
    }
    // Set even when the host gave no handle, so a failed layout is not tried again while the flag
    // stands.
    field.state |= Field::kLaidOut;
}

namespace vurtext
{

// Maps the name to a code and makes a fresh script value from the field. The handle must already
// be known to be a text field, since its instance is used unchecked.
VurValue* MemberLookup(VurCIH* h, const QZStringC& name)
{
    const int code = TextMembersIndex.Lookup(name.c_str());
    // Code 0 is a name the index does not know. Code 6 is known but has no value to read here,
    // although MemberSet accepts it.
    if (code == 0 || code == 6)
        return nullptr;
    Field& field = *h->GetDynamicTextInst();
    switch (code)
    {
    case 1:
        return VurNewString(AutoSizeName(field.boxAlignment));
    case 2:
        return VurNewBoolean(field.drawsBackground);
    case 3:
        // Scripts see 24-bit colours: a stored 0xff0000ff reads as 255.
        return VurNewInteger(static_cast<std::int32_t>(field.backgroundColour & 0xffffffu));
    case 4:
        return VurNewBoolean(field.drawsBorder);
    case 5:
        return VurNewInteger(static_cast<std::int32_t>(field.borderColour & 0xffffffu));
    case 7:
        // The length is counted on the refreshed text itself and not taken from field.length,
        // which holds what the host reported.
        field.UpdateText(h->Parent());
        return VurNewInteger(static_cast<std::int32_t>(field.text.GetLength()));
    case 8:
        return gpUndefinedValue;
    case 9:
        // The line count is known only after a layout, and the layout may also lower the scroll
        // position.
        LayOutIfPending(h);
        return VurNewInteger(static_cast<std::int32_t>(field.maxScroll));
    case 10:
        return VurNewBoolean(field.multiline);
    case 11:
        LayOutIfPending(h);
        return VurNewInteger(static_cast<std::int32_t>(field.scroll));
    case 12:
        field.UpdateText(h->Parent());
        return VurNewString(field.text);
    case 13:
        return VurNewInteger(static_cast<std::int32_t>(field.textColour & 0xffffffu));
    case 14:
    case 15:
        if (field.text.IsEmpty())
            return VurNewFloat(0.0f);
        LayOutIfPending(h);
        // The bare text measures, without the margins FieldSize adds: 50 here where the width
        // member may read 54.
        return VurNewFloat(code == 14 ? field.textHeight : field.textWidth);
    case 16:
        return VurNewString("dynamic");
    case 17:
        return field.variable.IsEmpty() ? gpUndefinedValue : VurNewString(field.variable);
    case 18:
        return VurNewBoolean(field.wordWrap);
    case 19:
    case 20:
        return VurNewFloat(FieldSize(h, code == 20));
    case 21:
        return VurNewBoolean(field.mouseWheel);
    default:
        return nullptr;
    }
}

// Stores the value and reports the change with a flag of its own kind. Colour, border and
// background changes leave the layout alone; text, wrapping and size changes add kPending. The
// boolean and number members call through the value, so it must not be null there; the two sizes
// test it.
bool MemberSet(VurCIH* h, const QZStringC& name, VurValue* value)
{
    const int code = TextMembersIndex.Lookup(name.c_str());
    if (code == 0)
        return false;
    Field& field = *h->GetDynamicTextInst();
    switch (code)
    {
    case 1:
        StoreAutoSize(field, value);
        return true;
    case 2:
        field.drawsBackground = value->toBool();
        field.Change(Field::kBackgroundChanged);
        return true;
    case 3:
        field.backgroundColour = static_cast<std::uint32_t>(value->toInteger());
        field.Change(Field::kBackgroundColourChanged);
        return true;
    case 4:
        field.drawsBorder = value->toBool();
        field.Change(Field::kBorderChanged);
        return true;
    case 5:
        field.borderColour = static_cast<std::uint32_t>(value->toInteger());
        field.Change(Field::kBorderColourChanged);
        return true;
    case 6:
    // Accepted and dropped. Returning true keeps the clip members from handling these names.
    case 8:
    case 16:
        return true;
    case 10:
        field.multiline = value->toBool();
        return false;
    case 11:
    {
        const std::uint32_t wanted = static_cast<std::uint32_t>(value->toInteger());
        // The layout must come first, because it sets the limit and may itself lower the scroll
        // position that is compared below.
        LayOutIfPending(h);
        const std::uint32_t old = field.scroll;
        // Lines count from 1: with a limit of 5, a wanted 99 becomes 5 and a wanted 0 becomes 1.
        // The lower bound is applied last and so wins.
        field.scroll = std::max(std::min(wanted, field.maxScroll), 1u);
        if (field.scroll != old)
            field.Change(Field::kTextChanged | Field::kPending);
        return false;
    }
    case 12:
    {
        const QZStringC text = VurTextOf(value);
        // Assigning the same text again costs neither a new layout nor a write to the variable.
        if (!(text == field.text))
        {
            field.SetTextValue(text);
            // A bound variable is given the same text so the two agree. It is set on the nearest
            // enclosing sprite; when there is none, only the field changes.
            if (!field.variable.IsEmpty())
            {
                VurCIH* scope = h->Parent();
                while (scope && !scope->IsSpriteInstBase())
                    scope = scope->Parent();
                if (scope)
                    gVurActionInterpreter.setVariable(scope, nullptr, field.variable.c_str(), VurNewString(text));
            }
            field.Change(Field::kTextChanged | Field::kPending);
        }
        return true;
    }
    case 13:
        field.textColour = static_cast<std::uint32_t>(value->toInteger()) | 0xff000000u;
        field.Change(Field::kTextColourChanged);
        // FillRequest prefers the format's colour over the field's, so an existing format has to
        // take the new one or the change would not show.
        if (TextFormat* format = field.GetTextFormatWritable())
            format->colour = field.textColour & 0xffffffu;
        return true;
    case 17:
    {
        const QZStringC variable = VurTextOf(value);
        if (!(variable == field.variable))
        {
            field.variable = variable;
            // The new name has to be in place before this call, which takes the text again for the
            // new binding.
            field.SetText(h->Parent());
            field.Change(Field::kTextChanged | Field::kPending);
        }
        return true;
    }
    case 18:
        field.wordWrap = value->toBool();
        field.Change(Field::kWordWrapChanged | Field::kPending);
        return true;
    case 19:
    case 20:
    {
        if (!value || value->isUndefined())
            return false;
        const float size = value->toFloat();
        // A negative size is ignored, yet counts as handled.
        if (size < 0.0f)
            return true;
        if (code == 19)
        {
            // Only the far edge moves: with yMin at -2, a height of 100 puts yMax at 98.
            field.box.yMax = field.box.yMin + size;
            field.Change(Field::kHeightChanged | Field::kPending);
        }
        else
        {
            field.box.xMax = field.box.xMin + size;
            field.Change(Field::kWidthChanged | Field::kPending);
        }
        return true;
    }
    case 21:
    {
        field.mouseWheel = value->toBool();
        VurAnimationTarget* target = VurAnimationTarget::Current();
        if (field.mouseWheel && target)
        {
            // The handle is added only if the set lacks it, so setting the member repeatedly does
            // not register it twice. The input list gets the same duplicate test by a search.
            VurValueSet<VurValue*>* listeners = target->mouseListenerSet;
            if (listeners && !listeners->has(h))
            {
                listeners->add(h);
                auto& input = target->inputSet;
                if (std::find(input.begin(), input.end(), h) == input.end())
                    input.push_back(h);
            }
        }
        return false;
    }
    default:
        // length, maxscroll, textHeight, textWidth: read-only here.
        return false;
    }
}

// Up to two arguments are allowed but not read, so the answer describes the field as a whole. The
// report is a copy, and filling its gaps does not alter the field's format.
VurValue* GetTextFormat(VurValue* self, int argc)
{
    VurCIH* h = TextHolder(self);
    if (!h || argc > 2)
        return gpUndefinedValue;
    Field& field = *h->GetDynamicTextInst();
    TextFormat report = FormatOf(field);
    // Unset styles read as false rather than undefined.
    report.styleFlags |= TextFormat::kBoldGiven | TextFormat::kItalicGiven | TextFormat::kUnderlineGiven;
    if (report.colour == TextFormat::kUnsetColour)
        report.colour = field.textColour & 0xffffffu;
    ReportField(h, report);
    return NewTextFormat(report);
}

// Takes no arguments. Styles the format leaves unset stay unset here, unlike in GetTextFormat.
VurValue* GetNewTextFormat(VurValue* self, int argc)
{
    VurCIH* h = TextHolder(self);
    if (!h || argc != 0)
        return gpUndefinedValue;
    Field& field = *h->GetDynamicTextInst();
    TextFormat report = FormatOf(field);
    if (report.colour == TextFormat::kUnsetColour)
        report.colour = field.textColour;
    ReportField(h, report);
    return NewTextFormat(report);
}

// Merges a script's format into the field's own and copies size and alignment to the field. An
// argument that is not a defined text format changes nothing, and the result is undefined in every
// case.
VurValue* SetTextFormat(VurValue* self, int argc)
{
    VurCIH* h = TextHolder(self);
    if (!h || argc < 1 || argc > 3)
        return gpUndefinedValue;
    VurValue* argument = VurStackAt(0);
    if (!argument || argument->getVtblIndex() != kVurTextFormat || !argument->getIsDefined())
        return gpUndefinedValue;
    TextFormat& given = static_cast<VurTextFormat*>(argument)->Format();
    Field& field = *h->GetDynamicTextInst();
    TextFormat& own = FormatOf(field);
    // The flags and the font are saved before the assignment replaces the whole record. Styles add
    // up, and a format without a font keeps the old one; the indent and margins are taken as
    // given.
    const std::uint32_t flags = own.styleFlags | given.styleFlags;
    const QZStringC font = own.font;
    own = given;
    own.styleFlags = flags;
    if (given.font.IsEmpty())
        own.font = font;
    const bool colourSet = given.colour != TextFormat::kUnsetColour;
    if (colourSet)
        field.Change(Field::kFormatChanged | Field::kTextColourChanged);
    if (given.size != TextFormat::kUnsetSize)
    {
        // The given format is the script's own object, held by reference, so a size of 0 or below
        // becomes 1 there as well.
        if (given.size <= 0.0f)
            given.size = 1.0f;
        own.size = given.size;
        // The layout request reads size and alignment from the field and not from its format, so
        // both are stored in the field too.
        field.fontSize = given.size;
        field.Change(Field::kFormatChanged | Field::kPending);
    }
    if (given.alignment != TextFormat::kUnsetAlign)
    {
        field.alignment = static_cast<std::int32_t>(given.alignment);
        field.Change(Field::kFormatAlignChanged | Field::kPending);
    }
    if (colourSet)
        field.Change(Field::kTextColourChanged);
    return gpUndefinedValue;
}

// Expects exactly six arguments: name, depth, x, y, width and height. The result is undefined even
// on success, so a script reaches the new field by its name.
VurValue* CreateTextField(VurValue* self, int argc)
{
    if (!self || self->getVtblIndex() != kVurCIH || !self->getIsDefined() || argc != 6)
        return gpUndefinedValue;
    auto* parent = static_cast<VurCIH*>(self);
    const VurCharacter* character = VurCharacterHelper::GetVurTextCharacter();
    if (!parent->IsSpriteInstBase() || !character)
        return gpUndefinedValue;
    const QZStringC name = VurTextOf(VurStackAt(0));
    // A script depth of 5 becomes 16389.
    const std::int32_t depth = VurStackAt(1)->toInteger() + kFieldDepthOffset;
    const float x = VurStackAt(2)->toFloat();
    const float y = VurStackAt(3)->toFloat();
    const float width = VurStackAt(4)->toFloat();
    const float height = VurStackAt(5)->toFloat();
    // The insertion can fail or yield something other than a text, so both are tested before the
    // instance is used.
    VurCIH* child = parent->InsertChild(nullptr, character, depth, name.c_str(), nullptr);
    if (!child || !child->IsDynamicTextInst())
        return gpUndefinedValue;
    Field& field = *child->GetDynamicTextInst();
    field.GetRenderItemWritable().flags |= VurRenderData::kCreatedDynamic | VurRenderData::kVisible;
    field.state |= Field::kCreatedDynamic | Field::kPending;
    // The template's box starts 2 above and left of the origin, so the text
    // box spans the rectangle asked for.
    child->SetProceduralProperty(0, x + 2.0f, false);
    child->SetProceduralProperty(1, y + 2.0f, false);
    // With x = 10 and width = 100 the field stands at 12 and its box runs from -2 to 98, covering
    // 10 to 110.
    field.box.xMax = field.box.xMin + width;
    field.box.yMax = field.box.yMin + height;
    return gpUndefinedValue;
}

} // namespace vurtext
