// The on-screen keyboard: the game side of the "K2Y" sub-screen, a grid of
// keys the player presses with the pointer. A caller hands it the fields to
// fill and the name of its own router command; when the last field is
// confirmed the texts go into the caller's buffers and the command hears
// "next", or "prev" when the player backs out of the first field. The movie
// asks which keys are typeable and how long the text may grow.
#pragma once

#include "appearance/mak/MakListener.h"
#include "foundation/math/EVector.h"
#include "interactors/pointer/CursorMovementTracker.h"
#include "interactors/pointer/PointerMenus.h"
#include "ui/core/base/UIObjectBase.h"

class K2YTarget : public UIObjectBase, public MakListener
{
public:
    static constexpr int kScreen = 29;
    static constexpr int kMaxFields = 10;
    // A field's buffer: at most 19 characters and the terminator.
    static constexpr int kTextUnits = 20;
    static constexpr int kGridKeys = 52;
    static constexpr int kUpdatePriority = 75;
    static constexpr int kEdgeBand = 8;
    static constexpr int kShortLength = 8;
    static constexpr int kLongLength = 10;

    // The first field's length limit.
    enum K2Y_INPUT_MAXIMUM : int
    {
        kInputShort = 0,
        kInputLong = 1,
    };

    // One field as the caller describes it; the caller owns all three.
    struct KeyboardWorkOrder
    {
        // The UI text key of the field's title.
        const char* key = nullptr;
        const unsigned short* initial = nullptr;
        // Receives the typed text; holds kTextUnits units.
        unsigned short* result = nullptr;

        void Initialize(const char* k, const unsigned short* i, unsigned short* r)
        {
            key = k;
            initial = i;
            result = r;
        }
    };

    // What the keyboard asks of the running game; tests put their own in.
    class Services
    {
    public:
        virtual ~Services() = default;
        virtual void PlaySound(const char* name);
        // A write to the UI router, as the movie would send it.
        virtual void RouterSetVariable(const char* name, const char* value);
        // The rumble of a pointer entering a key, when the options allow it.
        virtual void Rumble();
    };
    // Null restores the game's.
    static void SetServices(Services* services);
    static Services& GetServices();

    K2YTarget();
    ~K2YTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;

    void InstallCommandsAndTests();
    void StartUp(const KeyboardWorkOrder* orders, int count, int inputMaximum);
    void SetRouterCompletionString(const char* name);
    void CleanupRouterString();
    void CommitEntry();
    void CleanupEntry();
    void InvokeRouterAcceptCommand();
    void InvokeRouterCancelCommand();

    // The text being typed, process-wide; one space when nothing is.
    static const unsigned short* GetCurrentEntry();
    unsigned int GetCurrentMaxLength() const;
    static unsigned int CalculateMaxLengthFromEnum(int inputMaximum);
    // Bit n set when key n of the row is typeable.
    static unsigned int GetKeybits(int keyboard, int row);

    bool IsActive() const { return mActive; }
    bool IsScreenLoaded() const { return mScreenLoaded; }
    int GetFieldCount() const { return mFieldCount; }
    int GetCurrentField() const { return mCurrent; }
    unsigned int GetMaxLength(int field) const { return mEntries[field].maxLength; }
    const unsigned short* GetFieldText(int field) const { return mEntries[field].text; }
    const InteractorModule::PointerToGridInteractor& GetGrid() const { return mGrid; }

    static const unsigned short EmptyString[2];

private:
    struct Entry
    {
        char* key = nullptr;
        unsigned short* text = nullptr;
        unsigned short* result = nullptr;
        unsigned int maxLength = 0;
    };

    // Appends the text when the whole of it fits the field's limit and its
    // buffer; false when it does not, and then nothing changes.
    bool Append(const unsigned short* text);
    Entry* Current() const { return mEntries && mCurrent < mFieldCount ? &mEntries[mCurrent] : nullptr; }

    static unsigned short* m_currentEntryPtr;

    int mMode = 0;
    Entry* mEntries = nullptr;
    int mFieldCount = 1;
    int mCurrent = 0;
    bool mActive = false;
    bool mScreenLoaded = false;
    char* mCompletion = nullptr;
    InteractorModule::PointerToGridInteractor mGrid;
    InteractorModule::CursorMovementTracker mTracker;
    EVec2 mPointer;
    int mGridX = 0;
    int mGridY = 0;
    int mCursorHandle = 0;
};
