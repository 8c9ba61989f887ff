/*
 * Loads table images: a main part and one of several language parts go into one buffer, their
 * pointers become offsets from its start, and the tables inside are searched by name or by row
 * offset. ERQuickdata::Load gets the buffer through ReloadXImage and LoadImage, where applyFixups
 * rebases each part once it has been read, and keeps it only after EQTableSet::Check has passed.
 * The searches rely on that check and on tables and row names lying in ascending order. The
 * language area is sized for the largest language, which lets Reload put another one into the same
 * buffer.
 */
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceFactory.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"

namespace
{

// Byte-wise on unsigned values, as the compiler sorted the names.
int CompareNames(const char* a, const char* b)
{
    return std::strcmp(a, b);
}

// Images carry one zero byte past their end (see EQImage).
unsigned char* AllocateImage(unsigned int size)
{
    auto* buffer = static_cast<unsigned char*>(_quickdataman.Alloc(static_cast<unsigned long>(size) + 1, 8));
    if (buffer)
        buffer[size] = 0;
    return buffer;
}

} // namespace

// The fields are parsed before the size is judged, so after a false result LoadImage can still
// report the directory size it found.
bool EXPORT_DIRECTORY::Read(EFile* file)
{
    unsigned char bytes[kSize];
    if (!file || file->Read(bytes, kSize) != kSize)
        return false;
    Parse(bytes);
    return directorySize == kSize;
}

void U32Reader::Init(EFile* file, unsigned int byteCount)
{
    mpFile = file;
    // Only whole words count: 10 bytes give 2 words, and the last 2 bytes are ignored.
    mRemaining = byteCount / 4;
    // An empty window makes the first GetNext read from the file.
    mPosition = 0;
    mEnd = 0;
    mDone = false;
}

// The 0 returned at the end looks like a word of value 0, so callers must ask IsDone after each
// call. It turns true only on the call that finds nothing left, not on the one that returns the
// last word.
unsigned int U32Reader::GetNext()
{
    if (mPosition >= mEnd && mRemaining > 0)
    {
        unsigned int want = mRemaining < kWindowWords ? mRemaining : kWindowWords;
        unsigned char bytes[kWindowWords * 4];
        unsigned long got = mpFile ? mpFile->Read(bytes, want * 4) : 0;
        mEnd = static_cast<unsigned int>(got / 4);
        for (unsigned int i = 0; i < mEnd; ++i)
            mWindow[i] = ReadU32BE(bytes + 4 * i);
        mPosition = 0;
        // A short read ends the list rather than asking again for ever.
        mRemaining = mEnd == want ? mRemaining - mEnd : 0;
    }
    if (mPosition < mEnd)
        return mWindow[mPosition++];
    mDone = true;
    return 0;
}

