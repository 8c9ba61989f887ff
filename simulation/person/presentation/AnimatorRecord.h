// The animator's part of a person's save record, whichever animator the
// person has: the props it wears, the skill an animate primitive was
// playing with its note cursor, and the person's own look while a costume
// is worn. One layout for every reader and writer.
#pragma once

#include <memory>
#include <vector>

class ITavDescription;
class ReconBuffer;

struct AnimatorRecord
{
    // The record's first save version that holds the own look.
    static constexpr int kOwnLookVersion = 97;
    // The appearance record inside is always of this version.
    static constexpr int kOwnLookStreamVersion = 12;

    struct Prop
    {
        bool draw = false;
        unsigned int model = 0;
        bool operator==(const Prop&) const = default;
    };
    std::vector<Prop> props;
    bool playing = false;
    // The skill's carried fraction of a millisecond, as the float's bits.
    unsigned int fractionBits = 0;
    int cursor = 0;
    unsigned int skill = 0;
    int events = 0;
    // Writing: the look kept aside, if any (not owned). Reading: made by the
    // catalogue when the record holds one, and owned by `madeOwnLook`.
    ITavDescription* ownLook = nullptr;
    std::unique_ptr<ITavDescription> madeOwnLook;

    AnimatorRecord();
    ~AnimatorRecord();
    AnimatorRecord(AnimatorRecord&&) noexcept;
    AnimatorRecord& operator=(AnimatorRecord&&) noexcept;

    // Reads or writes by the buffer's mode. Reading checks the prop count
    // against the bytes left before any prop is made; a version below
    // kOwnLookVersion ends after the note count. False when the buffer failed.
    bool DoStream(ReconBuffer* buffer, int version);
};
