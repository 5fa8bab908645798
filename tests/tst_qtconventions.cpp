// SPDX-License-Identifier: LGPL-2.1-or-later
// How the handles and identifiers fit into Qt: debug output, names from the
// meta-object system, sharing traits, hashing, data streams, QVariant and
// the version macros.
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMetaEnum>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <Velmora/converter.h>
#include <Velmora/identifiers.h>
#include <Velmora/parseresult.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>
#include <Velmora/value.h>
#include <Velmora/version.h>

#include <cmath>
#include <limits>
#include <set>
#include <type_traits>

#include "testutil.h"

#if VELMORA_VERSION < VELMORA_VERSION_CHECK(0, 2, 0)
#error "the version macros must work in the preprocessor"
#endif

using namespace Velmora;

namespace
{

// Collects the messages written while it lives, instead of printing them.
class MessageCapture
{
public:
    // The list is static and shared by every capture, so a new one begins by emptying it. A second
    // capture made while another is alive would wipe what the first had collected, which is why
    // debugOutput() ends one before it makes the next.
    MessageCapture()
    {
        s_messages.clear();
        // qInstallMessageHandler() returns the handler it replaces. It is kept for the destructor,
        // so captures must end in the reverse order of their making, as scopes see to.
        m_previous = qInstallMessageHandler(&MessageCapture::handler);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    // A copy would run the destructor a second time and put the old handler back while the first
    // capture still counts on its own.
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList messages() const { return s_messages; }

private:
    // Qt takes a plain function pointer with no room for an object, so the handler is static and
    // so is the list it fills. The message type is ignored: a warning printed during a capture
    // lands in the list too and makes the comparison with the expected lines fail.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_messages.append(message);
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};
QStringList MessageCapture::s_messages;

// Writes the handle or identifier inside @p object through its own operator.
bool debugTyped(const QVariant &object)
{
    // The operator is chosen at compile time but the variant's type is known only at run time,
    // hence one branch for each type. Each qDebug() is a temporary that sends its text when its
    // statement ends, so a call produces one message.
    const QMetaType type = object.metaType();
    if (type == QMetaType::fromType<Value>())
        qDebug() << object.value<Value>();
    else if (type == QMetaType::fromType<Unit>())
        qDebug() << object.value<Unit>();
    else if (type == QMetaType::fromType<UnitCategory>())
        qDebug() << object.value<UnitCategory>();
    else if (type == QMetaType::fromType<CategoryId>())
        qDebug() << object.value<CategoryId>();
    else if (type == QMetaType::fromType<UnitId>())
        qDebug() << object.value<UnitId>();
    else if (type == QMetaType::fromType<UnitMatch>())
        qDebug() << object.value<UnitMatch>();
    else if (type == QMetaType::fromType<ParseResult>())
        qDebug() << object.value<ParseResult>();
    else if (type == QMetaType::fromType<UnitMatch::Kind>())
        qDebug() << object.value<UnitMatch::Kind>();
    else if (type == QMetaType::fromType<ParseResult::Error>())
        qDebug() << object.value<ParseResult::Error>();
    else
        return false;
    // False is left for a type without a branch. The caller checks it, so a new kind of row in
    // debugOutput_data() fails with the type's name instead of with an empty message list.
    return true;
}

// The handles are one pointer each: whatever their private classes learn,
// their size and layout stay.
static_assert(sizeof(Value) == sizeof(void *));
static_assert(sizeof(Unit) == sizeof(void *));
static_assert(sizeof(UnitCategory) == sizeof(void *));
static_assert(sizeof(Converter) == sizeof(void *));
static_assert(sizeof(ParseResult) == sizeof(void *));
static_assert(sizeof(UnitMatch) == sizeof(void *));
// A job is a QObject and one pointer to its private data.
static_assert(sizeof(UpdateJob) == sizeof(QObject) + sizeof(void *));

// The constructors that take private data are the library's own.
static_assert(!std::is_constructible_v<Unit, UnitPrivate *>);
// The trait asks from outside the class, so a private constructor counts as not constructible.
// Only pointers to the private classes are named, so a declaration of them is enough here.
static_assert(!std::is_constructible_v<UnitCategory, UnitCategoryPrivate *>);
static_assert(!std::is_constructible_v<ParseResult, ParseResultPrivate *>);

// Values written by operator<<() and read back by operator>>().
Value throughStream(const Value &value, QDataStream::FloatingPointPrecision precision, QByteArray *bytes = nullptr)
{
    QByteArray buffer;
    {
        // The inner scope destroys the writing stream, and with it the device it opened on the
        // buffer, before the bytes are copied out and read.
        QDataStream out(&buffer, QIODevice::WriteOnly);
        // Both streams get the same precision. With SinglePrecision a QDataStream writes a plain
        // double as a four-byte float, so operator<<() has to see to full precision itself and
        // then put the caller's setting back, which the next check tests.
        out.setFloatingPointPrecision(precision);
        out << value;
        if (out.floatingPointPrecision() != precision)
            return Value(-1, Meter); // the stream's setting must survive
    }
    // Handed out before reading, so the caller gets the bytes even when they do not read back.
    if (bytes)
        *bytes = buffer;
    QDataStream in(buffer);
    in.setFloatingPointPrecision(precision);
    // The target starts as a value that no row uses. An operator>>() that left it untouched would
    // otherwise go unnoticed when a null value is expected.
    Value read(42, Kilogram);
    in >> read;
    // Bytes left over mean that reading and writing disagree about the length of a record. The
    // results -1 and -2 meters mark the two failures; no row of dataStream_data() holds either, so
    // the comparisons there fail on them.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return Value(-2, Meter);
    return read;
}

template<typename T>
void checkSharedTraits()
{
    // These checks are made when the template is instantiated, so a type that breaks one stops the
    // build and the call does nothing at run time.
    static_assert(QTypeInfo<T>::isRelocatable, "moved in memory by Qt containers");
    // A type declared primitive would not be complex. Containers would then skip its constructors
    // and destructor, and the reference count would no longer match the number of handles.
    static_assert(QTypeInfo<T>::isComplex, "has a reference count to keep");
    static_assert(noexcept(std::declval<T &>().swap(std::declval<T &>())), "member swap is noexcept");
    static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>,
                  "moves never throw");
    static_assert(std::is_nothrow_swappable_v<T>, "swap() never throws");
}

// Swaps @p a and @p b by member and by free function, and moves them through
// a container that relocates its elements, checking each step.
template<typename T>
void checkSwapAndRelocation(const T &a, const T &b)
{
    // With two equal values the checks below would pass even if swap() did nothing. QVERIFY leaves
    // only this function when it fails, so callers must ask QTest::currentTestFailed() afterwards.
    QVERIFY(a != b);
    T first = a;
    T second = b;
    first.swap(second);
    QVERIFY(first == b);
    QVERIFY(second == a);
    // Called without a qualifier, so the free function is found through the type of its arguments.
    // It undoes the member swap: first is a again and second is b.
    swap(first, second);
    QVERIFY(first == a);
    QVERIFY(second == b);

    // Growing at the front makes the list move its elements as memory.
    QList<T> list;
    for (int i = 0; i < 100; ++i)
        list.prepend(i % 2 ? a : b);
    // Prepending reverses the order: index i holds the element added in round 99 - i, whose parity
    // is the opposite one. That is why a and b change places in the condition. Index 0, for
    // example, was added in round 99, which is odd, and so holds a.
    for (int i = 0; i < 100; ++i)
        QVERIFY2(list.at(i) == (i % 2 ? b : a), qPrintable(QString::number(i)));
}

template<typename T>
void checkRoundTrip(const QVariant &object, const QVariant &same, const QVariant &different)
{
    // The variants are expected to hold T itself. value<T>() on another type would try a
    // conversion or give a default T, and the comparisons would then say nothing about the round
    // trip.
    QVERIFY(object.canConvert<T>());
    const T held = object.value<T>();
    QVERIFY(held == same.value<T>());
    QVERIFY(held != different.value<T>());
    // Through a copy of the variant and back into a new one.
    const QVariant copy = object;
    QVERIFY(copy.value<T>() == held);
    // From here on the variants are compared, not the handles. QVariant uses the equality that the
    // meta-type knows for T, so this shows that operator==() is reachable that way as well.
    QVERIFY(QVariant::fromValue(held) == object);
    QVERIFY(object == same);
    QVERIFY(object != different);
}

} // namespace

