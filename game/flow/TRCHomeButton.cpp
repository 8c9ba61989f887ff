/*
 * Drives the console's HOME menu through the HBM library, and shows a fading ban icon instead
 * while the menu is disabled. Create builds the single instance, Init loads the files and creates
 * the library, and StartUpHomeMenu opens the menu or starts the icon. From then on Update, once a
 * frame, reads the remotes, lets the library act on them and draws, until a button is chosen or
 * the icon has faded. Memory comes from the allocation hooks copied in Create and goes back
 * through them in Restore and Destroy. HomeButton_DiskEjectUpdate is a second way to the icon that
 * writes pixels straight to the frame buffer.
 */
#include "game/flow/TRCHomeButton.h"

#include "engine/console/XOSFont.h"
#include "game/flow/FauvoHomeButton.h"
#include "platform/dvd/DVD.h"
#include "platform/hbm/HBMFiles.h"
#include "platform/os/OS.h"
#include "platform/sc/SC.h"
#include "platform/vi/VI.h"

#include <cstring>
#include <new>
#include <string>

TRCHomeButton* TRCHomeButton::m_pInstance = nullptr;
// Static rather than a member because Destroy still needs the free hook after the object's
// destructor has run.
TRCWiiInit TRCHomeButton::msInitParams;

namespace
{

// The menu's layout archive by console language; any other language reads
// as the first.
const char* const kLayoutByLanguage[] = {
    "/homeBtn.arc",     "/homeBtn_ENG.arc", "/homeBtn_GER.arc", "/homeBtn_FRA.arc",
    "/homeBtn_SPA.arc", "/homeBtn_ITA.arc", "/homeBtn_NED.arc",
};

// Given to the library as its sound callback: it ignores both arguments and answers 0.
std::int32_t SilentSoundCallback(std::int32_t, std::int32_t)
{
    return 0;
}

// Builds a GX orthographic matrix, whose depth runs from -1 at the near plane to 0 at the far one.
// With near 0 and far 500, a point at z 0 maps to -1 and one at z -500 to 0; with right 304 and
// left -304, x 304 maps to 1.
void OrthoProjection(Mtx44 m, float top, float bottom, float left, float right, float nearZ, float farZ)
{
    std::memset(m, 0, sizeof(Mtx44));
    m[0][0] = 2.0f / (right - left);
    m[0][3] = -(right + left) / (right - left);
    m[1][1] = 2.0f / (top - bottom);
    m[1][3] = -(top + bottom) / (top - bottom);
    m[2][2] = -1.0f / (farZ - nearZ);
    m[2][3] = -farZ / (farZ - nearZ);
    m[3][3] = 1.0f;
}

} // namespace

TRCHomeButton* TRCHomeButton::Create(const TRCWiiInit* init)
{
    // One menu at a time, and none without both hooks. A null answer therefore also means that a
    // menu already exists.
    if (m_pInstance || !init || !init->allocAligned || !init->free)
        return nullptr;
    msInitParams = *init;
    void* block = msInitParams.allocAligned("TRC_HOMEBUTTON_NEW", sizeof(TRCHomeButton), alignof(TRCHomeButton));
    if (!block)
        return nullptr;
    m_pInstance = new (block) TRCHomeButton;
    return m_pInstance;
}

void TRCHomeButton::Destroy(TRCHomeButton* menu)
{
    if (!menu)
        return;
    // The object was built in a block from the hook, so its destructor is called by hand and the
    // block goes back to the matching hook; `delete` would hand it to the wrong allocator.
    menu->~TRCHomeButton();
    if (msInitParams.free)
        msInitParams.free(menu);
}

TRCHomeButton::TRCHomeButton() = default;

TRCHomeButton::~TRCHomeButton()
{
    Restore();
    // Lets Create build a new menu afterwards.
    if (m_pInstance == this)
        m_pInstance = nullptr;
}

