/*
 * Draws a person off screen into a texture and turns that drawing into a 32-bit, 16-bit or
 * palettized image. CreateImage has the installed renderer draw over a magenta background into a
 * temporary texture, flips it, tones it if asked, and lets CopyToFinalImage turn the magenta into
 * transparency or a backdrop. An image of 32 by 32 is drawn at twice the size and halved first.
 * TavImageMaker adds the species, pose, camera, lights and body parts, which must be set before
 * CreateImage. Model and parts are borrowed; the background is held by reference.
 */
#include "appearance/model/CharacterImageMaker.h"

#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/model/OpenTexture.h"
#include "appearance/model/TavModelQLM6.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ETexture.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/console/texture/ERTQuantize.h"
#include "render/console/texture/TextureUtils.h"
#include "render/context/ERC.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// This magenta is the key colour that CopyToFinalImage looks for, so the two must change together.
const EVec4 CharacterImageMaker::kDefaultBackgroundColor(1.0f, 0.0f, 1.0f, 1.0f);
// The same magenta with zero alpha, written into the halved image where the figure covers too
// little of a pixel.
const unsigned char CharacterImageMaker::kClearPinkArray[4] = {255, 0, 255, 0};
const EVec3 CharacterImageMaker::kDefaultLightAmbientColor(0.75f, 0.75f, 0.75f);
const EVec3 CharacterImageMaker::kDefaultDirLightColor[4] = {EVec3(0.6f, 0.6f, 0.8f), EVec3(0.9f, 0.9f, 0.8f),
                                                             EVec3(1.2f, 1.2f, 1.2f), EVec3(0.0f, 0.0f, 0.0f)};
const EVec3 CharacterImageMaker::kDefaultDirLightDir[4] = {EVec3(-1.0f, -1.0f, -1.1f), EVec3(1.0f, -1.0f, 0.0f),
                                                           EVec3(1.0f, 1.0f, 0.5f), EVec3(0.0f, 0.0f, 0.0f)};
const EVec3 CharacterImageMaker::kDefaultCameraPos(-0.23f, 1.6f, 1.72f);
const EVec3 CharacterImageMaker::kDefaultCameraTarget(0.02f, 0.0f, 1.72f);
const EVec3 CharacterImageMaker::kDefaultCameraUp(0.0f, 0.0f, 1.0f);
const EVec3 CharacterImageMaker::kChildCameraPos(-0.23f, 1.6f, 1.2f);
const EVec3 CharacterImageMaker::kChildCameraTarget(0.02f, 0.0f, 1.2f);
const EVec3 CharacterImageMaker::kChildCameraUp(0.0f, 0.0f, 1.0f);
unsigned int CharacterImageMaker::kDefaultAnimID[Character::kNumSpecies];
unsigned int CharacterImageMaker::kSkeletonID[Character::kNumSpecies];