// Rebases the pointers of one part that is already in memory, following the fixup list in the
// file. Offsets in the list count from the part's start, while `limit` bounds the whole image, so
// a pointer may lead from one part into the other. `file` must not be null, and its position is
// moved. On failure the words patched so far stay patched, so the part is no longer usable.
bool applyFixups(unsigned char* part, unsigned int partSize, unsigned int limit, unsigned int delta, EFile* file,
                 unsigned int payloadStart, unsigned int payloadSize, const EXPORT_DIRECTORY& directory)
{
    EReadReason& reason = file->GetReason();
    if (directory.fixupOffset > payloadSize || directory.fixupSize > payloadSize - directory.fixupOffset)
    {
        reason.Set(EReadCode::kBadOffset, payloadStart, "table image: fixups at %u+%u outside the %u payload bytes",
                   directory.fixupOffset, directory.fixupSize, payloadSize);
        return false;
    }
    unsigned int at = payloadStart + directory.fixupOffset;
    if (file->Seek(at, EFile::eSeekStart) != at)
    {
        reason.Set(EReadCode::kTruncated, at, "table image: the fixups cannot be reached");
        return false;
    }
    U32Reader reader;
    reader.Init(file, directory.fixupSize);
    // Rebases `count` consecutive pointer words at `offset`, last first.
    auto patch = [&](unsigned int offset, unsigned int count) -> bool {
        // The offset is tested first so that the subtraction cannot wrap. `partSize` keeps the
        // fixups of one part from writing into the other.
        if (offset > partSize || static_cast<unsigned long long>(count) * 4 > partSize - offset)
        {
            reason.Set(EReadCode::kBadOffset, at,
                       "table image: a fixup of %u pointers at %u, outside the part's %u bytes", count, offset,
                       partSize);
            return false;
        }
        for (unsigned int i = count; i-- > 0;)
        {
            unsigned char* word = part + offset + 4 * i;
            // The sum wraps on purpose. With a link base of 0x1000, delta is 0xFFFFF000 and a
            // stored 0x1040 becomes 0x40. A pointer below the base, such as 0xFF0, becomes
            // 0xFFFFFFF0 and fails the limit test.
            unsigned int value = ReadU32BE(word) + delta;
            if (value >= limit)
            {
                reason.Set(EReadCode::kBadOffset, at,
                           "table image: the pointer at %u points to %u, past the image's %u bytes", offset + 4 * i,
                           value, limit);
                return false;
            }
            // With a delta of 0 the pointers are still checked, and only the write is saved.
            if (delta != 0)
                WriteU32BE(word, value);
        }
        return true;
    };
    for (;;)
    {
        unsigned int entry = reader.GetNext();
        // Must come before the entry is decoded, or the 0 that marks the end would be taken for a
        // fixup at offset 0.
        if (reader.IsDone())
            return true;
        bool ok = true;
        // The low two bits choose the form, and the rest is an offset or a count. 0x12 has form 2
        // and offset 0x10, so it patches the words at 16 and 20. 0x15 has form 1 and a count of 5,
        // with the offset in the next word.
        switch (entry & 3)
        {
        case 0:
            ok = patch(entry, 1);
            break;
        case 1:
        {
            unsigned int count = entry >> 2;
            // A list that ends inside the pair reads its offset as 0.
            unsigned int offset = reader.GetNext();
            ok = patch(offset, count);
            break;
        }
        case 2:
            ok = patch(entry & ~3u, 2);
            break;
        default:
            ok = patch(entry & ~3u, 3);
            break;
        }
        if (!ok)
            return false;
    }
}

