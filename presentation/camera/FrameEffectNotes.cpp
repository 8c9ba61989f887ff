/*
 * Turns the text of an animation note into a change to the bloom, motion blur or depth of field
 * effect. HandleFrameEffectNote picks the handler by note kind, while the EAnimNote overloads
 * serve callers that already know it; both supply the objects database. Each handler passes its
 * effect, override function and settings lambda to HandleNote, which reads a table row, lays the
 * note's own values over it and enables the effect. The text is either "disable" or a row name
 * followed by key and value pairs, all split by colons. A missing effect, table or row leaves the
 * effect as it was.
 */
#include "presentation/camera/FrameEffectNotes.h"

#include "anim/data/ERNoteTracks.h"
#include "engine/formats/data/ERQuickdata.h"
#include "foundation/containers/TArray.h"
#include "foundation/text/EString.h"
#include "foundation/text/Sscanf.h"
#include "render/effects/FrameEffects.h"
#include "simulation/objects/registry/ObjectFolder.h"

namespace
{

constexpr int kBloomNote = 13;
constexpr int kMotionBlurNote = 14;
constexpr int kDepthOfFieldNote = 15;

// Null when there is no object folder. HandleNote accepts that and does nothing.
const EQTableSet* ObjectsDatabase()
{
    const ObjectFolder* folder = GetObjectFolder();
    return folder ? folder->GetObjectsDatabase() : nullptr;
}

// Ties a key in the note to a field of the caller's element. It owns neither pointer, so the
// element must outlive the ApplyTokens call.
struct FloatKey
{
    const char* key;
    float* value;
};

struct IntKey
{
    const char* key;
    std::int32_t* value;
};

// Token pairs onto the named fields.
template <std::size_t F, std::size_t I>
void ApplyTokens(const EString* tokens, int count, const FloatKey (&floats)[F], const IntKey (&ints)[I])
{
    // The bound drops a last key that has no value: three tokens give one pair, and one token
    // gives none. A key that matches no field is skipped, and when a key is repeated the later
    // value wins.
    for (int i = 0; i < count - 1; i += 2)
    {
        const EString& key = tokens[i];
        const char* value = tokens[i + 1].c_str();
        bool done = false;
        for (const FloatKey& field : floats)
        {
            if (key.CompareNoCase(field.key) == 0)
            {
                *field.value = AtoF(value);
                done = true;
                break;
            }
        }
        // Integer fields are searched only if no float field matched, so a name present in both
        // lists would set the float.
        for (std::size_t j = 0; !done && j < I; ++j)
        {
            if (key.CompareNoCase(ints[j].key) == 0)
            {
                *ints[j].value = AtoI(value);
                done = true;
            }
        }
    }
}

// The common path of the three handlers: the effect, the table and the row,
// the overrides on a copy, then the settings.
template <typename Element, typename Effect, typename Override, typename Apply>
void HandleNote(const char* text, Effect* effect, const EQTableSet* tables, Override override, Apply apply)
{
    // The effect is null when the manager is, since the handlers pass that case on to be caught
    // here.
    if (!effect || !tables || !text)
        return;
    // The element's Read uses fixed byte offsets, so the table is checked against the element's
    // name and size before a row is read.
    const ERQCheckedTable<> table(tables->getTable(Element::kTableName), Element::kSize);
    if (!table)
        return;
    const EString note(text);
    // Only the bare word counts, in any letter case; "disable:x" would be looked up as a row. The
    // test follows the table check, so without the table this note does nothing either.
    if (note.CompareNoCase("disable") == 0)
    {
        effect->Enable(false);
        return;
    }
    TArray<EString, TArrayDefaultAllocator> tokens;
    if (!note.Tokenize(":", tokens) || tokens.GetSize() < 1)
        return;
    // The first token names the row. For "soft:bloomAmp:0.5" the row is "soft", and the two tokens
    // after it set bloomAmp to 0.5.
    const ERQRow row = tables->getRow(table, tokens[0].c_str());
    if (!row)
        return;
    Element element;
    element.Read(row);
    // The overrides change the local element and not the table, so the next note for this row
    // starts from the table's values again.
    if (tokens.GetSize() > 1)
        override(&element, &tokens[1], tokens.GetSize() - 1);
    effect->SetFadeInTime(element.fadeInTime);
    effect->SetFadeOutTime(element.fadeOutTime);
    apply(*effect, element);
    // Enabled last, when the fade times and target settings of this note are already in place.
    effect->Enable(true);
}

} // namespace

