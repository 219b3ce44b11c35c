#include "fixture/TempDir.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using pelmora::fixture::TTempDir;

namespace {
// Runs one of the built programs through the shell, its output thrown away.
int RunProgram(const std::string& program, const std::string& args) {
    const int status = std::system(("'" + program + "' " + args + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

// What a user of a current client does: the folder has packed files and no pelmora.dat until
// pelmora-catalogue writes one; then the renderer draws every action from it.
TEST(PackedDemo, TheRendererDrawsEveryActionOnceTheCatalogueIsMade) {
    TTempDir dir;
    const std::string game = dir / "game";
    ASSERT_EQ(RunProgram(PELMORA_MKDEMO_BINARY, "--packed '" + game + "'"), 0);
    const std::string sheet = "--game '" + game + "' --all-actions --sheet '" + dir / "out.png" +
                              "' --json '" + dir / "out.json" + "'";
    EXPECT_EQ(RunProgram(PELMORA_RENDER_BINARY, sheet), 1) << "no catalogue yet";
    ASSERT_EQ(RunProgram(PELMORA_CATALOGUE_BINARY, "--game '" + game + "'"), 0);
    ASSERT_EQ(RunProgram(PELMORA_RENDER_BINARY, sheet), 0);

    QFile json(QString::fromStdString(dir / "out.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonArray rows = QJsonDocument::fromJson(json.readAll()).object()["rows"].toArray();
    EXPECT_EQ(rows.size(), 35);
    int drawnRows = 0;
    for (const auto& row : rows)
        drawnRows += row.toObject()["frames"].toInt() > 1;
    EXPECT_GE(drawnRows, 8) << "the demo's eight actions";
    const QImage image(QString::fromStdString(dir / "out.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.height(), 128);
}
