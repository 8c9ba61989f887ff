/*
 * Runs an on-screen keyboard behind a movie. StartUp copies the caller's fields into private
 * entries and turns the object active; from then on the movie's writes arrive in SetVariable,
 * which edits the current entry, and its questions are answered by GetVariable and GetLocalizable.
 * Confirming the last field copies the texts to the caller's buffers and then writes "next" to the
 * caller's router command; backing out of the first field writes "prev" and copies nothing. The
 * current text is also published through a static pointer into the entries, so it has to be reset
 * whenever they are freed.
 */
#include "ui/screens/system/keyboard/K2YTarget.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EVibrate.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/EGlobal.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/host/UIHostStartup.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIQDTarget.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

// Counts the terminator, so an answer carries at most 63 characters; the longest built here is a
// row of 12 key flags.
constexpr int kAnswerBytes = 64;
constexpr int kKeyboardScratchUnits = 8192 / 2;
constexpr int kKeysPerRow = 12;

struct MovieSound
{
    const char* name;
    const char* sound;
};
constexpr MovieSound kSounds[] = {
    {"K2Y_UI_BROWSE_KBD_SAMPLE", "UI_BROWSE_KBD"},
    {"K2Y_UI_BACK_SAMPLE", "UI_BACK"},
    {"K2Y_UI_SELECT_SAMPLE", "UI_SELECT"},
    {"K2Y_UI_OUT_OF_BOUNDS_SAMPLE", "UI_OUT_OF_BOUNDS"},
    {"K2Y_UI_CANCEL_SAMPLE", "UI_CANCEL"},
    {"K2Y_UI_ROLLOVER_SAMPLE", "UI_ROLLOVER"},
    {"K2Y_UI_OPEN_SAMPLE", "UI_OPEN"},
};

// GetVariable reads the keyboard and row digits out of the kb names by position, so a new one has
// to keep the form K2Y_kb, digit, _row, digit.
constexpr const char* kGetNames[] = {
    "K2Y_exists",   "K2Y_name_length", "K2Y_get_max_length", "K2Y_player_num", "K2Y_mode",     "K2Y_kb0_row0",
    "K2Y_kb0_row1", "K2Y_kb0_row2",    "K2Y_kb0_row3",       "K2Y_kb1_row0",   "K2Y_kb1_row1", "K2Y_kb1_row2",
    "K2Y_kb1_row3", "K2Y_kb2_row0",    "K2Y_kb2_row1",       "K2Y_kb2_row2",   "K2Y_kb2_row3",
};
constexpr const char* kLocalizableNames[] = {"K2Y_title", "K2Y_first_name", "K2Y_last_name"};
constexpr const char* kSetNames[] = {"K2Y_rgKey", "K2Y_back",      "K2Y_add",       "K2Y_space",   "K2Y_enter",
                                     "K2Y_exit",  "K2Y_rgOffSetX", "K2Y_rgOffSetY", "K2Y_Rollover"};

// The keys that stand for an action, not a character.
constexpr unsigned short kUntypeable[] = {'_', ' ', '<', '>', '$', '%', 0xA2, '/'};

// A typed space is stored as an underscore, and CommitEntry passes it on that way. The underscore
// is also in kUntypeable, so a key showing it is not reported as typeable; the space has its own
// command.
const unsigned short kSpace[] = {'_', 0};

K2YTarget::Services sKeyboardGameServices;
// Not null at any time: SetServices puts the game's object back when given null, so callers use it
// without a test.
K2YTarget::Services* sKeyboardServices = &sKeyboardGameServices;

int EntryLength(const unsigned short* text)
{
    int n = 0;
    while (text && text[n])
        ++n;
    return n;
}

// The capacity counts the terminator and must be at least 1, since the terminator is written in
// every case. With 20, up to 19 units are copied and the rest is cut; a null source gives an empty
// text.
void EntryCopy(unsigned short* to, const unsigned short* from, int capacity)
{
    int n = 0;
    for (; from && n + 1 < capacity && from[n]; ++n)
        to[n] = from[n];
    to[n] = 0;
}

