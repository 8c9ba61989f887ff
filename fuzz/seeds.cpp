// Writes valid inputs for every fuzz target, made by the program's own
// writers, into <folder>/<target>/.
#include "appearance/record/MakTavDescription.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EMagic.h"
#include "fuzz/FuzzOps.h"
#include "fuzz/HouseRegistry.h"
#include "fuzz/OptionsPreview.h"
#include "fuzz/TownSave.h"
#include "fuzz/WorldTown.h"
#include "game/save/OptionsBlock.h"
#include "platform/gx/GD.h"

#include "engine/formats/graphics/EModelList.h"
#include "engine/formats/graphics/ESubModel.h"
#include "foundation/io/EMemoryStream.h"
#include "foundation/io/LZSSCompressor.h"
#include "foundation/math/EBoundTreeNode.h"
#include "foundation/memory/QZHeap.h"
#include "level/weather/WeatherManager.h"
#include "simulation/base/chunk/IFFResFile2.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/common/c2DArray.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/save/EFilePVNFileManager.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghLayout.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/save/ThumbnailCompresser.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/social/conversation/Conversation.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/HouseholdRecord.h"
#include "simulation/town/neighborhood/SharedOptionsManager.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "tests/simulation/base/chunk/FakeResFile.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/social/RelationshipTables.h"
#include "tests/simulation/social/SocialTables.h"
#include "tests/support/LevelStructure.h"
#include "tests/ui/core/util/XmlDocuments.h"
#include "tools/audio/DspAdpcm.h"
#include "tools/common/CommandLine.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/gamedata/CommodityTuningWriter.h"
#include "tools/disc/gamedata/DemographicTuningWriter.h"
#include "tools/disc/gamedata/LocStringsWriter.h"
#include "tools/disc/gamedata/LotDataWriter.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"
#include "tools/disc/gamedata/PassiveInfluenceWriter.h"
#include "tools/disc/gamedata/QuickdataCompiler.h"
#include "tools/disc/gamedata/SkillsDataWriter.h"
#include "tools/disc/gamedata/TreeAssembler.h"
#include "tools/disc/gamedata/WaypointsWriter.h"
#include "tools/disc/gamedata/WishesWriter.h"
#include "tools/disc/graphics/AnimWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"
#include "tools/disc/graphics/EffectsWriter.h"
#include "tools/disc/graphics/FlashWriter.h"
#include "tools/disc/graphics/FontWriter.h"
#include "tools/disc/graphics/ModelWriter.h"
#include "tools/disc/graphics/MovieAssembler.h"
#include "tools/disc/graphics/ShaderWriter.h"
#include "tools/disc/graphics/TextureWriter.h"
#include "tools/disc/homemenu/HomeMenuWriter.h"
#include "tools/disc/level/HutRecipeWriter.h"
#include "tools/disc/level/LevelCompiler.h"
#include "tools/disc/level/LightingWriter.h"
#include "tools/disc/level/WeatherWriter.h"
#include "tools/disc/media/AmbientScoreWriter.h"
#include "tools/disc/media/SoundResourceWriter.h"
#include "tools/disc/media/TrackAssembler.h"
#include "tools/dump/records/RecordBytes.h"
#include "tools/dump/records/life/CareerDump.h"
#include "tools/dump/records/life/CommodityDump.h"
#include "tools/dump/records/life/MoodletDump.h"
#include "tools/dump/records/life/OpportunityDump.h"
#include "tools/dump/records/life/RewardDump.h"
#include "tools/dump/records/life/TraitDump.h"
#include "tools/dump/records/people/PersonRecordDump.h"
#include "tools/dump/records/people/RelationshipDump.h"
#include "tools/dump/records/people/SpawnerDump.h"
#include "tools/dump/records/town/ThumbnailRecordDump.h"
#include "tools/movie/MovieWriter.h"
#include "ui/core/host/VurGeoLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// The first failure's reason; later ones add nothing a reader needs.
std::string gSaveError;

// Every seed this program writes by itself goes out through this function. It makes the folder,
// writes the bytes and returns true only when the file was written; otherwise it records a reason
// and returns false. Callers mostly gather the result with ok &= Save(...), which unlike && does
// not short-circuit, so one failed seed does not stop the following ones from being tried.
bool Save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    // The error_code form of create_directories reports trouble in this variable instead of
    // throwing. A folder that already exists is not an error, so many seeds can share one target
    // folder and a second run can write into the same tree.
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    // Holds this call's reason only. It is filled by one of the two branches below: by the folder
    // message when the folder cannot be made, or by WriteFile when the write fails.
    std::string error;
    // WriteFile is reached only when the folder is there, and the early return in that branch is
    // the sole way to success. Anything that falls past this chain is a failure with its reason in
    // error.
    if (failed)
        error = "cannot make the folder " + folder.string() + ": " + failed.message();
    else if (tavscli::WriteFile((folder / name).string(), bytes, error))
        return true;
    // An unwritable root makes a long run of calls fail for the same cause. Keeping a reason that
    // is already there means Run prints the first of them, not the last.
    if (gSaveError.empty())
        gSaveError = error;
    return false;
}

// A level of every kind of instance, light and list, three progression
// levels and two masks, in both forms, with operations after the read:
// writes in both forms, lights set up and moved, lights asked, an instance
// destroyed, progression levels walked.
const char* const kLevelSeedText = R"(
skydome sky 0   0 0 0   500
piece ground 2   32 32 0   48 raycast update 9 listb
model rock 5 6 7 update 3
light ambient 0.3 0.3 0.35 1.0
light directional 1 1 1 0.5   0 0 -1
light point 1 0.8 0.6 2.0   30 30 4   10 20 fade
special 1
midlot 80 40 0   0 0 1.5   1 1 1 radius 60 priority 3 type 2
level low0 high0 lowset0 highset0
level low1 - lowset1 -
level low2 high2 - highset2
mask 1 2 9 2
row 110000001
row 011111110
mask 0 0 8 1
row 10101010
)";

// One compile of the level text gives both binary forms, and each is saved twice: once with a
// single leading operation byte and once with the long operation list. A fifth seed carries the
// fixture's bound-tree level. In these seeds the first operation byte says which form follows, 0
// for the file form and 1 for the stream form.
bool LevelSeeds(const std::filesystem::path& folder)
{
    // Receives both forms from the one call to CompileLevelText, so the file and stream seeds
    // describe the same level and differ only in layout.
    tavsdisc::LevelImage image;
    std::string error;
    // Without a compiled image there is nothing to write, so the function leaves here with the
    // compiler's message kept for Run's final report, and the bound-tree seed is not written
    // either.
    if (!tavsdisc::CompileLevelText(kLevelSeedText, image, error))
    {
        gSaveError = "the level seed: " + error;
        return false;
    }
    const Bytes file(image.fileForm.begin(), image.fileForm.end());
    const Bytes stream(image.streamForm.begin(), image.streamForm.end());
    // The list is shared by both forms. Only element 0 depends on the form, so each copy below
    // overwrites that one byte and leaves the rest of the sequence the same. A change to the later
    // operations therefore reaches stream_ops and file_ops alike.
    const std::vector<unsigned char> ops = {1, 5, 3, 5, 4, 40, 70, 5, 5, 1, 1, 0, 0, 1,
                                            5, 6, 1, 2, 2, 0,  3,  2, 0, 0, 1, 6, 2};
    bool ok = Save(folder, "file", fuzzops::Join({0}, file));
    ok &= Save(folder, "stream", fuzzops::Join({1}, stream));
    std::vector<unsigned char> streamOps = ops;
    streamOps[0] = 1;
    ok &= Save(folder, "stream_ops", fuzzops::Join(streamOps, stream));
    std::vector<unsigned char> fileOps = ops;
    fileOps[0] = 0;
    ok &= Save(folder, "file_ops", fuzzops::Join(fileOps, file));
    // The oldest version's bound tree, which only the stream form holds.
    ok &= Save(folder, "bound_tree", fuzzops::Join({1, 0, 0, 1}, levelfixture::BoundTreeLevel()));
    return ok;
}

// Copies the characters as raw bytes, without a terminator. The length comes from the string
// object, so zeros inside it would survive, but a literal passed as const char* has already been
// cut at its first zero when the string was made. Bytes above 127, as in the UTF-8 seed, keep
// their value.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Appends the low width bytes of value, highest first. PutBE(out, 0x100, 3) shifts by 16, 8 and 0
// and appends 00 01 00. Higher bytes that do not fit the width are dropped silently. Width may be
// 1 to 8: value is 64 bits wide, so the largest shift is 56, and a ninth byte would shift by the
// full width of the type, which is undefined.
void PutBE(Bytes& out, unsigned long long value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Compresses the input with the program's own encoder. The output buffer gets nine eighths of the
// input plus 16 bytes, so data that does not shrink still has room: 300 input bytes give 300 * 9 /
// 8 + 16 = 353.
Bytes Packed(const Bytes& input)
{
    Bytes out(input.size() * 9 / 8 + 16);
    int n =
        LZSSCompressor::Encode(input.data(), static_cast<int>(input.size()), out.data(), static_cast<int>(out.size()));
    // The encoder's result is an int. Testing it before the cast matters, because a negative value
    // turned into size_t would ask for an enormous vector; a result of zero or less gives an empty
    // seed instead.
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

// Builds a directory of three entries behind a 16-byte header. The fourth magic letter and the
// width of the entry fields change together in the callers: F with 4 bytes, 3 with 3 and 8 with 8.
// With width 4 the body is 24 bytes of fields, 31 of names with their zeros and 8 of trailer, 63
// in all, so the header's last field says 79.
Bytes BigDirectory(char fourth, int width)
{
    // Built before the header, because the header's last field needs the finished body's length.
    // The header is made afterwards and the body appended to it.
    Bytes body;
    const char* names[] = {"shell.vur", "shell.const", "menu.vur"};
    for (int i = 0; i < 3; ++i)
    {
        // The first field takes the full width, and its values step by 0x100: 0x100, 0x200, 0x300.
        // In the 8-byte form it is the only field of that size, as the next one stops at four
        // bytes.
        PutBE(body, 0x100u * static_cast<unsigned>(i + 1), width);
        // The second field follows the width up to 4 and stays at 4 beyond it. An entry therefore
        // starts with 3 + 3, 4 + 4 or 8 + 4 bytes in the three forms that Run asks for.
        PutBE(body, 40u + static_cast<unsigned>(i), width < 5 ? width : 4);
        for (const char* c = names[i]; *c; ++c)
            body.push_back(static_cast<unsigned char>(*c));
        // The copying loop stops at the name's terminator without storing it. It has to be added
        // by hand, since the names differ in length and nothing else marks where one ends and the
        // next entry begins.
        body.push_back(0);
    }
    // These four characters and the value after them follow the last entry. They are part of body,
    // so the size in the header counts them too.
    for (char c : std::string("L042"))
        body.push_back(static_cast<unsigned char>(c));
    PutBE(body, 0xDEADBEEF, 4);
    // Eight bytes here and two 4-byte numbers below make up the 16 that the size calculation adds
    // to the body. Bytes 4 to 7 stay zero. The entry count of 3 must be changed together with the
    // name list above.
    Bytes out = {'B', 'I', 'G', static_cast<unsigned char>(fourth), 0, 0, 0, 0};
    PutBE(out, 3, 4);
    PutBE(out, 16 + body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Lays out a resource header by hand, big-endian: version, four letters, a zero word, the number
// of extra bytes, those bytes, then a length of 8 and eight bytes of data. With no extra bytes the
// seed is 28 bytes long, with 12 of them it is 40.
Bytes DataHeader(unsigned version, unsigned extra)
{
    Bytes out;
    PutBE(out, version, 4);
    for (char c : std::string("TEST"))
        out.push_back(static_cast<unsigned char>(c));
    PutBE(out, 0, 4);
    PutBE(out, extra, 4);
    // The extra bytes count up from 0, so a reader that loses its place shows up as shifted
    // values. Their number must equal the field just written; both come from the same parameter.
    for (unsigned i = 0; i < extra; ++i)
        out.push_back(static_cast<unsigned char>(i));
    // The length of what follows: the next call appends exactly eight bytes. Changing one of these
    // two calls without the other would make the header disagree with its data.
    PutBE(out, 8, 4);
    PutBE(out, 0x0102030405060708ull, 8);
    return out;
}

// Writes a root with two children through the engine's own tree operator. The links are set in
// both directions before the write, children to parent and parent to children. The three nodes are
// locals, so their pointers are good only until this function returns, and the bytes are copied
// out before that.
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
    // The stream is read back by index up to its write position, which turns its contents into an
    // ordinary vector that owns its bytes.
    for (int i = 0; i < out.GetPosition(); ++i)
        bytes.push_back(out[i]);
    return bytes;
}

// Runs one list of record calls over two buffers: first one that only counts, to learn the size,
// then one that writes. Both passes must make the same calls in the same order and with the same
// compression setting, otherwise the storage reserved from the first pass would not fit the
// second.
Bytes SaveRecord(bool compressed)
{
    // One call for each kind of value: whole numbers, a 16-bit array, narrow and wide strings, a
    // mark, a compressed int, a bit field, a bool and raw bytes. The values are made anew inside
    // the lambda because the buffer takes them by pointer or reference, so each pass starts from
    // the same data.
    auto stream = [&](ReconBuffer& buffer) {
        int version = 226;
        buffer.ReconInt(&version);
        short small[3] = {1, -2, 300};
        buffer.Recon16(small, 3);
        BString text("Avery");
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
    // Counting needs no storage, hence the null pointer and size 0. Only the position it reaches
    // is used.
    ReconBuffer counter(nullptr, 0, ReconBuffer::kCount);
    if (compressed)
        counter.EnableCompression();
    stream(counter);
    // Eight bytes more than counted are reserved as slack for the writing pass. They do not reach
    // the seed, because the vector is cut to the writer's own position at the end.
    Bytes out(static_cast<std::size_t>(counter.GetPosition()) + 8);
    ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
    // Must mirror the choice made for the counter. Compression changes how many bytes the same
    // calls take, so a count made in the other mode would size the buffer for different data.
    if (compressed)
        writer.EnableCompression();
    stream(writer);
    out.resize(static_cast<std::size_t>(writer.GetPosition()));
    return out;
}

// Chunk files written by the chunk-file code itself, into the target's seed
// folder through the engine's file layer: one empty, one with free space
// and a saved directory, and the same without its directory (walked).
bool ChunkFiles(const std::filesystem::path& folder)
{
    // The folder has to be made here, not left to Save: the chunk files are created by the
    // engine's file layer, and Save comes into play only for the last seed.
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    // SetRoot is tried only when the folder is there. It takes effect before the manager below is
    // used, so the bare names given to Create and Open land in this folder.
    if (failed || !EFilePVNFileManager::SetRoot(folder.c_str()))
    {
        if (gSaveError.empty())
            gSaveError = "cannot use the folder " + folder.string();
        return false;
    }
    EFilePVNFileManager manager;
    // The file manager is a process-wide setting. The one in place is remembered and put back
    // further down, because the local manager dies with this function and later seeds must not
    // find a pointer to it.
    PVNFileManager* previous = SetPVNFileManager(&manager);
    bool ok = true;
    {
        // The enclosing block ends the life of both files before the previous manager returns, so
        // whatever their destructors still do happens while the local manager is installed. Moving
        // the files out of the block would change that order.
        IFFResFile2 empty;
        // Create answers 0 on success, as do Open and Close below, hence the comparisons. This
        // file is only created and gets no records.
        ok &= empty.Create(StackString<1024>("empty.iff")) == 0;
        IFFResFile2 file;
        const StackString<1024> name("saved_map.iff");
        // Opening depends on the file being there, so Open is attempted only after Create has
        // succeeded.
        ok &= file.Create(name) == 0 && file.Open(name) == 0;
        const unsigned int types[] = {MakeMagic("OBJD"), MakeMagic("STR#"), MakeMagic("BHAV")};
        // The remainder picks the type, so the six records spread over three types: ids 1 and 4
        // are STR#, ids 2 and 5 BHAV. Sizes grow with the id from 24 to 144 bytes, and each record
        // is filled with its own id, which makes it easy to recognise in a dump.
        for (short id = 1; id <= 6; ++id)
        {
            // The allocation and the fill below both use 24 * id. They must stay equal, since
            // memset would otherwise run past the block or leave part of it unset.
            Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), 24 * id);
            std::memset(handle->data, id, static_cast<std::size_t>(24 * id));
            StackString<64> resource("resource ");
            resource.appendNum(id);
            file.Add(handle, static_cast<int>(types[id % 3]), id, resource, id == 4);
            file.Write(handle);
        }
        file.Remove(file.GetByID(static_cast<int>(types[2]), 3, nullptr));
        // Closing comes before the file is read back below through an ordinary stream, so that
        // stream sees the finished file and not one still being written.
        ok &= file.Close() == 0;
    }
    SetPVNFileManager(previous);
    // From here on the file is plain bytes read by its full path; the engine's file layer is no
    // longer involved.
    std::ifstream in(folder / "saved_map.iff", std::ios::binary);
    Bytes walked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The patch below touches bytes 60 to 63, so a file of fewer than 64 bytes has to be turned
    // away first.
    if (walked.size() < 64)
        return false;
    // Only the copy in memory is changed, by clearing four bytes at offset 60. The file
    // saved_map.iff stays as written, and the cleared copy becomes the separate seed walked.iff.
    std::fill(walked.begin() + 60, walked.begin() + 64, 0);
    // The walked copy is derived from the other file, so it is saved only when the earlier steps
    // all succeeded.
    return ok && Save(folder, "walked.iff", walked);
}

// The stateful targets take a sequence of operations before their data:
// each data seed becomes one without operations and one with `ops`.
bool Stateful(const std::filesystem::path& folder, const std::vector<std::uint8_t>& ops)
{
    // Works on whatever regular files the folder holds at the time of the call, so the plain data
    // seeds must have been saved there before. Each call wraps the files again, which is why a
    // folder is passed here once in a run.
    bool ok = true;
    // The paths are collected before anything is written. The loop further down replaces these
    // files and adds new ones beside them, and a directory walk still in progress might or might
    // not report the additions.
    std::vector<std::filesystem::path> files;
    std::error_code failed;
    // Both the opening of the directory and each step report errors through failed instead of
    // throwing. The loop stops at the first error, and the check after it tells that case from a
    // normal end.
    for (std::filesystem::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (failed)
    {
        if (gSaveError.empty())
            gSaveError = "cannot list the folder " + folder.string() + ": " + failed.message();
        return false;
    }
    // For a file named trees this leaves two: trees, now wrapped with an empty operation list, and
    // trees.ops, the same data behind the given operations. The original bytes are held in memory
    // by then, so overwriting the first file loses nothing.
    for (const std::filesystem::path& path : files)
    {
        std::ifstream in(path, std::ios::binary);
        Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The stream is closed before Save opens the same path for writing. Leaving it to the
        // destructor would keep the file open during the overwrite, which some systems refuse.
        in.close();
        ok &= Save(folder, path.filename().string(), fuzzops::Join({}, data));
        ok &= Save(folder, path.filename().string() + ".ops", fuzzops::Join(ops, data));
    }
    return ok;
}

} // namespace

// A queued interaction with every saved field set, after the version byte
// the interaction target reads (0: the older form with its own join flag).
Bytes InteractionRecord(unsigned char versionIndex, int version)
{
    // The two pointers are null because only the saved fields matter here; nothing in this
    // function runs the interaction.
    Interaction interaction(nullptr, nullptr, 3, 100);
    const short args[4] = {1, -2, 0x1234, 4};
    interaction.SetStackVars(args);
    interaction.SetUniqueID();
    interaction.SetJoin(true);
    interaction.SetHidden(true);
    // DoStream is given the real version number, while the byte put in front afterwards is an
    // index that the target turns into a version. Callers must keep the pair in step, as in 0 with
    // 115 and 2 with 226.
    Bytes bytes = records::CountAndWrite([&](ReconBuffer* buffer) { interaction.DoStream(buffer, version); }).bytes;
    bytes.insert(bytes.begin(), versionIndex);
    // The counter is static and outlives this record. Putting it back to 0 lets the next
    // interaction start from the same state, so a seed does not depend on how many were made
    // before it.
    Interaction::sLastUniqueID = 0;
    return bytes;
}

// A text with tokens of every kind after the ui_text target's header: two
// locals, 5 and 1205, without placeholders.
Bytes UIText(const char* text)
{
    // The header has 2 bytes and then eight 16-bit locals, 18 bytes, zero at first. Byte 0 is the
    // number of locals in use. The values start at byte 2 with the low byte first, so 5 takes
    // bytes 2 and 3, and 1205, which is 0x4B5, is stored as B5 04.
    Bytes bytes(2 + 2 * 8, 0);
    bytes[0] = 2;
    bytes[2] = 5;
    bytes[4] = 1205 & 0xFF;
    bytes[5] = 1205 >> 8;
    // Each character becomes a 16-bit unit with the low byte first and a zero high byte, which
    // suits the ASCII token texts passed in. No terminating unit is written; the text ends where
    // the seed ends.
    for (const char* c = text; *c; ++c)
    {
        bytes.push_back(static_cast<std::uint8_t>(*c));
        bytes.push_back(0);
    }
    return bytes;
}

// The options file as the game saves it: the dictionary's text, zeros to
// the file's size. `extra`: features and entries beyond the game's own.
Bytes OptionsFile(signed char sfx, signed char music, bool unlocked, int extra)
{
    struct Volumes : SharedOptionsServices
    {
        signed char sfx, music;
        signed char GetSFXVolume() override { return sfx; }
        signed char GetMusicVolume() override { return music; }
    } volumes;
    volumes.sfx = sfx;
    volumes.music = music;
    // Installed before the options manager is constructed, since the manager has no other way to
    // reach these volumes. The registration is global while the object is local, so it has to be
    // withdrawn before this function returns.
    SetSharedOptionsServices(&volumes);
    UnlockManager unlocks;
    if (unlocked)
        unlocks.UnlockFeature(UnlockManager::gUnlockVovedOravi, false);
    // Adds features named Feature0, Feature1 and so on. With extra at 0, as in the fresh seed,
    // neither this loop nor the one for dictionary entries runs.
    for (int i = 0; i < extra; ++i)
        unlocks.UnlockFeature(("Feature" + std::to_string(i)).c_str(), true);
    SharedOptionsManager options(&unlocks);
    // Each round parses one small section into the dictionary. The remainder spreads the keys over
    // three section names: i = 4 gives key4 under Section1, and 24 entries put eight keys in each
    // section. Sections therefore come up repeatedly, not once with all their keys.
    for (int i = 0; i < extra; ++i)
    {
        const std::string line = "[Section" + std::to_string(i % 3) + "]\nkey" + std::to_string(i) + "=value\n";
        options.ParseMemoryToDictionary(line.data(), static_cast<unsigned>(line.size()));
    }
    SetSharedOptionsServices(nullptr);
    std::string text = options.BuildSavedString();
    // Brings the text to the fixed file size. A shorter text is filled with zeros, and a longer
    // one would be cut, so the number of extra entries has to stay within what the file can hold.
    text.resize(SharedOptionsManager::gFileSize, '\0');
    return Bytes(text.begin(), text.end());
}

// A household with members, a name the loader cleans, an item of every kind
// but the multi-tile one and owned objects, saved by the game's own
// A town of three households, one the player's, and two person records,
// written by the town's own Save.
Bytes TownSave()
{
    // The town saves into this resource file in memory, and Frame then turns its contents into one
    // run of bytes that the target can take apart again.
    NghResFile file;
    Neighborhood town;
    // Three households numbered 0, 1 and 30. The flag is true for number 1 only, which makes that
    // one the player's.
    town.BaseMakeNewFamily(false, 0);
    town.BaseMakeNewFamily(true, 1);
    town.BaseMakeNewFamily(false, 30);
    town.SetNeighborhoodVar(3, 12);
    // Person records get the ids 1 and 2. They are allocated here and handed to the town's own
    // list, and this function does not delete them itself.
    for (int i = 0; i < 2; ++i)
    {
        auto* record = new Neighbor;
        record->SetID(static_cast<short>(i + 1));
        town.GetNeighbors().push_back(record);
    }
    // Save answers 0 when it worked. After a failure an empty seed is returned, so a half-written
    // file is never framed.
    if (town.Save(&file, 226) != 0)
        return {};
    const std::vector<std::uint8_t> framed = townsave::Frame(file);
    return Bytes(framed.begin(), framed.end());
}

// SaveFamily; the household_record target reads the record's body after
// its version and player bytes.
Bytes HouseholdRecord(unsigned char versionIndex, int version, bool player)
{
    // The player flag selects the class, and with it the record that SaveFamily writes. The same
    // flag also becomes the second byte of the seed, so the target can build the matching kind.
    std::unique_ptr<FamilyImpl> family(player ? new PlayerFamilyImpl(7) : new FamilyImpl(7));
    family->SetHouseNumber(3);
    family->SetFunds(2500, nullptr);
    family->SetPetPoints(12);
    family->SetHasPhone(true);
    family->AddMember(0x7000);
    family->AddMember(0x7001);
    BString2 name;
    name.assignDebug("#Lund");
    // Room for 15 characters and a terminator. The string buffer writes into this local array, and
    // the household takes the name from it while the array is still alive.
    unsigned short buffer[16] = {};
    StringBuffer2 text(buffer, 16);
    text.copy(name.c_str());
    family->SetName(&text);
    // Fills three separate inventories: the family's own, the fridge and the crafting one. Items
    // made with new are handed over to the inventory, and this function keeps no claim to them
    // beyond setting the object item's data first.
    InventoryItems* inventory = family->GetFamilyInventory();
    inventory->AddTokenItem(3, 40, 0, 0);
    inventory->AddItem(new ClothingItem(7, 2), 0);
    auto* object = new ObjectItem;
    object->SetData(41, 300);
    object->SetData(8, 4);
    inventory->AddItem(object, 0);
    family->GetFridgeInventory()->AddTokenItem(1, 5, 2, 0);
    family->GetCraftingInventory()->AddTokenItem(3, 9, 0, 0);
    family->AddOwnedObject(11);
    // The cast is valid only because the same flag chose PlayerFamilyImpl at the top of the
    // function. The value set here exists only in the player's class.
    if (player)
        static_cast<PlayerFamilyImpl*>(family.get())->SetStatValue(3, 42);
    FakeResFile file;
    // The record goes into a fake resource file, which keeps its entries in a map. A refusal to
    // save gives an empty seed, and the early return also keeps the code below from looking at an
    // empty map.
    if (!family->SaveFamily(&file, version))
        return {};
    // One household was saved into a fresh file, so the first entry is taken as its record. The
    // handle points to memory reached through the file, so the bytes are copied before the file
    // goes out of scope.
    const Memory::HandleNode* handle = file.mEntries.begin()->second.handle;
    const auto* block = static_cast<const unsigned char*>(handle->data);
    // Two leading bytes, the version index and the player flag, then the record without its block
    // header. The header is skipped because the target wants the body alone.
    Bytes out = {versionIndex, static_cast<unsigned char>(player ? 1 : 0)};
    out.insert(out.end(), block + kReconBlockHeaderSize, block + handle->size);
    return out;
}

// A simulator's record and a running object's tree stack, as the
// simulator_record target reads them after its version byte.
class SeedFinder : public BehaviorFinder
{
public:
    // Stands in for the lookup that turns tree owners into saved numbers. It knows a single
    // behaviour, which it points to without owning, so that behaviour must outlive the finder.
    explicit SeedFinder(Behavior* behavior) : mpBehavior(behavior) {}
    void ReconBehavior(Behavior** behavior, ReconBuffer* buffer, int) override
    {
        // The known behaviour is written as 1 and any other pointer as 0. The number is derived
        // from the pointer and not turned back into one afterwards, so this class serves writing
        // only.
        int index = *behavior == mpBehavior ? 1 : 0;
        buffer->Recon32(&index);
    }

private:
    Behavior* mpBehavior;
};

// Saves two things one after the other: a simulator that has run for some ticks and the stack of
// an object that is inside a called tree. The leading byte is an index into the target's versions,
// and Run passes matching pairs such as 7 with 207 and 0 with 20.
Bytes SimulatorRecord(unsigned char versionIndex, int version)
{
    using namespace treetest;
    // Two small trees. The second node of tree 4096 names 4200, the tree added next, so the
    // object's stack can hold a caller and the tree it calls.
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kAddLocal, 1, E, {0, 1}), Node(4200, 2, 0, {1, 2, 3, 4}), Node(kWait, 0, E, {2})}, 2, 3});
    behavior.Add(4200, {{Node(kParamToLocal, T, F, {1, 0})}, 4, 1});
    SeedFinder finder(&behavior);
    cSimulator sim;
    // Initialised first, then released from pause, then ticked. The 40 ticks give the simulator's
    // record values that a freshly initialised one would not have.
    sim.Init();
    sim.ReleasePause();
    for (int i = 0; i < 40; ++i)
        sim.SimulateOneTick();
    TestObject object(1, &behavior);
    object.Initialize(8, nullptr);
    // Reset starts the object in tree 4096, and Gosub then enters 4200 with four arguments. The
    // order matters, as the call has to be made from a tree that is already on the stack.
    object.Reset(&behavior, 4096);
    short args[4] = {1, 2, 3, 4};
    object.Gosub(&behavior, args, 4200, false);
    // The simulator is written before the stack, and both at the same version. The target reads
    // them in this order, so swapping the two lines would make the seed unreadable.
    auto stream = [&](ReconBuffer& buffer) {
        sim.DoStream(&buffer, version);
        object.GetStack().ReconStream(&buffer, version, &finder);
    };
    Bytes out = records::CountAndWrite([&](ReconBuffer* buffer) { stream(*buffer); }).bytes;
    out.insert(out.begin(), versionIndex);
    return out;
}

