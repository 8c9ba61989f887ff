/*
 * Keeps a save area in memory as one heap buffer per layout subsection plus a separate options
 * block, and carries it to and from the flash. A load walks the subsections in layout order and
 * passes them through CacheNghSection, which checks packed ones, to PutSection, which stores them;
 * with a resource file given, registry subsections go to that file instead. A save walks them
 * again through GetSection into a staged file, adds the options block, has the result validated
 * and then replaces the save. Init must come before PutSection and PutConfig, and a save needs
 * both cached sections and held options.
 */
#include "simulation/base/save/MemoryCardCache.h"

#include "engine/console/ENgcEngine.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "simulation/base/save/NghArea.h"
#include "simulation/base/save/NghLayout.h"
#include "simulation/base/save/NghResFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

MemoryCardCache::SharedOptionsHooks MemoryCardCache::s_sharedOptions;
// The console's scratch folder: the save is assembled there and moved over
// the old one only once it is whole.
const char* const MemoryCardCache::s_stagingFileName = "/tmp/SaveGame";

namespace
{

// A packed section begins with an NghResFileSectionHeader whose size tells how many bytes are in
// use; the options and the marker have none. The offset is compared with the starts of those two
// sections, so it has to be a section start, not a place inside one.
bool IsPackedSection(const NghLayout* layout, unsigned offset)
{
    return offset != layout->GetSectionOffset(NghLayout::kOptions) &&
           offset != layout->GetSectionOffset(NghLayout::kMarker);
}

// Takes the pointer by reference and nulls it, so that freeing twice does nothing and a null test
// tells whether something is held.
template <typename T>
void FreeTo(QZHeap* heap, T*& pointer)
{
    if (pointer)
        heap->Free(pointer);
    pointer = nullptr;
}

} // namespace

MemoryCardCache::~MemoryCardCache()
{
    Destroy();
}

// Allocates the block once and zeroes it; later calls keep the block and its contents, so callers
// can run this before each use.
bool MemoryCardCache::MakeOptionsBlock()
{
    if (mpOptions)
        return true;
    mpOptions = static_cast<unsigned char*>(ResourceHeap()->MallocAlignedWrapper(kOptionsSize, 64, 0, 0));
    if (!mpOptions)
    {
        mStatus = kStatusNoMemory;
        return false;
    }
    std::memset(mpOptions, 0, kOptionsSize);
    return true;
}

bool MemoryCardCache::Init(const NghLayout* layout)
{
    // Once initialised, a different layout passed here is ignored; Destroy has to come first to
    // change it.
    if (mInitialised)
        return true;
    if (!layout)
        return false;
    mLoaded = false;
    mOptionsHeld = false;
    mpLayout = layout;
    DestroySubsectionCache();
    unsigned count = layout->GetNumSubSections();
    mppSubSections = static_cast<unsigned char**>(MainHeap()->MallocAlignedWrapper(count * sizeof(void*), 8, 0, 0));
    mpSubSectionSizes = static_cast<unsigned*>(MainHeap()->MallocAlignedWrapper(count * sizeof(unsigned), 4, 0, 0));
    if (!mppSubSections || !mpSubSectionSizes || !MakeOptionsBlock())
    {
        DestroySubsectionCache();
        mStatus = kStatusNoMemory;
        return false;
    }
    // A null entry marks a subsection that is not cached, which is what GetSection and PutSection
    // test for.
    std::fill(mppSubSections, mppSubSections + count, nullptr);
    std::fill(mpSubSectionSizes, mpSubSectionSizes + count, 0u);
    mInitialised = true;
    mStatus = kStatusOK;
    return true;
}

// The number of buffers comes from mpLayout, and they are freed before the array that points to
// them. The flags stay as they are; GetSection and PutSection refuse afterwards because they test
// mppSubSections too.
void MemoryCardCache::DestroySubsectionCache()
{
    if (mppSubSections && mpLayout)
        for (unsigned i = 0; i < mpLayout->GetNumSubSections(); ++i)
            FreeTo(MainHeap(), mppSubSections[i]);
    FreeTo(MainHeap(), mppSubSections);
    FreeTo(MainHeap(), mpSubSectionSizes);
}

// Clearing mInitialised is what lets a later Init allocate again.
void MemoryCardCache::Destroy()
{
    DestroySubsectionCache();
    FreeTo(ResourceHeap(), mpOptions);
    mLoaded = false;
    mOptionsHeld = false;
    mInitialised = false;
}

