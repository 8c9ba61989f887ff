// The answers the screens hand the movie, from the UI player's heap (the
// player frees them): a variable's value as a 32-byte string, and a text as
// an exactly sized copy.
#pragma once

// At most 31 characters of the text, the rest of the 32 bytes zero.
char* NewMovieAnswer(const char* text);
// The number as decimal text, in the same 32 bytes.
char* NewNumberAnswer(int value);
// The text up to its terminator, and the terminator; an empty text for null.
unsigned short* NewExactTextAnswer(const unsigned short* text);
