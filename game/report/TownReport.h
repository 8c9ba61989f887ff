// The lines that tell of the town and the displayed lot rather than of one
// tav: the lots, the walls, the street, the animators and displays, the
// town's demographic measurements and progression, the population and
// what a picture shows.
#pragma once

#include <string>

namespace GameReport
{

// The displayed lot as entering built it: its rooms, the lights it keeps
// for them and the objects' display instances by the class each asks for.
void ReportDisplayedLot();
// The wall pieces of the displayed lot's shells: none while a shell shows
// its low-detail model, as each does until the streaming loads it in full.
int DisplayedShellPieces();
// What a picture shows: the selected tav and where it stands, and what the
// player camera does.
std::string DescribeView();
// Where the house's persons stand against the level's ground below them.
void ReportGround();
// The level's lots at entry: ids, names, rectangles, kinds, nesting.
void ReportLots();
// The active lot's wall runs by list.
void ReportWalls();
// The cars of the street traffic and the lots' building shells.
void ReportStreet();
// Where the street's cars have driven to by the end of the run.
void ReportCars();
// The animator class of every person in the world.
void ReportAnimators();
// "displays WHEN: NAME set up state S changes N, ..." of every person's
// display instance.
void ReportDisplays(const char* when);
// Story progression's measurements of the town and their total error,
// as the tuning of the objects tables judges them; nothing is changed.
void ReportDemographics();
// The town progression's counters and the stand-in level's buildings.
void ReportTownProgression();
// How many tavs the population manager has in the world, waiting for a
// place and parked out of the world.
void ReportSpawner();

} // namespace GameReport
