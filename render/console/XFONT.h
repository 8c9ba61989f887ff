// Writes RGB pixels straight into the display (external) frame buffer, which
// holds YUV 4:2:2 units, without the graphics processor: the disc error
// screen and the home-button icon draw with it while the processor is not
// drawing there.
#pragma once

// Pixels across a row of the display buffer, and its size in bytes; a pixel
// that would land outside the size is skipped.
void XFONTInit(int xfbWidth, int fbSize);
void XFONTSetFrameBuffer(void* xfb);
// One pixel at (originX + x, originY + y). The chroma it stores follows the
// parity of x alone, so callers put originX on an even pixel.
void XFONTDrawRGBPixel(unsigned char* rgb, int originX, int originY, int x, int y);
// Studio-range luma, blue and red difference of one colour into yuv[0..2];
// brightness is a percentage (100 leaves the luma alone).
void RGBtoYUV(unsigned char* rgb, unsigned long* yuv, int brightness);

extern int XfbWidth;
extern int m_fbSize;
extern void* m_xfb;
