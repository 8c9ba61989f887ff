// The demo house as the benches play it: the demo's content with extra
// grown-up tav kinds, its disc built once with the game's services started on
// it, and the demo town with its household grown to a given size.
#pragma once

#include "game/ETavsApp.h"
#include "game/GameFrame.h"
#include "game/GameLivePresentation.h"
#include "game/GameStartup.h"
#include "tools/disc/DiscWriter.h"
#include "tools/town/TownBuilder.h"
#include "tools/town/TownText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace benchhouse
{

namespace fs = std::filesystem;

inline const char* const kKinds[] = {"tav_ada", "tav_ben", "tav_cleo", "tav_dev",
                                     "tav_eli", "tav_fay", "tav_gus",  "tav_hal"};

constexpr int kDemoKinds = 8;

// Grown-up tav kinds the bench's town adds to the demo's nine: copies of
// the demo's tav_hal under their own names and GUIDs, enough for a
// household of 32.
constexpr int kExtraKinds = 24;
inline std::string ExtraKind(int i)
{
    return "tav_x" + std::to_string(i);
}

// A copy of the demo's content whose object database holds the extra tav
// kinds beside its own; false, saying why, when the demo's tav_hal is not
// where the copy expects it.
inline bool ContentWithExtraKinds(const fs::path& folder, std::string& error)
{
    fs::remove_all(folder);
    fs::copy(TAVS_CONTENT_DIR, folder, fs::copy_options::recursive);
    const fs::path objects = folder / "binaries" / "allobjects.odf.json";
    std::ifstream in(objects);
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const std::size_t start = json.find("    {\"name\": \"tav_hal\"");
    const std::size_t end = start == std::string::npos ? start : json.find("\n    {\"name\"", start);
    const std::string guid = "\"guid\": 241123335";
    if (end == std::string::npos || json.find(guid, start) > end)
    {
        error = "the demo's object database has no tav_hal to copy";
        return false;
    }
    const std::string hal = json.substr(start, end + 1 - start);
    std::string copies;
    for (int i = 0; i < kExtraKinds; ++i)
    {
        std::string copy = hal;
        copy.replace(copy.find("tav_hal"), 7, ExtraKind(i));
        copy.replace(copy.find(guid), guid.size(), "\"guid\": " + std::to_string(241123400 + i));
        copies += copy;
    }
    json.insert(end + 1, copies);
    std::ofstream(objects) << json;
    return true;
}

// The demo disc with the extra tav kinds, built once into a folder of its
// own, with the game's services and every resource manager started on it, as
// the game starts them: the tavs' rigs, animations and body-part models load.
// The game's application object, whose streamer brings the house's
// instances in (the tavs' display instances among them), as in `tavs
// simulate`.
inline ETavsApp* App()
{
    static ETavsApp* app = new ETavsApp;
    return app;
}

inline towntext::DiscGame* Game()
{
    static towntext::DiscGame* game = [] {
        ETavsApp* app = App();
        const fs::path disc = fs::temp_directory_path() / ("tavs-bench-simulation-" + std::to_string(getpid()));
        const fs::path source = disc.string() + "-content";
        // The disc and its content are this run's own: they go when it ends.
        static const struct RemoveAtExit
        {
            fs::path disc, source;
            ~RemoveAtExit()
            {
                std::error_code ignored;
                fs::remove_all(disc, ignored);
                fs::remove_all(source, ignored);
            }
        } removeAtExit{disc, source};
        tavsdisc::Disc content;
        std::string error;
        auto* started = new towntext::DiscGame;
        if (!ContentWithExtraKinds(source, error) || !tavsdisc::ReadContent(source, content, error) ||
            !tavsdisc::WriteDisc(content, disc, error) || !started->Start(disc.string(), error, true))
        {
            delete started;
            return static_cast<towntext::DiscGame*>(nullptr);
        }
        SetStreamingServices(&app->GetGameStreamingServices());
        return started;
    }();
    return game;
}

// One frame of the entered house as `tavs simulate` runs it without
// pictures: live mode's update (the house, the simulator's tick, the
// director, the sprites, the interactors and the cameras), the streaming
// pass, and the cull that sees the tavs (whose poses are then computed).
inline void LiveFrame(EnteredLiveMode& live)
{
    live.Update();
    App()->StreamingFrame();
    GameFrame::See(false);
}

// The kind of the household's `i`th person: the demo's own first, then the
// extra ones.
inline std::string KindOf(int i)
{
    return i < kDemoKinds ? kKinds[i] : ExtraKind(i - kDemoKinds);
}

// The demo town with its household grown to `tavs` persons (at most the
// demo's eight kinds and the extra ones), all in the house.
inline bool DemoTown(int tavs, towntext::Town& town, std::string& error)
{
    std::ifstream in(fs::path(TAVS_CONTENT_DIR) / "towns" / "default.town");
    std::stringstream text;
    text << in.rdbuf();
    if (!towntext::Parse(text.str(), town, error))
        return false;
    if (tavs > kDemoKinds + kExtraKinds)
    {
        error = "the bench's disc has " + std::to_string(kDemoKinds + kExtraKinds) + " tav kinds";
        return false;
    }
    town.families.resize(1);
    town.families[0].persons.clear();
    for (int i = 0; i < tavs; ++i)
    {
        towntext::Person person;
        person.kind = KindOf(i);
        person.placed = true;
        person.x = 5 + (i % 6);
        person.y = 6 + 2 * (i / 6);
        town.families[0].persons.push_back(person);
    }
    // The demo's careers, partners and rewards name persons the household
    // above may not hold; the town builder refuses a grant to nobody.
    const auto absent = [&](const std::string& kind) {
        for (int i = 0; i < tavs; ++i)
            if (kind == KindOf(i))
                return false;
        return true;
    };
    std::erase_if(town.careers, [&](const towntext::Career& career) { return absent(career.kind); });
    std::erase_if(town.rewards, [&](const towntext::LifetimeRewardGrant& grant) { return absent(grant.kind); });
    std::erase_if(town.partners, [&](const auto& pair) { return absent(pair.first) || absent(pair.second); });
    return true;
}

} // namespace benchhouse