// A global index of two folders, one in each folder-index form.
Bytes GlobalIndex()
{
    // Pairs each folder's name with its index block. Only the index is kept; the built resource
    // data plays no part in the global index.
    std::vector<std::pair<std::string, Bytes>> folders;
    // The flag drives three things at once: the folder's name, the form of its index and the
    // offset added to the ids.
    for (bool headerForm : {false, true})
    {
        tavsdisc::Folder folder{headerForm ? "datasets" : "binaries", {}, headerForm};
        // Ids from both ends of the 32-bit range. In the header form they are one higher, so the
        // two folders share none, and 0x7FFFFFFF becomes 0x80000000, across the sign bit. Data
        // sizes come from the id before that shift: 9, 10, 10 and 8 bytes, so the entries are not
        // all equally long.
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

// Two tables with every field kind, rows, vectors and row references; with
// texts in two languages when asked.
const char* const kTableSource = R"({
  "tables": [
    {"name": "Alpha", "fields": [{"name": "id", "type": "i32"}, {"name": "label", "type": "string"},
                                 {"name": "next", "type": "row:Beta"}, {"name": "list", "type": "vector:row:Beta"}],
     "rows": [{"name": "a", "id": 1, "label": "ay", "next": "x", "list": ["x", "y"]},
              {"name": "b", "id": 2, "label": "bee", "list": []}]},
    {"name": "Beta", "fields": [{"name": "v", "type": "f32"}, {"name": "words", "type": "vector:string"}],
     "rows": [{"name": "x", "v": 1.5, "words": ["one", "two"]}, {"name": "y", "v": 2.5}]},
    {"name": "DialogIconTable", "named": false, "rowSize": 8,
     "fields": [{"name": "texture", "type": "u32", "offset": 0}, {"name": "width", "type": "i16", "offset": 4},
                {"name": "height", "type": "i16", "offset": 6}],
     "rows": [{"texture": 17, "width": 64, "height": 64}]}
  ]
})";

// Source for the seed with texts. Its single field holds one string for each language in the list
// at the top, and the keys inside the row must be names from that list.
const char* const kTextSource = R"({
  "languages": ["english", "german"],
  "tables": [
    {"name": "Words", "fields": [{"name": "text", "type": "text"}],
     "rows": [{"name": "hello", "text": {"english": "Hello", "german": "Hallo"}}]}
  ]
})";

// The catalogue's cooking, ingredient, token and book tables: recipe rows
// that refer to ingredient types and ingredients.
const char* const kRecipeSource = R"({
  "tables": [
    {"name": "FoodResult", "rowSize": 120,
     "fields": [{"name": "food", "type": "i16", "offset": 0}, {"name": "type0", "type": "row:IngredientType", "offset": 4},
                {"name": "type1", "type": "row:IngredientType", "offset": 8},
                {"name": "token0", "type": "row:Ingredient", "offset": 20},
                {"name": "value0", "type": "i16", "offset": 36}, {"name": "value1", "type": "i16", "offset": 38},
                {"name": "value2", "type": "i16", "offset": 40}, {"name": "value3", "type": "i16", "offset": 42},
                {"name": "autoLearn", "type": "u8", "offset": 112}, {"name": "level", "type": "u8", "offset": 113},
                {"name": "special", "type": "i8", "offset": 116}],
     "rows": [{"name": "Stew", "food": 3, "type0": "veg", "token0": "carrot", "type1": "grain",
               "value0": 1, "value1": 1, "value2": -1, "value3": -1, "autoLearn": 1, "level": 0}]},
    {"name": "IngredientType", "rowSize": 4, "fields": [{"name": "id", "type": "i16", "offset": 0}],
     "rows": [{"name": "veg", "id": 1}, {"name": "grain", "id": 2}]},
    {"name": "Ingredient", "rowSize": 36,
     "fields": [{"name": "id", "type": "i16", "offset": 0}, {"name": "price", "type": "i16", "offset": 2},
                {"name": "type", "type": "i32", "offset": 4}],
     "rows": [{"name": "carrot", "id": 10, "price": 4, "type": 1}, {"name": "rice", "id": 11, "price": 6, "type": 2}]},
    {"name": "InventoryTokens", "named": false, "rowSize": 24,
     "fields": [{"name": "flags", "type": "u32", "offset": 4}, {"name": "id", "type": "u16", "offset": 12},
                {"name": "ingredient", "type": "i16", "offset": 14}],
     "rows": [{"flags": 32, "id": 1, "ingredient": 10}, {"flags": 32, "id": 2, "ingredient": 11}]},
    {"name": "BooksData", "named": false, "rowSize": 20,
     "fields": [{"name": "id", "type": "u8", "offset": 4}, {"name": "kind", "type": "u8", "offset": 8},
                {"name": "type", "type": "u8", "offset": 9}],
     "rows": [{"id": 0, "kind": 2, "type": 1}]}
  ]
})";

// Compiles one of the two sources above to the full form. The plain tables serve the compact seed
// as well, so those two seeds carry the same rows in different layouts.
Bytes Quickdata(bool texts)
{
    Bytes payload;
    std::string error;
    tavsdisc::CompileQuickdata(texts ? kTextSource : kTableSource, payload, error);
    return payload;
}

// Uses the same compiler call as Quickdata, and its result goes into the same target folder. The
// stew row names veg, grain and carrot, rows of tables that come later in the source, so this seed
// also carries references across tables.
Bytes RecipeTables()
{
    Bytes payload;
    std::string error;
    tavsdisc::CompileQuickdata(kRecipeSource, payload, error);
    return payload;
}

// The social and relationship tables, every column filled in some row.
Bytes SocialTables()
{
    // The source is one string of table fragments joined by commas. Most tables pair a row with
    // many columns filled and one with few, so defaults are covered too. Some keys are repeated on
    // purpose of the data: action 191, key 1 and key 12 each occur in two rows of their tables.
    const std::string source = socialtest::Source(
        socialtest::CommodityDefTable(R"({"id": 5, "nameKey": "k", "positive": 1, "context": 1, "shown": 1},
                                         {"id": 9})") +
        ", " + socialtest::CommodityTabTable(R"({"name": "Friendly", "s1": 1.5, "s8": 2, "s10": -1}, {"name": "x"})") +
        ", " +
        socialtest::ActionTable(R"({"id": 191, "nameKey": "k", "ruleGroup": 1, "actorAges": "ya", "targetAges": "C",
            "householdAutonomy": 1, "neverAutonomous": 1, "commodity": 5, "requiredTraits": [1, 2],
            "forbiddingTraits": [3], "autonomyForbiddingTraits": [4], "encouragingTraits": [5],
            "knownTargetTraits": [6], "notWhilePregnant": 1, "notWhileCarryingBaby": 1, "test": "t",
            "coolDown": 1, "lowestLiking": -50, "highestLiking": 50, "lowestLoops": 1, "highestLoops": 2,
            "chances": 1, "recharges": 1, "leaveAfter": 1, "jealousy": 1, "contextOnRequest": 1,
            "repeatable": 1, "topLevel": 1, "balloon": 7}, {"id": 191}, {"id": 363})") +
        ", " + socialtest::ActiveTopicTable(R"({"id": 1, "shareable": 1, "maxAgeHours": 2, "importance": 3,
            "limitedEvent": 1, "test": "t", "strangers": 1, "once": 1})") +
        ", " + socialtest::ATActionTable(R"({"key": 1, "states": [1, 2], "first": [10], "second": [11]},
                                           {"key": 1, "first": [12]})") +
        ", " + socialtest::STCActionTable(R"({"key": 12, "first": [191, 10], "second": []},
                                            {"key": 12, "states": [17], "first": [31]})") +
        ", " + socialtest::LTRTable(R"({"id": 5, "maleName": "m", "femaleName": "f", "desired1": 5, "desired2": 6,
            "group": 3, "keeps8000": 1, "friends": 1, "romantic": 0, "exes": 0, "kind": 3, "menu": 1,
            "likingBound": 40, "flags": 3, "minDays": 2, "story1": 10, "story2": 20, "partner": 1,
            "multiplier": 1.5, "mood": -5, "forcedMin": 40, "forcedMax": 60}, {"id": 18})") +
        ", " + socialtest::STCTable(R"({"name": "Friendly", "commodity": "Friendly", "min": 1, "max": 50,
            "charisma": 2, "low": -1, "boundLow": -20, "mid": 1, "boundMid": 40, "high": 2, "mood": 5},
            {"name": "Unknown", "commodity": "Funny", "min": 1, "max": 10001})"));
    Bytes payload;
    std::string error;
    tavsdisc::CompileQuickdata(source, payload, error);
    return payload;
}

// Compiles the plain tables to the compact form. Sharing the source with Quickdata means a new
// field kind added there reaches both forms at once.
Bytes CompactTables()
{
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(kTableSource, image, error);
    return image;
}

// A chunk file with two trees behind a resource header. Both chunks carry the same short text as
// their body, so the seed exercises the container and the directory of trees, not the contents of
// a tree. The ids 30 and 5 are deliberately left in falling order by the list.
Bytes TreeSet()
{
    Bytes code = Text("tree code");
    Bytes chunks = tavsdisc::MakeChunkFile({tavsdisc::Chunk{tavsdisc::kChunkTypeTree, 30, "Main", code},
                                            tavsdisc::Chunk{tavsdisc::kChunkTypeTree, 5, "Init", code}});
    return tavsdisc::MakeDataHeader(8, 0x4F52564Bu, chunks);
}

