// Saving, opening and replaying scenario files through the real window.
#include "support/screen.h"
#include "support/window.h"

#include "arena/runner.h"
#include "reports/historychart.h"
#include "reports/journalview.h"
#include "scenario/scenario.h"
#include "ui/controls/filedialogs.h"
#include "ui/controls/tag.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using namespace ormic;

namespace {

const QString Examples = QStringLiteral(ORMIC_EXAMPLES);

// Answers the window's file dialogs with a path the test chooses, and
// counts how often it was asked.
struct Dialogs {
    QString answer;
    int asked = 0;
    std::function<void()> whileOpen;  // what happens while the dialog is up

    Dialogs()
    {
        const auto ask = [this](QWidget *) {
            ++asked;
            if (whileOpen)
                whileOpen();
            return answer;
        };
        SetScenarioDialogs({ask, ask});
    }
    ~Dialogs() { SetScenarioDialogs({}); }
};

void pressKey(test::Window &w, Qt::Key key)
{
    QTest::keyClick(w->windowHandle(), key, Qt::ControlModifier);
}

void pick(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void clickStart(test::Window &w)
{
    test::ClickThrough(w.find<QPushButton>("Button_Start"), {10, 10});
}

// Every piece of the window an open must change completely or not at all.
struct State {
    QStringList roster;
    int selected;
    QString count;
    QStringList viruses;
    TGrid field;
    int turn;
    QStringList journal;
    int run;
    bool timer;
    QString caption;
    bool enabled;
    std::vector<int> nextDraws;

    bool operator==(const State &) const = default;
};

State stateOf(test::Window &w)
{
    State s;
    auto *combo = w.find<QComboBox>("ComboBox1");
    for (int i = 0; i < combo->count(); ++i)
        s.roster << combo->itemText(i);
    s.selected = combo->currentIndex();
    s.count = w.find<QLineEdit>("Edit1")->text();
    s.viruses = w.snapshot();
    s.field = w.model().Field;
    s.turn = w.model().Turn;
    s.journal = w->Journal().Entries();
    auto *start = w.find<QPushButton>("Button_Start");
    s.run = Tag(start);
    s.timer = w.find<QTimer>("Timer1")->isActive();
    s.caption = start->text();
    s.enabled = w.find<QWidget>("Panel_Control")->isEnabled();
    RandomSource copy = w.model().Rng;  // the source's next draws, left as they are
    for (int i = 0; i < 8; ++i)
        s.nextDraws.push_back(copy.Random(1 << 30));
    return s;
}

// Two strains, a few cells of each, some turns played, the run going on.
void runningSetup(test::Window &w)
{
    w.typeCount(QStringLiteral("2"));
    w.clickField({13, 13});
    pick(w.find<QComboBox>("ComboBox1"), 0);
    w.clickField({300, 300});
    clickStart(w);
    for (int i = 0; i < 5; ++i)
        w->Timer1Timer();
}

QByteArray rows(int firstRowLength)
{
    QByteArray text = "[";
    for (int y = 0; y < FieldSize; ++y) {
        text += y ? ", [" : "[";
        const int length = y == 0 ? firstRowLength : FieldSize;
        for (int x = 0; x < length; ++x)
            text += x ? ", 0" : "0";
        text += "]";
    }
    return text + "]";
}

QByteArray strains(int count)
{
    QByteArray text = "[";
    for (int i = 0; i < count; ++i)
        text += QByteArray(i ? ", " : "") + "{\"toxic\": 1, \"speed\": 1, \"vitality\": 1}";
    return text + "]";
}

void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class ScenarioFilesTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripOfASetupBuiltThroughTheControls()
    {
        QTemporaryDir dir;
        Dialogs dialogs;
        dialogs.answer = dir.filePath(QStringLiteral("built.ormic.json"));
        test::Window w(11);
        w.typeCount(QStringLiteral("3"));
        auto *combo = w.find<QComboBox>("ComboBox1");
        auto *colors = w.find<QComboBox>("ColorBox1");
        auto *toxic = w.find<QSlider>("TrackBar_Toxic");
        auto *speed = w.find<QSlider>("TrackBar_Speed");
        pick(combo, 1);
        toxic->setValue(toxic->value() > 10 ? toxic->value() - 10 : 0);  // frees up to 10 points
        speed->setValue(speed->value() + 4);
        pick(colors, 12);  // Aqua
        w.find<QLineEdit>("Edit_Brush")->setText(QStringLiteral("3"));
        w.clickField({100, 100});
        pick(combo, 0);
        pick(colors, 3);  // Navy
        w.clickField({390, 20});  // a square cut at the right edge
        pick(combo, 2);
        w.find<QLineEdit>("Edit_Brush")->setText(QStringLiteral("1"));
        w.clickField({8, 392});
        QVERIFY(w.errors.isEmpty());
        const QStringList viruses = w.snapshot();
        const TGrid field = w.model().Field;
        QVERIFY(viruses[1].startsWith(QStringLiteral("16776960 ")));  // Aqua went to Virus #2
        QVERIFY(!viruses[1].endsWith(QStringLiteral(" 0")));          // with points in its reserve

        pressKey(w, Qt::Key_S);
        QCOMPARE(dialogs.asked, 1);
        QVERIFY(QFile::exists(dialogs.answer));
        QCOMPARE(ReadScenario(dialogs.answer.toStdString()).Field, std::optional<TGrid>(field));

        // Another experiment meanwhile: one strain, turns played.
        w.typeCount(QStringLiteral("1"));
        w.clickField({200, 200});
        for (int i = 0; i < 3; ++i)
            w->Timer1Timer();
        const QStringList before = w->Journal().Entries();

        pressKey(w, Qt::Key_O);
        QCOMPARE(dialogs.asked, 2);
        QVERIFY(w.errors.isEmpty());
        QCOMPARE(w.snapshot(), viruses);
        QVERIFY(w.model().Field == field);
        QCOMPARE(w.model().Turn, 0);
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), QStringLiteral("Virus #3"));
        QCOMPARE(w.find<QLineEdit>("Edit1")->text(), QStringLiteral("3"));
        QCOMPARE(colors->currentData().toUInt(), w.model().Viruses[2].Color);
        QCOMPARE(w.find<QLabel>("Label_PointsLeft")->text(), QString::number(w.model().Viruses[2].PointsLeft));
        QCOMPARE(w.find<QSlider>("TrackBar_Vitality")->value(), int(w.model().Viruses[2].Vitality));
        QCOMPARE(Tag(w.find<QSlider>("TrackBar_Vitality")), int(w.model().Viruses[2].Vitality));
        // The old strain leaves in its own turn, the new ones come in turn 0;
        // the field is set as a whole, so no seeding entries.
        const QStringList entries = w->Journal().Entries();
        QCOMPARE(entries.mid(0, before.size()), before);
        QCOMPARE(entries.mid(before.size()),
                 QStringList({"#delХод 3: Удален Virus #1", "#addХод 0: Добавлен Virus #1",
                              "#addХод 0: Добавлен Virus #2", "#addХод 0: Добавлен Virus #3"}));

