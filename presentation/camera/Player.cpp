/*
 * Builds a player's pie menu and camera on the first Reset that can, initialises the same camera
 * again on later ones, and looks up the household member who stands for the player.
 */
#include "presentation/camera/Player.h"

#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

EVec3 Player::s_interactorColor(1.0f, 1.0f, 3.0f);

namespace
{
FlashPiMenu* (*sPieMenuMaker)() = nullptr;
} // namespace

void Player::SetPieMenuMaker(FlashPiMenu* (*make)())
{
    sPieMenuMaker = make;
}

Player::Player() = default;

Player::~Player() = default;

void Player::Reset(int)
{
    // Without a maker no menu is made and the camera is still set up; a later Reset tries again.
    if (!m_pieMenu && sPieMenuMaker)
    {
        m_pieMenu = sPieMenuMaker();
        ++m_pieMenusMade;
    }
    if (!m_camera)
    {
        m_camera = std::make_unique<ETavsCam>();
        ++m_camerasMade;
    }
    m_camera->Init();
}

Neighbor* Player::GetPrimaryNeighbor()
{
    m_primaryNeighbor = nullptr;
    Neighborhood* town = GetNeighborhood();
    Family* family = town ? town->GetFamily(GetCameraServices().GetCurrentFamilyNumber()) : nullptr;
    if (!family)
        return nullptr;
    const int slots = static_cast<int>(NghResFile::s_nNumTavsPerFamily);
    for (int slot = 0; slot < slots; ++slot)
    {
        const FamilyMember* member = family->GetIndexedMember(slot);
        if (!member || member->guid == 0)
            continue;
        // The first filled slot decides: whatever this lookup gives is the result, and later
        // members are not tried.
        m_primaryNeighbor = town->FindNeighborByGUID(member->guid);
        break;
    }
    return m_primaryNeighbor;
}