bool TRCHomeButton::Init(const char* dir, HomeInputType type)
{
    std::strncpy(mDataDirectory, dir ? dir : "", 32);
    // strncpy writes no terminator when the source has 32 characters or more. A longer directory
    // is cut to 32. The file names begin with a slash, so the directory is given without one at
    // its end.
    mDataDirectory[32] = 0;
    mInputType = type;
    // Stops at the first failure: without its files the library is not created, and mInitialised
    // stays false so that Restore does not delete it. Blocks loaded up to then are still freed by
    // Restore.
    mInitialised = InitInfo() && InitHBMLibrary() && InitSound();
    if (mInitialised)
    {
        // No remote is known to the menu until the first UpdateControllersKPAD.
        for (HBMKPadData& entry : mControllerData.wiiCon)
            entry = HBMKPadData{nullptr, 0.0f, 0.0f, 0};
        EnableHomeMenu();
    }
    return mInitialised;
}

// Reads a whole file into a new block that the caller must free through the hook. A missing file,
// an empty one, a failed allocation and a failed read all answer null and leave `size` untouched.
void* TRCHomeButton::LoadData(const char* path, const char* tag, std::uint32_t alignment, std::uint32_t* size)
{
    DVDFileInfo file;
    if (!path || !DVDOpen(path, &file))
        return nullptr;
    const std::uint32_t length = file.length;
    // Disc reads come in 32-byte units: the block holds the whole last one.
    const std::uint32_t rounded = (length + 31u) & ~31u;
    void* block = rounded ? msInitParams.allocAligned(tag, rounded, alignment) : nullptr;
    if (block && DVDReadPrio(&file, block, static_cast<std::int32_t>(rounded), 0, 2) < 0)
    {
        msInitParams.free(block);
        block = nullptr;
    }
    DVDClose(&file);
    if (block && size)
        *size = length;
    return block;
}

void* TRCHomeButton::Load(const char* name, const char* tag, std::uint32_t* size)
{
    const std::string path = std::string(mDataDirectory) + name;
    return LoadData(path.c_str(), tag, 64, size);
}

bool TRCHomeButton::InitInfo()
{
    const std::uint8_t language = SCGetLanguage();
    // Language 3 picks the French archive; 7 and above fall back to 0. The same index goes to the
    // library as its region, so the layout and the region agree.
    const int region = language < std::size(kLayoutByLanguage) ? language : 0;
    mpLayoutName = kLayoutByLanguage[region];
    mDataInfo = HBMDataInfo{};
    mDataInfo.layoutBuf = Load(mpLayoutName, "HomeBtn_Layout", &mLayoutSize);
    mDataInfo.layoutSize = mLayoutSize;
    mDataInfo.spkSeBuf = Load("/SpeakerSe.arc", "HomeBtn_Speaker");
    mDataInfo.msgBuf = Load("/home.csv", "HomeBtn_MsgBuf");
    mDataInfo.configBuf = Load("/config.txt", "HomeBtn_ConfigBuf", &mDataInfo.configBufSize);
    mDataInfo.sound_callback = SilentSoundCallback;
    mDataInfo.backFlag = 0;
    mDataInfo.region = region;
    mDataInfo.cursor = 0;
    mDataInfo.messageFlag = 0;
    mDataInfo.frameDelta = 2.0f;
    // The same ratio as the wide and normal half widths in PreRender, 416 / 304, about 1.37.
    mDataInfo.adjustX = 832.0f / 608.0f;
    mDataInfo.adjustY = 1.0f;
    mDataInfo.pAllocator = nullptr;
    LoadBanIcon(mDataDirectory);
    // The icon's texture file is required, but its bitmap is not: without the bitmap only the
    // frame-buffer icon is lost. A texture that loads but cannot be read does not fail Init
    // either; RenderBanIcon then draws nothing.
    return mpBanIconTexture && mDataInfo.layoutBuf && mDataInfo.spkSeBuf && mDataInfo.msgBuf && mDataInfo.configBuf;
}

