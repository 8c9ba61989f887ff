// The frame-buffer set-up of the one full-scene pass, the copy of each
// finished frame to the display buffer, and an optional half-size copy of
// the previous frame for full-screen effects. Multisampling stays off: only
// the vertical copy filter is kept.
#pragma once

#include "platform/gx/GX.h"

class NGCRendererAAImpl
{
public:
    static constexpr std::uint8_t kVerticalFilterOn[7] = {7, 10, 10, 10, 10, 10, 7};
    static constexpr std::uint8_t kAASamplePatternOn[12][2] = {{3, 3}, {10, 5}, {5, 10}, {7, 2}, {2, 7},  {9, 9},
                                                               {7, 2}, {2, 7},  {9, 9},  {3, 3}, {10, 5}, {5, 10}};

    NGCRendererAAImpl(GXRenderModeObj& renderMode, void*& displayBuffer);
    ~NGCRendererAAImpl();
    NGCRendererAAImpl(const NGCRendererAAImpl&) = delete;
    NGCRendererAAImpl& operator=(const NGCRendererAAImpl&) = delete;

    // Sets the mode's filter and pattern and takes the previous-frame buffer;
    // without the buffer the previous-frame copy stays off.
    void Init();
    void BeginFullScenePass(int pass);
    void SinglePassFrameBufferSetup();
    void EndFrame();
    void SinglePassFrameBufferCopy();
    void CheckForPrevFrameCopy();
    // Each answers the value it replaces.
    bool EnablePrevFrameCopy(bool on);
    bool ForceDisableAA(bool disable);
    // The buffer (null without one) and its size.
    void* GetPreviousFrameBuffer(int* width, int* height) const;

    // Host: the allocation the previous-frame buffer comes from; tests make
    // it fail. Null restores the main heap's.
    using BufferAlloc = void* (*)(unsigned long size);
    static void SetBufferAllocForTest(BufferAlloc alloc);

private:
    bool mPrevFrameCopy = false;
    bool mForceDisabledAA = false;
    GXRenderModeObj& mRenderMode;
    void*& mDisplayBuffer;
    void* mpPrevFrame = nullptr;
};
