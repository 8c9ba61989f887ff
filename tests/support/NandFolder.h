// A fresh temporary folder that stands for the flash for one test, with a
// sibling folder outside it for the hostile cases. The flash layer is
// pointed at it and started.
#pragma once

#include "platform/nand/NAND.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Each object owns one folder tree and the flash layer's settings while it lives, so a test should
// hold one at a time; the path getters only build paths.
class NandFolder
{
public:
    NandFolder()
    {
        // mkdtemp writes the chosen name over the trailing X's, so this has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/tavs-nand-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            ADD_FAILURE() << "cannot make a temporary folder";
        mBase = made ? made : "/nonexistent";
        std::filesystem::create_directories(Flash());
        std::filesystem::create_directories(Outside());
        EXPECT_TRUE(NANDHostSetRoot(Flash().c_str()));
        EXPECT_EQ(NANDInit(), NAND_RESULT_OK);
        NANDHostInjectFault(NANDHostFault::None, 0);
        NANDHostSetCapacity(32768, 6000, 2048, 32);
    }
    ~NandFolder()
    {
        // The fault setting lives outside this object, so it is cleared here to keep it from
        // reaching the next test.
        NANDHostInjectFault(NANDHostFault::None, 0);
        // With an error code remove_all reports failure without throwing, and an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(mBase, ignored);
    }
    NandFolder(const NandFolder&) = delete;
    NandFolder& operator=(const NandFolder&) = delete;

    std::filesystem::path Flash() const { return mBase / "flash"; }
    std::filesystem::path Outside() const { return mBase / "outside"; }
    std::filesystem::path Home() const { return Flash() / "title/00010000/74617673/data"; }

    static std::string ReadHost(const std::filesystem::path& file)
    {
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteHost(const std::filesystem::path& file, const std::string& bytes)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path mBase;
};
