/*
 * Replaces the payload of a "movies" source with a built movie made of synthesised pictures and
 * sound. A file that isn't such a source returns true with nothing changed, so success alone
 * doesn't tell the caller that a movie was made.
 */
#include "tools/disc/media/MovieContent.h"

#include "tools/movie/MovieWriter.h"

namespace tavsdisc
{

bool CompileMovieContent(const std::string& folder, const std::filesystem::path& file, Bytes& payload,
                         std::string& name, std::string& error)
{
    if (folder != "movies" || file.extension() != ".synth")
        return true;
    std::string kind(payload.begin(), payload.end());
    // Text editors often end a file with a newline, which would make the comparison below fail.
    while (!kind.empty() && (kind.back() == '\n' || kind.back() == '\r' || kind.back() == ' '))
        kind.pop_back();
    if (kind != "logo")
    {
        error = file.string() + ": no movie is synthesised as \"" + kind + "\"";
        return false;
    }
    tavsmovie::MovieSource source;
    source.frameRate = 24.0f;
    source.frames = tavsmovie::SynthesiseLogo(320, 224, 36);
    std::string reason;
    // A failed chime is no error here: it only leaves hasSound false, and the build goes on.
    source.hasSound = tavsaudio::Synthesise("chime", source.sound, reason);
    tavsmovie::Bytes movie;
    if (!tavsmovie::BuildMovie(source, movie, reason))
    {
        error = file.string() + ": " + reason;
        return false;
    }
    // The payload and name are replaced only after the build has succeeded, so on failure the
    // caller still has the source text.
    payload.assign(movie.begin(), movie.end());
    name = file.stem().string();
    return true;
}

} // namespace tavsdisc
