// Colour transforms: a per-channel multiplier (255 standing for 1.0) and a
// per-channel offset, each packed in one 32-bit word as alpha, red, green,
// blue from the top byte down.
#pragma once

#include <cstdint>

enum VurColorValue
{
    kVurAlpha = 0,
    kVurRed = 1,
    kVurGreen = 2,
    kVurBlue = 3,
};

class VurColorHelper
{
public:
    VurColorHelper() = default;
    virtual ~VurColorHelper() = default;

    std::uint32_t GetValue(int c) const { return (mPacked >> Shift(c)) & 0xffu; }
    float GetValuef(int c) const { return static_cast<float>(GetValue(c)) / 255.0f; }
    // Fractions from 0 to 1, in component order.
    void CopyFromFloatArray(const float* f);
    void CopyToFloatArray4(float* out) const;

    std::uint32_t Packed() const { return mPacked; }

protected:
    static int Shift(int c) { return 24 - 8 * (c & 3); }
    void Store(int c, std::uint32_t byte) { mPacked = (mPacked & ~(0xffu << Shift(c))) | ((byte & 0xffu) << Shift(c)); }

    std::uint32_t mPacked = 0;
};

// The components as numbers from 0 to 255.
template <int Max>
class VurColorHelperTemplate : public VurColorHelper
{
public:
    float GetValuef(int c) const { return static_cast<float>(GetValue(c)); }
    void SetValue(int c, int v) { Store(c, static_cast<std::uint32_t>(v < 0 ? 0 : (v > Max ? Max : v))); }
    void SetValuef(int c, float f)
    {
        // Truncated toward zero, and kept inside the int range first.
        SetValue(c, f >= 2147483647.0f ? Max : (f <= -2147483648.0f ? 0 : static_cast<int>(f)));
    }
    void CopyFromUint32ARGB(const unsigned int* p) { mPacked = *p; }
    void Copy(const VurColorHelper& other) { mPacked = other.Packed(); }
};

class VurColorHelperScale : public VurColorHelperTemplate<255>
{
};
class VurColorHelperTranslate : public VurColorHelperTemplate<255>
{
};

// The movie data's two forms of a colour transform.
struct VurUint32CXForm
{
    std::uint32_t scale;
    std::uint32_t translate;
};
struct VurFloatArrayCXForm
{
    float scale[4];
    float translate[4];
};

struct VurCXForm
{
    VurCXForm() = default;
    explicit VurCXForm(const VurCXForm* other);

    void VurCXFormCopy(const VurCXForm* other);
    void VurFloatArrayCXFormCopy(const VurFloatArrayCXForm* record);
    void VurUint32CXFormCopy(const VurUint32CXForm* record);

    VurColorHelperScale scale;
    VurColorHelperTranslate translate;
};

// Multiply all by 255, add nothing.
extern VurCXForm gIdentityCXForm;
