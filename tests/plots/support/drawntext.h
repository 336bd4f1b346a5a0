#pragma once

// The words a drawing writes, read back from the SVG that the same drawing
// makes: every text item it drew, in order, one a line.

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QXmlStreamReader>

#include "language/language.h"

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

// The words of a picture as it is drawn before any language is chosen, then
// in English, then in Russian chosen again; Russian is left chosen.
struct WordsSpoken {
    QString Before, English, Russian;
};

inline WordsSpoken InEachLanguage(const std::function<QString()> &words)
{
    WordsSpoken spoken;
    spoken.Before = words();
    UseLanguage(Language::English);
    spoken.English = words();
    UseLanguage(Language::Russian);
    spoken.Russian = words();
    return spoken;
}

// The first Cyrillic letter of the text and what surrounds it, or nothing.
inline QString CyrillicIn(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].script() == QChar::Script_Cyrillic)
            return text.mid(std::max<qsizetype>(0, i - 30), 60);
    return QString();
}

} // namespace ormic::testing
