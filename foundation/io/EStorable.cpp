/*
 * Turns graphs of linked objects into bytes and back, through a registry of type records filled
 * before main. Writing sends bodies to a scratch stream while the references in them queue further
 * objects; then the objects are grouped by type, the references patched to their final indices and
 * the bodies copied out. Reading makes the objects from their type records first and fills them
 * afterwards. Both directions keep their working state in the stream or file, where the reference
 * operators find it. The byte order is object count, type groups, bodies with separators, root
 * index.
 */
#include "foundation/io/EStorable.h"

#include "foundation/containers/ENodeList.h"
#include "foundation/containers/ERedBlackTree.h"
#include "foundation/containers/TArray.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EChecksum.h"
#include "foundation/io/EMemoryStream.h"
#include "foundation/io/EStructureCapture.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"

#include <cstdarg>
#include <new>
#include <utility>
#include <vector>

// Constant initialisation matters here: a class in another source file may register before this
// file's own initialisers run, and a head set to null after that would drop the records already
// linked.
constinit ETypeInfo* ETypeInfo::m_pTreeHead = nullptr;
constinit ETypeInfo* ETypeInfo::m_pListHead = nullptr;
constinit int ETypeInfo::m_count = 0;

ETypeInfo EStorable::m_typeInfo;

ETypeInfo* EStorable::RegisterType(unsigned short version)
{
    m_typeInfo.Register([]() -> EStorable* { return new (std::nothrow) EStorable; },
                        [](void* memory) { ::new (memory) EStorable; }, [](EStorable* object) { object->~EStorable(); },
                        version, "EStorable", &m_typeInfo);
    return &m_typeInfo;
}

ETypeInfo* gpTypeInfo_EStorable = EStorable::RegisterType(0);

namespace
{

// The separator after every object body; its value is not checked on reading.
constexpr unsigned char kBodySeparator = 0xB7;
// The most objects a structure may claim when the source cannot tell how
// many bytes it holds (each object takes at least its separator byte).
constexpr unsigned int kMaxObjectsUnbounded = 1u << 20;

} // namespace

// --- type records ------------------------------------------------------------

void ETypeInfo::Register(NewFunction create, ConstructFunction construct, DestructFunction destruct,
                         unsigned short version, const char* name, ETypeInfo* base)
{
    // Tested before mpName is overwritten, since a non-empty name marks a record that is already
    // linked. A second call keeps the record's place in the tree, which the first key decided, so
    // it has to bring the same name.
    bool again = mpName && *mpName;
    mpNew = create;
    mpConstruct = construct;
    mpDestruct = destruct;
    mVersion = version;
    mpName = name ? name : "";
    mKey = CalcKey(mpName);
    mReadVersion = 0xFFFF;
    // EStorable passes its own record as base; storing null instead is what ends the loops that
    // follow the base chain.
    mpBase = base == this ? nullptr : base;
    // A second registration refreshes the record but must not link it twice.
    if (again)
        return;
    ++m_count;
    Insert();
}

void ETypeInfo::Insert()
{
    mpNext = m_pListHead;
    m_pListHead = this;
    mpLeft = nullptr;
    mpRight = nullptr;
    // The walk holds the address of a link rather than a node, so an empty tree and a free child
    // slot are filled by the same assignment. The tree is not rebalanced; its shape follows the
    // order of registration.
    ETypeInfo** link = &m_pTreeHead;
    while (*link)
    {
        if (mKey == (*link)->mKey)
            return;
        link = mKey < (*link)->mKey ? &(*link)->mpLeft : &(*link)->mpRight;
    }
    *link = this;
}

ETypeInfo* ETypeInfo::Find(unsigned int key)
{
    ETypeInfo* node = m_pTreeHead;
    // Takes the same turns as Insert, smaller keys to the left; the two must stay alike or
    // registered types can no longer be found. An unknown key runs off a leaf and gives null,
    // which ReadStructureFrom refuses.
    while (node && node->mKey != key)
        node = key < node->mKey ? node->mpLeft : node->mpRight;
    return node;
}

