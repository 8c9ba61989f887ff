/*
 * Turns a null-terminated list of tag and data strings into one text and hands it to the movie
 * host. The same recursive walk runs twice: the first pass only adds up lengths, the second copies
 * the pieces into a heap buffer of that size. Cursor, write position, length and state are members
 * shared by the levels of the recursion, so an object works on one layout at a time. The tutorial
 * message and the help dialog's forwarding stand apart and use none of that state.
 */
#include "ui/core/screens/WidgetScreenFormat.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/ELocString.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "ui/core/base/UIObjectLinks.h"

#include <cstring>

namespace
{

// IsValidTag stops at "endmarker", so that entry has to stay last: a tag placed after it would not
// be found. A tag may be at most 14 characters long, because its closing form adds a "/" and a
// terminator and must fit in kClosingSize.
constexpr const char* kTags[] = {
    "<x>",    "<y>",    "<h>",    "<w>",    "<z>",   "<v>",      "<stv>",    "<bn>",     "<ty>",
    "<co>",   "<fo>",   "<st>",   "<ht>",   "<ta>",  "<sty>",    "<a>",      "<lbesw>",  "<bs>",
    "<scid>", "<swid>", "<sid>",  "<sv>",   "<sf>",  "<lbnbgv>", "<lbpbgv>", "<lbnagv>", "<lbpagv>",
    "<r>",    "<scr>",  "<c>",    "<lb>",   "<sp>",  "<t>",      "<b>",      "<s>",      "<sw>",
    "<ma>",   "<au>",   "<ad>",   "<sc>",   "<sct>", "<tid>",    "<mid>",    "<cid>",    "<spid>",
    "<lbid>", "<lbbs>", "<lbbn>", "<lbnp>", "<lbi>", "<lban>",   "<lbap>",   "<lbos>",   "<lbo>",
    "<lbde>", "<lbse>", "<lbis>", "<gad>",  "<gid>", "<gt>",     "<gi>",     "<ga>",     "endmarker",
};

constexpr const char* kScreenOpen = "<scr>";
constexpr const char* kScreenClose = "</scr>";
// The longest tag with its "/" and the terminator.
constexpr int kClosingSize = 16;

// The first character alone decides, so a data string must not begin with "<". An empty string
// counts as data.
bool IsTagText(const char* text)
{
    return text[0] == '<';
}

bool IsClosingTag(const char* text)
{
    return text[0] == '<' && text[1] == '/';
}

} // namespace

// clang-format off
const char* const Widget_G2D[] = {
    "<scr>", "<scid>", "G2D", "</scid>",
    "<c>", "<cid>", "G2D_swf_container", "</cid>", "<x>", "140", "</x>", "<y>", "110", "</y>", "<w>", "360", "</w>", "<h>", "260", "</h>", "</c>",
    "<sp>", "<spid>", "G2D_icon_background", "</spid>", "</sp>",
    "<sp>", "<spid>", "G2D_icon", "</spid>", "</sp>",
    "<sp>", "<spid>", "G2D_picture", "</spid>", "</sp>",
    "<t>", "<tid>", "G2D_title", "</tid>", "<fo>", "1", "</fo>", "</t>",
    "<t>", "<tid>", "G2D_body", "</tid>", "<w>", "280", "</w>", "</t>",
    "<t>", "<tid>", "G2D_body2", "</tid>", "<w>", "280", "</w>", "</t>",
    "<c>", "<cid>", "G2D_options", "</cid>",
        "<b>", "<bn>", "G2D_button0", "</bn>", "<y>", "0", "</y>", "</b>",
        "<b>", "<bn>", "G2D_button1", "</bn>", "<y>", "36", "</y>", "</b>",
        "<b>", "<bn>", "G2D_button2", "</bn>", "<y>", "72", "</y>", "</b>",
    "</c>",
    "</scr>", nullptr,
};

