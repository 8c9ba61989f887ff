/*
 * Checks a table image once and then serves object files and namespace selectors by identity. Both
 * Open forms apply the image's fix-ups and hand over to OpenImage, which lists the records and
 * indexes them by identity. Files and selectors are made on first request and kept until Close.
 * The files point into the record list, so the list must not change while they exist.
 */
#include "simulation/base/objectdata/ObjectDatabase.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/chunk/SeqResFile.h"

ObjectDatabase::ObjectDatabase() = default;

ObjectDatabase::~ObjectDatabase()
{
    Close();
}

bool ObjectDatabase::Open(unsigned char* data, unsigned int size)
{
    Close();
    mReason.Clear();
    mImage.Set(data, size);
    if (!ERQuickdata::FixupExQuickdata(mImage, data))
        mReason.Set(EReadCode::kBadOffset, 4, "object database: a fix-up list that does not fit its %u bytes", size);
    if (mReason.IsSet() || !OpenImage())
    {
        // Drops records listed before the failure. Close leaves mReason alone, so the cause can
        // still be read afterwards.
        Close();
        return false;
    }
    return true;
}

bool ObjectDatabase::Open(ERBinary* binary)
{
    Close();
    mReason.Clear();
    // The one refusal that sets no reason.
    if (!binary)
        return false;
    if (!binary->FixupExQuickdata())
    {
        mReason.Set(EReadCode::kBadOffset, 4, "object database: a fix-up list that does not fit its %u bytes",
                    binary->GetSize());
        return false;
    }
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
    const EQTableSet tables(&mImage, ERQuickdata::kCompactHeaderSize);
    if (!tables.Check())
    {
        mReason.Set(EReadCode::kBadOffset, ERQuickdata::kCompactHeaderSize,
                    "object database: its tables do not fit its %u bytes", mImage.Size());
        return false;
    }
    const ERQTable<ResFile> table(tables.getTable(kTableName));
    if (!table)
    {
        mReason.Set(EReadCode::kBadValue, ERQuickdata::kCompactHeaderSize, "object database: no table \"%s\" among %u",
                    kTableName, tables.GetTableCount());
        return false;
    }
    // Rows shorter than a record would let one file's fields run into the
    // next's.
    if (table.rowCount() != 0 &&
        !ERQCheckedTable<ResFile>(table, ResFile::kSize, ERQRowSize::kAtLeast, &mReason, "object database"))
        return false;
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const ResFile record = table[i];
        const unsigned int at = table.rows() + i * table.stride();
        if (!record || !record.GetName())
        {
            mReason.Set(EReadCode::kBadValue, at, "object database: file %u of %u has no name", i, table.rowCount());
            return false;
        }
        // The index stored is the place the record is about to take, so push_back must follow
        // before anything else is added.
        if (!mByIdentity.emplace(ObjectFileIdentity(record), mRecords.size()).second)
        {
            mReason.Set(EReadCode::kBadValue, at, "object database: file %u repeats the identity %08x", i,
                        ObjectFileIdentity(record));
            return false;
        }
        mRecords.push_back(record);
    }
    return true;
}

void ObjectDatabase::Close()
{
    // Files go before the records they point to. Files added with AddFile are not touched and stay
    // registered across a reopen.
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
    // An added file hides a database file of the same identity.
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
    // A file that fails is not kept, so the next request tries again.
    if (!file->ValidFile())
        return nullptr;
    return mFiles.emplace(id, std::move(file)).first->second.get();
}

NamespaceSelector* ObjectDatabase::GetNamespaceSelector(unsigned int id)
{
    if (id == kNoObjectFile)
        return nullptr;
    // A selector is made for any identity but kNoObjectFile, whether or not a file has it.
    auto& selector = mSelectors[id];
    if (!selector)
        selector = std::make_unique<NamespaceSelector>(id);
    return selector.get();
}
