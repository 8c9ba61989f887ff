// Typed views of named tables of the object database whose rows the
// primitives read by byte offset. A view checks the table's row size once:
// a table whose rows are not the size its readers expect is refused whole,
// so no field is ever read beyond a row.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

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

    // What cooking reads of a recipe row. Four ingredient slots, each a
    // reference to an "IngredientType" row, a reference to an "Ingredient"
    // row (the specific ingredient; none for any of the type) and a value
    // (-1 for an unused slot).
    static constexpr int kSlots = 4;
    static constexpr unsigned int kTypeRefsAt = 4;
    static constexpr unsigned int kTokenRefsAt = 20;
    static constexpr unsigned int kSlotValuesAt = 36;
    static constexpr unsigned int kScoreValuesAt = 44;
    static constexpr int kScoreValues = 9;
    static constexpr unsigned int kExtraValueAt = 62;
    static constexpr unsigned int kSecondExtraValueAt = 64;
    static constexpr unsigned int kAutoLearnAt = 112;
    static constexpr unsigned int kRequiredLevelAt = 113;
    static constexpr unsigned int kPairAt = 114;
    static constexpr unsigned int kSpecialAt = 116;
    static constexpr const char* kIngredientTypeName = "IngredientType";
    static constexpr unsigned int kIngredientTypeRowSize = 4;
    static constexpr const char* kIngredientName = "Ingredient";
    static constexpr unsigned int kIngredientRowSize = 36;

    ERQRow GetRow(unsigned int row) const { return mTable[row]; }
    // The first row of the recipe id whose references all land on rows of
    // their tables; invalid when none. A row naming anything else is never
    // used, so no reader follows a reference out of its table.
    ERQRow FindRecipe(short id) const;
    bool IsUsable(unsigned int row) const;
    // A slot's rows; invalid for none (and for a row FindRecipe refuses).
    static ERQRow GetIngredientType(ERQRow recipe, int slot);
    static ERQRow GetIngredientToken(ERQRow recipe, int slot);
    static short GetSlotValue(ERQRow recipe, int slot) { return recipe.I16(kSlotValuesAt + 2 * SlotOffset(slot)); }

private:
    static unsigned int SlotOffset(int slot) { return static_cast<unsigned int>(slot); }
    ERQTable<> mTable;
    ERQTable<> mTypes;
    ERQTable<> mIngredients;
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
