<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Application</name>
    <message>
        <source>Модель &quot;Ормик&quot;</source>
        <translation>The Ormic model</translation>
    </message>
</context>
<context>
    <name>ArenaFailure</name>
    <message>
        <source>Не хватило памяти.</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл.</source>
        <translation>Could not read a file.</translation>
    </message>
    <message>
        <source>Не удалось записать файл: на диске нет места или нет доступа.</source>
        <translation>Could not write a file: the disk is full or access is denied.</translation>
    </message>
    <message>
        <source>Непредвиденная ошибка программы.</source>
        <translation>An unexpected error in the program.</translation>
    </message>
    <message>
        <source>
Подробности: </source>
        <translation>
Details: </translation>
    </message>
</context>
<context>
    <name>ArenaPage</name>
    <message>
        <source>Сделано прогонов</source>
        <translation>Runs done</translation>
    </message>
    <message>
        <source>%1: нужно целое число от %2 до %3</source>
        <translation>%1: a whole number from %2 to %3 is needed</translation>
    </message>
</context>
<context>
    <name>ArenaSave</name>
    <message>
        <source>Не удалось сохранить: %1.</source>
        <translation>Could not save: %1.</translation>
    </message>
    <message>
        <source>Не удалось сохранить: «%1» — файл серии, которую играет или оставила остановленной ormic-arena (рядом лежит её рабочий файл «%2»). Ни один файл не изменён.</source>
        <translation>Could not save: “%1” is a file of a batch that ormic-arena is playing or left stopped (its working file “%2” lies beside it). No file was changed.</translation>
    </message>
    <message>
        <source>Не удалось сохранить в папку «%1»: запись не удалась (нет места на диске или нет доступа). Ни один файл не изменён.</source>
        <translation>Could not save in the folder “%1”: writing failed (no space left on the disk, or no access). No file was changed.</translation>
    </message>
</context>
<context>
    <name>ArenaTexts</name>
    <message numerus="yes">
        <source>прогонов</source>
        <comment>after a count of runs</comment>
        <translation>
            <numerusform>run</numerusform>
            <numerusform>runs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>пар</source>
        <comment>after a count of pairs</comment>
        <translation>
            <numerusform>pair</numerusform>
            <numerusform>pairs</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 ГБ</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 МБ</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 КБ</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 с</source>
        <comment>seconds</comment>
        <translation>%1 s</translation>
    </message>
    <message numerus="yes">
        <source>вирусов</source>
        <comment>after a count of strains</comment>
        <translation>
            <numerusform>virus</numerusform>
            <numerusform>viruses</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>клеток</source>
        <comment>after a count of cells</comment>
        <translation>
            <numerusform>cell</numerusform>
            <numerusform>cells</numerusform>
        </translation>
    </message>
    <message>
        <source>Поле до первого хода: %1</source>
        <translation>Field before the first turn: %1</translation>
    </message>
    <message>
        <source>Поле, как оно сейчас: %1</source>
        <translation>Field as it stands now: %1</translation>
    </message>
    <message>
        <source>В списке нет ни одного вируса: играть нечего.</source>
        <translation>The list holds no virus: there is nothing to play.</translation>
    </message>
    <message>
        <source>На поле нет ни одной клетки: играть нечего.</source>
        <translation>The field holds no cell: there is nothing to play.</translation>
    </message>
    <message>
        <source>На поле клетки только одного вируса: он побеждает на первом же ходу, играть нечего.</source>
        <translation>The field holds cells of one virus only: it wins on the first turn, there is nothing to play.</translation>
    </message>
</context>
<context>
    <name>BatchPicture</name>
    <message>
        <source>Сценарий «%1», прогонов: %2</source>
        <translation>Scenario “%1”, runs: %2</translation>
    </message>
    <message>
        <source>Линия — средняя численность штамма на каждом ходу, полоса — от 10-го до 90-го перцентиля по прогонам</source>
        <translation>Line: a strain’s mean population at each turn; band: from the 10th to the 90th percentile over the runs</translation>
    </message>
    <message>
        <source>Клеток</source>
        <translation>Cells</translation>
    </message>
    <message>
        <source>Нет данных о численности</source>
        <translation>No population data</translation>
    </message>
    <message>
        <source>Побед</source>
        <translation>Victories</translation>
    </message>
    <message>
        <source>Ход победы, столбцы сложены по штаммам-победителям (столбец — %1 %2); прогонов без победы: %3</source>
        <translation>Turn of victory, bars stacked by winning strain (a bar is %1 %2); runs without a victory: %3</translation>
    </message>
    <message numerus="yes">
        <source>ходов</source>
        <comment>after a count of turns</comment>
        <translation>
            <numerusform>turn</numerusform>
            <numerusform>turns</numerusform>
        </translation>
    </message>
    <message>
        <source>Ни одной победы</source>
        <translation>Not a single victory</translation>
    </message>
    <message>
        <source>Ход</source>
        <translation>Turn</translation>
    </message>
</context>
<context>
    <name>ChartNumbers</name>
    <message>
        <source>вирусов без клеток: %1</source>
        <translation>viruses without cells: %1</translation>
    </message>
    <message>
        <source>%1,%2 %</source>
        <translation>%1.%2%</translation>
    </message>
    <message>
        <source>Virus #%1: %2, %3 поля</source>
        <translation>Virus #%1: %2, %3 of the field</translation>
    </message>
    <message>
        <source>Столбцов нет: ни одного хода с вирусами ещё не сделано.</source>
        <translation>No bars: no turn with viruses has been played yet.</translation>
    </message>
    <message>
        <source>Ход %1. %2.</source>
        <translation>Turn %1. %2.</translation>
    </message>
    <message>
        <source>Ход %1: вирусов не было</source>
        <translation>Turn %1: there were no viruses</translation>
    </message>
    <message>
        <source>Ход %1</source>
        <translation>Turn %1</translation>
    </message>
    <message>
        <source>На графике ещё нет ни одного хода.</source>
        <translation>The chart has no turn yet.</translation>
    </message>
    <message>
        <source>Последний ход на графике: %1. %2.</source>
        <translation>Last turn on the chart: %1. %2.</translation>
    </message>
    <message>
        <source>Сделано ходов: %1</source>
        <translation>Turns played: %1</translation>
    </message>
    <message numerus="yes">
        <source>клеток</source>
        <comment>after a count of cells</comment>
        <translation>
            <numerusform>cell</numerusform>
            <numerusform>cells</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Модель &quot;Ормик&quot;: штаммы вирусов соперничают за поле 50 x 50 клеток.
