#include "ui/controls/dropdownname.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>

namespace ormic {

namespace {

// A drop-down list as a reader sees it: its one child is the list of its
// items with the chosen one selected, and it opens and closes on the press
// action.
class AccessibleDropDown : public QAccessibleWidget {
public:
    explicit AccessibleDropDown(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        // The chosen item is the selected one of the list, as the open list
        // shows it, so that a reader that asks the list hears it. Selected
        // only: a list's current item is where a reader's focus is, and the
        // focus stays on the closed drop-down (the list makes its chosen
        // item current itself when it opens).
        const auto mark = [box] {
            if (QItemSelectionModel *selection = box->view()->selectionModel())
                selection->select(box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex()),
                                  QItemSelectionModel::ClearAndSelect);
        };
        QObject::connect(box, &QComboBox::currentIndexChanged, box, mark);
        mark();
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Box()->currentText();
        const QString own = QAccessibleWidget::text(kind);
        // With no name of its own the chosen item is better than nothing.
        if (kind == QAccessible::Name && own.isEmpty())
            return Box()->currentText();
        return own;
    }

    int childCount() const override { return 1; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == Box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString &name) override
    {
        if (name != showMenuAction() && name != pressAction())
            return;
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *Box() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *DropDownFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType())
        return nullptr;
    auto *box = static_cast<QComboBox *>(object);
    // An editable list reads its edit, as Qt's own reading does.
    return box->isEditable() ? nullptr : new AccessibleDropDown(box);
}

} // namespace

void InstallDropDownNames()
{
    static const bool installed = [] {
        QAccessible::installFactory(DropDownFactory);
        return true;
    }();
    (void)installed;
}

} // namespace ormic
