<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
</TS>