Файл сценария, указанный в командной строке, открывается как новый опыт.</source>
        <translation>The Ormic model: strains of viruses compete for a field of 50 x 50 cells.
A scenario file given on the command line is opened as a new experiment.</translation>
    </message>
    <message>
        <source>Засеять генератор случайных чисел числом S перед тем, как разместить случайные клетки сценария: кнопка &quot;Старт&quot; тогда повторит прогон арены, у которого в столбце seed файла runs.csv стоит S.</source>
        <translation>Seed the random number generator with S before placing the scenario&apos;s random cells: the &quot;Start&quot; button then replays the arena&apos;s run whose seed column in runs.csv holds S.</translation>
    </message>
    <message>
        <source>Движок N, которым играется сценарий: 2 (по умолчанию) или 1. Прогон арены повторяется тем движком, который записан в поле engine файла runs.csv.json; в файлах без этого поля прогоны сыграны движком 1.</source>
        <translation>The engine N that plays the scenario: 2 (the default) or 1. An arena run is replayed by the engine written in the engine field of runs.csv.json; in files without that field the runs were played by engine 1.</translation>
    </message>
    <message>
        <source>Файл сценария.</source>
        <translation>A scenario file.</translation>
    </message>
    <message>
        <source>можно открыть только один сценарий, а указано %1</source>
        <translation>only one scenario can be opened, but %1 are given</translation>
    </message>
    <message>
        <source>--seed: &quot;%1&quot; не является целым числом от 0 до 18446744073709551615</source>
        <translation>--seed: &quot;%1&quot; is not a whole number from 0 to 18446744073709551615</translation>
    </message>
    <message>
        <source>--seed задаёт посев для файла сценария, но сценарий не указан</source>
        <translation>--seed sets the seed for a scenario file, but no scenario is given</translation>
    </message>
    <message>
        <source>--engine: &quot;%1&quot; не является движком; движки: 1 и 2</source>
        <translation>--engine: &quot;%1&quot; is not an engine; the engines are 1 and 2</translation>
    </message>
    <message>
        <source>--engine задаёт движок для файла сценария, но сценарий не указан</source>
        <translation>--engine sets the engine for a scenario file, but no scenario is given</translation>
    </message>
</context>
<context>
    <name>FastForward</name>
    <message>
        <source>Моделирование закончено: на поле не осталось ни одной клетки.</source>
        <translation>The simulation is over: not a single cell is left on the field.</translation>
    </message>
    <message>
        <source>Моделирование закончено: Virus #%1 победил на ходу %2.</source>
        <translation>The simulation is over: Virus #%1 won on turn %2.</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Сохранить сценарий</source>
        <translation>Save scenario</translation>
    </message>
    <message>
        <source>Открыть сценарий</source>
        <translation>Open scenario</translation>
    </message>
    <message>
        <source>Сценарии (*.ormic.json *.json);;Все файлы (*)</source>
        <translation>Scenarios (*.ormic.json *.json);;All files (*)</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv);;Все файлы (*)</source>
        <translation>CSV tables (*.csv);;All files (*)</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>Ход %1: %2</source>
        <translation>Turn %1: %2</translation>
    </message>
    <message>
        <source>Добавлен %1</source>
        <translation>%1 added</translation>
    </message>
    <message>
        <source>Удален %1</source>
        <translation>%1 removed</translation>
    </message>
    <message>
        <source>Экземпляры %1 занесены в клетку %2</source>
        <translation>%1 seeded into cell %2</translation>
    </message>
    <message>
        <source>Экземпляры %1 занесены в диапазон клеток %2:%3</source>
        <translation>%1 seeded into cells %2:%3</translation>
    </message>
    <message>
        <source>%1 уничтожен</source>
        <translation>%1 died out</translation>
    </message>
    <message>
        <source>%1 победил</source>
        <translation>%1 won</translation>
    </message>
</context>
<context>
    <name>Pace</name>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 мин %2 с</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 ч %2 мин</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Осталось: оценка после первых прогонов</source>
        <translation>Time left: estimated after the first runs</translation>
    </message>
    <message>
        <source>Осталось не больше %1</source>
        <translation>At most %1 left</translation>
    </message>
    <message>
        <source>Осталось около %1</source>
        <translation>About %1 left</translation>
    </message>
</context>
<context>
    <name>RunsList</name>
    <message>
        <source>победа</source>
        <translation>victory</translation>
    </message>
    <message>
        <source>все вымерли</source>
        <translation>all died out</translation>
    </message>
    <message>
        <source>предел ходов</source>
        <translation>turn limit</translation>
    </message>
</context>
<context>
    <name>SaveFault</name>
    <message>
        <source>папки «%1» нет</source>
        <translation>the folder “%1” does not exist</translation>
    </message>
    <message>
        <source>«%1» не папка</source>
        <translation>“%1” is not a folder</translation>
    </message>
    <message>
        <source>в папку «%1» нельзя писать</source>
        <translation>the folder “%1” cannot be written to</translation>
    </message>
    <message>
        <source>«%1» не обычный файл</source>
        <translation>“%1” is not an ordinary file</translation>
    </message>
    <message>
        <source>файл «%1» нельзя перезаписать</source>
        <translation>the file “%1” cannot be overwritten</translation>
    </message>
</context>
<context>
    <name>SummaryTable</name>
    <message>
        <source>Virus #%1, цвет %2</source>
        <translation>Virus #%1, colour %2</translation>
    </message>
