/*
 * Holds a neighbourhood's resources in linked lists by type and moves them between those lists,
 * the memory card cache, default files on the disc and a file image. Reading goes through
 * ReadSection, DecompressSection and AddEntries into Add; writing gathers lists with AppendList
 * and ends in FinishSection, or in WriteThumbSubSection for thumbnails. House lists are chosen by
 * the current house, so code that walks houses sets it first and restores it afterwards. Most
 * section calls answer 1 for success, while the file image calls answer 0. The lists own their
 * handles.
 */
#include "simulation/base/save/NghResFile.h"
#include "foundation/io/EMagic.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/core/EApp.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EFileSystem.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "simulation/base/save/FlashFile.h"
#include "simulation/base/save/NghArea.h"
#include "simulation/base/save/ThumbnailCompresser.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr std::uint32_t kTATT = MakeMagic("TATT");
constexpr std::uint32_t kThmb = MakeMagic("thmb");
constexpr std::uint32_t kUser = MakeMagic("User");
constexpr std::uint32_t kNGBH = MakeMagic("NGBH");
constexpr std::uint32_t kArry = MakeMagic("Arry");
constexpr char kValidMarker[] = "VALID SAVE GAME";
constexpr std::size_t kValidMarkerCompared = 15;

NghResFile* sGameNghResFile = nullptr;

// Re-lays an 8-bit image from row-by-row order into the console's tiles of
// 8 x 4 pixels, tile rows top to bottom, tiles left to right.
void SwizzleToC8(const unsigned char* source, int width, int height, unsigned char* destination)
{
    // For a 64-pixel-wide image, output bytes 0 to 7 come from row 0, bytes 8 to 15 from source
    // byte 64 on, and the second tile starts with source byte 8. Width has to be a multiple of 8
    // and height of 4, and the two buffers must not overlap.
    unsigned char* out = destination;
    for (int tileY = 0; tileY < height; tileY += 4)
        for (int tileX = 0; tileX < width; tileX += 8)
            for (int row = 0; row < 4; ++row)
            {
                std::memcpy(out, source + (tileY + row) * width + tileX, 8);
                out += 8;
            }
}

// Puts the current house back on every way out of a scope. FindListByResType picks house lists by
// that number, so a loop that left it changed would send later Add and GetByID calls to another
// house.
class CurrentHouseGuard
{
public:
    explicit CurrentHouseGuard(NghResFile& file) : mFile(file), mHouse(file.GetCurrentHouse()) {}
    ~CurrentHouseGuard() { mFile.SetCurrentHouse(mHouse); }
    CurrentHouseGuard(const CurrentHouseGuard&) = delete;
    CurrentHouseGuard& operator=(const CurrentHouseGuard&) = delete;

private:
    NghResFile& mFile;
    unsigned mHouse;
};

} // namespace

// The position of a type in these three tables is also its index in the matching list array, and
// the loops use the table lengths 4, 6 and 2 as plain numbers. In the house table the first two
// types are stored in the host section and the last four in the house section, so reordering it
// changes what is saved where.
const std::uint32_t NghResFile::s_nghIndex[4] = {kNGBH, MakeMagic("NBRS"), kTATT, MakeMagic("FAMI")};
const std::uint32_t NghResFile::s_houseIndex[6] = {MakeMagic("TAVI"), MakeMagic("HOUS"), kArry,
                                                   MakeMagic("objt"), MakeMagic("ObjM"), MakeMagic("DUMP")};
const std::uint32_t NghResFile::s_userIndex[2] = {kUser, kThmb};
const char* const NghResFile::s_saveFileName = "SaveGame";
const char* const NghResFile::s_configFileName = "SaveGame";
unsigned NghResFile::s_nNumThumbnails = 0;
unsigned NghResFile::s_nNumHouses = 1;
unsigned NghResFile::s_nNumModifiableFamilies = 0;
unsigned NghResFile::s_nNumTavsPerFamily = 0;
std::uint32_t NghResFile::m_uBothSectionChecksum = 0;
std::uint32_t NghResFile::m_uLastBothSectionChecksum = 0;
// While this is null, FlushAllData drops the sections and the cache; a function that answers true
// keeps the house contents and the cache.
bool (*NghResFile::s_pfnKeepSectionsOnFlush)() = nullptr;

NghResFile* GetNghResFile()
{
    return sGameNghResFile;
}

void SetNghResFile(NghResFile* file)
{
    // The pointer is borrowed: replacing it deletes nothing. The destructor clears it if it still
    // points to the object going away.
    sGameNghResFile = file;
}

const NghLayout* NghLayout::Current()
{
    // Without a registered file the answer is version 17, so callers get a usable layout at any
    // time.
    return sGameNghResFile ? sGameNghResFile->GetLayout() : &s_nghLayout17;
}

NghResFile::NghResFile() : mpCache(new MemoryCardCache(this))
{
    Init();
}

NghResFile::~NghResFile()
{
    reset();
    delete mpCache;
    if (sGameNghResFile == this)
        sGameNghResFile = nullptr;
}

// Overwrites the list heads without freeing what they point to, so it belongs to construction,
// before any Add; reset is the call that frees.
void NghResFile::Init()
{
    s_nNumThumbnails = mpLayout->GetNumThumbnails();
    s_nNumHouses = mpLayout->GetNumHouses();
    s_nNumModifiableFamilies = mpLayout->GetNumModifiableFamilies();
    s_nNumTavsPerFamily = mpLayout->GetNumPersonsPerFamily();
    std::fill(std::begin(mNghLists), std::end(mNghLists), nullptr);
    mHouseLists.assign(6 * std::size_t{mpLayout->GetNumHouses()}, nullptr);
    std::fill(std::begin(mUserLists), std::end(mUserLists), nullptr);
    mRegistry.clear();
    mThumbGUIDs.assign(mpLayout->GetNumThumbnails(), 0);
}

void NghResFile::SetLayout(const NghLayout* layout)
{
    // Asking for the layout already in use changes nothing and keeps the lists and the cache.
    if (!layout || layout == mpLayout)
        return;
    // The cache is rebuilt because section offsets and sizes differ between layouts. The house
    // lists are freed before the array is resized, since assign would drop their heads.
    // Neighbourhood and user lists stay as they are.
    mpCache->Destroy();
    mpCache->Init(layout);
    mThumbGUIDs.assign(layout->GetNumThumbnails(), 0);
    for (NghResFileWriteInfo*& head : mHouseLists)
        DeleteList(head);
    mpLastIndexed = nullptr;
    mHouseLists.assign(6 * std::size_t{layout->GetNumHouses()}, nullptr);
    mpLayout = layout;
    s_nNumThumbnails = layout->GetNumThumbnails();
    s_nNumHouses = layout->GetNumHouses();
    s_nNumModifiableFamilies = layout->GetNumModifiableFamilies();
    s_nNumTavsPerFamily = layout->GetNumPersonsPerFamily();
    // The stored house number counts from 0 and indexes the house lists, so it must not exceed the
    // new layout's range.
    if (mCurrentHouse >= layout->GetNumHouses())
        mCurrentHouse = 0;
}

