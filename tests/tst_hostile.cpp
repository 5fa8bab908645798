// SPDX-License-Identifier: LGPL-2.1-or-later
// Input that applications pass on from users and the network: odd unit
// names, extreme widths, precisions and decimals, and rate documents built to
// hurt. Each has a defined outcome and none may crash or hang.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <climits>
#include <cmath>
#include <limits>

#include "currencycategory_p.h"
#include "ratetable_p.h"
#include "testutil.h"

using namespace Velmora;

namespace
{

constexpr qsizetype megabyte = 1024 * 1024;

// Whole pieces are appended until the length is reached, so the result can run past it by up to
// one piece less a character. For "km;" and 1048576 that is 349526 pieces, or 1048578 characters,
// ending in a complete "km;". An empty piece would never end the loop.
QString repeated(const QString &piece, qsizetype length)
{
    QString text;
    // The extra piece in the reservation covers that overshoot, so the text is never reallocated
    // while it grows.
    text.reserve(length + piece.size());
    while (text.size() < length)
        text.append(piece);
    return text;
}

// The bank's envelope around @p entries.
QByteArray rateDocument(const QByteArray &entries)
{
    // The entries go in unescaped, so they must already be XML markup. Anything callers append
    // after an entry, such as blanks, ends up inside the dated element.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
           "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
           "<Cube><Cube time=\"2026-12-21\">\n"
        + entries + "</Cube></Cube>\n</gesmes:Envelope>\n";
}

// The rate is pasted in as it stands, which lets a caller pass a number or an entity reference
// such as "&l10;" that the parser then meets inside an attribute value.
QByteArray usdEntry(const QByteArray &rate)
{
    return "<Cube currency=\"USD\" rate=\"" + rate + "\"/>\n";
}

// Ten entities, each ten of the one before: a billion letters if expanded.
QByteArray laughs(const QByteArray &body)
{
    // The body follows the document type directly, so it must be one root element. It sets off the
    // expansion by referring to l10, the top of the chain.
    QByteArray dtd = "<!DOCTYPE r [<!ENTITY l0 \"lollollollol\">";
    // Level 0 is the only literal text, so the loop starts at 1 and each level refers only to the
    // one declared just before it. The source grows by a short line per level while the expanded
    // text grows tenfold.
    for (int level = 1; level <= 10; ++level) {
        dtd += "<!ENTITY l" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            dtd += "&l" + QByteArray::number(level - 1) + ";";
        dtd += "\">";
    }
    return dtd + "]>" + body;
}

} // namespace

// Qt Test calls initTestCase before the other slots wherever it is declared, and each _data slot
// just before its test. The rate document rows depend on that, since they build URLs from
// m_outside, which initTestCase fills in.
class TestHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unknownNames_data();
    void unknownNames();
    void widthAndPrecision_data();
    void widthAndPrecision();
    void extremeDecimals_data();
    void extremeDecimals();
    void initTestCase();
    void rateDocuments_data();
    void rateDocuments();
    void tableReadAtConversion_data();
    void tableReadAtConversion();

private:
    // Holds the outside file, the table file of rateDocuments and the data directory that
    // XDG_DATA_HOME points to. QTemporaryDir removes it with its contents at the end.
    QTemporaryDir m_directory;
    QString m_outside;
};

