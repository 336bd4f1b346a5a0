<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
        <source>Старт</source>
        <translation>Start</translation>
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
</TS>
