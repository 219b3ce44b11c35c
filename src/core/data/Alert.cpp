/*
 * Holds one process-wide callable, which SetAlertSink swaps and RequestAlert calls unless it is
 * empty.
 */
#include "core/data/Alert.h"

#include <utility>

namespace pelmora {

namespace {
TAlertSink& CurrentSink() {
    static TAlertSink sink;
    return sink;
}
} // namespace

TAlertSink SetAlertSink(TAlertSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void RequestAlert() {
    if (const TAlertSink& sink = CurrentSink()) sink();
}

} // namespace pelmora
