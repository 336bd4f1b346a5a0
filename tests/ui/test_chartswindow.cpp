// The charts as the turn tick draws them, and the history's follow rule.
#include "support/screen.h"
#include "support/window.h"

#include "reports/barchart.h"
#include "reports/chartviews.h"
#include "reports/journalview.h"
#include "reports/historychart.h"
#include "paint/canvas.h"
#include "ui/controls/tag.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace ormic;

namespace {

// One virus on one cell that neither dies nor breeds, so every turn plots
// the same point.
void oneStill(test::Window &w)
{
    w.typeCount(QStringLiteral("1"));
    TVirus &v = w.model().Viruses[0];
    v = {.Color = 0x0000FF, .Toxic = 0, .Speed = 0, .Vitality = 100};
    w.model().Cell(10, 10) = 0;
}

} // namespace

class ChartsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void beforeTheFirstTurn()
    {
        test::Window w;
        const QImage bars = w->BarGraph();
        QCOMPARE(bars.size(), QSize(199, 88));
        QCOMPARE(bars.pixel(0, 0), ToQRgb(colors::Black));
        QCOMPARE(bars.pixel(198, 87), ToQRgb(colors::Black));
        QCOMPARE(bars.pixel(100, 40), ToQRgb(colors::White));
        const QImage history = w->History().Image();
        QCOMPARE(history.size(), QSize(614, 140));
        QCOMPARE(history.pixel(613, 50), ToQRgb(colors::Black));
        QCOMPARE(history.pixel(250, 10), ToQRgb(colors::Black));
        QCOMPARE(history.pixel(100, 104), ToQRgb(colors::Black));
        QCOMPARE(history.pixel(100, 105), ToQRgb(colors::White));
        QCOMPARE(w.find<QScrollBar>("ScrollBar1")->maximum(), 0);
    }

    void tickDrawsBarsAndTheHistoryPoint()
    {
        test::Window w;
        oneStill(w);
        w->Timer1Timer();
        QCOMPARE(Tag(w.find<QWidget>("Image_Graph1")), 1);
        QCOMPARE(Tag(w.find<QWidget>("Image_Graph2")), 2500);
        QCOMPARE(w->BarGraph().pixel(100, 40), ToQRgb(0x0000FF));  // one virus fills the chart
        QCOMPARE(w->History().Image().pixel(0, 139), ToQRgb(0x0000FF));
    }

    void extinctionMarkLiesUnderTheSameTurnsPoints()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        Model &m = w.model();
        m.Viruses[0] = {.Color = 0x00FF00, .Toxic = 0, .Speed = 0, .Vitality = 100};
        m.Viruses[1] = {.Color = 0xFF0000, .Toxic = 0, .Speed = 0, .Vitality = 100};
        m.Cell(0, 0) = 0;
        m.Cell(40, 40) = 1;
        w->Timer1Timer();
        m.Cell(40, 40) = EmptyCell;  // virus 2 is gone at the next census
        w->Timer1Timer();
        QCOMPARE(m.Viruses[1].DeathTurn, 1);
        const QImage history = w->History().Image();
        QCOMPARE(history.pixel(1, 0), ToQRgb(0xFF0000));
        QCOMPARE(history.pixel(1, 70), ToQRgb(0xFF0000));
        QCOMPARE(history.pixel(1, 139), ToQRgb(0x00FF00));  // virus 1's point on top of the mark
    }

    // Counts fall, then every cell dies (scale 0): each tick's bars are
    // drawn on a blank chart, so nothing of the tick before is left.
    void barsShrinkAndVanishBetweenTicks()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        Model &m = w.model();
        m.Viruses[0] = {.Color = 0x00FF00, .Toxic = 0, .Speed = 0, .Vitality = 100};
        m.Viruses[1] = {.Color = 0xFF0000, .Toxic = 0, .Speed = 0, .Vitality = 100};
        for (int y = 0; y < 4; ++y)
            m.Cell(0, y) = 0;
        m.Cell(40, 40) = m.Cell(40, 41) = 1;
        const auto expected = [&] {
            QImage image = NewBarGraph();
            ClearBarGraph(image);
            DrawBarGraph(image, m.Viruses, Tag(w.find<QWidget>("Image_Graph1")));
            return image;
        };
        w->Timer1Timer();
        QCOMPARE(m.Viruses[1].Count, 2);
        QCOMPARE(w->BarGraph(), expected());
        m.Cell(40, 41) = EmptyCell;  // the second bar falls to half its height
        w->Timer1Timer();
        QCOMPARE(m.Viruses[1].Count, 1);
        QCOMPARE(Tag(w.find<QWidget>("Image_Graph1")), 4);
        QCOMPARE(w->BarGraph(), expected());
        m.ClearField();
        w->Timer1Timer();
        QCOMPARE(Tag(w.find<QWidget>("Image_Graph1")), 0);
        QImage blank = NewBarGraph();
        ClearBarGraph(blank);
        QCOMPARE(w->BarGraph(), blank);
    }

    // Minimised and restored, the window is shown again: the history stays.
    void aSecondShowLeavesTheHistoryAlone()
    {
        test::Window w;
        oneStill(w);
        for (int turn = 0; turn < 5; ++turn)
            w->Timer1Timer();
        const QImage history = w->History().Image();
        QCOMPARE(history.pixel(4, 139), ToQRgb(0x0000FF));
        w->hide();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QCOMPARE(w->History().Image(), history);
    }

    // The clear button empties the field and stops the run, and nothing
    // else: journal, counts, peaks, outcomes and charts stay as they were.
    void clearChangesOnlyTheFieldAndTheRun()
    {
        test::Window w;
        oneStill(w);
        w->Button_StartClick();
        for (int turn = 0; turn < 3; ++turn)
            w->Timer1Timer();
        const QStringList journal = w->Journal().Entries();
        const QString shown = w.find<QPlainTextEdit>("RichEdit1")->toPlainText();
        const std::vector<TVirus> viruses = w.model().Viruses;
        const QImage bars = w->BarGraph();
        const QImage history = w->History().Image();
        const int turn = w.model().Turn;
        auto *clear = w.find<QPushButton>("Button_Dihlofos");
        test::ClickThrough(clear, clear->rect().center());
        QCOMPARE(w.model().Cell(10, 10), EmptyCell);
        QCOMPARE(Tag(w.find<QWidget>("Button_Start")), 0);
        QCOMPARE(w->Journal().Entries(), journal);
        QCOMPARE(w.find<QPlainTextEdit>("RichEdit1")->toPlainText(), shown);
        QCOMPARE(w.model().Viruses.size(), viruses.size());
        const TVirus &v = w.model().Viruses[0];
        QCOMPARE(v.Count, viruses[0].Count);
        QCOMPARE(v.MaxCount, viruses[0].MaxCount);
        QCOMPARE(v.DeathTurn, viruses[0].DeathTurn);
        QCOMPARE(v.WinTurn, viruses[0].WinTurn);
        QCOMPARE(w->BarGraph(), bars);
        QCOMPARE(w->History().Image(), history);
        QCOMPARE(w.model().Turn, turn);
    }

    void historyKeepsRecordingPastItsFirstWidth()
    {
        test::Window w;
        oneStill(w);
        auto *scroll = w.find<QScrollBar>("ScrollBar1");
        auto *view = w.find<HistoryView>("Image_Graph2");
        for (int turn = 1; turn <= 700; ++turn) {
            w->Timer1Timer();
            // Until the follow rule asks for more than 0 the chart does not move.
            QCOMPARE(scroll->value(), std::max(0, turn - 594));
        }
        QCOMPARE(w.model().Turn, 700);
        QCOMPARE(view->Left(), 106);
        // The newest column, 699, is drawn and shown 20 pixels from the right edge.
        QCOMPARE(w->History().Image().pixel(699, 139), ToQRgb(0x0000FF));
        QImage shown = view->grab().toImage();
        QCOMPARE(shown.pixel(613 - 20, 139), ToQRgb(0x0000FF));
        QCOMPARE(shown.pixel(613 - 19, 139), ToQRgb(colors::Black));  // the bottom grid row beyond it
        // Scrolling back shows the early turns, still there.
        scroll->setValue(0);
        shown = view->grab().toImage();
        QCOMPARE(shown.pixel(5, 139), ToQRgb(0x0000FF));
        QCOMPARE(shown.pixel(250, 10), ToQRgb(colors::Black));
    }
};

QTEST_MAIN(ChartsWindowTest)
#include "test_chartswindow.moc"
