#include "uiplayer/object/VurMemberIndex.h"

const VurMemberWord* VurMemberIndex::in_word_set(const char* name, std::uint32_t length) const
{
    if (!name || length < mShortest || length > mLongest)
        return nullptr;
    for (int k = 0; k < mCount; ++k)
    {
        const char* word = mWords[k].word;
        if (word[0] == name[0] && std::strlen(word) == length && std::memcmp(word, name, length) == 0)
            return &mWords[k];
    }
    return nullptr;
}

int VurMemberIndex::Lookup(const char* name, std::uint32_t length) const
{
    const VurMemberWord* entry = in_word_set(name, length);
    return entry ? entry->code : 0;
}

namespace
{

constexpr VurMemberWord kKeyWords[] = {
    {"BACKSPACE", 1},
    {"CAPSLOCK", 2},
    {"CONTROL", 3},
    {"DELETEKEY", 4},
    {"DOWN", 5},
    {"END", 6},
    {"ENTER", 7},
    {"ESCAPED", 8},
    {"HOME", 9},
    {"INSERT", 10},
    {"LEFT", 11},
    {"PGDN", 12},
    {"PGUP", 13},
    {"RIGHT", 14},
    {"SHIFT", 15},
    {"SPACE", 16},
    {"TAB", 17},
    {"UP", 18},
    {"isDown", 100},
    {"isToggled", 101},
    {"getCode", 102},
    {"getController", 103},
    {"addListener", 104},
    {"removeListener", 105},
    {"getAnalogStickInfo", 106},
    {"getAscii", 107},
};

constexpr VurMemberWord kMathWords[] = {
    {"sin", 1},    {"cos", 2},  {"atan2", 3}, {"round", 4},   {"min", 5},   {"max", 6},
    {"abs", 7},    {"acos", 8}, {"asin", 9},  {"atan", 10},   {"ceil", 11}, {"exp", 12},
    {"floor", 13}, {"log", 14}, {"pow", 15},  {"random", 16}, {"sqrt", 17}, {"tan", 18},
};

constexpr VurMemberWord kStageWords[] = {
    {"align", 1}, {"height", 2}, {"width", 3}, {"scaleMode", 4}, {"addListener", 100}, {"removeListener", 101},
};

constexpr VurMemberWord kTextFormatWords[] = {
    {"align", 1},   {"blockIndent", 2}, {"bold", 3},       {"bullet", 4},      {"color", 5},        {"font", 6},
    {"indent", 7},  {"italic", 8},      {"leading", 9},    {"leftMargin", 10}, {"rightMargin", 11}, {"tabStops", 12},
    {"target", 13}, {"size", 14},       {"underline", 15}, {"url", 16},
};

constexpr VurMemberWord kXmlWords[] = {
    {"appendChild", 1},     {"attributes", 2},       {"childNodes", 3},       {"cloneNode", 4},
    {"firstChild", 5},      {"hasChildNodes", 6},    {"insertBefore", 7},     {"lastChild", 8},
    {"nextSibling", 9},     {"nodeName", 10},        {"nodeType", 11},        {"nodeValue", 12},
    {"parentNode", 13},     {"previousSibling", 14}, {"removeNode", 15},      {"toString", 16},
    {"contentType", 100},   {"createElement", 101},  {"createTextNode", 102}, {"docTypeDecl", 103},
    {"getBytesTotal", 104}, {"getBytesLoaded", 105}, {"ignoreWhite", 106},    {"load", 107},
    {"loaded", 108},        {"parseXml", 109},       {"send", 110},           {"sendAndLoad", 111},
    {"status", 112},
};

constexpr VurMemberWord kSpriteWords[] = {
    // Properties.
    {"_x", 1},
    {"_y", 2},
    {"_xscale", 3},
    {"_yscale", 4},
    {"_currentframe", 5},
    {"_totalframes", 6},
    {"_alpha", 7},
    {"_visible", 8},
    {"_width", 9},
    {"_height", 10},
    {"_rotation", 11},
    {"_target", 12},
    {"_framesloaded", 13},
    {"_name", 14},
    {"_droptarget", 15},
    {"_url", 16},
    {"_highquality", 17},
    {"_focusrect", 18},
    {"_soundbuftime", 19},
    {"_quality", 20},
    {"_xmouse", 21},
    {"_ymouse", 22},
    // Global functions reachable through a clip.
    {"extern", 23},
    {"setInterval", 24},
    {"clearInterval", 25},
    {"isNaN", 26},
    {"unescape", 27},
    {"escape", 28},
    {"Boolean", 29},
    // Methods.
    {"attachMovie", 100},
    {"duplicateMovieClip", 101},
    {"getURL", 102},
    {"gotoAndPlay", 103},
    {"gotoAndStop", 104},
    {"loadMovie", 105},
    {"loadVariables", 106},
    {"play", 107},
    {"prevFrame", 108},
    {"removeMovieClip", 109},
    {"stop", 110},
    {"getBytesLoaded", 111},
    {"getBytesTotal", 112},
    {"nextFrame", 113},
    {"createTextField", 114},
    {"getDepth", 115},
    {"createEmptyMovieClip", 116},
    {"getBounds", 117},
    {"hitTest", 118},
    {"removeTextField", 119},
    {"swapDepths", 120},
    {"unloadMovie", 121},
    {"setMask", 122},
    {"getNewTextFormat", 123},
    {"getTextFormat", 124},
    {"setTextFormat", 125},
    {"startDrag", 126},
    {"localToGlobal", 127},
    {"_z", 128},
    {"_xrotation", 129},
    {"_yrotation", 130},
    {"_renderflags", 131},
    // Events.
    {"onData", 200},
    {"onDragOut", 201},
    {"onDragOver", 202},
    {"onEnterFrame", 203},
    {"onKeyDown", 204},
    {"onKeyUp", 205},
    {"onKillFocus", 206},
    {"onLoad", 207},
    {"onMouseDown", 208},
    {"onMouseMove", 209},
    {"onMouseUp", 210},
    {"onPress", 211},
    {"onRelease", 212},
    {"onReleaseOutside", 213},
    {"onRollOut", 214},
    {"onRollOver", 215},
    {"onSetFocus", 216},
    {"onUnload", 217},
    {"onMouseWheel", 218},
};

constexpr VurMemberWord kTextWords[] = {
    {"autoSize", 1},           {"background", 2},  {"backgroundColor", 3}, {"border", 4},
    {"borderColor", 5},        {"hscroll", 6},     {"length", 7},          {"maxChars", 8},
    {"maxscroll", 9},          {"multiline", 10},  {"scroll", 11},         {"text", 12},
    {"textColor", 13},         {"textHeight", 14}, {"textWidth", 15},      {"type", 16},
    {"variable", 17},          {"wordWrap", 18},   {"_height", 19},        {"_width", 20},
    {"mouseWheelEnabled", 21},
};

template <std::size_t N>
constexpr VurMemberIndex MakeIndex(const VurMemberWord (&words)[N])
{
    return VurMemberIndex(words, static_cast<int>(N));
}

} // namespace

const VurMemberIndex KeyMembersIndex = MakeIndex(kKeyWords);
const VurMemberIndex MathMembersIndex = MakeIndex(kMathWords);
const VurMemberIndex StageMembersIndex = MakeIndex(kStageWords);
const VurMemberIndex TextFormatMembersIndex = MakeIndex(kTextFormatWords);
const VurMemberIndex XmlMemberIndex = MakeIndex(kXmlWords);
const VurMemberIndex SpriteMembersIndex = MakeIndex(kSpriteWords);
const VurMemberIndex TextMembersIndex = MakeIndex(kTextWords);