// Lets enumNames_data() use QMetaType as the type of a column. The macro specialises a Qt
// template, so it stands at global scope, outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(QMetaType)

class TestQtConventions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name. This one runs once before the tests, and a slot ending in
    // _data fills the table for the slot whose name it extends, which then runs once for each row.
    void initTestCase();
    void failureKinds_data();
    void failureKinds();
    void debugOutput_data();
    void debugOutput();
    void debugKeepsStreamState();
    void enumNames_data();
    void enumNames();
    void enumsCoverRegistry();
    void sharedHandles();
    void handleSizes();
    void nestedEnumNames_data();
    void nestedEnumNames();
    void hashing();
    void dataStream_data();
    void dataStream();
    void dataStreamFormat();
    void dataStreamRefuses_data();
    void dataStreamRefuses();
    void dataStreamInVariant();
    void variantToString_data();
    void variantToString();
    void variantRoundTrip_data();
    void variantRoundTrip();
    void variantConverter();
    void versionMacros();
    void versionOrder_data();
    void versionOrder();

private:
    // A member, not a local of initTestCase(), because the directory is deleted with the object
    // and the environment variables point into it for the whole run.
    QTemporaryDir m_home;
};

void TestQtConventions::initTestCase()
{
    // Before the first converter: no rate table, and no download.
    QVERIFY(m_home.isValid());
    // The rows of failureKinds_data() that expect NaN between Usd and Eur hold only while no rates
    // can be found. A table left in the user's own data or cache directory would change them, so
    // both are moved into the fresh temporary one.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    qputenv("LUMOVELMORA_NO_DOWNLOAD", "1");
}

void TestQtConventions::failureKinds_data()
{
    // The three flags tell the kinds of failure apart: no value at all, no unit, or no number. The
    // conversions are made while the rows are built, which is after initTestCase() has set the
    // environment.
    QTest::addColumn<Value>("value");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("hasUnit");
    QTest::addColumn<bool>("isNaN");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A conversion that cannot be made: the null value.
    QTest::newRow("another category") << Value(1, Kilometer).convertTo(Kilogram) << true << false << false;
    QTest::newRow("name of another category") << Value(1, Kilometer).convertTo(u"kg") << true << false << false;
    QTest::newRow("unknown target") << Value(1, Kilometer).convertTo(u"flurb") << true << false << false;
    QTest::newRow("null target") << Value(1, Kilometer).convertTo(Unit()) << true << false << false;
    QTest::newRow("source without unit") << Value(1, u"flurb").convertTo(Meter) << true << false << false;
    QTest::newRow("null source") << Value().convertTo(Meter) << true << false << false;
    // A conversion that has no number to give: not null, NaN.
    QTest::newRow("currency without rate") << Value(1, Usd).convertTo(Eur) << false << true << true;
    QTest::newRow("into currency without rate") << Value(1, Eur).convertTo(Usd) << false << true << true;
    QTest::newRow("NaN source") << Value(nan, Kilometer).convertTo(Meter) << false << true << true;
    // 1e308 kilometers are 1e314 millimeters, beyond the largest double of about 1.8e308. Plain
    // arithmetic would give an infinity; the row expects NaN with the unit kept, so an overflow
    // counts as a failure.
    QTest::newRow("overflowing result") << Value(1e308, Kilometer).convertTo(Millimeter) << false << true << true;
    // Made from what no category knows: not null, no unit.
    QTest::newRow("unknown name") << Value(1, u"flurb") << false << false << false;
    // 12345 is the number these tests use for an identifier that names no unit; it comes back in
    // debugOutput_data() and dataStreamRefuses_data(). The value keeps its number 1 and so is
    // neither null nor NaN.
    QTest::newRow("unknown identifier") << Value(1, static_cast<UnitId>(12345)) << false << false << false;
    // Not failures.
    QTest::newRow("infinite at a pole")
        << Value(0, MilePerUSGallon).convertTo(LitersPer100Kilometers) << false << true << false;
    // This conversion has a result although no rate table is present, unlike the rows with Usd. It
    // must not come to depend on the table.
    QTest::newRow("retired currency") << Value(1, Eur).convertTo(Dem) << false << true << false;
}

void TestQtConventions::failureKinds()
{
    QFETCH(Value, value);
    QFETCH(bool, isNull);
    QFETCH(bool, hasUnit);
    QFETCH(bool, isNaN);

    QCOMPARE(value.isNull(), isNull);
    QCOMPARE(value.unit().isValid(), hasUnit);
    // A null value is expected to have a number that is not NaN, so testing number() alone does
    // not find a null value.
    QCOMPARE(std::isnan(value.number()), isNaN);
    // isValid() is the one check for every failure.
    const bool valid = !isNull && hasUnit && !isNaN;
    // An infinity passes: the row "infinite at a pole" is not null, has a unit and is not NaN, so
    // it must be valid and have a text as well.
    QCOMPARE(value.isValid(), valid);
    QCOMPARE(value.toString().isEmpty(), !valid);
}

