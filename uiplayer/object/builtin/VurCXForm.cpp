#include "uiplayer/object/builtin/VurCXForm.h"

namespace
{

VurCXForm MakeIdentity()
{
    VurCXForm form;
    const unsigned int all = 0xffffffffu;
    form.scale.CopyFromUint32ARGB(&all);
    return form;
}

} // namespace

VurCXForm gIdentityCXForm = MakeIdentity();

void VurColorHelper::CopyFromFloatArray(const float* f)
{
    for (int c = 0; c < 4; ++c)
    {
        // Fractions outside 0 to 1 would not convert to a byte: they stop
        // at its ends.
        const float v = 255.0f * f[c];
        Store(c, v <= 0.0f ? 0u : (v >= 255.0f ? 255u : static_cast<std::uint32_t>(v)));
    }
}

void VurColorHelper::CopyToFloatArray4(float* out) const
{
    for (int c = 0; c < 4; ++c)
        out[c] = GetValuef(c);
}

VurCXForm::VurCXForm(const VurCXForm* other)
{
    VurCXFormCopy(other);
}

void VurCXForm::VurCXFormCopy(const VurCXForm* other)
{
    if (!other)
        return;
    scale.Copy(other->scale);
    translate.Copy(other->translate);
}

void VurCXForm::VurFloatArrayCXFormCopy(const VurFloatArrayCXForm* record)
{
    if (!record)
        return;
    scale.CopyFromFloatArray(record->scale);
    translate.CopyFromFloatArray(record->translate);
}

void VurCXForm::VurUint32CXFormCopy(const VurUint32CXForm* record)
{
    if (!record)
        return;
    scale.CopyFromUint32ARGB(&record->scale);
    translate.CopyFromUint32ARGB(&record->translate);
}
