// SPDX-License-Identifier: LGPL-2.1-or-later
// The matcher's building blocks: the bounded edit distance against a plain
// reference, and the keys that even out spelling.
#include "matchkey_p.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace Velmora;

namespace
{

// Optimal string alignment distance, the whole table, no bound.
int referenceDistance(const QString &a, const QString &b)
{
    // Entry [i][j] is the distance between the first i characters of a and the first j of b; the
    // extra row and column stand for empty prefixes.
    std::vector<std::vector<int>> t(std::size_t(a.size() + 1), std::vector<int>(std::size_t(b.size() + 1)));
    // Turning i characters into nothing takes i deletions, and the first row below takes j
    // insertions in the same way.
    for (qsizetype i = 0; i <= a.size(); ++i)
        t[i][0] = int(i);
    for (qsizetype j = 0; j <= b.size(); ++j)
        t[0][j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // The cheapest of a deletion, an insertion, and a substitution that costs nothing when
            // the characters agree.
            t[i][j] = std::min({t[i - 1][j] + 1, t[i][j - 1] + 1, t[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Two neighbours that changed places count as one edit. For "re" against "er" the step
            // above gives 2, while [0][0] + 1 gives 1. Both indexes must be past 1, or the lookup
            // two back would leave the table.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                t[i][j] = std::min(t[i][j], t[i - 2][j - 2] + 1);
        }
    }
    return t[std::size_t(a.size())][std::size_t(b.size())];
}

} // namespace

class TestMatchKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void distance_data();
    void distance();
    void distanceAgreesWithReference();
    void key_data();
    void key();
    void asciiBetweenLetters();
};

void TestMatchKey::distance_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("expected");

    QTest::newRow("equal") << QStringLiteral("meter") << QStringLiteral("meter") << 2 << 0;
    // The last two letters change places, which costs 1; as two substitutions it would cost 2.
    QTest::newRow("swap") << QStringLiteral("kilometre") << QStringLiteral("kilometer") << 2 << 1;
    QTest::newRow("deletion") << QStringLiteral("kilomter") << QStringLiteral("kilometer") << 2 << 1;
    // Adding the missing "i" and the missing "e" makes 2 edits, exactly the bound, so the true
    // distance is still returned.
    QTest::newRow("two edits") << QStringLiteral("klometr") << QStringLiteral("kilometer") << 2 << 2;
    // A distance past the bound comes back as bound + 1, here 3, however large it really is.
    QTest::newRow("past the bound") << QStringLiteral("kilogram") << QStringLiteral("kilometer") << 2 << 3;
    // The lengths 2 and 9 differ by 7, so at least 7 edits are needed; with a bound of 3 the
    // answer is 4.
    QTest::newRow("lengths too far apart") << QStringLiteral("km") << QStringLiteral("kilometer") << 3 << 4;
    QTest::newRow("empty") << QString() << QStringLiteral("ab") << 2 << 2;
}

void TestMatchKey::distance()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, bound);
    QFETCH(int, expected);
    QCOMPARE(boundedDistance(a, b, bound), expected);
    // The distance must not depend on the order of the arguments, even when their lengths differ.
    QCOMPARE(boundedDistance(b, a, bound), expected);
}

void TestMatchKey::distanceAgreesWithReference()
{
    // Small alphabet, so that swaps and repeats are frequent.
    QRandomGenerator random(20261222);
    const auto word = [&random] {
        QString w;
        // Lengths run from 0 to 11, so empty words take part as well.
        const int length = int(random.bounded(12));
        for (int i = 0; i < length; ++i)
            w.append(QLatin1Char(char('a' + random.bounded(4))));
        return w;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString a = word();
        const QString b = word();
        const int bound = int(random.bounded(4));
        // The reference knows no bound, so its result is capped to match: a distance of 6 with
        // bound 2 becomes 3, while a distance of 1 stays 1.
        const int expected = std::min(referenceDistance(a, b), bound + 1);
        const int actual = boundedDistance(a, b, bound);
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("\"%1\" \"%2\" bound %3: %4, expected %5")
                                 .arg(a, b)
                                 .arg(bound)
                                 .arg(actual)
                                 .arg(expected)));
    }
}

