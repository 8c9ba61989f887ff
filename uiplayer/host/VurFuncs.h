// The record of host callbacks: everything the UI player cannot do itself
// (memory, files, textures, text layout, drawing) it asks of its host
// through these 43 slots, in this order. The host fills the record before the
// player starts and keeps it filled until the player has shut down; the
// player never changes a filled slot. A slot marked optional may stay empty
// and every caller tests it first; the reserved slots are never called.
#pragma once

namespace vurhost
{

struct VurFuncs
{
    // Every slot empty: a host fills what it serves.
    VurFuncs();

    void* (*allocate)(unsigned int size);                       // 1
    void (*free)(void* memory);                                 // 2: null allowed
    void (*sizedFree)(void* memory, unsigned int size);         // 3: start-up fills an empty one
    void (*reserved4)();                                        // 4
    void (*backgroundColour)(unsigned int colour);              // 5
    void (*trace)(const char* format, const char* text);        // 6
    void (*recordWrite)(const void* record, unsigned int size); // 7
    void (*screenGrabName)(const char* name);                   // 8
    void* (*loadAnimation)(const char* name);                   // 9: the host data of a movie file
    void (*freeAnimation)(void* hostData);                      // 10
    void (*constantsHandedOver)(void* hostData, const void* constants, unsigned int size); // 11
    int (*isReady)(void* hostData);                                                        // 12: non-zero when ready
    void (*movieInstantiated)(const char* file, const char* holder, int one);              // 13: optional
    void (*command)(const char* command, const char* target);                              // 14
    void* (*loadVariables)(void* clip, const char* url);                                   // 15: a script value
    void* (*loadVariablesNull)(const char* url);                                           // 16: a script value
    void (*setExternVariable)(const char* name, const char* value);                        // 17
    void* (*getExternVariable)(const char* name);                                          // 18: a script value
    void (*reserved19)();                                                                  // 19
    void* (*allocateString)(void* parameters);                           // 20: the laid-out text's handle
    void (*deallocateString)(void* handle);                              // 21
    void (*drawStringEor)(void* handle, int maskOperation);              // 22
    void* (*loadTexture)(void* hostData, int character);                 // 23
    void (*freeTexture)(void* texture, int character);                   // 24
    void (*bindTexture)(void* hostData, int character, void* texture);   // 25
    void* (*loadRenderingUnit)(void* hostData, int character);           // 26
    void (*releaseRenderingUnit)(void* unit, int character);             // 27
    void (*setVertexMatrix)(const float* matrix);                        // 28
    void (*setColourTransform)(const float* transform);                  // 29
    void (*drawRenderingUnit)(void* unit, int maskOperation, int value); // 30
    void (*customControlRender)(void* control);                          // 31
    void (*customControlProcess)(void* holder, void* control);           // 32: optional
    void (*preDestruction)(void* holder);                                // 33: optional
    int (*hitTest)(void* holder, float x, float y, int shapeFlag);       // 34: 0 no hit
    void (*reserved35)();                                                // 35
    int (*bytesTotal)(void* holder);                                     // 36
    int (*bytesLoaded)(void* holder);                                    // 37
    void (*undefinedVariable)(const char* name);                         // 38: optional
    float (*getStageHeight)();                                           // 39
    float (*getStageWidth)();                                            // 40
    void (*reserved41)();                                                // 41
    void (*reserved42)();                                                // 42
    void (*instanceCleared)(void* holder);                               // 43: optional
};

constexpr int kVurFuncsSlots = 43;
static_assert(sizeof(VurFuncs) == kVurFuncsSlots * sizeof(void (*)()), "one pointer a slot");

// Whether slot n (1 to 43) may stay empty.
bool IsOptionalSlot(int slot);
// Whether slot n is one the player never calls.
bool IsReservedSlot(int slot);
// Whether slot n of the record is filled.
bool IsSlotFilled(const VurFuncs& funcs, int slot);
// The first slot that must be filled and is empty, 0 when none is.
int FirstMissingSlot(const VurFuncs& funcs);

// What start-up does to the record: an empty sized free becomes the
// pass-through to slot 2.
void InstallDefaults(VurFuncs& funcs);
void _passthruToMemFree(void* memory, unsigned int size);

// The calls of the optional slots, each skipped when its slot is empty.
void NotifyMovieInstantiated(const char* file, const char* holder);
void OfferCustomControl(void* holder, void* control);
void NotifyPreDestruction(void* holder);
void NotifyUndefinedVariable(const char* name);
void NotifyInstanceCleared(void* holder);
// A pool's release of a block of known size: slot 3, or slot 2 when start-up
// has not run over an empty slot 3.
void SizedFree(void* memory, unsigned int size);

} // namespace vurhost

// The player's one record.
extern vurhost::VurFuncs gVurFuncs;
