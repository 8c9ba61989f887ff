#include "tools/disc/graphics/PersonPartsWriter.h"

#include "engine/resource/EResourceFormats.h"
#include "foundation/io/EChecksum.h"
#include "tools/disc/LineReader.h"
#include "tools/disc/graphics/ModelWriter.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>

namespace tavsdisc
{

namespace
{

constexpr int kBodyParts = 25;
constexpr float kFixedPerMetre = 4096.0f;

// A colour of its own for every name, opaque, never black (a black layer
// reads as "nothing painted" to the eye of whoever checks a picture).
std::string ColourOf(const std::string& name)
{
    const unsigned int hash = EChecksum::ComputeSymbol(name.c_str(), 0);
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02XFF", 0x40 | (hash >> 24 & 0xBF), 0x40 | (hash >> 16 & 0xBF),
                  0x40 | (hash >> 8 & 0xBF));
    return text;
}

// A skin's colour follows its row's name, so every texture of one skin
// colour is one shade.
std::string SkinColourOf(const std::string& skin)
{
    static const std::pair<const char*, const char*> kKnown[] = {{"light", "F2D0B8FF"}, {"fair", "EBC8A0FF"},
                                                                 {"tan", "C89870FF"},   {"medium", "B07850FF"},
                                                                 {"brown", "8C5A3CFF"}, {"dark", "5A3A28FF"}};
    for (const auto& [name, colour] : kKnown)
        if (skin == name)
            return colour;
    return ColourOf(skin);
}

// The parts that wear a texture of their own instead of a skin quadrant:
// hair, glasses, earring, ring and bracelet.
bool WearsOwnTexture(int part)
{
    return part == 3 || (part >= 7 && part <= 10);
}

std::vector<std::string> Words(const std::string& name)
{
    std::vector<std::string> words;
    std::string word;
    std::istringstream in(name);
    while (std::getline(in, word, '_'))
        words.push_back(word);
    return words;
}

// A layer named "none" or "skin" lets the skin show.
bool ClearLayer(const std::string& name)
{
    for (const std::string& word : Words(name))
        if (word == "none" || word == "skin")
            return true;
    return false;
}

// A layer's colour from its last word where that names one.
std::string LayerColourOf(const std::string& name)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"black", "262626FF"}, {"brown", "6B4226FF"}, {"blond", "D8B860FF"}, {"blonde", "D8B860FF"},
        {"red", "B03028FF"},   {"r", "B03028FF"},     {"blue", "3858B8FF"},  {"green", "3A8A48FF"},
        {"g", "3A8A48FF"},     {"grey", "808080FF"},  {"gray", "808080FF"},  {"white", "ECECE4FF"},
        {"w", "ECECE4FF"},     {"b", "283870FF"},     {"bw", "3C3C44FF"}};
    const std::vector<std::string> words = Words(name);
    std::string last = words.empty() ? std::string() : words.back();
    std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [word, colour] : kWords)
        if (last == word)
            return colour;
    return ColourOf(name);
}

// A texture as the disc keeps pictures: 32-bit texels in rows, red first,
// stored as runs, so that the large plain areas of a skin or a layer cost
// little.
bool TextureResource(int size, std::uint32_t colour, const std::vector<PersonPartsDesc::Paint>* paints, Resource& out)
{
    TextureImage image;
    image.width = static_cast<std::uint16_t>(size);
    image.height = static_cast<std::uint16_t>(size);
    image.format = 133;
    image.bitsPerPixel = 32;
    // One buffer for every picture of the run: a fresh megabyte for each
    // cost more in page faults than painting it.
    static thread_local Bytes scratch;
    scratch.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const std::uint8_t texel[4] = {static_cast<std::uint8_t>(colour >> 24), static_cast<std::uint8_t>(colour >> 16),
                                   static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)};
    auto paint = [&](int x0, int y0, int x1, int y1) {
        const int left = std::max(x0, 0);
        const int right = std::min(x1, size);
        if (left >= right)
            return;
        for (int y = std::max(y0, 0); y < std::min(y1, size); ++y)
        {
            std::uint8_t* at = scratch.data() + (static_cast<std::size_t>(y) * size + left) * 4;
            for (int x = left; x < right; ++x, at += 4)
                std::memcpy(at, texel, 4);
        }
    };
    if (!paints || paints->empty())
        paint(0, 0, size, size);
    else
        for (const PersonPartsDesc::Paint& area : *paints)
        {
            // Rectangles are in the quadrant's 256 units.
            const int* r = area.rect;
            paint(r[0] * size / 256, r[1] * size / 256, r[2] * size / 256, r[3] * size / 256);
        }
    image.levels.push_back(std::move(scratch));
    out.data = MakeDataHeader(EFormats::kTextures.maxVersion, EFormats::kTextures.magic, MakeTexturePayload(image));
    scratch = std::move(image.levels.front());
    return true;
}