// The copy comes from new[] and must be released with delete[], unlike the entry texts, which live
// on the Tavs heap. Null stays null.
char* CopyKey(const char* key)
{
    if (!key)
        return nullptr;
    const std::size_t size = std::strlen(key) + 1;
    char* copy = new char[size];
    std::memcpy(copy, key, size);
    return copy;
}

// Each answer is a fresh block on the Tavs heap, handed over to whoever asked. Clearing it first
// and copying at most 63 bytes keeps it terminated even when the text is cut.
char* NewAnswer(const char* text)
{
    char* answer = static_cast<char*>(TavsVurMalloc(kAnswerBytes));
    std::memset(answer, 0, kAnswerBytes);
    const std::size_t length = std::min<std::size_t>(std::strlen(text), kAnswerBytes - 1);
    std::memcpy(answer, text, length);
    return answer;
}

const unsigned short* UIText(const char* key)
{
    return _globals.GetNewUIString(key, true, nullptr).text;
}

} // namespace

const unsigned short K2YTarget::EmptyString[2] = {' ', 0};
// Points into the text of one of mEntries and owns nothing. StartUp, K2Y_enter and K2Y_exit move
// it together with mCurrent.
unsigned short* K2YTarget::m_currentEntryPtr = nullptr;

void K2YTarget::Services::PlaySound(const char* name)
{
    if (UIAUDIO* audio = UIAUDIO::Existing())
        audio->PlaySound(EResourceManager::CalcId(name, true));
}

void K2YTarget::Services::RouterSetVariable(const char* name, const char* value)
{
    if (UIRouter* router = UIHostRouter())
        router->SetVariable(name, value);
}

void K2YTarget::Services::Rumble()
{
    // The options record has no vibration switch yet; the debug option
    // that turns it off by default stands for it.
    if (EVibrate* vibrate = _globals.GetVibrate(); vibrate && !_globals.default_vibration_off)
        vibrate->VibrateMotorOne(0, 1.0f, 0.05f);
}

void K2YTarget::SetServices(Services* services)
{
    sKeyboardServices = services ? services : &sKeyboardGameServices;
}

K2YTarget::Services& K2YTarget::GetServices()
{
    return *sKeyboardServices;
}

// The object answers little until StartUp: mActive is still false here, so the commands installed
// below are ignored and only K2Y_exists gets a real answer.
K2YTarget::K2YTarget() : mGrid(kGridKeys, "k2ySel", nullptr, nullptr), mTracker(-30, 640, -35, 448)
{
    BindCallbacks();
    SetName("K2YTarget");
    UIObjectBaseInit();
    m_currentEntryPtr = nullptr;
    InstallCommandsAndTests();
    mTracker.SetEdgeWidth(kEdgeBand);
}

K2YTarget::~K2YTarget()
{
    // Unloads the screen only if this object loaded it, and copes with a screen manager that is
    // already gone.
    if (mScreenLoaded)
        if (UIScreenManager* screens = UIScreenManager::Existing())
            screens->UnloadUIScreen(kScreen);
    UIObjectBaseClean();
    CleanupEntry();
    CleanupRouterString();
    // Counterpart of the show request in StartUp, under the same stop_reading_DPD test; a handle
    // still at 0 is skipped.
    if (!_globals.stop_reading_DPD && mCursorHandle != 0)
        CURTarget::Instance()->DelVisibilityRef(mCursorHandle, "K2YTarget::~K2YTarget");
}

void K2YTarget::InstallCommandsAndTests()
{
    InstallUpdate(kUpdatePriority);
    for (const char* name : kGetNames)
        InstallGetVariableCommand(name);
    for (const char* name : kLocalizableNames)
        InstallGetLocalizableCommand(name);
    for (const char* name : kSetNames)
        InstallSetVariableCommand(name);
    for (const MovieSound& sound : kSounds)
        InstallAudio(sound.name, EResourceManager::CalcId(sound.sound));
}

