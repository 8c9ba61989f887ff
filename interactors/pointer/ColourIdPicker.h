// Which of the instances the pointer ray crosses is really under the arrow,
// to the pixel: each candidate is drawn in a flat colour that codes its
// number into a small off-screen image seen through the game camera, and
// the pixel under the arrow is read back and decoded. It also finds the wall
// closest along the ray. The box tests themselves are the shared RayPicker's.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

#include <cstdint>
#include <vector>

class E3DWindow;
class EInstance;
class ERC;
class ETavsCam;
class ITavInstance;

namespace InteractorModule
{

// Keeps a render context's state for the length of an off-screen drawing.
class ScopedRenderStateGuard
{
public:
    explicit ScopedRenderStateGuard(ERC* rc);
    ~ScopedRenderStateGuard() { Reset(); }
    ScopedRenderStateGuard(const ScopedRenderStateGuard&) = delete;
    ScopedRenderStateGuard& operator=(const ScopedRenderStateGuard&) = delete;
    // Restores the state once; later calls do nothing.
    void Reset();

private:
    ERC* rc_;
};

class ColourIdPicker
{
public:
    static constexpr int kColourCount = 64;
    static constexpr int kImageSide = 256;
    // Greens above the 32nd candidate's saturate: later numbers carry a
    // blue as well.
    static constexpr int kGreensPerBlue = 32;

    ColourIdPicker();

    void SetStayInRoom(bool on) { stayInRoom_ = on; }
    bool GetStayInRoom() const { return stayInRoom_; }
    // 32 for an 8-bit-per-channel image, 16 for the 16-bit one.
    void SetBitDepth(int bits) { bitDepth_ = static_cast<std::int16_t>(bits); }
    int GetBitDepth() const { return bitDepth_; }
    // The window drawn through: the game camera's unless one is given.
    void SetWindow(E3DWindow* window) { window_ = window; }
    E3DWindow* GetWindow() const;

    // Appends to `picked` the candidate under screen point (x, y) of the
    // 640 x 448 screen, once. `walls` is not drawn.
    void CreateImageMultiSampled(const std::vector<ITavInstance*>& candidates, int x, int y,
                                 const std::vector<EInstance*>& walls, std::vector<ITavInstance*>& picked);
    EInstance* FindClosestArchitectureHit(ETavsCam* camera, unsigned int x, unsigned int y, int story, float& distance,
                                          std::vector<EInstance*>& walls, bool collect);
    EInstance* FindClosestArchitectureHit(ETavsCam* camera, const EVec3& worldPoint, int story, float& distance,
                                          std::vector<EInstance*>& walls, bool collect);
    EInstance* FindClosestBasedOnBBox(const std::vector<EInstance*>& instances, ETavsCam* camera,
                                      const EVec3& worldPoint, float& distance, EVec3& hitPoint);

    // The colour table: entry i is (i + 1) x 8.
    static unsigned int TableEntry(int i);
    // A candidate number's green and blue bytes' worth (0 to 255 after
    // saturation), and the number a pixel's green and blue decode to; -1
    // for none.
    static void EncodeNumber(int n, float& green, float& blue);
    static int DecodeNumber(unsigned int green, unsigned int blue, int candidateCount);
    // One pixel of a locked image of `bits` (32 or 16) with `pitch` bytes a
    // row; (0, 0, 0, 0) outside it. A 16-bit pixel is big-endian as the
    // console keeps it.
    static void GetColorFromFrameBuffer(const unsigned char* pixels, int pitch, int bits, int width, int height,
                                        int column, int row, unsigned char rgba[4]);
    // The image pixel an arrow position reads.
    static void ImagePixel(int x, int y, int& px, int& py);
    // The world point under a screen position of the 640 x 448 screen, seen
    // from the window's eye; false when it is off the window.
    static bool ScreenToWorld(const E3DWindow& window, float x, float y, EVec3& world);

    static constexpr float kScreenWidth = 640.0f;
    static constexpr float kScreenHeight = 448.0f;

private:
    float screenWidth_ = kScreenWidth;
    float screenHeight_ = kScreenHeight;
    std::uint16_t imageWidth_ = kImageSide;
    std::uint16_t imageHeight_ = kImageSide;
    std::int16_t bitDepth_ = 32;
    bool stayInRoom_ = false;
    int sampleRadius_ = 5;
    E3DWindow* window_ = nullptr;
};

} // namespace InteractorModule
