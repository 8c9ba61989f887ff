// The stand-in body parts of the people: one source names the tav-making
// tables, and every model and texture those tables name becomes a
// resource, so that a person's model can be built from any record before
// its real meshes and paintings exist.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace tavsdisc
{

// The source text, one statement a line, '#' starts a comment:
//   skin SIZE                            (skin textures, SIZE x SIZE; first)
//   layer SIZE                           (the textures that parts without a skin
//                                         quadrant wear, SIZE x SIZE)
//   box PART X0 Y0 Z0 X1 Y1 Z1 [NODE]    (a box of every model of body part PART,
//                                         0 to 24, in the rig's space at rest,
//                                         following rig node NODE; -1, the
//                                         default, follows none)
//   piece PART NODE U0 V0 U1 V1          (a loft of body part PART following
//                                         rig node NODE, its texture in the
//                                         rectangle U0 V0 U1 V1 of its skin
//                                         quadrant, 256 units a side)
//   ring Z CX CY RX RY                   (the piece's next cross-section: an
//                                         ellipse at height Z about (CX, CY),
//                                         radii RX and RY; 0 closes the end)
//   paint PART X0 Y0 X1 Y1               (where a layer of PART paints its skin
//                                         quadrant; elsewhere it is clear)
//   stage child|teen SCALE               (the shapes of that life stage's rows are
//                                         the grown-ups' scaled by SCALE, above 0
//                                         and at most 4, about the rig's origin;
//                                         1 when not given)
// A body part takes every box and piece given for it, in order (a body's legs,
// arms or shoes are shapes of their own bones); one without any gets the
// head's. A one-piece torso set (clothing flag 0x40) wears the lower body's
// shapes too, as the lower body is not drawn under it.
// Colours come from the names: a skin from its row's name, a layer from its
// last word (a colour's name or letter) or from its whole name; a layer
// named "none" or "skin" is clear, so that the skin shows. A row's stage is
// the first word of its name; a model named by rows of two stages takes the
// size of the first that names it.
struct PersonPartsDesc
{
    enum Stage
    {
        kGrownUp,
        kTeen,
        kChild,
        kStages
    };
    int skinSize = 0;
    int layerSize = 0;
    float stageScales[kStages] = {1.0f, 1.0f, 1.0f};
    struct Box
    {
        float bounds[6] = {};
        int node = -1;
    };
    struct Ring
    {
        float z = 0.0f;
        float centre[2] = {};
        float radii[2] = {};
    };
    struct Piece
    {
        int node = 0;
        float uv[4] = {};
        std::vector<Ring> rings;
    };
    struct Paint
    {
        int rect[4] = {};
    };
    std::vector<Box> boxes[25];
    std::vector<Piece> pieces[25];
    std::vector<Paint> paints[25];
};

// The highest rig node a box may follow.
constexpr int kMaxRigNode = 255;

bool CompilePersonPartsText(const std::string& text, PersonPartsDesc& desc, std::string& error);

// The models (for the "models" folder) and the skin and layer textures (for
// "textures"; not the icons) that the "Tav::TavPartsQLM6" table of the tav-making tables' JSON source
// names, each once, in the order first named.
struct PersonPartsResources
{
    std::vector<Resource> models;
    std::vector<Resource> textures;
    // The name of every model and texture made, for those who list them.
    std::vector<std::string> names;
};

bool BuildPersonParts(const PersonPartsDesc& desc, const std::string& tablesJson, PersonPartsResources& out,
                      std::string& error);

// The head's morph targets by their place in its model list: the model
// code (1 eyes, 2 nose, 3 mouth, 4 ears) and the style each target is, as
// the type info table of the tables lists the head's codes and styles.
struct HeadTargets
{
    std::vector<std::pair<int, int>> codeAndStyle;
};

// How one stand-in model is made.
struct PersonPartModelOptions
{
    // 0 for the model itself, 1 and on for its morph targets.
    int target = 0;
    PersonPartsDesc::Stage stage = PersonPartsDesc::kGrownUp;
    // A one-piece torso wears the lower body's shapes too.
    bool onePiece = false;
    const HeadTargets* head = nullptr;
    // The shader its pieces name: the skin's, or the one whose pieces the
    // person model covers with the head's skin (a bald head's hair).
    std::string shader = "TAVSKIN";
};

// The model text of one stand-in of the body part. A set's models after its
// first are its morph targets, which hold the moves of their model's
// vertices: for the body's clothing target 1 narrows, 2 widens, 3 broadens
// across, 4 rounds the belly; for the head each target moves its own face
// region (eyes, nose, mouth or ears) by its style. A seam that neighbours
// weld moves alike on both sides or stays. A box's target `target` is the
// box widened across by a tenth per step about its middle, its heights kept.
std::string PersonPartModelText(const PersonPartsDesc& desc, int part, const PersonPartModelOptions& options);
std::string PersonPartModelText(const PersonPartsDesc& desc, int part, int target = 0,
                                PersonPartsDesc::Stage stage = PersonPartsDesc::kGrownUp);

} // namespace tavsdisc