void TRCHomeButton::LoadBanIcon(const char* dir)
{
    // A loaded texture is kept, and the bitmap is not read again.
    if (mpBanIconTexture)
        return;
    const std::string folder = dir ? dir : "";
    mpBanIconTexture = LoadData((folder + "/homeBtnIcon.tpl").c_str(), "HomeBtn_Icon", 64, &mBanIconTextureSize);
    HBMIconTexture icon;
    std::string error;
    mBanIconTextureBound = mpBanIconTexture && HBMReadIconTexture(static_cast<const std::uint8_t*>(mpBanIconTexture),
                                                                  mBanIconTextureSize, icon, error);
    if (mBanIconTextureBound)
        GXInitTexObj(&mBanIconTexObj, icon.texels, icon.width, icon.height, static_cast<GXTexFmt>(icon.format),
                     GX_CLAMP, GX_CLAMP, false);
    else if (mpBanIconTexture)
        OSHostReportFault(("home menu: " + error + "; the ban icon is drawn without it\n").c_str());
    mpBanIconBitmap = LoadData((folder + "/homeBtnIcon.dat").c_str(), "HomeBtn_BmpIcon", 64, &mBanIconBitmapSize);
}

bool TRCHomeButton::InitHBMLibrary()
{
    mDataInfo.mem = msInitParams.allocAligned("HomeBtnInfo_Mem", kWorkingMemorySize, 64);
    mDataInfo.memSize = kWorkingMemorySize;
    HBMCreate(&mDataInfo);
    return true;
}

bool TRCHomeButton::InitSound()
{
    mpSoundArchive = Load("/HomeButtonSe.arc", "HomeMenu_SoundFile");
    mpSoundBuffer = msInitParams.allocAligned("HomeMenu_SoundBuff", kSoundBufferSize, 32);
    return true;
}

void TRCHomeButton::StartUpHomeMenu(bool wide)
{
    // Stored before either branch, since the menu and the ban icon both take their projection
    // width from it in PreRender.
    mWide = wide;
    mAdjustFlag = wide ? 1 : 0;
    // A disabled menu answers the request with the icon. A request while the menu is already open
    // does not open it again.
    if (!mEnabled)
        TriggerHomeMenuBanIcon();
    else if (!mRunning)
    {
        mRunning = mMenuState = 1;
        InitHomeMenu();
    }
}

void TRCHomeButton::InitHomeMenu()
{
    HBMCreateSound(mpSoundArchive, mpSoundBuffer, kSoundBufferSize);
    HBMInit();
    HBMSetAdjustFlag(mWide);
    // Wipes samples left from before the opening, so that an old press cannot act on the menu.
    for (auto& samples : mSamples)
        for (KPADStatus& sample : samples)
            sample = KPADStatus{};
    mBusyCount = 0;
    // A motor left running would otherwise go on rumbling under the menu.
    for (int channel = 0; channel < WPAD_MAX_CONTROLLERS; ++channel)
        WPADControlMotor(channel, WPAD_MOTOR_STOP);
}

void TRCHomeButton::ShutDownHomeMenu()
{
    // Makes a second call harmless: the sound made in InitHomeMenu is deleted once per opening.
    if (!mRunning)
        return;
    mRunning = mMenuState = 0;
    RestoreHomeMenu();
}

void TRCHomeButton::RestoreHomeMenu()
{
    HBMDeleteSound();
}

void TRCHomeButton::Update()
{
    // The icon has precedence: while it shows, the menu is neither fed nor drawn.
    // ProcessController may close the menu in this block, and that frame is still drawn.
    if (mRunning && !IsBanIconActive())
    {
        UpdateControllersKPAD();
        ProcessController();
        PreRender();
        HBMDraw();
        PostRender();
    }
    if (IsBanIconActive())
    {
        UpdateBanIconAlpha();
        // Asked again because the alpha update ends the icon when its fade-out is over.
        if (IsBanIconActive())
            RenderBanIcon();
    }
}

void TRCHomeButton::ProcessController()
{
    // HBMCalc answers a negative value while the menu stays open. Anything else means that it has
    // finished, and the chosen button is then kept in mSelectedButton.
    if (HBMCalc(&mControllerData) >= 0)
    {
        mSelectedButton = HBMGetSelectBtnNum();
        ShutDownHomeMenu();
    }
    HBMUpdateSound();
}

