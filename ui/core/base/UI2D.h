// The named pictures the movies show in their custom controls: a name maps
// to a shader that loads asynchronously and, for a multi-state picture, is
// steered to the wanted state. Until a picture is ready the movie gets the
// blank picture "EMPTY". Entries carry their installer's name as owner tag,
// compared by pointer.
#pragma once

#include "ui/core/base/UIRecordList.h"

class ERShader;
struct SelectorThumbnail;

// What the table asks of the shader manager and of a picture; the game's
// shader manager by default, a test's own pictures in tests.
class UIPictureSource
{
public:
    virtual ~UIPictureSource() = default;

    // A synchronous reference (the blank picture).
    virtual ERShader* AddRef(unsigned int id) = 0;
    // The picture with a reference when it is there at once; otherwise null,
    // and it is asked for in the background under the same reference.
    virtual ERShader* AddRefAsync(unsigned int id) = 0;
    // The asked-for picture once it has arrived, without a new request.
    virtual ERShader* GetIfArrived(unsigned int id) = 0;
    virtual void AddRef(ERShader* picture) = 0;
    virtual void DelRef(ERShader* picture) = 0;
    // Gives back a background request, arrived or not.
    virtual void DelRefAsync(unsigned int id) = 0;
    // A reference to a state's own picture by id, and its release.
    virtual void AddRefId(unsigned int id) = 0;
    virtual void DelRefId(unsigned int id) = 0;

    virtual bool SupportsMultiShaderStates(ERShader* picture) = 0;
    // Whether the picture took the request (it is on its way to the state or
    // there already).
    virtual bool SetShaderASyncForState(ERShader* picture, int state) = 0;
    virtual bool IsStateChangePending(ERShader* picture) = 0;
    virtual void Advance(ERShader* picture) = 0;
    virtual int GetCurrentState(ERShader* picture) = 0;
    virtual unsigned int GetMultiShaderStateID(ERShader* picture, int state) = 0;
    // A new picture of a kind's thumbnail, with one reference; null when
    // none can be made.
    virtual ERShader* MakeThumbnailPicture(const SelectorThumbnail& thumbnail) = 0;
};

UIPictureSource& GetShaderManagerPictures();

struct UI2DRecord
{
    UI2DRecord* prev = nullptr;
    UI2DRecord* next = nullptr;
    const char* name = nullptr;
    unsigned int shaderId = 0;
    int state = 0;
    const char* owner = nullptr;
    ERShader* picture = nullptr;
    bool loading = false;
    bool statePending = false;
    unsigned int stateShaderId = 0;
    bool stateRequested = false;

    void Clear() { *this = UI2DRecord{}; }
};

class UI2D
{
public:
    using Record = UI2DRecord;
    static constexpr int kRecords = 400;
    static constexpr const char* kDefaultPictureName = "EMPTY";

    explicit UI2D(UIPictureSource& source = GetShaderManagerPictures());
    ~UI2D();
    UI2D(const UI2D&) = delete;
    UI2D& operator=(const UI2D&) = delete;

    // Created on first request over the shader manager; Shutdown destroys it
    // at the game's reset.
    static UI2D* Instance();
    static void Shutdown();
    // A table over other pictures in the instance's place (tests); the
    // table's ownership moves to the instance.
    static void Install(UI2D* table);

    // Replaces an entry of the name; false when no record is free.
    bool InstallEntry(const char* name, unsigned int shaderId, const char* owner, int state);
    // The same with a ready picture; a null picture is refused.
    bool InstallEntry(const char* name, ERShader* picture, const char* owner, int state);
    bool AddEntry(const char* name, unsigned int shaderId, ERShader* picture, const char* owner, int state);
    // The entry moved to the front; null when none.
    Record* FindEntry(const char* name);
    // What the movie draws for the name now: the picture, the blank picture
    // while it is not ready, null for an unknown name.
    ERShader* GetShader(const char* name);
    bool UnInstallEntry(const char* name);
    bool UnInstallAllEntries(const char* owner);
    void RemoveEntry(Record* record);

    // A picture of a thumbnail with the caller's reference, and the
    // reference given back.
    ERShader* MakeThumbnailPicture(const SelectorThumbnail& thumbnail)
    {
        return mSource.MakeThumbnailPicture(thumbnail);
    }
    void DropPicture(ERShader* picture) { mSource.DelRef(picture); }

    ERShader* GetDefaultPicture() const { return mDefault; }
    const Record* GetHead() const { return mList.Head(); }

private:
    bool RequestState(Record& record);
    void TakeStatePicture(Record& record);

    UIPictureSource& mSource;
    UIRecordList<Record> mList;
    ERShader* mDefault = nullptr;
};
