"""Reads the running window over the AT-SPI bus, as a screen reader does,
and checks the name of every control against what the README promises: the
words of the label beside it, or its caption. Prints each fault; exit 1 if
any, 2 if the window never reached the bus."""
import sys
import time

import pyatspi

# Control roles a user reaches and a reader names.
CONTROLS = {"push button", "check box", "combo box", "slider", "text", "scroll bar", "canvas", "page tab",
            "page tab list", "spin button", "radio button", "toggle button", "table", "progress bar"}

# What each control of the window is heard as: role and name. The drop-down
# lists have no label beside them; their names are the words a sighted user
# reads from their place, never the chosen item.
EXPECTED = [
    ("canvas", "Поле"),
    ("text", "Количество вирусов"),
    ("combo box", "Вирус"),
    ("combo box", "Цвет"),
    ("slider", "Токсичность"),
    ("slider", "Скорость размножения"),
    ("slider", "Живучесть"),
    ("text", "Размер кисти"),
    ("slider", "Медленно — Быстро"),
    ("push button", "Дихлофос!"),
    ("push button", "Старт"),
    ("page tab", "График"),
    ("page tab", "Журнал"),
    ("push button", "О программе..."),
    ("scroll bar", "Прокрутка графика"),
    ("text", "Журнал"),
    ("check box", "Добавление"),
    ("check box", "Удаление"),
    ("check box", "Смерть"),
    ("check box", "Заселение"),
    ("check box", "Победа"),
    ("page tab", "Арена"),
    ("text", "Прогонов"),
    ("text", "Предел ходов"),
    ("text", "Посев"),
    ("push button", "Новый посев"),
    ("push button", "Играть"),
    ("push button", "Стоп"),
    ("progress bar", "Сделано прогонов"),
    ("table", "Итоги серии"),
    ("push button", "Прогоны..."),
    ("push button", "Сохранить..."),
    ("combo box", "Шаг перебора"),
    ("text", "Прогонов на вариант"),
    ("check box", "Гонка"),
    ("push button", "Перебрать"),
]


def find_window(seconds):
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Ormic" and app.childCount > 0:
                return app
        time.sleep(0.2)
    return None


def walk(node, out):
    out.append(node)
    # A drop-down list's items are its choices, not controls of the window.
    if node.getRoleName() == "combo box":
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out)


def label_words(text):
    return text.strip().rstrip(":").strip()


def check(app):
    nodes = []
    walk(app, nodes)
    faults = []
    heard = []
    for node in nodes:
        role = node.getRoleName()
        if role not in CONTROLS:
            continue
        states = node.getState()
        # Qt's inner parts that never show (a tab row's scroll arrows, a
        # text box's unused scroll bar) are no controls a user meets.
        if not states.contains(pyatspi.STATE_FOCUSABLE) and not node.name and not states.contains(pyatspi.STATE_SHOWING):
            continue
        heard.append((role, node.name))
        if not node.name.strip():
            faults.append("a %s without a name" % role)
        # Labelled controls are named by the label's words.
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for t in range(relation.getNTargets()):
                    words = label_words(relation.getTarget(t).name)
                    if node.name != words:
                        faults.append("%s %r is labelled %r" % (role, node.name, words))
        # A drop-down list is heard by its name, not by the item it shows.
        if role == "combo box" and node.childCount > 0:
            choices = node.getChildAtIndex(0)
            items = {choices.getChildAtIndex(i).name for i in range(choices.childCount)}
            if node.name in items:
                faults.append("combo box named by its item %r" % node.name)
            # Its chosen item is heard as the selected one of its list.
            chosen = [choices.getChildAtIndex(i).name for i in range(choices.childCount)
                      if choices.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)]
            if len(chosen) != 1:
                faults.append("combo box %r: selected items %r, not its one chosen item" % (node.name, chosen))
    for expected in EXPECTED:
        if expected not in heard:
            faults.append("no %s named %r (heard: %s)" % (expected[0], expected[1],
                                                          ", ".join("%s %r" % h for h in heard if h[0] == expected[0])))
    return heard, faults


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    deadline = time.monotonic() + seconds
    app = find_window(seconds)
    if app is None:
        print("the window did not reach the AT-SPI bus")
        return 2
    # A window that has just reached the bus may still be announcing its
    # controls (a loaded machine takes longer): read it again until it is
    # whole or the time is up.
    while True:
        heard, faults = check(app)
        if not faults or time.monotonic() > deadline:
            break
        time.sleep(0.5)
    for fault in faults:
        print(fault)
    print("%d controls read over the bus, %d faults" % (len(heard), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
