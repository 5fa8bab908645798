// SPDX-License-Identifier: LGPL-2.1-or-later
#include "categorybuilder_p.h"

#include "utf16words_p.h"

#include <QStringDecoder>

#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

using AddedName = UnitsByName::AddedName;

// The translation of a table text, or null where no catalogue answers.
// Inline: three calls per unit, where the call itself cost as much as the
// common path. @p contextLength is that of @p context.
inline const char *translatedTableText(const char *context, quint32 contextLength, const TableText &text,
                                       bool catalogue)
{
    if (!catalogue)
        return nullptr;
    const CatalogueScope *scope = CatalogueScope::current();
    if (!scope)
        return translatedMessage(translationDomain, context, text.utf8);
    if (text.keyContext && text.keyContext == context) {
        return text.keyLength ? scope->translate(context, contextLength, text.utf8, text.keyLength, text.keyHash)
                              : scope->translate(context, text.utf8, text.keyHash);
    }
    return scope->translate(context, text.utf8);
}

inline quint32 contextLengthOf(const char *context)
{
    return quint32(context ? qstrlen(context) : 0);
}

// Whether @p translation is @p text as the compiler prepared it.
inline bool isSourceText(QByteArrayView translation, const TableText &text)
{
    return text.prepared && text.keyLength && translation.size() == text.keyLength
        && std::memcmp(translation.data(), text.utf8, text.keyLength) == 0;
}

// The untranslated text, without a copy of what the compiler prepared.
inline QString sourceTableText(const TableText &text)
{
    if (text.utf16)
        return text.length ? QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16), text.length) : QString();
    return text.utf8 ? QString::fromUtf8(text.utf8) : QString();
}

// The names of @p text from @p start on, as UnitsByName::addNamesOf()
// splits a unit's synonyms: at every ';', empty parts dropped. The first
// separator is at or after @p from.
inline void splitNames(const char16_t *text, qsizetype start, qsizetype from, qsizetype length, quint32 unit,
                       std::vector<AddedName> &names)
{
    while (start <= length) {
        const qsizetype end = Utf16Words::nextSeparator(text, from, length);
        if (end > start)
            names.push_back({unit, quint32(start), quint32(end - start)});
        start = from = end + 1;
    }
}

inline void splitNames(const QString &synonyms, quint32 unit, std::vector<AddedName> &names)
{
    // Positions fit 32 bits: a longer list is not searched.
    if (synonyms.size() <= qsizetype(std::numeric_limits<quint32>::max()))
        splitNames(reinterpret_cast<const char16_t *>(synonyms.constData()), 0, 0, synonyms.size(), unit, names);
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

    // The text of @p bytes; with @p names, its names are added to them as
    // splitNames() gives them, found in the same pass over its ASCII part.
    QString take(QByteArrayView bytes, std::vector<AddedName> *names = nullptr, quint32 unit = 0)
    {
        // A UTF-8 byte gives at most one UTF-16 code unit, and each text one
        // terminating zero; the block was sized for that.
        if (m_end - m_next < bytes.size() + 1)
            return separate(bytes, names, unit);
        QChar *const begin = m_next;
        char16_t *const units = reinterpret_cast<char16_t *>(begin);
        const char *const data = bytes.data();
        const qsizetype size = bytes.size();
        // Most of a catalogue's text is ASCII, widened here; the decoder,
        // slower per byte, takes the rest from the first other byte on (a
        // sequence cannot start inside ASCII, and a ';' there is a ';'
        // after decoding). Stateless and keeping a leading BOM: each text
        // decodes exactly as QString::fromUtf8 decodes it alone.
        qsizetype nameStart = 0;
        const auto separatorAt = [&nameStart, names, unit](qsizetype at) {
            if (at > nameStart)
                names->push_back({unit, quint32(nameStart), quint32(at - nameStart)});
            nameStart = at + 1;
        };
        qsizetype i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i separator = _mm_set1_epi8(';');
        const auto separatorsIn = [&](__m128i chunk, uint lanes) {
            if (names) {
                uint found = uint(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, separator))) & lanes;
                for (; found; found &= found - 1)
                    separatorAt(i + qCountTrailingZeroBits(found));
            }
        };
        for (; i + 16 <= size; i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            if (_mm_movemask_epi8(chunk))
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(units + i), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(units + i + 8), _mm_unpackhi_epi8(chunk, zero));
            separatorsIn(chunk, 0xffff);
        }
        // The rest by eight and by four: most symbols are shorter than
        // sixteen bytes.
        if (i + 8 <= size) {
            const __m128i chunk = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(data + i));
            if (!(_mm_movemask_epi8(chunk) & 0xff)) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(units + i), _mm_unpacklo_epi8(chunk, zero));
                separatorsIn(chunk, 0xff);
                i += 8;
            }
        }
        if (i + 4 <= size) {
            int word;
            std::memcpy(&word, data + i, sizeof word);
            const __m128i chunk = _mm_cvtsi32_si128(word);
            if (!(_mm_movemask_epi8(chunk) & 0xf)) {
                _mm_storel_epi64(reinterpret_cast<__m128i *>(units + i), _mm_unpacklo_epi8(chunk, zero));
                separatorsIn(chunk, 0xf);
                i += 4;
            }
        }
