// The persistence base. Every streamable engine object derives from
// EStorable and carries a type record, ETypeInfo, naming its class with a
// 32-bit key (the CRC-32 of the name), a version, factories and its base
// type. All records are registered before main, in one registry searchable by
// key.
//
// Object references travel as structures: every object reachable from a root
// is written once, grouped by type, with references turned into indices, and
// read back by creating objects through their type records.
#pragma once

#include "foundation/io/EFile.h"
#include "foundation/io/EStream.h"

#include <new>

class EStorable;

class ETypeInfo
{
public:
    using NewFunction = EStorable* (*)();
    using ConstructFunction = void (*)(void* memory);
    using DestructFunction = void (*)(EStorable* object);

    // Records are static objects filled by Register, so a record is usable
    // whatever the order of static initialisation.
    constexpr ETypeInfo() = default;
    ETypeInfo(const ETypeInfo&) = delete;
    ETypeInfo& operator=(const ETypeInfo&) = delete;

    // Fills the record (a base equal to the record itself means none) and
    // enters it into the registry.
    void Register(NewFunction create, ConstructFunction construct, DestructFunction destruct, unsigned short version,
                  const char* name, ETypeInfo* base);
    // Puts the record at the front of the list and into the tree; a record
    // whose key is already in the tree stays out of it (the first keeps
    // answering lookups).
    void Insert();

    static ETypeInfo* Find(unsigned int key);
    static unsigned int CalcKey(const char* name);

    // Whether other is this record or one of its bases.
    bool IsDerivedFrom(const ETypeInfo* other) const;
    // Null when the object cannot be had.
    EStorable* New() const { return mpNew ? mpNew() : nullptr; }
    void Construct(void* memory) const { mpConstruct(memory); }
    void Destruct(EStorable* object) const { mpDestruct(object); }

    const char* GetName() const { return mpName; }
    unsigned int GetKey() const { return mKey; }
    unsigned short GetVersion() const { return mVersion; }
    unsigned short GetReadVersion() const { return mReadVersion; }
    // The version of the data being read, shared by every reader of the type.
    void SetReadVersion(unsigned short version) const { mReadVersion = version; }
    const ETypeInfo* GetBase() const { return mpBase; }

    static constinit ETypeInfo* m_pTreeHead;
    static constinit ETypeInfo* m_pListHead;
    static constinit int m_count;

private:
    NewFunction mpNew = nullptr;
    ConstructFunction mpConstruct = nullptr;
    DestructFunction mpDestruct = nullptr;
    const char* mpName = "";
    unsigned int mKey = 0;
    unsigned short mVersion = 0;
    mutable unsigned short mReadVersion = 0xFFFF;
    ETypeInfo* mpBase = nullptr;
    ETypeInfo* mpLeft = nullptr;
    ETypeInfo* mpRight = nullptr;
    ETypeInfo* mpNext = nullptr;
};

// In the body of every storable class.
#define ESTORABLE_DECLARE(Class)                                                                                       \
public:                                                                                                                \
    static ETypeInfo m_typeInfo;                                                                                       \
    static ETypeInfo* RegisterType(unsigned short version);                                                            \
    const ETypeInfo* GetTypeInfo() const override                                                                      \
    {                                                                                                                  \
        return &m_typeInfo;                                                                                            \
    }

