#include "uiplayer/object/builtin/TextFormat.h"

#include "uiplayer/value/VurValue.h"

#include <cstring>

namespace
{

std::uint32_t StyleOf(int given, std::uint32_t givenBit, std::uint32_t valueBit)
{
    if (given == 0)
        return givenBit;
    if (given == 1)
        return givenBit | valueBit;
    return 0;
}

} // namespace

std::uint32_t TextFormat::AlignOfText(const char* text)
{
    if (std::strcmp(text, "left") == 0 || std::strcmp(text, "true") == 0)
        return kLeft;
    if (std::strcmp(text, "center") == 0)
        return kCenter;
    if (std::strcmp(text, "right") == 0)
        return kRight;
    return kNone;
}

TextFormat::TextFormat(VurValue* fontValue, float size_, std::uint32_t colour_, int bold, int italic, int underline,
                       int /*url*/, int /*target*/, VurValue* alignValue, int leftMargin_, int rightMargin_,
                       int indent_, int /*leading*/)
    : size(size_), colour(colour_), indent(indent_), leftMargin(leftMargin_), rightMargin(rightMargin_)
{
    if (fontValue && !fontValue->isUndefined())
        fontValue->toString(font);
    styleFlags = kNoStyle | StyleOf(bold, kBoldGiven, kBold) | StyleOf(italic, kItalicGiven, kItalic) |
                 StyleOf(underline, kUnderlineGiven, kUnderline);
    if (alignValue && !alignValue->isUndefined())
    {
        QZStringC text;
        alignValue->toString(text);
        alignment = AlignOfText(text.c_str());
    }
}

TextFormat::TextFormat(const TextFormat* source)
{
    copyTextFormatObj(source);
}

void TextFormat::copyTextFormatObj(const TextFormat* source)
{
    if (!source)
        return;
    if (source->font.Size() > 0)
        font = source->font;
    if (source->size != kUnsetSize)
        size = source->size;
    if (source->colour != kUnsetColour)
        colour = source->colour;
    if (source->alignment != kUnsetAlign)
        alignment = source->alignment;
    if (source->styleFlags != kNoStyle)
        styleFlags = source->styleFlags;
    if (source->indent != -1)
        indent = source->indent;
    if (source->leftMargin != -1)
        leftMargin = source->leftMargin;
    if (source->rightMargin != -1)
        rightMargin = source->rightMargin;
}
