// A type's thumbnail as a record of the save stream ('thmb'): from version
// 134 on a flag says whether a picture follows; older records always carry
// one. The picture is 4,096 palette indices, then 1,024 palette bytes.
#pragma once

#include "foundation/io/EMagic.h"
#include <memory>

class ObjSelector;
class ReconBuffer;
struct SelectorThumbnail;

class ThumbnailLoader
{
public:
    static constexpr unsigned int kRecordType = MakeMagic("thmb");
    static constexpr int kFlagVersion = 134;

    explicit ThumbnailLoader(ObjSelector* selector) : mpSelector(selector) {}

    // Writes the selector's thumbnail, or reads one and installs it on the
    // selector; a failed read installs nothing.
    void DoStream(ReconBuffer* stream, int version);

    // The placeholder picture: four 32 x 32 squares of indices 0 and 255.
    static std::unique_ptr<SelectorThumbnail> CreateEmptyThumbnail();

private:
    ObjSelector* mpSelector;
};
