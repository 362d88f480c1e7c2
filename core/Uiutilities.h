#pragma once

#include <vector>

// Spreads the parent's client width over the columns of a grid: column 0 keeps its width,
// the middle columns share the rest evenly and the last one takes what remains.
// A grid with one column is left alone.
void AutoFitGridColumns(std::vector<int>& columnWidths, int parentClientWidth);
