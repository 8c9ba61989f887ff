// Reference counts of the open resource files of the object database, keyed
// by their object file record.
#pragma once

#include <map>

class iResFile;
struct ResFile;

class FileList
{
public:
    struct FileRec
    {
        unsigned int refCount = 0;
        iResFile* file = nullptr;
    };

    // The open file of that record, or null.
    iResFile* Find(const ResFile* record) const;
    // Keyed by the file's record: counts one more use, or adds the file.
    void AddRef(iResFile* file);
    // False when the record has no entry, or uses remain; true when the last
    // use went and the entry was removed (the caller then closes and deletes
    // the file).
    bool ReleaseRef(iResFile* file);
    std::size_t Size() const { return mFiles.size(); }

private:
    std::map<const ResFile*, FileRec> mFiles;
};
