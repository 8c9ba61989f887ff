// The UI player's heap as the UI objects use it: answers to the movie are
// allocated here and the player's host frees them.
#pragma once

void* TavsVurMalloc(unsigned int size);
void TavsVurFreeFunc(void* memory);
