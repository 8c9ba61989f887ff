// The type record and RegisterType of a display class whose registration
// the display type registry makes, in its own order (it also holds the
// class's gpTypeInfo_<Class>). The zeroed form's New clears the memory
// before the constructor runs; both forms answer null when no memory can
// be had.
#pragma once

#include "foundation/io/EStorable.h"

#include <cstring>
#include <new>

// Defines a class's static type record and the RegisterType that fills it. Of the three functions
// handed over, the first allocates and constructs, the second constructs in memory the caller
// provides and skips null, and the third runs the destructor without freeing, so the memory stays
// the caller's to release. The base is passed only as an address and need not be registered yet.
// Use it once per class, in a source file; the class must declare both members, derive from
// EStorable and have a default constructor.
#define DISPLAY_TYPE_DEFINE(Class, Base)                                                                               \
    ETypeInfo Class::m_typeInfo;                                                                                       \
    ETypeInfo* Class::RegisterType(unsigned short typeVersion)                                                         \
    {                                                                                                                  \
        m_typeInfo.Register([]() -> EStorable* { return new (std::nothrow) Class; },                                   \
                            [](void* memory) {                                                                         \
                                if (memory)                                                                            \
                                    ::new (memory) Class;                                                              \
                            },                                                                                         \
                            [](EStorable* object) { static_cast<Class*>(object)->~Class(); }, typeVersion, #Class,     \
                            &Base::m_typeInfo);                                                                        \
        return &m_typeInfo;                                                                                            \
    }

// Differs from DISPLAY_TYPE_DEFINE only in the first function. It takes sizeof(Class) bytes from
// the global operator new, clears them and then constructs in place. The clearing has to come
// before the constructor, since afterwards it would wipe the virtual table pointer and the members
// just set. The null test has to come before the clearing, as the nothrow form reports failure by
// null. The second function does not clear: a caller that provides the memory and wants it zeroed
// must do that before the call.
#define DISPLAY_TYPE_DEFINE_ZEROED(Class, Base)                                                                        \
    ETypeInfo Class::m_typeInfo;                                                                                       \
    ETypeInfo* Class::RegisterType(unsigned short typeVersion)                                                         \
    {                                                                                                                  \
        m_typeInfo.Register(                                                                                           \
            []() -> EStorable* {                                                                                       \
                void* memory = ::operator new(sizeof(Class), std::nothrow);                                            \
                if (!memory)                                                                                           \
                    return nullptr;                                                                                    \
                std::memset(memory, 0, sizeof(Class));                                                                 \
                return ::new (memory) Class;                                                                           \
            },                                                                                                         \
            [](void* memory) {                                                                                         \
                if (memory)                                                                                            \
                    ::new (memory) Class;                                                                              \
            },                                                                                                         \
            [](EStorable* object) { static_cast<Class*>(object)->~Class(); }, typeVersion, #Class, &Base::m_typeInfo); \
        return &m_typeInfo;                                                                                            \
    }
