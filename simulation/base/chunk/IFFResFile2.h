// The chunk file: resources stored as blocks of one file held in a memory
// file. A 64-byte file header is followed by a chain of blocks, each a 76-byte
// block header (type, block size, id, flags, name; most significant byte
// first) and the resource's bytes. Removed or resized resources leave free
// blocks ('XXXX') that later ones reuse, searched next-fit from the last block
// examined. The directory is kept in memory while the file is open and saved
// into the file itself on close; when enough lies free, closing compacts the
// file first.
//
// Everything that positions a read comes from the file, so the block chain is
// checked whole when the file opens: a block smaller than its header, or one
// running past the end, refuses the file, and so does a saved directory that
// lies outside it. A saved directory whose entries do not name blocks of the
// chain is ignored in favour of the chain itself.
#pragma once

#include "engine/formats/data/EChunkFileLayout.h"
#include "foundation/io/EMagic.h"
#include "foundation/io/EReadReason.h"
#include "simulation/base/chunk/IFFResMap.h"
#include "simulation/base/chunk/MemFile.h"
#include "simulation/base/chunk/iResFile.h"

#include <memory>
#include <vector>

inline constexpr int kIFFFileHeaderSize = static_cast<int>(EChunkFileLayout::kFileHeaderSize);
inline constexpr int kIFFBlockHeaderSize = static_cast<int>(EChunkFileLayout::kChunkHeaderSize);
inline constexpr unsigned int kIFFMaxBlockSize = 0x40000000;
inline constexpr unsigned int kIFFFreeType = MakeMagic("XXXX");
inline constexpr unsigned int kIFFMapType = MakeMagic("rsmp");
// Free space at which closing compacts the file.
inline constexpr int kIFFDefragThreshold = 10240;
// Data moves in pieces of this size while the file is compacted.
inline constexpr int kIFFMoveBufferSize = 51200;

// The 64-byte template every file header is compared with ('*' matches any
// byte) and built from.
extern const unsigned char* const sUniqueHeader;

struct IFFHeader
{
    unsigned int type = 0;
    unsigned int size = 0; // the whole block, header included
    short id = 0;
    short flags = 0;
    char name[64] = {};

    void Read(const unsigned char* bytes);
    void Write(unsigned char* bytes) const;
    bool IsFree() const { return (flags & kResFlagFree) != 0; }
};

class IFFResFile2 : public iResFile, public MemFile
{
public:
    IFFResFile2() = default;
    ~IFFResFile2() override;

    int Create(const StringBuffer& path) override;
    int Delete(const StringBuffer& path) override;
    int Open(const StringBuffer& path) override;
    int CloseForReopen() override;
    int Reopen() override;
    int Close() override;
    void Update() override;
    bool Writable() override;
    void GetFileName(StringBuffer& out) override;
    bool ValidFile() override;
    short CountTypes() override;
    int GetIndType(short index) override;
    short Count(int type) override;
    Memory::HandleNode* GetByID(int type, short id, ResConvertCallback callback) override;
    Memory::HandleNode* GetByName(int type, const StringBuffer& name, ResConvertCallback callback) override;
    Memory::HandleNode* GetByIndex(int type, short index, ResConvertCallback callback) override;
    Memory::HandleNode* GetByIDAndLanguage(int type, short id, char language, ResConvertCallback callback) override;
    void GetName(Memory::HandleNode* handle, StringBuffer& out) override;
    int GetResType(Memory::HandleNode* handle) override;
    void GetID(Memory::HandleNode* handle, short* id) override;
    void GetIndex(Memory::HandleNode* handle, short* index) override;
    char GetLanguage(Memory::HandleNode* handle) override;
    void FindUniqueName(int type, StringBuffer& name) override;
    short FindUniqueID(int type) override;
    // Writes a resource that was never written first; when that fails the
    // file keeps the handle and the write's error is recorded.
    void Detach(Memory::HandleNode* handle) override;
    void Load(Memory::HandleNode* handle) override;
    bool IsLittleEndian(Memory::HandleNode* handle) override;
    void SetID(Memory::HandleNode* handle, short id) override;
    void Add(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, bool littleEndian) override;
    void AddWithLanguage(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, char language,
                         bool littleEndian) override;
    void Write(Memory::HandleNode* handle) override;
    void Remove(Memory::HandleNode* handle) override;
    void SetInfo(Memory::HandleNode* handle, short id, const StringBuffer& name, char language) override;
    using iResFile::Open;

    // Moves every used block down over the free ones and cuts the file.
    int Defrag();

    // For inspection by the tools and tests; null while closed.
    const IFFResMap* GetMap() const { return mpMap.get(); }
    int GetFragSize() const { return mpMap ? mpMap->GetFragSize() : 0; }
    int GetSavedMapOffset() const { return mSavedMapOffset; }
    bool IsModified() const { return mDirty; }
    // Why the last Open refused the file: a code, the offset and the numbers.
    const EReadReason& GetReason() const { return mReason; }

protected:
    // The header check, the directory (from the saved map or the chain) and
    // the removal of the types this form does not show. On failure the
    // memory file is closed and no map is left.
    int ReadDirectory(bool keepBehaviourTypes);
    void DropDirectory();

    int GetBlockHeader(IFFHeader& header, int offset);
    int SetBlockHeader(const IFFHeader& header, int offset);
    int InvalBlockHeader(int offset);
    int WriteHeader(MemFile& file, int mapOffset);
    int NewBlockHeader(IFFHeader& header, int dataSize, int* offset);
    int LoadNode(IFFResNode* node, ResConvertCallback callback, unsigned int type);
    int LowLevelRemove(IFFResNode* node);
    int MoveBlock(int from, int delta, int length, unsigned char* buffer);

    int ReadAt(int offset, void* destination, int length);
    int WriteAt(int offset, const void* source, int length);
    int FlushFile();
    void InvalidateSavedMap();

    std::unique_ptr<IFFResMap> mpMap;
    int mHint = -1;
    int mSavedMapOffset = 0;
    EReadReason mReason;
    bool mDirty = false;
    std::unique_ptr<StackString<1024>> mpReopenPath;

private:
    struct BlockStart
    {
        int offset;
        unsigned int type;
        bool free;
    };
    // Walks the chain from the first block, and fills the map with its nodes
    // and free bytes when one is given; kResErrBadBlock when a block is too
    // small for its header or runs past the end of the file.
    int WalkChain(std::vector<BlockStart>& blocks, IFFResMap* walked);
    // Whether every node of a saved map names a distinct used block of its
    // type.
    static bool MapMatchesChain(const IFFResMap& map, const std::vector<BlockStart>& blocks);
    int ReadSavedMap(IFFResMap& out);
    int WriteNode(IFFResNode* node, unsigned int type);
};
