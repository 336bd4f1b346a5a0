#include <QTest>

#include "model/random.h"

#include <array>
#include <stdexcept>

using namespace ormic;

class RandomTest : public QObject {
    Q_OBJECT

private slots:
    void sameSeedSameSequence()
    {
        RandomSource a(99), b(99), c(100);
        bool differs = false;
        for (int i = 0; i < 100; ++i) {
            const int x = a.Random(1000);
            QCOMPARE(b.Random(1000), x);
            differs |= c.Random(1000) != x;
        }
        QVERIFY(differs);
    }

    void valuesStayInRangeAndCoverIt()
    {
        RandomSource r(3);
        QCOMPARE(r.Random(0), 0);
        QCOMPARE(r.Random(1), 0);
        std::array<int, 7> seen{};
        for (int i = 0; i < 70000; ++i) {
            const int x = r.Random(7);
            QVERIFY(x >= 0 && x < 7);
            ++seen[x];
        }
        for (int count : seen)  // 10000 expected each; 5 standard deviations is about 460
            QVERIFY2(count > 9500 && count < 10500, qPrintable(QString::number(count)));
    }

    void scriptComesFirstThenTheGenerator()
    {
        RandomSource r(1);
        r.Script({4, 0, 9});
        QCOMPARE(r.ScriptedLeft(), std::size_t{3});
        QCOMPARE(r.Random(5), 4);
        QCOMPARE(r.Random(1), 0);
        QCOMPARE(r.Random(10), 9);
        QCOMPARE(r.ScriptedLeft(), std::size_t{0});
        const int next = r.Random(100);
        QVERIFY(next >= 0 && next < 100);
    }

    void scriptedValueOutOfRangeIsAnError()
    {
        RandomSource r(1);
        r.Script({5});
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.Random(5));
    }

    void recorderSeesEveryDraw()
    {
        RandomSource r(1);
        std::vector<int> ns;
        r.Record(&ns);
        r.Random(8);
        r.Script({2});
        r.Random(3);
        r.Record(nullptr);
        r.Random(4);
        QCOMPARE(ns, (std::vector<int>{8, 3}));
    }
};

QTEST_APPLESS_MAIN(RandomTest)
#include "test_random.moc"
