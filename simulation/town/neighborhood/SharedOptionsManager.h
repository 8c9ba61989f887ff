// The player's options and feature unlocks as a small text dictionary,
// kept on the save device as "options.ini" beside the saves: written with
// every save, read back when the save cache loads the configuration.
// Only its unlocks are read back; the volumes and the language are written
// for the file's readers.
//
// The file is exactly gFileSize bytes: for each section its name in
// brackets on a line, one "key=value" line per entry and an empty line,
// line feeds only, then zeros to the end.
#pragma once

#include "engine/core/EMemoryCard.h"

#include <map>
#include <string>

class UnlockManager;

// What the options manager reads of the game-wide options record, which the
// game shell owns. Until it installs its own, both volumes read as a fresh
// record holds them.
class SharedOptionsServices
{
public:
    virtual ~SharedOptionsServices();
    virtual signed char GetSFXVolume() { return 100; }
    virtual signed char GetMusicVolume() { return 100; }
};

SharedOptionsServices& GetSharedOptionsServices();
// Null restores the defaults.
void SetSharedOptionsServices(SharedOptionsServices* services);

class SharedOptionsManager
{
public:
    using Section = std::map<std::string, std::string>;
    using Dictionary = std::map<std::string, Section>;

    static constexpr const char* gFileName = "options.ini";
    static constexpr unsigned gFileSize = 1024;
    // The file belongs to no save slot.
    static constexpr std::int32_t gPort = kMemoryCardSlotShared;
    static constexpr const char* gOptionsSection = "Options";

    // The game's instance, made on first use and kept to the program's end.
    static SharedOptionsManager* GetInstance();

    // `unlocks`: the features the dictionary records and restores; null for
    // the game's. The dictionary starts from the running game.
    explicit SharedOptionsManager(UnlockManager* unlocks = nullptr);
    SharedOptionsManager(const SharedOptionsManager&) = delete;
    SharedOptionsManager& operator=(const SharedOptionsManager&) = delete;

    signed char GetSFXVolume() const;
    signed char GetMusicVolume() const;

    // Writes the running game's values over the dictionary's; nothing is
    // removed. The ghost features are recorded unlocked whatever the unlock
    // manager holds, so that the next load unlocks them.
    void UpdateDictionary();
    // The file's text, without its zero padding.
    std::string BuildSavedString() const;
    // Adds the entries of the text, which ends at its first zero byte, at
    // `size` or at gFileSize, whichever comes first.
    void ParseMemoryToDictionary(const char* text, unsigned size);
    // Registers every feature of the unlock section again, unlocked where
    // its value is "true" in any case.
    void UpdateUnlockDictionary();

    // Device results: 1 success, -7 (load) no file, else the device's code.
    int SaveToMemoryCard(MemoryDevice_t device);
    int LoadFromMemoryCard(MemoryDevice_t device);

    const Dictionary& GetDictionary() const { return mDictionary; }
    // The value of an entry; null when absent.
    const std::string* Find(const std::string& section, const std::string& key) const;

    // The reading rules on their own, for readers of the file outside the
    // game: adds what the text holds to `into`.
    static void ParseText(const char* text, unsigned size, Dictionary& into);

    // Lets the save cache save and load the game's dictionary beside the
    // save. Done once at start-up.
    static void InstallSaveCacheHooks();

private:
    UnlockManager& Unlocks() const;

    Dictionary mDictionary;
    UnlockManager* mpUnlocks;
};

SharedOptionsManager* GetSharedOptionsManager();