void TestHostile::unknownNames_data()
{
    QTest::addColumn<QString>("name");
    // What the name gives as a number through QVariant: nothing converts but
    // digits, and a million nines overflow to infinity, as Qt documents.
    QTest::addColumn<double>("number");

    // Names one character away from a real one must not be taken for it.
    QTest::newRow("NUL inside") << QStringView(u"k\0m", 3).toString() << 0.0;
    // The explicit length of 3 keeps the NUL as part of the name. A view that looked for the
    // terminator itself would stop after "km" and hand over a real unit name.
    QTest::newRow("NUL after") << QStringView(u"km\0", 3).toString() << 0.0;
    QTest::newRow("NUL before") << QStringView(u"\0km", 3).toString() << 0.0;
    // This is a string of one character, not an empty one, so it tests something other than a
    // missing name.
    QTest::newRow("NUL alone") << QString(1, QChar(u'\0')) << 0.0;
    QTest::newRow("lone high surrogate") << QString(1, QChar(0xd800)) << 0.0;
    QTest::newRow("lone low surrogate") << QString(1, QChar(0xdfff)) << 0.0;
    // 0xdbff needs a low surrogate after it to form a character, and 'k' is none, so the name is
    // malformed UTF-16 with a real unit name at its end.
    QTest::newRow("high surrogate before km") << QString(QChar(0xdbff)) + QStringLiteral("km") << 0.0;
    QTest::newRow("low surrogate after km") << QStringLiteral("km") + QChar(0xdc00) << 0.0;
    QTest::newRow("reversed surrogate pair") << QString(QChar(0xdc00)) + QChar(0xd800) << 0.0;
    QTest::newRow("noncharacter") << QString(1, QChar(0xffff)) << 0.0;
    QTest::newRow("byte order mark before km") << QString(QChar(0xfeff)) + QStringLiteral("km") << 0.0;
    QTest::newRow("zero-width space in km") << QStringLiteral("k\u200bm") << 0.0;
    // Compatibility normalization would turn these two letters into plain "km". The row holds the
    // lookup to the characters as given.
    QTest::newRow("fullwidth km") << QStringLiteral("\uff4b\uff4d") << 0.0;
    QTest::newRow("blank after km") << QStringLiteral("km ") << 0.0;
    // Unit names are case-sensitive: "km" is a unit and "KM" must not find it.
    QTest::newRow("upper case") << QStringLiteral("KM") << 0.0;
    QTest::newRow("one separator") << QStringLiteral(";") << 0.0;
    QTest::newRow("only separators") << QStringLiteral(";;;") << 0.0;
    // Both parts are real unit names, but joined by a semicolon they must match nothing, neither
    // as a list nor by their first part.
    QTest::newRow("synonym list") << QStringLiteral("km;m") << 0.0;
    QTest::newRow("separator before km") << QStringLiteral(";km") << 0.0;
    // QString::arg would replace these markers if the name ever became part of a pattern, so they
    // check that a name is handled as plain data.
    QTest::newRow("placeholders") << QStringLiteral("%1 %2") << 0.0;
    QTest::newRow("1 MB of one letter") << QString(megabyte, QLatin1Char('m')) << 0.0;
    QTest::newRow("1 MB of separators") << QString(megabyte, QLatin1Char(';')) << 0.0;
    QTest::newRow("1 MB of km;") << repeated(QStringLiteral("km;"), megabyte) << 0.0;
    QTest::newRow("1 MB of lone surrogates") << QString(megabyte, QChar(0xd800)) << 0.0;
    QTest::newRow("1 MB of NULs") << QString(megabyte, QChar(u'\0')) << 0.0;
    QTest::newRow("1 MB of digits") << QString(megabyte, QLatin1Char('9')) << std::numeric_limits<double>::infinity();
}

// Each name takes three routes: lookup through the converter and through each category,
// construction of a value, and use as the target of a conversion. Lookups and conversions must
// give null, while construction keeps the number and only lacks a unit.
void TestHostile::unknownNames()
{
    QFETCH(QString, name);
    QFETCH(double, number);
    const Converter converter;

    QVERIFY(converter.unit(name).isNull());
    QVERIFY(converter.categoryForUnit(name).isNull());
    QVERIFY(converter.category(name).isNull());
    // Each category is asked directly as well, so that a match in a single category can't hide
    // behind the converter's own lookup. The source value uses the category's default unit, which
    // leaves the name as the only reason for the conversion to fail.
    for (const UnitCategory &category : converter.categories()) {
        QVERIFY(!category.hasUnit(name));
        QVERIFY(category.unit(name).isNull());
        QVERIFY(category.convert(Value(1.0, category.defaultUnit()), name).isNull());
    }

    const Value value(2.0, name);
    // Null and invalid differ here: the value holds a number and so is not null, but without a
    // unit it is not valid. It renders as empty text and converts to null.
    QVERIFY(!value.isNull());
    QVERIFY(!value.isValid());
    COMPARE_EXACT(value.number(), 2.0);
    QCOMPARE(value.toString(), QString());
    QCOMPARE(value.toSymbolString(), QString());
    QVERIFY(value.convertTo(QStringLiteral("m")).isNull());

    // The text as the number, and no unit.
    const Value fromVariant(QVariant(name), name);
    QVERIFY(!fromVariant.isNull());
    QVERIFY(fromVariant.unit().isNull());
    COMPARE_EXACT(fromVariant.number(), number);

    // A good value asked for the odd name converts to nothing.
    const Value kilometers(2.0, QStringLiteral("km"));
    // Makes sure that the null results below come from the odd target name and not from a bad
    // source value.
    QVERIFY(kilometers.isValid());
    QVERIFY(kilometers.convertTo(name).isNull());
    QVERIFY(converter.convert(kilometers, name).isNull());
}

