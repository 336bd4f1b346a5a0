// The tab control takes a click only where it draws (its pane, its tabs and
// the buttons on its tab row) and lets the rest of the tab row pass clicks
// to what lies beneath, whatever changed the layout since it was shown.
#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <functional>

#include "ui/controls/pagecontrol.h"

using namespace ormic;

namespace {

class FirstPress : public QObject {
public:
    QObject *receiver = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!receiver && event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            receiver = watched;
        return false;
    }
};

// The control, with its pane as the style lays it out read the way a test
// reads it and not from the control's mask.
class Pages : public PageControl {
public:
    using PageControl::PageControl;

    QRect Pane()
    {
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    }
};

// A style that draws the pane over the whole control, its tab row too;
// nothing else moves when a control takes it.
class PaneEverywhere : public QProxyStyle {
public:
    PaneEverywhere() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_TabWidgetTabPane && widget)
            return widget->rect();
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

// A window with a large button, and the tab control over it: the tab row
// lies over the button's lower half.
struct Scene {
    QWidget window;
    QPushButton *beneath = new QPushButton(QStringLiteral("beneath"), &window);
    Pages *pages = new Pages(&window);
    QWidget *first = new QWidget;
    QWidget *second = new QWidget;

    Scene()
    {
        window.resize(400, 240);
        beneath->setGeometry(0, 0, 400, 60);
        pages->setGeometry(0, 40, 400, 200);
        pages->addTab(first, QStringLiteral("Один"));
        pages->addTab(second, QStringLiteral("Два"));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }

    QObject *ClickAt(QPoint at)
    {
        FirstPress press;
        qApp->installEventFilter(&press);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        qApp->removeEventFilter(&press);
        return press.receiver;
    }

    QPoint InWindow(const QWidget *widget, QPoint at) const { return widget->mapTo(&window, at); }
};

QString NameOf(const QObject *object)
{
    return object ? QString::fromLatin1(object->metaObject()->className()) + u' ' + object->objectName()
                  : QStringLiteral("nothing");
}

// Where clicks land that the screen says they should: the middle of each
// tab, the middle of each button on the row, the pane's four corners, and
// the empty row beyond the last tab and its button.
QStringList Misrouted(Scene &scene, const QList<QWidget *> &rowButtons)
{
    QStringList wrong;
    const auto expect = [&](QPoint at, const QObject *wanted, const QString &what) {
        QObject *reached = scene.ClickAt(at);
        if (reached != wanted)
            wrong << QStringLiteral("%1 at %2,%3 reached %4").arg(what).arg(at.x()).arg(at.y()).arg(NameOf(reached));
    };
    QTabBar *tabs = scene.pages->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        expect(scene.InWindow(tabs, tabs->tabRect(i).center()), tabs, QStringLiteral("tab %1").arg(i));
    int rowEnd = tabs->geometry().right();
    for (QWidget *button : rowButtons) {
        expect(scene.InWindow(button, button->rect().center()), button, QStringLiteral("row button"));
        rowEnd = std::max(rowEnd, button->geometry().right());
    }
    const QRect pane = scene.pages->Pane().adjusted(1, 1, -1, -1);
    for (const QPoint corner : {pane.topLeft(), pane.topRight(), pane.bottomLeft(), pane.bottomRight()}) {
        QObject *reached = scene.ClickAt(scene.InWindow(scene.pages, corner));
        if (reached != scene.pages && !scene.pages->isAncestorOf(qobject_cast<QWidget *>(reached)))
            wrong << QStringLiteral("pane corner %1,%2 reached %3").arg(corner.x()).arg(corner.y()).arg(NameOf(reached));
    }
    // The empty row: past everything on it, before the right edge.
    const int emptyX = (rowEnd + scene.pages->width()) / 2;
    const int rowY = tabs->geometry().center().y();
    bool rowHasRoom = !pane.contains(emptyX, rowY);
    for (QWidget *button : rowButtons)
        rowHasRoom = rowHasRoom && !button->geometry().contains(emptyX, rowY);
    if (rowHasRoom)
        expect(scene.InWindow(scene.pages, QPoint(emptyX, rowY)), scene.beneath, QStringLiteral("empty row"));
    return wrong;
}

} // namespace

