// A fresh temporary folder for the files one test writes, removed with it.
// Copies of a test program run side by side: a fixed name in the build
// folder would have them overwrite and read back each other's files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/tavs-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            ADD_FAILURE() << "cannot make a temporary folder";
        mBase = made ? made : "/nonexistent";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mBase, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mBase; }
    std::string File(const std::string& name) const { return (mBase / name).string(); }

private:
    std::filesystem::path mBase;
};
