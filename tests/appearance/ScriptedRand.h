// The C library's rand() under a test's control. While a ScriptedRand lives,
// every call of rand() in this program (the appearance code's and the
// libraries' below it) answers the given numbers in order; past them it
// answers from the C library's own generator. It counts every number drawn,
// so a test can see how many draws a step took.
#pragma once

#include <cstddef>
#include <vector>

namespace apptest
{

class ScriptedRand
{
public:
    explicit ScriptedRand(std::vector<int> values);
    ~ScriptedRand();
    ScriptedRand(const ScriptedRand&) = delete;
    ScriptedRand& operator=(const ScriptedRand&) = delete;

    // Numbers drawn since it was made, scripted or not.
    int Drawn() const;
    // Starts counting again from 0.
    void ResetCount();
    // Scripted numbers not yet drawn.
    std::size_t Left() const;
};

} // namespace apptest
