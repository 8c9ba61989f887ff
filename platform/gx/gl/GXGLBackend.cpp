/*
 * Draws lists of graphics commands with OpenGL 3.3 into an offscreen frame buffer, on an EGL
 * context that has no window. Each command first updates a plain copy of the processor's state;
 * vertices are read into floats at once, and their triangles wait in one batch until a command
 * changes the state they need. Flushing the batch writes shader sources from the state, finds or
 * links the program for that text, uploads the state and draws. Copies read the frame buffer back
 * into video or texture memory. The context belongs to one thread at a time, and a lazy wrapper
 * creates the whole back end at the first list that holds a command.
 */
#include "platform/gx/gl/GXGLBackend.h"

#include "platform/gx/GXCommand.h"
#include "platform/gx/GXList.h"
#include "platform/gx/GXTexture.h"
#include "platform/gx/GXVertexState.h"
#include "platform/gx/GXYuv.h"
#include "platform/os/OSFrameTimes.h"
#include "platform/vi/VI.h"

#define EGL_EGLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

// Adds the time from its making to its end to a figure.
class Timed
{
public:
    // Holds a reference to the caller's figure, so the figure must outlive the timer. The clock is
    // the processor's side of a call: work that OpenGL puts off until later is counted where
    // something waits for it, not here.
    explicit Timed(double& seconds) : mSeconds(seconds), mStart(std::chrono::steady_clock::now()) {}
    ~Timed() { mSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count(); }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    double& mSeconds;
    std::chrono::steady_clock::time_point mStart;
};

// One vertex as the shaders take it: position, normal, two colours, eight
// coordinate sets.
// Position, normal, two colours, eight coordinate pairs, and the position
// matrix index (-1: the current matrix).
constexpr int kFloatsPerVertex = 3 + 3 + 4 + 4 + 16 + 1;
// The last float of the whole vertex: 3 + 3 + 4 + 4 + 16 = 30 floats come before it. Slot,
// DefaultVertex and kGroupOffset all rely on this place.
constexpr int kMatrixIndexSlot = 30;
constexpr int kMaxTexGens = 8;

// The groups of a vertex as the shaders take them (position, normal, two
// colours, eight coordinate pairs, matrix index): where each sits in the
// whole vertex and how many floats it has. A draw sends only the groups its
// vertices carry; the others are constant attributes at their defaults.
constexpr int kGroups = 13;
// Slot gives these same offsets for the attributes, and CarriedGroups and DirectVertices find a
// group by comparing the two. An offset changed here must change in Slot as well, or the attribute
// is no longer found. The index of a group is also its attribute location in the vertex shader.
constexpr int kGroupOffset[kGroups] = {0, 3, 6, 10, 14, 16, 18, 20, 22, 24, 26, 28, kMatrixIndexSlot};
constexpr int kGroupSize[kGroups] = {3, 3, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 1};
constexpr int kMatrixIndexGroup = 12;

// The layout of the vertices in the current batch: which groups they carry and where each one
// lands. Groups are packed in ascending order without gaps, so `group` lists the carried ones and
// an entry of `offset` means something only when its bit is in `mask`.
struct Packing
{
    std::uint32_t mask = 0;
    int stride = 0; // floats a vertex
    int groups = 0;
    int group[kGroups] = {};
    int offset[kGroups] = {}; // in the packed vertex, by group
};

// Walks the groups in order and gives each carried one the next free place. A mask of 21 (bits 0,
// 2 and 4: position, first colour, first coordinate pair) gives a stride of 3 + 4 + 2 = 9 floats
// with the groups at 0, 3 and 7.
Packing Pack(std::uint32_t mask)
{
    Packing p;
    p.mask = mask;
    for (int g = 0; g < kGroups; ++g)
        if (mask & (1u << g))
        {
            p.group[p.groups++] = g;
            p.offset[g] = p.stride;
            p.stride += kGroupSize[g];
        }
    return p;
}

// Copies the carried groups of one whole vertex to their packed places; `out` must have room for
// `stride` floats. With mask 21 the coordinate pair moves from floats 14 and 15 of the whole
// vertex to 7 and 8 of the packed one, and the groups not carried are left out.
void PackVertex(const float* whole, const Packing& p, float* out)
{
    for (int i = 0; i < p.groups; ++i)
    {
        int g = p.group[i];
        std::memcpy(out + p.offset[g], whole + kGroupOffset[g],
                    sizeof(float) * static_cast<std::size_t>(kGroupSize[g]));
    }
}
constexpr int kMaxStages = 16;

// How one lighting channel gets its value. VertexShader turns these fields into source text rather
// than uniforms. SetChanCtrl fills the struct with a brace list, so the order of the fields is
// part of its meaning.
struct ChannelCtrl
{
    bool enable = false;
    std::uint32_t ambientSource = GX_SRC_REG;
    std::uint32_t materialSource = GX_SRC_REG;
    std::uint32_t lights = 0;
    std::uint32_t diffuse = GX_DF_NONE;
    std::uint32_t attenuation = GX_AF_NONE;
};

// The operation of one combiner half, colour or alpha. The Run case that sets it assigns a brace
// list, so the fields must keep this order. By default it adds, with no bias, a scale of one,
// clamping on and the result in `prev`.
struct TevOp
{
    std::uint32_t op = 0, bias = 0, scale = 0, clamp = 1, out = 0;
};

// One combiner stage. Its defaults name no texture and no colour channel, and pass the rasterised
// value through: a, b and c are zero and d is the rasterised colour or alpha, so the sum is d
// alone.
struct TevStage
{
    std::uint32_t coord = GX_TEXCOORD_NULL, map = GX_TEXMAP_NULL, channel = GX_COLOR_NULL;
    std::uint32_t colourIn[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC};
    std::uint32_t alphaIn[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA};
    TevOp colourOp, alphaOp;
    std::uint32_t kcsel = 0, kasel = 0;
    std::uint32_t rasSwap = 0, texSwap = 0;
    // The indirect warp: its stage, its matrix (GX_ITM_OFF: none), signed
    // offsets and whether the stage's own coordinate is dropped.
    std::uint32_t indStage = 0, indMatrix = GX_ITM_OFF;
    bool indSigned = false, indReplace = false;
};

// Where an indirect lookup reads its offsets: a coordinate set, a map, and a divisor for each axis
// held as a power of two. The defaults name neither map nor set, which makes FragmentShader treat
// a stage that refers to it as not warped.
struct IndStage
{
    std::uint32_t coord = GX_TEXCOORD_NULL, map = GX_TEXMAP_NULL;
    std::uint32_t scaleS = GX_ITS_1, scaleT = GX_ITS_1;
};

// Two rows of three that turn an indirect texel into an offset. The power of two stays apart from
// the elements and is multiplied in when ApplyState uploads them.
struct IndMatrix
{
    float m[2][3] = {};
    std::int64_t exp = 0;
};

// How one coordinate set is made: source, first matrix, optional normalising, then a second
// matrix. `matrix` and `post` are row numbers in texRows and not matrix counts. SetTexCoordGen2
// assigns the fields by a brace list in this order.
struct TexGen
{
    std::uint32_t type = GX_TG_MTX2x4, src = GX_TG_TEX0, matrix = GX_IDENTITY;
    std::uint32_t normalise = 0, post = GX_PTIDENTITY;
};

// `a` holds the three coefficients of the angle polynomial and `k` those of the distance
// polynomial. With the defaults of 1, 0, 0 both come to one, so such a light does not fade with
// angle or distance.
struct Light
{
    float colour[4] = {};
    float position[3] = {};
    float direction[3] = {};
    float a[3] = {1, 0, 0};
    float k[3] = {1, 0, 0};
};

// What was loaded into one texture map. Loading only notes the address and the settings; the
// texels are converted when a draw first needs them, so the memory at `image` must still be
// readable at that time. A null image means the map is empty.
struct MapTexture
{
    const void* image = nullptr;
    std::uint32_t size = 0, width = 0, height = 0, format = 0, wrapS = 0, wrapT = 0, tlut = 0;
    bool indexed = false;
    std::uint32_t minFilter = GX_LINEAR, magFilter = GX_LINEAR;
};

// A palette by address, with its entry format and count. Palette textures name one of sixteen of
// these, and the address becomes part of the key under which the converted texture is cached.
struct Tlut
{
    const void* palette = nullptr;
    std::uint32_t format = 0, entries = 0;
};

// One OpenGL texture with the memory it was made from. `palette` is null for a texture that reads
// no palette, which keeps it out of the palette index.
struct CachedTexture
{
    GLuint name = 0;
    const void* image = nullptr;
    std::uint32_t size = 0;
    const void* palette = nullptr;
};

// The converted textures, found by where their image lies: a draw asks for
// its maps by address many times a frame, and a load reports thousands of
// changed ranges, so neither walks every texture made.
class TextureCache
{
public:
    // Several textures can begin at one address, so the address narrows the search and the size
    // and palette decide. The pointer returned is into the map: it holds until that texture is
    // erased, and a caller that wants only the name should take it at once.
    const CachedTexture* Find(const void* image, std::uint32_t size, const void* palette) const
    {
        auto [first, last] = mByImage.equal_range(Address(image));
        for (auto it = first; it != last; ++it)
            if (it->second.size == size && it->second.palette == palette)
                return &it->second;
        return nullptr;
    }

    // Takes over the OpenGL name, which is deleted when the entry is erased. The entry goes under
    // its image, and under its palette when it has one, so that a change to either range finds it.
    // The caller looks with Find first, because a second entry with the same key would not be
    // refused.
    void Add(const CachedTexture& texture)
    {
        mByImage.emplace(Address(texture.image), texture);
        mLargest = std::max(mLargest, texture.size);
        if (texture.palette != nullptr)
            mByPalette.emplace(Address(texture.palette), Address(texture.image));
    }

    // Every texture whose image overlaps the range or whose palette begins
    // in it is deleted; a null start deletes all.
    void Drop(const void* start, std::uint32_t bytes)
    {
        // Used when the whole texture memory is declared stale. Both indexes and the largest size
        // go together, since the palette index refers to images that no longer exist.
        if (start == nullptr)
        {
            for (auto& [image, texture] : mByImage)
                glDeleteTextures(1, &texture.name);
            mByImage.clear();
            mByPalette.clear();
            mLargest = 0;
            return;
        }
        // The range is half open: it holds `begin` and not `end`. With a largest size of 0x800 and
        // a range from 0x10000, the search starts at 0xF800. A texture at 0xFC00 of 0x400 bytes
        // ends exactly at 0x10000 and stays; one of 0x800 bytes there reaches into the range and
        // goes.
        const std::uintptr_t begin = Address(start);
        const std::uintptr_t end = begin + bytes;
        // A texture beginning before the range reaches into it only if it
        // begins within the largest size of the range's start.
        const std::uintptr_t from = begin > mLargest ? begin - mLargest : 0;
        for (auto it = mByImage.lower_bound(from); it != mByImage.end() && it->first < end;)
            if (begin < it->first + it->second.size)
                it = Erase(it);
            else
                ++it;
        // Taken apart first: erasing a texture erases its palette's entry,
        // and several images can read one palette.
        const std::vector<std::pair<std::uintptr_t, std::uintptr_t>> readers(mByPalette.lower_bound(begin),
                                                                             mByPalette.lower_bound(end));
        // The first loop may already have deleted some of these readers. Their pairs then match
        // nothing in the image index, and a pair that appears twice does its work the first time,
        // so stale or repeated entries do no harm.
        for (const auto& [palette, image] : readers)
        {
            auto [first, last] = mByImage.equal_range(image);
            for (auto it = first; it != last;)
                if (Address(it->second.palette) == palette)
                    it = Erase(it);
                else
                    ++it;
        }
    }

    std::size_t Count() const { return mByImage.size(); }

private:
    using ByImage = std::multimap<std::uintptr_t, CachedTexture>;

    // Addresses are compared as integers because the order of pointers into unrelated objects is
    // not defined by the language.
    static std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

    // Deletes one texture with its OpenGL name and returns the iterator after it, so that a caller
    // can go on walking. The palette entry has to go first, since finding it reads the image entry
    // that the last line destroys.
    ByImage::iterator Erase(ByImage::iterator it)
    {
        glDeleteTextures(1, &it->second.name);
        if (it->second.palette != nullptr)
        {
            auto [first, last] = mByPalette.equal_range(Address(it->second.palette));
            // Textures of different sizes at one address can share a palette, which gives equal
            // pairs in the index. One pair is removed for one texture, and it does not matter
            // which of the equal ones it is.
            for (auto p = first; p != last; ++p)
                if (p->second == it->first)
                {
                    mByPalette.erase(p);
                    break;
                }
        }
        return mByImage.erase(it);
    }

    ByImage mByImage;
    std::multimap<std::uintptr_t, std::uintptr_t> mByPalette; // palette -> image
    // An upper bound on the size of every texture held. Erasing one texture does not lower it,
    // which can only make Drop start its search earlier than it needs to; only dropping everything
    // sets it back to zero.
    std::uint32_t mLargest = 0;
};

// `source` tells which side of the blend the factor is for. It matters only to the two colour
// factors: the same number means the frame buffer's colour on the source side and the pixel's
// colour on the destination side.
GLenum BlendFactor(std::uint32_t factor, bool source)
{
    switch (factor)
    {
    case GX_BL_ZERO:
        return GL_ZERO;
    case GX_BL_ONE:
        return GL_ONE;
    // The third and fourth factors are the other side's colour.
    case GX_BL_SRCCLR:
        return source ? GL_DST_COLOR : GL_SRC_COLOR;
    case GX_BL_INVSRCCLR:
        return source ? GL_ONE_MINUS_DST_COLOR : GL_ONE_MINUS_SRC_COLOR;
    case GX_BL_SRCALPHA:
        return GL_SRC_ALPHA;
    case GX_BL_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case GX_BL_DSTALPHA:
        return GL_DST_ALPHA;
    default:
        return GL_ONE_MINUS_DST_ALPHA;
    }
}

// The processor's logic operations in its numbering.
GLenum LogicOp(std::uint32_t op)
{
    // The processor's numbers run in a different order from OpenGL's constants, so a table maps
    // them. The mask keeps any number inside the sixteen entries.
    static constexpr GLenum kOps[] = {
        GL_CLEAR, GL_AND,   GL_AND_REVERSE, GL_COPY,       GL_AND_INVERTED,  GL_NOOP,        GL_XOR,  GL_OR,
        GL_NOR,   GL_EQUIV, GL_INVERT,      GL_OR_REVERSE, GL_COPY_INVERTED, GL_OR_INVERTED, GL_NAND, GL_SET};
    return kOps[op & 15];
}

// A swap table as a GLSL swizzle: the channel each output reads.
std::string Swizzle(const std::uint32_t (&table)[4])
{
    // Masking each channel keeps the index in the table. The table {0, 0, 0, 3} becomes ".rrra":
    // red spread over the colour with the alpha kept.
    static constexpr char kChannels[] = {'r', 'g', 'b', 'a'};
    std::string swizzle = ".";
    for (std::uint32_t channel : table)
        swizzle += kChannels[channel & 3];
    return swizzle;
}

GLenum Compare(std::uint32_t compare)
{
    // Indexed by the processor's comparison number, from never at 0 to always at 7. ApplyState
    // uses it for the depth test; the alpha test has its own table below because it is written
    // into shader text.
    static constexpr GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                            GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return kFunctions[compare & 7];
}

const char* CompareGlsl(std::uint32_t compare)
{
    // The first and last entries are whole values and not operators, so they cannot stand between
    // two operands. FragmentShader replaces the whole comparison for those two numbers.
    static constexpr const char* kOps[] = {"false", "<", "==", "<=", ">", "!=", ">=", "true"};
    return kOps[compare & 7];
}

// The names are the variables that FragmentShader declares, in the order of the colour argument
// numbers. In the first twelve, even numbers read a colour and odd ones the alpha of the same
// source spread over three channels.
std::string ColourArg(std::uint32_t arg)
{
    static constexpr const char* kArgs[] = {"prev.rgb",  "prev.aaa",  "r0.rgb",    "r0.aaa",   "r1.rgb",  "r1.aaa",
                                            "r2.rgb",    "r2.aaa",    "tex.rgb",   "tex.aaa",  "ras.rgb", "ras.aaa",
                                            "vec3(1.0)", "vec3(0.5)", "konst.rgb", "vec3(0.0)"};
    return kArgs[arg & 15];
}