namespace
{

// ReloadXImage, telling also whether a given buffer was given up: a failure
// before the image is read into it leaves it as it was.
unsigned char* LoadImage(EFile* file, unsigned char* buffer, unsigned int& size, int language, unsigned int payloadSize,
                         bool& released)
{
    released = false;
    if (!file)
        return nullptr;
    unsigned int start = file->Tell();
    EReadReason& reason = file->GetReason();
    EXPORT_DIRECTORY main;
    // Data that starts inside the directory is refused here, as the count of languages below
    // subtracts the directory's size from `dataOffset`.
    if (!main.Read(file) || main.dataOffset < EXPORT_DIRECTORY::kSize)
    {
        if (main.directorySize != EXPORT_DIRECTORY::kSize)
            reason.Set(EReadCode::kBadValue, start, "table image: a directory of %u bytes, %u expected",
                       main.directorySize, EXPORT_DIRECTORY::kSize);
        else
            reason.Set(EReadCode::kBadOffset, start + 4, "table image: data at %u, inside the directory",
                       main.dataOffset);
        return nullptr;
    }
    // Parts and lists must lie inside the payload, so that no size from the
    // file can ask for more memory than the payload justifies.
    auto inside = [payloadSize](unsigned int offset, unsigned int count) {
        // Comparing with what is left after `offset` avoids a sum that could wrap past 32 bits.
        return offset <= payloadSize && count <= payloadSize - offset;
    };
    if (!inside(main.dataOffset, main.dataSize) || !inside(main.fixupOffset, main.fixupSize))
    {
        reason.Set(EReadCode::kBadOffset, start + 4,
                   "table image: data at %u+%u or fixups at %u+%u outside the %u payload bytes", main.dataOffset,
                   main.dataSize, main.fixupOffset, main.fixupSize, payloadSize);
        return nullptr;
    }
    // The language directories fill the space between the main directory and its data, so their
    // number follows from the gap: data at four times kSize means three languages.
    unsigned int languages = (main.dataOffset - EXPORT_DIRECTORY::kSize) / EXPORT_DIRECTORY::kSize;
    // A language the image does not have falls back to the first one, or to the main part alone
    // when there are none. A negative language also asks for the main part alone.
    if (language >= 0 && static_cast<unsigned int>(language) >= languages)
        language = languages > 0 ? 0 : -1;
    // Every language directory is read, even when none is loaded: pointers
    // of the main image into the language area are checked against it.
    EXPORT_DIRECTORY chosen;
    unsigned int largest = 0;
    for (unsigned int i = 0; i < languages; ++i)
    {
        EXPORT_DIRECTORY directory;
        if (!directory.Read(file) || !inside(directory.dataOffset, directory.dataSize) ||
            !inside(directory.fixupOffset, directory.fixupSize))
        {
            reason.Set(EReadCode::kBadOffset, start + EXPORT_DIRECTORY::kSize * (i + 1),
                       "table image: language %u of %u lies outside the %u payload bytes", i, languages, payloadSize);
            return nullptr;
        }
        if (directory.dataSize > largest)
            largest = directory.dataSize;
        if (language >= 0 && i == static_cast<unsigned int>(language))
            chosen = directory;
    }
    // The language part starts at the next multiple of 4 behind the main part, in room for the
    // largest language. A main part of 1001 bytes and languages of 300 and 500 bytes give a start
    // of 1004 and a size of 1504, whichever language is loaded.
    unsigned long long rounded = (static_cast<unsigned long long>(main.dataSize) + 3) & ~3ull;
    unsigned long long limit = languages > 0 ? rounded + largest : main.dataSize;
    unsigned long long wanted = language >= 0 ? limit : main.dataSize;
    // Must be tested before the narrowing casts below, which would otherwise cut the size and the
    // pointer bound.
    if (limit >= 0xFFFFFFFFull)
        return nullptr;
    auto needed = static_cast<unsigned int>(wanted);
    if (file->Seek(start + main.dataOffset, EFile::eSeekStart) != start + main.dataOffset)
        return nullptr;
    // A buffer passed with size 0 counts as none given.
    if (buffer && size != 0)
    {
        // Returns with the buffer untouched and `released` false, which lets ERQuickdata::Reload
        // keep the old language.
        if (size != needed)
            return nullptr;
    }
    else
    {
        buffer = AllocateImage(needed);
        if (!buffer)
            return nullptr;
    }
    size = needed;
    // Pointers are rebased to offsets from the buffer's start: the buffer
    // sits at 0 in the image's own address space.
    unsigned int delta = 0u - main.linkBase;
    auto bound = static_cast<unsigned int>(limit);
    // The bytes must be in the buffer before the fixups run, because these read and rewrite words
    // in place. From this read on, any failure costs the buffer its old content.
    bool ok = file->Read(buffer, main.dataSize) == main.dataSize &&
              applyFixups(buffer, main.dataSize, bound, delta, file, start, payloadSize, main);
    if (ok && language >= 0)
    {
        unsigned int at = start + chosen.dataOffset;
        auto partStart = static_cast<unsigned int>(rounded);
        unsigned char* part = buffer + partStart;
        // A shorter language leaves no bytes of another one behind it.
        std::memset(buffer + main.dataSize, 0, partStart - main.dataSize);
        // The length is the largest language's size less the chosen one's, which cannot be
        // negative, as the chosen one took part in the maximum.
        std::memset(part + chosen.dataSize, 0, needed - partStart - chosen.dataSize);
        // The language part is rebased with the main part's delta; its own directory supplies only
        // the data and the fixup list.
        ok = file->Seek(at, EFile::eSeekStart) == at && file->Read(part, chosen.dataSize) == chosen.dataSize &&
             applyFixups(part, chosen.dataSize, bound, delta, file, start, payloadSize, chosen);
    }
    // Frees the buffer even if the caller passed it in, as its content is half replaced.
    // `released` tells the caller to forget its pointer.
    if (!ok)
    {
        _quickdataman.Free(buffer);
        released = true;
        return nullptr;
    }
    return buffer;
}

} // namespace

// Drops the `released` flag, so a null result does not tell what became of a buffer passed in.
// ERQuickdata::Load passes none, and ERQuickdata::Reload calls LoadImage itself to get the flag.
unsigned char* ReloadXImage(EFile* file, unsigned char* buffer, unsigned int& size, int language,
                            unsigned int payloadSize)
{
    bool released = false;
    return LoadImage(file, buffer, size, language, payloadSize, released);
}

// --- ERQuickdata ---------------------------------------------------------------

ERQuickdata::~ERQuickdata()
{
    reset();
}

void ERQuickdata::reset()
{
    if (mpBuffer)
        _quickdataman.Free(mpBuffer);
    mpBuffer = nullptr;
    mImage.Set(nullptr, 0);
}

