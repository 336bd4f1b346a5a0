"""Reads the running window over the AT-SPI bus, as a screen reader does,
and checks the name of every control against what the README promises: the
words of the label beside it, or its caption. Prints each fault; exit 1 if
any, 2 if the window never reached the bus."""
import sys
import time

import pyatspi
from gi.repository import GLib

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
    ("combo box", "Шаг"),
    ("text", "Прогонов на вариант"),
    ("check box", "Гонка"),
    ("push button", "Перебрать"),
    ("push button", "Турнир"),
    ("push button", "Итоги в отдельном окне"),
    ("push button", "Карта перебора"),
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


def read(what, otherwise=None):
    """What a control says, or `otherwise` when it left the bus while being
    read: a table playing a batch replaces its rows' objects, as a reader
    walking it meets too."""
    try:
        return what()
    except GLib.GError:
        return otherwise


def walk(node, out):
    out.append(node)
    # A drop-down list's items are its choices, not controls of the window.
    if read(node.getRoleName) == "combo box":
        return
    for i in range(read(lambda: node.childCount, 0)):
        child = read(lambda: node.getChildAtIndex(i))
        if child is not None:
            walk(child, out)


def label_words(text):
    return text.strip().rstrip(":").strip()


def hear(node):
    """What a reader hears of one control, role and name, and the faults in
    it; None for what is no control a user meets."""
    role = node.getRoleName()
    if role not in CONTROLS:
        return None
    states = node.getState()
    # Qt's inner parts that never show (a tab row's scroll arrows, a
    # text box's unused scroll bar) are no controls a user meets.
    if not states.contains(pyatspi.STATE_FOCUSABLE) and not node.name and not states.contains(pyatspi.STATE_SHOWING):
        return None
    faults = []
    # A bar is heard by what it counts and then its count: "Сделано
    # прогонов: 40 из 40".
    name = node.name.split(": ")[0] if role == "progress bar" else node.name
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
    return (role, name), faults


def unheard(node):
    """A status, a setup or a count that a reader reviewing by names would
    miss: shown by a label or a bar, but put in its description only."""
    role = node.getRoleName()
    if role not in ("label", "progress bar", "status bar"):
        return None
    description = node.description.strip()
    if description and description not in node.name:
        return "%s %r says %r only in its description" % (role, node.name, description)
    return None


def check(app):
    faults = []
    heard = []
    for node in all_nodes(app):
        # A control that left the bus while heard is not heard: if it is one
        # the README promises, its absence below says so.
        found = read(lambda: hear(node))
        if found is not None:
            heard.append(found[0])
            faults.extend(found[1])
        fault = read(lambda: unheard(node))
        if fault:
            faults.append(fault)
    for expected in EXPECTED:
        if expected not in heard:
            faults.append("no %s named %r (heard: %s)" % (expected[0], expected[1],
                                                          ", ".join("%s %r" % h for h in heard if h[0] == expected[0])))
    return heard, faults


def all_nodes(app):
    nodes = []
    walk(app, nodes)
    return nodes


def find(app, role, name):
    for node in all_nodes(app):
        if read(node.getRoleName) == role and read(lambda: node.name) == name:
            return node
    return None


def press(app, name, role="push button"):
    button = find(app, role, name)
    if button is None:
        return False
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return True
    action.doAction(0)
    return True


def click(node):
    """A left click at the middle of what a node shows, as the mouse makes it."""
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, "b1c")
    time.sleep(0.3)


