// SPDX-License-Identifier: LGPL-2.1-or-later
#include <QLocale>

#include "categories_p.h"
#include "categorybuilder_p.h"
#include "currencycategory_p.h"
#include "ratetable_p.h"

#include <iterator>
#include <vector>

namespace Velmora
{

namespace
{

inline constexpr char currencyNameContext[] = "currency name";

// One row per currency. The symbol is the ISO code, never translated. The
// synonyms are the row's translated text, the code, the sign if any, the
// territory's name if any and the currency name.
struct CurrencyRow {
    UnitId id;
    const char *code;
    double factor;
    UnitRole role;
    QLocale::Territory territory;
    const char *sign;
    const char *name;
    const char *synonymsContext;
    const char *synonyms;
    const char *singular;
    const char *plural;
    const char *realFormat;
};

// The currencies without a fixed factor wait for the rate table.
const double noRate = qSNaN();

// clang-format off
const CurrencyRow currencyUnits[] = {
    {Eur, "EUR", 1.0,                 DefaultUnit, QLocale::AnyTerritory,    "€",     VELMORA_I18NC("currency name", "Euro"),                 VELMORA_CONTEXT_TEXT("EUR Euro - unit synonyms for matching user input", "euro;euros"),                                                 VP("%1 euro", "%1 euros"),                                 VR("%1 euros")},
    {Ats, "ATS", 0.0726728,           PlainUnit,   QLocale::Austria,         nullptr, VELMORA_I18NC("currency name", "Austrian Schilling"),   VELMORA_CONTEXT_TEXT("ATS Austrian Schilling - unit synonyms for matching user input", "schilling;schillings"),                         VP("%1 schilling", "%1 schillings"),                       VR("%1 schillings")},
    {Bef, "BEF", 0.0247894,           PlainUnit,   QLocale::Belgium,         nullptr, VELMORA_I18NC("currency name", "Belgian Franc"),        VELMORA_CONTEXT_TEXT("BEF Belgian Franc - unit synonyms for matching user input", "franc;francs"),                                      VP("%1 Belgian franc", "%1 Belgian francs"),               VR("%1 Belgian francs")},
    {Nlg, "NLG", 0.45378,             PlainUnit,   QLocale::Netherlands,     nullptr, VELMORA_I18NC("currency name", "Netherlands Guilder"),  VELMORA_CONTEXT_TEXT("NLG Netherlands Guilder - unit synonyms for matching user input", "guilder;guilders"),                            VP("%1 guilder", "%1 guilders"),                           VR("%1 guilders")},
    {Fim, "FIM", 0.168188,            PlainUnit,   QLocale::Finland,         nullptr, VELMORA_I18NC("currency name", "Finnish Markka"),       VELMORA_CONTEXT_TEXT("FIM Finnish Markka - unit synonyms for matching user input", "markka;markkas;markkaa"),                           VP("%1 markka", "%1 markkas"),                             VR("%1 markkas")},
    {Frf, "FRF", 0.152449,            PlainUnit,   QLocale::France,          nullptr, VELMORA_I18NC("currency name", "French Franc"),         VELMORA_CONTEXT_TEXT("FRF French Franc - unit synonyms for matching user input", "franc;francs"),                                       VP("%1 French franc", "%1 French francs"),                 VR("%1 French francs")},
    {Dem, "DEM", 0.511292,            PlainUnit,   QLocale::Germany,         nullptr, VELMORA_I18NC("currency name", "German Mark"),          VELMORA_CONTEXT_TEXT("DEM German Mark - unit synonyms for matching user input", "mark;marks"),                                          VP("%1 mark", "%1 marks"),                                 VR("%1 marks")},
    {Iep, "IEP", 1.26974,             PlainUnit,   QLocale::Ireland,         nullptr, VELMORA_I18NC("currency name", "Irish Pound"),          VELMORA_CONTEXT_TEXT("IEP Irish Pound - unit synonyms for matching user input", "Irish pound;Irish pounds"),                            VP("%1 Irish pound", "%1 Irish pounds"),                   VR("%1 Irish pounds")},
    {Itl, "ITL", 0.000516457,         PlainUnit,   QLocale::Italy,           nullptr, VELMORA_I18NC("currency name", "Italian Lira"),         VELMORA_CONTEXT_TEXT("ITL Italian Lira - unit synonyms for matching user input", "lira;liras"),                                         VP("%1 Italian lira", "%1 Italian lira"),                  VR("%1 Italian lira")},
    {Luf, "LUF", 0.0247894,           PlainUnit,   QLocale::Luxembourg,      nullptr, VELMORA_I18NC("currency name", "Luxembourgish Franc"),  VELMORA_CONTEXT_TEXT("LUF Luxembourgish Franc - unit synonyms for matching user input", "franc;francs"),                                VP("%1 Luxembourgish franc", "%1 Luxembourgish francs"),   VR("%1 Luxembourgish francs")},
    {Pte, "PTE", 0.00498798,          PlainUnit,   QLocale::Portugal,        nullptr, VELMORA_I18NC("currency name", "Portuguese Escudo"),    VELMORA_CONTEXT_TEXT("PTE Portuguese Escudo - unit synonyms for matching user input", "escudo;escudos"),                                VP("%1 escudo", "%1 escudos"),                             VR("%1 escudos")},
    {Esp, "ESP", 0.00601012,          PlainUnit,   QLocale::Spain,           nullptr, VELMORA_I18NC("currency name", "Spanish Peseta"),       VELMORA_CONTEXT_TEXT("ESP Spanish Peseta - unit synonyms for matching user input", "peseta;pesetas"),                                   VP("%1 peseta", "%1 pesetas"),                             VR("%1 pesetas")},
    {Grd, "GRD", 0.0029347,           PlainUnit,   QLocale::Greece,          nullptr, VELMORA_I18NC("currency name", "Greek Drachma"),        VELMORA_CONTEXT_TEXT("GRD Greek Drachma - unit synonyms for matching user input", "drachma;drachmas"),                                  VP("%1 drachma", "%1 drachmas"),                           VR("%1 drachmas")},
    {Sit, "SIT", 0.00417293,          PlainUnit,   QLocale::Slovenia,        nullptr, VELMORA_I18NC("currency name", "Slovenian Tolar"),      VELMORA_CONTEXT_TEXT("SIT Slovenian Tolar - unit synonyms for matching user input", "tolar;tolars;tolarjev"),                           VP("%1 tolar", "%1 tolars"),                               VR("%1 tolars")},
    {Cyp, "CYP", 1.7086,              PlainUnit,   QLocale::Cyprus,          nullptr, VELMORA_I18NC("currency name", "Cypriot Pound"),        VELMORA_CONTEXT_TEXT("CYP Cypriot Pound - unit synonyms for matching user input", "Cypriot pound;Cypriot pounds"),                      VP("%1 Cypriot pound", "%1 Cypriot pounds"),               VR("%1 Cypriot pounds")},
    {Mtl, "MTL", 2.32937,             PlainUnit,   QLocale::Malta,           nullptr, VELMORA_I18NC("currency name", "Maltese Lira"),         VELMORA_CONTEXT_TEXT("MTL Maltese Lira - unit synonyms for matching user input", "Maltese lira"),                                       VP("%1 Maltese lira", "%1 Maltese lira"),                  VR("%1 Maltese lira")},
    {Skk, "SKK", 0.0331939,           PlainUnit,   QLocale::Slovakia,        nullptr, VELMORA_I18NC("currency name", "Slovak Koruna"),        VELMORA_CONTEXT_TEXT("SKK Slovak Koruna - unit synonyms for matching user input", "koruna;korunas;koruny;korun"),                       VP("%1 Slovak koruna", "%1 Slovak korunas"),               VR("%1 Slovak korunas")},
    {Xpf, "XPF", 0.00838,             PlainUnit,   QLocale::FrenchPolynesia, nullptr, VELMORA_I18NC("currency name", "CFP franc"),            VELMORA_CONTEXT_TEXT("XPF CFP franc - unit synonyms for matching user input", "CFP;CFP franc;CFP francs;Pacific franc;Pacific francs"), VP("%1 CFP franc", "%1 CFP francs"),                       VR("%1 CFP francs")},
    {Usd, "USD", noRate,              CommonUnit,  QLocale::UnitedStates,    "$",     VELMORA_I18NC("currency name", "United States Dollar"), VELMORA_CONTEXT_TEXT("USD United States Dollar - unit synonyms for matching user input", "dollar;dollars"),                             VP("%1 United States dollar", "%1 United States dollars"), VR("%1 United States dollars")},
    {Jpy, "JPY", noRate,              CommonUnit,  QLocale::Japan,           "¥",     VELMORA_I18NC("currency name", "Japanese Yen"),         VELMORA_CONTEXT_TEXT("JPY Japanese Yen - unit synonyms for matching user input", "yen"),                                                VP("%1 yen", "%1 yen"),                                    VR("%1 yen")},
    {Bgn, "BGN", noRate,              PlainUnit,   QLocale::Bulgaria,        nullptr, VELMORA_I18NC("currency name", "Bulgarian Lev"),        VELMORA_CONTEXT_TEXT("BGN Bulgarian Lev - unit synonyms for matching user input", "lev;leva"),                                          VP("%1 lev", "%1 leva"),                                   VR("%1 leva")},
    {Czk, "CZK", noRate,              PlainUnit,   QLocale::Czechia,         nullptr, VELMORA_I18NC("currency name", "Czech Koruna"),         VELMORA_CONTEXT_TEXT("CZK Czech Koruna - unit synonyms for matching user input", "koruna;korunas"),                                     VP("%1 Czech koruna", "%1 Czech korunas"),                 VR("%1 Czech korunas")},
    {Dkk, "DKK", noRate,              PlainUnit,   QLocale::Denmark,         nullptr, VELMORA_I18NC("currency name", "Danish Krone"),         VELMORA_CONTEXT_TEXT("DKK Danish Krone - unit synonyms for matching user input", "Danish krone;Danish kroner"),                         VP("%1 Danish krone", "%1 Danish kroner"),                 VR("%1 Danish kroner")},
    {Eek, "EEK", noRate,              PlainUnit,   QLocale::Estonia,         nullptr, VELMORA_I18NC("currency name", "Estonian Kroon"),       VELMORA_CONTEXT_TEXT("EEK Estonian Kroon - unit synonyms for matching user input", "kroon;kroons;krooni"),                              VP("%1 kroon", "%1 kroons"),                               VR("%1 kroons")},
    {Gbp, "GBP", noRate,              CommonUnit,  QLocale::UnitedKingdom,   "£",     VELMORA_I18NC("currency name", "British Pound"),        VELMORA_CONTEXT_TEXT("GBP British Pound - unit synonyms for matching user input", "pound;pounds;pound sterling;pounds sterling"),       VP("%1 pound sterling", "%1 pounds sterling"),             VR("%1 pounds sterling")},
    {Huf, "HUF", noRate,              PlainUnit,   QLocale::Hungary,         nullptr, VELMORA_I18NC("currency name", "Hungarian Forint"),     VELMORA_CONTEXT_TEXT("HUF hungarian Forint - unit synonyms for matching user input", "forint"),                                         VP("%1 forint", "%1 forint"),                              VR("%1 forint")},
    {Ils, "ILS", noRate,              PlainUnit,   QLocale::Israel,          nullptr, VELMORA_I18NC("currency name", "Israeli New Shekel"),   VELMORA_CONTEXT_TEXT("ILS Israeli New Shekel - unit synonyms for matching user input", "shekel;shekels;sheqel;sheqels;sheqalim"),       VP("%1 shekel", "%1 shekels"),                             VR("%1 shekels")},
    {Ltl, "LTL", noRate,              PlainUnit,   QLocale::Lithuania,       nullptr, VELMORA_I18NC("currency name", "Lithuanian Litas"),     VELMORA_CONTEXT_TEXT("LTL Lithuanian Litas - unit synonyms for matching user input", "litas;litai;litu"),                               VP("%1 litas", "%1 litai"),                                VR("%1 litas")},
    {Lvl, "LVL", noRate,              PlainUnit,   QLocale::Latvia,          nullptr, VELMORA_I18NC("currency name", "Latvian Lats"),         VELMORA_CONTEXT_TEXT("LVL Latvian Lats - unit synonyms for matching user input", "lats;lati"),                                          VP("%1 lats", "%1 lati"),                                  VR("%1 lati")},
    {Pln, "PLN", noRate,              PlainUnit,   QLocale::Poland,          nullptr, VELMORA_I18NC("currency name", "Polish Zloty"),         VELMORA_CONTEXT_TEXT("PLN Polish Zloty - unit synonyms for matching user input", "zloty;zlotys;zloties"),                               VP("%1 zloty", "%1 zlotys"),                               VR("%1 zlotys")},
    {Ron, "RON", noRate,              PlainUnit,   QLocale::Romania,         nullptr, VELMORA_I18NC("currency name", "Romanian Leu"),         VELMORA_CONTEXT_TEXT("RON Romanian Leu - unit synonyms for matching user input", "leu;lei"),                                            VP("%1 leu", "%1 lei"),                                    VR("%1 lei")},
    {Sek, "SEK", noRate,              PlainUnit,   QLocale::Sweden,          nullptr, VELMORA_I18NC("currency name", "Swedish Krona"),        VELMORA_CONTEXT_TEXT("SEK Swedish Krona - unit synonyms for matching user input", "krona;kronor"),                                      VP("%1 krona", "%1 kronor"),                               VR("%1 kronor")},
    {Chf, "CHF", noRate,              PlainUnit,   QLocale::Switzerland,     nullptr, VELMORA_I18NC("currency name", "Swiss Franc"),          VELMORA_CONTEXT_TEXT("CHF Swiss Franc - unit synonyms for matching user input", "franc;francs"),                                        VP("%1 Swiss franc", "%1 Swiss francs"),                   VR("%1 Swiss francs")},
    {Nok, "NOK", noRate,              PlainUnit,   QLocale::Norway,          nullptr, VELMORA_I18NC("currency name", "Norwegian Krone"),      VELMORA_CONTEXT_TEXT("Norwegian Krone - unit synonyms for matching user input", "Norwegian krone;Norwegian kroner"),                    VP("%1 Norwegian krone", "%1 Norwegian kroner"),           VR("%1 Norwegian kroner")},
    {Hrk, "HRK", 0.13272280841462605, PlainUnit,   QLocale::Croatia,         nullptr, VELMORA_I18NC("currency name", "Croatian Kuna"),        VELMORA_CONTEXT_TEXT("HRK Croatian Kuna - unit synonyms for matching user input", "kuna;kune"),                                         VP("%1 kuna", "%1 kune"),                                  VR("%1 kune")},
    {Rub, "RUB", noRate,              PlainUnit,   QLocale::Russia,          nullptr, VELMORA_I18NC("currency name", "Russian Ruble"),        VELMORA_CONTEXT_TEXT("RUB Russian Ruble - unit synonyms for matching user input", "ruble;rubles;rouble;roubles"),                       VP("%1 ruble", "%1 rubles"),                               VR("%1 rubles")},
    {Try, "TRY", noRate,              PlainUnit,   QLocale::Turkey,          nullptr, VELMORA_I18NC("currency name", "Turkish Lira"),         VELMORA_CONTEXT_TEXT("TRY Turkish Lira - unit synonyms for matching user input", "lira"),                                               VP("%1 Turkish lira", "%1 Turkish lira"),                  VR("%1 Turkish lira")},
    {Aud, "AUD", noRate,              PlainUnit,   QLocale::Australia,       nullptr, VELMORA_I18NC("currency name", "Australian Dollar"),    VELMORA_CONTEXT_TEXT("AUD Australian Dollar - unit synonyms for matching user input", "Australian dollar;Australian dollars"),          VP("%1 Australian dollar", "%1 Australian dollars"),       VR("%1 Australian dollars")},
    {Brl, "BRL", noRate,              PlainUnit,   QLocale::Brazil,          nullptr, VELMORA_I18NC("currency name", "Brazilian Real"),       VELMORA_CONTEXT_TEXT("BRL Brazilian Real - unit synonyms for matching user input", "real;reais"),                                       VP("%1 real", "%1 reais"),                                 VR("%1 reais")},
    {Cad, "CAD", noRate,              CommonUnit,  QLocale::Canada,          nullptr, VELMORA_I18NC("currency name", "Canadian Dollar"),      VELMORA_CONTEXT_TEXT("Canadian Dollar - unit synonyms for matching user input", "Canadian dollar;Canadian dollars"),                    VP("%1 Canadian dollar", "%1 Canadian dollars"),           VR("%1 Canadian dollars")},
    {Cny, "CNY", noRate,              PlainUnit,   QLocale::China,           nullptr, VELMORA_I18NC("currency name", "Chinese Yuan"),         VELMORA_CONTEXT_TEXT("Chinese Yuan - unit synonyms for matching user input", "yuan"),                                                   VP("%1 yuan", "%1 yuan"),                                  VR("%1 yuan")},
    {Hkd, "HKD", noRate,              PlainUnit,   QLocale::HongKong,        nullptr, VELMORA_I18NC("currency name", "Hong Kong Dollar"),     VELMORA_CONTEXT_TEXT("Hong Kong Dollar - unit synonyms for matching user input", "Hong Kong dollar;Hong Kong dollars"),                 VP("%1 Hong Kong dollar", "%1 Hong Kong dollars"),         VR("%1 Hong Kong dollars")},
    {Idr, "IDR", noRate,              PlainUnit,   QLocale::Indonesia,       nullptr, VELMORA_I18NC("currency name", "Indonesian Rupiah"),    VELMORA_CONTEXT_TEXT("IDR Indonesian Rupiah - unit synonyms for matching user input", "rupiah;rupiahs"),                                VP("%1 rupiah", "%1 rupiahs"),                             VR("%1 rupiahs")},
    {Inr, "INR", noRate,              PlainUnit,   QLocale::India,           nullptr, VELMORA_I18NC("currency name", "Indian Rupee"),         VELMORA_CONTEXT_TEXT("INR Indian Rupee - unit synonyms for matching user input", "rupee;rupees"),                                       VP("%1 rupee", "%1 rupees"),                               VR("%1 rupees")},
    {Krw, "KRW", noRate,              PlainUnit,   QLocale::SouthKorea,      nullptr, VELMORA_I18NC("currency name", "Korean Won"),           VELMORA_CONTEXT_TEXT("KRW Korean Won - unit synonyms for matching user input", "won"),                                                  VP("%1 won", "%1 won"),                                    VR("%1 won")},
    {Mxn, "MXN", noRate,              PlainUnit,   QLocale::Mexico,          nullptr, VELMORA_I18NC("currency name", "Mexican Peso"),         VELMORA_CONTEXT_TEXT("MXN Mexican Peso - unit synonyms for matching user input", "Mexican peso;Mexican pesos"),                         VP("%1 Mexican peso", "%1 Mexican pesos"),                 VR("%1 Mexican pesos")},
    {Myr, "MYR", noRate,              PlainUnit,   QLocale::Malaysia,        nullptr, VELMORA_I18NC("currency name", "Malaysian Ringgit"),    VELMORA_CONTEXT_TEXT("MYR Malaysian Ringgit - unit synonyms for matching user input", "ringgit;ringgits"),                              VP("%1 ringgit", "%1 ringgit"),                            VR("%1 ringgit")},
    {Nzd, "NZD", noRate,              PlainUnit,   QLocale::NewZealand,      nullptr, VELMORA_I18NC("currency name", "New Zealand Dollar"),   VELMORA_CONTEXT_TEXT("NZD New Zealand Dollar - unit synonyms for matching user input", "New Zealand dollar;New Zealand dollars"),       VP("%1 New Zealand dollar", "%1 New Zealand dollars"),     VR("%1 New Zealand dollars")},
    {Php, "PHP", noRate,              PlainUnit,   QLocale::Philippines,     nullptr, VELMORA_I18NC("currency name", "Philippine Peso"),      VELMORA_CONTEXT_TEXT("PHP Philippine Peso - unit synonyms for matching user input", "Philippine peso;Philippine pesos"),                VP("%1 Philippine peso", "%1 Philippine pesos"),           VR("%1 Philippine pesos")},
    {Sgd, "SGD", noRate,              PlainUnit,   QLocale::Singapore,       nullptr, VELMORA_I18NC("currency name", "Singapore Dollar"),     VELMORA_CONTEXT_TEXT("SGD Singapore Dollar - unit synonyms for matching user input", "Singapore dollar;Singapore dollars"),             VP("%1 Singapore dollar", "%1 Singapore dollars"),         VR("%1 Singapore dollars")},
    {Thb, "THB", noRate,              PlainUnit,   QLocale::Thailand,        nullptr, VELMORA_I18NC("currency name", "Thai Baht"),            VELMORA_CONTEXT_TEXT("THB Thai Baht - unit synonyms for matching user input", "baht"),                                                  VP("%1 baht", "%1 baht"),                                  VR("%1 baht")},
    {Zar, "ZAR", noRate,              PlainUnit,   QLocale::SouthAfrica,     nullptr, VELMORA_I18NC("currency name", "South African Rand"),   VELMORA_CONTEXT_TEXT("South African Rand - unit synonyms for matching user input", "rand"),                                             VP("%1 rand", "%1 rand"),                                  VR("%1 rand")},
    {Isk, "ISK", noRate,              PlainUnit,   QLocale::Iceland,         nullptr, VELMORA_I18NC("currency name", "Icelandic Krona"),      VELMORA_CONTEXT_TEXT("Icelandic Krona - unit synonyms for matching user input", "Icelandic krona;Icelandic crown"),                     VP("%1 Icelandic krona", "%1 Icelandic kronur"),           VR("%1 Icelandic kronur")},
};
// clang-format on

} // namespace

CurrencyCategoryPrivate::CurrencyCategoryPrivate(CategoryId id, const QString &name, const QString &description)
    : UnitCategoryPrivate(id, name, description)
{
}

CurrencyCategoryPrivate::~CurrencyCategoryPrivate()
{
    // A download may outlive the category at exit: its end must not reach us.
    QObject::disconnect(m_replyConnection);
}

Value CurrencyCategoryPrivate::convert(const Value &value, const Unit &toUnit) const
{
    if (!m_ratesLoaded.load(std::memory_order_acquire))
        loadTable();
    return UnitCategoryPrivate::convert(value, toUnit);
}

void CurrencyCategoryPrivate::loadTable() const
{
    const std::lock_guard<std::mutex> lock(m_readMutex);
    // Another thread may have read it while this one waited.
    if (m_ratesLoaded.load(std::memory_order_relaxed))
        return;
    const QString path = currencyCacheFilePath();
    if (m_haveFailed && path == m_failedPath && fileStamp(path) == m_failedStamp)
        return;
    FileStamp stamp;
    const bool loaded = readConversionTable(*this, path, &stamp);
    m_failedPath = path;
    m_failedStamp = stamp;
    m_haveFailed = !loaded;
    m_ratesLoaded.store(loaded, std::memory_order_release);
}

bool CurrencyCategoryPrivate::reloadTable()
{
    const std::lock_guard<std::mutex> lock(m_readMutex);
    const QString path = currencyCacheFilePath();
    FileStamp stamp;
    const bool loaded = readConversionTable(*this, path, &stamp);
    m_failedPath = path;
    m_failedStamp = stamp;
    m_haveFailed = !loaded;
    m_ratesLoaded.store(loaded, std::memory_order_release);
    return loaded;
}

QExplicitlySharedDataPointer<CurrencyCategoryPrivate> buildCurrencyCategory()
{
    auto *dd = new CurrencyCategoryPrivate(CurrencyCategory, renderText(nullptr, VELMORA_I18N("Currency")),
                                           renderText(nullptr, VELMORA_I18N("From ECB")));
    const QExplicitlySharedDataPointer<CurrencyCategoryPrivate> result(dd);
    const TranslatableText symbolFormat =
        makeContextText(translationDomain, VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (currency)", "%1 %2"));

    std::vector<UnitWithRole> units;
    units.reserve(std::size(currencyUnits));
    for (const CurrencyRow &row : currencyUnits) {
        const QString code = QLatin1String(row.code);
        const QString description = renderMessage(translationDomain, currencyNameContext, row.name);
        const QString translated = renderMessage(translationDomain, row.synonymsContext, row.synonyms);
        const QString sign = row.sign ? QString::fromUtf8(row.sign) : QString();
        const QString territory =
            row.territory != QLocale::AnyTerritory ? QLocale::territoryToString(row.territory) : QString();
        // Assembled in one buffer: the name is the description, rendered once.
        QString synonyms;
        synonyms.reserve(translated.size() + code.size() + sign.size() + territory.size() + description.size() + 4);
        synonyms.append(translated).append(QLatin1Char(';')).append(code);
        if (row.sign)
            synonyms.append(QLatin1Char(';')).append(sign);
        if (row.territory != QLocale::AnyTerritory)
            synonyms.append(QLatin1Char(';')).append(territory);
        synonyms.append(QLatin1Char(';')).append(description);

        auto *unit = new UnitPrivate(CurrencyCategory, row.id, row.factor, code, description, synonyms, symbolFormat,
                                     makeContextText(translationDomain, realFormatContext, row.realFormat),
                                     makePluralText(translationDomain, integerFormatContext, row.singular, row.plural));
        units.push_back({Unit(unit), row.role});
    }
    dd->addUnits(units.data(), units.size());
    return result;
}

UnitCategory makeCurrencyCategory()
{
    return UnitCategory(buildCurrencyCategory().data());
}

} // namespace Velmora