void TestQtConventions::debugOutput_data()
{
    // The objects travel as variants so that one table can hold all the types. debugOutput() finds
    // the type again through debugTyped().
    QTest::addColumn<QVariant>("object");
    QTest::addColumn<QString>("expected");

    const Converter converter;
    // The number is about 62.13727 and QDebug prints six significant digits unless told otherwise,
    // hence the 62.1372 in the expected text.
    const Value mph = Value(100, QStringLiteral("km/h")).convertTo(QStringLiteral("mph"));
    QTest::newRow("value") << QVariant::fromValue(mph) << QStringLiteral("Velmora::Value(62.1372, \"mph\")");
    QTest::newRow("whole value") << QVariant::fromValue(Value(3, Kilometer))
                                 << QStringLiteral("Velmora::Value(3, \"km\")");
    QTest::newRow("negative value") << QVariant::fromValue(Value(-40.5, Celsius))
                                    << QStringLiteral("Velmora::Value(-40.5, \"°C\")");
    QTest::newRow("NaN value") << QVariant::fromValue(Value(std::numeric_limits<double>::quiet_NaN(), Kilometer))
                               << QStringLiteral("Velmora::Value(nan, \"km\")");
    // The number survives although the name is unknown, and the unit prints as a null one. This
    // tells such a value from a null value, which prints with empty brackets.
    QTest::newRow("unknown unit") << QVariant::fromValue(Value(1, QStringLiteral("no such unit")))
                                  << QStringLiteral("Velmora::Value(1, Velmora::Unit())");
    QTest::newRow("null value") << QVariant::fromValue(Value()) << QStringLiteral("Velmora::Value()");
    QTest::newRow("failed conversion") << QVariant::fromValue(Value(1, Kilometer).convertTo(Kilogram))
                                       << QStringLiteral("Velmora::Value()");

    QTest::newRow("unit") << QVariant::fromValue(converter.unit(Kilometer))
                          << QStringLiteral("Velmora::Unit(Velmora::Kilometer, \"km\")");
    // The symbol alone does not say which unit is meant. The identifier in front of it does, and
    // it is what this row guards.
    QTest::newRow("unit sharing a name") << QVariant::fromValue(converter.unit(MassNewton))
                                         << QStringLiteral("Velmora::Unit(Velmora::MassNewton, \"N\")");
    QTest::newRow("null unit") << QVariant::fromValue(Unit()) << QStringLiteral("Velmora::Unit()");

    QTest::newRow("category") << QVariant::fromValue(converter.category(LengthCategory))
                              << QStringLiteral("Velmora::UnitCategory(Velmora::LengthCategory, \"Length\")");
    QTest::newRow("category of two words")
        << QVariant::fromValue(converter.category(FuelEfficiencyCategory))
        << QStringLiteral("Velmora::UnitCategory(Velmora::FuelEfficiencyCategory, \"Fuel Efficiency\")");
    QTest::newRow("null category") << QVariant::fromValue(UnitCategory())
                                   << QStringLiteral("Velmora::UnitCategory()");

    QTest::newRow("category id") << QVariant::fromValue(LengthCategory) << QStringLiteral("Velmora::LengthCategory");
    QTest::newRow("last category id") << QVariant::fromValue(BinaryDataCategory)
                                      << QStringLiteral("Velmora::BinaryDataCategory");
    QTest::newRow("invalid category id") << QVariant::fromValue(InvalidCategory)
                                         << QStringLiteral("Velmora::InvalidCategory");
    QTest::newRow("unit id") << QVariant::fromValue(Kilometer) << QStringLiteral("Velmora::Kilometer");
    QTest::newRow("currency id") << QVariant::fromValue(Eur) << QStringLiteral("Velmora::Eur");
    QTest::newRow("last unit id") << QVariant::fromValue(Bit) << QStringLiteral("Velmora::Bit");
    QTest::newRow("invalid unit id") << QVariant::fromValue(InvalidUnit) << QStringLiteral("Velmora::InvalidUnit");
    // A number without a key has no name to print, so the output falls back to the type and the
    // number.
    QTest::newRow("unit id of no unit") << QVariant::fromValue(static_cast<UnitId>(12345))
                                        << QStringLiteral("Velmora::UnitId(12345)");

    // One letter is missing from the name, so the distance at the end is 1; the exact match below
    // has 0. value(0) gives a default match when the list is empty, so a search that finds nothing
    // fails the comparison instead of reading outside the list.
    QTest::newRow("misspelt match") << QVariant::fromValue(converter.matchUnits(u"kilomter").value(0))
                                    << QStringLiteral("Velmora::UnitMatch(Velmora::Kilometer, \"kilometer\", "
                                                      "Velmora::UnitMatch::MisspeltMatch, 1)");
    QTest::newRow("exact match") << QVariant::fromValue(converter.matchUnits(u"°C").value(0))
                                 << QStringLiteral("Velmora::UnitMatch(Velmora::Celsius, \"°C\", "
                                                   "Velmora::UnitMatch::ExactMatch, 0)");
    QTest::newRow("null match") << QVariant::fromValue(UnitMatch()) << QStringLiteral("Velmora::UnitMatch()");
    QTest::newRow("match kind") << QVariant::fromValue(UnitMatch::PrefixMatch)
                                << QStringLiteral("Velmora::UnitMatch::PrefixMatch");
    // The C locale is passed so that the point in "1.5" is a decimal point whatever locale the
    // test runs in. The queries without a locale use whole numbers only.
    QTest::newRow("quantity") << QVariant::fromValue(converter.parse(u"1.5 km", QLocale::c()))
                              << QStringLiteral("Velmora::ParseResult(Velmora::Value(1.5, \"km\"))");
    QTest::newRow("query") << QVariant::fromValue(converter.parse(u"100 km in mi"))
                           << QStringLiteral("Velmora::ParseResult(Velmora::Value(100, \"km\"), "
                                             "Velmora::Unit(Velmora::Mile, \"mi\"))");
    QTest::newRow("refused") << QVariant::fromValue(converter.parse(u"3 flurbs"))
                             << QStringLiteral("Velmora::ParseResult(Velmora::ParseResult::UnknownUnit, \"flurbs\")");
    // There is no piece of text to blame here, so the error stands alone, without the quoted part
    // of the row above. A default result reads the same as one from empty text.
    QTest::newRow("refused as a whole") << QVariant::fromValue(converter.parse(u""))
                                        << QStringLiteral("Velmora::ParseResult(Velmora::ParseResult::EmptyText)");
    QTest::newRow("default result") << QVariant::fromValue(ParseResult())
                                    << QStringLiteral("Velmora::ParseResult(Velmora::ParseResult::EmptyText)");
    QTest::newRow("parse error") << QVariant::fromValue(ParseResult::AmbiguousNumber)
                                 << QStringLiteral("Velmora::ParseResult::AmbiguousNumber");
}

