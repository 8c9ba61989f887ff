// An interactor that records what the manager and the input manager call.
#pragma once

#include "interactors/core/Interactor.h"
#include "tests/support/RecordingInteractorHost.h"

#include <string>
#include <vector>

namespace testsupport
{

// Life-cycle calls go into one list and commands into another, both in order of arrival, so a test
// can compare either as a whole. Frame calls are just counted.
class TestInteractor : public InteractorModule::Interactor
{
public:
    explicit TestInteractor(InteractorModule::InteractorType slot = InteractorModule::kDirectControl) : Interactor(slot)
    {
    }

    void OnCreate() override { calls.push_back("create"); }
    void OnDestroy() override { calls.push_back("destroy"); }
    // Null params are accepted and recorded as client word 0.
    void OnStart(const InteractorParams* params) override
    {
        calls.push_back("start");
        startClient = params ? params->clientData : 0;
    }
    void OnStop() override { calls.push_back("stop"); }
    void Update(float dt) override
    {
        Interactor::Update(dt);
        ++updates;
    }
    void PreDraw(InteractorModule::InteractorVisualizer&) override { ++preDraws; }
    void Draw(InteractorModule::InteractorVisualizer&) override
    {
        ++draws;
        // Taken during the call, so a test sees the flag as it stood while drawing.
        drawFlagSeen = GetDrawFlag();
    }
    // Clearing same makes every callback count as a different one.
    bool SameNotify(Callback* callback) const override { return same ? Interactor::SameNotify(callback) : false; }

    void OnCommandPressed(InteractorModule::InteractorCommand command, float value) override
    {
        events.push_back("P" + std::to_string(command) + "(" + Format(value) + ")");
    }
    // Releases and updates go on to the base class, which keeps the pointer and stick values.
    // Presses and repeats are just recorded.
    void OnCommandReleased(InteractorModule::InteractorCommand command) override
    {
        Interactor::OnCommandReleased(command);
        events.push_back("R" + std::to_string(command));
    }
    void OnCommandUpdate(InteractorModule::InteractorCommand command, float value) override
    {
        Interactor::OnCommandUpdate(command, value);
        events.push_back("U" + std::to_string(command) + "(" + Format(value) + ")");
    }
    // The value is dropped, so a repeat of command 7 reads T7.
    void OnCommandRepeated(InteractorModule::InteractorCommand command, float) override
    {
        events.push_back("T" + std::to_string(command));
    }

    // Two decimals hide float rounding: an update of command 30 with -0.6 is recorded as
    // U30(-0.60).
    static std::string Format(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
        return text;
    }

    std::vector<std::string> calls;
    std::vector<std::string> events;
    unsigned int startClient = 0;
    int updates = 0;
    int preDraws = 0;
    int draws = 0;
    unsigned int drawFlagSeen = 0;
    bool same = true;
};

} // namespace testsupport
