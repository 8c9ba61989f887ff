#include "game/ETavsApp.h"

#include "foundation/QZHeap.h"

ETavsApp _tavsApp;

QZHeap* ETavsApp::GetMovieHeap()
{
    return ResourceHeap();
}