void NghResFile::reset()
{
    for (NghResFileWriteInfo*& head : mNghLists)
        DeleteList(head);
    for (NghResFileWriteInfo*& head : mHouseLists)
        DeleteList(head);
    for (NghResFileWriteInfo*& head : mUserLists)
        DeleteList(head);
    // Points into a list just freed, so it has to go with them, as in the flush calls below.
    mpLastIndexed = nullptr;
    std::fill(mThumbGUIDs.begin(), mThumbGUIDs.end(), 0);
    mCurrentHouse = 0;
}

int NghResFile::Create(const StringBuffer&)
{
    reset();
    return 0;
}

void NghResFile::GetFileName(StringBuffer& out)
{
    out.copy(mPath);
}

void NghResFile::SetSourceAndPath(int source, const char* path)
{
    mSource = source;
    mPath.copy(path);
}

// ---------------------------------------------------------------------------
// Lists

int NghResFile::GetNghIndex(std::uint32_t type)
{
    for (int i = 0; i < 4; ++i)
        if (s_nghIndex[i] == type)
            return i;
    return -1;
}

int NghResFile::GetHouseIndex(std::uint32_t type)
{
    for (int i = 0; i < 6; ++i)
        if (s_houseIndex[i] == type)
            return i;
    return -1;
}

int NghResFile::GetUserIndex(std::uint32_t type)
{
    for (int i = 0; i < 2; ++i)
        if (s_userIndex[i] == type)
            return i;
    return -1;
}

// Answers the address of the head pointer so that Add can insert into an empty list. Null means a
// type that is in none of the tables, or a current house outside the layout. For house types the
// result depends on the current house.
NghResFile::NghResFileWriteInfo** NghResFile::FindListByResType(std::uint32_t type)
{
    if (int i = GetNghIndex(type); i >= 0)
        return &mNghLists[i];
    if (int i = GetHouseIndex(type); i >= 0)
        return mCurrentHouse < mpLayout->GetNumHouses() ? &mHouseLists[6 * mCurrentHouse + i] : nullptr;
    if (int i = GetUserIndex(type); i >= 0)
        return &mUserLists[i];
    return nullptr;
}

void NghResFile::DeleteList(NghResFileWriteInfo*& head)
{
    while (head)
    {
        // The next pointer is read before the entry is deleted. The reference parameter leaves the
        // caller's head null at the end.
        NghResFileWriteInfo* next = head->next;
        Memory::HFree(head->handle);
        delete head;
        head = next;
    }
}

std::uint32_t NghResFile::CalculateDataSizeForList(const NghResFileWriteInfo* entry, int& count)
{
    std::uint32_t total = 0;
    count = 0;
    for (; entry; entry = entry->next)
    {
        int size = Memory::HGetSize(entry->handle);
        if (size <= 0 || !entry->handle->data)
            continue;
        // Rounds up the running total before adding a block, so the last block is not padded:
        // sizes 5 and 8 give 8 + 8 = 16, sizes 8 and 5 give 8 + 5 = 13. The space for headers and
        // tables is not included.
        total = ((total + 3) & ~3u) + static_cast<std::uint32_t>(size);
        ++count;
    }
    return total;
}

void NghResFile::Add(Memory::HandleNode* handle, int type, short id, const StringBuffer&, bool)
{
    // The handle is ours from here on whatever becomes of it: the answer is
    // never an error, so no caller frees what a list still holds.
    mError = kResErrNone;
    if (!handle)
        return;
    NghResFileWriteInfo** head = FindListByResType(static_cast<std::uint32_t>(type));
    if (!head)
    {
        // Nothing of this type belongs in the save; the handle was given to us.
        Memory::HFree(handle);
        return;
    }
    auto key = static_cast<std::uint16_t>(id);
    // Walks by the address of the link, so an entry can be taken out at the head or in the middle
    // with the same code.
    for (NghResFileWriteInfo** link = head; *link; link = &(*link)->next)
    {
        NghResFileWriteInfo* entry = *link;
        if (entry->id != key)
            continue;
        // The same handle may be added again, for instance after its data changed; freeing it here
        // would destroy the resource being added.
        if (entry->handle != handle)
            Memory::HFree(entry->handle);
        // An empty handle deletes the resource of that id. The handle is freed once, whether it is
        // the stored one or a new one.
        if (Memory::HGetSize(handle) == 0)
        {
            if (entry->handle != handle)
                Memory::HFree(handle);
            else
                Memory::HFree(entry->handle);
            *link = entry->next;
            // GetID would otherwise read the deleted entry.
            if (mpLastIndexed == entry)
                mpLastIndexed = nullptr;
            delete entry;
            return;
        }
        // A replacement keeps its place in the list, so the indices of the other resources do not
        // shift.
        entry->handle = handle;
        return;
    }
    if (Memory::HGetSize(handle) == 0)
    {
        Memory::HFree(handle);
        return;
    }
    auto* entry = new NghResFileWriteInfo;
    entry->handle = handle;
    entry->id = key;
    // New entries go to the end, so GetByIndex and the saved section keep the order of the Add
    // calls.
    NghResFileWriteInfo** tail = head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = entry;
}

short NghResFile::Count(int type)
{
    NghResFileWriteInfo** head = FindListByResType(static_cast<std::uint32_t>(type));
    short count = 0;
    for (NghResFileWriteInfo* entry = head ? *head : nullptr; entry; entry = entry->next)
        ++count;
    return count;
}

// The handle stays in its list and belongs to it; a later Add of the same id or a flush can free
// it. A negative id finds nothing.
Memory::HandleNode* NghResFile::GetByID(int type, short id, ResConvertCallback)
{
    NghResFileWriteInfo** head = FindListByResType(static_cast<std::uint32_t>(type));
    if (!head || id < 0)
        return nullptr;
    for (NghResFileWriteInfo* entry = *head; entry; entry = entry->next)
        if (entry->id == static_cast<std::uint16_t>(id))
            return entry->handle;
    return nullptr;
}

// Indices count from 1. A hit is remembered for GetID; an index past the end leaves the earlier
// one remembered.
Memory::HandleNode* NghResFile::GetByIndex(int type, short index, ResConvertCallback)
{
    NghResFileWriteInfo** head = FindListByResType(static_cast<std::uint32_t>(type));
    if (!head || index < 1)
        return nullptr;
    NghResFileWriteInfo* entry = *head;
    for (short i = 1; entry && i < index; ++i)
        entry = entry->next;
    if (entry)
        mpLastIndexed = entry;
    return entry ? entry->handle : nullptr;
}

void NghResFile::GetID(Memory::HandleNode*, short* id)
{
    // Without an entry indexed there is nothing to answer; the file records
    // no error, as no other operation of it does, so a caller that checks the
    // error after its next Add never sees one left from here.
    if (id && mpLastIndexed)
        *id = static_cast<short>(mpLastIndexed->id);
}

// ---------------------------------------------------------------------------
// Houses and flushing

void NghResFile::SetCurrentHouse(unsigned n)
{
    // Takes a number from 1 and stores it from 0. A number out of range is ignored, so the former
    // house stays current and callers have to check the range if that matters.
    if (n >= 1 && n <= mpLayout->GetNumHouses())
        mCurrentHouse = n - 1;
}

