/*
 * Plays a restless user on the real main window, drawing each choice from a seeded generator so
 * that a session can be replayed. Act performs one action: Do holds the window's timer back, draws
 * a number and hands over to a method, which works the widgets and returns a line for the log.
 * Trouble travels apart from that line, broken rules through the broken argument and clicks or
 * windows gone astray through misrouted_. Actions that change what may be checked tell Invariants
 * so. Since the draws form one sequence, adding, removing or reordering one changes what a given
 * seed plays.
 */
#include "support/user.h"

#include "support/arena.h"
#include "support/screen.h"

#include "ui/arena/runslist.h"
#include "ui/arena/sweepwindow.h"
#include "ui/controls/fastforwarddialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <array>
#include <functional>

namespace ormic::test {

namespace {

// What a user might paste: numbers, and what a careless copy brings along.
const std::array<const char *, 12> PasteTexts{
    {"-5", "abc", " 7", "1e3", "+3", "\u0663", "\uFF15", "123", "7 ", "", "00", "100"}};

QString Digits(int n) { return QString::number(n); }

// One notch of the mouse wheel over the middle of the widget.
void Wheel(QWidget *widget, bool up)
{
    const QPointF at = QRectF(widget->rect()).center();
    // Qt counts 120 units to one notch of a common wheel; a positive number turns it away from the
    // user.
    QWheelEvent event(at, widget->mapToGlobal(at), {}, {0, up ? 120 : -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the effect is there for the next check.
    QApplication::sendEvent(widget, &event);
}

} // namespace

User::User(Window &window, Invariants &invariants, std::uint64_t seed)
    : w_(window), invariants_(invariants), rng_(seed)
{
}

namespace {

// Some actions run the event loop (the About window's modal loop, some of
// QTest's own steps), where the real timer would tick whenever the clock
// says. Held back for the length of an action, it leaves the ticks to the
// session, which then replays exactly from its seed. An interval the action
// itself sets (the speed slider) stands.
class HeldTimer {
public:
    explicit HeldTimer(QTimer *timer) : timer_(timer), interval_(timer->interval())
    {
        // An idle timer is left as it is, since it will not tick by itself.
        if (timer_->isActive())
            timer_->setInterval(Held);
    }
    ~HeldTimer()
    {
        // Held still standing means the action set no interval of its own. This is also true if
        // the action stopped the timer, which then gets its old interval back, as Invariants::Run
        // expects.
        if (timer_->interval() == Held)
            timer_->setInterval(interval_);
    }

private:
    // One day is 86,400,000 ms, which fits an int and is far longer than an action. It also serves
    // as the mark the destructor looks for, so it must not be an interval the window sets itself.
    static constexpr int Held = 24 * 60 * 60 * 1000;
    QTimer *timer_;
    int interval_;
};

} // namespace

// A rule broken inside the action outranks a stray click, which is reported only when broken is
// still empty. The caller should pass broken in empty: Ticks plays nothing otherwise.
QString User::Act(QString &broken)
{
    misrouted_.clear();
    const QString done = Do(broken);
    if (broken.isEmpty())
        broken = misrouted_;
    return done;
}

// Picks a random visible point of the control, in the control's own coordinates, or nothing if no
// part of it can be seen. The area is in window coordinates, hence the mapping. The generator is
// used only when there is an area to choose from.
std::optional<QPoint> User::Seen(QWidget *control)
{
    const QRegion area = VisibleArea(control);
    if (area.isEmpty())
        return std::nullopt;
    return control->mapFrom(control->window(), PointIn(area, rng_()));
}

// Clicks and notes when another widget, or none, received it. The first stray click of an action
// is kept, since later ones may just follow from it.
void User::Click(QWidget *control, QPoint at)
{
    QWidget *reached = ClickThrough(control, at);
    if (reached != control && misrouted_.isEmpty())
        misrouted_ = QStringLiteral("a click on %1 at %2,%3 reached %4")
                         .arg(control->objectName())
                         .arg(at.x())
                         .arg(at.y())
                         .arg(reached ? reached->objectName() : QStringLiteral("nothing"));
}

// Returns the point clicked, or -1,-1 when the control is out of sight. In that case nothing is
// clicked and misrouted_ says why, so callers can put the point into their log line without a
// test.
QPoint User::ClickSeen(QWidget *control)
{
    const std::optional<QPoint> at = Seen(control);
    if (!at) {
        if (misrouted_.isEmpty())
            misrouted_ = control->objectName() + QStringLiteral(" cannot be seen");
        return QPoint(-1, -1);
    }
    Click(control, *at);
    return *at;
}

// The tabs are clicked as a user would, so a tab bar covered by something else shows up as a stray
// click. The actions below use 0 before scrolling the history, 1 for the journal and 2 for the
// arena.
void User::ClickTab(int index)
{
    QTabBar *tabs = w_.find<QTabWidget>("PageControl1")->tabBar();
    Click(tabs, tabs->tabRect(index).center());
}

QString User::Do(QString &broken)
{
    // Lives until the action has returned, so the interval is back before Invariants::Check can
    // look at it.
    const HeldTimer held(w_.find<QTimer>("Timer1"));
    // Weights: what a restless user does often comes first.
    const int roll = Pick(1000);
    // The bounds add up, so an action's share is its bound less the one before: StartStop has 800
    // - 730 = 70 in 1000. Ticks also takes the rest from 910 up, 210 in 1000 altogether. A new
    // action has to keep the bounds rising.
    if (roll < 120)
        return Ticks(broken);
    if (roll < 220)
        return ClickField();
    if (roll < 320)
        return MoveSlider();
    if (roll < 370)
        return DragSlider();
    if (roll < 430)
        return Count();
    if (roll < 470)
        return PasteCount();
    if (roll < 520)
        return StepCount();
    if (roll < 580)
        return PickVirus();
    if (roll < 620)
        return PickColour();
    if (roll < 680)
        return Brush();
    if (roll < 730)
        return DragOverField();
    if (roll < 800)
        return StartStop();
    if (roll < 830)
        return Clear();
    if (roll < 855)
        return Filter();
    if (roll < 880)
        return TypeIntoJournal();
    if (roll < 885)
        return About();
    if (roll < 895)
        return Repaint();
    if (roll < 910)
        return Arena();
    return Ticks(broken);
}

QString User::Count()
{
    auto *edit = w_.find<QLineEdit>("Edit1");
    const int now = int(w_.model().Viruses.size());
    edit->setFocus();
    switch (Pick(4)) {
    case 0: {  // mostly a number nearby; now and then one far away, or the most that can be typed
        const int far = Pick(20) == 0 ? Pick(3) : -1;
        // With far at -1 the target lies within 3 of the present count and is clamped: 2 viruses
        // and a draw of 0 give -1, thus 0. One time in 20 it is 99 or a number from 0 to 99.
        const int target = far == 0 ? 99 : far > 0 ? Pick(100) : std::clamp(now + Pick(7) - 3, 0, 99);
        w_.typeCount(Digits(target));
        return QStringLiteral("type count %1").arg(target);
    }
    case 1: {  // one more digit somewhere in what stands there
        // One more place than there are characters, so the digit can also go to the end: a 1 typed
        // into "5" gives "15" at 0 and "51" at 1, if the edit accepts it.
        const int at = Pick(int(edit->text().size()) + 1);
        edit->setCursorPosition(at);
        const int digit = Pick(10);
        QTest::keyClick(edit, char('0' + digit));
        return QStringLiteral("type digit %1 at %2").arg(digit).arg(at);
    }
    case 2:
        // Backspace takes the character before the caret, so the caret goes to the end first.
        edit->setCursorPosition(int(edit->text().size()));
        QTest::keyClick(edit, Qt::Key_Backspace);
        return QStringLiteral("backspace in count");
    default:
        w_.typeCount(QString());
        return QStringLiteral("empty count");
    }
}

// Pastes by way of the clipboard and the keyboard shortcut, so the edit's own handling of a paste
// is run. The text replaces everything or goes in at a random caret. The log quotes what the edit
// holds afterwards, as it may have refused or changed the text.
QString User::Paste(const char *name, const QString &text)
{
    auto *edit = w_.find<QLineEdit>(name);
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    if (Pick(2))
        edit->selectAll();
    else
        edit->setCursorPosition(Pick(int(edit->text().size()) + 1));
    QTest::keySequence(edit, QKeySequence::Paste);
    return QStringLiteral("paste \"%1\" into %2, now \"%3\"").arg(text, QLatin1String(name), edit->text());
}

QString User::PasteCount()
{
    const int now = int(w_.model().Viruses.size());
    // Half the time a count within 2 of the present one, otherwise one of the awkward texts.
    // fromUtf8 is needed, because two of them are not plain ASCII.
    const QString text = Pick(2) ? Digits(std::clamp(now + Pick(5) - 2, 0, 99))
                                 : QString::fromUtf8(PasteTexts[std::size_t(Pick(int(PasteTexts.size())))]);
    return Paste("Edit1", text);
}

// Steps the count by one of two ways, the arrow keys in the edit or a click on the small buttons
// beside it; both draws are made before anything is touched.
QString User::StepCount()
{
    const bool up = Pick(2);
    if (Pick(2)) {
        auto *edit = w_.find<QLineEdit>("Edit1");
        edit->setFocus();
        QTest::keyClick(edit, up ? Qt::Key_Up : Qt::Key_Down);
        return QStringLiteral("count key %1").arg(up ? "up" : "down");
    }
    ClickSeen(w_.find<QWidget>("UpDown1")->findChild<QWidget *>(up ? "Up" : "Down"));
    return QStringLiteral("count arrow %1").arg(up ? "up" : "down");
}

QString User::PickVirus()
{
    auto *combo = w_.find<QComboBox>("ComboBox1");
    if (combo->isEnabled() && combo->count() > 0 && Pick(2)) {
        // A choice from the drop-down list.
        const int index = Pick(combo->count());
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is emitted by hand after the index has changed.
        emit combo->activated(index);
        return QStringLiteral("pick virus %1").arg(index + 1);
    }
    // Wheel and keys are also sent when the box is disabled or empty, which the drop-down branch
    // rules out for itself.
    if (Pick(4) == 0) {
        const bool up = Pick(2);
        Wheel(combo, up);
        return QStringLiteral("virus wheel %1").arg(up ? "up" : "down");
    }
    const std::array<Qt::Key, 4> keys{Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End};
    const Qt::Key key = keys[std::size_t(Pick(4))];
    QTest::keyClick(combo, key);
    return QStringLiteral("virus key %1").arg(int(key), 0, 16);
}

QString User::MoveSlider()
{
    const std::array<const char *, 4> names{{"TrackBar_Toxic", "TrackBar_Speed", "TrackBar_Vitality", "TrackBar_ProgressSpeed"}};
    // Halving 0 to 6 gives the first three sliders two chances each and the speed slider one: 5 /
    // 2 is 2, 6 / 2 is 3.
    const char *name = names[std::size_t(Pick(7) / 2)];
    auto *slider = w_.find<QSlider>(name);
    // name was copied out of names, so comparing the pointers is enough. From here on
    // Invariants::Run ties the timer's interval to the slider.
    if (name == names[3] && slider->isEnabled())
        invariants_.SpeedMoved();
    if (Pick(2)) {
        const std::array<Qt::Key, 8> keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                          Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = keys[std::size_t(Pick(8))];
        QTest::keyClick(slider, key);
        return QStringLiteral("%1 key %2").arg(QLatin1String(name)).arg(int(key), 0, 16);
    }
    if (Pick(4) == 0) {
        const bool up = Pick(2);
        Wheel(slider, up);
        return QStringLiteral("%1 wheel %2").arg(QLatin1String(name), up ? "up" : "down");
    }
    // Keys and wheel above arrive as events, which a disabled slider ignores. triggerAction is a
    // direct call that would move it all the same, so a disabled one has to be left out here.
    if (!slider->isEnabled())
        return QStringLiteral("%1 disabled").arg(QLatin1String(name));
    const std::array<QAbstractSlider::SliderAction, 6> actions{
        QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderPageStepAdd,
        QAbstractSlider::SliderPageStepSub, QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum};
    const auto action = actions[std::size_t(Pick(6))];
    // Moves the slider the way its own key handling does, including the actionTriggered signal,
    // which setValue alone would not send.
    slider->triggerAction(action);
    return QStringLiteral("%1 action %2").arg(QLatin1String(name)).arg(int(action));
}

QString User::DragSlider()
{
    const std::array<const char *, 3> names{{"TrackBar_Toxic", "TrackBar_Speed", "TrackBar_Vitality"}};
    const char *name = names[std::size_t(Pick(3))];
    auto *slider = w_.find<QSlider>(name);
    // The calls below act on the slider directly and would move a disabled one too.
    if (!slider->isEnabled())
        return QStringLiteral("%1 disabled").arg(QLatin1String(name));
    if (Pick(3) == 0) {  // a click in the channel
        const QPoint at = ClickSeen(slider);
        return QStringLiteral("%1 click at %2").arg(QLatin1String(name)).arg(at.x());
    }
    // The thumb held and moved, slowly or in a leap, then let go.
    slider->setSliderDown(true);
    const int moves = 1 + Pick(8);
    // One move in four leaps to a place from 0 to 100, the others shift the thumb by up to 3
    // either way. Qt keeps the position within the slider's range.
    for (int i = 0; i < moves; ++i)
        slider->setSliderPosition(Pick(4) == 0 ? Pick(101) : slider->sliderPosition() + Pick(7) - 3);
    // Letting go emits sliderReleased; without it the slider would count as held in the actions
    // that follow.
    slider->setSliderDown(false);
    return QStringLiteral("%1 dragged %2 moves").arg(QLatin1String(name)).arg(moves);
}

QString User::PickColour()
{
    auto *box = w_.find<QComboBox>("ColorBox1");
    if (box->isEnabled() && Pick(2)) {
        const int index = Pick(box->count());
        box->setCurrentIndex(index);
        // As in PickVirus, the signal of a user's choice has to be sent by hand.
        emit box->activated(index);
        return QStringLiteral("pick colour %1").arg(box->itemText(index));
    }
    const bool down = Pick(2);
    QTest::keyClick(box, down ? Qt::Key_Down : Qt::Key_Up);
    return QStringLiteral("colour key %1").arg(down ? "down" : "up");
}

QString User::Brush()
{
    auto *edit = w_.find<QLineEdit>("Edit_Brush");
    // Taken before the edit is touched, so the log can show both the old and the new size.
    const std::uint8_t before = w_->BrushSize();
    switch (Pick(5)) {
    case 0:
    case 1: {
        // Mostly small squares; now and then one that covers the field, or
        // a number past what the brush can mean, which is cut short.
        const std::array<const char *, 5> rare{{"0", "00", "256", "300", "57"}};
        // Five times in six a size from 1 to 6, otherwise one of the rare texts.
        const QString text = Pick(6) ? Digits(1 + Pick(6)) : QString::fromLatin1(rare[std::size_t(Pick(5))]);
        edit->setFocus();
        // With everything selected the first key replaces the old text; the rest arrive one by
        // one, so the window also sees the numbers on the way, such as 2 and 25 before 256.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        return QStringLiteral("type brush %1 (was %2, now %3)").arg(text).arg(before).arg(w_->BrushSize());
    }
    case 2: {
        const bool up = Pick(2);
        if (Pick(2)) {
            ClickSeen(w_.find<QWidget>("UpDown2")->findChild<QWidget *>(up ? "Up" : "Down"));
            return QStringLiteral("brush arrow %1").arg(up ? "up" : "down");
        }
        edit->setFocus();
        QTest::keyClick(edit, up ? Qt::Key_Up : Qt::Key_Down);
        return QStringLiteral("brush key %1").arg(up ? "up" : "down");
    }
    case 3:
        edit->setCursorPosition(int(edit->text().size()));
        QTest::keyClick(edit, Qt::Key_Backspace);
        return QStringLiteral("backspace in brush");
    default: {
        // Pasted whole, a number past what the brush can mean is refused whole.
        const int kind = Pick(8);
        // One time in 8 a number too large for 32 bits, three times an awkward text, four times a
        // size from 1 to 4.
        const QString text = kind == 0 ? QStringLiteral("99999999999")
                             : kind < 4 ? QString::fromUtf8(PasteTexts[std::size_t(Pick(int(PasteTexts.size())))])
                                        : Digits(1 + Pick(4));
        return Paste("Edit_Brush", text);
    }
    }
}

QString User::ClickField()
{
    const QPoint at = ClickSeen(w_.find<QWidget>("PaintBox1"));
    return QStringLiteral("click field at %1,%2").arg(at.x()).arg(at.y());
}

QString User::DragOverField()
{
    auto *view = w_.find<QWidget>("PaintBox1");
    auto *coord = w_.find<QLabel>("StaticText_Coord");
    // Coordinates run from -20 to 419, so a drag can also pass outside the box.
    const auto point = [this] { return QPoint(Pick(440) - 20, Pick(440) - 20); };
    const QPoint from = point();
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QPoint to = from;
    for (int i = Pick(5); i > 0; --i) {
        to = point();
        QTest::mouseMove(view, to);
        // A cell is 8 pixels wide and numbered from 1: 17 / 8 + 1 is 3. Division drops towards
        // zero, so -5 still gives 1 and -20 gives -1.
        const QString expected = QStringLiteral("(%1,%2)").arg(to.x() / 8 + 1).arg(to.y() / 8 + 1);
        // The label is compared only while the view is enabled.
        if (view->isEnabled() && coord->text() != expected)
            return QStringLiteral("drag: coordinates show %1 at %2,%3").arg(coord->text()).arg(to.x()).arg(to.y());
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    return QStringLiteral("drag field %1,%2 to %3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y());
}

QString User::StartStop()
{
    const QPoint at = ClickSeen(w_.find<QPushButton>("Button_Start"));
    return QStringLiteral("start/stop at %1,%2").arg(at.x()).arg(at.y());
}

QString User::Clear()
{
    const QPoint at = ClickSeen(w_.find<QPushButton>("Button_Dihlofos"));
    return QStringLiteral("clear at %1,%2").arg(at.x()).arg(at.y());
}

QString User::Ticks(QString &broken)
{
    // The timer only ticks while the run is on; its handler is called
    // straight away, so the session does not depend on the clock.
    if (!w_.find<QTimer>("Timer1")->isActive())
        return QStringLiteral("no tick, stopped");
    // Mostly 1 to 10 ticks; one time in 20 a long stretch of 100 to 299.
    const int ticks = Pick(20) == 0 ? 100 + Pick(200) : 1 + Pick(10);
    for (int i = 0; i < ticks && broken.isEmpty(); ++i) {
        w_->Timer1Timer();
        // All three checks run after every tick, while Count still matches the field. The first
        // rule broken is kept and ends the loop, so the window stays at the turn where it
        // happened.
        for (QString rule : {invariants_.Census(), invariants_.Field(), invariants_.Outcomes()})
            if (broken.isEmpty())
                broken = rule;
        // The handler can stop the run itself, and a stopped timer would tick no further. The log
        // then still names the number of ticks drawn; the turn shows how far the run got.
        if (!w_.find<QTimer>("Timer1")->isActive())
            break;
    }
    return QStringLiteral("%1 ticks to turn %2").arg(ticks).arg(w_.model().Turn);
}

QString User::Filter()
{
    // The boxes have to be on the open tab, or ClickSeen would report them as out of sight.
    ClickTab(1);
    const std::array<const char *, 5> names{
        {"CheckBox_Born", "CheckBox_Del", "CheckBox_Death", "CheckBox_AddAtom", "CheckBox_Win"}};
    const char *name = names[std::size_t(Pick(5))];
    auto *box = w_.find<QCheckBox>(name);
    // Kept to tell whether the click toggled the box. A toggle rebuilds the view and wipes out
    // typed text, so Invariants may compare it again; a click beside the text leaves things as
    // they were.
    const bool was = box->isChecked();
    const QPoint at = ClickSeen(box);
    // Qt takes a check box's click on its mark and its text only.
    if (box->isChecked() != was)
        invariants_.Rebuilt();
    return QStringLiteral("click %1 at %2,%3").arg(QLatin1String(name)).arg(at.x()).arg(at.y());
}

QString User::TypeIntoJournal()
{
    ClickTab(1);
    // A click somewhere in the box puts the caret there.
    auto *view = w_.find<QPlainTextEdit>("RichEdit1");
    view->setFocus();
    // The viewport is the child that receives the mouse in a scrolling editor, so a click aimed at
    // the view itself would count as astray.
    ClickSeen(view->viewport());
    QString text;
    for (int i = 1 + Pick(6); i > 0; --i)
        text += QChar(u'a' + Pick(26));
    QTest::keyClicks(view, text);
    if (Pick(3) == 0)
        QTest::keyClick(view, Qt::Key_Return);
    if (Pick(5) == 0)
        QTest::keyClick(view, Qt::Key_Backspace);
    // From now on Invariants::JournalView stops after the filters, until Filter reports a rebuild.
    invariants_.Typed();
    return QStringLiteral("type \"%1\" into the journal").arg(text);
}

namespace {

// Runs an action once a window shows, from inside its own modal loop.
class OnShow : public QObject {
public:
    // The filter works as long as this object lives; Qt drops it when the object is destroyed.
    OnShow(QWidget *window, std::function<void()> action) : action_(std::move(action))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The delay of 0 puts the action off until the event loop runs again, which is by then the
        // window's modal loop. Run right here, it would act on a window still in the middle of
        // showing.
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, action_);
        // The event is only watched; the window must still receive it.
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

QString User::About()
{
    auto *about = w_.find<QDialog>("fmAbout");
    const bool byKey = Pick(2);
    // Closed as a user closes it: a typed key, or a click on the starfield.
    QPoint starAt(-1, -1);
    bool stayed = false;
    // Has to be in place before the button is clicked, because that click does not return until
    // the window has closed. The lambda fills starAt and stayed by reference for the lines after
    // it.
    const OnShow close(about, [&] {
        if (byKey)
            QTest::keyClick(about, Qt::Key_X);
        else
            starAt = ClickSeen(about->findChild<QWidget *>(QStringLiteral("JvStarfield1")));
        // Left open, it would hold the session in its modal loop for ever.
        stayed = about->isVisible();
        if (stayed)
            about->reject();
    });
    ClickSeen(w_.find<QToolButton>("bAbout"));
    // An earlier stray click is the likelier cause, so it is not overwritten.
    if (stayed && misrouted_.isEmpty())
        misrouted_ = QStringLiteral("the About window stayed open");
    return QStringLiteral("about, closed by %1")
        .arg(byKey ? QStringLiteral("key") : QStringLiteral("a click at %1,%2").arg(starAt.x()).arg(starAt.y()));
}

QString User::Repaint()
{
    // Now and then the history is scrolled first, to any place in its range.
    auto *scroll = w_.find<QScrollBar>("ScrollBar1");
    if (Pick(2)) {
        ClickTab(0);
        scroll->triggerAction(Pick(2) ? QAbstractSlider::SliderToMinimum : QAbstractSlider::SliderPageStepAdd);
        // Up to 20 columns either way from where the step ended; the scroll bar keeps the value in
        // its range.
        scroll->setValue(scroll->value() + Pick(41) - 20);
    }
    // grab paints the window and its children at once, so the drawing code runs within this action
    // and not at some later repaint.
    const QImage image = w_->grab().toImage();
    return QStringLiteral("repaint %1x%2 from history column %3").arg(image.width()).arg(image.height()).arg(scroll->value());
}

// Replaces the whole text by typing. An empty text would send no key and leave the old one, so
// callers pass at least one character.
void User::TypeInto(const char *name, const QString &text)
{
    auto *edit = w_.find<QLineEdit>(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Clicks a button that starts a batch and checks the refusal as well as the start. Whether it must
// refuse is worked out before the click, because the click may change the state it depends on.
QString User::ArenaButton(const char *name, bool sweep)
{
    // What the tab would refuse, worked out as the user sees the field.
    const Scenario setup = w_->experiment().Setup();
    // One flag for each value a cell can take, so a cell can serve as the index.
    std::array<bool, 256> holds{};
    int strains = 0;
    // exchange sets the flag and returns the old one, so a strain counts at its first cell only:
    // cells 0, 0, 1 make 2 strains. Without a field the number stays 0.
    if (setup.Field)
        for (const std::uint8_t cell : *setup.Field)
            if (cell != EmptyCell && !std::exchange(holds[cell], true))
                ++strains;
    const qsizetype errors = w_.errors.size();
    ClickSeen(w_.find<QPushButton>(name));
    // Fewer than two strains on the field leave nothing to play; a sweep also needs a selected
    // virus.
    const bool refused = setup.Viruses.empty() || strains < 2 || (sweep && w_.find<QComboBox>("ComboBox1")->currentIndex() < 0);
    if (!refused)
        return QString::fromLatin1(name);
    // A proper refusal is one new error and no batch running. That error was expected, so it is
    // taken out again; an error on a field that should do stays in the list.
    if (w_.errors.size() == errors + 1 && !w_->ArenaBusy()) {
        w_.errors.removeLast();
        return QStringLiteral("%1 refused").arg(QLatin1String(name));
    }
    misrouted_ = QStringLiteral("%1 on a field of %2 strains was not refused once").arg(QLatin1String(name)).arg(strains);
    return QString::fromLatin1(name);
}

QString User::Arena()
{
    ClickTab(2);
    auto *runs = w_.find<RunsWindow>("fmRuns");
    auto *sweep = w_.find<SweepWindow>("fmSweep");
    // A batch may still be running from an earlier action, as case 0 does not always wait for it.
    // The only choice then is to stop it, and the wait makes sure the next action finds the arena
    // idle.
    if (w_->ArenaBusy()) {
        if (Pick(2)) {
            runs->close();
            sweep->close();
        }
        ClickSeen(w_.find<QPushButton>("Button_ArenaStop"));
        WaitIdle(w_);
        return QStringLiteral("arena: stop (its windows closed first, maybe)");
    }
    // Now and then the user sets up a duel first, as the arena wants one.
    if (Pick(2)) {
        if (w_.model().Viruses.size() < 2)
            w_.typeCount(QStringLiteral("2"));
        auto *strains = w_.find<QComboBox>("ComboBox1");
        // The handler is called directly, so the strain is selected before the click that seeds
        // it. The second square can cover the first, so this does not ensure a duel; ArenaButton
        // counts what is really there.
        for (const int strain : {0, 1}) {
            strains->setCurrentIndex(strain);
            w_->ComboBox1Change();
            w_.clickField(QPoint(Pick(400), Pick(400)));
        }
    }
    switch (Pick(6)) {
    case 0: {
        const int count = 1 + Pick(8);
        TypeInto("Edit_Runs", Digits(count));
        TypeInto("Edit_Turns", Digits(200 + Pick(800)));
        const QString did = ArenaButton("Button_Play", false);
        // Half the time the batch is left running, so that later actions meet a busy arena.
        if (Pick(2) && w_->ArenaBusy())
            WaitIdle(w_);
        return QStringLiteral("arena: %1 with %2 runs").arg(did).arg(count);
    }
    case 1: {
        auto *steps = w_.find<QComboBox>("ComboBox_Step");
        // Looked up by the data of the entry, not by its place in the list.
        steps->setCurrentIndex(steps->findData(Pick(2) ? 25 : 50));
        TypeInto("Edit_SweepRuns", Digits(1 + Pick(2)));
        TypeInto("Edit_Turns", Digits(200 + Pick(300)));
        auto *race = w_.find<QCheckBox>("CheckBox_Race");
        if (Pick(2))
            ClickSeen(race);
        const QString did = ArenaButton("Button_Sweep", true);
        // A sweep is waited for each time, and its numbers are kept small: 1 or 2 runs of 200 to
        // 499 turns.
        if (w_->ArenaBusy())
            WaitIdle(w_);
        return QStringLiteral("arena: %1 (race %2)").arg(did).arg(race->isChecked());
    }
    case 2: {
        auto *list = w_.find<QPushButton>("Button_Runs");
        if (!list->isEnabled())
            return QStringLiteral("arena: no runs to list");
        ClickSeen(list);
        auto *table = runs->findChild<QTableView *>(QStringLiteral("Table_Runs"));
        const int rows = table->model()->rowCount();
        if (!runs->isVisible() || !QTest::qWaitForWindowExposed(runs)) {
            misrouted_ = QStringLiteral("the runs list did not open");
            return QStringLiteral("arena: runs list");
        }
        if (rows == 0 || Pick(2))
            return QStringLiteral("arena: runs list");
        const int row = Pick(rows);
        // The row must be scrolled into view first, as the rectangle read below is where it stands
        // in the viewport at that moment.
        table->scrollTo(table->model()->index(row, 1));
        // The double click goes to the window's handle, so the point is translated from the
        // viewport to the window.
        const QPoint seen = table->viewport()->mapTo(runs, table->visualRect(table->model()->index(row, 1)).center());
        QTest::mouseDClick(runs->windowHandle(), Qt::LeftButton, {}, seen);
        // The opened run brings its own strains, whose turns and peaks must not be compared with
        // those of the old ones.
        invariants_.NewExperiment();
        return QStringLiteral("arena: run %1 of the list opened").arg(row);
    }
    case 3: {
        // The other windows the arena opened may have the keyboard.
        w_->activateWindow();
        if (!QTest::qWaitForWindowActive(w_.window.get())) {
            misrouted_ = QStringLiteral("the main window did not take the keyboard back");
            return QStringLiteral("arena: fast-forward");
        }
        // Sent to the window and not to a widget, so that the key can be taken as a shortcut.
        QTest::keyClick(w_->windowHandle(), Qt::Key_F5, Qt::ControlModifier);
        auto *dialog = w_.find<FastForwardDialog>("fmFastForward");
        if (!QTest::qWaitForWindowExposed(dialog)) {
            misrouted_ = QStringLiteral("Ctrl+F5 opened no fast-forward window");
            return QStringLiteral("arena: fast-forward");
        }
        auto *target = dialog->findChild<QLineEdit *>(QStringLiteral("Edit_Target"));
        // From 1 to 100 turns ahead, so the target is past the present turn.
        const int to = w_.model().Turn + 1 + Pick(100);
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, Digits(to));
        auto *go = dialog->findChild<QPushButton *>(QStringLiteral("Button_Go"));
        ClickThrough(go, go->rect().center());
        // qWaitFor keeps the event loop running, which lets the dialog play on, and gives up after
        // 60 seconds.
        if (!QTest::qWaitFor([dialog] { return !dialog->IsPlaying(); }, 60'000))
            misrouted_ = QStringLiteral("fast-forward to %1 did not end").arg(to);
        // Closed after a timeout too, so the dialog does not stand in the way of the next action.
        dialog->close();
        return QStringLiteral("arena: fast-forward to %1").arg(to);
    }
    case 4: {
        auto *save = w_.find<QPushButton>("Button_Export");
        // A disabled button is left alone, with its own line in the log.
        if (!save->isEnabled())
            return QStringLiteral("arena: nothing to save");
        ClickSeen(save);
        return QStringLiteral("arena: batch saved");
    }
    default: {
        auto *map = w_.find<QPushButton>("Button_SweepMap");
        if (!map->isEnabled())
            return QStringLiteral("arena: no sweep to show");
        ClickSeen(map);
        // Closed straight away, so it does not cover the main window in the actions that follow.
        sweep->close();
        return QStringLiteral("arena: sweep window opened and closed");
    }
    }
}

} // namespace ormic::test
