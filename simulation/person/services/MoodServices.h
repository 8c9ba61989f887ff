// What the mood and the moodlets ask of the subsystems above them: the
// selection marker's colour, the tutorials and the options record's memory
// of them, localised texts, the live-mode moodlet list, the relationship
// consistency checks, the clock's hour and the passive influence map. The
// owners install their implementation when a game is set up; each default
// answers as a game without those screens would, and keeps what it was told
// so that a headless run can be checked.
#pragma once

#include <string>
#include <utility>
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

    // The person's own passive influence on those around it: the bad mood
    // any bad moodlet spreads for a moment, and a smelly tav's smell. Each
    // giver takes out only its own.
    virtual void AddPersonToPassiveInfluenceMap(cXObject* person);
    virtual void RemovePersonFromPassiveInfluenceMap(cXObject* person);
    virtual void AddSmellToPassiveInfluenceMap(cXObject* person);
    virtual void RemoveSmellFromPassiveInfluenceMap(cXObject* person);
    int personsInPassiveMap = 0;
    int personsSmelling = 0;

    // A localised text by its key; null when there is none.
    virtual const unsigned short* GetLocalizedString(const char* /*key*/) { return nullptr; }

    // The social managers and the relationships. Until the social side of
    // the game is set up the defaults keep the relationships set here by
    // hand and note what the moodlets asked of them.
    struct Relation
    {
        Neighbor* a = nullptr;
        Neighbor* b = nullptr;
        // The short-term context and what updates added to each of its
        // social commodities.
        int context = 0;
        float commodities[16] = {};
        // Who of the two was betrayed by the other.
        bool aBetrayed = false;
        bool bBetrayed = false;
    };
    virtual Neighbor* FindNeighborByGUID(int guid);
    // The other tav of every relationship of `owner` in which the owner was
    // betrayed.
    virtual void GetBetrayers(const Neighbor* owner, std::vector<Neighbor*>& others);
    // False when the two have no relationship.
    virtual bool GetShortTermContext(const Neighbor* a, const Neighbor* b, int& context);
    virtual void UpdateShortTermContext(Neighbor* a, Neighbor* b, int commodity, float amount);
    virtual bool IsInConversationWith(const Neighbor* tav, const Neighbor* other);
    virtual void AddShortTermDesireToSocializeWith(Neighbor* owner, const Neighbor* other, float desire);
    virtual void RemoveShortTermDesireToSocializeWith(Neighbor* owner, const Neighbor* other);
    virtual void AddTopic(Neighbor* owner, int topic);
    Relation* FindRelation(const Neighbor* a, const Neighbor* b);
    std::vector<Relation> relations;
    // Pairs of tavs talking together.
    std::vector<std::pair<const Neighbor*, const Neighbor*>> conversations;
    std::vector<std::string> socialCalls;
};

MoodServices& GetMoodServices();
// Null restores the defaults.
void SetMoodServices(MoodServices* services);

} // namespace Simulation
