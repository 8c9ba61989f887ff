// A graphics device for resource tests: textures that take any definition
// and hand out level memory with a chosen row padding, a renderer whose
// texture stages a test sets, and counts of flushes.
#pragma once

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ETexture.h"

#include <cstring>
#include <vector>

// Keeps its levels and palette in ordinary vectors, so whatever a loader writes can be read back
// afterwards. The pointers handed out by UpdateMipLevel and UpdatePalette point into those vectors
// and stay good until the next Create.
class RecordingTexture : public ETexture
{
public:
    explicit RecordingTexture(int padding) : mPadding(padding) {}

    // Accepts any definition and ignores the second argument. A repeated call replaces the levels
    // and palette with fresh marker bytes, while mUpdates keeps counting across calls.
    bool Create(const ETextureDef& def, bool) override
    {
        mDef = def;
        ++mCreates;
        // A definition claiming more than 16 levels gets 16; UpdateMipLevel then answers null from
        // level 16 on.
        mLevels.assign(static_cast<std::size_t>(def.LevelCount() < 16 ? def.LevelCount() : 16), {});
        for (std::size_t i = 0; i < mLevels.size(); ++i)
        {
            int level = static_cast<int>(i);
            // With a row size of 32 and a padding of 8 the pitch is 40. A loader that packs rows
            // back to back would put the first 8 bytes of row 1 into row 0's padding, where Rows
            // does not look.
            mLevels[i].pitch = static_cast<int>(def.LevelRowSize(level)) + mPadding;
            mLevels[i].rows = static_cast<int>(def.LevelHeight(level));
            // A marker shows which bytes the loader left alone.
            mLevels[i].bytes.assign(static_cast<std::size_t>(mLevels[i].pitch) * mLevels[i].rows, 0xEE);
        }
        mPalette.assign(def.paletteFlag ? def.PaletteBytes() : 0, 0xEE);
        return true;
    }
    bool UpdateBegin(ETextureUpdateType type) override { return type == kTextureUpdateLinear; }
    unsigned char* UpdateMipLevel(int level, int& pitch, int& rows) override
    {
        if (level < 0 || level >= static_cast<int>(mLevels.size()))
        {
            pitch = rows = 0;
            return nullptr;
        }
        pitch = mLevels[static_cast<std::size_t>(level)].pitch;
        rows = mLevels[static_cast<std::size_t>(level)].rows;
        return mLevels[static_cast<std::size_t>(level)].bytes.data();
    }
    unsigned char* UpdatePalette() override { return mPalette.empty() ? nullptr : mPalette.data(); }
    void UpdateEnd() override { ++mUpdates; }

    // The level's rows without the padding.
    std::vector<unsigned char> Rows(int level) const
    {
        const Level& l = mLevels[static_cast<std::size_t>(level)];
        // Taken from the definition, not from the pitch, which is what leaves the padding out: at
        // row size 32 and pitch 40, row 1 is bytes 40 to 71. The level must be one Create made; it
        // is not checked here.
        unsigned int rowSize = mDef.LevelRowSize(level);
        std::vector<unsigned char> out;
        for (int y = 0; y < l.rows; ++y)
            out.insert(out.end(), l.bytes.begin() + static_cast<std::ptrdiff_t>(y) * l.pitch,
                       l.bytes.begin() + static_cast<std::ptrdiff_t>(y) * l.pitch + rowSize);
        return out;
    }
    // Padding included, so a test can check that the 0xEE markers between rows survived a load.
    const std::vector<unsigned char>& Memory(int level) const { return mLevels[static_cast<std::size_t>(level)].bytes; }
    const std::vector<unsigned char>& Palette() const { return mPalette; }
    const ETextureDef& Def() const { return mDef; }
    int Creates() const { return mCreates; }
    int Updates() const { return mUpdates; }

private:
    struct Level
    {
        int pitch = 0;
        int rows = 0;
        std::vector<unsigned char> bytes;
    };
    int mPadding;
    ETextureDef mDef;
    std::vector<Level> mLevels;
    std::vector<unsigned char> mPalette;
    int mCreates = 0;
    int mUpdates = 0;
};

class TestRenderer : public ERenderer
{
public:
    ETexture* GetCurrentTexture(int stage) const override { return stage == 0 || stage == 1 ? stages[stage] : nullptr; }
    // Goes through both stages without stopping at the first match, since one texture may be set
    // in both.
    void DeselectTextures(ETexture* texture) override
    {
        for (ETexture*& stage : stages)
        {
            if (stage == texture)
                stage = nullptr;
        }
    }
    ETexture* stages[2] = {};
};

class TestGraphics : public EGraphics
{
public:
    void Flush() override { ++flushes; }
    int flushes = 0;
    int padding = 0;
    // Records textures; false gives the base device's memory textures.
    bool recording = true;

protected:
    // The padding is read here, so changing it affects textures allocated later and not those
    // already out.
    ETexture* AllocTexture() override
    {
        if (!recording)
            return EGraphics::AllocTexture();
        return new RecordingTexture(padding);
    }
};

// Installs a test device (and optionally a renderer) for the scope.
class GraphicsScope
{
public:
    // Both globals are saved before the body overwrites them. Without a renderer argument _pRend
    // is null inside the scope, not the previous renderer. The device and renderer must outlive
    // the scope, and nested scopes must end in reverse order.
    explicit GraphicsScope(TestGraphics& graphics, ERenderer* renderer = nullptr) : mSavedGfx(_pGfx), mSavedRend(_pRend)
    {
        _pGfx = &graphics;
        _pRend = renderer;
    }
    ~GraphicsScope()
    {
        _pGfx = mSavedGfx;
        _pRend = mSavedRend;
    }
    // A copy would put the saved globals back a second time, when its own scope ends.
    GraphicsScope(const GraphicsScope&) = delete;
    GraphicsScope& operator=(const GraphicsScope&) = delete;

private:
    EGraphics* mSavedGfx;
    ERenderer* mSavedRend;
};
