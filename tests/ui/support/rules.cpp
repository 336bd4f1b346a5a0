/*
 * Walks a live window's widgets and returns faults as readable strings, leaving it to the caller
 * to fail a test; an empty list means the check found nothing. For texts, EachShownWidget turns
 * the tab pages, TextsOf reduces a widget to Shown records with the size needed and the size there
 * is, and TextFaults judges those by fit, digit grouping and language. The language is read from
 * CurrentLanguage() during the call, so it has to be the one the window was built in. Some checks
 * turn pages or sort tables as they go and put the former page or sort column back afterwards.
 */
#include "support/rules.h"

#include "language/language.h"
#include "model/colors.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QSvgGenerator>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QXmlStreamReader>

#include <functional>

namespace ormic::test {

namespace {

// Falls back to the class name where no object name is set, and puts the window's name in front:
// an unnamed label in an unnamed window is "window/QLabel". TextFaults picks its exceptions by
// parts of this string, so a change of its form changes what is exempt.
QString NameOf(const QWidget *widget)
{
    QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                  : widget->objectName();
    const QWidget *window = widget->window();
    if (window != widget)
        name = (window->objectName().isEmpty() ? QStringLiteral("window") : window->objectName()) + u'/' + name;
    return name;
}

// Every page of every tab widget in turn, each with the widgets it then
// shows; the pages shown before are shown again after.
void EachShownWidget(QWidget *window, const std::function<void(QWidget *)> &visit)
{
    // The tab widgets are turned one at a time while the others keep their page, so a widget
    // outside the turned pages is visited again for each page. Callers must cope with repeats.
    const QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
    // findChildren also returns the widgets of dialogs owned by this window; comparing window()
    // keeps those out, and isVisible() leaves out the pages not in front.
    const auto visitShown = [&] {
        visit(window);
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->isVisible() && w->window() == window)
                visit(w);
    };
    visitShown();
    for (QTabWidget *t : tabs) {
        const int was = t->currentIndex();
        for (int page = 0; page < t->count(); ++page)
            if (page != was) {
                // The page change signals reach the program just as a user's click on the tab
                // would make them, so its handlers run in the middle of the walk.
                t->setCurrentIndex(page);
                visitShown();
            }
        t->setCurrentIndex(was);
    }
}

// Drops the repeats that come from visiting a widget once for each page; the first of equal faults
// keeps its place.
QStringList Unique(QStringList faults)
{
    faults.removeDuplicates();
    return faults;
}

// Reduces rich text to the words a reader sees. Otherwise tag names such as "b" or "br" would
// count as Latin words and add to the text's width.
QString Plain(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Gives a caption as it is drawn. The doubled ampersand is parked as \x01 first, since removing
// single ones would take both of its halves: "A && &B" becomes "A & B".
QString WithoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The width of the widest line, as the lines are drawn one below another; an empty text gives 0.
int Advance(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A text and what it must fit: `room` pixels, or no room at all to check.
struct Shown {
    Shown(QString where, QString text, QString context = {}, int needed = 0, int room = -1)
        : Where(std::move(where)), Text(std::move(text)), Context(std::move(context)), Needed(needed), Room(room)
    {
    }
    QString Where;
    QString Text;
    QString Context;   // words before it that say what it is, such as a column's head
    // Pixels across, or down for the records whose place ends in "(height)".
    int Needed = 0;
    // Any negative value turns the check off. Zero does not: a widget squeezed to no width is
    // still a fault.
    int Room = -1;
    bool Typed = false;  // an edit's text, as the user typed it
};

// A null icon or pixmap still makes a valid QVariant, so validity alone would reserve room for a
// picture that is not drawn. Other kinds, such as a colour, count as soon as they are valid.
bool HasIcon(const QVariant &decoration)
{
    if (decoration.userType() == QMetaType::QIcon)
        return !decoration.value<QIcon>().isNull();
    if (decoration.userType() == QMetaType::QPixmap)
        return !decoration.value<QPixmap>().isNull();
    return decoration.isValid();
}

// Reads the cells from the model and not from the screen, so rows scrolled out of view are checked
// too. Only top-level rows are read.
void ItemViewTexts(QAbstractItemView *view, QList<Shown> &out)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QString where = NameOf(view);
    auto *table = qobject_cast<QTableView *>(view);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (table && table->isColumnHidden(column))
            continue;
        // The head goes along as context: a bare number under a head that names a seed is allowed
        // by UnseparatedIn, which sees only the words before the number.
        const QString head = model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QString tip = index.data(Qt::ToolTipRole).toString();
            Shown cell{where + QStringLiteral("[%1,%2]").arg(row).arg(column), text, head};
            // Measured as the style lays the cell out, its margins around
            // the text and the icon included, and the grid line beside it.
            const QVariant font = index.data(Qt::FontRole);
            QStyleOptionViewItem item;
            // initFrom sets the view's own font, so the cell's font and its metrics have to be put
            // in after it.
            item.initFrom(view);
            item.font = font.isValid() ? font.value<QFont>() : view->font();
            item.fontMetrics = QFontMetrics(item.font);
            item.text = text;
            item.features = QStyleOptionViewItem::HasDisplay;
            if (HasIcon(index.data(Qt::DecorationRole))) {
                item.features |= QStyleOptionViewItem::HasDecoration;
                item.decorationSize = view->iconSize();
            }
            cell.Needed = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), view).width()
                          + (table && table->showGrid() ? 1 : 0);
            // A cell with a tooltip may be cut short, so its Room stays -1 and the width is not
            // judged. Views other than tables have the whole viewport for a cell.
            if (tip.isEmpty())
                cell.Room = table ? table->columnWidth(column) : view->viewport()->width();
            out << cell;
            // Tooltips and accessible texts take no room in the cell; they are listed for their
            // words and digits alone.
            for (const int role : {int(Qt::ToolTipRole), int(Qt::AccessibleTextRole), int(Qt::AccessibleDescriptionRole)})
                if (const QString heard = index.data(role).toString(); !heard.isEmpty())
                    out << Shown{cell.Where, heard, head};
        }
    }
    for (int row = 0; row < model->rowCount(); ++row)
        if (const QString head = model->headerData(row, Qt::Vertical).toString(); !head.isEmpty())
            out << Shown{where + QStringLiteral("[row %1]").arg(row), head};
}