class PageControlTest : public QObject {
    Q_OBJECT

private slots:
    void cornerWidgetSetThroughTheBaseClass()
    {
        Scene scene;
        auto *corner = new QToolButton;
        corner->setText(QStringLiteral("?"));
        QTabWidget *base = scene.pages;
        base->setCornerWidget(corner, Qt::TopRightCorner);
        corner->show();
        QVERIFY(corner->isVisible());
        const QStringList wrong = Misrouted(scene, {corner});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void maskFollowsTheLayout_data()
    {
        QTest::addColumn<std::function<void(Scene &, QWidget *)>>("change");
        QTest::newRow("as shown") << std::function<void(Scene &, QWidget *)>([](Scene &, QWidget *) {});
        QTest::newRow("a larger font") << std::function<void(Scene &, QWidget *)>([](Scene &scene, QWidget *) {
            QFont font = scene.pages->font();
            font.setPixelSize(24);
            scene.pages->setFont(font);
        });
        QTest::newRow("another style") << std::function<void(Scene &, QWidget *)>([](Scene &scene, QWidget *) {
            QStyle *windows = QStyleFactory::create(QStringLiteral("Windows"));
            windows->setParent(&scene.window);  // deleted with the window, after the control
            scene.pages->setStyle(windows);
        });
        QTest::newRow("a style with another pane") << std::function<void(Scene &, QWidget *)>([](Scene &scene, QWidget *) {
            auto *style = new PaneEverywhere;
            style->setParent(&scene.window);
            scene.pages->setStyle(style);
        });
        QTest::newRow("a wider pane frame") << std::function<void(Scene &, QWidget *)>([](Scene &scene, QWidget *) {
            scene.pages->setDocumentMode(true);
        });
        QTest::newRow("a longer tab") << std::function<void(Scene &, QWidget *)>([](Scene &scene, QWidget *) {
            scene.pages->setTabText(1, QStringLiteral("Второй, длинный"));
        });
        QTest::newRow("a third tab") << std::function<void(Scene &, QWidget *)>([](Scene &scene, QWidget *) {
            scene.pages->addTab(new QWidget, QStringLiteral("Три"));
        });
        QTest::newRow("a larger corner") << std::function<void(Scene &, QWidget *)>([](Scene &scene, QWidget *) {
            auto *corner = static_cast<QToolButton *>(scene.pages->cornerWidget(Qt::TopRightCorner));
            corner->setText(QStringLiteral("Справка"));
        });
        QTest::newRow("a larger row button") << std::function<void(Scene &, QWidget *)>([](Scene &, QWidget *button) {
            static_cast<QToolButton *>(button)->setText(QStringLiteral("О программе"));
        });
    }
    void maskFollowsTheLayout()
    {
        QFETCH(std::function<void(Scene &, QWidget *)>, change);
        Scene scene;
        auto *corner = new QToolButton;
        corner->setText(QStringLiteral("!"));
        scene.pages->setCornerWidget(corner, Qt::TopRightCorner);
        corner->show();
        auto *button = new QToolButton;
        button->setText(QStringLiteral("?"));
        scene.pages->SetTabRowButton(button);
        change(scene, button);
        // What the change queued (a layout request) is handled before the
        // next click, as it is before a user's.
        QCoreApplication::processEvents();
        const QStringList wrong = Misrouted(scene, {corner, button});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // The row button keeps beside the last tab, clear of it.
        QTabBar *tabs = scene.pages->tabBar();
        const QRect last = tabs->tabRect(tabs->count() - 1).translated(tabs->pos());
        QVERIFY(button->geometry().left() > last.right());
        QVERIFY(button->geometry().left() - last.right() <= 8);
        QVERIFY(button->geometry().top() >= last.top() && button->geometry().bottom() <= last.bottom());
    }
};

QTEST_MAIN(PageControlTest)
#include "test_pagecontrol.moc"