bool ERQuickdata::Load(EFile* file, int language, unsigned int payloadSize)
{
    // The old image goes first, so a failed load leaves the resource empty rather than with its
    // former tables.
    reset();
    unsigned int size = 0;
    unsigned char* buffer = ReloadXImage(file, nullptr, size, language, payloadSize);
    if (!buffer)
        return false;
    // Checked through a local image, so that the members never refer to a buffer that is then
    // freed.
    EQImage image(buffer, size);
    if (!EQTableSet(&image, 0).Check())
    {
        file->GetReason().Set(EReadCode::kBadValue, file->Tell(),
                              "table image: its tables do not fit its %u bytes (counts, sizes or names)", size);
        _quickdataman.Free(buffer);
        return false;
    }
    mpBuffer = buffer;
    mImage = image;
    SetResSize(size);
    return true;
}

// Reads the current language over the loaded image, at the same address and size. Offsets taken
// from the old language may mean something else afterwards. Without an image it acts as a first
// load.
bool ERQuickdata::Reload(EFile* file, unsigned int payloadSize)
{
    if (!mpBuffer)
        return Load(file, _quickdataman.GetCurrentLanguage(), payloadSize);
    unsigned int size = mImage.Size();
    bool released = false;
    unsigned char* loaded = LoadImage(file, mpBuffer, size, _quickdataman.GetCurrentLanguage(), payloadSize, released);
    // The buffer's address and size have not changed, so mImage still describes it, but the tables
    // are new content and need checking again.
    if (loaded && mTables.Check())
        return true;
    if (loaded || released)
    {
        // The buffer holds a broken image, or is gone: nothing of it may be read.
        if (loaded)
            _quickdataman.Free(loaded);
        mpBuffer = nullptr;
        mImage.Set(nullptr, 0);
    }
    // Otherwise the reload stopped before it touched the buffer (another
    // size, an unreadable directory): the old language stays.
    return false;
}

// Checks the pointer list of a compact blob once. The word at 4 holds the list's offset and is set
// to 0 when the list has been accepted, so a later call goes straight to the row. The list is a
// count followed by that many offsets of pointer words. The row returned starts right behind the
// header.
ERQRow ERQuickdata::FixupExQuickdata(EQImage& blob, unsigned char* data)
{
    if (!data || !blob.IsLoaded() || blob.Size() < kCompactHeaderSize)
        return ERQRow();
    unsigned int listOffset = blob.U32(4);
    WriteU32BE(data + 4, 0);
    if (listOffset != 0)
    {
        // Offsets stay blob-relative on this host; what is left to do is to
        // make sure every listed word and what it points at lie in the blob.
        unsigned int count = blob.U32(listOffset);
        // Computed in 64 bits: a count of 0x40000000 would make 4 * count wrap to 0 in 32 bits and
        // pass.
        bool ok = blob.Holds(listOffset, 4ull + 4ull * count);
        for (unsigned int i = 0; ok && i < count; ++i)
        {
            unsigned int at = blob.U32(listOffset + 4 + 4 * i);
            ok = blob.Holds(at, 4) && blob.U32(at) < blob.Size();
        }
        if (!ok)
        {
            // Refused for good: a later call must not find the list cleared
            // and take the blob as fixed.
            WriteU32BE(data + 4, listOffset);
            blob.Set(nullptr, 0);
            return ERQRow();
        }
    }
    return ERQRow(&blob, kCompactHeaderSize);
}

ERQRow ERQuickdata::FixupExQuickdataBin(ERBinary* binary)
{
    return binary ? binary->FixupExQuickdata() : ERQRow();
}

// --- EQTableSet ----------------------------------------------------------------

unsigned int EQTableSet::GetTableCount() const
{
    // Answering 0 without an image is what makes the index and name lookups below come back empty.
    return mpImage && mpImage->IsLoaded() ? mpImage->U32(mBase + kTableCountAt) : 0;
}

