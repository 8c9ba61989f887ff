// Portraits, head shots, thumbnails and body-part icons: a person model is
// posed in a fixed idle, the chosen body parts are drawn off screen against
// magenta, and the picture becomes a small texture whose magenta is
// transparent. CharacterImageMaker renders and converts; TavImageMaker adds
// the person model, its species, the pose and the body parts to draw.
//
// The drawing itself belongs to the layers above: the renderer opens the
// context, the window and the off-screen surface (CharacterImageRenderer),
// and the presentation draws the person (the person-draw hook). Without a
// renderer no image is made.
#pragma once

#include "anim/controller/EAnimController.h"
#include "appearance/record/AppearanceTypes.h"
#include "engine/core/EScene.h"
#include "foundation/math/EVector.h"

class ERC;
class EShader;
class ERTexture;
class ETexture;
class TavModelQLM6;
class TavPartInstance;
struct TavBodyPartIconRequest;
class CharacterImageMaker;

// What the renderer needs to set up for one image.
struct CharacterImageView
{
    unsigned int width = 0;
    unsigned int height = 0;
    // A 16-bit colour surface for a 16-bit image, else 32 bits.
    bool surface16 = false;
    // Asks for the device's own surface; the renderer clears it when the
    // device has none to give.
    bool useDeviceSurface = false;
    EVec4 backgroundColor;
    EVec3 cameraPos;
    EVec3 cameraTarget;
    EVec3 cameraUp;
    float fieldOfView = 0.0f;
    float aspect = 1.0f;
    float nearZ = 0.05f;
    float farZ = 5.0f;
    const ELights* lights = nullptr;
};

// The renderer's part: draw the background in the view's colour, set the
// lights, call the maker's PoseCharacter and RenderCharacter with its
// context, then copy the surface into `target` (the image's size, 16 or
// 32 bits as the view says). False when nothing could be drawn.
class CharacterImageRenderer
{
public:
    virtual ~CharacterImageRenderer() = default;
    virtual bool RenderImage(CharacterImageMaker& maker, CharacterImageView& view, ETexture* target) = 0;
};

// Null: no images.
void SetCharacterImageRenderer(CharacterImageRenderer* renderer);
CharacterImageRenderer* GetCharacterImageRenderer();

// The presentation's person draw: the posed model, or only the given parts.
struct TavImageDraw
{
    ERC* rc = nullptr;
    TavModelQLM6* model = nullptr;
    EAnimController* controller = nullptr;
    EShader* skinShader = nullptr;
    const EMat4* matrices = nullptr;
    int matrixCount = 0;
    // By body part; null draws the whole model.
    TavPartInstance* const* imageModels = nullptr;
    bool switchA = false;
    bool switchB = false;
};
using TavImageDrawFn = void (*)(const TavImageDraw& draw);
// Null: the person is not drawn.
void SetTavImageDraw(TavImageDrawFn draw);

class CharacterImageMaker
{
public:
    static constexpr unsigned int kDefaultImageSize = 64;
    static constexpr unsigned int kDefaultImageDepth = 8;
    static constexpr float kDefaultFieldOfView = 15.0f;
    static constexpr float kChildFieldOfView = 13.0f;
    static constexpr float kNearZ = 0.05f;
    static constexpr float kFarZ = 5.0f;
    static constexpr int kNumDirLights = 3;
    // Texture formats of the images.
    static constexpr unsigned char kFormat32 = 1;
    static constexpr unsigned char kFormat16 = 0x82;
    static constexpr unsigned char kFormatPalette8 = 0x8A;

    static const EVec4 kDefaultBackgroundColor;
    static const unsigned char kClearPinkArray[4];
    static const EVec3 kDefaultLightAmbientColor;
    static const EVec3 kDefaultDirLightColor[4];
    static const EVec3 kDefaultDirLightDir[4];
    static const EVec3 kDefaultCameraPos;
    static const EVec3 kDefaultCameraTarget;
    static const EVec3 kDefaultCameraUp;
    static const EVec3 kChildCameraPos;
    static const EVec3 kChildCameraTarget;
    static const EVec3 kChildCameraUp;
    // By species.
    static unsigned int kDefaultAnimID[Character::kNumSpecies];
    static unsigned int kSkeletonID[Character::kNumSpecies];

