#pragma once

#include "model/colors.h"

#include <array>
#include <vector>

class QComboBox;

namespace ormic {

// Fills a non-editable combo box with the standard colours, each item a
// swatch and its name, the colour value kept as the item's data.
void FillStandardColors(QComboBox *box);

// The colour values of the items, in list order.
std::vector<TColor> ColorsOf(const QComboBox *box);

// Selects the item of the given colour without raising the user's
// `activated` signal; nothing happens when no item has it.
void SelectColor(QComboBox *box, TColor color);

TColor SelectedColor(const QComboBox *box);

} // namespace ormic
