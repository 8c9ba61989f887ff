// The interface's named sounds and the voices that play them: four voices
// taken in turn for one-shots and one for a loop. Movies and screens play a
// sound by its name ("DEF_Click" or a screen's own); a name is installed by
// the UI object that owns it and goes with that object.
#pragma once

#include "ui/core/audio/UIVoice.h"
#include "ui/core/base/UIObjectLinks.h"

class EVoice;

struct UIAUDIORecord
{
    UIAUDIORecord* previous = nullptr;
    UIAUDIORecord* next = nullptr;
    // Stored, not copied: the installer keeps the text alive.
    const char* name = nullptr;
    unsigned int sampleId = 0;
    // Compared by pointer.
    const char* owner = nullptr;
};

// The UI objects reach it as their sounds' table; the UI start-up installs
// it before any object is made, and Shutdown takes it out again.
class UIAUDIO : public UIObjectAudio
{
public:
    static constexpr int kRecords = 70;
    static constexpr int kVoices = 5;
    static constexpr int kOneShotVoices = 4;
    static constexpr int kLoopVoice = 4;

    // The eight sounds every screen may play, each under its name with the
    // sample of the sound name beside it.
    struct DefaultSound
    {
        const char* name;
        const char* sound;
    };
    static constexpr DefaultSound kDefaultSFX[8] = {
        {"DEF_Open", "UI_DEFAULT_OPEN"},     {"DEF_Close", "UI_DEFAULT_CLOSE"},
        {"DEF_Click", "UI_DEFAULT_CLICK"},   {"DEF_Highlight", "UI_DEFAULT_HIGHLIGHT"},
        {"DEF_Random", "UI_DEFAULT_RANDOM"}, {"DEF_Remove", "UI_DEFAULT_REMOVE"},
        {"DEF_Scroll", "UI_DEFAULT_SCROLL"}, {"DEF_Error", "UI_DEFAULT_ERROR"},
    };

    // Made on first request; Shutdown (at the game's reset) destroys it.
    static UIAUDIO* Instance();
    static void Shutdown();
    // The instance when one exists; makes none.
    static UIAUDIO* Existing();

    UIAUDIO();
    ~UIAUDIO() override;
    UIAUDIO(const UIAUDIO&) = delete;
    UIAUDIO& operator=(const UIAUDIO&) = delete;

    // False when every record is taken. A name installed again keeps the
    // newer entry.
    bool InstallEntry(const char* name, unsigned int sampleId, const char* owner) override;
    // Whether any record of the owner went.
    bool UnInstallAllEntries(const char* owner) override;
    // The sample of the first record with the name, which moves to the
    // front; 0 for a name nobody installed.
    unsigned int GetSound(const char* name);

    void PlaySound(unsigned int id);
    void PlayLoopSound(unsigned int id) override;
    void StopLoopSound() override { StopSound(kLoopVoice); }
    bool Play(unsigned int id, int voice);
    void StopSound(int voice);
    // Once a frame: voices whose samples arrived start.
    void Update();
    static bool IsVoiceIndexValid(int i) { return i >= 0 && i < kVoices; }

    const UIVoice& GetVoice(int i) const { return mVoices[i]; }
    int GetNextVoice() const { return mNextVoice; }
    // The names in use, front first.
    const UIAUDIORecord* GetFirstEntry() const { return mpUsedHead; }

private:
    void UpdateAudioLoad(int voice);
    void Unlink(UIAUDIORecord* record);

    UIAUDIORecord* mpRecords = nullptr;
    UIAUDIORecord* mpUsedHead = nullptr;
    UIAUDIORecord* mpUsedTail = nullptr;
    UIAUDIORecord* mpFree = nullptr;
    int mNextVoice = 0;
    UIVoice mVoices[kVoices];
};