// The case key evens out signs and spelling but keeps capitals; the fold key is the same text in
// lower case. Rows where the two differ show which step changed what.
void TestMatchKey::key_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caseKey");
    QTest::addColumn<QString>("foldKey");

    QTest::newRow("plain") << QStringLiteral("km") << QStringLiteral("km") << QStringLiteral("km");
    QTest::newRow("capitals") << QStringLiteral("KM") << QStringLiteral("KM") << QStringLiteral("km");
    QTest::newRow("degree sign") << QStringLiteral("°C") << QStringLiteral("degC") << QStringLiteral("degc");
    QTest::newRow("blanks and dots") << QStringLiteral("sq. m") << QStringLiteral("sqm") << QStringLiteral("sqm");
    QTest::newRow("superscript, micro") << QStringLiteral("µm²") << QStringLiteral("um2") << QStringLiteral("um2");
    QTest::newRow("caret") << QStringLiteral("m^2") << QStringLiteral("m2") << QStringLiteral("m2");
    QTest::newRow("underscore and tab") << QStringLiteral("Sq_f\tt") << QStringLiteral("Sqft")
                                        << QStringLiteral("sqft");
    QTest::newRow("kept signs") << QStringLiteral("m/s*A@`~?") << QStringLiteral("m/s*A@`~?")
                                << QStringLiteral("m/s*a@`~?");
    QTest::newRow("ring above") << QStringLiteral("Ångström") << QStringLiteral("Angstrom")
                                << QStringLiteral("angstrom");
    QTest::newRow("slashed o") << QStringLiteral("Rømer") << QStringLiteral("Romer") << QStringLiteral("romer");
    QTest::newRow("ohm sign") << QStringLiteral("k\u2126") << QStringLiteral("kohm") << QStringLiteral("kohm");
    QTest::newRow("dot operator") << QStringLiteral("kW⋅h") << QStringLiteral("kWh") << QStringLiteral("kwh");
    QTest::newRow("prime") << QStringLiteral("′") << QStringLiteral("'") << QStringLiteral("'");
    // Folding also reaches letters outside ASCII: the capital delta becomes the small one.
    QTest::newRow("Greek capital") << QStringLiteral("\u0394T") << QStringLiteral("\u0394T")
                                   << QStringLiteral("\u03B4t");
    // This character takes two UTF-16 units, and both must come through unchanged and in order.
    QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U0001D426s") << QString::fromUcs4(U"\U0001D426s")
                                     << QString::fromUcs4(U"\U0001D426s");
    // One character over the limit gives empty keys. The next row has exactly the limit and must
    // still get its full key.
    QTest::newRow("too long") << QStringLiteral("m").repeated(int(maximumMatchLength) + 1) << QString()
                              << QString();
    // A sign that stands for six letters, as often as a text may hold it:
    // a key longer than any buffer for one.
    const QString kilometre = QString(QChar(0x3316)).repeated(int(maximumMatchLength));
    // The six letters that the sign is spelled out as, so the key is six times as long as its
    // text.
    const QString kana = QStringLiteral("\u30AD\u30ED\u30E1\u30FC\u30C8\u30EB").repeated(int(maximumMatchLength));
    QTest::newRow("key longer than its text") << kilometre << kana << kana;
    // The two letters plus the limit less two signs fill the text exactly to the limit. The key
    // then has 2 + 6 * (limit - 2) characters, and its plain letters come before the part that
    // grows.
    QTest::newRow("letters before it") << QStringLiteral("Km") + kilometre.left(int(maximumMatchLength) - 2)
                                       << QStringLiteral("Km") + kana.left(6 * (int(maximumMatchLength) - 2))
                                       << QStringLiteral("km") + kana.left(6 * (int(maximumMatchLength) - 2));
}

