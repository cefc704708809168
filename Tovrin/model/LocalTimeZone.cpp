#include "model/LocalTimeZone.h"

LocalTimeZone::LocalTimeZone(QTimeZone fixed)
    : source_([zone = std::move(fixed)] { return zone; }) {}

LocalTimeZone::LocalTimeZone(std::function<QTimeZone()> source) : source_(std::move(source)) {}

QTimeZone LocalTimeZone::current() const {
    if (source_) {
        QTimeZone zone = source_();
        if (zone.isValid()) {
            return zone;
        }
    }
    // Qt reads TZ and the system's zone setting again at every call.
    return QTimeZone::systemTimeZone();
}