// Opens a typing session. Without orders or with a count below 1 it returns before touching
// anything, so a running session goes on; more than kMaxFields orders are cut to the first ten.
// Keys and starting texts are copied, so the orders may die after the call, but the result buffers
// are kept by pointer and must outlive the session.
void K2YTarget::StartUp(const KeyboardWorkOrder* orders, int count, int inputMaximum)
{
    if (count < 1 || !orders)
        return;
    if (count > kMaxFields)
        count = kMaxFields;
    // Has to come before mFieldCount is set: it needs the old count to free the old entries, and
    // then zeroes it.
    CleanupEntry();
    mFieldCount = count;
    mMode = 0;
    mCurrent = 0;
    mEntries = new Entry[static_cast<std::size_t>(count)];
    for (int i = 0; i < count; ++i)
    {
        Entry& entry = mEntries[i];
        // Only the first field follows the caller's limit. The others pass 2, which is not
        // kInputLong, and so get kShortLength, 8 characters.
        entry.maxLength = CalculateMaxLengthFromEnum(i == 0 ? inputMaximum : 2);
        entry.key = CopyKey(orders[i].key);
        entry.text = static_cast<unsigned short*>(TavsVurMalloc(kTextUnits * 2));
        // A starting text of up to 18 units is kept. From 19 on it is replaced whole by
        // EmptyString, a single space, and not cut. A null one counts as length 0 and leaves the
        // field empty.
        const bool fits = EntryLength(orders[i].initial) < kTextUnits - 1;
        EntryCopy(entry.text, fits ? orders[i].initial : EmptyString, kTextUnits);
        entry.result = orders[i].result;
    }
    m_currentEntryPtr = mEntries[0].text;
    // A further StartUp on the same object finds the screen loaded and does not load it again.
    if (!mScreenLoaded)
        if (UIScreenManager* screens = UIScreenManager::Existing())
        {
            screens->LoadUIScreen(kScreen);
            mScreenLoaded = true;
        }
    mActive = true;
    if (!_globals.stop_reading_DPD)
    {
        CURTarget* cursor = CURTarget::Instance();
        cursor->AddVisibilityRef(mCursorHandle, "K2YTarget::ShowCursor");
        cursor->SetCursorState(CURTarget::kCursorPointer);
    }
}

// Keeps its own copy, so the caller's string may go away. Null leaves the earlier name in place;
// CleanupRouterString is the way to clear it.
void K2YTarget::SetRouterCompletionString(const char* name)
{
    if (!name)
        return;
    CleanupRouterString();
    mCompletion = CopyKey(name);
}

void K2YTarget::CleanupRouterString()
{
    delete[] mCompletion;
    mCompletion = nullptr;
}

// Copies every field in one go, and runs only when the last one is confirmed. A field without a
// result buffer is skipped.
void K2YTarget::CommitEntry()
{
    for (int i = 0; mEntries && i < mFieldCount; ++i)
        if (mEntries[i].result)
            EntryCopy(mEntries[i].result, mEntries[i].text, kTextUnits);
}

// Each piece goes back to the allocator it came from: the text to the Tavs heap, the key and the
// array to delete[]. The result buffers are the caller's and stay. With no entries left Current()
// gives null, whatever mCurrent still holds. Calling it twice does no harm.
void K2YTarget::CleanupEntry()
{
    if (mEntries)
    {
        for (int i = 0; i < mFieldCount; ++i)
        {
            TavsVurFreeFunc(mEntries[i].text);
            delete[] mEntries[i].key;
        }
        delete[] mEntries;
        mEntries = nullptr;
    }
    mFieldCount = 0;
    m_currentEntryPtr = nullptr;
}

// Without a completion name nothing happens and the keyboard stays active. mActive drops before
// the router is written, so key commands that arrive while the caller reacts are already ignored.
void K2YTarget::InvokeRouterAcceptCommand()
{
    if (!mCompletion)
        return;
    mActive = false;
    sKeyboardServices->RouterSetVariable(mCompletion, "next");
}

void K2YTarget::InvokeRouterCancelCommand()
{
    if (!mCompletion)
        return;
    mActive = false;
    sKeyboardServices->RouterSetVariable(mCompletion, "prev");
}

const unsigned short* K2YTarget::GetCurrentEntry()
{
    return m_currentEntryPtr ? m_currentEntryPtr : EmptyString;
}

unsigned int K2YTarget::GetCurrentMaxLength() const
{
    const Entry* entry = Current();
    return entry ? entry->maxLength : 0;
}