void TestQtConventions::debugOutput()
{
    QFETCH(QVariant, object);
    QFETCH(QString, expected);

    {
        // The braces end this capture before the second one is made below, since the two share one
        // list and one handler slot.
        const MessageCapture capture;
        QVERIFY2(debugTyped(object), object.metaType().name());
        QCOMPARE(capture.messages(), QStringList{expected});
    }
    // A QVariant finds the same operator through its meta-type.
    QVERIFY(object.metaType().hasRegisteredDebugStreamOperator());
    const MessageCapture capture;
    qDebug() << object;
    // QVariant puts its type name in front of the object's own output. For the row "null unit" the
    // line is QVariant(Velmora::Unit, Velmora::Unit()).
    QCOMPARE(capture.messages(),
             QStringList{QStringLiteral("QVariant(%1, %2)").arg(QLatin1String(object.metaType().name()), expected)});
}

void TestQtConventions::debugKeepsStreamState()
{
    const Converter converter;
    const Unit kilometer = converter.unit(Kilometer);
    const Value mph = Value(100, QStringLiteral("km/h")).convertTo(QStringLiteral("mph"));
    // One capture serves all four statements. Each sends its own message when it ends, so the list
    // holds them in the order written.
    const MessageCapture capture;
    // Spacing comes back after each object, nospace() stays, the stream's
    // number precision applies and noquote() drops the quotes.
    qDebug() << kilometer << 1 << converter.category(AngleCategory) << 2;
    // An operator that switched spaces back on, instead of restoring what it found, would put a
    // blank before the 1 or the 2.
    qDebug().nospace() << kilometer << 1 << mph << 2;
    // The setting belongs to this one stream; the next qDebug() starts with the default again. The
    // expected text is made from the same number with the same twelve digits, so it does not
    // repeat the conversion's result by hand.
    qDebug() << qSetRealNumberPrecision(12) << mph;
    qDebug().noquote() << kilometer;
    // The parentheses around the list keep the preprocessor from taking its commas for separators
    // between macro arguments.
    QCOMPARE(capture.messages(),
             (QStringList{
                 QStringLiteral("Velmora::Unit(Velmora::Kilometer, \"km\") 1 "
                                "Velmora::UnitCategory(Velmora::AngleCategory, \"Angle\") 2"),
                 QStringLiteral("Velmora::Unit(Velmora::Kilometer, \"km\")1Velmora::Value(62.1372, \"mph\")2"),
                 QStringLiteral("Velmora::Value(%1, \"mph\")").arg(QString::number(mph.number(), 'g', 12)),
                 QStringLiteral("Velmora::Unit(Velmora::Kilometer, km)"),
             }));
}

void TestQtConventions::enumNames_data()
{
    QTest::addColumn<QMetaType>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("key");

    const QMetaType category = QMetaType::fromType<CategoryId>();
    const QMetaType unit = QMetaType::fromType<UnitId>();
    QTest::newRow("InvalidCategory") << category << int(InvalidCategory) << QByteArray("InvalidCategory");
    // The numbers are written out here, not taken from the enumerators, so that renumbering an
    // identifier fails the test.
    QTest::newRow("LengthCategory") << category << 0 << QByteArray("LengthCategory");
    QTest::newRow("ElectricalCurrentCategory") << category << 22 << QByteArray("ElectricalCurrentCategory");
    QTest::newRow("BinaryDataCategory") << category << 25 << QByteArray("BinaryDataCategory");
    QTest::newRow("InvalidUnit") << unit << int(InvalidUnit) << QByteArray("InvalidUnit");
    // This number also goes into data streams: dataStreamFormat() expects it as 00 00 07 d7.
    // Giving the unit another number would make data already written name a different unit.
    QTest::newRow("Kilometer") << unit << 2007 << QByteArray("Kilometer");
    QTest::newRow("SquareMeter") << unit << 1010 << QByteArray("SquareMeter");
    QTest::newRow("MassNewton") << unit << 4026 << QByteArray("MassNewton");
    QTest::newRow("ForceNewton") << unit << 15010 << QByteArray("ForceNewton");
    QTest::newRow("EnergyNanometer") << unit << 7025 << QByteArray("EnergyNanometer");
    QTest::newRow("Eur") << unit << 8000 << QByteArray("Eur");
    QTest::newRow("Micrometer2") << unit << 33002 << QByteArray("Micrometer2");
    QTest::newRow("Bit") << unit << 34033 << QByteArray("Bit");
}

void TestQtConventions::enumNames()
{
    QFETCH(QMetaType, type);
    QFETCH(int, value);
    QFETCH(QByteArray, key);

    // A row carries only the type, and QMetaEnum::fromType() needs it at compile time. Anything
    // that is not CategoryId is taken for UnitId, so a third enum in the table would need a branch
    // of its own.
    const QMetaEnum metaEnum = type == QMetaType::fromType<CategoryId>() ? QMetaEnum::fromType<CategoryId>()
                                                                         : QMetaEnum::fromType<UnitId>();
    QVERIFY(metaEnum.isValid());
    QCOMPARE(metaEnum.scope(), "Velmora");
    QCOMPARE(QByteArray("Velmora::") + metaEnum.enumName(), QByteArray(type.name()));
    QVERIFY(!metaEnum.isScoped());
    QVERIFY(!metaEnum.isFlag());
    // The enums are registered with the namespace's meta-object, not with a class. Moving them
    // into a class would change the scope, the type name and this pointer together.
    QCOMPARE(metaEnum.enclosingMetaObject(), &Velmora::staticMetaObject);
    QCOMPARE(QByteArray(metaEnum.valueToKey(value)), key);
    // keyToValue() returns -1 for a key it does not know, and an enum may use -1 as a real value.
    // Only ok tells the two apart.
    bool ok = false;
    QCOMPARE(metaEnum.keyToValue(key.constData(), &ok), value);
    QVERIFY(ok);
    // The key must be found with its scope in front as well, the form in which the debug output
    // prints it.
    QCOMPARE(metaEnum.keyToValue(("Velmora::" + key).constData(), &ok), value);
    QVERIFY(ok);
}

void TestQtConventions::enumsCoverRegistry()
{
    // Every identifier the registry uses has a name, and every name but the
    // invalid ones belongs to something in the registry.
    const QMetaEnum categories = QMetaEnum::fromType<CategoryId>();
    const QMetaEnum units = QMetaEnum::fromType<UnitId>();
    const Converter converter;
    // A set, so that the number of different identifiers is counted even if one were to turn up
    // twice.
    std::set<int> unitIds;
    for (const UnitCategory &category : converter.categories()) {
        // valueToKey() gives a null pointer for a number without a name, which fails the check and
        // prints the category concerned.
        QVERIFY2(categories.valueToKey(category.id()), qPrintable(category.name()));
        for (const Unit &unit : category.units()) {
            QVERIFY2(units.valueToKey(unit.id()), qPrintable(unit.description()));
            unitIds.insert(unit.id());
        }
    }
    // The one extra key is InvalidCategory, which stands for no category. Each registry entry was
    // found to have a key above, so equal counts leave no name over. A second name for the same
    // number would count as a key too and fail here.
    QCOMPARE(categories.keyCount(), int(converter.categories().size()) + 1);
    QCOMPARE(units.keyCount(), int(unitIds.size()) + 1);
    // The counts show that something is wrong but not what. This loop goes the other way, from
    // names to units, and reports the name that no unit answers to.
    for (int i = 0; i < units.keyCount(); ++i) {
        if (units.value(i) != InvalidUnit)
            QVERIFY2(converter.unit(static_cast<UnitId>(units.value(i))).isValid(), units.key(i));
    }
}

