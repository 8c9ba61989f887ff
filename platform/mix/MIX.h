// Host stand-in for the console's voice mixer library: a channel for each
// voice with an input level and a fader (tenths of a decibel, -904 and below
// is silence), auxiliary sends, pan and surround span (0..127, 64 centre)
// and mute. Changes take effect at the next MIXUpdateSettings, which the
// game calls at the start of every audio frame, and become the voice's
// left and right gains (platform/ax).
//
// The host's output is stereo: the auxiliary sends are kept but feed no
// effect, and the span is kept but does not move the sound. A mono sound
// mode plays every channel in the middle.
#pragma once

#include <cstdint>

struct AXVPB;

inline constexpr int MIX_VOLUME_MIN = -904;

inline constexpr std::uint32_t MIX_SOUND_MODE_MONO = 0;
inline constexpr std::uint32_t MIX_SOUND_MODE_STEREO = 1;
inline constexpr std::uint32_t MIX_SOUND_MODE_SURROUND = 2;
inline constexpr std::uint32_t MIX_SOUND_MODE_DPL2 = 3;

void MIXInit();
void MIXQuit();
void MIXSetSoundMode(std::uint32_t mode);
std::uint32_t MIXGetSoundMode();

void MIXInitChannel(AXVPB* voice, std::uint32_t mode, int input, int auxA, int auxB, int auxC, int pan, int span,
                    int fader);
void MIXReleaseChannel(AXVPB* voice);
void MIXMute(AXVPB* voice);
void MIXUnMute(AXVPB* voice);
bool MIXIsMute(const AXVPB* voice);
void MIXSetInput(AXVPB* voice, int dB);
int MIXGetInput(const AXVPB* voice);
void MIXSetFader(AXVPB* voice, int dB);
int MIXGetFader(const AXVPB* voice);
void MIXSetPan(AXVPB* voice, int pan);
int MIXGetPan(const AXVPB* voice);
void MIXSetSPan(AXVPB* voice, int span);
int MIXGetSPan(const AXVPB* voice);
void MIXSetAuxA(AXVPB* voice, int dB);
void MIXSetAuxB(AXVPB* voice, int dB);
void MIXSetAuxC(AXVPB* voice, int dB);
// Applies every changed channel to its voice.
void MIXUpdateSettings();

// The gain in 1.15 fixed point of a level in tenths of a decibel.
std::uint16_t MIXHostGainOf(int dB);
// Every channel unused and the sound mode stereo, as before MIXInit.
void MIXHostReset();
