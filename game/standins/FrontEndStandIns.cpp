#include "game/standins/FrontEndStandIns.h"

#include "game/flow/StateMachineFlow.h"
#include "game/flow/TheTavsStateMachine.h"

namespace GameStandIns
{

namespace
{
using Tavs = TheTavsStateMachine;

void Post(int code)
{
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(code));
}
} // namespace

FrontEndStandIn::FrontEndStandIn()
{
    // The game's own music switch is on until the options say otherwise.
    mFlags.insert(Flag::kMusicEnabled);
}

bool FrontEndStandIn::IsCommandPressedOnAny(unsigned int command)
{
    // The start command; an exclusive ask uses the press up.
    if (command != 53 || !startPressed)
        return false;
    startPressed = false;
    return true;
}

unsigned int FrontEndStandIn::AddPictureRef(const char* name, bool)
{
    if (!name || !*name)
        return 0;
    ++mRefs[name];
    for (std::size_t i = 0; i < mPictures.size(); ++i)
        if (mPictures[i] == name)
            return static_cast<unsigned int>(i + 1);
    mPictures.emplace_back(name);
    return static_cast<unsigned int>(mPictures.size());
}

void FrontEndStandIn::ReleasePicture(unsigned int id)
{
    const std::string name = PictureName(id);
    if (!name.empty() && mRefs[name] > 0)
        --mRefs[name];
}

std::string FrontEndStandIn::PictureName(unsigned int id) const
{
    return id != 0 && id <= mPictures.size() ? mPictures[id - 1] : std::string();
}

int FrontEndStandIn::GetPictureRefs(const std::string& name) const
{
    const auto found = mRefs.find(name);
    return found == mRefs.end() ? 0 : found->second;
}

void FrontEndStandIn::DrawQuad(ERC*, unsigned int picture, const EVec2& from, const EVec2& to, const EVec4& colour)
{
    drawn.push_back({PictureName(picture), from, to, colour, false});
}

void FrontEndStandIn::DrawText(ERC*, const char* key, const EVec2& at, float, const EVec4& colour)
{
    drawn.push_back({key ? key : "", at, at, colour, true});
}

void FrontEndStandIn::DrawLegalNoticeLine(ERC* rc, float alpha)
{
    if (alpha <= 0.0f)
        return;
    SetOrthoProjection(rc, true);
    DrawText(rc, "legal_notice", kLegalNoticeAt, kLegalNoticeSize, EVec4(1.0f, 1.0f, 1.0f, alpha));
    SetOrthoProjection(rc, false);
}

void FrontEndStandIn::SetFlag(Flag flag, bool on)
{
    if (on)
        mFlags.insert(flag);
    else
        mFlags.erase(flag);
}

int FrontEndStandIn::GetUIValue(const char* name)
{
    const auto found = uiValues.find(name ? name : "");
    return found == uiValues.end() ? 0 : found->second;
}

void FrontEndStandIn::StartBackground(BackgroundStep step)
{
    backgroundSteps.push_back(step);
    if (step == BackgroundStep::kMAKTargetInit)
        CreateScreen(GetUIValue("MAK_mode") == 5 ? Screen::kCreateAFamily : Screen::kCreateATav);
}

bool FrontEndStandIn::CreateScreen(Screen screen)
{
    if (screen == Screen::kLogo && !logoScreenAvailable)
        return false;
    mScreens.insert(screen);
    // A menu built again after a game would otherwise find its choice of
    // last time not pending: it first tells the flow it shows.
    if (screen == Screen::kMainMenu)
    {
        mMenuLine = 0;
        if (!StateMachineFlow::IsFlowRequestPending())
            Post(Tavs::kCodeMainMenu);
    }
    return true;
}

void FrontEndStandIn::UpdateScreens()
{
    const std::uint32_t pressed = buttonsPressed;
    buttonsPressed = 0;
    if (HasScreen(Screen::kMainMenu) && !StateMachineFlow::IsFlowRequestPending())
    {
        if (pressed & kButtonDown)
            mMenuLine = 1;
        else if (pressed & kButtonUp)
            mMenuLine = 0;
        else if (pressed & kButtonA)
        {
            // The first line continues the saved game when there is one;
            // without one it is the new game, and the second line the other.
            const bool continueLine = (mMenuLine == 0) == saveExists;
            Post(continueLine ? Tavs::kCodeNewGame : Tavs::kCodeGoToGame);
        }
    }
    // The household (or the person) is taken as it stands: the player
    // accepts at once.
    for (const auto& [screen, accept] :
         {std::pair{Screen::kCreateAFamily, acceptHousehold}, std::pair{Screen::kCreateATav, acceptPerson}})
        if (accept && HasScreen(screen) && mOpened.count(screen) && !StateMachineFlow::IsFlowRequestPending())
        {
            SetUIValue("MEM_result", 1);
            mOpened.erase(screen);
            Post(Tavs::kCodeGoToGame);
        }
}

int FrontEndStandIn::GetFamilyInHouse(int house)
{
    const auto found = houses.find(house);
    return found == houses.end() ? 0 : found->second;
}

int FrontEndStandIn::AddNewCharacter(int family, int)
{
    ++families[family];
    return mNextPerson++;
}

int FrontEndStandIn::GetNextUnusedFamily()
{
    int family = 1;
    while (families.count(family))
        ++family;
    return family;
}

} // namespace GameStandIns
