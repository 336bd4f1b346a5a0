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

// Digits only, and no more than maxTyped of them from the user. A longer
// number that the program writes (the up-down's 100) must still count as
// valid: the line edit checks a change only when the text before it was
// valid, so an invalid text standing in the edit would let the next
// keystroke or paste through unchecked. Text the program sets clears the
// edit's undo history, while every change of the user's adds to it; that
// tells the two apart.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(QLineEdit *edit, int maxTyped) : QValidator(edit), edit_(edit), maxTyped_(maxTyped) {}

    State validate(QString &input, int &) const override
    {
        if (!AllAsciiDigits(input))
            return Invalid;
        if (maxTyped_ > 0 && input.size() > maxTyped_ && edit_->isUndoAvailable())
            return Invalid;
        return Acceptable;
    }

private:
    QLineEdit *edit_;
    int maxTyped_;
};

} // namespace

void SetDigitsOnly(QLineEdit *edit, int maxTyped)
{
    edit->setValidator(new DigitsValidator(edit, maxTyped));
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
