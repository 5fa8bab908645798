// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace Velmora
{

/**
 * @p qtText with every address of @p urls in it replaced by the address
 * without user information, query and fragment; @p fallback instead when a
 * secret part of an address is still in it in any encoding. Makes Qt print
 * nothing.
 */
QString redactedErrorText(const QString &qtText, const QList<QUrl> &urls, const QString &fallback);

} // namespace Velmora