std::uint32_t ParseColour(const std::string& text)
{
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vec3& a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

constexpr int kSides = 8;
constexpr float kPi = 3.14159265f;

// The angle of a ring's vertex k: the back first, the front (+y) halfway
// round, so that a face's features lie in the middle of its texture.
float SideAngle(int k)
{
    return -kPi / 2 + 2 * kPi * static_cast<float>(k) / kSides;
}

// 1 inside [from, to], falling to 0 over `fade` outside it.
float Band(float z, float from, float to, float fade)
{
    if (z >= from && z <= to)
        return 1.0f;
    const float d = z < from ? from - z : z - to;
    return d >= fade ? 0.0f : 1.0f - d / fade;
}

// The move of one vertex of a piece in a morph target; `at` is the vertex
// at rest, scaled, `ring` its cross-section, `k` its side, `scale` the
// stage's.
Vec3 TargetMove(int part, int target, const PersonPartModelOptions& options, const PersonPartsDesc::Ring& ring,
                const Vec3& at, int k, float scale)
{
    const float dx = at.x - ring.centre[0] * scale;
    const float dy = at.y - ring.centre[1] * scale;
    const float z = ring.z;
    if (part == 4 || part == 5 || part == 6)
    {
        // The neck's ring, where the head welds, stays.
        const float body = 1.0f - Band(z, 1.69f, 10.0f, 0.05f);
        switch (target)
        {
        case 1:
            return {-0.15f * dx * body, -0.15f * dy * body, 0.0f};
        case 2:
            return {0.25f * dx * body, 0.25f * dy * body, 0.0f};
        case 3:
            return {0.15f * dx * body, 0.0f, 0.0f};
        case 4:
        {
            const float front = std::max(0.0f, std::sin(SideAngle(k)));
            return {0.0f, 0.09f * scale * front * Band(z, 1.15f, 1.3f, 0.15f), 0.0f};
        }
        default:
            return {};
        }
    }
    if (part == 0 && options.head && target >= 1 &&
        static_cast<std::size_t>(target) < options.head->codeAndStyle.size())
    {
        const auto [code, style] = options.head->codeAndStyle[static_cast<std::size_t>(target)];
        const float step = static_cast<float>(style + 1);
        switch (code)
        {
        case 1: // eyes: the upper face wider
            return {0.08f * step * dx * Band(z, 1.86f, 1.92f, 0.04f), 0.0f, 0.0f};
        case 2: // nose: the front of the middle face forward
            return {0.0f, 0.012f * step * scale * (k == kSides / 2 ? 1.0f : 0.0f) * Band(z, 1.84f, 1.87f, 0.03f), 0.0f};
        case 3: // mouth: the lower face wider
            return {0.1f * step * dx * Band(z, 1.77f, 1.81f, 0.03f), 0.0f, 0.0f};
        case 4: // ears: the sides out
        {
            const float side = std::cos(SideAngle(k));
            return {0.012f * step * scale * side * Band(z, 1.85f, 1.89f, 0.03f), 0.0f, 0.0f};
        }
        default:
            return {};
        }
    }
    // Other parts have no targets that anything blends; a step widens.
    const float widen = 0.1f * static_cast<float>(target);
    return {widen * dx, widen * dy, 0.0f};
}

} // namespace

