#include "ui/controls/numberedit.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace ormic {

namespace {

bool AllAsciiDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

// Whether a text of digits reads as a number no larger than largest,
// however many digits it has.
bool NoLargerThan(const QString &digits, std::int32_t largest)
{
    std::int64_t value = 0;
    for (const QChar ch : digits) {
        value = value * 10 + (ch.unicode() - u'0');
        if (value > largest)
            return false;
    }
    return true;
}

// Digits only, and within the limits for what the user types or pastes.
// A text the program writes past them (the up-down's 100) must still count
// as valid: the line edit checks a change only when the text before it was
// valid, so an invalid text standing in the edit would let the next
// keystroke or paste through unchecked. Text the program sets clears the
// edit's undo history, while every change of the user's adds to it; that
// tells the two apart.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(QLineEdit *edit, TypedLimits limits) : QValidator(edit), edit_(edit), limits_(limits) {}

    State validate(QString &input, int &) const override
    {
        if (!AllAsciiDigits(input))
            return Invalid;
        if (!edit_->isUndoAvailable())
            return Acceptable;
        if (limits_.Characters > 0 && input.size() > limits_.Characters)
            return Invalid;
        if (limits_.Largest && !NoLargerThan(input, *limits_.Largest))
            return Invalid;
        return Acceptable;
    }

private:
    QLineEdit *edit_;
    TypedLimits limits_;
};

} // namespace

void SetDigitsOnly(QLineEdit *edit, TypedLimits limits)
{
    edit->setValidator(new DigitsValidator(edit, limits));
}

std::optional<std::int32_t> ParseInt32(const QString &text)
{
    if (text.isEmpty() || !AllAsciiDigits(text))
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar ch : text) {
        value = value * 10 + (ch.unicode() - u'0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace ormic