void HeaderTexts(QHeaderView *header, QList<Shown> &out)
{
    QAbstractItemModel *model = header->model();
    // Row heads are left out here because ItemViewTexts lists them itself.
    if (!model || header->orientation() != Qt::Horizontal)
        return;
    // A section is drawn bold while the selection covers it, and any
    // section may carry the sort mark once sorted by.
    QFont font = header->font();
    if (header->highlightSections())
        font.setBold(true);
    const QStyle *style = header->style();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The style takes the mark's room from the label: half the header's
    // height and a margin on each side of it.
    const int mark = header->isSortIndicatorShown() ? header->height() / 2 + 2 * margin : 0;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = model->headerData(section, Qt::Horizontal).toString();
        out << Shown{NameOf(header) + QStringLiteral("[%1]").arg(section), text, {},
                     Advance(font, text) + 2 * margin + mark, header->sectionSize(section)};
    }
}

// What a widget shows and what a screen reader hears of it.
QList<Shown> TextsOf(QWidget *w)
{
    // The text for tooltips and screen readers is gathered for all kinds of widget; the chain of
    // casts below then adds what the particular kind draws. The first cast that succeeds wins, so
    // a derived class has to stand before its base.
    QList<Shown> out;
    const QString where = NameOf(w);
    if (w->isWindow())
        out << Shown{where + QStringLiteral(" (title)"), w->windowTitle()};
    for (const QString &heard : {w->toolTip(), w->accessibleName(), w->accessibleDescription()})
        if (!heard.isEmpty())
            out << Shown{where, heard};

    if (auto *label = qobject_cast<QLabel *>(w)) {
        const QString text = Plain(label->text());
        if (!text.isEmpty()) {
            Shown shown{where, text};
            if (label->wordWrap()) {
                // A wrapped label breaks its lines to the width it has, so what can run short is
                // the height.
                shown.Needed = label->heightForWidth(label->contentsRect().width()) + 2 * label->margin();
                shown.Room = label->contentsRect().height();
                shown.Where += QStringLiteral(" (height)");
            } else {
                // The size hint of an unwrapped label covers its text on one line along with the
                // label's own margins.
                shown.Needed = label->sizeHint().width();
                shown.Room = label->width();
                // The line's ink must fit in height too.
                out << Shown{where + QStringLiteral(" (height)"), text, {},
                             label->fontMetrics().tightBoundingRect(text).height(), label->height()};
            }
            out << shown;
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // The ampersand of a shortcut is not drawn, so it must count neither in the width nor in
        // the words.
        const QString text = WithoutMnemonic(button->text());
        if (!text.isEmpty()) {
            Shown shown{where, text};
            if (auto *push = qobject_cast<QPushButton *>(button)) {
                // Within the frame, where the style draws a button's contents.
                QStyleOptionButton option;
                option.initFrom(push);
                option.text = push->text();
                option.features = push->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
                const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
                // An icon takes its own width and a gap of 4 px beside the text: a 16 px icon adds
                // 20.
                shown.Needed = Advance(button->font(), text)
                               + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
                shown.Room = contents.width();
            } else {
                // Check boxes, radio buttons and tool buttons have an indicator or a frame of
                // their own, which the size hint includes, so it is compared with the full width.
                shown.Needed = button->sizeHint().width();
                shown.Room = button->width();
            }
            out << shown;
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // With another echo mode the text is not shown as it is stored, so it is neither measured
        // nor quoted in a fault.
        if (!edit->text().isEmpty() && edit->echoMode() == QLineEdit::Normal) {
            const QMargins text = edit->textMargins();
            // The frame, the edit's own inner margin and the cursor.
            Shown shown{where, edit->text(), {}, Advance(edit->font(), edit->text()) + text.left() + text.right() + 10,
                        edit->width()};
            // What stands in an editable edit is the user's, so its words and digits are not
            // judged; it still has to fit.
            shown.Typed = !edit->isReadOnly();
            out << shown;
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // The closed box can come to show whichever item is chosen, so each item has to fit the
        // field, not just the current one.
        for (int i = 0; i < combo->count(); ++i) {
            Shown shown{where + QStringLiteral("[%1]").arg(i), combo->itemText(i)};
            shown.Needed = Advance(combo->font(), shown.Text) + 4
                           + (combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4);
            shown.Room = field.width();
            out << shown;
        }
    } else if (auto *bar = qobject_cast<QProgressBar *>(w)) {
        if (bar->isTextVisible() && !bar->text().isEmpty())
            out << Shown{where, bar->text(), {}, Advance(bar->font(), bar->text()) + 4, bar->width()};
    } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString text = WithoutMnemonic(tabs->tabText(i));
            // The tab's rectangle is the one laid out at present, and the 8 px stand for the space
            // around its text.
            out << Shown{where + QStringLiteral("[%1]").arg(i), text, {}, Advance(tabs->font(), text) + 8,
                         tabs->tabRect(i).width()};
            if (!tabs->tabToolTip(i).isEmpty())
                out << Shown{where, tabs->tabToolTip(i)};
        }
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        if (!group->title().isEmpty())
            out << Shown{where, group->title(), {}, Advance(group->font(), group->title()) + 12, group->width()};
    } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
        // QHeaderView is itself a QAbstractItemView. Placed after the next branch, headers would
        // be read as if they were tables of cells.
        HeaderTexts(header, out);
    } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        ItemViewTexts(view, out);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(w)) {
        // The text can be scrolled, so no room is given and only its words and digits are judged.
        out << Shown{where, text->toPlainText()};
    }
    return out;
}

