// The timed notes of one animation (sounds and other cues), a resource of
// their own found through the animation's note-track id. Files list the notes
// by ascending time.
#pragma once

#include "engine/resource/EResourceTypes.h"
#include "foundation/containers/TArray.h"
#include "foundation/text/EString.h"

class EFile;

class EAnimNote
{
public:
    static constexpr int kSoundEvent = 5;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    // Milliseconds from the start of the animation.
    int time = 0;
    // 5: the text names a sound-event resource.
    int kind = 0;
    EString text;
};

using EAnimNoteList = TArray<EAnimNote*>;

class ERNoteTracks : public EResource
{
    ESTORABLE_DECLARE(ERNoteTracks)
    ERESOURCE_MANAGER_ALLOCATED(g_notetracksman)

public:
    ERNoteTracks() = default;
    ~ERNoteTracks() override;
    ERNoteTracks(const ERNoteTracks&) = delete;
    ERNoteTracks& operator=(const ERNoteTracks&) = delete;

    void Load(EFile& file) override { Load(&file, 0); }
    // Reads a note-track file of `size` bytes (0: to the end of the file).
    // Nothing without a file; a file of another kind or version, or one
    // whose counts its bytes do not hold, leaves no notes, the reason in
    // the file's. True when notes were read.
    bool Load(EFile* file, unsigned int size);

    const EAnimNoteList& GetNoteTracks() const { return mNotes; }
    void ClearAnimNoteVector();

private:
    EAnimNoteList mNotes;
};

extern ETypeInfo* gpTypeInfo_ERNoteTracks;
