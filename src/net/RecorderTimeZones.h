#pragma once
// The recorder's time zones in its own numbering: entry n of the list is time zone n.
// The wizard falls back on this list when a recorder will not hand out its own
// ("Access Error"), and vqr-sim's recorders answer with it.

#include <QStringList>

namespace RecorderTimeZones {

// The 154 zones in English, ordered by offset from -12:00 to +13:00.
const QStringList& BuiltIn();

} // namespace RecorderTimeZones