// Each with the byte that picks its reader in front.
std::vector<std::pair<std::string, Bytes>> SoundResources()
{
    // Puts the reader's byte in front of a payload wrapped as the resource type of the given
    // folder. The result of FindTypeFormat is dereferenced at once, so the folder must be a name
    // that it knows.
    auto picked = [](unsigned char reader, const char* folder, const Bytes& payload) {
        Bytes out{reader};
        Bytes data = tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat(folder), payload);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    };
    tavsdisc::SoundEventSource event;
    // The first hit list has two entries and the second none, so the reader meets an empty list as
    // well as a filled one.
    event.hitLists = {{{1, 2}, {3, 0}}, {}};
    event.soundTrackId = 0;
    tavsaudio::Pcm pcm;
    // A hundred equal samples are enough for an encoded sound. This payload goes behind reader
    // byte 3 without the resource wrapping that the lambda adds to the others.
    pcm.samples.assign(100, 500);
    Bytes sample{3};
    Bytes encoded = tavsaudio::Encode(pcm, false);
    sample.insert(sample.end(), encoded.begin(), encoded.end());
    // The track player: an event of two lists and a program that loads,
    // chooses, plays, ramps and loops, driven by play, ticks, a group's
    // volume, a stop and more ticks.
    tavsdisc::SoundEventSource looped;
    // Unlike the event above, this one loops, belongs to a control group and has entries in both
    // lists, which gives the track program something to choose from.
    looped.looping = 1;
    looped.controlGroup = 2;
    looped.hitLists = {{{0, 5}, {0, 6}}, {{7, 0}}};
    Bytes looping =
        tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat("soundevents"), tavsdisc::SoundEventPayload(looped));
    std::vector<std::uint32_t> words;
    std::string error;
    // The program is written as text and assembled into words, so the seed follows the assembler's
    // encoding. The words are then wrapped as an ordinary track payload.
    tavsdisc::AssembleTrack("list r5, 1\nselect r5\nchoose r11\nnoteon\nload r15, 0\nload r16, 100\n"
                            "load r14, 9\nload r12, 1\nload r1, 3\ngroup r1\nanypatch r11\nwaitnote\nend\n",
                            words, error);
    // The event's size comes first in two bytes, high byte first, then the event, then the
    // program. The size is what tells the target where the program begins. Two bytes can express
    // at most 65,535.
    Bytes tracks = {static_cast<unsigned char>(looping.size() >> 8), static_cast<unsigned char>(looping.size())};
    tracks.insert(tracks.end(), looping.begin(), looping.end());
    Bytes program = tavsdisc::SoundTrackPayload(words);
    tracks.insert(tracks.end(), program.begin(), program.end());
    // Byte 4 selects the track player. It stands outside the joined part, so the target reads it
    // before it takes the operations and data apart.
    Bytes player{4};
    Bytes joined =
        fuzzops::Join({0, 9, 0, 4, 0, 2, 5, 7, 6, 2, 2, 0, 5, 3, 1, 5, 7, 4, 0, 1, 0, 0, 0, 0, 5, 2}, tracks);
    player.insert(player.end(), joined.begin(), joined.end());
    // The first member of each pair becomes the seed's file name in Run, so the names have to
    // differ from one another.
    return {{"tracks", player},
            {"event", picked(0, "soundevents", tavsdisc::SoundEventPayload(event))},
            {"track", picked(1, "soundtrackdatas", tavsdisc::SoundTrackPayload({1, 2, 3}))},
            {"set", picked(2, "socialanimationsets", tavsdisc::SocialAnimationSetPayload({{9, 100}, {10, 200}}))},
            {"sample", sample}};
}

// A packed section of three records in either byte order.
Bytes PackedNghSection(bool bigEndian)
{
    // The lengths are given by hand and leave out the terminators: 15, 17 and 12 bytes. Editing
    // one of these texts means correcting its number as well.
    NghSectionBuilder builder;
    builder.Add(MakeMagic("TATT"), 1, "town attributes", 15);
    builder.Add(MakeMagic("TAVI"), 1, "tavs of the house", 17);
    builder.Add(MakeMagic("HOUS"), 1, "house record", 12);
    // The buffer holds 28 bytes more than the records need. Build writes the unpacked section into
    // it, and packing reads it from there.
    Bytes unpacked(28 + builder.UnpackedSize());
    builder.Build(0, 17, unpacked.data(), bigEndian);
    // The packer gets the buffer and its size, 4096, and the vector is then cut to the length it
    // returns. The byte order passed to it must be the one used for Build, because it reads what
    // Build wrote.
    Bytes stored(4096);
    stored.resize(NghPackSection(unpacked.data(), stored.data(), 4096, bigEndian, 6144));
    return stored;
}

// The first sections of a save area as the save file packs them: marker,
// host, both, thumbnails and the house, cut after the house's header so the
// seed stays small (the target pads it).
Bytes SaveArea()
{
    // The records go into a save file, which packs them into its card cache. The finished sections
    // are then copied from the cache to their places in a plain byte area, so the packing is done
    // by the program's own code.
    NghResFile file;
    StackString<64> name;
    // Adds a record whose body is the text without its terminator. The handle is allocated at
    // exactly the text's length and passed on to the file, and this function does not free it.
    auto add = [&](std::uint32_t type, short id, const char* text) {
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(std::strlen(text)));
        std::memcpy(handle->data, text, std::strlen(text));
        file.Add(handle, static_cast<int>(type), id, name, true);
    };
    add(MakeMagic("TATT"), 1, "town");
    add(MakeMagic("TAVI"), 1, "tavs");
    add(MakeMagic("HOUS"), 1, "house");
    add(MakeMagic("NGBH"), 1, "neighbourhood");
    add(MakeMagic("Arry"), 1, "floor floor floor");
    add(MakeMagic("objt"), 7, "chair");
    // Success is answered with 1 here, unlike the calls elsewhere that answer 0. When packing
    // fails the seed is empty, because the cache would have no complete sections to copy.
    if (file.SaveToMemoryCardCache() != 1)
        return {};
    const NghLayout& layout = s_nghLayout17;
    // Ends 4096 bytes into the houses section, which keeps the seed far smaller than a whole area.
    // What is not copied in below stays zero.
    Bytes area(layout.GetSectionOffset(NghLayout::kHouses) + 4096, 0);
    // The marker is written by hand, as the loop below passes over it. Sixteen bytes are copied:
    // 15 characters and the terminating zero.
    std::memcpy(&area[layout.GetSectionOffset(NghLayout::kMarker)], "VALID SAVE GAME", 16);
    // Walks the layout the same way the save_area target does, until a subsection of size 0 marks
    // the end. Sections before the host are left out, since the marker is already in place.
    for (NghSubSectionIterator it(&layout); it.GetCurrSubSectionSize() != 0; it.Next())
        if (it.GetSection() >= NghLayout::kHost)
        {
            Bytes section(it.GetCurrSubSectionSize());
            file.GetMemoryCardCache()->GetSection(&layout, reinterpret_cast<char*>(section.data()), it.GetOffset(),
                                                  it.GetCurrSubSectionSize());
            std::size_t keep = std::min<std::size_t>(section.size(), area.size() - it.GetOffset());
            std::memcpy(&area[it.GetOffset()], section.data(), keep);
        }
    return area;
}

// Encodes a patterned record in one of two ways. The pattern is i * 13 cut to a byte, so index 20
// gives 260 and is stored as 4. Mode 0 lets the encoder use the whole 6144-byte buffer, and any
// other mode limits it to 2048, which is how the stored and palette seeds come to differ.
Bytes Thumbnail(int mode)
{
    Bytes record(ThumbnailCompresser::kRecordSize);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<unsigned char>(i * 13);
    Bytes packed(6144);
    packed.resize(static_cast<std::size_t>(ThumbnailCompresser::Encode(record.data(), static_cast<int>(record.size()),
                                                                       packed.data(), 6144, mode == 0 ? 6144 : 2048)));
    return packed;
}

// The options block as the game saves it, behind the options_block
// target's operations (read into a record, save and reload, the build check
// switched): `members` each with a portrait of `side` x `side`; `legacy`
// reseals it for the older 16,384-byte layout.
Bytes OptionsBlockSeed(int members, int side, bool legacy, const std::vector<std::uint8_t>& ops)
{
    // Filled with portraits before BuildBlock is called further down, and it stays alive until
    // after that call. The record itself holds only names and ids.
    OptionsPreview preview;
    OptionsRecon record;
    record.sfxVolume = 70;
    record.setting22 = 3;
    record.tutorialsPlayed = 0x4000000000000009ull;
    record.tutorialTimes[3] = 86400;
    // The number i + 1 links the two sides: it is stored as the member's id in the record and used
    // as the key of the portrait. Both have to change together, or a member would have no picture
    // under its id.
    for (int i = 0; i < members; ++i)
    {
        BString2 name;
        name.assignDebug(i % 2 ? "Bo" : "Ada");
        record.loadGameData.memberNames.push_back(name);
        record.loadGameData.memberGUIDs.push_back(static_cast<std::uint32_t>(i + 1));
        OptionsThumbnail picture;
        picture.width = picture.height = static_cast<std::uint16_t>(side);
        // The picture is one flat colour index, i * 9, repeated side * side times. Two members of
        // side 4 get 16 indexes each, 0 for the first and 9 for the second, which tells the
        // portraits apart.
        picture.indexes.assign(static_cast<std::size_t>(side * side), static_cast<std::uint8_t>(i * 9));
        // The palette counts up byte by byte, except that each fourth byte is 100 + i. The cast
        // wraps positions above 255.
        for (std::size_t b = 0; b < picture.palette.size(); ++b)
            picture.palette[b] = static_cast<std::uint8_t>(b % 4 == 3 ? 100 + i : b);
        preview.pictures[static_cast<std::uint32_t>(i + 1)] = picture;
    }
    record.loadGameData.householdName.assignDebug("Lindqvist");
    record.loadGameData.funds = 20500;
    Bytes block(OptionsBlock::kSize, 0);
    record.BuildBlock(block.data(), nullptr);
    // The block is brought to the older size first, and the checksum is then taken over exactly
    // that length and written into the first four bytes. Done the other way round, the sum would
    // cover a different number of bytes than a reader of the older layout checks.
    if (legacy)
    {
        block.resize(OptionsBlock::kLegacySize);
        WriteU32BE(block.data(), OptionsBlock::Crc(block.data(), OptionsBlock::kLegacySize));
    }
    return fuzzops::Join(ops, block);
}

