// The place on an output (the frame buffer or a render surface) that a
// render context draws into: an input coordinate rectangle mapped onto an
// output rectangle, a clip rectangle and the bound surface.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "foundation/math/TRect.h"

class E3DWindow;
class ERC;
class ERenderSurface;

class EWindow
{
public:
    static constexpr int kDefaultRenderSurfaceIndex = 5;

    EWindow();
    virtual ~EWindow();
    EWindow(const EWindow&) = delete;
    EWindow& operator=(const EWindow&) = delete;

    virtual void Select(ERC* rc);
    virtual void WindowMatrixChanged() {}
    virtual void InputCoordinatesChanged() {}
    virtual void OutputCoordinatesChanged() {}
    virtual void SetRenderSurface(ERenderSurface* surface, int index);
    virtual E3DWindow* Get3DWindow() { return nullptr; }

    // Stores a changed rectangle and recomputes the window matrix and the
    // clip; an unchanged one does nothing.
    void SetOutputCoordinates(const TRect<float>& rect);
    void SetInputCoordinates(const TRect<float>& rect);
    void SetClip(const TRect<float>& rect);
    // Input to output coordinates and back through the window matrix.
    void Transform(float x, float y, float* outX, float* outY) const;
    void TransformInv(float x, float y, float* outX, float* outY) const;
    static void ScaleOutputRectForScreenshot(TRect<float>* rect);
    static void ScaleScissorRectForScreenshot(TRect<float>* scissor, TRect<float>* reference);

    static EWindow* GetCurrentWindow() { return m_pCurrentWindow; }
    static E3DWindow* GetCurrent3DWindow() { return m_pCurrent3DWindow; }

    const EMat4& GetWindowMat() const { return m_windowMat; }
    const TRect<float>& GetInputRect() const { return m_inputRect; }
    const TRect<float>& GetOutputRect() const { return m_outputRect; }
    const TRect<float>& GetClipRect() const { return m_clipRect; }
    const TRect<float>& GetClipOutRect() const { return m_clipOutRect; }
    const TRect<float>& GetClip() const { return m_clip; }
    ERenderSurface* GetRenderSurface() const { return m_renderSurface; }
    int GetRenderSurfaceIndex() const { return m_renderSurfaceIndex; }

    // The output scale and offset of tiled screenshots.
    static EVec3 m_globalScale;
    static EVec3 m_globalOffset;

protected:
    void CalcWindowMat();
    void CalcClip();

    EMat4 m_windowMat;
    TRect<float> m_inputRect{0.0f, 0.0f, 1.0f, 1.0f};
    TRect<float> m_outputRect{0.0f, 0.0f, 1.0f, 1.0f};
    TRect<float> m_clipRect{0.0f, 0.0f, 1.0f, 1.0f};
    TRect<float> m_clipOutRect{0.0f, 0.0f, 1.0f, 1.0f};
    TRect<float> m_clip{0.0f, 0.0f, 1.0f, 1.0f};
    ERenderSurface* m_renderSurface = nullptr;
    int m_renderSurfaceIndex = kDefaultRenderSurfaceIndex;
    bool m_dirty = true;

    static EWindow* m_pCurrentWindow;
    static E3DWindow* m_pCurrent3DWindow;
};