</context>
<context>
    <name>SweepPicture</name>
    <message>
        <source>токсичность %1, скорость %2, живучесть %3</source>
        <translation>toxicity %1, speed %2, vitality %3</translation>
    </message>
    <message>
        <source>Virus #%1 (%2) в сценарии «%3»: доля побед при каждом разбиении очков</source>
        <translation>Virus #%1 (%2) in scenario “%3”: share of victories for each split of the points</translation>
    </message>
    <message>
        <source>от %1 до %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Клетка — одно разбиение 100 очков (токсичность + скорость + живучесть), шаг %1; прогонов на разбиение: %2</source>
        <translation>A cell is one split of 100 points (toxicity + speed + vitality), step %1; runs per split: %2</translation>
    </message>
    <message>
        <source>Доля побед</source>
        <translation>Win rate</translation>
    </message>
    <message>
        <source>лучшее</source>
        <translation>best</translation>
    </message>
    <message>
        <source>не сыграно</source>
        <translation>not played</translation>
    </message>
    <message>
        <source>Ни одно разбиение не принесло ни одной победы</source>
        <translation>No split won a single run</translation>
    </message>
    <message>
        <source>Ни одно разбиение не сыграно</source>
        <translation>No split was played</translation>
    </message>
    <message>
        <source>Лучшее разбиение</source>
        <translation>Best split</translation>
    </message>
    <message>
        <source>побед %1 из %2: %3</source>
        <translation>%1 victories of %2: %3</translation>
    </message>
    <message>
        <source>95 %-интервал: %1 … %2</source>
        <translation>95% interval: %1 … %2</translation>
    </message>
    <message>
        <source>пока ни одно не сыграно</source>
        <translation>none played yet</translation>
    </message>
</context>
<context>
    <name>Ternary</name>
    <message>
        <source>Токсичность</source>
        <translation>Toxicity</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Живучесть</source>
        <translation>Vitality</translation>
    </message>
</context>
<context>
    <name>TournamentMap</name>
    <message>
        <source>Токсичность %1, скорость %2, живучесть %3</source>
        <translation>Toxicity %1, speed %2, vitality %3</translation>
    </message>
</context>
<context>
    <name>TournamentPicture</name>
    <message>
        <source>Турнир разбиений в сценарии «%1»: %2 %3, %4 %5; циклическая доля — %6%7</source>
        <translation>Tournament of splits in scenario “%1”: %2 %3, %4 %5; cyclic share %6%7</translation>
    </message>
    <message numerus="yes">
        <source>разбиений</source>
        <comment>after a count of splits</comment>
        <translation>
            <numerusform>split</numerusform>
            <numerusform>splits</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>пар</source>
        <comment>after a count of pairs</comment>
        <translation>
            <numerusform>pair</numerusform>
            <numerusform>pairs</numerusform>
        </translation>
    </message>
    <message>
        <source>, круговых троек — %1 из %2</source>
        <translation>, cyclic triads %1 of %2</translation>
    </message>
    <message>
        <source>Каждое разбиение 100 очков (токсичность + скорость + живучесть, шаг %1) играет против каждого. Циклическая доля — часть логарифмов шансов, которую не объясняет ряд сил: 0 % — ряд, 100 % — кольцо вроде «камень, ножницы, бумага»</source>
        <translation>Every split of 100 points (toxicity + speed + vitality, step %1) plays every other. The cyclic share is the part of the log-odds that no ranking by strength explains: 0% is a ranking, 100% a ring like “rock, paper, scissors”</translation>
    </message>
    <message>
        <source>Равновесие Нэша с наибольшей энтропией</source>
        <translation>Maximum-entropy Nash equilibrium</translation>
    </message>
    <message>
        <source>Цвет и число в клетке — доля разбиения в смешанной стратегии, %</source>
        <translation>Colour and number in a cell: the split’s share of the mixed strategy, %</translation>
    </message>
    <message>
        <source>Цвет — доля разбиения в смешанной стратегии</source>
        <translation>Colour: the split’s share of the mixed strategy</translation>
    </message>
    <message>
        <source>Стрелка a → b: a чаще побеждает b; самые сильные циклы a → b → c → a</source>
        <translation>Arrow a → b: a beats b more often; the strongest cycles a → b → c → a</translation>
    </message>
    <message>
        <source>Доля в равновесии (шкала — квадратный корень)</source>
        <translation>Share in the equilibrium (square-root scale)</translation>
    </message>
    <message>
        <source>Значимых циклов нет</source>
        <translation>No significant cycles</translation>
    </message>
    <message>
        <source>Самые сильные циклы (токсичность, скорость, живучесть):</source>
        <translation>Strongest cycles (toxicity, speed, vitality):</translation>
    </message>
    <message>
        <source>; априори нормален, σ = %1</source>
        <translation>; normal prior, σ = %1</translation>
    </message>
    <message>
        <source>Рейтинг Брэдли — Терри</source>
        <translation>Bradley–Terry rating</translation>
    </message>
    <message>
        <source>Цвет — очки Эло от среднего оценённых</source>
        <translation>Colour: Elo points from the mean of the rated splits</translation>
    </message>
    <message>
        <source>Число — место; «2–4»: интервалы не различают эти места</source>
        <translation>Number: the place; “2–4”: the intervals do not tell these places apart</translation>
    </message>
    <message>
        <source>Рейтинг, очки Эло</source>
        <translation>Rating, Elo points</translation>
    </message>
    <message>
        <source>Лучшие по рейтингу (токсичность, скорость, живучесть):</source>
        <translation>Best by rating (toxicity, speed, vitality):</translation>
    </message>
    <message>
        <source>%1: %2 Эло, 95 %-интервал %3 … %4</source>
        <translation>%1: %2 Elo, 95% interval %3 … %4</translation>
    </message>
    <message>
        <source>%1: %2 все прогоны у оценённых, рейтинга нет</source>
        <translation>%1: %2 every run against the rated splits, no rating</translation>
    </message>
    <message>
        <source>выиграл</source>
        <translation>won</translation>
    </message>
    <message>
        <source>проиграл</source>
        <translation>lost</translation>
    </message>
    <message>
        <source>Места %1. %2</source>
        <translation>Places %1. %2</translation>
    </message>
    <message>
        <source>▲ / ▼ выиграли / проиграли все прогоны у оценённых: силы не определены</source>
        <translation>▲ / ▼ won / lost every run against the rated splits: strength undetermined</translation>
    </message>
    <message>
        <source>Матрица выигрышей</source>
        <translation>Payoff matrix</translation>
    </message>
    <message>
        <source>Клетка: (победы строки − победы столбца) / прогоны</source>
        <translation>Cell: (row’s victories − column’s victories) / runs</translation>
    </message>
    <message>
        <source>Строки и столбцы упорядочены по рейтингу, лучшее разбиение — слева вверху</source>
        <translation>Rows and columns ordered by rating, the best split at the top left</translation>
    </message>
    <message>
        <source>Нет ни одного разбиения</source>
        <translation>No splits at all</translation>
    </message>
    <message>
        <source>Нет матрицы выигрышей</source>
        <translation>No payoff matrix</translation>
    </message>
    <message>
        <source>столбец: место по рейтингу →</source>
        <translation>column: place by rating →</translation>
    </message>
    <message>
        <source>← строка: место по рейтингу</source>
        <translation>← row: place by rating</translation>
    </message>
    <message>
        <source>Выигрыш</source>
        <translation>Payoff</translation>
    </message>
    <message>
        <source>строки</source>
        <translation>of the row</translation>
    </message>
