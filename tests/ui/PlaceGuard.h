#pragma once

#include "fixture/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cstdlib>

namespace pelmora::fixture {

// Opening a game folder makes it the working folder, and the settings file lies in the
// configuration folder: a test puts both back as they were.
struct TPlaceGuard {
    QString Working = QDir::currentPath();
    QByteArray Config = qgetenv("XDG_CONFIG_HOME");
    ~TPlaceGuard() {
        QDir::setCurrent(Working);
        qputenv("XDG_CONFIG_HOME", Config);
    }
};

// A configuration folder of the test's own, empty at the start.
struct TConfigFolder : TPlaceGuard {
    TTempDir Dir;
    TConfigFolder() { qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Dir.Path())); }
};

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace pelmora::fixture
