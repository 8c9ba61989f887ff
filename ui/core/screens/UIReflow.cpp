/*
 * Builds tagged text in one heap block and hands it to the root movie. Opening allocates the
 * block, each append goes through AddToBlock, which grows it when needed, and submitting adds the
 * closing tag, sends the text and frees the block. A null mBlock means nothing is open, and also
 * stands for a failed allocation, so later appends and the submit then do nothing.
 */
#include "ui/core/screens/UIReflow.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "ui/core/base/UIObjectLinks.h"

#include <cstring>

namespace
{

void SendToRoot(const char* command, const char* block)
{
    if (UIMovieHost* host = GetUIMovieHost())
    {
        const char* arguments[2] = {command, block};
        host->NewCallFunction2("cmdProc", nullptr, nullptr, 2, arguments);
    }
}

} // namespace

UIReflow::~UIReflow()
{
    // A block that was never submitted is dropped here, not sent.
    FreeBlock();
}

void UIReflow::FreeBlock()
{
    if (mBlock)
        MainHeap()->Free(mBlock);
    mBlock = nullptr;
    mWrite = nullptr;
    mSizeUnits = 0;
    mCapacity = 0;
    mLength = 0;
}

void UIReflow::Open(const char* head)
{
    // If the allocation fails mBlock stays null, so IsOpen stays false and the appends that follow
    // are ignored.
    mBlock = static_cast<char*>(MainHeap()->Malloc(kUnitSize, 0));
    if (!mBlock)
        return;
    mSizeUnits = 1;
    mCapacity = kUnitSize;
    mLength = 0;
    mWrite = mBlock;
    *mWrite = 0;
    AddToBlock(head);
}

void UIReflow::OpenReflowBlock()
{
    if (!mBlock)
        Open("<re>");
}

void UIReflow::OpenTweenBlock(const char* target, int duration, int mode, const char* callback)
{
    if (mBlock)
        return;
    Open("<tw>");
    AddElement("<id>", target, "</id>");
    AddNumber("<d>", duration, "</d>");
    AddNumber("<m>", mode, "</m>");
    AddElement("<cb>", callback, "</cb>");
}

void UIReflow::AddNumber(const char* open, long long n, const char* close)
{
    // The longest long long takes 20 characters with its sign, so 24 leaves room for the
    // terminator.
    char number[24];
    Snprintf(number, sizeof(number), "%lld", n);
    AddElement(open, number, close);
}

void UIReflow::AddElement(const char* open, const char* text, const char* close)
{
    AddToBlock(open);
    // A null text still gives a complete empty element, such as <cb></cb>, so the tags stay
    // paired.
    AddToBlock(text ? text : "");
    AddToBlock(close);
}

void UIReflow::Reflow_Id(const char* name)
{
    AddElement("<id>", name, "</id>");
}

void UIReflow::Tween_X(int n)
{
    AddNumber("<x>", n, "</x>");
}

void UIReflow::Tween_Y(int n)
{
    AddNumber("<y>", n, "</y>");
}

void UIReflow::Tween_W(int n)
{
    AddNumber("<w>", n, "</w>");
}

void UIReflow::Tween_H(int n)
{
    AddNumber("<h>", n, "</h>");
}

void UIReflow::Tween_Alpha(unsigned int alpha)
{
    // Integer division rounds down: 255 gives 100, 128 gives 50 and 1 gives 0.
    AddNumber("<a>", alpha * 100u / 255u, "</a>");
}

void UIReflow::Reflow_Visibility(bool on)
{
    AddElement("<v>", on ? "1" : "0", "</v>");
}

void UIReflow::Reflow_Action(const char* name)
{
    AddElement("<ga>", name, "</ga>");
}

void UIReflow::Reflow_SwfAnimation(const char* name)
{
    AddElement("<sa>", name, "</sa>");
}

void UIReflow::AddToBlock(const char* text)
{
    if (!mBlock || !text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    // One unit more than the text needs would do for short appends; a long
    // one takes as many units as it spans, and the terminator always fits.
    while (mBlock && mLength + length >= mCapacity)
        ReallocateBlock();
    if (!mBlock)
        return;
    // The extra byte copies the terminator. mWrite then advances by length alone and rests on that
    // terminator, so the next append overwrites it.
    std::memcpy(mWrite, text, static_cast<std::size_t>(length) + 1);
    mWrite += length;
    mLength += length;
}

void UIReflow::ReallocateBlock()
{
    const int units = mSizeUnits + 1;
    auto* grown = static_cast<char*>(MainHeap()->Malloc(static_cast<unsigned int>(units * kUnitSize), 0));
    if (!grown)
    {
        // The text so far is dropped rather than written past its end.
        FreeBlock();
        return;
    }
    // Copies the text with its terminator before the old block is freed; mWrite must then be set
    // again because it pointed into the old memory.
    std::memcpy(grown, mBlock, static_cast<std::size_t>(mLength) + 1);
    MainHeap()->Free(mBlock);
    mBlock = grown;
    mSizeUnits = units;
    mCapacity = units * kUnitSize;
    mWrite = mBlock + mLength;
}

void UIReflow::Submit(const char* close, const char* command)
{
    if (!mBlock)
        return;
    AddToBlock(close);
    // Adding the closing tag may have needed more room and lost the block, so it is checked again
    // before sending.
    if (!mBlock)
        return;
    if (debug)
        Printf("UIReflow %s: %s\n", command, mBlock);
    SendToRoot(command, mBlock);
    FreeBlock();
}

void UIReflow::SubmitReflowBlock()
{
    // The closing tag is fixed, so this must end a block begun with OpenReflowBlock.
    Submit("</re>", "Reflow");
}

void UIReflow::SubmitTweenBlock()
{
    Submit("</tw>", "Tween");
}

void UIReflow::ResetSwfAnimation(const char* target, const char* animation)
{
    if (mBlock)
        return;
    char text[kAnimationTextSize];
    Snprintf(text, sizeof(text), "<re><id>%s</id><sa>%s</sa></re>", target ? target : "", animation ? animation : "");
    SendToRoot("Reflow", text);
}
