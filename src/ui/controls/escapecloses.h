#pragma once

class QWidget;

namespace ormic {

// Escape closes the window, as it closes a dialog.
void CloseOnEscape(QWidget *window);

} // namespace ormic
