// What the opportunities ask of the game around them: texts, the persons of
// the town and what they know and own of each other, the game's globals and
// tutorials, the screens (the offer dialog, notifications, message windows),
// music, rewards and the giver balloon. The default answers from the
// libraries below where they know (persons, skills, relationships, objects,
// the dialog queue, which answers the offer dialog with its first button,
// accept, on the next tick) and writes the rest down in `log`; the game
// installs its own where it has more.
#pragma once

#include "simulation/person/services/PersonServices.h"

#include <functional>
#include <string>
#include <vector>

class Neighbor;
class cXObject;

namespace Simulation
{
namespace Opportunities
{

class OpportunityServices
{
public:
    virtual ~OpportunityServices();

    // Texts: a text key's text, a named text, a tav's full name and the
    // catalogue name of the live object of a definition GUID.
    virtual std::u16string GetText(unsigned int key);
    virtual std::u16string GetLocText(const char* key);
    virtual std::u16string GetFullName(const Neighbor* tav);
    virtual std::u16string GetObjectName(unsigned int guid);

    // Persons: the selected person's record (null for none), the spawned
    // persons' records, every person the spawner knows, a record by GUID.
    virtual Neighbor* GetSelectedRecord();
    virtual void GetSpawnedPeople(std::vector<Neighbor*>& out);
    virtual void GetAllPeople(std::vector<Neighbor*>& out) { GetSpawnedPeople(out); }
    virtual Neighbor* FindNeighborByGUID(int guid);

    // What a tav is and knows.
    virtual int GetSkillLevel(const Neighbor* tav, int skill);
    virtual int GetCareer(const Neighbor* tav);
    virtual int GetJobLevel(const Neighbor*) { return 0; }
    virtual void GetGrades(const Neighbor*, std::vector<int>&) {}
    virtual void GetCoworkerGUIDs(const Neighbor*, std::vector<int>&) {}
    virtual bool HasRelationship(const Neighbor* a, const Neighbor* b);
    // The long-term state of a's relationship to b, -1 without one; whether
    // that state is friendly or romantic.
    virtual int GetLongTermState(const Neighbor* a, const Neighbor* b, bool& friendlyOrRomantic);
    virtual bool HasLearnableRecipe(const Neighbor*) { return false; }
    virtual bool HasObjectOnHomeLot(const Neighbor*, unsigned int /*guid*/) { return false; }

    // The town.
    virtual bool LiveObjectExists(unsigned int guid);
    virtual bool CatalogHasGuid(unsigned int guid);
    virtual bool HasCommunityLotKind(int) { return false; }
    virtual int GetLogicalLotIDFromPosition(float, float) { return 0; }

    // The game: the globals' debug value "add_opportunity" (0 for none), the
    // shared random numbers, tutorials and the music volume of the options.
    virtual int GetDebugAddOpportunity() { return debugAddOpportunity; }
    virtual unsigned int Random(unsigned int n);
    virtual bool IsTutorialPlayed(int tutorial);
    virtual void ShowTutorial(int tutorial, const char* key);
    virtual int GetMusicVolume() { return 100; }

    // Screens. The offer dialog: false when no in-game screen exists;
    // otherwise the answer comes through `answer` (0 accepts).
    virtual bool SpawnOpportunity(unsigned int icon, const std::u16string& title, const std::u16string& description,
                                  std::function<void(int)> answer);
    virtual void ShowNotification(const std::u16string& text);
    virtual void ShowMessageWindow(const std::u16string& text);
    virtual void SetOverrideDialogReturnCode(int code);

    // Music stings, rewards and the giver balloon, written down.
    virtual void PlayMusic(const char* name, float volume);
    virtual void AssignReward(int type, Neighbor* tav, int amount, int data);
    virtual void SetGiverBalloon(cXObject* person, bool shown);

    int debugAddOpportunity = 0;
    CallLog log;

private:
    // The message window hears the player's answer to the offer.
    void AnswerOffer(int answer);

    std::function<void(int)> mPendingAnswer;
};

OpportunityServices& GetOpportunityServices();
// Null restores the default.
void SetOpportunityServices(OpportunityServices* services);

} // namespace Opportunities
} // namespace Simulation