#endif
        for (; i < size && uchar(data[i]) < 0x80; ++i) {
            units[i] = uchar(data[i]);
            if (names && data[i] == ';')
                separatorAt(i);
        }
        const qsizetype ascii = i;
        QChar *end = begin + i;
        if (i < size) {
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            end = decoder.appendToBuffer(end, bytes.sliced(i));
        }
        *end = QChar(0);
        m_next = end + 1;
        if (end == begin)
            return separate(bytes, names, unit);
        // The last name, and where the decoder wrote, the names after the
        // ASCII part: no separator was left before it.
        if (names)
            splitNames(units, nameStart, ascii, end - begin, unit, *names);
        QString::DataPointer &block = m_block.data_ptr();
        block.d_ptr()->ref();
        return QString(QString::DataPointer(block.d_ptr(), units, end - begin));
    }

private:
    // A text outside the block.
    static QString separate(QByteArrayView bytes, std::vector<AddedName> *names, quint32 unit)
    {
        QString text = QString::fromUtf8(bytes);
        if (names)
            splitNames(text, unit, *names);
        return text;
    }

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
    const char *const translatedName = translatedTableText(category.nameContext, contextLengthOf(category.nameContext),
                                                           category.name, catalogue);
    const char *const translatedDescription = translatedTableText(
        category.descriptionContext, contextLengthOf(category.descriptionContext), category.description, catalogue);
    // Both decoded into one block: an allocation fewer per category.
    const char *const nameText = translatedName ? translatedName : category.name;
    const char *const descriptionText = translatedDescription ? translatedDescription : category.description;
    const QByteArrayView nameBytes(nameText);
    const QByteArrayView descriptionBytes(descriptionText);
    TextBlock categoryTexts(nameBytes.size() + descriptionBytes.size() + 2);
    const QString name = nameText ? categoryTexts.take(nameBytes) : QString();
    const QString description = descriptionText ? categoryTexts.take(descriptionBytes) : QString();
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
    bool synonymsTranslated = false;
    if (catalogue) {
        // The lengths of the common contexts, measured once for the rows.
        const quint32 commonLengths[3] = {contextLengthOf(commonContexts.symbol), sizeof descriptionContext - 1,
                                          sizeof synonymsContext - 1};
        for (std::size_t i = 0; i < rowCount; ++i) {
            const UnitRow &row = rows[i];
            const UnitContexts contexts = row.contexts ? *row.contexts : commonContexts;
            const quint32 lengths[3] = {
                row.contexts ? contextLengthOf(contexts.symbol) : commonLengths[0],
                row.contexts ? contextLengthOf(contexts.description) : commonLengths[1],
                row.contexts ? contextLengthOf(contexts.synonyms) : commonLengths[2],
            };
            QByteArrayView *const texts = &translations[3 * i];
            const char *const found[3] = {
                translatedTableText(contexts.symbol, lengths[0], row.symbol, catalogue),
                translatedTableText(contexts.description, lengths[1], row.description, catalogue),
                translatedTableText(contexts.synonyms, lengths[2], row.synonyms, catalogue)};
            const TableText *const sources[3] = {&row.symbol, &row.description, &row.synonyms};
            for (int t = 0; t < 3; ++t) {
                if (!found[t])
                    continue;
                const QByteArrayView translation(found[t], qsizetype(std::strlen(found[t])));
                // A translation that is the text itself (most symbols) is
                // served as the compiler prepared it, names included.
                if (!isSourceText(translation, *sources[t])) {
                    texts[t] = translation;
                    translatedBytes += translation.size() + 1;
                }
            }
            synonymsTranslated = synonymsTranslated || texts[2].data();
        }
    }
    TextBlock block(translatedBytes);

    // Where a catalogue translates some of the synonyms, the names are split
    // here: a translated list while it is decoded, the others taken as the
    // compiler split them where it did.
    const bool splitHere = synonymsTranslated || (catalogue && !names.count);
    std::vector<AddedName> splitNamesOfRows;
    if (splitHere)
        splitNamesOfRows.reserve(2 * (names.count + 4 * rowCount));
    // The rows' prepared names, row after row.
    const AddedName *nextPrepared = names.names;
    const AddedName *const endOfPrepared = names.names + names.count;

    std::vector<UnitWithRole> units;
    units.reserve(rowCount);
    if (UnitBlocks *const blocks = UnitBlocks::current())
        blocks->reserve(rowCount, sizeof(UnitPrivate));
    // The rows, with the names split here or not: a loop of each kind, so
    // that the start-up without a catalogue pays nothing for the split.
    const auto addRows = [&](auto split) {
        constexpr bool Split = decltype(split)::value;
        for (std::size_t i = 0; i < rowCount; ++i) {
            const UnitRow &row = rows[i];
            const UnitContexts contexts = row.contexts ? *row.contexts : commonContexts;
            const QByteArrayView *const texts = catalogue ? &translations[3 * i] : nullptr;
            [[maybe_unused]] const std::size_t firstName = splitNamesOfRows.size();
            // Made in place: a copy per unit showed in the start-up without a
            // catalogue.
            const auto synonymsOfRow = [&]() -> QString {
                if constexpr (!Split)
                    return renderTableText(texts ? texts[2] : QByteArrayView(), row.synonyms, block);
                else {
                    if (texts[2].data())
                        return block.take(texts[2], &splitNamesOfRows, quint32(i));
                    QString synonyms = sourceTableText(row.synonyms);
                    if (!names.count)
                        splitNames(synonyms, quint32(i), splitNamesOfRows);
                    const AddedName *const first = nextPrepared;
                    while (nextPrepared != endOfPrepared && nextPrepared->unit == i)
                        ++nextPrepared;
                    splitNamesOfRows.insert(splitNamesOfRows.end(), first, nextPrepared);
                    return synonyms;
                }
            };
            const UnitArguments arguments{
                category.id,
                row.id,
                row.factor,
                renderTableText(texts ? texts[0] : QByteArrayView(), row.symbol, block),
                renderTableText(texts ? texts[1] : QByteArrayView(), row.description, block),
                synonymsOfRow(),
                symbolFormat,
                row.contexts
                    ? makeContextText(translationDomain, contexts.realFormat, contextLengthOf(contexts.realFormat),
                                      row.realFormat.text, row.realFormat.length)
                    : makeContextText(translationDomain, realFormatContext, realContextLength, row.realFormat.text,
                                      row.realFormat.length),
                row.contexts
                    ? makePluralText(translationDomain, contexts.integerFormat, contextLengthOf(contexts.integerFormat),
                                     row.singular.text, row.singular.length, row.plural.text)
                    : makePluralText(translationDomain, integerFormatContext, integerContextLength, row.singular.text,
                                     row.singular.length, row.plural.text),
            };
            // The prepared names of a row are passed over whether it uses them
            // or not.
            if constexpr (Split) {
                while (nextPrepared != endOfPrepared && nextPrepared->unit <= i)
                    ++nextPrepared;
            }
            const UnitFactory createUnitOfRow = row.create ? row.create : &createUnit<UnitPrivate>;
            UnitPrivate *unit = createUnitOfRow(arguments);
            unit->m_sourceSynonyms = row.synonyms.utf8;
            // The names were split from the list the unit was given: a unit that
            // keeps other synonyms has them split anew.
            if constexpr (Split) {
                if (unit->m_synonyms.constData() != arguments.synonyms.constData()
                    || unit->m_synonyms.size() != arguments.synonyms.size()) {
                    splitNamesOfRows.resize(firstName);
                    splitNames(unit->m_synonyms, quint32(i), splitNamesOfRows);
                }
            }
            // Names that view a compiler-prepared list need no copies of their own.
            const bool staticSynonyms = arguments.synonyms.constData()
                == reinterpret_cast<const QChar *>(row.synonyms.utf16);
            units.push_back({UnitPrivate::handle(unit), row.role, staticSynonyms});
        }
    };
    if (splitHere)
        addRows(std::true_type());
    else
        addRows(std::false_type());
    if (names.count && !synonymsTranslated)
        dd->addUnits(units.data(), units.size(), names.names, names.hashes, names.count);
    else if (splitHere && !splitNamesOfRows.empty())
        dd->addUnits(units.data(), units.size(), splitNamesOfRows.data(), nullptr, splitNamesOfRows.size());
    else
        dd->addUnits(units.data(), units.size());
    return result;
}

} // namespace Velmora