</context>
<context>
    <name>ormic::ArenaPage</name>
    <message>
        <source>Прогонов:</source>
        <translation>Runs:</translation>
    </message>
    <message>
        <source>Предел ходов:</source>
        <translation>Turn limit:</translation>
    </message>
    <message>
        <source>Посев:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Новый посев</source>
        <translation>New seed</translation>
    </message>
    <message>
        <source>Играть</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Итоги...</source>
        <translation>Totals...</translation>
    </message>
    <message>
        <source>Прогоны...</source>
        <translation>Runs...</translation>
    </message>
    <message>
        <source>Сохранить...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>Шаг:</source>
        <translation>Step:</translation>
    </message>
    <message>
        <source>Гонка</source>
        <translation>Race</translation>
    </message>
    <message>
        <source>Прогонов на вариант:</source>
        <translation>Runs per variant:</translation>
    </message>
    <message>
        <source>Перебрать</source>
        <translation>Sweep</translation>
    </message>
    <message>
        <source>Турнир</source>
        <translation>Tourney</translation>
    </message>
    <message>
        <source>Карта...</source>
        <translation>Map...</translation>
    </message>
    <message>
        <source>Сколько прогонов сыграть</source>
        <translation>How many runs to play</translation>
    </message>
    <message>
        <source>Прогон, не закончившийся за столько ходов, останавливается</source>
        <translation>A run not over within this many turns is stopped</translation>
    </message>
    <message>
        <source>Число, из которого выводятся посевы всех прогонов: с тем же посевом серия повторяется</source>
        <translation>The number every run&apos;s seed is drawn from: with the same seed the batch repeats itself</translation>
    </message>
    <message>
        <source>Случайный посев серии</source>
        <translation>A random seed for the batch</translation>
    </message>
    <message>
        <source>Играет серию прогонов того, что сейчас в окне: вирусов, их параметров и поля</source>
        <translation>Plays a batch of runs of what the window holds now: the viruses, their parameters and the field</translation>
    </message>
    <message>
        <source>Останавливает серию, перебор или турнир</source>
        <translation>Stops the batch, the sweep or the tournament</translation>
    </message>
    <message>
        <source>Итоги серии</source>
        <translation>Batch totals</translation>
    </message>
    <message>
        <source>Столбцы итогов: щелчок или Ctrl с номером столбца сортирует</source>
        <translation>Columns of the totals: a click or Ctrl with the column&apos;s number sorts</translation>
    </message>
    <message>
        <source>По строке на вирус: победы, доля побед с 95-процентным интервалом, медиана хода победы</source>
        <translation>A row per virus: victories, win rate with its 95 percent interval, median turn of victory</translation>
    </message>
    <message>
        <source>Список прогонов серии</source>
        <translation>The list of the batch&apos;s runs</translation>
    </message>
    <message>
        <source>Файл прогонов, итоги и рисунок серии</source>
        <translation>The file of runs, the totals and the picture of the batch</translation>
    </message>
    <message>
        <source>Через сколько очков перебираются параметры</source>
        <translation>How many points apart the parameters are swept</translation>
    </message>
    <message>
        <source>Сколько прогонов сыграть с каждым вариантом параметров</source>
        <translation>How many runs to play with each variant of the parameters</translation>
    </message>
    <message>
        <source>Отбрасывать варианты, которые уверенно хуже лучшего, не доигрывая их</source>
        <translation>Drop the variants surely worse than the best without playing them to the end</translation>
    </message>
    <message>
        <source>Перебирает параметры выбранного вируса и показывает карту побед в отдельном окне</source>
        <translation>Sweeps the chosen virus&apos;s parameters and shows the map of victories in a window of its own</translation>
    </message>
    <message>
        <source>Итоги в отдельном окне</source>
        <translation>Totals in a window of their own</translation>
    </message>
    <message>
        <source>Все строки итогов в окне, которое можно растянуть; щелчок по заголовку или Ctrl с номером столбца сортирует</source>
        <translation>Every row of the totals in a window that can be stretched; a click on a heading or Ctrl with the column&apos;s number sorts</translation>
    </message>
    <message>
        <source>Прогонов</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>Предел ходов</source>
        <translation>Turn limit</translation>
    </message>
    <message>
        <source>Посев: нужно целое число от 0 до 18446744073709551615</source>
        <translation>Seed: a whole number from 0 to 18446744073709551615 is needed</translation>
    </message>
    <message>
        <source>Прогонов на вариант</source>
        <translation>Runs per variant</translation>
    </message>
    <message>
        <source>Шаг %1 — только для перебора: турнир оценивает не больше %2 разбиений, выберите шаг 5 или больше</source>
        <translation>Step %1 is for sweeps only: a tournament rates at most %2 splits, choose step 5 or more</translation>
    </message>
    <message>
        <source>Играет каждое разбиение очков против каждого, двумя вирусами, которые по очереди меняются местами; итоги и рейтинги показывает в отдельном окне</source>
        <translation>Plays every split of the points against every other, as two viruses that take turns swapping places; shows the totals and ratings in a window of its own</translation>
    </message>
    <message>
        <source>Карта турнира</source>
        <translation>Tournament map</translation>
    </message>
    <message>
        <source>Карта перебора</source>
        <translation>Sweep map</translation>
    </message>
    <message>
        <source>Снова открывает окно последнего турнира</source>
        <translation>Opens the last tournament&apos;s window again</translation>
    </message>
    <message>
        <source>Снова открывает окно последнего перебора</source>
        <translation>Opens the last sweep&apos;s window again</translation>
    </message>
    <message>
        <source>0 из %1</source>
        <translation>0 of %1</translation>
    </message>
    <message>
        <source>Состояние арены: пока ничего не сыграно</source>
        <translation>Arena state: nothing played yet</translation>
    </message>
