// Builds a neighbourhood described in the town language with the game's own
// classes and saves it through the game's own save, so that the disc's
// default neighbourhood is exactly what the game would save.
#pragma once

#include "tools/town/TownText.h"

#include <string>
#include <vector>

class NghResFile;

namespace towntext
{

// The file a disc's default neighbourhood is kept in, at the disc's root.
constexpr const char* kDefaultNghName = "DEFAULT.NGH";

// With the game's services started on a disc (its object database holding
// the kinds the town names): makes the game layer, builds the town and its
// house (lot files are read from `folder`), and saves the house and the town
// into `file`. The save has room for one house's contents, so a town of more
// houses is refused. The game layer stays for the caller to end.
bool BuildTown(const Town& town, const std::string& folder, NghResFile& file, std::string& error);

// The bytes of a default neighbourhood file holding every record of `file`.
bool PackDefaultNgh(NghResFile& file, std::vector<unsigned char>& out, std::string& error);

// The engine booted as the game boots it, on a disc folder, with the
// resource managers the catalogue reads from, and the game's services
// started on it; Stop undoes it all.
class DiscGame
{
public:
    DiscGame() = default;
    ~DiscGame() { Stop(); }
    DiscGame(const DiscGame&) = delete;
    DiscGame& operator=(const DiscGame&) = delete;

    // `everything`: every engine manager (models, textures, animations...)
    // starts as well, as a game that draws needs them; otherwise only those
    // the objects' data and trees come from.
    bool Start(const std::string& discFolder, std::string& error, bool everything = false);
    void Stop();

private:
    struct Engine;
    Engine* mpEngine = nullptr;
};

// Boots the engine on the disc folder, builds the town of `townFile` and
// writes it into the disc as its default neighbourhood.
bool WriteDefaultNeighborhood(const std::string& townFile, const std::string& discFolder, std::string& error);

} // namespace towntext