// One list for all the pages. A widget that stays in view while pages turn is in it several times,
// which TextFaults evens out at its end.
QList<Shown> TextsOfWindow(QWidget *window)
{
    QList<Shown> all;
    EachShownWidget(window, [&all](QWidget *w) { all << TextsOf(w); });
    return all;
}

// Finds the numbers that should have had separators: "12345" matches, while "1 234" has no run of
// four digits and the digits of "0,12345" follow a comma. The expression is compiled once and
// shared by all calls.
const QRegularExpression &Digits()
{
    // A run of digits not after another digit nor a decimal comma or point.
    static const QRegularExpression digits(QStringLiteral("(?<![\\d,.])\\d{4,}"));
    return digits;
}

QStringList UnseparatedIn(const QString &where, const QString &context, const QString &text)
{
    QStringList faults;
    // The context is joined on so that the words before a number include the column's head. Match
    // positions below count in this joined string, not in `text`.
    const QString said = context + u' ' + text;
    auto it = Digits().globalMatch(said);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A seed is a name more than an amount and stays bare. With the head "Seed" and the text
        // "12345" the words before the number hold "seed", so it passes; "12345 seed" is reported.
        // The Russian fragment is matched inside a word, whatever its ending.
        const QString before = said.left(m.capturedStart());
        if (before.contains(QStringLiteral("осев"), Qt::CaseInsensitive)
            || before.contains(QStringLiteral("seed"), Qt::CaseInsensitive))
            continue;
        faults << QStringLiteral("%1: \"%2\" has %3 without separators").arg(where, text, m.captured());
    }
    return faults;
}