// Only kInputLong can yield kLongLength, and then only for the language numbers listed. Any other
// value of inputMaximum gives 8 before the language is asked for; kInputLong with language 8 gives
// 8 too, through the default.
unsigned int K2YTarget::CalculateMaxLengthFromEnum(int inputMaximum)
{
    if (inputMaximum != kInputLong)
        return kShortLength;
    switch (_quickdataman.GetCurrentLanguage())
    {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
        return kLongLength;
    default:
        return kShortLength;
    }
}

// Looks up the UI text of each of the 12 keys under a built name: keyboard 1, row 2, key 5 reads
// "k2y_1205". A key counts when its text is exactly one unit long and not in kUntypeable. If only
// keys 0 and 2 qualify the result is 5.
unsigned int K2YTarget::GetKeybits(int keyboard, int row)
{
    unsigned int bits = 0;
    for (int key = kKeysPerRow - 1; key >= 0; --key)
    {
        char name[16];
        Snprintf(name, sizeof name, "k2y_%1d%1d%2.2d", keyboard, row, key);
        const unsigned short* text = UIText(name);
        if (!text || EntryLength(text) != 1)
            continue;
        bool typeable = true;
        for (unsigned short excluded : kUntypeable)
            typeable = typeable && text[0] != excluded;
        if (typeable)
            bits |= 1u << key;
    }
    return bits;
}

bool K2YTarget::Append(const unsigned short* text)
{
    Entry* entry = Current();
    if (!entry || !text)
        return false;
    // Neither past the field's limit nor past its buffer, whatever the text
    // or the limit.
    const int length = EntryLength(entry->text);
    // With a limit of 8 and 7 units typed, one more unit fits; a text of two would make 9 and is
    // refused whole.
    const int added = EntryLength(text);
    if (length + added > static_cast<int>(entry->maxLength) || length + added > kTextUnits - 1)
        return false;
    EntryCopy(entry->text + length, text, kTextUnits - length);
    return true;
}

// Handles the movie's writes, and drops them all while no session is active.
void K2YTarget::SetVariable(const char* name, const char* value)
{
    if (!mActive || !name)
        return;
    Entry* entry = Current();
    if (varcmp(name, "K2Y_back"))
    {
        if (!entry)
            return;
        const int length = EntryLength(entry->text);
        if (length > 0)
        {
            entry->text[length - 1] = 0;
            sKeyboardServices->PlaySound("UI_BACK");
        }
        else
            sKeyboardServices->PlaySound("UI_ERROR");
    }
    else if (varcmp(name, "K2Y_add"))
    {
        // The value is the UI text key of the pressed key, not its character. A refused text makes
        // no sound.
        if (Append(UIText(value)))
            sKeyboardServices->PlaySound("UI_SELECT");
    }
    else if (varcmp(name, "K2Y_space"))
    {
        if (Append(kSpace))
            sKeyboardServices->PlaySound("UI_SELECT");
    }
    else if (varcmp(name, "K2Y_enter"))
    {
        sKeyboardServices->PlaySound("UI_SELECT");
        // With three fields, enter moves on from 0 and 1, and at 2 ends the session. The commit
        // must precede the router write, because the caller reads its buffers in answer to "next".
        if (mCurrent + 1 < mFieldCount)
        {
            ++mCurrent;
            m_currentEntryPtr = mEntries[mCurrent].text;
        }
        else
        {
            CommitEntry();
            InvokeRouterAcceptCommand();
        }
    }
    else if (varcmp(name, "K2Y_exit"))
    {
        // Going back keeps what was typed in the field being left. In the first field exit cancels
        // only in flow states 6 and 8; in any other state it does nothing, without a sound.
        if (mCurrent > 0)
        {
            --mCurrent;
            m_currentEntryPtr = mEntries[mCurrent].text;
            sKeyboardServices->PlaySound("UI_SELECT");
        }
        else if (const int state = StateMachineFlow::GetCurrentState(); state == 6 || state == 8)
        {
            sKeyboardServices->PlaySound("UI_SELECT");
            InvokeRouterCancelCommand();
        }
    }
    else if (varcmp(name, "K2Y_rgKey"))
        mGrid.AddKey(value);
    else if (varcmp(name, "K2Y_rgOffSetX"))
    {
        // The two offsets arrive as separate writes, so each is stored and the pair is passed on
        // with the last known value of the other. Null counts as 0.
        mGridX = value ? std::atoi(value) : 0;
        mGrid.SetOffset(mGridX, mGridY);
    }
    else if (varcmp(name, "K2Y_rgOffSetY"))
    {
        mGridY = value ? std::atoi(value) : 0;
        mGrid.SetOffset(mGridX, mGridY);
    }
    else if (varcmp(name, "K2Y_Rollover"))
        sKeyboardServices->Rumble();
}