unsigned int ETypeInfo::CalcKey(const char* name)
{
    return EChecksum::Compute(name);
}

bool ETypeInfo::IsDerivedFrom(const ETypeInfo* other) const
{
    // Records are compared by address, not by key or name. A null other gives false, because the
    // loop ends before type could equal it.
    for (const ETypeInfo* type = this; type; type = type->mpBase)
    {
        if (type == other)
            return true;
    }
    return false;
}

// --- storables ---------------------------------------------------------------

void EStorable::Read(EStream&) {}

// The base has no fields, so a plain EStorable has an empty body and takes up just the separator
// byte in the body section.
void EStorable::Write(EStream&) {}

void EStorable::Load(EFile&) {}

EStorable* EStorable::CreateCopy() const
{
    // This stream is not inside a structure, so the single operator below writes the whole graph,
    // and the matching read rebuilds it. That read uses up an EStructureCapture active on this
    // thread, as another structure read would.
    EMemoryWriteStream out;
    // Writing does not change the object; Write is simply not const.
    out << const_cast<EStorable*>(this);
    if (out.HasError())
        return nullptr;
    unsigned char* block = out.AllocAndCopyToBuffer();
    if (!block)
        return nullptr;
    // The block has to stay until the read is finished. A failed read leaves copy null, so success
    // and failure share the same path through Free.
    EMemoryReadStream in(block, out.GetPosition());
    EStorable* copy = nullptr;
    in >> copy;
    MainHeap()->Free(block);
    return copy;
}

// --- listing a structure's objects ------------------------------------------

namespace
{

// The list of the next structure read whole on this thread, if any.
thread_local std::vector<EStorable*>* tCapture = nullptr;

} // namespace

EStructureCapture::EStructureCapture(std::vector<EStorable*>& made)
{
    // Emptied at once, so a read that fails leaves an empty list and not the objects of an earlier
    // one. The vector is held by address and must outlive the capture.
    made.clear();
    tCapture = &made;
}

EStructureCapture::~EStructureCapture()
{
    // Set to null rather than back to a former list: captures do not nest, and the end of an inner
    // one ends the outer one too.
    tCapture = nullptr;
}

// --- writing structures ------------------------------------------------------

namespace
{

// One type group of the file: the type and the writing-order indices of the objects that are
// exactly of it. The map holds plain pointers, so WriteStructure deletes the entries itself.
struct TypeEntry
{
    const ETypeInfo* type;
    TNodeList<int> indices;
};

using TypeMap = TRedBlackTree<unsigned int, TypeEntry*>;

// Notes the object's index under its type, making the lists of its base types
// (empty unless objects of their own turn up) on the way.
bool NoteType(TypeMap& types, const EStorable& object, int index)
{
    // Base types are listed for the sake of their versions. Reading sets the read version of each
    // listed record, and a base class chooses its layout by its own record even when no object is
    // exactly of that type.
    for (const ETypeInfo* type = object.GetTypeInfo(); type; type = type->GetBase())
    {
        TypeEntry* entry = nullptr;
        if (!types.Find(type->GetKey(), &entry))
        {
            entry = new (std::nothrow) TypeEntry{type, TNodeList<int>()};
            if (!entry || !types.Insert(type->GetKey(), entry, false))
            {
                // The entry did not get into the map, so the clean-up at the end of WriteStructure
                // would not reach it.
                delete entry;
                return false;
            }
        }
        if (type == object.GetTypeInfo() && !entry->indices.AddTail(index))
            return false;
    }
    return true;
}

} // namespace