namespace
{

bool IsChild(int species)
{
    return species == Character::kChildMale || species == Character::kChildFemale;
}

// The pose and rig ids by species, worked out once at start-up.
struct IdsRegistrar
{
    // The two id arrays hold zeros until this constructor has run during start-up, so a
    // TavImageMaker made earlier than that would copy a pose id of 0.
    IdsRegistrar()
    {
        for (int s = 0; s < Character::kNumSpecies; ++s)
        {
            CharacterImageMaker::kDefaultAnimID[s] =
                EResourceManager::CalcId(IsChild(s) ? "C_IDLE_NEUTRAL_LOOP_1" : "A_IDLE_NEUTRAL_LOOP_1", true);
            CharacterImageMaker::kSkeletonID[s] =
                EResourceManager::CalcId(IsChild(s) ? "CURIG_CONSOLE" : "AURIG_CONSOLE", true);
        }
    }
} gIdsRegistrar;

// Both hooks are borrowed and may be null. Without a renderer CreateImage returns null; without a
// draw function RenderCharacter draws nothing.
CharacterImageRenderer* gRenderer = nullptr;
TavImageDrawFn gDraw = nullptr;

ETexture* NewTexture(const char* name, unsigned int width, unsigned int height, unsigned char format,
                     unsigned char bits)
{
    // The size is checked before it is narrowed to 16 bits below, so an oversized request gives
    // null and not a small texture.
    if (!_pGfx || width == 0 || height == 0 || width > ETexture::kMaxSide || height > ETexture::kMaxSide)
        return nullptr;
    ETextureDef def;
    def.width = static_cast<std::uint16_t>(width);
    def.height = static_cast<std::uint16_t>(height);
    def.format = format;
    def.bitsPerPixel = bits;
    def.flags = ETextureDef::kFlagTiled | ETextureDef::kFlagKeepLinear;
    def.name = name;
    return _pGfx->CreateTexture(def, false);
}

void DestroyTexture(ETexture* texture)
{
    if (texture && _pGfx)
        _pGfx->Destroy(texture);
}

// 5-5-5 with the opaque bit, as a 16-bit image keeps a colour.
unsigned short Pack16(unsigned char r, unsigned char g, unsigned char b)
{
    // Each channel loses its low three bits. Magenta (255, 0, 255) becomes 0x8000 + 0x7C00 + 0x1F
    // = 0xFC1F.
    return static_cast<unsigned short>(0x8000u | (r >> 3u) << 10u | (g >> 3u) << 5u | (b >> 3u));
}

unsigned char Scale5(unsigned int value)
{
    // The top bits are repeated at the bottom so that the full range is reached: 31 gives 248 + 7
    // = 255, while 1 gives 8. The mask lets callers pass a shifted word with higher bits still in
    // it.
    return static_cast<unsigned char>((value & 31u) << 3u | (value & 31u) >> 2u);
}

// A background's pixels as red, green, blue and alpha bytes, from its
// palette when it is 8-bit or as they stand when 32-bit; false for any
// other depth or a texture smaller than asked.
bool ReadRGBA(ETexture* texture, unsigned int width, unsigned int height, std::vector<unsigned char>& rgba)
{
    const int bits = texture ? texture->GetDef().bitsPerPixel : 0;
    if (bits != 8 && bits != 32)
        return false;
    const unsigned int bytes = static_cast<unsigned int>(bits) / 8u;
    OpenTexture in(texture, kTextureUpdateTiled);
    if (!in.Holds(width, height, bytes) || !in.Texture())
        return false;
    const unsigned char* palette = nullptr;
    if (bits == 8)
    {
        const ETextureDef& def = texture->GetDef();
        // A pixel's index byte can be anything from 0 to 255 and is not checked in the loop, so a
        // shorter palette is refused here.
        if (def.bitsPerPaletteEntry != 32 || def.paletteSize < 256)
            return false;
        // The split palette format does not keep its entries as plain four-byte colours, so it
        // needs the deswizzled view for the lookup below to hold.
        palette = def.format == TextureUtils::kFormatSplitPalette8 ? in.Texture()->UpdatePaletteDeswizzled()
                                                                   : in.Texture()->UpdatePalette();
        if (!palette)
            return false;
    }
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
        {
            const unsigned char* p = in.Pixel(x, y, bytes);
            if (palette)
                p = palette + static_cast<std::size_t>(*p) * 4;
            std::copy(p, p + 4,
                      rgba.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * width + x) * 4));
        }
    return true;
}

} // namespace

void SetCharacterImageRenderer(CharacterImageRenderer* renderer)
{
    gRenderer = renderer;
}

CharacterImageRenderer* GetCharacterImageRenderer()
{
    return gRenderer;
}

void SetTavImageDraw(TavImageDrawFn draw)
{
    gDraw = draw;
}

// CharacterImageMaker ----------------------------------------------------------------------------

CharacterImageMaker::~CharacterImageMaker()
{
    ReleaseBackground();
}

