#include "simulation/base/objectdata/ObjectDatabase.h"

#include "engine/formats/ERBinary.h"
#include "simulation/base/chunk/SeqResFile.h"

ObjectDatabase::ObjectDatabase() = default;

ObjectDatabase::~ObjectDatabase()
{
    Close();
}

bool ObjectDatabase::Open(unsigned char* data, unsigned int size)
{
    Close();
    mImage.Set(data, size);
    if (!ERQuickdata::FixupExQuickdata(mImage, data) || !OpenImage())
    {
        Close();
        return false;
    }
    return true;
}

bool ObjectDatabase::Open(ERBinary* binary)
{
    Close();
    if (!binary || !binary->FixupExQuickdata())
        return false;
    mImage = binary->GetImage();
    if (!OpenImage())
    {
        Close();
        return false;
    }
    return true;
}

bool ObjectDatabase::OpenImage()
{
    const EQTableSet tables(&mImage, 16);
    if (!tables.Check())
        return false;
    const ERQTable<ResFile> table(tables.getTable(kTableName));
    // Rows shorter than a record would let one file's fields run into the
    // next's.
    if (!table || (table.rowCount() != 0 && table.rowSize() < ResFile::kSize))
        return false;
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const ResFile record = table[i];
        if (!record || !record.GetName())
            return false;
        if (!mByIdentity.emplace(ObjectFileIdentity(record), mRecords.size()).second)
            return false;
        mRecords.push_back(record);
    }
    return true;
}

void ObjectDatabase::Close()
{
    mSelectors.clear();
    mFiles.clear();
    mByIdentity.clear();
    mRecords.clear();
    mImage.Set(nullptr, 0);
}

iResFile* ObjectDatabase::GetFileByID(unsigned int id)
{
    if (id == kNoObjectFile)
        return nullptr;
    if (auto other = mOtherFiles.find(id); other != mOtherFiles.end())
        return other->second;
    auto open = mFiles.find(id);
    if (open != mFiles.end())
        return open->second.get();
    auto found = mByIdentity.find(id);
    if (found == mByIdentity.end())
        return nullptr;
    auto file = std::make_unique<QuickResFile>();
    file->SetData(&mRecords[found->second]);
    char none[1];
    file->Open(StringBuffer(none, sizeof none));
    if (!file->ValidFile())
        return nullptr;
    return mFiles.emplace(id, std::move(file)).first->second.get();
}

NamespaceSelector* ObjectDatabase::GetNamespaceSelector(unsigned int id)
{
    if (id == kNoObjectFile)
        return nullptr;
    auto& selector = mSelectors[id];
    if (!selector)
        selector = std::make_unique<NamespaceSelector>(id);
    return selector.get();
}