int EStream::WriteStructure(EStorable& root)
{
    if (mStreamingStructure)
    {
        // A structure is written into the scratch stream, never into this
        // one again.
        SetError();
        return 0;
    }
    const int start = GetPosition();
    TNodeList<EStorable*> pending;
    TNodeList<int> positions;
    TNodeList<EStorable*> targets;
    TRedBlackTree<EStorable*, int> objectMap;
    TypeMap types;
    TArray<EStorable*> objects;
    TArray<int> bodyStarts;
    TArray<int> bodyLengths;
    EMemoryWriteStream scratch;
    EStream& shared = scratch;

    // An object is in the map with -1 from the moment it is queued and gets its writing index when
    // its turn comes.
    bool ok = pending.AddTail(&root) && objectMap.Insert(&root, -1, false);
    for (EStream* stream : {static_cast<EStream*>(this), &shared})
    {
        stream->mStreamingStructure = true;
        stream->mpReferencePositions = &positions;
        stream->mpReferenceTargets = &targets;
        stream->mpPending = &pending;
        stream->mpObjectMap = &objectMap;
    }

    while (ok && !pending.IsEmpty())
    {
        EStorable* object = pending.GetData(pending.Head());
        // With B and C waiting, an object that refers to X and then Y leaves the queue as X, Y, B,
        // C: new objects go in before the old head B, which keeps them in the order met. With
        // nothing waiting the insertion point is null and they go to the tail.
        pending.Remove(pending.Head());
        // What this object references first is written right after it.
        shared.mpInsertion = pending.Head();
        int index = objects.GetSize();
        int bodyStart = scratch.GetPosition();
        ok = objects.Add(object) && NoteType(types, *object, index) && objectMap.SetValue(object, index);
        if (!ok)
            break;
        object->Write(scratch);
        ok = bodyStarts.Add(bodyStart) && bodyLengths.Add(scratch.GetPosition() - bodyStart) && !scratch.HasError();
    }

    // File order: type by type in key order, types without objects of their
    // own first; within a type, the order of writing. Keys rather than the
    // records' addresses order the types, so that the same objects give the
    // same bytes from every build.
    TArray<int> fileIndexOf;
    // The two arrays are inverses. Say A, B and C are written in that order (0, 1, 2) and their
    // types sort as B, C, A. Then fileOrder is {1, 2, 0} and fileIndexOf is {2, 0, 1}; references
    // to A, B and C are stored as 3, 1 and 2, and with A as root the last word is 2.
    TArray<int> fileOrder;
    ok = ok && fileIndexOf.SetSize(objects.GetSize());
    if (ok)
    {
        *this << static_cast<unsigned int>(objects.GetSize());
        // Empty groups have to come first because the reader stops taking groups once it has made
        // the announced number of objects; a group after the last object would be read as the
        // start of the bodies.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (auto* it = types.Head(); it; it = TypeMap::Next(it))
            {
                TypeEntry* entry = TypeMap::GetValue(it);
                if (entry->indices.IsEmpty() != (pass == 0))
                    continue;
                *this << entry->type->GetKey() << entry->type->GetVersion()
                      << static_cast<unsigned int>(entry->indices.GetSize());
                for (auto* node = entry->indices.Head(); node; node = ENodeList::Next(node))
                {
                    int index = TNodeList<int>::GetData(node);
                    fileIndexOf[index] = fileOrder.GetSize();
                    ok = ok && fileOrder.Add(index);
                }
            }
        }
    }

    // Each placeholder becomes the file index of its object plus one.
    for (auto *position = positions.Head(), *target = targets.Head(); ok && position && target;
         position = ENodeList::Next(position), target = ENodeList::Next(target))
    {
        // The positions are offsets in the scratch stream, so patching has to come before the
        // bodies are copied out. operator<< filled the two lists in pairs, which is why walking
        // them together matches position and target. Adding one keeps 0 free for null.
        int index = -1;
        objectMap.Find(TNodeList<EStorable*>::GetData(target), &index);
        unsigned char bytes[4];
        WriteU32BE(bytes, static_cast<unsigned int>(fileIndexOf[index] + 1));
        int at = TNodeList<int>::GetData(position);
        for (int i = 0; i < 4; ++i)
            scratch[at + i] = bytes[i];
    }

    if (ok)
    {
        // The root was queued first, so its writing index is 0 and fileIndexOf[0], written after
        // the bodies, is its place in the file.
        for (int i = 0; i < fileOrder.GetSize(); ++i)
        {
            scratch.WriteToStream(*this, bodyStarts[fileOrder[i]], bodyLengths[fileOrder[i]]);
            *this << kBodySeparator;
        }
        *this << static_cast<unsigned int>(fileIndexOf[0]);
    }
    else
    {
        Printf("WriteStructure: out of memory after %d objects\n", objects.GetSize());
        SetError();
    }

    for (EStream* stream : {static_cast<EStream*>(this), &shared})
    {
        // The pointers lead to locals of this call, so they are taken back after a failure as
        // well.
        stream->mStreamingStructure = false;
        stream->mpReferencePositions = nullptr;
        stream->mpReferenceTargets = nullptr;
        stream->mpPending = nullptr;
        stream->mpInsertion = nullptr;
        stream->mpObjectMap = nullptr;
    }
    for (auto* it = types.Head(); it; it = TypeMap::Next(it))
        delete TypeMap::GetValue(it);
    return GetPosition() - start;
}

