// What the mood and the moodlets ask of the subsystems above them: the
// selection marker's colour, the tutorials and the options record's memory
// of them, localised texts, the live-mode moodlet list, the relationship
// consistency checks, the clock's hour and the passive influence map. The
// owners install their implementation when a game is set up; each default
// answers as a game without those screens would, and keeps what it was told
// so that a headless run can be checked.
#pragma once

#include <string>
#include <vector>

class Neighbor;
class cXObject;

namespace Simulation
{

class MoodServices
{
public:
    virtual ~MoodServices();

    // The selection marker: its tuning record's first colour and the marker
    // object's colour (red, green, blue).
    virtual void SetGlimmetParmsColor(const float rgb[3]);
    virtual void SetGlimmetColor(const float rgb[3]);
    float glimmetParmsColor[3] = {0, 0, 0};
    float glimmetColor[3] = {0, 0, 0};
    int glimmetColorChanges = 0;

    // Whether the record's person object is the one the player directs.
    virtual bool IsSelectedPerson(const Neighbor* owner);

    // Tutorials: shown once per save. Answers whether it was shown now.
    virtual bool ShowTutorial(int tutorial, const char* textKey);
    // Played, and more than `seconds` game seconds ago.
    virtual bool WasTutorialDisplayedSince(int tutorial, int seconds);
    std::vector<int> shownTutorials;

    // Localised texts.
    virtual unsigned int GetFemaleStringKey(unsigned int key) { return key; }
    virtual const unsigned short* GetString(unsigned int /*key*/) { return nullptr; }

    // The live-mode moodlet list; false when the live-mode screen is not up.
    virtual bool HasLiveModeTarget() { return liveMode; }
    virtual void AddMoodletToLiveMode(unsigned int name, unsigned int shader, int effect, unsigned int hoursLeft,
                                      const unsigned short* text, bool positive);
    virtual void DeleteMoodletFromLiveMode(unsigned int name);
    virtual void UpdateMoodletInLiveMode(unsigned int name, unsigned int hoursLeft);
    bool liveMode = true;
    // The calls the list received, kept only while asked for.
    bool recordLiveMode = false;
    std::vector<std::string> liveModeCalls;

    // While the neighbourhood or the relationships check their consistency
    // no moodlet is added.
    virtual bool IsCheckingRelationshipConsistency() { return false; }

    // The simulator's current hour, 0 to 23.
    virtual int GetCurrentHour() { return 0; }

    // The person's own passive influence on those around it.
    virtual void AddPersonToPassiveInfluenceMap(cXObject* person);
    virtual void RemovePersonFromPassiveInfluenceMap(cXObject* person);
    int personsInPassiveMap = 0;
};

MoodServices& GetMoodServices();
// Null restores the defaults.
void SetMoodServices(MoodServices* services);

} // namespace Simulation