void TestMatchKey::key()
{
    QFETCH(QString, text);
    QFETCH(QString, caseKey);
    QFETCH(QString, foldKey);
    QCOMPARE(matchKey(text, false), caseKey);
    QCOMPARE(matchKey(text, true), foldKey);
    // The index folds the case key instead of keying the text twice.
    KeyBuffer buffer;
    QCOMPARE(foldedKey(caseKey, buffer).toString(), foldKey);
    // And gives a name its fold key in one step, the name itself where equal.
    KeyBuffer caseBuffer;
    KeyBuffer foldBuffer;
    bool isText = false;
    const QStringView nameKey = nameFoldKey(text, caseBuffer, foldBuffer, isText);
    QCOMPARE(nameKey.toString(), foldKey);
    // The flag must be set exactly when the name is already its own fold key: true for "km", false
    // for "KM".
    QCOMPARE(isText, foldKey == text);
    // Equal text is not enough here: the view must point at the name's own characters instead of a
    // copy. Such a view is valid only as long as the name is.
    if (isText)
        QVERIFY(nameKey.data() == text.constData());
}

void TestMatchKey::asciiBetweenLetters()
{
    // Every printable ASCII character and the tab: only blanks, dots,
    // hyphens, underscores and carets leave a key.
    const QString dropped = QStringLiteral(" \t.-_^");
    for (char16_t c = u'\t'; c < 0x7F; ++c) {
        // Skips the control characters between the tab and the blank.
        if (c > u'\t' && c < u' ')
            continue;
        const QString text = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        // With a hyphen, "a-b" must become "ab"; with a slash, "a/b" must stay as it is.
        const QString expected = dropped.contains(QChar(c)) ? QStringLiteral("ab") : text;
        QVERIFY2(matchKey(text, false) == expected,
                 qPrintable(QStringLiteral("U+%1").arg(int(c), 4, 16, QLatin1Char('0'))));
        // A name's fold key in one step, before a capital too.
        const QString name = text + QStringLiteral("C");
        KeyBuffer buffer;
        KeyBuffer caseBuffer;
        KeyBuffer foldBuffer;
        // Starts as true, so the check for false below passes only if the call writes the flag.
        bool isText = true;
        // The temporary key exists until the end of this statement, so the text has to be taken
        // out within it.
        const QString folded = foldedKey(matchKey(name, false), buffer).toString();
        QCOMPARE(nameFoldKey(name, caseBuffer, foldBuffer, isText).toString(), folded);
        QVERIFY(!isText);
        // Folding a fold key changes nothing, and the flag must now say so.
        QCOMPARE(nameFoldKey(folded, caseBuffer, foldBuffer, isText).toString(), folded);
        QVERIFY(isText);
        // Past a first run of four lower-case letters, and within a second.
        for (const QString &longer :
             {QStringLiteral("kilo") + name, QStringLiteral("kilom") + name + QStringLiteral("etre")}) {
            QCOMPARE(nameFoldKey(longer, caseBuffer, foldBuffer, isText).toString(),
                     foldedKey(matchKey(longer, false), buffer).toString());
            QVERIFY(!isText);
        }
        // There is no capital here, so the flag depends on the middle character alone:
        // "kilom-etres" loses its hyphen and is not its own key, while "kilomxetres" is. Capitals
        // in the middle are lowered first for the same reason.
        const QString lower = QStringLiteral("kilom") + QString(QChar(c)).toLower() + QStringLiteral("etres");
        const QString lowerKey = foldedKey(matchKey(lower, false), buffer).toString();
        QCOMPARE(nameFoldKey(lower, caseBuffer, foldBuffer, isText).toString(), lowerKey);
        QCOMPARE(isText, lowerKey == lower);
    }
}

QTEST_GUILESS_MAIN(TestMatchKey)
#include "tst_matchkey.moc"
