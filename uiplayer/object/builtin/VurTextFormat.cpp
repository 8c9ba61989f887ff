#include "uiplayer/object/builtin/VurTextFormat.h"

#include "uiplayer/object/VurMemberIndex.h"
#include "uiplayer/object/builtin/VurNativeResults.h"

#include <cstring>

namespace
{

enum TextFormatMember
{
    kFormatAlign = 1,
    kFormatBlockIndent,
    kFormatBold,
    kFormatBullet,
    kFormatColor,
    kFormatFont,
    kFormatIndent,
    kFormatItalic,
    kFormatLeading,
    kFormatLeftMargin,
    kFormatRightMargin,
    kFormatTabStops,
    kFormatTarget,
    kFormatSize,
    kFormatUnderline,
    kFormatUrl,
};

VurValue* Style(const TextFormat& format, std::uint32_t givenBit, std::uint32_t valueBit)
{
    if (!(format.styleFlags & givenBit))
        return gpUndefinedValue;
    return VurNewBoolean((format.styleFlags & valueBit) != 0);
}

VurValue* Margin(std::int32_t value)
{
    return value == -1 ? gpUndefinedValue : VurNewInteger(value);
}

// "true" and "false" set the style and mark it given; any other text leaves
// bold alone and clears the value bit of italic and underline.
void SetStyle(TextFormat& format, const char* text, std::uint32_t givenBit, std::uint32_t valueBit, bool otherClears)
{
    if (std::strcmp(text, "true") == 0)
        format.styleFlags |= givenBit | valueBit;
    else if (std::strcmp(text, "false") == 0)
        format.styleFlags = (format.styleFlags | givenBit) & ~valueBit;
    else if (otherClears)
        format.styleFlags &= ~valueBit;
}

} // namespace

void VurTextFormat::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.objectMemberLookup = [](VurValue* self, VurValue* receiver, const QZStringC* name) -> VurValue* {
        if (!receiver || !name)
            return nullptr;
        const TextFormat& format = static_cast<VurTextFormat*>(self)->mFormat;
        switch (TextFormatMembersIndex.Lookup(name->c_str(), name->Size()))
        {
        case kFormatAlign:
            switch (format.alignment)
            {
            case TextFormat::kLeft:
                return VurNewString("left");
            case TextFormat::kRight:
                return VurNewString("right");
            case TextFormat::kCenter:
                return VurNewString("center");
            default:
                return gpUndefinedValue;
            }
        case kFormatBold:
            return Style(format, TextFormat::kBoldGiven, TextFormat::kBold);
        case kFormatItalic:
            return Style(format, TextFormat::kItalicGiven, TextFormat::kItalic);
        case kFormatUnderline:
            return Style(format, TextFormat::kUnderlineGiven, TextFormat::kUnderline);
        case kFormatColor:
            return format.colour == TextFormat::kUnsetColour
                       ? gpUndefinedValue
                       : VurNewInteger(static_cast<std::int32_t>(format.colour & 0xffffffu));
        case kFormatFont:
            return format.font.Size() == 0 ? gpUndefinedValue : VurNewString(format.font);
        case kFormatIndent:
            return Margin(format.indent);
        case kFormatLeftMargin:
            return Margin(format.leftMargin);
        case kFormatRightMargin:
            return Margin(format.rightMargin);
        case kFormatSize:
            return format.size == TextFormat::kUnsetSize ? gpUndefinedValue : VurNewFloat(format.size);
        default:
            return nullptr;
        }
    };
    ops.objectMemberSet = [](VurValue* self, VurValue* receiver, const QZStringC* name, VurValue* value) {
        if (!receiver || !name)
            return false;
        const int member = TextFormatMembersIndex.Lookup(name->c_str(), name->Size());
        if (member == 0)
            return false;
        TextFormat& format = static_cast<VurTextFormat*>(self)->mFormat;
        VurValue* given = value ? value : gpUndefinedValue;
        const QZStringC text = VurTextOf(given);
        switch (member)
        {
        case kFormatAlign:
            if (text.Equal("left") || text.Equal("true"))
                format.alignment = TextFormat::kLeft;
            else if (text.Equal("right"))
                format.alignment = TextFormat::kRight;
            else if (text.Equal("center"))
                format.alignment = TextFormat::kCenter;
            else if (text.Equal("false") || text.Equal("none"))
                format.alignment = TextFormat::kNone;
            break;
        case kFormatBold:
            SetStyle(format, text.c_str(), TextFormat::kBoldGiven, TextFormat::kBold, false);
            break;
        case kFormatItalic:
            SetStyle(format, text.c_str(), TextFormat::kItalicGiven, TextFormat::kItalic, true);
            break;
        case kFormatUnderline:
            SetStyle(format, text.c_str(), TextFormat::kUnderlineGiven, TextFormat::kUnderline, true);
            break;
        case kFormatColor:
            format.colour = static_cast<std::uint32_t>(given->toInteger()) & 0xffffffu;
            break;
        case kFormatFont:
            format.font = text;
            break;
        case kFormatIndent:
            format.indent = given->toInteger();
            break;
        case kFormatLeftMargin:
            format.leftMargin = given->toInteger();
            break;
        case kFormatRightMargin:
            format.rightMargin = given->toInteger();
            break;
        case kFormatSize:
            format.size = given->toFloat();
            break;
        default:
            break;
        }
        return true;
    };
    ops.deleteThis = VurDeleteGC<VurTextFormat>;
    VurRegisterValueOps(kType, ops);
}
