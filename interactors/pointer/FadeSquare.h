// A small ground marker: a square drawn at a point that grows and fades out
// over half a second, with one more pulse when asked.
#pragma once

#include "foundation/math/EVector.h"

class ERC;
class ERModel;

namespace InteractorModule
{

class FadeSquare
{
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kModelName = "CURSOR_SQUARE";

    FadeSquare();
    ~FadeSquare();
    FadeSquare(const FadeSquare&) = delete;
    FadeSquare& operator=(const FadeSquare&) = delete;

    // Shown at full size, waiting for its fade.
    void StartDraw(const EVec3& position, bool pulse);
    void StartFade() { fading_ = true; }
    // Hidden at once.
    void StopDraw();
    void Update(float dt);
    bool ShouldDraw() const { return time_ > 0.0f; }
    // Nothing without the model (a missing one, or one still loading).
    void Draw(ERC* rc, const EVec3& lightVector);

    // The model's radius times this, and the alpha, as the time runs out.
    float GetScale() const { return pulse_ ? 1.0f + 4.0f * time_ : 0.5f + time_; }
    float GetAlpha() const { return pulse_ ? kFadeSeconds - time_ : time_; }
    float GetTime() const { return time_; }
    bool IsPulsing() const { return pulse_; }
    const EVec3& GetPosition() const { return position_; }
    bool HasModel() const { return model_ != nullptr; }

private:
    EVec3 position_;
    ERModel* model_ = nullptr;
    float time_ = 0.0f;
    bool fading_ = false;
    bool pulse_ = false;
    unsigned int modelId_ = 0;
};

} // namespace InteractorModule
