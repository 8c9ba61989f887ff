// Drawing an assembled person model with its pose: the morph targets of its
// parts re-applied, the pose's matrices and morph weights handed to the
// context, the parts drawn in the model's render order. And the live 3-D
// close-up of a person's head that the interface draws into a portrait.
#pragma once

#include "presentation/tav/DrawCBParams.h"

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "render/window/E3DWindow.h"

class cXPerson;
class EAnimController;
class ERC;
class ERShader;
class EShader;
class ETav;
class TavModelQLM6;
class TavPartInstance;

class TavRenderer
{
public:
    // The geometry mode a skinned draw runs under.
    static constexpr unsigned int kSkinMode = 0x20000;

    // Nothing without an executing track; with drawParts false only the
    // matrices and morph weights are handed on.
    static void Render(ERC* rc, TavModelQLM6* model, const EAnimController& controller, EShader* shader,
                       const EMat4* nodeMatrices, unsigned int nodeCount, bool drawParts, bool);
    // Only the parts whose entry (by body-part index) is the model's own.
    static void Render(ERC* rc, TavModelQLM6* model, TavPartInstance* const* partTable,
                       const EAnimController& controller, EShader* shader, const EMat4* nodeMatrices,
                       unsigned int nodeCount);
    static void RenderNoShader(ERC* rc, TavModelQLM6* model, const EAnimController& controller, EShader* shader,
                               const EMat4* nodeMatrices, unsigned int nodeCount);
    static void MorphParts(TavModelQLM6* model);
    // The image makers' and the edited tav's person draw become Render.
    static void InstallImageDraw();
};

class ETavs3DHead
{
public:
    explicit ETavs3DHead(ETav* tav);
    virtual ~ETavs3DHead();
    ETavs3DHead(const ETavs3DHead&) = delete;
    ETavs3DHead& operator=(const ETavs3DHead&) = delete;

    virtual void Empty() {}
    virtual void Draw(ERC* rc, structDrawCBparams* params);

    void InitHead(cXPerson* person);
    static void InitShaders();
    static void ResetShaders();

    E3DWindow& GetWindow() { return m_window; }
    const EVec4& GetViewportOrigin() const { return m_viewportOrigin; }
    // The viewport the last draw gave the head window.
    const TRect<float>& GetViewport() const { return m_viewport; }

    static ERShader* m_pHeadBorder;

private:
    E3DWindow m_window;
    cXPerson* m_person = nullptr;
    ETav* m_tav = nullptr;
    EMat4 m_matrix;
    EVec4 m_viewportOrigin;
    TRect<float> m_viewport;
    EMat4 m_modelMatrix;
};
