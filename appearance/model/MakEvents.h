// The two tav-making events the person model answers: a change of one
// part of the character, and a morph slider moved.
#pragma once

class MakMediator;

struct MakEventChangeCharacter
{
    // Only kinds 2 and 3 change the model.
    int kind = 0;
    int characterPart = 0;
};

struct MakEventMorphCharacter
{
    // The slider's region: 0 to 2 the body, 3 to 6 the face.
    enum eMorphRegion : int
    {
        kNumEventRegions = 7,
    };
    int kind = 0;
    int region = 0;
    float value = 0.0f;
};
