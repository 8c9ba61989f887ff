/*
 * Makes the demo disc's home menu folder and save banners from constants, with no input files.
 * Each maker returns a file's bytes in memory, and the two Write functions put them on disk
 * through WriteBytes, stopping at the first failure and leaving the files already written in
 * place. IconTexel is the one source of the icon's picture, so the texture and the bitmap show the
 * same sign.
 */
#include "tools/disc/homemenu/HomeMenuWriter.h"

#include "platform/hbm/HBMFiles.h"

#include <fstream>
#include <utility>

namespace tavsdisc
{

namespace
{

constexpr int kIconSide = 56;

// The "not now" sign: a red disc with a white bar across, clear outside.
// Alpha 0 outside the disc; the bitmap form is the same over black.
void IconTexel(int x, int y, std::uint8_t* rgba)
{
    // Distances run from the texel's centre to the icon's centre at 28, so the picture is
    // symmetric: x = 27 and x = 28 give -0.5 and 0.5. The bar covers rows 23 to 32 and columns 11
    // to 44.
    const float dx = x + 0.5f - kIconSide / 2.0f;
    const float dy = y + 0.5f - kIconSide / 2.0f;
    const float r2 = dx * dx + dy * dy;
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
    if (r2 > 26.0f * 26.0f)
        return;
    const bool bar = dy > -5.0f && dy < 5.0f && dx > -17.0f && dx < 17.0f;
    rgba[0] = 255;
    rgba[1] = bar ? 255 : 40;
    rgba[2] = bar ? 255 : 40;
    rgba[3] = 255;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The write is skipped when the open failed; the stream keeps its failed state, so the test
    // below reports that too.
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::vector<std::uint8_t> Text(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A sound archive the host menu keeps but plays nothing from: its name and
// what it is for.
std::vector<std::uint8_t> SoundArchive(const char* what)
{
    return Text(std::string("HBMS 1 ") + what + "\n");
}

} // namespace

std::vector<std::uint8_t> HomeMenuLayout()
{
    HBMLayout layout;
    layout.backdrop = 0x10182890;
    // Back to the game across the top, the console's menu and reset below.
    layout.buttons = {
        {0, 80, 360, 70, 0x3A78D0FF, 0}, {-110, -50, 180, 70, 0x7A7A86FF, 1}, {110, -50, 180, 70, 0xC84A3CFF, 2}};
    return HBMWriteLayout(layout);
}

std::vector<std::uint8_t> HomeMenuIconTexture()
{
    std::vector<std::uint8_t> rgba(kIconSide * kIconSide * 4);
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x)
            IconTexel(x, y, &rgba[(y * kIconSide + x) * 4]);
    return HBMWriteIconTexture(kIconSide, kIconSide, rgba);
}

std::vector<std::uint8_t> HomeMenuIconBitmap()
{
    std::vector<std::uint8_t> bgr(kIconSide * kIconSide * 3);
    for (int row = 0; row < kIconSide; ++row)
    {
        const int y = kIconSide - 1 - row; // bottom-up
        for (int x = 0; x < kIconSide; ++x)
        {
            std::uint8_t rgba[4];
            IconTexel(x, y, rgba);
            std::uint8_t* out = &bgr[(row * kIconSide + x) * 3];
            // Three bytes a texel, blue first, with alpha left out; texels outside the disc come
            // out black because IconTexel zeroes their colour as well.
            out[0] = rgba[2];
            out[1] = rgba[1];
            out[2] = rgba[0];
        }
    }
    return HBMWriteIconBitmap(bgr);
}

bool WriteHomeMenu(const std::filesystem::path& disc, std::string& error)
{
    const std::filesystem::path folder = disc / kHomeMenuFolder;
    std::error_code failed;
    // The error_code form reports through failed instead of throwing, and a folder that already
    // exists is not an error.
    std::filesystem::create_directories(folder, failed);
    if (failed)
    {
        error = "cannot make " + folder.string() + ": " + failed.message();
        return false;
    }
    const std::vector<std::uint8_t> layout = HomeMenuLayout();
    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files = {
        {"homeBtn.arc", layout},
        {"homeBtn_ENG.arc", layout},
        {"homeBtn_GER.arc", layout},
        {"homeBtn_FRA.arc", layout},
        {"homeBtn_SPA.arc", layout},
        {"homeBtn_ITA.arc", layout},
        {"homeBtn_NED.arc", layout},
        {"SpeakerSe.arc", SoundArchive("remote speaker sounds")},
        {"HomeButtonSe.arc", SoundArchive("menu sounds")},
        {"home.csv", Text("id,text\nback,Back to the game\nmenu,Console menu\nreset,Reset\n")},
        {"config.txt", Text("# home menu settings\nbuttons=3\n")},
        {"homeBtnIcon.tpl", HomeMenuIconTexture()},
        {"homeBtnIcon.dat", HomeMenuIconBitmap()},
    };
    for (const auto& [name, bytes] : files)
        if (!WriteBytes(folder / name, bytes, error))
            return false;
    return true;
}

std::vector<std::uint8_t> SaveBanner()
{
    std::vector<std::uint8_t> banner(kSaveBannerSize);
    const char* const comments[2] = {"tavs", "Saved games"};
    // Each character goes in the low byte of its UTF-16 unit, and the high byte stays 0 from the
    // vector, which suits plain ASCII: the S of the second line lands at 0x61. Stopping at 32
    // units keeps a longer text inside its line's 64 bytes.
    for (int line = 0; line < 2; ++line)
        for (std::size_t i = 0; comments[line][i] != '\0' && i < 32; ++i)
            banner[kSaveBannerComments[line] + 2 * i + 1] = static_cast<std::uint8_t>(comments[line][i]);
    return banner;
}

// The disc folder must exist already: nothing here creates it, and without it the first banner
// fails to open.
bool WriteSaveBanners(const std::filesystem::path& disc, std::string& error)
{
    const std::vector<std::uint8_t> banner = SaveBanner();
    for (const char* name :
         {"banner_ENG.bin", "banner_FRE.bin", "banner_GER.bin", "banner_ITA.bin", "banner_SPA.bin", "banner_DUT.bin"})
        if (!WriteBytes(disc / name, banner, error))
            return false;
    return true;
}

} // namespace tavsdisc
