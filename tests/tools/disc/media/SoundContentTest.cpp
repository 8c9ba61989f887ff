/*
 * Runs content files through the sound compiler and checks the result, the resource name and the
 * payload. The folder and the file's ending together decide whether a file is encoded or passed
 * through.
 */
#include "tools/disc/media/SoundContent.h"
#include "tools/audio/DspAdpcm.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using tavsdisc::Bytes;

struct Row
{
    const char* folder;
    const char* file;
    std::string source;
    bool ok;
    const char* name; // the resource name after compiling
    bool encoded;     // the payload became a sound
    bool loop;
};

TEST(SoundContent, SoundSourcesAreEncodedAndNamedWithoutTheirEnding)
{
    tavsaudio::Pcm tone;
    tone.samples.assign(300, 1200);
    Bytes wav = tavsaudio::WriteWav(tone.samples, 16000, 1);
    // A .wav in binaries is passed through, while the same bytes in samples are encoded. The
    // ".loop" before the ending sets the loop flag and is dropped from the name. A failed source
    // keeps both its name and its bytes.
    const Row rows[] = {
        {"samples", "chime.synth", "chime\n", true, "chime", true, false},
        {"samples", "bell.loop.wav", std::string(wav.begin(), wav.end()), true, "bell", true, true},
        {"audiostreams", "theme.synth", "music", true, "theme", true, false},
        {"samples", "notes.txt", "text", true, "notes.txt", false, false},
        {"binaries", "tone.wav", std::string(wav.begin(), wav.end()), true, "tone.wav", false, false},
        {"samples", "bad.wav", "RIFF", false, "bad.wav", false, false},
        {"samples", "odd.synth", "trumpet", false, "odd.synth", false, false},
    };
    for (const Row& row : rows)
    {
        Bytes payload(row.source.begin(), row.source.end());
        // The name goes in as the file name and is changed in place only when a sound is made.
        std::string name = row.file;
        std::string error;
        EXPECT_EQ(tavsdisc::CompileSoundContent(row.folder, row.file, payload, name, error), row.ok) << row.file;
        EXPECT_EQ(error.empty(), row.ok) << row.file << ": " << error;
        EXPECT_EQ(name, row.name) << row.file;
        tavsaudio::Header header;
        // Parsing the header tells whether the payload was encoded. It reuses the error string, so
        // the compiler's own error has to be checked before this.
        EXPECT_EQ(tavsaudio::ParseHeader(payload, header, error), row.encoded) << row.file;
        if (row.encoded)
            EXPECT_EQ(header.loop, row.loop) << row.file;
        else
            EXPECT_EQ(payload, Bytes(row.source.begin(), row.source.end())) << row.file << " is left as it was";
    }
}

} // namespace
