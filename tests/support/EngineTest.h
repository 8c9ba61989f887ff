// The engine booted around one test: a console engine made afresh, the
// start-up registry started (frame allocation group, file system, engine),
// and after the test the registry shut down, the engine destroyed and the
// host layer reset, so that the next test finds what a new process would.
#pragma once

#include "engine/console/ENgcEngine.h"

#include <gtest/gtest.h>

#include <memory>

// Boots and shuts down the engine the way the program does, without the
// disc: tests that need one start the file system on their own folder.
class EngineBoot
{
public:
    // True when the registry started every client.
    bool Start();
    void Stop();
    ENgcEngine* Engine() const { return mEngine.get(); }

private:
    std::unique_ptr<ENgcEngine> mEngine;
};

class EngineTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    EngineBoot mBoot;
};