// The buffer stays the cache's own: a PutSection of another size for the same subsection, or a
// Destroy, frees it. A subsection not cached gives null and size 0.
const unsigned char* MemoryCardCache::GetSubSectionBuffer(unsigned number, unsigned& size) const
{
    size = 0;
    if (!mppSubSections || !mpLayout || number >= mpLayout->GetNumSubSections())
        return nullptr;
    size = mpSubSectionSizes[number];
    return mppSubSections[number];
}

std::uint64_t MemoryCardCache::CachedSectionSize(const unsigned char* header) const
{
    NghResFileSectionHeader fields;
    fields.Read(header, !mSwapHeaders);
    return fields.GetSize();
}

bool MemoryCardCache::GetSection(const NghLayout* layout, char* out, unsigned offset, unsigned length)
{
    if (!mLoaded || !mppSubSections)
    {
        mStatus = kStatusNothing;
        return false;
    }
    unsigned start = 0, size = 0, number = 0;
    // The number is checked against mpLayout and not the layout passed in, because mpLayout gave
    // the arrays their length.
    if (!layout->FindSubSection(offset, start, size, number) || number >= mpLayout->GetNumSubSections() ||
        !mppSubSections[number])
    {
        mStatus = kStatusMissing;
        return false;
    }
    const unsigned char* held = mppSubSections[number];
    unsigned heldSize = mpSubSectionSizes[number];
    // Never more than the buffer holds; what a packed section does not
    // occupy reads as zero.
    std::uint64_t copy = std::min<std::uint64_t>(length, heldSize);
    // The header is read only when the buffer is long enough to hold one. With length 8192, a held
    // buffer of 16384 and a header size of 5000, copy becomes 5000 and the other 3192 bytes of out
    // read as zero.
    if (IsPackedSection(layout, offset) && heldSize >= NghResFileSectionHeader::kSize)
        copy = std::min(copy, CachedSectionSize(held));
    if (copy < length)
        std::memset(out, 0, length);
    std::memcpy(out, held, static_cast<std::size_t>(copy));
    return true;
}

// Stores a copy of data, so the caller keeps its own buffer. The allocation can be longer than the
// data, depending on the section, and is reused when the next data for that subsection needs the
// same size.
bool MemoryCardCache::PutSection(const NghLayout* layout, const char* data, unsigned offset, unsigned length)
{
    if (!mInitialised || !mppSubSections)
    {
        mStatus = kStatusNothing;
        return false;
    }
    unsigned start = 0, size = 0, number = 0;
    if (!layout->FindSubSection(offset, start, size, number) || number >= mpLayout->GetNumSubSections())
    {
        mStatus = kStatusMissing;
        return false;
    }
    unsigned section = layout->GetSectionNumberForOffset(offset);
    unsigned bufferSize = length;
    // The host section gets a buffer of its total size whatever the length. The kBoth and kHouses
    // sections round up to whole 8192-byte blocks: 10000 bytes give (10000 + 8191) / 8192 = 2
    // blocks, so 16384. Others get exactly their length.
    if (section == NghLayout::kHost)
        bufferSize = layout->GetSectionTotalSize(NghLayout::kHost);
    else if (section == NghLayout::kBoth || section == NghLayout::kHouses)
        bufferSize = (length + 8191) / 8192 * 8192;
    // Nothing longer than its subsection goes in: it would not fit its place
    // on the device.
    if (length > size || bufferSize < length)
    {
        Printf("MemoryCardCache: %u bytes do not fit the %u-byte subsection at %u\n", length, size, start);
        mStatus = kStatusBad;
        return false;
    }
    // The size goes to 0 together with the pointer, so the two still agree if the new allocation
    // fails. The old contents are gone by then.
    if (mppSubSections[number] && mpSubSectionSizes[number] != bufferSize)
    {
        FreeTo(MainHeap(), mppSubSections[number]);
        mpSubSectionSizes[number] = 0;
    }
    if (!mppSubSections[number])
    {
        // At least one byte is asked for, so that an empty section still gets a buffer and counts
        // as present.
        mppSubSections[number] =
            static_cast<unsigned char*>(MainHeap()->MallocAlignedWrapper(std::max(bufferSize, 1u), 64, 0, 0));
        if (!mppSubSections[number])
        {
            mpSubSectionSizes[number] = 0;
            mStatus = kStatusNoMemory;
            return false;
        }
        mpSubSectionSizes[number] = bufferSize;
    }
    std::memcpy(mppSubSections[number], data, length);
    // Clears the rest of a reused buffer, where bytes of a longer earlier section could remain.
    std::memset(mppSubSections[number] + length, 0, bufferSize - length);
    // One stored section is enough to set this; whether the copy is complete comes out in
    // SaveAllToMemoryCard, where GetSection fails for a missing one.
    mLoaded = true;
    return true;
}