void TestQtConventions::sharedHandles()
{
    // Checked by the compiler alone. Converter takes part here, but it has no equality and so
    // cannot go through checkSwapAndRelocation(); it gets its own loop at the end.
    checkSharedTraits<Value>();
    checkSharedTraits<Unit>();
    checkSharedTraits<UnitCategory>();
    checkSharedTraits<Converter>();
    checkSharedTraits<UnitMatch>();
    checkSharedTraits<ParseResult>();

    const Converter converter;
    checkSwapAndRelocation(Value(1, Kilometer), Value(2, Mile));
    // A failed QVERIFY inside the helper returns from the helper only. Without this question the
    // test would carry on with the next type; the same holds after each call below.
    if (QTest::currentTestFailed())
        return;
    // One side is a null handle here and in several calls below, so that swapping and moving are
    // tested for handles without an object behind them too.
    checkSwapAndRelocation(Value(), Value(2.5, QStringLiteral("kg")));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(converter.unit(Kilometer), converter.unit(Celsius));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(Unit(), converter.unit(Eur));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(converter.category(LengthCategory), converter.category(CurrencyCategory));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(UnitCategory(), converter.category(AngleCategory));
    if (QTest::currentTestFailed())
        return;

    const QList<UnitMatch> matches = converter.matchUnits(u"kilomter");
    // Guards at(0) and at(1), which must not be used beyond the end of the list. The two matches
    // also have to differ, as the helper checks first.
    QVERIFY(matches.size() >= 2);
    checkSwapAndRelocation(matches.at(0), matches.at(1));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(UnitMatch(), matches.at(0));
    if (QTest::currentTestFailed())
        return;

    // Parse results have no equality: told apart by what they read.
    ParseResult query = converter.parse(u"100 km in mi");
    ParseResult refused = converter.parse(u"3 flurbs");
    query.swap(refused);
    // The contents have changed places: query now holds the refused text and refused the query
    // with a target. The free swap() below puts them back, and the list relies on that.
    QCOMPARE(query.error(), ParseResult::UnknownUnit);
    QCOMPARE(refused.targetUnit().id(), Mile);
    swap(query, refused);
    QCOMPARE(query.targetUnit().id(), Mile);
    QCOMPARE(refused.failedText(), QStringLiteral("flurbs"));
    QList<ParseResult> results;
    for (int i = 0; i < 100; ++i)
        results.prepend(i % 2 ? query : refused);
    // Reversed by prepending, as in checkSwapAndRelocation(): index 0 holds query, added in round
    // 99, and so has no error. Odd indexes hold refused.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(results.at(i).error(), i % 2 ? ParseResult::UnknownUnit : ParseResult::NoError);

    // Converters have no equality; each one must still reach the registry
    // after being swapped and relocated.
    Converter first;
    Converter second;
    first.swap(second);
    swap(first, second);
    QList<Converter> list;
    for (int i = 0; i < 50; ++i)
        list.prepend(i % 2 ? first : second);
    // std::as_const() keeps the loop from calling the non-const begin(), which may detach the list
    // and copy its elements. The converters visited are then the ones that were relocated.
    for (const Converter &each : std::as_const(list))
        QCOMPARE(each.unit(Kilometer), converter.unit(Kilometer));
}

void TestQtConventions::handleSizes()
{
    // The same as the static checks above, for the report.
    const QList<std::pair<const char *, std::size_t>> sizes{
        {"Value", sizeof(Value)},
        {"Unit", sizeof(Unit)},
        {"UnitCategory", sizeof(UnitCategory)},
        {"Converter", sizeof(Converter)},
        {"ParseResult", sizeof(ParseResult)},
        {"UnitMatch", sizeof(UnitMatch)},
        {"UpdateJob less its QObject", sizeof(UpdateJob) - sizeof(QObject)},
    };
    // The difference taken for UpdateJob leaves only what it adds to QObject, so the one
    // comparison with a pointer's size serves all the entries.
    for (const auto &[name, size] : sizes)
        QVERIFY2(size == sizeof(void *),
                 qPrintable(QStringLiteral("%1 is %2 bytes").arg(QLatin1String(name)).arg(size)));
}

void TestQtConventions::nestedEnumNames_data()
{
    QTest::addColumn<QMetaEnum>("metaEnum");
    QTest::addColumn<QByteArray>("typeName");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("key");

    const QMetaEnum kind = QMetaEnum::fromType<UnitMatch::Kind>();
    const QMetaEnum error = QMetaEnum::fromType<ParseResult::Error>();
    // Zero is written out here and for NoError, so these two must stay the first value of their
    // enums. The other rows take their number from the enumerator and pin only the name.
    QTest::newRow("ExactMatch") << kind << QByteArray("Velmora::UnitMatch::Kind") << 0 << QByteArray("ExactMatch");
    QTest::newRow("PrefixMatch") << kind << QByteArray("Velmora::UnitMatch::Kind") << int(UnitMatch::PrefixMatch)
                                 << QByteArray("PrefixMatch");
    QTest::newRow("NoError") << error << QByteArray("Velmora::ParseResult::Error") << 0 << QByteArray("NoError");
    QTest::newRow("UnknownTarget") << error << QByteArray("Velmora::ParseResult::Error")
                                   << int(ParseResult::UnknownTarget) << QByteArray("UnknownTarget");
    QTest::newRow("TooManyAmounts") << error << QByteArray("Velmora::ParseResult::Error")
                                    << int(ParseResult::TooManyAmounts) << QByteArray("TooManyAmounts");
}

void TestQtConventions::nestedEnumNames()
{
    QFETCH(QMetaEnum, metaEnum);
    QFETCH(QByteArray, typeName);
    QFETCH(int, value);
    QFETCH(QByteArray, key);

    QVERIFY(metaEnum.isValid());
    // The scope of a nested enum is the full name of its class, so the parts add up to, for
    // example, Velmora::UnitMatch::Kind. For the enums of enumNames() it is the namespace alone.
    QCOMPARE(QByteArray(metaEnum.scope()) + "::" + metaEnum.enumName(), typeName);
    QCOMPARE(QByteArray(metaEnum.valueToKey(value)), key);
    bool ok = false;
    QCOMPARE(metaEnum.keyToValue(key.constData(), &ok), value);
    QVERIFY(ok);
    // fromName() finds registered types only. For a name it does not know it returns an invalid
    // type, whose name is empty and so differs from typeName.
    QCOMPARE(QByteArray(QMetaType::fromName(typeName).name()), typeName);
}

