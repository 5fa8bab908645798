// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categorybuilder_p.h"

#include <QStringDecoder>

#include <cstring>
#include <vector>

namespace Velmora
{

static_assert(TableText("m;metre", u"m;metre", 7, "unit synonyms").keyHash
              == catalogueKeyHash("unit synonyms", "m;metre"));
static_assert(TableText("Länge", u"Länge", 5, "").keyHash == catalogueKeyHash(nullptr, "Länge"));

QString renderText(const char *context, const char *text)
{
    return renderMessage(translationDomain, context, text);
}

namespace
{

// The translation of a table text, or null where no catalogue answers.
// Inline: three calls per unit, where the call itself cost as much as the
// common path.
inline const char *translatedTableText(const char *context, const TableText &text, bool catalogue)
{
    if (!catalogue)
        return nullptr;
    const CatalogueScope *scope = CatalogueScope::current();
    return !scope ? translatedMessage(translationDomain, context, text.utf8)
        : text.keyContext && text.keyContext == context ? scope->translate(context, text.utf8, text.keyHash)
                                                        : scope->translate(context, text.utf8);
}

// The untranslated text, without a copy of what the compiler prepared.
inline QString sourceTableText(const TableText &text)
{
    if (text.utf16)
        return text.length ? QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16), text.length) : QString();
    return text.utf8 ? QString::fromUtf8(text.utf8) : QString();
}

// How many bytes of @p bytes are ASCII before the first that is not.
inline qsizetype asciiPrefixLength(QByteArrayView bytes)
{
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < bytes.size() && uchar(bytes[i]) < 0x80)
        ++i;
    return i;
}

// The translated texts of one category decoded into one shared block: each
// text is a QString of its own over part of the block, holding a reference
// to it, so the block lives as long as any of its texts, and a text that is
// changed detaches as any shared string does. One allocation for a category
// instead of one per text, which was a third of a translated start-up.
class TextBlock
{
public:
    explicit TextBlock(qsizetype utf8Bytes)
        : m_block(utf8Bytes, Qt::Uninitialized)
        , m_next(m_block.data())
        , m_end(m_block.data() + m_block.size())
    {
    }

    QString take(QByteArrayView bytes)
    {
        // A UTF-8 byte gives at most one UTF-16 code unit, and each text one
        // terminating zero; the block was sized for that.
        if (m_end - m_next < bytes.size() + 1)
            return QString::fromUtf8(bytes);
        QChar *const begin = m_next;
        // Most of a catalogue's text is ASCII, widened here; the decoder,
        // slower per byte, takes the rest from the first other byte on (a
        // sequence cannot start inside ASCII). Stateless and keeping a
        // leading BOM: each text decodes exactly as QString::fromUtf8
        // decodes it alone.
        const qsizetype ascii = asciiPrefixLength(bytes);
        char16_t *const units = reinterpret_cast<char16_t *>(begin);
        for (qsizetype i = 0; i < ascii; ++i)
            units[i] = uchar(bytes[i]);
        QChar *end = begin + ascii;
        if (ascii < bytes.size()) {
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            end = decoder.appendToBuffer(end, bytes.sliced(ascii));
        }
        *end = QChar(0);
        m_next = end + 1;
        if (end == begin)
            return QString::fromUtf8(bytes);
        QString::DataPointer &block = m_block.data_ptr();
        block.d_ptr()->ref();
        return QString(QString::DataPointer(block.d_ptr(), reinterpret_cast<char16_t *>(begin), end - begin));
    }

private:
    QString m_block;
    QChar *m_next;
    QChar *m_end;
};

inline QString renderTableText(QByteArrayView translated, const TableText &text, TextBlock &block)
{
    return translated.data() ? block.take(translated) : sourceTableText(text);
}

} // namespace