// A row gives the arguments of the call, then the width and precision they are cut to, then the
// expected text. The values must be streamed in the order of the columns and with their exact
// types, so the format is a char and not a string.
void TestHostile::widthAndPrecision_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    // What the library renders instead, past its bounds.
    QTest::addColumn<int>("boundedWidth");
    QTest::addColumn<int>("boundedPrecision");
    // The number as QString::arg writes it at the bounded precision, before
    // the fill, and the words after it.
    QTest::addColumn<QString>("numberText");
    QTest::addColumn<QString>("words");

    const double largest = std::numeric_limits<double>::max();
    const double smallest = std::numeric_limits<double>::denorm_min();
    const QString kilometers = QStringLiteral("kilometers");
    // "1.5" has one decimal already, so 1073 zeros bring it to the 1074 decimals of the precision
    // bound.
    const QString oneAndAHalf = QStringLiteral("1.5") + QString(1073, u'0');
    // 2^-1074 and the largest double, every digit.
    const QString smallestText = QStringLiteral("0.") + QString(323, u'0')
        + QLatin1String(
            "4940656458412465441765687928682213723650598026143247644255856825006755072702087518652998363616359923"
            "7979656469544571773092665671035593979639877479601078187812630071319031140452784581716784898210368871"
            "8636056998730723050006387409153564984387312473397273169615140031715385398074126238565591171026658556"
            "6867681870395603106249319452715914924553293054565444011274801297099995419319894090804165633245247571"
            "4786901472678015935523861155013480352649347201937902681071074917033322268447533357208324319360923828"
            "9345836806010601150616980975307834227731832924790498252473077637592724787465608477820373446969953364"
            "7017972677717585125660551199131504891101451037862738167250955837389733598993664809941164205702637090"
            "279242767544565229087538682506419718265533447265625");
    // 309 digits before the point and 1074 zeros after it make 1384 characters, still short of the
    // 4096 width bound, so the row that uses this text is filled as well.
    const QString largestText =
        QLatin1String(
            "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781"
            "7154045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586"
            "8508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184"
            "124858368.")
        + QString(1074, u'0');
    QTest::newRow("width INT_MAX") << 1.5 << INT_MAX << 'f' << 2 << 4096 << 2 << "1.50" << kilometers;
    // The lower bound mirrors the upper one. INT_MIN has no positive counterpart in an int, so
    // taking its absolute value before bounding it would overflow.
    QTest::newRow("width INT_MIN") << 1.5 << INT_MIN << 'f' << 2 << -4096 << 2 << "1.50" << kilometers;
    // With the next row this brackets the bound: 4097 is cut to 4096, and 4096 is kept, so both
    // give the same text.
    QTest::newRow("width just past") << 1.5 << 4097 << 'e' << 2 << 4096 << 2 << "1.50e+00" << kilometers;
    QTest::newRow("width at bound") << 1.5 << 4096 << 'e' << 2 << 4096 << 2 << "1.50e+00" << kilometers;
    QTest::newRow("precision INT_MAX, f") << 1.5 << 0 << 'f' << INT_MAX << 0 << 1074 << oneAndAHalf << kilometers;
    QTest::newRow("precision INT_MAX, e") << 1.5 << 0 << 'e' << INT_MAX << 0 << 1074
                                          << oneAndAHalf + QStringLiteral("e+00") << kilometers;
    // 'g' drops trailing zeros.
    QTest::newRow("precision INT_MAX, g") << 1.5 << 0 << 'g' << INT_MAX << 0 << 1074 << "1.5" << kilometers;
    // The smallest double has exactly 1074 decimals, so the bound loses no digit of it. Asking for
    // 1075 gives the same text as 1074 and no further zero.
    QTest::newRow("precision just past") << smallest << 0 << 'f' << 1075 << 0 << 1074 << smallestText << kilometers;
    QTest::newRow("precision at bound") << smallest << 0 << 'f' << 1074 << 0 << 1074 << smallestText << kilometers;
    // A negative precision is Qt's default of six.
    QTest::newRow("precision INT_MIN") << 1.5 << 0 << 'f' << INT_MIN << 0 << INT_MIN << "1.500000" << kilometers;
    QTest::newRow("both INT_MAX, largest double") << largest << INT_MAX << 'f' << INT_MAX << 4096 << 1074
                                                  << largestText << kilometers;
    // Qt writes an unknown format as 'f'.
    QTest::newRow("unknown format") << 1.5 << INT_MAX << 'z' << INT_MAX << 4096 << 1074 << oneAndAHalf
                                    << kilometers;
    // Width and precision lie within the bounds here, so only the format is odd. "1.500" has five
    // characters and gets seven fill characters before it.
    QTest::newRow("NUL format") << 1.5 << 12 << '\0' << 3 << 12 << 3 << "1.500" << kilometers;
    // Infinity ignores the precision but not the width: the three letters come first and 4093 fill
    // characters follow.
    QTest::newRow("infinity, INT_MIN width") << std::numeric_limits<double>::infinity() << INT_MIN << 'f'
                                              << INT_MAX << -4096 << 1074 << "inf" << kilometers;
    QTest::newRow("NaN, INT_MAX width") << std::numeric_limits<double>::quiet_NaN() << INT_MAX << 'g' << 3
                                         << 4096 << 3 << "nan" << kilometers;
    // A whole number at precision 0 takes the integer form, singular for one.
    QTest::newRow("one at precision 0") << 1.0 << 0 << 'f' << 0 << 0 << 0 << "1" << QStringLiteral("kilometer");
}

