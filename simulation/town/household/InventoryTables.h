// The catalogue tables inventories read, by name and the least row size the
// readers rely on. A table that is missing or has shorter rows reads as
// absent, so no reader looks past a row.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

inline constexpr const char* kInventoryTokensTable = "InventoryTokens";
inline constexpr unsigned int kInventoryTokensRowSize = 24;
inline constexpr const char* kIngredientTable = "Ingredient";
inline constexpr unsigned int kIngredientRowSize = 36;
inline constexpr const char* kClothingItemsTable = "ClothingItems";
inline constexpr unsigned int kClothingItemsRowSize = 16;
inline constexpr const char* kBooksDataTable = "BooksData";
inline constexpr unsigned int kBooksDataRowSize = 20;
inline constexpr const char* kCompositionsDataTable = "CompositionsData";
inline constexpr unsigned int kCompositionsDataRowSize = 12;

// The table of the catalogue's object database; invalid when absent or when
// its rows are shorter than rowSize or reach past the database.
ERQTable<> InventoryTable(const char* name, unsigned int rowSize);