// The thumbnail_record target takes the version's choice first.
Bytes ThumbnailRecord(int version, bool picture)
{
    // Fills texels and palette with byte patterns that wrap at 256; each fourth palette byte is i
    // / 8 instead, so it rises slowly. The image is built even when picture is false, but then a
    // null pointer goes to the writer and the record has none.
    SelectorThumbnail image;
    for (int i = 0; i < SelectorThumbnail::kTexelBytes; ++i)
        image.texels[i] = static_cast<unsigned char>(i * 5);
    for (int i = 0; i < SelectorThumbnail::kPaletteBytes; ++i)
        image.palette[i] = static_cast<unsigned char>(i % 4 == 3 ? i / 8 : i);
    // Versions below 134 are all represented by 0 and the others by 1. The three seeds use 133 and
    // 134, one on each side of that step.
    Bytes bytes{static_cast<unsigned char>(version >= 134 ? 1 : 0)};
    const std::vector<unsigned char> record = WriteThumbnailRecord(picture ? &image : nullptr, version);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// The commodity_record target takes the version's choice first: 141, 142,
// 200 or 201.
Bytes CommodityRecord(int choice, const std::vector<std::pair<unsigned int, float>>& values)
{
    // The table must match the one in the target, as only the index is stored. The choice is used
    // unmasked, so it has to be 0 to 3; choice 2 writes version 200.
    static constexpr int kVersions[] = {141, 142, 200, 201};
    Bytes bytes{static_cast<unsigned char>(choice)};
    const std::vector<unsigned char> record = WriteCommodityRecord(values, kVersions[choice]);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// The social_manager_record target: its first operation picks the version
// (161, 166, 167, 186, 187, 226, 160 or 200 by its low three bits); the
// record is the manager's own, after topics, actions, chances and guests.
Bytes SocialManagerRecord(int choice, const std::vector<std::uint8_t>& operations)
{
    using namespace Simulation::Socializing;
    // Only the lookup masks the choice to three bits; the byte itself goes out whole as the first
    // operation. Choice 5 gives version 226, 3 gives 186 and 1 gives 166.
    static constexpr int kVersions[] = {161, 166, 167, 186, 187, 226, 160, 200};
    // Works without a person behind it, hence the null pointer. The calls that follow put topics,
    // performed actions and a social done to this person into the manager, so that its record has
    // entries in its lists and not only empty counts.
    PersonSocialManager manager(nullptr);
    manager.AddTopic(static_cast<ActiveTopics::Names>(12));
    manager.AddTopic(static_cast<ActiveTopics::Names>(40));
    manager.RegisterActionPerformed(static_cast<Action::Names>(5));
    manager.RegisterActionPerformed(static_cast<Action::Names>(9));
    manager.AddUsedTopicalSocial(static_cast<Action::Names>(9));
    manager.SetWhenSocialDoneToMe(static_cast<Action::Names>(9), 4000);
    manager.HandlePassiveActiveTopics({static_cast<ActiveTopics::Names>(40)});
    manager.SetHasWonFight(true);
    // The choice has to come first, because the target takes the version from the first operation.
    // Join then places the list with the record.
    std::vector<std::uint8_t> ops{static_cast<std::uint8_t>(choice)};
    ops.insert(ops.end(), operations.begin(), operations.end());
    return fuzzops::Join(ops, records::CountAndWrite([&](ReconBuffer* buffer) {
                                  manager.DoStream(buffer, kVersions[choice & 7]);
                              }).bytes);
}

// The conversation_record target: the first operation picks the version
// (187, 200, 226 or 160); the record is the manager's own, of an empty slot
// and an idle conversation with two topics it was given.
Bytes ConversationRecord(int choice, const std::vector<std::uint8_t>& operations)
{
    using namespace Simulation::Socializing;
    static constexpr int kVersions[] = {187, 200, 226, 160};
    // The version is used three times and must be the same each time: to pick the form of the
    // given bytes, to read them and to write them out again.
    const int version = kVersions[choice & 3];
    // A starting state laid out by hand. It is not the seed: the manager reads it below and the
    // seed is what the manager writes afterwards, so the final bytes follow the manager's own
    // layout.
    std::vector<unsigned char> given = {
        2,    0, 0, 0, 0,    0, 0, 0, 1,    0, 0, 0, 1,    0x21, 0, 0, 0,    0x22, 0, 0, 0, 9, 0,    1, 0x10, 0, 0, 0,
        7,    0, 0, 0, 0x21, 0, 0, 0, 0x22, 0, 0, 0, 2,    0,    0, 0, 0x11, 0,    0, 0, 8, 0, 0,    0, 0x22, 0, 0, 0,
        0x21, 0, 0, 0, 0x12, 0, 0, 0, 9,    0, 0, 0, 0x21, 0,    0, 0, 0x21, 0,    0, 0, 1, 3, 0x40, 0, 0,    0};
    // Versions before 161 take a much shorter starting state of eight bytes. The replacement
    // happens before the reader is made, since the reader keeps a pointer to the vector's storage
    // and its size.
    if (version < 161)
        given = {1, 0, 0, 0, 0, 0, 0, 0};
    ConversationManager manager;
    ReconBuffer reader(given.data(), static_cast<int>(given.size()), ReconBuffer::kRead);
    manager.DoStream(&reader, version);
    std::vector<std::uint8_t> ops{static_cast<std::uint8_t>(choice)};
    ops.insert(ops.end(), operations.begin(), operations.end());
    return fuzzops::Join(ops,
                         records::CountAndWrite([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); }).bytes);
}

// The relationship_record target takes its operations first (the first
// picks the version: 159, 160, 170 or 230), then the record.
Bytes RelationshipRecord(int choice, const std::vector<std::uint8_t>& operations,
                         const std::vector<RelationshipSample>& samples)
{
    // The choice indexes this table without a mask, so 0 to 3 are the legal values: 3 writes
    // version 230, 0 writes 159. The record is written at the looked-up version, while only the
    // index travels in the operations.
    static constexpr int kVersions[] = {159, 160, 170, 230};
    std::vector<std::uint8_t> ops{static_cast<std::uint8_t>(choice)};
    ops.insert(ops.end(), operations.begin(), operations.end());
    const std::vector<unsigned char> record = WriteRelationshipRecord(samples, 1, kVersions[choice]);
    return fuzzops::Join(ops, record);
}

// The opportunity_record target takes its operations first (the first picks
// the version: 159, 160, 185, 186, 200, 201, 205 or 226 by its low three
// bits, and with 8 set one status record rather than the manager's), then
// the record.
Bytes OpportunityRecord(int choice, const std::vector<std::uint8_t>& operations, const OpportunityManagerSpec& spec)
{
    // Choice 14 shows both parts at work: 14 & 7 is 6, which picks version 205, and the bit of
    // value 8 asks for a single status record. With no active opportunity in the spec, the
    // manager's record is written even when that bit is set, as there is no first element to take.
    static constexpr int kVersions[] = {159, 160, 185, 186, 200, 201, 205, 226};
    std::vector<std::uint8_t> ops{static_cast<std::uint8_t>(choice)};
    ops.insert(ops.end(), operations.begin(), operations.end());
    const int version = kVersions[choice & 7];
    const std::vector<unsigned char> record = (choice & 8) && !spec.active.empty()
                                                  ? WriteOpportunityStatusRecord(spec.active[0], version)
                                                  : WriteOpportunityManagerRecord(spec, version);
    return fuzzops::Join(ops, record);
}

// The lifetime_reward_record target takes its operations first (the first
// picks the version: 150, 173, 174 or 226 by its low two bits), then the
// record.
Bytes LifetimeRewardRecord(int choice, const std::vector<std::uint8_t>& operations, unsigned int owned)
{
    // The mask keeps the lookup inside the four versions: choice 3 writes 226 and choice 1 writes
    // 173. The owned value is handed to the writer unchanged, and 0 stands for the seeds without
    // rewards.
    static constexpr int kVersions[] = {150, 173, 174, 226};
    std::vector<std::uint8_t> ops{static_cast<std::uint8_t>(choice)};
    ops.insert(ops.end(), operations.begin(), operations.end());
    return fuzzops::Join(ops, WriteLifetimeRewardRecord(owned, kVersions[choice & 3]));
}

// The spawner_record target takes its operations first (the first picks
// the version: 193, 194, 195 or 196 by its low two bits), then the record.
Bytes SpawnerRecord(int choice, const std::vector<std::uint8_t>& operations)
{
    static constexpr int kVersions[] = {193, 194, 195, 196};
    // The three lists below name people by the first value of their rows: 5, 9 and 12. Keep them
    // in step when rows change, or the lists would refer to someone the record does not contain.
    // Persons 5 and 12 each appear in two of the lists.
    SpawnerRecordSample sample;
    sample.tavs = {{5, -3, 600, 10.0f, 20.5f, 1.0f, 100, 1000, 6, 5},
                   {9, 120, 0, 496.0f, 16.0f, 0.0f, 0, 0, 0, 0},
                   {12, 40, 300, 60.0f, 70.0f, 3601.0f, 200, 1100, 2, 8}};
    sample.spawned = {12};
    sample.reserved = {5, 12};
    sample.limbo = {5, 9};
    std::vector<std::uint8_t> ops{static_cast<std::uint8_t>(choice)};
    ops.insert(ops.end(), operations.begin(), operations.end());
    return fuzzops::Join(ops, WriteSpawnerRecord(sample, kVersions[choice & 3]));
}

// One description shared by the opportunity seeds of all versions. It has two active entries, one
// completed and one requested. The counted entry must stay first among the active ones, because
// the status-only seed writes just that element.
OpportunityManagerSpec OpportunitySeedSpec()
{
    OpportunityManagerSpec spec;
    OpportunityStatusSpec counted;
    counted.name = 2;
    counted.events = {{24, 2, 0, 2}, {28, 1, 0, 2}};
    counted.targetId = 1;
    counted.targetTime = 3;
    OpportunityStatusSpec timed;
    timed.name = 6;
    timed.deadline = 90000;
    timed.alarms = {12};
    timed.events = {{24, 2, 0, 6}};
    OpportunityStatusSpec done;
    // Only the finished and the offered entry set a status of their own, 5 and 0. The two active
    // ones keep the default.
    done.name = 1;
    done.status = 5;
    OpportunityStatusSpec offered;
    offered.name = 5;
    offered.status = 0;
    spec.active = {counted, timed};
    spec.completed = {done};
    spec.requests = {offered};
    spec.lastRefresh = 21600;
    return spec;
}

// The careers' targets take their operations first: the first picks the
// version (career_record: 143, 158, 177, 178, 216, 217, 223 or 226;
// carpool_record: 215, 216 or 226; job_history_record: 150, 158, 177, 178
// or 226). career_record's next two give the main and part-time career of
// the person (index into none, office, shop, school, unknown; plus eight
// times the level); carpool_record's next one the owner's job (bit 0
// part-time, bit 1 the shop, above them the level).
bool CareerSeeds(const std::filesystem::path& root)
{
    // Local names for the career ids used throughout. In the records they appear as they are; in
    // the operation bytes a career is an index plus eight times the level, which is a separate
    // numbering.
    const int office = CareerWorld::kOffice;
    const int shop = CareerWorld::kShop;
    const int school = 4;
    bool ok = true;
    // A person with two jobs, a history of three and grades. The same description is written at
    // versions 226 and 178, so the two seeds show what each version keeps of it.
    CareerRecordSpec full;
    full.left = {{school, 5, 3, false}, {office, 6, 1, false}, {shop, 2, 0, true}};
    full.careerId = office;
    full.level = 3;
    full.partTimeCareerId = shop;
    full.partTimeLevel = 1;
    full.grades = {0, 4, 2};
    full.raiseReceived = true;
    full.carpoolHours = {7};
    // The first three bytes repeat what the record says: 7 for version 226, 1 + 8 * 3 = 25 for the
    // office at level 3, and 2 + 8 * 1 = 10 for the shop at level 1. The person set up by the
    // target then matches the record that is read.
    const std::vector<std::uint8_t> fullOps = {7,    1 + 8 * 3, 2 + 8 * 1, 5, 0, 3, 8,    2, 4,    6, 0, 1, 0x81, 0,
                                               0x92, 4,         3,         5, 0, 1, 0x01, 0, 0x19, 3, 9, 6, 0};
    ok &= Save(root / "career_record", "v226_office3_shop1", fuzzops::Join(fullOps, WriteCareerRecord(full, 226)));
    ok &= Save(root / "career_record", "v178_office3_shop1",
               fuzzops::Join({3, 1 + 8 * 3, 2 + 8 * 1, 5, 0, 6, 0}, WriteCareerRecord(full, 178)));
    // A shop worker at the default level with two carpool hours. The operation bytes start with 4
    // for version 216, then 2 for the shop at level 0 and 0 for no part-time job.
    CareerRecordSpec sent;
    sent.careerId = shop;
    sent.carpoolHours = {20, 21};
    ok &= Save(root / "career_record", "v216_shop0_sent",
               fuzzops::Join({4, 2, 0, 3, 22, 5, 0, 6, 0}, WriteCareerRecord(sent, 216)));
    // Before 178 the record begins with the older history map.
    CareerRecordSpec older;
    // Level 2 at the office has to agree with the second operation byte of the seed below, 1 + 8 *
    // 2 = 17.
    older.careerId = office;
    older.level = 2;
    Bytes record = WriteJobHistoryRecord({{shop, 4, 1, false}, {school, 3, 3, false}}, 177);
    const Bytes rest = WriteCareerRecord(older, 177);
    // The first four bytes of the career record are dropped, because the history written before it
    // takes their place. Appending the record whole would leave them as stray bytes between the
    // two parts.
    record.insert(record.end(), rest.begin() + 4, rest.end());
    ok &= Save(root / "career_record", "v177_office2", fuzzops::Join({2, 1 + 8 * 2, 0, 5, 0, 1, 0, 6, 0}, record));
    // No career in either slot, and a record from a default description: the empty case at the
    // newest version.
    ok &=
        Save(root / "career_record", "v226_none", fuzzops::Join({7, 0, 0, 0, 1 + 8, 4, 2}, WriteCareerRecord({}, 226)));

    ok &= Save(root / "carpool_record", "v226_notified",
               fuzzops::Join({2, 0, 0, 8, 0, 9, 2, 0, 1, 0, 0, 16, 4, 0, 2, 0}, WriteCarPoolRecord(1, 3, 226)));
    // The second operation byte is 3, so both low bits are set and the bits above them are zero: a
    // part-time job in the shop at level 0.
    ok &= Save(root / "carpool_record", "v216_shop_part_time",
               fuzzops::Join({1, 3, 3, 1, 0, 20, 0, 21, 1, 0, 0, 22, 2, 0}, WriteCarPoolRecord(0, 4, 216)));
    ok &= Save(root / "carpool_record", "v215", fuzzops::Join({0, 0, 0, 7, 0, 8}, WriteCarPoolRecord(0, 0, 215)));

    // One history is written at four versions. For 177 and 150 it takes the older map form, as the
    // seed names say, and for 178 and 226 the later one.
    const std::vector<JobHistorySample> left = {{school, 5, 3, false}, {office, 6, 1, false}, {shop, 2, 2, true}};
    ok &= Save(root / "job_history_record", "v226",
               fuzzops::Join({4, 0, 0, 1, 1, 2, 0x85, 0, 0, 3, 0, 2, 7}, WriteJobHistoryRecord(left, 226)));
    ok &= Save(root / "job_history_record", "v178", fuzzops::Join({3, 0, 0}, WriteJobHistoryRecord(left, 178)));
    ok &= Save(root / "job_history_record", "v177_map", fuzzops::Join({2}, WriteJobHistoryRecord(left, 177)));
    ok &= Save(root / "job_history_record", "v150_map", fuzzops::Join({0}, WriteJobHistoryRecord(left, 150)));
    // career_worker_lists: the first operation picks version 140 (even) or
    // 226 (odd).
    ok &= Save(root / "career_worker_lists", "v226",
               fuzzops::Join({1, 0, 0x09, 0, 0x11, 1, 0x09, 2, 0, 0, 0x1A, 2, 0},
                             WriteWorkerListsRecord({{1, {0x7001, 0x7002}}, {4, {0x7003}}, {2, {}}}, 226)));
    ok &= Save(root / "career_worker_lists", "v140_empty",
               fuzzops::Join({0, 0, 1, 2, 0}, WriteWorkerListsRecord({}, 140)));
    return ok;
}

// The moodlet_record target takes the version's choice first: 149, 150, 164,
// 165, 166, 167, 200 or 226; it defines the names 0 to 150 only.
Bytes MoodletRecord(int choice, const MoodletRecordSpec& spec)
{
    // The choice is both the byte stored and the index into this table, and it is not masked, so
    // it must be 0 to 7. Run uses 0, 2, 4 and 6 for versions 149, 164, 166 and 200.
    static constexpr int kVersions[] = {149, 150, 164, 165, 166, 167, 200, 226};
    Bytes bytes{static_cast<unsigned char>(choice)};
    const std::vector<unsigned char> record = WriteMoodletRecord(spec, kVersions[choice]);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// The trait_record target takes its operations first (add, remove,
// replace, write and read back, each with its bytes), then the record.
Bytes TraitRecord(const std::vector<std::uint8_t>& operations, const std::vector<unsigned int>& kinds)
{
    // The record is written at version 226 in each case and the operations carry no version
    // choice, unlike in most record seeds here. Both lists may be empty, which gives a record
    // without traits and nothing to do after reading it.
    return fuzzops::Join(operations, WriteTraitRecord(kinds, 226));
}

// The person_record target takes the version's choice first: 100, 138,
// 139, 190, 191, 200, 220 or 226.
Bytes PersonRecord(int choice, const PersonRecordSpec& spec)
{
    // Indexed directly by the choice, so 0 to 7 only. Run uses 7 for version 226 and 1 for 138.
    static constexpr int kVersions[] = {100, 138, 139, 190, 191, 200, 220, 226};
    Bytes bytes{static_cast<unsigned char>(choice)};
    const std::vector<unsigned char> record = WritePersonRecord(spec, kVersions[choice]);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// Describes a person with a filled queue, object stack, increments and animator. It is written at
// versions 226 and 138; which of these fields reach the bytes is decided by WritePersonRecord for
// the version it is given.
PersonRecordSpec PersonSeedSpec()
{
    PersonRecordSpec spec;
    spec.personData = {1, 0, 4, 0, 0, 0, 0, 0, 9};
    // The two queue entries differ in their flags, so both states of the first two flags appear in
    // one record.
    spec.queue = {{2, 40, false, false, false}, {3, 90, true, true, false}};
    spec.objectStack = {{2, true}};
    spec.increments = {{0x01000001, 0.5f, 80.0f}, {0x10000002, -1.25f, -50.0f}};
    spec.running = true;
    spec.need = 0x01000003;
    // The animator's record: two props and a skill playing.
    spec.props = {{true, 0x00C0FFEE}, {false, 0x12345678}};
    spec.skillPlaying = true;
    spec.fractionBits = 0x3E800000;
    spec.cursor = 400;
    spec.skill = 0xABCD1234;
    spec.events = 2;
    return spec;
}

// Fills each of the record's lists at least once. The held moodlet 180 lies above the 150 names
// that the target defines, so the reader also meets one it does not know. The two sources share
// the name 123 and differ in their second value, 501 and 502.
MoodletRecordSpec MoodletSeedSpec()
{
    MoodletRecordSpec spec;
    spec.held = {{93, -20, 300, false, 1}, {32, 10, -1, true, 2}, {180, 5, 60, false, 3}};
    spec.delayed = {{100, 30, -10, 60}};
    spec.sources = {{123, 501, -4, 6}, {123, 502, 7, 8}};
    spec.passive = {{112, 9}};
    return spec;
}

// Compiles three rows derived from one another. Each is copied from hunger and then altered, so a
// change to hunger's fields also reaches the other two unless they set the field themselves.
Bytes CommodityTuningImage()
{
    tavsdisc::CommodityTuningSourceRow hunger;
    hunger.kind = 0x01000001;
    hunger.decayHours = 30;
    // Curves are flat lists of pairs. This one holds the points (-100, 0), (0, 0.5) and (100, 1),
    // and the one below it (0, 20), (8, 80) and (24, 20).
    hunger.desireCurve = {-100, 0, 0, 0.5f, 100, 1};
    hunger.timeOfDayCurve = {0, 20, 8, 80, 24, 20};
    tavsdisc::CommodityTuningSourceRow child = hunger;
    child.stage = 1;
    // Two points share the position -100, and the final 50 has no partner, so the parser sees both
    // a repeated position and an odd number of values.
    child.desireCurve = {-100, 0, -100, 1, 50};
    tavsdisc::CommodityTuningSourceRow skipped = hunger;
    // The name says what is expected of the reader: a row with a stage of 9 is not taken. The
    // other two rows have to come through regardless of it.
    skipped.stage = 9;
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(tavsdisc::CommodityTuningSource({hunger, child, skipped}), image, error);
    return image;
}

// The demo town's lot rows, with a row naming no chunk, and apart from them
// the slices and venue tuning the tree is tuned by.
// A day/night table of three entries, one keyed to sunset, the way the
// disc builder compiles the "WORLD" tables.
Bytes LightingTableImage()
{
    // The first entry keeps its default flags, while the other two carry one flag each. Its times
    // are hours written as decimals.
    tavsdisc::LightingRowSource row;
    row.entries.resize(3);
    row.entries[0].time = 6.0f;
    row.entries[1].time = 12.0f;
    row.entries[1].flags = Level::LightingEntry::kSunLit;
    // Smaller than the times before it, because this entry is relative to sunset: the flag set on
    // the next line gives the 1.5 its meaning. Without the flag it would be read as a time of day
    // that comes before the first entry.
    row.entries[2].time = 1.5f;
    row.entries[2].flags = Level::LightingEntry::kSunsetRelative;
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(tavsdisc::LightingTablesJson({row}), image, error);
    return image;
}

// The demo disc's tiles database, whose wall set gives two wallpapers.
Bytes WallSetImage()
{
    // The source is held here, not read from the content folder, so the seed does not depend on
    // it. Four 4-byte fields at offsets 0, 4, 8 and 12 fill the row size of 16 exactly.
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(R"({"tables": [{"name": "WallSet", "named": false, "rowSize": 16,
        "fields": [{"name": "id", "type": "u32", "offset": 0}, {"name": "icon", "type": "symbol", "offset": 4},
                   {"name": "wallpaper", "type": "symbol", "offset": 8}, {"name": "price", "type": "i32", "offset": 12}],
        "rows": [{"id": 1, "icon": "wall_stripes", "wallpaper": "WALLPAPER_STRIPES", "price": 14},
                 {"id": 2, "icon": "wall_rose", "wallpaper": "WALLPAPER_ROSE", "price": 10}]}]})",
                                   image, error);
    return image;
}

// The demo's balloon rows, one without geometry, sorted by id.
Bytes SpriteTableImage()
{
    // Two tables, where the second refers to the first by row name. The ids must stay in rising
    // order, -3, 100, 101, when rows are added. The first row has a null reference, so the reader
    // meets a missing geometry.
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(R"({"tables": [
        {"name": "SpriteGeometry", "fields": [{"name": "w", "type": "f32"}, {"name": "h", "type": "f32"},
            {"name": "x", "type": "f32"}, {"name": "y", "type": "f32"}, {"name": "z", "type": "f32"}],
         "rows": [{"name": "balloon", "w": 0.3, "h": 0.3, "x": 0.0, "y": 0.0, "z": 0.65}]},
        {"name": "SpriteIdToResIdNode", "named": false, "rowSize": 12,
         "fields": [{"name": "id", "type": "i32", "offset": 0}, {"name": "shader", "type": "symbol", "offset": 4},
                    {"name": "geometry", "type": "row:SpriteGeometry", "offset": 8}],
         "rows": [{"id": -3, "shader": "SHD_____", "geometry": null},
                  {"id": 100, "shader": "BALLOON_THOUGHT", "geometry": "balloon"},
                  {"id": 101, "shader": "BALLOON_SPEECH", "geometry": "balloon"}]}]})",
                                   image, error);
    return image;
}

// The demo disc's floor set: the patched row, grass and a wooden floor.
Bytes FloorSetImage()
{
    // Three rows of 16 bytes. The first two share the type 10 and cost nothing, while the wooden
    // floor has type 0 and a price, so the values a reader may sort by are not all alike.
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(R"({"tables": [{"name": "FloorSet", "named": false, "rowSize": 16,
        "fields": [{"name": "lead", "type": "u32", "offset": 0}, {"name": "shader", "type": "symbol", "offset": 4},
                   {"name": "type", "type": "u32", "offset": 8}, {"name": "price", "type": "i32", "offset": 12}],
        "rows": [{"lead": 0, "shader": "EMPTY", "type": 10, "price": 0},
                 {"lead": 1, "shader": "FLOOR_GRASS", "type": 10, "price": 0},
                 {"lead": 2, "shader": "FLOOR_WOOD", "type": 0, "price": 12}]}]})",
                                   image, error);
    return image;
}

// The demo disc's tiles database, as the disc compiler writes it.
Bytes TileSetsImage()
{
    // The one table here that is compiled from the content folder's own file, found through a path
    // fixed when the program is built. A file that cannot be opened reads as an empty text, and
    // the compiler is then given that.
    Bytes image;
    std::string error;
    std::ifstream in(std::filesystem::path(TAVS_CONTENT_DIR) / "quickdatas" / "TAVSTILES.json");
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tavsdisc::CompileCompactTables(source, image, error);
    return image;
}

// One set of lots compiled in two ways: the lot rows alone, or with time slices and venue tuning.
// The two seeds share their rows and can be compared directly.
Bytes LotTableImage(bool tuning)
{
    Bytes image;
    std::string error;
    // Builds a row and also uses its corner as its origin, so x and y are stored twice. The lambda
    // keeps the four rows below to what differs between them.
    auto row = [](const char* name, const char* chunk, unsigned int x, unsigned int y, unsigned int width,
                  unsigned int height, const char* kind, const char* access) {
        tavsdisc::LotDataSourceRow made;
        made.name = name;
        made.chunk = chunk;
        made.x = x;
        made.y = y;
        made.width = width;
        made.height = height;
        made.kind = kind;
        made.access = access;
        made.originX = x;
        made.originY = y;
        return made;
    };
    const tavsdisc::LotDataSourceRow home = row("Lot_Home", "A1", 8, 8, 24, 16, "LogicalLot", "Private");
    const tavsdisc::LotDataSourceRow lost = row("Lost", "Z9", 0, 0, 8, 8, "LogicalLot", "Private");
    // Covers the area from 0,0 to 64,32 and shares chunk A1 with the home lot, which lies inside
    // it. The two are told apart by their kind.
    const tavsdisc::LotDataSourceRow district = row("District", "A1", 0, 0, 64, 32, "District", "Private");
    const tavsdisc::LotDataSourceRow park = row("Lot_Park", "B1", 8, 8, 24, 24, "LogicalLot", "Public");
    tavsdisc::VenueTuningSourceRow venue;
    venue.minPopulation = 1;
    venue.maxPopulation = 4;
    venue.insidePopulation = 2;
    venue.modifiers = {{3, 10}, {5, 5}};
    // The order matters for the tuned form: the four venue entries passed below stand in the same
    // order, and the empty one is third, like the district here.
    const std::vector<tavsdisc::LotDataSourceRow> rows = {home, lost, district, park};
    tavsdisc::CompileCompactTables(tuning
                                       ? tavsdisc::LotTablesSource(rows, {600, 1200, 1800}, {venue, venue, {}, venue})
                                       : tavsdisc::LotDataSource(rows),
                                   image, error);
    return image;
}

// Story progression's tuning: actions sharing a delay group, a row that
// names no action, a curve with a dropped point and the three bucket kinds;
// then operations on the measurements it tunes.
Bytes DemographicTuningSeed(const std::vector<std::uint8_t>& ops)
{
    using Simulation::StoryProgression::DemographicRowKind;
    // Promote and Demote both carry 2 where Get Job carries 3; this is the delay group that the
    // first two share. Some action names in the tables below have no row here.
    const std::vector<tavsdisc::DemographicActionSourceRow> actions = {
        {"Promote", 1.0f, 2, 1.0f, 3.0f}, {"Demote", 1.0f, 2, 5.0f, 2.0f}, {"Get Job", 1.0f, 3, 1.0f, 1.0f}};
    // Each table has its own row kind, which tells the compiler how to read the leading numbers.
    // In the career and family tables a range ends where the next begins, as in 0 to 3 and 3 to
    // 10, so the ranges meet without a gap.
    const std::vector<tavsdisc::DemographicTableSource> tables = {
        {"DemographicLotDensity",
         DemographicRowKind::kDensity,
         {{0, 0, 0.5f, 2.0f, "Move In Household", "Emigrate Household"}, {1, 0, 2.0f}, {2, 0, -1.0f}}},
        {"DemographicCareerLevel",
         DemographicRowKind::kCareerLevel,
         {{0, 3, 1.0f, 1.0f, "Promote", "Demote"}, {3, 10, 4.0f}}},
        {"DemographicFamilySize", DemographicRowKind::kCareerLevel, {{1, 2, 1.0f, 1.0f}, {2, 3, 2.0f}, {3, 7, 1.0f}}},
        {"DemographicRelationshipLiking",
         DemographicRowKind::kRelationship,
         {{-100, 0, 1.0f, 1.0f, "Befriend", "Antagonize"}, {0, 101, 3.0f}}}};
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(tavsdisc::DemographicTuningSource(actions, tables), image, error);
    // The operations may be empty. That is how the rows seed asks for the parse alone.
    return fuzzops::Join(ops, image);
}

