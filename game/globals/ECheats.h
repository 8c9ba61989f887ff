// The debug option table: the names, kinds and one-line descriptions of the
// game's development switches, most of them variables of the game-wide
// globals. It writes them with their values to "SYSTEM.CNF" at start-up and
// at the end of a run, applies the command line's switches, and offers each
// option marked for it as an item of the engine's debug cheat menu. The rest
// of the game reads the variables themselves; what reads an option by its
// name asks here (IsDebugOptionOn, GetDebugOptionValue).
#pragma once

#include "engine/console/EDebugMenu.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class EFile;
class EGlobal;

// What a row's variable holds.
enum CheatType : std::int32_t
{
    kCheatTypeNone = 0,
    kCheatTypeLabel = 1, // text, written as it stands, not edited
    kCheatTypeBool = 2,  // on/off byte
    kCheatTypeUInt8 = 3,
    kCheatTypeInt8 = 4,
    kCheatTypeInt8ReadOnly = 5,
    kCheatTypeInt16 = 6,
    kCheatTypeText = 7, // text, written as it stands, not edited
    kCheatTypeFloat = 8,
};

class ECheatDMI;

// One row of the table.
class ECheatLookup
{
public:
    static constexpr int kNameSize = 64;
    // A description this long or longer is taken as none.
    static constexpr std::size_t kMaxDescription = 350;

    ECheatLookup(int id, const char* name, CheatType type, void* variable, const char* description, bool separator,
                 bool menu);
    ~ECheatLookup();
    ECheatLookup(const ECheatLookup&) = delete;
    ECheatLookup& operator=(const ECheatLookup&) = delete;

    int GetId() const { return mId; }
    const char* GetName() const { return mName; }
    std::uint32_t GetHashName() const { return mHashName; }
    const char* GetDescription() const { return mpDescription; }
    CheatType GetType() const { return mType; }
    void* GetVariable() const { return mpVariable; }
    bool AddToMenu() const { return mMenu; }
    bool HasSeparator() const { return mSeparator; }
    ECheatDMI* GetDebugMenuItem() const { return mpMenuItem.get(); }
    // The row owns the item; the one it had before is destroyed.
    void SetDebugMenuItem(ECheatDMI* item);

    // The row's line of "SYSTEM.CNF"; `count` counts the lines since the
    // last empty one and is 0 after a separator.
    void WriteCheat(EFile* file, int& count) const;
    // The line's text without its end: the value part, then the tabs and
    // the comment when there is a description.
    std::string FormatLine() const;

private:
    int mId;
    char mName[kNameSize] = {};
    std::uint32_t mHashName;
    const char* mpDescription;
    CheatType mType;
    void* mpVariable;
    bool mMenu;
    bool mSeparator;
    std::unique_ptr<ECheatDMI> mpMenuItem;
};

// A row's item in the debug cheat menu: its name, its value, and the two
// buttons that toggle or step it.
class ECheatDMI : public EDebugMenuItem
{
public:
    // The menu's value buffer holds at least this many characters.
    static constexpr int kValueSize = 32;

    explicit ECheatDMI(ECheatLookup& row) : mRow(row) {}

    void GetDescription(char* buffer, int size) override;
    void GetValue(char* buffer) override;
    // Decrease (0) and increase (1): on/off rows toggle with either; the
    // integer rows step by 1 and wrap at their range's ends; float rows
    // step by 0.1 without bounds.
    void ButtonPress(EDebugMenuButton button) override;
    // The integer rows only: a step of the amount times 10 (truncated, held
    // to 1 to 10), down for button 0 and up for any other, held to the
    // range rather than wrapped.
    void ButtonPress(EDebugMenuButton button, float amount) override;
    virtual CheatType GetType() const { return mRow.GetType(); }
    virtual void* GetVariable() const { return mRow.GetVariable(); }

private:
    ECheatLookup& mRow;
};

class ECheats
{
public:
    static constexpr int kRowCount = 129;
    static constexpr const char* kFileName = "SYSTEM.CNF";

    ECheats() = default;
    ~ECheats();
    ECheats(const ECheats&) = delete;
    ECheats& operator=(const ECheats&) = delete;

    // Builds the rows over the globals' variables, writes "SYSTEM.CNF",
    // applies the command line and fills the cheat menu.
    void Init(EGlobal& globals);
    // Writes the rows in id order, once the table is built. A file that
    // cannot be made is told once a run, and nothing is written.
    void WriteCheatsFile();
    void EnableCheats();
    void DisableCheats();
    // Destroys every row and its menu item (taken out of the menu first).
    void EmptyLookupList();
    // Writes the file with the values now, then empties the table.
    void Reset();

    // The row of a name; null when none has it.
    ECheatLookup* Find(const char* name) const;
    ECheatLookup* GetRow(int id) const;
    int GetCount() const { return static_cast<int>(mRows.size()); }
    // Rows in the order of their name hashes: the menu's order.
    const std::map<std::uint32_t, std::unique_ptr<ECheatLookup>>& GetRows() const { return mRows; }

private:
    std::map<std::uint32_t, std::unique_ptr<ECheatLookup>> mRows;
    int mNextId = 0;
    bool mWriteFile = false;
};

// The debug options by name, for what reads one through an interface: the
// globals' table when it is built, else the variable its row will show.
// An on/off option's state; false for an option that is not on/off.
bool IsDebugOptionOn(const char* name);
// False when there is no on/off option of that name.
bool SetDebugOption(const char* name, bool on);
// A number option's value (on/off options as 0 or 1); `fallback` for a
// name no number option has.
float GetDebugOptionValue(const char* name, float fallback = 0.0f);
