// SPDX-License-Identifier: LGPL-2.1-or-later
// The amount formats of a unit table carry the lengths the compiler measured:
// each unit's formats are the messages that measuring the texts at run time
// gives, for rows with the common contexts and with contexts of their own.
// A category's name and description share one block, each as
// QString::fromUtf8 decodes it alone.
#include <QTest>

#include "categorybuilder_p.h"
#include "translatabletext_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <cstring>
#include <iterator>

using namespace Velmora;

namespace
{

// Used by testCategory, by both UnitContexts below and by the fallback in formats(), so the symbol
// context is the same for each case and what varies is the real and integer format contexts.
constexpr char symbolContext[] = VELMORA_SYMBOL_CONTEXT("test format symbol");

const CategoryDescription testCategory{
    CategoryId(9002), nullptr,       "Test formats", nullptr, "Test formats", "%1 value, %2 unit symbol (test)",
    "%1 %2",          symbolContext,
};

// Used by row f4. The five strings differ from one another, so a builder that swapped the real and
// the integer format context would give a different identity and fail the comparison in formats().
const UnitContexts ownContexts{symbolContext, "own description", "own synonyms", "own real format",
                               "own integer format"};
// Used by row f5. These contexts are empty strings, not null pointers, and sameIdentity() tells
// the two apart.
const UnitContexts emptyContexts{symbolContext, "", "", "", ""};

// The expected texts of one row, as plain pointers without a stored length, so formats() has to
// measure them at run time. Entry i of cases belongs to entry i of testUnits and must repeat its
// texts exactly. A null pointer stands for a row without formats, which is a different case from
// "".
struct Case {
    const char *name;
    const char *realFormat;
    const char *singular;
    const char *plural;
};

// clang-format off
const UnitRow testUnits[] = {
    {UnitId(91000), VS("f0"), 1, DefaultUnit, VD("format 0"), VR("%1 metres"), VP("%1 metre", "%1 metres"), VN("f0"), nullptr},
    {UnitId(91001), VS("f1"), 2, PlainUnit, VD("format 1"), VR("%1 µm²"), VP("%1 Ångström", "%1 Ångströms"), VN("f1"), nullptr},
    {UnitId(91002), VS("f2"), 3, PlainUnit, VD("format 2"), VR(""), VP("", ""), VN("f2"), nullptr},
    {UnitId(91003), VS("f3"), 4, PlainUnit, VD("format 3"), nullptr, nullptr, nullptr, VN("f3"), nullptr},
    {UnitId(91004), VS("f4"), 5, PlainUnit, VD("format 4"), VR("%1 own"), VP("%1 own", "%1 owns"), VN("f4"), nullptr, &ownContexts},
    {UnitId(91005), VS("f5"), 6, PlainUnit, VD("format 5"), VR("%1 \xf0\x9d\x84\x9e"), VP("%1 x", "%1 xs"), VN("f5"), nullptr, &emptyContexts},
};
// clang-format on

constexpr Case cases[] = {
    {"common contexts", "%1 metres", "%1 metre", "%1 metres"},
    {"non-ASCII", "%1 µm²", "%1 Ångström", "%1 Ångströms"},
    {"empty texts", "", "", ""},
    {"no texts", nullptr, nullptr, nullptr},
    {"contexts of its own", "%1 own", "%1 own", "%1 owns"},
    {"empty contexts, beyond the BMP", "%1 \xf0\x9d\x84\x9e", "%1 x", "%1 xs"},
};
// formats() uses one index for both arrays, so a unit added without its case, or the reverse,
// stops the build here. The order of the entries is not checked.
static_assert(std::size(cases) == std::size(testUnits));

bool sameIdentity(const TranslatableText::Identity &a, const TranslatableText::Identity &b)
{
    // qstrcmp compares contents, so equal texts at different addresses match. It also accepts
    // null: two nulls are equal, while null and "" differ, which keeps the "no texts" case
    // distinct from "empty texts".
    return qstrcmp(a.domain, b.domain) == 0 && qstrcmp(a.context, b.context) == 0 && qstrcmp(a.text, b.text) == 0
        && qstrcmp(a.plural, b.plural) == 0 && a.isPlural == b.isPlural;
}

} // namespace

// Each test runs from a table. formats() builds the category from testUnits and compares one
// unit's messages with messages made from the matching Case. categoryTexts() keeps the units and
// varies the category's own name and description.
class TestRowFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formats_data();
    void formats();
    void categoryTexts_data();
    void categoryTexts();
};

void TestRowFormats::formats_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        QTest::addRow("%s", cases[i].name) << int(i);
}