bool NghResFile::AreHouseContentsLoaded(unsigned n)
{
    if (n < 1 || n > mpLayout->GetNumHouses())
        return false;
    // The Arry list alone stands for the house's contents, so a house with just its first two
    // types from the host section counts as not loaded.
    return mHouseLists[6 * (n - 1) + static_cast<unsigned>(GetHouseIndex(kArry))] != nullptr;
}

void NghResFile::FlushHouseContents(unsigned n)
{
    if (n < 1 || n > mpLayout->GetNumHouses())
        return;
    // Starts at 2 because the first two types came with the host section and are needed after the
    // house's contents are gone. FlushHouseData drops all six.
    for (int i = 2; i < 6; ++i)
        DeleteList(mHouseLists[6 * (n - 1) + static_cast<unsigned>(i)]);
    mpLastIndexed = nullptr;
}

void NghResFile::FlushAllHouseContents()
{
    for (unsigned n = 1; n <= mpLayout->GetNumHouses(); ++n)
        FlushHouseContents(n);
}

void NghResFile::FlushHouseData(unsigned n)
{
    if (n < 1 || n > mpLayout->GetNumHouses())
        return;
    for (int i = 0; i < 6; ++i)
        DeleteList(mHouseLists[6 * (n - 1) + static_cast<unsigned>(i)]);
    mpLastIndexed = nullptr;
}

// One list stands for a whole section: TATT for host, NGBH for both, thmb for the thumbnails. The
// house case asks about the current house alone.
bool NghResFile::IsSectionLoaded(SectionID id)
{
    switch (id)
    {
    case kSectionHost:
        return mNghLists[GetNghIndex(kTATT)] != nullptr;
    case kSectionBoth:
        return mNghLists[GetNghIndex(kNGBH)] != nullptr;
    case kSectionThumbs:
        return mUserLists[GetUserIndex(kThmb)] != nullptr;
    case kSectionHouse:
        return AreHouseContentsLoaded(GetCurrentHouse());
    default:
        return false;
    }
}

void NghResFile::FlushSection(SectionID id)
{
    // A section that counts as not loaded is left alone, and the remembered index survives in that
    // case.
    if (!IsSectionLoaded(id))
        return;
    mpLastIndexed = nullptr;
    switch (id)
    {
    case kSectionHost:
        DeleteList(mNghLists[GetNghIndex(kTATT)]);
        // The host section carries two lists of each house besides TATT, so they go together; a
        // later ReadHostSection brings them all back.
        for (unsigned h = 0; h < mpLayout->GetNumHouses(); ++h)
        {
            DeleteList(mHouseLists[6 * h + 0]);
            DeleteList(mHouseLists[6 * h + 1]);
        }
        break;
    case kSectionBoth:
        DeleteList(mNghLists[GetNghIndex(kNGBH)]);
        DeleteList(mNghLists[GetNghIndex(MakeMagic("NBRS"))]);
        DeleteList(mNghLists[GetNghIndex(MakeMagic("FAMI"))]);
        DeleteList(mUserLists[GetUserIndex(kUser)]);
        break;
    case kSectionThumbs:
        DeleteList(mUserLists[GetUserIndex(kThmb)]);
        // The GUIDs go with the records, since WriteThumbSubSection takes a non-zero GUID as the
        // sign that a slot is in use.
        std::fill(mThumbGUIDs.begin(), mThumbGUIDs.end(), 0);
        break;
    case kSectionHouse:
        FlushHouseContents(GetCurrentHouse());
        break;
    default:
        break;
    }
}

void NghResFile::FlushNeighborData()
{
    // Clears all four neighbourhood lists, which takes TATT from the host section and the other
    // three from the both section.
    for (NghResFileWriteInfo*& head : mNghLists)
        DeleteList(head);
    mpLastIndexed = nullptr;
}

void NghResFile::FlushCharacterData(bool all)
{
    DeleteList(mUserLists[GetUserIndex(kUser)]);
    if (all)
    {
        DeleteList(mUserLists[GetUserIndex(kThmb)]);
        std::fill(mThumbGUIDs.begin(), mThumbGUIDs.end(), 0);
    }
    mpLastIndexed = nullptr;
}

void NghResFile::FlushAllData()
{
    if (!(s_pfnKeepSectionsOnFlush && s_pfnKeepSectionsOnFlush()))
    {
        for (SectionID id = kSectionHost; id <= kSectionHouse; ++id)
            FlushSection(id);
        // The cache is not set up again here; GetMemoryCardCache does that at the next use.
        mpCache->Destroy();
        FlushAllHouseContents();
    }
    // These two run even when the hook asks to keep the sections, so user, thumbnail and
    // neighbourhood lists are dropped either way.
    FlushCharacterData(true);
    FlushNeighborData();
}

// ---------------------------------------------------------------------------
// Thumbnails and the registry

void NghResFile::StoreThumbGUID(unsigned i, std::uint32_t guid)
{
    if (i < mThumbGUIDs.size())
        mThumbGUIDs[i] = guid;
}

std::uint32_t NghResFile::GetThumbGUID(unsigned i) const
{
    return i < mThumbGUIDs.size() ? mThumbGUIDs[i] : 0;
}

// Slots count from 0 and resource ids from 1, which leaves 0 for not found. With GUIDs 5, 0, 7 the
// GUID 7 gives 3 and 9 gives 0; asking for 0 gives 2, the first empty slot.
short NghResFile::GetResIDFromThumbGUID(std::uint32_t guid) const
{
    for (std::size_t i = 0; i < mThumbGUIDs.size(); ++i)
        if (mThumbGUIDs[i] == guid)
            return static_cast<short>(i + 1);
    return 0;
}

bool NghResFile::RegisterSection(RegistryID id, void (*save)(SectionID, SaveRecord&),
                                 void (*load)(SectionID, const SaveRecord&),
                                 void (*saveComplete)(SectionID, const SaveRecord&))
{
    RegistryNode node;
    // The first registration of an id stands; a second one answers false and changes nothing.
    if (FindNodeInRegistry(id, node))
        return false;
    mRegistry.push_back({id, save, load, saveComplete});
    return true;
}

bool NghResFile::FindNodeInRegistry(RegistryID id, RegistryNode& node) const
{
    for (const RegistryNode& candidate : mRegistry)
        if (candidate.id == id)
        {
            // The node is copied out, so a callback run from that copy may register further
            // sections although the registry's storage can then move.
            node = candidate;
            return true;
        }
    return false;
}

void NghResFile::SectionSaveViaRegistry(RegistryID id, SectionID section, SaveRecord& record)
{
    RegistryNode node;
    if (FindNodeInRegistry(id, node) && node.save)
        node.save(section, record);
}

void NghResFile::SaveCompleteViaRegistry(RegistryID id, SectionID section, const SaveRecord& record)
{
    RegistryNode node;
    if (FindNodeInRegistry(id, node) && node.saveComplete)
        node.saveComplete(section, record);
}

