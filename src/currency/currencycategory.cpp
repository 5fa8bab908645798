// SPDX-License-Identifier: LGPL-2.1-or-later
#include <QLocale>
#include <QStringDecoder>

#include "categories_p.h"
#include "categorybuilder_p.h"
#include "currencycategory_p.h"
#include "ratetable_p.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

namespace Velmora
{

namespace
{

// An array rather than a pointer, so that sizeof gives its length (14 bytes, 13 without the
// terminator) to the catalogue lookup. The rows spell the same context inside VELMORA_I18NC, but
// only the name ends up in the row, so the hash and the lookup take the context from here. The two
// spellings have to stay equal.
inline constexpr char currencyNameContext[] = "currency name";

// One row per currency. The symbol is the ISO code, never translated. The
// synonyms are the row's translated text, the code, the sign if any, the
// territory's name if any and the currency name.
// UTF-16 the compiler prepared, with its length.
struct StaticText {
    // Points into a string literal, which lives as long as the program; staticString relies on
    // that when it wraps the text without copying it.
    const char16_t *data;
    // Counted in UTF-16 code units, without the terminator.
    qsizetype size;
};
// The u"" in front turns the whole run of adjacent literals into UTF-16, so the argument must
// consist of literals and cannot be a pointer. The size is bytes over two, less the terminator:
// for ";€" that is 6 / 2 - 1 = 2.
#define VELMORA_UTF16(text) StaticText{u"" text, qsizetype(sizeof(u"" text) / sizeof(char16_t)) - 1}

// Filled by position from VELMORA_CURRENCY, so the members must keep the order of that macro's
// initializer. Two of its arguments fill two members each: the synonyms give synonymsContext and
// synonyms, the integer format gives singular and plural.
struct CurrencyRow {
    UnitId id;
    // What one unit is worth in euros: 1.0 for EUR itself, 0.0726728 for ATS. A row with noRate
    // holds a NaN until a rate is loaded; arithmetic on it gives NaN again, which Value::isValid()
    // rejects.
    double factor;
    UnitRole role;
    // AnyTerritory marks a row without a territory; the builder then leaves the territory and its
    // separator out of the synonyms.
    QLocale::Territory territory;
    const char *name;
    // Differs from row to row, which lets equal lists be translated apart: BEF, FRF, LUF and CHF
    // all have "franc;francs" as their synonyms.
    const char *synonymsContext;
    const char *synonyms;
    const char *singular;
    const char *plural;
    // Goes with singular and plural: those two make the unit's integer text, this one its text for
    // real numbers.
    const char *realFormat;
    // UTF-16 the compiler prepared: the sign and the territory's English
    // name, each with the separator in front (empty where the row has none),
    // and the code, the name and the whole synonym list untranslated.
    StaticText sign;
    // Kept to be compared with what QLocale says at run time, after withoutSeparator has removed
    // the leading separator.
    StaticText territoryName;
    // Serves as the unit's symbol and, in the lists put together at run time, as one of the
    // synonyms.
    StaticText utf16Code;
    StaticText utf16Name;
    // Holds the order that the run-time assembly in buildCurrencyCategory repeats: synonyms, code,
    // sign, territory, name.
    StaticText utf16Synonyms;
    // The catalogue keys of the name and the synonyms, hashed by the
    // compiler, and the UTF-8 lengths of the texts and the synonyms' context.
    quint32 nameHash;
    // Made from the row's own synonyms context together with the synonyms, while nameHash uses the
    // shared currencyNameContext. A lookup has to pass the same context and text as went into the
    // hash.
    quint32 synonymsHash;
    quint16 nameLength;
    // In bytes and without the terminator, so "euro;euros" has 10. A quint16 ends at 65535, which
    // bounds how long a row's texts may grow.
    quint16 synonymsLength;
    quint16 synonymsContextLength;
};

// The halves of a marker that stands for two fields.
#define VELMORA_FIRST(first, second) first
// The argument is a marker that expands to exactly two parts with one comma between them. It works
// because VELMORA_CURRENCY expands its own arguments before these macros are applied, so the
// marker has already become two arguments by then.
#define VELMORA_SECOND(first, second) second
// The territory's English name is the one QLocale gives; the builder checks
// that it still does before it uses the prepared list.
#define VELMORA_TERRITORY(territory, englishName) QLocale::territory, ";" englishName
#define VELMORA_NO_TERRITORY QLocale::AnyTerritory, ""
// The separator belongs to the sign, so the literal can be joined straight behind the code, and a
// row without a sign leaves no empty entry in the list.
#define VELMORA_SIGN(sign) ";" sign
#define VELMORA_NO_SIGN ""
// Builds a whole row from literals, each text once as UTF-8 and, where the builder wants it, once
// as UTF-16. The prepared list joins the synonyms, code, sign, territory and name: ATS becomes
// "schilling;schillings;ATS;Austria;Austrian Schilling" and USD becomes
// "dollar;dollars;USD;$;United States;United States Dollar". A change of this order must be made
// in both run-time assemblies in buildCurrencyCategory too, or lists would differ between
// translated and untranslated rows.
#define VELMORA_CURRENCY(id, code, factor, role, territory, sign, name, synonyms, integerFormat, realFormat)        \
    {                                                                                                               \
        id, factor, role, VELMORA_FIRST(territory), name, synonyms, integerFormat, realFormat, VELMORA_UTF16(sign), \
            VELMORA_UTF16(VELMORA_SECOND(territory)), VELMORA_UTF16(code), VELMORA_UTF16(name),                     \
            VELMORA_UTF16(VELMORA_SECOND(synonyms) ";" code sign VELMORA_SECOND(territory) ";" name),               \
            catalogueArrayKeyHash(currencyNameContext, name), catalogueArrayKeyHash(synonyms),                      \
            quint16(sizeof(name) - 1), quint16(sizeof(VELMORA_SECOND(synonyms)) - 1),                               \
            quint16(sizeof(VELMORA_FIRST(synonyms)) - 1)                                                            \
    }

// A string over static UTF-16, without a copy.
QString staticString(StaticText text)
{
    // fromRawData keeps the pointer and copies only when the string is modified, so the text must
    // outlive every string made from it; literals do. QChar has the layout of char16_t, which
    // makes the cast possible. A text of size 0 gives a null string.
    return text.size ? QString::fromRawData(reinterpret_cast<const QChar *>(text.data), text.size) : QString();
}

// Only for the sign and the territory's name, which start with a separator: ";Austria" with 8 code
// units gives "Austria" with 7. The code or the name would lose its first letter here.
QStringView withoutSeparator(StaticText text)
{
    // The size is tested first because an empty text has no separator to skip, and the subtraction
    // would give -1. The null view returned then equals the null territory string the builder uses
    // for a row with AnyTerritory.
    return text.size ? QStringView(text.data + 1, text.size - 1) : QStringView();
}

// The currencies without a fixed factor wait for the rate table.
// Constant, as qSNaN() is not: the table is compile-time data.
constexpr double noRate = std::numeric_limits<double>::signaling_NaN();

// clang-format off
constexpr CurrencyRow currencyUnits[] = {
    VELMORA_CURRENCY(Eur, "EUR", 1.0,                 DefaultUnit, VELMORA_NO_TERRITORY, VELMORA_SIGN("€"), VELMORA_I18NC("currency name", "Euro"),                 VELMORA_CONTEXT_TEXT("EUR Euro - unit synonyms for matching user input", "euro;euros"),                                                 VP("%1 euro", "%1 euros"),                                 VR("%1 euros")),
    VELMORA_CURRENCY(Ats, "ATS", 0.0726728,           PlainUnit, VELMORA_TERRITORY(Austria, "Austria"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Austrian Schilling"),   VELMORA_CONTEXT_TEXT("ATS Austrian Schilling - unit synonyms for matching user input", "schilling;schillings"),                         VP("%1 schilling", "%1 schillings"),                       VR("%1 schillings")),
    VELMORA_CURRENCY(Bef, "BEF", 0.0247894,           PlainUnit, VELMORA_TERRITORY(Belgium, "Belgium"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Belgian Franc"),        VELMORA_CONTEXT_TEXT("BEF Belgian Franc - unit synonyms for matching user input", "franc;francs"),                                      VP("%1 Belgian franc", "%1 Belgian francs"),               VR("%1 Belgian francs")),
    VELMORA_CURRENCY(Nlg, "NLG", 0.45378,             PlainUnit, VELMORA_TERRITORY(Netherlands, "Netherlands"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Netherlands Guilder"),  VELMORA_CONTEXT_TEXT("NLG Netherlands Guilder - unit synonyms for matching user input", "guilder;guilders"),                            VP("%1 guilder", "%1 guilders"),                           VR("%1 guilders")),
    VELMORA_CURRENCY(Fim, "FIM", 0.168188,            PlainUnit, VELMORA_TERRITORY(Finland, "Finland"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Finnish Markka"),       VELMORA_CONTEXT_TEXT("FIM Finnish Markka - unit synonyms for matching user input", "markka;markkas;markkaa"),                           VP("%1 markka", "%1 markkas"),                             VR("%1 markkas")),
    VELMORA_CURRENCY(Frf, "FRF", 0.152449,            PlainUnit, VELMORA_TERRITORY(France, "France"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "French Franc"),         VELMORA_CONTEXT_TEXT("FRF French Franc - unit synonyms for matching user input", "franc;francs"),                                       VP("%1 French franc", "%1 French francs"),                 VR("%1 French francs")),
    VELMORA_CURRENCY(Dem, "DEM", 0.511292,            PlainUnit, VELMORA_TERRITORY(Germany, "Germany"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "German Mark"),          VELMORA_CONTEXT_TEXT("DEM German Mark - unit synonyms for matching user input", "mark;marks"),                                          VP("%1 mark", "%1 marks"),                                 VR("%1 marks")),
    VELMORA_CURRENCY(Iep, "IEP", 1.26974,             PlainUnit, VELMORA_TERRITORY(Ireland, "Ireland"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Irish Pound"),          VELMORA_CONTEXT_TEXT("IEP Irish Pound - unit synonyms for matching user input", "Irish pound;Irish pounds"),                            VP("%1 Irish pound", "%1 Irish pounds"),                   VR("%1 Irish pounds")),
    VELMORA_CURRENCY(Itl, "ITL", 0.000516457,         PlainUnit, VELMORA_TERRITORY(Italy, "Italy"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Italian Lira"),         VELMORA_CONTEXT_TEXT("ITL Italian Lira - unit synonyms for matching user input", "lira;liras"),                                         VP("%1 Italian lira", "%1 Italian lira"),                  VR("%1 Italian lira")),
    VELMORA_CURRENCY(Luf, "LUF", 0.0247894,           PlainUnit, VELMORA_TERRITORY(Luxembourg, "Luxembourg"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Luxembourgish Franc"),  VELMORA_CONTEXT_TEXT("LUF Luxembourgish Franc - unit synonyms for matching user input", "franc;francs"),                                VP("%1 Luxembourgish franc", "%1 Luxembourgish francs"),   VR("%1 Luxembourgish francs")),
    VELMORA_CURRENCY(Pte, "PTE", 0.00498798,          PlainUnit, VELMORA_TERRITORY(Portugal, "Portugal"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Portuguese Escudo"),    VELMORA_CONTEXT_TEXT("PTE Portuguese Escudo - unit synonyms for matching user input", "escudo;escudos"),                                VP("%1 escudo", "%1 escudos"),                             VR("%1 escudos")),
    VELMORA_CURRENCY(Esp, "ESP", 0.00601012,          PlainUnit, VELMORA_TERRITORY(Spain, "Spain"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Spanish Peseta"),       VELMORA_CONTEXT_TEXT("ESP Spanish Peseta - unit synonyms for matching user input", "peseta;pesetas"),                                   VP("%1 peseta", "%1 pesetas"),                             VR("%1 pesetas")),
    VELMORA_CURRENCY(Grd, "GRD", 0.0029347,           PlainUnit, VELMORA_TERRITORY(Greece, "Greece"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Greek Drachma"),        VELMORA_CONTEXT_TEXT("GRD Greek Drachma - unit synonyms for matching user input", "drachma;drachmas"),                                  VP("%1 drachma", "%1 drachmas"),                           VR("%1 drachmas")),
    VELMORA_CURRENCY(Sit, "SIT", 0.00417293,          PlainUnit, VELMORA_TERRITORY(Slovenia, "Slovenia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Slovenian Tolar"),      VELMORA_CONTEXT_TEXT("SIT Slovenian Tolar - unit synonyms for matching user input", "tolar;tolars;tolarjev"),                           VP("%1 tolar", "%1 tolars"),                               VR("%1 tolars")),
    VELMORA_CURRENCY(Cyp, "CYP", 1.7086,              PlainUnit, VELMORA_TERRITORY(Cyprus, "Cyprus"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Cypriot Pound"),        VELMORA_CONTEXT_TEXT("CYP Cypriot Pound - unit synonyms for matching user input", "Cypriot pound;Cypriot pounds"),                      VP("%1 Cypriot pound", "%1 Cypriot pounds"),               VR("%1 Cypriot pounds")),
    VELMORA_CURRENCY(Mtl, "MTL", 2.32937,             PlainUnit, VELMORA_TERRITORY(Malta, "Malta"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Maltese Lira"),         VELMORA_CONTEXT_TEXT("MTL Maltese Lira - unit synonyms for matching user input", "Maltese lira"),                                       VP("%1 Maltese lira", "%1 Maltese lira"),                  VR("%1 Maltese lira")),
    VELMORA_CURRENCY(Skk, "SKK", 0.0331939,           PlainUnit, VELMORA_TERRITORY(Slovakia, "Slovakia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Slovak Koruna"),        VELMORA_CONTEXT_TEXT("SKK Slovak Koruna - unit synonyms for matching user input", "koruna;korunas;koruny;korun"),                       VP("%1 Slovak koruna", "%1 Slovak korunas"),               VR("%1 Slovak korunas")),
    VELMORA_CURRENCY(Xpf, "XPF", 0.00838,             PlainUnit, VELMORA_TERRITORY(FrenchPolynesia, "French Polynesia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "CFP franc"),            VELMORA_CONTEXT_TEXT("XPF CFP franc - unit synonyms for matching user input", "CFP;CFP franc;CFP francs;Pacific franc;Pacific francs"), VP("%1 CFP franc", "%1 CFP francs"),                       VR("%1 CFP francs")),
    VELMORA_CURRENCY(Usd, "USD", noRate,              CommonUnit, VELMORA_TERRITORY(UnitedStates, "United States"), VELMORA_SIGN("$"), VELMORA_I18NC("currency name", "United States Dollar"), VELMORA_CONTEXT_TEXT("USD United States Dollar - unit synonyms for matching user input", "dollar;dollars"),                             VP("%1 United States dollar", "%1 United States dollars"), VR("%1 United States dollars")),
    VELMORA_CURRENCY(Jpy, "JPY", noRate,              CommonUnit, VELMORA_TERRITORY(Japan, "Japan"), VELMORA_SIGN("¥"), VELMORA_I18NC("currency name", "Japanese Yen"),         VELMORA_CONTEXT_TEXT("JPY Japanese Yen - unit synonyms for matching user input", "yen"),                                                VP("%1 yen", "%1 yen"),                                    VR("%1 yen")),
    VELMORA_CURRENCY(Bgn, "BGN", noRate,              PlainUnit, VELMORA_TERRITORY(Bulgaria, "Bulgaria"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Bulgarian Lev"),        VELMORA_CONTEXT_TEXT("BGN Bulgarian Lev - unit synonyms for matching user input", "lev;leva"),                                          VP("%1 lev", "%1 leva"),                                   VR("%1 leva")),
    VELMORA_CURRENCY(Czk, "CZK", noRate,              PlainUnit, VELMORA_TERRITORY(Czechia, "Czechia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Czech Koruna"),         VELMORA_CONTEXT_TEXT("CZK Czech Koruna - unit synonyms for matching user input", "koruna;korunas"),                                     VP("%1 Czech koruna", "%1 Czech korunas"),                 VR("%1 Czech korunas")),
    VELMORA_CURRENCY(Dkk, "DKK", noRate,              PlainUnit, VELMORA_TERRITORY(Denmark, "Denmark"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Danish Krone"),         VELMORA_CONTEXT_TEXT("DKK Danish Krone - unit synonyms for matching user input", "Danish krone;Danish kroner"),                         VP("%1 Danish krone", "%1 Danish kroner"),                 VR("%1 Danish kroner")),
    VELMORA_CURRENCY(Eek, "EEK", noRate,              PlainUnit, VELMORA_TERRITORY(Estonia, "Estonia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Estonian Kroon"),       VELMORA_CONTEXT_TEXT("EEK Estonian Kroon - unit synonyms for matching user input", "kroon;kroons;krooni"),                              VP("%1 kroon", "%1 kroons"),                               VR("%1 kroons")),
    VELMORA_CURRENCY(Gbp, "GBP", noRate,              CommonUnit, VELMORA_TERRITORY(UnitedKingdom, "United Kingdom"), VELMORA_SIGN("£"), VELMORA_I18NC("currency name", "British Pound"),        VELMORA_CONTEXT_TEXT("GBP British Pound - unit synonyms for matching user input", "pound;pounds;pound sterling;pounds sterling"),       VP("%1 pound sterling", "%1 pounds sterling"),             VR("%1 pounds sterling")),
    VELMORA_CURRENCY(Huf, "HUF", noRate,              PlainUnit, VELMORA_TERRITORY(Hungary, "Hungary"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Hungarian Forint"),     VELMORA_CONTEXT_TEXT("HUF hungarian Forint - unit synonyms for matching user input", "forint"),                                         VP("%1 forint", "%1 forint"),                              VR("%1 forint")),
    VELMORA_CURRENCY(Ils, "ILS", noRate,              PlainUnit, VELMORA_TERRITORY(Israel, "Israel"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Israeli New Shekel"),   VELMORA_CONTEXT_TEXT("ILS Israeli New Shekel - unit synonyms for matching user input", "shekel;shekels;sheqel;sheqels;sheqalim"),       VP("%1 shekel", "%1 shekels"),                             VR("%1 shekels")),
    VELMORA_CURRENCY(Ltl, "LTL", noRate,              PlainUnit, VELMORA_TERRITORY(Lithuania, "Lithuania"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Lithuanian Litas"),     VELMORA_CONTEXT_TEXT("LTL Lithuanian Litas - unit synonyms for matching user input", "litas;litai;litu"),                               VP("%1 litas", "%1 litai"),                                VR("%1 litas")),
    VELMORA_CURRENCY(Lvl, "LVL", noRate,              PlainUnit, VELMORA_TERRITORY(Latvia, "Latvia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Latvian Lats"),         VELMORA_CONTEXT_TEXT("LVL Latvian Lats - unit synonyms for matching user input", "lats;lati"),                                          VP("%1 lats", "%1 lati"),                                  VR("%1 lati")),
    VELMORA_CURRENCY(Pln, "PLN", noRate,              PlainUnit, VELMORA_TERRITORY(Poland, "Poland"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Polish Zloty"),         VELMORA_CONTEXT_TEXT("PLN Polish Zloty - unit synonyms for matching user input", "zloty;zlotys;zloties"),                               VP("%1 zloty", "%1 zlotys"),                               VR("%1 zlotys")),
    VELMORA_CURRENCY(Ron, "RON", noRate,              PlainUnit, VELMORA_TERRITORY(Romania, "Romania"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Romanian Leu"),         VELMORA_CONTEXT_TEXT("RON Romanian Leu - unit synonyms for matching user input", "leu;lei"),                                            VP("%1 leu", "%1 lei"),                                    VR("%1 lei")),
    VELMORA_CURRENCY(Sek, "SEK", noRate,              PlainUnit, VELMORA_TERRITORY(Sweden, "Sweden"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Swedish Krona"),        VELMORA_CONTEXT_TEXT("SEK Swedish Krona - unit synonyms for matching user input", "krona;kronor"),                                      VP("%1 krona", "%1 kronor"),                               VR("%1 kronor")),
    VELMORA_CURRENCY(Chf, "CHF", noRate,              PlainUnit, VELMORA_TERRITORY(Switzerland, "Switzerland"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Swiss Franc"),          VELMORA_CONTEXT_TEXT("CHF Swiss Franc - unit synonyms for matching user input", "franc;francs"),                                        VP("%1 Swiss franc", "%1 Swiss francs"),                   VR("%1 Swiss francs")),
    VELMORA_CURRENCY(Nok, "NOK", noRate,              PlainUnit, VELMORA_TERRITORY(Norway, "Norway"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Norwegian Krone"),      VELMORA_CONTEXT_TEXT("Norwegian Krone - unit synonyms for matching user input", "Norwegian krone;Norwegian kroner"),                    VP("%1 Norwegian krone", "%1 Norwegian kroner"),           VR("%1 Norwegian kroner")),
    VELMORA_CURRENCY(Hrk, "HRK", 0.13272280841462605, PlainUnit, VELMORA_TERRITORY(Croatia, "Croatia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Croatian Kuna"),        VELMORA_CONTEXT_TEXT("HRK Croatian Kuna - unit synonyms for matching user input", "kuna;kune"),                                         VP("%1 kuna", "%1 kune"),                                  VR("%1 kune")),
    VELMORA_CURRENCY(Rub, "RUB", noRate,              PlainUnit, VELMORA_TERRITORY(Russia, "Russia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Russian Ruble"),        VELMORA_CONTEXT_TEXT("RUB Russian Ruble - unit synonyms for matching user input", "ruble;rubles;rouble;roubles"),                       VP("%1 ruble", "%1 rubles"),                               VR("%1 rubles")),
    VELMORA_CURRENCY(Try, "TRY", noRate,              PlainUnit, VELMORA_TERRITORY(Turkey, "Turkey"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Turkish Lira"),         VELMORA_CONTEXT_TEXT("TRY Turkish Lira - unit synonyms for matching user input", "lira"),                                               VP("%1 Turkish lira", "%1 Turkish lira"),                  VR("%1 Turkish lira")),
    VELMORA_CURRENCY(Aud, "AUD", noRate,              PlainUnit, VELMORA_TERRITORY(Australia, "Australia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Australian Dollar"),    VELMORA_CONTEXT_TEXT("AUD Australian Dollar - unit synonyms for matching user input", "Australian dollar;Australian dollars"),          VP("%1 Australian dollar", "%1 Australian dollars"),       VR("%1 Australian dollars")),
    VELMORA_CURRENCY(Brl, "BRL", noRate,              PlainUnit, VELMORA_TERRITORY(Brazil, "Brazil"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Brazilian Real"),       VELMORA_CONTEXT_TEXT("BRL Brazilian Real - unit synonyms for matching user input", "real;reais"),                                       VP("%1 real", "%1 reais"),                                 VR("%1 reais")),
    VELMORA_CURRENCY(Cad, "CAD", noRate,              CommonUnit, VELMORA_TERRITORY(Canada, "Canada"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Canadian Dollar"),      VELMORA_CONTEXT_TEXT("Canadian Dollar - unit synonyms for matching user input", "Canadian dollar;Canadian dollars"),                    VP("%1 Canadian dollar", "%1 Canadian dollars"),           VR("%1 Canadian dollars")),
    VELMORA_CURRENCY(Cny, "CNY", noRate,              PlainUnit, VELMORA_TERRITORY(China, "China"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Chinese Yuan"),         VELMORA_CONTEXT_TEXT("Chinese Yuan - unit synonyms for matching user input", "yuan"),                                                   VP("%1 yuan", "%1 yuan"),                                  VR("%1 yuan")),
    VELMORA_CURRENCY(Hkd, "HKD", noRate,              PlainUnit, VELMORA_TERRITORY(HongKong, "Hong Kong"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Hong Kong Dollar"),     VELMORA_CONTEXT_TEXT("Hong Kong Dollar - unit synonyms for matching user input", "Hong Kong dollar;Hong Kong dollars"),                 VP("%1 Hong Kong dollar", "%1 Hong Kong dollars"),         VR("%1 Hong Kong dollars")),
    VELMORA_CURRENCY(Idr, "IDR", noRate,              PlainUnit, VELMORA_TERRITORY(Indonesia, "Indonesia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Indonesian Rupiah"),    VELMORA_CONTEXT_TEXT("IDR Indonesian Rupiah - unit synonyms for matching user input", "rupiah;rupiahs"),                                VP("%1 rupiah", "%1 rupiahs"),                             VR("%1 rupiahs")),
    VELMORA_CURRENCY(Inr, "INR", noRate,              PlainUnit, VELMORA_TERRITORY(India, "India"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Indian Rupee"),         VELMORA_CONTEXT_TEXT("INR Indian Rupee - unit synonyms for matching user input", "rupee;rupees"),                                       VP("%1 rupee", "%1 rupees"),                               VR("%1 rupees")),
    VELMORA_CURRENCY(Krw, "KRW", noRate,              PlainUnit, VELMORA_TERRITORY(SouthKorea, "South Korea"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Korean Won"),           VELMORA_CONTEXT_TEXT("KRW Korean Won - unit synonyms for matching user input", "won"),                                                  VP("%1 won", "%1 won"),                                    VR("%1 won")),
    VELMORA_CURRENCY(Mxn, "MXN", noRate,              PlainUnit, VELMORA_TERRITORY(Mexico, "Mexico"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Mexican Peso"),         VELMORA_CONTEXT_TEXT("MXN Mexican Peso - unit synonyms for matching user input", "Mexican peso;Mexican pesos"),                         VP("%1 Mexican peso", "%1 Mexican pesos"),                 VR("%1 Mexican pesos")),
    VELMORA_CURRENCY(Myr, "MYR", noRate,              PlainUnit, VELMORA_TERRITORY(Malaysia, "Malaysia"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Malaysian Ringgit"),    VELMORA_CONTEXT_TEXT("MYR Malaysian Ringgit - unit synonyms for matching user input", "ringgit;ringgits"),                              VP("%1 ringgit", "%1 ringgit"),                            VR("%1 ringgit")),
    VELMORA_CURRENCY(Nzd, "NZD", noRate,              PlainUnit, VELMORA_TERRITORY(NewZealand, "New Zealand"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "New Zealand Dollar"),   VELMORA_CONTEXT_TEXT("NZD New Zealand Dollar - unit synonyms for matching user input", "New Zealand dollar;New Zealand dollars"),       VP("%1 New Zealand dollar", "%1 New Zealand dollars"),     VR("%1 New Zealand dollars")),
    VELMORA_CURRENCY(Php, "PHP", noRate,              PlainUnit, VELMORA_TERRITORY(Philippines, "Philippines"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Philippine Peso"),      VELMORA_CONTEXT_TEXT("PHP Philippine Peso - unit synonyms for matching user input", "Philippine peso;Philippine pesos"),                VP("%1 Philippine peso", "%1 Philippine pesos"),           VR("%1 Philippine pesos")),
    VELMORA_CURRENCY(Sgd, "SGD", noRate,              PlainUnit, VELMORA_TERRITORY(Singapore, "Singapore"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Singapore Dollar"),     VELMORA_CONTEXT_TEXT("SGD Singapore Dollar - unit synonyms for matching user input", "Singapore dollar;Singapore dollars"),             VP("%1 Singapore dollar", "%1 Singapore dollars"),         VR("%1 Singapore dollars")),
    VELMORA_CURRENCY(Thb, "THB", noRate,              PlainUnit, VELMORA_TERRITORY(Thailand, "Thailand"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Thai Baht"),            VELMORA_CONTEXT_TEXT("THB Thai Baht - unit synonyms for matching user input", "baht"),                                                  VP("%1 baht", "%1 baht"),                                  VR("%1 baht")),
    VELMORA_CURRENCY(Zar, "ZAR", noRate,              PlainUnit, VELMORA_TERRITORY(SouthAfrica, "South Africa"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "South African Rand"),   VELMORA_CONTEXT_TEXT("South African Rand - unit synonyms for matching user input", "rand"),                                             VP("%1 rand", "%1 rand"),                                  VR("%1 rand")),
    VELMORA_CURRENCY(Isk, "ISK", noRate,              PlainUnit, VELMORA_TERRITORY(Iceland, "Iceland"), VELMORA_NO_SIGN, VELMORA_I18NC("currency name", "Icelandic Krona"),      VELMORA_CONTEXT_TEXT("Icelandic Krona - unit synonyms for matching user input", "Icelandic krona;Icelandic crown"),                     VP("%1 Icelandic krona", "%1 Icelandic kronur"),           VR("%1 Icelandic kronur")),
};
// clang-format on

// The untranslated list, for the names the compiler splits and hashes.
constexpr PreparedSynonyms preparedSynonyms(const CurrencyRow &row)
{
    // The size is converted explicitly because braces refuse an implicit change from the signed
    // qsizetype to an unsigned type. The pointer leads into the row's literal, so nothing is
    // copied.
    return {row.utf16Synonyms.data, std::size_t(row.utf16Synonyms.size)};
}

// Computed from the table at compile time, so it describes the untranslated lists only.
// buildCurrencyCategory may hand it on only when every row kept its prepared list.
constexpr auto currencyNames = VELMORA_PREPARED_NAMES(currencyUnits);

} // namespace

// No rates are read here: the first convert() does that, so building the registry does not wait
// for the rate file.
CurrencyCategoryPrivate::CurrencyCategoryPrivate(CategoryId id, const QString &name, const QString &description)
    : UnitCategoryPrivate(id, name, description)
{
}

CurrencyCategoryPrivate::~CurrencyCategoryPrivate() = default;

// Loads the rates on first use and leaves the arithmetic to the base class. A failed load is not
// reported from here: the base class is called all the same and works with the factors the units
// have at that moment.
Value CurrencyCategoryPrivate::convert(const Value &value, const Unit &toUnit) const
{
    // The acquire pairs with the release store in readTableLocked: a thread that sees true here
    // also sees everything the reading thread wrote before it. Once the table is loaded, a
    // conversion therefore passes without touching the mutex.
    if (!m_ratesLoaded.load(std::memory_order_acquire))
        loadTable();
    return UnitCategoryPrivate::convert(value, toUnit);
}

// Const because convert() is const, although it changes the record of loads and failures. Returns
// without reading if the rates are there by now or if the file is the one that failed last time.
void CurrencyCategoryPrivate::loadTable() const
{
    // Makes threads that convert for the first time together wait for a single read. Under the
    // lock a relaxed load of the flag is enough, since the mutex already orders it after the other
    // thread's store.
    const std::lock_guard<std::mutex> lock(m_readMutex);
    // Another thread may have read it while this one waited.
    if (m_ratesLoaded.load(std::memory_order_relaxed))
        return;
    // Fetched once and passed on, so that the check for an earlier failure and the read that
    // follows speak of the same file.
    const QString path = currencyCacheFilePath();
    // Without this, each conversion would read and reject the same bad file again. A different
    // path or a changed stamp ends the wait and leads to a new attempt. The cheap tests come
    // first, so the file system is asked only when the last read failed and the path is unchanged.
    if (m_haveFailed && path == m_failedPath && fileStamp(path) == m_failedStamp)
        return;
    // The result can be dropped, as readTableLocked records it in m_ratesLoaded and m_haveFailed.
    readTableLocked(path);
}

// Unlike loadTable, reads the file whatever happened before: rates already loaded or an earlier
// failure with the same stamp do not stop it. The caller learns whether this read succeeded.
bool CurrencyCategoryPrivate::reloadTable()
{
    // The same mutex as in loadTable, so a forced reload and a first load never read at the same
    // time or mix their records of path and stamp.
    const std::lock_guard<std::mutex> lock(m_readMutex);
    return readTableLocked(currencyCacheFilePath());
}

// The caller must hold m_readMutex, which guards the failure record written here. Locking it again
// in this function would not work, since a std::mutex cannot be taken twice by one thread.
bool CurrencyCategoryPrivate::readTableLocked(const QString &path) const
{
    FileStamp stamp;
    // The stamp comes from the read itself instead of a later fileStamp call. If the file were
    // replaced in between, a later stamp would belong to the new file, and loadTable would skip it
    // as one that had failed.
    const bool loaded = readConversionTable(*this, path, &stamp);
    m_failedPath = path;
    m_failedStamp = stamp;
    // Path and stamp are recorded after a success too, but they count only while this is true. A
    // successful read thus also clears an earlier failure.
    m_haveFailed = !loaded;
    // Stored last, so that the release publishes all the writes above it to the threads that skip
    // the lock. A reload that fails sets the flag back to false even if rates had been loaded
    // before; the next convert() then goes through loadTable, where path and stamp decide whether
    // the file is read again.
    m_ratesLoaded.store(loaded, std::memory_order_release);
    return loaded;
}

// Creates one unit per table row and adds them all in one call. Each row takes one of three ways
// to its texts: the prepared literals, an assembly from catalogue bytes found by hash, or an
// assembly from messages rendered by gettext. All three give the list the same order of entries.
QExplicitlySharedDataPointer<CurrencyCategoryPrivate> buildCurrencyCategory()
{
    // The null locale-independent part aside, the name and description are rendered now, so the
    // category keeps the language in force while it is built.
    auto *dd = new CurrencyCategoryPrivate(CurrencyCategory, renderText(nullptr, VELMORA_I18N("Currency")),
                                           renderText(nullptr, VELMORA_I18N("From ECB")));
    // Takes the first reference at once, so the category is freed if anything below throws. The
    // raw pointer stays in use only while this one holds the object.
    const QExplicitlySharedDataPointer<CurrencyCategoryPrivate> result(dd);
    // Made once and given to all units, because only the number and the symbol differ. With the
    // format as written, 5 in EUR reads "5 EUR".
    const TranslatableText symbolFormat =
        makeContextText(translationDomain, VELMORA_CONTEXT_TEXT("%1 value, %2 unit symbol (currency)", "%1 %2"));

    // Asked once for the whole registry where it is being built.
    const CatalogueScope *scope = CatalogueScope::current();
    // False means that no text can be translated, which lets every row skip the lookups below.
    const bool catalogue = scope ? scope->hasCatalogue() : hasCatalogue(translationDomain);

    std::vector<UnitWithRole> units;
    // One entry per row is known in advance, so the vector never moves its handles while it grows.
    units.reserve(std::size(currencyUnits));
    if (UnitBlocks *const blocks = UnitBlocks::current())
        blocks->reserve(std::size(currencyUnits), sizeof(UnitPrivate));
    // The scope looks the rows' texts up by the keys the compiler hashed;
    // without one (a category built outside the registry) gettext answers.
    const bool keyed = scope && qstrcmp(scope->domain(), translationDomain) == 0;
    // Stays true only while each row so far has used its prepared list; it decides at the end
    // which addUnits call is made.
    bool allPrepared = true;
    // Units are added in table order, the same order from which currencyNames was computed.
    for (const CurrencyRow &row : currencyUnits) {
        // Shares the literal's memory and is used twice, as the unit's symbol and as an entry of
        // an assembled list.
        const QString code = staticString(row.utf16Code);
        // Asked at run time even for untranslated rows, because the answer depends on the Qt in
        // use and is compared with the prepared name below.
        const QString territory =
            row.territory != QLocale::AnyTerritory ? QLocale::territoryToString(row.territory) : QString();
        QString description;
        QString synonyms;
        // Null where the text stays as it is written.
        const char *translatedName = nullptr;
        const char *translatedSynonyms = nullptr;
        // These two start as true, which is right for a row that is not looked up because there is
        // no catalogue. With a catalogue but no usable scope they say nothing, so the test for a
        // prepared row asks for keyed as well.
        bool sameName = true;
        bool sameSynonyms = true;
        // Both are needed: without a catalogue there is nothing to find, and a scope of another
        // domain would search the wrong texts.
        if (catalogue && keyed) {
            // Lengths go along without terminators and the hash is ready from compile time, so
            // nothing has to be measured or hashed per row at start-up.
            translatedName = scope->translate(currencyNameContext, sizeof currencyNameContext - 1, row.name,
                                              row.nameLength, row.nameHash);
            translatedSynonyms = scope->translate(row.synonymsContext, row.synonymsContextLength, row.synonyms,
                                                  row.synonymsLength, row.synonymsHash);
            // Compared by content, since a catalogue may hold an entry that repeats the source
            // text. Such a row counts as unchanged and can still use the prepared list.
            sameName = !translatedName || QByteArrayView(translatedName) == QByteArrayView(row.name, row.nameLength);
            sameSynonyms = !translatedSynonyms
                || QByteArrayView(translatedSynonyms) == QByteArrayView(row.synonyms, row.synonymsLength);
        }
        // The list is the prepared one while its texts stay as written,
        // unless QLocale names the territory differently than it did when it
        // was written.
        const bool prepared = (!catalogue || (keyed && sameName && sameSynonyms))
            && territory == withoutSeparator(row.territoryName);
        // With no catalogue, ATS passes if QLocale answers "Austria", which equals ";Austria"
        // without its separator. Description and synonyms then wrap literals, with no decoding and
        // no copy. Any other answer sends the row to the assembly below, which puts in the name
        // QLocale gives.
        if (prepared) {
            description = staticString(row.utf16Name);
            synonyms = staticString(row.utf16Synonyms);
        } else if (keyed || !catalogue) {
            // Reached when a text is translated or only the territory's name differs, so each text
            // is chosen separately. sameName can be false only after a translation was found and
            // compared, so translatedName is not null where it is decoded.
            description = sameName ? staticString(row.utf16Name) : QString::fromUtf8(translatedName);
            const QByteArrayView synonymsBytes = sameSynonyms ? QByteArrayView(row.synonyms, row.synonymsLength)
                                                              : QByteArrayView(translatedSynonyms);
            // Assembled in one buffer, decoded in place: a UTF-8 byte gives
            // at most one UTF-16 code unit. The name is the description.
            synonyms = QString(synonymsBytes.size() + code.size() + row.sign.size + territory.size()
                                   + description.size() + 3,
                               Qt::Uninitialized);
            // The capacity adds 3 for the separators before code, territory and name; the sign
            // brings its own. With EUR's texts as written that is 10 + 3 + 2 + 0 + 4 + 3 = 22. The
            // memory is uninitialized, so each code unit that remains must be written through this
            // pointer, and nothing may reallocate the string meanwhile.
            QChar *next = synonyms.data();
            // Stateless fits because the whole text is decoded in a single call. ConvertInitialBom
            // keeps a byte order mark at the start as a character, where the decoder would
            // otherwise drop it.
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            // Returns the position behind the last code unit written. Non-ASCII letters take more
            // bytes than code units, so this may be less far along than the byte count suggests.
            next = decoder.appendToBuffer(next, synonymsBytes);
            // Moves next along through the reference it captures. It checks no bounds and relies
            // on the capacity computed above, so an entry added to the list must be added to that
            // sum as well.
            const auto append = [&next](QStringView text) {
                std::copy(text.begin(), text.end(), next);
                next += text.size();
            };
            *next++ = QLatin1Char(';');
            append(code);
            // No separator is written first, because the sign begins with one; a row without a
            // sign adds nothing here.
            append(QStringView(row.sign.data, row.sign.size));
            // Tests the territory itself, so a row without one gets no empty entry between two
            // separators.
            if (row.territory != QLocale::AnyTerritory) {
                *next++ = QLatin1Char(';');
                append(territory);
            }
            *next++ = QLatin1Char(';');
            append(description);
            // Cuts off what was reserved but not written. EUR has no territory and so leaves one
            // separator unused: 21 of the 22 code units are filled. Multi-byte letters in the
            // synonyms leave more.
            synonyms.truncate(next - synonyms.constData());
        } else {
            // Reached with a catalogue but no scope for this domain, where the prepared hashes are
            // of no use. Each text is rendered through its context and source text instead.
            description = renderMessage(translationDomain, currencyNameContext, row.name);
            // Held in a string of its own because its length is needed to reserve the list in one
            // step.
            const QString translated = renderMessage(translationDomain, row.synonymsContext, row.synonyms);
            // Assembled in one buffer: the name is the description, rendered once.
            synonyms.reserve(translated.size() + code.size() + row.sign.size + territory.size() + description.size() + 3);
            // Repeats the order used above and in VELMORA_CURRENCY; the sign again comes with its
            // own separator, so only code, territory and name get one here.
            synonyms.append(translated).append(QLatin1Char(';')).append(code).append(QStringView(row.sign.data, row.sign.size));
            if (row.territory != QLocale::AnyTerritory)
                synonyms.append(QLatin1Char(';')).append(territory);
            synonyms.append(QLatin1Char(';')).append(description);
        }

        // The factor may still be noRate at this point. The formats are passed as texts with their
        // contexts instead of finished strings, since they depend on the number shown: EUR has "%1
        // euro" and "%1 euros" for integers.
        auto *unit = new UnitPrivate(
            CurrencyCategory, row.id, row.factor, code, description, synonyms, symbolFormat,
            makeContextText(translationDomain, realFormatContext, sizeof realFormatContext - 1, row.realFormat),
            makePluralText(translationDomain, integerFormatContext, sizeof integerFormatContext - 1, row.singular,
                           row.plural));
        // Wrapped in a handle at once, together with the role and whether this row's list is the
        // prepared one; addUnits gets that per unit even when the rows are mixed.
        units.push_back({UnitPrivate::handle(unit), row.role, prepared});
        // One row with a different list is enough to rule out the compile-time names, because they
        // cover the whole table and not single rows.
        allPrepared = allPrepared && prepared;
    }
    if (allPrepared) {
        // Every unit carries exactly the text the compiler split and hashed, so that work is
        // handed over instead of being repeated. The count is that of the names, not of the units.
        const PreparedNamesView names = currencyNames.view();
        dd->addUnits(units.data(), units.size(), names.names, names.hashes, names.count);
    } else {
        // At least one list differs from the compile-time text, so the prepared hashes would not
        // match it; addUnits gets the units alone.
        dd->addUnits(units.data(), units.size());
    }
    return result;
}

UnitCategory makeCurrencyCategory()
{
    // The temporary pointer lives until the end of this full expression and so keeps the category
    // alive while handle makes the returned object from the raw pointer. Storing only the raw
    // pointer and making the handle in a later statement would leave it dangling.
    return UnitCategoryPrivate::handle(buildCurrencyCategory().data());
}

} // namespace Velmora
