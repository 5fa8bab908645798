// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QUrl>

class QNetworkAccessManager;

namespace Velmora
{

/// The process-wide manager, created on first use in the calling thread.
QNetworkAccessManager *networkAccessManager();

/// How long a download may take, unless LUMOVELMORA_RATES_TIMEOUT says otherwise.
inline constexpr int defaultRatesTimeoutSeconds = 30;

/// The address of the reference-rate document, or an invalid URL (after a
/// warning) when LUMOVELMORA_RATES_URL names anything but an https URL.
QUrl ratesUrl();

/// True when an interface other than loopback is up.
bool isOnline();

} // namespace Velmora
