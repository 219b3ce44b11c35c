#pragma once

#include <functional>

namespace pelmora {

// The desktop's default alert sound, requested by the frame drawing when a tint turns a
// palette colour almost white. The core plays nothing itself: the program installs a sink
// that sounds the alert, tests install one that counts.
using TAlertSink = std::function<void()>;

// Installs `sink` and returns the one it replaces. The initial sink does nothing.
TAlertSink SetAlertSink(TAlertSink sink);

// Passes one request to the current sink; it does not wait for any sound.
void RequestAlert();

} // namespace pelmora
