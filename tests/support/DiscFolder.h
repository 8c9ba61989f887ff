// A small disc folder built in a fresh temporary directory, with a sibling
// folder outside the disc for the hostile cases.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class DiscFolder
{
public:
    DiscFolder()
    {
        char pattern[] = "/tmp/tavs-dvd-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            ADD_FAILURE() << "cannot make a temporary folder";
        mBase = made ? made : "/nonexistent";
        std::filesystem::create_directories(Disc());
        std::filesystem::create_directories(Outside());
    }
    // A folder another process made and removes (a death test's child uses
    // its parent's disc).
    explicit DiscFolder(std::filesystem::path existing) : mBase(std::move(existing)), mOwned(false) {}
    ~DiscFolder()
    {
        std::error_code ignored;
        if (mOwned)
            std::filesystem::remove_all(mBase, ignored);
    }
    DiscFolder(const DiscFolder&) = delete;
    DiscFolder& operator=(const DiscFolder&) = delete;

    std::filesystem::path Disc() const { return mBase / "disc"; }
    std::filesystem::path Outside() const { return mBase / "outside"; }

    static void Write(const std::filesystem::path& file, const std::string& bytes)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Bytes 0, 1, 2, ... wrapping at 251, so that every offset is checkable.
    static std::string Pattern(std::size_t size)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        return bytes;
    }

    std::filesystem::path Base() const { return mBase; }

private:
    std::filesystem::path mBase;
    bool mOwned = true;
};
