// What the screens read from and do to the simulation without knowing it:
// an object kind's catalogue texts and price, what an object sells back
// for, the texts of careers and jobs, the numbers the movies draw a mood
// bar and a quality from, the interface sounds and the loading clock, and
// selling the object the player holds.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "interactors/build/BuildBuyServices.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/objects/services/UIDialog.h"

class BString2;
class InventoryItems;
class Neighbor;
class ObjSelector;
class cXObject;
struct ObjDefinition;

namespace InteractorModule
{
struct FenceData;
} // namespace InteractorModule

namespace Simulation
{
namespace Careers
{
class Career;
class Job;
} // namespace Careers
} // namespace Simulation

// Where the mood bar's super part starts: the live-mode screen answers it
// while it is up; without it the bar keeps its default.
class SuperMoodSource
{
public:
    virtual ~SuperMoodSource() = default;
    virtual float GetSuperMoodStartValue() = 0;
};

// The object tool that holds an object in the player's hand: the object, and
// taking it out of the world.
class ObjectInHand
{
public:
    virtual ~ObjectInHand() = default;
    // Null when nothing is held.
    virtual cXObject* GetPlacementObject() = 0;
    virtual void DestroyObjectInHand(int context) = 0;
    // The cursor back as it was before the grab; whether that went through.
    virtual bool SelectCursorState(bool on) = 0;
};

// The engine's conversion of 16-bit text into UTF-8: at most `length`
// characters (-1: up to the terminator) into `out`, which holds `capacity`
// bytes.
int CUCS2ToUTF8(const unsigned short* text, int length, char* out, int capacity);

class UISimulatorSupport
{
public:
    // The build/buy screen's fire code: three warnings as the lot fills past
    // 0.90 and 0.95, placement refused at 1.0, and a fire asked of the HUD
    // when the lot is kept over 0.95.
    class FireMarshall : public InteractorModule::FireCodeCheck
    {
    public:
        static constexpr float kFirstStage = 0.90f;
        static constexpr float kSecondStage = 0.95f;
        static constexpr float kLimit = 1.0f;
        // What a meter at its limit reads while building past it is allowed.
        static constexpr float kBuildPastReading = 0.97f;

        FireMarshall();

        bool AllowPlacement() override;
        float GetCompositeFireValue() override { return GetObjectFireValue(); }
        void UpdateFireCode() override;
        float GetObjectFireValue();
        void LaunchWarnings();
        void EnforceFireCode();
        void SpawnFirecodeDialog(const char* key);

        bool IsAbove90() const { return mAbove90; }
        bool IsAbove95() const { return mAbove95; }
        bool IsThirdStage() const { return mThirdStage; }
        int GetOverLimitCount() const { return mOverLimitCount; }
        bool IsWarningPending(int warning) const { return warning >= 1 && warning <= 3 && mPending[warning - 1]; }

    private:
        bool mAbove90 = false;
        bool mAbove95 = false;
        bool mThirdStage = false;
        bool mPending[3] = {};
        int mOverLimitCount = 0;
        bool mUnused = false;
        UIDialog mDialog;
    };

    static constexpr float kDefaultSuperMoodStart = 0.8f;
    static constexpr float kPlazaSellBackRate = 0.5f;
    static constexpr int kShopObjectType = 8;
    // An object destroyed by selling it from the hand.
    static constexpr int kSellContext = 2;
    static constexpr const char* kDefaultOffDayTag = "<COLOR_FFFFFFFF>";
    static constexpr int kPlainWallStyle = 1;

    // Nothing when out or the selector is null; an empty text when the kind
    // has no catalogue entry.
    static void get_name(ObjSelector* selector, BString2* out);
    static void get_desc(ObjSelector* selector, BString2* out);
    static const ObjDefinition* get_definition(ObjSelector* selector);
    static int get_price(ObjSelector* selector);

    static bool IsPlazaShopCategory(unsigned short category);
    static bool IsPlazaShopObject(int type, unsigned short category);
    static float GetPlazaSellBackRate() { return kPlazaSellBackRate; }
    static int GetObjectValue(cXObject* object);
    static bool SellObjectInHand();
    // Null when no tav is selected or it has no household.
    static InventoryItems* GetInventoryFromCurrentFamily();
    static void NotifyInventoryOfObjectDeletion(cXObject* object);

    // An object kind's catalogue picture and placement flags live in the
    // display record of one of its definitions: a multi-tile kind's master
    // often has none, and one of its parts carries it. The master first,
    // then the parts in catalogue order; null when none has one.
    static ObjSelector* FindSelectorContainingResData(ObjSelector* selector);
    // That definition's display record; an invalid row when there is none.
    static ObjDefinitionExtension GetResDataFromSelector(ObjSelector* selector);
    // The picture the record names; 0 for none.
    static unsigned int GetObjectIconFromSelector(ObjSelector* selector);
    // The same for the kind of that GUID in the game's object folder; 0
    // when no kind has it.
    static unsigned int GetObjectIconFromGUID(int guid);
    // Closes live mode's interaction menu while the HUD layer is up and the
    // in-game arbiter holds one; whether it did.
    static bool ClearActionMenu();
    // Player 0 leaves whatever tool it holds.
    static void set_interactor_to_null();

    static void play_sound(unsigned int id);
    static void show_loading_clock(bool show);

    static void MakeCareerNameString(const Simulation::Careers::Career& career, BString2& out);
    static void MakeJobNameString(const Simulation::Careers::Job& job, bool partTime, BString2& out);
    static void MakeJobWorkingHoursString(const Simulation::Careers::Job& job, bool partTime, BString2& out);
    static void MakeJobSalaryString(const Simulation::Careers::Job& job, bool partTime, BString2& out);
    // A day without work is coloured by the tag (the default when null).
    static void MakeJobWorkingDaysString(const VECTOR<unsigned char>& days, const char* offTag, BString2* out);
    static void MakeJobWorkingDaysString(const unsigned char* days, int count, const char* offTag, BString2* out);

    // 0.0 to 1.0: the bar up to its super part from the lowest mood to the
    // super-bar start, the super part above.
    static float GetMoodFlashValue(const Neighbor* neighbour);
    static float GetMoodFlashValue(int mood, float superStart);
    static float GetSuperMoodStart();
    static int GetItemQualityFlashValue(int quality);
    // The catalogue record of a wall style: the plain wall's own, one for
    // the whole run, for style 1; else the first fence of the build
    // catalogue with that style, null when it sells none.
    static const InteractorModule::FenceData* GetFenceDataFromWallStyle(int style);

    // Not owned; null takes the default start.
    static void SetSuperMoodSource(SuperMoodSource* source) { s_superMood = source; }
    // Not owned; null while there is no grab tool.
    static void SetObjectInHand(ObjectInHand* hand) { s_hand = hand; }

private:
    static SuperMoodSource* s_superMood;
    static ObjectInHand* s_hand;
};
