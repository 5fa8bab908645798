#pragma once

#include <QMap>
#include <QSharedData>

#include <Velmora/identifiers.h>
#include <Velmora/unitcategory.h>

namespace Velmora
{

class ConverterPrivate : public QSharedData
{
public:
    QMap<CategoryId, UnitCategory> m_categories;
};

} // namespace Velmora
