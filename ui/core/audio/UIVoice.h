// One voice of the sound device as the UI's players drive it: a sample asked
// for asynchronously, polled each frame, and started on the device only
// once it has arrived.
#pragma once

class EVoice;
class ERSampledata;

struct UIVoice
{
    EVoice* voice = nullptr;
    ERSampledata* sample = nullptr;
    // The sample id waiting to load or playing; 0 is none.
    unsigned int requested = 0;
    float leftVolume = 1.0f;
    float rightVolume = 1.0f;
    // Started on the device and not stopped since.
    bool playing = false;

    // Takes a device voice; none when there is no device.
    void Allocate();
    // Stops, then gives the device voice back.
    void Free();
    // Lets go of the previous request and asks for `id` without waiting.
    void Request(unsigned int id);
    // Asks the sample manager once more for a requested sample that has not
    // arrived (starting no load); true when the sample is there and the
    // voice is not yet playing, so that the caller may start it.
    bool Poll();
    // Gives the sample to the device voice and starts it at the voice's
    // volumes.
    void Start(bool looping);
    // Releases the request, forgets the sample and stops a playing voice.
    void Stop();
};