// Refreshes what the library sees of each remote. KPADRead puts the newest sample first, so entry
// 0 is the one handed on, by pointer into mSamples; a null pointer tells the library that the
// channel has no usable remote.
void TRCHomeButton::UpdateControllersKPAD()
{
    for (int channel = 0; channel < WPAD_MAX_CONTROLLERS; ++channel)
    {
        HBMKPadData& entry = mControllerData.wiiCon[channel];
        mProbe[channel] = WPADProbe(channel, &mDeviceType[channel]);
        mReadCount[channel] = KPADRead(channel, mSamples[channel], kSamplesPerRemote);
        KPADStatus& newest = mSamples[channel][0];
        const std::int32_t probe = mProbe[channel];
        if (probe == WPAD_ERR_BUSY)
        {
            // A remote busy for a while reads as one doing nothing, so the
            // menu does not act on a stale press.
            if (++mBusyCount > 4)
            {
                // The device type and the error code are carried over the wipe; only the input is
                // cleared.
                const std::uint8_t type = newest.devType;
                const std::int8_t err = newest.wpadErr;
                newest = KPADStatus{};
                newest.devType = type;
                newest.wpadErr = err;
            }
            entry.kpad = &newest;
        }
        else if (probe == WPAD_ERR_NONE || probe == WPAD_ERR_TRANSFER)
        {
            entry.kpad = &newest;
            // Compared with ==, so button 1 must be the only new press in the sample. VISetBlack
            // takes effect only after VIFlush.
            if (newest.trig == WPAD_BUTTON_1)
            {
                VISetBlack(false);
                VIFlush();
            }
        }
        else
            entry.kpad = nullptr;
        if (probe != WPAD_ERR_BUSY)
            mBusyCount = 0;
        // The menu knows only the plain remote.
        if (mDeviceType[channel] == WPAD_DEV_CLASSIC && probe == WPAD_ERR_NONE)
        {
            newest.stickX = 0.0f;
            newest.stickY = 0.0f;
        }
        // When a fresh sample shows that the classic controller is gone, the entry goes back to
        // the plain remote. Without a new sample the device type could be an old one, hence the
        // read count.
        if (probe == WPAD_ERR_NONE && mReadCount[channel] > 0 && entry.use_devtype == WPAD_DEV_CLASSIC &&
            newest.devType != WPAD_DEV_CLASSIC)
            entry.use_devtype = 0;
    }
    // Only the first remote stays connected while the menu is up.
    for (int channel = 1; channel < WPAD_MAX_CONTROLLERS; ++channel)
        WPADDisconnect(channel);
}

bool TRCHomeButton::WasHomeButtonPressedThisFrame()
{
    // Polls the remotes itself, with all that this entails, including disconnecting every channel
    // but the first.
    UpdateControllersKPAD();
    for (const HBMKPadData& entry : mControllerData.wiiCon)
        if (entry.kpad && (entry.kpad->trig & WPAD_BUTTON_HOME))
            return true;
    return false;
}

void TRCHomeButton::TriggerHomeMenuBanIcon()
{
    // A press while the icon shows does not restart its fade, and the icon never starts over an
    // open menu.
    if (mBanIconState != 0 || mRunning || mMenuState != 0)
        return;
    mBanIconPhase = 0;
    mBanIconAlpha = 0;
    mBanIconStart = OSGetTime();
    mBanIconState = 1;
}

void TRCHomeButton::EnableHomeMenu()
{
    mEnabled = true;
    mBanIconState = 0;
}

void TRCHomeButton::DisableHomeMenu(int x, int y)
{
    // The position is used by RenderBanIcon only; the frame-buffer icon has its own fixed place.
    // An icon still showing is cut off.
    mBanIconX = x;
    mBanIconY = y;
    mEnabled = false;
    mBanIconState = 0;
}