// Three rows, two of which have the id 3: the plain painting row and a copy bound to a trait. The
// copy keeps the animation and topics and replaces the moodlets. The television row starts from
// defaults and is the only one to set a skill and points.
Bytes PassiveInfluenceImage()
{
    tavsdisc::PassiveInfluenceSourceRow painting;
    painting.id = 3;
    painting.animation = 1;
    painting.moodlets = {30, 2, 31, 2};
    painting.topics = {9, 0, 255};
    tavsdisc::PassiveInfluenceSourceRow trait = painting;
    trait.trait = 0x11000004;
    trait.moodlets = {12, 200, 40, 1};
    tavsdisc::PassiveInfluenceSourceRow television;
    television.id = 5;
    // Three values where the other rows have four, so this list is of odd length.
    television.moodlets = {7, 1, 8};
    television.skill = 3;
    television.points = 12;
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(tavsdisc::PassiveInfluenceSource({painting, trait, television}), image, error);
    return image;
}

// Two skills the parse takes, one it skips (children above the maximum) and
// a second row for a skill already taken.
Bytes SkillTableImage()
{
    // The other three rows are copies of this one with a few fields changed, so it must be
    // complete before the first copy is made.
    tavsdisc::SkillsDataSourceRow athletic;
    athletic.icon = "SKILL_ICON_ATHLETIC";
    athletic.nameKey = 1292100000;
    athletic.descriptionKey = 1292100001;
    athletic.categories[0] = true;
    tavsdisc::SkillsDataSourceRow logic = athletic;
    logic.id = 7;
    logic.logicBoost = true;
    logic.ages[0] = false;
    tavsdisc::SkillsDataSourceRow refused = athletic;
    // The lower maximum is the only thing wrong with this row: the children's maximum keeps its
    // default, which is then the higher of the two. The id of its own makes sure that the row is
    // not skipped as a repeat instead.
    refused.id = 3;
    refused.maxLevel = 4;
    tavsdisc::SkillsDataSourceRow again = athletic;
    // Both maxima are lowered together, so the row passes the check that refuses the one above.
    // The id is still athletic's, which leaves the repeat as its only flaw. It has to come after
    // athletic in the list to be the second of the two.
    again.maxLevel = 3;
    again.childMaxLevel = 3;
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(tavsdisc::SkillsDataSource({athletic, logic, refused, again}), image, error);
    return image;
}

