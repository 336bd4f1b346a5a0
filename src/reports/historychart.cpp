/*
 * Keeps the history as one column of pixels per turn and composes only the visible window when
 * asked. DrawHistory and MarkExtinction write into columns, each a small palette with one byte per
 * pixel, and ignore turns at or beyond width_, so GrowFor has to run first. Render then lays down
 * the button face, the framed chart with its grid and labels, and finally the stored columns on
 * top.
 */
#include "reports/historychart.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

#include "model/rounding.h"
#include "paint/canvas.h"

namespace ormic {

namespace {

// A column stands for one turn, so this spacing in pixels is also the step between the turn
// numbers in the labels.
constexpr int TurnLineSpacing = 250;
constexpr int GridSpacing = 35;

// Every chart pixel that a column's palette can name; the rest is the
// chart beneath.
constexpr std::size_t MaxPalette = 255;

} // namespace

// Index 0 means nothing drawn here, and index k stands for Palette[k - 1].
void HistoryChart::Column::Set(int row, QRgb color)
{
    Pixels[static_cast<std::size_t>(row)] = IndexOf(color);
}

// Discards whatever the column held; a later Set still draws over the fill.
void HistoryChart::Column::Fill(QRgb color)
{
    Palette.assign(1, color);
    Pixels.fill(1);
}

// Writes 32-bit pixels without checking x, so the image must be in a format such as RGB32 and x
// within its width; Render ensures both.
void HistoryChart::Column::PaintOnto(QImage &image, int x) const
{
    for (int row = 0; row < Height; ++row)
        if (const std::uint8_t index = Pixels[static_cast<std::size_t>(row)])
            reinterpret_cast<QRgb *>(image.scanLine(row))[x] = Palette[index - 1];
}

std::uint8_t HistoryChart::Column::IndexOf(QRgb color)
{
    const auto found = std::find(Palette.begin(), Palette.end(), color);
    if (found != Palette.end())
        return static_cast<std::uint8_t>(found - Palette.begin() + 1);
    // Indices must fit a byte with 0 reserved, so 255 colours is the limit. Dropping renumbers the
    // pixels, so it has to happen before the new index is worked out.
    if (Palette.size() == MaxPalette)
        DropUnused();
    Palette.push_back(color);
    return static_cast<std::uint8_t>(Palette.size());
}

// A column shows at most Height colours, so once the colours painted over
// are dropped there is room again.
void HistoryChart::Column::DropUnused()
{
    // Maps old index to new, 0 meaning not met yet. Pixels 3, 0, 3, 1 become 1, 0, 1, 2, and the
    // palette keeps its old third and first colours in that order.
    std::array<std::uint8_t, MaxPalette + 1> renumbered{};
    std::vector<QRgb> kept;
    for (std::uint8_t &index : Pixels) {
        if (index == 0)
            continue;
        if (renumbered[index] == 0) {
            kept.push_back(Palette[index - 1]);
            renumbered[index] = static_cast<std::uint8_t>(kept.size());
        }
        index = renumbered[index];
    }
    Palette = std::move(kept);
}

HistoryChart::HistoryChart(QColor buttonFace, QColor windowText, QFont font)
    : buttonFace_(buttonFace.rgb()), windowText_(windowText), font_(std::move(font))
{
}

// Starts an empty history and lets Render draw the frame from now on; the width reached so far is
// kept.
void HistoryChart::FormShow()
{
    framed_ = true;
    columns_.clear();
    counts_.Clear();
}

void HistoryChart::MarkExtinction(int turn, TColor color)
{
    if (turn >= 0 && turn < width_)
        ColumnAt(turn).Fill(ToQRgb(color));
}

void HistoryChart::DrawHistory(int turn, std::span<const TVirus> viruses)
{
    if (turn < 0 || turn >= width_ || viruses.empty())
        return;
    counts_.Record(turn, viruses);
    Column &column = ColumnAt(turn);
    for (const TVirus &virus : viruses) {
        // Rounding up keeps a single cell visible on the bottom row. A count of 0 gives row
        // Height, which is skipped below, and a full field gives row 0. Where two viruses share a
        // row, the later one's colour stays.
        const std::int64_t row = Height - CeilDiv(std::int64_t{virus.Count} * Height, CellCount);
        if (row >= 0 && row < Height)
            column.Set(static_cast<int>(row), ToQRgb(virus.Color));
    }
}

void HistoryChart::GrowFor(int turn)
{
    // Comparing against MaxWidth - Lead avoids adding Lead to a turn so large that the sum would
    // overflow. The width never shrinks.
    const int reach = turn >= MaxWidth - Lead ? MaxWidth : turn + Lead;
    width_ = std::max(width_, reach);
}

// May reallocate columns_, so the reference is good only until the next call. Callers must have
// ruled out a negative x.
HistoryChart::Column &HistoryChart::ColumnAt(int x)
{
    const auto index = static_cast<std::size_t>(x);
    if (index >= columns_.size())
        columns_.resize(index + 1);
    return columns_[index];
}

QImage HistoryChart::Render(int left, int width) const
{
    QImage image(std::max(width, 0), Height, QImage::Format_RGB32);
    // A width of 0 or less yields a null image, which has no pixels to fill.
    if (image.isNull())
        return image;
    image.fill(buttonFace_);
    const std::int64_t right = std::int64_t{left} + width;
    if (right <= 0 || left >= width_)
        return image;
    if (framed_)
        DrawChart(image, left);
    const auto stored = static_cast<std::int64_t>(columns_.size());
    // With left = 100, width = 300 and 150 stored columns, columns 100 to 149 land at x = 0 to 49.
    // A negative left starts at column 0, shifted right.
    for (std::int64_t x = std::max(left, 0); x < std::min(right, stored); ++x)
        columns_[static_cast<std::size_t>(x)].PaintOnto(image, static_cast<int>(x - left));
    return image;
}

void HistoryChart::DrawChart(QImage &image, int left) const
{
    const QRgb black = ToQRgb(colors::Black);
    DrawRect(image, -left, 0, width_ - left, Height, black, ToQRgb(colors::White));
    for (int off = 0; off < Height; off += GridSpacing)
        DrawRect(image, -left, Height - off - 1, width_ - left, Height - off, black, black);
    // Each label is written over its own line and reaches no other line,
    // so the lines can all go first and the labels after them. Neither lies
    // farther than one spacing from its line's column.
    const int lines = static_cast<int>(RoundDiv(width_, TurnLineSpacing)) - 1;
    // With left = 1000 and an image 300 wide, first is 3 and beyond is 6, one line more than
    // needed on either side so that labels reaching into the window are drawn too. The 64-bit sum
    // is cut to lines before it is narrowed to int.
    const int first = std::max(1, left / TurnLineSpacing - 1);
    const auto beyond = (std::int64_t{left} + image.width()) / TurnLineSpacing + 1;
    const int last = static_cast<int>(std::min<std::int64_t>(lines, beyond));
    for (int b = first; b <= last; ++b) {
        const int x = TurnLineSpacing * b - left;
        DrawRect(image, x, 0, x + 1, Height, black, black);
    }
    if (first <= last)
        DrawLabels(image, left, first, last);
}

void HistoryChart::DrawLabels(QImage &image, int left, int first, int last) const
{
    QPainter painter(&image);
    // Keeps a label near the right end from spilling over the button face beyond the chart.
    painter.setClipRect(QRect(-left, 0, width_, Height));
    painter.setFont(font_);
    painter.setPen(windowText_);
    const QFontMetrics metrics = painter.fontMetrics();
    const int top = static_cast<int>(RoundDiv(Height, 2)) - 6;
    for (int b = first; b <= last; ++b) {
        const QString text = QString::number(TurnLineSpacing * b);
        // Moves the text left by three pixels a digit to centre it roughly on its line: 250 starts
        // at column 241 of the chart. The white box then hides the line behind the digits.
        const int x = TurnLineSpacing * b - 3 * static_cast<int>(text.size()) - left;
        painter.fillRect(QRect(x, top, metrics.horizontalAdvance(text), metrics.height()), Qt::white);
        painter.drawText(x, top + metrics.ascent(), text);
    }
}

double HistoryChart::BytesPerColumn() const
{
    if (columns_.empty())
        return 0;
    std::size_t bytes = columns_.size() * sizeof(Column);
    // Palettes live on the heap outside sizeof(Column); capacity is counted because that is what
    // is allocated, even when fewer colours are in use.
    for (const Column &column : columns_)
        bytes += column.Palette.capacity() * sizeof(QRgb);
    return static_cast<double>(bytes) / static_cast<double>(columns_.size());
}

} // namespace ormic