// Works on data in place: a header that needs swapping is rewritten in the caller's buffer before
// its size is read. Options and marker skip all this and are stored at their full subsection size.
bool MemoryCardCache::CacheNghSection(const NghLayout* layout, char* data, unsigned offset, unsigned available,
                                      bool headerInOrder)
{
    unsigned length = layout->GetSubSectionSize(layout->GetSectionNumberForOffset(offset));
    if (IsPackedSection(layout, offset))
    {
        auto* header = reinterpret_cast<unsigned char*>(data);
        if (available < NghResFileSectionHeader::kSize)
        {
            mStatus = kStatusBad;
            return false;
        }
        if (mSwapHeaders && !headerInOrder)
        {
            NghResFileSectionHeader fields;
            fields.Read(header, false);
            fields.Write(header, true);
        }
        NghResFileSectionHeader fields;
        fields.Read(header, true);
        std::uint64_t size = fields.GetSize();
        // The order matters: the size is held to the bytes available before the checksum runs over
        // that many, and the cast to unsigned then loses nothing.
        if (!mSwapHeaders &&
            (size == 0 || size > available || EMemoryCard::VerifyChecksum(header, static_cast<unsigned>(size)) != 1))
        {
            Printf("MemoryCardCache: the section at %u fails its checks (%llu of %u bytes)\n", offset,
                   static_cast<unsigned long long>(size), available);
            mStatus = kStatusBad;
            return false;
        }
        // With mSwapHeaders off, the size has already passed the test above; the limit counts when
        // swapping is on, where that test is not run.
        length = static_cast<unsigned>(std::min<std::uint64_t>(size, available));
    }
    return PutSection(layout, data, offset, length);
}

// Reads the file into a buffer of its own and leaves the cache alone. Only a query that succeeds
// and finds no file counts as missing; a query that fails is a refusal, so a flash error is not
// taken for a first start.
int MemoryCardCache::CheckSaveOnMemoryCard(const MemoryDevicePort_t& port, std::string& error)
{
    const char* name = NghResFile::s_saveFileName;
    bool exists = false;
    if (!_pMemoryCard)
    {
        error = "there is no flash storage";
        return kSaveRefused;
    }
    int status = _pMemoryCard->DoesFileExist(name, port, exists);
    if (status == 1 && !exists)
        return kSaveMissing;
    unsigned length = 0;
    if (status == 1)
        status = _pMemoryCard->GetFileLengthS(name, port, length);
    if (status != 1)
    {
        error = "the save cannot be read (flash status " + std::to_string(status) + ")";
        return kSaveRefused;
    }
    // The length is judged before it sizes the buffer, so an absurd one is refused without being
    // allocated.
    if (!NghCheckSaveLength(length, error))
        return kSaveRefused;
    std::vector<unsigned char> area(length);
    status = _pMemoryCard->LoadDataS(name, port, length, area.data());
    if (status != 1)
    {
        error = "the save's " + std::to_string(length) + " bytes cannot be read (flash status " +
                std::to_string(status) + ")";
        return kSaveRefused;
    }
    return NghCheckSave(area.data(), area.size(), error) ? kSaveGood : kSaveRefused;
}

// Uses the owner as the file. With no owner, registry subsections are cached like the others.
int MemoryCardCache::LoadCacheFromMemoryCard(const MemoryDevicePort_t& port)
{
    return LoadCacheFromMemoryCard(port, mpOwner);
}