EStream& operator<<(EStream& stream, EStorable* object)
{
    if (!object)
        return stream << 0u;
    // Here the structure's object count stands where a reference word would. It is at least 1, for
    // the root, so the reader can tell it from the 0 of a null reference.
    if (!stream.mStreamingStructure)
    {
        stream.WriteStructure(*object);
        return stream;
    }
    // Noted before the placeholder is written, so that the position is that of its first byte.
    if (!stream.mpReferencePositions->AddTail(stream.GetPosition()) || !stream.mpReferenceTargets->AddTail(object))
    {
        stream.SetError();
        return stream;
    }
    stream << 0u; // the placeholder
    // A known object is not queued again, so shared objects are written once and cycles come to an
    // end. Because the mark is set on queueing, this also holds for an object still waiting for
    // its turn.
    if (!stream.mpObjectMap->Find(object))
    {
        bool queued = stream.mpObjectMap->Insert(object, -1, false) &&
                      (stream.mpInsertion ? stream.mpPending->InsertBefore(stream.mpInsertion, object)
                                          : stream.mpPending->AddTail(object));
        if (!queued)
            stream.SetError();
    }
    return stream;
}

// --- reading structures ------------------------------------------------------

// The references met while a structure's bodies are read, as edges from the
// object being read to the object named: every object must be reachable from
// the root, or nothing would ever free it.
struct StructureGraph
{
    // Set by ReadStructureFrom before each body, so that the edges recorded during it start at the
    // right object.
    unsigned int current = 0;
    std::vector<std::pair<unsigned int, unsigned int>> edges;
};