void CharacterImageMaker::RenderCharacter(ERC* rc)
{
    if (!gDraw)
        return;
    // The plain maker has no person model: it hands over only the rig's matrices and the shader.
    // TavImageMaker overrides this to add the model and its chosen parts.
    TavImageDraw draw;
    draw.rc = rc;
    draw.controller = &animController;
    draw.skinShader = skinShader;
    draw.matrices = animController.GetMatrices();
    draw.matrixCount = animController.GetNodeCount();
    draw.switchA = true;
    draw.switchB = true;
    gDraw(draw);
}

void CharacterImageMaker::OverrideImageSize(unsigned int width, unsigned int height, unsigned int depth)
{
    imageWidth = width;
    imageHeight = height;
    imageDepth = depth;
}

void CharacterImageMaker::OverrideCamera(const EVec3& pos, const EVec3& target, const EVec3& up, float fov)
{
    cameraPos = pos;
    cameraTarget = target;
    cameraUp = up;
    fieldOfView = fov;
}

void CharacterImageMaker::ReleaseBackground()
{
    if (background)
        _textureman.DelRef(background, kDelRefDefault);
    // Clearing the pointer makes a second call harmless, which the destructors need: TavImageMaker
    // releases through Shutdown and the base class then releases again.
    background = nullptr;
}

// Replaces the background; id 0 just removes it. The old one is given back even when the new id
// yields no texture.
void CharacterImageMaker::OverrideBackground(unsigned int textureId)
{
    ReleaseBackground();
    if (textureId == 0)
        return;
    EResource* resource = _textureman.AddRef(textureId);
    background = dynamic_cast<ERTexture*>(resource);
    // The reference was taken before the type was known, so a resource that is not a texture has
    // to be given back here.
    if (resource && !background)
        _textureman.DelRef(resource, kDelRefDefault);
}

ETexture* CharacterImageMaker::CreateImage(bool flag)
{
    // A device surface fixes the image at 128 by 128 in 32 bits, whatever size was asked for, and
    // the maker keeps that size afterwards. It is tested first, so such an image does not take the
    // small-image route.
    if (useDeviceSurface)
        OverrideImageSize(128, 128, 32);
    else if (imageWidth == 32 && imageHeight == 32)
        return CreateImage32x32(flag);
    if (!gRenderer)
        return nullptr;

    // An 8-bit image is also drawn in 32 bits; its palette is only worked out in CopyToFinalImage.
    const bool depth16 = imageDepth == 16;
    ETexture* temporary = depth16 ? NewTexture("*TavImageMaker_temp*", imageWidth, imageHeight, kFormat16, 16)
                                  : NewTexture("*TavImageMaker_temp*", imageWidth, imageHeight, kFormat32, 32);
    if (!temporary)
        return nullptr;
    CharacterImageView view;
    view.width = imageWidth;
    view.height = imageHeight;
    view.surface16 = depth16;
    view.useDeviceSurface = useDeviceSurface;
    view.backgroundColor = kDefaultBackgroundColor;
    view.cameraPos = cameraPos;
    view.cameraTarget = cameraTarget;
    view.cameraUp = cameraUp;
    view.fieldOfView = fieldOfView;
    view.aspect = 1.0f;
    view.nearZ = kNearZ;
    view.farZ = kFarZ;
    view.lights = &lights;
    const bool drawn = gRenderer->RenderImage(*this, view, temporary);
    // The device offers no surface of its own: the flag does not outlive
    // the first image.
    useDeviceSurface = view.useDeviceSurface;
    ETexture* result = nullptr;
    if (drawn)
    {
        // Flip and toning work on the temporary texture in place, so they must come before the
        // copy that makes the final image.
        TextureUtils::VerticalFlip(temporary);
        if (sepia)
            TextureUtils::MakeTextureSepiaTone(temporary);
        result = CopyToFinalImage(temporary, flag);
    }
    if (_pGfx)
        _pGfx->Flush();
    // The temporary texture goes whether or not the drawing worked. The result is a separate
    // texture that the maker does not keep, or null if the drawing or the copy failed.
    DestroyTexture(temporary);
    return result;
}

