/*
 * Fills the player's table of host functions with recorders. The constructor saves the table and
 * then sets its entries to lambdas that log their slot number and arguments and give a fixed
 * answer. Plain function pointers carry no object, so they reach the host through sCurrent. The
 * memory functions really allocate, count the live blocks and can be told to run out. Clear
 * empties one slot, and the destructor puts the saved table back.
 */
#include "tests/support/uiplayer/RecordingVurHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

RecordingVurHost* RecordingVurHost::sCurrent = nullptr;

namespace
{

// Lines begin with the slot number, as in "39 getStageHeight". Nothing is kept when no host is
// current or its logging is off.
void Log(int slot, const std::string& call)
{
    if (RecordingVurHost* host = RecordingVurHost::Current(); host && host->logging)
        host->calls.push_back(std::to_string(slot) + " " + call);
}

// Null is spelled out because the text "%p" gives for it differs between C libraries. Other
// addresses can change from run to run, so tests should not compare them literally.
std::string Pointer(const void* p)
{
    if (!p)
        return "null";
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%p", p);
    return buffer;
}

// The quotes keep an empty text apart from null and show spaces at either end.
std::string Text(const char* text)
{
    return text ? "\"" + std::string(text) + "\"" : "null";
}

// A handle the host hands out, told apart by the slot that made it.
void* Handle(int slot)
{
    // Slots run from 1 to 43 and index the array directly. Only the addresses are used, and
    // nothing is stored there.
    static char handles[44];
    return &handles[slot];
}

// One rendering unit a character index, so that a drawing log names the
// shape it draws ("#3").
char sUnits[1024];

// The distance from the start of the array is the character index, so &sUnits[3] prints as "#3". A
// pointer from elsewhere prints as an address.
std::string Unit(const void* p)
{
    const auto* c = static_cast<const char*>(p);
    if (c >= sUnits && c < sUnits + sizeof(sUnits))
        return "#" + std::to_string(c - sUnits);
    return Pointer(p);
}

std::string Floats(const float* values, int count)
{
    std::string out;
    for (int k = 0; k < count; ++k)
    {
        char buffer[32];
        // A space goes before each value but the first, and %g drops trailing zeros, so the
        // identity matrix reads "1 0 0 1 0 0".
        std::snprintf(buffer, sizeof(buffer), "%s%g", k ? " " : "", static_cast<double>(values[k]));
        out += buffer;
    }
    return out;
}

// A negative allocationsLeft means no limit. With 2, two calls succeed and the third returns null,
// as do later ones, because the count stays at 0.
void* Allocate(unsigned int size)
{
    if (RecordingVurHost* host = RecordingVurHost::Current(); host && host->allocationsLeft >= 0)
    {
        if (host->allocationsLeft == 0)
            return nullptr;
        --host->allocationsLeft;
    }
    // A malloc of 0 bytes may return null, which the caller would take for a failure, so at least
    // one byte is requested.
    void* memory = std::malloc(size ? size : 1);
    // Only successful allocations count, which lets Free lower the number by one for each block
    // that is not null.
    if (memory && RecordingVurHost::Current())
        ++RecordingVurHost::Current()->liveAllocations;
    return memory;
}

void Free(void* memory)
{
    if (memory && RecordingVurHost::Current())
        --RecordingVurHost::Current()->liveAllocations;
    std::free(memory);
}

} // namespace

