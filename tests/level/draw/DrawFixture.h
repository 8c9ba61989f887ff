// What the level's frame-draw tests share: a context that notes the calls
// the level makes, pieces that note their draws, a scene whose camera,
// interactor and selected person a test sets, and a level made in memory.
#pragma once

#include "engine/core/EEngine.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/EInstance.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "render/context/ERC.h"
#include "render/window/EFadeVolumes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace leveldraw
{

class Calls : public ERC
{
public:
    // std::to_string writes six decimals, so an alpha of 0.5 is noted as "SetAlpha 0.500000"; a
    // test has to look for that exact text.
    void SetAlpha(float alpha) override { calls.push_back("SetAlpha " + std::to_string(alpha)); }
    void Stencil(int a, int b, int c) override
    {
        // The numbers run together without separators: Stencil(1, 2, 3) becomes "Stencil 123".
        calls.push_back("Stencil " + std::to_string(a) + std::to_string(b) + std::to_string(c));
    }
    void Lights(ELights*) override { calls.push_back("Lights"); }
    void ModelMatrices(const EMat4*, int) override { calls.push_back("Matrix"); }
    void ModelMatrixList(const EMat4*, int) override { calls.push_back("MatrixList"); }
    void ViewMatrix(const EMat4*, int, float) override { calls.push_back("View"); }
    void ProjectionMatrix(const EMat4*) override {}
    void Viewport(EViewport*) override {}
    void RenderSurface(ERenderSurface*, int) override {}
    void Scissor(TRect<float>*) override {}
    void ClipRect(const TRect<float>&) override {}
    // The bool is written as 0 or 1 and the last argument is left out, so ZTest(true, 3, 0, 5)
    // becomes "ZTest 130".
    void ZTest(bool on, int compare, int noWrite, int) override
    {
        calls.push_back("ZTest " + std::to_string(on) + std::to_string(compare) + std::to_string(noWrite));
    }
    void AlphaTest(bool, int, float, int) override { calls.push_back("AlphaTest"); }
    // The bits are written in decimal: 0x10 gives "Raster 16".
    void EnableRasterModes(unsigned int bits, int) override { calls.push_back("Raster " + std::to_string(bits)); }
    void SetBlendMode(int, int, int, int, float, int) override { calls.push_back("Blend"); }
    void EnableGeometryModes(unsigned int bits) override { calls.push_back("GeomOn " + std::to_string(bits)); }
    void DisableGeometryModes(unsigned int bits) override { calls.push_back("GeomOff " + std::to_string(bits)); }

    // Compares whole entries, arguments included: "Raster 16" does not count "Raster 160", and a
    // bare "Raster" counts nothing.
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
};

// A game or outer-lot piece: its box, the visibility bits it answers, and
// a note in the log for each draw.
class Piece : public EInstance
{
public:
    // Keeps a reference to the log, which must outlive the piece. Pieces can share one log, and
    // its order is then the order of their draws across passes.
    Piece(std::string name, std::vector<std::string>& log, const EBound3& box, int visibility = 0)
        : mName(std::move(name)), mLog(log), mVisibility(visibility)
    {
        StoreBounds(box);
        SetInstAlpha(1.0f);
    }
    // Ignores the window: the bits given by the test are the answer, and the default 0 means in
    // view with no fade asked for.
    int VisibilityTest(E3DWindow&) override { return mVisibility; }
    void Draw(ELevelDrawData&) override { mLog.push_back(mName); }
    void DrawShadow(ELevelDrawData&) override { mLog.push_back("shadow " + mName); }
    void DrawWithShadow(ELevelDrawData&, EMat4&, float alpha) override
    {
        mLog.push_back("receives " + mName);
        shadowAlpha = alpha;
    }
    void GetBoundSphere(EBoundSphere& sphere) override { GetBounds().CalcBoundSphere(sphere); }
    void SetVisibilityAnswer(int bits) { mVisibility = bits; }
    // The alpha of its last shadow-receiving draw.
    float shadowAlpha = -1.0f;

private:
    std::string mName;
    std::vector<std::string>& mLog;
    int mVisibility;
};

class MidLotPiece : public EMidLotInstance
{
public:
    MidLotPiece(const EBound3& box, float alpha)
    {
        m_bounds = box;
        SetInstAlpha(alpha);
    }
    void Draw(ERC*) override { ++draws; }
    // Always in view: the tests place it by its bounds alone.
    int VisibilityTest(E3DWindow&) override { return 0; }
    int draws = 0;
};

// The scene the level asks: everything off until a test sets it.
class Scene : public ELevelSceneHooks
{
public:
    // The level reaches the scene through one static pointer, so only one Scene should live at a
    // time: the destructor sets the pointer to null and does not bring back an earlier one.
    Scene() { SetLevelSceneHooks(this); }
    ~Scene() override { SetLevelSceneHooks(nullptr); }
    // A copy would not register itself, yet its destructor would unregister the scene still in
    // use.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool HasHousePresentation() override { return house != nullptr; }
    ERLevel* GetHouseLevel() override { return house; }
    E3DWindow* GetPlayerCameraWindow() override { return camera; }
    float GetActualZoomRatio() override { return zoom; }
    // Writes out even when it answers false, so the result alone says whether the view counts.
    // GetPlayerInteractor works the same way.
    bool GetWallFade(ELevelWallFadeView& out) override
    {
        out = wallFade;
        return hasWallFade;
    }
    EBaseInstance* GetSelectedPersonInstance() override { return selected; }
    EBaseInstance* GetShadowInstance(EBaseInstance*) override { return shadow; }
    // Matches by address and takes the first hit. An instance that is not listed has no owner, and
    // out is then left as it was.
    bool GetOwner(EInstance* instance, ELevelOwnerView& out) override
    {
        for (auto& [who, view] : owners)
        {
            if (who == instance)
            {
                out = view;
                return true;
            }
        }
        return false;
    }
    bool GetPostOwnerHeight(EInstance* post, float& z) override
    {
        for (auto& [who, height] : postOwners)
        {
            if (who == post)
            {
                z = height;
                return true;
            }
        }
        return false;
    }
    bool GetPlayerInteractor(ELevelInteractorView& out) override
    {
        out = interactor;
        return hasInteractor;
    }
    int GetWallDisplayMode() override { return wallMode; }
    // Notes only the colour, one element per call, so a test that draws two frames finds them in
    // frame order.
    void UpdateEffects(const EVec3& c, float, ERLevel&) override { effectsColour.push_back(c); }
    EVec3 GetShadowLightDirection() override { return EVec3(0.0f, 0.0f, -1.0f); }
    void PrepareFrameBufferToRenderShadow(ERC*) override { ++prepared; }
    void CopyFrameBufferToShadowTexture(ERC*) override { ++copied; }
    // Notes the point before answering, so a test can check where the level asked even when there
    // is no shell and the answer is false.
    bool GetShellUnder(const EVec2& p, ELevelShell& out) override
    {
        shellAsked.push_back(p);
        out = shell;
        return shell.instance != nullptr;
    }

    ERLevel* house = nullptr;
    E3DWindow* camera = nullptr;
    float zoom = 0.0f;
    bool hasWallFade = false;
    ELevelWallFadeView wallFade;
    EBaseInstance* selected = nullptr;
    EBaseInstance* shadow = nullptr;
    std::vector<std::pair<EInstance*, ELevelOwnerView>> owners;
    std::vector<std::pair<EInstance*, float>> postOwners;
    bool hasInteractor = false;
    ELevelInteractorView interactor;
    int wallMode = 0;
    std::vector<EVec3> effectsColour;
    int prepared = 0;
    int copied = 0;
    ELevelShell shell;
    std::vector<EVec2> shellAsked;
};

// Lets unique_ptr release a level through EStorable::SafeDelete in place of a plain delete.
struct LevelDeleter
{
    void operator()(ERLevel* level) const { EStorable::SafeDelete(level); }
};
using LevelPtr = std::unique_ptr<ERLevel, LevelDeleter>;

// The frame time and the fade volumes, restored after a test.
class FrameState
{
public:
    // The members save the globals before the body changes the frame time. With a fixed 1/60, a
    // fade of 4 per second loses 4/60, about 0.067, in each frame. The fade volumes are only saved
    // here; tests overwrite them as they need.
    FrameState() : mDt(_dt), mPyramid(g_pyramidFade), mLine(g_lineFade), mHeight(g_heightFade) { _dt = 1.0f / 60.0f; }
    // Runs also when an ASSERT leaves the test early, so the changed globals do not reach the next
    // test.
    ~FrameState()
    {
        _dt = mDt;
        g_pyramidFade = mPyramid;
        g_lineFade = mLine;
        g_heightFade = mHeight;
    }
    FrameState(const FrameState&) = delete;
    FrameState& operator=(const FrameState&) = delete;

private:
    float mDt;
    PyramidFade mPyramid;
    LineFade mLine;
    HeightFade mHeight;
};

} // namespace leveldraw
