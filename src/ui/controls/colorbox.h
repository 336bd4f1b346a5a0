#pragma once

#include "model/model.h"

#include <array>
#include <vector>

class QComboBox;

namespace ormic {

struct NamedColor {
    const char *Name;
    TColor Value;
};

// The sixteen standard colours with their plain English names.
extern const std::array<NamedColor, 16> StandardColors;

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
