#include "game/ETavsApp.h"

#include "engine/EResourceManager.h"
#include "foundation/QZHeap.h"

ETavsApp _tavsApp;

QZHeap* ETavsApp::GetMovieHeap()
{
    return ResourceHeap();
}

void ETavsApp::Init()
{
    if (!GetArg("-nomovies"))
        PlayMovie(EResourceManager::CalcId("logo.thp"), -1, -1);
}