ETexture* CharacterImageMaker::CreateImage32x32(bool flag)
{
    const unsigned int depth = imageDepth;
    // The background belongs to the final image: the larger drawing would
    // drop it for its size.
    ERTexture* held = background;
    // The pointer is set aside without touching its reference count. It must be put back before
    // CopyToFinalImage below, or the reference would be lost.
    background = nullptr;
    // At 64 by 64 the nested CreateImage does not come back here. Its result has alpha 0 where the
    // background was, and the halving uses that alpha as cover.
    OverrideImageSize(64, 64, 32);
    ETexture* large = CreateImage(flag);
    // The asked size and depth return before the early exit, so a failed drawing leaves the maker
    // as it was, and CopyToFinalImage below reads them for the final image.
    OverrideImageSize(32, 32, depth);
    background = held;
    if (!large)
        return nullptr;
    ETexture* half = NewTexture("*TavImageMaker_half*", 32, 32, kFormat32, 32);
    unsigned int clearPink = 0;
    TextureUtils::ArrayToColor32(kClearPinkArray, &clearPink);
    // Half a pixel's cover or less is background.
    const bool halved = half && TextureUtils::CopyTexture32To32Half(large, half, 0x80, clearPink);
    DestroyTexture(large);
    ETexture* result = halved ? CopyToFinalImage(half, flag) : nullptr;
    DestroyTexture(half);
    return result;
}

