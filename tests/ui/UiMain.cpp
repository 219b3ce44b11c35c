#include "ui/Dialogs.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// Widget tests run headless: without a display, the offscreen platform. Qt's own settings
// files are kept out of the user's folders, as the program itself does, and so is the
// viewer's settings file.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string runtime = "/tmp/pelmora-ui-tests-XXXXXX";
    if (!std::getenv("XDG_RUNTIME_DIR") && mkdtemp(runtime.data()))
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The viewer's own settings file goes to a configuration folder of the run's own.
    std::string config = "/tmp/pelmora-ui-config-XXXXXX";
    if (mkdtemp(config.data())) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    QApplication app(argc, argv);
    pelmora::DisableQtSettingsFiles();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
