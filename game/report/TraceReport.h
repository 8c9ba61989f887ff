// The developer's trace at its periods (`--report-every HOURS`): the
// household's funds and what stands in another object's slot, where the
// player camera looks and what floats above the lot, the wall fade, the
// objects' graphic states, the streaming; then per person its motives,
// mood, animator, action and place, its lot, its place in life, traits and
// skills, careers, lifetime points and moodlets; the opportunities, every
// relationship and the weather.
#pragma once

class Neighbor;

namespace Simulation
{
namespace Careers
{
class PersonCareerManager;
}
} // namespace Simulation

class TraceReport
{
public:
    explicit TraceReport(int house) : mHouse(house) {}

    // One period's lines. The wall fade is set up as the frame's draw sets
    // it up, and the objects' graphic changes are taken.
    void Report() const;

private:
    // The household's funds and what stands in another object's slot.
    void ReportHousehold() const;
    // Where the player's camera looks: its mode, zoom and target.
    void ReportCamera() const;
    // The runs the wall fade holds down around the selected person.
    void ReportWallFade() const;
    void ReportObjectModels() const;
    // Every person's opportunities: taken, completed and offered as a giver.
    void ReportOpportunities() const;
    void ReportTraitsAndSkills(const Neighbor& record) const;
    void ReportCareers(const Simulation::Careers::PersonCareerManager& careers) const;

    int mHouse;
};
