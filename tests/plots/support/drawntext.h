#pragma once

// The words a drawing writes, read back from the SVG that the same drawing
// makes: every text item it drew, in order, one a line.

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QXmlStreamReader>

#include <functional>

namespace ormic::testing {

inline QString DrawnText(QSize size, const std::function<void(QPainter &, QSizeF)> &draw)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(), size));
    {
        QPainter painter(&svg);
        draw(painter, QSizeF(size));
    }
    QString words;
    QXmlStreamReader xml(buffer.data());
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            words += xml.readElementText(QXmlStreamReader::IncludeChildElements) + '\n';
    return words;
}

} // namespace ormic::testing
