// A registry over the object tests' catalogue with persons built by the
// person class, a simulator, and the headless population manager and town
// installed fresh for each test.
#pragma once

#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/CatalogServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <memory>

namespace persontest
{

class Persons : public regtest::Registry
{
protected:
    Persons()
    {
        cXPerson::InstallPersonClass();
        SetSpawnerManager(&spawner);
        SetPersonTownServices(&town);
    }
    ~Persons() override
    {
        registry.KillAllObjects();
        cXPerson::UninstallPersonClass();
        SetSpawnerManager(nullptr);
        SetPersonTownServices(nullptr);
        cXPerson::DeleteCollisionGrid();
    }

    // A registered, initialised person linked to a record with the id.
    cXPerson* AddPerson(short recordId)
    {
        auto record = std::make_unique<Neighbor>(recordId, Kind(regtest::kVisitor));
        town.AddNeighbor(record.get());
        records.push_back(std::move(record));
        auto* person = dynamic_cast<cXPerson*>(Make(regtest::kVisitor));
        EXPECT_NE(person, nullptr);
        EXPECT_NE(registry.AddObject(person, 0), 0);
        person->SetPersonData(cXPerson::kRecordIdEntry, recordId);
        person->Initialize();
        return person;
    }

    cSimulator simulator;
    SpawnerManager spawner;
    PersonTownServices town;
    std::vector<std::unique_ptr<Neighbor>> records;
};

// The person's kind carries a description while it lives.
class Described
{
public:
    explicit Described(cXPerson* person) : mKind(person->GetSelector())
    {
        SetCatalogServices(&mCatalog);
        mKind->mpTavDescription = &description;
    }
    ~Described()
    {
        mKind->mpTavDescription = nullptr;
        SetCatalogServices(nullptr);
    }
    Described(const Described&) = delete;
    Described& operator=(const Described&) = delete;

    TownTavDescription description{3};

private:
    ObjSelector* mKind;
    TownCatalogServices mCatalog;
};

} // namespace persontest
