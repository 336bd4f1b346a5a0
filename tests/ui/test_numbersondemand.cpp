// The numbers behind the charts through the real window: tooltips where the
// mouse rests over a bar or a column of the history, the charts' words for
// screen readers, and the turn; the window's own pixels stay as they were.
#include "support/screen.h"
#include "support/window.h"

#include "reports/chartnumbers.h"
#include "reports/chartviews.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

using namespace ormic;

namespace {

// The tooltip shown where the mouse comes to rest at a point of the window.
QString restAt(test::Window &w, QPoint at)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("(the last tooltip never went)");
    QTest::mouseMove(w->windowHandle(), at + QPoint(1, 0));
    QTest::mouseMove(w->windowHandle(), at);
    QTest::qWait(1200);  // past the wake-up delay of tooltips
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QWidget *shownToolTip()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            return top;
    return nullptr;
}

// The window with the tooltip over it where it stands, as a user sees it,
// on a canvas large enough for both.
void savePicture(test::Window &w, const QString &name)
{
    const QImage window = w->grab().toImage();
    QWidget *tip = shownToolTip();
    QVERIFY(tip);
    const QRect tipPlace(w->mapFromGlobal(tip->pos()), tip->size());
    const QRect all = QRect(QPoint(0, 0), window.size()).united(tipPlace);
    QImage picture(all.size(), QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    {
        QPainter painter(&picture);
        painter.drawImage(-all.topLeft(), window);
        painter.drawImage(tipPlace.topLeft() - all.topLeft(), tip->grab().toImage());
    }
    QVERIFY(picture.save(QDir::temp().filePath(name)));
}

QString description(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// Two strains on squares of their own, and some turns played; the counts
// of each turn as the census left them.
std::vector<std::vector<int>> play(test::Window &w, int turns)
{
    w.typeCount(QStringLiteral("2"));
    auto *edit = w.find<QLineEdit>("Edit_Brush");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("6"));
    w.find<QComboBox>("ComboBox1")->setCurrentIndex(0);
    emit w.find<QComboBox>("ComboBox1")->activated(0);
    w.clickField({20, 20});
    w.find<QComboBox>("ComboBox1")->setCurrentIndex(1);
    emit w.find<QComboBox>("ComboBox1")->activated(1);
    w.clickField({300, 300});
    std::vector<std::vector<int>> counts;
    for (int i = 0; i < turns; ++i) {
        w->Timer1Timer();
        counts.push_back({w.model().Viruses[0].Count, w.model().Viruses[1].Count});
    }
    return counts;
}

} // namespace

class NumbersOnDemandTest : public QObject {
    Q_OBJECT

private slots:
    void toolTipOverEachBar()
    {
        test::Window w;
        const auto counts = play(w, 40);
        auto *bars = w.find<QWidget>("Image_Graph1");
        const QImage before = w->grab().toImage();
        // The middle of each half of the chart, and the gap between the bars.
        const std::vector<std::pair<int, int>> columns{{50, 0}, {99, 0}, {150, 1}};
        for (const auto &[x, bar] : columns) {
            const QString text = restAt(w, bars->mapTo(&*w, QPoint(x, 40)));
            QCOMPARE(text, BarToolTip(bar + 1, counts.back()[static_cast<std::size_t>(bar)]));
        }
        savePicture(w, QStringLiteral("ormic-tooltip-bars.png"));
        QCOMPARE(w->grab().toImage(), before);
    }

    void toolTipOverEachTurnOfTheHistory()
    {
        test::Window w;
        const auto counts = play(w, 40);
        auto *history = w.find<QWidget>("Image_Graph2");
        const QImage before = w->grab().toImage();
        for (const int turn : {0, 17, 39}) {
            const QString text = restAt(w, history->mapTo(&*w, QPoint(turn, 120)));
            const auto &at = counts[static_cast<std::size_t>(turn)];
            QString expected = QStringLiteral("Ход %1").arg(turn);
            for (std::size_t i = 0; i < at.size(); ++i)
                if (at[i] > 0)
                    expected += QStringLiteral("\nVirus #%1: %2").arg(i + 1).arg(CellsText(at[i]));
            expected += QStringLiteral("\nВирусов без клеток: %1").arg(std::count(at.begin(), at.end(), 0));
            QCOMPARE(text, expected);
        }
        savePicture(w, QStringLiteral("ormic-tooltip-history.png"));
        // Right of the newest turn there is nothing to tell.
        QCOMPARE(restAt(w, history->mapTo(&*w, QPoint(300, 120))), QString());
        QCOMPARE(w->grab().toImage(), before);
    }

    // A screen reader asks the charts for their description when it reads
    // them, and hears the numbers of the last turn; the start button tells
    // how many turns are done.
    void wordsForScreenReaders()
    {
        test::Window w;
        auto *bars = w.find<BitmapView>("Image_Graph1");
        auto *history = w.find<HistoryView>("Image_Graph2");
        auto *start = w.find<QPushButton>("Button_Start");
        QCOMPARE(QAccessible::queryAccessibleInterface(bars)->role(), QAccessible::Chart);
        QCOMPARE(QAccessible::queryAccessibleInterface(history)->role(), QAccessible::Chart);
        QCOMPARE(QAccessible::queryAccessibleInterface(bars)->text(QAccessible::Name),
                 QStringLiteral("Численность вирусов"));
        QCOMPARE(description(bars), BarChartDescription(0, {}));
        QCOMPARE(description(history), QStringLiteral("На графике ещё нет ни одного хода."));
        QVERIFY(description(start).endsWith(QStringLiteral(". Сделано ходов: 0")));

        const auto counts = play(w, 12);
        const std::vector<int> last = counts.back();
        QCOMPARE(description(bars), BarChartDescription(11, last));
        QVERIFY(description(bars).startsWith(QStringLiteral("Ход 11. Virus #1: ")));
        QString newest = QStringLiteral("Последний ход на графике: 11.");
        for (std::size_t i = 0; i < last.size(); ++i)
            if (last[i] > 0)
                newest += QStringLiteral(" Virus #%1: %2;").arg(i + 1).arg(CellsText(last[i]));
        newest += QStringLiteral(" вирусов без клеток: %1.").arg(std::count(last.begin(), last.end(), 0));
        QCOMPARE(description(history), newest);
        QVERIFY(description(start).endsWith(QStringLiteral(". Сделано ходов: 12")));
        QCOMPARE(description(start).section(QStringLiteral(". Сделано"), 0, 0),
                 start->accessibleDescription().section(QStringLiteral(". Сделано"), 0, 0));
    }
};

QTEST_MAIN(NumbersOnDemandTest)
#include "test_numbersondemand.moc"
