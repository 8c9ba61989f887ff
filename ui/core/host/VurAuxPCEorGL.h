// The UI player's host: the player owns no memory, files or drawing and asks
// for them through the callback record, which this layer fills once before
// the player starts. One half answers the player in text: the movie's
// extern variables (the fixed "_" names here, everything else through the
// one registered UI object, normally the router), loadVariables, and the
// ready variable that ends the wait for a movie. The other draws: the
// movies' layer slots, textures and shapes, the dynamic texts and the
// custom controls.
#pragma once

#include "ui/core/text/VurParagraph.h"

#include <cstdint>

class ERC;
class UIObjectBase;
class VurAuxDraw;
class VurAuxLayers;
struct VurAuxLayerInfo;
namespace vurhost
{
struct VurFuncs;
}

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

// The render context every drawing slot draws into, set by the viewer each
// frame; null draws nothing.
void VurAuxPCEorGL_SetRC(ERC* rc);
ERC* VurAuxPCEorGL_GetRC();
// The start of each UI draw: the player's matrix back to the identity, and
// no shape mask open.
void VurAuxPCEorGL_VertexMatrixId();
void VurAuxPCEorGL_ClearStencil();
// Movie units to fractions of the screen, for the custom controls' boxes:
// the stage's 640 x 480 until the viewer sets its projection.
void VurAuxPCEorGL_SetNormalizedProjection(const EMat4& projection);
// The drawing tables; null outside Initialize and Shutdown.
VurAuxLayers* VurAuxPCEorGL_GetLayers();
VurAuxDraw* VurAuxPCEorGL_GetDrawing();

// The loads: the load slot reserves a layer slot for the movie and hands it
// with the name to the starter the viewer installs, which queues the
// background load and answers whether it did. No free slot, no starter or a
// refused start is a failed load: logged, the slot freed, null answered.
using VurAuxLoadStarter = bool (*)(const char* name, VurAuxLayerInfo* layer);
void VurAuxPCEorGL_SetLoadStarter(VurAuxLoadStarter starter);
void* VurAuxPCEorGL_LoadAnimation(const char* name);
// Frees the slot, its table and its archive.
void VurAuxPCEorGL_FreeAnimation(void* layer);
// The movie's "<base>.geo" read into its slot, once its archive is there.
// False, with the refusal and its numbers logged, for an entry that does not
// hold what it says: the movie is refused and its slot is the caller's to
// free. A movie without the entry has no shapes and loads.
bool VurAuxPCEorGL_LoadGeometry(const char* base, VurAuxLayerInfo* layer);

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

// The drawing slots. A texture is the player's opaque word for a handle of
// the texture table; a rendering unit is the character's geometry record.
void* loadTexture(void* layer, int character);
void freeTexture(void* texture, int character);
void bindTexture(void* layer, int character, void* texture);
void* loadRenderingUnit(void* layer, int character);
// The player's (a, b, c, d, tx, ty).
void setVertexMatrix(const float* matrix);
// The player's scale then translate, each alpha, red, green, blue in bytes.
void setColourTransform(const float* transform);
void drawRenderingUnit(void* unit, int maskOperation, int level);
// A `VurCustomControlRenderParams`: class name, instance path, the shape's
// rendering unit, the mask operation.
void customControlRender(void* control);
void drawStringEor(void* handle, int maskOperation);

void StartDrawing();
void StopDrawing();
void FillDrawingSlots(vurhost::VurFuncs& funcs);
} // namespace vurauxhost
