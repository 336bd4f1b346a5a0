/*
 * Feeds faulty scenario texts to ReadScenario and checks the ScenarioError each one raises. Small
 * helpers build the JSON, and a table pairs every text with the place and a part of the message
 * expected. One test function writes each text to a temporary file, reads it and compares the
 * error's parts and its full line. Places in the errors count list entries from 0, while strains,
 * columns and rows inside the JSON count from 1.
 */
#include <QTemporaryDir>
#include <QTest>

#include "scenario/scenario.h"

#include <fstream>

using namespace ormic;

namespace {

// A valid scenario with one part replaced, so each row shows one fault alone.
QByteArray With(const QByteArray &viruses, const QByteArray &cells = "[{\"virus\": 1, \"x\": 1, \"y\": 1}]")
{
    // The default cells entry names strain 1, which exists as soon as the list has one strain, so
    // it adds no fault of its own to rows about strains.
    return "{\"ormic\": 1, \"viruses\": " + viruses + ", \"cells\": " + cells + "}";
}

// Both strains add up to exactly 100, the highest sum allowed, so rows using them also show that
// the limit itself is accepted.
const QByteArray TwoStrains = "[{\"toxic\": 40, \"speed\": 30, \"vitality\": 30}, "
                              "{\"toxic\": 10, \"speed\": 20, \"vitality\": 70}]";

// Only the number at row 0, column 0 is the given one; the others are 0, which stands for an empty
// cell. Field(2, 2, "3") gives [[3, 0], [0, 0]].
QByteArray Field(int rows, int columns, const QByteArray &first)
{
    QByteArray text = "[";
    for (int y = 0; y < rows; ++y) {
        text += y ? ", [" : "[";
        for (int x = 0; x < columns; ++x)
            text += (x ? ", " : "") + (x == 0 && y == 0 ? first : QByteArray("0"));
        text += "]";
    }
    return text + "]";
}

// Each strain adds up to 3, so the length of the list is the sole thing that can be refused.
QByteArray Strains(int n)
{
    QByteArray text = "[";
    for (int i = 0; i < n; ++i)
        text += QByteArray(i ? ", " : "") + "{\"toxic\": 1, \"speed\": 1, \"vitality\": 1}";
    return text + "]";
}

} // namespace

