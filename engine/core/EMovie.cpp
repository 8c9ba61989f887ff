/*
 * Draws a playing movie's current frame inside an immediate render context that it opens and
 * closes itself.
 */
#include "engine/core/EMovie.h"

#include "engine/core/EGraphics.h"

void EMovie::Update()
{
    if (IsFinished())
        return;
    ERC* rc = _pGfx->Open(RC_IMMEDIATE);
    if (!rc)
        return;
    _pGfx->MovieFrame(rc, this);
    _pGfx->Close(rc);
}
