// Text in the console's system font, drawn straight into an external frame
// buffer: used only for the disc error screen, when the renderer cannot run.
#pragma once

#include <cstdint>

// The frame buffer every routine below draws into (16 bits a pixel, rows of
// widthPixels, sizeBytes in all).
void XOSFontSetXFB(void* xfb, int widthPixels, int sizeBytes);
// Loads the system font once; XOSFontShutdown gives it back.
void XOSFontStartup();
void XOSFontShutdown();
void XOSFontClearScreen();
// One 24 x 24 glyph cell of four-bit texels in 8 x 8 tiles, background
// included; cells are clipped at the frame buffer's edges.
void XOSFontDrawChar(const unsigned int* texels, int x, int y);
// One pixel of colour (red, green, blue) at (x, y); nothing outside the
// frame buffer. The buffer's pairs of pixels share their chroma, so the
// pixel's own half carries it: blue difference on even columns, red on odd.
void XOSFontDrawPixel(int x, int y, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// Width and units of the word that starts the text (a lone leading blank is
// a word of its own).
void XOSFontGetWordSize(const std::uint16_t* text, int& width, int& count);
// Width and units of the widest line.
void XOSFontGetStringLineSize(const std::uint16_t* text, int& maxWidth, int& maxCount);
// Draws word-wrapped text from (x, y), lines 24 pixels apart; returns 0.
int XOSFontDrawString(int x, int y, const std::uint16_t* text);

// For tests: whether the font is loaded.
bool XOSFontIsLoaded();
