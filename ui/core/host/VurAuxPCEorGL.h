// The UI player's host: the player owns no memory, files or drawing and asks
// for them through the callback record, which this layer fills once before
// the player starts. This half answers the player in text: the movie's
// extern variables (the fixed "_" names here, everything else through the
// one registered UI object, normally the router), loadVariables, and the
// ready variable that ends the wait for a movie.
#pragma once

#include "ui/core/text/VurParagraph.h"

#include <cstdint>

class UIObjectBase;

// One laid-out dynamic text, the handle the player keeps for it.
struct VurAllocString
{
    std::uint32_t inUse = 0;
    // 0x00RRGGBB.
    std::uint32_t colour = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    VurStringAlignment alignment = kVurAlignLeft;
    float fontSize = 0.0f;
    // The text's name as the movie gave it, on the player's heap.
    char* text = nullptr;
    VurParagraph* paragraph = nullptr;
};

constexpr int kVurAllocStrings = 250;
// How many units a text's source may fill, the terminator included.
constexpr int kVurTextScratchUnits = 4096;

// Fills the callback record, builds the player's pools and clears the
// host's tables; false when the pools could not be built. The screen size
// and the font list are not used.
bool VurAuxPCEorGL_Initialize(int screenWidth, int screenHeight, const char* fonts);
void VurAuxPCEorGL_Shutdown();

// Null registers nothing. An object already registered is taken out first;
// then the object is stored when the slot is empty (null answered), or the
// object holding the slot is answered and nothing changes.
UIObjectBase* VurAuxPCEorGL_SetUiObject(UIObjectBase* object);
// True when the object was the registered one, which it no longer is.
bool VurAuxPCEorGL_RemoveUiObject(const UIObjectBase* object);
UIObjectBase* VurAuxPCEorGL_GetUiObject();

// The wait for a movie: while a name is awaited every extern write is
// dropped but "<name>_ready", which ends the wait. Null stops waiting.
void VurAuxPCEorGL_AwaitMovie(const char* name);
const char* VurAuxPCEorGL_AwaitedMovie();
bool VurAuxPCEorGL_FinishedFlashInit();
// Whether the viewer may turn the controller into movie input; the ready
// variable and "_r" allow it again.
bool VurAuxPCEorGL_ControllerReadingAllowed();
void VurAuxPCEorGL_AllowControllerReading(bool allow);

// The basic plane's converters. Each writes at most capacity - 1 units (or
// bytes) and a terminator when capacity > 0, never a part of a character,
// and answers how many it wrote before the terminator. A length of -1 reads
// up to the source's terminator. Bytes that start no one-, two- or
// three-byte sequence, and sequences cut short, become U+FFFD.
int UCS2ToUTF8(const unsigned short* text, int length, char* out, int capacity);
int UTF8ToUCS2(const char* text, int length, unsigned short* out, int capacity);

// The record's text slots, as the player calls them; each answer is a new
// string value of the player.
namespace vurauxhost
{
void* getExternVariable(const char* name);
void setExternVariable(const char* name, const char* value);
void* loadVariables(void* clip, const char* url);
void* loadVariablesNULL(const char* url);
// A text laid out from its name's source ("getloc:", "qd:", "uidb:s:" or a
// localised name, else the name itself) in a free record. With every record
// held the text is refused: the player gets its empty-text marker.
void* allocateString(void* parameters);
void deallocateString(void* handle);
// The language code "_lang" answers for a language number.
const char* LanguageCode(int language);
// How many of the records are held.
int HeldStrings();
} // namespace vurauxhost