ETexture* CharacterImageMaker::CopyToFinalImage(ETexture* source, bool)
{
    // Makes a new texture in the asked depth and leaves the source to the caller. At 8 bits
    // magenta becomes a transparent palette entry, at 16 bits the backdrop or zero, and at 32 bits
    // it fades into alpha. Each failure returns null, with a half-made result destroyed.
    if (!source)
        return nullptr;
    if (background)
    {
        const ETexture* image = background->GetTexture();
        // A background of another size is given back for good, not just skipped, so later images
        // from this maker go without it too.
        if (!image || image->GetDef().width != imageWidth || image->GetDef().height != imageHeight)
            ReleaseBackground();
    }
    const unsigned int width = imageWidth;
    const unsigned int height = imageHeight;
    const ETextureDef& from = source->GetDef();
    // The halved drawing of a small image is 32-bit whatever the depth.
    const unsigned int sourceBytes = from.bitsPerPixel / 8u;
    const bool sourceFits = imageDepth == 16 ? sourceBytes == 2 || sourceBytes == 4 : sourceBytes == 4;
    // A source larger than the image is accepted and only its top left part is copied; a smaller
    // one would be read past its edge.
    if (from.width < width || from.height < height || !sourceFits)
        return nullptr;

    if (imageDepth == 8)
    {
        ERTQuantize quantizer;
        // At most 255 colours are asked for, so that one of the 256 indices is left for
        // transparency.
        if (!quantizer.Init(255, width * 512, nullptr, nullptr, true))
            return nullptr;
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
        std::vector<bool> key(static_cast<std::size_t>(width) * height);
        {
            OpenTexture in(source, kTextureUpdateTiled);
            if (!in.Holds(width, height, 4))
                return nullptr;
            for (unsigned int y = 0; y < height; ++y)
                for (unsigned int x = 0; x < width; ++x)
                {
                    const unsigned char* p = in.Pixel(x, y, 4);
                    const std::size_t i = static_cast<std::size_t>(y) * width + x;
                    rgb[i * 3] = p[0];
                    rgb[i * 3 + 1] = p[1];
                    rgb[i * 3 + 2] = p[2];
                    const bool magenta = p[0] == 255 && p[1] == 0 && p[2] == 255;
                    // The edges the off-screen surface leaves undrawn.
                    key[i] = magenta || y == 0 || x == width - 1;
                    // Magenta is kept out of the count so that no palette entry is spent on a
                    // colour that is not shown.
                    if (!magenta)
                        quantizer.AddPixel(p);
                }
        }
        // The palette exists only after this call, so every pixel must have been added before it
        // and the lookups must come after it.
        quantizer.Compute();
        const int colours = quantizer.GetPaletteSize();
        unsigned int palette[256] = {};
        for (int e = 0; e < colours && e < 255; ++e)
        {
            unsigned char colour[4] = {};
            quantizer.GetPaletteEntry(e, colour);
            colour[3] = 0xFF;
            TextureUtils::ArrayToColor32(colour, &palette[e]);
        }
        // Transparency takes the first index after the colours: with 40 colours it is 40, with a
        // full 255 it is 255. The zero written there has no alpha, while the colours were given
        // 0xFF.
        const unsigned char transparent = static_cast<unsigned char>(colours < 255 ? colours : 255);
        palette[transparent] = 0;
        // CreateTexture8 takes the height before the width, unlike NewTexture.
        ETexture* result = TextureUtils::CreateTexture8("*TavImageMaker_final*", static_cast<unsigned short>(height),
                                                        static_cast<unsigned short>(width), nullptr);
        if (!result)
            return nullptr;
        bool written = false;
        {
            OpenTexture out(result, kTextureUpdateLinear);
            // The palette is written in the update that writes the indices,
            // so that closing it keeps both.
            unsigned char* entries = out.Texture() ? out.Texture()->UpdatePaletteDeswizzled() : nullptr;
            if (entries && out.Holds(width, height, 1))
            {
                written = true;
                // All 256 entries are written, the unused ones as zero.
                for (int e = 0; e < 256; ++e)
                    TextureUtils::ColorToArray32(palette[e], entries + e * 4);
                for (unsigned int y = 0; y < height; ++y)
                    for (unsigned int x = 0; x < width; ++x)
                    {
                        const std::size_t i = static_cast<std::size_t>(y) * width + x;
                        *out.Pixel(x, y, 1) =
                            key[i] ? transparent : static_cast<unsigned char>(quantizer.GetClosestColor(&rgb[i * 3]));
                    }
            }
        }
        if (!written)
        {
            DestroyTexture(result);
            return nullptr;
        }
        return result;
    }

    const bool depth16 = imageDepth == 16;
    ETexture* result = depth16 ? NewTexture("*TavImageMaker_final*", width, height, kFormat16, 16)
                               : NewTexture("*TavImageMaker_final*", width, height, kFormat32, 32);
    if (!result)
        return nullptr;
    // The background's pixels, when it has the image's size and a depth
    // that can be read.
    std::vector<unsigned char> backdrop;
    // Only a 16-bit image is laid over the backdrop; the other depths keep transparency in its
    // place. A backdrop that cannot be read is treated as none.
    if (depth16 && background && background->GetTexture())
    {
        if (!ReadRGBA(background->GetTexture(), width, height, backdrop))
            backdrop.clear();
    }
    bool copied = false;
    {
        OpenTexture in(source, kTextureUpdateTiled);
        OpenTexture out(result, kTextureUpdateLinear);
        const unsigned int targetBytes = depth16 ? 2 : 4;
        if (in.Holds(width, height, sourceBytes) && out.Holds(width, height, targetBytes))
        {
            copied = true;
            for (unsigned int y = 0; y < height; ++y)
                for (unsigned int x = 0; x < width; ++x)
                {
                    const unsigned char* p = in.Pixel(x, y, sourceBytes);
                    unsigned char* q = out.Pixel(x, y, targetBytes);
                    if (!depth16)
                    {
                        const float r = p[0] / 255.0f;
                        const float g = 1.0f - p[1] / 255.0f;
                        const float b = p[2] / 255.0f;
                        // How magenta the pixel is.
                        const float k = r * r * g * g * b * b;
                        const float key = 255.0f * k;
                        q[0] = p[0] > key ? static_cast<unsigned char>(p[0] - static_cast<int>(key)) : 0;
                        q[1] = p[1];
                        q[2] = p[2] > key ? static_cast<unsigned char>(p[2] - static_cast<int>(key)) : 0;
                        q[3] = static_cast<unsigned char>(static_cast<int>(255.0f * (1.0f - k)));
                        continue;
                    }
                    // 16-bit pixels are stored high byte first, here and in the writes below, so
                    // they are put together byte by byte and do not depend on the processor's byte
                    // order.
                    const unsigned int word =
                        sourceBytes == 2 ? static_cast<unsigned int>(p[0]) << 8 | p[1] : Pack16(p[0], p[1], p[2]);
                    // In five-bit steps this asks for red and blue of at least 25 (24 widens to
                    // 198, 25 to 206) and green of at most 1 (1 widens to 8, 2 to 16). The margin
                    // catches magenta that lost bits on its way to 16 bits.
                    const bool keyed = Scale5(word >> 10) >= 200 && Scale5(word) >= 200 && Scale5(word >> 5) <= 8;
                    unsigned int value = word;
                    if (keyed)
                    {
                        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                        // Without a backdrop the word is 0, which leaves the opaque bit clear as
                        // well as the colour.
                        value = backdrop.empty() ? 0 : Pack16(backdrop[i], backdrop[i + 1], backdrop[i + 2]);
                    }
                    q[0] = static_cast<unsigned char>(value >> 8);
                    q[1] = static_cast<unsigned char>(value);
                }
        }
    }
    if (!copied)
    {
        DestroyTexture(result);
        return nullptr;
    }
    return result;
}

