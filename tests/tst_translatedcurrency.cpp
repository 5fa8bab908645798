// SPDX-License-Identifier: LGPL-2.1-or-later
// The currency category under a catalogue that translates some of its names
// and synonym lists: however it is built (through the catalogue scope or
// gettext), each unit's description is the catalogue's name, its synonyms
// the catalogue's list followed by the code, the sign, the territory and the
// name, as rendering each text alone gives them, and every name finds its
// unit. Runs under LANGUAGE=xx with a catalogue compiled here.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>

#include "cataloguescope_p.h"
#include "categorybuilder_p.h"
#include "currencycategory_p.h"
#include "gettextbinding_p.h"
#include "translatabletext_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include "testcatalogue.h"

#include <libintl.h>

#include <clocale>
#include <iterator>

using namespace Velmora;

namespace
{

// A currency, its sign and territory as the category lists them, and the
// catalogue's texts for it: null where the catalogue has none.
struct Case {
    const char *name;
    UnitId id;
    const char *sourceName;
    const char *synonymsContext;
    const char *sourceSynonyms;
    const char *sign;
    QLocale::Territory territory;
    const char *translatedName;
    const char *translatedSynonyms;
};

constexpr Case cases[] = {
    {"both translated", Chf, "Swiss Franc", "CHF Swiss Franc - unit synonyms for matching user input", "franc;francs",
     "", QLocale::Switzerland, "Schweizer Franken", "Franken;Fränkli"},
    {"name as itself, list untranslated", Eur, "Euro", "EUR Euro - unit synonyms for matching user input", "euro;euros",
     "€", QLocale::AnyTerritory, "Euro", nullptr},
    {"name as itself, list as itself", Jpy, "Japanese Yen", "JPY Japanese Yen - unit synonyms for matching user input",
     "yen", "¥", QLocale::Japan, "Japanese Yen", "yen"},
    {"only the list translated", Sek, "Swedish Krona", "SEK Swedish Krona - unit synonyms for matching user input",
     "krona;kronor", "", QLocale::Sweden, nullptr, "Krone;Kronen;;"},
    {"only the name translated, non-ASCII", Gbp, "British Pound",
     "GBP British Pound - unit synonyms for matching user input", "pound;pounds;pound sterling;pounds sterling", "£",
     QLocale::UnitedKingdom, "Britisches Pfund £", nullptr},
    {"list beyond the BMP", Usd, "United States Dollar",
     "USD United States Dollar - unit synonyms for matching user input", "dollar;dollars", "$", QLocale::UnitedStates,
     nullptr, "\xf0\x9d\x84\x9e;Dollar"},
    {"untranslated", Aud, "Australian Dollar", "AUD Australian Dollar - unit synonyms for matching user input",
     "Australian dollar;Australian dollars", "", QLocale::Australia, nullptr, nullptr},
};

using TestCatalogue::quoted;

} // namespace

class TestTranslatedCurrency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void units_data();
    void units();

private:
    QTemporaryDir m_dir;
};

void TestTranslatedCurrency::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(qgetenv("LANGUAGE"), QByteArray("xx"));
    QByteArray po = TestCatalogue::header;
    for (const Case &c : cases) {
        if (c.translatedName) {
            po += "msgctxt \"currency name\"\nmsgid " + quoted(c.sourceName) + "\nmsgstr " + quoted(c.translatedName)
                + "\n\n";
        }
        if (c.translatedSynonyms) {
            po += "msgctxt " + quoted(c.synonymsContext) + "\nmsgid " + quoted(c.sourceSynonyms) + "\nmsgstr "
                + quoted(c.translatedSynonyms) + "\n\n";
        }
    }
    TestCatalogue::compile(m_dir.path(), po);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(bindtextdomain(translationDomain, QFile::encodeName(m_dir.path()).constData()));
    QVERIFY(std::setlocale(LC_ALL, ""));
    QVERIFY(hasCatalogue(translationDomain));
}

void TestTranslatedCurrency::units_data()
{
    QTest::addColumn<bool>("scope");
    QTest::addColumn<int>("row");
    for (const bool scope : {true, false}) {
        for (std::size_t i = 0; i < std::size(cases); ++i)
            QTest::addRow("%s: %s", scope ? "scope" : "gettext", cases[i].name) << scope << int(i);
    }
}

void TestTranslatedCurrency::units()
{
    QFETCH(bool, scope);
    QFETCH(int, row);
    const Case &c = cases[row];

    QExplicitlySharedDataPointer<CurrencyCategoryPrivate> built;
    if (scope) {
        const CatalogueScope catalogueScope(translationDomain);
        built = buildCurrencyCategory();
    } else {
        built = buildCurrencyCategory();
    }
    const UnitCategory category = UnitCategoryPrivate::handle(built.data());
    const Unit unit = category.unit(c.id);
    QVERIFY(unit.isValid());
    const UnitPrivate *const d = UnitPrivate::get(unit);

    const QString name = QString::fromUtf8(c.translatedName ? c.translatedName : c.sourceName);
    QCOMPARE(d->m_description, name);
    QString synonyms = QString::fromUtf8(c.translatedSynonyms ? c.translatedSynonyms : c.sourceSynonyms);
    synonyms += QLatin1Char(';') + d->m_symbol + QString::fromUtf8(*c.sign ? ";" : "") + QString::fromUtf8(c.sign);
    if (c.territory != QLocale::AnyTerritory)
        synonyms += QLatin1Char(';') + QLocale::territoryToString(c.territory);
    synonyms += QLatin1Char(';') + name;
    QCOMPARE(d->m_synonyms, synonyms);
    // As rendering each text alone gives it.
    QCOMPARE(d->m_description, renderMessage(translationDomain, "currency name", c.sourceName));
    QVERIFY(d->m_synonyms.startsWith(renderMessage(translationDomain, c.synonymsContext, c.sourceSynonyms)
                                     + QLatin1Char(';')));

    // Every name finds a unit that has it, this one where no later unit has it.
    for (const QString &part : synonyms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Unit found = category.unit(part);
        QVERIFY2(found.isValid(), qPrintable(part));
        QVERIFY2(UnitPrivate::get(found)->m_synonyms.split(QLatin1Char(';')).contains(part), qPrintable(part));
        bool later = false;
        const QList<Unit> units = category.units();
        for (qsizetype i = units.indexOf(unit) + 1; i < units.size(); ++i)
            later = later || UnitPrivate::get(units[i])->m_synonyms.split(QLatin1Char(';')).contains(part);
        if (!later)
            QCOMPARE(found.id(), c.id);
    }
}

QTEST_GUILESS_MAIN(TestTranslatedCurrency)
#include "tst_translatedcurrency.moc"
