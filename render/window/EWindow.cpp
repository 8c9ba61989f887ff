/*
 * Maps an input rectangle onto an output rectangle and hands the result to a render context. When
 * either rectangle is set, CalcWindowMat makes the scale and offset, CalcClip uses them to place
 * and limit the clip, and a virtual hook then tells the derived class. Select refreshes the output
 * rectangle, makes the window current and binds surface, scissor and matrix. The current-window
 * pointers and the screenshot scale and offset are static, so all windows share them.
 */
#include "render/window/EWindow.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERenderSurface.h"
#include "engine/formats/graphics/EShader.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"

#include <algorithm>

EWindow* EWindow::m_pCurrentWindow = nullptr;
E3DWindow* EWindow::m_pCurrent3DWindow = nullptr;
EVec3 EWindow::m_globalScale(1.0f, 1.0f, 1.0f);
EVec3 EWindow::m_globalOffset(0.0f, 0.0f, 0.0f);

EWindow::EWindow()
{
    // CalcClip reads the matrix, so it runs second. During construction the hook reached from here
    // is EWindow's own empty one, not a derived class's.
    CalcWindowMat();
    CalcClip();
}

EWindow::~EWindow()
{
    // A camera clears the 3-D static in its own destructor.
    if (m_pCurrentWindow == this)
        m_pCurrentWindow = nullptr;
}

void EWindow::CalcWindowMat()
{
    // A side of exactly zero maps with a scale of 1 rather than dividing by
    // it.
    const float iw = m_inputRect.Width();
    const float ih = m_inputRect.Height();
    const float sx = iw != 0.0f ? m_outputRect.Width() / iw : 1.0f;
    const float sy = ih != 0.0f ? m_outputRect.Height() / ih : 1.0f;
    m_windowMat.Id();
    m_windowMat.m[0][0] = sx;
    m_windowMat.m[1][1] = sy;
    // The offset takes the input's origin to the output's. Input 0 to 1 on output 100 to 740 gives
    // scale 640 and offset 100, so 0.5 lands on 420.
    m_windowMat.m[3][0] = (-m_inputRect.x0) * sx + m_outputRect.x0;
    m_windowMat.m[3][1] = (-m_inputRect.y0) * sy + m_outputRect.y0;
    WindowMatrixChanged();
}

void EWindow::CalcClip()
{
    const EMat4& w = m_windowMat;
    m_clipOutRect.x0 = m_clipRect.x0 * w.m[0][0] + w.m[3][0];
    m_clipOutRect.x1 = m_clipRect.x1 * w.m[0][0] + w.m[3][0];
    m_clipOutRect.y0 = m_clipRect.y0 * w.m[1][1] + w.m[3][1];
    m_clipOutRect.y1 = m_clipRect.y1 * w.m[1][1] + w.m[3][1];
    // An output side may run backwards, and then min and max trade places. With y from 720 down to
    // 0, a clip of 0.25 to 0.75 becomes 540 to 180 and stays within the output.
    auto limit = [](float c0, float c1, float o0, float o1, float& out0, float& out1) {
        if (o1 > o0)
        {
            out0 = std::max(c0, o0);
            out1 = std::min(c1, o1);
        }
        else
        {
            out0 = std::min(c0, o0);
            out1 = std::max(c1, o1);
        }
    };
    limit(m_clipOutRect.x0, m_clipOutRect.x1, m_outputRect.x0, m_outputRect.x1, m_clip.x0, m_clip.x1);
    limit(m_clipOutRect.y0, m_clipOutRect.y1, m_outputRect.y0, m_outputRect.y1, m_clip.y0, m_clip.y1);
}

void EWindow::SetOutputCoordinates(const TRect<float>& rect)
{
    // Select comes through here repeatedly; this test keeps the hook from running when nothing
    // moved.
    if (rect == m_outputRect)
        return;
    m_outputRect = rect;
    CalcWindowMat();
    CalcClip();
    OutputCoordinatesChanged();
}

// Unlike the output setter, this one does not compare: each call recomputes and runs the hook.
void EWindow::SetInputCoordinates(const TRect<float>& rect)
{
    m_inputRect = rect;
    CalcWindowMat();
    CalcClip();
    InputCoordinatesChanged();
}

void EWindow::SetClip(const TRect<float>& rect)
{
    m_clipRect = rect;
    CalcClip();
}

void EWindow::SetRenderSurface(ERenderSurface* surface, int index)
{
    if (surface == m_renderSurface && index == m_renderSurfaceIndex)
        return;
    // The binding is kept even when there is neither a surface nor a graphics device to give a
    // rectangle; the output rectangle then stays as it was.
    m_renderSurface = surface;
    m_renderSurfaceIndex = index;
    TRect<float> r;
    if (surface)
        surface->GetOutputRect(r);
    else if (_pGfx)
    {
        _pGfx->GetOutputRect(r, index);
        ScaleOutputRectForScreenshot(&r);
    }
    else
        return;
    SetOutputCoordinates(r);
}

