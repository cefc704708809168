#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// A card of the settings page: a round icon, then the title and subtitle
// above the card's content, on a faint rounded panel with a faint outline.
class SettingsCard : public QWidget {
    Q_OBJECT
public:
    SettingsCard(const QString& title, const QString& subtitle, const QString& symbol,
                 QWidget* content, QWidget* parent = nullptr);

    // The primary style's colour: the panel, outline, icon and title derive
    // from it; the subtitle is `secondary`.
    void setColours(const QColor& primary, const QColor& secondary);

    QString title() const;
    QString subtitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_subtitle;
    QColor m_primary;
};
