// The plain record of text attributes that dynamic texts and script
// TextFormat objects share. Every field has a value that marks it as not
// set, so that copying one record over another takes only what was set.
#pragma once

#include "uiplayer/value/QZStringC.h"

#include <cstdint>

class VurValue;

struct TextFormat
{
    static constexpr float kUnsetSize = -1.0f;
    static constexpr std::uint32_t kUnsetColour = 0xffffffffu;
    static constexpr std::uint32_t kUnsetAlign = 3;
    // Bit 1 is in every record; the others are set as given.
    static constexpr std::uint32_t kNoStyle = 2;
    static constexpr std::uint32_t kBold = 1u << 0;
    static constexpr std::uint32_t kItalic = 1u << 4;
    static constexpr std::uint32_t kUnderline = 1u << 8;
    static constexpr std::uint32_t kBoldGiven = 1u << 16;
    static constexpr std::uint32_t kItalicGiven = 1u << 20;
    static constexpr std::uint32_t kUnderlineGiven = 1u << 24;

    enum Align : std::uint32_t
    {
        kLeft = 0,
        kRight = 1,
        kCenter = 2,
        kNone = 3,
    };

    // Every field unset.
    TextFormat() = default;
    // From a text field's values: font and align are script values (null or
    // undefined for none); url, target and leading are not kept.
    TextFormat(VurValue* fontValue, float size, std::uint32_t colour, int bold, int italic, int underline, int url,
               int target, VurValue* alignValue, int leftMargin, int rightMargin, int indent, int leading);
    // Every field unset, then the set fields of the source.
    explicit TextFormat(const TextFormat* source);

    // Copies each field of the source that is set; the style word whole
    // whenever the source's holds more than bit 1.
    void copyTextFormatObj(const TextFormat* source);

    // "left" or "true" 0, "right" 1, "center" 2, any other text unset.
    static std::uint32_t AlignOfText(const char* text);

    QZStringC font;
    float size = kUnsetSize;
    std::uint32_t colour = kUnsetColour;
    std::uint32_t alignment = kUnsetAlign;
    std::uint32_t styleFlags = kNoStyle;
    std::int32_t indent = -1;
    std::int32_t leftMargin = -1;
    std::int32_t rightMargin = -1;
};
