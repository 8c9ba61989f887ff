// The record of the person at the controller: the primary neighbour, the
// pie-menu builder and the gameplay camera, with the answers of which
// neighbour records stand for the household and the selected person. The
// simulation asks it only for the selected person; the camera's layer makes
// and drives the rest (presentation/camera/Player.cpp).
#pragma once

#include "foundation/math/EVector.h"

#include <memory>

class ETavsCam;
class FlashPiMenu;
class Neighbor;

class Player
{
public:
    static EVec3 s_interactorColor;

    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Makes what is missing and initialises the camera; the argument is
    // not used.
    void Reset(int);
    const EVec3* GetInteractorColor() const { return &s_interactorColor; }
    // The household of the current family number: the neighbour of its
    // first occupied member slot, stored as the primary neighbour.
    Neighbor* GetPrimaryNeighbor();
    // The town's record of the selected person; null while none is
    // selected or no town is loaded.
    static Neighbor* GetSelectedNeighbor();

    // The builder lives with the user interface, above this layer: the UI
    // tells the players how to get it. Without it a player has none.
    static void SetPieMenuMaker(FlashPiMenu* (*make)());
    FlashPiMenu* GetPieMenu() const { return m_pieMenu; }
    ETavsCam* GetCamera() const { return m_camera.get(); }
    Neighbor* GetStoredPrimaryNeighbor() const { return m_primaryNeighbor; }
    // How many builders and cameras this player has made.
    int GetPieMenusMade() const { return m_pieMenusMade; }
    int GetCamerasMade() const { return m_camerasMade; }

private:
    Neighbor* m_primaryNeighbor = nullptr;
    FlashPiMenu* m_pieMenu = nullptr;
    std::unique_ptr<ETavsCam> m_camera;
    int m_pieMenusMade = 0;
    int m_camerasMade = 0;
};
