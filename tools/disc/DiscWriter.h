// The one writer of the disc's resource formats: resource data headers, the
// archives (one per resource folder) and the global index files that list
// every archive's resources by id. The disc builder compiles a content
// folder with it; tests build their fixtures with it.
#pragma once

#include "engine/formats/data/EChunkFileLayout.h"
#include "foundation/io/EMagic.h"
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavsdisc
{

using Bytes = std::vector<std::uint8_t>;

// What a folder's resources begin with. Types without a data header are
// stored as their bytes stand.
struct TypeFormat
{
    const char* folder;
    bool hasHeader;
    std::uint32_t magic;
    std::uint32_t version;
};

// Folder names are matched exactly, as the engine matches them.
const TypeFormat* FindTypeFormat(const std::string& folder);
// "DATA/" + the first 8 characters of the folder + ".ARC", upper-cased.
std::string ArchivePath(const std::string& folder);
// The id of a resource name: the name hash with seed 0.
std::uint32_t ResourceId(const std::string& name);

// 16-byte header (version, magic, third word, extra length), the extra
// bytes, the payload size and the payload; all numbers big-endian.
Bytes MakeDataHeader(std::uint32_t version, std::uint32_t magic, const Bytes& payload, const Bytes& extra = {},
                     std::uint32_t thirdWord = 0);
// The bytes a resource of the folder's type is stored as.
Bytes MakeResourceData(const TypeFormat& format, const Bytes& payload);

// One resource of a dataset: its type's folder, its id, `skipped` bytes the
// loader passes over, and its own file as its type's archive stores it.
struct DatasetEntry
{
    std::string folder;
    std::uint32_t id = 0;
    Bytes data;
    Bytes skipped;
};
// A dataset's payload (without its data header). `count` is the entry count
// the file claims; by default the number of entries.
Bytes MakeDatasetPayload(const std::string& name, const std::vector<DatasetEntry>& entries, int count = -1);

// One chunk of a chunk file: type, id, name (up to 63 characters) and data.
struct Chunk
{
    std::uint32_t type = 0;
    std::int16_t id = 0;
    std::string name;
    Bytes data;
};
inline constexpr std::uint32_t kChunkTypeTree = EChunkFileLayout::kTreeType;
// A chunk file of the given chunks, without a saved resource map: the
// payload of a tree set.
Bytes MakeChunkFile(const std::vector<Chunk>& chunks);

struct Resource
{
    std::uint32_t id = 0;
    Bytes data; // as stored in the archive
};

struct Folder
{
    std::string name;
    std::vector<Resource> resources;
    // The folder index with the 20-byte header (count in the second word).
    bool headerForm = false;
};

struct BuiltFolder
{
    Bytes indexBlock;
    Bytes archive;
};

// Orders the resources by id and lays them out back to back. Fails on a
// repeated id or an archive beyond 4 GiB.
bool BuildFolder(const Folder& folder, BuiltFolder& out, std::string& error);
// One index file of (folder name, folder index block) pairs. Fails when the
// count and offset table would exceed 256 bytes (more than 31 folders).
bool BuildIndexFile(const std::vector<std::pair<std::string, Bytes>>& folders, Bytes& out, std::string& error);

struct Disc
{
    std::vector<Folder> folders;
    // Folders whose index goes into DATA/INDEX1.IND instead of DATA/INDEX.IND.
    std::vector<std::string> secondIndexFolders;
};

// The content folder of the neighbourhood sources, which the disc builder
// builds with the game once the rest of the disc is written.
constexpr const char* kTownFolder = "towns";
// The content folder of the prefab house recipes ("NAME.recipe"), which go
// to the binaries under the names their shell statements give.
constexpr const char* kHutFolder = "huts";
// The content folder of the data sets ("NAME.dataset": one "FOLDER NAME"
// line a resource of the disc, '#' lines are comments), built from the other
// folders' compiled resources once they are read.
constexpr const char* kDatasetFolder = "datasets";
// The objects of a content folder's object sources, by name: the names
// recipes place objects by.
bool ListContentObjectGuids(const std::filesystem::path& content, std::map<std::string, std::uint32_t>& guids,
                            std::string& error);

// Writes DATA/INDEX.IND, DATA/INDEX1.IND when any folder goes there, and one
// archive per folder under `root`.
bool WriteDisc(const Disc& disc, const std::filesystem::path& root, std::string& error);
// Reads a content folder: every subfolder is a resource folder, every file
// in it a resource named by its file name, except the sources that are
// compiled (ContentWriter.h, SoundContent.h), which are named without their
// extension.
bool ReadContent(const std::filesystem::path& content, Disc& disc, std::string& error);

} // namespace tavsdisc
