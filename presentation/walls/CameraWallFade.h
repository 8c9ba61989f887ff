// The camera's wall fade: once a frame the interest fade aims the fade
// volumes at the player's point of interest and tells the wall fade where
// the eye and the interest are, and in which rooms; the wall manager then
// lowers, run by run, the walls that would hide the interest.
#pragma once

#include "foundation/math/EVector.h"

#include <vector>

class E3DWindow;
class EIWallPart;
class ERoomWall;
class TileDataSet;

class CameraWallFade
{
public:
    CameraWallFade();

    void Enable(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEye(const EVec3& eye)
    {
        m_eye = eye;
        m_bDirty = true;
    }
    const EVec3& GetEye() const { return m_eye; }
    void SetUp(const EVec3& up)
    {
        m_up = up;
        m_bDirty = true;
    }
    const EVec3& GetUp() const { return m_up; }
    void SetInterest(const EVec3& interest)
    {
        m_interest = interest;
        m_bDirty = true;
    }
    EVec3 GetInterest() const { return m_interest; }
    void SetLookWindow(E3DWindow& window)
    {
        m_pLookWindow = &window;
        m_bDirty = true;
    }
    E3DWindow* GetLookWindow() const { return m_pLookWindow; }
    void SetStoryToDisplay(short story) { m_storyToDisplay = story; }
    short GetStoryToDisplay() const { return m_storyToDisplay; }
    void SetEyeRoomID(unsigned char room) { m_eyeRoomId = room; }
    unsigned char GetEyeRoomID() const { return m_eyeRoomId; }
    void SetInterestRoomID(unsigned char room) { m_interestRoomId = room; }
    unsigned char GetInterestRoomID() const { return m_interestRoomId; }
    bool IsDirty() const { return m_bDirty; }

    // Nothing is derived from the values; only the dirty mark clears.
    void Setup() { m_bDirty = false; }
    // 1.0 the part stands, 0.0 it fades.
    float CalcAlpha(const EIWallPart& part);
    // The same, given the active lot's tiles (null without them), as a run
    // asks for all its parts.
    float CalcAlpha(const EIWallPart& part, const TileDataSet* tiles);

private:
    EVec3 m_eye;
    EVec3 m_up;
    EVec3 m_interest;
    E3DWindow* m_pLookWindow = nullptr;
    bool m_bEnabled = false;
    bool m_bDirty = true;
    short m_storyToDisplay = 0;
    unsigned char m_interestRoomId = 0;
    unsigned char m_eyeRoomId = 0;
};

extern CameraWallFade g_wallFade;

// A tuning set of the wall fade; of it the fade reads only the enable flag.
class WallFadeParms
{
public:
    WallFadeParms(const char* label, float start, float end, bool flag);
    virtual ~WallFadeParms() = default;

    void Validate();

    bool m_bEnabled = true;
    float m_fadeEnd = 0.0f;
    float m_fadeStart = 0.0f;
    float m_tuning[5] = {0.05f, 1.0f, 0.0f, 2.55f, 15.0f};
    float m_fadeSpan = 0.0f;
    float m_invFadeSpan = 0.0f;
    bool m_flag = false;
};

// What the last interest-fade set-up gave the pyramid fade: its base from
// p0 to p1, its centre and whether the point test is on.
struct InterestFadeFrame
{
    bool wallFadeRan = false;
    bool fadesAllowed = false;
    EVec3 p0;
    EVec3 p1;
    EVec3 centre;
    bool pointTest = true;
};

// Once a frame before the level draws: aims the pyramid, line and height
// fades at the point of interest and feeds the wall fade.
void SetupInterestFade();
const InterestFadeFrame& GetLastInterestFade();
