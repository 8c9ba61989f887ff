// The single built-in objects a movie names without defining them (Math,
// Key, Mouse, Stage and the global string), the Error and String objects
// scripts create, and the start-up that installs every built-in class of
// this folder. Each answers its built-in members through a fixed member
// index and a cache of shared native methods before its member table.
#pragma once

#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/QZStringC.h"

#include <cstdint>

class VurString;

// Math.random's number from one draw of the player's generator: its top 24
// bits over 2^24, so every result is exact in single precision and below 1.
float VurRandomFraction(std::uint32_t draw);

class VurMathObj : public VurObject
{
public:
    static constexpr int kType = kVurMathObj;
    VurMathObj() : VurObject(kType, 8) {}
    static void RegisterOps();
    static void CleanNativeFunctions();
};

class VurKey : public VurObject
{
public:
    static constexpr int kType = kVurKey;
    VurKey() : VurObject(kType, 8) {}
    static void RegisterOps();
    static void CleanNativeFunctions();
};

class VurMouse : public VurObject
{
public:
    static constexpr int kType = kVurMouse;
    VurMouse() : VurObject(kType, 8) {}
    static void RegisterOps();
    static void CleanNativeFunctions();
};

class VurStage : public VurObject
{
public:
    static constexpr int kType = kVurStage;
    VurStage() : VurObject(kType, 8) {}
    static void RegisterOps();
    static void CleanNativeFunctions();
};

class VurError : public VurObject
{
public:
    static constexpr int kType = kVurError;
    // Message and name both "Error".
    VurError();
    // The message given, the name "Error".
    explicit VurError(const char* message);
    static VurError* Create() { return VurCreateGC<VurError>(); }
    static VurError* Create(const char* message) { return VurCreateGC<VurError>(message); }

    const QZStringC& Message() const { return mMessage; }
    const QZStringC& Name() const { return mName; }

    static void RegisterOps();
    static void CleanNativeFunctions();

private:
    QZStringC mMessage;
    QZStringC mName;
};

// A String made by a script's constructor: it wraps one string value and
// answers that string's methods, then the plain object's.
class VurStringObject : public VurObject
{
public:
    static constexpr int kType = kVurStringObject;
    VurStringObject() : VurObject(kType, 8) {}
    // Null when the pool has no memory; the string is referenced.
    static VurStringObject* Create(VurString* string);
    void setString(VurString* string);
    VurString* String() const { return mString; }

    static void RegisterOps();

private:
    VurString* mString = nullptr;
};

// A Date made by a script: the seven integers it was given in order (year,
// month, day, hours, minutes, seconds, milliseconds), -1 for each one left
// out. The player reads no clock: the fields are what the script said.
class VurDate : public VurObject
{
public:
    static constexpr int kType = kVurDate;
    static constexpr int kFields = 7;
    explicit VurDate(const std::int32_t (&fields)[kFields]);
    static VurDate* Create(const std::int32_t (&fields)[kFields]) { return VurCreateGC<VurDate>(fields); }
    std::int32_t Field(int i) const { return i >= 0 && i < kFields ? mFields[i] : -1; }

    static void RegisterOps();

private:
    std::int32_t mFields[kFields];
};

// An object made by a script with the MovieClip constructor: no clip of the
// display tree stands behind it.
class VurMovieClip : public VurObject
{
public:
    static constexpr int kType = kVurMovieClip;
    VurMovieClip() : VurObject(kType, 8) {}
    static VurMovieClip* Create() { return VurCreateGC<VurMovieClip>(); }

    static void RegisterOps();
};

extern VurMathObj* gpGlobalMathObject;
extern VurKey* gpGlobalKeyObject;
extern VurMouse* gpGlobalMouseObject;
extern VurStage* gpGlobalStageObject;
// The empty string value that the name "String" stands for.
extern VurString* gpGlobalStringObject;

// Installs the operations of every built-in class of this folder (arrays,
// colours, text formats, XML and the objects above) and makes Math, Key,
// Mouse, Stage and the global string, each rooted with one reference. The
// value start-up calls it after VurObjectsInitialize; false when the pool
// has no memory (nothing is left made).
bool VurBuiltinObjectsInitialize();
// Drops the single objects and every cached native method of the classes
// here; before VurObjectsShutdown, whose collection frees them.
void VurBuiltinObjectsShutdown();
// The single object a reserved name stands for ("Key", "Math", "Mouse",
// "Stage", "String"), null for any other name: the reserved-name resolver
// answers these names through it.
VurValue* VurBuiltinObjectNamed(const char* name);
