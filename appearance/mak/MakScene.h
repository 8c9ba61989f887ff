// The little lit room of the tav maker: its level, lighting at a fixed hour,
// ambient score and camera. The camera rests on one of 27 views and glides
// to another when the screen's focus changes; the player may pull it towards
// each view's alternative. The scene also lights the people shown and tells
// each where to stand. Everything above the appearance code (level, weather,
// sound, window, mirror, controller) is reached through MakSceneHost.
#pragma once

#include "appearance/mak/MakListener.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

class ERC;
struct ELights;

class MakScene : public MakListener
{
public:
    static constexpr unsigned int kNumCameraAngles = 27;
    struct CameraAngle
    {
        EVec3 eye;
        EVec3 target;
    };
    static const CameraAngle m_cameraAngles[kNumCameraAngles];
    static const CameraAngle m_altCameraAngles[kNumCameraAngles];

    static const EVec3 kTavPosDefault;
    static constexpr int kNumLineUpPlaces = 6;
    static const EVec3 kPosTavCAR[kNumLineUpPlaces];
    static const float kRotationTavCAR[kNumLineUpPlaces];
    static const EVec3 kListenerDir;

    // The lights a person is drawn under.
    static const EVec3 ambColor;
    static const EVec3 frontLightColour;
    static const EVec3 backLightColour;
    static const EVec3 rimLightColour;
    static const EVec3 highLightColour;
    static EVec3 frontLightDirection;
    static EVec3 backLightDirection;
    static EVec3 rimLightDirection;
    static EVec3 highLightDirection;

    // The hour the room is lit at while it stays, and the game's start time
    // the scene's clock holds.
    static constexpr float kRoomLightingHours = 9.0f;
    static constexpr float kClockHours = 6.5f;

    MakScene();
    ~MakScene() override;

    void HandleEventChangeFocus(const MakEventChangeFocus& event) override;

    virtual void Update(float dt);
    virtual void Draw(ERC* rc);
    virtual void ApplyLighting(ERC* rc, const EVec3& position, bool characterLights);
    virtual void Reload() = 0;
    virtual bool GetObjectPosition(unsigned int object, EVec3& position, float& angle);
    virtual void GetTavOrient(unsigned int position, EMat4& orient);
    virtual int Unused0() { return 0; }
    virtual void DrawRoom(ERC*, const EMat4&) {}
    virtual int Unused1() { return 0; }
    virtual const char* GetAmbientScoreName() = 0;
    virtual bool GetMirrorCorners(EVec3* out) = 0;
    virtual const char* GetSceneName() = 0;
    virtual unsigned int GetRoomModelId() = 0;
    virtual void DoFirstUpdate() {}

    void Init();
    void SetProjectionParams(float fieldOfView, float nearPlane, float farPlane);
    void SetUpWindow(ERC* rc);

    void InitCamera(unsigned int angle);
    void RepositionCamera(unsigned int angle, float duration, float delay);
    bool IsCameraMoving() const { return blend < 1.0f && delay <= 0.0f; }
    void UpdateCamera(float dt);
    unsigned int GetCameraAngleIndex(int uiFocus) const;

    // State, read by the screens and tests.
    EVec3 eye;
    EVec3 target;
    float blend = 1.0f;
    float delay = 0.0f;
    float altBlend = 0.0f;
    unsigned int angleIndex = 1;
    unsigned int previousAngleIndex = 1;
    float fieldOfView = 45.0f;
    bool ambientScore = false;
    bool firstUpdateDone = false;
    EVec3 fromEye, goalEye, altEye, altTarget, fromTarget, goalTarget;
    float blendDuration = 0.0f;
    float nearPlane = 0.1f;
    float farPlane = 50.0f;

protected:
    bool level = false;
};

class MakSceneDefault : public MakScene
{
public:
    static const unsigned int MAK_DEFAULT_ROOM_ID;
    static const unsigned int kMirrorPortalShaderID;
    static const EVec3 kMirrorClothingCorners[4];

    ~MakSceneDefault() override;
    void Reload() override;
    void DrawRoom(ERC* rc, const EMat4& matrix) override;
    const char* GetAmbientScoreName() override { return "scoreMAK"; }
    bool GetMirrorCorners(EVec3* out) override;
    const char* GetSceneName() override { return "default"; }
    unsigned int GetRoomModelId() override { return MAK_DEFAULT_ROOM_ID; }
    void DoFirstUpdate() override;

    void SetMirrorProjectionParams(float fieldOfView, float nearPlane, float farPlane);
    bool HasMirror() const { return mirror; }
    bool HasLevel() const { return level; }

private:
    bool mirror = false;
};
