// What draws one body part of a person model: its model, loaded by id and
// kept private to the part, and the skin textures put on it. The level's
// model instance lies above this library and is installed through the
// factory hook; without one, parts get the plain instance, which holds the
// model and the textures and draws nothing.
#pragma once

class ERC;
class ERModel;
class ERTexture;

class TavPartInstance
{
public:
    virtual ~TavPartInstance() = default;

    // Loads the model at once; it is taken out of its manager, so that
    // welding and morphing change this part's copy alone. A model that
    // cannot be loaded leaves the instance without one.
    virtual void SetModel(unsigned int id) = 0;
    virtual ERModel* GetModel() const = 0;
    virtual void ReplaceBaseTexture(ERTexture* base, ERTexture* overlay, unsigned int altShaderId, ERTexture* alt) = 0;
    // Moves this model's seam vertices onto the other's within the
    // tolerance.
    virtual void WeldWith(TavPartInstance& other, float tolerance);
    // Draws the part at once, skinned by the matrix list already on the
    // context, with its shaders or geometry alone; the plain instance has
    // nothing to draw with.
    virtual void DrawImmediate(ERC*) {}
    virtual void DrawImmediateNoShader(ERC*) {}
};

class PlainTavPartInstance : public TavPartInstance
{
public:
    PlainTavPartInstance() = default;
    ~PlainTavPartInstance() override;
    PlainTavPartInstance(const PlainTavPartInstance&) = delete;
    PlainTavPartInstance& operator=(const PlainTavPartInstance&) = delete;

    void SetModel(unsigned int id) override;
    ERModel* GetModel() const override { return mModel; }
    void ReplaceBaseTexture(ERTexture* base, ERTexture* overlay, unsigned int altShaderId, ERTexture* alt) override;

    ERTexture* GetBaseTexture() const { return mBase; }
    ERTexture* GetOverlayTexture() const { return mOverlay; }
    ERTexture* GetAltTexture() const { return mAlt; }
    unsigned int GetAltShaderId() const { return mAltShaderId; }

private:
    void Release();

    ERModel* mModel = nullptr;
    // Borrowed from the skin texture parts, which outlive the instance's
    // use of them.
    ERTexture* mBase = nullptr;
    ERTexture* mOverlay = nullptr;
    ERTexture* mAlt = nullptr;
    unsigned int mAltShaderId = 0;
};

using TavPartInstanceFactory = TavPartInstance* (*)();
// Null restores the plain instance.
void SetTavPartInstanceFactory(TavPartInstanceFactory factory);
TavPartInstance* CreateTavPartInstance();
