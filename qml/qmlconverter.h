// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QLocale>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <Velmora/converter.h>

#include "qmlcategory.h"
#include "qmlparseresult.h"
#include "qmlquantity.h"
#include "qmlunit.h"

/**
 * The converter in QML, as the singleton `Converter`: reads typed text,
 * converts, looks units and categories up, matches and completes names.
 * Wherever a unit is asked for, a `unit`, a Velmora.UnitId or a name will do;
 * wherever a category is, a `category`, a Velmora.CategoryId or a name.
 */
class QmlConverter : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Converter)
    QML_SINGLETON
    Q_PROPERTY(QVariantList categories READ categories CONSTANT FINAL)

public:
    /// Why a text was refused, as parseResult.error gives it.
    enum ParseError {
        NoError = Velmora::ParseResult::NoError,
        EmptyText = Velmora::ParseResult::EmptyText,
        TextTooLong = Velmora::ParseResult::TextTooLong,
        InvalidCharacters = Velmora::ParseResult::InvalidCharacters,
        NoNumber = Velmora::ParseResult::NoNumber,
        InvalidNumber = Velmora::ParseResult::InvalidNumber,
        AmbiguousNumber = Velmora::ParseResult::AmbiguousNumber,
        NoUnit = Velmora::ParseResult::NoUnit,
        UnknownUnit = Velmora::ParseResult::UnknownUnit,
        AmbiguousUnit = Velmora::ParseResult::AmbiguousUnit,
        MixedCategories = Velmora::ParseResult::MixedCategories,
        UnitsNotAddable = Velmora::ParseResult::UnitsNotAddable,
        MissingTarget = Velmora::ParseResult::MissingTarget,
        UnknownTarget = Velmora::ParseResult::UnknownTarget,
        AmbiguousTarget = Velmora::ParseResult::AmbiguousTarget,
        TooManyAmounts = Velmora::ParseResult::TooManyAmounts,
    };
    Q_ENUM(ParseError)

    /// How a text met a unit's name, as match.kind gives it.
    enum MatchKind {
        ExactMatch = Velmora::UnitMatch::ExactMatch,
        NormalizedMatch = Velmora::UnitMatch::NormalizedMatch,
        CaseInsensitiveMatch = Velmora::UnitMatch::CaseInsensitiveMatch,
        MisspeltMatch = Velmora::UnitMatch::MisspeltMatch,
        PrefixMatch = Velmora::UnitMatch::PrefixMatch,
    };
    Q_ENUM(MatchKind)

    explicit QmlConverter(QObject *parent = nullptr);

    /// Reads @p text as typed in @p locale (Qt.locale() by default).
    Q_INVOKABLE QmlParseResult parse(const QString &text) const;
    Q_INVOKABLE QmlParseResult parse(const QString &text, const QLocale &locale) const;
    /// @p number in @p unit.
    Q_INVOKABLE QmlQuantity quantity(double number, const QVariant &unit) const;
    /// @p quantity in @p unit of its category.
    Q_INVOKABLE QmlQuantity convert(const QmlQuantity &quantity, const QVariant &unit) const;
    Q_INVOKABLE QmlUnit unit(const QVariant &unit) const;
    Q_INVOKABLE QmlCategory category(const QVariant &category) const;
    /// The first category that knows the name @p unit.
    Q_INVOKABLE QmlCategory categoryForUnit(const QString &unit) const;
    /// The units of @p category, only the common ones when @p commonOnly.
    Q_INVOKABLE QVariantList units(const QVariant &category, bool commonOnly = false) const;
    /// The units that @p text may mean, best first (list of `match`).
    Q_INVOKABLE QVariantList matchUnits(const QString &text, const QVariant &category = QVariant(),
                                        int maximum = 10) const;
    /// The units whose names start with @p prefix (list of `match`).
    Q_INVOKABLE QVariantList completeUnits(const QString &prefix, const QVariant &category = QVariant(),
                                           int maximum = 10) const;

    QVariantList categories() const;

    /// The unit that @p unit stands for: a unit, an identifier or a name,
    /// the name looked up in @p within first when that is not null.
    static Velmora::Unit unitFrom(const QVariant &unit, const Velmora::UnitCategory &within = {});
    /// The category that @p category stands for; InvalidCategory for an
    /// undefined one.
    static Velmora::UnitCategory categoryFrom(const QVariant &category);
    static Velmora::CategoryId categoryIdFrom(const QVariant &category);

private:
    Velmora::Converter m_converter;
};
