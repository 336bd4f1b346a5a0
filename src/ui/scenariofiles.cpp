// Scenario files in the window: saving the setup, opening one as a new
// experiment, and the ways to ask for either (keys, the field view's menu,
// a file dropped on the window, the command line).
#include "ui/mainwindow.h"

#include "reports/journal.h"
#include "ui/arena/arenacontroller.h"
#include "scenario/scenario.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/filedialogs.h"
#include "ui/controls/savefault.h"
#include "ui/controls/fieldview.h"
#include "ui/controls/tag.h"

#include <QDir>
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>

#include <filesystem>

namespace ormic {

namespace {

std::filesystem::path FilePath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// The one local file a drag carries, or nothing.
QString DraggedFile(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    return data->urls().constFirst().toLocalFile();
}

} // namespace

void TfmMain::BuildScenarioActions()
{
    auto *save = new QAction(tr("Сохранить сценарий..."), this);
    save->setObjectName(QStringLiteral("Action_Save"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    auto *open = new QAction(tr("Открыть сценарий..."), this);
    open->setObjectName(QStringLiteral("Action_Open"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Added to the window, the keys work wherever the focus is in it.
    addActions({save, open});
    connect(save, &QAction::triggered, this, &TfmMain::SaveScenarioClick);
    connect(open, &QAction::triggered, this, &TfmMain::OpenScenarioClick);

    PopupMenu_Field = new QMenu(this);
    PopupMenu_Field->setObjectName(QStringLiteral("PopupMenu_Field"));
    PopupMenu_Field->addActions({save, open});
    PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PaintBox1, &QWidget::customContextMenuRequested, this, &TfmMain::PaintBox1ContextPopup);
    setAcceptDrops(true);
}

void TfmMain::PaintBox1ContextPopup(QPoint pos)
{
    PopupMenu_Field->popup(PaintBox1->mapToGlobal(pos));
}

void TfmMain::SaveScenarioClick()
{
    if (model().VirusCount == 0) {
        ReportError(tr("В списке нет ни одного вируса: сохранять нечего."));
        return;
    }
    // Taken before the dialog: a run goes on while it is open, and what is
    // saved is the field the user saw when asking.
    const Scenario scenario = ScenarioOf(model());
    const QString path = AskSaveScenarioPath(this);
    if (path.isEmpty())
        return;
    if (const QString fault = SaveFault(path); !fault.isEmpty()) {
        ReportError(tr("Не удалось сохранить сценарий: %1.").arg(fault));
        return;
    }
    try {
        WriteScenario(FilePath(path), scenario);
        RememberFolder(path);
    } catch (const std::exception &) {
        ReportError(tr("Не удалось сохранить сценарий в «%1»: запись не удалась (нет места на диске или "
                       "нет доступа). Файл не изменён.")
                        .arg(QDir::toNativeSeparators(path)));
    }
}

void TfmMain::OpenScenarioClick()
{
    const QString path = AskOpenScenarioPath(this);
    if (!path.isEmpty() && OpenScenario(path))
        RememberFolder(path);
}

bool TfmMain::OpenScenario(const QString &path, std::optional<std::uint64_t> seed, Engine rules)
{
    Scenario scenario;
    try {
        scenario = ReadScenario(FilePath(path));
    } catch (const ScenarioError &e) {
        // The scenario library says where the file is wrong in its own
        // words, which are English: a detail under the window's own.
        ReportError(tr("Не удалось открыть сценарий «%1».").arg(QDir::toNativeSeparators(path)),
                    QString::fromStdString(e.what()));
        return false;
    }
    if (!OpenSetup(scenario, FilePath(path).string(), seed, rules))
        return false;
    // The results of what was played before belong to the experiment that
    // was open then.
    arena_->NewExperiment();
    experiment_->NameFile(FilePath(path).filename().string());
    return true;
}

bool TfmMain::OpenSetup(const Scenario &scenario, const std::string &file, std::optional<std::uint64_t> seed,
                        Engine rules)
{
    // Everything is placed on a model of its own first, with a copy of the
    // random source, so a scenario that fails changes nothing at all.
    Model scratch{seed ? RandomSource(*seed) : model().Rng, rules};
    try {
        ApplyScenario(scenario, scratch, file);
    } catch (const ScenarioError &e) {
        ReportError(tr("Не удалось открыть сценарий «%1».").arg(QString::fromStdString(file)),
                    QString::fromStdString(e.what()));
        return false;
    }

    if (Tag(Button_Start) == 1)
        Button_StartClick();
    const QString stopped = tr("Перемотка остановлена: открыт другой сценарий.");
    const bool fastForwarding = FastForwardStop(stopped);
    // The old strains leave as the roster removes them, the last one first,
    // in the old experiment's turn; the new ones arrive in turn 0.
    for (int number = model().VirusCount; number >= 1; --number)
        AddJournalEntry(RemovalEntry(model().Turn, number));
    experiment_->Replace(std::move(scratch));
    const int count = model().VirusCount;
    for (int number = 1; number <= count; ++number)
        AddJournalEntry(AdditionEntry(model().Turn, number));

    ComboBox1->clear();
    for (int number = 1; number <= count; ++number)
        ComboBox1->addItem(QStringLiteral("Virus #%1").arg(number));
    ComboBox1->setCurrentIndex(count - 1);
    {
        // The count is the file's; the edit shows it without acting on it.
        const QSignalBlocker blocker(Edit1);
        Edit1->setText(QString::number(count));
    }
    Panel_Control->setEnabled(true);
    Panel_Image->setEnabled(true);
    ComboBox1Change();
    EmptyCharts();
    DrawField();
    AnnounceTurn();
    DescribeFastForward(fastForwarding ? stopped : QString());
    experiment_->Changed();
    return true;
}

void TfmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfmMain::dropEvent(QDropEvent *event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: a message box inside it would hold the
    // program the file came from until the box is closed.
    QTimer::singleShot(0, this, [this, path] { OpenScenario(path); });
}

} // namespace ormic
