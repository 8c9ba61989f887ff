// One user-made person kind as a save record ('User'): its GUID, whether it
// is a baby, and its tav-making description.
#pragma once

class ReconBuffer;

class UserDataSaveLoad
{
public:
    // The description is the catalogue services' own; not owned.
    UserDataSaveLoad(unsigned int guid, bool baby, void* description)
        : mGuid(guid), mBaby(baby), mpDescription(description)
    {
    }

    void DoStream(ReconBuffer* buffer, int version);

    unsigned int GetGuid() const { return mGuid; }
    bool IsBaby() const { return mBaby; }
    // False after a read whose description lacked its identifier.
    bool HasDescription() const { return mHasDescription; }

private:
    unsigned int mGuid;
    bool mBaby;
    void* mpDescription;
    bool mHasDescription = false;
};