// Offsets are in bytes, four to a field. The blend pairs start at 12 and take eight bytes each, so
// pair 2 is read at 28 and 32 and the last pair ends where fadeInTime begins, at 44. Moving a
// column means changing the offsets here.
void FrameEffectsBloomDataElement::Read(const ERQRow& row)
{
    frameAmp = row.F32(0);
    bloomThreshold = row.F32(4);
    bloomAmp = row.F32(8);
    for (int pair = 0; pair < 4; ++pair)
    {
        bloomFrameBlends[pair][0] = row.F32(12 + pair * 8);
        bloomFrameBlends[pair][1] = row.F32(16 + pair * 8);
    }
    fadeInTime = row.F32(44);
    fadeOutTime = row.F32(48);
}

void FrameEffectsMotionBlurDataElement::Read(const ERQRow& row)
{
    colorOffset = row.F32(0);
    previousFrameBlendAmount = row.F32(4);
    // The one integer column of this row. Reading it with F32 would take its bits for a float.
    downSampleLevel = row.I32(8);
    fadeInTime = row.F32(12);
    fadeOutTime = row.F32(16);
}

// Here the integer comes first, so the floats run from 4 to 24.
void FrameEffectsDepthOfFieldDataElement::Read(const ERQRow& row)
{
    downSampleLevel = row.I32(0);
    tintR = row.F32(4);
    tintG = row.F32(8);
    tintB = row.F32(12);
    blurFactor = row.F32(16);
    fadeInTime = row.F32(20);
    fadeOutTime = row.F32(24);
}

// The two digits of a blend key are the pair and the place in it: bloomFrameBlends21 sets [2][1].
// The pointers aim into e, so a match writes straight to the caller's element, and fields the note
// does not name keep their row values.
void OverrideBloomSettingsFromTokens(FrameEffectsBloomDataElement* e, const EString* tokens, int count)
{
    const FloatKey floats[] = {
        {"frameAmp", &e->frameAmp},
        {"bloomThreshold", &e->bloomThreshold},
        {"bloomAmp", &e->bloomAmp},
        {"bloomFrameBlends00", &e->bloomFrameBlends[0][0]},
        {"bloomFrameBlends01", &e->bloomFrameBlends[0][1]},
        {"bloomFrameBlends10", &e->bloomFrameBlends[1][0]},
        {"bloomFrameBlends11", &e->bloomFrameBlends[1][1]},
        {"bloomFrameBlends20", &e->bloomFrameBlends[2][0]},
        {"bloomFrameBlends21", &e->bloomFrameBlends[2][1]},
        {"bloomFrameBlends30", &e->bloomFrameBlends[3][0]},
        {"bloomFrameBlends31", &e->bloomFrameBlends[3][1]},
        {"fadeInTime", &e->fadeInTime},
        {"fadeOutTime", &e->fadeOutTime},
    };
    const IntKey ints[] = {{"", nullptr}};
    ApplyTokens(tokens, count, floats, ints);
}

void OverrideMotionBlurSettingsFromTokens(FrameEffectsMotionBlurDataElement* e, const EString* tokens, int count)
{
    const FloatKey floats[] = {
        {"colorOffset", &e->colorOffset},
        {"previousFrameBlendAmount", &e->previousFrameBlendAmount},
        {"fadeInTime", &e->fadeInTime},
        {"fadeOutTime", &e->fadeOutTime},
    };
    // Kept apart from the floats so that its text is parsed by AtoI as a whole number.
    const IntKey ints[] = {{"downSampleLevel", &e->downSampleLevel}};
    ApplyTokens(tokens, count, floats, ints);
}

void OverrideDOFSettingsFromTokens(FrameEffectsDepthOfFieldDataElement* e, const EString* tokens, int count)
{
    const FloatKey floats[] = {
        {"tintR", &e->tintR},           {"tintG", &e->tintG},           {"tintB", &e->tintB},
        {"blurFactor", &e->blurFactor}, {"fadeInTime", &e->fadeInTime}, {"fadeOutTime", &e->fadeOutTime},
    };
    const IntKey ints[] = {{"downSampleLevel", &e->downSampleLevel}};
    ApplyTokens(tokens, count, floats, ints);
}