// Establishes what the lookups rely on: the directory, the rows and the arrays of row names lie
// inside the image, and each table has a name. The row names themselves are not looked at; getRow
// copes with a bad one.
bool EQTableSet::Check() const
{
    if (!mpImage || !mpImage->IsLoaded())
        return false;
    unsigned int count = GetTableCount();
    if (!mpImage->Holds(mBase, kTableDirectory + static_cast<unsigned long long>(count) * ERQTable<>::kRecordSize))
        return false;
    for (unsigned int i = 0; i < count; ++i)
    {
        ERQTable<> table = getTableByIndex(i);
        // getTable hands this name to the comparison without a null test.
        if (!table.name())
            return false;
        // Offset 0 means that the table has no rows stored, and passes whatever its row count
        // says. CheckTableRows is stricter and refuses that when the count is not 0.
        if (table.rows() != 0 &&
            !mpImage->Holds(table.rows(), static_cast<unsigned long long>(table.rowCount()) * table.stride()))
            return false;
        if (table.rowNames() != 0 && !mpImage->Holds(table.rowNames(), 4ull * table.rowCount()))
            return false;
    }
    return true;
}

ERQTable<> EQTableSet::getTableByIndex(unsigned int index) const
{
    if (index >= GetTableCount())
        return ERQTable<>();
    return ERQTable<>(mpImage, mBase + kTableDirectory + index * ERQTable<>::kRecordSize);
}

bool CheckTableRows(const ERQTable<>& table, unsigned int rowSize, ERQRowSize rule, EReadReason* reason,
                    const char* label)
{
    if (!table)
        return false;
    if (!label)
        label = table.name() ? table.name() : "table";
    const unsigned int size = table.rowSize();
    // Tested before the row count, so even an empty table must have the right row size.
    if (rule == ERQRowSize::kExactly ? size != rowSize : size < rowSize)
    {
        if (reason)
            reason->Set(EReadCode::kBadValue, table.Record() + ERQTable<>::kRowSizeAt,
                        "%s: rows of %u bytes, %u expected", label, size, rowSize);
        return false;
    }
    const unsigned int count = table.rowCount();
    if (count == 0)
        return true;
    // Rows lie a stride apart and no stride is shorter than the layout, so
    // the last row is the one that reaches furthest.
    const unsigned long long span = static_cast<unsigned long long>(count - 1) * table.stride() + rowSize;
    if (table.rows() == 0 || !table.Image()->Holds(table.rows(), span))
    {
        if (reason)
            reason->Set(EReadCode::kBadCount, table.Record() + ERQTable<>::kRowsAt,
                        "%s: %u rows of %u bytes at %u, image of %u bytes", label, count, table.stride(), table.rows(),
                        table.Image()->Size());
        return false;
    }
    return true;
}

// Binary search, which finds a table only if the directory is sorted by name in the byte order
// CompareNames uses.
ERQTable<> EQTableSet::getTable(const char* name) const
{
    unsigned int count = GetTableCount();
    if (!name || count == 0)
        return ERQTable<>();
    unsigned int lo = 0;
    unsigned int hi = count - 1;
    while (lo <= hi)
    {
        unsigned int mid = lo + (hi - lo) / 2;
        ERQTable<> table = getTableByIndex(mid);
        int order = CompareNames(name, table.name());
        if (order == 0)
            return table;
        if (order < 0)
        {
            // `hi` is unsigned, so 0 - 1 would wrap to a huge index and the search would run on.
            if (mid == 0)
                break;
            hi = mid - 1;
        }
        else
            lo = mid + 1;
    }
    return ERQTable<>();
}

// Searches the sorted row names; the position of a name is also the index of its row. A name that
// is found in a table without stored rows still gives an empty row.
ERQRow EQTableSet::getRow(const ERQTable<>& table, const char* rowName) const
{
    if (!table || !rowName || table.rowNames() == 0 || table.rowCount() == 0)
        return ERQRow();
    unsigned int lo = 0;
    unsigned int hi = table.rowCount() - 1;
    while (lo <= hi)
    {
        unsigned int mid = lo + (hi - lo) / 2;
        const char* name = table.RowName(mid);
        // A name outside the image compares as the empty name.
        int order = CompareNames(rowName, name ? name : "");
        if (order == 0)
            return table.rows() != 0 ? ERQRow(table.Image(), table.rows() + mid * table.stride()) : ERQRow();
        if (order < 0)
        {
            if (mid == 0)
                break;
            hi = mid - 1;
        }
        else
            lo = mid + 1;
    }
    return ERQRow();
}

unsigned int EQTableSet::TableStart(unsigned int index) const
{
    for (unsigned int i = index + 1; i-- > 0;)
    {
        ERQTable<> table = getTableByIndex(i);
        if (table.rows() != 0)
            return i == index ? table.rows() : table.rows() + table.stride() * table.rowCount();
    }
    return 0;
}

