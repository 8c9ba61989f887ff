// Typed views of named tables of the object database whose rows the
// primitives read by byte offset. A view checks the table's row size once:
// a table whose rows are not the size its readers expect is refused whole,
// so no field is ever read beyond a row.
#pragma once

#include "engine/formats/ERQuickdata.h"

class FoodResultTable
{
public:
    static constexpr const char* kName = "FoodResult";
    static constexpr unsigned int kRowSize = 120;
    static constexpr unsigned int kNameKeysAt = 68;
    static constexpr int kNameKinds = 11;

    // The catalogue's table, or an invalid view.
    FoodResultTable();
    explicit FoodResultTable(const ERQTable<>& table);

    bool IsValid() const { return mTable.IsValid(); }
    unsigned int Count() const { return mTable.rowCount(); }
    short GetFoodID(unsigned int row) const { return mTable[row].I16(0); }
    // The text key of a name kind 0 to 10; null outside.
    const char* GetNameKey(unsigned int row, int kind) const;
    // The first row of the food id; -1 when none.
    int FindFood(short foodId) const;

private:
    ERQTable<> mTable;
};

class CompositionsDataTable
{
public:
    static constexpr const char* kName = "CompositionsData";
    static constexpr unsigned int kRowSize = 12;
    static constexpr unsigned int kNameKeyAt = 8;

    CompositionsDataTable();
    explicit CompositionsDataTable(const ERQTable<>& table);

    bool IsValid() const { return mTable.IsValid(); }
    unsigned int Count() const { return mTable.rowCount(); }
    const char* GetNameKey(unsigned int row) const { return mTable[row].String(kNameKeyAt); }

private:
    ERQTable<> mTable;
};

// The icons a dialog may show by row: a texture's resource id and its size.
class DialogIconTable
{
public:
    static constexpr const char* kName = "DialogIconTable";
    static constexpr unsigned int kRowSize = 8;

    DialogIconTable();
    explicit DialogIconTable(const ERQTable<>& table);

    bool IsValid() const { return mTable.IsValid(); }
    unsigned int Count() const { return mTable.rowCount(); }
    unsigned int GetTexture(unsigned int row) const { return mTable[row].U32(0); }
    short GetWidth(unsigned int row) const { return mTable[row].I16(4); }
    short GetHeight(unsigned int row) const { return mTable[row].I16(6); }

private:
    ERQTable<> mTable;
};
