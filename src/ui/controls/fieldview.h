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
class FieldView : public QWidget {
    Q_OBJECT

public:
    FieldView(const Model &model, QWidget *parent);

    // Draws every cell into image (at least 400 x 400, 32-bit).
    void Paint(QImage &image) const;
    // Schedules a repaint of the squares of cells [x1, x2) x [y1, y2).
    void UpdateCells(int x1, int y1, int x2, int y2);

signals:
    void Clicked(QPoint pos);
    void MouseMoved(QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Draws the cells [x1, x2) x [y1, y2) with their gaps.
    void PaintCells(QImage &image, int x1, int y1, int x2, int y2) const;

    const Model &model_;
    QImage frame_;
    bool pressed_ = false;
};

} // namespace ormic
