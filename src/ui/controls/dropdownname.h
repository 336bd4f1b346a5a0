#pragma once

namespace ormic {

// Screen readers hear a drop-down list by its name (its accessible name,
// or the label it is the buddy of) and its chosen item as its value, on
// every platform. Qt's own reading on Linux gives the chosen item as the
// name, so a list without a label beside it is heard as "Aqua, combo box".
// Installs the reading for every non-editable drop-down list made after the
// call; calling again changes nothing.
void InstallDropDownNames();

} // namespace ormic