// The Latin words a Russian text may use. The comparison minds case, which is why the file kinds
// are listed in both forms; the names of the standard colours come from the model, so a new colour
// needs no entry here.
const QSet<QString> &LatinNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> n{QStringLiteral("Virus"), QStringLiteral("Ormic"), QStringLiteral("ormic"),
                        QStringLiteral("arena"),
                        // keys
                        QStringLiteral("Enter"), QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Alt"),
                        QStringLiteral("Space"), QStringLiteral("Esc"), QStringLiteral("Escape"), QStringLiteral("Tab"),
                        QStringLiteral("Home"), QStringLiteral("End"), QStringLiteral("PgUp"), QStringLiteral("PgDn"),
                        // file kinds
                        QStringLiteral("CSV"), QStringLiteral("SVG"), QStringLiteral("PNG"), QStringLiteral("JSON"),
                        QStringLiteral("csv"), QStringLiteral("svg"), QStringLiteral("png"), QStringLiteral("json"),
                        // the ratings' and intervals' own names
                        QStringLiteral("Elo"), QStringLiteral("Nash"), QStringLiteral("Rank"), QStringLiteral("Wilson")};
        for (const NamedColor &color : StandardColors)
            n << QString::fromLatin1(color.Name);
        return n;
    }();
    return names;
}

// Reports the Latin words in a Russian text that are not in LatinNames().
QStringList LatinIn(const QString &where, const QString &text)
{
    static const QRegularExpression quoted(QStringLiteral("«[^»]*»"));
    // Letters that touch a digit or an underscore are not taken as a word, so "F5" and "a_b" give
    // no match.
    static const QRegularExpression word(QStringLiteral("(?<![\\w])[A-Za-z]+(?![\\w])"));
    static const QRegularExpression key(QStringLiteral("^F\\d{1,2}$"));
    QString said = text;
    // Words in «» are quotations, such as a file's name, and may be in Latin script. They are cut
    // from a copy, so the fault still quotes the full text.
    said.remove(quoted);
    QStringList faults;
    auto it = word.globalMatch(said);
    while (it.hasNext()) {
        const QString w = it.next().captured();
        if (!LatinNames().contains(w) && !key.match(w).hasMatch())
            faults << QStringLiteral("%1: \"%2\" has the Latin word \"%3\"").arg(where, text, w);
    }
    return faults;
}

// In an English window the Latin words are its own and no Russian letter
// may be left.
QStringList CyrillicIn(const QString &where, const QString &text)
{
    // One letter is enough to condemn the text, so the first one found ends the search.
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic)
            return {QStringLiteral("%1: \"%2\" has the Russian letter \"%3\"").arg(where, text, c)};
    return {};
}

// Picks the rule by the language at the moment of the call: Cyrillic letters are faults in
// English, unlisted Latin words otherwise.
QStringList WordsFaults(const QString &where, const QString &text)
{
    return CurrentLanguage() == Language::English ? CyrillicIn(where, text) : LatinIn(where, text);
}