void NghResFile::SectionLoadViaRegistry(RegistryID id, SectionID section, const SaveRecord& record)
{
    RegistryNode node;
    if (FindNodeInRegistry(id, node) && node.load)
        node.load(section, record);
}

void NghResFile::ResetChecksums()
{
    m_uBothSectionChecksum = 0;
    m_uLastBothSectionChecksum = 0;
}

MemoryCardCache* NghResFile::GetMemoryCardCache()
{
    // The cache is set up at first use, and again after FlushAllData destroyed it, with the layout
    // of the moment.
    if (!mpCache->IsInitialised())
        mpCache->Init(mpLayout);
    return mpCache;
}

// ---------------------------------------------------------------------------
// Writing sections

void NghResFile::AppendList(NghSectionBuilder& builder, std::uint32_t type)
{
    NghResFileWriteInfo** head = FindListByResType(type);
    // Entries without data are left out, so the count in the header covers stored resources alone.
    // The builder keeps pointers into the handles, which therefore must not change before
    // FinishSection is done.
    for (NghResFileWriteInfo* entry = head ? *head : nullptr; entry; entry = entry->next)
        if (Memory::HGetSize(entry->handle) > 0 && entry->handle->data)
            builder.Add(type, entry->id, entry->handle->data, static_cast<std::uint32_t>(entry->handle->size));
}

// Packs in the console's byte order into a buffer of its own and then delivers to one of two
// places: to `out` if given, else to the cache at `offset`. The answer is 1 for success,
// kResultBadSection when the section does not fit into `capacity`, and 0 when the cache does not
// take it.
int NghResFile::FinishSection(NghSectionBuilder& builder, std::uint32_t kind, std::uint32_t countOrGUID, void* out,
                              unsigned capacity, unsigned offset, unsigned outSize)
{
    std::vector<unsigned char> unpacked(NghResFileSectionHeader::kSize + std::size_t{builder.UnpackedSize()});
    builder.Build(kind, mpLayout->GetVersion(), unpacked.data(), true);
    // Build has put the number of entries into byte 24; for a thumbnail that field is the object's
    // GUID.
    if (kind == NghResFileSectionHeader::kKindThumbnail)
        WriteU32BE(unpacked.data() + 24, countOrGUID);
    std::vector<unsigned char> packed(capacity);
    std::uint32_t size = NghPackSection(unpacked.data(), packed.data(), capacity, true,
                                        static_cast<int>(mpLayout->GetSubSectionSize(NghLayout::kThumbs)));
    if (size == 0)
    {
        Printf("NghResFile: section of kind %u (%u bytes unpacked) does not pack into %u bytes\n", kind,
               builder.UnpackedSize(), capacity);
        return kResultBadSection;
    }
    if (out)
    {
        // Copies the zero-filled rest too, so `out` needs room for the smaller of the two sizes.
        // The cache below is given just the bytes the section occupies.
        std::memcpy(out, packed.data(), std::min(outSize, capacity));
        return 1;
    }
    return GetMemoryCardCache()->PutSection(mpLayout, reinterpret_cast<const char*>(packed.data()), offset, size) ? 1
                                                                                                                  : 0;
}

int NghResFile::WriteHostSection(void* out)
{
    NghSectionBuilder builder;
    // TATT comes first and then two types per house, because ReadHostSection hands out the entries
    // by position. The lists of a house are reached by making it current.
    AppendList(builder, kTATT);
    {
        CurrentHouseGuard guard(*this);
        for (unsigned h = 1; h <= mpLayout->GetNumHouses(); ++h)
        {
            SetCurrentHouse(h);
            AppendList(builder, s_houseIndex[0]);
            AppendList(builder, s_houseIndex[1]);
        }
    }
    unsigned total = mpLayout->GetSectionTotalSize(NghLayout::kHost);
    return FinishSection(builder, NghResFileSectionHeader::kKindHost, builder.Count(), out, total,
                         mpLayout->GetSectionOffset(NghLayout::kHost), total);
}

int NghResFile::WriteBothSection(void* out)
{
    NghSectionBuilder builder;
    AppendList(builder, kNGBH);
    AppendList(builder, MakeMagic("NBRS"));
    AppendList(builder, MakeMagic("FAMI"));
    AppendList(builder, kUser);
    unsigned total = mpLayout->GetSectionTotalSize(NghLayout::kBoth);
    int result = FinishSection(builder, NghResFileSectionHeader::kKindBoth, builder.Count(), out, total,
                               mpLayout->GetSectionOffset(NghLayout::kBoth), total);
    // The CRC of the section just written is taken from its stored header, from `out` or back from
    // the cache, and the former value moves to the last checksum. A failed write leaves both as
    // they were.
    if (result == 1 && mStoreChecksum)
    {
        unsigned char header[NghResFileSectionHeader::kSize];
        if (out)
            std::memcpy(header, out, sizeof(header));
        else
            GetMemoryCardCache()->GetSection(mpLayout, reinterpret_cast<char*>(header),
                                             mpLayout->GetSectionOffset(NghLayout::kBoth), sizeof(header));
        m_uLastBothSectionChecksum = m_uBothSectionChecksum;
        m_uBothSectionChecksum = ReadU32BE(header + NghResFileSectionHeader::kCrcOffset);
    }
    return result;
}

// Writes one slot even when there is no thumbnail: an empty slot becomes a bare 28-byte header
// with unpacked size and GUID 0, which NghUnpackSection accepts for this kind. The sizes reported
// are 0 for an empty slot and when packing fails.
int NghResFile::WriteThumbSubSection(void* out, unsigned i, unsigned& unpacked, unsigned& packed)
{
    unpacked = packed = 0;
    if (i >= mpLayout->GetNumThumbnails())
        return 0;
    std::uint32_t guid = GetThumbGUID(i);
    // A GUID of 0 marks the slot as empty, so the thmb list is not even searched.
    Memory::HandleNode* record = guid ? GetByID(static_cast<int>(kThmb), GetResIDFromThumbID(i), nullptr) : nullptr;
    bool present = record && record->size > 0 && record->data;
    unsigned size = mpLayout->GetSubSectionSize(NghLayout::kThumbs);
    std::vector<unsigned char> section(NghResFileSectionHeader::kSize + (present ? std::size_t(record->size) : 0));
    NghResFileSectionHeader header;
    header.kind = NghResFileSectionHeader::kKindThumbnail;
    header.unpackedSize = present ? static_cast<std::uint32_t>(record->size) : 0;
    header.version = mpLayout->GetVersion();
    header.countOrGUID = present ? guid : 0;
    // The section is put together by hand rather than by the builder, since a thumbnail's body is
    // one record without entry tables.
    header.Write(section.data(), true);
    if (present)
        std::memcpy(section.data() + NghResFileSectionHeader::kSize, record->data,
                    static_cast<std::size_t>(record->size));
    std::vector<unsigned char> stored(size);
    std::uint32_t occupied = NghPackSection(section.data(), stored.data(), size, true, static_cast<int>(size));
    if (occupied == 0)
    {
        Printf("NghResFile: thumbnail %u (%u bytes) does not pack into %u bytes\n", i, header.unpackedSize, size);
        return kResultBadSection;
    }
    unpacked = header.unpackedSize;
    packed = occupied - NghResFileSectionHeader::kSize;
    if (out)
    {
        std::memcpy(out, stored.data(), size);
        return 1;
    }
    // Slots of one size follow each other: slot 2 in version 17 lies at 409600 + 2 * 6144 =
    // 421888.
    unsigned offset = mpLayout->GetSectionOffset(NghLayout::kThumbs) + i * size;
    return GetMemoryCardCache()->PutSection(mpLayout, reinterpret_cast<const char*>(stored.data()), offset, occupied)
               ? 1
               : 0;
}