// In one source file of the class: the record, its registration before main
// and the global pointer gpTypeInfo_<Class>.
#define ESTORABLE_DEFINE(Class, Base, version)                                                                         \
    ETypeInfo Class::m_typeInfo;                                                                                       \
    ETypeInfo* Class::RegisterType(unsigned short typeVersion)                                                         \
    {                                                                                                                  \
        m_typeInfo.Register(                                                                                           \
            []() -> EStorable* { return new (std::nothrow) Class; }, [](void* memory) { ::new (memory) Class; },       \
            [](EStorable* object) { static_cast<Class*>(object)->~Class(); }, typeVersion, #Class, &Base::m_typeInfo); \
        return &m_typeInfo;                                                                                            \
    }                                                                                                                  \
    ETypeInfo* gpTypeInfo_##Class = Class::RegisterType(version)

class EStorable
{
public:
    static ETypeInfo m_typeInfo;
    static ETypeInfo* RegisterType(unsigned short version);

    EStorable() = default;
    EStorable(const EStorable&) = default;
    EStorable& operator=(const EStorable&) = default;

    // Destroys and frees the object. (On null, use SafeDelete(object).)
    virtual void SafeDelete() { delete this; }
    virtual const ETypeInfo* GetTypeInfo() const { return &m_typeInfo; }
    virtual const char* GetTypeName() const { return GetTypeInfo()->GetName(); }
    virtual unsigned int GetTypeKey() const { return GetTypeInfo()->GetKey(); }
    virtual unsigned short GetTypeVersion() const { return GetTypeInfo()->GetVersion(); }
    virtual ~EStorable() = default;
    // The object's own fields. A derived class calls its base first and
    // chooses its layout by the read version of its own record.
    virtual void Read(EStream& stream);
    virtual void Write(EStream& stream);
    virtual void Load(EFile& file);

    bool IsDerivedFrom(const ETypeInfo* type) const { return GetTypeInfo()->IsDerivedFrom(type); }
    bool IsExactType(const ETypeInfo* type) const { return GetTypeInfo() == type; }
    EStorable* DynamicCast(const ETypeInfo* type) { return IsDerivedFrom(type) ? this : nullptr; }

    // A deep copy through a memory stream: every object this one references
    // is copied too. Null when the copy cannot be made.
    EStorable* CreateCopy() const;

    // The null-safe forms: false or null for a null object.
    static bool IsDerivedFrom(const EStorable* object, const ETypeInfo* type)
    {
        return object && object->IsDerivedFrom(type);
    }
    static bool IsExactType(const EStorable* object, const ETypeInfo* type)
    {
        return object && object->IsExactType(type);
    }
    static EStorable* DynamicCast(EStorable* object, const ETypeInfo* type)
    {
        return object ? object->DynamicCast(type) : nullptr;
    }
    static void SafeDelete(EStorable* object)
    {
        if (object)
            object->SafeDelete();
    }
};

extern ETypeInfo* gpTypeInfo_EStorable;

// References. Outside a structure, writing a reference writes the structure
// it roots and reading one reads a whole structure; inside, each is an index.
// A null reference is the single word 0.
EStream& operator<<(EStream& stream, EStorable* object);
EStream& operator>>(EStream& stream, EStorable*& object);
EFile& operator>>(EFile& file, EStorable*& object);
// Reads the version of every record of the object's type chain, then Load.
EFile& operator>>(EFile& file, EStorable& object);

// Typed references: a reference to an object of another type reads as null
// and marks the stream (or file) in error. Inside a structure the object
// stays the structure's; a structure whose root is of the wrong type is
// refused whole.
template <typename T>
EStream& ReadReference(EStream& stream, T*& object)
{
    EStorable* read = nullptr;
    bool root = !stream.IsStreamingStructure();
    if (root)
        stream.ExpectStructureRoot(&T::m_typeInfo);
    stream >> read;
    if (root)
        stream.ExpectStructureRoot(nullptr);
    object = static_cast<T*>(EStorable::DynamicCast(read, &T::m_typeInfo));
    if (read && !object)
    {
        stream.SetError();
        if (!stream.IsStreamingStructure())
            read->SafeDelete();
    }
    return stream;
}

template <typename T>
EFile& ReadReference(EFile& file, T*& object)
{
    EStorable* read = nullptr;
    bool root = !file.IsReadingStructure();
    if (root)
        file.ExpectStructureRoot(&T::m_typeInfo);
    file >> read;
    if (root)
        file.ExpectStructureRoot(nullptr);
    object = static_cast<T*>(EStorable::DynamicCast(read, &T::m_typeInfo));
    if (read && !object)
    {
        file.SetReadError();
        if (!file.IsReadingStructure())
            read->SafeDelete();
    }
    return file;
}