</context>
<context>
    <name>ormic::BatchSession</name>
    <message>
        <source>Для серии из %1 нужно до %2 во временной папке «%3», а там свободно %4. Уменьшите число прогонов или освободите место.</source>
        <translation>A batch of %1 needs up to %2 in the temporary folder “%3”, which has %4 free. Ask for fewer runs or free some space.</translation>
    </message>
    <message>
        <source>Не удалось создать временную папку для прогонов.
%1</source>
        <translation>Could not make a temporary folder for the runs.
%1</translation>
    </message>
    <message>
        <source>прогоны займут до %1</source>
        <translation>the runs will take up to %1</translation>
    </message>
    <message>
        <source>Играется серия из %1; прогоны займут до %2</source>
        <translation>Playing a batch of %1; the runs will take up to %2</translation>
    </message>
    <message>
        <source>Не удалось записать прогоны во временную папку: на диске нет места или нет доступа. Серия остановлена.</source>
        <translation>Could not write the runs to the temporary folder: no space left on the disk, or no access. The batch is stopped.</translation>
    </message>
    <message>
        <source>Серия прервана: сделано %1 из %2</source>
        <translation>Batch broken off: %1 of %2 done</translation>
    </message>
    <message>
        <source>Серия прервана.
%1</source>
        <translation>The batch was broken off.
%1</translation>
    </message>
    <message>
        <source>Готово: %1 за %2</source>
        <translation>Done: %1 in %2</translation>
    </message>
    <message>
        <source>Остановлено: %1 из %2</source>
        <translation>Stopped: %1 of %2</translation>
    </message>
    <message>
        <source>Сохранить серию</source>
        <translation>Save the batch</translation>
    </message>
</context>
<context>
    <name>ormic::FastForwardDialog</name>
    <message>
        <source>Перемотка</source>
        <translation>Fast forward</translation>
    </message>
    <message>
        <source>Играть, пока не сделано ходов:</source>
        <translation>Play until this many turns are done:</translation>
    </message>
    <message>
        <source>Играть, пока не сделано ходов</source>
        <translation>Play until this many turns are done</translation>
    </message>
    <message>
        <source>Остановиться раньше, если моделирование закончится
(победа одного вируса или гибель всех)</source>
        <translation>Stop earlier if the simulation ends
(one virus wins or all die out)</translation>
    </message>
    <message>
        <source>Перемотать</source>
        <translation>Fast forward</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Сделано ходов: %1 из %2</source>
        <translation>Turns done: %1 of %2</translation>
    </message>
    <message>
        <source>Ход перемотки: </source>
        <translation>Fast forward progress: </translation>
    </message>
</context>
<context>
    <name>ormic::FieldView</name>
    <message>
        <source>Клетка (%1,%2): </source>
        <translation>Cell (%1,%2): </translation>
    </message>
    <message>
        <source>пусто</source>
        <translation>empty</translation>
    </message>
</context>
<context>
    <name>ormic::RunsModel</name>
    <message>
        <source>Прогон %1</source>
        <translation>Run %1</translation>
    </message>
    <message>
        <source>Прогон</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Посев</source>
        <translation>Seed</translation>
    </message>
    <message>
        <source>Исход</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>Победитель</source>
        <translation>Winner</translation>
    </message>
    <message>
        <source>Ход</source>
        <translation>Turn</translation>
    </message>
</context>
<context>
    <name>ormic::RunsWindow</name>
    <message>
        <source>Прогоны серии</source>
        <translation>Runs of the batch</translation>
    </message>
    <message>
        <source>предел ходов</source>
        <translation>turn limit</translation>
    </message>
    <message>
        <source>Победитель</source>
        <translation>Winner</translation>
    </message>
    <message>
        <source>Столбцы прогонов: щелчок или Ctrl с номером столбца сортирует</source>
        <translation>Columns of the runs: a click or Ctrl with the column&apos;s number sorts</translation>
    </message>
    <message>
        <source>Двойной щелчок или Enter открывает прогон в главном окне, готовым к игре; Ctrl+1 ... Ctrl+5 сортируют по столбцу</source>
        <translation>A double click or Enter opens the run in the main window, ready to play; Ctrl+1 ... Ctrl+5 sort by a column</translation>
    </message>
    <message>
        <source>Двойной щелчок или Enter открывает прогон в главном окне; щелчок по заголовку или Ctrl+1 ... Ctrl+5 сортируют.</source>
        <translation>A double click or Enter opens the run in the main window; a click on a heading or Ctrl+1 ... Ctrl+5 sorts.</translation>
    </message>
    <message>
        <source> Сыграно %1 из %2 прогонов.</source>
        <translation> %1 of %2 runs played.</translation>
    </message>
    <message>
        <source> В списке первые %1 из них</source>
        <translation> The list holds the first %1 of them</translation>
    </message>
    <message>
        <source>; все они сохраняются кнопкой «Сохранить...».</source>
        <translation>; the “Save...” button saves them all.</translation>
    </message>
    <message>
        <source>; остальные не сохранены.</source>
        <translation>; the others are not kept.</translation>
    </message>
