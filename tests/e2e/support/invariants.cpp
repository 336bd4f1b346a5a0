/*
 * Compares the model behind the real main window with what its widgets show, and words a mismatch
 * as a rule name with a detail. Check runs its rules in a fixed order and passes on the first one
 * broken; Census stays outside it, because its counts are compared right after a tick. Outcomes
 * and JournalView carry memory from one call to the next, so one object has to serve a whole
 * session. What the widgets cannot tell, such as text typed into the journal, the driver of the
 * session reports through small setters.
 */
#include "support/invariants.h"

#include "reports/journalview.h"
#include "paint/canvas.h"
#include "ui/controls/numberedit.h"
#include "ui/controls/tag.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QTimer>

#include <array>

namespace ormic::test {

namespace {

QString Broken(const char *rule, const QString &detail) { return QString::fromLatin1(rule) + QStringLiteral(": ") + detail; }

QString Pair(long long a, long long b) { return QStringLiteral("%1 vs %2").arg(a).arg(b); }

} // namespace

// The window is the connection's context, so the connection ends with it. The lambda holds this,
// so the object must live as long as Edit1 can change.
Invariants::Invariants(Window &window) : w_(window)
{
    // After the window's own handler has run: a virus removed from the end
    // is forgotten, so one added later under its number starts afresh.
    QObject::connect(w_.find<QLineEdit>("Edit1"), &QLineEdit::textChanged, w_.window.get(), [this] {
        // Going from 5 viruses to 3 drops records 3 and 4; growing is left to Outcomes.
        if (seen_.size() > w_.model().Viruses.size())
            seen_.resize(w_.model().Viruses.size());
    });
}

QString Invariants::Check(bool full)
{
    // The list is built in full before the loop starts, so Outcomes and JournalView still run and
    // update their memory when Roster has failed. The order decides which of several broken rules
    // is reported.
    for (QString broken : {Roster(), Field(), Parameters(), Brush(), Outcomes(), Run(), JournalView(full)})
        if (!broken.isEmpty())
            return broken;
    return {};
}

QString Invariants::Roster()
{
    const Model &m = w_.model();
    const int items = w_.find<QComboBox>("ComboBox1")->count();
    if (items != int(m.Viruses.size()) || items != m.VirusCount)
        return Broken("roster", QStringLiteral("items %1, table %2, VirusCount %3").arg(items).arg(m.Viruses.size()).arg(m.VirusCount));
    for (const char *panel : {"Panel_Control", "Panel_Image"})
        if (w_.find<QWidget>(panel)->isEnabled() != (items > 0))
            return Broken("roster", QStringLiteral("%1 enabled with %2 viruses").arg(panel).arg(items));
    return {};
}

QString Invariants::Brush()
{
    const QString text = w_.find<QLineEdit>("Edit_Brush")->text();
    const auto number = ParseInt32(text);
    // A lone "0" is refused while "00" passes, hence the look at the length of the text as well as
    // at the number.
    if (!number || *number > 256 || (*number == 0 && text.size() < 2))
        return Broken("brush", QStringLiteral("the edit shows \"%1\"").arg(text));
    // The brush is compared with the low byte: "256" and "00" both come to 0, "57" to 57.
    if (int(w_->BrushSize()) != (*number & 0xFF))
        return Broken("brush", QStringLiteral("the edit shows %1, the brush is %2").arg(text).arg(w_->BrushSize()));
    return {};
}

QString Invariants::Field()
{
    const Model &m = w_.model();
    for (int i = 0; i < CellCount; ++i) {
        const int c = m.Field[i];
        if (c == EmptyCell)
            continue;
        // Has to come before the lookup below, which uses the cell as an index.
        if (c >= int(m.Viruses.size()))
            return Broken("field", QStringLiteral("cell %1 holds %2 of %3 viruses").arg(i).arg(c).arg(m.Viruses.size()));
        if (m.Viruses[c].DeathTurn != -1)
            return Broken("field", QStringLiteral("cell %1 holds extinct virus %2").arg(i).arg(c + 1));
    }
    return {};
}

QString Invariants::Parameters()
{
    Model &m = w_.model();
    for (std::size_t i = 0; i < m.Viruses.size(); ++i) {
        const TVirus &v = m.Viruses[i];
        // The sign is tested apart from the sum, as 60+50+0-10 also makes 100.
        if (v.Toxic + v.Speed + v.Vitality + v.PointsLeft != 100 || v.PointsLeft < 0)
            return Broken("points", QStringLiteral("virus %1: %2+%3+%4+%5").arg(i + 1).arg(v.Toxic).arg(v.Speed).arg(v.Vitality).arg(v.PointsLeft));
    }
    auto *combo = w_.find<QComboBox>("ComboBox1");
    const int index = combo->currentIndex();
    // With no virus there is nothing for the panel to show, so the selection alone is compared.
    if (m.Viruses.empty())
        return index == -1 ? QString() : Broken("selection", QStringLiteral("%1 selected in an empty roster").arg(index));
    if (index < 0 || index >= int(m.Viruses.size()))
        return Broken("selection", QStringLiteral("%1 of %2").arg(index).arg(m.Viruses.size()));
    TVirus &v = m.Viruses[index];
    const std::array<std::pair<const char *, const char *>, 3> panel{
        {{"TrackBar_Toxic", "Label_Toxic_V"}, {"TrackBar_Speed", "Label_Speed_V"}, {"TrackBar_Vitality", "Label_Vitality_V"}}};
    // kind counts from 1 for Parameter, the table from 0; the rows must stay in the order of the
    // kinds.
    for (int kind = 1; kind <= 3; ++kind) {
        auto *slider = w_.find<QSlider>(panel[kind - 1].first);
        const int p = Parameter(v, kind);
        // The tag must hold the same number as the slider, so a move that updated one of the two
        // shows up here.
        if (slider->value() != p || Tag(slider) != p)
            return Broken("panel", QStringLiteral("%1 at %2, tag %3, parameter %4").arg(panel[kind - 1].first).arg(slider->value()).arg(Tag(slider)).arg(p));
        if (w_.find<QLabel>(panel[kind - 1].second)->text() != QString::number(p))
            return Broken("panel", QStringLiteral("%1 shows %2 for %3").arg(panel[kind - 1].second, w_.find<QLabel>(panel[kind - 1].second)->text()).arg(p));
    }
    if (w_.find<QLabel>("Label_PointsLeft")->text() != QString::number(v.PointsLeft))
        return Broken("panel", QStringLiteral("reserve shows %1 for %2").arg(w_.find<QLabel>("Label_PointsLeft")->text()).arg(v.PointsLeft));
    const uint shown = w_.find<QComboBox>("ColorBox1")->currentData().toUInt();
    if (shown != v.Color)
        return Broken("panel", QStringLiteral("colour %1 shown for %2").arg(shown, 6, 16).arg(v.Color, 6, 16));
    return {};
}

// Compares with the values of the previous call, so a change is noticed only if this runs both
// before and after it.
QString Invariants::Outcomes()
{
    const Model &m = w_.model();
    // New viruses get records of -1, -1 and 0, which let a first death, win or peak through.
    if (seen_.size() < m.Viruses.size())
        seen_.resize(m.Viruses.size());
    for (std::size_t i = 0; i < m.Viruses.size(); ++i) {
        const TVirus &v = m.Viruses[i];
        Remembered &r = seen_[i];
        // From -1 a turn may change once, then it is frozen: a virus seen dead in turn 7 must
        // still say 7.
        if ((r.DeathTurn != -1 && v.DeathTurn != r.DeathTurn) || (r.WinTurn != -1 && v.WinTurn != r.WinTurn))
            return Broken("outcome", QStringLiteral("virus %1: death %2 -> %3, win %4 -> %5").arg(i + 1).arg(r.DeathTurn).arg(v.DeathTurn).arg(r.WinTurn).arg(v.WinTurn));
        if (v.MaxCount < r.MaxCount || v.MaxCount < v.Count)
            return Broken("outcome", QStringLiteral("virus %1: peak %2 -> %3, count %4").arg(i + 1).arg(r.MaxCount).arg(v.MaxCount).arg(v.Count));
        // A death belongs to a turn already past: at turn 12, 11 passes and 12 does not. Nor may
        // it lie before the birth.
        if (v.DeathTurn != -1 && (v.DeathTurn >= m.Turn || v.DeathTurn < v.BornTurn))
            return Broken("outcome", QStringLiteral("virus %1 died in turn %2 at turn %3").arg(i + 1).arg(v.DeathTurn).arg(m.Turn));
        // Reached only when the tests above passed, so a failing virus keeps its last good values.
        r = {v.DeathTurn, v.WinTurn, v.MaxCount};
    }
    return {};
}

// Recounts the field from scratch. User::Ticks calls it after each call of the timer's handler.
QString Invariants::Census()
{
    const Model &m = w_.model();
    if (m.Viruses.empty())
        return {};
    std::vector<int> cells(m.Viruses.size(), 0);
    // A cell that names no virus is skipped to keep the index in range; Field reports it.
    for (std::uint8_t c : m.Field)
        if (c != EmptyCell && c < cells.size())
            ++cells[c];
    int alive = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (m.Viruses[i].Count != cells[i])
            return Broken("census", QStringLiteral("virus %1 counted %2").arg(i + 1).arg(Pair(m.Viruses[i].Count, cells[i])));
        // true adds 1, so this counts the viruses with at least one cell.
        alive += cells[i] > 0;
    }
    if (m.AliveCount != alive)
        return Broken("census", QStringLiteral("alive %1").arg(Pair(m.AliveCount, alive)));
    return {};
}

