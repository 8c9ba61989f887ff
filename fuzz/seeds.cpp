// Writes valid inputs for every fuzz target, made by the program's own
// writers, into <folder>/<target>/.
#include "foundation/EBoundTreeNode.h"
#include "foundation/EMemoryStream.h"
#include "foundation/LZSSCompressor.h"
#include "simulation/base/BString.h"
#include "simulation/base/ReconBuffer.h"
#include "tools/audio/DspAdpcm.h"
#include "tools/disc/AmbientScoreWriter.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/SoundResourceWriter.h"
#include "tools/movie/MovieWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

bool Save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

void PutBE(Bytes& out, unsigned long long value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

Bytes Packed(const Bytes& input)
{
    Bytes out(input.size() * 9 / 8 + 16);
    int n = LZSSCompressor::Encode(input.data(), static_cast<int>(input.size()), out.data(),
                                   static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

Bytes BigDirectory(char fourth, int width)
{
    Bytes body;
    const char* names[] = {"shell.vur", "shell.const", "menu.vur"};
    for (int i = 0; i < 3; ++i)
    {
        PutBE(body, 0x100u * static_cast<unsigned>(i + 1), width);
        PutBE(body, 40u + static_cast<unsigned>(i), width < 5 ? width : 4);
        for (const char* c = names[i]; *c; ++c)
            body.push_back(static_cast<unsigned char>(*c));
        body.push_back(0);
    }
    for (char c : std::string("L042"))
        body.push_back(static_cast<unsigned char>(c));
    PutBE(body, 0xDEADBEEF, 4);
    Bytes out = {'B', 'I', 'G', static_cast<unsigned char>(fourth), 0, 0, 0, 0};
    PutBE(out, 3, 4);
    PutBE(out, 16 + body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes DataHeader(unsigned version, unsigned extra)
{
    Bytes out;
    PutBE(out, version, 4);
    for (char c : std::string("TEST"))
        out.push_back(static_cast<unsigned char>(c));
    PutBE(out, 0, 4);
    PutBE(out, extra, 4);
    for (unsigned i = 0; i < extra; ++i)
        out.push_back(static_cast<unsigned char>(i));
    PutBE(out, 8, 4);
    PutBE(out, 0x0102030405060708ull, 8);
    return out;
}

Bytes BoundTree()
{
    EBoundTreeNode root, left, right;
    root.m_bound = EBound3({-1, -2, -3}, {4, 5, 6});
    left.m_pParent = &root;
    right.m_pParent = &root;
    root.m_pChildren[0] = &left;
    root.m_pChildren[1] = &right;
    EMemoryWriteStream out;
    out << &root;
    Bytes bytes;
    for (int i = 0; i < out.GetPosition(); ++i)
        bytes.push_back(out[i]);
    return bytes;
}

Bytes SaveRecord(bool compressed)
{
    auto stream = [&](ReconBuffer& buffer) {
        int version = 226;
        buffer.ReconInt(&version);
        short small[3] = {1, -2, 300};
        buffer.Recon16(small, 3);
        BString text("Bella");
        buffer.ReconString(text);
        buffer.ReconMark();
        const unsigned short name[] = {'M', 'o', 'r', 't', 'i', 'm', 'e', 'r', 0};
        BString2 wide(name);
        buffer.ReconString(wide);
        int packed = 1234;
        buffer.ReconCmprInt(&packed, &scheme16);
        int bits = 19;
        buffer.ReconBits(5, &bits);
        bool flag = true;
        buffer.ReconBool(&flag);
        buffer.ReadToNextMark();
        unsigned char bytes[7] = {1, 2, 3, 4, 5, 6, 7};
        buffer.Recon8(bytes, 7);
    };
    ReconBuffer counter(nullptr, 0, ReconBuffer::kCount);
    if (compressed)
        counter.EnableCompression();
    stream(counter);
    Bytes out(static_cast<std::size_t>(counter.GetPosition()) + 8);
    ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
    if (compressed)
        writer.EnableCompression();
    stream(writer);
    out.resize(static_cast<std::size_t>(writer.GetPosition()));
    return out;
}

} // namespace

// A global index of two folders, one in each folder-index form.
Bytes GlobalIndex()
{
    std::vector<std::pair<std::string, Bytes>> folders;
    for (bool headerForm : {false, true})
    {
        tavsdisc::Folder folder{headerForm ? "datasets" : "binaries", {}, headerForm};
        for (unsigned int id : {0x10u, 0x2000u, 0x7FFFFFFFu, 0xFFFFFFF0u})
            folder.resources.push_back(tavsdisc::Resource{id + (headerForm ? 1u : 0u), Bytes(8 + id % 5)});
        tavsdisc::BuiltFolder built;
        std::string error;
        tavsdisc::BuildFolder(folder, built, error);
        folders.emplace_back(folder.name, built.indexBlock);
    }
    Bytes index;
    std::string error;
    tavsdisc::BuildIndexFile(folders, index, error);
    return index;
}

// Each with the byte that picks its reader in front.
std::vector<std::pair<std::string, Bytes>> SoundResources()
{
    auto picked = [](unsigned char reader, const char* folder, const Bytes& payload) {
        Bytes out{reader};
        Bytes data = tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat(folder), payload);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    };
    tavsdisc::SoundEventSource event;
    event.hitLists = {{{1, 2}, {3, 0}}, {}};
    event.soundTrackId = 0;
    tavsaudio::Pcm pcm;
    pcm.samples.assign(100, 500);
    Bytes sample{3};
    Bytes encoded = tavsaudio::Encode(pcm, false);
    sample.insert(sample.end(), encoded.begin(), encoded.end());
    return {{"event", picked(0, "soundevents", tavsdisc::SoundEventPayload(event))},
            {"track", picked(1, "soundtrackdatas", tavsdisc::SoundTrackPayload({1, 2, 3}))},
            {"set", picked(2, "socialanimationsets", tavsdisc::SocialAnimationSetPayload({{9, 100}, {10, 200}}))},
            {"sample", sample}};
}

// A short movie of flat pictures, with or without sound.
Bytes MovieSeed(bool sound)
{
    tavsmovie::MovieSource source;
    source.frameRate = 30.0f;
    source.frames = tavsmovie::SynthesiseLogo(32, 16, 3);
    if (sound)
    {
        source.hasSound = true;
        source.sound.samples.assign(3000, 1200);
    }
    tavsmovie::Bytes movie;
    std::string error;
    tavsmovie::BuildMovie(source, movie, error);
    return movie;
}

// The first frame's picture with its size byte pair in front.
Bytes PictureSeed()
{
    Bytes out{1, 0}; // 32 x 16
    tavsmovie::Bytes jpeg;
    std::string error;
    tavsmovie::EncodeJpeg(tavsmovie::SynthesiseLogo(32, 16, 1)[0], 80, jpeg, error);
    out.insert(out.end(), jpeg.begin(), jpeg.end());
    return out;
}

Bytes AmbientScoreSeed()
{
    tavsdisc::AmbientScoreSource score;
    score.name = "beach";
    score.targetCount = 1;
    score.maxSounds = 2;
    tavsdisc::AmbientSoundSource sound;
    sound.second = {10.0f, 0.0f, 0.0f};
    sound.bytes = {0, 0x14, 2, 5, 3, 22, 6, 0, 0, 0};
    sound.sampleIds = {0x1234, 0x5678};
    score.sounds = {sound, sound};
    return tavsdisc::AmbientScoreData(score);
}

Bytes BSplineSeed(unsigned char reader)
{
    tavsdisc::BSplineVolumeSource volume;
    volume.name = "lattice";
    volume.nx = volume.ny = volume.nz = 3;
    for (int f = 0; f < 2; ++f)
        for (int p = 0; p < 27; ++p)
            volume.points.push_back(
                {0.5f * static_cast<float>(p % 3), static_cast<float>(p / 9), 0.25f * static_cast<float>(f)});
    Bytes out{reader};
    Bytes record = tavsdisc::BSplineVolumeRecord(volume);
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tavs-fuzz-seeds FOLDER\n");
        return 2;
    }
    std::filesystem::path root(argv[1]);
    bool ok = true;
    const Bytes sample = Text("Bella Goth, Mortimer Goth; Kitchen Counter x4; Single Bed x2; "
                              "Bella Goth, Mortimer Goth; Kitchen Counter x4; Single Bed x2;");
    ok &= Save(root / "lzss", "text", Packed(sample));
    ok &= Save(root / "lzss", "zeros", Packed(Bytes(300, 0)));
    ok &= Save(root / "big_directory", "bigf", BigDirectory('F', 4));
    ok &= Save(root / "big_directory", "big3", BigDirectory('3', 3));
    ok &= Save(root / "big_directory", "big8", BigDirectory('8', 8));
    ok &= Save(root / "data_header", "plain", DataHeader(1, 0));
    ok &= Save(root / "data_header", "extra", DataHeader(2, 12));
    ok &= Save(root / "structure_stream", "bound_tree", BoundTree());
    ok &= Save(root / "utf8", "mixed", Text("Caf\xC3\xA9 \xE2\x84\xA2 \xF0\x9F\x98\x80 plain"));
    ok &= Save(root / "scan_text", "line", Text("42 Bella 3.5"));
    ok &= Save(root / "scan_text", "pair", Text("speed = 3"));
    ok &= Save(root / "save_stream", "raw", SaveRecord(false));
    ok &= Save(root / "save_stream", "packed", SaveRecord(true));
    ok &= Save(root / "global_index", "two_folders", GlobalIndex());
    for (const auto& [name, bytes] : SoundResources())
        ok &= Save(root / "sound_resources", name, bytes);
    tavsaudio::Pcm chime;
    std::string error;
    tavsaudio::Synthesise("chime", chime, error);
    ok &= Save(root / "sound_file", "wav", tavsaudio::WriteWav(chime.samples, chime.sampleRate, 1));
    ok &= Save(root / "sound_file", "encoded", tavsaudio::Encode(chime, true));
    ok &= Save(root / "movie_header", "silent", MovieSeed(false));
    ok &= Save(root / "movie_header", "sound", MovieSeed(true));
    ok &= Save(root / "movie_picture", "logo", PictureSeed());
    ok &= Save(root / "ambient_score", "beach", AmbientScoreSeed());
    for (unsigned char reader = 0; reader < 3; ++reader)
        ok &= Save(root / "bspline_volume", "reader" + std::to_string(reader), BSplineSeed(reader));
    if (!ok)
    {
        std::fprintf(stderr, "tavs-fuzz-seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
