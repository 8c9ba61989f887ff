// The script TextFormat object: members over one embedded text format
// record, which text fields copy from and into.
#pragma once

#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/builtin/TextFormat.h"

class VurTextFormat : public VurObject
{
public:
    static constexpr int kType = kVurTextFormat;

    VurTextFormat() : VurObject(kType, 8) {}
    explicit VurTextFormat(const TextFormat* source) : VurObject(kType, 8), mFormat(source) {}
    static VurTextFormat* Create() { return VurCreateGC<VurTextFormat>(); }
    static VurTextFormat* Create(const TextFormat* source) { return VurCreateGC<VurTextFormat>(source); }

    TextFormat& Format() { return mFormat; }
    const TextFormat& Format() const { return mFormat; }

    static void RegisterOps();

private:
    TextFormat mFormat;
};
