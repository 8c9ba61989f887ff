// The UI viewer as the game's frame sees it: it reads the controllers for
// the UI, moves its movies on and draws them. The UI core's viewer fills it
// in; until then the game runs with a stand-in that reads and draws nothing.
#pragma once

class ERC;

class GameVurViewer
{
public:
    virtual ~GameVurViewer() = default;

    virtual void NewReadController(int player, bool wait, int filter, bool allControllers)
    {
        (void)player;
        (void)wait;
        (void)filter;
        (void)allControllers;
    }
    virtual void UpdateAll() {}
    virtual void Draw(ERC* rc) { (void)rc; }
    // The controller read of a controller no player has; -1 reads none.
    virtual void SetUnmappedControllerRead(int controller) { (void)controller; }
    // The UI player's button filters.
    virtual void SetUseButtonFilters(bool on) { (void)on; }
    // Calls a function of the UI's movie by name.
    virtual void NewCallFunction(const char* name) { (void)name; }
    // Loads a movie into the UI's first level; with wait, runs it until it
    // says it is ready. False when it never did.
    virtual bool Load(const char* name, bool wait)
    {
        (void)name;
        (void)wait;
        return true;
    }
};

// The viewer the globals answer while the UI core has given none.
GameVurViewer& GetVurViewerStandIn();
