// SPDX-License-Identifier: LGPL-2.1-or-later
// The fold keys the compiler makes of the unit tables' names: the same
// length, the same "key is the name" and the same hash as nameFoldKey()
// gives at run time, for every prepared name it folds; the names it leaves
// to the run time are the ones it cannot fold.
#include <QTest>

#include <algorithm>
#include <array>
#include <iterator>

#include "categories_p.h"
#include "categorybuilder_p.h"
#include "matchkey_p.h"
#include "stringindex_p.h"
#include "unitcategory_p.h"
#include "utf16words_p.h"

using namespace Velmora;

// Compares name keys computed in constant expressions with those that nameFoldKey() builds while
// the test runs. Hand-picked samples and the ASCII characters are prepared in this test, whereas
// the table test reads the keys stored with each unit category. Both paths end in differenceFor(),
// which returns an empty string for agreement and otherwise describes the first mismatch.
// PreparedKey is declared a metatype so that the sample rows can carry it.
Q_DECLARE_METATYPE(Velmora::PreparedKey)

class TestPreparedKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void samples_data();
    void samples();
    void tables_data();
    void tables();
};

namespace
{

struct Sample {
    // Serves as the row's name in the test output; the string to be folded is the next field.
    const char *name;
    const char16_t *text;
    // Counts UTF-16 code units without the terminator. It is passed on unchecked, so it has to be
    // kept in step with the literal: u"µm" is 2.
    std::size_t length;
};
constexpr Sample sampleTexts[] = {
    {"lower case", u"metre", 5},
    {"capitals", u"Kelvin", 6},
    {"all dropped", u" .-_^\t", 6},
    {"every dropped kind", u"a b.c-d_e^f\tg", 13},
    {"digits and signs", u"m/s2 (x)'\"", 10},
    {"four-unit steps", u"abcdEFGHijkl", 12},
    {"control character", u"a\u0001b", 3},
    {"past ASCII", u"µm", 2},
    {"ASCII then past it", u"degree °C", 9},
    {"no-break space", u"a\u00a0b", 3},
    {"longest", u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl", 64},
    {"too long", u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklm", 65},
};

// N is deduced from the array, so a sample added to the table gets its key without a count to
// update.
template<std::size_t N>
constexpr std::array<PreparedKey, N> prepareAll(const Sample (&texts)[N])
{
    std::array<PreparedKey, N> prepared{};
    for (std::size_t i = 0; i < N; ++i)
        prepared[i] = NamePreparation::prepareKey(texts[i].text, texts[i].length);
    return prepared;
}
// constexpr forces the keys to be computed during compilation. As an ordinary variable they could
// be made at run time, and the test would no longer prove what it is for.
constexpr auto compiledSamples = prepareAll(sampleTexts);

// Every ASCII character as a name of its own, and between two letters.
struct AsciiNames {
    // These arrays have no terminating null, so every use has to pass the length, 1 or 3.
    char16_t alone[128][1];
    char16_t between[128][3];
    PreparedKey aloneKeys[128];
    PreparedKey betweenKeys[128];
};
constexpr AsciiNames prepareAscii()
{
    AsciiNames names{};
    for (std::size_t c = 0; c < 128; ++c) {
        names.alone[c][0] = char16_t(c);
        // The small x and the capital Y around the character show that folding carries on
        // correctly after it, whether it is kept or dropped.
        names.between[c][0] = u'x';
        names.between[c][1] = char16_t(c);
        names.between[c][2] = u'Y';
        names.aloneKeys[c] = NamePreparation::prepareKey(names.alone[c], 1);
        names.betweenKeys[c] = NamePreparation::prepareKey(names.between[c], 3);
    }
    return names;
}
constexpr AsciiNames compiledAscii = prepareAscii();

// The test's own statement of which names have to be folded: pure ASCII and no longer than
// maximumMatchLength. An empty name qualifies, since all_of is true for an empty range.
bool isFoldedByCompiler(QStringView name)
{
    if (name.size() > maximumMatchLength)
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Empty when the prepared key is what matching makes of @p name at run time.
QString differenceFor(QStringView name, const PreparedKey &prepared)
{
    // The key is returned as a view, so both buffers have to outlive its last use below.
    KeyBuffer caseBuffer;
    KeyBuffer foldBuffer;
    bool isText = false;
    const QStringView key = nameFoldKey(name, caseBuffer, foldBuffer, isText);
    const quint32 word = prepared.word;
    const bool folded = word & PreparedKey::folded;
    // Fails in both directions: a name folded against the rule, and one left out although it could
    // be folded.
    if (folded != isFoldedByCompiler(name))
        return QStringLiteral("'%1': folded by the compiler %2").arg(name).arg(folded);
    if (!folded) {
        // An unfolded key has to be zero throughout, so that no half-made hash, mask or prefix is
        // left in it.
        const bool zero = word == 0 && prepared.hash == 0 && prepared.maskLow == 0 && prepared.maskHigh == 0
            && prepared.prefixLow == 0 && prepared.prefixHigh == 0;
        return zero ? QString() : QStringLiteral("'%1': left to the run time, not zero").arg(name);
    }
    if (qsizetype(word & PreparedKey::lengthMask) != key.size())
        return QStringLiteral("'%1': length %2, at run time %3")
            .arg(name)
            .arg(word & PreparedKey::lengthMask)
            .arg(key.size());
    if (bool(word & PreparedKey::isName) != isText)
        return QStringLiteral("'%1': is the name %2, at run time %3")
            .arg(name)
            .arg(bool(word & PreparedKey::isName))
            .arg(isText);
    // With the flags and the length already compared, any other bit that is set in the word is an
    // error.
    if (word & ~(PreparedKey::folded | PreparedKey::isName | PreparedKey::lengthMask))
        return QStringLiteral("'%1': stray bits %2").arg(name).arg(word, 0, 16);
    if (prepared.hash != StringIndex::hashOf(key))
        return QStringLiteral("'%1': hash %2, of the run-time key '%3' %4")
            .arg(name)
            .arg(prepared.hash)
            .arg(key)
            .arg(StringIndex::hashOf(key));
    // One bit per code unit, modulo 64: "a" is 97 and sets bit 33, which is bit 1 of maskHigh. The
    // mask is rebuilt from the run-time key, so dropped characters must leave no bit. The 1 is
    // widened first because a shift by 33 would not fit an int.
    quint64 mask = 0;
    for (const QChar c : key)
        mask |= quint64(1) << (c.unicode() % 64);
    const quint64 preparedMask = quint64(prepared.maskLow) | quint64(prepared.maskHigh) << 32;
    if (preparedMask != mask)
        return QStringLiteral("'%1': mask %2, of the run-time key %3")
            .arg(name)
            .arg(preparedMask, 0, 16)
            .arg(mask, 0, 16);
    // The low half holds the lower 32 bits. Swapped halves would show up here as a different
    // prefix.
    const quint64 preparedPrefix = quint64(prepared.prefixLow) | quint64(prepared.prefixHigh) << 32;
    if (preparedPrefix != Utf16Words::prefixOf(key))
        return QStringLiteral("'%1': prefix %2, of the run-time key %3")
            .arg(name)
            .arg(preparedPrefix, 0, 16)
            .arg(Utf16Words::prefixOf(key), 0, 16);
    return QString();
}

} // namespace

void TestPreparedKeys::samples_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<PreparedKey>("prepared");
    for (std::size_t i = 0; i < std::size(sampleTexts); ++i) {
        QTest::newRow(sampleTexts[i].name)
            << QString::fromUtf16(sampleTexts[i].text, qsizetype(sampleTexts[i].length)) << compiledSamples[i];
    }
    for (std::size_t c = 0; c < 128; ++c) {
        // The character is shown by its number, since control characters would be unreadable in a
        // row's name. The explicit size below also keeps U+0000 as a character and not as the end
        // of the text.
        QTest::addRow("U+%04zX alone", c)
            << QString::fromUtf16(compiledAscii.alone[c], 1) << compiledAscii.aloneKeys[c];
        QTest::addRow("U+%04zX between letters", c)
            << QString::fromUtf16(compiledAscii.between[c], 3) << compiledAscii.betweenKeys[c];
    }
}

void TestPreparedKeys::samples()
{
    QFETCH(QString, name);
    QFETCH(PreparedKey, prepared);
    const QString difference = differenceFor(name, prepared);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPreparedKeys::tables_data()
{
    // Rows carry only the index; the category itself is built in the test, so a failure while
    // building it belongs to its own row.
    QTest::addColumn<int>("index");
    const int count = int(std::size(categoryDefinitions));
    for (int i = 0; i < count; ++i)
        QTest::addRow("%d", i) << i;
}

void TestPreparedKeys::tables()
{
    QFETCH(int, index);
    // No catalogue is in force: a table's names are its prepared ones when
    // the category keeps their hashes, and the keys follow the hashes.
    const UnitCategory category = categoryDefinitions[index]();
    const UnitCategoryPrivate *d = UnitCategoryPrivate::get(category);
    QVERIFY(d);
    // Without stored hashes there are no stored keys to compare, so the row is skipped and not
    // failed.
    if (!d->m_nameHashes)
        QSKIP("the names of this table are split at run time");
    const UnitsByName &byName = d->m_unitsByName;
    const UnitsByName::AddedNames &added = byName.addedNames();
    const std::size_t count = added.size();
    QVERIFY(count > 0);
    std::size_t folded = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The keys are found from the hash pointer and the number of names, so count has to be
        // that of the whole table.
        const quint32 *const words = preparedKeyOf(d->m_nameHashes, count, i);
        // The six words are taken in the order in which PreparedKey declares its fields;
        // reordering them there would mix up hash, mask and prefix here.
        const PreparedKey prepared{words[0], words[1], words[2], words[3], words[4], words[5]};
        const QString difference = differenceFor(byName.nameOf(added[i]), prepared);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("%1, name %2: %3").arg(category.name()).arg(i).arg(difference)));
        folded += (prepared.word & PreparedKey::folded) != 0;
    }
    // differenceFor() accepts an all-zero key for a name that cannot be folded. At least one
    // folded name is required, so that a table cannot pass on such keys alone.
    QVERIFY(folded > 0);
}

QTEST_GUILESS_MAIN(TestPreparedKeys)
#include "tst_preparedkeys.moc"
