/*
 * Fills the player's callback record and answers the callbacks that deal in text. Initialize
 * installs the slots, a number of them stubs that do nothing, and resets the shared state kept
 * here: the registered UI object, the awaited movie and the table of text records. A read of an
 * extern variable tries the fixed underscore names, then the UI object, and at last gives back the
 * name itself. A write has to get past the wait for a movie before the underscore commands and the
 * UI object see it. A dynamic text takes a table record until deallocateString gives it back.
 */
#include "ui/core/host/VurAuxPCEorGL.h"

#include "engine/console/input/EVibrate.h"
#include "engine/formats/data/ERQuickdata.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "platform/os/OS.h"
#include "ui/core/base/CommandTables.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/text/Localization.h"
#include "ui/core/text/UIDB.h"
#include "ui/core/text/UIQDTarget.h"
#include "uiplayer/clip/VurTextField.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/player/VurPlayer.h"
#include "uiplayer/timeline/VurCharacterInst.h"
#include "uiplayer/value/VurString.h"

#include <cstring>
#include <string>

namespace
{

// A single slot, not a chain: a second object is turned away until the first is removed.
UIObjectBase* gpUiObjectList = nullptr;
VurAllocString allocStrings[kVurAllocStrings];
std::string gAwaitedMovie;
bool gbAwaiting = false;
bool gbFinishedFlashInit = false;
bool gbAllowControllerReading = true;

constexpr const char* kReadySuffix = "_ready";
constexpr const char* kLoadVariablesAnswer = "company=Q%20Z&game=tavs&function=loadVariables";
constexpr const char* kLoadVariablesNullAnswer = "loadVariablesNULL";
// Besides answering the stage size, these two turn a laid-out text's size into fractions of the
// stage in allocateString.
constexpr float kStageWidth = 640.0f;
constexpr float kStageHeight = 480.0f;

void NoOp() {}
void NoOpColour(unsigned int) {}
void NoOpTrace(const char*, const char*) {}
void NoOpRecord(const void*, unsigned int) {}
void NoOpName(const char*) {}
void NoOpConstants(void*, const void*, unsigned int) {}
// Answers 1 on the first call, so the player never has to poll this host.
int ReadyAtOnce(void*)
{
    return 1;
}
void NoOpCommand(const char*, const char*) {}
void NoOpUnitRelease(void*, int) {}
int NoHit(void*, float, float, int)
{
    return 0;
}
int NoBytes(void*)
{
    return 0;
}
float StageHeight()
{
    return kStageHeight;
}
float StageWidth()
{
    return kStageWidth;
}

// The text answers here are made through this one call, so the player gets a value of its own kind
// and not a bare pointer.
void* StringValue(const char* text)
{
    return VurValueFactory::CreateString(text);
}

// A fixed answer built in a heap buffer of exactly its size, as the movie's
// own variables always were.
void* FixedAnswer(unsigned int size, const char* format, const char* text)
{
    // The size counts the terminator: "GC" needs 3 bytes and "release" 8. A new fixed answer must
    // bring its own size.
    auto* buffer = static_cast<char*>(TavsVurMalloc(size));
    if (!buffer)
        return StringValue("");
    Snprintf(buffer, size, format, text);
    void* value = StringValue(buffer);
    TavsVurFreeFunc(buffer);
    return value;
}

// The size limits the digits: 2 bytes leave room for one digit and the terminator, 8 bytes for
// seven characters.
void* NumberAnswer(unsigned int size, int number)
{
    auto* buffer = static_cast<char*>(TavsVurMalloc(size));
    if (!buffer)
        return StringValue("");
    Snprintf(buffer, size, "%d", number);
    void* value = StringValue(buffer);
    TavsVurFreeFunc(buffer);
    return value;
}

// Null means that the name is not one of the fixed ones, and getExternVariable then asks the UI
// object. A failed buffer allocation gives an empty string value instead, so it still ends the
// lookup.
void* FixedExtern(const char* name)
{
    if (std::strcmp(name, "_platform") == 0)
        return FixedAnswer(3, "%s", "GC");
    if (std::strcmp(name, "_build") == 0)
        return FixedAnswer(8, "%s", "release");
    if (std::strcmp(name, "_sku") == 0)
        return FixedAnswer(3, "%s", "us");
    if (std::strcmp(name, "_lang") == 0)
        return FixedAnswer(3, "%s", vurauxhost::LanguageCode(_quickdataman.GetCurrentLanguage()));
    if (std::strcmp(name, "_enable_debug") == 0)
        return FixedAnswer(2, "%s", "0");
    if (std::strcmp(name, "_currentPlayer") == 0)
        return NumberAnswer(2, VurGetCurrentPlayer());
    struct Pointer
    {
        const char* name;
        bool x;
        int controller;
    };
    for (Pointer p : {Pointer{"_xMouse0", true, 0}, Pointer{"_yMouse0", false, 0}, Pointer{"_xMouse1", true, 1},
                      Pointer{"_yMouse1", false, 1}})
    {
        // The cast drops the fraction, so a position of 123.7 is answered as "123".
        if (std::strcmp(name, p.name) == 0)
            return NumberAnswer(8,
                                static_cast<int>(p.x ? VurGetXMousePos(p.controller) : VurGetYMousePos(p.controller)));
    }
    return nullptr;
}

// The movie's debug line stops the program when its first tag asks to.
void DebugMessage(const char* value)
{
    // With the option off the message is ignored whatever its tag, a fatal one included.
    if (!_globals.enable_flash_debug_messages || !value)
        return;
    // The order of this list decides, not the order in the message: "[FATAL] after [ERROR]"
    // matches "[ERROR]" first and returns without a stop.
    for (const char* tag : {"[WARNING]", "[ERROR]", "[FATAL]", "[BPOINT]", "[DEBUG]", "[VERBOSE]"})
    {
        if (!std::strstr(value, tag))
            continue;
        if (std::strcmp(tag, "[FATAL]") == 0 || std::strcmp(tag, "[BPOINT]") == 0)
            OSPanic("vurauxpceorgl", 472, "QZ_DEBUG_BREAK");
        return;
    }
}

// At most the scratch's units of a wide text, terminated.
void CopyWide(unsigned short* dest, const unsigned short* src)
{
    // The bound keeps one unit back, so at most 4095 units are copied and the terminator lands at
    // index 4095 at the latest. A null source leaves an empty text.
    int n = 0;
    for (; src && src[n] && n + 1 < kVurTextScratchUnits; ++n)
        dest[n] = src[n];
    dest[n] = 0;
}

// Works in place: the buffer must hold kVurTextScratchUnits units, since that capacity is passed
// on whatever the text's length.
void SubstituteTags(unsigned short* text)
{
    UIQDTarget::UIQDSubstitutionStrings(text, kVurTextScratchUnits, nullptr, nullptr);
}

// The text a dynamic text's name stands for.
void SourceText(const char* name, unsigned short* text)
{
    text[0] = 0;
    // Both arguments are the name without its prefix. The answer belongs to this function, which
    // frees it after the copy, and no tags are substituted in it. Without an answer the text stays
    // empty; the prefix itself is never shown.
    if (std::strncmp(name, "getloc:", 7) == 0)
    {
        const char* rest = name + 7;
        if (unsigned short* answer = GetLocalizableCommandTable::Instance()->ExecuteCommand(rest, rest))
        {
            CopyWide(text, answer);
            TavsVurFreeFunc(answer);
        }
        return;
    }
    if (std::strncmp(name, "qd:", 3) == 0)
    {
        // Unlike the other two prefixes, "qd:" stays on the name that is handed over.
        CopyWide(text, UIQDTarget::GetQuickdataText(name));
        SubstituteTags(text);
        return;
    }
    if (std::strncmp(name, "uidb:s:", 7) == 0)
    {
        CopyWide(text, UIDB::UIDBGetString(name + 7));
        return;
    }
    // A name without a known prefix is looked up as a localised string, and failing that its own
    // UTF-8 bytes become the text. Both outcomes then go through tag substitution.
    if (const unsigned short* localised = localization::GetLocalizedString(name))
        CopyWide(text, localised);
    else
        UTF8ToUCS2(name, -1, text, kVurTextScratchUnits);
    SubstituteTags(text);
}

// The reset comes last because it overwrites both pointers. It also clears inUse, which makes the
// record available to allocateString again.
void FreeRecord(VurAllocString& record)
{
    TavsVurFreeFunc(record.text);
    delete record.paragraph;
    record = VurAllocString();
}

// Needs both a vibration object and the player's rumble option; without either the request is
// dropped silently.
void Vibrate()
{
    EVibrate* vibrate = _globals.GetVibrate();
    if (vibrate && GetOptionsRecon().rumbleEnabled)
        vibrate->VibrateMotorOne(0, 1.0f, 0.05f);
}

// Leaves gbFinishedFlashInit and gbAllowControllerReading as they are; Initialize sets those two
// itself.
void ClearTables()
{
    for (VurAllocString& record : allocStrings)
        record = VurAllocString();
    gpUiObjectList = nullptr;
    gAwaitedMovie.clear();
    gbAwaiting = false;
}

void FillRecord(vurhost::VurFuncs& f)
{
    // Starting from a fresh record keeps a second Initialize from inheriting slots of the first; a
    // slot not assigned below has its default.
    f = vurhost::VurFuncs();
    f.allocate = TavsVurMalloc;
    f.free = TavsVurFreeFunc;
    f.reserved4 = NoOp;
    f.backgroundColour = NoOpColour;
    f.trace = NoOpTrace;
    f.recordWrite = NoOpRecord;
    f.screenGrabName = NoOpName;
    f.constantsHandedOver = NoOpConstants;
    f.isReady = ReadyAtOnce;
    f.command = NoOpCommand;
    f.loadVariables = vurauxhost::loadVariables;
    f.loadVariablesNull = vurauxhost::loadVariablesNULL;
    f.setExternVariable = vurauxhost::setExternVariable;
    f.getExternVariable = vurauxhost::getExternVariable;
    f.reserved19 = NoOp;
    f.allocateString = vurauxhost::allocateString;
    f.deallocateString = vurauxhost::deallocateString;
    f.releaseRenderingUnit = NoOpUnitRelease;
    f.hitTest = NoHit;
    f.reserved35 = NoOp;
    f.bytesTotal = NoBytes;
    f.bytesLoaded = NoBytes;
    f.getStageHeight = StageHeight;
    f.getStageWidth = StageWidth;
    // Comes last, so a slot that the drawing half also sets replaces the one given above.
    vurauxhost::FillDrawingSlots(f);
}

} // namespace

