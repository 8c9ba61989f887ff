/*
 * Prepares the embedded frame buffer for a single-pass frame and copies the finished picture out.
 * Init comes first: it writes the filter settings into the caller's render mode, which the set-up
 * and the copies then read by reference, and takes one buffer that is kept until the destructor.
 * At the end of a frame the optional half-size copy goes before the display copy, because the
 * latter clears the frame buffer.
 */
#include "render/console/exec/NGCRendererAAImpl.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/vi/VI.h"

#include <cstring>

namespace
{

void* MainHeapAlloc(unsigned long size)
{
    // GXCopyTex needs a destination on a 32-byte boundary.
    return MainHeap()->MallocAlignedWrapper(size, 32, 0, 0);
}

NGCRendererAAImpl::BufferAlloc gBufferAlloc = MainHeapAlloc;

} // namespace

void NGCRendererAAImpl::SetBufferAllocForTest(BufferAlloc alloc)
{
    gBufferAlloc = alloc ? alloc : MainHeapAlloc;
}

NGCRendererAAImpl::NGCRendererAAImpl(GXRenderModeObj& renderMode, void*& displayBuffer)
    : mRenderMode(renderMode), mDisplayBuffer(displayBuffer)
{
}

NGCRendererAAImpl::~NGCRendererAAImpl()
{
    if (mpPrevFrame)
        MainHeap()->Free(mpPrevFrame);
}

void NGCRendererAAImpl::Init()
{
    std::memcpy(mRenderMode.vfilter, kVerticalFilterOn, sizeof kVerticalFilterOn);
    mRenderMode.aa = 0;
    std::memcpy(mRenderMode.samplePattern, kAASamplePatternOn, sizeof kAASamplePatternOn);
    // A second Init rewrites the mode but keeps the buffer; after a failed allocation it tries
    // again.
    if (mpPrevFrame)
        return;
    // A 640 x 448 mode gives 320 x 224 texels of two bytes, 143360 bytes. Size and format must
    // match those in CheckForPrevFrameCopy, or the copy would run past the buffer.
    std::uint32_t size =
        GXGetTexBufferSize(static_cast<std::uint16_t>(mRenderMode.fbWidth / 2),
                           static_cast<std::uint16_t>(mRenderMode.efbHeight / 2), GX_TF_RGB565, false, 0);
    mpPrevFrame = gBufferAlloc(size);
    if (!mpPrevFrame)
        Printf("NGCRendererAAImpl::Init: no %u bytes for the previous-frame copy; it stays off\n", size);
}

void NGCRendererAAImpl::BeginFullScenePass(int)
{
    SinglePassFrameBufferSetup();
}

void NGCRendererAAImpl::SinglePassFrameBufferSetup()
{
    GXSetDither(true);
    GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
    GXSetCopyFilter(false, mRenderMode.samplePattern, true, mRenderMode.vfilter);
    GXSetScissor(0, 0, mRenderMode.fbWidth, mRenderMode.xfbHeight);
    GXSetScissorBoxOffset(0, 0);
}

void NGCRendererAAImpl::EndFrame()
{
    CheckForPrevFrameCopy();
    SinglePassFrameBufferCopy();
}

void NGCRendererAAImpl::CheckForPrevFrameCopy()
{
    if (!mPrevFrameCopy || !mpPrevFrame)
        return;
    GXSetTexCopySrc(0, 0, mRenderMode.fbWidth, mRenderMode.efbHeight);
    // The last argument turns on the 2:1 box filter that brings the full-size source down to half.
    GXSetTexCopyDst(static_cast<std::uint16_t>(mRenderMode.fbWidth / 2),
                    static_cast<std::uint16_t>(mRenderMode.efbHeight / 2), GX_TF_RGB565, true);
    // No clear here: SinglePassFrameBufferCopy still has to read the same pixels.
    GXCopyTex(mpPrevFrame, false);
}

void NGCRendererAAImpl::SinglePassFrameBufferCopy()
{
    GXSetDispCopySrc(0, 0, mRenderMode.fbWidth, mRenderMode.efbHeight);
    // The frame before has reached the screen: this one is the video's
    // next. One that no picture is written of and no window shows is
    // cleared but not read back.
    if (VIHostKeepsNextFrame())
        GXCopyDisp(mDisplayBuffer, true);
    else
        GXHostCopyDispUnread(mDisplayBuffer, true);
}

bool NGCRendererAAImpl::EnablePrevFrameCopy(bool on)
{
    bool previous = mPrevFrameCopy;
    mPrevFrameCopy = on;
    return previous;
}

bool NGCRendererAAImpl::ForceDisableAA(bool disable)
{
    bool previous = mForceDisabledAA;
    mForceDisabledAA = disable;
    return previous;
}

void* NGCRendererAAImpl::GetPreviousFrameBuffer(int* width, int* height) const
{
    // The size is reported even when the returned buffer is null.
    if (width)
        *width = mRenderMode.fbWidth / 2;
    if (height)
        *height = mRenderMode.efbHeight / 2;
    return mpPrevFrame;
}
