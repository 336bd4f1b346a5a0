#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRgb>

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "model/model.h"
#include "reports/historycounts.h"

namespace ormic {

// The population history: one column per turn, one point per virus at a
// height proportional to its share of the field, and a full-height line in
// a virus's colour at the turn it died out.
//
// The chart is a bitmap that grows with the run, so no turn falls off its
// right end. Only what the turns drew is stored, a byte per pixel of each
// recorded column over a small palette of that column; the white chart with
// its frame, grid, turn lines and labels beneath is generated for whatever
// width the bitmap has. For the first 614 columns, at the width of the
// image, the pixels are the same as if everything had been drawn into one
// fixed 614 x 140 bitmap.
class HistoryChart {
public:
    static constexpr int Height = 140;
    // The width the bitmap starts with, that of the image showing it.
    static constexpr int ShownWidth = 614;
    // How far the bitmap reaches beyond the newest turn, the margin the
    // follow rule keeps right of it.
    static constexpr int Lead = 20;
    // A bound against absurd turn numbers, ten hours and more of running at
    // the fastest speed; beyond it the chart stops recording.
    static constexpr int MaxWidth = 1'000'000;

    // The start-up look: the whole bitmap in the button-face colour. Text
    // is written in windowText with font, the surface's font.
    HistoryChart(QColor buttonFace, QColor windowText, QFont font);

    // The white chart with its frame, the grid rows 34, 69, 104 and 139,
    // and the turn lines with their labels. Covers everything drawn before,
    // so it belongs to the window's first show only.
    void FormShow();

    // The census's mark of a virus that died out in turn: a one-pixel line
    // over the whole height of column turn.
    void MarkExtinction(int turn, TColor color);

    // Every virus's point of turn, in index order, at column turn; its
    // cells are kept as numbers too.
    void DrawHistory(int turn, std::span<const TVirus> viruses);

    // Widens the bitmap to reach Lead columns beyond turn, so that the
    // follow rule's position turn - ShownWidth + Lead always lies in the
    // scroll range 0 ... Width() - ShownWidth. Never narrows it.
    void GrowFor(int turn);

    int Width() const { return width_; }

    // The pixels of columns left ... left + width - 1; columns outside the
    // bitmap show the button face, as the panel beneath the image would.
    QImage Render(int left, int width) const;
    // The whole bitmap.
    QImage Image() const { return Render(0, width_); }

    // Memory of the stored pixels divided by the columns recorded.
    double BytesPerColumn() const;

    // The cells of every strain at each turn plotted since FormShow, the
    // numbers behind the points.
    const HistoryCounts &Counts() const { return counts_; }

private:
    // The pixels one column has been given since FormShow: 0 leaves the
    // chart beneath, k shows palette[k - 1].
    struct Column {
        std::array<std::uint8_t, Height> Pixels{};
        std::vector<QRgb> Palette;

        void Set(int row, QRgb color);
        void Fill(QRgb color);
        void PaintOnto(QImage &image, int x) const;

    private:
        std::uint8_t IndexOf(QRgb color);
        void DropUnused();
    };

    Column &ColumnAt(int x);
    void DrawChart(QImage &image, int left) const;
    void DrawLabels(QImage &image, int left, int first, int last) const;

    QRgb buttonFace_;
    QColor windowText_;
    QFont font_;
    int width_ = ShownWidth;
    bool framed_ = false;
    // A deque grows block by block: no spare capacity, no moving columns.
    std::deque<Column> columns_;
    HistoryCounts counts_;
};

} // namespace ormic
