// A small framed 3-D view of one object in a corner of the screen: its own
// window looks down at the object from a fixed offset, the displayed lot is
// drawn into it and an eight-piece frame goes around it. Nothing in play
// opens it; the view is kept as dormant as the game keeps it.
#pragma once

#include "foundation/math/EVector.h"
#include "foundation/math/TRect.h"
#include "render/window/E3DWindow.h"

class ERC;
class ERShader;
class EResource;
class cXObject;

class EPictureInPicture
{
public:
    static constexpr int kCaptionChars = 128;
    static constexpr float kFirstDrawSeconds = 0.25f;
    static constexpr float kLongestSeconds = 120.0f;
    // The frame pieces in the order they are drawn.
    enum Piece
    {
        kTop,
        kBottom,
        kLeft,
        kRight,
        kTopLeft,
        kTopRight,
        kBottomLeft,
        kBottomRight,
        kPieces,
    };
    static const char* const kPieceNames[kPieces];

    EPictureInPicture();
    virtual ~EPictureInPicture();
    EPictureInPicture(const EPictureInPicture&) = delete;
    EPictureInPicture& operator=(const EPictureInPicture&) = delete;

    virtual void DoPictureInPicture(bool on, cXObject* object, bool, int durationMs, int value, int sizeSteps, bool,
                                    bool refuse, const unsigned short* caption, bool flag);
    void Update();
    void Draw(ERC* rc);

    TRect<float> GetPIPRect() const;
    static float ClampToPixelX(float x);
    static float ClampToPixelY(float y);
    void setupPortal();
    E3DWindow& GetWin() { return m_window; }
    void resetPiP();

    // The frame piece's corners for the view's rectangle.
    static void GetPieceRect(Piece piece, const TRect<float>& view, EVec2& upperLeft, EVec2& lowerRight);
    // The look-at target and the framing radius of an object.
    static void GetFraming(cXObject* object, EVec3& target, float& r);

    bool IsActive() const { return m_active; }
    cXObject* GetObject() const { return m_object; }
    int GetValue() const { return m_value; }
    int GetSizeSteps() const { return m_sizeSteps; }
    float GetTimer() const { return m_timer; }
    float GetDuration() const { return m_duration; }
    bool HasCaption() const { return m_hasCaption; }
    const unsigned short* GetCaption() const { return m_caption; }
    bool GetFlag() const { return m_flag; }
    short GetObjectId() const { return m_objectId; }

private:
    bool m_active = false;
    cXObject* m_object = nullptr;
    int m_value = 1;
    int m_sizeSteps = 0;
    unsigned short m_caption[kCaptionChars] = {};
    bool m_hasCaption = false;
    float m_timer = 0.0f;
    float m_duration = 0.0f;
    bool m_flag = false;
    E3DWindow m_window;
    EResource* m_font = nullptr;
    short m_objectId = -1;
    ERShader* m_frame[kPieces] = {};
};
