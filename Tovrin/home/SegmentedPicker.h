#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A segmented control: a title, then one segment per choice in a rounded
// track; the chosen segment is raised on the card fill.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    SegmentedPicker(const QString& title, const QStringList& segments, QWidget* parent = nullptr);

    int currentIndex() const;
    void setCurrentIndex(int index);
    QAbstractButton* segment(int index) const;

signals:
    void activated(int index);

private:
    QButtonGroup* group_;
    QList<QAbstractButton*> segments_;
};
