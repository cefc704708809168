#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A symbol in a tint, centred in a 44 by 44 circle of the tint at 0.2.
class SymbolBadge : public QWidget {
    Q_OBJECT
public:
    SymbolBadge(const QString& symbol, int pixelSize, const QColor& tint,
                QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    static constexpr int side = 44;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    int pixelSize_;
    QColor tint_;
};