// A tav-making database of one species with a worn torso and hair,
// a textured layer, the body-part types and the three costumes the parts
// read; the operations walk every kind of step over it.
// An appearance record: version 12 as the record writes it, the older ones
// laid out by hand around the body parts' own records of that version.
Bytes AppearanceRecord(int version)
{
    MakTavDescription record(Character::kAdultFemale);
    // The current version can be produced by the record's own code. A default-made buffer counts
    // the bytes first, and a second one writes them into a vector of just that size. Older
    // versions take the long way below.
    if (version == MakTavDescription::kVersion)
    {
        ReconBuffer counter;
        record.DoStream(&counter, 0, true);
        Bytes bytes(static_cast<std::size_t>(counter.GetPosition()));
        ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
        record.DoStream(&writer, 0, true);
        return bytes;
    }
    Bytes out;
    // The helpers append values with the low byte first, each built on the smaller one: 0xFEED
    // goes out as ED FE. The order is the opposite of PutBE, so the two must not be mixed here.
    auto u8 = [&](unsigned int v) { out.push_back(static_cast<unsigned char>(v)); };
    auto u16 = [&](unsigned int v) {
        u8(v & 0xFF);
        u8(v >> 8);
    };
    auto u32 = [&](unsigned int v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // The fields from here on must keep their order and sizes, since the format has no lengths
    // that would let a reader skip a mistake. The version byte follows the marker at once and
    // decides the form of what comes after.
    u16(0xFEED);
    u8(static_cast<unsigned int>(version));
    // Two names of 32 units each. The remainder restarts the pattern at i = 32, so both read abc
    // followed by 29 zeros.
    for (int i = 0; i < 64; ++i)
        u16(i % 32 < 3 ? 'a' + static_cast<unsigned int>(i % 32) : 0);
    u32(0);
    u32(0xFFFFFFFF);
    // Versions up to 10 hold the body parts inline and four zero words after them. Version 11 has
    // neither, so its record goes straight on.
    if (version <= 10)
    {
        for (int part = 0; part < Character::kNumBodyParts; ++part)
        {
            // The scalp has no record in these versions. Writing one would shift the parts after
            // it.
            if (part == Character::kScalp)
                continue;
            // Each part is written by its own code at the older version, with a counting pass for
            // the size and a writing pass for the bytes. Only the frame around the parts is laid
            // out by hand.
            TavBodyPart* made = record.GetBodyPartByIndex(part);
            ReconBuffer counter;
            made->DoStream(&counter, version);
            Bytes bytes(static_cast<std::size_t>(counter.GetPosition()));
            ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
            made->DoStream(&writer, version);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        for (int i = 0; i < 4; ++i)
            u32(0);
    }
    // Six words up to version 9 and seven after it. The fifth is the only one that is not zero,
    // and it exists in both cases.
    for (int r = 0; r < (version <= 9 ? 6 : 7); ++r)
        u32(r == 4 ? 0x3F800000 : 0);
    u8(1);
    u8(2);
    if (version <= 10)
    {
        u8(0);
        u16(100);
    }
    // Each dress set takes five bytes for each body part, with 25 parts from version 11 and 24
    // before: 125 or 120 zero bytes a set.
    for (int d = 0; d < static_cast<int>(Tav::kNumDressSets); ++d)
        for (int i = 0; i < 5 * (version >= 11 ? 25 : 24); ++i)
            u8(0);
    // The closing word belongs to versions 9, 10 and 11 only; version 8 ends with the dress sets.
    if (version >= 9 && version <= 11)
        u32(0x2008);
    return out;
}

Bytes BodyPartsImage()
{
    std::string types;
    std::string costume;
    // Builds two JSON lists side by side, one with a description for each of the 25 parts and one
    // with the costume's choice for it. The comma goes in front of each entry but the first, so
    // there is none left over at the end.
    for (int part = 0; part < 25; ++part)
    {
        const bool wears = part == 3 || part == 4;
        types += std::string(part ? ", " : "") + R"({"name": "part)" + std::to_string(part) + R"(", "flags": )" +
                 (wears ? "2" : "0") + R"(, "modelInfos": [{"code": "C", "styles": [{"code": "s0", "states": 3},
                 {"code": "s1", "states": 3, "repaired": 0}]}, {"code": "B", "styles": [{"code": "b0", "states": 1}]}]})";
        // Parts 3, 4 and 12 wear the set called nude, which must exist under that name in the sets
        // below. The rest get an empty string.
        costume += std::string(part ? ", " : "") + (part == 3 || part == 4 || part == 12 ? "\"nude\"" : "\"\"");
    }
    // The same two sets are pasted in for hair, torso and brows. They differ in the lengths of
    // their lists, and one model id of the second set is empty.
    const std::string sets = R"([{"name": "nude", "flags": 31, "modelIds": ["m0", "m1", "m2"], "textureNames": ["a"],
        "compositedTextureIds": ["t0"], "iconTextureIds": ["i0"], "hitPoints": 5, "armor": [0, 0, 0]},
        {"name": "worn", "flags": 289, "modelIds": ["m3", "", "m4"], "textureNames": ["bw", "r"],
        "compositedTextureIds": ["t1", "t2", "t3", "t4"], "iconTextureIds": ["i1"], "hitPoints": 10, "armor": [2, 255, 1]}])";
    // The raw string is interrupted where the generated lists are spliced in, so the brackets
    // before and after each splice belong together. The record types come first, as the tables
    // refer to them by name.
    const std::string source = R"({"records": [
      {"name": "Style", "size": 8, "fields": [{"name": "code", "type": "string"},
          {"name": "states", "type": "u8", "offset": 4}, {"name": "repaired", "type": "u8", "offset": 6}]},
      {"name": "Model", "size": 8, "fields": [{"name": "code", "type": "string"},
          {"name": "styles", "type": "vector:record:Style"}]},
      {"name": "Info", "size": 24, "fields": [{"name": "name", "type": "string"},
          {"name": "modelInfos", "type": "vector:record:Model", "offset": 8}, {"name": "flags", "type": "u32", "offset": 12}]},
      {"name": "Set", "size": 32, "fields": [{"name": "name", "type": "string"},
          {"name": "modelIds", "type": "vector:symbol"}, {"name": "textureNames", "type": "vector:string"},
          {"name": "compositedTextureIds", "type": "vector:symbol"}, {"name": "iconTextureIds", "type": "vector:symbol"},
          {"name": "flags", "type": "u32"}, {"name": "hitPoints", "type": "i32"}, {"name": "armor", "type": "vector:u8"}]}],
    "tables": [
      {"name": "Tav::BodyPartTypeInfoTableQLM6", "rowSize": 28, "fields": [
          {"name": "bodyParts", "type": "vector:record:Info"}, {"name": "typeCodes", "type": "vector:string"}],
       "rows": [{"name": "main", "bodyParts": [)" +
                               types + R"(], "typeCodes": ["am"]}]},
      {"name": "Tav::TavPartsQLM6", "rowSize": 104, "fields": [{"name": "hair", "type": "vector:record:Set", "offset": 12},
          {"name": "torso", "type": "vector:record:Set", "offset": 16}, {"name": "brows", "type": "vector:record:Set", "offset": 48}],
       "rows": [{"name": "adult male", "hair": )" +
                               sets + R"(, "torso": )" + sets + R"(, "brows": )" + sets + R"(}]},
      {"name": "Tav::CostumesQLM6", "rowSize": 36, "fields": [{"name": "am", "type": "vector:string", "offset": 4}],
       "rows": [{"name": "default", "am": [)" +
                               costume + R"(]}, {"name": "naked", "am": [)" + costume + R"(]}]}]})";
    Bytes image;
    std::string error;
    tavsdisc::CompileCompactTables(source, image, error);
    // Species 0, the torso; then (value, step) pairs through every step.
    std::vector<std::uint8_t> ops = {0, 4};
    // Sixteen pairs of value and step. Step 0 gets the value 3, step 1 the value 1 and the others
    // 10 + step, so the last pair is 25 and 15.
    for (std::uint8_t step = 0; step < 16; ++step)
        ops.insert(ops.end(), {static_cast<std::uint8_t>(step == 0 ? 3 : step == 1 ? 1 : 10 + step), step});
    return fuzzops::Join(ops, image);
}

// Four rows of 48 bytes, which is the 2 times 24 given to the constructor. The first 20 bytes of
// each row are 1, a run that packs well. The rest are i * r, so row 0 ends in zeros and row 3
// climbs to 47 * 3 = 141. The same array is written raw and packed.
Bytes TwoDArray(bool packed)
{
    _c2DArray array(2, 4, 24, "seed");
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 48; ++i)
            array.GetRow(r)[i] = static_cast<unsigned char>(i < 20 ? 1 : i * r);
    return records::CountAndWrite([&](ReconBuffer* buffer) { array.DoStream(buffer, packed); }).bytes;
}

// Makes an 8 x 8 image whose levels halve each time. Callers ask for at most three levels, which
// brings the side down to 2.
tavsdisc::TextureImage SeedTexture(int bitsPerPixel, int format, int levels)
{
    tavsdisc::TextureImage image;
    image.width = 8;
    image.height = 8;
    image.bitsPerPixel = static_cast<std::uint8_t>(bitsPerPixel);
    image.format = static_cast<std::uint8_t>(format);
    for (int i = 0; i < levels; ++i)
    {
        // Each row is rounded up to whole bytes and then multiplied by the number of rows. At 4
        // bits a pixel the levels take 32, 8 and 2 bytes. Rounding the whole level instead of the
        // row would be too small for narrow levels with odd bit counts.
        Bytes level(static_cast<std::size_t>(((8 >> i) * bitsPerPixel + 7) / 8 * (8 >> i)));
        for (std::size_t k = 0; k < level.size(); ++k)
            level[k] = static_cast<unsigned char>(k / 5);
        image.levels.push_back(level);
    }
    // Only this format gets a palette here: four entries of 32 bits, so 16 bytes. Both palette
    // fields have to agree with that length.
    if (format == 132)
    {
        image.bitsPerPaletteEntry = 32;
        image.paletteEntries = 4;
        image.palette = Bytes(16, 0x80);
    }
    return image;
}

// Wraps the texture payload in a resource header. The memory_form seed bypasses this function, as
// that form is made directly from the image.
Bytes TextureFile(int bitsPerPixel, int format, int levels)
{
    return tavsdisc::MakeDataHeader(12, 0x5458464C,
                                    tavsdisc::MakeTexturePayload(SeedTexture(bitsPerPixel, format, levels)));
}

Bytes Flash()
{
    tavsdisc::TextureImage logo = SeedTexture(8, 132, 1);
    // Grows the 16-byte palette to 1024 bytes, 256 entries of 32 bits, which is one for each value
    // an 8-bit pixel can have. The added entries are zero.
    logo.palette.resize(1024);
    // Four entries with four different endings. The first two hold plain text in place of real
    // contents, while the geometry and the picture are built by their own writers.
    std::vector<tavsdisc::BigEntry> entries = {
        {"menu.vur", Text("image")},
        {"menu.const", Text("constants")},
        {"frame.geo", tavsdisc::MakeGeometryFile(Text("quad"))},
        {"logo.tgq", tavsdisc::MakeTgq(logo, 1, 2)},
    };
    Bytes file;
    std::string error;
    tavsdisc::MakeFlashFile(entries, file, error);
    return file;
}

// A model of two weldable submodels, one skinned with palettes and weights,
// one with morph deltas and index data, plus a light, dummy and camera.
Bytes Model(unsigned int version)
{
    // The first submodel comes from the model text and the second is assembled by hand below. The
    // text names version 74, but the version passed in replaces it right after the compile, which
    // is how one description serves both model seeds.
    tavsdisc::ModelDesc desc;
    std::string error;
    tavsdisc::CompileModelText("version 74\nflags weldable\nsubmodel -1\npart a\nstrip\n"
                               "v 0 0 0 0 0 1 0 0\nv 1 0 0 0 0 1 1 0\nv 0 1 0 0 0 1 0 1\n"
                               "light spot 1 1 1 2\ndummy d 0 1 0\ncamera c 0 0 5 0.7\n",
                               desc, error);
    desc.version = version;
    tavsdisc::ModelSubModel sub;
    sub.node = 1;
    tavsdisc::ModelPart part;
    part.flags = 0x200 | 0x100 | 0x20 | 0x10;
    tavsdisc::ModelStrip strip;
    // Two vertices of three coordinates. The other per-vertex lists are sized to match: eight
    // weights are four for each vertex, and there are two vertex flags and a list vertex count of
    // 2.
    strip.positions = {0, 0, 0, 2, 0, 0};
    strip.skin = true;
    strip.weightsOn = true;
    strip.weights = {255, 0, 0, 0, 0, 128, 0, 0};
    strip.palette = {{2, 0}};
    for (auto& deltas : strip.morphDeltas)
        deltas.assign(8, 3);
    strip.listVertexCount = 2;
    strip.indexStride = 1;
    strip.commandList = {0, 0, 0, 1};
    strip.vertexFlags = {0, 1};
    part.strips = {strip};
    sub.parts = {part};
    desc.subModels.push_back(sub);
    tavsdisc::ModelVolume volume;
    volume.name = "v";
    volume.nx = volume.ny = volume.nz = 3;
    volume.frames = 2;
    // Two frames of 3 x 3 x 3 points with three coordinates each, so 162 floats. The number has to
    // follow the three sizes and the frame count set above it.
    volume.points.assign(2 * 27 * 3, 0.5f);
    desc.volumes = {volume};
    // Comes last because it works from the finished description; a submodel or volume added after
    // it would not be counted.
    tavsdisc::ComputeModelBounds(desc);
    return tavsdisc::WriteModel(desc);
}

// A ground of 16 parts in one quad tree, each part's square a strip with
// its precompiled list, as large level meshes are.
Bytes SubModelGround(bool compressed)
{
    tavsdisc::ModelDesc desc;
    tavsdisc::ModelSubModel sub;
    // One tree over the whole ground: 0 to 4 in both directions, which the 16 unit squares fill
    // exactly, and -10 to 10 in height.
    sub.trees.push_back({0, {0, 0, -10, 4, 4, 10}});
    const unsigned int flags = 0x200 | 0x20 | (compressed ? 0x10u : 0u);
    // In the compressed form positions are stored 4096 to the unit, so a corner at 2 becomes 8192.
    // Only the strip's positions are scaled. The part's bounds and the tree's box stay in plain
    // units.
    const float unit = compressed ? 4096.0f : 1.0f;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            tavsdisc::ModelPart part;
            part.flags = flags;
            const float x0 = static_cast<float>(i), y0 = static_cast<float>(j);
            tavsdisc::ModelStrip strip;
            // The corners go in strip order: lower left, lower right, upper left, upper right, so
            // two triangles cover the square. For i = 2 and j = 1 the first corner is (2, 1) and
            // the last (3, 2).
            strip.positions = {x0 * unit, y0 * unit,       0, (x0 + 1) * unit, y0 * unit,       0,
                               x0 * unit, (y0 + 1) * unit, 0, (x0 + 1) * unit, (y0 + 1) * unit, 0};
            // The call also sets the strip's indexOffset through its last argument. The flags must
            // be those of the part, and the stride further down is derived from the same value, so
            // the list and its description agree.
            strip.commandList = EModelWriteList(flags, {0, 1, 2, 3}, strip.indexOffset);
            strip.listVertexCount = 4;
            strip.indexStride = static_cast<std::uint8_t>(EModelListStride(flags));
            strip.vertexFlags = {1, 2, 3, 4};
            part.strips = {strip};
            part.bounds = {x0, y0, 0, x0 + 1, y0 + 1, 0};
            part.quadTreeDepth = 2;
            // Numbers the four squares of each 2 x 2 group: with j odd, an even i gives 0 and an
            // odd i gives 1; with j even, an odd i gives 2 and an even i gives 3. The square at i
            // = 2, j = 1 is therefore in quadrant 0. A depth of 2 fits the grid, as halving 4
            // twice gives 1.
            part.quadrant = (j % 2) ? ((i % 2) ? 1 : 0) : ((i % 2) ? 2 : 3);
            part.quadScaleX = part.quadScaleY = 1.0f;
            sub.parts.push_back(part);
        }
    desc.subModels.push_back(sub);
    tavsdisc::ComputeModelBounds(desc);
    return tavsdisc::WriteModel(desc);
}

// Rays down and slanted, a shared-corner test, a morph and a texture move.
Bytes SubModelOps()
{
    return {0,    0,    0x01, 0x80, 0x01, 0x80, 0x10, 0x00, 0, 0, 0, 1, 0x01, 0x40, 0x02, 0x40,
            0x10, 0x00, 1,    0x00, 0x20, 0x00, 0x20, 0,    0, 0, 2, 0, 3,    0,    4,    1};
}

// Three glyphs and two pages. The kerning pair must be made of characters that have glyphs, here A
// and V. Both font seeds use this description, one written in the current form and one in the old.
tavsdisc::FontDesc Font()
{
    tavsdisc::FontDesc desc;
    tavsdisc::FontSizeDesc size;
    size.nominal = 12;
    size.cellHeight = 14;
    size.glyphs = {{'A', 0, 10, 0, 0}, {'V', 10, 20, 0, 1}, {' ', 20, 24, 0, 0}};
    size.pages = {{1, 64, 64}, {2, 64, 64}};
    desc.sizes = {size};
    desc.metrics = {900, -200, 1000, 0, 0, 300};
    desc.kerning = {{tavsdisc::FontPairKey('A', 'V'), -80}};
    return desc;
}

// The effect resources in each of their forms, with the operations their
// targets run: load, load again, write back and reload, refresh.
bool EffectSeeds(const std::filesystem::path& root)
{
    // Shared by the attachment, emitter and particle description seeds, so their targets go
    // through the same sequence. The sequencer and the running emitter have lists of their own.
    const std::vector<std::uint8_t> ops = {0, 2, 0, 1, 2};
    bool ok = true;
    tavsdisc::AttachmentDesc attachment;
    attachment.nodes = {{0x81, 2, 5, 0x12345678}, {1, 0, -1, 0x9ABCDEF0}};
    ok &= Save(root / "effects_attachment", "current", fuzzops::Join(ops, tavsdisc::WriteAttachment(attachment)));
    // The nodes stay as they are and only the version changes, so the writer produces the older
    // form of the same attachment.
    attachment.version = 1;
    ok &= Save(root / "effects_attachment", "old", fuzzops::Join(ops, tavsdisc::WriteAttachment(attachment)));
    tavsdisc::EmitterDesc emitter;
    std::string error;
    // Compiled once and then written at each of the four versions in the loop below, which changes
    // nothing but the version field between the writes.
    tavsdisc::CompileEmitterText("lifetime 2\ninterval 0.5\nper_burst 3\nmax_live 20\ncamera_pull 0.5\n"
                                 "texture seed\noffset 1 2 3\nparticle drift 0 0 1\n",
                                 emitter, error);
    for (std::uint32_t version = 1; version <= 4; ++version)
    {
        emitter.version = version;
        ok &= Save(root / "effects_emitter", "v" + std::to_string(version),
                   fuzzops::Join(ops, tavsdisc::WriteEmitter(emitter)));
    }
    // Frames of a running emitter: updates, a burst, a fade, draws with and
    // without the camera; the ring, a box and the gradient.
    const std::vector<std::uint8_t> frames = {0, 2, 3, 0, 8, 1, 12, 4, 4, 2, 100, 3, 0, 64, 3};
    const char* shapes[] = {"flags2 0x2\n", "flags 0x200\nvolume 1 2 3\n", "flags 0x20200\nvolume 1 1 1\n"};
    // Each round starts from a fresh description, so the settings of one shape do not carry over
    // to the next. The shape's own lines are added after the common ones in the same text.
    for (int shape = 0; shape < 3; ++shape)
    {
        tavsdisc::EmitterDesc running;
        tavsdisc::CompileEmitterText(std::string("lifetime 2\ninterval 0.1\nper_burst 5\nmax_live 40\n"
                                                 "flags2 0x80000\nparticle alpha_ramp_base 255\n"
                                                 "particle start_colour 100 100 100 200\n"
                                                 "particle colour_max 255 255 255 255\nparticle max_size 1\n") +
                                         shapes[shape],
                                     running, error);
        ok &= Save(root / "particle_emitter", "shape" + std::to_string(shape),
                   fuzzops::Join(frames, tavsdisc::WriteEmitter(running)));
    }
    ok &= Save(root / "effects_sequencer", "header", fuzzops::Join({0, 1}, tavsdisc::WriteSequencer({1, 2, 3, 4})));
    tavsdisc::ParticleDescriptionDesc particle;
    tavsdisc::SetParticleModels(particle, {11, 22, 33});
    ok &=
        Save(root / "particle_description", "models", fuzzops::Join(ops, tavsdisc::WriteParticleDescription(particle)));
    // Cleared before the second use. The model ids set for the first seed would otherwise remain
    // next to the single id set below.
    particle = {};
    tavsdisc::SetParticleId(particle, 44);
    particle.legacy = true;
    ok &= Save(root / "particle_description", "legacy_shader",
               fuzzops::Join(ops, tavsdisc::WriteParticleDescription(particle)));
    return ok;
}

// Five nodes, each naming its parent by position: the root has -1, both arms have 0, and the hands
// have 1 and 2. Parents stand before their children, so keep that order when adding a node.
tavsdisc::CharacterDesc Skeleton()
{
    tavsdisc::CharacterDesc desc;
    std::string error;
    tavsdisc::CompileCharacterText("node root -1 0 0 0\nnode l_arm 0 -1 0 0\nnode r_arm 0 1 0 0\n"
                                   "node lefthand 1 -2 0 0\nnode righthand 2 2 0 0\n",
                                   desc, error);
    return desc;
}

// Every kind of object data in one database.
Bytes ObjectDatabaseImage()
{
    // The objects refer to one another and to the lists around them by name: the chair to the prop
    // hat, the lamp to the object global and the extension pool, and the shell to its extension.
    // Renaming one of these means renaming its references too.
    Bytes image;
    std::string error;
    tavsdisc::CompileObjectDatabase(R"({"props": [{"name": "hat", "id": 7}], "objects": [
        {"name": "chair", "treeSet": "chair", "definitions": [{"id": 1}],
         "treeTables": [{"id": 1, "entries": [{"index": 0, "checkTree": 2, "actionTree": 3, "name": "Sit",
                                               "flags": ["visitors"], "ads": [{"motive": 3, "min": 5, "range": 6}]}]}],
         "slots": [{"id": 1, "slots": [{"type": "routing", "flags": 5}, {"type": "object"}]}],
         "functionTables": [{"id": 1, "trees": {"0": 4096}}], "constants": [{"id": 1, "values": [1, 2]}],
         "stringSets": [{"id": 1, "strings": ["one"]}], "locStringSets": [{"id": 1, "strings": ["Sit"]}],
         "sounds": [{"id": 1, "sound": 5}], "propTables": [{"id": 1, "props": ["hat"]}]},
        {"name": "lamp", "semiGlobal": "global", "catalog": [{"id": 1, "name": "Lamp"}],
         "floatConstants": [{"id": 1, "constants": [{"name": "k", "value": 2.0}]}],
         "animTables": [{"id": 1, "anims": ["glow", 9]}],
         "definitions": [{"id": 1, "guid": 300, "group": 2, "subIndex": -1, "typeAttributeCount": 2, "catalogType": 64},
                         {"id": 2, "guid": 556, "group": 2, "subIndex": [0, 0], "extension": "pool"},
                         {"id": 3, "guid": 301, "group": 2, "subIndex": [1, 0], "lead": 1, "skip": 1}]},
        {"name": "global", "definitions": [{"id": 1, "guid": 1}, {"id": 2, "guid": 3, "type": 3, "colourParent": 1}]},
        {"name": "shell", "definitions": [{"id": 1, "guid": 700, "buildModeType": 10, "extension": "shell"}]},
        {"name": "template_person", "definitions": [{"id": 1, "guid": 2144955220, "type": 2}]},
        {"name": "qlm7_baby", "definitions": [{"id": 1, "guid": 2, "type": 2}]}],
        "extensions": [{"name": "pool", "pool": 1},
                       {"name": "shell", "animDefs": [{"model": "shell_0"}, {"model": "shell_1"}], "levelHeights": [0.0, 3.5]}]})",
                                    image, error);
    // The message is printed here, as the image is the only thing handed back. The run goes on and
    // the caller saves what the compiler produced.
    if (!error.empty())
        std::fprintf(stderr, "tavs-fuzz-seeds: object database: %s\n", error.c_str());
    return image;
}

// Assembles one small tree from text and takes its record. When the assembler yields no tree, the
// seed is empty, and the first element is not touched.
Bytes TreeChunk()
{
    std::vector<tavsdisc::AssembledTree> trees;
    std::string error;
    tavsdisc::AssembleTrees("tree 1 T params 1 locals 1\n 0: 9 1 false 3\n 1: 9 true error\n", trees, error);
    return trees.empty() ? Bytes() : trees[0].record;
}

// A list with one routing slot and one slot at its defaults, written by the program's own record
// builder at version 168.
Bytes SlotChunk()
{
    IFFSlotDescList list;
    SlotDescriptor routing;
    routing.type = kSlotRouting;
    list.AddSlot(routing);
    list.AddSlot(SlotDescriptor());
    SimpleReconObject<IFFSlotDescList> wrapped(&list, IFFSlotDescList::kResourceType);
    // The builder hands back a memory block that this function must release. The bytes are copied
    // into the vector first, because the block is gone after HFree. A null result leaves the seed
    // empty.
    Memory::HandleNode* handle = ReconBuilder::Compact(&wrapped, 168);
    Bytes out;
    if (handle)
        out.assign(static_cast<unsigned char*>(handle->data), static_cast<unsigned char*>(handle->data) + handle->size);
    Memory::HFree(handle);
    return out;
}

// A short movie of flat pictures, with or without sound.
// A list as the geometry compiler builds it with the list builder: `count`
// vertices of position, colour and one coordinate set, all indexed (16-bit
// above 254 vertices), behind the reader's layout header.
Bytes GXListSeed(std::uint16_t count)
{
    // Above 254 vertices an index no longer fits beside the values a byte can hold, so the list
    // switches to two bytes per index. The header bytes below and the writes in the loop both
    // follow this one choice.
    bool wide = count > 254;
    std::uint8_t type = wide ? GX_INDEX16 : GX_INDEX8;
    // A header of seven bytes, with the index type at the places of the three attributes used and
    // zero elsewhere. The last byte is the number of elements, capped at 255 because it must fit
    // in a byte: a list of 300 vertices says 255.
    Bytes out = {0, type, 0, type, type, 0, static_cast<std::uint8_t>(count > 255 ? 255 : count)};
    // Three indexes a vertex take 3 or 6 bytes, the begin command takes 3, and 31 more round up to
    // a multiple of 32. Ten vertices need 33 bytes and get 64; 300 need 1803 and get 1824. The
    // size must already include the padding that is added at the end.
    std::vector<std::uint8_t> block(((count * (wide ? 6u : 3u) + 34u) / 32u) * 32u);
    GDLObj object;
    GDInitGDLObj(&object, block.data(), static_cast<std::uint32_t>(block.size()));
    // The GD calls write to a current object that is global to the library. It is set back to null
    // before this function returns, because the object is a local.
    GDSetCurrent(&object);
    GDBegin(GX_TRIANGLESTRIP, static_cast<GXVtxFmt>(7), count);
    // The vertex count given to GDBegin promises this many vertices of three indexes. Writing
    // fewer or more would leave the command out of step with its data.
    for (std::uint16_t i = 0; i < count; ++i)
        for (int attr = 0; attr < 3; ++attr)
        {
            // Indices past 254 wrap into the 255 elements the header allows.
            if (wide)
                GDWriteU16(static_cast<std::uint16_t>(i % 255));
            else
                GDWriteU8(static_cast<std::uint8_t>(i));
        }
    // Fills up to the next multiple of 32 while the object is still current. The offset read
    // further down therefore includes the padding.
    GDPadCurr32();
    GDSetCurrent(nullptr);
    out.insert(out.end(), block.begin(), block.begin() + object.offset);
    return out;
}

// A model strip's precompiled list as the model writer makes it: position,
// normal and coordinates 16-bit indexed, as many elements as vertices.
Bytes ModelListSeed(std::uint16_t count)
{
    constexpr unsigned int kFlags = ESubModelShader::kNormals | ESubModelShader::kTexCoords;
    // Same header layout as the list above, with normals in place of colours and 16-bit indexes
    // throughout. The count goes into one byte here without a cap, so it must not exceed 255; Run
    // asks for 24.
    Bytes out = {0, GX_INDEX16, GX_INDEX16, 0, GX_INDEX16, 0, static_cast<std::uint8_t>(count)};
    std::vector<std::uint16_t> order(count);
    // Vertex i uses element i, which is why the header can give the vertex count as the number of
    // elements.
    for (std::uint16_t i = 0; i < count; ++i)
        order[i] = i;
    // The list writer needs somewhere to report where its indexes begin. The seed makes no use of
    // the number.
    std::uint32_t indexStart = 0;
    Bytes list = EModelWriteList(kFlags, order, indexStart);
    out.insert(out.end(), list.begin(), list.end());
    return out;
}

// Three frames of 32 x 16 at 30 a second. With sound, 3000 equal samples are added and the flag is
// set along with them; without it the sound fields keep their defaults.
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
    // The picture is made at 32 x 16, which the two bytes in front stand for, so both have to
    // change together. One frame is synthesised and encoded at quality 80.
    tavsmovie::EncodeJpeg(tavsmovie::SynthesiseLogo(32, 16, 1)[0], 80, jpeg, error);
    out.insert(out.end(), jpeg.begin(), jpeg.end());
    return out;
}

// The same sound is listed twice, in step with the limit of two, so the reader goes through its
// per-sound part more than once.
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

// The same volume behind a byte that picks one of three readers. It has 27 points in each of two
// frames, 54 in all, which must match the 3 x 3 x 3 size.
Bytes BSplineSeed(unsigned char reader)
{
    tavsdisc::BSplineVolumeSource volume;
    volume.name = "lattice";
    volume.nx = volume.ny = volume.nz = 3;
    // Coordinates come from the point's number: p = 14 in frame 1 gives 0.5 * (14 % 3) = 1.0, 14 /
    // 9 = 1 and 0.25. The last coordinate depends on the frame alone, so the whole lattice shifts
    // between the two frames.
    for (int f = 0; f < 2; ++f)
        for (int p = 0; p < 27; ++p)
            volume.points.push_back(
                {0.5f * static_cast<float>(p % 3), static_cast<float>(p / 9), 0.25f * static_cast<float>(f)});
    Bytes out{reader};
    Bytes record = tavsdisc::BSplineVolumeRecord(volume);
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

// The world grid: a town's world record, and each resource of the older
// files with the byte that picks it.
bool WorldGridSeeds(const std::filesystem::path& folder)
{
    bool ok = true;
    {
        // Picker byte 0 means the record of the current form, which follows it directly. The older
        // files below use 1 and 2 and need a second byte.
        worldtown::Town town;
        town.Build();
        Bytes record = town.Record();
        record.insert(record.begin(), 0);
        ok &= Save(folder, "record", record);
    }
    for (const int pick : {1, 2})
    {
        // A new file and a new town for each older version, so the second pass does not find
        // resources left by the first.
        FakeResFile file;
        worldtown::Town town;
        town.Build();
        town.WriteLegacy(file, worldtown::kVersions[pick]);
        for (int i = 0; i < 16; ++i)
        {
            // Looks for each of the 16 older resources by type and id. One that this version does
            // not write is passed over, so the number of seeds may differ between versions.
            const auto at = file.mEntries.find({cFixedWorld::kArryType, static_cast<short>(worldtown::kLegacyIds[i])});
            if (at == file.mEntries.end())
                continue;
            Bytes seed = worldtown::Bytes(at->second.handle);
            // Two bytes in front: which version, then which resource. The file name carries the
            // same pair, with the version spelled out.
            seed.insert(seed.begin(), {static_cast<unsigned char>(pick), static_cast<unsigned char>(i)});
            ok &= Save(folder, "v" + std::to_string(worldtown::kVersions[pick]) + "_" + std::to_string(i), seed);
        }
    }
    return ok;
}

// The wishes resource at its three versions: events, a lifetime wish, a
// tree that leads back to its root, a tree of one node and icon tables.
bool WishesSeeds(const std::filesystem::path& folder)
{
    // Compiled once from text and then written at three versions. Each later step is tied to ok
    // with &&, so the first failure ends the writing, and a failed compile writes nothing.
    tavsdisc::WishesDesc desc;
    std::string error;
    bool ok = tavsdisc::CompileWishesText("event 10 0 4 0 strings=7 icon=sm_meet\n"
                                          "event 30 0 0 2\n"
                                          "event 95 95 0 0\n"
                                          "lifetime 500 score=2500\n"
                                          "tree 3\n"
                                          "node 10 target=9 number=5 compare=4 children=1,2\n"
                                          "node 30 inherit-target inherit-number children=0\n"
                                          "node 95 number=65016 hidden\n"
                                          "tree 8\n"
                                          "node 10\n"
                                          "icons 3\n"
                                          "key 1 skill_one\n"
                                          "key 2 UNDEFINED\n",
                                          desc, error);
    for (std::uint32_t version = 1; ok && version <= 3; ++version)
        ok = Save(folder, "v" + std::to_string(version), fuzzops::Join({}, tavsdisc::WriteWishes(desc, version)));
    // Lookups, an icon, then bookmarks on each tree saved at both versions.
    ok = ok && Save(folder, "walks",
                    fuzzops::Join({0, 0, 10, 1, 3, 0, 1, 2, 0, 0, 0, 9, 0, 5, 0, 40, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0},
                                  tavsdisc::WriteWishes(desc, 3)));
    if (!ok)
        std::fprintf(stderr, "wishes seeds: %s\n", error.c_str());
    return ok;
}

// The wishes manager's record: the first operation picks the version (160
// or 208 here), then promises and drops on its slots.
bool WishesManagerRecordSeeds(const std::filesystem::path& folder)
{
    Simulation::WishesManager manager;
    // A reference into the manager, so the assignments below change the state that DoStream saves.
    // A copy here would leave the record at its defaults.
    Simulation::WishesManager::LifeState& life = manager.GetLifeState();
    life.partnerGuids[0] = 7;
    life.richSpouseGuid = 9;
    life.lastLotType = 3;
    bool ok = true;
    // Pairs the operation byte with the version it selects in the target, 1 with 160 and 7 with
    // 208. The record is written at the second number and only the first is stored.
    for (const auto& [choice, version] : {std::pair<std::uint8_t, int>{1, 160}, {7, 208}})
    {
        // One pass to count and one to write, both at the same version, since the size depends on
        // it.
        ReconBuffer counter;
        manager.DoStream(&counter, version);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(counter.GetPosition()));
        ReconBuffer out(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
        manager.DoStream(&out, version);
        ok = ok && Save(folder, "v" + std::to_string(version), fuzzops::Join({choice, 0, 0, 0, 1, 2, 2, 0, 9}, bytes));
    }
    return ok;
}

// The town's waypoint graph: a street with a sidewalk and two entrances, and
// a graph with a repeated name and a link to a name without a record.
// A language's texts as the fuzz target takes them: the two lengths, the
// strings, the keys and the gender map.
Bytes LocStringsSeed(const tavsdisc::LocStringsDesc& desc)
{
    // Strings and keys come from one call because they belong together; the gender map is written
    // separately.
    Bytes strings;
    Bytes keys;
    tavsdisc::WriteLocStrings(desc, strings, keys);
    const Bytes gender = tavsdisc::WriteLocGender(desc);
    // Eight bytes for two lengths, high byte first: the strings at 0 and the keys at 4. The gender
    // map has no length of its own and is whatever follows the keys, so it must stay last.
    Bytes data(8);
    WriteU32BE(data.data(), static_cast<std::uint32_t>(strings.size()));
    WriteU32BE(data.data() + 4, static_cast<std::uint32_t>(keys.size()));
    data.insert(data.end(), strings.begin(), strings.end());
    data.insert(data.end(), keys.begin(), keys.end());
    data.insert(data.end(), gender.begin(), gender.end());
    // Read again, look up key 12 and the female form, substitute the tags
    // of the third text in a buffer of 10 units with extra texts, rewrite,
    // clear.
    return fuzzops::Join({0, 1, 0, 0, 0, 12, 4, 0, 2, 0, 10, 1, 2, 3}, data);
}

bool WaypointSeeds(const std::filesystem::path& folder)
{
    // A regular graph, compiled from text. Compiling, writing and saving are chained with &&, so
    // each step runs only on the result of a successful one, and a failure here also keeps the
    // second seed from being written.
    tavsdisc::WaypointsDesc town;
    std::string error;
    bool ok = tavsdisc::CompileWaypointsText("row 100 0 0 40 0 0 5 street\n"
                                             "row 200 0 4 40 4 0 5 sidewalk\n"
                                             "point 300 10 8 0 main\n"
                                             "point 301 30 8 0.5 entrance\n"
                                             "link 201 300\n"
                                             "link 203 301\n"
                                             "oneway 100 200\n",
                                             town, error);
    Bytes bytes;
    ok = ok && tavsdisc::WriteWaypoints(town, bytes, error) && Save(folder, "town", bytes);
    // Filled in by hand, without the text compiler. Records 0 and 2 both have the name 1, and
    // record 0 links to 77, which none of the three is called.
    tavsdisc::WaypointsDesc odd;
    odd.records.resize(3);
    odd.records[0].name = 1;
    odd.records[0].code = 9;
    odd.records[0].links = {2, 77};
    odd.records[1].name = 2;
    odd.records[1].x = 3.0f;
    odd.records[1].links = {1};
    odd.records[2].name = 1;
    odd.records[2].code = 200;
    ok = ok && tavsdisc::WriteWaypoints(odd, bytes, error) && Save(folder, "odd", bytes);
    if (!ok)
        std::fprintf(stderr, "waypoint seeds: %s\n", error.c_str());
    return ok;
}

// Prefab house recipes through their compiler: a small furnished shell with
// both wall forms, and one whose last record is cut short.
bool HutRecipeSeeds(const std::filesystem::path& folder)
{
    // Both seeds come from this one description. If the text does not compile, the message is
    // printed and the function returns before any bytes are made.
    tavsdisc::HutRecipeDesc desc;
    std::string error;
    const bool ok = tavsdisc::CompileHutRecipeText("shell objects/shell_test furnished\n"
                                                   "header 16 0 2\n"
                                                   "floor 0 0 1 3\nfloor 1 0 1 3\nfloor 0 0 2 4\n"
                                                   "wall 0 0 1 1 2 5 6\n"
                                                   "wall 1 0 1 16 3 5 6 1 2 7 8\n"
                                                   "footprint 2 0 1\n"
                                                   "object 1 0 1 2 281321473\n"
                                                   "object 0 0 1 0 67300629\n",
                                                   {}, desc, error);
    if (!ok)
    {
        std::fprintf(stderr, "recipe seeds: %s\n", error.c_str());
        return false;
    }
    const Bytes bytes = tavsdisc::WriteHutRecipe(desc);
    // Eight bytes are taken off the end, which leaves the header and the earlier records whole.
    // The recipe must be at least that long for the range to be valid.
    Bytes cut(bytes.begin(), bytes.end() - 8);
    // Read again, the header alone, a prefix, then a quarter turn.
    return Save(folder, "shell", fuzzops::Join({0, 1, 2, 0, 40, 3, 2}, bytes)) &&
           Save(folder, "cut", fuzzops::Join({0, 2, 0, 12}, cut));
}

// The weather's time-of-day file, its mid-lot text and its saved record,
// each as the program's writers make them.
bool WeatherSeeds(const std::filesystem::path& root)
{
    // Two of the four states have a single time with settings, one has two times, and one has
    // none. One compiled file serves two targets, weather_effects and weather_lighting.
    tavsdisc::WeatherEffectsDesc desc;
    std::string error;
    if (!tavsdisc::CompileWeatherEffectsText("state clear\nat 06:30\nfogIntensity 0.2\nfogColour 0.6 0.7 0.8\n"
                                             "fogEnd 1250\nat 18:00\nbloomAmp 0.7\nstate hurricane\n"
                                             "state rainy\nat 00:00\nfogStart 5\nstate stormy\nat 12:00\n",
                                             desc, error))
    {
        std::fprintf(stderr, "weather seeds: %s\n", error.c_str());
        return false;
    }
    const tavsdisc::Bytes effects = tavsdisc::WriteWeatherEffects(desc);
    // The lines vary on purpose of the text format: both kinds of line ending, a blank line, a
    // name given twice, a name with no values and one whose first value is empty.
    const tavsdisc::Bytes midLot =
        tavsdisc::WriteMidLotWeather("mill;a0;a1;a2;a3\r\nshed;s0\n\nmill;b0\nlonely\nbarn;;r1;r2\n");
    // The second and third events share the time 30000 and differ in their other values, so the
    // record contains a tie.
    WeatherManager weather;
    weather.AddWeatherEvent({23400, 0, 1, 0});
    weather.AddWeatherEvent({30000, 2, 0, 0});
    weather.AddWeatherEvent({30000, 0, 1, 2});
    weather.SetDamageAccumulation(1, 0.75f);
    // The size of this record is known from its version, so there is no counting pass as in other
    // record writers here. The manager is captured by reference and written twice in the same
    // state.
    auto record = [&weather](int version) {
        Bytes bytes(static_cast<std::size_t>(Weather::WeatherRecord::Size(version)));
        ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
        weather.DoStream(&writer, version);
        return bytes;
    };
    // Read again, a prefix, a raised count; again, a prefix; save and
    // read back.
    return Save(root / "weather_effects", "four",
                fuzzops::Join({0, 1, 0, 90, 2, 3}, Bytes(effects.begin(), effects.end()))) &&
           Save(root / "midlot_weather", "lines",
                fuzzops::Join({0, 1, 0, 12, 2}, Bytes(midLot.begin(), midLot.end()))) &&
           Save(root / "weather_lighting", "four",
                fuzzops::Join({0, 1, 0, 90, 2, 3, 3, 2, 40, 0, 3, 7, 120, 0}, Bytes(effects.begin(), effects.end()))) &&
           Save(root / "weather_record", "v126", fuzzops::Join({0, 0, 1}, record(126))) &&
           Save(root / "weather_record", "v130", fuzzops::Join({1, 1, 0}, record(130)));
}

// A script that holds buttons, moves the sticks and the pointer and
// switches a pad off, on both kinds of controller.
const char* const kInputScript = "# remote and pad\n"
                                 "2   remote0 B\n"
                                 "4   remote0 B C nunchuk 0.5 -0.25 pointer 0.1 0.2\n"
                                 "6   remote0\n"
                                 "8   remote1 off\n"
                                 "3   pad1 A START stick 10 -20 cstick 0 5 triggers 255 0\n"
                                 "9   pad1 off\n";

namespace
{

// Run prints this to stdout when help was asked for and to stderr when the arguments were wrong.
const char* const kUsage = "usage: tavs-fuzz-seeds FOLDER\n"
                           "  writes valid inputs for every fuzz target into FOLDER/<target>/\n";

// An animation with a channel of every kind, compiled from its source.
Bytes AnimationSeed()
{
    // The animation has 20 frames, so keys run from 0 to 19; a length change means moving the last
    // keys. The rotations are unit quaternions: 0.6 and 0.8 give 0.36 + 0.64 = 1.
    const char* const source =
        "frames 20\nfps 30\nend hold\n"
        "node\n"
        "rotation keys bits 12\nkey 0 0 0 0 1\nkey 7 0 0.6 0 0.8 spline\nkey 19 0 0 0 1\nend\n"
        "translation keys bits 10\nkey 0 0 0 0\nkey 5 1 2 3 spline tension 0.5\nkey 19 0 0 0\nend\n"
        "visibility frames 1 1 0 1\n"
        "scalarB keys bits 32 tension 0\nkey 0 1\nkey 10 2\nkey 19 3\nend\n"
        "colour const 1 0.5 0.25\n"
        "node\n"
        "rotation axis 0 0 1 keys\nkey 0 -3\nkey 9 3\nkey 19 0\nend\n"
        "morph keys bits 8\nkey 0 0\nkey 19 1\nend\n"
        "event 4\n";
    tavsdisc::AnimDesc desc;
    tavsdisc::AnimImage image;
    std::string error;
    // The image is built only if the text compiled, and both steps report into the same string, so
    // one message covers either failure. The seed is then empty.
    if (!tavsdisc::CompileAnimText(source, desc, error) || !tavsdisc::BuildAnimImage(desc, image, error))
    {
        std::fprintf(stderr, "tavs-fuzz-seeds: the animation seed: %s\n", error.c_str());
        return {};
    }
    return tavsdisc::WriteAnim(image);
}

// UI movies, assembled: the content's sources and a table of small ones,
// each checked, resolved, unresolved and resolved again.
bool MovieSeeds(const std::filesystem::path& folder, const std::vector<std::uint8_t>& opBytes)
{
    // Small movies as pairs of name and source. They come first in the list and are joined by the
    // content folder's own movies, and all are then treated alike.
    std::vector<std::pair<std::string, std::string>> sources = {
        {"empty", "frame\n"},
        {"push_every_type", "frame\naction {\n  push \"a\", 1, 2.5, 0.0, true, undefined, r:2, l:0\n  pop\n}\n"},
        {"branches", "frame\naction {\nloop:\n  pushbyte 1\n  branchiftrue loop\n  pushword -2\n  pushdword 7\n"
                     "  pushfloat 1.5\n  pushstringdictword 3\n}\n"},
        {"blocks", "frame\naction {\n  try {\n    with {\n      push \"x\"\n    }\n  } catch r:3 {\n    pop\n"
                   "  } finally {\n    stop\n  }\n  definefunction f (a, b) {\n    push \"a\"\n  }\n}\n"},
        {"sprites", "shape 1 bounds 0 0 1 1\nsprite 2\nframe\nlabel \"a\"\nplace 1 1\nevent 1 0 {\n  push 1\n}\n"
                    "frame\nremove 1\nend\nframe\nplace 1 2 name \"s\"\ncolour 0x112233\n"},
        {"functions", "frame\naction {\n  definefunction f (n) {\n    push \"n\"\n    getvariable\n    push 1\n"
                      "    subtract\n    pushduplicate\n    branchiffalse done\n    push 1, \"f\"\n    callfunction\n"
                      "done:\n    return\n  }\n  definefunction2 g (r3 a, b) preload 0x1f5 count 4 {\n"
                      "    push r:3\n    storeregister 1\n    return\n  }\n  push 4, 1, \"f\"\n  callfunction\n"
                      "  push 2, \"g\"\n  callfuncandpop\n  pop\n}\n"},
        {"classes", "frame\naction {\n  definefunction2 A (r2 x) preload 0x1 count 3 {\n    push r:1, \"x\", r:2\n"
                    "    setmember\n  }\n  definefunction B () {\n    push 0\n    push \"super\"\n"
                    "    getvariable\n    push undefined\n    callmethodpop\n  }\n  pushstringgetvar \"B\"\n"
                    "  pushstringgetvar \"A\"\n  extends\n  push \"o\", 0, \"B\"\n  newobject\n  setvariable\n"
                    "  pushstringgetvar \"o\"\n  pushstringgetvar \"A\"\n  instanceof\n  pop\n"
                    "  pushstringgetvar \"o\"\n  with {\n    push \"x\"\n    getvariable\n    pop\n  }\n}\n"},
    };
    // The content folder is fixed when the program is built. If it cannot be walked, the loop does
    // not run or stops early, and the movies gathered so far are still assembled.
    const std::filesystem::path content = std::filesystem::path(TAVS_CONTENT_DIR) / "flashes";
    std::error_code failed;
    for (std::filesystem::recursive_directory_iterator it(content, failed), end; !failed && it != end;
         it.increment(failed))
    {
        // Only assembler sources count. The stem becomes the seed's name, so sources in different
        // subfolders need different stems, also from the names listed above; the later one would
        // overwrite the earlier.
        if (it->path().extension() != ".vas")
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        sources.emplace_back(it->path().stem().string(),
                             std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    bool ok = true;
    for (const auto& [name, text] : sources)
    {
        tavsdisc::AssembledMovie movie;
        std::string error;
        // A source that does not assemble ends the whole call, and the message names the source,
        // as the list mixes built-in texts and files.
        if (!tavsdisc::AssembleMovie(text, movie, error))
        {
            gSaveError = name + ": " + error;
            return false;
        }
        Bytes data;
        const auto n = static_cast<std::uint32_t>(movie.image.size());
        // The image's length in four bytes, high byte first, then the image, then the constants.
        // The constants take the rest of the data and have no length, so nothing may be appended
        // after them.
        data = {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
        data.insert(data.end(), movie.image.begin(), movie.image.end());
        data.insert(data.end(), movie.constants.begin(), movie.constants.end());
        ok &= Save(folder, name, fuzzops::Join(opBytes, data));
    }
    return ok;
}

// Exit codes: 0 when the seeds were written or help was shown, 1 when something could not be made
// or written, 2 for wrong arguments. Past the argument checks it goes through the targets one by
// one.
int Run(int argc, char** argv)
{
    // Tested before the check for unknown options, since a help option begins with a dash too.
    if (argc == 2 && tavscli::IsHelp(argv[1]))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Catches mistyped options that would otherwise be taken for a folder. A folder whose name
    // really begins with a dash can be given as a path such as ./-name.
    if (argc == 2 && argv[1][0] == '-')
    {
        std::fprintf(stderr, "tavs-fuzz-seeds: unknown option '%s'\n%s", argv[1], kUsage);
        return 2;
    }
    if (argc != 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::filesystem::path root(argv[1]);
    // Collects the outcome of every step below. The &= form evaluates its right side even after a
    // failure, so one run writes as many seeds as it can.
    bool ok = true;
    // The same phrase stands in the text twice, which gives the compressor a long match to refer
    // back to. The zeros seed after it is the extreme case, one byte repeated 300 times.
    const Bytes sample = Text("Avery Lund, Noor Lund; Kitchen Counter x4; Single Bed x2; "
                              "Avery Lund, Noor Lund; Kitchen Counter x4; Single Bed x2;");
    ok &= Save(root / "lzss", "text", Packed(sample));
    ok &= Save(root / "lzss", "zeros", Packed(Bytes(300, 0)));
    ok &= Save(root / "big_directory", "bigf", BigDirectory('F', 4));
    ok &= Save(root / "big_directory", "big3", BigDirectory('3', 3));
    ok &= Save(root / "big_directory", "big8", BigDirectory('8', 8));
    ok &= Save(root / "data_header", "plain", DataHeader(1, 0));
    ok &= Save(root / "data_header", "extra", DataHeader(2, 12));
    // A 10,000-byte file read through a 4,096-byte buffer: a whole buffer and
    // then 10; a 16-byte header ending at the buffer's end and then 4; near
    // the end; then through a 2,048-byte buffer from 1,000.
    ok &= Save(root / "file_system", "reads",
               fuzzops::Join({0x27, 0x10, 2,   0, 0x10, 0x00, 0, 0, 10, 1,    0x0F, 0xF0, 0,    0,    16, 0, 0, 4,
                              3,    0,    100, 0, 0,    200,  4, 1, 1,  0x03, 0xE8, 0,    0x04, 0x18, 0,  0, 10},
                             Text("the disc file's bytes")));
    ok &= Save(root / "structure_stream", "bound_tree", BoundTree());
    ok &= Save(root / "utf8", "mixed", Text("Caf\xC3\xA9 \xE2\x84\xA2 \xF0\x9F\x98\x80 plain"));
    ok &= Save(root / "scan_text", "line", Text("42 Avery 3.5"));
    ok &= Save(root / "scan_text", "pair", Text("speed = 3"));
    ok &= Save(root / "save_stream", "raw", SaveRecord(false));
    ok &= Save(root / "save_stream", "packed", SaveRecord(true));
    ok &= Save(root / "global_index", "two_folders", GlobalIndex());
    ok &= Save(root / "quickdata", "tables", Quickdata(false));
    ok &= Save(root / "quickdata", "texts", Quickdata(true));
    ok &= Save(root / "quickdata", "compact", CompactTables());
    ok &= Save(root / "quickdata", "recipes", RecipeTables());
    ok &= Save(root / "quickdata", "socials", SocialTables());
    // Saved as plain data first, because the Stateful call that follows rewrites each file in this
    // folder. This order holds for all the folders that are passed to Stateful.
    ok &= Save(root / "tree_set", "trees", TreeSet());
    // Loaded whole, cut short, after other bytes, emptied and loaded again.
    ok &= Stateful(root / "tree_set", {0, 1, 0, 40, 2, 17, 0, 3, 0});
    // The first number is the target's index for the version given second. Only the index is
    // stored in the seed, so a wrong pair would have the record read at another version.
    ok &= Save(root / "simulator_record", "v207", SimulatorRecord(7, 207));
    ok &= Save(root / "simulator_record", "v100", SimulatorRecord(4, 100));
    ok &= Save(root / "simulator_record", "v20", SimulatorRecord(0, 20));
    ok &= ChunkFiles(root / "chunk_file");
    ok &= Save(root / "house_registry", "house", houseregistry::SavedHouse(false));
    ok &= Save(root / "house_registry", "tutorial", houseregistry::SavedHouse(true));
    // Add two, remove one, update, reopen and look them up.
    ok &= Stateful(root / "chunk_file", {0, 0, 1, 40, 1, 1, 8, 1, 2, 0, 0, 3, 0, 4, 0, 5});
    for (const auto& [name, bytes] : SoundResources())
        ok &= Save(root / "sound_resources", name, bytes);
    // One synthesised sound is saved in both file forms, so the two seeds should describe the same
    // audio.
    tavsaudio::Pcm chime;
    std::string error;
    tavsaudio::Synthesise("chime", chime, error);
    ok &= Save(root / "sound_file", "wav", tavsaudio::WriteWav(chime.samples, chime.sampleRate, 1));
    ok &= Save(root / "sound_file", "encoded", tavsaudio::Encode(chime, true));
    ok &= Save(root / "ngh_section", "flash", PackedNghSection(true));
    ok &= Save(root / "ngh_section", "disc", PackedNghSection(false));
    ok &= Save(root / "save_area", "save", SaveArea());
    {
        // The UI section's records: a 'Uix2' longer than its buffer, the
        // game's reset, then a short 'Uix1' and a record of another id.
        auto record = [](const char(&id)[5], std::uint32_t count, Bytes& out) {
            // The id is stored back to front, so Uix2 goes out as 2, x, i, U, and the count
            // follows with its low byte first. The array reference in the parameter accepts only
            // literals of four characters.
            for (int i = 3; i >= 0; --i)
                out.push_back(static_cast<std::uint8_t>(id[i]));
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(static_cast<std::uint8_t>(count >> shift));
            for (std::uint32_t i = 0; i < count; ++i)
                out.push_back(static_cast<std::uint8_t>(i * 7 + 3));
        };
        Bytes records;
        record("Uix2", 2000, records);
        // Eight zero bytes have the shape of a record head: an empty id and a count of zero, with
        // no data after it.
        records.insert(records.end(), 8, 0);
        record("Uix1", 12, records);
        record("Uixz", 4, records);
        ok &= Save(root / "ui_game_data", "records", records);
    }
    // Records in the neighbourhood, two houses and the user's part, and new
    // bytes for the host section's records, saved and read back twice.
    ok &= Stateful(root / "save_area", {0, 0, 1, 10, 0, 4, 2, 20, 0, 7, 3, 30, 0, 2, 4, 5, 4, 2,  9, 4,
                                        0, 7, 1, 1,  3, 1, 0, 3,  5, 9, 4, 1,  3, 2, 0, 6, 6, 12, 2});
    ok &= Save(root / "options_block", "fresh", OptionsBlockSeed(0, 0, false, {0, 1}));
    ok &= Save(root / "options_block", "two_members", OptionsBlockSeed(2, 4, false, {0, 1, 0}));
    ok &= Save(root / "options_block", "legacy", OptionsBlockSeed(1, 8, true, {2, 0, 1, 2, 0}));
    ok &= Save(root / "thumbnail", "stored", Thumbnail(0));
    ok &= Save(root / "thumbnail", "palette", Thumbnail(2));
    ok &= WorldGridSeeds(root / "world_grid");
    ok &= WaypointSeeds(root / "waypoints");
    ok &= HutRecipeSeeds(root / "hut_recipe");
    ok &= WeatherSeeds(root);
    {
        tavsdisc::LocStringsDesc texts;
        std::string locError;
        tavsdisc::CompileLocText("12 = Hungry\n7 = Has to Pee\n12 = again\n4294967295 = \xC3\xA9t\xC3\xA9\n"
                                 "3 = {1.amount} of <money>\n5 = <hour>:<minutes> <meridian>\n",
                                 texts, locError);
        // Pairs key 12 with key 7, both of which occur in the text above. Key 12 also stands there
        // twice, and one key is the largest 32-bit number.
        texts.female = {{12, 7}};
        ok &= Save(root / "loc_strings", "titles", LocStringsSeed(texts));
    }
    {
        // The movie's names and values, one a line: write the mood meter and a
        // name, read them back, read a clock text, shut the store and read.
        const std::string lines = "uidb:i:MoodMeter\n7\nuidb:s:TavName\nZo\xC3\xAB\n"
                                  "qd:NewUIStrings:0:hud_clock\nuidb:s:meridian\n";
        ok &= Save(root / "ui_variables", "movie",
                   fuzzops::Join({1, 0, 1, 1, 2, 3, 0, 0, 0, 2, 0, 4, 2, 0, 0, 5}, Bytes(lines.begin(), lines.end())));
    }
    // Each document of the XML tests becomes a seed under its own name, so a document added to
    // that table arrives here without further work.
    for (const xmldocs::Document& document : xmldocs::kDocuments)
        ok &= Save(root / "dirty_xml", document.name, Text(document.text));
    {
        // A movie's shapes: a solid square in two triangles and a textured
        // quad over the cache's one texture.
        vurgeo::Geometry geometry;
        vurgeo::Unit solid;
        solid.type = vurgeo::kUnitSolid;
        solid.colour = 0xFF3060C0;
        // Six points, two triangles that share the diagonal from 0,0 to 10,10. The textured unit
        // copies this list and so covers the same square.
        solid.vertices = {0, 0, 0, 10, 10, 10, 10, 10, 10, 0, 0, 0};
        vurgeo::Unit textured = solid;
        textured.type = vurgeo::kUnitTextured;
        // The 4 has to match the first number of the texture entry pushed below, as that is how
        // the unit finds its texture.
        textured.textureCharacter = 4;
        textured.uv[2] = textured.uv[3] = 1.0f;
        geometry.characters.push_back({2, {solid}});
        geometry.characters.push_back({3, {textured}});
        geometry.textures.push_back({4, 0, -1});
        ok &= Save(root / "geometry_entry", "shapes", vurgeo::Write(geometry));
    }
    {
        // A movie's shapes as the assembler writes them: solid and textured
        // units, a texture bound to an image, and one without geometry.
        tavsdisc::AssembledMovie movie;
        std::string why;
        const char* source = "shape 1 bounds 0 0 10 10\n"
                             "solid 0xff336699 0 0 10 0 10 10 10 10 0 10 0 0\n"
                             "textured 2 uv 0 0 1 1 0 0 4 0 4 4 4 4 0 4 0 0\n"
                             "image 2 texture 0\n"
                             "shape 3\n"
                             "shape 4\n"
                             "solid 0x80ffffff 1 1 2 1 2 2\n"
                             "frame\n";
        // Unlike the early returns in the helpers, a failure here only clears ok, and the seeds
        // after it are still written.
        if (!tavsdisc::AssembleMovie(source, movie, why))
        {
            gSaveError = "geometry: " + why;
            ok = false;
        }
        else
            ok &= Save(root / "geometry_entry", "assembled", movie.geometry);
    }
    ok &= WishesSeeds(root / "wishes_data");
    ok &= WishesManagerRecordSeeds(root / "wishes_manager_record");
    // The pair 133 and 134 lies on either side of the step at which the leading byte changes; the
    // third seed is the newer form without a picture.
    ok &= Save(root / "thumbnail_record", "v133", ThumbnailRecord(133, true));
    ok &= Save(root / "thumbnail_record", "v134", ThumbnailRecord(134, true));
    ok &= Save(root / "thumbnail_record", "v134_none", ThumbnailRecord(134, false));
    ok &= Save(root / "commodity_record", "v200", CommodityRecord(2, {{0x11000002, 12.5f}, {0x10000003, -4.0f}}));
    ok &= Save(root / "commodity_record", "v142_standard", CommodityRecord(1, {}));
    ok &= Save(root / "commodity_record", "v141", CommodityRecord(0, {}));
    ok &= Save(root / "commodity_tuning", "rows", CommodityTuningImage());
    ok &= Save(root / "demographic_tuning", "rows", DemographicTuningSeed({}));
    // Into the bucket measurements: add, remove, add several, complete,
    // remove from an empty bucket, typical households, clear.
    ok &= Save(root / "demographic_tuning", "operations",
               DemographicTuningSeed({1, 3, 0, 1, 3, 1, 2, 0, 2, 4, 1, 3, 4, 2, 0, 1, 3, 5, 5, 2, 3, 4, 3, 0, 6}));
    ok &= Save(root / "lot_table", "rows", LotTableImage(false));
    ok &= Save(root / "lot_table", "tuning", LotTableImage(true));
    ok &= Save(root / "lighting_table", "default", LightingTableImage());
    ok &= Save(root / "wall_set", "demo", WallSetImage());
    ok &= Save(root / "sprite_table", "demo", SpriteTableImage());
    ok &= Save(root / "floor_set", "demo", FloorSetImage());
    ok &= Save(root / "tile_sets", "demo", TileSetsImage());
    ok &= Save(
        root / "relationship_record", "v230",
        RelationshipRecord(3, {0, 1, 2, 1, 1, 2, 90, 2, 1, 2, 4, 3, 2, 5}, {{1, 2, 25.0f, 0x1}, {3, 1, -40.0f, 0}}));
    ok &= Save(root / "trait_record", "five",
               TraitRecord({}, {0x11000001, 0x11000002, 0x11000022, 0x11000033, 0x11000000}));
    ok &= Save(root / "trait_record", "empty", TraitRecord({}, {}));
    // Adds 3 and 4, replaces 4 by 5, removes 3, writes and reads back.
    ok &= Save(root / "trait_record", "operations", TraitRecord({0, 5, 0, 6, 2, 1, 7, 1, 5, 3}, {0x11000007}));
    ok &= Save(root / "relationship_record", "v170", RelationshipRecord(2, {}, {{1, 2, 10.0f, 0}}));
    // Actions performed and recharged, a topic added and removed, a topical
    // social, the memory cleared.
    ok &= Save(root / "social_manager_record", "v226", SocialManagerRecord(5, {0, 5, 1, 5, 2, 30, 3, 12, 4, 9, 5, 0}));
    ok &= Save(root / "social_manager_record", "v186", SocialManagerRecord(3, {1, 9, 0, 9}));
    ok &= Save(root / "social_manager_record", "v166", SocialManagerRecord(1, {}));
    ok &= Save(root / "conversation_record", "v226", ConversationRecord(2, {0, 1, 50, 1, 1, 7, 2, 1, 3, 1}));
    ok &= Save(root / "conversation_record", "v187", ConversationRecord(0, {}));
    ok &= Save(root / "relationship_record", "v159", RelationshipRecord(0, {4}, {{4, 5, 60.0f, 0x2000}}));
    ok &= Save(root / "opportunity_record", "v226",
               OpportunityRecord(7, {0, 1, 2, 1, 1, 1, 2, 4, 2, 1, 3, 6, 4}, OpportunitySeedSpec()));
    ok &= Save(root / "opportunity_record", "v200", OpportunityRecord(4, {3, 2, 2, 0, 2, 2}, OpportunitySeedSpec()));
    ok &= Save(root / "opportunity_record", "v185", OpportunityRecord(2, {}, OpportunitySeedSpec()));
    // 14 is 8 + 6: version 205, with the single status record in place of the manager's.
    ok &= Save(root / "opportunity_record", "v205_status", OpportunityRecord(14, {}, OpportunitySeedSpec()));
    ok &= CareerSeeds(root);
    ok &=
        Save(root / "lifetime_reward_record", "v226", LifetimeRewardRecord(3, {1, 0, 2, 2, 3, 0, 1, 4, 0, 0}, 0x8005));
    ok &= Save(root / "lifetime_reward_record", "v174_none", LifetimeRewardRecord(2, {1, 15}, 0));
    ok &= Save(root / "lifetime_reward_record", "v173", LifetimeRewardRecord(1, {1, 2}, 0));
    ok &= Save(root / "spawner_record", "v196", SpawnerRecord(3, {1, 0, 9, 1, 2, 2, 3, 0, 4, 1, 0, 0, 5, 2}));
    ok &= Save(root / "spawner_record", "v195", SpawnerRecord(2, {0, 0, 2, 1}));
    ok &= Save(root / "spawner_record", "v194", SpawnerRecord(1, {}));
    ok &= Save(root / "spawner_record", "v193", SpawnerRecord(0, {1, 2}));
    ok &= Save(root / "moodlet_record", "v149", MoodletRecord(0, MoodletSeedSpec()));
    ok &= Save(root / "moodlet_record", "v164", MoodletRecord(2, MoodletSeedSpec()));
    ok &= Save(root / "moodlet_record", "v166", MoodletRecord(4, MoodletSeedSpec()));
    ok &= Save(root / "moodlet_record", "v200", MoodletRecord(6, MoodletSeedSpec()));
    ok &= Save(root / "moodlet_record", "v200_empty", MoodletRecord(6, {}));
    ok &= Save(root / "passive_influence_tuning", "rows", PassiveInfluenceImage());
    ok &= Save(root / "skill_table", "rows", SkillTableImage());
    ok &= Save(root / "body_parts", "one_species", BodyPartsImage());
    // Goes from the current version down to 8 and so reaches each branch of AppearanceRecord. The
    // Stateful call after it wraps all five.
    for (int version : {12, 11, 10, 9, 8})
        ok &= Save(root / "appearance_record", "v" + std::to_string(version), AppearanceRecord(version));
    // Read twice into a record that changed between, verified, re-dressed
    // and copied.
    ok &= Stateful(root / "appearance_record", {4, 0, 0, 2, 2, 3, 4, 4, 0, 1, 1, 7, 7, 8, 8});
    ok &= Save(root / "person_record", "v226", PersonRecord(7, PersonSeedSpec()));
    ok &= Save(root / "person_record", "v138", PersonRecord(1, PersonSeedSpec()));
    ok &= Save(root / "person_record", "v226_empty", PersonRecord(7, {}));
    ok &= Save(root / "two_d_array", "raw", TwoDArray(false));
    ok &= Save(root / "two_d_array", "packed", TwoDArray(true));
    // Into arrays of 4 x 4 and 2 x 2 one-byte cells: read, save and read
    // back both ways, resize, read again.
    ok &= Stateful(root / "two_d_array", {0, 4, 4, 1, 2, 2, 0, 2, 1, 1, 1, 4, 0, 3, 5, 5, 0, 2, 0});
    ok &= Save(root / "texture", "coded32", TextureFile(32, 133, 2));
    ok &= Save(root / "texture", "palettised8", TextureFile(8, 132, 1));
    ok &= Save(root / "texture", "raw4", TextureFile(4, 131, 3));
    ok &= Save(root / "texture", "memory_form", tavsdisc::MakeTextureMemoryForm(SeedTexture(8, 132, 1)));
    // Two passes, of which only the second scrolls, so the seed has one pass with defaults and one
    // without.
    tavsdisc::ShaderSource plain;
    plain.passes.resize(2);
    plain.passes[1].scroll[0] = 0.25f;
    ok &= Save(root / "shader", "plain", tavsdisc::MakeShaderFile(plain));
    tavsdisc::ShaderSource sequence;
    sequence.passes.resize(1);
    sequence.sequenceTextureIds = {1, 2};
    // Positions in the list of texture ids above, so they must be below 2. Three steps of two
    // frames each make the sequence six frames long.
    sequence.sequence = {0, 1, 1};
    sequence.framesPerImage = 2;
    ok &= Save(root / "shader", "sequence", tavsdisc::MakeShaderFile(sequence));
    tavsdisc::MultiShaderSource multi;
    multi.mode = 1;
    multi.blendTime = 2.0f;
    multi.states = {{40, 1}, {8, 2}, {72, 3}};
    ok &= Save(root / "shader", "multi", tavsdisc::MakeMultiShaderFile(multi));
    ok &= Save(root / "flash", "movie", Flash());
    ok &= Save(root / "model", "v74", Model(74));
    ok &= Save(root / "model", "v57", Model(57));
    ok &= Save(root / "sub_model", "ground", fuzzops::Join(SubModelOps(), SubModelGround(false)));
    ok &= Save(root / "sub_model", "packed_ground", fuzzops::Join(SubModelOps(), SubModelGround(true)));
    // Reuses the model with skinning, morph deltas and volumes, which the plain ground lacks. The
    // operations are the same as for the ground.
    ok &= Save(root / "sub_model", "rich", fuzzops::Join(SubModelOps(), Model(74)));
    // Saved and reloaded, loaded again into itself, then laid out.
    ok &= Save(root / "font", "current", fuzzops::Join({1, 0, 2}, tavsdisc::WriteFont(Font())));
    ok &= Save(root / "font", "old_form", fuzzops::Join({1, 0, 2}, tavsdisc::WriteFontOldForm(Font(), "old")));
    ok &= Save(root / "character", "current", tavsdisc::WriteCharacter(Skeleton()));
    ok &= Save(root / "character", "old_form", tavsdisc::WriteCharacterOldForm(Skeleton(), "old"));
    ok &= Save(root / "object_database", "objects", ObjectDatabaseImage());
    ok &= Save(root / "interaction", "older", InteractionRecord(0, 115));
    ok &= Save(root / "interaction", "current", InteractionRecord(2, 226));
    ok &= Save(root / "ui_text", "tokens",
               UIText("$Me $Local:0 $MoneyLocal:1 $FoodCostLocal:0 $JobName:0:1 $GS07 $DayLocal:0 $Neighbor"));
    // Indexes into the target's versions: 101, 134, 221 and 226.
    ok &= Save(root / "household_record", "v226_player", HouseholdRecord(18, 226, true));
    ok &= Save(root / "town_save", "town", TownSave());
    ok &= Save(root / "household_record", "v221", HouseholdRecord(16, 221, false));
    ok &= Save(root / "household_record", "v134", HouseholdRecord(9, 134, false));
    ok &= Save(root / "household_record", "v101", HouseholdRecord(0, 101, false));
    ok &= Save(root / "options_file", "fresh", OptionsFile(100, 100, false, 0));
    ok &= Save(root / "options_file", "unlocked", OptionsFile(80, 0, true, 3));
    ok &= Save(root / "options_file", "nearly_full", OptionsFile(-5, 55, true, 24));
    ok &= Save(root / "object_chunks", "tree", TreeChunk());
    ok &= Save(root / "object_chunks", "slots", SlotChunk());
    ok &= Save(root / "object_chunks", "constants", Bytes{0x80, 0x02, 0x00, 0x05, 0xFF, 0xFE});
    ok &= Save(root / "object_chunks", "definition", Bytes(196, 0));
    // Load each reader, save it over its own chunk and under another id,
    // and load that back.
    ok &= Stateful(root / "object_chunks", {0, 0, 0, 2, 1, 2, 1, 0, 0, 3, 0, 4, 2, 4, 0, 5, 0, 6, 0, 7, 1});
    // Ten vertices use 8-bit indexes and 300 use 16-bit ones, so the two seeds cover both branches
    // of GXListSeed.
    ok &= Save(root / "gx_list", "strip8", GXListSeed(10));
    ok &= Save(root / "gx_list", "strip16", GXListSeed(300));
    ok &= Save(root / "gx_list", "model_strip", ModelListSeed(24));
    ok &= Save(root / "movie_header", "silent", MovieSeed(false));
    ok &= Save(root / "movie_header", "sound", MovieSeed(true));
    ok &= Save(root / "movie_picture", "logo", PictureSeed());
    ok &= Save(root / "home_menu", "layout", tavsdisc::HomeMenuLayout());
    ok &= Save(root / "home_menu", "icon_texture", tavsdisc::HomeMenuIconTexture());
    ok &= Save(root / "ambient_score", "beach", AmbientScoreSeed());
    for (unsigned char reader = 0; reader < 3; ++reader)
        ok &= Save(root / "bspline_volume", "reader" + std::to_string(reader), BSplineSeed(reader));
    ok &= Save(root / "input_script", "remote_and_pad", Text(kInputScript));
    ok &= Save(root / "animation", "every_channel", AnimationSeed());
    // Samples of every channel, then reads of cuts of the file into the
    // same animation.
    ok &= Stateful(root / "animation", {3, 0, 10, 0, 200, 2, 1, 0, 3, 4, 0, 0, 0, 90, 0, 7, 1, 2, 3, 0x01, 0x20});
    ok &= Save(root / "note_tracks", "three_notes",
               tavsdisc::WriteNoteTracks({{0, 5, "footstep"}, {250, 1, ""}, {700, 2, "done"}}));
    ok &= Stateful(root / "note_tracks", {0, 20, 0, 0, 1, 0});
    ok &= LevelSeeds(root / "level_file");
    ok &= EffectSeeds(root);
    // The same movies are assembled again for each of the three targets; only the operations in
    // front differ. The sources on disk are read each time as well.
    ok &= MovieSeeds(root / "vur_image", {0, 1, 2, 3, 2, 1, 1, 2});
    // Tick, run, jump the first clip to frame 2, tick, run, 40 ms of timers,
    // remove the first clip, tick, run, unload.
    ok &= MovieSeeds(root / "vur_timeline", {0, 2, 1, 0, 2, 0, 2, 3, 40, 4, 0, 0, 2, 5});
    // Load into level 0, complete, update; load twice; unload and load again
    // by name before an update; unload, update, cancel.
    ok &=
        MovieSeeds(root / "vur_loader", {0, 0, 3, 0, 1, 0, 3, 0, 0, 0, 0, 1, 3, 0, 4, 0, 0, 0, 3, 0, 4, 0, 3, 0, 5, 0});
    // One message for the whole run, with the first reason that was kept. Seeds that were written
    // before or after the failure stay in the folder.
    if (!ok)
    {
        std::fprintf(stderr, "tavs-fuzz-seeds: cannot write into %s: %s\n", argv[1], gSaveError.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tavscli::GuardedMain("tavs-fuzz-seeds", Run, argc, argv);
}