// Each row is checked twice: an out-of-bounds call against the same call with the bounded
// arguments, and the result against text put together here. The second check catches bounds that
// are consistent but wrong.
void TestHostile::widthAndPrecision()
{
    QFETCH(double, number);
    QFETCH(int, width);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(int, boundedWidth);
    QFETCH(int, boundedPrecision);
    QFETCH(QString, numberText);
    QFETCH(QString, words);

    const Unit unit = Converter().unit(QStringLiteral("km"));
    QVERIFY(unit.isValid());
    // A visible fill character tells the padding apart from the space between number and unit.
    const QChar fill(u'*');
    const QString text = unit.toString(number, width, format, precision, fill);
    const QString symbolText = unit.toSymbolString(number, width, format, precision, fill);
    // Past the bounds, as at them.
    if (boundedWidth != width || boundedPrecision != precision) {
        QCOMPARE(text, unit.toString(number, boundedWidth, format, boundedPrecision, fill));
        QCOMPARE(symbolText, unit.toSymbolString(number, boundedWidth, format, boundedPrecision, fill));
    }
    // A positive width fills on the left, a negative one on the right.
    const QString padding(qMax<qsizetype>(0, qAbs(boundedWidth) - numberText.size()), fill);
    // The fill counts the number alone, without the unit, and is empty when the number is already
    // wider: at width 0 the 1076 characters of "1.5" with its zeros get none.
    const QString filled = boundedWidth < 0 ? numberText + padding : padding + numberText;
    QCOMPARE(text, filled + QLatin1Char(' ') + words);
    QCOMPARE(symbolText, filled + QStringLiteral(" km"));

    // Values render through the unit, NaN excepted (not valid).
    const Value value(number, unit);
    // The NaN row separates the two: the unit writes "nan" with its fill, while the value is not
    // valid and gives an empty string.
    QCOMPARE(value.toString(width, format, precision, fill), value.isValid() ? text : QString());
    QCOMPARE(value.toSymbolString(width, format, precision, fill), value.isValid() ? symbolText : QString());
}