// Finds the table that holds a row by its offset, which requires the tables' rows to lie in the
// image in directory order. `rowIndex` is written only on success.
ERQTable<> EQTableSet::findRow(const ERQRow& row, unsigned int* rowIndex) const
{
    unsigned int count = GetTableCount();
    // Offsets from another image would mean nothing here, so the row must come from this one.
    if (!row || row.Image() != mpImage || count == 0)
        return ERQTable<>();
    unsigned long long address = row.Offset();
    unsigned int lo = 0;
    unsigned int hi = count - 1;
    unsigned int found = count;
    while (lo <= hi)
    {
        // The last candidate is judged by its own rows offset, not by TableStart, so a table
        // without rows cannot match.
        if (lo == hi)
        {
            ERQTable<> table = getTableByIndex(lo);
            unsigned long long first = table.rows();
            if (first != 0 && address >= first && address < first + 1ull * table.stride() * table.rowCount())
                found = lo;
            break;
        }
        unsigned int mid = lo + (hi - lo) / 2;
        ERQTable<> table = getTableByIndex(mid);
        unsigned long long start = TableStart(mid);
        if (address < start)
        {
            if (mid == 0)
                break;
            hi = mid - 1;
        }
        else if (address < start + 1ull * table.stride() * table.rowCount())
        {
            found = mid;
            break;
        }
        else
            lo = mid + 1;
    }
    if (found == count)
        return ERQTable<>();
    ERQTable<> table = getTableByIndex(found);
    // The search may have matched a table through the start borrowed from an earlier one; such a
    // table has no row to return.
    if (table.rows() == 0 || address < table.rows())
        return ERQTable<>();
    unsigned long long distance = address - table.rows();
    // Only the exact start of a row counts. With rows at 100 and a stride of 20, offset 140 is row
    // 2 and 145 is refused. A stride of 0 cannot reach this division, since its range above is
    // empty.
    if (distance % table.stride() != 0)
        return ERQTable<>();
    if (rowIndex)
        *rowIndex = static_cast<unsigned int>(distance / table.stride());
    return table;
}

// --- EQuickdataManager ---------------------------------------------------------

QZHeap* EQuickdataManager::GetHeap()
{
    return ResourceHeap();
}

EResource* EQuickdataManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // Load's result is not passed on; after a failure the resource holds no image.
    return NewKeptResource<ERQuickdata>(file, size, id, EWithoutFile::kNull,
                                        [&](ERQuickdata& r) { r.Load(file, mCurrentLanguage, size); });
}

// Reloads a resource that is already in the map, in the current language; an id not found there is
// left alone.
void EQuickdataManager::Reload(unsigned int id)
{
    EResource* found = nullptr;
    {
        EAutoMutex guard(GetLock());
        if (!GetMap().Find(id, &found) || !found)
            return;
    }
    // Loads stay paused while the archive's position is moved and read from. Nothing returns
    // before the matching call below, so they resume also when the id or the position cannot be
    // found.
    if (_pResLoader)
        _pResLoader->PauseLoads();
    unsigned int position = 0;
    unsigned int length = 0;
    EFile* archive = LookupId(id, position, length) ? GetArchiveFile() : nullptr;
    if (archive && archive->Seek(position, EFile::eSeekStart) == position)
        static_cast<ERQuickdata*>(found)->Reload(archive, length);
    if (_pResLoader)
        _pResLoader->UnPauseLoads();
}

// Resources still in use keep their old language until Reload is called for them. The number is
// not checked here, as LoadImage falls back to the first language when an image lacks it.
void EQuickdataManager::SetCurrentLanguage(int language)
{
    FreeUnreferencedResources();
    mCurrentLanguage = language;
}

// Being noexcept, this form may return null, and the new expression then skips the constructor and
// yields null.
void* ERQuickdata::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return _quickdataman.Alloc(size, 8);
}

void* ERQuickdata::operator new(std::size_t size)
{
    void* memory = _quickdataman.Alloc(size, 8);
    // The plain form must not return null, because the constructor would run on it unchecked.
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a quick-data resource");
    return memory;
}

// Serves both forms of new, as each takes its memory from _quickdataman.
void ERQuickdata::operator delete(void* pointer)
{
    _quickdataman.Free(pointer);
}
