// The demo's careers show their workplaces' pictures: the display record of
// the kind a career names as its workplace, whose picture the workplaces'
// sheet draws. The job offer and the career history ask for them through
// the career screens' and the Tav menu's services.
#include "engine/resource/EResourceManager.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "tests/simulation/life/careers/CareerTable.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "ui/screens/live/career/CareerScreenServices.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace
{

std::string DemoText(const std::string& path)
{
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/" + path);
    EXPECT_TRUE(file) << path;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::set<unsigned int> SheetPictures(const std::string& sheet)
{
    std::set<unsigned int> pictures;
    std::istringstream lines(DemoText(sheet));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            pictures.insert(EResourceManager::CalcId(line.substr(0, line.find(' ')).c_str(), true));
    return pictures;
}

TEST(DemoWorkplaces, EveryCareerShowsAPictureOfItsOwnFromTheWorkplacesSheet)
{
    const std::string objects = DemoText("quickdatas/TAVSOBJECTS.json");
    const std::string createATav = DemoText("quickdatas/CREATEATAV.json");
    cattest::Catalog catalog(DemoText("binaries/allobjects.odf.json"), true, objects.c_str(), createATav.c_str());
    lifetest::CareerTable careers(DemoText("quickdatas/TAVSCAREERS.json"));
    const std::set<unsigned int> sheet = SheetPictures("shaders/workplaces.icons");
    UI::CareerScreenServices screens;
    UI::TavMenuServices menu;
    std::set<unsigned int> shown;
    for (int id : {1, 2, Simulation::Careers::CareerDataManager::cSchoolCareerID})
    {
        const Simulation::Careers::Career career = careers.Data().GetCareerByID(id);
        ASSERT_TRUE(career) << id;
        const unsigned int picture = screens.CareerIcon(career);
        EXPECT_EQ(sheet.count(picture), 1u) << "career " << id << " workplace " << career.GetWorkplaceGUID();
        EXPECT_EQ(menu.GetCareerObjectIcon(career.GetWorkplaceGUID()), picture) << "career " << id;
        shown.insert(picture);
    }
    EXPECT_EQ(shown.size(), 3u) << "each workplace has a picture of its own";
}

} // namespace
