// The icon of a need by its commodity kind, shared by the Tav menu's needs
// panel and the career action screen. Stateless: the table is fixed and its
// picture ids are hashed once, before the first lookup.
#pragma once

namespace UI
{

class NeedTable
{
public:
    struct stNeedData
    {
        unsigned int commodityKind;
        unsigned int imageId;
    };
    static constexpr unsigned int kNeedCount = 7;

    static NeedTable& GetSingleton();
    // Null until GetSingleton has made it, and again after DestroySingleton.
    static NeedTable* Existing();
    static void DestroySingleton();

    // The picture of the first row of that kind; the blank picture for a
    // kind the table does not list.
    unsigned int GetNeedShader(unsigned int commodityKind) const;

    static const stNeedData* GetNeedData();

private:
    NeedTable() = default;
};

} // namespace UI