const char* const Widget_M2M[] = {
    "<scr>", "<scid>", "M2M", "</scid>",
    "<c>", "<cid>", "M2M_swf_container", "</cid>", "<x>", "104", "</x>", "<w>", "432", "</w>", "</c>",
    "<t>", "<tid>", "M2M_body", "</tid>", "<x>", "152", "</x>", "<w>", "368", "</w>", "</t>",
    "<c>", "<cid>", "M2M_items", "</cid>", "<x>", "116", "</x>",
        "<b>", "<bn>", "M2M_button0", "</bn>", "<y>", "0", "</y>", "</b>",
        "<b>", "<bn>", "M2M_button1", "</bn>", "<y>", "34", "</y>", "</b>",
        "<b>", "<bn>", "M2M_button2", "</bn>", "<y>", "68", "</y>", "</b>",
    "</c>",
    "</scr>", nullptr,
};

// The text and the button are nested inside the container here, so the walk goes four levels deep:
// "<scr>", "<c>", "<t>", "<tid>". Numbers such as "440" are plain data strings to the walk, copied
// through without being parsed.
const char* const Widget_TRC[] = {
    "<scr>", "<scid>", "TRC", "</scid>",
    "<c>", "<cid>", "TRC_box", "</cid>", "<x>", "100", "</x>", "<y>", "140", "</y>", "<w>", "440", "</w>", "<h>", "200", "</h>",
        "<t>", "<tid>", "TRC_body", "</tid>", "<x>", "20", "</x>", "<y>", "20", "</y>", "<w>", "400", "</w>", "</t>",
        "<b>", "<bn>", "TRC_ok", "</bn>", "<y>", "150", "</y>", "</b>",
    "</c>",
    "</scr>", nullptr,
};

const char* const Widget_H2D[] = {
    "<scr>", "<scid>", "H2D", "</scid>",
    "<c>", "<cid>", "H2D_layer", "</cid>", "<x>", "0", "</x>", "<y>", "0", "</y>", "<w>", "640", "</w>", "<h>", "480", "</h>",
        "<sp>", "<spid>", "H2D_speed", "</spid>", "<x>", "24", "</x>", "<y>", "420", "</y>", "</sp>",
        "<t>", "<tid>", "H2D_clock", "</tid>", "<x>", "80", "</x>", "<y>", "424", "</y>", "</t>",
    "</c>",
    "</scr>", nullptr,
};
// clang-format on

WidgetScreenFormat::~WidgetScreenFormat()
{
    FreeOutput();
}

// Both pointers are cleared because mWrite points into the freed block, and so that a second call,
// such as the destructor's after a launch, frees nothing.
void WidgetScreenFormat::FreeOutput()
{
    if (mOutput)
        MainHeap()->Free(mOutput);
    mOutput = nullptr;
    mWrite = nullptr;
}

bool WidgetScreenFormat::IsValidTag(const char* tag)
{
    if (!tag)
        return false;
    for (const char* known : kTags)
    {
        if (std::strcmp(known, "endmarker") == 0)
            return false;
        if (std::strcmp(known, tag) == 0)
            return true;
    }
    return false;
}

// Both passes must come through here with the same pieces, since the buffer is sized from the
// measured length alone. "<bn>", "TRC_ok", "</bn>" measures 4 + 6 + 5 = 15. The build pass
// rewrites the terminator after each piece, so the output is a complete string even when the walk
// stops early.
void WidgetScreenFormat::Emit(const char* text, Pass pass)
{
    const int length = static_cast<int>(std::strlen(text));
    if (pass == kMeasure)
    {
        mLength += length;
        return;
    }
    std::memcpy(mWrite, text, static_cast<std::size_t>(length));
    mWrite += length;
    *mWrite = 0;
}

