// The camera's debug lines: where it stands and looks, how far it is zoomed
// and whether the director has it.
#include "engine/formats/graphics/ERFont.h"
#include "foundation/text/Printf.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"

// Fills the whole array the caller owns: the heights first, then one text per line. The reference
// to an array fixes its length at compile time, so a buffer with fewer lines cannot be passed.
void ETavsCam::GetCameraInfo(InfoLine (&lines)[kInfoLines]) const
{
    EVec3 eye;
    EVec3 lookAt;
    EVec3 up;
    GetPos(eye, lookAt, up);
    const TavsCameraParameters& p = *m_pParams;
    const double fov = GetFov();
    const int director = GetCameraServices().IsDirectorInControl() ? 1 : 0;
    // Steps are 0.05 apart except between 0.3 and 0.4, where the gap sets the field of view limits
    // and the director flag apart from the five live values above.
    static constexpr float kHeights[kInfoLines] = {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.4f, 0.45f, 0.5f};
    for (int i = 0; i < kInfoLines; ++i)
        lines[i].y = kHeights[i];
    const auto line = [&lines](int i) { return lines[i].text; };
    constexpr unsigned long kSize = sizeof(InfoLine::text);
    Snprintf(line(0), kSize, "Camera Pos: %.4f %.4f %.4f", static_cast<double>(eye.x), static_cast<double>(eye.y),
             static_cast<double>(eye.z));
    Snprintf(line(1), kSize, "Target Pos: %.4f %.4f %.4f", static_cast<double>(lookAt.x), static_cast<double>(lookAt.y),
             static_cast<double>(lookAt.z));
    Snprintf(line(2), kSize, "Up vector: %.4f %.4f %.4f", static_cast<double>(up.x), static_cast<double>(up.y),
             static_cast<double>(up.z));
    Snprintf(line(3), kSize, "FOV: %.2f", fov);
    Snprintf(line(4), kSize, "ZOOM: %.4f", static_cast<double>(GetZoom()));
    // Nothing here sorts the two limits. Each label follows the zoom end its field belongs to, so
    // MIN FOV may print the larger number.
    Snprintf(line(5), kSize, "MIN FOV: %.2f", static_cast<double>(p.m_fovMinZoom));
    Snprintf(line(6), kSize, "MAX FOV: %.2f", static_cast<double>(p.m_fovMaxZoom));
    Snprintf(line(7), kSize, "CAM DIR: %d", director);
}

void ETavsCam::DrawCameraInfo(ERC* rc) const
{
    // The lines are built only after both early returns, so a hidden display costs no formatting.
    if (!rc || m_pParams->m_showDebugInfo == 0)
        return;
    ERFont* font = GetCameraServices().GetUIFont();
    if (!font)
        return;
    InfoLine lines[kInfoLines];
    GetCameraInfo(lines);
    font->SetSize(kInfoFontSize, 0.0f, true);
    font->SetColor(EVec4(1.0f, 1.0f, 1.0f, 1.0f));
    font->Select(rc);
    for (const InfoLine& line : lines)
        font->Draw(rc, line.text, EVec2(kInfoX, line.y), kFontAlignLeft, kFontAlignTop, nullptr);
}