</context>
<context>
    <name>ormic::SummaryTable</name>
    <message>
        <source>Вирус</source>
        <translation>Virus</translation>
    </message>
    <message>
        <source>Побед</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>Доля (95 %)</source>
        <translation>Rate (95%)</translation>
    </message>
    <message>
        <source>Медиана хода</source>
        <translation>Median turn</translation>
    </message>
    <message>
        <source>Доля побед и её 95-процентный интервал</source>
        <translation>The win rate and its 95 percent interval</translation>
    </message>
    <message>
        <source>Медиана хода победы</source>
        <translation>The median turn of victory</translation>
    </message>
    <message>
        <source>Все вымерли</source>
        <translation>All died out</translation>
    </message>
    <message>
        <source>Предел ходов</source>
        <translation>Turn limit</translation>
    </message>
</context>
<context>
    <name>ormic::SummaryWindow</name>
    <message>
        <source>Итоги серии</source>
        <translation>Batch totals</translation>
    </message>
</context>
<context>
    <name>ormic::SweepMap</name>
    <message>
        <source>Карта побед</source>
        <translation>Map of victories</translation>
    </message>
    <message>
        <source>Лучшее пока: </source>
        <translation>Best so far: </translation>
    </message>
    <message>
        <source>Ни один вариант ещё не сыгран</source>
        <translation>No variant has been played yet</translation>
    </message>
    <message>
        <source>Токсичность %1, скорость %2, живучесть %3</source>
        <translation>Toxicity %1, speed %2, vitality %3</translation>
    </message>
    <message>
        <source>: ещё не сыграно</source>
        <translation>: not played yet</translation>
    </message>
    <message>
        <source>: побед %1 из %2, %3 (95 %: %4–%5)</source>
        <translation>: %1 victories of %2, %3 (95%: %4–%5)</translation>
    </message>
</context>
<context>
    <name>ormic::SweepSession</name>
    <message>
        <source>В списке нет ни одного вируса: перебирать нечего.</source>
        <translation>The list holds no virus: there is nothing to sweep.</translation>
    </message>
    <message>
        <source>Идёт перебор Virus #%1; его карту показывает «Карта...»</source>
        <translation>Sweeping Virus #%1; “Map...” shows its map</translation>
    </message>
    <message>
        <source>Вариантов в игре %1 из %2</source>
        <translation>Splits in play: %1 of %2</translation>
    </message>
    <message>
        <source>Перебор прерван</source>
        <translation>Sweep broken off</translation>
    </message>
    <message>
        <source>Готово: %1 за %2</source>
        <translation>Done: %1 in %2</translation>
    </message>
    <message>
        <source>Остановлено: сыграно %1, вариантов %2</source>
        <translation>Stopped: %1 played, %2 splits</translation>
    </message>
    <message>
        <source>. Щелчок или Enter на сыгранной клетке даёт вирусу её параметры.</source>
        <translation>. A click or Enter on a played cell gives the virus its parameters.</translation>
    </message>
    <message>
        <source>Перебор: </source>
        <translation>Sweep: </translation>
    </message>
    <message>
        <source>Перебор прерван.
%1</source>
        <translation>The sweep was broken off.
%1</translation>
    </message>
    <message>
        <source>Сохранить перебор</source>
        <translation>Save the sweep</translation>
    </message>
</context>
<context>
    <name>ormic::SweepWindow</name>
    <message>
        <source>Перебор параметров</source>
        <translation>Parameter sweep</translation>
    </message>
    <message>
        <source>Сохранить...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>Файл перебора и его рисунок</source>
        <translation>The sweep&apos;s file and its picture</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Останавливает перебор; сыгранное остаётся</source>
        <translation>Stops the sweep; what was played stays</translation>
    </message>
    <message>
        <source>Перебор параметров: Virus #%1</source>
        <translation>Parameter sweep: Virus #%1</translation>
    </message>
    <message>
        <source>Сыграно прогонов перебора</source>
        <translation>Sweep runs played</translation>
    </message>
</context>
<context>
    <name>ormic::TfmAbout</name>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Модель &quot;Ормик&quot;</source>
        <translation>The Ormic model</translation>
    </message>
    <message>
        <source>Автор:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>Сайт:</source>
        <translation>Site:</translation>
    </message>
