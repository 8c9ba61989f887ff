/*
 * Holds three lists of names and picks from them at random. InitData copies them out of the object
 * database; until that succeeds, the getters return empty names.
 */
#include "simulation/town/record/NameBank.h"

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/registry/ObjectFolder.h"

namespace Simulation
{
std::vector<EString> NameBank::sLastNames;
std::vector<EString> NameBank::sMaleFirstNames;
std::vector<EString> NameBank::sFemaleFirstNames;

namespace
{
// One text a row.
void Fill(std::vector<EString>& list, const ERQTable<>& table)
{
    list.resize(table.rowCount());
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        // A row without text becomes an empty name, so the list keeps one entry for each row.
        const char* text = table[i].String(0);
        list[i] = EString(text ? text : "");
    }
}

EString Pick(const std::vector<EString>& list)
{
    // Leaving early avoids a division by zero below and uses up no random number.
    if (list.empty())
        return EString();
    const unsigned int r = static_cast<unsigned int>(Rand());
    // The remainder keeps the index in range: a draw of 17 over five names picks index 2.
    return list[r % list.size()];
}
} // namespace

void NameBank::InitData()
{
    const ObjectFolder* folder = GetObjectFolder();
    InitData(folder ? folder->GetObjectsDatabase() : nullptr);
}

void NameBank::InitData(const EQTableSet* database)
{
    if (!database)
        return;
    const ERQTable<> last = database->getTable(kLastNameTable);
    const ERQTable<> male = database->getTable(kMaleFirstNameTable);
    const ERQTable<> female = database->getTable(kFemaleFirstNameTable);
    // The three tables are checked before the first list is touched, so a missing one cannot leave
    // old and new names mixed.
    if (!last || !male || !female || last.rowCount() == 0 || male.rowCount() == 0 || female.rowCount() == 0)
        return;
    Fill(sLastNames, last);
    Fill(sMaleFirstNames, male);
    Fill(sFemaleFirstNames, female);
}

EString NameBank::GetRandomLastName()
{
    return Pick(sLastNames);
}

EString NameBank::GetRandomFirstName(bool male)
{
    return Pick(male ? sMaleFirstNames : sFemaleFirstNames);
}
} // namespace Simulation
