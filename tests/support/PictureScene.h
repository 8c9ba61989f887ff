// A picture test's scene: the demo disc with its textures, shaders and
// models started, the console renderer and its device drawing headless
// through EGL into a frame of the test's size, a camera over the scene, and
// the presented frame compared with a golden PNG. Under TAVS_NO_GL=1 the
// tests skip.
#pragma once

#include "level/instances/ELightQueries.h"
#include "platform/gx/GX.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/window/E3DWindow.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ResourceDisc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ERC;
class ERLevel;
class GXGLBackend;

class PictureScene : public ResourceDisc
{
protected:
    // `contentFolder` holds the demo's content; `goldenFolder` the goldens.
    PictureScene(std::uint32_t width, std::uint32_t height, std::string contentFolder, std::string goldenFolder);
    ~PictureScene() override;

    // A fixture that starts more checks IsSkipped() and HasFatalFailure()
    // after this before it goes on.
    void SetUp() override;
    // A fixture's own clean-up comes first, then this.
    void TearDown() override;

    // The renderer's state as a frame begins, and the frame cleared to
    // `clear`.
    void BeginFrame(GXColor clear);
    // Copies the frame out and clears it, as a frame that is not the last.
    void CopyAndClear();
    // A camera of the frame's shape from `eye` looking at `at`, z up, with a
    // vertical field of view of `degrees`.
    void Aim(E3DWindow& camera, const EVec3& eye, const EVec3& at, float nearDistance = 1.0f,
             float farDistance = 4000.0f, float degrees = 50.0f) const;
    // A context to draw through, the camera selected, depth tested and lit;
    // null when the device gives none.
    ERC* Open(E3DWindow& camera);
    // Runs what the context recorded.
    void Execute(ERC* rc);
    // Starts the level manager and loads the level `name` from the disc,
    // held until the test ends; null when it does not load. Its pieces take
    // their models as it loads: after the device, which SetUp makes.
    ERLevel* LoadLevel(const char* name);
    // Ends the frame and expects it to match the golden `name`; the frame
    // comes back for checks of its own (empty when it could not be read).
    picture::Image ExpectGolden(const std::string& name);

    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;

private:
    std::unique_ptr<GXGLBackend> mBackend;
    std::uint32_t mWidth;
    std::uint32_t mHeight;
    std::string mContentFolder;
    std::string mGoldenFolder;
    std::vector<std::uint16_t> mXfb;
    ERLevel* mLevel = nullptr;
};

// A picture of the demo disc's island: the scene with the level "Global"
// loaded as the test starts, after the device's shadow surface where
// `shadows` asks for it.
class IslandScene : public PictureScene
{
protected:
    IslandScene(std::uint32_t width, std::uint32_t height, std::string contentFolder, std::string goldenFolder,
                bool shadows = false);

    // As PictureScene's: a fixture that starts more checks IsSkipped() and
    // HasFatalFailure() after this before it goes on.
    void SetUp() override;

    ERLevel* mLevel = nullptr;

private:
    bool mShadows;
};

// A daylight from above and the side in every room: an ambient light and a
// sun, and no lights of a grid. Where `outdoors`, the lot's outside has the
// same.
class RoomDaylight : public ELightQueries
{
public:
    explicit RoomDaylight(const EVec3& ambient, bool outdoors = true);
    const ELightRoomData* GetRoomData(int) override { return &room; }
    int GetLightsAtLocation(const EVec3&, int, int*, int) override { return 0; }
    void GetLightWeightsAtLocation(const EVec3&, int, ELightWeight (&)[kMaxWeights]) override {}
    bool GetLightSlot(int, ELightSlot&) override { return false; }
    void GetPointLightsAtLocation(const EVec3&, float, int, ELights&) override {}
    ELights* GetOuterLotLights() override { return mOutdoors ? &outer : nullptr; }

    ELightRoomData room;
    ELights outer;

private:
    bool mOutdoors;
};
