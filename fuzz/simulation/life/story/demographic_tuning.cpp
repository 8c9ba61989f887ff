// Story progression's tuning tables from any compact table image, then a
// sequence of measurement operations on the tunings it builds: the reader
// must refuse rows that do not fit, and the curves, buckets and histograms
// must count, sample and compare without reading outside their points or
// leaving a count below zero.
#include "fuzz/FuzzOps.h"
#include "fuzz/TableImage.h"
#include "simulation/life/story/DemographicTuningTable.h"
#include "simulation/life/story/Demographics.h"

#include <cstdint>

using namespace Simulation::StoryProgression;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(data, size);
    fuzztables::WithTableImage(input.data.data(), input.data.size(), [&](EQTableSet& tables) {
        const DemographicTuningTable tuning(&tables);
        volatile float sink = 0.0f;
        for (const auto& [key, entry] : tuning.GetDemographicTunings())
        {
            for (float x : {-150.0f, -1.0f, 0.0f, 0.5f, 3.0f, 100.0f})
                sink = sink + entry->Evaluate(x) + entry->GetSlope(x);
            sink = sink + entry->SampleHistogram();
        }
        Demographics demographics(&tuning);
        std::vector<std::unique_ptr<Demographic>> copies = demographics.CloneAll();
        fuzzops::Ops ops(input.ops);
        while (!ops.Done() && !copies.empty())
        {
            Demographic* target = copies[ops.Byte() % copies.size()].get();
            auto* histogram = dynamic_cast<HistogramDemographic*>(target);
            const float value = static_cast<float>(static_cast<std::int8_t>(ops.Byte()));
            switch (ops.Byte() % 7)
            {
            case 0:
                if (histogram)
                    histogram->AddItem(value);
                break;
            case 1:
                if (histogram)
                    histogram->RemoveItem(value);
                break;
            case 2:
                if (histogram)
                    histogram->AddMultipleItems(value, ops.Byte());
                break;
            case 3:
                target->Add(static_cast<int>(value));
                break;
            case 4:
                target->Complete();
                sink = sink + target->GetError();
                break;
            case 5:
            {
                HouseholdCreationSpec spec;
                spec.MakeTypicalFamily(ops.Byte() % 8);
                target->Add(spec);
                for (const TavCreationSpec& member : spec.members)
                    target->Add(member);
                break;
            }
            default:
                target->Clear();
                break;
            }
            if (histogram && histogram->GetItemCount() < 0)
            {
                std::fprintf(stderr, "a histogram counts %d items\n", histogram->GetItemCount());
                std::abort();
            }
        }
        for (auto& copy : copies)
        {
            copy->Complete();
            sink = sink + copy->GetError();
        }
    });
    return 0;
}