char* K2YTarget::GetVariable(const char* name)
{
    if (!name)
        return NewAnswer("");
    // Comes before the active test, so the movie can find out that the keyboard exists before
    // StartUp.
    if (varcmp(name, "K2Y_exists"))
        return NewAnswer("loaded");
    if (!mActive)
        return NewAnswer("");
    char text[kAnswerBytes] = {};
    if (varcmp(name, "K2Y_player_num"))
        return NewAnswer("0");
    if (varcmp(name, "K2Y_name_length"))
    {
        const Entry* entry = Current();
        Snprintf(text, sizeof text, "%d", entry ? EntryLength(entry->text) : 0);
        return NewAnswer(text);
    }
    if (varcmp(name, "K2Y_get_max_length"))
    {
        Snprintf(text, sizeof text, "%u", GetCurrentMaxLength());
        return NewAnswer(text);
    }
    if (std::strncmp(name, "K2Y_kb", 6) == 0)
    {
        const char* row = std::strstr(name, "_row");
        // Digits are read at fixed places: K2Y_kb1_row2 gives keyboard 1 and row 2. Key 0 comes
        // first in the answer, so bits of 5 become "101000000000".
        const int keyboard = name[6] - '0';
        const int number = row ? row[4] - '0' : 0;
        const unsigned int bits = GetKeybits(keyboard, number);
        for (int key = 0; key < kKeysPerRow; ++key)
            text[key] = (bits & (1u << key)) ? '1' : '0';
        return NewAnswer(text);
    }
    if (varcmp(name, "K2Y_mode"))
        return NewAnswer(mMode == 1 ? "4" : mMode == 2 ? "3" : "0");
    return NewAnswer("");
}

// Builds the text in a large scratch block, so that substitution has room to grow it, and returns
// a copy cut to size. The caller gets a Tavs heap block on every path; while inactive that is the
// scratch block itself, holding an empty text.
unsigned short* K2YTarget::GetLocalizable(const char* name)
{
    auto* scratch = static_cast<unsigned short*>(TavsVurMalloc(kKeyboardScratchUnits * 2));
    scratch[0] = 0;
    if (!mActive)
        return scratch;
    if (name && varcmp(name, "K2Y_title"))
    {
        if (const Entry* entry = Current(); entry && entry->key)
            EntryCopy(scratch, _globals.GetNewUIString(entry->key, true, nullptr).c_str(), kKeyboardScratchUnits);
    }
    else if (name && varcmp(name, "K2Y_first_name"))
        EntryCopy(scratch, _globals.GetNewUIString("k2y_first_name", true, nullptr).c_str(), kKeyboardScratchUnits);
    else if (name && varcmp(name, "K2Y_last_name"))
        EntryCopy(scratch, _globals.GetNewUIString("k2y_last_name", true, nullptr).c_str(), kKeyboardScratchUnits);
    UIQDTarget::UIQDSubstitutionStrings(scratch, kKeyboardScratchUnits, nullptr, nullptr);
    // Measured after the substitution, which may have changed the length.
    const int length = EntryLength(scratch);
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(static_cast<unsigned int>(length + 1) * 2));
    std::memcpy(answer, scratch, static_cast<std::size_t>(length + 1) * 2);
    TavsVurFreeFunc(scratch);
    return answer;
}

void K2YTarget::Update()
{
    if (_globals.stop_reading_DPD || !ReadControllerCursorPosition(_pCtrlMan))
        return;
    EVec2 edgePan;
    // The tracker runs before the grid test, which takes the same mPointer. The edge pan is not
    // used here.
    mTracker.Update(EVec2(0.0f, 0.0f), mPointer, edgePan, false, EVec2(GetCursorX(), GetCursorY()));
    mGrid.FindKeyByCursorIntersection(mPointer);
}
