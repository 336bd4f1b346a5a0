#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace ormic {

// What the user may type or paste into a digits-only edit: at most so many
// characters, and a number no larger than Largest (leading zeros count as
// characters, not as value). Zero or none: no limit.
struct TypedLimits {
    int Characters = 0;
    std::optional<std::int32_t> Largest{};
};

// Lets an edit accept ASCII digits only; a typed or pasted text with
// anything else, or past the limits, is refused whole. Text the program
// sets is not limited, as an up-down control may write a longer number than
// can be typed.
void SetDigitsOnly(QLineEdit *edit, TypedLimits limits = {});

// The text read as a whole decimal number that fits a signed 32-bit
// integer; nullopt for anything else (empty, signs, spaces, other scripts).
std::optional<std::int32_t> ParseInt32(const QString &text);

} // namespace ormic
