// The room effect primitive: dims and colours a room's lighting, and reads
// and sets the weather.
#include "simulation/base/common/WeatherControl.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectSceneServices.h"

namespace
{

// The first operand byte. Numbers 3, 4 and 22 have no name here but are accepted and do nothing.
enum Operation : int
{
    kRoomIntensity = 0,
    kRoomColour = 1,
    kLightning = 2,
    kGetWeatherState = 5,
    kSetWeatherState = 6,
    kGetRain = 7,
    kSetRain = 8,
    kGetWind = 9,
    kSetWind = 10,
    kGetWindSpeed = 11,
    kSetWindSpeed = 12,
    kGetWindDirection = 13,
    kSetWindDirection = 14,
    kGetGloom = 15,
    kSetGloom = 16,
    kGetFog = 17,
    kSetFog = 18,
    kGetClouds = 19,
    kSetClouds = 20,
    kGetScale = 21,
    kGetMayChange = 23,
    kSetMayChange = 24,
    kLastOperation = 24,
};

// Operations that read parameter 0, and those that read parameter 1 too.
bool ReadsFirst(int op)
{
    // Getters and the lightning read no operand, so a bad operand in their block can't make the
    // primitive fail.
    switch (op)
    {
    case kRoomIntensity:
    case kRoomColour:
    case kSetWeatherState:
    case kSetRain:
    case kSetWind:
    case kSetWindSpeed:
    case kSetWindDirection:
    case kSetGloom:
    case kSetFog:
    case kSetClouds:
    case kSetMayChange:
        return true;
    default:
        return false;
    }
}

// Room light is given in 512ths, gloom and fog in thousandths.
constexpr float kLightUnit = 0.001953125f;
// Used both ways: a gloom of 0.25 is read as 250, and setting 250 gives 0.25.
constexpr float kThousandths = 1000.0f;

} // namespace