def wait_for(what, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    return None


def listen_to_the_arena(app):
    """Plays the arena's batch and sweep of the scenario the window opened,
    as a screen reader's user would, and checks what is heard: the bar's
    count in words, a dash for a cell with nothing to say, the strain's
    colour by name, the sweep's map as a chart with the chosen split."""
    faults = []
    def open_page(name):
        tab = find(app, "page tab", name)
        if tab is not None:
            tab.queryAction().doAction(0)
        return tab is not None

    # A control a reader may move to is shown on some page: none that is
    # never shown claims to take the focus.
    seen = set()
    def note_shown():
        for node in all_nodes(app):
            if read(lambda: node.getState().contains(pyatspi.STATE_VISIBLE), False):
                seen.add((read(node.getRoleName), read(lambda: node.name)))
    for page in ("График", "Журнал", "Арена"):
        open_page(page)
        time.sleep(0.5)
        note_shown()
    for node in all_nodes(app):
        role, name = read(node.getRoleName), read(lambda: node.name)
        if (role in CONTROLS and name and (role, name) not in seen and
                read(lambda: node.getState().contains(pyatspi.STATE_FOCUSABLE), False)):
            faults.append("the %s %r is never shown, yet takes the focus" % (role, name))

    # On the journal's page a reader meets the filters, and not the box
    # that does nothing, captioned in English.
    if not open_page("Журнал"):
        return ["no page tab Журнал"]
    shown = lambda name: any(read(lambda: node.getRoleName() == "check box" and node.name == name and
                                  node.getState().contains(pyatspi.STATE_VISIBLE), False)
                             for node in all_nodes(app))
    if not wait_for(lambda: shown("Добавление"), 10):
        faults.append("the journal's filters are not shown on its page")
    if shown("NotUsed"):
        faults.append("a check box 'NotUsed' is shown on the journal's page")
    open_page("Арена")
    runs = find(app, "text", "Прогонов")
    if runs is None:
        return faults + ["no text Прогонов"]
    runs.queryEditableText().setTextContents("40")
    if not press(app, "Играть"):
        return ["no button Играть to press"]
    done = wait_for(lambda: find(app, "progress bar", "Сделано прогонов: 40 из 40") is not None and
                    find(app, "push button", "Играть").getState().contains(pyatspi.STATE_ENABLED), 240)
    if not done:
        faults.append("the bar is not heard as 'Сделано прогонов: 40 из 40'")
    faults += [f for f in (read(lambda: unheard(n)) for n in all_nodes(app)) if f]
    table = find(app, "table", "Итоги серии")
    if table is None:
        return faults + ["no table Итоги серии"]
    cells = table.queryTable()
    first = cells.getAccessibleAt(0, 0).name
    if not first.startswith("Virus #1, цвет "):
        faults.append("the first strain is heard as %r, without its colour" % first)

    def heads_name_rows(order):
        cells = table.queryTable()
        for row in range(cells.nRows):
            head = cells.getRowHeader(row)
            name = cells.getAccessibleAt(row, 0).name
            if head is None or not name.startswith(head.name):
                faults.append("sorted %s, row %d is headed %r where its strain is %r"
                              % (order, row, head.name if head else None, name))
            for column in range(cells.nColumns):
                if not cells.getAccessibleAt(row, column).name.strip():
                    faults.append("the cell %d, %d is heard as nothing" % (row, column))
    heads_name_rows("as played")
    # Every order the keys give: Ctrl with a column's number, once each way.
    # Every order a click on a column's head gives, once each way.
    orders = set()
    for column in range(cells.nColumns):
        for way in ("up", "down"):
            before = [table.queryTable().getAccessibleAt(r, 0).name for r in range(cells.nRows)]
            click(table.queryTable().getColumnHeader(column))
            # An order the table already has stays: a second is long enough to tell.
            wait_for(lambda: [table.queryTable().getAccessibleAt(r, 0).name for r in range(cells.nRows)] != before, 1)
            orders.add(tuple(table.queryTable().getAccessibleAt(r, 0).name for r in range(cells.nRows)))
            heads_name_rows("by column %d %s" % (column + 1, way))
    # Sorting by the strains one way and the other gives two orders at least.
    if len(orders) < 2:
        faults.append("a click on a column's head does not sort the table Итоги серии")
    if not press(app, "Перебрать"):
        return faults + ["no button Перебрать to press"]
    chart = wait_for(lambda: find(app, "chart", "Карта побед"), 60)
    if chart is None:
        faults.append("the sweep's map is not heard as a chart named Карта побед")
    # Before the user moves over it, the map says its best split so far.
    elif not wait_for(lambda: chart.description.startswith("Лучшее пока: Токсичность "), 60):
        faults.append("the map's best split is heard as %r" % chart.description)
    return faults + listen_to_the_tournament(app)


def listen_to_the_tournament(app):
    """Ends the sweep and plays a tournament of the duel, two runs a pair on
    a short turn limit, stopped once rows are in (or played to its end, on
    a quick machine): its map is heard as a chart with the best split, its
    bar counts the runs in words, each row of its table is heard by its
    split, and "Карта..." is heard as the tournament's map."""
    faults = []
    enabled = lambda role, name: (find(app, role, name) is not None and
                                  find(app, role, name).getState().contains(pyatspi.STATE_ENABLED))

    def stop_and_wait():
        # What plays may end between the look and the press: a disabled
        # button has no action to do.
        if enabled("push button", "Стоп"):
            try:
                press(app, "Стоп")
            except Exception:
                pass
        return wait_for(lambda: enabled("push button", "Турнир"), 60)

    if not stop_and_wait():
        return ["the button Турнир is not enabled once the sweep ended"]
    for name, text in (("Прогонов на вариант", "2"), ("Предел ходов", "300")):
        edit = find(app, "text", name)
        if edit is None:
            return ["no text %s" % name]
        edit.queryEditableText().setTextContents(text)
    press(app, "Турнир")
    chart = wait_for(lambda: find(app, "chart", "Карта турнира"), 60)
    if chart is None:
        return ["the tournament's map is not heard as a chart named Карта турнира"]
    def tournament_bar():
        for node in all_nodes(app):
            name = read(lambda: node.name, "")
            if read(node.getRoleName) == "progress bar" and name.startswith("Сыграно прогонов турнира: "):
                return name
        return None
    # Step 10: 66 splits, 2,145 pairs of two runs each.
    heard = wait_for(lambda: (tournament_bar() or "").endswith(" из 4\u00a0290") and tournament_bar(), 30)
    if not heard:
        faults.append("the tournament's bar is heard as %r, not 'Сыграно прогонов турнира: N из 4 290'"
                      % tournament_bar())

    def rows():
        table = find(app, "table", "Итоги турнира")
        return table.queryTable() if table is not None and table.queryTable().nRows > 0 else None
    if wait_for(rows, 120) is None:
        return faults + ["no row in the table Итоги турнира"]
    # Read once it is over, while the rows stand still.
    if not stop_and_wait():
        return faults + ["the tournament did not end"]
    if not enabled("push button", "Карта турнира"):
        faults.append("once the tournament ended, no enabled button Карта турнира reopens its window")
    if not chart.description.startswith("Лучшее"):
        faults.append("the tournament's map is heard as %r, not its best split" % chart.description)
    cells = rows()
    for row in range(cells.nRows):
        head = cells.getRowHeader(row)
        split = cells.getAccessibleAt(row, 1).name
        if head is None or not head.name.startswith("Токсичность ") or split != head.name:
            faults.append("row %d is headed %r, its split heard as %r" % (row, head.name if head else None, split))
        for column in range(cells.nColumns):
            if not cells.getAccessibleAt(row, column).name.strip():
                faults.append("the tournament's cell %d, %d is heard as nothing" % (row, column))
    return faults


def pump(seconds):
    """Lets the bus deliver its events for a while, as a reader's loop does."""
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def listen_to_the_focus(app):
    """The focus goes where the user moves it: the window's own changes (a
    strain added to the list, the lists' chosen items following) move no
    reader's focus, least of all onto the items of a closed drop-down."""
    moves = []

    def heard(event):
        if event.type.startswith("object:state-changed:focused") and not event.detail1:
            return
        source = event.source
        showing = read(lambda: source.getState().contains(pyatspi.STATE_SHOWING), False)
        moves.append((read(source.getRoleName), read(lambda: source.name), showing))

    pyatspi.Registry.registerEventListener(heard, "focus:", "object:state-changed:focused")
    count = find(app, "text", "Количество вирусов")
    if count is None:
        return ["no text Количество вирусов"]
    before = count.queryText().getText(0, -1)
    pump(0.5)
    moves.clear()
    for text in ("3", before):
        count.queryEditableText().setTextContents(text)
        pump(1.5)
    pyatspi.Registry.deregisterEventListener(heard, "focus:", "object:state-changed:focused")
    return ["changing the number of viruses moved the focus to the %s %r%s" %
            (role, name, "" if showing else ", which is not on the screen")
            for role, name, showing in moves]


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
    if not faults:
        faults = listen_to_the_focus(app) + listen_to_the_arena(app)
    for fault in faults:
        print(fault)
    print("%d controls read over the bus, %d faults" % (len(heard), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
