// The relationship matrix: a list of arrays in the order they were made, no
// two with the same key. A loaded matrix may hold empty slots, which keep
// their place in the list and in the save.
#pragma once

#include "simulation/town/services/NeighborServices.h"

#include <memory>
#include <vector>

class RelMatrixImpl : public RelMatrix
{
public:
    struct RelArray
    {
        int key = 0;
        std::vector<int> values;
    };

    void CopyTo(RelMatrix& target) const override;
    int GetArraySize(int key) const override;
    void SetArraySize(int key, int size) override;
    void RemoveArray(int key) override;
    void Clear() override;
    int GetValue(int key, int index) const override;
    void SetValue(int key, int index, int value) override;
    void DoStream(ReconBuffer* stream, int version) override;
    int CountKeys() const override { return static_cast<int>(mArrays.size()); }
    int GetNthKey(int n) const override;

private:
    RelArray* FindArray(int key) const;
    RelArray* CreateNewArray(int key);
    static void StreamArray(RelArray& array, ReconBuffer* stream, int version);

    std::vector<std::unique_ptr<RelArray>> mArrays;
};
