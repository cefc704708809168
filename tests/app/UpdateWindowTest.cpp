/*
 * Tests UpdateWindow's states through the buttons each one shows: an offer answered by Download, a
 * ready download opened by Show in Folder, and a failure whose OK hides the window. The second
 * test checks that an answer which replaces itself while running, by moving the window to
 * downloading, keeps its captured state alive until it returns.
 */
#include "app/update/UpdateWindow.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the first visible button with exactly this text, or null; hidden buttons are skipped so
// that ones left over from an earlier state do not count.
QPushButton* button(UpdateWindow& window, const QString& text) {
    for (QPushButton* candidate : window.findChildren<QPushButton*>()) {
        if (candidate->text() == text && !candidate->isHidden()) {
            return candidate;
        }
    }
    return nullptr;
}

AppcastItem release() {
    AppcastItem item;
    item.displayVersion = QStringLiteral("0.2.0");
    item.notes = QStringLiteral("Cozier naps.");
    item.length = 100;
    return item;
}

} // namespace

TEST(UpdateWindow, EachStateOffersItsOwnAnswers) {
    UpdateWindow window;
    int downloads = 0;
    window.showOffer(release(), QStringLiteral("0.1.0"), [&] { ++downloads; });
    EXPECT_EQ(window.headline(), QStringLiteral("A new version of Fennow is available."));
    ASSERT_NE(button(window, "Download"), nullptr);
    ASSERT_NE(button(window, "Not Now"), nullptr);

    button(window, "Download")->click();
    EXPECT_EQ(downloads, 1);

    int opened = 0;
    window.showReady(release(), QStringLiteral("/cache/updates/Fennow-0.2.0.tar.xz"),
                     [&] { ++opened; });
    EXPECT_EQ(button(window, "Download"), nullptr);
    // Two clicks run the ready answer twice while downloads stays at 1, so showReady replaced the
    // offer's answer rather than adding to it.
    button(window, "Show in Folder")->click();
    button(window, "Show in Folder")->click();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(downloads, 1);

    window.showFailure(QStringLiteral("The download was incomplete and was deleted."));
    EXPECT_EQ(button(window, "Show in Folder"), nullptr);
    EXPECT_EQ(window.detail(), QStringLiteral("The download was incomplete and was deleted."));
    button(window, "OK")->click();
    EXPECT_FALSE(window.isVisible());
}

namespace {

// Set while the offer's answer runs; the answer's state reports here (not
// through itself) when it is destroyed.
bool answerRunning = false;
bool destroyedWhileRunning = false;

} // namespace

TEST(UpdateWindow, AnAnswerThatMovesTheWindowOnKeepsItsOwnState) {
    // Downloading replaces the offer's answer while that answer runs: what it
    // captured must outlive the call.
    struct Sentinel {
        // Counts a destruction only if it falls between answerRunning being set and cleared.
        ~Sentinel() { destroyedWhileRunning = destroyedWhileRunning || answerRunning; }
    };
    UpdateWindow window;
    auto sentinel = std::make_shared<Sentinel>();
    std::weak_ptr<Sentinel> watch = sentinel;
    window.showOffer(release(), QStringLiteral("0.1.0"), [&window, sentinel] {
        answerRunning = true;
        window.showDownloading(release(), 0);
        answerRunning = false;
    });
    // From here the lambda's copy is the only owner, so the Sentinel dies exactly when the window
    // drops the answer.
    sentinel.reset();
    button(window, "Download")->click();
    EXPECT_FALSE(destroyedWhileRunning);
    EXPECT_TRUE(watch.expired()); // let go once it has run
}