</context>
<context>
    <name>ormic::TfmMain</name>
    <message>
        <source>Поле</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>От 0 до 100; стрелки вверх и вниз меняют число на единицу</source>
        <translation>From 0 to 100; the up and down arrows change the number by one</translation>
    </message>
    <message>
        <source>Вирус</source>
        <translation>Virus</translation>
    </message>
    <message>
        <source>Вирус, параметры которого показаны ниже и которым засевается поле</source>
        <translation>The virus whose parameters are shown below and which the field is seeded with</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Цвет выбранного вируса</source>
        <translation>The chosen virus&apos;s colour</translation>
    </message>
    <message>
        <source>Очки берутся из запаса и возвращаются в него</source>
        <translation>Points are taken from the pool and given back to it</translation>
    </message>
    <message>
        <source>Численность вирусов</source>
        <translation>Virus populations</translation>
    </message>
    <message>
        <source>Сторона квадрата клеток, засеваемого за раз; стрелки вверх и вниз меняют её на единицу</source>
        <translation>The side of the square of cells seeded at once; the up and down arrows change it by one</translation>
    </message>
    <message>
        <source>Скорость моделирования</source>
        <translation>Simulation speed</translation>
    </message>
    <message>
        <source>Очищает поле и останавливает моделирование</source>
        <translation>Clears the field and stops the simulation</translation>
    </message>
    <message>
        <source>Запускает и останавливает моделирование (F5)</source>
        <translation>Starts and stops the simulation (F5)</translation>
    </message>
    <message>
        <source>Прокрутка графика</source>
        <translation>Chart scrolling</translation>
    </message>
    <message>
        <source>События моделирования, по одному в строке</source>
        <translation>The simulation&apos;s events, one a line</translation>
    </message>
    <message>
        <source>Прокрутка журнала</source>
        <translation>Journal scrolling</translation>
    </message>
    <message>
        <source>Фильтр журнала</source>
        <translation>Journal filter</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не является целым числом</source>
        <translation>&quot;%1&quot; is not a whole number</translation>
    </message>
    <message>
        <source>Количество вирусов:</source>
        <translation>Number of viruses:</translation>
    </message>
    <message>
        <source>Запас:</source>
        <translation>Pool:</translation>
    </message>
    <message>
        <source>Токсичность</source>
        <translation>Toxicity</translation>
    </message>
    <message>
        <source>Скорость размножения</source>
        <translation>Reproduction speed</translation>
    </message>
    <message>
        <source>Живучесть</source>
        <translation>Vitality</translation>
    </message>
    <message>
        <source>Размер кисти</source>
        <translation>Brush size</translation>
    </message>
    <message>
        <source>Медленно</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>Быстро</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>Дихлофос!</source>
        <translation>Bug spray!</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Журнал</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Фильтры :</source>
        <translation>Filters:</translation>
    </message>
    <message>
        <source>Добавление</source>
        <translation>Additions</translation>
    </message>
    <message>
        <source>Удаление</source>
        <translation>Removals</translation>
    </message>
    <message>
        <source>Смерть</source>
        <translation>Deaths</translation>
    </message>
    <message>
        <source>Заселение</source>
        <translation>Seeding</translation>
    </message>
    <message>
        <source>Победа</source>
        <translation>Victories</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Число вирусов должно быть от 0 до %1</source>
        <translation>The number of viruses must be from 0 to %1</translation>
    </message>
    <message>
        <source>Сохранить сценарий...</source>
        <translation>Save scenario...</translation>
    </message>
    <message>
        <source>Открыть сценарий...</source>
        <translation>Open scenario...</translation>
    </message>
    <message>
        <source>В списке нет ни одного вируса: сохранять нечего.</source>
        <translation>The list has no virus: there is nothing to save.</translation>
    </message>
    <message>
        <source>Не удалось сохранить сценарий: %1.</source>
        <translation>Could not save the scenario: %1.</translation>
    </message>
    <message>
        <source>Не удалось сохранить сценарий в «%1»: запись не удалась (нет места на диске или нет доступа). Файл не изменён.</source>
        <translation>Could not save the scenario to “%1”: writing failed (the disk is full or access is denied). The file is unchanged.</translation>
    </message>
    <message>
        <source>Перемотка остановлена: открыт другой сценарий.</source>
        <translation>Fast forward stopped: another scenario was opened.</translation>
    </message>
    <message>
        <source>Арена</source>
        <translation>Arena</translation>
    </message>
    <message>
        <source>В списке нет ни одного вируса: разбиение дать некому.</source>
        <translation>The list holds no virus: there is no one to give the split to.</translation>
    </message>
    <message>
        <source>Virus #%1 уже нет в списке.</source>
        <translation>Virus #%1 is no longer in the list.</translation>
    </message>
    <message>
        <source>Перемотать...</source>
        <translation>Fast-forward...</translation>
    </message>
    <message>
        <source>Перемотка остановлена: сделано ходов %1.</source>
        <translation>Fast-forward stopped: %1 turns played.</translation>
    </message>
    <message>
        <source>Укажите число ходов больше уже сделанных (%1).</source>
        <translation>Give a number of turns larger than those already played (%1).</translation>
    </message>
    <message>
        <source>В списке нет ни одного вируса.</source>
        <translation>The list holds no virus.</translation>
    </message>
    <message>
        <source>Перемотка остановлена: моделирование запущено.</source>
        <translation>Fast-forward stopped: the simulation was started.</translation>
    </message>
    <message>
        <source>Перемотка остановлена: в списке не осталось вирусов.</source>
        <translation>Fast-forward stopped: no virus is left in the list.</translation>
    </message>
    <message>
        <source>Готово: сделано ходов %1.</source>
        <translation>Done: %1 turns played.</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Не удалось открыть сценарий «%1».</source>
        <translation>Could not open the scenario “%1”.</translation>
    </message>
</context>
<context>
    <name>ormic::TournamentMap</name>
    <message>
        <source>Карта турнира</source>
        <translation>Tournament map</translation>
    </message>
    <message>
        <source>: ещё нет сыгранных пар</source>
        <translation>: no pairs played yet</translation>
    </message>
    <message>
        <source>: средний счёт %1 в %2 %3</source>
        <translation>: mean score %1 in %2 %3</translation>
    </message>
    <message numerus="yes">
        <source>парах</source>
        <comment>after &quot;в&quot; and a count of pairs</comment>
        <translation>
            <numerusform>pair</numerusform>
            <numerusform>pairs</numerusform>
        </translation>
    </message>
    <message>
        <source>, рейтинг %1 (95 %: %2…%3)</source>
        <translation>, rating %1 (95%: %2…%3)</translation>
    </message>
    <message>
        <source>, выиграло все прогоны у оценённых, рейтинга нет</source>
        <translation>, won every run against the rated splits, no rating</translation>
    </message>
    <message>
        <source>, проиграло все прогоны оценённым, рейтинга нет</source>
        <translation>, lost every run against the rated splits, no rating</translation>
    </message>
    <message>
        <source>, доля в равновесии Нэша %1</source>
        <translation>, share in the Nash equilibrium %1</translation>
    </message>
    <message>
        <source>Лучшее по рейтингу: </source>
        <translation>Best by rating: </translation>
    </message>
    <message>
        <source>Лучшее пока: </source>
        <translation>Best so far: </translation>
    </message>
    <message>
        <source>Ни одна пара ещё не сыграна</source>
        <translation>No pair has been played yet</translation>
    </message>
    <message>
        <source>Средний счёт разбиений в сыгранных парах</source>
        <translation>Mean score of the splits in the pairs played</translation>
    </message>
    <message>
        <source>Клетка — разбиение 100 очков (токсичность + скорость + живучесть), шаг %1; счёт — доля побед в паре, ничья — половина; итог — после всех пар</source>
        <translation>A cell is a split of 100 points (toxicity + speed + vitality), step %1; the score is the win rate in a pair, a draw counts half; the result comes after all pairs</translation>
    </message>
    <message>
        <source>Средний счёт</source>
        <translation>Mean score</translation>
    </message>
    <message>
        <source>ещё нет пар</source>
        <translation>no pairs yet</translation>
    </message>