void TestHostile::extremeDecimals_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<uint>("decimals");
    QTest::addColumn<double>("expected");

    const double smallest = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The nearest double to the number rounded half up at that many decimals.
    // 2^-1074 (about 4.94e-324) is below half of 10^-323, so it rounds to 0
    // at up to 323 decimals and stays itself beyond; the others stay.
    const struct {
        uint decimals;
        // Only the smallest subnormal has a result that depends on the decimals. For the other
        // numbers the expected value is the number itself in each case.
        double smallestRounded;
    } cases[] = {{10u, 0.0},      {23u, 0.0},      {300u, 0.0},          {400u, smallest},
                 {1074u, smallest}, {1075u, smallest}, {4000000000u, smallest}, {UINT_MAX, smallest}};
    for (const auto &c : cases) {
        const QByteArray suffix = " at " + QByteArray::number(c.decimals);
        // The double nearest 2.675 lies slightly below it. Rounded to 10 decimals it reads
        // 2.6750000000, whose nearest double is the same one, so the value must come back bit for
        // bit.
        QTest::newRow("2.675" + suffix) << 2.675 << c.decimals << 2.675;
        QTest::newRow("-0.1" + suffix) << -0.1 << c.decimals << -0.1;
        QTest::newRow("smallest subnormal" + suffix) << smallest << c.decimals << c.smallestRounded;
        // The largest double is a whole number, so no decimals can change it. Scaling it by a
        // power of ten on the way would overflow to infinity.
        QTest::newRow("largest double" + suffix) << largest << c.decimals << largest;
        QTest::newRow("-largest double" + suffix) << -largest << c.decimals << -largest;
        QTest::newRow("infinity" + suffix) << infinity << c.decimals << infinity;
        QTest::newRow("NaN" + suffix) << nan << c.decimals << nan;
    }
    // 3e9 is beyond a 32-bit int, whose largest value is 2147483647, so this row and the next fail
    // if rounding to whole numbers passes through one.
    QTest::newRow("3e9 at 0") << 3e9 << 0u << 3e9;
    QTest::newRow("-3e9 at 0") << -3e9 << 0u << -3e9;
    QTest::newRow("2^53 at 0") << 9007199254740992.0 << 0u << 9007199254740992.0;
}

void TestHostile::extremeDecimals()
{
    QFETCH(double, number);
    QFETCH(uint, decimals);
    QFETCH(double, expected);

    Value value(number, QStringLiteral("m"));
    // The copy is taken before rounding and compared afterwards: round must change its own value
    // and leave copies alone, even if they share data.
    const Value before = value;
    value.round(decimals);
    COMPARE_EXACT(before.number(), number);
    // NaN makes the value invalid, which round leaves alone; infinities stay.
    COMPARE_EXACT(value.number(), expected);
    if (std::isfinite(number))
        QVERIFY(!value.toString().isEmpty());
}

void TestHostile::initTestCase()
{
    QVERIFY(m_directory.isValid());
    // This must come before anything asks for the table's path, so that the tests write below the
    // temporary directory. tableReadAtConversion checks the path again before it writes.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_directory.filePath(QStringLiteral("data"))));
    // A file no rate document may read: if its entry were applied, the US
    // dollar would get the rate 7.5.
    m_outside = m_directory.filePath(QStringLiteral("outside.xml"));
    // The local QFile closes at the end of this function, which flushes the entry to disk before a
    // later test can refer to it.
    QFile outside(m_outside);
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write(usdEntry("7.5"));
}

