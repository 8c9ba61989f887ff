// The maker's logo at start-up: the shell's sub-screen 28 ("QZL") plays the
// logo and says when it starts and when it has ended; the screen plays the
// logo's sound on the first and reports done on the second. It swallows every
// controller command while it lives, so no button reaches anything behind
// it. There is no time-out of our own: the movie alone ends the logo.
#pragma once

#include "ui/core/base/UIObjectBase.h"

class QZLTarget : public UIObjectBase
{
public:
    static constexpr const char* kName = "QZLTarget";
    static constexpr int kScreen = 28;
    static constexpr int kUpdatePriority = 75;
    static constexpr int kAnswerSize = 128;
    static constexpr const char* kLogoSound = "TAVS_QZ_LOGO";

    // How the logo's sound is played, by its resource id; null restores
    // the UI's sound table.
    using SoundPlayer = void (*)(unsigned int soundId);
    static void SetSoundPlayer(SoundPlayer player);

    QZLTarget();
    ~QZLTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char*) override { return nullptr; }
    void Update() override {}
    void Draw(ERC*) override {}

    // The help dialog's selection: the logo has nothing to choose.
    void OnHelpDialogSelection(int) {}

    bool IsDone() const { return mDone; }

private:
    unsigned int mFilter = 0;
    bool mDone = false;
};