namespace
{

void RecordReference(StructureGraph* graph, unsigned int target)
{
    if (graph)
        graph->edges.emplace_back(graph->current, target);
}

// Indexes without checks: root must be below count, and the edges come from references already
// held against it. The explicit stack keeps a long chain of objects from deepening the call stack.
// With 3 objects, root 0 and the single edge 0 to 1, reached ends at 2 and the result is false.
bool AllReachableFrom(const StructureGraph& graph, unsigned int root, unsigned int count)
{
    std::vector<std::vector<unsigned int>> next(count);
    for (const auto& [from, to] : graph.edges)
        next[from].push_back(to);
    std::vector<bool> seen(count, false);
    std::vector<unsigned int> stack = {root};
    seen[root] = true;
    unsigned int reached = 1;
    while (!stack.empty())
    {
        unsigned int at = stack.back();
        stack.pop_back();
        for (unsigned int to : next[at])
        {
            if (!seen[to])
            {
                seen[to] = true;
                ++reached;
                stack.push_back(to);
            }
        }
    }
    return reached == count;
}

// What a structure is read from: a typed stream (objects Read themselves)
// or an engine file (objects Load themselves).
class StructureSource
{
public:
    virtual ~StructureSource() = default;
    virtual bool Word(unsigned int& value) = 0;
    virtual bool Half(unsigned short& value) = 0;
    virtual bool SkipByte() = 0;
    // Bytes left, or -1 when the source cannot tell.
    virtual long long Remaining() = 0;
    virtual bool Body(EStorable& object) = 0;
    virtual void Begin(EStorable** table, unsigned int count, StructureGraph* graph) = 0;
    virtual void End() = 0;
    virtual void Fail() = 0;
    // Why the structure is refused, with the numbers; the first stays.
    virtual void Refuse(EReadCode code, const char* format, ...) = 0;
    virtual const ETypeInfo* ExpectedRoot() = 0;
};

// Makes the objects, fills them, then checks the root. Once the table exists, a failure clears ok,
// which skips the remaining steps and leads to one clean-up that deletes what was made and marks
// the source.
EStorable* ReadStructureFrom(StructureSource& source, unsigned int count)
{
    // Only the structure read first after the capture began is listed.
    std::vector<EStorable*>* madeOut = tCapture;
    // Taken before the count is checked, so a refused structure uses up the capture too.
    tCapture = nullptr;
    long long remaining = source.Remaining();
    // Checked before the table is allocated, so that a damaged count cannot demand a huge one:
    // 5000 objects with 40 bytes left are refused. So is 0, which would leave no root.
    bool plausible = count != 0 && (remaining >= 0 ? count <= remaining : count <= kMaxObjectsUnbounded);
    EStorable** table = plausible ? new (std::nothrow) EStorable* [count] {} : nullptr;
    if (!table)
    {
        Printf("ReadStructure: %u objects cannot be read from %lld bytes\n", count, remaining);
        source.Refuse(EReadCode::kBadCount, "structure: %u objects cannot be read from %lld bytes", count, remaining);
        source.Fail();
        return nullptr;
    }
    StructureGraph graph;
    source.Begin(table, count, &graph);

    unsigned int made = 0;
    bool ok = true;
    while (ok && made < count)
    {
        unsigned int key = 0;
        unsigned short version = 0;
        unsigned int objects = 0;
        ok = source.Word(key) && source.Half(version) && source.Word(objects);
        if (!ok)
            break;
        ETypeInfo* type = ETypeInfo::Find(key);
        // made is below count here, so the subtraction cannot wrap, while made + objects could.
        // With 3 of 5 made, a group of 3 exceeds the 2 left and is refused.
        if (!type || objects > count - made)
        {
            Printf("ReadStructure: type key %08X with %u objects (%u of %u made) cannot be read\n", key, objects, made,
                   count);
            if (!type)
                source.Refuse(EReadCode::kBadValue, "structure: unknown type key %08X", key);
            else
                source.Refuse(EReadCode::kBadCount, "structure: type key %08X with %u objects, %u of %u made", key,
                              objects, made, count);
            ok = false;
            break;
        }
        // Stored in the shared type record ahead of the bodies, because Read and Load choose their
        // layout by it. A group without objects is there for this step alone.
        type->SetReadVersion(version);
        for (unsigned int i = 0; ok && i < objects; ++i)
        {
            table[made] = type->New();
            ok = table[made] != nullptr;
            // Counts objects that exist, so the clean-up loop does not meet the null slot left by
            // a failed New.
            made += ok ? 1 : 0;
        }
    }
    for (unsigned int i = 0; ok && i < count; ++i)
    {
        // The whole table is filled by now, so a body may refer to an object further on. That
        // object may not have been read yet, so Read and Load must not rely on its contents.
        graph.current = i;
        ok = source.Body(*table[i]) && source.SkipByte();
    }
    unsigned int root = 0;
    ok = ok && source.Word(root);
    if (ok && root >= count)
    {
        source.Refuse(EReadCode::kBadValue, "structure: root index %u outside its %u objects", root, count);
        ok = false;
    }
    // The checks build on each other: ok carries the range check, without which table[root] and
    // the reachability search would index out of bounds.
    const ETypeInfo* expected = source.ExpectedRoot();
    if (ok && expected && !table[root]->IsDerivedFrom(expected))
    {
        Printf("ReadStructure: the root is not of the type asked for\n");
        source.Refuse(EReadCode::kBadValue, "structure: the root is a %s, not a %s", table[root]->GetTypeName(),
                      expected->GetName());
        ok = false;
    }
    if (ok && !AllReachableFrom(graph, root, count))
    {
        Printf("ReadStructure: %u objects, not all reachable from the root\n", count);
        source.Refuse(EReadCode::kBadValue, "structure: %u objects, not all reachable from the root", count);
        ok = false;
    }

    EStorable* result = ok ? table[root] : nullptr;
    if (ok && madeOut)
        madeOut->assign(table, table + count);
    // Detaches the reader from the table and the graph before either goes away, so that the next
    // reference starts a structure of its own.
    source.End();
    if (!ok)
    {
        // Objects reference each other but own nothing they reference, so
        // each goes on its own.
        for (unsigned int i = 0; i < made; ++i)
            table[i]->SafeDelete();
        source.Fail();
    }
    // Frees the array alone; after a success the objects live on through the returned root.
    delete[] table;
    return result;
}

// The two kinds of reader differ only in how they read, report and fail; the
// structure is read the same way from both.
bool ReadFailed(EStream& stream)
{
    return stream.HasError();
}
bool ReadFailed(EFile& file)
{
    return file.HasReadError();
}
void MarkFailed(EStream& stream)
{
    stream.SetError();
}
void MarkFailed(EFile& file)
{
    file.SetReadError();
}
long long BytesLeft(EStream& stream)
{
    return stream.GetRemaining();
}
long long BytesLeft(EFile& file)
{
    return static_cast<long long>(file.GetLength()) - static_cast<long long>(file.Tell());
}
unsigned long long Offset(EStream& stream)
{
    return static_cast<unsigned long long>(stream.GetPosition());
}
unsigned long long Offset(EFile& file)
{
    return file.Tell();
}
void ReadBody(EStorable& object, EStream& stream)
{
    object.Read(stream);
}
void ReadBody(EStorable& object, EFile& file)
{
    object.Load(file);
}

// Fits one kind of reader to ReadStructureFrom, with the overloads above hiding how the two
// differ. The flag, table, count and graph are references to the reader's own members, so Begin
// and End switch its operator>> between reading whole structures and looking up indices.
template <typename Reader>
class ReaderSource : public StructureSource
{
public:
    ReaderSource(Reader& reader, bool& flag, EStorable**& table, unsigned int& count, StructureGraph*& graph,
                 const ETypeInfo* expected)
        : mReader(reader), mFlag(flag), mTable(table), mCount(count), mGraph(graph), mExpected(expected)
    {
    }
    bool Word(unsigned int& value) override { return !ReadFailed(mReader >> value); }
    bool Half(unsigned short& value) override { return !ReadFailed(mReader >> value); }
    bool SkipByte() override
    {
        unsigned char byte;
        return !ReadFailed(mReader >> byte);
    }
    long long Remaining() override { return BytesLeft(mReader); }
    bool Body(EStorable& object) override
    {
        ReadBody(object, mReader);
        return !ReadFailed(mReader);
    }
    void Begin(EStorable** table, unsigned int count, StructureGraph* graph) override
    {
        mFlag = true;
        mTable = table;
        mCount = count;
        mGraph = graph;
    }
    void End() override
    {
        mFlag = false;
        mTable = nullptr;
        mCount = 0;
        mGraph = nullptr;
    }
    void Fail() override { MarkFailed(mReader); }
    void Refuse(EReadCode code, const char* format, ...) override
    {
        va_list arguments;
        va_start(arguments, format);
        // Arguments received through an ellipsis cannot be handed on to another one, hence SetV
        // and not Set.
        mReader.GetReason().SetV(code, Offset(mReader), format, arguments);
        va_end(arguments);
    }
    const ETypeInfo* ExpectedRoot() override { return mExpected; }

private:
    Reader& mReader;
    bool& mFlag;
    EStorable**& mTable;
    unsigned int& mCount;
    StructureGraph*& mGraph;
    const ETypeInfo* mExpected;
};

} // namespace