bool CompilePersonPartsText(const std::string& text, PersonPartsDesc& desc, std::string& error)
{
    desc = PersonPartsDesc{};
    LineReader lines(text, LineReader::Comments::kFromHash);
    auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
    PersonPartsDesc::Piece* lastPiece = nullptr;
    auto size = [&](int& value, const char* what) {
        if (!(lines.Words() >> value) || value < 4 || value > 1024 || value % 4 != 0)
            return fail(std::string(what) + " size must be a multiple of 4 from 4 to 1024");
        return true;
    };
    while (lines.Next())
    {
        const std::string& word = lines.First();
        std::istringstream& in = lines.Words();
        if (word == "skin")
        {
            if (!size(desc.skinSize, "a skin"))
                return false;
        }
        else if (word == "layer")
        {
            if (!size(desc.layerSize, "a layer"))
                return false;
        }
        else if (word == "stage")
        {
            std::string name;
            float scale = 0.0f;
            in >> name;
            const int stage = name == "child" ? PersonPartsDesc::kChild : name == "teen" ? PersonPartsDesc::kTeen : -1;
            if (stage < 0)
                return fail("stage names child or teen");
            std::string more;
            if (!(in >> scale) || !(scale > 0.0f && scale <= 4.0f) || (in >> more))
                return fail("a stage's scale is one number above 0 and at most 4");
            desc.stageScales[stage] = scale;
        }
        else if (word == "piece")
        {
            int part = -1;
            PersonPartsDesc::Piece piece;
            if (!(in >> part) || part < 0 || part >= kBodyParts)
                return fail("piece needs a body part 0 to 24");
            std::string more;
            if (!(in >> piece.node) || piece.node < 0 || piece.node > kMaxRigNode)
                return fail("a piece's rig node is 0 to " + std::to_string(kMaxRigNode));
            for (float& value : piece.uv)
                if (!(in >> value) || value < 0.0f || value > 256.0f)
                    return fail("a piece's texture rectangle is four numbers from 0 to 256");
            if (in >> more)
                return fail("a piece ends with its texture rectangle");
            desc.pieces[part].push_back(piece);
            lastPiece = &desc.pieces[part].back();
        }
        else if (word == "ring")
        {
            if (!lastPiece)
                return fail("ring outside a piece");
            PersonPartsDesc::Ring ring;
            std::string more;
            if (!(in >> ring.z >> ring.centre[0] >> ring.centre[1] >> ring.radii[0] >> ring.radii[1]) ||
                ring.radii[0] < 0.0f || ring.radii[1] < 0.0f || (in >> more))
                return fail("a ring is its height, its centre and two radii of 0 or more");
            lastPiece->rings.push_back(ring);
        }
        else if (word == "paint")
        {
            int part = -1;
            PersonPartsDesc::Paint paint;
            if (!(in >> part) || part < 0 || part >= kBodyParts)
                return fail("paint needs a body part 0 to 24");
            std::string more;
            for (int& value : paint.rect)
                if (!(in >> value) || value < 0 || value > 256)
                    return fail("a paint's rectangle is four numbers from 0 to 256");
            if (!(paint.rect[0] < paint.rect[2] && paint.rect[1] < paint.rect[3]) || (in >> more))
                return fail("a paint's rectangle runs from its low corner to its high corner");
            desc.paints[part].push_back(paint);
        }
        else if (word == "box")
        {
            int part = -1;
            if (!(in >> part) || part < 0 || part >= kBodyParts)
                return fail("box needs a body part 0 to 24");
            PersonPartsDesc::Box box;
            for (float& value : box.bounds)
                if (!(in >> value))
                    return fail("box needs six bounds after its body part");
            for (int axis = 0; axis < 3; ++axis)
                if (!(box.bounds[axis] < box.bounds[axis + 3]))
                    return fail("a box's low corner lies below its high corner on every axis");
            std::string node;
            if (in >> node)
            {
                std::istringstream number(node);
                int index = -1;
                if (!(number >> index) || !number.eof() || index < -1 || index > kMaxRigNode)
                    return fail("a box's rig node is -1 (none) or 0 to " + std::to_string(kMaxRigNode));
                std::string more;
                if (in >> more)
                    return fail("a box ends with its rig node");
                box.node = index;
            }
            desc.boxes[part].push_back(box);
        }
        else
            return fail("unknown statement \"" + word + "\"");
    }
    if (desc.skinSize == 0 || desc.layerSize == 0)
    {
        error = "the skin and layer sizes are wanted";
        return false;
    }
    for (const auto& pieces : desc.pieces)
        for (const PersonPartsDesc::Piece& piece : pieces)
            if (piece.rings.size() < 2)
            {
                error = "every piece wants two rings or more";
                return false;
            }
    if (desc.boxes[0].empty() && desc.pieces[0].empty())
    {
        error = "the head's box or piece (body part 0) is wanted";
        return false;
    }
    return true;
}

std::string PersonPartModelText(const PersonPartsDesc& desc, int part, int target, PersonPartsDesc::Stage stage)
{
    PersonPartModelOptions options;
    options.target = target;
    options.stage = stage;
    return PersonPartModelText(desc, part, options);
}

