// velmora-convert: converts an amount between units from the command line.
//
//   velmora-convert 100 km mi      the amount in the target unit
//   velmora-convert 100 km         the amount in each common unit of its category
//   velmora-convert --list         every category with its units
//   velmora-convert --update-rates downloads the euro reference rates
//
// Currencies convert with the rates downloaded last; the retired euro-area
// currencies convert at their fixed rates without any download.
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>
#include <Velmora/value.h>

#include <cmath>
#include <cstdio>

using namespace Velmora;

namespace
{

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "velmora-convert: " << message << '\n';
    return 1;
}

void usage(QTextStream &stream)
{
    stream << "Usage: velmora-convert AMOUNT UNIT [TARGET-UNIT]\n"
              "       velmora-convert --list\n"
              "       velmora-convert --update-rates\n";
}

// Rounds for a reader: four significant decimals for small amounts, two places
// for large ones.
Value readable(Value value)
{
    const double magnitude = std::fabs(value.number());
    if (std::isfinite(magnitude) && magnitude >= 1.0)
        return value.round(magnitude >= 1000.0 ? 2 : 4);
    return value;
}

QString render(const Value &value)
{
    const Value rounded = readable(value);
    const double number = rounded.number();
    const double magnitude = std::fabs(number);
    // Very large and very small amounts read best in exponent form.
    if (magnitude != 0.0 && (magnitude < 1e-4 || magnitude >= 1e15))
        return rounded.toString(0, 'g', 6);
    // Whole amounts take the unit's integer form ("1 mile", "5 miles").
    if (number == std::trunc(number) && magnitude < 2147483648.0)
        return rounded.toString();
    return rounded.toString(0, 'g', 15);
}

int list(const Converter &converter)
{
    for (const UnitCategory &category : converter.categories()) {
        out() << category.name() << '\n';
        for (const Unit &unit : category.units())
            out() << "    " << unit.symbol() << "\t" << unit.description() << '\n';
    }
    return 0;
}

QString dateText(const QDateTime &time)
{
    return time.toLocalTime().toString(Qt::ISODate);
}

// A currency without a rate converts to nothing until rates are downloaded.
bool lacksRate(const Unit &unit)
{
    return unit.categoryId() == CurrencyCategory && std::isnan(unit.toDefault(1.0));
}

int noRate(const Unit &unit)
{
    return fail(QStringLiteral("no exchange rate for %1 yet: run velmora-convert --update-rates").arg(unit.symbol()));
}

// The rates' own date when the table names one, else when it was saved.
QString ratesText()
{
    const QDate date = Currency::conversionTableDate();
    if (date.isValid())
        return QStringLiteral("rates of %1").arg(date.toString(Qt::ISODate));
    return QStringLiteral("rates downloaded %1").arg(dateText(Currency::lastConversionTableUpdate()));
}

int updateRates(QCoreApplication &app, const Converter &converter)
{
    const QDateTime before = Currency::lastConversionTableUpdate();
    // A period of 0 asks for a download unless the table was saved this second.
    UpdateJob *job = converter.category(CurrencyCategory).syncConversionTable(std::chrono::seconds(0));
    if (!job) {
        if (before.isValid() && before.secsTo(QDateTime::currentDateTime()) == 0) {
            out() << "Rates are current: " << ratesText() << '\n';
            return 0;
        }
        if (qEnvironmentVariableIsSet("LUMOVELMORA_NO_DOWNLOAD"))
            return fail(QStringLiteral("no download started: downloads are switched off (LUMOVELMORA_NO_DOWNLOAD)"));
        return fail(QStringLiteral("no download started: the host is offline, or LUMOVELMORA_RATES_URL is not an "
                                   "https URL"));
    }
    UpdateJob::Outcome outcome = UpdateJob::Pending;
    QString error;
    QDate date;
    // Read while the job still exists: it deletes itself after finished().
    QObject::connect(job, &UpdateJob::finished, &app, [&] {
        outcome = job->outcome();
        error = job->errorString();
        date = job->ratesDate();
        app.quit();
    });
    app.exec();

    if (outcome == UpdateJob::Updated) {
        if (date.isValid())
            out() << "Rates updated: rates of " << date.toString(Qt::ISODate) << '\n';
        else
            out() << "Rates updated: " << ratesText() << '\n';
        return 0;
    }
    const QString kept = Currency::lastConversionTableUpdate().isValid()
        ? QStringLiteral("the %1 stay in use").arg(ratesText())
        : QStringLiteral("no rates are available yet");
    return fail(QStringLiteral("the download failed: %1; %2").arg(error, kept));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const Converter converter;

    if (arguments.size() == 1 && (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h"))) {
        usage(out());
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == QLatin1String("--list"))
        return list(converter);
    if (arguments.size() == 1 && arguments[0] == QLatin1String("--update-rates"))
        return updateRates(app, converter);
    if (arguments.size() < 2 || arguments.size() > 3) {
        QTextStream err(stderr);
        usage(err);
        return 1;
    }

    bool isNumber = false;
    double amount = arguments[0].toDouble(&isNumber);
    if (!isNumber)
        amount = QLocale().toDouble(arguments[0], &isNumber);
    if (!isNumber || std::isnan(amount))
        return fail(QStringLiteral("'%1' is not a number").arg(arguments[0]));

    const Value value(amount, arguments[1]);
    if (!value.isValid())
        return fail(QStringLiteral("unknown unit '%1'").arg(arguments[1]));
    const UnitCategory category = value.unit().category();

    if (arguments.size() == 3) {
        const QString &target = arguments[2];
        const Value converted = value.convertTo(target);
        if (converted.isNull()) {
            const UnitCategory other = converter.categoryForUnit(target);
            if (other.isNull())
                return fail(QStringLiteral("unknown unit '%1'").arg(target));
            return fail(QStringLiteral("cannot convert %1 (%2) to %3 (%4)")
                            .arg(value.unit().description(), category.name(), target, other.name()));
        }
        if (!converted.isValid()) {
            if (lacksRate(value.unit()))
                return noRate(value.unit());
            if (lacksRate(converted.unit()))
                return noRate(converted.unit());
            return fail(QStringLiteral("%1 has no value in %2").arg(value.toString(), target));
        }
        out() << render(converted) << '\n';
        return 0;
    }

    bool ratesMissing = false;
    for (const Unit &unit : category.mostCommonUnits()) {
        const Value converted = value.convertTo(unit);
        if (converted.isValid())
            out() << render(converted) << '\n';
        ratesMissing = ratesMissing || lacksRate(unit) || lacksRate(value.unit());
    }
    if (ratesMissing)
        QTextStream(stderr) << "velmora-convert: some currencies have no exchange rate yet: "
                               "run velmora-convert --update-rates\n";
    return 0;
}
