// What the heads-up display shows of the selected Tav's moodlets: copies of
// what the moodlet manager reported, the newest in front until the display
// sorts them by how strongly each one moves the mood.
#pragma once

#include <deque>
#include <string>

namespace UI
{

class MoodletNode
{
public:
    static constexpr std::size_t kNameUnits = 128;

    // The name is copied and cut to 127 units.
    MoodletNode(unsigned int id, unsigned int icon, int value, unsigned int hours, const unsigned short* name,
                bool positive);

    unsigned int GetId() const { return mId; }
    unsigned int GetIcon() const { return mIcon; }
    int GetValue() const { return mValue; }
    // Whole game hours left; 0 shows no time.
    unsigned int GetTime() const { return mTime; }
    void SetTime(unsigned int hours) { mTime = hours; }
    const std::u16string& GetName() const { return mName; }
    bool IsPositive() const { return mPositive; }

private:
    unsigned int mId;
    unsigned int mIcon;
    int mValue;
    unsigned int mTime;
    std::u16string mName;
    bool mPositive;
};

class CompareMoodletID
{
public:
    explicit CompareMoodletID(unsigned int id) : mId(id) {}
    bool operator()(const MoodletNode* node) const { return node && node->GetId() == mId; }

private:
    unsigned int mId;
};

// Owns its nodes. A node handed to Add belongs to the list only when Add
// answers true.
class MoodletList
{
public:
    using Nodes = std::deque<MoodletNode*>;
    using iterator = Nodes::iterator;

    MoodletList() = default;
    ~MoodletList();
    MoodletList(const MoodletList&) = delete;
    MoodletList& operator=(const MoodletList&) = delete;

    bool Add(MoodletNode* node);
    bool Delete(unsigned int id);
    void Sort();
    // The larger effect first; of equal size the bad one first.
    static bool CompareMoodChange(const MoodletNode* a, const MoodletNode* b);
    void Clear();
    iterator FindMoodlet(unsigned int id);
    bool IsMoodletExist(unsigned int id) { return FindMoodlet(id) != End(); }
    MoodletNode* GetNthMoodlet(int n) const;
    int Size() const { return static_cast<int>(mNodes.size()); }
    bool IsSorted() const { return mSorted; }
    iterator Begin() { return mNodes.begin(); }
    iterator End() { return mNodes.end(); }

private:
    bool mSorted = false;
    Nodes mNodes;
};

} // namespace UI