bool VurAuxPCEorGL_Initialize(int, int, const char*)
{
    // The record carries the allocate and free slots, so it is complete before the player's pools
    // are built at the end.
    FillRecord(gVurFuncs);
    ClearTables();
    vurauxhost::StartDrawing();
    gbFinishedFlashInit = false;
    gbAllowControllerReading = true;
    return VurAllocatorInitialize(65536, 16384, 65536, 16384);
}

void VurAuxPCEorGL_Shutdown()
{
    // The player's pools go first, while the host's tables and drawing state are still there.
    VurAllocatorShutdown();
    ClearTables();
    vurauxhost::StopDrawing();
}

UIObjectBase* VurAuxPCEorGL_SetUiObject(UIObjectBase* object)
{
    if (!object)
        return nullptr;
    // Taking the object out first makes a repeated registration succeed. With A held, setting A
    // answers null and keeps A, while setting B answers A and B is not stored.
    VurAuxPCEorGL_RemoveUiObject(object);
    if (gpUiObjectList)
        return gpUiObjectList;
    gpUiObjectList = object;
    return nullptr;
}

bool VurAuxPCEorGL_RemoveUiObject(const UIObjectBase* object)
{
    // Only the pointers are compared, so a caller that is not the holder cannot empty another
    // object's slot.
    if (!object || object != gpUiObjectList)
        return false;
    gpUiObjectList = nullptr;
    return true;
}

