// SPDX-License-Identifier: LGPL-2.1-or-later
// The packed codes that order names for completion: their integer order
// must be the texts' own, and the bucketed sort must give std::sort's order.
#include "packedsort_p.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace Velmora;

class TestPackedSort : public QObject
{
    Q_OBJECT

private slots:
    void codesOrderAsTexts_data();
    void codesOrderAsTexts();
    void sortAgreesWithStdSort();
};

void TestPackedSort::codesOrderAsTexts_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("shorter first") << QStringLiteral("kilo") << QStringLiteral("kilogram");
    QTest::newRow("ninth unit decides") << QStringLiteral("kilometre") << QStringLiteral("kilometrf");
    QTest::newRow("latin-1 after ascii") << QStringLiteral("kz") << QStringLiteral("k\u00e9");
    QTest::newRow("0xFE below escape") << QStringLiteral("a\u00fe") << QStringLiteral("a\u00ff");
    QTest::newRow("escape below wide") << QStringLiteral("a\u00ffz") << QStringLiteral("a\u0100");
    QTest::newRow("wide high byte") << QStringLiteral("\u01ff") << QStringLiteral("\u0200");
    QTest::newRow("wide low byte") << QStringLiteral("m\u0394") << QStringLiteral("m\u0395");
    QTest::newRow("wide then ascii") << QStringLiteral("\u00b5m") << QStringLiteral("\u00b5n");
    QTest::newRow("empty first") << QString() << QStringLiteral("a");
}

void TestPackedSort::codesOrderAsTexts()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QVERIFY(a.compare(b) < 0);
    // Codes may tie past their eight bytes, never disagree.
    QVERIFY2(orderCode(a) <= orderCode(b),
             qPrintable(QString::number(orderCode(a), 16) + QLatin1String(" > ") + QString::number(orderCode(b), 16)));
    QCOMPARE(orderCode(a), orderCode(a));
}

void TestPackedSort::sortAgreesWithStdSort()
{
    // Names that share long beginnings, with a few units beyond Latin-1,
    // many more than the size below which the sort leaves buckets alone.
    QRandomGenerator random(20261225);
    const char16_t units[] = {u'a', u'k', u'l', u'm', u'o', u'\u00b5', u'\u00e9', u'\u00ff', u'\u0100', u'\u2032'};
    std::vector<QString> texts;
    for (int i = 0; i < 3000; ++i) {
        QString text = i % 3 == 0 ? QStringLiteral("kilo") : QString();
        const int length = int(random.bounded(1, 12));
        for (int k = 0; k < length; ++k)
            text.append(QChar(units[random.bounded(int(std::size(units)))]));
        texts.push_back(text);
    }
    std::vector<PackedItem> items;
    for (std::size_t i = 0; i < texts.size(); ++i)
        items.emplace_back(orderCode(texts[i]), int(i));
    const auto less = [&texts](const PackedItem &x, const PackedItem &y) {
        if (x.first != y.first)
            return x.first < y.first;
        const int byText = texts[std::size_t(x.second)].compare(texts[std::size_t(y.second)]);
        return byText != 0 ? byText < 0 : x.second < y.second;
    };
    std::vector<PackedItem> expected = items;
    std::sort(expected.begin(), expected.end(), less);
    std::vector<PackedItem> scratch;
    sortByOrderCode(items, scratch, less);
    QVERIFY(items == expected);
    // And the order is the texts' own.
    for (std::size_t i = 1; i < items.size(); ++i)
        QVERIFY(texts[std::size_t(items[i - 1].second)].compare(texts[std::size_t(items[i].second)]) <= 0);
}

QTEST_APPLESS_MAIN(TestPackedSort)
#include "tst_packedsort.moc"