// One element with the cursor on its opening tag. Data strings may stand
// between the tags, but never two in a row; the list ends at null.
bool WidgetScreenFormat::IterateTags(Pass pass)
{
    mTag = *mCursor;
    if (!mTag || !IsTagText(mTag) || IsClosingTag(mTag) || !IsValidTag(mTag))
    {
        mState = kFault;
        return false;
    }
    // Each level keeps its own closing tag on the stack, because a nested call overwrites mTag.
    // Skipping the "<" of "<bn>" and putting "</" in front gives "</bn>".
    char closing[kClosingSize];
    Snprintf(closing, sizeof(closing), "</%s", mTag + 1);
    Emit(mTag, pass);
    ++mCursor;
    if (*mCursor && IsClosingTag(*mCursor))
    {
        // An element with nothing in it.
        mState = kFault;
        return false;
    }
    bool afterData = false;
    while (const char* next = *mCursor)
    {
        // Data is copied unchecked. The flag falls back to false at the next tag, so data, a
        // nested element and data again is accepted, while two data strings side by side are a
        // fault.
        if (!IsTagText(next))
        {
            if (afterData)
            {
                mState = kFault;
                return false;
            }
            mData = next;
            Emit(next, pass);
            afterData = true;
            ++mCursor;
            continue;
        }
        afterData = false;
        if (std::strcmp(next, closing) == 0)
        {
            Emit(next, pass);
            ++mCursor;
            if (std::strcmp(next, kScreenClose) == 0)
                mState = kFinished;
            return true;
        }
        if (IsClosingTag(next))
        {
            // Closes something this element did not open.
            mState = kFault;
            return false;
        }
        // The nested call leaves the cursor just past its own closing tag, so the loop goes on
        // with the next sibling. On a fault it has already set the state, and the outer levels
        // return without emitting their closing tags.
        if (!IterateTags(pass))
            return false;
        mTag = nullptr;
    }
    // The list ended inside the element.
    mState = kFault;
    return false;
}

bool WidgetScreenFormat::IterateScreenLayout(const char* const* layout, Pass pass)
{
    if (!layout || !layout[0] || std::strcmp(layout[0], kScreenOpen) != 0)
        return false;
    mState = kRunning;
    mCursor = layout;
    mData = nullptr;
    if (pass == kMeasure)
        mLength = 0;
    // The result can be dropped because the state carries it: the outermost element is "<scr>", so
    // a clean return has passed "</scr>" and set kFinished. Entries after that closing tag are not
    // read.
    IterateTags(pass);
    return mState == kFinished;
}

const char* WidgetScreenFormat::Join(const char* const* layout)
{
    FreeOutput();
    // A layout refused at its first entry returns before the measure pass resets the length, so it
    // is reset here too. Such a layout yields an empty string, not null; null means the allocation
    // failed.
    mLength = 0;
    IterateScreenLayout(layout, kMeasure);
    mOutput = static_cast<char*>(MainHeap()->Malloc(static_cast<unsigned int>(mLength + 1), 0));
    if (!mOutput)
        return nullptr;
    mOutput[0] = 0;
    mWrite = mOutput;
    IterateScreenLayout(layout, kBuild);
    return mOutput;
}

void WidgetScreenFormat::LaunchWidgetScreenLayout(const char* const* layout, const char* argument)
{
    const char* text = Join(layout);
    if (!text)
        return;
    Printf("len = %d\n%s\n", mLength, text);
    // Without a host the text is still built and printed, but not sent. The text argument points
    // into mOutput, which is freed right after the call.
    if (UIMovieHost* host = GetUIMovieHost())
    {
        const char* arguments[3] = {"LoadWidget", text, argument};
        host->NewCallFunction2("cmdProc", nullptr, nullptr, 3, arguments);
    }
    FreeOutput();
}

bool ShowTutorial(int tutorial, const char* textKey, bool keepUnplayed)
{
    OptionsRecon& options = GetOptionsRecon();
    const auto which = static_cast<Tutorial>(tutorial);
    if (options.GetTutorialPlayed(which))
        return false;
    // Marking comes before the test of the skip switch, so a tutorial passed over with the boxes
    // switched off counts as played as well, unless keepUnplayed is set.
    if (!keepUnplayed)
        options.SetTutorialPlayed(which, 1);
    if (_globals.skip_tutorial_boxes)
        return true;
    const ELocString text = _globals.GetNewUIString(textKey, true, nullptr);
    if (UIScreenLinks* links = GetUIScreenLinks())
        links->ShowDefaultTutorialWindow(text.c_str());
    return true;
}

void HelpDialog::SelectionCallback(int index)
{
    // Cleared before the listener is told, so the listener sees the dialog as answered, and if it
    // sets the flag again during its callback, that value stays.
    waiting = false;
    if (listener)
        listener->SelectionCallback(index);
}