UnitCategory buildCategory(const CategoryDescription &category, const UnitRow *rows, std::size_t rowCount,
                           CategoryFactory create, PreparedNamesView names)
{
    // Asked once for the whole registry where it is being built: a language
    // chosen before that stays the one used.
    const CatalogueScope *scope = CatalogueScope::current();
    const bool catalogue = scope ? scope->hasCatalogue() : hasCatalogue(translationDomain);
    const char *const translatedName = translatedTableText(category.nameContext, category.name, catalogue);
    const char *const translatedDescription =
        translatedTableText(category.descriptionContext, category.description, catalogue);
    const QString name = translatedName ? QString::fromUtf8(translatedName) : sourceTableText(category.name);
    const QString description =
        translatedDescription ? QString::fromUtf8(translatedDescription) : sourceTableText(category.description);
    UnitCategoryPrivate *dd = (create ? create : &createCategory<UnitCategoryPrivate>)(category.id, name, description);
    const UnitCategory result = UnitCategoryPrivate::handle(dd);
    const TranslatableText symbolFormat =
        makeContextText(translationDomain, category.symbolFormatContext, category.symbolFormat);
    const UnitContexts commonContexts{category.symbolContext, descriptionContext, synonymsContext,
                                      realFormatContext, integerFormatContext};
    constexpr quint32 realContextLength = sizeof realFormatContext - 1;
    constexpr quint32 integerContextLength = sizeof integerFormatContext - 1;

    // The rows' translations first, to size the block that holds them all.
    // A null view where no catalogue answers.
    std::vector<QByteArrayView> translations(catalogue ? 3 * rowCount : 0);
    qsizetype translatedBytes = 0;
    for (std::size_t i = 0; catalogue && i < rowCount; ++i) {
        const UnitRow &row = rows[i];
        const UnitContexts contexts = row.contexts ? *row.contexts : commonContexts;
        QByteArrayView *const texts = &translations[3 * i];
        const char *const found[3] = {translatedTableText(contexts.symbol, row.symbol, catalogue),
                                      translatedTableText(contexts.description, row.description, catalogue),
                                      translatedTableText(contexts.synonyms, row.synonyms, catalogue)};
        for (int t = 0; t < 3; ++t) {
            if (found[t]) {
                texts[t] = QByteArrayView(found[t], qsizetype(std::strlen(found[t])));
                translatedBytes += texts[t].size() + 1;
            }
        }
    }
    TextBlock block(translatedBytes);

    std::vector<UnitWithRole> units;
    units.reserve(rowCount);
    if (UnitBlocks *const blocks = UnitBlocks::current())
        blocks->reserve(rowCount, sizeof(UnitPrivate));
    bool synonymsTranslated = false;
    for (std::size_t i = 0; i < rowCount; ++i) {
        const UnitRow &row = rows[i];
        const UnitContexts contexts = row.contexts ? *row.contexts : commonContexts;
        const QByteArrayView *const texts = catalogue ? &translations[3 * i] : nullptr;
        const UnitArguments arguments{
            category.id,
            row.id,
            row.factor,
            renderTableText(texts ? texts[0] : QByteArrayView(), row.symbol, block),
            renderTableText(texts ? texts[1] : QByteArrayView(), row.description, block),
            renderTableText(texts ? texts[2] : QByteArrayView(), row.synonyms, block),
            symbolFormat,
            row.contexts ? makeContextText(translationDomain, contexts.realFormat, row.realFormat)
                         : makeContextText(translationDomain, realFormatContext, realContextLength, row.realFormat),
            row.contexts ? makePluralText(translationDomain, contexts.integerFormat, row.singular, row.plural)
                         : makePluralText(translationDomain, integerFormatContext, integerContextLength, row.singular,
                                          row.plural),
        };
        const UnitFactory createUnitOfRow = row.create ? row.create : &createUnit<UnitPrivate>;
        UnitPrivate *unit = createUnitOfRow(arguments);
        unit->m_sourceSynonyms = row.synonyms.utf8;
        // Names that view a compiler-prepared list need no copies of their own.
        const bool staticSynonyms = arguments.synonyms.constData()
            == reinterpret_cast<const QChar *>(row.synonyms.utf16);
        synonymsTranslated = synonymsTranslated || !staticSynonyms;
        units.push_back({UnitPrivate::handle(unit), row.role, staticSynonyms});
    }
    if (names.count && !synonymsTranslated)
        dd->addUnits(units.data(), units.size(), names.names, names.hashes, names.count);
    else
        dd->addUnits(units.data(), units.size());
    return result;
}

} // namespace Velmora
