// The sound scripts' view of the world: where a source object is, and the
// data of a person that track programs read as source fields.
#pragma once

struct cAudioWorldCoord
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class cAudioInfo
{
public:
    enum DataIdx
    {
        kFemale = 0,
        kAdult = 1,
        kHour = 4,
        kRoomArea = 13,
        kMood = 14,
        kLastField = 20,
    };

    // The person data field of a person's social partner.
    static constexpr int kSocialPartnerField = 21;

    // The simulator's speed setting; 0 without a simulator.
    static int GetSimSpeed();
    // False when no object has the id.
    static bool GetObjectPosition(int id, cAudioWorldCoord& coord);
    static int GetObjectData(int id, int field);
    // The person data field 21 of a live person; 0 for anything else.
    static int GetSocialPartner(int id);
};