// The lambda runs after the overrides and copies the element into the flat settings. The fade
// times are left out because HandleNote sets them on the effect itself.
void HandleBloomEvent(const char* text, FrameEffectsManager* effects, const EQTableSet* tables)
{
    HandleNote<FrameEffectsBloomDataElement>(text, effects ? effects->GetBloom() : nullptr, tables,
                                             OverrideBloomSettingsFromTokens,
                                             [](Bloom& bloom, const FrameEffectsBloomDataElement& e) {
                                                 BloomSettings s;
                                                 s.frameAmp = e.frameAmp;
                                                 s.bloomThreshold = e.bloomThreshold;
                                                 s.bloomAmp = e.bloomAmp;
                                                 s.bloomFrameBlends00 = e.bloomFrameBlends[0][0];
                                                 s.bloomFrameBlends01 = e.bloomFrameBlends[0][1];
                                                 s.bloomFrameBlends10 = e.bloomFrameBlends[1][0];
                                                 s.bloomFrameBlends11 = e.bloomFrameBlends[1][1];
                                                 s.bloomFrameBlends20 = e.bloomFrameBlends[2][0];
                                                 s.bloomFrameBlends21 = e.bloomFrameBlends[2][1];
                                                 s.bloomFrameBlends30 = e.bloomFrameBlends[3][0];
                                                 s.bloomFrameBlends31 = e.bloomFrameBlends[3][1];
                                                 bloom.SetTargetSettings(s);
                                             });
}

// Same path as bloom. A field added to the element must also be added to Read, the key list and
// this copy, or it will not reach the effect.
void HandleMotionBlurEvent(const char* text, FrameEffectsManager* effects, const EQTableSet* tables)
{
    HandleNote<FrameEffectsMotionBlurDataElement>(text, effects ? effects->GetMotionBlur() : nullptr, tables,
                                                  OverrideMotionBlurSettingsFromTokens,
                                                  [](MotionBlur& blur, const FrameEffectsMotionBlurDataElement& e) {
                                                      MotionBlurSettings s;
                                                      s.colorOffset = e.colorOffset;
                                                      s.previousFrameBlendAmount = e.previousFrameBlendAmount;
                                                      s.downSampleLevel = e.downSampleLevel;
                                                      blur.SetTargetSettings(s);
                                                  });
}

void HandleDepthOfFieldEvent(const char* text, FrameEffectsManager* effects, const EQTableSet* tables)
{
    HandleNote<FrameEffectsDepthOfFieldDataElement>(
        text, effects ? effects->GetDepthOfField() : nullptr, tables, OverrideDOFSettingsFromTokens,
        [](DepthOfField& depth, const FrameEffectsDepthOfFieldDataElement& e) {
            // The target settings are built whole from the element, so nothing carries over from
            // an earlier note.
            DepthOfFieldSettings s;
            s.downSampleLevel = e.downSampleLevel;
            s.tintR = e.tintR;
            s.tintG = e.tintG;
            s.tintB = e.tintB;
            s.blurFactor = e.blurFactor;
            depth.SetTargetSettings(s);
        });
}

// The note must stay alive during the call, as its text is passed on as a plain pointer.
void HandleBloomEvent(const EAnimNote& note, FrameEffectsManager* effects)
{
    HandleBloomEvent(note.text.c_str(), effects, ObjectsDatabase());
}

void HandleMotionBlurEvent(const EAnimNote& note, FrameEffectsManager* effects)
{
    HandleMotionBlurEvent(note.text.c_str(), effects, ObjectsDatabase());
}

void HandleDepthOfFieldEvent(const EAnimNote& note, FrameEffectsManager* effects)
{
    HandleDepthOfFieldEvent(note.text.c_str(), effects, ObjectsDatabase());
}

// The result says whether the kind belongs to these effects, not whether anything changed: a bloom
// note naming an unknown row still returns true. With false, no handler has run and the caller may
// try the note elsewhere.
bool HandleFrameEffectNote(int kind, const char* text, FrameEffectsManager* effects)
{
    switch (kind)
    {
    case kBloomNote:
        HandleBloomEvent(text, effects, ObjectsDatabase());
        return true;
    case kMotionBlurNote:
        HandleMotionBlurEvent(text, effects, ObjectsDatabase());
        return true;
    case kDepthOfFieldNote:
        HandleDepthOfFieldEvent(text, effects, ObjectsDatabase());
        return true;
    default:
        return false;
    }
}
