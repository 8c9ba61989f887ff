// What the town map and its lot window ask of the running game: the player
// camera and the world it looks at, the weather and lighting the map
// overrides, the stick, the selected Tav's places and trip, the arbiter,
// the message windows and the shell catalogue's prices. The game's answers
// by default; tests put their own in.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"
#include "simulation/base/tree/GameTime.h"

#include <string>
#include <vector>

class cXObject;
class Family;
class LogicalLot;
class Neighbor;
class ObjSelector;

namespace Simulation
{
namespace Careers
{
class Career;
class Job;
} // namespace Careers
namespace Opportunities
{
class OpportunityStatus;
} // namespace Opportunities
} // namespace Simulation

namespace UI
{

using OpportunityStatus = Simulation::Opportunities::OpportunityStatus;

class TownViewServices
{
public:
    using Career = Simulation::Careers::Career;
    using Job = Simulation::Careers::Job;

    struct CameraLimits
    {
        float minZoom = 0.0f;
        float maxZoom = 0.0f;
        float minTilt = 0.0f;
        float maxTilt = 0.0f;
    };
    struct CameraPose
    {
        EVec3 target;
        EVec3 eye;
        float zoom = 0.0f;
        float rotation = 0.0f;
        float tilt = 0.0f;
    };
    struct Workplace
    {
        const Career* career = nullptr;
        const Job* job = nullptr;
    };
    // An active opportunity's target: kind 1 a person, 2 a rabbit hole, 3 a
    // lot id.
    struct OpportunityTarget
    {
        OpportunityStatus* opportunity = nullptr;
        int guid = 0;
        int kind = 0;
    };
    struct Stick
    {
        float horizontal = 0.0f;
        float vertical = 0.0f;
        bool zoomHeld = false;
    };
    // A house shell as the shell catalogue reads its object name.
    struct ShellInfo
    {
        ObjSelector* selector = nullptr;
        int style = 0;
        int model = 0;
        int third = 0;
        int maxUpgrades = 0;
        unsigned int picture = 0;
    };

    virtual ~TownViewServices();

    // The player camera; false (and nothing read) without one.
    virtual bool HasCamera();
    virtual CameraLimits GetCameraLimits();
    virtual void SetCameraLimits(const CameraLimits& limits);
    virtual int GetCameraMode();
    virtual void SetCameraMode(int mode);
    virtual CameraPose GetCameraPose();
    virtual void ForceCameraPosition(const CameraPose& pose);
    virtual float GetZoom();
    // Clamped to the camera's zoom limits.
    virtual void SetZoom(float zoom);
    // 0-1 between the zoom limits.
    virtual float GetActualZoomRatio();
    virtual void UpdateCameraLookAtManually(const EVec3& target);
    // The movie's stage, which the flags' screen positions are given in.
    static constexpr float kMovieStageWidth = 640.0f;
    static constexpr float kMovieStageHeight = 480.0f;
    // The screen position of a world-order point on the movie's stage;
    // false when it does not project.
    virtual bool TransformToScreen(const EVec3& world, EVec2& screen);
    virtual EBound3 GetWorldBounds();

    // What the map overrides while it is up.
    virtual void ForceDisableFog(bool disable);
    virtual int GetFogLevel();
    virtual void SetFogLevel(int level);
    virtual void SetWeatherTimeOverride(bool on, GameTime time);
    virtual void SuspendWeather();
    virtual void ResumeWeather(GameTime now);
    virtual void UseLightingOverride(bool on);
    virtual void SetNormalSpeed();

    // Player 0's stick attachment through the screen's button filter.
    virtual Stick ReadStick(unsigned int buttonFilter);
    virtual float FrameSeconds();

    // The selected Tav; null when none.
    virtual Neighbor* GetSelectedRecord();
    // Where the selected Tav stands, in world order; false without one.
    virtual bool GetTavPosition(EVec3& position);
    // A person object's position by its record; false when it is not
    // spawned.
    virtual bool GetPersonPosition(int guid, EVec3& position, Neighbor*& record);
    // A toddler depends on the Tav, or it holds someone.
    virtual bool IsTavTiedDown();
    virtual void GetWorkplaces(std::vector<Workplace>& out);
    virtual void GetOpportunityTargets(std::vector<OpportunityTarget>& out);
    // The people the Tav likes or dislikes, with their home lot ids.
    virtual void GetFriends(std::vector<std::pair<Neighbor*, int>>& out);
    // The careers the Tav could join, each once.
    virtual void GetAvailableCareers(std::vector<const Career*>& out);
    virtual std::u16string GetCareerName(const Career* career);
    virtual std::u16string GetOpportunityTitle(OpportunityStatus* opportunity);
    virtual std::u16string GetUserName(const Neighbor* record, bool full);
    // The player's selected neighbour's household; null when none.
    virtual Family* GetPlayerFamily(Neighbor*& neighbour);

    // The trip the pie menu starts: vehicle 0 the Tav's own car.
    virtual void PrepareVehicle(short vehicleId);
    virtual void PickUpAndGoto(const EVec3& destination);

    // The arbiter's side.
    virtual bool HasArbiter();
    virtual void EnableTarget(int id, bool on);
    virtual void SetTripResult(bool cancelled, const EVec3* destination);
    virtual EVec3 GetTripDestination();
    virtual void SetOverrideDialogReturnCode(int code);
    virtual void OpenSaveMenu(const CBFunctor0& onClose);
    virtual void CloseSaveMenu();
    virtual bool CanSave();
    virtual void ClearTutorialFilter();
    // Back to the front end's main menu.
    virtual void QuitToFrontEnd();

    // Message windows.
    virtual void ShowYesNoWindow(const std::u16string& text, const CBFunctor1<int>& answer, int caller);
    virtual void SpawnDialog(unsigned int buttons, const std::u16string& body, const std::u16string& button0,
                             const std::u16string& button1, const CBFunctor1<int>& answer, int caller);
    virtual void CleanupCallerScreenWindows(int screen);
    virtual std::u16string GetUIString(const char* key);
    virtual void SetUIDBInt(const char* name, int value);
    virtual void PlaySound(const char* name);
    virtual void SetScreenFocus(int screen, bool focus);
    virtual void LoadScreen(int screen);
    virtual void UnloadScreen(int screen);

    // The lot window's purchase.
    virtual bool IsFreeItems();
    virtual bool HasCurrentHouse();
    // False when the shell's name is not one the catalogue knows.
    virtual bool GetShellInfo(const cXObject* shell, ShellInfo& info);
    virtual int GetHutPrice(ObjSelector* selector, bool furnished, bool withShell);
    virtual int GetHutSize(ObjSelector* selector);
    virtual int GetObjectValue(const cXObject* object);
    virtual std::u16string GetShellDescription(ObjSelector* selector);
    // Moves the household into the lot; false when the town refuses.
    virtual bool MoveIn(Family* family, int lotId);
    // The members a move leaves behind leave the household; their home was
    // sold with it, so they go on as a household of their own out of town.
    virtual void LeaveBehind(Family* family, const std::vector<Neighbor*>& stayers);
    virtual void ResetLotToDefault(LogicalLot* lot, bool furnished);
};

// The shell catalogue lives with build/buy, above this library: build/buy
// installs how the lot window reads a shell object's name. Without it no
// shell is known and the window shows a shell's lot without its recipe.
using ShellInfoReader = bool (*)(const cXObject* shell, TownViewServices::ShellInfo& info);
void SetShellInfoReader(ShellInfoReader reader);

TownViewServices& GetTownViewServices();
// Null restores the game's.
void SetTownViewServices(TownViewServices* services);

} // namespace UI