int NghResFile::WriteThumbSection(void* out)
{
    int result = 1;
    unsigned size = mpLayout->GetSubSectionSize(NghLayout::kThumbs);
    // Stops at the first slot that fails and answers its code; the slots before it have been
    // written by then.
    for (unsigned i = 0; i < mpLayout->GetNumThumbnails() && result == 1; ++i)
    {
        unsigned unpacked = 0, packed = 0;
        result = WriteThumbSubSection(out ? static_cast<unsigned char*>(out) + i * size : nullptr, i, unpacked, packed);
    }
    return result;
}

int NghResFile::SaveHouseContents(unsigned n, void* out)
{
    // A house that is not loaded has nothing to write and answers 0, so callers load it first or
    // skip it.
    if (!AreHouseContentsLoaded(n))
        return 0;
    CurrentHouseGuard guard(*this);
    SetCurrentHouse(n);
    NghSectionBuilder builder;
    for (int i = 2; i < 6; ++i)
        AppendList(builder, s_houseIndex[i]);
    // The packed body may not outgrow the unpacked one, nor the house's
    // place in the save area.
    unsigned size = mpLayout->GetSubSectionSize(NghLayout::kHouses);
    // For 1000 unpacked bytes the capacity is 1028, far below the slot's 890880, so a body that
    // grows in packing is refused. With `out` given, just these bytes are written, and the rest of
    // the slot is the caller's to fill.
    unsigned capacity = static_cast<unsigned>(
        std::min<std::uint64_t>(NghResFileSectionHeader::kSize + std::uint64_t{builder.UnpackedSize()}, size));
    return FinishSection(builder, NghResFileSectionHeader::kKindHouse, builder.Count(), out, capacity,
                         mpLayout->GetSectionOffset(NghLayout::kHouses) + (n - 1) * size, capacity);
}

// ---------------------------------------------------------------------------
// Reading sections

bool NghResFile::ReadSection(unsigned offset, unsigned size, std::vector<unsigned char>& out, bool& nativeOrder,
                             int& status)
{
    out.assign(size, 0);
    status = 0;
    if (mSource == 1)
    {
        nativeOrder = false;
        EFile* file = efopen(mPath.c_str(), "rb");
        if (file)
        {
            // A short read counts as failure, so a file that ends inside the section does not
            // yield a half-filled buffer.
            if (file->Seek(offset, EFile::eSeekStart) == offset && file->Read(out.data(), size) == size)
                status = 1;
            file->Destroy();
        }
    }
    else
    {
        nativeOrder = true;
        status = GetMemoryCardCache()->GetSection(mpLayout, reinterpret_cast<char*>(out.data()), offset, size) ? 1 : 0;
    }
    if (status != 1)
        out.clear();
    return status == 1;
}

bool NghResFile::DecompressSection(const unsigned char* stored, std::size_t available, bool nativeOrder,
                                   NghUnpackedSection& out)
{
    std::string error;
    if (NghUnpackSection(stored, available, nativeOrder, out, &error) != kNghSectionOK)
    {
        Printf("NghResFile: section refused: %s\n", error.c_str());
        mError = error;
        return false;
    }
    // Thumbnails of default files keep their pictures row by row and their
    // palette in the other byte order.
    constexpr std::size_t kPixels = 64 * 64;
    constexpr std::size_t kPixelStart = 12;
    // The record has 12 bytes before the pixels, then 64 * 64 = 4096 pixel bytes and 256 palette
    // entries of 4 bytes, 5132 in all. A shorter record is left as it is, so the loop below stays
    // inside the body.
    if (out.header.kind == NghResFileSectionHeader::kKindThumbnail && !nativeOrder &&
        out.header.unpackedSize >= kPixelStart + kPixels + 4 * 256)
    {
        unsigned char* record = out.bytes.data() + NghResFileSectionHeader::kSize;
        unsigned char tiled[kPixels];
        // Goes through a second buffer because tiling moves bytes both ways and cannot be done in
        // place.
        SwizzleToC8(record + kPixelStart, 64, 64, tiled);
        std::memcpy(record + kPixelStart, tiled, kPixels);
        // Bytes 0 and 2 of each palette entry change places, and bytes 1 and 3 stay.
        for (std::size_t j = 0; j < 256; ++j)
            std::swap(record[kPixelStart + kPixels + 4 * j], record[kPixelStart + kPixels + 4 * j + 2]);
    }
    return true;
}

// Gives the resource a handle of its own, so the section buffer can be freed or overwritten as
// soon as the entries are added. Add takes the handle over. If no handle can be had, the entry is
// dropped without a report.
void NghResFile::AddCopy(std::uint32_t type, std::uint16_t id, const unsigned char* data, std::uint32_t length)
{
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(AudioHeap(), static_cast<int>(length));
    if (!handle)
        return;
    if (length)
        std::memcpy(handle->data, data, length);
    StackString<64> empty;
    Add(handle, static_cast<int>(type), static_cast<short>(id), empty, true);
}

void NghResFile::AddEntries(const NghUnpackedSection& section, std::size_t first, std::size_t count)
{
    // The second test cuts the range short when the section has fewer entries than asked for, so a
    // small host section is read as far as it goes.
    for (std::size_t i = first; i < first + count && i < section.entries.size(); ++i)
    {
        const NghSectionEntry& entry = section.entries[i];
        AddCopy(entry.type, entry.id, section.Data(entry), entry.length);
    }
}

int NghResFile::ReadHostSection(const void* data, bool nativeOrder)
{
    // A loaded section is kept and nothing is read, so a caller who wants fresh data flushes
    // first, as LoadFromMemoryCardCache does.
    if (IsSectionLoaded(kSectionHost))
        return 1;
    unsigned size = mpLayout->GetSectionTotalSize(NghLayout::kHost);
    std::vector<unsigned char> buffer;
    int status = 1;
    if (!data)
    {
        if (!ReadSection(mpLayout->GetSectionOffset(NghLayout::kHost), size, buffer, nativeOrder, status))
            return status;
        data = buffer.data();
    }
    NghUnpackedSection section;
    if (!DecompressSection(static_cast<const unsigned char*>(data), size, nativeOrder, section) ||
        section.header.kind != NghResFileSectionHeader::kKindHost)
        return 0;
    // Entry 0 goes in before the houses; house 1 then takes entries 1 and 2, and a second house
    // would take 3 and 4. The type stored with an entry picks its list, and the current house
    // picks the set of lists.
    AddEntries(section, 0, 1);
    CurrentHouseGuard guard(*this);
    for (unsigned h = 0; h < mpLayout->GetNumHouses(); ++h)
    {
        SetCurrentHouse(h + 1);
        AddEntries(section, 1 + 2 * std::size_t{h}, 2);
    }
    return status;
}