void TestQtConventions::hashing()
{
    const Converter converter;
    QSet<Unit> units;
    QHash<Unit, UnitId> ids;
    QSet<UnitId> unitIds;
    QSet<UnitCategory> categories;
    QHash<CategoryId, UnitCategory> byId;
    // Counted apart from the sets, which drop duplicates. The comparisons below need a number that
    // does not depend on equality or hashing.
    int unitCount = 0;
    for (const UnitCategory &category : converter.categories()) {
        categories.insert(category);
        byId.insert(category.id(), category);
        for (const Unit &unit : category.units()) {
            units.insert(unit);
            ids.insert(unit, unit.id());
            unitIds.insert(unit.id());
            ++unitCount;
        }
    }
    // Two units that compared equal would become one entry and make the set smaller than the
    // count. The next line asks the same of the identifiers, so no two units may share one.
    QCOMPARE(units.size(), unitCount);
    QCOMPARE(unitIds.size(), unitCount);
    QCOMPARE(categories.size(), converter.categories().size());
    QCOMPARE(byId.value(MassCategory), converter.category(MassCategory));

    // A handle found another way finds the same entry.
    QVERIFY(units.contains(converter.unit(u"km")));
    // The key inserted came from a category's list and the one looked up here from a name. The
    // entry is found only if both handles are equal and hash alike.
    QCOMPARE(ids.value(converter.unit(u"mph")), MilePerHour);
    QCOMPARE(ids.value(Value(1, u"°C").unit()), Celsius);
    QVERIFY(!units.contains(Unit()));
    QVERIFY(categories.contains(converter.unit(Kilogram).category()));
    QVERIFY(!categories.contains(UnitCategory()));
    // QHash mixes a seed into each hash, normally a different one in each process. Equal handles
    // must therefore agree for any seed, not just for 0; a few are tried here.
    for (const size_t seed : {size_t(0), size_t(1), size_t(0x9e3779b9)}) {
        QCOMPARE(qHash(converter.unit(u"km"), seed), qHash(converter.unit(Kilometer), seed));
        QCOMPARE(qHash(converter.category(u"Length"), seed), qHash(converter.category(LengthCategory), seed));
    }
}

void TestQtConventions::dataStream_data()
{
    QTest::addColumn<Value>("value");

    const Converter converter;
    QTest::newRow("whole") << Value(100, Kilometer);
    QTest::newRow("converted") << Value(100, KilometerPerHour).convertTo(MilePerHour);
    // 0.1 has different nearest values as float and as double, so a trip through a float would
    // change it. The exactly representable 100 above would not show this.
    QTest::newRow("not a float") << Value(0.1, Meter);
    // Negative zero compares equal to zero, so losing the sign would escape a plain comparison.
    // dataStream() looks at the sign bit for this reason.
    QTest::newRow("negative zero") << Value(-0.0, Celsius);
    // As a float this would become 0, and the largest double below would become infinite. Both
    // show whether all eight bytes of the number are kept.
    QTest::newRow("smallest") << Value(std::numeric_limits<double>::denorm_min(), Joule);
    QTest::newRow("largest") << Value(std::numeric_limits<double>::max(), Byte);
    QTest::newRow("infinite") << Value(-std::numeric_limits<double>::infinity(), Kelvin);
    QTest::newRow("NaN") << Value(std::numeric_limits<double>::quiet_NaN(), Kilometer);
    QTest::newRow("currency") << Value(12.5, Eur);
    QTest::newRow("retired currency") << Value(1, Eur).convertTo(Dem);
    QTest::newRow("unit sharing a name") << Value(3, MassNewton);
    // The name itself is not in the stream, only an identifier. What must come back is the number
    // 7 and an invalid unit, not the text.
    QTest::newRow("unknown unit") << Value(7, u"no such unit");
    QTest::newRow("null") << Value();
}

void TestQtConventions::dataStream()
{
    QFETCH(Value, value);

    // The value read must be the same in both settings. The single precision pass is the one that
    // catches an operator which leaves the number's size to the stream.
    for (const auto precision : {QDataStream::DoublePrecision, QDataStream::SinglePrecision}) {
        const Value read = throughStream(value, precision);
        const QByteArray form = precision == QDataStream::DoublePrecision ? "double precision" : "single precision";
        QVERIFY2(read.isNull() == value.isNull(), form);
        QVERIFY2(read.isValid() == value.isValid(), form);
        QVERIFY2(read.unit() == value.unit(), form);
        QVERIFY2(read.unit().id() == value.unit().id(), form);
        // Seventeen significant digits are enough to tell any two doubles apart, so the message
        // shows a difference even in the last bit.
        QVERIFY2(sameDouble(read.number(), value.number()),
                 qPrintable(QStringLiteral("%1: read %2, wrote %3")
                                .arg(QLatin1String(form))
                                .arg(read.number(), 0, 'g', 17)
                                .arg(value.number(), 0, 'g', 17)));
        QVERIFY2(std::signbit(read.number()) == std::signbit(value.number()), form);
        QCOMPARE(read.toString(), value.toString());
    }
}

void TestQtConventions::dataStreamFormat()
{
    // The layout is the interface between versions and processes: format
    // version, presence, unit identifier, IEEE double, all big-endian.
    QByteArray bytes;
    // Written with single precision on purpose: the number must still take eight bytes.
    QVERIFY(!throughStream(Value(1.5, Kilometer), QDataStream::SinglePrecision, &bytes).isNull());
    // Fourteen bytes in all: one for the format, one for presence, four for the identifier and
    // eight for the number. 07 d7 is 2007, the number of Kilometer, and the last eight bytes are
    // 1.5. Changing any of this requires a new format version.
    QCOMPARE(bytes.toHex(' '), QByteArray("01 01 00 00 07 d7 3f f8 00 00 00 00 00 00"));
    QVERIFY(throughStream(Value(), QDataStream::DoublePrecision, &bytes).isNull());
    // A null value ends after the presence byte. The reader must not ask for a unit or a number
    // then, or it would eat into whatever follows in the stream.
    QCOMPARE(bytes.toHex(' '), QByteArray("01 00"));
}