// Every kind of fault a scenario file can have, each named with its file,
// its place and what is wrong.
class BadScenariosTest : public QObject {
    Q_OBJECT

private slots:
    void refusedWithFilePlaceAndWhat_data()
    {
        QTest::addColumn<QByteArray>("text");  // empty: no file at all
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("what");

        // The empty text makes the test write no file, so the message ends with the system's own
        // words for a missing one.
        QTest::newRow("unreadable file") << QByteArray() << "" << "cannot read the file: No such file or directory";
        QTest::newRow("malformed JSON") << QByteArray("{\n  \"ormic\": 1,\n  \"viruses\": [}\n")
                                        << "line 3, column 15" << "malformed JSON: syntax error";
        // One space rather than nothing, since an empty text means no file here. The parser
        // reaches the end just after it, at column 2.
        QTest::newRow("empty file") << QByteArray(" ") << "line 1, column 2" << "malformed JSON";
        // A valid scenario, then more: whatever follows the document is refused
        // where it begins, a NUL byte as much as a second document.
        const QByteArray valid = "{\"ormic\": 1, \"viruses\": [{\"toxic\": 1, \"speed\": 1, \"vitality\": 1}]}";
        // The rows below build their columns on this length: a byte straight after the document
        // stands at column 67, and after one space at column 68. Changing the text above means
        // changing those columns too.
        QCOMPARE(valid.size(), 66);
        QTest::newRow("a second document") << valid + " {}" << "line 1, column 68" << "expected end of input";
        // The length is passed explicitly because QByteArray would otherwise stop at the first NUL
        // and the row would test the valid document alone.
        QTest::newRow("a NUL byte, then more") << valid + QByteArray("\0{\"this is\":\"ignored\"", 22)
                                               << "line 1, column 67"
                                               << "malformed JSON: a NUL byte after the document; expected end of input";
        QTest::newRow("a NUL byte on a line of its own") << valid + QByteArray("\n\n  \0", 5) << "line 3, column 3"
                                                         << "a NUL byte after the document";
        QTest::newRow("a NUL byte inside the document") << QByteArray("{\"ormic\": 1,\n\0}", 15) << "line 2, column 1"
                                                        << "malformed JSON: syntax error";
        QTest::newRow("a number beyond a double")
            << QByteArray("{\"ormic\": 1,\n \"viruses\": [{\"toxic\": 1e400, \"speed\": 1, \"vitality\": 1}]}")
            << "line 2, column 28" << "malformed JSON: number overflow parsing '1e400'";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "" << "the file must hold a JSON object, not an array";
        QTest::newRow("no version") << QByteArray("{\"viruses\": []}") << "" << "the key \"ormic\" (the format version) is missing";
        // The key "virus" is unknown too, but the version must be reported first: a later format
        // may well have keys this one lacks.
        QTest::newRow("later version") << QByteArray("{\"ormic\": 2, \"virus\": 1}") << "ormic"
                                       << "format version 2 is later than this program reads (1)";
        QTest::newRow("version 0") << QByteArray("{\"ormic\": 0}") << "ormic" << "0 is out of range";
        QTest::newRow("version as text") << QByteArray("{\"ormic\": \"1\"}") << "ormic" << "not a string";
        // The place is the unknown key itself, so a misspelt key can be found in the text.
        QTest::newRow("unknown key") << With(TwoStrains).replace("\"cells\"", "\"cell\"") << "cell" << "unknown key";
        QTest::newRow("unknown key of a strain")
            << With("[{\"toxic\": 1, \"speed\": 1, \"vitality\": 1, \"colour\": \"Red\"}]") << "viruses[0].colour"
            << "unknown key";
        QTest::newRow("unknown key of a cell entry") << With(TwoStrains, "[{\"virus\": 1, \"x\": 1, \"y\": 1, \"side\": 2}]")
                                                     << "cells[0].side" << "unknown key";
        // A key with a space or a line feed would garble a dotted place, so it is shown in
        // brackets and quotes with its escapes kept. The line feed in the key comes back as a
        // backslash and an n.
        QTest::newRow("odd key quoted") << QByteArray("{\"ormic\": 1, \"a b\\n\": 1}") << "[\"a b\\n\"]" << "unknown key";
        // Many JSON parsers keep one of two equal keys without a word; here the second is a fault,
        // even where both values would be valid.
        QTest::newRow("key twice") << With("[{\"toxic\": 1, \"speed\": 1, \"speed\": 2, \"vitality\": 1}]")
                                   << "viruses[0].speed" << "the key appears more than once";
        QTest::newRow("key twice further in") << With(TwoStrains, "[{\"virus\": 1, \"x\": 1, \"y\": 1}, "
                                                                  "{\"virus\": 1, \"x\": 1, \"y\": 1, \"x\": 2}]")
                                              << "cells[1].x" << "the key appears more than once";
        // A missing key has no place of its own, so the place is that of the object lacking it:
        // empty for the whole document, viruses[0] for a strain.
        QTest::newRow("no strains key") << QByteArray("{\"ormic\": 1}") << "" << "the key \"viruses\" is missing";
        QTest::newRow("strains not a list") << With("{}") << "viruses" << "must be an array, not an object";
        QTest::newRow("strain not an object") << With("[3]") << "viruses[0]" << "must be an object, not 3";
        QTest::newRow("missing parameter") << With("[{\"toxic\": 1, \"speed\": 1}]") << "viruses[0]"
                                           << "the key \"vitality\" is missing";
        QTest::newRow("parameter as text") << With("[{\"toxic\": \"40\", \"speed\": 1, \"vitality\": 1}]")
                                           << "viruses[0].toxic" << "must be a whole number from 0 to 100, not a string";
        QTest::newRow("parameter with a fraction") << With("[{\"toxic\": 1, \"speed\": 30.5, \"vitality\": 1}]")
                                                   << "viruses[0].speed" << "not 30.5";
        QTest::newRow("parameter above 100") << With("[{\"toxic\": 1, \"speed\": 1, \"vitality\": 101}]")
                                             << "viruses[0].vitality" << "101 is out of range";
        QTest::newRow("parameter below 0") << With("[{\"toxic\": -1, \"speed\": 1, \"vitality\": 1}]")
                                           << "viruses[0].toxic" << "-1 is out of range";
        // This is the largest unsigned 64-bit number. Read as a signed one it would become -1, so
        // the message must show the number as it was written.
        QTest::newRow("parameter beyond 64 bits") << With("[{\"toxic\": 18446744073709551615, \"speed\": 1, \"vitality\": 1}]")
                                                  << "viruses[0].toxic" << "18446744073709551615 is out of range";
        // The first strain adds up to 3 and is fine; the second gives 40 + 40 + 21 = 101, with
        // each parameter in range by itself. The place is therefore the strain, not one of its
        // keys.
        QTest::newRow("sum above 100") << With("[{\"toxic\": 1, \"speed\": 1, \"vitality\": 1}, "
                                               "{\"toxic\": 40, \"speed\": 40, \"vitality\": 21}]")
                                       << "viruses[1]" << "toxic + speed + vitality is 101, more than 100";
        QTest::newRow("colour unknown") << With("[{\"toxic\": 1, \"speed\": 1, \"vitality\": 1, \"color\": \"White\"}]")
                                        << "viruses[0].color" << "unknown colour \"White\": must be one of Maroon, Green";
        QTest::newRow("colour as number") << With("[{\"toxic\": 1, \"speed\": 1, \"vitality\": 1, \"color\": 255}]")
                                          << "viruses[0].color" << "must be a colour name, not 255";
        QTest::newRow("no strain") << With("[]") << "viruses" << "there must be at least one strain";
        QTest::newRow("more than 100 strains") << With(Strains(101)) << "viruses" << "101 strains: at most 100";
        QTest::newRow("virus that does not exist") << With(TwoStrains, "[{\"virus\": 3, \"random\": 4}]")
                                                   << "cells[0].virus" << "virus 3 does not exist: the strains are numbered 1 to 2";
        // In a cell entry 0 is no strain, whereas in the field it marks an empty cell.
        QTest::newRow("virus 0") << With(TwoStrains, "[{\"virus\": 0, \"x\": 1, \"y\": 1}]") << "cells[0].virus"
                                 << "virus 0 does not exist";
        QTest::newRow("field virus that does not exist")
            << QByteArray("{\"ormic\": 1, \"viruses\": " + TwoStrains + ", \"field\": " + Field(50, 50, "3") + "}")
            << "field[0][0]" << "virus 3 does not exist";
        QTest::newRow("field short of rows")
            << QByteArray("{\"ormic\": 1, \"viruses\": " + TwoStrains + ", \"field\": " + Field(49, 50, "1") + "}")
            << "field" << "must have 50 rows, not 49";
        // Every row has 51 numbers, and the first of them is the one reported.
        QTest::newRow("field row too long")
            << QByteArray("{\"ormic\": 1, \"viruses\": " + TwoStrains + ", \"field\": " + Field(50, 51, "1") + "}")
            << "field[0]" << "must have 50 numbers, not 51";
        QTest::newRow("column outside the field") << With(TwoStrains, "[{\"virus\": 1, \"x\": 51, \"y\": 1}]")
                                                  << "cells[0].x" << "51 is out of range: must be a whole number from 1 to 50";
        QTest::newRow("row outside the field") << With(TwoStrains, "[{\"virus\": 1, \"x\": 1, \"y\": 0}]")
                                               << "cells[0].y" << "0 is out of range";
        // A square may reach past the field, so its limit is 256 and not 50; 257 is the first size
        // refused.
        QTest::newRow("square too large") << With(TwoStrains, "[{\"virus\": 1, \"x\": 1, \"y\": 1, \"size\": 257}]")
                                          << "cells[0].size" << "must be a whole number from 1 to 256";
        QTest::newRow("no cells asked for") << With(TwoStrains, "[{\"virus\": 1, \"random\": 0}]")
                                            << "cells[0].random" << "0 is out of range";
        // The field has 50 * 50 = 2500 cells, so 2501 can be refused without looking at what is on
        // it.
        QTest::newRow("more random cells than the field") << With(TwoStrains, "[{\"virus\": 1, \"random\": 2501}]")
                                                          << "cells[0].random" << "from 1 to 2500";
        // The row also lacks "y", but the clash of the two kinds of entry is reported instead of
        // the missing key.
        QTest::newRow("square and random at once") << With(TwoStrains, "[{\"virus\": 1, \"random\": 2, \"x\": 3}]")
                                                   << "cells[0]" << "\"random\" and \"x\" do not go together";
        QTest::newRow("neither square nor random") << With(TwoStrains, "[{\"virus\": 1}]") << "cells[0]"
                                                   << "needs \"x\" and \"y\", or \"random\"";
        QTest::newRow("column without row") << With(TwoStrains, "[{\"virus\": 1, \"x\": 4}]") << "cells[0]"
                                            << "the key \"y\" is missing";
    }
    void refusedWithFilePlaceAndWhat()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, place);
        QFETCH(QString, what);
        QTemporaryDir dir;
        // The path goes into the expected line below, so it is kept as one string for writing,
        // reading and comparing.
        const std::string file = dir.filePath(QStringLiteral("bad.json")).toStdString();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before ReadScenario opens the file. Binary mode and toStdString keep line feeds and NUL
        // bytes as they are, on which the expected columns depend.
        if (!text.isEmpty())
            std::ofstream(file, std::ios::binary) << text.toStdString();
        // QFAIL returns from the test, so a scenario that is wrongly accepted ends here with a
        // failure.
        try {
            ReadScenario(file);
            QFAIL("the scenario was accepted");
        } catch (const ScenarioError &e) {
            QCOMPARE(QString::fromStdString(e.File()), QString::fromStdString(file));
            QCOMPARE(QString::fromStdString(e.Place()), place);
            // The place is compared whole but the message only in part, so rows can name just the
            // words that matter to them.
            QVERIFY2(QString::fromStdString(e.What()).contains(what), e.what());
            // what() joins file, place and What() with colons, as in "bad.json: viruses[0].speed:
            // ...". With an empty place its separator goes too, leaving "bad.json: ...".
            const std::string line = file + (place.isEmpty() ? "" : ": " + place.toStdString()) + ": " + e.What();
            QCOMPARE(std::string(e.what()), line);
        }
    }

    // A directory does exist, so a check for existence alone would let it through; the message
    // must say what it really is.
    void aDirectoryIsNoFile()
    {
        QTemporaryDir dir;
        try {
            ReadScenario(dir.path().toStdString());
            QFAIL("a directory was read");
        } catch (const ScenarioError &e) {
            QCOMPARE(e.Place(), std::string());
            QCOMPARE(e.What(), std::string("cannot read the file: it is a directory"));
        }
    }
};

QTEST_APPLESS_MAIN(BadScenariosTest)
#include "test_badscenarios.moc"