UIObjectBase* VurAuxPCEorGL_GetUiObject()
{
    return gpUiObjectList;
}

void VurAuxPCEorGL_AwaitMovie(const char* name)
{
    // The flag is kept apart from the name because null, not an empty name, is what stops the
    // wait. Stopping leaves the finished flag untouched; only a new wait clears it.
    gbAwaiting = name != nullptr;
    gAwaitedMovie = name ? name : "";
    if (gbAwaiting)
        gbFinishedFlashInit = false;
}

const char* VurAuxPCEorGL_AwaitedMovie()
{
    // The pointer is into gAwaitedMovie, so it holds only until the next AwaitMovie, the ready
    // variable or a clearing of the tables.
    return gbAwaiting ? gAwaitedMovie.c_str() : nullptr;
}

bool VurAuxPCEorGL_FinishedFlashInit()
{
    // Set by the awaited movie's ready variable, and true until the next wait or Initialize.
    return gbFinishedFlashInit;
}

bool VurAuxPCEorGL_ControllerReadingAllowed()
{
    return gbAllowControllerReading;
}

void VurAuxPCEorGL_AllowControllerReading(bool allow)
{
    // Changes only the flag. The ready variable and "_r" also flush the input queue when they
    // allow reading again.
    gbAllowControllerReading = allow;
}