// Steps the icon through 250 ms of fading in, 1000 ms at full strength and 250 ms of fading out,
// and answers the alpha as 0 to 1. Each phase is timed from the call that began it, so the total
// is at least 1.5 seconds and grows with late calls.
float TRCHomeButton::UpdateBanIconAlpha()
{
    const OSTime now = OSGetTime();
    const float t = static_cast<float>(OSTicksToMilliseconds(now - mBanIconStart));
    switch (mBanIconPhase)
    {
    case 0:
        if (t >= 250.0f)
        {
            mBanIconPhase = 1;
            mBanIconStart = now;
            mBanIconAlpha = 255;
        }
        else
            mBanIconAlpha = static_cast<std::uint8_t>(255.9f * t / 250.0f);
        break;
    case 1:
        if (t >= 1000.0f)
        {
            mBanIconPhase = 2;
            mBanIconStart = now;
        }
        break;
    default:
        if (t >= 250.0f)
        {
            mBanIconAlpha = 0;
            // Ends the icon. The phase stays at 2 until the next trigger sets it back to 0.
            mBanIconState = 0;
        }
        else
            mBanIconAlpha = static_cast<std::uint8_t>(255.9f * (250.0f - t) / 250.0f);
        break;
    }
    return mBanIconAlpha / 255.0f;
}

const std::uint8_t* TRCHomeButton::GetBanIconData()
{
    if (!mpBanIconBitmap)
        return nullptr;
    // A short file would be read past its end: the icon stays off, as
    // without a bitmap, and the disc's fault is told once.
    if (mBanIconBitmapSize < kHBMBitmapSize)
    {
        if (!mShortBitmapSaid)
            OSHostReportFault(("home menu: the ban icon bitmap holds " + std::to_string(mBanIconBitmapSize) +
                               " bytes, " + std::to_string(kHBMBitmapSize) +
                               " needed for its 54-byte header and 56 x 56 pixels; the icon is left off\n")
                                  .c_str());
        mShortBitmapSaid = true;
        return nullptr;
    }
    // Points into the loaded file: the caller must not free it, and it is valid only until
    // Restore.
    return static_cast<const std::uint8_t*>(mpBanIconBitmap) + kBitmapPixelOffset;
}

void TRCHomeButton::FreeBlock(void*& block)
{
    if (block && msInitParams.free)
        msInitParams.free(block);
    // Clearing the caller's pointer lets Restore run again, as it does in the destructor, without
    // freeing a block twice.
    block = nullptr;
}

void TRCHomeButton::Restore()
{
    // The library works in the blocks freed below, so it has to be deleted first.
    if (mInitialised)
        HBMDelete();
    FreeBlock(mpSoundBuffer);
    FreeBlock(mpSoundArchive);
    FreeBlock(mDataInfo.layoutBuf);
    FreeBlock(mDataInfo.spkSeBuf);
    FreeBlock(mDataInfo.msgBuf);
    FreeBlock(mDataInfo.configBuf);
    FreeBlock(mpBanIconTexture);
    FreeBlock(mpBanIconBitmap);
    FreeBlock(mDataInfo.mem);
    // The texture's block is gone, so RenderBanIcon must no longer use the texture object.
    mBanIconTextureBound = false;
    mInitialised = false;
}

void TRCHomeButton::PreRender()
{
    Mtx identity = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    // The origin is the centre of the screen with y pointing up: 608 units wide, or 832 in wide
    // mode, and 456 high.
    const float half = mWide ? 416.0f : 304.0f;
    Mtx44 projection;
    OrthoProjection(projection, 228.0f, -228.0f, -half, half, 0.0f, 500.0f);
    GXSetProjection(projection, GX_ORTHOGRAPHIC);
    GXSetCullMode(GX_CULL_NONE);
    const GXColor white{255, 255, 255, 255};
    GXSetChanAmbColor(GX_COLOR0A0, white);
    GXSetChanMatColor(GX_COLOR0A0, white);
    // Both tables pass the channels straight through; a swizzle left in them by earlier drawing
    // would change the colours of whatever uses them.
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
}