void EWindow::Transform(float x, float y, float* outX, float* outY) const
{
    *outX = x * m_windowMat.m[0][0] + m_windowMat.m[3][0];
    *outY = y * m_windowMat.m[1][1] + m_windowMat.m[3][1];
}

// Needs non-zero scales, so the output rectangle must not have an empty side.
void EWindow::TransformInv(float x, float y, float* outX, float* outY) const
{
    *outX = (x - m_windowMat.m[3][0]) / m_windowMat.m[0][0];
    *outY = (y - m_windowMat.m[3][1]) / m_windowMat.m[1][1];
}

// Offsets count in unscaled widths and heights, so both are read before the edges move. For 0 to
// 1280 with scale 2 and offset 1, the edges become -1280 and 1280, which brings the right half
// onto the screen.
void EWindow::ScaleOutputRectForScreenshot(TRect<float>* rect)
{
    const float w = rect->Width();
    const float h = rect->Height();
    rect->x1 += w * (m_globalScale.x - 1.0f);
    rect->y1 += h * (m_globalScale.y - 1.0f);
    rect->x0 -= w * m_globalOffset.x;
    rect->x1 -= w * m_globalOffset.x;
    rect->y0 -= h * m_globalOffset.y;
    rect->y1 -= h * m_globalOffset.y;
}

void EWindow::ScaleScissorRectForScreenshot(TRect<float>* scissor, TRect<float>* reference)
{
    scissor->x0 *= m_globalScale.x;
    scissor->x1 *= m_globalScale.x;
    scissor->y0 *= m_globalScale.y;
    scissor->y1 *= m_globalScale.y;
    // The reference width is one less than its pixel count: 0 to 1279 shifts by 1280 for an offset
    // of 1, in step with the output rectangle.
    const float dx = (1.0f + reference->Width()) * m_globalOffset.x;
    const float dy = (1.0f + reference->Height()) * m_globalOffset.y;
    scissor->x0 -= dx;
    scissor->x1 -= dx;
    scissor->y0 -= dy;
    scissor->y1 -= dy;
}

void EWindow::Select(ERC* rc)
{
    TRect<float> keptOutput = m_outputRect;
    TRect<float> keptClip = m_clip;
    // Without a surface the screen's rectangle is read again at every selection; with one, only
    // while m_dirty is set.
    if (m_dirty || !m_renderSurface)
    {
        TRect<float> r;
        if (m_renderSurface)
            m_renderSurface->GetOutputRect(r);
        else if (_pGfx)
        {
            _pGfx->GetOutputRect(r, m_renderSurfaceIndex);
            // The scissor is cut from this screen's rectangles before a
            // screenshot scales them; those of the last selection are the
            // unit rectangle at a window's first selection (a part window
            // scissored to a pixel) and stale after the screen changes.
            SetOutputCoordinates(r);
            keptOutput = m_outputRect;
            keptClip = m_clip;
            ScaleOutputRectForScreenshot(&r);
        }
        else
            r = m_outputRect;
        // With scale 1 and offset 0 this is the rectangle just set, and the call returns at once.
        // Under screenshot scaling, the hook can run for both the plain and the scaled rectangle.
        SetOutputCoordinates(r);
        m_dirty = false;
    }
    m_pCurrentWindow = this;
    m_pCurrent3DWindow = Get3DWindow();
    // With no context the window still becomes current, but nothing is bound.
    if (!rc)
        return;
    rc->RenderSurface(m_renderSurface, m_renderSurfaceIndex);
    TRect<float> scissor;
    if (_pGfx)
    {
        if (m_renderSurface)
            _pGfx->GetScissorRect(&scissor, m_clip, m_outputRect);
        else if (keptOutput == keptClip)
        {
            // An unclipped window takes the whole screen, with no scaling or shift for
            // screenshots.
            TRect<float> whole;
            _pGfx->GetOutputRect(whole, m_renderSurfaceIndex);
            _pGfx->GetScissorRect(&scissor, whole, whole);
        }
        else
        {
            TRect<float> reference;
            // A part window's scissor is cut from the unscaled rectangles and then scaled and
            // shifted as the picture is.
            _pGfx->GetScissorRect(&scissor, keptClip, keptOutput);
            _pGfx->GetScissorRect(&reference, keptOutput, keptOutput);
            ScaleScissorRectForScreenshot(&scissor, &reference);
        }
    }
    else
        scissor = m_clip;
    rc->Scissor(&scissor);
    rc->WindowMatrix(&m_windowMat);
    EShader::DirtyShader();
}