// Every word the window draws as it is shown now, its styles' captions and
// its own pictures' texts alike, read back from the SVG that drawing the
// window makes; one a line.
QStringList DrawnWords(QWidget *window)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(window->size());
    svg.setViewBox(window->rect());
    {
        // The painter has its own block because the generator writes the document out when
        // painting ends. Read before that, the buffer would not hold the drawing yet.
        QPainter painter(&svg);
        window->render(&painter);
    }
    QStringList words;
    QXmlStreamReader xml(buffer.data());
    // A parse error also ends this loop, as atEnd() then turns true; the words read so far are
    // returned.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            words << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    return words;
}

// The kinds of widget that the overlap check compares. Group boxes, tabs and item views are not
// among them, so a control lying on a group box beside it is no fault.
bool ShowsText(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QProgressBar *>(w);
}

// The band of a widget's box its text takes: its lines, centred in height.
QRect TextBand(const QWidget *w)
{
    // One line of the font, unless the label wraps; then it is the height its text takes at the
    // present width.
    int lines = w->fontMetrics().height();
    if (const auto *label = qobject_cast<const QLabel *>(w); label && label->wordWrap())
        lines = label->heightForWidth(label->width());
    // A box 30 px high with a 16 px line is cut by 7 px above and below. Text taller than its box
    // gives 0, which leaves the box as it is. Since geometry() counts from the parent, bands
    // compare only between siblings.
    const int inset = std::max(0, (w->height() - lines) / 2);
    return w->geometry().adjusted(0, inset, 0, -inset);
}

} // namespace

QStringList TextFaults(QWidget *window)
{
    QStringList faults;
    for (const Shown &s : TextsOfWindow(window)) {
        // Fit is judged before the exceptions below, so typed text, the journal and the chart's
        // scale are held to it as well.
        if (s.Room >= 0 && s.Needed > s.Room)
            faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(s.Where, s.Text).arg(s.Needed).arg(s.Room);
        if (s.Typed)
            continue;
        // The journal's lines and the history chart's scale keep the one
        // form the program has always shown them in, the numbers bare.
        if (!s.Where.contains(QStringLiteral("RichEdit1")) && !s.Where.contains(QStringLiteral("/StaticText")))
            faults << UnseparatedIn(s.Where, s.Context, s.Text);
        faults << WordsFaults(s.Where, s.Text);
    }
    // What the window draws, pictures included, speaks its language too.
    if (CurrentLanguage() == Language::English)
        EachShownWidget(window, [&faults, window](QWidget *w) {
            // Drawing the window draws its children too, so one drawing for each page shown is
            // enough; the walk visits the window itself once for each.
            if (w == window)
                for (const QString &words : DrawnWords(window))
                    faults << CyrillicIn(NameOf(window) + QStringLiteral(" (drawn)"), words);
        });
    // A text is not whole where another control's text lies over it.
    EachShownWidget(window, [&faults](QWidget *w) {
        // A window is skipped because it may have no parent widget, and the siblings are looked up
        // through the parent.
        if (!ShowsText(w) || w->isWindow())
            return;
        for (QObject *other : w->parentWidget()->children()) {
            auto *sibling = qobject_cast<QWidget *>(other);
            // Both controls of a pair are visited in turn; comparing their names lets only one of
            // the two visits report it.
            if (sibling && sibling != w && sibling->isVisible() && !sibling->isWindow() && ShowsText(sibling)
                && TextBand(sibling).intersects(TextBand(w)) && NameOf(w) < NameOf(sibling))
                faults << QStringLiteral("%1 and %2 overlap").arg(NameOf(w), NameOf(sibling));
        }
    });
    return Unique(faults);
}

// Checks texts that stand outside a window by the same digit and language rules. Nothing is known
// of their place, so there is no context and no width to judge.
QStringList ReportFaults(const QStringList &texts)
{
    QStringList faults;
    for (const QString &text : texts)
        faults << UnseparatedIn(QStringLiteral("report"), {}, text) << WordsFaults(QStringLiteral("report"), text);
    return faults;
}

