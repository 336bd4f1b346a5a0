/*
 * Shared styling for the plots: fonts sized in pixels, round axis steps, aligned text and the
 * colour bar. The text helpers measure with the painter's current font, so callers set font and
 * pen first; DrawTextWithin fits the text and then places it through DrawTextAt.
 */
#include "plots/plotstyle.h"

#include "language/language.h"
#include "plots/colorscale.h"

#include <QFontMetricsF>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>

namespace ormic::plotstyle {

QFont Font(double pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

Ticks NiceTicks(double max, int wanted)
{
    // Written as a negation so that NaN is turned away too.
    if (!(max > 0) || !std::isfinite(max))
        return {};
    const double rough = max / std::max(1, wanted);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    // The 1e-9 stops a max already on a step from gaining another one through rounding. For max 7
    // and wanted 4, rough is 1.75, the step 2 and the top 8.
    return {step, std::ceil(max / step - 1e-9) * step};
}

void DrawTextAt(QPainter &painter, QPointF at, Qt::Alignment align, const QString &text)
{
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text), height = metrics.height();
    double x = at.x() - width / 2, y = at.y() - height / 2;
    if (align & Qt::AlignLeft)
        x = at.x();
    else if (align & Qt::AlignRight)
        x = at.x() - width;
    if (align & Qt::AlignTop)
        y = at.y();
    else if (align & Qt::AlignBottom)
        y = at.y() - height;
    // drawText places the baseline, so the ascent is added to the top edge.
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

void DrawTextWithin(QPainter &painter, QPointF at, Qt::Alignment align, const QString &text, double width)
{
    painter.save();
    QFont font = painter.font();
    const int full = font.pixelSize();
    // Shrinks by one pixel at a time to about three quarters, from 22 down to 16 at most; text
    // still too wide is then cut with an ellipsis.
    for (int size = full; size > full * 3 / 4 && QFontMetricsF(font).horizontalAdvance(text) > width; --size) {
        font.setPixelSize(size - 1);
        painter.setFont(font);
    }
    DrawTextAt(painter, at, align, QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
    painter.restore();
}

void DrawViridisBar(QPainter &painter, const QRectF &bar, QPointF low, QPointF high, double k)
{
    QLinearGradient gradient(low, high);
    // Steps of 0.05 hit every tenth, where ViridisColor's table has its colours.
    for (int i = 0; i <= 20; ++i)
        gradient.setColorAt(i / 20.0, ViridisColor(i / 20.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(bar);
    painter.setPen(QPen(Ink, k));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
}

} // namespace ormic::plotstyle
