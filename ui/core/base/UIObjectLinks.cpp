/*
 * Holds one process-wide pointer for each outside service that UI objects call. Each starts null,
 * and setters only replace the pointer without deleting anything, so an owner must set null before
 * its object goes away.
 */
#include "ui/core/base/UIObjectLinks.h"

namespace
{
UIMovieHost* sMovieHost = nullptr;
UIObjectAudio* sAudio = nullptr;
UIScreenLinks* sScreenLinks = nullptr;
UIKeyboardEntry* sKeyboard = nullptr;
} // namespace

UIMovieHost* GetUIMovieHost()
{
    return sMovieHost;
}

void SetUIMovieHost(UIMovieHost* host)
{
    sMovieHost = host;
}

UIObjectAudio* GetUIObjectAudio()
{
    return sAudio;
}

void SetUIObjectAudio(UIObjectAudio* audio)
{
    sAudio = audio;
}

UIScreenLinks* GetUIScreenLinks()
{
    return sScreenLinks;
}

void SetUIScreenLinks(UIScreenLinks* links)
{
    sScreenLinks = links;
}

UIKeyboardEntry* GetUIKeyboardEntry()
{
    return sKeyboard;
}

void SetUIKeyboardEntry(UIKeyboardEntry* keyboard)
{
    sKeyboard = keyboard;
}
