// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QSharedData>
#include <QString>

#include <Velmora/identifiers.h>
#include <Velmora/unit.h>

#include <atomic>

#include "translatabletext_p.h"
#include "unitblocks_p.h"

QT_FORWARD_DECLARE_CLASS(QLocale)

namespace Velmora
{

class UnitCategoryPrivate;

class UnitPrivate : public QSharedData
{
public:
    // The handle of a unit: Unit's own constructor is private.
    static Unit handle(UnitPrivate *unit) { return Unit(unit); }

    UnitPrivate();
    UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, const QString &symbol,
                const QString &description, const QString &synonyms,
                const TranslatableText &symbolFormat, const TranslatableText &realFormat,
                const TranslatableText &integerFormat);
    virtual ~UnitPrivate();

    // While a UnitBlocks is in force on the thread, units are placed in its
    // blocks, otherwise each has an allocation of its own; deleting a unit
    // frees only the latter.
    static void *operator new(std::size_t size);
    static void operator delete(void *unit);

    virtual double toDefault(double value) const { return value * multiplier(); }
    virtual double fromDefault(double value) const { return value / multiplier(); }

    // Relaxed: a factor is one word that the rate reader may replace while
    // other threads convert; each conversion sees the old or the new value.
    double multiplier() const { return m_multiplier.load(std::memory_order_relaxed); }
    void setMultiplier(double multiplier) { m_multiplier.store(multiplier, std::memory_order_relaxed); }

    static UnitPrivate *get(const Unit &unit) { return unit.d.data(); }

    bool operator==(const UnitPrivate &other) const { return m_id == other.m_id && m_symbol == other.m_symbol; }
    bool isValid() const { return !m_symbol.isEmpty(); }

    // With @p locale, every number is written in that locale.
    QString toString(double value, int fieldWidth, char format, int precision, const QChar &fillChar,
                     const QLocale *locale = nullptr) const;
    QString toSymbolString(double value, int fieldWidth, char format, int precision, const QChar &fillChar,
                           const QLocale *locale = nullptr) const;

    /// The symbol format, shared by every unit that has the same message.
    const TranslatableText &symbolFormat() const { return *m_symbolFormat; }

    CategoryId m_categoryId = InvalidCategory;
    UnitId m_id = InvalidUnit;
    // Set for every unit of the registry once it is built.
    bool m_ownedByRegistry = false;
    // m_synonyms is static data (set when the unit is added to a category).
    bool m_staticSynonyms = false;
    // Amounts in this unit add up (no offset, no scale of its own): a mixed
    // amount may hold it. Set from the class by createUnit().
    bool m_addable = true;
    static constexpr bool addable = true;
    std::atomic<double> m_multiplier{1.0};
    QString m_symbol;
    QString m_description;
    QString m_synonyms;
    TranslatableText m_realFormat;
    TranslatableText m_integerFormat;
    // Not owning: the category owns its units.
    UnitCategoryPrivate *m_category = nullptr;
    // The synonyms as the table writes them, before translation; null for
    // units not built from a table. Tells a language's own names from the
    // English ones its catalogue keeps.
    const char *m_sourceSynonyms = nullptr;

private:
    // Never freed, one per message: every unit of a category has the same
    // one, and a copy in each was a fifth of the unit.
    const TranslatableText *m_symbolFormat;
};

} // namespace Velmora