// Operands are read first, then the room is checked, then the operation runs. Range checks come
// before each setter, so a refused value changes neither the light nor the weather.
int cXObject::TryRoomEffect(StackElem*, XPrimParam* params)
{
    // A missing block acts as one of zero bytes, which selects kRoomIntensity for this object's
    // own room.
    static const XPrimParam kZeros{};
    const XPrimParam& block = params ? *params : kZeros;
    const int op = block.bytes[0];
    // A parameter read from a float cell (a commodity) keeps its fraction.
    float p0 = 0.0f;
    float p1 = 0.0f;
    // Parameter 0 takes its owner from byte 2 and its data from word 2; parameter 1 uses byte 3
    // and word 3.
    auto read = [this, &block](int which, float* out) {
        short value = 0;
        float* cell = nullptr;
        if (InterpValue(block.GetSByte(2 + which), block.GetShort(2 + which), nullptr, &cell, &value, nullptr) !=
            kPrimTrue)
            return false;
        *out = cell ? *cell : static_cast<float>(value);
        return true;
    };
    if (ReadsFirst(op) && !read(0, &p0))
        return kPrimError;
    if ((op == kRoomColour || op == kSetWeatherState) && !read(1, &p1))
        return kPrimError;

    ObjectSceneServices& scene = GetObjectSceneServices();
    // The room is this object's, or the stack object's when bit 0x2 is set. If there is no stack
    // object, this object's room stays in use.
    int room = GetData(kFieldRoom);
    if ((block.bytes[1] & 0x2) != 0)
        if (cXObject* stack = GetStackObject())
            room = stack->GetData(kFieldRoom);
    // This applies to the weather operations too, though they never use the room.
    if (!scene.HasRoom(this, room))
        return RaiseTreeError(kErrNoSuchRoom);
    // The operation comes from an unsigned byte, so only the upper end needs a test.
    if (op > kLastOperation)
        return kPrimFalse;

    // Values compared as floats, so 2.5 passes a limit of 3 and then counts
    // as 2. Those that pick a table entry may not be negative either.
    auto within = [](float value, float limit) { return value >= 0.0f && value < limit; };
    const bool allOthers = (block.bytes[1] & 0x1) != 0;
    switch (op)
    {
    case kRoomIntensity:
        // A parameter of 512 is a scale of 1.0, and 256 is 0.5.
        scene.SetRoomIntensityScale(this, room, allOthers, p0 * kLightUnit);
        return kPrimTrue;
    case kRoomColour:
        // Parameter 0 is an index from 0 to 2; parameter 1 is the scale, in the same 512ths as the
        // intensity.
        if (!within(p0, 3.0f))
            return RaiseTreeError(kErrFlagNumber);
        scene.SetRoomIntensityColorScale(this, room, allOthers, static_cast<int>(p0), p1 * kLightUnit);
        return kPrimTrue;
    // These succeed before the weather control is fetched, so they pass even when there is none.
    case 3:
    case 4:
    case 22:
        return kPrimTrue;
    default:
        break;
    }

    // Only the weather operations get this far; room light has already returned and works without
    // a weather control.
    WeatherControl* weather = scene.GetWeatherManager();
    if (!weather)
        return kPrimFalse;
    switch (op)
    {
    case kLightning:
        weather->TriggerLightningEffect();
        break;
    case kGetWeatherState:
        SetTemp(0, static_cast<short>(weather->GetWeatherState()));
        SetTemp(1, static_cast<short>(weather->GetWeatherSequence()));
        break;
    case kSetWeatherState:
    {
        // The state must be in range before it indexes the name table, and the name is needed to
        // know how many sequences there are. For a state with two sequences, parameter 1 may be 0
        // or 1.
        if (!within(p0, 4.0f))
            return RaiseTreeError(kErrFlagNumber);
        const char* name = WeatherControl::ms_szWeatherStateNames[static_cast<int>(p0)];
        if (!within(p1, static_cast<float>(weather->GetNumWeatherSequences(name))))
            return RaiseTreeError(kErrFlagNumber);
        weather->SetWeatherState(name, static_cast<int>(p1), false);
        break;
    }
    case kGetRain:
        // Reads 0 whenever it isn't raining, whatever level the control still holds.
        SetTemp(0, static_cast<short>(weather->IsRaining() ? weather->GetRainLevel() : 0));
        break;
    case kSetRain:
        if (!within(p0, 5.0f))
            return RaiseTreeError(kErrFlagNumber);
        weather->SetRainLevel(static_cast<int>(p0));
        break;
    case kGetWind:
        // Disabled wind reads as level 0.
        SetTemp(0, static_cast<short>(weather->IsWindDisabled() ? 0 : weather->GetWindLevel()));
        break;
    case kSetWind:
        if (!within(p0, 5.0f))
            return RaiseTreeError(kErrFlagNumber);
        weather->SetWindLevel(static_cast<int>(p0));
        break;
    case kGetWindSpeed:
        SetTemp(0, static_cast<short>(weather->GetWindSpeed()));
        break;
    case kSetWindSpeed:
        if (p0 >= WeatherControl::MAX_WIND_SPEED)
            return RaiseTreeError(kErrFlagNumber);
        weather->SetWindSpeed(p0);
        break;
    case kGetWindDirection:
        // The control keeps the wind as a world vector while trees use direction numbers from 0 to
        // 7; this and kSetWindDirection convert between the two.
        SetTemp(0, static_cast<short>(GetObjectDirectionFromWorldDirectionVector(weather->GetWindDirection())));
        break;
    case kSetWindDirection:
        if (!within(p0, 8.0f))
            return RaiseTreeError(kErrFlagNumber);
        weather->SetWindDirection(GetWorldDirectionVectorFromObjectDirection(static_cast<short>(p0)));
        break;
    case kGetGloom:
        SetTemp(0, static_cast<short>(weather->GetGloomLevel() * kThousandths));
        break;
    case kSetGloom:
        weather->SetGloomLevel(p0 / kThousandths);
        break;
    case kGetFog:
        SetTemp(0, static_cast<short>(weather->GetFogIntensity() * kThousandths));
        break;
    case kSetFog:
        weather->SetFogIntensity(p0 / kThousandths);
        break;
    case kGetClouds:
        SetTemp(0, static_cast<short>(weather->GetCloudLevel()));
        break;
    case kSetClouds:
        if (!within(p0, 3.0f))
            return RaiseTreeError(kErrFlagNumber);
        weather->SetCloudLevel(static_cast<int>(p0));
        break;
    case kGetScale:
        // A fixed answer that takes nothing from the weather control, though without one the
        // operation has already returned false.
        SetTemp(0, 1000);
        break;
    case kGetMayChange:
        SetTemp(0, weather->GetWeatherCanChange() ? 1 : 0);
        break;
    case kSetMayChange:
        // Any non-zero value allows change, including a fraction such as 0.5 from a float cell.
        weather->SetWeatherCanChange(p0 != 0.0f);
        break;
    default:
        break;
    }
    return kPrimTrue;
}
