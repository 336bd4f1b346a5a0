#pragma once

#include "model/model.h"

#include <QImage>
#include <QWidget>

namespace ormic {

inline constexpr int CellPixels = 8;

// The field as a grid of 7 x 7 squares on an 8-pixel pitch: silver for an
// empty cell, a black frame around the virus's colour for a held one; the
// eighth row and column of every block stay unpainted so the background
// shows as a grid. Forwards clicks and mouse moves with their positions.
//
// For the keyboard it keeps a cursor cell: the arrow keys move it, Home and
// End to the ends of its row, Page Up and Page Down to the ends of its
// column, Ctrl+Home and Ctrl+End to the corners; Space and Enter click it.
// The cursor is drawn only while the view has the focus and was reached or
// used from the keyboard, so a mouse user's field looks as it always did.
class FieldView : public QWidget {
    Q_OBJECT

public:
    FieldView(const Model &model, QWidget *parent);

    // Draws every cell into image (at least 400 x 400, 32-bit), without the
    // cursor.
    void Paint(QImage &image) const;
    // Schedules a repaint of the squares of cells [x1, x2) x [y1, y2).
    void UpdateCells(int x1, int y1, int x2, int y2);

    // The cursor cell, 0-based column and row.
    QPoint Cursor() const { return cursor_; }
    bool CursorShown() const { return cursorShown_ && hasFocus(); }
    // What a screen reader says of the cursor cell: its 1-based column and
    // row, as the coordinate display shows them, and what holds it.
    QString CursorDescription() const;

signals:
    void Clicked(QPoint pos);
    void MouseMoved(QPoint pos);
    // The cursor moved by key; pos is the top-left pixel of its cell.
    void CursorMoved(QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Draws the cells [x1, x2) x [y1, y2) with their gaps.
    void PaintCells(QImage &image, int x1, int y1, int x2, int y2) const;
    void PaintCursor(QImage &image) const;
    // The pixels the cursor's outline covers around a cell.
    QRect CursorArea(QPoint cell) const;
    void MoveCursor(QPoint cell);
    void ShowCursor(bool shown);
    void DescribeCursor();

    const Model &model_;
    QImage frame_;
    bool pressed_ = false;
    QPoint cursor_{0, 0};
    bool cursorShown_ = false;
};

} // namespace ormic