void TestQtConventions::dataStreamRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<int>("unit");

    const int corrupt = QDataStream::ReadCorruptData;
    const int pastEnd = QDataStream::ReadPastEnd;
    const int ok = QDataStream::Ok;
    // The first three rows change a single byte of a good record for 1.5 km. The reader must
    // refuse it as corrupt rather than guess.
    QTest::newRow("later format") << QByteArray::fromHex("0201000007d73ff8000000000000") << corrupt << true << -1;
    QTest::newRow("format 0") << QByteArray::fromHex("0001000007d73ff8000000000000") << corrupt << true << -1;
    QTest::newRow("bad presence") << QByteArray::fromHex("0102000007d73ff8000000000000") << corrupt << true << -1;
    // This row and the next three cut the record off at different places. Each must report the end
    // of the data and leave a null value, never one put together from what had already arrived.
    QTest::newRow("empty") << QByteArray() << pastEnd << true << -1;
    QTest::newRow("no presence") << QByteArray::fromHex("01") << pastEnd << true << -1;
    QTest::newRow("no number") << QByteArray::fromHex("0101000007d7") << pastEnd << true << -1;
    QTest::newRow("half a number") << QByteArray::fromHex("0101000007d73ff80000") << pastEnd << true << -1;
    // An identifier this build does not know: kept as an invalid value.
    QTest::newRow("unknown identifier") << QByteArray::fromHex("0101000030393ff8000000000000") << ok << false << -1;
    QTest::newRow("known identifier") << QByteArray::fromHex("0101000007d73ff8000000000000") << ok << false
                                      << int(Kilometer);
}

void TestQtConventions::dataStreamRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(bool, isNull);
    QFETCH(int, unit);

    QDataStream in(bytes);
    // Starts as a valid value, so a refused record has to reset the target. Leaving 42 kilograms
    // there would fail the check for null.
    Value read(42, Kilogram);
    in >> read;
    QCOMPARE(int(in.status()), status);
    QCOMPARE(read.isNull(), isNull);
    // The identifier is -1 both for a null value and for one whose unit is unknown. In the row
    // "unknown identifier" the bytes 30 39 are 12345, which no unit has; the value is not null and
    // the number is kept.
    QCOMPARE(int(read.unit().id()), unit);
    // Both records that are accepted hold 1.5; for a refused one the number is not looked at.
    if (!isNull)
        COMPARE_EXACT(read.number(), 1.5);
}

void TestQtConventions::dataStreamInVariant()
{
    // As QSettings and QDataStream store a QVariant: through the meta-type.
    const QList<Value> values{Value(100, KilometerPerHour).convertTo(MilePerHour), Value(), Value(2, Usd)};
    QByteArray buffer;
    {
        QDataStream out(&buffer, QIODevice::WriteOnly);
        for (const Value &value : values)
            out << QVariant::fromValue(value);
        QCOMPARE(out.status(), QDataStream::Ok);
    }
    // Three variants lie one after the other in one buffer. If reading one took too many or too
    // few bytes, the next would start in the wrong place, which the null value in the middle makes
    // likely to show.
    QDataStream in(buffer);
    for (const Value &value : values) {
        QVariant variant;
        in >> variant;
        QCOMPARE(in.status(), QDataStream::Ok);
        // QVariant stores a type like this one by its name and looks the name up when reading. The
        // type must therefore be registered under the same name on both sides.
        QCOMPARE(variant.metaType(), QMetaType::fromType<Value>());
        const Value read = variant.value<Value>();
        QCOMPARE(read.isNull(), value.isNull());
        QCOMPARE(read.unit(), value.unit());
        COMPARE_EXACT(read.number(), value.number());
    }
    QVERIFY(in.atEnd());
}

void TestQtConventions::variantToString_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("text");

    // The text uses the unit's long name in the plural; the row "one" expects the singular for
    // exactly 1. The symbols seen in the debug output do not appear here.
    QTest::newRow("whole") << Value(100, Kilometer) << QStringLiteral("100 kilometers");
    QTest::newRow("real") << Value(1.5, Kilometer) << QStringLiteral("1.5 kilometers");
    QTest::newRow("one") << Value(1, Mile) << QStringLiteral("1 mile");
    QTest::newRow("temperature") << Value(-40, Celsius) << QStringLiteral("-40 degrees Celsius");
    // The three invalid kinds, without unit, without number and null, all give an empty text, as
    // failureKinds() also expects.
    QTest::newRow("unknown unit") << Value(1, u"no such unit") << QString();
    QTest::newRow("NaN") << Value(std::numeric_limits<double>::quiet_NaN(), Kilometer) << QString();
    QTest::newRow("null") << Value() << QString();
}

void TestQtConventions::variantToString()
{
    QFETCH(Value, value);
    QFETCH(QString, text);

    QCOMPARE(value.toString(), text);
    const QVariant variant = QVariant::fromValue(value);
    QVERIFY(variant.canConvert<QString>());
    QCOMPARE(variant.toString(), text);
    // convert() changes the variant in place into a QString, so a copy is used.
    QVariant converted = variant;
    // Must succeed for the invalid values too. Their text is empty, but an empty text is a result
    // and not a failed conversion.
    QVERIFY(converted.convert(QMetaType::fromType<QString>()));
    QCOMPARE(converted.metaType(), QMetaType::fromType<QString>());
    QCOMPARE(converted.toString(), text);
}

void TestQtConventions::variantRoundTrip_data()
{
    // same is reached by another path than object and must equal it; different has the same type
    // but must not. Equality is thus tested on handles that were obtained independently.
    QTest::addColumn<QVariant>("object");
    QTest::addColumn<QVariant>("same");
    QTest::addColumn<QVariant>("different");
    QTest::addColumn<QByteArray>("typeName");

    const Converter converter;
    QTest::newRow("value") << QVariant::fromValue(Value(100, QStringLiteral("km/h")))
                           << QVariant::fromValue(Value(100, KilometerPerHour))
                           << QVariant::fromValue(Value(100, MilePerHour)) << QByteArray("Velmora::Value");
    // 1000 m made directly equals the converted kilometer, but 1 km does not, although it is the
    // same length. Equality compares number and unit and does not convert.
    QTest::newRow("converted value") << QVariant::fromValue(Value(1, Kilometer).convertTo(Meter))
                                     << QVariant::fromValue(Value(1000, Meter))
                                     << QVariant::fromValue(Value(1, Kilometer)) << QByteArray("Velmora::Value");
    // A failed conversion equals a default value, and neither equals 0 meters: null is a state of
    // its own, not a zero.
    QTest::newRow("null value") << QVariant::fromValue(Value()) << QVariant::fromValue(Value(1, Kilometer).convertTo(Kelvin))
                                << QVariant::fromValue(Value(0, Meter)) << QByteArray("Velmora::Value");
    QTest::newRow("unit") << QVariant::fromValue(converter.unit(Kilometer))
                          << QVariant::fromValue(converter.unit(QStringLiteral("km")))
                          << QVariant::fromValue(converter.unit(Meter)) << QByteArray("Velmora::Unit");
    QTest::newRow("null unit") << QVariant::fromValue(Unit()) << QVariant::fromValue(converter.unit(QStringLiteral("no such unit")))
                               << QVariant::fromValue(converter.unit(Meter)) << QByteArray("Velmora::Unit");
    QTest::newRow("category") << QVariant::fromValue(converter.category(MassCategory))
                              << QVariant::fromValue(converter.unit(Kilogram).category())
                              << QVariant::fromValue(converter.category(LengthCategory))
                              << QByteArray("Velmora::UnitCategory");
    QTest::newRow("null category") << QVariant::fromValue(UnitCategory())
                                   << QVariant::fromValue(converter.category(InvalidCategory))
                                   << QVariant::fromValue(converter.category(LengthCategory))
                                   << QByteArray("Velmora::UnitCategory");
    // The 4 pins the number of SpeedCategory, which has no row in enumNames_data().
    QTest::newRow("category id") << QVariant::fromValue(SpeedCategory) << QVariant::fromValue(CategoryId(4))
                                 << QVariant::fromValue(MassCategory) << QByteArray("Velmora::CategoryId");
    QTest::newRow("unit id") << QVariant::fromValue(Mile) << QVariant::fromValue(converter.unit(QStringLiteral("mi")).id())
                             << QVariant::fromValue(Kilometer) << QByteArray("Velmora::UnitId");
}

