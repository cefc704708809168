#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a rounded track with a round knob that sits right when
// on. Its text is its accessible name and is not drawn (the row beside it
// shows the title).
class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(const QString& title, QWidget* parent = nullptr);

    // The track's colour when off (when on it is the accent colour).
    void setOffColour(const QColor& colour);
    static QColor accentColour();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_offColour;
};