int UCS2ToUTF8(const unsigned short* text, int length, char* out, int capacity)
{
    if (!out || capacity <= 0)
        return 0;
    int n = 0;
    // A negative length stops at a zero unit; a given length converts exactly that many units,
    // zeros among them.
    for (int i = 0; text && (length < 0 ? text[i] != 0 : i < length); ++i)
    {
        const unsigned int c = text[i];
        const int bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        // Room for the terminator is part of the test: a three-byte character needs a capacity of
        // 4 when nothing is written yet. The first character that does not fit ends the
        // conversion, even if a shorter one follows.
        if (n + bytes >= capacity)
            break;
        if (bytes == 1)
            out[n++] = static_cast<char>(c);
        else if (bytes == 2)
        {
            // For example, 0x00E9 becomes C3 A9: the upper bits give 3, the lower six 0x29.
            out[n++] = static_cast<char>(0xC0 | (c >> 6));
            out[n++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            // For example, 0x20AC becomes E2 82 AC. Each unit is converted by itself, so surrogate
            // pairs are not joined.
            out[n++] = static_cast<char>(0xE0 | (c >> 12));
            out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[n++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out[n] = 0;
    return n;
}

int UTF8ToUCS2(const char* text, int length, unsigned short* out, int capacity)
{
    if (!out || capacity <= 0)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // A null text counts as length 0, so the output is just the terminator.
    const int end = !text ? 0 : length < 0 ? static_cast<int>(std::strlen(text)) : length;
    int n = 0;
    int i = 0;
    while (i < end && n + 1 < capacity)
    {
        const unsigned int lead = p[i++];
        int more = 0;
        unsigned int code = lead;
        bool bad = false;
        if (lead < 0x80)
            more = 0;
        else if ((lead & 0xE0) == 0xC0)
        {
            more = 1;
            code = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            more = 2;
            code = lead & 0x0F;
        }
        else
        {
            // A stray continuation byte or a lead beyond the basic plane:
            // its own continuation bytes go with it.
            bad = true;
            // Only leads from 0xF0 up take followers along, so F0 9F 98 80 gives a single U+FFFD.
            // A stray continuation byte stands alone and gives one for itself.
            while (lead >= 0xF0 && i < end && (p[i] & 0xC0) == 0x80)
                ++i;
        }
        for (; !bad && more > 0; --more)
        {
            // The byte that breaks the sequence is not consumed: E2 82 41 gives U+FFFD and then
            // "A".
            if (i >= end || (p[i] & 0xC0) != 0x80)
            {
                bad = true;
                break;
            }
            code = (code << 6) | (p[i++] & 0x3F);
        }
        // Three bytes carry at most 4 + 6 + 6 = 16 bits, so the code fits in one unit.
        out[n++] = static_cast<unsigned short>(bad ? 0xFFFD : code);
    }
    out[n] = 0;
    return n;
}

namespace vurauxhost
{

const char* LanguageCode(int language)
{
    // Each code has two letters, which the 3-byte answer for "_lang" relies on.
    switch (language)
    {
    case 2:
        return "fr";
    case 3:
        return "de";
    case 4:
        return "it";
    case 5:
        return "es";
    case 6:
        return "nl";
    default:
        return "en";
    }
}

void* getExternVariable(const char* name)
{
    if (!name)
        return StringValue("");
    if (name[0] == '_')
    {
        // An underscore name that is not a fixed one goes on to the UI object like any other.
        if (void* fixed = FixedExtern(name))
            return fixed;
    }
    if (gpUiObjectList)
    {
        if (char* answer = gpUiObjectList->GetVariable(name))
        {
            void* value = StringValue(answer);
            TavsVurFreeFunc(answer);
            return value;
        }
    }
    // An unanswered name comes back as its own value, so the movie reads "score" for an unknown
    // "score".
    return StringValue(name);
}

void setExternVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (gbAwaiting)
    {
        const std::size_t length = gAwaitedMovie.size();
        // When the first part matches, the name is at least that long, so the suffix can be read
        // behind it. Awaiting "menu", "menu_ready" passes, while "menu2_ready" does not.
        if (std::strncmp(name, gAwaitedMovie.c_str(), length) == 0 && std::strcmp(name + length, kReadySuffix) == 0)
        {
            gbFinishedFlashInit = true;
            gbAwaiting = false;
            gAwaitedMovie.clear();
            gbAllowControllerReading = true;
            VurFlushInputQueue();
        }
        // Drops the underscore commands too, so "_debug" and "_vibrate" have no effect during a
        // wait.
        return;
    }
    if (name[0] == '_')
    {
        if (std::strcmp(name, "_debug") == 0)
            return DebugMessage(value);
        if (std::strcmp(name, "_r") == 0)
        {
            gbAllowControllerReading = true;
            VurFlushInputQueue();
            return;
        }
        if (std::strcmp(name, "_f") == 0)
            return VurFlushInputQueue();
        // Swallowed here so that the UI object does not receive them as variables.
        if (std::strcmp(name, "_profileStart") == 0 || std::strcmp(name, "_profileEnd") == 0)
            return;
        if (std::strcmp(name, "_vibrate") == 0)
            return Vibrate();
    }
    if (gpUiObjectList)
        gpUiObjectList->SetVariable(name, value);
}

void* allocateString(void* parameters)
{
    auto* request = static_cast<VurAllocateStringParameters*>(parameters);
    if (!request)
        return sEmptyAssetString;
    VurAllocString* record = nullptr;
    // The first free record is taken. Its address is the player's handle, so the table must not
    // move while texts are held.
    for (VurAllocString& candidate : allocStrings)
    {
        if (!candidate.inUse)
        {
            record = &candidate;
            break;
        }
    }
    // Recycling a held record would free a text the player still draws.
    if (!record)
    {
        OSReport("UI host: all %d dynamic texts are held, \"%s\" is shown empty\n", kVurAllocStrings,
                 request->text ? request->text : "");
        return sEmptyAssetString;
    }
    record->inUse = 1;
    record->colour = request->colour;
    record->left = request->xMin;
    record->top = request->yMin;
    record->right = request->xMax;
    record->bottom = request->yMax;
    record->alignment = static_cast<VurStringAlignment>(request->alignment);
    record->fontSize = request->fontSize;
    // A missing or empty name becomes one space, so the layout gets a blank text and not an empty
    // one.
    const char* name = request->text && request->text[0] ? request->text : " ";
    const std::size_t length = std::strlen(name);
    record->text = static_cast<char*>(TavsVurMalloc(static_cast<unsigned int>(length + 1)));
    if (record->text)
        std::memcpy(record->text, name, length + 1);

    // Static to keep 4096 units off the stack. Its contents last only until the next call, and a
    // nested or concurrent call would overwrite them.
    static unsigned short scratch[kVurTextScratchUnits];
    SourceText(name, scratch);
    // The colour's top byte is ignored and alpha is always 1: 0x00FF8000 gives red 1.0, green 128
    // / 255, about 0.5, and blue 0.
    const EVec4 colour(static_cast<float>((request->colour >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((request->colour >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(request->colour & 0xFF) / 255.0f, 1.0f);
    record->paragraph = new VurParagraph;
    record->paragraph->Build(EVec2(record->left, record->top), EVec2(record->right, record->bottom), record->fontSize,
                             colour, record->alignment, scratch);
    // The request also carries results back to the player. The size is in fractions of the stage:
    // a width of 320 is reported as 0.5.
    request->lineCount = record->paragraph->lineCount;
    request->laidOutWidth = record->paragraph->size.x / kStageWidth;
    request->laidOutHeight = record->paragraph->size.y / kStageHeight;
    return record;
}

void deallocateString(void* handle)
{
    // The empty-text marker is not a table record, so it must be sorted out before the cast.
    if (!handle || handle == sEmptyAssetString)
        return;
    FreeRecord(*static_cast<VurAllocString*>(handle));
}

int HeldStrings()
{
    int held = 0;
    for (const VurAllocString& record : allocStrings)
        held += record.inUse ? 1 : 0;
    return held;
}

void* loadVariables(void*, const char*)
{
    // The clip and the address are ignored: nothing is fetched, and each call gets the same
    // answer.
    return StringValue(kLoadVariablesAnswer);
}

void* loadVariablesNULL(const char*)
{
    return StringValue(kLoadVariablesNullAnswer);
}

} // namespace vurauxhost