// The alpha arguments have a numbering of their own with eight entries, so a number from the
// colour list must not be passed here.
std::string AlphaArg(std::uint32_t arg)
{
    static constexpr const char* kArgs[] = {"prev.a", "r0.a", "r1.a", "r2.a", "tex.a", "ras.a", "konst.a", "0.0"};
    return kArgs[arg & 7];
}

// Number 0 is `prev`, the register whose value after the last stage becomes the pixel. The same
// order is used for uReg, which gives the four registers their starting values.
const char* RegisterName(std::uint32_t reg)
{
    static constexpr const char* kRegs[] = {"prev", "r0", "r1", "r2"};
    return kRegs[reg & 3];
}

// Turns a constant selection into GLSL: below 8 a fixed fraction, 12 to 15 a whole constant
// colour, 16 to 31 one channel of a constant spread over three. Selection 22 gives 22 - 16 = 6, so
// constant 6 % 4 = 2 and channel 6 / 4 = 1: "vec3(uK[2].g)". The remaining numbers read one.
std::string KonstColour(std::uint32_t select)
{
    static constexpr const char* kFractions[] = {"1.0", "0.875", "0.75", "0.625", "0.5", "0.375", "0.25", "0.125"};
    if (select < 8)
        return std::string("vec3(") + kFractions[select] + ")";
    if (select >= 12 && select <= 15)
        return "uK[" + std::to_string(select - 12) + "].rgb";
    if (select >= 16 && select <= 31)
    {
        static constexpr const char* kComponents[] = {"r", "g", "b", "a"};
        return "vec3(uK[" + std::to_string((select - 16) % 4) + "]." + kComponents[(select - 16) / 4] + ")";
    }
    return "vec3(1.0)";
}

// Follows KonstColour except that a whole colour has no meaning for alpha, so 12 to 15 fall
// through to one. Selection 29 gives 13, so constant 13 % 4 = 1 and channel 13 / 4 = 3: "uK[1].a".
std::string KonstAlpha(std::uint32_t select)
{
    static constexpr const char* kFractions[] = {"1.0", "0.875", "0.75", "0.625", "0.5", "0.375", "0.25", "0.125"};
    if (select < 8)
        return kFractions[select];
    if (select >= 16 && select <= 31)
    {
        static constexpr const char* kComponents[] = {"r", "g", "b", "a"};
        return "uK[" + std::to_string((select - 16) % 4) + "]." + kComponents[(select - 16) / 4];
    }
    return "1.0";
}

// Writes one combiner half as an expression: d plus or minus the mix of a and b by c, then bias,
// then scale. With d 0.25, a 0, b 1, c 0.5 and a bias of 0.5, the sum is 0.25 + 0.5 + 0.5 = 1.25,
// which clamping brings to 1.0. The arguments are GLSL text and may be vectors or single values
// alike.
std::string TevCombine(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                       const TevOp& op, bool colour)
{
    static constexpr const char* kBias[] = {"0.0", "0.5", "-0.5", "0.0"};
    static constexpr const char* kScale[] = {"1.0", "2.0", "4.0", "0.5"};
    std::string sum = "(" + d + (op.op == GX_TEV_SUB ? " - " : " + ") + "mix(" + a + ", " + b + ", " + c + ") + " +
                      kBias[op.bias & 3] + ") * " + kScale[op.scale & 3];
    // A stage that does not clamp can hand on values below zero or above one, which a later stage
    // may bring back into range. They are still held between -4 and 4.
    if (op.clamp)
        sum = "clamp(" + sum + ", 0.0, 1.0)";
    else
        sum = "clamp(" + sum + (colour ? ", -4.0, 4.0)" : ", -4.0, 4.0)");
    return sum;
}

} // namespace

