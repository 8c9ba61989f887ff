/*
 * Builds a disc in two stages: ReadContent turns the content folder into a Disc in memory, and
 * WriteDisc puts that Disc into archives and index files. Each folder becomes one archive of
 * joined resource bytes and one index block, and BuildIndexFile packs the blocks together. A
 * resource is known by the hash of its name, so ids must be unique within a folder, which
 * BuildFolder checks. Resources enter a folder with their header already on, and later steps copy
 * their bytes unchanged. Directory listings are sorted before use, so the output does not depend
 * on the order the file system gives.
 */
#include "tools/disc/DiscWriter.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"
#include "tools/disc/level/HutRecipeWriter.h"

#include "engine/formats/data/EChunkFileLayout.h"
#include "engine/resource/EFolder.h"
#include "engine/resource/EResourceFormats.h"
#include "foundation/io/EChecksum.h"
#include "foundation/io/EDataHeader.h"
#include "tools/disc/ContentWriter.h"
#include "tools/disc/media/MovieContent.h"
#include "tools/disc/media/SoundContent.h"
#include "tools/disc/media/SoundEventText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace tavsdisc
{

namespace
{

constexpr TypeFormat Newest(const EResourceFormat& format)
{
    return {format.folder, format.hasHeader, format.magic, format.maxVersion};
}

// Each type is written at the newest version its reader accepts.
const TypeFormat kFormats[] = {
    Newest(EFormats::kShaders),
    Newest(EFormats::kTextures),
    Newest(EFormats::kAnimations),
    Newest(EFormats::kModels),
    Newest(EFormats::kSamples),
    Newest(EFormats::kCharacters),
    Newest(EFormats::kDatasets),
    Newest(EFormats::kQuickdatas),
    Newest(EFormats::kFlashes),
    Newest(EFormats::kEmitters),
    Newest(EFormats::kEffectsAttachments),
    Newest(EFormats::kEffectsEmitters),
    Newest(EFormats::kEffectsSequencers),
    Newest(EFormats::kFonts),
    Newest(EFormats::kOrvikTreeSets),
    Newest(EFormats::kAudioStreams),
    Newest(EFormats::kMovies),
    Newest(EFormats::kBinaries),
    Newest(EFormats::kAmbientScores),
    Newest(EFormats::kSoundTrackDatas),
    Newest(EFormats::kLevels),
    Newest(EFormats::kSocialAnimationSets),
    Newest(EFormats::kSoundEvents),
    Newest(EFormats::kNoteTracks),
};

// Appends the high byte first whatever the host's byte order: 0x01020304 becomes 01 02 03 04.
void PutU32BE(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Overwrites four bytes that must already exist, so at + 4 may not pass out.size(). BuildIndexFile
// uses it to fill in offsets that are known only after the table has been laid out.
void SetU32BE(Bytes& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value >> 24);
    out[at + 1] = static_cast<std::uint8_t>(value >> 16);
    out[at + 2] = static_cast<std::uint8_t>(value >> 8);
    out[at + 3] = static_cast<std::uint8_t>(value);
}

// Replaces an older file of that name; the parent folder must exist. A failed open skips the write
// and is reported by the check after it.
bool WriteFile(const std::filesystem::path& path, const Bytes& bytes, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace

// Compares the name exactly, letter case included. The result points into the static table, so it
// stays valid and is not to be freed. Null means an unknown type, which ReadContent relies on to
// refuse a folder.
const TypeFormat* FindTypeFormat(const std::string& folder)
{
    for (const TypeFormat& format : kFormats)
    {
        if (folder == format.folder)
            return &format;
    }
    return nullptr;
}

// The path is relative to the disc's root, which WriteDisc puts in front.
std::string ArchivePath(const std::string& folder)
{
    char path[EFolder::kArchivePathSize];
    EFolder::ArchivePath(folder.c_str(), path);
    return path;
}

// The index holds only this hash, not the name. Anything that refers to a resource by name has to
// come through here with the same spelling, or the ids will not meet.
std::uint32_t ResourceId(const std::string& name)
{
    return EChecksum::ComputeSymbol(name.c_str(), 0);
}

// Lays out the head, the extra bytes, the payload's size as a big-endian word, then the payload.
// The size of extra is written in the head because the size word comes after those bytes. With no
// extra and a payload of 10 bytes the result is kHeaderSize + 14 bytes long.
Bytes MakeDataHeader(std::uint32_t version, std::uint32_t magic, const Bytes& payload, const Bytes& extra,
                     std::uint32_t thirdWord)
{
    Bytes out(EDataHeader::kHeaderSize);
    out.reserve(EDataHeader::kHeaderSize + extra.size() + 4 + payload.size());
    EDataHeader::WriteHead(out.data(), version, magic, thirdWord, static_cast<std::uint32_t>(extra.size()));
    out.insert(out.end(), extra.begin(), extra.end());
    PutU32BE(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// For a type without a header the payload is the whole resource, and the format's version and
// magic go unused.
Bytes MakeResourceData(const TypeFormat& format, const Bytes& payload)
{
    return format.hasHeader ? MakeDataHeader(format.version, format.magic, payload) : payload;
}

// Joins the resources in ascending order of id and writes an index of ids, positions and lengths.
// It sorts pointers, so the folder keeps its own order and no data is copied for the sort.
bool BuildFolder(const Folder& folder, BuiltFolder& out, std::string& error)
{
    std::vector<const Resource*> sorted;
    sorted.reserve(folder.resources.size());
    for (const Resource& resource : folder.resources)
        sorted.push_back(&resource);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Resource* a, const Resource* b) { return a->id < b->id; });
    // After the sort equal ids stand side by side, so comparing neighbours finds every duplicate.
    // Two different names with the same hash fail here too.
    for (std::size_t i = 1; i < sorted.size(); ++i)
    {
        if (sorted[i]->id == sorted[i - 1]->id)
        {
            char id[16];
            std::snprintf(id, sizeof(id), "%08x", sorted[i]->id);
            error = "folder \"" + folder.name + "\": two resources have the id " + id;
            return false;
        }
    }
    out = BuiltFolder{};
    if (!folder.headerForm && sorted.empty())
    {
        // A plain index of no resources would read as the header form.
        error = "folder \"" + folder.name + "\" has no resources";
        return false;
    }
    std::vector<std::uint32_t> ids;
    std::vector<std::uint32_t> positions;
    std::vector<std::uint32_t> lengths;
    for (const Resource* resource : sorted)
    {
        // Checked before the casts below, since positions and lengths are stored in 32 bits. A
        // larger archive would wrap and point the index at the wrong bytes.
        if (out.archive.size() + resource->data.size() > std::numeric_limits<std::uint32_t>::max())
        {
            error = "folder \"" + folder.name + "\": the archive would exceed 4 GiB";
            return false;
        }
        ids.push_back(resource->id);
        // The archive's size before the append is where this resource starts, with no padding
        // between resources. Lengths of 10, 0 and 6 give positions 0, 10 and 10. The three lists
        // grow together, so one place in each describes the same resource.
        positions.push_back(static_cast<std::uint32_t>(out.archive.size()));
        lengths.push_back(static_cast<std::uint32_t>(resource->data.size()));
        out.archive.insert(out.archive.end(), resource->data.begin(), resource->data.end());
    }
    out.indexBlock.resize(EFolderIndex::GetSize(folder.headerForm, sorted.size()));
    EFolderIndex::Write(out.indexBlock.data(), folder.headerForm, static_cast<std::uint32_t>(sorted.size()), ids.data(),
                        positions.data(), lengths.data());
    return true;
}

// Gives each folder two blocks, its name with a closing zero and then its index, behind a table of
// offsets. The table's first word is the number of blocks, word n + 1 is the offset of block n
// counted from 0, and one last word marks the end.
bool BuildIndexFile(const std::vector<std::pair<std::string, Bytes>>& folders, Bytes& out, std::string& error)
{
    std::size_t blocks = folders.size() * 2;
    if (blocks > EFolder::kMaxBlocks)
    {
        error = std::to_string(folders.size()) + " folders do not fit one index file (at most " +
                std::to_string(EFolder::kMaxBlocks / 2) + ")";
        return false;
    }
    std::size_t tableSize = EFolder::GetIndexSize(static_cast<unsigned int>(blocks));
    // The whole table is reserved first, so out.size() is the true file offset of the next block.
    // For a table of T bytes and a first folder "fonts", the name is at T and its index at T + 6.
    out.assign(tableSize, 0);
    SetU32BE(out, 0, static_cast<std::uint32_t>(blocks));
    std::size_t block = 0;
    for (const auto& [name, index] : folders)
    {
        SetU32BE(out, 4 * (block + 1), static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        ++block;
        SetU32BE(out, 4 * (block + 1), static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), index.begin(), index.end());
        ++block;
    }
    // block now equals the number of blocks, so this fills the word after the last offset and
    // shows where the last block ends. With no folders it follows the count directly.
    SetU32BE(out, 4 * (block + 1), static_cast<std::uint32_t>(out.size()));
    return true;
}

// Writes a 128-byte name field, the entry count, then the entries one after another. A negative
// count means the real number of entries; any other value is written as given, even if it differs
// from the list.
Bytes MakeDatasetPayload(const std::string& name, const std::vector<DatasetEntry>& entries, int count)
{
    Bytes out(128, 0);
    // Copies at most 127 bytes, so the field always ends in a zero. The 32-byte folder field of an
    // entry keeps its last byte in the same way.
    std::memcpy(out.data(), name.data(), std::min<std::size_t>(name.size(), 127));
    PutU32BE(out, count >= 0 ? static_cast<std::uint32_t>(count) : static_cast<std::uint32_t>(entries.size()));
    for (const DatasetEntry& entry : entries)
    {
        std::size_t at = out.size();
        out.resize(at + 32, 0);
        std::memcpy(out.data() + at, entry.folder.data(), std::min<std::size_t>(entry.folder.size(), 31));
        PutU32BE(out, entry.id);
        // The data's size is written before the size of the skipped bytes, but the skipped bytes
        // themselves come before the data. The fixed part of an entry is 44 bytes, so 100 bytes of
        // data with nothing skipped take 144.
        PutU32BE(out, static_cast<std::uint32_t>(entry.data.size()));
        PutU32BE(out, static_cast<std::uint32_t>(entry.skipped.size()));
        out.insert(out.end(), entry.skipped.begin(), entry.skipped.end());
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    return out;
}

Bytes MakeChunkFile(const std::vector<Chunk>& chunks)
{
    using namespace EChunkFileLayout;
    Bytes out(kFileHeaderSize, 0);
    // Leaves out the text's closing zero; the rest of the header stays zero from the fill above.
    std::memcpy(out.data(), kHeaderText, sizeof kHeaderText - 1);
    for (const Chunk& chunk : chunks)
    {
        std::size_t at = out.size();
        out.resize(at + kChunkHeaderSize, 0);
        WriteChunkHeader(out.data() + at, chunk.type, static_cast<std::uint32_t>(chunk.data.size()), chunk.id,
                         chunk.name.data(), chunk.name.size());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    }
    return out;
}

// Writes each archive as soon as it is built and the index files last. A failure on the way leaves
// the archives already written in place.
bool WriteDisc(const Disc& disc, const std::filesystem::path& root, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(root / "DATA", code);
    if (code)
    {
        error = "cannot make " + (root / "DATA").string() + ": " + code.message();
        return false;
    }
    std::vector<std::pair<std::string, Bytes>> first;
    std::vector<std::pair<std::string, Bytes>> second;
    std::set<std::string> archives;
    for (const Folder& folder : disc.folders)
    {
        // The path is derived from the folder's name, so two names can lead to one file. Without
        // this check the second archive would overwrite the first while both index blocks stayed.
        std::string archive = ArchivePath(folder.name);
        if (!archives.insert(archive).second)
        {
            error = "folder \"" + folder.name + "\" shares the archive " + archive + " with another folder";
            return false;
        }
        BuiltFolder built;
        if (!BuildFolder(folder, built, error) || !WriteFile(root / archive, built.archive, error))
            return false;
        bool toSecond = std::find(disc.secondIndexFolders.begin(), disc.secondIndexFolders.end(), folder.name) !=
                        disc.secondIndexFolders.end();
        (toSecond ? second : first).emplace_back(folder.name, std::move(built.indexBlock));
    }
    Bytes index;
    if (!BuildIndexFile(first, index, error) || !WriteFile(root / "DATA/INDEX.IND", index, error))
        return false;
    // Clears away a second index left by an earlier run, which would otherwise stay beside a disc
    // that has none. code is not looked at, since a missing file is the usual case. The file is
    // written again only if some folder belongs in it, while INDEX.IND is written even when empty.
    std::filesystem::remove(root / "DATA/INDEX1.IND", code);
    if (!second.empty() &&
        (!BuildIndexFile(second, index, error) || !WriteFile(root / "DATA/INDEX1.IND", index, error)))
        return false;
    return true;
}

// Adds to guids from the object sources themselves, so it needs no compiled database. A content
// folder without "binaries" gives an empty listing and still succeeds.
bool ListContentObjectGuids(const std::filesystem::path& content, std::map<std::string, std::uint32_t>& guids,
                            std::string& error)
{
    std::error_code code;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(content / "binaries", code))
        if (entry.is_regular_file() && entry.path().filename().string().ends_with(".odf.json"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!ListObjectGuids(text, guids, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
    }
    return true;
}

namespace
{

// Recipes name their objects as the object sources do.
bool CompileHutFolder(const std::filesystem::path& content, const std::filesystem::path& folder,
                      std::vector<CompanionResource>& companions, std::string& error)
{
    std::error_code code;
    std::map<std::string, std::uint32_t> guids;
    // The object names of the whole content are gathered before the first recipe, because a recipe
    // may use an object from any source.
    if (!ListContentObjectGuids(content, guids, error))
        return false;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        if (entry.is_regular_file() && entry.path().extension() == ".recipe")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const TypeFormat* binaries = FindTypeFormat("binaries");
    for (const std::filesystem::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        HutRecipeDesc desc;
        // Reading through stream buffer iterators leaves the stream's own state alone, so this
        // catches a file that could not be opened before its empty text is compiled.
        if (!in.good() && !in.eof())
        {
            error = "cannot read " + file.string();
            return false;
        }
        if (!CompileHutRecipeText(text, guids, desc, error))
        {
            error = file.string() + ": " + error;
            return false;
        }
        // The id comes from the name the recipe gives, not from its file name. The result joins
        // "binaries", where a clash with another id is found by BuildFolder.
        companions.push_back(
            {"binaries", Resource{ResourceId(desc.resourceName), MakeResourceData(*binaries, WriteHutRecipe(desc))}});
    }
    return true;
}

// Each data set of the folder holds copies of resources already on the disc,
// in the order its lines name them.
bool CompileDatasetFolder(const std::filesystem::path& folderPath, Disc& disc, std::string& error)
{
    std::error_code code;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath, code))
        if (entry.is_regular_file() && entry.path().extension() == ".dataset")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // Kept apart from disc until every file is done, so the search below does not see the data
    // sets made here and one cannot name another.
    Folder datasets;
    datasets.name = kDatasetFolder;
    for (const std::filesystem::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<DatasetEntry> entries;
        std::string line;
        // A line is a folder and a name parted by white space; "textures wall extra" takes the
        // first two words and ignores the rest. Blank lines and those whose first word starts with
        // '#' are passed over but still counted, so error messages give the true line.
        for (int number = 1; std::getline(in, line); ++number)
        {
            std::istringstream words(line);
            std::string folderName;
            std::string name;
            if (!(words >> folderName) || folderName[0] == '#')
                continue;
            if (!(words >> name))
            {
                error = file.string() + ": line " + std::to_string(number) + ": FOLDER NAME";
                return false;
            }
            const std::uint32_t id = ResourceId(name);
            const Resource* found = nullptr;
            for (const Folder& folder : disc.folders)
                if (folder.name == folderName)
                    for (const Resource& resource : folder.resources)
                        if (resource.id == id)
                            found = &resource;
            if (!found)
            {
                error = file.string() + ": line " + std::to_string(number) + ": " + folderName + "/" + name +
                        " is not on the disc";
                return false;
            }
            // Copies the resource as stored, header included, so it is on the disc both here and
            // in its own folder. found points into disc.folders, which does not change during the
            // search.
            entries.push_back(DatasetEntry{folderName, id, found->data, {}});
        }
        const std::string name = file.stem().string();
        datasets.resources.push_back(Resource{
            ResourceId(name), MakeResourceData(*FindTypeFormat(kDatasetFolder), MakeDatasetPayload(name, entries))});
    }
    // With no data sets no folder is added, since BuildFolder refuses an empty one in the plain
    // form.
    if (!datasets.resources.empty())
        disc.folders.push_back(std::move(datasets));
    return true;
}

} // namespace

// Adds to disc rather than clearing it, so settings such as secondIndexFolders survive. Ordinary
// folders are read first, companions are filed next and data sets come last. On failure disc may
// be partly filled and should not be written.
bool ReadContent(const std::filesystem::path& content, Disc& disc, std::string& error)
{
    std::error_code code;
    if (!std::filesystem::is_directory(content, code))
    {
        error = content.string() + " is not a folder";
        return false;
    }
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(content, code))
    {
        if (entry.is_directory() && entry.path().filename().string()[0] != '.')
            folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    std::vector<CompanionResource> companions;
    std::filesystem::path datasetFolder;
    for (const std::filesystem::path& path : folders)
    {
        std::string name = path.filename().string();
        // The neighbourhood is built from the finished disc, not stored in it.
        if (name == kTownFolder)
            continue;
        if (name == kDatasetFolder)
        {
            // Only remembered for now: its lines may name resources of folders that sort later, or
            // companions that no folder holds yet.
            datasetFolder = path;
            continue;
        }
        if (name == kHutFolder)
        {
            if (!CompileHutFolder(content, path, companions, error))
                return false;
            continue;
        }
        if (name == kSoundFolder)
        {
            if (!CompileSoundFolder(path, companions, error))
                return false;
            continue;
        }
        const TypeFormat* format = FindTypeFormat(name);
        // An unknown folder stops the build instead of being passed over, so a misspelled name
        // cannot quietly lose its files.
        if (!format)
        {
            error = "content folder \"" + name + "\" names no resource type";
            return false;
        }
        Folder folder;
        folder.name = name;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path, code))
        {
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files)
        {
            std::vector<Resource> compiled;
            bool handled = false;
            if (!CompileContentFile(name, file, compiled, handled, companions, error))
                return false;
            if (handled)
            {
                for (Resource& resource : compiled)
                    folder.resources.push_back(std::move(resource));
                continue;
            }
            std::ifstream in(file, std::ios::binary);
            Bytes payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!in && !in.eof())
            {
                error = "cannot read " + file.string();
                return false;
            }
            // Sound sources are encoded, and named without their extension.
            std::string resourceName = file.filename().string();
            // The name starts as the full file name, so a plain file keeps its extension in its
            // id, unlike a compiled source. Both steps are given the payload and the name before
            // the id is hashed and the header is added, so they have to stay ahead of the line
            // below.
            if (!CompileSoundContent(name, file, payload, resourceName, error) ||
                !CompileMovieContent(name, file, payload, resourceName, error))
                return false;
            folder.resources.push_back(Resource{ResourceId(resourceName), MakeResourceData(*format, payload)});
        }
        // A folder without resources is left out, as BuildFolder would refuse it. A companion can
        // still bring it back below, such as a "textures" folder filled only by icon sheets.
        if (folder.resources.empty())
            continue;
        disc.folders.push_back(std::move(folder));
    }
    // Runs after all folders are read, so a companion finds its folder even if that sorts after
    // its source, as "notetracks" does after "animations". A folder that does not exist yet is
    // added at the end. An id already used there is refused later by BuildFolder.
    for (CompanionResource& companion : companions)
    {
        auto found = std::find_if(disc.folders.begin(), disc.folders.end(),
                                  [&](const Folder& folder) { return folder.name == companion.folder; });
        if (found == disc.folders.end())
            found = disc.folders.insert(disc.folders.end(), Folder{companion.folder, {}});
        found->resources.push_back(std::move(companion.resource));
    }
    // Comes last because data sets copy resources that must already be on the disc, companions
    // included.
    return datasetFolder.empty() || CompileDatasetFolder(datasetFolder, disc, error);
}

} // namespace tavsdisc