QString Invariants::Run()
{
    auto *start = w_.find<QPushButton>("Button_Start");
    const int flag = Tag(start);
    const bool active = w_.find<QTimer>("Timer1")->isActive();
    const QString caption = flag == 1 ? QStringLiteral("Стоп") : QStringLiteral("Старт");
    // A flag other than 0 or 1 is tested by itself, because the caption above takes it for
    // stopped.
    if ((flag != 0 && flag != 1) || start->text() != caption || active != (flag == 1))
        return Broken("run", QStringLiteral("flag %1, caption %2, timer %3").arg(flag).arg(start->text()).arg(active));
    const int position = w_.find<QSlider>("TrackBar_ProgressSpeed")->value();
    const int interval = w_.find<QTimer>("Timer1")->interval();
    // Position 0 gives 250 ms, position 10 gives 210. User holds the timer back during an action
    // by changing its interval, so this check belongs between actions.
    if (speedMoved_ && interval != 250 - 4 * position)
        return Broken("run", QStringLiteral("interval %1 at speed %2").arg(interval).arg(position));
    return {};
}

QString Invariants::JournalView(bool full)
{
    const EventJournal &journal = w_->Journal();
    // The boxes must stand in the order of the fields of JournalFilters.
    const JournalFilters boxes{w_.find<QCheckBox>("CheckBox_Born")->isChecked(), w_.find<QCheckBox>("CheckBox_Del")->isChecked(),
                               w_.find<QCheckBox>("CheckBox_Death")->isChecked(),
                               w_.find<QCheckBox>("CheckBox_AddAtom")->isChecked(), w_.find<QCheckBox>("CheckBox_Win")->isChecked()};
    // Compared even after typing, which changes the text but not the filters.
    if (!(boxes == journal.Filters()))
        return Broken("journal", QStringLiteral("filters differ from their boxes"));
    if (typed_)
        return {};
    const QStringList &entries = journal.Entries();
    // A count made under other filters is worthless, so counting starts again at the first entry.
    if (!(countedFilters_ == journal.Filters())) {
        countedFilters_ = journal.Filters();
        countedEntries_ = shownCount_ = 0;
    }
    // Goes on where the last call stopped, which relies on entries being appended, not changed or
    // removed, while the filters stay the same. An entry of no known kind adds nothing.
    for (; countedEntries_ < entries.size(); ++countedEntries_) {
        const auto kind = KindOfStoredEntry(entries[countedEntries_]);
        shownCount_ += kind && countedFilters_.Shows(*kind);
    }
    const QTextDocument *document = w_.find<QPlainTextEdit>("RichEdit1")->document();
    // An empty text document still has one block, so 0 entries also mean 1 line.
    if (document->blockCount() != std::max<qsizetype>(shownCount_, 1))
        return Broken("journal", QStringLiteral("%1 lines shown for %2 entries").arg(document->blockCount()).arg(shownCount_));
    if (!full)
        return {};
    QStringList shown;
    for (const QString &stored : entries) {
        const auto kind = KindOfStoredEntry(stored);
        if (kind && journal.Filters().Shows(*kind))
            shown << stored;
    }
    QTextBlock block = document->begin();
    // The line count cannot tell no entry from one, so here the single block has to be empty.
    if (shown.isEmpty())
        return block.text().isEmpty() ? QString() : Broken("journal", QStringLiteral("\"%1\" shown for no entry").arg(block.text()));
    // With the line count matched above, blocks and entries can be walked in step.
    for (int line = 0; line < shown.size(); ++line, block = block.next()) {
        const QString &stored = shown[line];
        if (block.text() != ShownText(stored))
            return Broken("journal", QStringLiteral("line %1 \"%2\" for \"%3\"").arg(line).arg(block.text(), stored));
        // Entries of no known kind were left out of shown, so there is a kind to read.
        const QRgb colour = ToQRgb(JournalColor(*KindOfStoredEntry(stored)));
        // A line can consist of several fragments, and one in a different colour is enough to
        // fail.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground().color().rgb() != colour)
                return Broken("journal", QStringLiteral("line %1 \"%2\" in the wrong colour").arg(line).arg(block.text()));
    }
    return {};
}

} // namespace ormic::test