int NghResFile::ReadBothSection(const void* data, bool nativeOrder, const NghLayout* layout)
{
    // The caller may name another layout because a version 16 file is read while version 17 is
    // current.
    if (!layout)
        layout = mpLayout;
    unsigned size = layout->GetSectionTotalSize(NghLayout::kBoth);
    std::vector<unsigned char> buffer;
    int status = 1;
    if (!data)
    {
        if (!ReadSection(layout->GetSectionOffset(NghLayout::kBoth), size, buffer, nativeOrder, status))
            return status;
        data = buffer.data();
    }
    NghUnpackedSection section;
    if (!DecompressSection(static_cast<const unsigned char*>(data), size, nativeOrder, section) ||
        section.header.kind != NghResFileSectionHeader::kKindBoth)
        return 0;
    // Nothing is flushed here: an entry replaces a loaded resource with the same type and id, and
    // others stay. Callers who need a clean replacement flush before.
    AddEntries(section, 0, section.entries.size());
    // Taken only from cached saves, so that the value tells about the save and not about a default
    // file it came from.
    if (mStoreChecksum && mSource == 0)
        m_uBothSectionChecksum = section.header.crc;
    return status;
}

int NghResFile::ReadThumbSubSection(const void* data, unsigned i, bool nativeOrder)
{
    if (!data || i >= mpLayout->GetNumThumbnails())
        return 0;
    NghUnpackedSection section;
    // A thumbnail section never exceeds the larger of the two layouts' slots.
    std::size_t available =
        std::max(s_nghLayout17.GetSubSectionSize(NghLayout::kThumbs), mpLayout->GetSubSectionSize(NghLayout::kThumbs));
    if (!DecompressSection(static_cast<const unsigned char*>(data), available, nativeOrder, section) ||
        section.header.kind != NghResFileSectionHeader::kKindThumbnail)
        return 0;
    // An empty slot is a success that stores nothing, so reading goes on with the next one.
    if (section.header.packedSize == 0)
        return 1;
    if (section.header.countOrGUID != 0)
    {
        StoreThumbGUID(i, section.header.countOrGUID);
        AddCopy(kThmb, static_cast<std::uint16_t>(GetResIDFromThumbID(i)), section.Body(), section.header.unpackedSize);
    }
    return 1;
}

int NghResFile::ReadThumbSection(const void* data, bool nativeOrder)
{
    // Loaded thumbnails are kept, as in ReadHostSection. One present thmb record is enough for
    // that.
    if (IsSectionLoaded(kSectionThumbs))
        return 1;
    unsigned size = mpLayout->GetSubSectionSize(NghLayout::kThumbs);
    int result = 1;
    for (unsigned i = 0; i < mpLayout->GetNumThumbnails() && result == 1; ++i)
    {
        if (data)
        {
            result = ReadThumbSubSection(static_cast<const unsigned char*>(data) + i * size, i, nativeOrder);
            continue;
        }
        std::vector<unsigned char> buffer;
        int status = 0;
        bool order = nativeOrder;
        if (!ReadSection(mpLayout->GetSectionOffset(NghLayout::kThumbs) + i * size, size, buffer, order, status))
            return status;
        // Reads of one slot never look past it.
        buffer.resize(std::max<std::size_t>(buffer.size(), s_nghLayout17.GetSubSectionSize(NghLayout::kThumbs)));
        result = ReadThumbSubSection(buffer.data(), i, order);
    }
    return result;
}

// Answers 1 when the contents are there afterwards, also if they were loaded before; 0 for a
// number out of range or bytes that cannot be read; and kResultBadSection when the section is
// refused or is of another kind.
int NghResFile::LoadHouseContents(unsigned n, const void* data, bool nativeOrder)
{
    if (n < 1 || n > mpLayout->GetNumHouses())
        return 0;
    if (AreHouseContentsLoaded(n))
        return 1;
    unsigned size = mpLayout->GetSubSectionSize(NghLayout::kHouses);
    std::vector<unsigned char> buffer;
    if (!data)
    {
        unsigned offset = mpLayout->GetSectionOffset(NghLayout::kHouses) + (n - 1) * size;
        int status = 0;
        bool order = nativeOrder;
        if (!ReadSection(offset, size, buffer, order, status))
            return 0;
        if (mSource == 0)
            nativeOrder = true;
        data = buffer.data();
    }
    // The entries land in the lists of the current house, so house n has to be current while they
    // are added.
    CurrentHouseGuard guard(*this);
    SetCurrentHouse(n);
    NghUnpackedSection section;
    if (!DecompressSection(static_cast<const unsigned char*>(data), size, nativeOrder, section) ||
        section.header.kind != NghResFileSectionHeader::kKindHouse)
        return kResultBadSection;
    AddEntries(section, 0, section.entries.size());
    return 1;
}

// ---------------------------------------------------------------------------
// The whole save

int NghResFile::SaveToMemoryCardCache()
{
    StackString<1024> oldPath;
    // The path is switched before the sections are written and is put back at the end if one of
    // them fails. Sections already in the cache by then stay there.
    oldPath.copy(mPath);
    mPath.copy(s_saveFileName);
    int result = WriteHostSection(nullptr);
    if (result == 1)
        result = WriteBothSection(nullptr);
    if (result == 1)
        result = WriteThumbSection(nullptr);
    bool allHouses = result == 1;
    for (unsigned n = 1; allHouses && n <= mpLayout->GetNumHouses(); ++n)
    {
        // A house that is not loaded is passed over, which leaves the bytes the cache has for it
        // as they are.
        if (!AreHouseContentsLoaded(n))
            continue;
        result = SaveHouseContents(n, nullptr);
        if (result != 1)
        {
            allHouses = false;
            break;
        }
        // Its contents are in the cache now and can be read back from there, so only the current
        // house stays in memory.
        if (n != GetCurrentHouse())
            FlushHouseContents(n);
    }
    // From here on ReadSection takes sections from the cache instead of the default file.
    if (allHouses)
        mSource = 0;
    else
        mPath.copy(oldPath);
    return result;
}

int NghResFile::LoadFromMemoryCardCache()
{
    // Comes first because ReadSection looks at the source: 0 leads to the cache, and with it to
    // the console's byte order. Each section is flushed before its read, since the host and
    // thumbnail readers keep what is loaded.
    SetSourceAndPath(0, s_saveFileName);
    FlushSection(kSectionHost);
    int result = ReadHostSection(nullptr, true);
    if (result == 1)
    {
        FlushSection(kSectionBoth);
        result = ReadBothSection(nullptr, true, nullptr);
    }
    if (result == 1)
    {
        FlushSection(kSectionThumbs);
        // A both section without an NGBH resource counts as not loaded even if its read succeeded,
        // and the load then fails before the thumbnails.
        if (!IsSectionLoaded(kSectionBoth))
            result = 0;
        else
        {
            result = ReadThumbSection(nullptr, true);
            if (result == 1)
            {
                // House contents are dropped, not read; LoadHouseContents fetches them later from
                // the new cache contents.
                FlushAllHouseContents();
                mSource = 0;
            }
        }
    }
    if (_pCtrlMan)
        _pCtrlMan->Flush();
    return result;
}

