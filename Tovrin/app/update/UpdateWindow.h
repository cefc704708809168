#pragma once

#include "app/update/UpdatePresenter.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The updater's own window: what the check found, the download's progress,
// the verified download ready in its folder, or what went wrong. Each state
// brings the window to the front; closing it only hides it.
class UpdateWindow : public QWidget, public UpdatePresenter {
    Q_OBJECT
public:
    explicit UpdateWindow(QWidget* parent = nullptr);

    void showChecking() override;
    void showUpToDate(const QString& currentVersion) override;
    void showOffer(const AppcastItem& release, const QString& currentVersion,
                   std::function<void()> download) override;
    void showDownloading(const AppcastItem& release, qint64 received) override;
    void showReady(const AppcastItem& release, const QString& path,
                   std::function<void()> showInFolder) override;
    void showFailure(const QString& message) override;

    QString headline() const;
    QString detail() const;

private:
    // Sets the texts and the buttons: `action` (hidden when empty) runs
    // `onAction`; the other button closes the window.
    void present(const QString& headline, const QString& detail, const QString& action,
                 std::function<void()> onAction, const QString& close);

    QLabel* m_headline;
    QLabel* m_detail;
    QLabel* m_notes;
    QProgressBar* m_progress;
    QPushButton* m_action;
    QPushButton* m_close;
    std::function<void()> m_onAction;
    // The download's progress is on show (further progress only moves the bar).
    bool m_showingDownload = false;
};
