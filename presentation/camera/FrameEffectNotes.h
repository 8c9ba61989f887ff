// Animation notes that switch the full-screen frame effects: a note either
// switches its effect off ("disable") or names a row of the effect's table
// in the objects database, optionally followed by key/value pairs that
// override the row for that note only, and fades the effect in with it.
#pragma once

#include <cstdint>

class EAnimNote;
class EQTableSet;
class ERQRow;
class EString;
class FrameEffectsManager;

struct FrameEffectsBloomDataElement
{
    static constexpr const char* kTableName = "FrameEffectsBloomDataElement";
    static constexpr unsigned int kSize = 52;

    float frameAmp = 0.0f;
    float bloomThreshold = 0.0f;
    float bloomAmp = 0.0f;
    float bloomFrameBlends[4][2] = {};
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;

    void Read(const ERQRow& row);
};

struct FrameEffectsMotionBlurDataElement
{
    static constexpr const char* kTableName = "FrameEffectsMotionBlurDataElement";
    static constexpr unsigned int kSize = 20;

    float colorOffset = 0.0f;
    float previousFrameBlendAmount = 0.0f;
    std::int32_t downSampleLevel = 0;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;

    void Read(const ERQRow& row);
};

struct FrameEffectsDepthOfFieldDataElement
{
    static constexpr const char* kTableName = "FrameEffectsDepthOfFieldDataElement";
    static constexpr unsigned int kSize = 28;

    std::int32_t downSampleLevel = 0;
    float tintR = 0.0f;
    float tintG = 0.0f;
    float tintB = 0.0f;
    float blurFactor = 0.0f;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;

    void Read(const ERQRow& row);
};

// Key/value tokens over a copy of a row: token i the key (any case) and
// token i + 1 its value; an unknown key skips its value, an odd last token
// is left.
void OverrideBloomSettingsFromTokens(FrameEffectsBloomDataElement* element, const EString* tokens, int count);
void OverrideMotionBlurSettingsFromTokens(FrameEffectsMotionBlurDataElement* element, const EString* tokens, int count);
void OverrideDOFSettingsFromTokens(FrameEffectsDepthOfFieldDataElement* element, const EString* tokens, int count);

// One note of kind 13, 14 or 15, against the objects database.
void HandleBloomEvent(const EAnimNote& note, FrameEffectsManager* effects);
void HandleMotionBlurEvent(const EAnimNote& note, FrameEffectsManager* effects);
void HandleDepthOfFieldEvent(const EAnimNote& note, FrameEffectsManager* effects);
// The same against the given tables.
void HandleBloomEvent(const char* text, FrameEffectsManager* effects, const EQTableSet* tables);
void HandleMotionBlurEvent(const char* text, FrameEffectsManager* effects, const EQTableSet* tables);
void HandleDepthOfFieldEvent(const char* text, FrameEffectsManager* effects, const EQTableSet* tables);
// Kinds 13 to 15 to their handler; false for any other kind.
bool HandleFrameEffectNote(int kind, const char* text, FrameEffectsManager* effects);
