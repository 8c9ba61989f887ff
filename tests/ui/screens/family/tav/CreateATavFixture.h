// The create-a-Tav screen's panels over a view that holds one record and
// notes what is asked of it, a game that notes its requests as lines and a
// trait catalogue of the 48 traits the panel offers.
#pragma once

#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/record/MakTavDescription.h"
#include "simulation/life/wishes/WishesManager.h"
#include "tests/simulation/town/TraitTable.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/tav/CSServices.h"
#include "ui/screens/family/tav/CSView.h"
#include "ui/screens/family/tav/panels/CSLevel2Base.h"
#include "ui/screens/family/tav/panels/CSTraitTable.h"
#include "ui/screens/system/keyboard/K2YTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavtest
{

using Lines = std::vector<std::string>;

// Cuts each 16-bit unit to a char, so just plain ASCII text survives; a null pointer gives an
// empty string.
inline std::string Narrow(const unsigned short* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

// Numbers traits from 0, with Numbers as the way back: Trait(5) is kFirstTrait + 5, which Numbers
// lists as 5.
inline unsigned int Trait(unsigned int n)
{
    return Simulation::kFirstTrait + n;
}

inline std::vector<unsigned int> Numbers(const Simulation::TraitManager& traits)
{
    std::vector<unsigned int> out;
    for (unsigned int kind : traits.GetTraits())
        out.push_back(kind - Simulation::kFirstTrait);
    return out;
}

// Answers the screen's calls on the game without carrying them out. Most requests become lines in
// `log` in the order they come, so a test can compare whole sequences; tutorial and yes/no windows
// go to `windows` instead. The answers it gives are read from the plain fields below, which a test
// can set beforehand.
struct FakeGame : UI::CSServices
{
    void LoadScreen(int id) override { log.push_back("load " + std::to_string(id)); }
    void UnloadScreen(int id) override { log.push_back("unload " + std::to_string(id)); }
    void SetHandlesInput(int id, bool on) override
    {
        input[id] = on;
        log.push_back("input " + std::to_string(id) + (on ? " on" : " off"));
    }
    void SetScreenFocus(int id, bool focus) override
    {
        log.push_back("focus " + std::to_string(id) + (focus ? " on" : " off"));
    }
    // LoadScreen just logs, so a screen counts as unloaded until a test puts its id into `loaded`.
    bool IsScreenUnloaded(int id) override { return !loaded.count(id); }
    bool GetUseButtonFilters() override { return buttonFilters; }
    void SetUseButtonFilters(bool on) override { buttonFilters = on; }
    void AddCursorRef(int& handle, const char* owner) override
    {
        handle = 1;
        log.push_back(std::string("cursor ref ") + owner);
    }
    void DelCursorRef(int& handle, const char* owner) override
    {
        handle = 0;
        log.push_back(std::string("cursor unref ") + owner);
    }
    void SetCursorState(int state) override { log.push_back("cursor state " + std::to_string(state)); }
    bool IsDebugOptionOn(const char* name) override { return options.count(name) != 0; }
    bool IsTutorialPlayed(int tutorial) override { return played.count(tutorial) != 0; }
    void SetTutorialPlayed(int tutorial) override { played.insert(tutorial); }
    void ShowTutorialWindow(const char* key) override { windows.push_back(std::string("tutorial ") + key); }
    void OfferTutorial(int tutorial, const char* key) override
    {
        // insert().second is true for a first insertion, so an offer shows its window once and
        // marks the tutorial played; ShowTutorialWindow adds a window on every call.
        if (played.insert(tutorial).second)
            windows.push_back(std::string("tutorial ") + key);
    }
    bool HasController() override { return controller; }
    // One shared bit is enough: held 0x0404 answers true for the mask 0x0400.
    bool IsButtonHeld(unsigned int mask) override { return (held & mask) != 0; }
    void ShowYesNoWindow(int screen, const char* key, const CBFunctor1<int>& answer) override
    {
        windows.push_back("yes/no " + std::to_string(screen) + " " + key);
        // Kept instead of called, so the test decides when the player answers: pendingAnswer(0) is
        // yes and pendingAnswer(1) is no.
        pendingAnswer = answer;
    }
    void ResetWindows() override { log.push_back("windows reset"); }
    std::unique_ptr<UIObjectBase> MakePauseMenu(const CBFunctor0& onQuit) override
    {
        log.push_back("pause menu");
        // Calling pauseQuit later plays the player leaving the menu.
        pauseQuit = onQuit;
        return std::make_unique<UIObjectBase>();
    }
    std::unique_ptr<K2YTarget> MakeKeyboard() override
    {
        log.push_back("keyboard");
        return std::make_unique<K2YTarget>();
    }
    bool CopyToNeighbor(int id, const MakTavDescription&) override
    {
        log.push_back("copy to neighbour " + std::to_string(id));
        // True just for ids the test put into `neighbours`; the record itself is not copied.
        return neighbours.count(id) != 0;
    }
    void SetTransitionType(int type) override { log.push_back("transition " + std::to_string(type)); }
    void SetFlowRequest(int request) override { log.push_back("flow " + std::to_string(request)); }
    void SetOverrideDialogReturnCode(int code) override { log.push_back("tree answer " + std::to_string(code)); }
    std::u16string GetUIString(const char* key) override
    {
        // Putting the key between angle brackets lets a test see which string was asked for,
        // without any real text.
        const std::string text = std::string("<") + key + ">";
        return std::u16string(text.begin(), text.end());
    }

    Lines log;
    Lines windows;
    std::map<int, bool> input;
    std::set<int> loaded;
    std::set<std::string> options;
    std::set<int> played;
    std::set<int> neighbours;
    bool buttonFilters = true;
    bool controller = true;
    unsigned int held = 0;
    CBFunctor1<int> pendingAnswer;
    CBFunctor0 pauseQuit;
};

// One record of a species, and the requests as lines.
class FakeView : public UI::CSView
{
public:
    explicit FakeView(int species = Character::kAdultFemale) { Reset(species); }

    // Frees the old record, so a pointer taken from GetTavDesc before this call must be fetched
    // again.
    void Reset(int species) { record = std::make_unique<MakTavDescription>(species); }
    // From here GetTavDesc gives null, the names fall back to kUnknown and GetClothSet answers
    // false.
    void Drop() { record.reset(); }

    MakTavDescription* GetTavDesc() const override { return record.get(); }
    int GetState() const override { return state; }
    void SetState(int value) override
    {
        state = value;
        log.push_back("state " + std::to_string(value));
    }
    bool CanHandleInput() const override { return state == kReady; }
    void Update() override {}
    void Draw(ERC*) override {}
    void Randomize() override { log.push_back("randomize"); }
    void SetAgeGroup(int species) override
    {
        log.push_back("age group " + std::to_string(species));
        // The new record carries over nothing from the old one, neither names nor traits nor
        // wishes.
        Reset(species);
    }
    void SetTraits(const Simulation::TraitManager& traits) override
    {
        // Leaves no line in the log; tests can look at the last set sent and at the number of
        // sends.
        sentTraits = traits;
        ++traitSends;
        if (record)
            record->SetTraitManager(traits);
    }
    void SetWishes(const Simulation::WishesManager& wishes) override
    {
        log.push_back("wishes");
        // Copies the life state alone, so other wishes in the record stay as they were.
        if (record)
            record->GetWishesManager().GetLifeState() = wishes.GetLifeState();
    }
    void PlayPersonnalityAnim(Simulation::CommodityKind trait) override
    {
        log.push_back("anim " + std::to_string(trait - Simulation::kFirstTrait));
    }
    void SaveName(int flags) override { log.push_back("save name " + std::to_string(flags)); }
    const unsigned short* GetFirstName() const override { return record ? record->GetFirstName() : kUnknown; }
    const unsigned short* GetLastName() const override { return record ? record->GetLastName() : kUnknown; }

    void SetMorphingRegion(unsigned int chosen) override
    {
        log.push_back("region " + std::to_string(chosen));
        region = chosen;
    }
    void SetMorphingValue(float value) override
    {
        log.push_back("value " + std::to_string(value));
        // Regions of 8 and up share slot 7, which keeps the index inside the array: region 9
        // writes morph[7], though GetMorphingValue(9) answers 0.
        morph[region < 8 ? region : 7] = value;
    }
    float GetMorphingValue(unsigned int of) const override { return of < 8 ? morph[of] : 0.0f; }
    int GetMorphingCount(unsigned int of) const override
    {
        auto found = presets.find(of);
        return found == presets.end() ? 0 : found->second;
    }
    void SetSkinColor(unsigned char colour) override
    {
        log.push_back("skin colour " + std::to_string(colour));
        // The log holds the colour as asked and the field the clamped one: 7 logs 7 and keeps 3.
        skinColour = colour > 3 ? 3 : colour;
    }
    void SetSkinTone(unsigned char tone) override
    {
        log.push_back("skin tone " + std::to_string(tone));
        skinTone = tone;
    }
    unsigned char GetSkinColor() const override { return skinColour; }
    unsigned char GetSkinTone() const override { return skinTone; }
    // Appends to `list` without clearing it, so the caller's earlier entries stay. The dress set
    // and flag are logged but filter nothing. False means there is no record; a body part without
    // an entry in clothSets still gives true and adds nothing.
    bool GetClothSet(int bodyPart, std::vector<Tav::ClothingSetIndexInfo>& list, int dressSet, int flag) const override
    {
        log.push_back("sets of " + std::to_string(bodyPart) + " in " + std::to_string(dressSet) + " flag " +
                      std::to_string(flag));
        if (!record)
            return false;
        if (auto found = clothSets.find(bodyPart); found != clothSets.end())
            list.insert(list.end(), found->second.begin(), found->second.end());
        return true;
    }
    void ChangeClothSet(int part, unsigned int value) override
    {
        log.push_back("change " + std::to_string(part) + " to " + std::to_string(value));
    }
    void UpdateClothing(unsigned int dressSet) override { log.push_back("dress set " + std::to_string(dressSet)); }
    void UpdateCurrentClothing() override { log.push_back("redraw"); }
    void ZoomCamera(int uiFocus, int focusArea) override
    {
        log.push_back("camera " + std::to_string(uiFocus) + " " + std::to_string(focusArea));
    }

    static constexpr unsigned short kUnknown[] = {'?', 0};
    unsigned int region = 7;
    float morph[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f};
    unsigned char skinColour = 0;
    unsigned char skinTone = 0;
    // The presets of each face region.
    std::map<unsigned int, int> presets;
    // What GetClothSet answers by body part.
    std::map<int, std::vector<Tav::ClothingSetIndexInfo>> clothSets;

    std::unique_ptr<MakTavDescription> record;
    int state = kReady;
    mutable Lines log;
    Simulation::TraitManager sentTraits;
    int traitSends = 0;
};

// The 48 offered traits, each with the thumbnail 1000 + its number and
// what `extra` adds to its row (", \"visible\": 8"); with `only`, just those.
inline std::string TraitRows(const std::map<unsigned int, std::string>& extra = {},
                             const std::set<unsigned int>& only = {})
{
    // Builds the rows as JSON objects parted by commas, without enclosing brackets. For trait 5
    // with the extra text of the example above, the row has the icon 1005 followed by visible 8.
    std::string rows;
    for (const UI::stCSTrait& row : UI::CSTraitTable::kTraits)
    {
        const unsigned int n = row.trait - Simulation::kFirstTrait;
        if (!only.empty() && !only.count(n))
            continue;
        const auto found = extra.find(n);
        // Tests the text built so far, not the row's index, since the filter may have skipped the
        // first rows.
        if (!rows.empty())
            rows += ", ";
        rows += R"({"kind": )" + std::to_string(row.trait) + R"(, "icon": )" + std::to_string(1000 + n) +
                (found != extra.end() ? found->second : std::string()) + "}";
    }
    return rows;
}

class TavPanels : public testing::Test
{
protected:
    TavPanels()
    {
        // The services and the view are kept globally and point at members of this fixture, so the
        // destructor clears both before those members die.
        UI::SetCSServices(&game);
        UI::CSLevel2Base::SetView(&view);
        UIDB::UIDBInit();
        // The store outlives a test: every test starts from no family name.
        static constexpr unsigned short kEmpty[] = {0};
        UIDB::UIDBSetString("FamilyName", kEmpty);
        UIDB::UIDBSetInt("MAK_mode", 6);
        UIDB::UIDBSetInt("MAK_neighborID", -1);
    }
    ~TavPanels() override
    {
        UI::CSLevel2Base::SetView(nullptr);
        UI::SetCSServices(nullptr);
    }
    // The movie's calls since the last look.
    Lines Movie()
    {
        // Takes the entries of kind call, then empties the whole record, so entries of other kinds
        // are dropped too.
        Lines calls = host.Calls("call");
        host.calls.clear();
        return calls;
    }
    std::string Read(const char* name) { return movie.Read(name).value_or("<none>"); }
    void Write(const char* name, const char* value) { movie.Write(name, value); }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    FakeGame game;
    FakeView view;
};

} // namespace tavtest

#include "simulation/life/wishes/WishesDatabase.h"
#include "tools/disc/gamedata/WishesWriter.h"
#include "ui/screens/family/tav/CreateATavTarget.h"

namespace tavtest
{

// Three lifetime wishes, kept by event id: 777 (no name of its own), 5074
// and 38410.
inline const char kLifetimeWishes[] = "lifetime 5074 score=100 icon=lw_rock\n"
                                      "lifetime 38410 score=100\n"
                                      "lifetime 777 score=1\n";

// Compiles a wish text to its binary form, opens a database on it and installs that for the
// object's lifetime. The destructor uninstalls it before the members go, so the installed pointer
// does not outlive the database.
class InstalledLifetimeWishes
{
public:
    explicit InstalledLifetimeWishes(const std::string& text = kLifetimeWishes)
    {
        tavsdisc::WishesDesc desc;
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileWishesText(text, desc, error)) << error;
        bytes = tavsdisc::WriteWishes(desc);
        database = std::make_unique<WishesDatabase>(bytes.data(), bytes.size());
        SetWishes(database.get());
    }
    ~InstalledLifetimeWishes() { SetWishes(nullptr); }
    InstalledLifetimeWishes(const InstalledLifetimeWishes&) = delete;
    InstalledLifetimeWishes& operator=(const InstalledLifetimeWishes&) = delete;

    // Declared before the database, so it is destroyed after it and the bytes stay valid for the
    // database's whole life.
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<WishesDatabase> database;
};

// A screen of a mode and layout kind over a view of its own, whose record
// the test reaches through `tav`.
class TavScreen : public testing::Test
{
protected:
    // Installs the services but builds no screen; until a test calls Open, `tav` and `screen` are
    // null.
    TavScreen()
    {
        UI::SetCSServices(&game);
        UIDB::UIDBInit();
        // The store outlives a test: every test starts from no family name.
        static constexpr unsigned short kEmpty[] = {0};
        UIDB::UIDBSetString("FamilyName", kEmpty);
        UIDB::UIDBSetInt("MAK_mode", 6);
        UIDB::UIDBSetInt("MAK_neighborID", -1);
    }
    ~TavScreen() override
    {
        // The screen's destructor still calls the services, to unload its sub-screen for one, so
        // it has to go before they are cleared.
        screen.reset();
        UI::SetCSServices(nullptr);
    }
    void Open(int mode, unsigned int kind, int species = Character::kAdultFemale)
    {
        // The mode is stored first because the screen's constructor acts on it, for example when
        // it decides about the cursor reference.
        UIDB::UIDBSetInt("MAK_mode", mode);
        auto owned = std::make_unique<FakeView>(species);
        // Taken before the move, as the screen owns the view from then on; the pointer is good
        // until the next Open.
        tav = owned.get();
        // The old screen goes before the new one is built: its destructor gives back the button
        // filters, which would otherwise undo what the new constructor set.
        screen.reset();
        screen = std::make_unique<UI::CreateATavTarget>(kind, std::move(owned));
        // Drops the traces of opening, so a test sees what it causes itself. `game.windows` and
        // `game.played` are left as they were.
        host.calls.clear();
        game.log.clear();
    }
    void Write(const char* name, const char* value) { movie.Write(name, value); }
    std::string Read(const char* name) { return movie.Read(name).value_or("<none>"); }
    Lines Movie()
    {
        Lines calls = host.Calls("call");
        host.calls.clear();
        return calls;
    }
    Lines Log()
    {
        Lines lines = std::move(game.log);
        // A moved-from vector has unspecified content, so it is cleared explicitly.
        game.log.clear();
        return lines;
    }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    FakeGame game;
    std::unique_ptr<towntest::TraitTable> dictionary = std::make_unique<towntest::TraitTable>(TraitRows());
    FakeView* tav = nullptr;
    std::unique_ptr<UI::CreateATavTarget> screen;
};

} // namespace tavtest
