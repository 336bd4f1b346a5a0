<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>ArenaTexts</name>
    <message numerus="yes">
        <source>прогонов</source>
        <comment>after a count of runs</comment>
        <translation>
            <numerusform>прогон</numerusform>
            <numerusform>прогона</numerusform>
            <numerusform>прогонов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>пар</source>
        <comment>after a count of pairs</comment>
        <translation>
            <numerusform>пара</numerusform>
            <numerusform>пары</numerusform>
            <numerusform>пар</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>вирусов</source>
        <comment>after a count of strains</comment>
        <translation>
            <numerusform>вирус</numerusform>
            <numerusform>вируса</numerusform>
            <numerusform>вирусов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>клеток</source>
        <comment>after a count of cells</comment>
        <translation>
            <numerusform>клетка</numerusform>
            <numerusform>клетки</numerusform>
            <numerusform>клеток</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchPicture</name>
    <message numerus="yes">
        <source>ходов</source>
        <comment>after a count of turns</comment>
        <translation>
            <numerusform>ход</numerusform>
            <numerusform>хода</numerusform>
            <numerusform>ходов</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ChartNumbers</name>
    <message numerus="yes">
        <source>клеток</source>
        <comment>after a count of cells</comment>
        <translation>
            <numerusform>клетка</numerusform>
            <numerusform>клетки</numerusform>
            <numerusform>клеток</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TournamentPicture</name>
    <message numerus="yes">
        <source>разбиений</source>
        <comment>after a count of splits</comment>
        <translation>
            <numerusform>разбиение</numerusform>
            <numerusform>разбиения</numerusform>
            <numerusform>разбиений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>пар</source>
        <comment>after a count of pairs</comment>
        <translation>
            <numerusform>пара</numerusform>
            <numerusform>пары</numerusform>
            <numerusform>пар</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ormic::TournamentMap</name>
    <message numerus="yes">
        <source>парах</source>
        <comment>after &quot;в&quot; and a count of pairs</comment>
        <translation>
            <numerusform>паре</numerusform>
            <numerusform>парах</numerusform>
            <numerusform>парах</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ormic::TournamentWindow</name>
    <message numerus="yes">
        <source>прогонов</source>
        <comment>after a count of runs</comment>
        <translation>
            <numerusform>прогон</numerusform>
            <numerusform>прогона</numerusform>
            <numerusform>прогонов</numerusform>
        </translation>
    </message>
</context>
</TS>