// The processor's state as last set, beside the OpenGL objects that draw it. Run changes the
// state, FlushTriangles and Draw push it to OpenGL, and the copies read the frame buffer. Commands
// store into this state without calling OpenGL, except for those that draw, copy, clear, poke,
// peek or drop textures.
struct GXGLBackend::Impl
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // Remembers that the context was made current, but not on which thread. After the first
    // successful MakeCurrent the calls must keep coming from that same thread, as OpenGL calls
    // reach only the context current on the calling thread.
    bool current = false;
    std::uint32_t width = 0, height = 0;
    GLuint framebuffer = 0, colourBuffer = 0, depthBuffer = 0, vao = 0, vbo = 0, ebo = 0;
    // Triangles gathered since the last change of state, and the frame
    // buffer's pixels as last read; kept to spare a page fault a use.
    std::vector<float> pendingVertices;
    // Three indices a triangle, counted in whole vertices from the start of pendingVertices. Both
    // are cleared together, since an index means nothing without the vertices it counts.
    std::vector<std::uint32_t> pendingIndices;
    std::vector<std::uint8_t> pixels;
    // The end of the last frame that nobody read back. The rasteriser works
    // behind the processor, and unread frames would queue up behind it until
    // the next picture read back paid for them all: each unread frame waits
    // for the one before to be drawn, so that a frame pays for its own.
    GLsync unreadFrame = nullptr;
    // How much storage each OpenGL buffer has, which may be more than the last upload used.
    std::size_t vboBytes = 0, eboBytes = 0;
    // Starts with all thirteen groups carried: 32 - 13 = 19, and shifting the full mask right by
    // 19 leaves the low 13 bits. StartVertices replaces it as soon as a vertex description carries
    // fewer.
    Packing packing = Pack(0xFFFFFFFFu >> (32 - kGroups));

    GXVertexState vertex;
    // The matrix memory is kept as single rows because commands name a matrix by its first row.
    // Three rows from a slot on make a matrix, and matrices may overlap.
    float posRows[64][4] = {};
    float nrmRows[64][3] = {};
    // Holds both the ordinary texture matrices and the post-transform ones: ApplyState reads
    // either kind out of this one array by row number.
    float texRows[128][4] = {};
    std::uint32_t currentMtx = GX_PNMTX0;
    // Row by row, as the commands deliver it; the upload transposes it for OpenGL.
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float viewport[6] = {0, 0, 640, 480, 0, 1};
    std::uint32_t scissor[4] = {0, 0, 640, 480};
    std::int32_t scissorOffset[2] = {0, 0};
    std::uint32_t cull = GX_CULL_BACK;
    bool zCompare = true, zUpdate = true;
    std::uint32_t zFunction = GX_LEQUAL;
    std::uint32_t blendMode = GX_BM_NONE, blendSrc = GX_BL_ONE, blendDst = GX_BL_ZERO, blendLogic = GX_LO_CLEAR;
    // The processor's start-up swap tables: identity, then red, green and
    // blue spread over the colour with alpha kept.
    std::uint32_t swapTables[4][4] = {{0, 1, 2, 3}, {0, 0, 0, 3}, {1, 1, 1, 3}, {2, 2, 2, 3}};
    bool colourUpdate = true, alphaUpdate = false;
    bool dstAlphaEnable = false;
    std::uint32_t dstAlphaValue = 0;
    std::uint32_t alphaComp[2] = {GX_ALWAYS, GX_ALWAYS};
    // Fog: its type, the eye distances where it starts and is whole, and
    // its colour.
    std::uint32_t fogType = GX_FOG_NONE;
    float fogRange[2] = {0.0f, 1.0f};
    float fogColour[4] = {};
    std::uint32_t alphaRef[2] = {0, 0};
    std::uint32_t alphaOp = GX_AOP_AND;
    std::uint32_t stageCount = 1;
    TevStage stages[kMaxStages];
    float registers[4][4] = {};
    float konst[4][4] = {};
    std::uint32_t channelCount = 0;
    // Entries 0 and 1 are the colour parts of the two channels, 2 and 3 their alpha parts.
    // VertexShader finds a part as pair + 2 * part.
    ChannelCtrl channels[4];
    float ambient[2][4] = {};
    float material[2][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    Light lights[8];
    std::uint32_t texGenCount = 0;
    TexGen texGens[kMaxTexGens];
    MapTexture maps[8];
    Tlut tluts[16];
    float clearColour[4] = {0, 0, 0, 0};
    float clearDepth = 1.0f;
    std::uint32_t copySrc[4] = {0, 0, 640, 480};
    std::uint32_t copyDst[2] = {640, 480};
    std::uint32_t indCount = 0;
    IndStage indStages[4];
    IndMatrix indMatrices[3];
    std::uint32_t texCopySrc[4] = {0, 0, 0, 0};
    std::uint32_t texCopyDst[3] = {0, 0, GX_TF_RGBA8};
    bool texCopyMipmap = false;

    GXGLBackend::Figures figures;
    // Keyed by the whole text of both shaders, so states that lead to the same text share a
    // program. Programs are kept, because a scene comes back to the same few states again and
    // again within a frame.
    std::unordered_map<std::string, GLuint> programs;
    GLuint lastProgram = 0;
    // Must be set whenever something that the shader text depends on changes. Run sets it for the
    // commands that KeepsProgram does not list, and StartVertices for a change of packing.
    bool programDirty = true;
    TextureCache textures;

    // Does its work once and is cheap afterwards, so every entry point can begin with it. A
    // failure is not remembered: the next call tries again, and the caller has to give up its own
    // work in the meantime.
    bool MakeCurrent()
    {
        if (current)
            return true;
        current = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
        return current;
    }

    // Makes the objects that live as long as the context and gives the matrix memory its starting
    // content. It needs a current context and the final width and height, because the frame
    // buffer's storage is sized here once.
    void Init()
    {
        // Each group of three rows becomes an identity, so a draw before any matrix was loaded
        // keeps its positions. The last group starts at row 60, which leaves row 63 at zero.
        for (int slot = 0; slot + 2 < 64; slot += 3)
            for (int r = 0; r < 3; ++r)
            {
                posRows[slot + r][r] = 1;
                nrmRows[slot + r][r] = 1;
            }
        // The same for the texture rows, without splitting them into groups: rows 0, 1 and 2 get a
        // one in columns 0, 1 and 2, row 3 starts over at column 0, and so on.
        for (int slot = 0; slot < 128; ++slot)
            texRows[slot][slot % 3] = 1;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colourBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
        // The alpha channel has to be stored: blending by destination alpha, texture copies and
        // peeks read it back.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        // 24 bits match the depth values of the clear, poke and peek commands, which run from 0 to
        // 0xFFFFFF.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(width),
                              static_cast<GLsizei>(height));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        // A core profile context draws nothing without a vertex array object. This one stays for
        // good, and the element buffer bound later is part of it.
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Rows of pixels in main memory follow each other without padding, for reading back as
        // well as for uploading.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // --- Shaders ---------------------------------------------------------

    // The coordinate sets come in as one attribute each and pass as one
    // varying each rather than as arrays: the linker then drops the sets no
    // stage reads, where an array would be fetched and interpolated whole.
    std::string VertexShader() const
    {
        // The interface is the same for every state, so a draw can set the same uniforms whatever
        // the program; what the linker drops simply has no location. uTexMtx and uPostMtx hold 24
        // rows, three for each of the eight coordinate sets.
        std::string s = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNrm;
layout(location = 2) in vec4 aClr0;
layout(location = 3) in vec4 aClr1;
layout(location = 4) in vec2 aTex0;
layout(location = 5) in vec2 aTex1;
layout(location = 6) in vec2 aTex2;
layout(location = 7) in vec2 aTex3;
layout(location = 8) in vec2 aTex4;
layout(location = 9) in vec2 aTex5;
layout(location = 10) in vec2 aTex6;
layout(location = 11) in vec2 aTex7;
layout(location = 12) in float aMtx;
uniform vec4 uPos[64];
uniform vec3 uNrm[64];
uniform int uCurrentMtx;
uniform mat4 uProj;
uniform vec4 uTexMtx[24];
uniform vec4 uPostMtx[24];
uniform vec4 uAmb[2];
uniform vec4 uMat[2];
uniform vec4 uLightColour[8];
uniform vec3 uLightPos[8];
uniform vec3 uLightDir[8];
uniform vec3 uLightA[8];
uniform vec3 uLightK[8];
out vec4 vColour0;
out vec4 vColour1;
out float vEyeZ;
out vec3 vTex0;
out vec3 vTex1;
out vec3 vTex2;
out vec3 vTex3;
out vec3 vTex4;
out vec3 vTex5;
out vec3 vTex6;
out vec3 vTex7;
void main()
{
)";
        // A vertex that names its matrix uses that one, the others the
        // current; without indices the matrix is the same for every vertex.
        if (packing.mask & (1u << kMatrixIndexGroup))
            s += "    int m = aMtx >= 0.0 ? int(aMtx + 0.5) : uCurrentMtx;\n";
        else
            s += "    int m = uCurrentMtx;\n";
        // Masking the three row numbers keeps them inside the 64 rows of the matrix memory,
        // whatever index a vertex carries. The position is transformed by three row products,
        // because the matrix is stored as rows.
        s += R"(    int m1 = (m + 1) & 63;
    int m2 = (m + 2) & 63;
    m &= 63;
    vec4 p = vec4(aPos, 1.0);
    vec3 vp = vec3(dot(uPos[m], p), dot(uPos[m1], p), dot(uPos[m2], p));
)";
        // `n` is declared only when a light needs it. Without it, the normal attribute and its
        // matrix rows go unread and the linker can drop them. The length test keeps a zero normal
        // from being divided by zero.
        if (LitByNormal())
            s += R"(    vec3 n = vec3(dot(uNrm[m], aNrm), dot(uNrm[m1], aNrm), dot(uNrm[m2], aNrm));
    n = length(n) > 0.0 ? normalize(n) : n;
)";
        // With w at 10, a z of -10 at the near plane becomes 2 * -10 + 10 = -10, or -1 after the
        // division, and a z of 0 at the far plane becomes 10, or 1. The eye distance is kept
        // positive in front of the viewer for the fog.
        s += R"(    gl_Position = uProj * vec4(vp, 1.0);
    vEyeZ = -vp.z;
    // Near to -1 and far to 0 in the processor's clip depth; -1 to 1 here.
    gl_Position.z = 2.0 * gl_Position.z + gl_Position.w;
    vColour0 = vec4(0.0);
    vColour1 = vec4(0.0);
    vec3 L;
    float d;
    float attn;
)";
        // Colour and alpha of each channel pair.
        for (int pair = 0; pair < static_cast<int>(std::min<std::uint32_t>(channelCount, 2)); ++pair)
        {
            for (int part = 0; part < 2; ++part) // colour, then alpha
            {
                const ChannelCtrl& c = channels[pair + 2 * part];
                std::string vtx = pair == 0 ? "aClr0" : "aClr1";
                std::string out = pair == 0 ? "vColour0" : "vColour1";
                std::string sw = part == 0 ? ".rgb" : ".a";
                std::string type = part == 0 ? "vec3" : "float";
                // Decides between the vertex colour and the register as source text. The suffix
                // then picks the three colour channels or the alpha, so that one code path writes
                // both parts.
                std::string mat = (c.materialSource == GX_SRC_VTX ? vtx : "uMat[" + std::to_string(pair) + "]") + sw;
                // A channel without lighting shows its material unchanged; ambient colour and
                // lights take no part.
                if (!c.enable)
                {
                    s += "    " + out + sw + " = " + mat + ";\n";
                    continue;
                }
                std::string amb = (c.ambientSource == GX_SRC_VTX ? vtx : "uAmb[" + std::to_string(pair) + "]") + sw;
                s += "    {\n        " + type + " lit = " + amb + ";\n";
                // The loop runs here and not in the shader: only the lights in the mask are
                // written out, so an unused light costs nothing for each vertex. A new light mask
                // therefore makes a new program.
                for (int i = 0; i < 8; ++i)
                {
                    if ((c.lights & (1u << i)) == 0)
                        continue;
                    std::string li = std::to_string(i);
                    // `d` is the distance before the direction is normalised, which the
                    // attenuation below still needs. A vertex exactly at the light keeps a zero
                    // direction instead of dividing by zero.
                    s += "        L = uLightPos[" + li + "] - vp; d = length(L); L = d > 0.0 ? L / d : L;\n";
                    // `cs` is the cosine between the light's direction and the line to the vertex,
                    // taken as zero behind the light. The angle polynomial is divided by the
                    // distance polynomial, and the floor of 1e-6 keeps that division finite. With
                    // a at 0, 0, 1 and k at 1, 0, 0, a cosine of 0.5 gives 0.25.
                    if (c.attenuation == GX_AF_SPOT)
                        s += "        { float cs = max(dot(-L, uLightDir[" + li + "]), 0.0); attn = max(dot(uLightA[" +
                             li + "], vec3(1.0, cs, cs * cs)), 0.0) / max(dot(uLightK[" + li +
                             "], vec3(1.0, d, d * d)), 1e-6); }\n";
                    else
                        s += "        attn = 1.0;\n";
                    // The two forms that read `n` appear exactly when LitByNormal is true for this
                    // channel. If the conditions part, the shader uses a name it does not declare
                    // and no longer compiles.
                    std::string diffuse = c.diffuse == GX_DF_NONE   ? "1.0"
                                          : c.diffuse == GX_DF_SIGN ? "dot(n, L)"
                                                                    : "max(dot(n, L), 0.0)";
                    s += "        lit += " + diffuse + " * attn * uLightColour[" + li + "]" + sw + ";\n";
                }
                // The light sum is clamped before the material multiplies it. An ambient of 0.25
                // plus a light adding 0.25 gives 0.5, and a material of 0.5 then gives 0.25; a sum
                // above one shows the plain material.
                s += "        " + out + sw + " = " + mat + " * clamp(lit, 0.0, 1.0);\n    }\n";
            }
        }
        for (std::uint32_t g = 0; g < texGenCount && g < kMaxTexGens; ++g)
        {
            const TexGen& t = texGens[g];
            // A coordinate pair is widened with ones in its third and fourth places, so both the
            // third and the fourth column of the matrix add to the result. A source of another
            // kind reads as the point 0, 0 with the same two ones.
            std::string src = t.src == GX_TG_POS   ? "vec4(aPos, 1.0)"
                              : t.src == GX_TG_NRM ? "vec4(aNrm, 1.0)"
                              : t.src >= GX_TG_TEX0 && t.src < GX_TG_TEX0 + 8
                                  ? "vec4(aTex" + std::to_string(t.src - GX_TG_TEX0) + ", 1.0, 1.0)"
                                  : "vec4(0.0, 0.0, 1.0, 1.0)";
            std::string gi = std::to_string(g);
            std::string row = "uTexMtx[" + std::to_string(3 * g);
            // A matrix of three rows gives a third component, by which FragmentShader divides the
            // other two to project a texture. With two rows that component is one and the division
            // changes nothing.
            if (t.type == GX_TG_MTX3x4)
                s += "    vTex" + gi + " = vec3(dot(uTexMtx[" + std::to_string(3 * g) + "], " + src +
                     "), dot(uTexMtx[" + std::to_string(3 * g + 1) + "], " + src + "), dot(uTexMtx[" +
                     std::to_string(3 * g + 2) + "], " + src + "));\n";
            else
                s += "    vTex" + gi + " = vec3(dot(uTexMtx[" + std::to_string(3 * g) + "], " + src +
                     "), dot(uTexMtx[" + std::to_string(3 * g + 1) + "], " + src + "), 1.0);\n";
            // Normalised, then through the post-transform matrix, as the
            // processor's second stage of coordinate generation does.
            if (t.normalise)
                s +=
                    "    vTex" + gi + " = length(vTex" + gi + ") > 0.0 ? normalize(vTex" + gi + ") : vTex" + gi + ";\n";
            // Works on all three components that the first step and the normalising left behind.
            // An identity is left out of the text altogether, which spares three products a
            // vertex.
            if (t.post != GX_PTIDENTITY)
            {
                std::string p = "vec4(vTex" + gi + ", 1.0)";
                s += "    vTex" + gi + " = vec3(dot(uPostMtx[" + std::to_string(3 * g) + "], " + p +
                     "), dot(uPostMtx[" + std::to_string(3 * g + 1) + "], " + p + "), dot(uPostMtx[" +
                     std::to_string(3 * g + 2) + "], " + p + "));\n";
            }
        }
        // Stages may name a set past the count, and an output that is never written has no defined
        // value. Such sets read the corner 0, 0 with a divisor of one.
        for (std::uint32_t g = texGenCount; g < kMaxTexGens; ++g)
            s += "    vTex" + std::to_string(g) + " = vec3(0.0, 0.0, 1.0);\n";
        s += "}\n";
        return s;
    }

    // Whether a lit channel reads the transformed normal: only then does a
    // vertex need it.
    bool LitByNormal() const
    {
        for (int pair = 0; pair < static_cast<int>(std::min<std::uint32_t>(channelCount, 2)); ++pair)
            for (int part = 0; part < 2; ++part)
            {
                const ChannelCtrl& c = channels[pair + 2 * part];
                // Three things are needed together: the channel is lit, at least one light is in
                // its mask, and its diffuse function depends on the angle. Channels past the count
                // do not ask for a normal, since VertexShader writes no code for them.
                if (c.enable && c.lights != 0 && c.diffuse != GX_DF_NONE)
                    return true;
            }
        return false;
    }

    // Writes the combiner stages out as straight code, one block a stage, followed by the alpha
    // test, the fog and the output. Numbers that change from draw to draw, such as constants,
    // reference values and fog colour, stay uniforms so that they do not multiply the programs.
    std::string FragmentShader() const
    {
        std::string s = R"(#version 330 core
in vec4 vColour0;
in vec4 vColour1;
in float vEyeZ;
in vec3 vTex0;
in vec3 vTex1;
in vec3 vTex2;
in vec3 vTex3;
in vec3 vTex4;
in vec3 vTex5;
in vec3 vTex6;
in vec3 vTex7;
uniform vec2 uFogRange;
uniform vec3 uFogColour;
uniform sampler2D uMap[8];
uniform vec4 uReg[4];
uniform vec4 uK[4];
uniform float uAlphaRef[2];
uniform vec2 uMapSize[8];
uniform vec3 uIndMtx[6];
uniform float uDstAlpha;
)";
        // Two outputs at one location with different indices feed the two colour inputs of a
        // single blend. They are declared only when ApplyState will use the second one; both sides
        // ask ConstantAlpha, so they agree.
        s += ConstantAlpha() ? "layout(location = 0, index = 0) out vec4 oColour;\n"
                               "layout(location = 0, index = 1) out vec4 oSecond;\n"
                             : "out vec4 oColour;\n";
        // Every pixel starts from the register values that the commands set, and the stages then
        // overwrite its own copies. `tex`, `ras` and `konst` are set anew by each stage before
        // they are read.
        s += R"(void main()
{
    vec4 prev = uReg[0];
    vec4 r0 = uReg[1];
    vec4 r1 = uReg[2];
    vec4 r2 = uReg[3];
    vec4 tex;
    vec4 ras;
    vec4 konst;
)";
        for (std::uint32_t i = 0; i < stageCount && i < kMaxStages; ++i)
        {
            const TevStage& t = stages[i];
            // A stage is warped only when its matrix is one of the three loadable ones, its
            // indirect stage is within the count, and that stage has a real map and coordinate
            // set. If one of these fails, the stage samples its own map plainly.
            const bool warped = t.indMatrix >= GX_ITM_0 && t.indMatrix <= GX_ITM_2 && t.indStage < indCount &&
                                t.indStage < 4 && indStages[t.indStage].map < 8 && indStages[t.indStage].coord < 8;
            if (t.map < 8 && t.coord < 8 && warped)
            {
                // The indirect texel's alpha, blue and green through the
                // matrix give an offset in texels of the stage's map.
                const IndStage& ind = indStages[t.indStage];
                std::string ic = "vTex" + std::to_string(ind.coord);
                std::string m = std::to_string(t.map);
                // Each indirect matrix fills two rows of uIndMtx. The first matrix has rows 0 and
                // 1, the second 2 and 3, the third 4 and 5.
                std::string row = std::to_string(2 * (t.indMatrix - GX_ITM_0));
                std::string row1 = std::to_string(2 * (t.indMatrix - GX_ITM_0) + 1);
                // The coordinate is projected first and then divided by the stage's scale. A scale
                // field of 2 gives 1 << 2 = 4, so the indirect texture is stretched to four times
                // its size over the surface.
                s += "    { vec4 it = texture(uMap[" + std::to_string(ind.map) + "], " + ic + ".xy / (" + ic +
                     ".z != 0.0 ? " + ic + ".z : 1.0) / vec2(" + std::to_string(1u << (ind.scaleS & 3)) + ".0, " +
                     std::to_string(1u << (ind.scaleT & 3)) + ".0));\n";
                // Texel channels come as 0 to 1 and are brought back to bytes. Signed offsets are
                // centred on 128: a byte of 192 moves by 64 and a byte of 128 not at all.
                s += std::string("      vec3 stu = vec3(it.a, it.b, it.g) * 255.0") + (t.indSigned ? " - 128.0" : "") +
                     ";\n";
                s += "      vec2 off = vec2(dot(uIndMtx[" + row + "], stu), dot(uIndMtx[" + row1 + "], stu));\n";
                std::string tc = "vTex" + std::to_string(t.coord);
                if (t.indReplace)
                    s += "      vec2 at = off;\n";
                else
                    s += "      vec2 at = " + tc + ".xy / (" + tc + ".z != 0.0 ? " + tc + ".z : 1.0) * uMapSize[" + m +
                         "] + off;\n";
                // The sum was made in texels, because the offset is in texels; dividing by the
                // map's size turns it back into the 0 to 1 range that `texture` takes.
                s += "      tex = texture(uMap[" + m + "], at / uMapSize[" + m + "])" +
                     Swizzle(swapTables[t.texSwap & 3]) + "; }\n";
            }
            else if (t.map < 8 && t.coord < 8)
            {
                // The third component divides the other two for projected textures. A zero divisor
                // is replaced by one, so the coordinate is then used as it is.
                std::string tc = "vTex" + std::to_string(t.coord);
                s += "    tex = texture(uMap[" + std::to_string(t.map) + "], " + tc + ".xy / (" + tc + ".z != 0.0 ? " +
                     tc + ".z : 1.0))" + Swizzle(swapTables[t.texSwap & 3]) + ";\n";
            }
            else
                s += "    tex = vec4(1.0);\n";
            // Colour, alpha and combined channel numbers of a pair all read the same varying,
            // since the vertex shader stores both parts in it. A stage with another channel number
            // reads zero. The swizzle is applied to that zero too.
            s += std::string("    ras = ") +
                 (t.channel == GX_COLOR0A0 || t.channel == GX_COLOR0 || t.channel == GX_ALPHA0   ? "vColour0"
                  : t.channel == GX_COLOR1A1 || t.channel == GX_COLOR1 || t.channel == GX_ALPHA1 ? "vColour1"
                                                                                                 : "vec4(0.0)") +
                 Swizzle(swapTables[t.rasSwap & 3]) + ";\n";
            // Colour and alpha of the constant are chosen separately, so they can come from
            // different constants or from a fraction and a constant.
            s += "    konst = vec4(" + KonstColour(t.kcsel) + ", " + KonstAlpha(t.kasel) + ");\n";
            std::string colour = TevCombine(ColourArg(t.colourIn[0]), ColourArg(t.colourIn[1]),
                                            ColourArg(t.colourIn[2]), ColourArg(t.colourIn[3]), t.colourOp, true);
            std::string alpha = TevCombine(AlphaArg(t.alphaIn[0]), AlphaArg(t.alphaIn[1]), AlphaArg(t.alphaIn[2]),
                                           AlphaArg(t.alphaIn[3]), t.alphaOp, false);
            // Both results are worked out before either is stored. A colour argument may read the
            // alpha of a register that this same stage overwrites, and it must see the value from
            // before the stage. The two halves may go to different registers.
            s += "    { vec3 c = " + colour + "; float a = " + alpha + "; " + RegisterName(t.colourOp.out) +
                 ".rgb = c; " + RegisterName(t.alphaOp.out) + ".a = a; }\n";
        }
        // The alpha is scaled to bytes because the reference values are uploaded as 0 to 255. A
        // reference of 128 with "greater" lets an alpha of 0.6 through, as 0.6 * 255 = 153.
        std::string test0 = std::string("(prev.a * 255.0 ") + CompareGlsl(alphaComp[0]) + " uAlphaRef[0])";
        std::string test1 = std::string("(prev.a * 255.0 ") + CompareGlsl(alphaComp[1]) + " uAlphaRef[1])";
        if (alphaComp[0] == GX_ALWAYS || alphaComp[0] == GX_NEVER)
            test0 = alphaComp[0] == GX_ALWAYS ? "true" : "false";
        if (alphaComp[1] == GX_ALWAYS || alphaComp[1] == GX_NEVER)
            test1 = alphaComp[1] == GX_ALWAYS ? "true" : "false";
        // The third and fourth ways to join the tests are exclusive or and its opposite, which for
        // two truth values are plain inequality and equality. The joined test decides whether the
        // pixel is drawn at all, and a discarded pixel writes no depth either.
        static constexpr const char* kOps[] = {" && ", " || ", " != ", " == "};
        s += "    if (!(" + test0 + kOps[alphaOp & 3] + test1 + ")) discard;\n";
        s += "    prev = clamp(prev, 0.0, 1.0);\n";
        // The fog blends the colour towards its own by the eye distance:
        // linearly from start to end, or by the exponential curves.
        const char* fog = fogType == GX_FOG_LIN       ? "f"
                          : fogType == GX_FOG_EXP     ? "1.0 - exp2(-8.0 * f)"
                          : fogType == GX_FOG_EXP2    ? "1.0 - exp2(-8.0 * f * f)"
                          : fogType == GX_FOG_REVEXP  ? "exp2(-8.0 * (1.0 - f))"
                          : fogType == GX_FOG_REVEXP2 ? "exp2(-8.0 * (1.0 - f) * (1.0 - f))"
                                                      : nullptr;
        if (fog)
        {
            // `f` is how far the pixel lies between start and end. With a start of 100 and an end
            // of 300, a distance of 150 gives 0.25: linear fog then mixes in 0.25 of its colour,
            // the first exponential curve 1 - 2^-2 = 0.75. Equal distances give no fog instead of
            // a division by zero.
            s += "    { float f = uFogRange.y != uFogRange.x ? clamp((vEyeZ - uFogRange.x) / (uFogRange.y - "
                 "uFogRange.x), 0.0, 1.0) : 0.0;\n";
            // Fog changes the colour alone. The alpha keeps the combiners' value, which blending
            // still needs.
            s += std::string("      prev.rgb = mix(prev.rgb, uFogColour, clamp(") + fog + ", 0.0, 1.0)); }\n";
        }
        // The first output carries the constant that ends up in the frame buffer's alpha. The
        // second carries the pixel with its own alpha, which SecondSource makes the blend factors
        // read.
        if (ConstantAlpha())
            s += "    oSecond = prev;\n    oColour = vec4(prev.rgb, uDstAlpha);\n}\n";
        else
            s += "    oColour = prev;\n}\n";
        return s;
    }

    // A failure is told on the error output together with the full source, as that text exists
    // nowhere else. The shader's name is returned either way, so the caller attaches and deletes
    // it as usual.
    static GLuint Compile(GLenum type, const std::string& source)
    {
        GLuint shader = glCreateShader(type);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok)
        {
            char log[2048];
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            std::fprintf(stderr, "gx: shader does not compile: %s\n%s\n", log, source.c_str());
        }
        return shader;
    }

    GLuint Program()
    {
        // Only a state command changes what the shaders are made of; until
        // one comes, the program of the last draw stands without making its
        // sources again.
        if (!programDirty && lastProgram != 0)
            return lastProgram;
        programDirty = false;
        lastProgram = MakeProgram();
        return lastProgram;
    }

    // Makes both sources and looks their joined text up before compiling anything. Building the
    // text is the cost of each dirty state; compiling and linking happen, and are counted and
    // timed, only for a text not met before.
    GLuint MakeProgram()
    {
        std::string vs = VertexShader();
        std::string fs = FragmentShader();
        std::string key = vs + fs;
        auto found = programs.find(key);
        if (found != programs.end())
            return found->second;
        ++figures.programs;
        OSHostFrameFirstUse(OSFrameFirstUse::kProgram);
        Timed timed(figures.programSeconds);
        GLuint program = glCreateProgram();
        GLuint v = Compile(GL_VERTEX_SHADER, vs);
        GLuint f = Compile(GL_FRAGMENT_SHADER, fs);
        glAttachShader(program, v);
        glAttachShader(program, f);
        glLinkProgram(program);
        // A shader attached to a program is only marked by this call and goes away with the
        // program.
        glDeleteShader(v);
        glDeleteShader(f);
        programs.emplace(key, program);
        return program;
    }

    // --- Textures --------------------------------------------------------

    GLuint Texture(const MapTexture& map)
    {
        // The palette takes part in the key only for an indexed format. A direct texture would
        // otherwise be converted again whenever the palette its map happens to name is replaced.
        const Tlut& tlut = tluts[map.tlut & 15];
        const void* palette = map.indexed ? tlut.palette : nullptr;
        if (const CachedTexture* cached = textures.Find(map.image, map.size, palette))
            return cached->name;
        ++figures.textures;
        OSHostFrameFirstUse(OSFrameFirstUse::kTexture);
        Timed timed(figures.textureSeconds);
        std::vector<std::uint8_t> rgba;
        // A picture that cannot be decoded becomes opaque white of the same size, at least one
        // texel each way, so that the draw still has a complete texture. It is cached like any
        // other and so is not tried again at every draw.
        if (map.image == nullptr ||
            !GXTexture::DecodeRGBA(map.format, static_cast<const std::uint8_t*>(map.image), map.width, map.height,
                                   static_cast<const std::uint8_t*>(palette), tlut.format, tlut.entries, rgba))
            rgba.assign(static_cast<std::size_t>(std::max(1u, map.width)) * std::max(1u, map.height) * 4, 255);
        CachedTexture cached;
        cached.image = map.image;
        cached.size = map.size;
        cached.palette = palette;
        glGenTextures(1, &cached.name);
        // Binds on whichever texture unit is active. ApplyState selects the unit before it asks
        // for the texture, so the new one lands where it belongs.
        glBindTexture(GL_TEXTURE_2D, cached.name);
        // Only the base level is uploaded. OpenGL's own default for shrinking wants mipmaps and
        // would treat such a texture as incomplete; ApplyState sets a filter without mipmaps
        // before it draws.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(std::max(1u, map.width)),
                     static_cast<GLsizei>(std::max(1u, map.height)), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        textures.Add(cached);
        return cached.name;
    }

    void DropTextures(const void* start, std::uint32_t bytes) { textures.Drop(start, bytes); }

    // --- Vertices --------------------------------------------------------

    // Reads one attribute value from an array element into floats.
    void ReadArray(std::uint32_t attr, const GXAttrFormat& f, std::uint32_t index, float* out) const
    {
        // An attribute without an array leaves `out` as it is, and the vertex then keeps the
        // default that DefaultVertex put there.
        const auto* base = static_cast<const std::uint8_t*>(vertex.arrayBase[attr]);
        if (base == nullptr)
            return;
        // The stride comes from the command state and may be larger than the value, for arrays of
        // whole structures. Index 5 with a stride of 12 reads from byte 60.
        const std::uint8_t* at = base + static_cast<std::size_t>(index) * vertex.arrayStride[attr];
        ReadDirect(attr, f, at, out);
    }

    // Reads one value of an attribute from memory into as many floats as it has components.
    // Components that the format lacks stay as the caller prepared them, such as the z of a
    // position with two coordinates. Colours are the exception: all four channels are always
    // written.
    static void ReadDirect(std::uint32_t attr, const GXAttrFormat& f, const std::uint8_t* at, float* out)
    {
        if (attr == GX_VA_CLR0 || attr == GX_VA_CLR1)
        {
            if (f.type == GX_RGB565)
            {
                std::uint16_t v = 0;
                std::memcpy(&v, at, 2);
                std::uint8_t rgba[4];
                GXTexture::DecodeRGB565(v, rgba);
                for (int i = 0; i < 4; ++i)
                    out[i] = rgba[i] / 255.0f;
                return;
            }
            // A colour of three bytes gets an alpha of one. The test on `i` also keeps the fourth
            // byte from being read, as it already belongs to the next value.
            int n = f.type == GX_RGB8 ? 3 : 4;
            for (int i = 0; i < 4; ++i)
                out[i] = i < n ? at[i] / 255.0f : 1.0f;
            return;
        }
        int components = attr == GX_VA_POS   ? (f.count == GX_POS_XY ? 2 : 3)
                         : attr == GX_VA_NRM ? 3
                                             : (f.count == GX_TEX_S ? 1 : 2);
        // Normals in whole numbers have a fixed scale: a byte of 64 or a 16-bit value of 16384 is
        // 1.0. Other whole numbers are divided by a power of two from the format: with 8 fraction
        // bits, 384 is 1.5. The mask keeps the shift below the width of the type.
        float scale = attr == GX_VA_NRM && (f.type == GX_S8)  ? 1.0f / 64.0f
                      : attr == GX_VA_NRM && f.type == GX_S16 ? 1.0f / 16384.0f
                                                              : 1.0f / static_cast<float>(1u << (f.frac & 31));
        for (int i = 0; i < components; ++i)
        {
            switch (f.type)
            {
            case GX_U8:
                out[i] = at[i] * scale;
                break;
            case GX_S8:
                out[i] = static_cast<std::int8_t>(at[i]) * scale;
                break;
            case GX_U16:
            {
                // Copied byte by byte because a value inside a vertex array need not lie on an
                // even address.
                std::uint16_t v;
                std::memcpy(&v, at + 2 * i, 2);
                out[i] = v * scale;
                break;
            }
            case GX_S16:
            {
                std::int16_t v;
                std::memcpy(&v, at + 2 * i, 2);
                out[i] = v * scale;
                break;
            }
            // Floats are copied as they are; the scale does not apply to them.
            default:
                std::memcpy(&out[i], at + 4 * i, 4);
                break;
            }
        }
    }

    // Where an attribute begins in the whole vertex, or -1 for one the shaders do not take. Such
    // attributes still occupy room in the data, so readers must step over them and not simply
    // ignore them. The third coordinate pair, for example, gives 14 + 2 * 2 = 18.
    static int Slot(std::uint32_t attr)
    {
        switch (attr)
        {
        case GX_VA_PNMTXIDX:
            return kMatrixIndexSlot;
        case GX_VA_POS:
            return 0;
        case GX_VA_NRM:
            return 3;
        case GX_VA_CLR0:
            return 6;
        case GX_VA_CLR1:
            return 10;
        default:
            return attr >= GX_VA_TEX0 && attr <= GX_VA_TEX7 ? 14 + 2 * static_cast<int>(attr - GX_VA_TEX0) : -1;
        }
    }

    // What a vertex has when its description says nothing: the origin, a normal along z, white
    // opaque colours, coordinates of zero and no matrix of its own. BindGroups uses the same
    // values as constants, so a group reads the same whether it is packed or not.
    static void DefaultVertex(float* v)
    {
        std::fill(v, v + kFloatsPerVertex, 0.0f);
        v[5] = 1.0f;
        for (int i = 6; i < 14; ++i)
            v[i] = 1.0f;
        v[kMatrixIndexSlot] = -1.0f;
    }

    // How one attribute of an immediate vertex is read.
    struct Field
    {
        std::uint32_t attr;
        int slot; // -1: read and dropped
        int count;
        // Applies to values written directly. An indexed value is scaled where ReadArray reads it.
        float scale;
        bool direct;
    };

    // Vertices whose every attribute is written directly go from the
    // written values straight into their packed places: each packed vertex
    // starts as the packed defaults and each field lands where its group
    // sits. The values and their order are those of the general path below.
    bool DirectVertices(const Field* fields, int fieldCount, const float* defaults, const std::vector<float>& d,
                        std::uint32_t count, std::vector<float>& out) const
    {
        // One copy from the written values of a vertex to its packed place. A position of three
        // floats followed by a colour of four gives the moves 0 to 0 with three values and 3 to 3
        // with four values times 1/255, and a vertex takes seven values of the input.
        struct Move
        {
            int from;
            int to;
            int count;
            float scale;
        };
        Move moves[GX_VA_MAX_ATTR];
        int moveCount = 0;
        int perVertex = 0;
        for (int i = 0; i < fieldCount; ++i)
        {
            const Field& field = fields[i];
            // One indexed attribute sends the whole batch down the general path. Every return of
            // false comes before `out` is touched, so the caller can start over from the same
            // place.
            if (!field.direct)
                return false;
            if (field.slot >= 0)
            {
                // The group must be part of the current packing, as its offset is meaningless
                // otherwise. A field with more values than its group would write into the next
                // group, so that case is left to the general path too.
                int group = -1;
                for (int g = 0; g < kGroups; ++g)
                    if (kGroupOffset[g] == field.slot && (packing.mask & (1u << g)))
                        group = g;
                if (group < 0 || field.count > kGroupSize[group])
                    return false;
                moves[moveCount++] = Move{perVertex, packing.offset[group], field.count, field.scale};
            }
            // Counted for dropped fields as well, since their values lie between the others in the
            // input.
            perVertex += field.count;
        }
        // A description without attributes would divide by zero below.
        if (perVertex == 0)
            return false;
        const auto stride = static_cast<std::size_t>(packing.stride);
        float packedDefaults[kFloatsPerVertex];
        PackVertex(defaults, packing, packedDefaults);
        // A begin whose data ends early keeps only its whole vertices.
        const std::size_t whole = std::min<std::size_t>(count, d.size() / static_cast<std::size_t>(perVertex));
        const std::size_t start = out.size();
        out.resize(start + whole * stride);
        float* o = out.data() + start;
        const float* in = d.data();
        for (std::size_t v = 0; v < whole; ++v, o += stride, in += perVertex)
        {
            // Laying down the defaults first fills the parts that no field writes, such as the z
            // of a two-coordinate position. The moves then overwrite the rest.
            std::memcpy(o, packedDefaults, stride * sizeof(float));
            for (int m = 0; m < moveCount; ++m)
            {
                const Move& move = moves[m];
                for (int k = 0; k < move.count; ++k)
                    o[move.to + k] = in[move.from + k] * move.scale;
            }
        }
        return true;
    }

    // Immediate vertices: the values in write order. How each attribute is
    // read is worked out once a begin, not once a vertex: a batch of
    // particles writes thousands of vertices of one layout.
    void ImmediateVertices(const GXCommand& begin, std::vector<float>& out) const
    {
        Field fields[GX_VA_MAX_ATTR];
        int fieldCount = 0;
        // There are eight vertex formats, so the mask keeps the number inside the table.
        std::uint32_t format = static_cast<std::uint32_t>(begin.U("format")) & 7;
        std::uint32_t count = static_cast<std::uint32_t>(begin.U("vertices"));
        for (std::uint32_t attr = 0; attr < GX_VA_MAX_ATTR; ++attr)
        {
            GXAttrType type = vertex.layout.type[attr];
            if (type == GX_NONE)
                continue;
            const GXAttrFormat& f = vertex.layout.format[format][attr];
            Field& field = fields[fieldCount++];
            field.attr = attr;
            field.slot = Slot(attr);
            field.direct = type == GX_DIRECT;
            // How many floats of the command's data the field takes. An index counts as one value
            // however many components it leads to, and so does a matrix index. Both paths step
            // through the data by these counts, so a wrong count shifts everything after it.
            field.count = !field.direct                              ? 1
                          : attr < GX_VA_POS                         ? 1
                          : attr == GX_VA_POS                        ? (f.count == GX_POS_XY ? 2 : 3)
                          : attr == GX_VA_NRM                        ? 3
                          : attr == GX_VA_CLR0 || attr == GX_VA_CLR1 ? 4
                                                                     : (f.count == GX_TEX_S ? 1 : 2);
            // Colours are written as 0 to 255 and matrix indices are left as they are. The
            // remaining cases follow ReadDirect, so that a value gives the same result whether it
            // is written directly or read from an array.
            field.scale = attr < GX_VA_POS                           ? 1.0f
                          : attr == GX_VA_CLR0 || attr == GX_VA_CLR1 ? 1.0f / 255.0f
                          : attr == GX_VA_NRM && f.type == GX_S8     ? 1.0f / 64.0f
                          : f.type != GX_F32                         ? 1.0f / static_cast<float>(1u << (f.frac & 31))
                                                                     : 1.0f;
        }
        float defaults[kFloatsPerVertex];
        DefaultVertex(defaults);
        const std::vector<float>& d = begin.data;
        std::size_t at = 0;
        const auto stride = static_cast<std::size_t>(packing.stride);
        std::size_t start = out.size();
        // Tried first because it does no work for each attribute of each vertex beyond the copy.
        // When it declines, `out` still ends at `start` and the general path fills the room
        // itself.
        if (DirectVertices(fields, fieldCount, defaults, d, count, out))
            return;
        out.resize(start + std::size_t{count} * stride);
        std::uint32_t done = 0;
        for (; done < count; ++done)
        {
            float vert[kFloatsPerVertex];
            std::memcpy(vert, defaults, sizeof defaults);
            bool whole = true;
            for (int i = 0; i < fieldCount && whole; ++i)
            {
                const Field& field = fields[i];
                // Checked field by field before anything is read, so data that ends in the middle
                // of a vertex is not read past its end. The incomplete vertex is then left out.
                if (at + static_cast<std::size_t>(field.count) > d.size())
                {
                    whole = false;
                    break;
                }
                if (!field.direct)
                {
                    // The written value is the element number, carried as a float like all values
                    // of the command. A dropped attribute is not looked up, but its value is still
                    // stepped over below.
                    if (field.slot >= 0)
                        ReadArray(field.attr, vertex.layout.format[format][field.attr],
                                  static_cast<std::uint32_t>(d[at]), vert + field.slot);
                }
                else if (field.slot >= 0)
                    for (int k = 0; k < field.count; ++k)
                        vert[field.slot + k] = d[at + static_cast<std::size_t>(k)] * field.scale;
                at += static_cast<std::size_t>(field.count);
            }
            if (!whole)
                break;
            PackVertex(vert, packing, out.data() + start + std::size_t{done} * stride);
        }
        // A begin whose data ends early keeps only its whole vertices.
        out.resize(start + std::size_t{done} * stride);
    }

    // The counterpart of ImmediateVertices for a recorded list, whose vertices are packed bytes
    // and not floats. `draw` must come from GXParseList run on this list with the same layout,
    // since its offset and vertex size are used here without a check against the list's length.
    void ListVertices(const std::uint8_t* list, const GXListDraw& draw, std::vector<float>& out) const
    {
        for (std::uint32_t v = 0; v < draw.vertices; ++v)
        {
            float vert[kFloatsPerVertex];
            DefaultVertex(vert);
            // Each vertex is found from the start of the draw and not from the end of the one
            // before, so steps inside one vertex cannot carry over into the next.
            const std::uint8_t* field = list + draw.offset + kGXListDrawHeader + std::size_t{v} * draw.vertexSize;
            for (std::uint32_t attr = 0; attr < GX_VA_MAX_ATTR; ++attr)
            {
                std::uint32_t size = vertex.layout.AttrSize(draw.format, attr);
                int slot = Slot(attr);
                const GXAttrFormat& f = vertex.layout.format[draw.format][attr];
                if (slot >= 0)
                {
                    // An index of two bytes has its high byte first: the bytes 1 and 2 give 1 << 8
                    // | 2 = 258. A matrix index stored directly is a single byte and is taken
                    // without scaling.
                    if (vertex.layout.type[attr] == GX_INDEX8)
                        ReadArray(attr, f, field[0], vert + slot);
                    else if (vertex.layout.type[attr] == GX_INDEX16)
                        ReadArray(attr, f, static_cast<std::uint32_t>(field[0] << 8 | field[1]), vert + slot);
                    else if (vertex.layout.type[attr] == GX_DIRECT && attr < GX_VA_POS)
                        vert[slot] = field[0];
                    else if (vertex.layout.type[attr] == GX_DIRECT)
                        ReadDirect(attr, f, field, vert + slot); // list values in host order too
                }
                // Moves on for every attribute, including those without a slot, by the size the
                // layout gives it.
                field += size;
            }
            std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(packing.stride));
            PackVertex(vert, packing, out.data() + at);
        }
    }

    // --- Drawing ---------------------------------------------------------

    // The uniforms every program declares, looked up once a program: a
    // name's lookup costs more than the upload of a small value.
    enum Uniform
    {
        // These values index kUniformNames and Uniforms::at, so the list and the names must stay
        // in the same order. kUniforms comes last and is their count.
        kPos,
        kNrm,
        kCurrentMtx,
        kProj,
        kTexMtx,
        kPostMtx,
        kAmb,
        kMat,
        kLightColour,
        kLightPos,
        kLightDir,
        kLightA,
        kLightK,
        kReg,
        kK,
        kAlphaRef,
        kFogRange,
        kFogColour,
        kMap,
        kMapSize,
        kIndMtx,
        kDstAlpha,
        kUniforms
    };
    static constexpr const char* kUniformNames[kUniforms] = {
        "uPos",         "uNrm",       "uCurrentMtx", "uProj",    "uTexMtx", "uPostMtx", "uAmb", "uMat",
        "uLightColour", "uLightPos",  "uLightDir",   "uLightA",  "uLightK", "uReg",     "uK",   "uAlphaRef",
        "uFogRange",    "uFogColour", "uMap",        "uMapSize", "uIndMtx", "uDstAlpha"};
    struct Uniforms
    {
        GLint at[kUniforms] = {};
    };
    // Keyed by the program's OpenGL name. Entries stay valid because programs are not deleted
    // while the context is in use, so a name is not given to another program.
    std::unordered_map<GLuint, Uniforms> uniforms;

    const Uniforms& UniformsOf(GLuint program)
    {
        auto found = uniforms.find(program);
        if (found != uniforms.end())
            return found->second;
        Uniforms looked;
        // A uniform the linker dropped has the location -1, and OpenGL ignores uploads to that
        // location. ApplyState can therefore set every uniform without asking which ones the
        // program kept.
        for (int i = 0; i < kUniforms; ++i)
            looked.at[i] = glGetUniformLocation(program, kUniformNames[i]);
        return uniforms.emplace(program, looked).first->second;
    }

    // Sets the complete state before every draw and trusts nothing that was set earlier: clears,
    // pokes and copies change the scissor, the masks and the clear values behind its back. It does
    // not bind vertex buffers, which the caller does afterwards.
    void ApplyState(GLuint program)
    {
        // Has to come before the uniforms, because those calls write into the program in use.
        glUseProgram(program);
        const Uniforms& u = UniformsOf(program);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        auto H = static_cast<float>(height);
        // OpenGL counts rows from the bottom, the processor from the top. In a buffer of 480 rows,
        // a viewport at top 100 with height 200 begins at 480 - 100 - 200 = 180.
        glViewport(static_cast<GLint>(viewport[0]), static_cast<GLint>(H - viewport[1] - viewport[3]),
                   static_cast<GLsizei>(viewport[2]), static_cast<GLsizei>(viewport[3]));
        glDepthRange(viewport[4], viewport[5]);
        glEnable(GL_SCISSOR_TEST);
        // The offset is taken away from the left edge but added to the bottom edge, because the
        // vertical direction is turned round. With 480 rows, a top of 40, a height of 400 and an
        // offset of 16, the lower edge is 480 - 440 + 16 = 56.
        glScissor(static_cast<GLint>(scissor[0]) - scissorOffset[0],
                  static_cast<GLint>(height) - static_cast<GLint>(scissor[1] + scissor[3]) + scissorOffset[1],
                  static_cast<GLsizei>(scissor[2]), static_cast<GLsizei>(scissor[3]));
        if (cull == GX_CULL_NONE)
            glDisable(GL_CULL_FACE);
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(cull == GX_CULL_FRONT ? GL_FRONT : cull == GX_CULL_BACK ? GL_BACK : GL_FRONT_AND_BACK);
        }
        // The processor's front faces wind clockwise on its top-down screen,
        // which is anticlockwise on this bottom-up one.
        glFrontFace(GL_CCW);
        // With the depth test off OpenGL writes no depth either, so the update flag matters only
        // in the first branch.
        if (zCompare)
        {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(Compare(zFunction));
            glDepthMask(zUpdate ? GL_TRUE : GL_FALSE);
        }
        else
            glDisable(GL_DEPTH_TEST);
        // Destination alpha puts a constant in the frame buffer's alpha
        // while the colour still blends by the pixel's own alpha: the shader
        // gives the constant as its alpha and the pixel as a second colour,
        // which the colour's factors read instead.
        const bool blend = blendMode == GX_BM_BLEND || blendMode == GX_BM_SUBTRACT;
        if (blend)
        {
            glEnable(GL_BLEND);
            GLenum equation = GL_FUNC_ADD;
            GLenum src = GL_ONE, dst = GL_ONE;
            // Subtracting takes the pixel away from the frame buffer, both with a factor of one;
            // the factors of the command count only for ordinary blending.
            if (blendMode == GX_BM_BLEND)
            {
                src = BlendFactor(blendSrc, true);
                dst = BlendFactor(blendDst, false);
            }
            else
                equation = GL_FUNC_REVERSE_SUBTRACT;
            // The alpha has its own equation here: one times the constant plus nothing. The
            // constant so replaces the stored alpha whatever the colour's factors do. Without
            // blending the shader's first output already writes it.
            if (ConstantAlpha())
            {
                glBlendEquationSeparate(equation, GL_FUNC_ADD);
                glBlendFuncSeparate(SecondSource(src), SecondSource(dst), GL_ONE, GL_ZERO);
            }
            else
            {
                glBlendEquation(equation);
                glBlendFunc(src, dst);
            }
        }
        else
            glDisable(GL_BLEND);
        // OpenGL ignores blending while a logic operation is on, so it has to be switched off
        // again for every other mode.
        if (blendMode == GX_BM_LOGIC)
        {
            glEnable(GL_COLOR_LOGIC_OP);
            glLogicOp(LogicOp(blendLogic));
        }
        else
            glDisable(GL_COLOR_LOGIC_OP);
        glColorMask(colourUpdate, colourUpdate, colourUpdate, alphaUpdate);

        // The whole matrix memory: a vertex may name any matrix.
        glUniform4fv(u.at[kPos], 64, &posRows[0][0]);
        glUniform3fv(u.at[kNrm], 64, &nrmRows[0][0]);
        glUniform1i(u.at[kCurrentMtx], static_cast<GLint>(currentMtx));
        // The matrix is stored row by row, and the transpose flag turns it into OpenGL's column
        // order.
        glUniformMatrix4fv(u.at[kProj], 1, GL_TRUE, projection);
        float tex[24 * 4] = {};
        for (std::uint32_t g = 0; g < kMaxTexGens; ++g)
            for (int r = 0; r < 3; ++r)
            {
                std::uint32_t m = texGens[g].matrix;
                // An identity, or a matrix whose three rows would run past the end of texRows,
                // becomes a one on the diagonal. For set 1 and row 2 that is row 5 of the upload
                // and float 5 * 4 + 2 = 22.
                if (m == GX_IDENTITY || m + 2 >= 128)
                    tex[(3 * g + static_cast<std::uint32_t>(r)) * 4 + static_cast<std::uint32_t>(r)] = 1.0f;
                else
                    std::memcpy(&tex[(3 * g + static_cast<std::uint32_t>(r)) * 4],
                                texRows[m + static_cast<std::uint32_t>(r)], 16);
            }
        glUniform4fv(u.at[kTexMtx], 24, tex);
        float post[24 * 4] = {};
        for (std::uint32_t g = 0; g < kMaxTexGens; ++g)
            for (int r = 0; r < 3; ++r)
            {
                std::uint32_t m = texGens[g].post;
                // The post-transform matrices have to lie in their own part of texRows, so a row
                // number below that part also reads as the identity. The identity's own number is
                // asked for by name and does not depend on what the rows hold.
                if (m == GX_PTIDENTITY || m < GX_PTTEXMTX0 || m + 2 >= 128)
                    post[(3 * g + static_cast<std::uint32_t>(r)) * 4 + static_cast<std::uint32_t>(r)] = 1.0f;
                else
                    std::memcpy(&post[(3 * g + static_cast<std::uint32_t>(r)) * 4],
                                texRows[m + static_cast<std::uint32_t>(r)], 16);
            }
        glUniform4fv(u.at[kPostMtx], 24, post);
        glUniform4fv(u.at[kAmb], 2, &ambient[0][0]);
        glUniform4fv(u.at[kMat], 2, &material[0][0]);
        // The shader takes one array for each property, while the lights are kept one struct each,
        // so the fields are gathered here. Positions and directions must already be in eye space:
        // the shader compares them with the transformed vertex.
        float lc[32], lp[24], ld[24], la[24], lk[24];
        for (int i = 0; i < 8; ++i)
        {
            std::memcpy(lc + 4 * i, lights[i].colour, 16);
            std::memcpy(lp + 3 * i, lights[i].position, 12);
            std::memcpy(ld + 3 * i, lights[i].direction, 12);
            std::memcpy(la + 3 * i, lights[i].a, 12);
            std::memcpy(lk + 3 * i, lights[i].k, 12);
        }
        glUniform4fv(u.at[kLightColour], 8, lc);
        glUniform3fv(u.at[kLightPos], 8, lp);
        glUniform3fv(u.at[kLightDir], 8, ld);
        glUniform3fv(u.at[kLightA], 8, la);
        glUniform3fv(u.at[kLightK], 8, lk);
        glUniform4fv(u.at[kReg], 4, &registers[0][0]);
        glUniform4fv(u.at[kK], 4, &konst[0][0]);
        float refs[2] = {static_cast<float>(alphaRef[0]), static_cast<float>(alphaRef[1])};
        glUniform1fv(u.at[kAlphaRef], 2, refs);
        glUniform2fv(u.at[kFogRange], 1, fogRange);
        glUniform3fv(u.at[kFogColour], 1, fogColour);
        GLint units[8];
        for (GLint m = 0; m < 8; ++m)
        {
            units[m] = m;
            // Each map has a texture unit of its own with the same number. The unit must be
            // selected before a texture is made or bound, and before the parameters below are set.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(m));
            const MapTexture& map = maps[m];
            // An empty map unbinds whatever the last draw left on the unit.
            if (map.image == nullptr)
            {
                glBindTexture(GL_TEXTURE_2D, 0);
                continue;
            }
            // May convert and upload the texture on its first use. Wrapping and filters are set at
            // each draw, because they belong to the loaded map while OpenGL keeps them with the
            // texture, and one cached texture can be loaded again with other settings.
            glBindTexture(GL_TEXTURE_2D, Texture(map));
            auto wrap = [](std::uint32_t w) {
                return static_cast<GLint>(w == GX_REPEAT   ? GL_REPEAT
                                          : w == GX_MIRROR ? GL_MIRRORED_REPEAT
                                                           : GL_CLAMP_TO_EDGE);
            };
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(map.wrapS));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(map.wrapT));
            // The mipmap kinds are reduced to their filter within a level, as only the base level
            // exists.
            auto filter = [](std::uint32_t f) {
                return static_cast<GLint>(f == GX_NEAR || f == GX_NEAR_MIP_NEAR || f == GX_NEAR_MIP_LIN ? GL_NEAREST
                                                                                                        : GL_LINEAR);
            };
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter(map.minFilter));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter(map.magFilter));
        }
        glUniform1iv(u.at[kMap], 8, units);
        // A size of at least one, since the shader divides by it. An empty map has a width and
        // height of zero.
        float sizes[16];
        for (int m = 0; m < 8; ++m)
        {
            sizes[2 * m] = static_cast<float>(std::max(1u, maps[m].width));
            sizes[2 * m + 1] = static_cast<float>(std::max(1u, maps[m].height));
        }
        glUniform2fv(u.at[kMapSize], 8, sizes);
        // Two rows of three for each matrix: matrix 1, row 1, column 2 goes to (2 * 1 + 1) * 3 + 2
        // = 11. The power of two is multiplied in here, so an exponent of -2 makes each element a
        // quarter of its size.
        float ind[18];
        for (int m = 0; m < 3; ++m)
            for (int r = 0; r < 2; ++r)
                for (int k = 0; k < 3; ++k)
                    ind[(2 * m + r) * 3 + k] =
                        indMatrices[m].m[r][k] * std::ldexp(1.0f, static_cast<int>(indMatrices[m].exp));
        glUniform3fv(u.at[kIndMtx], 6, ind);
        // The same conversion to 0 to 1 that OpenGL turns round when it stores the value in eight
        // bits, so the byte of the command arrives unchanged.
        glUniform1f(u.at[kDstAlpha], static_cast<float>(dstAlphaValue) / 255.0f);
    }

    // Triangles of every kind are gathered, as indexed triangles, until a
    // command changes the state they are drawn with; a frame of small
    // batches (particles: one begin a 64 quads) then costs Mesa one draw
    // instead of one each, and a draw's fixed cost is most of llvmpipe's
    // time for small ones. The vertices were already read into floats, so
    // vertex-format and array commands need not end the batch.
    static bool Gathers(GXPrimitive primitive)
    {
        return primitive != GX_LINES && primitive != GX_LINESTRIP && primitive != GX_POINTS;
    }

    // Appends the triangles of `count` vertices already at the end of the
    // pending vertices, from `first` on, keeping each one's winding.
    void GatherTriangles(GXPrimitive primitive, std::uint32_t first, std::uint32_t count)
    {
        // Corners are given relative to the batch and shifted by `first`, since the index list
        // serves all batches gathered so far.
        auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            pendingIndices.push_back(first + a);
            pendingIndices.push_back(first + b);
            pendingIndices.push_back(first + c);
        };
        switch (primitive)
        {
        case GX_QUADS:
        {
            // Particles come as thousands of quads: their indices are
            // written in place.
            const std::size_t at = pendingIndices.size();
            // Four corners make two triangles, hence six indices. Ten vertices give 10 / 4 = 2
            // quads and 12 indices; the two vertices left over stay in the buffer without being
            // drawn.
            pendingIndices.resize(at + std::size_t{count / 4} * 6);
            std::uint32_t* w = pendingIndices.data() + at;
            // `q` already includes `first`, unlike the corner numbers in the other cases. The loop
            // runs once for each quad the resize made room for, so the two conditions have to
            // agree.
            for (std::uint32_t q = first; q + 4 <= first + count; q += 4)
            {
                *w++ = q;
                *w++ = q + 1;
                *w++ = q + 2;
                *w++ = q;
                *w++ = q + 2;
                *w++ = q + 3;
            }
            break;
        }
        // Four vertices give the triangles 0, 1, 2 and 2, 1, 3. Without the swap, culling would
        // remove every second triangle of a strip.
        case GX_TRIANGLESTRIP:
            // Every other triangle of a strip turns the other way round;
            // swapping its first two corners keeps all facing one way.
            for (std::uint32_t i = 0; i + 3 <= count; ++i)
                if (i % 2 == 0)
                    add(i, i + 1, i + 2);
                else
                    add(i + 1, i, i + 2);
            break;
        case GX_TRIANGLEFAN:
            // All triangles share the first vertex: five vertices give 0, 1, 2, then 0, 2, 3, then
            // 0, 3, 4. Fewer than three vertices give none.
            for (std::uint32_t i = 1; i + 2 <= count; ++i)
                add(0, i, i + 1);
            break;
        // Separate triangles. One or two vertices at the end that do not fill a triangle are left
        // undrawn.
        default:
            for (std::uint32_t i = 0; i + 3 <= count; i += 3)
                add(i, i + 1, i + 2);
            break;
        }
    }

    // Takes the vertices appended to `pendingVertices` since `firstFloat`:
    // gathered when they are triangles, drawn at once otherwise.
    bool ConstantAlpha() const { return dstAlphaEnable && blendMode != GX_BM_LOGIC; }

    // A blend factor that reads the source's alpha or colour, reading the
    // shader's second colour instead.
    static GLenum SecondSource(GLenum factor)
    {
        // Used only while a constant alpha is written, when the first output's alpha is that
        // constant. Factors that read the frame buffer, zero and one stay as they are.
        switch (factor)
        {
        case GL_SRC_ALPHA:
            return GL_SRC1_ALPHA;
        case GL_ONE_MINUS_SRC_ALPHA:
            return GL_ONE_MINUS_SRC1_ALPHA;
        case GL_SRC_COLOR:
            return GL_SRC1_COLOR;
        case GL_ONE_MINUS_SRC_COLOR:
            return GL_ONE_MINUS_SRC1_COLOR;
        default:
            return factor;
        }
    }

    // `firstFloat` is where the new vertices begin, noted before they were read. It divides evenly
    // by the stride because StartVertices empties the buffer before the packing changes, so all
    // vertices in it have one size.
    void Draw(GXPrimitive primitive, std::size_t firstFloat)
    {
        const auto stride = static_cast<std::size_t>(packing.stride);
        auto first = static_cast<std::uint32_t>(firstFloat / stride);
        auto count = static_cast<std::uint32_t>((pendingVertices.size() - firstFloat) / stride);
        if (Gathers(primitive))
        {
            GatherTriangles(primitive, first, count);
            return;
        }
        // Lines and points keep their own draw, after what was gathered.
        std::vector<float> own(pendingVertices.begin() + static_cast<std::ptrdiff_t>(firstFloat),
                               pendingVertices.end());
        // The new vertices are moved out of the shared buffer first, so that the flush draws only
        // what came before them. Drawing the gathered triangles first keeps the order of the
        // commands, on which blending and depth depend.
        pendingVertices.resize(firstFloat);
        FlushTriangles();
        // Comes after the flush, so an empty batch of lines still ends the triangles gathered
        // before it.
        if (count == 0)
            return;
        GLenum mode = primitive == GX_LINES ? GL_LINES : primitive == GX_LINESTRIP ? GL_LINE_STRIP : GL_POINTS;
        GLuint program = Program();
        ApplyState(program);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        Upload(GL_ARRAY_BUFFER, vboBytes, own.data(), own.size() * sizeof(float));
        BindGroups();
        ++figures.draws;
        Timed timed(figures.drawSeconds);
        glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    }

    // The groups the vertices carry come from the bound buffer; the others
    // are the constants a vertex without them has.
    void BindGroups() const
    {
        // Needs the vertex array and vertex buffer bound, since the pointers refer to whichever
        // buffer is bound at the call. It runs after every upload because the packing may have
        // changed since the last draw.
        float defaults[kFloatsPerVertex];
        DefaultVertex(defaults);
        for (int g = 0; g < kGroups; ++g)
        {
            auto index = static_cast<GLuint>(g);
            if (packing.mask & (1u << g))
            {
                glEnableVertexAttribArray(index);
                // With a buffer bound, the last argument is an offset in bytes and not an address:
                // a group at float 7 begins at byte 28.
                glVertexAttribPointer(
                    index, kGroupSize[g], GL_FLOAT, GL_FALSE,
                    static_cast<GLsizei>(packing.stride * static_cast<int>(sizeof(float))),
                    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(packing.offset[g]) * sizeof(float)));
            }
            else
            {
                // A disabled attribute gives every vertex the constant set here. The setting
                // outlasts the draw, so a group that was carried before must be disabled
                // explicitly. Components the group does not have get 0, 0 and 1, the values OpenGL
                // itself fills in.
                glDisableVertexAttribArray(index);
                const float* v = defaults + kGroupOffset[g];
                glVertexAttrib4f(index, v[0], kGroupSize[g] > 1 ? v[1] : 0.0f, kGroupSize[g] > 2 ? v[2] : 0.0f,
                                 kGroupSize[g] > 3 ? v[3] : 1.0f);
            }
        }
    }

    // The groups the vertex description gives a vertex; the position always.
    std::uint32_t CarriedGroups() const
    {
        // Bit 0 is the position, set without asking so that the stride is at least three floats
        // and the divisions by it are defined.
        std::uint32_t mask = 1;
        for (std::uint32_t attr = 0; attr < GX_VA_MAX_ATTR; ++attr)
        {
            int slot = Slot(attr);
            // Skips attributes that are absent and those the shaders do not take. A texture matrix
            // index in the description so does not widen the packed vertex.
            if (slot < 0 || vertex.layout.type[attr] == GX_NONE)
                continue;
            for (int g = 0; g < kGroups; ++g)
                if (kGroupOffset[g] == slot)
                    mask |= 1u << g;
        }
        return mask;
    }

    // Before vertices are gathered: a batch keeps one packing.
    void StartVertices()
    {
        std::uint32_t mask = CarriedGroups();
        if (mask == packing.mask)
            return;
        // The order matters: the flush still needs the old packing to describe the vertices
        // gathered with it. The shader text depends on whether a matrix index is carried, so the
        // program is looked up again for the new packing.
        FlushTriangles();
        packing = Pack(mask);
        programDirty = true;
    }

    // Into the bound buffer, whose storage is kept and only grown: Mesa
    // gives fresh storage fresh pages, and on this host a page fault costs
    // more than the copy. The software rasteriser has read a buffer's
    // vertices before the draw returns, so rewriting it waits for nothing.
    static void Upload(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes)
    {
        if (bytes > capacity)
        {
            // At least doubling keeps the number of new allocations small while batches grow. A
            // capacity of 1000 bytes asked for 1200 becomes 2000, and asked for 5000 becomes 5000.
            capacity = std::max(bytes, capacity * 2);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }

    // Draws what was gathered with the state as it stands, which is the
    // state the triangles were given: every state command flushes first.
    void FlushTriangles()
    {
        // Vertices can be left without indices, for example from a strip of two. They are thrown
        // away here so that the next batch starts with an empty buffer.
        if (pendingIndices.empty())
        {
            pendingVertices.clear();
            return;
        }
        GLuint program = Program();
        ApplyState(program);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        Upload(GL_ARRAY_BUFFER, vboBytes, pendingVertices.data(), pendingVertices.size() * sizeof(float));
        BindGroups();
        // The element buffer's binding is part of the vertex array object, so it follows the
        // binding of that object.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        Upload(GL_ELEMENT_ARRAY_BUFFER, eboBytes, pendingIndices.data(), pendingIndices.size() * sizeof(std::uint32_t));
        {
            // The inner block ends the timer right after the draw call, which keeps the upload and
            // the clearing below out of the figure.
            ++figures.draws;
            Timed timed(figures.drawSeconds);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(pendingIndices.size()), GL_UNSIGNED_INT, nullptr);
        }
        // Clearing keeps the memory of both vectors for the next batch.
        pendingVertices.clear();
        pendingIndices.clear();
    }

    // --- Copies ----------------------------------------------------------

    // The rectangle's pixels, top row first unless `topDown` is false (the
    // frame buffer's own order, for a reader that walks the rows itself).
    void ReadRGBA(std::uint32_t left, std::uint32_t top, std::uint32_t w, std::uint32_t h,
                  std::vector<std::uint8_t>& rgba, bool topDown = true)
    {
        // The rectangle is cut to the frame buffer: 100 columns from 600 on in a buffer 640 wide
        // become 40. The caller is not told directly and works the real size out from the length
        // of `rgba`, which is empty when nothing is left.
        w = std::min(w, width > left ? width - left : 0);
        h = std::min(h, height > top ? height - top : 0);
        // Every byte is read back below, so a kept buffer needs no clearing.
        rgba.resize(static_cast<std::size_t>(w) * h * 4);
        if (w == 0 || h == 0)
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // The first row that OpenGL reads is the lowest one of the rectangle, so the start is
        // counted from the bottom edge.
        glReadPixels(static_cast<GLint>(left), static_cast<GLint>(height - top - h), static_cast<GLsizei>(w),
                     static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (!topDown)
            return;
        // Bottom-up here, top-down in the processor's frame buffer.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
        // Swaps the rows from both ends towards the middle; with an odd number of rows the middle
        // one is already in place.
        for (std::uint32_t y = 0; y < h / 2; ++y)
        {
            std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * w * 4;
            std::uint8_t* b = rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
            std::memcpy(row.data(), a, row.size());
            std::memcpy(a, b, row.size());
            std::memcpy(b, row.data(), row.size());
        }
    }

    // OpenGL's clear respects the scissor and the write masks, so both are opened first; a mask
    // left closed by the last draw would keep old colour or depth. The next ApplyState sets its
    // own again.
    void Clear()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        glClearDepth(clearDepth);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void CopyDisplay(void* destination, bool clear)
    {
        // Waits for the frame before this one, not for the one being finished, so the processor's
        // side can run at most about a frame ahead. The wait gives up after a second, and the
        // marker is deleted whether or not it was reached.
        if (unreadFrame != nullptr)
        {
            constexpr GLuint64 kSecond = 1000000000;
            glClientWaitSync(unreadFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
            glDeleteSync(unreadFrame);
            unreadFrame = nullptr;
        }
        // Only a frame without a destination needs the marker: reading the pixels back already
        // waits until the frame is drawn.
        if (destination == nullptr)
            unreadFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (destination != nullptr)
        {
            ++figures.readbacks;
            Timed timed(figures.readbackSeconds);
            std::uint32_t w = copySrc[2];
            std::uint32_t h = copySrc[3];
            std::vector<std::uint8_t>& rgba = pixels;
            // Asked for bottom-up to save the row swaps, as the loop below picks its rows one by
            // one and can count from the end. `pixels` is shared with CopyTexture; each use fills
            // it anew.
            ReadRGBA(copySrc[0], copySrc[1], w, h, rgba, false);
            std::uint32_t readW = static_cast<std::uint32_t>(h == 0 ? 0 : rgba.size() / 4 / std::max(1u, h));
            std::uint32_t readH = readW == 0 ? 0 : static_cast<std::uint32_t>(rgba.size() / 4 / readW);
            std::uint32_t dstW = copyDst[0];
            std::uint32_t dstH = copyDst[1];
            // Lines in video memory can be wider than the picture, so rows are `pitch` apart while
            // only the picture's columns are written.
            std::uint32_t pitch = VIPadFrameBufferWidth(dstW);
            auto* out = static_cast<std::uint16_t*>(destination);
            // Only the parts that are kept are worked out, in whole numbers:
            // each pixel's luma and its pair's blue or red difference. A copy
            // reads a whole picture back every frame a window or a file
            // shows.
            for (std::uint32_t y = 0; y < dstH; ++y)
            {
                // The picture is scaled to the copy's height by whole rows.
                std::uint32_t sy = dstH != 0 ? y * readH / dstH : 0;
                // The rows as read are bottom-up.
                const std::uint8_t* row = sy < readH && readW != 0
                                              ? rgba.data() + static_cast<std::size_t>(readH - 1 - sy) * readW * 4
                                              : nullptr;
                std::uint16_t* line = out + static_cast<std::size_t>(y) * pitch;
                for (std::uint32_t x = 0; x + 1 < dstW + 1; x += 2)
                {
                    // Starts as black, which is what a row outside the read picture gives.
                    std::uint32_t px[2][3] = {};
                    if (row != nullptr)
                        for (std::uint32_t k = 0; k < 2; ++k)
                        {
                            // The second pixel of the last pair repeats the last column when the
                            // picture has an odd width or is narrower than the destination.
                            const std::uint8_t* p = row + static_cast<std::size_t>(std::min(x + k, readW - 1)) * 4;
                            px[k][0] = p[0];
                            px[k][1] = p[1];
                            px[k][2] = p[2];
                        }
                    // The sums run from 0 to 510 and stand for twice the mean of the pair, which
                    // is the form the chroma functions expect.
                    const auto r = static_cast<std::int32_t>(px[0][0] + px[1][0]);
                    const auto g = static_cast<std::int32_t>(px[0][1] + px[1][1]);
                    const auto b = static_cast<std::int32_t>(px[0][2] + px[1][2]);
                    // Each 16-bit word has a pixel's luma in its high byte. The low byte holds the
                    // pair's blue difference in the first word and its red difference in the
                    // second. A black pair has a luma of 16 and differences of 128, so both words
                    // are 0x1080.
                    line[x] = static_cast<std::uint16_t>(GXBytesToY(px[0][0], px[0][1], px[0][2]) << 8 |
                                                         GXPairSumsToCb(r, g, b));
                    // For an odd width the second word falls outside the picture, and it is
                    // written only if the padded line still has room for it.
                    if (x + 1 < pitch)
                        line[x + 1] = static_cast<std::uint16_t>(GXBytesToY(px[1][0], px[1][1], px[1][2]) << 8 |
                                                                 GXPairSumsToCr(r, g, b));
                }
            }
        }
        // After the pixels were read, since clearing first would copy an empty picture.
        if (clear)
            Clear();
    }

    // Clears one rectangle of the frame buffer to the copy-clear values.
    void ClearRect(std::uint32_t left, std::uint32_t top, std::uint32_t w, std::uint32_t h)
    {
        // The scissor limits the clear to the rectangle, and the masks are opened so that both
        // colour and depth are reached. Scissor and masks stay changed; ApplyState sets them again
        // before the next draw.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(left), static_cast<GLint>(height) - static_cast<GLint>(top + h),
                  static_cast<GLsizei>(w), static_cast<GLsizei>(h));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        glClearDepth(clearDepth);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A copy into a texture: the source rectangle, halved by a box filter
    // when the destination is a mipmap level, written in the destination
    // format's tiles; the GL texture made from that memory is dropped so
    // that the next draw reads the new texels.
    void CopyTexture(void* destination, bool clear)
    {
        std::uint32_t w = texCopySrc[2];
        std::uint32_t h = texCopySrc[3];
        std::uint32_t format = texCopyDst[2];
        if (destination != nullptr && w != 0 && h != 0)
        {
            ++figures.textureCopies;
            Timed timed(figures.textureCopySeconds);
            std::vector<std::uint8_t>& rgba = pixels;
            ReadRGBA(texCopySrc[0], texCopySrc[1], w, h, rgba);
            // Repeats ReadRGBA's cut at the right edge, because the length of a row is needed to
            // find a texel in the buffer. The number of rows then follows from the buffer's size.
            std::uint32_t readW = std::min(w, width > texCopySrc[0] ? width - texCopySrc[0] : 0);
            std::uint32_t readH = readW == 0 ? 0 : static_cast<std::uint32_t>(rgba.size() / 4 / readW);
            std::uint32_t dstW = texCopyDst[0];
            std::uint32_t dstH = texCopyDst[1];
            // For a mipmap each destination texel covers two source texels each way: texel 3, 5
            // averages columns 6 and 7 of rows 10 and 11. Without it the loops run once and copy
            // the texel.
            std::uint32_t step = texCopyMipmap ? 2 : 1;
            std::vector<std::uint8_t> texels(static_cast<std::size_t>(dstW) * dstH * 4, 0);
            for (std::uint32_t y = 0; y < dstH; ++y)
                for (std::uint32_t x = 0; x < dstW; ++x)
                {
                    unsigned sum[4] = {};
                    unsigned n = 0;
                    for (std::uint32_t dy = 0; dy < step; ++dy)
                        for (std::uint32_t dx = 0; dx < step; ++dx)
                        {
                            std::uint32_t sx = x * step + dx;
                            std::uint32_t sy = y * step + dy;
                            // Source texels outside what was read are left out of both the sum and
                            // the count, so an edge is averaged over what exists and does not
                            // darken. A texel with no source at all stays zero.
                            if (sx >= readW || sy >= readH)
                                continue;
                            for (int k = 0; k < 4; ++k)
                                sum[k] +=
                                    rgba[(static_cast<std::size_t>(sy) * readW + sx) * 4 + static_cast<std::size_t>(k)];
                            ++n;
                        }
                    for (int k = 0; k < 4 && n != 0; ++k)
                        texels[(static_cast<std::size_t>(y) * dstW + x) * 4 + static_cast<std::size_t>(k)] =
                            static_cast<std::uint8_t>(sum[k] / n);
                }
            std::vector<std::uint8_t> linear;
            // A format that ToLinear cannot write leaves the destination and the cached textures
            // untouched. The clear below still takes place.
            if (ToLinear(format, texels, dstW, dstH, linear))
            {
                GXTexture::Tile(format, linear.data(), dstW, dstH, static_cast<std::uint8_t*>(destination));
                // Uses the size of the tiled form, which is what was written, including the
                // padding to whole tiles. It has to follow the write, so that the next conversion
                // sees the new texels.
                DropTextures(destination, GXTexture::LevelSize(format, dstW, dstH));
            }
        }
        if (clear)
            ClearRect(texCopySrc[0], texCopySrc[1], w, h);
    }

    // Red, green, blue and alpha bytes into a format's linear form; the
    // formats a copy can write.
    static bool ToLinear(std::uint32_t format, const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h,
                         std::vector<std::uint8_t>& out)
    {
        std::size_t n = static_cast<std::size_t>(w) * h;
        out.assign(GXTexture::LinearSize(format, w, h), 0);
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::uint8_t* p = &rgba[i * 4];
            // The weights add up to 77 + 150 + 29 = 256, so the shift divides exactly and white
            // stays 255 * 256 >> 8 = 255.
            unsigned grey = (p[0] * 77u + p[1] * 150u + p[2] * 29u) >> 8;
            switch (format)
            {
            case GX_TF_RGBA8:
                std::memcpy(&out[i * 4], p, 4);
                break;
            case GX_TF_RGB565:
            {
                // Keeps the top five, six and five bits. Red 255, green 128 and blue 0 give 31 <<
                // 11 | 32 << 5 = 0xFC00, stored high byte first.
                unsigned v = (p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3);
                out[i * 2] = static_cast<std::uint8_t>(v >> 8);
                out[i * 2 + 1] = static_cast<std::uint8_t>(v);
                break;
            }
            case GX_TF_RGB5A3:
            {
                // The top bit tells the two layouts apart: set, five bits a colour and no alpha;
                // clear, three bits of alpha and four a colour. From 0xE0 on the three alpha bits
                // would all be ones, so such a texel is stored as opaque with finer colours. White
                // with an alpha of 0x80 becomes 0x4FFF.
                unsigned v = p[3] >= 0xE0 ? (0x8000u | (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3))
                                          : ((p[3] >> 5) << 12 | (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
                out[i * 2] = static_cast<std::uint8_t>(v >> 8);
                out[i * 2 + 1] = static_cast<std::uint8_t>(v);
                break;
            }
            case GX_TF_IA8:
                // The alpha comes first and the intensity second, the order in which the tiles
                // expect the pair.
                out[i * 2] = p[3];
                out[i * 2 + 1] = static_cast<std::uint8_t>(grey);
                break;
            case GX_TF_I8:
                out[i] = static_cast<std::uint8_t>(grey);
                break;
            default:
                return false;
            }
        }
        return true;
    }

    // --- Commands --------------------------------------------------------

    static void Colour(std::uint64_t packed, float* out)
    {
        // Red is in the highest of the four bytes and alpha in the lowest: 0xFF8000FF gives 1.0,
        // about 0.502, 0.0 and 1.0.
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<float>((packed >> (24 - 8 * i)) & 0xFF) / 255.0f;
    }

    // The commands that change nothing the shaders' sources are made of:
    // matrices, lights, colours and textures reach the shaders as uniforms,
    // the rectangles, culling, depth and copies are fixed state. A model's
    // draw comes after its own matrices; making its sources again for them
    // cost more than the draw.
    static bool KeepsProgram(GXOp op)
    {
        // A command belongs here only if none of its values reach the text made by VertexShader or
        // FragmentShader; a wrong entry would go on drawing with the old program. SetBlendMode and
        // SetDstAlpha are left out because ConstantAlpha chooses the shader's outputs by them, and
        // SetAlphaCompare and SetFog because their kinds are written into the text.
        switch (op)
        {
        case GXOp::SetProjection:
        case GXOp::LoadPosMtxImm:
        case GXOp::LoadNrmMtxImm:
        case GXOp::LoadTexMtxImm:
        case GXOp::SetCurrentMtx:
        case GXOp::SetViewport:
        case GXOp::SetScissor:
        case GXOp::SetScissorBoxOffset:
        case GXOp::SetCullMode:
        case GXOp::SetZMode:
        case GXOp::SetColorUpdate:
        case GXOp::SetAlphaUpdate:
        case GXOp::SetTevColor:
        case GXOp::SetTevKColor:
        case GXOp::SetChanAmbColor:
        case GXOp::SetChanMatColor:
        case GXOp::LoadLightObjImm:
        case GXOp::LoadTexObj:
        case GXOp::LoadTlut:
        case GXOp::SetCopyClear:
        case GXOp::SetDispCopySrc:
        case GXOp::SetDispCopyDst:
        case GXOp::SetTexCopySrc:
        case GXOp::SetTexCopyDst:
            return true;
        default:
            return false;
        }
    }

    void Run(const GXCommand& c)
    {
        // Commands that describe vertices end here. They neither flush nor touch the program;
        // StartVertices notices a change of the carried groups when the next vertices arrive.
        if (vertex.Follow(c))
            return;
        // Must come before the switch: the waiting triangles belong to the state as it was, and
        // the cases below overwrite it. Copies and peeks rely on it too, since they read a frame
        // buffer that has to contain everything drawn so far.
        if (c.op != GXOp::Begin && c.op != GXOp::CallDisplayList)
        {
            FlushTriangles();
            if (!KeepsProgram(c.op))
                programDirty = true;
        }
        switch (c.op)
        {
        case GXOp::Begin:
        {
            StartVertices();
            // Read after StartVertices, which may have emptied the buffer.
            std::size_t first = pendingVertices.size();
            ImmediateVertices(c, pendingVertices);
            Draw(static_cast<GXPrimitive>(c.U("primitive")), first);
            break;
        }
        case GXOp::CallDisplayList:
        {
            if (c.in == nullptr)
                break;
            std::vector<GXListDraw> draws;
            std::string error;
            const auto* list = static_cast<const std::uint8_t*>(c.in);
            // The list is parsed with the layout in force at the call. A list that does not parse
            // is reported and skipped as a whole, so none of its draws appear.
            if (!GXParseList(list, c.inSize, vertex.layout, draws, error))
            {
                std::fprintf(stderr, "gx: %s\n", error.c_str());
                break;
            }
            for (const GXListDraw& draw : draws)
            {
                // The position in the buffer is taken afresh for each draw, because a draw of
                // lines or points empties the buffer on its way.
                StartVertices();
                std::size_t first = pendingVertices.size();
                ListVertices(list, draw, pendingVertices);
                Draw(draw.primitive, first);
            }
            break;
        }
        case GXOp::SetProjection:
            // Data of another length leaves the old matrix in place.
            if (c.data.size() == 16)
                std::copy(c.data.begin(), c.data.end(), projection);
            break;
        case GXOp::LoadPosMtxImm:
        {
            std::uint64_t slot = c.U("slot");
            // Twelve floats make three rows of four. Rows that would fall past the end of the
            // matrix memory are dropped one by one, so a matrix loaded at row 62 stores its first
            // two.
            for (std::size_t r = 0; r < 3 && slot + r < 64 && c.data.size() == 12; ++r)
                std::memcpy(posRows[slot + r], &c.data[4 * r], 16);
            break;
        }
        case GXOp::LoadNrmMtxImm:
        {
            std::uint64_t slot = c.U("slot");
            for (std::size_t r = 0; r < 3 && slot + r < 64 && c.data.size() == 9; ++r)
                std::memcpy(nrmRows[slot + r], &c.data[3 * r], 12);
            break;
        }
        case GXOp::LoadTexMtxImm:
        {
            std::uint64_t slot = c.U("slot");
            // The length decides between the two kinds of matrix: eight floats are two rows,
            // twelve are three. A row that the command does not bring keeps what it held.
            std::size_t rows = c.data.size() / 4;
            for (std::size_t r = 0; r < rows && slot + r < 128; ++r)
                std::memcpy(texRows[slot + r], &c.data[4 * r], 16);
            break;
        }
        case GXOp::SetCurrentMtx:
            currentMtx = static_cast<std::uint32_t>(c.U("slot")) & 63;
            break;
        case GXOp::SetViewport:
            viewport[0] = static_cast<float>(c.F("left"));
            viewport[1] = static_cast<float>(c.F("top"));
            viewport[2] = static_cast<float>(c.F("width"));
            viewport[3] = static_cast<float>(c.F("height"));
            viewport[4] = static_cast<float>(c.F("near"));
            viewport[5] = static_cast<float>(c.F("far"));
            break;
        case GXOp::SetScissor:
            scissor[0] = static_cast<std::uint32_t>(c.U("left"));
            scissor[1] = static_cast<std::uint32_t>(c.U("top"));
            scissor[2] = static_cast<std::uint32_t>(c.U("width"));
            scissor[3] = static_cast<std::uint32_t>(c.U("height"));
            break;
        case GXOp::SetScissorBoxOffset:
            scissorOffset[0] = static_cast<std::int32_t>(c.Find("x")->i);
            scissorOffset[1] = static_cast<std::int32_t>(c.Find("y")->i);
            break;
        case GXOp::SetCullMode:
            cull = static_cast<std::uint32_t>(c.U("mode"));
            break;
        case GXOp::SetNumTexGens:
            texGenCount = static_cast<std::uint32_t>(c.U("count"));
            break;
        case GXOp::SetTexCoordGen2:
        {
            std::uint64_t dst = c.U("dst");
            if (dst < kMaxTexGens)
                texGens[dst] = {static_cast<std::uint32_t>(c.U("type")), static_cast<std::uint32_t>(c.U("src")),
                                static_cast<std::uint32_t>(c.U("matrix")), static_cast<std::uint32_t>(c.U("normalise")),
                                static_cast<std::uint32_t>(c.U("post"))};
            break;
        }
        case GXOp::LoadTexObj:
        {
            std::uint64_t m = c.U("map");
            if (m >= 8)
                break;
            MapTexture& map = maps[m];
            // Keeps the address and not the texels. If the memory changes later, RangeChanged has
            // to report it, or a converted texture from before would still be used.
            map.image = c.in;
            map.size = c.inSize;
            map.width = static_cast<std::uint32_t>(c.U("width"));
            map.height = static_cast<std::uint32_t>(c.U("height"));
            map.format = static_cast<std::uint32_t>(c.U("format"));
            map.wrapS = static_cast<std::uint32_t>(c.U("wrapS"));
            map.wrapT = static_cast<std::uint32_t>(c.U("wrapT"));
            map.indexed = c.U("indexed") != 0;
            map.tlut = static_cast<std::uint32_t>(c.U("tlut"));
            map.minFilter = static_cast<std::uint32_t>(c.U("min"));
            map.magFilter = static_cast<std::uint32_t>(c.U("mag"));
            break;
        }
        case GXOp::LoadTlut:
        {
            std::uint64_t slot = c.U("tlut") & 15;
            tluts[slot] = {c.in, static_cast<std::uint32_t>(c.U("format")), static_cast<std::uint32_t>(c.U("entries"))};
            break;
        }
        case GXOp::InvalidateTexAll:
            DropTextures(nullptr, 0);
            break;
        case GXOp::SetNumTevStages:
            // At least one stage, so that the shader always has a combiner between its inputs and
            // the pixel.
            stageCount = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(c.U("count")));
            break;
        case GXOp::SetNumIndStages:
            indCount = static_cast<std::uint32_t>(c.U("count"));
            break;
        case GXOp::SetIndTexOrder:
        {
            IndStage& ind = indStages[c.U("stage") & 3];
            ind.coord = static_cast<std::uint32_t>(c.U("coord"));
            ind.map = static_cast<std::uint32_t>(c.U("map"));
            break;
        }
        case GXOp::SetIndTexCoordScale:
        {
            IndStage& ind = indStages[c.U("stage") & 3];
            ind.scaleS = static_cast<std::uint32_t>(c.U("s"));
            ind.scaleT = static_cast<std::uint32_t>(c.U("t"));
            break;
        }
        case GXOp::SetIndTexMtx:
        {
            std::uint64_t id = c.U("matrix");
            if (id >= GX_ITM_0 && id <= GX_ITM_2 && c.data.size() == 6)
            {
                IndMatrix& m = indMatrices[id - GX_ITM_0];
                // The six floats come row by row: number 4 goes to row 4 / 3 = 1 and column 4 % 3
                // = 1.
                for (int k = 0; k < 6; ++k)
                    m.m[k / 3][k % 3] = c.data[static_cast<std::size_t>(k)];
                // The exponent is optional in the command; without it the elements are used
                // unscaled.
                const GXArg* e = c.Find("exp");
                m.exp = e ? e->i : 0;
            }
            break;
        }
        case GXOp::SetTevIndWarp:
        {
            TevStage& s = stages[c.U("stage") & 15];
            s.indStage = static_cast<std::uint32_t>(c.U("ind"));
            s.indSigned = c.U("signed") != 0;
            s.indReplace = c.U("replace") != 0;
            s.indMatrix = static_cast<std::uint32_t>(c.U("matrix"));
            break;
        }
        case GXOp::SetTevDirect:
        {
            TevStage& s = stages[c.U("stage") & 15];
            // Switching the matrix off is enough to make FragmentShader treat the stage as plain.
            // The indirect stage and the sign setting stay, and have no effect until a new warp is
            // set.
            s.indMatrix = GX_ITM_OFF;
            s.indReplace = false;
            break;
        }
        case GXOp::SetTexCopySrc:
            texCopySrc[0] = static_cast<std::uint32_t>(c.U("left"));
            texCopySrc[1] = static_cast<std::uint32_t>(c.U("top"));
            texCopySrc[2] = static_cast<std::uint32_t>(c.U("width"));
            texCopySrc[3] = static_cast<std::uint32_t>(c.U("height"));
            break;
        case GXOp::SetTexCopyDst:
            texCopyDst[0] = static_cast<std::uint32_t>(c.U("width"));
            texCopyDst[1] = static_cast<std::uint32_t>(c.U("height"));
            texCopyDst[2] = static_cast<std::uint32_t>(c.U("format"));
            texCopyMipmap = c.U("mipmap") != 0;
            break;
        case GXOp::CopyTex:
            CopyTexture(c.out, c.U("clear") != 0);
            break;
        case GXOp::SetTevOrder:
        {
            TevStage& s = stages[c.U("stage") & 15];
            s.coord = static_cast<std::uint32_t>(c.U("coord"));
            s.map = static_cast<std::uint32_t>(c.U("map"));
            s.channel = static_cast<std::uint32_t>(c.U("channel"));
            break;
        }
        case GXOp::SetTevColorIn:
        case GXOp::SetTevAlphaIn:
        {
            TevStage& s = stages[c.U("stage") & 15];
            // The case serves both halves: the four arguments have the same names, and only the
            // target array differs.
            std::uint32_t* in = c.op == GXOp::SetTevColorIn ? s.colourIn : s.alphaIn;
            in[0] = static_cast<std::uint32_t>(c.U("a"));
            in[1] = static_cast<std::uint32_t>(c.U("b"));
            in[2] = static_cast<std::uint32_t>(c.U("c"));
            in[3] = static_cast<std::uint32_t>(c.U("d"));
            break;
        }
        case GXOp::SetTevColorOp:
        case GXOp::SetTevAlphaOp:
        {
            TevStage& s = stages[c.U("stage") & 15];
            TevOp& op = c.op == GXOp::SetTevColorOp ? s.colourOp : s.alphaOp;
            op = {static_cast<std::uint32_t>(c.U("op")), static_cast<std::uint32_t>(c.U("bias")),
                  static_cast<std::uint32_t>(c.U("scale")), static_cast<std::uint32_t>(c.U("clamp")),
                  static_cast<std::uint32_t>(c.U("out"))};
            break;
        }
        case GXOp::SetTevColor:
            // The value from the command is spread to 0 to 1, so this way of setting a register
            // cannot give a negative number; SetTevColorS10 can.
            Colour(c.U("color"), registers[c.U("reg") & 3]);
            break;
        case GXOp::SetTevKColor:
            Colour(c.U("color"), konst[c.U("id") & 3]);
            break;
        case GXOp::SetTevKColorSel:
            stages[c.U("stage") & 15].kcsel = static_cast<std::uint32_t>(c.U("select"));
            break;
        case GXOp::SetTevKAlphaSel:
            stages[c.U("stage") & 15].kasel = static_cast<std::uint32_t>(c.U("select"));
            break;
        case GXOp::SetTevSwapMode:
            stages[c.U("stage") & 15].rasSwap = static_cast<std::uint32_t>(c.U("raster")) & 3;
            stages[c.U("stage") & 15].texSwap = static_cast<std::uint32_t>(c.U("texture")) & 3;
            break;
        case GXOp::SetTevSwapModeTable:
        {
            std::uint32_t(&table)[4] = swapTables[c.U("table") & 3];
            table[0] = static_cast<std::uint32_t>(c.U("r")) & 3;
            table[1] = static_cast<std::uint32_t>(c.U("g")) & 3;
            table[2] = static_cast<std::uint32_t>(c.U("b")) & 3;
            table[3] = static_cast<std::uint32_t>(c.U("a")) & 3;
            break;
        }
        case GXOp::SetNumChans:
            channelCount = static_cast<std::uint32_t>(c.U("count"));
            break;
        case GXOp::SetChanCtrl:
        {
            std::uint64_t id = c.U("channel");
            ChannelCtrl ctrl{c.U("enable") != 0,
                             static_cast<std::uint32_t>(c.U("ambient")),
                             static_cast<std::uint32_t>(c.U("material")),
                             static_cast<std::uint32_t>(c.U("lights")),
                             static_cast<std::uint32_t>(c.U("diffuse")),
                             static_cast<std::uint32_t>(c.U("attenuation"))};
            // The two combined numbers set a channel's colour and alpha parts at once, in entries
            // 0 and 2 or 1 and 3. Numbers below four name a single part and are already its entry;
            // other numbers change nothing.
            if (id == GX_COLOR0A0 || id == GX_COLOR1A1)
            {
                channels[id - GX_COLOR0A0] = ctrl;
                channels[id - GX_COLOR0A0 + 2] = ctrl;
            }
            else if (id < 4)
                channels[id] = ctrl;
            break;
        }
        case GXOp::SetChanAmbColor:
        case GXOp::SetChanMatColor:
        {
            std::uint64_t id = c.U("channel");
            float(&target)[2][4] = c.op == GXOp::SetChanAmbColor ? ambient : material;
            float colour[4];
            Colour(c.U("color"), colour);
            // The register is shared by the colour and alpha parts of a pair, so the channel
            // number is split into the pair and the parts to write. A colour number leaves the
            // stored alpha alone, an alpha number the stored colour, and a combined number sets
            // all four.
            std::uint64_t pair = id == GX_COLOR1 || id == GX_ALPHA1 || id == GX_COLOR1A1 ? 1 : 0;
            bool rgb = id != GX_ALPHA0 && id != GX_ALPHA1;
            bool alpha = id == GX_ALPHA0 || id == GX_ALPHA1 || id == GX_COLOR0A0 || id == GX_COLOR1A1;
            for (int i = 0; i < 3 && rgb; ++i)
                target[pair][i] = colour[i];
            if (alpha)
                target[pair][3] = colour[3];
            break;
        }
        case GXOp::LoadLightObjImm:
        {
            // One bit for each light, so a single command can load the same values into several.
            // The sixteen floats are the colour as 0 to 255, the position, the direction, then the
            // angle and distance coefficients; data of another length is ignored.
            std::uint64_t mask = c.U("light");
            for (int i = 0; i < 8; ++i)
                if (mask & (1u << i) && c.data.size() == 16)
                {
                    Light& l = lights[i];
                    for (int k = 0; k < 4; ++k)
                        l.colour[k] = c.data[static_cast<std::size_t>(k)] / 255.0f;
                    std::memcpy(l.position, &c.data[4], 12);
                    std::memcpy(l.direction, &c.data[7], 12);
                    std::memcpy(l.a, &c.data[10], 12);
                    std::memcpy(l.k, &c.data[13], 12);
                }
            break;
        }
        case GXOp::SetBlendMode:
            blendMode = static_cast<std::uint32_t>(c.U("mode"));
            blendSrc = static_cast<std::uint32_t>(c.U("src"));
            blendDst = static_cast<std::uint32_t>(c.U("dst"));
            blendLogic = static_cast<std::uint32_t>(c.U("logic"));
            break;
        case GXOp::SetZMode:
            zCompare = c.U("compare") != 0;
            zFunction = static_cast<std::uint32_t>(c.U("function"));
            zUpdate = c.U("update") != 0;
            break;
        case GXOp::SetAlphaCompare:
            alphaComp[0] = static_cast<std::uint32_t>(c.U("comp0"));
            alphaRef[0] = static_cast<std::uint32_t>(c.U("ref0"));
            alphaOp = static_cast<std::uint32_t>(c.U("op"));
            alphaComp[1] = static_cast<std::uint32_t>(c.U("comp1"));
            alphaRef[1] = static_cast<std::uint32_t>(c.U("ref1"));
            break;
        case GXOp::SetColorUpdate:
            colourUpdate = c.U("update") != 0;
            break;
        case GXOp::SetAlphaUpdate:
            alphaUpdate = c.U("update") != 0;
            break;
        case GXOp::SetDstAlpha:
            dstAlphaEnable = c.U("enable") != 0;
            // The value is stored even while the feature is off, and the flag alone decides
            // whether it is used.
            dstAlphaValue = static_cast<std::uint32_t>(c.U("alpha")) & 0xFF;
            break;
        case GXOp::SetFog:
            fogType = static_cast<std::uint32_t>(c.U("type"));
            fogRange[0] = static_cast<float>(c.F("start"));
            fogRange[1] = static_cast<float>(c.F("end"));
            Colour(c.U("color"), fogColour);
            break;
        case GXOp::SetCopyClear:
            Colour(c.U("color"), clearColour);
            // Depth counts from 0 to 0xFFFFFF over 24 bits, so 0xFFFFFF clears to 1.0, the far
            // end.
            clearDepth = static_cast<float>(c.U("depth") & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
            break;
        case GXOp::SetDispCopySrc:
            copySrc[0] = static_cast<std::uint32_t>(c.U("left"));
            copySrc[1] = static_cast<std::uint32_t>(c.U("top"));
            copySrc[2] = static_cast<std::uint32_t>(c.U("width"));
            copySrc[3] = static_cast<std::uint32_t>(c.U("height"));
            break;
        case GXOp::SetDispCopyDst:
            copyDst[0] = static_cast<std::uint32_t>(c.U("width"));
            copyDst[1] = static_cast<std::uint32_t>(c.U("height"));
            break;
        case GXOp::CopyDisp:
            CopyDisplay(c.out, c.U("clear") != 0);
            break;
        case GXOp::SetTevColorS10:
        {
            // Signed registers keep their sign and range: the movie's
            // colour conversion subtracts through them.
            float* reg = registers[c.U("reg") & 3];
            const char* names[4] = {"r", "g", "b", "a"};
            // Divided by 255 without clamping: -90 becomes about -0.353 and 510 becomes 2.0. The
            // combiners work with such values directly.
            for (int i = 0; i < 4; ++i)
                reg[i] = static_cast<float>(c.F(names[i]) / 255.0);
            break;
        }
        case GXOp::PokeARGB:
        case GXOp::PokeZ:
        {
            // Outside the embedded frame buffer a poke writes nothing.
            auto x = static_cast<std::uint32_t>(c.U("x"));
            auto y = static_cast<std::uint32_t>(c.U("y"));
            if (x >= width || y >= height)
                break;
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            // A single pixel is written as a clear cut down to one pixel by the scissor. That goes
            // round the shaders, the depth test and blending, and the row is counted from the
            // bottom.
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(x), static_cast<GLint>(height - 1 - y), 1, 1);
            if (c.op == GXOp::PokeARGB)
            {
                auto argb = static_cast<std::uint32_t>(c.U("color"));
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                // The packed colour has alpha in its top byte, then red, green and blue, unlike
                // the other colour commands, which have red on top. Colour's order would be wrong
                // here.
                glClearColor(static_cast<float>(argb >> 16 & 0xFF) / 255.0f,
                             static_cast<float>(argb >> 8 & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                             static_cast<float>(argb >> 24 & 0xFF) / 255.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            else
            {
                // The depth mask also governs clears, so it is opened in case the last draw closed
                // it.
                glDepthMask(GL_TRUE);
                glClearDepth(static_cast<double>(c.U("depth") & 0xFFFFFF) / static_cast<double>(0xFFFFFF));
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            break;
        }
        case GXOp::PeekARGB:
        case GXOp::PeekZ:
        {
            if (c.out == nullptr)
                break;
            auto x = static_cast<std::uint32_t>(c.U("x"));
            auto y = static_cast<std::uint32_t>(c.U("y"));
            // Outside the frame buffer the answer is zero. It is still written, so the caller does
            // not read a value left over from before.
            std::uint32_t value = 0;
            if (x < width && y < height)
            {
                glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
                if (c.op == GXOp::PeekARGB)
                {
                    std::uint8_t p[4] = {};
                    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(height - 1 - y), 1, 1, GL_RGBA,
                                 GL_UNSIGNED_BYTE, p);
                    // Puts the bytes back into the order that a poke takes, so a peeked colour can
                    // be poked again unchanged.
                    value = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
                }
                else
                {
                    float z = 0;
                    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(height - 1 - y), 1, 1, GL_DEPTH_COMPONENT,
                                 GL_FLOAT, &z);
                    // Rounded and not cut off, as the float may lie slightly below the stored
                    // 24-bit value. A depth of 1.0 gives 0xFFFFFF.
                    value = static_cast<std::uint32_t>(std::lround(z * 0xFFFFFF));
                }
            }
            // Copied as four bytes in the host's order; `out` must have room for them, and need
            // not be aligned.
            std::memcpy(c.out, &value, sizeof value);
            break;
        }
        default:
            // Recorded and not yet drawn here: fog, copy filter, pokes,
            // copies into textures, indirect stages.
            break;
        }
    }
};

// Goes step by step through display, EGL, context and first binding. A step that fails fills
// `error` and returns null. On success the context is bound to no thread.
std::unique_ptr<GXGLBackend> GXGLBackend::Create(std::uint32_t width, std::uint32_t height, std::string& error)
{
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    // The surfaceless platform needs neither a window system nor a window, as all drawing goes to
    // the frame buffer object that Init makes.
    impl->display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (impl->display == EGL_NO_DISPLAY)
    {
        error = "no EGL display (surfaceless platform)";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (eglInitialize(impl->display, &major, &minor) != EGL_TRUE || eglBindAPI(EGL_OPENGL_API) != EGL_TRUE)
    {
        error = "EGL does not start: error 0x" + std::to_string(eglGetError());
        return nullptr;
    }
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No configuration is named because no surface will ever be attached; the frame buffer object
    // brings its own formats.
    impl->context = eglCreateContext(impl->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (impl->context == EGL_NO_CONTEXT)
    {
        error = "no OpenGL 3.3 core context: EGL error " + std::to_string(eglGetError());
        eglTerminate(impl->display);
        return nullptr;
    }
    if (!impl->MakeCurrent())
    {
        error = "the OpenGL context cannot be made current";
        eglDestroyContext(impl->display, impl->context);
        eglTerminate(impl->display);
        return nullptr;
    }
    impl->Init();
    glFinish();
    // The processor's thread takes the context on its first list.
    eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // Has to go with the release above: if the flag stayed set, MakeCurrent would do nothing on
    // the drawing thread and its OpenGL calls would have no context.
    impl->current = false;
    return std::unique_ptr<GXGLBackend>(new GXGLBackend(std::move(impl)));
}

GXGLBackend::GXGLBackend(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

GXGLBackend::~GXGLBackend()
{
    // The context is current on the processor's thread at most; it goes with
    // the display.
    eglDestroyContext(mImpl->display, mImpl->context);
}

#ifndef NDEBUG
namespace
{

// A debug build reads OpenGL's error after every command, so that a failing
// call is told with the graphics command that made it. Triangles are drawn
// in batches: an error of a batch shows up at the command that flushed it.
// The first few are told; a fault that repeats every frame does not flood
// the output.
void CheckGLError(const char* after, std::size_t index)
{
    // Counts over the whole run of the program and not for each list.
    static int sTold = 0;
    constexpr int kTellAtMost = 20;
    // Reads until no error is left, including those that are no longer told. An error left behind
    // would otherwise be blamed on the next command.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        if (sTold >= kTellAtMost)
            continue;
        ++sTold;
        std::fprintf(stderr, "GX: OpenGL error 0x%04x at command %zu of the list (%s)%s\n", error, index, after,
                     sTold == kTellAtMost ? "; further errors are not told" : "");
    }
}

} // namespace
#endif

// Runs the commands in order and leaves nothing gathered behind. Without a context the whole list
// is skipped.
void GXGLBackend::Run(const GXCommandList& list)
{
    if (!mImpl->MakeCurrent())
        return;
#ifndef NDEBUG
    // Collects errors that were left from outside the list, such as dropped textures, so that the
    // first command is not blamed for them.
    CheckGLError("before the list", 0);
    std::size_t index = 0;
    for (const GXCommand& command : list)
    {
        mImpl->Run(command);
        CheckGLError(GXOpName(command.op), index++);
    }
    // The list's memory, its textures and its arrays may change once this returns, so the last
    // triangles cannot wait for the next list.
    mImpl->FlushTriangles();
    CheckGLError("the triangles gathered at the list's end", index);
#else
    for (const GXCommand& command : list)
        mImpl->Run(command);
    mImpl->FlushTriangles();
#endif
    // Hands the work to OpenGL without waiting for it to finish.
    glFlush();
}

const GXGLBackend::Figures& GXGLBackend::GetFigures() const
{
    return mImpl->figures;
}

void GXGLBackend::RangeChanged(const void* start, std::uint32_t bytes)
{
    // Also reached between lists, so the context has to be made current here as well. It must be
    // the thread that runs the lists. If that fails, nothing is dropped.
    if (mImpl->MakeCurrent())
    {
        // What was gathered was given the textures as they were.
        mImpl->FlushTriangles();
        mImpl->DropTextures(start, bytes);
    }
}

// Only notes its arguments; no OpenGL or EGL call is made until Make runs.
GXGLLazyBackend::GXGLLazyBackend(std::uint32_t width, std::uint32_t height, Unavailable unavailable)
    : mWidth(width), mHeight(height), mUnavailable(unavailable)
{
}

GXGLLazyBackend::~GXGLLazyBackend() = default;

// Creates the real back end once and reports whether there is one. A failure is final: it is told
// through `mUnavailable` a single time, and later calls only return false, so a host without
// OpenGL does not pay for an attempt with each list.
bool GXGLLazyBackend::Make()
{
    if (!mTried)
    {
        mTried = true;
        std::string reason;
        mBackend = GXGLBackend::Create(mWidth, mHeight, reason);
        if (!mBackend && mUnavailable != nullptr)
            mUnavailable(reason);
    }
    return mBackend != nullptr;
}

void GXGLLazyBackend::Run(const GXCommandList& list)
{
    // An empty list has nothing to draw and so does not bring the context to life.
    if (list.empty())
        return;
    // The first list with commands creates the back end on the calling thread, and the run right
    // after takes the context there. Without a back end the list is dropped silently, the reason
    // having been told once.
    if (Make())
        mBackend->Run(list);
}

void GXGLLazyBackend::RangeChanged(const void* start, std::uint32_t bytes)
{
    // Before the first list nothing was converted, so nothing is dropped.
    if (mBackend)
        mBackend->RangeChanged(start, bytes);
}
