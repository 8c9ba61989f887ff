// Host stand-in for the console's DSP voice mixer: software voices that
// decode DSP-ADPCM (or 16-bit PCM) from memory, convert their sample rate
// and are summed into the stereo audio frames of platform/ai.
//
// Memory is addressed as the DSP does: in nibbles (byte address x 2) for
// ADPCM, in samples (byte address / 2) for PCM. An ADPCM frame is 8 bytes:
// a header byte (predictor index in the high nibble, scale exponent in the
// low one) and 14 four-bit samples; a voice that reaches a frame boundary
// reads the header and moves two nibbles on. At its end address a voice
// with the loop flag continues at its loop address (taking the scale from
// the header of the frame there); one without it stops and parks its current
// address on the loop address.
//
// Every function takes the interrupt lock itself, so it may be called from
// any thread and from the frame callback. The frame callback runs first in
// every audio frame, then the running voices are mixed.
#pragma once

#include <cstdint>

inline constexpr int AX_MAX_VOICES = 96;

inline constexpr std::uint16_t AX_PB_STATE_STOP = 0;
inline constexpr std::uint16_t AX_PB_STATE_RUN = 1;

inline constexpr std::uint16_t AX_PB_TYPE_NORMAL = 0;
// A streaming voice keeps its decoder history across the loop point.
inline constexpr std::uint16_t AX_PB_TYPE_STREAM = 1;

inline constexpr std::uint16_t AX_PB_FORMAT_ADPCM = 0;
inline constexpr std::uint16_t AX_PB_FORMAT_PCM16 = 10;

inline constexpr std::uint32_t AX_SRC_TYPE_NONE = 0;
inline constexpr std::uint32_t AX_SRC_TYPE_LINEAR = 1;

inline constexpr std::uint32_t AX_MODE_STEREO = 0;
inline constexpr std::uint32_t AX_MODE_SURROUND = 1;
inline constexpr std::uint32_t AX_MODE_DPL2 = 2;

// Volumes are 1.15 fixed point: 0x8000 is unity.
inline constexpr std::uint16_t AX_VOLUME_UNITY = 0x8000;

struct AXPBADDR
{
    std::uint16_t loopFlag = 0;
    std::uint16_t format = AX_PB_FORMAT_ADPCM;
    std::uint64_t loopAddress = 0;
    std::uint64_t endAddress = 0;
    std::uint64_t currentAddress = 0;
};

struct AXPBADPCM
{
    std::int16_t coefficients[16] = {};
    std::uint16_t gain = 0;
    std::uint16_t predScale = 0;
    std::int16_t history1 = 0;
    std::int16_t history2 = 0;
};

struct AXPBSRC
{
    // Input samples per output sample, 16.16 fixed point.
    std::uint32_t ratio = 0x10000;
};

struct AXPBMIX
{
    std::uint16_t left = 0;
    std::uint16_t right = 0;
};

struct AXVPB;
// Called (in the frame callback's context) when a voice is taken away for a
// more urgent acquisition; the voice is the caller's no longer.
using AXVoiceCallback = void (*)(AXVPB* voice);
using AXUserCallback = void (*)();

// A voice block. The fields belong to the layer; use the functions.
struct AXVPB
{
    int index = 0;
    bool acquired = false;
    std::uint32_t priority = 0;
    AXVoiceCallback dropCallback = nullptr;
    std::uint32_t userContext = 0;
    std::uint16_t state = AX_PB_STATE_STOP;
    std::uint16_t type = AX_PB_TYPE_NORMAL;
    AXPBADDR addr;
    AXPBADPCM adpcm;
    std::uint32_t srcType = AX_SRC_TYPE_LINEAR;
    AXPBSRC src;
    AXPBMIX mix;
    // Decoder state between frames.
    std::int16_t decodedPrevious = 0;
    std::int16_t decodedCurrent = 0;
    std::uint32_t fraction = 0;
    bool primed = false;
};

void AXInit();
void AXQuit();
bool AXIsInit();
// Runs first in every audio frame, with interrupts disabled.
AXUserCallback AXRegisterCallback(AXUserCallback callback);
void AXSetMode(std::uint32_t mode);
std::uint32_t AXGetMode();

// Priority 1 (least urgent) to 31 (most). When every voice is taken, the
// least urgent voice below `priority` is dropped for it; null when there is
// none.
AXVPB* AXAcquireVoice(std::uint32_t priority, AXVoiceCallback dropCallback, std::uint32_t userContext);
void AXFreeVoice(AXVPB* voice);

// Any state other than AX_PB_STATE_RUN stops the voice.
void AXSetVoiceState(AXVPB* voice, std::uint16_t state);
std::uint16_t AXGetVoiceState(const AXVPB* voice);
void AXSetVoiceType(AXVPB* voice, std::uint16_t type);
void AXSetVoiceAddr(AXVPB* voice, const AXPBADDR& addr);
void AXSetVoiceLoopAddr(AXVPB* voice, std::uint64_t address);
void AXSetVoiceEndAddr(AXVPB* voice, std::uint64_t address);
void AXSetVoiceLoop(AXVPB* voice, std::uint16_t loopFlag);
std::uint64_t AXGetVoiceCurrentAddr(const AXVPB* voice);
void AXSetVoiceAdpcm(AXVPB* voice, const AXPBADPCM& adpcm);
void AXSetVoiceSrcType(AXVPB* voice, std::uint32_t type);
void AXSetVoiceSrc(AXVPB* voice, const AXPBSRC& src);
// Input samples per output sample.
void AXSetVoiceSrcRatio(AXVPB* voice, float ratio);
// The mixer's gains (platform/mix sets them).
void AXSetVoiceMix(AXVPB* voice, const AXPBMIX& mix);

// ---------------------------------------------------------------------------
// Host

// Decodes one 8-byte ADPCM frame into 14 samples, updating the history.
void AXHostDecodeAdpcmFrame(const std::uint8_t frame[8], const std::int16_t coefficients[16], std::int16_t& history1,
                            std::int16_t& history2, std::int16_t out[14]);
// Mixes `count` stereo pairs of every running voice into `out` (which is
// overwritten). The frame callback does this through platform/ai; tests and
// benchmarks may call it directly.
void AXHostMix(std::int16_t* out, std::uint32_t count);
// The mixer's gains for the voice of an index (platform/mix, which keeps
// its channels by index).
void AXHostSetVoiceMixByIndex(int index, const AXPBMIX& mix);
// Voices running now.
int AXHostRunningVoices();
// Stops every voice and forgets the callback and the mode, as before AXInit.
void AXHostReset();