        // Both charts as in a window that has played no turn.
        test::Window fresh;
        QCOMPARE(w->BarGraph(), fresh->BarGraph());
        QCOMPARE(w->History().Image(), fresh->History().Image());
        QCOMPARE(Tag(w.find<QWidget>("Image_Graph1")), 0);

        // The roster goes on from the file's strains as from its own.
        w.typeCount(QStringLiteral("4"));
        QCOMPARE(w->Journal().Entries().constLast(), QStringLiteral("#addХод 0: Добавлен Virus #4"));
    }

    // Each run of an arena batch, opened with its seed and its engine and
    // started in the window, is the same run: the same field after every
    // turn, the arena's winner journaled at the arena's turn, the same
    // counts. Runs of engine 1, as files from before engine 2 hold them, and
    // of engine 2.
    void replayOfArenaRuns()
    {
        BatchPlan plan;
        plan.File = (Examples + QStringLiteral("/duel.json")).toStdString();
        plan.Setup = ReadScenario(plan.File);
        plan.Seed = 7;
        for (const Engine engine : {Engine::One, Engine::Two})
        // The first two runs of this batch that end in a victory within a
        // thousand turns.
        for (std::int64_t run = 0, replayed = 0; replayed < 2; ++run) {
            QVERIFY(run < 200);
            plan.Rules = engine;
            std::vector<TGrid> fields;
            const RunResult result =
                PlayRun(plan, run, [&](const Model &m) { fields.push_back(m.Field); });
            if (result.End != Outcome::Victory || result.Turn >= 1000)
                continue;
            ++replayed;

            test::Window w(99);  // a window seed of its own, which the run's seed replaces
            QVERIFY(w->OpenScenario(QString::fromStdString(plan.File), result.Seed, engine));
            clickStart(w);
            QCOMPARE(Tag(w.find<QPushButton>("Button_Start")), 1);
            for (int turn = 0; turn <= result.Turn; ++turn) {
                w->Timer1Timer();
                if (w.model().Field != fields[turn])
                    QFAIL(qPrintable(QStringLiteral("run %1: fields differ after turn %2").arg(run).arg(turn)));
            }
            const QString victory =
                QStringLiteral("#winХод %1: Virus #%2 победил").arg(result.Turn).arg(result.Winner + 1);
            QCOMPARE(w->Journal().Entries().filter(QStringLiteral("#win")), QStringList{victory});
            QCOMPARE(w->Journal().Entries().constLast(), victory);
            for (std::size_t i = 0; i < result.Counts.size(); ++i)
                QCOMPARE(w.model().Viruses[i].Count, result.Counts[i]);
        }
    }

    void badFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("text");  // empty: no file there
        QTest::addColumn<QString>("fault");
        QTest::newRow("malformed") << QByteArray("{\"ormic\": 1, \"viruses\": [}") << "malformed JSON";
        QTest::newRow("unknown key") << QByteArray("{\"ormic\": 1, \"viruses\": " + strains(1) + ", \"feild\": []}")
                                     << "feild: unknown key";
        QTest::newRow("out of range")
            << QByteArray("{\"ormic\": 1, \"viruses\": [{\"toxic\": 1, \"speed\": 101, \"vitality\": 1}]}")
            << "viruses[0].speed: 101 is out of range";
        QTest::newRow("101 strains") << QByteArray("{\"ormic\": 1, \"viruses\": " + strains(101) + "}") << "101";
        QTest::newRow("a field row of 49") << QByteArray("{\"ormic\": 1, \"viruses\": " + strains(1)
                                                         + ", \"field\": " + rows(49) + "}")
                                           << "field[0]";
        QTest::newRow("unreadable") << QByteArray() << "cannot read the file";
    }

    void badFileChangesNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        Dialogs dialogs;
        dialogs.answer = dir.filePath(QStringLiteral("bad.ormic.json"));
        if (!text.isEmpty())
            write(dialogs.answer, text);
        std::string expected;
        try {
            ReadScenario(dialogs.answer.toStdString());
        } catch (const ScenarioError &e) {
            expected = e.what();
        }
        QVERIFY(!expected.empty());

        test::Window w;
        runningSetup(w);
        const State before = stateOf(w);
        const QImage bars = w->BarGraph();
        const QImage history = w->History().Image();
        pressKey(w, Qt::Key_O);
        QCOMPARE(dialogs.asked, 1);
        QCOMPARE(w.errors.size(), 1);
        // The arena's words: the file, the place, what is wrong.
        QVERIFY2(w.errors[0].contains(QString::fromStdString(expected)), qPrintable(w.errors[0]));
        QVERIFY2(w.errors[0].contains(dialogs.answer), qPrintable(w.errors[0]));
        QVERIFY2(w.errors[0].contains(fault), qPrintable(w.errors[0]));
        QVERIFY(stateOf(w) == before);
        QCOMPARE(w->BarGraph(), bars);
        QCOMPARE(w->History().Image(), history);
    }

    void openWhileRunningStopsTheRun()
    {
        Dialogs dialogs;
        dialogs.answer = Examples + QStringLiteral("/three-way.json");
        test::Window w;
        runningSetup(w);
        pressKey(w, Qt::Key_O);
        QVERIFY(w.errors.isEmpty());
        auto *start = w.find<QPushButton>("Button_Start");
        QCOMPARE(Tag(start), 0);
        QCOMPARE(start->text(), QStringLiteral("Старт"));
        QVERIFY(!w.find<QTimer>("Timer1")->isActive());
        QCOMPARE(w.find<QComboBox>("ComboBox1")->count(), 3);
        QCOMPARE(w.model().Turn, 0);
    }

    // The run goes on while the dialog is open; the file holds the field
    // the user saw when asking, which the last finished turn left.
    void saveWhileRunning()
    {
        QTemporaryDir dir;
        Dialogs dialogs;
        dialogs.answer = dir.filePath(QStringLiteral("running.ormic.json"));
        test::Window w;
        runningSetup(w);
        // Taken as the dialog opens, not before the key: the window's own
        // timer keeps turning, and a slow build lets it turn before the key
        // reaches the shortcut.
        TGrid asked;
        dialogs.whileOpen = [&] {
            asked = w.model().Field;
            for (int i = 0; i < 3; ++i)
                w->Timer1Timer();
        };
        pressKey(w, Qt::Key_S);
        QVERIFY(w.errors.isEmpty());
        QVERIFY(w.model().Field != asked);
        QCOMPARE(ReadScenario(dialogs.answer.toStdString()).Field, std::optional<TGrid>(asked));
        QCOMPARE(Tag(w.find<QPushButton>("Button_Start")), 1);
    }

    void saveWithNothingToSave()
    {
        QTemporaryDir dir;
        Dialogs dialogs;
        dialogs.answer = dir.filePath(QStringLiteral("none.ormic.json"));
        test::Window w;
        pressKey(w, Qt::Key_S);
        QCOMPARE(dialogs.asked, 0);
        QCOMPARE(w.errors, QStringList{"В списке нет ни одного вируса: сохранять нечего."});
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A save that cannot be made is refused with its reason in the window's
    // words, and changes nothing.
    void saveWhereNothingCanBeWritten_data()
    {
        QTest::addColumn<QString>("target");  // under the temporary folder unless absolute
        QTest::addColumn<QString>("why");      // %1: the temporary folder
        QTest::newRow("no such folder") << "no such folder/x.ormic.json"
                                        << "Не удалось сохранить сценарий: папки «%1/no such folder» нет.";
        QTest::newRow("the kernel's log") << "/proc/kmsg"
                                          << "Не удалось сохранить сценарий в «/proc/kmsg»: запись не удалась (нет места "
                                             "на диске или нет доступа). Файл не изменён.";
    }
    void saveWhereNothingCanBeWritten()
    {
        QFETCH(QString, target);
        QFETCH(QString, why);
        QTemporaryDir dir;
        Dialogs dialogs;
        dialogs.answer = target.startsWith(u'/') ? target : dir.filePath(target);
        test::Window w;
        runningSetup(w);
        const State before = stateOf(w);
        pressKey(w, Qt::Key_S);
        QCOMPARE(w.errors, QStringList{why.arg(dir.path())});
        QVERIFY(stateOf(w) == before);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void cancelledDialogsChangeNothing()
    {
        Dialogs dialogs;  // answers with no path
        test::Window w;
        runningSetup(w);
        const State before = stateOf(w);
        pressKey(w, Qt::Key_O);
        pressKey(w, Qt::Key_S);
        QCOMPARE(dialogs.asked, 2);
        QVERIFY(w.errors.isEmpty());
        QVERIFY(stateOf(w) == before);
    }

    void dropOfAFile()
    {
        test::Window w;
        runningSetup(w);
        const auto drop = [&](const QList<QUrl> &urls) {
            QMimeData data;
            data.setUrls(urls);
            const QPoint at(200, 200);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(&*w, &enter);
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            if (enter.isAccepted())
                QApplication::sendEvent(&*w, &dropped);
            return enter.isAccepted();
        };
        const QUrl duel = QUrl::fromLocalFile(Examples + QStringLiteral("/duel.json"));
        const QUrl threeWay = QUrl::fromLocalFile(Examples + QStringLiteral("/three-way.json"));
        QVERIFY(!drop({duel, threeWay}));  // one experiment at a time
        QVERIFY(!drop({QUrl(QStringLiteral("https://example.org/duel.json"))}));
        QVERIFY(drop({threeWay}));
        QTRY_COMPARE(w.find<QComboBox>("ComboBox1")->count(), 3);
        QVERIFY(w.errors.isEmpty());
        QCOMPARE(w.model().Turn, 0);
        QCOMPARE(Tag(w.find<QPushButton>("Button_Start")), 0);
    }

    // A right click on the field opens the menu and seeds nothing; its
    // entries save and open.
    void contextMenuOfTheField()
    {
        QTemporaryDir dir;
        Dialogs dialogs;
        dialogs.answer = dir.filePath(QStringLiteral("menu.ormic.json"));
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        w.clickField({13, 13});
        const State before = stateOf(w);
        auto *view = w.find<QWidget>("PaintBox1");
        const QPoint at = view->mapTo(&*w, QPoint(100, 60));
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, at);
        auto *menu = w.find<QMenu>("PopupMenu_Field");
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(stateOf(w) == before);
        QCOMPARE(menu->actions().size(), 3);
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("Сохранить сценарий..."));
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("Открыть сценарий..."));
        QCOMPARE(menu->actions()[2]->text(), QStringLiteral("Перемотать..."));

        // How it looks: the window with the menu over it.
        QImage picture = w->grab().toImage();
        {
            QPainter painter(&picture);
            painter.drawImage(w->mapFromGlobal(menu->pos()), menu->grab().toImage());
        }
        QVERIFY(picture.save(QDir::temp().filePath(QStringLiteral("ormic-field-menu.png"))));

        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
        QTRY_COMPARE(dialogs.asked, 1);
        QVERIFY(QFile::exists(dialogs.answer));
        QVERIFY(!menu->isVisible());
    }
};

QTEST_MAIN(ScenarioFilesTest)
#include "test_scenariofiles.moc"
