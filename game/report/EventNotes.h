// The trace's lines of what happens as it happens, noted each tick: the
// camera director's states, the fires, the service visitors, the weather,
// the windows trees put up, the story's actions, the tavs' looks and
// outfits, the interactions trees queue and the socials autonomy chooses;
// and the moodlets each tav held, for the lines at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class cXPerson;

class EventNotes
{
public:
    // A line whenever the scripted camera's state changes.
    void NoteCamera();
    // A line whenever the number of fires burning changes (with their
    // tiles).
    void NoteFires();
    // A line for each service person a tree called, as it is made.
    void NoteServiceVisitors();
    // The weather's state and step when they change, its lightning,
    // earthquakes and damage ticks as they come.
    void NoteWeather();
    // Each window, heads-up text and notification trees put up, once.
    void ReportWindows();
    // The story actions carried out on the town since the last tick.
    void ReportStory();
    struct PersonNotes;
    // A person of the notes with its name and what the notes keep under
    // that name, found once for all the notes of a tick.
    struct Noted
    {
        cXPerson* person = nullptr;
        std::string name;
        PersonNotes* notes = nullptr;
    };
    // The persons as the notes of this tick take them; the names as
    // PersonName gives them, so a run keeps the names held for the tick.
    // A list is named by one notes object only: its records are this one's.
    void Name(const std::vector<cXPerson*>& persons, std::vector<Noted>& noted);
    // Notes the moodlets each person holds now, for the end.
    void NoteMoodlets(const std::vector<Noted>& persons);
    // A tav's look at the start and on each change, and its outfit changes.
    void NoteLooks(const std::vector<Noted>& persons);
    // Reports each interaction a person starts that a tree queued on it
    // rather than autonomy.
    void NoteQueuedActions(const std::vector<Noted>& persons);
    // Reports each social autonomy chose: actor, target and action.
    void NoteSocialChoices();

    // At the end, per person in the house: every moodlet it had and those
    // it holds, and the routes it walked.
    void ReportMoodlets() const;
    // At the end, per tav: the outfits it wore in turn.
    void ReportLooks() const;

    // Every story action of the run, as the log printed it.
    const std::vector<std::string>& GetStoryLog() const { return mStoryLog; }
    // Tiles of the fires burning at the last frame.
    const std::vector<std::pair<int, int>>& GetFireTiles() const { return mFireTiles; }

private:
    // The weather state and step last reported; -1 before the first.
    int mWeatherState = -1;
    int mWeatherStep = -1;
    bool mRainShown = false;
    int mMidLotWeather = 4;
    std::size_t mWindowsReported = 0;
    int mCameraState = 0;
    // Tiles of the fires burning at the last frame, in the object list's
    // order; a frame that finds the same ones says nothing.
    std::vector<std::pair<int, int>> mFireTiles;
    std::vector<std::pair<int, int>> mFireTilesNow;
    std::vector<int> mServiceVisitors;
    // What a look line is made from, as last seen per person: the words are
    // only written out again once one of these moves (writing them reads
    // the body database for every person on every tick).
    struct LookInputs
    {
        struct Worn
        {
            const void* part = nullptr;
            const char* setName = nullptr;
            int index = -1;
            unsigned char set = 0;
            unsigned char texture = 0;
            bool operator==(const Worn&) const = default;
        };
        int species = -1;
        int skin = -1;
        int tone = -1;
        int hair = -1;
        int eyes = -1;
        float morphs[7] = {};
        unsigned int dress = 0;
        Worn worn[3];
        bool operator==(const LookInputs&) const = default;
    };

public:
    // What the notes keep per person, by name.
    struct PersonNotes
    {
        // Every moodlet it held at some tick of the run.
        std::set<unsigned int> moodletsHeld;
        // The moodlet manager's addition stamp when its moodlets were last
        // noted.
        std::uint64_t moodletsSeen = 0;
        // The look last reported (once one was), what it was made from, and
        // the outfits worn in turn (none before its first look is noted).
        bool lookSeen = false;
        std::string look;
        LookInputs lookInputs;
        std::vector<int> outfitsWorn;
        // The unique id of the interaction it ran at the last tick (0: none).
        unsigned int running = 0;
    };

private:
    std::map<std::string, PersonNotes> mPersonNotes;
    // Every story action of the run, as the log printed it.
    std::vector<std::string> mStoryLog;
};
