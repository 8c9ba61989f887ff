/*
 * Turns one source file into the bytes of a resource, choosing the compiler by folder and
 * extension together. Each branch parses the text into a description and writes the binary form
 * only if that succeeded.
 */
#include "tools/disc/ContentCompiler.h"

#include "tools/disc/CharacterWriter.h"
#include "tools/disc/FontWriter.h"
#include "tools/disc/ModelWriter.h"

namespace tavsdisc
{

CompileResult CompileContentFile(const std::string& folder, const std::filesystem::path& file, const Bytes& bytes,
                                 std::string& resourceName, Bytes& data, std::string& error)
{
    std::string extension = file.extension().string();
    std::string text(bytes.begin(), bytes.end());
    std::string name = file.stem().string();
    bool ok = false;
    // A known extension in another folder matches no branch and gives kNotSource, with no error
    // text, so the caller can tell it from a failed compile.
    if (folder == "models" && extension == ".model")
    {
        ModelDesc model;
        ok = CompileModelText(text, model, error);
        if (ok)
            data = WriteModel(model);
    }
    else if (folder == "characters" && extension == ".skeleton")
    {
        CharacterDesc character;
        ok = CompileCharacterText(text, character, error);
        if (ok)
            data = WriteCharacter(character);
    }
    else if (folder == "fonts" && extension == ".font")
    {
        FontDesc font;
        // The page images wait for the texture writer; the font names their
        // shaders already.
        std::vector<FontPageImage> pages;
        ok = CompileFontText(text, name, font, pages, error);
        if (ok)
            data = WriteFont(font);
    }
    else
        return CompileResult::kNotSource;
    if (!ok)
        return CompileResult::kFailed;
    // The resource takes the file's name without its extension, and is named only once compiling
    // has succeeded.
    resourceName = name;
    return CompileResult::kCompiled;
}

} // namespace tavsdisc
