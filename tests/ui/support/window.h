#pragma once

#include "language/language.h"
#include "ui/mainwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QStringList>
#include <QTest>

#include <memory>

namespace ormic::test {

// The real main window, seeded so that a failing run can be replayed, with
// the application's font as the program sets it and error reports caught.
// The application speaks `language` while the window lives, then Russian
// again, as the other tests expect.
class Window {
public:
    explicit Window(std::uint64_t seed = 1, Language language = Language::Russian);
    ~Window();

    TfmMain &operator*() { return *window; }
    TfmMain *operator->() { return window.get(); }
    Model &model() { return window->model(); }

    template <typename T>
    T *find(const char *name)
    {
        T *control = window->findChild<T *>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }

    // Replaces the number of viruses the way a user does: select all, type.
    void typeCount(const QString &text);
    // A left click on the field view at a pixel of the view, through the window.
    void clickField(QPoint pixel);
    // The colours, parameters, reserves of all viruses, for "nothing changed" checks.
    QStringList snapshot();

    QStringList errors;  // texts the error report would have shown
    std::unique_ptr<TfmMain> window;
};

void UseProgramFont();

} // namespace ormic::test