    CharacterImageMaker() = default;
    virtual ~CharacterImageMaker();
    CharacterImageMaker(const CharacterImageMaker&) = delete;
    CharacterImageMaker& operator=(const CharacterImageMaker&) = delete;

    virtual void Reset() = 0;
    virtual void SetModel(int bodyPart, TavPartInstance* instance) = 0;
    virtual void Hook() = 0;
    virtual void SetSpecies(int species) = 0;
    // Draws the whole model through the person draw.
    virtual void RenderCharacter(ERC* rc);
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    virtual void PoseCharacter(ERC* rc) = 0;

    void OverrideImageSize(unsigned int width, unsigned int height, unsigned int depth);
    void OverridePose(unsigned int animId) { poseAnim = animId; }
    void OverrideCamera(const EVec3& pos, const EVec3& target, const EVec3& up, float fov);
    void SetSkinShader(EShader* shader) { skinShader = shader; }
    void SetSepia(bool on) { sepia = on; }
    void SetUseShadowMapAsRenderSurface(bool on) { useDeviceSurface = on; }
    // Drops the held background; a nonzero id takes a reference to that
    // texture (none when it cannot be loaded).
    void OverrideBackground(unsigned int textureId);

    // A new texture of the image's size that the caller owns, or null.
    ETexture* CreateImage(bool flag);

    unsigned int GetImageWidth() const { return imageWidth; }
    unsigned int GetImageHeight() const { return imageHeight; }
    unsigned int GetImageDepth() const { return imageDepth; }
    int GetSpecies() const { return static_cast<int>(species); }
    unsigned int GetPoseAnim() const { return poseAnim; }
    const EVec3& GetCameraPos() const { return cameraPos; }
    const EVec3& GetCameraTarget() const { return cameraTarget; }
    const EVec3& GetCameraUp() const { return cameraUp; }
    float GetFieldOfView() const { return fieldOfView; }
    const ELights& GetLights() const { return lights; }
    ERTexture* GetBackground() const { return background; }
    EAnimController& GetAnimController() { return animController; }

protected:
    void ReleaseBackground();
    ETexture* CreateImage32x32(bool flag);
    ETexture* CopyToFinalImage(ETexture* source, bool flag);

    unsigned int imageWidth = kDefaultImageSize;
    unsigned int imageHeight = kDefaultImageSize;
    unsigned int imageDepth = kDefaultImageDepth;
    bool sepia = false;
    bool useDeviceSurface = false;
    EAnimController animController;
    unsigned int species = Character::kAdultFemale;
    EShader* skinShader = nullptr;
    ELights lights;
    EVec3 cameraPos = kDefaultCameraPos;
    EVec3 cameraTarget = kDefaultCameraTarget;
    EVec3 cameraUp = kDefaultCameraUp;
    float fieldOfView = kDefaultFieldOfView;
    unsigned int poseAnim = 0;
    ERTexture* background = nullptr;
};

class TavImageMaker : public CharacterImageMaker
{
public:
    // The model stays the caller's: neither Reset nor the destructor frees it.
    explicit TavImageMaker(TavModelQLM6* model);
    ~TavImageMaker() override;

    void Reset() override;
    void SetModel(int bodyPart, TavPartInstance* instance) override;
    void Hook() override {}
    void SetSpecies(int species) override;
    void RenderCharacter(ERC* rc) override;
    bool Init() override;
    void Shutdown() override;
    void PoseCharacter(ERC* rc) override;

    void SetToDefaultValues();
    // The body parts of an image type, from the model.
    void SetImageModels(int type);
    TavModelQLM6* GetModel() const { return model; }
    TavPartInstance* GetImageModel(int index) const
    {
        return index >= 0 && index < Character::kNumBodyParts ? imageModels[index] : nullptr;
    }

    // A body part's icon: what TavBodyPart::CreateIcon asks for.
    static ETexture* CreateBodyPartIcon(const TavBodyPartIconRequest& request);

private:
    TavModelQLM6* model = nullptr;
    TavPartInstance* imageModels[Character::kNumBodyParts] = {};
};