std::string PersonPartModelText(const PersonPartsDesc& desc, int part, const PersonPartModelOptions& options)
{
    const bool own = !desc.boxes[part].empty() || !desc.pieces[part].empty();
    const int shapesOf = own ? part : 0;
    const std::vector<PersonPartsDesc::Box>& boxes = desc.boxes[shapesOf];
    std::vector<const PersonPartsDesc::Piece*> pieces;
    for (const PersonPartsDesc::Piece& piece : desc.pieces[shapesOf])
        pieces.push_back(&piece);
    if (options.onePiece && part == 4)
        for (const PersonPartsDesc::Piece& piece : desc.pieces[5])
            pieces.push_back(&piece);
    const int stage = options.stage;
    const int target = options.target;
    // A smaller rig has the grown-ups' nodes where their positions scaled
    // about the origin put them, so a scaled shape sits on its node.
    const float scale = desc.stageScales[stage >= 0 && stage < PersonPartsDesc::kStages ? stage : 0];
    // Texture coordinates and normals come with the pieces; a part of boxes
    // alone has neither.
    const bool full = !pieces.empty();
    char line[160];
    const int firstNode = !boxes.empty() ? boxes.front().node : !pieces.empty() ? pieces.front()->node : -1;
    // A person's positions are fixed point, 4096 to the metre, as the
    // person's pose scales them (the controller's model scale); its texture
    // coordinates are fixed point alike, 4096 to the texture's side.
    std::string text =
        "flags weldable\nsubmodel " + std::to_string(firstNode) + "\npart " + options.shader + " short\n";
    auto vertex = [&](const Vec3& p, const Vec3& n, float u, float v) {
        if (full)
            std::snprintf(line, sizeof line, "v %ld %ld %ld %.4f %.4f %.4f %ld %ld\n",
                          std::lround(p.x * kFixedPerMetre), std::lround(p.y * kFixedPerMetre),
                          std::lround(p.z * kFixedPerMetre), n.x, n.y, n.z, std::lround(u * kFixedPerMetre),
                          std::lround(v * kFixedPerMetre));
        else
            std::snprintf(line, sizeof line, "v %ld %ld %ld\n", std::lround(p.x * kFixedPerMetre),
                          std::lround(p.y * kFixedPerMetre), std::lround(p.z * kFixedPerMetre));
        text += line;
    };
    // A morph target holds the moves of its model's vertices, not their
    // places: the engine adds the weighted targets to the model. A box's
    // target n pushes its sides out a tenth n times about its middle.
    const float widen = 0.1f * static_cast<float>(std::max(target, 0));
    for (const PersonPartsDesc::Box& box : boxes)
    {
        float at[6];
        for (int i = 0; i < 6; ++i)
            at[i] = box.bounds[i] * scale;
        float b[6];
        std::copy(std::begin(at), std::end(at), b);
        if (target > 0)
        {
            for (int axis : {0, 1})
            {
                const float middle = (at[axis] + at[axis + 3]) / 2;
                b[axis] = (at[axis] - middle) * widen;
                b[axis + 3] = (at[axis + 3] - middle) * widen;
            }
            b[2] = 0.0f;
            b[5] = 0.0f;
        }
        // Every strip is posed by its node's matrix, which moves the rig's
        // space at rest to the pose; a box that follows none goes with the
        // root, the person's place in the world.
        const std::string strip = "strip node " + std::to_string(std::max(box.node, 0)) + "\n";
        const Vec3 up{0.0f, 0.0f, 1.0f};
        // Four sides as one strip around the box, then the top and the
        // bottom.
        text += strip;
        const float xs[5] = {b[0], b[3], b[3], b[0], b[0]};
        const float ys[5] = {b[1], b[1], b[4], b[4], b[1]};
        for (int i = 0; i < 5; ++i)
        {
            vertex({xs[i], ys[i], b[2]}, up, 0.0f, 0.0f);
            vertex({xs[i], ys[i], b[5]}, up, 0.0f, 0.0f);
        }
        for (float z : {b[5], b[2]})
        {
            text += strip;
            vertex({b[0], b[1], z}, up, 0.0f, 0.0f);
            vertex({b[3], b[1], z}, up, 0.0f, 0.0f);
            vertex({b[0], b[4], z}, up, 0.0f, 0.0f);
            vertex({b[3], b[4], z}, up, 0.0f, 0.0f);
        }
    }
    for (const PersonPartsDesc::Piece* piece : pieces)
    {
        const std::size_t rings = piece->rings.size();
        // The places at rest, side 0 repeated at the end so that the
        // texture wraps once round.
        std::vector<std::vector<Vec3>> at(rings, std::vector<Vec3>(kSides + 1));
        for (std::size_t r = 0; r < rings; ++r)
        {
            const PersonPartsDesc::Ring& ring = piece->rings[r];
            for (int k = 0; k <= kSides; ++k)
            {
                const float angle = SideAngle(k % kSides);
                at[r][static_cast<std::size_t>(k)] = {(ring.centre[0] + ring.radii[0] * std::cos(angle)) * scale,
                                                      (ring.centre[1] + ring.radii[1] * std::sin(angle)) * scale,
                                                      ring.z * scale};
            }
        }
        auto place = [&](std::size_t r, int k) {
            const Vec3& p = at[r][static_cast<std::size_t>(k)];
            if (target <= 0)
                return p;
            return TargetMove(part, target, options, piece->rings[r], p, k % kSides, scale);
        };
        // Outward normals from the neighbours on the ring and along the
        // piece; a closed end faces along the piece.
        auto normal = [&](std::size_t r, int k) {
            const std::size_t up = r == 0 ? 0 : r - 1;
            const std::size_t down = r + 1 < rings ? r + 1 : r;
            const Vec3 around = Sub(at[r][static_cast<std::size_t>((k + 1) % kSides)],
                                    at[r][static_cast<std::size_t>((k + kSides - 1) % kSides)]);
            const Vec3 along = Sub(at[up][static_cast<std::size_t>(k)], at[down][static_cast<std::size_t>(k)]);
            Vec3 n = Cross(around, along);
            float length = Length(n);
            if (length < 1e-6f)
            {
                const float dz = at[r][0].z - at[r == 0 ? down : up][0].z;
                return Vec3{0.0f, 0.0f, dz >= 0.0f ? 1.0f : -1.0f};
            }
            return Vec3{n.x / length, n.y / length, n.z / length};
        };
        const std::string strip = "strip node " + std::to_string(piece->node) + "\n";
        // One strip between each pair of rings: the lower ring's vertex,
        // then the upper's, going round.
        for (std::size_t r = 0; r + 1 < rings; ++r)
        {
            const bool firstIsUpper = piece->rings[r].z >= piece->rings[r + 1].z;
            const std::size_t upper = firstIsUpper ? r : r + 1;
            const std::size_t lower = firstIsUpper ? r + 1 : r;
            text += strip;
            for (int k = 0; k <= kSides; ++k)
                for (std::size_t ring : {lower, upper})
                {
                    const float u = piece->uv[0] + (piece->uv[2] - piece->uv[0]) * static_cast<float>(k) / kSides;
                    const float v = piece->uv[1] + (piece->uv[3] - piece->uv[1]) * static_cast<float>(ring) /
                                                       static_cast<float>(rings - 1);
                    vertex(place(ring, k), target > 0 ? Vec3{} : normal(ring, k), u / 256.0f, v / 256.0f);
                }
        }
    }
    return text;
}