void TRCHomeButton::PostRender()
{
    // The host's graphics layer keeps no state to read back: the renderer's
    // state cache, invalidated after every pass, sends its own again.
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, false, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, false, GX_PTIDENTITY);
}

void TRCHomeButton::RenderBanIcon()
{
    if (!mBanIconTextureBound)
        return;
    PreRender();
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    // No fraction bits, so the texture coordinates 0 and 1 written below are the full edges of the
    // picture.
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_S16, 0);
    GXLoadTexObj(&mBanIconTexObj, GX_TEXMAP0);
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, false, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevKColor(GX_KCOLOR0, GXColor{255, 255, 255, mBanIconAlpha});
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
    // The colour is the texel's own. The alpha is the texel's alpha times the constant set above,
    // so a fade value of 127 draws an opaque texel at about half strength.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    // No depth test, so the icon lies over everything drawn before it.
    GXSetZMode(false, GX_ALWAYS, false);
    const auto x = static_cast<std::int16_t>(mBanIconX);
    const auto y = static_cast<std::int16_t>(mBanIconY);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    // The quad is 56 x 56, from x - 26 to x + 30 and from 7 - y to 63 - y. For position 0, 0 that
    // is -26 to 30 across and 7 to 63 up; a larger y moves it down. Each position is followed by
    // its texture coordinate, in the order the vertex format was declared.
    GXWritePosition3s16(static_cast<std::int16_t>(x - 26), static_cast<std::int16_t>(7 - y), 0);
    GXWriteTexCoord2s16(0, 1);
    GXWritePosition3s16(static_cast<std::int16_t>(x - 26), static_cast<std::int16_t>(63 - y), 0);
    GXWriteTexCoord2s16(0, 0);
    GXWritePosition3s16(static_cast<std::int16_t>(x + 30), static_cast<std::int16_t>(63 - y), 0);
    GXWriteTexCoord2s16(1, 0);
    GXWritePosition3s16(static_cast<std::int16_t>(x + 30), static_cast<std::int16_t>(7 - y), 0);
    GXWriteTexCoord2s16(1, 1);
    GXEnd();
    PostRender();
}

// One step of the icon for a loop that draws without GX. It answers true only when it has drawn
// the icon in this call; without a bitmap it stops before it polls the remotes.
bool HomeButton_DiskEjectUpdate()
{
    TRCHomeButton* menu = _wiiHomeButton.GetMenu();
    if (!_wiiHomeButton.IsInitialised() || !menu)
        return false;
    const std::uint8_t* pixels = menu->GetBanIconData();
    if (!pixels)
        return false;
    if (menu->WasHomeButtonPressedThisFrame())
        menu->TriggerHomeMenuBanIcon();
    if (!menu->IsBanIconActive())
        return false;
    const float alpha = menu->UpdateBanIconAlpha();
    // The step that ends the fade still draws, with alpha 0, and so leaves the square black rather
    // than faintly lit.
    DrawBanIconToFB(pixels, 64, 64, 56, 56, alpha);
    return true;
}

// Fades by scaling the colour towards black, without blending with what is on the screen: a byte
// of 200 at alpha 0.5 is written as 100. Alpha must lie between 0 and 1 for the results to fit a
// byte.
void DrawBanIconToFB(const std::uint8_t* pixels, int x, int y, int width, int height, float alpha)
{
    if (!pixels)
        return;
    for (int r = 0; r < height; ++r)
    {
        // Bottom-up rows: the file's first row is the icon's last.
        const std::uint8_t* row = pixels + static_cast<std::size_t>(height - 1 - r) * width * 3;
        for (int c = 0; c < width; ++c)
        {
            const std::uint8_t* bgr = row + c * 3;
            // The data holds blue, green, red, so the bytes are passed in reverse.
            XOSFontDrawPixel(x + c, y + r, static_cast<std::uint8_t>(bgr[2] * alpha),
                             static_cast<std::uint8_t>(bgr[1] * alpha), static_cast<std::uint8_t>(bgr[0] * alpha));
        }
    }
}