// The copy is made before the body changes any entry, so it holds the table as it was found.
RecordingVurHost::RecordingVurHost() : mSaved(gVurFuncs)
{
    sCurrent = this;
    gVurFuncs.allocate = [](unsigned int size) -> void* {
        Log(1, "allocate " + std::to_string(size));
        return Allocate(size);
    };
    gVurFuncs.free = [](void* memory) -> void {
        Log(2, "free " + Pointer(memory));
        Free(memory);
    };
    // The size is only logged; the block is released and counted just as by free.
    gVurFuncs.sizedFree = [](void* memory, unsigned int size) -> void {
        Log(3, "sizedFree " + Pointer(memory) + " " + std::to_string(size));
        Free(memory);
    };
    gVurFuncs.reserved4 = []() -> void { Log(4, "reserved4"); };
    gVurFuncs.backgroundColour = [](unsigned int colour) -> void {
        Log(5, "backgroundColour " + std::to_string(colour));
    };
    // The format is logged as it came, without the text put into it.
    gVurFuncs.trace = [](const char* format, const char* text) -> void {
        Log(6, "trace " + Text(format) + " " + Text(text));
    };
    gVurFuncs.recordWrite = [](const void*, unsigned int size) -> void {
        Log(7, "recordWrite " + std::to_string(size));
    };
    gVurFuncs.screenGrabName = [](const char* name) -> void { Log(8, "screenGrabName " + Text(name)); };
    // Answers with a handle that is not null but delivers no movie data; a test that needs a movie
    // has to install its own function here.
    gVurFuncs.loadAnimation = [](const char* name) -> void* {
        Log(9, "loadAnimation " + Text(name));
        return Handle(9);
    };
    gVurFuncs.freeAnimation = [](void* hostData) -> void { Log(10, "freeAnimation " + Pointer(hostData)); };
    gVurFuncs.constantsHandedOver = [](void* hostData, const void*, unsigned int size) -> void {
        Log(11, "constantsHandedOver " + Pointer(hostData) + " " + std::to_string(size));
    };
    // Every animation counts as ready at the first question.
    gVurFuncs.isReady = [](void* hostData) -> int {
        Log(12, "isReady " + Pointer(hostData));
        return 1;
    };
    gVurFuncs.movieInstantiated = [](const char* file, const char* holder, int one) -> void {
        Log(13, "movieInstantiated " + Text(file) + " " + Text(holder) + " " + std::to_string(one));
    };
    gVurFuncs.command = [](const char* command, const char* target) -> void {
        Log(14, "command " + Text(command) + " " + Text(target));
    };
    gVurFuncs.loadVariables = [](void* clip, const char* url) -> void* {
        Log(15, "loadVariables " + Pointer(clip) + " " + Text(url));
        return nullptr;
    };
    gVurFuncs.loadVariablesNull = [](const char* url) -> void* {
        Log(16, "loadVariablesNull " + Text(url));
        return nullptr;
    };
    gVurFuncs.setExternVariable = [](const char* name, const char* value) -> void {
        Log(17, "setExternVariable " + Text(name) + " " + Text(value));
    };
    // Null is the answer for every name, so no external variable has a value here.
    gVurFuncs.getExternVariable = [](const char* name) -> void* {
        Log(18, "getExternVariable " + Text(name));
        return nullptr;
    };
    gVurFuncs.reserved19 = []() -> void { Log(19, "reserved19"); };
    gVurFuncs.allocateString = [](void* parameters) -> void* {
        Log(20, "allocateString " + Pointer(parameters));
        return Handle(20);
    };
    gVurFuncs.deallocateString = [](void* handle) -> void { Log(21, "deallocateString " + Pointer(handle)); };
    gVurFuncs.drawStringEor = [](void* handle, int mask) -> void {
        Log(22, "drawStringEor " + Pointer(handle) + " " + std::to_string(mask));
    };
    gVurFuncs.loadTexture = [](void* hostData, int character) -> void* {
        Log(23, "loadTexture " + Pointer(hostData) + " " + std::to_string(character));
        return Handle(23);
    };
    gVurFuncs.freeTexture = [](void* texture, int character) -> void {
        Log(24, "freeTexture " + Pointer(texture) + " " + std::to_string(character));
    };
    gVurFuncs.bindTexture = [](void* hostData, int character, void* texture) -> void {
        Log(25, "bindTexture " + Pointer(hostData) + " " + std::to_string(character) + " " + Pointer(texture));
    };
    gVurFuncs.loadRenderingUnit = [](void* hostData, int character) -> void* {
        Log(26, "loadRenderingUnit " + Pointer(hostData) + " " + std::to_string(character));
        // The index wraps at 1024, and the unsigned cast keeps negative numbers in range: 1027
        // shares the unit of 3, and -1 gets 1023.
        return &sUnits[static_cast<unsigned int>(character) % sizeof(sUnits)];
    };
    gVurFuncs.releaseRenderingUnit = [](void* unit, int character) -> void {
        Log(27, "releaseRenderingUnit " + Pointer(unit) + " " + std::to_string(character));
    };
    // Reads six floats, and the colour transform below reads eight, so the pointers passed must
    // cover that many.
    gVurFuncs.setVertexMatrix = [](const float* matrix) -> void { Log(28, "setVertexMatrix " + Floats(matrix, 6)); };
    gVurFuncs.setColourTransform = [](const float* transform) -> void {
        Log(29, "setColourTransform " + Floats(transform, 8));
    };
    // Uses Unit rather than Pointer, so the line names the character and stays the same from run
    // to run.
    gVurFuncs.drawRenderingUnit = [](void* unit, int mask, int value) -> void {
        Log(30, "drawRenderingUnit " + Unit(unit) + " " + std::to_string(mask) + " " + std::to_string(value));
    };
    gVurFuncs.customControlRender = [](void* control) -> void { Log(31, "customControlRender " + Pointer(control)); };
    gVurFuncs.customControlProcess = [](void* holder, void* control) -> void {
        Log(32, "customControlProcess " + Pointer(holder) + " " + Pointer(control));
    };
    gVurFuncs.preDestruction = [](void* holder) -> void { Log(33, "preDestruction " + Pointer(holder)); };
    // The coordinates go through std::to_string, so 1.5 appears as 1.500000 here and not as the
    // 1.5 that Floats would give. The answer is always no hit.
    gVurFuncs.hitTest = [](void* holder, float x, float y, int shapeFlag) -> int {
        Log(34, "hitTest " + Pointer(holder) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(shapeFlag));
        return 0;
    };
    gVurFuncs.reserved35 = []() -> void { Log(35, "reserved35"); };
    // Equal to the answer of bytesLoaded, so a movie appears fully loaded.
    gVurFuncs.bytesTotal = [](void* holder) -> int {
        Log(36, "bytesTotal " + Pointer(holder));
        return 100;
    };
    gVurFuncs.bytesLoaded = [](void* holder) -> int {
        Log(37, "bytesLoaded " + Pointer(holder));
        return 100;
    };
    gVurFuncs.undefinedVariable = [](const char* name) -> void { Log(38, "undefinedVariable " + Text(name)); };
    // The stage is fixed at 640 by 480.
    gVurFuncs.getStageHeight = []() -> float {
        Log(39, "getStageHeight");
        return 480.0f;
    };
    gVurFuncs.getStageWidth = []() -> float {
        Log(40, "getStageWidth");
        return 640.0f;
    };
    gVurFuncs.reserved41 = []() -> void { Log(41, "reserved41"); };
    gVurFuncs.reserved42 = []() -> void { Log(42, "reserved42"); };
    gVurFuncs.instanceCleared = [](void* holder) -> void { Log(43, "instanceCleared " + Pointer(holder)); };
}

RecordingVurHost::~RecordingVurHost()
{
    // Restores the whole table at once, which also undoes Clear and any entry replaced since the
    // constructor ran.
    gVurFuncs = mSaved;
    sCurrent = nullptr;
}

// Slots count from 1 as in the log, so Clear(12) empties element 11, isReady. The slot must lie
// between 1 and kVurFuncsSlots, and the table must consist of just that many function pointers in
// slot order.
void RecordingVurHost::Clear(int slot)
{
    using Slot = void (*)();
    Slot slots[vurhost::kVurFuncsSlots];
    // The entries have different function types, so the table is copied as bytes into a uniform
    // array, changed there and copied back.
    std::memcpy(slots, &gVurFuncs, sizeof(slots));
    slots[slot - 1] = nullptr;
    std::memcpy(static_cast<void*>(&gVurFuncs), slots, sizeof(slots));
}