// TavImageMaker ----------------------------------------------------------------------------------

TavImageMaker::TavImageMaker(TavModelQLM6* personModel)
{
    // Init forgets the model, so the pointer can only be stored after it. For the same reason
    // Reset leaves the maker without a model.
    Init();
    model = personModel;
}

TavImageMaker::~TavImageMaker()
{
    Shutdown();
}

bool TavImageMaker::Init()
{
    SetToDefaultValues();
    return true;
}

void TavImageMaker::Shutdown()
{
    // The background is the only thing held by reference here; the part instances belong to the
    // model and are just forgotten.
    ReleaseBackground();
    for (TavPartInstance*& instance : imageModels)
        instance = nullptr;
}

void TavImageMaker::Reset()
{
    Shutdown();
    Init();
}

void TavImageMaker::SetToDefaultValues()
{
    // Comes first because it sets the species that the default pose is looked up by further down.
    // The camera is then set for an adult.
    SetSpecies(Character::kAdultFemale);
    skinShader = nullptr;
    OverrideImageSize(kDefaultImageSize, kDefaultImageSize, kDefaultImageDepth);
    sepia = false;
    // The model belongs to whoever draws the person: it is forgotten here,
    // never freed.
    model = nullptr;
    for (TavPartInstance*& instance : imageModels)
        instance = nullptr;
    poseAnim = kDefaultAnimID[species];
    OverrideCamera(kDefaultCameraPos, kDefaultCameraTarget, kDefaultCameraUp, kDefaultFieldOfView);
    lights = ELights();
    lights.ambient.colour = kDefaultLightAmbientColor;
    lights.numDirLights = kNumDirLights;
    for (int i = 0; i < kNumDirLights; ++i)
    {
        lights.dirLights[i].colour = kDefaultDirLightColor[i];
        // Normalized on a copy, since the default directions are constants shared by all makers.
        EVec3 direction = kDefaultDirLightDir[i];
        lights.dirLights[i].direction = direction.Normalize();
    }
}

