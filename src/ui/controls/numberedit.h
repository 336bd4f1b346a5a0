#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace ormic {

// Lets an edit accept ASCII digits only; a typed or pasted text with
// anything else is refused whole. maxTyped limits what the user can type or
// paste (0 for no limit); text the program sets is not limited, as an
// up-down control may write a longer number than can be typed.
void SetDigitsOnly(QLineEdit *edit, int maxTyped = 0);

// The text read as a whole decimal number that fits a signed 32-bit
// integer; nullopt for anything else (empty, signs, spaces, other scripts).
std::optional<std::int32_t> ParseInt32(const QString &text);

} // namespace ormic