EStorable* EStream::ReadStructure(unsigned int count)
{
    // Inside a structure operator>> looks references up by index and does not come here, so this
    // stops a body that calls ReadStructure itself; a second structure would replace the table in
    // use.
    if (mStreamingStructure)
    {
        SetError();
        return nullptr;
    }
    ReaderSource<EStream> source(*this, mStreamingStructure, mppObjectTable, mObjectCount, mpStructureGraph,
                                 mpExpectedRoot);
    return ReadStructureFrom(source, count);
}

namespace
{

// A reference word: 0 is null; outside a structure it starts one of that many
// objects; inside, it names an object of the structure's table.
template <typename Reader>
EStorable* ReadObjectReference(Reader& reader, bool inStructure, EStorable** table, unsigned int count,
                               StructureGraph* graph)
{
    unsigned int value = 0;
    reader >> value;
    // Zero has to be ruled out before the value - 1 below, which would wrap to the largest
    // unsigned number.
    if (value == 0 || ReadFailed(reader))
        return nullptr;
    if (!inStructure)
        return reader.ReadStructure(value);
    // Words count from 1: with 5 objects, 1 to 5 name entries 0 to 4, and 6 is refused. The reader
    // is already past the word, so 4 is taken off to report where it begins.
    if (value - 1 >= count)
    {
        reader.GetReason().Set(EReadCode::kBadValue, Offset(reader) - 4,
                               "structure: reference %u beyond its %u objects", value, count);
        MarkFailed(reader);
        return nullptr;
    }
    RecordReference(graph, value - 1);
    return table[value - 1];
}

} // namespace