int MemoryCardCache::LoadCacheFromMemoryCard(const MemoryDevicePort_t& port, NghResFile* file)
{
    // With swapping off, CacheNghSection tests the size and checksum of the packed sections it is
    // given.
    mSwapHeaders = false;
    if (!_pMemoryCard || (!mInitialised && !Init(file ? file->GetLayout() : &s_nghLayout17)))
    {
        mStatus = kStatusMissing;
        return 0;
    }
    const char* name = NghResFile::s_saveFileName;
    int status = _pMemoryCard->OpenForIO(name, port) ? 1 : 0;
    if (status == 1)
    {
        std::vector<unsigned char> buffer(mpLayout->GetLargestSubSectionSize());
        // The iterator reports size 0 past the last subsection, which ends the walk.
        for (NghSubSectionIterator it(mpLayout); it.GetCurrSubSectionSize() != 0; it.Next())
        {
            unsigned size = it.GetCurrSubSectionSize();
            std::fill(buffer.begin(), buffer.begin() + size, 0);
            status = _pMemoryCard->LoadDataChunkS(name, port, size, it.GetOffset(), buffer.data());
            if (status != 1)
                break;
            std::uint32_t registryID = 0, sectionID = 0;
            if (file && mpLayout->IsOffsetARegistrySubSection(it.GetOffset(), registryID, sectionID))
            {
                // The record points into the buffer that the next pass refills, so its data holds
                // only until then. These subsections are not cached.
                NghResFile::SaveRecord record{size, buffer.data()};
                file->SectionLoadViaRegistry(registryID, sectionID, record);
                continue;
            }
            // A damaged section ends the load there; the sections before it
            // stay cached.
            if (!CacheNghSection(mpLayout, reinterpret_cast<char*>(buffer.data()), it.GetOffset(), size, false))
            {
                status = 0;
                break;
            }
        }
        if (status == 1 && file)
            file->SetSourceAndPath(0, NghResFile::s_saveFileName);
        // Reached after a failed section too, so an opened file is closed on both outcomes.
        _pMemoryCard->CloseForIO(name, port);
    }
    // mLoaded may already be true from PutSection after a load that stopped part way; the returned
    // status tells a whole load from a partial one.
    if (status != 1)
        mStatus = kStatusMissing;
    else
        mLoaded = true;
    return status;
}

// Sections and options arrive by separate ways: loading the save does not set mOptionsHeld, so
// LoadConfigFromMemoryCard, GetConfig or PutConfig must have succeeded before.
int MemoryCardCache::SaveAllToMemoryCard(const MemoryDevicePort_t& port)
{
    if (!mLoaded || !mOptionsHeld)
    {
        mStatus = kStatusNothing;
        return 0;
    }
    if (!_pMemoryCard)
    {
        mStatus = kStatusBad;
        return 0;
    }
    // No reset or power-off cuts into the save; one that comes meanwhile
    // waits for it, and goes through however the save ends.
    EResetHold hold;
    const char* staged = s_stagingFileName;
    // The whole save is assembled in a reserved scratch file, marker cleared,
    // and takes the save file's place in one move once it is complete and
    // marked valid: a save cut short anywhere leaves the previous one whole.
    int status = _pMemoryCard->CreateFileS(staged, port, mpLayout->GetTotalSize());
    if (status == 1 && _pMemoryCard->OpenForIO(staged, port))
    {
        std::vector<unsigned char> buffer(mpLayout->GetLargestSubSectionSize());
        for (NghSubSectionIterator it(mpLayout); it.GetCurrSubSectionSize() != 0 && status == 1; it.Next())
        {
            unsigned offset = it.GetOffset();
            unsigned size = it.GetCurrSubSectionSize();
            // The options are written after the loop from mpOptions, and the marker is left to
            // ValidateSaveGame, so the staged file is not marked while sections are still going
            // in.
            if (!IsPackedSection(mpLayout, offset))
                continue;
            std::uint32_t registryID = 0, sectionID = 0;
            if (mpOwner && mpLayout->IsOffsetARegistrySubSection(offset, registryID, sectionID))
            {
                NghResFile::SaveRecord record;
                mpOwner->SectionSaveViaRegistry(registryID, sectionID, record);
                // Limits the copy to the subsection, which the buffer is sure to hold. A record
                // without data writes nothing but is still completed below; a failed write is not.
                unsigned length = std::min(record.size, size);
                if (record.data && length)
                {
                    std::memcpy(buffer.data(), record.data, length);
                    status = _pMemoryCard->SaveDataChunkS(staged, port, length, offset, buffer.data());
                }
                if (status == 1)
                    mpOwner->SaveCompleteViaRegistry(registryID, sectionID, record);
                continue;
            }
            // A section missing from the copy would be written as zeros and
            // fail on the next load: the save is refused instead.
            if (!GetSection(mpLayout, reinterpret_cast<char*>(buffer.data()), offset, size))
            {
                Printf("MemoryCardCache: the save lacks the section at %u; nothing was replaced\n", offset);
                status = 0;
                break;
            }
            // Only the bytes in use are written: for a subsection of 8192 with a header size of
            // 5000, the write is 5000 bytes long.
            std::uint64_t occupied = CachedSectionSize(buffer.data());
            unsigned length = static_cast<unsigned>(std::min<std::uint64_t>(occupied, size));
            status = _pMemoryCard->SaveDataChunkS(staged, port, length, offset, buffer.data());
        }
        _pMemoryCard->CloseForIO(staged, port);
    }
    else if (status == 1)
        status = 0;
    // From here each step runs only while status is 1, so a failure in the options or the
    // validation never reaches the replace.
    if (status == 1)
        status = _pMemoryCard->SaveDataChunkS(staged, port, kOptionsSize, 0, mpOptions);
    if (status == 1)
        status = NghResFile::ValidateSaveGame(mpLayout, staged, port, true);
    if (status == 1)
        status = _pMemoryCard->ReplaceFileS(staged, NghResFile::s_saveFileName, port);
    // Runs after the save has been replaced: a failure here makes the whole call report failure,
    // though the save file is already the new one. updateDictionary is called only when a save
    // hook is set.
    if (status == 1 && s_sharedOptions.saveToMemoryCard)
    {
        if (s_sharedOptions.updateDictionary)
            s_sharedOptions.updateDictionary();
        status = s_sharedOptions.saveToMemoryCard(port);
    }
    if (status != 1)
        mStatus = kStatusBad;
    return status;
}

