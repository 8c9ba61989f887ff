// The compiled object database ("allobjects.odf", a binary resource whose
// data is a compact table image) as the catalogue of object files that the
// object-data readers search: its "ResFile" table holds one record per
// object file, each wrapped in a quick resource file on first use. Chunk
// files can stand beside them under identities of their own, for the
// editing forms of the data.
#pragma once

#include "simulation/base/objectdata/ObjectData.h"

#include "foundation/io/EReadReason.h"

#include <map>
#include <memory>
#include <vector>

class ERBinary;
class QuickResFile;

class ObjectDatabase : public ObjectDataFolder
{
public:
    static constexpr const char* kResourceName = "allobjects.odf";
    static constexpr const char* kTableName = "ResFile";

    ObjectDatabase();
    ObjectDatabase(const ObjectDatabase&) = delete;
    ObjectDatabase& operator=(const ObjectDatabase&) = delete;
    ~ObjectDatabase() override;

    // Opens an image (its fix-up list is checked once, in place); the bytes
    // must outlive the database. False, leaving it closed, for an image
    // without a well-formed "ResFile" table of whole records, or with two
    // files of one identity.
    bool Open(unsigned char* data, unsigned int size);
    bool Open(ERBinary* binary);
    // Why the last Open refused its image, with the offset in the image.
    const EReadReason& GetReason() const { return mReason; }
    void Close();
    bool IsOpen() const { return !mRecords.empty() || mImage.IsLoaded(); }

    unsigned int GetFileCount() const { return static_cast<unsigned int>(mRecords.size()); }
    const ResFile& GetRecord(unsigned int i) const { return mRecords[i]; }
    // The record of an object file identity, or null; the address stays
    // while the database is open.
    const ResFile* FindRecord(unsigned int id) const
    {
        auto found = mByIdentity.find(id);
        return found == mByIdentity.end() ? nullptr : &mRecords[found->second];
    }
    const EQImage& GetImage() const { return mImage; }

    iResFile* GetFileByID(unsigned int id) override;
    NamespaceSelector* GetNamespaceSelector(unsigned int id) override;
    // A file of another kind under an identity (not owned).
    void AddFile(unsigned int id, iResFile* file) { mOtherFiles[id] = file; }
    void RemoveFile(unsigned int id) { mOtherFiles.erase(id); }

private:
    bool OpenImage();

    EQImage mImage;
    EReadReason mReason;
    std::vector<ResFile> mRecords;
    std::map<unsigned int, std::size_t> mByIdentity;
    std::map<unsigned int, std::unique_ptr<QuickResFile>> mFiles;
    std::map<unsigned int, iResFile*> mOtherFiles;
    std::map<unsigned int, std::unique_ptr<NamespaceSelector>> mSelectors;
};