void TestQtConventions::variantRoundTrip()
{
    QFETCH(QVariant, object);
    QFETCH(QVariant, same);
    QFETCH(QVariant, different);
    QFETCH(QByteArray, typeName);

    QCOMPARE(QByteArray(object.metaType().name()), typeName);
    // Finding the type by name is what reading a variant back from a stream relies on, see
    // dataStreamInVariant().
    QCOMPARE(QMetaType::fromName(typeName), object.metaType());
    QCOMPARE(same.metaType(), object.metaType());
    // As in debugTyped(), the run-time type picks a template that needs it at compile time. A row
    // of a type without a branch ends in QFAIL, so it cannot pass without being checked.
    const QMetaType type = object.metaType();
    if (type == QMetaType::fromType<Value>())
        checkRoundTrip<Value>(object, same, different);
    else if (type == QMetaType::fromType<Unit>())
        checkRoundTrip<Unit>(object, same, different);
    else if (type == QMetaType::fromType<UnitCategory>())
        checkRoundTrip<UnitCategory>(object, same, different);
    else if (type == QMetaType::fromType<CategoryId>())
        checkRoundTrip<CategoryId>(object, same, different);
    else if (type == QMetaType::fromType<UnitId>())
        checkRoundTrip<UnitId>(object, same, different);
    else
        QFAIL(typeName.constData());
}

void TestQtConventions::variantConverter()
{
    // The variant is made from a temporary converter that is gone after this line. The one taken
    // out below must still work, so it cannot depend on the temporary.
    const QVariant variant = QVariant::fromValue(Converter());
    QCOMPARE(QByteArray(variant.metaType().name()), QByteArray("Velmora::Converter"));
    QVERIFY(variant.canConvert<Converter>());
    QVERIFY(!variant.canConvert<Value>());
    const Converter held = variant.value<Converter>();
    const Value miles = held.convert(Value(100, Kilometer), Mile);
    QVERIFY(miles.isValid());
    // 100 × 1000 ÷ 1609.34, worked out by hand in doubles.
    COMPARE_EXACT(miles.number(), 62.137273664980675);
    QCOMPARE(held.categories().size(), Converter().categories().size());
}

void TestQtConventions::versionMacros()
{
    // VELMORA_TEST_PROJECT_VERSION is a macro that this file does not define. The header's string
    // is compared with it first, then with the header's own numbers.
    QCOMPARE(QByteArray(VELMORA_VERSION_STRING), QByteArray(VELMORA_TEST_PROJECT_VERSION));
    QCOMPARE(QStringLiteral("%1.%2.%3").arg(VELMORA_VERSION_MAJOR).arg(VELMORA_VERSION_MINOR).arg(VELMORA_VERSION_PATCH),
             QLatin1String(VELMORA_VERSION_STRING));
    // The parts as the build states them, read here from its version string.
    const QList<QByteArray> parts = QByteArray(VELMORA_TEST_PROJECT_VERSION).split('.');
    // Checked before the parts are used by index below, so a version with two or four parts stops
    // here.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(VELMORA_VERSION_MAJOR, parts[0].toInt());
    QCOMPARE(VELMORA_VERSION_MINOR, parts[1].toInt());
    QCOMPARE(VELMORA_VERSION_PATCH, parts[2].toInt());
    // Each part has a byte of its own: 0.2.1 is 2 × 256 + 1 = 513, or 0x000201.
    QCOMPARE(VELMORA_VERSION, parts[0].toInt() * 0x10000 + parts[1].toInt() * 0x100 + parts[2].toInt());
    // The same encoding as Qt's, so both read alike in #if lines.
    QCOMPARE(VELMORA_VERSION_CHECK(6, 4, 2), 0x060402);
    QCOMPARE(VELMORA_VERSION_CHECK(0, 2, 1), 0x000201);
    // 255 is the largest number a part can have. 256 as the patch would carry over into the minor
    // version's byte.
    QCOMPARE(VELMORA_VERSION_CHECK(1, 0, 255), 0x0100ff);
    QCOMPARE(VELMORA_VERSION_CHECK(6, 4, 2), QT_VERSION_CHECK(6, 4, 2));
}

void TestQtConventions::versionOrder_data()
{
    QTest::addColumn<int>("older");
    QTest::addColumn<int>("newer");

    QTest::newRow("patch") << VELMORA_VERSION_CHECK(0, 2, 0) << VELMORA_VERSION_CHECK(0, 2, 1);
    // 0x0001ff is 511 and 0x000200 is 512: even the highest patch number stays below the next
    // minor version. The row below checks the same one step up, 0x00ffff against 0x010000.
    QTest::newRow("minor over patch") << VELMORA_VERSION_CHECK(0, 1, 255) << VELMORA_VERSION_CHECK(0, 2, 0);
    QTest::newRow("major over minor") << VELMORA_VERSION_CHECK(0, 255, 255) << VELMORA_VERSION_CHECK(1, 0, 0);
    // 0x000100 is version 0.1.0. The check at the top of the file already demands 0.2.0 or later,
    // so the current version must come out larger.
    QTest::newRow("first release") << 0x000100 << VELMORA_VERSION;
}

void TestQtConventions::versionOrder()
{
    QFETCH(int, older);
    QFETCH(int, newer);
    // Six hexadecimal digits with leading zeros show each part as two digits, so a failure can be
    // read as versions.
    QVERIFY2(older < newer, qPrintable(QStringLiteral("0x%1 < 0x%2").arg(older, 6, 16, QLatin1Char('0')).arg(newer, 6, 16, QLatin1Char('0'))));
}

// Creates a QCoreApplication and no GUI, so the tests run without a display. The class with
// Q_OBJECT is declared in a source file, which is why the generated moc file has to be included
// after it.
QTEST_GUILESS_MAIN(TestQtConventions)
#include "tst_qtconventions.moc"
