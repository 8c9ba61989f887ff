// Random first and last names for generated persons, from three named data
// tables of the object database, filled once at game start.
#pragma once

#include "foundation/text/EString.h"

#include <vector>

class EQTableSet;

namespace Simulation
{
class NameBank
{
public:
    static constexpr const char* kLastNameTable = "NameBankLastName";
    static constexpr const char* kMaleFirstNameTable = "NameBankMaleFirstName";
    static constexpr const char* kFemaleFirstNameTable = "NameBankFemaleFirstName";

    static std::vector<EString> sLastNames;
    static std::vector<EString> sMaleFirstNames;
    static std::vector<EString> sFemaleFirstNames;

    // From the catalogue's object database.
    static void InitData();
    // Fills the lists only when all three tables exist and each has a row;
    // otherwise nothing changes.
    static void InitData(const EQTableSet* database);

    // Draw from the program's C-library generator, so one seed gives the
    // same names; empty while the list is.
    static EString GetRandomLastName();
    static EString GetRandomFirstName(bool male);
};
} // namespace Simulation
