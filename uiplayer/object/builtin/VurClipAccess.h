// What the built-in objects ask of a movie-clip handle: its clip state and
// the colour transform of its render item. The display tree fills the record
// at start-up; while a slot is empty the objects treat every handle as live
// and as taking no colour.
#pragma once

class VurValue;
struct VurCXForm;

struct VurClipAccess
{
    // 0 for a live clip; anything else for one being removed.
    int (*clipState)(VurValue* holder) = nullptr;
    // Whether the handle's instance takes a colour transform (a sprite or a
    // dynamic text).
    bool (*takesColour)(VurValue* holder) = nullptr;
    // The colour transform of the current update tick's render item copy,
    // and the one drawn now.
    VurCXForm* (*colourWritable)(VurValue* holder) = nullptr;
    const VurCXForm* (*colourConst)(VurValue* holder) = nullptr;
    // Marks the clip as changed by a script, so the timeline leaves it.
    void (*setASChanged)(VurValue* holder) = nullptr;
};

extern VurClipAccess gVurClipAccess;