</context>
<context>
    <name>ormic::TournamentSession</name>
    <message>
        <source>Турнир играют ровно два вируса: разбиения очков занимают места Virus #1 и Virus #2, меняясь ими от прогона к прогону. Сейчас вирусов в списке: %1.</source>
        <translation>A tournament is played by exactly two viruses: the splits of points take the places of Virus #1 and Virus #2, swapping them from run to run. Viruses in the list now: %1.</translation>
    </message>
    <message>
        <source>Прогонов на вариант: в турнире нужно чётное число — каждое разбиение пары играет поровну за Virus #1 и за Virus #2.</source>
        <translation>Runs per split: a tournament needs an even number, since each split of a pair plays as many runs as Virus #1 as it does as Virus #2.</translation>
    </message>
    <message>
        <source>Сыграно пар: 0 из %1</source>
        <translation>Pairs played: 0 of %1</translation>
    </message>
    <message>
        <source>Идёт турнир разбиений; его карту показывает «Карта...»</source>
        <translation>Playing a tournament of splits; “Map...” shows its map</translation>
    </message>
    <message>
        <source>Сыграно пар: %1 из %2</source>
        <translation>Pairs played: %1 of %2</translation>
    </message>
    <message>
        <source>Турнир прерван: сыграно пар %1 из %2</source>
        <translation>Tournament broken off: %1 of %2 pairs played</translation>
    </message>
    <message>
        <source>Турнир сыгран: %1, %2 за %3</source>
        <translation>Tournament played: %1, %2 in %3</translation>
    </message>
    <message>
        <source>Турнир остановлен: сыграно пар %1 из %2, %3</source>
        <translation>Tournament stopped: %1 of %2 pairs played, %3</translation>
    </message>
    <message>
        <source>. Щелчок по разбиению в таблице или на карте даёт его выбранному вирусу.</source>
        <translation>. A click on a split in the table or on the map gives it to the selected virus.</translation>
    </message>
    <message>
        <source>Турнир прерван.
%1</source>
        <translation>The tournament was broken off.
%1</translation>
    </message>
    <message>
        <source>Сохранить турнир</source>
        <translation>Save the tournament</translation>
    </message>
</context>
<context>
    <name>ormic::TournamentWindow</name>
    <message>
        <source>Турнир разбиений</source>
        <translation>Tournament of splits</translation>
    </message>
    <message>
        <source>Место</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Разбиение (т, с, ж)</source>
        <translation>Split (t, s, v)</translation>
    </message>
    <message>
        <source>Пар</source>
        <translation>Pairs</translation>
    </message>
    <message>
        <source>Средний счёт</source>
        <translation>Mean score</translation>
    </message>
    <message>
        <source>Рейтинг Эло (95 %)</source>
        <translation>Elo rating (95%)</translation>
    </message>
    <message>
        <source>Доля Нэша</source>
        <translation>Nash share</translation>
    </message>
    <message>
        <source>Доля α-Rank</source>
        <translation>α-Rank share</translation>
    </message>
    <message>
        <source>Токсичность, скорость, живучесть</source>
        <translation>Toxicity, speed, vitality</translation>
    </message>
    <message>
        <source>Доля побед в сыгранных парах, ничья — половина; каждая пара весит одинаково</source>
        <translation>The win rate in the pairs played, a draw counts half; every pair weighs the same</translation>
    </message>
    <message>
        <source>Доля разбиения в равновесии Нэша с наибольшей энтропией</source>
        <translation>The split&apos;s share in the maximum-entropy Nash equilibrium</translation>
    </message>
    <message>
        <source>Доля разбиения в стационарном распределении α-Rank</source>
        <translation>The split&apos;s share in the α-Rank stationary distribution</translation>
    </message>
    <message>
        <source>Итоги турнира</source>
        <translation>Tournament totals</translation>
    </message>
    <message>
        <source>Столбцы итогов турнира</source>
        <translation>Columns of the tournament totals</translation>
    </message>
    <message>
        <source>По строке на разбиение, лучшие сверху: пока турнир идёт — по среднему счёту, после — по рейтингу. Щелчок или Enter даёт выбранному вирусу это разбиение</source>
        <translation>A row per split, the best on top: by mean score while the tournament plays, by rating after it. A click or Enter gives the chosen virus this split</translation>
    </message>
    <message>
        <source>Сохранить...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>Файлы пар и рейтингов турнира и его рисунок</source>
        <translation>The files of the tournament&apos;s pairs and ratings and its picture</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Останавливает турнир; сыгранные пары остаются</source>
        <translation>Stops the tournament; the pairs played stay</translation>
    </message>
    <message>
        <source>Турнир разбиений: шаг %1, %2 %3 на пару</source>
        <translation>Tournament of splits: step %1, %2 %3 per pair</translation>
    </message>
    <message numerus="yes">
        <source>прогонов</source>
        <comment>after a count of runs</comment>
        <translation>
            <numerusform>run</numerusform>
            <numerusform>runs</numerusform>
        </translation>
    </message>
    <message>
        <source>выше всех</source>
        <translation>above all</translation>
    </message>
    <message>
        <source>ниже всех</source>
        <translation>below all</translation>
    </message>
    <message>
        <source>Выиграло все прогоны у разбиений с рейтингом: данные не дают ему числа</source>
        <translation>Won every run against the rated splits: the data give it no number</translation>
    </message>
    <message>
        <source>Проиграло все прогоны разбиениям с рейтингом: данные не дают ему числа</source>
        <translation>Lost every run against the rated splits: the data give it no number</translation>
    </message>
    <message>
        <source>Сыграно прогонов турнира</source>
        <translation>Tournament runs played</translation>
    </message>
</context>
<context>
    <name>ormic::UpDown</name>
    <message>
        <source>Увеличить</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>Уменьшить</source>
        <translation>Decrease</translation>
    </message>
</context>
</TS>
