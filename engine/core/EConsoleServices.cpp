#include "engine/core/EConsoleServices.h"

#include "engine/core/EAudio.h"
#include "engine/core/EMemoryCard.h"
#include "engine/core/ERenderServices.h"

EConsoleServices _consoleServices;

// The console's devices install themselves here while the statics are built.
EAudio* _pActualAudio = nullptr;
EMemoryCard* _pMemoryCard = nullptr;

EMovie* ERenderServices::CreateMovie()
{
    return _consoleServices.allocMovie ? _consoleServices.allocMovie() : nullptr;
}

void ERenderServices::Destroy(EMovie* movie)
{
    if (_consoleServices.freeMovie)
        _consoleServices.freeMovie(movie);
}
