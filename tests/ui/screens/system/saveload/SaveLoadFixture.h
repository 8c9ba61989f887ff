// What the load and save flows meet, in place: a save device whose answers
// the test sets, a dialog screen that notes every dialog and lets the test
// answer it, and frames of a virtual clock that the flows' minimum times
// count, and a clock of their own that the frames move. The trace lists the dialogs in the order they came up.
#pragma once

#include "engine/core/EEngine.h"
#include "game/GameTextServices.h"
#include "game/flow/BG.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/objects/services/UIDialog.h"
#include "tests/support/WideText.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/saveload/MemCardSaveLoad.h"
#include "ui/screens/system/saveload/SaveLoadSupport.h"
#include "ui/screens/system/saveload/SaveSlotDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace saveloadtest
{

// The flows' clock, moved by the frames and by the fake device's writes.
inline double gSeconds = 0.0;
inline double TestClock()
{
    return gSeconds;
}

// The resource loader's reloads as the flows switch them.
inline bool gReloadsOn = true;
inline const SaveLoad::ReloadControl kTestReloads{
    [] { return true; },
    [] { return gReloadsOn; },
    [](bool on) { gReloadsOn = on; },
};

// One slot as the fake device holds it.
struct FakeSlot
{
    bool file = false;
    // A file that the whole check refuses.
    bool broken = false;
};

class FakeDevice : public SaveSlotDevice
{
public:
    int IsCardInSlot(MemoryDevice_t, bool& inSlot) override
    {
        inSlot = present;
        return 1;
    }
    int IsWrongDevice(MemoryDevice_t, bool& wrong) override
    {
        wrong = false;
        return Answer("wrong");
    }
    int IsCardFormatted(MemoryDevice_t, bool& formatted) override
    {
        formatted = true;
        return Answer("formatted");
    }
    int IsCardCorrupted(const MemoryDevicePort_t&, bool& corrupted) override
    {
        corrupted = false;
        return Answer("corrupted");
    }
    int IsCardDamaged(const MemoryDevicePort_t&, bool& damaged) override
    {
        damaged = false;
        return Answer("damaged");
    }
    int HasSavedGame(const MemoryDevicePort_t& port, bool& exists) override
    {
        exists = slots[port.slot].file;
        return Answer("exists");
    }
    int CheckSavedGame(const MemoryDevicePort_t& port, std::string& why) override
    {
        const FakeSlot& slot = slots[port.slot];
        if (!slot.file)
            return MemoryCardCache::kSaveMissing;
        if (slot.broken)
        {
            why = "the section at 40960 fails its CRC (stored 0x1234, computed 0x4321)";
            return MemoryCardCache::kSaveRefused;
        }
        return MemoryCardCache::kSaveGood;
    }
    int HasSpaceForSave(MemoryDevice_t, bool& ok, unsigned* reasons) override
    {
        ok = space;
        if (reasons)
            *reasons = space ? 0 : 2;
        return 1;
    }
    int FormatCard(MemoryDevice_t) override { return 1; }
    int DeleteFile(const MemoryDevicePort_t& port) override
    {
        ++deletes;
        slots[port.slot] = FakeSlot();
        return 1;
    }
    int LoadGame(const MemoryDevicePort_t& port) override
    {
        loads.push_back(port.slot);
        return loadAnswer;
    }
    int SaveGame(const MemoryDevicePort_t& port, bool) override
    {
        saves.push_back(port.slot);
        // The write takes its time on the clock the flow reads.
        gSeconds += saveMilliseconds / 1000.0;
        if (saveAnswer == 1)
            slots[port.slot] = FakeSlot{true, false};
        return saveAnswer;
    }
    int VerifySavedGame(const MemoryDevicePort_t&) override { return 1; }

    // The next check of the name answers -1 (the medium has gone).
    std::string goneAt;
    bool present = true;
    bool space = true;
    int loadAnswer = 1;
    int saveAnswer = 1;
    unsigned saveMilliseconds = 0;
    std::map<int, FakeSlot> slots;
    int deletes = 0;
    std::vector<int> loads;
    std::vector<int> saves;

private:
    int Answer(const char* name)
    {
        if (goneAt != name)
            return 1;
        goneAt.clear();
        return -1;
    }
};

// The generic dialog's part as the flows see it: the dialog that is up, and
// the zero-input call of a dialog without buttons on the frame after it
// came up.
class FakeDialogs : public UIDialogScreen
{
public:
    void SpawnDialog(UIDialog* dialog) override
    {
        if (!dialog || dialog->body.length() == 0)
        {
            trace.push_back("(ignored: no body)");
            return;
        }
        current = dialog;
        std::string line = widetest::Narrow(dialog->body.c_str());
        if (dialog->number_of_selections > 0)
        {
            line += " [";
            for (int i = 0; i < dialog->number_of_selections; ++i)
                line += (i ? "," : "") + widetest::Narrow(dialog->options[i].c_str());
            line += "] " + std::to_string(dialog->preselected);
        }
        else
            zeroInputDue = true;
        trace.push_back(line);
    }
    void HideDialog() override
    {
        current = nullptr;
        zeroInputDue = false;
    }
    void HideDialogCursor(bool) override {}
    bool ServiceG2DShutdown() override { return current != nullptr; }
    bool IsG2DActive() const override { return current != nullptr; }

    void Frame()
    {
        if (zeroInputDue && current)
        {
            zeroInputDue = false;
            current->zeroInputCallback();
        }
    }
    // The dialog goes, then its owner hears the option.
    bool Answer(int choice)
    {
        UIDialog* dialog = current;
        if (!dialog || dialog->number_of_selections == 0)
            return false;
        current = nullptr;
        dialog->selectionCallback(choice);
        return true;
    }
    // The last dialog's text, without its buttons.
    std::string Last() const
    {
        if (trace.empty())
            return "";
        const std::string& line = trace.back();
        return line.substr(0, line.find(" ["));
    }

    UIDialog* current = nullptr;
    bool zeroInputDue = false;
    std::vector<std::string> trace;
};

// Every UI text is its own key, as a language table that names each text
// by its key would give it; the empty key has no text.
class KeyTexts : public GameTextServices
{
public:
    const unsigned short* GetUIString(const char* name) override
    {
        if (!name || !*name)
            return nullptr;
        auto found = mTexts.find(name);
        if (found == mTexts.end())
            found = mTexts.emplace(name, widetest::Wide(name)).first;
        return found->second.data();
    }

private:
    std::map<std::string, std::vector<unsigned short>> mTexts;
};

class FlowFixture : public testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        UIDB::UIDBInit();
        SetGameTextServices(&texts);
        SetSaveSlotDevice(&device);
        SetUIDialogScreen(&dialogs);
        gSeconds = 0.0;
        SaveLoad::SetClock(&TestClock);
        gReloadsOn = true;
        SaveLoad::SetReloadControl(&kTestReloads);
        _bg.End();
        _dt = kFrame;
    }
    void TearDown() override
    {
        SaveLoad::SetClock(nullptr);
        SaveLoad::SetReloadControl(nullptr);
        SetUIDialogScreen(nullptr);
        SetSaveSlotDevice(nullptr);
        SetGameTextServices(nullptr);
        UIDB::UIDBShutdown();
    }
    // One frame: the clock, the dialog's calls, the flow's update.
    template <typename Flow>
    void Frame(Flow& flow)
    {
        gSeconds += 1.0 / 60.0;
        ++frames;
        dialogs.Frame();
        flow.Update();
    }
    // Frames until the flow ends or a dialog with buttons waits; false when
    // neither happened in `limit` frames.
    template <typename Flow>
    bool RunUntilAsked(Flow& flow, int limit = 1000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (flow.GetResult() != 0)
                return true;
            if (dialogs.current && dialogs.current->number_of_selections > 0)
                return true;
            Frame(flow);
        }
        return false;
    }

    KeyTexts texts;
    // The player's answers, one a question, then frames until the flow ends
    // or asks again.
    template <typename Flow>
    void Play(Flow& flow, const std::vector<int>& answers)
    {
        for (int answer : answers)
        {
            ASSERT_TRUE(RunUntilAsked(flow)) << "the flow hangs after " << dialogs.Last();
            ASSERT_TRUE(dialogs.Answer(answer)) << "no question for the answer " << answer;
        }
        RunUntilAsked(flow);
    }

    FakeDevice device;
    FakeDialogs dialogs;
    int frames = 0;
};

} // namespace saveloadtest