void TestRowFormats::formats()
{
    QFETCH(int, row);
    const Case &c = cases[row];
    const UnitRow &source = testUnits[row];
    // The whole category is built again for each table row, then the unit is picked by its id and
    // not by its position.
    const UnitCategory category = buildCategory(testCategory, testUnits);
    // The Unit returned here is a temporary, gone after this statement, while the pointer is used
    // to the end of the test. Keep category in scope for as long as unit is read.
    const UnitPrivate *const unit = UnitPrivate::get(category.unit(source.id));
    QVERIFY(unit);

    // The row's texts as written, measured here.
    QCOMPARE(source.realFormat.length, quint32(c.realFormat ? std::strlen(c.realFormat) : 0));
    // Lengths are UTF-8 bytes, not characters: "%1 Ångström" has 11 characters but 13 bytes, as Å
    // and ö take two each. A null text counts as 0, the same as an empty one.
    QCOMPARE(source.singular.length, quint32(c.singular ? std::strlen(c.singular) : 0));
    // A row without a contexts pointer is expected to use the common contexts. Rows f4 and f5
    // bring their own.
    const UnitContexts contexts = source.contexts
        ? *source.contexts
        : UnitContexts{symbolContext, descriptionContext, synonymsContext, realFormatContext, integerFormatContext};
    const TranslatableText realFormat = makeContextText(translationDomain, contexts.realFormat, c.realFormat);
    const TranslatableText integerFormat = makePluralText(translationDomain, contexts.integerFormat, c.singular,
                                                          c.plural);

    // Compares domain, context, text, plural and the plural flag, so a wrong context shows even
    // where the rendered text would be the same.
    QVERIFY(sameIdentity(unit->m_realFormat.identity(), realFormat.identity()));
    QVERIFY(sameIdentity(unit->m_integerFormat.identity(), integerFormat.identity()));
    QCOMPARE(unit->m_realFormat.isEmpty(), realFormat.isEmpty());
    QCOMPARE(unit->m_integerFormat.isEmpty(), integerFormat.isEmpty());
    // The counts 0, 1 and 2 cover the singular and both sides of it. The real format is asked with
    // the same counts, although it has no plural.
    for (const unsigned long count : {0ul, 1ul, 2ul}) {
        QCOMPARE(QByteArray(unit->m_realFormat.pattern(count)), QByteArray(realFormat.pattern(count)));
        QCOMPARE(QByteArray(unit->m_integerFormat.pattern(count)), QByteArray(integerFormat.pattern(count)));
    }
    QCOMPARE(unit->m_realFormat.withArgument(2.5).toString(), realFormat.withArgument(2.5).toString());
    // One count for the singular and one for the plural, this time through the finished text with
    // its argument filled in.
    for (const int count : {1, 3}) {
        QCOMPARE(unit->m_integerFormat.withArgument(count).toString(), integerFormat.withArgument(count).toString());
    }
}

void TestRowFormats::categoryTexts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("description");
    // A flag of its own is needed because constData() of a null QByteArray still points to an
    // empty string, so the array alone can't pass a null pointer on.
    QTest::addColumn<bool>("nullDescription");

    QTest::newRow("ASCII") << QByteArray("Length") << QByteArray("Distances and lengths") << false;
    QTest::newRow("non-ASCII") << QByteArray("Fläche") << QByteArray("Flächen, µm²") << false;
    QTest::newRow("empty description") << QByteArray("Empty") << QByteArray("") << false;
    QTest::newRow("no description") << QByteArray("None") << QByteArray() << true;
    // The sign takes four bytes in UTF-8 and two QChars in UTF-16. The name thus goes from 9 bytes
    // to 7 QChars and the description from 5 bytes to 3, so byte counts can't serve as string
    // sizes.
    QTest::newRow("beyond the BMP") << QByteArray("\xf0\x9d\x84\x9e clef") << QByteArray("x\xf0\x9d\x84\x9e") << false;
    // The name has 17 bytes and the description 16, one just past sixteen and one exactly on it.
    QTest::newRow("sixteen bytes and more")
        << QByteArray("abcdefghijklmnopq") << QByteArray("abcdefghijklmnop") << false;
}

void TestRowFormats::categoryTexts()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, description);
    QFETCH(bool, nullDescription);

    // The description holds bare pointers into name and description, so both arrays must stay
    // alive and unchanged while it is in use.
    const CategoryDescription described{
        CategoryId(9003),
        nullptr,
        name.constData(),
        nullptr,
        nullDescription ? nullptr : description.constData(),
        "%1 value, %2 unit symbol (test)",
        "%1 %2",
        symbolContext,
    };
    const UnitCategory category = buildCategory(described, testUnits);
    const QString expectedName = QString::fromUtf8(name.constData());
    const QString expectedDescription = nullDescription ? QString() : QString::fromUtf8(description.constData());
    QCOMPARE(category.name(), expectedName);
    // QString's == takes a null and an empty string as equal, so nullness needs a check of its
    // own, here and for the description.
    QCOMPARE(category.name().isNull(), expectedName.isNull());
    QCOMPARE(category.name().size(), expectedName.size());
    QCOMPARE(category.description(), expectedDescription);
    QCOMPARE(category.description().isNull(), expectedDescription.isNull());
    QCOMPARE(category.description().isEmpty(), expectedDescription.isEmpty());
    // Each ends where it ends: the block holds a terminating zero after each.
    QCOMPARE(category.name().constData()[category.name().size()], QChar(0));
    if (!expectedDescription.isNull())
        QCOMPARE(category.description().constData()[category.description().size()], QChar(0));
}

QTEST_GUILESS_MAIN(TestRowFormats)
#include "tst_rowformats.moc"
