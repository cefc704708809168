#pragma once

#include <QWidget>

class QLabel;

// The one-line message at the bottom of the detail column: the store's
// message, verbatim, after a sparkle, in the ink colour, on the muted fill at
// 0.35. It has no timer: it shows while the message is not empty.
class MessageToast : public QWidget {
    Q_OBJECT
public:
    explicit MessageToast(QWidget* parent = nullptr);

    QString message() const;
    // Shows the message, or hides the toast for an empty one.
    void setMessage(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};
