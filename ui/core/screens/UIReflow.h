// The small tag texts that move, resize, fade, show and hide the widgets of
// a widget-layout screen: a reflow block changes them at once, a tween block
// animates them and names the movie callback that runs at its end. A block
// is built in one growing text and sent whole as one argument of the root
// movie's "cmdProc".
#pragma once

class UIReflow
{
public:
    static constexpr int kUnitSize = 4096;
    // ResetSwfAnimation's own text.
    static constexpr int kAnimationTextSize = 512;

    UIReflow() = default;
    ~UIReflow();
    UIReflow(const UIReflow&) = delete;
    UIReflow& operator=(const UIReflow&) = delete;

    // Each opens a block only when none is open.
    void OpenReflowBlock();
    void OpenTweenBlock(const char* target, int duration, int mode, const char* callback);

    void Reflow_Id(const char* name);
    void Reflow_X(int n) { Tween_X(n); }
    void Reflow_Y(int n) { Tween_Y(n); }
    void Reflow_W(int n) { Tween_W(n); }
    void Reflow_H(int n) { Tween_H(n); }
    void Reflow_Alpha(unsigned int alpha) { Tween_Alpha(alpha); }
    void Tween_X(int n);
    void Tween_Y(int n);
    void Tween_W(int n);
    void Tween_H(int n);
    // 0-255 written as a percentage.
    void Tween_Alpha(unsigned int alpha);
    void Reflow_Visibility(bool on);
    void Reflow_Action(const char* name);
    void Reflow_SwfAnimation(const char* name);

    void SubmitReflowBlock();
    void SubmitTweenBlock();
    // Sends its own block at once, only while no block is being built.
    void ResetSwfAnimation(const char* target, const char* animation);

    // Appends to the open block, growing it in whole units until the text
    // fits; nothing when no block is open.
    void AddToBlock(const char* text);

    bool IsOpen() const { return mBlock != nullptr; }
    const char* GetBlock() const { return mBlock; }
    int GetLength() const { return mLength; }
    int GetCapacity() const { return mCapacity; }

    bool debug = false;

private:
    void Open(const char* head);
    void AddNumber(const char* open, long long n, const char* close);
    void AddElement(const char* open, const char* text, const char* close);
    void ReallocateBlock();
    void Submit(const char* close, const char* command);
    void FreeBlock();

    char* mBlock = nullptr;
    char* mWrite = nullptr;
    int mSizeUnits = 0;
    int mCapacity = 0;
    int mLength = 0;
};
