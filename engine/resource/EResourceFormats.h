// What the files of each resource folder begin with: whether a data header
// leads them, its magic and the versions the reader accepts. The engine's
// type table, the disc writer (which writes the newest version) and the
// dumper all take these from here, so the three cannot drift apart.
#pragma once

#include "foundation/io/EMagic.h"

#include <cstdint>

struct EResourceFormat
{
    const char* folder;
    // False for types whose files are stored as their bytes stand.
    bool hasHeader;
    std::uint32_t magic;
    std::uint32_t minVersion;
    std::uint32_t maxVersion;
};

namespace EFormats
{

inline constexpr EResourceFormat kShaders{"shaders", true, MakeMagic("SHDR"), 22, 26};
inline constexpr EResourceFormat kTextures{"textures", true, MakeMagic("TXFL"), 12, 12};
inline constexpr EResourceFormat kAnimations{"animations", true, MakeMagic("ANIM"), 27, 27};
inline constexpr EResourceFormat kModels{"models", true, MakeMagic("MODL"), 57, 74};
inline constexpr EResourceFormat kSamples{"samples", false, 0, 0, 0};
inline constexpr EResourceFormat kCharacters{"characters", true, MakeMagic("CHRC"), 10, 10};
inline constexpr EResourceFormat kDatasets{"datasets", true, MakeMagic("DTST"), 13, 13};
inline constexpr EResourceFormat kQuickdatas{"quickdatas", false, 0, 0, 0};
inline constexpr EResourceFormat kFlashes{"flashes", true, MakeMagic("FLSH"), 4, 4};
inline constexpr EResourceFormat kEmitters{"emitters", true, MakeMagic("PART"), 2, 2};
inline constexpr EResourceFormat kEffectsAttachments{"effectsAttachments", true, MakeMagic("EATC"), 3, 3};
inline constexpr EResourceFormat kEffectsEmitters{"effectsEmitters", true, MakeMagic("EEMT"), 2, 4};
inline constexpr EResourceFormat kEffectsSequencers{"effectsSequencers", true, MakeMagic("ESEQ"), 2, 2};
inline constexpr EResourceFormat kFonts{"fonts", true, MakeMagic("FONT"), 11, 11};
inline constexpr EResourceFormat kOrvikTreeSets{"orviktreesets", true, MakeMagic("ORVK"), 8, 8};
inline constexpr EResourceFormat kAudioStreams{"audiostreams", false, 0, 0, 0};
inline constexpr EResourceFormat kMovies{"movies", false, 0, 0, 0};
inline constexpr EResourceFormat kBinaries{"binaries", true, MakeMagic("BINR"), 7, 7};
inline constexpr EResourceFormat kAmbientScores{"ambientscores", false, 0, 0, 0};
inline constexpr EResourceFormat kSoundTrackDatas{"soundtrackdatas", true, MakeMagic("STRD"), 2, 2};
inline constexpr EResourceFormat kLevels{"levels", false, 0, 0, 0};
inline constexpr EResourceFormat kSocialAnimationSets{"socialanimationsets", true, MakeMagic("SASS"), 3, 3};
inline constexpr EResourceFormat kSoundEvents{"soundevents", true, MakeMagic("SEVT"), 2, 2};
// Not a four-character tag: the note tracks' magic is a hash.
inline constexpr EResourceFormat kNoteTracks{"notetracks", true, 0x58B9D1B0u, 4, 4};

// The first bytes of a UI movie's geometry file, its 0x1A and zero byte included.
inline constexpr char kFlashGeometrySignature[] = "Vur PCGL geometry file\x1A";

} // namespace EFormats