bool BuildPersonParts(const PersonPartsDesc& desc, const std::string& tablesJson, PersonPartsResources& out,
                      std::string& error)
{
    out = PersonPartsResources{};
    nlohmann::json source = nlohmann::json::parse(tablesJson, nullptr, false);
    if (source.is_discarded() || !source.is_object() || !source.contains("tables") || !source["tables"].is_array())
    {
        error = "the tav-making tables are no JSON table source";
        return false;
    }
    const nlohmann::json* parts = nullptr;
    for (const nlohmann::json& table : source["tables"])
        if (table.is_object() && table.value("name", "") == "Tav::TavPartsQLM6")
            parts = &table;
    if (!parts || !parts->contains("rows") || !(*parts)["rows"].is_array())
    {
        error = "the tav-making tables hold no \"Tav::TavPartsQLM6\" rows";
        return false;
    }
    // The head's targets follow its model codes and their styles.
    HeadTargets head;
    for (const nlohmann::json& table : source["tables"])
        if (table.is_object() && table.value("name", "") == "Tav::BodyPartTypeInfoTableQLM6" &&
            table.contains("rows") && table["rows"].is_array() && !table["rows"].empty())
        {
            const nlohmann::json& row = table["rows"][0];
            if (!row.is_object() || !row.contains("bodyParts") || !row["bodyParts"].is_array() ||
                row["bodyParts"].empty())
                continue;
            const nlohmann::json& first = row["bodyParts"][0];
            if (!first.is_object() || !first.contains("modelInfos") || !first["modelInfos"].is_array())
                continue;
            int code = 0;
            for (const nlohmann::json& info : first["modelInfos"])
            {
                const std::size_t styles = info.is_object() && info.contains("styles") && info["styles"].is_array()
                                               ? info["styles"].size()
                                               : 0;
                for (std::size_t style = 0; style < styles; ++style)
                    head.codeAndStyle.emplace_back(code, static_cast<int>(style));
                ++code;
            }
        }
    std::set<std::uint32_t> madeModels;
    std::set<std::uint32_t> madeTextures;
    auto names = [](const nlohmann::json& set, const char* key) {
        std::vector<std::string> list;
        if (set.contains(key) && set[key].is_array())
            for (const nlohmann::json& name : set[key])
                if (name.is_string() && !name.get<std::string>().empty())
                    list.push_back(name.get<std::string>());
        return list;
    };
    auto make = [&](const std::string& name, int size, std::uint32_t colour,
                    const std::vector<PersonPartsDesc::Paint>* paints) {
        if (!madeTextures.insert(ResourceId(name)).second)
            return;
        Resource resource{ResourceId(name), {}};
        TextureResource(size, colour, paints, resource);
        out.textures.push_back(std::move(resource));
        out.names.push_back(name);
    };
    // A layer of a part that wears its own texture is that texture; the
    // others paint where their part's shapes take the skin quadrant.
    auto layer = [&](const std::string& name, int part, bool onePiece) {
        const bool scalp = name.size() > 6 && name.compare(name.size() - 6, 6, "_scalp") == 0;
        if (WearsOwnTexture(part) && !(part == 3 && scalp))
        {
            make(name, desc.layerSize, ParseColour(LayerColourOf(name)), nullptr);
            return;
        }
        std::vector<PersonPartsDesc::Paint> paints = desc.paints[part];
        if (onePiece)
            paints.insert(paints.end(), desc.paints[5].begin(), desc.paints[5].end());
        make(name, desc.skinSize, ClearLayer(name) ? 0u : ParseColour(LayerColourOf(name)), &paints);
    };
    for (const nlohmann::json& row : (*parts)["rows"])
    {
        if (!row.is_object())
            continue;
        const std::string rowName =
            row.contains("name") && row["name"].is_string() ? row["name"].get<std::string>() : std::string();
        const std::string firstWord = rowName.substr(0, rowName.find(' '));
        const PersonPartsDesc::Stage stage = firstWord == "child"  ? PersonPartsDesc::kChild
                                             : firstWord == "teen" ? PersonPartsDesc::kTeen
                                                                   : PersonPartsDesc::kGrownUp;
        for (int part = 0; part < kBodyParts; ++part)
        {
            const std::string key = "p" + std::to_string(part);
            if (!row.contains(key) || !row[key].is_array())
                continue;
            for (const nlohmann::json& set : row[key])
            {
                if (!set.is_object())
                    continue;
                const std::vector<std::string> models = names(set, "modelIds");
                const std::vector<std::string> layers = names(set, "compositedTextureIds");
                const bool onePiece = part == 4 && set.contains("flags") && set["flags"].is_number_unsigned() &&
                                      (set["flags"].get<unsigned int>() & 0x40u) != 0;
                PersonPartModelOptions options;
                options.stage = stage;
                options.onePiece = onePiece;
                options.head = &head;
                // A hair set that paints nothing is a bald head: the person
                // model covers the pieces of its face shader with the head's
                // skin.
                if (part == 3 && !layers.empty() && std::all_of(layers.begin(), layers.end(), ClearLayer))
                    options.shader = rowName == "adult male" ? "AM_BASE_FACE" : "AF_BASE_FACE";
                for (std::size_t index = 0; index < models.size(); ++index)
                {
                    const std::string& name = models[index];
                    if (!madeModels.insert(ResourceId(name)).second)
                        continue;
                    ModelDesc model;
                    options.target = static_cast<int>(index);
                    if (!CompileModelText(PersonPartModelText(desc, part, options), model, error))
                    {
                        error = "model " + name + ": " + error;
                        return false;
                    }
                    out.models.push_back(Resource{ResourceId(name), WriteModel(model)});
                    out.names.push_back(name);
                }
                for (const std::string& name : layers)
                    layer(name, part, onePiece);
            }
        }
        if (row.contains("skins") && row["skins"].is_array())
            for (const nlohmann::json& skin : row["skins"])
                if (skin.is_object())
                    for (const std::string& name : names(skin, "textureIds"))
                        make(name, desc.skinSize, ParseColour(SkinColourOf(skin.value("name", ""))), nullptr);
    }
    return true;
}

} // namespace tavsdisc
