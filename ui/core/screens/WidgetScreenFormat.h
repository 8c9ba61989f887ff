// The screens the root movie builds itself from a widget layout: a list of
// tag strings describing containers, pictures, texts, buttons and list
// boxes, checked against the known tags and joined into the one text the
// movie is sent. Beside them, the tutorial messages shown once a save, and
// the help dialog that passes the player's choice on.
#pragma once

#include "simulation/objects/services/UIDialog.h"

// A layout: "<scr>" ... "</scr>", then null. Each element is an opening
// tag, at most one data string, nested elements and its closing tag.
extern const char* const Widget_G2D[];
extern const char* const Widget_M2M[];
extern const char* const Widget_TRC[];
extern const char* const Widget_H2D[];

class WidgetScreenFormat
{
public:
    enum State : int
    {
        kRunning = 0,
        kFinished = 1,
        kFault = 2,
    };
    enum Pass : int
    {
        kMeasure = 0,
        kBuild = 1,
    };

    WidgetScreenFormat() = default;
    ~WidgetScreenFormat();
    WidgetScreenFormat(const WidgetScreenFormat&) = delete;
    WidgetScreenFormat& operator=(const WidgetScreenFormat&) = delete;

    // Sends the joined layout with "LoadWidget" and the argument; a layout
    // with a fault is sent as far as it went.
    void LaunchWidgetScreenLayout(const char* const* layout, const char* argument);
    // False when the list does not begin with "<scr>"; else whether the walk
    // reached "</scr>". The build pass writes into the output, which must
    // hold the measured length and a terminator.
    bool IterateScreenLayout(const char* const* layout, Pass pass);
    static bool IsValidTag(const char* tag);

    int GetState() const { return mState; }
    int GetMeasuredLength() const { return mLength; }
    // The text of the last build pass; null once sent.
    const char* GetOutput() const { return mOutput; }
    // Joins the layout as the launch would, without sending it; the text
    // lives until the next call or the object goes.
    const char* Join(const char* const* layout);

private:
    bool IterateTags(Pass pass);
    void Emit(const char* text, Pass pass);
    void FreeOutput();

    int mState = kRunning;
    const char* const* mCursor = nullptr;
    const char* mData = nullptr;
    int mLength = 0;
    char* mOutput = nullptr;
    char* mWrite = nullptr;
    const char* mTag = nullptr;
};

// Shows a tutorial's message window unless the save says it was played;
// marks it played unless told to keep it unplayed. True when it counts as
// shown (also with the tutorial boxes switched off, when no window opens).
bool ShowTutorial(int tutorial, const char* textKey, bool keepUnplayed);

class HelpDialog : public UIDialog
{
public:
    void SelectionCallback(int index) override;

    bool waiting = false;
    // Told the answer; not owned.
    UIDialog* listener = nullptr;
};
