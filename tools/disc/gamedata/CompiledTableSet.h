// A compact table image compiled from its text by the disc's own compiler
// and fixed up as the game fixes up one it loads, kept with its table set
// for the tables' life. For the code that reads tables without a disc:
// tests, fuzz seeds and dumps; they link the engine, the disc library does
// not, so this stays in a header.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"

#include <string>

namespace tavsdisc
{

class CompiledTableSet
{
public:
    CompiledTableSet() = default;
    // Compiles at once; Error() says why when that failed.
    explicit CompiledTableSet(const std::string& source) { Compile(source); }
    CompiledTableSet(const CompiledTableSet&) = delete;
    CompiledTableSet& operator=(const CompiledTableSet&) = delete;

    // Replaces whatever was compiled before, also on failure, so the set
    // never answers from a half-made image.
    bool Compile(const std::string& source)
    {
        mError.clear();
        mBytes.clear();
        mImage = EQImage();
        Bytes bytes;
        if (!CompileCompactTables(source, bytes, mError))
            return false;
        // A loaded resource ends with a zero the image does not count.
        bytes.push_back(0);
        EQImage image(bytes.data(), static_cast<unsigned int>(bytes.size() - 1));
        if (!ERQuickdata::FixupExQuickdata(image, bytes.data()).IsValid())
        {
            mError = "the compiled image's fix-up list does not fit its " + std::to_string(image.Size()) + " bytes";
            return false;
        }
        mBytes = std::move(bytes);
        mImage.Set(mBytes.data(), static_cast<unsigned int>(mBytes.size() - 1));
        return true;
    }

    bool IsLoaded() const { return mImage.IsLoaded(); }
    const std::string& Error() const { return mError; }
    EQTableSet& Tables() { return mTables; }
    const EQImage& Image() const { return mImage; }

private:
    Bytes mBytes;
    EQImage mImage;
    EQTableSet mTables{&mImage, ERQuickdata::kCompactHeaderSize};
    std::string mError;
};

} // namespace tavsdisc