// The options come from the config file, not from the save file. A failed read leaves mOptionsHeld
// as it was.
int MemoryCardCache::LoadConfigFromMemoryCard(const MemoryDevicePort_t& port, bool withSharedOptions)
{
    if (!_pMemoryCard || !MakeOptionsBlock())
    {
        mStatus = kStatusMissing;
        return 0;
    }
    const char* name = NghResFile::s_configFileName;
    int status = 0;
    if (_pMemoryCard->OpenForIO(name, port))
    {
        status = _pMemoryCard->LoadDataChunkS(name, port, kOptionsSize, 0, mpOptions);
        _pMemoryCard->CloseForIO(name, port);
    }
    if (status == 1 && withSharedOptions && s_sharedOptions.loadFromMemoryCard)
        status = s_sharedOptions.loadFromMemoryCard(port);
    if (status != 1)
        mStatus = kStatusMissing;
    else
        mOptionsHeld = true;
    return status;
}

// Reads the device on each call, so options given to PutConfig and not yet written are replaced by
// the stored ones. At most kOptionsSize bytes are copied: with size 50000, the last 9040 bytes of
// out stay untouched.
bool MemoryCardCache::GetConfig(char* out, unsigned size, const MemoryDevicePort_t& port, bool withSharedOptions)
{
    if (!MakeOptionsBlock())
        return false;
    if (LoadConfigFromMemoryCard(port, withSharedOptions) == 0)
    {
        mStatus = kStatusNothing;
        return false;
    }
    std::memcpy(out, mpOptions, std::min(size, kOptionsSize));
    return true;
}

// Changes memory only; SaveAllToMemoryCard writes the block out. Data shorter than the block
// replaces its front, and the rest keeps its earlier bytes, zeros in a new block.
bool MemoryCardCache::PutConfig(const char* data, unsigned size)
{
    if (!mInitialised)
    {
        mStatus = kStatusNothing;
        return false;
    }
    if (!MakeOptionsBlock())
        return false;
    std::memcpy(mpOptions, data, std::min(size, kOptionsSize));
    mOptionsHeld = true;
    return true;
}

// Gives 0, the same as a failed load, when there is no resource file.
int MemoryCardCache::LoadMemoryCardToCache(const MemoryDevicePort_t& port)
{
    NghResFile* file = GetNghResFile();
    return file ? file->GetMemoryCardCache()->LoadCacheFromMemoryCard(port, file) : 0;
}

int MemoryCardCache::SaveMemoryCardCacheToCard(const MemoryDevicePort_t& port)
{
    NghResFile* file = GetNghResFile();
    return file ? file->GetMemoryCardCache()->SaveAllToMemoryCard(port) : 0;
}

// Falls back to the built-in layout, so a size is available before a resource file exists.
unsigned MemoryCardCache::GetTotalSaveGameSize()
{
    NghResFile* file = GetNghResFile();
    return (file ? file->GetLayout() : &s_nghLayout17)->GetTotalSize();
}

// Packs four numbers into one, a byte each with a on top: 1, 2, 3, 4 give 0x01020304. Higher bits
// are dropped, so 256 counts as 0 and cannot spill into its neighbour.
std::uint32_t MemoryCardCache::GetCurrentBuildVerNum(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return (a & 0xFF) << 24 | (b & 0xFF) << 16 | (c & 0xFF) << 8 | (d & 0xFF);
}