QStringList OffScreen(QWidget *window)
{
    // A title bar and the frame's edges, as a desktop draws them.
    const QSize frame(2 * 4, 32 + 4);
    // A window of 600 x 400 counts as 608 x 436. One that fills the small screen exactly still
    // passes.
    const QSize size = window->size() + frame;
    if (size.width() <= SmallScreen.width() && size.height() <= SmallScreen.height())
        return {};
    return {QStringLiteral("%1: %2 x %3 with its frame, over %4 x %5")
                .arg(NameOf(window))
                .arg(size.width())
                .arg(size.height())
                .arg(SmallScreen.width())
                .arg(SmallScreen.height())};
}

// Checks that a row's head names the row it stands beside, and goes on doing so however the table
// is sorted.
QStringList RowHeadsAstray(QWidget *window)
{
    QStringList faults;
    const auto check = [&faults](QTableView *view) {
        QAbstractItemModel *model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString head = model->headerData(row, Qt::Vertical).toString();
            // The first column's text and the accessible texts of the row's cells are all taken as
            // names of the row; one that fits the head is enough. The first column's text stays
            // first, as the fault quotes it.
            QStringList names{model->index(row, 0).data().toString()};
            for (int column = 0; column < model->columnCount(); ++column)
                names << model->index(row, column).data(Qt::AccessibleTextRole).toString();
            const bool named = std::any_of(names.begin(), names.end(), [&head](const QString &name) {
                // The space before the name makes it match whole words: "Row Red" is accepted for
                // "Red", "Infrared" is not. Empty names are passed over, since an empty head would
                // equal them.
                return !name.isEmpty() && (head == name || head.endsWith(u' ' + name));
            });
            if (!named)
                faults << QStringLiteral("%1: row %2 showing \"%3\" is headed \"%4\"")
                              .arg(NameOf(view))
                              .arg(row)
                              .arg(names.first(), head);
        }
    };
    for (QTableView *view : window->findChildren<QTableView *>()) {
        if (!view->model())
            continue;
        check(view);
        if (!view->isSortingEnabled())
            continue;
        QHeaderView *header = view->horizontalHeader();
        // Kept from before the trial sorts, because these move the header's sort mark.
        const int section = header->sortIndicatorSection();
        const Qt::SortOrder order = header->sortIndicatorOrder();
        for (int column = 0; column < view->model()->columnCount(); ++column)
            for (const Qt::SortOrder way : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                // Sorting moves the rows, and heads that do not move along come to stand beside
                // the wrong ones; hence a new check after each column and direction.
                view->sortByColumn(column, way);
                check(view);
            }
        view->sortByColumn(section, order);
    }
    return Unique(faults);
}

QStringList Unheard(QWidget *window)
{
    QStringList faults;
    // A label with a buddy serves as the name of another control, so it is not asked to be heard
    // on its own.
    QSet<const QWidget *> captions;
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy())
            captions << label;
    EachShownWidget(window, [&](QWidget *w) {
        QString shown;
        if (const auto *label = qobject_cast<QLabel *>(w); label && !captions.contains(label))
            shown = Plain(label->text());
        else if (const auto *bar = qobject_cast<QProgressBar *>(w); bar && bar->isTextVisible())
            shown = bar->text();
        if (shown.isEmpty())
            return;
        // Without an accessible interface the name stays empty and the shown text is reported as
        // unheard.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        const QString name = face ? face->text(QAccessible::Name) : QString();
        // The name may say more than is shown, but it has to hold the shown text unbroken.
        if (!name.contains(shown))
            faults << QStringLiteral("%1: shows \"%2\", heard as \"%3\"").arg(NameOf(w), shown, name);
    });
    return Unique(faults);
}

QStringList HiddenControls(QWidget *window)
{
    QStringList faults;
    // isHidden() is about the widget's own state, unlike isVisible(): a control that is merely on
    // a page not in front is not hidden by it. Where the parent is hidden as well, the control is
    // passed over.
    for (const QWidget *w : window->findChildren<QWidget *>())
        if (w->window() == window && w->isHidden() && w->focusPolicy() != Qt::NoFocus
            && !w->parentWidget()->isHidden())
            faults << QStringLiteral("%1: hidden, yet takes the focus").arg(NameOf(w));
    return faults;
}

QList<QWidget *> ShownWindows()
{
    QList<QWidget *> windows;
    // Tooltips and popups, such as open menus, come and go by themselves and are not counted as
    // windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            windows << w;
    return windows;
}

} // namespace ormic::test
