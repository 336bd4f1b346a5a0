#include "ui/controls/numberedit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <limits>

namespace ormic {

void SetDigitsOnly(QLineEdit *edit, int maxTyped)
{
    const QString pattern = maxTyped > 0 ? QStringLiteral("[0-9]{0,%1}").arg(maxTyped) : QStringLiteral("[0-9]*");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

std::optional<std::int32_t> ParseInt32(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + (ch.unicode() - u'0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace ormic