void NghResFile::GetDefaultNghPath(const char* name, StackString<1024>& out)
{
    out.erase();
    out.append(_pApp ? _pApp->GetRootDirectory() : "");
    out.append(name ? name : "");
}

unsigned NghResFile::ReadNghVersion(EFile* file)
{
    if (!file)
        return 0;
    unsigned position = file->Tell();
    // Uses the same rule as the area checks: up to 1288192 bytes the header is looked for at
    // 24576, beyond that at 49152.
    unsigned offset = file->GetLength() <= s_nghLayout16.GetTotalSize()
                          ? s_nghLayout16.GetSectionOffset(NghLayout::kHost)
                          : s_nghLayout17.GetSectionOffset(NghLayout::kHost);
    unsigned char header[NghResFileSectionHeader::kSize];
    unsigned version = 0;
    if (file->Seek(offset, EFile::eSeekStart) == offset && file->Read(header, sizeof(header)) == sizeof(header))
        version = ReadU32LE(header + 20);
    // The walk that follows reads from the file's current position without seeking, so the
    // position has to be as it was before the header was read.
    file->Seek(position, EFile::eSeekStart);
    return version;
}

int NghResFile::CopyDefaultNghToCache(const char* name, std::string* why)
{
    StackString<1024> path;
    GetDefaultNghPath(name, path);
    mError.clear();
    EFile* file = efopen(path.c_str(), "rb");
    if (!file)
    {
        Printf("NghResFile: the default neighbourhood %s cannot be opened\n", path.c_str());
        // `why` is optional and is written on failure alone; after a success it keeps what the
        // caller had in it.
        if (why)
            *why = "there is no such file on the disc";
        return 0;
    }
    int result = 0;
    const unsigned version = ReadNghVersion(file);
    switch (version)
    {
    case 17:
        result = CopyDefaultNghToCache_Version17(file);
        break;
    case 16:
        result = ConvertDefaultNghFrom16ToVersion17(file);
        break;
    default:
        Printf("NghResFile: the default neighbourhood %s has no version this game reads\n", path.c_str());
        mError = "its host section header names layout version " + std::to_string(version) + ", expected 16 or 17";
        break;
    }
    file->Destroy();
    // The sections are in the cache now, so later reads go there. After a failure the source and
    // path stay unchanged.
    if (result == 1)
        SetSourceAndPath(0, s_saveFileName);
    else if (why)
        *why = mError.empty() ? std::string("its sections cannot be copied") : mError;
    return result;
}

int NghResFile::CopyDefaultNghToCache_Version17(EFile* file)
{
    // Both versions take the same walk; the source layout passed in makes the difference, and the
    // target is version 17 either way.
    return CopyDefaultWalk(file, &s_nghLayout17);
}

int NghResFile::ConvertDefaultNghFrom16ToVersion17(EFile* file)
{
    return CopyDefaultWalk(file, &s_nghLayout16);
}

bool NghResFile::CopySubSection(EFile* file, unsigned readSize, std::vector<unsigned char>& buffer)
{
    // The whole buffer is cleared, not just the part read, so a slot that is larger in the target
    // gets zeros behind the source's bytes and nothing from the subsection before.
    std::fill(buffer.begin(), buffer.end(), 0);
    return file->Read(buffer.data(), readSize) == readSize;
}

// Reads the default file's subsections in its own layout and caches each,
// repacked in the console's order, at its place in the current layout.
int NghResFile::CopyDefaultWalk(EFile* file, const NghLayout* source)
{
    if (!file)
        return 0;
    const NghLayout* target = &s_nghLayout17;
    // Done before the readers run, because they size their input and pick house lists by the
    // file's own layout. The flushes then make sure that the readers take the default file's data
    // instead of keeping what was loaded.
    SetLayout(target);
    FlushSection(kSectionHost);
    FlushSection(kSectionBoth);
    FlushSection(kSectionThumbs);
    FlushAllHouseContents();
    MemoryCardCache* cache = GetMemoryCardCache();
    // Room for a source subsection and for any section the target layout
    // writes back into it.
    std::vector<unsigned char> buffer(std::max(source->GetLargestSubSectionSize(), target->GetLargestSubSectionSize()));
    char* bytes = reinterpret_cast<char*>(buffer.data());
    for (NghSubSectionIterator it(source); it.GetCurrSubSectionSize() != 0; it.Next())
    {
        unsigned section = it.GetSection();
        unsigned k = it.GetSubSection();
        // Reads follow each other without a seek, so each subsection has to be read even if its
        // case below skips it; otherwise the next one would start at the wrong byte.
        if (!CopySubSection(file, it.GetCurrSubSectionSize(), buffer))
        {
            Printf("NghResFile: the default neighbourhood ends inside section %u\n", section);
            mError = std::string("the file ends inside ") + NghSectionName(section) + " " + std::to_string(k) +
                     " at byte " + std::to_string(it.GetOffset()) + " (" + std::to_string(it.GetCurrSubSectionSize()) +
                     " bytes)";
            return 0;
        }
        // A section that fails names itself and where it lies in the file.
        const std::string where = std::string(NghSectionName(section)) + " " + std::to_string(k) + " at byte " +
                                  std::to_string(it.GetOffset()) + ": ";
        mError.clear();
        auto fail = [this, &where] {
            mError = where + (mError.empty() ? std::string("the section cannot be read or repacked") : mError);
            return 0;
        };
        // Thumbnail 2 of a version 16 file is read at 385024 + 2 * 2048 = 389120 and goes to
        // 409600 + 2 * 6144 = 421888. This works because the section indices are the same in both
        // layouts.
        unsigned offset = target->GetSectionOffset(section) + k * target->GetSubSectionSize(section);
        unsigned size = target->GetSubSectionSize(section);
        switch (section)
        {
        case NghLayout::kOptions:
        case NghLayout::kMarker:
            // These two are not packed, so they are copied as they are. Version 16 options have
            // 16384 bytes, and the slot's other 24576 are the zeros from CopySubSection.
            if (!cache->CacheNghSection(target, bytes, offset, size, true))
                return fail();
            break;
        case NghLayout::kHost:
            // The buffer serves as input and output: the reader copies the resources into handles
            // before the writer puts the repacked section over the same bytes.
            if (ReadHostSection(bytes, false) != 1 || WriteHostSection(bytes) != 1 ||
                !cache->CacheNghSection(target, bytes, offset, target->GetSectionTotalSize(section), true))
                return fail();
            break;
        case NghLayout::kBoth:
            if (ReadBothSection(bytes, false, source) != 1 || WriteBothSection(bytes) != 1)
                return fail();
            cache->CacheNghSection(target, bytes, offset, target->GetSectionTotalSize(section), true);
            break;
        case NghLayout::kThumbs:
        {
            // Holds for a whole file because the both section comes before the thumbnails in the
            // layout.
            if (!IsSectionLoaded(kSectionBoth))
                return fail();
            unsigned unpacked = 0, packed = 0;
            if (k >= target->GetNumThumbnails())
                break;
            if (ReadThumbSubSection(bytes, k, false) != 1 || WriteThumbSubSection(bytes, k, unpacked, packed) != 1 ||
                !cache->CacheNghSection(target, bytes, offset, size, true))
                return fail();
            break;
        }
        case NghLayout::kHouses:
            if (k >= target->GetNumHouses())
                break;
            // House numbers count from 1 and subsections from 0. The contents are flushed after
            // repacking, so a file with several houses would have one in memory at a time.
            if (LoadHouseContents(k + 1, bytes, false) != 1 || SaveHouseContents(k + 1, bytes) != 1)
                return fail();
            FlushHouseContents(k + 1);
            if (!cache->CacheNghSection(target, bytes, offset, size, true))
                return fail();
            break;
        default:
            break;
        }
    }
    return 1;
}

