// The pictures of the controller's buttons and the game's icons that texts
// and movies show, by index: requested when the game's system data loads,
// released at its reset.
#pragma once

class ERShader;

class UIButtonImages
{
public:
    static constexpr int kCount = 35;
    // The pointing remote's family of pictures.
    static constexpr int kRemoteFamily = 3;
    static constexpr float kMinSize = 28.0f;
    static constexpr float kWideMinSize = 50.0f;
    static const char* const kPictureNames[kCount];

    static void Startup();
    static void Shutdown();
    static UIButtonImages* Existing() { return spInstance; }

    // Null without an instance, for an index outside the table, or while
    // the picture has not loaded.
    static ERShader* GetButtonShader(int index);
    // 0 without an instance.
    static float GetButtonMinSize(int index);

    unsigned int GetId(int index) const { return mIds[index]; }
    bool IsReferenced() const { return mReferenced; }
    int GetControllerFamily() const { return mControllerFamily; }

private:
    UIButtonImages();
    void DefineIDs();
    void AddRefAll();
    void DelRefAll();

    static UIButtonImages* spInstance;

    unsigned int mIds[kCount] = {};
    ERShader* mShaders[kCount] = {};
    float mMinSizes[kCount] = {};
    bool mReferenced = false;
    int mControllerFamily = kRemoteFamily;
};
