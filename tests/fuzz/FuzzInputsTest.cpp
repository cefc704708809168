// The fuzzer's seed documents and every input it ever broke on go through the
// same exercise in the normal build, so a finding stays mended.
#include "HouseholdExercise.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
void exerciseEveryFileIn(const QString& folder) {
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << qPrintable(folder);
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(info.filePath());
        const std::optional<QString> failure = HouseholdExercise::run(file.readAll());
        EXPECT_FALSE(failure) << qPrintable(info.fileName()) << ": "
                              << qPrintable(failure.value_or(QString()));
    }
}
} // namespace

TEST(HouseholdFuzzInputs, SeedDocuments) {
    exerciseEveryFileIn(QStringLiteral(TOVRIN_FUZZ_DIR "/corpus"));
}

TEST(HouseholdFuzzInputs, PastFindings) {
    exerciseEveryFileIn(QStringLiteral(TOVRIN_FUZZ_DIR "/regressions"));
}