// Answers 0 for success, unlike the section calls it makes, and empties the image on failure. The
// image starts as zeros, and the options and marker areas stay that way, since no step here writes
// them.
int NghResFile::BuildFileImage(std::vector<unsigned char>& image)
{
    image.assign(mpLayout->GetTotalSize(), 0);
    std::vector<unsigned char> buffer(
        std::max({mpLayout->GetSectionTotalSize(NghLayout::kHost), mpLayout->GetSectionTotalSize(NghLayout::kBoth),
                  mpLayout->GetSectionTotalSize(NghLayout::kThumbs), mpLayout->GetSubSectionSize(NghLayout::kHouses)}));
    auto place = [&](unsigned offset, unsigned size) {
        // The offset is tested before it is subtracted, so the unsigned difference cannot wrap;
        // the last test keeps the copy inside the buffer.
        if (offset > image.size() || size > image.size() - offset || size > buffer.size())
            return false;
        std::copy_n(buffer.begin(), size, image.begin() + offset);
        return true;
    };
    bool ok = true;
    std::fill(buffer.begin(), buffer.end(), 0);
    ok = WriteHostSection(buffer.data()) == 1 &&
         place(mpLayout->GetSectionOffset(NghLayout::kHost), mpLayout->GetSectionTotalSize(NghLayout::kHost));
    if (ok)
    {
        std::fill(buffer.begin(), buffer.end(), 0);
        ok = WriteBothSection(buffer.data()) == 1 &&
             place(mpLayout->GetSectionOffset(NghLayout::kBoth), mpLayout->GetSectionTotalSize(NghLayout::kBoth));
    }
    if (ok)
    {
        std::fill(buffer.begin(), buffer.end(), 0);
        ok = WriteThumbSection(buffer.data()) == 1 &&
             place(mpLayout->GetSectionOffset(NghLayout::kThumbs), mpLayout->GetSectionTotalSize(NghLayout::kThumbs));
    }
    unsigned houseSize = mpLayout->GetSubSectionSize(NghLayout::kHouses);
    for (unsigned n = 1; ok && n <= mpLayout->GetNumHouses(); ++n)
    {
        // SaveHouseContents may fill just the front of the slot while the whole slot is copied, so
        // bytes left over from the thumbnails would otherwise get into the image.
        std::fill(buffer.begin(), buffer.end(), 0);
        ok = LoadHouseContents(n, nullptr, true) == 1 && SaveHouseContents(n, buffer.data()) == 1 &&
             place(mpLayout->GetSectionOffset(NghLayout::kHouses) + (n - 1) * houseSize, houseSize);
        // Houses that were loaded just for the image are dropped again; the current one stays for
        // its users.
        if (n != GetCurrentHouse())
            FlushHouseContents(n);
    }
    if (!ok)
        image.clear();
    return ok ? 0 : kResultWriteFailed;
}

int NghResFile::SaveToFileInMemoryBlocks(const char* name, std::string* why)
{
    std::string reason;
    std::vector<unsigned char> image;
    // The image is complete before the file is touched, so a section that does not pack leaves the
    // old file alone.
    if (BuildFileImage(image) != 0)
    {
        if (why)
            *why = "the neighbourhood's sections could not be packed";
        return kResultWriteFailed;
    }
    // The host's writable files are the flash's: the file is replaced whole
    // or not at all.
    FlashReplacement file;
    if (!file.Begin(name, reason))
    {
        if (why)
            *why = reason;
        return kResultCannotCreate;
    }
    if (!file.Write(image.data(), static_cast<std::uint32_t>(image.size()), reason) || !file.Commit(reason))
    {
        if (why)
            *why = reason;
        return kResultWriteFailed;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The save device

int NghResFile::ValidateSaveGame(const char* name, const MemoryDevicePort_t& port, bool valid)
{
    return ValidateSaveGame(mpLayout, name, port, valid);
}

int NghResFile::ValidateSaveGame(const NghLayout* layout, const char* name, const MemoryDevicePort_t& port, bool valid)
{
    if (!_pMemoryCard || !layout)
        return 0;
    std::vector<unsigned char> marker(layout->GetSubSectionSize(NghLayout::kMarker), 0);
    // The text goes in with its terminating zero, 16 bytes, and the rest of the 8192-byte section
    // is zeros. With `valid` false the section is all zeros, so the marker test on that layout
    // then fails.
    if (valid)
        std::memcpy(marker.data(), kValidMarker, sizeof(kValidMarker));
    if (!_pMemoryCard->OpenForIO(name, port))
        return 0;
    int status = _pMemoryCard->SaveDataChunkS(name, port, static_cast<unsigned>(marker.size()),
                                              layout->GetSectionOffset(NghLayout::kMarker), marker.data());
    _pMemoryCard->CloseForIO(name, port);
    return status;
}

int NghResFile::IsSaveGameValid(const char* name, const MemoryDevicePort_t& port, const NghLayout* layout, bool& valid)
{
    // Stays true when the answer is 0, that is without a card or when the save cannot be opened,
    // so callers have to look at the answer before they use `valid`.
    valid = true;
    if (!_pMemoryCard)
        return 0;
    if (!_pMemoryCard->OpenForIO(name, port))
        return 0;
    std::vector<unsigned char> marker(layout->GetSectionTotalSize(NghLayout::kMarker), 0);
    int status = _pMemoryCard->LoadDataChunkS(name, port, static_cast<unsigned>(marker.size()),
                                              layout->GetSectionOffset(NghLayout::kMarker), marker.data());
    // A marker that cannot be read makes the save not valid, but the answer is still 1, because
    // the save could be opened and was judged.
    if (status != 1)
        valid = false;
    else
        valid = std::memcmp(marker.data(), kValidMarker, kValidMarkerCompared) == 0;
    _pMemoryCard->CloseForIO(name, port);
    return 1;
}

int NghResFile::IsSaveGameValid(const char* name, const MemoryDevicePort_t& port, bool& valid)
{
    // Looks at byte 16384 first and goes on to 40960 if the first try fails or finds no marker. In
    // that case both results come from the second try.
    int status = IsSaveGameValid(name, port, &s_nghLayout16, valid);
    if (status == 1 && valid)
        return 1;
    return IsSaveGameValid(name, port, &s_nghLayout17, valid);
}