EStream& operator>>(EStream& stream, EStorable*& object)
{
    // Overwritten whatever happens, so a failed read leaves null and not an old pointer.
    object = ReadObjectReference(stream, stream.mStreamingStructure, stream.mppObjectTable, stream.mObjectCount,
                                 stream.mpStructureGraph);
    return stream;
}

// --- engine files ------------------------------------------------------------

EStorable* EFile::ReadStructure(unsigned int count)
{
    if (mReadingStructure)
    {
        mReadError = true;
        return nullptr;
    }
    ReaderSource<EFile> source(*this, mReadingStructure, mppObjectTable, mObjectCount, mpStructureGraph,
                               mpExpectedRoot);
    return ReadStructureFrom(source, count);
}

EFile& operator>>(EFile& file, EStorable*& object)
{
    object = ReadObjectReference(file, file.mReadingStructure, file.mppObjectTable, file.mObjectCount,
                                 file.mpStructureGraph);
    return file;
}

EFile& operator>>(EFile& file, EStorable& object)
{
    // One version for each record of the type chain, the object's own first.
    for (const ETypeInfo* type = object.GetTypeInfo(); type; type = type->GetBase())
    {
        // A type directly under EStorable takes two versions here, its own and then EStorable's.
        // Giving a class one more base therefore makes it read one version more than older data
        // holds.
        unsigned short version = 0;
        file >> version;
        type->SetReadVersion(version);
    }
    // Load waits until the whole chain has its versions, since a derived Load calls its base,
    // which looks at its own record.
    if (!file.HasReadError())
        object.Load(file);
    return file;
}
