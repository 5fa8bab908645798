// SPDX-License-Identifier: LGPL-2.1-or-later
#include "rates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QLoggingCategory>

#include <Velmora/currency.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>

#include "messages.h"
#include "output.h"

#include <cmath>

using namespace Velmora;

namespace VelmoraConvert
{

namespace
{

// Converted to local time first, so the reader sees their own clock time whatever zone the stored
// time is in.
QString dateText(const QDateTime &time)
{
    return time.toLocalTime().toString(Qt::ISODate);
}

// The cached table's rates, by the day they are for where the document says.
QString ratesText()
{
    // The result is a phrase without capital or full stop, because updateRates() sets it into
    // longer sentences such as "the %1 stay in use".
    const QDate date = Currency::conversionTableDate();
    if (date.isValid())
        return TOOL_I18N("rates of %1").arg(QLocale().toString(date, QLocale::LongFormat));
    return TOOL_I18N("rates downloaded %1").arg(dateText(Currency::lastConversionTableUpdate()));
}

// Reports and gives the exit status together, so a caller can leave with a single return.
int fail(const QString &message)
{
    Output::message(message);
    return ConversionFailed;
}

} // namespace

// A currency without a rate converts to NaN, which has to be tested with isnan() because it
// compares unequal even to itself. Units of other categories are never reported, whatever they
// convert to.
bool lacksRate(const Unit &unit)
{
    return unit.categoryId() == CurrencyCategory && std::isnan(unit.toDefault(1.0));
}

QString noRateText(const Unit &unit)
{
    return TOOL_I18N("no exchange rate for %1 yet: run velmora-convert --update-rates").arg(unit.symbol());
}

// The count is used twice: as a number to choose between singular and plural, and as text in the
// locale's form to fill %1.
QString withoutRateText(int count)
{
    return TOOL_I18NP("%1 currency has no exchange rate yet: run velmora-convert --update-rates",
                      "%1 currencies have no exchange rate yet: run velmora-convert --update-rates", count)
        .arg(QLocale().toString(count));
}

// Runs the download to its end and gives the exit status. The application object must exist before
// the job is requested, as the event loop below runs on it. It keeps a reference to argc, hence
// the reference parameter.
int updateRates(int &argc, char **argv, const Converter &converter, Output &output)
{
    QCoreApplication app(argc, argv);
    // The tool says what became of the download itself, failures included;
    // the library's log would say it a second time. QT_LOGGING_RULES still
    // turns it on.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.velmora=false"));

    // A period of 0 asks for a download unless the table was saved this second.
    UpdateJob *job = converter.category(CurrencyCategory).syncConversionTable(std::chrono::seconds(0));
    // No job does not have to mean failure: the last sync result tells a table that is already
    // current, which is a success, from the reasons why nothing could start.
    if (!job) {
        switch (Currency::lastSyncResult()) {
        case Currency::TableFresh:
        case Currency::DownloadStarted:
            output.writeLine(TOOL_I18N("Rates are current: %1").arg(ratesText()));
            return output.failed() ? ConversionFailed : Success;
        case Currency::DownloadsSwitchedOff:
            return fail(TOOL_I18N("no download started: downloads are switched off (LUMOVELMORA_NO_DOWNLOAD)"));
        case Currency::HostOffline:
            return fail(TOOL_I18N("no download started: the host is offline"));
        case Currency::NotHttps:
            return fail(TOOL_I18N("no download started: LUMOVELMORA_RATES_URL is not an https URL"));
        case Currency::NetworkUnavailable:
        case Currency::NoApplication:
        case Currency::NotSynced:
            break;
        }
        return fail(TOOL_I18N("no download started: the network support of the library could not be loaded"));
    }
    // Stays Pending if the loop ends before the job has finished, which then counts as a failed
    // download below.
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
    // Blocks until the handler above calls quit(), so the locals it captures by reference are
    // still alive when it runs.
    app.exec();

    // The date the job reported is preferred; without one, ratesText() describes the cached table
    // instead.
    if (outcome == UpdateJob::Updated) {
        if (date.isValid())
            output.writeLine(
                TOOL_I18N("Rates updated: rates of %1").arg(QLocale().toString(date, QLocale::LongFormat)));
        else
            output.writeLine(TOOL_I18N("Rates updated: %1").arg(ratesText()));
        return output.failed() ? ConversionFailed : Success;
    }
    // A failed download gives a failure status even when older rates remain usable; the message
    // tells the user which of the two cases applies.
    const QString kept = Currency::hasUsableConversionTable() ? TOOL_I18N("the %1 stay in use").arg(ratesText())
                                                              : TOOL_I18N("no rates are available yet");
    return fail(TOOL_I18N("the download failed: %1; %2").arg(error, kept));
}

} // namespace VelmoraConvert