void TestHostile::rateDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("wellFormed");
    // The rate the US dollar ends with; 0 where it keeps its factor.
    QTest::addColumn<double>("usdRate");

    const QByteArray outsideUrl = "file://" + QFile::encodeName(m_outside);
    QTest::newRow("entity expansion in a rate") << laughs("<r>" + usdEntry("&l10;") + "</r>") << false << 0.0;
    // Entries are applied as they are read. The dollar therefore has its rate of 1.25 before the
    // expansion makes the parser refuse the document, and keeps it although the result is not
    // well-formed.
    QTest::newRow("entity expansion after an entry")
        << laughs("<r>" + usdEntry("1.25") + "<x>&l10;</x></r>") << false << 1.25;
    // There is no nesting here: one entity of 100000 characters used 1000 times would expand to
    // 100 million, from a source of little more than 100 KB.
    QByteArray quadratic = "<!DOCTYPE r [<!ENTITY q \"" + QByteArray(100000, 'q') + "\">]><r>";
    for (int i = 0; i < 1000; ++i)
        quadratic += "&q;";
    QTest::newRow("one large entity used often") << quadratic + "</r>" << false << 0.0;
    // The reference is skipped without being an error, so the document stays well-formed. The
    // dollar keeping its factor, and not getting 7.5, shows that the outside file was not read.
    QTest::newRow("external entity in content")
        << "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + outsideUrl + "\">]><r>&e;</r>" << true << 0.0;
    // XML forbids external entities in attribute values, so this document is refused where the one
    // with the reference in its content is not.
    QTest::newRow("external entity in an attribute")
        << "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + outsideUrl + "\">]><r><Cube currency=\"USD\" rate=\"&e;\"/></r>"
        << false << 0.0;
    QTest::newRow("external parameter entity")
        << "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + outsideUrl + "\"> %p;]><r/>" << true << 0.0;
    // The external document type is left unread, and the entry in the body still counts.
    QTest::newRow("external document type")
        << "<!DOCTYPE r SYSTEM \"" + outsideUrl + "\"><r>" + usdEntry("1.25") + "</r>" << true << 1.25;

    // The entry lies inside all 100000 open elements, so the dollar keeping its factor shows that
    // it is never applied.
    QByteArray deep = QByteArray("<a>").repeated(100000) + usdEntry("1.25") + QByteArray("</a>").repeated(100000);
    QTest::newRow("nested 100000 deep") << deep << false << 0.0;
    QTest::newRow("unclosed 1000000 deep") << QByteArray("<a>").repeated(1000000) << false << 0.0;

    QByteArray many;
    for (int i = 1; i <= 2000; ++i)
        many += usdEntry(QByteArray::number(1.0 + i / 1e6, 'g', 17));
    // Repeated entries for a currency replace each other, so the last rate, 1.002, is the one
    // expected. 17 significant digits carry each double through the text unchanged, which the
    // exact comparison needs.
    QTest::newRow("2000 entries, the last stays") << rateDocument(many) << true << 1.0 + 2000 / 1e6;
    // Continues in the same buffer, so the larger document begins with the 2000 entries that were
    // accepted above.
    for (int i = 2001; i <= 50000; ++i)
        many += usdEntry(QByteArray::number(1.0 + i / 1e6, 'g', 17));
    QTest::newRow("50000 entries: too large") << rateDocument(many) << false << 0.0;
    QTest::newRow("a million entries") << rateDocument(usdEntry("1.25").repeated(1000000)) << false << 0.0;
    QTest::newRow("a million empty elements") << "<r>" + QByteArray("<Cube/>").repeated(1000000) + "</r>" << false
                                              << 0.0;
    // The valid entry comes before the blanks and still has no effect, because a document over the
    // size limit is turned down before any of it is parsed.
    QTest::newRow("100 MB body") << rateDocument(usdEntry("1.25") + QByteArray(100 * megabyte, ' ')) << false
                                 << 0.0;
    QTest::newRow("100 MB attribute") << "<r><Cube currency=\"" + QByteArray(100 * megabyte, 'U') + "\"/></r>"
                                      << false << 0.0;
}