void TavImageMaker::SetSpecies(int s)
{
    // A species outside the tables is ignored, and the maker keeps its former species, pose and
    // camera.
    if (s < 0 || s >= Character::kNumSpecies)
        return;
    species = static_cast<unsigned int>(s);
    poseAnim = kDefaultAnimID[s];
    // A child's camera sits lower, at 1.2 against 1.72. An adult species leaves the camera alone,
    // so a camera set by the caller survives only if it is set after a child species.
    if (IsChild(s))
        OverrideCamera(kChildCameraPos, kChildCameraTarget, kChildCameraUp, kChildFieldOfView);
}

void TavImageMaker::SetModel(int bodyPart, TavPartInstance* instance)
{
    // The body part is turned into a slot index first; one that maps to no slot is ignored.
    const int index = MakUtils::GetBodyPartIndex(bodyPart);
    if (index >= 0 && index < Character::kNumBodyParts)
        imageModels[index] = instance;
}

void TavImageMaker::SetImageModels(int type)
{
    if (!model)
        return;
    int list[Character::kNumBodyParts] = {};
    unsigned int count = 0;
    model->GetImageModels(type, list, count);
    // Only the parts the model lists for this set are filled in. Slots it does not list keep what
    // they held, which is null after the defaults are set.
    for (unsigned int i = 0; i < count && i < Character::kNumBodyParts; ++i)
        SetModel(list[i], model->GetModelPart(list[i]));
}

void TavImageMaker::PoseCharacter(ERC* rc)
{
    // The rig is chosen by species and must match the pose, so SetSpecies has to come before this.
    // The animation and the scale are set before Compute, which makes the matrices that
    // RenderCharacter later hands on.
    animController.Init(this, kSkeletonID[species], kAnimatedPortrait, 0);
    animController.SetTrackAnim(1, poseAnim, -1, -1.0f, nullptr);
    animController.SetModelScaler(1.0f / 4096.0f);
    EMat4 orient;
    EAnimController::CalcOrientMatrix(EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 0.0f), EVec3(1.0f, 1.0f, 1.0f),
                                      orient);
    animController.ClearLastComputeFrame();
    // A rig that could not be had leaves nothing to pose.
    if (animController.GetNodeCount() > 0)
        animController.Compute(orient);
    animController.ClearLastComputeFrame();
    // The matrices go to the render context only if there is one and the rig has bones.
    if (rc && animController.GetMatrices() && animController.GetNodeCount() > 0)
        rc->ModelMatrixList(animController.GetMatrices(), animController.GetNodeCount());
}

void TavImageMaker::RenderCharacter(ERC* rc)
{
    if (!gDraw)
        return;
    TavImageDraw draw;
    draw.rc = rc;
    // Here the model and the slots filled by SetImageModels go along with the matrices, so the
    // pose must already be computed.
    draw.model = model;
    draw.controller = &animController;
    draw.skinShader = skinShader;
    draw.matrices = animController.GetMatrices();
    draw.matrixCount = animController.GetNodeCount();
    draw.imageModels = imageModels;
    gDraw(draw);
}

ETexture* TavImageMaker::CreateBodyPartIcon(const TavBodyPartIconRequest& request)
{
    if (!request.model)
        return nullptr;
    // The maker lives only for this call: its destructor gives back the background, while the
    // returned texture is left to the caller.
    TavImageMaker maker(request.model);
    if (const MakTavDescription* record = request.model->GetTavDescription())
        maker.SetSpecies(record->GetSpecies());
    maker.SetImageModels(request.imageModelSetType);
    maker.OverrideCamera(request.cameraPosition, request.cameraTarget, kDefaultCameraUp, request.fieldOfView);
    // A pose of 0 means none was asked for, and the species' idle pose stays.
    if (request.pose != 0)
        maker.OverridePose(static_cast<unsigned int>(request.pose));
    maker.OverrideImageSize(static_cast<unsigned int>(request.width), static_cast<unsigned int>(request.height),
                            static_cast<unsigned int>(request.depth));
    maker.SetUseShadowMapAsRenderSurface(request.useShadowMap);
    if (request.backgroundTextureId != 0)
        maker.OverrideBackground(request.backgroundTextureId);
    return maker.CreateImage(false);
}
