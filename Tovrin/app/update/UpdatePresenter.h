#pragma once

#include "app/update/AppcastFeed.h"

#include <QString>

#include <functional>

// What the updater shows the user, in a window of its own. The callbacks are
// the user's answers; the updater drops those that come too late.
class UpdatePresenter {
public:
    virtual ~UpdatePresenter() = default;

    // A check the user asked for is under way.
    virtual void showChecking() = 0;
    // The running version is the newest.
    virtual void showUpToDate(const QString& currentVersion) = 0;
    // A newer release; `download` fetches and verifies it.
    virtual void showOffer(const AppcastItem& release, const QString& currentVersion,
                           std::function<void()> download) = 0;
    // Bytes received of the release's size.
    virtual void showDownloading(const AppcastItem& release, qint64 received) = 0;
    // The release is downloaded and verified at `path`; `showInFolder`
    // opens the folder that holds it (never the file itself).
    virtual void showReady(const AppcastItem& release, const QString& path,
                           std::function<void()> showInFolder) = 0;
    // The check or the download failed; `message` says why.
    virtual void showFailure(const QString& message) = 0;
};
