/*
 * Keeps the name of the loaded score and the listeners' places; a null or empty name counts as no
 * score, so Load then returns false.
 */
#include "audio/manager/AmbientScorePlayer.h"

const char* const AmbientScorePlayer::sm_InGameScoreName = "score1";

bool AmbientScorePlayer::Load(const char* name)
{
    mScore = name ? name : "";
    mStarted = false;
    return HasScore();
}

void AmbientScorePlayer::Shutdown()
{
    mScore.clear();
    mStarted = false;
    mListenerCount = 0;
}

void AmbientScorePlayer::UpdateListener(int listener, const EVec3& position, const EVec3& direction)
{
    if (listener < 0 || listener >= kMaxListeners)
        return;
    mListeners[listener] = Listener{position, direction};
}