void TestHostile::rateDocuments()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, wellFormed);
    QFETCH(double, usdRate);

    // As the table file read at conversion...
    const QString path = m_directory.filePath(QStringLiteral("table.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(document), document.size());
    file.close();
    // Reading a document changes the category it is given, so each route gets a fresh one. The
    // third is never read into and supplies the built-in factor for rows that expect no change.
    const auto fromFile = buildCurrencyCategory();
    const auto untouched = buildCurrencyCategory();
    // A file that is merely too large is not read, and not called unparsable.
    if (!wellFormed && document.size() > maxRateDocumentSize)
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("currency conversion table %1 is larger than %2 bytes, not read")
                                                           .arg(path).arg(maxRateDocumentSize)));
    else if (!wellFormed)
        QTest::ignoreMessage(QtCriticalMsg, "currency conversion fetch could not parse obtained XML, update aborted");
    // The expected message has to be announced before this call, and Qt Test fails the row if it
    // does not arrive.
    QCOMPARE(readConversionTable(*fromFile, path), wellFormed);
    // ...and as a downloaded body.
    const auto fromBody = buildCurrencyCategory();
    QCOMPARE(readRateDocument(*fromBody, document).wellFormed, wellFormed);

    const QString usd = QStringLiteral("USD");
    // Rates are dollars per euro and factors are euros per dollar, hence the reciprocal: 1.25
    // becomes 0.8. The 0 that marks an unchanged factor is never divided by.
    const double expected = usdRate != 0 ? 1.0 / usdRate : untouched->m_unitsByName.value(usd).toDefault(1.0);
    COMPARE_EXACT(fromFile->m_unitsByName.value(usd).toDefault(1.0), expected);
    COMPARE_EXACT(fromBody->m_unitsByName.value(usd).toDefault(1.0), expected);
}

// These documents all leave the dollar without a rate in rateDocuments too. One that applies an
// entry before it is refused would not fit, since the test expects NaN.
void TestHostile::tableReadAtConversion_data()
{
    QTest::addColumn<QByteArray>("document");

    const QByteArray outsideUrl = "file://" + QFile::encodeName(m_outside);
    QTest::newRow("100 MB body") << rateDocument(usdEntry("1.25") + QByteArray(100 * megabyte, ' '));
    QTest::newRow("entity expansion in a rate") << laughs("<r>" + usdEntry("&l10;") + "</r>");
    QTest::newRow("nested 100000 deep")
        << QByteArray("<a>").repeated(100000) + usdEntry("1.25") + QByteArray("</a>").repeated(100000);
    QTest::newRow("external entity in an attribute")
        << "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + outsideUrl + "\">]><r><Cube currency=\"USD\" rate=\"&e;\"/></r>";
}

// The registry's currency category reads the table file at conversion, again
// and again while no read has succeeded; a refused file leaves the dollar
// without a rate, so its conversions give a value that is not valid.
void TestHostile::tableReadAtConversion()
{
    QFETCH(QByteArray, document);

    QFile file(currencyCacheFilePath());
    // Stops the test before it writes if the path lies outside the temporary directory, where a
    // user's own table could be overwritten.
    QVERIFY(file.fileName().startsWith(m_directory.path()));
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(document), document.size());
    // Closing flushes the file, so the conversion below reads the whole document. The registry's
    // category lives on from row to row, and each row expects a message of its own, so a replaced
    // file must be read again.
    file.close();

    // Reported once; the unchanged file is not read again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Size is judged before content, so a document that is both too large and malformed gets
        // only the size message. The second attempt announces none, as no read should take place.
        if (attempt == 0 && document.size() > maxRateDocumentSize)
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("currency conversion table %1 is larger than %2 bytes, not read")
                                                               .arg(file.fileName()).arg(maxRateDocumentSize)));
        else if (attempt == 0)
            QTest::ignoreMessage(QtCriticalMsg,
                                 "currency conversion fetch could not parse obtained XML, update aborted");
        const Value euros = Value(2.0, QStringLiteral("USD")).convertTo(QStringLiteral("EUR"));
        // Unlike a conversion to an unknown unit, which gives null, a known currency without a
        // rate gives a value that holds NaN.
        QVERIFY(!euros.isNull());
        QVERIFY(std::isnan(euros.number()));
        QVERIFY(!euros.isValid());
    }
}

// Provides a main with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
